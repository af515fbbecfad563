#include "Orvel/DataModel/CaptureObjectWrapper.h"
#include "Orvel/DataModel/Objects/CaptureCurve.h"
#include "Orvel/DataModel/Objects/CaptureString.h"
#include "Orvel/DataModel/Objects/CaptureSurface.h"
#include "Orvel/DataModel/Objects/ParamTextEnumValueBuilderString.h"

#include "Orvel/Math/ConstantFunction.h"
#include "Orvel/Runtime/DynamicObject.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

using namespace Orvel;
using namespace Orvel::DataModel;
using namespace Orvel::DataModel::Objects;

namespace
{

class CCounter : public virtual Core::ICommand
{
public:
    explicit CCounter(const Core::IConstCapture* watched = nullptr) : watched(watched) {}
    void Execute() override
    {
        ++count;
        if (watched)
            seenCaptured = watched->IsCaptured();
    }
    const Core::IConstCapture* watched;
    int count = 0;
    bool seenCaptured = false;
};

// Counts its own destruction.
class CCountedFunction : public virtual Math::IFunction
{
public:
    CCountedFunction(float value, int& destroyed) : value(value), destroyed(destroyed) {}
    ~CCountedFunction() override { ++destroyed; }
    float Evaluate(float) const override { return value; }
    IFunction* Clone() const override { return new CCountedFunction(value, destroyed); }
    bool Serialize(Serialization::IWriteDataStream&) const override { return true; }
    bool DeSerialize(const Serialization::IReadDataStream&) override { return true; }
    const char* GetTypeId() const override { return "{00000000-0000-0000-0000-000000000000}"; }
    float value;
    int& destroyed;
};

// A function whose copy cannot be made.
class CUnclonable : public CCountedFunction
{
public:
    using CCountedFunction::CCountedFunction;
    IFunction* Clone() const override { return nullptr; }
};

template <class O> void ExpectCaptureProtocol(O& object)
{
    CCounter begin(&object), end(&object);
    object.GetCaptureBeginEvent().AddListener(&begin);
    object.GetCaptureEndEvent().AddListener(&end);
    object.EndCapture();
    EXPECT_EQ(0, end.count);
    object.BeginCapture();
    object.BeginCapture();
    EXPECT_TRUE(object.IsCaptured());
    EXPECT_EQ(1, begin.count);
    EXPECT_TRUE(begin.seenCaptured);
    object.EndCapture();
    object.EndCapture();
    EXPECT_FALSE(object.IsCaptured());
    EXPECT_EQ(1, end.count);
    EXPECT_FALSE(end.seenCaptured);
    object.GetCaptureBeginEvent().RemoveListener(&begin);
    object.GetCaptureEndEvent().RemoveListener(&end);
}

} // namespace

TEST(CaptureModelObjectsTest, EveryKindFollowsTheCaptureProtocol)
{
    CCaptureCurve curve;
    CCaptureSurface surface;
    CCaptureString text;
    {
        SCOPED_TRACE("curve");
        ExpectCaptureProtocol(curve);
    }
    {
        SCOPED_TRACE("surface");
        ExpectCaptureProtocol(surface);
    }
    {
        SCOPED_TRACE("string");
        ExpectCaptureProtocol(text);
    }
}

TEST(CaptureModelObjectsTest, NewCurveIsTheIdentityAndNewSurfaceTheAverage)
{
    CCaptureCurve curve;
    EXPECT_EQ(0.3f, curve.GetValue().Evaluate(0.3f));
    EXPECT_STREQ("", curve.GetInfo().GetName());
    EXPECT_EQ(0.0f, curve.GetInfo().GetYInfo().GetMax());

    CCaptureSurface surface;
    EXPECT_EQ(0.5f, surface.GetValue().Evaluate(0.0f, 1.0f));
    EXPECT_EQ(0.0f, surface.GetInfo().GetZInfo().GetMax());
}

TEST(CaptureModelObjectsTest, CurveStoresAClonePerSetAndNotifiesEveryTime)
{
    int destroyed = 0;
    {
        CCaptureCurve curve;
        CCounter listener;
        curve.GetValueChangedEvent().AddListener(&listener);
        {
            CCountedFunction callers(2.0f, destroyed);
            curve.SetValue(callers);
            EXPECT_NE(static_cast<const Math::IFunction*>(&callers), &curve.GetValue());
            EXPECT_EQ(1, listener.count);
        }
        EXPECT_EQ(1, destroyed); // the caller's
        EXPECT_EQ(2.0f, curve.GetValue().Evaluate(5.0f));

        // the held function itself: cloned before the old one goes
        curve.SetValue(curve.GetValue());
        EXPECT_EQ(2, listener.count);
        EXPECT_EQ(2, destroyed);
        EXPECT_EQ(2.0f, curve.GetValue().Evaluate(5.0f));

        // a function without a copy leaves the curve as it was
        CUnclonable unclonable(9.0f, destroyed);
        curve.SetValue(unclonable);
        EXPECT_EQ(2, listener.count);
        EXPECT_EQ(2.0f, curve.GetValue().Evaluate(5.0f));
    }
    EXPECT_EQ(4, destroyed); // the unclonable and the held copy
}

