#pragma once

#include "Orvel/Containers/INamedAttributes.h"
#include "Orvel/GUI/TextEditBox_win32.h"
#include "Orvel/SkinEngine/SkinUIElementsHandler.h"

namespace Orvel::SkinEngine
{

// The attributes of a native edit box element: the current text colour and
// font, "background_color" (the box and the text background; #RRGGBB),
// "background_edit_color" (the text background alone), "show_edges" (on
// unless "false"), "change_on_type" (exactly "true"; off otherwise), the
// native widget attributes, and its place at "width" x "height" (100 x 20
// by default, never negative). The box is the skin's from then on (also on
// failure). True when the native attributes and the placement succeeded.
bool ParseEditBoxAttributes(CSkinUIElementsHandler& handler, GUI::Widgets::CTextEditBoxBase& box,
                            const Containers::IConstNamedAttributes& attributes);

} // namespace Orvel::SkinEngine
