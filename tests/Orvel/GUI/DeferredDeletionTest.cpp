#include <gtest/gtest.h>

#include "Orvel/GUI/DeferredDeletion.h"

using Orvel::GUI::CDeferredDeletion;

namespace
{
// Nested handlers of one object (outermost first); the handler at releaseAt
// releases it. Returns the nesting level whose Leave allowed the deletion,
// -1 for none, and counts the allowances.
int RunNested(CDeferredDeletion& deletion, int levels, int releaseAt, int& allowances)
{
    int deletedAt = -1;
    for (int level = 0; level < levels; ++level)
    {
        deletion.Enter();
        if (level == releaseAt)
            deletion.Release();
    }
    for (int level = levels - 1; level >= 0; --level)
    {
        if (deletion.Leave())
        {
            ++allowances;
            deletedAt = level;
        }
    }
    return deletedAt;
}
} // namespace

TEST(DeferredDeletion, AllowedOnceByTheOutermostHandler)
{
    for (int releaseAt : {0, 1, 3})
    {
        CDeferredDeletion deletion;
        int allowances = 0;
        EXPECT_EQ(RunNested(deletion, 4, releaseAt, allowances), 0) << releaseAt;
        EXPECT_EQ(allowances, 1);
        EXPECT_TRUE(deletion.IsReleased());
        EXPECT_EQ(deletion.GetDepth(), 0);
    }
}

TEST(DeferredDeletion, NotReleasedNeverAllowed)
{
    CDeferredDeletion deletion;
    int allowances = 0;
    EXPECT_EQ(RunNested(deletion, 3, -1, allowances), -1);
    EXPECT_EQ(allowances, 0);
    deletion.Release();
    deletion.Enter();
    deletion.Enter();
    EXPECT_FALSE(deletion.Leave());
    EXPECT_TRUE(deletion.Leave());
    EXPECT_FALSE(deletion.Leave()); // once
    EXPECT_EQ(deletion.GetDepth(), 0);
}

TEST(DeferredDeletion, SelfDeletingObjectIsDeletedAfterItsLastHandler)
{
    struct CObject
    {
        CDeferredDeletion deletion;
    };
    auto* object = new CObject;
    object->deletion.Enter(); // outer message
    object->deletion.Enter(); // the nested message that releases the object
    object->deletion.Release();
    EXPECT_FALSE(object->deletion.Leave());
    const bool deleteNow = object->deletion.Leave();
    EXPECT_TRUE(deleteNow);
    if (deleteNow)
        delete object; // ASan: nothing touched it after this
}
