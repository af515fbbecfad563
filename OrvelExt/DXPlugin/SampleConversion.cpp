/*
 * Converts between a host's packed 8-bit or 16-bit samples and floats, tests buffers for silence
 * and works out how a parameter moves across a buffer. The way in only scales; the way out first
 * clips the caller's floats in place, then rounds and stores them. The parameter step picks
 * between an envelope's own slope and a ramp made from a sudden change, and the order function
 * reduces the results to one number. Nothing here holds state, so results depend on the arguments
 * alone.
 */
#include "OrvelExt/DXPlugin/SampleConversion.h"

#include "Orvel/Audio/DSP/ParamsVariations.h"

#include <cmath>
#include <cstring>

namespace OrvelExt::DXPlugin
{

namespace
{

inline int16_t LoadInt16(const uint8_t* p)
{
    // Built byte by byte, so neither alignment nor the machine's byte order matters: the bytes 00
    // 80 give 0x8000, which is -32768.
    return int16_t(uint16_t(p[0]) | uint16_t(uint16_t(p[1]) << 8));
}

inline void StoreInt16(uint8_t* p, int16_t value)
{
    const uint16_t bits = uint16_t(value);
    p[0] = uint8_t(bits & 0xFF);
    p[1] = uint8_t(bits >> 8);
}

// [-1, 1]; NaN becomes 0.
inline float Clip(float x)
{
    if (x > 1.0f)
        return 1.0f;
    if (x < -1.0f)
        return -1.0f;
    // NaN fails both comparisons above and gets here, where it is the one value that differs from
    // itself.
    if (x != x)
        return 0.0f;
    return x;
}

// The nearest whole number of a clipped sample times its scale, halves away
// from zero.
inline int RoundScaled(double scaled)
{
    // The cast cuts towards zero, so the half is added away from zero: 2.5 becomes 3 and -2.5
    // becomes -3.
    return int(scaled >= 0.0 ? scaled + 0.5 : scaled - 0.5);
}

inline int16_t ToInt16(float& x)
{
    // The reference writes the clipped value back into the caller's buffer. Clipping also keeps
    // the product within -32767 to 32767, so the narrowing cannot overflow.
    x = Clip(x);
    return int16_t(RoundScaled(double(x) * 32767.0));
}

inline uint8_t ToUInt8(float& x)
{
    x = Clip(x);
    // The result lies between 1 and 255: -1 gives -127 + 128 = 1, 0 gives 128 and 1 gives 255.
    return uint8_t(RoundScaled(double(x) * 127.0) + 128);
}

} // namespace

ESampleType GetSampleType(uint16_t formatTag, uint16_t bitsPerSample)
{
    switch (bitsPerSample)
    {
    case 8:
        return formatTag == kWaveFormatIeeeFloat ? ESampleType::None : ESampleType::UInt8;
    case 16:
        return formatTag == kWaveFormatIeeeFloat ? ESampleType::None : ESampleType::Int16;
    case 32:
        return formatTag == kWaveFormatIeeeFloat ? ESampleType::Float32 : ESampleType::None;
    default:
        return ESampleType::None;
    }
}

int GetSampleBytes(ESampleType type)
{
    switch (type)
    {
    case ESampleType::UInt8:
        return 1;
    case ESampleType::Int16:
        return 2;
    case ESampleType::Float32:
        return 4;
    default:
        return 0;
    }
}

void ConvertInt16ToFloat(const uint8_t* samples, float* out, int64_t count)
{
    int64_t i = 0;
    // Four samples a pass, then the rest singly: with a count of 6 this loop handles 0 to 3 and
    // the next one 4 and 5. The other converters are built the same way.
    for (; i + 4 <= count; i += 4)
    {
        const uint8_t* p = samples + 2 * i;
        out[i] = float(LoadInt16(p)) * kInt16ToFloat;
        out[i + 1] = float(LoadInt16(p + 2)) * kInt16ToFloat;
        out[i + 2] = float(LoadInt16(p + 4)) * kInt16ToFloat;
        out[i + 3] = float(LoadInt16(p + 6)) * kInt16ToFloat;
    }
    for (; i < count; ++i)
        out[i] = float(LoadInt16(samples + 2 * i)) * kInt16ToFloat;
}

void ConvertUInt8ToFloat(const uint8_t* samples, float* out, int64_t count)
{
    int64_t i = 0;
    for (; i + 4 <= count; i += 4)
    {
        out[i] = float(int(samples[i]) - 128) * kUInt8ToFloat;
        out[i + 1] = float(int(samples[i + 1]) - 128) * kUInt8ToFloat;
        out[i + 2] = float(int(samples[i + 2]) - 128) * kUInt8ToFloat;
        out[i + 3] = float(int(samples[i + 3]) - 128) * kUInt8ToFloat;
    }
    for (; i < count; ++i)
        out[i] = float(int(samples[i]) - 128) * kUInt8ToFloat;
}

void ConvertFloatToInt16(float* floats, uint8_t* samples, int64_t count)
{
    int64_t i = 0;
    for (; i + 4 <= count; i += 4)
    {
        uint8_t* p = samples + 2 * i;
        StoreInt16(p, ToInt16(floats[i]));
        StoreInt16(p + 2, ToInt16(floats[i + 1]));
        StoreInt16(p + 4, ToInt16(floats[i + 2]));
        StoreInt16(p + 6, ToInt16(floats[i + 3]));
    }
    for (; i < count; ++i)
        StoreInt16(samples + 2 * i, ToInt16(floats[i]));
}

void ConvertFloatToUInt8(float* floats, uint8_t* samples, int64_t count)
{
    int64_t i = 0;
    for (; i + 4 <= count; i += 4)
    {
        samples[i] = ToUInt8(floats[i]);
        samples[i + 1] = ToUInt8(floats[i + 1]);
        samples[i + 2] = ToUInt8(floats[i + 2]);
        samples[i + 3] = ToUInt8(floats[i + 3]);
    }
    for (; i < count; ++i)
        samples[i] = ToUInt8(floats[i]);
}

bool IsSilent(const float* floats, int64_t count)
{
    // The test is negated on purpose: a comparison with NaN is false, so NaN counts as sound,
    // which a plain "greater than" would miss.
    for (int64_t i = 0; i < count; ++i)
        if (!(std::fabs(floats[i]) <= kSilenceThreshold))
            return false;
    return true;
}

SParamPush ComputeParamPush(const SEnvelopeState& state, float lastPushed, int frames)
{
    SParamPush push;
    const bool direct = state.set || state.captured;
    push.value = state.effectiveValue;
    const bool inControl = state.curved && !direct;
    push.slope = inControl ? float(state.slope) : 0.0f;
    push.curvature = inControl ? float(state.curvature) : 0.0f;
    push.changed = state.effectiveValue != lastPushed;
    push.ramp = false;
    // The buffer starts at the old value and climbs to the new one. From 0.25 to 0.75 over 100
    // frames the slope is 0.005; frame 99 has 0.745, and the target falls on the first frame of
    // the next buffer.
    if (push.changed && direct && frames > 0)
    {
        const double inverse = 1.0 / double(frames);
        push.value = lastPushed;
        push.slope = float(double(state.effectiveValue - lastPushed) * inverse);
        push.curvature = 0.0f;
        push.ramp = true;
    }
    push.slope = Orvel::Audio::DSP::FlushSubnormalIncrement(push.slope);
    push.curvature = Orvel::Audio::DSP::FlushSubnormalIncrement(push.curvature);
    return push;
}

int ChooseVariationsOrder(bool anyCurvature, bool anySlope, bool anyChange)
{
    if (anyCurvature)
        return 3;
    if (anySlope)
        return 2;
    if (anyChange)
        return 1;
    return 0;
}

} // namespace OrvelExt::DXPlugin
