/*
 * Puts load on proxies that mirror a parameter, curve or text of one message loop for readers on
 * another. A producer changes the target on its own loop while the proxy is created, read and
 * destroyed on the other, where its updates arrive as queued commands. The test thread mostly
 * steers: RunOn has a loop do some work and waits for it, InvokeAsync only queues, and events with
 * a time limit tell how far a loop has come. The tests cover reaching the last value, writes from
 * both sides, the order of capture events and destruction with updates still queued.
 */
#include "Orvel/DataModel/Objects/MTProxies.h"

#include "Orvel/DataModel/Objects/CaptureCurve.h"
#include "Orvel/DataModel/Objects/CaptureParam.h"
#include "Orvel/DataModel/Objects/CaptureString.h"
#include "Orvel/Math/ConstantFunction.h"
#include "Orvel/System/Event.h"
#include "Orvel/System/MessageLoop.h"
#include "Orvel/System/ThreadInvokerSerializer.h"
#include "ThreadTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <string>

using namespace Orvel;
using namespace Orvel::DataModel;
using namespace Orvel::DataModel::Objects;
using OrvelThreadTest::CFunctionCommand;
using OrvelThreadTest::RunOn;
using OrvelThreadTest::WaitLimitMs;

namespace
{

constexpr int ChangeCount = 20000;

// The target lives on one loop, the proxy on another.
class MTProxyThreadsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Both loops have to run before a test body starts, as it waits for commands carried out
        // on them.
        targetLoop.Start();
        proxyLoop.Start();
    }

    // Changes the target on its own thread as fast as it can, 1 to
    // ChangeCount, in chunks queued at once: synchronous calls of the proxy
    // side run between two chunks.
    void Produce(std::function<void(int)> change)
    {
        // Gives 200 commands of 100 changes each, the last covering 19901 to 20000. The calls only
        // queue them, so the changes are still going on when Produce returns and the caller has to
        // wait for their end.
        constexpr int Chunk = 100;
        for (int first = 1; first <= ChangeCount; first += Chunk)
            ASSERT_TRUE(targetLoop.InvokeAsync(new CFunctionCommand(
                                                   [change, first]
                                                   {
                                                       // The function and the first number are captured by
                                                       // value, since the command runs after Produce has
                                                       // returned. The second bound matters if ChangeCount
                                                       // is no multiple of Chunk.
                                                       for (int i = first;
                                                            i < first + Chunk && i <= ChangeCount; ++i)
                                                           change(i);
                                                   }),
                                               true));
    }

    System::CMessageLoop targetLoop;
    System::CMessageLoop proxyLoop;
};

// Reads a proxy on the proxy side: at each of its notifications and on a
// timer of the proxy's loop. The values read never go back, and the last
// value reached sets the event.
template <class Proxy> class CConsumer
{
public:
    // Subscribes and starts the timer at once, so it is to be built on the proxy's loop, where
    // Check runs from then on.
    CConsumer(Proxy& proxy, System::CMessageLoop& loop, std::function<int(Proxy&)> read)
        : proxy(proxy), loop(loop), read(std::move(read)), onChange(this, &CConsumer::Check),
          onTimer(new Core::TCommand<CConsumer>(this, &CConsumer::Check))
    {
        proxy.GetValueChangedEvent().AddListener(&onChange);
        loop.AddTimer(1, onTimer);
    }
    // On the proxy's loop.
    void Stop()
    {
        // Both callers of Check are cut off before the proxy goes; a timer left running would read
        // a proxy that no longer exists.
        loop.RemoveTimer(onTimer, true);
        proxy.GetValueChangedEvent().RemoveListener(&onChange);
    }

    // Many changes may fall between two reads, so skipped and repeated values are fine: 5, 9, 9
    // passes, while 9 followed by 5 counts as one step back.
    void Check()
    {
        const int value = read(proxy);
        if (value < last)
            ++wentBack;
        last = value;
        ++reads;
        if (value == ChangeCount)
            reachedEnd.Set();
    }

    Proxy& proxy;
    System::CMessageLoop& loop;
    std::function<int(Proxy&)> read;
    Core::TCommand<CConsumer> onChange;
    Core::ICommand* onTimer;
    // Starts below the first produced value, 1. Only Check uses it, on the proxy's loop, so it
    // needs no atomic; the two counters below are also read by the test thread.
    int last = 0;
    std::atomic<int> wentBack{0};
    std::atomic<int> reads{0};
    System::CEvent reachedEnd;
};

