/*
 * Pins down how timer proxies pass on the events of a parameter or a curve factory. Changes made
 * at the source are collected and reported on the next tick, while writes made through a
 * read/write proxy are reported within the call and must not come up again on the tick. A
 * parameter proxy reads its value straight from the source, but a curve proxy holds a copy of the
 * curve that it renews on ticks. The tests move time by hand and compare a text log of the events,
 * which checks their number and their order together. Pausing, refresh periods, destruction and
 * the switch wrappers for the paused state are covered as well.
 */
#include "Orvel/DataModel/Objects/CaptureCurveTimerProxy.h"
#include "Orvel/DataModel/Objects/CaptureParamTimerProxy.h"
#include "Orvel/DataModel/Objects/TimerProxyPropertyWrappers.h"

#include "CurveFactoryFake.h"
#include "ManualTimer.h"
#include "Orvel/CoreUtilities/DestroyAdapter.h"
#include "Orvel/DataModel/CreateCaptureValueWrapper.h"
#include "Orvel/DataModel/Objects/CaptureParam.h"
#include "Orvel/Math/ConstantFunction.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

// Every member of the three "paused" rows compiles.
template class Orvel::DataModel::TCaptureValueWrapper<
    Orvel::DataModel::Objects::CCaptureParamTimerProxy, Orvel::DataModel::Objects::IConstParamInfo,
    Orvel::DataModel::Objects::CParamInfo, bool, bool, Orvel::Core::CEventProvider>;
template class Orvel::DataModel::TCaptureValueWrapper<
    Orvel::DataModel::Objects::CConstCaptureParamTimerProxy, Orvel::DataModel::Objects::IConstParamInfo,
    Orvel::DataModel::Objects::CParamInfo, bool, bool, Orvel::Core::CEventProvider>;
template class Orvel::DataModel::TCaptureValueWrapper<
    Orvel::DataModel::Objects::CConstCaptureCurveTimerProxy, Orvel::DataModel::Objects::IConstParamInfo,
    Orvel::DataModel::Objects::CParamInfo, bool, bool, Orvel::Core::CEventProvider>;

using namespace Orvel;
using namespace Orvel::DataModel;
using namespace Orvel::DataModel::Objects;
using OrvelTest::CCurveFactoryFake;
using OrvelTest::CManualTimer;

namespace
{

// Records the proxy's events in order.
class CEventLog
{
public:
    // A template, so that it takes parameter and curve proxies alike. Calling it again destroys
    // the former listeners, so a proxy followed earlier must be gone by then; the log itself has
    // to outlive the proxies it follows.
    template <class P> void Follow(P& proxy)
    {
        begin = std::make_unique<CEntry>(this, "begin");
        value = std::make_unique<CEntry>(this, "value");
        end = std::make_unique<CEntry>(this, "end");
        proxy.GetCaptureBeginEvent().AddListener(begin.get());
        proxy.GetValueChangedEvent().AddListener(value.get());
        proxy.GetCaptureEndEvent().AddListener(end.get());
    }
    // Clears the text as it hands it out, so each check covers just the events since the previous
    // call.
    std::string Take()
    {
        std::string taken = text;
        text.clear();
        return taken;
    }

private:
    // A command gets no argument that tells which event ran it, so there is one entry for each
    // event, and its name goes into the shared text.
    class CEntry : public virtual Core::ICommand
    {
    public:
        CEntry(CEventLog* log, const char* name) : log(log), name(name) {}
        void Execute() override
        {
            // Names are separated by single blanks, so a begin followed by a value reads "begin
            // value".
            if (!log->text.empty())
                log->text += " ";
            log->text += name;
        }
        CEventLog* log;
        const char* name;
    };

    std::string text;
    std::unique_ptr<CEntry> begin, value, end;
};

class CCounter : public virtual Core::ICommand
{
public:
    void Execute() override { ++count; }
    int count = 0;
};

class TimerProxyTest : public ::testing::Test
{
protected:
    // Leaves room for the values that the tests write to the parameter, which go up to 5.
    TimerProxyTest() { param.GetOwnInfo().SetMax(10.0f); }

    // Equals the proxies' default refresh time, so one call makes each of them tick once.
    void Tick() { timer.Advance(50.0); }

