/*
 * Tests channel blending, anti-aliased points and lines, and segment clipping without a real
 * bitmap. The plotting functions write to a recorder that keeps the last weight for each pixel and
 * the total number of writes. Expected weights are worked out from the fractional part of the
 * coordinates and truncated to whole numbers, so the tests pin down rounding as well as position.
 * Further cases cover borders, negative coordinates and values that are not finite.
 */
#include "Orvel/Graphics/AntiAliasing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <utility>

using namespace Orvel::Graphics;

namespace
{

// Records what anti-aliased plotting writes: a weight byte per blended pixel,
// 256 for a plain write.
struct CRecorder
{
    // A second write to a pixel replaces its weight here but still raises writes, so comparing the
    // two reveals pixels that were plotted twice.
    std::map<std::pair<int, int>, int> pixels;
    int writes = 0;

    void Blend(int x, int y, uint8_t w)
    {
        pixels[{x, y}] = w;
        ++writes;
    }
    void Put(int x, int y)
    {
        // 256 lies outside the range of a weight byte, so a plain write cannot be mistaken for a
        // blend at full weight 255.
        pixels[{x, y}] = 256;
        ++writes;
    }
    int At(int x, int y) const
    {
        const auto it = pixels.find({x, y});
        // -1 means the pixel was not written at all, which differs from a blend with weight 0.
        return it == pixels.end() ? -1 : it->second;
    }
};

const CAABounds kWide{0.0f, 0.0f, 99.0f, 99.0f};

} // namespace

TEST(BlendChannel, MovesTowardTheColourWithAnArithmeticShift)
{
    struct Row
    {
        int d, c, w;
    };
    const Row rows[] = {{0, 255, 128}, {255, 0, 128}, {255, 0, 255},
                        {10, 200, 0},  {200, 10, 63}, {0, 255, 255}};
    for (const Row& row : rows)
    {
        SCOPED_TRACE(testing::Message() << row.d << " " << row.c << " " << row.w);
        // The floor matters for negative differences: from 255 to 0 at weight 128 the product is
        // -32640, and / 256 gives -127.5, so the result is 255 - 128 = 127; truncation would give
        // 128. Weight 255 from 0 to 255 gives 254, not the full colour.
        const int expected = row.d + int(std::floor(double((row.c - row.d) * row.w) / 256.0));
        EXPECT_EQ(expected, BlendChannel(uint8_t(row.d), uint8_t(row.c), uint8_t(row.w)));
    }
}

TEST(AAPoint, WholeCoordinatesColourTheirOwnPixelFully)
{
    CRecorder r;
    PlotAAPoint(r, kWide, 10.0f, 10.0f);
    // The three neighbours have weight 0 but are still written; a point inside the bounds makes
    // four writes whatever its fractions are.
    EXPECT_EQ(4, r.writes);
    EXPECT_EQ(255, r.At(10, 10));
    EXPECT_EQ(0, r.At(11, 11));
    EXPECT_EQ(0, r.At(11, 10));
    EXPECT_EQ(0, r.At(10, 11));
}

TEST(AAPoint, HalfCoordinatesSpreadAQuarterEach)
{
    CRecorder r;
    PlotAAPoint(r, kWide, 10.5f, 10.5f);
    EXPECT_EQ(4, r.writes);
    for (const auto& p : {std::pair{10, 10}, {11, 10}, {10, 11}, {11, 11}})
    {
        // 255 * 0.25 is 63.75 and is cut to 63, so the four weights add up to 252 rather than 255.
        EXPECT_EQ(int(255 * 0.25), r.At(p.first, p.second));
    }
}

TEST(AAPoint, CoverageTable)
{
    CRecorder r;
    PlotAAPoint(r, kWide, 20.25f, 30.75f);
    const float fx = 0.25f;
    const float fy = 0.75f;
    // each pixel weighs the share of the point that falls on it
    EXPECT_EQ(int(255.0f * ((1 - fx) * (1 - fy))), r.At(20, 30));
    EXPECT_EQ(int(255.0f * (fx * (1 - fy))), r.At(21, 30));
    EXPECT_EQ(int(255.0f * ((1 - fx) * fy)), r.At(20, 31));
    EXPECT_EQ(int(255.0f * (fx * fy)), r.At(21, 31));
    // The same weights as plain numbers: 47.8, 15.9, 143.4 and 47.8, each cut down. They guard
    // against an error shared by the formula above and the code under test.
    EXPECT_EQ(47, r.At(20, 30));
    EXPECT_EQ(15, r.At(21, 30));
    EXPECT_EQ(143, r.At(20, 31));
    EXPECT_EQ(47, r.At(21, 31));
}

