/*
 * Implements the common part of windowless widgets as a tree in which the root keeps the host and
 * the input manager, and the widgets below find both by walking up. Redraw requests climb the same
 * way: InvalidateRect shifts and clips the rectangle from parent to parent until the root hands it
 * to the host, marking the drawing caches stale on the way. Input arrives at the nested mouse and
 * keyboard targets, which update the state, call the widget's own handler and then notify
 * listeners. User code run in between may delete the widget, so life watches guard the later
 * steps. SetParent, AddChild and RemoveChild call each other to keep both ends of a link in step.
 */
#include "Orvel/GUI/LightWidget.h"

#include <algorithm>
#include <cstdint>

#include "Orvel/GUI/Cursor.h"
#include "Orvel/GUI/LightWidgetPlatform.h"

namespace Orvel::GUI
{

using Private::HostClientToScreen;
using Private::HostIsInActiveWindow;

namespace
{

// Callers add or subtract in 64 bits and narrow here, so coordinates stick at the limit instead of
// wrapping: 2147483647 + 10 gives 2147483647, not a large negative number.
int32_t SaturateToInt32(int64_t value)
{
    return int32_t(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
}

// Whether 'widget' is 'ancestor' or lies below it.
bool IsInSubtree(ILightWidget* widget, const ILightWidget* ancestor)
{
    // Climbs from the widget rather than searching the children, so the cost is the depth of the
    // tree. A null 'widget' gives false.
    for (ILightWidget* w = widget; w; w = w->GetParent())
    {
        if (w == ancestor)
            return true;
    }
    return false;
}

// The widget's cursor at construction: the arrow.
ICursor* NewArrowCursor()
{
    return new CCursor(GetSystemCursor(0));
}

} // namespace

// ---- child iterator ------------------------------------------------------

class CLightWidget::CChildIterator : public virtual Containers::TI2WaysIterator<ILightWidget>
{
public:
    // Starts at the end position, so MoveFirst or MoveLast has to come before the first
    // GetCurrent.
    explicit CChildIterator(const std::vector<CChild>& children) : children(children), index(children.size())
    {
    }

