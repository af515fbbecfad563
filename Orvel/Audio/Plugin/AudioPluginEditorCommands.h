#pragma once

#include <memory>
#include <vector>

#include "Orvel/Audio/Plugin/PluginGUIConnections.h"
#include "Orvel/Core/2DPoint.h"
#include "Orvel/Core/CharString.h"
#include "Orvel/DataModel/Objects/Action.h"
#include "Orvel/System/ThreadInvoker.h"

namespace Orvel::Serialization
{
class IHistoryManager;
}

namespace Orvel::SkinEngine
{
class ISkinModel;
class ISkinModelExposure;
} // namespace Orvel::SkinEngine

namespace Orvel::Audio::Plugin
{

// The texts that describe the loaded skin (empty without one).
struct SEditorSkinTexts
{
    Core::CCharString skinName;
    Core::CCharString author;
    Core::CCharString comment;
    // The skin's own language version.
    Core::CCharString languageVersion;
    // The language version of the engine that read the skin.
    Core::CCharString engineLanguageVersion;
};

// What the editor commands use of the editor. Everything runs on the GUI
// thread.
class IAudioPluginEditorCommandsHost
{
public:
    // The plug-in core's connections, or null.
    virtual IPluginGUIConnections* GetCommandConnections() = 0;
    // The native window of the skin window, which owns menus, dialogs and
    // message boxes; null while the editor has no window (queued commands then
    // do nothing).
    virtual void* GetCommandOwnerWindow() = 0;
    // The skin window's GUI-thread invoker, asked at each queued execution;
    // null while there is none (the execution is then dropped).
    virtual System::IThreadInvoker* GetCommandInvoker() = 0;
    virtual void GetSkinTexts(SEditorSkinTexts& texts) = 0;
    // The editor state: whether the preset uses the global skin, and its skin
    // file.
    virtual bool UsesGlobalSkin() = 0;
    virtual void SetUseGlobalSkin(bool useGlobal) = 0;
    virtual void GetSkinFile(Core::CCharString& path) = 0;
    virtual void SetSkinFile(const char* path) = 0;
    // Loads the current skin file into the window, without fallback.
    virtual bool LoadSkin() = 0;
    // Lets the user pick a skin file until one loads; false when cancelled.
    virtual bool ChooseSkinFile() = 0;
    virtual void GetGlobalSkinFile(Core::CCharString& path) = 0;
    // The skin window's position in its parent; false without a window.
    virtual bool GetSkinWindowPosition(Core::C2DPoint& position) = 0;
    virtual void SetSkinWindowPosition(const Core::C2DPoint& position) = 0;
    // The settings dialog on the preset's or the global settings.
    virtual void OpenPresetSettings() = 0;
    virtual void OpenGlobalSettings() = 0;
    virtual ~IAudioPluginEditorCommandsHost() {}
};

// A menu as the commands describe it before it is shown. Items are actions
// (text and enabled state from the action, which the menu does not own),
// separators and sub-menus.
struct SEditorMenuItem
{
    enum EKind
    {
        eAction = 0,
        eSeparator = 1,
        eSubMenu = 2
    };
    EKind kind = eAction;
    DataModel::Objects::IConstAction* action = nullptr;
    // The check mark of an action item.
    bool checked = false;
    // The title and the items of a sub-menu.
    Core::CCharString title;
    std::vector<SEditorMenuItem> items;
};

// A file dialog as the commands ask for it.
struct SEditorFileDialog
{
    const char* title = "";
    // The filter's description and extension (the filter is "*." and it).
    const char* filterDescription = "";
    const char* filterExtension = "";
    // Save dialogs: the extension added to a name typed without one.
    const char* defaultExtension = "";
    // The file the dialog starts from; null or empty: none.
    const char* initialFile = nullptr;
};

// The modal and outside parts of the commands: message boxes, file dialogs,
// the tracked menu, the shell and the file system. Tests put their own in
// place; the default one uses the system's.
class IAudioPluginEditorUI
{
public:
    enum EIcon
    {
        eIconError = 0,
        eIconInformation = 1
    };
    virtual void ShowMessage(void* owner, const char* text, const char* title, EIcon icon) = 0;
    // The chosen path; false when cancelled.
    virtual bool ChooseOpenFile(void* owner, const SEditorFileDialog& dialog, Core::CCharString& path) = 0;
    virtual bool ChooseSaveFile(void* owner, const SEditorFileDialog& dialog, Core::CCharString& path) = 0;
    // Shows the menu at the mouse cursor and runs the chosen item's action
    // before returning.
    virtual void TrackMenu(void* owner, const std::vector<SEditorMenuItem>& menu) = 0;
    // Opens a document or a web address with the shell; false when it could
    // not be handed over.
    virtual bool OpenWithShell(const char* target) = 0;
    virtual bool FileExists(const char* path) = 0;
    virtual ~IAudioPluginEditorUI() {}
};

// The system's: message boxes, the open and save dialogs, a pop-up menu and
// the shell on Windows; elsewhere messages go to the standard error stream,
// dialogs and menus answer as cancelled and the shell opens nothing.
IAudioPluginEditorUI& GetDefaultEditorUI();

// The maker's texts used by the About box and the web commands.
struct SEditorMaker
{
    static constexpr const char* Name = "Zelkor Audio";
    static constexpr const char* WebSite = "https://www.zelkor-audio.example/";
    static constexpr const char* ProductPage = "https://www.zelkor-audio.example/?plugin";
    static constexpr const char* SkinsPage = "https://www.zelkor-audio.example/Skins/?plugin";
};

// The editor's commands: the actions skins bind to, the pop-up menu, the
// About box, the manual and web pages, preset files, skin choice from the
// menu, undo and redo. Owned by the editor, which must outlive it; every
// command runs on the GUI thread. Queued actions (menu, preset load, undo,
// redo) go through the editor's GUI-thread invoker and do nothing once the
// commands are destroyed or while the editor has no window.
class CAudioPluginEditorCommands
{
public:
    // The identifiers skins bind the actions to.
    static constexpr const char* ActionIds[] = {"OpenMenu",    "DisplayAbout", "OpenManual",
                                                "OpenWebsite", "Undo",         "Redo",
                                                "LoadPreset",  "SavePreset",   "ResetPresetMIDISettings"};

