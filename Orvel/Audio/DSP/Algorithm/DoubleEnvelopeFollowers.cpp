/*
 * Computes the coefficients and window bookkeeping behind the per-sample code in the header. The
 * mean-square follower keeps its running sum equal to the squares it counts as held, so shrinking
 * the window or resizing the ring must adjust both together.
 */
#include "Orvel/Audio/DSP/Algorithm/DoubleEnvelopeFollowers.h"

#include <numbers>

namespace Orvel::Audio::DSP::Algorithm
{

double DoubleSmoothingCoefficient(float samples)
{
    if (!(samples > 0.0f))
        return 0.0;
    const float inverse = 1.0f / samples;
    return std::exp(-std::numbers::ln10 * double(inverse));
}

void TPeakEnvelopeFollower<double>::SetTimes(float attackSamples, int holdSamples, float releaseSamples)
{
    m_holdLength = holdSamples;
    m_releaseLength = BoundedSampleCount(releaseSamples);
    m_releaseCoefficient = DoubleSmoothingCoefficient(releaseSamples);
    m_attackCoefficient = DoubleSmoothingCoefficient(attackSamples);
}

void TRmsEnvelopeFollower<double>::SetRingSize(int samples)
{
    m_ring.SetCount(samples);
    if (m_length > m_ring.GetCount() - 1)
    {
        m_length = m_ring.GetCount() - 1;
        m_lengthValue = double(m_length);
    }
    // Emptying the window here keeps the sum from counting squares of the previous ring, and lets
    // the length above be cut without subtracting anything.
    ResetState();
}

void TRmsEnvelopeFollower<double>::SetLength(double length)
{
    if (!(length > 0.0))
        length = 0.0;
    // The newest square overwrites the one written ring size writes before.
    const double capacity = double(m_ring.GetCount() - 1);
    if (length > capacity)
        length = capacity;
    m_length = int32_t(length);
    m_lengthValue = length;
    const int32_t mask = m_ring.GetMask();
    const double* ring = m_ring.GetData();
    // The oldest held square was written m_held writes before the next one.
    while (m_held > m_length)
    {
        // With m_write 10 and m_held 5 the oldest square is at 5; unsigned subtraction keeps this
        // valid when the write counter wraps.
        m_sum -= ring[int32_t(uint32_t(m_write) - uint32_t(m_held)) & mask];
        --m_held;
    }
}

void TRmsEnvelopeFollower<double>::ResetState()
{
    m_held = 0;
    m_sum = 0.0;
    m_ring.Fill(0.0);
}

} // namespace Orvel::Audio::DSP::Algorithm
