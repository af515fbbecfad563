/*
 * Tests parameters, curves and surfaces whose value is computed from a formula with named
 * variables. A test creates the object, binds other capture objects to the names with
 * AddParameter, then changes or captures those sources and checks both the value read back and the
 * number of events raised. Binding connects the object to the events of its sources, so a large
 * part of the tests is about when that link starts, is replaced and ends. Formulas that cannot be
 * built are covered too: the object still exists then and gives the default of its descriptor.
 */
#include "Orvel/DataModel/Objects/FormulaCaptureObjects.h"
#include "Orvel/DataModel/Objects/ParametrizedCaptureObject.h"

#include "Orvel/CoreUtilities/MemMessageLog.h"
#include "Orvel/DataModel/Objects/CaptureCurve.h"
#include "Orvel/DataModel/Objects/CaptureParam.h"
#include "Orvel/DataModel/Objects/CaptureSurface.h"
#include "Orvel/Math/AffineFunction.h"
#include "Orvel/Math/ConstantBinaryFunction.h"
#include "Orvel/Math/ConstantFunction.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

using namespace Orvel;
using namespace Orvel::DataModel;
using namespace Orvel::DataModel::Objects;

namespace
{

class CCounter : public virtual Core::ICommand
{
public:
    void Execute() override { ++count; }
    int count = 0;
};

// Puts one counter on each of the three events of an object. The counters are registered by
// address, so the struct must stay where it was constructed; a copy would hold counters that no
// event runs.
struct SEvents
{
    // A template because it needs only the three event getters, which lets it serve parameters and
    // surfaces alike.
    template <class O> explicit SEvents(O& object)
    {
        object.GetValueChangedEvent().AddListener(&value);
        object.GetCaptureBeginEvent().AddListener(&begin);
        object.GetCaptureEndEvent().AddListener(&end);
    }
    CCounter value, begin, end;
};

// A parameter of range -100 to 100.
class CKnob : public CCaptureParam
{
public:
    explicit CKnob(float value = 0.0f)
    {
        GetOwnInfo().SetMin(-100.0f);
        GetOwnInfo().SetMax(100.0f);
        // Comes after the range, since a plain parameter limits what it is given to its own range:
        // 50 set under a maximum of 1 would be stored as 1.
        SetValue(value);
    }
};

// Takes ownership of the iterator and copies the names into a set, so the tests do not depend on
// the order in which names are listed. A name listed twice would not show either.
std::set<std::string> Names(Containers::TIConstValueIterator<const char*>* iterator)
{
    std::unique_ptr<Containers::TIConstValueIterator<const char*>> owned(iterator);
    std::set<std::string> names;
    for (owned->MoveFirst(); !owned->IsEnd(); owned->MoveNext())
        names.insert(owned->GetCurrent());
    return names;
}

// The factories return raw pointers that the caller must delete; these types take them over.
typedef std::unique_ptr<CFormulaCaptureParam> TParam;
typedef std::unique_ptr<CFormulaCaptureCurve> TCurve;
typedef std::unique_ptr<CFormulaCaptureSurface> TSurface;

} // namespace

// Names are sorted by how the formula uses them: shape has one argument and is a function, mix has
// two and is a binary function, a and b stand alone and are values. The axis name x is given to
// the factory and so appears in none of the lists.
TEST(ParametrizedCaptureObjectTest, FormulaListsItsVariables)
{
    TCurve curve(CreateFormulaCaptureCurve("a * x + shape(x) + mix(x, b)", "x", nullptr));
    ASSERT_TRUE(curve->HasFormula());
    EXPECT_EQ((std::set<std::string>{"a", "b"}), Names(curve->GetFormula().CreateValueNameIterator()));
    EXPECT_EQ(std::set<std::string>{"shape"}, Names(curve->GetFormula().CreateFunctionNameIterator()));
    EXPECT_EQ(std::set<std::string>{"mix"}, Names(curve->GetFormula().CreateBinaryFunctionNameIterator()));
}

// Traces a + 2 * b step by step: 0 with nothing bound, 3 + 2 * 0 = 3 with a, 3 + 2 * 5 = 13 with
// b, and -1 + 10 = 9 after a changes.
TEST(ParametrizedCaptureObjectTest, BindingAppliesTheValueAtOnce)
{
    CKnob a(3.0f), b(5.0f);
    TParam param(CreateFormulaCaptureParam("a + 2 * b", nullptr));
    SEvents events(*param);
    // unset variables evaluate as 0
    EXPECT_EQ(0.0f, param->GetValue());
    // Binding takes over the current value of the source and raises the changed event itself,
    // without waiting for the source to change.
    param->AddParameter("a", a);
    EXPECT_EQ(1, events.value.count);
    EXPECT_EQ(3.0f, param->GetValue());
    param->AddParameter("b", b);
    EXPECT_EQ(2, events.value.count);
    EXPECT_EQ(13.0f, param->GetValue());

    // a change of a source: one notification, the new value on reading
    a.SetValue(-1.0f);
    EXPECT_EQ(3, events.value.count);
    EXPECT_EQ(9.0f, param->GetValue());
}

