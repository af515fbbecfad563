#pragma once

#include <cstdint>
#include <cstring>

namespace Orvel::Audio::DSP
{

// 0 for a float whose exponent bits are all zero (a subnormal or a signed zero),
// the value itself otherwise. Applied before a recursive result is stored.
inline float FlushSubnormal(float value)
{
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return (bits & 0x7F800000u) == 0 ? 0.0f : value;
}

// 0 for a double whose exponent field is 0 or 1, the value itself otherwise.
inline double FlushSubnormal(double value)
{
    uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return (bits & 0x7FF0000000000000ull) <= 0x0010000000000000ull ? 0.0 : value;
}

} // namespace Orvel::Audio::DSP
