/*
 * Tests two recorders that sample a source at a steady rate: one turns a parameter into a curve
 * over time, the other a curve into a surface over time. A manual timer is passed both as timer
 * and as clock, so Advance runs the ticks and moves the time with exact results. Samples go into a
 * ring whose size follows from duration and refresh time, and are read back with 0 as the newest
 * moment and negative times before it. The recorder takes its tick off the timer when destroyed,
 * so timer and source are declared before it.
 */
#include "Orvel/DataModel/Objects/RecordingOverTime.h"

#include "ManualTimer.h"
#include "Orvel/DataModel/Objects/CaptureCurve.h"
#include "Orvel/DataModel/Objects/CaptureParam.h"
#include "Orvel/Math/AffineFunction.h"
#include "Orvel/Math/ConstantFunction.h"

#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <vector>

using namespace Orvel;
using namespace Orvel::DataModel;
using namespace Orvel::DataModel::Objects;
using OrvelTest::CManualTimer;

namespace
{

class CCounter : public virtual Core::ICommand
{
public:
    void Execute() override { ++count; }
    int count = 0;
};

// A parameter of range 0 to 100 and default 7.
class CSourceParam : public CCaptureParam
{
public:
    // The default of 7 can be told apart from the 0 that a recorder falls back to once
    // disconnected.
    CSourceParam() { GetOwnInfo().Set(CParamInfo(eParamContinuous, 0.0f, 100.0f, 7.0f, "Level", "dB")); }
};

// A curve of x axis 0 to 10 ("Freq") and y axis -5 to 5, default 2.
class CSourceCurve : public CCaptureCurve
{
public:
    // The axes have different names so that the tests can see where each one ends up in the
    // surface.
    CSourceCurve()
    {
        GetOwnInfo().GetXAxis().Set(CParamInfo(eParamContinuous, 0.0f, 10.0f, 0.0f, "Freq", "Hz"));
        GetOwnInfo().GetYAxis().Set(CParamInfo(eParamContinuous, -5.0f, 5.0f, 2.0f, "Gain", "dB"));
    }
};

// A manual timer that keeps every removal: the command, and whether it was
// destroyed (the command pointer then comes back null).
class CRemovalLog : public CManualTimer
{
public:
    // One call of RemoveTimer. The command may already be destroyed, so it is good for comparing
    // only, not for use.
    struct SRemoval
    {
        const Core::ICommand* command;
        bool destroy;
        bool nulled;
    };

    void AddTimer(int periodMs, Core::ICommand* command) override
    {
        added.push_back(command);
        CManualTimer::AddTimer(periodMs, command);
    }

    void RemoveTimer(Core::ICommand*& command, bool destroy) override
    {
        // Copied first because the call below may set the caller's pointer to null.
        const Core::ICommand* removed = command;
        CManualTimer::RemoveTimer(command, destroy);
        removals.push_back({removed, destroy, command == nullptr});
    }

    std::vector<Core::ICommand*> added;
    std::vector<SRemoval> removals;
};

} // namespace

// Changing the refresh time removes the tick with destruction and registers
// a new one at the new period, which then samples; destruction removes the
// last one with destruction too. Both recordings alike.
TEST(RecordingOverTimeTest, RefreshTimeReplacesTheTimerCommand)
{
    // Shared by both rounds and declared outside the loop, so the sources outlive either recorder.
    CSourceParam param;
    CSourceCurve curve;
    for (int kind = 0; kind < 2; ++kind)
    {
        SCOPED_TRACE(kind == 0 ? "curve from parameter" : "surface from curve");
        CRemovalLog timer;
        {
            // Only one of the two is filled in each round. The block ends their life before the
            // final checks, which look at what destruction did.
            std::unique_ptr<CCurveFromParamOverTime> fromParam;
            std::unique_ptr<CCaptureSurfaceFromCurveOverTime> fromCurve;
            // The interface common to both recorders, through which the refresh time is changed.
            Core::IRefreshTime* recording = nullptr;
            if (kind == 0)
                recording =
                    (fromParam = std::make_unique<CCurveFromParamOverTime>(&param, &timer, &timer)).get();
            else
                recording =
                    (fromCurve = std::make_unique<CCaptureSurfaceFromCurveOverTime>(&curve, &timer, &timer))
                        .get();
            ASSERT_EQ(1u, timer.added.size());
            EXPECT_TRUE(timer.removals.empty());
            const Core::ICommand* first = timer.added[0];

            recording->SetRefreshTime(30);
            // Asserted rather than expected, since the entry is indexed right after.
            ASSERT_EQ(1u, timer.removals.size());
            EXPECT_EQ(first, timer.removals[0].command);
            EXPECT_TRUE(timer.removals[0].destroy);
            EXPECT_TRUE(timer.removals[0].nulled);
            ASSERT_EQ(2u, timer.added.size());
            ASSERT_NE(nullptr, timer.added[1]);
            EXPECT_EQ(1, timer.GetTimerCount());
            EXPECT_EQ(30.0, timer.PeriodOf(timer.added[1]));

            // the new command samples at the new period
            timer.Advance(90);
            // 90 ms at 30 ms make three ticks. With the earlier periods of 50 and 100 ms there
            // would be one or none.
            EXPECT_EQ(3, fromParam ? fromParam->GetHistory().GetPointsCount()
                                   : fromCurve->GetHistory().GetPointsCount());
        }
        ASSERT_EQ(2u, timer.removals.size());
        EXPECT_EQ(timer.added[1], timer.removals[1].command);
        EXPECT_TRUE(timer.removals[1].destroy);
        EXPECT_EQ(0, timer.GetTimerCount());
        // Time goes on without the recorder; a tick left on the timer would run on a destroyed
        // object.
        timer.Advance(1000);
    }
}

TEST(CurveFromParamOverTimeTest, ConstructionDefaults)
{
    CManualTimer timer;
    CSourceParam source;
    CCurveFromParamOverTime curve(&source, &timer, &timer);
    EXPECT_EQ(50, curve.GetRefreshTime());
    EXPECT_EQ(10000, curve.GetDuration());
    // 10000 ms at 50 ms are 200 samples, rounded up to the next power of two.
    EXPECT_EQ(256, curve.GetHistory().GetSlotsCount());
    EXPECT_EQ(0, curve.GetHistory().GetPointsCount());
    EXPECT_EQ(1, timer.GetTimerCount());
    EXPECT_FALSE(curve.IsPaused());
    EXPECT_FALSE(curve.IsCaptured());
    // the y axis is a copy of the source's descriptor, the x axis the time
    EXPECT_STREQ("Level", curve.GetInfo().GetYInfo().GetName());
    EXPECT_EQ(100.0f, curve.GetInfo().GetYInfo().GetMax());
    EXPECT_STREQ("time", curve.GetInfo().GetXInfo().GetName());
    EXPECT_STREQ("s", curve.GetInfo().GetXInfo().GetUnit());
    EXPECT_EQ(-10.0f, curve.GetInfo().GetXInfo().GetMin());
    EXPECT_EQ(0.0f, curve.GetInfo().GetXInfo().GetMax());
    // before the first tick: the source's default everywhere
    for (float t : {-20.0f, -1.0f, 0.0f, 3.0f})
    {
        // The times include some outside the axis of -10 to 0; they give the default as well.
        SCOPED_TRACE(t);
        EXPECT_EQ(7.0f, curve.GetValue().Evaluate(t));
    }
}

// 5000 ms at 50 ms are 100 samples, which makes 128 slots. Setting the duration also drops the
// four samples taken so far and moves the start of the time axis.
TEST(CurveFromParamOverTimeTest, DurationSizesTheRing)
{
    CManualTimer timer;
    CSourceParam source;
    CCurveFromParamOverTime curve(&source, &timer, &timer);
    timer.Advance(200);
    ASSERT_EQ(4, curve.GetHistory().GetPointsCount());

    curve.SetDuration(5000);
    EXPECT_EQ(5000, curve.GetDuration());
    EXPECT_EQ(128, curve.GetHistory().GetSlotsCount());
    EXPECT_EQ(0, curve.GetHistory().GetPointsCount());
    EXPECT_EQ(-5.0f, curve.GetInfo().GetXInfo().GetMin());
    EXPECT_EQ(0.0f, curve.GetInfo().GetXInfo().GetMax());
    EXPECT_EQ(0.0f, curve.GetInfo().GetXInfo().GetDefault());
}

