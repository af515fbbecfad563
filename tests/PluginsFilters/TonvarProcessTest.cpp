// The mono equalizer at work: identity with everything off, click-free
// switches of every stage, the limiter and the oversampling during a sine, the
// oversampling switch's fades, the non-linear stage's mapping, curves and
// outputs, silence after the tail, finite output for any finite input, sample
// rate 0 and ramps beyond a parameter's range.

#include "PluginsFilters/Tonvar.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "TonvarTestSupport.h"

namespace
{

using namespace Orvel::Audio::DSP;
using PluginsFilters::CTonvar;
using PluginsFilters::Testing::COneEntry;
using PluginsFilters::Testing::Defaults;
using PluginsFilters::Testing::RunMono;

constexpr double kRate = 44100.0;
constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;

// The start argument shifts the sample index, so a later piece can continue the phase of an
// earlier one.
std::vector<float> Sine(int n, float amplitude, float frequency, int start = 0)
{
    std::vector<float> x(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
        x[size_t(i)] = amplitude * std::sin(kTwoPi * frequency * float(i + start) / float(kRate));
    return x;
}

// Largest jump between neighbouring samples, the measure for clicks. Fewer than two samples give
// 0.
float MaxStep(const std::vector<float>& y)
{
    float step = 0.0f;
    for (size_t i = 1; i < y.size(); ++i)
        step = std::max(step, std::fabs(y[i] - y[i - 1]));
    return step;
}

// Peak magnitude, 0 for an empty vector. std::max keeps m when v is NaN, so a NaN goes unnoticed
// here; tests that care about it check std::isfinite themselves.
float MaxAbs(const std::vector<float>& y)
{
    float m = 0.0f;
    for (float v : y)
        m = std::max(m, std::fabs(v));
    return m;
}

// Holds one equalizer initialized at 44.1 kHz and an editable set of its default values. Tests
// apply the values either through SetInputParams, which takes effect at once, or through RunWith,
// which sends them along with the audio so that switches fade.
class TonvarProcessTest : public testing::Test
{
protected:
    void SetUp() override
    {
        eq.Initialize(kRate, nullptr, true);
        values = Defaults(eq);
    }

    // Applies the values through a block's entry 0 and runs the input.
    std::vector<float> RunWith(const std::vector<float>& in, int block = 256)
    {
        // The entry has to outlive the run, because RunMono gets only its address.
        const COneEntry entry(values);
        return RunMono(eq, in, block, &entry);
    }
    // Runs silence without parameter changes so that pending fades can finish. The default 0.3 s
    // is 13230 samples, longer than the 8820 samples of an oversampling fade.
    void Settle(float seconds = 0.3f) { RunMono(eq, std::vector<float>(size_t(seconds * kRate), 0.0f), 512); }

    CTonvar eq;
    CParamsValues values{0};
};

TEST_F(TonvarProcessTest, EverythingOffIsTheIdentity)
{
    // Lets everything come to rest first, because the comparison below is exact and leaves no room
    // for the end of a fade.
    Settle();
    const std::vector<float> in = Sine(4096, 0.8f, 997.0f);
    const std::vector<float> out = RunMono(eq, in, 100);
    for (size_t i = 0; i < in.size(); ++i)
        ASSERT_EQ(out[i], in[i]) << i;
}

// One switch to test: the base values are settled first, then the switched values are laid over
// them while the sine runs. Each pair is a parameter index and its value.
struct SSwitchCase
{
    const char* name;
    std::vector<std::pair<int, float>> base;
    std::vector<std::pair<int, float>> switched;
};

std::vector<SSwitchCase> SwitchCases()
{
    // The base values make each switch matter for a 500 Hz tone of amplitude 0.25. For the
    // limiter, 20 dB of "Pre" raises that amplitude to 2.5; the sections get a gain or a corner
    // frequency near the tone. A switch that changed nothing would pass without proving anything.
    std::vector<SSwitchCase> cases = {
        {"Low Active", {{CTonvar::eLowFreq, 400}, {CTonvar::eLowGain, 12}}, {{CTonvar::eLowActive, 1}}},
        {"Low Cut",
         {{CTonvar::eLowActive, 1}, {CTonvar::eLowFreq, 400}, {CTonvar::eLowGain, 12}},
         {{CTonvar::eLowCut, 1}}},
        {"High Active", {{CTonvar::eHighFreq, 1000}, {CTonvar::eHighGain, -12}}, {{CTonvar::eHighActive, 1}}},
        {"High Cut", {{CTonvar::eHighActive, 1}, {CTonvar::eHighFreq, 600}}, {{CTonvar::eHighCut, 1}}},
        {"Non Linear",
         {{CTonvar::eLowActive, 1},
          {CTonvar::eHighActive, 1},
          {CTonvar::eBand1Active, 1},
          {CTonvar::eGain1, 6}},
         {{CTonvar::eNonLinear, 100}}},
        {"Limiter", {{CTonvar::ePre, 20}}, {{CTonvar::eLimiter, 1}}},
        {"Oversample on", {{CTonvar::eBand1Active, 1}, {CTonvar::eGain1, 6}}, {{CTonvar::eOversample, 1}}},
        {"Oversample off",
         {{CTonvar::eOversample, 1}, {CTonvar::eBand1Active, 1}, {CTonvar::eGain1, 6}},
         {{CTonvar::eOversample, 0}}},
    };
    // Each band is centred on the 500 Hz test tone with 12 dB of gain, so activating it changes
    // the level by about a factor of 4.
    for (int b = 0; b < CTonvar::kBandCount; ++b)
    {
        const int first = CTonvar::eBand1Active + 4 * b;
        static const char* names[] = {"Band 1", "Band 2", "Band 3", "Band 4", "Band 5"};
        cases.push_back({names[b], {{first + 1, 500}, {first + 3, 12}}, {{first, 1}}});
    }
    return cases;
}

TEST_F(TonvarProcessTest, EverySwitchIsFreeOfClicksDuringASine)
{
    const float frequency = 500.0f;
    // Phase advance per sample, about 0.071. It is also the steepest step a sine of amplitude 1
    // can make from one sample to the next.
    const float omega = kTwoPi * frequency / float(kRate);
    for (const SSwitchCase& c : SwitchCases())
    {
        SCOPED_TRACE(c.name);
        // A fresh equalizer for each case keeps filter state and fades of one case out of the
        // next.
        CTonvar eq2;
        eq2.Initialize(kRate, nullptr, true);
        CParamsValues v = Defaults(eq2);
        for (auto [i, x] : c.base)
            v.SetValue(i, x);
        eq2.SetInputParams(v);
        const int settle = int(0.5 * kRate);
        // One continuous sine is cut in two at the switch. Two separately started sines could
        // bring a jump of their own, which would look like a click.
        const std::vector<float> in = Sine(settle + int(kRate), 0.25f, frequency);
        std::vector<float> first(in.begin(), in.begin() + settle);
        const std::vector<float> before = RunMono(eq2, first, 256);
        for (auto [i, x] : c.switched)
            v.SetValue(i, x);
        const COneEntry entry(v);
        std::vector<float> second(in.begin() + settle, in.end());
        const std::vector<float> after = RunMono(eq2, second, 256, &entry);
        // The end of the settled part is joined on so that the step across the switching instant
        // is measured too. The rest of it is left out, since it contains the start of the signal.
        std::vector<float> joined(before.end() - 4096, before.end());
        joined.insert(joined.end(), after.begin(), after.end());
        // A sine of amplitude A moves by at most A * omega per sample; 5 % and 0.002 are left for
        // the fades. For an output peak of 0.25 the bound is 0.0712 * 0.25 * 1.05 + 0.002, about
        // 0.021, so a sudden change of level by a large part of the peak would exceed it.
        const float bound = omega * MaxAbs(joined) * 1.05f + 0.002f;
        EXPECT_LE(MaxStep(joined), bound);
        // A silent output would meet the click bound trivially, so some signal must come through.
        EXPECT_GT(MaxAbs(after), 0.05f);
    }
}

TEST_F(TonvarProcessTest, OversamplingThroughProcessFadesOutSwitchesAndFadesIn)
{
    values.SetValue(CTonvar::eOversample, 1.0f);
    const COneEntry entry(values);
    const std::vector<float> in(256, 0.5f);
    RunMono(eq, in, 256, &entry);
    // The request only starts a fade-out; the rate stays until that fade has ended.
    EXPECT_FALSE(eq.IsOversampling());
    // A full fade takes 0.2 s, which is 8820 samples at 44.1 kHz. The negative step means fading
    // out, and after 256 samples the gain is 1 - 256 / 8820, about 0.971.
    EXPECT_NEAR(eq.GetSwitchStep(), -1.0 / 8820.0, 1e-9);
    EXPECT_NEAR(eq.GetSwitchGain(), 1.0f - 256.0f / 8820.0f, 1e-4f);
    // The block in which the fade ends switches; the fade-in follows.
    RunMono(eq, std::vector<float>(8820 - 256 + 10, 0.5f), 8820 - 256 + 10);
    // 8564 samples of the fade were left and this block has 8574, so it runs 10 samples past the
    // end. The switch has been made, yet the gain is still 0 with a positive step: the fade-in
    // begins with the next block.
    EXPECT_TRUE(eq.IsOversampling());
    EXPECT_GT(eq.GetSwitchStep(), 0.0f);
    EXPECT_EQ(eq.GetSwitchGain(), 0.0f);
    // 9000 samples are a little more than the 8820 of the fade-in, so the gain must have arrived
    // at exactly 1 and the step at 0.
    std::vector<float> rest(9000, 0.5f);
    RunMono(eq, rest, 512);
    EXPECT_EQ(eq.GetSwitchStep(), 0.0f);
    EXPECT_EQ(eq.GetSwitchGain(), 1.0f);
    // The stages now run at twice the rate, so their bypass managers have to be told, or their
    // fades would last half as long.
    EXPECT_EQ(eq.GetStage(3).bypass->GetSampleRate(), 2.0 * kRate);
}

TEST_F(TonvarProcessTest, OversamplingWithdrawnDuringTheFadeOutReverses)
{
    values.SetValue(CTonvar::eOversample, 1.0f);
    RunWith(std::vector<float>(1000, 0.5f), 1000);
    // About 1 - 1000 / 8820 = 0.887, well before the point at which the rate would switch.
    const float gain = eq.GetSwitchGain();
    values.SetValue(CTonvar::eOversample, 0.0f);
    RunWith(std::vector<float>(100, 0.5f), 100);
    EXPECT_GT(eq.GetSwitchStep(), 0.0f);
    // The gain rises again from where it was, at the same speed, instead of jumping to 1 or first
    // going down to 0.
    EXPECT_NEAR(eq.GetSwitchGain(), gain + 100.0f / 8820.0f, 1e-4f);
    // Only 900 samples are needed to climb back, so 2000 suffice. The rate must never have changed
    // on the way.
    RunMono(eq, std::vector<float>(2000, 0.5f), 500);
    EXPECT_FALSE(eq.IsOversampling());
    EXPECT_EQ(eq.GetSwitchStep(), 0.0f);
    EXPECT_EQ(eq.GetSwitchGain(), 1.0f);
    EXPECT_EQ(eq.GetStage(3).bypass->GetSampleRate(), kRate);
}

TEST_F(TonvarProcessTest, OversamplingThroughSetInputParamsSwitchesAtOnce)
{
    values.SetValue(CTonvar::eOversample, 1.0f);
    eq.SetInputParams(values);
    EXPECT_TRUE(eq.IsOversampling());
    EXPECT_EQ(eq.GetSwitchStep(), 0.0f);
    EXPECT_EQ(eq.GetStage(0).bypass->GetSampleRate(), 2.0 * kRate);
    // The limiter's bypass manager keeps the base rate while those of the stages are doubled.
    EXPECT_EQ(eq.GetLimiterBypass().GetSampleRate(), kRate);
}

TEST_F(TonvarProcessTest, OversampledConstantComesOutAtUnity)
{
    values.SetValue(CTonvar::eOversample, 1.0f);
    eq.SetInputParams(values);
    const std::vector<float> out = RunMono(eq, std::vector<float>(4096, 1.0f), 256);
    // Going up and down in rate must not change the level. The first half is skipped, since the
    // resampling needs time to settle after the sudden start of the constant.
    for (size_t i = 2048; i < out.size(); ++i)
        ASSERT_NEAR(out[i], 1.0f, 1e-5f) << i;
}

TEST_F(TonvarProcessTest, CompressorStagesFollowNonLinearAndTheSections)
{
    for (int b = 0; b < CTonvar::kBandCount; ++b)
        values.SetValue(CTonvar::eBand1Active + 4 * b, 1.0f);
    values.SetValue(CTonvar::eLowActive, 1.0f);
    values.SetValue(CTonvar::eHighActive, 1.0f);
    eq.SetInputParams(values);
    // These seven stages hold the compressors, one for each of the seven sections. With "Non
    // Linear" at 0 they are inactive although all sections are on.
    for (int s : {2, 4, 6, 8, 10, 12, 15})
        EXPECT_FALSE(eq.GetStage(s).bypass->IsActive()) << s;
    values.SetValue(CTonvar::eNonLinear, 1.0f);
    values.SetValue(CTonvar::eLowActive, 0.0f);
    eq.SetInputParams(values);
    // A compressor needs both "Non Linear" above 0 and its own section. Stage 2 goes with the low
    // section, which was just switched off, and so it alone stays inactive.
    EXPECT_FALSE(eq.GetStage(2).bypass->IsActive());
    for (int s : {4, 6, 8, 10, 12, 15})
        EXPECT_TRUE(eq.GetStage(s).bypass->IsActive()) << s;
    EXPECT_FALSE(eq.GetStage(0).bypass->IsActive());
    EXPECT_TRUE(eq.GetStage(3).bypass->IsActive());
}

// Both times shrink with the fourth power of 1 - compDist / 100, from 0.25 s attack and 0.5 s
// decay down to 0. At 30 the factor is 0.7^4 = 0.2401, which gives about 0.060 s and 0.120 s.
TEST_F(TonvarProcessTest, CompDistSetsTheCompressorTimes)
{
    struct
    {
        float compDist, attack, decay;
    } rows[] = {{100.0f, 0.0f, 0.0f},
                {0.0f, 0.25f, 0.5f},
                {30.0f, 0.25f * 0.7f * 0.7f * 0.7f * 0.7f, 0.5f * 0.2401f}};
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.compDist);
        values.SetValue(CTonvar::eCompDist, row.compDist);
        eq.SetInputParams(values);
        for (int i = 0; i < CTonvar::kCompressorCount; ++i)
        {
            const auto& compressor = eq.GetCompressor(i);
            // The compressor holds its times in samples, hence the factor kRate: at 30 the attack
            // is about 2647 samples. The tolerance comes to about 0.45 of a sample.
            EXPECT_NEAR(compressor.GetSetValue(0, 0), row.attack * kRate, 1e-2 + 1e-5 * kRate);
            EXPECT_NEAR(compressor.GetSetValue(0, 1), row.decay * kRate, 1e-2 + 1e-5 * kRate);
            EXPECT_EQ(compressor.GetUpdateIntervalExponent(), 4);
        }
    }
}

