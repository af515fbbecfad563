// The product's block, the mid/side equalizer, on stereo white noise at
// 44.1 kHz. Cases are "<config>/<block size>"; items are stereo frames and the
// counter "realtime_x" is the frame rate over 44100.
//
//   flat          every parameter at its default
//   eq7           low and high shelves and the five bands on mid and side,
//                 +6 dB at their default frequencies
//   all           eq7 with "Non Linear" at 100 % and the limiter on
//   all_os        all with oversampling on
//   all_os_ramps  all_os with every continuous parameter ramping in every
//                 block (up in one block, back down in the next)
//   eq7_tail      eq7 fed a burst, then silence for the whole run: decaying
//                 filter states must not slow down through subnormals
//   ref_biquads   the floor: a plain float cascade of 7 peaking sections per
//                 channel (transposed direct form II, per-sample loop)

#include "AllocationCounter.h"

#include "Orvel/Audio/DSP/AudioStream.h"
#include "Orvel/Audio/DSP/ParamsValues.h"
#include "Orvel/Audio/DSP/ParamsVariations.h"
#include "Orvel/DataModel/Objects/ParamInfo.h"
#include "PluginsFilters/StereoTonvar.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <numbers>
#include <random>
#include <string>
#include <vector>

namespace
{

using namespace Orvel::Audio::DSP;
using Orvel::Benchmarks::CAllocationsReport;
using PluginsFilters::CWideningTonvar;

constexpr double kRate = 44100.0;
constexpr int kBlockSizes[] = {32, 64, 512, 4096};

enum EConfig
{
    eFlat,
    eEq7,
    eAll,
    eAllOs,
    eAllOsRamps,
    eEq7Tail
};

std::vector<float> StereoNoise(int frames, unsigned seed)
{
    std::mt19937 random(seed);
    std::uniform_real_distribution<float> noise(-0.5f, 0.5f);
    std::vector<float> x(size_t(frames) * 2);
    for (float& v : x)
        v = noise(random);
    return x;
}

int IndexOf(const IFilter& filter, const std::string& name)
{
    const IConstParamsInfo& info = filter.GetInputParamsInfo();
    for (int i = 0; i < info.GetCount(); ++i)
        if (const char* n = info.GetAt(i)->GetName(); n && name == n)
            return i;
    std::fprintf(stderr, "no parameter \"%s\"\n", name.c_str());
    std::abort();
}

CParamsValues ConfigValues(const IFilter& filter, EConfig config)
{
    const IConstParamsInfo& info = filter.GetInputParamsInfo();
    CParamsValues values(info.GetCount());
    for (int i = 0; i < info.GetCount(); ++i)
        values.SetValue(i, info.GetAt(i)->GetDefault());
    if (config == eFlat)
        return values;
    for (const char* side : {" (M)", " (S)"})
    {
        const std::string tag = side;
        values.SetValue(IndexOf(filter, "Low Active" + tag), 1.0f);
        values.SetValue(IndexOf(filter, "Low Gain" + tag), 6.0f);
        values.SetValue(IndexOf(filter, "High Active" + tag), 1.0f);
        values.SetValue(IndexOf(filter, "High Gain" + tag), 6.0f);
        for (int b = 1; b <= 5; ++b)
        {
            values.SetValue(IndexOf(filter, "Band " + std::to_string(b) + " Active" + tag), 1.0f);
            values.SetValue(IndexOf(filter, "Gain " + std::to_string(b) + tag), 6.0f);
        }
    }
    if (config == eAll || config == eAllOs || config == eAllOsRamps)
    {
        values.SetValue(IndexOf(filter, "Non Linear"), 100.0f);
        values.SetValue(IndexOf(filter, "Limiter"), 1.0f);
    }
    if (config == eAllOs || config == eAllOsRamps)
        values.SetValue(IndexOf(filter, "Oversample"), 1.0f);
    return values;
}

// The equalizer at 44.1 kHz with 'values' in force from the first sample: the
// second initialization brings the switched stages to their states at once.
std::unique_ptr<CWideningTonvar> MakeEqualizer(EConfig config)
{
    auto eq = std::make_unique<CWideningTonvar>();
    const CParamsValues values = ConfigValues(*eq, config);
    eq->Initialize(kRate, nullptr, true);
    eq->SetInputParams(values);
    eq->Initialize(kRate, nullptr, false);
    eq->SetInputParams(values);
    return eq;
}

// Two linear ramps of every continuous parameter over n samples, there and
// back: each block starts where the previous one ended.
struct SRamps
{
    SRamps(const IFilter& filter, const CParamsValues& start, int n)
        : up(2, start.GetCount()), down(2, start.GetCount())
    {
        const IConstParamsInfo& info = filter.GetInputParamsInfo();
        for (int i = 0; i < start.GetCount(); ++i)
        {
            const auto& param = *info.GetAt(i);
            const float from = start.GetValue(i);
            float to = from;
            if (param.GetType() == Orvel::DataModel::Objects::eParamContinuous)
            {
                // 10 % of the range, towards the side with room.
                const float span = 0.1f * (param.GetMax() - param.GetMin());
                to = from + span <= param.GetMax() ? from + span : from - span;
                if (std::strcmp(param.GetUnit(), "Hz") == 0)
                    to = from * 1.1f <= param.GetMax() ? from * 1.1f : from / 1.1f;
            }
            const float step = (to - from) / float(n);
            up.GetEntry(0)->SetValue(i, from);
            up.GetEntry(1)->SetValue(i, step);
            down.GetEntry(0)->SetValue(i, from + step * float(n));
            down.GetEntry(1)->SetValue(i, -step);
        }
    }
    CParamsVariations up;
    CParamsVariations down;
};

struct SStereoBuffers
{
    explicit SStereoBuffers(int frames, bool silent)
        : n(frames), input(silent ? std::vector<float>(size_t(frames) * 2, 0.0f) : StereoNoise(frames, 1)),
          output(size_t(frames) * 2, 0.0f)
    {
        for (int c = 0; c < 2; ++c)
        {
            inStreams[c].Set(input.data(), c, 2 * frames, 2);
            outStreams[c].Set(output.data(), c, 2 * frames, 2);
        }
    }
    int n;
    std::vector<float> input;
    std::vector<float> output;
    CAudioStream inStreams[2];
    CAudioStream outStreams[2];
    CAudioStreams inputs{2, inStreams};
    CAudioStreams outputs{2, outStreams};
};

void ReportRate(benchmark::State& state, int frames)
{
    const double total = double(state.iterations()) * double(frames);
    state.SetItemsProcessed(int64_t(total));
    state.counters["realtime_x"] = benchmark::Counter(total / kRate, benchmark::Counter::kIsRate);
}

void BM_Equalizer(benchmark::State& state, EConfig config)
{
    const int n = int(state.range(0));
    auto eq = MakeEqualizer(config);
    SStereoBuffers buffers(n, config == eEq7Tail);
    std::unique_ptr<SRamps> ramps;
    if (config == eAllOsRamps)
        ramps = std::make_unique<SRamps>(*eq, ConfigValues(*eq, config), n);
    if (config == eEq7Tail)
    {
        // A second of loud noise, then the silent buffers of the run.
        SStereoBuffers burst(n, false);
        for (int k = 0; k * n < int(kRate); ++k)
            eq->Process(burst.inputs, burst.outputs, n, nullptr);
    }
    // One block each way first: scratch storage reaches its size before the
    // timed loop, which then starts ramping up again.
    eq->Process(buffers.inputs, buffers.outputs, n, ramps ? &ramps->up : nullptr);
    eq->Process(buffers.inputs, buffers.outputs, n, ramps ? &ramps->down : nullptr);
    bool up = true;
    CAllocationsReport allocations(state);
    for (auto _ : state)
    {
        const IParamsVariations* variations = nullptr;
        if (ramps)
        {
            variations = up ? &ramps->up : &ramps->down;
            up = !up;
        }
        eq->ResetTailPosition();
        eq->Process(buffers.inputs, buffers.outputs, n, variations);
        benchmark::ClobberMemory();
    }
    ReportRate(state, n);
}

// RBJ peaking section, transposed direct form II, float.
struct SPeakSection
{
    float b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
    float z1 = 0, z2 = 0;

