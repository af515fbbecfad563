#pragma once

#include <cstdint>

#include "Orvel/Audio/DSP/Algorithm/FFT.h"
#include "Orvel/Audio/DSP/Algorithm/FloatBits.h"
#include "Orvel/Core/DynamicVector.h"
#include "Orvel/Core/LookupTable.h"
#include "Orvel/Math/LUTFunction.h"

namespace Orvel::Audio::DSP::Algorithm
{

template <class TSample, class TValue, class TTable> class TFFTAnalyzer;

// A spectrum analyzer: Hann-windowed frames of N samples, transformed by the
// real FFT; the power of every bin is smoothed with an instant attack and a
// release, and shown in dB (x in Hz) as the current spectrum, a peak-hold
// spectrum and the running average of the updates since the last reset.
// Powers below the floor's power (and silence) show the floor, -120 dB.
//
// Setup sizes everything; PushSample and UpdateCurves allocate nothing.
template <>
class TFFTAnalyzer<float, float,
                   Core::TLookupTable<float, Core::TConstrainedSplineInterpolator<float, float>>>
{
public:
    typedef Core::TLookupTable<float, Core::TConstrainedSplineInterpolator<float, float>> TableType;
    typedef Math::TLUTFunction<TableType> CurveType;

    // The highest frequency the curves reach, in Hz.
    static constexpr double kTopFrequency = 22000.0;
    // Largest frame length; longer frames are limited to it.
    static constexpr int kMaxFrameLength = 1 << 20;

    // One analysis frame.
    struct CFFTLocalData
    {
        Core::TDynamicVector<double, Core::CStepGrowthStrategy, Core::TMemoryCopier<double>> buffer;
        // Negative while the frame waits for its start.
        int32_t index = 0;
        double* data = nullptr;

        CFFTLocalData() = default;
        CFFTLocalData& operator=(const CFFTLocalData& other)
        {
            buffer = other.buffer;
            index = other.index;
            data = buffer.GetData();
            return *this;
        }
    };

    TFFTAnalyzer();
    TFFTAnalyzer(const TFFTAnalyzer&) = delete;
    TFFTAnalyzer& operator=(const TFFTAnalyzer&) = delete;
    ~TFFTAnalyzer();

    // Sizes the analyzer for frames of n samples at sampleRate with a
    // release of releaseSamples (the smoothed power falls tenfold per half
    // release). A new n resets the spectrum and copies the current curve into
    // the peak curve; a new point count, (int)(n / fs * 22000 + 0.5) + 1,
    // resets the three curves to the floor. n is rounded up to a power of two
    // of at least 2 (at most kMaxFrameLength); a sample rate that is not a
    // positive number changes nothing.
    void Setup(double sampleRate, int n, float releaseSamples);

    // Feeds one sample (a non-finite one counts as 0); the sample that
    // completes a frame transforms it and updates the smoothed powers.
    void PushSample(float x)
    {
        ++m_samplesSinceUpdate;
        if (HasFullExponent(x))
            x = 0.0f;
        CFFTLocalData* frames = m_frames.GetData();
        const int count = m_frames.GetCount();
        for (int i = 0; i < count; ++i)
        {
            CFFTLocalData& frame = frames[i];
            if (frame.index >= 0)
                frame.data[frame.index] = double(x) * m_window[frame.index];
            ++frame.index;
            if (frame.index >= m_n)
            {
                frame.index = 0;
                AnalyzeFrame(frame.data);
            }
        }
    }

    // Recomputes the three curves from the smoothed powers; false when
    // nothing changed since the last call.
    bool UpdateCurves();

    // Clears the smoothed powers, restarts the frames (each after its start
    // delay) and the average.
    void Reset();
    // The peak curve takes the current curve's values.
    void ResetPeak();

    const CurveType& GetCurrentCurve() const { return m_current; }
    const CurveType& GetPeakCurve() const { return m_peak; }
    const CurveType& GetAverageCurve() const { return m_average; }
    CurveType& GetCurrentCurve() { return m_current; }

    int GetFrameLength() const { return m_n; }
    int GetPointCount() const { return m_current.GetTable().GetCount(); }
    float GetReleaseCoefficient() const { return m_releaseCoefficient; }
    float GetFloor() const { return m_floor; }
    // The smoothed power of point k.
    float GetPower(int k) const { return m_accumulator[k]; }
    int GetUpdateCount() const { return m_updateCount; }
    double GetWindowLength() const { return m_windowLength; }

    bool GetResizeFlag() const { return m_resize; }
    void SetResizeFlag(bool shrink) { m_resize = shrink; }
    float GetFrameStartFraction() const { return m_frameStartFraction; }
    // The delay of the first frame after a reset as a fraction of N, limited
    // to [0, 1] (NaN counts as 0).
    void SetFrameStartFraction(float fraction);

private:
    void AnalyzeFrame(double* buffer);
    void SetAllPoints(CurveType& curve, float value);

    bool m_resize;
    float m_frameStartFraction;
    Core::TDynamicVector<float, Core::CStepGrowthStrategy, Core::TMemoryCopier<float>> m_accumulator;
    CurveType m_current;
    CurveType m_peak;
    CurveType m_average;
    int32_t m_updateCount;
    float m_attackCoefficient;
    float m_releaseCoefficient;
    float m_releaseTime;
    int32_t m_n;
    float m_floor;
    float m_absoluteMinimum;
    float m_relativeRatio;
    float m_peakDecay;
    float m_tiltExponent;
    float m_gain;
    bool m_useAbsoluteMinimum;
    bool m_useRelativeThreshold;
    bool m_dirty;
    int32_t m_samplesSinceUpdate;
    Core::TDynamicVector<CFFTLocalData> m_frames;
    TFFT<double> m_fft;
    Core::TDynamicVector<double, Core::CStepGrowthStrategy, Core::TMemoryCopier<double>> m_window;
    double m_windowLength;
};

typedef TFFTAnalyzer<float, float, Core::CSplineLookupTable> CFFTAnalyzer;

} // namespace Orvel::Audio::DSP::Algorithm
