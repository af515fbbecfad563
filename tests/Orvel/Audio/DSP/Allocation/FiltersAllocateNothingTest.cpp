// The filter blocks, the followers, the table decibel conversion and the
// response functions allocate nothing on the processing path: every block
// processes with and without ramps, in place and through the bypass manager,
// rings out, skips samples and updates its curves under the counting
// allocator of this executable.

#include "Orvel/Audio/DSP/Algorithm/BiquadResponse.h"
#include "Orvel/Audio/DSP/Algorithm/FastTodB.h"
#include "Orvel/Audio/DSP/Algorithm/FilterCascadeGainResponse.h"
#include "Orvel/Audio/DSP/Algorithm/LevelFunctions.h"
#include "Orvel/Audio/DSP/Algorithm/MonoQuadResponse.h"
#include "Orvel/Audio/DSP/Algorithm/PeakEnvelopeFollower.h"
#include "Orvel/Audio/DSP/AudioStream.h"
#include "Orvel/Audio/DSP/BypassManager.h"
#include "Orvel/Audio/DSP/Filters/Gain.h"
#include "Orvel/Audio/DSP/Filters/PassFilters.h"
#include "Orvel/Audio/DSP/Filters/PeakFilter.h"
#include "Orvel/Audio/DSP/Filters/ShelfFilters.h"
#include "Orvel/Audio/DSP/ParamsVariations.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "Support/CountingAllocator.h"

namespace
{

using namespace Orvel::Audio::DSP;
using namespace Orvel::Audio::DSP::Filters;
using Orvel::Testing::CThreadAllocationsCount;

// Puts six filter blocks, the bypass manager, two followers and several response functions through
// their processing calls and expects no heap allocation. SetUp() builds the blocks and a matching
// ramp for each, and Round() takes every block through the same sequence before it runs the
// followers and functions. One test lets a first round warm up the manager's scratch streams, the
// other counts each block's first use and leaves the manager out.
volatile float g_sink = 0.0f;

// blocks and ramps are parallel vectors: ramps[b] was sized for the parameter count of blocks[b],
// so an entry added to one needs its partner at the same index in the other.
class FilterAllocationTest : public testing::TestWithParam<int>
{
protected:
    void SetUp() override
    {
        n = GetParam();
        in.resize(size_t(n));
        out.assign(size_t(n), 0.0f);
        for (int i = 0; i < n; ++i)
            in[size_t(i)] = std::sin(0.01f * float(i));
        inStream.Set(in.data(), 0, n);
        outStream.Set(out.data(), 0, n);
        blocks.push_back(std::make_unique<CHighShelfFilter>());
        blocks.push_back(std::make_unique<CLowShelfFilter>());
        blocks.push_back(std::make_unique<CHighPassFilter>());
        blocks.push_back(std::make_unique<CLowPassFilter>());
        blocks.push_back(std::make_unique<CPeakFilter>());
        blocks.push_back(std::make_unique<CGain>());
        for (auto& block : blocks)
        {
            block->Initialize(44100.0, nullptr, true);
            const int count = block->GetInputParamsInfo().GetCount();
            auto ramp = std::make_unique<CParamsVariations>(3, count);
            for (int p = 0; p < count; ++p)
            {
                // The first parameter gets 1000 if the block has more than one, and everything
                // else gets 0.5. Three parameters give 1000, 0.5, 0.5; a lone parameter gives 0.5.
                ramp->GetEntry(0)->SetValue(p, p == 0 && count > 1 ? 1000.0f : 0.5f);
                ramp->GetEntry(1)->SetValue(p, 0.01f);
                ramp->GetEntry(2)->SetValue(p, 1e-6f);
            }
            ramps.push_back(std::move(ramp));
        }
        manager.Initialize(44100.0);
        manager.SetRampTime(10.0f);
        // The cascade gets its four sections here because resizing it during a round could
        // allocate.
        cascade.GetSections().SetSize(4, true);
    }

