#include "Orvel/Core/CircularBuffer.h"
#include "Orvel/Core/DynamicVector.h"
#include "Orvel/Core/Holder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Orvel::Core;

namespace
{

// Element type that records its lifetime events, to check construction,
// assignment and destruction of class elements.
struct CTracked
{
    static int constructed;
    static int destroyed;
    static int assigned;
    static std::vector<int> assignOrder;

    int value = -1;
    std::string text;

    CTracked() { ++constructed; }
    CTracked(const CTracked& other) : value(other.value), text(other.text) { ++constructed; }
    ~CTracked() { ++destroyed; }
    CTracked& operator=(const CTracked& other)
    {
        value = other.value;
        text = other.text;
        ++assigned;
        assignOrder.push_back(other.value);
        return *this;
    }

    static void Reset()
    {
        constructed = destroyed = assigned = 0;
        assignOrder.clear();
    }
};

int CTracked::constructed = 0;
int CTracked::destroyed = 0;
int CTracked::assigned = 0;
std::vector<int> CTracked::assignOrder;

typedef TDynamicVector<int, CStepGrowthStrategy, TMemoryCopier<int>> CIntMemVector;
typedef TDynamicVector<int> CIntVector;
typedef TNCDynamicVector<int> CIntNCVector;
typedef TDynamicVector<char, CExpGrowthStrategy, TMemoryCopier<char>> CTextVector;

} // namespace

TEST(StepGrowthStrategy, Capacity)
{
    struct Case
    {
        int step, capacity, count, expected;
    };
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
    EXPECT_GE(step.GetCapacity(0x7fffff00, 0x7fffff01), 0x7fffff01);
}

TEST(DynamicVector, DefaultAndCountConstruction)
{
    CIntVector empty;
    EXPECT_EQ(nullptr, empty.GetData());
    EXPECT_EQ(0, empty.GetCount());
    EXPECT_EQ(0, empty.GetCapacity());
    EXPECT_EQ(1, empty.GetGrowthStrategy().GetStep());

    CIntVector five(5);
    EXPECT_NE(nullptr, five.GetData());
    EXPECT_EQ(5, five.GetCount());
    EXPECT_EQ(5, five.GetCapacity());

    CIntVector none(0);
    EXPECT_EQ(nullptr, none.GetData());
    CIntVector negative(-3);
    EXPECT_EQ(nullptr, negative.GetData());
    EXPECT_EQ(0, negative.GetCount());
}

TEST(DynamicVector, SetSizeZeroFreesTheArray)
{
    CIntVector v(4);
    v.SetSize(0, true);
    EXPECT_EQ(nullptr, v.GetData());
    EXPECT_EQ(0, v.GetCapacity());
    EXPECT_EQ(0, v.GetCount());

    CIntNCVector nc(4);
    nc.SetSize(0, true);
    EXPECT_EQ(nullptr, nc.GetData());
    EXPECT_EQ(0, nc.GetCapacity());

    CTextVector text;
    text.SetSize(10, true);
    text.SetSize(0, true);
    EXPECT_EQ(nullptr, text.GetData());
    EXPECT_EQ(0, text.GetCapacity());
}

TEST(DynamicVector, SetSizeZeroFreesEvenAOneElementArray)
{
    // The strategies keep a one-element array for a count of 0 (the margin
    // before shrinking); emptying with shrink still releases it.
    CIntVector v(1);
    v.SetSize(0, true);
    EXPECT_EQ(nullptr, v.GetData());
    EXPECT_EQ(0, v.GetCapacity());

    CIntNCVector nc(1);
    nc.SetSize(0, true);
    EXPECT_EQ(nullptr, nc.GetData());
    EXPECT_EQ(0, nc.GetCapacity());

    CTextVector text(1);
    text.SetSize(0, true);
    EXPECT_EQ(nullptr, text.GetData());
    EXPECT_EQ(0, text.GetCapacity());

    // Without shrink the array stays.
    CIntVector kept(1);
    kept.SetSize(0, false);
    EXPECT_NE(nullptr, kept.GetData());
    EXPECT_EQ(1, kept.GetCapacity());
}

