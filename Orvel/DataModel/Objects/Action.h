#pragma once

#include "Orvel/Core/Command.h"
#include "Orvel/Core/Enable.h"
#include "Orvel/Core/EventProvider.h"
#include "Orvel/Core/ICommand.h"
#include "Orvel/Core/Ownership.h"
#include "Orvel/DataModel/Objects/ActionInfo.h"
#include "Orvel/System/AsyncCommand.h"
#include "Orvel/System/ThreadInvoker.h"

namespace Orvel::DataModel::Objects
{

// A command that a user can trigger (a menu entry, an action button), with an
// enabled state and a descriptor.
class IConstAction : public virtual Core::IConstEnable, public virtual Core::ICommand
{
public:
    // The interface's GUID string, under which dynamic objects offer it.
    static constexpr const char* InterfaceGuid = "{A3F1DA7D-2FB1-4E82-9027-BA8A9927BE27}";

    virtual const IConstActionInfo& GetInfo() const = 0;
};

class IAction : public virtual IConstAction, public virtual Core::IEnable
{
};

// An action that runs a command object while it is enabled.
class CAction : public virtual IAction
{
public:
    // The command is held with the given ownership (owned = 1 hands it over);
    // without one the action does nothing. Enabled, with an empty descriptor.
    explicit CAction(Core::ICommand* command = nullptr, int owned = 1);
    CAction(const CAction&) = delete;
    CAction& operator=(const CAction&) = delete;
    ~CAction() override;

    // Runs the command when enabled and a command is held.
    void Execute() override;

    bool IsEnabled() const override { return enabled; }
    // Stores a different flag, then notifies the enable-changed event.
    void SetEnabled(bool newEnabled) override;
    Core::IEventProvider& GetEnableChangedEvent() override { return enableChangedEvent; }

    const IConstActionInfo& GetInfo() const override { return info; }
    // The descriptor, for the action's creator to name.
    CActionInfo& GetActionInfo() { return info; }

private:
    CActionInfo info;
    Core::TOwnership<Core::ICommand> command;
    Core::CEventProvider enableChangedEvent;
    bool enabled;
};

// An action over member functions of an owner object, which must outlive it:
// an execute member, and optionally an enabled getter, an enabled setter and
// a getter of the owner's enable-changed event (whose notifications reach the
// wrapper's listeners).
template <class Owner> class TActionWrapper : public virtual IAction
{
public:
    typedef void (Owner::*ExecuteMethod)();
    typedef bool (Owner::*IsEnabledMethod)() const;
    typedef void (Owner::*SetEnabledMethod)(bool);
    typedef Core::IEventProvider& (Owner::*EnableEventMethod)();

    TActionWrapper(Owner* owner, ExecuteMethod execute, IsEnabledMethod isEnabled = nullptr,
                   SetEnabledMethod setEnabled = nullptr, EnableEventMethod enableEvent = nullptr)
        : command(owner, execute), owner(owner), isEnabledMethod(isEnabled), setEnabledMethod(setEnabled),
          enableEventMethod(enableEvent), forwardCommand(this, &TActionWrapper::ForwardEnableChanged),
          enabled(true)
    {
        if (enableEventMethod)
            (owner->*enableEventMethod)().AddListener(&forwardCommand);
    }
    TActionWrapper(const TActionWrapper&) = delete;
    TActionWrapper& operator=(const TActionWrapper&) = delete;
    ~TActionWrapper() override
    {
        if (enableEventMethod)
            (owner->*enableEventMethod)().RemoveListener(&forwardCommand);
    }

    // Runs the owner's execute member, whatever the enabled state.
    void Execute() override { command.Execute(); }

    // The owner's state when there is a getter (kept as the cached flag), the
    // cached flag otherwise.
    bool IsEnabled() const override
    {
        if (isEnabledMethod)
            enabled = (owner->*isEnabledMethod)();
        return enabled;
    }

    // On a change of the cached flag: stores it, tells the owner's setter, and
    // notifies unless the owner's own event (forwarded) already does.
    void SetEnabled(bool newEnabled) override
    {
        if (newEnabled == enabled)
            return;
        enabled = newEnabled;
        if (setEnabledMethod)
            (owner->*setEnabledMethod)(newEnabled);
        if (!(setEnabledMethod && enableEventMethod))
            enableChangedEvent.Notify();
    }

    Core::IEventProvider& GetEnableChangedEvent() override { return enableChangedEvent; }
    const IConstActionInfo& GetInfo() const override { return info; }
    // The descriptor, for the action's creator to name.
    CActionInfo& GetActionInfo() { return info; }

private:
    void ForwardEnableChanged() { enableChangedEvent.Notify(); }

    CActionInfo info;
    Core::TCommand<Owner> command;
    Owner* owner;
    IsEnabledMethod isEnabledMethod;
    SetEnabledMethod setEnabledMethod;
    EnableEventMethod enableEventMethod;
    Core::CEventProvider enableChangedEvent;
    Core::TCommand<TActionWrapper> forwardCommand;
    mutable bool enabled;
};

// A read-only action whose execute member runs later on another thread: the
// call is queued on a thread invoker and Execute returns at once. A queued
// call still pending when the wrapper is destroyed does nothing. The owner
// must outlive the wrapper.
template <class Owner> class TConstAsyncActionWrapper : public virtual IConstAction
{
public:
    typedef void (Owner::*ExecuteMethod)();
    typedef bool (Owner::*IsEnabledMethod)() const;
    typedef Core::IEventProvider& (Owner::*EnableEventMethod)();

    TConstAsyncActionWrapper(System::IThreadInvoker* invoker, Owner* owner, ExecuteMethod execute,
                             IsEnabledMethod isEnabled = nullptr, EnableEventMethod enableEvent = nullptr)
        : asyncCommand(owner, execute, invoker), owner(owner), isEnabledMethod(isEnabled),
          enableEventMethod(enableEvent),
          forwardCommand(this, &TConstAsyncActionWrapper::ForwardEnableChanged)
    {
        if (enableEventMethod)
            (owner->*enableEventMethod)().AddListener(&forwardCommand);
    }
    TConstAsyncActionWrapper(const TConstAsyncActionWrapper&) = delete;
    TConstAsyncActionWrapper& operator=(const TConstAsyncActionWrapper&) = delete;
    ~TConstAsyncActionWrapper() override
    {
        if (enableEventMethod)
            (owner->*enableEventMethod)().RemoveListener(&forwardCommand);
    }

    // Queues the owner's execute member on the invoker.
    void Execute() override { asyncCommand.Execute(); }

    // The owner's state when there is a getter, true otherwise.
    bool IsEnabled() const override { return isEnabledMethod ? (owner->*isEnabledMethod)() : true; }

    Core::IEventProvider& GetEnableChangedEvent() override { return enableChangedEvent; }
    const IConstActionInfo& GetInfo() const override { return info; }
    // The descriptor, for the action's creator to name.
    CActionInfo& GetActionInfo() { return info; }

private:
    void ForwardEnableChanged() { enableChangedEvent.Notify(); }

    CActionInfo info;
    System::TAsyncCommand<Owner> asyncCommand;
    Owner* owner;
    IsEnabledMethod isEnabledMethod;
    EnableEventMethod enableEventMethod;
    Core::CEventProvider enableChangedEvent;
    Core::TCommand<TConstAsyncActionWrapper> forwardCommand;
};

} // namespace Orvel::DataModel::Objects
