/*
 * Lets a knob-like widget change its parameter by dragging, wheel, right click and keys. The mouse
 * control computes a drag from the point and position where it started, while the wheel and the
 * step keys add to the current position. Flags tell whether a control has a capture open (dragging
 * and rightHeld, or keyHeld), and the wheel and the character keys open one only when none of
 * their own control's is running. Shift is read from the events as fine mode before a step is
 * computed. Both destructors end an open gesture, so the binder must outlive the two controls.
 */
#include "Orvel/DataModel/GUIWidgets/ParamKnobControls.h"

#include "Orvel/DataModel/GUIWidgets/ParamWidgetMath.h"

namespace Orvel::DataModel::GUIWidgets
{

namespace
{

bool IsShift(const GUI::IMouseEvent& event)
{
    return event.IsModifierDown(GUI::eModifierShift);
}

} // namespace

CParamKnobMouseControl::CParamKnobMouseControl(GUI::IMouseTarget* next, GUI::ILightWidget& widget,
                                               Controls::IParamControl& control, CPushableWidgetState* state)
    : GUI::CMouseTarget(next), widget(widget), control(control), state(state)
{
}

CParamKnobMouseControl::~CParamKnobMouseControl()
{
    EndGesture();
}

void CParamKnobMouseControl::SetPushed(bool pushed)
{
    // The pushed look is optional: state may be null.
    if (state)
        state->SetPushed(pushed);
}

void CParamKnobMouseControl::EndGesture()
{
    // One EndCapture closes the gesture even when a drag and a right press are both open; with
    // neither, there is no capture to end.
    if (!dragging && !rightHeld)
        return;
    dragging = false;
    rightHeld = false;
    control.EndCapture();
    SetPushed(false);
}

void CParamKnobMouseControl::StartPress(const GUI::IMouseEvent& event)
{
    control.SetFineMode(IsShift(event));
    if (event.IsModifierDown(GUI::eModifierAlt))
    {
        // Alt resets in a complete capture and leaves dragging false, so the pointer moves that
        // follow do not change the parameter.
        control.BeginCapture();
        control.ResetToDefault();
        control.EndCapture();
        return;
    }
    dragging = true;
    // OnMouseDrag measures from this anchor instead of adding up single moves, so rounding errors
    // do not pile up.
    startPosition = control.GetParamPosition();
    referencePoint = lastPoint = event.GetPosition();
    fineAtLastEvent = control.IsFineMode();
    control.BeginCapture();
    SetPushed(true);
}

void CParamKnobMouseControl::OnLeftButtonDown(const GUI::IMouseEvent& event)
{
    StartPress(event);
    GUI::CMouseTarget::OnLeftButtonDown(event);
}

void CParamKnobMouseControl::OnLeftButtonUp(const GUI::IMouseEvent& event)
{
    control.SetFineMode(IsShift(event));
    if (dragging)
    {
        dragging = false;
        // A right press still held keeps its own capture.
        if (!rightHeld)
            control.EndCapture();
    }
    SetPushed(false);
    GUI::CMouseTarget::OnLeftButtonUp(event);
}

void CParamKnobMouseControl::OnLeftDoubleClick(const GUI::IMouseEvent& event)
{
    if (fineEditOpener)
        fineEditOpener->OpenFineEdit(control, widget, event.GetPosition());
    GUI::CMouseTarget::OnLeftDoubleClick(event);
}

void CParamKnobMouseControl::OnRightButtonDown(const GUI::IMouseEvent& event)
{
    rightHeld = true;
    control.BeginCapture();
    control.ResetToDefault();
    GUI::CMouseTarget::OnRightButtonDown(event);
}

void CParamKnobMouseControl::OnRightButtonUp(const GUI::IMouseEvent& event)
{
    if (rightHeld)
    {
        rightHeld = false;
        // A drag still running keeps the capture; OnLeftButtonUp ends it.
        if (!dragging)
            control.EndCapture();
    }
    GUI::CMouseTarget::OnRightButtonUp(event);
}

void CParamKnobMouseControl::OnMouseDrag(const GUI::IMouseEvent& event)
{
    if (dragging)
    {
        control.SetFineMode(IsShift(event));
        const bool fine = control.IsFineMode();
        // When fine mode changes in mid-drag, the drag starts afresh from the last point and the
        // present position. Applying the new factor to the whole distance since the press would
        // make the value jump.
        if (fine != fineAtLastEvent)
        {
            referencePoint = lastPoint;
            startPosition = control.GetParamPosition();
        }
        const float k = FineFactor(fine, control.GetFineRatio());
        const Core::C2DPoint p = event.GetPosition();
        if (pixelRange != 0.0f)
        {
            // Right or up raises the position; y grows downwards, hence the swapped difference.
            // With pixelRange 200 and k 1, moving 50 pixels up from 0.5 gives 0.5 + 50 x 1 / 200 =
            // 0.75.
            const float moved = horizontal ? float(p.x - referencePoint.x) : float(referencePoint.y - p.y);
            control.SetParamPosition(startPosition + moved * k / pixelRange);
        }
        fineAtLastEvent = fine;
        lastPoint = p;
    }
    GUI::CMouseTarget::OnMouseMove(event);
}

void CParamKnobMouseControl::OnMouseWheel(const GUI::IMouseWheelEvent& event)
{
    control.SetFineMode(event.IsModifierDown(GUI::eModifierShift));
    const float k = FineFactor(control.IsFineMode(), control.GetFineRatio());
    const float w = float(event.GetDelta());
    const float n = control.GetVisiblePositionsCount();
    float move = 0.0f;
    // With discrete positions a wheel unit is one whole position, whatever the fine factor: for n
    // = 5 a delta of 1 moves 1 / 4. A single position has nowhere to go, and dividing by n - 1
    // would divide by zero. With n at 0 the delta counts as pixels of pixelRange.
    if (n > 0.0f)
        move = n > 1.0f ? w / (n - 1.0f) : 0.0f;
    else if (pixelRange != 0.0f)
        move = w * k / pixelRange;
    // The wheel's own capture, unless a drag or a right press holds one.
    const bool own = !dragging && !rightHeld;
    if (own)
        control.BeginCapture();
    control.SetParamPosition(control.GetParamPosition() + move);
    if (own)
        control.EndCapture();
    // Fine mode holds for this event only; the wheel has no release that would clear it.
    control.SetFineMode(false);
    GUI::CMouseTarget::OnMouseWheel(event);
}

CParamKnobKeyboardControl::CParamKnobKeyboardControl(GUI::IKeyboardTarget* next, GUI::ILightWidget& widget,
                                                     Controls::IParamControl& control)
    : GUI::CKeyboardTarget(next), widget(widget), control(control)
{
}

CParamKnobKeyboardControl::~CParamKnobKeyboardControl()
{
    EndGesture();
}

void CParamKnobKeyboardControl::EndGesture()
{
    if (!keyHeld)
        return;
    keyHeld = false;
    control.EndCapture();
}

float CParamKnobKeyboardControl::Step() const
{
    // Worked out at each call, since OnKeyDown may have switched fine mode since the last step.
    return StepSize(control.GetVisiblePositionsCount(),
                    FineFactor(control.IsFineMode(), control.GetFineRatio()), pixelRange);
}

void CParamKnobKeyboardControl::StepBy(float steps)
{
    // The first key down opens the capture and repeats join it, so a held arrow stays one capture
    // until a key up closes it.
    if (!keyHeld)
    {
        keyHeld = true;
        control.BeginCapture();
    }
    control.SetParamPosition(control.GetParamPosition() + steps * Step());
}

void CParamKnobKeyboardControl::CharacterGesture(float steps, bool reset)
{
    // A character has no key up of its own: unless a held key's capture is
    // open, its change is a capture of its own.
    const bool own = !keyHeld;
    if (own)
        control.BeginCapture();
    if (reset)
        control.ResetToDefault();
    else
        control.SetParamPosition(control.GetParamPosition() + steps * Step());
    if (own)
        control.EndCapture();
}

void CParamKnobKeyboardControl::OnKeyDown(const GUI::IKeyEvent& event)
{
    control.SetFineMode(event.IsModifierDown(GUI::eModifierShift));
    // Repeats folded into one event count as that many steps: a count of 3 with a large step
    // factor of 10 moves 30 steps on Page Up.
    const float r = float(event.GetRepeatCount());
    // Applied to + and - only: on a reversed control + lowers the position, while arrows and page
    // keys keep their direction.
    const float reversed = control.IsReverse() ? -1.0f : 1.0f;
    switch (event.GetKey())
    {
    case GUI::eKeyUp:
    case GUI::eKeyRight:
        StepBy(r);
        break;
    case GUI::eKeyDown:
    case GUI::eKeyLeft:
        StepBy(-r);
        break;
    case GUI::eKeyPageUp:
        StepBy(r * control.GetLargeStepFactor());
        break;
    case GUI::eKeyPageDown:
        StepBy(-r * control.GetLargeStepFactor());
        break;
    case GUI::eKeyCharacter:
        switch (event.GetCharacter())
        {
        case '+':
            CharacterGesture(r * reversed, false);
            break;
        case '-':
            CharacterGesture(-r * reversed, false);
            break;
        case 'D':
        case 'd':
            CharacterGesture(0.0f, true);
            break;
        case 'E':
        case 'e':
            // A key press brings no pointer position, so the dialog opens at the widget's own
            // origin.
            if (fineEditOpener)
                fineEditOpener->OpenFineEdit(control, widget, Core::C2DPoint(0, 0));
            break;
        default:
            break;
        }
        break;
    default:
        break;
    }
    GUI::CKeyboardTarget::OnKeyDown(event);
}

void CParamKnobKeyboardControl::OnKeyUp(const GUI::IKeyEvent& event)
{
    control.SetFineMode(event.IsModifierDown(GUI::eModifierShift));
    // Shift counts as a wanted key, so releasing it while an arrow is down ends the capture too;
    // the arrow's next repeat opens another through StepBy.
    if (WantsKey(event))
        EndGesture();
    GUI::CKeyboardTarget::OnKeyUp(event);
}

// Names the keys OnKeyDown acts on, with D and E among them although they do not step. A key added
// there must be added here as well, or WantsKey leaves the decision to the base class.
bool IsValueStepKey(const GUI::IKeyEvent& event)
{
    switch (event.GetKey())
    {
    case GUI::eKeyUp:
    case GUI::eKeyDown:
    case GUI::eKeyLeft:
    case GUI::eKeyRight:
    case GUI::eKeyPageUp:
    case GUI::eKeyPageDown:
        return true;
    case GUI::eKeyCharacter:
        switch (event.GetCharacter())
        {
        case '+':
        case '-':
        case 'D':
        case 'd':
        case 'E':
        case 'e':
            return true;
        default:
            break;
        }
        break;
    default:
        break;
    }
    return false;
}

bool CParamKnobKeyboardControl::WantsKey(const GUI::IKeyEvent& event)
{
    // Shift is claimed although it changes no value, because OnKeyDown and OnKeyUp switch fine
    // mode by it.
    return event.GetKey() == GUI::eKeyShift || IsValueStepKey(event) || GUI::CKeyboardTarget::WantsKey(event);
}

} // namespace Orvel::DataModel::GUIWidgets
