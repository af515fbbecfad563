/*
 * Checks that NewTextCopy returns a new terminated array, which the caller frees with delete[].
 */
#include "Orvel/Core/TextCopy.h"

#include <gtest/gtest.h>

#include <memory>

using namespace Orvel::Core;

TEST(TextCopy, CopiesTheWholeText)
{
    const char text[] = "abc";
    std::unique_ptr<char[]> copy(NewTextCopy(text));
    ASSERT_NE(copy.get(), text);
    EXPECT_STREQ(copy.get(), "abc");
    std::unique_ptr<char[]> empty(NewTextCopy(""));
    EXPECT_STREQ(empty.get(), "");
}

TEST(TextCopy, CopiesAPrefixAndTerminatesIt)
{
    std::unique_ptr<char[]> prefix(NewTextCopy("abcdef", 3));
    EXPECT_STREQ(prefix.get(), "abc");
    // A null source is accepted with length 0 and still yields an array that holds the terminator.
    std::unique_ptr<char[]> none(NewTextCopy(nullptr, 0));
    EXPECT_STREQ(none.get(), "");
}
