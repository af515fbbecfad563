#include "Orvel/System/TimerWithThreadSynchronization.h"

#include "Orvel/Core/AutoLock.h"

namespace Orvel
{
namespace System
{

struct CTimerWithThreadSynchronization::SShared
{
    CCriticalSection lock;
    CTimerWithThreadSynchronization* owner = nullptr;
};

// The call handed to the target thread for one tick of a user command.
class CTimerWithThreadSynchronization::CForwardCommand : public virtual Core::ICommand
{
public:
    CForwardCommand(std::shared_ptr<SShared> shared, Core::ICommand* command)
        : m_shared(std::move(shared)), m_command(command)
    {
    }

    void Execute() override
    {
        Core::CAutoLock lock(m_shared->lock);
        if (m_shared->owner)
        {
            m_shared->owner->RunForwarded(m_command);
        }
    }

private:
    std::shared_ptr<SShared> m_shared;
    Core::ICommand* m_command;
};

CTimerWithThreadSynchronization::CThreadSyncCommandAdapter::CThreadSyncCommandAdapter(
    Core::ICommand* command, CTimerWithThreadSynchronization* owner)
    : m_command(command), m_owner(owner), m_idle(true), m_skippedTicks(0)
{
}

CTimerWithThreadSynchronization::CThreadSyncCommandAdapter::~CThreadSyncCommandAdapter() = default;

void CTimerWithThreadSynchronization::CThreadSyncCommandAdapter::Execute()
{
    {
        Core::CAutoLock lock(m_lock);
        if (!m_idle && m_skippedTicks <= 15)
        {
            ++m_skippedTicks;
            return;
        }
        m_idle = false;
        m_skippedTicks = 0;
    }
    m_owner->m_invoker->InvokeAsync(new CForwardCommand(m_owner->m_shared, m_command), true);
}

bool CTimerWithThreadSynchronization::CThreadSyncCommandAdapter::IsIdle()
{
    Core::CAutoLock lock(m_lock);
    return m_idle;
}

int CTimerWithThreadSynchronization::CThreadSyncCommandAdapter::GetSkippedTicks()
{
    Core::CAutoLock lock(m_lock);
    return m_skippedTicks;
}

CTimerWithThreadSynchronization::CTimerWithThreadSynchronization(ITimerProvider* provider,
                                                                 IThreadInvoker* invoker)
    : m_provider(provider), m_invoker(invoker), m_shared(std::make_shared<SShared>())
{
    m_shared->owner = this;
}

CTimerWithThreadSynchronization::~CTimerWithThreadSynchronization()
{
    // Waits for a forwarded command running on the target thread; queued ones
    // find no owner afterwards.
    Core::CAutoLock lock(m_shared->lock);
    m_shared->owner = nullptr;
    for (auto& adapter : m_adapters)
    {
        delete adapter.second;
    }
    m_adapters.clear();
}

void CTimerWithThreadSynchronization::AddTimer(int periodMs, Core::ICommand* command)
{
    if (!command)
    {
        return;
    }
    Core::CAutoLock lock(m_shared->lock);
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
    {
        Core::CAutoLock lock(m_shared->lock);
        auto found = m_adapters.find(command);
        if (found != m_adapters.end())
        {
            adapter = found->second;
            m_adapters.erase(found);
        }
    }
    if (adapter)
    {
        // The provider destroys the adapter (after a running tick has returned).
        m_provider->RemoveTimer(adapter, true);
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
    Core::CAutoLock lock(m_shared->lock);
    auto found = m_adapters.find(command);
    return found == m_adapters.end() ? nullptr : found->second;
}

void CTimerWithThreadSynchronization::RunForwarded(Core::ICommand* command)
{
    // Called with the shared lock held, so the command cannot be removed (and
    // destroyed) by another thread while it runs.
    auto found = m_adapters.find(command);
    if (found == m_adapters.end())
    {
        return;
    }
    {
        Core::CAutoLock lock(found->second->m_lock);
        found->second->m_idle = true;
    }
    command->Execute();
}

} // namespace System
} // namespace Orvel
