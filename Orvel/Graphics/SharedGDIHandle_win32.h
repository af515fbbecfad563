#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <cstdint>

#include "Orvel/Core/EventProvider.h"

namespace Orvel::Graphics
{

// The record through which any number of holders share one GDI object. It is
// made with count 1 by the first holder and owns the handle (whoever attaches a
// handle gives it away). Every change of the count notifies the listeners; the
// release that brings the count to 0 deletes the handle (when not null) and the
// record itself. The count is a plain integer: one thread only.
class CSharedGDIHandle : public Orvel::Core::CEventProvider
{
public:
    // A record with count 1 owning the handle (null allowed).
    explicit CSharedGDIHandle(HGDIOBJ handle);
    CSharedGDIHandle(const CSharedGDIHandle&) = delete;
    CSharedGDIHandle& operator=(const CSharedGDIHandle&) = delete;

    HGDIOBJ GetHandle() const { return m_handle; }
    // Replaces the handle without deleting the old one (the caller takes it back).
    void SetHandle(HGDIOBJ handle) { m_handle = handle; }
    uint32_t GetReferenceCount() const { return m_count; }

    // Another holder: count + 1, then the listeners are told.
    void AddReference();
    // One holder less: count - 1, then the listeners are told; at 0 the handle
    // is deleted and the record destroyed, so the caller must forget it.
    void Release();

private:
    // Only Release destroys a record.
    ~CSharedGDIHandle() override;

    HGDIOBJ m_handle;
    uint32_t m_count = 1;
};

} // namespace Orvel::Graphics