TEST_F(TonvarProcessTest, CompressorMappingOfValuesAndIncrements)
{
    CParamsValues v(CTonvar::eParamCount);
    v.SetValue(CTonvar::eNonLinear, 100.0f);
    v.SetValue(CTonvar::eCompDist, 50.0f);
    CDynamicParamsValues out;
    CTonvar::MapCompressorParams(v, false, out);
    ASSERT_EQ(out.GetCount(), 5);
    // The outputs are attack, decay, threshold, slope and knee, in this order. At "Comp-Dist" 50
    // the factor for the times is 0.5^4 = 0.0625.
    EXPECT_FLOAT_EQ(out.GetValue(0), 0.25f * 0.0625f);
    EXPECT_FLOAT_EQ(out.GetValue(1), 0.5f * 0.0625f);
    EXPECT_FLOAT_EQ(out.GetValue(2), -1.0f);
    EXPECT_FLOAT_EQ(out.GetValue(3), 0.1f);
    EXPECT_FLOAT_EQ(out.GetValue(4), 5.0f);
    // An increment of "Non Linear" moves threshold, slope and knee, not the times.
    CParamsValues step(CTonvar::eParamCount);
    step.SetValue(CTonvar::eNonLinear, 0.5f);
    step.SetValue(CTonvar::eCompDist, 0.5f);
    CTonvar::MapCompressorParams(step, true, out);
    // The times depend on the fourth power of "Comp-Dist", so an increment of it has no fixed
    // equivalent in seconds; they get a zero increment.
    EXPECT_EQ(out.GetValue(0), 0.0f);
    EXPECT_EQ(out.GetValue(1), 0.0f);
    // Increments are scaled without the offsets that absolute values carry. One percent is worth
    // -0.06, -0.004 and 0.05, so 0.5 gives the three numbers here. The absolute results above fit
    // the same scales with offsets 5, 0.5 and 0: 5 - 0.06 * 100 = -1 and 0.5 - 0.004 * 100 = 0.1.
    EXPECT_FLOAT_EQ(out.GetValue(2), -0.03f);
    EXPECT_FLOAT_EQ(out.GetValue(3), -0.002f);
    EXPECT_FLOAT_EQ(out.GetValue(4), 0.025f);
}

