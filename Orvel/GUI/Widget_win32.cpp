/*
 * Binds toolkit widgets to Win32 windows and turns window messages into widget state, events and
 * painting. WindowProc finds the widget through a window property and hands the message on in
 * three steps: HandleNativeEvent updates the base state, HandleMessage lets the derived class
 * react, and PostProcessMessage raises the events. CWidget fills the middle step with calls to its
 * event, mouse and keyboard targets and paints directly or through an offscreen buffer. Handlers
 * may delete the widget, so code that runs on after them asks a CLifeToken watch before touching
 * members. Without a window, position and size are stored values, which the next creation reads.
 */
#include "Orvel/GUI/Widget_win32.h"

#include <memory>
#include <new>

#include "Orvel/GUI/Cursor.h"
#include "Orvel/GUI/ILightWidget.h"
#include "Orvel/GUI/IWindow.h"
#include "Orvel/GUI/WidgetAdapter_win32.h"
#include "Orvel/GUI/WindowUtilities_win32.h"
#include "Orvel/Graphics/Bitmap_win32.h"
#include "Orvel/Graphics/DrawSurface_win32.h"
#include "Orvel/Graphics/Offscreen_win32.h"
#include "Orvel/Graphics/Simple2DRegion_win32.h"

namespace Orvel::GUI
{

namespace
{
constexpr const char* kChildClassSuffix = "::_Orvel_GUI_ChildWindowClass64_";
constexpr const char* kDoubleClickClassSuffix = "::_Orvel_GUI_DoubleClickChildWindowClass64_";
// The reflected notifications of child controls: the message plus 0xBC00.
constexpr UINT kReflectOffset = 0xBC00;
// Marks a size that was not given. The getters turn it into 0 through StoredOrZero, while window
// creation passes the stored value on as it is.
constexpr int32_t kUnsetSize = int32_t(0x80000000u);

int32_t StoredOrZero(int32_t value)
{
    return value == kUnsetSize ? 0 : value;
}

RECT ToRect(const Core::C2DRectangle& r)
{
    return RECT{r.x, r.y, r.x + r.width, r.y + r.height};
}

// Whether a control is one of the toolkit's own widgets, which know the
// reflected messages; a foreign window, adapted or not, may use those message
// numbers for something else.
bool KnowsReflectedMessages(HWND control, HWND self)
{
    // A message that names the window itself as its control is not reflected, because it would
    // come straight back to the same widget.
    if (!control || control == self)
        return false;
    CWidgetBase* widget = CWidgetBase::BaseFromHandle(control);
    return widget && !dynamic_cast<CWidgetAdapter*>(widget);
}
} // namespace

void RefreshChildWindowPosition(HWND window)
{
    // Place, size and z-order stay as they are. SWP_NOCOPYBITS drops the old client contents, so
    // the window is painted anew, and SWP_ASYNCWINDOWPOS keeps the caller from waiting when
    // another thread owns the window.
    SetWindowPos(window, nullptr, 0, 0, 0, 0,
                 SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOCOPYBITS |
                     SWP_NOOWNERZORDER | SWP_DEFERERASE | SWP_ASYNCWINDOWPOS);
}

// ---- CWidgetRoot -----------------------------------------------------------

CWidgetRoot::CWidgetRoot() {}

CWidgetRoot::~CWidgetRoot()
{
    // Listeners are told before the members below are released, but the derived parts are already
    // destroyed here. The notice serves to forget the widget, not to call into it.
    m_destructionEvent.Notify();
    m_window = nullptr;
    delete m_cursor;
    m_cursor = nullptr;
}

// ---- CWidgetBase -----------------------------------------------------------

CWidgetBase::CWidgetBase()
    : m_timers(this), m_drawer(this, m_opacityChangedEvent), m_updateCommand(this, &CWidgetBase::RunUpdate)
{
}

CWidgetBase::~CWidgetBase()
{
    if (HWND window = m_window)
    {
        // Detached first, because DestroyWindow sends WM_DESTROY and WM_NCDESTROY at once. They
        // then go to the previous procedure and not into a half-destroyed object. For the same
        // reason the destroyed event is not raised on this path, unlike in Destroy.
        DetachHandle();
        DestroyWindow(window);
    }
    m_invoker.Clear();
}

CWidgetBase* CWidgetBase::BaseFromHandle(HWND window)
{
    // AttachHandle stores the pointer as a CWidgetBase*, so it has to be read back as exactly that
    // type.
    return static_cast<CWidgetBase*>(GetWindowObject(window, kWidgetProperty));
}

IWidget* CWidgetBase::FromHandle(HWND window)
{
    CWidgetBase* widget = BaseFromHandle(window);
    return widget ? static_cast<IWidget*>(widget) : nullptr;
}

LRESULT CALLBACK CWidgetBase::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (CWidgetBase* widget = IsWindow(window) ? BaseFromHandle(window) : nullptr)
    {
        CWin32NativeEvent event(window, message, wParam, lParam);
        widget->HandleNativeMessage(event);
        // The event is a local of this function, so its result can be read even when handling the
        // message deleted the widget.
        return event.GetResult();
    }
    return CallWindowProcA(DefWindowProcA, window, message, wParam, lParam);
}

void CWidgetBase::AttachHandle(HWND window)
{
    const auto previous = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&CWidgetBase::WindowProc)));
    SetWindowObject(window, kWidgetProperty, this);
    m_window = window;
    m_invoker.SetTarget(window);
    // A window that already had this procedure gets null, which stands for DefWindowProcA. Storing
    // WindowProc itself would make CallDefault call back into it without end. For windows made by
    // CreateHandle the previous procedure is InitialWindowProc.
    m_previousProc = previous == &CWidgetBase::WindowProc ? nullptr : previous;
}

void CWidgetBase::DetachHandle()
{
    if (m_window)
    {
        // A window that no longer exists has no procedure or property to put back, and just the
        // members are reset.
        if (IsWindow(m_window))
        {
            SetWindowLongPtrA(m_window, GWLP_WNDPROC,
                              reinterpret_cast<LONG_PTR>(m_previousProc ? m_previousProc : DefWindowProcA));
            SetWindowObject(m_window, kWidgetProperty, nullptr);
        }
    }
    m_window = nullptr;
    m_previousProc = nullptr;
    m_invoker.SetTarget(nullptr);
    m_invoker.Clear();
    // The queue was just cleared, so a pending update will not run any more. If the flag stayed
    // set, InvalidateArea would not post another one for the next window.
    m_updatePending = false;
}

void CWidgetBase::CallDefault(INativeEvent& event)
{
    // An event for another window, or one that arrives after detaching, gets the result 0 and no
    // default handling.
    if (m_window && event.GetHandle() == m_window)
    {
        const LRESULT result = CallWindowProcA(m_previousProc ? m_previousProc : DefWindowProcA, m_window,
                                               event.GetMessage(), event.GetWParam(), event.GetLParam());
        event.SetResult(result);
    }
    else
    {
        event.SetResult(0);
    }
}

