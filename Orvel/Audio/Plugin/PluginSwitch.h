#pragma once

#include <atomic>

#include "Orvel/DataModel/Bool.h"
#include "Orvel/System/MTEventProvider.h"

namespace Orvel::Audio::Plugin
{

// A switch of the plug-in core. The host's threads (state loading and saving),
// the editor's and any thread that changes the global settings read and write
// it: the value is one atomic word and the change event is a multi-thread
// provider.
class CPluginSwitch : public virtual DataModel::IBool
{
public:
    explicit CPluginSwitch(bool initial = false) : value(initial) {}
    CPluginSwitch(const CPluginSwitch&) = delete;
    CPluginSwitch& operator=(const CPluginSwitch&) = delete;
    ~CPluginSwitch() override {}

    bool GetValue() const override { return value.load(std::memory_order_acquire); }
    Core::IEventProvider& GetChangedEvent() override { return changedEvent; }
    // Stores the value, then notifies when it changed.
    void SetValue(bool newValue) override
    {
        if (Store(newValue))
            NotifyChanged();
    }

    // Stores the value without notifying; true when it changed.
    bool Store(bool newValue) { return value.exchange(newValue, std::memory_order_acq_rel) != newValue; }
    void NotifyChanged() { changedEvent.Notify(); }

private:
    std::atomic<bool> value;
    System::CMTEventProvider changedEvent;
};

} // namespace Orvel::Audio::Plugin
