/*
 * Paces output updates by comparing a count of processed samples with an interval derived from the
 * sample rate and the refresh rate. Either rate setter recomputes the interval, so they may come
 * in any order. The mux forwards to the syncs of up to two channels and looks them up again on
 * each call.
 */
#include "Orvel/Audio/DSP/OutputDataSync.h"

#include <initializer_list>
#include <limits>

#include "Orvel/Audio/DSP/Filter.h"

namespace Orvel::Audio::DSP
{

void COutputDataSync::SetRefreshRate(double rate)
{
    // The position is kept, so a shorter interval can make an update due at once.
    m_refreshRate = rate;
    Recompute();
}

void COutputDataSync::AddSamples(int n)
{
    // Summed in 64 bits, where two int values cannot overflow, then clamped to 0 and the int
    // maximum.
    const long long position = (long long)m_position + n;
    const long long top = std::numeric_limits<int>::max();
    m_position = position > top ? int(top) : (position < 0 ? 0 : int(position));
}

void COutputDataSync::SetSampleRate(double rate)
{
    m_sampleRate = rate;
    Recompute();
    // Must follow Recompute, since it takes the new interval.
    m_position = m_samplesPerUpdate;
}

void COutputDataSync::Recompute()
{
    // A quotient that is not a number, negative or beyond the int range (a refresh
    // rate of 0 or near it) is bounded instead of being converted as it is.
    if (m_refreshRate == 0.0)
    {
        m_samplesPerUpdate = 0;
        return;
    }
    const double samples = m_sampleRate / m_refreshRate;
    // Written as a negation so that NaN, which fails every comparison, also gives 0. Fractions are
    // cut: 44100 / 40 = 1102.5 becomes 1102.
    if (!(samples > 0.0))
        m_samplesPerUpdate = 0;
    else if (samples >= double(std::numeric_limits<int>::max()))
        m_samplesPerUpdate = std::numeric_limits<int>::max();
    else
        m_samplesPerUpdate = int(samples);
}

bool COutputDataSyncMux::IsUpdateDue() const
{
    for (IFilter* channel : {m_channel1, m_channel2})
        if (channel)
            if (IOutputDataSync* sync = channel->GetOutputDataSync(); sync && sync->IsUpdateDue())
                return true;
    return false;
}

void COutputDataSyncMux::Reset()
{
    // Both channels restart, even if just one was due.
    for (IFilter* channel : {m_channel1, m_channel2})
        if (channel)
            if (IOutputDataSync* sync = channel->GetOutputDataSync())
                sync->Reset();
}

void COutputDataSyncMux::SetRefreshRate(double rate)
{
    for (IFilter* channel : {m_channel1, m_channel2})
        if (channel)
            if (IOutputDataSync* sync = channel->GetOutputDataSync())
                sync->SetRefreshRate(rate);
}

double COutputDataSyncMux::GetRefreshRate() const
{
    // The higher of the two rates wins; the result is 0 when no channel reports a rate above 0.
    double rate = 0.0;
    for (IFilter* channel : {m_channel1, m_channel2})
        if (channel)
            if (IOutputDataSync* sync = channel->GetOutputDataSync(); sync && sync->GetRefreshRate() > rate)
                rate = sync->GetRefreshRate();
    return rate;
}

} // namespace Orvel::Audio::DSP
