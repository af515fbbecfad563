/*
 * Carries out the commands of a plug-in editor: presets, undo and redo, skin choice, MIDI reset,
 * manual, web pages and the about box. A skin reaches them by id through PublishActions and
 * FindAction; the user also reaches most of them through the popup that OpenMenu builds from the
 * same action objects and some made for that one menu. Commands that change the plug-in state run
 * their write inside RunStateWriteOf and take the history snapshot in the same run. Opening the
 * menu, loading a preset file, undo and redo are queued through the host's invoker and test again
 * for an owner window when they run. Undo and redo exist only after SetHistory or CreateUndoRedo
 * was given a history.
 */
#include "Orvel/Audio/Plugin/AudioPluginEditorCommands.h"

#include <cstring>
#include <string>

#include "Orvel/Audio/Plugin/AudioPluginDataPath.h"
#include "Orvel/Audio/Plugin/AudioPluginDefaultSettings.h"
#include "Orvel/Audio/Plugin/AudioPluginPresetFile.h"
#include "Orvel/Audio/Plugin/AudioPluginPresets.h"
#include "Orvel/Audio/Plugin/MIDIController.h"
#include "Orvel/DataModel/Bool.h"
#include "Orvel/DataModel/Objects/ProductInfo.h"
#include "Orvel/Serialization/HistoryManager.h"
#include "Orvel/SkinEngine/SkinModel.h"
#include "Orvel/SkinEngine/SkinModelExposure.h"

