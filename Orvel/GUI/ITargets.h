#pragma once

#include "Orvel/GUI/IEvent.h"

namespace Orvel::GUI
{

// Where a widget's or window's mouse messages go.
class IMouseTarget
{
public:
    virtual void OnLeftButtonDown(const IMouseEvent& event) = 0;
    virtual void OnLeftButtonUp(const IMouseEvent& event) = 0;
    virtual void OnLeftClick(const IMouseEvent& event) = 0;
    virtual void OnLeftDoubleClick(const IMouseEvent& event) = 0;
    virtual void OnRightButtonDown(const IMouseEvent& event) = 0;
    virtual void OnRightButtonUp(const IMouseEvent& event) = 0;
    virtual void OnRightClick(const IMouseEvent& event) = 0;
    virtual void OnRightDoubleClick(const IMouseEvent& event) = 0;
    virtual void OnMouseEnter(const IMouseEvent& event) = 0;
    virtual void OnMouseMove(const IMouseEvent& event) = 0;
    virtual void OnMouseHover(const IMouseEvent& event) = 0;
    virtual void OnMouseLeave(const IEvent& event) = 0;
    // A move while a button is down.
    virtual void OnMouseDrag(const IMouseEvent& event) = 0;
    virtual void OnMouseWheel(const IMouseWheelEvent& event) = 0;
    virtual ~IMouseTarget() {}
};

// Where keys and focus changes go.
class IKeyboardTarget
{
public:
    virtual void OnKeyDown(const IKeyEvent& event) = 0;
    virtual void OnKeyUp(const IKeyEvent& event) = 0;
    virtual void OnHotKey(const IHotKeyEvent& event) = 0;
    // False hands the key on (to the parent window, or to dialog navigation).
    virtual bool WantsKey(const IKeyEvent& event) = 0;
    virtual void OnFocusGained(const IEvent& event) = 0;
    virtual void OnFocusLost(const IEvent& event) = 0;
    virtual ~IKeyboardTarget() {}
};

// Size, position and enable notifications.
class IWidgetBaseEventsTarget
{
public:
    virtual void OnSize(const ISizeEvent& event) = 0;
    virtual void OnMove(const IPositionEvent& event) = 0;
    virtual void OnEnable(const IEnableEvent& event) = 0;
    // A further notification that no message handler of the toolkit sends;
    // classes that need one send and implement it.
    virtual void OnNotification(const IEvent& event) = 0;
    virtual ~IWidgetBaseEventsTarget() {}
};

// The life-cycle notifications of a native window.
class IWidgetEventsTarget : public virtual IWidgetBaseEventsTarget
{
public:
    // False makes the window's creation fail.
    virtual bool OnCreate(const IWindowCreateEvent& event) = 0;
    virtual void OnDestroy(const IEvent& event) = 0;
    // A further notification that no message handler of the toolkit sends (the
    // skinned window re-applies its opacity on it).
    virtual void OnUpdate(const IEvent& event) = 0;
};

} // namespace Orvel::GUI
