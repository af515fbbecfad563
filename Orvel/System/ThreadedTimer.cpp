#include "Orvel/System/ThreadedTimer.h"

#include "Orvel/Core/AutoLock.h"

namespace Orvel::System
{

CThreadedTimer::CThreadedTimer(IThreadInvoker* invoker)
    : m_invoker(invoker), m_synchronization(&m_loop, invoker), m_enabled(false)
{
}

CThreadedTimer::~CThreadedTimer()
{
    // The adapters die with the synchronisation layer: no tick may run then.
    m_loop.Stop();
}

void CThreadedTimer::AddTimer(int periodMs, Core::ICommand* command)
{
    m_synchronization.AddTimer(periodMs, command);
}

void CThreadedTimer::RemoveTimer(Core::ICommand*& command, bool destroy)
{
    m_synchronization.RemoveTimer(command, destroy);
}

void CThreadedTimer::SetEnabled(bool enabled)
{
    {
        // One change at a time: the flag and the worker's state change together.
        Core::CAutoLock lock(m_enableLock);
        if (enabled == m_enabled.load())
        {
            return;
        }
        m_enabled = enabled;
        if (!enabled)
        {
            m_loop.Stop();
        }
        else if (!m_loop.IsActive())
        {
            m_loop.Start();
        }
    }
    // Outside the lock: a listener may wait for a thread that switches this timer.
    m_enableChangedEvent.Notify();
}

} // namespace Orvel::System
