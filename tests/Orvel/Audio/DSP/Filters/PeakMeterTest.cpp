// The peak meter: descriptors, parameter conversion, the level, hold and
// maximum values in dB, the clip memory and the reset triggers, the tail and
// the bounded sample counts.

#include "Orvel/Audio/DSP/Filters/PeakMeter.h"
#include "Orvel/Audio/DSP/Filters/PeakMeterPair.h"
#include "Orvel/Audio/DSP/ProcessInfo.h"
#include "Orvel/DataModel/Objects/ProductInfo.h"

#include <gtest/gtest.h>

#include "DynamicsTestSupport.h"
#include "FilterTestSupport.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

namespace
{

using namespace Orvel::Audio::DSP;
using namespace Orvel::Audio::DSP::Filters;
using namespace Orvel::Audio::DSP::Testing;

// Parameters in table order: attack, hold, release, meter hold (ms), hold
// reset speed (dB/s), clip reset, max peak reset.
CParamsValues MeterValues(float attack, float hold, float release, float meterHold, float speed,
                          float clip = 0.0f, float max = 0.0f)
{
    // The order must match the input parameter table, since the meter reads the vector by index.
    // The two reset values default to 0, the table default, so a call that omits them triggers no
    // reset on a fresh meter.
    return Values({attack, hold, release, meterHold, speed, clip, max});
}

// Each test gets its own initialized meter, so the clip memory and the maximum of one test cannot
// leak into another.
class PeakMeterTest : public testing::Test
{
protected:
    void SetUp() override { meter.Initialize(44100.0, nullptr, true); }

    // The meter has no output stream, so it is driven with an empty output list instead of through
    // RunBlock, which always supplies one. State carries over from one call to the next.
    void Feed(const std::vector<float>& x, const IParamsVariations* variations = nullptr)
    {
        // The stream type takes a mutable pointer even for input, hence the cast on const data.
        CAudioStream in(const_cast<float*>(x.data()), 0, int(x.size()));
        CAudioStreams inputs(1, &in), outputs(0, nullptr);
        meter.Process(inputs, outputs, int(x.size()), variations);
    }
    float Out(int i)
    {
        // The output values are brought up to date here and not by the reader, so a read without
        // this call can show older values. Index 0 is the level, 1 the held level, 2 the maximum
        // and 3 the clip flag.
        meter.UpdateOutputs();
        return meter.GetOutputParamsValues().GetValue(i);
    }