// The result 50 * 10 = 500 is returned although the maximum is 1: the descriptor's range does not
// limit a computed value.
TEST(ParametrizedCaptureObjectTest, ValueMayLeaveTheDescriptorsRange)
{
    CKnob a(50.0f);
    TParam param(CreateFormulaCaptureParam("a * 10", nullptr));
    param->GetOwnInfo().SetMax(1.0f);
    param->AddParameter("a", a);
    EXPECT_EQ(500.0f, param->GetValue());
}

// A name that the formula does not use is accepted without an event, and later changes of that
// source are not heard. The value stays 0 + 1 = 1 because a is still unset.
TEST(ParametrizedCaptureObjectTest, UnknownNameBindsSilently)
{
    CKnob other(4.0f);
    CCaptureCurve curve;
    TParam param(CreateFormulaCaptureParam("a + 1", nullptr));
    SEvents events(*param);
    param->AddParameter("zz", other);
    other.SetValue(6.0f);
    EXPECT_EQ(0, events.value.count);
    EXPECT_EQ(1.0f, param->GetValue());
    // a curve binding of a value name does not apply either
    param->AddParameter("a", curve);
    // The formula uses a as a value, so a source of another kind has nothing to feed, even when it
    // changes.
    curve.SetValue(Math::CConstantFunction(2.0f));
    EXPECT_EQ(0, events.value.count);
}

// A name has one source at a time. The two bindings raise two events; after that the first source
// is released, so setting it to 10 changes neither the count nor the value.
TEST(ParametrizedCaptureObjectTest, RebindingReplacesTheEarlierSource)
{
    CKnob first(1.0f), second(2.0f);
    TParam param(CreateFormulaCaptureParam("a", nullptr));
    SEvents events(*param);
    param->AddParameter("a", first);
    param->AddParameter("a", second);
    EXPECT_EQ(2, events.value.count);
    EXPECT_EQ(2.0f, param->GetValue());
    first.SetValue(10.0f);
    EXPECT_EQ(2, events.value.count);
    EXPECT_EQ(2.0f, param->GetValue());
    second.SetValue(20.0f);
    EXPECT_EQ(20.0f, param->GetValue());
}

// Each name holds its own binding, so one change of the knob arrives once for a and once for b.
TEST(ParametrizedCaptureObjectTest, OneSourceUnderTwoNamesNotifiesTwice)
{
    CKnob knob(1.0f);
    TParam param(CreateFormulaCaptureParam("a - b", nullptr));
    SEvents events(*param);
    param->AddParameter("a", knob);
    param->AddParameter("b", knob);
    // Drops the two events raised by the bindings, leaving only those caused by the change below.
    events.value.count = 0;
    knob.SetValue(7.0f);
    EXPECT_EQ(2, events.value.count);
    EXPECT_EQ(0.0f, param->GetValue());
}

// Captures of several sources are counted and merged into one: the begin event comes with the
// first source, the end event with the last one to let go, in whichever order they end.
TEST(ParametrizedCaptureObjectTest, OneCaptureOverTheBoundSources)
{
    CKnob a, b;
    TParam param(CreateFormulaCaptureParam("a + b", nullptr));
    param->AddParameter("a", a);
    param->AddParameter("b", b);
    SEvents events(*param);
    struct
    {
        bool aEndsFirst;
    } rows[] = {{true}, {false}};
    int round = 0;
    for (const auto& row : rows)
    {
        SCOPED_TRACE(round);
        // The counters are not reset between rows, so round is also the total of begin and end
        // events expected so far.
        ++round;
        a.BeginCapture();
        b.BeginCapture();
        EXPECT_EQ(round, events.begin.count);
        EXPECT_EQ(2, param->GetCaptureCount());
        (row.aEndsFirst ? a : b).EndCapture();
        // One source is still held, so the end event of this round must not have come yet.
        EXPECT_EQ(round - 1, events.end.count);
        (row.aEndsFirst ? b : a).EndCapture();
        EXPECT_EQ(round, events.end.count);
        EXPECT_FALSE(param->IsCaptured());
    }
}

