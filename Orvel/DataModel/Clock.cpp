/*
 * Reads one shared stopwatch as milliseconds; it starts when the clock object is constructed and
 * is never restarted.
 */
#include "Orvel/DataModel/Clock.h"

#include "Orvel/System/PreciseCPUWatch.h"

namespace Orvel::DataModel
{

namespace
{

class CPreciseClock : public virtual IClock
{
public:
    CPreciseClock() { watch.Start(); }

    double GetMilliseconds() const override
    {
        // The counter's frequency scales counts to milliseconds: 5000 counts at 10000 per second
        // give 500. A frequency of 0 answers 0 instead of dividing.
        const double frequency = static_cast<double>(watch.GetFrequency());
        return frequency > 0.0 ? static_cast<double>(watch.GetElapsed()) * 1000.0 / frequency : 0.0;
    }

private:
    System::CPreciseCPUWatch watch;
};

} // namespace

const IClock& GetPreciseClock()
{
    static const CPreciseClock clock;
    return clock;
}

} // namespace Orvel::DataModel
