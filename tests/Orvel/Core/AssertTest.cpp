/*
 * Tests the framework's precondition macro, first by itself and then inside containers that use
 * it. ORVEL_CHECKS selects the set of tests: with checks on, a false condition must abort with its
 * own text, and with checks off, the condition must not even be evaluated. The death tests run
 * their statement in a child process, so the objects of the parent stay usable afterwards.
 */
#include "Orvel/Containers/PointersValueVector.h"
#include "Orvel/Core/Assert.h"
#include "Orvel/Core/CircularBuffer.h"
#include "Orvel/Core/DynamicVector.h"

#include <gtest/gtest.h>

using namespace Orvel::Core;

namespace
{

// A vector of 2 elements with room for 8: indexes 2 to 7 are valid memory.
TNCDynamicVector<int> WithSpareCapacity()
{
    TNCDynamicVector<int> v;
    v.SetSize(8, false);
    // Lowers the count and keeps the buffer. An access at index 5 then touches memory that really
    // is allocated, so a memory checker may stay silent and the precondition has to catch it.
    v.SetSize(2, false);
    return v;
}

// Has Clone() and a virtual destructor because the pointer vector can own clones and delete them
// through a pointer to this type.
struct CItem
{
    CItem* Clone() const { return new CItem(*this); }
    virtual ~CItem() {}
};

} // namespace

TEST(Assert, TrueConditionIsEvaluatedOnceAndPasses)
{
    int evaluations = 0;
    ORVEL_ASSERT(++evaluations > 0);
    // With checks off the increment does not happen, so a condition must not carry work that the
    // program depends on.
    EXPECT_EQ(evaluations, ORVEL_CHECKS ? 1 : 0);
}

TEST(Assert, SpareCapacityIsThere)
{
    TNCDynamicVector<int> v = WithSpareCapacity();
    EXPECT_EQ(v.GetCount(), 2);
    EXPECT_EQ(v.GetCapacity(), 8);
    v[1] = 5;
    EXPECT_EQ(v.GetAt(1), 5);
}

#if ORVEL_CHECKS

TEST(AssertDeathTest, FalseConditionAbortsWithItsText)
{
    // In this style the child process starts the test program again for the death test instead of
    // going on from a fork, which is more reliable when other threads are running.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const int count = 3;
    EXPECT_DEATH(ORVEL_ASSERT(count < 2), "precondition failed: count < 2");
}

TEST(AssertDeathTest, VectorIndexIntoSpareCapacityAborts)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    TNCDynamicVector<int> v = WithSpareCapacity();
    const TNCDynamicVector<int>& constVector = v;
    struct Row
    {
        const char* what;
        int index;
    };
    // With a count of 2 and a capacity of 8, these are the first index behind the count, the last
    // one inside the buffer, and one below zero.
    const Row rows[] = {{"at the count", 2}, {"last spare element", 7}, {"negative", -1}};
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.what);
        // Only the child process aborts, so v is unchanged here and the other three forms can be
        // tried on the same row.
        EXPECT_DEATH(v[row.index] = 1, "precondition failed");
        EXPECT_DEATH(v.GetAt(row.index) = 1, "precondition failed");
        EXPECT_DEATH((void)constVector[row.index], "precondition failed");
        EXPECT_DEATH((void)constVector.GetAt(row.index), "precondition failed");
    }
}

TEST(AssertDeathTest, RingDelayOfTheSizeOrMoreAborts)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    TCircularBuffer<double> ring;
    ring.SetCount(4);
    ring.Write(1.0);
    // Four elements allow delays of 0 to 3. Only one value was written, so the largest delay still
    // reads 0.0.
    EXPECT_EQ(ring.GetWritten(3), 0.0);
    EXPECT_DEATH((void)ring.GetWritten(4), "precondition failed");
    EXPECT_DEATH((void)ring.GetWritten(-1), "precondition failed");
}

TEST(AssertDeathTest, UnsetOrOutOfRangePointerValueAborts)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    Orvel::Containers::TPointersValueVector<CItem> values(2);
    CItem item;
    values.SetPointer(0, &item);
    EXPECT_EQ(&values.GetValue(0), &item);
    // Entry 1 exists but holds no pointer, and entry 2 is past the count. GetValue returns a
    // reference, so it has no null with which to report either case.
    EXPECT_DEATH((void)values.GetValue(1), "precondition failed");
    EXPECT_DEATH((void)values.GetValue(2), "precondition failed");
}

#else

TEST(Assert, ReleaseBuildsDoNotEvaluateTheCondition)
{
    int evaluations = 0;
    // The condition would be false if it ran, so passing this line already shows that the check is
    // gone.
    ORVEL_ASSERT(++evaluations < 0);
    EXPECT_EQ(evaluations, 0);
}

#endif