TEST_F(TonvarProcessTest, LowCutSwitchesTheLowCurveAndTheOverallGain)
{
    Settle();
    values.SetValue(CTonvar::eLowActive, 1.0f);
    values.SetValue(CTonvar::eLowFreq, 200.0f);
    values.SetValue(CTonvar::eLowGain, 6.0f);
    RunWith(std::vector<float>(512, 0.0f));
    Settle();
    eq.UpdateOutputs();
    // The overall curve is made of "Pre" and "Post", which always count, and one operand for the
    // active low section.
    EXPECT_EQ(eq.GetOverallGainOperandCount(), 3);
    EXPECT_NEAR(eq.GetOutputCurves().GetValue(CTonvar::eCurveLow).Evaluate(20.0f), 6.0f, 0.3f);
    values.SetValue(CTonvar::eLowCut, 1.0f);
    RunWith(std::vector<float>(512, 0.0f));
    // Stages 0 and 1 fade at the same time, so the shelf goes out while the cut comes in. The
    // selected filter and the curves change at once and do not wait for the fade.
    EXPECT_TRUE(eq.GetStage(0).bypass->IsFading());
    EXPECT_TRUE(eq.GetStage(1).bypass->IsFading());
    EXPECT_EQ(eq.GetCurrentLowFilter(), &eq.GetLowCut());
    eq.UpdateOutputs();
    EXPECT_TRUE(eq.GetOutputCurvesDirty().GetAt(CTonvar::eCurveLow)->IsDirty());
    EXPECT_LT(eq.GetOutputCurves().GetValue(CTonvar::eCurveLow).Evaluate(20.0f), -20.0f);
    EXPECT_LT(eq.GetOutputCurves().GetValue(CTonvar::eCurveGaindB).Evaluate(20.0f), -20.0f);
    // Far above the corner the cut passes the signal unchanged, so the linear curve returns to a
    // factor of 1.
    EXPECT_NEAR(eq.GetOutputCurves().GetValue(CTonvar::eCurveGain).Evaluate(15000.0f), 1.0f, 0.01f);
    // The cut takes the shelf's place in the overall curve. A count of 4 would mean that both were
    // multiplied in.
    EXPECT_EQ(eq.GetOverallGainOperandCount(), 3);
}

