#pragma once

#include <cmath>
#include <cstdint>

// The bounded arithmetic of the layout engine. Sizes are whole pixels from 0
// to kMaxExtent, coordinates from -kMaxCoordinate to kMaxCoordinate, margins
// and spacings from -kMaxExtent to kMaxExtent; sums are formed in 64 bits and
// brought back into these ranges, so no input (zero, negative or huge sizes,
// margins, positions, ratios or flexes) overflows or gives a negative size.

namespace Orvel::Layout
{

constexpr int32_t kMaxExtent = 1 << 26;
constexpr int32_t kMaxCoordinate = 1 << 28;

inline int32_t ClampTo(int64_t value, int32_t low, int32_t high)
{
    return value < low ? low : (value > high ? high : static_cast<int32_t>(value));
}

// A size in 0 .. kMaxExtent.
inline int32_t ClampExtent(int64_t value)
{
    return ClampTo(value, 0, kMaxExtent);
}

// A margin or a spacing in -kMaxExtent .. kMaxExtent.
inline int32_t ClampGap(int64_t value)
{
    return ClampTo(value, -kMaxExtent, kMaxExtent);
}

// A coordinate in -kMaxCoordinate .. kMaxCoordinate.
inline int32_t ClampCoordinate(int64_t value)
{
    return ClampTo(value, -kMaxCoordinate, kMaxCoordinate);
}

// trunc(float(extent) x ratio) as a size: NaN gives 0, the result is clamped
// to 0 .. kMaxExtent.
inline int32_t RatioExtent(int64_t extent, float ratio)
{
    const float product = static_cast<float>(extent) * ratio;
    if (!(product > 0.0f))
        return 0;
    if (product >= static_cast<float>(kMaxExtent))
        return kMaxExtent;
    return static_cast<int32_t>(product);
}

// Rounds halves away from zero, saturating at +-kMaxExtent (NaN gives 0).
inline int32_t RoundAwayFromZero(double value)
{
    if (!(value == value))
        return 0;
    if (value >= kMaxExtent)
        return kMaxExtent;
    if (value <= -kMaxExtent)
        return -kMaxExtent;
    return static_cast<int32_t>(value >= 0.0 ? value + 0.5 : value - 0.5);
}

// The flex that takes part in sharing: finite and above 0, else none.
inline double EffectiveFlex(float flex)
{
    return std::isfinite(flex) && flex > 0.0f ? static_cast<double>(flex) : 0.0;
}

// Equality of stored floats in which NaN equals NaN (a setter given the NaN
// it holds changes nothing).
inline bool SameFloat(float a, float b)
{
    return a == b || (a != a && b != b);
}

} // namespace Orvel::Layout
