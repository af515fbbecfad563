/*
 * Checks that a timer measured on its own worker hands its commands to a target, a message loop
 * thread or a recording invoker, and that removal, disabling and destruction hold while calls are
 * under way. Commands run on other threads, so the tests steer them with events and atomic
 * counters. To learn that the calls already queued are finished, a test disables or removes the
 * timer first and then invokes an empty barrier command on the target, which gets its turn behind
 * them. Counters are compared after that barrier.
 */
#include "Orvel/System/MessageLoopThread.h"
#include "Orvel/System/ThreadedTimer.h"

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

TEST(ThreadedTimer, DisabledUntilEnabledThenRunsOnTheTargetThread)
{
    CMessageLoopThread target;
    CThreadedTimer timer(&target);
    EXPECT_FALSE(timer.IsEnabled());

    struct SCounter
    {
        void Changed() { ++changes; }
        std::atomic<int> changes{0};
    } counter;
    // The listener refers to counter, which is declared after timer and so is destroyed before it.
    // That is why the listener is released at the end of the test.
    Core::ICommand* listener =
        Core::NewListenerCommand(timer.GetEnableChangedEvent(), &counter, &SCounter::Changed);

    std::atomic<int> runs{0};
    // The command counts runs on a wrong thread instead of checking there, and the test thread
    // looks at the sum at the end.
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

    // Once disabled (and the calls already handed over have run), nothing fires
    // while a timer of the same period on the target thread runs several times.
    CFunctionCommand barrier([] {});
    ASSERT_TRUE(target.Invoke(&barrier, false));
    // Read only after the barrier: a call handed over before the timer was disabled could still
    // raise runs until then.
    const int after = runs.load();
    std::atomic<int> probeRuns{0};
    CFunctionCommand probe([&] { ++probeRuns; });
    target.AddTimer(1, &probe);
    ASSERT_TRUE(WaitUntil([&] { return probeRuns.load() >= 5; }));
    Core::ICommand* probePointer = &probe;
    // RemoveTimer takes the pointer by reference, so it needs a variable and not the address
    // itself.
    target.RemoveTimer(probePointer, false);
    ASSERT_TRUE(target.Invoke(&barrier, false));
    EXPECT_EQ(runs.load(), after);

    timer.SetEnabled(true);
    ASSERT_TRUE(WaitUntil([&] { return runs.load() > after; }));
    Core::ICommand* pointer = &command;
    // The command lives on the stack, so it is taken out without being destroyed.
    timer.RemoveTimer(pointer, false);
    timer.SetEnabled(false);
    EXPECT_EQ(wrongThread.load(), 0);
    timer.GetEnableChangedEvent().ReleaseListener(listener, true);
}

