#pragma once

#include <cstddef>

#include "Orvel/Audio/DSP/Algorithm/PeakEnvelopeFollower.h"
#include "Orvel/Audio/DSP/BaseCoreDSPFilter.h"
#include "Orvel/Audio/DSP/ParamsValues.h"

namespace Orvel::Audio::DSP::Filters
{

// An analysis block: reads one input channel, writes nothing, and publishes
// 0 "Peak" (the smoothed peak level), 1 "Peak Hold" (a held peak that falls
// back at a set speed), 2 "Peak Max" (the largest level since the last
// reset), all in dB within the display bounds, and 3 "Clipped", which
// remembers any sample above full scale (or infinite or NaN) until reset.
//
// Inputs: 0 "Attack", 1 "Hold", 2 "Release", 3 "Meter Hold" (ms), 4 "Hold
// Reset Speed" (dB/s), 5 "Clip Reset" and 6 "Max Peak Reset" (each change of
// state, on or off, clears its memory once). The meter does not ramp: only
// entry 0 of the variations is applied. While the sample rate is 0 it
// processes nothing and converts no parameter.
class CPeakMeter : public CBaseCoreDSPFilter
{
public:
    enum
    {
        eAttack = 0,
        eHold,
        eRelease,
        eMeterHold,
        eHoldResetSpeed,
        eClipReset,
        eMaxPeakReset,
        eParamCount
    };
    enum
    {
        ePeak = 0,
        ePeakHold,
        ePeakMax,
        eClipped,
        eOutputCount
    };

    // The display bounds in dB: 'floor' for all three levels, 'ceiling' the
    // upper bound of "Peak" and "Peak Hold", 'maxCeiling' that of "Peak Max".
    // The level descriptors take the bounds as their range (the floor as
    // their default).
    CPeakMeter(float floor, float ceiling, float maxCeiling);
    CPeakMeter(const CPeakMeter& other);
    ~CPeakMeter() override;

    IFilter* Clone() const override;
    const DataModel::Objects::IConstProductInfo& GetProductInfo() const override;
    const IProcessInfo& GetProcessInfo() const override;
    // At least eParamCount values, else they are ignored.
    void SetInputParams(const Containers::TIConstValueVector<float>& values) override;
    void Process(const IConstAudioStreams& inputs, IAudioStreams& outputs, int n,
                 const IParamsVariations* variations) override;
    // Computes the four output values.
    void UpdateOutputs() override;
    // The longer of the times the level and the held level need to fall
    // through the display range, at most ten seconds.
    int GetTailSize() const override;
    const Containers::TIConstValueVector<float>& GetOutputParamsValues() const override
    {
        return m_outputValues;
    }

    // Measures n samples of two meters' streams side by side, each with the
    // steps of its Process without variations: the same as a's Process of
    // (xa, sa) followed by b's of (xb, sb). A null stream reads as silence; a
    // meter without sample rate measures nothing.
    // Process of one stream without variations: n samples from x at stride xs
    // (null reads as silence); nothing while the sample rate is 0.
    void ProcessStream(const float* x, std::ptrdiff_t xs, int n);
    static void ProcessPair(CPeakMeter& a, const float* xa, std::ptrdiff_t sa, CPeakMeter& b, const float* xb,
                            std::ptrdiff_t sb, int n);
    // Measures n frames of two floats, frames[2 k] for a and frames[2 k + 1]
    // for b, both meters in the lanes of one register: the same as a's
    // ProcessStream(frames, 2, n) and b's ProcessStream(frames + 1, 2, n).
    static void ProcessFrames(CPeakMeter& a, CPeakMeter& b, const float* frames, int n);

    const Algorithm::TMemPeakEnvelopeFollower<float>& GetLevelDetector() const { return m_level; }
    const Algorithm::TPeakEnvelopeFollower<float>& GetHoldDetector() const { return m_hold; }
    float GetMaximum() const { return m_maximum; }

protected:
    // Both detectors' envelopes and hold counters 0; the maximum, the clip
    // memory and the reset states stay.
    void ResetState() override;

private:
    friend class CPeakMeterPairSteps;

    // A level in dB within the floor and 'upper'.
    float ToDisplay(float level, float upper) const;

    Algorithm::TMemPeakEnvelopeFollower<float> m_level;
    float m_maximum = 0.0f;
    Algorithm::TPeakEnvelopeFollower<float> m_hold;
    bool m_lastClipReset = false;
    bool m_lastMaxReset = false;
    float m_floor;
    float m_ceiling;
    float m_maxCeiling;
    CParamsValues m_outputValues{eOutputCount};
};

} // namespace Orvel::Audio::DSP::Filters
