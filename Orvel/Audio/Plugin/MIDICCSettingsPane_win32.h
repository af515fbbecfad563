#pragma once

#include <memory>
#include <vector>

#include "Orvel/Audio/Plugin/AudioPluginDefaultSettings.h"
#include "Orvel/Audio/Plugin/MIDICCSetting.h"
#include "Orvel/Audio/Plugin/MIDIController.h"
#include "Orvel/Audio/Plugin/SettingsPaneModels.h"
#include "Orvel/Audio/Plugin/SettingsPane_win32.h"
#include "Orvel/DataModel/GUIWidgets/NativeControlWidgets_win32.h"
#include "Orvel/DataModel/GUIWidgets/ParamTextControl_win32.h"
#include "Orvel/GUI/Cursor.h"
#include "Orvel/GUI/StandardLightWidgets_win32.h"

namespace Orvel::Audio::Plugin
{

// The texts of the settings pages.
namespace SettingsPaneTexts
{
constexpr const char* UseGlobalSetting = "Use global setting";
constexpr const char* AllParameters = "All Parameters ";
constexpr const char* ParameterName = "Parameter Name";
constexpr const char* Learn = "Learn";
} // namespace SettingsPaneTexts

// The settings dialog's page of control-change assignments: one line per
// parameter with its channel, controller number, enable, "Learn" button,
// response curve, minimum and maximum, a line "All Parameters " that sets the
// channel, the enable or the curve of every line, and, with a use-global flag,
// "Use global setting", which locks the page while set. Input mode after
// construction (channels 0 to 16); output mode shows channels 1 to 16.
//
// The controls edit the settings in place while the page's window exists.
// "Learn" takes the channel and controller of the learn message (the timer
// proxy of the last received control change, which notifies on this thread)
// at once and at each of its changes, until released or another line learns.
class CMIDICCSettingsPane : public CSettingsPane
{
public:
    typedef DataModel::GUIWidgets::CGUISysParamTextEditBox CEditBox;
    typedef DataModel::GUIWidgets::CGUISysParamCheckBox CCheckBox;
    typedef DataModel::GUIWidgets::CGUISysParamDropDownList CDropDownList;
    typedef DataModel::GUIWidgets::CGUIParamTextControl CTextControl;

    // The controls of one parameter line.
    struct SRowControls
    {
        GUI::LightWidgets::CTextLightWidget* name = nullptr;
        CEditBox* channel = nullptr;
        CEditBox* number = nullptr;
        CCheckBox* enabled = nullptr;
        CCheckBox* learn = nullptr;
        CDropDownList* curve = nullptr;
        CTextControl* minimum = nullptr;
        CTextControl* maximum = nullptr;
    };

    // Nothing is owned; all must outlive the pane.
    CMIDICCSettingsPane(const IConstMIDICCMessage& learnMessage, const IConstParamInfos& params,
                        IMIDICCSettings& settings, DataModel::IBool* useGlobal);
    ~CMIDICCSettingsPane() override;

    // Set before the window is created.
    void SetOutputMode(bool output) { model.SetOutput(output); }
    bool IsOutputMode() const { return model.IsOutput(); }

    // What the page shows while its window exists (for tests and the dialog).
    CMIDICCSettingsPaneModel& GetModel() { return model; }
    int GetRowCount() const { return int(rows.size()); }
    const SRowControls& GetRowControls(int index) const { return rows[size_t(index)]; }
    CEditBox* GetAllChannelBox() const { return allChannel; }
    CCheckBox* GetAllEnableBox() const { return allEnable; }
    CDropDownList* GetAllCurveList() const { return allCurve; }
    // Null without a use-global flag.
    CCheckBox* GetUseGlobalBox() const { return useGlobalBox; }
    // Every label, in the order built.
    const std::vector<std::unique_ptr<GUI::LightWidgets::CTextLightWidget>>& GetLabels() const
    {
        return labels;
    }

protected:
    bool BuildContent() override;
    void TearDownContent() override;

private:
    template <class T> T* KeepWidget(T* widget)
    {
        widgets.emplace_back(widget);
        return widget;
    }

    CMIDICCSettingsPaneModel model;
    GUI::CCursor resizeCursor;
    std::vector<std::unique_ptr<GUI::CWidget>> widgets;
    std::vector<std::unique_ptr<GUI::CLightWidget>> textControls;
    std::vector<std::unique_ptr<GUI::LightWidgets::CTextLightWidget>> labels;
    std::vector<SRowControls> rows;
    CEditBox* allChannel = nullptr;
    CCheckBox* allEnable = nullptr;
    CDropDownList* allCurve = nullptr;
    CCheckBox* useGlobalBox = nullptr;
};

} // namespace Orvel::Audio::Plugin
