// The analysis and multiband building blocks: the real FFT at the analyzer's
// frame lengths, the analyzer fed sample by sample with its curve update,
// the five-band split and sum, the double-precision followers, and the
// subnormal guard of the split: a loud burst followed by a long silence runs
// at the speed of noise; and the whole multiband dynamics block (five bands,
// limiter and analyzers on) in blocks of 512 samples, noise against a burst.

#include "AllocationCounter.h"

#include "Orvel/Audio/DSP/Algorithm/ButterworthFilters.h"
#include "Orvel/Audio/DSP/Algorithm/DoubleEnvelopeFollowers.h"
#include "Orvel/Audio/DSP/Algorithm/FFT.h"
#include "Orvel/Audio/DSP/Algorithm/FFTAnalyzer.h"
#include "Orvel/Audio/DSP/AudioStream.h"
#include "Orvel/Audio/DSP/ParamsValues.h"
#include "PluginsFilters/StereoDravik5.h"

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

namespace
{

using namespace Orvel::Audio::DSP::Algorithm;
using Orvel::Benchmarks::CAllocationsReport;

// 65536 samples divide evenly by the 512-sample blocks and the 2048-sample update interval used
// below, so one pass gives exactly 128 blocks or 32 curve updates with nothing left over.
constexpr size_t kAnalysisSignalLength = 1 << 16;

// The seed is fixed, so the same length and amplitude give the same samples on each call, and
// timings from separate runs are taken on identical input.
std::vector<float> AnalysisNoise(size_t n, float amplitude)
{
    std::mt19937 random(11);
    std::uniform_real_distribution<float> noise(-amplitude, amplitude);
    std::vector<float> x(n);
    for (float& v : x)
        v = noise(random);
    return x;
}

// Only the first 512 samples are non-zero, with peaks up to 1.5. The other 65024 are exact zeros,
// so nearly all of a pass is spent on state that is decaying.
std::vector<float> AnalysisBurstThenSilence()
{
    std::vector<float> x(kAnalysisSignalLength, 0.0f);
    const std::vector<float> burst = AnalysisNoise(512, 1.5f);
    for (size_t i = 0; i < burst.size(); ++i)
        x[i] = burst[i];
    return x;
}

void BM_RealFFT(benchmark::State& state)
{
    const int n = int(state.range(0));
    TFFT<double> engine;
    engine.SetCount(n);
    const std::vector<float> noise = AnalysisNoise(size_t(n), 1.0f);
    std::vector<double> data(noise.begin(), noise.end());
    // One transform runs ahead of the allocations report and the timed loop, so that work done
    // only on a first call is kept out of both.
    engine.Transform(data.data());
    CAllocationsReport allocations(state);
    for (auto _ : state)
    {
        engine.Transform(data.data());
        benchmark::DoNotOptimize(data.data());
        // The transform overwrites its input, so the noise is written back before the next pass;
        // otherwise each pass would transform the previous result. This copy of n values is inside
        // the timed region and is part of the reported cost.
        for (int i = 0; i < n; ++i)
            data[size_t(i)] = noise[size_t(i)];
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * n);
}
BENCHMARK(BM_RealFFT)->Arg(1024)->Arg(2048)->Arg(4096)->Arg(8192);

void BM_FFTAnalyzer(benchmark::State& state)
{
    const std::vector<float> noise = AnalysisNoise(kAnalysisSignalLength, 1.0f);
    CFFTAnalyzer analyzer;
    analyzer.Setup(44100.0, 2048, 8820.0f);
    CAllocationsReport allocations(state);
    for (auto _ : state)
    {
        for (size_t i = 0; i < noise.size(); ++i)
        {
            analyzer.PushSample(noise[i]);
            // True at i = 2047, 4095 and so on, once per 2048 samples pushed. The analyzer is not
            // reset between iterations, so its state carries over from one pass to the next.
            if ((i & 2047) == 2047)
                analyzer.UpdateCurves();
        }
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(noise.size()));
}
BENCHMARK(BM_FFTAnalyzer);

// Five bands need four crossovers, and three compensation filters go with crossovers 1 to 3:
// filter 0 takes the all-pass of crossover 1, filter 2 that of crossover 3. Crossover 0 has none.
void SetUpFiveBands(TBandSplitter<double>& splitter)
{
    splitter.SetBandCount(5);
    const int orders[4] = {4, 4, 4, 4};
    const float angles[4] = {0.02f, 0.12f, 0.5f, 1.6f};
    for (int i = 0; i < 4; ++i)
    {
        splitter.GetCrossover(i).SetOrder(orders[i]);
        if (i >= 1)
            splitter.GetCompensationFilter(i - 1).SetOrder(orders[i]);
        splitter.GetCrossover(i).SetFrequency(angles[i]);
        // Copied after SetFrequency, so that the filter receives the all-pass of the final angle.
        // A later change of a crossover's frequency has to be followed by this copy again. Its
        // order was set to match the crossover's above.
        if (i >= 1)
            splitter.GetCompensationFilter(i - 1).CopyCoefficients(splitter.GetCrossover(i).GetAllPass());
    }
}

// Five bands split and summed back, order 4 crossovers; argument 0 is noise,
// 1 a burst followed by silence.
void BM_BandSplitAndSum(benchmark::State& state)
{
    const std::vector<float> signal =
        state.range(0) == 0 ? AnalysisNoise(kAnalysisSignalLength, 1.0f) : AnalysisBurstThenSilence();
    TBandSplitter<double> splitter;
    SetUpFiveBands(splitter);
    double bands[5];
    CAllocationsReport allocations(state);
    for (auto _ : state)
    {
        // Each pass starts from rest, so the burst case goes through the same decay each time. The
        // reset is kept out of the timing.
        state.PauseTiming();
        splitter.ResetState();
        state.ResumeTiming();
        // The running sum depends on each sample's split, so handing it to DoNotOptimize after the
        // loop keeps the compiler from dropping the work without adding a barrier per sample.
        double sum = 0.0;
        for (float x : signal)
        {
            splitter.Split(x, bands);
            sum += splitter.SumBands(bands);
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(signal.size()));
}
BENCHMARK(BM_BandSplitAndSum)->Arg(0)->Arg(1);

// A band's detectors: two peak followers and a mean-square window of 10 ms.
void BM_DoubleFollowers(benchmark::State& state)
{
    const std::vector<float> signal =
        state.range(0) == 0 ? AnalysisNoise(kAnalysisSignalLength, 1.0f) : AnalysisBurstThenSilence();
    TPeakEnvelopeFollower<double> meter;
    TPeakEnvelopeFollower<double> detector;
    TRmsEnvelopeFollower<double> rms;
    // The times are in samples: at 44100 Hz, 44.1, 441 and 4410 are 1, 10 and 100 ms, and 26460 is
    // 600 ms.
    meter.SetTimes(0.0f, 0, 26460.0f);
    detector.SetTimes(44.1f, 441, 4410.0f);
    // The ring has 220501 slots, five seconds at 44100 Hz plus one, while the window set next uses
    // only 441 samples of it.
    rms.SetRingSize(1 + 5 * 44100);
    rms.SetLength(441.0);
    CAllocationsReport allocations(state);
    for (auto _ : state)
    {
        state.PauseTiming();
        meter.ResetState();
        detector.ResetState();
        rms.ResetState();
        state.ResumeTiming();
        for (float x : signal)
        {
            meter.ProcessSample(x);
            detector.ProcessSample(x);
            rms.ProcessSample(x);
        }
        // The three results are added into one value so that none of the followers can be
        // optimized away.
        benchmark::DoNotOptimize(meter.GetEnvelope() + detector.GetEnvelope() + rms.GetSum());
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(signal.size()));
}
BENCHMARK(BM_DoubleFollowers)->Arg(0)->Arg(1);

void BM_StereoDravik5(benchmark::State& state)
{
    using namespace Orvel::Audio::DSP;
    using PluginsFilters::CStereoDravik5;
    const std::vector<float> signal =
        state.range(0) == 0 ? AnalysisNoise(kAnalysisSignalLength, 1.0f) : AnalysisBurstThenSilence();
    CStereoDravik5 block;
    IFilter& filter = block;
    filter.Initialize(44100.0, nullptr, true);
    const IConstParamsInfo& info = static_cast<const IFilter&>(block).GetInputParamsInfo();
    // Every parameter first gets the block's own default, and the settings under test are written
    // over it afterwards. In the reverse order the defaults would undo them.
    CParamsValues values(info.GetCount());
    for (int i = 0; i < info.GetCount(); ++i)
        values.SetValue(i, info.GetAt(i)->GetDefault());
    values.SetValue(CStereoDravik5::eBandCount, 5.0f);
    values.SetValue(CStereoDravik5::eLimiter, 1.0f);
    for (int b = 0; b < CStereoDravik5::kMaxBands; ++b)
        values.SetValue(CStereoDravik5::BandParam(b, CStereoDravik5::eUpRatio), 0.5f);
    filter.SetInputParams(values);
    const int blockSize = 512;
    std::vector<float> left(signal.size());
    std::vector<float> right(signal.size());
    CAllocationsReport allocations(state);
    for (auto _ : state)
    {
        state.PauseTiming();
        // The block is brought back to rest and the same values are applied again, both untimed,
        // so an iteration doesn't inherit envelopes or filter tails from the one before.
        filter.Initialize(44100.0, nullptr, false);
        filter.SetInputParams(values);
        state.ResumeTiming();
        for (size_t at = 0; at + size_t(blockSize) <= signal.size(); at += size_t(blockSize))
        {
            // Streams take a writable pointer, hence the cast. Both input channels share the one
            // signal, while the outputs go to separate buffers, so the signal stays intact for the
            // next iteration.
            float* in = const_cast<float*>(signal.data()) + at;
            CAudioStream inputs[2] = {CAudioStream(in, 0, blockSize), CAudioStream(in, 0, blockSize)};
            CAudioStream outputs[2] = {CAudioStream(left.data() + at, 0, blockSize),
                                       CAudioStream(right.data() + at, 0, blockSize)};
            CAudioStreams inputList(2, inputs);
            CAudioStreams outputList(2, outputs);
            filter.Process(inputList, outputList, blockSize, nullptr);
        }
        benchmark::DoNotOptimize(left.data());
    }
    // Items are stereo frames: 65536 per iteration, not the 131072 samples of both channels.
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(signal.size()));
}
BENCHMARK(BM_StereoDravik5)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace
