/*
 * Pins down how a time link moves a target parameter to its source's value over a set duration,
 * and how an animator uses such a link to drive another parameter. A new source value starts a
 * glide, timer ticks write interpolated values to the target, and a capture begun on the source is
 * held on the target until both the source has let go and the glide is over. The fixtures connect
 * the objects in advance, and the tests then move time by hand and compare exact values. Targets,
 * connections and settings are also changed in the middle of a glide or gesture, where captures
 * must still end exactly once.
 */
#include "Orvel/DataModel/Objects/CaptureParamAnimation.h"
#include "Orvel/DataModel/Objects/CaptureParamTimeLink.h"

#include "ManualTimer.h"
#include "Orvel/DataModel/Objects/CaptureParam.h"

#include <gtest/gtest.h>

using namespace Orvel;
using namespace Orvel::DataModel;
using namespace Orvel::DataModel::Objects;
using OrvelTest::CManualTimer;

namespace
{

// Also counts events raised before the part under test, so several tests save the count first and
// compare with that.
class CCounter : public virtual Core::ICommand
{
public:
    void Execute() override { ++count; }
    int count = 0;
};

// A parameter of the given range that counts its events.
class CParam : public CCaptureParam
{
public:
    CParam(float min, float max, float value = 0.0f)
    {
        // The range is in place before the value is written, and the listeners come last so that
        // this setup does not show up in the counters.
        GetOwnInfo().SetMin(min);
        GetOwnInfo().SetMax(max);
        SetValue(value);
        GetValueChangedEvent().AddListener(&changed);
        GetCaptureBeginEvent().AddListener(&begins);
        GetCaptureEndEvent().AddListener(&ends);
    }
    CCounter changed, begins, ends;
};

// The glide value at a fraction t of the duration.
float Glide(float start, float end, double t)
{
    // Linear: Glide(0, 50, 0.2) is 10. Results are compared with EXPECT_EQ, so the cast to float
    // and the order of operations matter; an equal formula written differently could differ in the
    // last bit.
    return start + (end - start) * static_cast<float>(t);
}

// Source 0 to 100, target 0 to 100, both at 0; the link wired and enabled
// at time 0, duration 250 ms, ticks every 50 ms.
class TimeLinkTest : public ::testing::Test
{
protected:
    TimeLinkTest()
    {
        link.SetSource(&source);
        link.SetTarget(&target);
        // Source and target are both at 0 here, so enabling the link starts no glide and the tests
        // begin with an idle link.
        link.SetEnabled(true);
    }

    // The order of these members matters: the link holds pointers to the other three and is
    // declared last, so it is destroyed first.
    CManualTimer timer;
    CParam source{0.0f, 100.0f};
    CParam target{0.0f, 100.0f};
    CCaptureParamTimeLink link{&timer, &timer};
};

} // namespace

TEST_F(TimeLinkTest, ConstructionDefaults)
{
    CCaptureParamTimeLink fresh(&timer, &timer);
    EXPECT_FALSE(fresh.IsEnabled());
    EXPECT_EQ(250, fresh.GetDuration());
    EXPECT_EQ(50, fresh.GetRefreshTime());
    // this fixture's link and the fresh one
    EXPECT_EQ(2, timer.GetTimerCount());
    EXPECT_FALSE(link.IsRunning());
}

TEST_F(TimeLinkTest, TargetGlidesToTheSourceValue)
{
    source.SetValue(50.0f);
    EXPECT_TRUE(link.IsRunning());
    // The glide is running, but the target is not written before the first tick.
    EXPECT_EQ(0.0f, target.GetValue());
    for (int tick = 1; tick <= 5; ++tick)
    {
        SCOPED_TRACE(tick);
        timer.Advance(50);
        // The five ticks give 10, 20, 30, 40 and 50.
        EXPECT_EQ(Glide(0.0f, 50.0f, tick * 50.0 / 250.0), target.GetValue());
    }
    EXPECT_EQ(50.0f, target.GetValue());
    EXPECT_FALSE(link.IsRunning());
    // Saved after the last step, to show that an idle link goes on ticking without writing to the
    // target.
    const int writes = target.changed.count;
    timer.Advance(500);
    EXPECT_EQ(writes, target.changed.count);
}

