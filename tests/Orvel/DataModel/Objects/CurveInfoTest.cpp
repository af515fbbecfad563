/*
 * Pins down the descriptors of curves, surfaces, strings and products: which texts and axes they
 * copy, and which calls notify their listeners. A curve descriptor's default curve has two states.
 * Computed, it is a constant that follows the y axis default; explicit, it is a stored clone that
 * ignores later axis changes. Set and construction from the interface lead to the explicit state,
 * while copying from the class keeps the state of the source. Most tests attach a listener after
 * the setup, so that its count covers the calls under test alone.
 */
#include "Orvel/DataModel/Objects/CurveInfo.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Orvel/Core/Command.h"
#include "Orvel/DataModel/Objects/ParamValueToText.h"
#include "Orvel/DataModel/Objects/ProductInfo.h"
#include "Orvel/DataModel/Objects/StringInfo.h"
#include "Orvel/DataModel/Objects/SurfaceInfo.h"

using namespace Orvel::DataModel::Objects;

namespace
{

struct CCounter
{
    int count = 0;
    void OnEvent() { ++count; }
};

// Registers on construction and unregisters on destruction. It keeps a reference to the event, so
// it must be declared after the descriptor it listens to and is then destroyed first.
class CListener
{
public:
    explicit CListener(Orvel::Core::IEventProvider& event) : event(event) { event.AddListener(&command); }
    ~CListener() { event.RemoveListener(&command); }
    int Count() const { return counter.count; }

private:
    Orvel::Core::IEventProvider& event;
    CCounter counter;
    // Holds the address of counter, which is declared above it and so already exists at this
    // point.
    Orvel::Core::TCommand<CCounter> command{&counter, &CCounter::OnEvent};
};

CParamInfo Frequency()
{
    return CParamInfo(2, 20.0f, 20000.0f, 1000.0f, "Frequency", "Hz", nullptr);
}

// The default is an argument because the computed default curve is derived from it.
CParamInfo Level(float defaultValue)
{
    return CParamInfo(2, -24.0f, 24.0f, defaultValue, "Level", "dB", nullptr);
}

} // namespace

TEST(CurveInfo, TheEmptyDescriptor)
{
    CCurveInfo info;
    EXPECT_STREQ("", info.GetName());
    EXPECT_STREQ("", info.GetDescription());
    for (const IConstParamInfo* axis : {&info.GetXInfo(), &info.GetYInfo()})
    {
        EXPECT_EQ(2, axis->GetType());
        EXPECT_EQ(0.0f, axis->GetMin());
        EXPECT_EQ(0.0f, axis->GetMax());
        // The axes have null names while the descriptor's own name is an empty string, so code
        // that shows axis names must cope with null.
        EXPECT_EQ(nullptr, axis->GetName());
    }
    EXPECT_EQ(0.0f, info.GetDefaultCurve().Evaluate(3.0f));
}

TEST(CurveInfo, TheMainConstructorCopiesNameAndAxes)
{
    auto x = std::make_unique<CParamInfo>(Frequency());
    auto y = std::make_unique<CParamInfo>(Level(0.5f));
    CCurveInfo info("Response", "ignored", *x, *y);
    // The axes are destroyed before anything is read, so the checks below pass only if the
    // descriptor holds copies. The description argument is not taken over.
    x.reset();
    y.reset();
    EXPECT_STREQ("Response", info.GetName());
    EXPECT_STREQ("", info.GetDescription());
    EXPECT_STREQ("Hz", info.GetXInfo().GetUnit());
    EXPECT_EQ(20000.0f, info.GetXInfo().GetMax());
    EXPECT_STREQ("dB", info.GetYInfo().GetUnit());
    const CCurveInfo& constInfo = info;
    // The const and the non-const getter must return the same axis object, not a second copy.
    EXPECT_EQ(&info.GetXInfo(), &constInfo.GetXInfo());
    EXPECT_EQ(&info.GetYInfo(), &constInfo.GetYInfo());
}

