#include "Orvel/System/PreciseCPUWatch.h"

#include <chrono>

namespace Orvel::System
{

namespace
{
using Clock = std::chrono::steady_clock;
static_assert(Clock::period::num == 1, "the counter must tick in fractions of a second");
} // namespace

int64_t CPreciseCPUWatch::ReadCounter()
{
    return static_cast<int64_t>(Clock::now().time_since_epoch().count());
}

int64_t CPreciseCPUWatch::ReadFrequency()
{
    return static_cast<int64_t>(Clock::period::den);
}

CPreciseCPUWatch::CPreciseCPUWatch() : m_start(0), m_stop(0), m_running(0), m_frequency(ReadFrequency())
{
    // Two reads in a row measure what a read itself costs.
    const int64_t first = ReadCounter();
    const int64_t second = ReadCounter();
    m_overhead = second - first;
    m_stop = m_overhead;
}

void CPreciseCPUWatch::Start()
{
    m_running = 1;
    m_start = ReadCounter();
}

void CPreciseCPUWatch::Stop()
{
    m_stop = ReadCounter();
    m_running = 0;
}

void CPreciseCPUWatch::Reset()
{
    m_start = ReadCounter();
    m_stop = m_start;
    m_running = 0;
}

int64_t CPreciseCPUWatch::GetElapsed() const
{
    const int64_t end = m_running ? ReadCounter() : m_stop;
    const int64_t elapsed = end - m_start - m_overhead;
    return elapsed < 0 ? 0 : elapsed;
}

int64_t CPreciseCPUWatch::GetElapsedMs() const
{
    return m_frequency > 0 ? GetElapsed() * 1000 / m_frequency : 0;
}

} // namespace Orvel::System
