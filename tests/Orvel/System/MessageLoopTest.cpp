/*
 * Drives a message loop both from foreign threads and from its own thread, and checks a
 * reference-counted holder that shares one instance of a type. Commands wrap lambdas that write to
 * counters, flags and events; the test hands them to Invoke, InvokeAsync or AddTimer and then
 * compares what they recorded. An empty barrier command passed to Invoke is used to make sure that
 * earlier work on the loop thread is over before counters are read. Waits for events, futures and
 * polled conditions are bounded, so a hang shows up as a failed assertion. The singleton tests
 * share static counts and expect them at zero when they begin, so each has to release its holders.
 */
#include "Orvel/Core/Command.h"
#include "Orvel/System/MessageLoop.h"
#include "Orvel/System/MessageLoopThread.h"
#include "Orvel/System/PreciseCPUWatch.h"
#include "Orvel/System/Thread.h"

#include "SystemTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <climits>
#include <future>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

using namespace Orvel;
using namespace Orvel::System;
using SystemTest::CFunctionCommand;
using SystemTest::WaitLimitMs;
using SystemTest::WaitUntil;

TEST(MessageLoop, InvokeRunsOnTheLoopThreadAndReturnsAfterwards)
{
    CMessageLoopThread loop;
    ASSERT_TRUE(loop.IsActive());
    EXPECT_NE(loop.GetLoopThreadId(), 0u);
    EXPECT_FALSE(loop.IsLoopThread());

    // Neither variable is atomic: Invoke returns only after the loop thread has run the command,
    // so the reads below cannot overlap the writes.
    uint32_t ranOn = 0;
    bool ran = false;
    CFunctionCommand command(
        [&]
        {
            ranOn = CThread::GetCurrentThreadId();
            ran = true;
        });
    // Passing false leaves the command with the caller, which is required here because it lives on
    // the stack. Passing true hands over a heap command for the loop to destroy.
    EXPECT_TRUE(loop.Invoke(&command, false));
    EXPECT_TRUE(ran);
    EXPECT_EQ(ranOn, loop.GetLoopThreadId());
}

TEST(MessageLoop, OwnedInvokeDestroysTheCommandBeforeReturning)
{
    CMessageLoopThread loop;
    std::atomic<int> destroyed{0};
    std::atomic<int> runs{0};
    // The counter given to CFunctionCommand goes up when the command is destroyed. It must already
    // read 1 when Invoke returns, so a synchronous caller can rely on everything the command
    // captured being released by then.
    EXPECT_TRUE(loop.Invoke(new CFunctionCommand([&] { ++runs; }, &destroyed), true));
    EXPECT_EQ(runs.load(), 1);
    EXPECT_EQ(destroyed.load(), 1);
}

TEST(MessageLoop, InvokeOnTheLoopThreadRunsInline)
{
    CMessageLoopThread loop;
    std::atomic<int> destroyed{0};
    bool innerRan = false;
    bool destroyedBeforeReturn = false;
    bool innerResult = false;
    CFunctionCommand outer(
        [&]
        {
            // The loop thread is busy with the outer command here. If this call were queued and
            // waited for, it would wait for a thread that is waiting for it, so it has to run in
            // place and also destroy the owned command before it returns.
            innerResult = loop.Invoke(new CFunctionCommand([&] { innerRan = true; }, &destroyed), true);
            destroyedBeforeReturn = destroyed.load() == 1;
        });
    EXPECT_TRUE(loop.Invoke(&outer, false));
    EXPECT_TRUE(innerResult);
    EXPECT_TRUE(innerRan);
    EXPECT_TRUE(destroyedBeforeReturn);
}

TEST(MessageLoop, InvokeAsyncOnTheLoopThreadRunsAfterTheCurrentCommand)
{
    CMessageLoopThread loop;
    std::atomic<bool> asyncRan{false};
    // Starts as true so that the check for false below passes only if the outer command really ran
    // and stored what it saw.
    bool ranDuringCurrent = true;
    CEvent done;
    CFunctionCommand outer(
        [&]
        {
            EXPECT_TRUE(loop.InvokeAsync(new CFunctionCommand(
                                             [&]
                                             {
                                                 asyncRan = true;
                                                 done.Set();
                                             }),
                                         true));
            // Still false at this point: an asynchronous request is queued even when it comes from
            // the loop thread, so it cannot start until the command that made it has returned.
            ranDuringCurrent = asyncRan.load();
        });
    EXPECT_TRUE(loop.Invoke(&outer, false));
    EXPECT_FALSE(ranDuringCurrent);
    ASSERT_TRUE(done.TryWait(WaitLimitMs));
    EXPECT_TRUE(asyncRan.load());
}

TEST(MessageLoop, AsynchronousRequestsRunInOrder)
{
    CMessageLoopThread loop;
    // The vector has no lock. Only the loop thread appends to it, and the test reads it after the
    // event set by the last request, by which time the 100 earlier ones have finished if order is
    // kept.
    std::vector<int> order;
    CEvent done;
    for (int i = 0; i < 100; ++i)
    {
        loop.InvokeAsync(new CFunctionCommand([&order, i] { order.push_back(i); }), true);
    }
    loop.InvokeAsync(new CFunctionCommand([&] { done.Set(); }), true);
    ASSERT_TRUE(done.TryWait(WaitLimitMs));
    ASSERT_EQ(order.size(), 100u);
    for (int i = 0; i < 100; ++i)
    {
        EXPECT_EQ(order[i], i);
    }
}

