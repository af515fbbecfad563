#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "Orvel/Core/Command.h"
#include "Orvel/DataModel/GUIWidgets/CurveGraph_win32.h"
#include "Orvel/DataModel/GUIWidgets/GraphPropertyWrappers_win32.h"
#include "Orvel/DataModel/GUIWidgets/GridRulers_win32.h"
#include "Orvel/DataModel/Objects/CaptureCurve.h"
#include "Orvel/Graphics/DrawSurface_win32.h"
#include "Orvel/Math/AffineFunction.h"
#include "Orvel/Math/ConstantFunction.h"
#include "tests/Orvel/DataModel/GUIWidgets/WidgetTestSupport_win32.h"

using namespace Orvel;
using namespace Orvel::DataModel::GUIWidgets;
using GUIWidgetsTesting::CRendering;
using Orvel::DataModel::Objects::CCaptureCurve;
using Orvel::DataModel::Objects::CCurveInfo;
using Orvel::DataModel::Objects::CParamInfo;

namespace
{

constexpr uint32_t kWhite = 0xFFFFFF;
constexpr uint32_t kRed = 0xFF0000;
constexpr uint32_t kGreen = 0x00FF00;
constexpr uint32_t kBlue = 0x0000FF;

// The x axis 0 to 100 (default 0), the y axis 0 to 10 (default 5).
std::unique_ptr<CCaptureCurve> MakeCurve(const Math::IFunction& function, float xDefault = 0.0f)
{
    auto curve = std::make_unique<CCaptureCurve>();
    const CParamInfo x(DataModel::Objects::eParamContinuous, 0.0f, 100.0f, xDefault, "x", "", "");
    const CParamInfo y(DataModel::Objects::eParamContinuous, 0.0f, 10.0f, 5.0f, "y", "", "");
    curve->GetOwnInfo() = CCurveInfo("curve", "", x, y);
    curve->SetValue(function);
    return curve;
}

// The pixel of a drawn colour (anti-aliasing aside).
bool Lit(const CRendering& picture, int x, int y)
{
    return picture.At(x, y) != 0;
}

int CountLit(const CRendering& picture)
{
    int count = 0;
    for (uint32_t pixel : picture.pixels)
        count += pixel != 0;
    return count;
}

class CRedrawCounter
{
public:
    explicit CRedrawCounter(Graphics::I2DGraphics& graphics)
        : graphics(graphics), command(this, &CRedrawCounter::OnRedraw)
    {
        graphics.GetRedrawEventProvider().AddListener(&command);
    }
    ~CRedrawCounter() { graphics.GetRedrawEventProvider().RemoveListener(&command); }
    void OnRedraw(const Core::C2DRectangle& area)
    {
        ++count;
        last = area;
    }
    int count = 0;
    Core::C2DRectangle last;

private:
    Graphics::I2DGraphics& graphics;
    Core::TArgCommand<CRedrawCounter, const Core::C2DRectangle&> command;
};

class CEventCounter
{
public:
    explicit CEventCounter(Core::IEventProvider& event) : event(event), command(this, &CEventCounter::On)
    {
        event.AddListener(&command);
    }
    ~CEventCounter() { event.RemoveListener(&command); }
    void On() { ++count; }
    int count = 0;

private:
    Core::IEventProvider& event;
    Core::TCommand<CEventCounter> command;
};

// A graph of 101 x 51 on the curve, drawn in white without anti-aliasing.
struct SCurveGraph
{
    explicit SCurveGraph(const Math::IFunction& function, int w = 101, int h = 51)
        : curve(MakeCurve(function)), widget(curve.get())
    {
        graphics().SetSize(Graphics::C2DSize(w, h));
        graphics().SetColor(Graphics::CRGBColor(255, 255, 255));
    }
    CCurveGraphics& graphics() { return widget.GetCurveGraphics(); }
    CRendering Render()
    {
        return CRendering(graphics(), graphics().GetSize().width, graphics().GetSize().height);
    }

    std::unique_ptr<CCaptureCurve> curve;
    CGUICurveViewer widget;
};

} // namespace

// y = x / 10 maps position p to position p: sample i at x = i, y = h - round(i / 100 * 50) - 1.
TEST(CurveGraph, LineCurvePassesThroughTheMappedSamples)
{
    SCurveGraph graph(Math::CAffineFunction(0.1f, 0.0f));
    const CRendering picture = graph.Render();
    for (int i : {0, 20, 40, 60, 98})
    {
        const int y = 51 - int(i / 100.0 * 50.0 + 0.5) - 1;
        EXPECT_EQ(picture.At(i, y), kWhite) << i;
    }
    // Between two samples the line stays on the samples' rows.
    EXPECT_EQ(picture.At(20, 39), 0u);
    EXPECT_EQ(picture.At(20, 41), 0u);
    EXPECT_EQ(picture.At(0, 0), 0u);
}

