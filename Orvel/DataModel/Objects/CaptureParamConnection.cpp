/*
 * Keeps two parameters in step in both directions. While connected, listener commands on each
 * parameter lead into Propagate, which maps the changed value through the response function or its
 * inverse and writes it to the other side; a depth counter limits the echoes. Capture gestures are
 * mirrored too, with a flag per side for captures begun here. Most setting changes push the first
 * parameter's value again, so in plain mode the first side wins.
 */
#include "Orvel/DataModel/Objects/CaptureParamConnection.h"

#include "Orvel/Core/EventProvider.h"
#include "Orvel/Math/Function.h"
#include "Orvel/Math/ResponseCurves.h"

namespace Orvel::DataModel::Objects
{

CCaptureParamConnection::CCaptureParamConnection()
    : responseFunction(&Math::CIdentityFunction::GetSharedInstance()),
      inverseFunction(&Math::CIdentityFunction::GetSharedInstance())
{
}

CCaptureParamConnection::~CCaptureParamConnection()
{
    // Calls RunDisable directly instead of SetEnabled, so captures begun here are ended without
    // notifying enable listeners.
    if (param1 && param2)
        RunDisable();
    ReleaseCommands();
}

void CCaptureParamConnection::SetParam1(TParam* param)
{
    const bool wasEnabled = enabled;
    Core::IEnable& enableFace = *this;
    // Switching off first removes the listeners from the old parameter and ends a capture begun on
    // it while the pointer still leads there. If the connection was enabled, its enable event
    // fires twice per swap.
    enableFace.SetEnabled(false);
    param1 = param;
    enableFace.SetEnabled(wasEnabled);
}

void CCaptureParamConnection::SetParam2(TParam* param)
{
    const bool wasEnabled = enabled;
    Core::IEnable& enableFace = *this;
    enableFace.SetEnabled(false);
    param2 = param;
    // Reconnecting starts from the first parameter, so in plain mode, unless paused, a new second
    // parameter has its value overwritten.
    enableFace.SetEnabled(wasEnabled);
}

void CCaptureParamConnection::SetEnabled(bool value)
{
    if (value == enabled)
        return;
    // With a parameter lacking, only the flag changes; the listeners are attached when SetParam1
    // or SetParam2 completes the pair.
    if (param1 && param2)
    {
        if (value)
            RunEnable();
        else
            RunDisable();
    }
    enabled = value;
    enableChangedEvent.Notify();
}

void CCaptureParamConnection::RunEnable()
{
    // A capture already running has no begin event left to send, so it is forwarded by hand. The
    // second parameter's is considered only when the first is not captured.
    if (param1->IsCaptured())
        OnParam1CaptureBegin();
    param1ValueChanged = Core::NewListenerCommand(param1->GetValueChangedEvent(), this,
                                                  &CCaptureParamConnection::OnParam1ValueChanged);
    param1CaptureBegin = Core::NewListenerCommand(param1->GetCaptureBeginEvent(), this,
                                                  &CCaptureParamConnection::OnParam1CaptureBegin);
    param1CaptureEnd = Core::NewListenerCommand(param1->GetCaptureEndEvent(), this,
                                                &CCaptureParamConnection::OnParam1CaptureEnd);
    if (!param1->IsCaptured() && param2->IsCaptured())
        OnParam2CaptureBegin();
    param2ValueChanged = Core::NewListenerCommand(param2->GetValueChangedEvent(), this,
                                                  &CCaptureParamConnection::OnParam2ValueChanged);
    param2CaptureBegin = Core::NewListenerCommand(param2->GetCaptureBeginEvent(), this,
                                                  &CCaptureParamConnection::OnParam2CaptureBegin);
    param2CaptureEnd = Core::NewListenerCommand(param2->GetCaptureEndEvent(), this,
                                                &CCaptureParamConnection::OnParam2CaptureEnd);
    enabled = true;
    // Stored before the push below: in difference mode the current and last values are then equal,
    // so the push adds 0 and the second parameter keeps its value.
    lastValue1 = param1->GetValue();
    lastValue2 = param2->GetValue();
    OnParam1ValueChanged();
}

void CCaptureParamConnection::RunDisable()
{
    // Listeners go first, so the captures ended below do not come back as events. A set
    // secondCaptured is closed by the handler for the first parameter's capture end, and the other
    // way round.
    ReleaseCommands();
    if (secondCaptured)
        OnParam1CaptureEnd();
    if (firstCaptured)
        OnParam2CaptureEnd();
}

void CCaptureParamConnection::ReleaseCommands()
{
    // Each command exists only while it is registered on its parameter.
    if (param2)
    {
        param2->GetValueChangedEvent().ReleaseListener(param2ValueChanged, true);
        param2->GetCaptureBeginEvent().ReleaseListener(param2CaptureBegin, true);
        param2->GetCaptureEndEvent().ReleaseListener(param2CaptureEnd, true);
    }
    if (param1)
    {
        param1->GetValueChangedEvent().ReleaseListener(param1ValueChanged, true);
        param1->GetCaptureBeginEvent().ReleaseListener(param1CaptureBegin, true);
        param1->GetCaptureEndEvent().ReleaseListener(param1CaptureEnd, true);
    }
}

void CCaptureParamConnection::SetResponseCurve(int index)
{
    // Fills both pointers: one serves changes from the first parameter, the other those from the
    // second.
    Math::FunctionsLibrary::GetResponseCurve(index, responseFunction, inverseFunction);
    if (enabled)
        OnParam1ValueChanged();
}

void CCaptureParamConnection::SetNormalized(bool value)
{
    if (value == normalized)
        return;
    normalized = value;
    if (enabled)
        OnParam1ValueChanged();
}

void CCaptureParamConnection::SetReverse(bool value)
{
    if (value == reverse)
        return;
    reverse = value;
    if (enabled)
        OnParam1ValueChanged();
    reverseChangedEvent.Notify();
}

void CCaptureParamConnection::SetDiffMode(bool value)
{
    if (value == diffMode)
        return;
    diffMode = value;
    // Entering difference mode moves nothing; leaving it maps the first parameter's value onto the
    // second again.
    if (!diffMode && enabled)
        OnParam1ValueChanged();
}

void CCaptureParamConnection::SetPaused(bool value)
{
    if (value == paused)
        return;
    paused = value;
    // Propagate does nothing during a pause, so the last values grow old. Reconnecting reads them
    // afresh, which keeps difference mode from adding the paused movement as one jump; plain mode
    // pushes the first value.
    if (!paused && enabled)
    {
        Core::IEnable& enableFace = *this;
        enableFace.SetEnabled(false);
        enableFace.SetEnabled(true);
    }
}

// The enabled flag survives, so setting both parameters later connects them again at once.
void CCaptureParamConnection::Disconnect()
{
    SetParam1(nullptr);
    SetParam2(nullptr);
}

// A capture of a parameter that the connection began itself, or one that the
// other parameter already has, is not forwarded: the connection begins (and
// later ends) only captures of its own.
void CCaptureParamConnection::OnParam1CaptureBegin()
{
    if (firstCaptured || secondCaptured || !param2 || param2->IsCaptured())
        return;
    // Set before the call, because BeginCapture can fire the event this object listens to, and
    // that handler must find the flag.
    secondCaptured = true;
    param2->BeginCapture();
}

void CCaptureParamConnection::OnParam1CaptureEnd()
{
    if (!secondCaptured)
        return;
    secondCaptured = false;
    if (param2)
        param2->EndCapture();
}

void CCaptureParamConnection::OnParam2CaptureBegin()
{
    if (secondCaptured || firstCaptured || !param1 || param1->IsCaptured())
        return;
    firstCaptured = true;
    param1->BeginCapture();
}

void CCaptureParamConnection::OnParam2CaptureEnd()
{
    if (!firstCaptured)
        return;
    firstCaptured = false;
    if (param1)
        param1->EndCapture();
}

void CCaptureParamConnection::OnParam1ValueChanged()
{
    Propagate(true);
}

void CCaptureParamConnection::OnParam2ValueChanged()
{
    Propagate(false);
}

void CCaptureParamConnection::Propagate(bool fromFirst)
{
    if (paused)
        return;
    // Counts nested calls, since writing one parameter can fire its event and lead back here. At
    // depth 2 the echo is dropped, except with the constraint outside difference mode. The pause
    // test stands before the count, so its early return leaves the depth balanced.
    ++depth;
    TParam* from = fromFirst ? param1 : param2;
    TParam* to = fromFirst ? param2 : param1;
    if (from && to && ((constraint && !diffMode) || depth < 2))
    {
        const Math::IFunction& function = fromFirst ? *responseFunction : *inverseFunction;
        const float value = from->GetValue();
        if (!diffMode)
        {
            const float mapped = MapValue(*from, *to, value, function);
            to->SetValue(mapped);
            // The target may have held the value to its range. With the identity and a target
            // range of 0 to 1, a source of 3 leaves the target at 1, and mapping back sets the
            // source to 1, even if the target sent no event.
            if (constraint && depth < 2 && to->GetValue() != mapped)
                Propagate(!fromFirst);
        }
        else
        {
            const float last = fromFirst ? lastValue1 : lastValue2;
            // Adds only the mapped movement. Normalized from 0..10 to 0..100 with the identity, a
            // source going from 2 to 5 adds 50 - 20 = 30, so a target at 10 is set to 40.
            to->SetValue(to->GetValue() + MapValue(*from, *to, value, function) -
                         MapValue(*from, *to, last, function));
        }
        // Both are read back rather than computed, as a setter may have held its value; the next
        // difference then starts from what is really stored.
        lastValue1 = param1->GetValue();
        lastValue2 = param2->GetValue();
    }
    --depth;
}

float CCaptureParamConnection::MapValue(const TParam& from, const TParam& to, float value,
                                        const Math::IFunction& function) const
{
    const IConstParamInfo& target = to.GetInfo();
    if (normalized)
    {
        const IConstParamInfo& source = from.GetInfo();
        float x = value - source.GetMin();
        // An empty source range skips the division by zero; a value at the minimum then gives x =
        // 0.
        if (source.GetMax() != source.GetMin())
            x /= source.GetMax() - source.GetMin();
        float y = function.Evaluate(x);
        if (reverse)
            y = 1.0f - y;
        // With the identity, 2.5 in 0..10 gives y = 0.25, which in a target range of 100..200
        // becomes 125, or 175 when reversed.
        return target.GetMin() + y * (target.GetMax() - target.GetMin());
    }
    const float y = function.Evaluate(value);
    // Mirrors within the target's range: in 0..10, a y of 3 becomes 7. The source's range plays no
    // part here.
    return reverse ? target.GetMax() + target.GetMin() - y : y;
}

} // namespace Orvel::DataModel::Objects
