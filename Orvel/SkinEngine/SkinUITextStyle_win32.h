#pragma once

#include <cstdint>

#include "Orvel/Containers/INamedAttributes.h"
#include "Orvel/Graphics/Font_win32.h"
#include "Orvel/Graphics/TextDrawer_win32.h"

namespace Orvel::SkinEngine
{

// The text settings of a text widget's drawer: the current font and colour,
// transparent background, "multiline" and "word_break" (exactly "true"),
// "text_h_align" and "text_v_align"; then the whole area is redrawn and the
// automatic size measured again.
void ParseTextAttributes(Graphics::CTextDrawer& drawer, const Containers::IConstNamedAttributes& attributes,
                         const Graphics::IFont& font, uint32_t color);

} // namespace Orvel::SkinEngine
