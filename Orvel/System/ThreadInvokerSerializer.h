#pragma once

#include "Orvel/Core/ICommand.h"
#include "Orvel/Core/RefreshTime.h"
#include "Orvel/System/CriticalSection.h"
#include "Orvel/System/ThreadInvoker.h"
#include "Orvel/System/TimerProvider.h"

#include <atomic>
#include <deque>

namespace Orvel::System
{

// An invoker that queues asynchronous commands and runs them in order from a
// periodic timer command (its ICommand face, the drain), on the timer
// provider's thread. Synchronous calls go straight to the target invoker and may
// overtake queued ones. While stopped, InvokeAsync keeps queueing.
class CThreadInvokerSerializer : public virtual IThreadInvoker,
                                 public virtual Core::ICommand,
                                 public virtual Core::IRefreshTime
{
public:
    CThreadInvokerSerializer(IThreadInvoker* target, ITimerProvider* timerProvider);
    // Stops the drain when still started, then discards the queue.
    ~CThreadInvokerSerializer() override;

    CThreadInvokerSerializer(const CThreadInvokerSerializer&) = delete;
    CThreadInvokerSerializer& operator=(const CThreadInvokerSerializer&) = delete;

    bool Invoke(Core::ICommand* command, bool owned) override;
    bool InvokeAsync(Core::ICommand* command, bool owned) override;

    // The drain: runs the queued commands in order while started.
    void Execute() override;

    void SetRefreshTime(int milliseconds) override;
    int GetRefreshTime() const override { return m_refreshTime.load(); }

    // Registers the drain on the timer provider (nothing when already started).
    void Start();
    // Removes the drain from the timer provider; queued commands stay queued.
    void Stop();
    bool IsStarted() const { return m_started.load(); }
    // Destroys every queued command holder without running its command.
    void Discard();
    // The number of queued commands.
    int GetPendingCount();

private:
    struct SPending;

    std::deque<SPending*> m_pending;
    ITimerProvider* m_timerProvider;
    IThreadInvoker* m_target;
    CCriticalSection m_queueLock;
    CCriticalSection m_drainLock;
    std::atomic<int> m_refreshTime;
    std::atomic<bool> m_started;
};

} // namespace Orvel::System
