/*
 * Checks links that combine several sources into one result and write it to several targets, for
 * parameters, curves and strings. A source change, enabling, resuming or a changed setting runs
 * the combination, and source captures are passed on to the targets. An object may be source and
 * target at once, so the tests also pin down which objects a run writes and that its own writes do
 * not start it again. The parameter tests share a fixture whose link outlives the locals of a
 * test, which therefore disconnect before they end.
 */
#include "Orvel/DataModel/Objects/MultipleCaptureCurveLink.h"
#include "Orvel/DataModel/Objects/MultipleCaptureParamLink.h"
#include "Orvel/DataModel/Objects/MultipleCaptureStringLink.h"

#include "Orvel/Core/Value.h"
#include "Orvel/DataModel/Objects/CaptureCurve.h"
#include "Orvel/DataModel/Objects/CaptureString.h"
#include "Orvel/Math/AffineFunction.h"
#include "Orvel/Math/FunctionsOperation.h"

#include "LinkTestSupport.h"

#include <gtest/gtest.h>

#include <list>
#include <vector>

using namespace Orvel;
using namespace Orvel::DataModel;
using namespace Orvel::DataModel::Objects;
using LinkTestSupport::CCounter;
using LinkTestSupport::CWatchedParam;

namespace
{

// An iterator over a list of plain values.
class CListIterator : public virtual TParamValuesIterator
{
public:
    explicit CListIterator(const std::vector<float>& numbers)
    {
        for (float number : numbers)
            values.emplace_back(number);
        // Set after filling, so the iterator starts at the end and a reader must call MoveFirst
        // before the first value. A copy of this object would still point into the original's
        // list.
        current = values.end();
    }
    bool IsEnd() const override { return current == values.end(); }
    void SetEnd() override { current = values.end(); }
    void MoveFirst() override { current = values.begin(); }
    void MoveNext() override
    {
        if (current != values.end())
            ++current;
    }
    const Core::TIConstValue<float>* GetCurrent() const override { return IsEnd() ? nullptr : &*current; }

private:
    std::list<Core::TValue<float>> values;
    std::list<Core::TValue<float>>::const_iterator current;
};

} // namespace

// The comparisons test neighbours: 1, 2, 2 fails "<" at the second pair although the first value
// is below both others. Unknown and null names fall back to the mean, (1 + 2 + 6) / 3 = 3. With no
// values the arithmetic functions give 0, while "<" finds no failing pair and gives 1.
TEST(ParamMuxTest, CombiningFunctionsByName)
{
    struct Row
    {
        const char* name;
        std::vector<float> values;
        float expected;
    };
    const Row rows[] = {
        {"max", {1, 5, 3}, 5},
        {"max", {}, 0},
        {"min", {4, 2, 3}, 2},
        {"min", {}, 0},
        {"mean", {1, 2, 6}, 3},
        {"mean", {}, 0},
        {"-max", {1, 5, 3}, -5},
        {"-min", {4, 2, 3}, -2},
        {"-mean", {1, 2, 6}, -3},
        {"<", {1, 2, 3}, 1},
        {"<", {1, 2, 2}, 0},
        {"<=", {1, 2, 2}, 1},
        {"<=", {2, 1}, 0},
        {">", {3, 2, 1}, 1},
        {">", {3, 3}, 0},
        {">=", {3, 3, 1}, 1},
        {">=", {1, 3}, 0},
        {"=", {2, 2, 2}, 1},
        {"=", {2, 2, 3}, 0},
        {"=", {7}, 1},
        {"unknown", {1, 2, 6}, 3},
        {nullptr, {1, 2, 6}, 3},
        {"<", {}, 1}, // an empty list is safe
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name ? row.name : "(null)");
        CListIterator values(row.values);
        EXPECT_EQ(row.expected, ParamMux::FromName(row.name)(values));
    }
}

