#include "Orvel/DataModel/Objects/MTProxies.h"

#include "Orvel/Core/Capture.h"
#include "Orvel/DataModel/Objects/CaptureCurve.h"
#include "Orvel/DataModel/Objects/CaptureParam.h"
#include "Orvel/DataModel/Objects/CaptureString.h"
#include "Orvel/DataModel/Objects/CaptureSurface.h"
#include "Orvel/Math/ConstantBinaryFunction.h"
#include "Orvel/Math/ConstantFunction.h"
#include "Orvel/DataModel/ProxyTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

// Every member of the eight proxies compiles.
template class Orvel::DataModel::TConstCaptureValueMTProxy<Orvel::DataModel::Objects::TConstParamFace,
                                                           Orvel::DataModel::Objects::IConstParamInfo, float,
                                                           Orvel::DataModel::Objects::CParamFloatValueHolder>;
template class Orvel::DataModel::TCaptureValueMTProxy<
    Orvel::DataModel::Objects::TParamFace, Orvel::DataModel::Objects::TConstParamFace,
    Orvel::DataModel::Objects::IConstParamInfo, float, Orvel::DataModel::Objects::CParamFloatValueHolder>;
template class Orvel::DataModel::TConstCaptureValueMTProxy<
    Orvel::DataModel::Objects::TConstStringFace, Orvel::DataModel::Objects::IConstStringInfo, const char*,
    Orvel::DataModel::Objects::CStringValueHolder>;
template class Orvel::DataModel::TCaptureValueMTProxy<
    Orvel::DataModel::Objects::TStringFace, Orvel::DataModel::Objects::TConstStringFace,
    Orvel::DataModel::Objects::IConstStringInfo, const char*, Orvel::DataModel::Objects::CStringValueHolder>;
template class Orvel::DataModel::TConstObjectMTProxy<Orvel::DataModel::Objects::TConstCurveFace,
                                                     Orvel::DataModel::Objects::IConstCurveInfo,
                                                     Orvel::Math::IFunction>;
template class Orvel::DataModel::TObjectMTProxy<
    Orvel::DataModel::Objects::TCurveFace, Orvel::DataModel::Objects::TConstCurveFace,
    Orvel::DataModel::Objects::IConstCurveInfo, Orvel::Math::IFunction>;
template class Orvel::DataModel::TConstObjectMTProxy<Orvel::DataModel::Objects::TConstSurfaceFace,
                                                     Orvel::DataModel::Objects::IConstSurfaceInfo,
                                                     Orvel::Math::IBinaryFunction>;
template class Orvel::DataModel::TObjectMTProxy<
    Orvel::DataModel::Objects::TSurfaceFace, Orvel::DataModel::Objects::TConstSurfaceFace,
    Orvel::DataModel::Objects::IConstSurfaceInfo, Orvel::Math::IBinaryFunction>;

using namespace Orvel;
using namespace Orvel::DataModel;
using namespace Orvel::DataModel::Objects;
using OrvelTest::CCountingCommand;
using OrvelTest::CLiveFunction;
using OrvelTest::CQueueInvoker;

namespace
{

// A parameter that stores every value it is given, NaN included, and
// notifies on every set.
class CRawParam : public virtual TParamFace
{
public:
    float GetValue() const override { return value; }
    void SetValue(float newValue) override
    {
        value = newValue;
        changed.Notify();
    }
    Core::IEventProvider& GetValueChangedEvent() override { return changed; }
    Core::IEventProvider& GetCaptureBeginEvent() override { return capture.GetCaptureBeginEvent(); }
    Core::IEventProvider& GetCaptureEndEvent() override { return capture.GetCaptureEndEvent(); }
    bool IsCaptured() const override { return capture.IsCaptured(); }
    void BeginCapture() override { capture.BeginCapture(); }
    void EndCapture() override { capture.EndCapture(); }
    const IConstParamInfo& GetInfo() const override { return info; }
    const IConstParamInfo& GetInfo() override { return info; }

