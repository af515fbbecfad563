/*
 * Connects one parameter binder to a film-strip display and to mouse and keyboard controls, and
 * ends open gestures when the knob can no longer be used.
 */
#include "Orvel/DataModel/GUIWidgets/ImageParamKnob_win32.h"

namespace Orvel::DataModel::GUIWidgets
{

// The next handlers are fetched with a qualified call to the base class. A plain call would return
// this class's own controls, and each would then be its own successor.
CGUIImageParamKnob::CGUIImageParamKnob(Controls::TParam* param)
    : control(param), state(*this), graphics(control, state),
      mouseControl(&CLightWidget::GetMouseHandler(), *this, control, &state),
      keyboardControl(&CLightWidget::GetKeyboardHandler(), *this, control),
      availabilityCommand(this, &CGUIImageParamKnob::OnAvailabilityChanged)
{
    mouseControl.SetFineEditOpener(&fineEditOpener);
    keyboardControl.SetFineEditOpener(&fineEditOpener);
    SetAutoFocus(true);
    graphics.SetFrameCount(2);
    GetEnableChangedEvent().AddListener(&availabilityCommand);
    GetVisibilityChangedEvent().AddListener(&availabilityCommand);
    RegisterInputTargets();
}

CGUIImageParamKnob::~CGUIImageParamKnob()
{
    UnregisterInputTargets();
    GetVisibilityChangedEvent().RemoveListener(&availabilityCommand);
    GetEnableChangedEvent().RemoveListener(&availabilityCommand);
    mouseControl.EndGesture();
    keyboardControl.EndGesture();
}

// Mouse and keyboard get the same range, so the two stay in step.
void CGUIImageParamKnob::SetPixelRange(int range)
{
    mouseControl.SetPixelRange(float(range));
    keyboardControl.SetPixelRange(float(range));
}

void CGUIImageParamKnob::OnAvailabilityChanged()
{
    if (IsEnabled() && IsVisible())
        return;
    mouseControl.EndGesture();
    keyboardControl.EndGesture();
}

} // namespace Orvel::DataModel::GUIWidgets
