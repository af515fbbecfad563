#pragma once

#include <windows.h>

namespace OrvelExt::DirectShow
{

// A re-entrant lock over a Win32 critical section. The thread that holds it may
// lock it again; every Lock() needs its Unlock().
class CCritSec
{
public:
    CCritSec() { InitializeCriticalSection(&m_section); }
    ~CCritSec() { DeleteCriticalSection(&m_section); }
    CCritSec(const CCritSec&) = delete;
    CCritSec& operator=(const CCritSec&) = delete;

    void Lock() { EnterCriticalSection(&m_section); }
    void Unlock() { LeaveCriticalSection(&m_section); }
    // Locks without waiting; false when another thread holds the lock.
    bool TryLock() { return TryEnterCriticalSection(&m_section) != FALSE; }

private:
    CRITICAL_SECTION m_section;
};

// Holds a CCritSec for its own lifetime.
class CAutoLock
{
public:
    explicit CAutoLock(CCritSec* lock) : m_lock(lock) { m_lock->Lock(); }
    ~CAutoLock() { m_lock->Unlock(); }
    CAutoLock(const CAutoLock&) = delete;
    CAutoLock& operator=(const CAutoLock&) = delete;

private:
    CCritSec* m_lock;
};

} // namespace OrvelExt::DirectShow
