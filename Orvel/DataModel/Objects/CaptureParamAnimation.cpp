/*
 * Turns a set value into a glide of a connected parameter. SetValue stores the target value and
 * fires the value event; the time link, whose source is this object, then moves the driven
 * parameter. Changes come back through the driven parameter's events, where two guards tell
 * foreign changes from the animator's own.
 */
#include "Orvel/DataModel/Objects/CaptureParamAnimation.h"

namespace Orvel::DataModel::Objects
{

CCaptureParamAnimation::CCaptureParamAnimation(System::ITimerProvider* timers, const IClock* clock)
    : timeLink(timers, clock), descriptor(eParamContinuous, 0.0f, 0.0f, 0.0f),
      followValueCommand(this, &CCaptureParamAnimation::OnDrivenValueChanged),
      followInfoCommand(this, &CCaptureParamAnimation::OnDrivenInfoChanged)
{
    timeLink.SetDuration(durationMs);
    timeLink.SetEnabled(true);
}

CCaptureParamAnimation::~CCaptureParamAnimation()
{
    Disconnect();
}

void CCaptureParamAnimation::Connect(IDriven& newDriven)
{
    Disconnect();
    descriptor.Set(newDriven.GetInfo());
    timeLink.SetTarget(&newDriven);
    // Comes after the descriptor, whose range holds the value, and before the animator becomes the
    // link's source, so taking over the value starts no glide.
    SetValue(newDriven.GetValue());
    timeLink.SetSource(this);
    driven = &newDriven;
    driven->GetValueChangedEvent().AddListener(&followValueCommand);
    driven->GetInfo().GetInfoChangedEvent().AddListener(&followInfoCommand);
}

void CCaptureParamAnimation::Disconnect()
{
    if (driven)
    {
        driven->GetValueChangedEvent().RemoveListener(&followValueCommand);
        driven->GetInfo().GetInfoChangedEvent().RemoveListener(&followInfoCommand);
        driven = nullptr;
    }
    timeLink.Disconnect();
}

void CCaptureParamAnimation::SetValue(float newValue)
{
    setting = true;
    if (newValue != value)
    {
        float held = newValue;
        if (held > descriptor.GetMax())
            held = descriptor.GetMax();
        else if (held < descriptor.GetMin())
            held = descriptor.GetMin();
        value = held;
        valueChangedEvent.Notify();
    }
    setting = false;
}

void CCaptureParamAnimation::BeginCapture()
{
    if (captured)
        return;
    captured = true;
    captureBeginEvent.Notify();
}

void CCaptureParamAnimation::EndCapture()
{
    if (!captured)
        return;
    captured = false;
    captureEndEvent.Notify();
}

void CCaptureParamAnimation::SetEnabled(bool value)
{
    if (value == enabled)
        return;
    enabled = value;
    // Only the link's duration becomes 0; durationMs keeps the chosen length for the next time the
    // animator is enabled.
    timeLink.SetDuration(enabled ? durationMs : 0);
    enableChangedEvent.Notify();
}

void CCaptureParamAnimation::SetDuration(int milliseconds)
{
    durationMs = milliseconds;
    if (enabled)
        timeLink.SetDuration(milliseconds);
}

void CCaptureParamAnimation::OnDrivenValueChanged()
{
    // Ignores the echo of a set in progress and the steps the link writes during a glide. Without
    // the second test, an intermediate step would replace the value being glided to.
    if (driven && !setting && !timeLink.IsApplying())
        SetValue(driven->GetValue());
}

void CCaptureParamAnimation::OnDrivenInfoChanged()
{
    if (driven)
        descriptor.Set(driven->GetInfo());
}

} // namespace Orvel::DataModel::Objects