TEST(CurveInfo, TheComputedDefaultFollowsTheYDefault)
{
    CCurveInfo info("Response", "", Frequency(), Level(0.5f));
    CListener listener(info.GetInfoChangedEvent());
    // The computed curve is constant over all x: -100 lies outside the 20..20000 range of the x
    // axis and still gives 0.5.
    EXPECT_EQ(0.5f, info.GetDefaultCurve().Evaluate(-100.0f));
    EXPECT_EQ(0.5f, info.GetDefaultCurve().Evaluate(1000.0f));

    info.GetYAxis().SetDefault(1.0f);
    EXPECT_EQ(1, listener.Count());
    EXPECT_EQ(1.0f, info.GetDefaultCurve().Evaluate(0.0f));
}

TEST(CurveInfo, EveryAxisChangeIsReported)
{
    CCurveInfo info("Response", "", Frequency(), Level(0.0f));
    CListener listener(info.GetInfoChangedEvent());
    info.GetXAxis().SetMax(22000.0f);
    info.GetXAxis().SetUnit("kHz");
    info.GetYAxis().SetType(1);
    info.GetYAxis().SetValueToText(new CEnumToText("a;b", 0), 1);
    EXPECT_EQ(4, listener.Count());
    // Writing the value an axis already has is no change, so the count stays at 4.
    info.GetXAxis().SetMax(22000.0f);
    EXPECT_EQ(4, listener.Count());
}

TEST(CurveInfo, AfterSetTheDefaultCurveIsExplicit)
{
    CCurveInfo source("Source", "", Frequency(), Level(0.25f));
    source.AssignDescription("described");
    CCurveInfo info;
    CListener listener(info.GetInfoChangedEvent());
    // Set replaces texts, axes and default curve but notifies once, after which the default curve
    // is explicit.
    info.Set(source);
    EXPECT_EQ(1, listener.Count());
    EXPECT_STREQ("Source", info.GetName());
    EXPECT_STREQ("described", info.GetDescription());
    EXPECT_STREQ("Hz", info.GetXInfo().GetUnit());
    EXPECT_EQ(0.25f, info.GetYInfo().GetDefault());
    EXPECT_EQ(0.25f, info.GetDefaultCurve().Evaluate(0.0f));

    info.GetYAxis().SetDefault(1.0f);
    EXPECT_EQ(2, listener.Count());
    // The axis change is reported, but the stored curve keeps the 0.25 it had when Set ran.
    EXPECT_EQ(0.25f, info.GetDefaultCurve().Evaluate(0.0f));
}

TEST(CurveInfo, CopyingKeepsAComputedDefaultComputed)
{
    CCurveInfo source("Source", "", Frequency(), Level(0.5f));
    // The copy constructor keeps the default computed, so the copy follows its own y default to 2
    // while the source stays at 0.5.
    CCurveInfo copy(source);
    copy.GetYAxis().SetDefault(2.0f);
    EXPECT_EQ(2.0f, copy.GetDefaultCurve().Evaluate(0.0f));
    EXPECT_EQ(0.5f, source.GetDefaultCurve().Evaluate(0.0f));

    CCurveInfo viaSet;
    // Set from the same source fixes the curve at 0.5 instead, which is the difference between the
    // two ways of copying.
    viaSet.Set(source);
    viaSet.GetYAxis().SetDefault(2.0f);
    EXPECT_EQ(0.5f, viaSet.GetDefaultCurve().Evaluate(0.0f));
}

TEST(CurveInfo, CopyingClonesAnExplicitDefault)
{
    auto source = std::make_unique<CCurveInfo>("Source", "", Frequency(), Level(0.5f));
    CCurveInfo explicitDefault;
    explicitDefault.Set(*source);
    // The source is gone before the second copy is made, so the explicit curve must be a clone
    // owned by its descriptor.
    source.reset();
    CCurveInfo copy(explicitDefault);
    copy.GetYAxis().SetDefault(3.0f);
    EXPECT_EQ(0.5f, copy.GetDefaultCurve().Evaluate(0.0f));
    // The copy has a clone of its own. A shared pointer to one curve would be left dangling or
    // deleted twice when either descriptor goes.
    EXPECT_NE(&explicitDefault.GetDefaultCurve(), &copy.GetDefaultCurve());
}

