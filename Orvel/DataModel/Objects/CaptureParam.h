#pragma once

#include "Orvel/Core/EventProvider.h"
#include "Orvel/DataModel/CaptureObject.h"
#include "Orvel/DataModel/Objects/ParamInfo.h"

namespace Orvel::DataModel::Objects
{

// A parameter of the model: a float value with its descriptor.
//
// SetValue ignores a value equal to the stored one (NaN included, which never
// counts as a change); otherwise it stores the value held to the descriptor's
// range (a value above the maximum becomes the maximum, else one below the
// minimum becomes the minimum) and then notifies the value-changed event and
// after it the second value-changed event. The comparison is made with the
// value as given, so a value outside the range notifies on every set.
class CCaptureParam : public virtual TICaptureObject<float, IConstParamInfo>
{
public:
    // An empty descriptor (kind continuous, range and default 0), value 0.
    CCaptureParam();
    CCaptureParam(const CCaptureParam&) = delete;
    CCaptureParam& operator=(const CCaptureParam&) = delete;
    ~CCaptureParam() override;

    float GetValue() const override { return value; }
    void SetValue(float newValue) override;

    Core::IEventProvider& GetValueChangedEvent() override { return valueChangedEvent; }
    Core::IEventProvider& GetCaptureBeginEvent() override { return captureBeginEvent; }
    Core::IEventProvider& GetCaptureEndEvent() override { return captureEndEvent; }
    bool IsCaptured() const override { return captured; }

    void BeginCapture() override;
    void EndCapture() override;

    const IConstParamInfo& GetInfo() const override { return descriptor; }
    const IConstParamInfo& GetInfo() override { return descriptor; }

    // The descriptor, for the object's creator to configure.
    CParamInfo& GetOwnInfo() { return descriptor; }

    // Notified after the value-changed event, for a second parameter object in
    // front of the same value (a property wrapper whose owner is this object).
    Core::IEventProvider& GetSecondValueChangedEvent() { return secondValueChangedEvent; }

private:
    CParamInfo descriptor;
    float value = 0.0f;
    bool captured = false;
    Core::CEventProvider valueChangedEvent;
    Core::CEventProvider captureBeginEvent;
    Core::CEventProvider captureEndEvent;
    Core::CEventProvider secondValueChangedEvent;
};

} // namespace Orvel::DataModel::Objects
