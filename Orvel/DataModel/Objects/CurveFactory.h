#pragma once

#include "Orvel/Core/Capture.h"
#include "Orvel/Core/IEventProvider.h"
#include "Orvel/DataModel/Objects/CurveInfo.h"
#include "Orvel/Math/IFunction.h"

namespace Orvel::DataModel::Objects
{

// A source of copies of a curve that another thread may replace at any time:
// every copy is made under the factory's own lock, so a reader never sees a
// function while it is being replaced.
class IConstCurveFactory
{
public:
    // The curve's descriptor; both forms return the same one.
    virtual const IConstCurveInfo& GetCurveInfo() const = 0;
    virtual const IConstCurveInfo& GetCurveInfo() = 0;
    // A new copy of the current curve, owned by the caller; null when none
    // could be made.
    virtual Math::IFunction* CreateCurve() = 0;
    // Fires, on the thread that replaced it, after the curve was replaced.
    virtual Core::IEventProvider& GetCurveChangedEvent() = 0;
    virtual ~IConstCurveFactory() {}
};

// The writable form: SetCurve stores a clone of the function under the
// factory's lock, then fires the curve-changed event.
class ICurveFactory
{
public:
    virtual void SetCurve(const Math::IFunction& function) = 0;
    virtual ~ICurveFactory() {}
};

// A curve factory with the captured state of the curve.
class IConstCaptureCurveFactory : public virtual IConstCurveFactory, public virtual Core::IConstCapture
{
public:
    ~IConstCaptureCurveFactory() override {}
};

class ICaptureCurveFactory : public virtual IConstCaptureCurveFactory,
                             public virtual ICurveFactory,
                             public virtual Core::ICapture
{
public:
    ~ICaptureCurveFactory() override {}
};

} // namespace Orvel::DataModel::Objects
