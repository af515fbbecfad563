#pragma once

#include "Orvel/Core/EventProvider.h"
#include "Orvel/Core/Ownership.h"
#include "Orvel/DataModel/CaptureObject.h"
#include "Orvel/DataModel/Objects/SurfaceInfo.h"
#include "Orvel/Math/IBinaryFunction.h"

namespace Orvel::DataModel::Objects
{

// A read-only surface of the model: a held function with its descriptor. The
// class that extends it sets the held function itself and fires the events.
class CConstCaptureSurface
    : public virtual TIConstCaptureObject<const Math::IBinaryFunction&, IConstSurfaceInfo>
{
public:
    // Holds 'function' with the given ownership (1 = owned); without one, an
    // owned copy of the average f(x, y) = (x + y) * 0.5.
    explicit CConstCaptureSurface(const Math::IBinaryFunction* function = nullptr, int owned = 1);
    CConstCaptureSurface(const CConstCaptureSurface&) = delete;
    CConstCaptureSurface& operator=(const CConstCaptureSurface&) = delete;
    ~CConstCaptureSurface() override;

    // Valid until the held function is next replaced.
    const Math::IBinaryFunction& GetValue() const override;

    Core::IEventProvider& GetValueChangedEvent() override { return valueChangedEvent; }
    Core::IEventProvider& GetCaptureBeginEvent() override { return captureBeginEvent; }
    Core::IEventProvider& GetCaptureEndEvent() override { return captureEndEvent; }
    bool IsCaptured() const override { return captured; }

    const IConstSurfaceInfo& GetInfo() const override { return descriptor; }
    const IConstSurfaceInfo& GetInfo() override { return descriptor; }

    // The descriptor, for the object's creator to configure.
    CSurfaceInfo& GetOwnInfo() { return descriptor; }

protected:
    CSurfaceInfo descriptor;
    Core::TOwnershipWithClone<const Math::IBinaryFunction> value;
    Core::CEventProvider valueChangedEvent;
    Core::CEventProvider captureBeginEvent;
    Core::CEventProvider captureEndEvent;
    bool captured = false;
};

// A surface of the model that can be set: SetValue stores a clone of the given
// function (the caller's is never kept) and notifies on every call, also when
// the new function equals the old one.
class CCaptureSurface : public CConstCaptureSurface,
                        public virtual TICaptureObject<const Math::IBinaryFunction&, IConstSurfaceInfo>
{
public:
    CCaptureSurface();
    ~CCaptureSurface() override;

    // A function that cannot be cloned leaves the surface as it was, silently.
    void SetValue(const Math::IBinaryFunction& function) override;
    void BeginCapture() override;
    void EndCapture() override;
};

} // namespace Orvel::DataModel::Objects
