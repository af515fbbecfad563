#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "Orvel/DataModel/GUIWidgets/GraphGeometry.h"

using namespace Orvel::DataModel::GUIWidgets;

TEST(GraphGeometry, RoundingIsTruncationOfHalfUp)
{
    EXPECT_EQ(RoundPixel(2.5f), 3);
    EXPECT_EQ(RoundPixel(2.49f), 2);
    // towards zero: -12.5 + 0.5 = -12
    EXPECT_EQ(RoundPixel(-12.5f), -12);
    EXPECT_EQ(RoundPixel(-0.7f), 0);
    EXPECT_EQ(TruncPixel(-1.9f), -1);
    // held coordinates: far values and NaN stay usable
    EXPECT_EQ(RoundPixel(1.0e30f), int(MaxGraphCoordinate));
    EXPECT_EQ(RoundPixel(-std::numeric_limits<float>::infinity()), -int(MaxGraphCoordinate) + 1);
    EXPECT_EQ(RoundPixel(std::numeric_limits<float>::quiet_NaN()), 0);
}

TEST(GraphGeometry, CurveSampling)
{
    struct SCase
    {
        float positions;
        int length, other;
        float rate;
        int count;
        float step;
    } cases[] = {
        {-1.0f, 101, 51, 1.0f, 101, 1.0f},               // one sample per pixel
        {-1.0f, 100, 51, 0.5f, 50, 2.0f},                // 50 samples two pixels apart
        {11.0f, 101, 51, 1.0f, 11, 10.0f},               // positions count: spread over the axis
        {1.0f, 101, 51, 1.0f, 0, 0.0f},                  // one position: nothing
        {-1.0f, 101, 51, 0.0f, 0, 0.0f},                 // no rate: nothing
        {-1.0f, 101, 51, -1.0f, 0, 0.0f},                // negative rate: nothing
        {-1.0f, 1, 51, 4.0f, 0, 0.0f},                   // a range of 0 pixels: nothing
        {11.0f, 101, 1, 1.0f, 0, 0.0f},                  // no vertical range with a count: nothing
        {-1.0f, 0, 51, 1.0f, 0, 0.0f},                   // empty
        {-1.0f, 101, 51, 1.0e30f, 200, 100.0f / 199.0f}, // capped, spread over the axis
        {3.0e9f, 101, 51, 1.0f, 200, 100.0f / 199.0f},   // capped count
        {std::numeric_limits<float>::quiet_NaN(), 101, 51, 1.0f, 101, 1.0f},
    };
    for (const SCase& c : cases)
    {
        const SCurveSampling sampling = ComputeCurveSampling(c.positions, c.length, c.other, c.rate, 200);
        EXPECT_EQ(sampling.count, c.count) << c.positions << " " << c.length << " " << c.rate;
        if (c.count)
        {
            EXPECT_FLOAT_EQ(sampling.step, c.step) << c.positions << " " << c.length << " " << c.rate;
        }
    }
}

TEST(GraphGeometry, FirstGraduationSkipsOnlyWhatLiesBeforeTheAxis)
{
    EXPECT_EQ(FirstGraduationIndex(0.5f, 0.25f, 0.01f), 1);
    // origin at -100, step 0.5: graduation k at -100 + k / 2; the first index
    // leaves those before -margin - step out only.
    const long long k = FirstGraduationIndex(-100.0f, 0.5f, 0.01f);
    EXPECT_LE(-100.0 + 0.5 * double(k), -0.01 - 0.5 + 1e-9);
    EXPECT_GT(-100.0 + 0.5 * double(k + 3), -0.01);
    EXPECT_EQ(FirstGraduationIndex(0.0f, 0.0f, 0.0f), 1);
    EXPECT_EQ(FirstGraduationIndex(std::numeric_limits<float>::quiet_NaN(), 0.5f, 0.0f), 1);
}
