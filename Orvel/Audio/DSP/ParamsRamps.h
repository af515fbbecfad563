#pragma once

#include "Orvel/Audio/DSP/Filter.h"
#include "Orvel/Audio/DSP/ParamsVariations.h"

namespace Orvel::Audio::DSP
{

// Keeps parameter ramps inside the descriptors' ranges. A ramp (entries 1 and 2)
// of parameter i whose trajectory over the n samples of a block would leave the
// range of descriptor i (its end value, or the turning point of a curved ramp) is
// replaced by a straight ramp from the entry-0 value to the end value clamped to
// the range. Entry 0 itself is never changed, and parameters without a
// descriptor are left alone.
//
// Returns 'source' when no ramp leaves its range (also without variations, with
// fewer than two entries or for n <= 0); otherwise 'scratch', which then holds
// the corrected copy. Allocates nothing once the scratch has reached the size of
// the variations.
const IParamsVariations* ClampVariationRamps(const IParamsVariations* source, const IConstParamsInfo& info,
                                             int n, CDynamicParamsVariations& scratch);

} // namespace Orvel::Audio::DSP
