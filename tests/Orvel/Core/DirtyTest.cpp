/*
 * Walks a flag through its cycle: clear at construction, set by SetDirty, clear again after
 * ClearDirty.
 */
#include "Orvel/Core/Dirty.h"
#include "Orvel/Core/Value.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

using namespace Orvel::Core;

TEST(Dirty, SetAndClear)
{
    CDirty dirty;
    EXPECT_FALSE(dirty.IsDirty());
    dirty.SetDirty();
    EXPECT_TRUE(dirty.IsDirty());
    dirty.ClearDirty();
    EXPECT_FALSE(dirty.IsDirty());
}
