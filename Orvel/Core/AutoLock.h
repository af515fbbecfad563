#pragma once

#include "Orvel/Core/Lock.h"

namespace Orvel::Core
{

// Scoped holder of a lock: locks on construction, unlocks on destruction, so
// the lock is released on every exit path of the scope. The lock is not owned.
class CAutoLock
{
public:
    explicit CAutoLock(ILock* lock) : m_lock(lock) { m_lock->Lock(); }
    explicit CAutoLock(ILock& lock) : m_lock(&lock) { m_lock->Lock(); }
    virtual ~CAutoLock() { m_lock->Unlock(); }

    CAutoLock(const CAutoLock&) = delete;
    CAutoLock& operator=(const CAutoLock&) = delete;

private:
    ILock* m_lock;
};

} // namespace Orvel::Core
