#pragma once

#include "Orvel/Core/Capture.h"
#include "Orvel/Core/Command.h"
#include "Orvel/Core/EventProvider.h"
#include "Orvel/DataModel/CaptureObjectProxy.h"
#include "Orvel/System/TimerProvider.h"

#include <atomic>

namespace Orvel::DataModel::Objects::Detail
{

// What the timer proxies share: the proxy's own events, the flags raised by
// the source's listeners, the timer and the pause switch.
//
// The source's listeners run on the source's thread (for meters, the audio
// thread) and only store one atomic flag each: no allocation, no lock, no call
// into the proxy's listeners. The tick runs on the timer provider's thread and
// reports what the flags say. The pause switch and the refresh period may be
// set from any thread.
//
// The tick runs Derived's steps without a virtual call, so a tick on another
// thread never reads the proxy's virtual table while it is being built or
// torn down. Derived registers the listeners (Listen) and then the timer
// (StartTimer) last in its constructor, and removes them first in its
// destructor (Stop).
template <class C, class Derived>
class TCaptureTimerProxyBase : public virtual TIConstCaptureObjectTimerProxy<C>
{
public:
    // The period used for a refresh time of 0 or less, and after construction.
    static constexpr int DefaultRefreshTime = 50;

    Core::IEventProvider& GetValueChangedEvent() override { return valueChangedEvent; }
    Core::IEventProvider& GetCaptureBeginEvent() override { return captureBeginEvent; }
    Core::IEventProvider& GetCaptureEndEvent() override { return captureEndEvent; }
    bool IsCaptured() const override { return proxyCaptured.load(); }

    // Registers the timer again with the new period. A period of 0 or less
    // would fire without pause: the default period is used instead, and
    // GetRefreshTime returns the period in use.
    void SetRefreshTime(int milliseconds) override
    {
        const int period = milliseconds > 0 ? milliseconds : DefaultRefreshTime;
        if (timerCommand)
            timerProvider->RemoveTimer(timerCommand, true);
        refreshTime.store(period);
        if (timerProvider)
            timerCommand = Core::NewTimerCommand(timerProvider, period, this, &TCaptureTimerProxyBase::Tick);
    }
    int GetRefreshTime() const override { return refreshTime.load(); }

    // While paused the ticks do nothing; the flags keep collecting, so the
    // first tick after resuming reports what happened meanwhile.
    bool IsPaused() const { return !enabled.load(); }
    void SetPaused(bool paused) { enabled.store(!paused); }

    // The tick. Does nothing while paused. Reports a capture begun since the
    // last tick, then the value, then a capture ended since the last tick.
    virtual void OnTimer()
    {
        if (!enabled.load())
            return;
        const bool captured = sourceCaptured.load();
        const bool changed = proxyCaptured.exchange(captured) != captured;
        if (changed && captured)
            captureBeginEvent.Notify();
        static_cast<Derived*>(this)->Derived::UpdateProxyValue();
        if (changed && !captured)
            captureEndEvent.Notify();
    }

protected:
    explicit TCaptureTimerProxyBase(System::ITimerProvider* timerProvider) : timerProvider(timerProvider) {}
    ~TCaptureTimerProxyBase() override { Stop(); }

    TCaptureTimerProxyBase(const TCaptureTimerProxyBase&) = delete;
    TCaptureTimerProxyBase& operator=(const TCaptureTimerProxyBase&) = delete;

    // Listens to the source (null events are left out) and takes over its
    // captured state.
    void Listen(Core::IConstCapture* captureSource, Core::IEventProvider* valueSource)
    {
        if (captureSource)
        {
            captureBeginSource = &captureSource->GetCaptureBeginEvent();
            captureEndSource = &captureSource->GetCaptureEndEvent();
            captureBeginListener = Core::NewListenerCommand(captureBeginSource, this,
                                                            &TCaptureTimerProxyBase::OnSourceCaptureBegin);
            captureEndListener =
                Core::NewListenerCommand(captureEndSource, this, &TCaptureTimerProxyBase::OnSourceCaptureEnd);
        }
        if (valueSource)
        {
            valueChangedSource = valueSource;
            valueChangedListener = Core::NewListenerCommand(valueChangedSource, this,
                                                            &TCaptureTimerProxyBase::OnSourceValueChanged);
        }
        const bool captured = captureSource && captureSource->IsCaptured();
        proxyCaptured.store(captured);
        sourceCaptured.store(captured);
    }

    // Registers the timer with the default period.
    void StartTimer() { SetRefreshTime(DefaultRefreshTime); }

    // Removes the listeners and the timer (once).
    void Stop()
    {
        if (captureBeginSource)
            captureBeginSource->ReleaseListener(captureBeginListener, true);
        if (captureEndSource)
            captureEndSource->ReleaseListener(captureEndListener, true);
        if (valueChangedSource)
            valueChangedSource->ReleaseListener(valueChangedListener, true);
        captureBeginSource = captureEndSource = valueChangedSource = nullptr;
        if (timerCommand)
            timerProvider->RemoveTimer(timerCommand, true);
        timerCommand = nullptr;
    }

    // Clears the value-changed flag; true when it was set.
    bool TakeValueChanged() { return valueChanged.exchange(false); }
    bool IsValueChangePending() const { return valueChanged.load(); }
    void RaiseValueChanged() { valueChanged.store(true); }

    // The writes of the read/write proxies, on the source's ICapture face: the
    // proxy reports its own capture at once, and the source's report then
    // leaves nothing for the next tick.
    void BeginCaptureOnSource(Core::ICapture* capture)
    {
        const bool wasCaptured = proxyCaptured.exchange(true);
        capture->BeginCapture();
        if (!wasCaptured)
            captureBeginEvent.Notify();
    }

    void EndCaptureOnSource(Core::ICapture* capture)
    {
        const bool wasCaptured = proxyCaptured.exchange(false);
        capture->EndCapture();
        if (wasCaptured)
            captureEndEvent.Notify();
    }

    Core::CEventProvider valueChangedEvent;
    Core::CEventProvider captureBeginEvent;
    Core::CEventProvider captureEndEvent;

private:
    void Tick() { TCaptureTimerProxyBase::OnTimer(); }
    void OnSourceValueChanged() { valueChanged.store(true); }
    void OnSourceCaptureBegin() { sourceCaptured.store(true); }
    void OnSourceCaptureEnd() { sourceCaptured.store(false); }

    std::atomic<bool> proxyCaptured{false};
    std::atomic<bool> sourceCaptured{false};
    std::atomic<bool> valueChanged{false};
    System::ITimerProvider* timerProvider;
    Core::IEventProvider* captureBeginSource = nullptr;
    Core::IEventProvider* captureEndSource = nullptr;
    Core::IEventProvider* valueChangedSource = nullptr;
    Core::ICommand* captureBeginListener = nullptr;
    Core::ICommand* captureEndListener = nullptr;
    Core::ICommand* valueChangedListener = nullptr;
    Core::ICommand* timerCommand = nullptr;
    std::atomic<bool> enabled{true};
    std::atomic<int> refreshTime{DefaultRefreshTime};
};

} // namespace Orvel::DataModel::Objects::Detail