    // The arguments are the floor in dB, the ceiling of the level and the held level, and the
    // ceiling of the maximum.
    CPeakMeter meter{-60.0f, 0.0f, 0.0f};
};

TEST_F(PeakMeterTest, Descriptors)
{
    // A row lists name, type, unit, minimum, maximum and default. The row order is the index order
    // that parameter vectors use.
    const SParamRow inputs[] = {{"Attack", 2, "ms", 0.0f, 1000.0f, 0.0f},
                                {"Hold", 2, "ms", 0.0f, 500.0f, 0.0f},
                                {"Release", 2, "ms", 0.0f, 3000.0f, 400.0f},
                                {"Meter Hold", 2, "ms", 0.0f, 3000.0f, 1500.0f},
                                {"Hold Reset Speed", 2, "dB/s", 0.0f, 60.0f, 15.0f},
                                {"Clip Reset", 3, nullptr, 0.0f, 1.0f, 0.0f},
                                {"Max Peak Reset", 3, nullptr, 0.0f, 1.0f, 0.0f}};
    ExpectParams(meter.GetInputParamsInfo(), inputs, 7);
    const IConstParamsInfo& in = meter.GetInputParamsInfo();
    EXPECT_EQ(ValueText(*in.GetAt(2), 400.4f), "400");
    EXPECT_EQ(ValueText(*in.GetAt(4), 15.0f), "15.00");
    EXPECT_EQ(ValueText(*in.GetAt(5), 1.0f), "1");
    EXPECT_EQ(Text(in.GetAt(5)->GetDescription()), "Resets the Clip Memory when value changes");
    EXPECT_EQ(Text(in.GetAt(6)->GetDescription()), "Resets the Max Value Memory when value changes");
    EXPECT_EQ(Text(in.GetAt(0)->GetDescription()), "");

    // The default of the three level outputs is the floor, not 0, because 0 dB would mean full
    // scale.
    const SParamRow outputs[] = {{"Peak", 2, "dB", -60.0f, 0.0f, -60.0f},
                                 {"Peak Hold", 2, "dB", -60.0f, 0.0f, -60.0f},
                                 {"Peak Max", 2, "dB", -60.0f, 0.0f, -60.0f},
                                 {"Clipped", 0, nullptr, 0.0f, 1.0f, 0.0f}};
    ExpectParams(meter.GetOutputParamsInfo(), outputs, 4);
    const IConstParamsInfo& out = meter.GetOutputParamsInfo();
    // Levels are printed with a sign and one decimal, so zero appears as "+0.0"; the clip output
    // is printed as words.
    EXPECT_EQ(ValueText(*out.GetAt(0), -6.02f), "-6.0");
    EXPECT_EQ(ValueText(*out.GetAt(2), 0.0f), "+0.0");
    EXPECT_EQ(ValueText(*out.GetAt(3), 0.0f), "No Clip");
    EXPECT_EQ(ValueText(*out.GetAt(3), 1.0f), "Clip");

    EXPECT_EQ(Text(meter.GetProductInfo().GetName()), "Peak Meter");
    EXPECT_EQ(Text(meter.GetProductInfo().GetVersion()), "1.0");
    EXPECT_EQ(Text(meter.GetProductInfo().GetDescription()), "Peak Level Meter");
    EXPECT_EQ(meter.GetProcessInfo().GetInputsInfo().GetCount(), 1);
    EXPECT_EQ(meter.GetProcessInfo().GetOutputsInfo().GetCount(), 0);
    EXPECT_EQ(meter.GetOutputCurvesInfo().GetCount(), 0);
    EXPECT_EQ(meter.GetLatency(), 0);
}

// Until UpdateOutputs has run, the three level outputs hold plain 0 and not the floor of -60.
TEST(PeakMeter, ANewBlockReadsZero)
{
    CPeakMeter meter(-60.0f, 0.0f, 0.0f);
    ASSERT_EQ(meter.GetOutputParamsValues().GetCount(), 4);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(meter.GetOutputParamsValues().GetValue(i), 0.0f) << i;
    EXPECT_EQ(meter.GetMaximum(), 0.0f);
}

// The bounds belong to the single block: building a second meter with other bounds must leave the
// descriptors of the first alone.
TEST(PeakMeter, LevelDescriptorsFollowTheBlocksBounds)
{
    CPeakMeter first(-60.0f, 0.0f, 0.0f);
    CPeakMeter other(-90.0f, 6.0f, 12.0f);
    const SParamRow rows[] = {{"Peak", 2, "dB", -90.0f, 6.0f, -90.0f},
                              {"Peak Hold", 2, "dB", -90.0f, 6.0f, -90.0f},
                              {"Peak Max", 2, "dB", -90.0f, 12.0f, -90.0f},
                              {"Clipped", 0, nullptr, 0.0f, 1.0f, 0.0f}};
    ExpectParams(other.GetOutputParamsInfo(), rows, 4);
    EXPECT_EQ(first.GetOutputParamsInfo().GetAt(0)->GetMin(), -60.0f);
    other.Initialize(1000.0, nullptr, true);
    CAudioStream in(nullptr, 0, 0);
    // A sample of 3.0 is about +9.54 dB. The level is cut at its ceiling of 6 dB, while the
    // maximum, with a ceiling of 12 dB, shows the true value.
    std::vector<float> x = {3.0f};
    in.Set(x.data(), 0, 1);
    CAudioStreams inputs(1, &in), outputs(0, nullptr);
    other.Process(inputs, outputs, 1, nullptr);
    other.UpdateOutputs();
    EXPECT_EQ(other.GetOutputParamsValues().GetValue(0), 6.0f);
    EXPECT_NEAR(other.GetOutputParamsValues().GetValue(2), 20.0 * std::log10(3.0), 1e-5);
}

// No parameters are set here, so the values checked come from the table defaults: a release of 400
// ms is 0.4 * 44100 = 17640 samples and a meter hold of 1500 ms is 66150.
TEST_F(PeakMeterTest, DefaultsConvertMillisecondsAndTheHoldRate)
{
    const double fs = 44100.0;
    const auto& level = meter.GetLevelDetector();
    EXPECT_EQ(level.GetAttackCoefficient(), 0.0f);
    EXPECT_EQ(level.GetHoldLength(), 0);
    EXPECT_EQ(level.GetReleaseLength(), 17640);
    EXPECT_NEAR(level.GetReleaseCoefficient(), Coefficient(0.4 * fs), 1e-7);
    const auto& hold = meter.GetHoldDetector();
    // The rate is the power of ten lost per sample, dB per second over 20 * fs, about 1.7e-5. Its
    // inverse, about 58800 samples, is the time for a 20 dB fall.
    const float rate = static_cast<float>(15.0 / (fs * 20.0));
    EXPECT_EQ(hold.GetHoldLength(), 66150);
    EXPECT_EQ(hold.GetAttackCoefficient(), 0.0f);
    EXPECT_EQ(hold.GetReleaseLength(), static_cast<int>(1.0f / rate));
    EXPECT_NEAR(hold.GetReleaseCoefficient(), std::pow(10.0, -double(rate)), 1e-7);

    // The hold part (the held level falling 60 dB, plus the meter hold) is
    // longer than the level part (the release falling 70 dB).
    const int holdPart = static_cast<int>(60.0 * hold.GetReleaseLength() * 0.05) + 66150;
    // The factor 0.05 is 1/20, as the lengths describe a fall of 20 dB. The level part is 70 / 20
    // * 17640 = 61740 samples, while the hold part is about 3 * 58800 + 66150 = 242550, or 5.5
    // seconds. The tail is the longer of the two.
    const int levelPart = static_cast<int>(70.0 * 17640 * 0.05);
    EXPECT_GT(holdPart, levelPart);
    EXPECT_EQ(meter.GetTailSize(), holdPart);
    EXPECT_NEAR(meter.GetTailSize() / fs, 5.5, 0.01);
}

TEST_F(PeakMeterTest, HoldIsRounded)
{
    // 0.5 ms at 44100 Hz is 22.05 samples, 0.0113 ms is 0.498 samples.
    meter.SetInputParams(MeterValues(0.0f, 0.5f, 400.0f, 1500.0f, 15.0f));
    EXPECT_EQ(meter.GetLevelDetector().GetHoldLength(), 22);
    meter.SetInputParams(MeterValues(0.0f, 0.0113f, 400.0f, 1500.0f, 15.0f));
    EXPECT_EQ(meter.GetLevelDetector().GetHoldLength(), 0);
    // 0.0114 ms is 0.503 samples and must give 1; truncation would give 0 here, so this pair of
    // values on either side of one half pins down the rounding.
    meter.SetInputParams(MeterValues(0.0f, 0.0114f, 400.0f, 1500.0f, 15.0f));
    EXPECT_EQ(meter.GetLevelDetector().GetHoldLength(), 1);
}

// The only nonzero sample comes last, so no release or hold fall has begun and the level, the held
// level and the maximum must agree at about -6.02 dB. With an attack of 0 the level reaches the
// peak at once.
TEST_F(PeakMeterTest, ALastSampleOfHalfScaleReadsMinusSixdB)
{
    std::vector<float> x(256, 0.0f);
    x.back() = 0.5f;
    Feed(x);
    const double expected = 20.0 * std::log10(0.5);
    EXPECT_NEAR(Out(0), expected, 1e-5);
    EXPECT_NEAR(Out(1), expected, 1e-5);
    EXPECT_NEAR(Out(2), expected, 1e-5);
    EXPECT_EQ(Out(3), 0.0f);
}

// The logarithm of zero is minus infinity, so the floor has to replace it. An input of 1e-5 is
// -100 dB, finite but still below the floor, and must read the same.
TEST_F(PeakMeterTest, SilenceReadsTheFloor)
{
    Feed(std::vector<float>(100, 0.0f));
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(Out(i), -60.0f) << i;
    Feed(std::vector<float>(10, 1e-5f));
    EXPECT_EQ(Out(0), -60.0f);
}

TEST_F(PeakMeterTest, AnOverIsRememberedUntilClipResetChanges)
{
    Feed({0.2f, 1.5f, 0.1f});
    EXPECT_EQ(Out(3), 1.0f);
    EXPECT_EQ(Out(2), 0.0f); // +3.5 dB shown at the ceiling
    // Clip reset stays at 0 here, so setting the other parameters again is no trigger, and a full
    // second of silence does not clear the memory either.
    meter.SetInputParams(MeterValues(0.0f, 0.0f, 400.0f, 1500.0f, 15.0f));
    Feed(std::vector<float>(44100, 0.0f));
    EXPECT_EQ(Out(3), 1.0f);
    // Off to on clears it once; staying on keeps clearing nothing.
    meter.SetInputParams(MeterValues(0.0f, 0.0f, 400.0f, 1500.0f, 15.0f, 1.0f));
    EXPECT_EQ(Out(3), 0.0f);
    Feed({1.01f});
    // Clip reset was already 1, so this call is no change of state and the new over from 1.01 must
    // survive it.
    meter.SetInputParams(MeterValues(0.0f, 0.0f, 400.0f, 1500.0f, 15.0f, 1.0f));
    EXPECT_EQ(Out(3), 1.0f);
    // On to off clears it again.
    meter.SetInputParams(MeterValues(0.0f, 0.0f, 400.0f, 1500.0f, 15.0f, 0.0f));
    EXPECT_EQ(Out(3), 0.0f);
    // Exactly full scale is no over.
    Feed({1.0f, -1.0f});
    // The comparison with full scale is strict and applies to the magnitude, so neither 1.0 nor
    // -1.0 counts.
    EXPECT_EQ(Out(3), 0.0f);
}

// Initialize clears both envelopes, which depend on the running signal, but keeps the clip flag
// and the maximum. Those two are cleared through their reset parameters.
TEST_F(PeakMeterTest, ClipMemorySurvivesInitialize)
{
    Feed({2.0f});
    meter.Initialize(48000.0, nullptr, false);
    EXPECT_EQ(Out(3), 1.0f);
    EXPECT_EQ(meter.GetLevelDetector().GetEnvelope(), 0.0f);
    EXPECT_EQ(meter.GetHoldDetector().GetEnvelope(), 0.0f);
    EXPECT_EQ(meter.GetMaximum(), 2.0f);
}

TEST_F(PeakMeterTest, NonFiniteInputClipsAndTheMeterClipsAgainAfterAReset)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    for (float bad : {nan, inf, -inf})
    {
        SCOPED_TRACE(bad);
        // Setting both triggers to 0 and then to 1 guarantees a change of state whatever the
        // previous pass left behind, so each bad value starts with both memories cleared.
        meter.SetInputParams(MeterValues(0.0f, 0.0f, 400.0f, 1500.0f, 15.0f, 0.0f, 0.0f));
        meter.SetInputParams(MeterValues(0.0f, 0.0f, 400.0f, 1500.0f, 15.0f, 1.0f, 1.0f));
        EXPECT_EQ(Out(3), 0.0f);
        // The bad sample sits between ordinary ones, so the check covers the recovery too: a NaN
        // or infinity kept in an envelope would spread into every later level.
        Feed({0.25f, bad, 0.25f});
        EXPECT_EQ(Out(3), 1.0f);
        for (int i = 0; i < 3; ++i)
            EXPECT_TRUE(std::isfinite(Out(i))) << i;
        EXPECT_TRUE(std::isfinite(meter.GetLevelDetector().GetEnvelope()));
        EXPECT_TRUE(std::isfinite(meter.GetMaximum()));
        // Only the clip trigger changes, from 1 to 0. The following 0.5 must not clip, which shows
        // that nothing of the bad sample is left, and 1.25 must clip again.
        meter.SetInputParams(MeterValues(0.0f, 0.0f, 400.0f, 1500.0f, 15.0f, 0.0f, 1.0f));
        EXPECT_EQ(Out(3), 0.0f);
        Feed({0.5f});
        EXPECT_EQ(Out(3), 0.0f);
        Feed({1.25f});
        EXPECT_EQ(Out(3), 1.0f);
    }
}

