// The fused path of the mid/side equalizer against the adapter's processing
// (the reference, the fused path switched off): the same samples bit for bit
// and the same section and meter states, over noise, bursts that decay through
// the subnormal range, silence, signed zeros and subnormal inputs, ramps,
// infinite and NaN inputs, switch combinations of mid and side, switches and
// parameter ramps during the run, oversampling, in place and on separate
// channel buffers, at block sizes around the sub-block size.

#include "PluginsFilters/StereoTonvar.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "TonvarTestSupport.h"

namespace
{

using namespace Orvel::Audio::DSP;
using PluginsFilters::CTonvar;
using PluginsFilters::CTonvarFusedPath;
using PluginsFilters::CWideningTonvar;
using PluginsFilters::Testing::Defaults;
using PluginsFilters::Testing::IndexOf;

constexpr double kRate = 44100.0;
constexpr int kBlocks[] = {256, 1, 7, 64, 255, 257, 600, 4096, 512, 33};

uint32_t Next(uint32_t& seed)
{
    seed = seed * 1664525u + 1013904223u;
    return seed;
}

float Uniform(uint32_t& seed)
{
    return float(int32_t(Next(seed) >> 8) - (1 << 23)) / float(1 << 23);
}

std::vector<float> Noise(int frames, uint32_t seed, float level = 0.9f)
{
    std::vector<float> x(size_t(2 * frames));
    for (float& v : x)
        v = Uniform(seed) * level;
    return x;
}

// Loud noise, then silence for the rest: every recursion decays through the
// subnormal range.
std::vector<float> BurstThenSilence(int frames, int burst, uint32_t seed)
{
    std::vector<float> x(size_t(2 * frames), 0.0f);
    for (int i = 0; i < 2 * burst; ++i)
        x[size_t(i)] = Uniform(seed);
    return x;
}

int Index(const CWideningTonvar& eq, const std::string& name)
{
    const int i = IndexOf(eq, name.c_str());
    EXPECT_GE(i, 0) << name;
    return i;
}

// One tagged parameter of mid (side = false) or side.
int Tagged(const CWideningTonvar& eq, const std::string& name, bool side)
{
    return Index(eq, name + (side ? " (S)" : " (M)"));
}

// Low and high shelves and the five bands on mid and side at 'gain' dB.
CParamsValues Eq7(const CWideningTonvar& eq, float gain)
{
    CParamsValues v = Defaults(eq);
    for (bool side : {false, true})
    {
        v.SetValue(Tagged(eq, "Low Active", side), 1.0f);
        v.SetValue(Tagged(eq, "Low Gain", side), gain);
        v.SetValue(Tagged(eq, "High Active", side), 1.0f);
        v.SetValue(Tagged(eq, "High Gain", side), gain);
        for (int b = 1; b <= 5; ++b)
        {
            v.SetValue(Tagged(eq, "Band " + std::to_string(b) + " Active", side), 1.0f);
            v.SetValue(Tagged(eq, "Gain " + std::to_string(b), side), gain);
        }
    }
    return v;
}

// Every switch of mid and side at random, gains, frequencies and bandwidths
// at random within their ranges, the center and both gains too.
CParamsValues RandomSettings(const CWideningTonvar& eq, uint32_t seed)
{
    CParamsValues v = Defaults(eq);
    auto unit = [&seed] { return 0.5f * (Uniform(seed) + 1.0f); };
    for (bool side : {false, true})
    {
        for (const char* name : {"Low Active", "Low Cut", "High Active", "High Cut"})
            v.SetValue(Tagged(eq, name, side), unit() < 0.5f ? 0.0f : 1.0f);
        v.SetValue(Tagged(eq, "Low Gain", side), 40.0f * Uniform(seed));
        v.SetValue(Tagged(eq, "High Gain", side), 40.0f * Uniform(seed));
        v.SetValue(Tagged(eq, "Low Freq", side), 20.0f + 2000.0f * unit());
        v.SetValue(Tagged(eq, "High Freq", side), 2000.0f + 18000.0f * unit());
        for (int b = 1; b <= 5; ++b)
        {
            const std::string n = std::to_string(b);
            v.SetValue(Tagged(eq, "Band " + n + " Active", side), unit() < 0.5f ? 0.0f : 1.0f);
            v.SetValue(Tagged(eq, "Gain " + n, side), 40.0f * Uniform(seed));
            v.SetValue(Tagged(eq, "Freq " + n, side), 20.0f + 19980.0f * unit() * unit());
            v.SetValue(Tagged(eq, "Bandwidth " + n, side), 0.01f + 4.99f * unit() * unit());
        }
        v.SetValue(Tagged(eq, "Pre", side), unit() < 0.3f ? 0.0f : 20.0f * Uniform(seed));
        v.SetValue(Tagged(eq, "Post", side), unit() < 0.3f ? 0.0f : 20.0f * Uniform(seed));
    }
    v.SetValue(Index(eq, "Center"), unit() < 0.3f ? 0.0f : 100.0f * Uniform(seed));
    return v;
}

void Start(CWideningTonvar& eq, const CParamsValues& values)
{
    eq.Initialize(kRate, nullptr, true);
    eq.SetInputParams(values);
    eq.Initialize(kRate, nullptr, false);
    eq.SetInputParams(values);
}

bool SameBits(float a, float b)
{
    if (std::isnan(a) && std::isnan(b))
        return true;
    return std::bit_cast<uint32_t>(a) == std::bit_cast<uint32_t>(b);
}

bool SameBits(double a, double b)
{
    if (std::isnan(a) && std::isnan(b))
        return true;
    return std::bit_cast<uint64_t>(a) == std::bit_cast<uint64_t>(b);
}

void ExpectSameState(const Orvel::Audio::DSP::Algorithm::SBiquadState& a,
                     const Orvel::Audio::DSP::Algorithm::SBiquadState& b, const std::string& what)
{
    EXPECT_TRUE(SameBits(a.x1, b.x1)) << what;
    EXPECT_TRUE(SameBits(a.x2, b.x2)) << what;
    EXPECT_TRUE(SameBits(a.y1, b.y1)) << what << " " << a.y1 << " " << b.y1;
    EXPECT_TRUE(SameBits(a.y2, b.y2)) << what;
}

template <class F> void ExpectSameFollower(const F& a, const F& b, const std::string& what)
{
    EXPECT_TRUE(SameBits(a.GetEnvelope(), b.GetEnvelope())) << what;
    EXPECT_EQ(a.GetHoldCounter(), b.GetHoldCounter()) << what;
    EXPECT_EQ(a.IsOver(), b.IsOver()) << what;
}

void ExpectSameEqualizer(const CTonvar& a, const CTonvar& b, const std::string& what)
{
    ExpectSameState(a.GetLowShelf().GetState(), b.GetLowShelf().GetState(), what + " low shelf");
    ExpectSameState(a.GetLowCut().GetState(), b.GetLowCut().GetState(), what + " low cut");
    ExpectSameState(a.GetHighShelf().GetState(), b.GetHighShelf().GetState(), what + " high shelf");
    ExpectSameState(a.GetHighCut().GetState(), b.GetHighCut().GetState(), what + " high cut");
    for (int band = 0; band < CTonvar::kBandCount; ++band)
        ExpectSameState(a.GetPeak(band).GetState(), b.GetPeak(band).GetState(),
                        what + " band " + std::to_string(band));
    ExpectSameFollower(a.GetMeter().GetLevelDetector(), b.GetMeter().GetLevelDetector(), what + " level");
    ExpectSameFollower(a.GetMeter().GetHoldDetector(), b.GetMeter().GetHoldDetector(), what + " hold");
    EXPECT_TRUE(SameBits(a.GetMeter().GetMaximum(), b.GetMeter().GetMaximum())) << what;
}

enum ELayout
{
    eInterleaved,
    eInPlace,
    eSeparate
};

// Runs the signal through the block in blocks cycling through kBlocks
// (offset by 'phase'); before block k, change(k, eq) may set parameters and
// return variations for that block.
using FChange = std::function<const IParamsVariations*(int, CWideningTonvar&)>;

std::vector<float> Run(CWideningTonvar& eq, const std::vector<float>& signal, ELayout layout, int phase,
                       const FChange& change)
{
    const int frames = int(signal.size() / 2);
    std::vector<float> in = signal;
    std::vector<float> out(signal.size(), 0.0f);
    // Separate channels: left and right each in a buffer of their own.
    const size_t count = size_t(frames);
    std::vector<float> left(count), right(count);
    std::vector<float> leftOut(count), rightOut(count);
    for (int i = 0; i < frames; ++i)
    {
        left[size_t(i)] = signal[size_t(2 * i)];
        right[size_t(i)] = signal[size_t(2 * i + 1)];
    }
    int k = 0;
    for (int start = 0; start < frames; ++k)
    {
        const int n = std::min(kBlocks[size_t(k + phase) % std::size(kBlocks)], frames - start);
        const IParamsVariations* variations = change ? change(k, eq) : nullptr;
        CAudioStream is[2], os[2];
        if (layout == eSeparate)
        {
            is[0].Set(left.data(), start, start + n, 1);
            is[1].Set(right.data(), start, start + n, 1);
            os[0].Set(leftOut.data(), start, start + n, 1);
            os[1].Set(rightOut.data(), start, start + n, 1);
        }
        else
        {
            float* o = layout == eInPlace ? in.data() : out.data();
            for (int c = 0; c < 2; ++c)
            {
                is[c].Set(in.data(), 2 * start + c, 2 * (start + n), 2);
                os[c].Set(o, 2 * start + c, 2 * (start + n), 2);
            }
        }
        CAudioStreams inputs(2, is), outputs(2, os);
        eq.Process(inputs, outputs, n, variations);
        start += n;
    }
    if (layout == eInPlace)
        return in;
    if (layout == eSeparate)
        for (int i = 0; i < frames; ++i)
        {
            out[size_t(2 * i)] = leftOut[size_t(i)];
            out[size_t(2 * i + 1)] = rightOut[size_t(i)];
        }
    return out;
}

struct SComparison
{
    int differences = 0;
    bool fused = false;
};

// Runs a fused and a reference equalizer with the same settings and
// changes, expects the same samples, states and outputs, and reports whether
// the fused one had a plan at the end.
SComparison Compare(const CParamsValues& values, const std::vector<float>& signal,
                    ELayout layout = eInterleaved, int phase = 0, const FChange& change = nullptr)
{
    CWideningTonvar fused, reference;
    reference.SetFusedPathEnabled(false);
    Start(fused, values);
    Start(reference, values);
    // The limiter's tail (two seconds after an initialization) runs out first:
    // until then every block runs through the chain.
    const std::vector<float> silence(size_t(2 * 92160), 0.0f);
    Run(fused, silence, eInterleaved, 7, nullptr);
    Run(reference, silence, eInterleaved, 7, nullptr);
    const std::vector<float> a = Run(fused, signal, layout, phase, change);
    const std::vector<float> b = Run(reference, signal, layout, phase, change);
    SComparison result;
    for (size_t i = 0; i < a.size(); ++i)
        if (!SameBits(a[i], b[i]))
        {
            if (result.differences++ < 5)
                ADD_FAILURE() << "sample " << i << ": " << a[i] << " vs " << b[i];
        }
    ExpectSameEqualizer(fused.GetMid(), reference.GetMid(), "mid");
    ExpectSameEqualizer(fused.GetSide(), reference.GetSide(), "side");
    fused.UpdateOutputs();
    reference.UpdateOutputs();
    for (int i = 0; i < fused.GetOutputParamsValues().GetCount(); ++i)
        EXPECT_TRUE(SameBits(fused.GetOutputParamsValues().GetValue(i),
                             reference.GetOutputParamsValues().GetValue(i)))
            << "output " << i;
    result.fused = fused.GetFusedPath().HasPlan();
    return result;
}

TEST(TonvarFusedPath, Eq7OnNoiseInEveryLayout)
{
    CWideningTonvar eq;
    const CParamsValues values = Eq7(eq, 6.0f);
    const std::vector<float> noise = Noise(44100, 7);
    for (ELayout layout : {eInterleaved, eInPlace, eSeparate})
    {
        const SComparison c = Compare(values, noise, layout, int(layout));
        EXPECT_EQ(c.differences, 0) << layout;
        EXPECT_TRUE(c.fused) << layout;
    }
}

TEST(TonvarFusedPath, FlatAndGainsAndCenter)
{
    CWideningTonvar eq;
    CParamsValues values = Defaults(eq);
    const std::vector<float> noise = Noise(20000, 3);
    EXPECT_TRUE(Compare(values, noise).fused);
    values.SetValue(Tagged(eq, "Pre", false), 6.0f);
    values.SetValue(Tagged(eq, "Post", true), -12.5f);
    values.SetValue(Index(eq, "Center"), 37.0f);
    EXPECT_TRUE(Compare(values, noise, eInterleaved, 3).fused);
    values.SetValue(Index(eq, "Center"), -100.0f);
    EXPECT_TRUE(Compare(values, noise, eSeparate, 5).fused);
}

// Loud resonant boosts rung by a burst, then silence: the states pass through
// the subnormal range of the floats and of the doubles, and the meters decay.
TEST(TonvarFusedPath, BurstsDecayingThroughTheSubnormalRange)
{
    CWideningTonvar eq;
    CParamsValues values = Eq7(eq, 40.0f);
    for (bool side : {false, true})
        for (int b = 1; b <= 5; ++b)
            values.SetValue(Tagged(eq, "Bandwidth " + std::to_string(b), side), 0.02f);
    const std::vector<float> burst = BurstThenSilence(6 * 44100, 2000, 11);
    EXPECT_TRUE(Compare(values, burst).fused);
    EXPECT_TRUE(Compare(Eq7(eq, 6.0f), BurstThenSilence(3 * 44100, 300, 5), eInterleaved, 4).fused);
}

TEST(TonvarFusedPath, SilenceSignedZerosSubnormalsAndRamps)
{
    CWideningTonvar eq;
    const CParamsValues values = Eq7(eq, 6.0f);
    std::vector<float> x(size_t(2 * 30000), 0.0f);
    EXPECT_TRUE(Compare(values, x).fused);
    uint32_t seed = 9;
    for (size_t i = 0; i < x.size(); ++i)
    {
        const uint32_t r = Next(seed) >> 24;
        if (r < 64)
            x[i] = -0.0f;
        else if (r < 128)
            x[i] = std::bit_cast<float>(Next(seed) & 0x807FFFFFu); // subnormal of either sign
        else if (r < 160)
            x[i] = std::numeric_limits<float>::min() * (r % 2 ? 1.0f : -1.0f);
        else
            x[i] = 0.0f;
    }
    EXPECT_TRUE(Compare(values, x, eInterleaved, 2).fused);
    EXPECT_TRUE(Compare(Defaults(eq), x, eInterleaved, 6).fused);
    for (size_t i = 0; i < x.size(); ++i)
        x[i] = -1.0f + 2.0f * float(i) / float(x.size());
    EXPECT_TRUE(Compare(values, x, eInPlace, 1).fused);
}

// Infinite and NaN inputs and samples large enough to overflow the sections:
// the same rule in both paths, and both recover.
TEST(TonvarFusedPath, InfiniteNaNAndOverflowingInputs)
{
    CWideningTonvar eq;
    const CParamsValues values = Eq7(eq, 40.0f);
    std::vector<float> x = Noise(20000, 21);
    x[1000] = std::numeric_limits<float>::infinity();
    x[3001] = -std::numeric_limits<float>::infinity();
    x[5000] = std::numeric_limits<float>::quiet_NaN();
    for (int i = 7000; i < 7010; ++i)
        x[size_t(i)] = 3.0e38f;
    x[9000] = std::numeric_limits<float>::max();
    Compare(values, x);
    Compare(Defaults(eq), x, eInterleaved, 3);
}

// Random switch combinations of mid and side with random settings: some
// lanes run a section while the other passes its input on.
TEST(TonvarFusedPath, SwitchCombinationsOfMidAndSide)
{
    CWideningTonvar eq;
    const std::vector<float> noise = Noise(9000, 17, 0.5f);
    // Every other combination on a burst whose decay crosses the subnormal
    // range while lanes pass their inputs on.
    const std::vector<float> burst = BurstThenSilence(3 * 44100, 500, 3);
    int fused = 0;
    for (uint32_t seed = 1; seed <= 40; ++seed)
    {
        SCOPED_TRACE(seed);
        const SComparison c =
            Compare(RandomSettings(eq, seed), seed % 2 ? noise : burst, ELayout(seed % 3), int(seed));
        EXPECT_EQ(c.differences, 0);
        fused += c.fused ? 1 : 0;
    }
    EXPECT_EQ(fused, 40);
    // Each section alone on one lane.
    for (const char* name : {"Low Active", "High Active", "Band 1 Active", "Band 3 Active", "Band 5 Active"})
        for (bool side : {false, true})
        {
            CParamsValues values = Defaults(eq);
            values.SetValue(Tagged(eq, name, side), 1.0f);
            values.SetValue(Tagged(eq, "Low Cut", side), 1.0f);
            values.SetValue(Tagged(eq, "High Cut", side), 1.0f);
            values.SetValue(Tagged(eq, "Gain 1", side), 9.0f);
            EXPECT_TRUE(Compare(values, noise).fused) << name << side;
        }
}

// Non-linear stage, limiter and oversampling run the stages' own processing:
// still the same samples, and no plan while they are on.
TEST(TonvarFusedPath, StagesTheFusedPathLeavesToTheChain)
{
    CWideningTonvar eq;
    const std::vector<float> noise = Noise(12000, 5);
    for (const char* name : {"Non Linear", "Limiter", "Oversample"})
    {
        CParamsValues values = Eq7(eq, 6.0f);
        values.SetValue(Index(eq, name), std::string(name) == "Non Linear" ? 60.0f : 1.0f);
        EXPECT_FALSE(Compare(values, noise).fused) << name;
    }
}

// Switches, oversampling on and off, and parameter ramps during the run: the
// fades and ramps run through the chain, the fused path takes over after them.
TEST(TonvarFusedPath, ChangesDuringTheRun)
{
    CWideningTonvar eq;
    const CParamsValues start = Eq7(eq, 6.0f);
    const std::vector<float> noise = Noise(4 * 44100, 23, 0.7f);
    CDynamicParamsVariations ramp(2, start.GetCount());
    const FChange change = [&](int k, CWideningTonvar& target) -> const IParamsVariations*
    {
        CParamsValues v = start;
        if (k == 20)
        {
            v.SetValue(Tagged(target, "Band 2 Active", true), 0.0f);
            v.SetValue(Tagged(target, "Low Cut", false), 1.0f);
            target.SetInputParams(v);
        }
        if (k == 60)
        {
            v.SetValue(Index(target, "Oversample"), 1.0f);
            target.SetInputParams(v);
        }
        if (k == 140)
            target.SetInputParams(v);
        if (k == 230 || k == 231)
        {
            for (int i = 0; i < v.GetCount(); ++i)
            {
                ramp.GetEntry(0).SetValue(i, v.GetValue(i));
                ramp.GetEntry(1).SetValue(i, 0.0f);
            }
            ramp.GetEntry(1).SetValue(Tagged(target, "Gain 3", false), k == 230 ? 0.01f : -0.01f);
            ramp.GetEntry(1).SetValue(Index(target, "Center"), k == 230 ? 0.05f : -0.05f);
            return &ramp;
        }
        return nullptr;
    };
    const SComparison c = Compare(start, noise, eInterleaved, 0, change);
    EXPECT_EQ(c.differences, 0);
    EXPECT_TRUE(c.fused);
}

// The other entry points that change the configuration between blocks: an
// initialization without a rate, at another rate and back, skipped samples, a
// tail block and a termination; the plan follows each of them.
TEST(TonvarFusedPath, InitializationSkipsTailsAndTermination)
{
    CWideningTonvar eq;
    const CParamsValues start = Eq7(eq, 9.0f);
    const std::vector<float> noise = Noise(5 * 44100, 31, 0.7f);
    std::vector<float> tail(2 * 300, 1.0f);
    const FChange change = [&](int k, CWideningTonvar& target) -> const IParamsVariations*
    {
        // Without a rate the gains give silence.
        if (k == 20)
            target.Initialize(0.0, nullptr, false);
        if (k == 25)
            target.Initialize(48000.0, nullptr, false);
        if (k == 40)
            target.SkipSamples(1000);
        if (k == 50)
            target.Initialize(kRate, nullptr, false);
        if (k == 90)
        {
            CAudioStream os[2];
            for (int c = 0; c < 2; ++c)
                os[c].Set(tail.data(), c, int(tail.size()), 2);
            CAudioStreams outputs(2, os);
            target.ProcessTail(outputs, 300, nullptr);
        }
        if (k == 100)
        {
            target.Terminate();
            target.Initialize(kRate, nullptr, false);
        }
        return nullptr;
    };
    const SComparison c = Compare(start, noise, eSeparate, 2, change);
    EXPECT_EQ(c.differences, 0);
    EXPECT_TRUE(c.fused);
}

// The plan keeps the sections' coefficients and the stages' switches until a
// parameter change, an initialization or a block through the chain: a stage
// reached through GetStage must not be changeable behind its back.
TEST(TonvarFusedPath, StagesReadThroughGetStageAreReadOnly)
{
    using Filter = decltype(std::declval<const CTonvar&>().GetStage(0).filter);
    using Bypass = decltype(std::declval<const CTonvar&>().GetStage(0).bypass);
    EXPECT_TRUE(std::is_const_v<std::remove_pointer_t<Filter>>);
    EXPECT_TRUE(std::is_const_v<std::remove_pointer_t<Bypass>>);
}

} // namespace
