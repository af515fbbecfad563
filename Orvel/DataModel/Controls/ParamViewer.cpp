/*
 * Ties a widget position to a parameter in both directions. Value and configuration changes both
 * lead to UpdatePosition, which maps the value through the inherited configuration and notifies
 * only on a different result. The control writes through PositionToValue and leaves it to the
 * value event to bring the new position back. Its own gesture flag is separate from the capture
 * mirror, which follows the parameter's capture events.
 */
#include "Orvel/DataModel/Controls/ParamViewer.h"

#include <climits>
#include <cstdint>

namespace Orvel::DataModel::Controls
{

CBaseParamViewer::CBaseParamViewer(TConstParam& param) : CBaseParamViewer(&param) {}

// The placeholder is a base listed before the configuration, so it already exists when its
// descriptor is read here; as a member it would be built too late.
CBaseParamViewer::CBaseParamViewer(TConstParam* newParam)
    : CParamViewerConfig(newParam ? newParam->GetInfo() : placeholderParam.GetInfo()),
      param(newParam ? newParam : &placeholderParam), valueListener(this, &Core::IUpdate::Update),
      captureBeginListener(&captureMirror, &Core::ICapture::BeginCapture),
      captureEndListener(&captureMirror, &Core::ICapture::EndCapture),
      configListener(this, &CBaseParamViewer::UpdatePosition)
{
    GetConfigChangedEvent().AddListener(&configListener);
    Connect(*param);
}

CBaseParamViewer::~CBaseParamViewer()
{
    param->GetValueChangedEvent().RemoveListener(&valueListener);
    param->GetCaptureBeginEvent().RemoveListener(&captureBeginListener);
    param->GetCaptureEndEvent().RemoveListener(&captureEndListener);
    GetConfigChangedEvent().RemoveListener(&configListener);
}

void CBaseParamViewer::Connect(TConstParam& newParam)
{
    param->GetValueChangedEvent().RemoveListener(&valueListener);
    param->GetCaptureBeginEvent().RemoveListener(&captureBeginListener);
    param->GetCaptureEndEvent().RemoveListener(&captureEndListener);
    param = &newParam;
    param->GetValueChangedEvent().AddListener(&valueListener);
    param->GetCaptureBeginEvent().AddListener(&captureBeginListener);
    param->GetCaptureEndEvent().AddListener(&captureEndListener);
    // This notifies the configuration event and so runs UpdatePosition; param must already name
    // the new parameter, or the old value would be mapped over the new range.
    CParamViewerConfig::Connect(param->GetInfo());
    UpdatePosition();
}

void CBaseParamViewer::UpdatePosition()
{
    if (!HasParam())
        return;
    const float newPosition = ValueToPosition(param->GetValue(), true);
    // A clamped position is never NaN, so plain equality is enough to detect a change.
    if (newPosition == position)
        return;
    position = newPosition;
    positionChangedEvent.Notify();
}

CParamControl::CParamControl(TParam* param)
    : CBaseParamViewer(static_cast<TConstParam*>(param)), controlled(param ? param : &GetPlaceholder())
{
}

CParamControl::~CParamControl() {}

void CParamControl::Connect(TParam& param)
{
    const bool moveCapture = captured && HasParam();
    // Ended while the base still listens to the old parameter, so the mirror can follow; the
    // matching begin waits until the listeners have moved.
    if (moveCapture)
        controlled->EndCapture();
    controlled = &param;
    CBaseParamViewer::Connect(param);
    if (moveCapture && HasParam())
        controlled->BeginCapture();
    else if (moveCapture)
    {
        captured = false;
        captureEndEvent.Notify();
    }
    connectionChangedEvent.Notify();
}

void CParamControl::BeginCapture()
{
    if (captured || !HasParam())
        return;
    // Set before notifying, so a listener that calls BeginCapture again returns at the check
    // above.
    captured = true;
    captureBeginEvent.Notify();
    controlled->BeginCapture();
}

void CParamControl::EndCapture()
{
    if (!captured)
        return;
    captured = false;
    captureEndEvent.Notify();
    controlled->EndCapture();
}

void CParamControl::SetParamPosition(float newPosition)
{
    if (!enable.IsEnabled() || !HasParam())
        return;
    float p = newPosition;
    // NaN has to go first: the comparison with 1 is false for it and would choose 1.
    if (p != p)
        p = 0.0f;
    p = p < 1.0f ? p : 1.0f;
    p = p > 0.0f ? p : 0.0f;
    controlled->SetValue(PositionToValue(p));
}

void CParamControl::ResetToDefault()
{
    if (!enable.IsEnabled() || !HasParam())
        return;
    controlled->SetValue(controlled->GetInfo().GetDefault());
}

void CParamControl::BeginCaptureMirror()
{
    if (HasParam())
        captureMirror.BeginCapture();
}

void CParamControl::EndCaptureMirror()
{
    captureMirror.EndCapture();
}

void CParamControl::SetFineMode(bool on)
{
    if (on == fineMode)
        return;
    fineMode = on;
    if (on)
    {
        const int count = GetPositionsCount();
        if (count == -1)
            return;
        // Held to the int range: a huge ratio cannot overflow the count.
        const int64_t wanted = int64_t(count - 1) * fineRatio + 1;
        const int fine = wanted > INT_MAX ? INT_MAX : int(wanted);
        SetPositionsCount(fine);
        // A discrete descriptor limits the count. A switch with 2 positions and ratio 10 asks for
        // 11 but stays at 2, so the old count is put back and fine mode is refused.
        if (GetPositionsCount() != fine)
        {
            SetPositionsCount(count);
            fineMode = false;
        }
    }
    else
    {
        // Undoes the multiplication: 101 positions at ratio 10 become 100 / 10 + 1 = 11.
        const int count = GetPositionsCount();
        if (count != -1)
            StorePositionsCount(((count - 1) / fineRatio) + 1);
    }
}

void CParamControl::SetFineRatio(int ratio)
{
    if (ratio < 1)
        ratio = 1;
    if (ratio == fineRatio)
        return;
    if (fineMode)
    {
        // Fine mode must be left with the old ratio, which the division needs: going from ratio 10
        // to 4, 101 positions return to 11 and then become 41.
        SetFineMode(false);
        fineRatio = ratio;
        SetFineMode(true);
    }
    else
        fineRatio = ratio;
}

} // namespace Orvel::DataModel::Controls
