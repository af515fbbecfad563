#pragma once

#include "Orvel/DataModel/CaptureObject.h"
#include "Orvel/DataModel/CaptureObjectProxy.h"
#include "Orvel/DataModel/Objects/CaptureTimerProxyBase.h"
#include "Orvel/DataModel/Objects/ParamInfo.h"
#include "Orvel/System/TimerProvider.h"

namespace Orvel::DataModel::Objects
{

// Republishes a parameter whose events fire on a foreign thread (the signal
// processing's parameters and meters) as a parameter whose events fire on the
// timer provider's thread, every refresh period (50 ms after construction).
// GetValue and GetInfo read the source at the time of the call. A tick
// reports a change of the source since the last tick once, however often it
// changed (also when it was set back meanwhile), and takes over the source's
// captured state. The source and the timer provider must outlive the proxy.
class CConstCaptureParamTimerProxy
    : public Detail::TCaptureTimerProxyBase<TIConstCaptureObject<float, IConstParamInfo>,
                                            CConstCaptureParamTimerProxy>
{
public:
    typedef TIConstCaptureObject<float, IConstParamInfo> Source;

    CConstCaptureParamTimerProxy(Source* source, System::ITimerProvider* timerProvider);
    ~CConstCaptureParamTimerProxy() override;

    float GetValue() const override { return source->GetValue(); }
    const IConstParamInfo& GetInfo() const override { return source->GetInfo(); }
    const IConstParamInfo& GetInfo() override { return source->GetInfo(); }

    // The value step of the tick: notifies once when the source changed since
    // the last one.
    void UpdateProxyValue() override;

protected:
    Source* source;
};

// The read/write form. The writes call the source directly, on the caller's
// thread, and report at once what they changed: the next tick reports
// nothing more for them.
class CCaptureParamTimerProxy
    : public virtual TICaptureObjectTimerProxy<TIConstCaptureObject<float, IConstParamInfo>,
                                               TICaptureObject<float, IConstParamInfo>>,
      public CConstCaptureParamTimerProxy
{
public:
    typedef TICaptureObject<float, IConstParamInfo> WriteSource;

    CCaptureParamTimerProxy(WriteSource* source, System::ITimerProvider* timerProvider);
    ~CCaptureParamTimerProxy() override;

    // Notifies when the value differs from the source's (an unordered
    // comparison counts as equal) or a change was waiting for the next tick.
    void SetValue(float value) override;
    void BeginCapture() override;
    void EndCapture() override;

private:
    WriteSource* writeSource;
};

} // namespace Orvel::DataModel::Objects
