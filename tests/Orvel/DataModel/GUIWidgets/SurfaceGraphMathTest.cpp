/*
 * Pins down the arithmetic behind the surface graphs: normalised coordinates to pixels, cell and
 * sample counts with their caps, and colours along an HSV ramp. The functions are called with
 * plain numbers, so no window or bitmap is needed. Besides ordinary values, the tests pass NaN,
 * infinities, huge numbers and counts of zero or less, for which the results have to stay bounded.
 */
#include "Orvel/DataModel/GUIWidgets/SurfaceGraphMath.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace Orvel;
using namespace Orvel::DataModel::GUIWidgets::SurfaceGraphs;
using Orvel::Graphics::CHSVColorRange;
using Orvel::Graphics::CRGBColor;

namespace
{

const float kNaN = std::numeric_limits<float>::quiet_NaN();
const float kInf = std::numeric_limits<float>::infinity();

} // namespace

TEST(SurfaceGraphMath, XYPixelsRoundHalfUpAndPutYUpwards)
{
    // x goes to round(x (w - 1)) and y to h - round(y (h - 1)) - 1. The factor w - 1 puts 1.0 on
    // the last pixel, 100 of 101, and not one past it.
    struct
    {
        float x, y;
        int32_t w, h;
        int32_t px, py;
    } cases[] = {
        {0.0f, 0.0f, 101, 51, 0, 50},     {1.0f, 1.0f, 101, 51, 100, 0},
        {0.5f, 0.5f, 101, 51, 50, 25},    {0.125f, 0.1f, 101, 51, 13, 45}, // 12.5 -> 13, 5 -> 51 - 5 - 1
        {0.254f, 0.08f, 101, 51, 25, 46},                                  // 25.4 -> 25, 4 -> 51 - 4 - 1
    };
    for (const auto& c : cases)
    {
        const Core::C2DPoint p = XYPixel(c.x, c.y, c.w, c.h);
        EXPECT_EQ(c.px, p.x) << c.x;
        EXPECT_EQ(c.py, p.y) << c.y;
    }
    const Core::C2DFloatPoint aa = XYPixelAA(0.25f, 0.5f, 101, 51);
    EXPECT_FLOAT_EQ(25.0f, aa.x);
    EXPECT_FLOAT_EQ(25.0f, aa.y);
}

TEST(SurfaceGraphMath, PixelsOfUnplaceableValuesStayBounded)
{
    // Converting NaN or an infinity to an integer is undefined in C++, so NaN is turned into 0 and
    // the infinities are limited first.
    EXPECT_EQ(0, RoundPixel(kNaN));
    EXPECT_EQ(kPixelLimit, RoundPixel(kInf));
    EXPECT_EQ(-kPixelLimit + 1, RoundPixel(-kInf)); // -limit + 0.5 truncates toward zero
    const Core::C2DPoint p = XYPixel(1e30f, -1e30f, 100, 100);
    EXPECT_EQ(kPixelLimit, p.x);
    // y is limited before it is flipped, so a far negative y becomes a large positive row.
    EXPECT_EQ(100 - (-kPixelLimit + 1) - 1, p.y);
    const Core::C2DFloatPoint aa = XYPixelAA(kNaN, kInf, 100, 100);
    EXPECT_EQ(0.0f, aa.x);
    EXPECT_EQ(-float(kPixelLimit), aa.y);
}

TEST(SurfaceGraphMath, XYPositionsAreCapped)
{
    EXPECT_EQ(1024, LimitXYPositions(1024));
    EXPECT_EQ(1, LimitXYPositions(1));
    // Only the top is capped. Small and negative counts pass through unchanged, and the caller has
    // to deal with them.
    EXPECT_EQ(-5, LimitXYPositions(-5));
    EXPECT_EQ(kMaxXYPositions, LimitXYPositions(2147483647));
}