TEST_F(PeakMeterTest, MaxPeakResetClearsOnEveryChangeOfState)
{
    // Release 0: the level follows the input at once.
    Feed({0.8f});
    EXPECT_EQ(meter.GetMaximum(), 0.8f);
    // The release of 0 matters for the next feed: with a long release the level would still be
    // near 0.8 and would lift the cleared maximum above 0.3.
    meter.SetInputParams(MeterValues(0.0f, 0.0f, 0.0f, 1500.0f, 15.0f, 0.0f, 1.0f));
    EXPECT_EQ(meter.GetMaximum(), 0.0f);
    Feed({0.3f});
    EXPECT_EQ(meter.GetMaximum(), 0.3f);
    // The same trigger value again is no change, so the maximum stays at 0.3.
    meter.SetInputParams(MeterValues(0.0f, 0.0f, 0.0f, 1500.0f, 15.0f, 0.0f, 1.0f));
    EXPECT_EQ(meter.GetMaximum(), 0.3f);
    meter.SetInputParams(MeterValues(0.0f, 0.0f, 0.0f, 1500.0f, 15.0f, 0.0f, 0.0f));
    EXPECT_EQ(meter.GetMaximum(), 0.0f);
    meter.SetInputParams(MeterValues(0.0f, 0.0f, 0.0f, 1500.0f, 15.0f, 0.0f, 0.4f));
    // A cleared maximum is 0 in linear terms and is therefore shown at the floor.
    EXPECT_EQ(Out(2), -60.0f);
}

