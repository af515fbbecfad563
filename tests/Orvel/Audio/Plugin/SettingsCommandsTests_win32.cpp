#include <gtest/gtest.h>

#include <windows.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "Orvel/Audio/Plugin/AudioPluginEditorCommands.h"
#include "Orvel/Audio/Plugin/AudioPluginSkinGUI.h"
#include "Orvel/Audio/Plugin/MIDIController.h"
#include "Orvel/Audio/Plugin/PluginSettingsDialog_win32.h"
#include "Orvel/Audio/Plugin/SettingsCommands_win32.h"
#include "Orvel/Core/Command.h"
#include "Orvel/DataModel/Bool.h"
#include "Orvel/Serialization/HistoryManager.h"
#include "Orvel/Serialization/MemDataObject.h"
#include "Orvel/SkinEngine/GUISkinWindow_win32.h"
#include "PluginModelTestSupport.h"
#include "Support/EditorTestUI.h"
#include "Support/SkinTestFiles.h"

using Orvel::Audio::Plugin::CAudioPluginSkinGUI;
using Orvel::Audio::Plugin::CMIDIController;
using Orvel::Audio::Plugin::CPluginSettingsDialog;
using Orvel::Audio::Plugin::SEditorMenuItem;
using Orvel::Core::C2DRectangle;

namespace
{

const char* const kDataFolder = "C:\\Plug\\Name data";

std::string Skin(int width, int height)
{
    return "<SKIN width=\"" + std::to_string(width) + "\" height=\"" + std::to_string(height) + "\"></SKIN>";
}

bool PumpUntil(const std::function<bool()>& done, int limitMs = 5000)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs);
    while (!done())
    {
        if (std::chrono::steady_clock::now() > end)
            return false;
        MSG message;
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE))
        {
            TranslateMessage(&message);
            DispatchMessageA(&message);
        }
        Sleep(5);
    }
    return true;
}

std::string WindowText(HWND window)
{
    char text[256] = {};
    GetWindowTextA(window, text, sizeof(text));
    return text;
}

void Type(HWND edit, const std::string& text)
{
    SetFocus(edit);
    SendMessageA(edit, EM_SETSEL, 0, -1);
    for (char c : text)
        SendMessageA(edit, WM_CHAR, WPARAM(c), 1);
}

// Runs the test's script on the settings dialog from a timer inside its
// modal loop; a watchdog destroys a dialog that the script left open.
struct SDialogScript
{
    static SDialogScript*& Current()
    {
        static SDialogScript* current = nullptr;
        return current;
    }
    explicit SDialogScript(std::function<void(CPluginSettingsDialog&)> script) : script(std::move(script))
    {
        Current() = this;
        previous = Orvel::Audio::Plugin::SetSettingsDialogObserver(&Observe);
    }
    ~SDialogScript()
    {
        Orvel::Audio::Plugin::SetSettingsDialogObserver(previous);
        Current() = nullptr;
    }
    static void Observe(CPluginSettingsDialog& dialog)
    {
        SDialogScript* self = Current();
        self->dialog = &dialog;
        ++self->opened;
        self->modalDepthSeen = false;
        SetTimer(nullptr, 0, 10, &Run);
        SetTimer(nullptr, 0, 10000, &Watchdog);
    }
    static void CALLBACK Run(HWND, UINT, UINT_PTR id, DWORD)
    {
        KillTimer(nullptr, id);
        SDialogScript* self = Current();
        if (!self || !self->dialog)
            return;
        CPluginSettingsDialog& dialog = *self->dialog;
        self->title = WindowText(dialog.GetHandle());
        self->ownerDisabled = !IsWindowEnabled(GetWindow(dialog.GetHandle(), GW_OWNER));
        self->script(dialog);
        self->dialog = nullptr;
    }
    static void CALLBACK Watchdog(HWND, UINT, UINT_PTR id, DWORD)
    {
        KillTimer(nullptr, id);
        SDialogScript* self = Current();
        if (self && self->dialog && self->dialog->GetHandle())
        {
            self->watchdogFired = true;
            DestroyWindow(self->dialog->GetHandle());
        }
    }

