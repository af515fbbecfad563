#pragma once

#include "Orvel/Core/Command.h"
#include "Orvel/Core/IEventProvider.h"
#include "Orvel/Core/ListenerList.h"

namespace Orvel::Core
{

// The event provider of one thread. Listeners run synchronously in registration
// order; an entry whose listener is still running is skipped by nested
// notifications, so a listener is never re-entered through the same entry.
// Listeners may add or remove listeners (themselves included) while they run.
class CEventProvider : public virtual IEventProvider, public virtual INotify
{
public:
    CEventProvider() = default;
    CEventProvider(const CEventProvider&) = delete;
    CEventProvider& operator=(const CEventProvider&) = delete;
    ~CEventProvider() override;

    void AddListener(ICommand* command) override;
    void AddListenerEntry(ICommand* command) override;
    void RemoveListener(ICommand* command) override;
    void ReleaseListener(ICommand*& command, bool destroy) override;
    void Notify() const override;

private:
    // Notification only changes the entries' busy flags.
    mutable TListenerList<ICommand> listeners;
};

// The same with an argument handed unchanged to every listener.
template <class A>
class TArgEventProvider : public virtual TIArgEventProvider<A>, public virtual TIArgNotify<A>
{
public:
    TArgEventProvider() = default;
    TArgEventProvider(const TArgEventProvider&) = delete;
    TArgEventProvider& operator=(const TArgEventProvider&) = delete;
    ~TArgEventProvider() override {}

    void AddListener(TIArgCommand<A>* command) override { this->AddListenerEntry(command); }
    void AddListenerEntry(TIArgCommand<A>* command) override { listeners.Append(command); }
    void RemoveListener(TIArgCommand<A>* command) override { listeners.Remove(command); }
    void ReleaseListener(TIArgCommand<A>*& command, bool destroy) override
    {
        if (!command)
            return;
        // Through the virtual face, as CEventProvider does.
        this->RemoveListener(command);
        if (destroy)
        {
            delete command;
            command = nullptr;
        }
    }
    void Notify(A argument) const override
    {
        listeners.Notify([&argument](TIArgCommand<A>* command) { command->Execute(argument); });
    }

private:
    mutable TListenerList<TIArgCommand<A>> listeners;
};

// Creates a TCommand, appends it to the provider's listeners and returns it. The
// provider does not own it: the caller later calls ReleaseListener with it and
// destroy set.
template <class O, class T>
ICommand* NewListenerCommand(IEventProvider& provider, O* object, void (T::*method)())
{
    ICommand* command = new TCommand<T>(object, method);
    provider.AddListenerEntry(command);
    return command;
}

template <class O, class T>
ICommand* NewListenerCommand(IEventProvider* provider, O* object, void (T::*method)())
{
    return NewListenerCommand(*provider, object, method);
}

} // namespace Orvel::Core
