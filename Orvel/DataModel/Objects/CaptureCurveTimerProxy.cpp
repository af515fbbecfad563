/*
 * Serves a private copy of a factory's curve and renews it on timer ticks. A tick takes the
 * pending change, asks the factory for a copy, swaps it in and then notifies. A write goes
 * straight to the factory and replaces the copy without waiting for a tick.
 */
#include "Orvel/DataModel/Objects/CaptureCurveTimerProxy.h"

#include "Orvel/Math/Function.h"

namespace Orvel::DataModel::Objects
{

CConstCaptureCurveTimerProxy::CConstCaptureCurveTimerProxy(IConstCaptureCurveFactory* source,
                                                           System::ITimerProvider* timerProvider)
    : TCaptureTimerProxyBase(timerProvider), source(source)
{
    // Listening first: a curve replaced while the copy is made is copied
    // again on the first tick.
    Listen(source, &source->GetCurveChangedEvent());
    current = source->CreateCurve();
    StartTimer();
}

CConstCaptureCurveTimerProxy::~CConstCaptureCurveTimerProxy()
{
    // The timer stops before the copy is deleted, since a tick could still replace it or pass it
    // to listeners.
    Stop();
    delete current;
}

const Math::IFunction& CConstCaptureCurveTimerProxy::GetValue() const
{
    return current ? *current : Math::CIdentityFunction::GetSharedInstance();
}

void CConstCaptureCurveTimerProxy::UpdateProxyValue()
{
    if (!TakeValueChanged())
        return;
    Math::IFunction* copy = source->CreateCurve();
    if (!copy)
    {
        // The change was already taken above, so it is raised again; otherwise the curve would
        // stay old until its next replacement.
        RaiseValueChanged();
        return;
    }
    ReplaceCurrent(copy);
    valueChangedEvent.Notify();
}

void CConstCaptureCurveTimerProxy::ReplaceCurrent(Math::IFunction* copy)
{
    Math::IFunction* previous = current;
    current = copy;
    delete previous;
}

CCaptureCurveTimerProxy::CCaptureCurveTimerProxy(ICaptureCurveFactory* source,
                                                 System::ITimerProvider* timerProvider)
    : CConstCaptureCurveTimerProxy(source, timerProvider), writeSource(source)
{
}

CCaptureCurveTimerProxy::~CCaptureCurveTimerProxy()
{
    // Before this class's part goes, so a running tick finds it whole.
    Stop();
}

void CCaptureCurveTimerProxy::SetValue(const Math::IFunction& function)
{
    Math::IFunction* clone = function.Clone();
    writeSource->SetCurve(function);
    // Drops the pending change, which the write above may have raised, so the next tick does not
    // copy and notify again for it.
    TakeValueChanged();
    if (clone)
        ReplaceCurrent(clone);
    valueChangedEvent.Notify();
}

void CCaptureCurveTimerProxy::BeginCapture()
{
    BeginCaptureOnSource(writeSource);
}

void CCaptureCurveTimerProxy::EndCapture()
{
    EndCaptureOnSource(writeSource);
}

} // namespace Orvel::DataModel::Objects