TEST(CaptureModelObjectsTest, ReadOnlyCurveHoldsAGivenFunctionWithItsOwnership)
{
    int destroyed = 0;
    CCountedFunction notOwned(1.5f, destroyed);
    {
        CConstCaptureCurve curve(&notOwned, 0);
        EXPECT_EQ(&notOwned, &curve.GetValue());
    }
    EXPECT_EQ(0, destroyed);
    {
        CConstCaptureCurve curve(new CCountedFunction(2.5f, destroyed), 1);
        EXPECT_EQ(2.5f, curve.GetValue().Evaluate(0.0f));
    }
    EXPECT_EQ(1, destroyed);
}

TEST(CaptureModelObjectsTest, SurfaceNotifiesEverySet)
{
    CCaptureSurface surface;
    CCounter listener;
    surface.GetValueChangedEvent().AddListener(&listener);
    surface.SetValue(surface.GetValue());
    surface.SetValue(surface.GetValue());
    EXPECT_EQ(2, listener.count);
    EXPECT_EQ(1.5f, surface.GetValue().Evaluate(1.0f, 2.0f));
}

TEST(CaptureModelObjectsTest, StringNotifiesOnlyAChange)
{
    CCaptureString text;
    CCounter listener;
    text.GetValueChangedEvent().AddListener(&listener);
    ASSERT_NE(nullptr, text.GetValue());
    EXPECT_STREQ("", text.GetValue());

    text.SetValue(nullptr);
    text.SetValue("");
    EXPECT_EQ(0, listener.count);
    text.SetValue("Off;On");
    EXPECT_EQ(1, listener.count);
    text.SetValue("Off;On");
    text.SetValue(text.GetValue());
    EXPECT_EQ(1, listener.count);
    EXPECT_STREQ("Off;On", text.GetValue());
    text.SetValue(nullptr);
    EXPECT_EQ(2, listener.count);
    EXPECT_STREQ("", text.GetValue());
}

TEST(CaptureModelObjectsTest, ValueListBuilderDefinesTheTargetsValueNames)
{
    CParamInfo target(eParamInteger, 1.0f, 3.0f, 1.0f);
    CCounter targetListener;
    target.GetInfoChangedEvent().AddListener(&targetListener);
    {
        CParamTextEnumValueBuilderString builder(&target);
        EXPECT_EQ(0, builder.GetValueList().GetCount());
        EXPECT_EQ(0, targetListener.count);

        builder.SetValue("Low;Mid;High");
        EXPECT_EQ(1, targetListener.count);
        // the target owns a copy of the list
        EXPECT_NE(nullptr, target.GetValueToText());
        EXPECT_NE(static_cast<const IParamValueToText*>(&builder.GetValueList()), target.GetValueToText());
        EXPECT_EQ(1, builder.GetValueList().GetFirstValue());
        struct
        {
            float value;
            const char* text;
        } rows[] = {{1.0f, "Low"}, {2.0f, "Mid"}, {3.0f, "High"}, {0.0f, "Out Of Bounds"}};
        for (const auto& row : rows)
        {
            SCOPED_TRACE(row.value);
            char* text = nullptr;
            target.GetValueToText()->ValueToText(row.value, text);
            EXPECT_STREQ(row.text, text);
            delete[] text;
        }

        // the same text again changes nothing
        builder.SetValue("Low;Mid;High");
        EXPECT_EQ(1, targetListener.count);

        // a converter installed by someone else is kept until the text changes
        target.SetValueToText(new CEnumToText("A;B"), 1);
    }
    char* text = nullptr;
    target.GetValueToText()->ValueToText(1.0f, text);
    EXPECT_STREQ("B", text);
    delete[] text;
}

