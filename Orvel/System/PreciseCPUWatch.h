#pragma once

#include <cstdint>

namespace Orvel::System
{

// A stopwatch on the high-resolution counter. Elapsed times are in counter
// ticks; GetFrequency gives the ticks per second. A new watch reports 0.
class CPreciseCPUWatch
{
public:
    CPreciseCPUWatch();
    virtual ~CPreciseCPUWatch() = default;

    // Starts (or restarts) measuring from now.
    void Start();
    // Stops measuring; the elapsed time is kept until the next Start.
    void Stop();
    // Stops and sets the elapsed time to 0.
    void Reset();
    bool IsRunning() const { return m_running != 0; }

    // Elapsed ticks: up to now while running, up to the stop while stopped;
    // never negative.
    int64_t GetElapsed() const;
    int64_t GetFrequency() const { return m_frequency; }
    // The elapsed time converted to milliseconds (truncated).
    int64_t GetElapsedMs() const;

    // The counter and its frequency (ticks per second).
    static int64_t ReadCounter();
    static int64_t ReadFrequency();

private:
    int64_t m_start;
    int64_t m_stop;
    int64_t m_running;
    int64_t m_frequency;
    int64_t m_overhead;
};

} // namespace Orvel::System
