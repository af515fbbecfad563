/*
 * Exercises parameters whose value is computed from other model objects: a curve read at an x
 * parameter, a surface read at x and y, and a constant behind an adapter. The tests connect
 * inputs, change or capture them, and then read the value, the descriptor and the number of events
 * that come out of the parameter. With an input missing, the value is the descriptor's default and
 * nothing is evaluated. Captures of several inputs merge into one, which begins with the first and
 * ends with the last.
 */
#include "Orvel/DataModel/Objects/CaptureValueParam.h"
#include "Orvel/DataModel/Objects/ConstantToCaptureParamAdapter.h"

#include "Orvel/DataModel/Objects/CaptureCurve.h"
#include "Orvel/DataModel/Objects/CaptureParam.h"
#include "Orvel/DataModel/Objects/CaptureSurface.h"
#include "Orvel/Math/AffineFunction.h"
#include "Orvel/Math/Constant.h"
#include "Orvel/Math/ConstantBinaryFunction.h"
#include "Orvel/Math/ConstantFunction.h"

#include <gtest/gtest.h>

#include <memory>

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

// Counts the three events of an object.
struct SEvents
{
    // The counters are registered by address and stay registered, so the object must fire none of
    // these events once this struct is gone.
    template <class O> explicit SEvents(O& object)
    {
        object.GetValueChangedEvent().AddListener(&value);
        object.GetCaptureBeginEvent().AddListener(&begin);
        object.GetCaptureEndEvent().AddListener(&end);
    }
    CCounter value, begin, end;
};

// f(x) = 2x + 1, through a curve of the model.
class CLineCurve : public CCaptureCurve
{
public:
    CLineCurve()
    {
        SetValue(Math::CAffineFunction(2.0f, 1.0f));
        // The default of 4 differs from the 3 and 7 that the tests read off the line, so a
        // fallback to the default cannot pass for a real evaluation.
        GetOwnInfo().GetYAxis().Set(CParamInfo(eParamContinuous, -10.0f, 30.0f, 4.0f, "Gain", "dB"));
    }
};

// f(x, y) = x y.
class CProductSurface : public Math::IBinaryFunction
{
public:
    float Evaluate(float x, float y) const override { return x * y; }
    // The caller owns the result. The class has no state, so a fresh object is a complete copy.
    IBinaryFunction* Clone() const override { return new CProductSurface(); }
    bool Serialize(Serialization::IWriteDataStream&) const override { return false; }
    bool DeSerialize(const Serialization::IReadDataStream&) override { return false; }
    const char* GetTypeId() const override { return "{00000000-0000-0000-0000-000000000001}"; }
};

} // namespace

// With no curve there is no axis to copy, so the descriptor stays a continuous 0..0 range and its
// default, 0, is the value.
TEST(CaptureCurveValueParamTest, WithoutCurveGivesTheDefault)
{
    CCaptureCurveValueParam param;
    EXPECT_EQ(0.0f, param.GetValue());
    EXPECT_EQ(eParamContinuous, param.GetInfo().GetType());
    EXPECT_EQ(0.0f, param.GetInfo().GetMin());
    EXPECT_EQ(0.0f, param.GetInfo().GetMax());
    EXPECT_FALSE(param.IsCaptured());
}

TEST(CaptureCurveValueParamTest, ReadsTheCurveAtX)
{
    CLineCurve curve;
    CCaptureParam x;
    x.GetOwnInfo().SetMax(100.0f);
    CCaptureCurveValueParam param;
    SEvents events(param);
    param.SetCurve(&curve);
    param.SetXParam(&x);
    // Connecting the inputs counted as no value change, so this write accounts for the single
    // event: 2 * 3 + 1 = 7.
    x.SetValue(3.0f);
    EXPECT_EQ(7.0f, param.GetValue());
    EXPECT_EQ(1, events.value.count);

    // Replacing the curve's function is a value change as well, although x stays at 3.
    curve.SetValue(Math::CConstantFunction(-2.0f));
    EXPECT_EQ(2, events.value.count);
    EXPECT_EQ(-2.0f, param.GetValue());
}

TEST(CaptureCurveValueParamTest, CurveWithoutXGivesTheDefault)
{
    CLineCurve curve;
    CCaptureCurveValueParam param;
    param.SetCurve(&curve);
    // the default of the copied y axis, not a read through a missing x
    EXPECT_EQ(4.0f, param.GetValue());

    CCaptureParam x;
    x.GetOwnInfo().SetMax(10.0f);
    x.SetValue(1.0f);
    param.SetXParam(&x);
    // With x at 1 the line gives 2 * 1 + 1 = 3; dropping x below brings the default of 4 back.
    EXPECT_EQ(3.0f, param.GetValue());
    param.SetXParam(nullptr);
    EXPECT_EQ(4.0f, param.GetValue());
}

