/*
 * Checks that AddDestroyAdapter lets an owner of IDestroy objects keep an object of an unrelated
 * class. The owner deletes the adapter, the adapter deletes the object, and the object's
 * destructor raises a counter in the test.
 */
#include "Orvel/CoreUtilities/DestroyAdapter.h"

#include <gtest/gtest.h>

#include <vector>

using namespace Orvel;

namespace
{

class CCounted
{
public:
    explicit CCounted(int& destroyed) : destroyed(destroyed) {}
    virtual ~CCounted() { ++destroyed; }

private:
    int& destroyed;
};

// Keeps IDestroy objects until it is released, as the skin model does.
class COwnerOfDestroyables
{
public:
    ~COwnerOfDestroyables()
    {
        for (Core::IDestroy* object : owned)
            delete object;
    }
    void AddOwnedObject(Core::IDestroy* object) { owned.push_back(object); }
    std::vector<Core::IDestroy*> owned;
};

} // namespace

TEST(AddDestroyAdapter, OwnerDestroysTheWrappedObjectWhenItIsReleased)
{
    int destroyed = 0;
    {
        COwnerOfDestroyables owner;
        CoreUtilities::AddDestroyAdapter(owner, new CCounted(destroyed));
        CoreUtilities::AddDestroyAdapter(&owner, new CCounted(destroyed));
        // A null object adds no adapter, so the owner holds 2 entries after three calls.
        CoreUtilities::AddDestroyAdapter(owner, static_cast<CCounted*>(nullptr));
        EXPECT_EQ(owner.owned.size(), 2u);
        EXPECT_EQ(destroyed, 0);
    }
    EXPECT_EQ(destroyed, 2);
}

TEST(AddDestroyAdapter, WithoutAnOwnerTheObjectIsDestroyedAtOnce)
{
    int destroyed = 0;
    // Nobody would be left to delete the object, so the call itself destroys it and the count is 1
    // straight away.
    CoreUtilities::AddDestroyAdapter(static_cast<COwnerOfDestroyables*>(nullptr), new CCounted(destroyed));
    EXPECT_EQ(destroyed, 1);
}