namespace
{

class MultipleParamLinkTest : public ::testing::Test
{
protected:
    CWatchedParam a{0.0f, 10.0f, 1.0f};
    CWatchedParam b{0.0f, 10.0f, 2.0f};
    CWatchedParam c{0.0f, 10.0f, 3.0f};
    // Declared after a, b and c, so it is destroyed while they still exist. Locals of a test body
    // die before it, so a test that connects its own parameters to this link must call Disconnect.
    CMultipleCaptureParamLink link;

    // Each parameter is a source and a target of the link.
    void Group()
    {
        for (CWatchedParam* p : {&a, &b, &c})
        {
            link.AddSource(&p->param);
            link.AddTarget(&p->param);
        }
    }
};

} // namespace

TEST_F(MultipleParamLinkTest, WritesNothingUntilEnabled)
{
    link.AddSource(&a.param);
    link.AddTarget(&b.param);
    a.param.SetValue(4.0f);
    EXPECT_EQ(2.0f, b.param.GetValue());
    // Enabling runs the link at once with the source's current value, without waiting for its next
    // change.
    link.SetEnabled(true);
    EXPECT_EQ(4.0f, b.param.GetValue());
    a.param.SetValue(6.0f);
    EXPECT_EQ(6.0f, b.param.GetValue());
}

TEST_F(MultipleParamLinkTest, MeanWithoutSourceWritesNoTarget)
{
    link.SetMuxFunction(ParamMux::FromName("mean"));
    link.AddTarget(&b.param);
    link.SetEnabled(true);
    link.Refresh();
    EXPECT_EQ(2.0f, b.param.GetValue());
    // The mean of nothing would be 0, which is a valid value for the target. The link must
    // therefore skip the write entirely, not write 0.
    EXPECT_EQ(0, b.writes.count);
}

TEST_F(MultipleParamLinkTest, AGroupFollowsItsMaximum)
{
    link.SetMuxFunction(ParamMux::FromName("max"));
    Group();
    link.SetEnabled(true); // every target takes the maximum
    EXPECT_EQ(3.0f, a.param.GetValue());
    EXPECT_EQ(3.0f, b.param.GetValue());

    a.param.SetValue(7.0f);
    EXPECT_EQ(7.0f, b.param.GetValue());
    EXPECT_EQ(7.0f, c.param.GetValue());

    // The sources are now 2, 7 and 7, so the result stays 7. The parameter that was changed is
    // left out of the write; otherwise the user's 2 would jump back to 7.
    a.param.SetValue(2.0f); // the maximum is still the others'
    EXPECT_EQ(2.0f, a.param.GetValue());
    EXPECT_EQ(7.0f, b.param.GetValue());
    EXPECT_EQ(7.0f, c.param.GetValue());
}

TEST_F(MultipleParamLinkTest, NormalizedComparisonWritesEachTargetsMaximum)
{
    CWatchedParam x(0.0f, 1.0f, 0.2f), y(0.0f, 1.0f, 0.5f), z(0.0f, 1.0f, 0.9f);
    CWatchedParam t1(0.0f, 10.0f), t2(-4.0f, 4.0f);
    link.SetMuxFunction(ParamMux::FromName("<="));
    link.SetNormalized(true);
    for (CWatchedParam* p : {&x, &y, &z})
        link.AddSource(&p->param);
    link.AddTarget(&t1.param);
    link.AddTarget(&t2.param);
    link.SetEnabled(true);
    // 0.2, 0.5 and 0.9 ascend, so "<=" gives 1, the top of the normalized range. Each target maps
    // it to its own range: 10 for 0..10 and 4 for -4..4.
    EXPECT_EQ(10.0f, t1.param.GetValue());
    EXPECT_EQ(4.0f, t2.param.GetValue());

    // Reversing turns the result into 1 - 1 = 0, the lower end of each target range.
    link.SetReverse(true);
    EXPECT_EQ(0.0f, t1.param.GetValue());
    EXPECT_EQ(-4.0f, t2.param.GetValue());
    // The parameters are locals and die before the fixture's link.
    link.Disconnect();
}

