#pragma once

#include <memory>

#include "Orvel/Core/Command.h"
#include "Orvel/Core/Enable.h"
#include "Orvel/Core/EventProvider.h"
#include "Orvel/DataModel/CaptureObject.h"
#include "Orvel/DataModel/DisconnectAndPause.h"
#include "Orvel/DataModel/Objects/ParamInfo.h"
#include "Orvel/DataModel/Reverse.h"
#include "Orvel/Math/IFunction.h"

namespace Orvel::DataModel::Objects
{

// Binds two float parameters both ways: a change of either is mapped into the
// other (first to second through the response function, second to first
// through its inverse, with the mapping of the parameter link), and a gesture
// on either becomes one capture on the other.
//
// With the constraint on (and difference mode off), the value that the other
// parameter accepted (after its own clamping) is mapped back, so two
// parameters with different ranges stay consistent. Mutual notifications end
// through a nesting depth and the event providers' rule against re-entering a
// running listener.
//
// Created disabled, unconnected, not paused, without constraint; it writes
// nothing until enabled with both parameters set. Pausing stops values, not
// gestures. The connection ends only the captures it began, and ends them
// when the gesture ends, when it is disabled, when a parameter is replaced, on
// Disconnect and on destruction.
class CCaptureParamConnection : public virtual Core::IEnable,
                                public virtual IReverse,
                                public virtual Core::IDisconnect,
                                public virtual IDisconnectAndPause
{
public:
    typedef TICaptureObject<float, IConstParamInfo> TParam;

    CCaptureParamConnection();
    CCaptureParamConnection(const CCaptureParamConnection&) = delete;
    CCaptureParamConnection& operator=(const CCaptureParamConnection&) = delete;
    ~CCaptureParamConnection() override;

    // Replace a parameter (null disconnects it). The connection is disabled
    // for the time of the change (the enable-changed event is notified twice
    // when it was enabled); enabled again, the second parameter takes the
    // first's mapped value.
    void SetParam1(TParam* param);
    void SetParam2(TParam* param);
    TParam* GetParam1() const { return param1; }
    TParam* GetParam2() const { return param2; }

    bool IsEnabled() const override { return enabled; }
    Core::IEventProvider& GetEnableChangedEvent() override { return enableChangedEvent; }
    void SetEnabled(bool enabled) override;

    // The response-curve table's function and inverse (not owned); an index
    // outside the table gives the identity both ways.
    void SetResponseCurve(int index);
    void SetNormalized(bool normalized);
    bool IsNormalized() const { return normalized; }
    void SetReverse(bool reverse) override;
    bool IsReverse() const override { return reverse; }
    Core::IEventProvider& GetReverseChangedEvent() override { return reverseChangedEvent; }
    // Switching it off re-runs an enabled connection; switching it on writes
    // nothing.
    void SetDiffMode(bool diffMode);
    bool IsDiffMode() const { return diffMode; }
    // Stores the flag only.
    void SetConstraint(bool constraint) { this->constraint = constraint; }
    bool IsConstraint() const { return constraint; }

    // Resuming an enabled connection disables and enables it again (two
    // notifications; the second parameter takes the first's mapped value).
    void SetPaused(bool paused) override;
    bool IsPaused() const { return paused; }

    // Clears the first, then the second parameter.
    void Disconnect() override;

protected:
    // The parameters' listeners.
    virtual void OnParam1CaptureBegin();
    virtual void OnParam1ValueChanged();
    virtual void OnParam1CaptureEnd();
    virtual void OnParam2CaptureBegin();
    virtual void OnParam2ValueChanged();
    virtual void OnParam2CaptureEnd();

private:
    void RunEnable();
    void RunDisable();
    void ReleaseCommands();
    // Maps 'from' into 'to' (fromFirst: first to second).
    void Propagate(bool fromFirst);
    float MapValue(const TParam& from, const TParam& to, float value, const Math::IFunction& function) const;

    TParam* param1 = nullptr;
    TParam* param2 = nullptr;
    Core::ICommand* param1ValueChanged = nullptr;
    Core::ICommand* param1CaptureBegin = nullptr;
    Core::ICommand* param1CaptureEnd = nullptr;
    Core::ICommand* param2ValueChanged = nullptr;
    Core::ICommand* param2CaptureBegin = nullptr;
    Core::ICommand* param2CaptureEnd = nullptr;
    bool enabled = false;
    const Math::IFunction* responseFunction;
    const Math::IFunction* inverseFunction;
    bool reverse = false;
    Core::CEventProvider reverseChangedEvent;
    bool normalized = false;
    bool constraint = false;
    int depth = 0;
    bool diffMode = false;
    float lastValue1 = 0.0f;
    float lastValue2 = 0.0f;
    Core::CEventProvider enableChangedEvent;
    bool paused = false;
    // The connection began the current capture of the second (first) parameter.
    bool secondCaptured = false;
    bool firstCaptured = false;
};

} // namespace Orvel::DataModel::Objects
