#include "Orvel/GUI/LightInputRouting.h"

#include <algorithm>
#include <cstdint>
#include <memory>

#include "Orvel/GUI/Events.h"
#include "Orvel/GUI/LightWidget.h"

namespace Orvel::GUI
{

namespace
{

int32_t SaturateToInt32(int64_t value)
{
    return int32_t(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
}

// Whether 'widget' is 'ancestor' or lies below it.
bool IsInSubtree(ILightWidget* widget, const ILightWidget* ancestor)
{
    for (ILightWidget* w = widget; w; w = w->GetParent())
    {
        if (w == ancestor)
            return true;
    }
    return false;
}

// The event moved into the widget's coordinates.
Private::CTranslatedMouseEvent Translate(const IMouseEvent& event, ILightWidget& widget)
{
    const Core::C2DPoint inRoot = widget.GetPositionInRoot();
    return Private::CTranslatedMouseEvent(
        event, Core::C2DPoint(SaturateToInt32(-int64_t(inRoot.x)), SaturateToInt32(-int64_t(inRoot.y))));
}

} // namespace

Core::C2DPoint Private::CTranslatedMouseEvent::GetPosition() const
{
    const Core::C2DPoint p = source->GetPosition();
    return Core::C2DPoint(SaturateToInt32(int64_t(p.x) + offset.x), SaturateToInt32(int64_t(p.y) + offset.y));
}

ILightWidget* FindLightWidgetAt(ILightWidget* w, const Core::C2DPoint& p)
{
    if (!w || !w->IsShown())
        return nullptr;
    std::unique_ptr<Containers::TI2WaysIterator<ILightWidget>> it(w->CreateChildIterator());
    for (it->MoveLast(); !it->IsEnd(); it->MovePrevious())
    {
        ILightWidget* child = it->GetCurrent();
        if (!child->IsShown())
            continue;
        const Core::C2DPoint c = child->GetPosition();
        const Graphics::C2DSize size = child->GetSize();
        const int64_t x = p.x;
        const int64_t y = p.y;
        if (x > c.x && x < int64_t(c.x) + size.width && y > c.y && y < int64_t(c.y) + size.height)
        {
            const Core::C2DPoint inChild(SaturateToInt32(x - c.x), SaturateToInt32(y - c.y));
            if (ILightWidget* found = FindLightWidgetAt(child, inChild))
                return found;
        }
    }
    if (w->IsEnabled() && w->IsMouseSensitive() && w->HitTest(p))
        return w;
    return nullptr;
}

// ---- input manager ---------------------------------------------------------

CLightInputManager::CDispatch::CDispatch(CLightInputManager& manager, ILightWidget* target)
    : manager(manager), managerLife(manager.life), index(manager.dispatches.size())
{
    manager.dispatches.push_back(CDispatchEntry{target, false});
}

CLightInputManager::CDispatch::~CDispatch()
{
    if (IsManagerAlive())
        manager.dispatches.resize(index);
}

void CLightInputManager::SetRoot(ILightWidget* widget)
{
    root = widget;
    rootDestroyed = false;
}

ILightWidget* CLightInputManager::SetFocus(ILightWidget* widget)
{
    // Only a widget of this manager's tree can hold its focus.
    if (widget && widget->GetInputManager() != this)
        return focus;
    ILightWidget* old = focus;
    focus = widget;
    if (old && old != widget)
    {
        const CLifeToken::CWatch watch(life);
        Private::CDummyEvent event;
        old->GetKeyboardTarget().OnFocusLost(event);
        // The manager went with its host, or the widget that lost the focus
        // gave it elsewhere meanwhile.
        if (!watch.IsAlive() || focus != widget)
            return old;
    }
    const bool want = widget != nullptr;
    if (focusHolder && focusHolder->HasFocus() != want)
    {
        focusHolder->SetFocus(want);
    }
    else if (widget)
    {
        Private::CDummyEvent event;
        widget->GetKeyboardTarget().OnFocusGained(event);
    }
    return old;
}

ILightWidget* CLightInputManager::SetCapture(ILightWidget* widget)
{
    ILightWidget* old = capture;
    capture = widget;
    return old;
}

void CLightInputManager::ReleaseWidget(ILightWidget* widget, bool destroyed)
{
    if (!widget)
        return;
    if (widget == root)
    {
        root = nullptr;
        rootDestroyed = destroyed;
    }
    ILightWidget* lostFocus = nullptr;
    ILightWidget* lostHover = nullptr;
    if (focus && IsInSubtree(focus, widget))
    {
        lostFocus = focus;
        focus = nullptr;
    }
    if (capture && IsInSubtree(capture, widget))
        capture = nullptr;
    if (hover && IsInSubtree(hover, widget))
    {
        lostHover = hover;
        hover = nullptr;
    }
    for (CDispatchEntry& d : dispatches)
    {
        if (d.target && IsInSubtree(d.target, widget))
        {
            d.target = nullptr;
            d.gone = true;
        }
    }
    if (destroyed)
        return;
    // Removed but living: out of the tree now, their state follows.
    if (lostHover)
    {
        if (auto* light = dynamic_cast<CLightWidget*>(lostHover))
            light->OnInputReleased(true, lostHover == lostFocus);
    }
    if (lostFocus && lostFocus != lostHover)
    {
        if (auto* light = dynamic_cast<CLightWidget*>(lostFocus))
            light->OnInputReleased(false, true);
    }
}

// ---- mouse router ------------------------------------------------------------

ILightWidget* CLightMouseRouter::Find(const Core::C2DPoint& p)
{
    ILightWidget* root = inputManager.GetRoot();
    return root ? FindLightWidgetAt(root, p) : nullptr;
}

ILightWidget* CLightMouseRouter::CaptureOrFind(const Core::C2DPoint& p)
{
    ILightWidget* captured = inputManager.GetCapture();
    return captured ? captured : Find(p);
}

void CLightMouseRouter::ButtonDown(const IMouseEvent& event, bool right)
{
    ILightWidget* w = CaptureOrFind(event.GetPosition());
    inputManager.SetCapture(w);
    if (!w)
        return;
    const Private::CTranslatedMouseEvent te = Translate(event, *w);
    CLightInputManager::CDispatch dispatch(inputManager, w);
    if (right)
        w->GetMouseTarget().OnRightButtonDown(te);
    else
        w->GetMouseTarget().OnLeftButtonDown(te);
    if (dispatch.IsGone())
        return;
    // The press marked the widget as under the pointer: it becomes the
    // pointer's widget (so that it is left when the pointer goes elsewhere)
    // and the previous one is left.
    ILightWidget* previous = inputManager.GetHover();
    if (previous != w && w->IsMouseOver())
    {
        inputManager.SetHover(w);
        if (previous)
        {
            Private::CEvent plain(event.GetNativeEvent());
            previous->GetMouseTarget().OnMouseLeave(plain);
        }
    }
}

void CLightMouseRouter::ButtonUp(const IMouseEvent& event, bool right)
{
    ILightWidget* w = CaptureOrFind(event.GetPosition());
    if (w)
    {
        const Private::CTranslatedMouseEvent te = Translate(event, *w);
        CLightInputManager::CDispatch dispatch(inputManager, w);
        if (right)
            w->GetMouseTarget().OnRightButtonUp(te);
        else
            w->GetMouseTarget().OnLeftButtonUp(te);
        if (!dispatch.IsGone() && inputManager.IsCapture(w))
        {
            if (right)
                w->GetMouseTarget().OnRightClick(te);
            else
                w->GetMouseTarget().OnLeftClick(te);
        }
        if (!dispatch.IsManagerAlive())
            return;
    }
    if (!event.IsAnyButtonDown())
        inputManager.SetCapture(nullptr);
}

void CLightMouseRouter::DoubleClick(const IMouseEvent& event, bool right)
{
    ILightWidget* w = CaptureOrFind(event.GetPosition());
    if (!w)
        return;
    const Private::CTranslatedMouseEvent te = Translate(event, *w);
    CLightInputManager::CDispatch dispatch(inputManager, w);
    if (right)
        w->GetMouseTarget().OnRightDoubleClick(te);
    else
        w->GetMouseTarget().OnLeftDoubleClick(te);
}

void CLightMouseRouter::OnMouseEnter(const IMouseEvent& event)
{
    ILightWidget* w = Find(event.GetPosition());
    ILightWidget* previous = inputManager.GetHover();
    inputManager.SetHover(w);
    CLightInputManager::CDispatch dispatch(inputManager, w);
    // A widget still marked as the pointer's (pressed without a move) is left.
    if (previous && previous != w)
    {
        Private::CEvent plain(event.GetNativeEvent());
        previous->GetMouseTarget().OnMouseLeave(plain);
        if (dispatch.IsGone())
            return;
    }
    if (!w)
        return;
    const Private::CTranslatedMouseEvent te = Translate(event, *w);
    w->GetMouseTarget().OnMouseEnter(te);
}

void CLightMouseRouter::OnMouseMove(const IMouseEvent& event)
{
    ILightWidget* w = CaptureOrFind(event.GetPosition());
    if (!w)
    {
        if (ILightWidget* h = inputManager.GetHover())
        {
            inputManager.SetHover(nullptr);
            Private::CEvent plain(event.GetNativeEvent());
            h->GetMouseTarget().OnMouseLeave(plain);
        }
        return;
    }
    const Private::CTranslatedMouseEvent te = Translate(event, *w);
    const Core::C2DPoint tp = te.GetPosition();
    CLightInputManager::CDispatch dispatch(inputManager, w);
    // The capture widget sees the pointer leave its hit area.
    if (inputManager.IsCapture(w) && w->IsMouseOver() && !w->HitTest(tp))
    {
        inputManager.SetHover(nullptr);
        w->GetMouseTarget().OnMouseLeave(te);
        if (dispatch.IsGone())
            return;
    }
    ILightWidget* h = inputManager.GetHover();
    if (h && h != w)
    {
        inputManager.SetHover(nullptr);
        Private::CEvent plain(event.GetNativeEvent());
        h->GetMouseTarget().OnMouseLeave(plain);
        if (dispatch.IsGone())
            return;
    }
    if (inputManager.GetHover() == w)
    {
        w->GetMouseTarget().OnMouseMove(te);
    }
    else if (inputManager.IsCapture(w) && !w->HitTest(tp))
    {
        w->GetMouseTarget().OnMouseMove(te);
    }
    else
    {
        // The enter carries no move of its own.
        inputManager.SetHover(w);
        w->GetMouseTarget().OnMouseEnter(te);
    }
}

void CLightMouseRouter::OnMouseHover(const IMouseEvent& event)
{
    ILightWidget* w = Find(event.GetPosition());
    if (!w)
        return;
    const Private::CTranslatedMouseEvent te = Translate(event, *w);
    CLightInputManager::CDispatch dispatch(inputManager, w);
    w->GetMouseTarget().OnMouseHover(te);
}

void CLightMouseRouter::OnMouseLeave(const IEvent& event)
{
    ILightWidget* h = inputManager.GetHover();
    if (!h)
        return;
    inputManager.SetHover(nullptr);
    h->GetMouseTarget().OnMouseLeave(event);
}

void CLightMouseRouter::OnMouseDrag(const IMouseEvent& event)
{
    ILightWidget* w = inputManager.GetCapture();
    if (!w)
        return;
    const Private::CTranslatedMouseEvent te = Translate(event, *w);
    const Core::C2DPoint tp = te.GetPosition();
    CLightInputManager::CDispatch dispatch(inputManager, w);
    if (!inputManager.GetHover() && w->HitTest(tp))
    {
        inputManager.SetHover(w);
        w->GetMouseTarget().OnMouseEnter(te);
        if (dispatch.IsGone())
            return;
    }
    w->GetMouseTarget().OnMouseDrag(te);
    if (dispatch.IsGone())
        return;
    if (inputManager.GetHover() && w->IsMouseOver() && !w->HitTest(tp))
    {
        inputManager.SetHover(nullptr);
        w->GetMouseTarget().OnMouseLeave(te);
    }
}

void CLightMouseRouter::OnMouseWheel(const IMouseWheelEvent& event)
{
    ILightWidget* f = inputManager.GetFocus();
    if (!f)
        return;
    CLightInputManager::CDispatch dispatch(inputManager, f);
    f->GetMouseTarget().OnMouseWheel(event);
}

// ---- keyboard router -----------------------------------------------------------

void CLightKeyboardRouter::OnKeyDown(const IKeyEvent& event)
{
    if (ILightWidget* f = inputManager.GetFocus())
        f->GetKeyboardTarget().OnKeyDown(event);
}

void CLightKeyboardRouter::OnKeyUp(const IKeyEvent& event)
{
    if (ILightWidget* f = inputManager.GetFocus())
        f->GetKeyboardTarget().OnKeyUp(event);
}

void CLightKeyboardRouter::OnHotKey(const IHotKeyEvent& event)
{
    if (ILightWidget* f = inputManager.GetFocus())
        f->GetKeyboardTarget().OnHotKey(event);
}

bool CLightKeyboardRouter::WantsKey(const IKeyEvent& event)
{
    ILightWidget* f = inputManager.GetFocus();
    return f ? f->GetKeyboardTarget().WantsKey(event) : false;
}

void CLightKeyboardRouter::OnFocusGained(const IEvent& event)
{
    if (ILightWidget* f = inputManager.GetFocus())
        f->GetKeyboardTarget().OnFocusGained(event);
}

void CLightKeyboardRouter::OnFocusLost(const IEvent&)
{
    inputManager.SetFocus(nullptr);
}

} // namespace Orvel::GUI
