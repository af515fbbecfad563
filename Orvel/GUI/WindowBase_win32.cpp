#include "Orvel/GUI/WindowBase_win32.h"

#include "Orvel/GUI/Events.h"
#include "Orvel/GUI/WidgetAdapter_win32.h"
#include "Orvel/GUI/Widget_win32.h"
#include "Orvel/GUI/WindowUtilities_win32.h"

#include <cmath>

namespace Orvel::GUI
{

namespace
{

RECT WindowRect(HWND handle)
{
    RECT rect = {};
    GetWindowRect(handle, &rect);
    return rect;
}

// The destruction event of a toolkit widget, or null.
Core::IEventProvider* DestructionEventOf(IWidget* widget)
{
    auto* root = dynamic_cast<CWidgetRoot*>(widget);
    return root ? &root->GetDestructionEvent() : nullptr;
}

} // namespace

// ---------------------------------------------------------------------------
// CWindowRoot

CWindowRoot::CWindowRoot()
    : m_content(nullptr, 0), m_fitCommand(this, &CWindowRoot::FitToContent),
      m_contentGoneCommand(this, &CWindowRoot::OnContentGone)
{
}

CWindowRoot::~CWindowRoot()
{
    m_destructionEvent.Notify();
    m_handle = nullptr;
    ForgetContent();
    // an owned content widget is deleted by its holder
}

void CWindowRoot::SetEnabled(bool enabled)
{
    if (enabled == m_enabled)
        return;
    m_enabled = enabled;
    if (m_handle)
        EnableWindow(m_handle, enabled ? TRUE : FALSE);
    m_enableChangedEvent.Notify();
}

Graphics::C2DSize CWindowRoot::GetSize() const
{
    if (m_handle)
    {
        const RECT rect = WindowRect(m_handle);
        m_width = rect.right - rect.left;
        m_height = rect.bottom - rect.top;
    }
    return Graphics::C2DSize(m_width == kSizeNotSet ? 0 : m_width, m_height == kSizeNotSet ? 0 : m_height);
}

void CWindowRoot::SetSize(const Graphics::C2DSize& size)
{
    m_width = size.width;
    m_height = size.height;
    if (m_handle && GetSize() != size)
    {
        SetWindowPos(m_handle, nullptr, 0, 0, size.width, size.height,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOOWNERZORDER);
        GetSize();
    }
}

void CWindowRoot::SetStoredSize(std::int32_t width, std::int32_t height)
{
    m_width = width;
    m_height = height;
}

HWND CWindowRoot::GetTopLevelHandle()
{
    return m_handle ? ::GetWindow(m_handle, GW_OWNER) : nullptr;
}

void CWindowRoot::SetVisible(bool visible)
{
    if (visible == m_visible)
        return;
    m_visible = visible;
    if (m_handle)
        ShowWindow(m_handle, visible ? SW_SHOWNORMAL : SW_HIDE);
    m_visibilityChangedEvent.Notify();
}

bool CWindowRoot::IsShown()
{
    return m_handle && IsWindowVisible(m_handle);
}

void CWindowRoot::SetPosition(const Core::C2DPoint& position)
{
    m_x = position.x;
    m_y = position.y;
    if (m_handle && GetPosition() != position)
    {
        const RECT rect = WindowRect(m_handle);
        MoveWindow(m_handle, position.x, position.y, rect.right - rect.left, rect.bottom - rect.top, TRUE);
    }
    m_x = position.x;
    m_y = position.y;
}

void CWindowRoot::MoveBy(const Core::C2DPoint& offset)
{
    if (!m_handle)
    {
        m_x += offset.x;
        m_y += offset.y;
        return;
    }
    if (offset.x == 0 && offset.y == 0)
        return;
    const RECT rect = WindowRect(m_handle);
    MoveWindow(m_handle, rect.left + offset.x, rect.top + offset.y, rect.right - rect.left,
               rect.bottom - rect.top, TRUE);
    GetPosition();
}

Core::C2DPoint CWindowRoot::GetPosition()
{
    if (m_handle)
    {
        const RECT rect = WindowRect(m_handle);
        m_x = rect.left;
        m_y = rect.top;
    }
    return Core::C2DPoint(m_x, m_y);
}

void CWindowRoot::BringToFront()
{
    if (m_handle)
        SetWindowPos(m_handle, HWND_TOP, 0, 0, 0, 0,
                     SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE | SWP_NOOWNERZORDER);
}

void CWindowRoot::MakeTopMost()
{
    if (m_handle)
        SetWindowPos(m_handle, HWND_TOPMOST, 0, 0, 0, 0,
                     SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE | SWP_NOOWNERZORDER);
}

bool CWindowRoot::IsTranslucent()
{
    return m_handle && (GetWindowLongPtrA(m_handle, GWL_EXSTYLE) & WS_EX_LAYERED) != 0;
}

void CWindowRoot::SetFocus(bool focus)
{
    if (!m_handle)
        return;
    if (focus)
        ::SetFocus(m_handle);
    else if (::GetFocus() == m_handle)
        ::SetFocus(nullptr);
}

bool CWindowRoot::HasFocus()
{
    return m_handle && ::GetFocus() == m_handle;
}

void CWindowRoot::SetOpacity(float opacity)
{
    // a value that is no number keeps the current opacity
    if (std::isnan(opacity))
        return;
    const float clamped = opacity < 0.0f ? 0.0f : (opacity > 1.0f ? 1.0f : opacity);
    if (clamped == m_opacity)
        return;
    m_opacity = clamped;
    if (m_handle)
        SetWindowOpacity(m_handle, clamped);
    m_opacityChangedEvent.Notify();
}

void CWindowRoot::Destroy()
{
    if (m_handle)
        DestroyWindow(m_handle);
}

Graphics::C2DSize CWindowRoot::GetClientSize()
{
    if (!m_handle)
        return GetSize();
    RECT client = {};
    GetClientRect(m_handle, &client);
    return Graphics::C2DSize(client.right - client.left, client.bottom - client.top);
}

Core::C2DRectangle CWindowRoot::GetRectangle()
{
    if (!m_handle)
    {
        const Graphics::C2DSize size = GetSize();
        return Core::C2DRectangle(0, 0, size.width, size.height);
    }
    RECT client = {};
    GetClientRect(m_handle, &client);
    POINT origin = {0, 0};
    ClientToScreen(m_handle, &origin);
    const RECT rect = WindowRect(m_handle);
    return Core::C2DRectangle(origin.x - rect.left, origin.y - rect.top, client.right - client.left,
                              client.bottom - client.top);
}

void CWindowRoot::SetTitle(const char* title)
{
    m_title = title ? title : "";
    if (m_handle)
        SetWindowTextA(m_handle, m_title.GetText());
}

const char* CWindowRoot::GetTitle()
{
    if (m_handle)
        m_title = GetWindowTextString(m_handle);
    const char* text = m_title.GetText();
    return text ? text : "";
}

IWidget* CWindowRoot::GetWidget()
{
    if (m_content.Get())
        return m_content.Get();
    return m_handle ? CWidgetAdapter::WidgetFromHandle(m_handle) : nullptr;
}

void CWindowRoot::SetContent(IWidget* widget, bool owned)
{
    if (!widget)
        return;
    if (widget == m_content.Get())
    {
        m_content.Set(widget, owned ? 1 : 0);
        return;
    }
    ForgetContent();
    m_content.Set(widget, owned ? 1 : 0);
    m_contentDestruction = DestructionEventOf(widget);
    if (m_contentDestruction)
        m_contentDestruction->AddListener(&m_contentGoneCommand);
    if (m_handle && widget->GetHandle())
        ::SetParent(widget->GetHandle(), m_handle);
    widget->GetSizeEventProvider().AddListener(&m_fitCommand);
    FitToContent();
}

void CWindowRoot::ForgetContent()
{
    IWidget* content = m_content.Get();
    if (!content)
        return;
    content->GetSizeEventProvider().RemoveListener(&m_fitCommand);
    if (m_contentDestruction)
        m_contentDestruction->RemoveListener(&m_contentGoneCommand);
    m_contentDestruction = nullptr;
    // an owned widget is deleted by the holder, a borrowed one is let go
    if (m_content.IsOwned())
        m_content.Set(nullptr, 1);
    else
        m_content.Detach();
}

void CWindowRoot::OnContentGone()
{
    // the widget is being deleted (by whoever owns it): let go without deleting
    IWidget* content = m_content.Get();
    if (!content)
        return;
    content->GetSizeEventProvider().RemoveListener(&m_fitCommand);
    if (m_contentDestruction)
        m_contentDestruction->RemoveListener(&m_contentGoneCommand);
    m_contentDestruction = nullptr;
    m_content.Detach();
}

void CWindowRoot::FitToContent()
{
    IWidget* widget = GetWidget();
    if (!widget || !m_handle)
        return;
    const Graphics::C2DSize size = GetSize();
    const Graphics::C2DSize wanted = widget->GetSize();
    const Core::C2DRectangle client = GetRectangle();
    SetSize(Graphics::C2DSize(size.width + wanted.width - client.width,
                              size.height + wanted.height - client.height));
}

// ---------------------------------------------------------------------------
// CWindowBase

// ShowWindow or EnableWindow on the GUI thread, through the window's invoker.
class CWindowBase::CNativeCall : public Core::ICommand
{
public:
    enum EKind
    {
        eShow,
        eEnable
    };
    CNativeCall(CWindowBase& window, EKind kind, bool flag) : m_window(window), m_kind(kind), m_flag(flag) {}
    void Execute() override
    {
        const HWND handle = m_window.GetHandle();
        if (!handle)
            return;
        if (m_kind == eShow)
            ShowWindow(handle, m_flag ? SW_SHOWNORMAL : SW_HIDE);
        else
            EnableWindow(handle, m_flag ? TRUE : FALSE);
    }

private:
    CWindowBase& m_window;
    EKind m_kind;
    bool m_flag;
};

CWindowBase::CWindowBase()
    : m_timers(static_cast<IWindow*>(this)), m_ownViewGoneCommand(this, &CWindowBase::OnOwnViewGone)
{
    SetStoredSize(kSizeNotSet, kSizeNotSet);
}

CWindowBase::~CWindowBase()
{
    ReleaseNativeWindow();
}

void CWindowBase::ReleaseNativeWindow()
{
    const HWND handle = m_handle;
    for (std::int32_t id : m_hotKeys)
    {
        if (handle)
            UnregisterHotKey(handle, id);
        GlobalDeleteAtom(static_cast<ATOM>(id));
    }
    m_hotKeys.clear();
    if (!handle)
        return;
    DetachHandle();
    DestroyWindow(handle);
    m_handle = nullptr;
}

IWindow* CWindowBase::FromHandle(HWND handle)
{
    CWindowBase* base = BaseFromHandle(handle);
    return base ? static_cast<IWindow*>(base) : nullptr;
}

CWindowBase* CWindowBase::BaseFromHandle(HWND handle)
{
    if (!handle || !IsWindow(handle))
        return nullptr;
    return static_cast<CWindowBase*>(GetWindowObject(handle, kPropertyName));
}

LRESULT CALLBACK CWindowBase::WindowProc(HWND handle, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (CWindowBase* window = BaseFromHandle(handle))
    {
        CWin32NativeEvent event(handle, message, wParam, lParam);
        window->HandleNativeMessage(event);
        return event.GetResult();
    }
    return DefWindowProcA(handle, message, wParam, lParam);
}

void CWindowBase::AttachHandle(HWND handle)
{
    if (!handle)
        return;
    if (!m_ownView)
    {
        m_ownView = CWidgetAdapter::WidgetFromHandle(handle);
        if (m_ownView)
        {
            m_ownView->GetSizeEventProvider().AddListener(&m_fitCommand);
            m_ownViewDestruction = DestructionEventOf(m_ownView);
            if (m_ownViewDestruction)
                m_ownViewDestruction->AddListener(&m_ownViewGoneCommand);
        }
    }
    const auto previous = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrA(handle, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&CWindowBase::WindowProc)));
    if (previous != &CWindowBase::WindowProc)
        m_previousProc = previous;
    SetWindowObject(handle, kPropertyName, this);
    m_handle = handle;
    m_invoker.SetTarget(handle);
}

