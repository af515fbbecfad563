/*
 * Implements the lock on a recursive mutex: after two Lock calls, a thread must call Unlock twice.
 */
#include "Orvel/System/CriticalSection.h"

namespace Orvel::System
{

CCriticalSection::CCriticalSection() = default;

CCriticalSection::~CCriticalSection() = default;

void CCriticalSection::Lock()
{
    m_mutex.lock();
}

void CCriticalSection::Unlock()
{
    m_mutex.unlock();
}

bool CCriticalSection::TryLock()
{
    return m_mutex.try_lock();
}

} // namespace Orvel::System
