/*
 * Runs the parameter and curve timer proxies against a source that a producer thread changes,
 * while the refresh ticks run on a message loop's own thread. A listener, called on the ticks,
 * reads the proxy and leaves its findings in atomics and events, which the test thread waits for
 * and then checks. Listeners are registered through RunOn, so registration cannot overlap a tick.
 * Ticks may merge many changes into one report, so the tests check the last value and the order of
 * values rather than one report for each change.
 */
#include "Orvel/DataModel/Objects/CaptureCurveTimerProxy.h"
#include "Orvel/DataModel/Objects/CaptureParamTimerProxy.h"

#include "Orvel/DataModel/Objects/CurveFactoryFake.h"
#include "Orvel/System/Event.h"
#include "Orvel/System/MessageLoop.h"
#include "ThreadTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>

using namespace Orvel;
using namespace Orvel::DataModel;
using namespace Orvel::DataModel::Objects;
using OrvelThreadTest::CFunctionCommand;
using OrvelThreadTest::CSharedParam;
using OrvelThreadTest::RunOn;
using OrvelThreadTest::WaitLimitMs;

namespace
{

// Small enough for a float to hold each whole number up to it exactly, so the equality checks
// against the last value need no tolerance.
constexpr int ChangeCount = 20000;

// The ticks run on a loop's thread; the source changes on a producer thread.
class TimerProxyThreadsTest : public ::testing::Test
{
protected:
    // RunOn waits for the loop to run its function, so the loop has to be running before a test
    // body begins.
    void SetUp() override { timerLoop.Start(); }

    // Waits until the loop has run 'count' more ticks of a timer of the same
    // period as the proxy's, then until whatever ran on the loop meanwhile
    // has ended.
    bool WaitForTicks(int count)
    {
        // The event, the count and the command live on this stack frame and the timer calls into
        // them, so the timer has to be gone before the function returns.
        System::CEvent done;
        std::atomic<int> left{count};
        CFunctionCommand counter(
            [&]
            {
                // The event is set just when the count hits zero: for a count of 2 the ticks give
                // 1, then 0, and a further tick before the removal gives -1 and does nothing.
                if (--left == 0)
                    done.Set();
            });
        Core::ICommand* command = &counter;
        timerLoop.AddTimer(Period, command);
        const bool ticked = done.TryWait(WaitLimitMs);
        timerLoop.RemoveTimer(command, false);
        return ticked && RunOn(timerLoop, [] {});
    }

    static constexpr int Period = 5;
    System::CMessageLoop timerLoop;
};

// Counts the proxy's value notifications on the tick thread and remembers
// the value read at the last one. Registered on the tick thread.
template <class Proxy> class CListener : public virtual Core::ICommand
{
public:
    CListener(Proxy& proxy, System::CMessageLoop& loop, std::function<float(Proxy&)> read)
        : proxy(proxy), read(std::move(read))
    {
        // Waits for the loop, so the listener is in place once the constructor returns. The lambda
        // needs this->proxy because a plain proxy would name the constructor's parameter, which it
        // does not capture. The listener never removes itself; the test has to do so before it is
        // destroyed.
        registered = RunOn(loop, [this] { this->proxy.GetValueChangedEvent().AddListener(this); });
    }
    void Execute() override
    {
        const float value = read(proxy);
        // Skipping values is fine, an older value after a newer one is not: 1, 7, 20000 counts
        // nothing, while 7 followed by 3 counts one step back.
        if (value < last.load())
            ++wentBack;
        last.store(value);
        ++count;
        // Set after the value and the count are stored, so a thread woken by it finds both up to
        // date.
        heard.Set();
        if (value == static_cast<float>(ChangeCount))
            reachedEnd.Set();
    }

    Proxy& proxy;
    std::function<float(Proxy&)> read;
    bool registered = false;
    std::atomic<int> count{0};
    std::atomic<int> wentBack{0};
    std::atomic<float> last{0.0f};
    System::CEvent heard;
    System::CEvent reachedEnd;
};

} // namespace

