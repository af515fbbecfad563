/*
 * Pins down how the dynamic vectors keep count and capacity apart and what happens to the elements
 * when the array is replaced. SetSize takes the wanted count and a flag that allows shrinking, and
 * a growth strategy decides the capacity. The copying vectors carry over the elements that still
 * fit, the non-copying ones do not. CTracked counts constructions, destructions and assignments,
 * which makes these steps visible to the tests.
 */
#include "Orvel/Core/DynamicVector.h"

#include <gtest/gtest.h>

#include "VectorTestTypes.h"

#include <string>
#include <vector>

using namespace Orvel::Core;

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
    // A negative count gives the same state as 0: no array and a count of 0.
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

    // With a step of 1, going from 6 to 5 stays inside the margin, so the array and its address
    // are kept. A count of 4 is beyond the margin, and the shrink further down reallocates to
    // exactly 4.
    v.SetSize(5, true);
    EXPECT_EQ(6, v.GetCapacity());
    EXPECT_EQ(data, v.GetData());

    v.SetSize(4, false);
    EXPECT_EQ(6, v.GetCapacity());
    EXPECT_EQ(4, v.GetCount());
    // Growing back within the capacity shows the old values 14 and 15 again, because lowering the
    // count alone does not touch the elements.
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
    // Growing to 4 replaces the array and carries nothing over: the values 0, 1 and 2 are gone and
    // all four elements hold -1.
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
        // Elements are constructed for the whole capacity at once. The 3 here and the 5 of the
        // next array make 8, and the 3 old ones are destroyed once their values have been assigned
        // to the new array.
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

    // Reset only after a is filled, so that assignOrder holds nothing but the copies made for b.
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
    // Growing from 2 to 3 reallocates and assigns the old inner vectors to new ones, so outer[0]
    // must still have its own three elements after the old array is destroyed.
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
    // Assigning an empty vector must release the array of 2, not merely set the count to 0.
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
    // The first allocation for 51 rounds up to 52; 53 no longer fits and takes the capacity to 80.
    EXPECT_EQ(52, text.GetCapacity());
    text.SetSize(53, true);
    EXPECT_EQ(80, text.GetCapacity());
}

TEST(DynamicVector, AppendPatternAndDetach)
{
    CIntVector v;
    for (int i = 0; i < 20; ++i)
    {
        // With a step of 1 each append reallocates, so the earlier squares survive only because
        // SetSize carries them over.
        v.SetSize(v.GetCount() + 1, false);
        v[v.GetCount() - 1] = i * i;
    }
    ASSERT_EQ(20, v.GetCount());
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(i * i, v.GetAt(i));

    // Detach hands the array to the caller, who must free it with delete[]. The vector is left
    // empty, so a second Detach gives null.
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
    // The array changes owner instead of being copied; the source must drop its pointer, or both
    // destructors would free the same array.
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
    // SetSize has to be virtual: the non-copying version would not carry 1 and 2 over when the
    // array grows from 2 to 8.
    TNCDynamicVector<int>& base = v;
    base.SetSize(8, false); // the copying override runs
    EXPECT_EQ(1, v[0]);
    EXPECT_EQ(2, v[1]);
}
