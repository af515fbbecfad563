#pragma once

#include <cstdint>

#include "Orvel/GUI/IWidget.h"
#include "Orvel/GUI/LightWidget.h"
#include "Orvel/GUI/StandardLightWidgets_win32.h"
#include "Orvel/GUI/WidgetLayoutCell.h"
#include "Orvel/Graphics/Font_win32.h"
#include "Orvel/Layout/GroupLayoutCell.h"
#include "Orvel/Layout/LayoutOptions.h"

// Layout pieces shared by the settings dialog's table pages.

namespace Orvel::Audio::Plugin::SettingsPaneLayout
{

// The page fonts: the default GUI font's description with height 14, the
// same bold (weight 700), and bold italic.
struct SPageFonts
{
    SPageFonts();
    Graphics::CFont normal;
    Graphics::CFont bold;
    Graphics::CFont boldItalic;
};

// Options with the given alignments (-1 keeps the default).
Layout::CLayoutOptions Options(int32_t hAlign, int32_t vAlign);
// A cell of a native widget at its current size.
GUI::CWidgetLayoutCell* NewWidgetCell(GUI::IWidget& widget);
// A cell of a light widget at its current size.
GUI::CLightWidgetLayoutCell* NewLightCell(GUI::ILightWidget& widget);
// An empty vertical group (min height: a fixed height, 0 for none).
Layout::CGroupLayoutCell* NewEmptyCell(int32_t minHeight = 0);
// Sets a label's font and text; its size follows the text.
void SetLabel(GUI::LightWidgets::CTextLightWidget& label, const Graphics::IFont& font, const char* text);

} // namespace Orvel::Audio::Plugin::SettingsPaneLayout
