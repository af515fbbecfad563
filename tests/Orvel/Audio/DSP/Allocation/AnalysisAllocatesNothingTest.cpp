// The real FFT, the band splitter, the double-precision followers and the FFT
// analyzer allocate nothing once sized: blocks of 1, 64 and 4096 samples
// through each, curve updates included.

#include "Orvel/Audio/DSP/Algorithm/ButterworthFilters.h"
#include "Orvel/Audio/DSP/Algorithm/DoubleEnvelopeFollowers.h"
#include "Orvel/Audio/DSP/Algorithm/FFT.h"
#include "Orvel/Audio/DSP/Algorithm/FFTAnalyzer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "Support/CountingAllocator.h"

namespace
{

using namespace Orvel::Audio::DSP::Algorithm;
using Orvel::Testing::CThreadAllocationsCount;

// Checks that analysis code which has been set up can run without touching the heap. Each test
// sizes its objects first, then starts a CThreadAllocationsCount, runs the work and expects Stop()
// to return zero. The fixture supplies n, the block size of the case, and an input of n samples.
// Sizing calls have to stay ahead of the counter, while calls meant to be free of allocation, such
// as new times or frequencies, sit after it.
class AnalysisAllocationTest : public testing::TestWithParam<int>
{
protected:
    void SetUp() override
    {
        n = GetParam();
        in.resize(size_t(n));
        for (int i = 0; i < n; ++i)
            in[size_t(i)] = 0.9f * std::sin(0.013f * float(i)) + 0.1f * std::sin(1.7f * float(i));
    }

    int n = 0;
    std::vector<float> in;
};

TEST_P(AnalysisAllocationTest, RealFFTWithBuiltTables)
{
    TFFT<double> engine;
    engine.SetCount(4096);
    std::vector<double> data(4096, 0.25);
    // One transform runs before counting, so anything the engine builds on its first use is not
    // counted.
    engine.Transform(data.data());
    CThreadAllocationsCount count;
    // The step of 64 keeps the work in proportion to n: sizes 1 and 64 give one transform, 4096
    // gives 64.
    for (int i = 0; i < n; i += 64)
        engine.Transform(data.data());
    EXPECT_EQ(count.Stop(), 0u);
}

TEST_P(AnalysisAllocationTest, BandSplitAndSum)
{
    TBandSplitter<double> splitter;
    splitter.SetBandCount(5);
    const int orders[4] = {2, 3, 4, 8};
    const float angles[4] = {0.02f, 0.2f, 0.9f, 2.5f};
    for (int i = 0; i < 4; ++i)
    {
        splitter.GetCrossover(i).SetOrder(orders[i]);
        // Five bands need four crossovers but only three compensation filters here: filter i - 1
        // follows crossover i, so crossover 3 goes with filter 2. The order is set on both before
        // the all-pass coefficients are copied.
        if (i >= 1)
            splitter.GetCompensationFilter(i - 1).SetOrder(orders[i]);
        splitter.GetCrossover(i).SetFrequency(angles[i]);
        if (i >= 1)
            splitter.GetCompensationFilter(i - 1).CopyCoefficients(splitter.GetCrossover(i).GetAllPass());
    }
    double bands[5];
    double sum = 0.0;
    CThreadAllocationsCount count;
    for (int i = 0; i < n; ++i)
    {
        splitter.Split(in[size_t(i)], bands);
        sum += splitter.SumBands(bands);
        // Retunes a crossover while audio runs, every 32 samples. With n = 4096 that is 128
        // updates, the last at i = 4064 with 0.6064, still below the 0.9 of the next crossover.
        if (i % 32 == 0)
            splitter.GetCrossover(1).SetFrequency(0.2f + 0.0001f * float(i));
    }
    EXPECT_EQ(count.Stop(), 0u);
    EXPECT_TRUE(std::isfinite(sum));
}

TEST_P(AnalysisAllocationTest, DoubleFollowers)
{
    TPeakEnvelopeFollower<double> peak;
    TRmsEnvelopeFollower<double> rms;
    // The ring gets its 220501 entries before counting; the lengths set later, 441 and 100, stay
    // far below that.
    rms.SetRingSize(1 + 5 * 44100);
    rms.SetLength(441.0);
    CThreadAllocationsCount count;
    peak.SetTimes(10.0f, 20, 400.0f);
    for (int i = 0; i < n; ++i)
    {
        peak.ProcessSample(in[size_t(i)]);
        rms.ProcessSample(in[size_t(i)]);
    }
    rms.SetLength(100.0);
    rms.ResetState();
    EXPECT_EQ(count.Stop(), 0u);
}

TEST_P(AnalysisAllocationTest, AnalyzerPushAndUpdate)
{
    CFFTAnalyzer analyzer;
    analyzer.Setup(44100.0, 2048, 8820.0f);
    CThreadAllocationsCount count;
    // UpdateCurves() runs after each push of n samples: after a single new sample when n = 1, and
    // after 12288 in total by the last round when n = 4096.
    for (int round = 0; round < 3; ++round)
    {
        for (int i = 0; i < n; ++i)
            analyzer.PushSample(in[size_t(i)]);
        analyzer.UpdateCurves();
    }
    // The same settings again, a reset and a peak reset.
    analyzer.Setup(44100.0, 2048, 8820.0f);
    analyzer.Reset();
    analyzer.ResetPeak();
    analyzer.UpdateCurves();
    EXPECT_EQ(count.Stop(), 0u);
}

INSTANTIATE_TEST_SUITE_P(BlockSizes, AnalysisAllocationTest, testing::Values(1, 64, 4096));

} // namespace
