// The double-precision peak and mean-square followers: attack, hold,
// release, the over flag, the window sums and shrinking windows.

#include "Orvel/Audio/DSP/Algorithm/DoubleEnvelopeFollowers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{

using Peak = Orvel::Audio::DSP::Algorithm::TPeakEnvelopeFollower<double>;
using Rms = Orvel::Audio::DSP::Algorithm::TRmsEnvelopeFollower<double>;

TEST(DoublePeakFollower, Coefficients)
{
    Peak f;
    f.SetTimes(10.0f, 3, 100.0f);
    // Times are lengths in samples, and a coefficient is 10^(-1/length): after 10 samples a tenth
    // of the distance remains. The tolerance leaves room for float rounding.
    EXPECT_NEAR(f.GetAttackCoefficient(), std::pow(10.0, -0.1), 1e-7);
    EXPECT_NEAR(f.GetReleaseCoefficient(), std::pow(10.0, -0.01), 1e-7);
    EXPECT_EQ(f.GetHoldLength(), 3);
    EXPECT_EQ(f.GetReleaseLength(), 100);
    f.SetTimes(0.0f, 0, 0.0f);
    // A length of zero gives coefficient 0, so the envelope jumps to its target instead of
    // dividing by zero.
    EXPECT_EQ(f.GetAttackCoefficient(), 0.0);
    EXPECT_EQ(f.GetReleaseCoefficient(), 0.0);
}

TEST(DoublePeakFollower, AttackGlideAndInstantAttack)
{
    Peak f;
    f.SetTimes(0.0f, 0, 50.0f);
    // The follower works on the absolute value, so -0.6 gives 0.6.
    f.ProcessSample(-0.6);
    EXPECT_EQ(f.GetEnvelope(), 0.6);

    Peak g;
    g.SetTimes(4.0f, 0, 50.0f);
    g.ProcessSample(1.0);
    // One step from 0 towards 1 covers 1 - 10^(-1/4), about 0.438.
    EXPECT_NEAR(g.GetEnvelope(), 1.0 - std::pow(10.0, -0.25), 1e-7);
}

TEST(DoublePeakFollower, HoldThenRelease)
{
    Peak f;
    f.SetTimes(0.0f, 3, 10.0f);
    f.ProcessSample(1.0);
    // The three zeros use up the hold. The fourth, below, is the first release step and gives
    // 10^(-1/10), about 0.794.
    for (int i = 0; i < 3; ++i)
    {
        f.ProcessSample(0.0);
        EXPECT_EQ(f.GetEnvelope(), 1.0) << i;
    }
    f.ProcessSample(0.0);
    EXPECT_NEAR(f.GetEnvelope(), std::pow(10.0, -0.1), 1e-7);

    Peak g;
    g.SetTimes(0.0f, 0, 0.0f);
    g.ProcessSample(0.9);
    g.ProcessSample(0.2);
    EXPECT_EQ(g.GetEnvelope(), 0.2);
}

TEST(DoublePeakFollower, OverFlagAndNonFiniteInput)
{
    Peak f;
    // Full scale itself is not over; the flag needs a larger value. Once set, it stays set through
    // the quiet sample.
    f.ProcessSample(1.0);
    EXPECT_FALSE(f.IsOver());
    f.ProcessSample(1.0000001);
    EXPECT_TRUE(f.IsOver());
    f.ProcessSample(0.1);
    EXPECT_TRUE(f.IsOver());

    Peak g;
    g.ProcessSample(std::numeric_limits<double>::quiet_NaN());
    EXPECT_TRUE(g.IsOver());
    // A non-finite sample counts as full scale, which keeps NaN out of the recursive envelope.
    EXPECT_EQ(g.GetEnvelope(), 1.0);
    g.ProcessSample(std::numeric_limits<double>::infinity());
    EXPECT_EQ(g.GetEnvelope(), 1.0);
}