TEST_F(MultipleParamLinkTest, NormalizedResultIsClampedBeforeReversing)
{
    struct Row
    {
        const char* mux;
        bool reverse;
        float expected; // in the target range 0..10
    };
    // sources normalized to 0.5 and 0.5: "-max" gives -0.5, "<=" gives 1
    const Row rows[] = {
        {"-max", false, 0.0f}, {"-max", true, 10.0f}, {"<=", false, 10.0f}, {"<=", true, 0.0f}};
    for (const Row& row : rows)
    {
        SCOPED_TRACE(testing::Message() << row.mux << " reverse " << row.reverse);
        // Both sources sit at half their range, 1 of 2 and 2 of 4. The result -0.5 is clamped to
        // 0, giving 0, or 10 when reversed; the result 1 gives 10, or 0 when reversed. The target
        // starts at 5, so both ends show a write.
        CWatchedParam s1(0.0f, 2.0f, 1.0f), s2(0.0f, 4.0f, 2.0f), t(0.0f, 10.0f, 5.0f);
        // Declared after the parameters, so it unregisters from them before they are destroyed.
        CMultipleCaptureParamLink multi;
        multi.SetMuxFunction(ParamMux::FromName(row.mux));
        multi.SetNormalized(true);
        multi.SetReverse(row.reverse);
        multi.AddSource(&s1.param);
        multi.AddSource(&s2.param);
        multi.AddTarget(&t.param);
        multi.SetEnabled(true);
        EXPECT_EQ(row.expected, t.param.GetValue());
    }
}

TEST_F(MultipleParamLinkTest, TriggerBounds)
{
    CWatchedParam s(0.0f, 10.0f, 5.0f);
    link.SetTriggerMin(2.0f);
    link.SetTriggerMax(8.0f);
    link.AddSource(&s.param);
    link.AddTarget(&a.param); // 1: below the bounds
    link.AddTarget(&b.param); // 2: inside
    EXPECT_FALSE(link.IsTriggerMinActive());
    link.SetEnabled(true); // no bound active yet: all written
    EXPECT_EQ(5.0f, a.param.GetValue());
    EXPECT_EQ(5.0f, b.param.GetValue());

    link.SetTriggerMinActive(true);
    link.SetTriggerMaxActive(true);
    s.param.SetValue(9.0f); // outside: the link does not run
    EXPECT_EQ(5.0f, a.param.GetValue());
    s.param.SetValue(7.0f);
    EXPECT_EQ(7.0f, a.param.GetValue());
    EXPECT_EQ(7.0f, b.param.GetValue());

    // without a source only the targets outside the bounds are written
    a.param.SetValue(1.0f);
    b.param.SetValue(3.0f);
    // Refresh has no changed source, so the targets' own values are tested: a at 1 is below the
    // minimum of 2 and takes the source's 7, while b at 3 lies within 2..8 and stays.
    link.Refresh();
    EXPECT_EQ(7.0f, a.param.GetValue());
    EXPECT_EQ(3.0f, b.param.GetValue());
    link.Disconnect();
}

// The bound's value and its activation are separate settings. The source value 4 is below 5 and is
// still passed on.
TEST_F(MultipleParamLinkTest, SetTriggerMinAloneDoesNotActivateTheBound)
{
    link.SetTriggerMin(5.0f);
    link.AddSource(&a.param);
    link.AddTarget(&b.param);
    link.SetEnabled(true);
    a.param.SetValue(4.0f);
    EXPECT_EQ(4.0f, b.param.GetValue());
}

TEST_F(MultipleParamLinkTest, TriggerOnModifyRunsOnlyOnSourceChanges)
{
    // Enabling, the mapping setters, Refresh and resuming each run a normal link. With this
    // setting none of them writes, so b keeps its 2 until a itself changes.
    link.SetTriggerOnModify(true);
    link.AddSource(&a.param);
    link.AddTarget(&b.param);
    link.SetEnabled(true);
    link.SetNormalized(true);
    link.SetNormalized(false);
    link.SetReverse(true);
    link.SetReverse(false);
    link.SetMuxFunction(ParamMux::FromName("mean"));
    link.Refresh();
    link.SetPaused(true);
    link.SetPaused(false);
    EXPECT_EQ(2.0f, b.param.GetValue());
    a.param.SetValue(6.0f);
    EXPECT_EQ(6.0f, b.param.GetValue());
}

