#include "Orvel/System/Event.h"

#include <chrono>

namespace Orvel::System
{

namespace
{

// Waits on the condition until the flag is set or the time-out has passed;
// returns the flag.
bool WaitForFlag(std::unique_lock<std::mutex>& lock, std::condition_variable& condition, bool& flag,
                 int timeoutMs)
{
    if (timeoutMs < 0)
    {
        condition.wait(lock, [&flag] { return flag; });
        return true;
    }
    return condition.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&flag] { return flag; });
}

} // namespace

bool CEvent::Set()
{
    // Notified under the mutex: a waiter may destroy the event as soon as it
    // sees the signal (a caller's done event on its stack).
    std::lock_guard<std::mutex> guard(m_mutex);
    m_signalled = true;
    ++m_setCount;
    m_condition.notify_all();
    return true;
}

bool CEvent::Reset()
{
    std::lock_guard<std::mutex> guard(m_mutex);
    m_signalled = false;
    return true;
}

bool CEvent::Wait()
{
    return TryWait(-1);
}

bool CEvent::TryWait(int timeoutMs)
{
    uint64_t since;
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        since = m_setCount;
    }
    return WaitForSetSince(since, timeoutMs);
}

uint64_t CEvent::GetSetCount() const
{
    std::lock_guard<std::mutex> guard(m_mutex);
    return m_setCount;
}

bool CEvent::WaitForSetSince(uint64_t setCount, int timeoutMs)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    // A Set releases the threads that wait at that moment even when a Reset
    // follows before they are scheduled.
    auto released = [this, setCount] { return m_signalled || m_setCount != setCount; };
    if (timeoutMs < 0)
    {
        m_condition.wait(lock, released);
        return true;
    }
    return m_condition.wait_for(lock, std::chrono::milliseconds(timeoutMs), released);
}

bool CEvent::IsSet() const
{
    std::lock_guard<std::mutex> guard(m_mutex);
    return m_signalled;
}

bool CWaitableEvent::Set()
{
    std::lock_guard<std::mutex> guard(m_mutex);
    m_signalled = true;
    m_condition.notify_one();
    return true;
}

bool CWaitableEvent::Wait(int timeoutMs)
{
    TryWait(timeoutMs);
    return true;
}

bool CWaitableEvent::TryWait(int timeoutMs)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    if (!WaitForFlag(lock, m_condition, m_signalled, timeoutMs))
    {
        return false;
    }
    m_signalled = false;
    return true;
}

} // namespace Orvel::System
