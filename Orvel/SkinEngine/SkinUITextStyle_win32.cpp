/*
 * Styles a text drawer from a skin element: the font and colour handed in are set first, then a
 * format built from the flags and alignments found in the attributes.
 */
#include "Orvel/SkinEngine/SkinUITextStyle_win32.h"

#include <cstring>

#include "Orvel/SkinEngine/SkinUITextAttributes.h"

namespace Orvel::SkinEngine
{

using Containers::IConstNamedAttributes;

namespace
{
// An absent attribute counts as false, and so do "True" and "1", because strcmp accepts only the
// exact lower-case word.
bool IsTrue(const IConstNamedAttributes& attributes, const char* name)
{
    const char* text = attributes.GetAttribute(name);
    return text && std::strcmp(text, "true") == 0;
}
} // namespace

void ParseTextAttributes(Graphics::CTextDrawer& drawer, const IConstNamedAttributes& attributes,
                         const Graphics::IFont& font, uint32_t color)
{
    drawer.SetFont(font);
    drawer.SetColor(Graphics::CRGBColor::FromColorRef(color));
    drawer.SetTransparent(true);
    uint32_t flags = 0;
    // Single line is the default, so word_break="true" without multiline="true" sets both flags
    // together.
    if (!IsTrue(attributes, "multiline"))
        flags |= Graphics::CTextFormat::kSingleLine;
    if (IsTrue(attributes, "word_break"))
        flags |= Graphics::CTextFormat::kWordBreak;
    const auto horizontal = static_cast<Core::Align::EHAlign>(ParseTextHAlign(attributes));
    const auto vertical = static_cast<Core::Align::EVAlign>(ParseTextVAlign(attributes));
    // Setting the format redraws and measures the automatic size again.
    drawer.SetFormat(Graphics::CTextFormat(flags, vertical, horizontal));
    drawer.Invalidate();
}

} // namespace Orvel::SkinEngine
