/*
 * Draws the curve grid into an off-screen bitmap and checks single pixels by colour. The setup
 * binds a grid to a curve whose axes and position counts place the lines on whole pixels, and the
 * canvas starts out filled with a paper colour, so each pixel tells a normal line, an origin line
 * or no line. The tests cover the plain layout, a zoomed x axis and a rebinding to another curve.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "Orvel/Core/Command.h"
#include "Orvel/DataModel/GUIWidgets/CurveGridViewer_win32.h"
#include "Orvel/DataModel/Objects/CaptureCurve.h"
#include "Orvel/DataModel/Objects/ParamInfo.h"
#include "Orvel/Graphics/Bitmap_win32.h"
#include "Orvel/Graphics/IDrawSurface_win32.h"
#include "Orvel/Math/AffineFunction.h"

// The curve grid drawn into a 32-bit DIB section: its lines sit at the
// graduations of the curve's own axes.

using namespace Orvel;
using namespace Orvel::DataModel;
using namespace Orvel::DataModel::GUIWidgets;
using Orvel::Core::C2DRectangle;
using Orvel::Graphics::C2DSize;
using Orvel::Graphics::CDIBBitmap;
using Orvel::Graphics::CRGBColor;
using Orvel::Graphics::IDrawSurface;

namespace
{

// The three colours differ from each other, and the paper has three different channels, so a
// mix-up of channels in reading would show.
const CRGBColor kPaper(10, 20, 30);
const CRGBColor kMain(0, 0, 200);
const CRGBColor kOrigin(200, 0, 0);

class CCanvas
{
public:
    CCanvas(int32_t w, int32_t h) : bitmap(C2DSize(w, h), 32), width(w), height(h)
    {
        // The whole bitmap is painted first, so a pixel that the grid leaves alone has a known
        // colour.
        surface.reset(bitmap.CreateDrawSurface(nullptr));
        surface->SetBackgroundColor(kPaper);
        surface->FillRectangle(C2DRectangle(0, 0, w, h));
    }
    // The surface draws into the bitmap and must go before it.
    ~CCanvas() { surface.reset(); }

    // Rows are stored bottom-up, so y counted from the top is turned round: in a 101 x 21 canvas,
    // pixel (30, 0) is word 20 * 101 + 30 = 2050. At 32 bits a pixel the rows have no padding, so
    // the width serves as the stride.
    CRGBColor Pixel(int32_t x, int32_t y) const
    {
        const uint32_t* bits = static_cast<const uint32_t*>(bitmap.GetBits());
        const uint32_t word = bits[(height - 1 - y) * width + x];
        return CRGBColor(uint8_t(word >> 16), uint8_t(word >> 8), uint8_t(word));
    }

    CDIBBitmap bitmap;
    std::unique_ptr<IDrawSurface> surface;
    int32_t width;
    int32_t height;
};

void Describe(Objects::CParamInfo& info, float min, float max, float def)
{
    info.SetType(Objects::eParamContinuous);
    info.SetMin(min);
    info.SetMax(max);
    info.SetDefault(def);
}

// A curve over x in [0, 100] (default 50) and y in [-10, 10] (default 0); a
// grid of 101 x 21 pixels on it with 5 x positions and 3 y positions.
struct CGridSetup
{
    CGridSetup() : grid(nullptr)
    {
        Describe(curve.GetOwnInfo().GetXAxis(), 0.0f, 100.0f, 50.0f);
        Describe(curve.GetOwnInfo().GetYAxis(), -10.0f, 10.0f, 0.0f);
        curve.SetValue(Math::CAffineFunction(0.1f, -5.0f));
        grid.GetViewer().Connect(curve);
        // 5 positions give a step of 1 / 4 = 0.25 of the axis, and 3 positions a step of 1 / 2 =
        // 0.5.
        grid.GetViewer().GetXAxisConfig().SetPositionsCount(5);
        grid.GetViewer().GetYAxisConfig().SetPositionsCount(3);
        CGridGraphics& graphics = grid.GetGridGraphics();
        graphics.SetColor(kMain);
        graphics.SetOriginColor(kOrigin);
        // One pixel more than 100 and 20, so position p falls on pixel p * 100 across and p * 20
        // down, without rounding.
        graphics.SetSize(C2DSize(101, 21));
    }

    // Declared before the grid, so the grid is destroyed first while its curve still exists.
    Objects::CCaptureCurve curve;
    CGUICurveGridViewer grid;
};

} // namespace

TEST(CurveGridViewer, LinesSitAtTheGraduationsOfTheCurvesAxes)
{
    CGridSetup setup;
    CCanvas canvas(101, 21);
    setup.grid.GetGridGraphics().Draw(*canvas.surface, nullptr);
    // x: p0 = 0.5, step 0.25, span 100: graduations at 0, 25, 75, 100 and the
    // origin at 50. y: p0 = 0.5, step 0.5, span 20: origin at 21 - 10 - 1 =
    // 10, graduations at 0 and 20.
    for (int32_t x : {0, 25, 75, 100})
        EXPECT_EQ(kMain, canvas.Pixel(x, 5)) << x;
    EXPECT_EQ(kOrigin, canvas.Pixel(50, 5));
    // Column 30 lies between the vertical lines at 25 and 50, so only horizontal lines can colour
    // it. Row 5 served the same purpose above.
    EXPECT_EQ(kMain, canvas.Pixel(30, 0));
    EXPECT_EQ(kMain, canvas.Pixel(30, 20));
    EXPECT_EQ(kOrigin, canvas.Pixel(30, 10));
    // The vertical origin line is drawn last, over the horizontal lines.
    EXPECT_EQ(kOrigin, canvas.Pixel(50, 0));
    EXPECT_EQ(kOrigin, canvas.Pixel(50, 10));
    for (int32_t x : {10, 40, 60, 90})
        EXPECT_EQ(kPaper, canvas.Pixel(x, 5)) << x;
    EXPECT_FALSE(setup.grid.IsMouseSensitive());
}

TEST(CurveGridViewer, ZoomingTheCurvesXAxisSpreadsTheLinesAndPublishesExtraPixels)
{
    CGridSetup setup;
    CGridGraphics& graphics = setup.grid.GetGridGraphics();
    EXPECT_EQ(0.0f, graphics.GetXExtraPixels());
    setup.grid.GetViewer().GetXAxisConfig().SetZoom(2.0f);
    // The zoomed content is 2 * 101 pixels wide, 101 more than the view. At zoom 1 the excess is
    // 0.
    EXPECT_FLOAT_EQ(101.0f, graphics.GetXExtraPixels());
    CCanvas canvas(101, 21);
    graphics.Draw(*canvas.surface, nullptr);
    // The columns of vertical lines, read on a row without horizontal lines.
    std::vector<int32_t> columns;
    for (int32_t x = 0; x < 101; ++x)
        if (canvas.Pixel(x, 5) != kPaper)
            columns.push_back(x);
    // With fewer than two lines the loop below would compare nothing and pass.
    ASSERT_GE(columns.size(), 2u);
    for (size_t i = 1; i < columns.size(); ++i)
        EXPECT_EQ(50, columns[i] - columns[i - 1]) << i;
}

TEST(CurveGridViewer, RebindingToAnotherCurveRedrawsOnItsAxes)
{
    CGridSetup setup;
    int redraws = 0;
    struct CCount
    {
        int& count;
        void On(const C2DRectangle&) { ++count; }
    } counter{redraws};
    Core::TArgCommand<CCount, const C2DRectangle&> command(&counter, &CCount::On);
    setup.grid.GetGridGraphics().GetRedrawEventProvider().AddListener(&command);
    Objects::CCaptureCurve other;
    Describe(other.GetOwnInfo().GetXAxis(), 0.0f, 10.0f, 0.0f);
    Describe(other.GetOwnInfo().GetYAxis(), 0.0f, 10.0f, 0.0f);
    setup.grid.GetViewer().Connect(other);
    // At least one redraw is required; rebinding two axes may well publish more.
    EXPECT_GE(redraws, 1);
    // Changed after the connection, so the grid must follow the new curve's live info. With 3
    // positions the step is 0.5, which puts lines at 0, 50 and 100.
    other.GetOwnInfo().GetXAxis().SetDefault(5.0f);
    setup.grid.GetViewer().GetXAxisConfig().SetPositionsCount(3);
    CCanvas canvas(101, 21);
    setup.grid.GetGridGraphics().Draw(*canvas.surface, nullptr);
    // Default 5 of [0, 10] is the middle: the origin line at x = 50.
    EXPECT_EQ(kOrigin, canvas.Pixel(50, 5));
    EXPECT_EQ(kMain, canvas.Pixel(0, 5));
    EXPECT_EQ(kMain, canvas.Pixel(100, 5));
    // The command is a local declared after the setup, so it would be gone before the grid's event
    // provider.
    setup.grid.GetGridGraphics().GetRedrawEventProvider().RemoveListener(&command);
    // The other curve is destroyed before the grid at the end of the test, so the grid is bound
    // back to the curve that outlives it.
    setup.grid.GetViewer().Connect(setup.curve);
}
