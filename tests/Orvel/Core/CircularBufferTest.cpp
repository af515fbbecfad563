#include "Orvel/Core/CircularBuffer.h"
#include "Orvel/Core/DynamicVector.h"

#include <gtest/gtest.h>

#include "VectorTestTypes.h"

#include <string>
#include <vector>

using namespace Orvel::Core;

TEST(CircularBuffer, SizeRule)
{
    struct Case
    {
        int request, expected;
    };
    const Case cases[] = {{0, 1}, {1, 2}, {2, 2}, {3, 4},  {4, 4},
                          {5, 8}, {7, 8}, {8, 8}, {9, 16}, {1024, 1024}};
    for (const Case& c : cases)
    {
        TCircularBuffer<double> ring;
        ring.SetCount(c.request);
        EXPECT_EQ(c.expected, ring.GetCount()) << c.request;
        EXPECT_EQ(c.expected - 1, ring.GetMask()) << c.request;
    }
}

TEST(CircularBuffer, ConstructionGivesOneElement)
{
    TCircularBuffer<double> ring;
    EXPECT_EQ(1, ring.GetCount());
    EXPECT_EQ(0, ring.GetMask());
    EXPECT_EQ(0, ring.GetPosition());
    ASSERT_NE(nullptr, ring.GetData());
}

TEST(CircularBuffer, HostileCountsAreBounded)
{
    TCircularBuffer<char> ring;
    ring.SetCount(-7);
    EXPECT_EQ(1, ring.GetCount());
    EXPECT_EQ(TCircularBuffer<char>::MaxSize, TCircularBuffer<char>::SizeFor(0x7fffffff));
    EXPECT_EQ(TCircularBuffer<char>::MaxSize,
              TCircularBuffer<char>::SizeFor(TCircularBuffer<char>::MaxSize - 1));
}

TEST(CircularBuffer, WriteAndReadBack)
{
    TCircularBuffer<double> ring;
    ring.SetCount(4);
    for (int i = 0; i < 10; ++i)
        ring.Write(double(i));
    EXPECT_EQ(10, ring.GetPosition());
    EXPECT_EQ(9.0, ring.GetWritten(0));
    EXPECT_EQ(8.0, ring.GetWritten(1));
    EXPECT_EQ(6.0, ring.GetWritten(3));

    // the inline access pattern: store, read d back, advance
    double* data = ring.GetData();
    const int mask = ring.GetMask();
    data[ring.GetPosition() & mask] = 42.0;
    EXPECT_EQ(42.0, data[ring.GetPosition() & mask]);
    EXPECT_EQ(9.0, data[(ring.GetPosition() - 1) & mask]);
    ring.Advance();

    // same size: nothing changes, contents stay
    ring.SetCount(3);
    EXPECT_EQ(42.0, ring.GetWritten(0));
    EXPECT_EQ(11, ring.GetPosition());

    // a new size keeps the position
    ring.SetCount(16);
    EXPECT_EQ(16, ring.GetCount());
    EXPECT_EQ(11, ring.GetPosition());
}

TEST(CircularBuffer, PositionWrapsAroundTheIntRange)
{
    TCircularBuffer<int> ring;
    ring.SetCount(8);
    ring.SetPosition(0x7fffffff);
    ring.Write(1);
    ring.Write(2);
    EXPECT_EQ(int(0x80000001u), ring.GetPosition());
    EXPECT_EQ(2, ring.GetWritten(0));
    EXPECT_EQ(1, ring.GetWritten(1));
}

TEST(CircularBuffer, CountInterfaces)
{
    TCircularBuffer<double> ring;
    Orvel::Containers::ICount& count = ring;
    count.SetCount(6);
    const Orvel::Containers::IConstCount& constCount = ring;
    EXPECT_EQ(8, constCount.GetCount());
}
