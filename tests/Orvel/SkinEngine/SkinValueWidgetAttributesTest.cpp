/*
 * Checks the readers that turn attribute text of value widgets into integers, switches and frame
 * counts. Each test builds a set with at most one attribute through a shared helper and compares
 * the reader's result with a table or a fixed expectation. Absent attributes, text without a
 * number and odd capitals are covered, since those decide between a fallback and a value.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "Orvel/Containers/NamedAttributes.h"
#include "Orvel/SkinEngine/SkinUIValueWidgetAttributes.h"

using namespace Orvel;
using namespace Orvel::SkinEngine;

namespace
{

// A null value leaves the attribute out, so one helper serves both the present and the absent
// rows.
Containers::CNamedAttributes With(const char* name, const char* value)
{
    Containers::CNamedAttributes attributes;
    if (value)
        attributes.SetAttribute(name, value);
    return attributes;
}

} // namespace

TEST(SkinValueWidgetAttributes, IntegersAreReadFromTheStartOfTheText)
{
    // Numbers beyond 32 bits stop at the nearest limit and do not wrap: 99999999999 gives the
    // largest int32_t.
    const struct
    {
        const char* text;
        int32_t expected;
    } cases[] = {
        {nullptr, -7}, // absent: the fallback
        {"", -7},      // no number
        {"abc", -7},   // no number
        {"12", 12},
        {"12 frames", 12},
        {"  5", 5},
        {"+5", 5},
        {"-30", -30},
        {"-1", -1},
        {"0", 0},
        {"3.9", 3}, // trailing characters are ignored
        {"99999999999", std::numeric_limits<int32_t>::max()},
        {"-99999999999", std::numeric_limits<int32_t>::min()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.expected, ReadIntegerAttribute(With("n", c.text), "n", -7))
            << (c.text ? c.text : "(absent)");
}

TEST(SkinValueWidgetAttributes, WordsAreComparedExactly)
{
    EXPECT_TRUE(IsAttributeExactly(With("orientation", "horizontal"), "orientation", "horizontal"));
    EXPECT_FALSE(IsAttributeExactly(With("orientation", "Horizontal"), "orientation", "horizontal"));
    EXPECT_FALSE(IsAttributeExactly(With("orientation", "horizontal "), "orientation", "horizontal"));
    EXPECT_FALSE(IsAttributeExactly(With("orientation", nullptr), "orientation", "horizontal"));

    // The exact word "false" turns the option off; absence, "no" and "FALSE" leave it on.
    EXPECT_TRUE(IsOnUnlessFalse(With("loop", nullptr), "loop"));
    EXPECT_TRUE(IsOnUnlessFalse(With("loop", "no"), "loop"));
    EXPECT_TRUE(IsOnUnlessFalse(With("loop", "FALSE"), "loop"));
    EXPECT_FALSE(IsOnUnlessFalse(With("loop", "false"), "loop"));
}

TEST(SkinValueWidgetAttributes, AFrameCountBelowOneIsOneAndSaysSo)
{
    const struct
    {
        const char* text;
        int32_t count;
        bool replaced;
    } cases[] = {{nullptr, 2, false}, {"abc", 2, false}, {"12 frames", 12, false}, {"1", 1, false},
                 {"0", 1, true},      {"-3", 1, true},   {"64", 64, false}};
    for (const auto& c : cases)
    {
        // Starts as the opposite of what is expected, so the row passes only if the reader writes
        // the flag in both directions.
        bool replaced = !c.replaced;
        EXPECT_EQ(c.count, ReadFrameCount(With("images_count", c.text), replaced)) << (c.text ? c.text : "-");
        EXPECT_EQ(c.replaced, replaced) << (c.text ? c.text : "-");
    }
}
