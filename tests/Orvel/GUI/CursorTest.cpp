/*
 * Checks how cursor objects share, replace and release their handles, using made-up handle values
 * and a destroy function that only records what it is given. The hook installs that function for
 * one test and empties the shared record, so each ownership test starts from zero. The remaining
 * tests compare the system cursor table and the bytes of the open hand cursor with fixed numbers.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "Orvel/Core/Command.h"
#include "Orvel/GUI/Cursor.h"

using namespace Orvel::GUI;

namespace
{
std::vector<HCURSOR> g_destroyed;
void RecordDestroy(HCURSOR cursor)
{
    g_destroyed.push_back(cursor);
}

// Has to be declared before the cursors of a test: it is then destroyed after them, and no made-up
// handle reaches the previous destroy function.
struct CDestroyHook
{
    CDestroyHook() : previous(Private::SetCursorDestroyFunction(&RecordDestroy)) { g_destroyed.clear(); }
    ~CDestroyHook() { Private::SetCursorDestroyFunction(previous); }
    Private::CursorDestroyFunction previous;
};

HCURSOR FakeHandle(uintptr_t value)
{
    return reinterpret_cast<HCURSOR>(value);
}

struct CCounter
{
    void Count() { ++count; }
    int count = 0;
};
} // namespace

TEST(Cursor, ClonesShareTheRecordAndTheLastOneReleasesIt)
{
    CDestroyHook hook;
    auto* first = new CCursor(FakeHandle(0x1000), CCursor::eDestroy);
    CCounter counter;
    Orvel::Core::TCommand<CCounter> listener(&counter, &CCounter::Count);
    first->GetRecordEvent()->AddListener(&listener);
    std::unique_ptr<ICursor> second(first->Clone());
    std::unique_ptr<ICursor> third(static_cast<const CCursor*>(first)->Clone());
    EXPECT_EQ(first->GetReferenceCount(), 3);
    // The event fires once for each of the two clones, and a third time below when the first
    // cursor is deleted.
    EXPECT_EQ(counter.count, 2);
    EXPECT_EQ(second->GetHandle(), FakeHandle(0x1000));
    delete first;
    EXPECT_TRUE(g_destroyed.empty());
    EXPECT_EQ(counter.count, 3);
    second.reset();
    EXPECT_TRUE(g_destroyed.empty());
    EXPECT_EQ(third->GetHandle(), FakeHandle(0x1000));
    auto* last = dynamic_cast<CCursor*>(third.get());
    ASSERT_NE(last, nullptr);
    // The cursor through which the listener was added is gone, but the clones share one event, so
    // the last of them can remove it.
    last->GetRecordEvent()->RemoveListener(&listener);
    third.reset();
    ASSERT_EQ(g_destroyed.size(), 1u);
    EXPECT_EQ(g_destroyed[0], FakeHandle(0x1000));
}

TEST(Cursor, SharedCursorsAreNeverDestroyed)
{
    CDestroyHook hook;
    {
        // Without a second argument the handle must be treated as shared, just like the explicit
        // eShared below.
        CCursor shared(FakeHandle(0x2000));
        std::unique_ptr<ICursor> clone(shared.Clone());
        CCursor explicitShared(FakeHandle(0x2000), CCursor::eShared);
    }
    EXPECT_TRUE(g_destroyed.empty());
}

TEST(Cursor, SetHandleDetachAndNullHandles)
{
    CDestroyHook hook;
    CCursor cursor(FakeHandle(0x3000), CCursor::eDestroy);
    // Replacing an owned handle destroys the old one at once, here 0x3000, and takes over the new
    // one.
    cursor.SetHandle(FakeHandle(0x3001), CCursor::eDestroy);
    ASSERT_EQ(g_destroyed.size(), 1u);
    EXPECT_EQ(g_destroyed[0], FakeHandle(0x3000));
    EXPECT_EQ(cursor.GetHandle(), FakeHandle(0x3001));
    EXPECT_EQ(cursor.DetachHandle(), FakeHandle(0x3001));
    EXPECT_EQ(g_destroyed.size(), 1u); // the caller owns the detached handle
    EXPECT_EQ(cursor.GetHandle(), nullptr);
    EXPECT_EQ(cursor.GetReferenceCount(), 0);
    std::unique_ptr<ICursor> clone(cursor.Clone()); // no record: a new one over a null handle
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(clone->GetHandle(), nullptr);
    // A null handle passed to the constructor still gets a record, hence a count of 1, whereas a
    // detached cursor has none and reports 0.
    CCursor empty(nullptr, CCursor::eDestroy);
    EXPECT_EQ(empty.GetReferenceCount(), 1);
    EXPECT_EQ(g_destroyed.size(), 1u);
}

TEST(Cursor, SystemCursorTable)
{
    const uint16_t expected[kSystemCursorCount] = {32512, 32649, 32515, 32514, 32516, 32646, 32644,
                                                   32645, 32642, 32643, 32648, 32650, 32513, 0};
    for (int index = 0; index < kSystemCursorCount; ++index)
        EXPECT_EQ(GetSystemCursorIdentifier(index), expected[index]) << index;
    // The table has 14 entries, 0 to 13, so -1 and 14 are the nearest indices outside it; they
    // must give 0 and null.
    EXPECT_EQ(GetSystemCursorIdentifier(-1), 0);
    EXPECT_EQ(GetSystemCursorIdentifier(14), 0);
    EXPECT_EQ(GetSystemCursor(-1), nullptr);
    EXPECT_EQ(GetSystemCursor(14), nullptr);
}

TEST(Cursor, OpenHandDataIsAMonochromeCursorFile)
{
    const uint8_t* data = GetOpenHandCursorData();
    // Reads little-endian values byte by byte, so neither alignment nor the host's byte order
    // matters: the bytes 0x48 0x01 give 0x0148, which is 328.
    auto u16 = [&](int at) { return int(data[at] | (data[at + 1] << 8)); };
    auto u32 = [&](int at) { return uint32_t(u16(at)) | (uint32_t(u16(at + 2)) << 16); };
    EXPECT_EQ(u16(0), 0);
    EXPECT_EQ(u16(2), 2); // cursor
    EXPECT_EQ(u16(4), 1); // one image
    EXPECT_EQ(data[6], 32);
    EXPECT_EQ(data[7], 32);
    EXPECT_EQ(u16(10), 15); // hot spot
    EXPECT_EQ(u16(12), 15);
    const uint32_t size = u32(14), offset = u32(18);
    // The image follows the 6-byte file header and a single 16-byte directory entry: 6 + 16 = 22.
    EXPECT_EQ(offset, 22u);
    EXPECT_LE(offset + size, uint32_t(kOpenHandCursorDataSize));
    EXPECT_EQ(kOpenHandCursorDataSize, 328);
    EXPECT_EQ(u32(22), 40u); // header size
    EXPECT_EQ(u32(26), 32u);
    EXPECT_EQ(u32(30), 64u); // both masks
    EXPECT_EQ(u16(36), 1);   // 1 bit per pixel
    // the hot spot lies on the palm: white (colour bit 1, transparency bit 0)
    const int row = 31 - 15, byte = 15 / 8, bit = 15 % 8;
    // Rows are stored bottom up, so row 15 from the top is stored row 16. After 22 + 40 bytes of
    // headers and 8 of palette come 4 bytes a row: 70 + 16 * 4 + 1 = 135. The second mask starts
    // 32 * 4 = 128 bytes later, which gives 263.
    const int colour = 22 + 40 + 8 + row * 4 + byte, mask = colour + 128;
    EXPECT_TRUE(data[colour] & (0x80 >> bit));
    EXPECT_FALSE(data[mask] & (0x80 >> bit));
    // the corner is transparent
    EXPECT_TRUE(data[22 + 40 + 8 + 128] & 0x80);
}
