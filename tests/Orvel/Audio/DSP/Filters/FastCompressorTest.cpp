// The fast compressor: descriptors, the static curve with its knee, the
// follower timing, ramps with the thinned-out application, the meter value,
// copies and the sample rate 0 form.

#include "Orvel/Audio/DSP/Filters/FastCompressor.h"
#include "Orvel/Audio/DSP/Filters/PeakFilter.h"
#include "Orvel/Audio/DSP/ProcessInfo.h"
#include "Orvel/DataModel/Objects/ProductInfo.h"

#include <gtest/gtest.h>

#include <bit>

#include "DynamicsTestSupport.h"
#include "FilterTestSupport.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <vector>

namespace
{

using namespace Orvel::Audio::DSP;
using namespace Orvel::Audio::DSP::Filters;
using namespace Orvel::Audio::DSP::Testing;

// The static curve as a gain for envelope e: threshold T and knee factor C
// as linear values, slope S.
double ReferenceGain(double e, double t, double s, double c)
{
    // Half the width of the knee around T. For T = 0.5 and C = 2 it is 0.25, so the knee runs from
    // 0.25 to 0.75; C = 1 gives 0, the hard knee.
    const double w = t - t / c;
    // Above the knee the output follows a line of slope S through the point (T, T), and dividing
    // by e makes it a gain.
    if (e > w + t)
        return ((e - t) * s + t) / e;
    // The parabola joins both sides without a step: at e = T - W the output is e, and at e = T + W
    // it is S * W + T, the value of the line there. With W = 0 both bounds are T, so the division
    // by 4 * W is never reached.
    if (e > t - w)
        return ((s - 1.0) * (e - t + w) * (e - t + w) / (4.0 * w) + e) / e;
    return 1.0;
}

// Amplitude, not power: -20 dB gives 0.1.
double FromdB(double dB)
{
    return std::pow(10.0, dB / 20.0);
}

// Initialize comes first because values set at a sample rate of 0 are not taken over. Times are
// multiplied by the rate to give samples, so 0.01 at 1000 Hz is 10 samples. Threshold and knee are
// in dB, the slope is a plain factor.
CFastCompressor MakeCompressor(double rate, float attack, float decay, float thresholddB, float slope,
                               float kneedB)
{
    CFastCompressor c;
    c.Initialize(rate, nullptr, false);
    c.SetInputParams(Values({attack, decay, thresholddB, slope, kneedB}));
    return c;
}

TEST(FastCompressor, Descriptors)
{
    CFastCompressor c;
    const SParamRow inputs[] = {{"Attack Time", 2, "ms", 0.0f, 5000.0f, 100.0f},
                                {"Decay Time", 2, "ms", 0.0f, 5000.0f, 700.0f},
                                {"Threshold", 2, "dB", -60.0f, 0.0f, 0.0f},
                                {"Knee", 2, "dB", 0.0f, 30.0f, 0.0f},
                                {"", 2, "", 0.0f, 0.0f, 0.0f}};
    ExpectParams(c.GetInputParamsInfo(), inputs, 5);
    const SParamRow outputs[] = {{"Compression", 2, "dB", -60.0f, 0.0f, 0.0f}};
    ExpectParams(c.GetOutputParamsInfo(), outputs, 1);
    EXPECT_EQ(Text(c.GetInputParamsInfo().GetAt(0)->GetDescription()), "");
    // The text is rounded to two decimals. ValueText takes over the buffer that the converter
    // allocates and frees it.
    EXPECT_EQ(ValueText(*c.GetInputParamsInfo().GetAt(0), 12.345f), "12.35");
    EXPECT_EQ(Text(c.GetProductInfo().GetName()), "Fast Compressor");
    EXPECT_EQ(c.GetProcessInfo().GetInputsInfo().GetCount(), 1);
    EXPECT_EQ(c.GetProcessInfo().GetOutputsInfo().GetCount(), 1);
    EXPECT_EQ(c.GetOutputCurvesInfo().GetCount(), 0);
    EXPECT_EQ(c.GetInitParamsInfo().GetCount(), 0);
    EXPECT_EQ(c.GetTailSize(), 0);
    EXPECT_EQ(c.GetLatency(), 0);
    EXPECT_EQ(c.GetOutputParamsValues().GetCount(), 1);
    EXPECT_EQ(c.GetOutputParamsValues().GetValue(0), 0.0f);
}

TEST(FastCompressor, ANewBlockHasNeutralConstants)
{
    CFastCompressor c;
    // With slope 1 and threshold 1 the line (e - 1) * 1 + 1 gives e back, so these start constants
    // leave the level alone.
    EXPECT_EQ(c.GetSlope(), 1.0f);
    EXPECT_EQ(c.GetThreshold(), 1.0f);
    EXPECT_EQ(c.GetGain(), 1.0f);
    EXPECT_EQ(c.GetKneeHalfWidth(), 0.0f);
    EXPECT_EQ(c.GetFollower().GetEnvelope(), 0.0f);
    // An exponent of 0 means that a ramp is applied after every 2^0 = 1 sample.
    EXPECT_EQ(c.GetUpdateIntervalExponent(), 0);
}

TEST(FastCompressor, DefaultsConvertTimesBySampleRateAlone)
{
    CFastCompressor c;
    c.Initialize(44100.0, nullptr, true);
    // The value is multiplied by the sample rate and by nothing else: 100 becomes 4,410,000
    // samples.
    EXPECT_EQ(c.GetSetValue(0, CFastCompressor::eAttack), 100.0f * 44100.0f);
    EXPECT_EQ(c.GetSetValue(0, CFastCompressor::eDecay), 700.0f * 44100.0f);
    EXPECT_EQ(c.GetThreshold(), 1.0f);
    // The slope leaves its neutral 1 for 0 here: once the envelope is over the threshold, the
    // output level is held at the threshold.
    EXPECT_EQ(c.GetSlope(), 0.0f);
    EXPECT_EQ(c.GetKneeHalfWidth(), 0.0f);
    // Such a long time gives a coefficient only about 5e-7 below 1, hence the tight tolerance.
    EXPECT_NEAR(c.GetFollower().GetAttackCoefficient(), Coefficient(100.0 * 44100.0), 1e-7);
    EXPECT_NEAR(c.GetFollower().GetReleaseCoefficient(), Coefficient(700.0 * 44100.0), 1e-7);
    EXPECT_EQ(c.GetFollower().GetHoldLength(), 0);
    // Below full scale the slow envelope leaves every sample unchanged.
    const std::vector<float> x = {0.9f, -0.5f, 1.0f, 0.25f};
    // In four samples the envelope climbs to only a few millionths, far below the threshold of 1.
    // The gain is therefore exactly 1 and the samples can be compared without a tolerance.
    EXPECT_EQ(RunBlock(c, x), x);
}

TEST(FastCompressor, StaticCurveFollowsTheKneeFormula)
{
    // Attack and decay 0: the envelope is the magnitude of each sample.
    struct Row
    {
        float thresholddB, slope, kneedB, x;
    };
    // About -6.02 dB, so that the linear threshold is 0.5 and the expected values are easy to work
    // out by hand.
    const float half = static_cast<float>(20.0 * std::log10(0.5));
    // With T = 0.5 and a 6 dB knee the knee runs from 0.251 to 0.749: 0.2 lies below, 0.3 to 0.74
    // inside and 0.9 above. Slope 0 holds the level at T. Slope -0.5 with T = 0.1 turns 0.5 into
    // (0.5 - 0.1) * -0.5 + 0.1 = -0.1, so the gain itself may be negative.
    const Row rows[] = {
        {half, 0.5f, 0.0f, 0.8f},      {half, 0.5f, 0.0f, 0.4f},     {half, 0.5f, 0.0f, -0.8f},
        {half, 0.5f, 6.0f, 0.5f},      {half, 0.5f, 6.0f, 0.3f},     {half, 0.5f, 6.0f, 0.7f},
        {half, 0.5f, 6.0f, 0.74f},     {half, 0.5f, 6.0f, 0.9f},     {half, 0.5f, 6.0f, 0.2f},
        {-20.0f, 0.25f, 12.0f, 0.05f}, {-20.0f, 0.25f, 12.0f, 0.1f}, {-20.0f, 0.25f, 12.0f, 1.0f},
        {-20.0f, 0.0f, 0.0f, 3.0f},    {-20.0f, -0.5f, 0.0f, 0.5f},  {0.0f, 1.0f, 0.0f, 2.5f},
        {-40.0f, 0.1f, 30.0f, 0.004f}, {-40.0f, 0.1f, 30.0f, 0.5f},  {-6.0f, 0.5f, 3.0f, 1e-30f},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(testing::Message() << row.thresholddB << " dB, S " << row.slope << ", knee "
                                        << row.kneedB << " dB, x " << row.x);
        CFastCompressor c = MakeCompressor(48000.0, 0.0f, 0.0f, row.thresholddB, row.slope, row.kneedB);
        const std::vector<float> y = RunBlock(c, {row.x});
        // The curve works on the magnitude; the sign returns when the gain is multiplied by the
        // sample.
        const double g =
            ReferenceGain(std::fabs(row.x), FromdB(row.thresholddB), row.slope, FromdB(row.kneedB));
        // The tolerance is relative, since the outputs range from about 1e-30 to 2.5. The small
        // constant keeps the bound above zero for tiny samples.
        EXPECT_NEAR(y[0], row.x * g, 2e-6 * std::fabs(row.x * g) + 1e-37);
        EXPECT_NEAR(c.GetGain(), g, 2e-6);
    }
}

TEST(FastCompressor, WorkedExamples)
{
    const float half = static_cast<float>(20.0 * std::log10(0.5));
    CFastCompressor hard = MakeCompressor(44100.0, 0.0f, 0.0f, half, 0.5f, 0.0f);
    // 0.8 becomes (0.8 - 0.5) * 0.5 + 0.5 = 0.65. 0.4 is below the threshold and stays, because
    // with a decay of 0 the envelope does not remember the 0.8.
    const std::vector<float> y = RunBlock(hard, {0.8f, 0.4f});
    EXPECT_NEAR(y[0], 0.65f, 1e-6);
    EXPECT_NEAR(y[1], 0.4f, 1e-7);

    CFastCompressor soft = MakeCompressor(44100.0, 0.0f, 0.0f, half, 0.5f, 6.0f);
    // C = 10^(6/20) = 1.995, which gives a half width of 0.2494.
    const double c = std::pow(10.0, 0.3);
    const double w = 0.5 - 0.5 / c;
    EXPECT_NEAR(soft.GetKneeHalfWidth(), w, 1e-6);
    EXPECT_NEAR(w, 0.25, 0.002);
    RunBlock(soft, {0.5f});
    // Exactly at the threshold the soft knee already turns the level down: 0.5 - 0.5 * 0.2494 / 4
    // = 0.469, a gain of about 0.938. A hard knee would still give 1 here.
    EXPECT_NEAR(soft.GetGain(), ((0.5 - 1.0) * w * w / (4.0 * w) + 0.5) / 0.5, 1e-6);
}

TEST(FastCompressor, AKneeFactorBelowOneHalfKeepsSilenceSilent)
{
    // Value 4 below -6.02 dB makes C < 0.5, so T + W = 2T - T/C < 0 and an
    // envelope of 0 lies above the knee: silence must stay exact silence,
    // with the gain at 1, and louder samples follow the line above the knee.
    struct Row
    {
        float kneedB, x;
    };
    // -12 dB gives C = 0.251 and T + W = -0.99. For -2000 dB the factor is 10^-100, too small for
    // a float, so T / C is no longer finite in float arithmetic.
    const Row rows[] = {{-12.0f, 0.0f}, {-40.0f, 0.0f}, {-2000.0f, 0.0f}, {-12.0f, 0.3f}, {-40.0f, -0.05f}};
    for (const Row& row : rows)
    {
        SCOPED_TRACE(testing::Message() << "knee " << row.kneedB << " dB, x " << row.x);
        CFastCompressor c = MakeCompressor(1000.0, 0.0f, 0.0f, -6.0f, 0.5f, row.kneedB);
        const std::vector<float> y = RunBlock(c, {row.x, 0.0f});
        const double t = FromdB(-6.0);
        const double e = std::fabs(row.x);
        // Louder samples use the line even below the threshold, which raises them: 0.3 becomes
        // (0.3 - 0.501) * 0.5 + 0.501 = 0.401. Silence is left out because the line would be
        // divided by e = 0.
        const double expected = e > 0.0 ? row.x * (((e - t) * 0.5 + t) / e) : 0.0;
        EXPECT_NEAR(y[0], expected, 2e-6);
        // The second sample is silent in each row. With a decay of 0 the envelope drops to 0 at
        // once, so the gain and the meter below must be neutral again, however loud the first
        // sample was.
        EXPECT_EQ(y[1], 0.0f);
        EXPECT_EQ(c.GetGain(), 1.0f);
        c.UpdateOutputs();
        EXPECT_EQ(c.GetOutputParamsValues().GetValue(0), 0.0f);
    }
}

TEST(FastCompressor, ZeroThresholdWithoutKneeAndUnitSlopeChangesNothing)
{
    // With T = 1, slope 1 and no knee the gain is ((e - 1) + 1) / e. That is 1 except for
    // rounding, so the samples are compared with a relative tolerance and not exactly.
    CFastCompressor c = MakeCompressor(44100.0, 0.001f, 0.01f, 0.0f, 1.0f, 0.0f);
    const std::vector<float> x = {0.1f, 1.5f, -3.0f, 0.7f, 2.0f, -0.01f, 0.0f};
    const std::vector<float> y = RunBlock(c, x);
    for (size_t i = 0; i < x.size(); ++i)
        EXPECT_NEAR(y[i], x[i], 1e-6 * std::fabs(x[i])) << i;
}

TEST(FastCompressor, FollowerTimesShapeTheGain)
{
    // At 1000 Hz an attack of 0.01 s is 10 samples and a decay of 0.05 s is
    // 50 samples; a hard knee at -20 dB with slope 0.5.
    const double rate = 1000.0;
    CFastCompressor c = MakeCompressor(rate, 0.01f, 0.05f, -20.0f, 0.5f, 0.0f);
    CReferenceFollower follower(10.0, 0, 50.0);
    // 100 samples of alternating sign, then 100 of silence. The follower sees magnitudes, so the
    // first half is a plain step from 0 to 1.
    std::vector<float> x(200, 0.0f);
    for (int i = 0; i < 100; ++i)
        x[size_t(i)] = (i % 2 ? -1.0f : 1.0f);
    const std::vector<float> y = RunBlock(c, x);
    double envelopeAfterAttack = 0.0;
    for (size_t i = 0; i < x.size(); ++i)
    {
        const double e = follower.Step(x[i]);
        // Index 9 is the tenth sample, the end of the attack time: 1 - 10^(-10/10) = 0.9.
        if (i == 9)
            envelopeAfterAttack = e;
        const double expected = x[i] * ReferenceGain(e, 0.1, 0.5, 1.0);
        // The constant keeps the bound above zero for the silent half, where the expected output
        // is 0.
        ASSERT_NEAR(y[i], expected, 1e-5 * std::fabs(expected) + 1e-30) << i;
    }
    // The step reaches 90 % of its height after the attack time.
    EXPECT_NEAR(envelopeAfterAttack, 0.9, 1e-9);
    // During the silence the output is 0 whatever the gain, so the decay shows only in the
    // envelope: 100 samples at 50 per factor of 10 bring it from 1 down to 0.01.
    EXPECT_NEAR(c.GetFollower().GetEnvelope(), follower.envelope, 1e-6);
}

TEST(FastCompressor, CompressionReportsTheGainIndB)
{
    // Threshold 0 dB, slope 0: a sample of 2 gets the gain 1/2.
    CFastCompressor c = MakeCompressor(44100.0, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f);
    const std::vector<float> y = RunBlock(c, {0.5f, 2.0f});
    EXPECT_EQ(y[1], 1.0f);
    // The gain kept for the meter is that of the last sample, so the 0.5 before it leaves no
    // trace.
    EXPECT_EQ(c.GetGain(), 0.5f);
    c.UpdateOutputs();
    EXPECT_NEAR(c.GetOutputParamsValues().GetValue(0), 20.0 * std::log10(0.5), 0.01);
    // A new initialization resets the gain: the meter reads 0 dB.
    c.Initialize(44100.0, nullptr, false);
    EXPECT_EQ(c.GetGain(), 1.0f);
    EXPECT_EQ(c.GetFollower().GetEnvelope(), 0.0f);
    // The meter value is reset by Initialize itself, without a call to UpdateOutputs.
    EXPECT_EQ(c.GetOutputParamsValues().GetValue(0), 0.0f);
}

TEST(FastCompressor, ResetStateKeepsTheOverFlag)
{
    CFastCompressor c = MakeCompressor(44100.0, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f);
    RunBlock(c, {3.0f});
    EXPECT_TRUE(c.GetFollower().IsOver());
    c.Initialize(44100.0, nullptr, false);
    // Initialize clears the envelope and the gain but not this flag, so a caller cannot count on a
    // new initialization to clear an over that was seen before.
    EXPECT_TRUE(c.GetFollower().IsOver());
}

// A threshold ramp with attack and decay 0, slope 0.5 and a hard knee, on a
// constant input above the threshold: every sample shows the threshold in
// force, y = (x - T) * 0.5 + T.
std::vector<float> ThresholdRamp(int u, int n, float startdB, float stepdB)
{
    CFastCompressor c;
    c.Initialize(44100.0, nullptr, false);
    c.SetUpdateIntervalExponent(u);
    // The first entry holds the start values, the second what is added per sample. Only the
    // threshold moves, in equal steps of dB.
    const CVariations ramp({{0.0f, 0.0f, startdB, 0.5f, 0.0f}, {0.0f, 0.0f, stepdB, 0.0f, 0.0f}});
    // Attack and decay are 0, so the envelope is 0.9 on each sample and the output depends on the
    // threshold alone.
    return RunBlock(c, std::vector<float>(size_t(n), 0.9f), &ramp);
}

TEST(FastCompressor, RampsAdvanceEverySampleAndApplyEvery2PowUSamples)
{
    const int n = 40;
    const float start = -20.0f, step = 0.1f;
    for (int u : {0, 4})
    {
        SCOPED_TRACE(u);
        const std::vector<float> y = ThresholdRamp(u, n, start, step);
        // u = 0 applies the ramp after each sample, u = 4 after every sixteenth.
        const int interval = 1 << u;
        for (int i = 0; i < n; ++i)
        {
            // Applied after samples 0, 2^u, 2 * 2^u, ...: sample i sees the sets
            // as they were after the last applied sample before it.
            int advances = 0;
            // The sets advance on each sample, but the constants in use are refreshed only at the
            // applied ones. For u = 4 samples 1 to 16 see one advance and samples 17 to 32 see 17;
            // for u = 0 sample i sees i advances. Sample 0 sees the start values.
            if (i > 0)
                advances = ((i - 1) / interval) * interval + 1;
            const double t = FromdB(start + step * advances);
            ASSERT_NEAR(y[size_t(i)], (0.9 - t) * 0.5 + t, 2e-5) << i;
        }
    }
}

TEST(FastCompressor, RampedSetsCarryOverAndFollowEntryTwo)
{
    CFastCompressor c;
    c.Initialize(1000.0, nullptr, false);
    // Start values, step per sample and growth of the step. Only the threshold has a growing step
    // here; the other four change evenly.
    const CVariations ramp({{0.01f, 0.02f, -20.0f, 0.5f, 6.0f},
                            {0.001f, -0.0001f, 0.05f, 0.01f, -0.01f},
                            {0.0f, 0.0f, 0.001f, 0.0f, 0.0f}});
    // The input is silent because the test looks only at the sets and the constants, not at the
    // samples.
    RunBlock(c, std::vector<float>(10, 0.0f), &ramp);
    // The same ramp in samples and dB: 0.01 at 1000 Hz is an attack of 10 samples, and its step of
    // 0.001 adds one sample each time.
    double attack = 10.0, decay = 20.0, tdB = -20.0, slope = 0.5, kdB = 6.0, tStep = 0.05;
    for (int i = 0; i < 10; ++i)
    {
        // The step grows before it is added, so the first advance moves the threshold by 0.051 dB.
        // After ten advances it has risen by 0.555 dB to -19.445 dB.
        tStep += 0.001;
        attack += 1.0;
        decay -= 0.1;
        tdB += tStep;
        slope += 0.01;
        kdB -= 0.01;
    }
    EXPECT_NEAR(c.GetSetValue(0, CFastCompressor::eAttack), attack, 1e-4);
    EXPECT_NEAR(c.GetSetValue(0, CFastCompressor::eDecay), decay, 1e-4);
    EXPECT_NEAR(c.GetSetValue(0, CFastCompressor::eSlope), slope, 1e-5);
    // Threshold and knee are ramped in dB but kept in the sets as linear factors, so the expected
    // values are converted before they are compared.
    EXPECT_NEAR(c.GetSetValue(0, CFastCompressor::eThreshold), FromdB(tdB), 1e-5);
    EXPECT_NEAR(c.GetSetValue(0, CFastCompressor::eKnee), FromdB(kdB), 1e-5);
    // Applied after the last sample (u = 0).
    EXPECT_NEAR(c.GetThreshold(), FromdB(tdB), 1e-5);
    // The constants in use have followed the sets as well: the slope has reached 0.6, and the
    // attack coefficient is that of 20 samples.
    EXPECT_NEAR(c.GetSlope(), slope, 1e-5);
    EXPECT_NEAR(c.GetFollower().GetAttackCoefficient(), Coefficient(attack), 1e-5);
}

TEST(FastCompressor, NonFiniteRampStepsChangeNothing)
{
    CFastCompressor c;
    c.Initialize(1000.0, nullptr, false);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // Each parameter gets a step that is NaN or infinite. Added even once, it would spoil that set
    // for the rest of the ramp and beyond, since NaN and infinity do not go away by adding.
    const CVariations ramp({{0.01f, 0.02f, -20.0f, 0.5f, 6.0f}, {nan, inf, -inf, nan, nan}});
    RunBlock(c, std::vector<float>(5, 0.5f), &ramp);
    // The values after the block are the start values, so such a step counts as 0.
    EXPECT_NEAR(c.GetSetValue(0, CFastCompressor::eAttack), 10.0, 1e-4);
    EXPECT_NEAR(c.GetSetValue(0, CFastCompressor::eDecay), 20.0, 1e-4);
    EXPECT_NEAR(c.GetThreshold(), 0.1, 1e-6);
    EXPECT_EQ(c.GetSlope(), 0.5f);
}

TEST(FastCompressor, UpdateIntervalExponentIsBounded)
{
    CFastCompressor c;
    // Out-of-range exponents are moved to the nearest end of 0 to 31, not rejected. Shifting a
    // 32-bit value by 40 or by -2 would be undefined.
    c.SetUpdateIntervalExponent(40);
    EXPECT_EQ(c.GetUpdateIntervalExponent(), 31);
    c.SetUpdateIntervalExponent(-2);
    EXPECT_EQ(c.GetUpdateIntervalExponent(), 0);
    // With the largest exponent the ramp is applied after sample 0 only.
    const std::vector<float> y = ThresholdRamp(31, 8, -20.0f, 0.5f);
    // One advance of 0.5 dB from -20 dB. The next refresh would come only after sample 2^31, so
    // the other samples keep this threshold.
    const double t = FromdB(-19.5);
    // Sample 0 is left out because it still uses the start value of -20 dB.
    for (int i = 1; i < 8; ++i)
        EXPECT_NEAR(y[size_t(i)], (0.9 - t) * 0.5 + t, 2e-5) << i;
}

TEST(FastCompressor, OneBlockAndManySmallBlocksGiveTheSameSamples)
{
    std::vector<float> x(500);
    // The signal starts well above the threshold of 0.251 and fades to a height of about 0.2, so
    // the blocks see attack, release and the knee.
    for (size_t i = 0; i < x.size(); ++i)
        x[i] = static_cast<float>(1.5 * std::sin(0.05 * double(i)) * std::exp(-0.004 * double(i)));
    CFastCompressor whole = MakeCompressor(1000.0, 0.005f, 0.05f, -12.0f, 0.3f, 6.0f);
    // The copy must be made before the first block runs, or the two would start from different
    // envelopes.
    CFastCompressor parts(whole);
    const std::vector<float> reference = RunBlock(whole, x);
    std::vector<float> pieces;
    // 500 is not a multiple of 7: the last piece has 3 samples.
    for (size_t start = 0; start < x.size(); start += 7)
    {
        const std::vector<float> part(x.begin() + long(start),
                                      x.begin() + long(std::min(start + 7, x.size())));
        const std::vector<float> y = RunBlock(parts, part);
        pieces.insert(pieces.end(), y.begin(), y.end());
    }
    // Exact equality: the envelope must cross a block edge without being rounded, reset or stepped
    // twice.
    EXPECT_EQ(pieces, reference);
}

TEST(FastCompressor, InputAndOutputMayShareABuffer)
{
    CFastCompressor a = MakeCompressor(1000.0, 0.0f, 0.01f, -6.0f, 0.5f, 3.0f);
    CFastCompressor b(a);
    std::vector<float> x = {0.2f, 0.9f, -1.3f, 0.4f, 0.0f, 0.7f};
    // The reference is made first, while x still holds the input; Process below overwrites it.
    const std::vector<float> expected = RunBlock(a, x);
    CAudioStream stream(x.data(), 0, int(x.size()));
    CAudioStreams list(1, &stream);
    // The same list serves as input and output, so a sample has to be read before its place is
    // written, and must not be read again later.
    b.Process(list, list, int(x.size()), nullptr);
    EXPECT_EQ(x, expected);
}

TEST(FastCompressor, CopyCopiesTheStateAndAssignmentOnlyTheSets)
{
    CFastCompressor source = MakeCompressor(1000.0, 0.0f, 0.1f, -20.0f, 0.5f, 0.0f);
    source.SetUpdateIntervalExponent(3);
    // One loud sample moves envelope and gain off their start values, so that the checks on the
    // copy and on the assignment can tell whether they were carried over.
    RunBlock(source, {0.8f});
    // The caller owns what Clone returns, so it goes straight into a unique_ptr.
    const std::unique_ptr<IFilter> clone(source.Clone());
    const CFastCompressor& copy = dynamic_cast<const CFastCompressor&>(*clone);
    EXPECT_EQ(copy.GetGain(), source.GetGain());
    EXPECT_EQ(copy.GetFollower().GetEnvelope(), source.GetFollower().GetEnvelope());
    EXPECT_EQ(copy.GetThreshold(), source.GetThreshold());
    EXPECT_EQ(copy.GetUpdateIntervalExponent(), 3);
    EXPECT_EQ(copy.GetSampleRate(), 1000.0);

    CFastCompressor target;
    // Assignment brings over the sets and the sample rate only. Constants in use, gain, envelope
    // and update exponent stay those of the target, so right after it the set holds a threshold of
    // 0.1 while the one in use is still 1. Code that needs the whole state has to use the copy
    // constructor or Clone.
    target = source;
    EXPECT_EQ(target.GetSetValue(0, CFastCompressor::eThreshold),
              source.GetSetValue(0, CFastCompressor::eThreshold));
    EXPECT_EQ(target.GetSetValue(0, CFastCompressor::eDecay), source.GetSetValue(0, CFastCompressor::eDecay));
    EXPECT_EQ(target.GetThreshold(), 1.0f);
    EXPECT_EQ(target.GetSlope(), 1.0f);
    EXPECT_EQ(target.GetGain(), 1.0f);
    EXPECT_EQ(target.GetFollower().GetEnvelope(), 0.0f);
    EXPECT_EQ(target.GetUpdateIntervalExponent(), 0);
    EXPECT_EQ(target.GetSampleRate(), 1000.0);
}

TEST(FastCompressor, SampleRateZeroProcessesNothing)
{
    CFastCompressor c;
    // There has been no Initialize, so the rate is 0 and the values are dropped: the threshold
    // stays at 1, not 0.1.
    c.SetInputParams(Values({0.0f, 0.0f, -20.0f, 0.5f, 0.0f}));
    EXPECT_EQ(c.GetThreshold(), 1.0f);
    const CVariations ramp({{0.0f, 0.0f, -20.0f, 0.5f, 0.0f}, {1.0f, 1.0f, 1.0f, 1.0f, 1.0f}});
    EXPECT_EQ(RunBlock(c, {0.5f, 2.0f}, &ramp), (std::vector<float>{0.0f, 0.0f}));
    // Set 1 holds the steps. It is still 0, so the ramp was not taken over either.
    EXPECT_EQ(c.GetSetValue(1, CFastCompressor::eAttack), 0.0f);
    EXPECT_EQ(c.GetFollower().GetEnvelope(), 0.0f);
}

TEST(FastCompressor, ShortValueVectorsAndMissingStreamsAreIgnored)
{
    CFastCompressor c = MakeCompressor(1000.0, 0.0f, 0.0f, -20.0f, 0.5f, 0.0f);
    // Three values where five are needed: the whole vector is ignored, not just the missing part.
    // Otherwise its threshold of 0 dB would have replaced the 0.1.
    c.SetInputParams(Values({0.0f, 0.0f, 0.0f}));
    EXPECT_NEAR(c.GetThreshold(), 0.1f, 1e-6);
    float sample = 0.5f;
    CAudioStream stream(&sample, 0, 1);
    // A list of no streams, used once as the input and once as the output. Both calls must return
    // without touching the sample or moving the envelope.
    CAudioStreams one(1, &stream), none(0, nullptr);
    c.Process(none, one, 1, nullptr);
    c.Process(one, none, 1, nullptr);
    EXPECT_EQ(sample, 0.5f);
    EXPECT_EQ(c.GetFollower().GetEnvelope(), 0.0f);
}

TEST(FastCompressor, TailIsSilence)
{
    CFastCompressor c = MakeCompressor(1000.0, 0.0f, 0.1f, -20.0f, 0.5f, 0.0f);
    RunBlock(c, {0.9f});
    // The values of 3 show that the tail really writes its zeros.
    std::vector<float> y(4, 3.0f);
    CAudioStream out(y.data(), 0, 4);
    CAudioStreams outputs(1, &out);
    // Unlike the limiter, the compressor reports no tail even on the first call, although its
    // decay is not over.
    EXPECT_FALSE(c.ProcessTail(outputs, 4, nullptr));
    EXPECT_EQ(y, std::vector<float>(4, 0.0f));
    // The tail fills the buffer but does not reset the follower to 0.
    EXPECT_GT(c.GetFollower().GetEnvelope(), 0.0f);
}

} // namespace

