#pragma once

#include "Orvel/Core/Command.h"
#include "Orvel/Core/EventProvider.h"
#include "Orvel/Core/RefreshTime.h"
#include "Orvel/DataModel/CaptureObjectWrapper.h"
#include "Orvel/DataModel/Clock.h"
#include "Orvel/DataModel/Objects/CaptureValueParam.h"
#include "Orvel/DataModel/Objects/CurveInfo.h"
#include "Orvel/DataModel/Objects/SurfaceInfo.h"
#include "Orvel/Math/SweptCurvesFunction.h"
#include "Orvel/Math/SweptValues.h"
#include "Orvel/System/TimerProvider.h"

// Recordings over time: a source sampled at every refresh period on the
// thread of a timer provider, kept for the last duration in a ring of
// duration / refresh time samples (rounded up to a power of two), and offered
// as a read-only capture object: the recent history of a parameter as a
// curve of time, or of a curve as a surface over (time, x). Time 0 is the
// newest sample, negative times the past (interpolated linearly between
// samples); before the first sample the default of the source is read.
//
// Bounds: the duration is held to 0 .. kMaxDurationMs, and the ring to
// kMaxSamples samples (a longer duration keeps the newest kMaxSamples; older
// times read the default), so neither a stored nor a skin-given duration can
// make the ring's capacity overflow or allocate more than the bound.
//
// Pausing stops sampling, not the clock: after resuming, samples continue at
// the real elapsed time and the gap is bridged by interpolation. Changing the
// duration or the refresh time empties the history. Never captured; the
// capture events never fire. Ticks read the source on the timer provider's
// thread; no lock.

