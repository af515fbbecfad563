/*
 * Supplies ready-made targets for mouse, keyboard and widget notifications, in two kinds. The
 * native ones hand the event's native message to the window procedure's default processing, or
 * ignore it where the method is empty. The passing ones forward each call to a replaceable inner
 * target, so a derived class can change single operations and leave the rest to the chain. None of
 * them owns what it refers to: whoever connects them must keep the window procedure or inner
 * target alive.
 */
#pragma once

#include "Orvel/GUI/ITargets.h"
#include "Orvel/GUI/IWidget.h"

namespace Orvel::GUI
{

// Gives every mouse message that has a native counterpart back to the
// window's default processing; clicks, enter and drag do nothing.
class CNativeMouseTarget : public virtual IMouseTarget
{
public:
    explicit CNativeMouseTarget(IWindowProc& windowProc) : m_windowProc(windowProc) {}
    ~CNativeMouseTarget() override {}

    void OnLeftButtonDown(const IMouseEvent& event) override { Default(event); }
    void OnLeftButtonUp(const IMouseEvent& event) override { Default(event); }
    void OnLeftClick(const IMouseEvent&) override {}
    void OnLeftDoubleClick(const IMouseEvent& event) override { Default(event); }
    void OnRightButtonDown(const IMouseEvent& event) override { Default(event); }
    void OnRightButtonUp(const IMouseEvent& event) override { Default(event); }
    void OnRightClick(const IMouseEvent&) override {}
    void OnRightDoubleClick(const IMouseEvent& event) override { Default(event); }
    void OnMouseEnter(const IMouseEvent&) override {}
    void OnMouseMove(const IMouseEvent& event) override { Default(event); }
    void OnMouseHover(const IMouseEvent& event) override { Default(event); }
    void OnMouseLeave(const IEvent& event) override { Default(event); }
    void OnMouseDrag(const IMouseEvent&) override {}
    void OnMouseWheel(const IMouseWheelEvent& event) override { Default(event); }

private:
    // The native event itself goes along, not a copy, so a result that CallDefault sets ends up in
    // it, the way WantsKey reads one from its query.
    void Default(const IEvent& event) { m_windowProc.CallDefault(event.GetNativeEvent()); }
    IWindowProc& m_windowProc;
};

// Gives keys and focus changes back to the default processing; WantsKey asks
// the window's dialog code.
class CNativeKeyboardTarget : public virtual IKeyboardTarget
{
public:
    explicit CNativeKeyboardTarget(IWindowProc& windowProc) : m_windowProc(windowProc) {}
    ~CNativeKeyboardTarget() override {}

    // An override that should keep the native effect of a key, such as typing into an edit
    // control, has to call this version as well.
    void OnKeyDown(const IKeyEvent& event) override { Default(event); }
    void OnKeyUp(const IKeyEvent& event) override { Default(event); }
    void OnHotKey(const IHotKeyEvent& event) override { Default(event); }
    // Unlike the other methods, this sends a query of its own and leaves the key event's native
    // message unprocessed.
    bool WantsKey(const IKeyEvent& event) override;
    void OnFocusGained(const IEvent& event) override { Default(event); }
    void OnFocusLost(const IEvent& event) override { Default(event); }

    // Whether a key of the toolkit's code is wanted by a window answering
    // WM_GETDLGCODE with the dialog code.
    static bool WantsKeyWithCode(int key, uint32_t dialogCode);

private:
    void Default(const IEvent& event) { m_windowProc.CallDefault(event.GetNativeEvent()); }
    IWindowProc& m_windowProc;
};

// The native events target: creation goes on; the other notifications go to
// the default processing.
class CNativeWidgetEventsHandler : public virtual IWidgetEventsTarget
{
public:
    explicit CNativeWidgetEventsHandler(IWindowProc& windowProc) : m_windowProc(windowProc) {}
    ~CNativeWidgetEventsHandler() override {}

    void OnSize(const ISizeEvent& event) override { Default(event); }
    void OnMove(const IPositionEvent& event) override { Default(event); }
    void OnEnable(const IEnableEvent& event) override { Default(event); }
    void OnNotification(const IEvent& event) override { Default(event); }
    bool OnCreate(const IWindowCreateEvent&) override { return true; }
    void OnDestroy(const IEvent& event) override { Default(event); }
    // An update stops here and does not reach the default processing, unlike the other void
    // notifications.
    void OnUpdate(const IEvent&) override {}
    // Any further notification: the default processing.
    virtual void OnOther(const IEvent& event) { Default(event); }

private:
    void Default(const IEvent& event) { m_windowProc.CallDefault(event.GetNativeEvent()); }
    IWindowProc& m_windowProc;
};

// Passes every call to an inner target (none: nothing happens). Derived
// classes override single operations.
class CMouseTarget : public virtual IMouseTarget
{
public:
    // Without a target the object swallows every call, so it can be made first and joined to a
    // chain later through SetTarget.
    explicit CMouseTarget(IMouseTarget* target = nullptr) : m_target(target) {}
    ~CMouseTarget() override {}

