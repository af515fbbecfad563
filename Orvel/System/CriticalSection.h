#pragma once

#include "Orvel/Core/Lock.h"

#ifndef _WIN32
#include <mutex>
#endif

namespace Orvel::System
{

// The framework's lock: a re-entrant critical section. The thread that holds it
// may lock it again and must unlock it as many times.
//
// On Windows it is the system's critical section (CriticalSection_win32.cpp):
// the threads runtime's recursive mutex keeps memory of every mutex that was
// ever locked, and the framework makes and drops many of them. Elsewhere it is
// a recursive mutex (CriticalSection_posix.cpp).
class CCriticalSection : public virtual Core::ILock
{
public:
    CCriticalSection();
    ~CCriticalSection() override;

    CCriticalSection(const CCriticalSection&) = delete;
    CCriticalSection& operator=(const CCriticalSection&) = delete;

    // Enters the critical section, blocking until it is free.
    void Lock() override;
    // Leaves the critical section (once).
    void Unlock() override;
    // Enters the critical section only when it is free (or already held by the
    // calling thread); true when it was entered.
    bool TryLock();

private:
#ifdef _WIN32
    // The room of a CRITICAL_SECTION of 64-bit Windows (checked where it is used),
    // so that this header needs no system header.
    static constexpr unsigned kSectionBytes = 40;
    alignas(void*) unsigned char m_section[kSectionBytes];
#else
    std::recursive_mutex m_mutex;
#endif
};

} // namespace Orvel::System