namespace Orvel::Audio::Plugin
{

using DataModel::Objects::CAction;
using DataModel::Objects::IConstAction;
using DataModel::Objects::TActionWrapper;
using DataModel::Objects::TConstAsyncActionWrapper;

namespace
{

const char* const PresetFilter = "Presets Files (*.preset)";
// Without the dot. Both preset dialogs filter by it, and the save dialog also takes it as its
// default extension.
const char* const PresetExtension = "preset";

// Runs LoadFactoryPreset with one index.
class CFactoryPresetCommand : public virtual Core::ICommand
{
public:
    // Keeps a reference to the commands, so it must not run after they are gone. The index is not
    // checked here: LoadFactoryPreset tests it against the preset count at the time it runs.
    CFactoryPresetCommand(CAudioPluginEditorCommands& commands, int index) : commands(commands), index(index)
    {
    }
    void Execute() override { commands.LoadFactoryPreset(index); }

private:
    CAudioPluginEditorCommands& commands;
    int index;
};

// A menu item's stand-in for an action: named and greyed as the action is
// when the menu is filled, it only records that it was chosen. The chosen
// action runs once the menu is gone, so an action that destroys the editor
// (and these commands with it) leaves the menu nothing to let go of.
class CMenuChoice : public virtual IConstAction
{
public:
    // Both references are kept, not copied: the action and the caller's chosen pointer have to
    // outlive this object. OpenMenu ensures it by keeping both until TrackMenu has returned.
    CMenuChoice(IConstAction& action, IConstAction*& chosen) : action(action), chosen(chosen) {}
    void Execute() override { chosen = &action; }
    bool IsEnabled() const override { return action.IsEnabled(); }
    // An event of its own that nothing here notifies, so whoever listens to a menu item is never
    // attached to the real action's event. The enabled state is read from the action at each
    // IsEnabled call instead.
    Core::IEventProvider& GetEnableChangedEvent() override { return enableChangedEvent; }
    const DataModel::Objects::IConstActionInfo& GetInfo() const override { return action.GetInfo(); }

private:
    IConstAction& action;
    IConstAction*& chosen;
    Core::CEventProvider enableChangedEvent;
};

// Stores the bare pointer in the item. The caller keeps the action alive for as long as the item
// is in use; OpenMenu does so with its list of owned actions.
SEditorMenuItem ActionItem(IConstAction* action, bool checked = false)
{
    SEditorMenuItem item;
    item.kind = SEditorMenuItem::eAction;
    item.action = action;
    item.checked = checked;
    return item;
}

SEditorMenuItem Separator()
{
    SEditorMenuItem item;
    item.kind = SEditorMenuItem::eSeparator;
    return item;
}

// Clears the path first, so it comes back empty when there are no connections, no data path or a
// null manual path. Callers need to test only for empty. The file itself is not looked for here.
void ManualPath(IPluginGUIConnections* connections, Core::CCharString& path)
{
    path.Assign("");
    if (IAudioPluginDataPath* paths = connections ? connections->GetDataPath() : nullptr)
        path.Assign(paths->GetManualFilePath() ? paths->GetManualFilePath() : "");
}

} // namespace

// The undo history as the queued undo and redo actions see it: its tests,
// its two events, and the two steps, which run only while the editor has a
// window.
class CAudioPluginEditorCommands::CHistoryFace
{
public:
    CHistoryFace(IAudioPluginEditorCommandsHost& host, Serialization::IHistoryManager& history)
        : host(host), history(history)
    {
    }
    bool CanUndo() const { return history.CanUndo(); }
    bool CanRedo() const { return history.CanRedo(); }
    Core::IEventProvider& GetUndoEvent() { return history.GetCanUndoChangedEvent(); }
    Core::IEventProvider& GetRedoEvent() { return history.GetCanRedoChangedEvent(); }
    // The restored snapshot is a state write.
    void Undo()
    {
        // Tested when the queued step runs, not when it was queued: the window may have been
        // closed in between, and the step is then dropped.
        if (host.GetCommandOwnerWindow())
            RunStateWriteOf(host.GetCommandConnections(), [this] { history.Undo(); });
    }
    void Redo()
    {
        if (host.GetCommandOwnerWindow())
            RunStateWriteOf(host.GetCommandConnections(), [this] { history.Redo(); });
    }

private:
    IAudioPluginEditorCommandsHost& host;
    Serialization::IHistoryManager& history;
};

// The editor's GUI-thread invoker as it is at each call; without one a
// command is dropped.
class CAudioPluginEditorCommands::CHostInvoker : public virtual System::IThreadInvoker
{
public:
    explicit CHostInvoker(IAudioPluginEditorCommandsHost& host) : host(host) {}
    bool Invoke(Core::ICommand* command, bool owned) override
    {
        return Forward(command, owned, &System::IThreadInvoker::Invoke);
    }
    bool InvokeAsync(Core::ICommand* command, bool owned) override
    {
        return Forward(command, owned, &System::IThreadInvoker::InvokeAsync);
    }

private:
    // The one path behind Invoke and InvokeAsync, which differ only in the member pointer they
    // pass. The pointer names a virtual method, so the call still reaches the target's own
    // override.
    bool Forward(Core::ICommand* command, bool owned,
                 bool (System::IThreadInvoker::*call)(Core::ICommand*, bool))
    {
        if (System::IThreadInvoker* target = host.GetCommandInvoker())
            return (target->*call)(command, owned);
        // With owned set the caller has given the command away, even though it will not run. It is
        // deleted here or it would leak; a command that is not owned stays with the caller.
        if (owned)
            delete command;
        return false;
    }
    IAudioPluginEditorCommandsHost& host;
};

// Only the menu and preset loading actions go through the invoker; the others call their method
// directly on the thread that executes them. Members are initialized in the order the class
// declares them, so the invoker has to be declared ahead of the two actions that take its pointer.
// Undo and redo are not made here.
CAudioPluginEditorCommands::CAudioPluginEditorCommands(IAudioPluginEditorCommandsHost& host)
    : host(host), ui(&GetDefaultEditorUI()), invoker(std::make_unique<CHostInvoker>(host)),
      openMenuAction(invoker.get(), this, &CAudioPluginEditorCommands::OpenMenuQueued),
      loadPresetAction(invoker.get(), this, &CAudioPluginEditorCommands::LoadPresetQueued),
      savePresetAction(this, &CAudioPluginEditorCommands::SavePreset),
      aboutAction(this, &CAudioPluginEditorCommands::DisplayAbout),
      manualAction(this, &CAudioPluginEditorCommands::OpenManual),
      websiteAction(this, &CAudioPluginEditorCommands::OpenWebsite),
      resetMIDIAction(this, &CAudioPluginEditorCommands::ResetPresetMIDISettings)
{
    // These names are what the popup shows, as CMenuChoice passes the action's info through. The
    // menu opener and the MIDI reset are not menu items and get no name here.
    loadPresetAction.GetActionInfo().SetName("Load Preset...");
    savePresetAction.GetActionInfo().SetName("Save Preset...");
    aboutAction.GetActionInfo().SetName("About");
    manualAction.GetActionInfo().SetName("User Manual");
    websiteAction.GetActionInfo().SetName("Check for Updates");
}

CAudioPluginEditorCommands::~CAudioPluginEditorCommands()
{
    // Drops the undo and redo actions ahead of the history face they point to, whatever order the
    // members are declared in.
    SetHistory(nullptr);
}

// Null brings back the default UI, so the pointer is never null and the other methods use it
// without a test.
void CAudioPluginEditorCommands::SetUI(IAudioPluginEditorUI* newUI)
{
    ui = newUI ? newUI : &GetDefaultEditorUI();
}

// Replaces the undo and redo actions, or only removes them when given null. The history is not
// owned and must stay alive until the next call or the destructor. Pointers that FindAction gave
// out earlier for "Undo" and "Redo" no longer hold after this, so publish the actions again.
void CAudioPluginEditorCommands::SetHistory(Serialization::IHistoryManager* history)
{
    // The actions hold a raw pointer to the face, so they go before it.
    undoAction.reset();
    redoAction.reset();
    historyFace.reset();
    if (!history)
        return;
    historyFace = std::make_unique<CHistoryFace>(host, *history);
    // The action gets the test and the change event along with the step, so whether it is enabled
    // follows the history.
    auto* undo =
        new TConstAsyncActionWrapper<CHistoryFace>(invoker.get(), historyFace.get(), &CHistoryFace::Undo,
                                                   &CHistoryFace::CanUndo, &CHistoryFace::GetUndoEvent);
    undo->GetActionInfo().SetName("Undo");
    undoAction.reset(undo);
    auto* redo =
        new TConstAsyncActionWrapper<CHistoryFace>(invoker.get(), historyFace.get(), &CHistoryFace::Redo,
                                                   &CHistoryFace::CanRedo, &CHistoryFace::GetRedoEvent);
    redo->GetActionInfo().SetName("Redo");
    redoAction.reset(redo);
}

// Takes the history from the current connections. Without connections or without a history, any
// earlier undo and redo actions are removed and none are made.
void CAudioPluginEditorCommands::CreateUndoRedo()
{
    IPluginGUIConnections* connections = host.GetCommandConnections();
    SetHistory(connections ? connections->GetHistory() : nullptr);
}

// The action stays owned by this object. Gives null for a null or unknown id, for "Undo" and
// "Redo" while no history is set, and for the two preset file actions while there is no state.
// With no state, for example, "DisplayAbout" is still found but "SavePreset" is not.
IConstAction* CAudioPluginEditorCommands::FindAction(const char* id)
{
    if (!id)
        return nullptr;
    // Makes the comparisons below go by content; comparing the bare char pointers would compare
    // addresses.
    const std::string name(id);
    IPluginGUIConnections* connections = host.GetCommandConnections();
    const bool hasState = connections && connections->GetState();
    if (name == "OpenMenu")
        return &openMenuAction;
    if (name == "DisplayAbout")
        return &aboutAction;
    if (name == "OpenManual")
        return &manualAction;
    if (name == "OpenWebsite")
        return &websiteAction;
    if (name == "Undo")
        return undoAction.get();
    if (name == "Redo")
        return redoAction.get();
    if (name == "ResetPresetMIDISettings")
        return &resetMIDIAction;
    // Only the preset file actions come after this line. An id that has to work without a state
    // belongs above it.
    if (!hasState)
        return nullptr;
    if (name == "LoadPreset")
    {
        IConstAction* action = &loadPresetAction;
        return action;
    }
    if (name == "SavePreset")
    {
        IConstAction* action = &savePresetAction;
        return action;
    }
    return nullptr;
}

bool CAudioPluginEditorCommands::PublishActions(SkinEngine::ISkinModel& model,
                                                SkinEngine::ISkinModelExposure* exposure)
{
    bool result = true;
    for (const char* id : ActionIds)
    {
        // Without an exposure every id is offered; with one, only the names it asks for.
        if (exposure && !exposure->IsNameRequested(id))
            continue;
        // An id with no action at the moment is passed over and does not count as a failure.
        // AddAction stands left of the && so that it still runs after an earlier failure: if the
        // second of three is refused, the third is added all the same and the result is false.
        if (IConstAction* action = FindAction(id))
            result = model.AddAction(id, action, 0) && result;
    }
    return result;
}

void CAudioPluginEditorCommands::TakeSnapshot()
{
    // the history is shared with the host's state calls
    RunStateWriteOf(host.GetCommandConnections(), [this] { TakeSnapshotHeld(); });
}

// For callers that are already inside RunStateWriteOf, such as the preset loads and the MIDI
// reset; others use TakeSnapshot. Does nothing without a history.
void CAudioPluginEditorCommands::TakeSnapshotHeld()
{
    IPluginGUIConnections* connections = host.GetCommandConnections();
    if (Serialization::IHistoryManager* history = connections ? connections->GetHistory() : nullptr)
        history->TakeSnapshot();
}

// The window may have gone between queueing and running; the menu then has no owner and is not
// opened.
void CAudioPluginEditorCommands::OpenMenuQueued()
{
    if (host.GetCommandOwnerWindow())
        OpenMenu();
}

void CAudioPluginEditorCommands::LoadPresetQueued()
{
    if (host.GetCommandOwnerWindow())
        LoadPreset();
}

// Works in three steps: build the items, let the UI track the menu, then run what was chosen. The
// menu is built anew each time, so presets, skin state and the manual are as they are now.
void CAudioPluginEditorCommands::OpenMenu()
{
    IPluginGUIConnections* connections = host.GetCommandConnections();

    // The menu's own actions live until the menu has closed.
    std::vector<std::unique_ptr<IConstAction>> owned;
    // Takes ownership at once and gives the pointer back as the plain interface. Whatever is
    // passed in must not be deleted elsewhere.
    auto own = [&owned](auto* action) -> IConstAction*
    {
        owned.emplace_back(action);
        return action;
    };
    // The items show stand-ins; the chosen action runs after the menu closed.
    IConstAction* chosen = nullptr;
    auto item = [&own, &chosen](IConstAction* action, bool checked = false)
    { return ActionItem(own(new CMenuChoice(*action, chosen)), checked); };
    // The new action already belongs to the owned list. It is returned as its concrete type so
    // that the caller can still set it up, as the global skin item does with SetEnabled.
    auto menuAction = [this, &own](const char* name, void (CAudioPluginEditorCommands::*method)())
    {
        auto* action = new TActionWrapper<CAudioPluginEditorCommands>(this, method);
        action->GetActionInfo().SetName(name);
        own(action);
        return action;
    };

    std::vector<SEditorMenuItem> menu;
    TPluginPresets* presets = connections ? connections->GetPresets() : nullptr;
    if (presets && presets->GetCount() > 0)
    {
        SEditorMenuItem factory;
        factory.kind = SEditorMenuItem::eSubMenu;
        factory.title.Assign("Factory Presets");
        for (int i = 0; i < presets->GetCount(); ++i)
        {
            IPreset* preset = presets->GetAt(i);
            // The command carries the index rather than the preset, which is looked up again when
            // the choice runs.
            auto* action = new CAction(new CFactoryPresetCommand(*this, i), 1);
            // A null entry still gets an item, with an empty name, so no position is left out of
            // the submenu.
            action->GetActionInfo().SetName(preset ? preset->GetName() : "");
            factory.items.push_back(item(own(action)));
        }
        menu.push_back(std::move(factory));
        menu.push_back(Separator());
    }
    menu.push_back(item(menuAction("Set Preset Skin...", &CAudioPluginEditorCommands::SetPresetSkin)));
    // While the global skin is in use, its item is both ticked and greyed: it shows the state, and
    // there is nothing to switch.
    const bool usesGlobal = host.UsesGlobalSkin();
    auto* useGlobal = menuAction("Use Global Skin", &CAudioPluginEditorCommands::UseGlobalSkin);
    useGlobal->SetEnabled(!usesGlobal);
    menu.push_back(item(useGlobal, usesGlobal));
    menu.push_back(Separator());
    if (undoAction)
        menu.push_back(item(undoAction.get()));
    if (redoAction)
        menu.push_back(item(redoAction.get()));
    menu.push_back(Separator());
    // The same condition under which FindAction gives out these two actions.
    if (connections && connections->GetState())
    {
        menu.push_back(item(&loadPresetAction));
        menu.push_back(item(&savePresetAction));
    }
    menu.push_back(item(menuAction("Preset Settings...", &CAudioPluginEditorCommands::OpenPresetSettings)));
    menu.push_back(item(menuAction("Global Settings...", &CAudioPluginEditorCommands::OpenGlobalSettings)));
    menu.push_back(Separator());
    Core::CCharString manual;
    ManualPath(connections, manual);
    // Left out when there is no path or no file behind it. OpenManual makes the same tests again,
    // since a skin can run it without this menu.
    if (!manual.IsEmpty() && ui->FileExists(manual.GetText()))
        menu.push_back(item(&manualAction));
    menu.push_back(item(&websiteAction));
    menu.push_back(item(menuAction("Get More Skins", &CAudioPluginEditorCommands::OpenSkinsWebsite)));
    menu.push_back(item(&aboutAction));

    // The choice is read as soon as this returns, so an IAudioPluginEditorUI must not return
    // before the menu has closed and the chosen item was executed. Returning early would lose the
    // choice and leave the items with actions that are already destroyed. When nothing is picked,
    // chosen stays null.
    ui->TrackMenu(host.GetCommandOwnerWindow(), menu);
    // nothing of these commands is touched after the action: it may have
    // destroyed them
    if (chosen)
        chosen->Execute();
}

// With 8 presets, indexes 0 to 7 are accepted; -1 and 8 return without touching the state or the
// history.
void CAudioPluginEditorCommands::LoadFactoryPreset(int index)
{
    IPluginGUIConnections* connections = host.GetCommandConnections();
    TPluginPresets* presets = connections ? connections->GetPresets() : nullptr;
    if (!presets || index < 0 || index >= presets->GetCount())
        return;
    // Load and snapshot share one guarded run, so that the snapshot holds the preset just loaded.
    RunStateWriteOf(connections,
                    [&]
                    {
                        if (IPreset* preset = presets->GetAt(index))
                            preset->Load();
                        TakeSnapshotHeld();
                    });
}

// Without a state, or when the dialog gives no file, it ends before the state or the history is
// touched.
void CAudioPluginEditorCommands::LoadPreset()
{
    IPluginGUIConnections* connections = host.GetCommandConnections();
    Serialization::ISerializable* state = connections ? connections->GetState() : nullptr;
    if (!state)
        return;
    SEditorFileDialog dialog;
    dialog.title = "Load Preset";
    dialog.filterDescription = PresetFilter;
    dialog.filterExtension = PresetExtension;
    Core::CCharString path;
    void* owner = host.GetCommandOwnerWindow();
    if (!ui->ChooseOpenFile(owner, dialog, path))
        return;
    // the file is read and checked before the state is locked for the write
    Core::CCharString reason;
    Serialization::CXmlDataObject document("Preset");
    bool loaded = ReadPresetFile(path.GetText(), document, reason);
    RunStateWriteOf(connections,
                    [&]
                    {
                        // Skipped when reading failed: the state is then not written, and reason
                        // keeps the reader's message for the box below.
                        if (loaded)
                            loaded = ApplyPresetDocument(document, *state, reason);
                        TakeSnapshotHeld();
                    });
    // Shown after the guarded run has ended, so the state is not held while the user reads the
    // message.
    if (!loaded)
    {
        Core::CCharString text("Could not load preset file. Invalid preset file.");
        if (!reason.IsEmpty())
        {
            text.Append("\n\n");
            text.Append(reason);
        }
        ui->ShowMessage(owner, text.GetText(), "Load Preset Error", IAudioPluginEditorUI::eIconError);
    }
}

void CAudioPluginEditorCommands::SavePreset()
{
    IPluginGUIConnections* connections = host.GetCommandConnections();
    Serialization::ISerializable* state = connections ? connections->GetState() : nullptr;
    if (!state)
        return;
    SEditorFileDialog dialog;
    dialog.title = "Save Preset As";
    dialog.filterDescription = PresetFilter;
    dialog.filterExtension = PresetExtension;
    dialog.defaultExtension = PresetExtension;
    Core::CCharString path;
    void* owner = host.GetCommandOwnerWindow();
    if (!ui->ChooseSaveFile(owner, dialog, path))
        return;
    // the state is read under the guard, the file written after it
    Core::CCharString reason;
    Serialization::CXmlDataObject document("Preset");
    bool written = false;
    // Guarded although it only reads, so that the document is not put together while the state is
    // being written. The state does not change, so no snapshot follows.
    RunStateWriteOf(connections, [&] { written = WritePresetDocument(*state, document, reason); });
    // The file is not touched when the document could not be made. In either case reason comes
    // from the step that failed.
    if (!written || !SavePresetDocument(path.GetText(), document, reason))
    {
        Core::CCharString text("Could not save preset file.");
        if (!reason.IsEmpty())
        {
            text.Append("\n\n");
            text.Append(reason);
        }
        ui->ShowMessage(owner, text.GetText(), "Save Preset Error", IAudioPluginEditorUI::eIconError);
    }
}

// Replaces both strings. A product "Foo" of version "1.2" gives the title "About Foo" and a text
// that starts with "Foo (v1.2)"; without product info both speak of "This Plug-in".
void CAudioPluginEditorCommands::GetAboutTexts(Core::CCharString& title, Core::CCharString& text)
{
    IPluginGUIConnections* connections = host.GetCommandConnections();
    const DataModel::Objects::IConstProductInfo* product =
        connections ? connections->GetProductInfo() : nullptr;
    // A null name becomes empty, as the name is appended without a further test.
    const char* productName = product && product->GetName() ? product->GetName() : "";

    title.Assign("About ");
    title.Append(product ? productName : "This Plug-in");

    if (product)
    {
        text.Assign(productName);
        text.Append(" (v");
        text.Append(product->GetVersion() ? product->GetVersion() : "");
        text.Append(")");
    }
    else
    {
        text.Assign("This Plug-in");
    }
    text.Append("\nby ");
    text.Append(SEditorMaker::Name);
    text.Append(" (");
    text.Append(SEditorMaker::WebSite);
    text.Append(")");
    text.Append("\n");

    SEditorSkinTexts skin;
    host.GetSkinTexts(skin);
    // The values are references into skin, not copies, so the table must not outlive it. A new
    // optional line needs only an entry here.
    const struct
    {
        const char* label;
        const Core::CCharString& value;
    } lines[] = {
        {"\nSkin: ", skin.skinName},
        {"\nSkin design: ", skin.author},
        {"\nSkin comment: ", skin.comment},
        {"\nSkin requires engine version: ", skin.languageVersion},
    };
    for (const auto& line : lines)
    {
        // Leaves out the label along with the value, so a skin without a comment shows no bare
        // "Skin comment:".
        if (line.value.IsEmpty())
            continue;
        text.Append(line.label);
        text.Append(line.value);
    }
    text.Append("\nSkinning engine version: ");
    text.Append(skin.engineLanguageVersion);
    text.Append("\n");
    text.Append("\nThis software uses the Xerces-C XML parser, under the Apache License, Version 2.0."
                "\nThe licence text can be read at https://www.apache.org/licenses/LICENSE-2.0");
}

void CAudioPluginEditorCommands::DisplayAbout()
{
    Core::CCharString title;
    Core::CCharString text;
    GetAboutTexts(title, text);
    ui->ShowMessage(host.GetCommandOwnerWindow(), text.GetText(), title.GetText(),
                    IAudioPluginEditorUI::eIconInformation);
}

void CAudioPluginEditorCommands::OpenManual()
{
    Core::CCharString path;
    // The tests after this run from left to right: the shell is asked only for a path that is not
    // empty and whose file exists. Each of the three failures ends in the same message, which
    // shows the path if there is one.
    ManualPath(host.GetCommandConnections(), path);
    // Nothing but a message when there is no manual to open.
    if (path.IsEmpty() || !ui->FileExists(path.GetText()) || !ui->OpenWithShell(path.GetText()))
    {
        Core::CCharString text("The user manual could not be opened.");
        if (!path.IsEmpty())
        {
            text.Append("\n\n");
            text.Append(path);
        }
        ui->ShowMessage(host.GetCommandOwnerWindow(), text.GetText(), "User Manual",
                        IAudioPluginEditorUI::eIconError);
    }
}

void CAudioPluginEditorCommands::OpenWebsite()
{
    ui->OpenWithShell(SEditorMaker::ProductPage);
}

void CAudioPluginEditorCommands::OpenSkinsWebsite()
{
    ui->OpenWithShell(SEditorMaker::SkinsPage);
}

// Puts the user's default MIDI assignments in place of the current ones. Needs both the controller
// and the default settings; if either is missing nothing is changed and no snapshot is taken.
void CAudioPluginEditorCommands::ResetPresetMIDISettings()
{
    IPluginGUIConnections* connections = host.GetCommandConnections();
    IMIDIController* controller = connections ? connections->GetMIDIController() : nullptr;
    IAudioPluginDefaultSettings* settings = connections ? connections->GetDefaultSettings() : nullptr;
    if (!controller || !settings)
        return;
    RunStateWriteOf(connections,
                    [&]
                    {
                        // Each copy takes the lock of its list in the default settings while the
                        // state guard is held: guard first, list lock second.
                        settings->CopyInputCCSettingsTo(controller->GetInputCCSettings());
                        settings->CopyOutputCCSettingsTo(controller->GetOutputCCSettings());
                        // The two flags are optional, and a null one is passed over. They are set
                        // in the same run as the lists, so the one snapshot below covers both.
                        if (DataModel::IBool* inputDefault = connections->GetMIDIInputDefault())
                            inputDefault->SetValue(true);
                        if (DataModel::IBool* outputDefault = connections->GetMIDIOutputDefault())
                            outputDefault->SetValue(true);
                        TakeSnapshotHeld();
                    });
}

void CAudioPluginEditorCommands::UseGlobalSkin()
{
    if (host.UsesGlobalSkin())
        return;
    // Read before SetSkinFile replaces it, as the comparison below needs the old path.
    Core::CCharString previous;
    host.GetSkinFile(previous);
    Core::CCharString global;
    host.GetGlobalSkinFile(global);
    host.SetUseGlobalSkin(true);
    host.SetSkinFile(global.GetText());
    // The flag and path are set in any case, but the skin is reloaded only when the path differs.
    // The comparison is exact, so "a.skin" and "A.skin" count as different.
    if (std::strcmp(previous.GetText(), global.GetText()) != 0)
    {
        host.LoadSkin();
        TakeSnapshot();
    }
}

// Tries the user's choice and goes back if it fails. The old path, flag and window position are
// fetched first because the steps below can change them.
void CAudioPluginEditorCommands::SetPresetSkin()
{
    Core::CCharString previousFile;
    host.GetSkinFile(previousFile);
    const bool previousUseGlobal = host.UsesGlobalSkin();
    Core::C2DPoint position;
    const bool hasPosition = host.GetSkinWindowPosition(position);

    // Cleared before the choice is made, so the host works with a preset skin from here on; the
    // failure branch puts the flag back.
    host.SetUseGlobalSkin(false);
    bool restorePosition = host.ChooseSkinFile();
    if (!restorePosition)
    {
        host.SetUseGlobalSkin(previousUseGlobal);
        Core::CCharString current;
        host.GetSkinFile(current);
        // Tells a choice that left the path alone from one that changed it. If it is still
        // "a.skin", nothing needs reloading; if it became "b.skin", the old path is set again and
        // its skin loaded, and restorePosition then says whether that worked.
        if (std::strcmp(current.GetText(), previousFile.GetText()) != 0)
        {
            host.SetSkinFile(previousFile.GetText());
            restorePosition = host.LoadSkin();
        }
    }
    // False here means that no skin was loaded, neither the chosen nor the old one, so the window
    // and the history are left as they are.
    if (!restorePosition)
        return;
    // Comes after the loading, so that the window ends up where the user had it. Without a
    // position from the start, none is set.
    if (hasPosition)
        host.SetSkinWindowPosition(position);
    TakeSnapshot();
}

} // namespace Orvel::Audio::Plugin