void CWindowBase::OnOwnViewGone()
{
    if (!m_ownView)
        return;
    m_ownView->GetSizeEventProvider().RemoveListener(&m_fitCommand);
    if (m_ownViewDestruction)
        m_ownViewDestruction->RemoveListener(&m_ownViewGoneCommand);
    m_ownViewDestruction = nullptr;
    m_ownView = nullptr;
}

void CWindowBase::DetachHandle()
{
    OnOwnViewGone();
    const HWND handle = m_handle;
    if (handle && IsWindow(handle))
    {
        SetWindowLongPtrA(handle, GWLP_WNDPROC,
                          reinterpret_cast<LONG_PTR>(m_previousProc ? m_previousProc : &DefWindowProcA));
        SetWindowObject(handle, kPropertyName, nullptr);
    }
    m_handle = nullptr;
    m_invoker.SetTarget(nullptr);
    m_invoker.Clear();
}

void CWindowBase::SetVisible(bool visible)
{
    if (visible == m_visible)
        return;
    m_visible = visible;
    if (m_handle)
        m_invoker.InvokeAsync(new CNativeCall(*this, CNativeCall::eShow, visible), true);
    m_visibilityChangedEvent.Notify();
}

void CWindowBase::SetEnabled(bool enabled)
{
    if (enabled == m_enabled)
        return;
    m_enabled = enabled;
    if (m_handle)
        m_invoker.InvokeAsync(new CNativeCall(*this, CNativeCall::eEnable, enabled), true);
    m_enableChangedEvent.Notify();
}