void CWidgetBase::HandleNativeMessage(INativeEvent& event)
{
    const CLifeToken::CWatch watch(m_life);
    Core::INotify* provider = nullptr;
    // False skips HandleMessage and with it the default handling, but the events below are still
    // raised. It may also mean that the widget is gone, so the watch is asked before the result is
    // used.
    const bool goOn = HandleNativeEvent(event, provider);
    if (!watch.IsAlive())
        return;
    if (goOn)
    {
        HandleMessage(event);
        if (!watch.IsAlive())
            return;
    }
    PostProcessMessage(event, provider);
}

bool CWidgetBase::HandleNativeEvent(INativeEvent& event, Core::INotify*& provider)
{
    const UINT message = event.GetMessage();
    const WPARAM wParam = event.GetWParam();
    const LPARAM lParam = event.GetLParam();
    switch (message)
    {
    case WM_DESTROY:
        // No commands are to be posted to a window that is going. The widget stays attached until
        // WM_NCDESTROY, so that its handlers still get the messages in between.
        m_invoker.SetTarget(nullptr);
        m_updatePending = false;
        return true;
    case WM_SIZE:
        // Called for its side effect: it stores the window's size in the members, where it
        // outlives the window.
        GetSize();
        return true;
    case WM_ENABLE:
    {
        const bool enabled = wParam == 1;
        // A change made by SetEnabled is already in m_enabled and raises nothing here. A change
        // made directly on the window differs, and its event is raised after HandleMessage has
        // run.
        if (enabled != (m_enabled != 0))
        {
            m_enabled = enabled ? 1 : 0;
            provider = &m_enableChangedEvent;
        }
        return true;
    }
    case WM_SETCURSOR:
        if (m_cursor)
        {
            HCURSOR cursor = m_cursor->GetHandle();
            if (::GetCursor() != cursor)
                ::SetCursor(cursor);
            // A result of 1 ends the cursor search, and returning false keeps the default handling
            // from putting the class cursor back. Without a cursor of its own the widget leaves
            // the choice to the default.
            event.SetResult(1);
            return false;
        }
        return true;
    case WM_NOTIFY:
    {
        const auto* header = reinterpret_cast<const NMHDR*>(lParam);
        // Only the toolkit's own controls know the reflected message.
        if (header && KnowsReflectedMessages(header->hwndFrom, m_window))
            event.SetResult(SendMessageA(header->hwndFrom, kReflectOffset + WM_NOTIFY, wParam, lParam));
        return true;
    }
    case WM_COMMAND:
    {
        HWND control = reinterpret_cast<HWND>(lParam);
        // For menu and accelerator commands lParam is null, which the check refuses, so these are
        // handled by this window alone.
        if (KnowsReflectedMessages(control, m_window))
            event.SetResult(SendMessageA(control, kReflectOffset + WM_COMMAND, wParam, lParam));
        return true;
    }
    case WM_TIMER:
        if (wParam)
            m_timers.RunTick(wParam); // may delete the widget: the caller checks
        return true;
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORSTATIC:
    {
        HWND control = reinterpret_cast<HWND>(lParam);
        if (KnowsReflectedMessages(control, m_window))
        {
            event.SetResult(SendMessageA(control, kReflectOffset + message, wParam, lParam));
            // The control's answer is the brush to paint with. Going on to the default handling
            // would replace it.
            return false;
        }
        return true;
    }
    case WM_MOUSEMOVE:
    {
        if (m_autoFocus)
        {
            const CLifeToken::CWatch watch(m_life);
            // A child takes the focus just while its window is the active one, so that moving the
            // mouse across a background window does not pull the focus there.
            if (!IsChildWindow(m_window) || IsInActiveWindow(*this))
                SetFocus(true);
            if (!watch.IsAlive())
                return false;
        }
        // A tracking request ends once its message has been delivered, so it is renewed with each
        // move. Without it WM_MOUSELEAVE would not come, and CWidget would go on believing that
        // the mouse is over it.
        TRACKMOUSEEVENT track = {};
        track.cbSize = sizeof track;
        track.dwFlags = TME_HOVER | TME_LEAVE;
        track.hwndTrack = m_window;
        track.dwHoverTime = m_hoverTime;
        TrackMouseEvent(&track);
        return true;
    }
    case kInvokeMessage:
        // A message the widget's own invoker does not take goes on like an unknown one.
        if (&GetThreadInvoker() == &m_invoker && m_invoker.ExecuteCommand(wParam, lParam))
        {
            event.SetResult(0);
            return false;
        }
        return true;
    default:
        return true;
    }
}

bool CWidgetBase::PostProcessMessage(INativeEvent& event, Core::INotify* provider)
{
    const CLifeToken::CWatch watch(m_life);
    const UINT message = event.GetMessage();
    if (provider)
    {
        // Raised after HandleMessage, so listeners see the widget when its own handling of the
        // change is finished.
        provider->Notify();
        if (!watch.IsAlive())
            return false;
    }
    switch (message)
    {
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        m_focusChangedEvent.Notify();
        break;
    case WM_MOUSEHOVER:
        m_hoverEvent.Notify(PointFromLParam(event.GetLParam()));
        break;
    case WM_SIZE:
        m_sizeChangedEvent.Notify();
        break;
    case WM_CREATE:
        m_timers.ArmAll(m_window);
        break;
    case WM_DESTROY:
        m_destroyedEvent.Notify();
        break;
    default:
        break;
    }
    if (!watch.IsAlive())
        return false;
    {
        // Listeners get an event object of their own, not the one whose result WindowProc returns.
        CWin32NativeEvent copy(event);
        m_nativeEvents.Notify(copy);
    }
    if (!watch.IsAlive())
        return false;
    // WM_NCDESTROY is the last message of a window. Detaching waits until here because the default
    // handling and the listeners before it still need the handle.
    if (message == WM_NCDESTROY)
        DetachHandle();
    return true;
}

void CWidgetBase::RunUpdate()
{
    // Cleared before painting: an invalidation made while painting can then queue a new update
    // instead of counting on the one that is already running.
    m_updatePending = false;
    if (m_window)
        UpdateWindow(m_window);
}

HWND CWidgetBase::GetTopLevelHandle()
{
    HWND window = m_window;
    while (window && IsChildWindow(window))
        window = GetParent(window);
    return window;
}

void CWidgetBase::SetVisible(bool visible)
{
    if (visible == m_visible)
        return;
    m_visible = visible;
    if (m_window)
    {
        // Runs later from the invoker's queue, so the window is checked again: the widget may have
        // lost it in the meantime.
        struct CShow : Core::ICommand
        {
            CShow(CWidgetBase& widget, bool show) : widget(widget), show(show) {}
            void Execute() override
            {
                if (!widget.m_window)
                    return;
                // Invalidate does nothing for a window that is not shown. It therefore has to run
                // before hiding and after showing, so that the translucent siblings above are
                // repainted in both cases.
                if (!show)
                    widget.Invalidate();
                ShowWindow(widget.m_window, show ? SW_SHOWNORMAL : SW_HIDE);
                if (show)
                    widget.Invalidate();
            }
            CWidgetBase& widget;
            bool show;
        };
        // The true hands the command object over to the invoker. The member m_updateCommand is
        // passed with false instead.
        m_invoker.InvokeAsync(new CShow(*this, visible), true);
    }
    m_visibilityChangedEvent.Notify();
}