// An end whose begin was not seen must be ignored. If it were counted, the count would fall below
// zero and the next begin would no longer look like the first.
TEST(ParametrizedCaptureObjectTest, EndWithoutBeginChangesNothing)
{
    CKnob a, b;
    TParam param(CreateFormulaCaptureParam("a + b", nullptr));
    // a's gesture began before it was bound
    a.BeginCapture();
    param->AddParameter("a", a);
    param->AddParameter("b", b);
    SEvents events(*param);
    a.EndCapture();
    EXPECT_EQ(0, param->GetCaptureCount());
    EXPECT_EQ(0, events.end.count);
    // the next gesture is reported in full
    b.BeginCapture();
    b.EndCapture();
    EXPECT_EQ(1, events.begin.count);
    EXPECT_EQ(1, events.end.count);
}

// Unlike a value change, a gesture on a source bound to two names is reported once, and the count
// is back at 0 afterwards.
TEST(ParametrizedCaptureObjectTest, OneSourceUnderTwoNamesCapturesOnce)
{
    CKnob knob;
    TParam param(CreateFormulaCaptureParam("a * b", nullptr));
    param->AddParameter("a", knob);
    param->AddParameter("b", knob);
    SEvents events(*param);
    knob.BeginCapture();
    knob.EndCapture();
    EXPECT_EQ(1, events.begin.count);
    EXPECT_EQ(1, events.end.count);
    EXPECT_EQ(0, param->GetCaptureCount());
}

// Disconnecting cuts off the end that the source would have sent, so the object must close the
// open capture itself or its listeners would wait for ever.
TEST(ParametrizedCaptureObjectTest, DisconnectDuringACaptureEndsIt)
{
    CKnob a(1.0f), b(2.0f);
    TParam param(CreateFormulaCaptureParam("a + b", nullptr));
    param->AddParameter("a", a);
    param->AddParameter("b", b);
    SEvents events(*param);
    a.BeginCapture();
    param->Disconnect();
    EXPECT_EQ(1, events.end.count);
    EXPECT_EQ(0, param->GetCaptureCount());
    // the former sources reach nobody; the value stays
    a.SetValue(50.0f);
    a.EndCapture();
    b.BeginCapture();
    EXPECT_EQ(0, events.value.count);
    EXPECT_EQ(1, events.begin.count);
    EXPECT_EQ(3.0f, param->GetValue());
    // bindings may be made again
    param->AddParameter("a", a);
    // Only a is bound again and brings its present 50; b keeps the 2 it had before, hence 52.
    EXPECT_EQ(52.0f, param->GetValue());
}

// Replacing a source that is being captured ends that capture at once. When the old source lets go
// later, no second end event may follow.
TEST(ParametrizedCaptureObjectTest, RebindingDuringACaptureEndsIt)
{
    CKnob first, second;
    TParam param(CreateFormulaCaptureParam("a", nullptr));
    param->AddParameter("a", first);
    SEvents events(*param);
    first.BeginCapture();
    param->AddParameter("a", second);
    EXPECT_EQ(1, events.end.count);
    first.EndCapture();
    EXPECT_EQ(1, events.end.count);
}

// The sources are declared outside the block so that they outlive the curve. Its destructor has to
// remove its listeners from all three kinds of source.
TEST(ParametrizedCaptureObjectTest, DestroyedObjectLeavesNoListener)
{
    CKnob a;
    CCaptureCurve shape;
    CCaptureSurface mix;
    {
        TCurve curve(CreateFormulaCaptureCurve("a + shape(x) + mix(x, x)", nullptr, nullptr));
        curve->AddParameter("a", a);
        curve->AddParameter("shape", shape);
        curve->AddParameter("mix", mix);
    }
    // under the address sanitizer these would reach freed commands
    a.SetValue(1.0f);
    a.BeginCapture();
    a.EndCapture();
    shape.SetValue(Math::CConstantFunction(1.0f));
    mix.SetValue(Math::CConstantBinaryFunction(1.0f));
    SUCCEED();
}

// Callers may keep the function returned by GetValue: source changes act through the same object.
// At 3 it gives 2 * 3 + 1 = 7, then 4 * 3 + 3 = 15.
TEST(ParametrizedCaptureObjectTest, CurveKeepsItsFunctionWhileVariablesChange)
{
    CKnob g(2.0f);
    CCaptureCurve shape;
    TCurve curve(CreateFormulaCaptureCurve("g * t + shape(t)", "t", nullptr));
    shape.SetValue(Math::CAffineFunction(0.0f, 1.0f));
    curve->AddParameter("g", g);
    curve->AddParameter("shape", shape);
    const Math::IFunction* before = &curve->GetValue();
    EXPECT_EQ(7.0f, before->Evaluate(3.0f));
    g.SetValue(4.0f);
    shape.SetValue(Math::CAffineFunction(1.0f, 0.0f));
    EXPECT_EQ(before, &curve->GetValue());
    EXPECT_EQ(15.0f, before->Evaluate(3.0f));
}

