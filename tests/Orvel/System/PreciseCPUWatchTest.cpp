/*
 * Tests CPreciseCPUWatch against its own counter, read through ReadCounter, so that no second
 * clock with another rate or resolution enters the comparisons. Waits poll through WaitUntil until
 * the counter has moved far enough, instead of trusting a sleep of fixed length.
 */
#include "Orvel/System/PreciseCPUWatch.h"

#include "SystemTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <thread>

using namespace Orvel::System;
using SystemTest::CFunctionCommand;
using SystemTest::WaitLimitMs;

TEST(PreciseCPUWatch, NewWatchReportsZero)
{
    CPreciseCPUWatch watch;
    EXPECT_EQ(watch.GetElapsed(), 0);
    EXPECT_FALSE(watch.IsRunning());
    EXPECT_GT(watch.GetFrequency(), 0);
}

TEST(PreciseCPUWatch, StoppedWatchIsStableRunningWatchGrows)
{
    CPreciseCPUWatch watch;
    watch.Start();
    EXPECT_TRUE(watch.IsRunning());
    const int64_t first = watch.GetElapsed();
    // Waiting for visible growth makes the strict comparison after Stop hold even on a coarse
    // counter.
    ASSERT_TRUE(SystemTest::WaitUntil([&] { return watch.GetElapsed() > first; }));
    watch.Stop();
    const int64_t stopped = watch.GetElapsed();
    EXPECT_GT(stopped, first);
    // Time goes on; the stopped watch does not.
    const int64_t stoppedAt = CPreciseCPUWatch::ReadCounter();
    // Lets at least as much time pass as the watch had measured; a watch still running would show
    // about double.
    ASSERT_TRUE(SystemTest::WaitUntil([&] { return CPreciseCPUWatch::ReadCounter() - stoppedAt > stopped; }));
    EXPECT_EQ(watch.GetElapsed(), stopped);
    EXPECT_EQ(watch.GetElapsed(), stopped);
    watch.Reset();
    EXPECT_EQ(watch.GetElapsed(), 0);
    EXPECT_FALSE(watch.IsRunning());
}

TEST(PreciseCPUWatch, ElapsedMillisecondsFollowTheFrequency)
{
    // Read on the watch's own counter: an outer interval around Start and Stop
    // and an inner one of at least 20 ms between them.
    CPreciseCPUWatch watch;
    // The frequency is in counts per second: at 10,000,000 a fiftieth is 200,000 counts, or 20 ms.
    const int64_t twentyMs = watch.GetFrequency() / 50;
    const int64_t outerStart = CPreciseCPUWatch::ReadCounter();
    watch.Start();
    const int64_t innerStart = CPreciseCPUWatch::ReadCounter();
    int64_t innerEnd = innerStart;
    ASSERT_TRUE(SystemTest::WaitUntil(
        [&]
        {
            innerEnd = CPreciseCPUWatch::ReadCounter();
            return innerEnd - innerStart >= twentyMs;
        }));
    watch.Stop();
    const int64_t outerEnd = CPreciseCPUWatch::ReadCounter();
    const int64_t elapsed = watch.GetElapsed();
    // Multiplying first matters in integers: 200,000 * 1000 / 10,000,000 is 20, while dividing
    // first would give 0.
    EXPECT_EQ(watch.GetElapsedMs(), elapsed * 1000 / watch.GetFrequency());
    EXPECT_LE(elapsed, outerEnd - outerStart);
    // The watch subtracts only what one counter read costs.
    EXPECT_GE(elapsed, (innerEnd - innerStart) / 2);
    EXPECT_GE(watch.GetElapsedMs(), 10);
}
