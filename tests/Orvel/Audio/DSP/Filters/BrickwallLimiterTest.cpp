// The brickwall limiter: descriptors, the hard and soft knee against the
// curve's formula, the release, the full-scale promise as a property at
// several block sizes, non-finite input, ramps, tail and meter.

#include "Orvel/Audio/DSP/Filters/BrickwallLimiter.h"
#include "Orvel/Audio/DSP/ProcessInfo.h"
#include "Orvel/DataModel/Objects/ProductInfo.h"

#include <gtest/gtest.h>

#include "DynamicsTestSupport.h"
#include "FilterTestSupport.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <cstdint>
#include <limits>
#include <memory>
#include <random>
#include <vector>

namespace
{

// Only the sine in the soft knee test needs it: a step of pi/2 per sample puts each odd sample on
// a peak.
constexpr double kPi = std::numbers::pi;

using namespace Orvel::Audio::DSP;
using namespace Orvel::Audio::DSP::Filters;
using namespace Orvel::Audio::DSP::Testing;

// The limiter's curve as a gain for envelope e and knee factor k.
double ReferenceGain(double e, double k)
{
    // Above the knee the output e * (1 / e) is exactly full scale. With k = 1 both bounds equal 1,
    // so the quadratic branch, which would divide by 1 - k = 0, is never reached.
    if (e > 2.0 - k)
        return 1.0 / e;
    // The quadratic meets its neighbours without a step: at e = k it subtracts nothing, and at e =
    // 2 - k it subtracts (2 - 2k)^2 / (4 (1 - k)) = 1 - k, which leaves an output of 1. The last
    // division by e turns the output into a gain.
    if (e > k)
        return (e - (e - k) * (e - k) / ((1.0 - k) * 4.0)) / e;
    // For k from 0 to 1 an envelope of 0 ends up here, so silence never divides by zero.
    return 1.0;
}

// Initialize has to come before SetInputParams, because values set while the sample rate is still
// 0 have no effect (see SampleRateZeroProcessesNothing). The decay is in seconds and the knee in
// dB; a knee of 0 dB becomes the factor 1, the hard knee.
CBrickwallLimiter MakeLimiter(double rate, float decaySeconds, float kneedB)
{
    CBrickwallLimiter l;
    l.Initialize(rate, nullptr, false);
    l.SetInputParams(Values({decaySeconds, kneedB}));
    return l;
}

TEST(BrickwallLimiter, Descriptors)
{
    CBrickwallLimiter l;
    const SParamRow inputs[] = {{"Decay Time", 2, "s", 0.0f, 5.0f, 0.7f},
                                {"Knee", 2, "dB", 0.0f, 30.0f, 0.0f}};
    ExpectParams(l.GetInputParamsInfo(), inputs, 2);
    const SParamRow outputs[] = {{"Compression", 2, "dB", -60.0f, 0.0f, 0.0f}};
    ExpectParams(l.GetOutputParamsInfo(), outputs, 1);
    EXPECT_EQ(Text(l.GetProductInfo().GetName()), "Brickwall Limiter");
    EXPECT_EQ(Text(l.GetProductInfo().GetVersion()), "1");
    EXPECT_EQ(l.GetProcessInfo().GetInputsInfo().GetCount(), 1);
    EXPECT_EQ(l.GetProcessInfo().GetOutputsInfo().GetCount(), 1);
    EXPECT_EQ(l.GetOutputCurvesInfo().GetCount(), 0);
    EXPECT_EQ(l.GetLatency(), 0);
    // Even before Initialize the limiter reports a gain of 1 and a hard knee, so its meter starts
    // at 0 dB.
    EXPECT_EQ(l.GetKneeInUse(), 1.0f);
    EXPECT_EQ(l.GetGain(), 1.0f);
    EXPECT_EQ(l.GetOutputParamsValues().GetValue(0), 0.0f);
}

TEST(BrickwallLimiter, DefaultsAndTail)
{
    CBrickwallLimiter l;
    l.Initialize(44100.0, nullptr, true);
    // Set values hold times in samples: 0.7 s at 44100 Hz is about 30870. The product starts from
    // 0.7f, not 0.7, and is rounded to float so that the exact comparison can hold.
    EXPECT_EQ(l.GetSetValue(0, CBrickwallLimiter::eDecay), static_cast<float>(0.7f * 44100.0));
    EXPECT_EQ(l.GetKneeInUse(), 1.0f);
    // An attack coefficient of 0 makes the envelope jump to a louder sample at once. With a
    // latency of 0 this is what lets a peak be limited on its own sample instead of slipping
    // through.
    EXPECT_EQ(l.GetFollower().GetAttackCoefficient(), 0.0f);
    EXPECT_EQ(l.GetFollower().GetHoldLength(), 0);
    EXPECT_NEAR(l.GetFollower().GetReleaseCoefficient(), Coefficient(0.7 * 44100.0), 1e-7);
    // The tail is four decay times long. The envelope loses a factor of 10 per decay time, so it
    // ends at 1/10000 of its start.
    EXPECT_EQ(l.GetTailSize(), static_cast<int>(static_cast<float>(0.7f * 44100.0) * 4.0));
    EXPECT_NEAR(l.GetTailSize(), 4 * 30870, 1);
}

TEST(BrickwallLimiter, TailSizeIsBounded)
{
    // 1e30 s times the rate is far beyond an int, so the tail length has to be clamped before it
    // is converted.
    CBrickwallLimiter l = MakeLimiter(44100.0, 1e30f, 0.0f);
    EXPECT_EQ(l.GetTailSize(), INT32_MAX);
    l.SetInputParams(Values({-1.0f, 0.0f}));
    EXPECT_EQ(l.GetTailSize(), 0);
    // NaN compares false with everything, so a range check written the wrong way round would let
    // it through. It is expected to count as a decay of 0, in the tail and in the follower.
    l.SetInputParams(Values({std::numeric_limits<float>::quiet_NaN(), 0.0f}));
    EXPECT_EQ(l.GetTailSize(), 0);
    EXPECT_EQ(l.GetFollower().GetReleaseLength(), 0);
}

TEST(BrickwallLimiter, HardKneeHoldsFullScaleAndReleases)
{
    // 0.1 s at 1000 Hz: a release of 100 samples.
    CBrickwallLimiter l = MakeLimiter(1000.0, 0.1f, 0.0f);
    // 1.0 is still not an over, so -1.0 passes unchanged. After it the release pulls the envelope
    // below 1 and 0.25 passes too, while 2.0 gets the gain 0.5 and comes out as 1.
    std::vector<float> x = {0.5f, -1.0f, 0.25f, 2.0f};
    for (int i = 0; i < 300; ++i)
        x.push_back(i % 3 == 0 ? 0.9f : -0.3f);
    const std::vector<float> y = RunBlock(l, x);
    EXPECT_EQ(y[0], 0.5f);
    EXPECT_EQ(y[1], -1.0f);
    EXPECT_EQ(y[2], 0.25f);
    EXPECT_EQ(y[3], 1.0f);
    // No attack, no hold, 100 samples of release: the envelope starts from 2 and needs roughly 50
    // of the quieter samples to fall below 1.
    CReferenceFollower follower(0.0, 0, 100.0);
    bool released = false;
    for (size_t i = 0; i < x.size(); ++i)
    {
        const double e = follower.Step(x[i]);
        const double expected = x[i] * (e > 1.0 ? 1.0 / e : 1.0);
        ASSERT_NEAR(y[i], expected, 2e-6) << i;
        // Samples up to the over at index 3 don't count. The flag proves that the loop really
        // reached the part where the gain is back at 1, and did not just compare limited samples.
        if (i > 3 && e <= 1.0)
            released = true;
    }
    EXPECT_TRUE(released);
}

TEST(BrickwallLimiter, SoftKneeFollowsTheCurve)
{
    const float kneedB = 6.0f;
    // k = 10^(-6/20) = 0.501, so the knee runs from 0.501 to 1.499. The peak 0.4 lies below it,
    // 0.55 to 1.45 lie inside, and 1.6 and 3.0 lie above.
    const double k = std::pow(10.0, -0.3);
    // A sine sampled at its peaks: 0, p, 0, -p, ...
    for (double peak : {0.4, 0.55, 0.8, 1.2, 1.45, 1.6, 3.0})
    {
        SCOPED_TRACE(peak);
        CBrickwallLimiter l = MakeLimiter(44100.0, 0.7f, kneedB);
        EXPECT_NEAR(l.GetKneeInUse(), k, 1e-6);
        std::vector<float> x(64);
        for (size_t i = 0; i < x.size(); ++i)
            x[i] = static_cast<float>(peak * std::sin(kPi * 0.5 * double(i)));
        const std::vector<float> y = RunBlock(l, x);
        const double expectedPeak = peak * ReferenceGain(peak, k);
        // Sample 1 is the first peak. With no attack time the envelope equals it exactly, so the
        // static curve can be checked without modelling the release.
        EXPECT_NEAR(y[1], expectedPeak, 2e-6);
        EXPECT_LE(y[1], 1.0f);
        if (peak <= k)
        {
            // Below the knee the gain must be exactly 1, so the sample comes back bit for bit and
            // not just within the tolerance.
            EXPECT_EQ(y[1], static_cast<float>(peak));
        }
    }
    // The value from the worked example: a peak of 1.2 comes out a little below 1.
    EXPECT_NEAR(1.2 - (1.2 - k) * (1.2 - k) / (4.0 * (1.0 - k)), 0.95, 0.01);
}

TEST(BrickwallLimiter, DecayZeroComputesTheGainFromEachSample)
{
    // k = 10^(-10/20) = 0.316 puts the knee between 0.316 and 1.684, so the samples below cover
    // all three branches of the curve.
    const double k = std::pow(10.0, -0.5);
    // A decay of 0 gives a release coefficient of 0: the envelope is the magnitude of the current
    // sample, and the 2.0 does not turn down the 0.1 after it.
    CBrickwallLimiter l = MakeLimiter(44100.0, 0.0f, 10.0f);
    const std::vector<float> x = {2.0f, 0.1f, 0.5f, -1.5f, 0.9f, 0.3f, -4.0f, 0.0f};
    const std::vector<float> y = RunBlock(l, x);
    for (size_t i = 0; i < x.size(); ++i)
        EXPECT_NEAR(y[i], x[i] * ReferenceGain(std::fabs(x[i]), k), 2e-6) << i;
}

TEST(BrickwallLimiter, CompressionReportsTheGainIndB)
{
    CBrickwallLimiter l = MakeLimiter(44100.0, 0.0f, 0.0f);
    RunBlock(l, {0.5f});
    l.UpdateOutputs();
    EXPECT_EQ(l.GetOutputParamsValues().GetValue(0), 0.0f);
    RunBlock(l, {2.0f});
    // GetGain holds the gain of the last sample processed: 1 / 2 for an input of 2. UpdateOutputs
    // then turns it into about -6.02 dB for the meter.
    EXPECT_EQ(l.GetGain(), 0.5f);
    l.UpdateOutputs();
    EXPECT_NEAR(l.GetOutputParamsValues().GetValue(0), 20.0 * std::log10(0.5), 0.01);
    // Initialize clears gain and envelope and also sets the meter back to 0 dB, with no further
    // call to UpdateOutputs.
    l.Initialize(44100.0, nullptr, false);
    EXPECT_EQ(l.GetGain(), 1.0f);
    EXPECT_EQ(l.GetFollower().GetEnvelope(), 0.0f);
    EXPECT_EQ(l.GetOutputParamsValues().GetValue(0), 0.0f);
}

TEST(BrickwallLimiter, NonFiniteInputCountsAsAnOverAndComesOutAsZero)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    for (float bad : {nan, inf, -inf})
    {
        SCOPED_TRACE(bad);
        CBrickwallLimiter l = MakeLimiter(44100.0, 0.0f, 0.0f);
        const std::vector<float> y = RunBlock(l, {0.5f, bad, 0.5f, 3.0f, -0.25f});
        EXPECT_EQ(y[0], 0.5f);
        EXPECT_EQ(y[1], 0.0f);
        // An infinite or NaN envelope would never recover: with a release coefficient of 0 the
        // follower would compute (infinity - a) * 0, which is NaN, and carry it into each later
        // sample.
        EXPECT_TRUE(std::isfinite(l.GetFollower().GetEnvelope()));
        EXPECT_TRUE(l.GetFollower().IsOver());
        // Processing goes on as before.
        EXPECT_EQ(y[2], 0.5f);
        EXPECT_EQ(y[3], 1.0f);
        EXPECT_EQ(y[4], -0.25f);
        l.UpdateOutputs();
        EXPECT_TRUE(std::isfinite(l.GetOutputParamsValues().GetValue(0)));
    }
}

