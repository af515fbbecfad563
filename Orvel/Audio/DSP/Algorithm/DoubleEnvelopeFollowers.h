#pragma once

#include <cmath>
#include <cstdint>

#include "Orvel/Audio/DSP/Algorithm/DoubleBits.h"
#include "Orvel/Audio/DSP/Algorithm/PeakEnvelopeFollower.h"
#include "Orvel/Core/CircularBuffer.h"

// The double-precision level detectors: a peak follower with attack, hold,
// release and a sticky over-range flag, and a moving mean-square follower
// over a window held in a power-of-two ring.

namespace Orvel::Audio::DSP::Algorithm
{

// The per-sample coefficient of a time of n samples in double: 10^(-1/n),
// computed as exp(-ln 10 * (1/n)) with 1/n in float; 0 for a time that is
// not a positive number.
double DoubleSmoothingCoefficient(float samples);

template <> class TPeakEnvelopeFollower<double>
{
public:
    TPeakEnvelopeFollower() = default;
    TPeakEnvelopeFollower(const TPeakEnvelopeFollower&) = default;
    TPeakEnvelopeFollower& operator=(const TPeakEnvelopeFollower&) = default;
    virtual ~TPeakEnvelopeFollower() = default;

    // Hold length, release length (the release time as a bounded sample
    // count) and the coefficients of both times. The envelope, the hold
    // counter and the over flag stay as they are.
    void SetTimes(float attackSamples, int holdSamples, float releaseSamples);

    // Copies the coefficients, the hold length and the release length of
    // another follower (not its envelope, counter or flag).
    void CopyTimes(const TPeakEnvelopeFollower& other)
    {
        m_releaseCoefficient = other.m_releaseCoefficient;
        m_attackCoefficient = other.m_attackCoefficient;
        m_holdLength = other.m_holdLength;
        m_releaseLength = other.m_releaseLength;
    }

    // Follows one sample: a rise glides toward |x| with the attack, then the
    // envelope holds for the hold length and falls toward |x| with the
    // release. A magnitude above 1 sets the over flag; an infinite or NaN
    // sample sets it too and is followed as a magnitude of 1. An envelope
    // below 2^-1021 becomes 0.
    void ProcessSample(double x)
    {
        double a = std::fabs(x);
        if (IsNonFiniteDouble(a))
        {
            m_over = true;
            a = 1.0;
        }
        const double e = m_envelope;
        if (a > e)
        {
            m_holdCounter = 0;
            m_envelope = (e - a) * m_attackCoefficient + a;
        }
        else if (m_holdCounter < m_holdLength)
            ++m_holdCounter;
        else
            m_envelope = (e - a) * m_releaseCoefficient + a;
        if (a > 1.0)
            m_over = true;
        if (IsTinyDouble(m_envelope))
            m_envelope = 0.0;
    }

    double GetEnvelope() const { return m_envelope; }
    void SetEnvelope(double envelope) { m_envelope = envelope; }
    int32_t GetHoldCounter() const { return m_holdCounter; }
    void SetHoldCounter(int32_t counter) { m_holdCounter = counter; }
    bool IsOver() const { return m_over; }
    void SetOver(bool over) { m_over = over; }
    double GetReleaseCoefficient() const { return m_releaseCoefficient; }
    double GetAttackCoefficient() const { return m_attackCoefficient; }
    int32_t GetHoldLength() const { return m_holdLength; }
    int32_t GetReleaseLength() const { return m_releaseLength; }

    // Envelope and hold counter 0, flag cleared.
    void ResetState()
    {
        m_envelope = 0.0;
        m_holdCounter = 0;
        m_over = false;
    }

private:
    double m_releaseCoefficient = 0.0;
    double m_attackCoefficient = 0.0;
    int32_t m_holdLength = 0;
    int32_t m_releaseLength = 0;
    double m_envelope = 0.0;
    int32_t m_holdCounter = 0;
    bool m_over = false;
};

template <class T> class TRmsEnvelopeFollower;

// The sum of the squares of the last n samples (all samples since the reset
// while fewer have arrived); the mean square is GetSum () / n.
template <> class TRmsEnvelopeFollower<double>
{
public:
    // Largest square stored: a full ring of the largest size holds a sum
    // that stays finite. Larger squares, infinite and NaN ones are stored as
    // this value.
    static constexpr double kMaxSquare = 8.0e298;

    TRmsEnvelopeFollower() { m_ring.SetCount(1); }
    TRmsEnvelopeFollower(const TRmsEnvelopeFollower&) = delete;
    TRmsEnvelopeFollower& operator=(const TRmsEnvelopeFollower&) = delete;
    virtual ~TRmsEnvelopeFollower() = default;

    // Sizes the ring for windows of up to 'samples' samples (the next power
    // of two; allocates when the ring's size changes) and resets the state.
    void SetRingSize(int samples);
    int GetRingSize() const { return m_ring.GetCount(); }

    // Window length (int) length (truncated), and length as a number. A
    // window is at most the ring's size - 1 samples; a negative
    // or NaN length counts as 0. When more squares are held than the new
    // length, the oldest are taken off the sum one by one.
    void SetLength(double length);

    // Held count 0, sum 0, every ring entry 0.
    void ResetState();

    void ProcessSample(double x)
    {
        double p = x * x;
        if (IsTinyDouble(p))
            p = 0.0;
        else if (!(p <= kMaxSquare))
            p = kMaxSquare;
        double* ring = m_ring.GetData();
        const int32_t mask = m_ring.GetMask();
        m_sum += p;
        ring[m_write & mask] = p;
        if (m_held != m_length)
            ++m_held;
        else
            m_sum -= ring[int32_t(uint32_t(m_write) - uint32_t(m_length)) & mask];
        m_write = int32_t(uint32_t(m_write) + 1u);
    }

    int32_t GetLength() const { return m_length; }
    double GetLengthValue() const { return m_lengthValue; }
    double GetSum() const { return m_sum; }
    int32_t GetHeldCount() const { return m_held; }

private:
    int32_t m_length = 0;
    double m_lengthValue = 0.0;
    double m_sum = 0.0;
    Core::TCircularBuffer<double> m_ring;
    int32_t m_held = 0;
    int32_t m_write = 0;
};

} // namespace Orvel::Audio::DSP::Algorithm
