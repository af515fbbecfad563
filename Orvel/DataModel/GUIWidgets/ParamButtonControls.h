#pragma once

#include "Orvel/DataModel/Controls/ParamViewer.h"
#include "Orvel/DataModel/GUIWidgets/WidgetStates.h"
#include "Orvel/GUI/ILightWidget.h"
#include "Orvel/GUI/KeyboardTarget.h"
#include "Orvel/GUI/Targets.h"

namespace Orvel::DataModel::GUIWidgets
{

// The input of parameter buttons: a click (or Enter, an arrow or a page key)
// advances the parameter to its next position, after the last one back to
// the first when looping. Releasing outside the widget cancels the step.
// Every press is one capture on the binder. Mouse and keyboard target at once;
// every handler passes its event on.
class CButtonUserControl : public GUI::CMouseTarget, public GUI::CKeyboardTarget
{
public:
    // Nothing is owned.
    CButtonUserControl(GUI::IMouseTarget* nextMouse, GUI::IKeyboardTarget* nextKeys,
                       GUI::ILightWidget& widget, Controls::IParamControl& control,
                       CPushableWidgetState& state);
    ~CButtonUserControl() override;

    void SetLoop(bool loop) { this->loop = loop; }
    bool IsLoop() const { return loop; }

    // Pushes or releases; a release with 'commit' steps the parameter.
    void SetPushed(bool pushed, bool commit);
    // Closes an open press without a step (disabled, hidden, destroyed).
    void EndGesture();

    void OnLeftButtonDown(const GUI::IMouseEvent& event) override;
    void OnLeftButtonUp(const GUI::IMouseEvent& event) override;
    void OnLeftDoubleClick(const GUI::IMouseEvent& event) override;
    void OnRightButtonDown(const GUI::IMouseEvent& event) override;
    void OnRightButtonUp(const GUI::IMouseEvent& event) override;
    void OnMouseEnter(const GUI::IMouseEvent& event) override;
    void OnMouseLeave(const GUI::IEvent& event) override;

    void OnKeyDown(const GUI::IKeyEvent& event) override;
    void OnKeyUp(const GUI::IKeyEvent& event) override;
    bool WantsKey(const GUI::IKeyEvent& event) override;

private:
    void LeftDown(const GUI::IMouseEvent& event);
    void LeftUp(const GUI::IMouseEvent& event);

    GUI::ILightWidget& widget;
    Controls::IParamControl& control;
    CPushableWidgetState& state;
    bool pushedWhenLeft = false;
    bool rightHeld = false;
    bool loop = true;
};

// The input of toggle switches: the parameter sits at position 1 exactly
// while the switch is held (mouse, Enter, an arrow or a page key) and goes
// back to 0 on release, on leaving the widget and when the press is ended.
class CToggleSwitchUserControl : public GUI::CMouseTarget, public GUI::CKeyboardTarget
{
public:
    CToggleSwitchUserControl(GUI::IMouseTarget* nextMouse, GUI::IKeyboardTarget* nextKeys,
                             GUI::ILightWidget& widget, Controls::IParamControl& control,
                             CPushableWidgetState& state);
    ~CToggleSwitchUserControl() override;

    void Press();
    void Release();
    bool IsPressed() const { return pressed; }
    // Releases an open press (disabled, hidden, destroyed).
    void EndGesture();

    void OnLeftButtonDown(const GUI::IMouseEvent& event) override;
    void OnLeftButtonUp(const GUI::IMouseEvent& event) override;
    void OnLeftDoubleClick(const GUI::IMouseEvent& event) override;
    void OnMouseEnter(const GUI::IMouseEvent& event) override;
    void OnMouseLeave(const GUI::IEvent& event) override;

    void OnKeyDown(const GUI::IKeyEvent& event) override;
    void OnKeyUp(const GUI::IKeyEvent& event) override;
    bool WantsKey(const GUI::IKeyEvent& event) override;

private:
    GUI::ILightWidget& widget;
    Controls::IParamControl& control;
    CPushableWidgetState& state;
    bool pressed = false;
    bool pressedWhenLeft = false;
};

} // namespace Orvel::DataModel::GUIWidgets
