#pragma once

#include <functional>
#include <type_traits>

#include "Orvel/Core/CharString.h"
#include "Orvel/Core/ICommand.h"
#include "Orvel/Core/MessageLog.h"
#include "Orvel/DataModel/CaptureObject.h"
#include "Orvel/DataModel/Collection.h"
#include "Orvel/DataModel/Objects/Action.h"
#include "Orvel/DataModel/Objects/CurveInfo.h"
#include "Orvel/DataModel/Objects/ParamInfo.h"
#include "Orvel/DataModel/Objects/StringInfo.h"
#include "Orvel/DataModel/Objects/SurfaceInfo.h"
#include "Orvel/Math/IBinaryFunction.h"
#include "Orvel/Math/IFunction.h"
#include "Orvel/SkinEngine/DynamicObjectsDictionary.h"

namespace Orvel::SkinEngine
{

// The word that names a looked-up interface in the messages of typed
// look-ups (Word). Defined for every interface that skins look up by id.
template <class T> struct TTypedObjectKind;

template <> struct TTypedObjectKind<DataModel::TICaptureObject<float, DataModel::Objects::IConstParamInfo>>
{
    static constexpr const char* Word = "parameter";
};
template <>
struct TTypedObjectKind<
    DataModel::TICaptureObject<const Math::IFunction&, DataModel::Objects::IConstCurveInfo>>
{
    static constexpr const char* Word = "curve";
};
template <>
struct TTypedObjectKind<
    DataModel::TICaptureObject<const Math::IBinaryFunction&, DataModel::Objects::IConstSurfaceInfo>>
{
    static constexpr const char* Word = "surface";
};
template <>
struct TTypedObjectKind<DataModel::TICaptureObject<const char*, DataModel::Objects::IConstStringInfo>>
{
    static constexpr const char* Word = "string";
};
template <> struct TTypedObjectKind<DataModel::ICollection>
{
    static constexpr const char* Word = "collection";
};
template <>
struct TTypedObjectKind<DataModel::TIConstCaptureObject<float, DataModel::Objects::IConstParamInfo>>
{
    static constexpr const char* Word = "read only parameter";
};
template <>
struct TTypedObjectKind<
    DataModel::TIConstCaptureObject<const Math::IFunction&, DataModel::Objects::IConstCurveInfo>>
{
    static constexpr const char* Word = "read only curve";
};
template <>
struct TTypedObjectKind<DataModel::TIConstCaptureObject<const char*, DataModel::Objects::IConstStringInfo>>
{
    static constexpr const char* Word = "read only string";
};
template <>
struct TTypedObjectKind<
    DataModel::TIConstCaptureObject<const Math::IBinaryFunction&, DataModel::Objects::IConstSurfaceInfo>>
{
    static constexpr const char* Word = "read only surface";
};
template <> struct TTypedObjectKind<DataModel::Objects::IConstParamInfo>
{
    static constexpr const char* Word = "parameter info";
};
template <> struct TTypedObjectKind<DataModel::Objects::IConstAction>
{
    static constexpr const char* Word = "action";
};
template <> struct TTypedObjectKind<DataModel::IConstCollection>
{
    static constexpr const char* Word = "read only collection";
};

// Logs the failure of a typed look-up into the dictionary's log (when set):
// "<id>: Unknown identifier (object does not exist)." when nothing has the id
// (kind null), else "<id>: Unknown <kind> identifier (wrong object type).". A
// null id prints as the empty text.
void LogTypedLookupFailure(ISkinDynamicObjectsDictionary& dictionary, const char* id, const char* kind);

// The T face of the object named id, or null: an id that names nothing, or an
// object without that face, is reported as an error into the dictionary's
// log. T may be const-qualified.
template <class T> T* GetTypedObject(ISkinDynamicObjectsDictionary& dictionary, const char* id)
{
    typedef std::remove_const_t<T> TFace;
    Runtime::IDynamicObject* object = id ? dictionary.Get(id) : nullptr;
    if (!object)
    {
        LogTypedLookupFailure(dictionary, id, nullptr);
        return nullptr;
    }
    T* face = static_cast<T*>(object->GetInterface(TFace::InterfaceGuid));
    if (!face)
        LogTypedLookupFailure(dictionary, id, TTypedObjectKind<TFace>::Word);
    return face;
}

template <class T> T* GetTypedObject(ISkinDynamicObjectsDictionary* dictionary, const char* id)
{
    return dictionary ? GetTypedObject<T>(*dictionary, id) : nullptr;
}

namespace Detail
{
// What the three command templates share: the dictionary, the target, the
// member, the command's own copy of the id (null when none was given).
template <class Target, class Member> class TConnectCommandBase : public virtual Core::TIReturnCommand<bool>
{
public:
    TConnectCommandBase(ISkinDynamicObjectsDictionary* dictionary, Target* target, Member member,
                        const char* id)
        : m_dictionary(dictionary), m_target(target), m_member(member), m_hasId(id != nullptr), m_id(id)
    {
    }
    TConnectCommandBase(const TConnectCommandBase&) = delete;
    TConnectCommandBase& operator=(const TConnectCommandBase&) = delete;
    ~TConnectCommandBase() override {}

    // The id to look up, or null.
    const char* GetId() const { return m_hasId ? m_id.GetText() : nullptr; }
    Target* GetTarget() const { return m_target; }
    ISkinDynamicObjectsDictionary* GetDictionary() const { return m_dictionary; }

protected:
    ISkinDynamicObjectsDictionary* m_dictionary;
    Target* m_target;
    Member m_member;
    bool m_hasId;
    Core::CCharString m_id;
};
} // namespace Detail

// Deferred connection of a target to the object that an id names, resolved
// when the command runs (after every object of the file exists). Execute
// looks the id up as Source (GetTypedObject: a failure is logged) and returns
// false when that fails, leaving the target unchanged; otherwise it calls the
// target's member and returns true. Member may return anything (ignored).
//
// TConnectCommand calls member(&source).
template <class Target, class Source, class Member = void (Target::*)(Source*)>
class TConnectCommand : public Detail::TConnectCommandBase<Target, Member>
{
public:
    TConnectCommand(ISkinDynamicObjectsDictionary* dictionary, Target* target, Member member, const char* id)
        : Detail::TConnectCommandBase<Target, Member>(dictionary, target, member, id)
    {
    }

