#pragma once

#include <cstdint>

#include "Orvel/Core/2DPoint.h"
#include "Orvel/DataModel/Controls/ParamViewer.h"
#include "Orvel/DataModel/GUIWidgets/ParamFineEditOpener.h"
#include "Orvel/GUI/ILightWidget.h"
#include "Orvel/GUI/KeyboardTarget.h"
#include "Orvel/GUI/Targets.h"

namespace Orvel::DataModel::GUIWidgets
{

namespace ScratchPad
{
// The axes of a pad, also the indexes of its controls.
enum EAxis : int32_t
{
    eX = 0,
    eY = 1,
    eZ = 2
};
constexpr int32_t AxisCount = 3;
} // namespace ScratchPad

// The captures that one input control holds on the three binders of a pad.
// Gestures of the same control may overlap (a right press during a drag, a
// key's repeated key downs): each gesture is a bit, a binder is captured when
// the first gesture takes it and released when the last one lets it go. A
// binder that someone else holds captured already (the other input control,
// the model) is left to its holder, and a disabled one is not captured at
// all. So every gesture is one capture begin and one capture end on each
// binder it moves.
class CPadCaptures
{
public:
    CPadCaptures(Controls::IParamControl& x, Controls::IParamControl& y, Controls::IParamControl& z);
    CPadCaptures(const CPadCaptures&) = delete;
    CPadCaptures& operator=(const CPadCaptures&) = delete;
    ~CPadCaptures();

    // Nothing when 'gesture' holds the axis already.
    void Begin(ScratchPad::EAxis axis, uint32_t gesture);
    // Nothing when 'gesture' does not hold the axis.
    void End(ScratchPad::EAxis axis, uint32_t gesture);
    // Ends the gesture on every axis.
    void EndGesture(uint32_t gesture);
    // Whether any gesture of this object holds the axis.
    bool IsHeld(ScratchPad::EAxis axis) const { return gestures[axis] != 0; }

private:
    Controls::IParamControl* controls[ScratchPad::AxisCount];
    uint32_t gestures[ScratchPad::AxisCount] = {0, 0, 0};
    bool owned[ScratchPad::AxisCount] = {false, false, false};
};

// The mouse behaviour of pads: a left drag moves x with the horizontal and y
// with the vertical motion (upwards increases y) over 'pixel range' pixels for
// the whole range, Shift divides the motion by each binder's fine ratio, the
// wheel steps z, a right press and Alt+click reset the three to their
// defaults, a double click opens the fine-edit dialog of z. Every handler
// passes its event on to the next target afterwards.
class CScratchPadMouseControl : public GUI::CMouseTarget
{
public:
    // Nothing is owned.
    CScratchPadMouseControl(GUI::IMouseTarget* next, GUI::ILightWidget& widget, Controls::IParamControl& x,
                            Controls::IParamControl& y, Controls::IParamControl& z);
    ~CScratchPadMouseControl() override;

    void SetXPixelRange(float range) { xPixelRange = range; }
    float GetXPixelRange() const { return xPixelRange; }
    void SetYPixelRange(float range) { yPixelRange = range; }
    float GetYPixelRange() const { return yPixelRange; }
    // The wheel's range for a z binder without positions: one notch is
    // 1 / range.
    void SetWheelRange(float range) { wheelRange = range; }
    float GetWheelRange() const { return wheelRange; }
    // Off: a double click opens nothing.
    void SetFineEdit(bool on) { fineEdit = on; }
    bool IsFineEdit() const { return fineEdit; }
    // Opens (and keeps) the fine-edit dialog of z (not owned; null: none).
    void SetFineEditOpener(IParamFineEditOpener* opener) { fineEditOpener = opener; }
    bool IsDragging() const { return dragging; }

    // Ends an open drag and an open right press without a change. The widget
    // calls it when it is disabled, hidden or destroyed.
    void EndGesture();

