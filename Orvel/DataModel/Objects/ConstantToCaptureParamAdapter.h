#pragma once

#include "Orvel/Core/EventProvider.h"
#include "Orvel/Core/Ownership.h"
#include "Orvel/DataModel/CaptureObject.h"
#include "Orvel/DataModel/Objects/ParamInfo.h"
#include "Orvel/Math/IConstant.h"

namespace Orvel::DataModel::Objects
{

// A math constant presented as a read-only parameter: GetValue evaluates the
// constant on every call. The class that extends it fires the events and
// configures the descriptor (continuous, range and default 0, no texts at
// construction).
class CConstantToCaptureParamAdapter : public virtual TIConstCaptureObject<float, IConstParamInfo>
{
public:
    // Keeps the constant, not owned; without one, an owned constant 0.
    explicit CConstantToCaptureParamAdapter(const Math::IConstant* constant = nullptr);
    CConstantToCaptureParamAdapter(const CConstantToCaptureParamAdapter&) = delete;
    CConstantToCaptureParamAdapter& operator=(const CConstantToCaptureParamAdapter&) = delete;
    ~CConstantToCaptureParamAdapter() override;

    float GetValue() const override { return constant.Get()->GetValue(); }
    bool IsCaptured() const override { return captured; }
    Core::IEventProvider& GetValueChangedEvent() override { return valueChangedEvent; }
    Core::IEventProvider& GetCaptureBeginEvent() override { return captureBeginEvent; }
    Core::IEventProvider& GetCaptureEndEvent() override { return captureEndEvent; }
    const IConstParamInfo& GetInfo() const override { return descriptor; }
    const IConstParamInfo& GetInfo() override { return descriptor; }

    // The descriptor, for the object's creator to configure.
    CParamInfo& GetOwnInfo() { return descriptor; }

protected:
    CParamInfo descriptor;
    Core::TOwnershipWithClone<const Math::IConstant> constant;
    bool captured = false;
    Core::CEventProvider valueChangedEvent;
    Core::CEventProvider captureBeginEvent;
    Core::CEventProvider captureEndEvent;
};

} // namespace Orvel::DataModel::Objects
