#include "Orvel/System/Thread.h"

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <unordered_map>

namespace Orvel::System
{

namespace
{

// What a running thread and the handles that refer to it share.
struct SThreadState
{
    std::mutex mutex;
    std::condition_variable ended;
    bool finished = false;
    int32_t exitCode = 0;
    uint32_t id = 0;
};

std::atomic<uint32_t> s_nextThreadId{1};
thread_local uint32_t s_currentThreadId = 0;

uint32_t NewThreadId()
{
    uint32_t id = s_nextThreadId.fetch_add(1);
    while (id == 0)
    {
        id = s_nextThreadId.fetch_add(1);
    }
    return id;
}

// The threads started by CThread that have not ended yet, by identifier.
struct SThreadRegistry
{
    std::mutex mutex;
    std::unordered_map<uint32_t, std::shared_ptr<SThreadState>> threads;
};

SThreadRegistry& Registry()
{
    // Never destroyed: detached threads may still end during static destruction.
    static SThreadRegistry* registry = new SThreadRegistry;
    return *registry;
}

bool WaitForState(SThreadState& state, int timeoutMs)
{
    std::unique_lock<std::mutex> lock(state.mutex);
    if (timeoutMs < 0)
    {
        state.ended.wait(lock, [&state] { return state.finished; });
        return true;
    }
    return state.ended.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                                [&state] { return state.finished; });
}

void ThreadEntry(std::shared_ptr<SThreadState> state, CThread::RunFunction run, void* argument)
{
    s_currentThreadId = state->id;
    bool result = false;
    if (run)
    {
        result = run(argument);
    }
    {
        std::lock_guard<std::mutex> guard(Registry().mutex);
        Registry().threads.erase(state->id);
    }
    std::lock_guard<std::mutex> guard(state->mutex);
    state->exitCode = result ? 1 : 0;
    state->finished = true;
    state->ended.notify_all();
}

} // namespace

// The handle of one run: the operating-system thread and its shared state.
class CThreadHandle
{
public:
    std::thread thread;
    std::shared_ptr<SThreadState> state;
};

CThread::CThread(RunFunction run, void* argument) : m_argument(argument), m_run(run), m_threadId(0) {}

CThread::~CThread()
{
    CloseHandle();
}

void CThread::SetRunFunction(RunFunction run, void* argument)
{
    m_run = run;
    m_argument = argument;
}

void CThread::CloseHandle()
{
    if (!m_handle)
    {
        return;
    }
    if (m_handle->thread.joinable())
    {
        bool finished;
        {
            std::lock_guard<std::mutex> guard(m_handle->state->mutex);
            finished = m_handle->state->finished;
        }
        // An ended thread is only leaving its entry function: joining it is
        // immediate. A running one is left to run on its own.
        if (finished && m_handle->thread.get_id() != std::this_thread::get_id())
        {
            m_handle->thread.join();
        }
        else
        {
            m_handle->thread.detach();
        }
    }
    m_handle.reset();
}

bool CThread::Start()
{
    CloseHandle();
    auto state = std::make_shared<SThreadState>();
    state->id = NewThreadId();
    {
        std::lock_guard<std::mutex> guard(Registry().mutex);
        Registry().threads[state->id] = state;
    }
    auto handle = std::make_unique<CThreadHandle>();
    handle->state = state;
    m_threadId.store(state->id);
    try
    {
        handle->thread = std::thread(ThreadEntry, state, m_run, m_argument);
    }
    catch (...)
    {
        {
            std::lock_guard<std::mutex> guard(Registry().mutex);
            Registry().threads.erase(state->id);
        }
        m_threadId.store(0);
        return false;
    }
    m_handle = std::move(handle);
    return true;
}

bool CThread::Terminate()
{
    return false;
}

bool CThread::Wait(int timeoutMs)
{
    if (!m_handle)
    {
        return true;
    }
    if (m_handle->thread.get_id() == std::this_thread::get_id())
    {
        return false;
    }
    return WaitForState(*m_handle->state, timeoutMs);
}

uint32_t CThread::GetThreadId() const
{
    return m_threadId.load();
}

bool CThread::IsCurrentThread() const
{
    const uint32_t id = m_threadId.load();
    return id != 0 && id == GetCurrentThreadId();
}

bool CThread::HasEnded() const
{
    if (!m_handle)
    {
        return false;
    }
    std::lock_guard<std::mutex> guard(m_handle->state->mutex);
    return m_handle->state->finished;
}

bool CThread::GetExitCode(int32_t& code) const
{
    if (!m_handle)
    {
        return false;
    }
    std::lock_guard<std::mutex> guard(m_handle->state->mutex);
    if (!m_handle->state->finished)
    {
        return false;
    }
    code = m_handle->state->exitCode;
    return true;
}

uint32_t CThread::GetCurrentThreadId()
{
    if (s_currentThreadId == 0)
    {
        s_currentThreadId = NewThreadId();
    }
    return s_currentThreadId;
}

bool CThread::IsSameThread(uint32_t first, uint32_t second)
{
    return first == second;
}

bool CThread::WaitForThread(uint32_t threadId)
{
    if (threadId == 0 || threadId == GetCurrentThreadId())
    {
        return false;
    }
    std::shared_ptr<SThreadState> state;
    {
        std::lock_guard<std::mutex> guard(Registry().mutex);
        auto found = Registry().threads.find(threadId);
        if (found == Registry().threads.end())
        {
            return false;
        }
        state = found->second;
    }
    return WaitForState(*state, -1);
}

} // namespace Orvel::System