TEST(ThreadedTimer, CommandsRemoveTheirOwnTimersOnTheTargetThread)
{
    CMessageLoopThread target;
    CThreadedTimer timer(&target);
    std::atomic<int> destroyed{0};
    std::atomic<int> runs{0};
    // Sized up front, because each command refers to its own element while it runs, and that
    // element must not move.
    std::vector<Core::ICommand*> commands(5, nullptr);
    for (size_t i = 0; i < commands.size(); ++i)
    {
        commands[i] = new CFunctionCommand(
            [&, i]
            {
                ++runs;
                // Removal with destroy is the last step, since it gives up the very command that
                // is running.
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
    // Five commands with five runs in all: each one fired once and was gone before its period
    // could pass again.
    EXPECT_EQ(runs.load(), 5);
}

TEST(ThreadedTimer, DestroyedWhileEnabledLeavesNothingToRun)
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
        // One pending request shows that a forwarded call is queued behind the blocker before the
        // scope ends and destroys the timer.
        ASSERT_TRUE(WaitUntil([&] { return target.GetPendingRequestCount() >= 1; }));
    }
    // Released only after the timer is gone. The queued call then gets its turn and must not reach
    // command, so runs stays 0.
    release.Set();
    CFunctionCommand barrier([] {});
    ASSERT_TRUE(target.Invoke(&barrier, false));
    EXPECT_EQ(runs.load(), 0);
}

TEST(ThreadedTimer, EnableListenersRemoveThemselvesAndOthersWhileNotified)
{
    CRecordingInvoker target;
    CThreadedTimer timer(&target);
    Core::IEventProvider& event = timer.GetEnableChangedEvent();
    std::atomic<int> firstRuns{0};
    std::atomic<int> secondRuns{0};
    std::atomic<int> secondDestroyed{0};
    std::atomic<int> thirdRuns{0};
    // Allocated with new because first releases it with destroy. The closure of first holds this
    // pointer by reference, so the test sees it become null.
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

    // Listeners run inside SetEnabled, so the counts can be checked as soon as it returns.
    timer.SetEnabled(true);
    EXPECT_EQ(firstRuns.load(), 1);
    EXPECT_EQ(secondRuns.load(), 0); // removed before its turn
    EXPECT_EQ(secondDestroyed.load(), 1);
    EXPECT_EQ(second, nullptr);
    EXPECT_EQ(thirdRuns.load(), 1);

    // Only third is still registered for this second change: it goes to 2 while first stays at 1.
    timer.SetEnabled(false);
    EXPECT_EQ(firstRuns.load(), 1);
    EXPECT_EQ(thirdRuns.load(), 2);
    event.RemoveListener(&third);
}

TEST(ThreadedTimer, RemovalWaitsOnlyForItsOwnCommand)
{
    // A refresh forwarded to loop A waits for loop B, while a command on B
    // removes an unrelated timer of the same threaded timer: the removal must not
    // wait for the refresh, or neither loop goes on.
    CEvent refreshRunning;
    CEvent removing;
    CEvent answered;
    CEvent removed;
    std::atomic<bool> refreshSawAnswer{false};
    std::atomic<int> refreshes{0};
    CFunctionCommand answer([&] { answered.Set(); });
    // Declared before the loops and the timer: they outlive the commands' runs.
    CMessageLoop* loopBPointer = nullptr;
    CFunctionCommand refresh(
        [&]
        {
            // Only the first refresh takes part in the exchange. Later ones return at once, or the
            // period of 1 ms would block loop A again and again.
            if (++refreshes != 1)
            {
                return;
            }
            refreshRunning.Set();
            // Holds the refresh open until the command on B is about to remove, so that the two
            // surely overlap.
            if (!removing.TryWait(WaitLimitMs))
            {
                return;
            }
            // Invoke on B, bounded: B answers only once its command has returned.
            loopBPointer->InvokeAsync(&answer, false);
            refreshSawAnswer = answered.TryWait(WaitLimitMs);
        });
    CFunctionCommand unrelated([] {});
    Core::ICommand* unrelatedPointer = &unrelated;
    CThreadedTimer* timerPointer = nullptr;
    CFunctionCommand remover(
        [&]
        {
            if (!refreshRunning.TryWait(WaitLimitMs))
            {
                return;
            }
            removing.Set();
            // If this waited for the refresh, B could not get to the answer, the refresh would run
            // into its time limit and refreshSawAnswer would stay false.
            timerPointer->RemoveTimer(unrelatedPointer, false);
            removed.Set();
        });
    // Destruction runs in reverse: the timer, then loop A, then loop B. A refresh on A uses loop
    // B, so B has to go last.
    CMessageLoopThread loopB;
    loopBPointer = &loopB;
    CMessageLoopThread loopA;
    CThreadedTimer timer(&loopA);
    timerPointer = &timer;
    // One hour, 3,600,000 ms, so this timer does not come due during the test.
    timer.AddTimer(3600 * 1000, &unrelated);
    timer.AddTimer(1, &refresh);
    timer.SetEnabled(true);
    ASSERT_TRUE(loopB.InvokeAsync(&remover, false));

    ASSERT_TRUE(removed.TryWait(WaitLimitMs));
    ASSERT_TRUE(answered.TryWait(WaitLimitMs));
    CFunctionCommand barrier([] {});
    // The event answered is set before the refresh stores its result, so the test waits for the
    // refresh to return before it reads the flag.
    ASSERT_TRUE(loopA.Invoke(&barrier, false));
    EXPECT_TRUE(refreshSawAnswer.load());
    EXPECT_EQ(timer.GetSynchronization().FindAdapter(&unrelated), nullptr);
    EXPECT_NE(timer.GetSynchronization().FindAdapter(&refresh), nullptr);
    timer.SetEnabled(false);
}

TEST(ThreadedTimer, RemovalFromAnotherThreadWaitsForItsRunningCommand)
{
    CMessageLoopThread target;
    CThreadedTimer timer(&target);
    CEvent entered;
    CEvent release;
    std::atomic<bool> finished{false};
    std::atomic<bool> removed{false};
    std::atomic<int> runsAfterRemoval{0};
    CFunctionCommand command(
        [&]
        {
            // Tested first, so that an execution that starts after the removal is counted whatever
            // the events say.
            if (removed.load())
            {
                ++runsAfterRemoval;
                return;
            }
            if (entered.IsSet())
            {
                return;
            }
            entered.Set();
            release.TryWait(WaitLimitMs);
            finished = true;
        });
    timer.AddTimer(1, &command);
    timer.SetEnabled(true);
    ASSERT_TRUE(entered.TryWait(WaitLimitMs));
    // The removal blocks until the running command returns, so it needs a thread of its own while
    // this one stays free to set release.
    auto remover = std::async(std::launch::async,
                              [&]
                              {
                                  Core::ICommand* pointer = &command;
                                  timer.RemoveTimer(pointer, false);
                                  removed = true;
                                  // True only if the execution had passed its last statement by
                                  // the time RemoveTimer returned.
                                  return finished.load();
                              });
    // The removal has taken the timer out of the table before it waits.
    ASSERT_TRUE(WaitUntil([&] { return timer.GetSynchronization().FindAdapter(&command) == nullptr; }));
    // Set only once the table shows the removal under way; releasing earlier could let the command
    // end before there was anything to wait for.
    release.Set();
    ASSERT_EQ(remover.wait_for(std::chrono::milliseconds(WaitLimitMs)), std::future_status::ready);
    EXPECT_TRUE(remover.get()); // the execution had returned before RemoveTimer did
    timer.SetEnabled(false);
    CFunctionCommand barrier([] {});
    ASSERT_TRUE(target.Invoke(&barrier, false));
    EXPECT_EQ(runsAfterRemoval.load(), 0);
}

TEST(ThreadedTimer, SetEnabledFromTwoThreadsEndsEnabledWithItsWorkerRunning)
{
    CRecordingInvoker target;
    std::atomic<int> runs{0};
    CFunctionCommand command([&] { ++runs; });
    // Many short rounds, each with a new timer, give the two threads many chances to interleave
    // differently.
    for (int round = 0; round < 200; ++round)
    {
        SCOPED_TRACE(round);
        CThreadedTimer timer(&target);
        timer.AddTimer(1, &command);
        timer.SetEnabled(true);
        // Both threads disable and enable again: whatever the interleaving, the
        // timer ends enabled and its worker measures time.
        CEvent go;
        auto toggle = [&]
        {
            go.TryWait(WaitLimitMs);
            timer.SetEnabled(false);
            timer.SetEnabled(true);
        };
        std::thread first(toggle);
        std::thread second(toggle);
        // Both threads wait for this event, so their toggles start close together.
        go.Set();
        first.join();
        second.join();
        ASSERT_TRUE(timer.IsEnabled());
        const int before = runs.load();
        // The condition runs the queued calls itself before it compares, so the polling is what
        // drives the command.
        ASSERT_TRUE(WaitUntil(
            [&]
            {
                target.RunQueued();
                return runs.load() > before;
            }));
        timer.SetEnabled(false);
        // Clears the queue after disabling, so that the next round does not start with calls left
        // by this round's timer.
        target.Clear();
    }
}
