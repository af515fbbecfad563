/*
 * Converts a linear level to dB through a lookup table filled once with 20 log10 x, so a call
 * costs only a clamp, an index and a linear blend.
 */
#include "Orvel/Audio/DSP/Algorithm/FastTodB.h"

#include <cmath>

#include "Orvel/Core/LookupTable.h"

namespace Orvel::Audio::DSP::Algorithm
{

namespace
{

constexpr int kTablePoints = 2048;

class CTodBSource
{
public:
    float Evaluate(float x) const { return 20.0f * std::log10(x); }
};

const Core::CLinearLookupTable& GetTodBTable()
{
    // Declared before the table, so it is constructed first and destroyed last and the pointer
    // given to the table stays valid.
    static const CTodBSource source;
    static const Core::CLinearLookupTable table(kTablePoints, &source, std::pow(10.0f, -3.0f),
                                                std::pow(10.0f, 0.0f));
    return table;
}

// Built with the module, so that no first use happens on an audio thread.
const Core::CLinearLookupTable& s_table = GetTodBTable();

} // namespace

float FastTodB(float x)
{
    (void)s_table;
    const Core::CLinearLookupTable& table = GetTodBTable();
    const float lower = table.GetXMin();
    // Must precede the integer conversion, which is undefined for NaN or a value outside the int
    // range.
    const float clamped = table.Clamp(x);
    const float position = (clamped - lower) * table.GetScale();
    int i = static_cast<int>(position);
    if (i > kTablePoints - 1)
        i = kTablePoints - 1;
    const float fraction = position - static_cast<float>(i);
    const float* t = table.GetArray();
    // Entries are evenly spaced in x, about 0.0005 apart, so the first step alone spans about 3.5
    // dB; the chord never lies above the true logarithm.
    return t[i] + (t[i + 1] - t[i]) * fraction;
}

} // namespace Orvel::Audio::DSP::Algorithm