// The duration and the number of slots have separate limits. Three hours at 1 ms would be 10800000
// samples: the duration is kept, but the ring stops at kMaxSamples. INT_MAX is cut in both, a
// negative duration becomes 0 with a single slot, and an hour at 100 s needs 36 samples, hence 64
// slots.
TEST(CurveFromParamOverTimeTest, LongDurationsAreBounded)
{
    CManualTimer timer;
    CSourceParam source;
    CCurveFromParamOverTime curve(&source, &timer, &timer);
    struct
    {
        int durationMs;
        int refreshMs;
        int expectedDurationMs;
        int expectedSlots;
    } rows[] = {
        {3 * 60 * 60 * 1000, 1, 3 * 60 * 60 * 1000, CCurveFromParamOverTime::kMaxSamples},
        {INT_MAX, 1, CCurveFromParamOverTime::kMaxDurationMs, CCurveFromParamOverTime::kMaxSamples},
        {INT_MAX, 0, CCurveFromParamOverTime::kMaxDurationMs, CCurveFromParamOverTime::kMaxSamples},
        {-5000, 50, 0, 1},
        {60 * 60 * 1000, 100000, 60 * 60 * 1000, 64},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.durationMs);
        // The same curve is used for all rows, so both settings are made anew each time; the ring
        // size depends on the two together.
        curve.SetRefreshTime(row.refreshMs);
        curve.SetDuration(row.durationMs);
        EXPECT_EQ(row.expectedDurationMs, curve.GetDuration());
        EXPECT_EQ(row.expectedSlots, curve.GetHistory().GetSlotsCount());
        EXPECT_LE(curve.GetHistory().GetSlotsCount(), CCurveFromParamOverTime::kMaxSamples);
        // The duration is in milliseconds, the axis in seconds, and it runs backwards from 0.
        EXPECT_FLOAT_EQ(row.expectedDurationMs * -0.001f, curve.GetInfo().GetXInfo().GetMin());
    }
}

TEST(CurveFromParamOverTimeTest, RefreshTimeBelowOneCountsAsOne)
{
    CManualTimer timer;
    CSourceParam source;
    CCurveFromParamOverTime curve(&source, &timer, &timer);
    curve.SetRefreshTime(0);
    EXPECT_EQ(1, curve.GetRefreshTime());
    // 10000 ms at 1 ms: 10000, rounded up to 16384
    EXPECT_EQ(16384, curve.GetHistory().GetSlotsCount());
    EXPECT_EQ(1, timer.GetTimerCount());

    curve.SetRefreshTime(25);
    EXPECT_EQ(25, curve.GetRefreshTime());
    // 10000 ms at 25 ms are 400 samples, rounded up to 512.
    EXPECT_EQ(512, curve.GetHistory().GetSlotsCount());
    // Still one timer: each change of the refresh time replaces the tick instead of adding
    // another.
    EXPECT_EQ(1, timer.GetTimerCount());
}

// One value is set before each 50 ms step, so each tick records exactly one of them and raises one
// changed event.
TEST(CurveFromParamOverTimeTest, SamplesAtEachTick)
{
    CManualTimer timer;
    CSourceParam source;
    CCurveFromParamOverTime curve(&source, &timer, &timer);
    CCounter changed;
    curve.GetValueChangedEvent().AddListener(&changed);

    const float values[] = {10.0f, 30.0f, 20.0f};
    for (float value : values)
    {
        source.SetValue(value);
        timer.Advance(50);
    }
    EXPECT_EQ(3, changed.count);
    EXPECT_EQ(3, curve.GetHistory().GetPointsCount());
    const Math::IFunction& history = curve.GetValue();
    EXPECT_EQ(20.0f, history.Evaluate(0.0f));
    // Times after the newest sample hold its value.
    EXPECT_EQ(20.0f, history.Evaluate(1.0f));
    // samples at 0.05, 0.1 and 0.15 s: halfway between the last two
    EXPECT_FLOAT_EQ(25.0f, history.Evaluate(-0.025f));
    // Halfway between the first two samples: (10 + 30) / 2 = 20.
    EXPECT_FLOAT_EQ(20.0f, history.Evaluate(-0.075f));
    // before the oldest sample: the source's default
    EXPECT_EQ(7.0f, history.Evaluate(-0.5f));
}

