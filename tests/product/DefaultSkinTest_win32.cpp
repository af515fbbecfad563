// The product's default skin (the build tree's copy with its generated
// images) over the parameters of the product's block, published under the
// names the editor gives them.

#include <gtest/gtest.h>

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <fstream>
#include <map>
#include <memory>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "Orvel/DataModel/Objects/Action.h"
#include "Orvel/DataModel/Objects/CaptureCurve.h"
#include "Orvel/DataModel/Objects/CaptureParam.h"
#include "Orvel/GUI/WidgetAdapter_win32.h"
#include "Orvel/SkinEngine/GUISkinWindow_win32.h"
#include "Orvel/SkinEngine/ParseReport.h"
#include "PluginsFilters/StereoTonvar.h"

#ifndef TONVAR_DEFAULT_SKIN_DIR
#error "TONVAR_DEFAULT_SKIN_DIR names the build tree's default skin folder"
#endif

using namespace Orvel;

namespace
{

// A parameter that counts how often its change event was asked for: every
// widget that binds it subscribes to it.
class CWatchedParam : public DataModel::Objects::CCaptureParam
{
public:
    // A null info gives the fixed description of the Bypass switch: range 0 to 1, default 0, and
    // no SetValue call. Otherwise the fields are copied one by one into the parameter's own info,
    // so the test needs the source only while this constructor runs.
    explicit CWatchedParam(const DataModel::Objects::IConstParamInfo* info)
    {
        DataModel::Objects::CParamInfo& own = GetOwnInfo();
        if (info)
        {
            own.SetName(info->GetName());
            own.SetType(info->GetType());
            own.SetMin(info->GetMin());
            own.SetMax(info->GetMax());
            own.SetDefault(info->GetDefault());
            own.SetUnit(info->GetUnit());
            // The type and range are set by now; the parameter starts at its default, as the block
            // describes it.
            SetValue(info->GetDefault());
        }
        else
        {
            own.SetName("Bypass");
            own.SetType(DataModel::Objects::eParamSwitch);
            own.SetMin(0);
            own.SetMax(1);
            own.SetDefault(0);
        }
    }
    // Counts requests for the event, not listeners, and then hands out the base class's event so
    // that subscribing works as usual. One widget may ask more than once, so the test compares the
    // counter with 0 and not with an exact number.
    Core::IEventProvider& GetValueChangedEvent() override
    {
        ++asked;
        return CCaptureParam::GetValueChangedEvent();
    }
    int asked = 0;
};

// A curve that counts how often its change event was asked for, as the
// parameters above.
class CWatchedCurve : public DataModel::Objects::CCaptureCurve
{
public:
    CWatchedCurve(const DataModel::Objects::IConstCurveInfo& info, const Math::IFunction& function)
    {
        // The description is assigned as a whole, before the function that the curve holds as its
        // value.
        GetOwnInfo() = info;
        SetValue(function);
    }
    Core::IEventProvider& GetValueChangedEvent() override
    {
        ++asked;
        return CCaptureCurve::GetValueChangedEvent();
    }
    int asked = 0;
};

// The parse reports (their boxes are answered here): shown only for errors
// and warnings.
std::string g_reports;

// Appends, so several reports of one run end up in one text, each as "title: text" and a line
// break. A null title or text counts as empty, since building a std::string from a null pointer is
// not allowed.
void CollectReport(GUI::NativeWindowHandle, const char* text, const char* title, GUI::EMessageBoxIcon)
{
    g_reports += std::string(title ? title : "") + ": " + (text ? text : "") + "\n";
}

LRESULT CALLBACK HostProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return DefWindowProcA(window, message, wParam, lParam);
}

} // namespace

