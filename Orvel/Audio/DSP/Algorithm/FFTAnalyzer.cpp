/*
 * Turns frames of samples into current, peak and average level curves in dB. Setup sizes the
 * frame, transform, window and curves and has to succeed before frames are analyzed. AnalyzeFrame
 * smooths the power of each bin into m_accumulator, and UpdateCurves later converts that to dB, so
 * several frames may pass between two curve updates. The two halves meet in m_accumulator and
 * m_dirty, which tells UpdateCurves whether there is anything to redo.
 */
#include "Orvel/Audio/DSP/Algorithm/FFTAnalyzer.h"

#include <cfloat>
#include <cmath>
#include <numbers>

namespace Orvel::Audio::DSP::Algorithm
{

namespace
{

// Gives at least 2, and 1024 for 1000; the result stays within the maximum only if that is itself
// a power of two.
int RoundUpToPowerOfTwo(int n, int maximum)
{
    int size = 2;
    while (size < n && size < maximum)
        size <<= 1;
    return size;
}

} // namespace

CFFTAnalyzer::TFFTAnalyzer()
    : m_resize(true), m_frameStartFraction(0.0f), m_updateCount(0), m_attackCoefficient(0.0f),
      m_releaseCoefficient(0.0f), m_releaseTime(0.0f), m_n(0), m_floor(-120.0f), m_absoluteMinimum(1e-6f),
      m_relativeRatio(0.0f), m_peakDecay(0.0f), m_tiltExponent(0.0f), m_gain(1.0f),
      m_useAbsoluteMinimum(false), m_useRelativeThreshold(false), m_dirty(false), m_samplesSinceUpdate(0),
      m_windowLength(0.0)
{
}

CFFTAnalyzer::~TFFTAnalyzer() {}

void CFFTAnalyzer::SetFrameStartFraction(float fraction)
{
    // The negated test also sends NaN to 0.
    if (!(fraction > 0.0f))
        fraction = 0.0f;
    else if (fraction > 1.0f)
        fraction = 1.0f;
    m_frameStartFraction = fraction;
}

void CFFTAnalyzer::SetAllPoints(CurveType& curve, float value)
{
    TableType& table = curve.GetTable();
    const int count = table.GetCount();
    for (int k = 0; k < count; ++k)
        table.SetValue(k, value);
    table.UpdateGuards();
}

void CFFTAnalyzer::Setup(double sampleRate, int n, float releaseSamples)
{
    // An unusable rate leaves the whole previous setup in force.
    if (!(sampleRate > 0.0) || !std::isfinite(sampleRate))
        return;
    n = RoundUpToPowerOfTwo(n, kMaxFrameLength);
    const bool changed = n != m_n;
    if (m_frames.GetCount() != 1 || changed)
    {
        m_n = n;
        m_dirty = true;
        m_frames.SetSize(1, m_resize);
        CFFTLocalData& frame = m_frames[0];
        frame.buffer.SetSize(n, m_resize);
        // The cached pointer has to be taken again after each resize, since the buffer may have
        // moved.
        frame.data = frame.buffer.GetData();
        for (int i = 0; i < n; ++i)
            frame.data[i] = 0.0;
        frame.index = 0;
        m_fft.SetCount(n);
        if (m_window.GetCount() != n)
        {
            m_windowLength = 0.0;
            m_window.SetSize(n, m_resize);
            const double step = 2.0 * std::numbers::pi / double(n - 1);
            for (int i = 0; i < n; ++i)
            {
                m_window[i] = 0.5 - 0.5 * std::cos(step * double(i));
                // Adds up to n, the number of window points rather than the sum of their weights;
                // AnalyzeFrame scales by it.
                m_windowLength += 1.0;
            }
        }
    }

    double points = double(m_n) / sampleRate * kTopFrequency + 0.5;
    if (points > double(kMaxFrameLength))
        points = double(kMaxFrameLength);
    // Bin 0 plus the rounded bin number of kTopFrequency. If that frequency lies above half the
    // sample rate, this exceeds the n/2 + 1 bins of the transform, and AnalyzeFrame leaves the
    // surplus at 0.
    const int bins = int(points) + 1;
    if (bins != m_current.GetTable().GetCount())
    {
        m_dirty = true;
        const float xMax = float(sampleRate) / float(m_n - 1) * float(bins);
        CurveType* curves[3] = {&m_current, &m_peak, &m_average};
        for (CurveType* curve : curves)
        {
            TableType& table = curve->GetTable();
            table.SetCount(bins);
            table.SetXMin(0.0f);
            table.SetXMax(xMax);
            SetAllPoints(*curve, m_floor);
        }
        m_accumulator.SetSize(bins, m_resize);
        for (int k = 0; k < bins; ++k)
            m_accumulator[k] = 0.0f;
        m_updateCount = 0;
    }

    m_releaseTime = releaseSamples;
    m_attackCoefficient = 0.0f;
    // The coefficient applies once per n samples and lets power fall by 20 dB over releaseSamples.
    // For a release of 4n it is 10^-0.5, about 0.316, and four frames give 0.01. An attack
    // coefficient of 0 makes rises immediate.
    if (releaseSamples == 0.0f || !(releaseSamples > 0.0f))
        m_releaseCoefficient = 0.0f;
    else
        m_releaseCoefficient =
            float(std::exp(double(m_n) * -std::numbers::ln10 / (double(releaseSamples) * 0.5)));

    if (changed)
    {
        Reset();
        ResetPeak();
    }
}

// Overwrites the buffer with its transform, whose first two entries are the real values of bin 0
// and bin n/2; hence the separate cases below.
void CFFTAnalyzer::AnalyzeFrame(double* buffer)
{
    m_dirty = true;
    m_fft.Transform(buffer);
    const double norm = 4.0 / (m_windowLength * m_windowLength);
    const int half = m_n / 2;
    int m = half + 1;
    if (m > m_accumulator.GetCount())
        m = m_accumulator.GetCount();
    float* accumulator = m_accumulator.GetData();
    for (int k = 0; k < m; ++k)
    {
        float p;
        if (k == 0)
            p = float(buffer[0] * buffer[0]);
        else if (k < half)
            p = float(buffer[2 * k] * buffer[2 * k]) + float(buffer[2 * k + 1] * buffer[2 * k + 1]);
        else
            p = float(buffer[1] * buffer[1]);
        // The factor is 4 / n^2, so a magnitude of n/2 becomes power 1, or 0 dB. A NaN power fails
        // the comparison below too and is held like an overflow.
        p = float(double(p) * norm);
        // An overflowing power is held at the largest float, so that the
        // smoothing never meets infinity.
        if (!(p <= FLT_MAX))
            p = FLT_MAX;
        const float a = accumulator[k];
        const float coefficient = p >= a ? m_attackCoefficient : m_releaseCoefficient;
        float value = (a - p) * coefficient + p;
        if (HasZeroExponent(value))
            value = 0.0f;
        accumulator[k] = value;
    }
}

bool CFFTAnalyzer::UpdateCurves()
{
    if (!m_dirty)
        return false;
    m_dirty = false;
    TableType& current = m_current.GetTable();
    TableType& peak = m_peak.GetTable();
    TableType& average = m_average.GetTable();
    const int bins = current.GetCount();

    // The accumulator holds power, so a floor of -120 dB becomes 1e-12. Being positive, it also
    // keeps zero out of the logarithms below.
    const float floorPower = std::pow(10.0f, 2.0f * m_floor * 0.05f);
    float threshold = floorPower;
    if (m_useAbsoluteMinimum)
        threshold = std::fmax(floorPower, m_absoluteMinimum);
    if (m_useRelativeThreshold)
    {
        float largest = 0.0f;
        for (int k = 0; k < bins; ++k)
            largest = std::fmax(largest, m_accumulator[k]);
        const float floor2 = 2.0f * m_floor;
        // Places the threshold at a fraction of the way from the floor to the strongest bin, in
        // dB. With a floor of -120, a largest power of 1 and a ratio of 0.5 it is 1e-6, or -60 dB.
        const float r =
            std::pow(10.0f, ((20.0f * std::log10(std::fmax(largest, floorPower)) - floor2) * m_relativeRatio +
                             floor2) *
                                0.05f);
        threshold = std::fmax(threshold, r);
    }

    const float u = float(m_updateCount);
    // Weights for a running mean in dB: after three updates averaging -40, a new -20 gives (3 *
    // -40 - 20) / 4 = -35. At count 0 the old average has no weight.
    const float inverse = 1.0f / (u + 1.0f);
    const float decay = float(m_samplesSinceUpdate) * m_peakDecay;
    for (int k = 0; k < bins; ++k)
    {
        float x = m_accumulator[k] * m_gain;
        const float held = peak.GetValue(k) - decay;
        // Bin 0 is left untilted because a negative exponent would make its factor infinite.
        if (k > 0 && m_tiltExponent != 0.0f)
            x = x * std::pow(float(k), m_tiltExponent);
        const float dB = x >= threshold ? 10.0f * std::log10(x) : m_floor;
        // The old peak sinks by the decay for the samples since the last update, but never below
        // the present level.
        peak.SetValue(k, std::fmax(held, dB));
        average.SetValue(k, (u * average.GetValue(k) + dB) * inverse);
        current.SetValue(k, dB);
    }
    current.UpdateGuards();
    peak.UpdateGuards();
    average.UpdateGuards();
    ++m_updateCount;
    m_samplesSinceUpdate = 0;
    return true;
}

void CFFTAnalyzer::Reset()
{
    const int bins = m_accumulator.GetCount();
    for (int k = 0; k < bins; ++k)
        m_accumulator[k] = 0.0f;
    const int count = m_frames.GetCount();
    for (int i = 0; i < count; ++i)
    {
        CFFTLocalData& frame = m_frames[i];
        const int length = frame.buffer.GetCount();
        // Staggers the start indices evenly and shifts them all by the start fraction: a single
        // frame of 1024 with fraction 0.25 starts at -256.
        frame.index = -((length * i) / count + int(float(length) * m_frameStartFraction));
    }
    m_samplesSinceUpdate = 0;
    m_dirty = true;
    // Restarts the average. The curves keep their old values until the next UpdateCurves, which
    // m_dirty forces to run.
    m_updateCount = 0;
}

// Drops the peak to the current curve rather than to the floor, so the held values restart from
// what was last computed.
void CFFTAnalyzer::ResetPeak()
{
    TableType& current = m_current.GetTable();
    TableType& peak = m_peak.GetTable();
    const int bins = current.GetCount();
    for (int k = 0; k < bins; ++k)
        peak.SetValue(k, current.GetValue(k));
    peak.UpdateGuards();
    m_dirty = true;
}

} // namespace Orvel::Audio::DSP::Algorithm
