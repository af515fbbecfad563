/*
 * Fixes both end points when a glide starts and interpolates between them per tick, so a source
 * change takes effect only when StartAnimation runs again.
 */
#include "Orvel/DataModel/Objects/CaptureParamTimeLink.h"

namespace Orvel::DataModel::Objects
{

CCaptureParamTimeLink::CCaptureParamTimeLink(System::ITimerProvider* timers, const IClock* clock)
    : CCaptureParamTimeLinkBase(timers, clock)
{
}

CCaptureParamTimeLink::~CCaptureParamTimeLink() {}

bool CCaptureParamTimeLink::StartAnimation()
{
    if (!target || !source)
        return false;
    startValue = target->GetValue();
    float end = source->GetValue();
    const IConstParamInfo& info = target->GetInfo();
    // Limited before the comparison: a source at 12 starts nothing when the target already sits at
    // its maximum of 10.
    if (end > info.GetMax())
        end = info.GetMax();
    else if (end < info.GetMin())
        end = info.GetMin();
    endValue = end;
    return endValue != startValue;
}

bool CCaptureParamTimeLink::ApplyAnimation(double t)
{
    if (!target)
        return true;
    if (target->GetValue() == endValue)
        return false;
    // From 2 to 6, t = 0.25 writes 3.
    target->SetValue(startValue + (endValue - startValue) * static_cast<float>(t));
    return true;
}

} // namespace Orvel::DataModel::Objects
