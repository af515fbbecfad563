#pragma once

#include "Orvel/Core/ICommand.h"

namespace Orvel::Core
{

// The listener registry of an event. A provider never owns its listeners: the
// only operation that destroys a listener command is ReleaseListener with destroy
// set. Registering a null command does nothing.
class IEventProvider
{
public:
    // Registers the command (through AddListenerEntry).
    virtual void AddListener(ICommand* command) = 0;
    // Appends an entry for the command at the end of the list. Registering the
    // same command twice gives two entries.
    virtual void AddListenerEntry(ICommand* command) = 0;
    // Removes every entry of the command; the command itself is untouched.
    virtual void RemoveListener(ICommand* command) = 0;
    // Null does nothing. Otherwise removes the command's entries and, when destroy
    // is set, destroys the command and nulls the caller's pointer.
    virtual void ReleaseListener(ICommand*& command, bool destroy) = 0;
    virtual ~IEventProvider() {}
};

// Runs the listeners of an event, in registration order. Notify is const so that
// a TConstCommand on an INotify can forward one event to another provider.
class INotify
{
public:
    virtual void Notify() const = 0;
    virtual ~INotify() {}
};

// The same registry for listeners that take an argument.
template <class A> class TIArgEventProvider
{
public:
    virtual void AddListener(TIArgCommand<A>* command) = 0;
    virtual void AddListenerEntry(TIArgCommand<A>* command) = 0;
    virtual void RemoveListener(TIArgCommand<A>* command) = 0;
    virtual void ReleaseListener(TIArgCommand<A>*& command, bool destroy) = 0;
    virtual ~TIArgEventProvider() {}
};

template <class A> class TIArgNotify
{
public:
    virtual void Notify(A argument) const = 0;
    virtual ~TIArgNotify() {}
};

} // namespace Orvel::Core
