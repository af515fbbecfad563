#pragma once

#include "Orvel/DataModel/CaptureValueWrapper.h"
#include "Orvel/DataModel/Objects/ParamInfo.h"
#include "Orvel/DataModel/Objects/StringInfo.h"

namespace Orvel::DataModel
{

// Creation of property wrappers over float parameters and text properties. Each function builds
// the wrapper, copies the caller's descriptor into the wrapper's own one (the
// caller's may be a temporary; neither follows the other afterwards) and
// returns the wrapper's face, never null, owned by the caller.
//
// The property type T is that of the getter's result; a writable wrapper
// converts written floats to bool, int (whole numbers and enumerations) or
// float. Sources and hooks left out are null.

template <class EventProvider = Core::CEventProvider, class Owner, class G>
TIConstCaptureObjectWrapper<float, Objects::IConstParamInfo>*
CreateConstCaptureValueWrapper(Owner* owner, const Objects::IConstParamInfo& info, G getter,
                               Core::IEventProvider* valueChangedSource = nullptr,
                               Core::IEventProvider* captureBeginSource = nullptr,
                               Core::IEventProvider* captureEndSource = nullptr)
{
    typedef Detail::TGetterResult<Owner, G> T;
    static_assert(!std::is_same_v<T, const char*>, "a text property gives a string object");
    auto* wrapper =
        new TConstCaptureValueWrapper<Owner, Objects::IConstParamInfo, Objects::CParamInfo, T, EventProvider>(
            owner, std::move(getter), valueChangedSource, captureBeginSource, captureEndSource);
    wrapper->GetOwnInfo().Set(info);
    return wrapper;
}

template <class EventProvider = Core::CEventProvider, class Owner, class G, class S, class B = std::nullptr_t,
          class E = std::nullptr_t>
TICaptureObjectWrapper<float, Objects::IConstParamInfo>* CreateCaptureValueWrapper(
    Owner* owner, const Objects::IConstParamInfo& info, G getter, S setter, B beginCaptureHook = nullptr,
    E endCaptureHook = nullptr, Core::IEventProvider* valueChangedSource = nullptr,
    Core::IEventProvider* captureBeginSource = nullptr, Core::IEventProvider* captureEndSource = nullptr)
{
    typedef Detail::TGetterResult<Owner, G> T;
    auto* wrapper = new TCaptureValueWrapper<Owner, Objects::IConstParamInfo, Objects::CParamInfo, T,
                                             Detail::TStoreOf<T>, EventProvider>(
        owner, std::move(getter), std::move(setter), std::move(beginCaptureHook), std::move(endCaptureHook),
        valueChangedSource, captureBeginSource, captureEndSource);
    wrapper->GetOwnInfo().Set(info);
    return wrapper;
}

// A read-only string object over a text property (a getter returning const
// char*; a null text reads as ""). Disconnected, it answers the descriptor's
// default text.
template <class EventProvider = Core::CEventProvider, class Owner, class G>
TIConstCaptureObjectWrapper<const char*, Objects::IConstStringInfo>*
CreateConstCaptureValueWrapper(Owner* owner, const Objects::IConstStringInfo& info, G getter,
                               Core::IEventProvider* valueChangedSource = nullptr,
                               Core::IEventProvider* captureBeginSource = nullptr,
                               Core::IEventProvider* captureEndSource = nullptr)
{
    typedef Detail::TGetterResult<Owner, G> T;
    static_assert(std::is_same_v<T, const char*>, "a string object needs a text property");
    auto* wrapper = new TConstCaptureValueWrapper<Owner, Objects::IConstStringInfo, Objects::CStringInfo, T,
                                                  EventProvider>(owner, std::move(getter), valueChangedSource,
                                                                 captureBeginSource, captureEndSource);
    wrapper->GetOwnInfo().Set(info);
    return wrapper;
}

} // namespace Orvel::DataModel
