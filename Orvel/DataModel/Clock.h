#pragma once

namespace Orvel::DataModel
{

// The time base of the time-driven objects (time links, animators,
// recordings over time): a time in milliseconds from an arbitrary origin that
// never decreases. The objects take differences of it only.
class IClock
{
public:
    virtual double GetMilliseconds() const = 0;
    virtual ~IClock() {}
};

// The process's clock on the high-resolution counter (the precise stopwatch),
// started at first use; usable from any thread, never destroyed by callers.
const IClock& GetPreciseClock();

} // namespace Orvel::DataModel