TEST(CurveGraph, ConstantCurveIsOneRowAtItsPosition)
{
    // 5 on 0..10 is position 0.5: y = 51 - round(25) - 1 = 25.
    SCurveGraph graph(Math::CConstantFunction(5.0f));
    const CRendering picture = graph.Render();
    for (int x : {0, 37, 99})
        EXPECT_EQ(picture.At(x, 25), kWhite) << x;
    // A DIB surface's polyline includes its end pixel (100, 25).
    EXPECT_EQ(CountLit(picture), 101);
}

// A logarithmic x axis 10 .. 1000 under y = x on a linear y axis 0 .. 1000:
// sample i of 101 lies at position p = i / 100, the value x = 10 * 100^p and
// the y position x / 1000; its row is 51 - round(x / 1000 * 50) - 1.
TEST(CurveGraph, LogarithmicAxisPlacesEverySampleAtItsValue)
{
    CCaptureCurve curve;
    const CParamInfo x(DataModel::Objects::eParamContinuous, 10.0f, 1000.0f, 10.0f, "x", "", "");
    const CParamInfo y(DataModel::Objects::eParamContinuous, 0.0f, 1000.0f, 0.0f, "y", "", "");
    curve.GetOwnInfo() = CCurveInfo("curve", "", x, y);
    curve.SetValue(Math::CAffineFunction(1.0f, 0.0f));
    CGUICurveViewer widget(&curve);
    widget.GetViewer().GetXAxisConfig().SetLogScale(true);
    CCurveGraphics& graphics = widget.GetCurveGraphics();
    graphics.SetSize(Graphics::C2DSize(101, 51));
    graphics.SetColor(Graphics::CRGBColor(255, 255, 255));
    const CRendering picture(graphics, 101, 51);
    auto row = [](int i)
    {
        const double value = 10.0 * std::pow(100.0, i / 100.0);
        return 51 - int(value / 1000.0 * 50.0 + 0.5) - 1;
    };
    for (int i : {0, 25, 50, 75, 90, 100})
        EXPECT_EQ(picture.At(i, row(i)), kWhite) << i;
    // Where the curve is flat a column holds its sample's row only: x = 10 at
    // the left edge, 100 in the middle (row 45, where a linear axis puts 505).
    for (int i : {0, 50})
    {
        std::vector<int> lit;
        for (int r = 0; r < 51; ++r)
            if (Lit(picture, i, r))
                lit.push_back(r);
        EXPECT_EQ(lit, std::vector<int>{row(i)}) << i;
    }
    EXPECT_EQ(row(50), 45);
}

TEST(CurveGraph, VerticalGraphRunsTheIndependentAxisDownwards)
{
    SCurveGraph graph(Math::CConstantFunction(5.0f));
    graph.widget.GetViewer().SetVertical(true);
    const CRendering picture = graph.Render();
    // x = round(0.5 * 100) = 50, samples y = 0 .. 50.
    for (int y : {0, 10, 49})
        EXPECT_EQ(picture.At(50, y), kWhite) << y;
    EXPECT_EQ(picture.At(49, 10), 0u);
    EXPECT_EQ(picture.At(51, 10), 0u);
}

TEST(CurveGraph, ClosingLineReachesTheRightEdge)
{
    // Sample rate 0.5 on 100 pixels: 50 samples two pixels apart, the last at
    // x = 98, below w - 1 = 99: the closing line to (99, f(1)) draws (98, y).
    SCurveGraph graph(Math::CAffineFunction(0.1f, 0.0f), 100, 51);
    graph.graphics().SetSampleRate(0.5f);
    const CRendering picture = graph.Render();
    const int y98 = 51 - int(98.0 / 99.0 * 50.0 + 0.5) - 1;
    EXPECT_EQ(picture.At(98, y98), kWhite);
    EXPECT_EQ(picture.At(2, 51 - int(2.0 / 99.0 * 50.0 + 0.5) - 1), kWhite);
}

TEST(CurveGraph, NothingDrawnWithoutARange)
{
    struct SCase
    {
        int w, h, positions;
        float rate;
    } cases[] = {
        {0, 51, -1, 1.0f},  {101, 0, -1, 1.0f}, {101, 51, -1, 0.0f}, {101, 51, -1, -2.0f},
        {101, 51, 1, 1.0f}, {1, 51, -1, 4.0f},  {101, 1, 11, 1.0f},
    };
    for (const SCase& c : cases)
    {
        SCurveGraph graph(Math::CConstantFunction(5.0f), c.w, c.h);
        graph.graphics().SetSampleRate(c.rate);
        if (c.positions != -1)
            graph.widget.GetViewer().GetXAxisConfig().SetPositionsCount(c.positions);
        if (c.w < 1 || c.h < 1)
            continue; // no picture to read; drawing must simply not fail
        const CRendering picture = graph.Render();
        EXPECT_EQ(CountLit(picture), 0) << c.w << "x" << c.h << " rate " << c.rate;
    }
    // A zero size draws nothing and does not fail.
    SCurveGraph empty(Math::CConstantFunction(5.0f), 0, 0);
    CRendering none(empty.graphics(), 4, 4);
    EXPECT_EQ(CountLit(none), 0);
}

