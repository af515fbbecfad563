#pragma once

#include <cstdint>

#include "Orvel/Core/Command.h"
#include "Orvel/Core/EventProvider.h"
#include "Orvel/GUI/Events.h"
#include "Orvel/GUI/IWidget.h"
#include "Orvel/GUI/LifeToken.h"
#include "Orvel/GUI/Targets.h"
#include "Orvel/GUI/Win32ThreadInvoker_win32.h"
#include "Orvel/GUI/Win32TimerProvider_win32.h"
#include "Orvel/GUI/WidgetDrawing_win32.h"

namespace Orvel::Graphics
{
class IBitmap;
class IOffscreen;
class IDrawSurface;
} // namespace Orvel::Graphics

namespace Orvel::GUI
{

// The property that binds a widget to its window.
constexpr const char* kWidgetProperty = "_CWidgetBase::Ptr_";

// The data every native child widget keeps. A widget exists before its window
// and outlives it: setters before creation only store, creation reads them.
class CWidgetRoot : public virtual IWidget, protected virtual IWindowProc
{
public:
    CWidgetRoot();
    ~CWidgetRoot() override;
    CWidgetRoot(const CWidgetRoot&) = delete;
    CWidgetRoot& operator=(const CWidgetRoot&) = delete;

    // Notified first thing when the object is destroyed.
    virtual Core::IEventProvider& GetDestructionEvent() { return m_destructionEvent; }

    bool IsEnabled() const override { return m_enabled != 0; }
    Core::IEventProvider& GetEnableChangedEvent() override { return m_enableChangedEvent; }
    Core::IEventProvider& GetSizeEventProvider() override { return m_sizeChangedEvent; }
    Core::IEventProvider& GetVisibilityChangedEvent() override { return m_visibilityChangedEvent; }
    Core::IEventProvider& GetFocusChangedEvent() override { return m_focusChangedEvent; }
    Core::IEventProvider& GetOpacityChangedEvent() override { return m_opacityChangedEvent; }
    Core::TIArgEventProvider<const IEvent&>& GetNativeEvents() override { return m_nativeEvents; }
    Core::IEventProvider& GetDestroyedEvent() override { return m_destroyedEvent; }
    Core::TIArgEventProvider<const Core::C2DPoint&>& GetHoverEvent() override { return m_hoverEvent; }
    Core::IEventProvider& GetMouseOverChangedEvent() override { return m_mouseOverChangedEvent; }
    bool IsVisible() override { return m_visible; }
    float GetOpacity() override { return m_opacity; }
    void SetAutoFocus(bool autoFocus) override { m_autoFocus = autoFocus; }
    bool IsAutoFocus() override { return m_autoFocus; }
    bool IsMouseOver() override { return m_mouseOver; }
    void SetMouseSensitive(bool sensitive) override { m_mouseSensitive = sensitive; }
    bool IsMouseSensitive() override { return m_mouseSensitive; }
    ICursor* GetCursor() override { return m_cursor; }
    HWND GetHandle() override { return m_window; }

protected:
    HWND m_window = nullptr;
    ICursor* m_cursor = nullptr;
    Core::CEventProvider m_mouseOverChangedEvent;
    bool m_mouseOver = false;
    Core::CEventProvider m_destructionEvent;
    Core::CEventProvider m_destroyedEvent;
    Core::CEventProvider m_sizeChangedEvent;
    Core::CEventProvider m_focusChangedEvent;
    Core::TArgEventProvider<const Core::C2DPoint&> m_hoverEvent;
    Core::TArgEventProvider<const IEvent&> m_nativeEvents;
    Core::CEventProvider m_opacityChangedEvent;
    Core::CEventProvider m_enableChangedEvent;
    Core::CEventProvider m_visibilityChangedEvent;
    int32_t m_enabled = 1;
    int32_t m_width = int32_t(0x80000000u);
    int32_t m_height = int32_t(0x80000000u);
    bool m_visible = true;
    Core::C2DPoint m_position;
    float m_opacity = 1.0f;
    bool m_mouseSensitive = true;
    bool m_autoFocus = false;
    // Lets message handling find out that a handler it called deleted the object.
    CLifeToken m_life;
};

// Binding to a window, the window-procedure chain and the message pipeline.
class CWidgetBase : public CWidgetRoot
{
public:
    CWidgetBase();
    ~CWidgetBase() override;

