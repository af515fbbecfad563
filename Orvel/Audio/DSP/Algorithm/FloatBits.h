#pragma once

#include <bit>
#include <cstdint>

// Exponent tests on single-precision values, used wherever a recursive audio
// path decides what it may store: a value whose exponent bits are all zero is
// 0 or subnormal, one whose exponent bits are all one is infinite or NaN.

namespace Orvel::Audio::DSP::Algorithm
{

constexpr uint32_t kFloatExponentMask = 0x7F800000u;

// True for +0, -0 and every subnormal float.
inline bool HasZeroExponent(float value)
{
    return (std::bit_cast<uint32_t>(value) & kFloatExponentMask) == 0u;
}

// True for both infinities and every NaN.
inline bool HasFullExponent(float value)
{
    return (std::bit_cast<uint32_t>(value) & kFloatExponentMask) == kFloatExponentMask;
}

} // namespace Orvel::Audio::DSP::Algorithm
