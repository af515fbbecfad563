/*
 * Applies an element's attributes to a native edit box, starting from the handler's current text
 * style, and then has the handler place the box in the skin.
 */
#include "Orvel/SkinEngine/SkinUIEditBox_win32.h"

#include <cstring>

#include "Orvel/SkinEngine/SkinStrings.h"
#include "Orvel/SkinEngine/SkinUITextAttributes.h"

namespace Orvel::SkinEngine
{

using Containers::IConstNamedAttributes;

namespace
{

// A value counts as a colour only if it contains '#'; otherwise the caller leaves the box's own
// colour alone.
bool HasColor(const IConstNamedAttributes& attributes, const char* name)
{
    const char* text = attributes.GetAttribute(name);
    return text && std::strchr(text, '#') != nullptr;
}

Graphics::CRGBColor ColorOf(const IConstNamedAttributes& attributes, const char* name)
{
    return Graphics::CRGBColor::FromColorRef(ParseColorAttribute(attributes, name, 0));
}

// A width of -5 becomes 0, not the fallback.
int32_t Dimension(const IConstNamedAttributes& attributes, const char* name, int32_t fallback)
{
    const int32_t value = GetIntAttribute(attributes, name, fallback);
    return value < 0 ? 0 : value;
}

} // namespace

bool ParseEditBoxAttributes(CSkinUIElementsHandler& handler, GUI::Widgets::CTextEditBoxBase& box,
                            const IConstNamedAttributes& attributes)
{
    box.SetTextColor(Graphics::CRGBColor::FromColorRef(uint32_t(handler.GetCurrentTextColor())));
    if (HasColor(attributes, "background_color"))
    {
        const Graphics::CRGBColor background = ColorOf(attributes, "background_color");
        box.SetBackgroundColor(background);
        box.SetTextBackgroundColor(background);
    }
    // Comes after the general background, which sets both colours, so that this one wins for the
    // text area.
    if (HasColor(attributes, "background_edit_color"))
        box.SetTextBackgroundColor(ColorOf(attributes, "background_edit_color"));
    const char* edges = attributes.GetAttribute("show_edges");
    box.SetClientEdge(!(edges && std::strcmp(edges, "false") == 0));
    box.SetFont(handler.GetCurrentFont());
    const char* onType = attributes.GetAttribute("change_on_type");
    box.SetUpdateOnChange(onType && std::strcmp(onType, "true") == 0);
    // Kept in separate variables because a single && expression would skip the placement, and with
    // it the handover of the box, when the native attributes fail.
    const bool system = handler.ParseSystemWidgetAttributes(box, attributes);
    const Core::C2DPoint size(Dimension(attributes, "width", 100), Dimension(attributes, "height", 20));
    const bool placed = handler.PlaceNativeWidget(&box, attributes, size, false, false);
    return system && placed;
}

} // namespace Orvel::SkinEngine