bool CWidgetBase::IsShown()
{
    // Windows reports a window as visible when its ancestors are visible too, so this can be false
    // while m_visible is true.
    return m_window && IsWindowVisible(m_window) == 1;
}

void CWidgetBase::SetPosition(const Core::C2DPoint& position)
{
    // A top-level window is left where it is and the value is just stored. A child that is already
    // in place is not moved again.
    if (m_window && GetPosition() != position && IsChildWindow(m_window))
    {
        const Graphics::C2DSize size = GetWindowSizeForWidget(m_window);
        MoveWindow(m_window, position.x, position.y, size.width, size.height, TRUE);
    }
    m_position = position;
}

void CWidgetBase::MoveBy(const Core::C2DPoint& offset)
{
    // Nothing is stored here. GetPosition reads the new place back from the window, and without a
    // window the call has no effect.
    if (!m_window || !IsChildWindow(m_window) || (offset.x == 0 && offset.y == 0))
        return;
    const Core::C2DPoint position = GetPositionInParent();
    const Graphics::C2DSize size = GetWindowSizeForWidget(m_window);
    MoveWindow(m_window, position.x + offset.x, position.y + offset.y, size.width, size.height, TRUE);
}

Core::C2DPoint CWidgetBase::GetPosition()
{
    if (!m_window)
        return m_position;
    // A child's position is where SetPosition and MoveWindow put it: in the
    // parent's client area (also below a parent with a frame).
    Core::C2DPoint position(0, 0);
    // A top-level window reports (0, 0), and that replaces the stored position as well.
    if (IsChildWindow(m_window) && GetParent(m_window))
        position = GetPositionInParent();
    m_position = position;
    return position;
}

void CWidgetBase::BringToFront()
{
    if (m_window)
        SetWindowPos(m_window, HWND_TOP, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_NOOWNERZORDER);
}

bool CWidgetBase::IsTranslucent()
{
    return m_window && IsChildWindow(m_window) && m_opacity < 1.0f;
}

void CWidgetBase::SetFocus(bool focus)
{
    if (!m_window)
        return;
    if (focus)
        ::SetFocus(m_window);
    else if (::GetFocus() == m_window)
        ::SetFocus(nullptr);
}

bool CWidgetBase::HasFocus()
{
    return m_window && ::GetFocus() == m_window;
}

void CWidgetBase::SetOpacity(float opacity)
{
    // Held between 0 and 1: -0.2 gives 0 and 1.7 gives 1. A NaN fails both comparisons and is not
    // equal to itself, so it ends up as 1.
    const float clamped =
        opacity < 0.0f ? 0.0f : (opacity > 1.0f ? 1.0f : (opacity == opacity ? opacity : 1.0f));
    // For a top-level window the opacity is set on the window itself, while a child is blended
    // when it is drawn. This comes before the comparison below, so that setting an unchanged value
    // still applies it to the window.
    if (m_window && !IsChildWindow(m_window))
        SetWindowOpacity(m_window, clamped);
    if (clamped == m_opacity)
        return;
    m_opacity = clamped;
    const CLifeToken::CWatch watch(m_life);
    Invalidate();
    // m_drawer listens to this event and drops its blending buffer when the opacity is back at 1.
    if (watch.IsAlive())
        m_opacityChangedEvent.Notify();
}

Graphics::C2DSize CWidgetBase::GetSize() const
{
    // The method is const for its callers but refreshes the stored size from the window, which the
    // WM_SIZE handling relies on.
    auto* self = const_cast<CWidgetBase*>(this);
    if (m_window)
    {
        const Graphics::C2DSize size = GetWindowSizeForWidget(m_window);
        self->m_width = size.width;
        self->m_height = size.height;
        return size;
    }
    return Graphics::C2DSize(StoredOrZero(m_width), StoredOrZero(m_height));
}

void CWidgetBase::SetSize(const Graphics::C2DSize& size)
{
    // Stored first. If the window settles on another size, the WM_SIZE that follows writes the
    // real one over these values.
    m_width = size.width;
    m_height = size.height;
    if (m_window && GetWindowSizeForWidget(m_window) != size)
        ResizeWindow(m_window, size);
}

void CWidgetBase::SetEnabled(bool enabled)
{
    if (enabled == (m_enabled != 0))
        return;
    // Set before EnableWindow, whose WM_ENABLE then finds no difference. The event is thus raised
    // once, at the end of this method.
    m_enabled = enabled ? 1 : 0;
    if (m_window)
    {
        struct CEnableCommand : Core::ICommand
        {
            CEnableCommand(CWidgetBase& widget, bool enabled) : widget(widget), enabled(enabled) {}
            void Execute() override
            {
                if (!widget.m_window)
                    return;
                EnableWindow(widget.m_window, enabled);
                widget.Invalidate();
            }
            CWidgetBase& widget;
            bool enabled;
        };
        m_invoker.InvokeAsync(new CEnableCommand(*this, enabled), true);
        // EnableWindow may be called from any thread; the repaint touches the
        // widget's state and runs on the window's thread only (there the
        // posted command repaints as well)
        const bool ownThread = GetWindowThreadProcessId(m_window, nullptr) == GetCurrentThreadId();
        const CLifeToken::CWatch watch(m_life);
        EnableWindow(m_window, enabled);
        if (!watch.IsAlive())
            return;
        if (ownThread)
            Invalidate();
    }
    m_enableChangedEvent.Notify();
}

bool CWidgetBase::HitTest(const Core::C2DPoint& point)
{
    if (!m_window)
        return false;
    const LPARAM position = LPARAM(uint32_t(uint16_t(point.x)) | (uint32_t(uint16_t(point.y)) << 16));
    // Every answer but HTTRANSPARENT counts as a hit, also HTNOWHERE and HTERROR, which the
    // drawer's HitTest treats as a miss.
    return SendMessageA(m_window, WM_NCHITTEST, 0, position) != HTTRANSPARENT;
}