TEST(CurveGraph, BarGraphGrowsFromTheDefault)
{
    // Base = 51 - trunc(0.5 * 50) - 1 = 25; on a DIB surface a bar includes
    // both its ends.
    SCurveGraph graph(Math::CAffineFunction(0.1f, 0.0f));
    graph.graphics().SetGraphStyle(CCurveGraphics::BarGraphStyle);
    const CRendering picture = graph.Render();
    // x = 80: y = 50 - round(40) = 10: pixels 10 .. 25.
    EXPECT_EQ(picture.At(80, 25), kWhite);
    EXPECT_EQ(picture.At(80, 10), kWhite);
    EXPECT_EQ(picture.At(80, 9), 0u);
    EXPECT_EQ(picture.At(80, 26), 0u);
    // x = 20: y = 40, below the base: pixels 25 .. 40.
    EXPECT_EQ(picture.At(20, 40), kWhite);
    EXPECT_EQ(picture.At(20, 41), 0u);
    EXPECT_EQ(picture.At(20, 24), 0u);
    // x = 50 is on the base: one point.
    EXPECT_EQ(picture.At(50, 25), kWhite);
    EXPECT_EQ(picture.At(50, 24), 0u);
    EXPECT_EQ(picture.At(50, 26), 0u);
}

TEST(CurveGraph, VerticalBarGraphGrowsSidewaysFromTheDefault)
{
    // 51 rows at a sample rate of 1: row y is position y / 50, the value
    // 100 * y / 50 and the x position y / 50, so the curve is at x = 2y;
    // base = round(0.5 * 100) = 50.
    SCurveGraph graph(Math::CAffineFunction(0.1f, 0.0f));
    graph.widget.GetViewer().SetVertical(true);
    graph.graphics().SetGraphStyle(CCurveGraphics::BarGraphStyle);
    const CRendering picture = graph.Render();
    auto litColumns = [&](int y)
    {
        std::vector<int> columns;
        for (int x = 0; x < 101; ++x)
            if (Lit(picture, x, y))
                columns.push_back(x);
        return columns;
    };
    auto range = [](int from, int to)
    {
        std::vector<int> columns;
        for (int x = from; x <= to; ++x)
            columns.push_back(x);
        return columns;
    };
    EXPECT_EQ(litColumns(10), range(20, 50));
    EXPECT_EQ(litColumns(40), range(50, 80));
    EXPECT_EQ(litColumns(25), std::vector<int>{50});
    EXPECT_EQ(litColumns(0), range(0, 50));
    EXPECT_EQ(litColumns(50), range(50, 100));
}

TEST(CurveGraph, PositionsCountSpacesTheSamples)
{
    // 11 positions on 101 pixels: bars at x = 0, 10, ..., 100.
    SCurveGraph graph(Math::CAffineFunction(0.1f, 0.0f));
    graph.graphics().SetGraphStyle(CCurveGraphics::BarGraphStyle);
    graph.widget.GetViewer().GetXAxisConfig().SetPositionsCount(11);
    const CRendering picture = graph.Render();
    for (int x = 0; x <= 100; ++x)
    {
        const bool bar = x % 10 == 0;
        // Every bar but the one at the base (x = 50, a single point) reaches y = 24 or 26.
        const bool lit = Lit(picture, x, 24) || Lit(picture, x, 26) || Lit(picture, x, 25);
        EXPECT_EQ(lit, bar) << x;
    }
}

TEST(CurveGraph, HugeSampleRatesAreCapped)
{
    SCurveGraph graph(Math::CConstantFunction(5.0f));
    graph.graphics().SetSampleRate(1.0e30f);
    const CRendering picture = graph.Render();
    EXPECT_EQ(picture.At(50, 25), kWhite);
    graph.graphics().SetGraphStyle(CCurveGraphics::BarGraphStyle);
    graph.widget.GetViewer().GetXAxisConfig().SetPositionsCount(2000000000);
    const CRendering bars = graph.Render();
    EXPECT_EQ(bars.At(50, 25), kWhite);
}

