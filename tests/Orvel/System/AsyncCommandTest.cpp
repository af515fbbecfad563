#include "Orvel/System/AsyncCommand.h"
#include "Orvel/System/MessageLoopThread.h"

#include "SystemTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <memory>
#include <thread>
#include <vector>

using namespace Orvel;
using namespace Orvel::System;
using SystemTest::CFunctionCommand;
using SystemTest::CRecordingInvoker;
using SystemTest::CRecordingProvider;
using SystemTest::WaitLimitMs;
using SystemTest::WaitUntil;

namespace
{

class CTarget
{
public:
    void Run()
    {
        ++runs;
        thread = CThread::GetCurrentThreadId();
    }
    std::atomic<int> runs{0};
    std::atomic<uint32_t> thread{0};
};

} // namespace

TEST(AsyncCommand, QueuesTheMemberFunctionOnTheInvoker)
{
    CRecordingInvoker invoker;
    CTarget target;
    TAsyncCommand<CTarget> command(&target, &CTarget::Run, &invoker);
    command.Execute();
    command.Execute();
    EXPECT_EQ(target.runs.load(), 0);
    EXPECT_EQ(invoker.QueuedCount(), 2);
    invoker.RunQueued();
    EXPECT_EQ(target.runs.load(), 2);
}

TEST(AsyncCommand, RunsLaterOnTheInvokersThread)
{
    CMessageLoopThread loop;
    CTarget target;
    CEvent release;
    CEvent entered;
    CFunctionCommand blocker(
        [&]
        {
            entered.Set();
            release.TryWait(WaitLimitMs);
        });
    loop.InvokeAsync(&blocker, false);
    ASSERT_TRUE(entered.TryWait(WaitLimitMs));
    TAsyncCommand<CTarget> command(&target, &CTarget::Run, &loop);
    auto caller = std::async(std::launch::async, [&] { command.Execute(); });
    // Returns although the loop is busy.
    ASSERT_EQ(caller.wait_for(std::chrono::milliseconds(WaitLimitMs)), std::future_status::ready);
    EXPECT_EQ(target.runs.load(), 0);
    release.Set();
    ASSERT_TRUE(WaitUntil([&] { return target.runs.load() == 1; }));
    EXPECT_EQ(target.thread.load(), loop.GetLoopThreadId());
}

TEST(AsyncCommand, QueuedExecutionsOfADestroyedCommandDoNothing)
{
    CRecordingInvoker invoker;
    CTarget target;
    {
        TAsyncCommand<CTarget> command(&target, &CTarget::Run, &invoker);
        command.Execute();
    }
    invoker.RunQueued();
    EXPECT_EQ(target.runs.load(), 0);
}
