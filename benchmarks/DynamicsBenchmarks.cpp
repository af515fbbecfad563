// The dynamics blocks and the half-band resampler: the fast compressor and
// the brickwall limiter with constant parameters and with a parameter ramp,
// the peak meter with its output update, the 2x up- and down-sampling pair,
// and the subnormal guard: each fed a loud burst followed by a long silence
// (envelopes and all-pass tails decaying toward subnormals) runs at the
// speed of the same fed noise. The argument is the block size.

#include "AllocationCounter.h"

#include "Orvel/Audio/DSP/AudioStream.h"
#include "Orvel/Audio/DSP/Filters/BrickwallLimiter.h"
#include "Orvel/Audio/DSP/Filters/FastCompressor.h"
#include "Orvel/Audio/DSP/Filters/PeakMeter.h"
#include "Orvel/Audio/DSP/ParamsValues.h"
#include "Orvel/Audio/DSP/ParamsVariations.h"
#include "PluginsFilters/HalfBandFilter.h"

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

namespace
{

using namespace Orvel::Audio::DSP;
using namespace Orvel::Audio::DSP::Filters;
using Orvel::Audio::DSP::Algorithm::CHalfBandFilter;
using Orvel::Benchmarks::CAllocationsReport;

const double kA[3] = {0.06029739095712437, 0.4125907203610563, 0.7727156537429234};
const double kB[3] = {0.21597144456092948, 0.6043586264658363, 0.9238861386532906};

constexpr size_t kSignalLength = 1 << 16;

std::vector<float> Noise(size_t n, float amplitude)
{
    std::mt19937 random(7);
    std::uniform_real_distribution<float> noise(-amplitude, amplitude);
    std::vector<float> x(n);
    for (float& v : x)
        v = noise(random);
    return x;
}

// Full-scale noise for 512 samples, then silence.
std::vector<float> BurstThenSilence()
{
    std::vector<float> x(kSignalLength, 0.0f);
    const std::vector<float> burst = Noise(512, 1.5f);
    for (size_t i = 0; i < burst.size(); ++i)
        x[i] = burst[i];
    return x;
}

template <class B> void Prepare(B& block, std::initializer_list<float> values)
{
    block.Initialize(44100.0, nullptr, false);
    const std::vector<float> v(values);
    block.SetInputParams(CParamsValues(int(v.size()), v.data()));
}

// Runs a block over the whole signal in blocks of the argument's size (in
// place on a copy), once per iteration, from rest.
void RunSignal(benchmark::State& state, IFilter& block, const std::vector<float>& signal,
               const IParamsVariations* variations, bool updateOutputs)
{
    const int blockSize = int(state.range(0));
    std::vector<float> work(signal.size());
    CAllocationsReport allocations(state);
    for (auto _ : state)
    {
        state.PauseTiming();
        work = signal;
        block.Initialize(44100.0, nullptr, false);
        state.ResumeTiming();
        for (size_t at = 0; at + size_t(blockSize) <= work.size(); at += size_t(blockSize))
        {
            CAudioStream stream(work.data() + at, 0, blockSize);
            CAudioStreams list(1, &stream);
            block.Process(list, list, blockSize, variations);
            if (updateOutputs)
                block.UpdateOutputs();
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * int64_t(work.size()));
}

void BM_FastCompressorNoise(benchmark::State& state)
{
    CFastCompressor block;
    Prepare(block, {0.001f, 0.1f, -18.0f, 0.25f, 6.0f});
    RunSignal(state, block, Noise(kSignalLength, 1.0f), nullptr, false);
}
BENCHMARK(BM_FastCompressorNoise)->Arg(64)->Arg(512)->Arg(4096);

// Two compressors in one pass (the mid/side pair), settings as the
// equalizer's non-linear stage at 100 % with its default distortion.
void BM_FastCompressorPairNoise(benchmark::State& state)
{
    CFastCompressor a;
    CFastCompressor b;
    const float settings[5] = {0.0625f * 0.25f, 0.0625f * 0.5f, -1.0f, 0.1f, 5.0f};
    for (CFastCompressor* block : {&a, &b})
    {
        block->Initialize(88200.0, nullptr, false);
        block->SetInputParams(CParamsValues(5, settings));
    }
    const std::vector<float> signalA = Noise(kSignalLength, 1.5f);
    std::vector<float> signalB = Noise(kSignalLength + 1, 0.5f);
    signalB.erase(signalB.begin());
    const int blockSize = int(state.range(0));
    std::vector<float> workA(signalA.size());
    std::vector<float> workB(signalB.size());
    CAllocationsReport allocations(state);
    for (auto _ : state)
    {
        state.PauseTiming();
        workA = signalA;
        workB = signalB;
        state.ResumeTiming();
        for (size_t at = 0; at + size_t(blockSize) <= workA.size(); at += size_t(blockSize))
            CFastCompressor::ProcessPair(a, workA.data() + at, 1, b, workB.data() + at, 1, blockSize);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * int64_t(workA.size()));
}
BENCHMARK(BM_FastCompressorPairNoise)->Arg(64)->Arg(512)->Arg(4096);

void BM_FastCompressorBurstThenSilence(benchmark::State& state)
{
    CFastCompressor block;
    Prepare(block, {0.001f, 0.1f, -18.0f, 0.25f, 6.0f});
    RunSignal(state, block, BurstThenSilence(), nullptr, false);
}
BENCHMARK(BM_FastCompressorBurstThenSilence)->Arg(64)->Arg(512)->Arg(4096);

// A ramp of every parameter; the follower times and the knee are applied
// every 16 samples.
void BM_FastCompressorRamp(benchmark::State& state)
{
    CFastCompressor block;
    Prepare(block, {0.001f, 0.1f, -18.0f, 0.25f, 6.0f});
    block.SetUpdateIntervalExponent(4);
    CParamsVariations ramp(2, CFastCompressor::eParamCount);
    const float start[5] = {0.001f, 0.1f, -18.0f, 0.25f, 6.0f};
    const float step[5] = {1e-8f, 1e-7f, 1e-4f, 1e-6f, 1e-5f};
    for (int i = 0; i < 5; ++i)
    {
        ramp.GetEntry(0)->SetValue(i, start[i]);
        ramp.GetEntry(1)->SetValue(i, step[i]);
    }
    RunSignal(state, block, Noise(kSignalLength, 1.0f), &ramp, false);
}
BENCHMARK(BM_FastCompressorRamp)->Arg(64)->Arg(512)->Arg(4096);

void BM_BrickwallLimiterNoise(benchmark::State& state)
{
    CBrickwallLimiter block;
    Prepare(block, {0.2f, 6.0f});
    RunSignal(state, block, Noise(kSignalLength, 1.5f), nullptr, false);
}
BENCHMARK(BM_BrickwallLimiterNoise)->Arg(64)->Arg(512)->Arg(4096);

void BM_BrickwallLimiterBurstThenSilence(benchmark::State& state)
{
    CBrickwallLimiter block;
    Prepare(block, {0.2f, 6.0f});
    RunSignal(state, block, BurstThenSilence(), nullptr, false);
}
BENCHMARK(BM_BrickwallLimiterBurstThenSilence)->Arg(64)->Arg(512)->Arg(4096);

// A ramp of the release and the knee: the follower's release is recomputed
// after every sample.
void BM_BrickwallLimiterRamp(benchmark::State& state)
{
    CBrickwallLimiter block;
    Prepare(block, {0.2f, 6.0f});
    CParamsVariations ramp(2, CBrickwallLimiter::eParamCount);
    ramp.GetEntry(0)->SetValue(0, 0.2f);
    ramp.GetEntry(0)->SetValue(1, 6.0f);
    ramp.GetEntry(1)->SetValue(0, 1e-7f);
    ramp.GetEntry(1)->SetValue(1, 1e-5f);
    RunSignal(state, block, Noise(kSignalLength, 1.5f), &ramp, false);
}
BENCHMARK(BM_BrickwallLimiterRamp)->Arg(64)->Arg(512)->Arg(4096);

// The meter with the defaults, its outputs updated after every block.
void BM_PeakMeterNoise(benchmark::State& state)
{
    CPeakMeter block(-60.0f, 0.0f, 0.0f);
    Prepare(block, {0.0f, 0.0f, 400.0f, 1500.0f, 15.0f, 0.0f, 0.0f});
    RunSignal(state, block, Noise(kSignalLength, 1.0f), nullptr, true);
}
BENCHMARK(BM_PeakMeterNoise)->Arg(64)->Arg(512)->Arg(4096);

void BM_PeakMeterBurstThenSilence(benchmark::State& state)
{
    CPeakMeter block(-60.0f, 0.0f, 0.0f);
    Prepare(block, {0.0f, 0.0f, 400.0f, 1500.0f, 15.0f, 0.0f, 0.0f});
    RunSignal(state, block, BurstThenSilence(), nullptr, true);
}
BENCHMARK(BM_PeakMeterBurstThenSilence)->Arg(64)->Arg(512)->Arg(4096);

// Up-sampling a block into a buffer of twice its length and down-sampling
// it back, as the equalizer's oversampling does; the items are the samples
// at the host's rate.
void RunHalfBandPair(benchmark::State& state, const std::vector<float>& signal)
{
    const int blockSize = int(state.range(0));
    std::vector<float> work(signal.size()), doubled(size_t(2 * blockSize));
    CHalfBandFilter up, down;
    up.SetCoefficients(kA, 3, kB, 3);
    down.SetCoefficients(kA, 3, kB, 3);
    CAllocationsReport allocations(state);
    for (auto _ : state)
    {
        state.PauseTiming();
        work = signal;
        up.Reset();
        down.Reset();
        state.ResumeTiming();
        for (size_t at = 0; at + size_t(blockSize) <= work.size(); at += size_t(blockSize))
        {
            float* x = work.data() + at;
            for (int i = 0; i < blockSize; ++i)
                up.Upsample(x[i], doubled[size_t(2 * i)], doubled[size_t(2 * i + 1)]);
            for (int i = 0; i < blockSize; ++i)
                x[i] = down.Downsample(doubled[size_t(2 * i)], doubled[size_t(2 * i + 1)]);
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * int64_t(work.size()));
}

void BM_HalfBandPairNoise(benchmark::State& state)
{
    RunHalfBandPair(state, Noise(kSignalLength, 1.0f));
}
BENCHMARK(BM_HalfBandPairNoise)->Arg(64)->Arg(512)->Arg(4096);

void BM_HalfBandPairBurstThenSilence(benchmark::State& state)
{
    RunHalfBandPair(state, BurstThenSilence());
}
BENCHMARK(BM_HalfBandPairBurstThenSilence)->Arg(64)->Arg(512)->Arg(4096);

} // namespace
