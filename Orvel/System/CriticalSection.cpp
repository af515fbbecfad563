/*
 * Forwards the lock's operations to a recursive mutex, so nested locking by one thread succeeds.
 */
#include "Orvel/System/CriticalSection.h"

namespace Orvel::System
{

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