TEST(MessageLoop, SeveralProducersInvokeOnOneLoop)
{
    CMessageLoopThread loop;
    const int producers = 6;
    const int callsEach = 300;
    // Only the loop thread touches these while the producers run.
    std::vector<std::vector<int>> seen(producers);
    // Atomic because owned commands may be destroyed on a different thread from the one that reads
    // the total, unlike the vectors above, which are filled by the commands themselves.
    std::atomic<int> destroyed{0};
    std::atomic<int> syncFailures{0};
    std::vector<std::thread> threads;
    for (int p = 0; p < producers; ++p)
    {
        threads.emplace_back(
            [&, p]
            {
                for (int i = 0; i < callsEach; ++i)
                {
                    CFunctionCommand* command =
                        new CFunctionCommand([&seen, p, i] { seen[p].push_back(i); }, &destroyed);
                    // Mixes both kinds of call in one sequence: i = 0, 3, ..., 297 gives 100
                    // synchronous calls per producer and leaves 200 asynchronous ones. The order
                    // check at the end therefore also proves that a synchronous call does not
                    // overtake asynchronous requests made earlier by the same thread.
                    if (i % 3 == 0)
                    {
                        if (!loop.Invoke(command, true))
                        {
                            ++syncFailures;
                        }
                    }
                    else
                    {
                        loop.InvokeAsync(command, true);
                    }
                }
            });
    }
    for (auto& thread : threads)
    {
        thread.join();
    }
    // With the producers joined, this request is the last in the queue. Once it has run, the 6 *
    // 300 = 1800 commands before it have run and been destroyed, and the vectors may be read from
    // this thread.
    CFunctionCommand barrier([] {});
    ASSERT_TRUE(loop.Invoke(&barrier, false));
    EXPECT_EQ(syncFailures.load(), 0);
    EXPECT_EQ(destroyed.load(), producers * callsEach);
    for (int p = 0; p < producers; ++p)
    {
        // Each producer's calls run in the order in which it made them.
        ASSERT_EQ(seen[p].size(), static_cast<size_t>(callsEach));
        for (int i = 0; i < callsEach; ++i)
        {
            EXPECT_EQ(seen[p][i], i);
        }
    }
}

// A synchronous call on a loop that is not running must fail at once, since nobody would ever
// release the caller. Ownership still passes: the refused heap command is destroyed without being
// run. A null command is refused by both kinds of call.
TEST(MessageLoop, InvokeOnALoopThatDoesNotRunReturnsFalse)
{
    CMessageLoop loop;
    std::atomic<int> destroyed{0};
    bool ran = false;
    CFunctionCommand command([&] { ran = true; });
    EXPECT_FALSE(loop.Invoke(&command, false));
    EXPECT_FALSE(loop.Invoke(new CFunctionCommand([&] { ran = true; }, &destroyed), true));
    EXPECT_FALSE(ran);
    EXPECT_EQ(destroyed.load(), 1);
    EXPECT_FALSE(loop.Invoke(nullptr, true));
    EXPECT_FALSE(loop.InvokeAsync(nullptr, true));

    // A loop that ran and was stopped has to refuse in the same way as one that was never started.
    // The unowned command can be offered again because the earlier refusal left it alone.
    loop.Start();
    loop.Stop();
    EXPECT_FALSE(loop.IsActive());
    EXPECT_FALSE(loop.Invoke(&command, false));
    EXPECT_FALSE(ran);
}

// Asynchronous requests, unlike synchronous ones, are accepted while the loop is stopped. The run
// count goes 0, then 1 after the first start, stays at 1 for the request queued after the stop,
// and reaches 2 after the second start.
TEST(MessageLoop, StoppedLoopKeepsAsynchronousRequestsUntilStarted)
{
    CMessageLoop loop;
    std::atomic<int> runs{0};
    loop.InvokeAsync(new CFunctionCommand([&] { ++runs; }), true);
    EXPECT_EQ(loop.GetPendingRequestCount(), 1);
    loop.Start();
    CFunctionCommand barrier([] {});
    ASSERT_TRUE(loop.Invoke(&barrier, false));
    EXPECT_EQ(runs.load(), 1);
    loop.Stop();
    loop.InvokeAsync(new CFunctionCommand([&] { ++runs; }), true);
    // Stop was called from outside the loop, so the loop has already ended here and the request
    // just queued has no thread to run it.
    EXPECT_EQ(runs.load(), 1);
    loop.Start();
    ASSERT_TRUE(loop.Invoke(&barrier, false));
    EXPECT_EQ(runs.load(), 2);
}

TEST(MessageLoop, DestroyingALoopDiscardsQueuedRequestsWithoutRunningThem)
{
    std::atomic<int> destroyed{0};
    std::atomic<int> runs{0};
    {
        CMessageLoop loop;
        for (int i = 0; i < 3; ++i)
        {
            loop.InvokeAsync(new CFunctionCommand([&] { ++runs; }, &destroyed), true);
        }
        // Declared after the loop and so destroyed before it. The loop still holds a pointer to
        // this command at that moment, which is why discarding an unowned request must not call
        // into the command. Only the three owned ones count as destroyed.
        CFunctionCommand kept([&] { ++runs; });
        loop.InvokeAsync(&kept, false);
    }
    EXPECT_EQ(runs.load(), 0);
    EXPECT_EQ(destroyed.load(), 3);
}

TEST(MessageLoop, StoppingFromACommandEndsTheLoopWithoutRunningLaterRequests)
{
    std::atomic<int> destroyed{0};
    std::atomic<int> laterRuns{0};
    {
        CMessageLoopThread loop;
        CFunctionCommand stopper(
            [&]
            {
                loop.Stop(); // does not wait for itself
                // Queued after the stop was requested but before the loop has left the current
                // command. It is accepted and stays pending, as it would on a stopped loop, and is
                // destroyed unrun together with the loop.
                loop.InvokeAsync(new CFunctionCommand([&] { ++laterRuns; }, &destroyed), true);
            });
        // The call still reports success, because the command did run; that it stopped the loop
        // meanwhile makes no difference to its own caller.
        ASSERT_TRUE(loop.Invoke(&stopper, false));
        // A stop made on the loop thread returns before the loop has ended, so the end has to be
        // polled for. Reading the pending count earlier could catch the loop still at work.
        ASSERT_TRUE(WaitUntil([&] { return !loop.IsActive(); }));
        EXPECT_EQ(loop.GetPendingRequestCount(), 1);
    }
    EXPECT_EQ(laterRuns.load(), 0);
    EXPECT_EQ(destroyed.load(), 1);
}