// The two kinds of switch treat the midpoint differently: the limiter is on from 0.5 upwards, a
// section only above 0.5. The value 0.5 therefore turns on the one and not the other.
TEST_F(TonvarProcessTest, SwitchThresholds)
{
    values.SetValue(CTonvar::eLimiter, 0.5f);
    values.SetValue(CTonvar::eLowActive, 0.5f);
    eq.SetInputParams(values);
    EXPECT_TRUE(eq.GetLimiterBypass().IsActive());
    EXPECT_FALSE(eq.GetStage(0).bypass->IsActive());
    values.SetValue(CTonvar::eLimiter, 0.49f);
    values.SetValue(CTonvar::eLowActive, 0.51f);
    eq.SetInputParams(values);
    EXPECT_FALSE(eq.GetLimiterBypass().IsActive());
    EXPECT_TRUE(eq.GetStage(0).bypass->IsActive());
}

TEST_F(TonvarProcessTest, ClipResetReachesTheMeterOnlyThroughProcess)
{
    // An amplitude of 2 is beyond full scale and sets the clip flag, which becomes visible in the
    // output values after UpdateOutputs.
    RunMono(eq, std::vector<float>(64, 2.0f), 64);
    eq.UpdateOutputs();
    EXPECT_EQ(eq.GetOutputParamsValues().GetValue(CTonvar::eClip), 1.0f);
    values.SetValue(CTonvar::eClipReset, 1.0f);
    eq.SetInputParams(values);
    RunMono(eq, std::vector<float>(64, 0.1f), 64);
    eq.UpdateOutputs();
    // The flag survives because SetInputParams does not pass the reset on to the meter, and the
    // block after it carried no parameters.
    EXPECT_EQ(eq.GetOutputParamsValues().GetValue(CTonvar::eClip), 1.0f);
    // The same values sent along with a block do reach the meter. The quiet input does not clip
    // again, so the flag stays cleared, while the peak is still measured.
    RunWith(std::vector<float>(64, 0.1f), 64);
    eq.UpdateOutputs();
    EXPECT_EQ(eq.GetOutputParamsValues().GetValue(CTonvar::eClip), 0.0f);
    EXPECT_GT(eq.GetOutputParamsValues().GetValue(CTonvar::ePeak), -60.0f);
}