// The largest magnitude is the negative sample, so the maximum must be taken from the absolute
// value. During the silence the level is released while the maximum stays at 0.9.
TEST_F(PeakMeterTest, MaximumTracksTheLargestLevel)
{
    Feed({0.1f, 0.6f, 0.2f, -0.9f, 0.0f});
    Feed(std::vector<float>(10000, 0.0f));
    EXPECT_EQ(meter.GetMaximum(), 0.9f);
    EXPECT_NEAR(Out(2), 20.0 * std::log10(0.9), 1e-5);
    EXPECT_LT(Out(0), Out(2));
}

TEST(PeakMeter, HeldLevelWaitsThenFallsAtTheSetSpeed)
{
    // 1000 Hz: meter hold 100 ms = 100 samples, 20 dB/s; attack and release 0.
    CPeakMeter meter(-60.0f, 0.0f, 0.0f);
    meter.Initialize(1000.0, nullptr, false);
    meter.SetInputParams(MeterValues(0.0f, 0.0f, 0.0f, 100.0f, 20.0f));
    std::vector<float> x(1101, 0.0f);
    x[0] = 1.0f;
    // The stream points at this one-element buffer, so writing a new value into it feeds the next
    // sample. Blocks of one sample allow the envelope to be checked after each step.
    std::vector<float> one(1);
    CAudioStream in(one.data(), 0, 1);
    CAudioStreams inputs(1, &in), outputs(0, nullptr);
    // The held level loses a power of ten of 0.001 per sample, which is 0.02 dB at 1000 Hz.
    const double rate = static_cast<float>(20.0 / (1000.0 * 20.0));
    for (size_t i = 0; i < x.size(); ++i)
    {
        one[0] = x[i];
        meter.Process(inputs, outputs, 1, nullptr);
        const double held = meter.GetHoldDetector().GetEnvelope();
        // Index 0 is the peak and the next 100 samples are the hold, so the first fall shows at
        // index 101. Index 1100 is 1000 samples past the hold, hence -20 dB.
        if (i <= 100)
            ASSERT_EQ(held, 1.0) << i;
        else
        {
            const double expected = std::pow(10.0, -rate * double(i - 100));
            ASSERT_NEAR(held, expected, 1e-4 * expected) << i;
        }
    }
    meter.UpdateOutputs();
    // One second after the hold: 20 dB down.
    EXPECT_NEAR(meter.GetOutputParamsValues().GetValue(1), -20.0, 0.01);
    // With a release of 0 the level itself dropped on the first silent sample; only the held level
    // shows the slow fall.
    EXPECT_EQ(meter.GetOutputParamsValues().GetValue(0), -60.0f);
}