TEST(MessageLoop, StartFromACommandCancelsItsStop)
{
    CMessageLoopThread loop;
    CFunctionCommand toggler(
        [&]
        {
            // This stop only marks the loop, as the thread cannot wait for its own end. The start
            // that follows in the same command withdraws the mark before the loop looks at it, so
            // the loop goes on without a break.
            loop.Stop();
            loop.Start();
        });
    ASSERT_TRUE(loop.Invoke(&toggler, false));
    EXPECT_TRUE(loop.IsActive());
    bool ran = false;
    CFunctionCommand command([&] { ran = true; });
    EXPECT_TRUE(loop.Invoke(&command, false));
    EXPECT_TRUE(ran);
}

TEST(MessageLoop, StartAndStopFromSeveralThreads)
{
    CMessageLoop loop;
    std::atomic<int> runs{0};
    std::atomic<int> accepted{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
    {
        threads.emplace_back(
            [&, t]
            {
                for (int i = 0; i < 50; ++i)
                {
                    // Neighbouring threads do opposite things and each one alternates: at i = 0,
                    // threads 0 and 2 start the loop while 1 and 3 stop it, and at i = 1 the roles
                    // swap.
                    if ((i + t) % 2 == 0)
                    {
                        loop.Start();
                    }
                    else
                    {
                        loop.Stop();
                    }
                    // Lives for one iteration only. Invoke must therefore give a final answer:
                    // true means that the command has run, false that it never will. A command run
                    // after a false result would touch a dead object and make the two counters
                    // differ.
                    CFunctionCommand command([&] { ++runs; });
                    if (loop.Invoke(&command, false))
                    {
                        ++accepted;
                    }
                }
            });
    }
    for (auto& thread : threads)
    {
        thread.join();
    }
    EXPECT_EQ(runs.load(), accepted.load());
    // The state left by the threads depends on their timing, so the loop is started explicitly.
    // Start has to be harmless if it is already running.
    loop.Start();
    CFunctionCommand last([&] { ++runs; });
    EXPECT_TRUE(loop.Invoke(&last, false));
    EXPECT_EQ(runs.load(), accepted.load() + 1);
}

TEST(MessageLoop, AfterAStopTheDueTimerOfTheSamePassStillRuns)
{
    // Two timers of the shortest period are due together. The first one to run
    // queues a request that stops the loop; the stop comes in the next pass,
    // whose due timer (the other one) still runs. The request queued by the
    // stopper never runs.
    std::atomic<int> firstRuns{0};
    std::atomic<int> secondRuns{0};
    std::atomic<int> laterRuns{0};
    std::atomic<bool> stopQueued{false};
    CMessageLoop loop;
    CFunctionCommand stopper(
        [&]
        {
            loop.Stop();
            loop.InvokeAsync(new CFunctionCommand([&] { ++laterRuns; }), true);
        });
    auto timerBody = [&](std::atomic<int>& runs)
    {
        ++runs;
        // exchange returns the previous value, so only the first timer to run gets false and
        // queues the stopper. The test does not depend on which of the two that is.
        if (!stopQueued.exchange(true))
        {
            loop.InvokeAsync(&stopper, false);
        }
    };
    CFunctionCommand first([&] { timerBody(firstRuns); });
    CFunctionCommand second([&] { timerBody(secondRuns); });
    // Timers can be added while the loop is stopped, and their periods count from then on. A
    // period of 0 is raised to the minimum period.
    loop.AddTimer(0, &first);
    loop.AddTimer(0, &second);
    // Both are due once a period has passed since the second was added: the
    // loop's first look at its timers finds them both.
    const int64_t added = CPreciseCPUWatch::ReadCounter();
    // Converts the minimum period from milliseconds to counter ticks: ticks per second times
    // milliseconds, divided by 1000. Waiting for more than two periods leaves a margin, so that
    // both timers are overdue when the loop starts.
    const int64_t period = CPreciseCPUWatch::ReadFrequency() * CMessageLoop::MinimumPeriodMs / 1000;
    ASSERT_TRUE(WaitUntil([&] { return CPreciseCPUWatch::ReadCounter() - added > 2 * period; }));
    loop.Start();
    ASSERT_TRUE(WaitUntil([&] { return !loop.IsActive(); }));
    // Exactly one run each: the first timer runs and queues the stopper, the other runs in the
    // pass that carries out the stop, and no further pass follows.
    EXPECT_EQ(firstRuns.load(), 1);
    EXPECT_EQ(secondRuns.load(), 1);
    EXPECT_EQ(laterRuns.load(), 0);
}

TEST(MessageLoop, AWaitingCallerIsReleasedWhenTheLoopIsDestroyed)
{
    CMessageLoopThread* loop = new CMessageLoopThread;
    CEvent entered;
    CEvent release;
    CFunctionCommand blocker(
        [&]
        {
            entered.Set();
            release.TryWait(WaitLimitMs);
        });
    loop->InvokeAsync(&blocker, false);
    // Once the event is set, the blocker has left the queue and occupies the loop thread. The
    // pending count polled below then stands for the synchronous call alone.
    ASSERT_TRUE(entered.TryWait(WaitLimitMs));

    // A synchronous call queued behind the blocked command.
    std::atomic<bool> syncRan{false};
    std::atomic<int> destroyed{0};
    auto caller =
        std::async(std::launch::async, [&]
                   { return loop->Invoke(new CFunctionCommand([&] { syncRan = true; }, &destroyed), true); });
    ASSERT_TRUE(WaitUntil([&] { return loop->GetPendingRequestCount() == 1; }));

    // Destroy the loop on another thread while the call is pending: the
    // destructor stops the loop and waits for the blocked command.
    auto destroyer = std::async(std::launch::async, [loop] { delete loop; });
    // The loop object may still be read here because the destructor cannot finish while the
    // blocker holds the loop thread. Releasing the blocker before the stop is visible would let
    // the loop go on to the queued call and run it.
    ASSERT_TRUE(WaitUntil([&] { return !loop->IsRunning(); }));
    release.Set();

    ASSERT_EQ(destroyer.wait_for(std::chrono::milliseconds(WaitLimitMs)), std::future_status::ready);
    ASSERT_EQ(caller.wait_for(std::chrono::milliseconds(WaitLimitMs)), std::future_status::ready);
    // The waiting caller is released with false, and its owned command is destroyed without having
    // run.
    EXPECT_FALSE(caller.get());
    EXPECT_FALSE(syncRan.load());
    EXPECT_EQ(destroyed.load(), 1);
}

TEST(MessageLoop, SynchronousCallsAcrossTwoLoops)
{
    CMessageLoopThread first;
    CMessageLoopThread second;
    std::atomic<int> completed{0};
    std::atomic<int> wrongThread{0};
    std::vector<std::thread> callers;
    for (int c = 0; c < 4; ++c)
    {
        callers.emplace_back(
            [&]
            {
                for (int i = 0; i < 50; ++i)
                {
                    // Both commands live on the caller's stack and inner is captured by reference.
                    // That works because both calls are synchronous: outer does not return before
                    // inner has run, and the iteration does not end before outer has.
                    CFunctionCommand inner(
                        [&]
                        {
                            if (!second.IsLoopThread())
                            {
                                ++wrongThread;
                            }
                        });
                    CFunctionCommand outer(
                        [&]
                        {
                            if (!first.IsLoopThread())
                            {
                                ++wrongThread;
                            }
                            // From the first loop's thread, a synchronous call on the second.
                            if (second.Invoke(&inner, false))
                            {
                                ++completed;
                            }
                        });
                    first.Invoke(&outer, false);
                }
            });
    }
    for (auto& caller : callers)
    {
        caller.join();
    }
    // 4 callers times 50 iterations, each with one completed nested call.
    EXPECT_EQ(completed.load(), 200);
    EXPECT_EQ(wrongThread.load(), 0);
}

TEST(MessageLoop, TimerRunsRepeatedlyOnTheLoopThreadUntilRemoved)
{
    std::atomic<int> probeRuns{0};
    // Declared ahead of the loop so that it is destroyed after it; the loop must not be left with
    // a timer whose command is gone.
    CFunctionCommand probe([&] { ++probeRuns; });
    CMessageLoopThread loop;
    std::atomic<int> runs{0};
    std::atomic<int> wrongThread{0};
    Core::ICommand* command = new CFunctionCommand(
        [&]
        {
            ++runs;
            if (!loop.IsLoopThread())
            {
                ++wrongThread;
            }
        });
    loop.AddTimer(1, command);
    EXPECT_EQ(loop.GetTimerCount(), 1);
    ASSERT_TRUE(WaitUntil([&] { return runs.load() >= 3; }));
    // RemoveTimer takes the pointer by reference and clears it when it also destroys the command.
    // With false it leaves the pointer as it is, which is why stack commands are removed through a
    // local pointer variable.
    loop.RemoveTimer(command, true);
    EXPECT_EQ(command, nullptr);
    EXPECT_EQ(loop.GetTimerCount(), 0);
    // Stable from here on: removal from another thread returns only when no run of the command is
    // in progress, and no new one can start.
    const int after = runs.load();
    // A timer of the same period on the same loop runs several times: the
    // removed one would have been due as often.
    loop.AddTimer(1, &probe);
    ASSERT_TRUE(WaitUntil([&] { return probeRuns.load() >= 5; }));
    Core::ICommand* pointer = &probe;
    loop.RemoveTimer(pointer, false);
    EXPECT_EQ(runs.load(), after);
    EXPECT_EQ(wrongThread.load(), 0);
}

TEST(MessageLoop, AddingTheSameCommandTwiceKeepsOneTimer)
{
    CMessageLoopThread loop;
    std::atomic<int> runs{0};
    CFunctionCommand command([&] { ++runs; });
    loop.AddTimer(3600 * 1000, &command);
    // The command's address identifies the timer, so adding it again replaces the period instead
    // of creating a second entry. One removal is then enough to get rid of it.
    loop.AddTimer(1, &command);
    EXPECT_EQ(loop.GetTimerCount(), 1);
    // The second period applies: the hour-long one would not fire in this test.
    ASSERT_TRUE(WaitUntil([&] { return runs.load() >= 2; }));
    Core::ICommand* pointer = &command;
    loop.RemoveTimer(pointer, false);
    EXPECT_EQ(pointer, &command);
}

TEST(MessageLoop, RemovingAnUnknownTimerStillDestroys)
{
    CMessageLoopThread loop;
    std::atomic<int> destroyed{0};
    Core::ICommand* command = new CFunctionCommand([] {}, &destroyed);
    // The command was never added as a timer. Asking for destruction is still honoured, so a
    // caller can use this call to dispose of a command without knowing whether it is registered. A
    // null pointer is accepted and stays null.
    loop.RemoveTimer(command, true);
    EXPECT_EQ(command, nullptr);
    EXPECT_EQ(destroyed.load(), 1);
    Core::ICommand* none = nullptr;
    loop.RemoveTimer(none, true);
    EXPECT_EQ(none, nullptr);
}

TEST(MessageLoop, TimerThatRemovesAndDestroysItselfWhileRunning)
{
    CMessageLoopThread loop;
    std::atomic<int> runs{0};
    std::atomic<int> destroyed{0};
    // Declared separately from its assignment because the lambda captures it by reference and
    // needs the final value when it runs, not the value at construction.
    Core::ICommand* command = nullptr;
    command = new CFunctionCommand(
        [&]
        {
            ++runs;
            // Runs on the loop thread, so the removal cannot wait for the current run to end as it
            // would from elsewhere. Nothing follows it in the lambda, as the command that holds
            // the lambda may be gone by then.
            loop.RemoveTimer(command, true);
        },
        &destroyed);
    loop.AddTimer(0, command);
    ASSERT_TRUE(WaitUntil([&] { return destroyed.load() == 1; }));
    // Returns only when the loop thread has come back from the timer's run and served another
    // request, so a timer that was wrongly put back would show in the count.
    CFunctionCommand barrier([] {});
    ASSERT_TRUE(loop.Invoke(&barrier, false));
    EXPECT_EQ(runs.load(), 1);
    EXPECT_EQ(loop.GetTimerCount(), 0);
}

TEST(MessageLoop, TimerThatRemovesAnotherTimerStopsIt)
{
    CMessageLoopThread loop;
    std::atomic<int> victimRuns{0};
    std::atomic<int> victimDestroyed{0};
    std::atomic<int> removerRuns{0};
    Core::ICommand* victim = new CFunctionCommand([&] { ++victimRuns; }, &victimDestroyed);
    Core::ICommand* remover = nullptr;
    remover = new CFunctionCommand(
        [&]
        {
            if (++removerRuns == 3)
            {
                // The victim goes first. The remover's own removal has to be the last step,
                // because the lambda still needs its captures until then.
                loop.RemoveTimer(victim, true);
                loop.RemoveTimer(remover, true);
            }
        });
    loop.AddTimer(0, victim);
    loop.AddTimer(0, remover);
    ASSERT_TRUE(WaitUntil([&] { return victimDestroyed.load() == 1 && loop.GetTimerCount() == 0; }));
    // Read after the victim was destroyed, so this is its final count. Both timers have the same
    // period, so how often the victim ran before the third run of the remover is not fixed.
    const int victimAfter = victimRuns.load();
    CFunctionCommand barrier([] {});
    ASSERT_TRUE(loop.Invoke(&barrier, false));
    EXPECT_EQ(victimRuns.load(), victimAfter);
    EXPECT_EQ(removerRuns.load(), 3);
}

TEST(MessageLoop, TimersAddedAndRemovedFromInsideTimerCallbacks)
{
    CMessageLoopThread loop;
    std::atomic<int> childRuns{0};
    std::atomic<int> childDestroyed{0};
    std::atomic<int> parentRuns{0};
    std::vector<Core::ICommand*> children; // touched on the loop thread only
    CFunctionCommand parent(
        [&]
        {
            const int run = ++parentRuns;
            // Runs 1 to 20 each add a child with a period of 1, 2 or 0, in turn. Even runs remove
            // the oldest child, so 10 are gone after run 20, and runs 22, 24, ..., 40 remove the
            // other 10. The table thus changes in both directions while the loop is working
            // through it.
            if (run <= 20)
            {
                Core::ICommand* child = new CFunctionCommand([&] { ++childRuns; }, &childDestroyed);
                children.push_back(child);
                loop.AddTimer(run % 3, child);
            }
            if (run % 2 == 0 && !children.empty())
            {
                Core::ICommand* oldest = children.front();
                children.erase(children.begin());
                loop.RemoveTimer(oldest, true);
            }
        });
    loop.AddTimer(0, &parent);
    ASSERT_TRUE(WaitUntil([&] { return childDestroyed.load() == 20; }));
    Core::ICommand* pointer = &parent;
    loop.RemoveTimer(pointer, false);
    EXPECT_EQ(loop.GetTimerCount(), 0);
    EXPECT_GT(childRuns.load(), 0);
}

TEST(MessageLoop, RemoveTimerFromAnotherThreadWaitsForTheRunningCommand)
{
    CMessageLoopThread loop;
    CEvent entered;
    CEvent release;
    std::atomic<bool> finished{false};
    std::atomic<int> runsAfterRemoval{0};
    std::atomic<bool> removed{false};
    CFunctionCommand command(
        [&]
        {
            // The flag is set only after RemoveTimer has returned, so a run that sees it has
            // started too late.
            if (removed.load())
            {
                ++runsAfterRemoval;
            }
            entered.Set();
            release.TryWait(WaitLimitMs);
            finished = true;
        });
    loop.AddTimer(0, &command);
    ASSERT_TRUE(entered.TryWait(WaitLimitMs));
    auto remover = std::async(std::launch::async,
                              [&]
                              {
                                  Core::ICommand* pointer = &command;
                                  loop.RemoveTimer(pointer, false);
                                  removed = true;
                                  // True only if RemoveTimer waited for the blocked run to reach
                                  // its end. Had it returned early, the flag would still be false.
                                  return finished.load();
                              });
    // The removal takes the timer out of the table before it waits.
    ASSERT_TRUE(WaitUntil([&] { return loop.GetTimerCount() == 0; }));
    // Released only now, when the removal is known to have begun while the command was still
    // blocked. An earlier release could let the run finish first, and the wait would go untested.
    release.Set();
    ASSERT_EQ(remover.wait_for(std::chrono::milliseconds(WaitLimitMs)), std::future_status::ready);
    EXPECT_TRUE(remover.get()); // the execution had returned before RemoveTimer did
    CFunctionCommand barrier([] {});
    ASSERT_TRUE(loop.Invoke(&barrier, false));
    EXPECT_EQ(runsAfterRemoval.load(), 0);
}

TEST(MessageLoop, TimersAddedAndRemovedFromManyThreads)
{
    CMessageLoopThread loop;
    std::atomic<int> runs{0};
    const int threads = 4;
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t)
    {
        workers.emplace_back(
            [&, t]
            {
                for (int i = 0; i < 50; ++i)
                {
                    auto ran = std::make_shared<std::atomic<bool>>(false);
                    Core::ICommand* command = new CFunctionCommand(
                        [&runs, ran]
                        {
                            ++runs;
                            *ran = true;
                        });
                    loop.AddTimer((i + t) % 2, command);
                    // In 10 of the 50 iterations (i = 0, 5, ..., 45) the timer must have run
                    // before it is removed. In the others the removal may come before, during or
                    // after a run, and each case has to end with the command destroyed and the
                    // pointer cleared.
                    if (i % 5 == 0)
                    {
                        // Some are removed only after they have run.
                        EXPECT_TRUE(WaitUntil([&] { return ran->load(); }));
                    }
                    loop.RemoveTimer(command, true);
                    EXPECT_EQ(command, nullptr);
                }
            });
    }
    for (auto& worker : workers)
    {
        worker.join();
    }
    EXPECT_EQ(loop.GetTimerCount(), 0);
}

