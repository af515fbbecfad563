#include "Orvel/Math/ConstantBinaryFunction.h"

#include <new>

#include "Orvel/Runtime/ObjectsFactory.h"
#include "Orvel/Serialization/DataStream.h"

namespace Orvel::Math
{

IBinaryFunction* CConstantBinaryFunction::Clone() const
{
    return new (std::nothrow) CConstantBinaryFunction(*this);
}

bool CConstantBinaryFunction::Serialize(Serialization::IWriteDataStream& stream) const
{
    return stream.WriteFloat("value", m_value);
}

bool CConstantBinaryFunction::DeSerialize(const Serialization::IReadDataStream& stream)
{
    return stream.ReadFloat("value", m_value);
}

} // namespace Orvel::Math

ORVEL_REGISTER_CLASS_AND_INTERFACE(Orvel::Math::CConstantBinaryFunction, Orvel::Math::IBinaryFunction);
