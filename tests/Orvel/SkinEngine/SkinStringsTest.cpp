// The attribute value readers and string helpers of skin element handlers.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "Orvel/Containers/NamedAttributes.h"
#include "Orvel/SkinEngine/SkinStrings.h"

using namespace Orvel;
using namespace Orvel::SkinEngine;

// Checks the helpers that turn the text of skin attributes into types, numbers, colours, paths and
// cursors, mostly with tables of inputs and expected results. The number readers return how many
// characters they used, with 0 for "no number here", and the attribute readers fall back to a
// given default in that case. Paths and cursors come back as objects the caller owns, with null
// for failure. The tests share no state and can run in any order.
TEST(SkinStrings, WildcardMatch)
{
    struct SCase
    {
        const char* text;
        const char* pattern;
        bool match;
    };
    // The star is the one wildcard: "?" matches itself. A star may match nothing, case counts, and
    // the pattern must cover the whole text, so "dsp" fails "dsp.*" for lack of the dot. "aab"
    // with "*ab" needs a second try: the first a is followed by another a, so the star has to take
    // one character and start again.
    const SCase cases[] = {
        {"dsp.gain", "dsp.*", true},
        {"dsp", "dsp.*", false},
        {"abc", "*", true},
        {"", "*", true},
        {"aab", "*ab", true},
        {"Dsp.gain", "dsp.*", false},
        {"abc", "abc", true},
        {"abc", "ab", false},
        {"abc", "a*c", true},
        {"ac", "a*b*c", false},
        {"axbyc", "a*b*c", true},
        {"", "", true},
        {"a", "", false},
        {"a?c", "a?c", true},
        {"abc", "a?c", false},
    };
    for (const auto& row : cases)
    {
        SCOPED_TRACE(std::string(row.text) + " ~ " + row.pattern);
        EXPECT_EQ(WildcardMatch(row.text, row.pattern), row.match);
    }
    // Many stars against a long text finish quickly.
    const std::string text(5000, 'a');
    // The text has no b, so the match must fail. A matcher that tried every split of the text for
    // every star would take practically forever to find that out.
    EXPECT_FALSE(WildcardMatch(text.c_str(), "*a*a*a*a*a*a*a*a*b"));
}

TEST(SkinStrings, CharacterSearches)
{
    EXPECT_EQ(FindLastPercentSign("50%"), 2);
    EXPECT_EQ(FindLastPercentSign("50"), -1);
    EXPECT_EQ(FindLastPercentSign("%a%"), 2);
    EXPECT_EQ(FindChar("Arial-12", '-'), 5);
    EXPECT_EQ(FindChar("Arial", '-'), -1);
    // The terminating zero can be searched for as well and is found at the index equal to the
    // length.
    EXPECT_EQ(FindChar("Arial", '\0'), 5);
    EXPECT_TRUE(HasWildcard("a*"));
    EXPECT_FALSE(HasWildcard("a"));
    EXPECT_FALSE(HasWildcard(nullptr));
    EXPECT_EQ(GetTextLength("abc"), 3);
    // Empty text gives -1, but text without a number gives its length, as "abc" gives 3, so a
    // caller has to handle both. A minus sign counts as the start of a number.
    EXPECT_EQ(FindNumberStart(""), -1);
    EXPECT_EQ(FindNumberStart("width12"), 5);
    EXPECT_EQ(FindNumberStart("abc"), 3);
    EXPECT_EQ(FindNumberStart("-3"), 0);
}

TEST(SkinStrings, TypeAndResponseCurveNames)
{
    struct SType
    {
        const char* value;
        int32_t type;
    };
    // Names are compared with their case, so "Integer" is unknown and gets 2, the same as "float".
    const SType types[] = {{"boolean", 0}, {"integer", 1}, {"enumeration", 1}, {"Integer", 2}, {"float", 2}};
    for (const auto& row : types)
    {
        SCOPED_TRACE(row.value);
        Containers::CNamedAttributes attributes;
        attributes.SetAttribute("type", row.value);
        EXPECT_EQ(ParseTypeName(attributes, "type"), row.type);
    }
    // A missing attribute ends at the same 2 as an unknown name.
    EXPECT_EQ(ParseTypeName(Containers::CNamedAttributes(), "type"), 2);

    struct SCurve
    {
        const char* name;
        int32_t index;
    };
    // The log names count downwards (log3 is 0, log1 is 2) and the exp names upwards. No name in
    // the table gives 3 or 9. Unknown names, the wrong case and empty text give 6, the index of
    // "linear".
    const SCurve curves[] = {{"log3", 0},   {"log2", 1}, {"log1", 2},   {"square_root", 4}, {"log", 5},
                             {"linear", 6}, {"exp", 7},  {"square", 8}, {"exp1", 10},       {"exp2", 11},
                             {"exp3", 12},  {"EXP", 6},  {"", 6}};
    for (const auto& row : curves)
    {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(ParseResponseCurveName(row.name), row.index);
    }
}