// A speed of 0 gives a coefficient of 10^0 = 1, so the envelope keeps its exact value. The inverse
// of the rate does not exist here, and the release length is 0 instead.
TEST(PeakMeter, ZeroHoldSpeedNeverFalls)
{
    CPeakMeter meter(-60.0f, 0.0f, 0.0f);
    meter.Initialize(1000.0, nullptr, false);
    meter.SetInputParams(MeterValues(0.0f, 0.0f, 0.0f, 100.0f, 0.0f));
    EXPECT_EQ(meter.GetHoldDetector().GetReleaseCoefficient(), 1.0f);
    EXPECT_EQ(meter.GetHoldDetector().GetReleaseLength(), 0);
    // The tail is the hold length alone (the level part is 0 with release 0).
    EXPECT_EQ(meter.GetTailSize(), 100);
    std::vector<float> x(5000, 0.0f);
    x[0] = 0.5f;
    CAudioStream in(x.data(), 0, int(x.size()));
    CAudioStreams inputs(1, &in), outputs(0, nullptr);
    meter.Process(inputs, outputs, int(x.size()), nullptr);
    // The 100 hold samples ended long ago within these 5000, so it is the coefficient of 1 and not
    // the hold that keeps 0.5.
    EXPECT_EQ(meter.GetHoldDetector().GetEnvelope(), 0.5f);
}

// The envelope is compared after each sample with an independent follower. This test uses its own
// meter at 1000 Hz, where a time in ms is also the number of samples, so the reference can take
// the same figures.
TEST_F(PeakMeterTest, LevelDetectorUsesAttackHoldAndRelease)
{
    // 1000 Hz: attack 10 ms (10 samples), hold 5 ms, release 50 ms.
    CPeakMeter m(-60.0f, 0.0f, 0.0f);
    m.Initialize(1000.0, nullptr, false);
    m.SetInputParams(MeterValues(10.0f, 5.0f, 50.0f, 0.0f, 60.0f));
    CReferenceFollower reference(10.0, 5, 50.0);
    // 40 samples of 0.7 cover the attack of 10 samples and a steady stretch; the 80 zeros after
    // them cover the hold of 5 and the release.
    std::vector<float> x(120, 0.0f);
    for (int i = 0; i < 40; ++i)
        x[size_t(i)] = 0.7f;
    std::vector<float> one(1);
    CAudioStream in(one.data(), 0, 1);
    CAudioStreams inputs(1, &in), outputs(0, nullptr);
    for (size_t i = 0; i < x.size(); ++i)
    {
        one[0] = x[i];
        m.Process(inputs, outputs, 1, nullptr);
        ASSERT_NEAR(m.GetLevelDetector().GetEnvelope(), reference.Step(x[i]), 1e-6) << i;
    }
}

TEST_F(PeakMeterTest, OnlyEntryZeroOfTheVariationsApplies)
{
    // Entry 0 is a complete parameter vector. The further entries, which act as slopes in a ramp,
    // hold large values so that any use of them would show in the lengths, the envelope or the
    // maximum.
    const CVariations variations({{0.0f, 0.0f, 0.0f, 0.0f, 60.0f, 1.0f, 0.0f},
                                  {100.0f, 100.0f, 100.0f, 100.0f, 100.0f, 1.0f, 1.0f},
                                  {1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f}});
    Feed({0.5f, 0.25f}, &variations);
    EXPECT_EQ(meter.GetLevelDetector().GetReleaseLength(), 0);
    // With the release still 0 at the second sample, the level drops straight to 0.25. A release
    // lengthened by entry 1 would leave it higher.
    EXPECT_EQ(meter.GetLevelDetector().GetEnvelope(), 0.25f);
    EXPECT_EQ(meter.GetHoldDetector().GetHoldLength(), 0);
    EXPECT_EQ(meter.GetMaximum(), 0.5f);
    Feed({0.1f}, &variations);
    EXPECT_EQ(meter.GetLevelDetector().GetEnvelope(), 0.1f);
}

// Converting a float that is NaN or too large for an int is undefined in C++, so the limits have
// to be applied before the conversion. Huge times end at INT32_MAX, NaN and negative ones at 0.
TEST(PeakMeter, CountsFromTimesAndRatesAreBounded)
{
    CPeakMeter meter(-60.0f, 0.0f, 0.0f);
    meter.Initialize(192000.0, nullptr, false);
    meter.SetInputParams(MeterValues(1e30f, 1e30f, 1e30f, 1e30f, 1e-30f));
    EXPECT_EQ(meter.GetLevelDetector().GetHoldLength(), INT32_MAX);
    EXPECT_EQ(meter.GetLevelDetector().GetReleaseLength(), INT32_MAX);
    EXPECT_EQ(meter.GetHoldDetector().GetHoldLength(), INT32_MAX);
    // At most ten seconds of tail.
    EXPECT_EQ(meter.GetTailSize(), 1920000);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    meter.SetInputParams(MeterValues(nan, nan, nan, nan, nan, nan, nan));
    EXPECT_EQ(meter.GetLevelDetector().GetHoldLength(), 0);
    EXPECT_EQ(meter.GetHoldDetector().GetHoldLength(), 0);
    EXPECT_EQ(meter.GetTailSize(), 0);
    meter.SetInputParams(MeterValues(0.0f, -5.0f, 0.0f, -5.0f, 15.0f));
    EXPECT_EQ(meter.GetLevelDetector().GetHoldLength(), 0);
    EXPECT_EQ(meter.GetHoldDetector().GetHoldLength(), 0);
}