// With null axis names the formula still finds x and y. At (2, 5) the result is 3 * 2 + 2 * 5 =
// 16, so the bound curve receives the second coordinate.
TEST(ParametrizedCaptureObjectTest, SurfaceOverACurveAndAParameter)
{
    CKnob k(3.0f);
    CCaptureCurve c;
    TSurface surface(CreateFormulaCaptureSurface("k * x + c(y)", nullptr, nullptr, nullptr));
    c.SetValue(Math::CAffineFunction(2.0f, 0.0f));
    SEvents events(*surface);
    surface->AddParameter("k", k);
    surface->AddParameter("c", c);
    EXPECT_EQ(2, events.value.count);
    EXPECT_EQ(3.0f * 2.0f + 2.0f * 5.0f, surface->GetValue().Evaluate(2.0f, 5.0f));
}

// Covers a cut-off expression, open brackets, a null string and a function with three arguments,
// one more than a binary function takes.
TEST(ParametrizedCaptureObjectTest, FormulaThatDoesNotBuildIsReported)
{
    struct
    {
        const char* formula;
    } rows[] = {{"a +"}, {"(("}, {nullptr}, {"f(1, 2, 3)"}};
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.formula ? row.formula : "(null)");
        CoreUtilities::CMemMessageLog log;
        CKnob a(1.0f);
        TParam param(CreateFormulaCaptureParam(row.formula, &log));
        TCurve curve(CreateFormulaCaptureCurve(row.formula, "x", &log));
        TSurface surface(CreateFormulaCaptureSurface(row.formula, "x", "y", &log));
        // One error from each of the three factories; none of them returns null.
        EXPECT_EQ(3u, log.GetMessageCount(Core::IMessageLog::eError));
        ASSERT_NE(nullptr, log.GetEntry(0));
        // A null formula is reported as an empty text between the quotes.
        EXPECT_EQ(std::string("Cannot build formula object, invalid formula \"") +
                      (row.formula ? row.formula : "") + "\".",
                  log.GetEntry(0)->text.GetText());
        EXPECT_FALSE(param->HasFormula());
        EXPECT_FALSE(curve->HasFormula());
        EXPECT_FALSE(surface->HasFormula());

        // each evaluates to the default of its descriptor
        EXPECT_EQ(0.0f, param->GetValue());
        // The default is not copied when the object is built: moving it afterwards shows in the
        // next read.
        param->GetOwnInfo().SetMin(-1.0f);
        param->GetOwnInfo().SetDefault(-0.5f);
        EXPECT_EQ(-0.5f, param->GetValue());
        curve->GetOwnInfo().GetYAxis().SetMax(9.0f);
        curve->GetOwnInfo().GetYAxis().SetDefault(4.0f);
        EXPECT_EQ(4.0f, curve->GetValue().Evaluate(123.0f));
        surface->GetOwnInfo().GetZAxis().SetDefault(2.5f);
        EXPECT_EQ(2.5f, surface->GetValue().Evaluate(1.0f, 2.0f));
        // The clone belongs to the caller and carries the default of 4 as well.
        std::unique_ptr<Math::IFunction> clone(curve->GetValue().Clone());
        ASSERT_NE(nullptr, clone);
        EXPECT_EQ(4.0f, clone->Evaluate(0.0f));

        // binding does nothing harmful
        CCounter changed;
        param->GetValueChangedEvent().AddListener(&changed);
        param->AddParameter("a", a);
        a.SetValue(2.0f);
        EXPECT_EQ(0, changed.count);
        EXPECT_EQ(-0.5f, param->GetValue());
    }
}

TEST(ParametrizedCaptureObjectTest, NullFormulaGivesTheDefault)
{
    CFormulaCaptureParam param(nullptr);
    EXPECT_FALSE(param.HasFormula());
    EXPECT_EQ(0.0f, param.GetValue());
    CFormulaCaptureCurve curve(nullptr);
    EXPECT_EQ(0.0f, curve.GetValue().Evaluate(5.0f));
}

// Deleting through the interface must run the full destructor, which takes the listener off a.
// Otherwise the SetValue after it would run a command that no longer exists.
TEST(ParametrizedCaptureObjectTest, DeletedThroughItsFace)
{
    CKnob a(2.0f);
    CFormulaCaptureParam* param = CreateFormulaCaptureParam("a * a", nullptr);
    param->AddParameter("a", a);
    TIConstCaptureObjectWrapper<float, IConstParamInfo>* face = param;
    EXPECT_EQ(4.0f, face->GetValue());
    delete face;
    a.SetValue(3.0f);
}
