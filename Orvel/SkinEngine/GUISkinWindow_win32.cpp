#include "Orvel/SkinEngine/GUISkinWindow_win32.h"

#include <windows.h>

#include "Orvel/GUI/IWindow.h"
#include "Orvel/GUI/ResourcesManager_win32.h"
#include "Orvel/GUI/WindowBase_win32.h"
#include "Orvel/GUI/WindowUtilities_win32.h"
#include "Orvel/Graphics/I2DGraphics.h"
#include "Orvel/Runtime/DynamicObject.h"
#include "Orvel/Serialization/DataStream.h"
#include "Orvel/Serialization/HistoryManager.h"
#include "Orvel/SkinEngine/ParseReport.h"
#include "Orvel/SkinEngine/SkinModelExposure.h"

namespace Orvel::SkinEngine
{

namespace
{
constexpr int32_t kStateVersion = 2;

// Notifies the window's model-changed event on the GUI thread.
class CNotifyCommand : public virtual Core::ICommand
{
public:
    explicit CNotifyCommand(Core::CEventProvider& event) : m_event(event) {}
    void Execute() override { m_event.Notify(); }

private:
    Core::CEventProvider& m_event;
};
} // namespace

CGUISkinWindow::CGUISkinWindow()
    : m_relay(this, &CGUISkinWindow::RelayModelChange), m_changeMarker(this, &CGUISkinWindow::MarkChange),
      m_captureBegin(this, &CGUISkinWindow::OnCaptureBegin),
      m_captureEnd(this, &CGUISkinWindow::OnCaptureEnd), m_threadedTimer(&GetThreadInvoker()),
      m_timerSerializer(&GetTimerProvider()), m_commandQueue(&GetThreadInvoker(), &m_timerSerializer),
      m_data(&m_timerSerializer, &m_commandQueue, &m_log), m_parser(&m_log),
      m_factory(&m_log, &m_parser, this, &GUI::CResourcesManager::GetInstance())
{
    m_data.GetCaptureBeginEvent().AddListener(&m_captureBegin);
    m_data.GetCaptureEndEvent().AddListener(&m_captureEnd);
}

CGUISkinWindow::~CGUISkinWindow()
{
    m_data.GetCaptureBeginEvent().RemoveListener(&m_captureBegin);
    m_data.GetCaptureEndEvent().RemoveListener(&m_captureEnd);
    // The native window goes first: its destruction stores the state and
    // unloads the skin while everything still exists.
    if (IsCreated())
        Destroy();
    UnloadSkin();
    delete m_background;
    m_background = nullptr;
    GUI::CResourcesManager::GetInstance().Clear(false);
    m_savedState.Clear();
    m_factory.ResetHandlerState();
    // The timer serializer holds no provider's timer any more.
    m_timerSerializer.SetEnabled(false);
}

void CGUISkinWindow::SetRefreshPriority(int priority)
{
    if (priority == m_data.GetRefreshPriority())
        return;
    m_data.SetRefreshPriority(priority);
    if (priority == 1 || priority == 2)
        m_timerSerializer.SetProvider(&m_threadedTimer);
    else
        m_timerSerializer.SetProvider(&GetTimerProvider());
}

void CGUISkinWindow::SetBackground(Graphics::I2DGraphics* background)
{
    delete m_background;
    m_background = background;
    if (m_background)
        m_background->SetSize(GetSize());
    Invalidate();
}

bool CGUISkinWindow::IsTopLevelTranslucent(HWND topLevel) const
{
    if (!topLevel)
        return false;
    if (GUI::IWindow* window = GUI::CWindowBase::FromHandle(topLevel))
        return window->IsTranslucent();
    return (GetWindowLongPtrA(topLevel, GWL_EXSTYLE) & WS_EX_LAYERED) != 0;
}

void CGUISkinWindow::ApplyOpacity()
{
    HWND topLevel = GetTopLevelHandle();
    if (!topLevel)
        return;
    const float shown = (35.5f + 220.0f * m_opacity) / 255.0f;
    if (GUI::IWindow* window = GUI::CWindowBase::FromHandle(topLevel))
        window->SetOpacity(shown);
    else
        GUI::SetWindowOpacity(topLevel, shown);
}

void CGUISkinWindow::SetOpacity(float opacity)
{
    // Outside values are held to the range; a NaN keeps the current opacity.
    if (opacity != opacity)
        return;
    opacity = opacity < 0.0f ? 0.0f : (opacity > 1.0f ? 1.0f : opacity);
    const bool changed = opacity != m_opacity;
    m_opacity = opacity;
    if (!GetTopLevelHandle())
        return;
    ApplyOpacity();
    if (changed)
        m_opacityChangedEvent.Notify();
}

float CGUISkinWindow::GetOpacity() const
{
    HWND topLevel = const_cast<CGUISkinWindow*>(this)->GetTopLevelHandle();
    if (!topLevel)
        return m_opacity;
    return IsTopLevelTranslucent(topLevel) ? m_opacity : 1.0f;
}

void CGUISkinWindow::ShowReport()
{
    if (m_reportEnabled)
        ShowSkinParseReport(m_log, GetHandle(), m_showWarnings, m_showInfo);
}

ISkinModelExposure* CGUISkinWindow::LoadSkinFile(const char* path)
{
    // The names of an earlier skin are no request of this one. A built skin
    // keeps them: its collections still create items by them.
    if (!m_skinLoaded)
    {
        if (auto* names = dynamic_cast<CSkinModelExposure*>(GetSkinModel().GetExposure()))
            names->Clear();
    }
    const bool passed = m_factory.PreParseSkin(path ? path : "");
    const bool result = passed && m_log.GetMessageCount(Core::IMessageLog::eError) == 0;
    ShowReport();
    m_log.ClearMessages();
    return result ? GetSkinModel().GetExposure() : nullptr;
}

bool CGUISkinWindow::Create(GUI::IWidget* parent, const char* path)
{
    SetSkinFile(path);
    SetVisible(true);
    return CreateInWidget(parent);
}

bool CGUISkinWindow::OnCreate(const GUI::IWindowCreateEvent& event)
{
    return BuildSkin(event);
}

bool CGUISkinWindow::BuildSkin(const GUI::IWindowCreateEvent& event)
{
    // 1. The top-level window's translucency, given back on destruction.
    m_topLevelWasTranslucent = IsTopLevelTranslucent(GetTopLevelHandle());
    m_opacity = 1.0f;

    // 2. The base notification.
    const bool accepted = m_nativeEventsHandler.OnCreate(event);
    SetAutoFocus(false);
    if (!accepted)
        return false;

    // 3. The command queue, known to the skin as "model_thread".
    GetSkinModel().GetDynamicObjects().Add("model_thread", new Runtime::CDynamicObject(&m_commandQueue), 1);

    // 4., 5. The parse pass and its report.
    const bool passed = m_factory.ParseSkin(m_skinFile.GetText());
    const bool result = passed && m_log.GetMessageCount(Core::IMessageLog::eError) == 0;
    ShowReport();

    // 6. Never an empty window.
    const Graphics::C2DSize size = GetSize();
    if (size.width <= 0 || size.height <= 0)
        SetSize(Graphics::C2DSize(20, 20));

    // 7. Resources, saved values, change listeners.
    if (result)
    {
        GUI::CResourcesManager::GetInstance().Clear(false);
        GetSkinModel().RestoreState(m_savedState);
        GetSkinModel().GetStateChangedEvent().AddListener(&m_relay);
        GetSkinModel().GetModifiedEvent().AddListener(&m_changeMarker);
    }

    // 8. The log is empty for the next stage.
    m_log.ClearMessages();

    // 9. Timers.
    if (result)
    {
        m_commandQueue.Start();
        if (m_data.GetRefreshPriority() != 0)
            m_threadedTimer.SetEnabled(true);
        m_skinLoaded = true;
        m_skinLoadedEvent.Notify();
    }

    // 10. Parser and handler ready for the next file.
    m_parser.ClearHandlers();
    m_parser.RegisterPreprocessorHandlers();
    m_factory.ResetHandlerState();

    // A refused creation does not always come back as a destruction: the
    // top-level window's style and what the failed pass built go back now.
    if (!result)
    {
        RestoreTopLevelStyle();
        UnloadSkin();
    }
    return result;
}

void CGUISkinWindow::RestoreTopLevelStyle()
{
    HWND topLevel = GetTopLevelHandle();
    if (!topLevel)
        return;
    // A framework window goes back to opaque through its own opacity, so
    // that it applies the next skin's opacity again.
    GUI::IWindow* window = GUI::CWindowBase::FromHandle(topLevel);
    if (window && !m_topLevelWasTranslucent)
        window->SetOpacity(1.0f);
    const LONG_PTR style = GetWindowLongPtrA(topLevel, GWL_EXSTYLE);
    const LONG_PTR restored =
        m_topLevelWasTranslucent ? (style | WS_EX_LAYERED) : (style & ~LONG_PTR(WS_EX_LAYERED));
    if (restored != style)
        SetWindowLongPtrA(topLevel, GWL_EXSTYLE, restored);
}

void CGUISkinWindow::OnDestroy(const GUI::IEvent& event)
{
    // Only a skin that was built holds values worth keeping: a failed build
    // leaves the saved state as it was.
    if (IsCreated() && m_skinLoaded)
        GetSkinModel().StoreState(m_savedState);
    RestoreTopLevelStyle();
    m_nativeEventsHandler.OnDestroy(event);
    UnloadSkin();
}

void CGUISkinWindow::OnUpdate(const GUI::IEvent& event)
{
    (void)event;
    ApplyOpacity();
}

void CGUISkinWindow::UnloadSkin()
{
    // Nothing queued for the skin runs once its objects start to go.
    m_threadedTimer.SetEnabled(false);
    m_commandQueue.Stop();
    m_commandQueue.Discard();
    GetSkinModel().GetStateChangedEvent().RemoveListener(&m_relay);
    GetSkinModel().GetModifiedEvent().RemoveListener(&m_changeMarker);
    m_data.Clear();
    m_commandQueue.Discard();
    if (m_skinLoaded)
    {
        m_skinLoaded = false;
        m_skinLoadedEvent.Notify();
    }
}

void CGUISkinWindow::RelayModelChange()
{
    // Without a native window the invoker has no target and drops the command.
    GetThreadInvoker().InvokeAsync(new CNotifyCommand(m_modelChangedEvent), true);
}

void CGUISkinWindow::OnCaptureEnd()
{
    if (!m_changed)
        return;
    m_changed = false;
    if (m_history)
        m_history->TakeSnapshot();
}

void CGUISkinWindow::OnLeftClick(const GUI::IMouseEvent& event)
{
    if (event.IsModifierDown(2) && m_contextMenuCommand)
        m_contextMenuCommand->Execute();
}

void CGUISkinWindow::OnRightClick(const GUI::IMouseEvent& event)
{
    (void)event;
    if (m_contextMenuCommand)
        m_contextMenuCommand->Execute();
}

bool CGUISkinWindow::Serialize(Serialization::IWriteDataStream& stream) const
{
    if (const_cast<CGUISkinWindow*>(this)->IsCreated() && m_skinLoaded)
        const_cast<CGUISkinWindow*>(this)->GetSkinModel().StoreState(m_savedState);
    const bool version = stream.WriteInt("version", kStateVersion);
    const bool state = stream.WriteObject("state", m_savedState);
    return version && state;
}

bool CGUISkinWindow::DeSerialize(const Serialization::IReadDataStream& stream)
{
    int32_t version = 0;
    const bool result = stream.ReadInt("version", version);
    if (!result)
        version = 0;
    if (version >= 2)
    {
        // Empty when the field is missing; a damaged field keeps what was read.
        m_savedState.Clear();
        stream.ReadObject("state", m_savedState);
    }
    else
    {
        m_savedState.DeSerialize(stream);
    }
    GetSkinModel().GetModifiedEvent().RemoveListener(&m_changeMarker);
    GetSkinModel().RestoreState(m_savedState);
    if (m_skinLoaded)
        GetSkinModel().GetModifiedEvent().AddListener(&m_changeMarker);
    return result;
}

} // namespace Orvel::SkinEngine
