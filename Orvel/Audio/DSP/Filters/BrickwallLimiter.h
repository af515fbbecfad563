#pragma once

#include "Orvel/Audio/DSP/Algorithm/FloatBits.h"
#include "Orvel/Audio/DSP/Algorithm/PeakEnvelopeFollower.h"
#include "Orvel/Audio/DSP/BaseCoreDSPFilter.h"
#include "Orvel/Audio/DSP/ParamsValues.h"

namespace Orvel::Audio::DSP::Filters
{

// Keeps every output sample within full scale: a peak follower with instant
// attack measures the level e, a static curve with a soft knee below full
// scale turns it into a gain applied to the same sample. One input and one
// output channel; the tail lets the release finish after the input stops.
//
// Inputs: 0 "Decay Time" in seconds, 1 "Knee" in dB: the knee starts this
// many dB below full scale (k = 10^(-knee/20)). Output: 0 "Compression", the
// gain in dB (-60 to 0).
//
// No output sample exceeds full scale: a sample that rounding would carry
// past 1.0 is set to +-1.0, and an infinite or NaN input sample (which the
// follower counts as an over at full scale) comes out as 0. While the sample
// rate is 0 the block processes nothing: Process writes silence and converts
// no parameter.
class CBrickwallLimiter : public CBaseCoreDSPFilter
{
public:
    enum
    {
        eDecay = 0,
        eKnee,
        eParamCount
    };

    CBrickwallLimiter();
    // Copies the base, the parameter sets, the knee factor in use, the
    // follower, the gain and the output values.
    CBrickwallLimiter(const CBrickwallLimiter& other);
    ~CBrickwallLimiter() override;

    IFilter* Clone() const override;
    const DataModel::Objects::IConstProductInfo& GetProductInfo() const override;
    const IProcessInfo& GetProcessInfo() const override;
    // While the sample rate is 0 nothing changes; otherwise the values (at
    // least eParamCount of them, else they are ignored) become set 0, its knee
    // factor comes into use and its decay becomes the follower's release.
    void SetInputParams(const Containers::TIConstValueVector<float>& values) override;
    void Process(const IConstAudioStreams& inputs, IAudioStreams& outputs, int n,
                 const IParamsVariations* variations) override;
    // Four times the decay of set 0 (the time to fall 80 dB), within 0..INT_MAX.
    int GetTailSize() const override;
    const Containers::TIConstValueVector<float>& GetOutputParamsValues() const override
    {
        return m_outputValues;
    }

    // Set i (0 in force, 1 and 2 the ramp increments): decay in samples, knee
    // as a linear factor. For i > 0 a value that is not finite counts as no
    // change.
    void ConvertParams(const Containers::TIConstValueVector<float>& values, int i);

    // One sample through the limiter.
    float ProcessSample(float x)
    {
        m_follower.ProcessSample(x);
        const float e = m_follower.GetEnvelope();
        const float k = m_knee;
        float g = 1.0f;
        if (e > 2.0f - k)
        {
            if (e > 0.0f)
                g = 1.0f / e;
        }
        else if (e > k)
        {
            const float d = e - k;
            g = (e - d * d / ((1.0f - k) * 4.0f)) / e;
        }
        m_gain = g;
        if (Algorithm::HasFullExponent(x))
            return 0.0f;
        float y = x * g;
        if (Algorithm::HasZeroExponent(y))
            y = 0.0f;
        else if (y > 1.0f)
            y = 1.0f;
        else if (y < -1.0f)
            y = -1.0f;
        return y;
    }

    float GetSetValue(int set, int index) const { return m_sets[set][index]; }
    float GetKneeInUse() const { return m_knee; }
    const Algorithm::TPeakEnvelopeFollower<float>& GetFollower() const { return m_follower; }
    float GetGain() const { return m_gain; }

protected:
    // "Compression" takes the gain in dB.
    void UpdateOutputValues() override;
    // The follower's envelope and hold counter 0, gain 1.
    void ResetState() override;

private:
    // Set 0's knee factor into use (a NaN factor as 1, the hard limit) and
    // its decay as the follower's release.
    void UseSet0();

    float m_sets[3][eParamCount] = {};
    float m_knee = 1.0f;
    Algorithm::TPeakEnvelopeFollower<float> m_follower;
    float m_gain = 1.0f;
    CParamsValues m_outputValues{1};
};

} // namespace Orvel::Audio::DSP::Filters