TEST(SurfaceGraphMath, ColorMapCellsFollowTheSampleRateOrThePositionsCount)
{
    // With a visible count of -1 the cells are size * rate: 200 * 0.26 = 52. Otherwise the visible
    // count decides, rounded half up, so 10.4 gives 10 and 10.5 gives 11. NaN gives no cells, and
    // both ways end at 1024.
    struct
    {
        int32_t size;
        float rate, visible;
        int32_t cells;
    } cases[] = {
        {200, 1.0f, -1.0f, 200}, {200, 0.5f, -1.0f, 100},   {200, 0.26f, -1.0f, 52},  {200, 1.0f, 2.0f, 2},
        {200, 1.0f, 10.4f, 10},  {200, 1.0f, 10.5f, 11},    {200, 0.0f, -1.0f, 0},    {200, -1.0f, -1.0f, 0},
        {200, kNaN, -1.0f, 0},   {200, 1e9f, -1.0f, 1024},  {200, 1.0f, 1e12f, 1024}, {200, 1.0f, kInf, 1024},
        {200, 1.0f, kNaN, 0},    {5000, 1.0f, -1.0f, 1024}, {0, 1.0f, -1.0f, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.cells, ColorMapCellCount(c.size, c.rate, c.visible))
            << c.size << " " << c.rate << " " << c.visible;
    // The bitmap takes the larger of cell count and widget pixels, up to the cap.
    EXPECT_EQ(200, ColorMapBitmapExtent(2, 200));
    EXPECT_EQ(300, ColorMapBitmapExtent(300, 200));
    EXPECT_EQ(kMaxColorMapCells, ColorMapBitmapExtent(2, 100000));
    EXPECT_EQ(0, ColorMapBitmapExtent(0, 0));
}

TEST(SurfaceGraphMath, ColorScaleSamplesAndStrip)
{
    EXPECT_EQ(150, ColorScaleSampleCount(150, -1.0f));
    EXPECT_EQ(5, ColorScaleSampleCount(150, 5.0f));
    EXPECT_EQ(kMaxColorScaleSamples, ColorScaleSampleCount(150, 1e20f));
    EXPECT_EQ(kMaxColorScaleSamples, ColorScaleSampleCount(100000, -1.0f));
    EXPECT_EQ(0, ColorScaleSampleCount(150, kNaN));
    // Five samples still get a strip as long as the widget's 150 pixels.
    EXPECT_EQ(150, ColorScaleStripLength(5, 150));
    EXPECT_EQ(kMaxColorScaleSamples, ColorScaleStripLength(5, 1 << 30));
}

TEST(SurfaceGraphMath, RampParameterIsLinearInValueAndNeverDividesByZero)
{
    EXPECT_FLOAT_EQ(0.25f, ColorScaleRampParameter(25.0f, 0.0f, 100.0f));
    // (v - vmin) / (vmax - vmin) is 10 / 20 here, so a negative minimum needs no special case.
    EXPECT_FLOAT_EQ(0.5f, ColorScaleRampParameter(-10.0f, -20.0f, 0.0f));
    // An empty range: v - vmin.
    EXPECT_FLOAT_EQ(0.0f, ColorScaleRampParameter(3.0f, 3.0f, 3.0f));
    EXPECT_FLOAT_EQ(0.5f, ColorScaleRampParameter(3.5f, 3.0f, 3.0f));
    // Outside [0, 1] and NaN stay on the ramp.
    EXPECT_FLOAT_EQ(1.0f, ColorScaleRampParameter(200.0f, 0.0f, 100.0f));
    EXPECT_FLOAT_EQ(0.0f, ColorScaleRampParameter(-5.0f, 0.0f, 100.0f));
    // NaN compares false with both limits, so a plain clamp could let it through.
    EXPECT_FLOAT_EQ(0.0f, ColorScaleRampParameter(kNaN, 0.0f, 100.0f));
}

TEST(SurfaceGraphMath, RampColoursInterpolateInHSV)
{
    CHSVColorRange grey;
    grey.SetStartColor(CRGBColor(0, 0, 0));
    grey.SetEndColor(CRGBColor(255, 255, 255));
    for (float f : {0.0f, 0.25f, 0.5f, 1.0f})
    {
        // Channels are truncated and not rounded: 255 * 0.25 = 63.75 gives 63.
        const uint8_t v = uint8_t(int(255.0f * f));
        EXPECT_EQ(CRGBColor(v, v, v), RampColor(grey, f)) << f;
    }
    // Black to pure red: hue 0, saturation and value grow; red = v, green =
    // blue = (1 - s) v.
    CHSVColorRange red;
    red.SetStartColor(CRGBColor(0, 0, 0));
    red.SetEndColor(CRGBColor(255, 0, 0));
    EXPECT_EQ(CRGBColor(127, 63, 63), RampColor(red, 0.5f)); // v 127.5, p 63.75
    EXPECT_EQ(CRGBColor(255, 0, 0), RampColor(red, 1.0f));
    // Black to blue (hue 4) passes through green (hue 2) half way: v 127.5,
    // s 0.5, p 63.75, green = v, red = p, blue = d (h - 2) + p = p.
    CHSVColorRange blue;
    blue.SetStartColor(CRGBColor(0, 0, 0));
    blue.SetEndColor(CRGBColor(0, 0, 255));
    EXPECT_EQ(CRGBColor(63, 127, 63), RampColor(blue, 0.5f));
    // Out of range parameters are limited.
    EXPECT_EQ(CRGBColor(0, 0, 255), RampColor(blue, 7.0f));
    EXPECT_EQ(CRGBColor(0, 0, 0), RampColor(blue, kNaN));
    // The top byte is an opaque alpha; red, green and blue follow down to the low byte.
    EXPECT_EQ(0xFF123456u, ToPixelWord(CRGBColor(0x12, 0x34, 0x56)));
}
