/*
 * Derives a parameter's value from connected inputs: a curve evaluated at x, or a surface
 * evaluated at x and y. Nothing is cached except a copy of the curve's y or the surface's z
 * descriptor; GetValue evaluates the inputs on each call, and input events are passed on as the
 * parameter's own. The setters detach from the old input, swap the pointer, clear that input's
 * captured flag and then attach to the new one. Begin and end handlers meet in SetInputCaptured,
 * which merges the flags into one captured state.
 */
#include "Orvel/DataModel/Objects/CaptureValueParam.h"

namespace Orvel::DataModel::Objects
{

namespace
{

// Adds or removes the value-changed, capture-begin and capture-end listeners
// of a capture source (param, curve or surface); null does nothing.
template <class TSource>
void Unregister(TSource* param, Core::ICommand& value, Core::ICommand& begin, Core::ICommand& end)
{
    if (!param)
        return;
    param->GetValueChangedEvent().RemoveListener(&value);
    param->GetCaptureBeginEvent().RemoveListener(&begin);
    param->GetCaptureEndEvent().RemoveListener(&end);
}

template <class TSource>
void Register(TSource* param, Core::ICommand& value, Core::ICommand& begin, Core::ICommand& end)
{
    if (!param)
        return;
    param->GetValueChangedEvent().AddListener(&value);
    param->GetCaptureBeginEvent().AddListener(&begin);
    param->GetCaptureEndEvent().AddListener(&end);
}

} // namespace

// ---- curve value ------------------------------------------------------------

CCaptureCurveValueParam::CCaptureCurveValueParam()
    : descriptor(eParamContinuous, 0.0f, 0.0f, 0.0f),
      curveValueCommand(this, &CCaptureCurveValueParam::OnInputValueChanged),
      curveBeginCommand(this, &CCaptureCurveValueParam::OnCurveCaptureBegin),
      curveEndCommand(this, &CCaptureCurveValueParam::OnCurveCaptureEnd),
      curveInfoCommand(this, &CCaptureCurveValueParam::OnCurveInfoChanged),
      xValueCommand(this, &CCaptureCurveValueParam::OnInputValueChanged),
      xBeginCommand(this, &CCaptureCurveValueParam::OnXCaptureBegin),
      xEndCommand(this, &CCaptureCurveValueParam::OnXCaptureEnd)
{
}

CCaptureCurveValueParam::~CCaptureCurveValueParam()
{
    // The commands and event providers are still alive here, so the inputs are detached before the
    // members they refer to are destroyed. Inputs still connected must exist at this point, and a
    // capture in progress ends with a notification.
    Disconnect();
}

void CCaptureCurveValueParam::SetCurve(IConstCaptureCurveSource* newCurve)
{
    if (curve)
    {
        // Detaching first means that setting the curve already connected leaves each command
        // registered once.
        Unregister(curve, curveValueCommand, curveBeginCommand, curveEndCommand);
        curve->GetInfo().GetInfoChangedEvent().RemoveListener(&curveInfoCommand);
    }
    curve = newCurve;
    // Runs while neither the old nor the new curve is listened to; fires a capture end if the old
    // curve was the sole captured input.
    SetInputCaptured(curveCaptured, false);
    // With null the descriptor keeps the last curve's y axis: if its default was 0.5, GetValue
    // goes on returning 0.5 after the disconnect.
    if (curve)
    {
        descriptor.Set(curve->GetInfo().GetYInfo());
        Register(curve, curveValueCommand, curveBeginCommand, curveEndCommand);
        curve->GetInfo().GetInfoChangedEvent().AddListener(&curveInfoCommand);
    }
}

void CCaptureCurveValueParam::SetXParam(IConstCaptureParamSource* newXParam)
{
    Unregister(xParam, xValueCommand, xBeginCommand, xEndCommand);
    xParam = newXParam;
    SetInputCaptured(xCaptured, false);
    Register(xParam, xValueCommand, xBeginCommand, xEndCommand);
}

void CCaptureCurveValueParam::Disconnect()
{
    SetCurve(nullptr);
    SetXParam(nullptr);
}

float CCaptureCurveValueParam::GetValue() const
{
    if (!curve || !xParam)
        return descriptor.GetDefault();
    return curve->GetValue().Evaluate(xParam->GetValue());
}

void CCaptureCurveValueParam::OnInputValueChanged()
{
    // Serves both the curve and x. No value is passed or compared, so a move of x along a flat
    // part of the curve notifies too.
    valueChangedEvent.Notify();
}

void CCaptureCurveValueParam::OnCurveCaptureBegin()
{
    SetInputCaptured(curveCaptured, true);
}

void CCaptureCurveValueParam::OnCurveCaptureEnd()
{
    SetInputCaptured(curveCaptured, false);
}

void CCaptureCurveValueParam::OnXCaptureBegin()
{
    SetInputCaptured(xCaptured, true);
}

void CCaptureCurveValueParam::OnXCaptureEnd()
{
    SetInputCaptured(xCaptured, false);
}

void CCaptureCurveValueParam::OnCurveInfoChanged()
{
    // The curve's event covers both of its axes, so an x-axis change also copies the y axis again.
    if (curve)
        descriptor.Set(curve->GetInfo().GetYInfo());
}

void CCaptureCurveValueParam::SetInputCaptured(bool& flag, bool captured)
{
    // The state is read before and after the write, so just the edges notify. Curve begins: begin
    // fires; x begins: nothing; curve ends: nothing, as x still holds; x ends: end fires. The flag
    // is stored before the notification, so a listener that calls IsCaptured sees the new state.
    const bool wasCaptured = IsCaptured();
    flag = captured;
    const bool nowCaptured = IsCaptured();
    if (!wasCaptured && nowCaptured)
        captureBeginEvent.Notify();
    else if (wasCaptured && !nowCaptured)
        captureEndEvent.Notify();
}

// ---- surface value ----------------------------------------------------------

CCaptureSurfaceValueParam::CCaptureSurfaceValueParam()
    : descriptor(eParamContinuous, 0.0f, 0.0f, 0.0f),
      surfaceValueCommand(this, &CCaptureSurfaceValueParam::OnInputValueChanged),
      xValueCommand(this, &CCaptureSurfaceValueParam::OnInputValueChanged),
      yValueCommand(this, &CCaptureSurfaceValueParam::OnInputValueChanged),
      surfaceBeginCommand(this, &CCaptureSurfaceValueParam::OnSurfaceCaptureBegin),
      surfaceEndCommand(this, &CCaptureSurfaceValueParam::OnSurfaceCaptureEnd),
      surfaceInfoCommand(this, &CCaptureSurfaceValueParam::OnSurfaceInfoChanged),
      xBeginCommand(this, &CCaptureSurfaceValueParam::OnXCaptureBegin),
      xEndCommand(this, &CCaptureSurfaceValueParam::OnXCaptureEnd),
      yBeginCommand(this, &CCaptureSurfaceValueParam::OnYCaptureBegin),
      yEndCommand(this, &CCaptureSurfaceValueParam::OnYCaptureEnd)
{
}

CCaptureSurfaceValueParam::~CCaptureSurfaceValueParam()
{
    Disconnect();
}

void CCaptureSurfaceValueParam::SetSurface(IConstCaptureSurfaceSource* newSurface)
{
    if (surface)
    {
        Unregister(surface, surfaceValueCommand, surfaceBeginCommand, surfaceEndCommand);
        surface->GetInfo().GetInfoChangedEvent().RemoveListener(&surfaceInfoCommand);
    }
    surface = newSurface;
    SetInputCaptured(surfaceCaptured, false);
    if (surface)
    {
        // Copied before the listeners are attached, so the descriptor already describes the new
        // surface when its first event arrives.
        descriptor.Set(surface->GetInfo().GetZInfo());
        Register(surface, surfaceValueCommand, surfaceBeginCommand, surfaceEndCommand);
        surface->GetInfo().GetInfoChangedEvent().AddListener(&surfaceInfoCommand);
    }
}

void CCaptureSurfaceValueParam::SetParam(IConstCaptureParamSource*& slot, IConstCaptureParamSource* param,
                                         bool& flag, Core::ICommand& valueCommand,
                                         Core::ICommand& beginCommand, Core::ICommand& endCommand)
{
    // The slot, flag and commands must belong to the same axis. One param may fill both slots: x
    // and y have separate commands, so its capture begin raises both flags but fires one begin,
    // while a value change notifies twice.
    Unregister(slot, valueCommand, beginCommand, endCommand);
    slot = param;
    SetInputCaptured(flag, false);
    Register(slot, valueCommand, beginCommand, endCommand);
}

void CCaptureSurfaceValueParam::SetXParam(IConstCaptureParamSource* newXParam)
{
    SetParam(xParam, newXParam, xCaptured, xValueCommand, xBeginCommand, xEndCommand);
}

void CCaptureSurfaceValueParam::SetYParam(IConstCaptureParamSource* newYParam)
{
    SetParam(yParam, newYParam, yCaptured, yValueCommand, yBeginCommand, yEndCommand);
}

void CCaptureSurfaceValueParam::Disconnect()
{
    SetSurface(nullptr);
    SetXParam(nullptr);
    SetYParam(nullptr);
}

float CCaptureSurfaceValueParam::GetValue() const
{
    // All inputs are needed: with a surface and x but no y, the result is the descriptor's
    // default, not a partial evaluation.
    if (!surface || !xParam || !yParam)
        return descriptor.GetDefault();
    return surface->GetValue().Evaluate(xParam->GetValue(), yParam->GetValue());
}

void CCaptureSurfaceValueParam::OnInputValueChanged()
{
    valueChangedEvent.Notify();
}

void CCaptureSurfaceValueParam::OnSurfaceCaptureBegin()
{
    SetInputCaptured(surfaceCaptured, true);
}

void CCaptureSurfaceValueParam::OnSurfaceCaptureEnd()
{
    SetInputCaptured(surfaceCaptured, false);
}

void CCaptureSurfaceValueParam::OnXCaptureBegin()
{
    SetInputCaptured(xCaptured, true);
}

void CCaptureSurfaceValueParam::OnXCaptureEnd()
{
    SetInputCaptured(xCaptured, false);
}

void CCaptureSurfaceValueParam::OnYCaptureBegin()
{
    SetInputCaptured(yCaptured, true);
}

void CCaptureSurfaceValueParam::OnYCaptureEnd()
{
    SetInputCaptured(yCaptured, false);
}

void CCaptureSurfaceValueParam::OnSurfaceInfoChanged()
{
    if (surface)
        descriptor.Set(surface->GetInfo().GetZInfo());
}

void CCaptureSurfaceValueParam::SetInputCaptured(bool& flag, bool captured)
{
    // Three flags feed the state here: with x and y captured, SetXParam(nullptr) leaves yCaptured
    // set and fires nothing; SetYParam(nullptr) then fires the end.
    const bool wasCaptured = IsCaptured();
    flag = captured;
    const bool nowCaptured = IsCaptured();
    if (!wasCaptured && nowCaptured)
        captureBeginEvent.Notify();
    else if (wasCaptured && !nowCaptured)
        captureEndEvent.Notify();
}

} // namespace Orvel::DataModel::Objects