    std::function<void(CPluginSettingsDialog&)> script;
    Orvel::Audio::Plugin::SettingsDialogObserver previous = nullptr;
    CPluginSettingsDialog* dialog = nullptr;
    int opened = 0;
    bool modalDepthSeen = false;
    bool watchdogFired = false;
    bool ownerDisabled = false;
    std::string title;
};

void ClickOk(CPluginSettingsDialog& dialog)
{
    SendMessageA(dialog.GetOkButton().GetHandle(), BM_CLICK, 0, 0);
}

void ClickCancel(CPluginSettingsDialog& dialog)
{
    SendMessageA(dialog.GetCancelButton().GetHandle(), BM_CLICK, 0, 0);
}

// The recording UI whose menu runs the item with the chosen text.
class CMenuUI : public EditorTestUI::CRecordingUI
{
public:
    void TrackMenu(void*, const std::vector<SEditorMenuItem>& menu) override
    {
        ++menus;
        Run(menu);
    }
    bool Run(const std::vector<SEditorMenuItem>& menu)
    {
        for (const SEditorMenuItem& item : menu)
        {
            if (item.kind == SEditorMenuItem::eSubMenu && Run(item.items))
                return true;
            if (item.kind == SEditorMenuItem::eAction && item.action &&
                choice == item.action->GetInfo().GetName())
            {
                item.action->Execute();
                return true;
            }
        }
        return false;
    }
    std::string choice;
    int menus = 0;
};

class CCountingHistory : public virtual Orvel::Serialization::IHistoryManager
{
public:
    bool CanRedo() override { return false; }
    bool CanUndo() override { return false; }
    void Redo() override {}
    void Undo() override {}
    void TakeSnapshot() override { ++snapshots; }
    void UpdateSnapshot() override {}
    void Clear() override {}
    Orvel::Core::IEventProvider& GetCanRedoChangedEvent() override { return event; }
    Orvel::Core::IEventProvider& GetCanUndoChangedEvent() override { return event; }
    int snapshots = 0;
    Orvel::Core::CEventProvider event;
};

struct SCounter
{
    void Count() { ++count; }
    int count = 0;
};