TEST(CurveGraph, AntiAliasedCurveLiesOnTheSameRow)
{
    SCurveGraph graph(Math::CConstantFunction(5.0f));
    graph.graphics().SetAntiAlias(true);
    const CRendering picture = graph.Render();
    EXPECT_TRUE(Lit(picture, 50, 25));
    EXPECT_FALSE(Lit(picture, 50, 22));
    EXPECT_FALSE(Lit(picture, 50, 28));
}

TEST(CurveGraph, TargetWithoutPixelMemoryGetsTheSamePicture)
{
    SCurveGraph graph(Math::CAffineFunction(0.1f, 0.0f));
    const CRendering expected = graph.Render();

    HDC screen = ::GetDC(nullptr);
    HBITMAP ddb = ::CreateCompatibleBitmap(screen, 101, 51);
    HDC dc = ::CreateCompatibleDC(screen);
    ::ReleaseDC(nullptr, screen);
    ASSERT_TRUE(ddb && dc);
    HGDIOBJ old = ::SelectObject(dc, ddb);
    RECT all = {0, 0, 101, 51};
    ::FillRect(dc, &all, static_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH)));
    {
        Graphics::CDrawSurface surface(dc);
        ASSERT_EQ(surface.GetBitmap() && surface.GetBitmap()->GetBits(), false);
        graph.graphics().Draw(surface, nullptr);
        surface.DetachDC();
    }
    ::SelectObject(dc, old);
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = 101;
    info.bmiHeader.biHeight = -51;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    std::vector<uint32_t> pixels(101 * 51);
    ASSERT_EQ(::GetDIBits(dc, ddb, 0, 51, pixels.data(), &info, DIB_RGB_COLORS), 51);
    ::DeleteDC(dc);
    ::DeleteObject(ddb);
    int differences = 0;
    for (size_t i = 0; i < pixels.size(); ++i)
        differences += (pixels[i] & 0xFFFFFF) != expected.pixels[i];
    EXPECT_EQ(differences, 0);
    EXPECT_EQ(pixels[size_t(40) * 101 + 20] & 0xFFFFFF, kWhite);
}

TEST(CurveGraph, SettersRedrawOnlyOnChange)
{
    SCurveGraph graph(Math::CConstantFunction(5.0f));
    CRedrawCounter redraws(graph.graphics());
    graph.graphics().SetColor(Graphics::CRGBColor(255, 255, 255));
    graph.graphics().SetPenStyle(0);
    graph.graphics().SetSampleRate(1.0f);
    EXPECT_EQ(redraws.count, 0);
    graph.graphics().SetColor(Graphics::CRGBColor(1, 2, 3));
    graph.graphics().SetGraphStyle(1);
    graph.graphics().SetAntiAlias(true);
    EXPECT_EQ(redraws.count, 3);
    EXPECT_EQ(redraws.last, Core::C2DRectangle(0, 0, 101, 51));
    // A new curve value redraws too.
    graph.curve->SetValue(Math::CConstantFunction(2.0f));
    EXPECT_EQ(redraws.count, 4);
}

TEST(CurveGraph, ExtraPixelsFollowTheZoom)
{
    SCurveGraph graph(Math::CConstantFunction(5.0f), 150, 40);
    CEventCounter events(graph.graphics().GetExtraPixelsChangedEvent());
    EXPECT_EQ(graph.graphics().GetXExtraPixels(), 0.0f);
    graph.widget.GetViewer().GetXAxisConfig().SetZoom(2.0f);
    EXPECT_EQ(graph.graphics().GetXExtraPixels(), 150.0f);
    EXPECT_GE(events.count, 1);
    const int before = events.count;
    graph.widget.GetViewer().GetYAxisConfig().SetZoom(3.0f);
    EXPECT_EQ(graph.graphics().GetYExtraPixels(), 80.0f);
    EXPECT_GT(events.count, before);
    const int sized = events.count;
    graph.graphics().SetSize(Graphics::C2DSize(200, 40));
    EXPECT_EQ(events.count, sized + 1);

    // The published wrapper follows the drawer's event.
    const CParamInfo info(DataModel::Objects::eParamInteger, 0.0f, 2147483648.0f, 0.0f, "g.x_extra_pixels",
                          "", "");
    std::unique_ptr<CCurveGraphicsFloatCaptureValueWrapper> wrapper(
        NewCurveGraphicsExtraPixelsWrapper(graph.graphics(), false, info));
    CEventCounter wrapperEvents(wrapper->GetValueChangedEvent());
    EXPECT_EQ(wrapper->GetValue(), 200.0f);
    graph.widget.GetViewer().GetXAxisConfig().SetZoom(1.0f);
    EXPECT_EQ(wrapper->GetValue(), 0.0f);
    EXPECT_GE(wrapperEvents.count, 1);
}