TEST_F(TimerProxyThreadsTest, ParameterChangedAsFastAsPossibleIsReportedOnTheTicks)
{
    // Declared before the proxy, which is given its address, and therefore destroyed after it.
    CSharedParam source;
    CConstCaptureParamTimerProxy proxy(&source, &timerLoop);
    ASSERT_TRUE(RunOn(timerLoop, [&] { proxy.SetRefreshTime(Period); }));
    CListener<CConstCaptureParamTimerProxy> listener(
        proxy, timerLoop, [](CConstCaptureParamTimerProxy& p) { return p.GetValue(); });

    std::thread producer(
        [&]
        {
            // Starts at 1 because the source already holds 0 and notifies only when the value
            // differs.
            for (int i = 1; i <= ChangeCount; ++i)
                source.SetValue(static_cast<float>(i));
        });
    producer.join();
    // However many changes the ticks skipped, the last one has to be reported; otherwise this wait
    // times out.
    EXPECT_TRUE(listener.reachedEnd.TryWait(WaitLimitMs));
    // Two further ticks give a late, outdated report the chance to show up in wentBack.
    ASSERT_TRUE(WaitForTicks(2));
    EXPECT_EQ(0, listener.wentBack.load());
    EXPECT_LE(1, listener.count.load());
    ASSERT_TRUE(RunOn(timerLoop, [&] { proxy.GetValueChangedEvent().RemoveListener(&listener); }));
}

TEST_F(TimerProxyThreadsTest, PausedProxyReportsWhatHappenedOnceResumed)
{
    CSharedParam source;
    CCaptureParamTimerProxy proxy(&source, &timerLoop);
    ASSERT_TRUE(RunOn(timerLoop, [&] { proxy.SetRefreshTime(Period); }));
    CListener<CCaptureParamTimerProxy> listener(proxy, timerLoop,
                                                [](CCaptureParamTimerProxy& p) { return p.GetValue(); });
    std::atomic<int> begins{0}, ends{0};
    CFunctionCommand onBegin([&] { ++begins; }), onEnd([&] { ++ends; });
    ASSERT_TRUE(listener.registered);
    ASSERT_TRUE(RunOn(timerLoop,
                      [&]
                      {
                          proxy.GetCaptureBeginEvent().AddListener(&onBegin);
                          proxy.GetCaptureEndEvent().AddListener(&onEnd);
                      }));

    std::thread first([&] { source.SetValue(1.0f); });
    first.join();
    // One report before the pause proves that the path from source to listener works, so the
    // silence afterwards means something.
    ASSERT_TRUE(listener.heard.TryWait(WaitLimitMs));
    ASSERT_TRUE(WaitForTicks(1));

    // Paused from another thread than the ticks'.
    proxy.SetPaused(true);
    // A tick may have been running when the proxy was paused. Once the loop has run this empty
    // function that tick has ended, and heardBefore includes its report.
    ASSERT_TRUE(RunOn(timerLoop, [] {}));
    const int heardBefore = listener.count.load();
    // The event is still set from the first value; without the reset the wait after resuming would
    // succeed at once.
    listener.heard.Reset();
    std::thread producer(
        [&]
        {
            source.BeginCapture();
            // Makes 19,999 changes, from 2 to 20000, which have to come out as a single report
            // after the pause.
            for (int i = 2; i <= ChangeCount; ++i)
                source.SetValue(static_cast<float>(i));
        });
    producer.join();
    ASSERT_TRUE(WaitForTicks(3));
    EXPECT_EQ(heardBefore, listener.count.load());
    EXPECT_EQ(0, begins.load());
    // The source is captured by now, but the proxy keeps showing the state from before the pause.
    EXPECT_FALSE(proxy.IsCaptured());

    proxy.SetPaused(false);
    EXPECT_TRUE(listener.heard.TryWait(WaitLimitMs));
    ASSERT_TRUE(WaitForTicks(3));
    // Everything that happened while paused, in one report.
    EXPECT_EQ(heardBefore + 1, listener.count.load());
    EXPECT_EQ(static_cast<float>(ChangeCount), listener.last.load());
    EXPECT_EQ(1, begins.load());
    EXPECT_TRUE(proxy.IsCaptured());

    std::thread ender([&] { source.EndCapture(); });
    ender.join();
    ASSERT_TRUE(WaitForTicks(2));
    EXPECT_EQ(1, ends.load());
    EXPECT_EQ(0, listener.wentBack.load());
    // The listeners are destroyed before the proxy, being declared after it, so they are taken off
    // its events first, on the thread that calls them.
    ASSERT_TRUE(RunOn(timerLoop,
                      [&]
                      {
                          proxy.GetValueChangedEvent().RemoveListener(&listener);
                          proxy.GetCaptureBeginEvent().RemoveListener(&onBegin);
                          proxy.GetCaptureEndEvent().RemoveListener(&onEnd);
                      }));
}