TEST_F(TonvarProcessTest, BlocksWithoutVariationsChangeNoSwitchButFadesGoOn)
{
    values.SetValue(CTonvar::eOversample, 1.0f);
    RunWith(std::vector<float>(100, 0.0f), 100);
    const float gain = eq.GetSwitchGain();
    CDynamicParamsVariations empty;
    const std::vector<float> in(100, 0.0f);
    std::vector<float> out(100);
    CAudioStream a(const_cast<float*>(in.data()), 0, 100), b(out.data(), 0, 100);
    CAudioStreams inputs(1, &a), outputs(1, &b);
    // Process is called directly with a variations object that exists but has no entries. The
    // oversampling request from the earlier block must stay in force and its fade must go on.
    eq.Process(inputs, outputs, 100, &empty);
    EXPECT_LT(eq.GetSwitchGain(), gain);
    EXPECT_FALSE(eq.IsOversampling());
}

TEST_F(TonvarProcessTest, UpdateWithoutParameterChangesRefreshesOnlyTheValues)
{
    // The first update computes the curves and may mark them dirty. Clearing the flags by hand
    // gives a known state, so a flag found set later can only come from the second update.
    eq.UpdateOutputs();
    for (int i = 0; i < CTonvar::eCurveCount; ++i)
        eq.GetOutputCurvesDirty().GetAt(i)->ClearDirty();
    RunMono(eq, std::vector<float>(64, 0.5f), 64);
    eq.UpdateOutputs();
    for (int i = 0; i < CTonvar::eCurveCount; ++i)
        EXPECT_FALSE(eq.GetOutputCurvesDirty().GetAt(i)->IsDirty()) << i;
    EXPECT_GT(eq.GetOutputParamsValues().GetValue(CTonvar::ePeak), -60.0f);
}