TEST(CurveGraph, AntiAliasWrapperDrivesTheFlag)
{
    SCurveGraph graph(Math::CConstantFunction(5.0f));
    const CParamInfo info(DataModel::Objects::eParamSwitch, 0.0f, 1.0f, 0.0f, "g.anti_alias", "", "");
    std::unique_ptr<CCurveGraphicsBoolCaptureValueWrapper> wrapper(
        NewCurveGraphicsAntiAliasWrapper(graph.graphics(), info));
    wrapper->SetValue(1.0f);
    EXPECT_TRUE(graph.graphics().IsAntiAlias());
    wrapper->SetValue(0.0f);
    EXPECT_FALSE(graph.graphics().IsAntiAlias());
}

TEST(CurveGraph, HitTestBandAndBar)
{
    SCurveGraph graph(Math::CConstantFunction(5.0f));
    // yc = round(0.5 * 50) = 25: hit from 23 to 26.
    EXPECT_FALSE(graph.graphics().HitTest(Core::C2DPoint(30, 22)));
    EXPECT_TRUE(graph.graphics().HitTest(Core::C2DPoint(30, 23)));
    EXPECT_TRUE(graph.graphics().HitTest(Core::C2DPoint(30, 26)));
    EXPECT_FALSE(graph.graphics().HitTest(Core::C2DPoint(30, 27)));

    SCurveGraph bars(Math::CAffineFunction(0.1f, 0.0f));
    bars.graphics().SetGraphStyle(CCurveGraphics::BarGraphStyle);
    // x = 80: yc = round(0.2 * 50) = 10, base 25: the bar is 10 .. 25.
    EXPECT_TRUE(bars.graphics().HitTest(Core::C2DPoint(80, 10)));
    EXPECT_TRUE(bars.graphics().HitTest(Core::C2DPoint(80, 24)));
    EXPECT_FALSE(bars.graphics().HitTest(Core::C2DPoint(80, 9)));
    EXPECT_FALSE(bars.graphics().HitTest(Core::C2DPoint(80, 30)));
    // x = 20: yc = 40: below the base, 25 .. 40.
    EXPECT_TRUE(bars.graphics().HitTest(Core::C2DPoint(20, 40)));
    EXPECT_FALSE(bars.graphics().HitTest(Core::C2DPoint(20, 41)));
}

TEST(CurveGraph, WidgetIsNotMouseSensitive)
{
    SCurveGraph graph(Math::CConstantFunction(5.0f));
    EXPECT_FALSE(graph.widget.IsMouseSensitive());
    EXPECT_EQ(&graph.widget.GetGraphics(), static_cast<Graphics::I2DGraphics*>(&graph.graphics()));
    EXPECT_TRUE(graph.graphics().IsTransparent());
}

// ---- grid -------------------------------------------------------------------

namespace
{

// x axis 0..100 with the default xDefault, y axis 0..10 default 5; 101 x 51;
// main red, origin green, subdivisions blue.
struct SGrid
{
    SGrid(float xDefault, int positions)
        : xInfo(DataModel::Objects::eParamContinuous, 0.0f, 100.0f, xDefault, "x", "", ""),
          yInfo(DataModel::Objects::eParamContinuous, 0.0f, 10.0f, 5.0f, "y", "", ""), widget(xInfo)
    {
        widget.GetXConfig().Connect(xInfo);
        widget.GetYConfig().Connect(yInfo);
        widget.GetXConfig().SetPositionsCount(positions);
        widget.GetYConfig().SetPositionsCount(positions);
        CGridGraphics& g = graphics();
        g.SetSize(Graphics::C2DSize(101, 51));
        g.SetColor(Graphics::CRGBColor(255, 0, 0));
        g.SetOriginColor(Graphics::CRGBColor(0, 255, 0));
        g.SetSubdivColor(Graphics::CRGBColor(0, 0, 255));
    }
    CGridGraphics& graphics() { return widget.GetGridGraphics(); }
    CRendering Render() { return CRendering(graphics(), 101, 51); }

    CParamInfo xInfo;
    CParamInfo yInfo;
    CGUIGrid widget;
};

// The columns (or rows) of a picture that hold a line of the colour along
// the whole probe row (or column).
std::vector<int> Columns(const CRendering& picture, int row, uint32_t color)
{
    std::vector<int> columns;
    for (int x = 0; x < picture.width; ++x)
        if (picture.At(x, row) == color)
            columns.push_back(x);
    return columns;
}

std::vector<int> Rows(const CRendering& picture, int column, uint32_t color)
{
    std::vector<int> rows;
    for (int y = 0; y < picture.height; ++y)
        if (picture.At(column, y) == color)
            rows.push_back(y);
    return rows;
}

} // namespace