TEST(SkinStrings, Numbers)
{
    struct SInt
    {
        const char* text;
        int32_t consumed;
        int32_t value;
    };
    // The count includes leading blanks and the sign: "  -7x" uses two blanks, the minus and one
    // digit, so 4. Values out of range are clamped to the limits of int32_t, with all their digits
    // still counted. The lowest value is written as a subtraction because 2147483648 does not fit
    // an int.
    const SInt ints[] = {{"12", 2, 12},
                         {"  -7x", 4, -7},
                         {"+3", 2, 3},
                         {"px12", 0, 99},
                         {"", 0, 99},
                         {"99999999999", 11, 2147483647},
                         {"-99999999999", 12, -2147483647 - 1}};
    for (const auto& row : ints)
    {
        SCOPED_TRACE(row.text);
        // No readable row yields 99, so it shows that a failed read leaves the value untouched.
        int32_t value = 99;
        EXPECT_EQ(ParseInt(row.text, value), row.consumed);
        EXPECT_EQ(value, row.value);
    }

    struct SDouble
    {
        const char* text;
        int32_t consumed;
        double value;
    };
    // An exponent counts only when digits follow it: "1e" uses one character, "1e+2" all four.
    // Hexadecimal text is read too, and a sign alone is no number.
    const SDouble doubles[] = {{"1.5", 3, 1.5},    {" -2e3x", 5, -2000.0}, {".5", 2, 0.5},    {"1e", 1, 1.0},
                               {"0x10", 4, 16.0},  {"abc", 0, 0.0},        {"+.25", 4, 0.25}, {"3.", 2, 3.0},
                               {"1e+2", 4, 100.0}, {"-", 0, 0.0}};
    for (const auto& row : doubles)
    {
        SCOPED_TRACE(row.text);
        double value = 0.0;
        EXPECT_EQ(ParseDouble(row.text, value), row.consumed);
        // The expected values are exact in binary, so they can be compared without a tolerance.
        EXPECT_EQ(value, row.value);
    }
    double infinite = 0.0;
    EXPECT_EQ(ParseDouble("inf", infinite), 3);
    EXPECT_TRUE(std::isinf(infinite));

    EXPECT_EQ(ParseFloat(4.0f, "0.25"), 0.25f);
    // The first argument is the default, returned when the text holds no number.
    EXPECT_EQ(ParseFloat(4.0f, "x"), 4.0f);

    Containers::CNamedAttributes attributes;
    attributes.SetAttribute("a", "12px");
    attributes.SetAttribute("b", "px12");
    // Text after the number is ignored, so "12px" gives 12. "px12" does not begin with a number
    // and gives the default, just like the absent "c".
    EXPECT_EQ(GetIntAttribute(attributes, "a", 5), 12);
    EXPECT_EQ(GetIntAttribute(attributes, "b", 5), 5);
    EXPECT_EQ(GetIntAttribute(attributes, "c", 5), 5);
    EXPECT_TRUE(IsAttributeEqual(attributes, "a", "12px"));
    EXPECT_FALSE(IsAttributeEqual(attributes, "a", "12"));
    // An absent attribute does not equal empty text.
    EXPECT_FALSE(IsAttributeEqual(attributes, "c", ""));
}

TEST(SkinStrings, Colors)
{
    uint8_t r = 1, g = 2, b = 3;
    ParseColor(r, g, b, "#FF8000");
    EXPECT_EQ(r, 255);
    EXPECT_EQ(g, 128);
    EXPECT_EQ(b, 0);
    // Colour names are not read. The components keep 255, 128, 0 from the call before; a real red
    // would have set green to 0.
    ParseColor(r, g, b, "red");
    EXPECT_EQ(r, 255);
    EXPECT_EQ(g, 128);
    EXPECT_EQ(b, 0);
    // The digits are found after the "#" even when other text precedes it, and both letter cases
    // are accepted: 0a, 0B, 0c give 10, 11, 12.
    ParseColor(r, g, b, "c=#0a0B0c");
    EXPECT_EQ(r, 10);
    EXPECT_EQ(g, 11);
    EXPECT_EQ(b, 12);
}

TEST(SkinStrings, PathAttribute)
{
    Containers::CNamedAttributes attributes;
    attributes.SetAttribute("file", "sub/a.bmp");
    std::unique_ptr<char[]> path(GetPathAttribute(attributes, "file", "C:\\skins\\"));
    EXPECT_STREQ(path.get(), "C:\\skins\\sub\\a.bmp");
    // A folder with or without its final backslash gives the same path, and the slash inside the
    // value becomes a backslash.
    path.reset(GetPathAttribute(attributes, "file", "C:\\skins"));
    EXPECT_STREQ(path.get(), "C:\\skins\\sub\\a.bmp");
    // With an empty folder the value stays relative and no separator is put in front.
    path.reset(GetPathAttribute(attributes, "file", ""));
    EXPECT_STREQ(path.get(), "sub\\a.bmp");
    EXPECT_EQ(GetPathAttribute(attributes, "other", "C:\\"), nullptr);
}

TEST(SkinStrings, Cursors)
{
    EXPECT_EQ(CreateCursorFromFile(nullptr), nullptr);
    EXPECT_EQ(CreateCursorFromFile("no such cursor.cur"), nullptr);
    EXPECT_EQ(CreateSystemCursor(-1), nullptr);
    EXPECT_EQ(CreateSystemCursor(14), nullptr);
    // On Windows index 0 gives a cursor with a native handle. On other platforms the result is
    // null even for this index.
    std::unique_ptr<GUI::CCursor> arrow(CreateSystemCursor(0));
#ifdef _WIN32
    ASSERT_NE(arrow, nullptr);
    EXPECT_NE(arrow->GetNative(), nullptr);
#else
    EXPECT_EQ(arrow, nullptr);
#endif
}
