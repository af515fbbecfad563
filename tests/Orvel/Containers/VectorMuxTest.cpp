/*
 * Tests a view that joins two vectors end to end without copying: an index below the first
 * vector's count goes to the first, and a higher one goes to the second after that count is
 * subtracted. The counts are read at each call, so a source that grows shifts the items behind it.
 * Swap exchanges the two sources, and a null source counts as empty. The writable form must agree
 * with the const one on each item.
 */
#include <gtest/gtest.h>

#include <deque>

#include "Orvel/Containers/VectorMux.h"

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
    // No range check: the mux has to test an index before it passes it on.
    const IThing* GetAt(int index) const override { return &things[index]; }
    IThing* GetAt(int index) override { return &things[index]; }

private:
    std::deque<CThing> things;
};

// Reads through the const interface, also for a vector that has a writable GetAt. The item must
// exist, because the pointer is used without a test.
int IdAt(const TIConstVector<IThing>& v, int i)
{
    return v.GetAt(i)->GetId();
}

} // namespace

TEST(VectorMux, JoinsTwoVectorsEndToEnd)
{
    CThings a{1, 2}, b{10, 20, 30};
    TConstVectorMux<IThing> mux(&a, &b);
    ASSERT_EQ(mux.GetCount(), 5);
    const int expected[] = {1, 2, 10, 20, 30};
    // Indexes 0 and 1 belong to a. From 2 on, its count is subtracted, so index 4 reads b at 4 - 2
    // = 2, which is 30.
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(IdAt(mux, i), expected[i]) << i;
    EXPECT_EQ(mux.GetAt(1), a.GetAt(1));
    EXPECT_EQ(mux.GetAt(2), static_cast<const TIConstVector<IThing>&>(b).GetAt(0));
}

TEST(VectorMux, SwapPutsTheSecondVectorFirst)
{
    CThings a{1, 2}, b{10, 20, 30};
    TVectorMux<IThing> mux(&a, &b);
    // The order is now 10, 20, 30, 1, 2, so index 3 is the first item of a. The const and the
    // writable view both have to follow the swap, and a second swap restores the first order.
    mux.Swap();
    const TIConstVector<IThing>& constFace = mux;
    EXPECT_EQ(constFace.GetAt(0)->GetId(), 10);
    EXPECT_EQ(mux.GetAt(0)->GetId(), 10);
    EXPECT_EQ(mux.GetAt(3)->GetId(), 1);
    mux.Swap();
    EXPECT_EQ(constFace.GetAt(0)->GetId(), 1);
    EXPECT_EQ(mux.GetAt(0)->GetId(), 1);
}

TEST(VectorMux, CountsAreReadAtEachCall)
{
    CThings a{1, 2}, b{10, 20, 30};
    TVectorMux<IThing> mux(&a, &b);
    EXPECT_EQ(mux.GetAt(2)->GetId(), 10);
    // Before this, index 2 was the first item of b. Now a holds three items, so index 2 is the new
    // one and b starts at 3. With a count stored at construction, index 2 would still lead to b.
    a.Add(3);
    EXPECT_EQ(mux.GetCount(), 6);
    EXPECT_EQ(mux.GetAt(2)->GetId(), 3);
    EXPECT_EQ(mux.GetAt(3)->GetId(), 10);
}

TEST(VectorMux, WritableAndConstFormsGiveTheSameItem)
{
    CThings a{1, 2}, b{10};
    TVectorMux<IThing> mux(&a, &b);
    const TVectorMux<IThing>& constMux = mux;
    for (int i = 0; i < mux.GetCount(); ++i)
        EXPECT_EQ(static_cast<const IThing*>(mux.GetAt(i)), constMux.GetAt(i));
    // Index 2 is behind the two items of a, so the write reaches the only item of b.
    mux.GetAt(2)->SetId(11);
    EXPECT_EQ(IdAt(b, 0), 11);
}

TEST(VectorMux, OutOfRangeAndNullVectorsAreSafe)
{
    CThings a{1};
    TVectorMux<IThing> mux(&a, nullptr);
    // One item comes from a and none from the null vector, so index 1 is already past the end.
    EXPECT_EQ(mux.GetCount(), 1);
    EXPECT_EQ(mux.GetAt(-1), nullptr);
    EXPECT_EQ(mux.GetAt(1), nullptr);
    TConstVectorMux<IThing> none(nullptr, nullptr);
    EXPECT_EQ(none.GetCount(), 0);
    EXPECT_EQ(none.GetAt(0), nullptr);
}
