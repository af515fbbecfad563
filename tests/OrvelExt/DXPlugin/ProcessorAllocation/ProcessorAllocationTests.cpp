// The processor's buffer path allocates nothing once running: conversions,
// the parameter push with ramps and envelopes, bypass fades, silence and the
// tail, and the publishing of output values, for every sample format.

#include "OrvelExt/DXPlugin/DXPlugProcessor.h"

#include <gtest/gtest.h>

#include "OrvelExt/DXPlugin/MediaParamsTestSupport.h"
#include "OrvelExt/DXPlugin/ProcessorTestSupport.h"
#include "PluginsFilters/StereoTonvar.h"
#include "Support/CountingAllocator.h"

#include <cmath>
#include <cstdint>

namespace
{

using namespace OrvelExt::DXPlugin;
using namespace OrvelExt::DXPlugin::Testing;
using Orvel::Testing::CThreadAllocationsCount;

// One pass of the streaming work: buffers of every kind with changes between
// them. Nothing here allocates but what the processor does.
void Stream(CProcessorRig& rig, CMemorySample& in, CMemorySample& silent, CMemorySample& out, int32_t frames,
            int64_t& position, int passes, bool publishes)
{
    CMediaParams& params = rig.Params();
    for (int p = 0; p < passes; ++p)
    {
        HostBuffer input = Record(in, frames);
        HostBuffer quiet = Record(silent, frames);
        HostBuffer output = Record(out, frames);
        // a direct change: a ramp
        params.SetParam(2, float(p % 7) * 0.5f);
        rig.processor->Process(position, &input, &output);
        position += frames;
        // bypass on and off: fades
        params.SetParam(0, (p % 2) ? 1.0f : 0.0f);
        rig.processor->Process(position, &input, &output);
        position += frames;
        // an envelope in control
        params.ApplyAutomation(position);
        rig.processor->Process(position, &input, &output);
        position += frames;
        // silence, then no input: the tail
        rig.processor->Process(position, &quiet, &output);
        position += frames;
        rig.processor->Process(position, nullptr, &output);
        position += frames;
        if (publishes)
            rig.processor->PublishOutputs();
    }
    params.SetParam(0, 0.0f);
}

void RunStreaming(Orvel::Audio::DSP::IFilter* block, const SWaveFormat& format, bool publishes)
{
    const int32_t frames = 512;
    CProcessorRig rig(block, format, format);
    ASSERT_EQ(S_OK, rig.createResult);
    const MP_ENVELOPE_SEGMENT segment = Segment(0, 100 * kSecond, 0.0f, 1.0f, MP_CURVE_SQUARE);
    MP_ENVELOPE_SEGMENT copy = segment;
    ASSERT_EQ(S_OK, rig.Params().AddEnvelope(1, 1, &copy));
    ASSERT_EQ(S_OK, rig.processor->Initialize());

    const size_t bytes = size_t(frames) * format.blockAlign;
    CMemorySample in(bytes);
    CMemorySample silent(bytes);
    CMemorySample out(bytes);
    for (size_t i = 0; i < bytes; ++i)
        in.memory[i] = uint8_t(37 * i + 11);
    if (format.bitsPerSample == 8)
        for (size_t i = 0; i < bytes; ++i)
            silent.memory[i] = 128;
    if (format.bitsPerSample == 32)
        for (size_t i = 0; i < bytes / 4; ++i)
            in.SetFloat(i, float(0.4 * std::sin(0.01 * double(i))));

    int64_t position = 0;
    // the first buffers size the conversion buffers, the block's scratch
    // streams and the bypass manager's fade buffers
    Stream(rig, in, silent, out, frames, position, 4, publishes);

    CThreadAllocationsCount count;
    Stream(rig, in, silent, out, frames, position, 20, publishes);
    const uint64_t allocations = count.Stop();
    EXPECT_EQ(0u, allocations);

    // a larger buffer grows the conversion buffers: the count sees it
    CMemorySample largeIn(4 * bytes);
    CMemorySample largeOut(4 * bytes);
    HostBuffer input = Record(largeIn, 4 * frames);
    HostBuffer output = Record(largeOut, 4 * frames);
    CThreadAllocationsCount growth;
    rig.processor->Process(position, &input, &output);
    const uint64_t grown = growth.Stop();
    if (format.bitsPerSample != 32)
    {
        EXPECT_GT(grown, 0u);
    }
}

TEST(ProcessorAllocation, SixteenBitBuffersAllocateNothingOnceRunning)
{
    RunStreaming(new CSpyBlock(2, 700), Pcm16(), true);
}

TEST(ProcessorAllocation, EightBitBuffersAllocateNothingOnceRunning)
{
    RunStreaming(new CSpyBlock(2, 700), Pcm8(), true);
}

TEST(ProcessorAllocation, FloatBuffersAllocateNothingOnceRunning)
{
    RunStreaming(new CSpyBlock(2, 700), Float32(), true);
}

// The product's block: its curves are copied when they change, so only the
// processing itself is counted (no publishing).
TEST(ProcessorAllocation, TheProductAllocatesNothingPerBufferOnceRunning)
{
    RunStreaming(new PluginsFilters::CWideningTonvar(), Pcm16(), false);
    RunStreaming(new PluginsFilters::CWideningTonvar(), Float32(), false);
}

} // namespace