    // Takes effect from the next call and tells neither target: after a swap during a drag, the
    // old one has seen the button go down and the new one sees it come up.
    void SetTarget(IMouseTarget* target) { m_target = target; }
    IMouseTarget* GetTarget() const { return m_target; }

    // A derived override replaces the forwarding too, so it must call this version if the inner
    // target is still to see the event. The mouse target of COpenGLWidget overrides five
    // operations and leaves moves and clicks, for example, to the inner one.
    void OnLeftButtonDown(const IMouseEvent& event) override
    {
        if (m_target)
            m_target->OnLeftButtonDown(event);
    }
    void OnLeftButtonUp(const IMouseEvent& event) override
    {
        if (m_target)
            m_target->OnLeftButtonUp(event);
    }
    void OnLeftClick(const IMouseEvent& event) override
    {
        if (m_target)
            m_target->OnLeftClick(event);
    }
    void OnLeftDoubleClick(const IMouseEvent& event) override
    {
        if (m_target)
            m_target->OnLeftDoubleClick(event);
    }
    void OnRightButtonDown(const IMouseEvent& event) override
    {
        if (m_target)
            m_target->OnRightButtonDown(event);
    }
    void OnRightButtonUp(const IMouseEvent& event) override
    {
        if (m_target)
            m_target->OnRightButtonUp(event);
    }
    void OnRightClick(const IMouseEvent& event) override
    {
        if (m_target)
            m_target->OnRightClick(event);
    }
    void OnRightDoubleClick(const IMouseEvent& event) override
    {
        if (m_target)
            m_target->OnRightDoubleClick(event);
    }
    void OnMouseEnter(const IMouseEvent& event) override
    {
        if (m_target)
            m_target->OnMouseEnter(event);
    }
    void OnMouseMove(const IMouseEvent& event) override
    {
        if (m_target)
            m_target->OnMouseMove(event);
    }
    void OnMouseHover(const IMouseEvent& event) override
    {
        if (m_target)
            m_target->OnMouseHover(event);
    }
    // Takes the general IEvent, as the interface does; a method written with IMouseEvent would not
    // override it.
    void OnMouseLeave(const IEvent& event) override
    {
        if (m_target)
            m_target->OnMouseLeave(event);
    }
    void OnMouseDrag(const IMouseEvent& event) override
    {
        if (m_target)
            m_target->OnMouseDrag(event);
    }
    void OnMouseWheel(const IMouseWheelEvent& event) override
    {
        if (m_target)
            m_target->OnMouseWheel(event);
    }

private:
    // Not owned: change it through SetTarget before the target is deleted, or the next event calls
    // into freed memory.
    IMouseTarget* m_target;
};

// Passes every notification to an inner target (none: nothing happens;
// OnCreate then answers true).
class CWidgetEventsTarget : public virtual IWidgetEventsTarget
{
public:
    // There is no default argument, unlike in CMouseTarget: a creator without a target has to pass
    // null.
    explicit CWidgetEventsTarget(IWidgetEventsTarget* target) : m_target(target) {}
    ~CWidgetEventsTarget() override {}

    void SetTarget(IWidgetEventsTarget* target) { m_target = target; }
    IWidgetEventsTarget* GetTarget() const { return m_target; }

    void OnSize(const ISizeEvent& event) override
    {
        if (m_target)
            m_target->OnSize(event);
    }
    void OnMove(const IPositionEvent& event) override
    {
        if (m_target)
            m_target->OnMove(event);
    }
    void OnEnable(const IEnableEvent& event) override
    {
        if (m_target)
            m_target->OnEnable(event);
    }
    void OnNotification(const IEvent& event) override
    {
        if (m_target)
            m_target->OnNotification(event);
    }
    bool OnCreate(const IWindowCreateEvent& event) override
    {
        // The one notification with a result: the inner target's answer goes back unchanged, so a
        // false from it reaches the caller.
        return m_target ? m_target->OnCreate(event) : true;
    }
    // The target stays set after this, so later notifications still reach it.
    void OnDestroy(const IEvent& event) override
    {
        if (m_target)
            m_target->OnDestroy(event);
    }
    void OnUpdate(const IEvent& event) override
    {
        if (m_target)
            m_target->OnUpdate(event);
    }

private:
    // Not owned; it must outlive this object or be replaced first.
    IWidgetEventsTarget* m_target;
};

} // namespace Orvel::GUI