    bool IsEnd() const override { return index >= children.size(); }
    void SetEnd() override { index = children.size(); }
    void MoveFirst() override { index = 0; }
    void MoveNext() override
    {
        if (!IsEnd())
            ++index;
    }
    void MoveLast() override { index = children.empty() ? children.size() : children.size() - 1; }
    void MovePrevious() override
    {
        // Stepping back wraps through the end position: with three children the index runs 3, 2,
        // 1, 0 and then 3 again. With no children it stays at 0, which is also the end.
        if (IsEnd())
            index = children.empty() ? children.size() : children.size() - 1;
        else if (index == 0)
            index = children.size();
        else
            --index;
    }
    const ILightWidget* GetCurrent() const override { return IsEnd() ? nullptr : children[index].widget; }
    ILightWidget* GetCurrent() override { return IsEnd() ? nullptr : children[index].widget; }

private:
    // A reference to the widget's live list, not a copy: the iterator must not outlive the widget,
    // and adding or removing children during a walk shifts what the index points at.
    const std::vector<CChild>& children;
    size_t index;
};

// ---- the widget ----------------------------------------------------------

CLightWidget::CLightWidget()
    : state(IWidgetBase::eNormal), mouseTarget(this), keyboardTarget(this), recursiveGraphics(this),
      redrawAreaListener(this, &IWidgetBase::InvalidateRect), sizeListener(this, &IWidgetBase::Invalidate)
{
    // The graphics listeners are built above but not registered here: GetGraphics is pure virtual
    // at this point, so registering waits until the derived constructor calls ConnectGraphics.
    cursor = NewArrowCursor();
}

CLightWidget::~CLightWidget()
{
    // The derived part and its graphics are gone: from here on the widget's
    // size is the one DisconnectGraphics recorded and nothing asks the
    // graphics any more.
    destroying = true;
    // Must run while the parent link still stands, because the input manager is found through the
    // root.
    if (IInputManager* manager = GetInputManager())
        manager->ReleaseWidget(this, true);
    // RemoveChild calls back into this widget for its position and size. 'destroying' makes
    // GetSize answer with lastSize, and makes SetParent skip a second release from the input
    // manager.
    if (parent)
        parent->RemoveChild(this);
    parent = nullptr;
    host = nullptr;
    inputManager = nullptr;
    // With parent, host and manager cleared, the children's removal can no longer reach the tree
    // this widget has just left.
    RemoveAllChildren();
    delete cursor;
    cursor = nullptr;
}

void CLightWidget::ConnectGraphics()
{
    // A repeated call changes nothing, so the listeners are not registered twice.
    if (connected)
        return;
    Graphics::I2DGraphics& graphics = GetGraphics();
    graphics.GetRedrawEventProvider().AddListener(&redrawAreaListener);
    graphics.GetSizeEventProvider().AddListener(&sizeListener);
    connected = true;
}

void CLightWidget::DisconnectGraphics()
{
    if (!connected)
        return;
    Graphics::I2DGraphics& graphics = GetGraphics();
    // Recorded while the graphics still exist; the destructor needs it to tell the parent which
    // area to repaint.
    lastSize = graphics.GetSize();
    graphics.GetRedrawEventProvider().RemoveListener(&redrawAreaListener);
    graphics.GetSizeEventProvider().RemoveListener(&sizeListener);
    connected = false;
}

const Graphics::I2DGraphics& CLightWidget::GetGraphics() const
{
    // Both overloads end in the one non-const virtual, so a derived class overrides a single
    // method.
    return const_cast<CLightWidget*>(this)->GetGraphics();
}

Graphics::C2DSize CLightWidget::GetSize() const
{
    // In the destructor the derived override is gone and GetGraphics would be a pure virtual call,
    // so the recorded size stands in for it.
    if (destroying)
        return lastSize;
    return GetGraphics().GetSize();
}

void CLightWidget::SetSize(const Graphics::C2DSize& size)
{
    if (!destroying)
        GetGraphics().SetSize(size);
}

void CLightWidget::SetEnabled(bool newEnabled)
{
    if (newEnabled == enabled)
        return;
    enabled = newEnabled;
    // Updated before the event, so listeners of enableEvent already see the new state.
    UpdateState();
    enableEvent.Notify();
}

HWND CLightWidget::GetTopLevelHandle()
{
    IWidget* h = GetHost();
    return h ? h->GetTopLevelHandle() : nullptr;
}

void CLightWidget::SetVisible(bool newVisible)
{
    if (newVisible == visible)
        return;
    // Hiding has to invalidate before the flag changes: once 'visible' is false, InvalidateRect
    // takes its hidden path and the area would not be repainted. Showing needs the opposite order.
    if (visible)
        Invalidate();
    visible = newVisible;
    if (visible)
        Invalidate();
    visibilityEvent.Notify();
}

bool CLightWidget::IsShown()
{
    if (!visible)
        return false;
    IWidget* h = GetHost();
    return h && h->IsShown();
}

void CLightWidget::SetPosition(const Core::C2DPoint& newPosition)
{
    if (newPosition == position)
        return;
    // Two areas need repainting, the one left and the one entered. A 10 by 10 widget moved from
    // (0, 0) to (5, 0) first invalidates (0, 0, 10, 10) and then (5, 0, 10, 10) in its parent.
    const bool shown = IsShown();
    if (shown)
        Invalidate();
    position = newPosition;
    if (shown)
        Invalidate();
    positionEvent.Notify();
}

void CLightWidget::MoveBy(const Core::C2DPoint& offset)
{
    if (offset.x == 0 && offset.y == 0)
        return;
    // At the int32 limit the sum saturates to the old position; if neither coordinate changes,
    // SetPosition returns without an event.
    SetPosition(Core::C2DPoint(SaturateToInt32(int64_t(position.x) + offset.x),
                               SaturateToInt32(int64_t(position.y) + offset.y)));
}

void CLightWidget::BringToFront()
{
    if (!parent)
        return;
    // Kept in a local because RemoveChild clears the 'parent' member through SetParent.
    ILightWidget* p = parent;
    // The widget stays in the same tree: focus, capture and the pointer are kept.
    reordering = true;
    // AddChild appends, but leaves a child already in the list where it is, hence the removal
    // first: A, B, C becomes B, C, A. The ownership flag returned by RemoveChild is handed back
    // unchanged.
    const bool owned = p->RemoveChild(this);
    p->AddChild(this, owned);
    reordering = false;
    if (IsShown())
        Invalidate();
}

bool CLightWidget::IsTranslucent()
{
    // Reporting translucent keeps a dying widget from counting as an opaque cover in a sibling's
    // InvalidateRect.
    if (destroying)
        return true;
    if (GetGraphics().IsTransparent())
        return true;
    return opacity < 1.0f;
}

void CLightWidget::SetFocus(bool take)
{
    IInputManager* manager = GetInputManager();
    if (!manager)
        return;
    // Giving up the focus clears it only if this widget holds it, so SetFocus(false) can't take it
    // from another widget.
    if (take)
        manager->SetFocus(this);
    else if (manager->GetFocus() == this)
        manager->SetFocus(nullptr);
}

bool CLightWidget::HasFocus()
{
    IInputManager* manager = GetInputManager();
    return manager && manager->GetFocus() == this;
}

void CLightWidget::SetOpacity(float newOpacity)
{
    if (Core::IsSameValue(newOpacity, opacity))
        return;
    opacity = newOpacity;
    // The cache is kept opaque or with alpha by the opacity it was drawn at.
    recursiveGraphics.dirty = true;
    if (IsShown())
        Invalidate();
    opacityEvent.Notify();
}

void CLightWidget::SetAutoFocus(bool newAutoFocus)
{
    if (newAutoFocus == mouseTarget.autoFocus)
        return;
    mouseTarget.autoFocus = newAutoFocus;
    // The enter event that would have taken the focus has already passed when the pointer is over
    // the widget, so it is taken here.
    if (newAutoFocus && mouseTarget.mouseOver)
        SetFocus(true);
}

bool CLightWidget::HitTest(const Core::C2DPoint& point)
{
    if (destroying)
        return false;
    return GetGraphics().HitTest(point);
}

void CLightWidget::InvalidateRect(const Core::C2DRectangle& r)
{
    if (r.IsEmpty())
        return;
    if (!IsShown())
    {
        // Nothing is repainted now, but the off-screen caches that hold this
        // widget are stale once it is shown again.
        for (CLightWidget* w = this; w; w = dynamic_cast<CLightWidget*>(w->parent))
            w->recursiveGraphics.dirty = true;
        return;
    }
    if (parent)
    {
        // Into the parent's coordinates, clipped to the parent's size.
        const Graphics::C2DSize parentSize = parent->GetSize();
        // Worked out in 64 bits: a rectangle (-5, 10, 50, 20) in a widget at (20, 30), with a
        // parent 60 by 100, gives left 15, top 40, right min(65, 60) = 60 and bottom 60, so q is
        // (15, 40, 45, 20). A rectangle wholly outside the parent gets a width or height of 0 and
        // goes no further up.
        const int64_t left = std::max<int64_t>(int64_t(r.x) + position.x, 0);
        const int64_t top = std::max<int64_t>(int64_t(r.y) + position.y, 0);
        const int64_t right = std::min<int64_t>(int64_t(r.x) + position.x + r.width, parentSize.width);
        const int64_t bottom = std::min<int64_t>(int64_t(r.y) + position.y + r.height, parentSize.height);
        Core::C2DRectangle q(SaturateToInt32(left), SaturateToInt32(top),
                             SaturateToInt32(std::max<int64_t>(right - left, 0)),
                             SaturateToInt32(std::max<int64_t>(bottom - top, 0)));
        // Opaque visible siblings above this widget cut off the bands they cover.
        Containers::TI2WaysIterator<ILightWidget>* it = parent->CreateChildIterator();
        // Later children are drawn on top, so siblings count as covers only after the walk has
        // passed this widget.
        bool above = false;
        for (it->MoveFirst(); !it->IsEnd() && !q.IsEmpty(); it->MoveNext())
        {
            ILightWidget* sibling = it->GetCurrent();
            if (sibling == this)
            {
                above = true;
                continue;
            }
            if (above && sibling->IsVisible() && !sibling->IsTranslucent())
                q.Subtract(ChildArea(*sibling));
        }
        // CreateChildIterator returns a new object that belongs to the caller.
        delete it;
        if (!q.IsEmpty())
            parent->InvalidateRect(q);
    }
    else if (host)
    {
        host->InvalidateRect(r);
    }
    // Sent even when siblings cover the whole rectangle: the listener in recursiveGraphics marks
    // this widget's own cache dirty, and that cache holds the covered part too.
    redrawAreaEvent.Notify(r);
    redrawRequestEvent.Notify();
}

void CLightWidget::Invalidate()
{
    const Graphics::C2DSize size = GetSize();
    InvalidateRect(Core::C2DRectangle(0, 0, size.width, size.height));
}

void CLightWidget::SetCursor(const ICursor* newCursor)
{
    // Cloned before the old one goes: the widget may be given its own cursor.
    ICursor* clone = newCursor ? newCursor->Clone() : nullptr;
    delete cursor;
    cursor = clone;
}

Core::C2DPoint CLightWidget::GetPositionInRoot()
{
    int64_t x = 0;
    int64_t y = 0;
    for (ILightWidget* w = this; w; w = w->GetParent())
    {
        const Core::C2DPoint p = w->GetPosition();
        x += p.x;
        y += p.y;
    }
    return Core::C2DPoint(SaturateToInt32(x), SaturateToInt32(y));
}

ILightWidget* CLightWidget::GetRoot()
{
    ILightWidget* w = this;
    while (ILightWidget* p = w->GetParent())
        w = p;
    return w;
}

IWidget* CLightWidget::GetHost()
{
    ILightWidget* root = GetRoot();
    // The root is asked through the interface, since it need not be a CLightWidget. Comparing it
    // with 'this' ends the recursion at the root, the one place where the stored host counts.
    return root == this ? host : root->GetHost();
}

IInputManager* CLightWidget::GetInputManager()
{
    ILightWidget* root = GetRoot();
    return root == this ? inputManager : root->GetInputManager();
}

void CLightWidget::SetParent(ILightWidget* newParent, bool owned)
{
    // A cycle would make the walks up the tree, such as GetRoot and GetPositionInRoot, run
    // forever.
    if (newParent && IsInSubtree(newParent, this))
        return;
    // Read before the links change, because afterwards the old tree can't be reached. It stays
    // null during BringToFront, so the brief detachment does not release focus or capture.
    IInputManager* before = destroying || reordering ? nullptr : GetInputManager();
    if (newParent != parent)
    {
        // RemoveChild calls SetParent(nullptr) on this widget while 'parent' is still set. That
        // nested call asks for a removal again, finds the entry already erased, and ends by
        // clearing 'parent'.
        if (parent)
            parent->RemoveChild(this);
        // Set before AddChild, whose own call to SetParent then finds the parent unchanged and
        // does not recurse further.
        parent = newParent;
        if (newParent)
            newParent->AddChild(this, owned);
    }
    // A widget below a parent gets both from its root. The lines run for an unchanged parent as
    // well, so SetParent(nullptr) on a root detaches it from its host.
    host = nullptr;
    inputManager = nullptr;
    if (before && before != GetInputManager())
        before->ReleaseWidget(this, false);
}

void CLightWidget::SetHost(IWidget* newHost, IInputManager* newInputManager)
{
    IInputManager* before = GetInputManager();
    if (parent)
    {
        parent->RemoveChild(this);
        parent = nullptr;
    }
    // Stored after the removal above, because that goes through SetParent, which clears both
    // members.
    host = newHost;
    inputManager = newInputManager;
    if (before && before != newInputManager)
        before->ReleaseWidget(this, false);
}

long CLightWidget::FindChild(const ILightWidget* child) const
{
    for (size_t i = 0; i < children.size(); ++i)
    {
        if (children[i].widget == child)
            return long(i);
    }
    return -1;
}

Core::C2DRectangle CLightWidget::ChildArea(ILightWidget& child)
{
    const Core::C2DPoint p = child.GetPosition();
    const Graphics::C2DSize size = child.GetSize();
    return Core::C2DRectangle(p.x, p.y, size.width, size.height);
}

void CLightWidget::AddChild(ILightWidget* child, bool owned)
{
    if (!child || IsInSubtree(this, child))
        return;
    // SetParent normally calls back into this method, and the inner call appends the child. The
    // outer call then finds it in the list and just sets the ownership flag.
    child->SetParent(this, owned);
    // The child may have refused the new parent; it must not be listed here while its own link
    // points elsewhere.
    if (child->GetParent() != this)
        return;
    const long index = FindChild(child);
    if (index >= 0)
    {
        children[size_t(index)].owned = owned;
        return;
    }
    children.push_back(CChild{child, owned});
    InvalidateRect(ChildArea(*child));
}

bool CLightWidget::RemoveChild(ILightWidget* child)
{
    const long index = FindChild(child);
    // The result is the ownership flag, not success: false stands for an unknown child as well as
    // for one that was not owned. An owned child is not deleted here, so a true result leaves that
    // to the caller.
    if (index < 0)
        return false;
    const bool owned = children[size_t(index)].owned;
    const Core::C2DRectangle area = ChildArea(*child);
    // Erased before SetParent, which calls RemoveChild again; the second call finds nothing and
    // returns.
    children.erase(children.begin() + index);
    child->SetParent(nullptr, true);
    InvalidateRect(area);
    return owned;
}

void CLightWidget::RemoveAllChildren()
{
    std::vector<CChild> taken;
    // The list is emptied first, so the RemoveChild calls made by SetParent find no entry and
    // can't disturb the loop, which runs over the local copy.
    taken.swap(children);
    for (const CChild& c : taken)
    {
        InvalidateRect(ChildArea(*c.widget));
        // Detached before it goes, so that it never reaches back to this widget.
        c.widget->SetParent(nullptr, true);
        if (c.owned)
            delete c.widget;
    }
}

Containers::TI2WaysIterator<ILightWidget>* CLightWidget::CreateChildIterator()
{
    return new CChildIterator(children);
}

void CLightWidget::SetOffscreenMode(bool offscreen)
{
    if (offscreen == recursiveGraphics.offscreen)
        return;
    recursiveGraphics.offscreen = offscreen;
    // A cache left by translucent drawing may hold only the areas drawn last:
    // the buffer is rendered whole at its first draw.
    recursiveGraphics.dirty = true;
    if (!offscreen)
        recursiveGraphics.DeleteCache();
}

Core::C2DPoint CLightWidget::GetScreenPosition()
{
    IWidget* h = GetHost();
    if (!h)
        return Core::C2DPoint(0, 0);
    return HostClientToScreen(*h, GetPositionInRoot());
}

Core::C2DPoint CLightWidget::ToScreen(const Core::C2DPoint& point)
{
    const Core::C2DPoint inRoot = GetPositionInRoot();
    // For a widget at (10, 5) in the root, the point (3, 4) becomes (13, 9) before the host turns
    // it into screen coordinates.
    const Core::C2DPoint p(SaturateToInt32(int64_t(point.x) + inRoot.x),
                           SaturateToInt32(int64_t(point.y) + inRoot.y));
    IWidget* h = GetHost();
    return h ? HostClientToScreen(*h, p) : p;
}

void CLightWidget::OnInputReleased(bool pointer, bool focus)
{
    CLifeToken::CWatch watch(lifeToken);
    // Cleared before UpdateState, which would otherwise still choose eMouseOver.
    if (pointer)
        mouseTarget.mouseOver = false;
    UpdateState();
    if (pointer && watch.IsAlive())
        mouseOverEvent.Notify();
    if (focus && watch.IsAlive())
        focusEvent.Notify();
}

void CLightWidget::UpdateState()
{
    IWidgetBase::EWidgetState s = IWidgetBase::eNormal;
    if (!enabled)
        s = IWidgetBase::eDisabled;
    else if (mouseTarget.mouseOver)
        s = IWidgetBase::eMouseOver;
    else if (HasFocus())
        s = IWidgetBase::eFocused;
    // Kept as the last step: listeners of the state may delete the widget, so no member may be
    // touched afterwards. Callers with more to do hold a watch.
    state.SetValue(s);
}

// ---- mouse target ---------------------------------------------------------

bool CLightWidget::CLightMouseTarget::SetMouseOver(bool over)
{
    // This target is a member of the widget and dies with it. The watch is a local, so it can
    // still be asked when 'owner' can no longer be read.
    CLifeToken::CWatch watch(owner->lifeToken);
    mouseOver = over;
    owner->UpdateState();
    return watch.IsAlive();
}

// The handler call and the notifications after it; each step only while the
// widget still exists.
#define ORVEL_LIGHT_MOUSE_FORWARD(Operation, Event)                                                          \
    void CLightWidget::CLightMouseTarget::Operation(const Event& event)                                      \
    {                                                                                                        \
        CLifeToken::CWatch watch(owner->lifeToken);                                                          \
        owner->GetMouseHandler().Operation(event);                                                           \
        if (watch.IsAlive())                                                                                 \
            owner->inputEvent.Notify(event);                                                                 \
    }

// These events leave the mouse-over flag, the state and the focus alone; presses, enter, hover and
// leave have their own bodies below because they change them.
ORVEL_LIGHT_MOUSE_FORWARD(OnLeftButtonUp, IMouseEvent)
ORVEL_LIGHT_MOUSE_FORWARD(OnLeftClick, IMouseEvent)
ORVEL_LIGHT_MOUSE_FORWARD(OnLeftDoubleClick, IMouseEvent)
ORVEL_LIGHT_MOUSE_FORWARD(OnRightButtonUp, IMouseEvent)
ORVEL_LIGHT_MOUSE_FORWARD(OnRightClick, IMouseEvent)
ORVEL_LIGHT_MOUSE_FORWARD(OnRightDoubleClick, IMouseEvent)
ORVEL_LIGHT_MOUSE_FORWARD(OnMouseMove, IMouseEvent)
ORVEL_LIGHT_MOUSE_FORWARD(OnMouseDrag, IMouseEvent)
ORVEL_LIGHT_MOUSE_FORWARD(OnMouseWheel, IMouseWheelEvent)

#undef ORVEL_LIGHT_MOUSE_FORWARD

void CLightWidget::CLightMouseTarget::OnLeftButtonDown(const IMouseEvent& event)
{
    CLifeToken::CWatch watch(owner->lifeToken);
    // A press also marks the pointer as over the widget, so the state is right even if no enter
    // event came first.
    if (!SetMouseOver(true))
        return;
    owner->GetMouseHandler().OnLeftButtonDown(event);
    if (!watch.IsAlive())
        return;
    owner->inputEvent.Notify(event);
    // The focus comes last, after the handler and the listeners have seen the press, and does not
    // depend on autoFocus.
    if (watch.IsAlive())
        owner->SetFocus(true);
}

void CLightWidget::CLightMouseTarget::OnRightButtonDown(const IMouseEvent& event)
{
    CLifeToken::CWatch watch(owner->lifeToken);
    if (!SetMouseOver(true))
        return;
    owner->GetMouseHandler().OnRightButtonDown(event);
    if (!watch.IsAlive())
        return;
    owner->inputEvent.Notify(event);
    if (watch.IsAlive())
        owner->SetFocus(true);
}

void CLightWidget::CLightMouseTarget::OnMouseEnter(const IMouseEvent& event)
{
    CLifeToken::CWatch watch(owner->lifeToken);
    if (!SetMouseOver(true))
        return;
    owner->GetMouseHandler().OnMouseEnter(event);
    if (!watch.IsAlive())
        return;
    owner->inputEvent.Notify(event);
    if (!watch.IsAlive())
        return;
    owner->mouseOverEvent.Notify();
    // The order of the tests matters: autoFocus is a member of this target and may be read only
    // while the widget is alive.
    if (!watch.IsAlive() || !autoFocus)
        return;
    IWidget* host = owner->GetHost();
    if (host && HostIsInActiveWindow(*host))
        owner->SetFocus(true);
}

void CLightWidget::CLightMouseTarget::OnMouseHover(const IMouseEvent& event)
{
    CLifeToken::CWatch watch(owner->lifeToken);
    if (!SetMouseOver(true))
        return;
    owner->GetMouseHandler().OnMouseHover(event);
    if (!watch.IsAlive())
        return;
    owner->inputEvent.Notify(event);
    if (!watch.IsAlive())
        return;
    // Held in a local because hoverEvent passes its argument by reference.
    const Core::C2DPoint point = event.GetPosition();
    owner->hoverEvent.Notify(point);
}

void CLightWidget::CLightMouseTarget::OnMouseLeave(const IEvent& event)
{
    CLifeToken::CWatch watch(owner->lifeToken);
    // Cleared first, so the handler and the listeners already find IsMouseOver false and the state
    // back at focused, normal or disabled.
    if (!SetMouseOver(false))
        return;
    owner->GetMouseHandler().OnMouseLeave(event);
    if (!watch.IsAlive())
        return;
    owner->inputEvent.Notify(event);
    if (watch.IsAlive())
        owner->mouseOverEvent.Notify();
}

// ---- keyboard target ------------------------------------------------------

#define ORVEL_LIGHT_KEY_FORWARD(Operation, Event)                                                            \
    void CLightWidget::CLightKeyboardTarget::Operation(const Event& event)                                   \
    {                                                                                                        \
        CLifeToken::CWatch watch(owner->lifeToken);                                                          \
        owner->GetKeyboardHandler().Operation(event);                                                        \
        if (watch.IsAlive())                                                                                 \
            owner->inputEvent.Notify(event);                                                                 \
    }

ORVEL_LIGHT_KEY_FORWARD(OnKeyDown, IKeyEvent)
ORVEL_LIGHT_KEY_FORWARD(OnKeyUp, IKeyEvent)
ORVEL_LIGHT_KEY_FORWARD(OnHotKey, IHotKeyEvent)

#undef ORVEL_LIGHT_KEY_FORWARD

bool CLightWidget::CLightKeyboardTarget::WantsKey(const IKeyEvent& event)
{
    CLifeToken::CWatch watch(owner->lifeToken);
    // The answer is kept in a local, since a listener may delete the widget before it is returned.
    // Listeners of inputEvent thus receive key queries as well as key presses.
    const bool wanted = owner->GetKeyboardHandler().WantsKey(event);
    if (watch.IsAlive())
        owner->inputEvent.Notify(event);
    return wanted;
}

void CLightWidget::CLightKeyboardTarget::FocusChanged(const IEvent& event, bool gained)
{
    CLifeToken::CWatch watch(owner->lifeToken);
    // UpdateState asks the input manager who has the focus and does not use 'gained', so the
    // manager must have switched the focus before it calls this.
    owner->UpdateState();
    if (!watch.IsAlive())
        return;
    if (gained)
        owner->GetKeyboardHandler().OnFocusGained(event);
    else
        owner->GetKeyboardHandler().OnFocusLost(event);
    if (!watch.IsAlive())
        return;
    owner->inputEvent.Notify(event);
    if (watch.IsAlive())
        owner->focusEvent.Notify();
}

void CLightWidget::CLightKeyboardTarget::OnFocusGained(const IEvent& event)
{
    FocusChanged(event, true);
}

void CLightWidget::CLightKeyboardTarget::OnFocusLost(const IEvent& event)
{
    FocusChanged(event, false);
}

// ---- recursive graphics ----------------------------------------------------

CLightWidget::CRecursiveGraphics::CRecursiveGraphics(CLightWidget* owner)
    : owner(owner), invalidateListener(this, &CRecursiveGraphics::OnInvalidate)
{
    // Works during the owner's construction because redrawAreaEvent is declared before
    // recursiveGraphics. For the same reason the event still exists when the destructor removes
    // the listener.
    owner->redrawAreaEvent.AddListener(&invalidateListener);
}

CLightWidget::CRecursiveGraphics::~CRecursiveGraphics()
{
    owner->redrawAreaEvent.RemoveListener(&invalidateListener);
    DeleteCache();
}

Graphics::C2DSize CLightWidget::CRecursiveGraphics::GetSize() const
{
    return owner->GetSize();
}

Core::IEventProvider& CLightWidget::CRecursiveGraphics::GetSizeEventProvider()
{
    return owner->GetGraphics().GetSizeEventProvider();
}

void CLightWidget::CRecursiveGraphics::SetSize(const Graphics::C2DSize& size)
{
    owner->SetSize(size);
}

bool CLightWidget::CRecursiveGraphics::IsTransparent()
{
    return owner->destroying ? true : owner->GetGraphics().IsTransparent();
}

void CLightWidget::CRecursiveGraphics::OnInvalidate(const Core::C2DRectangle& rectangle)
{
    // Marked before the notification, so a listener that draws at once does not find the stale
    // cache taken as current.
    dirty = true;
    redrawEvent.Notify(rectangle);
}

bool CLightWidget::CRecursiveGraphics::HitTest(const Core::C2DPoint& point)
{
    if (owner->HitTest(point))
        return true;
    // The point is moved into each child's coordinates, so (25, 30) becomes (5, 20) for a child at
    // (20, 10), and the test then goes on through that child's own children. It is not clipped to
    // the owner's size: a child reaching outside its parent can still be hit there.
    for (const CChild& c : owner->children)
    {
        const Core::C2DPoint p = c.widget->GetPosition();
        const Core::C2DPoint inChild(SaturateToInt32(int64_t(point.x) - p.x),
                                     SaturateToInt32(int64_t(point.y) - p.y));
        if (c.widget->GetRecursiveGraphics().HitTest(inChild))
            return true;
    }
    return false;
}

} // namespace Orvel::GUI