void CWindowBase::CallDefault(INativeEvent& event)
{
    if (m_handle && event.GetHandle() == m_handle)
        event.SetResult(CallWindowProcA(m_previousProc ? m_previousProc : &DefWindowProcA, m_handle,
                                        event.GetMessage(), event.GetWParam(), event.GetLParam()));
    else
        event.SetResult(0);
}

void CWindowBase::HandleMessage(INativeEvent& event)
{
    if (event.GetMessage() == WM_NCDESTROY)
    {
        const WNDPROC previous = m_previousProc ? m_previousProc : &DefWindowProcA;
        DetachHandle();
        m_previousProc = nullptr;
        event.SetResult(CallWindowProcA(previous, event.GetHandle(), event.GetMessage(), event.GetWParam(),
                                        event.GetLParam()));
        return;
    }
    CallDefault(event);
}

void CWindowBase::HandleNativeMessage(INativeEvent& event)
{
    const CLifeToken::CWatch alive(GetLifeToken());
    Core::CEventProvider* provider = nullptr;
    const bool dispatch = PreTranslateMessage(event, provider);
    if (!alive.IsAlive())
        return;
    if (dispatch)
    {
        HandleMessage(event);
        if (!alive.IsAlive())
            return;
    }
    PostProcessMessage(event, provider);
}

