/*
 * Tests CThreadInvokerSerializer in two settings. With the recording invoker and provider nothing
 * runs until the test calls Tick, which executes the serializer as the command of its own timer
 * and so drains the queue on the test's thread. With a CMessageLoopThread as both target and timer
 * provider, drains run on the loop's thread, and the tests meet them through events, bounded waits
 * and a synchronous barrier command. In both settings InvokeAsync only queues, Start registers the
 * timer, and a command passed as owned is destroyed whether it ran or was discarded.
 */
#include "Orvel/System/MessageLoopThread.h"
#include "Orvel/System/ThreadInvokerSerializer.h"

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

TEST(ThreadInvokerSerializer, StartsStoppedWithTheDefaultRefreshTime)
{
    CRecordingInvoker target;
    CRecordingProvider provider;
    // Declared last and so destroyed first: its destructor still deregisters from the provider,
    // which must be alive then.
    CThreadInvokerSerializer serializer(&target, &provider);
    EXPECT_FALSE(serializer.IsStarted());
    EXPECT_EQ(serializer.GetRefreshTime(), 50);
    EXPECT_TRUE(provider.timers.empty());
    serializer.Start();
    // The serializer registers itself as the timer's command, so its own address is the key to
    // look up.
    EXPECT_EQ(provider.PeriodOf(&serializer), 50);
    serializer.Start(); // already started: registered once
    // The call list is checked because the timers map would hide a second registration: adding the
    // same command again only overwrites its entry.
    EXPECT_EQ(provider.calls.size(), 1u);
    serializer.Stop();
    EXPECT_TRUE(provider.timers.empty());
}

TEST(ThreadInvokerSerializer, CallsFromSeveralThreadsRunInCallOrderInOneDrain)
{
    CRecordingInvoker target;
    CRecordingProvider provider;
    CThreadInvokerSerializer serializer(&target, &provider);
    std::vector<int> order;
    for (int i = 0; i < 3; ++i)
    {
        // One thread per call, each joined before the next call.
        std::thread(
            [&, i] {
                EXPECT_TRUE(
                    serializer.InvokeAsync(new CFunctionCommand([&order, i] { order.push_back(i); }), true));
            })
            .join();
    }
    EXPECT_EQ(serializer.GetPendingCount(), 3);
    serializer.Start();
    // One Tick executes the serializer once, so all three commands must come out of a single
    // drain.
    provider.Tick();
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(serializer.GetPendingCount(), 0);
}

TEST(ThreadInvokerSerializer, CommandQueuedByAQueuedCommandRunsInTheSameDrain)
{
    CRecordingInvoker target;
    CRecordingProvider provider;
    CThreadInvokerSerializer serializer(&target, &provider);
    std::vector<std::string> order;
    serializer.InvokeAsync(new CFunctionCommand(
                               [&]
                               {
                                   order.push_back("first");
                                   // Queued while the drain is running, this lands behind
                                   // "second", which was already waiting. The drain must therefore
                                   // look at the queue again after each command and not work from
                                   // a count taken at its start.
                                   serializer.InvokeAsync(
                                       new CFunctionCommand([&] { order.push_back("queued"); }), true);
                               }),
                           true);
    serializer.InvokeAsync(new CFunctionCommand([&] { order.push_back("second"); }), true);
    serializer.Start();
    provider.Tick();
    EXPECT_EQ(order, (std::vector<std::string>{"first", "second", "queued"}));
}

TEST(ThreadInvokerSerializer, CommandThatStopsTheSerializerEndsTheDrain)
{
    CRecordingInvoker target;
    CRecordingProvider provider;
    CThreadInvokerSerializer serializer(&target, &provider);
    int behind = 0;
    // Stop is called from inside the drain, on the same thread, so it must not wait for that drain
    // to end. The command behind it stays queued and is not lost.
    serializer.InvokeAsync(new CFunctionCommand([&] { serializer.Stop(); }), true);
    serializer.InvokeAsync(new CFunctionCommand([&] { ++behind; }), true);
    serializer.Start();
    provider.Tick();
    EXPECT_EQ(behind, 0);
    EXPECT_EQ(serializer.GetPendingCount(), 1);
    // Called directly, because Stop has removed the timer and a Tick would no longer reach the
    // serializer.
    serializer.Execute(); // a drain while stopped runs nothing
    EXPECT_EQ(behind, 0);
    serializer.Start();
    provider.Tick();
    EXPECT_EQ(behind, 1);
}