    CManualTimer timer;
    CCaptureParam param;
    CCurveFactoryFake factory;
    CEventLog log;
};

} // namespace

TEST_F(TimerProxyTest, ManyChangesBetweenTicksGiveOneNotification)
{
    CConstCaptureParamTimerProxy proxy(&param, &timer);
    log.Follow(proxy);
    for (int i = 1; i <= 5; ++i)
        param.SetValue(static_cast<float>(i));
    // Only the notification waits for the tick; the value itself is read through and is current at
    // once.
    EXPECT_EQ(5.0f, proxy.GetValue());
    EXPECT_EQ("", log.Take());
    Tick();
    EXPECT_EQ("value", log.Take());
    // The first tick used up the pending change, so a second one has nothing to report.
    Tick();
    EXPECT_EQ("", log.Take());

    // Set back before the tick: still reported.
    param.SetValue(1.0f);
    param.SetValue(5.0f);
    Tick();
    // The proxy remembers that a change took place, not which value it reported last. The
    // parameter went from 5 to 1 and back to 5, and that still gives one event.
    EXPECT_EQ("value", log.Take());
}

TEST_F(TimerProxyTest, CurveProxyCopiesTheFactorysCurveOnTheTick)
{
    factory.SetConstant(1.0f);
    CConstCaptureCurveTimerProxy proxy(&factory, &timer);
    log.Follow(proxy);
    EXPECT_EQ(1.0f, proxy.GetValue().Evaluate(0.0f));
    // The addresses are compared: the proxy hands out the factory's own info, not a copy.
    EXPECT_EQ(&factory.GetCurveInfo(), &proxy.GetInfo());
    // Taken after construction, so that the curves made up to here do not count below.
    const int copies = factory.created.load();

    factory.SetConstant(2.0f);
    factory.SetConstant(3.0f);
    // Between ticks the proxy still shows its old copy, unlike a parameter proxy, whose value
    // changes at once.
    EXPECT_EQ(1.0f, proxy.GetValue().Evaluate(0.0f));
    Tick();
    EXPECT_EQ("value", log.Take());
    EXPECT_EQ(3.0f, proxy.GetValue().Evaluate(0.0f));
    // Two changes cost one copy, made on the tick from the latest curve; the 2 is never seen by a
    // listener.
    EXPECT_EQ(copies + 1, factory.created.load());

    // Unchanged: no copy, no notification.
    Tick();
    EXPECT_EQ("", log.Take());
    EXPECT_EQ(copies + 1, factory.created.load());
}

TEST_F(TimerProxyTest, CurveCopyThatCannotBeMadeKeepsThePreviousOneAndIsRetried)
{
    factory.SetConstant(1.0f);
    CConstCaptureCurveTimerProxy proxy(&factory, &timer);
    log.Follow(proxy);
    factory.SetConstant(2.0f);
    factory.refuseCopies = true;
    Tick();
    // The value shown by the proxy did not change, so there must be no event either. The change
    // stays pending.
    EXPECT_EQ("", log.Take());
    EXPECT_EQ(1.0f, proxy.GetValue().Evaluate(0.0f));
    factory.refuseCopies = false;
    // Nothing new happened at the factory since the failed tick; the pending change alone makes
    // the proxy try again.
    Tick();
    EXPECT_EQ("value", log.Take());
    EXPECT_EQ(2.0f, proxy.GetValue().Evaluate(0.0f));
}