    void Design(double frequency, double octaves, double gainDb)
    {
        const double w = 2.0 * std::numbers::pi * frequency / kRate;
        const double alpha = std::sin(w) * std::sinh(std::log(2.0) / 2.0 * octaves * w / std::sin(w));
        const double a = std::pow(10.0, gainDb / 40.0);
        const double a0 = 1.0 + alpha / a;
        b0 = float((1.0 + alpha * a) / a0);
        b1 = float(-2.0 * std::cos(w) / a0);
        b2 = float((1.0 - alpha * a) / a0);
        a1 = b1;
        a2 = float((1.0 - alpha / a) / a0);
    }
    float Run(float x)
    {
        const float y = b0 * x + z1;
        z1 = b1 * x - a1 * y + z2;
        z2 = b2 * x - a2 * y;
        return y;
    }
};

void BM_ReferenceBiquads(benchmark::State& state)
{
    const int n = int(state.range(0));
    SStereoBuffers buffers(n, false);
    constexpr double kCenters[7] = {100, 200, 400, 800, 1600, 3200, 7000};
    SPeakSection sections[2][7];
    for (auto& channel : sections)
        for (int s = 0; s < 7; ++s)
            channel[s].Design(kCenters[s], 1.0, 6.0);
    CAllocationsReport allocations(state);
    for (auto _ : state)
    {
        const float* in = buffers.input.data();
        float* out = buffers.output.data();
        for (int c = 0; c < 2; ++c)
        {
            SPeakSection* chain = sections[c];
            for (int k = 0; k < n; ++k)
            {
                float x = in[2 * k + c];
                for (int s = 0; s < 7; ++s)
                    x = chain[s].Run(x);
                out[2 * k + c] = x;
            }
        }
        benchmark::ClobberMemory();
    }
    ReportRate(state, n);
}

const bool kRegistered = []
{
    const struct
    {
        const char* name;
        EConfig config;
    } configs[] = {{"flat", eFlat},
                   {"eq7", eEq7},
                   {"all", eAll},
                   {"all_os", eAllOs},
                   {"all_os_ramps", eAllOsRamps},
                   {"eq7_tail", eEq7Tail}};
    for (const auto& c : configs)
    {
        auto* b = benchmark::RegisterBenchmark(c.name, BM_Equalizer, c.config);
        for (int n : kBlockSizes)
            b->Arg(n);
    }
    auto* reference = benchmark::RegisterBenchmark("ref_biquads", BM_ReferenceBiquads);
    for (int n : kBlockSizes)
        reference->Arg(n);
    return true;
}();

} // namespace