    // The toolkit widget bound to the window; null for any other window.
    static IWidget* FromHandle(HWND window);
    static CWidgetBase* BaseFromHandle(HWND window);
    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    // Pre-processing, the widget's own handling, post-processing.
    virtual void HandleNativeMessage(INativeEvent& event);
    // The widget's own handling; here: the default processing.
    virtual void HandleMessage(INativeEvent& event) { CallDefault(event); }

    // Subclasses the window and binds the widget to it.
    void AttachHandle(HWND window);
    // Gives the window its previous procedure back and unbinds the widget.
    void DetachHandle();

    // IObject
    HWND GetTopLevelHandle() override;
    void SetVisible(bool visible) override;
    bool IsShown() override;
    void SetPosition(const Core::C2DPoint& position) override;
    void MoveBy(const Core::C2DPoint& offset) override;
    Core::C2DPoint GetPosition() override;
    void BringToFront() override;
    bool IsTranslucent() override;
    void SetFocus(bool focus) override;
    bool HasFocus() override;
    void SetOpacity(float opacity) override;
    // IConst2DSize, I2DSize, IEnable
    Graphics::C2DSize GetSize() const override;
    void SetSize(const Graphics::C2DSize& size) override;
    void SetEnabled(bool enabled) override;
    // IWidgetBase
    bool HitTest(const Core::C2DPoint& point) override;
    void InvalidateRect(const Core::C2DRectangle& rectangle) override;
    void Invalidate() override;
    void SetCursor(const ICursor* cursor) override;
    Core::C2DPoint GetPositionInRoot() override { return GetPositionInParent(); }
    // ISystemObject
    void Destroy() override;
    bool IsCreated() override { return m_window != nullptr; }
    Graphics::C2DSize GetClientSize() override;
    Core::C2DRectangle GetRectangle() override;
    System::ITimerProvider& GetTimerProvider() override { return m_timers; }
    System::IThreadInvoker& GetThreadInvoker() override { return m_invoker; }
    // IWidget
    void InvalidateArea(const Core::C2DRectangle& rectangle, bool allChildren) override;
    IWidget* GetParentWidget() override;
    void SetParent(IWidget* parent) override;
    Containers::TIIterator<IWidget>* CreateChildIterator() override;
    void PlaceBefore(IWidget* sibling) override;
    bool IsTabStop() override;
    void SetTabStop(bool tabStop) override;
    Core::C2DPoint GetPositionInParent() override;
    Core::C2DPoint GetScreenPosition() override;
    const Graphics::I2DDrawer& GetDrawer() const override { return m_drawer; }
    Graphics::I2DDrawer& GetDrawer() override { return m_drawer; }
    void SetEraseBackground(bool) override {}
    void SetOffscreenMode(int) override {}
    void SetAutoUpdate(bool autoUpdate) override { m_autoUpdate = autoUpdate; }
    // IWindowProc
    void CallDefault(INativeEvent& event) override;

    bool IsUpdatePending() const { return m_updatePending; }

protected:
    // The widget's own invoker member (adapters answer another one).
    CWin32WindowThreadInvoker& GetOwnInvoker() { return m_invoker; }
    // Step 1 of the pipeline; true: the widget's own handling follows.
    bool HandleNativeEvent(INativeEvent& event, Core::INotify*& provider);
    // Step 3; false when the object went away during it.
    bool PostProcessMessage(INativeEvent& event, Core::INotify* provider);
    void RunUpdate();