TEST_F(TimerProxyTest, PausedProxyReportsNothingUntilResumed)
{
    CConstCaptureParamTimerProxy paramProxy(&param, &timer);
    CConstCaptureCurveTimerProxy curveProxy(&factory, &timer);
    // The second proxy has a log of its own, since one shared text would not tell whose event came
    // first.
    CEventLog curveLog;
    log.Follow(paramProxy);
    curveLog.Follow(curveProxy);
    EXPECT_FALSE(paramProxy.IsPaused());

    paramProxy.SetPaused(true);
    curveProxy.SetPaused(true);
    EXPECT_TRUE(paramProxy.IsPaused());
    param.SetValue(0.5f);
    param.BeginCapture();
    factory.SetConstant(4.0f);
    Tick();
    Tick();
    EXPECT_EQ("", log.Take());
    EXPECT_EQ("", curveLog.Take());
    // The parameter is captured by now, but the proxy answers with the state it has reported,
    // which a paused proxy does not bring up to date.
    EXPECT_FALSE(paramProxy.IsCaptured());

    paramProxy.SetPaused(false);
    curveProxy.SetPaused(false);
    Tick();
    // What happened during the pause is kept and delivered on the first tick after it. The value
    // was written before the capture began, yet the begin comes first: the order within a tick is
    // fixed by the kind of event, not by time.
    EXPECT_EQ("begin value", log.Take());
    EXPECT_EQ("value", curveLog.Take());
    EXPECT_EQ(4.0f, curveProxy.GetValue().Evaluate(0.0f));
    Tick();
    EXPECT_EQ("", log.Take());
}

TEST_F(TimerProxyTest, CapturesAreReportedOnTheTicks)
{
    struct SCase
    {
        const char* name;
        bool curve;
    };
    for (const SCase& row : {SCase{"parameter", false}, SCase{"curve", true}})
    {
        SCOPED_TRACE(row.name);
        std::unique_ptr<TIConstCaptureObjectProxy<TIConstCaptureObject<float, IConstParamInfo>>> paramProxy;
        std::unique_ptr<CConstCaptureCurveTimerProxy> curveProxy;
        // Both sources share this interface, so the same gesture steps run on either of them.
        Core::ICapture* source = &param;
        if (row.curve)
        {
            // The proxy lives for one pass of the loop. It is gone before the next pass calls
            // Follow, which replaces the listeners it was using.
            curveProxy = std::make_unique<CConstCaptureCurveTimerProxy>(&factory, &timer);
            log.Follow(*curveProxy);
            source = &factory;
        }
        else
        {
            paramProxy = std::make_unique<CConstCaptureParamTimerProxy>(&param, &timer);
            log.Follow(*paramProxy);
        }

        // Begun and ended between two ticks: nothing.
        source->BeginCapture();
        source->EndCapture();
        Tick();
        // Captured state is compared on the tick with the state reported last, so a gesture that
        // fits between two ticks cancels out. A value change set back in the same way would be
        // reported.
        EXPECT_EQ("", log.Take());

        // Begun before one tick, ended before the next.
        source->BeginCapture();
        Tick();
        EXPECT_EQ("begin", log.Take());
        source->EndCapture();
        Tick();
        EXPECT_EQ("end", log.Take());

        // A change inside a gesture comes after the begin of its tick.
        source->BeginCapture();
        // The source has to get a value it does not hold yet, or there would be no change to
        // report; the parameter therefore moves up by 1 from where it is.
        if (row.curve)
            factory.SetConstant(7.0f);
        else
            param.SetValue(param.GetValue() + 1.0f);
        Tick();
        EXPECT_EQ("begin value", log.Take());
        source->EndCapture();
        Tick();
        EXPECT_EQ("end", log.Take());
    }
}

TEST_F(TimerProxyTest, CaptureEndedAndValueChangedOnOneTickReportsValueFirst)
{
    CConstCaptureParamTimerProxy proxy(&param, &timer);
    log.Follow(proxy);
    param.BeginCapture();
    Tick();
    EXPECT_EQ("begin", log.Take());
    param.SetValue(1.0f);
    param.EndCapture();
    Tick();
    // The end comes last, so a listener gets the final value while the gesture still counts as
    // open.
    EXPECT_EQ("value end", log.Take());
}

