#pragma once

#include "Orvel/Core/ConnectablePointer.h"
#include "Orvel/DataModel/GUIWidgets/WidgetStates.h"
#include "Orvel/DataModel/Objects/Action.h"
#include "Orvel/GUI/ILightWidget.h"
#include "Orvel/GUI/KeyboardTarget.h"
#include "Orvel/GUI/LifeToken.h"
#include "Orvel/GUI/Targets.h"

namespace Orvel::DataModel::GUIWidgets
{

typedef Core::TConnectablePointer<Objects::IConstAction> TActionPointer;

// The input of action buttons: a left click released over the widget, or
// Return pressed and released while the widget has the keyboard, runs the
// action once. A press dragged off the widget shows released and runs
// nothing unless it comes back before the release. Every handler passes its
// event on to the next target afterwards.
class CActionButtonUserControl : public GUI::CMouseTarget, public GUI::CKeyboardTarget
{
public:
    // Nothing is owned.
    CActionButtonUserControl(GUI::IMouseTarget* nextMouse, GUI::IKeyboardTarget* nextKeys,
                             GUI::IWidgetBase& widget, TActionPointer& action, CPushableWidgetState& state);
    ~CActionButtonUserControl() override {}

    // Releases an open press without running the action.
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
    void Press();
    // False when the action's run destroyed this control (and its widget):
    // the caller then touches nothing of it.
    bool Release(bool over);
    // Runs the action unless the widget or the action is disabled; false as
    // Release.
    bool Run();

    GUI::IWidgetBase& widget;
    TActionPointer& action;
    CPushableWidgetState& state;
    bool pushedOnLeave = false;
    GUI::CLifeToken lifeToken;
};

} // namespace Orvel::DataModel::GUIWidgets
