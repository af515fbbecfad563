#pragma once

#include "Orvel/Core/Command.h"
#include "Orvel/Core/Ownership.h"
#include "Orvel/GUI/ILightWidget.h"
#include "Orvel/GUI/LightInputRouting.h"
#include "Orvel/GUI/Targets.h"
#include "Orvel/GUI/Widget_win32.h"

namespace Orvel::GUI
{

// The native child widget that hosts a tree of light widgets: it paints the
// root's recursive graphics (through a 32-bit off-screen buffer), lets the
// mouse through wherever no light widget can be hit, and routes its mouse and
// keyboard events to the light widgets in their own coordinates. Its size and
// enable state follow the root's and the other way round.
class CLightWidgetAdapter : public CWidget, private CWidgetEventsTarget
{
public:
    using CInputManager = CLightInputManager;
    using CMouseTarget = CLightMouseRouter;
    using CKeyboardTarget = CLightKeyboardRouter;

    // The root becomes the root of a hosted tree (it leaves any parent); the
    // adapter deletes it when owned, and otherwise detaches it when it goes.
    CLightWidgetAdapter(ILightWidget* root, bool owned);
    ~CLightWidgetAdapter() override;

    // Creates the window as a child of the parent's window (clipped children,
    // double clicks); false without a parent window.
    bool CreateInWidget(IWidget* parent) override;

    Graphics::I2DGraphics* GetGraphics() override;
    IWidgetEventsTarget& GetEventsTarget() override { return *this; }
    IMouseTarget& GetMouseTarget() override { return mouseRouter; }
    IKeyboardTarget& GetKeyboardTarget() override { return keyboardRouter; }
    // True only where a light widget can be hit.
    bool HitTestPoint(const Core::C2DPoint& point) override;

    // Passed to the root, then stored.
    void SetMouseSensitive(bool sensitive) override;
    // The root's cursor is the one shown over the whole adapter.
    void SetCursor(const ICursor* cursor) override;
    ICursor* GetCursor() override;

    // Null once the root has left the tree (destroyed, or hosted or parented
    // elsewhere): the adapter then paints and routes nothing.
    virtual ILightWidget* GetRootWidget() { return LiveRoot(); }
    CInputManager& GetInputManager() { return inputManager; }

private:
    // Notifications of its own window.
    void OnSize(const ISizeEvent& event) override;
    void OnEnable(const IEnableEvent& event) override;

    ILightWidget* LiveRoot() const;
    void OnRootSizeChanged();
    void OnRootEnableChanged();

    Core::TOwnership<ILightWidget> root;
    CLightInputManager inputManager;
    CLightMouseRouter mouseRouter;
    CLightKeyboardRouter keyboardRouter;
    Core::TCommand<CLightWidgetAdapter> sizeListener;
    Core::TCommand<CLightWidgetAdapter> enableListener;
};

} // namespace Orvel::GUI
