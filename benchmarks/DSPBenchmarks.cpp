// The block model's processing path: the bypass manager in each of its states, tail
// processing of a block that has rung out, and the stream helpers, over interleaved
// stereo buffers as the host adapter hands them over. The argument is the block size.

#include "AllocationCounter.h"

#include "Orvel/Audio/DSP/AudioStream.h"
#include "Orvel/Audio/DSP/BypassManager.h"
#include "Orvel/Audio/DSP/ParamsVariations.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "Orvel/Audio/DSP/BlockModelTestBlock.h"

namespace
{

using namespace Orvel::Audio::DSP;
using Orvel::Audio::DSP::Testing::CGainTestBlock;
using Orvel::Benchmarks::CAllocationsReport;

// Two interleaved channels of n frames, in and out.
struct CStereoBuffers
{
    // Each stream gets the shared buffer, its channel offset, the total length and a stride of 2:
    // channel 0 reads slots 0, 2, 4 and channel 1 reads 1, 3, 5. The streams point into the
    // vectors, so the vectors must not be resized and the object should not be copied.
    explicit CStereoBuffers(int frames) : n(frames), in(size_t(2 * frames)), out(size_t(2 * frames))
    {
        for (int k = 0; k < 2 * frames; ++k)
            in[size_t(k)] = std::sin(0.001f * float(k));
        for (int c = 0; c < 2; ++c)
        {
            inStreams[c].Set(in.data(), c, 2 * frames, 2);
            outStreams[c].Set(out.data(), c, 2 * frames, 2);
        }
    }
    int n;
    std::vector<float> in, out;
    // The stream lists below are built from these arrays, so the arrays have to stay declared
    // ahead of them.
    CAudioStream inStreams[2], outStreams[2];
    CAudioStreams inputs{2, inStreams};
    CAudioStreams outputs{2, outStreams};
};

// Shared starting point of the bypass and tail benchmarks: block and manager are initialized at
// the same rate, with no bypass requested. Benchmarks that need another state change it before
// their timed loop.
struct CBypassSetUp
{
    explicit CBypassSetUp(int frames) : buffers(frames)
    {
        block.Initialize(44100.0, nullptr, true);
        manager.Initialize(44100.0);
        manager.SetRampTime(10.0f);
    }
    CStereoBuffers buffers;
    CGainTestBlock block{2, 0};
    CFilterBypassManager manager;
};

// Counts frames, not samples: a block size of 512 adds 512 items per iteration although 1024
// floats are processed.
void Finish(benchmark::State& state, const CStereoBuffers& buffers)
{
    state.SetItemsProcessed(state.iterations() * buffers.n);
}

void BM_BypassActive(benchmark::State& state)
{
    CBypassSetUp s(int(state.range(0)));
    CAllocationsReport allocations(state);
    for (auto _ : state)
    {
        s.manager.Process(s.block, s.buffers.inputs, s.buffers.outputs, s.buffers.n, nullptr);
        // The output is never read here, so the barrier makes the compiler treat the writes to it
        // as needed.
        benchmark::ClobberMemory();
    }
    Finish(state, s.buffers);
}
BENCHMARK(BM_BypassActive)->Arg(64)->Arg(512)->Arg(4096);

// Every block reverses the fade, so every block cross-fades.
void BM_BypassCrossFade(benchmark::State& state)
{
    CBypassSetUp s(int(state.range(0)));
    // A hundred times the ramp of the set-up, so that a fade is still under way when the next
    // block reverses it.
    s.manager.SetRampTime(1000.0f);
    bool bypass = true;
    s.manager.SetBypass(bypass);
    // This untimed block starts the first fade, so the first timed iteration already reverses a
    // fade in progress.
    s.manager.Process(s.block, s.buffers.inputs, s.buffers.outputs, s.buffers.n, nullptr);
    CAllocationsReport allocations(state);
    for (auto _ : state)
    {
        bypass = !bypass;
        s.manager.SetBypass(bypass);
        s.manager.Process(s.block, s.buffers.inputs, s.buffers.outputs, s.buffers.n, nullptr);
        benchmark::ClobberMemory();
    }
    Finish(state, s.buffers);
}
BENCHMARK(BM_BypassCrossFade)->Arg(64)->Arg(512)->Arg(4096);

// Bypassed after the block's tail: the input is copied, the block only skips.
void BM_BypassBypassed(benchmark::State& state)
{
    CBypassSetUp s(int(state.range(0)));
    s.manager.SetBypass(true);
    // The order matters: initializing with the bypass already requested puts the manager straight
    // into the bypassed state. Requested afterwards, the bypass would begin with a fade, and that
    // would be timed too.
    s.manager.Initialize(44100.0);
    CAllocationsReport allocations(state);
    for (auto _ : state)
    {
        s.manager.Process(s.block, s.buffers.inputs, s.buffers.outputs, s.buffers.n, nullptr);
        benchmark::ClobberMemory();
    }
    Finish(state, s.buffers);
}
BENCHMARK(BM_BypassBypassed)->Arg(64)->Arg(512)->Arg(4096);

// A block that has rung out, with a parameter entry per block as the host sends it.
void BM_ProcessTailRungOut(benchmark::State& state)
{
    CBypassSetUp s(int(state.range(0)));
    // Room for three entries of one parameter, then cut to a single entry, which carries a value
    // but no ramp.
    CParamsVariations variations(3, 1);
    variations.SetCount(1);
    CAllocationsReport allocations(state);
    for (auto _ : state)
    {
        s.manager.ProcessTail(s.block, s.buffers.outputs, s.buffers.n, &variations);
        benchmark::ClobberMemory();
    }
    Finish(state, s.buffers);
}
BENCHMARK(BM_ProcessTailRungOut)->Arg(64)->Arg(512)->Arg(4096);

void BM_CopyStreamsInterleaved(benchmark::State& state)
{
    CStereoBuffers buffers(int(state.range(0)));
    CAllocationsReport allocations(state);
    for (auto _ : state)
    {
        CopyStreams(buffers.inputs, buffers.outputs, buffers.n);
        benchmark::ClobberMemory();
    }
    Finish(state, buffers);
}
BENCHMARK(BM_CopyStreamsInterleaved)->Arg(64)->Arg(512)->Arg(4096);

void BM_CrossFadeInterleaved(benchmark::State& state)
{
    CStereoBuffers buffers(int(state.range(0)));
    float ramp = 0.0f;
    // A fade lasts four blocks: with 512 frames the step is 1/2048, so each block moves the ramp
    // by a quarter.
    const float step = 1.0f / (4.0f * float(buffers.n));
    CAllocationsReport allocations(state);
    for (auto _ : state)
    {
        // A false result marks the end of the fade, and the ramp restarts at 0 so that later
        // iterations keep blending. Both sources are the same streams, which leaves the blending
        // work in place.
        if (!CrossFade(buffers.inputs, buffers.inputs, buffers.outputs, buffers.n, ramp, step))
            ramp = 0.0f;
        benchmark::ClobberMemory();
    }
    Finish(state, buffers);
}
BENCHMARK(BM_CrossFadeInterleaved)->Arg(64)->Arg(512)->Arg(4096);

void BM_VariationsReslice(benchmark::State& state)
{
    const int params = int(state.range(0));
    CParamsVariations variations(3, params);
    // Every third parameter gets a non-zero step in entry 1: 3 of 8 (0, 3 and 6), or 22 of 66. The
    // rest are unchanged ones for the trimming to find.
    for (int i = 0; i < params; ++i)
        variations.GetEntry(1)->SetValue(i, (i % 3 == 0) ? 1e-3f : 0.0f);
    CDynamicParamsVariations slice;
    // Copied once before the report, so that storage the slice needs for this size is obtained
    // outside the measured loop.
    slice.CopyRange(&variations, 0, params);
    CAllocationsReport allocations(state);
    for (auto _ : state)
    {
        // Trimming and halving modify the slice, so it is copied afresh each time. Without this,
        // later iterations would work on an already trimmed slice whose steps shrink toward 0.
        slice.CopyRange(&variations, 0, params);
        slice.TrimUnchanged();
        benchmark::DoNotOptimize(slice.CountChangedEntries(0, params));
        slice.HalveStep();
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * params);
}
BENCHMARK(BM_VariationsReslice)->Arg(8)->Arg(66);

} // namespace