void CWidgetBase::InvalidateArea(const Core::C2DRectangle& rectangle, bool allChildren)
{
    if (!m_window)
        return;
    const RECT rect = ToRect(rectangle);
    ::InvalidateRect(m_window, &rect, TRUE);
    // One queued update serves the invalidations made until it runs. When it could not be queued
    // the flag stays false, and the next call tries again.
    if (m_autoUpdate && !m_updatePending)
        m_updatePending = m_invoker.InvokeAsync(&m_updateCommand, false);
    // Children need their own invalidation where they show this widget through, that is when they
    // are translucent, or in any case with allChildren. Windows without a widget and hidden ones
    // are passed over.
    for (HWND child = GetWindow(m_window, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
    {
        IWidget* widget = FromHandle(child);
        if (!widget || !(allChildren || widget->IsTranslucent()) || !widget->IsShown())
            continue;
        const Core::C2DPoint position = widget->GetPositionInParent();
        const Graphics::C2DSize size = widget->GetSize();
        RECT common = {};
        const RECT childRect = {position.x, position.y, position.x + size.width, position.y + size.height};
        if (!IntersectRect(&common, &rect, &childRect))
            continue;
        // The common part is passed in the child's coordinates. An area from (0, 0) to (100, 100)
        // and a child of 50 by 50 at (80, 90) share (80, 90) to (100, 100), which the child gets
        // as (0, 0) with the size 20 by 10.
        widget->InvalidateArea(Core::C2DRectangle(common.left - position.x, common.top - position.y,
                                                  common.right - common.left, common.bottom - common.top),
                               allChildren);
    }
}

void CWidgetBase::InvalidateRect(const Core::C2DRectangle& rectangle)
{
    if (!m_window || !IsShown())
        return;
    InvalidateArea(rectangle, false);
    const Core::C2DPoint screen = GetScreenPosition();
    IWidget* level = this;
    // A translucent sibling at any level up to the top-level window may show this area through, so
    // each level is asked in turn. The climb ends at a parent that has no widget.
    while (level && level->GetHandle() && IsChildWindow(level->GetHandle()))
    {
        // The rectangle is carried over by way of the screen: (5, 5) in a widget at screen (110,
        // 120) is (15, 25) for a level at (100, 100).
        const Core::C2DPoint origin = level->GetScreenPosition();
        InvalidateTranslucentSiblings(*level, Core::C2DRectangle(rectangle.x + screen.x - origin.x,
                                                                 rectangle.y + screen.y - origin.y,
                                                                 rectangle.width, rectangle.height));
        level = FromHandle(GetParent(level->GetHandle()));
    }
}

void CWidgetBase::Invalidate()
{
    if (m_window && IsShown())
        InvalidateRect(GetRectangle());
}

void CWidgetBase::SetCursor(const ICursor* cursor)
{
    // the clone first: the argument may be the widget's own cursor
    ICursor* clone = cursor ? cursor->Clone() : nullptr;
    delete m_cursor;
    m_cursor = clone;
}

void CWidgetBase::Destroy()
{
    if (HWND window = m_window)
    {
        DestroyWindow(window);
        // WM_NCDESTROY detached the widget; a window of another thread is forgotten
        if (m_window == window)
            DetachHandle();
    }
}

Graphics::C2DSize CWidgetBase::GetClientSize()
{
    if (m_window)
    {
        RECT client = {};
        GetClientRect(m_window, &client);
        return Graphics::C2DSize(client.right - client.left, client.bottom - client.top);
    }
    return Graphics::C2DSize(StoredOrZero(m_width), StoredOrZero(m_height));
}

Core::C2DRectangle CWidgetBase::GetRectangle()
{
    if (m_window)
        return GetClientRectangle(m_window);
    return Core::C2DRectangle(0, 0, StoredOrZero(m_width), StoredOrZero(m_height));
}

IWidget* CWidgetBase::GetParentWidget()
{
    // The child test comes first because GetParent gives the owner for a popup window, and an
    // owner is not a parent here.
    if (!m_window || !IsChildWindow(m_window))
        return nullptr;
    HWND parent = GetParent(m_window);
    return parent ? CWidgetAdapter::WidgetFromHandle(parent) : nullptr;
}

void CWidgetBase::SetParent(IWidget* parent)
{
    // A null parent, or one without a window, changes nothing: a child cannot be taken out of its
    // parent this way.
    if (m_window && IsChildWindow(m_window) && parent && parent->GetHandle())
        ::SetParent(m_window, parent->GetHandle());
}

Containers::TIIterator<IWidget>* CWidgetBase::CreateChildIterator()
{
    // The caller deletes the iterator. It starts at its end, so MoveFirst or MoveLast has to come
    // before the first GetCurrent.
    return new CWidgetIterator(this);
}

void CWidgetBase::PlaceBefore(IWidget* sibling)
{
    if (!m_window || !sibling || !sibling->GetHandle() || sibling->GetHandle() == m_window)
        return;
    // SetWindowPos places a window behind the one it is given, so the window above the sibling is
    // the anchor. In the order A, B, C, placing this one before B puts it behind A. A sibling that
    // is already topmost has nothing above it, hence HWND_TOP.
    HWND above = GetWindow(sibling->GetHandle(), GW_HWNDPREV);
    SetWindowPos(m_window, above ? above : HWND_TOP, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_NOOWNERZORDER);
}

bool CWidgetBase::IsTabStop()
{
    return m_window && (GetWindowLongPtrA(m_window, GWL_STYLE) & WS_TABSTOP) != 0;
}

void CWidgetBase::SetTabStop(bool tabStop)
{
    if (!m_window)
        return;
    const LONG_PTR style = GetWindowLongPtrA(m_window, GWL_STYLE);
    SetWindowLongPtrA(m_window, GWL_STYLE, tabStop ? (style | WS_TABSTOP) : (style & ~LONG_PTR(WS_TABSTOP)));
}

Core::C2DPoint CWidgetBase::GetPositionInParent()
{
    // Without a window this ends at the stored position. That is how a new window gets the place
    // set before it existed.
    if (!m_window)
        return GetScreenPosition();
    RECT own = {};
    GetWindowRect(m_window, &own);
    POINT corner = {own.left, own.top};
    // For a top-level window the corner stays in screen coordinates.
    if (HWND parent = GetParent(m_window); parent && IsChildWindow(m_window))
        ScreenToClient(parent, &corner);
    return Core::C2DPoint(corner.x, corner.y);
}

Core::C2DPoint CWidgetBase::GetScreenPosition()
{
    if (!m_window)
        return m_position;
    RECT own = {};
    GetWindowRect(m_window, &own);
    return Core::C2DPoint(own.left, own.top);
}

// ---- CWidget ---------------------------------------------------------------

CWidget::CWidget()
    : m_nativeEventsHandler(static_cast<IWindowProc&>(*this)),
      m_nativeMouseTarget(static_cast<IWindowProc&>(*this)),
      m_nativeKeyboardTarget(static_cast<IWindowProc&>(*this))
{
    // When memory runs out the cursor stays null, and WM_SETCURSOR falls back to the default
    // handling.
    m_cursor = new (std::nothrow) CCursor(GetSystemCursor(0), CCursor::eShared);
}

CWidget::~CWidget()
{
    DeleteBuffers();
    DeletePendingRegion();
}

void CWidget::DeletePendingRegion()
{
    if (m_pendingRegion)
        DeleteObject(m_pendingRegion);
    m_pendingRegion = nullptr;
}

void CWidget::DeleteBuffers()
{
    delete m_dibBuffer;
    m_dibBuffer = nullptr;
    delete m_ddbBuffer;
    m_ddbBuffer = nullptr;
}

bool CWidget::CreateInWindow(IWindow* window)
{
    bool created = false;
    if (window)
    {
        if (IWidget* widget = CWidgetAdapter::WidgetFromHandle(window->GetHandle()))
            created = CreateInWidget(widget);
        // The widget becomes the window's content even when its own window could not be created.
        // The result tells about the creation alone.
        window->SetContent(this, false);
    }
    return created;
}

bool CWidget::CreateOverLightWidget(ILightWidget* lightWidget)
{
    IWidget* host = lightWidget ? lightWidget->GetHost() : nullptr;
    if (!host)
        return false;
    // Moved by the light widget's place in the host; the stored position is
    // what the creation reads (a move of a window alone would be lost when
    // creation replaces the window, and without one nothing would move).
    const Core::C2DPoint offset = lightWidget->GetPositionInRoot();
    const Core::C2DPoint position = GetPosition();
    // A widget at (10, 5) over a light widget at (50, 20) is created at (60, 25) in the host.
    SetPosition(Core::C2DPoint(position.x + offset.x, position.y + offset.y));
    return CreateInWidget(host);
}

bool CWidget::CreateHandle(HWND parent, bool clipChildren, bool doubleClicks, uint32_t classStyle)
{
    // The old window goes first, leaving its last known size in the members. Visibility, enabled
    // state, position and size of the new one come from there.
    if (m_window)
        Destroy();
    const Core::CCharString className =
        GetModuleClassName(doubleClicks ? kDoubleClickClassSuffix : kChildClassSuffix);
    WNDCLASSA windowClass = {};
    windowClass.style = (doubleClicks ? CS_DBLCLKS : 0) | classStyle;
    windowClass.lpfnWndProc = &CWidget::InitialWindowProc;
    windowClass.hInstance = GetToolkitModule();
    windowClass.lpszClassName = className.GetText();
    CWin32WindowClassManager::GetInstance().RegisterClass(windowClass);
    DWORD style = WS_CHILD | WS_CLIPSIBLINGS | (clipChildren ? WS_CLIPCHILDREN : 0);
    if (IsVisible())
        style |= WS_VISIBLE;
    if (!IsEnabled())
        style |= WS_DISABLED;
    const Core::C2DPoint position = GetPositionInParent();
    // The last argument comes back as a void pointer in InitialWindowProc, so it must be passed as
    // the CWidgetBase* that is cast to there.
    HWND window =
        CreateWindowExA(0, className.GetText(), nullptr, style, position.x, position.y, m_width, m_height,
                        parent, nullptr, GetToolkitModule(), static_cast<CWidgetBase*>(this));
    // AttachHandle sets m_window during WM_CREATE. Comparing it with the returned handle makes
    // sure that the widget is still bound to this very window after its handlers have run.
    return window != nullptr && m_window == window;
}

bool CWidget::CreateControlHandle(uint32_t exStyle, const char* className, const char* title, uint32_t style,
                                  IWidget* parent)
{
    if (m_window)
        Destroy();
    if (IsVisible())
        style |= WS_VISIBLE;
    if (!IsEnabled())
        style |= WS_DISABLED;
    const Core::C2DPoint position = GetPositionInParent();
    HWND window = CreateWindowExA(exStyle, className, title, style, position.x, position.y, m_width, m_height,
                                  parent ? parent->GetHandle() : nullptr, nullptr, nullptr, nullptr);
    if (!window)
        return false;
    // The control's class has its own procedure, so the widget steps in after creation and does
    // not see WM_CREATE. From here on CallDefault passes messages to the control's procedure.
    AttachHandle(window);
    if (IsChildWindow(window))
        RefreshChildWindowPosition(window);
    return true;
}

LRESULT CALLBACK CWidget::InitialWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Messages sent before WM_CREATE find no widget and get the default handling.
    if (message == WM_CREATE)
    {
        const auto* create = reinterpret_cast<const CREATESTRUCTA*>(lParam);
        if (auto* widget = create ? static_cast<CWidgetBase*>(create->lpCreateParams) : nullptr)
        {
            // Attaching swaps the window procedure for the messages to come. This one is already
            // on its way, so it is passed to the widget by hand.
            widget->AttachHandle(window);
            CWin32NativeEvent event(window, message, wParam, lParam);
            widget->HandleNativeMessage(event);
            // A result of -1 makes the creation fail, so such a window is not refreshed.
            if (IsChildWindow(window) && event.GetResult() != -1)
                RefreshChildWindowPosition(window);
            return event.GetResult();
        }
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

bool CWidget::IsTranslucent()
{
    if (!m_window || !IsChildWindow(m_window))
        return false;
    // Either cause is enough: a child at full opacity whose graphics are transparent also needs
    // its background painted first.
    if (m_opacity < 1.0f)
        return true;
    Graphics::I2DGraphics* graphics = GetGraphics();
    return graphics ? graphics->IsTransparent() : false;
}

void CWidget::SetSize(const Graphics::C2DSize& size)
{
    // With a window the graphics get their size from WM_SIZE. Without one that message does not
    // come, so it is set here.
    if (Graphics::I2DGraphics* graphics = GetGraphics(); graphics && !m_window)
        graphics->SetSize(size);
    CWidgetBase::SetSize(size);
}

void CWidget::SetOffscreenMode(int mode)
{
    // 0 paints straight to the screen, 1 goes through a device-dependent buffer and 2 through a
    // DIB. The buffer for a new mode is made by the next Paint, not here.
    m_offscreenMode = mode;
    if (mode == 0)
    {
        DeleteBuffers();
        DeletePendingRegion();
    }
}

void CWidget::InvalidateArea(const Core::C2DRectangle& rectangle, bool allChildren)
{
    if (!m_window)
        return;
    // The pending region holds what the offscreen buffer still has to render, unlike the window's
    // update region, which also grows when a covered part is uncovered. For such a part the buffer
    // is copied without drawing again.
    if (rectangle.width != 0 && rectangle.height != 0 && m_offscreenMode != 0)
    {
        if (!m_pendingRegion)
            m_pendingRegion = CreateRectRgn(0, 0, 0, 0);
        HRGN added = CreateRectRgn(rectangle.x, rectangle.y, rectangle.x + rectangle.width,
                                   rectangle.y + rectangle.height);
        CombineRgn(m_pendingRegion, m_pendingRegion, added, RGN_OR);
        DeleteObject(added);
    }
    CWidgetBase::InvalidateArea(rectangle, allChildren);
}

bool CWidget::HitTestPoint(const Core::C2DPoint& point)
{
    if (!IsMouseSensitive())
        return false;
    // An opaque widget takes the mouse over its whole area. A translucent one asks its graphics
    // whether there is something at the point.
    if (!IsTranslucent() || !IsChildWindow(m_window))
        return true;
    Graphics::I2DGraphics* graphics = GetGraphics();
    Graphics::I2DDrawer* drawer = graphics ? static_cast<Graphics::I2DDrawer*>(graphics) : &m_drawer;
    // The widget's own drawer would answer by sending WM_NCHITTEST to this same window and so end
    // up here again without end. While the mouse is captured, each point belongs to the widget.
    if (drawer == &m_drawer || GetCapture() == m_window)
        return true;
    return drawer->HitTest(point);
}

void CWidget::UpdateOffscreenBuffer(const Graphics::C2DSize& size)
{
    const bool empty = size.width <= 0 || size.height <= 0;
    if (m_offscreenMode == 1)
    {
        delete m_dibBuffer;
        m_dibBuffer = nullptr;
        // A buffer of the right size is kept together with its contents, so that just the pending
        // parts have to be drawn again.
        if (m_ddbBuffer && m_ddbBuffer->GetSize() != size)
        {
            delete m_ddbBuffer;
            m_ddbBuffer = nullptr;
        }
        if (!m_ddbBuffer && !empty && m_window)
        {
            // The window's DC serves as the model for the buffer's format. It is detached before
            // the reference surface goes, because ReleaseDC below has to give it back.
            HDC dc = ::GetDC(m_window);
            std::unique_ptr<Graphics::CDrawSurface> reference(new (std::nothrow) Graphics::CDrawSurface(dc));
            if (reference)
            {
                m_ddbBuffer = new (std::nothrow) Graphics::CDDBOffscreen(size, reference.get());
                reference->DetachDC();
            }
            ReleaseDC(m_window, dc);
            if (m_ddbBuffer)
                MarkAllPending(size);
        }
    }
    else if (m_offscreenMode == 2)
    {
        delete m_ddbBuffer;
        m_ddbBuffer = nullptr;
        if (m_dibBuffer && m_dibBuffer->GetSize() != size)
        {
            delete m_dibBuffer;
            m_dibBuffer = nullptr;
        }
        // For an empty size no buffer is made, and Paint then draws directly on the screen.
        if (!m_dibBuffer && !empty)
        {
            m_dibBuffer = new (std::nothrow) Graphics::CDIBBitmap(size, 32);
            if (m_dibBuffer)
                MarkAllPending(size);
        }
    }
    else
    {
        DeleteBuffers();
        DeletePendingRegion();
    }
}

void CWidget::MarkAllPending(const Graphics::C2DSize& size)
{
    // a new buffer holds nothing rendered yet
    DeletePendingRegion();
    m_pendingRegion = CreateRectRgn(0, 0, size.width, size.height);
}

void CWidget::RedrawAround(const Core::C2DRectangle& now, const Core::C2DRectangle& before)
{
    // both rectangles in the parent's client coordinates
    IWidget* parent = GetParentWidget();
    if (!parent || !CWidgetBase::FromHandle(parent->GetHandle()))
        return;
    const CLifeToken::CWatch watch(m_life);
    // The old place comes first, where the parent shows again, and then the new one. For a move
    // from (0, 0) to (10, 0) both rectangles are repainted, which covers the strip left behind. An
    // empty rectangle is skipped.
    if (before.width > 0 && before.height > 0)
        parent->InvalidateArea(before, false);
    if (!watch.IsAlive())
        return;
    if (now.width > 0 && now.height > 0)
        parent->InvalidateArea(now, false);
}

void CWidget::HandleMessage(INativeEvent& event)
{
    // Cases that return have dealt with the message. Cases that break let it go on to CallDefault
    // at the end.
    const CLifeToken::CWatch watch(m_life);
    const UINT message = event.GetMessage();
    const bool hasWindow = m_window != nullptr;
    switch (message)
    {
    case WM_CREATE:
    {
        CWin32OpenEvent open(event);
        const bool goOn = GetEventsTarget().OnCreate(open);
        if (!watch.IsAlive())
            return;
        if (goOn)
        {
            DeletePendingRegion();
            event.SetResult(0);
        }
        else
        {
            // Windows takes -1 as a refusal: the window is destroyed again, CreateWindowEx returns
            // null and CreateHandle reports false.
            event.SetResult(-1);
        }
        return;
    }
    case WM_DESTROY:
    {
        Private::CEvent plain(event);
        GetEventsTarget().OnDestroy(plain);
        if (watch.IsAlive())
            DeletePendingRegion();
        return;
    }
    case WM_MOVE:
    {
        const Core::C2DPoint position = GetPositionInParent();
        const Graphics::C2DSize client = GetClientSize();
        if (IsShown() && IsChildWindow(m_window))
        {
            RedrawAround(Core::C2DRectangle(position.x, position.y, client.width, client.height),
                         Core::C2DRectangle(m_lastPosition.x, m_lastPosition.y, m_lastClientSize.width,
                                            m_lastClientSize.height));
            if (!watch.IsAlive())
                return;
        }
        // Replaced after the redraw, which needs the old place. WM_SIZE keeps the same pair up to
        // date.
        m_lastPosition = position;
        m_lastClientSize = client;
        CWin32PositionEvent moved(event);
        GetEventsTarget().OnMove(moved);
        return;
    }
    case WM_SIZE:
    {
        CWin32SizeEvent sized(event);
        const Graphics::C2DSize size = sized.GetSize();
        if (Graphics::I2DGraphics* graphics = GetGraphics())
        {
            // The graphics are resized before the redraw and before OnSize, so both work with the
            // new size.
            graphics->SetSize(size);
            if (!watch.IsAlive())
                return;
        }
        if (m_offscreenMode != 0)
        {
            // A new size makes everything in the buffer out of date, so the collected parts are
            // replaced by the whole client area.
            DeletePendingRegion();
            m_pendingRegion = CreateRectRgn(0, 0, size.width, size.height);
        }
        const Core::C2DPoint position = GetPositionInParent();
        if (IsShown() && IsChildWindow(m_window))
        {
            RedrawAround(Core::C2DRectangle(position.x, position.y, size.width, size.height),
                         Core::C2DRectangle(m_lastPosition.x, m_lastPosition.y, m_lastClientSize.width,
                                            m_lastClientSize.height));
            if (!watch.IsAlive())
                return;
        }
        m_lastClientSize = size;
        m_lastPosition = position;
        GetEventsTarget().OnSize(sized);
        return;
    }
    case WM_SETFOCUS:
    {
        Private::CEvent plain(event);
        GetKeyboardTarget().OnFocusGained(plain);
        return;
    }
    case WM_KILLFOCUS:
    {
        Private::CEvent plain(event);
        GetKeyboardTarget().OnFocusLost(plain);
        return;
    }
    case WM_ENABLE:
    {
        CWin32EnableEvent enabled(event);
        GetEventsTarget().OnEnable(enabled);
        return;
    }
    case WM_PAINT:
        Paint(event);
        return;
    case WM_ERASEBKGND:
    {
        Graphics::I2DGraphics* graphics = GetGraphics();
        if (!graphics)
            break;
        if (m_eraseBackground)
        {
            HDC dc = reinterpret_cast<HDC>(event.GetWParam());
            std::unique_ptr<Graphics::IAdaptedDrawSurface> surface(CreateWidgetDrawSurface(dc));
            if (surface)
            {
                RECT box = {};
                GetClipBox(dc, &box);
                Graphics::CSimple2DRegion region(
                    Core::C2DRectangle(box.left, box.top, box.right - box.left, box.bottom - box.top));
                // Switched off while drawing, so that an erase request arriving from within Draw
                // does not start another one. It is switched on again after the watch has
                // confirmed that the widget still exists.
                m_eraseBackground = false;
                graphics->Draw(*surface, &region);
                // the DC is the sender's, also when drawing deleted the widget
                surface->DetachDC();
                if (!watch.IsAlive())
                    return;
                m_eraseBackground = true;
            }
        }
        // A result of 1 says that the background is done, also when nothing was drawn, so Windows
        // does not fill it and cause flicker.
        event.SetResult(1);
        return;
    }
    case WM_NCHITTEST:
    {
        POINT point = {PointFromLParam(event.GetLParam()).x, PointFromLParam(event.GetLParam()).y};
        ScreenToClient(m_window, &point);
        if (!HitTestPoint(Core::C2DPoint(point.x, point.y)))
        {
            // HTTRANSPARENT makes Windows go on looking among the windows of the same thread below
            // this one, so the mouse reaches what lies behind. A hit leaves the exact code to the
            // default handling.
            if (watch.IsAlive())
                event.SetResult(HTTRANSPARENT);
            return;
        }
        if (!watch.IsAlive())
            return;
        break;
    }
    case WM_GETDLGCODE:
        // With a keyboard target of its own the widget asks for the keys that dialog handling
        // would otherwise use up, such as Tab and the arrows.
        if (!IsNativeKeyboardTarget())
        {
            event.SetResult(DLGC_WANTALLKEYS);
            return;
        }
        break;
    case WM_KEYDOWN:
    case WM_CHAR:
    case WM_KEYUP:
    {
        CWin32KeyEvent key(event);
        IKeyboardTarget& target = GetKeyboardTarget();
        const bool wanted = target.WantsKey(key);
        if (!watch.IsAlive())
            return;
        if (wanted)
        {
            // WM_CHAR arrives through OnKeyDown just as WM_KEYDOWN does.
            if (message == WM_KEYUP)
                target.OnKeyUp(key);
            else
                target.OnKeyDown(key);
        }
        else if (HWND parent = GetParent(m_window); parent && IsChildWindow(m_window))
        {
            // An unwanted key climbs one level, and a parent of this kind asks its own target in
            // turn. It is posted, not sent, so this handler is finished before the parent sees the
            // key.
            PostMessageA(parent, message, event.GetWParam(), event.GetLParam());
        }
        return;
    }
    case WM_HOTKEY:
    {
        CWin32HotKeyEvent hotKey(event);
        GetKeyboardTarget().OnHotKey(hotKey);
        return;
    }
    case WM_PRINTCLIENT:
    {
        Graphics::I2DGraphics* graphics = GetGraphics();
        if (!graphics)
            break;
        HDC dc = reinterpret_cast<HDC>(event.GetWParam());
        std::unique_ptr<Graphics::IAdaptedDrawSurface> surface(CreateWidgetDrawSurface(dc));
        if (!surface)
            return;
        HRGN clip = CreateRectRgn(0, 0, 0, 0);
        const int hasClip = GetClipRgn(dc, clip);
        // GetClipRgn returns 1 when the DC has a clip region. Without one nothing is drawn here;
        // CWidgetDrawer::Draw sets a clip before it prints.
        if (hasClip == 1)
        {
            const Core::C2DPoint origin = surface->GetOrigin();
            // The reverse of ClipSurfaceToRegion: the clip comes in device units and is shifted to
            // the surface's logical coordinates. With the origin at (10, 20), the device point
            // (15, 25) becomes (5, 5).
            OffsetRgn(clip, -origin.x, -origin.y);
            Graphics::CSimple2DRegion region(clip, true);
            // The region object now owns the handle, so it is cleared to keep the DeleteObject
            // below from freeing it a second time.
            clip = nullptr;
            if (!region.IsEmpty())
                graphics->Draw(*surface, &region);
            if (!watch.IsAlive())
            {
                surface->DetachDC(); // the sender's DC
                return;
            }
        }
        if (clip)
            DeleteObject(clip);
        surface->DetachDC();
        return;
    }
    default:
        // True means that the message is used up, so a mouse message handled there does not reach
        // the default handling.
        if (HandleMouse(event, watch) || !watch.IsAlive())
            return;
        break;
    }
    if (hasWindow && watch.IsAlive())
        CallDefault(event);
}

bool CWidget::HandleMouse(INativeEvent& event, const CLifeToken::CWatch& watch)
{
    const UINT message = event.GetMessage();
    switch (message)
    {
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
    {
        CWin32MouseEvent mouse(event);
        IMouseTarget& target = GetMouseTarget();
        // Asked before the target runs, because its handler may delete the widget and the answer
        // is needed afterwards.
        const bool native = IsNativeMouseTarget();
        if (message == WM_LBUTTONDOWN)
        {
            m_leftDown = true;
            target.OnLeftButtonDown(mouse);
        }
        else if (message == WM_RBUTTONDOWN)
        {
            m_rightDown = true;
            target.OnRightButtonDown(mouse);
        }
        else
        {
            // The middle button has no callback for press and release. It is tracked because it
            // counts for the capture and for dragging.
            m_middleDown = true;
        }
        if (!watch.IsAlive())
            return true;
        if (IsMouseSensitive())
        {
            SetFocus(true);
            if (!watch.IsAlive())
                return true;
        }
        // With the capture the release arrives here even when the pointer has left the window. A
        // native target manages the capture itself.
        if (!native && m_window)
            SetCapture(m_window);
        return true;
    }
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
    case WM_MBUTTONUP:
    {
        CWin32MouseEvent mouse(event);
        IMouseTarget& target = GetMouseTarget();
        const bool native = IsNativeMouseTarget();
        bool wasDown = false;
        if (message == WM_LBUTTONUP)
        {
            // A click needs a press that was seen here: a button pressed elsewhere and released
            // over this widget gives the release but no click.
            wasDown = m_leftDown;
            m_leftDown = false;
            target.OnLeftButtonUp(mouse);
        }
        else if (message == WM_RBUTTONUP)
        {
            wasDown = m_rightDown;
            m_rightDown = false;
            target.OnRightButtonUp(mouse);
        }
        else
        {
            m_middleDown = false;
        }
        if (!watch.IsAlive())
            return true;
        // The capture is held until the last button is up. With left and right pressed, releasing
        // the left one keeps it.
        if (!native && !m_leftDown && !m_rightDown && !m_middleDown && GetCapture() == m_window)
            ReleaseCapture();
        if (!watch.IsAlive())
            return true;
        if (wasDown)
        {
            // The click comes after the release of the capture, so that a handler that opens
            // another window does not find the mouse still bound to this one.
            if (message == WM_LBUTTONUP)
                target.OnLeftClick(mouse);
            else if (message == WM_RBUTTONUP)
                target.OnRightClick(mouse);
        }
        return true;
    }
    case WM_LBUTTONDBLCLK:
    {
        CWin32MouseEvent mouse(event);
        // This message takes the place of the second press and m_leftDown stays false, so the
        // release after it does not report another click.
        GetMouseTarget().OnLeftDoubleClick(mouse);
        return true;
    }
    case WM_RBUTTONDBLCLK:
    {
        CWin32MouseEvent mouse(event);
        GetMouseTarget().OnRightDoubleClick(mouse);
        return true;
    }
    case WM_MOUSEMOVE:
    {
        CWin32MouseEvent mouse(event);
        // Windows sends no message for entering, so the first move after a leave stands for it.
        // Targets get enter before move, and move before drag.
        if (!m_mouseOver)
        {
            m_mouseOver = true;
            GetMouseTarget().OnMouseEnter(mouse);
            if (!watch.IsAlive())
                return true;
            m_mouseOverChangedEvent.Notify();
            if (!watch.IsAlive())
                return true;
        }
        GetMouseTarget().OnMouseMove(mouse);
        if (!watch.IsAlive())
            return true;
        if (m_leftDown || m_rightDown || m_middleDown)
            GetMouseTarget().OnMouseDrag(mouse);
        return true;
    }
    case WM_MOUSEWHEEL:
    {
        CWin32MouseWheelEvent wheel(event);
        GetMouseTarget().OnMouseWheel(wheel);
        return true;
    }
    case WM_MOUSEHOVER:
    {
        CWin32MouseEvent mouse(event);
        GetMouseTarget().OnMouseHover(mouse);
        return true;
    }
    case WM_MOUSELEAVE:
    {
        // The next move counts as entering again.
        m_mouseOver = false;
        Private::CEvent plain(event);
        GetMouseTarget().OnMouseLeave(plain);
        if (watch.IsAlive())
            m_mouseOverChangedEvent.Notify();
        return true;
    }
    default:
        return false;
    }
}

void CWidget::Paint(INativeEvent& event)
{
    Graphics::I2DGraphics* graphics = GetGraphics();
    const bool translucentChild = IsTranslucent() && IsChildWindow(m_window);
    // Without graphics an opaque window paints itself by default. A translucent child still goes
    // on, since its background has to be put together here.
    if (!graphics && !translucentChild)
    {
        CallDefault(event);
        return;
    }
    const CLifeToken::CWatch watch(m_life);
    // Kept in a local because EndPaint has to be called even when painting deleted the widget.
    HWND window = m_window;
    Graphics::CSimple2DRegion update(CreateRectRgn(0, 0, 0, 0), true);
    // Fetched before BeginPaint, which empties the window's update region. Afterwards the exact
    // shape would be lost and just its bounding rectangle left in the PAINTSTRUCT.
    GetUpdateRgn(window, update.GetHandle(), FALSE);
    PAINTSTRUCT paint = {};
    HDC dc = BeginPaint(window, &paint);
    {
        HRGN paintRect = CreateRectRgnIndirect(&paint.rcPaint);
        CombineRgn(update.GetHandle(), update.GetHandle(), paintRect, RGN_AND);
        DeleteObject(paintRect);
    }
    // An empty region gives no surface and nothing is drawn, but BeginPaint and EndPaint still
    // run, so that the window counts as painted.
    std::unique_ptr<Graphics::IAdaptedDrawSurface> screen(
        Graphics::IsRegionEmpty(update.GetHandle()) ? nullptr : CreateWidgetDrawSurface(dc));
    if (screen && m_offscreenMode == 0)
    {
        screen->SaveState();
        ClipSurfaceToRegion(*screen, update.GetHandle());
        PaintWidget(*this, *screen, update);
        if (!watch.IsAlive())
        {
            screen->DetachDC();
            EndPaint(window, &paint);
            return;
        }
        screen->RestoreState();
    }
    else if (screen)
    {
        // Comes before the pending region is read below, because a newly made buffer marks its
        // whole area as pending.
        UpdateOffscreenBuffer(GetClientSize());
        std::unique_ptr<Graphics::IDrawSurface> target;
        Graphics::IDrawSurface* drawOn = screen.get();
        if (m_offscreenMode == 2 && m_dibBuffer)
            target.reset(m_dibBuffer->CreateDrawSurface(screen.get()));
        else if (m_offscreenMode == 1 && m_ddbBuffer)
            target.reset(m_ddbBuffer->CreateDrawSurface(screen.get()));
        const bool buffered = (m_offscreenMode == 2 && m_dibBuffer) || (m_offscreenMode == 1 && m_ddbBuffer);
        if (target)
            drawOn = target.get();
        // When there is a buffer but no surface on it could be made, nothing is drawn and the area
        // stays pending for a later paint. Without a buffer the pending part goes straight to the
        // screen.
        if (m_pendingRegion && (!buffered || target))
        {
            Graphics::CSimple2DRegion part(CreateRectRgn(0, 0, 0, 0), true);
            // Rendered is what is both exposed and out of date. With the update area x from 0 to
            // 100 and the pending area from 50 to 200, the part from 50 to 100 is drawn, and 100
            // to 200 stays pending.
            CombineRgn(part.GetHandle(), update.GetHandle(), m_pendingRegion, RGN_AND);
            if (!Graphics::IsRegionEmpty(part.GetHandle()))
            {
                drawOn->SaveState();
                ClipSurfaceToRegion(*drawOn, part.GetHandle());
                PaintWidget(*this, *drawOn, part);
                if (!watch.IsAlive())
                {
                    target.reset();
                    screen->DetachDC();
                    EndPaint(window, &paint);
                    return;
                }
                drawOn->RestoreState();
            }
            CombineRgn(m_pendingRegion, m_pendingRegion, part.GetHandle(), RGN_DIFF);
            if (Graphics::IsRegionEmpty(m_pendingRegion))
                DeletePendingRegion();
        }
        if (buffered)
        {
            // The surface on the buffer is closed before the buffer is copied, so that the bitmap
            // is free to be used as a source.
            target.reset();
            if (m_offscreenMode == 1)
            {
                screen->DrawOffscreen(*m_ddbBuffer, Core::C2DPoint(0, 0));
            }
            else
            {
                // Called without a buffer, GetRegionData returns the number of bytes needed, and 0
                // stands for failure.
                const DWORD bytes = GetRegionData(update.GetHandle(), 0, nullptr);
                if (bytes)
                {
                    auto* data = static_cast<RGNDATA*>(HeapAlloc(GetProcessHeap(), 0, bytes));
                    if (data && GetRegionData(update.GetHandle(), bytes, data))
                    {
                        const RECT* rects = reinterpret_cast<const RECT*>(data->Buffer);
                        for (DWORD i = 0; i < data->rdh.nCount; ++i)
                        {
                            const RECT& r = rects[i];
                            // Source and target point are the same, since buffer and client area
                            // share their origin. Just the exposed rectangles are copied.
                            screen->DrawBitmap(*m_dibBuffer, Core::C2DPoint(r.left, r.top),
                                               Core::C2DPoint(r.left, r.top),
                                               Graphics::C2DSize(r.right - r.left, r.bottom - r.top));
                        }
                    }
                    if (data)
                        HeapFree(GetProcessHeap(), 0, data);
                }
            }
        }
    }
    // The DC belongs to BeginPaint, so it is taken back before the surface is deleted and handed
    // to EndPaint.
    if (screen)
        screen->DetachDC();
    screen.reset();
    EndPaint(window, &paint);
}

} // namespace Orvel::GUI
