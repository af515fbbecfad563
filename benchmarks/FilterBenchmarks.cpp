// The filter blocks: each biquad design and the gain stage on noise with
// constant parameters and with a parameter ramp (coefficients recomputed
// after every sample), the followers, and the subnormal guard: a chain of
// low-frequency sections fed a loud burst followed by a long silence, whose
// tails decay through the subnormal range, runs at the speed of the same
// chain fed noise. The argument is the block size.

#include "AllocationCounter.h"

#include "Orvel/Audio/DSP/Algorithm/FastTodB.h"
#include "Orvel/Audio/DSP/Algorithm/PeakEnvelopeFollower.h"
#include "Orvel/Audio/DSP/AudioStream.h"
#include "Orvel/Audio/DSP/Filters/Gain.h"
#include "Orvel/Audio/DSP/Filters/PassFilters.h"
#include "Orvel/Audio/DSP/Filters/PeakFilter.h"
#include "Orvel/Audio/DSP/Filters/ShelfFilters.h"
#include "Orvel/Audio/DSP/ParamsValues.h"
#include "Orvel/Audio/DSP/ParamsVariations.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <vector>

namespace
{

using namespace Orvel::Audio::DSP;
using namespace Orvel::Audio::DSP::Filters;
using Orvel::Benchmarks::CAllocationsReport;

std::vector<float> Noise(size_t n, float amplitude)
{
    std::mt19937 random(1);
    std::uniform_real_distribution<float> noise(-amplitude, amplitude);
    std::vector<float> x(n);
    for (float& v : x)
        v = noise(random);
    return x;
}

template <class B> std::unique_ptr<IFilter> MakeBlock(std::initializer_list<float> values)
{
    auto block = std::make_unique<B>();
    block->Initialize(44100.0, nullptr, true);
    const std::vector<float> v(values);
    block->SetInputParams(CParamsValues(int(v.size()), v.data()));
    return block;
}

// In place over one mono buffer of n samples.
struct CMonoBuffer
{
    explicit CMonoBuffer(int frames) : n(frames), samples(Noise(size_t(frames), 0.5f))
    {
        stream.Set(samples.data(), 0, frames);
    }
    int n;
    std::vector<float> samples;
    CAudioStream stream;
    CAudioStreams list{1, &stream};
};

void RunBlock(benchmark::State& state, IFilter& block, const IParamsVariations* variations)
{
    CMonoBuffer buffer(int(state.range(0)));
    CAllocationsReport allocations(state);
    for (auto _ : state)
    {
        block.Process(buffer.list, buffer.list, buffer.n, variations);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * buffer.n);
}

void BM_HighShelf(benchmark::State& state)
{
    auto block = MakeBlock<CHighShelfFilter>({4000.0f, 6.0f});
    RunBlock(state, *block, nullptr);
}
BENCHMARK(BM_HighShelf)->Arg(64)->Arg(512)->Arg(4096);

void BM_LowShelf(benchmark::State& state)
{
    auto block = MakeBlock<CLowShelfFilter>({200.0f, -6.0f});
    RunBlock(state, *block, nullptr);
}
BENCHMARK(BM_LowShelf)->Arg(64)->Arg(512)->Arg(4096);

void BM_HighPass(benchmark::State& state)
{
    auto block = MakeBlock<CHighPassFilter>({80.0f});
    RunBlock(state, *block, nullptr);
}
BENCHMARK(BM_HighPass)->Arg(64)->Arg(512)->Arg(4096);

void BM_LowPass(benchmark::State& state)
{
    auto block = MakeBlock<CLowPassFilter>({12000.0f});
    RunBlock(state, *block, nullptr);
}
BENCHMARK(BM_LowPass)->Arg(64)->Arg(512)->Arg(4096);

void BM_Peak(benchmark::State& state)
{
    auto block = MakeBlock<CPeakFilter>({1000.0f, 1.0f, 6.0f});
    RunBlock(state, *block, nullptr);
}
BENCHMARK(BM_Peak)->Arg(64)->Arg(512)->Arg(4096);

// A linear ramp on every parameter: the coefficients follow every sample.
// The ramp restarts from entry 0 with every block.
void BM_PeakRamp(benchmark::State& state)
{
    auto block = MakeBlock<CPeakFilter>({1000.0f, 1.0f, 6.0f});
    CParamsVariations ramp(2, 3);
    ramp.GetEntry(0)->SetValue(0, 1000.0f);
    ramp.GetEntry(0)->SetValue(1, 1.0f);
    ramp.GetEntry(0)->SetValue(2, 6.0f);
    ramp.GetEntry(1)->SetValue(0, 0.05f);
    ramp.GetEntry(1)->SetValue(1, 1e-5f);
    ramp.GetEntry(1)->SetValue(2, 1e-4f);
    RunBlock(state, *block, &ramp);
}
BENCHMARK(BM_PeakRamp)->Arg(64)->Arg(512)->Arg(4096);

void BM_Gain(benchmark::State& state)
{
    auto block = MakeBlock<CGain>({6.0f});
    RunBlock(state, *block, nullptr);
}
BENCHMARK(BM_Gain)->Arg(64)->Arg(512)->Arg(4096);

void BM_GainRamp(benchmark::State& state)
{
    auto block = MakeBlock<CGain>({0.0f});
    CParamsVariations ramp(2, 1);
    ramp.GetEntry(0)->SetValue(0, -6.0f);
    ramp.GetEntry(1)->SetValue(0, 1e-3f);
    RunBlock(state, *block, &ramp);
}
BENCHMARK(BM_GainRamp)->Arg(64)->Arg(512)->Arg(4096);

// Five sections whose tails reach the subnormal range within the run; each
// iteration runs 65536 samples in blocks of the argument's size, starting
// from rest.
struct CTailChain
{
    CTailChain()
    {
        blocks.push_back(MakeBlock<CLowPassFilter>({200.0f}));
        blocks.push_back(MakeBlock<CHighPassFilter>({300.0f}));
        blocks.push_back(MakeBlock<CPeakFilter>({600.0f, 0.3f, 18.0f}));
        blocks.push_back(MakeBlock<CLowShelfFilter>({400.0f, 12.0f}));
        blocks.push_back(MakeBlock<CHighShelfFilter>({15000.0f, -12.0f}));
    }

