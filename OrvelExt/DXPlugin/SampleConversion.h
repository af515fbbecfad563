#pragma once

// The processor's arithmetic, free of any platform type: the sample
// conversions between the host's interleaved samples and floats, the silence
// test, and the per-parameter step of the parameter push.

#include "OrvelExt/DXPlugin/MediaTypeCheck.h"
#include "OrvelExt/DXPlugin/ParamEnvelope.h"

#include <cstdint>

namespace OrvelExt::DXPlugin
{

// 1/32767 and 1/127 as floats: the scale of 16-bit and of 8-bit samples.
inline constexpr float kInt16ToFloat = 3.0518509e-05f;
inline constexpr float kUInt8ToFloat = 0.007874016f;
// The largest magnitude a silent sample may have.
inline constexpr float kSilenceThreshold = 1e-10f;

// The sample types the processor converts.
enum class ESampleType
{
    None,    // nothing the processor can convert
    UInt8,   // 8-bit unsigned, 128 is zero
    Int16,   // 16-bit signed, little-endian
    Float32, // 32-bit IEEE float
};

// The sample type of a format: 8 and 16 bits are integers (the format tag is
// checked by the pins), 32 bits with the IEEE float tag are floats.
ESampleType GetSampleType(uint16_t formatTag, uint16_t bitsPerSample);
// Bytes of one sample of 'type' (0 for None).
int GetSampleBytes(ESampleType type);

// count 16-bit samples (little-endian, any alignment) into floats: x / 32767.
void ConvertInt16ToFloat(const uint8_t* samples, float* out, int64_t count);
// count 8-bit samples into floats: (x - 128) / 127.
void ConvertUInt8ToFloat(const uint8_t* samples, float* out, int64_t count);

// Clips each float to [-1, 1] (written back; NaN becomes 0), then writes it as
// a 16-bit sample: x * 32767 (exact in double) rounded to the nearest step,
// halves away from zero. A sample read by ConvertInt16ToFloat comes back
// unchanged (-32768 as -32767).
void ConvertFloatToInt16(float* floats, uint8_t* samples, int64_t count);
// The same for 8 bits: x * 127 rounded to the nearest step, plus 128.
void ConvertFloatToUInt8(float* floats, uint8_t* samples, int64_t count);

// Every one of the count floats has a magnitude of at most 1e-10 (an empty
// buffer is silent; NaN is not).
bool IsSilent(const float* floats, int64_t count);

// What one block input parameter receives for a buffer.
struct SParamPush
{
    // The value at the buffer's first frame.
    float value;
    // Change per frame.
    float slope;
    // Change of the slope per frame.
    float curvature;
    // The effective value differs from the last pushed one.
    bool changed;
    // The change was set directly and becomes a ramp across the buffer.
    bool ramp;
};

// The push of one parameter for a buffer of 'frames' frames, given its
// envelope's state and the value pushed last: the effective value with the
// envelope's own slope and curvature while the envelope is in control (curved
// and neither set nor captured); a value that was set directly (set or
// captured) and changed becomes a linear ramp from the last value across the
// buffer (not for 0 frames, where the value is taken at once). A slope or
// curvature below the smallest normal float is 0.
SParamPush ComputeParamPush(const SEnvelopeState& state, float lastPushed, int frames);

// The order of the variations handed to the block: 3 when a curvature is not
// 0, else 2 when a slope is not 0, else 1 when a value changed, else 0.
int ChooseVariationsOrder(bool anyCurvature, bool anySlope, bool anyChange);

} // namespace OrvelExt::DXPlugin
