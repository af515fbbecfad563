#include <gtest/gtest.h>

#include <functional>

#include "Orvel/GUI/DeferredDeletion.h"

using Orvel::GUI::CDeferredDeletion;

namespace
{
// An object handling nested messages; the innermost one releases it.
class CSelfDeleting
{
public:
    explicit CSelfDeleting(int& deletions) : m_deletions(deletions) {}
    ~CSelfDeleting() { ++m_deletions; }

    // Returns whether the object still exists afterwards.
    static bool Handle(CSelfDeleting* self, int nesting, int releaseAt)
    {
        self->m_deletion.Enter();
        if (nesting == releaseAt)
            self->m_deletion.Release();
        if (nesting > 0)
            Handle(self, nesting - 1, releaseAt);
        // still alive here: a nested handler never deletes the object
        self->m_touched++;
        if (self->m_deletion.Leave())
        {
            delete self;
            return false;
        }
        return true;
    }

private:
    int& m_deletions;
    CDeferredDeletion m_deletion;
    int m_touched = 0;
};
} // namespace

TEST(DeferredDeletion, DeletedOnceAfterTheOutermostHandler)
{
    for (int releaseAt : {0, 1, 3})
    {
        int deletions = 0;
        auto* object = new CSelfDeleting(deletions);
        EXPECT_FALSE(CSelfDeleting::Handle(object, 3, releaseAt)) << releaseAt;
        EXPECT_EQ(deletions, 1);
    }
}

TEST(DeferredDeletion, NotReleasedStaysAlive)
{
    int deletions = 0;
    CSelfDeleting* object = new CSelfDeleting(deletions);
    EXPECT_TRUE(CSelfDeleting::Handle(object, 2, -1));
    EXPECT_EQ(deletions, 0);
    delete object;
    CDeferredDeletion deletion;
    deletion.Release();
    deletion.Enter();
    deletion.Enter();
    EXPECT_FALSE(deletion.Leave());
    EXPECT_TRUE(deletion.Leave());
    EXPECT_FALSE(deletion.Leave()); // once
    EXPECT_EQ(deletion.GetDepth(), 0);
}
