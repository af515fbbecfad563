#include "Orvel/Math/Random.h"

#include <cstdlib>
#include <ctime>

namespace Orvel::Math
{

namespace
{

// A draw of 15 bits, whatever the run-time's RAND_MAX is (32767 with the
// Windows run-time, 2^31 - 1 with glibc).
int Draw15()
{
    int r = std::rand();
#if RAND_MAX > 32767
    r = (r >> 16) & 0x7FFF;
#endif
    return r;
}

} // namespace

CRandom::CRandom()
{
    std::srand(static_cast<unsigned>(std::clock()));
    std::srand(static_cast<unsigned>(std::rand()));
    const int r = std::rand();
    for (int i = 0; i < r % 10; ++i)
        std::rand();
}

float CRandom::GetValue(float min, float max) const
{
    const float value = static_cast<float>(Draw15()) * (1.0f / 32767.0f) * (max - min) + min;
    // Keep rounding from stepping past the ends of the range.
    const float low = min < max ? min : max;
    const float high = min < max ? max : min;
    if (value < low)
        return low;
    if (value > high)
        return high;
    return value;
}

} // namespace Orvel::Math
