/*
 * Checks links that copy the value of a source capture object to a target, mostly for params and
 * briefly for curves and strings. Wiring is complete once source, target and enabled flag are all
 * set; from then on source changes are mapped through ranges, response function and reverse. A
 * gesture on the source is repeated as a capture on the target, and the link ends just the capture
 * it began itself. The watched params count writes, begins and ends, so tests can tell a missing
 * or repeated call from a right final value.
 */
#include "Orvel/DataModel/Objects/CaptureCurveLink.h"
#include "Orvel/DataModel/Objects/CaptureParamLink.h"
#include "Orvel/DataModel/Objects/CaptureStringLink.h"

#include "Orvel/DataModel/Objects/CaptureCurve.h"
#include "Orvel/DataModel/Objects/CaptureString.h"
#include "Orvel/Math/AffineFunction.h"
#include "Orvel/Math/ResponseCurves.h"

#include "LinkTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

using namespace Orvel;
using namespace Orvel::DataModel;
using namespace Orvel::DataModel::Objects;
using LinkTestSupport::CCounter;
using LinkTestSupport::CWatchedParam;

namespace
{

// Source 0..10 at 4, target 0..10 at 0.
class ParamLinkTest : public ::testing::Test
{
protected:
    CWatchedParam from{0.0f, 10.0f, 4.0f};
    CWatchedParam to{0.0f, 10.0f, 0.0f};
    // Declared last and so destroyed first, while the two params it is attached to still exist.
    CCaptureParamLink link;

    // Enabling comes last and writes at once, so the target holds 4 afterwards, unless
    // trigger-on-modify or diff mode was set before.
    void Wire()
    {
        link.SetSource(&from.param);
        link.SetTarget(&to.param);
        link.SetEnabled(true);
    }
};

} // namespace

TEST_F(ParamLinkTest, WritesNothingUntilEnabledWithBothEnds)
{
    link.SetSource(&from.param);
    from.param.SetValue(5.0f);
    EXPECT_EQ(0, to.writes.count);
    link.SetTarget(&to.param);
    EXPECT_EQ(0, to.writes.count);
    from.param.SetValue(6.0f);
    EXPECT_EQ(0, to.writes.count);
    EXPECT_FALSE(link.IsEnabled());

    // Enabling does not wait for the next source change; it copies the current value, 6, straight
    // away.
    link.SetEnabled(true);
    EXPECT_EQ(6.0f, to.param.GetValue());
    from.param.SetValue(7.0f);
    EXPECT_EQ(7.0f, to.param.GetValue());
}

TEST(ParamLinkWiringTest, TheLastOfSourceTargetAndEnableWrites)
{
    enum Step
    {
        Source,
        Target,
        Enable
    };
    // These are all six orders of the three steps.
    const Step orders[][3] = {{Source, Target, Enable}, {Source, Enable, Target}, {Target, Source, Enable},
                              {Target, Enable, Source}, {Enable, Source, Target}, {Enable, Target, Source}};
    for (const auto& order : orders)
    {
        SCOPED_TRACE(testing::Message() << order[0] << order[1] << order[2]);
        CWatchedParam from(0.0f, 10.0f, 3.0f);
        CWatchedParam to;
        CCaptureParamLink link;
        for (int i = 0; i < 3; ++i)
        {
            // Runs before each step, so a write made by the first or second step is caught on the
            // next pass; the write has to come from the third.
            EXPECT_EQ(0, to.writes.count);
            if (order[i] == Source)
                link.SetSource(&from.param);
            else if (order[i] == Target)
                link.SetTarget(&to.param);
            else
                link.SetEnabled(true);
        }
        EXPECT_EQ(1, to.writes.count);
        EXPECT_EQ(3.0f, to.param.GetValue());
    }
}

