#pragma once

#include "Orvel/Audio/DSP/Algorithm/FloatBits.h"

// One second-order recursive section in direct form I, in double precision:
//
//     y[n] = b0 x[n] + b1 x[n-1] + b2 x[n-2] + o1 y[n-1] + o2 y[n-2]
//
// The coefficients are normalized by a0 and the feedback ones are kept with
// the sign they have in the difference equation (o1 = -a1/a0, o2 = -a2/a0).
// The designs below are the slope-1 shelves, the Q = 1/sqrt(2) pass filters
// and the peaking filter with Q = 1/bandwidth, from the angular frequency w
// (radians per sample) and the amplitude parameters of each design.

namespace Orvel::Audio::DSP::Algorithm
{

struct SBiquadCoefficients
{
    double b0 = 0.0;
    double b1 = 0.0;
    double b2 = 0.0;
    double o1 = 0.0;
    double o2 = 0.0;

    bool operator==(const SBiquadCoefficients&) const = default;
};

// x[n-1], x[n-2], y[n-1], y[n-2].
struct SBiquadState
{
    double x1 = 0.0;
    double x2 = 0.0;
    double y1 = 0.0;
    double y2 = 0.0;

    bool operator==(const SBiquadState&) const = default;
};

// 2 pi in double.
constexpr double kTwoPi = 6.283185307179586;

// Highest normalized frequency (fraction of the sample rate) a design is
// computed at: just below half the sample rate, where the sine of w would
// reach 0 and the sections lose their stability.
constexpr double kMaxNormalizedFrequency = 0.499;

// The largest angle the designs use, kMaxNormalizedFrequency * 2 pi as a float.
constexpr float kMaxAngle = static_cast<float>(kMaxNormalizedFrequency * kTwoPi);

// w = frequency * inverse sample rate * 2 pi, computed in double and rounded
// to float. Increments of a frequency (ramps) go through the same product.
inline float FrequencyToAngle(float frequency, double inverseSampleRate)
{
    return static_cast<float>(static_cast<double>(frequency) * inverseSampleRate * kTwoPi);
}

// The angle a design is computed at: w itself, or kMaxAngle for any angle
// above it.
inline float BoundAngle(float w)
{
    return w > kMaxAngle ? kMaxAngle : w;
}

// Square root of a shelf's amplitude from its gain in dB: 10^(dB / 80), in
// float. The same formula turns a per-sample gain step into a factor.
float ShelfAmplitudeRoot(float gaindB);
// A peak's amplitude from its gain in dB: 10^(dB / 40), in float.
float PeakAmplitude(float gaindB);

// Each design takes w through BoundAngle first.
// s: square root of the shelf amplitude.
SBiquadCoefficients ComputeHighShelf(float w, float s);
SBiquadCoefficients ComputeLowShelf(float w, float s);
SBiquadCoefficients ComputeHighPass(float w);
SBiquadCoefficients ComputeLowPass(float w);
// h: half the bandwidth in octaves; amplitude: 10^(dB / 40).
SBiquadCoefficients ComputePeak(float w, float h, float amplitude);

// One step of the difference equation. The result is y rounded to float; the
// state shifts, and y[n-1] takes y unless the rounded result is 0 or
// subnormal (the result is then 0) or is not finite (the result is passed
// on): in both cases y[n-1] becomes 0, so no subnormal circulates and the
// section recovers from an infinite or NaN input once its inputs are finite
// again. Written for loops that keep c and s in locals.
inline float ProcessBiquadSample(const SBiquadCoefficients& c, SBiquadState& s, float input)
{
    const double x = input;
    const double y = c.b0 * x + c.b1 * s.x1 + c.b2 * s.x2 + c.o1 * s.y1 + c.o2 * s.y2;
    const float r = static_cast<float>(y);
    s.x2 = s.x1;
    s.x1 = x;
    s.y2 = s.y1;
    if (HasZeroExponent(r))
    {
        s.y1 = 0.0;
        return 0.0f;
    }
    if (HasFullExponent(r))
    {
        s.y1 = 0.0;
        return r;
    }
    s.y1 = y;
    return r;
}

} // namespace Orvel::Audio::DSP::Algorithm