TEST(ThreadInvokerSerializer, RefreshTime)
{
    CRecordingInvoker target;
    CRecordingProvider provider;
    CThreadInvokerSerializer serializer(&target, &provider);
    serializer.SetRefreshTime(50); // the current value: nothing
    serializer.SetRefreshTime(20); // stopped: only stored
    EXPECT_EQ(serializer.GetRefreshTime(), 20);
    EXPECT_TRUE(provider.calls.empty());
    serializer.Start();
    EXPECT_EQ(provider.PeriodOf(&serializer), 20);
    // Drops the "add 20" entry so that the checks below see only what SetRefreshTime causes.
    provider.calls.clear();
    serializer.SetRefreshTime(20);
    EXPECT_TRUE(provider.calls.empty());
    serializer.SetRefreshTime(100); // started: registered again
    // A new period takes effect by removing the timer and adding it again, in that order.
    EXPECT_EQ(provider.calls, (std::vector<std::string>{"remove", "add 100"}));
    EXPECT_TRUE(serializer.IsStarted());
    serializer.Stop();
}

TEST(ThreadInvokerSerializer, DiscardDestroysOwnedCommandsWithoutRunningThem)
{
    CRecordingInvoker target;
    CRecordingProvider provider;
    CThreadInvokerSerializer serializer(&target, &provider);
    std::atomic<int> destroyed{0};
    int runs = 0;
    // Passed below as not owned, so the unique_ptr stays responsible for it. Both commands share
    // one counter: a count of 1 after Discard means that only the owned one was destroyed.
    auto kept = std::make_unique<CFunctionCommand>([&] { ++runs; }, &destroyed);
    serializer.InvokeAsync(new CFunctionCommand([&] { ++runs; }, &destroyed), true);
    serializer.InvokeAsync(kept.get(), false);
    serializer.InvokeAsync(nullptr, true); // a holder without command
    serializer.Discard();
    EXPECT_EQ(serializer.GetPendingCount(), 0);
    EXPECT_EQ(runs, 0);
    EXPECT_EQ(destroyed.load(), 1);
    kept->Execute(); // still alive
    EXPECT_EQ(runs, 1);
}

TEST(ThreadInvokerSerializer, DestructorDiscardsAndDeregisters)
{
    CRecordingInvoker target;
    CRecordingProvider provider;
    std::atomic<int> destroyed{0};
    {
        // The inner scope runs the destructor before the checks. No Tick happens, so the command
        // is still queued at that moment and only the destructor can dispose of it.
        CThreadInvokerSerializer serializer(&target, &provider);
        serializer.InvokeAsync(new CFunctionCommand([] {}, &destroyed), true);
        serializer.Start();
    }
    EXPECT_EQ(destroyed.load(), 1);
    EXPECT_TRUE(provider.timers.empty());
}

TEST(ThreadInvokerSerializer, InvokeGoesStraightToTheTarget)
{
    CRecordingInvoker target;
    CRecordingProvider provider;
    CThreadInvokerSerializer serializer(&target, &provider);
    int queued = 0;
    int direct = 0;
    serializer.InvokeAsync(new CFunctionCommand([&] { ++queued; }), true);
    // Lives on the stack, so it must be passed as not owned; deleting it would be an error.
    CFunctionCommand command([&] { ++direct; });
    EXPECT_TRUE(serializer.Invoke(&command, false));
    EXPECT_EQ(direct, 1);
    EXPECT_EQ(queued, 0); // may overtake queued calls
    // The recording invoker runs the command and then returns this value. The second call
    // therefore shows that the serializer passes on the target's result; the command has run both
    // times.
    target.result = false;
    EXPECT_FALSE(serializer.Invoke(&command, false));
    EXPECT_EQ(target.invokes.load(), 2);
}

