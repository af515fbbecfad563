#pragma once

#include "Orvel/Core/EventProvider.h"
#include "Orvel/Core/IEventProvider.h"

#include <type_traits>

namespace Orvel::Core
{

// Anything whose value can change: the provider is notified after every change.
class IValueChangedEventProvider
{
public:
    // The interface's GUID string, under which dynamic objects offer it.
    static constexpr const char* InterfaceGuid = "{3FD35A67-CF8E-4FD9-A783-A82630EA3E41}";

    virtual IEventProvider& GetValueChangedEvent() = 0;
    virtual ~IValueChangedEventProvider() {}
};

template <class T> class TIConstValue : public virtual IValueChangedEventProvider
{
public:
    virtual T GetValue() const = 0;
};

template <class T> class TIValue : public virtual TIConstValue<T>
{
public:
    virtual void SetValue(T value) = 0;
};

// Whether a new value counts as unchanged. Floating-point values compare with
// ordinary equality (0 and -0 are equal), except that NaN is taken as equal to
// NaN, so storing NaN over NaN raises no event again and again. Everything else
// (enumerations, bools, integers) compares as a whole number.
template <class T> inline bool IsSameValue(const T& a, const T& b)
{
    if constexpr (std::is_floating_point_v<T>)
    {
        if (a != a && b != b)
            return true;
    }
    return a == b;
}

// A plain observable value: SetValue stores the new value and notifies the
// value-changed event only when the value really changes, after the store.
template <class T, class EP = CEventProvider> class TValue : public virtual TIValue<T>
{
public:
    // Starts at T's zero value; the owner gives it its first content.
    TValue() : value() {}
    explicit TValue(T initial) : value(initial) {}
    // Copies the current value of another value once; no link remains.
    explicit TValue(const TIConstValue<T>& other) : value(other.GetValue()) {}
    // Copies the value only; listeners are never copied.
    TValue(const TValue& other) : TIValue<T>(), value(other.value) {}
    TValue& operator=(const TValue&) = delete;
    ~TValue() override {}

    T GetValue() const override { return value; }

    void SetValue(T newValue) override
    {
        if (IsSameValue<T>(newValue, value))
            return;
        value = newValue;
        valueChangedEvent.Notify();
    }

    IEventProvider& GetValueChangedEvent() override { return valueChangedEvent; }

protected:
    T value;
    EP valueChangedEvent;
};

} // namespace Orvel::Core