TEST(CaptureCurveValueParamTest, DescriptorFollowsTheCurvesYAxis)
{
    CLineCurve curve;
    CCaptureCurveValueParam param;
    CCounter infoChanged;
    param.GetInfo().GetInfoChangedEvent().AddListener(&infoChanged);
    param.SetCurve(&curve);
    EXPECT_EQ(-10.0f, param.GetInfo().GetMin());
    EXPECT_EQ(30.0f, param.GetInfo().GetMax());
    EXPECT_STREQ("dB", param.GetInfo().GetUnit());
    // Type, range, default and texts of the axis are taken over together, so a listener hears one
    // change and not one per field.
    EXPECT_EQ(1, infoChanged.count);

    curve.GetOwnInfo().GetYAxis().SetMax(12.0f);
    EXPECT_EQ(12.0f, param.GetInfo().GetMax());

    // once disconnected, the curve's changes are not followed
    param.SetCurve(nullptr);
    curve.GetOwnInfo().GetYAxis().SetMax(6.0f);
    // The descriptor is a copy that outlives the connection: it keeps the last maximum it
    // followed, 12, and not the 6 set afterwards.
    EXPECT_EQ(12.0f, param.GetInfo().GetMax());
}

TEST(CaptureCurveValueParamTest, OneCaptureOverBothInputs)
{
    CLineCurve curve;
    CCaptureParam x;
    CCaptureCurveValueParam param;
    param.SetCurve(&curve);
    param.SetXParam(&x);
    SEvents events(param);

    // The four rows are all the orders in which two overlapping gestures can begin and end; the
    // result must not depend on which input comes first.
    struct
    {
        bool xFirst;
        bool xEndsFirst;
    } rows[] = {{true, true}, {true, false}, {false, true}, {false, false}};
    int round = 0;
    for (const auto& row : rows)
    {
        SCOPED_TRACE(round);
        // The event counts run on through the rows, so after n rows there are n begins and n ends.
        // While one input is still held, the end count is one behind.
        ++round;
        (row.xFirst ? static_cast<Core::ICapture&>(x) : curve).BeginCapture();
        (row.xFirst ? static_cast<Core::ICapture&>(curve) : x).BeginCapture();
        EXPECT_TRUE(param.IsCaptured());
        EXPECT_EQ(round, events.begin.count);
        (row.xEndsFirst ? static_cast<Core::ICapture&>(x) : curve).EndCapture();
        EXPECT_TRUE(param.IsCaptured());
        EXPECT_EQ(round - 1, events.end.count);
        (row.xEndsFirst ? static_cast<Core::ICapture&>(curve) : x).EndCapture();
        EXPECT_FALSE(param.IsCaptured());
        EXPECT_EQ(round, events.end.count);
    }
}

TEST(CaptureCurveValueParamTest, InputDroppedDuringItsCaptureEndsIt)
{
    CLineCurve curve;
    CCaptureParam x;
    CCaptureCurveValueParam param;
    param.SetCurve(&curve);
    param.SetXParam(&x);
    SEvents events(param);
    x.BeginCapture();
    curve.BeginCapture();
    // Dropping x gives up its share of the capture only. The curve still holds the parameter, so
    // no end is fired yet.
    param.SetXParam(nullptr);
    EXPECT_TRUE(param.IsCaptured());
    EXPECT_EQ(0, events.end.count);
    // Disconnect drops the curve, the last captured input. The end must be fired here, because the
    // inputs' own EndCapture calls no longer arrive.
    param.Disconnect();
    EXPECT_FALSE(param.IsCaptured());
    EXPECT_EQ(1, events.end.count);
    // the former inputs reach nobody
    x.EndCapture();
    curve.EndCapture();
    x.SetValue(0.0f);
    curve.SetValue(Math::CConstantFunction(1.0f));
    EXPECT_EQ(1, events.end.count);
    EXPECT_EQ(0, events.value.count);
}

// The inputs outlive the parameter, so its destructor has to take its listeners off both inputs
// and off the curve's y axis. Each call after the inner block fires one of those events.
TEST(CaptureCurveValueParamTest, DestroyedParamLeavesNoListener)
{
    CLineCurve curve;
    CCaptureParam x;
    {
        CCaptureCurveValueParam param;
        param.SetCurve(&curve);
        param.SetXParam(&x);
    }
    // would reach freed commands under the address sanitizer
    x.SetValue(0.0f);
    x.BeginCapture();
    x.EndCapture();
    curve.SetValue(Math::CConstantFunction(1.0f));
    curve.GetOwnInfo().GetYAxis().SetMin(-1.0f);
    SUCCEED();
}

