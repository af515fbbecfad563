#include "Orvel/DataModel/GUIWidgets/PadGeometry.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Orvel;
using namespace Orvel::DataModel::GUIWidgets;

TEST(PadThumb, TheHotSpotTravelsOverTheExtentInsetByTheMargins)
{
    // 100 pixels, thumb 20 with its default hot spot 10
    const struct
    {
        float position;
        int32_t margin;
        int32_t expected;
    } cases[] = {
        {0.5f, 10, 40},
        {1.0f, 10, 80},
        {0.0f, 10, 0},
        {0.5f, 20, 40},
        {1.0f, 20, 70},
        {0.0f, 20, 10},
        // 0.25 x 80 + 0.5 = 20.5: the integer part
        {0.25f, 10, 20},
        // 0.33 x 80 + 0.5 = 26.9
        {0.33f, 10, 26},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.expected, ThumbCorner(c.position, 100, c.margin, EffectiveHotSpot(-1, 20)))
            << c.position << " margin " << c.margin;
}

TEST(PadThumb, TheVerticalAxisPutsTheTopAtOne)
{
    // the joystick passes 1 - y
    EXPECT_EQ(0, ThumbCorner(1.0f - 1.0f, 100, 10, 10));
    EXPECT_EQ(80, ThumbCorner(1.0f - 0.0f, 100, 10, 10));
    EXPECT_EQ(40, ThumbCorner(1.0f - 0.5f, 100, 10, 10));
}

TEST(PadThumb, AHotSpotOfMinusOneIsHalfTheThumb)
{
    EXPECT_EQ(10, EffectiveHotSpot(-1, 20));
    EXPECT_EQ(10, EffectiveHotSpot(-1, 21));
    EXPECT_EQ(0, EffectiveHotSpot(-1, 0));
    EXPECT_EQ(5, EffectiveHotSpot(5, 20));
    EXPECT_EQ(0, EffectiveHotSpot(0, 20));
    // a given hot spot moves the corner by its own amount
    EXPECT_EQ(45, ThumbCorner(0.5f, 100, 10, 5));
}

TEST(PadThumb, MarginsThatEatTheExtentKeepTheThumbAtTheMargin)
{
    EXPECT_EQ(40, ThumbCorner(0.7f, 100, 50, 10));
    // margins wider than half the extent: the travel is negative
    EXPECT_EQ(20 - 10 + int32_t(0.5f * -20.0f + 0.5f), ThumbCorner(0.5f, 20, 20, 10));
}

TEST(XYPadMapping, TheCornersGiveZeroAndOne)
{
    float x = -1.0f, y = -1.0f;
    // 101 x 101: (0, 100) is the bottom-left corner
    ASSERT_TRUE(PadAxisPosition(0, 101, false, x));
    ASSERT_TRUE(PadAxisPosition(100, 101, true, y));
    EXPECT_FLOAT_EQ(0.0f, x);
    EXPECT_FLOAT_EQ(0.0f, y);
    ASSERT_TRUE(PadAxisPosition(100, 101, false, x));
    ASSERT_TRUE(PadAxisPosition(0, 101, true, y));
    EXPECT_FLOAT_EQ(1.0f, x);
    EXPECT_FLOAT_EQ(1.0f, y);
    ASSERT_TRUE(PadAxisPosition(25, 101, false, x));
    ASSERT_TRUE(PadAxisPosition(25, 101, true, y));
    EXPECT_FLOAT_EQ(0.25f, x);
    EXPECT_FLOAT_EQ(0.75f, y);
}

TEST(XYPadMapping, OutsideThePadOrOnASinglePixelNothingIsGiven)
{
    const struct
    {
        int32_t coordinate;
        int32_t extent;
    } cases[] = {{101, 101}, {-1, 101}, {0, 1}, {0, 0}, {5, 0}, {-3, -2}};
    for (const auto& c : cases)
    {
        float p = 0.5f;
        EXPECT_FALSE(PadAxisPosition(c.coordinate, c.extent, false, p)) << c.coordinate << " of " << c.extent;
        EXPECT_FALSE(PadAxisPosition(c.coordinate, c.extent, true, p)) << c.coordinate << " of " << c.extent;
        EXPECT_EQ(0.5f, p) << "left as it was";
    }
}

