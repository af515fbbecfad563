#include "Orvel/GUI/Window_win32.h"

#include "Orvel/GUI/Events.h"
#include "Orvel/GUI/ILightWidget.h"
#include "Orvel/GUI/ModalLoop.h"
#include "Orvel/GUI/Widget_win32.h"
#include "Orvel/GUI/WindowUtilities_win32.h"
#include "Orvel/System/ActivationContext_win32.h"

#include <optional>

namespace Orvel::GUI
{

namespace
{

// The modal loop on the thread's message queue.
class CWin32ModalLoop : public IModalLoopPlatform
{
public:
    CWin32ModalLoop(CWindow& window, const CLifeToken& token) : m_window(window), m_alive(token) {}

    bool HasWindow() override { return m_alive.IsAlive() && m_window.GetHandle() != nullptr; }
    void* GetOwner() override
    {
        const HWND handle = m_window.GetHandle();
        const HWND owner = handle ? ::GetWindow(handle, GW_OWNER) : nullptr;
        if (CWindowBase* object = CWindowBase::BaseFromHandle(owner))
        {
            m_ownerObject = object;
            m_ownerAlive.emplace(object->GetLifeToken());
        }
        return owner;
    }
    void RestoreGoneOwner(bool wasEnabled) override
    {
        if (m_ownerObject && m_ownerAlive && m_ownerAlive->IsAlive() && !m_ownerObject->GetHandle())
            m_ownerObject->SetEnabled(wasEnabled);
    }
    bool IsOwnerAlive(void* owner) override { return IsWindow(static_cast<HWND>(owner)) != FALSE; }
    bool IsOwnerEnabled(void* owner) override { return IsWindowEnabled(static_cast<HWND>(owner)) != FALSE; }
    void EnableOwner(void* owner, bool enable) override
    {
        EnableWindow(static_cast<HWND>(owner), enable ? TRUE : FALSE);
    }
    void FocusOwner(void* owner) override { ::SetFocus(static_cast<HWND>(owner)); }
    bool DispatchOne() override
    {
        MSG message;
        if (!PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE))
            return false;
        if (message.message == WM_QUIT)
        {
            // for the thread's own message loop
            PostQuitMessage(static_cast<int>(message.wParam));
            m_quit = true;
            return true;
        }
        if (!TranslateAcceleratorA(message.hwnd, nullptr, &message))
        {
            TranslateMessage(&message);
            DispatchMessageA(&message);
        }
        return true;
    }
    void WaitForMessage() override { WaitMessage(); }
    bool IsQuitRequested() override { return m_quit; }

private:
    CWindow& m_window;
    CLifeToken::CWatch m_alive;
    // a toolkit owner and whether its object still exists
    CWindowBase* m_ownerObject = nullptr;
    std::optional<CLifeToken::CWatch> m_ownerAlive;
    bool m_quit = false;
};

} // namespace

CWindow::CWindow() : m_eventsTarget(*this), m_keyboardTarget(*this) {}

CWindow::~CWindow()
{
    // no message reaches the parts of this class while they go
    ReleaseNativeWindow();
}

bool CWindow::CreateOverLightWidget(ILightWidget* lightWidget)
{
    IWidget* host = lightWidget ? lightWidget->GetHost() : nullptr;
    if (!host)
        return false;
    MoveBy(lightWidget->GetPositionInRoot());
    return CreateInWidget(host);
}

bool CWindow::CreateInWindow(IWindow* window)
{
    return Create(window ? window->GetHandle() : nullptr);
}

bool CWindow::CreateInWidget(IWidget* parent)
{
    return Create(parent ? parent->GetHandle() : nullptr);
}

bool CWindow::CreateDialogWindow(HWND parent)
{
    return CreateOnClass(kDialogClassSuffix, COLOR_BTNFACE, parent, 0);
}

bool CWindow::CreateFrameWindow(HWND parent, DWORD extendedStyle)
{
    return CreateOnClass(kFrameClassSuffix, COLOR_WINDOW, parent, extendedStyle);
}

bool CWindow::CreateOnClass(const char* suffix, int background, HWND parent, DWORD extendedStyle)
{
    if (GetHandle())
        Destroy();
    const Core::CCharString className = GetModuleClassName(suffix);
    WNDCLASSA windowClass = {};
    windowClass.style = 0;
    windowClass.lpfnWndProc = &CWindow::InitialWindowProc;
    windowClass.hInstance = GetToolkitModule();
    windowClass.hbrBackground = GetSysColorBrush(background);
    windowClass.lpszClassName = className.GetText();
    CWin32WindowClassManager::GetInstance().RegisterClass(windowClass);

    DWORD style = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN;
    if (IsVisible())
        style |= WS_VISIBLE;
    if (!IsEnabled())
        style |= WS_DISABLED;
    const Core::C2DPoint position = GetPosition();
    HWND created = nullptr;
    {
        const System::CActivationScope scope;
        created = CreateWindowExA(extendedStyle, className.GetText(), nullptr, style, position.x, position.y,
                                  GetStoredWidth(), GetStoredHeight(), parent, nullptr, GetToolkitModule(),
                                  static_cast<CWindowBase*>(this));
    }
    if (GetHandle())
        SetWindowTextA(GetHandle(), m_title.GetText() ? m_title.GetText() : "");
    return created != nullptr;
}

