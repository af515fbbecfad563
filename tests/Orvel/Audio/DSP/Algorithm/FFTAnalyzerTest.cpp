// The FFT analyzer: frame length, point count and frequency axis at the
// block's sample rates, the floor for silence, a sine at a bin centre, the
// release, the update flag and a change of frame length.

#include "Orvel/Audio/DSP/Algorithm/FFTAnalyzer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

namespace
{

using Orvel::Audio::DSP::Algorithm::CFFTAnalyzer;

// The block's frame length: fs/30 rounded up to a power of two.
int FrameLength(double fs)
{
    // At 44100 Hz the target is 1470 samples, so the doubling stops at 2048; at 22050 Hz it is 735
    // and gives 1024.
    int n = 1;
    while (double(n) < fs / 30.0)
        n *= 2;
    return n;
}

struct SRateCase
{
    double fs;
    int n;
};

TEST(FFTAnalyzer, FrameLengthPointsAndAxisAtTheBlockRates)
{
    const SRateCase cases[] = {{22050.0, 1024}, {32000.0, 2048}, {44100.0, 2048}, {48000.0, 2048},
                               {88200.0, 4096}, {96000.0, 4096}, {192000.0, 8192}};
    for (const SRateCase& c : cases)
    {
        SCOPED_TRACE(c.fs);
        ASSERT_EQ(FrameLength(c.fs), c.n);
        CFFTAnalyzer analyzer;
        // The release is passed in samples: 0.2 s at 44100 Hz is 8820.
        analyzer.Setup(c.fs, c.n, float(0.2 * c.fs));
        EXPECT_EQ(analyzer.GetFrameLength(), c.n);
        // The curve reaches the bin nearest 22 kHz, and one is added for bin 0. At 44100 Hz, 2048
        // / 44100 * 22000 is about 1021.7, rounds to 1022 and gives 1023 points.
        const int bins = int(double(c.n) / c.fs * 22000.0 + 0.5) + 1;
        EXPECT_EQ(analyzer.GetPointCount(), bins);
        const auto& table = analyzer.GetCurrentCurve().GetTable();
        EXPECT_EQ(table.GetXMin(), 0.0f);
        // The axis spacing is fs / (n - 1), and the end lies a full point count of such steps from
        // zero.
        EXPECT_FLOAT_EQ(table.GetXMax(), float(c.fs) / float(c.n - 1) * float(bins));
        EXPECT_EQ(analyzer.GetPeakCurve().GetTable().GetCount(), bins);
        EXPECT_EQ(analyzer.GetAverageCurve().GetTable().GetCount(), bins);
        // The coefficient applies once per frame and lets the power fall to a tenth within half
        // the release time. At 44100 Hz that is exp(-2.3026 * 2048 / 4410), about 0.343.
        EXPECT_NEAR(analyzer.GetReleaseCoefficient(),
                    std::exp(double(c.n) * -std::log(10.0) / (0.2 * c.fs * 0.5)), 1e-6);
    }
    CFFTAnalyzer analyzer;
    analyzer.Setup(44100.0, 2048, 8820.0f);
    EXPECT_EQ(analyzer.GetPointCount(), 1023);
    EXPECT_FLOAT_EQ(analyzer.GetCurrentCurve().GetTable().GetXMax(), 44100.0f * 1023.0f / 2047.0f);
    analyzer.Setup(96000.0, 4096, 19200.0f);
    EXPECT_EQ(analyzer.GetPointCount(), 940);
}

TEST(FFTAnalyzer, SilenceShowsTheFloor)
{
    CFFTAnalyzer analyzer;
    analyzer.Setup(44100.0, 2048, 8820.0f);
    for (int i = 0; i < 3 * 2048; ++i)
        analyzer.PushSample(0.0f);
    EXPECT_TRUE(analyzer.UpdateCurves());
    for (int k = 0; k < analyzer.GetPointCount(); ++k)
    {
        // Zero power has no finite logarithm, so the curve stops at -120 dB.
        ASSERT_EQ(analyzer.GetCurrentCurve().GetTable().GetValue(k), -120.0f) << k;
        ASSERT_EQ(analyzer.GetAverageCurve().GetTable().GetValue(k), -120.0f) << k;
    }
    EXPECT_EQ(analyzer.GetCurrentCurve().Evaluate(1000.0f), -120.0f);
    // 30 kHz lies beyond the end of the axis, about 22 kHz, and still has to return the floor.
    EXPECT_EQ(analyzer.GetCurrentCurve().Evaluate(30000.0f), -120.0f);
}

TEST(FFTAnalyzer, SineAtABinCentreShowsMinusSixDecibels)
{
    const int n = 2048;
    const double fs = 44100.0;
    // Exactly 93 periods fit into the frame, so the sine sits on the centre of bin 93, about 2003
    // Hz.
    const int k0 = 93;
    CFFTAnalyzer analyzer;
    analyzer.Setup(fs, n, 0.0f);
    for (int i = 0; i < n; ++i)
        analyzer.PushSample(float(std::sin(2.0 * std::numbers::pi * k0 * i / n)));
    EXPECT_TRUE(analyzer.UpdateCurves());
    // A full-scale sine shows amplitude 0.5 in its bin, hence power 0.25 and about -6.02 dB.
    EXPECT_NEAR(analyzer.GetPower(k0), 0.25, 0.01);
    EXPECT_NEAR(analyzer.GetCurrentCurve().GetTable().GetValue(k0), 20.0 * std::log10(0.5), 0.1);
    // Ten bins away the leakage of the sine must already be far down.
    EXPECT_LT(analyzer.GetCurrentCurve().GetTable().GetValue(k0 + 10), -60.0f);
}

TEST(FFTAnalyzer, ReleaseZeroFollowsEachFrame)
{
    const int n = 1024;
    CFFTAnalyzer analyzer;
    analyzer.Setup(22050.0, n, 0.0f);
    // With coefficient 0 no part of the earlier power is carried over, so one silent frame brings
    // it to exactly zero.
    EXPECT_EQ(analyzer.GetReleaseCoefficient(), 0.0f);
    for (int i = 0; i < n; ++i)
        analyzer.PushSample(0.5f);
    EXPECT_GT(analyzer.GetPower(0), 0.0f);
    for (int i = 0; i < n; ++i)
        analyzer.PushSample(0.0f);
    EXPECT_EQ(analyzer.GetPower(0), 0.0f);
}

TEST(FFTAnalyzer, ReleaseSmoothsAFallingPower)
{
    const int n = 1024;
    CFFTAnalyzer analyzer;
    analyzer.Setup(22050.0, n, 4410.0f);
    for (int i = 0; i < n; ++i)
        analyzer.PushSample(0.5f);
    const float first = analyzer.GetPower(0);
    for (int i = 0; i < n; ++i)
        analyzer.PushSample(0.0f);
    // The second frame is silent, so what remains is the first power times the coefficient,
    // applied once. The tolerance scales with that power.
    EXPECT_NEAR(analyzer.GetPower(0), first * analyzer.GetReleaseCoefficient(), 1e-6f * first);
}

TEST(FFTAnalyzer, UpdateReportsNewDataOnce)
{
    CFFTAnalyzer analyzer;
    analyzer.Setup(48000.0, 2048, 9600.0f);
    // Setup itself counts as new data, so the first update reports it. The call also clears the
    // flag, and the next one returns false.
    EXPECT_TRUE(analyzer.UpdateCurves());
    EXPECT_FALSE(analyzer.UpdateCurves());
    for (int i = 0; i < 100; ++i)
        analyzer.PushSample(0.1f);
    EXPECT_FALSE(analyzer.UpdateCurves());
    // The count goes on from 100, so the last push here completes the frame of 2048 samples and
    // raises the flag again.
    for (int i = 100; i < 2048; ++i)
        analyzer.PushSample(0.1f);
    EXPECT_TRUE(analyzer.UpdateCurves());
    EXPECT_FALSE(analyzer.UpdateCurves());
}

TEST(FFTAnalyzer, NewFrameLengthResetsAndCopiesThePeak)
{
    CFFTAnalyzer analyzer;
    analyzer.Setup(44100.0, 2048, 0.0f);
    for (int i = 0; i < 2048; ++i)
        analyzer.PushSample(float(std::sin(0.3 * i)));
    analyzer.UpdateCurves();
    // A step of 0.3 rad per sample falls near bin 97.8, so point 100 is close enough to rise above
    // the floor.
    EXPECT_GT(analyzer.GetPeakCurve().GetTable().GetValue(100), -120.0f);
    // Same point count, new frame length (the point count follows fs).
    analyzer.Setup(88200.0, 4096, 0.0f);
    // The new frame length restarts the update count and clears the powers, and the peak curve
    // starts again as a copy of the current curve.
    EXPECT_EQ(analyzer.GetUpdateCount(), 0);
    for (int k = 0; k < analyzer.GetPointCount(); ++k)
    {
        ASSERT_EQ(analyzer.GetPower(k), 0.0f);
        ASSERT_EQ(analyzer.GetPeakCurve().GetTable().GetValue(k),
                  analyzer.GetCurrentCurve().GetTable().GetValue(k));
    }
    // The same settings again change nothing.
    analyzer.UpdateCurves();
    // Repeating the settings must not reset or mark new data, so the preceding update leaves
    // nothing to report.
    analyzer.Setup(88200.0, 4096, 0.0f);
    EXPECT_FALSE(analyzer.UpdateCurves());
}

TEST(FFTAnalyzer, NonFiniteSamplesAndBadSetUp)
{
    CFFTAnalyzer analyzer;
    analyzer.Setup(0.0, 2048, 0.0f);
    // A sample rate of zero leaves the analyzer without a frame.
    EXPECT_EQ(analyzer.GetFrameLength(), 0);
    analyzer.Setup(44100.0, 1000, 0.0f);
    // A length that is not a power of two is rounded up, here from 1000 to 1024.
    EXPECT_EQ(analyzer.GetFrameLength(), 1024);
    // One NaN is mixed with values near the largest float, whose squares overflow single
    // precision.
    for (int i = 0; i < 1024; ++i)
        analyzer.PushSample(i == 5 ? std::numeric_limits<float>::quiet_NaN() : 3.0e38f);
    analyzer.UpdateCurves();
    for (int i = 0; i < 1024; ++i)
        analyzer.PushSample(0.0f);
    analyzer.UpdateCurves();
    // With a release of zero, the silent frame must displace the bad one completely; a NaN left in
    // the smoothed power would stay there.
    for (int k = 0; k < analyzer.GetPointCount(); ++k)
        ASSERT_TRUE(std::isfinite(analyzer.GetPower(k))) << k;
    EXPECT_EQ(analyzer.GetCurrentCurve().GetTable().GetValue(3), -120.0f);
}

TEST(FFTAnalyzer, FrameStartFractionDelaysTheFirstFrame)
{
    CFFTAnalyzer analyzer;
    analyzer.SetFrameStartFraction(0.5f);
    analyzer.Setup(22050.0, 1024, 0.0f);
    // This takes the update that Setup reports, so the next result depends on samples alone.
    analyzer.UpdateCurves();
    for (int i = 0; i < 1024; ++i)
        analyzer.PushSample(0.5f);
    // A start fraction of 0.5 adds half a frame of delay: the first frame is complete after 1024 +
    // 512 = 1536 samples, not after 1024.
    EXPECT_FALSE(analyzer.UpdateCurves());
    for (int i = 0; i < 512; ++i)
        analyzer.PushSample(0.5f);
    EXPECT_TRUE(analyzer.UpdateCurves());
}

} // namespace
