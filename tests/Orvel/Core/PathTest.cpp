/*
 * Runs the path operations of CCharString over tables of cases, with inputs and expected results
 * passed through the same bar-to-backslash conversion. AppendPath, NormalizePath, MakeRelative and
 * MakeAbsolute change the string in place, so their cases compare the string afterwards. The
 * functions that extract a part return a new array instead, which Take copies and frees, and the
 * string itself must stay as it was.
 */
#include "Orvel/Core/CharString.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

using namespace Orvel::Core;

namespace
{

// Examples are written with '|' standing for the backslash.
std::string P(const char* text)
{
    std::string s(text);
    for (char& c : s)
        if (c == '|')
            c = '\\';
    return s;
}

// Takes over an array made with new[]; the returned string is built before the local owner frees
// the array.
std::string Take(char* text)
{
    std::unique_ptr<char[]> owned(text);
    return std::string(owned.get());
}

} // namespace

TEST(Path, AppendPath)
{
    struct Case
    {
        const char* path;
        const char* component;
        const char* expected;
    };
    // A separator is added unless the path is empty or already ends in one. An empty or null
    // component still adds it, so "c:|dir" becomes "c:|dir|".
    const Case cases[] = {
        {"c:|dir", "file", "c:|dir|file"}, {"c:|dir|", "file", "c:|dir|file"}, {"", "file", "file"},
        {"c:|dir", "", "c:|dir|"},         {"c:|dir", nullptr, "c:|dir|"},     {"", "", ""},
    };
    for (const Case& c : cases)
    {
        CCharString s(P(c.path).c_str());
        // The string made by P lives until the end of the whole expression, so its pointer stays
        // valid during the call.
        s.AppendPath(c.component ? P(c.component).c_str() : nullptr);
        EXPECT_EQ(P(c.expected), s.GetText()) << c.path;
    }
    CCharString self(P("a|b").c_str());
    // The component points at the "b" inside the string's own buffer, so it must be read correctly
    // even if appending moves that buffer.
    self.AppendPath(self.GetText() + 2);
    EXPECT_EQ(P("a|b|b"), self.GetText());
}

TEST(Path, FileNameFolderAndTitle)
{
    struct Case
    {
        const char* path;
        const char* name;
        const char* folder;
        const char* title;
    };
    // The title ends at the last dot of the file name. A dot in a folder name does not count,
    // "archive.tar.gz" loses just ".gz", and ".hidden" is left with an empty title.
    const Case cases[] = {
        {"c:|dir|name.ext", "name.ext", "c:|dir|", "name"},
        {"name.ext", "name.ext", "", "name"},
        {"c:|dir|", "", "c:|dir|", ""},
        {"c:|dir|archive.tar.gz", "archive.tar.gz", "c:|dir|", "archive.tar"},
        {"c:|d.ir|name", "name", "c:|d.ir|", "name"},
        {".hidden", ".hidden", "", ""},
        {"", "", "", ""},
        {"|", "", "|", ""},
    };
    for (const Case& c : cases)
    {
        const CCharString s(P(c.path).c_str());
        EXPECT_EQ(P(c.name), Take(s.GetFileName())) << c.path;
        EXPECT_EQ(P(c.folder), Take(s.GetFolder())) << c.path;
        // Despite its name, this gives the same result as GetFolder and leaves the string whole.
        EXPECT_EQ(P(c.folder), Take(s.RemoveFileName())) << c.path;
        EXPECT_EQ(P(c.title), Take(s.GetFileTitle())) << c.path;
        EXPECT_EQ(P(c.path), s.GetText()); // unchanged
    }
    CCharString attached;
    // The path string is a temporary that is gone after this statement, so the title must be an
    // array of its own.
    attached.Attach(CCharString(P("c:|x|y.txt").c_str()).GetFileTitle());
    EXPECT_STREQ("y", attached.GetText());
}