    float value = 0.0f;
    Core::CEventProvider changed;
    Core::CCapture capture;
    CParamInfo info;
};

// The two sides of a proxy on one thread: the proxy side's queue runs on
// request, the target side runs at once.
class MTProxyTest : public ::testing::Test
{
protected:
    CQueueInvoker proxySide;
    CQueueInvoker targetSide;
};

float ValueOf(const Math::IFunction& function)
{
    return function.Evaluate(0.0f);
}

} // namespace

TEST_F(MTProxyTest, ConstructionCopiesValueAndCapturedStateWithoutNotifying)
{
    CRawParam param;
    param.value = 0.25f;
    param.BeginCapture();
    CCaptureString text;
    text.SetValue("left");
    CCaptureCurve curve;
    curve.SetValue(Math::CConstantFunction(3.0f));
    CCaptureSurface surface;
    surface.SetValue(Math::CConstantBinaryFunction(4.0f));

    CCaptureParamMTProxy paramProxy(&param, &proxySide, &targetSide);
    CConstCaptureStringMTProxy textProxy(&text, &proxySide, &targetSide);
    CConstCaptureCurveMTProxy curveProxy(&curve, &proxySide, &targetSide);
    CCaptureSurfaceMTProxy surfaceProxy(&surface, &proxySide, &targetSide);

    EXPECT_EQ(0.25f, paramProxy.GetValue());
    EXPECT_TRUE(paramProxy.IsCaptured());
    EXPECT_STREQ("left", textProxy.GetValue());
    EXPECT_FALSE(textProxy.IsCaptured());
    EXPECT_EQ(3.0f, ValueOf(curveProxy.GetValue()));
    EXPECT_EQ(4.0f, surfaceProxy.GetValue().Evaluate(0.0f, 0.0f));
    EXPECT_TRUE(paramProxy.IsConnected());
    EXPECT_TRUE(curveProxy.IsConnected());
    // Reading the copy queues nothing and asks nothing of the target side.
    EXPECT_EQ(0, proxySide.GetPendingCount());
    EXPECT_EQ(4, targetSide.invokeCount);

    // The descriptor is the target's own.
    EXPECT_EQ(&param.GetInfo(), &paramProxy.GetInfo());
    EXPECT_EQ(&curve.GetInfo(), &curveProxy.GetInfo());
}

TEST_F(MTProxyTest, TenCurveChangesGiveOneUpdateWithTheNewestClone)
{
    std::atomic<int> live{0};
    {
        CCaptureCurve curve;
        CConstCaptureCurveMTProxy proxy(&curve, &proxySide, &targetSide);
        CCountingCommand listener;
        proxy.GetValueChangedEvent().AddListener(&listener);

        for (int i = 1; i <= 10; ++i)
            curve.SetValue(CLiveFunction(static_cast<float>(i), live));
        EXPECT_EQ(1, proxySide.GetPendingCount());
        // The target's function and the one pending clone.
        EXPECT_EQ(2, live.load());

        proxySide.RunAll();
        EXPECT_EQ(1, listener.count);
        EXPECT_EQ(10.0f, ValueOf(proxy.GetValue()));
        EXPECT_EQ(2, live.load());

        // Nothing pending: a further update changes nothing.
        proxy.UpdateProxyValue();
        EXPECT_EQ(1, listener.count);
    }
    EXPECT_EQ(0, live.load());
}

TEST_F(MTProxyTest, ParameterChangesQueueOncePerChangeThatDiffers)
{
    struct SCase
    {
        const char* name;
        float first;
        float second;
        int queued;
        int notified;
        float shown;
    };
    const SCase cases[] = {
        {"new value and back", 0.5f, 0.0f, 1, 0, 0.0f},
        {"two new values", 0.5f, 0.75f, 2, 1, 0.75f},
    };
    for (const SCase& row : cases)
    {
        SCOPED_TRACE(row.name);
        CRawParam param;
        CConstCaptureParamMTProxy proxy(&param, &proxySide, &targetSide);
        CCountingCommand listener;
        proxy.GetValueChangedEvent().AddListener(&listener);
        CCountingCommand seen([&] { EXPECT_EQ(row.shown, proxy.GetValue()); });
        proxy.GetValueChangedEvent().AddListener(&seen);

        param.SetValue(row.first);
        param.SetValue(row.second);
        EXPECT_EQ(row.queued, proxySide.GetPendingCount());
        EXPECT_EQ(0.0f, proxy.GetValue());
        proxySide.RunAll();
        EXPECT_EQ(row.notified, listener.count);
        EXPECT_EQ(row.shown, proxy.GetValue());
    }
}