TEST(DynamicVector, StepMarginAndKeptValues)
{
    CIntVector v(6);
    for (int i = 0; i < 6; ++i)
        v[i] = 10 + i;
    const int* data = v.GetData();

    v.SetSize(5, true);
    EXPECT_EQ(6, v.GetCapacity());
    EXPECT_EQ(data, v.GetData());

    v.SetSize(4, false);
    EXPECT_EQ(6, v.GetCapacity());
    EXPECT_EQ(4, v.GetCount());
    v.SetSize(6, false);
    EXPECT_EQ(data, v.GetData());
    EXPECT_EQ(14, v[4]);
    EXPECT_EQ(15, v[5]);

    v.SetSize(4, true);
    EXPECT_EQ(4, v.GetCapacity());
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(10 + i, v[i]);
}

TEST(DynamicVector, CopyingVectorKeepsWhatStillFits)
{
    CIntMemVector v(3);
    for (int i = 0; i < 3; ++i)
        v[i] = i + 1;
    v.SetSize(10, false);
    EXPECT_EQ(10, v.GetCapacity());
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(i + 1, v[i]);

    for (int i = 0; i < 10; ++i)
        v[i] = 100 + i;
    v.SetSize(2, true); // reallocates to 2: keeps min(2, 10)
    EXPECT_EQ(2, v.GetCapacity());
    EXPECT_EQ(100, v[0]);
    EXPECT_EQ(101, v[1]);
}

TEST(DynamicVector, NonCopyingVectorLosesValuesOnGrowth)
{
    TNCDynamicVector<CTracked> v(3);
    for (int i = 0; i < 3; ++i)
        v[i].value = i;
    v.SetSize(4, false);
    EXPECT_EQ(4, v.GetCapacity());
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(-1, v[i].value) << i; // freshly default-constructed
}

TEST(DynamicVector, ClassElementsWholeCapacityLifetime)
{
    CTracked::Reset();
    {
        TDynamicVector<CTracked> v(3);
        EXPECT_EQ(3, CTracked::constructed);
        v[0].value = 0;
        v[1].value = 1;
        v[2].value = 2;
        v.SetSize(5, false); // new array of 5, then 3 assignments in order
        EXPECT_EQ(8, CTracked::constructed);
        EXPECT_EQ(3, CTracked::destroyed);
        EXPECT_EQ(3, CTracked::assigned);
        EXPECT_EQ((std::vector<int>{0, 1, 2}), CTracked::assignOrder);
        EXPECT_EQ(2, v[2].value);
        EXPECT_EQ(-1, v[3].value);
        v.SetSize(2, false); // within capacity: nothing happens to elements
        EXPECT_EQ(8, CTracked::constructed);
        EXPECT_EQ(3, CTracked::destroyed);
    }
    // destruction destroys the whole capacity, not only the count
    EXPECT_EQ(8, CTracked::destroyed);
}

TEST(DynamicVector, ClassElementCopyAndAssignment)
{
    TDynamicVector<CTracked> a(3);
    for (int i = 0; i < 3; ++i)
    {
        a[i].value = i * 10;
        a[i].text = std::string(50, char('a' + i)); // heap-backed member
    }

    CTracked::Reset();
    TDynamicVector<CTracked> b(a);
    EXPECT_EQ(3, b.GetCount());
    EXPECT_EQ((std::vector<int>{0, 10, 20}), CTracked::assignOrder);
    EXPECT_EQ(a[2].text, b[2].text);

    TDynamicVector<CTracked> c(7);
    c[5].value = 55;
    c = a; // resized without keeping anything, then every element assigned
    EXPECT_EQ(3, c.GetCount());
    EXPECT_EQ(3, c.GetCapacity());
    EXPECT_EQ(20, c[2].value);
    EXPECT_EQ(a[1].text, c[1].text);

    c = c; // self-assignment keeps the contents
    EXPECT_EQ(3, c.GetCount());
    EXPECT_EQ(10, c[1].value);
    EXPECT_EQ(a[1].text, c[1].text);

    // A vector of vectors: assignment of the inner vectors by the copier.
    TDynamicVector<TDynamicVector<CTracked>> outer(2);
    outer[0] = a;
    outer.SetSize(3, false);
    EXPECT_EQ(3, outer[0].GetCount());
    EXPECT_EQ(a[0].text, outer[0][0].text);
}

TEST(DynamicVector, AssignmentWithinCapacityDiscardsOldContents)
{
    CIntVector a(2);
    a[0] = 7;
    a[1] = 8;
    CIntVector b(2);
    b[0] = 1;
    b[1] = 2;
    b = a;
    EXPECT_EQ(7, b[0]);
    EXPECT_EQ(8, b[1]);

    CIntVector empty;
    b = empty;
    EXPECT_EQ(0, b.GetCount());
    EXPECT_EQ(nullptr, b.GetData());
}