    void Round()
    {
        CAudioStreams inputs(1, &inStream), outputs(1, &outStream);
        for (size_t b = 0; b < blocks.size(); ++b)
        {
            IFilter& block = *blocks[b];
            CParamsVariations& ramp = *ramps[b];
            // Covers each length of variations, from an empty list to all three entries. The loop
            // leaves the count at 3, which the calls below rely on: they use the full ramp, and
            // GetAt(0) needs at least one entry. Going down to 0 and up again must not allocate.
            for (int entries = 0; entries <= 3; ++entries)
            {
                ramp.SetCount(entries);
                block.Process(inputs, outputs, n, &ramp);
            }
            block.Process(inputs, outputs, n, nullptr);
            // In-place call: the same streams serve as input and output.
            block.Process(outputs, outputs, n, &ramp);
            // Sets the first entry of the ramp as plain parameters, the other way for values to
            // reach a block.
            block.SetInputParams(*ramp.GetAt(0));
            block.UpdateOutputs();
            // Blocks at even indices go through the manager bypassed, those at odd indices go
            // through it active, so one round has both cases.
            manager.SetBypass(b % 2 == 0);
            manager.Process(block, inputs, outputs, n, &ramp);
            manager.ProcessTail(block, outputs, n, &ramp);
            // The manager is shared by all six blocks, so the bypass is taken off again before the
            // next block; SetBypass(true) is then a real change each time.
            manager.SetBypass(false);
            block.ProcessTail(outputs, n, &ramp);
            block.SkipSamples(n);
            block.UpdateOutputs();
            const IConstCurves& curves = block.GetOutputCurves();
            // The target is volatile, so the compiler has to keep each store and the evaluation
            // behind it. Without it, results nobody reads could be optimized away and the count
            // would prove little.
            for (int c = 0; c < curves.GetCount(); ++c)
                g_sink = curves.GetValue(c).Evaluate(1000.0f);
        }
        // Times and decay are set again in every round, so changing them is counted along with the
        // samples.
        follower.SetTimes(10.0f, 5, 1000.0f);
        meter.SetHoldAndDecayRate(100, 1e-4f);
        for (int i = 0; i < n; ++i)
        {
            follower.ProcessSample(in[size_t(i)]);
            meter.ProcessSample(in[size_t(i)]);
            g_sink = Algorithm::FastTodB(follower.GetEnvelope());
        }
        // One sum forces an evaluation of all five functions with a single volatile store.
        g_sink = cascade.Evaluate(440.0f) + mono.Evaluate(440.0f) + monoPhase.Evaluate(440.0f) +
                 todB.Evaluate(0.5f) + comp.Evaluate(-12.0f);
    }

    int n = 0;
    std::vector<float> in, out;
    CAudioStream inStream, outStream;
    std::vector<std::unique_ptr<IFilter>> blocks;
    std::vector<std::unique_ptr<CParamsVariations>> ramps;
    CFilterBypassManager manager;
    Algorithm::TPeakEnvelopeFollower<float> follower;
    Algorithm::TMemPeakEnvelopeFollower<float> meter;
    Algorithm::CFilterCascadeGainResponse cascade;
    Algorithm::CMonoQuadGain mono;
    Algorithm::CMonoQuadPhaseShift monoPhase;
    Algorithm::CTodBFunction todB;
    Algorithm::CdBCompFunction comp;
};

TEST_P(FilterAllocationTest, ProcessingAllocatesNothingOnceWarm)
{
    Round(); // the bypass manager's scratch streams reach the block size
    uint64_t allocations = 0;
    {
        // Four rounds repeat every bypass change and every ramp length with buffers that are
        // already warm.
        CThreadAllocationsCount count;
        for (int i = 0; i < 4; ++i)
            Round();
        allocations = count.Stop();
    }
    EXPECT_EQ(allocations, 0u);
}

TEST_P(FilterAllocationTest, ANewBlockAllocatesNothingOnItsFirstBlock)
{
    // Nothing is built on first use: no warm-up round, no bypass manager
    // before counting.
    CAudioStreams inputs(1, &inStream), outputs(1, &outStream);
    // Declared outside the inner scope so that the result outlives the counter.
    uint64_t allocations = 0;
    {
        CThreadAllocationsCount count;
        for (size_t b = 0; b < blocks.size(); ++b)
        {
            IFilter& block = *blocks[b];
            // The ramp still has the three entries it was built with, so the first block a filter
            // ever sees is a ramped one.
            block.Process(inputs, outputs, n, ramps[b].get());
            // Starts the tail from its beginning, right after the only block this filter has
            // processed.
            block.ResetTailPosition();
            block.ProcessTail(outputs, n, ramps[b].get());
            block.UpdateOutputs();
        }
        allocations = count.Stop();
    }
    EXPECT_EQ(allocations, 0u);
}

INSTANTIATE_TEST_SUITE_P(BlockSizes, FilterAllocationTest, testing::Values(1, 64, 4096));

} // namespace
