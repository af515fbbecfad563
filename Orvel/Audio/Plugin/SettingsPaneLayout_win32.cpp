/*
 * Supplies the fonts, alignment options, layout cells and label setup that the table pages are
 * assembled from.
 */
#include "Orvel/Audio/Plugin/SettingsPaneLayout_win32.h"

#include "Orvel/Graphics/FontManager_win32.h"

namespace Orvel::Audio::Plugin::SettingsPaneLayout
{

namespace
{

Graphics::CFontDescription NormalDescription()
{
    Graphics::CFontDescription description;
    // Without a default font the description keeps its own initial values and only the height is
    // set.
    if (Graphics::IFont* system = Graphics::CFontManager::GetDefaultFont())
        description.Assign(*system);
    description.SetHeight(14);
    return description;
}

} // namespace

// The bold fonts are copied from normal, so normal has to be initialised first, which means it
// must stay declared first in the struct.
SPageFonts::SPageFonts() : normal(NormalDescription()), bold(normal), boldItalic(normal)
{
    bold.SetWeight(700);
    boldItalic.SetWeight(700);
    boldItalic.SetItalic(true);
}

Layout::CLayoutOptions Options(int32_t hAlign, int32_t vAlign)
{
    Layout::CLayoutOptions options;
    // Tests for negative values because 0 is an alignment of its own, not "unset".
    if (hAlign >= 0)
        options.SetHAlign(hAlign);
    if (vAlign >= 0)
        options.SetVAlign(vAlign);
    return options;
}

GUI::CWidgetLayoutCell* NewWidgetCell(GUI::IWidget& widget)
{
    // Handed out as a raw pointer from new; nothing here deletes it, so ownership passes to the
    // caller.
    auto* cell = new GUI::CWidgetLayoutCell(&widget, 0, 0, 0, Layout::eLayoutVertical);
    cell->UpdateSize();
    return cell;
}

GUI::CLightWidgetLayoutCell* NewLightCell(GUI::ILightWidget& widget)
{
    auto* cell = new GUI::CLightWidgetLayoutCell(&widget, 0, 0, 0, Layout::eLayoutVertical);
    cell->UpdateSize();
    return cell;
}

Layout::CGroupLayoutCell* NewEmptyCell(int32_t minHeight)
{
    auto* cell = new Layout::CGroupLayoutCell(0, minHeight, 0, 0, 0, Layout::eLayoutVertical);
    // empty, its content height is 0: the fixed height is its height
    if (minHeight > 0)
        cell->SetAutoHeight(false);
    return cell;
}

void SetLabel(GUI::LightWidgets::CTextLightWidget& label, const Graphics::IFont& font, const char* text)
{
    label.textDrawer.SetFont(font);
    label.textDrawer.EnableAutoSize();
    label.SetText(text);
}

} // namespace Orvel::Audio::Plugin::SettingsPaneLayout