// Publishes the block's parameters and curves in a real skin window and then looks at the
// counters: a parameter whose event nobody asked for during Create has no widget. The order is
// fixed: load the file, fill the model, reset the counters, create the window, check.
TEST(DefaultSkin, LoadsWithoutErrorsOrWarningsAndBindsEveryParameterOfTheBlock)
{
    // the build tree's path as a full path of this system (a drive letter under wine)
    char full[MAX_PATH] = {};
    GetFullPathNameA((std::string(TONVAR_DEFAULT_SKIN_DIR) + "/default.xml").c_str(), MAX_PATH, full,
                     nullptr);
    const std::string path = full;
    // Stops here and prints the full path when the skin file is missing, before a window class or
    // window exists.
    ASSERT_NE(INVALID_FILE_ATTRIBUTES, GetFileAttributesA(path.c_str())) << path;

    const PluginsFilters::CWideningTonvar block;
    const Audio::DSP::IConstParamsInfo& inputInfo = block.GetInputParamsInfo();
    const Audio::DSP::IConstParamsInfo& outputInfo = block.GetOutputParamsInfo();
    ASSERT_GT(inputInfo.GetCount(), 0);
    ASSERT_GT(outputInfo.GetCount(), 0);

    // "dsp.input0" is "Bypass", then the block's inputs; "dsp.output%d" its outputs.
    std::vector<std::unique_ptr<CWatchedParam>> inputs, outputs;
    // The extra entry shifts the block's inputs by one: GetAt(0) lands in inputs[1] and is
    // published as "dsp.input1". The outputs have no such entry, so GetAt(0) there is
    // "dsp.output0".
    inputs.push_back(std::make_unique<CWatchedParam>(nullptr));
    for (int i = 0; i < inputInfo.GetCount(); ++i)
        inputs.push_back(std::make_unique<CWatchedParam>(inputInfo.GetAt(i)));
    for (int i = 0; i < outputInfo.GetCount(); ++i)
        outputs.push_back(std::make_unique<CWatchedParam>(outputInfo.GetAt(i)));
    // "dsp.output_curve%d": the block's curves, the mid chain's first, then the side chain's.
    const Audio::DSP::IConstCurvesInfo& curveInfo = block.GetOutputCurvesInfo();
    // Each curve gets its description and its current function from the same index of the block,
    // so position i here is also the number in the published name.
    std::vector<std::unique_ptr<CWatchedCurve>> curves;
    for (int i = 0; i < curveInfo.GetCount(); ++i)
        curves.push_back(
            std::make_unique<CWatchedCurve>(*curveInfo.GetAt(i), block.GetOutputCurves().GetValue(i)));

    WNDCLASSA windowClass = {};
    windowClass.lpfnWndProc = &HostProcedure;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.lpszClassName = "TonvarDefaultSkinHost";
    RegisterClassA(&windowClass);
    HWND host = CreateWindowExA(0, "TonvarDefaultSkinHost", "default skin", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                                0, 0, 1300, 860, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(nullptr, host);
    {
        g_reports.clear();
        // Installed before the file is loaded, so that reports of the loading are collected as
        // well as those of the creation. The former presenter is kept to be put back at the end.
        const SkinEngine::SkinParseReportPresenter previous =
            SkinEngine::SetSkinParseReportPresenter(&CollectReport);
        // Declared in an inner block and after the parameters and curves, so it is destroyed
        // before them and before the host window. The model holds plain pointers to these objects,
        // which therefore have to outlive it.
        SkinEngine::CGUISkinWindow window;
        ASSERT_NE(nullptr, window.LoadSkinFile(path.c_str())) << g_reports;
        SkinEngine::CSkinModel& model = window.GetSkinModel();
        for (size_t i = 0; i < inputs.size(); ++i)
            ASSERT_TRUE(model.AddParam(("dsp.input" + std::to_string(i)).c_str(), inputs[i].get(), 7, 0));
        for (size_t i = 0; i < outputs.size(); ++i)
            ASSERT_TRUE(model.AddParam(("dsp.output" + std::to_string(i)).c_str(), outputs[i].get(), 7, 0));
        for (size_t i = 0; i < curves.size(); ++i)
            ASSERT_TRUE(
                model.AddCurve(("dsp.output_curve" + std::to_string(i)).c_str(), curves[i].get(), 7, 0));
        // The actions, like the parameters and curves, go into the model between loading and
        // Create, so the whole set is there when Create runs.
        for (const char* action : {"OpenMenu", "Undo", "Redo", "LoadPreset", "SavePreset", "DisplayAbout"})
            model.AddAction(action, new DataModel::Objects::CAction(), 1);
        // Filling the model may already have asked for the events. From zero, only what happens
        // from Create onwards counts as a binding.
        for (auto& p : inputs)
            p->asked = 0;
        for (auto& p : outputs)
            p->asked = 0;
        for (auto& c : curves)
            c->asked = 0;

        const bool created = window.Create(GUI::CWidgetAdapter::WidgetFromHandle(host), path.c_str());
        EXPECT_TRUE(created);
        EXPECT_TRUE(window.IsSkinLoaded());
        EXPECT_EQ("", g_reports) << "no error and no warning";

        // These expectations do not stop the test, so one run lists all unbound parameters, each
        // with its published name and its own name.
        for (size_t i = 0; i < inputs.size(); ++i)
            EXPECT_GT(inputs[i]->asked, 0)
                << "dsp.input" << i << " (" << inputs[i]->GetInfo().GetName() << ") is bound by no widget";
        for (size_t i = 0; i < outputs.size(); ++i)
            EXPECT_GT(outputs[i]->asked, 0)
                << "dsp.output" << i << " (" << outputs[i]->GetInfo().GetName() << ") is shown by no widget";

        // the frequency responses in dB of the mid chain (curve 1) and of the side chain (curve 10)
        ASSERT_GT(curves.size(), 10u);
        // The size check above makes the indices 1 and 10 valid. The names and units are checked
        // first, so that the two counters below are known to belong to the responses and not to
        // other curves.
        EXPECT_NE(std::string(curves[1]->GetInfo().GetName()).find("Gain dB"), std::string::npos)
            << curves[1]->GetInfo().GetName();
        EXPECT_STREQ(curves[1]->GetInfo().GetYInfo().GetUnit(), "dB");
        EXPECT_STREQ(curves[10]->GetInfo().GetYInfo().GetUnit(), "dB");
        EXPECT_NE(std::string(curves[10]->GetInfo().GetName()).find("(S)"), std::string::npos)
            << curves[10]->GetInfo().GetName();
        EXPECT_GT(curves[1]->asked, 0) << "the mid chain's response is shown by no graph";
        EXPECT_GT(curves[10]->asked, 0) << "the side chain's response is shown by no graph";

        // a fixed size that fits a 1280 x 800 screen
        const Graphics::C2DSize size = window.GetSize();
        // The limits are inclusive: a skin of exactly 1280 x 800 passes, one of 1281 x 800 does
        // not.
        EXPECT_GT(size.width, 0);
        EXPECT_GT(size.height, 0);
        EXPECT_LE(size.width, 1280);
        EXPECT_LE(size.height, 800);
        SkinEngine::SetSkinParseReportPresenter(previous);
    }
    DestroyWindow(host);
}

// Works on the text of the skin file alone, without a window: it collects which elements name each
// parameter and compares them with the parameter's type.
TEST(DefaultSkin, EachParameterHasAWidgetOfItsKindAndEachKnobAReadout)
{
    std::ifstream file(std::string(TONVAR_DEFAULT_SKIN_DIR) + "/default.xml");
    ASSERT_TRUE(file.good());
    std::stringstream text;
    text << file.rdbuf();
    const std::string skin = text.str();

    // the elements that name each "dsp.input%d" / "dsp.output%d"
    std::map<std::string, std::set<std::string>> elements;
    // Group 1 is the element's name, group 2 the whole id. The part [^>]* also matches line breaks
    // but never leaves the tag, so an id is not credited to an earlier element. For example,
    // <PARAM_TEXT x="3" param_id="dsp.input2" gives PARAM_TEXT for dsp.input2.
    const std::regex element("<([A-Z_]+)\\s[^>]*param_id=\"(dsp\\.(input|output)[0-9]+)\"");
    // The names go into a set, so two elements of the same name for one id count once, while a
    // knob and a slider for the same id count as two.
    for (auto it = std::sregex_iterator(skin.begin(), skin.end(), element); it != std::sregex_iterator();
         ++it)
        elements[(*it)[2].str()].insert((*it)[1].str());

    const std::set<std::string> knobs = {"IMAGE_PARAM_KNOB", "IMAGE_PARAM_SLIDER"};
    const std::set<std::string> steppers = {"IMAGE_PARAM_BUTTON", "INVISIBLE_PARAM_BUTTON"};
    const std::set<std::string> momentary = {"IMAGE_PARAM_TOGGLE_SWITCH", "INVISIBLE_PARAM_TOGGLE_SWITCH"};
    const std::set<std::string> meters = {"IMAGE_PARAM_METER", "IMAGE_PARAM_LINEAR_METER"};
    // The number of found names that belong to the given kinds: {IMAGE_PARAM_KNOB, PARAM_TEXT}
    // against the knobs gives 1.
    auto count = [](const std::set<std::string>& found, const std::set<std::string>& kinds)
    {
        int n = 0;
        for (const std::string& name : found)
            n += kinds.count(name) ? 1 : 0;
        return n;
    };

    const PluginsFilters::CWideningTonvar block;
    const Audio::DSP::IConstParamsInfo& inputInfo = block.GetInputParamsInfo();
    // "dsp.input0" is the plug-in's "Bypass" switch, then the block's inputs
    for (int i = 0; i <= inputInfo.GetCount(); ++i)
    {
        // Index 0 has no description in the block, and input i is the block's i - 1. This is why
        // the loop runs up to and including GetCount().
        const DataModel::Objects::IConstParamInfo* info = i == 0 ? nullptr : inputInfo.GetAt(i - 1);
        const int kind = info ? info->GetType() : DataModel::Objects::eParamSwitch;
        const std::string name = "dsp.input" + std::to_string(i);
        SCOPED_TRACE(name + " " + (info ? info->GetName() : "Bypass"));
        // An id that the skin never names gets an empty set here, so the counts are 0 and the
        // expectation below reports it.
        const std::set<std::string>& found = elements[name];
        // Continuous parameters need a knob or slider, triggers a momentary switch, and every
        // other type, Bypass included, a stepping button.
        const int fitting = kind == DataModel::Objects::eParamContinuous ? count(found, knobs)
                            : kind == DataModel::Objects::eParamTrigger  ? count(found, momentary)
                                                                         : count(found, steppers);
        EXPECT_EQ(1, fitting) << "one widget of the parameter's kind";
        // The three sets share no name, so the sum equals the fitting count only when the other
        // two are 0. A knob plus a button on a continuous parameter gives 1 against 2. PARAM_TEXT
        // is in none of the sets and does not disturb this.
        EXPECT_EQ(fitting, count(found, knobs) + count(found, momentary) + count(found, steppers))
            << "no widget of another kind";
        if (kind == DataModel::Objects::eParamContinuous)
        {
            EXPECT_EQ(1u, found.count("PARAM_TEXT")) << "a readout beside the knob";
        }
    }
    const Audio::DSP::IConstParamsInfo& outputInfo = block.GetOutputParamsInfo();
    for (int i = 0; i < outputInfo.GetCount(); ++i)
    {
        const std::string name = "dsp.output" + std::to_string(i);
        // Only the meter kinds are counted, so further elements, such as a text for the same
        // output, are allowed.
        EXPECT_EQ(1, count(elements[name], meters)) << name << " is shown by a meter";
    }
}
