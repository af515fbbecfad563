/*
 * Maps a source value through a response function into the target, either directly or as a
 * difference. Mapping setters end in UpdateUnlessTriggerOnModify, so a new setting reaches the
 * target without waiting for a source change. Update remembers the source value it saw; difference
 * mode and trigger-on-modify both compare against that memory, which OnEnable refreshes.
 */
#include "Orvel/DataModel/Objects/CaptureParamLink.h"

#include "Orvel/Math/Function.h"
#include "Orvel/Math/ResponseCurves.h"

namespace Orvel::DataModel::Objects
{

CCaptureParamLink::CCaptureParamLink(SourceType* source)
    : CCaptureParamLinkBase(source), responseFunction(&Math::CIdentityFunction::GetSharedInstance(), 0)
{
}

CCaptureParamLink::~CCaptureParamLink() {}

void CCaptureParamLink::SetResponseFunction(const Math::IFunction* function)
{
    // Flag 1 hands the function to the holder; the shared identity goes in with 0 because it must
    // outlive this link.
    if (function)
        responseFunction.Set(function, 1);
    else
        responseFunction.Set(&Math::CIdentityFunction::GetSharedInstance(), 0);
    UpdateUnlessTriggerOnModify();
}

void CCaptureParamLink::SetResponseCurve(int index)
{
    const Math::IFunction* function = nullptr;
    const Math::IFunction* inverse = nullptr;
    Math::FunctionsLibrary::GetResponseCurve(index, function, inverse);
    responseFunction.Set(function, 0);
    UpdateUnlessTriggerOnModify();
}

const Math::IFunction& CCaptureParamLink::GetResponseFunction() const
{
    return *responseFunction.Get();
}

void CCaptureParamLink::SetNormalized(bool value)
{
    if (value == normalized)
        return;
    normalized = value;
    UpdateUnlessTriggerOnModify();
}

void CCaptureParamLink::SetDiffMode(bool value)
{
    if (value == diffMode)
        return;
    diffMode = value;
    if (!diffMode)
        UpdateUnlessTriggerOnModify();
}

void CCaptureParamLink::SetReverse(bool value)
{
    if (value == reverse)
        return;
    reverse = value;
    UpdateUnlessTriggerOnModify();
    // Notified after the update, so without trigger-on-modify listeners find the target already
    // rewritten.
    reverseChangedEvent.Notify();
}

void CCaptureParamLink::Update()
{
    if (!source)
        return;
    const float value = source->GetValue();
    if (target && (!triggerOnModify || value != lastSourceValue))
    {
        // Both terms use the current mapping, so a changed curve alone moves nothing. With the
        // identity, a source going from 3 to 5 takes a target at 10 to 12.
        if (diffMode)
            target->SetValue(target->GetValue() + MapValue(value) - MapValue(lastSourceValue));
        else
            target->SetValue(MapValue(value));
    }
    // Stored even when nothing was written, so a target set later in difference mode moves only by
    // changes from here on.
    lastSourceValue = value;
}

float CCaptureParamLink::MapValue(float value) const
{
    // Only called with a source set; the target range is 0 to 0 without a target.
    const Math::IFunction& function = *responseFunction.Get();
    const float targetMin = target ? target->GetInfo().GetMin() : 0.0f;
    const float targetMax = target ? target->GetInfo().GetMax() : 0.0f;
    if (normalized)
    {
        const float sourceMin = source ? source->GetInfo().GetMin() : 0.0f;
        const float sourceMax = source ? source->GetInfo().GetMax() : 0.0f;
        float x = value - sourceMin;
        if (sourceMax != sourceMin)
            x /= sourceMax - sourceMin;
        float y = function.Evaluate(x);
        if (reverse)
            y = 1.0f - y;
        // With a source range of 0 to 10, a target range of 100 to 200 and the identity, 2.5 gives
        // y = 0.25 and 125; reversed, 0.75 and 175.
        return targetMin + y * (targetMax - targetMin);
    }
    const float y = function.Evaluate(value);
    return reverse ? targetMax + targetMin - y : y;
}

void CCaptureParamLink::OnEnable()
{
    // Changes made before enabling are thus not counted as movement in difference mode.
    if (source)
        lastSourceValue = source->GetValue();
}

void CCaptureParamLink::UpdateUnlessTriggerOnModify()
{
    if (!triggerOnModify)
        Update();
}

} // namespace Orvel::DataModel::Objects
