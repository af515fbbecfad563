#pragma once

#include "Orvel/Core/ICommand.h"

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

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
