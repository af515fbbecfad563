// A curve graph of a skin bound to the product block's response curve as the
// editor publishes it ("dsp.output_curve1", the mid chain's gain in dB): it
// follows the block when a parameter changes and the plug-in core hands the
// new curve over, and holds its picture while the curve's ".paused" switch is
// set.

#include <gtest/gtest.h>

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "Orvel/Audio/DSP/ParamsValues.h"
#include "Orvel/Audio/Plugin/OutputCurveFactories.h"
#include "Orvel/Audio/Plugin/PluginGUIConnections.h"
#include "Orvel/Audio/Plugin/PluginObjects.h"
#include "Orvel/GUI/WidgetAdapter_win32.h"
#include "Orvel/SkinEngine/ConnectCommands.h"
#include "Orvel/SkinEngine/GUISkinWindow_win32.h"
#include "Orvel/SkinEngine/ParseReport.h"
#include "PluginModelTestSupport.h"
#include "PluginsFilters/StereoTonvar.h"
#include "Support/SkinTestFiles.h"
#include "Support/SkinWidgetTestSupport_win32.h"

using namespace Orvel;
using SkinWidgetTests::CollectReport;
using SkinWidgetTests::g_reports;
using SkinWidgetTests::HostProcedure;
using SkinWidgetTests::PrintClientTree;

namespace
{

constexpr int kWidth = 240;
constexpr int kHeight = 160;
// The block's input "Pre (M)", the mid chain's input gain.
constexpr int kMidInputGain = 6;

void Pump(DWORD ms)
{
    const DWORD start = GetTickCount();
    while (GetTickCount() - start < ms)
    {
        MSG message;
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE))
        {
            TranslateMessage(&message);
            DispatchMessageA(&message);
        }
        Sleep(5);
    }
}

// The rows of column 'x' of the window's picture in the curve's colour.
std::vector<int> CurveRows(HWND window, int x)
{
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = kWidth;
    info.bmiHeader.biHeight = -kHeight;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(dc, bitmap);
    PrintClientTree(dc, window, window);
    GdiFlush();
    std::vector<int> rows;
    if (bits)
        for (int y = 0; y < kHeight; ++y)
            if ((static_cast<const uint32_t*>(bits)[size_t(y) * kWidth + size_t(x)] & 0xFFFFFF) == 0xFF0000u)
                rows.push_back(y);
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
    return rows;
}

// The row of a flat response of 'dB' on the graph's axis -40 to 40 dB.
int RowOf(float dB)
{
    const double position = (double(dB) + 40.0) / 80.0;
    return kHeight - int(position * (kHeight - 1) + 0.5) - 1;
}

class OutputCurveGraph : public ::testing::Test
{
protected:
    OutputCurveGraph() : inputs({"Bypass"})
    {
        block.Initialize(44100.0, nullptr, true);
        Audio::DSP::IFilter& filter = block;
        factories = std::make_unique<Audio::Plugin::CConstMTCaptureCurveFactories>(
            filter.GetOutputCurvesInfo(), filter.GetOutputCurves(), nullptr);
        connections.inputParams = inputs.Inputs();
        connections.outputCurves = factories.get();
        const Audio::DSP::IConstParamsInfo& info = filter.GetInputParamsInfo();
        values = std::make_unique<Audio::DSP::CParamsValues>(info.GetCount());
        for (int i = 0; i < info.GetCount(); ++i)
            values->SetValue(i, info.GetAt(i)->GetDefault());

        g_reports.clear();
        previous = SkinEngine::SetSkinParseReportPresenter(&CollectReport);
        WNDCLASSA windowClass = {};
        windowClass.lpfnWndProc = &HostProcedure;
        windowClass.hInstance = GetModuleHandleA(nullptr);
        windowClass.lpszClassName = "TonvarOutputCurveGraphHost";
        RegisterClassA(&windowClass);
        host =
            CreateWindowExA(0, "TonvarOutputCurveGraphHost", "curve", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0,
                            kWidth + 40, kHeight + 60, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
    }
    ~OutputCurveGraph() override
    {
        window.reset();
        DestroyWindow(host);
        SkinEngine::SetSkinParseReportPresenter(previous);
    }

    // The skin, with the plug-in's objects published between its two passes
    // as the editor does.
    bool Load(const std::string& body)
    {
        const std::string path = folder.WriteText(
            "skin.xml", "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<SKIN width=\"" +
                            std::to_string(kWidth) + "\" height=\"" + std::to_string(kHeight) +
                            "\" background_color=\"#000000\">\n" + body + "\n</SKIN>\n");
        window = std::make_unique<SkinEngine::CGUISkinWindow>();
        if (!window->LoadSkinFile(path.c_str()))
            return false;
        SkinEngine::CSkinModel& model = window->GetSkinModel();
        Audio::Plugin::ExposePluginObjects(connections, model, model.GetExposure(), nullptr, nullptr);
        return window->Create(GUI::CWidgetAdapter::WidgetFromHandle(host), path.c_str()) &&
               window->IsSkinLoaded();
    }

    // A parameter change as the host makes it: the block takes the values,
    // its outputs are updated and the core hands the changed curves over.
    void SetInput(int index, float value)
    {
        values->SetValue(index, value);
        Audio::DSP::IFilter& filter = block;
        filter.SetInputParams(*values);
        filter.UpdateOutputs();
        factories->PublishDirtyCurves(filter.GetOutputCurves(), filter.GetOutputCurvesDirty());
    }

    SkinEngine::TParam* Paused()
    {
        return SkinEngine::GetTypedObject<SkinEngine::TParam>(window->GetSkinModel().GetDynamicObjects(),
                                                              "dsp.output_curve1.paused");
    }

    PluginsFilters::CWideningTonvar block;
    PluginModelTest::CParams inputs;
    std::unique_ptr<Audio::Plugin::CConstMTCaptureCurveFactories> factories;
    std::unique_ptr<Audio::DSP::CParamsValues> values;
    Audio::Plugin::CGUIConnections connections;
    SkinTestFiles::CTempFolder folder;
    std::unique_ptr<SkinEngine::CGUISkinWindow> window;
    HWND host = nullptr;
    SkinEngine::SkinParseReportPresenter previous = nullptr;
};

} // namespace