TEST_F(MultipleParamLinkTest, EveryMappingSetterRerunsAnEnabledLink)
{
    link.AddSource(&a.param);
    link.AddTarget(&b.param);
    link.SetEnabled(true);
    a.param.SetValue(4.0f);
    // The target is put back to 0 before a setter so that a rerun shows up as a new value.
    b.param.SetValue(0.0f);
    link.SetMuxFunction(&ParamMux::NegMax);
    EXPECT_EQ(0.0f, b.param.GetValue()); // -4 clamped by the target
    link.SetMuxFunction(&ParamMux::Max);
    EXPECT_EQ(4.0f, b.param.GetValue());
    b.param.SetValue(0.0f);
    // Normalizing maps 4 to 0.4 and back to 4, as both ranges are 0..10. Reversing then gives 1 -
    // 0.4 = 0.6, which is 6.
    link.SetNormalized(true);
    EXPECT_EQ(4.0f, b.param.GetValue());
    b.param.SetValue(0.0f);
    link.SetReverse(true);
    EXPECT_EQ(6.0f, b.param.GetValue());
}

TEST_F(MultipleParamLinkTest, APausedLinkIgnoresItsSourcesAndResumesTwiceNotified)
{
    link.AddSource(&a.param);
    link.AddTarget(&b.param);
    link.SetEnabled(true);
    CCounter enableChanged;
    link.GetEnableChangedEvent().AddListener(&enableChanged);
    link.SetPaused(true);
    a.param.SetValue(9.0f);
    a.param.BeginCapture();
    EXPECT_EQ(1.0f, b.param.GetValue());
    EXPECT_FALSE(b.param.IsCaptured());
    // Resuming catches up on what was missed: the value 9 is written, and because a is still
    // captured, the capture on b begins now.
    link.SetPaused(false);
    EXPECT_EQ(2, enableChanged.count);
    EXPECT_EQ(9.0f, b.param.GetValue());
    EXPECT_TRUE(b.param.IsCaptured());
    a.param.EndCapture();
    EXPECT_FALSE(b.param.IsCaptured());
    // The counter is a local and the link outlives it, so it has to be removed before the test
    // ends.
    link.GetEnableChangedEvent().RemoveListener(&enableChanged);
}

TEST_F(MultipleParamLinkTest, AGestureOnOneMemberCapturesTheOthersOnce)
{
    Group();
    link.SetEnabled(true);
    // The link captures a and c in turn, and these are sources too. Their captures must not come
    // back to b, or b would stay captured after its single EndCapture.
    b.param.BeginCapture();
    EXPECT_TRUE(a.param.IsCaptured());
    EXPECT_TRUE(c.param.IsCaptured());
    b.param.SetValue(8.0f);
    b.param.EndCapture();
    for (CWatchedParam* p : {&a, &b, &c})
    {
        EXPECT_FALSE(p->param.IsCaptured());
        EXPECT_EQ(1, p->begins.count);
        EXPECT_EQ(1, p->ends.count);
    }
}

TEST_F(MultipleParamLinkTest, CapturesEndWhenTheLastSourceGestureEnds)
{
    CWatchedParam t;
    link.AddSource(&a.param);
    link.AddSource(&b.param);
    link.AddTarget(&t.param);
    link.SetEnabled(true);
    a.param.BeginCapture();
    b.param.BeginCapture();
    a.param.EndCapture();
    EXPECT_TRUE(t.param.IsCaptured()); // b's gesture goes on
    b.param.EndCapture();
    EXPECT_FALSE(t.param.IsCaptured());
    EXPECT_EQ(1, t.begins.count);
    EXPECT_EQ(1, t.ends.count);

    // an end without a begin, and a second end, change nothing
    t.param.BeginCapture(); // the target's own gesture
    a.param.BeginCapture();
    a.param.EndCapture();
    // The link ends just the capture it began itself. The target's own gesture is still open, so
    // the target stays captured.
    EXPECT_TRUE(t.param.IsCaptured());
    link.Disconnect();
}