TEST(Grid, FivePositionsGiveFourGraduationsAndAnOriginPerAxis)
{
    // step 0.25, origin 0.5: x = round(p * 100); y = 51 - round(p * 50) - 1.
    SGrid grid(50.0f, 5);
    const CRendering picture = grid.Render();
    EXPECT_EQ(Columns(picture, 5, kRed), (std::vector<int>{0, 25, 75, 100}));
    EXPECT_EQ(Columns(picture, 5, kGreen), (std::vector<int>{50}));
    EXPECT_EQ(Rows(picture, 5, kRed), (std::vector<int>{0, 12, 37, 50}));
    EXPECT_EQ(Rows(picture, 5, kGreen), (std::vector<int>{25}));
    // The vertical origin goes over a horizontal graduation; the horizontal
    // origin over a vertical graduation (it is drawn after the vertical lines).
    EXPECT_EQ(picture.At(50, 12), kGreen);
    EXPECT_EQ(picture.At(25, 25), kGreen);
    EXPECT_EQ(picture.At(25, 12), kRed);
}

namespace
{

// An axis whose origin and graduation count are given outright (a zoomed and
// shifted axis puts its origin between graduations of the widget).
class CFixedConfig : public DataModel::Controls::CParamViewerConfig
{
public:
    CFixedConfig(const CParamInfo& info, float origin, float count)
        : CParamViewerConfig(info), origin(origin), count(count)
    {
    }
    float GetDefaultPosition(bool) override { return origin; }
    float GetVisiblePositionsCount() override { return count; }

private:
    float origin;
    float count;
};

} // namespace

TEST(Grid, SubdivisionsFillEveryIntervalAlsoAtTheEdges)
{
    // Origin 0.4, step 0.25: graduations at 15, 65, 90 (and -9, 115 beyond
    // the edges); three subdivisions round(k * 6.25) = 6, 13, 19 pixels from
    // each, towards the origin.
    const CParamInfo info(DataModel::Objects::eParamContinuous, 0.0f, 100.0f, 40.0f, "x", "", "");
    CFixedConfig x(info, 0.4f, 5.0f);
    CFixedConfig y(info, 0.4f, 5.0f);
    CGridGraphics graphics(x, y);
    graphics.SetSize(Graphics::C2DSize(101, 51));
    graphics.SetColor(Graphics::CRGBColor(255, 0, 0));
    graphics.SetOriginColor(Graphics::CRGBColor(0, 255, 0));
    graphics.SetSubdivColor(Graphics::CRGBColor(0, 0, 255));
    graphics.DisableYLines();
    graphics.SetXSubdivCount(3);
    const CRendering picture(graphics, 101, 51);
    EXPECT_EQ(Columns(picture, 5, kRed), (std::vector<int>{15, 65, 90}));
    EXPECT_EQ(Columns(picture, 5, kGreen), (std::vector<int>{40}));
    // Right of 40: 65-6, 65-13, 65-19; 90-...; 115-19 = 96 inside.
    // Left of 40: 15+6, 15+13, 15+19; -9+13 = 4, -9+19 = 10 inside.
    EXPECT_EQ(Columns(picture, 5, kBlue), (std::vector<int>{4, 10, 21, 28, 34, 46, 52, 59, 71, 77, 84, 96}));
}

TEST(Grid, MissingAxisDrawsNoLinesOfIt)
{
    SGrid grid(50.0f, 5);
    grid.graphics().DisableXLines();
    const CRendering picture = grid.Render();
    EXPECT_TRUE(Columns(picture, 5, kRed).empty());
    EXPECT_TRUE(Columns(picture, 5, kGreen).empty());
    EXPECT_EQ(Rows(picture, 5, kRed), (std::vector<int>{0, 12, 37, 50}));
    grid.graphics().DisableYLines();
    EXPECT_EQ(CountLit(grid.Render()), 0);
}

TEST(Grid, ContinuousAxisAndHugeCountsStayBounded)
{
    // Without a positions count every pixel is a graduation; with two billion
    // positions and a million subdivisions the line budget ends the loops.
    SGrid grid(50.0f, -1);
    const CRendering picture = grid.Render();
    EXPECT_EQ(picture.At(10, 5), kRed);
    grid.widget.GetXConfig().SetPositionsCount(2000000000);
    grid.graphics().SetXSubdivCount(1000000);
    const CRendering dense = grid.Render();
    EXPECT_EQ(dense.At(50, 5), kGreen);
}