TEST(CaptureModelObjectsTest, ValueListBuilderGoesBeforeItsTarget)
{
    CParamInfo target(eParamInteger, 0.0f, 2.0f, 0.0f);
    CCounter targetListener;
    target.GetInfoChangedEvent().AddListener(&targetListener);
    {
        auto builder = std::make_unique<CParamTextEnumValueBuilderString>(&target);
        builder->SetValue("Off;On");
        builder->SetValue("Off;Half;On");
        EXPECT_EQ(2, targetListener.count);
    }
    // the target's copy of the last list outlives the builder
    struct
    {
        float value;
        const char* text;
    } rows[] = {{0.0f, "Off"}, {1.0f, "Half"}, {2.0f, "On"}, {3.0f, "Out Of Bounds"}};
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.value);
        char* text = nullptr;
        target.GetValueToText()->ValueToText(row.value, text);
        EXPECT_STREQ(row.text, text);
        delete[] text;
    }
    // a copy of the target keeps a working converter too
    CParamInfo copy(target);
    char* text = nullptr;
    copy.GetValueToText()->ValueToText(1.0f, text);
    EXPECT_STREQ("Half", text);
    delete[] text;
}

TEST(CaptureModelObjectsTest, ValueListBuilderFirstValueIsTheMinimumPlusAHalfTruncated)
{
    struct
    {
        float minimum;
        int firstValue;
    } const rows[] = {{0.49999997f, 0}, {8388609.0f, 8388609}, {-1.7f, -1}, {2.5f, 3}};
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.minimum);
        CParamInfo target(eParamInteger, row.minimum, row.minimum + 2.0f, row.minimum);
        CParamTextEnumValueBuilderString builder(&target);
        builder.SetValue("a;b");
        EXPECT_EQ(row.firstValue, builder.GetValueList().GetFirstValue());
    }
}

TEST(CaptureModelObjectsTest, ValueListBuilderWithoutTarget)
{
    CParamTextEnumValueBuilderString builder(nullptr);
    builder.SetValue("a;b");
    EXPECT_EQ(2, builder.GetValueList().GetCount());
    EXPECT_STREQ("a;b", builder.GetValue());
}

TEST(CaptureModelObjectsTest, DynamicObjectOffersEachFaceUnderItsGuid)
{
    CCaptureCurve curve;
    CConstCaptureString readOnlyText;
    Runtime::CDynamicObject dynamic;
    ASSERT_TRUE(
        dynamic.AddInterface(static_cast<TICaptureObject<const Math::IFunction&, IConstCurveInfo>*>(&curve)));
    ASSERT_TRUE(dynamic.AddInterface(
        static_cast<TIConstCaptureObject<const Math::IFunction&, IConstCurveInfo>*>(&curve)));
    ASSERT_TRUE(dynamic.AddInterface(
        static_cast<TIConstCaptureObject<const char*, IConstStringInfo>*>(&readOnlyText)));

    auto* writer = static_cast<TICaptureObject<const Math::IFunction&, IConstCurveInfo>*>(
        dynamic.GetInterface(TICaptureObject<const Math::IFunction&, IConstCurveInfo>::InterfaceGuid));
    ASSERT_NE(nullptr, writer);
    writer->SetValue(Math::CConstantFunction(4.0f));
    EXPECT_EQ(4.0f, curve.GetValue().Evaluate(0.0f));

    EXPECT_NE(nullptr,
              dynamic.GetInterface(TIConstCaptureObject<const char*, IConstStringInfo>::InterfaceGuid));
    EXPECT_EQ(nullptr, dynamic.GetInterface(TICaptureObject<const char*, IConstStringInfo>::InterfaceGuid));
}

namespace
{

// The read-only face added to an existing capture class, which answers every
// capture operation; the class adds only Disconnect and the destructor.
class CCurveWithFace : public CConstCaptureCurve,
                       public virtual TIConstCaptureObjectWrapper<const Math::IFunction&, IConstCurveInfo>
{
public:
    explicit CCurveWithFace(int& disconnects) : disconnects(disconnects) {}
    void Disconnect() override { ++disconnects; }
    void Change()
    {
        value.Set(new Math::CConstantFunction(6.0f), 1);
        valueChangedEvent.Notify();
    }
    int& disconnects;
};

} // namespace

TEST(CaptureModelObjectsTest, FaceAddedToAModelObjectUsesItsOperations)
{
    int disconnects = 0;
    auto* object = new CCurveWithFace(disconnects);
    TIConstCaptureObjectWrapper<const Math::IFunction&, IConstCurveInfo>* face = object;
    CCounter listener;
    face->GetValueChangedEvent().AddListener(&listener);
    EXPECT_EQ(0.25f, face->GetValue().Evaluate(0.25f));
    object->Change();
    EXPECT_EQ(1, listener.count);
    EXPECT_EQ(6.0f, face->GetValue().Evaluate(0.25f));
    EXPECT_EQ(&object->GetInfo(), &face->GetInfo());
    face->Disconnect();
    EXPECT_EQ(1, disconnects);
    delete static_cast<Core::IDisconnect*>(face);
}
