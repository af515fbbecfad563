/*
 * Runs the skin editor in real windows on the test's thread and checks which skin it loads, what
 * it saves and when it tells its listeners. The fixture supplies a hidden parent, a temporary
 * folder for skins and settings, and a UI that records messages and gives prepared answers. A
 * state read before Open decides which skin Open loads; one read while the editor is open queues a
 * reload on the window's thread. Queued work runs only while that thread dispatches messages, so
 * the tests wait for it through PumpUntil.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "Orvel/Audio/Plugin/AudioPluginInternals.h"
#include "Orvel/Audio/Plugin/AudioPluginSkinGUI.h"
#include "Orvel/Audio/Plugin/MIDIController.h"
#include "Orvel/Audio/Plugin/PluginGUIConnections.h"
#include "Orvel/Core/Command.h"
#include "Orvel/Core/EventProvider.h"
#include "Orvel/DataModel/Bool.h"
#include "Orvel/Serialization/XmlDataObject.h"
#include "PluginInternalsTestSupport.h"
#include "PluginModelTestSupport.h"
#include "Orvel/Serialization/HistoryManager.h"
#include "Orvel/Serialization/MemDataObject.h"
#include "Orvel/SkinEngine/GUISkinWindow_win32.h"
#include "Support/EditorTestUI.h"
#include "Support/SkinTestFiles.h"

#include <windows.h>

using Orvel::Audio::Plugin::CAudioPluginSkinGUI;
using Orvel::Core::C2DRectangle;
using Orvel::Serialization::CMemDataObject;

namespace
{

const char* const kDataFolder = "C:\\Plug\\Name data";
// The tests compare these texts whole and in order with the recorded events, so a change of the
// editor's wording has to be repeated here.
const std::string kSkinError = "Error: Could not load skin. Please choose a valid skin file.";
const std::string kGlobalInfo = "Information: Loading global skin.";
const std::string kDefaultError =
    "Error: Could not load factory default skin. Please reinstall the software.";

// A skin of the given size with one persistent parameter "gain" (0 to 10,
// default 4).
std::string Skin(int width, int height)
{
    return "<SKIN width=\"" + std::to_string(width) + "\" height=\"" + std::to_string(height) +
           "\"><MODEL><PARAM id=\"gain\" persistent=\"true\" min=\"0\" max=\"10\" "
           "default=\"4\"/></MODEL></SKIN>";
}

Orvel::SkinEngine::TParam* Param(CAudioPluginSkinGUI& editor, const char* id)
{
    // Needs an editor that has been opened, and gives null for an id that the shown skin lacks.
    // The pointer belongs to the current skin's model, so the tests look it up again after a
    // reload.
    Orvel::Runtime::IDynamicObject* object =
        editor.GetSkinWindow()->GetSkinModel().GetDynamicObjects().Get(id);
    return object ? static_cast<Orvel::SkinEngine::TParam*>(
                        object->GetInterface(Orvel::SkinEngine::TParam::InterfaceGuid))
                  : nullptr;
}

Orvel::SkinEngine::TParam* Gain(CAudioPluginSkinGUI& editor)
{
    return Param(editor, "gain");
}

// A state guard that runs each write at once and tells whether one is running.
struct SFlagGuard : public virtual Orvel::Audio::Plugin::IPluginStateGuard
{
    // The flag is true only while the write executes. Test objects called from within that write
    // read it to record whether they ran under the guard.
    void RunStateWrite(Orvel::Core::ICommand& write) override
    {
        inside = true;
        write.Execute();
        inside = false;
    }
    bool inside = false;
};

// Counts how often an event ran it.
struct SCounter
{
    void Count() { ++count; }
    int count = 0;
};

// Dispatches this thread's messages until done() holds, and answers false once the limit has
// passed. With a condition that is never true it simply pumps for the given time, as the tests of
// queued reloads do.
bool PumpUntil(const std::function<bool()>& done, int limitMs = 5000)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs);
    while (!done())
    {
        if (std::chrono::steady_clock::now() > end)
            return false;
        MSG message;
        // PeekMessage returns at once when the queue is empty, whereas GetMessage would block and
        // the time limit would no longer be checked. It also delivers messages sent from other
        // threads, which a waiting host thread depends on.
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE))
        {
            TranslateMessage(&message);
            DispatchMessageA(&message);
        }
        // The pause keeps the loop from using a whole processor core while it waits.
        Sleep(5);
    }
    return true;
}

// A hidden top-level window to open the editor in, skins in a folder of
// their own, global settings there (the factory default skin is
// "default.xml" of the folder) and the user's answers.
class AudioPluginSkinGUIWindow : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // "STATIC" is a class that Windows provides, so none has to be registered. Without
        // WS_VISIBLE the window stays hidden.
        parent = CreateWindowExA(0, "STATIC", "parent", WS_OVERLAPPEDWINDOW, 0, 0, 800, 600, nullptr, nullptr,
                                 GetModuleHandleA(nullptr), nullptr);
        ASSERT_NE(parent, nullptr);
        // This is only a path. Each test that needs the default skin writes the file itself, and
        // the others use its absence.
        defaultSkin = folder.Path("default.xml");
        settings =
            std::make_unique<EditorTestUI::CSettingsConnections>(folder.Path(""), defaultSkin, kDataFolder);
    }
    void TearDown() override
    {
        // TearDown also runs when SetUp has failed, so the handle can still be null here.
        if (parent != nullptr && IsWindow(parent))
            DestroyWindow(parent);
    }

    // A new editor with the recording UI, connected to the settings.
    std::unique_ptr<CAudioPluginSkinGUI> NewEditor(bool connect = true)
    {
        auto editor = std::make_unique<CAudioPluginSkinGUI>();
        // The recording UI is set before the connections, so that no message can reach a real
        // dialog and stop the test run.
        editor->SetEditorUI(&ui);
        if (connect)
            editor->SetGUIConnections(&settings->connections);
        return editor;
    }
    std::string GlobalSkin()
    {
        char* text = nullptr;
        // GetSkinFile allocates the text for the caller, hence the delete[]. A null text becomes
        // an empty string.
        settings->settings.GetSkinFile(text);
        std::string result(text ? text : "");
        delete[] text;
        return result;
    }

    HWND parent = nullptr;
    SkinTestFiles::CTempFolder folder;
    std::string defaultSkin;
    std::unique_ptr<EditorTestUI::CSettingsConnections> settings;
    EditorTestUI::CRecordingUI ui;
    EditorTestUI::CReportRecorder reports;
};

TEST_F(AudioPluginSkinGUIWindow, OpenLoadsTheFactoryDefaultSkinHiddenInAChildAtTheRectangle)
{
    folder.WriteText("default.xml", Skin(200, 120));
    auto editor = NewEditor();
    ASSERT_TRUE(editor->Open(parent, C2DRectangle(5, 6, 200, 120)));
    EXPECT_TRUE(ui.events.empty());
    EXPECT_TRUE(editor->GetSkinWindow()->IsSkinLoaded());
    EXPECT_TRUE(editor->UsesGlobalSkin());
    EXPECT_EQ(editor->GetSkinFile(), defaultSkin);
    HWND window = static_cast<HWND>(editor->GetWindowHandle());
    ASSERT_TRUE(IsWindow(window));
    EXPECT_EQ(GetParent(window), parent);
    EXPECT_NE(GetWindowLongPtrA(window, GWL_STYLE) & WS_CHILD, 0);
    // The style bit is tested and not IsWindowVisible, which also asks whether the parents are
    // visible and would always say no under the hidden parent.
    EXPECT_EQ(GetWindowLongPtrA(window, GWL_STYLE) & WS_VISIBLE, 0);
    // Two windows are nested: the editor's child of the host window holds the skin's own window.
    EXPECT_EQ(GetParent(editor->GetSkinWindow()->GetHandle()), window);
    RECT rect = {};
    GetWindowRect(window, &rect);
    // GetWindowRect answers in screen coordinates, while Open takes a rectangle relative to the
    // parent. A RECT is laid out as two POINTs, hence the count of 2.
    MapWindowPoints(HWND_DESKTOP, parent, reinterpret_cast<POINT*>(&rect), 2);
    EXPECT_EQ(rect.left, 5);
    EXPECT_EQ(rect.top, 6);
    int width = 0;
    int height = 0;
    editor->GetSize(width, height);
    EXPECT_EQ(width, 200);
    EXPECT_EQ(height, 120);
    editor->Show(true);
    // The change of visibility may need messages to be dispatched, so the style is polled instead
    // of read once.
    EXPECT_TRUE(PumpUntil([&] { return (GetWindowLongPtrA(window, GWL_STYLE) & WS_VISIBLE) != 0; }));
    editor->Show(false);
    EXPECT_TRUE(PumpUntil([&] { return (GetWindowLongPtrA(window, GWL_STYLE) & WS_VISIBLE) == 0; }));
    editor->Close();
    EXPECT_FALSE(IsWindow(window));
    EXPECT_FALSE(editor->IsOpen());
}

TEST_F(AudioPluginSkinGUIWindow, OpenAnswersTrueWhenNoSkinLoads)
{
    // no settings: the chain ends at the last message
    auto editor = NewEditor(false);
    ASSERT_TRUE(editor->Open(parent, C2DRectangle(0, 0, 100, 100)));
    // The order shows the chain: the skin fails to load, the user is asked for a global one, and
    // with no answer prepared the factory default is tried and fails too.
    const std::vector<std::string> expected = {kSkinError, "choose Choose global skin", kDefaultError};
    EXPECT_EQ(ui.events, expected);
    // A missing skin does not make Open fail. The window exists and stays open without one.
    EXPECT_TRUE(editor->IsOpen());
    EXPECT_FALSE(editor->GetSkinWindow()->IsSkinLoaded());

    // with settings but no default skin on disk
    ui.events.clear();
    auto connected = NewEditor();
    ASSERT_TRUE(connected->Open(parent, C2DRectangle(0, 0, 100, 100)));
    EXPECT_EQ(ui.events, expected);
    EXPECT_TRUE(connected->IsOpen());
    // A null parent is refused even though this editor already has an open window.
    EXPECT_FALSE(editor->Open(nullptr, C2DRectangle(0, 0, 10, 10)));
}

TEST_F(AudioPluginSkinGUIWindow, AFailingPresetSkinFallsBackToTheGlobalSkinWithItsMessages)
{
    folder.WriteText("default.xml", Skin(200, 120));
    const std::string global = folder.WriteText("global.xml", Skin(300, 150));
    // The end tag does not match the open UNCLOSED element, so the XML is malformed and the parser
    // reports it.
    const std::string broken = folder.WriteText("broken.xml", "<SKIN width=\"10\"><UNCLOSED></SKIN>");
    settings->settings.SetSkinFile(global.c_str());
    auto editor = NewEditor();
    CMemDataObject state;
    state.WriteBool("useDefault", false);
    state.WriteString("skinFile", broken.c_str());
    ASSERT_TRUE(editor->DeSerialize(state));
    // Reading the state does not parse the skin file, so the broken skin is still the chosen one
    // until Open tries to load it.
    EXPECT_FALSE(editor->UsesGlobalSkin());
    // The empty answer stands for a user who picks no file. The editor then gives up the preset's
    // skin and turns to the global one.
    ui.answers = {""};
    ASSERT_TRUE(editor->Open(parent, C2DRectangle(0, 0, 300, 150)));
    const std::vector<std::string> expected = {kSkinError, "choose Choose skin for current preset",
                                               kGlobalInfo};
    EXPECT_EQ(ui.events, expected);
    EXPECT_TRUE(editor->GetSkinWindow()->IsSkinLoaded());
    EXPECT_STREQ(editor->GetSkinWindow()->GetSkinFile(), global.c_str());
    EXPECT_TRUE(editor->UsesGlobalSkin());
    EXPECT_EQ(GlobalSkin(), global);
    // the parse report of the broken skin went through the report seam
    EXPECT_FALSE(EditorTestUI::CReportRecorder::Boxes().empty());
}

TEST_F(AudioPluginSkinGUIWindow, AChosenSkinLoadsForThePreset)
{
    folder.WriteText("default.xml", Skin(200, 120));
    const std::string chosen = folder.WriteText("chosen.xml", Skin(220, 130));
    auto editor = NewEditor();
    CMemDataObject state;
    state.WriteBool("useDefault", false);
    // No such file is written, so the first load fails and the user is asked.
    state.WriteString("skinFile", folder.Path("missing.xml").c_str());
    editor->DeSerialize(state);
    ui.answers = {chosen};
    ASSERT_TRUE(editor->Open(parent, C2DRectangle(0, 0, 220, 130)));
    const std::vector<std::string> expected = {kSkinError, "choose Choose skin for current preset"};
    // The list ends with the question: since the chosen file loads, neither the global skin nor
    // the factory default is tried.
    EXPECT_EQ(ui.events, expected);
    EXPECT_STREQ(editor->GetSkinWindow()->GetSkinFile(), chosen.c_str());
    EXPECT_FALSE(editor->UsesGlobalSkin());
    // the global setting is not touched by a preset's skin
    EXPECT_EQ(GlobalSkin(), defaultSkin);
}

TEST_F(AudioPluginSkinGUIWindow, AProjectSavedWithTheEditorOpenComesBackWithItsSkinAndValues)
{
    folder.WriteText("default.xml", Skin(200, 120));
    const std::string own = folder.WriteText("own.xml", Skin(240, 140));
    CMemDataObject project;
    {
        auto editor = NewEditor();
        CMemDataObject state;
        state.WriteBool("useDefault", false);
        state.WriteString("skinFile", own.c_str());
        editor->DeSerialize(state);
        ASSERT_TRUE(editor->Open(parent, C2DRectangle(0, 0, 240, 140)));
        ASSERT_NE(Gain(*editor), nullptr);
        EXPECT_EQ(Gain(*editor)->GetValue(), 4.0f);
        // The value 7 differs from the skin's default 4, so a reloaded skin cannot show it by
        // chance.
        Gain(*editor)->SetValue(7.0f);
        // The state is taken while the window is open, and the editor is destroyed right after.
        // The second editor can therefore get the value only from the project.
        ASSERT_TRUE(editor->Serialize(project));
    }
    bool useDefault = true;
    EXPECT_TRUE(project.ReadBool("useDefault", useDefault));
    EXPECT_FALSE(useDefault);
    int32_t version = 0;
    EXPECT_TRUE(project.ReadInt("version", version));
    EXPECT_EQ(version, 2);

    auto reloaded = NewEditor();
    ASSERT_TRUE(reloaded->DeSerialize(project));
    ASSERT_TRUE(reloaded->Open(parent, C2DRectangle(0, 0, 240, 140)));
    EXPECT_TRUE(ui.events.empty());
    EXPECT_STREQ(reloaded->GetSkinWindow()->GetSkinFile(), own.c_str());
    ASSERT_NE(Gain(*reloaded), nullptr);
    EXPECT_EQ(Gain(*reloaded)->GetValue(), 7.0f);
}

TEST_F(AudioPluginSkinGUIWindow, AStateWithAnotherSkinReloadsOnTheWindowsQueueWithItsValues)
{
    folder.WriteText("default.xml", Skin(200, 120));
    const std::string other = folder.WriteText("other.xml", Skin(260, 160));
    auto editor = NewEditor();
    ASSERT_TRUE(editor->Open(parent, C2DRectangle(0, 0, 200, 120)));
    CMemDataObject source;
    {
        // A second editor with the other skin open produces the state, since the value of "gain"
        // has to come from a loaded skin.
        auto writer = NewEditor();
        CMemDataObject state;
        state.WriteBool("useDefault", false);
        state.WriteString("skinFile", other.c_str());
        writer->DeSerialize(state);
        ASSERT_TRUE(writer->Open(parent, C2DRectangle(0, 0, 260, 160)));
        ASSERT_NE(Gain(*writer), nullptr);
        Gain(*writer)->SetValue(9.0f);
        ASSERT_TRUE(writer->Serialize(source));
    }
    ASSERT_TRUE(editor->DeSerialize(source));
    // not loaded synchronously by the read
    EXPECT_STREQ(editor->GetSkinWindow()->GetSkinFile(), defaultSkin.c_str());
    // The reload runs only while this loop dispatches messages. Until then the old skin stays in
    // place, as the check above shows.
    ASSERT_TRUE(PumpUntil([&] { return std::string(editor->GetSkinWindow()->GetSkinFile()) == other; }));
    EXPECT_TRUE(editor->GetSkinWindow()->IsSkinLoaded());
    ASSERT_NE(Gain(*editor), nullptr);
    EXPECT_EQ(Gain(*editor)->GetValue(), 9.0f);
    int width = 0;
    int height = 0;
    editor->GetSize(width, height);
    // The editor's size follows the newly loaded skin, 260 instead of 200.
    EXPECT_EQ(width, 260);

    // the same state again reloads nothing
    ASSERT_TRUE(editor->DeSerialize(source));
    // The window already shows this skin, so it must still be loaded directly after the read, with
    // no pumping in between.
    EXPECT_TRUE(editor->GetSkinWindow()->IsSkinLoaded());
}

TEST_F(AudioPluginSkinGUIWindow, AQueuedReloadNeverRunsAfterTheEditorOrItsWindowIsGone)
{
    folder.WriteText("default.xml", Skin(200, 120));
    const std::string other = folder.WriteText("other.xml", Skin(260, 160));
    CMemDataObject state;
    state.WriteBool("useDefault", false);
    state.WriteString("skinFile", other.c_str());

    auto closed = NewEditor();
    ASSERT_TRUE(closed->Open(parent, C2DRectangle(0, 0, 200, 120)));
    ASSERT_TRUE(closed->DeSerialize(state));
    // The reload is still waiting in the queue here, because no message has been dispatched since
    // the state was read.
    closed->Close();
    // The condition never holds, so this pumps for 200 ms and gives a leftover reload the chance
    // to run. The result is always false and is not checked.
    PumpUntil([] { return false; }, 200);
    EXPECT_FALSE(closed->IsOpen());
    EXPECT_FALSE(closed->GetSkinWindow()->IsCreated());
    // the next Open shows the state's skin
    ASSERT_TRUE(closed->Open(parent, C2DRectangle(0, 0, 260, 160)));
    // Closing drops the queued reload but not the state's choice of skin.
    EXPECT_STREQ(closed->GetSkinWindow()->GetSkinFile(), other.c_str());

    auto gone = NewEditor();
    ASSERT_TRUE(gone->Open(parent, C2DRectangle(0, 0, 200, 120)));
    ASSERT_TRUE(gone->DeSerialize(state));
    gone.reset();
    // A reload that outlived its editor would now work on a deleted object. Getting past this line
    // is the whole check.
    PumpUntil([] { return false; }, 200);
    SUCCEED();
}

TEST_F(AudioPluginSkinGUIWindow, AStateReadForAQueuedSkinChangeKeepsItsValuesWhenSavedOrClosedFirst)
{
    folder.WriteText("default.xml", Skin(200, 120));
    // a persistent value that the shown skin does not have
    const std::string other = folder.WriteText(
        "other.xml", "<SKIN width=\"260\" height=\"160\"><MODEL><PARAM id=\"level\" persistent=\"true\" "
                     "min=\"0\" max=\"10\" default=\"4\"/></MODEL></SKIN>");
    CMemDataObject source;
    {
        auto writer = NewEditor();
        CMemDataObject state;
        state.WriteBool("useDefault", false);
        state.WriteString("skinFile", other.c_str());
        writer->DeSerialize(state);
        ASSERT_TRUE(writer->Open(parent, C2DRectangle(0, 0, 260, 160)));
        ASSERT_NE(Param(*writer, "level"), nullptr);
        // The first editor's skin knows only "gain", so its model has no place for "level". The 9
        // survives only if the editor keeps the values it has read until the matching skin is
        // loaded.
        Param(*writer, "level")->SetValue(9.0f);
        ASSERT_TRUE(writer->Serialize(source));
    }

    auto editor = NewEditor();
    ASSERT_TRUE(editor->Open(parent, C2DRectangle(0, 0, 200, 120)));
    ASSERT_TRUE(editor->DeSerialize(source));
    // saved and closed before the window's thread reloads
    CMemDataObject project;
    // Saving before the reload has to write the values waiting for the new skin, not those of the
    // skin still shown. The project is checked at the end with an editor of its own.
    ASSERT_TRUE(editor->Serialize(project));
    // Closing cancels the queued reload, so the next Open has to bring both the skin and its
    // waiting values.
    editor->Close();
    ASSERT_TRUE(editor->Open(parent, C2DRectangle(0, 0, 260, 160)));
    EXPECT_STREQ(editor->GetSkinWindow()->GetSkinFile(), other.c_str());
    ASSERT_NE(Param(*editor, "level"), nullptr);
    EXPECT_EQ(Param(*editor, "level")->GetValue(), 9.0f);

    auto reloaded = NewEditor();
    ASSERT_TRUE(reloaded->DeSerialize(project));
    ASSERT_TRUE(reloaded->Open(parent, C2DRectangle(0, 0, 260, 160)));
    EXPECT_STREQ(reloaded->GetSkinWindow()->GetSkinFile(), other.c_str());
    ASSERT_NE(Param(*reloaded, "level"), nullptr);
    EXPECT_EQ(Param(*reloaded, "level")->GetValue(), 9.0f);
}

TEST_F(AudioPluginSkinGUIWindow, OpeningInAnotherParentKeepsTheBuiltSkin)
{
    folder.WriteText("default.xml", Skin(200, 120));
    HWND second = CreateWindowExA(0, "STATIC", "second", WS_OVERLAPPEDWINDOW, 0, 0, 400, 300, nullptr,
                                  nullptr, GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(second, nullptr);
    auto editor = NewEditor();
    ASSERT_TRUE(editor->Open(parent, C2DRectangle(0, 0, 200, 120)));
    HWND window = static_cast<HWND>(editor->GetWindowHandle());
    Gain(*editor)->SetValue(6.0f);
    // The opacity acts on the top-level window around the editor, seen here by its WS_EX_LAYERED
    // style, and not on the editor's child window.
    editor->GetSkinWindow()->SetOpacity(0.5f);
    EXPECT_NE(GetWindowLongPtrA(parent, GWL_EXSTYLE) & WS_EX_LAYERED, 0);
    EXPECT_EQ(GetWindowLongPtrA(second, GWL_EXSTYLE) & WS_EX_LAYERED, 0);
    // Opening an open editor moves its window to the new parent. The handle stays the same and the
    // value stays 6, where a newly built skin would show the default 4.
    ASSERT_TRUE(editor->Open(second, C2DRectangle(0, 0, 200, 120)));
    EXPECT_EQ(static_cast<HWND>(editor->GetWindowHandle()), window);
    EXPECT_EQ(GetParent(window), second);
    EXPECT_EQ(Gain(*editor)->GetValue(), 6.0f);
    // the new top-level window shows the skin's opacity
    EXPECT_NE(GetWindowLongPtrA(second, GWL_EXSTYLE) & WS_EX_LAYERED, 0);
    EXPECT_FLOAT_EQ(editor->GetOpacity(), 0.5f);
    // The editor goes first, because DestroyWindow also destroys child windows and would take the
    // editor's window away from under it.
    editor.reset();
    DestroyWindow(second);
}

// Opening the editor and the skin window's undo snapshots change the history
// the host's calls change too: they run inside the connections' state guard.
TEST_F(AudioPluginSkinGUIWindow, OpeningAndTheSkinWindowsSnapshotsChangeTheHistoryInsideTheStateGuard)
{
    SFlagGuard guard;
    struct SHistory : public virtual Orvel::Serialization::IHistoryManager
    {
        bool CanRedo() override { return false; }
        bool CanUndo() override { return false; }
        void Redo() override {}
        void Undo() override {}
        // Stores whether the guard was active at the moment of the call. The size of the vector
        // also tells how often the call came.
        void TakeSnapshot() override { snapshots.push_back(guard->inside); }
        void UpdateSnapshot() override { updates.push_back(guard->inside); }
        void Clear() override {}
        Orvel::Core::IEventProvider& GetCanRedoChangedEvent() override { return changed; }
        Orvel::Core::IEventProvider& GetCanUndoChangedEvent() override { return changed; }
        SFlagGuard* guard = nullptr;
        std::vector<bool> snapshots;
        std::vector<bool> updates;
        Orvel::Core::CEventProvider changed;
    } history;
    // TakeSnapshot and UpdateSnapshot read this pointer, so it is set before an editor can reach
    // the history.
    history.guard = &guard;
    // The editor copies the connections when it is connected, so both pointers have to be in place
    // before NewEditor.
    settings->connections.history = &history;
    settings->connections.stateGuard = &guard;
    folder.WriteText("default.xml", Skin(200, 120));
    auto editor = NewEditor();
    ASSERT_TRUE(editor->Open(parent, C2DRectangle(0, 0, 200, 120)));
    // opening brings the history's current step up to date, inside the guard
    EXPECT_EQ(history.updates, std::vector<bool>{true});
    Orvel::Serialization::IHistoryManager* windowHistory = editor->GetSkinWindow()->GetHistory();
    ASSERT_NE(windowHistory, nullptr);
    // The snapshot goes through the history that the skin window was given, which enters the state
    // guard before it reaches the test's history.
    windowHistory->TakeSnapshot();
    EXPECT_EQ(history.snapshots, std::vector<bool>{true});
    editor->SetGUIConnections(nullptr);
    EXPECT_EQ(editor->GetSkinWindow()->GetHistory(), nullptr);
}

TEST_F(AudioPluginSkinGUIWindow, AMIDISettingEditedDuringAGestureClearsItsDefaultSwitchInsideTheStateGuard)
{
    SFlagGuard guard;
    // records, for each change of a switch, whether it ran inside the guard
    struct SSwitch
    {
        explicit SSwitch(const SFlagGuard& guard) : guard(guard)
        {
            // The command is a member with an initializer, so it exists before this body runs. The
            // event keeps its address, which is why the destructor removes it again.
            value.GetChangedEvent().AddListener(&record);
        }
        ~SSwitch() { value.GetChangedEvent().RemoveListener(&record); }
        void Record() { changes.push_back(guard.inside); }
        const SFlagGuard& guard;
        // The switch starts as true, so clearing it is a real change and raises the event once.
        Orvel::DataModel::CBool value{true};
        std::vector<bool> changes;
        Orvel::Core::TCommand<SSwitch> record{this, &SSwitch::Record};
    } input(guard), output(guard);
    PluginModelTest::CParams params({"Gain"});
    Orvel::Audio::Plugin::CMIDIController controller(1, 1);
    settings->connections.inputParams = params.Inputs();
    settings->connections.outputParams = params.Outputs();
    settings->connections.midiController = &controller;
    settings->connections.midiInputDefault = &input.value;
    settings->connections.midiOutputDefault = &output.value;
    settings->connections.stateGuard = &guard;
    // a text control whose value the test captures (a gesture) and the CC
    // numbers of the two MIDI settings
    folder.WriteText("default.xml", "<SKIN width=\"200\" height=\"120\"><PARAM_TEXT_CONTROL id=\"t\" "
                                    "param_id=\"midi.input0.cc\"/><PARAM_TEXT_CONTROL param_id=\"t.value\"/>"
                                    "<PARAM_TEXT_CONTROL param_id=\"midi.output0.cc\"/></SKIN>");
    auto editor = NewEditor();
    ASSERT_TRUE(editor->Open(parent, C2DRectangle(0, 0, 200, 120)));
    Orvel::SkinEngine::TParam* gesture = Param(*editor, "t.value");
    Orvel::SkinEngine::TParam* inputCC = Param(*editor, "midi.input0.cc");
    Orvel::SkinEngine::TParam* outputCC = Param(*editor, "midi.output0.cc");
    ASSERT_NE(gesture, nullptr);
    ASSERT_NE(inputCC, nullptr);
    ASSERT_NE(outputCC, nullptr);
    // outside a gesture an edit keeps the switches
    inputCC->SetValue(20.0f);
    // The first edit happens with nothing captured, so it changes the CC number and leaves the
    // default switch alone.
    EXPECT_TRUE(input.changes.empty());
    // Capturing any parameter of the skin counts as a gesture, even one that has nothing to do
    // with MIDI. The check of IsCaptured makes sure that the edits below really happen during one.
    gesture->BeginCapture();
    ASSERT_TRUE(editor->GetSkinWindow()->GetSkinData().IsCaptured());
    inputCC->SetValue(21.0f);
    outputCC->SetValue(22.0f);
    // One change in each list means that each edit cleared its own switch once, inside the guard.
    EXPECT_EQ(input.changes, std::vector<bool>{true});
    EXPECT_EQ(output.changes, std::vector<bool>{true});
    EXPECT_FALSE(input.value.GetValue());
    EXPECT_FALSE(output.value.GetValue());
    gesture->EndCapture();
    editor->SetGUIConnections(nullptr);
}

TEST_F(AudioPluginSkinGUIWindow, ChangesOfTheSkinsModelTellTheHostThatTheStateChanged)
{
    folder.WriteText("default.xml", Skin(200, 120));
    auto editor = NewEditor();
    ASSERT_TRUE(editor->Open(parent, C2DRectangle(0, 0, 200, 120)));
    SCounter changes;
    Orvel::Core::TCommand<SCounter> count(&changes, &SCounter::Count);
    editor->GetStateChangedEvent().AddListener(&count);
    ASSERT_NE(Gain(*editor), nullptr);
    Gain(*editor)->SetValue(8.0f);
    // The listener is told while messages are dispatched, and perhaps more than once, so the test
    // asks only for a count above 0.
    EXPECT_TRUE(PumpUntil([&] { return changes.count > 0; }));
    editor->GetStateChangedEvent().RemoveListener(&count);
}

TEST_F(AudioPluginSkinGUIWindow, ConnectingTakesTheGlobalSkinButKeepsAPresetsOwnSkin)
{
    const std::string global = folder.WriteText("global.xml", Skin(300, 150));
    settings->settings.SetSkinFile(global.c_str());
    auto editor = NewEditor();
    // Connecting alone is enough to take over the global skin's path; no window is needed.
    EXPECT_EQ(editor->GetSkinFile(), global);
    CMemDataObject state;
    state.WriteBool("useDefault", false);
    state.WriteString("skinFile", folder.Path("own.xml").c_str());
    editor->DeSerialize(state);
    // The second connection must not replace the preset's skin by the global one. The file does
    // not exist, which does not matter because only the path is compared.
    editor->SetGUIConnections(&settings->connections);
    EXPECT_EQ(editor->GetSkinFile(), folder.Path("own.xml"));
    EXPECT_FALSE(editor->UsesGlobalSkin());
}

TEST_F(AudioPluginSkinGUIWindow, DisconnectingDestroysTheWindows)
{
    folder.WriteText("default.xml", Skin(200, 120));
    auto editor = NewEditor();
    ASSERT_TRUE(editor->Open(parent, C2DRectangle(0, 0, 200, 120)));
    HWND window = static_cast<HWND>(editor->GetWindowHandle());
    editor->SetGUIConnections(nullptr);
    // Disconnecting closes the editor by itself, without a call of Close.
    EXPECT_FALSE(IsWindow(window));
    EXPECT_FALSE(editor->IsOpen());
}

// Records the thread on which the skin-loaded event fires.
struct SThreadRecorder
{
    void Record() { threads.push_back(GetCurrentThreadId()); }
    std::vector<DWORD> threads;
};

TEST_F(AudioPluginSkinGUIWindow, StatesReadAndWrittenFromAHostThreadReachTheWindowsThread)
{
    folder.WriteText("default.xml", Skin(200, 120));
    const std::string other = folder.WriteText("other.xml", Skin(260, 160));
    auto editor = NewEditor();
    ASSERT_TRUE(editor->Open(parent, C2DRectangle(0, 0, 200, 120)));
    SThreadRecorder loads;
    Orvel::Core::TCommand<SThreadRecorder> record(&loads, &SThreadRecorder::Record);
    // Added after Open, so the first load is not recorded and every entry belongs to the reload.
    editor->GetSkinWindow()->GetSkinLoadedEvent().AddListener(&record);

    CMemDataObject state;
    state.WriteBool("useDefault", false);
    state.WriteString("skinFile", other.c_str());
    CMemDataObject written;
    // The flag is atomic because this thread polls it while the host thread runs. The two results
    // can be plain, as they are read only after the join.
    std::atomic<bool> done{false};
    bool readResult = false;
    bool writeResult = false;
    std::thread host(
        [&]
        {
            readResult = editor->DeSerialize(state);
            writeResult = editor->Serialize(written);
            done = true;
        });
    // the host's calls wait for this thread, which pumps
    EXPECT_TRUE(PumpUntil([&] { return done.load(); }));
    // A join without the pumping above would deadlock: the host's calls wait for this thread to
    // dispatch, and this thread would wait for the host.
    host.join();
    EXPECT_TRUE(readResult);
    EXPECT_TRUE(writeResult);
    ASSERT_TRUE(PumpUntil([&] { return std::string(editor->GetSkinWindow()->GetSkinFile()) == other; }));
    // Without this check the loop would pass on an empty list and prove nothing about the thread.
    ASSERT_FALSE(loads.threads.empty());
    for (DWORD thread : loads.threads)
        EXPECT_EQ(thread, GetCurrentThreadId());
    bool useDefault = true;
    EXPECT_TRUE(written.ReadBool("useDefault", useDefault));
    // The state written straight after the read already names the preset's own skin, whether or
    // not the reload has run by then.
    EXPECT_FALSE(useDefault);
    editor->GetSkinWindow()->GetSkinLoadedEvent().RemoveListener(&record);
}

TEST_F(AudioPluginSkinGUIWindow, ASizeChangeOfTheSkinWindowIsToldAfterwards)
{
    folder.WriteText("default.xml", Skin(200, 120));
    auto editor = NewEditor();
    ASSERT_TRUE(editor->Open(parent, C2DRectangle(0, 0, 200, 120)));
    SCounter sizes;
    Orvel::Core::TCommand<SCounter> count(&sizes, &SCounter::Count);
    editor->GetStatusEvent().AddListener(&count);
    editor->GetSkinWindow()->SetSize(Orvel::Graphics::C2DSize(250, 130));
    // The listener is not called from within SetSize. It hears of the new size only once messages
    // are dispatched.
    EXPECT_EQ(sizes.count, 0);
    EXPECT_TRUE(PumpUntil([&] { return sizes.count > 0; }));
    RECT rect = {};
    GetClientRect(static_cast<HWND>(editor->GetWindowHandle()), &rect);
    // A client rectangle starts at 0, 0, so right and bottom are the width and height.
    EXPECT_EQ(rect.right, 250);
    EXPECT_EQ(rect.bottom, 130);
    editor->GetStatusEvent().RemoveListener(&count);
}

// The plug-in core over the test's global settings and factory default skin.
class CCorePaths : public Orvel::Audio::Plugin::CAudioPluginFilePathsBase
{
public:
    CCorePaths(const std::string& globalSettings, const std::string& defaultSkin)
    {
        globalSettingsFile.Assign(globalSettings.c_str());
        defaultSkinFile.Assign(defaultSkin.c_str());
    }
};

struct SCoreWithEditor
{
    // The initializers depend on the order of the members: the core takes the config's address and
    // the editor, and the parameters are built from the core's list. Moving core above config or
    // editor would use them too early.
    SCoreWithEditor(const std::string& settingsFile, const std::string& defaultSkin,
                    Orvel::Audio::Plugin::IAudioPluginEditorUI& ui)
        : config(settingsFile, defaultSkin), editor(new CAudioPluginSkinGUI),
          core(new PluginsFilters::CWideningTonvar(), 20.0, editor, nullptr, &config),
          params(core.GetInputParamsInfo())
    {
        // The recording UI has to be in place before ConnectGUI connects the editor, so that its
        // messages are recorded from the start.
        editor->SetEditorUI(&ui);
        core.ConnectGUI(&params, nullptr, nullptr);
    }

    Orvel::Audio::Plugin::TAudioPluginConfig<CCorePaths> config;
    CAudioPluginSkinGUI* editor;
    Orvel::Audio::Plugin::CAudioPluginInternalsBase core;
    PluginTest::CFakeParams params;
};

TEST_F(AudioPluginSkinGUIWindow, TheEditorStateTravelsInThePluginStateFile)
{
    folder.WriteText("default.xml", Skin(200, 120));
    const std::string own = folder.WriteText("own.xml", Skin(240, 140));
    const std::string stateFile = folder.Path("project.preset");
    {
        // The inner block ends the first core and its editor before the second pair is built, so
        // skin and value can travel only through the file.
        SCoreWithEditor first(folder.Path("core.pref"), defaultSkin, ui);
        CMemDataObject preset;
        preset.WriteBool("useDefault", false);
        preset.WriteString("skinFile", own.c_str());
        first.editor->DeSerialize(preset);
        ASSERT_TRUE(first.editor->Open(parent, C2DRectangle(0, 0, 240, 140)));
        ASSERT_NE(Gain(*first.editor), nullptr);
        Gain(*first.editor)->SetValue(3.0f);
        Orvel::Serialization::CXmlDataObject document("Preset");
        ASSERT_TRUE(first.core.Serialize(document));
        ASSERT_TRUE(document.SaveFile(stateFile.c_str()));
    }
    SCoreWithEditor second(folder.Path("core.pref"), defaultSkin, ui);
    Orvel::Serialization::CXmlDataObject document("Preset");
    ASSERT_TRUE(document.LoadFile(stateFile.c_str()));
    // The core passes the editor's part of the document on to the editor, which is not open yet.
    // Its skin choice is therefore known before Open loads anything.
    ASSERT_TRUE(second.core.DeSerialize(document));
    EXPECT_FALSE(second.editor->UsesGlobalSkin());
    ASSERT_TRUE(second.editor->Open(parent, C2DRectangle(0, 0, 240, 140)));
    // No message means that the preset's skin loaded at the first attempt, without a question or a
    // fallback.
    EXPECT_TRUE(ui.events.empty());
    EXPECT_STREQ(second.editor->GetSkinWindow()->GetSkinFile(), own.c_str());
    ASSERT_NE(Gain(*second.editor), nullptr);
    EXPECT_EQ(Gain(*second.editor)->GetValue(), 3.0f);
}

} // namespace