TEST(Grid, SubdivisionCountsBeyondTheLineBudgetAreHeld)
{
    // Two positions, origin at the left edge: one interval of 100 pixels.
    // A count of 2^31 - 1 draws what the budget of lines allows, spread over
    // the whole interval: every column right of the origin line.
    SGrid grid(0.0f, 2);
    grid.graphics().DisableYLines();
    grid.graphics().SetXSubdivCount(2147483647);
    const CRendering picture = grid.Render();
    EXPECT_EQ(picture.At(0, 25), kGreen);
    std::vector<int> missing;
    for (int x = 1; x <= 100; ++x)
        if (picture.At(x, 25) != kBlue)
            missing.push_back(x);
    EXPECT_EQ(missing, std::vector<int>{});
    grid.graphics().SetXSubdivCount(CGridGraphics::MaxLines);
    EXPECT_EQ(grid.Render().pixels, picture.pixels);
}

TEST(Grid, FarZoomedAxisStillDrawsItsVisibleGraduations)
{
    // Offset and zoom put the origin far outside: the visible graduations are
    // found without walking from it.
    SGrid grid(0.0f, 1001);
    grid.widget.GetXConfig().SetZoom(50.0f);
    grid.widget.GetXConfig().SetOffset(1.0f);
    const CRendering picture = grid.Render();
    EXPECT_FALSE(Columns(picture, 5, kRed).empty());
}

TEST(Grid, ExtraPixelsAndRedraws)
{
    SGrid grid(50.0f, 5);
    CRedrawCounter redraws(grid.graphics());
    grid.graphics().SetColor(Graphics::CRGBColor(255, 0, 0));
    grid.graphics().DisableXLines();
    grid.graphics().DisableXLines();
    EXPECT_EQ(redraws.count, 1);
    grid.widget.GetYConfig().SetZoom(2.0f);
    EXPECT_EQ(grid.graphics().GetYExtraPixels(), 51.0f);
    EXPECT_FALSE(grid.widget.IsMouseSensitive());
}

// ---- rulers -----------------------------------------------------------------

namespace
{

// The label texts as the ruler formats them, each drawn alone: what the ruler
// must show at the place the test computes.
struct SLabel
{
    std::unique_ptr<CRendering> picture;
    int width;
    int height;
};

SLabel RenderLabel(const CParamInfo& info, float value)
{
    DataModel::Objects::CCaptureParam param;
    param.GetOwnInfo().Set(info);
    param.SetValue(value);
    DataModel::Controls::CParamTextViewer text(param);
    Graphics::CTextDrawer drawer(text);
    drawer.SetTransparent(true);
    drawer.EnableAutoSize();
    drawer.SetColor(Graphics::CRGBColor(255, 255, 255));
    const Graphics::C2DSize size = drawer.GetSize();
    SLabel label;
    label.width = size.width;
    label.height = size.height;
    label.picture = std::make_unique<CRendering>(drawer, size.width, size.height);
    return label;
}

// The labels composed at their places on a w x h picture.
std::vector<uint32_t> Compose(int w, int h,
                              const std::vector<std::pair<Core::C2DPoint, const SLabel*>>& labels)
{
    std::vector<uint32_t> pixels(size_t(w) * size_t(h), 0);
    for (const auto& [at, label] : labels)
        for (int y = 0; y < label->height; ++y)
            for (int x = 0; x < label->width; ++x)
            {
                const int px = at.x + x;
                const int py = at.y + y;
                const uint32_t pixel = label->picture->At(x, y);
                if (pixel && px >= 0 && py >= 0 && px < w && py < h)
                    pixels[size_t(py) * size_t(w) + size_t(px)] = pixel;
            }
    return pixels;
}

struct SRuler
{
    SRuler(float min, float max, float def, int positions, int w, int h)
        : info(DataModel::Objects::eParamContinuous, min, max, def, "r", "", ""), widget(info)
    {
        widget.GetConfig().SetPositionsCount(positions);
        graphics().SetColor(Graphics::CRGBColor(255, 255, 255));
        graphics().SetSize(Graphics::C2DSize(w, h));
    }
    CGUIRulerGraphics& graphics() { return widget.GetRulerGraphics(); }

    CParamInfo info;
    CGUIRuler widget;
};

} // namespace

TEST(Ruler, HorizontalLabelsAtTheirGraduations)
{
    // Three positions, default at the minimum: labels at 0, 0.5 and 1 of a
    // 101-pixel span (left edges 0, 50, 100), none below the minimum.
    SRuler ruler(0.0f, 100.0f, 0.0f, 3, 131, 20);
    ruler.graphics().SetCentered(false);
    const SLabel l0 = RenderLabel(ruler.info, 0.0f);
    const SLabel l50 = RenderLabel(ruler.info, 50.0f);
    const SLabel l100 = RenderLabel(ruler.info, 100.0f);
    // span = 131 - 0 - 1 = 130: lefts round(p * 130) = 0, 65, 130.
    const std::vector<uint32_t> expected = Compose(
        131, 20,
        {{Core::C2DPoint(0, 0), &l0}, {Core::C2DPoint(65, 0), &l50}, {Core::C2DPoint(130, 0), &l100}});
    const CRendering picture(ruler.graphics(), 131, 20);
    EXPECT_EQ(picture.pixels, expected);
    EXPECT_GT(std::count_if(expected.begin(), expected.end(), [](uint32_t p) { return p != 0; }), 0);
}