TEST(ThreadInvokerSerializer, DrainsOnTheTimerThreadInOrderWithProducersOnManyThreads)
{
    CMessageLoopThread loop;
    CThreadInvokerSerializer serializer(&loop, &loop);
    serializer.SetRefreshTime(1);
    serializer.Start();
    const int producers = 4;
    const int callsEach = 200;
    // The vectors need no lock: only the loop thread appends to them, and the test reads them
    // after the total has been reached and the serializer stopped.
    std::vector<std::vector<int>> seen(producers); // written on the loop thread
    std::atomic<int> total{0};
    std::atomic<int> wrongThread{0};
    std::vector<std::thread> threads;
    for (int p = 0; p < producers; ++p)
    {
        threads.emplace_back(
            [&, p]
            {
                for (int i = 0; i < callsEach; ++i)
                {
                    serializer.InvokeAsync(new CFunctionCommand(
                                               [&, p, i]
                                               {
                                                   if (!loop.IsLoopThread())
                                                   {
                                                       ++wrongThread;
                                                   }
                                                   seen[p].push_back(i);
                                                   // Counted after the append, so once the total reads
                                                   // 4 * 200 = 800 every entry is in place and visible
                                                   // to the waiting thread.
                                                   ++total;
                                               }),
                                           true);
                }
            });
    }
    for (auto& thread : threads)
    {
        thread.join();
    }
    ASSERT_TRUE(WaitUntil([&] { return total.load() == producers * callsEach; }));
    serializer.Stop();
    EXPECT_EQ(wrongThread.load(), 0);
    for (int p = 0; p < producers; ++p)
    {
        ASSERT_EQ(seen[p].size(), static_cast<size_t>(callsEach));
        for (int i = 0; i < callsEach; ++i)
        {
            // Order is checked per producer only: calls from different threads may interleave in
            // any way, but each thread's own calls must keep their order.
            EXPECT_EQ(seen[p][i], i);
        }
    }
}

TEST(ThreadInvokerSerializer, DestroyedWhileStartedOnALoop)
{
    const int rounds = 20;
    const int commandsEach = 10;
    // Per command: how often it ran and whether it was destroyed.
    std::vector<std::atomic<int>> runs(rounds * commandsEach);
    // Both counter arrays are declared before the loop, so they outlive the thread whose commands
    // write to them.
    std::vector<std::atomic<int>> destroyed(rounds * commandsEach);
    CMessageLoopThread loop;
    for (int round = 0; round < rounds; ++round)
    {
        // Destroyed at the end of each round, while the loop may be in the middle of a drain. How
        // many commands ran by then is left open, so the checks further down accept any split.
        CThreadInvokerSerializer serializer(&loop, &loop);
        serializer.SetRefreshTime(0);
        serializer.Start();
        for (int i = 0; i < commandsEach; ++i)
        {
            // Gives each command its own slot: command 4 of round 3 uses 3 * 10 + 4 = 34.
            const int index = round * commandsEach + i;
            serializer.InvokeAsync(new CFunctionCommand([&runs, index] { ++runs[index]; }, &destroyed[index]),
                                   true);
        }
    }
    CFunctionCommand barrier([] {});
    // The synchronous call returns only after the loop thread has run the barrier, so the loop has
    // finished what it was doing before the counters are read.
    ASSERT_TRUE(loop.Invoke(&barrier, false));
    for (int round = 0; round < rounds; ++round)
    {
        SCOPED_TRACE(round);
        // Every command run or discarded, and destroyed once; the ones that ran
        // ran once, in order: the first ones of their round.
        bool discarded = false;
        for (int i = 0; i < commandsEach; ++i)
        {
            const int index = round * commandsEach + i;
            EXPECT_EQ(destroyed[index].load(), 1) << i;
            const int ran = runs[index].load();
            EXPECT_LE(ran, 1) << i;
            // Runs of 1, 1, 0, 0 within a round are fine: the drain was cut off after the second
            // command. A pattern of 1, 0, 1 fails, because a later command would have overtaken a
            // discarded one.
            if (ran == 0)
            {
                discarded = true;
            }
            else
            {
                EXPECT_FALSE(discarded) << i << " ran after an earlier one was discarded";
            }
        }
    }
    // Every one of the 20 destructors must have taken its timer off the loop.
    EXPECT_EQ(loop.GetTimerCount(), 0);
}

