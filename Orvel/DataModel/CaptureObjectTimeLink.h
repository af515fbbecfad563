#pragma once

#include "Orvel/Core/Command.h"
#include "Orvel/Core/RefreshTime.h"
#include "Orvel/DataModel/CaptureObjectLink.h"
#include "Orvel/DataModel/Clock.h"
#include "Orvel/System/TimerProvider.h"

namespace Orvel::DataModel
{

// A link that moves its target towards its source over a duration instead of
// at once: each update of the link (a change of the source, wiring, enabling,
// resuming) restarts the animation from the target's current value, and a
// tick on the timer provider's thread, every refresh time, applies the
// animation at the elapsed fraction t of the duration (0 to 1). With a
// duration of 0 the animation is applied at once, at t = 1.
//
// Gestures: a gesture on the source begins a capture on the target as the
// plain link does; its end is held back while an animation runs, so the
// target stays captured while it is still gliding after the user let go, and
// acted on when the animation stops. A gesture that ends while no animation
// runs ends the target's capture at once. An animation that is abandoned
// (the target is replaced or dropped, the link is disabled or disconnected)
// ends its capture at once and is not continued.
//
// The tick stays registered with the timer provider for the link's whole
// life and returns at once while no animation runs. The provider (and the
// clock; null: the precise clock) must outlive the link. No lock: the link
// expects its updates and its ticks on one thread at a time.
template <class Source, class Target>
class TCaptureObjectTimeLink : public TBaseCaptureObjectLink<Source, Target>,
                               public virtual Core::IRefreshTime
{
    typedef TBaseCaptureObjectLink<Source, Target> Base;

public:
    // No source; duration 250 ms; the tick registered every 50 ms.
    explicit TCaptureObjectTimeLink(System::ITimerProvider* timers, const IClock* clock = nullptr)
        : Base(nullptr), clock(clock ? *clock : GetPreciseClock()), timers(timers),
          tickCommand(this, &TCaptureObjectTimeLink::Tick)
    {
        startMs = this->clock.GetMilliseconds();
        Register(50);
    }

    ~TCaptureObjectTimeLink() override
    {
        if (timers)
        {
            Core::ICommand* command = &tickCommand;
            timers->RemoveTimer(command, false);
        }
    }

    // The duration of an animation; 0 or less applies it at once.
    virtual void SetDuration(int milliseconds)
    {
        if (static_cast<double>(milliseconds) != durationMs)
            durationMs = milliseconds;
    }
    int GetDuration() const { return static_cast<int>(durationMs); }

    // Re-registers the tick with the new period (held to at least 1 ms).
    void SetRefreshTime(int milliseconds) override
    {
        const int period = milliseconds < 1 ? 1 : milliseconds;
        if (period == refreshTimeMs)
            return;
        if (timers)
        {
            Core::ICommand* command = &tickCommand;
            timers->RemoveTimer(command, false);
        }
        Register(period);
    }
    int GetRefreshTime() const override { return refreshTimeMs; }

    bool IsRunning() const { return running; }
    // True while the derived class writes the target from a tick.
    bool IsApplying() const { return applying; }

    // Restarts the animation from the target's current value.
    void Update() override
    {
        startMs = clock.GetMilliseconds();
        running = StartAnimation();
        if (!running)
            EndPendingCapture();
        else if (!(durationMs > 0.0))
            Tick();
    }

protected:
    // Prepares an animation; false when there is nothing to animate.
    virtual bool StartAnimation() = 0;
    // Applies the animation at t (0 to 1); false stops it.
    virtual bool ApplyAnimation(double t) = 0;

    void OnSourceCaptureBegin() override
    {
        Base::OnSourceCaptureBegin();
        captureEndPending = false;
    }

    void OnSourceCaptureEnd() override
    {
        if (running && this->captured)
            captureEndPending = true;
        else
            Base::OnSourceCaptureEnd();
    }

    void OnDisable() override { Abandon(); }

    void OnTargetChanged() override
    {
        if (this->target != animatedTarget)
            Abandon();
        animatedTarget = this->target;
    }

    // The tick: applies the animation at the elapsed fraction of the duration.
    void Tick()
    {
        if (!running)
            return;
        double t = 1.0;
        if (durationMs > 0.0)
            t = (clock.GetMilliseconds() - startMs) / durationMs;
        if (t >= 1.0)
            t = 1.0;
        if (!(t > 0.0))
            t = 0.0;
        applying = true;
        const bool goOn = ApplyAnimation(t);
        applying = false;
        if (t == 1.0 || !goOn)
        {
            running = false;
            EndPendingCapture();
        }
    }

private:
    void Register(int period)
    {
        refreshTimeMs = period;
        if (timers)
            timers->AddTimer(period, &tickCommand);
    }

    void EndPendingCapture()
    {
        if (!captureEndPending)
            return;
        captureEndPending = false;
        Base::OnSourceCaptureEnd();
    }

    // Stops the animation; its capture has been ended by the caller (the
    // base ends the link's capture when the target goes or on disabling).
    void Abandon()
    {
        running = false;
        captureEndPending = false;
    }

    const IClock& clock;
    double startMs = 0.0;
    bool running = false;
    bool applying = false;
    bool captureEndPending = false;
    System::ITimerProvider* timers;
    double durationMs = 250.0;
    int refreshTimeMs = 0;
    Core::TCommand<TCaptureObjectTimeLink> tickCommand;
    Target* animatedTarget = nullptr;
};

} // namespace Orvel::DataModel
