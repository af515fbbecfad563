#include "Orvel/System/CriticalSection.h"
#include "Orvel/System/LockableBool.h"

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

TEST(LockableBool, StartsFalseAndIsALock)
{
    CLockableBool flag;
    Core::ILock* lock = &flag;
    lock->Lock();
    EXPECT_FALSE(flag.GetValue());
    flag.SetValue(true);
    EXPECT_TRUE(flag.GetValue());
    lock->Unlock();
    EXPECT_TRUE(FreeForOtherThread(flag));
}
