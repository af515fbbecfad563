#pragma once

#include <cmath>
#include <cstdint>

#include "Orvel/Audio/DSP/Algorithm/FloatBits.h"

namespace Orvel::Audio::DSP::Algorithm
{

// The per-sample coefficient of a smoothing time of n samples: 10^(-1/n),
// computed as exp((1/n) * -ln 10) with 1/n in float and the rest in double.
// After n samples the distance to a constant input has shrunk to a tenth.
// A time of 0, and a time that is not a positive number (negative, NaN),
// gives 0: the follower follows at once.
float SmoothingCoefficient(float samples);

// A sample count from a float: truncated toward zero, limited to the int
// range; NaN gives 0.
int32_t BoundedSampleCount(float samples);

// Peak level followers with attack and release smoothing and a hold time.
template <class T> class TPeakEnvelopeFollower;

// The single-precision follower. Owners start it at 0 (construction) and
// reset it by writing the envelope and the hold counter.
template <> class TPeakEnvelopeFollower<float>
{
public:
    TPeakEnvelopeFollower() = default;
    TPeakEnvelopeFollower(const TPeakEnvelopeFollower&) = default;
    TPeakEnvelopeFollower& operator=(const TPeakEnvelopeFollower&) = default;
    virtual ~TPeakEnvelopeFollower() = default;

    // Stores the hold length and the release length (releaseSamples as a
    // bounded sample count) and the two coefficients of the times. The
    // envelope, the counter and the over flag stay as they are.
    void SetTimes(float attackSamples, int holdSamples, float releaseSamples);

    // Drives the release by a decay rate instead of a time: the release
    // coefficient is 10^(-rate) (exactly 1 for a rate of 0: no decay), the
    // attack is instant and the release length is 1/rate as a bounded sample
    // count (0 for a rate of 0). A rate that is not a positive number counts
    // as 0. With rate = d / (20 * sample rate) the envelope falls by d dB per
    // second toward a quieter input.
    void SetHoldAndDecayRate(int holdSamples, float rate);

    // Follows one sample. A sample above full scale (magnitude > 1) sets the
    // over flag; so does an infinite or NaN sample, which the envelope
    // follows as a sample of magnitude 1, so the envelope stays finite. An
    // envelope that becomes 0 or subnormal is stored as exactly 0.
    void ProcessSample(float x)
    {
        float a = std::fabs(x);
        if (HasFullExponent(a))
        {
            m_over = true;
            a = 1.0f;
        }
        if (a > m_envelope)
        {
            m_envelope = (m_envelope - a) * m_attackCoefficient + a;
            m_holdCounter = 0;
        }
        else if (m_holdCounter < m_holdLength)
            ++m_holdCounter;
        else
            m_envelope = (m_envelope - a) * m_releaseCoefficient + a;
        if (a > 1.0f)
            m_over = true;
        if (HasZeroExponent(m_envelope))
            m_envelope = 0.0f;
    }

    // ProcessSample computing both smoothed values and selecting one, with the
    // same result: for inputs that cross the envelope often (noise into a slow
    // follower), where the branches of ProcessSample would be mispredicted.
    void ProcessSampleSelecting(float x)
    {
        float a = std::fabs(x);
        if (HasFullExponent(a))
        {
            m_over = true;
            a = 1.0f;
        }
        const float envelope = m_envelope;
        const bool rise = a > envelope;
        const bool hold = !rise && m_holdCounter < m_holdLength;
        const float attacked = (envelope - a) * m_attackCoefficient + a;
        const float released = (envelope - a) * m_releaseCoefficient + a;
        float next = hold ? envelope : released;
        next = rise ? attacked : next;
        int32_t counter = hold ? m_holdCounter + 1 : m_holdCounter;
        counter = rise ? 0 : counter;
        m_holdCounter = counter;
        m_over = m_over || a > 1.0f;
        m_envelope = HasZeroExponent(next) ? 0.0f : next;
    }

    float GetEnvelope() const { return m_envelope; }
    void SetEnvelope(float envelope) { m_envelope = envelope; }
    int32_t GetHoldCounter() const { return m_holdCounter; }
    void SetHoldCounter(int32_t counter) { m_holdCounter = counter; }
    bool IsOver() const { return m_over; }
    void SetOver(bool over) { m_over = over; }

    float GetReleaseCoefficient() const { return m_releaseCoefficient; }
    float GetAttackCoefficient() const { return m_attackCoefficient; }
    int32_t GetHoldLength() const { return m_holdLength; }
    // The release time in whole samples, for owners that estimate a tail.
    int32_t GetReleaseLength() const { return m_releaseLength; }

private:
    float m_releaseCoefficient = 0.0f;
    float m_attackCoefficient = 0.0f;
    int32_t m_holdLength = 0;
    int32_t m_releaseLength = 0;
    float m_envelope = 0.0f;
    int32_t m_holdCounter = 0;
    bool m_over = false;
};

// The follower whose over flag an owner keeps as a clip memory.
template <class T> class TMemPeakEnvelopeFollower;

template <> class TMemPeakEnvelopeFollower<float> : public TPeakEnvelopeFollower<float>
{
};

} // namespace Orvel::Audio::DSP::Algorithm
