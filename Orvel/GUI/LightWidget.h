#pragma once

#include <vector>

#include "Orvel/Core/Command.h"
#include "Orvel/Core/EventProvider.h"
#include "Orvel/Core/Value.h"
#include "Orvel/GUI/ILightWidget.h"
#include "Orvel/GUI/KeyboardTarget.h"
#include "Orvel/GUI/LifeToken.h"
#include "Orvel/GUI/Targets.h"

namespace Orvel::Graphics
{
class IBitmap;
}

namespace Orvel::GUI
{

// The base of every windowless widget. A derived class supplies the content
// graphics (GetGraphics) and usually its keyboard and mouse behaviour
// (GetKeyboardHandler, GetMouseHandler); the base does the tree, position,
// visibility, enable, state, focus, invalidation and the recursive drawing.
//
// Derived-class contract: the constructor builds its graphics and handlers
// and calls ConnectGraphics (or RegisterInputTargets) last; the destructor
// calls DisconnectGraphics (or UnregisterInputTargets) first. From
// ConnectGraphics on, every redraw request of the content graphics
// invalidates the widget with the same rectangle and every size change
// invalidates it whole.
//
// A widget deleted while it still has a parent leaves the parent and the
// input manager first; the area it covered is repainted when the derived
// class called DisconnectGraphics, which records its last size.
class CLightWidget : public virtual ILightWidget
{
public:
    class CLightMouseTarget;
    class CLightKeyboardTarget;
    class CRecursiveGraphics;

    // What the input manager calls: mouse events in the widget's
    // coordinates; the base keeps the state and the notifications around the
    // widget's own mouse handler.
    class CLightMouseTarget : public virtual IMouseTarget
    {
    public:
        explicit CLightMouseTarget(CLightWidget* owner) : owner(owner) {}
        ~CLightMouseTarget() override {}

        void OnLeftButtonDown(const IMouseEvent& event) override;
        void OnLeftButtonUp(const IMouseEvent& event) override;
        void OnLeftClick(const IMouseEvent& event) override;
        void OnLeftDoubleClick(const IMouseEvent& event) override;
        void OnRightButtonDown(const IMouseEvent& event) override;
        void OnRightButtonUp(const IMouseEvent& event) override;
        void OnRightClick(const IMouseEvent& event) override;
        void OnRightDoubleClick(const IMouseEvent& event) override;
        void OnMouseEnter(const IMouseEvent& event) override;
        void OnMouseMove(const IMouseEvent& event) override;
        void OnMouseHover(const IMouseEvent& event) override;
        void OnMouseLeave(const IEvent& event) override;
        void OnMouseDrag(const IMouseEvent& event) override;
        void OnMouseWheel(const IMouseWheelEvent& event) override;

    private:
        friend class CLightWidget;
        // Marks the pointer over the widget (or not) and updates the state;
        // false when that deleted the widget.
        bool SetMouseOver(bool over);

        CLightWidget* owner;
        bool mouseOver = false;
        bool autoFocus = false;
    };

    class CLightKeyboardTarget : public virtual IKeyboardTarget
    {
    public:
        explicit CLightKeyboardTarget(CLightWidget* owner) : owner(owner) {}
        ~CLightKeyboardTarget() override {}

        void OnKeyDown(const IKeyEvent& event) override;
        void OnKeyUp(const IKeyEvent& event) override;
        void OnHotKey(const IHotKeyEvent& event) override;
        bool WantsKey(const IKeyEvent& event) override;
        void OnFocusGained(const IEvent& event) override;
        void OnFocusLost(const IEvent& event) override;

    private:
        void FocusChanged(const IEvent& event, bool gained);

        CLightWidget* owner;
    };

    // Draws the owner's content and then its visible children, each moved
    // to its position and clipped to the redrawn area; in off-screen mode,
    // or at an opacity below 1, through a 32-bit cache.
    class CRecursiveGraphics : public virtual Graphics::I2DGraphics
    {
    public:
        explicit CRecursiveGraphics(CLightWidget* owner);
        CRecursiveGraphics(const CRecursiveGraphics&) = delete;
        CRecursiveGraphics& operator=(const CRecursiveGraphics&) = delete;
        ~CRecursiveGraphics() override;

        Graphics::C2DSize GetSize() const override;
        Core::IEventProvider& GetSizeEventProvider() override;
        void SetSize(const Graphics::C2DSize& size) override;
        bool IsTransparent() override;
        Core::TIArgEventProvider<const Core::C2DRectangle&>& GetRedrawEventProvider() override
        {
            return redrawEvent;
        }
        // The content's test, then the children's (hidden ones included).
        bool HitTest(const Core::C2DPoint& point) override;
        void Draw(Graphics::IDrawSurface& surface, const Graphics::ISimple2DRegion* area) override;

