// The single-precision peak follower: coefficient rule, attack, hold and
// release, the over flag, the decay-rate form, and what it stores for
// subnormal and non-finite inputs.

#include "Orvel/Audio/DSP/Algorithm/PeakEnvelopeFollower.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <limits>

namespace
{

using Orvel::Audio::DSP::Algorithm::BoundedSampleCount;
using Orvel::Audio::DSP::Algorithm::SmoothingCoefficient;
using Orvel::Audio::DSP::Algorithm::TMemPeakEnvelopeFollower;
using Follower = Orvel::Audio::DSP::Algorithm::TPeakEnvelopeFollower<float>;

TEST(PeakEnvelopeFollower, StartsAtZero)
{
    // With zero coefficients and a zero hold length, a fresh follower has instant attack and
    // release until times are set.
    const Follower f;
    EXPECT_EQ(f.GetEnvelope(), 0.0f);
    EXPECT_EQ(f.GetHoldCounter(), 0);
    EXPECT_FALSE(f.IsOver());
    EXPECT_EQ(f.GetAttackCoefficient(), 0.0f);
    EXPECT_EQ(f.GetReleaseCoefficient(), 0.0f);
    EXPECT_EQ(f.GetHoldLength(), 0);
    EXPECT_EQ(f.GetReleaseLength(), 0);
}

TEST(PeakEnvelopeFollower, CoefficientRule)
{
    const float times[] = {1.0f, 2.5f, 10.0f, 441.0f, 48000.0f, 1e7f};
    for (float n : times)
    {
        SCOPED_TRACE(n);
        // The coefficient is the share of the distance left after one sample, so n samples leave a
        // tenth of it. For n = 10 it is 10^-0.1, about 0.794.
        EXPECT_FLOAT_EQ(SmoothingCoefficient(n), static_cast<float>(std::pow(10.0, -1.0 / n)));
    }
    EXPECT_EQ(SmoothingCoefficient(0.0f), 0.0f);
    // The two limits of the rule: zero samples leave nothing of the distance, and an infinite time
    // leaves it whole, so the envelope would not move.
    EXPECT_EQ(SmoothingCoefficient(std::numeric_limits<float>::infinity()), 1.0f);
}

TEST(PeakEnvelopeFollower, SetTimesStoresLengthsAndCoefficients)
{
    Follower f;
    f.SetEnvelope(0.5f);
    f.SetHoldCounter(2);
    f.SetOver(true);
    // The fractional release time separates two uses: the stored length is truncated to 100, while
    // the coefficient is computed from the full 100.75.
    f.SetTimes(10.0f, 7, 100.75f);
    EXPECT_EQ(f.GetHoldLength(), 7);
    EXPECT_EQ(f.GetReleaseLength(), 100);
    EXPECT_FLOAT_EQ(f.GetAttackCoefficient(), static_cast<float>(std::pow(10.0, -0.1)));
    EXPECT_FLOAT_EQ(f.GetReleaseCoefficient(), static_cast<float>(std::pow(10.0, -1.0 / 100.75)));
    // The state is not touched.
    EXPECT_EQ(f.GetEnvelope(), 0.5f);
    EXPECT_EQ(f.GetHoldCounter(), 2);
    EXPECT_TRUE(f.IsOver());
}

TEST(PeakEnvelopeFollower, InstantAttackFollowsARisingInput)
{
    Follower f;
    f.SetTimes(0.0f, 0, 1000.0f);
    // The magnitudes rise from sample to sample, so neither hold nor release comes into play. The
    // alternating signs show that the input is rectified.
    const float inputs[] = {0.1f, -0.3f, 0.7f, -0.9f};
    for (float x : inputs)
    {
        f.ProcessSample(x);
        EXPECT_EQ(f.GetEnvelope(), std::fabs(x));
    }
}

TEST(PeakEnvelopeFollower, AttackTimeReachesNineTenthsOfAStep)
{
    const int times[] = {1, 5, 64, 1000};
    for (int n : times)
    {
        SCOPED_TRACE(n);
        Follower f;
        f.SetTimes(static_cast<float>(n), 0, 100.0f);
        for (int i = 0; i < n; ++i)
            f.ProcessSample(1.0f);
        // After n samples a tenth of the unit step remains, so the envelope stands at 0.9. The
        // tolerance widens with n because float rounding adds up over the samples.
        EXPECT_NEAR(f.GetEnvelope(), 0.9f, 1e-6f + 2e-7f * static_cast<float>(n));
    }
}

TEST(PeakEnvelopeFollower, HoldsThenReleases)
{
    Follower f;
    f.SetTimes(0.0f, 3, 10.0f);
    f.ProcessSample(1.0f);
    ASSERT_EQ(f.GetEnvelope(), 1.0f);
    // The three lower samples use up the hold: the envelope stays at 1 while the counter climbs to
    // 1, 2 and 3.
    for (int i = 0; i < 3; ++i)
    {
        f.ProcessSample(0.0f);
        EXPECT_EQ(f.GetEnvelope(), 1.0f) << i;
        EXPECT_EQ(f.GetHoldCounter(), i + 1);
    }
    // The counter has reached the hold length, so this fourth lower sample is the first to
    // release, from 1 to about 0.794.
    f.ProcessSample(0.0f);
    const float c = static_cast<float>(std::pow(10.0, -0.1));
    EXPECT_FLOAT_EQ(f.GetEnvelope(), c);
    // A new rise restarts the hold.
    f.ProcessSample(0.95f);
    // 0.95 lies above the released value of 0.794, so it counts as a rise. The counter returns to
    // 0, and the following 0.1 is held off again.
    EXPECT_EQ(f.GetHoldCounter(), 0);
    f.ProcessSample(0.1f);
    EXPECT_EQ(f.GetEnvelope(), 0.95f);
}

TEST(PeakEnvelopeFollower, HoldZeroReleasesOnTheNextLowerSample)
{
    Follower f;
    f.SetTimes(0.0f, 0, 1.0f);
    f.ProcessSample(1.0f);
    f.ProcessSample(0.5f);
    // 10^-1 of the distance remains after one sample of a one-sample release.
    EXPECT_FLOAT_EQ(f.GetEnvelope(), 0.5f + 0.5f * 0.1f);
}

TEST(PeakEnvelopeFollower, OverFlagAboveFullScaleOnly)
{
    Follower f;
    f.SetTimes(0.0f, 0, 10.0f);
    f.ProcessSample(1.0f);
    f.ProcessSample(-1.0f);
    EXPECT_FALSE(f.IsOver());
    // The literal rounds to the next float above 1 in magnitude, about 1.00000012, so this is the
    // smallest possible over. Exactly 1 and -1 do not count.
    f.ProcessSample(-1.0000001f);
    EXPECT_TRUE(f.IsOver());
    // The flag is latched: the envelope falls far below full scale during these samples, yet the
    // flag stays set until SetOver clears it.
    for (int i = 0; i < 100; ++i)
        f.ProcessSample(0.0f);
    EXPECT_TRUE(f.IsOver());
    f.SetOver(false);
    EXPECT_FALSE(f.IsOver());
}

TEST(PeakEnvelopeFollower, ADecayingEnvelopeEndsAtExactZero)
{
    Follower f;
    f.SetTimes(0.0f, 0, 100.0f);
    f.ProcessSample(1.0f);
    bool clean = true;
    int i = 0;
    // At 100 samples per decade the fall from 1 to FLT_MIN, nearly 38 decades, takes about 3800
    // samples. The bound of 100000 only keeps the loop finite if the envelope never reaches zero.
    for (; i < 100000 && f.GetEnvelope() != 0.0f; ++i)
    {
        f.ProcessSample(0.0f);
        const float e = f.GetEnvelope();
        // Each stored value must be zero or a normal float. Subnormals can make arithmetic much
        // slower on some processors, which matters during long silence.
        clean = clean && (e == 0.0f || e >= FLT_MIN);
    }
    EXPECT_TRUE(clean);
    EXPECT_EQ(f.GetEnvelope(), 0.0f);
    EXPECT_LT(i, 100000);
    // Subnormal inputs leave nothing subnormal either.
    f.ProcessSample(1e-40f);
    EXPECT_EQ(f.GetEnvelope(), 0.0f);
}

TEST(PeakEnvelopeFollower, DecayRate)
{
    Follower f;
    f.SetTimes(5.0f, 0, 5.0f);
    // The rate is in decades per sample, the reciprocal of a release time: 0.0625 gives 16
    // samples. The call also replaces the smoothed attack set above with an instant one.
    f.SetHoldAndDecayRate(4, 0.0625f);
    EXPECT_EQ(f.GetHoldLength(), 4);
    EXPECT_EQ(f.GetAttackCoefficient(), 0.0f);
    EXPECT_EQ(f.GetReleaseLength(), 16);
    EXPECT_FLOAT_EQ(f.GetReleaseCoefficient(), static_cast<float>(std::pow(10.0, -0.0625)));
    // 1 / 0.001f is 999.99994 in float: the length is truncated.
    f.SetHoldAndDecayRate(4, 0.001f);
    EXPECT_EQ(f.GetReleaseLength(), 999);

    // d dB per second at rate d / (20 fs): 20 dB over one second.
    const double fs = 1000.0;
    // The rate comes to 0.001 decades per sample, so 1000 samples cover one decade and bring the
    // envelope from 1 to 0.1.
    f.SetHoldAndDecayRate(0, static_cast<float>(20.0 / (20.0 * fs)));
    f.SetEnvelope(1.0f);
    for (int i = 0; i < 1000; ++i)
        f.ProcessSample(0.0f);
    EXPECT_NEAR(f.GetEnvelope(), 0.1f, 1e-4f);
}

TEST(PeakEnvelopeFollower, RateZeroNeverFalls)
{
    Follower f;
    // Rate zero corresponds to an endless release: the coefficient is 10^0 = 1. The length is
    // reported as 0, not as the result of a division by zero.
    f.SetHoldAndDecayRate(0, 0.0f);
    EXPECT_EQ(f.GetReleaseCoefficient(), 1.0f);
    EXPECT_EQ(f.GetReleaseLength(), 0);
    f.ProcessSample(0.8f);
    for (int i = 0; i < 1000; ++i)
        f.ProcessSample(0.0f);
    EXPECT_EQ(f.GetEnvelope(), 0.8f);
}

TEST(PeakEnvelopeFollower, NonFiniteInputIsAnOverloadAndTheEnvelopeStaysFinite)
{
    const float bad[] = {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                         -std::numeric_limits<float>::infinity()};
    const float attacks[] = {0.0f, 10.0f};
    for (float x : bad)
    {
        for (float attack : attacks)
        {
            SCOPED_TRACE(x);
            SCOPED_TRACE(attack);
            Follower f;
            f.SetTimes(attack, 2, 50.0f);
            f.ProcessSample(0.25f);
            // A finite sample comes first, so the bad one meets an envelope already in motion.
            // Both the jump of an instant attack and the smoothing formula must keep NaN and
            // infinity out of the stored state.
            f.ProcessSample(x);
            EXPECT_TRUE(f.IsOver());
            EXPECT_TRUE(std::isfinite(f.GetEnvelope()));
            EXPECT_LE(f.GetEnvelope(), 1.0f);
            // A NaN in the state would persist through any number of samples. At 50 samples per
            // decade this silence spans 400 decades, far more than the flush to exact zero needs.
            for (int i = 0; i < 20000; ++i)
                f.ProcessSample(0.0f);
            EXPECT_EQ(f.GetEnvelope(), 0.0f);
        }
    }
}

TEST(PeakEnvelopeFollower, TimesThatAreNotPositiveNumbersAreInstant)
{
    // A negative time gave a coefficient above 1 (an envelope growing without
    // bound) and NaN a NaN envelope.
    const float bad[] = {-10.0f, -0.5f, std::numeric_limits<float>::quiet_NaN(),
                         -std::numeric_limits<float>::infinity()};
    for (float t : bad)
    {
        SCOPED_TRACE(t);
        EXPECT_EQ(SmoothingCoefficient(t), 0.0f);
        Follower f;
        // As a time such a value means instant, coefficient 0. As a rate it means no decay,
        // coefficient 1, the same result as rate zero.
        f.SetHoldAndDecayRate(0, t);
        EXPECT_EQ(f.GetReleaseCoefficient(), 1.0f);
        EXPECT_EQ(f.GetReleaseLength(), 0);
    }
}

TEST(PeakEnvelopeFollower, SampleCountsAreBounded)
{
    EXPECT_EQ(BoundedSampleCount(12.9f), 12);
    // The conversion truncates toward zero; rounding down would give -13.
    EXPECT_EQ(BoundedSampleCount(-12.9f), -12);
    // Converting a float outside the integer range is undefined in C++, so large values have to be
    // clamped to the limits before the cast, and NaN needs a value of its own, 0.
    EXPECT_EQ(BoundedSampleCount(1e20f), INT32_MAX);
    EXPECT_EQ(BoundedSampleCount(std::numeric_limits<float>::infinity()), INT32_MAX);
    EXPECT_EQ(BoundedSampleCount(-1e20f), INT32_MIN);
    EXPECT_EQ(BoundedSampleCount(std::numeric_limits<float>::quiet_NaN()), 0);
    Follower f;
    f.SetTimes(1.0f, 0, 1e12f);
    EXPECT_EQ(f.GetReleaseLength(), INT32_MAX);
    // The reciprocal of the rate is 1e30 samples, so the bound must apply to the derived length as
    // well as to a length passed in directly.
    f.SetHoldAndDecayRate(0, 1e-30f);
    EXPECT_EQ(f.GetReleaseLength(), INT32_MAX);
}

TEST(PeakEnvelopeFollower, MemoryVariantIsAFollower)
{
    TMemPeakEnvelopeFollower<float> f;
    f.SetTimes(0.0f, 0, 10.0f);
    f.ProcessSample(2.0f);
    EXPECT_TRUE(f.IsOver());
    EXPECT_EQ(f.GetEnvelope(), 2.0f);
}

} // namespace