TEST(BrickwallLimiter, KneeFactorsOutsideTheRangeStaySafe)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // A NaN knee limits hard at full scale.
    CBrickwallLimiter l = MakeLimiter(44100.0, 0.0f, nan);
    EXPECT_EQ(l.GetKneeInUse(), 1.0f);
    EXPECT_EQ(RunBlock(l, {0.5f, 4.0f}), (std::vector<float>{0.5f, 1.0f}));
    // A knee far below 0 dB (k >= 2): silence stays silence, no 0 * infinity.
    CBrickwallLimiter m = MakeLimiter(44100.0, 0.0f, -12.0f);
    // k = 10^(12/20) = 3.98 makes 2 - k = -1.98, so even an envelope of 0 lies above the knee,
    // where the plain formula would be 1 / 0.
    EXPECT_GT(m.GetKneeInUse(), 2.0f);
    const std::vector<float> y = RunBlock(m, {0.0f, 0.0f, 0.5f});
    EXPECT_EQ(y[0], 0.0f);
    EXPECT_EQ(y[1], 0.0f);
    // Any sound at all is above such a knee and gets the gain 1 / e: 0.5 is raised to 1.
    EXPECT_NEAR(y[2], 1.0f, 1e-7);
}

TEST(BrickwallLimiter, RampsAdvanceTheSetsEverySample)
{
    CBrickwallLimiter l;
    l.Initialize(1000.0, nullptr, false);
    // The first entry holds the start values, the second the step per sample and the third the
    // growth of that step. At 1000 Hz the decay goes from 100 samples up by 1 per sample; the knee
    // starts at 3 dB with a step of 0.1 dB that grows by 0.01 dB.
    const CVariations ramp({{0.1f, 3.0f}, {0.001f, 0.1f}, {0.0f, 0.01f}});
    const int n = 20;
    std::vector<float> x(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
        x[size_t(i)] = (i % 2 ? 0.8f : -0.95f);
    const std::vector<float> y = RunBlock(l, x, &ramp);
    double decay = 100.0, kneedB = 3.0, kneeStep = 0.1;
    CReferenceFollower follower(0.0, 0, decay);
    for (int i = 0; i < n; ++i)
    {
        // Each sample is computed with the sets in force before they advance, so the first one
        // sees exactly the start values.
        const double e = follower.Step(x[size_t(i)]);
        const double k = std::pow(10.0, -kneedB / 20.0);
        ASSERT_NEAR(y[size_t(i)], x[size_t(i)] * ReferenceGain(e, k), 1e-5) << i;
        // The step grows before it is added: the first advance takes the knee from 3 dB to 3.11
        // dB. Swapping these two lines would give 3.10 dB.
        kneeStep += 0.01;
        kneedB += kneeStep;
        decay += 1.0;
        // The reference follower stores a coefficient, not a time, so it has to be converted again
        // after each advance.
        follower.release = Coefficient(decay);
    }
    // After 20 advances the decay is 120 samples and the knee 7.1 dB. The ramped values stay in
    // force after the block.
    EXPECT_NEAR(l.GetSetValue(0, CBrickwallLimiter::eDecay), decay, 1e-3);
    EXPECT_NEAR(l.GetKneeInUse(), std::pow(10.0, -kneedB / 20.0), 1e-5);
    EXPECT_NEAR(l.GetFollower().GetReleaseCoefficient(), Coefficient(decay), 1e-6);
}

TEST(BrickwallLimiter, SampleRateZeroProcessesNothing)
{
    CBrickwallLimiter l;
    // Without Initialize the sample rate is 0 and no time can be converted, so the 6 dB knee is
    // not taken over either.
    l.SetInputParams(Values({0.5f, 6.0f}));
    EXPECT_EQ(l.GetKneeInUse(), 1.0f);
    EXPECT_EQ(l.GetTailSize(), 0);
    EXPECT_EQ(RunBlock(l, {0.5f, 2.0f}), (std::vector<float>{0.0f, 0.0f}));
    EXPECT_EQ(l.GetFollower().GetEnvelope(), 0.0f);
}

TEST(BrickwallLimiter, TailReleasesTheMeterThenGoesQuiet)
{
    CBrickwallLimiter l = MakeLimiter(1000.0, 0.01f, 0.0f);
    // 0.01 s at 1000 Hz is 10 samples, and four times that is 40.
    EXPECT_EQ(l.GetTailSize(), 40);
    RunBlock(l, {4.0f});
    // The buffer starts at 1 so that the zeros at the end prove the tail wrote to it.
    std::vector<float> y(40, 1.0f);
    CAudioStream out(y.data(), 0, 40);
    CAudioStreams outputs(1, &out);
    EXPECT_TRUE(l.ProcessTail(outputs, 40, nullptr));
    // 40 samples are four decay times, so the envelope of 4 drops to about 0.0004. That is far
    // below full scale, which is why the meter reads 0 dB again.
    EXPECT_LT(l.GetFollower().GetEnvelope(), 4.0f * 1e-3f);
    l.UpdateOutputs();
    EXPECT_EQ(l.GetOutputParamsValues().GetValue(0), 0.0f);
    // The first call used up the whole tail, so the second reports that nothing is left, but it
    // still has to fill the buffer with silence.
    EXPECT_FALSE(l.ProcessTail(outputs, 40, nullptr));
    EXPECT_EQ(y, std::vector<float>(40, 0.0f));
}

TEST(BrickwallLimiter, CloneCopiesTheState)
{
    CBrickwallLimiter l = MakeLimiter(1000.0, 0.05f, 6.0f);
    // The loud sample moves envelope and gain off their start values; otherwise a clone that
    // forgot them would pass.
    RunBlock(l, {3.0f});
    const std::unique_ptr<IFilter> clone(l.Clone());
    // A cast to a reference throws when the type is wrong, so a clone of another class fails the
    // test here.
    CBrickwallLimiter& copy = dynamic_cast<CBrickwallLimiter&>(*clone);
    EXPECT_EQ(copy.GetKneeInUse(), l.GetKneeInUse());
    EXPECT_EQ(copy.GetGain(), l.GetGain());
    EXPECT_EQ(copy.GetFollower().GetEnvelope(), l.GetFollower().GetEnvelope());
    const std::vector<float> x = {0.5f, 0.7f, -2.0f, 0.1f};
    EXPECT_EQ(RunBlock(copy, x), RunBlock(l, x));
}

TEST(BrickwallLimiter, OneBlockAndManySmallBlocksGiveTheSameSamples)
{
    std::vector<float> x(600);
    // The height fades from about 2.3 to 0.4, so the signal passes from above the knee (1.499)
    // through it to below (0.501).
    for (size_t i = 0; i < x.size(); ++i)
        x[i] = static_cast<float>(2.5 * std::sin(0.07 * double(i)) * std::exp(-0.003 * double(i)));
    CBrickwallLimiter whole = MakeLimiter(1000.0, 0.05f, 6.0f);
    // The copy is taken before any processing, so both limiters start from the same state.
    CBrickwallLimiter parts(whole);
    const std::vector<float> reference = RunBlock(whole, x);
    std::vector<float> pieces;
    // 600 is not a multiple of 11, so the last piece has 6 samples and the end has to be clamped.
    for (size_t start = 0; start < x.size(); start += 11)
    {
        const std::vector<float> part(x.begin() + long(start),
                                      x.begin() + long(std::min(start + 11, x.size())));
        const std::vector<float> y = RunBlock(parts, part);
        pieces.insert(pieces.end(), y.begin(), y.end());
    }
    EXPECT_EQ(pieces, reference);
}

// The promise: for random finite input at any level, with the limiter on,
// no output sample exceeds full scale, whatever the block size, the knee,
// the release and the parameter ramps.
class BrickwallLimiterPromise : public testing::TestWithParam<int>
{
};

float RandomSample(std::mt19937& random)
{
    // Magnitudes from 1e-30 to the largest float, log-uniform; some exact
    // powers of two and the extremes.
    std::uniform_real_distribution<double> exponent(-30.0, 38.53);
    // Each of the three special cases below comes up about once in 64 samples.
    std::uniform_int_distribution<int> pick(0, 63);
    const int p = pick(random);
    double magnitude = std::pow(10.0, exponent(random));
    if (p == 0)
        magnitude = std::numeric_limits<float>::max();
    else if (p == 1)
        magnitude = std::ldexp(1.0, pick(random) * 2 - 64);
    else if (p == 2)
        magnitude = 0.0;
    // Converting a double beyond the range of float is undefined, so the magnitude is capped
    // first.
    float x = static_cast<float>(std::min(magnitude, double(std::numeric_limits<float>::max())));
    return (random() & 1u) ? -x : x;
}

TEST_P(BrickwallLimiterPromise, NoOutputSampleExceedsFullScale)
{
    const int blockSize = GetParam();
    // The seed is fixed but differs per block size: a failure can be repeated, and the sizes don't
    // all see the same signal.
    std::mt19937 random(12345u + unsigned(blockSize));
    std::uniform_real_distribution<float> knee(0.0f, 30.0f), decay(0.0f, 5.0f), unit(-1.0f, 1.0f);
    const int total = 1 << 16;
    for (int trial = 0; trial < 6; ++trial)
    {
        SCOPED_TRACE(trial);
        // Trial 0 forces a decay of 0 and trial 1 a hard knee, the two edges that random values
        // would hardly hit.
        CBrickwallLimiter l = MakeLimiter(trial % 2 ? 44100.0 : 8000.0, trial == 0 ? 0.0f : decay(random),
                                          trial == 1 ? 0.0f : knee(random));
        std::vector<float> x(static_cast<size_t>(blockSize)), y;
        float worst = 0.0f;
        for (int done = 0; done < total; done += blockSize)
        {
            for (float& s : x)
                s = RandomSample(random);
            // Every fourth block carries a ramp of the knee and the release.
            if ((done / blockSize) % 4 == 3)
            {
                // The steps may carry the values far out of range: over 4096 samples the knee can
                // move by some 400 dB and the decay by about 4 s, also below 0. The promise has to
                // hold there too.
                const CVariations ramp(
                    {{decay(random), knee(random)}, {unit(random) * 1e-3f, unit(random) * 0.1f}});
                RunBlock(l, x, y, &ramp);
            }
            else
                RunBlock(l, x, y);
            for (float s : y)
            {
                // This check must come before the maximum: std::max(worst, NaN) returns worst, so
                // a NaN would go unnoticed.
                ASSERT_TRUE(std::isfinite(s));
                worst = std::max(worst, std::fabs(s));
            }
        }
        // The bound has no tolerance: one rounding step above 1 already breaks the promise.
        EXPECT_LE(worst, 1.0f);
    }
}

INSTANTIATE_TEST_SUITE_P(BlockSizes, BrickwallLimiterPromise, testing::Values(1, 64, 4096));

} // namespace