bool CWindowBase::PreTranslateMessage(INativeEvent& event, Core::CEventProvider*& provider)
{
    switch (event.GetMessage())
    {
    case WM_KEYDOWN:
    {
        const int key = KeyCodeFromVirtualKey(static_cast<std::uint32_t>(event.GetWParam()));
        if (key == eKeyReturn)
        {
            if (IButton* button = m_defaultButtons.GetDefaultButton())
            {
                button->Click();
                return false;
            }
        }
        else if (key == eKeyEscape && m_closeOnEscape)
        {
            Destroy();
            return false;
        }
        return true;
    }
    case WM_TIMER:
        if (event.GetWParam() != 0)
            m_timers.RunTick(event.GetWParam());
        return true;
    case kInvokeMessage:
        if (&GetThreadInvoker() == &m_invoker &&
            m_invoker.ExecuteCommand(event.GetWParam(), event.GetLParam()))
        {
            event.SetResult(0);
            return false;
        }
        return true;
    case WM_NCDESTROY:
        if (m_ownView)
            m_ownView->GetSizeEventProvider().RemoveListener(&m_fitCommand);
        return true;
    case WM_MOVE:
    case WM_SIZE:
        GetSize();
        return true;
    case WM_ENABLE:
    {
        const bool enabled = event.GetWParam() == 1;
        if (enabled != m_enabled)
        {
            m_enabled = enabled;
            provider = &m_enableChangedEvent;
        }
        return true;
    }
    default:
        return true;
    }
}

void CWindowBase::PostProcessMessage(INativeEvent& event, Core::CEventProvider* provider)
{
    const CLifeToken::CWatch alive(GetLifeToken());
    if (provider)
    {
        provider->Notify();
        if (!alive.IsAlive())
            return;
    }
    switch (event.GetMessage())
    {
    case WM_CREATE:
        m_timers.ArmAll(m_handle);
        break;
    case WM_DESTROY:
        m_destroyedEvent.Notify();
        break;
    case WM_SIZE:
        m_sizeChangedEvent.Notify();
        break;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        m_focusChangedEvent.Notify();
        break;
    default:
        break;
    }
    if (!alive.IsAlive())
        return;
    // listeners may set the result
    const Private::CEvent wrapped(event);
    m_nativeEvents.Notify(wrapped);
}

} // namespace Orvel::GUI
