#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>

namespace Orvel::System
{

// A manual-reset event: once set it stays signalled, releasing every waiter,
// until Reset. A Set releases the threads waiting at that moment even when a
// Reset follows at once. Not signalled after construction.
class CEvent
{
public:
    CEvent() = default;
    virtual ~CEvent() = default;

    CEvent(const CEvent&) = delete;
    CEvent& operator=(const CEvent&) = delete;

    // Signals the event; true on success.
    bool Set();
    // Clears the event; true on success.
    bool Reset();
    // Blocks without limit until the event is signalled; true unless the wait
    // itself failed.
    bool Wait();
    // Blocks until the event is signalled or timeoutMs milliseconds have passed
    // (negative: no limit). True when the event was signalled, false on time-out.
    bool TryWait(int timeoutMs);
    // Whether the event is signalled now.
    bool IsSet() const;

    // The number of Set calls so far.
    uint64_t GetSetCount() const;
    // Waits until the event is signalled or has been set since GetSetCount
    // returned setCount (even if it was reset again meanwhile), or until the
    // time-out has passed (negative: no limit). False on time-out.
    bool WaitForSetSince(uint64_t setCount, int timeoutMs);

private:
    mutable std::mutex m_mutex;
    std::condition_variable m_condition;
    bool m_signalled = false;
    uint64_t m_setCount = 0;
};

// An auto-reset event: a successful wait consumes the signal, so one Set
// releases exactly one wait. Not signalled after construction.
class CWaitableEvent
{
public:
    CWaitableEvent() = default;
    virtual ~CWaitableEvent() = default;

    CWaitableEvent(const CWaitableEvent&) = delete;
    CWaitableEvent& operator=(const CWaitableEvent&) = delete;

    // Signals the event; true on success. Setting a signalled event changes nothing.
    bool Set();
    // Waits until the event is signalled or timeoutMs milliseconds have passed
    // (negative: no limit). True unless the wait itself failed: a time-out also
    // returns true.
    bool Wait(int timeoutMs);
    // As Wait, but tells whether the signal was received (true) or the time-out
    // ran out (false).
    bool TryWait(int timeoutMs);

private:
    std::mutex m_mutex;
    std::condition_variable m_condition;
    bool m_signalled = false;
};

} // namespace Orvel::System