TEST(ThreadInvokerSerializer, CommandStoppingTheSerializerOnALoopRemovesTheRunningDrain)
{
    // The drain is a timer of the loop; a queued command that stops the
    // serializer removes that timer while it runs.
    CMessageLoopThread loop;
    CThreadInvokerSerializer serializer(&loop, &loop);
    serializer.SetRefreshTime(1);
    std::atomic<int> stops{0};
    std::atomic<int> behind{0};
    CEvent stopped;
    serializer.InvokeAsync(new CFunctionCommand(
                               [&]
                               {
                                   serializer.Stop();
                                   ++stops;
                                   // Set after the count is raised, so the test that wakes on this
                                   // event also finds stops updated.
                                   stopped.Set();
                               }),
                           true);
    serializer.InvokeAsync(new CFunctionCommand([&] { ++behind; }), true);
    serializer.Start();
    ASSERT_TRUE(stopped.TryWait(WaitLimitMs));
    CFunctionCommand barrier([] {});
    // The event is set from inside the command, so the drain may still be under way when the wait
    // returns. The barrier gets the loop past it; only then does a zero in behind mean that the
    // next command was held back.
    ASSERT_TRUE(loop.Invoke(&barrier, false));
    EXPECT_EQ(stops.load(), 1);
    EXPECT_EQ(behind.load(), 0);
    EXPECT_FALSE(serializer.IsStarted());
    EXPECT_EQ(loop.GetTimerCount(), 0);
    EXPECT_EQ(serializer.GetPendingCount(), 1);

    // The command left in the queue survives the stop and runs once the timer is registered again.
    serializer.Start();
    ASSERT_TRUE(WaitUntil([&] { return behind.load() == 1; }));
    serializer.Stop();
    EXPECT_EQ(loop.GetTimerCount(), 0);
}

TEST(ThreadInvokerSerializer, StopAndDiscardFromAnotherThreadWaitForTheRunningDrain)
{
    CMessageLoopThread loop;
    CThreadInvokerSerializer serializer(&loop, &loop);
    serializer.SetRefreshTime(1);
    // The first event tells the test that the command is running; the second keeps it there until
    // the test lets go.
    CEvent entered;
    CEvent release;
    std::atomic<bool> finished{false};
    std::atomic<int> destroyed{0};
    std::atomic<int> laterRuns{0};
    serializer.InvokeAsync(new CFunctionCommand(
                               [&]
                               {
                                   entered.Set();
                                   // The wait is bounded so that the loop thread comes free even
                                   // if the test ends early and never sets the event.
                                   release.TryWait(WaitLimitMs);
                                   finished = true;
                               }),
                           true);
    serializer.InvokeAsync(new CFunctionCommand([&] { ++laterRuns; }, &destroyed), true);
    serializer.Start();
    ASSERT_TRUE(entered.TryWait(WaitLimitMs));
    auto stopper = std::async(std::launch::async,
                              [&]
                              {
                                  serializer.Stop();
                                  serializer.Discard();
                                  // Read after Stop and Discard have returned: it is true only if
                                  // they waited for the command that was still held on the loop
                                  // thread.
                                  return finished.load();
                              });
    // Stop has cleared the started flag: the drain ends after the running command.
    ASSERT_TRUE(WaitUntil([&] { return !serializer.IsStarted(); }));
    // Released only once the started flag is seen cleared. Earlier, the drain could go on to the
    // second command before Stop took effect, and laterRuns might be 1.
    release.Set();
    ASSERT_EQ(stopper.wait_for(std::chrono::milliseconds(WaitLimitMs)), std::future_status::ready);
    EXPECT_TRUE(stopper.get()); // the running command had returned
    EXPECT_EQ(serializer.GetPendingCount(), 0);
    EXPECT_EQ(laterRuns.load(), 0);
    // Together with the zero runs this shows that the second command was discarded: destroyed once
    // without having been executed.
    EXPECT_EQ(destroyed.load(), 1);
    EXPECT_EQ(loop.GetTimerCount(), 0);
}
