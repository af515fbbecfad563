// The XY curves graph, curve grid, colour scale and surface colour map built
// from skin files written by the tests; what they draw is read back from a
// DIB section.

#include <gtest/gtest.h>

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Orvel/DataModel/Objects/CaptureCurve.h"
#include "Orvel/DataModel/Objects/CaptureSurface.h"
#include "Orvel/GUI/WidgetAdapter_win32.h"
#include "Orvel/Math/AffineFunction.h"
#include "Orvel/Runtime/DynamicObject.h"
#include "Orvel/SkinEngine/GUISkinWindow_win32.h"
#include "Orvel/SkinEngine/ParseReport.h"
#include "Orvel/SkinEngine/SkinModelExposure.h"
#include "Support/SkinTestFiles.h"
#include "Support/SkinWidgetTestSupport_win32.h"

using namespace Orvel;
using SkinWidgetTests::CollectReport;
using SkinWidgetTests::g_reports;
using SkinWidgetTests::HostProcedure;

namespace
{

// Loads small skins into a real window and checks the pixels the widgets draw and the parameters
// they publish. Load writes the skin file, lets the skin window read it, adds the fixture's
// curves, surface and parameter to the model and then creates the window, so a skin body can refer
// to them as cx, cy, m and scale. Pixel positions are taken relative to the box of what was drawn,
// not to the window. The host's client area, the skin and the picture share the two size constants
// and must stay the same size.
constexpr int kWidth = 200;
constexpr int kHeight = 120;

using CPicture = SkinWidgetTests::TPicture<kWidth, kHeight>;

// Gives an axis its range and default. Callers here leave the default at 0, which equals the
// minimum; the grid test relies on that for its origin lines.
void Describe(DataModel::Objects::CParamInfo& info, float min, float max, float def = 0.0f)
{
    info.SetType(DataModel::Objects::eParamContinuous);
    info.SetMin(min);
    info.SetMax(max);
    info.SetDefault(def);
}

// A skin written by the test over curves and a surface added to its model.
class SkinSurfaceGraphs : public ::testing::Test
{
protected:
    SkinSurfaceGraphs()
    {
        // The reports are global and would otherwise still hold the text of an earlier test, which
        // the failure messages print.
        g_reports.clear();
        // Sends parse reports to the collector for the time of the test. The setting outlives the
        // fixture, so the earlier presenter is kept and put back in the destructor.
        previousPresenter = SkinEngine::SetSkinParseReportPresenter(&CollectReport);
        WNDCLASSA windowClass = {};
        windowClass.lpfnWndProc = &HostProcedure;
        windowClass.hInstance = GetModuleHandleA(nullptr);
        windowClass.lpszClassName = "OrvelSkinSurfaceGraphsHost";
        // From the second test in a process on, the class exists already and this call fails. The
        // result can be ignored, because CreateWindowExA then uses the class registered first.
        RegisterClassA(&windowClass);
        RECT rect = {0, 0, kWidth, kHeight};
        // Grows the rectangle so that the client area, not the whole window, gets the wanted size.
        // Left and top become negative, which is why width and height are passed as differences.
        AdjustWindowRectEx(&rect, WS_OVERLAPPEDWINDOW, FALSE, 0);
        host = CreateWindowExA(0, "OrvelSkinSurfaceGraphsHost", "skin", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10,
                               10, rect.right - rect.left, rect.bottom - rect.top, nullptr, nullptr,
                               GetModuleHandleA(nullptr), nullptr);
        for (auto* curve : {&xCurve, &yCurve})
        {
            Describe(curve->GetOwnInfo().GetXAxis(), 0.0f, 1.0f);
            Describe(curve->GetOwnInfo().GetYAxis(), 0.0f, 1.0f);
        }
        // The arguments are slope and offset, so the x curve returns its input and the y curve is
        // 0.5 everywhere.
        xCurve.SetValue(Math::CAffineFunction(1.0f, 0.0f));
        yCurve.SetValue(Math::CAffineFunction(0.0f, 0.5f));
        // Only the axes are described. The surface keeps its initial function, which the colour
        // map test expects to be the average of x and y.
        DataModel::Objects::CSurfaceInfo& info = surface.GetOwnInfo();
        Describe(info.GetXAxis(), 0.0f, 1.0f);
        Describe(info.GetYAxis(), 0.0f, 1.0f);
        Describe(info.GetZAxis(), 0.0f, 1.0f);
        scaleParam.GetOwnInfo().SetType(DataModel::Objects::eParamContinuous);
        scaleParam.GetOwnInfo().SetMin(0.0f);
        scaleParam.GetOwnInfo().SetMax(100.0f);
    }
    ~SkinSurfaceGraphs() override
    {
        // Must come before DestroyWindow: destroying the host also destroys its child windows, and
        // the skin object would be left with a dead handle.
        window.reset();
        DestroyWindow(host);
        SkinEngine::SetSkinParseReportPresenter(previousPresenter);
    }

