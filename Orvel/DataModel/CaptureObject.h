#pragma once

#include "Orvel/DataModel/CaptureValue.h"

namespace Orvel::Math
{
class IFunction;
class IBinaryFunction;
} // namespace Orvel::Math

namespace Orvel::DataModel
{

namespace Detail
{

// The interface GUID strings of the capture-object faces, by value type:
// float for parameters, a function reference for curves, a function of two
// variables for surfaces, a text for strings. Dynamic objects offer each face
// of a model object under its string.
template <class T> struct TCaptureObjectGuids;

template <> struct TCaptureObjectGuids<float>
{
    static constexpr const char* ConstGuid = "{ED4DEE4B-7B5F-4772-B161-57B14C533031}";
    static constexpr const char* Guid = "{7F5B779C-E5BA-4C11-AB4D-705129C4E902}";
};

template <> struct TCaptureObjectGuids<const Math::IFunction&>
{
    static constexpr const char* ConstGuid = "{BB20AD45-09E6-4D8A-AE3F-695BA99991D0}";
    static constexpr const char* Guid = "{9E82B215-266B-4C5C-8110-510A139FD1B0}";
};

template <> struct TCaptureObjectGuids<const Math::IBinaryFunction&>
{
    static constexpr const char* ConstGuid = "{37928C60-2F1A-45FD-8620-CC08425CC86F}";
    static constexpr const char* Guid = "{90903507-7173-4990-AD06-E14F690E9A7D}";
};

template <> struct TCaptureObjectGuids<const char*>
{
    static constexpr const char* ConstGuid = "{EA983F2F-3B5A-4328-86D0-85EC9B003AD5}";
    static constexpr const char* Guid = "{9AF2A253-1A54-48CF-9D9E-F58337493607}";
};

} // namespace Detail

// A capture value with its descriptor (Info: the descriptor interface). Both
// GetInfo operations return the same descriptor, which lives as long as the
// object; its change event reports changes of name, range, unit or converter.
//
// T is float (parameters), const Math::IFunction& (curves), const
// Math::IBinaryFunction& (surfaces) or const char* (strings). A curve or
// surface reference and a text pointer returned by GetValue stay valid until
// the object's value next changes; a setter never keeps the caller's function
// or text, it stores a clone or a copy.
template <class T, class Info> class TIConstCaptureObject : public virtual TIConstCaptureValue<T>
{
public:
    typedef T ValueType;
    typedef Info InfoType;

    // The GUID string under which dynamic objects offer this face.
    static constexpr const char* InterfaceGuid = Detail::TCaptureObjectGuids<T>::ConstGuid;

    virtual const Info& GetInfo() const = 0;
    virtual const Info& GetInfo() = 0;
};

template <class T, class Info>
class TICaptureObject : public virtual TIConstCaptureObject<T, Info>, public virtual TICaptureValue<T>
{
public:
    typedef T ValueType;
    typedef Info InfoType;

    static constexpr const char* InterfaceGuid = Detail::TCaptureObjectGuids<T>::Guid;
};

} // namespace Orvel::DataModel
