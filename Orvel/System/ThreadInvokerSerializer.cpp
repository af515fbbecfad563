/*
 * Commands handed over asynchronously wait in a deque and run in arrival order whenever the timer
 * provider calls Execute, while synchronous calls go to the target directly. Start and Stop add
 * and remove the object itself as the timer's command. m_queueLock covers brief access to the
 * deque, m_drainLock a whole drain; where both are needed, m_drainLock is taken first.
 */
#include "Orvel/System/ThreadInvokerSerializer.h"

#include "Orvel/Core/AutoLock.h"
#include "Orvel/Core/Ownership.h"

namespace Orvel::System
{

struct CThreadInvokerSerializer::SPending
{
    SPending(Core::ICommand* command, bool owned) : holder(command, owned ? 1 : 0) {}

    Core::TOwnership<Core::ICommand> holder;
};

CThreadInvokerSerializer::CThreadInvokerSerializer(IThreadInvoker* target, ITimerProvider* timerProvider)
    : m_timerProvider(timerProvider), m_target(target), m_refreshTime(50), m_started(false)
{
}

CThreadInvokerSerializer::~CThreadInvokerSerializer()
{
    // A drain left registered would run on a destroyed object.
    Stop();
    Discard();
}

bool CThreadInvokerSerializer::Invoke(Core::ICommand* command, bool owned)
{
    if (!m_target)
    {
        if (owned)
        {
            delete command;
        }
        return false;
    }
    return m_target->Invoke(command, owned);
}

bool CThreadInvokerSerializer::InvokeAsync(Core::ICommand* command, bool owned)
{
    SPending* pending = new SPending(command, owned);
    Core::CAutoLock lock(m_queueLock);
    m_pending.push_back(pending);
    return true;
}

void CThreadInvokerSerializer::Execute()
{
    Core::CAutoLock drain(m_drainLock);
    for (;;)
    {
        // Tested before each command, so a Stop made meanwhile ends the drain after the current
        // command and leaves the rest queued.
        if (!m_started.load())
        {
            break;
        }
        SPending* pending = nullptr;
        {
            // Released before the command runs, so the command may call InvokeAsync; what it
            // queues still runs in this drain.
            Core::CAutoLock lock(m_queueLock);
            if (m_pending.empty())
            {
                break;
            }
            pending = m_pending.front();
            m_pending.pop_front();
        }
        if (pending->holder.Get())
        {
            pending->holder->Execute();
        }
        delete pending;
    }
}

void CThreadInvokerSerializer::Start()
{
    if (m_started.exchange(true))
    {
        return;
    }
    if (m_timerProvider)
    {
        m_timerProvider->AddTimer(m_refreshTime.load(), this);
    }
}

void CThreadInvokerSerializer::Stop()
{
    if (!m_started.exchange(false))
    {
        return;
    }
    if (m_timerProvider)
    {
        // RemoveTimer needs a pointer variable it can refer to, and false keeps it from deleting
        // this object.
        Core::ICommand* drain = this;
        m_timerProvider->RemoveTimer(drain, false);
    }
}

void CThreadInvokerSerializer::SetRefreshTime(int milliseconds)
{
    if (milliseconds == m_refreshTime.load())
    {
        return;
    }
    m_refreshTime = milliseconds;
    if (m_started.load())
    {
        // The provider receives the period only through AddTimer, so a started drain has to be
        // registered anew.
        Stop();
        Start();
    }
}

void CThreadInvokerSerializer::Discard()
{
    std::deque<SPending*> discarded;
    {
        // Waits for a drain running on another thread before the queue is emptied.
        Core::CAutoLock drain(m_drainLock);
        Core::CAutoLock lock(m_queueLock);
        discarded.swap(m_pending);
    }
    // Destroyed outside the locks: an owned command's destructor may queue again.
    for (SPending* pending : discarded)
    {
        delete pending;
    }
}

int CThreadInvokerSerializer::GetPendingCount()
{
    Core::CAutoLock lock(m_queueLock);
    return static_cast<int>(m_pending.size());
}

} // namespace Orvel::System