// A copy must listen to its own axes and not to those of the source. Both minimums go from 20 to
// 10, and each change reaches just the listener of the descriptor it was made on.
TEST(CurveInfo, TheCopyReportsItsOwnAxesOnly)
{
    CCurveInfo source("Source", "", Frequency(), Level(0.5f));
    CCurveInfo copy(source);
    CListener sourceListener(source.GetInfoChangedEvent());
    CListener copyListener(copy.GetInfoChangedEvent());
    copy.GetXAxis().SetMin(10.0f);
    EXPECT_EQ(0, sourceListener.Count());
    EXPECT_EQ(1, copyListener.Count());
    source.GetXAxis().SetMin(10.0f);
    EXPECT_EQ(1, sourceListener.Count());
    EXPECT_EQ(1, copyListener.Count());
}

TEST(CurveInfo, SetFromItselfKeepsEverything)
{
    CCurveInfo info("Response", "", Frequency(), Level(0.5f));
    CListener listener(info.GetInfoChangedEvent());
    // Set notifies even when nothing differs. With itself as the source, it must not clear a text,
    // an axis or the curve before having read it.
    info.Set(info);
    EXPECT_EQ(1, listener.Count());
    EXPECT_STREQ("Response", info.GetName());
    EXPECT_STREQ("Hz", info.GetXInfo().GetUnit());
    EXPECT_EQ(0.5f, info.GetDefaultCurve().Evaluate(0.0f));
    // Axis changes are still reported once each.
    info.GetXAxis().SetMin(1.0f);
    // The count goes from 1 to 2. A second registration on the axes, left by Set, would make it 3.
    EXPECT_EQ(2, listener.Count());
}

TEST(CurveInfo, ConstructionAndAssignmentFromTheInterface)
{
    CCurveInfo source("Source", "", Frequency(), Level(0.75f));
    const IConstCurveInfo& face = source;
    // The static type of the argument selects the constructor: through the interface the default
    // curve becomes explicit, so it stays at 0.75 when the y default is set to 0.
    CCurveInfo built(face);
    EXPECT_STREQ("Source", built.GetName());
    EXPECT_EQ(0.75f, built.GetDefaultCurve().Evaluate(0.0f));
    built.GetYAxis().SetDefault(0.0f);
    EXPECT_EQ(0.75f, built.GetDefaultCurve().Evaluate(0.0f));

    CCurveInfo assigned;
    CListener listener(assigned.GetInfoChangedEvent());
    assigned = face;
    EXPECT_EQ(1, listener.Count());
    EXPECT_STREQ("Source", assigned.GetName());
    // Assigning from the class and from the interface each notify once.
    assigned = source;
    EXPECT_EQ(2, listener.Count());
}

TEST(CurveInfo, AssignReplacesTextsWithoutNotification)
{
    CCurveInfo info;
    CListener listener(info.GetInfoChangedEvent());
    info.AssignName("dsp.curve1");
    info.AssignDescription(nullptr);
    EXPECT_STREQ("dsp.curve1", info.GetName());
    // A null text is kept as null and not turned into an empty string.
    EXPECT_EQ(nullptr, info.GetDescription());
    // The argument points into the name being replaced, so the new text must be copied before the
    // old one is released.
    info.AssignName(info.GetName());
    EXPECT_STREQ("dsp.curve1", info.GetName());
    EXPECT_EQ(0, listener.Count());
}

// ---- surfaces -------------------------------------------------------------------

TEST(SurfaceInfo, TheEmptyDescriptorReportsEveryAxis)
{
    CSurfaceInfo info;
    EXPECT_STREQ("", info.GetName());
    EXPECT_STREQ("", info.GetDescription());
    EXPECT_EQ(2, info.GetZInfo().GetType());
    CListener listener(info.GetInfoChangedEvent());
    info.GetXAxis().SetMax(1.0f);
    info.GetYAxis().SetUnit("s");
    info.GetZAxis().SetDefault(0.5f);
    // One change on each of the three axes gives three events, so z is connected like x and y.
    EXPECT_EQ(3, listener.Count());
    const CSurfaceInfo& constInfo = info;
    EXPECT_EQ(&info.GetZInfo(), &constInfo.GetZInfo());
    EXPECT_EQ(0.5f, constInfo.GetZInfo().GetDefault());
    EXPECT_STREQ("s", constInfo.GetYInfo().GetUnit());
    EXPECT_EQ(1.0f, constInfo.GetXInfo().GetMax());
}

