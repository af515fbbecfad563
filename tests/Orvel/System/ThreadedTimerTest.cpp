#include "Orvel/Core/Command.h"
#include "Orvel/System/MessageLoopThread.h"
#include "Orvel/System/ThreadedTimer.h"
#include "Orvel/System/TimerWithThreadSynchronization.h"

#include "SystemTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>

using namespace Orvel;
using namespace Orvel::System;
using SystemTest::CFunctionCommand;
using SystemTest::CRecordingInvoker;
using SystemTest::CRecordingProvider;
using SystemTest::WaitLimitMs;
using SystemTest::WaitUntil;

TEST(TimerWithThreadSynchronizationTest, TargetThatNeverRunsItsQueueIsOfferedEvery17Ticks)
{
    CRecordingProvider provider;
    CRecordingInvoker invoker;
    CTimerWithThreadSynchronization timer(&provider, &invoker);
    int runs = 0;
    CFunctionCommand command([&] { ++runs; });
    timer.AddTimer(10, &command);
    CTimerWithThreadSynchronization::CThreadSyncCommandAdapter* adapter = timer.FindAdapter(&command);
    ASSERT_NE(adapter, nullptr);
    EXPECT_TRUE(adapter->IsIdle());
    EXPECT_EQ(provider.PeriodOf(adapter), 10);

    provider.Tick();
    EXPECT_EQ(invoker.offers.load(), 1);
    EXPECT_FALSE(adapter->IsIdle());
    for (int tick = 0; tick < 16; ++tick)
    {
        provider.Tick();
    }
    EXPECT_EQ(invoker.offers.load(), 1);
    EXPECT_EQ(adapter->GetSkippedTicks(), 16);
    provider.Tick(); // the 17th tick after the first offer
    EXPECT_EQ(invoker.offers.load(), 2);
    for (int tick = 0; tick < 17; ++tick)
    {
        provider.Tick();
    }
    EXPECT_EQ(invoker.offers.load(), 3);
    EXPECT_EQ(runs, 0);
}

TEST(TimerWithThreadSynchronizationTest, ForwardedCallRunsTheCommandAndMakesTheTimerIdle)
{
    CRecordingProvider provider;
    CRecordingInvoker invoker;
    CTimerWithThreadSynchronization timer(&provider, &invoker);
    int runs = 0;
    CFunctionCommand command([&] { ++runs; });
    timer.AddTimer(10, &command);
    provider.Tick();
    provider.Tick(); // dropped: the first call is outstanding
    EXPECT_EQ(invoker.QueuedCount(), 1);
    invoker.RunQueued();
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(timer.FindAdapter(&command)->IsIdle());
    provider.Tick();
    EXPECT_EQ(invoker.offers.load(), 2);
    invoker.RunQueued();
    EXPECT_EQ(runs, 2);
}

TEST(TimerWithThreadSynchronizationTest, AddingAgainChangesThePeriodOfTheSameAdapter)
{
    CRecordingProvider provider;
    CRecordingInvoker invoker;
    CTimerWithThreadSynchronization timer(&provider, &invoker);
    CFunctionCommand command([] {});
    timer.AddTimer(10, &command);
    auto* adapter = timer.FindAdapter(&command);
    timer.AddTimer(70, &command);
    EXPECT_EQ(timer.FindAdapter(&command), adapter);
    EXPECT_EQ(provider.PeriodOf(adapter), 70);
    EXPECT_EQ(provider.timers.size(), 1u);
    timer.AddTimer(10, nullptr);
    EXPECT_EQ(provider.timers.size(), 1u);
}

TEST(TimerWithThreadSynchronizationTest, QueuedCallOfARemovedTimerDoesNothing)
{
    CRecordingProvider provider;
    CRecordingInvoker invoker;
    CTimerWithThreadSynchronization timer(&provider, &invoker);
    std::atomic<int> destroyed{0};
    int runs = 0;
    Core::ICommand* command = new CFunctionCommand([&] { ++runs; }, &destroyed);
    timer.AddTimer(10, command);
    provider.Tick();
    timer.RemoveTimer(command, true);
    EXPECT_EQ(command, nullptr);
    EXPECT_EQ(destroyed.load(), 1);
    EXPECT_TRUE(provider.timers.empty()); // the provider destroyed the adapter
    invoker.RunQueued();
    EXPECT_EQ(runs, 0);
}

TEST(TimerWithThreadSynchronizationTest, QueuedCallOutlivingTheTimerDoesNothing)
{
    CRecordingProvider provider;
    CRecordingInvoker invoker;
    int runs = 0;
    CFunctionCommand command([&] { ++runs; });
    {
        CTimerWithThreadSynchronization timer(&provider, &invoker);
        timer.AddTimer(10, &command);
        provider.Tick();
        provider.timers.clear(); // the underlying provider stopped
    }
    invoker.RunQueued();
    EXPECT_EQ(runs, 0);
}

