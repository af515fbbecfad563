/*
 * Records what light widgets do during a test and supplies what surrounds them. Each mouse or key
 * handler of CTestWidget ends in Record, which appends to a log owned by the test. Widgets of one
 * tree can share that log, so the order of its lines is the order of calls across the tree.
 * CMouseAt builds input from packed message parameters, as the native side would deliver it.
 * CFakeHost mostly answers with fixed values and keeps the focus and repaint requests for later
 * checks. Widgets hold the log by reference, so it must outlive them.
 */
#pragma once

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "Orvel/Core/Command.h"
#include "Orvel/Core/EventProvider.h"
#include "Orvel/GUI/Events.h"
#include "Orvel/GUI/IWidget.h"
#include "Orvel/GUI/LightInputRouting.h"
#include "Orvel/GUI/LightWidget.h"
#include "Orvel/Graphics/2DGraphicsBase.h"

// Light widgets for tests: graphics with a chosen size, hit area and
// transparency; a widget that writes every input call it gets into a shared
// log (with the event's position in the widget's coordinates); and a host
// that stands in for the native widget.

namespace Orvel::GUI::Testing
{

// A size, a hit test (the whole area, or nothing) and a transparency flag;
// draws nothing.
class CTestGraphics : public Graphics::C2DGraphicsBase
{
public:
    CTestGraphics(int width, int height, bool hit = true, bool transparent = false)
        : hit(hit), transparent(transparent)
    {
        SetSize(Graphics::C2DSize(width, height));
    }
    void Draw(Graphics::IDrawSurface&, const Graphics::ISimple2DRegion*) override { ++draws; }
    bool HitTest(const Core::C2DPoint& p) override
    {
        // The right and bottom edges lie outside: at 10 by 10, (9,9) hits and (10,9) does not. A
        // zero size is never hit.
        const Graphics::C2DSize size = GetSize();
        return hit && p.x >= 0 && p.y >= 0 && p.x < size.width && p.y < size.height;
    }
    bool IsTransparent() override { return transparent; }

    // Public and read afresh on each query, so a test can switch the answers after the graphics
    // are in use.
    bool hit;
    bool transparent;
    int draws = 0;
};

// The log lines of the test widgets: "<name>:<operation>" plus " x,y" for
// positioned events.
using CLog = std::vector<std::string>;

// Line("a", "Leave") gives "a:Leave".
inline std::string Line(const std::string& name, const char* operation)
{
    return name + ":" + operation;
}

inline std::string Line(const std::string& name, const char* operation, const Core::C2DPoint& p)
{
    // Two ints of up to 11 characters with the space, comma and terminator fit easily. Operation
    // "Move" of widget "a" at (3,-4) gives "a:Move 3,-4".
    char text[64];
    std::snprintf(text, sizeof text, " %d,%d", int(p.x), int(p.y));
    return name + ":" + operation + text;
}

// A widget whose handlers log; a hook runs after each logged call (with the
// operation's name) and may change the tree.
class CTestWidget : public CLightWidget
{
public:
    // Takes ownership of the graphics, which the destructor deletes, so they must come from new
    // and must not be shared between widgets. The two handlers get a reference to a widget still
    // under construction, which is fine because they just store it.
    CTestWidget(const std::string& name, CLog& log, Graphics::I2DGraphics* graphics)
        : name(name), log(log), graphics(graphics), mouse(*this), keys(*this)
    {
        // Done here and not in a base constructor, because the virtual GetGraphics reaches this
        // class's override only once the bases are built, and by now the pointer it dereferences
        // is set.
        ConnectGraphics();
    }
    CTestWidget(const std::string& name, CLog& log, int width, int height, bool hit = true,
                bool transparent = false)
        : CTestWidget(name, log, new CTestGraphics(width, height, hit, transparent))
    {
    }
    ~CTestWidget() override
    {
        // Must come before the delete, while the graphics still exist. It also has to happen in
        // this destructor: once the base destructor runs, GetGraphics no longer reaches this
        // override.
        DisconnectGraphics();
        delete graphics;
    }