namespace
{

// A block with constant parameters gives, sample for sample, what ProcessSample
// gives one sample at a time, and ends with the same envelope and gain: soft
// and hard knees, in place and silent input.
TEST(FastCompressor, ABlockMatchesProcessSampleOneByOne)
{
    const struct
    {
        const char* name;
        // The rows take different paths through the curve: a soft knee with real times, a hard
        // knee with an envelope that follows at once, and a negative slope, where a louder input
        // gives a lower level.
        float attack, decay, threshold, slope, knee;
    } rows[] = {{"soft knee", 0.002f, 0.01f, -12.0f, 0.3f, 6.0f},
                {"hard knee, instant", 0.0f, 0.0f, -6.0f, 0.5f, 0.0f},
                {"falling above the knee", 0.001f, 0.004f, -20.0f, -0.5f, 3.0f}};
    // The last 1000 samples stay silent, so the release is also compared on input that is exactly
    // 0.
    std::vector<float> x(3000, 0.0f);
    uint32_t seed = 99u;
    for (size_t i = 0; i < 2000; ++i)
    {
        // A linear congruential generator; unsigned arithmetic wraps by definition, so the signal
        // is the same on each platform.
        seed = seed * 1664525u + 1013904223u;
        // The upper 24 bits minus 2^23 give -2^23 to 2^23 - 1, which a float holds exactly, so the
        // noise lies in [-1, 1). The loud first part drives the attack and the quiet second part
        // the release.
        x[i] = float(int32_t(seed >> 8) - (1 << 23)) / float(1 << 23) * (i < 1000 ? 1.5f : 0.05f);
    }
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.name);
        CFastCompressor block =
            MakeCompressor(1000.0, row.attack, row.decay, row.threshold, row.slope, row.knee);
        // Copied before any processing, so both start with the same constants and envelope.
        CFastCompressor single(block);
        std::vector<float> y = x;
        CAudioStream stream(y.data(), 0, int(y.size()));
        CAudioStreams streams(1, &stream);
        block.Process(streams, streams, int(y.size()), nullptr);
        // No tolerance: a faster path for whole blocks has to round exactly as the path for single
        // samples does.
        for (size_t i = 0; i < x.size(); ++i)
            ASSERT_EQ(y[i], single.ProcessSample(x[i])) << i;
        // Equal samples alone are not enough. A wrong state at the end of the block would show
        // only in the next one.
        EXPECT_EQ(block.GetFollower().GetEnvelope(), single.GetFollower().GetEnvelope());
        EXPECT_EQ(block.GetFollower().GetHoldCounter(), single.GetFollower().GetHoldCounter());
        block.UpdateOutputs();
        single.UpdateOutputs();
        EXPECT_EQ(block.GetOutputParamsValues().GetValue(0), single.GetOutputParamsValues().GetValue(0));
    }
}

} // namespace