    explicit CAudioPluginEditorCommands(IAudioPluginEditorCommandsHost& host);
    CAudioPluginEditorCommands(const CAudioPluginEditorCommands&) = delete;
    CAudioPluginEditorCommands& operator=(const CAudioPluginEditorCommands&) = delete;
    ~CAudioPluginEditorCommands();

    // Puts another UI in place (not owned; null: the default one).
    void SetUI(IAudioPluginEditorUI* ui);
    IAudioPluginEditorUI& GetUI() { return *ui; }

    // Builds the undo and redo actions over the history, or removes them for
    // null. A skin holding the old ones must be unloaded first.
    void SetHistory(Serialization::IHistoryManager* history);
    // The same over the connections' history (none without one).
    void CreateUndoRedo();
    void DeleteUndoRedo() { SetHistory(nullptr); }

    // The action a skin binds under the identifier, or null: unknown
    // identifiers, undo and redo without a history, preset load and save
    // without a plug-in state.
    DataModel::Objects::IConstAction* FindAction(const char* id);
    // The queued "OpenMenu" action as a command (the window's context menu).
    Core::ICommand* GetOpenMenuCommand() { return &openMenuAction; }
    // Adds to the model, not owned, every action that the exposure names (all
    // of them without an exposure) and that exists. True when every add was
    // accepted.
    bool PublishActions(SkinEngine::ISkinModel& model, SkinEngine::ISkinModelExposure* exposure);

    void OpenMenu();
    void LoadPreset();
    void SavePreset();
    void DisplayAbout();
    void OpenManual();
    void OpenWebsite();
    void OpenSkinsWebsite();
    void ResetPresetMIDISettings();
    void SetPresetSkin();
    void UseGlobalSkin();
    void OpenPresetSettings() { host.OpenPresetSettings(); }
    void OpenGlobalSettings() { host.OpenGlobalSettings(); }
    void LoadFactoryPreset(int index);

    // The About box's title and text.
    void GetAboutTexts(Core::CCharString& title, Core::CCharString& text);

private:
    class CHistoryFace;
    class CHostInvoker;
    // An undo snapshot through the connections' state guard; ...Held inside
    // a state write that already holds it.
    void TakeSnapshot();
    void TakeSnapshotHeld();
    // Runs the queued menu and preset load only while there is a window.
    void OpenMenuQueued();
    void LoadPresetQueued();

    IAudioPluginEditorCommandsHost& host;
    IAudioPluginEditorUI* ui;
    std::unique_ptr<CHostInvoker> invoker;
    DataModel::Objects::TConstAsyncActionWrapper<CAudioPluginEditorCommands> openMenuAction;
    DataModel::Objects::TConstAsyncActionWrapper<CAudioPluginEditorCommands> loadPresetAction;
    DataModel::Objects::TActionWrapper<CAudioPluginEditorCommands> savePresetAction;
    DataModel::Objects::TActionWrapper<CAudioPluginEditorCommands> aboutAction;
    DataModel::Objects::TActionWrapper<CAudioPluginEditorCommands> manualAction;
    DataModel::Objects::TActionWrapper<CAudioPluginEditorCommands> websiteAction;
    DataModel::Objects::TActionWrapper<CAudioPluginEditorCommands> resetMIDIAction;
    std::unique_ptr<CHistoryFace> historyFace;
    std::unique_ptr<DataModel::Objects::IConstAction> undoAction;
    std::unique_ptr<DataModel::Objects::IConstAction> redoAction;
};

} // namespace Orvel::Audio::Plugin