    void Run(benchmark::State& state, const std::vector<float>& signal)
    {
        const int blockSize = int(state.range(0));
        std::vector<float> work(signal.size());
        CAllocationsReport allocations(state);
        for (auto _ : state)
        {
            state.PauseTiming();
            work = signal;
            for (auto& block : blocks)
                block->SkipSamples(1);
            state.ResumeTiming();
            for (size_t at = 0; at + size_t(blockSize) <= work.size(); at += size_t(blockSize))
            {
                CAudioStream stream(work.data() + at, 0, blockSize);
                CAudioStreams list(1, &stream);
                for (auto& block : blocks)
                    block->Process(list, list, blockSize, nullptr);
            }
            benchmark::ClobberMemory();
        }
        state.SetItemsProcessed(state.iterations() * int64_t(work.size()) * int64_t(blocks.size()));
    }

    std::vector<std::unique_ptr<IFilter>> blocks;
};

constexpr size_t kSecond = 1 << 16;

void BM_BiquadChainNoise(benchmark::State& state)
{
    CTailChain chain;
    chain.Run(state, Noise(kSecond, 0.5f));
}
BENCHMARK(BM_BiquadChainNoise)->Arg(64)->Arg(512)->Arg(4096);

// A burst at full scale, then silence: the tails decay toward 0 and through
// the subnormal range, where they are flushed.
void BM_BiquadChainBurstThenSilence(benchmark::State& state)
{
    std::vector<float> signal(kSecond, 0.0f);
    const std::vector<float> burst = Noise(512, 1.0f);
    for (size_t i = 0; i < burst.size(); ++i)
        signal[i] = burst[i];
    CTailChain chain;
    chain.Run(state, signal);
}
BENCHMARK(BM_BiquadChainBurstThenSilence)->Arg(64)->Arg(512)->Arg(4096);

// A follower and the table conversion of its level, per sample, on noise and
// on a burst followed by silence (the envelope decays toward subnormals).
void RunFollower(benchmark::State& state, const std::vector<float>& signal)
{
    Orvel::Audio::DSP::Algorithm::TPeakEnvelopeFollower<float> follower;
    follower.SetTimes(10.0f, 100, 200.0f);
    volatile float sink = 0.0f;
    CAllocationsReport allocations(state);
    for (auto _ : state)
    {
        follower.SetEnvelope(0.0f);
        follower.SetHoldCounter(0);
        float level = 0.0f;
        for (float x : signal)
        {
            follower.ProcessSample(x);
            level += Orvel::Audio::DSP::Algorithm::FastTodB(follower.GetEnvelope());
        }
        sink = level;
    }
    (void)sink;
    state.SetItemsProcessed(state.iterations() * int64_t(signal.size()));
}

void BM_FollowerNoise(benchmark::State& state)
{
    RunFollower(state, Noise(kSecond, 0.5f));
}
BENCHMARK(BM_FollowerNoise);

void BM_FollowerBurstThenSilence(benchmark::State& state)
{
    std::vector<float> signal(kSecond, 0.0f);
    const std::vector<float> burst = Noise(512, 1.0f);
    for (size_t i = 0; i < burst.size(); ++i)
        signal[i] = burst[i];
    RunFollower(state, signal);
}
BENCHMARK(BM_FollowerBurstThenSilence);

} // namespace