TEST(MessageLoop, TimerSerializerSharesOneLoopTimer)
{
    CMessageLoopThread loop;
    std::atomic<int> fast{0};
    std::atomic<int> slow{0};
    CFunctionCommand fastCommand([&] { ++fast; });
    CFunctionCommand slowCommand([&] { ++slow; });
    // The serializer's calls are wrapped in a command so that they are made on the loop thread.
    // Two commands are added, yet the loop's own table shows one timer, which goes away once the
    // last of the two is removed.
    CFunctionCommand add(
        [&]
        {
            loop.GetTimerSerializer().AddTimer(10, &fastCommand);
            loop.GetTimerSerializer().AddTimer(30, &slowCommand);
        });
    ASSERT_TRUE(loop.Invoke(&add, false));
    EXPECT_EQ(loop.GetTimerCount(), 1);
    ASSERT_TRUE(WaitUntil([&] { return slow.load() >= 2; }));
    // Both removals happen within one command, so no tick can fall between them and raise one
    // counter without the other. After this call the two counts no longer change and can be
    // compared: 2 slow runs require at least 6 fast ones.
    CFunctionCommand remove(
        [&]
        {
            Core::ICommand* pointer = &fastCommand;
            loop.GetTimerSerializer().RemoveTimer(pointer, false);
            pointer = &slowCommand;
            loop.GetTimerSerializer().RemoveTimer(pointer, false);
        });
    ASSERT_TRUE(loop.Invoke(&remove, false));
    EXPECT_EQ(loop.GetTimerCount(), 0);
    // Every third tick of the 10 ms timer is also a tick of the 30 ms one.
    EXPECT_GE(fast.load(), 3 * slow.load());
}

