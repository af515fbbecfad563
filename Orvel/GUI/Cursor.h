#pragma once

#include <cstdint>

#include "Orvel/Core/EventProvider.h"
#include "Orvel/GUI/ICursor.h"

namespace Orvel::GUI
{

// A cursor object sharing a reference-counted record of a native cursor. The
// record's handle goes with its last holder: a cursor the program loaded
// (from a file or from data) is destroyed with DestroyCursor, a system cursor
// is shared by the system and never destroyed. Outside Windows there are no
// cursors: handles stay null.
class CCursor : public virtual ICursor
{
public:
    // What happens to the handle when the last holder goes.
    enum ERelease : int32_t
    {
        eShared = 0, // a system cursor: kept
        eDestroy = 1 // loaded by the program: DestroyCursor
    };

    // A new record (count 1) for the handle, a null handle included.
    explicit CCursor(HCURSOR handle, ERelease release = eShared);
    ~CCursor() override;
    CCursor(const CCursor&) = delete;
    CCursor& operator=(const CCursor&) = delete;

    HCURSOR GetHandle() const override;
    HCURSOR GetHandle() override;
    // A new object sharing the record.
    ICursor* Clone() const override;
    ICursor* Clone() override;

    // Releases the current record and makes a new one for the handle.
    virtual void SetHandle(HCURSOR handle, ERelease release = eShared);
    // Returns the handle after clearing it in the record (the caller owns it),
    // then releases the record.
    HCURSOR DetachHandle();

    // The holders of the record (0 without record).
    int32_t GetReferenceCount() const;
    // Notified whenever the record's count changes; null without record.
    Core::IEventProvider* GetRecordEvent() const;
    // The handle as an opaque pointer.
    void* GetNative() const { return GetHandle(); }

private:
    struct CRecord
    {
        Core::CEventProvider event;
        HCURSOR handle = nullptr;
        int32_t count = 1;
        ERelease release = eShared;
    };
    explicit CCursor(CRecord* record);
    void Release();

    CRecord* m_record;
};

// The number of system cursors (GetSystemCursor indexes 0 to 13).
constexpr int kSystemCursorCount = 14;

// The system cursor of an index: 0 arrow, 1 hand, 2 cross, 3 wait, 4 up
// arrow, 5 size all, 6 west-east, 7 north-south, 8 north-west to south-east,
// 9 north-east to south-west, 10 no, 11 app starting, 12 I-beam, 13 the open
// hand made from data held by the program (made once, kept for the process).
// Shared handles: never destroy them. Null for any other index.
HCURSOR GetSystemCursor(int index);
// The resource identifier of a table entry (0 for index 13 and other indexes).
uint16_t GetSystemCursorIdentifier(int index);

// Builds the open-hand cursor: its data written to a temporary file ("CUR"
// prefix), loaded, the file deleted. The caller owns the handle. Null on failure.
HCURSOR LoadCursorFromMemory();
// The open-hand cursor file: 328 bytes, one 32 by 32 monochrome image, hot
// spot (15, 15).
const uint8_t* GetOpenHandCursorData();
constexpr int kOpenHandCursorDataSize = 328;

// Loads a cursor file at the default cursor size; null on failure (always
// outside Windows). The caller owns the handle.
HCURSOR LoadCursorFile(const char* path);

// Cursor makers of the skin's cursor attribute; null when unavailable. The
// caller owns the object.
CCursor* CreateCursorFromFile(const char* path);
CCursor* CreateSystemCursor(int index);

namespace Private
{
// Replaces how a program-loaded cursor is destroyed (DestroyCursor on
// Windows, nothing elsewhere); returns the previous function. For tests.
using CursorDestroyFunction = void (*)(HCURSOR);
CursorDestroyFunction SetCursorDestroyFunction(CursorDestroyFunction function);
} // namespace Private

} // namespace Orvel::GUI
