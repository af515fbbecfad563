/*
 * Runs a skinned editor window inside an isolation window created in the host's window. The public
 * methods forward to one CWindowPart, which owns both windows, the editor commands and the skin
 * resolver. A skin load goes from the editor to the resolver and back into
 * CWindowPart::LoadSkinFile, which rebuilds the skin window and publishes the plug-in's objects
 * into it. Connection changes, closing and state transfer first move to the window's thread and
 * take the editor's lock there. A skin change found by ReadState is queued, and pendingState
 * carries the values just read until that load.
 */
#include "Orvel/Audio/Plugin/AudioPluginSkinGUI.h"

#include <functional>
#include <mutex>

#include "Orvel/Audio/Plugin/AudioPluginDataPath.h"
#include "Orvel/Audio/Plugin/AudioPluginDefaultSettings.h"
#include "Orvel/Audio/Plugin/AudioPluginEditorCommands.h"
#include "Orvel/Audio/Plugin/AudioPluginModel.h"
#include "Orvel/Audio/Plugin/PluginObjects.h"
#include "Orvel/Audio/Plugin/SettingsCommands_win32.h"
#include "Orvel/Core/AutoLock.h"
#include "Orvel/Core/Command.h"
#include "Orvel/Core/TextCopy.h"
#include "Orvel/DataModel/Bool.h"
#include "Orvel/GUI/WidgetAdapter_win32.h"
#include "Orvel/Serialization/HistoryManager.h"
#include "Orvel/Serialization/MemDataObject.h"
#include "Orvel/SkinEngine/GUISkinWindow_win32.h"
#include "Orvel/SkinEngine/ModelObjectProxies.h"

#include <windows.h>