// The caller names Proxy, since it cannot be deduced from a lambda passed as std::function; Target
// is deduced. The produce function is expected to change the target up to ChangeCount, or the wait
// below runs out.
template <class Proxy, class Target>
void ProduceAndConsume(System::CMessageLoop& proxyLoop, System::CMessageLoop& targetLoop, Target& target,
                       std::function<int(Proxy&)> read, std::function<void()> produce)
{
    // Held out here so that they outlast the command that fills them; the test thread itself does
    // not read the proxy's value.
    std::unique_ptr<Proxy> proxy;
    std::unique_ptr<CConsumer<Proxy>> consumer;
    ASSERT_TRUE(RunOn(proxyLoop,
                      [&]
                      {
                          proxy = std::make_unique<Proxy>(&target, &proxyLoop, &targetLoop);
                          // Built in the same command as the proxy, so no queued update can run
                          // before the listener is in place.
                          consumer = std::make_unique<CConsumer<Proxy>>(*proxy, proxyLoop, read);
                      }));
    ASSERT_TRUE(proxy->IsConnected());
    produce();
    // Waits on the test thread, which leaves both loops free to work.
    EXPECT_TRUE(consumer->reachedEnd.TryWait(WaitLimitMs));
    ASSERT_TRUE(RunOn(proxyLoop,
                      [&]
                      {
                          consumer->Stop();
                          EXPECT_EQ(ChangeCount, read(*proxy));
                          // The proxy ends on its own loop. The consumer stays, because its
                          // counters are read below, and after Stop it no longer touches the
                          // proxy.
                          proxy.reset();
                      }));
    EXPECT_EQ(0, consumer->wentBack.load());
    // Without this, a consumer that never ran would pass the check for steps back.
    EXPECT_LT(0, consumer->reads.load());
}

} // namespace

TEST_F(MTProxyThreadsTest, ParameterChangedAsFastAsPossibleIsFollowedToTheEnd)
{
    CCaptureParam param;
    // The range has to hold the last value, as the consumer waits for exactly 20000. Whole numbers
    // of this size are exact in a float, so the cast back to int loses nothing.
    param.GetOwnInfo().SetMax(static_cast<float>(ChangeCount));
    ProduceAndConsume<CConstCaptureParamMTProxy>(
        proxyLoop, targetLoop, param,
        [](CConstCaptureParamMTProxy& proxy) { return static_cast<int>(proxy.GetValue()); },
        [&] { Produce([&param](int i) { param.SetValue(static_cast<float>(i)); }); });
}

TEST_F(MTProxyThreadsTest, CurveChangedAsFastAsPossibleIsFollowedToTheEnd)
{
    CCaptureCurve curve;
    // A constant curve has the same value everywhere, so evaluating it at 0 gives back the number
    // of the change.
    ProduceAndConsume<CConstCaptureCurveMTProxy>(
        proxyLoop, targetLoop, curve,
        [](CConstCaptureCurveMTProxy& proxy) { return static_cast<int>(proxy.GetValue().Evaluate(0.0f)); },
        [&]
        { Produce([&curve](int i) { curve.SetValue(Math::CConstantFunction(static_cast<float>(i))); }); });
}

TEST_F(MTProxyThreadsTest, TextChangedAsFastAsPossibleIsFollowedToTheEnd)
{
    CCaptureString text;
    // Each text is the number of its change, and atoi turns it back; a text without digits would
    // read as 0, which is where the consumer starts.
    ProduceAndConsume<CConstCaptureStringMTProxy>(
        proxyLoop, targetLoop, text,
        [](CConstCaptureStringMTProxy& proxy) { return std::atoi(proxy.GetValue()); },
        [&] { Produce([&text](int i) { text.SetValue(std::to_string(i).c_str()); }); });
}

TEST_F(MTProxyThreadsTest, WritesFromTheProxySideMeetChangesOfTheTargetSide)
{
    // The target side counts up while the proxy side writes: both end, and
    // the proxy ends showing the target's value.
    CCaptureParam param;
    // The proxy side writes up to 20000 + 199, above what the producer reaches, so the range is
    // doubled to 40000.
    param.GetOwnInfo().SetMax(static_cast<float>(2 * ChangeCount));
    std::unique_ptr<CCaptureParamMTProxy> proxy;
    ASSERT_TRUE(RunOn(proxyLoop, [&]
                      { proxy = std::make_unique<CCaptureParamMTProxy>(&param, &proxyLoop, &targetLoop); }));
    Produce([&param](int i) { param.SetValue(static_cast<float>(i)); });
    ASSERT_TRUE(RunOn(proxyLoop,
                      [&]
                      {
                          for (int i = 0; i < 200; ++i)
                          {
                              proxy->SetValue(static_cast<float>(ChangeCount + i));
                              // Each begin has its end in the same round, so after 200 rounds no
                              // capture may be left over, which is checked at the end.
                              proxy->BeginCapture();
                              proxy->EndCapture();
                          }
                      }));
    // A last write after the producer, then every queued update.
    ASSERT_TRUE(RunOn(targetLoop, [] {}));
    // With the producer finished, no later change can replace this 1, so target and proxy must
    // both end on it.
    ASSERT_TRUE(RunOn(proxyLoop, [&] { proxy->SetValue(1.0f); }));
    System::CEvent drained;
    // Queued behind the updates which that write caused; once it has run, the proxy has received
    // them.
    ASSERT_TRUE(proxyLoop.InvokeAsync(new CFunctionCommand([&] { drained.Set(); }), true));
    EXPECT_TRUE(drained.TryWait(WaitLimitMs));
    ASSERT_TRUE(RunOn(proxyLoop,
                      [&]
                      {
                          EXPECT_EQ(1.0f, proxy->GetValue());
                          EXPECT_FALSE(proxy->IsCaptured());
                          proxy.reset();
                      }));
    EXPECT_EQ(1.0f, param.GetValue());
}

