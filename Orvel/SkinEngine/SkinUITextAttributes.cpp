/*
 * Turns the text attributes of skin elements into font settings, colours and small style numbers.
 * Each reader fetches an attribute as text, compares or parses it, and falls back to a default or
 * to the value already there when the text is absent or unknown. Sizes go through one intermediate
 * form that separates plain, percentage and relative values before they are applied to the font.
 * The readers keep no state between calls, but the font attributes build on each other and are
 * applied in a fixed order.
 */
#include "Orvel/SkinEngine/SkinUITextAttributes.h"

#include <cmath>
#include <cstdint>
#include <cstring>

#include "Orvel/Core/CharString.h"
#include "Orvel/SkinEngine/SkinStrings.h"

namespace Orvel::SkinEngine
{

using Containers::IConstNamedAttributes;

namespace
{

// A null text equals no word, so callers can pass the result of GetAttribute directly and an
// absent attribute takes the default branch.
bool Equals(const char* text, const char* word)
{
    return text && std::strcmp(text, word) == 0;
}

bool Holds(const char* text, char c)
{
    return text && std::strchr(text, c) != nullptr;
}

// Size arithmetic is done in 64 bits and brought back here, so an extreme value stops at the limit
// instead of wrapping around.
int32_t Clamp32(int64_t value)
{
    if (value > INT32_MAX)
        return INT32_MAX;
    if (value < INT32_MIN)
        return INT32_MIN;
    return static_cast<int32_t>(value);
}

// The forms of a size value: plain, percentage or relative.
struct SSizeValue
{
    // Stays false when the attribute is absent or has no number; the font property is then left as
    // it is.
    bool read = false;
    bool percent = false;
    bool relative = false;
    int64_t number = 0;
};

SSizeValue ReadSize(const char* text)
{
    SSizeValue size;
    int32_t number = 0;
    if (!text || ParseInt(text, number) == 0)
        return size;
    size.read = true;
    size.percent = Holds(text, '%');
    // The sign may stand anywhere in the text. 'percent' can be set at the same time, so users of
    // this struct must test 'relative' first: "-3%" takes 3 off the current value.
    size.relative = Holds(text, '+') || Holds(text, '-');
    size.number = number;
    if (size.relative)
    {
        // The number is widened before it is negated, since the negative of INT32_MIN does not fit
        // in 32 bits. The sign is then set again from the text: "-5" is read as -5, has magnitude
        // 5 and ends as -5.
        const int64_t magnitude = number < 0 ? -int64_t(number) : int64_t(number);
        size.number = Holds(text, '-') ? -magnitude : magnitude;
    }
    return size;
}

// One dimension by the "font_height" / "font_width" rules.
int32_t ResizeDimension(int32_t current, const SSizeValue& size)
{
    if (size.relative)
        return Clamp32(int64_t(current) + size.number);
    // The product is formed in 64 bits and the division drops the fraction: 15 at "50%" gives 750
    // / 100 = 7.
    if (size.percent)
        return Clamp32(int64_t(current) * size.number / 100);
    return Clamp32(size.number);
}

// Needs a text of at least one character, which ParseColorAttribute ensures by looking for '#'
// first. Reading stops at the first character that is not a hex digit, and of more than six digits
// the last six count. "#FF8000" gives r = FF, g = 80, b = 00 and returns 0x000080FF.
uint32_t ReadHexColor(const char* text)
{
    // The number starts after the value's first character (the '#').
    uint32_t number = 0;
    for (const char* p = text + 1; *p; ++p)
    {
        const char c = *p;
        uint32_t digit;
        if (c >= '0' && c <= '9')
            digit = uint32_t(c - '0');
        else if (c >= 'a' && c <= 'f')
            digit = uint32_t(c - 'a' + 10);
        else if (c >= 'A' && c <= 'F')
            digit = uint32_t(c - 'A' + 10);
        else
            break;
        number = (number << 4) | digit;
    }
    const uint32_t r = (number >> 16) & 0xff;
    const uint32_t g = (number >> 8) & 0xff;
    const uint32_t b = number & 0xff;
    return r | (g << 8) | (b << 16);
}

} // namespace

void ApplyFontAttributes(Graphics::IFontDescription& font, const IConstNamedAttributes& attributes)
{
    if (const char* face = attributes.GetAttribute("font_face"))
        font.SetFaceName(face);

    const SSizeValue size = ReadSize(attributes.GetAttribute("font_size"));
    if (size.read)
    {
        // A relative size changes the height and resets the width to 0. A result below 1 becomes
        // 0: height 12 with "-20" would be -8 and is set to 0.
        if (size.relative)
        {
            const int64_t height = int64_t(font.GetHeight()) + size.number;
            font.SetHeight(height < 1 ? 0 : Clamp32(height));
            font.SetWidth(0);
        }
        else if (size.percent)
        {
            // A percentage scales both dimensions and so keeps their proportion: 20 x 10 at "150%"
            // becomes 30 x 15. Both are computed before either is set.
            const int32_t height = Clamp32(int64_t(font.GetHeight()) * size.number / 100);
            const int32_t width = Clamp32(int64_t(font.GetWidth()) * size.number / 100);
            font.SetHeight(height);
            font.SetWidth(width);
        }
        else
        {
            font.SetHeight(Clamp32(size.number));
            font.SetWidth(0);
        }
    }

    // Read from the font again, so these two attributes work on the result of "font_size". With
    // font_size="20" and font_height="+2" the height ends at 22.
    const SSizeValue height = ReadSize(attributes.GetAttribute("font_height"));
    if (height.read)
        font.SetHeight(ResizeDimension(font.GetHeight(), height));
    const SSizeValue width = ReadSize(attributes.GetAttribute("font_width"));
    if (width.read)
        font.SetWidth(ResizeDimension(font.GetWidth(), width));

    const char* weight = attributes.GetAttribute("font_weight");
    if (Equals(weight, "bold"))
        font.SetWeight(700);
    else if (Equals(weight, "normal"))
        font.SetWeight(400);

    const char* decoration = attributes.GetAttribute("text_decoration");
    if (Equals(decoration, "underline"))
        font.SetUnderline(true);
    else if (Equals(decoration, "none"))
        font.SetUnderline(false);

    const char* style = attributes.GetAttribute("font_style");
    if (Equals(style, "italic"))
        font.SetItalic(true);
    else if (Equals(style, "normal"))
        font.SetItalic(false);

    const char* quality = attributes.GetAttribute("font_quality");
    if (Equals(quality, "cleartype"))
        font.SetQuality(2);
    else if (Equals(quality, "anti_alias"))
        font.SetQuality(1);
    else if (Equals(quality, "no_anti_alias"))
        font.SetQuality(3);
    else if (Equals(quality, "default"))
        font.SetQuality(0);

    if (const char* escapement = attributes.GetAttribute("font_escapement"))
    {
        double angle = 0.0;
        // An angle that is given but cannot be read, or is infinite or not a number, sets 0. An
        // absent attribute leaves the inherited angle.
        if (ParseDouble(escapement, angle) == 0 || !std::isfinite(angle))
            angle = 0.0;
        font.SetAngle(static_cast<float>(angle));
    }
}

uint32_t ParseColorAttribute(const IConstNamedAttributes& attributes, const char* name, uint32_t fallback)
{
    const char* text = attributes.GetAttribute(name);
    if (!Holds(text, '#'))
        return fallback;
    return ReadHexColor(text);
}

uint32_t ParseTextColor(const IConstNamedAttributes& attributes, uint32_t inherited)
{
    return ParseColorAttribute(attributes, "text_color", inherited);
}

int32_t ParseSystemCursorName(const char* name)
{
    // The position in this table is the returned index, so the order must stay as it is and a new
    // name belongs at the end.
    static const char* const names[] = {"normal", "hand",    "cross",  "wait",         "up",
                                        "size",   "size_h",  "size_v", "size_up_left", "size_up_right",
                                        "no",     "working", "Ibeam",  "open_hand"};
    for (int32_t index = 0; index < int32_t(sizeof(names) / sizeof(names[0])); ++index)
        if (Equals(name, names[index]))
            return index;
    return -1;
}

int32_t ParseTextHAlign(const IConstNamedAttributes& attributes)
{
    const char* align = attributes.GetAttribute("text_h_align");
    if (Equals(align, "left"))
        return 0;
    if (Equals(align, "right"))
        return 2;
    return 1;
}

int32_t ParseTextVAlign(const IConstNamedAttributes& attributes)
{
    const char* align = attributes.GetAttribute("text_v_align");
    if (Equals(align, "top"))
        return 0;
    if (Equals(align, "bottom"))
        return 2;
    return 1;
}

int32_t ParsePenStyle(const char* name)
{
    if (Equals(name, "dash"))
        return 1;
    if (Equals(name, "dot"))
        return 2;
    if (Equals(name, "dash_dot"))
        return 3;
    if (Equals(name, "dash_dot_dot"))
        return 4;
    return 0;
}

bool IsCurveStyle(const char* name)
{
    return Equals(name, "curve");
}

bool IsBargraphStyle(const char* name)
{
    return Equals(name, "bargraph");
}

int32_t ParseDrawStyle(const IConstNamedAttributes& attributes, const char* prefix)
{
    // A null prefix counts as empty. With the prefix "x_" the attribute read is "x_draw_style".
    Core::CCharString name(prefix ? prefix : "");
    name.Append("draw_style");
    const char* style = attributes.GetAttribute(name.GetText());
    if (Equals(style, "points"))
        return 0;
    if (Equals(style, "wireframe"))
        return 1;
    return 2;
}

} // namespace Orvel::SkinEngine
