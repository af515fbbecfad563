/*
 * Checks the fixed and dynamic parameter value vectors, the window and joined views over them, and
 * the variations built from them. In a variation, entry 0 holds the start values, entry 1 the
 * change per sample and entry 2 the change of entry 1. The helper Make turns rows of floats into
 * such entries, and Trajectory plays a ramp sample by sample in double precision as a reference
 * for the step halving. Many cases probe the edges: indexes out of range, empty sizes, null
 * sources, and increments that are infinite, NaN or close to zero.
 */
#include "Orvel/Audio/DSP/ParamsValues.h"
#include "Orvel/Audio/DSP/ParamsVariations.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>
#include <vector>

namespace
{

using namespace Orvel::Audio::DSP;

TEST(ParamsValuesTest, FixedValuesIgnoreIndexesOutOfRange)
{
    const float init[] = {1.0f, 2.0f, 3.0f};
    CParamsValues values(3, init);
    EXPECT_EQ(values.GetCount(), 3);
    EXPECT_EQ(values.GetValue(2), 3.0f);
    EXPECT_EQ(values.GetValue(3), 0.0f);
    EXPECT_EQ(values.GetValue(-1), 0.0f);
    // Writes outside the range must be dropped without touching a neighbour, so the first and last
    // values are read back afterwards.
    values.SetValue(3, 9.0f);
    values.SetValue(-1, 9.0f);
    EXPECT_EQ(values.GetValue(0), 1.0f);
    EXPECT_EQ(values.GetValue(2), 3.0f);

    // A count without initial values gives zeros, and a default-constructed vector has no values
    // but can still be read.
    CParamsValues zeros(2);
    EXPECT_EQ(zeros.GetValue(1), 0.0f);
    CParamsValues none;
    EXPECT_EQ(none.GetCount(), 0);
    EXPECT_EQ(none.GetValue(0), 0.0f);
}

TEST(ParamsValuesTest, CopiesTakeCountAndValues)
{
    CDynamicParamsValues source(2);
    source.SetValue(0, 4.0f);
    source.SetValue(1, 5.0f);
    // The cast passes the dynamic vector as the read-only vector interface, so a fixed vector is
    // built from another kind of source.
    CParamsValues copy(static_cast<const Orvel::Containers::TIConstValueVector<float>&>(source));
    EXPECT_EQ(copy.GetCount(), 2);
    EXPECT_EQ(copy.GetValue(1), 5.0f);

    CParamsValues other(copy);
    other.SetValue(0, 7.0f);
    EXPECT_EQ(copy.GetValue(0), 4.0f);
    // The target starts with five values and must end with two: assignment takes over the count as
    // well as the values.
    CParamsValues assigned(5);
    assigned = other;
    EXPECT_EQ(assigned.GetCount(), 2);
    EXPECT_EQ(assigned.GetValue(0), 7.0f);

    CDynamicParamsValues dynamicCopy(source);
    EXPECT_EQ(dynamicCopy.GetCount(), 2);
    EXPECT_EQ(dynamicCopy.GetValue(0), 4.0f);
    CDynamicParamsValues zeros(3);
    EXPECT_EQ(zeros.GetValue(2), 0.0f);
}

TEST(ParamsValuesTest, DeMuxIsAWindowOfItsSource)
{
    const float init[] = {0, 1, 2, 3, 4};
    CParamsValues source(5, init);
    // Both bounds are inclusive, so 1 to 3 covers three values and 4 to 4 covers one. Window index
    // 0 reads source index 1.
    CConstParamsValuesDeMux window(source, 1, 3);
    EXPECT_EQ(window.GetCount(), 3);
    EXPECT_EQ(window.GetValue(0), 1.0f);
    EXPECT_EQ(window.GetValue(2), 3.0f);
    CConstParamsValuesDeMux single(source, 4, 4);
    EXPECT_EQ(single.GetCount(), 1);
    // A last index before the first gives an empty window, never a negative count.
    CConstParamsValuesDeMux empty(source, 3, 1);
    EXPECT_EQ(empty.GetCount(), 0);
}

TEST(ParamsValuesTest, MuxReadsTheSecondSourceAfterTheFirst)
{
    const float a[] = {1, 2};
    const float b[] = {10, 20, 30};
    CParamsValues first(2, a);
    CParamsValues second(3, b);
    // Indexes from the first count onwards belong to the second source: index 2 reads its value 0,
    // which is 10, and index 4 reads its value 2, which is 30.
    CConstParamsValuesMux mux(first, second);
    EXPECT_EQ(mux.GetCount(), 5);
    EXPECT_EQ(mux.GetValue(1), 2.0f);
    EXPECT_EQ(mux.GetValue(2), 10.0f);
    EXPECT_EQ(mux.GetValue(4), 30.0f);
}

TEST(ParamsVariationsTest, FixedVariationsCopyOnlyMatchingCounts)
{
    CParamsVariations variations(3, 2);
    EXPECT_EQ(variations.GetCount(), 3);
    const float v[] = {1.0f, 2.0f};
    variations.SetValues(1, CParamsValues(2, v));
    EXPECT_EQ(variations.GetAt(1)->GetValue(1), 2.0f);
    const float w[] = {5.0f, 6.0f, 7.0f};
    // Three values do not fit an entry of two, and the whole call is ignored: even the values that
    // would fit are not copied, so 1.0 stays.
    variations.SetValues(1, CParamsValues(3, w));
    EXPECT_EQ(variations.GetAt(1)->GetValue(0), 1.0f);
    variations.SetValues(7, CParamsValues(2, v)); // no such entry: nothing happens

    // The count is kept between 0 and the three entries made at construction: 10 becomes 3 and -2
    // becomes 0. GetAt follows the current count and gives null beyond it.
    variations.SetCount(1);
    EXPECT_EQ(variations.GetCount(), 1);
    EXPECT_EQ(variations.GetAt(1), nullptr);
    variations.SetCount(10);
    EXPECT_EQ(variations.GetCount(), 3);
    variations.SetCount(-2);
    EXPECT_EQ(variations.GetCount(), 0);
    EXPECT_EQ(variations.GetAt(0), nullptr);
    // GetEntry goes by the constructed entries, not by the current count, so entry 2 can still be
    // reached while the count is 0.
    ASSERT_NE(variations.GetEntry(2), nullptr);
    EXPECT_EQ(variations.GetEntry(3), nullptr);

    // Entries without parameters still exist, so GetAt(0) gives an entry with no values instead of
    // null.
    CParamsVariations none(3, 0);
    none.SetValues(0, CParamsValues(0));
    EXPECT_EQ(none.GetAt(0)->GetCount(), 0);
}

// Entries given as rows of values; each row becomes one entry.
CDynamicParamsVariations Make(const std::vector<std::vector<float>>& rows)
{
    // The first row sets the parameter count, so the rows must be equally long. No rows at all
    // give zero entries.
    CDynamicParamsVariations variations(int(rows.size()), rows.empty() ? 0 : int(rows[0].size()));
    for (size_t e = 0; e < rows.size(); ++e)
        for (size_t i = 0; i < rows[e].size(); ++i)
            variations.GetEntry(int(e)).SetValue(int(i), rows[e][i]);
    return variations;
}

TEST(ParamsVariationsTest, TrimUnchangedDropsTrailingZeroEntries)
{
    struct Row
    {
        std::vector<std::vector<float>> entries;
        int kept;
    };
    // Only zeros at the end are dropped. In the second row the zero entry 1 stays because entry 2
    // still has a 3, and entry 0 stays even when it is zero itself.
    const Row rows[] = {
        {{{1, 2}, {0, 0}, {0, 0}}, 1},    {{{1, 2}, {0, 0}, {0, 3}}, 3}, {{{0, 0}}, 1},
        {{{1, 2}, {0, 0.5f}, {0, 0}}, 2}, {{{0, 0}, {0, 0}}, 1},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(testing::Message() << "entries " << row.entries.size() << " kept " << row.kept);
        CDynamicParamsVariations variations = Make(row.entries);
        variations.TrimUnchanged();
        EXPECT_EQ(variations.GetCount(), row.kept);
    }
    CDynamicParamsVariations empty;
    empty.TrimUnchanged();
    EXPECT_EQ(empty.GetCount(), 0);
}

TEST(ParamsVariationsTest, CountChangedEntriesLooksAtItsRangeOnly)
{
    // Parameter 0 ramps linearly, parameter 2 quadratically.
    const std::vector<std::vector<float>> entries = {{1, 2, 3, 4}, {0.5f, 0, 0, 0}, {0, 0, 0.25f, 0}};
    struct Row
    {
        int start, count, expected;
    };
    // The result is the index of the last entry with a nonzero value in the looked-at range, plus
    // one. Entry 0 always counts, so an unchanged range gives 1, not 0.
    const Row rows[] = {
        {0, 1, 2},  // parameter 0 only: linear
        {1, 1, 1},  // parameter 1: unchanged
        {2, 1, 3},  // parameter 2: quadratic
        {3, 5, 1},  // parameter 3 and beyond: unchanged
        {0, 4, 3},  // all
        {9, 1, 1},  // start beyond the values: the last parameter
        {-4, 1, 2}, // a negative start counts as 0
        {0, 0, 1},  // nothing looked at
    };
    const CDynamicParamsVariations variations = Make(entries);
    for (const Row& row : rows)
    {
        SCOPED_TRACE(testing::Message() << "start " << row.start << " count " << row.count);
        EXPECT_EQ(variations.CountChangedEntries(row.start, row.count), row.expected);
    }
    // Without entries, or with entries that have no parameters, the result is 0 instead of the 1
    // for unchanged parameters.
    EXPECT_EQ(CDynamicParamsVariations().CountChangedEntries(0, 1), 0);
    EXPECT_EQ(CDynamicParamsVariations(2, 0).CountChangedEntries(0, 1), 0);
}

TEST(ParamsVariationsTest, HalveStepOnThreeAndTwoEntries)
{
    // Halving the step makes entry 2 a quarter, 1 / 4 = 0.25, and entry 1 half of itself plus an
    // eighth of the old entry 2: 0.5 + 0.125 = 0.625. The eighth is needed because entry 2 is
    // added to entry 1 before entry 1 is added to the value.
    CDynamicParamsVariations three = Make({{7.0f}, {1.0f}, {1.0f}});
    three.HalveStep();
    EXPECT_EQ(three.GetAt(0)->GetValue(0), 7.0f);
    EXPECT_EQ(three.GetAt(2)->GetValue(0), 0.25f);
    EXPECT_EQ(three.GetAt(1)->GetValue(0), 0.625f);

    // A linear ramp has no entry 2, so its increment is simply halved.
    CDynamicParamsVariations two = Make({{7.0f}, {3.0f}});
    two.HalveStep();
    EXPECT_EQ(two.GetAt(1)->GetValue(0), 1.5f);

    CDynamicParamsVariations one = Make({{7.0f}});
    one.HalveStep();
    EXPECT_EQ(one.GetAt(0)->GetValue(0), 7.0f);
}

TEST(ParamsVariationsTest, HalveStepNeverLeavesASubnormalIncrement)
{
    // Increments at the smallest normal magnitude: halving or quartering them
    // would give subnormals, which become 0; larger ones halve as usual.
    const float tiny = FLT_MIN;
    struct SRow
    {
        std::vector<std::vector<float>> entries;
        float first;
        float second;
    };
    // In the fifth row, entry 1 becomes 4 / 2 + 4 / 8 = 2.5 times tiny and entry 2 becomes 4 / 4 =
    // 1 times tiny, which is still normal. In the fourth, 0.625 and 0.25 times tiny would be
    // subnormal, so both become 0.
    const SRow rows[] = {
        {{{1.0f}, {tiny}}, 0.0f, 0.0f},
        {{{1.0f}, {-tiny}}, 0.0f, 0.0f},
        {{{1.0f}, {0.0f}, {tiny}}, 0.0f, 0.0f},
        {{{1.0f}, {tiny}, {tiny}}, 0.0f, 0.0f},
        {{{1.0f}, {4.0f * tiny}, {4.0f * tiny}}, 2.5f * tiny, tiny},
        {{{1.0f}, {8.0f * tiny}}, 4.0f * tiny, 0.0f},
    };
    for (const SRow& row : rows)
    {
        SCOPED_TRACE(row.entries.size());
        CDynamicParamsVariations variations = Make(row.entries);
        variations.HalveStep();
        EXPECT_EQ(variations.GetAt(1)->GetValue(0), row.first);
        EXPECT_NE(std::fpclassify(variations.GetAt(1)->GetValue(0)), FP_SUBNORMAL);
        if (row.entries.size() > 2)
        {
            EXPECT_EQ(variations.GetAt(2)->GetValue(0), row.second);
            EXPECT_NE(std::fpclassify(variations.GetAt(2)->GetValue(0)), FP_SUBNORMAL);
        }
    }
}

// value after k samples of a quadratic ramp: entry 1 += entry 2, then value += entry 1.
std::vector<double> Trajectory(double v, double d1, double d2, int samples)
{
    std::vector<double> out;
    for (int k = 0; k < samples; ++k)
    {
        // The value is stored before it advances, so element 0 is the start value itself.
        out.push_back(v);
        d1 += d2;
        v += d1;
    }
    return out;
}

TEST(ParamsVariationsTest, HalveStepKeepsTheTrajectoryAtTwiceTheRate)
{
    CDynamicParamsVariations variations = Make({{2.0f}, {1.0f}, {0.5f}});
    variations.HalveStep();
    const std::vector<double> original = Trajectory(2.0, 1.0, 0.5, 16);
    // Twice as many samples cover the same time, so sample 2k here must meet sample k of the
    // original. The halved increments 0.5625 and 0.125 are exact in binary, which allows a
    // comparison without a wide tolerance.
    const std::vector<double> doubled =
        Trajectory(variations.GetAt(0)->GetValue(0), variations.GetAt(1)->GetValue(0),
                   variations.GetAt(2)->GetValue(0), 32);
    for (int k = 0; k < 16; ++k)
        EXPECT_DOUBLE_EQ(doubled[2 * k], original[k]) << k;
}

TEST(ParamsVariationsTest, CopyRangeReslicesEveryEntry)
{
    CParamsVariations source(3, 4);
    for (int e = 0; e < 3; ++e)
        for (int i = 0; i < 4; ++i)
            source.GetEntry(e)->SetValue(i, float(10 * e + i));
    CDynamicParamsVariations slice(1, 1);
    // The arguments are the first parameter and the number of parameters. The slice grows from one
    // entry of one value to three entries of two.
    slice.CopyRange(&source, 1, 2);
    ASSERT_EQ(slice.GetCount(), 3);
    for (int e = 0; e < 3; ++e)
    {
        SCOPED_TRACE(e);
        ASSERT_EQ(slice.GetAt(e)->GetCount(), 2);
        EXPECT_EQ(slice.GetAt(e)->GetValue(0), float(10 * e + 1));
        EXPECT_EQ(slice.GetAt(e)->GetValue(1), float(10 * e + 2));
    }
    // A null source leaves the slice as it was.
    slice.CopyRange(nullptr, 0, 1);
    EXPECT_EQ(slice.GetCount(), 3);

    // Only the entries within the source's current count are copied, so the slice shrinks to one
    // entry.
    source.SetCount(1);
    slice.CopyRange(&source, 3, 2); // index 4 lies outside the source: read as 0.0
    ASSERT_EQ(slice.GetCount(), 1);
    EXPECT_EQ(slice.GetAt(0)->GetValue(0), 3.0f);
    EXPECT_EQ(slice.GetAt(0)->GetValue(1), 0.0f);
}

TEST(ParamsVariationsTest, SetParamCountResizesEveryEntry)
{
    CDynamicParamsVariations variations(3, 2);
    // SetParamCount changes the length of the entries, while SetSize below changes how many there
    // are.
    variations.SetParamCount(5);
    for (int e = 0; e < 3; ++e)
        EXPECT_EQ(variations.GetAt(e)->GetCount(), 5);
    variations.SetSize(1, false);
    EXPECT_EQ(variations.GetCount(), 1);
}

TEST(ParamsVariationsTest, VariationStepsAreFiniteOrZero)
{
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    CDynamicParamsVariations variations = Make({{1.0f, 1.0f, 1.0f}, {0.5f, inf, nan}, {-inf, 0.25f, 0.0f}});
    // The arguments after the variations are the entry and the parameter. Infinity of either sign
    // and NaN read as 0.0, while finite neighbours in the same entry keep their value.
    EXPECT_EQ(GetVariationStep(&variations, 1, 0), 0.5f);
    EXPECT_EQ(GetVariationStep(&variations, 1, 1), 0.0f);
    EXPECT_EQ(GetVariationStep(&variations, 1, 2), 0.0f);
    EXPECT_EQ(GetVariationStep(&variations, 2, 0), 0.0f);
    EXPECT_EQ(GetVariationStep(&variations, 2, 1), 0.25f);
    // A missing entry, a missing parameter and null variations also read as a step of 0.0, so
    // callers need no check of their own.
    EXPECT_EQ(GetVariationStep(&variations, 3, 0), 0.0f);
    EXPECT_EQ(GetVariationStep(&variations, 1, 3), 0.0f);
    EXPECT_EQ(GetVariationStep(nullptr, 1, 0), 0.0f);
}

} // namespace
