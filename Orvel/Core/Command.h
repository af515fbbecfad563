#pragma once

#include "Orvel/Core/ICommand.h"

#include <type_traits>
#include <utility>

namespace Orvel::Core
{

// Bound commands: each binds a target object (never owned, never null) and one
// of its member functions. The member pointer is the full pointer-to-member type,
// so virtual functions and classes with multiple or virtual bases are fine.

template <class T> class TCommand : public virtual ICommand
{
public:
    typedef T ObjectType;
    typedef void (T::*MethodType)();

    TCommand(T* object, MethodType method) : method(method), object(object) {}

    void Execute() override { (object->*method)(); }

private:
    MethodType method;
    T* object;
};

template <class T> class TConstCommand : public virtual ICommand
{
public:
    typedef T ObjectType;
    typedef void (T::*MethodType)() const;

    TConstCommand(const T* object, MethodType method) : method(method), object(object) {}

    void Execute() override { (object->*method)(); }

private:
    MethodType method;
    const T* object;
};

template <class T, class A> class TArgCommand : public virtual TIArgCommand<A>
{
public:
    typedef T ObjectType;
    typedef A ArgumentType;
    typedef void (T::*MethodType)(A);
    typedef T* ObjectPointer;

    TArgCommand(T* object, MethodType method) : method(method), object(object) {}

    void Execute(A argument) override { (object->*method)(std::forward<A>(argument)); }

private:
    MethodType method;
    T* object;
};

template <class T, class A> class TConstArgCommand : public virtual TIArgCommand<A>
{
public:
    typedef T ObjectType;
    typedef A ArgumentType;
    typedef void (T::*MethodType)(A) const;
    typedef const T* ObjectPointer;

    TConstArgCommand(const T* object, MethodType method) : method(method), object(object) {}

    void Execute(A argument) override { (object->*method)(std::forward<A>(argument)); }

private:
    MethodType method;
    const T* object;
};

template <class T, class R> class TReturnCommand : public virtual TIReturnCommand<R>
{
public:
    typedef T ObjectType;
    typedef R (T::*MethodType)();

    TReturnCommand(T* object, MethodType method) : method(method), object(object) {}

    R Execute() override { return (object->*method)(); }

private:
    MethodType method;
    T* object;
};

template <class T, class R, class A> class TArgReturnCommand : public virtual TIArgReturnCommand<R, A>
{
public:
    typedef T ObjectType;
    typedef A ArgumentType;
    typedef R (T::*MethodType)(A);

    TArgReturnCommand(T* object, MethodType method) : method(method), object(object) {}

    R Execute(A argument) override { return (object->*method)(std::forward<A>(argument)); }

private:
    MethodType method;
    T* object;
};

// A parameterless command that runs an argument command (C: a TArgCommand or a
// TConstArgCommand) with a stored argument. A value argument is copied in; a
// reference argument keeps only the address of the referenced object; a pointer
// argument (text included) keeps only the pointer.
template <class C> class TArgCommandWrapper : public virtual ICommand
{
public:
    typedef typename C::ArgumentType ArgumentType;

    template <class V>
    TArgCommandWrapper(typename C::ObjectPointer object, typename C::MethodType method, V&& value)
        : command(object, method), argument(std::forward<V>(value))
    {
        // A reference argument must refer to an object that outlives the wrapper,
        // never to a temporary.
        static_assert(!std::is_reference_v<ArgumentType> || std::is_lvalue_reference_v<V>,
                      "a reference argument must be bound to an lvalue");
        // Nor to a temporary made by converting an lvalue of another type.
        static_assert(
            !std::is_reference_v<ArgumentType> ||
                std::is_convertible_v<std::remove_reference_t<V>*, std::remove_reference_t<ArgumentType>*>,
            "a reference argument must be bound to an object of the referenced type");
    }

    void Execute() override { command.Execute(argument); }

private:
    C command;
    ArgumentType argument;
};

// Construction helpers. Each returns a new heap command; the caller owns it.

template <class O, class T> ICommand* NewCommand(O* object, void (T::*method)())
{
    return new TCommand<T>(object, method);
}

template <class O, class T> ICommand* NewCommand(const O* object, void (T::*method)() const)
{
    return new TConstCommand<T>(object, method);
}

// Creates a TCommand, registers it with the timer provider's AddTimer (period in
// milliseconds, command) and returns it. The provider (an object or a pointer to
// one, normally an Orvel::System::ITimerProvider) does not own it: the caller
// keeps the pointer for RemoveTimer with destroy set.
template <class P, class O, class T>
ICommand* NewTimerCommand(P&& provider, int periodMs, O* object, void (T::*method)())
{
    ICommand* command = new TCommand<T>(object, method);
    if constexpr (std::is_pointer_v<std::remove_reference_t<P>>)
        provider->AddTimer(periodMs, command);
    else
        provider.AddTimer(periodMs, command);
    return command;
}

template <class O, class T, class A, class V>
ICommand* NewArgCommandWrapper(O* object, void (T::*method)(A), V&& value)
{
    return new TArgCommandWrapper<TArgCommand<T, A>>(object, method, std::forward<V>(value));
}

template <class O, class T, class A, class V>
ICommand* NewArgCommandWrapper(const O* object, void (T::*method)(A) const, V&& value)
{
    return new TArgCommandWrapper<TConstArgCommand<T, A>>(object, method, std::forward<V>(value));
}

} // namespace Orvel::Core