        bool HasCache() const { return cache != nullptr; }
        bool IsDirty() const { return dirty; }

    private:
        friend class CLightWidget;
        void OnInvalidate(const Core::C2DRectangle& rectangle);
        void DrawContentAndChildren(Graphics::IDrawSurface& surface, const Graphics::ISimple2DRegion& region);
        void DeleteCache();

        CLightWidget* owner;
        Core::TArgEventProvider<const Core::C2DRectangle&> redrawEvent;
        Core::TArgCommand<CRecursiveGraphics, const Core::C2DRectangle&> invalidateListener;
        bool offscreen = false;
        Graphics::IBitmap* cache = nullptr;
        bool dirty = true;
    };

    CLightWidget();
    CLightWidget(const CLightWidget&) = delete;
    CLightWidget& operator=(const CLightWidget&) = delete;
    ~CLightWidget() override;

    // IConstEnable, IEnable
    bool IsEnabled() const override { return enabled; }
    Core::IEventProvider& GetEnableChangedEvent() override { return enableEvent; }
    // Updates the state; does not invalidate.
    void SetEnabled(bool enabled) override;

    // IConst2DSize, I2DSize: the content graphics' size (the widget has none
    // of its own).
    Graphics::C2DSize GetSize() const override;
    // Never notified by the base; size changes show on the content graphics.
    Core::IEventProvider& GetSizeEventProvider() override { return sizeEvent; }
    void SetSize(const Graphics::C2DSize& size) override;

    // IObject
    HWND GetTopLevelHandle() override;
    void SetVisible(bool visible) override;
    bool IsVisible() override { return visible; }
    // The own flag set and the host shown; the flags of light parents are
    // not consulted.
    bool IsShown() override;
    Core::IEventProvider& GetVisibilityChangedEvent() override { return visibilityEvent; }
    void SetPosition(const Core::C2DPoint& position) override;
    void MoveBy(const Core::C2DPoint& offset) override;
    Core::C2DPoint GetPosition() override { return position; }
    // Last among the siblings (drawn on top); the focus and the pointer stay.
    void BringToFront() override;
    bool IsTranslucent() override;
    void SetFocus(bool focus) override;
    bool HasFocus() override;
    Core::IEventProvider& GetFocusChangedEvent() override { return focusEvent; }
    // Stored as given (not clamped); drawing clamps the alpha to 0..255.
    void SetOpacity(float opacity) override;
    float GetOpacity() override { return opacity; }
    Core::IEventProvider& GetOpacityChangedEvent() override { return opacityEvent; }
    // Every input event routed to the widget, after its handler ran.
    Core::TIArgEventProvider<const IEvent&>& GetNativeEvents() override { return inputEvent; }

    // IWidgetBase
    void SetAutoFocus(bool autoFocus) override;
    bool IsAutoFocus() override { return mouseTarget.autoFocus; }
    bool IsMouseOver() override { return mouseTarget.mouseOver; }
    // The point in the widget's coordinates; the content graphics decides,
    // children are not consulted.
    bool HitTest(const Core::C2DPoint& point) override;
    Core::TIArgEventProvider<const Core::C2DPoint&>& GetHoverEvent() override { return hoverEvent; }
    Core::IEventProvider& GetMouseOverChangedEvent() override { return mouseOverEvent; }
    // Only stores.
    void SetMouseSensitive(bool sensitive) override { mouseSensitive = sensitive; }
    bool IsMouseSensitive() override { return mouseSensitive; }
    void InvalidateRect(const Core::C2DRectangle& rectangle) override;
    void Invalidate() override;
    void SetCursor(const ICursor* cursor) override;
    ICursor* GetCursor() override { return cursor; }
    // Summed over the widget and all its ancestors (the root's own position
    // included); saturates at the int32 range.
    Core::C2DPoint GetPositionInRoot() override;