namespace
{

// Number of SCounted objects alive right now, not the number ever created. It is atomic because
// instances are created and destroyed on several threads.
std::atomic<int> s_countedInstances{0};

struct SCounted
{
    SCounted() { ++s_countedInstances; }
    ~SCounted() { --s_countedInstances; }
};

// Holders of this type share one SCounted and one static reference count, whichever test creates
// them.
typedef Core::TSingletonInstance<SCounted, CCriticalSection> CCountedSingleton;

} // namespace

TEST(SingletonInstance, LastAcquiredHolderDestroysTheInstance)
{
    ASSERT_EQ(s_countedInstances.load(), 0);
    auto first = std::make_unique<CCountedSingleton>();
    auto second = std::make_unique<CCountedSingleton>();
    {
        // Building a holder creates nothing, and destroying one that never acquired must not lower
        // the count, or it would take away a reference that belongs to another holder.
        CCountedSingleton neverAcquired;
    }
    EXPECT_EQ(s_countedInstances.load(), 0);
    SCounted* instance = first->Acquire();
    ASSERT_NE(instance, nullptr);
    // Acquiring again through the same holder returns the same pointer and does not count twice,
    // so the count stays at 1 until the second holder joins.
    EXPECT_EQ(first->Acquire(), instance);
    EXPECT_EQ(CCountedSingleton::GetReferenceCount(), 1);
    EXPECT_EQ(second->Acquire(), instance);
    EXPECT_EQ(CCountedSingleton::GetReferenceCount(), 2);
    EXPECT_EQ(s_countedInstances.load(), 1);
    // This holder was the one that created the instance, yet the instance survives: ownership lies
    // with the count, which drops from 2 to 1 here and to 0 at the next reset.
    first.reset();
    EXPECT_EQ(s_countedInstances.load(), 1);
    second.reset();
    EXPECT_EQ(s_countedInstances.load(), 0);
    EXPECT_EQ(CCountedSingleton::GetReferenceCount(), 0);
}