TEST(AAPoint, OutermostRowsAndColumnsAreNeverWritten)
{
    const CAABounds bounds{10.0f, 10.0f, 20.0f, 20.0f};
    struct Row
    {
        float x, y;
        int expectedWrites;
    };
    // (9, 9) reaches pixels 9..10: all on or outside the border; (19, 19)
    // reaches 19..20: only (19, 19) is strictly inside; (12, 12) is inside.
    const Row rows[] = {{9.0f, 9.0f, 0}, {19.0f, 19.0f, 1}, {12.0f, 12.0f, 4}, {19.5f, 12.0f, 2}};
    // The last row, (19.5, 12), reaches columns 19 and 20 in rows 12 and 13. Column 20 is on the
    // border, so two writes remain.
    for (const Row& row : rows)
    {
        SCOPED_TRACE(testing::Message() << row.x << "," << row.y);
        CRecorder r;
        PlotAAPoint(r, bounds, row.x, row.y);
        EXPECT_EQ(row.expectedWrites, r.writes);
        for (const auto& [pixel, weight] : r.pixels)
        {
            EXPECT_GT(pixel.first, 10);
            EXPECT_LT(pixel.first, 20);
            EXPECT_GT(pixel.second, 10);
            EXPECT_LT(pixel.second, 20);
        }
    }
}

TEST(AAPoint, NaNAndHugeCoordinatesPlotNothing)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // 3.0e9 is finite but larger than the greatest 32-bit int, 2147483647, so it has to be refused
    // before any conversion to a pixel index.
    for (const auto& p : {std::pair{nan, 1.0f}, {1.0f, nan}, {inf, 1.0f}, {1.0f, -inf}, {3.0e9f, 1.0f}})
    {
        CRecorder r;
        PlotAAPoint(r, kWide, p.first, p.second);
        EXPECT_EQ(0, r.writes);
    }
}

TEST(AALine, HorizontalOnAWholeRowWritesThePlainColourInside)
{
    CRecorder r;
    PlotAALine(r, kWide, 2.0f, 20.0f, 10.0f, 20.0f);
    // end points: gap 0.5 each, no second pixel (fraction 0)
    EXPECT_EQ(int(255 * 0.5), r.At(2, 20));
    EXPECT_EQ(int(255 * 0.5), r.At(10, 20));
    EXPECT_EQ(-1, r.At(2, 21));
    for (int x = 3; x <= 9; ++x)
    {
        SCOPED_TRACE(x);
        EXPECT_EQ(256, r.At(x, 20));
        EXPECT_EQ(-1, r.At(x, 21));
        EXPECT_EQ(-1, r.At(x, 19));
    }
    // Two end points and seven inner columns. Unlike a point, a line on a whole row skips the
    // neighbour that would get weight 0.
    EXPECT_EQ(9, r.writes);
}

TEST(AALine, HorizontalBetweenRowsSplitsEveryColumn)
{
    CRecorder r;
    PlotAALine(r, kWide, 2.0f, 20.5f, 10.0f, 20.5f);
    for (int x = 3; x <= 9; ++x)
    {
        SCOPED_TRACE(x);
        // 255 * 0.5 is 127.5. The lower pixel gets 127 and the upper one the remaining 128, so
        // each column still adds up to 255.
        EXPECT_EQ(128, r.At(x, 20));
        EXPECT_EQ(127, r.At(x, 21));
    }
}

TEST(AALine, VerticalLineSwapsTheAxes)
{
    CRecorder r;
    // The line runs from the larger y to the smaller one, so this covers reversed end points along
    // with the swapped axes.
    PlotAALine(r, kWide, 5.0f, 10.0f, 5.0f, 2.0f);
    for (int y = 3; y <= 9; ++y)
    {
        SCOPED_TRACE(y);
        EXPECT_EQ(256, r.At(5, y));
    }
    EXPECT_EQ(int(255 * 0.5), r.At(5, 2));
    EXPECT_EQ(int(255 * 0.5), r.At(5, 10));
}

TEST(AALine, DiagonalPairsAddUpTo255)
{
    CRecorder r;
    PlotAALine(r, kWide, 1.0f, 1.5f, 21.0f, 9.5f);
    // gradient 0.4: the inner column a holds the pair at rows (int)b and (int)b + 1
    for (int x = 2; x <= 20; ++x)
    {
        SCOPED_TRACE(x);
        // At x = 2, b is 1.9: row 1, with weight 229 below and 26 above. The fraction takes the
        // values .9, .3, .7, .1 and .5 but not 0, so no column turns into a plain write of 256,
        // which would break the sum.
        const double b = 1.5 + (x - 1) * 0.4;
        const int row = int(b);
        const int w = int(255.0 * (b - row));
        const int lower = r.At(x, row + 1) < 0 ? 0 : r.At(x, row + 1);
        const int upper = r.At(x, row) < 0 ? 0 : r.At(x, row);
        // The expected value is computed in double, so one step of difference is allowed for
        // rounding. The sum below has no such tolerance.
        EXPECT_NEAR(w, lower, 1);
        EXPECT_EQ(255, lower + upper);
    }
}

