#include "Orvel/Math/ConstantFunction.h"

#include <new>

#include "Orvel/Runtime/ObjectsFactory.h"
#include "Orvel/Serialization/DataStream.h"

namespace Orvel::Math
{

IFunction* CConstantFunction::Clone() const
{
    return new (std::nothrow) CConstantFunction(*this);
}

bool CConstantFunction::Serialize(Serialization::IWriteDataStream& stream) const
{
    return stream.WriteFloat("value", m_value);
}

bool CConstantFunction::DeSerialize(const Serialization::IReadDataStream& stream)
{
    return stream.ReadFloat("value", m_value);
}

} // namespace Orvel::Math

ORVEL_REGISTER_CLASS_AND_INTERFACE(Orvel::Math::CConstantFunction, Orvel::Math::IFunction);
