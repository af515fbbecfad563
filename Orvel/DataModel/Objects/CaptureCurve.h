#pragma once

#include "Orvel/Core/EventProvider.h"
#include "Orvel/Core/Ownership.h"
#include "Orvel/DataModel/CaptureObject.h"
#include "Orvel/DataModel/Objects/CurveInfo.h"
#include "Orvel/Math/IFunction.h"

namespace Orvel::DataModel::Objects
{

// A read-only curve of the model: a held function with its descriptor. The
// class that extends it sets the held function itself and fires the events.
class CConstCaptureCurve : public virtual TIConstCaptureObject<const Math::IFunction&, IConstCurveInfo>
{
public:
    // Holds 'function' with the given ownership (1 = owned); without one, an
    // owned copy of the identity f(x) = x.
    explicit CConstCaptureCurve(const Math::IFunction* function = nullptr, int owned = 1);
    CConstCaptureCurve(const CConstCaptureCurve&) = delete;
    CConstCaptureCurve& operator=(const CConstCaptureCurve&) = delete;
    ~CConstCaptureCurve() override;

    // Valid until the held function is next replaced.
    const Math::IFunction& GetValue() const override;

    Core::IEventProvider& GetValueChangedEvent() override { return valueChangedEvent; }
    Core::IEventProvider& GetCaptureBeginEvent() override { return captureBeginEvent; }
    Core::IEventProvider& GetCaptureEndEvent() override { return captureEndEvent; }
    bool IsCaptured() const override { return captured; }

    const IConstCurveInfo& GetInfo() const override { return descriptor; }
    const IConstCurveInfo& GetInfo() override { return descriptor; }

    // The descriptor, for the object's creator to configure.
    CCurveInfo& GetOwnInfo() { return descriptor; }

protected:
    CCurveInfo descriptor;
    Core::TOwnershipWithClone<const Math::IFunction> value;
    Core::CEventProvider valueChangedEvent;
    Core::CEventProvider captureBeginEvent;
    Core::CEventProvider captureEndEvent;
    bool captured = false;
};

// A curve of the model that can be set: SetValue stores a clone of the given
// function (the caller's is never kept) and notifies on every call, also when
// the new function equals the old one.
class CCaptureCurve : public CConstCaptureCurve,
                      public virtual TICaptureObject<const Math::IFunction&, IConstCurveInfo>
{
public:
    CCaptureCurve();
    ~CCaptureCurve() override;

    // A function that cannot be cloned leaves the curve as it was, silently.
    void SetValue(const Math::IFunction& function) override;
    void BeginCapture() override;
    void EndCapture() override;
};

} // namespace Orvel::DataModel::Objects