namespace
{

// The selecting step follows ProcessSample exactly: envelope, hold counter and
// over flag after every sample, for noise with overs, a non-finite sample,
// silence down to the flush, with and without hold and decay rate.
TEST(PeakEnvelopeFollower, SelectingStepMatchesProcessSample)
{
    using Orvel::Audio::DSP::Algorithm::TPeakEnvelopeFollower;
    // The second half of the buffer stays zero and provides the 3000 samples of silence for the
    // release.
    std::vector<float> x(6000, 0.0f);
    uint32_t seed = 4242u;
    for (size_t i = 0; i < 3000; ++i)
    {
        seed = seed * 1664525u + 1013904223u;
        // The upper 24 bits of the seed, shifted down by 2^23, give values in [-1, 1). The factor
        // 1.3 produces overs in the first 1500 samples; 0.2 then lets the envelope fall under a
        // continuing signal.
        x[i] = float(int32_t(seed >> 8) - (1 << 23)) / float(1 << 23) * (i < 1500 ? 1.3f : 0.2f);
    }
    x[700] = std::numeric_limits<float>::infinity();
    x[701] = std::numeric_limits<float>::quiet_NaN();
    const struct
    {
        const char* name;
        float attack;
        int hold;
        float release;
        bool rate;
    } rows[] = {{"instant attack", 0.0f, 0, 40.0f, false},
                {"smoothed with hold", 8.0f, 5, 20.0f, false},
                {"decay rate with hold", 0.0f, 30, 0.0f, true}};
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.name);
        TPeakEnvelopeFollower<float> branching, selecting;
        if (row.rate)
            branching.SetHoldAndDecayRate(row.hold, 0.01f);
        else
            branching.SetTimes(row.attack, row.hold, row.release);
        // The copy gives both followers the same settings and starting state, so any later
        // difference comes from the step itself.
        selecting = branching;
        for (size_t i = 0; i < x.size(); ++i)
        {
            branching.ProcessSample(x[i]);
            selecting.ProcessSampleSelecting(x[i]);
            // Equality is exact, because a difference in the last bit would feed back through the
            // envelope. ASSERT stops at the first sample that differs.
            ASSERT_EQ(selecting.GetEnvelope(), branching.GetEnvelope()) << i;
            ASSERT_EQ(selecting.GetHoldCounter(), branching.GetHoldCounter()) << i;
            ASSERT_EQ(selecting.IsOver(), branching.IsOver()) << i;
        }
        // The release times reach the flush within the silence.
        if (!row.rate)
        {
            // Release times of 40 and 20 samples need at most about 1520 samples for 38 decades.
            // The rate of 0.01 takes 100 samples per decade, too slow for this silence, so that
            // row is left out.
            EXPECT_EQ(selecting.GetEnvelope(), 0.0f);
        }
    }
}

} // namespace
