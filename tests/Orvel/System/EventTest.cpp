#include "Orvel/System/Event.h"

#include "SystemTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <thread>

using namespace Orvel::System;
using SystemTest::CFunctionCommand;
using SystemTest::WaitLimitMs;

TEST(Event, ManualResetStaysSignalledUntilReset)
{
    CEvent event;
    EXPECT_FALSE(event.IsSet());
    EXPECT_FALSE(event.TryWait(0));
    EXPECT_TRUE(event.Set());
    EXPECT_TRUE(event.Wait());
    EXPECT_TRUE(event.Wait());
    EXPECT_TRUE(event.TryWait(0));
    EXPECT_TRUE(event.Reset());
    EXPECT_FALSE(event.TryWait(0));
}

TEST(Event, ManualResetReleasesEveryWaiter)
{
    CEvent event;
    std::atomic<int> released{0};
    std::vector<std::thread> waiters;
    for (int i = 0; i < 3; ++i)
    {
        waiters.emplace_back(
            [&]
            {
                if (event.TryWait(WaitLimitMs))
                {
                    ++released;
                }
            });
    }
    event.Set();
    for (auto& waiter : waiters)
    {
        waiter.join();
    }
    EXPECT_EQ(released.load(), 3);
}

TEST(Event, ASetFollowedByAResetStillReleasesWhoWaitedForIt)
{
    CEvent event;
    const uint64_t before = event.GetSetCount();
    event.Set();
    event.Reset();
    EXPECT_EQ(event.GetSetCount(), before + 1);
    auto waiter = std::async(std::launch::async, [&] { return event.WaitForSetSince(before, WaitLimitMs); });
    ASSERT_EQ(waiter.wait_for(std::chrono::milliseconds(WaitLimitMs)), std::future_status::ready);
    EXPECT_TRUE(waiter.get());
    EXPECT_FALSE(event.WaitForSetSince(event.GetSetCount(), 0));
}

TEST(Event, AutoResetReleasesExactlyOneWait)
{
    CWaitableEvent event;
    EXPECT_FALSE(event.TryWait(0));
    event.Set();
    event.Set(); // a signalled event stays signalled once
    EXPECT_TRUE(event.TryWait(0));
    EXPECT_FALSE(event.TryWait(0));
}

TEST(Event, AutoResetWaitReportsTrueOnTimeOut)
{
    CWaitableEvent event;
    EXPECT_TRUE(event.Wait(0));
    EXPECT_TRUE(event.Wait(1));
}

TEST(Event, AutoResetWaitWithoutLimitWaitsForTheSignal)
{
    CWaitableEvent event;
    CEvent waiting;
    std::atomic<bool> signalled{false};
    auto waiter = std::async(std::launch::async,
                             [&]
                             {
                                 waiting.Set();
                                 event.Wait(-1);
                                 // Released by the signal only, never before it.
                                 return signalled.load();
                             });
    ASSERT_TRUE(waiting.TryWait(WaitLimitMs));
    signalled = true;
    event.Set();
    ASSERT_EQ(waiter.wait_for(std::chrono::milliseconds(WaitLimitMs)), std::future_status::ready);
    EXPECT_TRUE(waiter.get());
}

TEST(Event, OneSetReleasesOneOfTwoWaiters)
{
    CWaitableEvent event;
    std::atomic<int> released{0};
    auto wait = [&]
    {
        if (event.TryWait(WaitLimitMs))
        {
            ++released;
        }
    };
    std::thread first(wait);
    std::thread second(wait);
    event.Set();
    ASSERT_TRUE(SystemTest::WaitUntil([&] { return released.load() == 1; }));
    event.Set();
    first.join();
    second.join();
    EXPECT_EQ(released.load(), 2);
}
