#pragma once

#include "Orvel/Math/BinaryFunction.h"
#include "Orvel/Math/Function.h"
#include "Orvel/Serialization/DataStream.h"
#include "Orvel/Serialization/TypeSerializer.h"

namespace Orvel::Math::Detail
{

// The shared instances that stand in for operands of the formula algebra
// that are missing or cannot be read.
inline const IFunction& SharedIdentity()
{
    return TFunction<&FunctionsLibrary::Identity>::GetSharedInstance();
}
inline const IBinaryFunction& SharedAverage()
{
    return TBinaryFunction<&FunctionsLibrary::Average>::GetSharedInstance();
}

// Writes a (possibly null) operand as the type-tagged field name.
inline bool WriteOperand(Serialization::IWriteDataStream& stream, const char* name,
                         const Serialization::ITypeSerializable* operand)
{
    const Serialization::CTypeSerializer field(operand);
    return stream.WriteObject(name, field);
}

// Reads the type-tagged field name as a new I, owned by the caller. Null when
// the field is missing or damaged, names a class not registered for I, or
// holds a null member: the caller then falls back on its default operand.
template <class I> I* ReadOperand(const Serialization::IReadDataStream& stream, const char* name)
{
    Serialization::TRuntimeDeSerializer<I> field;
    const bool read = stream.ReadObject(name, field);
    I* operand = field.Detach();
    if (!read)
    {
        delete operand;
        return nullptr;
    }
    return operand;
}

} // namespace Orvel::Math::Detail