TEST_F(PeakMeterTest, TailLetsTheMetersFallToTheFloor)
{
    // The held level rules the tail: 20 ms of hold are 882 samples and a fall of 60 dB at 60 dB/s
    // takes 44100, about 44982 together.
    meter.SetInputParams(MeterValues(0.0f, 0.0f, 10.0f, 20.0f, 60.0f));
    Feed({1.0f});
    const int tail = meter.GetTailSize();
    EXPECT_GT(tail, 0);
    CAudioStreams none(0, nullptr);
    int done = 0;
    // ProcessTail returns true while there is tail left, and the loop counts those blocks. Their
    // sum must reach the announced length, or a host that stops on false would leave the meters
    // above the floor.
    while (meter.ProcessTail(none, 512, nullptr))
        done += 512;
    EXPECT_GE(done, tail);
    EXPECT_EQ(Out(0), -60.0f);
    EXPECT_EQ(Out(1), -60.0f);
    // The tail is silence and not a reset, so the maximum still shows the 0 dB of the single
    // full-scale sample.
    EXPECT_EQ(Out(2), 0.0f);
}

// All state that matters between samples must live in the meter and not in the locals of a Process
// call. The comparison is exact, because both meters should do the same arithmetic in the same
// order.
TEST(PeakMeter, OneBlockAndManySmallBlocksGiveTheSameLevels)
{
    CPeakMeter whole(-60.0f, 0.0f, 0.0f), parts(-60.0f, 0.0f, 0.0f);
    for (CPeakMeter* m : {&whole, &parts})
    {
        m->Initialize(1000.0, nullptr, false);
        m->SetInputParams(MeterValues(2.0f, 3.0f, 50.0f, 40.0f, 30.0f));
    }
    std::vector<float> x(700);
    // The decaying sine peaks near sample 31 at about 1.06, so the clip flag is part of the
    // comparison as well.
    for (size_t i = 0; i < x.size(); ++i)
        x[i] = static_cast<float>(1.2 * std::sin(0.05 * double(i)) * std::exp(-0.004 * double(i)));
    CAudioStreams none(0, nullptr);
    CAudioStream all(x.data(), 0, int(x.size()));
    CAudioStreams allList(1, &all);
    whole.Process(allList, none, int(x.size()), nullptr);
    for (size_t start = 0; start < x.size(); start += 13)
    {
        // 700 is no multiple of 13: after 53 full blocks, 689 samples, the last block has 11.
        const int count = int(std::min<size_t>(13, x.size() - start));
        CAudioStream part(x.data() + start, 0, count);
        CAudioStreams partList(1, &part);
        parts.Process(partList, none, count, nullptr);
    }
    whole.UpdateOutputs();
    parts.UpdateOutputs();
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(parts.GetOutputParamsValues().GetValue(i), whole.GetOutputParamsValues().GetValue(i)) << i;
    EXPECT_EQ(parts.GetHoldDetector().GetEnvelope(), whole.GetHoldDetector().GetEnvelope());
    EXPECT_EQ(parts.GetMaximum(), whole.GetMaximum());
}

// Initialize is not called, so times cannot be turned into samples: the hold length stays 0, and
// the sample of 2.0 sets neither the envelope nor the over flag.
TEST(PeakMeter, SampleRateZeroProcessesNothing)
{
    CPeakMeter meter(-60.0f, 0.0f, 0.0f);
    meter.SetInputParams(MeterValues(0.0f, 10.0f, 10.0f, 10.0f, 10.0f, 1.0f, 1.0f));
    EXPECT_EQ(meter.GetLevelDetector().GetHoldLength(), 0);
    std::vector<float> x = {2.0f, 0.5f};
    CAudioStream in(x.data(), 0, 2);
    CAudioStreams inputs(1, &in), outputs(0, nullptr);
    meter.Process(inputs, outputs, 2, nullptr);
    EXPECT_EQ(meter.GetLevelDetector().GetEnvelope(), 0.0f);
    EXPECT_FALSE(meter.GetLevelDetector().IsOver());
    EXPECT_EQ(meter.GetTailSize(), 0);
}

TEST_F(PeakMeterTest, CloneCopiesEveryField)
{
    Feed({1.5f, 0.25f});
    const std::unique_ptr<IFilter> clone(meter.Clone());
    // The cast to a reference throws if the clone has another type, so a wrong Clone fails the
    // test instead of giving a null pointer.
    CPeakMeter& copy = dynamic_cast<CPeakMeter&>(*clone);
    EXPECT_EQ(copy.GetMaximum(), 1.5f);
    EXPECT_EQ(copy.GetLevelDetector().GetEnvelope(), meter.GetLevelDetector().GetEnvelope());
    EXPECT_TRUE(copy.GetLevelDetector().IsOver());
    // 66150 samples are the default meter hold at 44100 Hz, so the converted lengths are copied
    // along with the measured state.
    EXPECT_EQ(copy.GetHoldDetector().GetHoldLength(), 66150);
    copy.UpdateOutputs();
    EXPECT_EQ(copy.GetOutputParamsValues().GetValue(3), 1.0f);
}

} // namespace