TEST(ZoomSelection, TheSelectionHoldsBothPixels)
{
    EXPECT_EQ(Core::C2DRectangle(2, 3, 4, 5), SelectionBetween(Core::C2DPoint(5, 7), Core::C2DPoint(2, 3)));
    EXPECT_EQ(Core::C2DRectangle(2, 3, 4, 5), SelectionBetween(Core::C2DPoint(2, 3), Core::C2DPoint(5, 7)));
    EXPECT_EQ(Core::C2DRectangle(2, 3, 1, 1), SelectionBetween(Core::C2DPoint(2, 3), Core::C2DPoint(2, 3)));
}

namespace
{

struct ZoomCase
{
    const char* name;
    Core::C2DPoint anchor;
    Core::C2DPoint pointer;
    SZoomAxis x, y;
    Core::C2DRectangle selection;
    float xZoom, yZoom, xCentre, yCentre;
};

} // namespace

TEST(ZoomSelection, ReleasingGivesTheZoomAndTheCentreOfTheSelection)
{
    const Graphics::C2DSize pad(201, 101);
    const ZoomCase cases[] = {
        // the top-left 100 x 50: 201 / 100 and 101 / 50; centre (50 / 200, 1 - 25 / 100)
        {"top left", {0, 0}, {99, 49}, {1, 0}, {1, 0}, {0, 0, 100, 50}, 2.01f, 2.02f, 0.25f, 0.75f},
        {"right to left", {99, 49}, {0, 0}, {1, 0}, {1, 0}, {0, 0, 100, 50}, 2.01f, 2.02f, 0.25f, 0.75f},
        {"centred", {50, 25}, {149, 74}, {1, 0}, {1, 0}, {50, 25, 100, 50}, 2.01f, 2.02f, 0.5f, 0.5f},
        // beyond the edges at zoom 1: clamped to 0..200 and 0..100
        {"beyond",
         {100, 50},
         {250, -30},
         {1, 0},
         {1, 0},
         {100, 0, 101, 51},
         201.0f / 101.0f,
         101.0f / 51.0f,
         (100.0f + 201.0f) / 2.0f / 200.0f,
         1.0f - 25.5f / 100.0f},
        // a click: factor 1 on both axes, centred on the pixel's span
        {"click",
         {40, 30},
         {40, 30},
         {1, 0},
         {1, 0},
         {40, 30, 1, 1},
         1.0f,
         1.0f,
         40.5f / 200.0f,
         1.0f - 30.5f / 100.0f},
        // zoom 2 at offset 0 shows [0, 0.5] on both axes: the right half of
        // the pad is [0.25, 0.5]; the whole height stays at zoom 2
        {"zoomed",
         {100, 0},
         {200, 100},
         {2, 0},
         {2, 0},
         {100, 0, 101, 101},
         2.0f * 201.0f / 101.0f,
         2.0f,
         150.5f / 200.0f * 0.5f,
         (1.0f - 50.5f / 100.0f) * 0.5f},
        // zoom 2 at offset 1 shows [0.5, 1]: the range's start lies left of
        // the pad, at the integer part of -199.5; its top is row 0
        {"zoomed up",
         {0, 0},
         {-500, -500},
         {2, 1},
         {2, 1},
         {-199, 0, 200, 1},
         2.0f * 201.0f / 200.0f,
         2.0f,
         (-99.0f / 200.0f + 1.0f) / 2.0f,
         ((1.0f - 0.5f / 100.0f) + 1.0f) / 2.0f},
    };
    for (const ZoomCase& c : cases)
    {
        const SZoomRequest r = ComputeZoomRequest(c.anchor, c.pointer, pad, c.x, c.y);
        EXPECT_EQ(c.selection, r.selection) << c.name;
        EXPECT_FLOAT_EQ(c.xZoom, r.xZoom) << c.name;
        EXPECT_FLOAT_EQ(c.yZoom, r.yZoom) << c.name;
        EXPECT_FLOAT_EQ(c.xCentre, r.xCentre) << c.name;
        EXPECT_FLOAT_EQ(c.yCentre, r.yCentre) << c.name;
    }
}