TEST(ThreadedTimerTest, DisabledUntilEnabledThenRunsOnTheTargetThread)
{
    CMessageLoopThread target;
    CThreadedTimer timer(&target);
    EXPECT_FALSE(timer.IsEnabled());

    struct SCounter
    {
        void Changed() { ++changes; }
        std::atomic<int> changes{0};
    } counter;
    Core::ICommand* listener =
        Core::NewListenerCommand(timer.GetEnableChangedEvent(), &counter, &SCounter::Changed);

    std::atomic<int> runs{0};
    std::atomic<int> wrongThread{0};
    CFunctionCommand command(
        [&]
        {
            ++runs;
            if (!target.IsLoopThread())
            {
                ++wrongThread;
            }
        });
    timer.AddTimer(1, &command);
    timer.SetEnabled(false); // no change
    EXPECT_EQ(counter.changes.load(), 0);
    timer.SetEnabled(true);
    EXPECT_EQ(counter.changes.load(), 1);
    ASSERT_TRUE(WaitUntil([&] { return runs.load() >= 3; }));
    timer.SetEnabled(false);
    EXPECT_EQ(counter.changes.load(), 2);

    // Once disabled (and the calls already handed over have run), nothing fires.
    CFunctionCommand barrier([] {});
    ASSERT_TRUE(target.Invoke(&barrier, false));
    const int after = runs.load();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ASSERT_TRUE(target.Invoke(&barrier, false));
    EXPECT_EQ(runs.load(), after);

    timer.SetEnabled(true);
    ASSERT_TRUE(WaitUntil([&] { return runs.load() > after; }));
    Core::ICommand* pointer = &command;
    timer.RemoveTimer(pointer, false);
    timer.SetEnabled(false);
    EXPECT_EQ(wrongThread.load(), 0);
    timer.GetEnableChangedEvent().ReleaseListener(listener, true);
}

TEST(ThreadedTimerTest, CommandsRemoveTheirOwnTimersOnTheTargetThread)
{
    CMessageLoopThread target;
    CThreadedTimer timer(&target);
    std::atomic<int> destroyed{0};
    std::atomic<int> runs{0};
    std::vector<Core::ICommand*> commands(5, nullptr);
    for (size_t i = 0; i < commands.size(); ++i)
    {
        commands[i] = new CFunctionCommand(
            [&, i]
            {
                ++runs;
                timer.RemoveTimer(commands[i], true);
            },
            &destroyed);
        timer.AddTimer(static_cast<int>(i), commands[i]);
    }
    timer.SetEnabled(true);
    ASSERT_TRUE(WaitUntil([&] { return destroyed.load() == 5; }));
    timer.SetEnabled(false);
    CFunctionCommand barrier([] {});
    ASSERT_TRUE(target.Invoke(&barrier, false));
    EXPECT_EQ(runs.load(), 5);
}

TEST(ThreadedTimerTest, DestroyedWhileEnabledLeavesNothingToRun)
{
    // Declared before the loop: they outlive the commands that run on it.
    CEvent release;
    CEvent entered;
    std::atomic<int> runs{0};
    CFunctionCommand command([&] { ++runs; });
    CFunctionCommand blocker(
        [&]
        {
            entered.Set();
            release.TryWait(WaitLimitMs);
        });
    CMessageLoopThread target;

    // The blocker holds the target's thread so that forwarded calls stay queued.
    target.InvokeAsync(&blocker, false);
    ASSERT_TRUE(entered.TryWait(WaitLimitMs));
    {
        CThreadedTimer timer(&target);
        timer.AddTimer(1, &command);
        timer.SetEnabled(true);
        ASSERT_TRUE(WaitUntil([&] { return target.GetPendingRequestCount() >= 1; }));
    }
    release.Set();
    CFunctionCommand barrier([] {});
    ASSERT_TRUE(target.Invoke(&barrier, false));
    EXPECT_EQ(runs.load(), 0);
}

TEST(ThreadedTimerTest, EnableListenersRemoveThemselvesAndOthersWhileNotified)
{
    CRecordingInvoker target;
    CThreadedTimer timer(&target);
    Core::IEventProvider& event = timer.GetEnableChangedEvent();
    std::atomic<int> firstRuns{0};
    std::atomic<int> secondRuns{0};
    std::atomic<int> secondDestroyed{0};
    std::atomic<int> thirdRuns{0};
    Core::ICommand* second = new CFunctionCommand([&] { ++secondRuns; }, &secondDestroyed);
    CFunctionCommand first(
        [&]
        {
            ++firstRuns;
            event.RemoveListener(&first);
            event.ReleaseListener(second, true);
        });
    CFunctionCommand third([&] { ++thirdRuns; });
    event.AddListener(&first);
    event.AddListener(second);
    event.AddListener(&third);

    timer.SetEnabled(true);
    EXPECT_EQ(firstRuns.load(), 1);
    EXPECT_EQ(secondRuns.load(), 0); // removed before its turn
    EXPECT_EQ(secondDestroyed.load(), 1);
    EXPECT_EQ(second, nullptr);
    EXPECT_EQ(thirdRuns.load(), 1);

    timer.SetEnabled(false);
    EXPECT_EQ(firstRuns.load(), 1);
    EXPECT_EQ(thirdRuns.load(), 2);
    event.RemoveListener(&third);
}
