#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Orvel/SkinEngine/SkinUIFonts.h"

namespace
{

using Orvel::SkinEngine::CPrivateFontRegistry;

// What the platform stand-in was asked to add and remove.
struct SFontCalls
{
    std::vector<std::string> added;
    std::vector<std::string> removed;
};

TEST(SkinUIFonts, AFontStaysWhileAnotherSkinStillHoldsIt)
{
    SFontCalls calls;
    CPrivateFontRegistry registry(
        [&](const char* path)
        {
            calls.added.push_back(path);
            return 2;
        },
        [&](const char* path) { calls.removed.push_back(path); });
    // Two editors load the same file.
    EXPECT_EQ(registry.Acquire("C:\\skins\\a.ttf"), 2);
    EXPECT_EQ(registry.Acquire("c:/Skins/A.TTF"), 2);
    EXPECT_EQ(calls.added.size(), 1u);
    EXPECT_EQ(registry.GetReferenceCount("C:\\skins\\a.ttf"), 2);
    // The first one unloads its skin: the font stays.
    registry.Release("C:\\skins\\a.ttf");
    EXPECT_TRUE(calls.removed.empty());
    EXPECT_EQ(registry.GetReferenceCount("C:\\skins\\a.ttf"), 1);
    // The second one unloads: removed once.
    registry.Release("c:/Skins/A.TTF");
    ASSERT_EQ(calls.removed.size(), 1u);
    EXPECT_EQ(registry.GetReferenceCount("C:\\skins\\a.ttf"), 0);
    // Further releases change nothing.
    registry.Release("C:\\skins\\a.ttf");
    EXPECT_EQ(calls.removed.size(), 1u);
    // Loaded again by a next skin: added again.
    EXPECT_EQ(registry.Acquire("C:\\skins\\a.ttf"), 2);
    EXPECT_EQ(calls.added.size(), 2u);
}

TEST(SkinUIFonts, AFileThatAddsNoFontTakesNoReference)
{
    std::vector<std::string> removed;
    int adds = 0;
    CPrivateFontRegistry registry(
        [&](const char*)
        {
            ++adds;
            return 0;
        },
        [&](const char* path) { removed.push_back(path); });
    EXPECT_EQ(registry.Acquire("C:\\skins\\broken.ttf"), 0);
    EXPECT_EQ(registry.GetReferenceCount("C:\\skins\\broken.ttf"), 0);
    // Each try goes to the platform again; nothing is ever removed.
    EXPECT_EQ(registry.Acquire("C:\\skins\\broken.ttf"), 0);
    EXPECT_EQ(adds, 2);
    registry.Release("C:\\skins\\broken.ttf");
    EXPECT_TRUE(removed.empty());
    EXPECT_EQ(registry.Acquire(nullptr), 0);
    EXPECT_EQ(registry.Acquire(""), 0);
    EXPECT_EQ(adds, 2);
}

TEST(SkinUIFonts, TheRegistryRemovesWhatIsStillHeldWhenItGoes)
{
    std::vector<std::string> removed;
    {
        CPrivateFontRegistry registry([](const char*) { return 1; },
                                      [&](const char* path) { removed.push_back(path); });
        registry.Acquire("C:\\a.ttf");
        registry.Acquire("C:\\a.ttf");
        registry.Acquire("C:\\b.ttf");
        registry.Release("C:\\b.ttf");
        EXPECT_EQ(removed.size(), 1u);
    }
    EXPECT_EQ(removed.size(), 2u);
}

TEST(SkinUIFonts, TheFileIsRemovedUnderTheTextItWasAddedWith)
{
    SFontCalls calls;
    {
        CPrivateFontRegistry registry(
            [&](const char* path)
            {
                calls.added.push_back(path);
                return 1;
            },
            [&](const char* path) { calls.removed.push_back(path); });
        // The last holder spells the file differently from the first.
        registry.Acquire("C:\\Skins\\Face.ttf");
        registry.Acquire("c:/skins/face.TTF");
        registry.Release("C:\\Skins\\Face.ttf");
        registry.Release("c:/skins/face.TTF");
        // Still held when the registry goes.
        registry.Acquire("D:\\Skins\\Other.ttf");
    }
    const std::vector<std::string> expected{"C:\\Skins\\Face.ttf", "D:\\Skins\\Other.ttf"};
    EXPECT_EQ(calls.added, expected);
    EXPECT_EQ(calls.removed, expected);
}

TEST(SkinUIFonts, APathThatNamesSeveralFilesIsRefused)
{
    int adds = 0;
    CPrivateFontRegistry registry(
        [&](const char*)
        {
            ++adds;
            return 1;
        },
        [](const char*) {});
    // The platform reads '|' as a separator between font files.
    const char* const path = "C:\\skins\\a.pfm|C:\\elsewhere\\b.pfb";
    EXPECT_EQ(registry.Acquire(path), 0);
    EXPECT_EQ(adds, 0);
    EXPECT_EQ(registry.GetReferenceCount(path), 0);
}

} // namespace