    using CLightWidget::GetGraphics;
    Graphics::I2DGraphics& GetGraphics() override { return *graphics; }
    IKeyboardTarget& GetKeyboardHandler() override { return keys; }
    IMouseTarget& GetMouseHandler() override { return mouse; }
    using CLightWidget::UpdateState;

    std::string name;
    CLog& log;
    Graphics::I2DGraphics* graphics;
    // May stay empty. The text it receives can be a local buffer of the calling handler (wheel and
    // key events), so a hook that wants to keep it must copy it.
    std::function<void(const char*)> hook;
    // The answer to WantsKey. It does not stop OnKeyDown or OnKeyUp from logging if they are
    // called anyway.
    bool wantsKeys = true;

private:
    void Record(const char* operation)
    {
        // The line is written before the hook runs, so whatever the hook triggers in other widgets
        // appears after it in the log.
        log.push_back(Line(name, operation));
        if (hook)
            hook(operation);
    }
    void Record(const char* operation, const IMouseEvent& event)
    {
        // The position is taken from the event unchanged. Any conversion to this widget's
        // coordinates must already have happened, which is what lets a test check the routing by
        // comparing log lines.
        log.push_back(Line(name, operation, event.GetPosition()));
        if (hook)
            hook(operation);
    }

    class CMouse : public virtual IMouseTarget
    {
    public:
        explicit CMouse(CTestWidget& owner) : owner(owner) {}
        void OnLeftButtonDown(const IMouseEvent& e) override { owner.Record("LeftDown", e); }
        void OnLeftButtonUp(const IMouseEvent& e) override { owner.Record("LeftUp", e); }
        void OnLeftClick(const IMouseEvent& e) override { owner.Record("LeftClick", e); }
        void OnLeftDoubleClick(const IMouseEvent& e) override { owner.Record("LeftDouble", e); }
        void OnRightButtonDown(const IMouseEvent& e) override { owner.Record("RightDown", e); }
        void OnRightButtonUp(const IMouseEvent& e) override { owner.Record("RightUp", e); }
        void OnRightClick(const IMouseEvent& e) override { owner.Record("RightClick", e); }
        void OnRightDoubleClick(const IMouseEvent& e) override { owner.Record("RightDouble", e); }
        void OnMouseEnter(const IMouseEvent& e) override { owner.Record("Enter", e); }
        void OnMouseMove(const IMouseEvent& e) override { owner.Record("Move", e); }
        void OnMouseHover(const IMouseEvent& e) override { owner.Record("Hover", e); }
        // Leaving comes as a plain event without a position, so its log line has no coordinates.
        void OnMouseLeave(const IEvent&) override { owner.Record("Leave"); }
        void OnMouseDrag(const IMouseEvent& e) override { owner.Record("Drag", e); }
        void OnMouseWheel(const IMouseWheelEvent& e) override
        {
            // The delta becomes part of the operation name, as in "a:Wheel -120". The pointer
            // position is not logged for the wheel.
            char text[32];
            std::snprintf(text, sizeof text, "Wheel %d", e.GetDelta());
            owner.Record(text);
        }

    private:
        CTestWidget& owner;
    };

    class CKeys : public virtual IKeyboardTarget
    {
    public:
        explicit CKeys(CTestWidget& owner) : owner(owner) {}
        void OnKeyDown(const IKeyEvent& e) override
        {
            char text[32];
            // The key code is logged as a decimal number: key 65 gives "a:KeyDown 65".
            std::snprintf(text, sizeof text, "KeyDown %d", e.GetKey());
            owner.Record(text);
        }
        void OnKeyUp(const IKeyEvent& e) override
        {
            char text[32];
            std::snprintf(text, sizeof text, "KeyUp %d", e.GetKey());
            owner.Record(text);
        }
        void OnHotKey(const IHotKeyEvent&) override { owner.Record("HotKey"); }
        // Not logged, so a test sees the keys delivered but not how often the widget was asked.
        bool WantsKey(const IKeyEvent&) override { return owner.wantsKeys; }
        void OnFocusGained(const IEvent&) override { owner.Record("FocusGained"); }
        void OnFocusLost(const IEvent&) override { owner.Record("FocusLost"); }

