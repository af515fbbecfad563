#pragma once

#include <memory>

#include "Orvel/Audio/Plugin/EditorSkinState.h"
#include "Orvel/Audio/Plugin/PluginGUI.h"
#include "Orvel/Audio/Plugin/PluginGUIConnections.h"
#include "Orvel/Core/EventProvider.h"
#include "Orvel/CoreUtilities/MemMessageLog.h"
#include "Orvel/System/CriticalSection.h"

namespace Orvel::SkinEngine
{
class CGUISkinWindow;
}

namespace Orvel::Audio::Plugin
{

class IAudioPluginEditorUI;
class CAudioPluginEditorCommands;

// The plug-in's editor: a skinned window inside an isolation window that the
// host sees. It picks the skin (the preset's own skin or the global skin, then
// one the user chooses, the global skin, the factory default skin), publishes
// the plug-in's objects and the editor's actions into it and keeps its state
// ("useDefault", "skinFile" and the skin window's "version" and "state")
// inside the plug-in state.
//
// Outside Windows there is no window: Open fails, and only the state is kept.
//
// Threads: the window belongs to the thread that opened the editor. The host
// may call SetGUIConnections, Open, Close and the state operations from any of
// its threads; one lock serialises them. The state's write and read run on the
// window's thread while the window exists (the caller waits, holding no lock);
// a skin change that a read state asks for is queued there and never runs
// after the window or the editor is gone.
class CAudioPluginSkinGUI : public virtual IPluginGUI
{
public:
    // The size reported while no skin gave one.
    static constexpr int DefaultWidth = 640;
    static constexpr int DefaultHeight = 400;

    CAudioPluginSkinGUI();
    CAudioPluginSkinGUI(const CAudioPluginSkinGUI&) = delete;
    CAudioPluginSkinGUI& operator=(const CAudioPluginSkinGUI&) = delete;
    ~CAudioPluginSkinGUI() override;

    // Disconnects the window from the old core (its native windows are
    // destroyed: the host opens the editor again), then connects to the new
    // one (not owned; null: none) and takes the global skin as the skin file
    // (a preset's own skin file stays).
    void SetGUIConnections(IPluginGUIConnections* newConnections) override;
    // The connections (every member null while disconnected).
    const IPluginGUIConnections& GetConnections() const { return connections; }

    // Builds the editor inside parentWindow (or moves a built one there) at
    // the position of rect; the editor keeps the size of its skin (Move sizes
    // it). True even when no skin could be loaded (the editor stays empty);
    // false only for a null parent or when no window could be made.
    bool Open(void* parentWindow, const Core::C2DRectangle& rect) override;
    // Destroys the native windows; the state and the connections remain.
    void Close() override;
    // Shows or hides the isolation window.
    void Show(bool visible) override;
    // Same as SetRect.
    void Move(const Core::C2DRectangle& rect) override { SetRect(rect); }
    // The isolation window moves to the rectangle's position; it and the skin
    // window take its size.
    void SetRect(const Core::C2DRectangle& rect);
    // Repaints the isolation window (background included).
    void Redraw();
    bool IsOpen() const override;
    // The skin window's size (DefaultWidth x DefaultHeight before any skin).
    void GetSize(int& width, int& height) const override;
    const char* GetTitle() const override { return ""; }
    // The isolation window, or null.
    void* GetWindowHandle() const override;
    // The size-changed event, notified on the window's thread after a resize.
    Core::IEventProvider& GetStatusEvent() override { return sizeChangedEvent; }
    Core::IEventProvider& GetStateChangedEvent() override { return stateChangedEvent; }
    // The skin window's opacity (1 without a window) and its change event.
    float GetOpacity() const;
    Core::IEventProvider& GetOpacityChangedEvent();

    bool Serialize(Serialization::IWriteDataStream& stream) const override { return WriteState(stream); }
    bool DeSerialize(const Serialization::IReadDataStream& stream) override { return ReadState(stream); }
    // "useDefault", "skinFile" (only when the preset has its own skin), then
    // the skin window's own state.
    virtual bool WriteState(Serialization::IWriteDataStream& stream) const;
    // Reads what WriteState wrote. A different skin than the one shown is
    // loaded (queued on the window's thread, without fallback) while the
    // editor is open.
    virtual bool ReadState(const Serialization::IReadDataStream& stream);

    void OnIdle() override {}

    // Skin loading (window's thread). LoadSkin loads the current skin file
    // without fallback; LoadSkinWithFallback runs the whole chain; false when
    // nothing could be loaded (or without a window).
    bool LoadSkin();
    bool LoadSkinWithFallback();
    bool ChooseSkinFile();
    void GetGlobalSkinFile(Core::CCharString& path) const;
    bool SetGlobalSkinFile(const char* path);
    void GetFactoryDefaultSkinFile(Core::CCharString& path) const;

    bool UsesGlobalSkin() const { return skinState.UsesGlobalSkin(); }
    const char* GetSkinFile() const { return skinState.GetSkinFile(); }
    const char* GetDataFolder() const { return skinState.GetDataFolder(); }

    // Puts the message boxes and file dialogs of the editor and its commands
    // in other hands (tests); null: the system's.
    void SetEditorUI(IAudioPluginEditorUI* ui);
    // Problems met while reading states (refused skin paths).
    CoreUtilities::CMemMessageLog& GetMessageLog() { return log; }

    // The skin window and the commands (Windows only; null elsewhere).
    SkinEngine::CGUISkinWindow* GetSkinWindow();
    CAudioPluginEditorCommands* GetCommands();

private:
    class CWindowPart;
    friend class CWindowPart;

    CEditorSkinState skinState;
    CGUIConnections connections;
    Core::CEventProvider sizeChangedEvent;
    Core::CEventProvider stateChangedEvent;
    CoreUtilities::CMemMessageLog log;
    mutable System::CCriticalSection lock;
    std::unique_ptr<CWindowPart> windowPart;
};

} // namespace Orvel::Audio::Plugin
