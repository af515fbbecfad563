/*
 * Turns mouse and keyboard input on a pad into position changes of three binders, x, y and z. The
 * mouse and the keyboard control each hold a CPadCaptures, which puts changes inside captures and
 * lets overlapping gestures share one. The wheel and key handlers set the fine mode from Shift
 * first, because the visible counts they read depend on it, then work out a step, take the capture
 * and write the position. Drags, right presses and held keys keep their captures across events
 * until the button up, the key up or EndGesture.
 */
#include "Orvel/DataModel/GUIWidgets/ScratchPadControls.h"

#include "Orvel/DataModel/GUIWidgets/ParamKnobControls.h"
#include "Orvel/DataModel/GUIWidgets/ParamWidgetMath.h"

namespace Orvel::DataModel::GUIWidgets
{

using ScratchPad::eX;
using ScratchPad::eY;
using ScratchPad::eZ;

namespace
{

// The gestures of the input controls, as capture bits.
constexpr uint32_t kDragGesture = 1u;
// Each gesture has a bit of its own, because Begin adds it to one mask per axis and End clears it
// again; with a shared bit, one gesture could release the capture of another.
constexpr uint32_t kRightGesture = 2u;
constexpr uint32_t kSingleGesture = 4u; // wheel, Alt+click, a character
constexpr uint32_t kKeyGesture = 8u;

constexpr ScratchPad::EAxis kAxes[ScratchPad::AxisCount] = {eX, eY, eZ};

} // namespace

CPadCaptures::CPadCaptures(Controls::IParamControl& x, Controls::IParamControl& y, Controls::IParamControl& z)
    : controls{&x, &y, &z}
{
}

CPadCaptures::~CPadCaptures()
{
    for (ScratchPad::EAxis axis : kAxes)
        if (gestures[axis] != 0)
        {
            gestures[axis] = 0;
            if (owned[axis])
            {
                owned[axis] = false;
                controls[axis]->EndCapture();
            }
        }
}

void CPadCaptures::Begin(ScratchPad::EAxis axis, uint32_t gesture)
{
    if ((gestures[axis] & gesture) != 0)
        return;
    // Only a gesture that finds the axis free decides about ownership; a later one just adds its
    // bit. A right press (2) during a drag (1) gives 3, and the capture begun by the drag serves
    // both.
    const bool first = gestures[axis] == 0;
    gestures[axis] |= gesture;
    if (!first)
        return;
    // A disabled binder moves nothing: no capture marks either.
    owned[axis] = controls[axis]->IsEnabled() && !controls[axis]->IsCaptured();
    if (owned[axis])
        controls[axis]->BeginCapture();
}

void CPadCaptures::End(ScratchPad::EAxis axis, uint32_t gesture)
{
    if ((gestures[axis] & gesture) == 0)
        return;
    // Taking the drag bit 1 out of 3 leaves 2, so the capture stays; taking out 2 as well leaves 0
    // and releases it, provided this object began it.
    gestures[axis] &= ~gesture;
    if (gestures[axis] != 0 || !owned[axis])
        return;
    // Cleared before the call, so code that runs in response to EndCapture finds the axis already
    // free.
    owned[axis] = false;
    controls[axis]->EndCapture();
}

void CPadCaptures::EndGesture(uint32_t gesture)
{
    for (ScratchPad::EAxis axis : kAxes)
        End(axis, gesture);
}

namespace
{

bool IsShift(const GUI::IMouseEvent& event)
{
    return event.IsModifierDown(GUI::eModifierShift);
}

} // namespace

CScratchPadMouseControl::CScratchPadMouseControl(GUI::IMouseTarget* next, GUI::ILightWidget& widget,
                                                 Controls::IParamControl& x, Controls::IParamControl& y,
                                                 Controls::IParamControl& z)
    : GUI::CMouseTarget(next), widget(widget), x(x), y(y), z(z), captures(x, y, z)
{
}

CScratchPadMouseControl::~CScratchPadMouseControl()
{
    EndGesture();
}

void CScratchPadMouseControl::EndGesture()
{
    // With both flags cleared, a drag event or button up that still arrives finds nothing to move
    // or end. The single gesture is not listed, as it ends inside the handler that began it.
    dragging = false;
    rightHeld = false;
    captures.EndGesture(kDragGesture);
    captures.EndGesture(kRightGesture);
}

void CScratchPadMouseControl::SetDragFineMode(bool fine)
{
    x.SetFineMode(fine);
    y.SetFineMode(fine);
}

void CScratchPadMouseControl::OnLeftButtonDown(const GUI::IMouseEvent& event)
{
    if (event.IsModifierDown(GUI::eModifierAlt))
    {
        // All three captures open before the first reset and close after the last, so the resets
        // overlap as one change. This branch does not start a drag.
        for (ScratchPad::EAxis axis : kAxes)
            captures.Begin(axis, kSingleGesture);
        x.ResetToDefault();
        y.ResetToDefault();
        z.ResetToDefault();
        captures.EndGesture(kSingleGesture);
    }
    else
    {
        dragging = true;
        // The drag is measured from these positions and the press point, not from event to event,
        // so the rounding of a stepped binder does not add up over many small moves.
        startX = x.GetParamPosition();
        startY = y.GetParamPosition();
        startPoint = lastPoint = event.GetPosition();
        SetDragFineMode(IsShift(event));
        lastFine = x.IsFineMode() || y.IsFineMode();
        captures.Begin(eX, kDragGesture);
        captures.Begin(eY, kDragGesture);
    }
    GUI::CMouseTarget::OnLeftButtonDown(event);
}

void CScratchPadMouseControl::OnMouseDrag(const GUI::IMouseEvent& event)
{
    if (dragging)
    {
        SetDragFineMode(IsShift(event));
        // One binder in fine mode makes the whole drag fine, yet each axis is divided by its own
        // ratio.
        const bool fine = x.IsFineMode() || y.IsFineMode();
        if (fine != lastFine)
        {
            // Toggling Shift continues from where the values are: no jump.
            startPoint = lastPoint;
            startX = x.GetParamPosition();
            startY = y.GetParamPosition();
        }
        const float fx = FineFactor(fine, x.GetFineRatio());
        const float fy = FineFactor(fine, y.GetFineRatio());
        const Core::C2DPoint p = event.GetPosition();
        // With a range of 40, a start of 0.5 and 10 pixels to the right, x becomes 10 / 40 + 0.5 =
        // 0.75; in fine mode with a ratio of 10 it becomes 0.525. A range of 0 leaves the axis
        // alone instead of dividing by it.
        if (xPixelRange != 0.0f)
            x.SetParamPosition(float(p.x - startPoint.x) / xPixelRange * fx + startX);
        if (yPixelRange != 0.0f)
            y.SetParamPosition(float(startPoint.y - p.y) / yPixelRange * fy + startY);
        lastFine = fine;
        lastPoint = p;
    }
    GUI::CMouseTarget::OnMouseDrag(event);
}

void CScratchPadMouseControl::OnLeftButtonUp(const GUI::IMouseEvent& event)
{
    if (dragging)
    {
        dragging = false;
        captures.EndGesture(kDragGesture);
    }
    SetDragFineMode(IsShift(event));
    GUI::CMouseTarget::OnLeftButtonUp(event);
}

void CScratchPadMouseControl::OnLeftDoubleClick(const GUI::IMouseEvent& event)
{
    if (fineEdit && fineEditOpener)
        fineEditOpener->OpenFineEdit(z, widget, event.GetPosition());
    GUI::CMouseTarget::OnLeftDoubleClick(event);
}

void CScratchPadMouseControl::OnRightButtonDown(const GUI::IMouseEvent& event)
{
    rightHeld = true;
    // These captures stay open until the right button comes up or EndGesture runs, unlike those of
    // the Alt+click reset.
    captures.Begin(eX, kRightGesture);
    x.ResetToDefault();
    captures.Begin(eY, kRightGesture);
    y.ResetToDefault();
    captures.Begin(eZ, kRightGesture);
    z.ResetToDefault();
    GUI::CMouseTarget::OnRightButtonDown(event);
}

void CScratchPadMouseControl::OnRightButtonUp(const GUI::IMouseEvent& event)
{
    if (rightHeld)
    {
        rightHeld = false;
        captures.EndGesture(kRightGesture);
    }
    GUI::CMouseTarget::OnRightButtonUp(event);
}

void CScratchPadMouseControl::OnMouseWheel(const GUI::IMouseWheelEvent& event)
{
    z.SetFineMode(event.IsModifierDown(GUI::eModifierShift));
    const float f = FineFactor(z.IsFineMode(), z.GetFineRatio());
    // Whole notches (the event truncates toward zero).
    const float d = float(event.GetDelta());
    const float c = z.GetVisiblePositionsCount();
    // One notch moves a binder with a count of 5 by 1 / 4 = 0.25. Without positions and with a
    // wheel range of 40, a delta of -2 gives -0.05, times the fine factor.
    float step = 0.0f;
    if (c > 0.0f)
    {
        // In fine mode the count already holds the fine positions. A single
        // position has no step.
        if (c > 1.0f)
            step = d / (c - 1.0f);
    }
    else if (wheelRange != 0.0f)
        step = d / wheelRange * f;
    // No step, no gesture: a write of the same position would still move a
    // single-position binder to its first value.
    if (step != 0.0f)
    {
        captures.Begin(eZ, kSingleGesture);
        z.SetParamPosition(z.GetParamPosition() + step);
        captures.End(eZ, kSingleGesture);
    }
    // A wheel turn has no release event that could switch fine mode off later.
    z.SetFineMode(false);
    GUI::CMouseTarget::OnMouseWheel(event);
}

CScratchPadKeyboardControl::CScratchPadKeyboardControl(GUI::IKeyboardTarget* next, GUI::ILightWidget& widget,
                                                       Controls::IParamControl& x, Controls::IParamControl& y,
                                                       Controls::IParamControl& z)
    : GUI::CKeyboardTarget(next), widget(widget), captures(x, y, z), controls{&x, &y, &z}
{
}

CScratchPadKeyboardControl::~CScratchPadKeyboardControl()
{
    EndGesture();
}

void CScratchPadKeyboardControl::EndGesture()
{
    captures.EndGesture(kKeyGesture);
}

void CScratchPadKeyboardControl::SetFineModes(bool fine)
{
    for (Controls::IParamControl* control : controls)
        control->SetFineMode(fine);
}

// The body needs the GUIWidgets:: prefix: inside the class the plain name finds this one-argument
// method, which hides the free function.
float CScratchPadKeyboardControl::StepSize(ScratchPad::EAxis axis)
{
    Controls::IParamControl& control = *controls[axis];
    // The count reflects fine mode already; a single position has no step.
    return GUIWidgets::StepSize(control.GetVisiblePositionsCount(),
                                FineFactor(control.IsFineMode(), control.GetFineRatio()), ranges[axis]);
}

void CScratchPadKeyboardControl::StepBy(ScratchPad::EAxis axis, float steps)
{
    Controls::IParamControl& control = *controls[axis];
    // With a count of 5 a step is 0.25, so 2 steps move 0.5; without positions and with a range of
    // 40, 2 steps move 0.05 outside fine mode.
    const float move = StepSize(axis) * steps;
    if (move == 0.0f)
        return;
    // A repeated key down finds its bit already set, so a held key stays within one capture.
    captures.Begin(axis, kKeyGesture);
    control.SetParamPosition(control.GetParamPosition() + move);
}

void CScratchPadKeyboardControl::StepByCharacter(ScratchPad::EAxis axis, float steps)
{
    // A character has no key up of its own that could end its capture.
    Controls::IParamControl& control = *controls[axis];
    const float move = StepSize(axis) * steps;
    if (move == 0.0f)
        return;
    // The bit differs from that of held keys, so ending it here leaves their gesture open.
    captures.Begin(axis, kSingleGesture);
    control.SetParamPosition(control.GetParamPosition() + move);
    captures.End(axis, kSingleGesture);
}

void CScratchPadKeyboardControl::ResetAll()
{
    for (ScratchPad::EAxis axis : kAxes)
        captures.Begin(axis, kSingleGesture);
    for (Controls::IParamControl* control : controls)
        control->ResetToDefault();
    captures.EndGesture(kSingleGesture);
}

void CScratchPadKeyboardControl::OnKeyDown(const GUI::IKeyEvent& event)
{
    SetFineModes(event.IsModifierDown(GUI::eModifierShift));
    const float n = float(event.GetRepeatCount());
    // On a reversed binder the value falls as the position rises, so the sign is turned to let "+"
    // still raise the value.
    const float zSign = controls[eZ]->IsReverse() ? -1.0f : 1.0f;
    switch (event.GetKey())
    {
    case GUI::eKeyUp:
        StepBy(eY, n);
        break;
    case GUI::eKeyDown:
        StepBy(eY, -n);
        break;
    case GUI::eKeyLeft:
        StepBy(eX, -n);
        break;
    case GUI::eKeyRight:
        StepBy(eX, n);
        break;
    case GUI::eKeyPageUp:
        StepBy(eY, n * controls[eY]->GetLargeStepFactor());
        break;
    case GUI::eKeyPageDown:
        StepBy(eY, -n * controls[eY]->GetLargeStepFactor());
        break;
    case GUI::eKeyCharacter:
        switch (event.GetCharacter())
        {
        case '+':
            StepByCharacter(eZ, n * zSign);
            break;
        case '-':
            StepByCharacter(eZ, -n * zSign);
            break;
        case 'D':
        case 'd':
            ResetAll();
            break;
        case 'E':
        case 'e':
            if (fineEdit && fineEditOpener)
            {
                const Graphics::C2DSize size = widget.GetGraphics().GetSize();
                fineEditOpener->OpenFineEdit(*controls[eZ], widget,
                                             Core::C2DPoint(size.width / 2, size.height / 2));
            }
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

void CScratchPadKeyboardControl::OnKeyUp(const GUI::IKeyEvent& event)
{
    if (WantsKey(event))
        EndGesture();
    SetFineModes(event.IsModifierDown(GUI::eModifierShift));
    GUI::CKeyboardTarget::OnKeyUp(event);
}

void CScratchPadKeyboardControl::OnFocusLost(const GUI::IEvent& event)
{
    EndGesture();
    GUI::CKeyboardTarget::OnFocusLost(event);
}

bool CScratchPadKeyboardControl::WantsKey(const GUI::IKeyEvent& event)
{
    // OnKeyUp uses the same answer to decide which key ups end the held gesture, so a change here
    // also changes when captures are released.
    return IsValueStepKey(event) || GUI::CKeyboardTarget::WantsKey(event);
}

} // namespace Orvel::DataModel::GUIWidgets