TEST_F(MTProxyTest, TextChangeAndBackQueuesOnceAndNotifiesNothing)
{
    CCaptureString text;
    text.SetValue("a");
    CConstCaptureStringMTProxy proxy(&text, &proxySide, &targetSide);
    CCountingCommand listener;
    proxy.GetValueChangedEvent().AddListener(&listener);

    text.SetValue("b");
    text.SetValue("a");
    EXPECT_EQ(1, proxySide.GetPendingCount());
    proxySide.RunAll();
    EXPECT_EQ(0, listener.count);
    EXPECT_STREQ("a", proxy.GetValue());

    text.SetValue("c");
    text.SetValue("d");
    proxySide.RunAll();
    EXPECT_EQ(1, listener.count);
    EXPECT_STREQ("d", proxy.GetValue());
}

TEST_F(MTProxyTest, ParameterWriteNotifiesOnceBeforeReturning)
{
    CRawParam param;
    CCaptureParamMTProxy proxy(&param, &proxySide, &targetSide);
    CCountingCommand listener([&] { EXPECT_EQ(0.5f, param.value); });
    proxy.GetValueChangedEvent().AddListener(&listener);

    proxy.SetValue(0.5f);
    EXPECT_EQ(1, listener.count);
    EXPECT_EQ(0.5f, param.value);
    EXPECT_EQ(0.5f, proxy.GetValue());
    // The target's own report finds the proxy up to date.
    EXPECT_EQ(0, proxySide.GetPendingCount());

    // The same value again: the target is set, nobody on the proxy side hears.
    proxy.SetValue(0.5f);
    EXPECT_EQ(1, listener.count);
}

TEST_F(MTProxyTest, TextWriteNotifiesOnceAndMayPassTheProxysOwnText)
{
    CCaptureString text;
    CCaptureStringMTProxy proxy(&text, &proxySide, &targetSide);
    CCountingCommand listener;
    proxy.GetValueChangedEvent().AddListener(&listener);

    proxy.SetValue("gain");
    EXPECT_EQ(1, listener.count);
    EXPECT_STREQ("gain", text.GetValue());
    EXPECT_EQ(0, proxySide.GetPendingCount());

    // The pointer answered by the proxy itself.
    proxy.SetValue(proxy.GetValue());
    EXPECT_EQ(1, listener.count);
    EXPECT_STREQ("gain", proxy.GetValue());
}

TEST_F(MTProxyTest, CurveWriteNotifiesWhenTheProxySideRunsItsQueue)
{
    CCaptureCurve curve;
    CCaptureCurveMTProxy proxy(&curve, &proxySide, &targetSide);
    CCountingCommand listener;
    proxy.GetValueChangedEvent().AddListener(&listener);

    proxy.SetValue(Math::CConstantFunction(2.0f));
    EXPECT_EQ(0, listener.count);
    EXPECT_EQ(2.0f, ValueOf(curve.GetValue()));
    EXPECT_EQ(2.0f, ValueOf(proxy.GetValue()));
    proxySide.RunAll();
    EXPECT_EQ(1, listener.count);
    EXPECT_EQ(2.0f, ValueOf(proxy.GetValue()));

    // The proxy's own function as the new value.
    proxy.SetValue(proxy.GetValue());
    proxySide.RunAll();
    EXPECT_EQ(2.0f, ValueOf(proxy.GetValue()));
}

