#pragma once

#include "Orvel/DataModel/CaptureObject.h"
#include "Orvel/DataModel/CaptureObjectProxy.h"
#include "Orvel/DataModel/Objects/CaptureTimerProxyBase.h"
#include "Orvel/DataModel/Objects/CurveFactory.h"
#include "Orvel/DataModel/Objects/CurveInfo.h"
#include "Orvel/Math/IFunction.h"
#include "Orvel/System/TimerProvider.h"

namespace Orvel::DataModel::Objects
{

// Republishes the curve of a curve factory whose curve is replaced on a
// foreign thread (the plug-in's output curves) as a curve whose events fire
// on the timer provider's thread, every refresh period (50 ms after
// construction). The proxy keeps its own copy of the curve, asked from the
// factory (which copies under its own lock) at construction and on each tick
// that finds the curve replaced; GetValue answers that copy, valid until the
// next tick or write. The proxy never reads the factory's curve itself. The
// factory and the timer provider must outlive the proxy.
class CConstCaptureCurveTimerProxy
    : public Detail::TCaptureTimerProxyBase<TIConstCaptureObject<const Math::IFunction&, IConstCurveInfo>,
                                            CConstCaptureCurveTimerProxy>
{
public:
    CConstCaptureCurveTimerProxy(IConstCaptureCurveFactory* source, System::ITimerProvider* timerProvider);
    ~CConstCaptureCurveTimerProxy() override;

    // The identity curve while no copy could be made.
    const Math::IFunction& GetValue() const override;
    const IConstCurveInfo& GetInfo() const override { return source->GetCurveInfo(); }
    const IConstCurveInfo& GetInfo() override { return source->GetCurveInfo(); }

    // The value step of the tick: when the curve was replaced since the last
    // one, takes a new copy and notifies. A copy that cannot be made keeps the
    // previous one and is tried again on the next tick.
    void UpdateProxyValue() override;

protected:
    // Makes 'copy' (owned) the current copy.
    void ReplaceCurrent(Math::IFunction* copy);

    IConstCaptureCurveFactory* source;

private:
    Math::IFunction* current = nullptr;
};

// The read/write form. The writes call the factory directly, on the caller's
// thread: SetValue keeps a clone of the function, stores it in the factory
// and notifies at once.
class CCaptureCurveTimerProxy
    : public virtual TICaptureObjectTimerProxy<TIConstCaptureObject<const Math::IFunction&, IConstCurveInfo>,
                                               TICaptureObject<const Math::IFunction&, IConstCurveInfo>>,
      public CConstCaptureCurveTimerProxy
{
public:
    CCaptureCurveTimerProxy(ICaptureCurveFactory* source, System::ITimerProvider* timerProvider);
    ~CCaptureCurveTimerProxy() override;

    // The clone is made first, so the function may be this proxy's own value.
    void SetValue(const Math::IFunction& function) override;
    void BeginCapture() override;
    void EndCapture() override;

private:
    ICaptureCurveFactory* writeSource;
};

} // namespace Orvel::DataModel::Objects