TEST_F(TimerProxyThreadsTest, CurveReplacedAsFastAsPossibleIsCopiedOnTheTicks)
{
    OrvelTest::CCurveFactoryFake factory;
    CConstCaptureCurveTimerProxy proxy(&factory, &timerLoop);
    ASSERT_TRUE(RunOn(timerLoop, [&] { proxy.SetRefreshTime(Period); }));
    // The source sets constant curves, so evaluating at 0 gives back the number of the change and
    // the listener can compare curves like plain values.
    CListener<CConstCaptureCurveTimerProxy> listener(
        proxy, timerLoop, [](CConstCaptureCurveTimerProxy& p) { return p.GetValue().Evaluate(0.0f); });

    std::thread producer(
        [&]
        {
            for (int i = 1; i <= ChangeCount; ++i)
                factory.SetConstant(static_cast<float>(i));
        });
    producer.join();
    EXPECT_TRUE(listener.reachedEnd.TryWait(WaitLimitMs));
    ASSERT_TRUE(WaitForTicks(2));
    EXPECT_EQ(0, listener.wentBack.load());
    // The curve is read on the tick thread, as the listener does it, so no tick can run during the
    // check.
    ASSERT_TRUE(RunOn(timerLoop,
                      [&]
                      {
                          EXPECT_EQ(static_cast<float>(ChangeCount), proxy.GetValue().Evaluate(0.0f));
                          proxy.GetValueChangedEvent().RemoveListener(&listener);
                      }));
}

TEST_F(TimerProxyThreadsTest, ProxyDestroyedWhileTheSourceChangesAndTheTicksRun)
{
    CSharedParam source;
    std::atomic<bool> stop{false};
    std::thread producer(
        [&]
        {
            float value = 0.0f;
            while (!stop.load())
                source.SetValue(value += 1.0f);
        });
    for (int round = 0; round < 20; ++round)
    {
        auto proxy = std::make_unique<CConstCaptureParamTimerProxy>(&source, &timerLoop);
        proxy->SetRefreshTime(1);
        System::CEvent heard;
        // Declared after the proxy, so at the end of the round it would be destroyed first. The
        // explicit reset below destroys the proxy while the listener and its event still exist.
        CFunctionCommand listener([&] { heard.Set(); });
        ASSERT_TRUE(RunOn(timerLoop, [&] { proxy->GetValueChangedEvent().AddListener(&listener); }));
        // Waiting for a report makes sure that ticks are really being delivered before the proxy
        // is destroyed.
        EXPECT_TRUE(heard.TryWait(WaitLimitMs));
        // Destroyed on another thread than the ticks': the timer is removed
        // first, waiting for a running tick.
        proxy.reset();
    }
    // The producer uses the source and the flag by reference, so it has to be stopped and joined
    // before they go out of scope.
    stop.store(true);
    producer.join();
}
