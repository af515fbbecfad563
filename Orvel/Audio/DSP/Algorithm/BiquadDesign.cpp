/*
 * Turns an angle and gain parameters into the five normalized coefficients that
 * ProcessBiquadSample works with. Each design bounds the angle, takes one sine and one cosine in
 * double and divides by its own a0. No state is kept between calls, so a design can be recomputed
 * whenever its parameters change. The gain helpers come first in the flow: their results are the s
 * and amplitude arguments of the shelves and the peak.
 */
#include "Orvel/Audio/DSP/Algorithm/BiquadDesign.h"

#include <cmath>

namespace Orvel::Audio::DSP::Algorithm
{

namespace
{

// sqrt(2) / 2, computed once as sqrt(2) * 0.5.
const double kHalfSqrt2 = std::sqrt(2.0) * 0.5;

} // namespace

float ShelfAmplitudeRoot(float gaindB)
{
    // For 20 dB the exponent is 0.25 and the result about 1.778. The shelves square it to 3.162,
    // and their full gain is that value squared, 10, which is 20 dB again.
    return std::pow(10.0f, gaindB * 0.25f * 0.05f);
}

float PeakAmplitude(float gaindB)
{
    return std::pow(10.0f, gaindB * 0.5f * 0.05f);
}

SBiquadCoefficients ComputeHighShelf(float w, float s)
{
    const double angle = BoundAngle(w);
    const double c = std::cos(angle);
    const double sn = std::sin(angle);
    const double a = s * s;
    // s is already the root of a, so no square root is needed. With s = 1 (0 dB) b0 is 1, b1 = -o1
    // and b2 = -o2, and the section passes its input unchanged.
    const double beta = 2.0 * s * sn * kHalfSqrt2;
    const double a0 = (a + 1.0) - (a - 1.0) * c + beta;
    SBiquadCoefficients r;
    r.b0 = a * ((a + 1.0) + (a - 1.0) * c + beta) / a0;
    r.b1 = -2.0 * a * ((a - 1.0) + (a + 1.0) * c) / a0;
    r.b2 = a * ((a + 1.0) + (a - 1.0) * c - beta) / a0;
    r.o1 = -2.0 * ((a - 1.0) - (a + 1.0) * c) / a0;
    r.o2 = -((a + 1.0) - (a - 1.0) * c - beta) / a0;
    return r;
}

SBiquadCoefficients ComputeLowShelf(float w, float s)
{
    const double angle = BoundAngle(w);
    const double c = std::cos(angle);
    const double sn = std::sin(angle);
    const double a = s * s;
    const double beta = 2.0 * s * sn * kHalfSqrt2;
    // The cosine terms have the opposite signs to the high shelf's, which puts the gain a * a at 0
    // Hz and leaves 1 at half the sample rate.
    const double a0 = (a + 1.0) + (a - 1.0) * c + beta;
    SBiquadCoefficients r;
    r.b0 = a * ((a + 1.0) - (a - 1.0) * c + beta) / a0;
    r.b1 = 2.0 * a * ((a - 1.0) - (a + 1.0) * c) / a0;
    r.b2 = a * ((a + 1.0) - (a - 1.0) * c - beta) / a0;
    r.o1 = 2.0 * ((a - 1.0) + (a + 1.0) * c) / a0;
    r.o2 = -((a + 1.0) + (a - 1.0) * c - beta) / a0;
    return r;
}

SBiquadCoefficients ComputeHighPass(float w)
{
    const double angle = BoundAngle(w);
    const double c = std::cos(angle);
    const double alpha = std::sin(angle) * kHalfSqrt2;
    const double a0 = 1.0 + alpha;
    SBiquadCoefficients r;
    r.b0 = (1.0 + c) * 0.5 / a0;
    // b0 + b1 + b2 is 0, so a constant input is cancelled.
    r.b1 = -(1.0 + c) / a0;
    r.b2 = r.b0;
    r.o1 = 2.0 * c / a0;
    r.o2 = -(1.0 - alpha) / a0;
    return r;
}

SBiquadCoefficients ComputeLowPass(float w)
{
    const double angle = BoundAngle(w);
    const double c = std::cos(angle);
    const double alpha = std::sin(angle) * kHalfSqrt2;
    const double a0 = 1.0 + alpha;
    SBiquadCoefficients r;
    r.b0 = (1.0 - c) * 0.5 / a0;
    r.b1 = (1.0 - c) / a0;
    r.b2 = r.b0;
    r.o1 = 2.0 * c / a0;
    r.o2 = -(1.0 - alpha) / a0;
    return r;
}

SBiquadCoefficients ComputePeak(float w, float h, float amplitude)
{
    const double angle = BoundAngle(w);
    const double c = std::cos(angle);
    const double alpha = std::sin(angle) * h;
    const double a = amplitude;
    // With a dividing alpha here and multiplying it in b0 and b2, the gain is a * a at the center
    // and 1 at 0 Hz. The amplitude must not be 0.
    const double a0 = 1.0 + alpha / a;
    SBiquadCoefficients r;
    r.b0 = (1.0 + alpha * a) / a0;
    r.b1 = -2.0 * c / a0;
    r.b2 = (1.0 - alpha * a) / a0;
    r.o1 = 2.0 * c / a0;
    r.o2 = -(1.0 - alpha / a) / a0;
    return r;
}

} // namespace Orvel::Audio::DSP::Algorithm