// Two meters measured side by side end in the same state as each measured on
// its own through Process, sample for sample: noise with overs, silence for
// the release and the held level's fall, interleaved streams and a silent one.
TEST(PeakMeter, APairMeasuresLikeTwoSeparateMeters)
{
    std::vector<float> stereo(2 * 3000);
    uint32_t seed = 12345u;
    for (size_t i = 0; i < stereo.size(); ++i)
    {
        // The unsigned product wraps modulo 2^32, which is well defined, and the fixed seed makes
        // the noise the same on each run.
        seed = seed * 1664525u + 1013904223u;
        // The upper 24 bits shifted down by 2^23 and divided by 2^23 give values from -1 up to
        // just below 1, all exact in a float.
        const float noise = float(int32_t(seed >> 8) - (1 << 23)) / float(1 << 23);
        // The index counts samples and not frames, hence the factor 2: 1000 frames of noise up to
        // 1.2, 500 frames up to 0.3, then 1500 frames of silence.
        stereo[i] = i < 2 * 1000 ? 1.2f * noise : (i < 2 * 1500 ? 0.3f * noise : 0.0f);
    }
    const struct
    {
        const char* name;
        float attack, hold, release, meterHold, speed;
        bool silentB;
    } rows[] = {{"defaults", 0.0f, 0.0f, 400.0f, 1500.0f, 15.0f, false},
                {"attack and hold", 5.0f, 2.0f, 30.0f, 20.0f, 60.0f, false},
                {"second stream silent", 0.0f, 0.0f, 10.0f, 5.0f, 40.0f, true}};
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.name);
        const CParamsValues values = MeterValues(row.attack, row.hold, row.release, row.meterHold, row.speed);
        CPeakMeter pairA(-60.0f, 0.0f, 0.0f), pairB(-60.0f, 0.0f, 0.0f);
        CPeakMeter soloA(-60.0f, 0.0f, 0.0f), soloB(-60.0f, 0.0f, 0.0f);
        for (CPeakMeter* m : {&pairA, &pairB, &soloA, &soloB})
        {
            m->Initialize(1000.0, nullptr, false);
            m->SetInputParams(values);
        }
        for (int start = 0; start < 3000; start += 750)
        {
            const int n = 750;
            float* a = stereo.data() + 2 * start;
            // Both streams view the same interleaved block, at offsets 0 and 1 with a step of 2,
            // so the size given is 2 * n for n samples per channel.
            CAudioStream inA(a, 0, 2 * n, 2), inB(a, 1, 2 * n, 2);
            CAudioStreams listA(1, &inA), listB(1, &inB), none(0, nullptr);
            soloA.Process(listA, none, n, nullptr);
            if (row.silentB)
            {
                CEmptyStreams silence(1, n);
                soloB.Process(silence, none, n, nullptr);
            }
            else
                soloB.Process(listB, none, n, nullptr);
            // A null pointer stands for a silent second stream and must have the same effect as
            // the empty stream given to the separate meter.
            CPeakMeter::ProcessPair(pairA, a, 2, pairB, row.silentB ? nullptr : a + 1, 2, n);
            // The state is compared after each of the four blocks and not just at the end, so that
            // a difference shows up before silence can hide it.
            for (const auto& [pair, solo] : {std::pair{&pairA, &soloA}, std::pair{&pairB, &soloB}})
            {
                ASSERT_EQ(pair->GetLevelDetector().GetEnvelope(), solo->GetLevelDetector().GetEnvelope());
                ASSERT_EQ(pair->GetLevelDetector().GetHoldCounter(),
                          solo->GetLevelDetector().GetHoldCounter());
                ASSERT_EQ(pair->GetLevelDetector().IsOver(), solo->GetLevelDetector().IsOver());
                ASSERT_EQ(pair->GetHoldDetector().GetEnvelope(), solo->GetHoldDetector().GetEnvelope());
                ASSERT_EQ(pair->GetHoldDetector().GetHoldCounter(), solo->GetHoldDetector().GetHoldCounter());
                ASSERT_EQ(pair->GetMaximum(), solo->GetMaximum());
            }
        }
        EXPECT_TRUE(pairA.GetLevelDetector().IsOver());
        // The held level falls by a constant ratio per sample, so after the silence it is small
        // but still above 0.
        EXPECT_GT(pairA.GetHoldDetector().GetEnvelope(), 0.0f);
    }
}