TEST(CaptureSurfaceValueParamTest, ReadsTheSurfaceAtXAndY)
{
    CCaptureSurface surface;
    surface.SetValue(CProductSurface());
    surface.GetOwnInfo().GetZAxis().Set(CParamInfo(eParamContinuous, 0.0f, 50.0f, 9.0f, "Level"));
    CCaptureParam x, y;
    x.GetOwnInfo().SetMax(10.0f);
    y.GetOwnInfo().SetMax(10.0f);
    x.SetValue(2.0f);
    y.SetValue(3.0f);
    CCaptureSurfaceValueParam param;
    SEvents events(param);
    param.SetSurface(&surface);
    EXPECT_EQ(50.0f, param.GetInfo().GetMax());
    EXPECT_STREQ("Level", param.GetInfo().GetName());

    struct
    {
        bool withX;
        bool withY;
        // The z default is 9 and the product 2 * 3 is 6, so the expected value tells a fallback
        // from a read. One coordinate alone is not enough to evaluate.
        float expected;
    } rows[] = {{false, false, 9.0f}, {true, false, 9.0f}, {false, true, 9.0f}, {true, true, 6.0f}};
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.expected);
        param.SetXParam(row.withX ? &x : nullptr);
        param.SetYParam(row.withY ? &y : nullptr);
        EXPECT_EQ(row.expected, param.GetValue());
    }
    // The last row left both x and y connected. These two writes give the two events; connecting
    // and dropping inputs in the loop gave none. The surface then reads 4 * 4 = 16.
    x.SetValue(4.0f);
    y.SetValue(4.0f);
    EXPECT_EQ(2, events.value.count);
    EXPECT_EQ(16.0f, param.GetValue());
}

TEST(CaptureSurfaceValueParamTest, OneParameterAsXAndY)
{
    CCaptureSurface surface;
    surface.SetValue(CProductSurface());
    CCaptureParam xy;
    xy.GetOwnInfo().SetMax(10.0f);
    CCaptureSurfaceValueParam param;
    SEvents events(param);
    param.SetSurface(&surface);
    param.SetXParam(&xy);
    param.SetYParam(&xy);
    xy.SetValue(3.0f);
    EXPECT_EQ(9.0f, param.GetValue());
    // The same object is registered once as x and once as y, so one write is reported twice. The
    // value is 3 * 3 = 9.
    EXPECT_EQ(2, events.value.count);

    // dropping it as x keeps it as y
    param.SetXParam(nullptr);
    xy.SetValue(4.0f);
    // Removing the x registration must not take the y registration with it: the next write adds
    // exactly one event, 2 + 1 = 3.
    EXPECT_EQ(3, events.value.count);
    xy.BeginCapture();
    EXPECT_TRUE(param.IsCaptured());
    xy.EndCapture();
    EXPECT_EQ(1, events.begin.count);
    EXPECT_EQ(1, events.end.count);
}

// The inputs overlap without nesting: y, surface and x begin, then surface, y and x end. One begin
// and one end come out, the end with x, the last one held.
TEST(CaptureSurfaceValueParamTest, CaptureOverThreeInputs)
{
    CCaptureSurface surface;
    CCaptureParam x, y;
    CCaptureSurfaceValueParam param;
    param.SetSurface(&surface);
    param.SetXParam(&x);
    param.SetYParam(&y);
    SEvents events(param);
    y.BeginCapture();
    surface.BeginCapture();
    x.BeginCapture();
    EXPECT_EQ(1, events.begin.count);
    surface.EndCapture();
    y.EndCapture();
    EXPECT_EQ(0, events.end.count);
    x.EndCapture();
    EXPECT_EQ(1, events.end.count);
    EXPECT_FALSE(param.IsCaptured());
}

TEST(ConstantToCaptureParamAdapterTest, WithoutConstantReadsZero)
{
    CConstantToCaptureParamAdapter adapter;
    EXPECT_EQ(0.0f, adapter.GetValue());
    EXPECT_FALSE(adapter.IsCaptured());
    EXPECT_EQ(eParamContinuous, adapter.GetInfo().GetType());
}

TEST(ConstantToCaptureParamAdapterTest, ReadsTheConstantOnEveryCall)
{
    Math::CConstant constant(1.5f);
    CConstantToCaptureParamAdapter adapter(&constant);
    EXPECT_EQ(1.5f, adapter.GetValue());
    // The adapter refers to the constant and keeps no copy of the number, so a later change shows
    // on the next read. The constant must therefore outlive the adapter.
    constant.SetValue(-3.0f);
    EXPECT_EQ(-3.0f, adapter.GetValue());
}
