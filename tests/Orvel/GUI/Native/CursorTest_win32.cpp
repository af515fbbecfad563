#include <gtest/gtest.h>

#include <windows.h>

#include <memory>
#include <string>

#include "Orvel/GUI/Cursor.h"

using namespace Orvel::GUI;

namespace
{
bool IsLiveCursor(HCURSOR cursor)
{
    ICONINFO info = {};
    if (!GetIconInfo(cursor, &info))
        return false;
    if (info.hbmMask)
        DeleteObject(info.hbmMask);
    if (info.hbmColor)
        DeleteObject(info.hbmColor);
    return true;
}

int CountTemporaryCursorFiles()
{
    char folder[MAX_PATH + 1] = {};
    GetTempPathA(sizeof folder, folder);
    const std::string pattern = std::string(folder) + "CUR*.tmp";
    WIN32_FIND_DATAA data;
    HANDLE find = FindFirstFileA(pattern.c_str(), &data);
    if (find == INVALID_HANDLE_VALUE)
        return 0;
    int count = 0;
    do
        ++count;
    while (FindNextFileA(find, &data));
    FindClose(find);
    return count;
}
} // namespace

// One case per index: the system's cursor of the table's identifier.
class SystemCursorIndex : public ::testing::TestWithParam<std::pair<int, int>>
{
};

TEST_P(SystemCursorIndex, IsTheSystemCursorOfItsIdentifier)
{
    const int index = GetParam().first, identifier = GetParam().second;
    HCURSOR cursor = GetSystemCursor(index);
    ASSERT_NE(cursor, nullptr);
    EXPECT_EQ(cursor, LoadCursorA(nullptr, MAKEINTRESOURCEA(identifier)));
    std::unique_ptr<CCursor> made(CreateSystemCursor(index));
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetHandle(), cursor);
    made.reset();
    EXPECT_TRUE(IsLiveCursor(cursor)); // shared: never destroyed
    EXPECT_EQ(GetSystemCursor(index), cursor);
}

INSTANTIATE_TEST_SUITE_P(Table, SystemCursorIndex,
                         ::testing::Values(std::pair{0, 32512}, std::pair{1, 32649}, std::pair{2, 32515},
                                           std::pair{3, 32514}, std::pair{4, 32516}, std::pair{5, 32646},
                                           std::pair{6, 32644}, std::pair{7, 32645}, std::pair{8, 32642},
                                           std::pair{9, 32643}, std::pair{10, 32648}, std::pair{11, 32650},
                                           std::pair{12, 32513}));

TEST(SystemCursors, OpenHandAtIndex13IsMadeOnceFromData)
{
    const int filesBefore = CountTemporaryCursorFiles();
    HCURSOR hand = GetSystemCursor(13);
    ASSERT_NE(hand, nullptr);
    EXPECT_EQ(GetSystemCursor(13), hand);
    // the temporary file is gone (tests of other processes may make and delete
    // one of their own meanwhile: they are given a moment)
    int filesAfter = CountTemporaryCursorFiles();
    for (int i = 0; i < 50 && filesAfter > filesBefore; ++i)
    {
        Sleep(10);
        filesAfter = CountTemporaryCursorFiles();
    }
    EXPECT_LE(filesAfter, filesBefore);
    ICONINFO info = {};
    ASSERT_TRUE(GetIconInfo(hand, &info));
    EXPECT_FALSE(info.fIcon);
    EXPECT_EQ(info.xHotspot, 15u);
    EXPECT_EQ(info.yHotspot, 15u);
    BITMAP mask = {};
    GetObjectA(info.hbmMask, sizeof mask, &mask);
    EXPECT_EQ(mask.bmWidth, 32);
    EXPECT_EQ(mask.bmHeight, info.hbmColor ? 32 : 64); // monochrome: both masks in one bitmap
    if (info.hbmMask)
        DeleteObject(info.hbmMask);
    if (info.hbmColor)
        DeleteObject(info.hbmColor);
    for (int index = 0; index < 13; ++index)
        EXPECT_NE(GetSystemCursor(index), hand) << index;
    // a cursor object over it leaves it alive
    {
        std::unique_ptr<CCursor> made(CreateSystemCursor(13));
        ASSERT_NE(made, nullptr);
    }
    EXPECT_TRUE(IsLiveCursor(hand));
    EXPECT_EQ(GetSystemCursor(14), nullptr);
    EXPECT_EQ(CreateSystemCursor(-1), nullptr);
}

TEST(SystemCursors, ALoadedCursorIsDestroyedWithItsLastHolder)
{
    HCURSOR loaded = LoadCursorFromMemory(); // the caller's own copy of the open hand
    ASSERT_NE(loaded, nullptr);
    auto* first = new CCursor(loaded, CCursor::eDestroy);
    std::unique_ptr<ICursor> second(first->Clone());
    delete first;
    EXPECT_TRUE(IsLiveCursor(loaded));
    second.reset();
    EXPECT_FALSE(IsLiveCursor(loaded)); // DestroyCursor; a GDI deletion would have left it alive
}