TEST(Path, NormalizePath)
{
    struct Case
    {
        const char* path;
        const char* expected;
    };
    // Slashes become backslashes and a run of either shrinks to one. At the very start two are
    // kept, so "|||a" gives "||a", and a separator at the end stays.
    const Case cases[] = {
        {"c:|dir|||file", "c:|dir|file"},
        {"||server||share", "||server|share"},
        {"|a|b", "|a|b"},
        {"dir/sub/", "dir|sub|"},
        {"file", "file"},
        {"", ""},
        {"c:/a//b\\/c", "c:|a|b|c"},
        {"//host/x", "||host|x"},
        {"|||a", "||a"},
        {"a||", "a|"},
        {"|", "|"},
    };
    for (const Case& c : cases)
    {
        CCharString s(P(c.path).c_str());
        s.NormalizePath();
        EXPECT_EQ(P(c.expected), s.GetText()) << c.path;
        // The stored length has to shrink with the text: "c:|dir|||file" goes from 13 characters
        // to 11.
        EXPECT_EQ(int(P(c.expected).size()), s.GetLength());
    }
    CCharString empty;
    empty.NormalizePath();
    // A string without a buffer stays without one.
    EXPECT_EQ(nullptr, empty.GetData());
}

TEST(Path, MakeRelative)
{
    struct Case
    {
        const char* path;
        const char* base;
        bool result;
        const char* expected;
    };
    // The base matches without regard to case or to its final separator, and the match has to end
    // at a separator in the path: "c:|skinsX|a" is not inside "C:|Skins", and neither is
    // "c:|skins" itself. On failure the path is left as it was; on success the rest keeps its own
    // case.
    const Case cases[] = {
        {"c:|skins|dark|main.xml", "C:|Skins", true, "dark|main.xml"},
        {"c:|skins|", "C:|Skins", true, ""},
        {"c:|skins", "C:|Skins", false, "c:|skins"},
        {"c:|skinsX|a", "C:|Skins", false, "c:|skinsX|a"},
        {"C:/Skins//Dark/Main.xml", "c:|skins|", true, "Dark|Main.xml"},
        {"", "c:|skins", false, ""},
        {"|x", nullptr, true, "x"},
    };
    for (const Case& c : cases)
    {
        CCharString s(P(c.path).c_str());
        EXPECT_EQ(c.result, s.MakeRelative(c.base ? P(c.base).c_str() : nullptr)) << c.path;
        EXPECT_EQ(P(c.expected), s.GetText()) << c.path;
    }
}

TEST(Path, IsAbsolutePath)
{
    struct Case
    {
        const char* path;
        bool absolute;
    };
    // Something has to follow the prefix: "c:|" and "||" are not absolute, while "c:|a" and "||a"
    // are.
    const Case cases[] = {{"c:|a", true},  {"||ab", true}, {"c:|", false}, {"||", false}, {"c:a|b", false},
                          {"|a|b", false}, {"", false},    {"a", false},   {"||a", true}};
    for (const Case& c : cases)
        EXPECT_EQ(c.absolute, CCharString(P(c.path).c_str()).IsAbsolutePath()) << c.path;
}

TEST(Path, MakeAbsolute)
{
    struct Case
    {
        const char* path;
        const char* base;
        bool result;
        const char* expected;
    };
    // An absolute path is refused and left alone. "c:|" does not count as absolute, so it is
    // appended like any other name. The base is normalized but the path is not, which is why
    // "a//b" keeps its slashes. A null base succeeds without changing the path.
    const Case cases[] = {
        {"skin|a.xml", "c:|data", true, "c:|data|skin|a.xml"},
        {"c:|x|a.xml", "c:|data", false, "c:|x|a.xml"},
        {"||host|a", "c:|data", false, "||host|a"},
        {"c:|", "c:|data", true, "c:|data|c:|"},
        {"a", "c:/data//", true, "c:|data|a"},
        {"a//b", "c:|data", true, "c:|data|a//b"},
        {"a", nullptr, true, "a"},
    };
    for (const Case& c : cases)
    {
        CCharString s(P(c.path).c_str());
        EXPECT_EQ(c.result, s.MakeAbsolute(c.base ? P(c.base).c_str() : nullptr)) << c.path;
        EXPECT_EQ(P(c.expected), s.GetText()) << c.path;
    }
}
