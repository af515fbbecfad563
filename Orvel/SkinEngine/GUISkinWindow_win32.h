#pragma once

#include "Orvel/Core/CharString.h"
#include "Orvel/Core/Command.h"
#include "Orvel/Core/EventProvider.h"
#include "Orvel/CoreUtilities/MemMessageLog.h"
#include "Orvel/GUI/Targets.h"
#include "Orvel/GUI/WidgetAdapter_win32.h"
#include "Orvel/Serialization/Serializable.h"
#include "Orvel/SkinEngine/GUISkinData.h"
#include "Orvel/SkinEngine/ISkinWindow.h"
#include "Orvel/SkinEngine/SkinModelState.h"
#include "Orvel/SkinEngine/SkinParser.h"
#include "Orvel/SkinEngine/SkinUIFactory.h"
#include "Orvel/System/ThreadInvokerSerializer.h"
#include "Orvel/System/ThreadedTimer.h"
#include "Orvel/System/TimerSerializer.h"

namespace Orvel::Serialization
{
class IHistoryManager;
}

namespace Orvel::SkinEngine
{

class ISkinModelExposure;

// The native child window that shows a skin. A skin loads in two stages:
// LoadSkinFile (the pre-parse pass: which identifiers the skin refers to),
// then the creation of the native window, which parses the skin, builds its
// widgets and starts its timers. Destroying the native window unloads the
// skin and keeps the values of its persistent model objects for the next
// build. GUI thread only.
class CGUISkinWindow : public GUI::CCustomWidget,
                       public GUI::CMouseTarget,
                       public virtual ISkinWindow,
                       public virtual Serialization::ISerializable,
                       public virtual GUI::IWidgetEventsTarget
{
public:
    CGUISkinWindow();
    ~CGUISkinWindow() override;
    CGUISkinWindow(const CGUISkinWindow&) = delete;
    CGUISkinWindow& operator=(const CGUISkinWindow&) = delete;

    // ISkinWindow
    void SetAuthor(const char* text) override { m_author.Assign(text ? text : ""); }
    void SetComment(const char* text) override { m_comment.Assign(text ? text : ""); }
    void SetSkinName(const char* text) override { m_skinName.Assign(text ? text : ""); }
    void SetLanguageVersion(const char* text) override { m_languageVersion.Assign(text ? text : ""); }
    void SetEngineLanguageVersion(const char* text) override
    {
        m_engineLanguageVersion.Assign(text ? text : "");
    }
    void SetShowInfo(bool show) override { m_showInfo = show; }
    void SetShowWarnings(bool show) override { m_showWarnings = show; }
    ISkinUI& GetSkinUI() override { return m_data; }
    void SetRefreshPriority(int priority) override;
    bool IsSkinLoaded() const override { return m_skinLoaded; }
    Core::IEventProvider& GetSkinLoadedEvent() override { return m_skinLoadedEvent; }
    void SetBackground(Graphics::I2DGraphics* background) override;
    // ISkinWindow and IObject: 0 to 1 for the skin; the top-level window
    // shows alphas 35 to 255.
    void SetOpacity(float opacity) override;
    float GetOpacity() const override;
    float GetOpacity() override { return static_cast<const CGUISkinWindow*>(this)->GetOpacity(); }

    virtual const char* GetAuthor() const { return m_author.GetText(); }
    virtual const char* GetComment() const { return m_comment.GetText(); }
    virtual const char* GetSkinName() const { return m_skinName.GetText(); }
    virtual const char* GetLanguageVersion() const { return m_languageVersion.GetText(); }
    virtual const char* GetEngineLanguageVersion() const { return m_engineLanguageVersion.GetText(); }
    // Whether the parse report is shown after each stage (on by default).
    virtual void SetReportEnabled(bool enabled) { m_reportEnabled = enabled; }
    virtual Core::IEventProvider& GetOpacityChangedEvent() override { return m_opacityChangedEvent; }

    // The pre-parse pass over the file: the skin model's exposure, which now
    // names every identifier the skin refers to (and, unless a skin is built,
    // no name of an earlier skin); null on failure.
    ISkinModelExposure* LoadSkinFile(const char* path);
    // Stores the path, shows the window and creates it under the parent
    // (which builds the skin); false when the build failed.
    bool Create(GUI::IWidget* parent, const char* path);
    // The skin file that the next creation builds.
    void SetSkinFile(const char* path) { m_skinFile.Assign(path ? path : ""); }
    const char* GetSkinFile() const { return m_skinFile.GetText(); }

    // Notified on the GUI thread after a change of the skin model.
    Core::IEventProvider& GetModelChangedEvent() { return m_modelChangedEvent; }
    // For the skin model's (and the editor's) first change event: may run on
    // any thread; notifies the model-changed event on the GUI thread.
    Core::ICommand& GetRelayCommand() { return m_relay; }
    // For the second change event: marks a change for the next undo snapshot.
    Core::ICommand& GetChangeMarker() { return m_changeMarker; }
    // The undo history that takes one snapshot per changing capture (not owned).
    void SetHistory(Serialization::IHistoryManager* history) { m_history = history; }
    Serialization::IHistoryManager* GetHistory() const { return m_history; }
    // Run on a right click and on a Control + left click (not owned; null: none).
    void SetContextMenuCommand(Core::ICommand* command) { m_contextMenuCommand = command; }
    Core::ICommand* GetContextMenuCommand() const { return m_contextMenuCommand; }

    CoreUtilities::CMemMessageLog& GetMessageLog() { return m_log; }
    CSkinModel& GetSkinModel() { return m_data.GetSkinModel(); }
    CGUISkinData& GetSkinData() { return m_data; }
    CSkinParser& GetParser() { return m_parser; }
    CSkinUIFactory& GetFactory() { return m_factory; }
    // The model-side command queue ("model_thread").
    System::CThreadInvokerSerializer& GetCommandQueue() { return m_commandQueue; }
    System::CTimerSerializer& GetTimerSerializer() { return m_timerSerializer; }
    System::CThreadedTimer& GetThreadedTimer() { return m_threadedTimer; }
    // The saved values of the persistent model objects.
    const CSkinModel::CState& GetSavedState() const { return m_savedState; }

    // "version" (2) and the object "state".
    bool Serialize(Serialization::IWriteDataStream& stream) const override;
    bool DeSerialize(const Serialization::IReadDataStream& stream) override;

    // CWidget: the background under the children; the window is its own
    // mouse and events target.
    Graphics::I2DGraphics* GetGraphics() override { return m_background; }
    GUI::IWidgetEventsTarget& GetEventsTarget() override { return *this; }
    GUI::IMouseTarget& GetMouseTarget() override { return *this; }

    // IWidgetEventsTarget
    bool OnCreate(const GUI::IWindowCreateEvent& event) override;
    void OnDestroy(const GUI::IEvent& event) override;
    void OnUpdate(const GUI::IEvent& event) override;
    void OnSize(const GUI::ISizeEvent& event) override { m_nativeEventsHandler.OnSize(event); }
    void OnMove(const GUI::IPositionEvent& event) override { m_nativeEventsHandler.OnMove(event); }
    void OnEnable(const GUI::IEnableEvent& event) override { m_nativeEventsHandler.OnEnable(event); }
    void OnNotification(const GUI::IEvent& event) override { m_nativeEventsHandler.OnNotification(event); }

    // IMouseTarget
    void OnLeftClick(const GUI::IMouseEvent& event) override;
    void OnRightClick(const GUI::IMouseEvent& event) override;

private:
    bool BuildSkin(const GUI::IWindowCreateEvent& event);
    void UnloadSkin();
    void ShowReport();
    void ApplyOpacity();
    // The top-level window's layered style as it was before the build.
    void RestoreTopLevelStyle();
    bool IsTopLevelTranslucent(HWND topLevel) const;

    void RelayModelChange();
    void MarkChange() { m_changed = true; }
    void OnCaptureBegin() { m_changed = false; }
    void OnCaptureEnd();
    void NotifyModelChanged() { m_modelChangedEvent.Notify(); }

    CoreUtilities::CMemMessageLog m_log;
    Graphics::I2DGraphics* m_background = nullptr;
    Core::TCommand<CGUISkinWindow> m_relay;
    Core::TCommand<CGUISkinWindow> m_changeMarker;
    Core::TCommand<CGUISkinWindow> m_captureBegin;
    Core::TCommand<CGUISkinWindow> m_captureEnd;
    bool m_changed = false;
    Core::CCharString m_author;
    Core::CCharString m_comment;
    Core::CCharString m_skinName;
    Core::CCharString m_languageVersion;
    Core::CCharString m_engineLanguageVersion;
    Core::CCharString m_skinFile;
    bool m_showWarnings = true;
    bool m_showInfo = false;
    bool m_reportEnabled = true;
    bool m_skinLoaded = false;
    Core::CEventProvider m_skinLoadedEvent;
    Core::CEventProvider m_modelChangedEvent;
    Core::CEventProvider m_opacityChangedEvent;
    System::CThreadedTimer m_threadedTimer;
    System::CTimerSerializer m_timerSerializer;
    System::CThreadInvokerSerializer m_commandQueue;
    CGUISkinData m_data;
    CSkinParser m_parser;
    CSkinUIFactory m_factory;
    float m_opacity = 1.0f;
    bool m_topLevelWasTranslucent = false;
    Serialization::IHistoryManager* m_history = nullptr;
    Core::ICommand* m_contextMenuCommand = nullptr;
    mutable CSkinModel::CState m_savedState;
};

} // namespace Orvel::SkinEngine
