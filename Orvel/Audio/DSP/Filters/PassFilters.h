/*
 * Binds a high-pass and a low-pass design to the shared biquad filter template, leaving each class
 * only its construction, its cloning and its product description to supply.
 */
#pragma once

#include "Orvel/Audio/DSP/Filters/BiquadDesigns.h"

namespace Orvel::Audio::DSP::Filters
{

// Second-order cut filters with Q = 1/sqrt(2). Input: 0 "Frequency" (Hz, 10
// to 22000, default 500).
class CHighPassFilter : public TBiquadDesignFilter<CHighPassDesign>
{
public:
    enum
    {
        eFrequency = 0,
        eParamCount
    };

    CHighPassFilter();
    CHighPassFilter(const CHighPassFilter& other) = default;
    CHighPassFilter& operator=(const CHighPassFilter& other) = default;

    IFilter* Clone() const override;
    const DataModel::Objects::IConstProductInfo& GetProductInfo() const override;
};

// Takes the same single parameter as CHighPassFilter, at the same index 0; the design type given
// to the template is what sets the two apart.
class CLowPassFilter : public TBiquadDesignFilter<CLowPassDesign>
{
public:
    enum
    {
        eFrequency = 0,
        eParamCount
    };

    CLowPassFilter();
    CLowPassFilter(const CLowPassFilter& other) = default;
    CLowPassFilter& operator=(const CLowPassFilter& other) = default;

    IFilter* Clone() const override;
    const DataModel::Objects::IConstProductInfo& GetProductInfo() const override;
};

} // namespace Orvel::Audio::DSP::Filters