LRESULT CALLBACK CWindow::InitialWindowProc(HWND handle, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_CREATE)
    {
        const auto* create = reinterpret_cast<const CREATESTRUCTA*>(lParam);
        if (create && create->lpCreateParams)
        {
            auto* window = static_cast<CWindowBase*>(create->lpCreateParams);
            window->AttachHandle(handle);
            CWin32NativeEvent event(handle, message, wParam, lParam);
            window->HandleNativeMessage(event);
            return event.GetResult();
        }
    }
    return DefWindowProcA(handle, message, wParam, lParam);
}

void CWindow::HandleMessage(INativeEvent& event)
{
    const CLifeToken::CWatch alive(GetLifeToken());
    switch (event.GetMessage())
    {
    case WM_CREATE:
    {
        const CWin32OpenEvent open(event);
        const bool accepted = GetEventsTarget()->OnCreate(open);
        if (!alive.IsAlive())
            return;
        if (!accepted)
        {
            event.SetResult(-1);
            return;
        }
        event.SetResult(0);
        if (IButton* button = m_defaultButtons.GetDefaultButton())
            m_defaultButtons.SetDefaultButton(button);
        return;
    }
    case WM_DESTROY:
    {
        const Private::CEvent destroyed(event);
        GetEventsTarget()->OnDestroy(destroyed);
        return;
    }
    case WM_MOVE:
    {
        GetPosition();
        const CWin32PositionEvent moved(event);
        GetEventsTarget()->OnMove(moved);
        return;
    }
    case WM_SIZE:
    {
        GetSize();
        const CWin32SizeEvent sized(event);
        GetEventsTarget()->OnSize(sized);
        return;
    }
    case WM_SETFOCUS:
    {
        const Private::CEvent focus(event);
        GetKeyboardTarget()->OnFocusGained(focus);
        return;
    }
    case WM_KILLFOCUS:
    {
        const Private::CEvent focus(event);
        GetKeyboardTarget()->OnFocusLost(focus);
        return;
    }
    case WM_ENABLE:
    {
        const CWin32EnableEvent enable(event);
        GetEventsTarget()->OnEnable(enable);
        return;
    }
    case WM_KEYDOWN:
        if (KeyCodeFromVirtualKey(static_cast<std::uint32_t>(event.GetWParam())) == eKeyTab)
        {
            FocusNextTabStop();
            return;
        }
        [[fallthrough]];
    case WM_CHAR:
    {
        const CWin32KeyEvent key(event);
        IKeyboardTarget* target = GetKeyboardTarget();
        if (target->WantsKey(key))
        {
            if (alive.IsAlive())
                target->OnKeyDown(key);
        }
        else if (alive.IsAlive())
            CWindowBase::HandleMessage(event);
        return;
    }
    case WM_KEYUP:
    {
        const CWin32KeyEvent key(event);
        IKeyboardTarget* target = GetKeyboardTarget();
        if (target->WantsKey(key))
        {
            if (alive.IsAlive())
                target->OnKeyUp(key);
        }
        else if (alive.IsAlive())
            CWindowBase::HandleMessage(event);
        return;
    }
    case WM_HOTKEY:
    {
        const CWin32HotKeyEvent hotKey(event);
        GetKeyboardTarget()->OnHotKey(hotKey);
        return;
    }
    case WM_GETDLGCODE:
        if (GetKeyboardTarget() != &m_keyboardTarget)
        {
            event.SetResult(DLGC_WANTALLKEYS);
            return;
        }
        break;
    default:
        break;
    }
    if (GetHandle())
        CWindowBase::HandleMessage(event);
}

void CWindow::FocusNextTabStop()
{
    const bool shift = (GetKeyState(VK_LSHIFT) & 0x8000) != 0 || (GetKeyState(VK_RSHIFT) & 0x8000) != 0;
    const UINT step = shift ? GW_HWNDNEXT : GW_HWNDPREV;
    const UINT wrap = shift ? GW_HWNDFIRST : GW_HWNDLAST;
    const HWND focus = ::GetFocus();
    if (!focus)
        return;
    HWND first = nullptr;
    if (focus == GetHandle())
        first = ::GetWindow(focus, GW_CHILD);
    else
    {
        first = ::GetWindow(focus, step);
        if (!first)
            first = ::GetWindow(focus, wrap);
    }
    HWND candidate = first;
    // bounded: a sibling chain is walked at most once around
    for (int guard = 0; candidate && guard < 65536; ++guard)
    {
        if (IsWindowEnabled(candidate) && (GetWindowLongPtrA(candidate, GWL_STYLE) & WS_TABSTOP) != 0)
            break;
        HWND next = ::GetWindow(candidate, step);
        if (!next)
            next = ::GetWindow(candidate, wrap);
        if (next == first)
        {
            candidate = first;
            break;
        }
        candidate = next;
    }
    if (candidate)
        ::SetFocus(candidate);
}

