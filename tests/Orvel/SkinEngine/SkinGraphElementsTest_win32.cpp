// The SKIN elements of the curve graph, the grid and the rulers, read from
// skin files written by the tests and drawn in a window whose picture is
// read back from a DIB section.

#include <gtest/gtest.h>

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Orvel/CoreUtilities/MemMessageLog.h"
#include "Orvel/DataModel/Objects/CaptureCurve.h"
#include "Orvel/DataModel/Objects/CaptureParam.h"
#include "Orvel/GUI/WidgetAdapter_win32.h"
#include "Orvel/Math/AffineFunction.h"
#include "Orvel/Math/ConstantFunction.h"
#include "Orvel/SkinEngine/ConnectCommands.h"
#include "Orvel/SkinEngine/GUISkinWindow_win32.h"
#include "Orvel/SkinEngine/ParseReport.h"
#include "Support/SkinTestFiles.h"
#include "Support/SkinWidgetTestSupport_win32.h"

using namespace Orvel;
using DataModel::Objects::CCaptureCurve;
using DataModel::Objects::CParamInfo;
using SkinWidgetTests::CollectReport;
using SkinWidgetTests::g_reports;
using SkinWidgetTests::HostProcedure;

namespace
{

// Rows and columns in the tests are worked out from this size: the last column is 239 and the last
// row 159.
constexpr int kWidth = 240;
constexpr int kHeight = 160;

using CPicture = SkinWidgetTests::TPicture<kWidth, kHeight>;

// A curve with the x axis 0 to 100 (default 0) and the y axis 0 to 10 (default 5).
std::unique_ptr<CCaptureCurve> MakeCurve(const Math::IFunction& function)
{
    auto curve = std::make_unique<CCaptureCurve>();
    const CParamInfo x(DataModel::Objects::eParamContinuous, 0.0f, 100.0f, 0.0f, "x", "", "");
    const CParamInfo y(DataModel::Objects::eParamContinuous, 0.0f, 10.0f, 5.0f, "y", "", "");
    curve->GetOwnInfo() = DataModel::Objects::CCurveInfo("curve", "", x, y);
    curve->SetValue(function);
    return curve;
}

// Each test gets its own host window, temporary folder and skin window. AddCurve and AddParam must
// come before Load, because Load gives the model just the objects held at that moment, and Picture
// and Published need the window that Load creates.
class SkinGraphElements : public ::testing::Test
{
protected:
    SkinGraphElements()
    {
        // The report text is a global shared by the tests, so what an earlier test left there
        // would break the checks for an empty report.
        g_reports.clear();
        previousPresenter = SkinEngine::SetSkinParseReportPresenter(&CollectReport);
        WNDCLASSA windowClass = {};
        windowClass.lpfnWndProc = &HostProcedure;
        windowClass.hInstance = GetModuleHandleA(nullptr);
        windowClass.lpszClassName = "OrvelSkinGraphElementsHost";
        // The class is registered for each test under the same name. Once it exists the call fails
        // and changes nothing, so its result is not looked at and the window is created by name.
        RegisterClassA(&windowClass);
        // The size passed here is the outer one, so 40 and 60 pixels are added to leave room for
        // the frame and caption around the 240 x 160 skin.
        host =
            CreateWindowExA(0, "OrvelSkinGraphElementsHost", "skin", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10,
                            kWidth + 40, kHeight + 60, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
    }
    ~SkinGraphElements() override
    {
        // The skin window was created inside the host, and destroying a host destroys its child
        // windows too. Members die after this body has run, so without the reset the object would
        // outlive its own window.
        window.reset();
        DestroyWindow(host);
        SkinEngine::SetSkinParseReportPresenter(previousPresenter);
    }

    // The body inside a black SKIN of the test's size, with the curves and
    // parameters added under their ids; true when the skin loaded.
    bool Load(const std::string& body)
    {
        // The black background makes a pixel value of 0 mean that nothing was drawn there, and the
        // white text colour is what elements show when they get no valid colour of their own.
        const std::string path = folder.WriteText(
            "skin.xml", "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<SKIN width=\"" +
                            std::to_string(kWidth) + "\" height=\"" + std::to_string(kHeight) +
                            "\" background_color=\"#000000\" text_color=\"#FFFFFF\">\n" + body +
                            "\n</SKIN>\n");
        window = std::make_unique<SkinEngine::CGUISkinWindow>();
        // The order matters: the file is read into the window first, then the objects are added to
        // its model, and Create runs last, when the ids named in the skin can be found there.
        if (!window->LoadSkinFile(path.c_str()))
            return false;
        // The model gets plain pointers; the curves stay owned by the fixture's vector.
        for (auto& [id, curve] : curves)
            window->GetSkinModel().AddCurve(id.c_str(), curve.get(), 7, 0);
        for (auto& [id, param] : params)
            window->GetSkinModel().AddParam(id.c_str(), param.get(), 7, 0);
        // Both conditions are needed, as a window handle alone does not tell that the skin inside
        // it was accepted. A skin that gives a mere warning still returns true.
        const bool created = window->Create(GUI::CWidgetAdapter::WidgetFromHandle(host), path.c_str());
        return created && window->IsSkinLoaded();
    }
    CCaptureCurve& AddCurve(const char* id, const Math::IFunction& function)
    {
        curves.emplace_back(id, MakeCurve(function));
        // The reference is to the object behind the unique_ptr, so it stays valid when later
        // additions make the vector move its elements.
        return *curves.back().second;
    }
    DataModel::Objects::CCaptureParam& AddParam(const char* id, float min, float max, float def)
    {
        auto param = std::make_unique<DataModel::Objects::CCaptureParam>();
        param->GetOwnInfo().SetMin(min);
        param->GetOwnInfo().SetMax(max);
        param->GetOwnInfo().SetDefault(def);
        // The parameter starts at its default, so a test knows its value before anything is drawn.
        param->SetValue(def);
        params.emplace_back(id, std::move(param));
        return *params.back().second;
    }
    CPicture Picture() { return CPicture(window->GetHandle()); }
    DataModel::TIConstCaptureObject<float, DataModel::Objects::IConstParamInfo>* Published(const char* id)
    {
        // The result is null when the model has no such object under the id, which the tests use
        // to tell whether a value was published.
        return SkinEngine::GetTypedObject<SkinEngine::TConstParam>(window->GetSkinModel().GetDynamicObjects(),
                                                                   id);
    }

    SkinTestFiles::CTempFolder folder;
    // The curves and parameters are declared before the window so that they are destroyed after
    // it, since its model points to them.
    std::vector<std::pair<std::string, std::unique_ptr<CCaptureCurve>>> curves;
    std::vector<std::pair<std::string, std::unique_ptr<DataModel::Objects::CCaptureParam>>> params;
    std::unique_ptr<SkinEngine::CGUISkinWindow> window;
    HWND host = nullptr;
    SkinEngine::SkinParseReportPresenter previousPresenter = nullptr;
};

} // namespace

TEST_F(SkinGraphElements, CurveGraphDrawsItsCurveInItsColourAtItsPlace)
{
    // A line y = x / 10 filling the skin, not anti-aliased: sample i at
    // (i, 160 - round(i / 239 * 159) - 1).
    AddCurve("c", Math::CAffineFunction(0.1f, 0.0f));
    ASSERT_TRUE(Load("<CURVE_GRAPH curve_id=\"c\" width=\"240\" height=\"160\" color=\"#FF0000\" "
                     "anti_alias=\"false\"/>"))
        << g_reports;
    const CPicture picture = Picture();
    // Adding 0.5 before the cut to int rounds to the nearest row. Sample 60 gives 39.9, rounded to
    // 40, so row 160 - 40 - 1 = 119; sample 0 gives the bottom row 159.
    auto row = [](int i) { return 160 - int(i / 239.0 * 159.0 + 0.5) - 1; };
    for (int i : {0, 30, 60, 120, 238})
        EXPECT_EQ(picture.At(i, row(i)), 0xFF0000u) << i;
    // Three rows above and below the line are still background, so the graph is a thin line and
    // not a filled area.
    EXPECT_EQ(picture.At(60, row(60) - 3), 0u);
    EXPECT_EQ(picture.At(60, row(60) + 3), 0u);
}

TEST_F(SkinGraphElements, CurveGraphAttributesFallBackToTheirDefaults)
{
    // Colour without '#' keeps the text colour (white); "BarGraph" is no bar
    // graph; "FALSE" keeps anti-aliasing on; a sample rate that is no number
    // keeps 1.
    AddCurve("c", Math::CConstantFunction(5.0f));
    // The PARAM_LINK is there to refer to g.anti_alias, because a value is published when the skin
    // refers to it; the PARAM gives the link its target.
    ASSERT_TRUE(Load("<CURVE_GRAPH id=\"g\" curve_id=\"c\" width=\"240\" height=\"160\" color=\"00FF00\" "
                     "graph_style=\"BarGraph\" anti_alias=\"FALSE\" sample_rate=\"fast\"/>"
                     "<PARAM_LINK from=\"g.anti_alias\" to=\"aa\"/>"
                     "<PARAM id=\"aa\" min=\"0\" max=\"1\"/>"))
        << g_reports;
    auto* antiAlias = Published("g.anti_alias");
    ASSERT_NE(antiAlias, nullptr);
    EXPECT_EQ(antiAlias->GetValue(), 1.0f);
    // A white line (not a bar) at y = 160 - round(0.5 * 159) - 1 = 79.
    const CPicture picture = Picture();
    // Anti-aliasing may spread the line over neighbouring rows, so its exact brightness is not
    // tested. Equal green and blue bytes mean white or grey, while the colour 00FF00 would give
    // 0xFF against 0.
    EXPECT_NE(picture.At(120, 79), 0u);
    EXPECT_EQ((picture.At(120, 79) >> 8) & 0xFFu, picture.At(120, 79) & 0xFFu) << "grey or white, not green";
    // A bar would reach from the line towards one side, so background on both sides rules it out.
    EXPECT_EQ(picture.At(120, 70), 0u);
    EXPECT_EQ(picture.At(120, 90), 0u);
}

TEST_F(SkinGraphElements, PublishedValuesOfAGraph)
{
    AddCurve("c", Math::CConstantFunction(5.0f));
    // A zoom of 2 makes the 150-pixel graph 300 pixels wide, which leaves 150 * (2 - 1) = 150
    // pixels beyond its width.
    ASSERT_TRUE(Load("<CURVE_GRAPH id=\"g\" curve_id=\"c\" width=\"150\" height=\"40\" x_zoom=\"2\"/>"
                     "<PARAM_LINK from=\"g.x_extra_pixels\" to=\"xp\"/>"
                     "<PARAM_LINK from=\"g.anti_alias\" to=\"aa\"/>"
                     "<PARAM id=\"xp\" min=\"0\" max=\"1000\"/><PARAM id=\"aa\" min=\"0\" max=\"1\"/>"))
        << g_reports;
    auto* extra = Published("g.x_extra_pixels");
    ASSERT_NE(extra, nullptr);
    EXPECT_EQ(extra->GetValue(), 150.0f);
    EXPECT_EQ(extra->GetInfo().GetType(), DataModel::Objects::eParamInteger);
    // This is 2 to the power 31, the nearest float to the largest 32-bit int, 2147483647, which a
    // float can't hold exactly.
    EXPECT_EQ(extra->GetInfo().GetMax(), 2147483648.0f);
    // Not referred to: not published.
    EXPECT_EQ(Published("g.y_extra_pixels"), nullptr);
    // Asked for as TParam and not through Published, which returns the read-only type, because the
    // test writes to it.
    auto* antiAlias = SkinEngine::GetTypedObject<SkinEngine::TParam>(
        window->GetSkinModel().GetDynamicObjects(), "g.anti_alias");
    ASSERT_NE(antiAlias, nullptr);
    antiAlias->SetValue(0.0f);
    EXPECT_EQ(antiAlias->GetValue(), 0.0f);
    antiAlias->SetValue(1.0f);
    EXPECT_EQ(antiAlias->GetValue(), 1.0f);
}

TEST_F(SkinGraphElements, GridLinesAndTheirColours)
{
    // y axis 0..10 default 5 with 5 positions on the skin's 240 x 160: rows
    // 160 - round(p * 159) - 1 = 0, 40, 119, 159 in red, the origin 79 in
    // green; no x axis, no vertical lines, no message.
    AddParam("py", 0.0f, 10.0f, 5.0f);
    // Five positions on 0 to 10 are 0, 2.5, 5, 7.5 and 10. The default 5 falls on the third, so
    // that row takes the origin colour instead of red: 0.5 * 159 = 79.5 rounds to 80, giving row
    // 79.
    ASSERT_TRUE(Load("<GRID y_param_info_id=\"py.info\" y_positions_count=\"5\" width=\"240\" height=\"160\" "
                     "color=\"#FF0000\" origin_color=\"#00FF00\"/>"))
        << g_reports;
    EXPECT_EQ(g_reports, "");
    const CPicture picture = Picture();
    // The whole column is scanned and the full lists compared, so a line too many fails the test
    // as well as a missing one.
    std::vector<int> red, green;
    for (int y = 0; y < kHeight; ++y)
    {
        if (picture.At(60, y) == 0xFF0000u)
            red.push_back(y);
        if (picture.At(60, y) == 0x00FF00u)
            green.push_back(y);
    }
    EXPECT_EQ(red, (std::vector<int>{0, 40, 119, 159}));
    EXPECT_EQ(green, (std::vector<int>{79}));
    // Row 5 lies between the lines at 0 and 40, so anything drawn on it would belong to a vertical
    // line.
    for (int x = 0; x < kWidth; ++x)
        EXPECT_EQ(picture.At(x, 5), 0u) << x;
}

TEST_F(SkinGraphElements, GridWithoutAxesWarnsAndDrawsNothing)
{
    // A warning: the skin still loads.
    EXPECT_TRUE(Load("<GRID width=\"50\" height=\"50\" color=\"#FF0000\"/>"));
    int red = 0;
    for (uint32_t pixel : Picture().pixels)
        red += pixel == 0xFF0000u;
    EXPECT_EQ(red, 0);
    EXPECT_NE(g_reports.find("GRID, not connected to any parameter information (x or y)"), std::string::npos)
        << g_reports;
}

TEST_F(SkinGraphElements, GridSubdivisionsTakeTheGraduationColourByDefault)
{
    AddParam("px", 0.0f, 100.0f, 0.0f);
    // Three positions make two intervals and one subdivision halves each of them. No subdivision
    // colour is given, so all four lines must come out blue.
    ASSERT_TRUE(Load("<GRID x_param_info_id=\"px.info\" x_positions_count=\"3\" x_subdiv_count=\"1\" "
                     "width=\"240\" height=\"160\" color=\"#0000FF\" origin_color=\"#00FF00\"/>"))
        << g_reports;
    // Graduations at round(0.5 * 239) = 120 and 239, subdivisions
    // round(0.25 * 239) = 60 before each (60, 179), the origin at 0.
    const CPicture picture = Picture();
    std::vector<int> blue;
    for (int x = 0; x < kWidth; ++x)
        if (picture.At(x, 10) == 0x0000FFu)
            blue.push_back(x);
    EXPECT_EQ(blue, (std::vector<int>{60, 120, 179, 239}));
    // The origin lies on the first graduation and covers it in green, which is why column 0 is not
    // among the blue ones.
    EXPECT_EQ(picture.At(0, 10), 0x00FF00u);
}

TEST_F(SkinGraphElements, RulerMarginsAndCurveScales)
{
    AddParam("p", 0.0f, 100.0f, 0.0f);
    AddCurve("c", Math::CConstantFunction(5.0f));
    // The ruler has its own red while the scales name no colour and take the skin's white text
    // colour, so the two counts tell them apart.
    ASSERT_TRUE(
        Load("<COLUMN><RULER param_info_id=\"p.info\" positions_count=\"3\" width=\"200\" margin=\"4\" "
             "color=\"#FF0000\"/>"
             "<CURVE_XSCALE curve_id=\"c\" x_positions_count=\"2\" width=\"200\" height=\"16\"/>"
             "<CURVE_YSCALE curve_id=\"c\" y_positions_count=\"3\" width=\"40\" height=\"60\"/></COLUMN>"))
        << g_reports;
    EXPECT_EQ(g_reports, "");
    const CPicture picture = Picture();
    // The ruler's labels are drawn in red somewhere, the scales' in white.
    int red = 0, white = 0;
    // Pixels of the exact colour are counted wherever they are, so the test does not depend on the
    // position or shape of the labels.
    for (uint32_t pixel : picture.pixels)
    {
        red += pixel == 0xFF0000u;
        white += pixel == 0xFFFFFFu;
    }
    EXPECT_GT(red, 0);
    EXPECT_GT(white, 0);
}