    bool Execute() override
    {
        Source* source = GetTypedObject<Source>(this->m_dictionary, this->GetId());
        if (!source || !this->m_target)
            return false;
        std::invoke(this->m_member, *this->m_target, source);
        return true;
    }
};

// TConnectByRefCommand calls member(source).
template <class Target, class Source, class Member = void (Target::*)(Source&)>
class TConnectByRefCommand : public Detail::TConnectCommandBase<Target, Member>
{
public:
    TConnectByRefCommand(ISkinDynamicObjectsDictionary* dictionary, Target* target, Member member,
                         const char* id)
        : Detail::TConnectCommandBase<Target, Member>(dictionary, target, member, id)
    {
    }

    bool Execute() override
    {
        Source* source = GetTypedObject<Source>(this->m_dictionary, this->GetId());
        if (!source || !this->m_target)
            return false;
        std::invoke(this->m_member, *this->m_target, *source);
        return true;
    }
};

// TConnectByRefWithIdCommand calls member(id, source).
template <class Target, class Source, class Member = void (Target::*)(const char*, Source&)>
class TConnectByRefWithIdCommand : public Detail::TConnectCommandBase<Target, Member>
{
public:
    TConnectByRefWithIdCommand(ISkinDynamicObjectsDictionary* dictionary, Target* target, Member member,
                               const char* id)
        : Detail::TConnectCommandBase<Target, Member>(dictionary, target, member, id)
    {
    }

    bool Execute() override
    {
        Source* source = GetTypedObject<Source>(this->m_dictionary, this->GetId());
        if (!source || !this->m_target)
            return false;
        std::invoke(this->m_member, *this->m_target, this->GetId(), *source);
        return true;
    }
};

// Creation helpers: Source is given, target and member types are deduced.
// Each returns a new command owned by the caller.
template <class Source, class Target, class Member>
Core::TIReturnCommand<bool>* NewConnectCommand(ISkinDynamicObjectsDictionary* dictionary, Target* target,
                                               Member member, const char* id)
{
    return new TConnectCommand<Target, Source, Member>(dictionary, target, member, id);
}

template <class Source, class Target, class Member>
Core::TIReturnCommand<bool>* NewConnectByRefCommand(ISkinDynamicObjectsDictionary* dictionary, Target* target,
                                                    Member member, const char* id)
{
    return new TConnectByRefCommand<Target, Source, Member>(dictionary, target, member, id);
}

template <class Source, class Target, class Member>
Core::TIReturnCommand<bool>* NewConnectByRefWithIdCommand(ISkinDynamicObjectsDictionary* dictionary,
                                                          Target* target, Member member, const char* id)
{
    return new TConnectByRefWithIdCommand<Target, Source, Member>(dictionary, target, member, id);
}

} // namespace Orvel::SkinEngine
