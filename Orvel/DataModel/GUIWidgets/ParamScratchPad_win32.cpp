#include "Orvel/DataModel/GUIWidgets/ParamScratchPad_win32.h"

#include <cstdint>

namespace Orvel::DataModel::GUIWidgets
{

namespace
{

int RoundRange(float range)
{
    // Ranges are taken from whole numbers; held to the int range.
    const float r = range + 0.5f;
    if (!(r > -2147483648.0f))
        return INT32_MIN;
    if (!(r < 2147483648.0f))
        return INT32_MAX;
    return int(r);
}

} // namespace

CParamScratchPad::CParamScratchPad(Controls::TParam* x, Controls::TParam* y, Controls::TParam* z)
    : xControl(x), yControl(y), zControl(z),
      mouseControl(&CLightWidget::GetMouseHandler(), *this, xControl, yControl, zControl),
      keyboardControl(&CLightWidget::GetKeyboardHandler(), *this, xControl, yControl, zControl),
      availabilityCommand(this, &CParamScratchPad::OnAvailabilityChanged)
{
    graphics.SetSize(Graphics::C2DSize(1, 1));
    mouseControl.SetFineEditOpener(&mouseFineEdit);
    keyboardControl.SetFineEditOpener(&keyboardFineEdit);
    SetAutoFocus(true);
    GetEnableChangedEvent().AddListener(&availabilityCommand);
    GetVisibilityChangedEvent().AddListener(&availabilityCommand);
    RegisterInputTargets();
}

CParamScratchPad::~CParamScratchPad()
{
    UnregisterInputTargets();
    GetVisibilityChangedEvent().RemoveListener(&availabilityCommand);
    GetEnableChangedEvent().RemoveListener(&availabilityCommand);
    mouseControl.EndGesture();
    keyboardControl.EndGesture();
}

void CParamScratchPad::SetXPixelRange(int range)
{
    mouseControl.SetXPixelRange(float(range));
    keyboardControl.SetXKeyRange(float(range));
}

int CParamScratchPad::GetXPixelRange()
{
    return RoundRange(mouseControl.GetXPixelRange());
}

void CParamScratchPad::SetYPixelRange(int range)
{
    mouseControl.SetYPixelRange(float(range));
    keyboardControl.SetYKeyRange(float(range));
}

int CParamScratchPad::GetYPixelRange()
{
    return RoundRange(mouseControl.GetYPixelRange());
}

void CParamScratchPad::SetZPixelRange(int range)
{
    mouseControl.SetWheelRange(float(range));
    keyboardControl.SetZKeyRange(float(range));
}

int CParamScratchPad::GetZPixelRange()
{
    return RoundRange(mouseControl.GetWheelRange());
}

void CParamScratchPad::DisableFineEdit()
{
    mouseControl.SetFineEdit(false);
    keyboardControl.SetFineEdit(false);
}

void CParamScratchPad::OnAvailabilityChanged()
{
    if (IsEnabled() && IsVisible())
        return;
    mouseControl.EndGesture();
    keyboardControl.EndGesture();
}

} // namespace Orvel::DataModel::GUIWidgets
