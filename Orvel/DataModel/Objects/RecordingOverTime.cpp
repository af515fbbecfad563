#include "Orvel/DataModel/Objects/RecordingOverTime.h"

#include "Orvel/Core/Command.h"
#include "Orvel/Math/ConstantFunction.h"

namespace Orvel::DataModel::Objects
{

namespace
{

int HoldDuration(int milliseconds, int maxMs)
{
    if (milliseconds < 0)
        return 0;
    return milliseconds > maxMs ? maxMs : milliseconds;
}

// The samples kept for a duration at a refresh time (both held already),
// at most maxSamples.
uint32_t SamplesFor(int durationMs, int refreshTimeMs, int maxSamples)
{
    const int samples = durationMs / refreshTimeMs;
    return static_cast<uint32_t>(samples > maxSamples ? maxSamples : samples);
}

// The time axis of a recording of durationMs.
CParamInfo TimeAxis(int durationMs)
{
    return CParamInfo(eParamContinuous, static_cast<float>(durationMs * -0.001), 0.0f, 0.0f, "time", "s");
}

// Removes the timer command (destroying it) and, with a provider, registers
// a new one at the new period.
template <class O>
void Reregister(System::ITimerProvider* timers, Core::ICommand*& command, int periodMs, O* object,
                void (O::*tick)())
{
    if (!timers)
        return;
    if (command)
        timers->RemoveTimer(command, true);
    command = Core::NewTimerCommand(timers, periodMs, object, tick);
}

void Unregister(System::ITimerProvider* timers, Core::ICommand*& command)
{
    if (!timers || !command)
        return;
    timers->RemoveTimer(command, true);
    command = nullptr;
}

float SecondsSince(const IClock& clock, double startMs)
{
    return static_cast<float>((clock.GetMilliseconds() - startMs) * 0.001);
}

} // namespace

// ---- parameter over time ----------------------------------------------------

CCurveFromParamOverTime::CCurveFromParamOverTime(IConstCaptureParamSource* source,
                                                 System::ITimerProvider* timers, const IClock* clock)
    : timers(timers), clock(clock ? *clock : GetPreciseClock()), startMs(0.0)
{
    SetSource(source);
    SetRefreshTime(50);
    SetDuration(10000);
    startMs = this->clock.GetMilliseconds();
}

CCurveFromParamOverTime::~CCurveFromParamOverTime()
{
    Disconnect();
    Unregister(timers, timerCommand);
}

void CCurveFromParamOverTime::SetSource(IConstCaptureParamSource* newSource)
{
    source = newSource;
    if (!source)
        return;
    history.SetDefaultValue(source->GetInfo().GetDefault());
    descriptor.GetYAxis().Set(source->GetInfo());
}

void CCurveFromParamOverTime::SetDuration(int milliseconds)
{
    durationMs = HoldDuration(milliseconds, kMaxDurationMs);
    history.SetDuration(static_cast<float>(durationMs * 0.001));
    ResizeHistory();
    descriptor.GetXAxis().Set(TimeAxis(durationMs));
}

void CCurveFromParamOverTime::SetRefreshTime(int milliseconds)
{
    refreshTimeMs = milliseconds < 1 ? 1 : milliseconds;
    Reregister(timers, timerCommand, refreshTimeMs, this, &CCurveFromParamOverTime::OnTimer);
    ResizeHistory();
}

void CCurveFromParamOverTime::ResizeHistory()
{
    history.SetCapacity(SamplesFor(durationMs, refreshTimeMs, kMaxSamples));
}

void CCurveFromParamOverTime::Disconnect()
{
    source = nullptr;
    history.SetDefaultValue(0.0f);
}

void CCurveFromParamOverTime::OnTimer()
{
    if (!enabled || !source)
        return;
    history.AddValue(SecondsSince(clock, startMs), source->GetValue());
    valueChangedEvent.Notify();
}

// ---- curve over time --------------------------------------------------------

CCaptureSurfaceFromCurveOverTime::CCaptureSurfaceFromCurveOverTime(IConstCaptureCurveSource* source,
                                                                   System::ITimerProvider* timers,
                                                                   const IClock* clock)
    : timers(timers), clock(clock ? *clock : GetPreciseClock()), startMs(0.0)
{
    SetSource(source);
    SetRefreshTime(100);
    SetDuration(10000);
    startMs = this->clock.GetMilliseconds();
}

CCaptureSurfaceFromCurveOverTime::~CCaptureSurfaceFromCurveOverTime()
{
    Disconnect();
    Unregister(timers, timerCommand);
}

void CCaptureSurfaceFromCurveOverTime::SetSource(IConstCaptureCurveSource* newSource)
{
    Disconnect();
    source = newSource;
    if (!source)
        return;
    const IConstCurveInfo& info = source->GetInfo();
    history.SetDefaultFunction(Math::CConstantFunction(info.GetYInfo().GetDefault()));
    descriptor.GetYAxis().Set(info.GetXInfo());
    descriptor.GetZAxis().Set(info.GetYInfo());
}

void CCaptureSurfaceFromCurveOverTime::SetDuration(int milliseconds)
{
    durationMs = HoldDuration(milliseconds, kMaxDurationMs);
    history.SetDuration(static_cast<float>(durationMs * 0.001));
    ResizeHistory();
    descriptor.GetXAxis().Set(TimeAxis(durationMs));
    valueChangedEvent.Notify();
}

void CCaptureSurfaceFromCurveOverTime::SetRefreshTime(int milliseconds)
{
    refreshTimeMs = milliseconds < 1 ? 1 : milliseconds;
    Reregister(timers, timerCommand, refreshTimeMs, this, &CCaptureSurfaceFromCurveOverTime::OnTimer);
    ResizeHistory();
}

void CCaptureSurfaceFromCurveOverTime::ResizeHistory()
{
    history.SetCapacity(SamplesFor(durationMs, refreshTimeMs, kMaxSamples));
}

void CCaptureSurfaceFromCurveOverTime::Disconnect()
{
    source = nullptr;
    history.SetDefaultFunction(Math::CConstantFunction(0.0f));
    valueChangedEvent.Notify();
}

void CCaptureSurfaceFromCurveOverTime::OnTimer()
{
    if (!enabled || !source)
        return;
    history.AddCurve(SecondsSince(clock, startMs), source->GetValue());
    valueChangedEvent.Notify();
}

} // namespace Orvel::DataModel::Objects