TEST_F(TonvarProcessTest, OverallCurveIsFlatAtPrePlusPostWithEverythingOff)
{
    values.SetValue(CTonvar::ePre, 3.0f);
    values.SetValue(CTonvar::ePost, -9.0f);
    eq.SetInputParams(values);
    eq.UpdateOutputs();
    EXPECT_EQ(eq.GetOverallGainOperandCount(), 2);
    // With no section active the curve is a constant, 3 - 9 = -6 dB at each frequency, and has
    // just the two gains as operands.
    for (float f : {20.0f, 100.0f, 1000.0f, 10000.0f, 22000.0f})
        EXPECT_NEAR(eq.GetOutputCurves().GetValue(CTonvar::eCurveGaindB).Evaluate(f), -6.0f, 0.05f) << f;
}

// Every stage on, the limiter on, oversampling on or off.
CParamsValues EverythingOn(const CTonvar& eq, bool oversample)
{
    CParamsValues v = Defaults(eq);
    v.SetValue(CTonvar::eLimiter, 1.0f);
    v.SetValue(CTonvar::eOversample, oversample ? 1.0f : 0.0f);
    v.SetValue(CTonvar::eNonLinear, 100.0f);
    // At 100 the compressor times are 0, the fastest setting.
    v.SetValue(CTonvar::eCompDist, 100.0f);
    v.SetValue(CTonvar::ePre, 40.0f);
    v.SetValue(CTonvar::eLowActive, 1.0f);
    v.SetValue(CTonvar::eLowGain, 40.0f);
    v.SetValue(CTonvar::eHighActive, 1.0f);
    v.SetValue(CTonvar::eHighGain, 40.0f);
    for (int b = 0; b < CTonvar::kBandCount; ++b)
    {
        v.SetValue(CTonvar::eBand1Active + 4 * b, 1.0f);
        v.SetValue(CTonvar::eGain1 + 4 * b, 40.0f);
        // The narrowest band rings longest, and together with 40 dB of gain this is the hardest
        // setting for overflow and for the length of the tail.
        v.SetValue(CTonvar::eBandwidth1 + 4 * b, 0.01f);
    }
    v.SetValue(CTonvar::ePost, 40.0f);
    return v;
}

TEST_F(TonvarProcessTest, AnyFiniteInputGivesFiniteOutputWithEverythingOn)
{
    for (bool oversample : {false, true})
    {
        SCOPED_TRACE(oversample);
        CTonvar eq2;
        eq2.Initialize(kRate, nullptr, true);
        eq2.SetInputParams(EverythingOn(eq2, oversample));
        // Once the switch fades have settled.
        RunMono(eq2, std::vector<float>(8192, 0.0f), 512);
        std::vector<float> in;
        // Values close to the largest float, tiny ones below the smallest normal float, and zero.
        // With 40 dB of "Pre", a factor of 100, the large ones overflow inside the chain.
        const float extremes[] = {3.4e38f, -3.4e38f, 1e-38f, -1e30f, 1e20f, 0.0f, 1.17e-38f, 65504.0f};
        // The eight values repeat with a factor that alternates between -0.5 and 1 from group to
        // group, so signs and sizes keep changing.
        for (int k = 0; k < 8192; ++k)
            in.push_back(extremes[k % 8] * ((k / 8) % 2 ? 1.0f : -0.5f));
        // A block size of 97 is no multiple of the 8-value pattern, so block borders fall on
        // different values each time.
        std::vector<float> out = RunMono(eq2, in, 97);
        for (size_t i = 0; i < out.size(); ++i)
            ASSERT_TRUE(std::isfinite(out[i])) << i;
    }
}

