/*
 * Drives CAudioPluginEditorCommands over a real plug-in core, with a fake editor host, a fake UI
 * and a GUI-thread queue that the tests empty by hand. A test first sets the answers, paths for
 * the file dialogs and choice for the menu, then calls a command or executes an action, and reads
 * the result from the core and from what the fakes recorded. Some actions, such as OpenMenu,
 * LoadPreset, Undo and Redo, only post their work, so nothing happens until guiQueue.RunAll(). The
 * last test puts a recording guard and a history wrapper into the connections to see that the core
 * is changed under the guard.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "Orvel/Audio/Plugin/AudioPluginEditorCommands.h"
#include "Orvel/Audio/Plugin/AudioPluginPresets.h"
#include "Orvel/Audio/Plugin/MIDIController.h"
#include "Orvel/CoreUtilities/MemMessageLog.h"
#include "Orvel/DataModel/Bool.h"
#include "Orvel/DataModel/Objects/ProductInfo.h"
#include "Orvel/DataModel/ProxyTestSupport.h"
#include "Orvel/Serialization/HistoryManager.h"
#include "Orvel/SkinEngine/SkinModel.h"
#include "PluginInternalsTestSupport.h"
#include "PluginModelTestSupport.h"

using Orvel::Audio::Plugin::CAudioPluginEditorCommands;
using Orvel::Audio::Plugin::CGUIConnections;
using Orvel::Audio::Plugin::IAudioPluginEditorUI;
using Orvel::Audio::Plugin::SEditorFileDialog;
using Orvel::Audio::Plugin::SEditorMenuItem;
using Orvel::Audio::Plugin::SEditorSkinTexts;
using Orvel::Core::CCharString;
using Orvel::DataModel::Objects::IConstAction;
using OrvelTest::CQueueInvoker;
using PluginModelTest::CTempFolder;
using PluginTest::SCoreFixture;

namespace
{

// The editor as the commands see it: its state kept in plain members, each
// call counted.
class CFakeHost : public virtual Orvel::Audio::Plugin::IAudioPluginEditorCommandsHost
{
public:
    Orvel::Audio::Plugin::IPluginGUIConnections* GetCommandConnections() override { return connections; }
    void* GetCommandOwnerWindow() override { return window; }
    Orvel::System::IThreadInvoker* GetCommandInvoker() override { return invoker; }
    void GetSkinTexts(SEditorSkinTexts& texts) override
    {
        texts.skinName.Assign(skin.skinName);
        texts.author.Assign(skin.author);
        texts.comment.Assign(skin.comment);
        texts.languageVersion.Assign(skin.languageVersion);
        texts.engineLanguageVersion.Assign(skin.engineLanguageVersion);
    }
    bool UsesGlobalSkin() override { return useGlobal; }
    void SetUseGlobalSkin(bool value) override { useGlobal = value; }
    void GetSkinFile(CCharString& path) override { path.Assign(skinFile.c_str()); }
    // A null path becomes an empty string, since a std::string cannot be assigned from a null
    // pointer.
    void SetSkinFile(const char* path) override { skinFile = path ? path : ""; }
    bool LoadSkin() override
    {
        // Stores the path that is set at this moment. The list therefore shows how often a skin
        // was loaded and also that the new path was set before the load.
        loaded.push_back(skinFile);
        return loadResult;
    }
    // Without a function the chooser counts as cancelled. A test's function may change the host
    // while it runs, as a chooser that tries out a skin does.
    bool ChooseSkinFile() override { return choose ? choose() : false; }
    void GetGlobalSkinFile(CCharString& path) override { path.Assign(globalSkin.c_str()); }
    bool GetSkinWindowPosition(Orvel::Core::C2DPoint& point) override
    {
        point = position;
        return true;
    }
    void SetSkinWindowPosition(const Orvel::Core::C2DPoint& point) override
    {
        position = point;
        ++positionSets;
    }
    void OpenPresetSettings() override
    {
        ++presetSettings;
        // Runs inside the command's call, so a test can let something happen while the settings
        // dialog would be open, even the end of the commands.
        if (onPresetSettings)
            onPresetSettings();
    }
    void OpenGlobalSettings() override { ++globalSettings; }

    Orvel::Audio::Plugin::IPluginGUIConnections* connections = nullptr;
    // Stands for an open window. Nothing in the fakes dereferences it, and a test sets it to null
    // for a window that is gone.
    void* window = reinterpret_cast<void*>(0x1234);
    Orvel::System::IThreadInvoker* invoker = nullptr;
    SEditorSkinTexts skin;
    bool useGlobal = false;
    std::string skinFile = "own.xml";
    std::string globalSkin = "global.xml";
    std::vector<std::string> loaded;
    bool loadResult = true;
    std::function<bool()> choose;
    Orvel::Core::C2DPoint position{10, 20};
    int positionSets = 0;
    int presetSettings = 0;
    int globalSettings = 0;
    std::function<void()> onPresetSettings;
};

// A menu item as the test reads it.
struct SShownItem
{
    std::string text; // "-" for a separator, "> title" for a sub-menu
    bool enabled;
    bool checked;
};

// Answers every modal part: dialogs with the next path (empty: cancel),
// the menu by recording it and choosing the item whose text is 'choice'.
class CFakeUI : public virtual IAudioPluginEditorUI
{
public:
    struct SMessage
    {
        std::string text, title;
        EIcon icon;
    };
    void ShowMessage(void*, const char* text, const char* title, EIcon icon) override
    {
        messages.push_back({text, title, icon});
    }
    bool ChooseOpenFile(void*, const SEditorFileDialog& dialog, CCharString& path) override
    {
        return Answer(dialog, path, false);
    }
    bool ChooseSaveFile(void*, const SEditorFileDialog& dialog, CCharString& path) override
    {
        return Answer(dialog, path, true);
    }
    void TrackMenu(void*, const std::vector<SEditorMenuItem>& menu) override
    {
        ++menus;
        shown.clear();
        subMenu.clear();
        // Found during the loop but executed after it, so the whole menu is on record before the
        // action can change anything.
        IConstAction* chosen = nullptr;
        for (const SEditorMenuItem& item : menu)
        {
            // The text and the flags are copied now. After the action has run, they would show the
            // state it left behind.
            shown.push_back(Read(item));
            if (item.kind == SEditorMenuItem::eSubMenu)
                for (const SEditorMenuItem& sub : item.items)
                {
                    subMenu.push_back(Read(sub));
                    // Items are matched by the name of their action, so a separator or a heading
                    // without an action cannot be chosen. If two items had the same name, the
                    // later one would win.
                    if (sub.action && choice == sub.action->GetInfo().GetName())
                        chosen = sub.action;
                }
            if (item.action && choice == item.action->GetInfo().GetName())
                chosen = item.action;
        }
        // A choice that matches no item closes the menu without running anything.
        if (chosen)
            chosen->Execute();
        // the system's menu lets go of every item once the chosen one ran
        for (const SEditorMenuItem& item : menu)
        {
            // Comes after the action has run. An action in the menu must therefore stay valid
            // until TrackMenu returns, even if running it destroyed the commands.
            Release(item);
            for (const SEditorMenuItem& sub : item.items)
                Release(sub);
        }
    }
    // Reaches into the action's event as a real menu does when it drops an item, so an action that
    // is already destroyed would be touched here. The listener was not added before and has no
    // target, because it serves only to make the call.
    static void Release(const SEditorMenuItem& item)
    {
        Orvel::Core::TCommand<CFakeUI> listener(nullptr, nullptr);
        if (item.action)
            item.action->GetEnableChangedEvent().RemoveListener(&listener);
    }
    bool OpenWithShell(const char* target) override
    {
        // The target is recorded before the result is returned, so a refused target appears in the
        // list as well.
        opened.push_back(target ? target : "(null)");
        return shellResult;
    }
    // Asks the real disk, so a test decides the answer by writing a file into its folder or
    // leaving it out.
    bool FileExists(const char* path) override { return std::filesystem::exists(path); }

    // Covers the top level alone. The entries of a sub-menu are kept in subMenu.
    std::vector<std::string> Texts() const
    {
        std::vector<std::string> texts;
        for (const SShownItem& item : shown)
            texts.push_back(item.text);
        return texts;
    }

    // Answers for the file dialogs, used up from the front, one per dialog.
    std::vector<std::string> paths;
    std::vector<SEditorFileDialog> dialogs;
    std::vector<bool> saveDialogs;
    std::vector<SMessage> messages;
    std::vector<std::string> opened;
    bool shellResult = true;
    std::string choice;
    int menus = 0;
    std::vector<SShownItem> shown;
    std::vector<SShownItem> subMenu;

private:
    // Serves both kinds of dialog and records every call, cancelled ones included. With paths
    // {"a", ""} the first dialog returns a and the second is cancelled, and a third finds the list
    // empty and is cancelled too. On a cancel the caller's path is left as it was.
    bool Answer(const SEditorFileDialog& dialog, CCharString& path, bool save)
    {
        dialogs.push_back(dialog);
        saveDialogs.push_back(save);
        if (paths.empty())
            return false;
        const std::string next = paths.front();
        paths.erase(paths.begin());
        if (next.empty())
            return false;
        path.Assign(next.c_str());
        return true;
    }
    static SShownItem Read(const SEditorMenuItem& item)
    {
        // A separator and a heading have no action to ask, so they get fixed flags. The default
        // branch relies on the item having an action.
        switch (item.kind)
        {
        case SEditorMenuItem::eSeparator:
            return {"-", true, false};
        case SEditorMenuItem::eSubMenu:
            return {std::string("> ") + item.title.GetText(), true, false};
        default:
            return {item.action->GetInfo().GetName(), item.action->IsEnabled(), item.checked};
        }
    }
};

// A missing file gives an empty string, so a test that goes on to work with the text checks first
// that it is not empty.
std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Data paths that name a manual.
class CManualPaths : public Orvel::Audio::Plugin::CAudioPluginFilePathsBase
{
public:
    explicit CManualPaths(const std::string& path) { manualFile.Assign(path.c_str()); }
};

// A real plug-in core behind the connections, the commands over a fake
// editor and a fake UI, and a GUI-thread queue run by hand.
class EditorCommands : public ::testing::Test
{
protected:
    EditorCommands()
    {
        // The connections have to be filled before CreateUndoRedo, which builds the Undo and Redo
        // actions on the history found there.
        connections.Assign(&core.core.GetGUIConnections());
        host.connections = &connections;
        host.invoker = &guiQueue;
        commands = std::make_unique<CAudioPluginEditorCommands>(host);
        commands->SetUI(&ui);
        commands->CreateUndoRedo();
        // The state that history starts from. One snapshot alone leaves nothing to undo or redo,
        // which the first menu test relies on.
        connections.GetHistory()->TakeSnapshot();
    }
    // The commands go first, while the host, the UI and the core that they use still exist.
    ~EditorCommands() override { commands.reset(); }

    float Param(int index) { return core.params.Param(index).GetValue(); }

    // the product's factory presets
    SCoreFixture core{PluginTest::FactoryPresetsFile()};
    // Filled from the core's connections. A test may replace a field, for instance set state to
    // null, and still get the original from the core.
    CGUIConnections connections;
    CFakeHost host;
    CFakeUI ui;
    // Holds the posted work until a test calls RunAll, which makes the moment between posting and
    // running visible.
    CQueueInvoker guiQueue;
    CTempFolder folder;
    std::unique_ptr<CAudioPluginEditorCommands> commands;
};

// The end of the menu when history and state are present and no manual exists, in the text form
// that CFakeUI records.
const std::vector<std::string> TailItems = {"-",
                                            "Undo",
                                            "Redo",
                                            "-",
                                            "Load Preset...",
                                            "Save Preset...",
                                            "Preset Settings...",
                                            "Global Settings...",
                                            "-",
                                            "Check for Updates",
                                            "Get More Skins",
                                            "About"};

} // namespace

TEST_F(EditorCommands, TheMenuListsTheFactoryPresetsThenTheCommandsInOrder)
{
    Orvel::Audio::Plugin::TPluginPresets* presets = connections.GetPresets();
    ASSERT_NE(nullptr, presets);
    ASSERT_GT(presets->GetCount(), 0);

    commands->OpenMenu();
    ASSERT_EQ(1, ui.menus);
    // Together with TailItems this gives the positions used below: 3 is "Use Global Skin", 4 a
    // separator, 5 "Undo" and 6 "Redo".
    std::vector<std::string> expected = {"> Factory Presets", "-", "Set Preset Skin...", "Use Global Skin"};
    expected.insert(expected.end(), TailItems.begin(), TailItems.end());
    EXPECT_EQ(expected, ui.Texts());
    // the names of the presets file, in its order
    const std::vector<std::string> names = {"Flat", "Gentle Widening", "Mid Presence", "Side Low Cut",
                                            "Mastering with Limiter"};
    ASSERT_EQ(names.size(), ui.subMenu.size());
    for (size_t i = 0; i < names.size(); ++i)
        EXPECT_EQ(names[i], ui.subMenu[i].text);
    // the preset has its own skin: "Use Global Skin" can be chosen, unchecked
    EXPECT_TRUE(ui.shown[3].enabled);
    EXPECT_FALSE(ui.shown[3].checked);
    // nothing to undo or redo yet
    EXPECT_FALSE(ui.shown[5].enabled);
    EXPECT_FALSE(ui.shown[6].enabled);
}

TEST_F(EditorCommands, WithoutPresetsStateHistoryOrManualTheirItemsAreAbsent)
{
    connections.presets = nullptr;
    connections.state = nullptr;
    // The two actions already exist from the fixture, so the history is taken away through the
    // commands and not through the connections.
    commands->SetHistory(nullptr);
    host.useGlobal = true;

    commands->OpenMenu();
    // No presets removes the sub-menu and its separator, no history removes Undo and Redo, and no
    // state removes the load and save items. The separators around the missing group stay, which
    // is why two of them follow each other.
    const std::vector<std::string> expected = {
        "Set Preset Skin...", "Use Global Skin", "-",    "-", "Preset Settings...", "Global Settings...", "-",
        "Check for Updates",  "Get More Skins",  "About"};
    EXPECT_EQ(expected, ui.Texts());
    // the preset follows the global skin: checked and greyed
    EXPECT_TRUE(ui.shown[1].checked);
    EXPECT_FALSE(ui.shown[1].enabled);
}

TEST_F(EditorCommands, TheManualItemIsOfferedOnlyWhenItsFileExists)
{
    const std::string manual = folder.Path("manual.pdf");
    CManualPaths paths(manual);
    connections.dataPath = &paths;

    // The path is set but the file is not there yet, so the item has to be absent.
    commands->OpenMenu();
    const std::vector<std::string> without = ui.Texts();
    EXPECT_EQ(0, std::count(without.begin(), without.end(), "User Manual"));

    folder.Write("manual.pdf", "%PDF");
    // The same commands object now offers the item, so the file is looked up each time the menu
    // opens and not just once.
    commands->OpenMenu();
    const std::vector<std::string> texts = ui.Texts();
    const auto found = std::find(texts.begin(), texts.end(), "User Manual");
    ASSERT_NE(texts.end(), found);
    EXPECT_EQ("Check for Updates", *(found + 1));
}

TEST_F(EditorCommands, AFactoryPresetChosenInTheMenuLoadsAndCanBeUndone)
{
    Orvel::Audio::Plugin::TPluginPresets* presets = connections.GetPresets();
    ASSERT_GT(presets->GetCount(), 2);
    // the state the third preset brings, read from a second core
    SCoreFixture reference(PluginTest::FactoryPresetsFile());
    // Loads the preset directly on a second core, without the commands, to get the values that the
    // menu choice has to produce.
    reference.core.GetGUIConnections().GetPresets()->GetAt(2)->Load();
    const std::string presetName = presets->GetAt(2)->GetName();
    EXPECT_EQ("Mid Presence", presetName);
    // a parameter moved away from the preset's value first
    int differing = -1;
    // Looks for a parameter that the preset does not put at its minimum. Setting that one to its
    // minimum below makes sure that loading the preset changes something. The loop ends at the
    // first match, since differing is then no longer negative.
    for (int i = 1; i < core.params.GetCount() && differing < 0; ++i)
        if (reference.params.Param(i).GetValue() != core.params.Param(i).GetInfo().GetMin())
            differing = i;
    ASSERT_GE(differing, 0);
    core.params.Param(differing).SetValue(core.params.Param(differing).GetInfo().GetMin());
    // Records the moved value as a step of its own, the one that Undo has to bring back.
    connections.GetHistory()->TakeSnapshot();
    const float before = Param(differing);

    ui.choice = presetName;
    commands->OpenMenu();
    EXPECT_FLOAT_EQ(reference.params.Param(differing).GetValue(), Param(differing));
    EXPECT_STREQ("Mid Presence", core.core.GetProgramName().GetText());

    // one undo step back: the undo action is queued on the GUI thread
    IConstAction* undo = commands->FindAction("Undo");
    ASSERT_NE(nullptr, undo);
    EXPECT_TRUE(undo->IsEnabled());
    undo->Execute();
    // Still the preset's value: Execute has only posted the undo.
    EXPECT_FLOAT_EQ(reference.params.Param(differing).GetValue(), Param(differing));
    guiQueue.RunAll();
    EXPECT_FLOAT_EQ(before, Param(differing));

    IConstAction* redo = commands->FindAction("Redo");
    ASSERT_NE(nullptr, redo);
    EXPECT_TRUE(redo->IsEnabled());
    redo->Execute();
    guiQueue.RunAll();
    EXPECT_FLOAT_EQ(reference.params.Param(differing).GetValue(), Param(differing));
}

TEST_F(EditorCommands, LoadFactoryPresetBeyondTheCountDoesNothing)
{
    // Valid indexes run from 0 to count - 1. The nearest ones outside, count and -1, have to be
    // ignored, which leaves the value 2.5 in place.
    const int count = connections.GetPresets()->GetCount();
    core.params.Param(3).SetValue(2.5f);
    commands->LoadFactoryPreset(count);
    commands->LoadFactoryPreset(-1);
    EXPECT_FLOAT_EQ(2.5f, Param(3));
}

TEST_F(EditorCommands, APresetSavedThroughTheDialogLoadsBackWithAnyRootName)
{
    core.params.Param(9).SetValue(1234.5f);
    core.core.SetProgramName("Wide Vocal");
    const std::string path = folder.Path("mine.preset");
    ui.paths = {path};
    commands->SavePreset();
    ASSERT_EQ(1u, ui.dialogs.size());
    EXPECT_TRUE(ui.saveDialogs[0]);
    EXPECT_STREQ("Save Preset As", ui.dialogs[0].title);
    EXPECT_STREQ("Presets Files (*.preset)", ui.dialogs[0].filterDescription);
    EXPECT_STREQ("preset", ui.dialogs[0].filterExtension);
    EXPECT_STREQ("preset", ui.dialogs[0].defaultExtension);
    EXPECT_TRUE(ui.messages.empty());
    const std::string saved = ReadFile(path);
    EXPECT_NE(std::string::npos, saved.find("<Preset")) << saved;

    // another root name reads the same
    std::string renamed = saved;
    // Searched without the closing bracket, so attributes that may follow the name survive the
    // renaming.
    const size_t open = renamed.find("<Preset");
    const size_t close = renamed.rfind("</Preset>");
    ASSERT_NE(std::string::npos, open);
    ASSERT_NE(std::string::npos, close);
    // The closing tag is replaced first. It lies behind the opening tag, so the position in open
    // stays right although the text gets shorter by one character.
    renamed.replace(close, 9, "</Other>");
    renamed.replace(open, 7, "<Other");
    const std::string other = folder.Write("other.preset", renamed);

    // Both values are moved away from the saved ones, so the checks at the end can only pass if
    // the load restores them.
    core.params.Param(9).SetValue(100.0f);
    core.core.SetProgramName("Changed");
    ui.paths = {other};
    commands->LoadPreset();
    ASSERT_EQ(2u, ui.dialogs.size());
    EXPECT_FALSE(ui.saveDialogs[1]);
    EXPECT_STREQ("Load Preset", ui.dialogs[1].title);
    EXPECT_STREQ("Presets Files (*.preset)", ui.dialogs[1].filterDescription);
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_FLOAT_EQ(1234.5f, Param(9));
    EXPECT_STREQ("Wide Vocal", core.core.GetProgramName().GetText());
}

TEST_F(EditorCommands, ADamagedOrForeignPresetChangesNothingAndSaysWhy)
{
    core.params.Param(9).SetValue(1234.5f);
    // A real preset is saved first, so the first case below is a true file cut at half its length
    // and not made-up text.
    const std::string good = folder.Path("good.preset");
    ui.paths = {good};
    commands->SavePreset();
    const std::string text = ReadFile(good);
    ASSERT_FALSE(text.empty());

    struct SCase
    {
        const char* name;
        std::string content;
        const char* reason;
    };
    // Three kinds of refusal: text that is not a complete document, a complete document without a
    // state, and a file that cannot be read. A version field by itself does not count as a state.
    // The content of the last case is not used.
    const SCase cases[] = {
        {"cut in half", text.substr(0, text.size() / 2), "not a complete XML document"},
        {"empty", "", "not a complete XML document"},
        {"no state", "<?xml version=\"1.0\"?><Preset><name>x</name></Preset>", "holds no plug-in state"},
        {"a version only", "<?xml version=\"1.0\"?><Preset><version>2</version></Preset>",
         "holds no plug-in state"},
        {"missing", "", "cannot be read"},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The last case names a file that is not written at all. The others overwrite the same
        // bad.preset in turn.
        const std::string path = std::string(c.name) == "missing" ? folder.Path("absent.preset")
                                                                  : folder.Write("bad.preset", c.content);
        // Differs from the 1234.5 in the saved preset, so a load that applied part of the cut file
        // before failing would be noticed.
        core.params.Param(9).SetValue(50.0f);
        core.core.SetProgramName("Kept");
        ui.messages.clear();
        ui.paths = {path};
        commands->LoadPreset();
        ASSERT_EQ(1u, ui.messages.size());
        EXPECT_EQ("Load Preset Error", ui.messages[0].title);
        EXPECT_EQ(IAudioPluginEditorUI::eIconError, ui.messages[0].icon);
        // Searching backwards from position 0 can match only at the very start, so a result of 0
        // means that the message begins with this text.
        EXPECT_EQ(0u, ui.messages[0].text.rfind("Could not load preset file. Invalid preset file.", 0));
        EXPECT_NE(std::string::npos, ui.messages[0].text.find(c.reason)) << ui.messages[0].text;
        EXPECT_FLOAT_EQ(50.0f, Param(9));
        EXPECT_STREQ("Kept", core.core.GetProgramName().GetText());
    }
}

TEST_F(EditorCommands, CancelledDialogsAndAMissingStateDoNothing)
{
    core.params.Param(9).SetValue(50.0f);
    // An empty path is the cancel answer. The dialog is still shown, which is why two dialogs are
    // counted below.
    ui.paths = {""};
    commands->LoadPreset();
    ui.paths = {""};
    commands->SavePreset();
    EXPECT_EQ(2u, ui.dialogs.size());
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_FLOAT_EQ(50.0f, Param(9));

    connections.state = nullptr;
    commands->LoadPreset();
    commands->SavePreset();
    // Still two: without a state the commands return before they open a dialog.
    EXPECT_EQ(2u, ui.dialogs.size());
    // FindAction follows the current connections, so the two actions are gone as soon as the state
    // is.
    EXPECT_EQ(nullptr, commands->FindAction("LoadPreset"));
    EXPECT_EQ(nullptr, commands->FindAction("SavePreset"));
}

namespace
{

// A state that cannot be written.
class CRefusingState : public virtual Orvel::Serialization::ISerializable
{
public:
    // Fails before anything is written, so a save fails although the chosen path itself could take
    // the file.
    bool Serialize(Orvel::Serialization::IWriteDataStream&) const override { return false; }
    bool DeSerialize(const Orvel::Serialization::IReadDataStream&) override { return true; }
};

} // namespace

TEST_F(EditorCommands, AFailedSaveReportsAndKeepsTheOldFile)
{
    const std::string path = folder.Write("old.preset", "old content");
    CRefusingState refusing;
    connections.state = &refusing;
    ui.paths = {path};
    commands->SavePreset();
    ASSERT_EQ(1u, ui.messages.size());
    EXPECT_EQ("Save Preset Error", ui.messages[0].title);
    EXPECT_EQ(0u, ui.messages[0].text.rfind("Could not save preset file.", 0));
    // The existing file must survive, so the commands may not empty it before the state has been
    // written successfully.
    EXPECT_EQ("old content", ReadFile(path));

    // a folder that does not exist cannot take the file
    connections.state = core.core.GetGUIConnections().GetState();
    ui.messages.clear();
    ui.paths = {folder.Path("no/such/folder/x.preset")};
    commands->SavePreset();
    ASSERT_EQ(1u, ui.messages.size());
    EXPECT_EQ("Save Preset Error", ui.messages[0].title);
}

TEST_F(EditorCommands, TheAboutBoxNamesTheProductTheMakerAndTheSkin)
{
    CCharString title, text;
    commands->GetAboutTexts(title, text);
    const Orvel::DataModel::Objects::IConstProductInfo* product = connections.GetProductInfo();
    ASSERT_NE(nullptr, product);
    const std::string name = product->GetName();
    EXPECT_EQ("About " + name, title.GetText());
    const std::string body = text.GetText();
    const std::string productLine = name + " (v" + product->GetVersion() + ")\nby ";
    EXPECT_EQ(0u, body.rfind(productLine, 0)) << body;
    // without a skin: only the engine line, with an empty version
    EXPECT_EQ(std::string::npos, body.find("\nSkin: "));
    // The version text is empty, so the line ends right after the colon and its blank. The closing
    // bracket before it belongs to the product line, which shows that nothing about a skin comes
    // between.
    EXPECT_NE(std::string::npos, body.find(")\n\nSkinning engine version: \n")) << body;
    EXPECT_NE(std::string::npos, body.find("Xerces-C"));

    // The author stays empty. Its line, "Skin design", must then be missing as a whole and not
    // appear without a name.
    host.skin.skinName.Assign("Dark");
    host.skin.comment.Assign("Big knobs");
    host.skin.languageVersion.Assign("1.5");
    host.skin.engineLanguageVersion.Assign("1.7");
    commands->GetAboutTexts(title, text);
    const std::string withSkin = text.GetText();
    EXPECT_NE(std::string::npos,
              withSkin.find("\n\nSkin: Dark\nSkin comment: Big knobs\nSkin requires engine version: 1.5"
                            "\nSkinning engine version: 1.7\n\n"))
        << withSkin;
    EXPECT_EQ(std::string::npos, withSkin.find("Skin design"));

    // Without product information a general name is used and the version in brackets is left out.
    // DisplayAbout shows the text in a message box with the information icon.
    connections.productInfo = nullptr;
    commands->DisplayAbout();
    ASSERT_EQ(1u, ui.messages.size());
    EXPECT_EQ("About This Plug-in", ui.messages[0].title);
    EXPECT_EQ(0u, ui.messages[0].text.rfind("This Plug-in\nby ", 0));
    EXPECT_EQ(IAudioPluginEditorUI::eIconInformation, ui.messages[0].icon);
}

TEST_F(EditorCommands, TheManualOpensOnlyAnExistingFileElseAMessage)
{
    // no data paths: an empty path, never handed to the shell
    commands->OpenManual();
    // The missing path is caught by the commands themselves and leads to a message, not to a call
    // of the shell.
    EXPECT_TRUE(ui.opened.empty());
    ASSERT_EQ(1u, ui.messages.size());

    const std::string manual = folder.Path("manual.pdf");
    CManualPaths paths(manual);
    connections.dataPath = &paths;
    // Now a path is known but its file is missing, which is answered in the same way.
    commands->OpenManual();
    EXPECT_TRUE(ui.opened.empty());
    EXPECT_EQ(2u, ui.messages.size());

    folder.Write("manual.pdf", "%PDF");
    // This action does its work at once. No RunAll is needed, unlike for OpenMenu.
    commands->FindAction("OpenManual")->Execute();
    ASSERT_EQ(1u, ui.opened.size());
    EXPECT_EQ(manual, ui.opened[0]);
    EXPECT_EQ(2u, ui.messages.size());

    // the shell refusing it is said too
    ui.shellResult = false;
    commands->OpenManual();
    EXPECT_EQ(3u, ui.messages.size());
}

TEST_F(EditorCommands, TheWebCommandsOpenTheMakersPages)
{
    commands->OpenWebsite();
    commands->OpenSkinsWebsite();
    ASSERT_EQ(2u, ui.opened.size());
    // Only a part of each address is compared, enough to tell the general page from the one for
    // skins.
    EXPECT_NE(std::string::npos, ui.opened[0].find("?plugin"));
    EXPECT_NE(std::string::npos, ui.opened[1].find("Skins/?plugin"));
}

TEST_F(EditorCommands, QueuedCommandsDoNothingOnceTheWindowOrTheCommandsAreGone)
{
    commands->FindAction("OpenMenu")->Execute();
    // Execute has posted the request, and the menu opens when the queue runs.
    EXPECT_EQ(0, ui.menus);
    guiQueue.RunAll();
    EXPECT_EQ(1, ui.menus);

    // the window went before the queue ran
    commands->FindAction("OpenMenu")->Execute();
    commands->FindAction("LoadPreset")->Execute();
    // Cleared after posting and before running, so the window has to be checked when the work
    // runs. A check at the time of posting would let both commands through.
    host.window = nullptr;
    guiQueue.RunAll();
    EXPECT_EQ(1, ui.menus);
    EXPECT_TRUE(ui.dialogs.empty());

    // no invoker yet: the execution is dropped
    host.window = reinterpret_cast<void*>(0x1234);
    host.invoker = nullptr;
    commands->FindAction("OpenMenu")->Execute();
    // Nothing was posted, and the request is not kept until an invoker is there.
    EXPECT_EQ(0, guiQueue.GetPendingCount());
    host.invoker = &guiQueue;

    // the commands went before the queue ran
    commands->FindAction("OpenMenu")->Execute();
    // A changed value and a snapshot make Undo available, so an undo that still ran would move the
    // parameter away from 2.
    core.params.Param(3).SetValue(2.0f);
    connections.GetHistory()->TakeSnapshot();
    commands->FindAction("Undo")->Execute();
    // The menu request and the undo are still in the queue at this point. When they run they must
    // find out that the commands are gone without touching them.
    commands.reset();
    guiQueue.RunAll();
    EXPECT_EQ(1, ui.menus);
    EXPECT_FLOAT_EQ(2.0f, Param(3));
}

TEST_F(EditorCommands, ActionsArePublishedByTheNamesTheSkinUses)
{
    // What the connections offer, which names the skin asks for, and which of these have to appear
    // in the model.
    struct SCase
    {
        bool history;
        bool state;
        std::vector<std::string> requested;
        std::vector<std::string> published;
    };
    // An action appears only if its name was requested and it is available. "Other" is no action
    // and is passed over, and in the second row four of the five names drop out because history
    // and state are missing.
    const SCase cases[] = {
        {true, true, {"OpenMenu", "Undo", "SavePreset", "Other"}, {"OpenMenu", "Undo", "SavePreset"}},
        {false, false, {"Undo", "Redo", "LoadPreset", "SavePreset", "DisplayAbout"}, {"DisplayAbout"}},
        {true,
         true,
         {"OpenMenu", "DisplayAbout", "OpenManual", "OpenWebsite", "Undo", "Redo", "LoadPreset", "SavePreset",
          "ResetPresetMIDISettings"},
         {"OpenMenu", "DisplayAbout", "OpenManual", "OpenWebsite", "Undo", "Redo", "LoadPreset", "SavePreset",
          "ResetPresetMIDISettings"}},
    };
    for (const SCase& c : cases)
    {
        // Taken from the core each time, because the second case sets the state in the connections
        // to null.
        commands->SetHistory(c.history ? core.core.GetGUIConnections().GetHistory() : nullptr);
        connections.state = c.state ? core.core.GetGUIConnections().GetState() : nullptr;
        // Declared before the model, which gets its address, so the log is destroyed after the
        // model.
        Orvel::CoreUtilities::CMemMessageLog log;
        Orvel::SkinEngine::CSkinModel model(nullptr, nullptr, &log);
        // The names have to be requested before PublishActions, which goes by them.
        for (const std::string& name : c.requested)
            model.GetExposure()->RequestName(name.c_str());
        EXPECT_TRUE(commands->PublishActions(model, model.GetExposure()));
        // Goes through all known ids and not just the expected ones, so an action published
        // without a request is found too.
        for (const char* id : CAudioPluginEditorCommands::ActionIds)
        {
            const bool expected = std::find(c.published.begin(), c.published.end(), id) != c.published.end();
            Orvel::Runtime::IDynamicObject* object = model.GetDynamicObjects().Get(id);
            EXPECT_EQ(expected, object != nullptr) << id;
            if (object)
            {
                // The model has to lead to the very action that the commands hold. A copy would
                // not follow later changes of its enabled state.
                EXPECT_EQ(commands->FindAction(id),
                          static_cast<IConstAction*>(object->GetInterface(IConstAction::InterfaceGuid)));
            }
        }
        model.Clear();
    }
}

TEST_F(EditorCommands, UseGlobalSkinSwitchesAndReloadsOnlyForAnotherPath)
{
    commands->UseGlobalSkin();
    EXPECT_TRUE(host.useGlobal);
    // The host starts with own.xml and the global skin is global.xml. The paths differ, so the
    // flag and the file change and one load follows.
    EXPECT_EQ("global.xml", host.skinFile);
    EXPECT_EQ(std::vector<std::string>{"global.xml"}, host.loaded);

    // already following the global skin: nothing
    commands->UseGlobalSkin();
    EXPECT_EQ(1u, host.loaded.size());

    // the same path: the flag only
    host.useGlobal = false;
    commands->UseGlobalSkin();
    EXPECT_TRUE(host.useGlobal);
    EXPECT_EQ(1u, host.loaded.size());
}

TEST_F(EditorCommands, SetPresetSkinRestoresFlagFileAndPosition)
{
    // What the chooser does in each case, and what the host has to look like afterwards.
    struct SCase
    {
        const char* name;
        bool chooses;
        bool changesFile;
        bool expectedGlobal;
        std::string expectedFile;
        std::vector<std::string> expectedLoads;
        int expectedPositionSets;
    };
    // The flag starts as true in each case. A chosen file keeps the flag off and puts the window
    // back to its position, with no further load by the command. A plain cancel restores the flag
    // alone. If a file was tried before the cancel, the old path is set again and loaded, and the
    // position is restored after that change of skin.
    const SCase cases[] = {
        {"chosen", true, true, false, "chosen.xml", {}, 1},
        {"cancelled", false, false, true, "own.xml", {}, 0},
        {"cancelled after a failed file", false, true, true, "own.xml", {"own.xml"}, 1},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        host.useGlobal = true;
        host.skinFile = "own.xml";
        host.loaded.clear();
        host.positionSets = 0;
        bool titledForPreset = false;
        host.choose = [&]
        {
            // SetPresetSkin has to clear the flag before it opens the chooser. This is recorded
            // here, since after a cancel the flag is back and no longer shows it.
            titledForPreset = !host.useGlobal;
            // Moves the window as a change of skin may do, so a restored position can be told from
            // an untouched one.
            host.position = {99, 99};
            if (c.changesFile)
                host.skinFile = "chosen.xml";
            return c.chooses;
        };
        commands->SetPresetSkin();
        EXPECT_TRUE(titledForPreset);
        EXPECT_EQ(c.expectedGlobal, host.useGlobal);
        EXPECT_EQ(c.expectedFile, host.skinFile);
        EXPECT_EQ(c.expectedLoads, host.loaded);
        EXPECT_EQ(c.expectedPositionSets, host.positionSets);
        if (c.expectedPositionSets)
        {
            EXPECT_EQ(Orvel::Core::C2DPoint(10, 20), host.position);
        }
        // The plain cancel leaves the window at 99, 99, so the next case needs its start position
        // again.
        host.position = {10, 20};
    }
}

TEST_F(EditorCommands, ResetPresetMIDISettingsTakesTheGlobalListsAndSwitches)
{
    Orvel::Audio::Plugin::IMIDIController& controller = core.core.GetMIDIController();
    // With both switches off the preset uses its own lists, so the reset has something to switch
    // back.
    core.core.GetMIDIInputDefault().SetValue(false);
    core.core.GetMIDIOutputDefault().SetValue(false);
    controller.GetInputCCSettings().GetAt(2)->SetChannel(9);
    controller.GetOutputCCSettings().GetAt(1)->SetNumber(77);
    // This element is not edited, so its channel has to be the same after the reset.
    const int inputChannel = controller.GetInputCCSettings().GetAt(3)->GetChannel();

    commands->FindAction("ResetPresetMIDISettings")->Execute();
    EXPECT_TRUE(core.core.GetMIDIInputDefault().GetValue());
    EXPECT_TRUE(core.core.GetMIDIOutputDefault().GetValue());
    // It is enough that the two edited values are gone. What the global defaults are is tested
    // with the settings class.
    EXPECT_NE(9, controller.GetInputCCSettings().GetAt(2)->GetChannel());
    EXPECT_NE(77, controller.GetOutputCCSettings().GetAt(1)->GetNumber());
    EXPECT_EQ(inputChannel, controller.GetInputCCSettings().GetAt(3)->GetChannel());
}

TEST_F(EditorCommands, TheSettingsItemsRunTheEditorsSettingsCommands)
{
    // The choice is the text shown in the menu, and each item has to end in the matching method of
    // the host.
    ui.choice = "Preset Settings...";
    commands->OpenMenu();
    ui.choice = "Global Settings...";
    commands->OpenMenu();
    EXPECT_EQ(1, host.presetSettings);
    EXPECT_EQ(1, host.globalSettings);
}

TEST_F(EditorCommands, AMenuItemWhoseRunDestroysTheCommandsLeavesTheMenuNothingOfThemToTouch)
{
    // the host destroys the editor while the item runs (a modal dialog's loop)
    host.onPresetSettings = [this] { commands.reset(); };
    ui.choice = "Preset Settings...";
    // The commands are destroyed while their own OpenMenu is still on the stack: it calls
    // TrackMenu, which executes the item, which calls the host, which resets the pointer. After
    // that neither the release of the items nor the way back through OpenMenu may use a member of
    // the commands.
    commands->OpenMenu();
    EXPECT_EQ(1, host.presetSettings);
    EXPECT_EQ(nullptr, commands);
}

namespace
{

// Stands for the host adapter's lock: records whether a write runs inside it.
class CRecordingGuard : public virtual Orvel::Audio::Plugin::IPluginStateGuard
{
public:
    // Executes the write before it returns. The earlier value of inside is kept and put back, so a
    // nested write does not clear the flag while the outer one is still running.
    void RunStateWrite(Orvel::Core::ICommand& write) override
    {
        ++writes;
        const bool was = inside;
        inside = true;
        write.Execute();
        inside = was;
    }
    bool inside = false;
    int writes = 0;
};

// Counts a notification that comes while the guard is not held.
class COutsideCounter : public virtual Orvel::Core::ICommand
{
public:
    explicit COutsideCounter(const CRecordingGuard& guard) : guard(guard) {}
    void Execute() override
    {
        ++changes;
        if (!guard.inside)
            ++outside;
    }
    const CRecordingGuard& guard;
    // Shows that notifications came at all. Without it, a count of 0 in outside would also fit a
    // step that changed nothing.
    int changes = 0;
    int outside = 0;
};

// The core's history, each step counted when it runs outside the guard.
class CHistorySpy : public virtual Orvel::Serialization::IHistoryManager
{
public:
    // Keeps references to the history and the guard, so both have to outlive the spy. The real
    // history does the work, so undo and redo still act on the core.
    CHistorySpy(Orvel::Serialization::IHistoryManager& history, const CRecordingGuard& guard)
        : history(history), guard(guard)
    {
    }
    // The two queries are passed on without counting, because only calls that act on the history
    // have to be inside the guard.
    bool CanRedo() override { return history.CanRedo(); }
    bool CanUndo() override { return history.CanUndo(); }
    // The comma makes Count run first, so the guard is looked at before the call and not after it.
    void Redo() override { Count(), history.Redo(); }
    void Undo() override { Count(), history.Undo(); }
    void TakeSnapshot() override { Count(), history.TakeSnapshot(); }
    void UpdateSnapshot() override { Count(), history.UpdateSnapshot(); }
    void Clear() override { Count(), history.Clear(); }
    Orvel::Core::IEventProvider& GetCanRedoChangedEvent() override
    {
        // The event of the real history is handed out, so listeners still hear when undo or redo
        // becomes possible.
        return history.GetCanRedoChangedEvent();
    }
    Orvel::Core::IEventProvider& GetCanUndoChangedEvent() override
    {
        return history.GetCanUndoChangedEvent();
    }

    int steps = 0;
    int outside = 0;

private:
    void Count()
    {
        ++steps;
        if (!guard.inside)
            ++outside;
    }
    Orvel::Serialization::IHistoryManager& history;
    const CRecordingGuard& guard;
};

} // namespace

TEST_F(EditorCommands, EveryWriteOfTheCoreRunsInsideTheConnectionsStateGuard)
{
    CRecordingGuard guard;
    // Wraps the history found in the connections, so it has to be built before connections.history
    // is pointed at the spy.
    CHistorySpy history(*connections.GetHistory(), guard);
    connections.stateGuard = &guard;
    connections.history = &history;
    // The actions made in the fixture use the core's history directly. They are made again here so
    // that they go through the spy.
    commands->CreateUndoRedo();
    COutsideCounter params(guard);
    for (int i = 0; i < core.params.GetCount(); ++i)
        core.params.Param(i).GetValueChangedEvent().AddListener(&params);
    COutsideCounter midi(guard);
    core.core.GetMIDIInputDefault().GetChangedEvent().AddListener(&midi);
    core.core.GetMIDIOutputDefault().GetChangedEvent().AddListener(&midi);
    const std::string saved = folder.Path("saved.preset");
    ui.paths = {saved};
    // Saves the starting state before the first step, so the file loaded later differs from what
    // the factory preset brings.
    commands->SavePreset();
    ASSERT_TRUE(ui.messages.empty());

    struct SStep
    {
        const char* name;
        std::function<void()> run;
    };
    // The steps build on each other: the factory preset gives undo something to take back, and the
    // undo gives redo something to repeat. They have to stay in this order.
    const SStep steps[] = {
        {"factory preset", [&] { commands->LoadFactoryPreset(2); }},
        {"undo",
         [&]
         {
             commands->FindAction("Undo")->Execute();
             guiQueue.RunAll();
         }},
        {"redo",
         [&]
         {
             commands->FindAction("Redo")->Execute();
             guiQueue.RunAll();
         }},
        {"preset file",
         [&]
         {
             ui.paths = {saved};
             commands->LoadPreset();
         }},
        {"MIDI reset",
         [&]
         {
             core.core.GetMIDIInputDefault().SetValue(false);
             core.core.GetMIDIOutputDefault().SetValue(false);
             // The two switches above are set by the test itself, outside the guard, and their
             // notifications were counted as such. The count is cleared so that it covers the
             // command alone.
             midi.outside = 0;
             commands->FindAction("ResetPresetMIDISettings")->Execute();
         }},
    };
    for (const SStep& step : steps)
    {
        SCOPED_TRACE(step.name);
        // The totals run on from step to step, so each step is judged by the increase over these
        // values.
        const int writes = guard.writes;
        const int changes = params.changes + midi.changes;
        const int historySteps = history.steps;
        step.run();
        EXPECT_GT(guard.writes, writes);
        EXPECT_GT(params.changes + midi.changes, changes);
        EXPECT_GT(history.steps, historySteps);
        // These counts must be 0 after every step, which means that no notification and no history
        // call came while the guard was not held.
        EXPECT_EQ(0, params.outside);
        EXPECT_EQ(0, midi.outside);
        EXPECT_EQ(0, history.outside);
    }
    EXPECT_TRUE(ui.messages.empty());
    // The listeners are locals, but the core belongs to the fixture and outlives them, so they
    // have to be taken off its events before the test body ends.
    for (int i = 0; i < core.params.GetCount(); ++i)
        core.params.Param(i).GetValueChangedEvent().RemoveListener(&params);
    core.core.GetMIDIInputDefault().GetChangedEvent().RemoveListener(&midi);
    core.core.GetMIDIOutputDefault().GetChangedEvent().RemoveListener(&midi);
    // Makes the commands drop the Undo and Redo actions that work on the local spy, before the spy
    // is destroyed.
    commands->SetHistory(nullptr);
}