TEST(ParamLinkMappingTest, MapsThroughRangesFunctionAndReverse)
{
    struct Row
    {
        const char* name;
        // Source range and target range. Normalized rows use the position within the source range:
        // 2.5 in 0..10 is 0.25, which in 100..200 gives 125, or 175 when reversed. Plain rows pass
        // the value itself, and reverse mirrors it in the target range: 3 in 2..6 becomes 2 + 6 -
        // 3 = 5.
        float smin, smax, dmin, dmax;
        bool normalized, reverse;
        float a, b; // response a x + b
        float source;
        float expected;
    };
    const Row rows[] = {
        {"plain identity", 0, 10, 0, 10, false, false, 1, 0, 4, 4},
        {"plain function", 0, 10, 0, 100, false, false, 2, 1, 4, 9},
        {"plain reverse mirrors in the target range", 0, 10, 0, 10, false, true, 1, 0, 3, 7},
        {"plain reverse other range", 0, 10, 2, 6, false, true, 1, 0, 3, 5},
        {"normalized", 0, 10, 100, 200, true, false, 1, 0, 2.5f, 125},
        {"normalized reverse", 0, 10, 100, 200, true, true, 1, 0, 2.5f, 175},
        {"normalized function", -10, 10, 0, 8, true, false, 0.5f, 0, 10, 4},
        {"normalized empty source range", 5, 5, 0, 10, true, false, 1, 0, 5.5f, 5},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        // The source is created with a maximum 1000 higher and narrowed afterwards, so that the
        // last row can start at 5.5 although its range is 5..5. That row must give a finite result
        // in spite of the zero width.
        CWatchedParam from(row.smin, row.smax + 1000.0f, row.source);
        from.param.GetOwnInfo().SetMax(row.smax);
        CWatchedParam to(row.dmin - 1000.0f, row.dmax + 1000.0f);
        to.param.GetOwnInfo().SetMin(row.dmin);
        to.param.GetOwnInfo().SetMax(row.dmax);
        CCaptureParamLink link(&from.param);
        link.SetTarget(&to.param);
        link.SetNormalized(row.normalized);
        link.SetReverse(row.reverse);
        link.SetResponseFunction(new Math::CAffineFunction(row.a, row.b));
        link.SetEnabled(true);
        EXPECT_FLOAT_EQ(row.expected, to.param.GetValue());
    }
}

TEST_F(ParamLinkTest, ResponseCurveUsesTheTableFunction)
{
    Wire();
    link.SetNormalized(true);
    link.SetResponseCurve(8); // square
    from.param.SetValue(5.0f);
    EXPECT_FLOAT_EQ(2.5f, to.param.GetValue()); // 10 * 0.5^2
    // The source stays at 5, so the new target value comes from the setter itself, which maps the
    // current source value again.
    link.SetResponseCurve(99);                  // outside the table: identity
    EXPECT_FLOAT_EQ(5.0f, to.param.GetValue());
    link.SetResponseFunction(nullptr); // identity again, no crash
    from.param.SetValue(6.0f);
    EXPECT_FLOAT_EQ(6.0f, to.param.GetValue());
}

TEST_F(ParamLinkTest, SettersWriteEvenWhileDisabled)
{
    link.SetSource(&from.param);
    link.SetTarget(&to.param);
    // Attaching both ends writes nothing while the link is disabled, so the values below come from
    // the setters.
    ASSERT_EQ(0, to.writes.count);

    link.SetReverse(true);
    EXPECT_EQ(6.0f, to.param.GetValue());
    link.SetNormalized(true);
    EXPECT_EQ(6.0f, to.param.GetValue()); // same value: 1 - 0.4 of 10
    link.SetReverse(false);
    EXPECT_EQ(4.0f, to.param.GetValue());
    // The source is at 4 of 0..10, that is 0.4; halved it is 0.2, which gives 2 in the target
    // range.
    link.SetResponseFunction(new Math::CAffineFunction(0.5f, 0.0f));
    EXPECT_EQ(2.0f, to.param.GetValue());
    link.SetResponseCurve(Math::FunctionsLibrary::LinearResponseCurve);
    EXPECT_EQ(4.0f, to.param.GetValue());
    link.SetPaused(true);
    // Neither the pause nor the missing enable holds this write back: the target goes from 4 to 10
    // - 4 = 6.
    link.SetReverse(true);
    EXPECT_EQ(6.0f, to.param.GetValue());
    EXPECT_FALSE(link.IsEnabled());
}

