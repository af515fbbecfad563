#pragma once

#include "Orvel/Core/Lock.h"

#include <mutex>

namespace Orvel::System
{

// The framework's lock: a re-entrant critical section. The thread that holds it
// may lock it again and must unlock it as many times.
class CCriticalSection : public virtual Core::ILock
{
public:
    CCriticalSection() = default;
    ~CCriticalSection() override = default;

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
    std::recursive_mutex m_mutex;
};

} // namespace Orvel::System