namespace Orvel::Audio::Plugin
{

namespace
{

Core::CCharString DataFolder()
{
    Core::CCharString folder;
    folder.Attach(GetPluginDataFolder());
    return folder;
}

// Whether the editor still exists: queued commands hold it and run only
// while it says alive. Running holds its mutex, so the editor's destructor
// waits for a command that runs on another thread.
struct SEditorGuard
{
    // Recursive, because queued work may end up destroying the editor on its own thread:
    // ~CWindowPart then locks the mutex a second time instead of blocking on itself.
    std::recursive_mutex mutex;
    bool alive = true;
};

class CGuardedCommand : public virtual Core::ICommand
{
public:
    CGuardedCommand(std::shared_ptr<SEditorGuard> guard, std::function<void()> work)
        : guard(std::move(guard)), work(std::move(work))
    {
    }
    void Execute() override
    {
        // The flag is tested under the mutex that ~CWindowPart holds to clear it, so the editor
        // cannot vanish between the test and the work. The command's own share of the guard keeps
        // the mutex valid after the editor is gone.
        std::lock_guard<std::recursive_mutex> hold(guard->mutex);
        if (guard->alive)
            work();
    }

private:
    std::shared_ptr<SEditorGuard> guard;
    std::function<void()> work;
};

// A command that runs a function once (for synchronous calls).
class CFunctionCommand : public virtual Core::ICommand
{
public:
    // Needs no guard: the caller waits in RunOnWindowThread, so whatever the function captured by
    // reference stays in place while it runs.
    explicit CFunctionCommand(std::function<void()> work) : work(std::move(work)) {}
    void Execute() override { work(); }

private:
    std::function<void()> work;
};

} // namespace

// Holds everything that needs a native window and acts as the host its helpers call back: the
// resolver for loading and messages, the commands for the menu actions, the settings dialogs for
// their owner, timer and lifetime. Requests that concern the skin file go back through the editor
// or its skinState, so both sides see one state.
class CAudioPluginSkinGUI::CWindowPart : public virtual IEditorSkinHost,
                                         public virtual IAudioPluginEditorCommandsHost,
                                         public virtual ISettingsCommandsHost
{
public:
    // The helpers receive references to this object and to the editor's members. Those members are
    // declared before windowPart in the editor, so they exist by now and outlive this object.
    explicit CWindowPart(CAudioPluginSkinGUI& editor)
        : editor(editor), guardedHistory(&editor.connections), commands(*this),
          resolver(editor.skinState, *this), sizeListener(this, &CWindowPart::OnWindowSizeChanged),
          sizeNotifier(this, &CWindowPart::NotifySizeChanged),
          stateForwarder(this, &CWindowPart::ForwardStateChange),
          midiInputEdited(this, &CWindowPart::OnMIDIInputSettingEdited),
          midiOutputEdited(this, &CWindowPart::OnMIDIOutputSettingEdited),
          openMenu(&commands, &CAudioPluginEditorCommands::OpenMenu), guard(std::make_shared<SEditorGuard>())
    {
        window.GetModelChangedEvent().AddListener(&stateForwarder);
        window.SetContextMenuCommand(&openMenu);
    }

    ~CWindowPart() override
    {
        // a settings dialog running on this thread stops touching the editor
        settingsLife.reset();
        {
            // Waits for a queued command that is running on another thread; commands that come
            // later see the flag and do nothing. This has to precede the destruction of the
            // windows, which queued work uses. The editor's lock must not be held here, since a
            // running skin change takes it while holding this mutex.
            std::lock_guard<std::recursive_mutex> hold(guard->mutex);
            guard->alive = false;
        }
        window.GetModelChangedEvent().RemoveListener(&stateForwarder);
        StopSizeListener();
        isolation.Destroy();
        window.Destroy();
        // openMenu is declared after window and so is destroyed before it; the window must let go
        // of the pointer first.
        window.SetContextMenuCommand(nullptr);
    }

    // Runs the work on the window's thread and waits for it while the window
    // exists; directly otherwise (or when called on that thread).
    void RunOnWindowThread(const std::function<void()>& work)
    {
        // Either window is enough: when no skin could be loaded, only the isolation window exists
        // and its invoker is used. Callers must not hold the editor's lock, because the work takes
        // it on the window's thread and both threads would wait for each other.
        if (window.IsCreated() || isolation.IsCreated())
        {
            CFunctionCommand command(work);
            System::IThreadInvoker& invoker =
                window.IsCreated() ? window.GetThreadInvoker() : isolation.GetThreadInvoker();
            if (invoker.Invoke(&command, false))
                return;
        }
        // Reached without a window, and also when the invoker reports failure; the work then runs
        // on the calling thread, so a state write or a disconnect is not lost.
        work();
    }

    // Queues the work on the window's thread; it never runs after the
    // editor or the window is gone.
    void Queue(std::function<void()> work)
    {
        if (!window.IsCreated())
            return;
        // The guard covers only the editor's lifetime. The window may be closed or rebuilt before
        // the command runs, so the work has to check the window itself, as the one in ReadState
        // does.
        window.GetThreadInvoker().InvokeAsync(new CGuardedCommand(guard, std::move(work)), true);
    }

    // Destroys the skin window's native window. A window state read for a
    // skin change still queued belongs to the coming skin: it is put back
    // after the shown skin stored its own values.
    void DestroyWindow()
    {
        if (window.IsCreated())
            window.Destroy();
        RestorePendingState();
    }
    void RestorePendingState()
    {
        if (!pendingState)
            return;
        // Moving the pointer out empties pendingState, so the state is put back once, and a queued
        // skin change that still waits for this object finds it gone and does nothing.
        std::shared_ptr<Serialization::CMemDataObject> pending = std::move(pendingState);
        window.DeSerialize(*pending);
    }
    // The window's state as WriteState writes it: the pending one while a
    // skin change is queued, else the window's own.
    bool WriteWindowState(Serialization::IWriteDataStream& stream)
    {
        // Between ReadState and the queued load the shown skin is still the old one. If a preset
        // with skin B is read while A is shown and the host saves at once, the values read for B
        // are written, not those of A.
        if (!pendingState)
            return window.Serialize(stream);
        int32_t version = 0;
        pendingState->ReadInt("version", version);
        SkinEngine::CSkinModel::CState state;
        pendingState->ReadObject("state", state);
        const bool written = stream.WriteInt("version", version);
        // The object is written even if the version failed, and the result is true only when both
        // succeeded.
        return stream.WriteObject("state", state) && written;
    }

    void StopSizeListener()
    {
        // The flag pairs each removal with one AddListener in Open, so this may be called at any
        // time, also twice in a row.
        if (sizeListening)
            window.GetSizeEventProvider().RemoveListener(&sizeListener);
        sizeListening = false;
    }

    void OnWindowSizeChanged()
    {
        // The skin window leads and the isolation window around it follows, so a skin that changes
        // its own size is neither cut off nor framed by empty space.
        if (window.IsCreated())
            isolation.SetSize(window.GetSize());
        // Queued instead of notified in place, so listeners of the size event run after this
        // handler has returned. The command is a member, not a heap object, hence the false where
        // Queue passes true.
        if (window.IsCreated())
            window.GetThreadInvoker().InvokeAsync(&sizeNotifier, false);
    }
    void NotifySizeChanged() { editor.sizeChangedEvent.Notify(); }
    // A mapping edited from the skin (during a gesture) makes the preset keep
    // its own MIDI settings. The switch is the core's: it is written through
    // the state guard (the handlers run on the window's thread, outside the
    // editor's lock).
    void OnMIDIInputSettingEdited() { ClearMIDIDefault(&IPluginGUIConnections::GetMIDIInputDefault); }
    void OnMIDIOutputSettingEdited() { ClearMIDIDefault(&IPluginGUIConnections::GetMIDIOutputDefault); }
    void ClearMIDIDefault(DataModel::IBool* (IPluginGUIConnections::*which)() const)
    {
        // Only an edit made during a gesture in the skin counts. A mapping that changes while
        // nothing is captured, for example when the host loads a preset, leaves the default switch
        // as it was.
        if (!window.GetSkinData().IsCaptured() || (editor.connections.*which)() == nullptr)
            return;
        RunStateWriteOf(&editor.connections,
                        [&]
                        {
                            // Fetched again inside the guarded write, because the connections may
                            // have changed since the check above.
                            if (DataModel::IBool* value = (editor.connections.*which)())
                                value->SetValue(false);
                        });
    }
    void ForwardStateChange() { editor.stateChangedEvent.Notify(); }

    IAudioPluginEditorUI& UI() { return commands.GetUI(); }
    // The isolation window owns the resolver's messages and file dialogs, since these can appear
    // while no skin window exists, such as after a failed load. The commands use the skin window
    // instead.
    void* Owner() { return isolation.IsCreated() ? static_cast<void*>(isolation.GetHandle()) : nullptr; }

    // IEditorSkinHost
    bool LoadSkinFile(const char* path) override
    {
        // The old window goes before the new skin is read, so a failed load leaves no skin window
        // and the resolver can try another file. A state kept for a queued skin change is put back
        // into the window object here, in time for the new skin to start with it.
        DestroyWindow();
        SkinEngine::ISkinModelExposure* exposure = window.LoadSkinFile(path);
        if (exposure == nullptr)
            return false;
        SkinEngine::ISkinModel* dictionaries[2] = {};
        // Both models are optional; a null entry is skipped when the proxies are created below.
        if (IAudioPluginModel* model = editor.connections.GetModel())
        {
            dictionaries[0] = model->GetModel();
            dictionaries[1] = model->GetSharedModel();
        }
        SkinEngine::ISkinModel& target = window.GetSkinModel();
        // Objects, actions and model proxies are all published before CreateInWidget, so they are
        // in the skin's model by the time its native window is made.
        ExposePluginObjects(editor.connections, target, exposure, &window.GetRelayCommand(),
                            &window.GetChangeMarker(), &midiInputEdited, &midiOutputEdited);
        commands.PublishActions(target, exposure);
        for (SkinEngine::ISkinModel* source : dictionaries)
            if (source != nullptr)
                SkinEngine::CreateModelObjectProxies(target, *source, exposure);
        window.SetSkinFile(path);
        window.SetVisible(true);
        // Without an isolation window there is no parent to build in. The skin stays loaded in the
        // window object, yet the call reports failure.
        if (!isolation.IsCreated())
            return false;
        return window.CreateInWidget(&isolation);
    }
    void ShowMessage(const char* text, const char* title, GUI::EMessageBoxIcon icon) override
    {
        // Any icon other than the error icon is shown as information.
        UI().ShowMessage(Owner(), text, title,
                         icon == GUI::EMessageBoxIcon::eError ? IAudioPluginEditorUI::eIconError
                                                              : IAudioPluginEditorUI::eIconInformation);
    }
    char* ChooseFile(const char* title, const char* initialFile) override
    {
        SEditorFileDialog dialog;
        dialog.title = title;
        dialog.filterDescription = "Skin Files (*.xml)";
        dialog.filterExtension = "xml";
        dialog.initialFile = initialFile;
        Core::CCharString path;
        // A cancelled dialog and an empty path both give null. Otherwise a new copy is returned,
        // as path ends with this function.
        if (!UI().ChooseOpenFile(Owner(), dialog, path) || path.IsEmpty())
            return nullptr;
        return Core::NewTextCopy(path.GetText());
    }
    bool FileExists(const char* path) override { return UI().FileExists(path); }

    // IAudioPluginEditorCommandsHost
    IPluginGUIConnections* GetCommandConnections() override { return &editor.connections; }
    void* GetCommandOwnerWindow() override
    {
        return window.IsCreated() ? static_cast<void*>(window.GetHandle()) : nullptr;
    }
    System::IThreadInvoker* GetCommandInvoker() override
    {
        return window.IsCreated() ? &window.GetThreadInvoker() : nullptr;
    }
    void GetSkinTexts(SEditorSkinTexts& texts) override
    {
        texts.skinName.Assign(window.GetSkinName());
        texts.author.Assign(window.GetAuthor());
        texts.comment.Assign(window.GetComment());
        texts.languageVersion.Assign(window.GetLanguageVersion());
        texts.engineLanguageVersion.Assign(window.GetEngineLanguageVersion());
    }
    bool UsesGlobalSkin() override { return editor.skinState.UsesGlobalSkin(); }
    void SetUseGlobalSkin(bool useGlobal) override { editor.skinState.SetUseGlobalSkin(useGlobal); }
    void GetSkinFile(Core::CCharString& path) override { path.Assign(editor.skinState.GetSkinFile()); }
    void SetSkinFile(const char* path) override { editor.skinState.SetSkinFile(path); }
    // Goes through the editor to the resolver, which comes back to LoadSkinFile above. The command
    // that calls this may therefore lose its owner window during the call and should ask for the
    // handle again afterwards.
    bool LoadSkin() override { return editor.LoadSkin(); }
    bool ChooseSkinFile() override { return editor.ChooseSkinFile(); }
    void GetGlobalSkinFile(Core::CCharString& path) override { editor.GetGlobalSkinFile(path); }
    bool GetSkinWindowPosition(Core::C2DPoint& position) override
    {
        if (!window.IsCreated())
            return false;
        position = window.GetPosition();
        return true;
    }
    void SetSkinWindowPosition(const Core::C2DPoint& position) override { window.SetPosition(position); }
    // The namespace qualifier is required: the plain name would find this member function, not the
    // free function that takes the host.
    void OpenPresetSettings() override { Plugin::OpenPresetSettings(*this); }
    void OpenGlobalSettings() override { Plugin::OpenGlobalSettings(*this); }

    // ISettingsCommandsHost (the skin state's operations are shared with the
    // commands' host above)
    IPluginGUIConnections* GetSettingsConnections() override { return &editor.connections; }
    void* GetSettingsOwnerWindow() override { return GetCommandOwnerWindow(); }
    System::ITimerProvider* GetSettingsTimerProvider() override
    {
        return window.IsCreated() ? &window.GetTimerProvider() : nullptr;
    }
    Core::IEventProvider* GetSettingsOwnerDestroyedEvent() override
    {
        return window.IsCreated() ? &window.GetDestroyedEvent() : nullptr;
    }
    // The token expires as the first step of ~CWindowPart. A dialog that is still running must
    // lock it before each use of this host and stop when that fails.
    std::weak_ptr<void> GetSettingsLifeToken() override { return settingsLife; }
    bool LoadSkinWithFallback() override { return editor.LoadSkinWithFallback(); }
    void NotifyStateChanged() override { editor.stateChangedEvent.Notify(); }
    void ReportError(const char* text, const char* title) override
    {
        UI().ShowMessage(GetCommandOwnerWindow(), text, title, IAudioPluginEditorUI::eIconError);
    }

    CAudioPluginSkinGUI& editor;
    // the history the skin window takes its undo snapshots on (outlives the window)
    CGuardedHistory guardedHistory;
    // The declaration order matters: the listeners and openMenu further down are destroyed before
    // the windows, which is why the destructor detaches them first.
    SkinEngine::CGUISkinWindow window;
    GUI::CIsolationWidget isolation;
    CAudioPluginEditorCommands commands;
    CEditorSkinResolver resolver;
    Core::TCommand<CWindowPart> sizeListener;
    Core::TCommand<CWindowPart> sizeNotifier;
    Core::TCommand<CWindowPart> stateForwarder;
    Core::TCommand<CWindowPart> midiInputEdited;
    Core::TCommand<CWindowPart> midiOutputEdited;
    Core::TCommand<CAudioPluginEditorCommands> openMenu;
    bool sizeListening = false;
    std::shared_ptr<SEditorGuard> guard;
    // Set only between a ReadState that asks for another skin and the load that uses it, or until
    // a later read replaces it. The address also serves as the identity of the queued change.
    std::shared_ptr<Serialization::CMemDataObject> pendingState;
    std::shared_ptr<void> settingsLife = std::make_shared<int>(0);
};

// windowPart is the last member, so everything CWindowPart reaches through its editor reference is
// already constructed.
CAudioPluginSkinGUI::CAudioPluginSkinGUI()
    : skinState(DataFolder().GetText()), windowPart(std::make_unique<CWindowPart>(*this))
{
}

CAudioPluginSkinGUI::~CAudioPluginSkinGUI()
{
    // Disconnecting first takes the listeners off the core's model and destroys the native windows
    // on their own thread. Only then does the window part go, while skinState, the connections and
    // the events still exist.
    SetGUIConnections(nullptr);
    windowPart.reset();
}

void CAudioPluginSkinGUI::SetGUIConnections(IPluginGUIConnections* newConnections)
{
    CWindowPart& part = *windowPart;
    part.RunOnWindowThread(
        [&]
        {
            Core::CAutoLock hold(lock);
            if (IAudioPluginModel* model = connections.GetModel())
            {
                // The listeners must leave the old model before Assign; afterwards GetModel
                // returns the new one and the old model would keep pointers into this window.
                model->GetModelChangeEvent().RemoveListener(&part.window.GetRelayCommand());
                model->GetModelChangeEvent2().RemoveListener(&part.window.GetChangeMarker());
            }
            part.StopSizeListener();
            part.isolation.Destroy();
            part.DestroyWindow();
            part.commands.SetHistory(nullptr);
            connections.Assign(newConnections);
            // the window's snapshots change the history the host's calls change too
            part.window.SetHistory(connections.GetHistory() ? &part.guardedHistory : nullptr);
            // Has to come before GetGlobalSkinFile below, which asks the resolver and would
            // otherwise get the answer for the previous settings.
            part.resolver.SetDefaultSettings(connections.GetDefaultSettings());
            if (newConnections != nullptr)
            {
                if (IAudioPluginModel* model = connections.GetModel())
                {
                    model->GetModelChangeEvent().AddListener(&part.window.GetRelayCommand());
                    model->GetModelChangeEvent2().AddListener(&part.window.GetChangeMarker());
                }
                part.commands.SetHistory(connections.GetHistory());
                // a preset's own skin stays
                if (connections.GetDefaultSettings() != nullptr &&
                    (skinState.UsesGlobalSkin() || *skinState.GetSkinFile() == '\0'))
                {
                    Core::CCharString global;
                    GetGlobalSkinFile(global);
                    skinState.SetSkinFile(global.GetText());
                }
            }
        });
}

bool CAudioPluginSkinGUI::Open(void* parentWindow, const Core::C2DRectangle& rect)
{
    HWND parent = static_cast<HWND>(parentWindow);
    // A handle that no longer names a window is refused like a null one.
    if (parent == nullptr || !IsWindow(parent))
        return false;
    CWindowPart& part = *windowPart;
    bool opened = false;
    {
        Core::CAutoLock hold(lock);
        // Both windows must exist to be reused. If an earlier skin load failed, only the isolation
        // window is left, and opening again rebuilds everything and gives the skin another try.
        if (!part.isolation.IsCreated() || !part.window.IsCreated())
        {
            part.StopSizeListener();
            part.isolation.Destroy();
            part.isolation.SetPosition(Core::C2DPoint(0, 0));
            // Created hidden at the origin; the position follows at the end of this method, and
            // visibility is left to Show.
            part.isolation.SetVisible(false);
            if (!part.isolation.CreateInWindowHandle(parent))
                return false;
            part.window.GetSizeEventProvider().AddListener(&part.sizeListener);
            part.sizeListening = true;
            // The isolation window must exist by now, because LoadSkinFile builds the skin window
            // inside it. The result is ignored on purpose: an editor without a skin still counts
            // as open.
            LoadSkinWithFallback();
            part.isolation.SetSize(part.window.GetSize());
            // Only the stacking order changes: the flags make the zeros for position and size
            // irrelevant and keep the focus where it is.
            SetWindowPos(part.isolation.GetHandle(), HWND_TOP, 0, 0, 0, 0,
                         SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
            opened = true;
        }
        else
        {
            // the opacity the skin window gives its top-level window, kept
            // for the new one
            const float opacity = static_cast<const SkinEngine::CGUISkinWindow&>(part.window).GetOpacity();
            GUI::AttachToParentWindow(part.isolation, parent);
            part.isolation.SetSize(part.window.GetSize());
            part.window.SetOpacity(opacity);
        }
    }
    // The history's current step takes in what the new skin's state added:
    // through the state guard (the host's calls change the history too),
    // never with the editor's lock held (the guard's lock comes first).
    if (opened)
        part.guardedHistory.UpdateSnapshot();
    // the skin keeps its own size; Move gives it another one
    if (part.isolation.IsCreated())
        part.isolation.SetPosition(Core::C2DPoint(rect.x, rect.y));
    return true;
}

void CAudioPluginSkinGUI::Close()
{
    CWindowPart& part = *windowPart;
    part.RunOnWindowThread(
        [&]
        {
            // Taken inside the work, on the window's thread, so the caller waits without holding
            // it.
            Core::CAutoLock hold(lock);
            // Detached before the windows go, so a size change during destruction is not passed on
            // to the host.
            part.StopSizeListener();
            part.isolation.Destroy();
            part.DestroyWindow();
        });
}

void CAudioPluginSkinGUI::Show(bool visible)
{
    CWindowPart& part = *windowPart;
    if (!part.isolation.IsCreated())
        return;
    // the widget keeps the wanted visibility and applies it on its thread
    part.isolation.SetVisible(visible);
}

void CAudioPluginSkinGUI::SetRect(const Core::C2DRectangle& rect)
{
    CWindowPart& part = *windowPart;
    if (!part.isolation.IsCreated())
        return;
    // Only the isolation window gets the position, as the skin window lies inside it. With (10,
    // 20, 800, 600) the outer window moves to 10, 20 and both become 800 x 600.
    part.isolation.SetPosition(Core::C2DPoint(rect.x, rect.y));
    const Graphics::C2DSize size(rect.width, rect.height);
    part.isolation.SetSize(size);
    part.window.SetSize(size);
}

void CAudioPluginSkinGUI::Redraw()
{
    CWindowPart& part = *windowPart;
    if (part.isolation.IsCreated())
        InvalidateRect(part.isolation.GetHandle(), nullptr, TRUE);
}

bool CAudioPluginSkinGUI::IsOpen() const
{
    // An editor whose skin failed to load is open too, since only the isolation window counts.
    return windowPart->isolation.IsCreated();
}

void CAudioPluginSkinGUI::GetSize(int& width, int& height) const
{
    SkinEngine::CGUISkinWindow& window = windowPart->window;
    const Graphics::C2DSize size = window.GetSize();
    // Width and height fall back together: a loaded skin of 0 x 300 is reported as 640 x 400, not
    // as 640 x 300.
    const bool sized = window.IsSkinLoaded() && size.width > 0 && size.height > 0;
    width = sized ? size.width : DefaultWidth;
    height = sized ? size.height : DefaultHeight;
}

void* CAudioPluginSkinGUI::GetWindowHandle() const
{
    return windowPart->isolation.IsCreated() ? static_cast<void*>(windowPart->isolation.GetHandle())
                                             : nullptr;
}

float CAudioPluginSkinGUI::GetOpacity() const
{
    // The cast makes the call resolve to the const GetOpacity, since windowPart gives a non-const
    // window even in a const method.
    return static_cast<const SkinEngine::CGUISkinWindow&>(windowPart->window).GetOpacity();
}

Core::IEventProvider& CAudioPluginSkinGUI::GetOpacityChangedEvent()
{
    return windowPart->window.GetOpacityChangedEvent();
}

bool CAudioPluginSkinGUI::WriteState(Serialization::IWriteDataStream& stream) const
{
    CWindowPart& part = *windowPart;
    bool result = true;
    part.RunOnWindowThread(
        [&]
        {
            Core::CAutoLock hold(lock);
            result = skinState.Write(stream);
            // The window's part is called first in the expression, so it is written even when the
            // skin part failed, and either failure makes the result false.
            result = part.WriteWindowState(stream) && result;
        });
    return result;
}

bool CAudioPluginSkinGUI::ReadState(const Serialization::IReadDataStream& stream)
{
    CWindowPart& part = *windowPart;
    part.RunOnWindowThread(
        [&]
        {
            Core::CAutoLock hold(lock);
            Core::CCharString global;
            GetGlobalSkinFile(global);
            const bool changed = skinState.Read(stream, global.GetText(), &log);
            // Applied to the window object at once, with or without a native window. If the editor
            // is closed, that is all, and the next Open loads the skin named in skinState.
            part.window.DeSerialize(stream);
            // a state read now replaces one kept for a change still queued
            const bool wasPending = part.pendingState != nullptr;
            part.pendingState.reset();
            // A pending change counts even if this read changed nothing. With A shown and B read
            // twice, the second read finds B already set, but its load is still due and the first
            // queued command will no longer match.
            if (!(changed || wasPending) || !part.window.IsCreated())
                return;
            // the new skin is loaded later on the window's thread, with the
            // persistent values just read; until then they are kept apart
            auto saved = std::make_shared<Serialization::CMemDataObject>();
            saved->WriteInt("version", 2);
            saved->WriteObject("state", part.window.GetSavedState());
            part.pendingState = saved;
            part.Queue(
                [this, &part, saved]
                {
                    Core::CAutoLock again(lock);
                    // a later read or load took over
                    if (part.pendingState != saved || !part.window.IsCreated())
                        return;
                    // Leads to LoadSkinFile, whose DestroyWindow puts the saved state back after
                    // the old skin is gone.
                    LoadSkin();
                });
        });
    return true;
}

bool CAudioPluginSkinGUI::LoadSkin()
{
    return windowPart->resolver.LoadSkin();
}

bool CAudioPluginSkinGUI::LoadSkinWithFallback()
{
    return windowPart->resolver.LoadSkinWithFallback();
}

bool CAudioPluginSkinGUI::ChooseSkinFile()
{
    return windowPart->resolver.ChooseSkinFile();
}

void CAudioPluginSkinGUI::GetGlobalSkinFile(Core::CCharString& path) const
{
    windowPart->resolver.GetGlobalSkinFile(path);
}

bool CAudioPluginSkinGUI::SetGlobalSkinFile(const char* path)
{
    return windowPart->resolver.SetGlobalSkinFile(path);
}

void CAudioPluginSkinGUI::GetFactoryDefaultSkinFile(Core::CCharString& path) const
{
    windowPart->resolver.GetFactoryDefaultSkinFile(path);
}

void CAudioPluginSkinGUI::SetEditorUI(IAudioPluginEditorUI* ui)
{
    windowPart->commands.SetUI(ui);
}

SkinEngine::CGUISkinWindow* CAudioPluginSkinGUI::GetSkinWindow()
{
    // Points into windowPart: valid until the editor is destroyed, and not null even while no
    // native window exists.
    return &windowPart->window;
}

CAudioPluginEditorCommands* CAudioPluginSkinGUI::GetCommands()
{
    return &windowPart->commands;
}

} // namespace Orvel::Audio::Plugin
