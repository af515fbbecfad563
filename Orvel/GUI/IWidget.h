#pragma once

#include <cstdint>

#include "Orvel/Containers/Iterator.h"
#include "Orvel/GUI/ICursor.h"
#include "Orvel/GUI/IObject.h"

namespace Orvel::GUI
{

class IWindow;
class ILightWidget;
class IWidget;

// What native and light widgets have in common.
class IWidgetBase : public virtual IObject
{
public:
    enum EWidgetState : int32_t
    {
        eDisabled = 0,
        eNormal = 1,
        eFocused = 2,
        eMouseOver = 3
    };

    // Take the keyboard focus when the pointer moves over the widget.
    virtual void SetAutoFocus(bool autoFocus) = 0;
    virtual bool IsAutoFocus() = 0;
    virtual bool IsMouseOver() = 0;
    // The point in screen coordinates.
    virtual bool HitTest(const Core::C2DPoint& point) = 0;
    // Listeners receive the point in client coordinates.
    virtual Core::TIArgEventProvider<const Core::C2DPoint&>& GetHoverEvent() = 0;
    virtual Core::IEventProvider& GetMouseOverChangedEvent() = 0;
    // A widget that is not mouse sensitive lets the mouse through.
    virtual void SetMouseSensitive(bool sensitive) = 0;
    virtual bool IsMouseSensitive() = 0;
    // The rectangle in the widget's coordinates.
    virtual void InvalidateRect(const Core::C2DRectangle& rectangle) = 0;
    virtual void Invalidate() = 0;
    // Stores a clone of the cursor (none for null); the caller keeps its object.
    virtual void SetCursor(const ICursor* cursor) = 0;
    virtual ICursor* GetCursor() = 0;
    virtual Core::C2DPoint GetPositionInRoot() = 0;
    ~IWidgetBase() override {}
};

// A native child widget.
class IWidget : public virtual IWidgetBase, public virtual ISystemObject
{
public:
    // Null before creation.
    virtual HWND GetHandle() = 0;
    virtual void InvalidateArea(const Core::C2DRectangle& rectangle, bool allChildren) = 0;
    virtual IWidget* GetParentWidget() = 0;
    virtual void SetParent(IWidget* parent) = 0;
    // Over the child windows, top of the z-order first; the caller owns it.
    virtual Containers::TIIterator<IWidget>* CreateChildIterator() = 0;
    // Places this window directly above the sibling in the z-order.
    virtual void PlaceBefore(IWidget* sibling) = 0;
    virtual bool IsTabStop() = 0;
    virtual void SetTabStop(bool tabStop) = 0;
    virtual Core::C2DPoint GetPositionInParent() = 0;
    virtual Core::C2DPoint GetScreenPosition() = 0;
    virtual const Graphics::I2DDrawer& GetDrawer() const = 0;
    virtual Graphics::I2DDrawer& GetDrawer() = 0;
    virtual void SetEraseBackground(bool erase) = 0;
    // 0 none, 1 a device-dependent buffer, 2 a 32-bit DIB; 0 frees the buffers.
    virtual void SetOffscreenMode(int mode) = 0;
    // When on, an invalidation also queues one update of the window through
    // the widget's invoker until that update has run.
    virtual void SetAutoUpdate(bool autoUpdate) = 0;
    // The same switch under the name its users know it by.
    void SetQueuedUpdate(bool queuedUpdate) { SetAutoUpdate(queuedUpdate); }
    ~IWidget() override {}
};

class INativeEvent;

// The default processing of a window's messages.
class IWindowProc
{
public:
    // Runs the default processing and stores its result in the event.
    virtual void CallDefault(INativeEvent& event) = 0;
    virtual ~IWindowProc() {}
};

// Creation of a widget's native window; true when the window now exists.
class IChildCreate
{
public:
    virtual bool CreateInWindow(IWindow* window) = 0;
    virtual bool CreateInWidget(IWidget* parent) = 0;
    virtual bool CreateOverLightWidget(ILightWidget* lightWidget) = 0;
    virtual ~IChildCreate() {}
};

// A widget that can create its own native window.
class ICreatableWidget : public virtual IWidget, public virtual IChildCreate
{
public:
    ~ICreatableWidget() override {}
};

} // namespace Orvel::GUI
