#pragma once

#include "Orvel/Core/Command.h"
#include "Orvel/Core/Connect.h"
#include "Orvel/Core/Enable.h"
#include "Orvel/Core/EventProvider.h"
#include "Orvel/Core/RefreshTime.h"
#include "Orvel/DataModel/CaptureObjectWrapper.h"
#include "Orvel/DataModel/DisconnectAndPause.h"
#include "Orvel/DataModel/Objects/CaptureParamTimeLink.h"
#include "Orvel/DataModel/Objects/ParamInfo.h"

namespace Orvel::DataModel::Objects
{

// A parameter that drives another by gliding: setting the animator's value
// (held to its range) makes the connected parameter glide to it through an
// embedded time link, whose source is the animator. The animator takes the
// connected parameter's descriptor, follows its descriptor changes, and
// shows a change made to that parameter from elsewhere without a glide.
// A gesture on the animator is a gesture on the connected parameter.
//
// Enabled at construction; disabled, later changes are jumps (duration 0).
// Without a connected parameter it is a plain parameter of range 0 to 0.
class CCaptureParamAnimation : public virtual TICaptureObjectWrapper<float, IConstParamInfo>,
                               public virtual Core::TIConnect<TICaptureObject<float, IConstParamInfo>>,
                               public virtual Core::IEnable,
                               public virtual IDisconnectAndPause,
                               public virtual Core::IRefreshTime
{
public:
    typedef TICaptureObject<float, IConstParamInfo> IDriven;

    // The timer provider (and the clock; null: the precise clock) must
    // outlive the animator.
    explicit CCaptureParamAnimation(System::ITimerProvider* timers, const IClock* clock = nullptr);
    CCaptureParamAnimation(const CCaptureParamAnimation&) = delete;
    CCaptureParamAnimation& operator=(const CCaptureParamAnimation&) = delete;
    ~CCaptureParamAnimation() override;

    // Connects the driven parameter (not owned; it must outlive the
    // connection): takes its descriptor and its value, without a glide.
    void Connect(IDriven& driven) override;
    // Drops the driven parameter (ending a capture the animator began on it).
    void Disconnect() override;
    IDriven* GetDriven() const { return driven; }

    float GetValue() const override { return value; }
    // Holds the value to the descriptor's range; a value equal to the
    // current one is ignored.
    void SetValue(float newValue) override;

    void BeginCapture() override;
    void EndCapture() override;
    bool IsCaptured() const override { return captured; }

    Core::IEventProvider& GetValueChangedEvent() override { return valueChangedEvent; }
    Core::IEventProvider& GetCaptureBeginEvent() override { return captureBeginEvent; }
    Core::IEventProvider& GetCaptureEndEvent() override { return captureEndEvent; }
    const IConstParamInfo& GetInfo() const override { return descriptor; }
    const IConstParamInfo& GetInfo() override { return descriptor; }

    bool IsEnabled() const override { return enabled; }
    Core::IEventProvider& GetEnableChangedEvent() override { return enableChangedEvent; }
    void SetEnabled(bool value) override;

    void SetDuration(int milliseconds);
    int GetDuration() const { return durationMs; }

    void SetPaused(bool paused) override { timeLink.SetPaused(paused); }
    bool IsPaused() const { return timeLink.IsPaused(); }
    void SetRefreshTime(int milliseconds) override { timeLink.SetRefreshTime(milliseconds); }
    int GetRefreshTime() const override { return timeLink.GetRefreshTime(); }

    const CCaptureParamTimeLink& GetTimeLink() const { return timeLink; }

private:
    void OnDrivenValueChanged();
    void OnDrivenInfoChanged();

    float value = 0.0f;
    bool captured = false;
    bool enabled = true;
    int durationMs = 250;
    Core::CEventProvider valueChangedEvent;
    Core::CEventProvider captureBeginEvent;
    Core::CEventProvider captureEndEvent;
    Core::CEventProvider enableChangedEvent;
    CCaptureParamTimeLink timeLink;
    CParamInfo descriptor;
    Core::TCommand<CCaptureParamAnimation> followValueCommand;
    Core::TCommand<CCaptureParamAnimation> followInfoCommand;
    bool setting = false;
    IDriven* driven = nullptr;
};

} // namespace Orvel::DataModel::Objects