TEST_F(ParamLinkTest, ReverseNotifiesOnlyOnChange)
{
    CCounter reverseChanged;
    link.GetReverseChangedEvent().AddListener(&reverseChanged);
    // False is the initial state, so this is no change and raises nothing.
    link.SetReverse(false);
    EXPECT_EQ(0, reverseChanged.count);
    link.SetReverse(true);
    EXPECT_TRUE(link.IsReverse());
    EXPECT_EQ(1, reverseChanged.count);
    link.SetReverse(true);
    EXPECT_EQ(1, reverseChanged.count);
}

TEST_F(ParamLinkTest, TriggerOnModifyWritesOnlyOnARealSourceChange)
{
    // Set before wiring, so that even enabling writes nothing. The calls that follow include
    // settings, resuming and attaching the ends again, which rewrite the target in the other
    // tests; here the count must stay 0 until the source really changes.
    link.SetTriggerOnModify(true);
    Wire();
    link.SetReverse(true);
    link.SetNormalized(true);
    link.SetResponseCurve(8);
    link.SetResponseFunction(new Math::CAffineFunction(1.0f, 0.0f));
    link.SetDiffMode(true);
    link.SetDiffMode(false);
    link.SetPaused(true);
    link.SetPaused(false);
    link.SetSource(&from.param);
    link.SetTarget(&to.param);
    from.param.SetValue(4.0f); // the value it already has
    EXPECT_EQ(0, to.writes.count);

    from.param.SetValue(3.0f);
    EXPECT_EQ(1, to.writes.count);
    EXPECT_FLOAT_EQ(7.0f, to.param.GetValue()); // normalized, reversed, identity
}

TEST_F(ParamLinkTest, DiffModeShiftsTheTargetByTheMappedChange)
{
    to.param.SetValue(1.0f);
    link.SetDiffMode(true); // nothing to write yet, and switching on writes nothing
    EXPECT_TRUE(link.IsDiffMode());
    link.SetSource(&from.param);
    link.SetTarget(&to.param);
    EXPECT_EQ(1.0f, to.param.GetValue());
    link.SetEnabled(true);
    EXPECT_EQ(1.0f, to.param.GetValue()); // its own value back
    // The source moves from 4 to 6, so the target shifts by 2, from 1 to 3, and does not take over
    // the 6.
    from.param.SetValue(6.0f);
    EXPECT_EQ(3.0f, to.param.GetValue());
    // Changing the function moves the base of comparison without moving the target: 6 now maps to
    // 3, and the next change is measured from there.
    link.SetResponseFunction(new Math::CAffineFunction(0.5f, 0.0f));
    from.param.SetValue(2.0f); // mapped change: 1 - 3
    EXPECT_EQ(1.0f, to.param.GetValue());

    // Back to absolute values: the source is at 2, which maps to 0.5 * 2 = 1, the value the target
    // already has.
    link.SetDiffMode(false); // writes the mapped source value
    EXPECT_EQ(1.0f, to.param.GetValue());
    from.param.SetValue(8.0f);
    EXPECT_EQ(4.0f, to.param.GetValue());
    const int writes = to.writes.count;
    link.SetDiffMode(true);
    EXPECT_EQ(writes, to.writes.count);
}