    // Returns true only if the file was read, the window was created and the skin reports itself
    // as loaded. The black background matters to the callers, which compare undrawn pixels with 0.
    bool Load(const std::string& body)
    {
        const std::string path = folder.WriteText(
            "skin.xml", "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<SKIN width=\"" +
                            std::to_string(kWidth) + "\" height=\"" + std::to_string(kHeight) +
                            "\" background_color=\"#000000\">\n" + body + "\n</SKIN>\n");
        window = std::make_unique<SkinEngine::CGUISkinWindow>();
        if (!window->LoadSkinFile(path.c_str()))
            return false;
        SkinEngine::ISkinModel& model = window->GetSkinModel();
        // These calls belong between LoadSkinFile and Create: the file must have been accepted,
        // and the widgets look up their objects by these ids when the window is built. The model
        // gets the addresses of fixture members.
        model.AddCurve("cx", static_cast<SkinEngine::TCurve*>(&xCurve), 7, 0);
        model.AddCurve("cy", static_cast<SkinEngine::TCurve*>(&yCurve), 7, 0);
        model.AddSurface("m", static_cast<SkinEngine::TConstSurface*>(&surface), 7, 0);
        model.AddParam("scale", &scaleParam, 7, 0);
        const bool created = window->Create(GUI::CWidgetAdapter::WidgetFromHandle(host), path.c_str());
        // Stored even when Create failed, so callers have to check the result of Load before they
        // take a picture.
        handle = window->GetHandle();
        return created && window->IsSkinLoaded();
    }
    // Finds a published object by its id and asks it for the parameter interface that can be
    // written. The cast has to name the same type whose GUID was passed. Null means that nothing
    // is published under the id or that the object lacks this interface.
    SkinEngine::TParam* FindParam(const char* id)
    {
        Runtime::IDynamicObject* object = window->GetSkinModel().GetDynamicObjects().Get(id);
        return object
                   ? static_cast<SkinEngine::TParam*>(object->GetInterface(SkinEngine::TParam::InterfaceGuid))
                   : nullptr;
    }
    // The same lookup for the read-only interface, used for the extra pixels, which the tests read
    // but do not set.
    SkinEngine::TConstParam* FindConstParam(const char* id)
    {
        Runtime::IDynamicObject* object = window->GetSkinModel().GetDynamicObjects().Get(id);
        return object ? static_cast<SkinEngine::TConstParam*>(
                            object->GetInterface(SkinEngine::TConstParam::InterfaceGuid))
                      : nullptr;
    }

    SkinTestFiles::CTempFolder folder;
    DataModel::Objects::CCaptureCurve xCurve;
    DataModel::Objects::CCaptureCurve yCurve;
    DataModel::Objects::CConstCaptureSurface surface;
    DataModel::Objects::CCaptureParam scaleParam;
    HWND host = nullptr;
    // Declared after the curves, the surface and the parameter, so it is destroyed before them;
    // the skin model refers to them by address.
    std::unique_ptr<SkinEngine::CGUISkinWindow> window;
    HWND handle = nullptr;
    SkinEngine::SkinParseReportPresenter previousPresenter = nullptr;
};

} // namespace

