#pragma once

#include "Orvel/Audio/DSP/Filters/BiquadDesigns.h"

namespace Orvel::Audio::DSP::Filters
{

// A peaking (bell) equalizer with Q = 1 / bandwidth. Inputs: 0 "Frequency"
// (Hz, 20 to 16000, default 500), 1 "Bandwidth" (Octave, 0.01 to 5, default
// 1), 2 "Gain" (dB, -40 to 40, default 0).
class CPeakFilter : public TBiquadDesignFilter<SPeakDesign>
{
public:
    enum
    {
        eFrequency = 0,
        eBandwidth,
        eGain,
        eParamCount
    };

    CPeakFilter();
    CPeakFilter(const CPeakFilter& other) = default;
    CPeakFilter& operator=(const CPeakFilter& other) = default;

    IFilter* Clone() const override;
    const DataModel::Objects::IConstProductInfo& GetProductInfo() const override;
};

} // namespace Orvel::Audio::DSP::Filters
