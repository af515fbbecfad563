// The processing path of the block model must not touch the heap once its scratch
// buffers have reached the block size: this executable replaces the global
// operator new and delete with counting versions and counts, per thread, what a
// warmed-up block, the bypass manager and the parameter variations allocate.

#include "Orvel/Audio/DSP/AudioStream.h"
#include "Orvel/Audio/DSP/BaseCoreDSPFilter.h"
#include "Orvel/Audio/DSP/BypassManager.h"
#include "Orvel/Audio/DSP/OutputDataSync.h"
#include "Orvel/Audio/DSP/ParamsVariations.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "../BlockModelTestBlock.h"
#include "Support/CountingAllocator.h"

namespace
{

using namespace Orvel::Audio::DSP;
using Orvel::Testing::CThreadAllocationsCount;
using Testing::CGainTestBlock;

// Drives a gain block, a block with a tail, the bypass manager and the stream and variation
// helpers through one shared script, Round(), and counts its heap allocations. The first Round()
// in each test runs uncounted so that buffers kept in the fixture can grow to n; the counted
// rounds must then reuse them. Since the manager, slice and sync live on between rounds, each
// round starts from the state the last one left.
class BlockModelAllocationTest : public testing::TestWithParam<int>
{
protected:
    void SetUp() override
    {
        n = GetParam();
        in.assign(size_t(2 * n), 0.25f);
        out.assign(size_t(2 * n), 0.0f);
        for (int c = 0; c < 2; ++c)
        {
            // Both channels share one interleaved buffer: channel c starts at index c and steps by
            // 2. For n = 64 the buffer has 128 floats, and channel 1 uses indices 1, 3, up to 127.
            inStreams[c].Set(in.data(), c, 2 * n, 2);
            outStreams[c].Set(out.data(), c, 2 * n, 2);
        }
        variations.GetEntry(0)->SetValue(0, 1.0f);
        variations.GetEntry(1)->SetValue(0, 1e-4f);
        variations.GetEntry(2)->SetValue(0, -1e-8f);
        block.Initialize(44100.0, nullptr, true);
        tailing.Initialize(44100.0, nullptr, true);
        manager.Initialize(44100.0);
        manager.SetRampTime(10.0f);
    }

    // One round of every processing call, with fades in both directions.
    void Round()
    {
        // These lists are built anew in each round, inside the counted region, so wrapping the
        // stream arrays must not allocate either.
        CAudioStreams inputs(2, inStreams), outputs(2, outStreams);
        manager.Process(block, inputs, outputs, n, &variations);
        // The bypass is switched between calls so that the next calls meet a change of state,
        // first into bypass and then out of it. Variations are passed on the way in and null on
        // the way out, which covers both kinds of call.
        manager.SetBypass(true);
        manager.Process(block, inputs, outputs, n, &variations);
        manager.ProcessTail(tailing, outputs, n, &variations);
        manager.SetBypass(false);
        manager.ProcessTail(tailing, outputs, n, nullptr);
        manager.Process(block, inputs, outputs, n, nullptr);
        // Rewinds the tail, since the manager has already used this block and the direct call
        // should start from the beginning.
        tailing.ResetTailPosition();
        tailing.ProcessTail(outputs, n, &variations);
        block.ProcessTail(outputs, n, &variations);
        CopyStreams(inputs, outputs, n);
        ZeroStreams(outputs);
        float ramp = 0.5f;
        CrossFade(inputs, inputs, outputs, n, ramp, 0.01f);
        Fade(inputs, outputs, n, ramp, -0.01f);
        // CopyRange() comes first because the three calls after it work on the entries it puts
        // into slice. As slice is a member, storage it gains in the warm-up round is there for the
        // counted ones.
        slice.CopyRange(&variations, 0, 1);
        slice.CountChangedEntries(0, 1);
        slice.HalveStep();
        slice.TrimUnchanged();
        sync.AddSamples(n);
        // Output updates depend on the samples added so far, so whether a given round includes one
        // depends on n and on the earlier rounds.
        if (sync.IsUpdateDue())
        {
            sync.Reset();
            block.UpdateOutputs();
        }
    }

    int n = 0;
    std::vector<float> in, out;
    CAudioStream inStreams[2], outStreams[2];
    CParamsVariations variations{3, 1};
    CDynamicParamsVariations slice;
    CGainTestBlock block{2, 0};
    CGainTestBlock tailing{2, 1 << 20};
    CFilterBypassManager manager;
    COutputDataSync sync;
};

TEST_P(BlockModelAllocationTest, ProcessingAllocatesNothingOnceWarm)
{
    sync.SetRefreshRate(30.0);
    sync.SetSampleRate(44100.0);
    Round(); // scratch streams and variations reach the block size
    uint64_t allocations = 0;
    {
        // The inner scope ends the counter's life before the expectation, so nothing gtest does is
        // counted.
        CThreadAllocationsCount count;
        for (int i = 0; i < 8; ++i)
            Round();
        allocations = count.Stop();
    }
    EXPECT_EQ(allocations, 0u);
}

TEST_P(BlockModelAllocationTest, SmallerBlocksAfterALargeOneAllocateNothing)
{
    // Keeps the starting size, because the loop overwrites n, which Round() reads.
    const int large = n;
    Round();
    uint64_t allocations = 0;
    {
        CThreadAllocationsCount count;
        // Size 4096 runs 4096, 1024, 256, 64, 16, 4 and 1; size 1 runs once, as 1 / 4 is 0 and
        // ends the loop. The streams keep their original length throughout.
        for (int smaller = large; smaller >= 1; smaller /= 4)
        {
            n = smaller;
            Round();
        }
        allocations = count.Stop();
    }
    EXPECT_EQ(allocations, 0u);
}

INSTANTIATE_TEST_SUITE_P(BlockSizes, BlockModelAllocationTest, testing::Values(1, 64, 4096));

} // namespace
