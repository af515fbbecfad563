#pragma once

#include <vector>

#include "Orvel/Core/CharString.h"
#include "Orvel/Math/IBinaryFunction.h"
#include "Orvel/Math/IFunction.h"
#include "Orvel/Serialization/NamedValue.h"
#include "Orvel/Serialization/Serializable.h"
#include "Orvel/SkinEngine/CollectionLimits.h"
#include "Orvel/SkinEngine/SkinModel.h"

namespace Orvel::SkinEngine
{

// A snapshot of the persistent values of a skin model: five lists of named
// entries (parameter values, curve and surface functions, string texts,
// collection counts under "<id>.count"). It owns its function copies and does
// not refer to the model it came from.
//
// Stored form: "version" (int, 2), then the object fields "paramStates",
// "curveStates", "surfaceStates", "stringStates" and "collectionCountStates",
// each holding "<item>Count" and the entries "<item><index>" (item names
// "param", "curve", "surface", "string", "collection"). The collection counts
// are read only from a version of 2 or more.
// The characters of the string values one stored state may hold together: a
// state with more is refused, so that every state that is read can be
// written again within the stored documents' size limit.
constexpr int64_t kMaxStateTextLength = int64_t(4) << 20;

class CSkinModel::CState : public virtual Serialization::ISerializable
{
public:
    typedef Serialization::TSerializableNamedValue<float> TParamState;
    typedef Serialization::TSerializableNamedTypedPointer<Math::IFunction> TCurveState;
    typedef Serialization::TSerializableNamedTypedPointer<Math::IBinaryFunction> TSurfaceState;
    typedef Serialization::TSerializableNamedValue<Core::CCharString> TStringState;
    typedef Serialization::TSerializableNamedValue<int32_t> TCollectionCountState;

    static constexpr int32_t kVersion = 2;

    CState() = default;
    CState(const CState&) = delete;
    CState& operator=(const CState&) = delete;
    ~CState() override;

    // Destroys the function copies and empties the five lists.
    void Clear();

    bool Serialize(Serialization::IWriteDataStream& stream) const override;
    // Clears, then reads the lists. A list whose count is negative or larger
    // than the stored-item limit is refused whole; an entry that cannot be
    // read (for a curve or surface: whose function cannot be created) is
    // left out and makes the result false, the entries after it are still
    // taken. True when every list and entry was read.
    bool DeSerialize(const Serialization::IReadDataStream& stream) override;

    std::vector<TParamState> paramStates;
    // The pointers are owned by the state (null for a curve without function).
    std::vector<TCurveState> curveStates;
    std::vector<TSurfaceState> surfaceStates;
    std::vector<TStringState> stringStates;
    std::vector<TCollectionCountState> collectionCountStates;
};

} // namespace Orvel::SkinEngine