TEST_F(MTProxyTest, CaptureThroughTheProxyNotifiesBothSidesOnce)
{
    CRawParam param;
    CCaptureParamMTProxy proxy(&param, &proxySide, &targetSide);
    CCountingCommand proxyBegin, proxyEnd, targetBegin, targetEnd;
    proxy.GetCaptureBeginEvent().AddListener(&proxyBegin);
    proxy.GetCaptureEndEvent().AddListener(&proxyEnd);
    param.GetCaptureBeginEvent().AddListener(&targetBegin);
    param.GetCaptureEndEvent().AddListener(&targetEnd);

    proxy.BeginCapture();
    proxy.BeginCapture();
    EXPECT_TRUE(proxy.IsCaptured());
    EXPECT_TRUE(param.IsCaptured());
    EXPECT_EQ(1, proxyBegin.count);
    EXPECT_EQ(1, targetBegin.count);
    EXPECT_EQ(0, proxySide.GetPendingCount());

    proxy.EndCapture();
    proxy.EndCapture();
    EXPECT_FALSE(param.IsCaptured());
    EXPECT_EQ(1, proxyEnd.count);
    EXPECT_EQ(1, targetEnd.count);
    EXPECT_EQ(0, proxySide.GetPendingCount());
}

TEST_F(MTProxyTest, TargetCaptureIsMirroredWhenTheQueueRuns)
{
    CCaptureCurve curve;
    CConstCaptureCurveMTProxy proxy(&curve, &proxySide, &targetSide);
    CCountingCommand begin, end;
    proxy.GetCaptureBeginEvent().AddListener(&begin);
    proxy.GetCaptureEndEvent().AddListener(&end);

    // Begun and ended before the proxy side runs: nothing to report.
    curve.BeginCapture();
    curve.EndCapture();
    proxySide.RunAll();
    EXPECT_EQ(0, begin.count);
    EXPECT_EQ(0, end.count);
    EXPECT_FALSE(proxy.IsCaptured());

    curve.BeginCapture();
    EXPECT_FALSE(proxy.IsCaptured());
    proxySide.RunAll();
    EXPECT_TRUE(proxy.IsCaptured());
    EXPECT_EQ(1, begin.count);
    curve.EndCapture();
    proxySide.RunAll();
    EXPECT_FALSE(proxy.IsCaptured());
    EXPECT_EQ(1, end.count);
}

TEST_F(MTProxyTest, NaNIsNeverTakenOver)
{
    CRawParam param;
    param.value = 0.5f;
    CCaptureParamMTProxy proxy(&param, &proxySide, &targetSide);
    CCountingCommand listener;
    proxy.GetValueChangedEvent().AddListener(&listener);
    const float nan = std::numeric_limits<float>::quiet_NaN();

    param.SetValue(nan);
    EXPECT_EQ(0, proxySide.GetPendingCount());
    proxySide.RunAll();
    EXPECT_EQ(0.5f, proxy.GetValue());

    param.SetValue(0.5f);
    proxy.SetValue(nan);
    EXPECT_TRUE(std::isnan(param.value));
    EXPECT_EQ(0.5f, proxy.GetValue());
    proxySide.RunAll();
    EXPECT_EQ(0, listener.count);
}

TEST_F(MTProxyTest, RefusedConnectionLeavesAnUnconnectedProxyWithEmptyValues)
{
    targetSide.acceptInvoke = false;
    CRawParam param;
    param.value = 0.5f;
    CCaptureString text;
    text.SetValue("text");
    CCaptureCurve curve;
    curve.SetValue(Math::CConstantFunction(2.0f));
    CCaptureSurface surface;
    surface.SetValue(Math::CConstantBinaryFunction(3.0f));
    {
        CCaptureParamMTProxy paramProxy(&param, &proxySide, &targetSide);
        CConstCaptureStringMTProxy textProxy(&text, &proxySide, &targetSide);
        CConstCaptureCurveMTProxy curveProxy(&curve, &proxySide, &targetSide);
        CConstCaptureSurfaceMTProxy surfaceProxy(&surface, &proxySide, &targetSide);

        EXPECT_FALSE(paramProxy.IsConnected());
        EXPECT_FALSE(textProxy.IsConnected());
        EXPECT_FALSE(curveProxy.IsConnected());
        EXPECT_FALSE(surfaceProxy.IsConnected());
        EXPECT_EQ(0.0f, paramProxy.GetValue());
        EXPECT_STREQ("", textProxy.GetValue());
        EXPECT_EQ(5.0f, curveProxy.GetValue().Evaluate(5.0f));
        EXPECT_EQ(2.0f, surfaceProxy.GetValue().Evaluate(1.0f, 3.0f));

        // Not listening: target changes queue nothing.
        param.SetValue(0.75f);
        text.SetValue("other");
        curve.SetValue(Math::CConstantFunction(4.0f));
        EXPECT_EQ(0, proxySide.GetPendingCount());

        // A refused write changes nothing on either side.
        CCountingCommand listener;
        paramProxy.GetValueChangedEvent().AddListener(&listener);
        paramProxy.SetValue(0.25f);
        paramProxy.BeginCapture();
        EXPECT_EQ(0, listener.count);
        EXPECT_EQ(0.0f, paramProxy.GetValue());
        EXPECT_FALSE(paramProxy.IsCaptured());
        EXPECT_EQ(0.75f, param.value);
        EXPECT_FALSE(param.IsCaptured());
    }
}

