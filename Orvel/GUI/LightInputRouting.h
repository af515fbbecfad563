#pragma once

#include <cstddef>
#include <vector>

#include "Orvel/Core/2DPoint.h"
#include "Orvel/GUI/IEvent.h"
#include "Orvel/GUI/ILightWidget.h"
#include "Orvel/GUI/ITargets.h"
#include "Orvel/GUI/LifeToken.h"

// The input bookkeeping of a tree of light widgets hosted by one native
// widget: which widget has the keyboard focus, which one captured the mouse
// and which one the pointer is over, and how native mouse and keyboard
// events reach them. Nothing here needs a window: the light-widget adapter
// plugs these objects into its native widget.

namespace Orvel::GUI
{

namespace Private
{

// A mouse event moved by an offset: its position is the source's plus the
// offset, everything else is the source's.
class CTranslatedMouseEvent : public virtual IMouseEvent
{
public:
    CTranslatedMouseEvent(const IMouseEvent& source, const Core::C2DPoint& offset)
        : offset(offset), source(&source)
    {
    }
    ~CTranslatedMouseEvent() override {}

    INativeEvent& GetNativeEvent() const override { return source->GetNativeEvent(); }
    Core::C2DPoint GetPosition() const override;
    bool IsModifierDown(int modifier) const override { return source->IsModifierDown(modifier); }
    bool IsButtonDown(int button) const override { return source->IsButtonDown(button); }
    bool IsAnyButtonDown() const override { return source->IsAnyButtonDown(); }

private:
    Core::C2DPoint offset;
    const IMouseEvent* source;
};

// An event without a native message behind it: every native query answers
// 0 and storing a result does nothing. Focus changes that the input manager
// makes itself carry it.
class CDummyEvent : public virtual IEvent, public virtual INativeEvent
{
public:
    ~CDummyEvent() override {}
    INativeEvent& GetNativeEvent() const override { return const_cast<CDummyEvent&>(*this); }
    uint32_t GetMessage() const override { return 0; }
    WPARAM GetWParam() const override { return 0; }
    LPARAM GetLParam() const override { return 0; }
    HWND GetHandle() const override { return nullptr; }
    LRESULT GetResult() const override { return 0; }
    void SetResult(LRESULT) override {}
};

} // namespace Private

// The light widget under a point, searched from w (p in w's coordinates):
// the topmost shown child whose rectangle holds p strictly inside (edge
// lines excluded) is searched first; otherwise w itself when it is enabled,
// mouse-sensitive and its hit test says yes. Null when none.
ILightWidget* FindLightWidgetAt(ILightWidget* w, const Core::C2DPoint& p);

class CLightMouseRouter;

// Focus, capture and the pointer's widget of one tree. Every pointer it
// keeps refers to a widget of the tree: a widget that leaves the tree or is
// destroyed is forgotten first (ReleaseWidget), so no event reaches it
// through the manager afterwards.
class CLightInputManager : public virtual IInputManager
{
public:
    // focusHolder: the native object whose keyboard focus follows the light
    // focus (the adapter; may be null).
    explicit CLightInputManager(IObject* focusHolder) : focusHolder(focusHolder) {}
    CLightInputManager(const CLightInputManager&) = delete;
    CLightInputManager& operator=(const CLightInputManager&) = delete;
    ~CLightInputManager() override {}

    ILightWidget* SetFocus(ILightWidget* widget) override;
    ILightWidget* GetFocus() override { return focus; }
    ILightWidget* SetCapture(ILightWidget* widget) override;
    ILightWidget* GetCapture() override { return capture; }
    bool IsCapture(ILightWidget* widget) override { return widget && widget == capture; }
    void ReleaseWidget(ILightWidget* widget, bool destroyed) override;

    // The widget the pointer is over (the last one entered and not left).
    ILightWidget* GetHover() const { return hover; }
    void SetHover(ILightWidget* widget) { hover = widget; }

    // The root of the tree. It is forgotten (null) once it leaves the tree:
    // destroyed, or hosted or parented elsewhere.
    void SetRoot(ILightWidget* widget);
    ILightWidget* GetRoot() const { return root; }
    // Whether the root that was forgotten was destroyed (not moved).
    bool WasRootDestroyed() const { return rootDestroyed; }

