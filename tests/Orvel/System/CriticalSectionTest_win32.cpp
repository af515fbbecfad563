#include "Orvel/System/CriticalSection.h"

#include "Support/PrivateBytes_win32.h"

#include <gtest/gtest.h>

#include <memory>

using Orvel::System::CCriticalSection;

namespace
{

// Sections made, locked (twice, re-entered) and dropped.
void LockAndDropSections(int count)
{
    for (int i = 0; i < count; ++i)
    {
        auto section = std::make_unique<CCriticalSection>();
        section->Lock();
        section->Lock();
        section->Unlock();
        section->Unlock();
        EXPECT_TRUE(section->TryLock());
        section->Unlock();
    }
}

} // namespace

// The framework makes and drops many sections (hundreds per plug-in instance):
// one that was locked leaves nothing behind once it is gone.
TEST(CriticalSectionOnWindows, ALockedSectionLeavesNoMemoryWhenItGoes)
{
    LockAndDropSections(1000);
    const int64_t before = OrvelTest::PrivateBytes();
    ASSERT_GT(before, 0);
    constexpr int kSections = 100000;
    LockAndDropSections(kSections);
    const int64_t grown = OrvelTest::PrivateBytes() - before;
    // a lost record per section would be several megabytes
    EXPECT_LT(grown, 1024 * 1024) << "private bytes grew by " << grown << " over " << kSections
                                  << " sections";
}
