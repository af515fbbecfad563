// Lookup tables: layouts and guard values, bound and count rules, the three
// interpolators, the function constructor, and reads that must stay inside the
// table whatever its bounds.

#include "Orvel/Core/LookupTable.h"
#include "Orvel/Math/AffineFunction.h"
#include "Orvel/Math/IFunction.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace
{

using Orvel::Core::CLinearLookupTable;
using Orvel::Core::CNearestLookupTable;
using Orvel::Core::CSplineLookupTable;

const float kNaN = std::numeric_limits<float>::quiet_NaN();
const float kInf = std::numeric_limits<float>::infinity();

// The bounds go in while the table still has no samples, so a correct scale afterwards depends on
// SetValues working it out from the final count and bounds.
template <class TTable> TTable MakeTable(std::vector<float> samples, float xMin, float xMax)
{
    TTable table;
    table.SetXMin(xMin);
    table.SetXMax(xMax);
    table.SetValues(samples.data(), static_cast<int>(samples.size()));
    return table;
}

// Copies the whole storage, guard values included, so comparing the result checks the layout as
// well as the samples.
template <class TTable> std::vector<float> Array(const TTable& table)
{
    return std::vector<float>(table.GetArray(), table.GetArray() + table.GetArrayLength());
}

TEST(LookupTable, DefaultTablesAreEmptyWithTheirGuardValues)
{
    CNearestLookupTable nearest;
    CLinearLookupTable linear;
    CSplineLookupTable spline;
    EXPECT_EQ(nearest.GetCount(), 0);
    EXPECT_EQ(nearest.GetArrayLength(), 0);
    // An empty table still stores its guards: one slot for linear, three for spline, none for
    // nearest.
    EXPECT_EQ(Array(linear), std::vector<float>({0.0f}));
    EXPECT_EQ(Array(spline), std::vector<float>({0.0f, 0.0f, 0.0f}));
    EXPECT_EQ(spline.GetXMin(), 0.0f);
    EXPECT_EQ(spline.GetXMax(), 0.0f);
    EXPECT_EQ(spline.GetScale(), 0.0f);
    // An empty table reads 0 everywhere.
    for (float x : {-1.0f, 0.0f, 1.0f, kNaN})
    {
        EXPECT_EQ(nearest.Evaluate(x), 0.0f);
        EXPECT_EQ(linear.Evaluate(x), 0.0f);
        EXPECT_EQ(spline.Evaluate(x), 0.0f);
    }
}

TEST(LookupTable, SetValuesPlacesSamplesAndGuardValues)
{
    const std::vector<float> samples = {4.0f, 5.0f, 6.0f};
    EXPECT_EQ(Array(MakeTable<CNearestLookupTable>(samples, 0, 1)), samples);
    // The repeated last sample gives a linear read at xMax a right-hand neighbour.
    EXPECT_EQ(Array(MakeTable<CLinearLookupTable>(samples, 0, 1)), std::vector<float>({4, 5, 6, 6}));
    // A spline read takes four neighbours, from one before the position to two after it. That
    // needs one guard in front and two behind: at xMax the four are storage slots 2 to 5, and slot
    // 5 is the last.
    EXPECT_EQ(Array(MakeTable<CSplineLookupTable>(samples, 0, 1)), std::vector<float>({4, 4, 5, 6, 6, 6}));

    const CSplineLookupTable spline = MakeTable<CSplineLookupTable>(samples, 0, 1);
    EXPECT_EQ(spline.GetCount(), 3);
    EXPECT_EQ(spline.GetValue(0), 4.0f);
    // GetValues starts behind the leading guard. Storage slot 2 holds 5, while sample 2 is 6.
    EXPECT_EQ(spline.GetValues()[2], 6.0f);
}

TEST(LookupTable, SetValuesFromAnEmptyArrayLeavesAnEmptyTable)
{
    CSplineLookupTable spline = MakeTable<CSplineLookupTable>({1, 2}, 0, 1);
    // A null pointer goes with a count of 0 here. The old samples are gone and just the three
    // guard slots remain.
    spline.SetValues(nullptr, 0);
    EXPECT_EQ(spline.GetCount(), 0);
    EXPECT_EQ(spline.GetArrayLength(), 3);
    EXPECT_EQ(spline.Evaluate(0.5f), 0.0f);
}

TEST(LookupTable, BoundsRecomputeTheScaleOnlyWhenTheyDiffer)
{
    CLinearLookupTable table = MakeTable<CLinearLookupTable>({0, 1, 2, 3, 4}, 0, 2);
    // The scale is (count - 1) / (xMax - xMin), here 4 / 2, and turns a distance from xMin into a
    // sample position.
    EXPECT_EQ(table.GetScale(), 2.0f);
    table.SetXMax(0.0f); // equal bounds: previous scale stays
    EXPECT_EQ(table.GetScale(), 2.0f);
    // With both bounds at 0, x = 5 is held at 0. The distance from xMin is then 0, so the first
    // sample is read whatever scale was kept.
    EXPECT_EQ(table.Evaluate(5.0f), 0.0f);
    table.SetXMin(-4.0f);
    EXPECT_EQ(table.GetScale(), 1.0f);
    // The new scale is 4 / (0 - -4) = 1, so x = -1 lies at position (-1 + 4) * 1 = 3.
    EXPECT_EQ(table.Evaluate(-1.0f), 3.0f);
}

TEST(LookupTable, SetCountKeepsSamplesRecomputesScaleAndLeavesGuards)
{
    CLinearLookupTable table = MakeTable<CLinearLookupTable>({1, 2, 3}, 0, 1);
    EXPECT_EQ(table.GetScale(), 2.0f);
    table.SetCount(5);
    EXPECT_EQ(table.GetCount(), 5);
    // Four intervals over a width of 1. The scale follows the count at once, although the new
    // entries hold no useful samples yet.
    EXPECT_EQ(table.GetScale(), 4.0f);
    // Kept contents (the old guard at index 3), new entries 0, guards not rewritten.
    EXPECT_EQ(Array(table), std::vector<float>({1, 2, 3, 3, 0, 0}));
    table.SetCount(2);
    // The slot that now serves as guard still holds the former third sample, 3, and not a copy of
    // the last sample, 2. Code that resizes a table has to refresh the guards itself.
    EXPECT_EQ(Array(table), std::vector<float>({1, 2, 3}));
    EXPECT_EQ(table.GetScale(), 1.0f);

    // A negative count acts as 0, and the single guard slot of the linear table stays.
    table.SetCount(-3);
    EXPECT_EQ(table.GetCount(), 0);
    EXPECT_EQ(table.GetArrayLength(), 1);
}

TEST(LookupTable, SplineThroughALineIsExact)
{
    const CSplineLookupTable table = MakeTable<CSplineLookupTable>({0, 1, 2, 3}, 0, 3);
    // Between samples 1 and 2 the neighbours 0, 1, 2, 3 have equal steps, so the curved terms
    // cancel and 1 + 0.5 remains. The end intervals are not straight, because a guard equal to the
    // end sample flattens the slope there: x = 0.5 works out to 0.375.
    EXPECT_EQ(table.Evaluate(1.5f), 1.5f);
    EXPECT_EQ(table.Evaluate(3.0f), 3.0f);
    EXPECT_EQ(table.Evaluate(10.0f), 3.0f);
    EXPECT_EQ(table.Evaluate(-10.0f), 0.0f);
    EXPECT_EQ(table.Evaluate(2.0f), 2.0f);
}

// The steps around the middle sample are +1 and -1. Their product is negative, which sets the
// slope at that sample to 0 and keeps the curve from rising above it.
TEST(LookupTable, SplinePeaksAtTheMiddleSampleWithoutOvershoot)
{
    const CSplineLookupTable table = MakeTable<CSplineLookupTable>({0, 1, 0}, 0, 2);
    EXPECT_EQ(table.Evaluate(1.0f), 1.0f);
    for (int i = 0; i <= 200; ++i)
    {
        const float x = 0.01f * float(i);
        const float y = table.Evaluate(x);
        EXPECT_GE(y, 0.0f) << x;
        EXPECT_LE(y, 1.0f) << x;
    }
    // Flat at the peak: both sides fall symmetrically.
    EXPECT_EQ(table.Evaluate(0.75f), table.Evaluate(1.25f));
    // Both reads work out to 0.84375: three quarters of the way up the first interval, and one
    // quarter of the way down the second.
    EXPECT_LT(table.Evaluate(0.75f), 1.0f);
}

TEST(LookupTable, SplinePassesThroughEverySampleAndStaysMonotonic)
{
    const std::vector<float> samples = {0.0f, 0.5f, 3.0f, 3.5f, 10.0f};
    // Five samples over a width of 4 give scale 1, so x = k falls exactly on sample k with no
    // fraction left.
    const CSplineLookupTable table = MakeTable<CSplineLookupTable>(samples, 0, 4);
    for (int k = 0; k < 5; ++k)
        EXPECT_EQ(table.Evaluate(float(k)), samples[size_t(k)]) << k;
    float previous = table.Evaluate(0.0f);
    for (int i = 1; i <= 400; ++i)
    {
        const float y = table.Evaluate(0.01f * float(i));
        // The uneven steps 0.5, 2.5, 0.5 and 6.5 would tempt a plain cubic to overshoot. The
        // limited slopes must keep the curve rising.
        EXPECT_GE(y, previous) << i;
        previous = y;
    }
}

// The spline read, step by step in single precision, against the table.
float SplineReference(const std::vector<float>& samples, float xMin, float xMax, float x)
{
    const int n = static_cast<int>(samples.size());
    // Three extra slots for the guards: v[0] in front, v[n + 1] and v[n + 2] behind. Sample k is
    // at v[k + 1].
    std::vector<float> v(size_t(n) + 3);
    v[0] = samples[0];
    for (int k = 0; k < n; ++k)
        v[size_t(k) + 1] = samples[size_t(k)];
    v[size_t(n) + 1] = v[size_t(n) + 2] = samples[size_t(n) - 1];
    const float scale = float(n - 1) / (xMax - xMin);
    // The order of the comparisons decides the NaN case: both are false for NaN, so it ends at
    // xMin.
    const float clamped = x > xMax ? xMax : (x >= xMin ? x : xMin);
    // The added 1 skips the leading guard, so i - 1 below is a valid index from the first sample
    // on. At xMax t is n, and i + 2 reaches the last guard.
    const float t = (clamped - xMin) * scale + 1.0f;
    const int i = static_cast<int>(t);
    const float f = t - float(i);
    const float p0 = v[size_t(i) - 1], p1 = v[size_t(i)], p2 = v[size_t(i) + 1], p3 = v[size_t(i) + 2];
    const float d = p2 - p1;
    float m1 = (p3 - p2) * d;
    // The product is positive only if both steps go the same way, and then p3 - p1 cannot be 0.
    // Peaks, valleys and flat runs get slope 0, without a division by zero. Otherwise m1 is a
    // third of the harmonic mean of the two steps.
    m1 = m1 > 0 ? m1 * 0.6666667f / (p3 - p1) : 0.0f;
    float m0 = (p1 - p0) * d;
    m0 = m0 > 0 ? m0 * 0.6666667f / (p2 - p0) : 0.0f;
    // Keep the grouping of these sums. The test compares with EXPECT_EQ, and another order of the
    // same arithmetic can round differently.
    const float a = d - (2.0f * m0 + m1);
    const float b = (2.0f * m1 + m0 - d) - a;
    // For f = 0 this is p1, and for f = 1 the terms add up to p1 + d, which is p2. The slope at p1
    // is 3 * m0, so neighbouring intervals join smoothly.
    return (d - 3.0f * a - b) * f + (b * f + 3.0f * a) * f * f + p1;
}

TEST(LookupTable, SplineReadsFollowTheStepsExactly)
{
    const struct
    {
        std::vector<float> samples;
        float xMin, xMax;
    } cases[] = {
        {{0, 1, 4, 9, 16}, 0, 4},    {{3, -1, 2, -5, 0.5f, 7}, -2, 3}, {{1, 1, 1, 2, 2}, 10, 11},
        {{-4, -2, -2.5f, 8}, -1, 1}, {{0.1f, 0.7f, 0.3f}, 0, 0.5f},    {{5, 4, 3, 2.5f, 0}, 100, 300},
    };
    for (const auto& c : cases)
    {
        const CSplineLookupTable table = MakeTable<CSplineLookupTable>(c.samples, c.xMin, c.xMax);
        // Steps of one hundredth of the width, starting and ending a tenth beyond the bounds, so
        // clamped reads are compared too.
        for (int i = -10; i <= 110; ++i)
        {
            const float x = c.xMin + (c.xMax - c.xMin) * 0.01f * float(i);
            EXPECT_EQ(table.Evaluate(x), SplineReference(c.samples, c.xMin, c.xMax, x)) << c.xMin << " " << x;
        }
    }
}

TEST(LookupTable, LinearInterpolatesAndClamps)
{
    const CLinearLookupTable table = MakeTable<CLinearLookupTable>({0, 10}, 0, 1);
    EXPECT_EQ(table.Evaluate(0.25f), 2.5f);
    EXPECT_EQ(table.Evaluate(-5.0f), 0.0f);
    EXPECT_EQ(table.Evaluate(1.0f), 10.0f);
    EXPECT_EQ(table.Evaluate(7.0f), 10.0f);
}

TEST(LookupTable, NearestPicksTheClosestSample)
{
    // The scale is 2, so the switch points lie at x = 0.25 and 0.75. At 0.25 the position is
    // exactly 0.5 and the upper sample wins; 0.2499 gives 0.4998 and stays on the first.
    const CNearestLookupTable table = MakeTable<CNearestLookupTable>({1, 2, 3}, 0, 1);
    struct Case
    {
        float x;
        float expected;
    };
    const Case cases[] = {{-1.0f, 1.0f},   {0.0f, 1.0f},  {0.2499f, 1.0f}, {0.25f, 2.0f}, {0.5f, 2.0f},
                          {0.7499f, 2.0f}, {0.75f, 3.0f}, {1.0f, 3.0f},    {2.0f, 3.0f}};
    for (const Case& c : cases)
        EXPECT_EQ(table.Evaluate(c.x), c.expected) << c.x;
}

TEST(LookupTable, NaNReadsAsXMin)
{
    EXPECT_EQ(MakeTable<CNearestLookupTable>({7, 8, 9}, -1, 1).Evaluate(kNaN), 7.0f);
    EXPECT_EQ(MakeTable<CLinearLookupTable>({7, 8, 9}, -1, 1).Evaluate(kNaN), 7.0f);
    EXPECT_EQ(MakeTable<CSplineLookupTable>({7, 8, 9}, -1, 1).Evaluate(kNaN), 7.0f);
}

// One sample gives scale (1 - 1) / (1 - 0) = 0, so all positions collapse onto that sample.
TEST(LookupTable, OneSampleTablesAreConstant)
{
    for (float x : {-1.0f, 0.0f, 0.5f, 1.0f, 2.0f})
    {
        EXPECT_EQ(MakeTable<CNearestLookupTable>({4}, 0, 1).Evaluate(x), 4.0f);
        EXPECT_EQ(MakeTable<CLinearLookupTable>({4}, 0, 1).Evaluate(x), 4.0f);
        EXPECT_EQ(MakeTable<CSplineLookupTable>({4}, 0, 1).Evaluate(x), 4.0f);
    }
}

// Bounds whose width overflows, infinite or NaN bounds and reversed bounds give
// read positions that are not numbers or lie outside the table: reads stay on
// the samples.
TEST(LookupTable, ExtremeBoundsNeverReadOutsideTheTable)
{
    struct Bounds
    {
        float xMin;
        float xMax;
    };
    // The first width overflows to infinity, which makes the scale 2 / inf = 0. With an infinite
    // xMin, x - xMin can be inf - inf, which is NaN. The reversed pair gives the negative scale
    // -0.2.
    const Bounds bounds[] = {{-3e38f, 3e38f}, {-kInf, kInf}, {0.0f, kInf},  {kNaN, 1.0f},
                             {1.0f, kNaN},    {5.0f, -5.0f}, {0.0f, 1e-38f}};
    const float inputs[] = {-kInf, -3e38f, -1.0f, 0.0f, 1e-38f, 1.0f, 3e38f, kInf, kNaN};
    for (const Bounds& b : bounds)
    {
        const CNearestLookupTable nearest = MakeTable<CNearestLookupTable>({1, 2, 3}, b.xMin, b.xMax);
        const CLinearLookupTable linear = MakeTable<CLinearLookupTable>({1, 2, 3}, b.xMin, b.xMax);
        const CSplineLookupTable spline = MakeTable<CSplineLookupTable>({1, 2, 3}, b.xMin, b.xMax);
        for (float x : inputs)
        {
            const float values[] = {nearest.Evaluate(x), linear.Evaluate(x), spline.Evaluate(x)};
            for (float y : values)
            {
                // The samples run from 1 to 3 and the interpolators do not overshoot, so a result
                // outside that range, or NaN, means that a read left the samples.
                EXPECT_GE(y, 1.0f) << b.xMin << " " << b.xMax << " " << x;
                EXPECT_LE(y, 3.0f) << b.xMin << " " << b.xMax << " " << x;
            }
        }
    }
}

TEST(LookupTable, ReadAtHoldsPositionsOutsideTheSamples)
{
    const CSplineLookupTable table = MakeTable<CSplineLookupTable>({1, 2, 3}, 0, 2);
    EXPECT_EQ(table.ReadAt(-5.0f), 1.0f);
    EXPECT_EQ(table.ReadAt(kNaN), 1.0f);
    EXPECT_EQ(table.ReadAt(2.0f), 3.0f);
    EXPECT_EQ(table.ReadAt(2.5f), 3.0f);
    // Converting a float this large to int is undefined in C++, so the position has to be limited
    // before the conversion.
    EXPECT_EQ(table.ReadAt(1e30f), 3.0f);
    EXPECT_EQ(table.ReadAt(kInf), 3.0f);
}

TEST(LookupTable, FunctionConstructorSamplesTheFunction)
{
    const Orvel::Math::CAffineFunction f(2.0f, 1.0f); // 2 x + 1
    const CLinearLookupTable table(5, &f, 0.0f, 1.0f);
    EXPECT_EQ(table.GetCount(), 5);
    EXPECT_EQ(table.GetScale(), 4.0f);
    const float step = 1.0f / 4.0f;
    for (int k = 0; k < 5; ++k)
        EXPECT_EQ(table.GetValue(k), f.Evaluate(0.0f + (1.0f - 0.0f) * float(k) * step)) << k;
    EXPECT_EQ(table.GetArray()[5], f.Evaluate(1.0f));
    // Position 0.375 * 4 = 1.5, halfway between the samples 1.5 and 2.
    EXPECT_EQ(table.Evaluate(0.375f), 1.75f);
    EXPECT_EQ(table.Evaluate(1.0f), 3.0f);
}

TEST(LookupTable, FunctionConstructorEdgeCounts)
{
    const Orvel::Math::CAffineFunction f(2.0f, 1.0f);
    // One sample holds the function at xMin; the guard the function at xMax.
    const CLinearLookupTable one(1, &f, 1.0f, 2.0f);
    // Unlike SetValues, which repeats the last sample, this constructor takes the guard from the
    // function: f(1) = 3 and f(2) = 5. The scale is 0, so the guard does not affect the read
    // below.
    EXPECT_EQ(Array(one), std::vector<float>({3.0f, 5.0f}));
    EXPECT_EQ(one.Evaluate(1.5f), 3.0f);
    const CLinearLookupTable none(0, &f, 1.0f, 2.0f);
    EXPECT_EQ(none.GetCount(), 0);
    EXPECT_EQ(none.Evaluate(1.5f), 0.0f);
    const CLinearLookupTable negative(-4, &f, 1.0f, 2.0f);
    EXPECT_EQ(negative.GetCount(), 0);
}

// Equal bounds give no scale. With a function the table keeps the scale 0 of
// a new table and reads its first sample; without one the bounds go through
// the setters one after the other, so xMin alone (against xMax 0) sets the
// scale that then stays.
TEST(LookupTable, FunctionConstructorWithEqualBoundsKeepsTheScale)
{
    const Orvel::Math::CAffineFunction f(2.0f, 1.0f);
    const CLinearLookupTable sampled(3, &f, 2.0f, 2.0f);
    EXPECT_EQ(sampled.GetScale(), 0.0f);
    EXPECT_EQ(sampled.GetXMin(), 2.0f);
    EXPECT_EQ(sampled.GetXMax(), 2.0f);
    EXPECT_EQ(Array(sampled), std::vector<float>({5, 5, 5, 5}));
    for (float x : {-1.0f, 2.0f, 7.0f, kNaN})
        EXPECT_EQ(sampled.Evaluate(x), 5.0f) << x;
    const CLinearLookupTable empty(3, nullptr, 2.0f, 2.0f);
    // This is 2 / -2 = -1: the count is already 3 when xMin is set. Setting xMax to 2 then makes
    // the bounds equal, which leaves the scale alone.
    EXPECT_EQ(empty.GetScale(), (3.0f - 1.0f) / (0.0f - 2.0f));
}

TEST(LookupTable, FunctionConstructorWithoutAFunctionLeavesZeros)
{
    const CLinearLookupTable table(3, nullptr, -1.0f, 1.0f);
    EXPECT_EQ(Array(table), std::vector<float>({0, 0, 0, 0}));
    EXPECT_EQ(table.GetXMin(), -1.0f);
    EXPECT_EQ(table.GetXMax(), 1.0f);
    EXPECT_EQ(table.GetScale(), 1.0f);
    // A null pointer with the interface type must build the same table as a literal nullptr.
    const Orvel::Math::IFunction* noFunction = nullptr;
    const CLinearLookupTable typed(3, noFunction, -1.0f, 1.0f);
    EXPECT_EQ(Array(typed), Array(table));
}

TEST(LookupTable, CopiesAreIndependent)
{
    CSplineLookupTable source = MakeTable<CSplineLookupTable>({1, 5, 2}, 0, 2);
    const CSplineLookupTable copy(source);
    EXPECT_EQ(Array(copy), Array(source));
    EXPECT_EQ(copy.GetScale(), source.GetScale());
    // Changes a sample and a bound of the source after the copy, so shared storage or a shared
    // scale would show up in the copy's reads.
    source.SetValue(1, 9.0f);
    source.SetXMax(4.0f);
    EXPECT_EQ(copy.GetValue(1), 5.0f);
    EXPECT_EQ(copy.GetXMax(), 2.0f);
    EXPECT_EQ(copy.Evaluate(1.0f), 5.0f);

    CSplineLookupTable assigned;
    assigned = copy;
    EXPECT_EQ(Array(assigned), Array(copy));
    EXPECT_EQ(assigned.Evaluate(0.5f), copy.Evaluate(0.5f));
}

TEST(LookupTable, UpdateGuardsRewritesThemFromTheSamples)
{
    CSplineLookupTable table = MakeTable<CSplineLookupTable>({1, 2, 3}, 0, 2);
    table.SetValue(0, 7.0f);
    table.SetValue(2, 8.0f);
    table.UpdateGuards();
    // The front guard follows the first sample and both rear guards the last one; the middle
    // sample is untouched.
    EXPECT_EQ(Array(table), std::vector<float>({7, 7, 2, 8, 8, 8}));
}

} // namespace