TEST_F(ParamLinkTest, SourceGestureBecomesOneCaptureOnTheTarget)
{
    Wire();
    from.param.BeginCapture();
    EXPECT_TRUE(to.param.IsCaptured());
    from.param.SetValue(5.0f);
    from.param.SetValue(6.0f);
    from.param.EndCapture();
    EXPECT_FALSE(to.param.IsCaptured());
    // Both value changes fell inside one gesture, so the target sees a single begin and a single
    // end around them.
    EXPECT_EQ(1, to.begins.count);
    EXPECT_EQ(1, to.ends.count);
    EXPECT_EQ(6.0f, to.param.GetValue());
}

TEST_F(ParamLinkTest, EnablingDuringAGestureBeginsAndDisablingEndsIt)
{
    link.SetSource(&from.param);
    link.SetTarget(&to.param);
    from.param.BeginCapture();
    EXPECT_FALSE(to.param.IsCaptured());
    // The gesture began before the link was enabled, so enabling has to begin the capture late.
    // Disabling ends it, and the source's own end then finds nothing more to end.
    link.SetEnabled(true);
    EXPECT_TRUE(to.param.IsCaptured());
    link.SetEnabled(false);
    EXPECT_FALSE(to.param.IsCaptured());
    EXPECT_EQ(1, to.begins.count);
    EXPECT_EQ(1, to.ends.count);
    from.param.EndCapture();
    EXPECT_EQ(1, to.ends.count);
}

TEST_F(ParamLinkTest, AnEndWithoutTheLinksBeginLeavesTheTargetsCapture)
{
    Wire();
    to.param.BeginCapture(); // the user's own gesture on the target
    // The target is already captured, so the link gets no capture of its own. Ending one anyway
    // would cut the user's gesture short.
    from.param.BeginCapture();
    link.SetEnabled(false); // no capture of the link: ends nothing
    from.param.EndCapture();
    EXPECT_TRUE(to.param.IsCaptured());
    EXPECT_EQ(0, to.ends.count);
}

TEST_F(ParamLinkTest, SetSourceOnAnEnabledLinkNotifiesTwice)
{
    Wire();
    CCounter enableChanged;
    link.GetEnableChangedEvent().AddListener(&enableChanged);
    CWatchedParam other(0.0f, 10.0f, 9.0f);
    // The flag is true before and after, yet listeners hear two changes, as from switching off and
    // on again. The value of the new source, 9, is written at once.
    link.SetSource(&other.param);
    EXPECT_EQ(2, enableChanged.count);
    EXPECT_TRUE(link.IsEnabled());
    EXPECT_EQ(9.0f, to.param.GetValue());
    from.param.SetValue(1.0f); // the old source is no longer followed
    EXPECT_EQ(9.0f, to.param.GetValue());
    EXPECT_EQ(&other.param, link.GetSource());
    // The counter and the second param are locals that die before the fixture's link, so both
    // connections are cut here.
    link.GetEnableChangedEvent().RemoveListener(&enableChanged);
    link.Disconnect();
}

TEST_F(ParamLinkTest, PausedLinkIgnoresItsSourceAndResumingRereadsIt)
{
    Wire();
    CCounter enableChanged;
    link.GetEnableChangedEvent().AddListener(&enableChanged);
    link.SetPaused(true);
    EXPECT_TRUE(link.IsPaused());
    // Neither the value nor the begin may reach the target during the pause; it keeps the 4 from
    // the wiring.
    from.param.SetValue(8.0f);
    from.param.BeginCapture();
    EXPECT_EQ(4.0f, to.param.GetValue());
    EXPECT_FALSE(to.param.IsCaptured());

    link.SetPaused(false);
    EXPECT_EQ(8.0f, to.param.GetValue());
    EXPECT_TRUE(to.param.IsCaptured()); // the gesture in progress is begun again
    // Pausing is separate from enabling: a pause and a resume raise no enable event.
    EXPECT_EQ(0, enableChanged.count);
    from.param.EndCapture();
    EXPECT_FALSE(to.param.IsCaptured());
    link.GetEnableChangedEvent().RemoveListener(&enableChanged);
}