// Two meters measured in the lanes of one register, by ProcessFrames and by
// a driver's loop of pair steps, against each meter's own ProcessStream, bit
// for bit: loud noise, over-full-scale and non-finite samples, signed zeros
// and subnormal inputs, silences long enough for the levels to decay through
// the subnormal range, held levels that expire inside blocks or never, a clip
// reset while the level is above full scale, at block sizes from 1 up.
TEST(PeakMeter, FramesAndPairStepsMeasureLikeTwoSeparateMeters)
{
    // At 1000 Hz this is 40 seconds. The silence from frame 4000 to 30000 is long enough for the
    // default release, 20 dB per 400 ms, to fall by some 1300 dB, past the smallest subnormal
    // float near -897 dB.
    constexpr int kFrames = 40000;
    std::vector<float> frames(2 * kFrames, 0.0f);
    uint32_t seed = 777u;
    auto noise = [&seed]
    {
        seed = seed * 1664525u + 1013904223u;
        return float(int32_t(seed >> 8) - (1 << 23)) / float(1 << 23);
    };
    // The channels differ in the first 4000 frames so that swapped lanes would show. From frame
    // 30000 on, negative noise becomes -0.0, and otherwise the mask removes the exponent bits of
    // the seed, which leaves a subnormal value.
    for (int i = 0; i < kFrames; ++i)
        for (int c = 0; c < 2; ++c)
        {
            float& x = frames[size_t(2 * i + c)];
            if (i < 3000)
                x = (c == 0 ? 1.5f : 0.8f) * noise();
            else if (i < 4000)
                x = c == 0 ? 0.0f : 0.2f * noise();
            else if (i >= 30000 && i < 30500)
                x = noise() < 0.0f ? -0.0f : std::bit_cast<float>(seed & 0x807FFFFFu);
            else if (i >= 31000 && i < 32000)
                x = 0.4f * noise();
        }
    // The even index puts both infinities in the first channel, at frames 100 and 31500; the odd
    // one puts the NaN in the second channel at frame 200.
    frames[2 * 100] = std::numeric_limits<float>::infinity();
    frames[2 * 200 + 1] = std::numeric_limits<float>::quiet_NaN();
    frames[2 * 31500] = -std::numeric_limits<float>::infinity();
    const struct
    {
        const char* name;
        float attack, hold, release, meterHold, speed;
    } rows[] = {{"defaults", 0.0f, 0.0f, 400.0f, 1500.0f, 15.0f},
                {"short meter hold", 0.0f, 0.0f, 300.0f, 7.0f, 60.0f},
                {"hold speed 0", 0.0f, 0.0f, 200.0f, 3.0f, 0.0f},
                {"attack and hold", 5.0f, 2.0f, 30.0f, 20.0f, 60.0f}};
    // The sizes repeat in this order, mixing very short and long blocks, so holds run out at
    // different places inside a block.
    const int blocks[] = {1000, 1, 17, 256, 4096, 3};
    for (const auto& row : rows)
        for (bool steps : {false, true})
        {
            SCOPED_TRACE(row.name);
            SCOPED_TRACE(steps ? "pair steps" : "frames");
            const CParamsValues values =
                MeterValues(row.attack, row.hold, row.release, row.meterHold, row.speed);
            const CParamsValues reset =
                MeterValues(row.attack, row.hold, row.release, row.meterHold, row.speed, 1.0f);
            CPeakMeter pairA(-60.0f, 0.0f, 0.0f), pairB(-60.0f, 0.0f, 0.0f);
            CPeakMeter soloA(-60.0f, 0.0f, 0.0f), soloB(-60.0f, 0.0f, 0.0f);
            for (CPeakMeter* m : {&pairA, &pairB, &soloA, &soloB})
            {
                m->Initialize(1000.0, nullptr, false);
                m->SetInputParams(values);
            }
            int k = 0;
            for (int start = 0; start < kFrames; ++k)
            {
                // The last block is cut to the frames that remain, so the loop ends exactly at
                // kFrames.
                const int n = std::min(blocks[k % 6], kFrames - start);
                const float* x = frames.data() + 2 * start;
                if (start >= 1500 && start - n < 1500)
                    for (CPeakMeter* m : {&pairA, &pairB, &soloA, &soloB})
                        m->SetInputParams(reset);
                // The reference runs each channel on its own with a stride of 2, the second one
                // starting one sample later.
                soloA.ProcessStream(x, 2, n);
                soloB.ProcessStream(x + 1, 2, n);
                CPeakMeterPairSteps pair;
                // When Begin declines the pair, the block goes through ProcessFrames instead, so
                // each block is measured exactly once either way.
                if (steps && pair.Begin(pairA, pairB, n))
                {
                    for (int i = 0; i < n; ++i)
                    {
                        // This loads the 8 bytes of one frame, the first channel in lane 0 and the
                        // second in lane 1, and zeroes the two upper lanes.
                        const __m128 v =
                            _mm_castsi128_ps(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(x + 2 * i)));
                        // The template argument selects the step variant that fits the state of
                        // the holds; whichever is used, the result must match the separate meters.
                        if (pair.HoldsThrough())
                            pair.Step<true>(v);
                        else
                            pair.Step<false>(v);
                    }
                    // End has to come before the checks below, which read the two meters and not
                    // the pair object.
                    pair.End(x, n);
                }
                else
                    CPeakMeter::ProcessFrames(pairA, pairB, x, n);
                start += n;
                for (const auto& [p, solo] : {std::pair{&pairA, &soloA}, std::pair{&pairB, &soloB}})
                {
                    // Comparing the bits is stricter than comparing floats: it tells -0.0 from
                    // +0.0 and would also accept two identical NaNs, which never compare equal as
                    // numbers.
                    ASSERT_EQ(std::bit_cast<uint32_t>(p->GetLevelDetector().GetEnvelope()),
                              std::bit_cast<uint32_t>(solo->GetLevelDetector().GetEnvelope()))
                        << start;
                    ASSERT_EQ(p->GetLevelDetector().GetHoldCounter(),
                              solo->GetLevelDetector().GetHoldCounter());
                    ASSERT_EQ(p->GetLevelDetector().IsOver(), solo->GetLevelDetector().IsOver()) << start;
                    ASSERT_EQ(std::bit_cast<uint32_t>(p->GetHoldDetector().GetEnvelope()),
                              std::bit_cast<uint32_t>(solo->GetHoldDetector().GetEnvelope()))
                        << start;
                    ASSERT_EQ(p->GetHoldDetector().GetHoldCounter(), solo->GetHoldDetector().GetHoldCounter())
                        << start;
                    ASSERT_EQ(p->GetHoldDetector().IsOver(), solo->GetHoldDetector().IsOver());
                    ASSERT_EQ(std::bit_cast<uint32_t>(p->GetMaximum()),
                              std::bit_cast<uint32_t>(solo->GetMaximum()));
                }
            }
        }
}