TEST(DynamicVector, CopyOfEmptyVectorHasNoArray)
{
    CIntVector empty;
    CIntVector copy(empty);
    EXPECT_EQ(nullptr, copy.GetData());
    EXPECT_EQ(0, copy.GetCount());
    EXPECT_EQ(0, copy.GetCapacity());
}

TEST(DynamicVector, TextBufferGrowth)
{
    CTextVector text;
    text.SetSize(51, true);
    EXPECT_EQ(52, text.GetCapacity());
    text.SetSize(53, true);
    EXPECT_EQ(80, text.GetCapacity());
}

TEST(DynamicVector, AppendPatternAndDetach)
{
    CIntVector v;
    for (int i = 0; i < 20; ++i)
    {
        v.SetSize(v.GetCount() + 1, false);
        v[v.GetCount() - 1] = i * i;
    }
    ASSERT_EQ(20, v.GetCount());
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(i * i, v.GetAt(i));

    int* data = v.Detach();
    ASSERT_NE(nullptr, data);
    EXPECT_EQ(361, data[19]);
    EXPECT_EQ(nullptr, v.GetData());
    EXPECT_EQ(0, v.GetCount());
    EXPECT_EQ(0, v.GetCapacity());
    delete[] data;

    EXPECT_EQ(nullptr, v.Detach());
}

TEST(DynamicVector, NegativeCountCountsAsZero)
{
    CIntVector v(3);
    v.SetSize(-5, true);
    EXPECT_EQ(0, v.GetCount());
    EXPECT_EQ(nullptr, v.GetData());
    CIntNCVector nc(3);
    nc.SetSize(-1, true);
    EXPECT_EQ(0, nc.GetCount());
}

TEST(DynamicVector, MoveLeavesSourceEmpty)
{
    CIntVector a(4);
    a[3] = 9;
    CIntVector b(std::move(a));
    EXPECT_EQ(nullptr, a.GetData());
    EXPECT_EQ(0, a.GetCount());
    EXPECT_EQ(9, b[3]);

    TNCDynamicVector<CTracked> c(2);
    TNCDynamicVector<CTracked> d;
    d = std::move(c);
    EXPECT_EQ(2, d.GetCount());
    EXPECT_EQ(0, c.GetCapacity());
}

TEST(DynamicVector, VirtualSetSizeDispatch)
{
    CIntMemVector v(2);
    v[0] = 1;
    v[1] = 2;
    TNCDynamicVector<int>& base = v;
    base.SetSize(8, false); // the copying override runs
    EXPECT_EQ(1, v[0]);
    EXPECT_EQ(2, v[1]);
}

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

namespace
{

struct CLog
{
    std::vector<std::string>* events;
    std::string name;
    CLog(std::vector<std::string>* e, const char* n) : events(e), name(n)
    {
        events->push_back("make " + name);
    }
    ~CLog() { events->push_back("drop " + name); }
};

struct COther
{
    std::vector<std::string>* events;
    explicit COther(std::vector<std::string>* e) : events(e) { events->push_back("make other"); }
    virtual ~COther() { events->push_back("drop other"); }
};

// The holder as first base is built before the other bases and destroyed after.
struct CUser : public THolder<CLog>, public THolder<CLog, 1>, public COther
{
    explicit CUser(std::vector<std::string>* e)
        : THolder<CLog>(e, "first"), THolder<CLog, 1>(e, "second"), COther(e)
    {
    }
};

} // namespace

TEST(Holder, OrderOfConstructionAndDestruction)
{
    std::vector<std::string> events;
    {
        CUser user(&events);
        EXPECT_EQ("first", user.THolder<CLog>::GetHeld().name);
        typedef THolder<CLog, 1> CSecondHolder;
        EXPECT_EQ("second", user.CSecondHolder::GetHeld().name);
    }
    const std::vector<std::string> expected = {"make first", "make second", "make other",
                                               "drop other", "drop second", "drop first"};
    EXPECT_EQ(expected, events);
}

TEST(Holder, DestroysThroughBasePointer)
{
    std::vector<std::string> events;
    THolder<CLog>* holder = new THolder<CLog>(&events, "x");
    delete holder;
    EXPECT_EQ((std::vector<std::string>{"make x", "drop x"}), events);

    THolder<std::string> text("abc");
    THolder<std::string> copy(text);
    EXPECT_EQ("abc", copy.GetHeld());
}