TEST_F(MTProxyThreadsTest, CaptureToggledAsFastAsPossibleEndsMirrored)
{
    // Begun and ended many times on the target side while the proxy side
    // follows; the target ends captured, and so does the proxy, having
    // reported each begin before its end.
    CCaptureParam param;
    std::unique_ptr<CConstCaptureParamMTProxy> proxy;
    // Plain ints, because the listeners count on the proxy's loop and the final checks run there
    // too.
    int begins = 0, ends = 0, misordered = 0;
    CFunctionCommand onBegin(
        [&]
        {
            // A begin must be exactly one ahead of the ends: the first gives 1 against 0 + 1,
            // while a second begin with no end between gives 2 against 1 and is counted as
            // misordered.
            if (++begins != ends + 1)
                ++misordered;
        });
    CFunctionCommand onEnd(
        [&]
        {
            if (++ends != begins)
                ++misordered;
        });
    ASSERT_TRUE(RunOn(proxyLoop,
                      [&]
                      {
                          proxy =
                              std::make_unique<CConstCaptureParamMTProxy>(&param, &proxyLoop, &targetLoop);
                          // Added in the command that creates the proxy, before the producer
                          // starts, so the counts hold from the first begin.
                          proxy->GetCaptureBeginEvent().AddListener(&onBegin);
                          proxy->GetCaptureEndEvent().AddListener(&onEnd);
                      }));
    Produce(
        [&param](int i)
        {
            param.BeginCapture();
            // The last round, i = 20000, begins a capture and leaves it open, so the target ends
            // captured.
            if (i < ChangeCount)
                param.EndCapture();
        });
    ASSERT_TRUE(RunOn(targetLoop, [] {}));
    System::CEvent drained;
    ASSERT_TRUE(proxyLoop.InvokeAsync(new CFunctionCommand([&] { drained.Set(); }), true));
    EXPECT_TRUE(drained.TryWait(WaitLimitMs));
    ASSERT_TRUE(RunOn(proxyLoop,
                      [&]
                      {
                          EXPECT_TRUE(proxy->IsCaptured());
                          EXPECT_EQ(0, misordered);
                          // Asks only for one begin more than ends, not for 20000 of them, so it
                          // also holds if the proxy reports fewer pairs than the target made.
                          EXPECT_EQ(begins, ends + 1);
                          // Needed here: the proxy was declared before the two listeners and would
                          // otherwise outlive them, and be destroyed on the test thread.
                          proxy.reset();
                      }));
}