TEST(SingletonInstance, HoldersAcquiredAndReleasedOnSeveralThreads)
{
    ASSERT_EQ(s_countedInstances.load(), 0);
    // Holds a reference for the whole test, so the count cannot reach 0 between the threads'
    // short-lived holders. Without it the instance could be recreated and the pointer comparison
    // would mean nothing.
    CCountedSingleton anchor;
    SCounted* shared = anchor.Acquire();
    std::atomic<int> mismatches{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 6; ++t)
    {
        threads.emplace_back(
            [&]
            {
                for (int i = 0; i < 200; ++i)
                {
                    CCountedSingleton holder;
                    if (holder.Acquire() != shared)
                    {
                        ++mismatches;
                    }
                }
            });
    }
    for (auto& thread : threads)
    {
        thread.join();
    }
    EXPECT_EQ(mismatches.load(), 0);
    EXPECT_EQ(s_countedInstances.load(), 1);
    EXPECT_EQ(CCountedSingleton::GetReferenceCount(), 1);
}

TEST(SingletonInstance, ConcurrentFirstAcquisitionsCreateOneInstance)
{
    ASSERT_EQ(s_countedInstances.load(), 0);
    std::vector<std::unique_ptr<CCountedSingleton>> holders;
    for (int i = 0; i < 8; ++i)
    {
        holders.push_back(std::make_unique<CCountedSingleton>());
    }
    // Sized before the threads start. Each thread writes only its own element and the vector does
    // not grow, so no lock is needed; the joins make the results visible here.
    std::vector<SCounted*> seen(holders.size());
    std::vector<std::thread> threads;
    for (size_t i = 0; i < holders.size(); ++i)
    {
        threads.emplace_back([&, i] { seen[i] = holders[i]->Acquire(); });
    }
    for (auto& thread : threads)
    {
        thread.join();
    }
    EXPECT_EQ(s_countedInstances.load(), 1);
    for (SCounted* instance : seen)
    {
        EXPECT_EQ(instance, seen[0]);
    }
    holders.clear();
    EXPECT_EQ(s_countedInstances.load(), 0);
}

TEST(SingletonInstance, SharedMessageLoopThread)
{
    auto first = std::make_unique<CMessageLoopThreadSingleton>();
    CMessageLoopThread* loop = first->Acquire();
    ASSERT_NE(loop, nullptr);
    EXPECT_TRUE(loop->IsActive());
    {
        // Shares the running loop thread. When this holder goes out of scope the loop must keep
        // running, because the first holder still counts.
        CMessageLoopThreadSingleton second;
        EXPECT_EQ(second.Acquire(), loop);
    }
    bool ran = false;
    CFunctionCommand command([&] { ran = true; });
    EXPECT_TRUE(loop->Invoke(&command, false));
    EXPECT_TRUE(ran);
    // Drops the last reference and with it the loop thread, so the raw loop pointer must not be
    // used after this.
    first.reset();
    EXPECT_EQ(CMessageLoopThreadSingleton::GetReferenceCount(), 0);
}

