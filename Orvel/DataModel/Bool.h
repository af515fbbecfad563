#pragma once

#include "Orvel/Core/EventProvider.h"

namespace Orvel::DataModel
{

// An observable flag.
class IConstBool
{
public:
    virtual bool GetValue() const = 0;
    // Notified after the value has changed.
    virtual Core::IEventProvider& GetChangedEvent() = 0;
    virtual ~IConstBool() {}
};

class IBool : public virtual IConstBool
{
public:
    virtual void SetValue(bool value) = 0;
};

// A flag with its change event: SetValue notifies only when the value changes,
// after storing it.
class CBool : public virtual IBool
{
public:
    explicit CBool(bool initial = false) : value(initial) {}
    CBool(const CBool&) = delete;
    CBool& operator=(const CBool&) = delete;
    ~CBool() override {}

    bool GetValue() const override { return value; }
    Core::IEventProvider& GetChangedEvent() override { return changedEvent; }

    void SetValue(bool newValue) override
    {
        if (newValue == value)
            return;
        value = newValue;
        changedEvent.Notify();
    }

private:
    bool value;
    Core::CEventProvider changedEvent;
};

} // namespace Orvel::DataModel
