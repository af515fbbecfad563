#pragma once

#include "Orvel/Core/Enable.h"
#include "Orvel/System/CriticalSection.h"
#include "Orvel/System/MTEventProvider.h"
#include "Orvel/System/MessageLoop.h"
#include "Orvel/System/ThreadInvoker.h"
#include "Orvel/System/TimerProvider.h"
#include "Orvel/System/TimerWithThreadSynchronization.h"

#include <atomic>

namespace Orvel::System
{

// A switchable timer provider: time is measured on its own worker loop, and
// every timer's command runs on another thread through a thread invoker.
// Disabled, without worker thread, after construction; timers registered while
// disabled start firing once it is enabled. The destructor stops the worker.
class CThreadedTimer : public virtual ITimerProvider, public virtual Core::IEnable
{
public:
    explicit CThreadedTimer(IThreadInvoker* invoker);
    ~CThreadedTimer() override;

    CThreadedTimer(const CThreadedTimer&) = delete;
    CThreadedTimer& operator=(const CThreadedTimer&) = delete;

    void AddTimer(int periodMs, Core::ICommand* command) override;
    void RemoveTimer(Core::ICommand*& command, bool destroy) override;

    bool IsEnabled() const override { return m_enabled.load(); }
    Core::IEventProvider& GetEnableChangedEvent() override { return m_enableChangedEvent; }
    // Enabling starts the worker loop, disabling stops it (waiting for it).
    // Calls from several threads take effect one after the other; the
    // enable-changed event is notified after each change.
    void SetEnabled(bool enabled) override;

    CTimerWithThreadSynchronization& GetSynchronization() { return m_synchronization; }

private:
    IThreadInvoker* m_invoker;
    CMessageLoop m_loop;
    CTimerWithThreadSynchronization m_synchronization;
    std::atomic<bool> m_enabled;
    CMTEventProvider m_enableChangedEvent;
    // Serialises SetEnabled.
    CCriticalSection m_enableLock;
};

} // namespace Orvel::System