    // ILightWidget
    IWidget* GetHost() override;
    IInputManager* GetInputManager() override;
    // A parent that is the widget itself or lies below it is refused.
    void SetParent(ILightWidget* parent, bool owned) override;
    void SetHost(IWidget* host, IInputManager* inputManager) override;
    ILightWidget* GetParent() override { return parent; }
    // Null, the widget itself or one of its ancestors is refused.
    void AddChild(ILightWidget* child, bool owned) override;
    bool RemoveChild(ILightWidget* child) override;
    // Children that are not owned are detached (their parent cleared).
    void RemoveAllChildren() override;
    Containers::TI2WaysIterator<ILightWidget>* CreateChildIterator() override;
    const Graphics::I2DGraphics& GetGraphics() const override;
    Graphics::I2DGraphics& GetGraphics() override = 0;
    Graphics::I2DGraphics& GetRecursiveGraphics() override { return recursiveGraphics; }
    IKeyboardTarget& GetKeyboardTarget() override { return keyboardTarget; }
    IMouseTarget& GetMouseTarget() override { return mouseTarget; }
    Core::TIConstValue<IWidgetBase::EWidgetState>& GetState() override { return state; }
    void SetOffscreenMode(bool offscreen) override;
    bool IsOffscreenMode() override { return recursiveGraphics.offscreen; }

    // The screen position of the widget's top-left corner; (0, 0) without host.
    virtual Core::C2DPoint GetScreenPosition();
    // Notified at the end of every effective InvalidateRect.
    virtual Core::IEventProvider& GetRedrawRequestEventProvider() { return redrawRequestEvent; }
    // Notified with the rectangle (widget coordinates) of every effective InvalidateRect.
    virtual Core::TIArgEventProvider<const Core::C2DRectangle&>& GetRedrawAreaEventProvider()
    {
        return redrawAreaEvent;
    }
    // The widget's own behaviour; the base's do nothing.
    virtual IKeyboardTarget& GetKeyboardHandler() { return keyboardHandler; }
    virtual IMouseTarget& GetMouseHandler() { return mouseHandler; }

    // A point of the widget in screen coordinates; without host, the point
    // in the root's coordinates.
    Core::C2DPoint ToScreen(const Core::C2DPoint& point);

    // The number of children.
    size_t GetChildCount() const { return children.size(); }

    // Told by the input manager that the widget left its tree while it held
    // the pointer or the focus: the state follows and the mouse-over and
    // focus notifications run; no handler is called.
    void OnInputReleased(bool pointer, bool focus);

protected:
    void ConnectGraphics();
    void DisconnectGraphics();
    // The same two steps under the names the parameter widgets use.
    void RegisterInputTargets() { ConnectGraphics(); }
    void UnregisterInputTargets() { DisconnectGraphics(); }
    // Disabled, else mouse over, else focused, else normal.
    void UpdateState();

private:
    struct CChild
    {
        ILightWidget* widget;
        bool owned;
    };
    class CChildIterator;

    // The child's rectangle in this widget's coordinates.
    static Core::C2DRectangle ChildArea(ILightWidget& child);
    ILightWidget* GetRoot();
    long FindChild(const ILightWidget* child) const;
    bool IsDestroying() const { return destroying; }

    std::vector<CChild> children;
    bool visible = true;
    bool enabled = true;
    bool mouseSensitive = true;
    Core::C2DPoint position;
    float opacity = 1.0f;
    Core::TValue<IWidgetBase::EWidgetState> state;
    ICursor* cursor = nullptr;
    ILightWidget* parent = nullptr;
    IWidget* host = nullptr;
    IInputManager* inputManager = nullptr;
    Core::CEventProvider visibilityEvent;
    Core::CEventProvider enableEvent;
    Core::CEventProvider positionEvent;
    Core::CEventProvider redrawRequestEvent;
    Core::TArgEventProvider<const Core::C2DRectangle&> redrawAreaEvent;
    Core::CEventProvider sizeEvent;
    Core::CEventProvider mouseOverEvent;
    Core::CEventProvider focusEvent;
    Core::CEventProvider opacityEvent;
    Core::TArgEventProvider<const Core::C2DPoint&> hoverEvent;
    Core::TArgEventProvider<const IEvent&> inputEvent;
    CKeyboardTarget keyboardHandler;
    CMouseTarget mouseHandler;
    CLightMouseTarget mouseTarget;
    CLightKeyboardTarget keyboardTarget;
    CRecursiveGraphics recursiveGraphics;
    Core::TArgCommand<IWidgetBase, const Core::C2DRectangle&> redrawAreaListener;
    Core::TCommand<IWidgetBase> sizeListener;
    // Set while the graphics' listeners are registered.
    bool connected = false;
    // Set for the time a BringToFront moves the widget within its parent.
    bool reordering = false;
    // Set by the destructor: the derived part (and its graphics) is gone.
    bool destroying = false;
    // The content size recorded by DisconnectGraphics, for the destructor.
    Graphics::C2DSize lastSize;
    CLifeToken lifeToken;

    friend class CRecursiveGraphics;
};

} // namespace Orvel::GUI
