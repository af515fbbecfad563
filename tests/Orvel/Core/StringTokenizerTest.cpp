/*
 * Checks how a text is split at a separator and how the walk over its tokens behaves at both ends.
 * First starts or restarts the walk, Next moves on, and IsEnd tells when the tokens have run out.
 * The Tokens helper runs one full walk and collects the result for the tables of sequences. The
 * last test checks at compile time which arguments the constructors accept.
 */
#include "Orvel/Core/StringTokenizer.h"

#include <gtest/gtest.h>

#include <string>
#include <type_traits>
#include <vector>

using namespace Orvel::Core;

namespace
{

// The source is a named local because it has to stay alive for the whole walk.
std::vector<std::string> Tokens(const char* text, char separator = ';')
{
    const CCharString source(text);
    CStringTokenizer tokens(source, separator);
    std::vector<std::string> result;
    for (tokens.First(); !tokens.IsEnd(); tokens.Next())
    {
        // Copies the token before Next moves the tokenizer on.
        result.push_back(tokens.GetText());
        if (result.size() > 100)
            break; // a tokenizer that never ends fails instead of hanging
    }
    return result;
}

} // namespace

TEST(StringTokenizer, Sequences)
{
    struct Case
    {
        const char* source;
        std::vector<std::string> tokens;
    };
    // A text with n separators gives n + 1 tokens, so ";" gives two empty ones. The empty text is
    // the exception and gives none. Spaces around a separator belong to the tokens.
    const Case cases[] = {
        {"a;b", {"a", "b"}},
        {"a;;b", {"a", "", "b"}},
        {";a", {"", "a"}},
        {"a;", {"a", ""}},
        {";", {"", ""}},
        {";;", {"", "", ""}},
        {"abc", {"abc"}},
        {"", {}},
        {"a ; b", {"a ", " b"}},
        {"Off;On", {"Off", "On"}},
        {"left;center;right", {"left", "center", "right"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.tokens, Tokens(c.source)) << '"' << c.source << '"';
}

TEST(StringTokenizer, OtherSeparator)
{
    // With a comma as separator, the semicolon is ordinary text.
    EXPECT_EQ((std::vector<std::string>{"a;b", "c"}), Tokens("a;b,c", ','));
}

TEST(StringTokenizer, EndIsStickyUntilFirst)
{
    const CCharString source("x;y");
    CStringTokenizer tokens(source);
    // A false result before First does not promise a token; an empty source shows its end after
    // First has run.
    EXPECT_FALSE(tokens.IsEnd()); // not started
    tokens.First();
    EXPECT_STREQ("x", tokens.GetText());
    tokens.Next();
    EXPECT_STREQ("y", tokens.GetText());
    EXPECT_EQ(1, tokens.GetLength());
    tokens.Next();
    EXPECT_TRUE(tokens.IsEnd());
    EXPECT_STREQ("", tokens.GetText());
    // Moving on past the end must neither wrap round nor read beyond the text.
    tokens.Next();
    tokens.Next();
    EXPECT_TRUE(tokens.IsEnd());
    EXPECT_STREQ("", tokens.GetText());

    // restart: count in one pass, collect in a second
    int count = 0;
    for (tokens.First(); !tokens.IsEnd(); tokens.Next())
        ++count;
    EXPECT_EQ(2, count);
    // First also works after a completed walk, which lets a caller count the tokens before storing
    // them.
    tokens.First();
    EXPECT_FALSE(tokens.IsEnd());
    EXPECT_STREQ("x", tokens.GetToken().GetText());
}

TEST(StringTokenizer, EmptyAndNullSources)
{
    const CCharString empty;
    CStringTokenizer tokens(empty);
    tokens.First();
    EXPECT_TRUE(tokens.IsEnd());
    EXPECT_STREQ("", tokens.GetText());

    // The cast selects the constructor that takes a pointer; a null source then acts like an empty
    // text, even for Next.
    CStringTokenizer none(static_cast<const CCharString*>(nullptr));
    none.First();
    EXPECT_TRUE(none.IsEnd());
    none.Next();
    EXPECT_TRUE(none.IsEnd());
}

TEST(StringTokenizer, BindsOnlyToTextsThatOutliveIt)
{
    // The tokenizer keeps a pointer to its source: a temporary (a text literal
    // turned into a string, or a string returned by value) would be gone before
    // the first token is read.
    EXPECT_TRUE((std::is_constructible_v<CStringTokenizer, const CCharString&>));
    EXPECT_TRUE((std::is_constructible_v<CStringTokenizer, CCharString&>));
    EXPECT_TRUE((std::is_constructible_v<CStringTokenizer, const CCharString*>));
    EXPECT_TRUE((std::is_constructible_v<CStringTokenizer, const CCharString&, char>));
    // A plain text would otherwise convert to a temporary CCharString and bind to the const
    // reference.
    EXPECT_FALSE((std::is_constructible_v<CStringTokenizer, const char*>));
    // This array type is that of a literal with three characters and its terminator.
    EXPECT_FALSE((std::is_constructible_v<CStringTokenizer, const char(&)[4]>));
    EXPECT_FALSE((std::is_constructible_v<CStringTokenizer, const char*, char>));
    EXPECT_FALSE((std::is_constructible_v<CStringTokenizer, CCharString>));
    EXPECT_FALSE((std::is_constructible_v<CStringTokenizer, CCharString&&>));
    EXPECT_FALSE((std::is_constructible_v<CStringTokenizer, const CCharString&&>));
    EXPECT_FALSE((std::is_constructible_v<CStringTokenizer, CCharString&&, char>));
}
