/*
 * Tests adapters that present a vector of one interface as a vector of its base interface, for the
 * whole source or for a range given by first index and count. The source class here does not check
 * indexes, so a null for an index out of range has to come from the adapter. The source is also
 * changed behind an adapter, to show that its count is read at each call.
 */
#include <gtest/gtest.h>

#include <deque>

#include "Orvel/Containers/VectorAdapter.h"

using namespace Orvel::Containers;

namespace
{

class IConstThing
{
public:
    virtual int GetId() const = 0;
    virtual ~IConstThing() {}
};

class IThing : public virtual IConstThing
{
public:
    virtual void SetId(int id) = 0;
};

class CThing : public virtual IThing
{
public:
    explicit CThing(int thingId) : id(thingId) {}
    int GetId() const override { return id; }
    void SetId(int newId) override { id = newId; }

private:
    int id;
};

// A vector of things held by value (a deque keeps addresses on growth).
class CThings : public virtual TIVector<IThing>
{
public:
    explicit CThings(std::initializer_list<int> ids)
    {
        for (int id : ids)
            things.emplace_back(id);
    }
    void Add(int id) { things.emplace_back(id); }
    int GetCount() const override { return static_cast<int>(things.size()); }
    // No range check: the index must be from 0 to GetCount() - 1.
    const IThing* GetAt(int index) const override { return &things[index]; }
    IThing* GetAt(int index) override { return &things[index]; }

private:
    std::deque<CThing> things;
};

} // namespace

TEST(VectorAdapter, PresentsItemsThroughTheBaseInterface)
{
    CThings a{1, 2, 3, 4};
    TConstVectorAdapter<IThing, IConstThing> adapter(&a);
    ASSERT_EQ(adapter.GetCount(), 4);
    // Converting to a virtual base may change the address, so the expected pointer goes through
    // the same conversion instead of being compared as a raw address.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(adapter.GetAt(i), static_cast<const IConstThing*>(a.GetAt(i)));
    // The adapter was made when the source had four items; a count stored at that time would still
    // be 4.
    a.Add(5);
    EXPECT_EQ(adapter.GetCount(), 5);
}

TEST(VectorAdapter, WritableAdapterUsesTheWritableSource)
{
    CThings a{1, 2};
    TVectorAdapter<IThing, IConstThing> adapter(&a);
    const TVectorAdapter<IThing, IConstThing>& constAdapter = adapter;
    IConstThing* item = adapter.GetAt(1);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item, constAdapter.GetAt(1));
    EXPECT_EQ(item->GetId(), 2);
    EXPECT_EQ(adapter.GetAt(2), nullptr);
}

TEST(VectorAdapter, SubRangeStartsAtItsFirstIndex)
{
    CThings a{1, 2, 3, 4};
    // A count of -1 means up to the end of the source: from index 1 of four items, three remain.
    TConstVectorAdapter<IThing, IConstThing> tail(&a, 1, -1);
    EXPECT_EQ(tail.GetCount(), 3);
    EXPECT_EQ(tail.GetAt(0)->GetId(), 2);
    TConstVectorAdapter<IThing, IConstThing> middle(&a, 1, 2);
    EXPECT_EQ(middle.GetCount(), 2);
    // Index 1 of the range is source index 1 + 1 = 2, the item with id 3. Index 2 would be source
    // index 3, which exists but lies behind the two items of the range.
    EXPECT_EQ(middle.GetAt(1)->GetId(), 3);
    EXPECT_EQ(middle.GetAt(2), nullptr);
    // A range that claims more than the source holds never reads past it.
    TConstVectorAdapter<IThing, IConstThing> tooLong(&a, 2, 10);
    // Source index 2 + 1 = 3 is the last item; 2 + 2 = 4 is past it, although the range claims ten
    // items.
    EXPECT_EQ(tooLong.GetAt(1)->GetId(), 4);
    EXPECT_EQ(tooLong.GetAt(2), nullptr);
    TConstVectorAdapter<IThing, IConstThing> none(nullptr);
    EXPECT_EQ(none.GetCount(), 0);
    EXPECT_EQ(none.GetAt(0), nullptr);
}
