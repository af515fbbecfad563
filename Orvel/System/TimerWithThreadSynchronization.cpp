#include "Orvel/System/TimerWithThreadSynchronization.h"

#include "Orvel/Core/AutoLock.h"

namespace Orvel::System
{

struct CTimerWithThreadSynchronization::CThreadSyncCommandAdapter::SRunState
{
    explicit SRunState(Core::ICommand* command) : command(command) {}

    // Marks the timer removed. Waits for a forwarded call of this timer that is
    // running on another thread; on the thread running it (a command removing
    // its own timer) the lock is already held and this returns at once.
    void Retire()
    {
        Core::CAutoLock lock(runLock);
        removed = true;
    }

    Core::ICommand* const command;
    // Guards idle and skippedTicks.
    CCriticalSection flagLock;
    bool idle = true;
    int skippedTicks = 0;
    // Held while the user's command runs; guards removed.
    CCriticalSection runLock;
    bool removed = false;
};

// The call handed to the target thread for one tick of a user command.
class CTimerWithThreadSynchronization::CThreadSyncCommandAdapter::CForwardCommand
    : public virtual Core::ICommand
{
public:
    explicit CForwardCommand(std::shared_ptr<SRunState> state) : m_state(std::move(state)) {}

    void Execute() override
    {
        SRunState& state = *m_state;
        Core::CAutoLock running(state.runLock);
        if (state.removed)
        {
            return;
        }
        {
            Core::CAutoLock flags(state.flagLock);
            state.idle = true;
        }
        state.command->Execute();
    }

private:
    std::shared_ptr<SRunState> m_state;
};

CTimerWithThreadSynchronization::CThreadSyncCommandAdapter::CThreadSyncCommandAdapter(
    Core::ICommand* command, CTimerWithThreadSynchronization* owner)
    : m_command(command), m_owner(owner), m_state(std::make_shared<SRunState>(command))
{
}

CTimerWithThreadSynchronization::CThreadSyncCommandAdapter::~CThreadSyncCommandAdapter() = default;

void CTimerWithThreadSynchronization::CThreadSyncCommandAdapter::Execute()
{
    {
        Core::CAutoLock lock(m_state->flagLock);
        if (!m_state->idle && m_state->skippedTicks <= 15)
        {
            ++m_state->skippedTicks;
            return;
        }
        m_state->idle = false;
        m_state->skippedTicks = 0;
    }
    m_owner->m_invoker->InvokeAsync(new CForwardCommand(m_state), true);
}

bool CTimerWithThreadSynchronization::CThreadSyncCommandAdapter::IsIdle()
{
    Core::CAutoLock lock(m_state->flagLock);
    return m_state->idle;
}

int CTimerWithThreadSynchronization::CThreadSyncCommandAdapter::GetSkippedTicks()
{
    Core::CAutoLock lock(m_state->flagLock);
    return m_state->skippedTicks;
}

CTimerWithThreadSynchronization::CTimerWithThreadSynchronization(ITimerProvider* provider,
                                                                 IThreadInvoker* invoker)
    : m_provider(provider), m_invoker(invoker)
{
}

CTimerWithThreadSynchronization::~CTimerWithThreadSynchronization()
{
    std::unordered_map<Core::ICommand*, CThreadSyncCommandAdapter*> adapters;
    {
        Core::CAutoLock lock(m_lock);
        adapters.swap(m_adapters);
    }
    // Waits for a forwarded call running on the target thread; queued ones find
    // their timer removed afterwards.
    for (auto& adapter : adapters)
    {
        adapter.second->m_state->Retire();
        delete adapter.second;
    }
}

void CTimerWithThreadSynchronization::AddTimer(int periodMs, Core::ICommand* command)
{
    if (!command)
    {
        return;
    }
    // The underlying provider's AddTimer only changes its table: it may be
    // called under the map lock.
    Core::CAutoLock lock(m_lock);
    auto found = m_adapters.find(command);
    if (found != m_adapters.end())
    {
        m_provider->AddTimer(periodMs, found->second);
        return;
    }
    CThreadSyncCommandAdapter* adapter = new CThreadSyncCommandAdapter(command, this);
    m_adapters.emplace(command, adapter);
    m_provider->AddTimer(periodMs, adapter);
}

void CTimerWithThreadSynchronization::RemoveTimer(Core::ICommand*& command, bool destroy)
{
    Core::ICommand* adapter = nullptr;
    std::shared_ptr<CThreadSyncCommandAdapter::SRunState> state;
    {
        Core::CAutoLock lock(m_lock);
        auto found = m_adapters.find(command);
        if (found != m_adapters.end())
        {
            adapter = found->second;
            state = found->second->m_state;
            m_adapters.erase(found);
        }
    }
    if (adapter)
    {
        // The provider destroys the adapter (after a running tick has returned),
        // then the forwarded calls of this timer are stopped.
        m_provider->RemoveTimer(adapter, true);
        state->Retire();
    }
    if (destroy)
    {
        if (command)
        {
            delete command;
        }
        command = nullptr;
    }
}

CTimerWithThreadSynchronization::CThreadSyncCommandAdapter*
CTimerWithThreadSynchronization::FindAdapter(Core::ICommand* command)
{
    Core::CAutoLock lock(m_lock);
    auto found = m_adapters.find(command);
    return found == m_adapters.end() ? nullptr : found->second;
}

} // namespace Orvel::System