namespace
{

// Two compressors run side by side give, sample for sample, what each one's
// Process gives on its own, on interleaved streams over several blocks.
TEST(FastCompressor, APairMatchesEachBlocksProcess)
{
    CFastCompressor pairA = MakeCompressor(1000.0, 0.002f, 0.01f, -12.0f, 0.3f, 6.0f);
    // The two have quite different settings, so lanes that were swapped or mixed would give
    // visibly different samples.
    CFastCompressor pairB = MakeCompressor(1000.0, 0.0f, 0.0f, -6.0f, 0.5f, 0.0f);
    CFastCompressor soloA(pairA), soloB(pairB);
    const int n = 400;
    // Interleaved: even places belong to the first compressor, odd ones to the second.
    std::vector<float> pair(2 * n), solo(2 * n);
    uint32_t seed = 5u;
    // Several blocks in a row, so the state that ProcessPair writes back is also what it starts
    // from next time.
    for (int block = 0; block < 5; ++block)
    {
        for (int i = 0; i < 2 * n; ++i)
        {
            seed = seed * 1664525u + 1013904223u;
            pair[size_t(i)] = solo[size_t(i)] = float(int32_t(seed >> 8) - (1 << 23)) / float(1 << 23);
        }
        // Start offset, size and stride: both streams look at the same buffer, one place apart.
        CAudioStream a(solo.data(), 0, 2 * n, 2), b(solo.data(), 1, 2 * n, 2);
        CAudioStreams listA(1, &a), listB(1, &b);
        soloA.Process(listA, listA, n, nullptr);
        soloB.Process(listB, listB, n, nullptr);
        // Each compressor comes with its own pointer and stride, and n counts samples per channel,
        // not places in the buffer.
        CFastCompressor::ProcessPair(pairA, pair.data(), 2, pairB, pair.data() + 1, 2, n);
        for (int i = 0; i < 2 * n; ++i)
            ASSERT_EQ(pair[size_t(i)], solo[size_t(i)]) << block << " " << i;
    }
    EXPECT_EQ(pairA.GetGain(), soloA.GetGain());
    EXPECT_EQ(pairB.GetFollower().GetEnvelope(), soloB.GetFollower().GetEnvelope());
}

// The pair on everything the steps treat apart: loud bursts, silences long
// enough for the envelopes to decay through the subnormal range, subnormal
// and signed-zero inputs, infinite and NaN samples, a knee of 0 dB and a
// knee factor below 1/2, bit for bit against each block's Process.
TEST(FastCompressor, APairMatchesEachBlocksProcessOnEdgeInputs)
{
    // Each row is a pair with different times and curves. In the second row -8 dB gives a knee
    // factor of 0.398, which is below 1/2.
    const struct
    {
        float attack, decay, threshold, slope, knee;
    } settings[][2] = {{{0.001f, 0.05f, -20.0f, 0.25f, 6.0f}, {0.0f, 0.02f, -3.0f, 0.5f, 0.0f}},
                       {{0.01f, 0.3f, -30.0f, 0.1f, -8.0f}, {0.002f, 0.001f, -10.0f, 2.0f, 12.0f}}};
    // With a decay of 50 samples per factor of 10, the 3500 silent frames after the burst are 70
    // decades, far past the 1e-38 or so where subnormal floats begin.
    const int n = 5000;
    std::vector<float> signal(2 * n, 0.0f);
    uint32_t seed = 99u;
    for (int i = 0; i < 2 * n; ++i)
    {
        seed = seed * 1664525u + 1013904223u;
        const float noise = float(int32_t(seed >> 8) - (1 << 23)) / float(1 << 23);
        const int frame = i / 2;
        // Frames 0 to 499 are loud, 4000 to 4199 tiny and those from 4500 on moderate; the gaps
        // stay silent. The mask 0x807FFFFF clears the exponent bits of a float and leaves sign and
        // fraction, which makes the number subnormal or zero.
        if (frame < 500)
            signal[size_t(i)] = 2.0f * noise;
        else if (frame >= 4000 && frame < 4200)
            signal[size_t(i)] = (seed & 1) ? -0.0f : std::bit_cast<float>(seed & 0x807FFFFFu);
        else if (frame >= 4500)
            signal[size_t(i)] = 0.3f * noise;
    }
    // One bad sample per channel: the infinity goes to the first at frame 4600, the NaN to the
    // second at frame 4700. Both lie inside the noise, so the frames after them show whether the
    // two ways recover alike.
    signal[2 * 4600] = std::numeric_limits<float>::infinity();
    signal[2 * 4700 + 1] = std::numeric_limits<float>::quiet_NaN();
    for (const auto& pairSettings : settings)
    {
        const auto& sa = pairSettings[0];
        const auto& sb = pairSettings[1];
        CFastCompressor pairA = MakeCompressor(1000.0, sa.attack, sa.decay, sa.threshold, sa.slope, sa.knee);
        CFastCompressor pairB = MakeCompressor(1000.0, sb.attack, sb.decay, sb.threshold, sb.slope, sb.knee);
        // The compressors are built anew for each row and copied before use, so nothing carries
        // over from the row before.
        CFastCompressor soloA(pairA), soloB(pairB);
        std::vector<float> pair = signal, solo = signal;
        for (int start = 0; start < n; start += 250)
        {
            CAudioStream a(solo.data(), 2 * start, 2 * n, 2), b(solo.data(), 2 * start + 1, 2 * n, 2);
            CAudioStreams listA(1, &a), listB(1, &b);
            soloA.Process(listA, listA, 250, nullptr);
            soloB.Process(listB, listB, 250, nullptr);
            CFastCompressor::ProcessPair(pairA, pair.data() + 2 * start, 2, pairB,
                                         pair.data() + 2 * start + 1, 2, 250);
            // Bits are compared because == would take 0 and -0 as equal and would fail on two
            // equal NaNs.
            ASSERT_EQ(std::bit_cast<uint32_t>(pairA.GetGain()), std::bit_cast<uint32_t>(soloA.GetGain()))
                << start;
            ASSERT_EQ(std::bit_cast<uint32_t>(pairB.GetGain()), std::bit_cast<uint32_t>(soloB.GetGain()))
                << start;
            ASSERT_EQ(std::bit_cast<uint32_t>(pairA.GetFollower().GetEnvelope()),
                      std::bit_cast<uint32_t>(soloA.GetFollower().GetEnvelope()));
            // The over flag and the hold counters are state too: they must agree after each block,
            // not only at the end.
            ASSERT_EQ(pairB.GetFollower().IsOver(), soloB.GetFollower().IsOver());
            ASSERT_EQ(pairA.GetFollower().GetHoldCounter(), soloA.GetFollower().GetHoldCounter()) << start;
            ASSERT_EQ(pairB.GetFollower().GetHoldCounter(), soloB.GetFollower().GetHoldCounter()) << start;
        }
        // Where both results are NaN they count as equal whatever their bits, since the sign and
        // payload of a NaN may depend on how the operation was carried out.
        for (int i = 0; i < 2 * n; ++i)
            ASSERT_TRUE(std::bit_cast<uint32_t>(pair[size_t(i)]) ==
                            std::bit_cast<uint32_t>(solo[size_t(i)]) ||
                        (std::isnan(pair[size_t(i)]) && std::isnan(solo[size_t(i)])))
                << i;
    }
}

// Chains of sections each followed by a compressor, run as one pipeline for
// two channels, give what each unit's section's and compressor's Process give
// in turn: chains of one to nine units (odd counts leave a compressor lane
// idle, nine are run in two parts), blocks shorter than the chain, empty and
// long ones; loud noise driving the compressors, a silence long enough for
// the sections to decay through the subnormal range, subnormal and
// signed-zero inputs, an infinite and a NaN sample; every state after every
// block, bit for bit.
TEST(FastCompressor, ChainsOfSectionsAndCompressorsMatchEachBlocksProcess)
{
    const int n = 6000;
    std::vector<float> signal(2 * n, 0.0f);
    uint32_t seed = 1234u;
    for (int i = 0; i < 2 * n; ++i)
    {
        seed = seed * 1664525u + 1013904223u;
        const float noise = float(int32_t(seed >> 8) - (1 << 23)) / float(1 << 23);
        const int frame = i / 2;
        // Noise up to frame 599, then 4000 silent frames, tiny values from 4600 to 4799 and
        // moderate noise from 5000 on. The infinity and the NaN fall into that last part.
        if (frame < 600)
            signal[size_t(i)] = 2.0f * noise;
        else if (frame >= 4600 && frame < 4800)
            signal[size_t(i)] = (seed & 1) ? -0.0f : std::bit_cast<float>(seed & 0x807FFFFFu);
        else if (frame >= 5000)
            signal[size_t(i)] = 0.3f * noise;
    }
    signal[2 * 5400] = std::numeric_limits<float>::infinity();
    signal[2 * 5500 + 1] = std::numeric_limits<float>::quiet_NaN();
    // The lengths add up to the 6000 frames of the signal, which is checked after the loop. The
    // empty block must leave all states as they are.
    const int blocks[] = {1, 0, 3, 2, 500, 7, 1000, 1487, 3000};
    for (const int count : {1, 2, 3, 4, 7, 9})
    {
        SCOPED_TRACE(count);
        // Unit j of channel c sits at index 2 * j + c in all four vectors, so even entries form
        // the first chain and odd ones the second.
        std::vector<CPeakFilter> sections(size_t(2 * count)), soloSections;
        std::vector<CFastCompressor> compressors, soloCompressors;
        for (int k = 0; k < 2 * count; ++k)
        {
            CPeakFilter& section = sections[size_t(k)];
            section.Initialize(1000.0, nullptr, true);
            // Each section gets other values, as do the compressors below, so a state stored to
            // the wrong unit or channel shows up as a difference.
            section.SetInputParams(
                Values({20.0f + 23.0f * float(k), 0.3f + 0.1f * float(k % 5), k % 2 ? -9.0f : 12.0f}));
            // One chain's first compressor holds its peaks (a hold can start).
            compressors.push_back(k == 1 ? MakeCompressor(1000.0, 0.0f, 0.0f, -3.0f, 0.5f, 0.0f)
                                         : MakeCompressor(1000.0, 0.001f * float(k % 3),
                                                          0.02f + 0.01f * float(k), -20.0f + float(k), 0.25f,
                                                          k % 3 ? 6.0f : 0.0f));
        }
        soloSections = sections;
        // The target vector is still empty, so its elements are copy-constructed and get the full
        // state. Assigning onto existing compressors would bring over only the sets (see
        // CopyCopiesTheStateAndAssignmentOnlyTheSets).
        soloCompressors = compressors;
        std::vector<CFastCompressor::SChainUnit> unitsA{size_t(count)}, unitsB{size_t(count)};
        for (int j = 0; j < count; ++j)
        {
            // The units point into the two vectors, so these must not grow or be reassigned while
            // the units are in use.
            unitsA[size_t(j)] = {&sections[size_t(2 * j)], &compressors[size_t(2 * j)]};
            unitsB[size_t(j)] = {&sections[size_t(2 * j + 1)], &compressors[size_t(2 * j + 1)]};
        }
        std::vector<float> pair = signal, solo = signal;
        int start = 0;
        for (const int length : blocks)
        {
            for (int c = 0; c < 2; ++c)
            {
                CAudioStream stream(solo.data(), 2 * start + c, 2 * n, 2);
                CAudioStreams list(1, &stream);
                // The reference runs unit after unit over the whole block, the section before its
                // compressor, in place. The pipeline may interleave the units but has to arrive at
                // the same bits.
                for (int j = 0; j < count; ++j)
                {
                    soloSections[size_t(2 * j + c)].Process(list, list, length, nullptr);
                    soloCompressors[size_t(2 * j + c)].Process(list, list, length, nullptr);
                }
            }
            // Both chains have the same number of units and go through in one call; the solo side
            // above has already handled this block on its own buffer.
            CFastCompressor::ProcessChainPair(unitsA.data(), unitsB.data(), count, pair.data() + 2 * start, 2,
                                              pair.data() + 2 * start + 1, 2, length);
            for (int k = 0; k < 2 * count; ++k)
            {
                const auto& f = sections[size_t(k)].GetState();
                const auto& r = soloSections[size_t(k)].GetState();
                // The members of the section's state are 64 bits wide and are compared as such:
                // rounding them to float could hide a difference that grows later.
                ASSERT_EQ(std::bit_cast<uint64_t>(f.x1), std::bit_cast<uint64_t>(r.x1)) << start << " " << k;
                ASSERT_EQ(std::bit_cast<uint64_t>(f.x2), std::bit_cast<uint64_t>(r.x2)) << start << " " << k;
                ASSERT_EQ(std::bit_cast<uint64_t>(f.y1), std::bit_cast<uint64_t>(r.y1)) << start << " " << k;
                ASSERT_EQ(std::bit_cast<uint64_t>(f.y2), std::bit_cast<uint64_t>(r.y2)) << start << " " << k;
                const CFastCompressor& fc = compressors[size_t(k)];
                const CFastCompressor& rc = soloCompressors[size_t(k)];
                ASSERT_EQ(std::bit_cast<uint32_t>(fc.GetGain()), std::bit_cast<uint32_t>(rc.GetGain()))
                    << start << " " << k;
                ASSERT_EQ(std::bit_cast<uint32_t>(fc.GetFollower().GetEnvelope()),
                          std::bit_cast<uint32_t>(rc.GetFollower().GetEnvelope()))
                    << start << " " << k;
                ASSERT_EQ(fc.GetFollower().GetHoldCounter(), rc.GetFollower().GetHoldCounter())
                    << start << " " << k;
                ASSERT_EQ(fc.GetFollower().IsOver(), rc.GetFollower().IsOver()) << start << " " << k;
            }
            // Moved on only after the checks, so a failure message names the start of the block
            // that went wrong.
            start += length;
        }
        ASSERT_EQ(start, n);
        int zeros = 0;
        for (int i = 0; i < 2 * n; ++i)
        {
            // Two NaNs match whatever their bits; all other results must be identical down to the
            // sign of zero.
            ASSERT_TRUE(std::bit_cast<uint32_t>(pair[size_t(i)]) ==
                            std::bit_cast<uint32_t>(solo[size_t(i)]) ||
                        (std::isnan(pair[size_t(i)]) && std::isnan(solo[size_t(i)])))
                << i;
            // Counts zeros of either sign, since -0 == 0.
            zeros += pair[size_t(i)] == 0.0f;
        }
        // The silence reached the sections' rule for tiny results.
        EXPECT_GT(zeros, 1000);
    }
}

} // namespace