TEST(MessageLoop, WaitersAreReleasedAndLateCallsRefusedWhileTheLoopIsDestroyed)
{
    for (int round = 0; round < 10; ++round)
    {
        CMessageLoopThread* loop = new CMessageLoopThread;
        CEvent entered;
        CEvent release;
        CFunctionCommand blocker(
            [&]
            {
                entered.Set();
                release.TryWait(WaitLimitMs);
            });
        loop->InvokeAsync(&blocker, false);
        ASSERT_TRUE(entered.TryWait(WaitLimitMs));

        // Synchronous callers queued behind the blocked command.
        const int callers = 6;
        std::atomic<int> runs{0};
        std::atomic<int> destroyed{0};
        std::vector<std::future<bool>> waiting;
        for (int c = 0; c < callers; ++c)
        {
            waiting.push_back(std::async(
                std::launch::async,
                [&] { return loop->Invoke(new CFunctionCommand([&] { ++runs; }, &destroyed), true); }));
        }
        // All six callers must be in the queue before the loop is deleted. One that had not yet
        // entered Invoke could otherwise reach the loop object after its end.
        ASSERT_TRUE(WaitUntil([&] { return loop->GetPendingRequestCount() == callers; }));

        // The destructor stops the loop and waits for the blocked command.
        auto destroyer = std::async(std::launch::async, [loop] { delete loop; });
        ASSERT_TRUE(WaitUntil([&] { return !loop->IsRunning(); }));

        // Calls made while the loop is being destroyed are refused at once; owned
        // commands are destroyed without running.
        auto late = std::async(
            std::launch::async,
            [&]
            {
                // These calls use an object whose destructor has begun. They depend on the
                // blocker, which keeps the destructor waiting until release is set further down.
                const bool sync = loop->Invoke(new CFunctionCommand([&] { ++runs; }, &destroyed), true);
                const bool async = loop->InvokeAsync(new CFunctionCommand([&] { ++runs; }, &destroyed), true);
                return sync || async;
            });
        ASSERT_EQ(late.wait_for(std::chrono::milliseconds(WaitLimitMs)), std::future_status::ready);
        EXPECT_FALSE(late.get());

        // Comes after the late calls have returned, for two reasons: it shows that they did not
        // wait for the blocked command, and it keeps the loop object in existence while they use
        // it.
        release.Set();
        ASSERT_EQ(destroyer.wait_for(std::chrono::milliseconds(WaitLimitMs)), std::future_status::ready);
        for (auto& caller : waiting)
        {
            ASSERT_EQ(caller.wait_for(std::chrono::milliseconds(WaitLimitMs)), std::future_status::ready);
            EXPECT_FALSE(caller.get());
        }
        EXPECT_EQ(runs.load(), 0);
        // The six waiting commands plus the two late ones, 8 in all, each destroyed once and none
        // run.
        EXPECT_EQ(destroyed.load(), callers + 2);
    }
}

TEST(SingletonInstance, OneHolderAcquiredFromSeveralThreadsAtOnce)
{
    ASSERT_EQ(s_countedInstances.load(), 0);
    auto holder = std::make_unique<CCountedSingleton>();
    const int threadCount = 8;
    std::atomic<int> ready{0};
    CEvent go;
    std::vector<SCounted*> seen(threadCount, nullptr);
    std::vector<std::thread> threads;
    for (int t = 0; t < threadCount; ++t)
    {
        threads.emplace_back(
            [&, t]
            {
                ++ready;
                go.TryWait(WaitLimitMs);
                seen[t] = holder->Acquire();
            });
    }
    // Lines the threads up at the event so that their calls to Acquire on the same holder overlap
    // as much as possible, instead of the first one finishing before the last one starts.
    ASSERT_TRUE(WaitUntil([&] { return ready.load() == threadCount; }));
    go.Set();
    for (auto& thread : threads)
    {
        thread.join();
    }
    ASSERT_NE(seen[0], nullptr);
    for (SCounted* instance : seen)
    {
        EXPECT_EQ(instance, seen[0]);
    }
    EXPECT_TRUE(holder->IsAcquired());
    EXPECT_EQ(CCountedSingleton::GetReferenceCount(), 1); // one holder counts once
    EXPECT_EQ(s_countedInstances.load(), 1);
    holder.reset();
    EXPECT_EQ(CCountedSingleton::GetReferenceCount(), 0);
    EXPECT_EQ(s_countedInstances.load(), 0);
}

TEST(SingletonInstance, InstanceCreatedAndDestroyedAgainFromSeveralThreads)
{
    // Without a holder that keeps it, the instance comes and goes while threads
    // acquire and release holders; none is lost or leaked.
    ASSERT_EQ(s_countedInstances.load(), 0);
    std::atomic<int> nulls{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 6; ++t)
    {
        threads.emplace_back(
            [&]
            {
                for (int i = 0; i < 300; ++i)
                {
                    // Lives for one iteration, so the count falls to 0 whenever no other thread
                    // holds a reference. The next Acquire must then build a new instance, even
                    // while the old one is being torn down.
                    CCountedSingleton holder;
                    if (!holder.Acquire())
                    {
                        ++nulls;
                    }
                }
            });
    }
    for (auto& thread : threads)
    {
        thread.join();
    }
    EXPECT_EQ(nulls.load(), 0);
    EXPECT_EQ(CCountedSingleton::GetReferenceCount(), 0);
    EXPECT_EQ(s_countedInstances.load(), 0);
}