TEST_F(TimerProxyTest, ParameterWritesReportAtOnceAndNotAgainOnTheTick)
{
    CCaptureParamTimerProxy proxy(&param, &timer);
    log.Follow(proxy);

    // The source's value and nothing pending: nothing to report.
    proxy.SetValue(0.0f);
    EXPECT_EQ("", log.Take());

    proxy.SetValue(0.5f);
    EXPECT_EQ("value", log.Take());
    // The write goes on to the source, whose own change event must not be left pending; otherwise
    // the tick below would report the same change a second time.
    EXPECT_EQ(0.5f, param.GetValue());
    Tick();
    EXPECT_EQ("", log.Take());

    // The same value while a change waits for the tick: reported now.
    param.SetValue(0.25f);
    // This write changes nothing at the source, but it brings the waiting report forward and uses
    // it up, so the tick stays silent.
    proxy.SetValue(0.25f);
    EXPECT_EQ("value", log.Take());
    Tick();
    EXPECT_EQ("", log.Take());

    proxy.BeginCapture();
    // A second begin or end in a row adds no event.
    proxy.BeginCapture();
    EXPECT_TRUE(param.IsCaptured());
    EXPECT_EQ("begin", log.Take());
    Tick();
    EXPECT_EQ("", log.Take());
    proxy.EndCapture();
    proxy.EndCapture();
    EXPECT_FALSE(param.IsCaptured());
    EXPECT_EQ("end", log.Take());
    Tick();
    EXPECT_EQ("", log.Take());
}

TEST_F(TimerProxyTest, CurveWritesStoreInTheFactoryAndReportAtOnce)
{
    CCaptureCurveTimerProxy proxy(&factory, &timer);
    log.Follow(proxy);
    // The function is a temporary that is gone after this statement, so the proxy and the factory
    // must not depend on it afterwards.
    proxy.SetValue(Math::CConstantFunction(6.0f));
    EXPECT_EQ("value", log.Take());
    EXPECT_EQ(6.0f, proxy.GetValue().Evaluate(0.0f));
    // CreateCurve gives a new function that the caller owns. It shows that the write reached the
    // factory and not just the proxy's copy.
    std::unique_ptr<Math::IFunction> stored(factory.CreateCurve());
    EXPECT_EQ(6.0f, stored->Evaluate(0.0f));
    Tick();
    EXPECT_EQ("", log.Take());

    // The proxy's own curve as the new value.
    proxy.SetValue(proxy.GetValue());
    EXPECT_EQ("value", log.Take());
    EXPECT_EQ(6.0f, proxy.GetValue().Evaluate(0.0f));

    proxy.BeginCapture();
    EXPECT_TRUE(factory.IsCaptured());
    EXPECT_EQ("begin", log.Take());
    proxy.EndCapture();
    EXPECT_EQ("end", log.Take());
}

TEST_F(TimerProxyTest, RefreshTimeIsTheLastPeriodGivenAndNeverZero)
{
    CConstCaptureParamTimerProxy proxy(&param, &timer);
    EXPECT_EQ(50, proxy.GetRefreshTime());
    EXPECT_EQ(1, timer.GetTimerCount());

    struct SCase
    {
        int given;
        int used;
    };
    // Zero and negative periods select the default of 50 rather than keeping the previous one: the
    // 0 follows a 20 and still gives 50.
    for (const SCase& row : {SCase{20, 20}, SCase{0, 50}, SCase{-5, 50}, SCase{1000, 1000}})
    {
        SCOPED_TRACE(row.given);
        proxy.SetRefreshTime(row.given);
        EXPECT_EQ(row.used, proxy.GetRefreshTime());
        // A new period replaces the registration on the timer instead of adding another.
        EXPECT_EQ(1, timer.GetTimerCount());
    }

    // The tick follows the new period.
    log.Follow(proxy);
    proxy.SetRefreshTime(200);
    param.SetValue(1.0f);
    // Three of the old default periods pass without a report; the tick comes when the full 200 ms
    // are over.
    timer.Advance(150.0);
    EXPECT_EQ("", log.Take());
    timer.Advance(50.0);
    EXPECT_EQ("value", log.Take());
}