TEST_F(ParamLinkTest, AGestureEndingWhilePausedEndsTheLinksCapture)
{
    Wire();
    from.param.BeginCapture();
    link.SetPaused(true);
    // After the pause and the end of the source gesture the target must have been released exactly
    // once; otherwise it would stay captured with no later event to free it.
    from.param.EndCapture();
    EXPECT_FALSE(to.param.IsCaptured());
    EXPECT_EQ(1, to.begins.count);
    EXPECT_EQ(1, to.ends.count);
}

TEST_F(ParamLinkTest, DisconnectEndsItsCaptureAndKeepsTheEnabledFlag)
{
    Wire();
    from.param.BeginCapture();
    ASSERT_TRUE(to.param.IsCaptured());
    link.Disconnect();
    EXPECT_FALSE(to.param.IsCaptured());
    EXPECT_EQ(1, to.ends.count);
    // Disconnecting clears both ends but not the flag, which is why setting the two ends again
    // further down is enough to write the value 2.
    EXPECT_TRUE(link.IsEnabled());
    EXPECT_EQ(nullptr, link.GetSource());
    EXPECT_EQ(nullptr, link.GetTarget());
    from.param.SetValue(2.0f);
    from.param.EndCapture();
    EXPECT_EQ(4.0f, to.param.GetValue());
    EXPECT_EQ(1, to.ends.count);

    // wired again, it works at once
    link.SetSource(&from.param);
    link.SetTarget(&to.param);
    EXPECT_EQ(2.0f, to.param.GetValue());
}

TEST_F(ParamLinkTest, ReplacingTheTargetEndsTheCaptureOnThePreviousOne)
{
    Wire();
    from.param.BeginCapture();
    CWatchedParam other;
    // Swapping the target in mid-gesture releases the old one and writes the current 4 to the new
    // one. The running gesture is not carried over, so its end leaves the new target alone.
    link.SetTarget(&other.param);
    EXPECT_FALSE(to.param.IsCaptured());
    EXPECT_EQ(1, to.ends.count);
    EXPECT_EQ(4.0f, other.param.GetValue());
    from.param.EndCapture();
    EXPECT_EQ(0, other.ends.count);
    // The replacement target is a local and would be gone before the fixture's link.
    link.Disconnect();
}

TEST_F(ParamLinkTest, DestructionEndsTheCaptureAndUnregisters)
{
    {
        // The constructor sets the source, so target and enable complete the wiring.
        CCaptureParamLink temporary(&from.param);
        temporary.SetTarget(&to.param);
        temporary.SetEnabled(true);
        from.param.BeginCapture();
        ASSERT_TRUE(to.param.IsCaptured());
    }
    EXPECT_FALSE(to.param.IsCaptured());
    // The params outlive the link. The target keeps its 4, and the end of the source gesture adds
    // no second end.
    from.param.SetValue(9.0f); // no listener of the destroyed link is left
    from.param.EndCapture();
    EXPECT_EQ(4.0f, to.param.GetValue());
    EXPECT_EQ(1, to.ends.count);
}

