#pragma once

// Driving a mono block in the filter tests: streams over vectors, parameter
// variations from lists of values, and the textbook section a biquad block
// should realize.

#include "Orvel/Audio/DSP/AudioStream.h"
#include "Orvel/Audio/DSP/Filter.h"
#include "Orvel/Audio/DSP/ParamsValues.h"
#include "Orvel/Audio/DSP/ParamsVariations.h"

#include <initializer_list>
#include <vector>

#include "Orvel/Audio/DSP/Algorithm/CookbookReference.h"

namespace Orvel::Audio::DSP::Testing
{

// Runs one Process call of x.size() samples; the output replaces y (sized to x).
inline void RunBlock(IFilter& block, const std::vector<float>& x, std::vector<float>& y,
                     const IParamsVariations* variations = nullptr)
{
    y.assign(x.size(), -7.0f);
    CAudioStream in(const_cast<float*>(x.data()), 0, static_cast<int>(x.size()));
    CAudioStream out(y.data(), 0, static_cast<int>(y.size()));
    CAudioStreams inputs(1, &in), outputs(1, &out);
    block.Process(inputs, outputs, static_cast<int>(x.size()), variations);
}

inline std::vector<float> RunBlock(IFilter& block, const std::vector<float>& x,
                                   const IParamsVariations* variations = nullptr)
{
    std::vector<float> y;
    RunBlock(block, x, y, variations);
    return y;
}

inline std::vector<float> Impulse(int n, float height = 1.0f)
{
    std::vector<float> x(static_cast<size_t>(n), 0.0f);
    if (n > 0)
        x[0] = height;
    return x;
}

// A fixed set of variation entries.
class CVariations : public CParamsVariations
{
public:
    CVariations(std::initializer_list<std::vector<float>> entries)
        : CParamsVariations(static_cast<int>(entries.size()),
                            entries.size() ? static_cast<int>(entries.begin()->size()) : 0)
    {
        int i = 0;
        for (const std::vector<float>& entry : entries)
        {
            for (int k = 0; k < static_cast<int>(entry.size()); ++k)
                GetEntry(i)->SetValue(k, entry[static_cast<size_t>(k)]);
            ++i;
        }
    }
};

inline CParamsValues Values(std::initializer_list<float> values)
{
    const std::vector<float> v(values);
    return CParamsValues(static_cast<int>(v.size()), v.data());
}

} // namespace Orvel::Audio::DSP::Testing