TEST_F(TonvarProcessTest, ChainRecoversFromSamplesThatOverflow)
{
    for (bool oversample : {false, true})
    {
        SCOPED_TRACE(oversample);
        CTonvar eq2;
        eq2.Initialize(kRate, nullptr, true);
        CParamsValues v = Defaults(eq2);
        v.SetValue(CTonvar::eOversample, oversample ? 1.0f : 0.0f);
        v.SetValue(CTonvar::ePre, 40.0f);
        v.SetValue(CTonvar::eBand1Active, 1.0f);
        v.SetValue(CTonvar::eGain1, 6.0f);
        eq2.SetInputParams(v);
        RunMono(eq2, std::vector<float>(8192, 0.0f), 512);
        // Infinite after the input gain.
        RunMono(eq2, std::vector<float>(64, 3.0e38f), 64);
        // A quiet sine follows the overflow: 0.001 times the factor 100 of "Pre" gives about 0.1.
        // An infinity or NaN left in a filter's feedback would otherwise persist forever, as
        // recursive filters feed their output back.
        const std::vector<float> out = RunMono(eq2, Sine(8192, 0.001f, 1000.0f), 256);
        // The first half is left out to give the chain time to recover.
        for (size_t i = 4096; i < out.size(); ++i)
            ASSERT_TRUE(std::isfinite(out[i])) << i;
        // Finite samples alone could also be silence, so the sine must be present at the end as
        // well.
        EXPECT_GT(MaxAbs(std::vector<float>(out.end() - 1024, out.end())), 0.05f);
    }
}

TEST_F(TonvarProcessTest, SilenceInGivesSilenceOutAfterTheTail)
{
    for (bool oversample : {false, true})
    {
        SCOPED_TRACE(oversample);
        CTonvar eq2;
        eq2.Initialize(kRate, nullptr, true);
        eq2.SetInputParams(EverythingOn(eq2, oversample));
        RunMono(eq2, Sine(22050, 0.5f, 440.0f), 512);
        // The tail processing rings out, then gives silence.
        std::vector<float> out(4096);
        CAudioStream stream(out.data(), 0, 4096);
        CAudioStreams outputs(1, &stream);
        // Starts the count of the tail anew, so that the loop measures its whole length from here.
        eq2.ResetTailPosition();
        int rung = 0;
        while (eq2.ProcessTail(outputs, 4096, nullptr))
        {
            rung += 4096;
            // ProcessTail returns true while the tail lasts. The limit of one extra block also
            // keeps the loop from running endlessly if it never ended.
            ASSERT_LE(rung, eq2.GetTailSize() + 4096);
        }
        EXPECT_GE(rung, eq2.GetTailSize());
        for (int k = 0; k < 4; ++k)
        {
            // The buffer is filled with ones so that the zeros checked below must have been
            // written by ProcessTail and cannot be left over from before.
            out.assign(4096, 1.0f);
            EXPECT_FALSE(eq2.ProcessTail(outputs, 4096, nullptr));
            for (size_t i = 0; i < out.size(); ++i)
                ASSERT_EQ(out[i], 0.0f) << i;
        }
    }
}

// Here the silence comes in through Process rather than ProcessTail, so the filters have to decay
// by themselves. After GetTailSize() samples the output must be exactly 0, without a tiny
// remainder.
TEST_F(TonvarProcessTest, SilentInputDecaysToExactZeroWithinTheTail)
{
    for (bool oversample : {false, true})
    {
        SCOPED_TRACE(oversample);
        CTonvar eq2;
        eq2.Initialize(kRate, nullptr, true);
        CParamsValues v = EverythingOn(eq2, oversample);
        // The gains and bandwidths are moderate here, unlike in EverythingOn, because the decay
        // time depends on them. The limiter, the compressors and all sections stay on.
        v.SetValue(CTonvar::ePre, 0.0f);
        v.SetValue(CTonvar::ePost, 0.0f);
        for (int b = 0; b < CTonvar::kBandCount; ++b)
        {
            v.SetValue(CTonvar::eGain1 + 4 * b, 12.0f);
            v.SetValue(CTonvar::eBandwidth1 + 4 * b, 1.0f);
        }
        eq2.SetInputParams(v);
        RunMono(eq2, Sine(22050, 0.5f, 440.0f), 512);
        RunMono(eq2, std::vector<float>(size_t(eq2.GetTailSize()), 0.0f), 4096);
        const std::vector<float> out = RunMono(eq2, std::vector<float>(44100, 0.0f), 4096);
        for (size_t i = 0; i < out.size(); ++i)
            ASSERT_EQ(out[i], 0.0f) << i;
    }
}

