#include "Orvel/System/MessageLoop.h"

#include "Orvel/Core/AutoLock.h"
#include "Orvel/Core/Command.h"
#include "Orvel/Core/Ownership.h"

#include <climits>
#include <vector>

namespace Orvel::System
{

// A queued command. A synchronous request also carries the caller's done event
// and result flag (both on the caller's stack).
struct CMessageLoop::SRequest
{
    SRequest(Core::ICommand* command, bool owned, CEvent* done, bool* ran)
        : holder(command, owned ? 1 : 0), done(done), ran(ran)
    {
    }

    Core::TOwnership<Core::ICommand> holder;
    CEvent* done;
    bool* ran;
};

// A timer: its watch measures the time since its last execution started.
// Watch, period and the queued flag are guarded by the loop's timer lock; the
// entry's own lock is held while its command runs.
struct CMessageLoop::STimerEntry : public CPreciseCPUWatch
{
    int64_t period = 0;
    Core::ICommand* command = nullptr;
    CCriticalSection lock;
    bool queued = false;
    std::atomic<bool> removed{false};
};

CMessageLoop::CMessageLoop()
    : m_running(false), m_loopActive(false),
      m_thread(new Core::TCommand<CMessageLoop>(this, &CMessageLoop::RunLoop)), m_waitTimeout(-1),
      m_timerSerializer(std::make_unique<CTimerSerializer>(this)), m_loopThreadId(0), m_accepting(false),
      m_destroying(false)
{
}

CMessageLoop::~CMessageLoop()
{
    // From now on nothing is queued and the loop cannot be started again.
    {
        Core::CAutoLock lock(m_requestLock);
        m_destroying = true;
    }
    Stop();

    std::deque<SRequest*> requests;
    {
        Core::CAutoLock lock(m_requestLock);
        m_accepting = false;
        requests.swap(m_requests);
    }
    for (SRequest* request : requests)
    {
        ReleaseRequest(request, false);
    }

    {
        Core::CAutoLock lock(m_timerLock);
        for (auto& timer : m_timers)
        {
            // Waits for an execution still running on another thread.
            timer.second->removed = true;
            timer.second->lock.Lock();
            timer.second->lock.Unlock();
        }
        m_timers.clear();
        m_dueQueue.clear();
    }
    m_timerSerializer.reset();
}

void CMessageLoop::ReleaseRequest(SRequest* request, bool ran)
{
    CEvent* done = request->done;
    bool* result = request->ran;
    // The holder destroys an owned command before the caller is released.
    delete request;
    if (done)
    {
        *result = ran;
        done->Set();
    }
}

int CMessageLoop::GetPendingRequestCount()
{
    Core::CAutoLock lock(m_requestLock);
    return static_cast<int>(m_requests.size());
}

int CMessageLoop::GetTimerCount()
{
    Core::CAutoLock lock(m_timerLock);
    return static_cast<int>(m_timers.size());
}

bool CMessageLoop::IsLoopThread() const
{
    const uint32_t id = m_loopThreadId.load();
    return id != 0 && id == CThread::GetCurrentThreadId();
}

bool CMessageLoop::Invoke(Core::ICommand* command, bool owned)
{
    if (!command)
    {
        return false;
    }
    if (IsLoopThread())
    {
        command->Execute();
        if (owned)
        {
            delete command;
        }
        return true;
    }

    CEvent done;
    bool ran = false;
    SRequest* request = new SRequest(command, owned, &done, &ran);
    {
        Core::CAutoLock lock(m_requestLock);
        if (!m_accepting || m_destroying)
        {
            request->done = nullptr;
            delete request;
            return false;
        }
        m_requests.push_back(request);
        // Woken under the request lock: once the lock is released this call no
        // longer touches the loop, which may then be destroyed at any moment
        // (the destructor takes this lock first).
        m_wakeEvent.Set();
    }
    done.Wait();
    return ran;
}

bool CMessageLoop::InvokeAsync(Core::ICommand* command, bool owned)
{
    if (!command)
    {
        return false;
    }
    SRequest* request = new SRequest(command, owned, nullptr, nullptr);
    {
        Core::CAutoLock lock(m_requestLock);
        if (m_destroying)
        {
            delete request;
            return false;
        }
        m_requests.push_back(request);
        // Under the lock, as in Invoke.
        m_wakeEvent.Set();
    }
    return true;
}

void CMessageLoop::RemoveFromDueQueue(const STimerEntry* entry)
{
    for (auto it = m_dueQueue.begin(); it != m_dueQueue.end(); ++it)
    {
        if (it->get() == entry)
        {
            m_dueQueue.erase(it);
            break;
        }
    }
}

void CMessageLoop::AddTimer(int periodMs, Core::ICommand* command)
{
    if (!command)
    {
        return;
    }
    // A period below 1 ms would keep the loop from ever waiting.
    if (periodMs < MinimumPeriodMs)
    {
        periodMs = MinimumPeriodMs;
    }
    auto entry = std::make_shared<STimerEntry>();
    entry->Start();
    entry->period = entry->GetFrequency() * static_cast<int64_t>(periodMs) / 1000;
    entry->command = command;
    {
        Core::CAutoLock lock(m_timerLock);
        auto found = m_timers.find(command);
        if (found == m_timers.end())
        {
            m_timers.emplace(command, entry);
        }
        else
        {
            STimerEntry& existing = *found->second;
            existing.period = entry->period;
            existing.Start();
            if (existing.queued)
            {
                RemoveFromDueQueue(&existing);
                existing.queued = false;
            }
        }
        // The loop recomputes its wait at once (set under the lock, as in Invoke).
        m_wakeEvent.Set();
    }
}

void CMessageLoop::RemoveTimer(Core::ICommand*& command, bool destroy)
{
    std::shared_ptr<STimerEntry> entry;
    {
        Core::CAutoLock lock(m_timerLock);
        auto found = m_timers.find(command);
        if (found != m_timers.end())
        {
            entry = found->second;
            if (entry->queued)
            {
                RemoveFromDueQueue(entry.get());
                entry->queued = false;
            }
            m_timers.erase(found);
            entry->removed = true;
        }
    }
    if (entry)
    {
        // Taken after the timer lock was released, so that a running command may
        // itself add and remove timers: waits until a running execution on another
        // thread has returned. On the loop thread (a command removing its own
        // timer) the lock is already ours, and the loop keeps the entry alive.
        entry->lock.Lock();
        entry->lock.Unlock();
        entry.reset();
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

void CMessageLoop::Start()
{
    if (IsLoopThread())
    {
        // A command of this loop: cancels a stop it asked for, the loop goes on.
        // A stop (or destruction) that another thread is waiting for is not
        // cancelled: that thread holds the control lock until the loop has ended.
        if (m_loopActive.load() && m_controlLock.TryLock())
        {
            m_running = true;
            m_controlLock.Unlock();
        }
        return;
    }
    Core::CAutoLock control(m_controlLock);
    if (m_loopActive.load() && m_running.load())
    {
        return;
    }
    // A loop that is ending (stopped by one of its commands) ends first.
    m_thread.Wait(-1);
    m_running = true;
    {
        Core::CAutoLock lock(m_requestLock);
        if (m_destroying)
        {
            m_running = false;
            return;
        }
        m_accepting = true;
    }
    // The loop may start and end again (stopped by one of its commands) before
    // this thread waits: wait for a signal given since now, not for the state.
    const uint64_t startedBefore = m_startedEvent.GetSetCount();
    // The first wait returns at once: requests left queued by a stop (whose wake
    // the ending loop may have consumed) and timers run without a further wake.
    m_wakeEvent.Set();
    if (!m_thread.Start())
    {
        m_running = false;
        EndLoop();
        return;
    }
    m_startedEvent.WaitForSetSince(startedBefore, -1);
}

void CMessageLoop::Stop()
{
    if (IsLoopThread())
    {
        // Never waits for itself: the loop ends once the running command returns.
        m_running = false;
        m_wakeEvent.Set();
        return;
    }
    Core::CAutoLock control(m_controlLock);
    if (m_loopActive.load())
    {
        m_running = false;
        m_wakeEvent.Set();
    }
    m_thread.Wait(-1);
}

void CMessageLoop::EndLoop()
{
    std::vector<SRequest*> waiting;
    {
        Core::CAutoLock lock(m_requestLock);
        m_accepting = false;
        for (auto it = m_requests.begin(); it != m_requests.end();)
        {
            if ((*it)->done)
            {
                waiting.push_back(*it);
                it = m_requests.erase(it);
            }
            else
            {
                ++it;
            }
        }
    }
    // Synchronous callers whose commands will not run are released with false;
    // asynchronous requests stay queued for a later start.
    for (SRequest* request : waiting)
    {
        ReleaseRequest(request, false);
    }
    m_startedEvent.Reset();
    m_loopActive = false;
}

bool CMessageLoop::RunNextRequest()
{
    SRequest* request = nullptr;
    {
        Core::CAutoLock lock(m_requestLock);
        if (m_requests.empty())
        {
            return false;
        }
        request = m_requests.front();
        m_requests.pop_front();
    }
    request->holder->Execute();
    ReleaseRequest(request, true);
    return true;
}

bool CMessageLoop::RunNextDueTimer()
{
    std::shared_ptr<STimerEntry> entry;
    {
        Core::CAutoLock lock(m_timerLock);
        if (m_dueQueue.empty())
        {
            return false;
        }
        entry = m_dueQueue.front();
        m_dueQueue.pop_front();
        entry->queued = false;
        // The next period counts from the start of this execution.
        entry->Start();
    }
    Core::CAutoLock running(entry->lock);
    if (!entry->removed.load())
    {
        entry->command->Execute();
    }
    return true;
}

void CMessageLoop::ComputeWaitTimeout()
{
    CPreciseCPUWatch local;
    local.Start();
    bool haveCandidate = false;
    int64_t smallest = 0;
    {
        Core::CAutoLock lock(m_timerLock);
        for (auto& timer : m_timers)
        {
            STimerEntry& entry = *timer.second;
            int64_t remaining = entry.period - entry.GetElapsed();
            if (remaining < 1)
            {
                if (!entry.queued)
                {
                    entry.Reset();
                    entry.queued = true;
                    m_dueQueue.push_back(timer.second);
                }
                remaining = 0;
            }
            int64_t candidate = remaining + local.GetElapsed();
            if (candidate < 1)
            {
                candidate = 0;
            }
            if (!haveCandidate || candidate < smallest)
            {
                smallest = candidate;
                haveCandidate = true;
            }
        }
        if (!m_dueQueue.empty())
        {
            smallest = 0;
            haveCandidate = true;
        }
    }

    if (!haveCandidate)
    {
        m_waitTimeout = -1;
        return;
    }
    int64_t ticks = smallest - local.GetElapsed();
    if (ticks < 0)
    {
        ticks = 0;
    }
    const double ms = static_cast<double>(ticks) * 1000.0 / static_cast<double>(local.GetFrequency()) + 0.5;
    int timeout = ms >= static_cast<double>(INT_MAX) ? INT_MAX : static_cast<int>(ms);
    if (timeout < 1)
    {
        timeout = 0;
    }
    m_waitTimeout = timeout;
}

void CMessageLoop::RunLoop()
{
    m_loopThreadId = CThread::GetCurrentThreadId();
    m_loopActive = true;
    m_startedEvent.Set();

    for (;;)
    {
        m_wakeEvent.Wait(m_waitTimeout.load());

        // Requests and due timers alternately, one of each per pass.
        for (;;)
        {
            if (!m_running.load())
            {
                EndLoop();
                return;
            }
            const bool ranRequest = RunNextRequest();
            const bool ranTimer = RunNextDueTimer();
            if (!ranRequest && !ranTimer)
            {
                break;
            }
        }
        if (!m_running.load())
        {
            EndLoop();
            return;
        }
        ComputeWaitTimeout();
        if (!m_running.load())
        {
            EndLoop();
            return;
        }
    }
}

} // namespace Orvel::System
