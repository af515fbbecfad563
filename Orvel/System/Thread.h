#pragma once

#include <atomic>
#include <cstdint>
#include <memory>

namespace Orvel::System
{

class CThreadHandle;

// A thread object: Start runs the run function with its argument on a new
// thread. The run function's bool result becomes the thread's exit code.
// Owners stop and wait for a thread before destroying its object: the
// destructor only closes the handle.
class CThread
{
public:
    typedef bool (*RunFunction)(void* argument);

    explicit CThread(RunFunction run = nullptr, void* argument = nullptr);

    // Closes the handle of an earlier run (without waiting for it), then starts a
    // new thread. False when the thread could not be created (the handle stays null).
    virtual bool Start();
    // Forced stop. Not offered by the threads this framework runs on: always
    // false, the thread keeps running. Loops are stopped by a flag and an event.
    virtual bool Terminate();
    // Waits until the thread has ended or timeoutMs milliseconds have passed
    // (negative: no limit). True when the thread has ended (or was never started).
    virtual bool Wait(int timeoutMs);
    // The identifier of the last started thread, 0 before the first Start.
    virtual uint32_t GetThreadId() const;
    // Whether the calling thread is this object's thread (false before Start).
    virtual bool IsCurrentThread() const;
    virtual ~CThread();

    CThread(const CThread&) = delete;
    CThread& operator=(const CThread&) = delete;

    // Whether the last started thread has ended; false while it runs or before Start.
    bool HasEnded() const;
    // The exit code of the last run once it has ended: true when it has ended.
    bool GetExitCode(int32_t& code) const;

    // The identifier of the calling thread (never 0). Threads that were not
    // started by a CThread receive one on first use.
    static uint32_t GetCurrentThreadId();
    static bool IsSameThread(uint32_t first, uint32_t second);
    // Waits without limit until the thread with that identifier has ended.
    // False, at once, for an identifier that names no running thread of this
    // process (or the calling thread itself).
    static bool WaitForThread(uint32_t threadId);

protected:
    void SetRunFunction(RunFunction run, void* argument);

private:
    void CloseHandle();

    std::unique_ptr<CThreadHandle> m_handle;
    void* m_argument;
    RunFunction m_run;
    std::atomic<uint32_t> m_threadId;
};

} // namespace Orvel::System