TEST(DoublePeakFollower, TinyEnvelopeBecomesZero)
{
    Peak f;
    f.SetTimes(0.0f, 0, 0.0f);
    // This lies below the smallest normal double, about 2.2e-308, and is stored as zero, while
    // 1e-300 is kept exactly.
    f.ProcessSample(1e-308);
    EXPECT_EQ(f.GetEnvelope(), 0.0);
    f.ProcessSample(1e-300);
    EXPECT_EQ(f.GetEnvelope(), 1e-300);
}

TEST(DoubleRmsFollower, WindowSums)
{
    Rms r;
    r.SetRingSize(8);
    r.SetLength(4.0);
    const double inputs[8] = {1, 1, 1, 1, 0, 0, 0, 0};
    // From the fifth sample on, each new square pushes out the oldest of the four.
    const double sums[8] = {1, 2, 3, 4, 3, 2, 1, 0};
    for (int i = 0; i < 8; ++i)
    {
        r.ProcessSample(inputs[i]);
        EXPECT_EQ(r.GetSum(), sums[i]) << i;
    }
    EXPECT_EQ(r.GetLength(), 4);
    EXPECT_EQ(r.GetLengthValue(), 4.0);
}

TEST(DoubleRmsFollower, ShrinkingAndGrowingTheWindow)
{
    Rms r;
    r.SetRingSize(16);
    r.SetLength(4.0);
    for (int i = 0; i < 4; ++i)
        r.ProcessSample(1.0);
    // Shrinking drops the two oldest squares at once.
    r.SetLength(2.0);
    EXPECT_EQ(r.GetSum(), 2.0);
    EXPECT_EQ(r.GetHeldCount(), 2);
    r.ProcessSample(2.0);
    // The new square 4 enters and a 1 leaves: 2 + 4 - 1 = 5.
    EXPECT_EQ(r.GetSum(), 5.0);
    // The length 3.5 is cut to 3. Only two squares are held, so the next zero displaces nothing,
    // and the one after it removes a 1.
    r.SetLength(3.5);
    EXPECT_EQ(r.GetLength(), 3);
    r.ProcessSample(0.0);
    EXPECT_EQ(r.GetSum(), 5.0);
    r.ProcessSample(0.0);
    EXPECT_EQ(r.GetSum(), 4.0);
}

TEST(DoubleRmsFollower, WindowLimitedByTheRingAndReset)
{
    Rms r;
    r.SetRingSize(8);
    r.SetLength(100.0);
    // The window is at most one less than the ring size.
    EXPECT_EQ(r.GetLength(), 7);
    for (int i = 0; i < 20; ++i)
        r.ProcessSample(1.0);
    EXPECT_EQ(r.GetSum(), 7.0);
    r.ResetState();
    EXPECT_EQ(r.GetSum(), 0.0);
    EXPECT_EQ(r.GetHeldCount(), 0);
    r.SetLength(std::nan(""));
    EXPECT_EQ(r.GetLength(), 0);
}

TEST(DoubleRmsFollower, TinyAndHugeSquares)
{
    Rms r;
    r.SetRingSize(8);
    r.SetLength(4.0);
    // The square, 1e-320, is subnormal and is taken as zero.
    r.ProcessSample(1e-160);
    EXPECT_EQ(r.GetSum(), 0.0);
    r.ProcessSample(std::numeric_limits<double>::infinity());
    r.ProcessSample(std::numeric_limits<double>::infinity());
    // Squares must be bounded: an infinite sum would turn into NaN when infinity is subtracted
    // again.
    EXPECT_TRUE(std::isfinite(r.GetSum()));
    // The running sum stays finite once the huge squares have left the
    // window (the small squares added next to them are lost in rounding).
    for (int i = 0; i < 4; ++i)
        r.ProcessSample(0.5);
    EXPECT_TRUE(std::isfinite(r.GetSum()));
    EXPECT_LE(std::fabs(r.GetSum()), 1.0);
}

} // namespace