// An editor opened in a hidden window on a core with two inputs and one
// output, its MIDI controller, switches and history, and global settings in
// a folder of their own.
class SettingsCommands : public ::testing::Test
{
protected:
    void SetUp() override
    {
        parent = CreateWindowExA(0, "STATIC", "parent", WS_OVERLAPPEDWINDOW, 0, 0, 800, 600, nullptr, nullptr,
                                 GetModuleHandleA(nullptr), nullptr);
        ASSERT_NE(parent, nullptr);
        defaultSkin = folder.WriteText("default.xml", Skin(200, 120));
        otherSkin = folder.WriteText("other.xml", Skin(300, 150));
        settings =
            std::make_unique<EditorTestUI::CSettingsConnections>(folder.Path(""), defaultSkin, kDataFolder);
        Orvel::Audio::Plugin::CSettingsParamInfos inputInfos(*params.Inputs());
        Orvel::Audio::Plugin::CSettingsParamInfos outputInfos(*outputs.Outputs());
        settings->settings.SetParameterInfos(inputInfos, outputInfos);
        auto& c = settings->connections;
        c.inputParams = params.Inputs();
        c.outputParams = outputs.Outputs();
        c.midiController = &controller;
        c.midiInputDefault = &inputDefault;
        c.midiOutputDefault = &outputDefault;
        c.automationOutputDefault = &automationDefault;
        c.history = &history;
        editor = std::make_unique<CAudioPluginSkinGUI>();
        editor->SetEditorUI(&ui);
        editor->SetGUIConnections(&settings->connections);
        ASSERT_TRUE(editor->Open(parent, C2DRectangle(0, 0, 200, 120)));
        ASSERT_TRUE(editor->GetSkinWindow()->IsSkinLoaded());
        editor->GetStateChangedEvent().AddListener(&countStateChanges);
        ASSERT_TRUE(PumpUntil([] { return true; }));
    }
    void TearDown() override
    {
        if (editor)
        {
            editor->GetStateChangedEvent().RemoveListener(&countStateChanges);
            editor->SetGUIConnections(nullptr);
            editor.reset();
        }
        if (parent != nullptr && IsWindow(parent))
            DestroyWindow(parent);
    }
    std::string GlobalSkin()
    {
        char* text = nullptr;
        settings->settings.GetSkinFile(text);
        std::string result(text ? text : "");
        delete[] text;
        return result;
    }
    std::string GlobalFileText()
    {
        std::ifstream in(folder.Path("global.pref"), std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    int EditorWidth()
    {
        int width = 0, height = 0;
        editor->GetSize(width, height);
        return width;
    }
    // The editor takes the changed connections (and is opened again).
    void Reconnect()
    {
        editor->SetGUIConnections(&settings->connections);
        ASSERT_TRUE(editor->Open(parent, C2DRectangle(0, 0, 200, 120)));
    }
    // Opens the menu as the skin's "OpenMenu" action does (queued) and
    // chooses the item; waits until the script ran.
    void ChooseFromSkinMenu(const char* item, SDialogScript& script)
    {
        ui.choice = item;
        Orvel::DataModel::Objects::IConstAction* open = editor->GetCommands()->FindAction("OpenMenu");
        ASSERT_NE(open, nullptr);
        open->Execute();
        EXPECT_TRUE(PumpUntil([&] { return script.opened > 0 && script.dialog == nullptr; }));
    }

    HWND parent = nullptr;
    SkinTestFiles::CTempFolder folder;
    std::string defaultSkin;
    std::string otherSkin;
    std::unique_ptr<EditorTestUI::CSettingsConnections> settings;
    PluginModelTest::CParams params{{"Bypass", "Gain"}};
    PluginModelTest::CParams outputs{{"Level"}};
    CMIDIController controller{2, 1};
    Orvel::DataModel::CBool inputDefault{false};
    Orvel::DataModel::CBool outputDefault{false};
    Orvel::DataModel::CBool automationDefault{false};
    CCountingHistory history;
    CMenuUI ui;
    EditorTestUI::CReportRecorder reports;
    SCounter stateChanges;
    Orvel::Core::TCommand<SCounter> countStateChanges{&stateChanges, &SCounter::Count};
    std::unique_ptr<CAudioPluginSkinGUI> editor;
};

} // namespace

TEST_F(SettingsCommands, GlobalSettingsConfirmedWriteTheFileAndReloadTheGlobalSkin)
{
    SDialogScript script(
        [&](CPluginSettingsDialog& dialog)
        {
            EXPECT_EQ(dialog.GetSkinPane().GetUseGlobalCheckBox(), nullptr);
            EXPECT_EQ(dialog.GetTabs().GetTabCount(), 4);
            Type(dialog.GetSkinPane().GetPathEditBox().GetHandle(), otherSkin);
            // what the MIDI and automation pages edit
            dialog.GetMIDIInputSettings().GetAt(1)->SetChannel(7);
            dialog.GetMIDIOutputSettings().GetAt(0)->SetNumber(42);
            dialog.GetAutomationSettings().GetAt(0)->SetEnabled(false);
            ClickOk(dialog);
        });
    ChooseFromSkinMenu("Global Settings...", script);
    EXPECT_EQ(script.opened, 1);
    EXPECT_FALSE(script.watchdogFired);
    EXPECT_EQ(script.title, "Global Settings");
    EXPECT_TRUE(script.ownerDisabled);
    EXPECT_TRUE(IsWindowEnabled(parent));

    EXPECT_EQ(GlobalSkin(), otherSkin);
    Orvel::Audio::Plugin::CMIDICCSettings inputs(2), outputsCopy(1);
    Orvel::Audio::Plugin::CAutomationSettings automation(1);
    automation.GetAt(0)->SetEnabled(true);
    settings->settings.CopyInputCCSettingsTo(inputs);
    settings->settings.CopyOutputCCSettingsTo(outputsCopy);
    settings->settings.CopyAutomationSettingsTo(automation);
    EXPECT_EQ(inputs.GetAt(1)->GetChannel(), 7);
    EXPECT_EQ(outputsCopy.GetAt(0)->GetNumber(), 42);
    EXPECT_FALSE(automation.GetAt(0)->IsEnabled());
    // saved on disk
    const std::string file = GlobalFileText();
    EXPECT_NE(file.find("other.xml"), std::string::npos) << file;
    // the preset follows the global skin: the new one is shown
    EXPECT_EQ(std::string(editor->GetSkinFile()), otherSkin);
    EXPECT_EQ(EditorWidth(), 300);
    EXPECT_EQ(history.snapshots, 1);
    // the preset's own settings stay
    EXPECT_EQ(controller.GetInputCCSettings().GetAt(1)->GetChannel(), 0);
    EXPECT_TRUE(ui.events.empty());
}

TEST_F(SettingsCommands, GlobalSettingsCancelledChangeNothing)
{
    settings->settings.SetSkinFile(defaultSkin.c_str());
    ASSERT_TRUE(settings->settings.Save());
    const std::string before = GlobalFileText();
    SDialogScript script(
        [&](CPluginSettingsDialog& dialog)
        {
            Type(dialog.GetSkinPane().GetPathEditBox().GetHandle(), otherSkin);
            dialog.GetMIDIInputSettings().GetAt(1)->SetChannel(7);
            ClickCancel(dialog);
        });
    ChooseFromSkinMenu("Global Settings...", script);
    EXPECT_EQ(script.opened, 1);
    EXPECT_EQ(GlobalSkin(), defaultSkin);
    EXPECT_EQ(GlobalFileText(), before);
    Orvel::Audio::Plugin::CMIDICCSettings inputs(2);
    settings->settings.CopyInputCCSettingsTo(inputs);
    EXPECT_EQ(inputs.GetAt(1)->GetChannel(), 0);
    EXPECT_EQ(std::string(editor->GetSkinFile()), defaultSkin);
    EXPECT_EQ(history.snapshots, 0);
}

TEST_F(SettingsCommands, AFailedSaveOfTheGlobalSettingsIsReported)
{
    // a folder where the file should be: it cannot be written
    std::filesystem::remove(folder.Path("global.pref"));
    std::filesystem::create_directories(folder.Path("global.pref"));
    SDialogScript script([&](CPluginSettingsDialog& dialog) { ClickOk(dialog); });
    ChooseFromSkinMenu("Global Settings...", script);
    EXPECT_EQ(script.opened, 1);
    const std::vector<std::string> expected = {"Global Settings: The global settings could not be saved."};
    EXPECT_EQ(ui.events, expected);
}

TEST_F(SettingsCommands, GlobalSettingsWithThePresetOnItsOwnSkinLeaveTheSkin)
{
    // the preset keeps its own skin (the one shown)
    Orvel::Serialization::CMemDataObject state;
    state.WriteBool("useDefault", false);
    state.WriteString("skinFile", defaultSkin.c_str());
    ASSERT_TRUE(editor->DeSerialize(state));
    ASSERT_FALSE(editor->UsesGlobalSkin());
    // a skin change the state asks for runs queued
    PumpUntil([] { return false; }, 300);
    ASSERT_TRUE(editor->GetSkinWindow()->IsSkinLoaded());
    SDialogScript script(
        [&](CPluginSettingsDialog& dialog)
        {
            Type(dialog.GetSkinPane().GetPathEditBox().GetHandle(), otherSkin);
            ClickOk(dialog);
        });
    ChooseFromSkinMenu("Global Settings...", script);
    EXPECT_EQ(ui.menus, 1);
    EXPECT_EQ(script.opened, 1);
    EXPECT_EQ(GlobalSkin(), otherSkin);
    EXPECT_EQ(std::string(editor->GetSkinFile()), defaultSkin);
    EXPECT_EQ(EditorWidth(), 200);
    EXPECT_EQ(history.snapshots, 0);
}

TEST_F(SettingsCommands, PresetSettingsConfirmedWriteThePresetAndItsSwitches)
{
    // the global input list differs from the preset's
    Orvel::Audio::Plugin::CMIDICCSettings global(2);
    global.GetAt(0)->SetChannel(9);
    settings->settings.SetInputCCSettings(global);
    const int changesBefore = stateChanges.count;
    const std::string globalBefore = GlobalSkin();
    SDialogScript script(
        [&](CPluginSettingsDialog& dialog)
        {
            auto* box = dialog.GetSkinPane().GetUseGlobalCheckBox();
            ASSERT_NE(box, nullptr);
            HWND edit = dialog.GetSkinPane().GetPathEditBox().GetHandle();
            // the preset uses the global skin: the path is disabled until the box is cleared
            EXPECT_EQ(SendMessageA(box->GetHandle(), BM_GETCHECK, 0, 0), BST_CHECKED);
            EXPECT_FALSE(IsWindowEnabled(edit));
            SendMessageA(box->GetHandle(), BM_CLICK, 0, 0);
            EXPECT_TRUE(IsWindowEnabled(edit));
            Type(edit, otherSkin);
            // the MIDI input page follows the global settings, whatever is edited there
            dialog.GetMIDIInputPane().GetUseGlobalFlag()->SetValue(true);
            dialog.GetMIDIInputSettings().GetAt(0)->SetChannel(3);
            dialog.GetMIDIOutputSettings().GetAt(0)->SetNumber(33);
            dialog.GetAutomationPane().GetUseGlobalFlag()->SetValue(true);
            ClickOk(dialog);
        });
    // from the editor's menu
    ui.choice = "Preset Settings...";
    editor->GetCommands()->OpenMenu();
    EXPECT_EQ(script.opened, 1);
    EXPECT_FALSE(script.watchdogFired);
    EXPECT_EQ(script.title, "Current Preset Settings");

    EXPECT_EQ(controller.GetInputCCSettings().GetAt(0)->GetChannel(), 9);
    EXPECT_EQ(controller.GetOutputCCSettings().GetAt(0)->GetNumber(), 33);
    EXPECT_TRUE(inputDefault.GetValue());
    EXPECT_FALSE(outputDefault.GetValue());
    EXPECT_TRUE(automationDefault.GetValue());
    EXPECT_FALSE(editor->UsesGlobalSkin());
    EXPECT_EQ(std::string(editor->GetSkinFile()), otherSkin);
    EXPECT_EQ(EditorWidth(), 300);
    EXPECT_EQ(history.snapshots, 1);
    EXPECT_GT(stateChanges.count, changesBefore);
    // the global settings stay
    EXPECT_EQ(GlobalSkin(), globalBefore);
    Orvel::Audio::Plugin::CMIDICCSettings globalOutputs(1);
    settings->settings.CopyOutputCCSettingsTo(globalOutputs);
    EXPECT_NE(globalOutputs.GetAt(0)->GetNumber(), 33);
}

TEST_F(SettingsCommands, PresetSettingsCancelledChangeNothing)
{
    ASSERT_TRUE(PumpUntil([] { return true; }));
    const int changesBefore = stateChanges.count;
    SDialogScript script(
        [&](CPluginSettingsDialog& dialog)
        {
            SendMessageA(dialog.GetSkinPane().GetUseGlobalCheckBox()->GetHandle(), BM_CLICK, 0, 0);
            Type(dialog.GetSkinPane().GetPathEditBox().GetHandle(), otherSkin);
            dialog.GetMIDIInputPane().GetUseGlobalFlag()->SetValue(true);
            dialog.GetMIDIOutputSettings().GetAt(0)->SetNumber(33);
            ClickCancel(dialog);
        });
    ui.choice = "Preset Settings...";
    editor->GetCommands()->OpenMenu();
    EXPECT_EQ(script.opened, 1);
    EXPECT_NE(controller.GetOutputCCSettings().GetAt(0)->GetNumber(), 33);
    EXPECT_FALSE(inputDefault.GetValue());
    EXPECT_TRUE(editor->UsesGlobalSkin());
    EXPECT_EQ(std::string(editor->GetSkinFile()), defaultSkin);
    EXPECT_EQ(history.snapshots, 0);
    ASSERT_TRUE(PumpUntil([] { return true; }));
    EXPECT_EQ(stateChanges.count, changesBefore);
}

TEST_F(SettingsCommands, ACommandWhoseConnectionsAreMissingOpensNoDialog)
{
    SDialogScript script([&](CPluginSettingsDialog& dialog) { ClickCancel(dialog); });
    settings->connections.automationOutputDefault = nullptr;
    Reconnect();
    editor->GetCommands()->OpenPresetSettings();
    EXPECT_EQ(script.opened, 0);
    // the global settings need no switch
    editor->GetCommands()->OpenGlobalSettings();
    EXPECT_EQ(script.opened, 1);
    settings->connections.midiController = nullptr;
    Reconnect();
    editor->GetCommands()->OpenGlobalSettings();
    editor->GetCommands()->OpenPresetSettings();
    EXPECT_EQ(script.opened, 1);
    // without a window nothing opens either
    settings->connections.midiController = &controller;
    settings->connections.automationOutputDefault = &automationDefault;
    Reconnect();
    editor->Close();
    editor->GetCommands()->OpenGlobalSettings();
    editor->GetCommands()->OpenPresetSettings();
    EXPECT_EQ(script.opened, 1);
}

TEST_F(SettingsCommands, GlobalListsShorterThanTheParametersFillOnlyTheirItemsOfTheCopies)
{
    // global settings that know one input only
    PluginModelTest::CParams one({"Bypass"});
    Orvel::Audio::Plugin::CSettingsParamInfos oneInfo(*one.Inputs());
    Orvel::Audio::Plugin::CSettingsParamInfos outputInfos(*outputs.Outputs());
    settings->settings.SetParameterInfos(oneInfo, outputInfos);
    Orvel::Audio::Plugin::CMIDICCSettings global(1);
    global.GetAt(0)->SetChannel(4);
    settings->settings.SetInputCCSettings(global);
    int count = 0;
    int firstChannel = -1;
    bool secondIsDefault = false;
    SDialogScript script(
        [&](CPluginSettingsDialog& dialog)
        {
            count = dialog.GetMIDIInputSettings().GetCount();
            firstChannel = dialog.GetMIDIInputSettings().GetAt(0)->GetChannel();
            secondIsDefault = Orvel::Audio::Plugin::CMIDICCSetting(*dialog.GetMIDIInputSettings().GetAt(1)) ==
                              Orvel::Audio::Plugin::CMIDICCSetting();
            ClickOk(dialog);
        });
    editor->GetCommands()->OpenGlobalSettings();
    EXPECT_EQ(script.opened, 1);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(firstChannel, 4);
    EXPECT_TRUE(secondIsDefault);
}

TEST_F(SettingsCommands, AnEditorClosedWhileTheDialogIsOpenClosesTheDialogAndWritesNothing)
{
    bool closedWithEditor = false;
    SDialogScript script(
        [&](CPluginSettingsDialog& dialog)
        {
            Type(dialog.GetSkinPane().GetPathEditBox().GetHandle(), otherSkin);
            dialog.GetMIDIInputSettings().GetAt(1)->SetChannel(7);
            // the host deactivates the property page
            editor->Close();
            closedWithEditor = dialog.GetHandle() == nullptr;
        });
    editor->GetCommands()->OpenGlobalSettings();
    EXPECT_EQ(script.opened, 1);
    EXPECT_TRUE(closedWithEditor);
    EXPECT_FALSE(script.watchdogFired);
    EXPECT_EQ(GlobalSkin(), defaultSkin);
    Orvel::Audio::Plugin::CMIDICCSettings inputs(2);
    settings->settings.CopyInputCCSettingsTo(inputs);
    EXPECT_EQ(inputs.GetAt(1)->GetChannel(), 0);
    EXPECT_TRUE(IsWindowEnabled(parent));
}

TEST_F(SettingsCommands, AnEditorDestroyedWhileTheDialogFromItsMenuIsOpenWritesNothing)
{
    editor->GetStateChangedEvent().RemoveListener(&countStateChanges);
    bool closedWithEditor = false;
    SDialogScript script(
        [&](CPluginSettingsDialog& dialog)
        {
            dialog.GetMIDIInputSettings().GetAt(1)->SetChannel(7);
            dialog.GetMIDIInputPane().GetUseGlobalFlag()->SetValue(true);
            // the host releases the editor while the menu's item runs
            editor.reset();
            closedWithEditor = dialog.GetHandle() == nullptr;
        });
    ChooseFromSkinMenu("Preset Settings...", script);
    EXPECT_EQ(ui.menus, 1);
    EXPECT_EQ(script.opened, 1);
    EXPECT_EQ(editor, nullptr);
    EXPECT_TRUE(closedWithEditor);
    EXPECT_FALSE(script.watchdogFired);
    EXPECT_EQ(controller.GetInputCCSettings().GetAt(1)->GetChannel(), 0);
    EXPECT_FALSE(inputDefault.GetValue());
    EXPECT_EQ(history.snapshots, 0);
    EXPECT_TRUE(IsWindowEnabled(parent));
}

TEST_F(SettingsCommands, TheResetActionTakesTheGlobalMIDIListsAndLeavesTheAutomation)
{
    Orvel::Audio::Plugin::CMIDICCSettings globalInputs(2);
    globalInputs.GetAt(1)->SetNumber(12);
    settings->settings.SetInputCCSettings(globalInputs);
    Orvel::Audio::Plugin::CMIDICCSettings globalOutputs(1);
    globalOutputs.GetAt(0)->SetChannel(2);
    settings->settings.SetOutputCCSettings(globalOutputs);
    Orvel::Audio::Plugin::CAutomationSettings globalAutomation(1);
    globalAutomation.GetAt(0)->SetEnabled(false);
    settings->settings.SetAutomationSettings(globalAutomation);
    controller.GetInputCCSettings().GetAt(1)->SetNumber(99);
    controller.GetOutputCCSettings().GetAt(0)->SetChannel(11);
    controller.GetAutomationSettings().GetAt(0)->SetEnabled(true);

    editor->GetCommands()->FindAction("ResetPresetMIDISettings")->Execute();
    EXPECT_EQ(controller.GetInputCCSettings().GetAt(1)->GetNumber(), 12);
    EXPECT_EQ(controller.GetOutputCCSettings().GetAt(0)->GetChannel(), 2);
    EXPECT_TRUE(inputDefault.GetValue());
    EXPECT_TRUE(outputDefault.GetValue());
    EXPECT_TRUE(controller.GetAutomationSettings().GetAt(0)->IsEnabled());
    EXPECT_FALSE(automationDefault.GetValue());
    EXPECT_EQ(history.snapshots, 1);
}