    private:
        CTestWidget& owner;
    };

    CMouse mouse;
    CKeys keys;
};

// Keeps no timers, so a command handed to AddTimer is neither run nor stored here.
class CNullTimerProvider : public System::ITimerProvider
{
public:
    void AddTimer(int, Core::ICommand*) override {}
    void RemoveTimer(Core::ICommand*& command, bool destroy) override
    {
        // With destroy set, the command is deleted and the caller's own pointer is cleared through
        // the reference. Without it, both are left alone and the caller still has the command.
        if (destroy)
        {
            delete command;
            command = nullptr;
        }
    }
};

// Turns down each request with false, and neither runs nor deletes the command.
class CNullInvoker : public System::IThreadInvoker
{
public:
    bool Invoke(Core::ICommand*, bool) override { return false; }
    bool InvokeAsync(Core::ICommand*, bool) override { return false; }
};

// A native widget stand-in: shown, with a keyboard focus flag, recording the
// rectangles it is asked to repaint.
class CFakeHost : public virtual IWidget
{
public:
    bool IsEnabled() const override { return true; }
    // The plain change events share one provider, so a listener added through one of these getters
    // is on the same list as those of the others.
    Core::IEventProvider& GetEnableChangedEvent() override { return events; }
    void SetEnabled(bool) override {}
    // The size is fixed and SetSize has no effect. GetRectangle repeats the same numbers, so
    // change both together.
    Graphics::C2DSize GetSize() const override { return Graphics::C2DSize(100, 100); }
    Core::IEventProvider& GetSizeEventProvider() override { return events; }
    void SetSize(const Graphics::C2DSize&) override {}
    HWND GetTopLevelHandle() override { return nullptr; }
    void SetVisible(bool v) override { shown = v; }
    bool IsVisible() override { return shown; }
    bool IsShown() override { return shown; }
    Core::IEventProvider& GetVisibilityChangedEvent() override { return events; }
    void SetPosition(const Core::C2DPoint&) override {}
    void MoveBy(const Core::C2DPoint&) override {}
    Core::C2DPoint GetPosition() override { return Core::C2DPoint(); }
    void BringToFront() override {}
    bool IsTranslucent() override { return false; }
    // Like a window: the focus change comes back as a notification.
    void SetFocus(bool f) override
    {
        // The call is recorded and the flag set before the callback runs, so a callback that asks
        // HasFocus gets the new value. Repeated calls with the same value are recorded and
        // notified again.
        focusCalls.push_back(f);
        focused = f;
        if (onFocus)
            onFocus(f);
    }
    bool HasFocus() override { return focused; }
    Core::IEventProvider& GetFocusChangedEvent() override { return events; }
    void SetOpacity(float) override {}
    float GetOpacity() override { return 1.0f; }
    Core::IEventProvider& GetOpacityChangedEvent() override { return events; }
    Core::TIArgEventProvider<const IEvent&>& GetNativeEvents() override { return nativeEvents; }
    void SetAutoFocus(bool) override {}
    bool IsAutoFocus() override { return false; }
    bool IsMouseOver() override { return false; }
    bool HitTest(const Core::C2DPoint&) override { return true; }
    Core::TIArgEventProvider<const Core::C2DPoint&>& GetHoverEvent() override { return hoverEvents; }
    Core::IEventProvider& GetMouseOverChangedEvent() override { return events; }
    void SetMouseSensitive(bool) override {}
    bool IsMouseSensitive() override { return true; }
    // Just this form of repaint request is recorded; Invalidate and InvalidateArea leave no trace
    // in the list.
    void InvalidateRect(const Core::C2DRectangle& r) override { invalidated.push_back(r); }
    void Invalidate() override {}
    void SetCursor(const ICursor*) override {}
    ICursor* GetCursor() override { return nullptr; }
    Core::C2DPoint GetPositionInRoot() override { return Core::C2DPoint(); }
    void Destroy() override {}
    Core::IEventProvider& GetDestroyedEvent() override { return events; }
    bool IsCreated() override { return true; }
    Graphics::C2DSize GetClientSize() override { return GetSize(); }
    Core::C2DRectangle GetRectangle() override { return Core::C2DRectangle(0, 0, 100, 100); }
    System::ITimerProvider& GetTimerProvider() override { return timers; }
    System::IThreadInvoker& GetThreadInvoker() override { return invoker; }
    HWND GetHandle() override { return nullptr; }
    void InvalidateArea(const Core::C2DRectangle&, bool) override {}
    IWidget* GetParentWidget() override { return nullptr; }
    void SetParent(IWidget*) override {}
    Containers::TIIterator<IWidget>* CreateChildIterator() override { return nullptr; }
    void PlaceBefore(IWidget*) override {}
    bool IsTabStop() override { return false; }
    void SetTabStop(bool) override {}
    Core::C2DPoint GetPositionInParent() override { return Core::C2DPoint(); }
    Core::C2DPoint GetScreenPosition() override { return Core::C2DPoint(); }
    const Graphics::I2DDrawer& GetDrawer() const override { return drawer; }
    Graphics::I2DDrawer& GetDrawer() override { return drawer; }
    void SetEraseBackground(bool) override {}
    void SetOffscreenMode(int) override {}
    void SetAutoUpdate(bool) override {}

