/*
 * Connects curves, a parameter range or a surface to a graph widget, draws the widget into a small
 * canvas and compares the pixels read back. The setup structs declare the data ahead of the
 * widget, so the data outlives the connection. Counters registered as listeners show which setters
 * notify and which stay silent, and the address of a kept bitmap shows whether a second draw
 * reused it. The property wrappers are checked on the same drawers, whose settings they read and
 * write as single float values.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <memory>
#include <set>
#include <utility>

#include "Orvel/Core/Command.h"
#include "Orvel/DataModel/GUIWidgets/ColorGraphs_win32.h"
#include "Orvel/DataModel/GUIWidgets/SurfaceGraphPropertyWrappers_win32.h"
#include "Orvel/DataModel/GUIWidgets/XYCurvesGraph_win32.h"
#include "Orvel/DataModel/Objects/CaptureCurve.h"
#include "Orvel/DataModel/Objects/CaptureSurface.h"
#include "Orvel/DataModel/Objects/ParamInfo.h"
#include "Orvel/Graphics/Bitmap_win32.h"
#include "Orvel/Graphics/DrawSurface_win32.h"
#include "Orvel/Graphics/IDrawSurface_win32.h"
#include "Orvel/Math/AffineFunction.h"
#include "Orvel/Math/ConstantBinaryFunction.h"

// The XY curves graph, the colour scale and the surface colour map drawn into
// 32-bit DIB sections; expected pixels are computed here from the axis
// mappings and the HSV ramp.

using namespace Orvel;
using namespace Orvel::DataModel;
using namespace Orvel::DataModel::GUIWidgets;
using Orvel::Core::C2DPoint;
using Orvel::Core::C2DRectangle;
using Orvel::Graphics::C2DSize;
using Orvel::Graphics::CDIBBitmap;
using Orvel::Graphics::CRGBColor;
using Orvel::Graphics::IDrawSurface;

namespace
{

// Paper differs from ink in each channel and is not black, so an untouched pixel can be told from
// a drawn one and from zeroed memory.
const CRGBColor kPaper(10, 20, 30);
const CRGBColor kInk(250, 0, 0);

// A 32-bit DIB filled with the paper colour, and a surface drawing into it.
class CCanvas
{
public:
    CCanvas(int32_t w, int32_t h) : bitmap(C2DSize(w, h), 32), width(w), height(h)
    {
        surface.reset(bitmap.CreateDrawSurface(nullptr));
        surface->SetBackgroundColor(kPaper);
        surface->FillRectangle(C2DRectangle(0, 0, w, h));
    }
    // The surface draws into the bitmap, so it has to go first.
    ~CCanvas() { surface.reset(); }

    CRGBColor Pixel(int32_t x, int32_t y) const
    {
        const uint32_t* bits = static_cast<const uint32_t*>(bitmap.GetBits());
        // The DIB is bottom-up: the top row y = 0 is the last one in memory. On a 101 x 51 canvas
        // Pixel(0, 0) reads word 50 * 101 = 5050. At 32 bits a row has no padding, so width is
        // also the stride. x and y are not checked and must lie on the canvas.
        const uint32_t word = bits[(height - 1 - y) * width + x];
        // Blue is in the low byte of a DIB word. The top byte is dropped, so comparisons ignore
        // alpha.
        return CRGBColor(uint8_t(word >> 16), uint8_t(word >> 8), uint8_t(word));
    }
    // Every pixel that is not paper.
    std::set<std::pair<int32_t, int32_t>> Inked() const
    {
        // Points that fall on the same pixel count once. Something drawn in exactly the paper
        // colour would not be noticed.
        std::set<std::pair<int32_t, int32_t>> inked;
        for (int32_t y = 0; y < height; ++y)
            for (int32_t x = 0; x < width; ++x)
                if (Pixel(x, y) != kPaper)
                    inked.insert({x, y});
        return inked;
    }

    CDIBBitmap bitmap;
    std::unique_ptr<IDrawSurface> surface;
    int32_t width;
    int32_t height;
};

void Describe(Objects::CParamInfo& info, float min, float max, float def = 0.0f)
{
    info.SetType(Objects::eParamContinuous);
    info.SetMin(min);
    info.SetMax(max);
    info.SetDefault(def);
}

// A curve y = a x + b over the axes x in [0, 1], y in [0, 1].
std::unique_ptr<Objects::CCaptureCurve> MakeCurve(float a, float b)
{
    auto curve = std::make_unique<Objects::CCaptureCurve>();
    Describe(curve->GetOwnInfo().GetXAxis(), 0.0f, 1.0f);
    Describe(curve->GetOwnInfo().GetYAxis(), 0.0f, 1.0f);
    curve->SetValue(Math::CAffineFunction(a, b));
    return curve;
}

// Counts plain events. Unlike the redraw counter below it does not unregister itself, so a test
// has to call RemoveListener before the counter goes out of scope.
class CCounter : public virtual Core::ICommand
{
public:
    void Execute() override { ++count; }
    int count = 0;
};

class CRedrawCounter
{
public:
    explicit CRedrawCounter(Graphics::I2DGraphics& graphics)
        : graphics(graphics), command(this, &CRedrawCounter::OnRedraw)
    {
        graphics.GetRedrawEventProvider().AddListener(&command);
    }
    // The graphics was given the command's address, so a counter must be declared after the
    // graphics it watches and die before it.
    ~CRedrawCounter() { graphics.GetRedrawEventProvider().RemoveListener(&command); }
    // Only the number of redraw requests matters; the rectangle is ignored.
    void OnRedraw(const C2DRectangle&) { ++count; }

    Graphics::I2DGraphics& graphics;
    Core::TArgCommand<CRedrawCounter, const C2DRectangle&> command;
    int count = 0;
};

// An XY graph of x = t and y = a t + b, 101 x 51 pixels, ink colour, no
// anti-aliasing.
struct CXYSetup
{
    CXYSetup(float a, float b) : xCurve(MakeCurve(1.0f, 0.0f)), yCurve(MakeCurve(a, b)), graph(nullptr)
    {
        graph.GetXViewer().Connect(*xCurve);
        graph.GetYViewer().Connect(*yCurve);
        // 101 x 51 pixels leave 100 and 50 steps between the first and last pixel, so hundredths
        // of the x axis fall on whole columns.
        drawer().SetSize(C2DSize(101, 51));
        drawer().SetColor(kInk);
    }
    CXYCurvesGraphics& drawer() { return graph.GetXYCurvesGraphics(); }

    // Both curves are declared before graph, which is connected to them, and so are destroyed
    // after it.
    std::unique_ptr<Objects::CCaptureCurve> xCurve;
    std::unique_ptr<Objects::CCaptureCurve> yCurve;
    CXYCurvesViewer graph;
};

// (round(X (w - 1)), h - round(Y (h - 1)) - 1), computed here.
std::pair<int32_t, int32_t> ExpectedXY(float X, float Y, int32_t w, int32_t h)
{
    // Adding 0.5 and truncating rounds half up only for values that are not negative, so X and Y
    // must lie in [0, 1].
    return {int32_t(X * float(w - 1) + 0.5f), h - int32_t(Y * float(h - 1) + 0.5f) - 1};
}

} // namespace

TEST(XYCurvesGraph, DotsLieAtTheTwoCurvesPositionsOfEachT)
{
    CXYSetup setup(0.5f, 0.25f);
    setup.drawer().SetPositionsCount(11);
    CCanvas canvas(101, 51);
    setup.drawer().Draw(*canvas.surface, nullptr);
    std::set<std::pair<int32_t, int32_t>> expected;
    // Eleven positions include both ends, so t goes up in steps of 0.1. At t = 0.1, Y is 0.3 and
    // the dot lies at (10, 51 - 15 - 1) = (10, 35).
    for (int i = 0; i <= 10; ++i)
    {
        const float t = float(i) / 10.0f;
        expected.insert(ExpectedXY(t, 0.5f * t + 0.25f, 101, 51));
    }
    // Comparing whole sets also catches stray pixels, which checking the expected dots alone would
    // miss.
    EXPECT_EQ(expected, canvas.Inked());
    // t = 0 at (0, 51 - round(12.5) - 1), t = 1 at (100, 51 - round(37.5) - 1).
    EXPECT_EQ(kInk, canvas.Pixel(0, 37));
    EXPECT_EQ(kInk, canvas.Pixel(100, 12));
}

TEST(XYCurvesGraph, CurveStyleJoinsThePointsIntoOneLine)
{
    CXYSetup setup(0.0f, 0.5f);
    setup.drawer().SetPositionsCount(2);
    setup.drawer().SetGraphStyle(CXYCurvesGraphics::eCurve);
    CCanvas canvas(101, 51);
    setup.drawer().Draw(*canvas.surface, nullptr);
    // Two end points at y = 51 - 25 - 1 = 25 joined by a horizontal line.
    std::set<std::pair<int32_t, int32_t>> expected;
    // x = 100 is included: a GDI LineTo leaves out its end pixel, and the last point has to be
    // plotted all the same.
    for (int32_t x = 0; x <= 100; ++x)
        expected.insert({x, 25});
    EXPECT_EQ(expected, canvas.Inked());
}

TEST(XYCurvesGraph, AntiAliasedDotsCentreOnTheUnroundedPoints)
{
    CXYSetup setup(0.0f, 0.5f);
    setup.drawer().SetPositionsCount(3);
    setup.drawer().SetAntiAlias(true);
    CCanvas canvas(101, 51);
    setup.drawer().Draw(*canvas.surface, nullptr);
    // (0, 25), (50, 25), (100, 25) unrounded: the middle dot covers its
    // pixel (almost) fully, nothing lies between the dots.
    EXPECT_GE(canvas.Pixel(50, 25).r, 240);
    EXPECT_LE(canvas.Pixel(50, 25).g, 20);
    EXPECT_EQ(kPaper, canvas.Pixel(25, 25));
    EXPECT_EQ(kPaper, canvas.Pixel(75, 25));
    EXPECT_EQ(kPaper, canvas.Pixel(50, 20));
}

TEST(XYCurvesGraph, CountsBelowTwoDrawNothingAndConstantCurvesDrawOneDot)
{
    CXYSetup setup(0.0f, 0.5f);
    for (int count : {0, 1, -3})
    {
        // A single position has no span to divide by count - 1, so curves need at least two.
        setup.drawer().SetPositionsCount(count);
        CCanvas canvas(101, 51);
        setup.drawer().Draw(*canvas.surface, nullptr);
        EXPECT_TRUE(canvas.Inked().empty()) << count;
    }
    // Both curves constant: every point coincides.
    setup.xCurve->SetValue(Math::CAffineFunction(0.0f, 0.3f));
    setup.drawer().SetPositionsCount(1024);
    CCanvas canvas(101, 51);
    setup.drawer().Draw(*canvas.surface, nullptr);
    // X = 0.3 gives column 30 and Y = 0.5 gives row 51 - 25 - 1 = 25, for each of the 1024 points.
    const std::set<std::pair<int32_t, int32_t>> one = {ExpectedXY(0.3f, 0.5f, 101, 51)};
    EXPECT_EQ(one, canvas.Inked());
}

TEST(XYCurvesGraph, AHugePositionsCountIsCappedAndStillDraws)
{
    CXYSetup setup(1.0f, 0.0f);
    setup.drawer().SetPositionsCount(INT_MAX);
    // The setter keeps the number as given; the cap applies only when the points are drawn.
    EXPECT_EQ(INT_MAX, setup.drawer().GetPositionsCount());
    CCanvas canvas(101, 51);
    setup.drawer().Draw(*canvas.surface, nullptr);
    // The diagonal from (0, 50) to (100, 0) is plotted.
    EXPECT_EQ(kInk, canvas.Pixel(0, 50));
    EXPECT_EQ(kInk, canvas.Pixel(100, 0));
    EXPECT_EQ(kInk, canvas.Pixel(50, 25));
}

TEST(XYCurvesGraph, TheWholeRectangleIsHitAndCurveChangesRedraw)
{
    CXYSetup setup(0.5f, 0.25f);
    EXPECT_TRUE(setup.drawer().HitTest(C2DPoint(0, 0)));
    // At x = 77 the curve runs near row 18, so a hit at row 3 comes from the rectangle and not
    // from the plotted line.
    EXPECT_TRUE(setup.drawer().HitTest(C2DPoint(77, 3)));
    EXPECT_TRUE(setup.drawer().IsTransparent());
    CRedrawCounter redraws(setup.drawer());
    setup.yCurve->SetValue(Math::CAffineFunction(0.2f, 0.1f));
    EXPECT_EQ(1, redraws.count);
    setup.xCurve->SetValue(Math::CAffineFunction(0.2f, 0.1f));
    EXPECT_EQ(2, redraws.count);
    // Setting an equal colour must not ask for a redraw, so the count stays at 2.
    setup.drawer().SetColor(kInk); // the same colour
    EXPECT_EQ(2, redraws.count);
    setup.drawer().SetPositionsCount(7);
    EXPECT_EQ(3, redraws.count);
}

TEST(XYCurvesGraph, ExtraPixelsFollowTheOutputAxesZoom)
{
    CXYSetup setup(0.5f, 0.25f);
    setup.drawer().SetSize(C2DSize(200, 50));
    CCounter fired;
    setup.drawer().GetExtraPixelsChangedEvent().AddListener(&fired);
    EXPECT_EQ(0.0f, setup.drawer().GetXExtraPixels());
    setup.graph.GetXViewer().GetYAxisConfig().SetZoom(3.0f);
    // The extra pixels are size * (zoom - 1): 200 * 2 = 400. The horizontal one follows the x
    // curve's y axis, because that curve's output is what is plotted across.
    EXPECT_FLOAT_EQ(400.0f, setup.drawer().GetXExtraPixels());
    setup.graph.GetYViewer().GetYAxisConfig().SetZoom(2.0f);
    EXPECT_FLOAT_EQ(50.0f, setup.drawer().GetYExtraPixels());
    // Only a lower bound, one event for each zoom; more notifications are allowed.
    EXPECT_GE(fired.count, 2);
    setup.drawer().GetExtraPixelsChangedEvent().RemoveListener(&fired);
}

TEST(XYCurvesGraph, OnATargetWithoutPixelMemoryThePictureUnderThePlotStays)
{
    CXYSetup setup(0.0f, 0.5f);
    setup.drawer().SetPositionsCount(2);
    setup.drawer().SetGraphStyle(CXYCurvesGraphics::eCurve);
    HDC screen = ::GetDC(nullptr);
    HDC dc = ::CreateCompatibleDC(screen);
    // Made from the screen's context and not from dc: a new memory context holds a monochrome
    // bitmap, and a bitmap compatible with it would be monochrome too.
    HBITMAP ddb = ::CreateCompatibleBitmap(screen, 101, 51);
    ::ReleaseDC(nullptr, screen);
    ASSERT_TRUE(dc && ddb);
    // The former bitmap is kept so that it can be selected again at the end, since a bitmap should
    // not be deleted while a context still has it selected.
    HGDIOBJ old = ::SelectObject(dc, ddb);
    {
        // A plain device-context surface on a device-dependent bitmap.
        std::unique_ptr<Graphics::CDrawSurface> target(new Graphics::CDrawSurface(dc));
        const Graphics::IBitmap* bitmap = target->GetBitmap();
        // Makes sure the target really offers no pixel memory; otherwise the drawer could take the
        // same path as in the DIB tests.
        ASSERT_TRUE(!bitmap || !bitmap->GetBits());
        target->SetBackgroundColor(kPaper);
        target->FillRectangle(C2DRectangle(0, 0, 101, 51));
        setup.drawer().Draw(*target, nullptr);
        // The test still reads from dc and deletes it itself, so the surface lets go of it before
        // being destroyed.
        target->DetachDC();
    }
    const COLORREF paper = kPaper.ToColorRef();
    EXPECT_EQ(paper, ::GetPixel(dc, 10, 10));
    EXPECT_EQ(paper, ::GetPixel(dc, 50, 40));
    // Y = 0.5 puts the line on row 51 - 25 - 1 = 25. The paper pixels checked above lie on either
    // side of it.
    EXPECT_EQ(kInk.ToColorRef(), ::GetPixel(dc, 10, 25));
    EXPECT_EQ(kInk.ToColorRef(), ::GetPixel(dc, 90, 25));
    ::SelectObject(dc, old);
    ::DeleteObject(ddb);
    ::DeleteDC(dc);
}

namespace
{

// A colour scale over a parameter of [min, max], w x h.
struct CScaleSetup
{
    CScaleSetup(float min, float max, int32_t w, int32_t h) : scale(info)
    {
        // The minimum also serves as the default, which keeps the default inside ranges that leave
        // out 0, such as [3, 3].
        Describe(info, min, max, min);
        scale.GetConfig().Connect(info);
        drawer().SetSize(C2DSize(w, h));
    }
    CColorScaleGraphics& drawer() { return scale.GetColorScaleGraphics(); }

    // Declared before scale, which is constructed from it and connected to it.
    Objects::CParamInfo info;
    CGUIColorScaleViewer scale;
};

uint8_t Grey(float f)
{
    // Truncates as the ramp does, so 0.25 gives 63 and not 64. f must lie in [0, 1].
    return uint8_t(int32_t(255.0f * f));
}

} // namespace

TEST(ColorScale, AGreyBandGrowsLinearlyInValueFromLeftToRight)
{
    CScaleSetup setup(0.0f, 100.0f, 101, 4);
    setup.drawer().SetLowColor(CRGBColor(0, 0, 0));
    setup.drawer().SetHighColor(CRGBColor(255, 255, 255));
    CCanvas canvas(101, 4);
    setup.drawer().Draw(*canvas.surface, nullptr);
    for (int32_t x : {0, 25, 50, 70})
    {
        // With 101 columns over 0..100, column x stands for the value x: column 70 is 0.7 of the
        // ramp, and 178.5 is cut to 178.
        const uint8_t v = Grey(float(x) / 100.0f);
        for (int32_t y : {0, 3})
            EXPECT_EQ(CRGBColor(v, v, v), canvas.Pixel(x, y)) << x << "," << y;
    }
    // One step of tolerance, since the last sample may come out just below 1 and truncation would
    // then give 254.
    EXPECT_GE(canvas.Pixel(100, 0).r, 254);
    EXPECT_FALSE(setup.drawer().IsTransparent());
}

TEST(ColorScale, ARedRampKeepsHueZeroAndAVerticalScaleHasItsLowColourAtTheBottom)
{
    CScaleSetup setup(-50.0f, 50.0f, 3, 101);
    setup.drawer().SetVertical(true);
    setup.drawer().SetHighColor(CRGBColor(255, 0, 0));
    CCanvas canvas(3, 101);
    setup.drawer().Draw(*canvas.surface, nullptr);
    // No low colour was set, so black here is the scale's own starting colour. The bottom row
    // stands for -50 and row 50 for the value 0.
    EXPECT_EQ(CRGBColor(0, 0, 0), canvas.Pixel(1, 100));
    // Half way: v = 127.5, s = 0.5: red 127, green and blue (1 - s) v = 63.
    EXPECT_EQ(CRGBColor(127, 63, 63), canvas.Pixel(1, 50));
    EXPECT_EQ(255, canvas.Pixel(1, 0).r);
    EXPECT_LE(canvas.Pixel(1, 0).g, 1);
}

TEST(ColorScale, AnEmptyRangeUsesTheValueAboveTheMinimumAndNeverDivides)
{
    CScaleSetup setup(3.0f, 3.0f, 20, 2);
    setup.drawer().SetHighColor(CRGBColor(200, 200, 200));
    CCanvas canvas(20, 2);
    setup.drawer().Draw(*canvas.surface, nullptr);
    // Every value is 3: v - vmin = 0, the low colour throughout.
    EXPECT_EQ(CRGBColor(0, 0, 0), canvas.Pixel(0, 0));
    EXPECT_EQ(CRGBColor(0, 0, 0), canvas.Pixel(19, 1));
}

TEST(ColorScale, ColourSettersRedrawAndTheStripIsKeptBetweenDraws)
{
    CScaleSetup setup(0.0f, 1.0f, 64, 2);
    CRedrawCounter redraws(setup.drawer());
    setup.drawer().SetLowColor(CRGBColor(0, 0, 0));
    setup.drawer().SetLowColor(CRGBColor(0, 0, 0));
    // Setting a colour asks for a redraw even when it is the same one again, while an unchanged
    // orientation does not.
    EXPECT_EQ(2, redraws.count);
    setup.drawer().SetVertical(false);
    EXPECT_EQ(2, redraws.count);
    CCanvas canvas(64, 2);
    setup.drawer().Draw(*canvas.surface, nullptr);
    const void* bits = setup.drawer().GetStrip().GetBits();
    ASSERT_NE(nullptr, bits);
    setup.drawer().Draw(*canvas.surface, nullptr);
    // An unchanged address means that the second draw filled the strip it already had and made no
    // new one.
    EXPECT_EQ(bits, setup.drawer().GetStrip().GetBits());
    // A huge widget is sampled at most at the cap.
    setup.drawer().SetSize(C2DSize(100000, 2));
    // The canvas stays small; only the widget is 100000 pixels wide, and the strip length must not
    // follow it.
    CCanvas small(64, 2);
    setup.drawer().Draw(*small.surface, nullptr);
    EXPECT_LE(setup.drawer().GetStrip().GetSize().width, 4096);
}

namespace
{

// A colour map of the average (x + y) / 2 over x, y in [0, 1] and z in
// [0, zMax], w x h.
struct CMapSetup
{
    CMapSetup(float zMax, int32_t w, int32_t h) : map(nullptr)
    {
        Objects::CSurfaceInfo& info = surface.GetOwnInfo();
        Describe(info.GetXAxis(), 0.0f, 1.0f);
        Describe(info.GetYAxis(), 0.0f, 1.0f);
        Describe(info.GetZAxis(), 0.0f, zMax);
        // The surface is given no value. The average the tests expect is what it returns as
        // constructed.
        map.GetViewer().Connect(surface);
        drawer().SetSize(C2DSize(w, h));
    }
    CGUISurfaceColorMapDrawer& drawer() { return map.GetColorMapDrawer(); }

    // Declared before map, whose viewer is connected to it, so that it outlives the connection.
    Objects::CConstCaptureSurface surface;
    CGUISurfaceColorMap map;
};

} // namespace

TEST(SurfaceColorMap, EveryCellTakesTheRampColourOfTheSurfaceWithYUpwards)
{
    CMapSetup setup(1.0f, 11, 11);
    CCanvas canvas(11, 11);
    setup.drawer().Draw(*canvas.surface, nullptr);
    // Cell (i, j) at pixel (i, 10 - j): grey of (i / 10 + j / 10) / 2.
    const struct
    {
        int32_t i, j;
    } cells[] = {{0, 0}, {10, 0}, {0, 10}, {4, 2}, {7, 9}, {1, 6}};
    for (const auto& c : cells)
    {
        const float z = (float(c.i) / 10.0f + float(c.j) / 10.0f) * 0.5f;
        // Cell (4, 2) has z = (0.4 + 0.2) / 2 = 0.3; 255 * 0.3 = 76.5 is cut to 76, expected at
        // pixel (4, 8).
        const uint8_t v = Grey(z);
        EXPECT_EQ(CRGBColor(v, v, v), canvas.Pixel(c.i, 10 - c.j)) << c.i << "," << c.j;
    }
    EXPECT_GE(canvas.Pixel(10, 0).r, 254); // (1 + 1) / 2
    EXPECT_FALSE(setup.drawer().IsTransparent());
}

TEST(SurfaceColorMap, ValuesAtOrBeyondTheTopOfTheValueAxisGetExactlyTheHighColour)
{
    CMapSetup setup(0.5f, 11, 11);
    setup.drawer().SetLowColor(CRGBColor(0, 0, 255));
    setup.drawer().SetHighColor(CRGBColor(0, 255, 0));
    CCanvas canvas(11, 11);
    setup.drawer().Draw(*canvas.surface, nullptr);
    // z = 1 over an axis ending at 0.5 would be 2 on the ramp and is held at 1. The comparison is
    // exact, with no tolerance for a last step falling short.
    EXPECT_EQ(CRGBColor(0, 255, 0), canvas.Pixel(10, 0)); // z = 1, clamped
    EXPECT_EQ(CRGBColor(0, 255, 0), canvas.Pixel(8, 2));  // (0.8 + 0.8) / 2
    EXPECT_EQ(CRGBColor(0, 0, 255), canvas.Pixel(0, 10)); // z = 0
}

TEST(SurfaceColorMap, TheCellBitmapIsTallEnoughForAllRowsAndCapped)
{
    CMapSetup setup(1.0f, 20, 10);
    setup.map.GetViewer().GetYAxisConfig().SetPositionsCount(300);
    setup.map.GetViewer().GetXAxisConfig().SetPositionsCount(5);
    CCanvas canvas(20, 10);
    setup.drawer().Draw(*canvas.surface, nullptr);
    // Each side takes the larger of cells and widget pixels: 5 against 20 across, 300 against 10
    // down.
    EXPECT_EQ(C2DSize(20, 300), setup.drawer().GetCellBitmap().GetSize());
    const void* bits = setup.drawer().GetCellBitmap().GetBits();
    setup.drawer().Draw(*canvas.surface, nullptr);
    EXPECT_EQ(bits, setup.drawer().GetCellBitmap().GetBits()); // kept between draws
    setup.map.GetViewer().GetYAxisConfig().SetPositionsCount(1000000);
    setup.drawer().Draw(*canvas.surface, nullptr);
    // The height stops at the cell cap, whatever the axis asks for.
    EXPECT_EQ(C2DSize(20, 1024), setup.drawer().GetCellBitmap().GetSize());
}

TEST(SurfaceColorMap, FewerThanTwoCellsOnAnAxisDrawNothing)
{
    CMapSetup setup(1.0f, 11, 11);
    // 11 pixels at a rate of 0.1 leave one cell, and the other two rates leave none.
    for (float rate : {0.0f, -1.0f, 0.1f})
    {
        setup.drawer().SetSampleRate(rate);
        CCanvas canvas(11, 11);
        setup.drawer().Draw(*canvas.surface, nullptr);
        EXPECT_TRUE(canvas.Inked().empty()) << rate;
    }
    // With the rate back at 1, the zero width alone has to stop the drawing.
    setup.drawer().SetSampleRate(1.0f);
    setup.drawer().SetSize(C2DSize(0, 11));
    CCanvas canvas(11, 11);
    setup.drawer().Draw(*canvas.surface, nullptr);
    EXPECT_TRUE(canvas.Inked().empty());
}

TEST(SurfaceColorMap, SettersNotifyOnlyChangesAndExtraPixelsFollowZoomAndSize)
{
    CMapSetup setup(1.0f, 150, 40);
    CCounter settings;
    setup.drawer().GetSettingsChangedEvent().AddListener(&settings);
    CRedrawCounter redraws(setup.drawer());
    // Black is already the low colour, so this must not notify.
    setup.drawer().SetLowColor(CRGBColor(0, 0, 0));
    EXPECT_EQ(0, settings.count);
    setup.drawer().SetLowColor(CRGBColor(1, 0, 0));
    setup.drawer().SetHighColor(CRGBColor(1, 0, 0));
    setup.drawer().SetSampleRate(0.5f);
    setup.drawer().SetAntiAlias(true);
    setup.drawer().SetAntiAlias(true);
    // Low colour, high colour, sample rate and anti-aliasing count once each; the repeated
    // anti-alias call adds nothing.
    EXPECT_EQ(4, settings.count);
    // These setters raise the settings event alone and do not ask for a redraw themselves.
    EXPECT_EQ(0, redraws.count);
    setup.drawer().GetSettingsChangedEvent().RemoveListener(&settings);

    CCounter extra;
    setup.drawer().GetExtraPixelsChangedEvent().AddListener(&extra);
    setup.map.GetViewer().GetXAxisConfig().SetZoom(2.0f);
    // 150 * (2 - 1) = 150. A later change of size alters the result at the same zoom, so it has to
    // notify as well.
    EXPECT_FLOAT_EQ(150.0f, setup.drawer().GetXExtraPixels());
    EXPECT_EQ(1, extra.count);
    setup.drawer().SetSize(C2DSize(100, 40));
    EXPECT_FLOAT_EQ(100.0f, setup.drawer().GetXExtraPixels());
    EXPECT_EQ(2, extra.count);
    EXPECT_EQ(0.0f, setup.drawer().GetYExtraPixels());
    setup.drawer().GetExtraPixelsChangedEvent().RemoveListener(&extra);
}

TEST(SurfaceGraphPropertyWrappers, XYGraphSettingsAndExtraPixelsReadAndWriteThroughTheirRows)
{
    CXYSetup setup(0.5f, 0.25f);
    setup.drawer().SetSize(C2DSize(200, 50));
    // The upper limit is 2 to the power of 31, because a float cannot hold 2147483647 exactly. The
    // same description serves all the wrappers in this test.
    const Objects::CParamInfo info(Objects::eParamInteger, 0.0f, 2147483648.0f, 0.0f, "g.x_extra_pixels", "",
                                   "");
    // The caller owns the returned wrapper. False picks the horizontal extra pixels, true the
    // vertical ones. The wrapper is declared after setup, so it goes while the drawer still
    // exists.
    std::unique_ptr<CXYCurvesGraphicsFloatCaptureValueWrapper> extra(
        NewXYCurvesExtraPixelsWrapper(setup.drawer(), false, info));
    CCounter changed;
    extra->GetValueChangedEvent().AddListener(&changed);
    setup.graph.GetXViewer().GetYAxisConfig().SetZoom(3.0f);
    EXPECT_GE(changed.count, 1);
    EXPECT_FLOAT_EQ(400.0f, extra->GetValue());
    extra->GetValueChangedEvent().RemoveListener(&changed);

    std::unique_ptr<CXYCurvesGraphicsStyleCaptureValueWrapper> style(
        NewXYCurvesGraphStyleWrapper(setup.drawer(), info));
    style->SetValue(1.0f);
    EXPECT_EQ(CXYCurvesGraphics::eCurve, setup.drawer().GetGraphStyle());
    std::unique_ptr<CXYCurvesGraphicsIntCaptureValueWrapper> count(
        NewXYCurvesPositionsCountWrapper(setup.drawer(), info));
    // The wrapper passes floats while the setting is an integer, so 77.9 is truncated, and reading
    // back gives 77, not the value written.
    count->SetValue(77.9f);
    EXPECT_EQ(77, setup.drawer().GetPositionsCount());
    EXPECT_FLOAT_EQ(77.0f, count->GetValue());
    std::unique_ptr<CXYCurvesGraphicsBoolCaptureValueWrapper> antiAlias(
        NewXYCurvesAntiAliasWrapper(setup.drawer(), info));
    antiAlias->SetValue(1.0f);
    EXPECT_TRUE(setup.drawer().IsAntiAlias());
}

TEST(SurfaceGraphPropertyWrappers, TheColourMapsExtraPixelsFollowItsZoom)
{
    CMapSetup setup(1.0f, 150, 40);
    const Objects::CParamInfo info(Objects::eParamInteger, 0.0f, 2147483648.0f, 0.0f, "m.y_extra_pixels", "",
                                   "");
    std::unique_ptr<CSurfaceColorMapFloatCaptureValueWrapper> extra(
        NewSurfaceColorMapExtraPixelsWrapper(setup.drawer(), true, info));
    CCounter changed;
    extra->GetValueChangedEvent().AddListener(&changed);
    setup.map.GetViewer().GetYAxisConfig().SetZoom(1.5f);
    EXPECT_EQ(1, changed.count);
    // 40 pixels * (1.5 - 1) = 20.
    EXPECT_FLOAT_EQ(20.0f, extra->GetValue());
    extra->GetValueChangedEvent().RemoveListener(&changed);
}

TEST(XYCurvesGraph, PointsGoThroughEachCurvesOwnAxes)
{
    // x curve: 100 t + 50 on an output axis of [0, 200]: X = (100 t + 50) / 200.
    // y curve: the constant 12 on an output axis of [-24, 24]: Y = 0.75.
    auto xCurve = std::make_unique<Objects::CCaptureCurve>();
    Describe(xCurve->GetOwnInfo().GetXAxis(), 0.0f, 1.0f);
    // The two output ranges differ, so a mix-up of axes would show: 12 read on [0, 200] would be
    // 0.06 and land on row 47 instead of 12.
    Describe(xCurve->GetOwnInfo().GetYAxis(), 0.0f, 200.0f);
    xCurve->SetValue(Math::CAffineFunction(100.0f, 50.0f));
    auto yCurve = std::make_unique<Objects::CCaptureCurve>();
    Describe(yCurve->GetOwnInfo().GetXAxis(), 0.0f, 1.0f);
    Describe(yCurve->GetOwnInfo().GetYAxis(), -24.0f, 24.0f);
    yCurve->SetValue(Math::CAffineFunction(0.0f, 12.0f));
    CXYCurvesViewer graph(nullptr);
    graph.GetXViewer().Connect(*xCurve);
    graph.GetYViewer().Connect(*yCurve);
    CXYCurvesGraphics& drawer = graph.GetXYCurvesGraphics();
    drawer.SetSize(C2DSize(101, 51));
    drawer.SetColor(kInk);
    drawer.SetPositionsCount(3);
    CCanvas canvas(101, 51);
    drawer.Draw(*canvas.surface, nullptr);
    // X = 0.25, 0.5, 0.75 -> x 25, 50, 75; Y = 0.75 -> 51 - round(37.5) - 1 = 12.
    const std::set<std::pair<int32_t, int32_t>> expected = {{25, 12}, {50, 12}, {75, 12}};
    EXPECT_EQ(expected, canvas.Inked());
}

TEST(SurfaceColorMap, TwoPositionsPerAxisComputeTheFourCornerCells)
{
    CMapSetup setup(1.0f, 11, 11);
    setup.map.GetViewer().GetXAxisConfig().SetPositionsCount(2);
    setup.map.GetViewer().GetYAxisConfig().SetPositionsCount(2);
    CCanvas canvas(11, 11);
    setup.drawer().Draw(*canvas.surface, nullptr);
    const CDIBBitmap& cells = setup.drawer().GetCellBitmap();
    // Has to hold before words are read: the index below is worked out for rows of 11 words, and
    // its highest value is 111.
    ASSERT_EQ(C2DSize(11, 11), cells.GetSize());
    ASSERT_NE(nullptr, cells.GetBits());
    // Cell (i, j) in column i, row 1 - j from the top; the bitmap is bottom-up
    // (row r from the top is row 10 - r in memory). Values (i + j) / 2.
    const uint32_t* words = static_cast<const uint32_t*>(cells.GetBits());
    // cell(0, 0) reads word 9 * 11 = 99, and cell(0, 1) reads word 110 in the last row of memory,
    // which is the top of the picture.
    auto cell = [&](int32_t i, int32_t j) { return words[(10 - (1 - j)) * 11 + i]; };
    EXPECT_EQ(0xFF000000u, cell(0, 0));
    EXPECT_EQ(0xFF7F7F7Fu, cell(1, 0)); // grey of 127.5, truncated
    EXPECT_EQ(0xFF7F7F7Fu, cell(0, 1));
    EXPECT_EQ(0xFFFFFFFFu, cell(1, 1));
}

TEST(SurfaceColorMap, FewerCellsThanPixelsAreTakenFromTheTopLeftOfTheBitmapAndStretched)
{
    // 2 x 2 cells in a bitmap of the widget's 20 x 10 pixels: each cell
    // covers a quarter of the widget, y upwards. The stretch may smooth
    // between cells, so each corner is compared with its cell's grey within
    // a margin.
    CMapSetup setup(1.0f, 20, 10);
    setup.map.GetViewer().GetXAxisConfig().SetPositionsCount(2);
    setup.map.GetViewer().GetYAxisConfig().SetPositionsCount(2);
    CCanvas canvas(20, 10);
    setup.drawer().Draw(*canvas.surface, nullptr);
    EXPECT_EQ(C2DSize(20, 10), setup.drawer().GetCellBitmap().GetSize());
    const struct
    {
        int32_t x, y, grey;
    } corners[] = {{0, 9, 0}, {0, 0, 127}, {19, 9, 127}, {19, 0, 255}};
    for (const auto& c : corners)
    {
        const CRGBColor pixel = canvas.Pixel(c.x, c.y);
        EXPECT_NEAR(c.grey, pixel.r, 24) << c.x << "," << c.y;
        // Smoothing between greys can only give another grey, so the channels must agree exactly
        // even where the brightness has a margin.
        EXPECT_EQ(pixel.r, pixel.g);
        EXPECT_EQ(pixel.r, pixel.b);
    }
}
