/*
 * Tests a vector that holds pointers but is read as a vector of values, with entries of two kinds:
 * objects it borrows through SetPointer or GetPointers, and clones it owns after SetValue. CScale
 * raises a live-object counter in both constructors and lowers it in the destructor, so the
 * counter shows who destroyed what. The tests that check the counter set it to zero first.
 * CFailingClone covers the path where no clone can be made.
 */
#include <gtest/gtest.h>

#include "Orvel/Containers/PointersValueVector.h"

using Orvel::Containers::TIConstValueVector;
using Orvel::Containers::TPointersValueVector;

namespace
{

int g_alive = 0;

class IShape
{
public:
    virtual float Evaluate(float x) const = 0;
    virtual IShape* Clone() const = 0;
    virtual ~IShape() {}
};

class CScale : public IShape
{
public:
    explicit CScale(float f) : factor(f) { ++g_alive; }
    // Clones are made through this constructor, so it has to count too; otherwise each clone's
    // destructor would take g_alive below the true number.
    CScale(const CScale& o) : IShape(), factor(o.factor) { ++g_alive; }
    ~CScale() override { --g_alive; }
    float Evaluate(float x) const override { return x * factor; }
    IShape* Clone() const override { return new CScale(*this); }
    float factor;
};

class CFailingClone : public IShape
{
public:
    float Evaluate(float) const override { return 0.0f; }
    IShape* Clone() const override { return nullptr; }
};

} // namespace

TEST(PointersValueVector, StartsWithNullEntries)
{
    TPointersValueVector<const IShape> v(3);
    EXPECT_EQ(v.GetCount(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(v.GetPointer(i), nullptr);
    TPointersValueVector<IShape> empty(0);
    EXPECT_EQ(empty.GetCount(), 0);
}

TEST(PointersValueVector, GivesTheBorrowedObjects)
{
    g_alive = 0;
    {
        // Declared before the vector, so the vector is destroyed first, while the objects it
        // points to still exist.
        CScale two(2.0f), three(3.0f);
        TPointersValueVector<const IShape> v(2);
        v.GetPointers()[0] = &two;
        v.SetPointer(1, &three);
        const TIConstValueVector<const IShape&>& face = v;
        EXPECT_EQ(&face.GetValue(0), &two);
        EXPECT_FLOAT_EQ(face.GetValue(1).Evaluate(2.0f), 6.0f);
    }
    // Borrowed objects are never destroyed by the vector (only by their owner).
    EXPECT_EQ(g_alive, 0);
}

TEST(PointersValueVector, SetValueStoresAnOwnedClone)
{
    g_alive = 0;
    CScale two(2.0f);
    {
        TPointersValueVector<IShape> v(1);
        v.SetPointer(0, &two);
        CScale five(5.0f);
        v.SetValue(0, five);
        EXPECT_NE(&v.GetValue(0), &five);
        EXPECT_FLOAT_EQ(v.GetValue(0).Evaluate(1.0f), 5.0f);
        // Alive are two, five and the clone of five. Storing the clone did not delete the borrowed
        // object it displaced.
        EXPECT_EQ(g_alive, 3);
        // Replacing a clone destroys it.
        v.SetValue(0, two);
        // Still three: the clone of two came in and the clone of five went out.
        EXPECT_EQ(g_alive, 3);
        EXPECT_FLOAT_EQ(v.GetValue(0).Evaluate(1.0f), 2.0f);
    }
    // The vector's clones are gone, the caller's objects live on.
    EXPECT_EQ(g_alive, 1);
    EXPECT_FLOAT_EQ(two.Evaluate(1.0f), 2.0f);
}

TEST(PointersValueVector, FailedCloneAndBadIndexChangeNothing)
{
    CScale two(2.0f);
    CFailingClone failing;
    TPointersValueVector<const IShape> v(1);
    v.SetPointer(0, &two);
    // Clone() gives null here, so the entry has to keep the pointer it had.
    v.SetValue(0, failing);
    EXPECT_EQ(&v.GetValue(0), &two);
    // With a count of 1, the indexes 1, -1 and 5 are all out of range; none of these calls may
    // store an entry or grow the vector.
    v.SetValue(1, two);
    v.SetValue(-1, two);
    v.SetPointer(5, &two);
    EXPECT_EQ(v.GetCount(), 1);
    EXPECT_EQ(v.GetPointer(1), nullptr);
}
