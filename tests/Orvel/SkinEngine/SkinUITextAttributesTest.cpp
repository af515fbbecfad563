/*
 * Checks how skin attribute strings become font settings, colours, cursor numbers, alignments and
 * style codes. Each test builds a small attribute set from literal pairs, passes it to one of the
 * parsing functions and compares the outcome with fixed numbers. The font tests differ from the
 * rest: ApplyFontAttributes edits a description in place, so what it held before the call is part
 * of the input. The other functions return a value, and for text they do not recognise they give a
 * fallback, either passed in by the caller or built in. Near misses such as a capital letter or a
 * lacking hash sign are tested beside the accepted spellings.
 */
#include <cstdint>
#include <initializer_list>
#include <utility>

#include <gtest/gtest.h>

#include "Orvel/Containers/NamedAttributes.h"
#include "Orvel/Graphics/FontDescription.h"
#include "Orvel/SkinEngine/SkinUITextAttributes.h"

namespace
{

using Orvel::Containers::CNamedAttributes;
using Orvel::Graphics::CFontDescription;
using namespace Orvel::SkinEngine;

// Sets the pairs in list order. An empty list gives a set without attributes, which the tests use
// for the case where an attribute is absent.
CNamedAttributes Attributes(std::initializer_list<std::pair<const char*, const char*>> pairs)
{
    CNamedAttributes attributes;
    for (const auto& pair : pairs)
        attributes.SetAttribute(pair.first, pair.second);
    return attributes;
}

CFontDescription Font(int32_t height, int32_t width)
{
    CFontDescription font;
    font.SetHeight(height);
    font.SetWidth(width);
    return font;
}

// One row: the attribute is applied to a font of height by width, and both dimensions are
// compared, so a change to the wrong one shows up too.
struct SSizeCase
{
    const char* attribute;
    const char* value;
    int32_t height;
    int32_t width;
    int32_t expectedHeight;
    int32_t expectedWidth;
};

// A percentage in font_size scales both dimensions (50% of 12 by 8 is 6 by 4), while a plain or
// signed number changes the height and sets the width to 0. font_height and font_width leave the
// other dimension alone. A sign wins over a percent sign: "+50%" on 12 adds 50 and gives 62. A
// font_size result stops at 0, but font_height may go negative: 12 with "-20" gives -8. Text that
// is no number changes nothing.
TEST(SkinUITextAttributes, FontSizesFollowThePlainPercentAndSignForms)
{
    const SSizeCase cases[] = {
        {"font_size", "150%", 12, 0, 18, 0},
        {"font_size", "50%", 12, 8, 6, 4},
        {"font_size", "+2", 12, 7, 14, 0},
        {"font_size", "-20", 12, 7, 0, 0},
        {"font_size", "-11", 12, 7, 1, 0},
        {"font_size", "-12", 12, 7, 0, 0},
        {"font_size", "16", 12, 7, 16, 0},
        {"font_size", "big", 12, 7, 12, 7},
        {"font_size", "+50%", 12, 7, 62, 0},
        {"font_height", "20", 12, 7, 20, 7},
        {"font_height", "200%", 12, 7, 24, 7},
        {"font_height", "-20", 12, 7, -8, 7},
        {"font_height", "+3", 12, 7, 15, 7},
        {"font_width", "9", 12, 7, 12, 9},
        {"font_width", "200%", 12, 7, 12, 14},
        {"font_width", "-2", 12, 7, 12, 5},
        {"font_width", "x", 12, 7, 12, 7},
        // Results stay inside the 32-bit range.
        {"font_height", "+2147483647", 100, 7, 2147483647, 7},
        {"font_size", "2147483647%", 1000, 1000, 2147483647, 2147483647},
    };
    for (const SSizeCase& c : cases)
    {
        // A fresh font for each row keeps one result from becoming the next row's starting size.
        CFontDescription font = Font(c.height, c.width);
        ApplyFontAttributes(font, Attributes({{c.attribute, c.value}}));
        EXPECT_EQ(font.GetHeight(), c.expectedHeight) << c.attribute << "=" << c.value;
        EXPECT_EQ(font.GetWidth(), c.expectedWidth) << c.attribute << "=" << c.value;
    }
}

TEST(SkinUITextAttributes, FontStyleWordsAreExact)
{
    CFontDescription font;
    ApplyFontAttributes(font, Attributes({{"font_face", "Skin Face"},
                                          {"font_weight", "bold"},
                                          {"text_decoration", "underline"},
                                          {"font_style", "italic"},
                                          {"font_quality", "cleartype"},
                                          {"font_escapement", "12.5"}}));
    EXPECT_STREQ(font.GetFaceName(), "Skin Face");
    EXPECT_EQ(font.GetWeight(), 700);
    EXPECT_TRUE(font.IsUnderline());
    EXPECT_TRUE(font.IsItalic());
    EXPECT_EQ(font.GetQuality(), 2);
    EXPECT_FLOAT_EQ(font.GetAngle(), 12.5f);

    // Other words leave the description; "normal"/"none" switch back.
    ApplyFontAttributes(font, Attributes({{"font_weight", "Bold"},
                                          {"text_decoration", "Underline"},
                                          {"font_style", "oblique"},
                                          {"font_quality", "best"}}));
    // These are the values of the first call: words with a capital or unknown words must leave
    // them as they were, not reset them to a default.
    EXPECT_EQ(font.GetWeight(), 700);
    EXPECT_TRUE(font.IsUnderline());
    EXPECT_TRUE(font.IsItalic());
    EXPECT_EQ(font.GetQuality(), 2);
    ApplyFontAttributes(font, Attributes({{"font_weight", "normal"},
                                          {"text_decoration", "none"},
                                          {"font_style", "normal"},
                                          {"font_escapement", "none"}}));
    EXPECT_EQ(font.GetWeight(), 400);
    EXPECT_FALSE(font.IsUnderline());
    EXPECT_FALSE(font.IsItalic());
    EXPECT_FLOAT_EQ(font.GetAngle(), 0.0f);

    // The font enters the loop with quality 2, and each row expects a number other than the one
    // before it, so a word that was ignored would fail.
    const std::pair<const char*, int32_t> qualities[] = {
        {"anti_alias", 1}, {"no_anti_alias", 3}, {"default", 0}, {"cleartype", 2}};
    for (const auto& quality : qualities)
    {
        ApplyFontAttributes(font, Attributes({{"font_quality", quality.first}}));
        EXPECT_EQ(font.GetQuality(), quality.second) << quality.first;
    }
}

TEST(SkinUITextAttributes, TextColourNeedsAHashAndIsHeldAsBGR)
{
    EXPECT_EQ(ParseTextColor(Attributes({{"text_color", "#FF0000"}}), 0x123456u), 0x0000FFu);
    EXPECT_EQ(ParseTextColor(Attributes({{"text_color", "#00ff00"}}), 0x123456u), 0x00FF00u);
    // Three different bytes show the order: 10, 20, 30 as red, green, blue come back as 0x302010,
    // with red in the lowest byte. Pure green would look the same either way round.
    EXPECT_EQ(ParseTextColor(Attributes({{"text_color", "#102030"}}), 0u), 0x302010u);
    // A colour word without a hash gives back the caller's default unchanged, just as an absent
    // attribute does.
    EXPECT_EQ(ParseTextColor(Attributes({{"text_color", "red"}}), 0x123456u), 0x123456u);
    EXPECT_EQ(ParseTextColor(Attributes({}), 0x123456u), 0x123456u);
    EXPECT_EQ(ParseColorAttribute(Attributes({{"background_color", "#0000FF"}}), "background_color", 7u),
              0xFF0000u);
    EXPECT_EQ(ParseColorAttribute(Attributes({{"background_color", "blue"}}), "background_color", 7u), 7u);
}

TEST(SkinUITextAttributes, SystemCursorNamesAndTextAlignments)
{
    const char* const names[] = {"normal", "hand",    "cross",  "wait",         "up",
                                 "size",   "size_h",  "size_v", "size_up_left", "size_up_right",
                                 "no",     "working", "Ibeam",  "open_hand"};
    // The position in the table is the expected number, so the order of the names matters.
    // Unknown, empty or differently capitalised names give -1.
    for (int32_t index = 0; index < 14; ++index)
        EXPECT_EQ(ParseSystemCursorName(names[index]), index) << names[index];
    EXPECT_EQ(ParseSystemCursorName("Hand"), -1);
    EXPECT_EQ(ParseSystemCursorName("ibeam"), -1);
    EXPECT_EQ(ParseSystemCursorName(""), -1);

    // Both directions use 0 for the near edge, 2 for the far edge and 1 for anything else,
    // including an absent attribute.
    EXPECT_EQ(ParseTextHAlign(Attributes({{"text_h_align", "left"}})), 0);
    EXPECT_EQ(ParseTextHAlign(Attributes({{"text_h_align", "right"}})), 2);
    EXPECT_EQ(ParseTextHAlign(Attributes({{"text_h_align", "Left"}})), 1);
    EXPECT_EQ(ParseTextHAlign(Attributes({})), 1);
    EXPECT_EQ(ParseTextVAlign(Attributes({{"text_v_align", "top"}})), 0);
    EXPECT_EQ(ParseTextVAlign(Attributes({{"text_v_align", "bottom"}})), 2);
    EXPECT_EQ(ParseTextVAlign(Attributes({{"text_v_align", "Top"}})), 1);
}

// Unknown pen words and a null pointer both give style 0. The draw style is looked up under the
// prefix joined to "draw_style", and 2 is the result when nothing is found there.
TEST(SkinUITextAttributes, StyleNames)
{
    EXPECT_EQ(ParsePenStyle("dash"), 1);
    EXPECT_EQ(ParsePenStyle("dot"), 2);
    EXPECT_EQ(ParsePenStyle("dash_dot"), 3);
    EXPECT_EQ(ParsePenStyle("dash_dot_dot"), 4);
    EXPECT_EQ(ParsePenStyle("Dash"), 0);
    EXPECT_EQ(ParsePenStyle(nullptr), 0);
    EXPECT_TRUE(IsCurveStyle("curve"));
    EXPECT_FALSE(IsCurveStyle("Curve"));
    EXPECT_TRUE(IsBargraphStyle("bargraph"));
    EXPECT_FALSE(IsBargraphStyle("curve"));
    EXPECT_EQ(ParseDrawStyle(Attributes({{"x_draw_style", "points"}}), "x_"), 0);
    EXPECT_EQ(ParseDrawStyle(Attributes({{"draw_style", "wireframe"}}), ""), 1);
    // With the prefix "x_" the name looked for is "x_draw_style", so the unprefixed attribute is
    // not used in its place.
    EXPECT_EQ(ParseDrawStyle(Attributes({{"draw_style", "wireframe"}}), "x_"), 2);
    EXPECT_EQ(ParseDrawStyle(Attributes({}), nullptr), 2);
}

} // namespace