TEST_F(TonvarProcessTest, RampBeyondTheRangeIsClamped)
{
    // "Pre" ramps from 0 dB by 0.05 dB per sample: 1024 samples would reach
    // +51.2 dB; the ramp ends at +40 dB instead.
    const int n = 1024;
    // Entry 0 holds the values at the start of the block and entry 1 their increments per sample.
    CDynamicParamsVariations ramp(2, CTonvar::eParamCount);
    for (int i = 0; i < CTonvar::eParamCount; ++i)
        ramp.GetEntry(0).SetValue(i, values.GetValue(i));
    ramp.GetEntry(1).SetValue(CTonvar::ePre, 0.05f);
    Settle();
    const std::vector<float> out = RunMono(eq, std::vector<float>(size_t(n), 0.001f), n, &ramp);
    // The expected ramp is linear in dB and reaches +40 dB after n steps. The last sample is one
    // step short of that: 0.001 * 10^(2 * 1023 / 1024), about 0.0996.
    EXPECT_NEAR(out.back(), 0.001f * std::pow(10.0f, 40.0f / 20.0f * float(n - 1) / float(n)), 2e-3f);
    EXPECT_LE(MaxAbs(out), 0.1f * 1.001f);
    // After the block the gain stands at the limit, where +40 dB is a factor of 100.
    EXPECT_NEAR(eq.GetPreGain().GetFactor(0), 100.0f, 0.2f);
}

// Initialize is not called, so the rate is still 0 and a fade would be 0 samples long. The switch
// must then happen at once, with gain 1 and step 0, instead of dividing by that length.
TEST(TonvarRateTest, SampleRateZeroSwitchesOversamplingWithoutDividing)
{
    CTonvar eq;
    CParamsValues values = Defaults(eq);
    values.SetValue(CTonvar::eOversample, 1.0f);
    const COneEntry entry(values);
    const std::vector<float> out = RunMono(eq, std::vector<float>(64, 1.0f), 64, &entry);
    EXPECT_TRUE(eq.IsOversampling());
    EXPECT_EQ(eq.GetSwitchStep(), 0.0f);
    EXPECT_EQ(eq.GetSwitchGain(), 1.0f);
    for (float y : out)
        EXPECT_TRUE(std::isfinite(y));
}

TEST(TonvarRateTest, CloneProcessesLikeItsSourceOnceInitialized)
{
    CTonvar eq;
    eq.Initialize(kRate, nullptr, true);
    CParamsValues values = Defaults(eq);
    // An offset of 8 is two bands of four parameters, so this is band 3. Its default frequency of
    // 800 Hz matches the sine below.
    values.SetValue(CTonvar::eBand1Active + 8, 1.0f);
    values.SetValue(CTonvar::eGain1 + 8, 9.0f);
    eq.SetInputParams(values);
    std::unique_ptr<IFilter> clone(eq.Clone());
    // Values applied before the clone's managers know the rate switch at once.
    clone->SetInputParams(values);
    clone->Initialize(kRate, nullptr, false);
    // The source is initialized and given its values again so that both chains start from the same
    // state; otherwise the exact comparison could fail on leftovers in its filters.
    eq.Initialize(kRate, nullptr, false);
    eq.SetInputParams(values);
    const std::vector<float> in = Sine(4096, 0.3f, 800.0f);
    const std::vector<float> a = RunMono(eq, in, 128);
    const std::vector<float> b = RunMono(*clone, in, 128);
    // Compared sample by sample for exact equality, since both run the same computation on the
    // same input.
    EXPECT_EQ(a, b);
    // Shows that the band was really at work: the input peak is 0.3, and 9 dB at the centre
    // frequency raise it to about 0.85.
    EXPECT_GT(MaxAbs(a), 0.5f);
}

} // namespace