TEST_F(SkinSurfaceGraphs, AnXYCurvesGraphPlotsItsTwoCurvesAndPublishesItsSettings)
{
    // The links make the graph publish these four settings; the PARAM elements serve merely as
    // their targets. Two positions are enough for a straight line and leave exactly its two ends
    // when the style changes to dots.
    ASSERT_TRUE(Load(
        R"(<XY_CURVES_GRAPH id="g" x_curve_id="cx" y_curve_id="cy" width="101" height="51" color="#FF0000"
          graph_style="curve" anti_alias="false" positions_count="2"/>
        <PARAM id="a" max="1"/><PARAM id="b" max="10000"/><PARAM id="c" max="1"/><PARAM id="d" max="1000"/>
        <PARAM_LINK from="g.positions_count" to="b"/><PARAM_LINK from="g.graph_style" to="a"/>
        <PARAM_LINK from="g.anti_alias" to="c"/><PARAM_LINK from="g.x_extra_pixels" to="d"/>)"))
        << g_reports;
    // x = t, y = 0.5: one horizontal red line through the middle row.
    const CPicture picture(handle);
    const RECT box = picture.Drawn();
    // The line may or may not include its end pixel, so both 100 and 101 columns are accepted.
    EXPECT_GE(box.right - box.left, 100);
    EXPECT_LE(box.right - box.left, 101);
    EXPECT_EQ(1, box.bottom - box.top);
    EXPECT_EQ(0xFF0000u, picture.At(box.left + 50, box.top));
    SkinEngine::TParam* count = FindParam("g.positions_count");
    ASSERT_NE(nullptr, count);
    EXPECT_FLOAT_EQ(2.0f, count->GetValue());
    // A float cannot hold 2147483647, the largest int32_t; the nearest float is 2147483648.
    EXPECT_FLOAT_EQ(2147483648.0f, count->GetInfo().GetMax());
    SkinEngine::TParam* style = FindParam("g.graph_style");
    ASSERT_NE(nullptr, style);
    // The style is published as a number: "curve" reads as 1, and writing 0 below selects dots.
    EXPECT_FLOAT_EQ(1.0f, style->GetValue());
    SkinEngine::TParam* antiAlias = FindParam("g.anti_alias");
    ASSERT_NE(nullptr, antiAlias);
    EXPECT_FLOAT_EQ(0.0f, antiAlias->GetValue());
    SkinEngine::TConstParam* extra = FindConstParam("g.x_extra_pixels");
    ASSERT_NE(nullptr, extra);
    EXPECT_FLOAT_EQ(0.0f, extra->GetValue());
    // Dots style through the published value: two dots remain.
    style->SetValue(0.0f);
    // A new picture is taken because the first one holds the pixels from before the change.
    const RECT dots = CPicture(handle).Drawn();
    EXPECT_EQ(box.left, dots.left);
    EXPECT_EQ(1, dots.bottom - dots.top);
    // The middle of the former line is black again, so the graph was redrawn and not just painted
    // over.
    EXPECT_EQ(0u, CPicture(handle).At(box.left + 50, box.top));
}

TEST_F(SkinSurfaceGraphs, AnXYCurvesGraphWithoutANumberUsesItsDefaultCountAndWithoutIdPublishesNothing)
{
    // "many" is not a number, so the count falls back to 1024. The second graph has no id and so
    // no name to publish under, but it must not make the load fail.
    ASSERT_TRUE(Load(
        R"(<XY_CURVES_GRAPH id="g" x_curve_id="cx" y_curve_id="cy" width="20" height="20" positions_count="many"/>
        <XY_CURVES_GRAPH x_curve_id="cx" y_curve_id="cy" width="20" height="20"/>
        <PARAM id="b" max="10000"/><PARAM_LINK from="g.positions_count" to="b"/>)"))
        << g_reports;
    SkinEngine::TParam* count = FindParam("g.positions_count");
    ASSERT_NE(nullptr, count);
    EXPECT_FLOAT_EQ(1024.0f, count->GetValue());
    EXPECT_EQ(nullptr, FindParam("g.graph_style")) << "only what the skin refers to";
}

TEST_F(SkinSurfaceGraphs, AColourScaleRunsFromItsLowToItsHighColour)
{
    // With 101 columns the offsets run from 0 to 100, so offset 50 is the exact middle of the
    // scale.
    ASSERT_TRUE(Load(R"(<COLOR_SCALE param_info_id="scale.info" width="101" height="10" low_color="#0000FF"
          high_color="#00FF00"/>)"))
        << g_reports;
    const CPicture picture(handle);
    const RECT box = picture.Drawn();
    EXPECT_EQ(101, box.right - box.left);
    EXPECT_EQ(10, box.bottom - box.top);
    EXPECT_EQ(0x0000FFu, picture.At(box.left, box.top + 5));
    // Half way from hue 4 to hue 2 is hue 3: cyan at full value.
    EXPECT_EQ(0x00FFFFu, picture.At(box.left + 50, box.top + 5));
    // The mask keeps the green channel alone, so a small remainder of blue in the last column is
    // accepted.
    EXPECT_EQ(0x00FF00u, picture.At(box.left + 100, box.top) & 0x00FF00u);
}

TEST_F(SkinSurfaceGraphs, AVerticalColourScaleHasItsLowColourAtTheBottom)
{
    // With 51 rows the middle is row 25 counted from either end, so that check holds for both
    // directions; the one at the bottom row decides the orientation. Green is 127 there because
    // half of 255 is 127.5 and the fraction is dropped.
    ASSERT_TRUE(Load(R"(<COLOR_SCALE param_info_id="scale.info" width="4" height="51" orientation="vertical"
          low_color="#FF0000" high_color="#FFFF00"/>)"))
        << g_reports;
    const CPicture picture(handle);
    const RECT box = picture.Drawn();
    ASSERT_EQ(51, box.bottom - box.top);
    EXPECT_EQ(0xFF0000u, picture.At(box.left + 1, box.bottom - 1));
    // Hue 0.5 half way: red 255, green 127.
    EXPECT_EQ(0xFF7F00u, picture.At(box.left + 1, box.top + 25));
}

TEST_F(SkinSurfaceGraphs, ASurfaceColourMapColoursItsCellsWithYUpwards)
{
    // The hue runs from 4 (blue) down to 0 (red), so a value of 0.5 lands on 2. The two corners
    // with the same average must therefore show the same green, and the blue corner at the bottom
    // proves that y grows upwards.
    ASSERT_TRUE(Load(R"(<SURFACE_COLORMAP_2DPLOT surface_id="m" width="11" height="11" low_color="#0000FF"
          high_color="#FF0000"/>)"))
        << g_reports;
    const CPicture picture(handle);
    const RECT box = picture.Drawn();
    ASSERT_EQ(11, box.right - box.left);
    ASSERT_EQ(11, box.bottom - box.top);
    // The average (x + y) / 2: 0 at the bottom left (blue), 1 at the top
    // right (red), 0.5 on the other corners (hue 2: green).
    EXPECT_EQ(0x0000FFu, picture.At(box.left, box.bottom - 1));
    EXPECT_EQ(0x00FF00u, picture.At(box.left, box.top));
    EXPECT_EQ(0x00FF00u, picture.At(box.right - 1, box.bottom - 1));
    // The shift brings the red channel down to the low byte. One step below full red is accepted.
    EXPECT_GE(int(picture.At(box.right - 1, box.top) >> 16), 254);
}

TEST_F(SkinSurfaceGraphs, ACurveGridDrawsOnTheCurvesAxes)
{
    // Five positions over 101 columns leave four gaps of 25, so lines stand at 0, 25, 50, 75 and
    // 100. Three positions over 21 rows put lines at 0, 10 and 20.
    ASSERT_TRUE(Load(R"(<CURVE_GRID curve_id="cy" width="101" height="21" x_positions_count="5"
          y_positions_count="3" color="#0000FF" origin_color="#FF0000"/>)"))
        << g_reports;
    const CPicture picture(handle);
    const RECT box = picture.Drawn();
    ASSERT_EQ(101, box.right - box.left);
    ASSERT_EQ(21, box.bottom - box.top);
    // Row 5 lies between the horizontal lines at 0 and 10, so it shows the vertical lines alone.
    // Column 10, between 0 and 25, does the same for the horizontal ones.
    const int row = box.top + 5;
    // Both axes' defaults are 0 (their minimum): the origin lines at the left
    // and bottom edges, graduations every 25 pixels and at the top.
    EXPECT_EQ(0xFF0000u, picture.At(box.left, row));
    for (int x : {25, 50, 75, 100})
        EXPECT_EQ(0x0000FFu, picture.At(box.left + x, row)) << x;
    EXPECT_EQ(0u, picture.At(box.left + 10, row));
    EXPECT_EQ(0x0000FFu, picture.At(box.left + 10, box.top));
    EXPECT_EQ(0x0000FFu, picture.At(box.left + 10, box.top + 10));
    EXPECT_EQ(0xFF0000u, picture.At(box.left + 10, box.bottom - 1));
}

TEST_F(SkinSurfaceGraphs, PublishedExtraPixelsStartAtTheZoomedWidgetsCurrentValue)
{
    // The values of the x curve run along the horizontal axis of the graph, so the zoom of that
    // curve's y axis adds pixels in x. The surface plot is zoomed in y and publishes
    // y_extra_pixels instead.
    ASSERT_TRUE(Load(
        R"(<XY_CURVES_GRAPH id="g" x_curve_id="cx" y_curve_id="cy" width="101" height="51" x_curve.y_zoom="2"/>
        <CURVE_GRID id="cg" curve_id="cy" width="101" height="51" x_zoom="3"/>
        <SURFACE_COLORMAP_2DPLOT id="m1" surface_id="m" width="11" height="40" y_zoom="1.5"/>
        <PARAM id="d" max="1000"/>
        <PARAM_LINK from="g.x_extra_pixels" to="d"/><PARAM_LINK from="cg.x_extra_pixels" to="d"/>
        <PARAM_LINK from="m1.y_extra_pixels" to="d"/>)"))
        << g_reports;
    // (zoom - 1) x the size given by the element: 1 x 101, 2 x 101, 0.5 x 40.
    const struct
    {
        const char* name;
        float expected;
    } published[] = {
        {"g.x_extra_pixels", 101.0f}, {"cg.x_extra_pixels", 202.0f}, {"m1.y_extra_pixels", 20.0f}};
    for (const auto& value : published)
    {
        SkinEngine::TConstParam* param = FindConstParam(value.name);
        ASSERT_NE(nullptr, param) << value.name;
        // Value and default must both start at the computed size. Without a zoom the same setting
        // is 0, as the first graph test shows.
        EXPECT_FLOAT_EQ(value.expected, param->GetValue()) << value.name;
        EXPECT_FLOAT_EQ(value.expected, param->GetInfo().GetDefault()) << value.name;
    }
}

TEST_F(SkinSurfaceGraphs, ThePreParseRequestsBothCurvesOfAnXYCurvesGraph)
{
    // Objects published only when the skin refers to them (the plug-in's
    // output curves) must be requested under the names the graph binds.
    const std::string path = folder.WriteText(
        "skin.xml", "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<SKIN width=\"50\" height=\"50\">\n"
                    "<XY_CURVES_GRAPH x_curve_id=\"dsp.output_curve0\" y_curve_id=\"dsp.output_curve1\"/>\n"
                    "</SKIN>\n");
    // Built by hand and not through Load, because the requests must be known from the file alone,
    // before any object is added or a window is created.
    window = std::make_unique<SkinEngine::CGUISkinWindow>();
    SkinEngine::ISkinModelExposure* exposure = window->LoadSkinFile(path.c_str());
    ASSERT_NE(nullptr, exposure);
    // Neither AddCurve nor Create has run at this point, so the names can come only from the
    // attributes of the skin file. The owner of the objects can thus ask which ones to provide
    // before adding them.
    EXPECT_TRUE(exposure->IsNameRequested("dsp.output_curve0"));
    EXPECT_TRUE(exposure->IsNameRequested("dsp.output_curve1"));
    EXPECT_NE(0u, exposure->GetCurveRequestMask("dsp.output_curve1"));
}