    WNDPROC m_previousProc = nullptr;
    TGUIWin32TimerProvider<IWidget> m_timers;
    CWin32WindowThreadInvoker m_invoker;
    CWidgetDrawer m_drawer;
    uint32_t m_hoverTime = 0xFFFFFFFFu;
    bool m_updatePending = false;
    bool m_autoUpdate = false;
    Core::TCommand<CWidgetBase> m_updateCommand;
};

// A native child widget with mouse, keyboard and painting. Derived classes
// give it graphics and input through the virtual getters.
class CWidget : public CWidgetBase, public virtual ICreatableWidget
{
public:
    CWidget();
    ~CWidget() override;

    bool CreateInWindow(IWindow* window) override;
    bool CreateInWidget(IWidget* parent) override = 0;
    bool CreateOverLightWidget(ILightWidget* lightWidget) override;

    // What draws the widget; null: the widget draws nothing itself.
    virtual Graphics::I2DGraphics* GetGraphics() { return nullptr; }
    virtual IWidgetEventsTarget& GetEventsTarget() { return m_nativeEventsHandler; }
    virtual IMouseTarget& GetMouseTarget() { return m_nativeMouseTarget; }
    virtual IKeyboardTarget& GetKeyboardTarget() { return m_nativeKeyboardTarget; }
    // The point in client coordinates.
    virtual bool HitTestPoint(const Core::C2DPoint& point);

    void HandleMessage(INativeEvent& event) override;
    bool IsTranslucent() override;
    void SetSize(const Graphics::C2DSize& size) override;
    void InvalidateArea(const Core::C2DRectangle& rectangle, bool allChildren) override;
    void SetEraseBackground(bool erase) override { m_eraseBackground = erase; }
    void SetOffscreenMode(int mode) override;
    int GetOffscreenMode() const { return m_offscreenMode; }
    bool HasPendingRegion() const { return m_pendingRegion != nullptr; }
    // The buffer of off-screen mode 2 (null in other modes or before painting).
    const Graphics::IBitmap* GetOffscreenBitmap() const { return m_dibBuffer; }

    // Creates the window on the toolkit's child class (with or without double
    // clicks) as a child of the parent window.
    bool CreateHandle(HWND parent, bool clipChildren, bool doubleClicks, uint32_t classStyle);
    // Creates a system control (its own class) and binds it at once.
    bool CreateControlHandle(uint32_t exStyle, const char* className, const char* title, uint32_t style,
                             IWidget* parent);
    static LRESULT CALLBACK InitialWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    // The off-screen buffers follow the client size (mode 1 or 2).
    void UpdateOffscreenBuffer(const Graphics::C2DSize& size);

protected:
    bool IsNativeMouseTarget() { return &GetMouseTarget() == &m_nativeMouseTarget; }
    bool IsNativeKeyboardTarget() { return &GetKeyboardTarget() == &m_nativeKeyboardTarget; }
    void DeletePendingRegion();
    void DeleteBuffers();
    void MarkAllPending(const Graphics::C2DSize& size);
    void Paint(INativeEvent& event);
    // false when the object went away
    bool HandleMouse(INativeEvent& event, const CLifeToken::CWatch& watch);
    void RedrawAround(const Core::C2DRectangle& now, const Core::C2DRectangle& before);

    int32_t m_offscreenMode = 0;
    Graphics::IBitmap* m_dibBuffer = nullptr;
    Graphics::IOffscreen* m_ddbBuffer = nullptr;
    HRGN m_pendingRegion = nullptr;
    CNativeWidgetEventsHandler m_nativeEventsHandler;
    CNativeMouseTarget m_nativeMouseTarget;
    CNativeKeyboardTarget m_nativeKeyboardTarget;
    Core::C2DPoint m_lastPosition;
    Graphics::C2DSize m_lastClientSize;
    bool m_eraseBackground = false;
    bool m_rightDown = false;
    bool m_leftDown = false;
    bool m_middleDown = false;
};

// The SetWindowPos that follows a child window's creation.
void RefreshChildWindowPosition(HWND window);

} // namespace Orvel::GUI
