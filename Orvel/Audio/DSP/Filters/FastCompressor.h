#pragma once

#include <cstddef>

#include <cstdint>

#include "Orvel/Audio/DSP/Algorithm/FloatBits.h"
#include "Orvel/Audio/DSP/Algorithm/PeakEnvelopeFollower.h"
#include "Orvel/Audio/DSP/BaseCoreDSPFilter.h"
#include "Orvel/Audio/DSP/ParamsValues.h"

namespace Orvel::Audio::DSP::Filters
{

// A feed-forward peak compressor on linear amplitudes: a peak follower
// measures the level e, a static curve with a quadratic knee turns it into a
// gain, and the gain multiplies the same sample. One input and one output
// channel; no tail.
//
// Inputs: 0 "Attack Time" and 1 "Decay Time" (seconds times the sample rate
// give samples, whatever the unit text), 2 "Threshold" T in dB, 3 "Knee" the
// slope S above the knee, 4 (no name) the knee factor C in dB: the knee spans
// T/C to 2T - T/C. Output: 0 "Compression", the gain in dB (-60 to 0).
//
// While the sample rate is 0 the block processes nothing: Process writes
// silence and converts no parameter.
class CBiquadFilter;

class CFastCompressor : public CBaseCoreDSPFilter
{
public:
    enum
    {
        eAttack = 0,
        eDecay,
        eThreshold,
        eSlope,
        eKnee,
        eParamCount
    };

    CFastCompressor();
    // Copies the base, the parameter sets, the follower, the curve constants,
    // the gain, the output values and the update interval exponent.
    CFastCompressor(const CFastCompressor& other);
    // Assigns the base and the parameter sets only; everything else stays
    // until the next SetInputParams applies the copied values.
    CFastCompressor& operator=(const CFastCompressor& other);
    ~CFastCompressor() override;

    IFilter* Clone() const override;
    const DataModel::Objects::IConstProductInfo& GetProductInfo() const override;
    const IProcessInfo& GetProcessInfo() const override;
    // While the sample rate is 0 nothing changes; otherwise the values (at
    // least eParamCount of them, else they are ignored) become set 0 and are
    // applied.
    void SetInputParams(const Containers::TIConstValueVector<float>& values) override;
    void Process(const IConstAudioStreams& inputs, IAudioStreams& outputs, int n,
                 const IParamsVariations* variations) override;
    const Containers::TIConstValueVector<float>& GetOutputParamsValues() const override
    {
        return m_outputValues;
    }

    // Set i (0 in force, 1 and 2 the ramp increments) from parameter values:
    // times in samples, T and C as linear factors, S as it is. For i > 0 a
    // value that is not finite counts as no change.
    void ConvertParams(const Containers::TIConstValueVector<float>& values, int i);
    // Hands set 0 to the follower and the curve constants.
    void ApplyParams();

    // One sample through the compressor.
    float ProcessSample(float x)
    {
        m_follower.ProcessSample(x);
        const float e = m_follower.GetEnvelope();
        const float t = m_threshold;
        const float w = m_kneeHalfWidth;
        // Both gain branches divide by e: an envelope of 0 keeps the gain 1,
        // also where a knee factor below 1/2 puts T + W below 0.
        float g = 1.0f;
        if (e > w + t && e > 0.0f)
            g = ((e - t) * m_slope + t) / e;
        else if (e > t - w)
        {
            const float d = e - t + w;
            g = ((m_slope - 1.0f) * d * d / (4.0f * w) + e) / e;
        }
        m_gain = g;
        float y = x * g;
        if (Algorithm::HasZeroExponent(y))
            y = 0.0f;
        return y;
    }

    // While parameters ramp, the follower times and knee constants are
    // applied only every 2^u samples; u is bounded to 0..31.
    void SetUpdateIntervalExponent(int u) { m_updateIntervalExponent = u < 0 ? 0 : (u > 31 ? 31 : u); }
    int GetUpdateIntervalExponent() const { return m_updateIntervalExponent; }

    float GetSetValue(int set, int index) const { return m_sets[set][index]; }
    const Algorithm::TPeakEnvelopeFollower<float>& GetFollower() const { return m_follower; }
    float GetSlope() const { return m_slope; }
    float GetKneeHalfWidth() const { return m_kneeHalfWidth; }
    float GetThreshold() const { return m_threshold; }
    float GetGain() const { return m_gain; }

    // Two blocks over n samples each, in place, side by side: the same steps
    // as a's Process of (xa, sa) and b's of (xb, sb) without parameter
    // variations. Both blocks have a sample rate and their own samples.
    static void ProcessPair(CFastCompressor& a, float* xa, std::ptrdiff_t sa, CFastCompressor& b, float* xb,
                            std::ptrdiff_t sb, int n);

    // A section followed by a compressor: one unit of a chain.
    struct SChainUnit
    {
        CBiquadFilter* section = nullptr;
        CFastCompressor* compressor = nullptr;
    };
    static constexpr int kMaxChainUnits = 7;
    // The chains a[0 .. count) over (xa, sa) and b[0 .. count) over (xb, sb),
    // n samples each, in place: the same steps as each unit's section's and
    // compressor's Process in turn without parameter variations. Every block
    // has a sample rate and its own samples (no block is in both chains); the
    // caller resets their tail positions.
    static void ProcessChainPair(const SChainUnit* a, const SChainUnit* b, int count, float* xa,
                                 std::ptrdiff_t sa, float* xb, std::ptrdiff_t sb, int n);

private:
    // Up to four compressors' steps in SSE lanes; WithoutHold: no follower can
    // start a hold.
    template <bool WithoutHold> struct SLanes;
    // ProcessPair's loop.
    template <bool WithoutHold>
    static void ProcessPairLanes(CFastCompressor& a, float* xa, std::ptrdiff_t sa, CFastCompressor& b,
                                 float* xb, std::ptrdiff_t sb, int n);
    template <int Count>
    static void ProcessChainPairCount(const SChainUnit* a, const SChainUnit* b, float* xa, std::ptrdiff_t sa,
                                      float* xb, std::ptrdiff_t sb, int n);
    template <int Count, bool WithoutHold>
    static void ProcessChainPairLanes(const SChainUnit* a, const SChainUnit* b, float* xa, std::ptrdiff_t sa,
                                      float* xb, std::ptrdiff_t sb, int n);

protected:
    // "Compression" takes the gain in dB.
    void UpdateOutputValues() override;
    // Gain 1, the follower's envelope and hold counter 0 (its over flag stays).
    void ResetState() override;

private:
    // ProcessSample on local copies of the follower and the knee constants,
    // which the stores of the output cannot touch.
    struct SConstantStep
    {
        Algorithm::TPeakEnvelopeFollower<float> follower;
        float threshold;
        float kneeHalfWidth;
        float slope;
        float gain;

        float Run(float x);
    };
    SConstantStep LoadConstantStep() const
    {
        return SConstantStep{m_follower, m_threshold, m_kneeHalfWidth, m_slope, m_gain};
    }
    void StoreConstantStep(const SConstantStep& step)
    {
        m_follower = step.follower;
        m_gain = step.gain;
    }

    float m_sets[3][eParamCount] = {};
    Algorithm::TPeakEnvelopeFollower<float> m_follower;
    float m_slope = 1.0f;
    float m_kneeHalfWidth = 0.0f;
    float m_threshold = 1.0f;
    float m_gain = 1.0f;
    CParamsValues m_outputValues{1};
    int32_t m_updateIntervalExponent = 0;
};

} // namespace Orvel::Audio::DSP::Filters