TEST(Ruler, CentredLabelsWithMargin)
{
    // Margin 4 on 109 pixels: span 100; a centred label starts at
    // round(p * 100) + 4 - width / 2.
    SRuler ruler(0.0f, 100.0f, 50.0f, 3, 109, 20);
    ruler.graphics().SetMargin(4);
    const SLabel l0 = RenderLabel(ruler.info, 0.0f);
    const SLabel l50 = RenderLabel(ruler.info, 50.0f);
    const SLabel l100 = RenderLabel(ruler.info, 100.0f);
    const std::vector<uint32_t> expected = Compose(109, 20,
                                                   {{Core::C2DPoint(54 - l50.width / 2, 0), &l50},
                                                    {Core::C2DPoint(104 - l100.width / 2, 0), &l100},
                                                    {Core::C2DPoint(4 - l0.width / 2, 0), &l0}});
    const CRendering picture(ruler.graphics(), 109, 20);
    EXPECT_EQ(picture.pixels, expected);
}

TEST(Ruler, VerticalLabelsFlushRightOnePixelIn)
{
    SRuler ruler(0.0f, 10.0f, 0.0f, 3, 40, 81);
    ruler.graphics().SetOrientation(CGUIRulerGraphics::Vertical);
    const SLabel l0 = RenderLabel(ruler.info, 0.0f);
    const SLabel l5 = RenderLabel(ruler.info, 5.0f);
    const SLabel l10 = RenderLabel(ruler.info, 10.0f);
    // span = 80; centred on the first label's height: top = 81 - round(p * 80) - h0 / 2.
    const int half = l0.height / 2;
    const std::vector<uint32_t> expected = Compose(40, 81,
                                                   {{Core::C2DPoint(40 - l0.width - 1, 81 - half), &l0},
                                                    {Core::C2DPoint(40 - l5.width - 1, 41 - half), &l5},
                                                    {Core::C2DPoint(40 - l10.width - 1, 1 - half), &l10}});
    const CRendering picture(ruler.graphics(), 40, 81);
    EXPECT_EQ(picture.pixels, expected);
}

TEST(Ruler, CountsBeyondTheCapDrawABoundedNumberOfLabels)
{
    SRuler ruler(0.0f, 100.0f, 0.0f, 2000000000, 200, 20);
    const CRendering picture(ruler.graphics(), 200, 20);
    EXPECT_GT(CountLit(picture), 0);
    SRuler flat(0.0f, 100.0f, 0.0f, 1, 200, 20);
    EXPECT_EQ(CountLit(CRendering(flat.graphics(), 200, 20)), 0);
}

TEST(Ruler, FitHeightToTextAndCurveRulers)
{
    SRuler ruler(0.0f, 100.0f, 0.0f, 3, 200, 0);
    ruler.graphics().FitHeightToText();
    EXPECT_GT(ruler.graphics().GetSize().height, 0);
    EXPECT_EQ(ruler.graphics().GetSize().width, 200);

    auto curve = MakeCurve(Math::CConstantFunction(5.0f));
    CGUIXCurveRuler x(curve.get());
    CGUIYCurveRuler y(curve.get());
    EXPECT_EQ(x.GetRulerGraphics().GetOrientation(), CGUIRulerGraphics::Horizontal);
    EXPECT_EQ(y.GetRulerGraphics().GetOrientation(), CGUIRulerGraphics::Vertical);
    EXPECT_FALSE(x.IsMouseSensitive());
    EXPECT_FALSE(y.IsMouseSensitive());
    // The x ruler labels the curve's x axis (0 .. 100).
    x.GetViewer().GetXAxisConfig().SetPositionsCount(2);
    x.GetRulerGraphics().SetCentered(false);
    x.GetRulerGraphics().SetSize(Graphics::C2DSize(120, 20));
    x.GetRulerGraphics().SetColor(Graphics::CRGBColor(255, 255, 255));
    const CParamInfo xInfo(DataModel::Objects::eParamContinuous, 0.0f, 100.0f, 0.0f, "x", "", "");
    const SLabel l0 = RenderLabel(xInfo, 0.0f);
    const SLabel l100 = RenderLabel(xInfo, 100.0f);
    const std::vector<uint32_t> expected =
        Compose(120, 20, {{Core::C2DPoint(0, 0), &l0}, {Core::C2DPoint(119, 0), &l100}});
    EXPECT_EQ(CRendering(x.GetRulerGraphics(), 120, 20).pixels, expected);
}
