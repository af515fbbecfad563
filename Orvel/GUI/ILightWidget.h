#pragma once

#include "Orvel/Containers/Iterator.h"
#include "Orvel/Core/Value.h"
#include "Orvel/GUI/ITargets.h"
#include "Orvel/GUI/IWidget.h"
#include "Orvel/Graphics/I2DGraphics.h"

namespace Orvel::GUI
{

class IInputManager;

// A windowless widget: it lives in a tree of light widgets that one native
// widget (its host) draws, hit-tests and feeds with input. Positions are in
// the parent's coordinates; a root's coordinates are the host's client
// coordinates. A widget's size is the size of its content graphics.
class ILightWidget : public virtual IWidgetBase
{
public:
    // The native widget that hosts the tree (asked of the root); null when
    // the widget is not placed in a hosted tree.
    virtual IWidget* GetHost() = 0;
    // The tree's input manager, found like the host.
    virtual IInputManager* GetInputManager() = 0;
    // Moves the widget under another parent (or none). Only a root keeps a
    // host and an input manager: both are cleared in every case.
    virtual void SetParent(ILightWidget* parent, bool owned) = 0;
    // Makes the widget the root of a tree hosted by a native widget; the
    // widget leaves its parent first.
    virtual void SetHost(IWidget* host, IInputManager* inputManager) = 0;
    // Null for a root.
    virtual ILightWidget* GetParent() = 0;
    // Appends the child (drawn last, on top); a child that is already there
    // only gets the new owned flag.
    virtual void AddChild(ILightWidget* child, bool owned) = 0;
    // Whether the widget owned the child; the child is never deleted here.
    virtual bool RemoveChild(ILightWidget* child) = 0;
    // Deletes the owned children.
    virtual void RemoveAllChildren() = 0;
    // Over the children, first to last; the caller deletes it. The children
    // must not change while it is in use.
    virtual Containers::TI2WaysIterator<ILightWidget>* CreateChildIterator() = 0;
    // The content graphics: what the widget itself draws.
    virtual const Graphics::I2DGraphics& GetGraphics() const = 0;
    virtual Graphics::I2DGraphics& GetGraphics() = 0;
    // Draws the content, then every visible child.
    virtual Graphics::I2DGraphics& GetRecursiveGraphics() = 0;
    // The targets the input manager calls.
    virtual IKeyboardTarget& GetKeyboardTarget() = 0;
    virtual IMouseTarget& GetMouseTarget() = 0;
    // The visual state (IWidgetBase::EWidgetState); its event fires on every change.
    virtual Core::TIConstValue<IWidgetBase::EWidgetState>& GetState() = 0;
    // Draws the widget and its subtree through an off-screen cache that is
    // redrawn only after an invalidation; off frees the cache.
    virtual void SetOffscreenMode(bool offscreen) = 0;
    virtual bool IsOffscreenMode() = 0;

    // The same switch under the name the skins use.
    void SetBuffered(bool buffered) { SetOffscreenMode(buffered); }

    ~ILightWidget() override {}
};

// Which light widget of a hosted tree has the keyboard focus and which one
// has captured the mouse.
class IInputManager
{
public:
    // Returns the previous focus widget.
    virtual ILightWidget* SetFocus(ILightWidget* widget) = 0;
    virtual ILightWidget* GetFocus() = 0;
    // Only stores; returns the previous capture widget.
    virtual ILightWidget* SetCapture(ILightWidget* widget) = 0;
    virtual ILightWidget* GetCapture() = 0;
    virtual bool IsCapture(ILightWidget* widget) = 0;
    virtual ~IInputManager() {}
    // The widget and its subtree leave the tree (destroyed: the widget is
    // being destroyed): the manager forgets them as focus, capture and
    // pointer widgets, so that no event reaches them through it any more. A
    // living widget that held the focus or the pointer gets no input event
    // for it: only its state and its focus and mouse-over notifications
    // follow. (After the destructor: the slots before it keep their order.)
    virtual void ReleaseWidget(ILightWidget* widget, bool destroyed) = 0;
};

} // namespace Orvel::GUI
