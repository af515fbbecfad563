/*
 * Turns attack, hold and release settings into the per-sample coefficients and lengths the peak
 * follower uses, so the exponentials are computed when settings change and not per sample.
 */
#include "Orvel/Audio/DSP/Algorithm/PeakEnvelopeFollower.h"

#include <cmath>

namespace Orvel::Audio::DSP::Algorithm
{

namespace
{

double MinusLn10()
{
    static const double value = -std::log(10.0);
    return value;
}

// Built with the module, so that no first use happens on an audio thread.
const double s_minusLn10 = MinusLn10();

} // namespace

float SmoothingCoefficient(float samples)
{
    // Written as a negation so that NaN takes this branch too.
    if (!(samples > 0.0f))
        return 0.0f;
    const float inverse = 1.0f / samples;
    return static_cast<float>(std::exp(static_cast<double>(inverse) * MinusLn10()));
}

int32_t BoundedSampleCount(float samples)
{
    // The range tests below are false for NaN, which would otherwise reach the undefined cast.
    if (samples != samples)
        return 0;
    // The bound is 2^31 because INT32_MAX has no exact float value.
    if (samples >= 2147483648.0f)
        return INT32_MAX;
    if (samples <= -2147483648.0f)
        return INT32_MIN;
    return static_cast<int32_t>(samples);
}

void TPeakEnvelopeFollower<float>::SetTimes(float attackSamples, int holdSamples, float releaseSamples)
{
    m_holdLength = holdSamples;
    m_releaseLength = BoundedSampleCount(releaseSamples);
    m_releaseCoefficient = SmoothingCoefficient(releaseSamples);
    m_attackCoefficient = SmoothingCoefficient(attackSamples);
}

void TPeakEnvelopeFollower<float>::SetHoldAndDecayRate(int holdSamples, float rate)
{
    (void)s_minusLn10;
    m_holdLength = holdSamples;
    m_attackCoefficient = 0.0f;
    if (!(rate > 0.0f))
    {
        m_releaseLength = 0;
        // A coefficient of 1 keeps the envelope where it is.
        m_releaseCoefficient = 1.0f;
        return;
    }
    // A tiny rate can overflow the quotient to infinity, which the bound turns into INT32_MAX. A
    // rate of 0.25 gives length 4 and coefficient 0.562.
    m_releaseLength = BoundedSampleCount(1.0f / rate);
    m_releaseCoefficient = static_cast<float>(std::exp(static_cast<double>(rate) * MinusLn10()));
}

} // namespace Orvel::Audio::DSP::Algorithm
