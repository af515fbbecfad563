#include "Orvel/GUI/InvokeRequests.h"
#include "Orvel/GUI/TimerTable.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace Orvel::GUI
{
namespace
{

// A command that counts its runs and reports its destruction.
class CProbe : public Core::ICommand
{
public:
    CProbe(int* runs, bool* destroyed, std::function<void()> body = {})
        : m_runs(runs), m_destroyed(destroyed), m_body(std::move(body))
    {
    }
    ~CProbe() override
    {
        if (m_destroyed)
            *m_destroyed = true;
    }
    void Execute() override
    {
        ++*m_runs;
        if (m_body)
            m_body();
    }

private:
    int* m_runs;
    bool* m_destroyed;
    std::function<void()> m_body;
};

std::uintptr_t Id(CInvokeRequest* record)
{
    return reinterpret_cast<std::uintptr_t>(record);
}

const std::intptr_t kMarker = static_cast<std::intptr_t>(kInvokeMarker);

TEST(InvokeRequestsTest, TheRecordCarriesTheMarkerAtItsHead)
{
    int runs = 0;
    CProbe probe(&runs, nullptr);
    CInvokeRequest record(&probe, false, false);
    std::uint32_t head = 0;
    std::memcpy(&head, &record, sizeof(head));
    EXPECT_EQ(kInvokeMarker, head);
    EXPECT_EQ(0x8001u, kInvokeMessage);
}

TEST(InvokeRequestsTest, APendingRecordRunsOnceAndItsOwnedCommandGoesWithIt)
{
    CInvokeRequestSet set;
    int runs = 0;
    bool destroyed = false;
    CInvokeRequest* record = set.Add(new CProbe(&runs, &destroyed), true, false);
    EXPECT_EQ(1u, set.GetPendingCount());
    EXPECT_EQ(CInvokeRequestSet::EResult::eRan, set.Execute(Id(record), kMarker));
    EXPECT_EQ(1, runs);
    EXPECT_TRUE(destroyed);
    EXPECT_EQ(0u, set.GetPendingCount());
    // the same message again: not pending, not read
    EXPECT_EQ(CInvokeRequestSet::EResult::eNotPending, set.Execute(Id(record), kMarker));
    EXPECT_EQ(1, runs);
}

TEST(InvokeRequestsTest, MessagesWithoutTheMarkerOrRecordAreRejected)
{
    CInvokeRequestSet set;
    int runs = 0;
    CProbe probe(&runs, nullptr);
    CInvokeRequest* record = set.Add(&probe, false, false);
    struct Case
    {
        std::uintptr_t record;
        std::intptr_t marker;
    };
    const Case cases[] = {{Id(record), 0}, {Id(record), kMarker + 1}, {0, kMarker}, {Id(record), -kMarker}};
    for (const Case& c : cases)
        EXPECT_EQ(CInvokeRequestSet::EResult::eRejected, set.Execute(c.record, c.marker));
    EXPECT_EQ(0, runs);
    EXPECT_EQ(1u, set.GetPendingCount());
    // a foreign value in wParam with our marker is looked up, never read
    int foreign = 0;
    EXPECT_EQ(CInvokeRequestSet::EResult::eNotPending,
              set.Execute(reinterpret_cast<std::uintptr_t>(&foreign), kMarker));
    EXPECT_EQ(CInvokeRequestSet::EResult::eRan, set.Execute(Id(record), kMarker));
    EXPECT_EQ(1, runs);
}

TEST(InvokeRequestsTest, ClearDropsPostedRecordsAndLaterMessagesRunNothing)
{
    CInvokeRequestSet set;
    int ownedRuns = 0, keptRuns = 0;
    bool ownedDestroyed = false, keptDestroyed = false;
    CProbe kept(&keptRuns, &keptDestroyed);
    CInvokeRequest* owned = set.Add(new CProbe(&ownedRuns, &ownedDestroyed), true, false);
    CInvokeRequest* notOwned = set.Add(&kept, false, false);
    set.Clear();
    EXPECT_TRUE(ownedDestroyed);
    EXPECT_FALSE(keptDestroyed);
    EXPECT_EQ(0u, set.GetPendingCount());
    EXPECT_EQ(CInvokeRequestSet::EResult::eNotPending, set.Execute(Id(owned), kMarker));
    EXPECT_EQ(CInvokeRequestSet::EResult::eNotPending, set.Execute(Id(notOwned), kMarker));
    EXPECT_EQ(0, ownedRuns);
    EXPECT_EQ(0, keptRuns);
}

TEST(InvokeRequestsTest, ASenderLearnsWhetherItsRecordRan)
{
    CInvokeRequestSet set;
    int runs = 0;
    bool destroyed = false;
    // ran: the record stays with its sender, so no later record takes its address
    CInvokeRequest* ran = set.Add(new CProbe(&runs, &destroyed), true, true);
    EXPECT_EQ(CInvokeRequestSet::EResult::eRan, set.Execute(Id(ran), kMarker));
    EXPECT_TRUE(ran->HasRun());
    EXPECT_FALSE(destroyed);
    std::vector<CInvokeRequest*> later;
    for (int i = 0; i < 50; ++i)
    {
        later.push_back(set.Add(new CProbe(&runs, nullptr), true, false));
        EXPECT_NE(ran, later.back());
    }
    EXPECT_EQ(CInvokeRequestSet::EResult::eNotPending, set.Execute(Id(ran), kMarker));
    EXPECT_TRUE(set.FinishSent(ran));
    EXPECT_TRUE(destroyed);
    EXPECT_EQ(50u, set.GetPendingCount());
    set.Clear();
    // never delivered
    destroyed = false;
    CInvokeRequest* lost = set.Add(new CProbe(&runs, &destroyed), true, true);
    EXPECT_FALSE(set.FinishSent(lost));
    EXPECT_TRUE(destroyed);
    // dropped by Clear while its sender waited
    destroyed = false;
    CInvokeRequest* dropped = set.Add(new CProbe(&runs, &destroyed), true, true);
    set.Clear();
    EXPECT_FALSE(destroyed);
    EXPECT_EQ(CInvokeRequestSet::EResult::eNotPending, set.Execute(Id(dropped), kMarker));
    EXPECT_FALSE(set.FinishSent(dropped));
    EXPECT_TRUE(destroyed);
    EXPECT_EQ(1, runs);
}

// A command may let its sender go on before it ends (ReplyMessage on
// Windows): the sender's end then leaves the running record alone, and the
// running call deletes it (with its owned command) when the command ends.
TEST(InvokeRequestsTest, ASenderThatGoesOnWhileItsCommandRunsLeavesTheRecordToTheRun)
{
    CInvokeRequestSet set;
    int runs = 0;
    bool destroyed = false;
    bool destroyedWhileRunning = true;
    std::atomic<bool> started{false}, senderDone{false};
    CInvokeRequest* record = set.Add(new CProbe(&runs, &destroyed,
                                                [&]
                                                {
                                                    started = true;
                                                    while (!senderDone)
                                                        std::this_thread::yield();
                                                    destroyedWhileRunning = destroyed;
                                                }),
                                     true, true);
    std::thread receiver([&]
                         { EXPECT_EQ(CInvokeRequestSet::EResult::eRan, set.Execute(Id(record), kMarker)); });
    while (!started)
        std::this_thread::yield();
    // the sender's end while the command still runs: it counts as run
    EXPECT_TRUE(set.FinishSent(record));
    senderDone = true;
    receiver.join();
    EXPECT_FALSE(destroyedWhileRunning);
    EXPECT_TRUE(destroyed);
    EXPECT_EQ(1, runs);
    EXPECT_EQ(0u, set.GetPendingCount());
}

TEST(InvokeRequestsTest, ARecordThatCouldNotBePostedIsTakenBack)
{
    CInvokeRequestSet set;
    int runs = 0;
    bool destroyed = false;
    CInvokeRequest* record = set.Add(new CProbe(&runs, &destroyed), true, false);
    set.Withdraw(record);
    EXPECT_TRUE(destroyed);
    EXPECT_EQ(0u, set.GetPendingCount());
    EXPECT_EQ(CInvokeRequestSet::EResult::eNotPending, set.Execute(Id(record), kMarker));
    EXPECT_EQ(0, runs);
}

TEST(InvokeRequestsTest, ACommandMayDeleteTheInvokerThatRunsIt)
{
    // the invoker's reference and the running call's reference
    auto owner = std::make_shared<CInvokeRequestSet>();
    int runs = 0, otherRuns = 0;
    bool otherDestroyed = false;
    CInvokeRequest* other = owner->Add(new CProbe(&otherRuns, &otherDestroyed), true, false);
    CInvokeRequest* killer = owner->Add(new CProbe(&runs, nullptr,
                                                   [&owner]
                                                   {
                                                       owner->Clear();
                                                       owner.reset();
                                                   }),
                                        true, false);
    {
        const std::shared_ptr<CInvokeRequestSet> call = owner;
        EXPECT_EQ(CInvokeRequestSet::EResult::eRan, call->Execute(Id(killer), kMarker));
        EXPECT_EQ(CInvokeRequestSet::EResult::eNotPending, call->Execute(Id(other), kMarker));
    }
    EXPECT_EQ(nullptr, owner);
    EXPECT_EQ(1, runs);
    EXPECT_EQ(0, otherRuns);
    EXPECT_TRUE(otherDestroyed);
}

TEST(InvokeRequestsTest, ACommandMayQueueAndRunAnotherOnTheSameThread)
{
    CInvokeRequestSet set;
    int inner = 0, outer = 0;
    CProbe innerCommand(&inner, nullptr);
    CInvokeRequest* record = set.Add(new CProbe(&outer, nullptr,
                                                [&]
                                                {
                                                    // a synchronous call from inside a running command
                                                    CInvokeRequest* nested =
                                                        set.Add(&innerCommand, false, true);
                                                    set.Execute(Id(nested), kMarker);
                                                    EXPECT_TRUE(set.FinishSent(nested));
                                                }),
                                     true, false);
    EXPECT_EQ(CInvokeRequestSet::EResult::eRan, set.Execute(Id(record), kMarker));
    EXPECT_EQ(1, outer);
    EXPECT_EQ(1, inner);
}

// Four threads hand records to one receiving thread through a queue (the
// role of the thread's message queue); each thread's records run in its order.
TEST(InvokeRequestsTest, RecordsFromFourThreadsRunOnTheReceiverInOrder)
{
    constexpr int kThreads = 4;
    constexpr int kPerThread = 500;
    CInvokeRequestSet set;
    std::mutex mutex;
    std::condition_variable wake;
    std::deque<CInvokeRequest*> queue;
    std::vector<std::vector<int>> seen(kThreads);
    std::atomic<int> ran{0};

    class COrdered : public Core::ICommand
    {
    public:
        COrdered(std::vector<int>* seen, int value, std::atomic<int>* ran)
            : m_seen(seen), m_value(value), m_ran(ran)
        {
        }
        void Execute() override
        {
            m_seen->push_back(m_value);
            ++*m_ran;
        }

    private:
        std::vector<int>* m_seen;
        int m_value;
        std::atomic<int>* m_ran;
    };

    std::thread receiver(
        [&]
        {
            for (int done = 0; done < kThreads * kPerThread; ++done)
            {
                std::unique_lock<std::mutex> lock(mutex);
                wake.wait(lock, [&] { return !queue.empty(); });
                CInvokeRequest* record = queue.front();
                queue.pop_front();
                lock.unlock();
                set.Execute(Id(record), kMarker);
            }
        });
    std::vector<std::thread> senders;
    for (int t = 0; t < kThreads; ++t)
        senders.emplace_back(
            [&, t]
            {
                for (int i = 0; i < kPerThread; ++i)
                {
                    CInvokeRequest* record = set.Add(new COrdered(&seen[t], i, &ran), true, false);
                    std::lock_guard<std::mutex> lock(mutex);
                    queue.push_back(record);
                    wake.notify_one();
                }
            });
    for (std::thread& sender : senders)
        sender.join();
    receiver.join();
    EXPECT_EQ(kThreads * kPerThread, ran.load());
    for (int t = 0; t < kThreads; ++t)
    {
        ASSERT_EQ(static_cast<size_t>(kPerThread), seen[t].size());
        for (int i = 0; i < kPerThread; ++i)
            ASSERT_EQ(i, seen[t][i]) << "thread " << t;
    }
    EXPECT_EQ(0u, set.GetPendingCount());
}

// Clear from another thread waits for a running command and drops the rest.
TEST(InvokeRequestsTest, ClearWaitsForTheRunningCommand)
{
    CInvokeRequestSet set;
    std::atomic<bool> started{false}, release{false}, finished{false};
    int runs = 0, laterRuns = 0;
    CInvokeRequest* slow = set.Add(new CProbe(&runs, nullptr,
                                              [&]
                                              {
                                                  started = true;
                                                  while (!release)
                                                      std::this_thread::yield();
                                                  finished = true;
                                              }),
                                   true, false);
    CInvokeRequest* later = set.Add(new CProbe(&laterRuns, nullptr), true, false);
    std::thread receiver([&] { set.Execute(Id(slow), kMarker); });
    while (!started)
        std::this_thread::yield();
    std::atomic<bool> cleared{false};
    std::thread clearer(
        [&]
        {
            set.Clear();
            cleared = true;
            EXPECT_TRUE(finished.load());
        });
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_FALSE(cleared.load());
    release = true;
    receiver.join();
    clearer.join();
    EXPECT_EQ(CInvokeRequestSet::EResult::eNotPending, set.Execute(Id(later), kMarker));
    EXPECT_EQ(0, laterRuns);
}

TEST(TimerTableTest, StoresTheFirstPeriodAndFindsOnlyStoredTimers)
{
    CTimerTable table;
    int runs = 0;
    CProbe a(&runs, nullptr), b(&runs, nullptr);
    table.Add(&a, 40);
    table.Add(&a, 10);
    table.Add(&b, 0);
    table.Add(nullptr, 5);
    EXPECT_EQ(2u, table.GetCount());
    EXPECT_EQ(40, table.GetPeriod(&a));
    // a period below 1 ms counts as 1 ms
    EXPECT_EQ(1, table.GetPeriod(&b));
    EXPECT_EQ(&a, table.Find(reinterpret_cast<std::uintptr_t>(&a)));
    EXPECT_EQ(nullptr, table.Find(0));
    EXPECT_EQ(nullptr, table.Find(reinterpret_cast<std::uintptr_t>(&runs)));
    table.Remove(&a);
    EXPECT_FALSE(table.Contains(&a));
    EXPECT_EQ(nullptr, table.Find(reinterpret_cast<std::uintptr_t>(&a)));
    EXPECT_EQ(0, table.GetPeriod(&a));
    int visited = 0;
    table.ForEach(
        [&](Core::ICommand* timer, std::int32_t period)
        {
            EXPECT_EQ(&b, timer);
            EXPECT_EQ(1, period);
            ++visited;
        });
    EXPECT_EQ(1, visited);
}

} // namespace
} // namespace Orvel::GUI
