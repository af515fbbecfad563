#include "Orvel/System/MTEventProvider.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <future>
#include <mutex>
#include <string>
#include <thread>

using namespace Orvel::Core;
using Orvel::System::CMTEventProvider;

namespace
{

class CLogCommand : public virtual ICommand
{
public:
    CLogCommand(char name, std::string& log) : name(name), log(log) {}
    void Execute() override { log += name; }

private:
    char name;
    std::string& log;
};

// Runs a function once, then adds a listener to the provider it listens to.
class CAdder : public virtual ICommand
{
public:
    CAdder(CMTEventProvider& provider, ICommand* other) : provider(provider), other(other) {}
    void Execute() override
    {
        if (other)
        {
            ICommand* next = other;
            other = nullptr;
            provider.AddListener(next);
        }
    }

private:
    CMTEventProvider& provider;
    ICommand* other;
};

const auto kTimeout = std::chrono::seconds(20);

} // namespace

TEST(MTEventProvider, BehavesAsAnEventProvider)
{
    std::string log;
    CLogCommand a('A', log), b('B', log);
    CMTEventProvider provider;
    provider.Notify();
    provider.AddListener(&a);
    provider.AddListenerEntry(&b);
    provider.AddListener(&a);
    provider.Notify();
    EXPECT_EQ("ABA", log);
    provider.RemoveListener(&a);
    log.clear();
    provider.Notify();
    EXPECT_EQ("B", log);

    ICommand* owned = new CLogCommand('C', log);
    provider.AddListener(owned);
    provider.ReleaseListener(owned, true);
    EXPECT_EQ(nullptr, owned);
    log.clear();
    provider.Notify();
    EXPECT_EQ("B", log);
}

TEST(MTEventProvider, ListenerAddingListenerOnNotifyingThreadDoesNotBlock)
{
    std::string log;
    CMTEventProvider provider;
    CLogCommand late('L', log);
    CAdder adder(provider, &late);
    provider.AddListener(&adder);

    // Run on a helper thread so that a deadlock fails the test instead of hanging it.
    auto done = std::async(std::launch::async, [&] { provider.Notify(); });
    ASSERT_EQ(std::future_status::ready, done.wait_for(kTimeout));
    done.get();
    EXPECT_EQ("L", log);
}

TEST(MTEventProvider, RegistrationFromAnotherThreadWaitsForNotification)
{
    // A listener that blocks until the test releases it, so that a second thread
    // tries to register while the notification holds the lock.
    struct CGate : public virtual ICommand
    {
        std::mutex mutex;
        std::condition_variable cv;
        bool entered = false;
        bool release = false;
        std::atomic<bool> running{false};
        void Execute() override
        {
            std::unique_lock<std::mutex> hold(mutex);
            entered = true;
            running = true;
            cv.notify_all();
            cv.wait_for(hold, kTimeout, [this] { return release; });
            running = false;
        }
    } gate;

    std::string log;
    CLogCommand late('L', log);
    CMTEventProvider provider;
    provider.AddListener(&gate);

    auto notifier = std::async(std::launch::async, [&] { provider.Notify(); });
    {
        std::unique_lock<std::mutex> hold(gate.mutex);
        ASSERT_TRUE(gate.cv.wait_for(hold, kTimeout, [&] { return gate.entered; }));
    }
    std::atomic<bool> addedWhileRunning{false};
    std::atomic<bool> adding{false};
    auto adder = std::async(std::launch::async,
                            [&]
                            {
                                {
                                    std::lock_guard<std::mutex> hold(gate.mutex);
                                    adding = true;
                                }
                                gate.cv.notify_all();
                                provider.AddListener(&late);
                                addedWhileRunning = gate.running.load();
                            });
    // Once the adder is on its way into the provider, the notification finishes:
    // the registration returns only after it.
    {
        std::unique_lock<std::mutex> hold(gate.mutex);
        ASSERT_TRUE(gate.cv.wait_for(hold, kTimeout, [&] { return adding.load(); }));
        gate.release = true;
    }
    gate.cv.notify_all();
    ASSERT_EQ(std::future_status::ready, notifier.wait_for(kTimeout));
    ASSERT_EQ(std::future_status::ready, adder.wait_for(kTimeout));
    notifier.get();
    adder.get();
    EXPECT_FALSE(addedWhileRunning.load());
    // The listener was added after the notification finished, so it did not run.
    EXPECT_EQ("", log);
    provider.RemoveListener(&gate);
    provider.Notify();
    EXPECT_EQ("L", log);
}

TEST(MTEventProvider, ConcurrentUseKeepsEveryRegistration)
{
    struct CCounter : public virtual ICommand
    {
        std::atomic<int> runs{0};
        void Execute() override { ++runs; }
    } counter;

    CMTEventProvider provider;
    const int kThreads = 4;
    const int kRounds = 200;
    std::thread threads[kThreads];
    for (auto& thread : threads)
        thread = std::thread(
            [&]
            {
                for (int i = 0; i < kRounds; ++i)
                {
                    provider.AddListener(&counter);
                    provider.Notify();
                }
            });
    for (auto& thread : threads)
        thread.join();
    counter.runs = 0;
    provider.Notify();
    EXPECT_EQ(kThreads * kRounds, counter.runs.load());
    provider.RemoveListener(&counter);
    provider.Notify();
    EXPECT_EQ(kThreads * kRounds, counter.runs.load());
}

TEST(MTEventProvider, ListenerRemovingItselfAndAnotherWhileNotified)
{
    std::string log;
    CMTEventProvider provider;
    CLogCommand later('B', log);
    CLogCommand last('C', log);
    struct CRemover : public virtual ICommand
    {
        CRemover(CMTEventProvider& provider, ICommand* other, std::string& log)
            : provider(provider), other(other), log(log)
        {
        }
        void Execute() override
        {
            log += 'A';
            provider.RemoveListener(this);
            provider.RemoveListener(other);
        }
        CMTEventProvider& provider;
        ICommand* other;
        std::string& log;
    } remover(provider, &later, log);
    provider.AddListener(&remover);
    provider.AddListener(&later);
    provider.AddListener(&last);

    // Notified on a helper thread, while this thread registers and removes
    // listeners of its own: a deadlock fails the test instead of hanging it.
    auto done = std::async(std::launch::async,
                           [&]
                           {
                               provider.Notify();
                               provider.Notify();
                           });
    std::string ownLog;
    CLogCommand own('x', ownLog);
    for (int i = 0; i < 100; ++i)
    {
        provider.AddListener(&own);
        provider.RemoveListener(&own);
    }
    ASSERT_EQ(std::future_status::ready, done.wait_for(kTimeout));
    done.get();
    EXPECT_EQ("ACC", log);
}
