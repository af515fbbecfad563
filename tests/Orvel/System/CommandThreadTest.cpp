#include "Orvel/System/CommandThread.h"

#include "SystemTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <thread>

using namespace Orvel::System;
using SystemTest::CFunctionCommand;
using SystemTest::WaitLimitMs;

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
