#pragma once

#include "Orvel/Core/2DPoint.h"
#include "Orvel/DataModel/Controls/ParamViewer.h"
#include "Orvel/DataModel/GUIWidgets/ParamFineEditOpener.h"
#include "Orvel/DataModel/GUIWidgets/WidgetStates.h"
#include "Orvel/GUI/ILightWidget.h"
#include "Orvel/GUI/KeyboardTarget.h"
#include "Orvel/GUI/Targets.h"

namespace Orvel::DataModel::GUIWidgets
{

// The keys that step or reset a value control: the arrows, Page Up and Down,
// '+', '-', 'D' (default) and 'E' (fine edit), either case.
bool IsValueStepKey(const GUI::IKeyEvent& event);

// The mouse behaviour of knobs, sliders and text controls: a vertical (or
// horizontal) drag over 'pixel range' pixels covers the whole range, Shift
// divides the motion by the binder's fine ratio, the wheel steps, Alt+click
// and a right press reset to the default. Every gesture is one capture on
// the binder. Each handler passes its event on to the next target.
class CParamKnobMouseControl : public GUI::CMouseTarget
{
public:
    // Nothing is owned; 'state' may be null.
    CParamKnobMouseControl(GUI::IMouseTarget* next, GUI::ILightWidget& widget,
                           Controls::IParamControl& control, CPushableWidgetState* state);
    ~CParamKnobMouseControl() override;

    void SetPixelRange(float range) { pixelRange = range; }
    float GetPixelRange() const { return pixelRange; }
    void SetHorizontal(bool h) { horizontal = h; }
    bool IsHorizontal() const { return horizontal; }
    // A double click opens the fine-edit dialog at the click through the
    // opener (not owned; null: none).
    void SetFineEditOpener(IParamFineEditOpener* opener) { fineEditOpener = opener; }
    bool IsDragging() const { return dragging; }

    // Closes a gesture that is still open (drag or right press): the
    // capture ends and the pushed flag is cleared. The widget calls it when
    // it is disabled, hidden or destroyed.
    void EndGesture();

    void OnLeftButtonDown(const GUI::IMouseEvent& event) override;
    void OnLeftButtonUp(const GUI::IMouseEvent& event) override;
    void OnLeftDoubleClick(const GUI::IMouseEvent& event) override;
    void OnRightButtonDown(const GUI::IMouseEvent& event) override;
    void OnRightButtonUp(const GUI::IMouseEvent& event) override;
    void OnMouseDrag(const GUI::IMouseEvent& event) override;
    void OnMouseWheel(const GUI::IMouseWheelEvent& event) override;

protected:
    // The knob's press without passing the event on (the slider adds its jump).
    void StartPress(const GUI::IMouseEvent& event);

    GUI::ILightWidget& widget;
    Controls::IParamControl& control;
    CPushableWidgetState* state;

private:
    void SetPushed(bool pushed);

    bool dragging = false;
    bool rightHeld = false;
    bool fineAtLastEvent = false;
    Core::C2DPoint referencePoint;
    Core::C2DPoint lastPoint;
    float startPosition = 0.0f;
    float pixelRange = 60.0f;
    bool horizontal = false;
    IParamFineEditOpener* fineEditOpener = nullptr;
};

// The keyboard behaviour of knobs, sliders and text controls: arrows step by
// one position (or k / pixel range), pages by the binder's page factor, "+"
// and "-" follow the value, "D" resets. A key's capture lasts from its first
// key down to its key up; a character's change is a capture of its own.
class CParamKnobKeyboardControl : public GUI::CKeyboardTarget
{
public:
    CParamKnobKeyboardControl(GUI::IKeyboardTarget* next, GUI::ILightWidget& widget,
                              Controls::IParamControl& control);
    ~CParamKnobKeyboardControl() override;

    void SetPixelRange(float range) { pixelRange = range; }
    float GetPixelRange() const { return pixelRange; }
    // "E" opens the fine-edit dialog at the widget's top-left corner through
    // the opener (not owned; null: none).
    void SetFineEditOpener(IParamFineEditOpener* opener) { fineEditOpener = opener; }

    // Ends a key's capture that is still open.
    void EndGesture();

    void OnKeyDown(const GUI::IKeyEvent& event) override;
    void OnKeyUp(const GUI::IKeyEvent& event) override;
    bool WantsKey(const GUI::IKeyEvent& event) override;

private:
    float Step() const;
    void StepBy(float steps);
    void CharacterGesture(float steps, bool reset);

    GUI::ILightWidget& widget;
    Controls::IParamControl& control;
    float pixelRange = 60.0f;
    bool keyHeld = false;
    IParamFineEditOpener* fineEditOpener = nullptr;
};

} // namespace Orvel::DataModel::GUIWidgets
