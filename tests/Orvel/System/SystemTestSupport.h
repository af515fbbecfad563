#pragma once

#include "Orvel/Core/ICommand.h"
#include "Orvel/System/ThreadInvoker.h"
#include "Orvel/System/TimerProvider.h"

#include <atomic>
#include <chrono>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace SystemTest
{

// Generous bound for every wait of the multi-thread tests: a deadlock fails
// the test instead of hanging it.
constexpr int WaitLimitMs = 30000;

// A command running a function; counts its destructions.
class CFunctionCommand : public virtual Orvel::Core::ICommand
{
public:
    explicit CFunctionCommand(std::function<void()> function, std::atomic<int>* destroyed = nullptr)
        : m_function(std::move(function)), m_destroyed(destroyed)
    {
    }
    ~CFunctionCommand() override
    {
        if (m_destroyed)
        {
            ++*m_destroyed;
        }
    }
    void Execute() override
    {
        if (m_function)
        {
            m_function();
        }
    }

private:
    std::function<void()> m_function;
    std::atomic<int>* m_destroyed;
};

// A provider that records registrations and is ticked by hand.
class CRecordingProvider : public virtual Orvel::System::ITimerProvider
{
public:
    void AddTimer(int periodMs, Orvel::Core::ICommand* command) override
    {
        calls.push_back("add " + std::to_string(periodMs));
        timers[command] = periodMs;
    }
    void RemoveTimer(Orvel::Core::ICommand*& command, bool destroy) override
    {
        calls.push_back("remove");
        timers.erase(command);
        if (destroy)
        {
            delete command;
            command = nullptr;
        }
    }
    // Runs every registered command once (as a tick of its timer).
    void Tick()
    {
        std::vector<Orvel::Core::ICommand*> commands;
        for (auto& timer : timers)
        {
            commands.push_back(timer.first);
        }
        for (Orvel::Core::ICommand* command : commands)
        {
            if (timers.count(command))
            {
                command->Execute();
            }
        }
    }
    int PeriodOf(Orvel::Core::ICommand* command) const
    {
        auto found = timers.find(command);
        return found == timers.end() ? -1 : found->second;
    }

    std::vector<std::string> calls;
    std::map<Orvel::Core::ICommand*, int> timers;
};

// An invoker whose thread never runs its queue by itself: the test runs the
// queued commands (RunQueued) or leaves them. Synchronous calls run at once.
class CRecordingInvoker : public virtual Orvel::System::IThreadInvoker
{
public:
    ~CRecordingInvoker() override { Clear(); }

    bool Invoke(Orvel::Core::ICommand* command, bool owned) override
    {
        ++invokes;
        command->Execute();
        if (owned)
        {
            delete command;
        }
        return result;
    }
    bool InvokeAsync(Orvel::Core::ICommand* command, bool owned) override
    {
        std::lock_guard<std::mutex> guard(mutex);
        queue.push_back({command, owned});
        ++offers;
        return true;
    }
    // Runs (and destroys when owned) every queued command, in order.
    void RunQueued()
    {
        for (;;)
        {
            std::pair<Orvel::Core::ICommand*, bool> next;
            {
                std::lock_guard<std::mutex> guard(mutex);
                if (queue.empty())
                {
                    return;
                }
                next = queue.front();
                queue.pop_front();
            }
            next.first->Execute();
            if (next.second)
            {
                delete next.first;
            }
        }
    }
    // Destroys the owned queued commands without running them.
    void Clear()
    {
        std::lock_guard<std::mutex> guard(mutex);
        for (auto& entry : queue)
        {
            if (entry.second)
            {
                delete entry.first;
            }
        }
        queue.clear();
    }
    int QueuedCount()
    {
        std::lock_guard<std::mutex> guard(mutex);
        return static_cast<int>(queue.size());
    }

    std::mutex mutex;
    std::deque<std::pair<Orvel::Core::ICommand*, bool>> queue;
    std::atomic<int> offers{0};
    std::atomic<int> invokes{0};
    bool result = true;
};

// Polls until the condition holds or the wait limit has passed.
inline bool WaitUntil(const std::function<bool()>& condition, int limitMs = WaitLimitMs)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs);
    while (!condition())
    {
        if (std::chrono::steady_clock::now() > end)
        {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

} // namespace SystemTest
