#pragma once

#include "Orvel/Core/ICommand.h"
#include "Orvel/System/CommandThread.h"
#include "Orvel/System/CriticalSection.h"
#include "Orvel/System/Event.h"
#include "Orvel/System/PreciseCPUWatch.h"
#include "Orvel/System/ThreadInvoker.h"
#include "Orvel/System/TimerProvider.h"
#include "Orvel/System/TimerSerializer.h"

#include <atomic>
#include <cstdint>
#include <deque>
#include <memory>
#include <unordered_map>

namespace Orvel::System
{

// A worker thread with a queue of commands to run on it (a thread invoker) and
// a table of periodic timers measured on the high-resolution counter (a timer
// provider). Queued commands and due timers run one at a time, alternately.
// Invoke, InvokeAsync, AddTimer and RemoveTimer may be called from any thread.
//
// Invoke from another thread waits until the loop has run the command; it
// returns false without waiting when the loop is not running (or is being
// destroyed), and a waiter whose command the loop will no longer run (the loop
// stopped or was destroyed first) is released with false. A stopped loop keeps
// its asynchronous requests and its timers until it is started again or
// destroyed; destruction discards them without running them.
//
// A timer command may remove its own timer, or others, while it runs.
// RemoveTimer from another thread returns only after a running execution of the
// command has returned, and the command never runs after RemoveTimer returned.
class CMessageLoop : public virtual IThreadInvoker, public virtual ITimerProvider
{
public:
    CMessageLoop();
    ~CMessageLoop() override;

    CMessageLoop(const CMessageLoop&) = delete;
    CMessageLoop& operator=(const CMessageLoop&) = delete;

    bool Invoke(Core::ICommand* command, bool owned) override;
    bool InvokeAsync(Core::ICommand* command, bool owned) override;

    // A command that already has a timer gets the new period, counted from now.
    // Periods below MinimumPeriodMs count as MinimumPeriodMs.
    void AddTimer(int periodMs, Core::ICommand* command) override;
    static constexpr int MinimumPeriodMs = 1;
    void RemoveTimer(Core::ICommand*& command, bool destroy) override;

    // Starts the loop thread and returns once it runs; nothing when it already
    // runs. Called by a command of the loop after that loop's own Stop, the loop
    // goes on; a Stop that another thread is waiting for is not cancelled.
    void Start();
    // Ends the loop after the command it is running; waits for the thread to end
    // unless called on the loop thread itself. A loop must not be destroyed on
    // its own thread.
    void Stop();
    // Whether the loop body runs.
    bool IsActive() const { return m_loopActive.load(); }
    // Whether the loop is meant to run (cleared by Stop before the loop has ended).
    bool IsRunning() const { return m_running.load(); }
    // The number of queued requests and of registered timers.
    int GetPendingRequestCount();
    int GetTimerCount();
    // Whether the calling thread is the loop thread.
    bool IsLoopThread() const;
    // The loop thread's identifier, 0 until the loop has run.
    uint32_t GetLoopThreadId() const { return m_loopThreadId.load(); }
    // The time-out of the loop's last wait in milliseconds (-1: no limit).
    int GetWaitTimeout() const { return m_waitTimeout.load(); }

    // Timers multiplexed onto one timer of this loop. Use it on the loop thread.
    CTimerSerializer& GetTimerSerializer() { return *m_timerSerializer; }

private:
    struct SRequest;
    struct STimerEntry;

    void RunLoop();
    void EndLoop();
    bool RunNextRequest();
    bool RunNextDueTimer();
    void ComputeWaitTimeout();
    void RemoveFromDueQueue(const STimerEntry* entry);
    static void ReleaseRequest(SRequest* request, bool ran);

    CCriticalSection m_requestLock;
    std::deque<SRequest*> m_requests;
    std::unordered_map<Core::ICommand*, std::shared_ptr<STimerEntry>> m_timers;
    std::deque<std::shared_ptr<STimerEntry>> m_dueQueue;
    CCriticalSection m_timerLock;
    std::atomic<bool> m_running;
    std::atomic<bool> m_loopActive;
    CWaitableEvent m_wakeEvent;
    CEvent m_startedEvent;
    CCommandThread m_thread;
    std::atomic<int> m_waitTimeout;
    std::unique_ptr<CTimerSerializer> m_timerSerializer;
    std::atomic<uint32_t> m_loopThreadId;
    // Under the request lock: whether synchronous requests are taken (the loop
    // runs or is starting) and whether the loop is being destroyed.
    bool m_accepting;
    bool m_destroying;
    // Serialises starting and stopping from threads other than the loop's.
    CCriticalSection m_controlLock;
};

} // namespace Orvel::System
