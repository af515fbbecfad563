#pragma once

#include "Orvel/Core/ICommand.h"
#include "Orvel/GUI/NativeTypes.h"

#include <chrono>
#include <functional>
#include <utility>

namespace Orvel::GUI::Testing
{

// Pumps the calling thread's messages until done() holds or the time is up;
// returns done(). Never waits for a person.
inline bool PumpUntil(const std::function<bool()>& done, int timeoutMs = 3000)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!done())
    {
        if (std::chrono::steady_clock::now() >= end)
            return false;
        MSG message;
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE))
        {
            TranslateMessage(&message);
            DispatchMessageA(&message);
        }
        if (done())
            return true;
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
    }
    return true;
}

// Pumps for a fixed time (to show that something does not happen).
inline void PumpFor(int milliseconds)
{
    PumpUntil([] { return false; }, milliseconds);
}

// A command that runs a function and reports its destruction.
class CFunctionCommand : public Core::ICommand
{
public:
    explicit CFunctionCommand(std::function<void()> body, bool* destroyed = nullptr)
        : m_body(std::move(body)), m_destroyed(destroyed)
    {
    }
    ~CFunctionCommand() override
    {
        if (m_destroyed)
            *m_destroyed = true;
    }
    void Execute() override
    {
        if (m_body)
            m_body();
    }

private:
    std::function<void()> m_body;
    bool* m_destroyed;
};

} // namespace Orvel::GUI::Testing
