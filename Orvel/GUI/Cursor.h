#pragma once

#include <memory>

namespace Orvel::GUI
{

// A native cursor (an HCURSOR on Windows) shared by reference count. A
// cursor loaded from a file is destroyed with its last handle; a system
// cursor is shared by the system and never destroyed. Outside Windows there
// are no cursors: every handle is empty.
class CCursorHandle
{
public:
    CCursorHandle() = default;
    // Takes over a cursor loaded from a file (null gives an empty handle).
    static CCursorHandle FromLoaded(void* native);
    // Refers to a system cursor (null gives an empty handle).
    static CCursorHandle FromShared(void* native);

    void* GetNative() const { return m_native.get(); }
    bool IsEmpty() const { return !m_native; }
    // The number of handles sharing the cursor (0 for an empty handle).
    long GetShareCount() const { return m_native.use_count(); }

private:
    std::shared_ptr<void> m_native;
};

// A cursor object of the toolkit; shares the handle's reference-counted data
// and is deleted by its owner.
class CCursor
{
public:
    explicit CCursor(const CCursorHandle& handle) : m_handle(handle) {}
    const CCursorHandle& GetHandle() const { return m_handle; }
    void* GetNative() const { return m_handle.GetNative(); }

private:
    CCursorHandle m_handle;
};

// The number of system cursors.
constexpr int kSystemCursorCount = 14;

// The system cursor of an index from 0 to 13 (arrow, I-beam, wait, cross, up
// arrow, the four sizing arrows north-west/south-east, north-east/south-west,
// west/east and north/south, size-all, unavailable, hand, starting, help);
// empty for any other index.
CCursorHandle GetSystemCursor(int index);

// Loads a cursor file at the system's default cursor size; empty when the
// file cannot be loaded (always empty outside Windows).
CCursorHandle LoadCursorFile(const char* path);

} // namespace Orvel::GUI
