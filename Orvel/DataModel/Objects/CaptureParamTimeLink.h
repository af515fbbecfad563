#pragma once

#include "Orvel/DataModel/CaptureObjectTimeLink.h"
#include "Orvel/DataModel/Objects/ParamInfo.h"

namespace Orvel::DataModel::Objects
{

typedef TCaptureObjectTimeLink<TIConstCaptureObject<float, IConstParamInfo>,
                               TICaptureObject<float, IConstParamInfo>>
    CCaptureParamTimeLinkBase;

// A time link between two float parameters: the target glides linearly from
// its value at the update to the source's value held to the target's range,
// start + (end - start) t. No animation starts when the target already has
// that value. A target written by someone else during a glide is written
// over at the next tick, unless it then has the end value, which stops the
// glide.
class CCaptureParamTimeLink : public CCaptureParamTimeLinkBase
{
public:
    explicit CCaptureParamTimeLink(System::ITimerProvider* timers, const IClock* clock = nullptr);
    ~CCaptureParamTimeLink() override;

    float GetStartValue() const { return startValue; }
    float GetEndValue() const { return endValue; }

protected:
    bool StartAnimation() override;
    bool ApplyAnimation(double t) override;

private:
    float startValue = 0.0f;
    float endValue = 0.0f;
};

} // namespace Orvel::DataModel::Objects