void CWindow::RunModalLoop()
{
    CWin32ModalLoop loop(*this, GetLifeToken());
    GUI::RunModalLoop(loop);
}

void CWindow::CenterOnOwner()
{
    const Graphics::C2DSize size = GetSize();
    std::int32_t x = 0, y = 0;
    if (const HWND owner = GetTopLevelHandle())
    {
        RECT rect = {};
        GetWindowRect(owner, &rect);
        x = rect.left + (rect.right - rect.left - size.width) / 2;
        y = rect.top + (rect.bottom - rect.top - size.height) / 2;
    }
    else
    {
        x = (GetSystemMetrics(SM_CXSCREEN) - size.width) / 2;
        y = (GetSystemMetrics(SM_CYSCREEN) - size.height) / 2;
    }
    SetPosition(Core::C2DPoint(x < 0 ? 0 : x, y < 0 ? 0 : y));
}

// ---------------------------------------------------------------------------
// window functions

namespace
{

// The first window up the parent chain without WS_CHILD, or null.
HWND ClimbToTopLevel(HWND handle)
{
    for (int guard = 0; handle && guard < 4096; ++guard)
    {
        if ((GetWindowLongPtrA(handle, GWL_STYLE) & WS_CHILD) == 0)
            return handle;
        handle = GetParent(handle);
    }
    return nullptr;
}

} // namespace

HWND GetTopLevelParent(IWidget& widget)
{
    return ClimbToTopLevel(widget.GetHandle());
}

bool IsToolkitWidgetHandle(HWND handle)
{
    return CWidgetBase::FromHandle(handle) != nullptr;
}

Core::C2DPoint& WidgetClientToScreen(IWidget& widget, Core::C2DPoint& point)
{
    POINT native = {point.x, point.y};
    if (HWND handle = widget.GetHandle())
        ClientToScreen(handle, &native);
    point = Core::C2DPoint(native.x, native.y);
    return point;
}

Core::C2DPoint& WidgetScreenToClient(IWidget& widget, Core::C2DPoint& point)
{
    POINT native = {point.x, point.y};
    if (HWND handle = widget.GetHandle())
        ScreenToClient(handle, &native);
    point = Core::C2DPoint(native.x, native.y);
    return point;
}

bool IsWindowOpaque(HWND handle)
{
    if (IWindow* window = CWindowBase::FromHandle(handle))
        return !window->IsTranslucent();
    if (IWidget* widget = CWidgetBase::FromHandle(handle))
        return !widget->IsTranslucent();
    return (GetWindowLongPtrA(handle, GWL_EXSTYLE) & WS_EX_LAYERED) == 0;
}

void SetWindowOpacityOf(HWND handle, float opacity)
{
    if (IWindow* window = CWindowBase::FromHandle(handle))
        window->SetOpacity(opacity);
    else if (IWidget* widget = CWidgetBase::FromHandle(handle))
        widget->SetOpacity(opacity);
    else
        SetWindowOpacity(handle, opacity);
}

void SetCursorIfChanged(HCURSOR cursor)
{
    if (::GetCursor() != cursor)
        ::SetCursor(cursor);
}

Graphics::CRGBColor GetSystemColor(int index)
{
    switch (index)
    {
    case 0:
        return Graphics::CRGBColor::FromColorRef(GetSysColor(COLOR_WINDOWTEXT));
    case 1:
    case 2:
        return Graphics::CRGBColor::FromColorRef(GetSysColor(COLOR_WINDOW));
    default:
        return Graphics::CRGBColor(0, 0, 0);
    }
}

Core::C2DPoint GetWindowPosition(HWND handle)
{
    RECT rect = {};
    GetWindowRect(handle, &rect);
    return Core::C2DPoint(rect.left, rect.top);
}

Graphics::C2DSize GetWindowSize(HWND handle)
{
    RECT rect = {};
    GetWindowRect(handle, &rect);
    return Graphics::C2DSize(rect.right - rect.left, rect.bottom - rect.top);
}

Core::C2DPoint GetCursorPosition()
{
    POINT point = {};
    GetCursorPos(&point);
    return Core::C2DPoint(point.x, point.y);
}

void SetMenuNotifyByPosition(HMENU menu)
{
    MENUINFO info = {};
    info.cbSize = sizeof(info);
    info.fMask = MIM_STYLE;
    info.dwStyle = MNS_NOTIFYBYPOS;
    SetMenuInfo(menu, &info);
    GetMenuInfo(menu, &info);
}

} // namespace Orvel::GUI