TEST(AALine, ClippedToTheBounds)
{
    const CAABounds bounds{10.0f, 10.0f, 30.0f, 30.0f};
    CRecorder r;
    PlotAALine(r, bounds, 0.0f, 20.0f, 50.0f, 20.0f);
    // The bounds span 21 columns, 10 to 30. The checks below let a line touch the border columns,
    // where a point is not drawn.
    EXPECT_GT(r.writes, 15);
    for (const auto& [pixel, weight] : r.pixels)
    {
        EXPECT_GE(pixel.first, 10);
        EXPECT_LE(pixel.first, 30);
        EXPECT_EQ(20, pixel.second);
    }
}

TEST(AALine, OutsideOrNonFiniteDrawsNothing)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Row
    {
        float x1, y1, x2, y2;
    };
    const Row rows[] = {{-10.0f, -5.0f, -1.0f, -20.0f}, {120.0f, 5.0f, 150.0f, 50.0f},
                        {nan, 1.0f, 5.0f, 5.0f},        {1.0f, 1.0f, inf, 5.0f},
                        {-inf, 1.0f, inf, 5.0f},        {-3e38f, 1.0f, 3e38f, 2.0f}};
    for (const Row& row : rows)
    {
        SCOPED_TRACE(testing::Message() << row.x1 << "," << row.y1 << " " << row.x2 << "," << row.y2);
        CRecorder r;
        PlotAALine(r, kWide, row.x1, row.y1, row.x2, row.y2);
        for (const auto& [pixel, weight] : r.pixels)
        {
            EXPECT_GE(pixel.first, 0);
            EXPECT_LE(pixel.first, 100);
        }
        // The last row is finite, but its width of 6e38 exceeds the largest float, about 3.4e38.
        // It may draw something, as long as it stays within the columns checked above.
        if (row.x1 != -3e38f)
        {
            EXPECT_EQ(0, r.writes);
        }
    }
}

TEST(ClipSegment, MovesEndPointsOntoTheBorders)
{
    const CAABounds bounds{0.0f, 0.0f, 10.0f, 10.0f};
    float x1 = -10.0f, y1 = 5.0f, x2 = 20.0f, y2 = 5.0f;
    // The end points are passed as variables because clipping changes them in place.
    ASSERT_TRUE(ClipSegment(bounds, x1, y1, x2, y2));
    EXPECT_EQ(0.0f, x1);
    EXPECT_EQ(10.0f, x2);
    EXPECT_EQ(5.0f, y1);
    EXPECT_EQ(5.0f, y2);

    float a1 = 5.0f, b1 = -5.0f, a2 = 5.0f, b2 = 15.0f;
    ASSERT_TRUE(ClipSegment(bounds, a1, b1, a2, b2));
    EXPECT_EQ(0.0f, b1);
    EXPECT_EQ(10.0f, b2);

    // Both ends lie left of x = 0, so nothing of the segment can be inside even though its y range
    // spans the whole height.
    float c1 = -5.0f, d1 = -5.0f, c2 = -1.0f, d2 = 20.0f;
    EXPECT_FALSE(ClipSegment(bounds, c1, d1, c2, d2));
}

TEST(AAPoint, NegativeCoordinatesKeepTheirFractions)
{
    const CAABounds bounds{-20.0f, -20.0f, 20.0f, 20.0f};
    CRecorder r;
    // -5.5 must round down to pixel -6 with fraction 0.5. Truncating toward zero would give pixel
    // -5 and a negative fraction.
    PlotAAPoint(r, bounds, -5.5f, -5.5f);
    EXPECT_EQ(4, r.writes);
    for (const auto& p : {std::pair{-6, -6}, {-5, -6}, {-6, -5}, {-5, -5}})
    {
        EXPECT_EQ(int(255 * 0.25), r.At(p.first, p.second)) << p.first << "," << p.second;
    }
    CRecorder whole;
    PlotAAPoint(whole, bounds, -5.0f, -5.0f);
    EXPECT_EQ(255, whole.At(-5, -5));
    EXPECT_EQ(0, whole.At(-4, -4));
}

TEST(AALine, NegativeRowBetweenPixels)
{
    const CAABounds bounds{-20.0f, -20.0f, 20.0f, 20.0f};
    CRecorder r;
    PlotAALine(r, bounds, -12.0f, -10.5f, -2.0f, -10.5f);
    for (int x = -11; x <= -3; ++x)
    {
        SCOPED_TRACE(x);
        // Row -10.5 lies between -11 and -10; the 128 and 127 are the same split as for the
        // positive row 20.5.
        EXPECT_EQ(128, r.At(x, -11));
        EXPECT_EQ(127, r.At(x, -10));
    }
    for (const auto& [pixel, weight] : r.pixels)
    {
        EXPECT_GE(weight, 0);
        EXPECT_LE(weight, 256);
    }
}