namespace Orvel::DataModel::Objects
{

// A parameter's recent history as a curve of time (seconds, -duration to 0).
// Its descriptor's x axis is the time ("time", unit "s"), its y axis a copy
// of the source's descriptor.
class CCurveFromParamOverTime
    : public virtual TIConstCaptureObjectWrapper<const Math::IFunction&, IConstCurveInfo>,
      public virtual Core::IRefreshTime
{
public:
    static constexpr int kMaxDurationMs = 24 * 60 * 60 * 1000;
    static constexpr int kMaxSamples = 1 << 16;

    // Refresh time 50 ms, duration 10000 ms, running. The timer provider must
    // outlive the object; the clock (null: the precise clock) too.
    CCurveFromParamOverTime(IConstCaptureParamSource* source, System::ITimerProvider* timers,
                            const IClock* clock = nullptr);
    CCurveFromParamOverTime(const CCurveFromParamOverTime&) = delete;
    CCurveFromParamOverTime& operator=(const CCurveFromParamOverTime&) = delete;
    ~CCurveFromParamOverTime() override;

    // The source, not owned (null disconnects). The history's default becomes
    // the source's default and the y axis a copy of its descriptor; the
    // samples stay and nothing is notified.
    void SetSource(IConstCaptureParamSource* source);
    IConstCaptureParamSource* GetSource() const { return source; }

    // Empties the history and sizes it for the new duration (held to
    // 0 .. kMaxDurationMs); sets the time axis to -duration .. 0 seconds.
    void SetDuration(int milliseconds);
    int GetDuration() const { return durationMs; }

    // Removes the tick from the timer provider, destroying it, registers a
    // new one with the new period (below 1 ms: 1 ms) and empties the history.
    void SetRefreshTime(int milliseconds) override;
    int GetRefreshTime() const override { return refreshTimeMs; }

    bool IsPaused() const { return !enabled; }
    void SetPaused(bool paused) { enabled = !paused; }

    // Drops the source; the history's default becomes 0; the samples stay.
    void Disconnect() override;

    const Math::IFunction& GetValue() const override { return history; }
    bool IsCaptured() const override { return false; }
    Core::IEventProvider& GetValueChangedEvent() override { return valueChangedEvent; }
    Core::IEventProvider& GetCaptureBeginEvent() override { return captureBeginEvent; }
    Core::IEventProvider& GetCaptureEndEvent() override { return captureEndEvent; }
    const IConstCurveInfo& GetInfo() const override { return descriptor; }
    const IConstCurveInfo& GetInfo() override { return descriptor; }
    // The descriptor, for the object's creator to name and describe.
    CCurveInfo& GetOwnInfo() { return descriptor; }

    // The history, for inspection.
    const Math::CSweptValues& GetHistory() const { return history; }

private:
    // One sample of the source at the elapsed time, then value changed.
    void OnTimer();
    void ResizeHistory();

    IConstCaptureParamSource* source = nullptr;
    System::ITimerProvider* timers;
    // The tick, owned; registered on the provider (null without one).
    Core::ICommand* timerCommand = nullptr;
    Core::CEventProvider valueChangedEvent;
    Core::CEventProvider captureBeginEvent;
    Core::CEventProvider captureEndEvent;
    Math::CSweptValues history;
    CCurveInfo descriptor;
    int refreshTimeMs = 0;
    int durationMs = 0;
    bool enabled = true;
    const IClock& clock;
    double startMs;
};

// A curve's recent history as a surface over (time, x). Its descriptor's x
// axis is the time, its y axis a copy of the source curve's x axis and its z
// axis a copy of the source curve's y axis. Each sample keeps a clone of the
// source curve.
class CCaptureSurfaceFromCurveOverTime
    : public virtual TIConstCaptureObjectWrapper<const Math::IBinaryFunction&, IConstSurfaceInfo>,
      public virtual Core::IRefreshTime
{
public:
    static constexpr int kMaxDurationMs = 24 * 60 * 60 * 1000;
    static constexpr int kMaxSamples = 1 << 12;

    // Refresh time 100 ms, duration 10000 ms, running.
    CCaptureSurfaceFromCurveOverTime(IConstCaptureCurveSource* source, System::ITimerProvider* timers,
                                     const IClock* clock = nullptr);
    CCaptureSurfaceFromCurveOverTime(const CCaptureSurfaceFromCurveOverTime&) = delete;
    CCaptureSurfaceFromCurveOverTime& operator=(const CCaptureSurfaceFromCurveOverTime&) = delete;
    ~CCaptureSurfaceFromCurveOverTime() override;

    // Disconnects first (notifying), then takes the source (not owned; null
    // stays disconnected): the default curve becomes the constant default of
    // its y axis, the y and z axes copies of its x and y axes.
    void SetSource(IConstCaptureCurveSource* source);
    IConstCaptureCurveSource* GetSource() const { return source; }

    // As the curve's, then notifies value changed.
    void SetDuration(int milliseconds);
    int GetDuration() const { return durationMs; }

    void SetRefreshTime(int milliseconds) override;
    int GetRefreshTime() const override { return refreshTimeMs; }

    bool IsPaused() const { return !enabled; }
    void SetPaused(bool paused) { enabled = !paused; }

    // Drops the source; the default curve becomes a constant 0; the samples
    // stay; notifies value changed.
    void Disconnect() override;

    const Math::IBinaryFunction& GetValue() const override { return history; }
    bool IsCaptured() const override { return false; }
    Core::IEventProvider& GetValueChangedEvent() override { return valueChangedEvent; }
    Core::IEventProvider& GetCaptureBeginEvent() override { return captureBeginEvent; }
    Core::IEventProvider& GetCaptureEndEvent() override { return captureEndEvent; }
    const IConstSurfaceInfo& GetInfo() const override { return descriptor; }
    const IConstSurfaceInfo& GetInfo() override { return descriptor; }
    // The descriptor, for the object's creator to name and describe.
    CSurfaceInfo& GetOwnInfo() { return descriptor; }

    const Math::CSweptCurvesFunction& GetHistory() const { return history; }

private:
    void OnTimer();
    void ResizeHistory();

    IConstCaptureCurveSource* source = nullptr;
    System::ITimerProvider* timers;
    // The tick, owned; registered on the provider (null without one).
    Core::ICommand* timerCommand = nullptr;
    Core::CEventProvider valueChangedEvent;
    Core::CEventProvider captureBeginEvent;
    Core::CEventProvider captureEndEvent;
    Math::CSweptCurvesFunction history;
    CSurfaceInfo descriptor;
    int refreshTimeMs = 0;
    int durationMs = 0;
    bool enabled = true;
    const IClock& clock;
    double startMs;
};

} // namespace Orvel::DataModel::Objects
