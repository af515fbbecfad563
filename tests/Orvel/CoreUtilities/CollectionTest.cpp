/*
 * Checks a collection of fixed size that owns its elements and shows them through an interface.
 * Global counters of living and destroyed elements reveal leaks, double destruction and shared
 * elements. The fixture resets them before each test, so the exact counts do not depend on which
 * tests ran earlier.
 */
#include <gtest/gtest.h>

#include "Orvel/CoreUtilities/Collection.h"

using namespace Orvel::CoreUtilities;
using Orvel::Containers::TIConstVector;
using Orvel::Containers::TIVector;

namespace
{

class IConstCounted
{
public:
    virtual int GetValue() const = 0;
    virtual ~IConstCounted() {}
};

int g_live = 0;
int g_destroyed = 0;

class CCounted : public virtual IConstCounted
{
public:
    // The value -1 marks an element that was built without arguments.
    CCounted() : value(-1) { ++g_live; }
    explicit CCounted(int v) : value(v) { ++g_live; }
    // Copies must count as well, because the destructor lowers the counter for them too.
    CCounted(const CCounted& o) : value(o.value) { ++g_live; }
    CCounted& operator=(const CCounted& o)
    {
        value = o.value;
        return *this;
    }
    ~CCounted() override
    {
        --g_live;
        ++g_destroyed;
    }
    int GetValue() const override { return value; }
    int value;
};

class Collection : public ::testing::Test
{
protected:
    void SetUp() override
    {
        g_live = 0;
        g_destroyed = 0;
    }
};

using Counted = TCollection<CCounted, IConstCounted>;

} // namespace

TEST_F(Collection, CountZeroAllocatesNothing)
{
    Counted c(0);
    EXPECT_EQ(c.GetCount(), 0);
    EXPECT_EQ(g_live, 0);
    // A negative count is treated as zero.
    Counted negative(-4);
    EXPECT_EQ(negative.GetCount(), 0);
    EXPECT_EQ(negative.GetAt(0), nullptr);
}

TEST_F(Collection, WithoutItemsElementsAreDefaultConstructed)
{
    Counted c(3);
    ASSERT_EQ(c.GetCount(), 3);
    EXPECT_EQ(g_live, 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(c.GetAt(i)->GetValue(), -1);
}

TEST_F(Collection, ItemsAreCopiedFromTheTable)
{
    CCounted table[2] = {CCounted(5), CCounted(6)};
    Counted c(2, table);
    // Changing the table after construction shows that the collection holds copies: it still gives
    // 5, not 50.
    table[0].value = 50;
    EXPECT_EQ(c.GetAt(0)->GetValue(), 5);
    EXPECT_EQ(c.GetAt(1)->GetValue(), 6);
    EXPECT_NE(c.GetAt(0), static_cast<const IConstCounted*>(&table[0]));
}

TEST_F(Collection, DestructionDestroysEachElementOnce)
{
    {
        Counted c(4);
        EXPECT_EQ(g_live, 4);
    }
    EXPECT_EQ(g_live, 0);
    EXPECT_EQ(g_destroyed, 4);
}

TEST_F(Collection, ConstAndWritableGetAtAgree)
{
    Counted c(2);
    // Two views of the same collection, one for the const GetAt and one for the writable one; both
    // must give the same element.
    const TIConstVector<IConstCounted>& constFace = c;
    TIVector<IConstCounted>& face = c;
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(constFace.GetAt(i), face.GetAt(i));
    EXPECT_EQ(face.GetAt(2), nullptr);
    EXPECT_EQ(face.GetAt(-1), nullptr);
}

TEST_F(Collection, SetAtReplacesAndDestroysThePreviousElement)
{
    Counted c(2);
    // The argument is a temporary that is gone by the end of the statement, so a count of 2 below
    // means that the replaced element was destroyed as well.
    EXPECT_TRUE(c.SetAt(1, CCounted(9)));
    EXPECT_EQ(c.GetAt(1)->GetValue(), 9);
    EXPECT_EQ(g_live, 2);
    // Indexes run from 0 to 1 here; one outside that range is refused and leaves no extra element
    // alive.
    EXPECT_FALSE(c.SetAt(2, CCounted(1)));
    EXPECT_FALSE(c.SetAt(-1, CCounted(1)));
    EXPECT_EQ(g_live, 2);
}

TEST_F(Collection, CopiesOwnTheirOwnElements)
{
    CCounted table[2] = {CCounted(1), CCounted(2)};
    Counted a(2, table);
    Counted b(a);
    EXPECT_NE(a.GetAt(0), b.GetAt(0));
    EXPECT_EQ(b.GetAt(1)->GetValue(), 2);
    Counted d(5);
    // The assignment drops the five default elements and takes over the count of its source.
    d = a;
    EXPECT_EQ(d.GetCount(), 2);
    EXPECT_EQ(d.GetAt(0)->GetValue(), 1);
    // Assigning to itself must not destroy the elements before they are copied.
    d = d;
    EXPECT_EQ(d.GetAt(1)->GetValue(), 2);
    // Two elements each for the table, a, b and d make 8; any of d's first five still alive would
    // raise the count.
    EXPECT_EQ(g_live, 2 + 2 + 2 + 2);
}
