/*
 * Declares two shelving equalizers that differ in the design class handed to TBiquadDesignFilter
 * and share one input layout.
 */
#pragma once

#include "Orvel/Audio/DSP/Filters/BiquadDesigns.h"

namespace Orvel::Audio::DSP::Filters
{

// Slope-1 shelving equalizers. Inputs: 0 "Frequency" (Hz, 10 to 22000,
// default 500), 1 "Gain" (dB, -40 to 40, default 0).
class CHighShelfFilter : public TBiquadDesignFilter<CHighShelfDesign>
{
public:
    enum
    {
        // The position is the index of the value in a parameter vector. A new input goes before
        // eParamCount, which then stays equal to the number of inputs, 2 here.
        eFrequency = 0,
        eGain,
        eParamCount
    };

    CHighShelfFilter();
    CHighShelfFilter(const CHighShelfFilter& other) = default;
    CHighShelfFilter& operator=(const CHighShelfFilter& other) = default;

    IFilter* Clone() const override;
    const DataModel::Objects::IConstProductInfo& GetProductInfo() const override;
};

class CLowShelfFilter : public TBiquadDesignFilter<CLowShelfDesign>
{
public:
    enum
    {
        // Same indices as in the high shelf, so a value vector has the same layout for both.
        eFrequency = 0,
        eGain,
        eParamCount
    };

    CLowShelfFilter();
    CLowShelfFilter(const CLowShelfFilter& other) = default;
    CLowShelfFilter& operator=(const CLowShelfFilter& other) = default;

    IFilter* Clone() const override;
    const DataModel::Objects::IConstProductInfo& GetProductInfo() const override;
};

} // namespace Orvel::Audio::DSP::Filters
