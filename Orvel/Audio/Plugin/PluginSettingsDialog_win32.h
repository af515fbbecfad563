#pragma once

#include <memory>

#include "Orvel/Audio/Plugin/AutomationSettingsPane_win32.h"
#include "Orvel/Audio/Plugin/MIDICCSettingsPane_win32.h"
#include "Orvel/Audio/Plugin/SettingsPane_win32.h"
#include "Orvel/Core/Command.h"
#include "Orvel/DataModel/CaptureValue.h"
#include "Orvel/DataModel/GUIWidgets/NativeControlWidgets_win32.h"
#include "Orvel/GUI/NativeControls_win32.h"
#include "Orvel/GUI/StandardLightWidgets_win32.h"
#include "Orvel/GUI/TextEditBox_win32.h"
#include "Orvel/GUI/Window_win32.h"

namespace Orvel::Audio::Plugin
{

// The settings dialog's "Skin" page: the skin file path with a "Browse..."
// button and, with a use-global-skin flag, the check box that makes the
// preset follow the global skin (ticked, the path and the button are
// disabled).
class CSkinSettingsPane : public CSettingsPane
{
public:
    typedef DataModel::TICaptureValue<const char*> TSkinPath;

    // Neither is owned; both must outlive the pane. The flag may be null.
    CSkinSettingsPane(TSkinPath& skinPath, DataModel::IBool* useGlobalSkin);
    ~CSkinSettingsPane() override;

    // Lets the user pick a skin file; the chosen path goes into the value.
    void OnBrowse();

    GUI::Widgets::CTextEditBoxBase& GetPathEditBox() { return pathEditBox; }
    GUI::Widgets::CButton& GetBrowseButton() { return browseButton; }
    GUI::LightWidgets::CTextLightWidget& GetPathLabel() { return pathLabel; }
    GUI::LightWidgets::CTextLightWidget& GetUseGlobalLabel() { return useGlobalLabel; }
    // Null without a flag.
    DataModel::GUIWidgets::CGUISysParamCheckBox* GetUseGlobalCheckBox() { return useGlobalCheckBox.get(); }

    static constexpr const char* PathLabel = "Skin file path:";
    static constexpr const char* UseGlobalLabel = "Use global skin";
    static constexpr const char* BrowseCaption = "Browse...";

protected:
    bool BuildContent() override;
    void TearDownContent() override;

private:
    TSkinPath& skinPath;
    GUI::Widgets::CTextEditBoxBase pathEditBox;
    GUI::LightWidgets::CTextLightWidget pathLabel;
    GUI::Widgets::CButton browseButton;
    GUI::LightWidgets::CTextLightWidget useGlobalLabel;
    std::unique_ptr<DataModel::Objects::CMultipleCaptureParamLink> useGlobalLink;
    std::unique_ptr<TSwitchParam> useGlobalParam;
    std::unique_ptr<DataModel::GUIWidgets::CGUISysParamCheckBox> useGlobalCheckBox;
    std::vector<std::unique_ptr<TSwitchParam>> enableSwitches;
    Core::TCommand<CSkinSettingsPane> browseCommand;
};

// The modal settings dialog: a tab control with the "Skin", "MIDI Input",
// "MIDI Output" and "Automation Output" pages (the MIDI input page only with
// input settings, the last two only with output settings) and the "Ok" and
// "Cancel" buttons.
//
// It edits the objects handed to its constructor in place (the opener's
// working copies) and reports only whether the user left it with "Ok"; the
// opener writes the copies back. Closing it in any other way (the frame's
// close box, Escape on the dialog itself) counts as "Cancel". Nothing handed
// in is owned; everything must outlive the dialog.
//
// The opener constructs it, hides it (SetVisible(false)), creates it with its
// owner window, sets the title, centres it on the owner, shows it and runs
// RunModal.
class CPluginSettingsDialog : public GUI::CWindow, private GUI::CWidgetEventsTarget
{
public:
    // Null flags (the global settings) show no use-global switch anywhere.
    CPluginSettingsDialog(const IConstMIDICCMessage& learnMessage, CSkinSettingsPane::TSkinPath& skinPath,
                          const TPluginParams& inputParams, IMIDICCSettings& inputSettings,
                          const TConstPluginParams& outputParams, IMIDICCSettings& outputSettings,
                          IAutomationSettings& automationSettings, DataModel::IBool* useGlobalSkin,
                          DataModel::IBool* useGlobalInput, DataModel::IBool* useGlobalOutput,
                          DataModel::IBool* useGlobalAutomation);
    ~CPluginSettingsDialog() override;

    // A window of the toolkit's dialog class, owned by the given window.
    bool Create(HWND owner) override;
    GUI::IWidgetEventsTarget* GetEventsTarget() override { return this; }
    // Runs the modal loop until the native window is gone; true for "Ok".
    virtual bool RunModal();

    void OnOk();
    void OnCancel();
    bool GetResult() const { return result; }

    GUI::Widgets::CTabWidget& GetTabs() { return tabs; }
    CSkinSettingsPane& GetSkinPane() { return skinPane; }
    CMIDICCSettingsPane& GetMIDIInputPane() { return inputPane; }
    CMIDICCSettingsPane& GetMIDIOutputPane() { return outputPane; }
    CAutomationSettingsPane& GetAutomationPane() { return automationPane; }
    GUI::Widgets::CButton& GetOkButton() { return okButton; }
    GUI::Widgets::CButton& GetCancelButton() { return cancelButton; }
    // The working copies the dialog edits.
    IMIDICCSettings& GetMIDIInputSettings() { return inputSettings; }
    IMIDICCSettings& GetMIDIOutputSettings() { return outputSettings; }
    IAutomationSettings& GetAutomationSettings() { return automationSettings; }

    static constexpr const char* SkinTab = "Skin";
    static constexpr const char* MIDIInputTab = "MIDI Input";
    static constexpr const char* MIDIOutputTab = "MIDI Output";
    static constexpr const char* AutomationTab = "Automation Output";
    static constexpr const char* OkCaption = "Ok";
    static constexpr const char* CancelCaption = "Cancel";
    // The openers' titles.
    static constexpr const char* GlobalTitle = "Global Settings";
    static constexpr const char* PresetTitle = "Current Preset Settings";

private:
    bool OnCreate(const GUI::IWindowCreateEvent& event) override;
    void OnDestroy(const GUI::IEvent& event) override;

    // The panes' descriptor lists, built first.
    CSettingsParamInfos inputInfos;
    CSettingsParamInfos outputInfos;
    GUI::Widgets::CTabWidget tabs;
    CSkinSettingsPane skinPane;
    CMIDICCSettingsPane inputPane;
    CMIDICCSettingsPane outputPane;
    CAutomationSettingsPane automationPane;
    GUI::Widgets::CButton okButton;
    GUI::Widgets::CButton cancelButton;
    bool result = false;
    Core::ICommand* okListener = nullptr;
    Core::ICommand* cancelListener = nullptr;
    IMIDICCSettings& inputSettings;
    IMIDICCSettings& outputSettings;
    IAutomationSettings& automationSettings;
};

} // namespace Orvel::Audio::Plugin
