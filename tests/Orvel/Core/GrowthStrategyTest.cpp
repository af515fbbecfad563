/*
 * Checks the capacity that two growth strategies choose from the current capacity and the wanted
 * count, both when growing and when shrinking.
 */
#include "Orvel/Core/DynamicVector.h"

#include <gtest/gtest.h>

#include "VectorTestTypes.h"

#include <string>
#include <vector>

using namespace Orvel::Core;

TEST(StepGrowthStrategy, Capacity)
{
    struct Case
    {
        int step, capacity, count, expected;
    };
    // With step 4, capacity 6 grows to 10 for count 7, but count 12 exceeds that and is taken as
    // it is. Shrinking needs a gap of more than one step: from 10, count 6 keeps 10 and count 5
    // gives 5.
    const Case cases[] = {
        {1, 0, 1, 1}, {1, 0, 5, 5},  {1, 6, 7, 7},   {1, 6, 5, 6},   {1, 6, 4, 4},  {1, 6, 6, 6},
        {1, 6, 0, 0}, {4, 6, 7, 10}, {4, 6, 12, 12}, {4, 10, 6, 10}, {4, 10, 5, 5}, {4, 10, 10, 10},
    };
    for (const Case& c : cases)
    {
        const CStepGrowthStrategy strategy(c.step);
        EXPECT_EQ(c.expected, strategy.GetCapacity(c.capacity, c.count))
            << "step " << c.step << " capacity " << c.capacity << " count " << c.count;
    }
}

TEST(ExpGrowthStrategy, Capacity)
{
    struct Case
    {
        int capacity, count, expected;
    };
    // Shrinking leaves a margin here too: from 12, count 8 keeps 12, while 7 drops to 8.
    const Case cases[] = {
        {0, 1, 4},      {0, 5, 8},   {0, 51, 52}, {4, 5, 8},  {8, 9, 12}, {12, 13, 20}, {52, 53, 80},
        {52, 120, 120}, {12, 8, 12}, {12, 7, 8},  {12, 0, 0}, {3, 1, 4},  {0, 0, 0},    {4, 4, 4},
    };
    const CExpGrowthStrategy strategy;
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, strategy.GetCapacity(c.capacity, c.count))
            << "capacity " << c.capacity << " count " << c.count;
}

TEST(ExpGrowthStrategy, HugeCountsStayInRange)
{
    const CExpGrowthStrategy strategy;
    const int big = 0x7ffffffe;
    EXPECT_GE(strategy.GetCapacity(0x60000000, big), big);
    EXPECT_GE(strategy.GetCapacity(0, big), big);
    const CStepGrowthStrategy step(1000);
    // Adding the step of 1000 to this capacity would overflow an int, yet the result must still
    // hold the count.
    EXPECT_GE(step.GetCapacity(0x7fffff00, 0x7fffff01), 0x7fffff01);
}
