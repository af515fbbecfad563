/*
 * Checks a timer that turns provider ticks into calls queued on an invoker, with both ends
 * replaced by recording fakes. The tests fire ticks by hand and choose when the invoker's queue
 * runs, so a forwarded call can be held outstanding as long as a case needs. The adapter found for
 * a command links the two sides: the provider ticks it, and it offers the call to the invoker.
 */
#include "Orvel/System/TimerWithThreadSynchronization.h"

#include "SystemTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <memory>
#include <thread>

using namespace Orvel;
using namespace Orvel::System;
using SystemTest::CFunctionCommand;
using SystemTest::CRecordingInvoker;
using SystemTest::CRecordingProvider;
using SystemTest::WaitLimitMs;
using SystemTest::WaitUntil;

TEST(TimerWithThreadSynchronization, TargetThatNeverRunsItsQueueIsOfferedEvery17Ticks)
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
    // These 16 ticks find the first call still outstanding, so they are counted as skipped and the
    // offer count stays at 1.
    for (int tick = 0; tick < 16; ++tick)
    {
        provider.Tick();
    }
    EXPECT_EQ(invoker.offers.load(), 1);
    EXPECT_EQ(adapter->GetSkippedTicks(), 16);
    provider.Tick(); // the 17th tick after the first offer
    EXPECT_EQ(invoker.offers.load(), 2);
    // The count starts over after the second offer: 16 more ticks are dropped and the 17th makes
    // offer number 3.
    for (int tick = 0; tick < 17; ++tick)
    {
        provider.Tick();
    }
    EXPECT_EQ(invoker.offers.load(), 3);
    EXPECT_EQ(runs, 0);
}

TEST(TimerWithThreadSynchronization, ForwardedCallRunsTheCommandAndMakesTheTimerIdle)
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
    // Running the queued call is what makes the adapter idle again, so the next tick is offered at
    // once instead of being skipped.
    EXPECT_TRUE(timer.FindAdapter(&command)->IsIdle());
    provider.Tick();
    EXPECT_EQ(invoker.offers.load(), 2);
    invoker.RunQueued();
    EXPECT_EQ(runs, 2);
}

TEST(TimerWithThreadSynchronization, AddingAgainChangesThePeriodOfTheSameAdapter)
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
    // A null command is ignored, so the provider still holds the one timer.
    timer.AddTimer(10, nullptr);
    EXPECT_EQ(provider.timers.size(), 1u);
}

TEST(TimerWithThreadSynchronization, QueuedCallOfARemovedTimerDoesNothing)
{
    CRecordingProvider provider;
    CRecordingInvoker invoker;
    CTimerWithThreadSynchronization timer(&provider, &invoker);
    std::atomic<int> destroyed{0};
    int runs = 0;
    // Allocated with new because RemoveTimer with true deletes the command and sets this pointer
    // to null.
    Core::ICommand* command = new CFunctionCommand([&] { ++runs; }, &destroyed);
    timer.AddTimer(10, command);
    provider.Tick();
    timer.RemoveTimer(command, true);
    EXPECT_EQ(command, nullptr);
    EXPECT_EQ(destroyed.load(), 1);
    EXPECT_TRUE(provider.timers.empty()); // the provider destroyed the adapter
    // The call was queued before the removal and runs after both adapter and command are gone, so
    // it must not reach either.
    invoker.RunQueued();
    EXPECT_EQ(runs, 0);
}

TEST(TimerWithThreadSynchronization, QueuedCallOutlivingTheTimerDoesNothing)
{
    CRecordingProvider provider;
    CRecordingInvoker invoker;
    int runs = 0;
    CFunctionCommand command([&] { ++runs; });
    {
        // The inner scope ends the timer while its call is still queued; provider, invoker and
        // command outlive it.
        CTimerWithThreadSynchronization timer(&provider, &invoker);
        timer.AddTimer(10, &command);
        provider.Tick();
        provider.timers.clear(); // the underlying provider stopped
    }
    invoker.RunQueued();
    EXPECT_EQ(runs, 0);
}
