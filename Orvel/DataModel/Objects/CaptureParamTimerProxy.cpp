/*
 * Turns source changes into notifications of the proxy, by two paths that share one pending-change
 * mark. A tick takes the mark and notifies if it was set; SetValue writes through, takes the mark
 * itself and notifies at once.
 */
#include "Orvel/DataModel/Objects/CaptureParamTimerProxy.h"

namespace Orvel::DataModel::Objects
{

CConstCaptureParamTimerProxy::CConstCaptureParamTimerProxy(Source* source,
                                                           System::ITimerProvider* timerProvider)
    : TCaptureTimerProxyBase(timerProvider), source(source)
{
    Listen(source, &source->GetValueChangedEvent());
    StartTimer();
}

CConstCaptureParamTimerProxy::~CConstCaptureParamTimerProxy()
{
    // For a CCaptureParamTimerProxy this is the second Stop, after the one in its own destructor.
    Stop();
}

void CConstCaptureParamTimerProxy::UpdateProxyValue()
{
    if (TakeValueChanged())
        valueChangedEvent.Notify();
}

CCaptureParamTimerProxy::CCaptureParamTimerProxy(WriteSource* source, System::ITimerProvider* timerProvider)
    : CConstCaptureParamTimerProxy(source, timerProvider), writeSource(source)
{
}

CCaptureParamTimerProxy::~CCaptureParamTimerProxy()
{
    // Before this class's part goes, so a running tick finds it whole.
    Stop();
}

void CCaptureParamTimerProxy::SetValue(float value)
{
    const float previous = writeSource->GetValue();
    const bool differed = value < previous || value > previous;
    // Read before the write, as the source's own notification can set the mark too.
    const bool pending = IsValueChangePending();
    writeSource->SetValue(value);
    // Clears the mark, otherwise the next tick would report this write again.
    TakeValueChanged();
    if (differed || pending)
        valueChangedEvent.Notify();
}

void CCaptureParamTimerProxy::BeginCapture()
{
    BeginCaptureOnSource(writeSource);
}

void CCaptureParamTimerProxy::EndCapture()
{
    EndCaptureOnSource(writeSource);
}

} // namespace Orvel::DataModel::Objects