TEST_F(MTProxyThreadsTest, ProxyDestroyedWhileItsUpdatesAreQueued)
{
    CCaptureParam param;
    param.GetOwnInfo().SetMax(static_cast<float>(ChangeCount));
    CCaptureCurve curve;
    CCaptureString text;
    std::unique_ptr<CConstCaptureParamMTProxy> paramProxy;
    std::unique_ptr<CConstCaptureCurveMTProxy> curveProxy;
    std::unique_ptr<CConstCaptureStringMTProxy> textProxy;
    std::atomic<int> heardAfterDestruction{0};
    std::atomic<bool> destroyed{false};
    // Heard on the proxy's loop. Calls made before the flag is set are allowed; only later ones
    // are counted.
    OrvelThreadTest::CFunctionCommand listener(
        [&]
        {
            if (destroyed.load())
                ++heardAfterDestruction;
        });
    ASSERT_TRUE(
        RunOn(proxyLoop,
              [&]
              {
                  paramProxy = std::make_unique<CConstCaptureParamMTProxy>(&param, &proxyLoop, &targetLoop);
                  curveProxy = std::make_unique<CConstCaptureCurveMTProxy>(&curve, &proxyLoop, &targetLoop);
                  textProxy = std::make_unique<CConstCaptureStringMTProxy>(&text, &proxyLoop, &targetLoop);
                  paramProxy->GetValueChangedEvent().AddListener(&listener);
              }));

    // The proxy side is held while the destruction is queued; then the
    // producer starts on the target side, and half-way the proxy side goes
    // on. So every update that the producer queues waits behind the
    // destruction, which itself waits for the target side.
    System::CEvent release, halfWay;
    // Blocks the proxy's loop inside a command, so what follows piles up behind it. The time limit
    // keeps a failed test from hanging there.
    ASSERT_TRUE(proxyLoop.InvokeAsync(new CFunctionCommand([&] { release.TryWait(WaitLimitMs); }), true));
    int pendingAtDestruction = 0;
    ASSERT_TRUE(proxyLoop.InvokeAsync(new CFunctionCommand(
                                          [&]
                                          {
                                              paramProxy.reset();
                                              curveProxy.reset();
                                              textProxy.reset();
                                              // Set after all three are gone, so a notification
                                              // delivered during the destruction does not count as
                                              // late.
                                              destroyed.store(true);
                                              // Counts what still waits behind this command. It
                                              // must be above zero, or the test would not have had
                                              // any queued update outlive its proxy.
                                              pendingAtDestruction = proxyLoop.GetPendingRequestCount();
                                          }),
                                      true));
    // One single command rather than chunks, so that the destruction cannot get its turn on the
    // target side between two changes.
    ASSERT_TRUE(targetLoop.InvokeAsync(new CFunctionCommand(
                                           [&]
                                           {
                                               for (int i = 1; i <= ChangeCount; ++i)
                                               {
                                                   param.SetValue(static_cast<float>(i));
                                                   param.BeginCapture();
                                                   param.EndCapture();
                                                   curve.SetValue(
                                                       Math::CConstantFunction(static_cast<float>(i)));
                                                   text.SetValue(std::to_string(i).c_str());
                                                   // At change 10000 updates are already waiting on the
                                                   // proxy side while as many changes are still to
                                                   // come; only then is that side released.
                                                   if (i == ChangeCount / 2)
                                                       halfWay.Set();
                                               }
                                           }),
                                       true));
    ASSERT_TRUE(halfWay.TryWait(WaitLimitMs));
    release.Set();

    // Everything still queued runs now, on destroyed proxies' gates.
    System::CEvent drained;
    ASSERT_TRUE(proxyLoop.InvokeAsync(new CFunctionCommand([&] { drained.Set(); }), true));
    EXPECT_TRUE(drained.TryWait(WaitLimitMs));
    // The destruction stands before the drained command in the queue, so by now the flag and the
    // plain int are both written.
    EXPECT_TRUE(destroyed.load());
    EXPECT_LT(0, pendingAtDestruction);
    EXPECT_EQ(0, heardAfterDestruction.load());
}

TEST(MTProxyQueueThreadsTest, ProxyDestroyedWithUpdatesInAStoppedQueue)
{
    // The proxy side's queue is not drained while the target side produces;
    // the proxies go with the queue full, and the queue runs afterwards.
    System::CMessageLoop targetLoop;
    targetLoop.Start();
    // Collects the proxies' updates until Execute is called, which puts the moment they run in the
    // test's hands.
    System::CThreadInvokerSerializer proxyQueue(&targetLoop, nullptr);
    CCaptureParam param;
    param.GetOwnInfo().SetMax(static_cast<float>(ChangeCount));
    CCaptureCurve curve;
    {
        // The inner block ends the proxies' lives while their updates are still in the queue.
        CConstCaptureParamMTProxy paramProxy(&param, &proxyQueue, &targetLoop);
        CConstCaptureCurveMTProxy curveProxy(&curve, &proxyQueue, &targetLoop);
        // Returns after all 100 rounds, so the count below is final.
        ASSERT_TRUE(RunOn(targetLoop,
                          [&]
                          {
                              for (int i = 1; i <= 100; ++i)
                              {
                                  param.SetValue(static_cast<float>(i));
                                  curve.SetValue(Math::CConstantFunction(static_cast<float>(i)));
                              }
                          }));
        // Each parameter change and one coalesced curve update.
        EXPECT_EQ(101, proxyQueue.GetPendingCount());
    }
    proxyQueue.Start();
    // Runs updates whose proxies are gone, now on the test thread; they must be taken off the
    // queue without reaching a destroyed proxy.
    proxyQueue.Execute();
    EXPECT_EQ(0, proxyQueue.GetPendingCount());
}