TEST_F(MultipleParamLinkTest, DisablingDuringAGestureEndsItAndEnablingBeginsItAgain)
{
    link.AddSource(&a.param);
    link.AddTarget(&b.param);
    link.SetEnabled(true);
    a.param.BeginCapture();
    link.SetEnabled(false);
    EXPECT_FALSE(b.param.IsCaptured());
    // The source's gesture is still running, so enabling has to begin the target's capture anew.
    // That makes two begins, matched by the two ends counted below.
    link.SetEnabled(true);
    EXPECT_TRUE(b.param.IsCaptured());
    EXPECT_EQ(2, b.begins.count);
    a.param.EndCapture();
    EXPECT_EQ(2, b.ends.count);
}

TEST_F(MultipleParamLinkTest, DisconnectAndRemoveAllSourcesEndTheLinksCaptures)
{
    link.AddSource(&a.param);
    link.AddTarget(&b.param);
    link.SetEnabled(true);
    a.param.BeginCapture();
    // The capture must end here, because the later EndCapture of the removed source no longer
    // reaches the link.
    link.RemoveAllSources();
    EXPECT_FALSE(b.param.IsCaptured());
    EXPECT_EQ(0, link.GetSourcesCount());
    a.param.SetValue(9.0f);
    EXPECT_EQ(1.0f, b.param.GetValue());
    a.param.EndCapture();

    // Adding a source to an enabled link runs it at once, so b takes the 9 that was set while a
    // was not connected.
    link.AddSource(&a.param);
    EXPECT_EQ(9.0f, b.param.GetValue());
    a.param.BeginCapture();
    ASSERT_TRUE(b.param.IsCaptured());
    link.Disconnect();
    EXPECT_FALSE(b.param.IsCaptured());
    EXPECT_EQ(0, link.GetTargetsCount());
    // Disconnect clears the connections but leaves the enabled state, so newly added sources and
    // targets would be linked again straight away.
    EXPECT_TRUE(link.IsEnabled());
}

TEST_F(MultipleParamLinkTest, DestructionEndsCapturesAndUnregisters)
{
    CCounter enableChanged;
    {
        CMultipleCaptureParamLink temporary;
        temporary.AddSource(&a.param);
        temporary.AddTarget(&b.param);
        temporary.SetEnabled(true);
        temporary.GetEnableChangedEvent().AddListener(&enableChanged);
        a.param.BeginCapture();
    }
    // The counter was added after SetEnabled, so this one event comes from the destructor.
    EXPECT_EQ(1, enableChanged.count);
    EXPECT_FALSE(b.param.IsCaptured());
    a.param.SetValue(5.0f);
    a.param.EndCapture();
    EXPECT_EQ(1.0f, b.param.GetValue());
}

TEST(MultipleCurveLinkTest, SumsTheSourceCurvesIntoTheOtherTargets)
{
    CCaptureCurve f, g, out;
    f.SetValue(Math::CAffineFunction(1.0f, 0.0f));
    g.SetValue(Math::CAffineFunction(0.0f, 2.0f));
    CMultipleCaptureCurveLink link;
    link.AddSource(&f);
    link.AddSource(&g);
    link.AddTarget(&out);
    link.AddTarget(&f);
    link.SetEnabled(true);
    EXPECT_EQ(5.0f, out.GetValue().Evaluate(3.0f));
    EXPECT_EQ(5.0f, f.GetValue().Evaluate(3.0f)); // written too: no source changed

    // f is now x + 2; the change of g writes f + g = x + 3 into out and f
    g.SetValue(Math::CAffineFunction(0.0f, 1.0f));
    // Being target and source, f takes in each result. At 3 it was 3 + 2 = 5, and with g now 1 the
    // sum is 5 + 1 = 6.
    EXPECT_EQ(6.0f, out.GetValue().Evaluate(3.0f));
    EXPECT_EQ(6.0f, f.GetValue().Evaluate(3.0f));

    link.SetMuxFunction(Math::CFunctionsProduct());
    EXPECT_EQ(12.0f, out.GetValue().Evaluate(9.0f)); // (x + 3) * 1
    // The link combines in copies of its prototype, so the prototype itself stays empty even after
    // runs with two sources.
    EXPECT_EQ(0, link.GetMuxFunction().GetCount());
    link.Disconnect();
}