// Pausing stops the sampling but not the clock, and no changed event is raised meanwhile.
TEST(CurveFromParamOverTimeTest, PausedAddsNothing)
{
    CManualTimer timer;
    CSourceParam source;
    CCurveFromParamOverTime curve(&source, &timer, &timer);
    CCounter changed;
    curve.GetValueChangedEvent().AddListener(&changed);
    curve.SetPaused(true);
    EXPECT_TRUE(curve.IsPaused());
    timer.Advance(500);
    EXPECT_EQ(0, curve.GetHistory().GetPointsCount());
    EXPECT_EQ(0, changed.count);

    // resumed: samples at the real elapsed time
    curve.SetPaused(false);
    source.SetValue(40.0f);
    timer.Advance(50);
    EXPECT_EQ(1, curve.GetHistory().GetPointsCount());
    // 500 ms paused and 50 ms running: the sample is stamped 0.55 s, so the pause stays visible as
    // a gap in the recording.
    EXPECT_FLOAT_EQ(0.55f, curve.GetHistory().GetNewestTime());
}

// Disconnecting the curve raises no event. The two samples stay readable, later ticks add nothing,
// and the default for times without samples drops from the source's 7 to 0.
TEST(CurveFromParamOverTimeTest, DisconnectKeepsTheSamples)
{
    CManualTimer timer;
    CSourceParam source;
    CCurveFromParamOverTime curve(&source, &timer, &timer);
    source.SetValue(12.0f);
    timer.Advance(100);
    CCounter changed;
    curve.GetValueChangedEvent().AddListener(&changed);
    curve.Disconnect();
    EXPECT_EQ(0, changed.count);
    EXPECT_EQ(0.0f, curve.GetHistory().GetDefaultValue());
    timer.Advance(200);
    EXPECT_EQ(2, curve.GetHistory().GetPointsCount());
    EXPECT_EQ(0, changed.count);
    EXPECT_EQ(12.0f, curve.GetValue().Evaluate(0.0f));
}

// The tick must go together with the curve; the Advance at the end would otherwise run it on a
// destroyed object.
TEST(CurveFromParamOverTimeTest, DestructionRemovesTheTimer)
{
    CManualTimer timer;
    CSourceParam source;
    {
        CCurveFromParamOverTime curve(&source, &timer, &timer);
        EXPECT_EQ(1, timer.GetTimerCount());
    }
    EXPECT_EQ(0, timer.GetTimerCount());
    timer.Advance(1000);
}

// The axes move up by one: time becomes x, the curve's x axis becomes y and its y axis becomes z.
// 10000 ms at 100 ms are 100 samples, so 128 slots.
TEST(CaptureSurfaceFromCurveOverTimeTest, ConstructionDefaults)
{
    CManualTimer timer;
    CSourceCurve source;
    CCaptureSurfaceFromCurveOverTime surface(&source, &timer, &timer);
    EXPECT_EQ(100, surface.GetRefreshTime());
    EXPECT_EQ(10000, surface.GetDuration());
    EXPECT_EQ(128, surface.GetHistory().GetSlotsCount());
    EXPECT_FALSE(surface.IsCaptured());
    EXPECT_STREQ("time", surface.GetInfo().GetXInfo().GetName());
    EXPECT_EQ(-10.0f, surface.GetInfo().GetXInfo().GetMin());
    EXPECT_STREQ("Freq", surface.GetInfo().GetYInfo().GetName());
    EXPECT_STREQ("Gain", surface.GetInfo().GetZInfo().GetName());
    // before the first tick: the default of the curve's y axis
    EXPECT_EQ(2.0f, surface.GetValue().Evaluate(0.0f, 3.0f));
    EXPECT_EQ(2.0f, surface.GetValue().Evaluate(-4.0f, 9.0f));
}

