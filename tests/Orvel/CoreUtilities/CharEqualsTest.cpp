/*
 * Checks that CCharEquals compares the characters and not the pointers, with null equal just to
 * null, and that CCharHash hashes a null pointer like the empty text.
 */
#include <gtest/gtest.h>

#include "Orvel/CoreUtilities/CharEquals.h"

using Orvel::CoreUtilities::CCharEquals;
using Orvel::CoreUtilities::CCharHash;

TEST(CharEquals, ComparesTextsExactly)
{
    CCharEquals eq;
    EXPECT_TRUE(eq("abc", "abc"));
    EXPECT_FALSE(eq("abc", "ABC"));
    EXPECT_FALSE(eq("abc", "abcd"));
    EXPECT_TRUE(eq(nullptr, nullptr));
    EXPECT_FALSE(eq("a", nullptr));
}

TEST(CharEquals, HashIsFiveTimesPlusCharacter)
{
    EXPECT_EQ(CCharHash::Hash(""), 0u);
    EXPECT_EQ(CCharHash::Hash(nullptr), 0u);
    EXPECT_EQ(CCharHash::Hash("a"), 97u);
    // The hash so far is multiplied before the next character is added: 5 * 97 + 98 = 583.
    EXPECT_EQ(CCharHash::Hash("ab"), 5u * 97u + 98u);
    // Characters are signed bytes: 0xE9 counts as -23.
    EXPECT_EQ(CCharHash::Hash("\xE9"), static_cast<uint32_t>(-23));
    EXPECT_EQ(CCharHash::Hash("a\xE9"), 5u * 97u - 23u);
}
