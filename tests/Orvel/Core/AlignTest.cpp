/*
 * Checks that the alignment enums are stored as 32-bit signed integers, and that the text lists
 * naming their values have each name at the index equal to its enum value.
 */
#include "Orvel/Core/Align.h"
#include "Orvel/Core/StringTokenizer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

using namespace Orvel::Core;

namespace
{

// Splits a value list with the framework's tokenizer and copies each token. First has to run
// before IsEnd is asked.
std::vector<std::string> Items(const char* list)
{
    CCharString source(list);
    CStringTokenizer tokens(source);
    std::vector<std::string> items;
    for (tokens.First(); !tokens.IsEnd(); tokens.Next())
        items.push_back(tokens.GetText());
    return items;
}

} // namespace

TEST(Align, AlignmentsAreStoredAs32BitIntegers)
{
    static_assert(sizeof(Align::EHAlign) == 4 && sizeof(Align::EVAlign) == 4);
    static_assert(std::is_same_v<std::underlying_type_t<Align::EHAlign>, int32_t>);
    static_assert(std::is_same_v<std::underlying_type_t<Align::EVAlign>, int32_t>);
    // A value outside the list is kept unchanged.
    const Align::EHAlign outside = static_cast<Align::EHAlign>(7);
    // The cast of 7 is well defined because the enum has a fixed underlying type; without one,
    // only a small range around the enumerators would be allowed.
    EXPECT_EQ(static_cast<int32_t>(outside), 7);
}

TEST(Align, ValueListsNameEachValueAtItsIndex)
{
    const std::vector<std::string> h = Items(Align::kHAlignValueList);
    // A fatal check, because the indexing below would read past the end of a shorter vector.
    ASSERT_EQ(h.size(), 3u);
    EXPECT_EQ(h[Align::eLeft], "left");
    EXPECT_EQ(h[Align::eHCenter], "center");
    EXPECT_EQ(h[Align::eRight], "right");

    const std::vector<std::string> v = Items(Align::kVAlignValueList);
    ASSERT_EQ(v.size(), 3u);
    EXPECT_EQ(v[Align::eTop], "top");
    EXPECT_EQ(v[Align::eVCenter], "center");
    EXPECT_EQ(v[Align::eBottom], "bottom");
}
