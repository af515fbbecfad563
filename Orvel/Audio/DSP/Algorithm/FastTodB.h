#pragma once

namespace Orvel::Audio::DSP::Algorithm
{

// 20 log10 x by table: linear interpolation in 2048 points over
// [0.001, 1]. Inputs above 1 read as 1 (0 dB); inputs below 0.001, negative
// inputs and NaN read as 0.001 (-60 dB). The table is built once, when the
// module loads; a call allocates nothing.
float FastTodB(float x);

} // namespace Orvel::Audio::DSP::Algorithm
