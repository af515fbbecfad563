// The multiband dynamics block allocates nothing while it processes: with
// constant parameters, with parameter ramps (crossovers and bands redesigned
// per sample), through its tail, and while it updates its outputs and
// curves, at every block size.

#include "Orvel/Audio/DSP/AudioStream.h"
#include "Orvel/Audio/DSP/ParamsValues.h"
#include "Orvel/Audio/DSP/ParamsVariations.h"
#include "PluginsFilters/StereoDravik5.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "Support/CountingAllocator.h"

namespace
{

using namespace Orvel::Audio::DSP;
using Orvel::Testing::CThreadAllocationsCount;
using PluginsFilters::CStereoDravik5;

// Feeds a stereo multiband block with constant and ramped parameters, then with tail calls, and
// expects no heap allocation. SetUp() sets values that switch on several optional stages and
// derives the ramp from those same values, so both kinds of call start from one setting.
// ProcessOnce() wraps the fixture's buffers in streams for a single block. Each test runs one
// uncounted block first and counts from there.
class MultibandAllocationTest : public testing::TestWithParam<int>
{
protected:
    void SetUp() override
    {
        n = GetParam();
        left.resize(size_t(n));
        right.resize(size_t(n));
        for (int i = 0; i < n; ++i)
        {
            // The channels get different signals, so left and right do not carry the same levels
            // through the bands.
            left[size_t(i)] = 0.8f * std::sin(0.01f * float(i)) + 0.1f * std::sin(1.3f * float(i));
            right[size_t(i)] = 0.5f * std::sin(0.031f * float(i));
        }
        IFilter& f = block;
        f.Initialize(44100.0, nullptr, true);
        const IConstParamsInfo& info = static_cast<const IFilter&>(block).GetInputParamsInfo();
        // The number of parameters is known only from the block, so the empty member is replaced
        // here before any value is set.
        values = CParamsValues(info.GetCount());
        for (int i = 0; i < info.GetCount(); ++i)
            values.SetValue(i, info.GetAt(i)->GetDefault());
        // Starting from the defaults, five bands and the limiter are turned on, and three bands
        // each get a different setting: an up ratio, a blend and a mute. One block thus passes
        // through several branches.
        values.SetValue(CStereoDravik5::eBandCount, 5.0f);
        values.SetValue(CStereoDravik5::eLimiter, 1.0f);
        values.SetValue(CStereoDravik5::BandParam(1, CStereoDravik5::eUpRatio), 0.3f);
        values.SetValue(CStereoDravik5::BandParam(2, CStereoDravik5::eBlend), 50.0f);
        values.SetValue(CStereoDravik5::BandParam(3, CStereoDravik5::eMute), 1.0f);
        f.SetInputParams(values);
        // Entry 0 repeats the values just set and the change entries start at zero, so only the
        // parameters given a change below will move. The ramp was sized with eParamCount, which
        // must not be less than values.GetCount() for this loop to stay in range.
        for (int i = 0; i < values.GetCount(); ++i)
        {
            ramp.GetEntry(0)->SetValue(i, values.GetValue(i));
            ramp.GetEntry(1)->SetValue(i, 0.0f);
            ramp.GetEntry(2)->SetValue(i, 0.0f);
        }
        // Three parameters move: a crossover frequency and a band gain through entry 1, and the
        // output gain through entry 2 alone. This keeps crossovers and bands being redesigned
        // during the ramped block.
        ramp.GetEntry(1)->SetValue(CStereoDravik5::BandParam(0, CStereoDravik5::eCrossoverFrequency), 0.01f);
        ramp.GetEntry(1)->SetValue(CStereoDravik5::BandParam(2, CStereoDravik5::eBandGain), 0.0001f);
        ramp.GetEntry(2)->SetValue(CStereoDravik5::eOutputGain, 1e-7f);
        ramp.SetCount(3);
        outL.assign(size_t(n), 0.0f);
        outR.assign(size_t(n), 0.0f);
    }

    void ProcessOnce(const IParamsVariations* variations)
    {
        // The streams are built on each call, inside the counted region, and only point into
        // vectors that SetUp() has already sized.
        CAudioStream in[2] = {CAudioStream(left.data(), 0, n), CAudioStream(right.data(), 0, n)};
        CAudioStream out[2] = {CAudioStream(outL.data(), 0, n), CAudioStream(outR.data(), 0, n)};
        CAudioStreams inputs(2, in);
        CAudioStreams outputs(2, out);
        static_cast<IFilter&>(block).Process(inputs, outputs, n, variations);
    }

    int n = 0;
    std::vector<float> left;
    std::vector<float> right;
    std::vector<float> outL;
    std::vector<float> outR;
    CStereoDravik5 block;
    CParamsValues values;
    CParamsVariations ramp{3, CStereoDravik5::eParamCount};
};

TEST_P(MultibandAllocationTest, ProcessWithAndWithoutRamps)
{
    IFilter& f = block;
    // A warm-up block and output update, so that the count covers repeated use only.
    ProcessOnce(nullptr);
    f.UpdateOutputs();
    CThreadAllocationsCount count;
    for (int round = 0; round < 4; ++round)
    {
        ProcessOnce(nullptr);
        f.UpdateOutputs();
        ProcessOnce(&ramp);
        f.UpdateOutputs();
        // The ramped block has moved some parameters away from values. Setting them back lets each
        // of the four rounds begin alike and counts the parameter change as well.
        f.SetInputParams(values);
    }
    EXPECT_EQ(count.Stop(), 0u);
}

TEST_P(MultibandAllocationTest, TailAndSkippedSamples)
{
    IFilter& f = block;
    // Gives the block some signal, so that the tail calls have something to ring out.
    ProcessOnce(nullptr);
    CAudioStream out[2] = {CAudioStream(outL.data(), 0, n), CAudioStream(outR.data(), 0, n)};
    CAudioStreams outputs(2, out);
    CThreadAllocationsCount count;
    f.ResetTailPosition();
    // The tail runs on across both calls, first with constant parameters and then with the ramp,
    // before n more samples are skipped. With n = 64 that is 128 tail samples and 64 skipped.
    f.ProcessTail(outputs, n, nullptr);
    f.ProcessTail(outputs, n, &ramp);
    f.SkipSamples(n);
    f.UpdateOutputs();
    EXPECT_EQ(count.Stop(), 0u);
}

INSTANTIATE_TEST_SUITE_P(BlockSizes, MultibandAllocationTest, testing::Values(1, 64, 4096));

} // namespace