TEST(ParamLinkCycleTest, ARingOfThreeLinksEnds)
{
    CWatchedParam a(0.0f, 100.0f), b(0.0f, 100.0f), c(0.0f, 100.0f);
    CCaptureParamLink ab(&a.param), bc(&b.param), ca(&c.param);
    ab.SetTarget(&b.param);
    bc.SetTarget(&c.param);
    ca.SetTarget(&a.param);
    for (CCaptureParamLink* link : {&ab, &bc, &ca})
    {
        link->SetResponseFunction(new Math::CAffineFunction(1.0f, 1.0f)); // x + 1
        link->SetEnabled(true);
    }
    // Enabling the links has already written values round the ring, so the checks below count from
    // here.
    const int aWrites = a.writes.count, bWrites = b.writes.count, cWrites = c.writes.count;

    // Traced round: a is 10, b becomes 11, c becomes 12, and c's link writes 13 back to a. That
    // makes two writes to a and one each to b and c. If a's link answered its own echo, the values
    // would climb by 3 per lap.
    a.param.SetValue(10.0f);
    // a's listener is still running when c's link writes a: not re-entered
    EXPECT_EQ(13.0f, a.param.GetValue());
    EXPECT_EQ(11.0f, b.param.GetValue());
    EXPECT_EQ(12.0f, c.param.GetValue());
    EXPECT_EQ(aWrites + 2, a.writes.count);
    EXPECT_EQ(bWrites + 1, b.writes.count);
    EXPECT_EQ(cWrites + 1, c.writes.count);

    // The begin travels round the same way, but a is already captured when it returns, so each
    // param counts one begin and one end.
    a.param.BeginCapture();
    EXPECT_TRUE(b.param.IsCaptured());
    EXPECT_TRUE(c.param.IsCaptured());
    a.param.EndCapture();
    for (CWatchedParam* p : {&a, &b, &c})
    {
        EXPECT_FALSE(p->param.IsCaptured());
        EXPECT_EQ(1, p->begins.count);
        EXPECT_EQ(1, p->ends.count);
    }
}

TEST(CurveLinkTest, TargetTakesItsOwnCopyOfTheSourceFunction)
{
    CCaptureCurve from, to;
    CCaptureCurveLink link(&from);
    link.SetTarget(&to);
    link.SetEnabled(true);
    {
        // The function dies at the end of this block, so evaluating the target afterwards needs a
        // copy that does not depend on it: 2 * 3 + 1 = 7.
        Math::CAffineFunction f(2.0f, 1.0f);
        from.SetValue(f);
    }
    EXPECT_EQ(7.0f, to.GetValue().Evaluate(3.0f));
    // Compares addresses, not values: the target may not share the source's function object.
    EXPECT_NE(&from.GetValue(), &to.GetValue());
}

TEST(StringLinkTest, TargetTakesItsOwnCopyOfTheSourceText)
{
    CCaptureString from, to;
    from.SetValue("before");
    CCaptureStringLink link;
    link.SetTarget(&to);
    link.SetEnabled(true);
    EXPECT_STREQ("", to.GetValue());
    // The source is the last missing part here, so attaching it copies the text that was set
    // before the link existed.
    link.SetSource(&from);
    EXPECT_STREQ("before", to.GetValue());
    from.SetValue("after");
    EXPECT_STREQ("after", to.GetValue());
    // Pointers are compared on purpose: equal text must lie in separate storage.
    EXPECT_NE(from.GetValue(), to.GetValue());
}

TEST(ParamLinkCaptureTest, TwoLinksIntoOneTargetNeverLeaveItCaptured)
{
    const bool firstEndsFirstRows[] = {true, false};
    for (bool firstEndsFirst : firstEndsFirstRows)
    {
        SCOPED_TRACE(firstEndsFirst ? "first gesture ends first" : "second gesture ends first");
        CWatchedParam a, b, target;
        CCaptureParamLink fromA(&a.param), fromB(&b.param);
        fromA.SetTarget(&target.param);
        fromB.SetTarget(&target.param);
        fromA.SetEnabled(true);
        fromB.SetEnabled(true);
        a.param.BeginCapture();
        // The first link has already captured the target, so this begin must not add another; the
        // count of begins below stays 1.
        b.param.BeginCapture();
        (firstEndsFirst ? a : b).param.EndCapture();
        (firstEndsFirst ? b : a).param.EndCapture();
        // Whichever gesture ends first, the target is free after both and was ended once.
        EXPECT_FALSE(target.param.IsCaptured());
        EXPECT_EQ(1, target.begins.count);
        EXPECT_EQ(1, target.ends.count);
        // The links' own records have to agree with the target: a link that still believed it held
        // the capture could later end one belonging to someone else.
        EXPECT_FALSE(fromA.IsTargetCaptured());
        EXPECT_FALSE(fromB.IsTargetCaptured());
    }
}
