// Integer streams through the product's block at its default (flat)
// settings, processed and bypassed: every 16-bit and every 8-bit value comes
// out as it went in (the values below -1, -32768 and 0, clip to -32767 and
// 1); the float output of the flat block stays within a small fraction of a
// 16-bit step of its input, far inside the half step that rounding forgives.

#include "OrvelExt/DXPlugin/DXPlugProcessor.h"

#include <gtest/gtest.h>

#include "OrvelExt/DXPlugin/ProcessorTestSupport.h"
#include "PluginsFilters/StereoTonvar.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace
{

using namespace OrvelExt::DXPlugin;
using namespace OrvelExt::DXPlugin::Testing;

constexpr int32_t kBufferFrames = 4096;

// Every 16-bit value on the left in ascending order, and every value on the
// right in another order, so that mid and side take many sums and
// differences.
std::vector<int16_t> EveryInt16Value()
{
    std::vector<int16_t> samples(2 * 65536);
    for (int k = 0; k < 65536; ++k)
    {
        samples[size_t(2 * k)] = int16_t(k - 32768);
        samples[size_t(2 * k + 1)] = int16_t(int((uint32_t(k) * 40503u + 12345u) & 0xFFFFu) - 32768);
    }
    return samples;
}

// Every 8-bit value on each channel, against each other value of the other.
std::vector<uint8_t> EveryUInt8Pair()
{
    std::vector<uint8_t> samples(2 * 65536);
    for (int k = 0; k < 65536; ++k)
    {
        samples[size_t(2 * k)] = uint8_t(k & 0xFF);
        samples[size_t(2 * k + 1)] = uint8_t(k >> 8);
    }
    return samples;
}

// A product processor in the given format, bypassed or not, initialized:
// the block is prepared at 44.1 kHz first, as the module's create function
// does, so that its settings hold from the first frame on.
std::unique_ptr<CProcessorRig> ProductRig(const SWaveFormat& format, bool bypassed)
{
    auto* block = new PluginsFilters::CWideningTonvar();
    block->Initialize(44100.0, nullptr, true);
    auto rig = std::make_unique<CProcessorRig>(block, format, format);
    EXPECT_EQ(S_OK, rig->createResult);
    EXPECT_EQ(S_OK, rig->Params().SetParam(0, bypassed ? 1.0f : 0.0f));
    EXPECT_EQ(S_OK, rig->processor->Initialize());
    return rig;
}

// Runs the bytes through the processor buffer by buffer (in place when
// inPlace, else into a sample of their own) and returns what came out.
std::vector<uint8_t> Stream(CProcessorRig& rig, const std::vector<uint8_t>& bytes, int frameBytes,
                            bool inPlace)
{
    std::vector<uint8_t> output;
    const size_t bufferBytes = size_t(kBufferFrames) * size_t(frameBytes);
    for (size_t start = 0; start < bytes.size(); start += bufferBytes)
    {
        const size_t size = std::min(bufferBytes, bytes.size() - start);
        const int32_t frames = int32_t(size / size_t(frameBytes));
        CMemorySample in(size);
        std::copy(bytes.begin() + std::ptrdiff_t(start), bytes.begin() + std::ptrdiff_t(start + size),
                  in.memory.begin());
        CMemorySample out(size);
        HostBuffer input = Record(in, frames);
        HostBuffer result = Record(inPlace ? in : out, frames);
        EXPECT_EQ(S_OK, rig.processor->Process(0, &input, &result));
        const std::vector<uint8_t>& written = inPlace ? in.memory : out.memory;
        output.insert(output.end(), written.begin(), written.end());
    }
    return output;
}

struct SMode
{
    const char* name;
    bool bypassed;
    bool inPlace;
};

const SMode kModes[] = {
    {"processed", false, false},
    {"processed in place", false, true},
    {"bypassed", true, false},
};

TEST(ProcessorTransparency, EverySixteenBitValueComesOutUnchangedAtFlatSettings)
{
    const std::vector<int16_t> values = EveryInt16Value();
    std::vector<uint8_t> bytes(values.size() * 2);
    for (size_t i = 0; i < values.size(); ++i)
    {
        bytes[2 * i] = uint8_t(uint16_t(values[i]) & 0xFF);
        bytes[2 * i + 1] = uint8_t(uint16_t(values[i]) >> 8);
    }
    for (const SMode& mode : kModes)
    {
        SCOPED_TRACE(mode.name);
        const auto rig = ProductRig(Pcm16(), mode.bypassed);
        const std::vector<uint8_t> output = Stream(*rig, bytes, 4, mode.inPlace);
        ASSERT_EQ(bytes.size(), output.size());
        size_t changed = 0;
        for (size_t i = 0; i < values.size(); ++i)
        {
            const int16_t got = int16_t(uint16_t(output[2 * i]) | uint16_t(output[2 * i + 1] << 8));
            const int16_t expected = values[i] == -32768 ? int16_t(-32767) : values[i];
            if (got != expected && ++changed <= 5)
                ADD_FAILURE() << "sample " << i << ": " << values[i] << " came out as " << got;
        }
        EXPECT_EQ(0u, changed);
    }
}

TEST(ProcessorTransparency, EveryEightBitValueComesOutUnchangedAtFlatSettings)
{
    const std::vector<uint8_t> bytes = EveryUInt8Pair();
    for (const SMode& mode : kModes)
    {
        SCOPED_TRACE(mode.name);
        const auto rig = ProductRig(Pcm8(), mode.bypassed);
        const std::vector<uint8_t> output = Stream(*rig, bytes, 2, mode.inPlace);
        ASSERT_EQ(bytes.size(), output.size());
        size_t changed = 0;
        for (size_t i = 0; i < bytes.size(); ++i)
        {
            const uint8_t expected = bytes[i] == 0 ? uint8_t(1) : bytes[i];
            if (output[i] != expected && ++changed <= 5)
                ADD_FAILURE() << "sample " << i << ": " << int(bytes[i]) << " came out as " << int(output[i]);
        }
        EXPECT_EQ(0u, changed);
    }
}

// The flat block on floats: what the integer paths rely on. Each output float
// lies within 1/64 of a 16-bit step of its input (the mid/side sums and the
// 0 dB sections round in the last bits of the float only).
TEST(ProcessorTransparency, FlatBlockKeepsFloatsWithinAFractionOfASixteenBitStep)
{
    const std::vector<int16_t> values = EveryInt16Value();
    std::vector<float> floats(values.size());
    for (size_t i = 0; i < values.size(); ++i)
        floats[i] = float(values[i]) * float(1.0 / 32767.0);
    std::vector<uint8_t> bytes(floats.size() * 4);
    std::memcpy(bytes.data(), floats.data(), bytes.size());
    const auto rig = ProductRig(Float32(), false);
    const std::vector<uint8_t> output = Stream(*rig, bytes, 8, false);
    ASSERT_EQ(bytes.size(), output.size());
    std::vector<float> result(floats.size());
    std::memcpy(result.data(), output.data(), output.size());
    double largest = 0.0;
    size_t differing = 0;
    for (size_t i = 0; i < floats.size(); ++i)
    {
        largest = std::max(largest, std::fabs(double(result[i]) - double(floats[i])));
        differing += result[i] != floats[i] ? 1 : 0;
    }
    RecordProperty("largest_difference_in_steps", std::to_string(largest * 32767.0));
    RecordProperty("differing_floats", std::to_string(differing));
    EXPECT_LT(largest * 32767.0, 1.0 / 64.0);
}

} // namespace
