/*
 * Holds a surface function that is replaced by clones, so the caller's object may go after
 * SetValue. Capture begin and end only flip a flag and notify on a real change.
 */
#include "Orvel/DataModel/Objects/CaptureSurface.h"

#include "Orvel/Math/BinaryFunction.h"

namespace Orvel::DataModel::Objects
{

namespace
{

const Math::IBinaryFunction& Average()
{
    return Math::CAverageFunction::GetSharedInstance();
}

} // namespace

CConstCaptureSurface::CConstCaptureSurface(const Math::IBinaryFunction* function, int owned)
{
    // If the average cannot be cloned, its shared instance is held with flag 0, so the holder does
    // not destroy it.
    if (function)
        value.Set(function, owned);
    else if (const Math::IBinaryFunction* copy = Average().Clone())
        value.Set(copy, 1);
    else
        value.Set(&Average(), 0);
}

CConstCaptureSurface::~CConstCaptureSurface() {}

const Math::IBinaryFunction& CConstCaptureSurface::GetValue() const
{
    const Math::IBinaryFunction* function = value.Get();
    // The average also stands in for an empty holder, so the reference is never formed from null.
    return function ? *function : Average();
}

CCaptureSurface::CCaptureSurface() {}

CCaptureSurface::~CCaptureSurface() {}

void CCaptureSurface::SetValue(const Math::IBinaryFunction& function)
{
    // Cloned before the held function (which may be the argument) goes.
    const Math::IBinaryFunction* copy = function.Clone();
    if (!copy)
        return;
    // The holder owns the clone; references from earlier GetValue calls end here, before listeners
    // run.
    value.Set(copy, 1);
    valueChangedEvent.Notify();
}

void CCaptureSurface::BeginCapture()
{
    if (captured)
        return;
    captured = true;
    captureBeginEvent.Notify();
}

void CCaptureSurface::EndCapture()
{
    if (!captured)
        return;
    captured = false;
    captureEndEvent.Notify();
}

} // namespace Orvel::DataModel::Objects
