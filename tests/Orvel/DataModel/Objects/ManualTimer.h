#pragma once

#include <vector>

#include "Orvel/Core/ICommand.h"
#include "Orvel/DataModel/Clock.h"
#include "Orvel/System/TimerProvider.h"

namespace OrvelTest
{

// A timer provider and clock advanced by hand: Advance moves the time
// forward and runs every timer that falls due on the way, in time order (the
// earlier registered first at equal times), each at its due time. A timer
// added at time t first runs at t + period. Commands may add and remove
// timers while they run.
class CManualTimer : public virtual Orvel::System::ITimerProvider, public virtual Orvel::DataModel::IClock
{
public:
    void AddTimer(int periodMs, Orvel::Core::ICommand* command) override
    {
        const double period = periodMs < 1 ? 1.0 : periodMs;
        timers.push_back({command, period, now + period, nextOrder++});
        ++added;
    }

    void RemoveTimer(Orvel::Core::ICommand*& command, bool destroy) override
    {
        for (auto it = timers.begin(); it != timers.end();)
            it = it->command == command ? timers.erase(it) : it + 1;
        if (destroy)
        {
            delete command;
            command = nullptr;
        }
        ++removed;
    }

    double GetMilliseconds() const override { return now; }

    void Advance(double milliseconds)
    {
        const double end = now + milliseconds;
        for (;;)
        {
            STimer* next = nullptr;
            for (STimer& timer : timers)
                if (timer.due <= end &&
                    (!next || timer.due < next->due || (timer.due == next->due && timer.order < next->order)))
                    next = &timer;
            if (!next)
                break;
            now = next->due;
            next->due += next->period;
            next->order = nextOrder++;
            Orvel::Core::ICommand* command = next->command;
            command->Execute();
        }
        now = end;
    }

    // The period of the command's timer, or 0 when it has none.
    double PeriodOf(const Orvel::Core::ICommand* command) const
    {
        for (const STimer& timer : timers)
            if (timer.command == command)
                return timer.period;
        return 0.0;
    }

    int GetTimerCount() const { return static_cast<int>(timers.size()); }

    int added = 0;
    int removed = 0;

private:
    struct STimer
    {
        Orvel::Core::ICommand* command;
        double period;
        double due;
        long order;
    };
    std::vector<STimer> timers;
    double now = 0.0;
    long nextOrder = 0;
};

} // namespace OrvelTest
