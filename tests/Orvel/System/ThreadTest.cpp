#include "Orvel/System/CommandThread.h"
#include "Orvel/System/Event.h"
#include "Orvel/System/MessageLoop.h"
#include "Orvel/System/PreciseCPUWatch.h"
#include "Orvel/System/Thread.h"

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

TEST(MessageLoopStart, LoopStoppedByItsFirstCommandStartsAndEnds)
{
    for (int round = 0; round < 200; ++round)
    {
        CMessageLoop loop;
        std::atomic<int> runs{0};
        CFunctionCommand stopper(
            [&]
            {
                ++runs;
                loop.Stop();
            });
        loop.InvokeAsync(&stopper, false);
        loop.Start(); // must return although the loop may already have ended
        ASSERT_TRUE(SystemTest::WaitUntil([&] { return !loop.IsActive(); }));
        EXPECT_EQ(runs.load(), 1);
    }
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

namespace
{

struct SRunData
{
    std::atomic<int> runs{0};
    std::atomic<uint32_t> seenId{0};
    std::atomic<bool> wasCurrent{false};
    CThread* thread = nullptr;
    CEvent release;
    bool result = true;
};

bool RunRecording(void* argument)
{
    SRunData* data = static_cast<SRunData*>(argument);
    data->seenId = CThread::GetCurrentThreadId();
    data->wasCurrent = data->thread->IsCurrentThread();
    ++data->runs;
    data->release.TryWait(WaitLimitMs);
    return data->result;
}

} // namespace

TEST(Thread, NeverStartedThreadIsNotCurrent)
{
    CThread thread;
    EXPECT_EQ(thread.GetThreadId(), 0u);
    EXPECT_FALSE(thread.IsCurrentThread());
    EXPECT_TRUE(thread.Wait(0));
    EXPECT_FALSE(thread.HasEnded());
}

TEST(Thread, RunsTheFunctionWithItsArgument)
{
    SRunData data;
    CThread thread(&RunRecording, &data);
    data.thread = &thread;
    ASSERT_TRUE(thread.Start());
    EXPECT_NE(thread.GetThreadId(), 0u);
    EXPECT_FALSE(thread.IsCurrentThread());
    data.release.Set();
    ASSERT_TRUE(thread.Wait(WaitLimitMs));
    EXPECT_TRUE(thread.HasEnded());
    EXPECT_EQ(data.runs.load(), 1);
    EXPECT_EQ(data.seenId.load(), thread.GetThreadId());
    EXPECT_TRUE(data.wasCurrent.load());
    int32_t code = -1;
    ASSERT_TRUE(thread.GetExitCode(code));
    EXPECT_EQ(code, 1);
}

TEST(Thread, ExitCodeIsTheResultAndZeroWithoutFunction)
{
    SRunData data;
    data.result = false;
    data.release.Set();
    CThread thread(&RunRecording, &data);
    data.thread = &thread;
    ASSERT_TRUE(thread.Start());
    ASSERT_TRUE(thread.Wait(WaitLimitMs));
    int32_t code = -1;
    ASSERT_TRUE(thread.GetExitCode(code));
    EXPECT_EQ(code, 0);

    CThread empty;
    ASSERT_TRUE(empty.Start());
    ASSERT_TRUE(empty.Wait(WaitLimitMs));
    ASSERT_TRUE(empty.GetExitCode(code));
    EXPECT_EQ(code, 0);
}

TEST(Thread, WaitTimesOutWhileTheThreadRuns)
{
    SRunData data;
    CThread thread(&RunRecording, &data);
    data.thread = &thread;
    ASSERT_TRUE(thread.Start());
    EXPECT_FALSE(thread.Wait(0));
    EXPECT_FALSE(thread.HasEnded());
    data.release.Set();
    EXPECT_TRUE(thread.Wait(-1));
}

TEST(Thread, CanBeStartedAgainWithANewIdentifier)
{
    SRunData data;
    data.release.Set();
    CThread thread(&RunRecording, &data);
    data.thread = &thread;
    ASSERT_TRUE(thread.Start());
    ASSERT_TRUE(thread.Wait(WaitLimitMs));
    const uint32_t first = thread.GetThreadId();
    ASSERT_TRUE(thread.Start());
    ASSERT_TRUE(thread.Wait(WaitLimitMs));
    EXPECT_NE(thread.GetThreadId(), first);
    EXPECT_EQ(data.runs.load(), 2);
}

TEST(Thread, WaitForThreadByIdentifier)
{
    SRunData data;
    CThread thread(&RunRecording, &data);
    data.thread = &thread;
    ASSERT_TRUE(thread.Start());
    const uint32_t id = thread.GetThreadId();
    auto waiter = std::async(std::launch::async, [id] { return CThread::WaitForThread(id); });
    data.release.Set();
    ASSERT_EQ(waiter.wait_for(std::chrono::milliseconds(WaitLimitMs)), std::future_status::ready);
    waiter.get();
    EXPECT_TRUE(thread.Wait(WaitLimitMs));
    // An ended or unknown thread, and the calling thread itself, return at once.
    EXPECT_FALSE(CThread::WaitForThread(id));
    EXPECT_FALSE(CThread::WaitForThread(0));
    EXPECT_FALSE(CThread::WaitForThread(CThread::GetCurrentThreadId()));
}

TEST(Thread, IdentifiersOfThreads)
{
    const uint32_t mine = CThread::GetCurrentThreadId();
    EXPECT_NE(mine, 0u);
    EXPECT_EQ(CThread::GetCurrentThreadId(), mine);
    uint32_t other = 0;
    std::thread([&other] { other = CThread::GetCurrentThreadId(); }).join();
    EXPECT_NE(other, 0u);
    EXPECT_FALSE(CThread::IsSameThread(mine, other));
    EXPECT_TRUE(CThread::IsSameThread(mine, mine));
}

TEST(Thread, TerminateIsNotOffered)
{
    SRunData data;
    CThread thread(&RunRecording, &data);
    data.thread = &thread;
    ASSERT_TRUE(thread.Start());
    EXPECT_FALSE(thread.Terminate());
    data.release.Set();
    EXPECT_TRUE(thread.Wait(WaitLimitMs));
}

TEST(CommandThread, RunsAndOwnsItsCommand)
{
    std::atomic<int> runs{0};
    std::atomic<int> destroyed{0};
    std::atomic<bool> current{false};
    {
        CCommandThread* self = nullptr;
        CCommandThread thread(new CFunctionCommand(
            [&]
            {
                ++runs;
                current = self->IsCurrentThread();
            },
            &destroyed));
        self = &thread;
        ASSERT_TRUE(thread.Start());
        ASSERT_TRUE(thread.Wait(WaitLimitMs));
        int32_t code = -1;
        ASSERT_TRUE(thread.GetExitCode(code));
        EXPECT_EQ(code, 0);
        EXPECT_EQ(destroyed.load(), 0);
    }
    EXPECT_EQ(runs.load(), 1);
    EXPECT_TRUE(current.load());
    EXPECT_EQ(destroyed.load(), 1);
}

TEST(CommandThread, NullCommandEndsAtOnce)
{
    CCommandThread thread(nullptr);
    ASSERT_TRUE(thread.Start());
    EXPECT_TRUE(thread.Wait(WaitLimitMs));
}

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
    ASSERT_TRUE(SystemTest::WaitUntil([&] { return watch.GetElapsed() > first; }));
    watch.Stop();
    const int64_t stopped = watch.GetElapsed();
    EXPECT_GT(stopped, first);
    // Time goes on; the stopped watch does not.
    const int64_t stoppedAt = CPreciseCPUWatch::ReadCounter();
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
    EXPECT_EQ(watch.GetElapsedMs(), elapsed * 1000 / watch.GetFrequency());
    EXPECT_LE(elapsed, outerEnd - outerStart);
    // The watch subtracts only what one counter read costs.
    EXPECT_GE(elapsed, (innerEnd - innerStart) / 2);
    EXPECT_GE(watch.GetElapsedMs(), 10);
}