TEST_F(TimeLinkTest, TicksBetweenRefreshesUseTheElapsedTime)
{
    // Puts the start of the glide between two ticks, so that the first step is shorter than the
    // refresh time.
    timer.Advance(20);
    source.SetValue(100.0f);
    // ticks at 50, 100, 150, 200, 250 and 300 ms; the glide began at 20 ms
    const double expected[] = {30.0, 80.0, 130.0, 180.0, 230.0};
    for (double elapsed : expected)
    {
        SCOPED_TRACE(elapsed);
        // The first pass brings the time to 70 ms, but the last tick was at 50 ms, 30 ms into the
        // glide, so the target is at 12.
        timer.Advance(50);
        EXPECT_EQ(Glide(0.0f, 100.0f, elapsed / 250.0), target.GetValue());
    }
    // The tick at 300 ms is 280 ms into a glide of 250 ms; the fraction is held at the end and the
    // target gets exactly 100, not 112.
    timer.Advance(50);
    EXPECT_EQ(100.0f, target.GetValue());
    EXPECT_FALSE(link.IsRunning());
}

TEST_F(TimeLinkTest, DurationZeroJumps)
{
    link.SetDuration(0);
    source.SetValue(30.0f);
    // No time has passed: the target is written within the call that sets the source.
    EXPECT_EQ(30.0f, target.GetValue());
    EXPECT_FALSE(link.IsRunning());
}

TEST_F(TimeLinkTest, SourceOutsideTheRangeGlidesToTheBound)
{
    CParam narrow(0.0f, 10.0f);
    link.SetTarget(&narrow);
    source.SetValue(50.0f);
    // The end value is limited to the target's range when the glide starts, so the steps are
    // spread over 0 to 10. Limiting each step of a glide to 50 instead would reach 10 too early.
    EXPECT_EQ(10.0f, link.GetEndValue());
    // Time stops between two ticks; the last one was at 100 ms, which gives 4.
    timer.Advance(125);
    EXPECT_EQ(Glide(0.0f, 10.0f, 100.0 / 250.0), narrow.GetValue());
    timer.Advance(125);
    EXPECT_EQ(10.0f, narrow.GetValue());
    // The link belongs to the fixture and outlives this local parameter, so it has to let go of it
    // first.
    link.SetTarget(nullptr);
}

TEST_F(TimeLinkTest, NoAnimationWhenTheTargetHasTheValue)
{
    target.SetValue(40.0f);
    const int writes = target.changed.count;
    // The target already holds 40, so there is no distance to cover and no write to expect.
    source.SetValue(40.0f);
    EXPECT_FALSE(link.IsRunning());
    timer.Advance(300);
    EXPECT_EQ(writes, target.changed.count);
}

TEST_F(TimeLinkTest, ForeignWriteDuringAGlide)
{
    source.SetValue(50.0f);
    timer.Advance(50);
    // Each step is computed from the stored start and end values, not from what the target holds,
    // so the 90 has no influence on the next step, which is 20.
    target.SetValue(90.0f);
    timer.Advance(50);
    // written over with the glide's value
    EXPECT_EQ(Glide(0.0f, 50.0f, 100.0 / 250.0), target.GetValue());
    // a foreign write of the end value stops the glide
    target.SetValue(50.0f);
    // This tick is 150 ms into the glide. Had the glide gone on, it would have put the target back
    // to 30.
    timer.Advance(50);
    EXPECT_FALSE(link.IsRunning());
    EXPECT_EQ(50.0f, target.GetValue());
}

TEST_F(TimeLinkTest, NewValueDuringAGlideContinuesFromTheTarget)
{
    source.SetValue(50.0f);
    timer.Advance(100);
    const float reached = target.GetValue();
    source.SetValue(0.0f);
    // The new glide starts at the 20 reached so far, so the target does not jump.
    EXPECT_EQ(reached, link.GetStartValue());
    timer.Advance(50);
    // It also gets the full duration again: 50 of 250 ms from 20 towards 0 gives 16.
    EXPECT_EQ(Glide(reached, 0.0f, 50.0 / 250.0), target.GetValue());
}

TEST_F(TimeLinkTest, GestureLastsUntilTheGlideEnds)
{
    source.BeginCapture();
    EXPECT_TRUE(target.IsCaptured());
    source.SetValue(80.0f);
    timer.Advance(100);
    source.EndCapture();
    // The source lets go at 100 ms with 150 ms of the glide left. Those writes still belong to the
    // gesture, so the end is put off until the last one.
    EXPECT_TRUE(target.IsCaptured());
    timer.Advance(100);
    EXPECT_TRUE(target.IsCaptured());
    timer.Advance(50);
    EXPECT_EQ(80.0f, target.GetValue());
    EXPECT_FALSE(target.IsCaptured());
    EXPECT_EQ(1, target.begins.count);
    EXPECT_EQ(1, target.ends.count);
}