TEST_F(MTProxyTest, RefusedDisconnectionStillRemovesTheListeners)
{
    CRawParam param;
    CCaptureCurve curve;
    {
        CConstCaptureParamMTProxy paramProxy(&param, &proxySide, &targetSide);
        CConstCaptureCurveMTProxy curveProxy(&curve, &proxySide, &targetSide);
        targetSide.acceptInvoke = false;
    }
    // A listener left behind would run on the destroyed proxies.
    param.SetValue(0.5f);
    param.BeginCapture();
    curve.SetValue(Math::CConstantFunction(1.0f));
    EXPECT_EQ(0, proxySide.GetPendingCount());
}

TEST_F(MTProxyTest, QueuedCommandsOfADestroyedProxyDoNothing)
{
    CRawParam param;
    CCaptureCurve curve;
    CCaptureString text;
    {
        CConstCaptureParamMTProxy paramProxy(&param, &proxySide, &targetSide);
        CConstCaptureCurveMTProxy curveProxy(&curve, &proxySide, &targetSide);
        CConstCaptureStringMTProxy textProxy(&text, &proxySide, &targetSide);
        param.SetValue(0.5f);
        param.BeginCapture();
        curve.SetValue(Math::CConstantFunction(1.0f));
        text.SetValue("queued");
        EXPECT_EQ(4, proxySide.GetPendingCount());
    }
    // Run after the proxies are gone: the forwarded updates find the gate shut.
    proxySide.RunAll();
    EXPECT_EQ(0, proxySide.GetPendingCount());
}

TEST_F(MTProxyTest, RefusedCurveUpdateIsQueuedAgainByTheNextChange)
{
    CCaptureCurve curve;
    CConstCaptureCurveMTProxy proxy(&curve, &proxySide, &targetSide);
    CCountingCommand listener;
    proxy.GetValueChangedEvent().AddListener(&listener);

    proxySide.acceptAsync = false;
    curve.SetValue(Math::CConstantFunction(1.0f));
    EXPECT_EQ(0, proxySide.GetPendingCount());

    proxySide.acceptAsync = true;
    curve.SetValue(Math::CConstantFunction(2.0f));
    EXPECT_EQ(1, proxySide.GetPendingCount());
    proxySide.RunAll();
    EXPECT_EQ(1, listener.count);
    EXPECT_EQ(2.0f, ValueOf(proxy.GetValue()));
}

TEST_F(MTProxyTest, ProxyIsHandedOverAndDeletedThroughItsProxyFace)
{
    CCaptureParam param;
    CCaptureCurve curve;
    std::unique_ptr<TICaptureObjectProxy<TConstParamFace, TParamFace>> paramProxy(
        new CCaptureParamMTProxy(&param, &proxySide, &targetSide));
    std::unique_ptr<TIConstCaptureObjectProxy<TConstCurveFace>> curveProxy(
        new CConstCaptureCurveMTProxy(&curve, &proxySide, &targetSide));
    TParamFace& writable = *paramProxy;
    writable.SetValue(0.0f);
    IProxyValueUpdate& update = *curveProxy;
    curve.SetValue(Math::CConstantFunction(7.0f));
    update.UpdateProxyValue();
    EXPECT_EQ(7.0f, ValueOf(curveProxy->GetValue()));
    paramProxy.reset();
    curveProxy.reset();
    proxySide.RunAll();
}
