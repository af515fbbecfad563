/*
 * Checks CThread from creation through start, wait, exit code and restart. Most tests run one
 * shared function that notes what it saw from inside the thread and then blocks on an event in its
 * data. The event is set either before Start, so that the thread ends by itself, or later, so that
 * it is still running while the test looks at it. The data is declared before the thread object
 * and so outlives it.
 */
#include "Orvel/System/Event.h"
#include "Orvel/System/MessageLoop.h"
#include "Orvel/System/Thread.h"

#include "SystemTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <thread>

using namespace Orvel::System;
using SystemTest::CFunctionCommand;
using SystemTest::WaitLimitMs;

namespace
{

struct SRunData
{
    // Written on the started thread and read by the test, hence atomic.
    std::atomic<int> runs{0};
    std::atomic<uint32_t> seenId{0};
    std::atomic<bool> wasCurrent{false};
    // Must be set before Start, because RunRecording dereferences it without a null check.
    CThread* thread = nullptr;
    CEvent release;
    // Becomes the thread's exit code: true gives 1, false gives 0.
    bool result = true;
};

bool RunRecording(void* argument)
{
    SRunData* data = static_cast<SRunData*>(argument);
    data->seenId = CThread::GetCurrentThreadId();
    data->wasCurrent = data->thread->IsCurrentThread();
    ++data->runs;
    // The wait is bounded, so a test that fails before setting the event does not leave the thread
    // blocked for good.
    data->release.TryWait(WaitLimitMs);
    return data->result;
}

} // namespace

TEST(Thread, NeverStartedThreadIsNotCurrent)
{
    CThread thread;
    EXPECT_EQ(thread.GetThreadId(), 0u);
    EXPECT_FALSE(thread.IsCurrentThread());
    // True from Wait does not prove that a run took place: here nothing was started and HasEnded
    // stays false.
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
    // A limit of 0 only polls; release is not set yet, so the function is still blocked.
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
    // The second start comes only after Wait has seen the first run end. Both runs share data, so
    // runs goes from 1 to 2.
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
    // The result is dropped on purpose: it depends on whether the waiter got to the thread before
    // it ended.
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
    // The join comes before the read of other, so a plain integer is enough.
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
    // The refused call leaves the thread running, so it must still be released and waited for.
    EXPECT_FALSE(thread.Terminate());
    data.release.Set();
    EXPECT_TRUE(thread.Wait(WaitLimitMs));
}