    // Marks the widget that an event is being delivered to; the router asks
    // IsDispatchTargetGone after each call into it. Dispatches nest.
    class CDispatch
    {
    public:
        CDispatch(CLightInputManager& manager, ILightWidget* target);
        ~CDispatch();
        CDispatch(const CDispatch&) = delete;
        CDispatch& operator=(const CDispatch&) = delete;
        // Whether the target left the tree (or was destroyed) since, or the
        // manager itself was destroyed.
        bool IsGone() const { return !IsManagerAlive() || manager.dispatches[index].gone; }
        // False once a handler destroyed the manager (with its host): the
        // caller then touches neither the manager nor itself any more.
        bool IsManagerAlive() const { return managerLife.IsAlive(); }

    private:
        CLightInputManager& manager;
        CLifeToken::CWatch managerLife;
        std::size_t index;
    };

private:
    IObject* focusHolder;
    ILightWidget* root = nullptr;
    bool rootDestroyed = false;
    ILightWidget* focus = nullptr;
    ILightWidget* capture = nullptr;
    ILightWidget* hover = nullptr;
    // The widgets that events are being delivered to, innermost last.
    struct CDispatchEntry
    {
        ILightWidget* target;
        bool gone;
    };
    std::vector<CDispatchEntry> dispatches;
    CLifeToken life;
};

// Routes the host's native mouse events (in the host's client coordinates,
// the root lying at (0, 0)) to the light widgets, translated into each
// widget's coordinates. Buttons capture the widget they pressed on; the
// wheel goes to the focus widget.
class CLightMouseRouter : public virtual IMouseTarget
{
public:
    // The root is kept by the input manager (SetRoot), which forgets it when
    // it leaves the tree.
    CLightMouseRouter(ILightWidget* root, CLightInputManager& inputManager) : inputManager(inputManager)
    {
        inputManager.SetRoot(root);
    }
    ~CLightMouseRouter() override {}

    void SetRoot(ILightWidget* newRoot) { inputManager.SetRoot(newRoot); }

    void OnLeftButtonDown(const IMouseEvent& event) override { ButtonDown(event, false); }
    void OnLeftButtonUp(const IMouseEvent& event) override { ButtonUp(event, false); }
    // Clicks are made from the button-up.
    void OnLeftClick(const IMouseEvent&) override {}
    void OnLeftDoubleClick(const IMouseEvent& event) override { DoubleClick(event, false); }
    void OnRightButtonDown(const IMouseEvent& event) override { ButtonDown(event, true); }
    void OnRightButtonUp(const IMouseEvent& event) override { ButtonUp(event, true); }
    void OnRightClick(const IMouseEvent&) override {}
    void OnRightDoubleClick(const IMouseEvent& event) override { DoubleClick(event, true); }
    void OnMouseEnter(const IMouseEvent& event) override;
    void OnMouseMove(const IMouseEvent& event) override;
    void OnMouseHover(const IMouseEvent& event) override;
    void OnMouseLeave(const IEvent& event) override;
    void OnMouseDrag(const IMouseEvent& event) override;
    void OnMouseWheel(const IMouseWheelEvent& event) override;

private:
    // The capture widget, else the widget under the point.
    ILightWidget* CaptureOrFind(const Core::C2DPoint& p);
    ILightWidget* Find(const Core::C2DPoint& p);
    void ButtonDown(const IMouseEvent& event, bool right);
    void ButtonUp(const IMouseEvent& event, bool right);
    void DoubleClick(const IMouseEvent& event, bool right);

    CLightInputManager& inputManager;
};

// Passes keys to the focus widget; the host's loss of the keyboard focus
// clears the light focus.
class CLightKeyboardRouter : public virtual IKeyboardTarget
{
public:
    explicit CLightKeyboardRouter(CLightInputManager& inputManager) : inputManager(inputManager) {}
    ~CLightKeyboardRouter() override {}

    void OnKeyDown(const IKeyEvent& event) override;
    void OnKeyUp(const IKeyEvent& event) override;
    void OnHotKey(const IHotKeyEvent& event) override;
    // False without a focus widget (the key then goes to the parent window).
    bool WantsKey(const IKeyEvent& event) override;
    void OnFocusGained(const IEvent& event) override;
    void OnFocusLost(const IEvent& event) override;

private:
    CLightInputManager& inputManager;
};

} // namespace Orvel::GUI
