/*
 * Holds a function as a curve's value and reports changes and capture gestures through events. A
 * write replaces the held function with a clone and then notifies, so listeners already read the
 * new one. Captures do not nest: a repeated begin or end is dropped without an event.
 */
#include "Orvel/DataModel/Objects/CaptureCurve.h"

#include "Orvel/Math/Function.h"

namespace Orvel::DataModel::Objects
{

namespace
{

const Math::IFunction& Identity()
{
    return Math::CIdentityFunction::GetSharedInstance();
}

} // namespace

CConstCaptureCurve::CConstCaptureCurve(const Math::IFunction* function, int owned)
{
    // Falls back in steps: the given function, then an owned clone of the identity, and last the
    // shared identity, held unowned because it must not be deleted here.
    if (function)
        value.Set(function, owned);
    else if (const Math::IFunction* copy = Identity().Clone())
        value.Set(copy, 1);
    else
        value.Set(&Identity(), 0);
}

CConstCaptureCurve::~CConstCaptureCurve() {}

const Math::IFunction& CConstCaptureCurve::GetValue() const
{
    const Math::IFunction* function = value.Get();
    return function ? *function : Identity();
}

CCaptureCurve::CCaptureCurve() {}

CCaptureCurve::~CCaptureCurve() {}

void CCaptureCurve::SetValue(const Math::IFunction& function)
{
    // Cloned before the held function (which may be the argument) goes.
    const Math::IFunction* copy = function.Clone();
    if (!copy)
        return;
    value.Set(copy, 1);
    valueChangedEvent.Notify();
}

void CCaptureCurve::BeginCapture()
{
    if (captured)
        return;
    captured = true;
    captureBeginEvent.Notify();
}

void CCaptureCurve::EndCapture()
{
    if (!captured)
        return;
    captured = false;
    captureEndEvent.Notify();
}

} // namespace Orvel::DataModel::Objects