TEST(SurfaceInfo, AssignReplacesTextsWithoutNotification)
{
    CSurfaceInfo info;
    CListener listener(info.GetInfoChangedEvent());
    info.AssignName("surface");
    info.AssignDescription("d");
    EXPECT_STREQ("surface", info.GetName());
    EXPECT_STREQ("d", info.GetDescription());
    info.AssignName(nullptr);
    EXPECT_EQ(nullptr, info.GetName());
    EXPECT_EQ(0, listener.Count());
}

// ---- strings ----------------------------------------------------------------------

TEST(StringInfo, EmptyAfterConstruction)
{
    CStringInfo info;
    EXPECT_STREQ("", info.GetName());
    EXPECT_STREQ("", info.GetDescription());
    EXPECT_STREQ("", info.GetDefaultValue());
}

TEST(StringInfo, SettersNotifyOnEveryCall)
{
    CStringInfo info;
    CListener listener(info.GetInfoChangedEvent());
    info.SetDefaultValue("Off;On");
    // Unlike the axis setters, the string setters do not compare: the repeated text counts again,
    // which with SetName makes 3.
    info.SetDefaultValue("Off;On");
    EXPECT_STREQ("Off;On", info.GetDefaultValue());
    info.SetName("Enum Values");
    EXPECT_EQ(3, listener.Count());
    info.SetDefaultValue(info.GetDefaultValue());
    EXPECT_STREQ("Off;On", info.GetDefaultValue());
    // Null becomes an empty string here, whereas the Assign methods of curves and surfaces keep
    // null.
    info.SetDefaultValue(nullptr);
    EXPECT_STREQ("", info.GetDefaultValue());
}

TEST(StringInfo, SetCopiesEveryTextAndNotifiesOnce)
{
    CStringInfo source;
    source.SetName("name");
    source.SetDescription("description");
    source.SetDefaultValue("default");
    CStringInfo info;
    CListener listener(info.GetInfoChangedEvent());
    info.Set(source);
    EXPECT_EQ(1, listener.Count());
    EXPECT_STREQ("name", info.GetName());
    EXPECT_STREQ("description", info.GetDescription());
    EXPECT_STREQ("default", info.GetDefaultValue());
    // Setting from itself must keep the texts, so none may be released before it has been read.
    info.Set(info);
    EXPECT_STREQ("default", info.GetDefaultValue());
    EXPECT_STREQ("name", info.GetName());

    CStringInfo copy(info);
    EXPECT_STREQ("default", copy.GetDefaultValue());
    EXPECT_STREQ("description", copy.GetDescription());
}

// ---- products -----------------------------------------------------------------------

TEST(ProductInfo, TextsAreCopies)
{
    std::string name = "Widening Tonvar";
    CProductInfo info(name.c_str(), "3.51", "(c) rights holder", "Mid/side equalizer");
    // Changing the caller's string after construction shows whether the descriptor copied the text
    // or kept the pointer.
    name = "x";
    EXPECT_STREQ("Widening Tonvar", info.GetName());
    EXPECT_STREQ("3.51", info.GetVersion());
    EXPECT_STREQ("(c) rights holder", info.GetLegalNotice());
    EXPECT_STREQ("Mid/side equalizer", info.GetDescription());

    CProductInfo copy(info);
    CProductInfo fromFace(static_cast<const IConstProductInfo&>(info));
    for (const CProductInfo* p : {&copy, &fromFace})
    {
        EXPECT_STREQ("Widening Tonvar", p->GetName());
        EXPECT_STREQ("3.51", p->GetVersion());
        EXPECT_STREQ("(c) rights holder", p->GetLegalNotice());
        EXPECT_STREQ("Mid/side equalizer", p->GetDescription());
        // Compares addresses, not characters: every copy needs its own buffer, since the
        // descriptors are destroyed independently.
        EXPECT_NE(info.GetName(), p->GetName());
    }
}

TEST(ProductInfo, MissingTextsAreNull)
{
    // Missing texts stay null, also through a copy, so a reader has to check before using them.
    CProductInfo info("Block", "1.0", nullptr, nullptr);
    EXPECT_EQ(nullptr, info.GetDescription());
    EXPECT_EQ(nullptr, info.GetLegalNotice());
    CProductInfo copy(info);
    EXPECT_EQ(nullptr, copy.GetDescription());
}
