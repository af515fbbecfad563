#pragma once

#include "Orvel/Core/ICommand.h"

#include <cstdint>
#include <unordered_map>

namespace Orvel::GUI
{

// The timers of a widget or window: timer object (the timer's id) to its
// period in milliseconds. It never owns the timer objects.
class CTimerTable
{
public:
    // Stores the timer unless it is stored already (an entry keeps the period
    // it was first stored with); a period below 1 ms is stored as 1 ms.
    void Add(Core::ICommand* timer, int periodMs);
    void Remove(Core::ICommand* timer);
    bool Contains(const Core::ICommand* timer) const;
    // The stored period, or 0 when the timer is not stored.
    std::int32_t GetPeriod(const Core::ICommand* timer) const;
    // The stored timer whose id is the given value, or null.
    Core::ICommand* Find(std::uintptr_t id) const;
    std::size_t GetCount() const { return m_timers.size(); }

    // Calls f(timer, period) for every entry.
    template <class F> void ForEach(F&& f) const
    {
        for (const auto& entry : m_timers)
            f(entry.first, entry.second);
    }

    // A period as the system's timers take it.
    static std::int32_t ClampPeriod(int periodMs) { return periodMs < 1 ? 1 : periodMs; }

private:
    std::unordered_map<Core::ICommand*, std::int32_t> m_timers;
};

} // namespace Orvel::GUI
