#pragma once

#include "Orvel/Core/ICommand.h"
#include "Orvel/System/CriticalSection.h"
#include "Orvel/System/ThreadInvoker.h"
#include "Orvel/System/TimerProvider.h"

#include <memory>
#include <unordered_map>

namespace Orvel::System
{

// A timer provider that measures time on an underlying provider and runs each
// timer's command on another thread through a thread invoker. At most one
// forwarded call per timer is outstanding: while the target thread has not run
// it, up to 16 ticks in a row are dropped and the 17th is forwarded again.
//
// A forwarded call whose timer was removed meanwhile, or whose provider is
// destroyed, does nothing when the target thread runs it. RemoveTimer waits
// for a forwarded call of that timer's own command that is running on the
// target thread (never for the commands of other timers), and after it has
// returned the command does not run again. A command may remove its own timer
// while it runs.
//
// The destructor destroys the adapters without removing them from the
// underlying provider: stop the underlying provider's thread first.
class CTimerWithThreadSynchronization : public virtual ITimerProvider
{
public:
    CTimerWithThreadSynchronization(ITimerProvider* provider, IThreadInvoker* invoker);
    ~CTimerWithThreadSynchronization() override;

    CTimerWithThreadSynchronization(const CTimerWithThreadSynchronization&) = delete;
    CTimerWithThreadSynchronization& operator=(const CTimerWithThreadSynchronization&) = delete;

    // A null command is ignored; a registered one gets the new period.
    void AddTimer(int periodMs, Core::ICommand* command) override;
    void RemoveTimer(Core::ICommand*& command, bool destroy) override;

    // The tick of one user command on the underlying provider.
    class CThreadSyncCommandAdapter : public virtual Core::ICommand
    {
    public:
        CThreadSyncCommandAdapter(Core::ICommand* command, CTimerWithThreadSynchronization* owner);
        ~CThreadSyncCommandAdapter() override;

        // Runs on the underlying provider's thread: forwards the user's command
        // to the target thread unless a forwarded call is still outstanding.
        void Execute() override;

        bool IsIdle();
        int GetSkippedTicks();

    private:
        friend class CTimerWithThreadSynchronization;
        struct SRunState;
        class CForwardCommand;

        Core::ICommand* m_command;
        CTimerWithThreadSynchronization* m_owner;
        // Shared with the forwarded calls, which may outlive the adapter: the
        // idle flag and the skipped-tick counter under their own lock, and the
        // lock held while the user's command runs on the target thread.
        std::shared_ptr<SRunState> m_state;
    };

    // The adapter of a registered command, null when it has none.
    CThreadSyncCommandAdapter* FindAdapter(Core::ICommand* command);

private:
    ITimerProvider* m_provider;
    IThreadInvoker* m_invoker;
    std::unordered_map<Core::ICommand*, CThreadSyncCommandAdapter*> m_adapters;
    // Guards the map only; never held while a command runs or while waiting.
    CCriticalSection m_lock;
};

} // namespace Orvel::System