TEST_F(TimerProxyTest, ProxyStartsFromTheSourcesCapturedStateAndLeavesNothingBehind)
{
    // Both gestures begin before the proxies exist, so no begin event can reach them and they have
    // to ask the sources for their state.
    param.BeginCapture();
    factory.BeginCapture();
    {
        // The proxies are held through their template bases, so leaving the block also checks that
        // destruction through those types cleans up completely.
        std::unique_ptr<TICaptureObjectTimerProxy<TIConstCaptureObject<float, IConstParamInfo>,
                                                  TICaptureObject<float, IConstParamInfo>>>
            paramProxy(new CCaptureParamTimerProxy(&param, &timer));
        std::unique_ptr<
            TIConstCaptureObjectTimerProxy<TIConstCaptureObject<const Math::IFunction&, IConstCurveInfo>>>
            curveProxy(new CConstCaptureCurveTimerProxy(&factory, &timer));
        EXPECT_TRUE(paramProxy->IsCaptured());
        EXPECT_TRUE(curveProxy->IsCaptured());
        EXPECT_EQ(&param.GetInfo(), &paramProxy->GetInfo());
        EXPECT_EQ(2, timer.GetTimerCount());
    }
    EXPECT_EQ(0, timer.GetTimerCount());
    // A listener left behind would run on the destroyed proxies.
    param.EndCapture();
    // The sources outlive the proxies and go on raising events.
    param.SetValue(0.0f);
    factory.SetConstant(1.0f);
    factory.EndCapture();
    Tick();
}

TEST_F(TimerProxyTest, PausedRowsSwitchTheProxiesAndReportEveryWrite)
{
    CCaptureParamTimerProxy input(&param, &timer);
    CConstCaptureParamTimerProxy output(&param, &timer);
    CConstCaptureCurveTimerProxy curve(&factory, &timer);
    // One description serves all three rows: it is set on the wrapper built by hand and passed to
    // the creating function for the other two.
    CParamInfo info(eParamSwitch, 0.0f, 1.0f, 0.0f, "paused");

    // The read/write parameter proxy's row is built by its constructor.
    CCaptureParamTimerProxyPausedWrapper inputPaused(&input, &CCaptureParamTimerProxy::IsPaused,
                                                     &CCaptureParamTimerProxy::SetPaused, nullptr, nullptr);
    inputPaused.GetOwnInfo().Set(info);
    std::unique_ptr<TICaptureObjectWrapper<float, IConstParamInfo>> outputPaused(CreateCaptureValueWrapper(
        &output, info, &CConstCaptureParamTimerProxy::IsPaused, &CConstCaptureParamTimerProxy::SetPaused));
    std::unique_ptr<TICaptureObjectWrapper<float, IConstParamInfo>> curvePaused(CreateCaptureValueWrapper(
        &curve, info, &CConstCaptureCurveTimerProxy::IsPaused, &CConstCaptureCurveTimerProxy::SetPaused));

    TICaptureObject<float, IConstParamInfo>* rows[] = {&inputPaused, outputPaused.get(), curvePaused.get()};
    for (int i = 0; i < 3; ++i)
    {
        SCOPED_TRACE(i);
        TICaptureObject<float, IConstParamInfo>& row = *rows[i];
        // Asks the proxy itself, so the check does not rely on the getter of the row under test.
        auto isPaused = [&] {
            return i == 0 ? input.IsPaused() : i == 1 ? output.IsPaused() : curve.IsPaused();
        };
        CCounter listener;
        row.GetValueChangedEvent().AddListener(&listener);
        EXPECT_EQ(0.0f, row.GetValue());
        // The bool setter turns 0.5 into true, and the row then reads 1.
        row.SetValue(0.5f);
        EXPECT_TRUE(isPaused());
        EXPECT_EQ(1.0f, row.GetValue());
        row.SetValue(1.0f);
        // The second write found the proxy paused already and is counted all the same, because
        // these rows have no event of the proxy to follow and report each write themselves.
        EXPECT_EQ(2, listener.count);
        row.SetValue(0.0f);
        EXPECT_FALSE(isPaused());
        EXPECT_EQ(3, listener.count);
        EXPECT_STREQ("paused", row.GetInfo().GetName());
    }
}

TEST(TimerProxyOwnershipTest, ProxiesAreDestroyedThroughADestroyAdapter)
{
    CManualTimer timer;
    CCaptureParam param;
    {
        // The adapter takes over the proxy through its interface type and destroys it at the end
        // of the block. The timer count falling back to 0 shows that the proxy's own clean-up ran.
        CoreUtilities::TDestroyAdapter<
            TIConstCaptureObjectTimerProxy<TIConstCaptureObject<float, IConstParamInfo>>>
            adapter(new CConstCaptureParamTimerProxy(&param, &timer));
        EXPECT_EQ(1, timer.GetTimerCount());
    }
    EXPECT_EQ(0, timer.GetTimerCount());
}