TEST(MultipleCurveLinkTest, DifferenceOfTwoCurves)
{
    CCaptureCurve f, g, out;
    f.SetValue(Math::CAffineFunction(2.0f, 0.0f));
    g.SetValue(Math::CAffineFunction(1.0f, 1.0f));
    CMultipleCaptureCurveLink link;
    link.SetMuxFunction(Math::CFunctionsDifference());
    // The order of adding decides the sign: the first source is the minuend, so at 4 the result is
    // 2 * 4 - (4 + 1) = 3.
    link.AddSource(&f);
    link.AddSource(&g);
    link.AddTarget(&out);
    link.SetEnabled(true);
    EXPECT_EQ(3.0f, out.GetValue().Evaluate(4.0f)); // 8 - 5
}

namespace
{

// An aggregate whose copies always fail.
class CUncopyableSum : public Math::CFunctionsSum
{
public:
    // A null copy is how an aggregate reports that it cannot be duplicated.
    CUncopyableSum* Duplicate() const override { return nullptr; }
};

} // namespace

TEST(MultipleCurveLinkTest, APrototypeThatCannotBeCopiedKeepsTheCombination)
{
    CCaptureCurve f, g, out;
    f.SetValue(Math::CAffineFunction(1.0f, 0.0f));
    g.SetValue(Math::CAffineFunction(0.0f, 2.0f));
    CMultipleCaptureCurveLink link;
    link.AddSource(&f);
    link.AddSource(&g);
    link.AddTarget(&out);
    link.SetEnabled(true);
    // The link has to check the copy before dropping its present combination. The sum stays in
    // use, so f + g at 1 is 1 + 3 = 4.
    link.SetMuxFunction(CUncopyableSum());
    g.SetValue(Math::CAffineFunction(0.0f, 3.0f));
    EXPECT_EQ(4.0f, out.GetValue().Evaluate(1.0f));
}

TEST(MultipleStringLinkTest, JoinsWithTheSeparator)
{
    CCaptureString s1, s2, s3, out;
    s1.SetValue("a");
    s3.SetValue("c");
    CMultipleCaptureStringLink link;
    link.SetSeparator(",");
    EXPECT_STREQ(",", link.GetSeparator());
    for (CCaptureString* s : {&s1, &s2, &s3})
        link.AddSource(s);
    link.AddTarget(&out);
    link.SetEnabled(true);
    // The unset middle source still takes its place as an empty text, so two separators stand side
    // by side. The texts follow the order in which the sources were added.
    EXPECT_STREQ("a,,c", out.GetValue());
    s2.SetValue("b");
    EXPECT_STREQ("a,b,c", out.GetValue());
    link.SetSeparator(" - ");
    EXPECT_STREQ("a - b - c", out.GetValue());
}

TEST(MultipleStringLinkTest, ASourceThatIsATargetGetsTheJoinedTextToo)
{
    CCaptureString s1, s2;
    s1.SetValue("x");
    s2.SetValue("y");
    CMultipleCaptureStringLink link;
    link.SetSeparator("+");
    link.AddSource(&s1);
    link.AddSource(&s2);
    link.AddTarget(&s1);
    link.SetEnabled(true);
    EXPECT_STREQ("x+y", s1.GetValue());
    s1.SetValue("z"); // the changed source is written as well
    // Unlike the parameter link, this one rewrites the changed source as well. Its own write to s1
    // must not start another run, which would join again and give "z+y+y".
    EXPECT_STREQ("z+y", s1.GetValue());
}