    void OnLeftButtonDown(const GUI::IMouseEvent& event) override;
    void OnLeftButtonUp(const GUI::IMouseEvent& event) override;
    void OnLeftDoubleClick(const GUI::IMouseEvent& event) override;
    void OnRightButtonDown(const GUI::IMouseEvent& event) override;
    void OnRightButtonUp(const GUI::IMouseEvent& event) override;
    void OnMouseDrag(const GUI::IMouseEvent& event) override;
    void OnMouseWheel(const GUI::IMouseWheelEvent& event) override;

private:
    void SetDragFineMode(bool fine);

    GUI::ILightWidget& widget;
    Controls::IParamControl& x;
    Controls::IParamControl& y;
    Controls::IParamControl& z;
    CPadCaptures captures;
    bool dragging = false;
    bool rightHeld = false;
    bool lastFine = false;
    Core::C2DPoint startPoint;
    Core::C2DPoint lastPoint;
    float startX = 0.0f;
    float startY = 0.0f;
    float xPixelRange = 40.0f;
    float yPixelRange = 40.0f;
    float wheelRange = 40.0f;
    bool fineEdit = true;
    IParamFineEditOpener* fineEditOpener = nullptr;
};

// The keyboard behaviour of pads: the arrows step x and y, the page keys step
// y by the binder's page factor, "+" and "-" step z (following the value on a
// reversed binder), "D" resets the three to their defaults, "E" opens the
// fine-edit dialog of z at the widget's centre. An arrow's or a page key's
// capture lasts from its first key down to its key up; a character's change
// is a capture of its own.
class CScratchPadKeyboardControl : public GUI::CKeyboardTarget
{
public:
    // Nothing is owned.
    CScratchPadKeyboardControl(GUI::IKeyboardTarget* next, GUI::ILightWidget& widget,
                               Controls::IParamControl& x, Controls::IParamControl& y,
                               Controls::IParamControl& z);
    ~CScratchPadKeyboardControl() override;

    // One key step of a binder without positions is 1 / range (0: none).
    void SetXKeyRange(float range) { ranges[ScratchPad::eX] = range; }
    float GetXKeyRange() const { return ranges[ScratchPad::eX]; }
    void SetYKeyRange(float range) { ranges[ScratchPad::eY] = range; }
    float GetYKeyRange() const { return ranges[ScratchPad::eY]; }
    void SetZKeyRange(float range) { ranges[ScratchPad::eZ] = range; }
    float GetZKeyRange() const { return ranges[ScratchPad::eZ]; }
    // Off: "E" opens nothing.
    void SetFineEdit(bool on) { fineEdit = on; }
    bool IsFineEdit() const { return fineEdit; }
    void SetFineEditOpener(IParamFineEditOpener* opener) { fineEditOpener = opener; }

    // Ends the captures of a key that is still held.
    void EndGesture();

    void OnKeyDown(const GUI::IKeyEvent& event) override;
    void OnKeyUp(const GUI::IKeyEvent& event) override;
    bool WantsKey(const GUI::IKeyEvent& event) override;
    // The key up of a key still held goes elsewhere: its gesture ends here.
    void OnFocusLost(const GUI::IEvent& event) override;

private:
    float StepSize(ScratchPad::EAxis axis);
    // Moves a binder by 'steps' steps inside the held key's capture; no step
    // (a single position, a range of 0) is no gesture at all.
    void StepBy(ScratchPad::EAxis axis, float steps);
    // The change of a character: a capture of its own on each binder it moves.
    void StepByCharacter(ScratchPad::EAxis axis, float steps);
    void ResetAll();
    void SetFineModes(bool fine);

    GUI::ILightWidget& widget;
    CPadCaptures captures;
    Controls::IParamControl* controls[ScratchPad::AxisCount];
    float ranges[ScratchPad::AxisCount] = {40.0f, 40.0f, 40.0f};
    bool fineEdit = true;
    IParamFineEditOpener* fineEditOpener = nullptr;
};

} // namespace Orvel::DataModel::GUIWidgets