TEST_F(TimeLinkTest, GestureEndingWithoutAGlideEndsAtOnce)
{
    source.BeginCapture();
    source.SetValue(20.0f);
    // Long enough for the glide to finish while the source is still held; the end of the glide
    // alone must not end the capture.
    timer.Advance(300);
    EXPECT_TRUE(target.IsCaptured());
    source.EndCapture();
    EXPECT_FALSE(target.IsCaptured());
    EXPECT_EQ(1, target.ends.count);
    // a later glide ends no capture
    source.SetValue(60.0f);
    timer.Advance(300);
    EXPECT_EQ(1, target.ends.count);
}

TEST_F(TimeLinkTest, GlideInterruptedByANewTargetEndsItsCaptureAtOnce)
{
    CParam other(0.0f, 100.0f, 10.0f);
    source.BeginCapture();
    source.SetValue(50.0f);
    timer.Advance(50);
    source.EndCapture();
    ASSERT_TRUE(target.IsCaptured());
    const float reached = target.GetValue();

    // The end of capture was waiting for this glide. The link will not write to the old target
    // again, so it must release it now or it would stay captured.
    link.SetTarget(&other);
    EXPECT_FALSE(target.IsCaptured());
    EXPECT_EQ(1, target.ends.count);
    // the new target glides from its own value; the old one is left alone
    timer.Advance(250);
    EXPECT_EQ(reached, target.GetValue());
    // The source still holds 50, so changing the target started a glide from 10 to 50 over a full
    // 250 ms.
    EXPECT_EQ(50.0f, other.GetValue());
    // no capture was begun on the new target, so none is ended on it
    EXPECT_EQ(0, other.begins.count);
    EXPECT_EQ(0, other.ends.count);
    link.SetTarget(nullptr);
}

TEST_F(TimeLinkTest, DisablingStopsTheGlideAndItsCapture)
{
    source.BeginCapture();
    source.SetValue(50.0f);
    timer.Advance(50);
    source.EndCapture();
    // The target stays at the value reached, neither jumping to the end value nor gliding on, and
    // the waiting end of capture is delivered.
    link.SetEnabled(false);
    EXPECT_FALSE(target.IsCaptured());
    EXPECT_FALSE(link.IsRunning());
    const float reached = target.GetValue();
    timer.Advance(300);
    EXPECT_EQ(reached, target.GetValue());
    EXPECT_EQ(1, target.ends.count);
}

TEST_F(TimeLinkTest, RefreshTimeReregistersTheTick)
{
    link.SetRefreshTime(20);
    EXPECT_EQ(20, link.GetRefreshTime());
    // Still one registration: the old period is removed when the new one is added.
    EXPECT_EQ(1, timer.GetTimerCount());
    source.SetValue(100.0f);
    timer.Advance(20);
    // The first step now comes after 20 ms and gives 8.
    EXPECT_EQ(Glide(0.0f, 100.0f, 20.0 / 250.0), target.GetValue());
    link.SetRefreshTime(0);
    // A period of 0 is raised to 1, the smallest one used.
    EXPECT_EQ(1, link.GetRefreshTime());
}

TEST(TimeLinkLifeTest, DestructionRemovesTheTick)
{
    CManualTimer timer;
    {
        CCaptureParamTimeLink link(&timer, &timer);
        EXPECT_EQ(1, timer.GetTimerCount());
    }
    // A registration left behind would let the timer call a destroyed link.
    EXPECT_EQ(0, timer.GetTimerCount());
}

namespace
{

// A driven parameter of range 0 to 10 at 2 and an animator connected to it.
class AnimationTest : public ::testing::Test
{
protected:
    // The body runs after all members below are built. The animator comes last among them, so it
    // is destroyed while the parameter it drives still exists.
    AnimationTest() { animator.Connect(driven); }

    CManualTimer timer;
    CParam driven{0.0f, 10.0f, 2.0f};
    CCaptureParamAnimation animator{&timer, &timer};
};

} // namespace

TEST(AnimationLifeTest, UnconnectedIsAPlainParameterOfEmptyRange)
{
    CManualTimer timer;
    CCaptureParamAnimation animator(&timer, &timer);
    EXPECT_TRUE(animator.IsEnabled());
    EXPECT_EQ(250, animator.GetDuration());
    animator.SetValue(5.0f);
    // Without a driven parameter the range is 0 to 0, so the 5 is limited to 0.
    EXPECT_EQ(0.0f, animator.GetValue());
}

