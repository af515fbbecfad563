#pragma once

#include <bit>
#include <cstdint>

// Exponent tests on double-precision values for the recursive paths that run
// in double: a value whose exponent field is 0 or 1 (magnitude below
// 2^-1021, subnormals included) is stored as 0; one whose field is all ones
// is infinite or NaN.

namespace Orvel::Audio::DSP::Algorithm
{

inline uint32_t DoubleExponentField(double value)
{
    return uint32_t(std::bit_cast<uint64_t>(value) >> 52) & 0x7FFu;
}

// True for +-0, every subnormal and every magnitude below 2^-1021.
inline bool IsTinyDouble(double value)
{
    return DoubleExponentField(value) <= 1u;
}

// True for both infinities and every NaN.
inline bool IsNonFiniteDouble(double value)
{
    return DoubleExponentField(value) == 0x7FFu;
}

// The value, or 0 when it is tiny.
inline double FlushTinyDouble(double value)
{
    return IsTinyDouble(value) ? 0.0 : value;
}

} // namespace Orvel::Audio::DSP::Algorithm
