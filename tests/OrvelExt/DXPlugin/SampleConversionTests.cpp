// The processor's arithmetic: sample conversions at their ends and in
// between, clipping, the silence test, and the per-parameter push.

#include "OrvelExt/DXPlugin/SampleConversion.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

namespace
{

using namespace OrvelExt::DXPlugin;

// Independent forms of the conversions: the scales as 1/32767 and 1/127 in
// float, the output products exact in double and rounded to the nearest
// step, halves away from zero.
float Int16Reference(int16_t x)
{
    return float(x) * float(1.0 / 32767.0);
}
float UInt8Reference(uint8_t x)
{
    return float(int(x) - 128) * float(1.0 / 127.0);
}
float ClipReference(float x)
{
    if (std::isnan(x))
        return 0.0f;
    return x > 1.0f ? 1.0f : (x < -1.0f ? -1.0f : x);
}
int16_t ToInt16Reference(float x)
{
    return int16_t(std::round(double(ClipReference(x)) * 32767.0));
}
uint8_t ToUInt8Reference(float x)
{
    return uint8_t(std::round(double(ClipReference(x)) * 127.0) + 128.0);
}

std::vector<uint8_t> Int16Bytes(const std::vector<int16_t>& values)
{
    std::vector<uint8_t> bytes(values.size() * 2);
    for (size_t i = 0; i < values.size(); ++i)
    {
        const uint16_t v = uint16_t(values[i]);
        bytes[2 * i] = uint8_t(v & 0xFF);
        bytes[2 * i + 1] = uint8_t(v >> 8);
    }
    return bytes;
}

int16_t ReadInt16(const uint8_t* bytes, size_t index)
{
    return int16_t(uint16_t(bytes[2 * index]) | uint16_t(bytes[2 * index + 1] << 8));
}

TEST(SampleConversion, ScalesAreTheFloatsOfOneOver32767And127)
{
    EXPECT_EQ(kInt16ToFloat, float(1.0 / 32767.0));
    EXPECT_EQ(kUInt8ToFloat, float(1.0 / 127.0));
    EXPECT_EQ(kInt16ToFloat, 3.0518509e-05f);
    EXPECT_EQ(kUInt8ToFloat, 0.007874016f);
}

TEST(SampleConversion, Int16InputEnds)
{
    const std::vector<uint8_t> bytes = Int16Bytes({32767, -32768, 0, 1, -1, 16384});
    float out[6] = {};
    ConvertInt16ToFloat(bytes.data(), out, 6);
    EXPECT_EQ(1.0f, out[0]);
    EXPECT_LT(out[1], -1.0f);
    EXPECT_EQ(-32768.0f * kInt16ToFloat, out[1]);
    EXPECT_EQ(0.0f, out[2]);
    EXPECT_EQ(kInt16ToFloat, out[3]);
    EXPECT_EQ(-kInt16ToFloat, out[4]);
    EXPECT_EQ(16384.0f * kInt16ToFloat, out[5]);
}

TEST(SampleConversion, UInt8InputEnds)
{
    const uint8_t bytes[5] = {255, 0, 128, 129, 127};
    float out[5] = {};
    ConvertUInt8ToFloat(bytes, out, 5);
    EXPECT_FLOAT_EQ(1.0f, out[0]);
    EXPECT_EQ(127.0f * kUInt8ToFloat, out[0]);
    EXPECT_EQ(-128.0f * kUInt8ToFloat, out[1]);
    EXPECT_LT(out[1], -1.0f);
    EXPECT_EQ(0.0f, out[2]);
    EXPECT_EQ(kUInt8ToFloat, out[3]);
    EXPECT_EQ(-kUInt8ToFloat, out[4]);
}

TEST(SampleConversion, OutputClipsAndRoundsToTheNearestStep)
{
    struct SRow
    {
        float in;
        int16_t int16;
        uint8_t uint8;
        float clipped;
    };
    const float minus32768 = -32768.0f * kInt16ToFloat;
    const SRow rows[] = {
        {1.5f, 32767, 255, 1.0f},
        {-1.5f, -32767, 1, -1.0f},
        {1.0f, 32767, 255, 1.0f},
        {-1.0f, -32767, 1, -1.0f},
        {minus32768, -32767, 1, -1.0f},
        {0.0f, 0, 128, 0.0f},
        // 16383.5 and 63.5: halves go away from zero
        {0.5f, 16384, 192, 0.5f},
        {-0.5f, -16384, 64, -0.5f},
        // just below and above half a step
        {float(0.49 / 32767.0), 0, 128, float(0.49 / 32767.0)},
        {float(0.51 / 32767.0), 1, 128, float(0.51 / 32767.0)},
        {float(-0.51 / 32767.0), -1, 128, float(-0.51 / 32767.0)},
        {float(0.51 / 127.0), 132, 129, float(0.51 / 127.0)},
        {float(-0.51 / 127.0), -132, 127, float(-0.51 / 127.0)},
        // a float just below a whole step still gives that step
        {std::nextafter(100.0f / 32767.0f, 0.0f), 100, 128, std::nextafter(100.0f / 32767.0f, 0.0f)},
        {std::nextafter(0.999f, 0.0f), 32734, 255, std::nextafter(0.999f, 0.0f)},
        {std::numeric_limits<float>::infinity(), 32767, 255, 1.0f},
        {-std::numeric_limits<float>::infinity(), -32767, 1, -1.0f},
        {std::numeric_limits<float>::quiet_NaN(), 0, 128, 0.0f},
    };
    for (const SRow& row : rows)
    {
        SCOPED_TRACE(row.in);
        float f16 = row.in;
        uint8_t b16[2] = {};
        ConvertFloatToInt16(&f16, b16, 1);
        EXPECT_EQ(row.int16, ReadInt16(b16, 0));
        EXPECT_EQ(row.clipped, f16);
        float f8 = row.in;
        uint8_t b8 = 0;
        ConvertFloatToUInt8(&f8, &b8, 1);
        EXPECT_EQ(row.uint8, b8);
        EXPECT_EQ(row.clipped, f8);
    }
}

// Every count around the four-sample loop, from an odd address, against the
// independent forms.
TEST(SampleConversion, LoopsAndRemaindersAgreeWithTheReference)
{
    for (int count = 0; count <= 11; ++count)
    {
        SCOPED_TRACE(count);
        std::vector<int16_t> values;
        std::vector<uint8_t> bytes8;
        std::vector<float> floats;
        for (int i = 0; i < count; ++i)
        {
            values.push_back(int16_t((i * 7919) % 65536 - 32768));
            bytes8.push_back(uint8_t((i * 37 + 3) % 256));
            floats.push_back(-1.25f + 0.23f * float(i));
        }
        std::vector<uint8_t> raw16 = Int16Bytes(values);
        std::vector<uint8_t> shifted(raw16.size() + 1);
        if (!raw16.empty())
            std::memcpy(shifted.data() + 1, raw16.data(), raw16.size());
        std::vector<float> out16(size_t(count) + 1, -7.0f);
        ConvertInt16ToFloat(shifted.data() + 1, out16.data(), count);
        std::vector<float> out8(size_t(count) + 1, -7.0f);
        ConvertUInt8ToFloat(bytes8.data(), out8.data(), count);
        for (int i = 0; i < count; ++i)
        {
            EXPECT_EQ(Int16Reference(values[size_t(i)]), out16[size_t(i)]);
            EXPECT_EQ(UInt8Reference(bytes8[size_t(i)]), out8[size_t(i)]);
        }
        EXPECT_EQ(-7.0f, out16[size_t(count)]);
        EXPECT_EQ(-7.0f, out8[size_t(count)]);

        std::vector<float> f16 = floats;
        std::vector<uint8_t> o16(size_t(count) * 2 + 3, 0xAB);
        ConvertFloatToInt16(f16.data(), o16.data() + 1, count);
        std::vector<float> f8 = floats;
        std::vector<uint8_t> o8(size_t(count) + 1, 0xAB);
        ConvertFloatToUInt8(f8.data(), o8.data(), count);
        for (int i = 0; i < count; ++i)
        {
            EXPECT_EQ(ToInt16Reference(floats[size_t(i)]), ReadInt16(o16.data() + 1, size_t(i)));
            EXPECT_EQ(ToUInt8Reference(floats[size_t(i)]), o8[size_t(i)]);
            EXPECT_EQ(ClipReference(floats[size_t(i)]), f16[size_t(i)]);
        }
        EXPECT_EQ(0xAB, o16[0]);
        EXPECT_EQ(0xAB, o16[size_t(count) * 2 + 1]);
        EXPECT_EQ(0xAB, o8[size_t(count)]);
    }
}

// Every 16-bit and every 8-bit value read and written back is unchanged,
// except -32768 and 0, the one value of each below -1, which clip to -32767
// and 1.
TEST(SampleConversion, EveryIntegerSampleComesBackUnchanged)
{
    std::vector<int16_t> all16;
    for (int x = -32768; x <= 32767; ++x)
        all16.push_back(int16_t(x));
    const std::vector<uint8_t> in16 = Int16Bytes(all16);
    std::vector<float> f16(all16.size());
    ConvertInt16ToFloat(in16.data(), f16.data(), int64_t(f16.size()));
    std::vector<uint8_t> out16(in16.size());
    ConvertFloatToInt16(f16.data(), out16.data(), int64_t(f16.size()));
    int changed = 0;
    for (size_t i = 0; i < all16.size(); ++i)
    {
        const int expected = all16[i] == -32768 ? -32767 : all16[i];
        if (ReadInt16(out16.data(), i) != expected && ++changed <= 5)
            ADD_FAILURE() << all16[i] << " came back as " << ReadInt16(out16.data(), i);
    }
    EXPECT_EQ(0, changed);

    std::vector<uint8_t> all8;
    for (int x = 0; x <= 255; ++x)
        all8.push_back(uint8_t(x));
    std::vector<float> f8(all8.size());
    ConvertUInt8ToFloat(all8.data(), f8.data(), int64_t(f8.size()));
    std::vector<uint8_t> out8(all8.size());
    ConvertFloatToUInt8(f8.data(), out8.data(), int64_t(f8.size()));
    for (size_t i = 0; i < all8.size(); ++i)
        EXPECT_EQ(all8[i] == 0 ? 1 : all8[i], out8[i]) << int(all8[i]);
}

TEST(SampleConversion, SampleTypes)
{
    EXPECT_EQ(ESampleType::Int16, GetSampleType(kWaveFormatPcm, 16));
    EXPECT_EQ(ESampleType::Int16, GetSampleType(kWaveFormatExtensible, 16));
    EXPECT_EQ(ESampleType::UInt8, GetSampleType(kWaveFormatPcm, 8));
    EXPECT_EQ(ESampleType::Float32, GetSampleType(kWaveFormatIeeeFloat, 32));
    EXPECT_EQ(ESampleType::None, GetSampleType(kWaveFormatPcm, 32));
    EXPECT_EQ(ESampleType::None, GetSampleType(kWaveFormatPcm, 24));
    EXPECT_EQ(ESampleType::None, GetSampleType(kWaveFormatIeeeFloat, 64));
    EXPECT_EQ(ESampleType::None, GetSampleType(kWaveFormatIeeeFloat, 16));
    EXPECT_EQ(2, GetSampleBytes(ESampleType::Int16));
    EXPECT_EQ(1, GetSampleBytes(ESampleType::UInt8));
    EXPECT_EQ(4, GetSampleBytes(ESampleType::Float32));
    EXPECT_EQ(0, GetSampleBytes(ESampleType::None));
}

TEST(SampleConversion, SilenceIsEveryMagnitudeAtMostOneTenBillionth)
{
    struct SRow
    {
        std::vector<float> values;
        bool silent;
    };
    const SRow rows[] = {
        {{}, true},
        {{0.0f, -0.0f, 0.0f}, true},
        {{1e-10f, -1e-10f, 5e-11f, 0.0f, 1e-12f}, true},
        {{0.0f, 0.0f, 0.0f, 0.0f, 1.5e-10f}, false},
        {{-2e-10f}, false},
        {{0.0f, std::numeric_limits<float>::quiet_NaN()}, false},
        {{kInt16ToFloat}, false},
    };
    int row = 0;
    for (const SRow& r : rows)
    {
        SCOPED_TRACE(row++);
        EXPECT_EQ(r.silent, IsSilent(r.values.data(), int64_t(r.values.size())));
    }
}

SEnvelopeState State(float effective, double slope, double curvature, bool curved, bool set, bool captured)
{
    SEnvelopeState s{};
    s.effectiveValue = effective;
    s.value = effective;
    s.slope = slope;
    s.curvature = curvature;
    s.curved = curved;
    s.set = set;
    s.captured = captured;
    return s;
}

TEST(SampleConversion, ParamPushRampsDirectChangesAndKeepsEnvelopeShapes)
{
    struct SRow
    {
        const char* name;
        SEnvelopeState state;
        float last;
        int frames;
        SParamPush expected;
    };
    const SRow rows[] = {
        {"set change ramps",
         State(2.0f, 0.0, 0.0, true, true, false),
         1.0f,
         64,
         {1.0f, float(1.0 / 64.0), 0.0f, true, true}},
        {"captured change ramps",
         State(-3.0f, 0.5, 0.25, true, false, true),
         1.0f,
         100,
         {1.0f, float(-4.0 / 100.0), 0.0f, true, true}},
        {"set change over 0 frames is taken at once",
         State(2.0f, 0.0, 0.0, true, true, false),
         1.0f,
         0,
         {2.0f, 0.0f, 0.0f, true, false}},
        {"set without change",
         State(1.0f, 0.7, 0.1, true, true, false),
         1.0f,
         64,
         {1.0f, 0.0f, 0.0f, false, false}},
        {"envelope in control keeps its shape",
         State(0.5f, 1.0 / 44100.0, 2e-9, true, false, false),
         0.25f,
         64,
         {0.5f, float(1.0 / 44100.0), 2e-9f, true, false}},
        {"sine segment: no slope",
         State(0.5f, 0.3, 0.2, false, false, false),
         0.25f,
         64,
         {0.5f, 0.0f, 0.0f, true, false}},
        {"envelope without change",
         State(0.25f, 0.001, 0.0, true, false, false),
         0.25f,
         64,
         {0.25f, 0.001f, 0.0f, false, false}},
        // the block adds slope and curvature per sample: no subnormal reaches it
        {"envelope steps below the normal floats are 0",
         State(1e-30f, 1e-40, -1e-45, true, false, false),
         0.0f,
         64,
         {1e-30f, 0.0f, 0.0f, true, false}},
        {"a ramp step below the normal floats is 0",
         State(1e-36f, 0.0, 0.0, true, true, false),
         0.0f,
         4096,
         {0.0f, 0.0f, 0.0f, true, true}},
        {"the smallest normal steps stay",
         State(0.5f, double(std::numeric_limits<float>::min()), -double(std::numeric_limits<float>::min()),
               true, false, false),
         0.0f,
         64,
         {0.5f, std::numeric_limits<float>::min(), -std::numeric_limits<float>::min(), true, false}},
    };
    for (const SRow& row : rows)
    {
        SCOPED_TRACE(row.name);
        const SParamPush push = ComputeParamPush(row.state, row.last, row.frames);
        EXPECT_EQ(row.expected.value, push.value);
        EXPECT_FLOAT_EQ(row.expected.slope, push.slope);
        EXPECT_FLOAT_EQ(row.expected.curvature, push.curvature);
        EXPECT_NE(FP_SUBNORMAL, std::fpclassify(push.slope));
        EXPECT_NE(FP_SUBNORMAL, std::fpclassify(push.curvature));
        EXPECT_EQ(row.expected.changed, push.changed);
        EXPECT_EQ(row.expected.ramp, push.ramp);
    }
}

TEST(SampleConversion, VariationsOrder)
{
    EXPECT_EQ(0, ChooseVariationsOrder(false, false, false));
    EXPECT_EQ(1, ChooseVariationsOrder(false, false, true));
    EXPECT_EQ(2, ChooseVariationsOrder(false, true, false));
    EXPECT_EQ(2, ChooseVariationsOrder(false, true, true));
    EXPECT_EQ(3, ChooseVariationsOrder(true, false, false));
    EXPECT_EQ(3, ChooseVariationsOrder(true, true, true));
}

} // namespace
