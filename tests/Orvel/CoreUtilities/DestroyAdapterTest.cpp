/*
 * Checks the adapter that gives any object with a virtual destructor the IDestroy interface, and
 * the AddOwnedObject functions that hand such an object to an owner. The owner deletes adapters
 * and the adapters delete their objects, so ownership passes along that chain. Each CThing raises
 * a counter in the test when it is destroyed.
 */
#include "Orvel/CoreUtilities/DestroyAdapter.h"

#include <gtest/gtest.h>

#include <vector>

using namespace Orvel;
using Orvel::CoreUtilities::TDestroyAdapter;

namespace
{

class IThing
{
public:
    virtual ~IThing() {}
};

class CThing : public virtual IThing
{
public:
    explicit CThing(int& destroyed) : destroyed(destroyed) {}
    ~CThing() override { ++destroyed; }

private:
    int& destroyed;
};

// An owner of IDestroy objects, as the skin model is.
class COwner
{
public:
    ~COwner() { Release(); }
    void AddOwnedObject(Core::IDestroy* object) { owned.push_back(object); }
    void Release()
    {
        for (Core::IDestroy* object : owned)
            delete object;
        // Release also runs from the destructor, so the deleted pointers must be dropped or they
        // would be deleted twice.
        owned.clear();
    }
    std::vector<Core::IDestroy*> owned;
};

} // namespace

TEST(DestroyAdapter, DestroysItsObjectThroughTheVirtualDestructor)
{
    int destroyed = 0;
    Core::IDestroy* adapter = new TDestroyAdapter<IThing>(new CThing(destroyed));
    EXPECT_EQ(0, destroyed);
    delete adapter;
    EXPECT_EQ(1, destroyed);
}

TEST(DestroyAdapter, NullObjectDoesNothing)
{
    Core::IDestroy* adapter = new TDestroyAdapter<IThing>(nullptr);
    delete adapter;
}

TEST(DestroyAdapter, OwnerDestroysHandedOverObjects)
{
    // Declared before the owner, whose destructor may still destroy objects that write to it.
    int destroyed = 0;
    COwner owner;
    CoreUtilities::AddOwnedObject(owner, new CThing(destroyed));
    // Handed over as the interface, so the virtual destructor has to reach CThing.
    CoreUtilities::AddOwnedObject(&owner, static_cast<IThing*>(new CThing(destroyed)));
    CoreUtilities::AddOwnedObject(owner, static_cast<CThing*>(nullptr));
    EXPECT_EQ(2u, owner.owned.size());
    EXPECT_EQ(0, destroyed);
    owner.Release();
    EXPECT_EQ(2, destroyed);

    COwner* none = nullptr;
    // Without an owner the object is destroyed during the call, which takes the count from 2 to 3.
    CoreUtilities::AddOwnedObject(none, new CThing(destroyed));
    EXPECT_EQ(3, destroyed);
}
