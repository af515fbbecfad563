/*
 * Shares native cursors through records that count their holders, and obtains them from the
 * system, from files or from a built-in picture. Clones point to one record; the last release
 * destroys the handle if it is marked eDestroy, then deletes the record. The picture is encoded as
 * a cursor file in memory, written to a temporary file and loaded from there. The count is a plain
 * integer without a lock, so the holders of one record must not change it concurrently.
 */
#include "Orvel/GUI/Cursor.h"

#include <cstdio>
#include <cstring>
#include <mutex>
#include <new>

namespace Orvel::GUI
{

namespace
{
void DestroyLoadedCursor(HCURSOR cursor)
{
#ifdef _WIN32
    DestroyCursor(cursor);
#else
    (void)cursor;
#endif
}

// Not null at any time: SetCursorDestroyFunction replaces null by the default, so Release calls it
// without a test.
Private::CursorDestroyFunction g_destroyCursor = &DestroyLoadedCursor;

// The system cursor table: 16-bit resource identifiers; 0 for the open hand.
constexpr uint16_t kCursorIdentifiers[kSystemCursorCount] = {
    32512, // arrow
    32649, // hand
    32515, // cross
    32514, // wait
    32516, // up arrow
    32646, // size all
    32644, // size west-east
    32645, // size north-south
    32642, // size north-west to south-east
    32643, // size north-east to south-west
    32648, // no
    32650, // app starting
    32513, // I-beam
    0      // open hand: built from data
};

// The open hand, 32 by 32: '#' black, '.' white, anything else transparent.
const char* const kOpenHand[32] = {"",
                                   "              ##",
                                   "         ##  #..#  ##",
                                   "        #..# #..# #..#",
                                   "        #..# #..# #..#",
                                   "        #..# #..# #..#  ##",
                                   "        #..# #..# #..# #..#",
                                   "         #..##..# #..# #..#",
                                   "         #..##..##..# #..#",
                                   "   ##    #..##..##..##..#",
                                   "  #..#   #............#",
                                   "  #...#  #............#",
                                   "   #...# #............#",
                                   "    #...##............#",
                                   "     #................#",
                                   "      #...............#",
                                   "      #...............#",
                                   "       #..............#",
                                   "       #.............#",
                                   "        #............#",
                                   "        #...........#",
                                   "         #..........#",
                                   "         #..........#",
                                   "         ############",
                                   "",
                                   "",
                                   "",
                                   "",
                                   "",
                                   "",
                                   "",
                                   ""};

// Lays out 6 bytes of file header, 16 of directory entry, 40 of bitmap header, 8 of palette and
// two masks of 128 (32 rows of 4 bytes). That makes 326, so two bytes of the 328 are left zero.
struct COpenHandData
{
    uint8_t bytes[kOpenHandCursorDataSize] = {};
    COpenHandData()
    {
        int at = 0;
        auto u8 = [&](uint32_t v) { bytes[at++] = uint8_t(v); };
        // The comma operator runs left to right, so the low byte is stored first, as the format
        // requires.
        auto u16 = [&](uint32_t v) { u8(v & 0xFF), u8((v >> 8) & 0xFF); };
        auto u32 = [&](uint32_t v) { u16(v & 0xFFFF), u16(v >> 16); };
        constexpr uint32_t kImageBytes = 40 + 8 + 128 + 128;
        u16(0), u16(2), u16(1);                          // file header: a cursor file, one image
        u8(32), u8(32), u8(0), u8(0);                    // 32 by 32, no palette count, reserved
        u16(15), u16(15), u32(kImageBytes), u32(6 + 16); // hot spot, image size, image offset
        // The height is 64 for a 32-row image because a cursor's bitmap header counts both masks;
        // 256 is their joint size in bytes.
        u32(40), u32(32), u32(64), u16(1), u16(1), u32(0), u32(256), u32(0), u32(0), u32(2), u32(2);
        u32(0x00000000), u32(0x00FFFFFF); // palette: black, white
        auto pixel = [](int row, int column) -> char
        {
            const char* line = kOpenHand[row];
            const int length = int(std::strlen(line));
            // Rows are stored without trailing blanks, so columns past the end of a string read as
            // transparent.
            return column < length ? line[column] : ' ';
        };
        // colour mask, then transparency mask, bottom row first
        for (int mask = 0; mask < 2; ++mask)
            for (int row = 31; row >= 0; --row)
                for (int byte = 0; byte < 4; ++byte)
                {
                    uint32_t bits = 0;
                    for (int bit = 0; bit < 8; ++bit)
                    {
                        const char c = pixel(row, byte * 8 + bit);
                        // A '#' gives 0 in both masks (black), '.' gives 1 then 0 (white), and a
                        // blank gives 0 then 1 (the screen shows through).
                        const bool set = mask == 0 ? c == '.' : (c != '.' && c != '#');
                        // The leftmost pixel takes the highest bit. Row 3, columns 8 to 15, reads
                        // "#..# #..", which gives 0x63 in the colour mask and 0x08 in the
                        // transparency mask.
                        bits |= set ? (0x80u >> bit) : 0u;
                    }
                    u8(bits);
                }
        // the remaining bytes of the 328 stay zero
    }
};
} // namespace

namespace Private
{
CursorDestroyFunction SetCursorDestroyFunction(CursorDestroyFunction function)
{
    CursorDestroyFunction previous = g_destroyCursor;
    g_destroyCursor = function ? function : &DestroyLoadedCursor;
    return previous;
}
} // namespace Private

CCursor::CCursor(HCURSOR handle, ERelease release) : m_record(new CRecord)
{
    m_record->handle = handle;
    m_record->release = release;
}

CCursor::CCursor(CRecord* record) : m_record(record)
{
    if (m_record)
    {
        ++m_record->count;
        m_record->event.Notify();
    }
}

CCursor::~CCursor()
{
    Release();
}

void CCursor::Release()
{
    // The member is cleared before the event runs, so a listener that asks this object finds no
    // record, and a repeated Release does nothing.
    CRecord* record = m_record;
    m_record = nullptr;
    if (!record)
        return;
    --record->count;
    // The event lives in the record, so listeners are told before the deletion; for the last
    // holder they see the handle not yet destroyed.
    record->event.Notify();
    if (record->count > 0)
        return;
    if (record->handle && record->release == eDestroy)
        g_destroyCursor(record->handle);
    delete record;
}

HCURSOR CCursor::GetHandle() const
{
    return m_record ? m_record->handle : nullptr;
}

HCURSOR CCursor::GetHandle()
{
    return m_record ? m_record->handle : nullptr;
}

ICursor* CCursor::Clone() const
{
    // The cast selects the handle constructor; a bare nullptr would fit the record constructor
    // equally well. The clone gets a record of its own with a null handle.
    if (!m_record)
        return new CCursor(HCURSOR(nullptr));
    return new CCursor(m_record);
}

ICursor* CCursor::Clone()
{
    // The cast to const picks the other overload; without it this method would call itself.
    return static_cast<const CCursor*>(this)->Clone();
}

void CCursor::SetHandle(HCURSOR handle, ERelease release)
{
    // Only this object moves to the new record; clones keep the old one and its handle.
    Release();
    m_record = new CRecord;
    m_record->handle = handle;
    m_record->release = release;
}

HCURSOR CCursor::DetachHandle()
{
    HCURSOR handle = nullptr;
    if (m_record)
    {
        handle = m_record->handle;
        // Clearing the shared record keeps the remaining clones from destroying a handle the
        // caller now owns; they return null from here on.
        m_record->handle = nullptr;
    }
    Release();
    return handle;
}

int32_t CCursor::GetReferenceCount() const
{
    return m_record ? m_record->count : 0;
}

Core::IEventProvider* CCursor::GetRecordEvent() const
{
    if (!m_record)
        return nullptr;
    Core::CEventProvider& event = m_record->event;
    return &event;
}

uint16_t GetSystemCursorIdentifier(int index)
{
    return index >= 0 && index < kSystemCursorCount ? kCursorIdentifiers[index] : 0;
}

const uint8_t* GetOpenHandCursorData()
{
    static const COpenHandData data;
    return data.bytes;
}

HCURSOR LoadCursorFromMemory()
{
#ifdef _WIN32
    char folder[MAX_PATH + 1] = {};
    const DWORD length = GetTempPathA(sizeof folder, folder);
    // A length beyond the buffer is the size that would have been needed, with no usable path
    // written.
    if (length == 0 || length > MAX_PATH)
        return nullptr;
    char path[MAX_PATH + 1] = {};
    // With 0 as the number, the call also creates the file, so it has to be deleted below even
    // when writing fails.
    if (!GetTempFileNameA(folder, "CUR", 0, path))
        return nullptr;
    HCURSOR cursor = nullptr;
    if (FILE* file = std::fopen(path, "wb"))
    {
        const bool written = std::fwrite(GetOpenHandCursorData(), 1, kOpenHandCursorDataSize, file) ==
                             size_t(kOpenHandCursorDataSize);
        // Buffered data may reach the disk only at closing, so a failed close counts as a failed
        // write. The file must be closed before it is loaded.
        const bool closed = std::fclose(file) == 0;
        if (written && closed)
            cursor = LoadCursorFromFileA(path);
    }
    DeleteFileA(path);
    return cursor;
#else
    return nullptr;
#endif
}

HCURSOR GetSystemCursor(int index)
{
    if (index < 0 || index >= kSystemCursorCount)
        return nullptr;
#ifdef _WIN32
    // The open hand's entry is 0 and falls through to the case below.
    if (const uint16_t identifier = kCursorIdentifiers[index])
        return LoadCursorA(nullptr, MAKEINTRESOURCEA(identifier));
    if (index == 13)
    {
        // made once; the record keeps it for the rest of the process
        static CCursor openHand(LoadCursorFromMemory(), CCursor::eDestroy);
        // A failed build is kept too: later calls return the same null without another attempt.
        return openHand.GetHandle();
    }
#endif
    return nullptr;
}

HCURSOR LoadCursorFile(const char* path)
{
    if (!path || !*path)
        return nullptr;
#ifdef _WIN32
    // Without LR_SHARED the handle is the caller's own, which is why CreateCursorFromFile marks it
    // eDestroy.
    return static_cast<HCURSOR>(
        LoadImageA(nullptr, path, IMAGE_CURSOR, 0, 0, LR_LOADFROMFILE | LR_DEFAULTSIZE));
#else
    return nullptr;
#endif
}

CCursor* CreateCursorFromFile(const char* path)
{
    HCURSOR cursor = LoadCursorFile(path);
    return cursor ? new (std::nothrow) CCursor(cursor, CCursor::eDestroy) : nullptr;
}

CCursor* CreateSystemCursor(int index)
{
    HCURSOR cursor = GetSystemCursor(index);
    // Marked eShared so that releasing the object leaves the handle alone; for index 13 it belongs
    // to the static object in GetSystemCursor.
    return cursor ? new (std::nothrow) CCursor(cursor, CCursor::eShared) : nullptr;
}

} // namespace Orvel::GUI