TEST(SingletonInstance, SharedMessageLoopThreadFromSeveralThreads)
{
    std::atomic<int> failures{0};
    std::atomic<int> runs{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
    {
        threads.emplace_back(
            [&]
            {
                for (int i = 0; i < 25; ++i)
                {
                    // Each iteration may create the loop thread and destroy it again. The command
                    // is declared after the holder and the call is synchronous, so the command is
                    // finished before the reference to the loop is given up.
                    CMessageLoopThreadSingleton holder;
                    CMessageLoopThread* loop = holder.Acquire();
                    CFunctionCommand command([&] { ++runs; });
                    if (!loop || !loop->Invoke(&command, false))
                    {
                        ++failures;
                    }
                }
            });
    }
    for (auto& thread : threads)
    {
        thread.join();
    }
    EXPECT_EQ(failures.load(), 0);
    EXPECT_EQ(runs.load(), 100);
    EXPECT_EQ(CMessageLoopThreadSingleton::GetReferenceCount(), 0);
}

TEST(MessageLoop, RequestsLeftByAStopRunAfterTheNextStart)
{
    // A request queued just before a stop may be left for the next start (the
    // loop ends as soon as it sees the stop): it then runs without any further
    // request or timer change.
    CMessageLoop loop;
    for (int round = 0; round < 50; ++round)
    {
        loop.Start();
        CFunctionCommand barrier([] {});
        // Makes sure that the loop is up and serving requests, so that the next request competes
        // with the stop and not with the start.
        ASSERT_TRUE(loop.Invoke(&barrier, false));
        std::atomic<bool> ran{false};
        CFunctionCommand request([&] { ran = true; });
        ASSERT_TRUE(loop.InvokeAsync(&request, false));
        loop.Stop();
        loop.Start();
        // Holds in either case: the request ran before the stop took effect, or it was left in the
        // queue and the second start picked it up.
        ASSERT_TRUE(WaitUntil([&] { return ran.load(); })) << "round " << round;
        // Waits for the loop to end, so the loop no longer uses the request or the flag when they
        // go out of scope at the end of the round.
        loop.Stop();
    }
}

TEST(MessageLoop, WaitsWithoutLimitWithoutTimers)
{
    CMessageLoopThread loop;
    CFunctionCommand nothing([] {});
    ASSERT_TRUE(loop.InvokeAsync(&nothing, false));
    // Here -1 stands for a wait without limit. It is polled because the loop has to finish the
    // request before it works out its next wait.
    ASSERT_TRUE(WaitUntil([&] { return loop.GetWaitTimeout() == -1; }));

    // A timer change wakes the loop, which then waits for the timer only.
    CFunctionCommand hourly([] {});
    loop.AddTimer(3600 * 1000, &hourly);
    // The timeout must now be positive and at most 3,600,000 ms, the full period, since part of
    // the hour may have passed when it is computed.
    ASSERT_TRUE(WaitUntil([&] { return loop.GetWaitTimeout() > 0; }));
    EXPECT_LE(loop.GetWaitTimeout(), 3600 * 1000);

    // Removing it does not wake the loop; the next request does, and the loop
    // again waits without limit.
    Core::ICommand* pointer = &hourly;
    loop.RemoveTimer(pointer, false);
    ASSERT_TRUE(loop.InvokeAsync(&nothing, false));
    ASSERT_TRUE(WaitUntil([&] { return loop.GetWaitTimeout() == -1; }));
}

TEST(MessageLoop, StartFromACommandDoesNotCancelAStopAnotherThreadWaitsFor)
{
    CMessageLoopThread loop;
    CEvent entered;
    CEvent release;
    CFunctionCommand restarter(
        [&]
        {
            entered.Set();
            release.TryWait(WaitLimitMs);
            loop.Start();
        });
    ASSERT_TRUE(loop.InvokeAsync(&restarter, false));
    ASSERT_TRUE(entered.TryWait(WaitLimitMs));
    auto stopper = std::async(std::launch::async, [&] { loop.Stop(); });
    // The stop from the other thread has been made and that thread is waiting. Only then is the
    // command released, so its Start surely meets a pending stop that it did not request itself.
    ASSERT_TRUE(WaitUntil([&] { return !loop.IsRunning(); }));
    release.Set();
    ASSERT_EQ(stopper.wait_for(std::chrono::milliseconds(WaitLimitMs)), std::future_status::ready);
    // The stop won: had the inner Start cancelled it, the stopper could have waited for good.
    // Compare the case above where a command withdraws its own stop.
    EXPECT_FALSE(loop.IsActive());
    // Made once the stop is complete and from outside the loop, so this start takes effect as
    // usual.
    loop.Start();
    CFunctionCommand barrier([] {});
    EXPECT_TRUE(loop.Invoke(&barrier, false));
}

TEST(MessageLoop, PeriodsBelowOneMillisecondCountAsOne)
{
    // A period of 0 ms or less would keep the loop from ever waiting. Each run
    // starts at least one period after the previous one (and the first one a
    // period after AddTimer), all measured on the steady clock that this test
    // reads as well.
    for (const int periodMs : {0, -5, INT_MIN})
    {
        SCOPED_TRACE(periodMs);
        CMessageLoopThread loop;
        std::atomic<int> runs{0};
        CFunctionCommand command([&] { ++runs; });
        // Read before AddTimer, while the closing time is read after RemoveTimer, so the measured
        // span contains every run of the command.
        const auto before = std::chrono::steady_clock::now();
        loop.AddTimer(periodMs, &command);
        ASSERT_TRUE(WaitUntil([&] { return runs.load() >= 3; }));
        Core::ICommand* pointer = &command;
        loop.RemoveTimer(pointer, false);
        const auto after = std::chrono::steady_clock::now();
        const auto elapsedMs = std::chrono::duration_cast<std::chrono::milliseconds>(after - before).count();
        // The cast drops fractions of a millisecond, and the added 1 makes up for that. For
        // example, in 3.9 ms at most 3 runs can have started; the elapsed time reads as 3 and the
        // limit is 4. A loop that did not wait would exceed it by far.
        EXPECT_LE(runs.load(), elapsedMs + 1) << "in " << elapsedMs << " ms";
    }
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
        // Queued before the start, so it is waiting when the loop begins and the loop may stop
        // before Start has returned to this thread. Many rounds are made because the outcome
        // depends on timing.
        loop.InvokeAsync(&stopper, false);
        loop.Start(); // must return although the loop may already have ended
        // The stop was made on the loop thread and is not waited for there. Polling here also
        // keeps the stopper, which is destroyed before the loop, in existence until the loop is
        // done with it.
        ASSERT_TRUE(SystemTest::WaitUntil([&] { return !loop.IsActive(); }));
        EXPECT_EQ(runs.load(), 1);
    }
}
