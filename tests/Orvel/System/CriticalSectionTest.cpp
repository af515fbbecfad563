#include "Orvel/Core/AutoLock.h"
#include "Orvel/System/CriticalSection.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <thread>

using namespace Orvel;
using namespace Orvel::System;

namespace
{

// Whether another thread can take the lock right now (within a generous bound).
bool FreeForOtherThread(CCriticalSection& section)
{
    auto result = std::async(std::launch::async,
                             [&section]
                             {
                                 if (!section.TryLock())
                                 {
                                     return false;
                                 }
                                 section.Unlock();
                                 return true;
                             });
    if (result.wait_for(std::chrono::seconds(30)) != std::future_status::ready)
    {
        return false;
    }
    return result.get();
}

} // namespace

TEST(CriticalSection, IsReentrantAndFreedAfterAsManyUnlocks)
{
    CCriticalSection section;
    section.Lock();
    section.Lock(); // does not block on the same thread
    EXPECT_FALSE(FreeForOtherThread(section));
    section.Unlock();
    EXPECT_FALSE(FreeForOtherThread(section));
    section.Unlock();
    EXPECT_TRUE(FreeForOtherThread(section));
}

TEST(CriticalSection, AutoLockHoldsForItsScopeAndNests)
{
    CCriticalSection section;
    {
        Core::CAutoLock outer(section);
        {
            Core::CAutoLock inner(&section);
            EXPECT_FALSE(FreeForOtherThread(section));
        }
        EXPECT_FALSE(FreeForOtherThread(section));
    }
    EXPECT_TRUE(FreeForOtherThread(section));
}

TEST(CriticalSection, AutoLockReleasesWhenAnExceptionPasses)
{
    CCriticalSection section;
    try
    {
        Core::CAutoLock lock(section);
        throw 1;
    }
    catch (int)
    {
    }
    EXPECT_TRUE(FreeForOtherThread(section));
}

TEST(CriticalSection, SerialisesIncrementsFromSeveralThreads)
{
    CCriticalSection section;
    int counter = 0;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
    {
        threads.emplace_back(
            [&]
            {
                for (int i = 0; i < 10000; ++i)
                {
                    Core::CAutoLock lock(section);
                    Core::CAutoLock again(section);
                    ++counter;
                }
            });
    }
    for (auto& thread : threads)
    {
        thread.join();
    }
    EXPECT_EQ(counter, 40000);
}
