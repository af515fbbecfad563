#pragma once

#include <cmath>

#include "Orvel/Audio/DSP/ParamsInfo.h"
#include "Orvel/Containers/ValueVector.h"
#include "Orvel/DataModel/Objects/ParamInfo.h"

namespace Orvel::Audio::DSP::Filters
{

// A continuous input or output descriptor without a format string.
inline CDSPParamInfo ContinuousParam(float min, float max, float defaultValue, const char* name,
                                     const char* unit)
{
    return CDSPParamInfo(DataModel::Objects::eParamContinuous, min, max, defaultValue, name, unit, "");
}

// Entry index of a parameter set; in the ramp sets (set > 0) a value that is not
// finite counts as no change.
inline float RampEntryValue(const Containers::TIConstValueVector<float>& values, int index, int set)
{
    const float v = values.GetValue(index);
    return (set > 0 && !std::isfinite(v)) ? 0.0f : v;
}

} // namespace Orvel::Audio::DSP::Filters