TEST_F(AnimationTest, TakesTheDrivenRangeAndValue)
{
    EXPECT_EQ(10.0f, animator.GetInfo().GetMax());
    EXPECT_EQ(2.0f, animator.GetValue());
    // Taking over the value 2 leaves both sides equal, so connecting starts no glide.
    EXPECT_FALSE(animator.GetTimeLink().IsRunning());
    driven.GetOwnInfo().SetMax(20.0f);
    EXPECT_EQ(20.0f, animator.GetInfo().GetMax());
}

TEST_F(AnimationTest, SettingTheAnimatorGlidesTheDriven)
{
    animator.SetValue(12.0f);
    // The animator shows the final value at once, limited to the driven range, while the driven
    // parameter stays behind and catches up in steps of 1.6.
    EXPECT_EQ(10.0f, animator.GetValue());
    EXPECT_EQ(2.0f, driven.GetValue());
    for (int tick = 1; tick <= 5; ++tick)
    {
        SCOPED_TRACE(tick);
        timer.Advance(50);
        EXPECT_EQ(Glide(2.0f, 10.0f, tick * 50.0 / 250.0), driven.GetValue());
        // the glide's own writes do not move the animator
        EXPECT_EQ(10.0f, animator.GetValue());
    }
}

TEST_F(AnimationTest, MovingTheDrivenDirectlyShowsWithoutAGlide)
{
    driven.SetValue(7.0f);
    EXPECT_EQ(7.0f, animator.GetValue());
    EXPECT_FALSE(animator.GetTimeLink().IsRunning());
    // Saved after the direct write; a further write would mean that the animator sends the value
    // it has just taken over back to the driven parameter.
    const int writes = driven.changed.count;
    timer.Advance(500);
    EXPECT_EQ(writes, driven.changed.count);
}

TEST_F(AnimationTest, DisabledAnimatorJumps)
{
    CCounter enableChanged;
    animator.GetEnableChangedEvent().AddListener(&enableChanged);
    animator.SetEnabled(false);
    EXPECT_EQ(1, enableChanged.count);
    animator.SetValue(9.0f);
    // A disabled animator still passes values on, but without a glide.
    EXPECT_EQ(9.0f, driven.GetValue());
    animator.SetEnabled(true);
    animator.SetValue(4.0f);
    EXPECT_EQ(9.0f, driven.GetValue());
    timer.Advance(250);
    EXPECT_EQ(4.0f, driven.GetValue());
    // The counter is local while the animator lives on in the fixture, so it must be removed
    // before it goes out of scope.
    animator.GetEnableChangedEvent().RemoveListener(&enableChanged);
}

TEST_F(AnimationTest, DurationApplies)
{
    animator.SetDuration(100);
    animator.SetValue(6.0f);
    timer.Advance(50);
    EXPECT_EQ(Glide(2.0f, 6.0f, 0.5), driven.GetValue());
    timer.Advance(50);
    EXPECT_EQ(6.0f, driven.GetValue());
}

TEST_F(AnimationTest, GestureOnTheAnimatorIsAGestureOnTheDriven)
{
    animator.BeginCapture();
    EXPECT_TRUE(driven.IsCaptured());
    animator.SetValue(8.0f);
    animator.EndCapture();
    // The gesture on the animator is over, but the glide to 8 has only begun and keeps the driven
    // parameter captured until it ends.
    EXPECT_TRUE(driven.IsCaptured());
    timer.Advance(250);
    EXPECT_FALSE(driven.IsCaptured());
    EXPECT_EQ(1, driven.ends.count);
}

TEST_F(AnimationTest, DisconnectLeavesTheDrivenAlone)
{
    animator.BeginCapture();
    animator.Disconnect();
    // Disconnecting during a gesture ends the capture on the driven parameter, as a later
    // EndCapture on the animator no longer reaches it.
    EXPECT_FALSE(driven.IsCaptured());
    driven.SetValue(5.0f);
    // The connection is cut in both directions: the animator keeps its 2 here, and its own change
    // to 1 below leaves the driven parameter at 5.
    EXPECT_EQ(2.0f, animator.GetValue());
    animator.SetValue(1.0f);
    timer.Advance(300);
    EXPECT_EQ(5.0f, driven.GetValue());
    animator.EndCapture();
}