TEST(ZoomSelection, TheOffsetPutsTheCentreInTheMiddleOfTheNewView)
{
    float offset = -1.0f;
    ASSERT_TRUE(CentringOffset(2.01f, 0.25f, offset));
    EXPECT_NEAR(0.00248f, offset, 1e-5f);
    ASSERT_TRUE(CentringOffset(2.02f, 0.75f, offset));
    EXPECT_NEAR(0.99510f, offset, 1e-5f);
    ASSERT_TRUE(CentringOffset(2.01f, 0.5f, offset));
    EXPECT_FLOAT_EQ(0.5f, offset);
    // the view [s / z, (s + 1) / z] with s = (z - 1) x offset has the centre in its middle
    ASSERT_TRUE(CentringOffset(4.0f, 0.3f, offset));
    const float s = 3.0f * offset;
    EXPECT_FLOAT_EQ(0.3f, (s / 4.0f + (s + 1.0f) / 4.0f) / 2.0f);
}

TEST(ZoomSelection, AtZoomOneTheOffsetIsLeftAlone)
{
    float offset = 0.7f;
    EXPECT_FALSE(CentringOffset(1.0f, 0.25f, offset));
    EXPECT_EQ(0.7f, offset);
}

TEST(ZoomSelection, APadBelowTwoPixelsGivesFiniteValues)
{
    const SZoomRequest r = ComputeZoomRequest(Core::C2DPoint(0, 0), Core::C2DPoint(0, 0),
                                              Graphics::C2DSize(1, 1), {1, 0}, {1, 0});
    EXPECT_EQ(1.0f, r.xZoom);
    EXPECT_EQ(1.0f, r.yZoom);
    EXPECT_TRUE(std::isfinite(r.xCentre));
    EXPECT_TRUE(std::isfinite(r.yCentre));
}

TEST(PadThumb, MarginsOfAnySizeGiveTheCornerOrSaturate)
{
    // corner = trunc(position x (extent - 2 margin) + 0.5) + margin - hot spot
    const struct
    {
        float position;
        int32_t extent;
        int32_t margin;
        int32_t expected;
    } cases[] = {
        // trunc(-3999999899.5) + 2000000000 - 10
        {1.0f, 100, 2000000000, -1999999909},
        {0.0f, 100, 2000000000, 1999999990},
        // 4000000100 - 2000000000 - 10
        {1.0f, 100, -2000000000, 2000000090},
        // 6442450943 - 2147483648 - 10 lies above the 32-bit range
        {1.0f, INT32_MAX, INT32_MIN, INT32_MAX},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.expected, ThumbCorner(c.position, c.extent, c.margin, 10)) << c.margin;
}

TEST(ZoomSelection, AHugeZoomOrOffsetClampsThePointerWithoutOverflow)
{
    // Zoom 1e30 at offset 0: the range covers pixels 0 to far beyond the
    // pad, so the pointer at 150 stays.
    SZoomRequest r = ComputeZoomRequest(Core::C2DPoint(50, 50), Core::C2DPoint(150, 50),
                                        Graphics::C2DSize(201, 101), {1e30f, 0.0f}, {1.0f, 0.0f});
    EXPECT_EQ(Core::C2DRectangle(50, 50, 101, 1), r.selection);
    EXPECT_FLOAT_EQ(1e30f * 201.0f / 101.0f, r.xZoom);
    EXPECT_EQ(1.0f, r.yZoom);

    // Offset 1e30 at zoom 2: the range lies far left of the pad; the pointer
    // is clamped to the lowest pixel and the selection's width saturates.
    r = ComputeZoomRequest(Core::C2DPoint(50, 50), Core::C2DPoint(150, 50), Graphics::C2DSize(201, 101),
                           {2.0f, 1e30f}, {1.0f, 0.0f});
    EXPECT_EQ(INT32_MIN, r.selection.x);
    EXPECT_EQ(INT32_MAX, r.selection.width);
    EXPECT_TRUE(std::isfinite(r.xZoom));
}