    bool shown = true;
    bool focused = false;
    // One entry for each SetFocus call, in order, with the value asked for.
    std::vector<bool> focusCalls;
    std::function<void(bool)> onFocus;
    std::vector<Core::C2DRectangle> invalidated;

private:
    Core::CEventProvider events;
    Core::TArgEventProvider<const IEvent&> nativeEvents;
    Core::TArgEventProvider<const Core::C2DPoint&> hoverEvents;
    CNullTimerProvider timers;
    CNullInvoker invoker;
    // With a size of 0 by 0 its hit test fails at every point.
    CTestGraphics drawer{0, 0};
};

// Mouse and key events as the native widget hands them over.
constexpr uint32_t kMouseMove = 0x0200;
// These equal the Win32 message numbers, so an event built from them looks like one from a real
// window message.
constexpr uint32_t kLeftDown = 0x0201;
constexpr uint32_t kLeftUp = 0x0202;
constexpr uint32_t kRightDown = 0x0204;
constexpr uint32_t kRightUp = 0x0205;
constexpr uint32_t kWheel = 0x020A;
constexpr uint32_t kKeyDown = 0x0100;
// Button flags are separate bits and can be combined: both buttons held is 0x0003.
constexpr WPARAM kLeftFlag = 0x0001;
constexpr WPARAM kRightFlag = 0x0002;

inline LPARAM PointParam(int x, int y)
{
    // Packs x into the low 16 bits and y into the high 16. Going through int16_t and uint16_t
    // keeps the sign bits of a negative x out of the half that holds y: (-1, 2) gives 0x0002FFFF.
    // Coordinates must fit in 16 signed bits.
    return LPARAM((uint32_t(uint16_t(int16_t(x)))) | (uint32_t(uint16_t(int16_t(y))) << 16));
}

// A mouse event at (x, y) with the button flags.
class CMouseAt
{
public:
    CMouseAt(uint32_t message, int x, int y, WPARAM buttons = 0)
        : native(nullptr, message, buttons, PointParam(x, y)), event(native)
    {
    }
    // The reference points into this object. A temporary passed straight to a call lives until
    // that full expression ends, but the reference must not be kept longer.
    operator const IMouseEvent&() const { return event; }

private:
    // Must stay declared before the event: members are built in declaration order and the event is
    // constructed from this one.
    CWin32NativeEvent native;
    CWin32MouseEvent event;
};

} // namespace Orvel::GUI::Testing
