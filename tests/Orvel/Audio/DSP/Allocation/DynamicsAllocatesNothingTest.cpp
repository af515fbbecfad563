// The dynamics blocks (compressor, limiter, meter) and the half-band
// resampler allocate nothing while they process: with and without parameter
// ramps, in tail processing and output updates, at every block size.

#include "Orvel/Audio/DSP/AudioStream.h"
#include "Orvel/Audio/DSP/Filters/BrickwallLimiter.h"
#include "Orvel/Audio/DSP/Filters/FastCompressor.h"
#include "Orvel/Audio/DSP/Filters/PeakMeter.h"
#include "Orvel/Audio/DSP/ParamsVariations.h"
#include "PluginsFilters/HalfBandFilter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "Support/CountingAllocator.h"

namespace
{

using namespace Orvel::Audio::DSP;
using Orvel::Audio::DSP::Algorithm::CHalfBandFilter;
using Orvel::Audio::DSP::Filters::CBrickwallLimiter;
using Orvel::Audio::DSP::Filters::CFastCompressor;
using Orvel::Audio::DSP::Filters::CPeakMeter;
using Orvel::Testing::CThreadAllocationsCount;

// Runs a compressor, a limiter, a peak meter and a pair of half-band filters over one mono signal
// and expects no heap allocation. SetUp() fills the buffers, the parameter ramps and the filter
// coefficients, and Round() then uses only these members. One test counts after a warm-up round,
// the other counts the very first round, so together they cover both steady running and first use.
// Initialization and coefficient setting must stay in SetUp(), outside the count.
const double kA[3] = {0.06029739095712437, 0.4125907203610563, 0.7727156537429234};
const double kB[3] = {0.21597144456092948, 0.6043586264658363, 0.9238861386532906};

class DynamicsAllocationTest : public testing::TestWithParam<int>
{
protected:
    void SetUp() override
    {
        n = GetParam();
        in.resize(size_t(n));
        // The amplitude of 1.8 takes the signal above 1, but only if the block is long enough: n =
        // 1 holds just a zero, n = 64 reaches about 1.06, and the full 1.8 comes near sample 157.
        for (int i = 0; i < n; ++i)
            in[size_t(i)] = 1.8f * std::sin(0.01f * float(i));
        // Puts one NaN among the input, so the processing calls are also counted on a value that
        // is not a number. The guard keeps index 1 inside the buffer, which leaves the block of
        // one sample without a NaN.
        if (n > 2)
            in[1] = std::numeric_limits<float>::quiet_NaN();
        out.assign(size_t(n), 0.0f);
        up.assign(size_t(2 * n), 0.0f);
        inStream.Set(in.data(), 0, n);
        outStream.Set(out.data(), 0, n);

        // Rows are the three entries of the variations and columns are the five parameters. Row 0
        // holds the values and the rows below hold the changes; the last two columns have zeros
        // there, so 0.5 and 6 stay constant while the first three parameters move.
        const float compressor[3][5] = {{0.001f, 0.05f, -12.0f, 0.5f, 6.0f},
                                        {1e-6f, 1e-5f, 0.001f, 0.0f, 0.0f},
                                        {0.0f, 0.0f, 1e-6f, 0.0f, 0.0f}};
        const float limiter[3][2] = {{0.3f, 3.0f}, {1e-5f, 0.001f}, {0.0f, 1e-6f}};
        // The meter gets a single entry, so its values are constant and there is no ramp.
        const float meter[7] = {1.0f, 5.0f, 300.0f, 1000.0f, 20.0f, 1.0f, 0.0f};
        for (int e = 0; e < 3; ++e)
        {
            for (int i = 0; i < 5; ++i)
                compressorRamp.GetEntry(e)->SetValue(i, compressor[e][i]);
            for (int i = 0; i < 2; ++i)
                limiterRamp.GetEntry(e)->SetValue(i, limiter[e][i]);
        }
        for (int i = 0; i < 7; ++i)
            meterValues.GetEntry(0)->SetValue(i, meter[i]);

        comp.Initialize(44100.0, nullptr, true);
        comp.SetUpdateIntervalExponent(4);
        limit.Initialize(44100.0, nullptr, true);
        peak.Initialize(44100.0, nullptr, true);
        upsampler.SetCoefficients(kA, 3, kB, 3);
        downsampler.SetCoefficients(kA, 3, kB, 3);
    }

    // One round of every processing call.
    void Round()
    {
        // The meter gets an empty output list, with a count of 0 and a null pointer, both in
        // Process() and in its tail.
        CAudioStreams inputs(1, &inStream), outputs(1, &outStream), none(0, nullptr);
        comp.Process(inputs, outputs, n, nullptr);
        comp.Process(inputs, outputs, n, &compressorRamp);
        comp.ProcessTail(outputs, n, &compressorRamp);
        comp.UpdateOutputs();
        limit.Process(inputs, outputs, n, nullptr);
        limit.Process(inputs, outputs, n, &limiterRamp);
        // Without the rewind, each later round would go on from where the last tail stopped
        // instead of ringing out from the start.
        limit.ResetTailPosition();
        limit.ProcessTail(outputs, n, &limiterRamp);
        limit.UpdateOutputs();
        (void)limit.GetTailSize();
        peak.Process(inputs, none, n, nullptr);
        peak.Process(inputs, none, n, &meterValues);
        peak.ResetTailPosition();
        peak.ProcessTail(none, n, nullptr);
        peak.UpdateOutputs();
        (void)peak.GetTailSize();
        // Each input sample yields a pair: sample 3 fills up[6] and up[7]. That is why up holds 2
        // * n floats, and the loop below reads the same pairs back into one sample of out,
        // replacing what the limiter wrote.
        for (int i = 0; i < n; ++i)
            upsampler.Upsample(in[size_t(i)], up[size_t(2 * i)], up[size_t(2 * i + 1)]);
        for (int i = 0; i < n; ++i)
            out[size_t(i)] = downsampler.Downsample(up[size_t(2 * i)], up[size_t(2 * i + 1)]);
        // The reset is part of the round so that it is counted too.
        upsampler.Reset();
    }

    int n = 0;
    std::vector<float> in, out, up;
    CAudioStream inStream, outStream;
    CParamsVariations compressorRamp{3, 5};
    CParamsVariations limiterRamp{3, 2};
    CParamsVariations meterValues{1, 7};
    CFastCompressor comp;
    CBrickwallLimiter limit;
    CPeakMeter peak{-60.0f, 0.0f, 0.0f};
    CHalfBandFilter upsampler, downsampler;
};

TEST_P(DynamicsAllocationTest, ProcessingAllocatesNothing)
{
    Round();
    uint64_t allocations = 0;
    {
        // The eight counted rounds carry on with the state left by the warm-up, as a running
        // plug-in would.
        CThreadAllocationsCount count;
        for (int i = 0; i < 8; ++i)
            Round();
        allocations = count.Stop();
    }
    EXPECT_EQ(allocations, 0u);
}

TEST_P(DynamicsAllocationTest, ANewBlockAllocatesNothingOnItsFirstBlock)
{
    // Nothing grows on first use: no warm-up round before counting.
    uint64_t allocations = 0;
    {
        // SetUp() has finished by now, so buffers sized by Initialize() are not counted, but
        // anything put off until the first Process() or Upsample() would be.
        CThreadAllocationsCount count;
        Round();
        allocations = count.Stop();
    }
    EXPECT_EQ(allocations, 0u);
}

INSTANTIATE_TEST_SUITE_P(BlockSizes, DynamicsAllocationTest, testing::Values(1, 64, 4096));

} // namespace