// Each tick stores a copy of the curve's function, not a reference to it. At y = 2 the samples
// give 1 * 2 = 2 and 3 * 2 = 6, and halfway between them in time 4.
TEST(CaptureSurfaceFromCurveOverTimeTest, SamplesClonesOfTheCurve)
{
    CManualTimer timer;
    CSourceCurve source;
    // listeners outlive the surface, whose destruction notifies them
    CCounter changed;
    CCaptureSurfaceFromCurveOverTime surface(&source, &timer, &timer);
    surface.GetValueChangedEvent().AddListener(&changed);
    source.SetValue(Math::CAffineFunction(1.0f, 0.0f));
    timer.Advance(100);
    source.SetValue(Math::CAffineFunction(3.0f, 0.0f));
    timer.Advance(100);
    EXPECT_EQ(2, changed.count);
    // the source changing afterwards does not change the samples
    source.SetValue(Math::CConstantFunction(-1.0f));
    EXPECT_EQ(6.0f, surface.GetValue().Evaluate(0.0f, 2.0f));
    EXPECT_FLOAT_EQ(4.0f, surface.GetValue().Evaluate(-0.05f, 2.0f));
}

TEST(CaptureSurfaceFromCurveOverTimeTest, DurationNotifiesAndIsBounded)
{
    CManualTimer timer;
    CSourceCurve source;
    // listeners outlive the surface, whose destruction notifies them
    CCounter changed;
    CCaptureSurfaceFromCurveOverTime surface(&source, &timer, &timer);
    surface.GetValueChangedEvent().AddListener(&changed);
    surface.SetDuration(5000);
    EXPECT_EQ(1, changed.count);
    // 5000 ms at 100 ms are 50 samples, rounded up to 64.
    EXPECT_EQ(64, surface.GetHistory().GetSlotsCount());
    surface.SetRefreshTime(1);
    // Ten hours at 1 ms would be 36 million functions, so the limit on the number of samples takes
    // effect.
    surface.SetDuration(10 * 60 * 60 * 1000);
    EXPECT_EQ(CCaptureSurfaceFromCurveOverTime::kMaxSamples, surface.GetHistory().GetSlotsCount());
}

// Unlike the curve recorder, the surface raises a changed event when it is disconnected. Its
// default function becomes a constant 0, while the one sample taken stays readable.
TEST(CaptureSurfaceFromCurveOverTimeTest, DisconnectNotifiesAtOnce)
{
    CManualTimer timer;
    CSourceCurve source;
    CCounter changed;
    CCaptureSurfaceFromCurveOverTime surface(&source, &timer, &timer);
    source.SetValue(Math::CConstantFunction(4.0f));
    timer.Advance(100);
    // Added after the tick, so that the counter sees only the event of Disconnect.
    surface.GetValueChangedEvent().AddListener(&changed);
    surface.Disconnect();
    EXPECT_EQ(1, changed.count);
    // Asserted because the function is called through this pointer on the next line.
    ASSERT_NE(nullptr, surface.GetHistory().GetDefaultFunction());
    EXPECT_EQ(0.0f, surface.GetHistory().GetDefaultFunction()->Evaluate(5.0f));
    timer.Advance(300);
    EXPECT_EQ(1, surface.GetHistory().GetPointsCount());
    EXPECT_EQ(1, changed.count);
    EXPECT_EQ(4.0f, surface.GetValue().Evaluate(0.0f, 1.0f));
}

// 1000 ms would be ten ticks at the default 100 ms; while paused none of them adds a sample.
TEST(CaptureSurfaceFromCurveOverTimeTest, PausedAddsNothing)
{
    CManualTimer timer;
    CSourceCurve source;
    CCaptureSurfaceFromCurveOverTime surface(&source, &timer, &timer);
    surface.SetPaused(true);
    EXPECT_TRUE(surface.IsPaused());
    timer.Advance(1000);
    EXPECT_EQ(0, surface.GetHistory().GetPointsCount());
}
