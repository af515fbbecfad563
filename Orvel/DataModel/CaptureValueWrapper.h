#pragma once

#include <cassert>
#include <climits>
#include <cstddef>
#include <functional>
#include <type_traits>
#include <utility>

#include "Orvel/Core/Command.h"
#include "Orvel/Core/EventProvider.h"
#include "Orvel/DataModel/CaptureObjectWrapper.h"

namespace Orvel::DataModel
{

namespace Detail
{

// The value type of the capture face of a wrapper over a property of type T:
// a text property gives a string object, every other property a float one.
template <class T>
using TWrapperFaceValue = std::conditional_t<std::is_same_v<T, const char*>, const char*, float>;

// A property value as the float that the wrapper reports: 1 or 0 for a flag,
// the number of an enumeration value, an integer's float value.
template <class T> float PropertyToFloat(T value)
{
    if constexpr (std::is_same_v<T, bool>)
        return value ? 1.0f : 0.0f;
    else if constexpr (std::is_enum_v<T>)
        return static_cast<float>(static_cast<long long>(value));
    else
        return static_cast<float>(value);
}

// A written float as the property's stored type: a flag is true exactly when
// the value is not 0; an integer is the value truncated toward zero, held to
// the int range (NaN gives 0); a float passes unchanged.
template <class TStore> TStore FloatToStore(float value)
{
    if constexpr (std::is_same_v<TStore, bool>)
        return value != 0.0f;
    else if constexpr (std::is_integral_v<TStore>)
    {
        static_assert(sizeof(TStore) <= sizeof(int), "whole-number properties are stored as int");
        if (value != value)
            return 0;
        // 2^31, exactly representable as a float.
        if (value >= 2147483648.0f)
            return static_cast<TStore>(INT_MAX);
        if (value <= -2147483648.0f)
            return static_cast<TStore>(INT_MIN);
        return static_cast<TStore>(static_cast<int>(value));
    }
    else
        return static_cast<TStore>(value);
}

template <class... A> struct TFirstArgument
{
    typedef void Type;
};
template <class A0, class... A> struct TFirstArgument<A0, A...>
{
    typedef std::remove_cvref_t<A0> Type;
};

template <class F> struct TMemberFunctionTraits
{
    static constexpr bool IsMember = false;
};
template <class C, class R, class... A> struct TMemberFunctionTraits<R (C::*)(A...)>
{
    static constexpr bool IsMember = true;
    typedef R Result;
    typedef typename TFirstArgument<A...>::Type Argument;
};
template <class C, class R, class... A> struct TMemberFunctionTraits<R (C::*)(A...) const>
{
    static constexpr bool IsMember = true;
    typedef R Result;
    typedef typename TFirstArgument<A...>::Type Argument;
};

// The property type that a getter yields (a member function of Owner or of a
// base of it, or a callable taking an Owner&).
template <class Owner, class G> auto GetterResultOf()
{
    if constexpr (TMemberFunctionTraits<G>::IsMember)
        return std::type_identity<std::remove_cvref_t<typename TMemberFunctionTraits<G>::Result>>{};
    else
        return std::type_identity<std::remove_cvref_t<std::invoke_result_t<G&, Owner&>>>{};
}
template <class Owner, class G> using TGetterResult = typename decltype(GetterResultOf<Owner, G>())::type;

// The type into which a written float is converted for a property of type T:
// bool for flags, int for whole numbers and enumerations, float for floats.
template <class T>
using TStoreOf = std::conditional_t<std::is_same_v<T, bool>, bool,
                                    std::conditional_t<std::is_floating_point_v<T>, float, int>>;

// Binds a getter: a member function of Owner or of any of its bases (virtual
// ones included) taking no argument, or a callable taking an Owner&. A null
// member pointer or nullptr gives an empty callable.
template <class T, class Owner, class G> std::function<T(Owner&)> BindGetter(G getter)
{
    if constexpr (std::is_null_pointer_v<G>)
        return {};
    else if constexpr (TMemberFunctionTraits<G>::IsMember)
    {
        if (!getter)
            return {};
        return [getter](Owner& owner) -> T { return static_cast<T>((owner.*getter)()); };
    }
    else
        return std::function<T(Owner&)>(std::move(getter));
}

// Binds a setter: a member function with one argument, which receives the
// stored value converted to its own type (an enumeration from the whole
// number), or a callable taking (Owner&, TStore).
template <class TStore, class Owner, class S> std::function<void(Owner&, TStore)> BindSetter(S setter)
{
    if constexpr (std::is_null_pointer_v<S>)
        return {};
    else if constexpr (TMemberFunctionTraits<S>::IsMember)
    {
        if (!setter)
            return {};
        typedef typename TMemberFunctionTraits<S>::Argument Argument;
        return [setter](Owner& owner, TStore value) { (owner.*setter)(static_cast<Argument>(value)); };
    }
    else
        return std::function<void(Owner&, TStore)>(std::move(setter));
}

// Binds a capture hook (no argument, no result); null stays empty, so that an
// unset hook is told apart from a set one.
template <class Owner, class H> std::function<void(Owner&)> BindHook(H hook)
{
    if constexpr (std::is_null_pointer_v<H>)
        return {};
    else if constexpr (TMemberFunctionTraits<H>::IsMember)
    {
        if (!hook)
            return {};
        return [hook](Owner& owner) { (owner.*hook)(); };
    }
    else
        return std::function<void(Owner&)>(std::move(hook));
}

} // namespace Detail

// Exposes one property of an object (the owner) as a read-only capture object
// with a descriptor of its own. The owner knows nothing of the wrapper: every
// read goes to the owner's getter at the time of the call (the wrapper stores
// no copy), and the wrapper follows up to three event providers of the owner:
//   - the value-changed source: each report is passed on to the wrapper's own
//     value-changed listeners;
//   - the capture-begin and capture-end sources: each report sets or clears the
//     captured flag and is passed on (every report, whatever the flag was).
//
// The property's type T is bool (read as 1 or 0), int, an enumeration (read as
// the number of its value), float, or const char* (a text property: the
// wrapper is then a string object).
//
// The owner and the sources must outlive the wrapper, or the wrapper must be
// disconnected before they go away. Disconnect removes the wrapper's listeners
// from the sources and forgets owner and sources, without notifying anything
// (a captured wrapper ends uncaptured, silently); afterwards GetValue answers
// the descriptor's default. The wrapper cannot be connected again.
//
// EventProvider names the provider class of the owner's events; it changes
// nothing in the wrapper, whose own providers are always Core::CEventProvider.
template <class Owner, class InfoInterface, class Info, class T, class EventProvider = Core::CEventProvider>
class TConstCaptureValueWrapper
    : public virtual TIConstCaptureObjectWrapper<Detail::TWrapperFaceValue<T>, InfoInterface>
{
public:
    typedef Detail::TWrapperFaceValue<T> FaceValue;
    typedef TIConstCaptureObjectWrapper<FaceValue, InfoInterface> ConstFace;

    // getter: a member function of Owner (or of a base of it) returning T, or a
    // callable T(Owner&). Null sources are left out.
    template <class G>
    TConstCaptureValueWrapper(Owner* owner, G getter, Core::IEventProvider* valueChangedSource = nullptr,
                              Core::IEventProvider* captureBeginSource = nullptr,
                              Core::IEventProvider* captureEndSource = nullptr)
        : descriptor(), owner(owner), getter(Detail::BindGetter<T, Owner>(std::move(getter))),
          captureBeginSource(captureBeginSource), captureEndSource(captureEndSource),
          valueChangedSource(valueChangedSource),
          valueForwarder(this, &TConstCaptureValueWrapper::OnOwnerValueChanged),
          captureBeginForwarder(this, &TConstCaptureValueWrapper::OnOwnerCaptureBegin),
          captureEndForwarder(this, &TConstCaptureValueWrapper::OnOwnerCaptureEnd)
    {
        assert(this->getter && "a property wrapper needs a getter");
        if (captureBeginSource)
            captureBeginSource->AddListenerEntry(&captureBeginForwarder);
        if (captureEndSource)
            captureEndSource->AddListenerEntry(&captureEndForwarder);
        if (valueChangedSource)
            valueChangedSource->AddListenerEntry(&valueForwarder);
    }

    TConstCaptureValueWrapper(const TConstCaptureValueWrapper&) = delete;
    TConstCaptureValueWrapper& operator=(const TConstCaptureValueWrapper&) = delete;

    ~TConstCaptureValueWrapper() override { DisconnectSources(); }

    FaceValue GetValue() const override
    {
        if (owner && getter)
        {
            if constexpr (std::is_same_v<T, const char*>)
            {
                const char* text = getter(*owner);
                return text ? text : "";
            }
            else
                return Detail::PropertyToFloat<T>(getter(*owner));
        }
        if constexpr (std::is_same_v<T, const char*>)
            return descriptor.GetDefaultValue();
        else
            return descriptor.GetDefault();
    }

    Core::IEventProvider& GetValueChangedEvent() override { return valueChangedEvent; }
    Core::IEventProvider& GetCaptureBeginEvent() override { return captureBeginEvent; }
    Core::IEventProvider& GetCaptureEndEvent() override { return captureEndEvent; }
    bool IsCaptured() const override { return captured; }

    const InfoInterface& GetInfo() const override { return descriptor; }
    const InfoInterface& GetInfo() override { return descriptor; }

    // The wrapper's own descriptor, for its creator (who copies the caller's
    // descriptor into it right after construction).
    Info& GetOwnInfo() { return descriptor; }

    void Disconnect() override
    {
        DisconnectSources();
        owner = nullptr;
        captureBeginSource = nullptr;
        captureEndSource = nullptr;
        valueChangedSource = nullptr;
        captured = false;
    }

    void OnOwnerValueChanged() { valueChangedEvent.Notify(); }

    void OnOwnerCaptureBegin()
    {
        captured = true;
        captureBeginEvent.Notify();
    }

    void OnOwnerCaptureEnd()
    {
        captured = false;
        captureEndEvent.Notify();
    }

    // Removes the forwarders from the sources that are set.
    void DisconnectSources()
    {
        if (captureBeginSource)
            captureBeginSource->RemoveListener(&captureBeginForwarder);
        if (captureEndSource)
            captureEndSource->RemoveListener(&captureEndForwarder);
        if (valueChangedSource)
            valueChangedSource->RemoveListener(&valueForwarder);
    }

protected:
    Info descriptor;
    Owner* owner;
    std::function<T(Owner&)> getter;
    Core::IEventProvider* captureBeginSource;
    Core::IEventProvider* captureEndSource;
    Core::IEventProvider* valueChangedSource;
    Core::CEventProvider valueChangedEvent;
    Core::CEventProvider captureBeginEvent;
    Core::CEventProvider captureEndEvent;
    Core::TCommand<TConstCaptureValueWrapper> valueForwarder;
    Core::TCommand<TConstCaptureValueWrapper> captureBeginForwarder;
    Core::TCommand<TConstCaptureValueWrapper> captureEndForwarder;
    bool captured = false;
};

// The read/write form: a float written through the wrapper is converted to
// TStore (bool: true exactly when not 0; int: truncated toward zero, held to
// the int range, NaN as 0; float: unchanged) and passed to the owner's setter,
// without range check: the owner decides what it accepts.
//
// Notification of a write: without a value-changed source the wrapper notifies
// its listeners on every write (also when the owner kept its value, and after
// Disconnect); with one it leaves the report to the owner.
//
// Captures: BeginCapture calls the owner's begin hook when one is set. With
// both a hook and a capture-begin source the wrapper waits for the owner to
// report the begin; otherwise it runs the capture protocol itself (sets the
// flag and notifies, once). EndCapture mirrors it.
template <class Owner, class InfoInterface, class Info, class T, class TStore,
          class EventProvider = Core::CEventProvider>
class TCaptureValueWrapper : public TConstCaptureValueWrapper<Owner, InfoInterface, Info, T, EventProvider>,
                             public virtual TICaptureObjectWrapper<float, InfoInterface>
{
    typedef TConstCaptureValueWrapper<Owner, InfoInterface, Info, T, EventProvider> Base;
    static_assert(std::is_same_v<typename Base::FaceValue, float>, "only float properties are writable");

public:
    // setter: a member function of Owner (or of a base of it) with one
    // argument, or a callable void(Owner&, TStore); the hooks: member functions
    // without argument, callables void(Owner&), or null.
    template <class G, class S, class B, class E>
    TCaptureValueWrapper(Owner* owner, G getter, S setter, B beginCaptureHook, E endCaptureHook,
                         Core::IEventProvider* valueChangedSource = nullptr,
                         Core::IEventProvider* captureBeginSource = nullptr,
                         Core::IEventProvider* captureEndSource = nullptr)
        : Base(owner, std::move(getter), valueChangedSource, captureBeginSource, captureEndSource),
          setter(Detail::BindSetter<TStore, Owner>(std::move(setter))),
          beginCaptureHook(Detail::BindHook<Owner>(std::move(beginCaptureHook))),
          endCaptureHook(Detail::BindHook<Owner>(std::move(endCaptureHook)))
    {
        assert(this->setter && "a writable property wrapper needs a setter");
    }

    ~TCaptureValueWrapper() override {}

    void SetValue(float value) override
    {
        if (this->owner && setter)
            setter(*this->owner, Detail::FloatToStore<TStore>(value));
        if (!this->valueChangedSource)
            this->valueChangedEvent.Notify();
    }

    void BeginCapture() override
    {
        if (beginCaptureHook && this->owner)
            beginCaptureHook(*this->owner);
        if (this->captureBeginSource && beginCaptureHook)
            return;
        if (this->captured)
            return;
        this->captured = true;
        this->captureBeginEvent.Notify();
    }

    void EndCapture() override
    {
        if (endCaptureHook && this->owner)
            endCaptureHook(*this->owner);
        if (this->captureEndSource && endCaptureHook)
            return;
        if (!this->captured)
            return;
        this->captured = false;
        this->captureEndEvent.Notify();
    }

protected:
    std::function<void(Owner&, TStore)> setter;
    std::function<void(Owner&)> beginCaptureHook;
    std::function<void(Owner&)> endCaptureHook;
};

} // namespace Orvel::DataModel