TEST_F(OutputCurveGraph, FollowsTheBlocksResponseAndHoldsWhilePaused)
{
    Audio::DSP::IFilter& filter = block;
    const DataModel::Objects::IConstParamInfo& gain = *filter.GetInputParamsInfo().GetAt(kMidInputGain);
    ASSERT_NE(std::string(gain.GetName()).find("Pre"), std::string::npos) << gain.GetName();
    ASSERT_STREQ(filter.GetOutputCurvesInfo().GetAt(1)->GetYInfo().GetUnit(), "dB");
    const float high = gain.GetMax() > 12.0f ? 12.0f : gain.GetMax();
    const float low = gain.GetMin() < -12.0f ? -12.0f : gain.GetMin();

    ASSERT_TRUE(
        Load("<CURVE_GRAPH curve_id=\"dsp.output_curve1\" x_scale=\"log\" width=\"240\" height=\"160\" "
             "color=\"#FF0000\" anti_alias=\"false\"/>"
             "<PARAM id=\"hold\" min=\"0\" max=\"1\"/>"
             "<PARAM_LINK from=\"dsp.output_curve1.paused\" to=\"hold\"/>"))
        << g_reports;
    Pump(200);
    // Flat at the defaults: 0 dB in the middle, at every frequency.
    for (int x : {0, 60, 120, 230})
        EXPECT_EQ(CurveRows(window->GetHandle(), x), std::vector<int>{RowOf(0.0f)}) << x;

    // The host raises the mid chain's input gain: the whole response moves up by it.
    SetInput(kMidInputGain, high);
    Pump(300);
    for (int x : {0, 120, 230})
        EXPECT_EQ(CurveRows(window->GetHandle(), x), std::vector<int>{RowOf(high)}) << x;

    // Paused: the graph keeps its picture whatever the block does.
    SkinEngine::TParam* paused = Paused();
    ASSERT_NE(paused, nullptr);
    paused->SetValue(1.0f);
    Pump(100);
    SetInput(kMidInputGain, low);
    Pump(300);
    EXPECT_EQ(CurveRows(window->GetHandle(), 120), std::vector<int>{RowOf(high)});

    // Running again, it catches up with the block.
    paused->SetValue(0.0f);
    Pump(300);
    EXPECT_EQ(CurveRows(window->GetHandle(), 120), std::vector<int>{RowOf(low)});
}

TEST_F(OutputCurveGraph, APeakOfTheBlockLandsAtItsFrequencyAndGain)
{
    Audio::DSP::IFilter& filter = block;
    const Audio::DSP::IConstParamsInfo& info = filter.GetInputParamsInfo();
    auto find = [&](const char* name)
    {
        for (int i = 0; i < info.GetCount(); ++i)
            if (std::string(info.GetAt(i)->GetName()) == name)
                return i;
        return -1;
    };
    const int active = find("Band 1 Active (M)");
    const int frequency = find("Freq 1 (M)");
    const int gain = find("Gain 1 (M)");
    ASSERT_TRUE(active >= 0 && frequency >= 0 && gain >= 0);

    ASSERT_TRUE(
        Load("<CURVE_GRAPH curve_id=\"dsp.output_curve1\" x_scale=\"log\" width=\"240\" height=\"160\" "
             "color=\"#FF0000\" anti_alias=\"false\"/>"))
        << g_reports;
    // Column 120 of the log axis 20 Hz .. 22 kHz (the curve's x axis) is
    // 20 * 1100^(120 / 239) Hz; a +12 dB peak centred there reaches 12 dB in
    // that column and falls off on both sides.
    const double column = 120.0;
    SetInput(active, 1.0f);
    SetInput(frequency, float(20.0 * std::pow(1100.0, column / 239.0)));
    SetInput(gain, 12.0f);
    Pump(300);
    const std::vector<int> peak = CurveRows(window->GetHandle(), 120);
    ASSERT_EQ(peak.size(), 1u);
    EXPECT_EQ(peak[0], RowOf(12.0f));
    for (int x : {60, 100, 140, 180})
    {
        const std::vector<int> rows = CurveRows(window->GetHandle(), x);
        ASSERT_FALSE(rows.empty()) << x;
        EXPECT_GT(rows.front(), peak[0]) << x;
    }
}
