#pragma once

#include "Orvel/Core/EventProvider.h"

namespace Orvel::Core
{

class IConstEnable
{
public:
    virtual bool IsEnabled() const = 0;
    // Notified after the flag has changed.
    virtual IEventProvider& GetEnableChangedEvent() = 0;
    virtual ~IConstEnable() {}
};

class IEnable : public virtual IConstEnable
{
public:
    virtual void SetEnabled(bool enabled) = 0;
};

// An enable switch, enabled unless told otherwise; SetEnabled notifies only when
// the flag changes, after storing it.
class CEnable : public virtual IEnable
{
public:
    explicit CEnable(bool enabled = true) : enabled(enabled) {}
    ~CEnable() override {}
    CEnable(const CEnable&) = delete;
    CEnable& operator=(const CEnable&) = delete;

    bool IsEnabled() const override { return enabled; }
    IEventProvider& GetEnableChangedEvent() override { return enableChangedEvent; }
    void SetEnabled(bool newEnabled) override
    {
        if (newEnabled == enabled)
            return;
        enabled = newEnabled;
        enableChangedEvent.Notify();
    }

protected:
    bool enabled;
    CEventProvider enableChangedEvent;
};

} // namespace Orvel::Core
