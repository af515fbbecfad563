#include "Orvel/Math/Constant.h"

#include <new>

#include "Orvel/Runtime/ObjectsFactory.h"
#include "Orvel/Serialization/DataStream.h"

namespace Orvel::Math
{

IConstant* CConstant::Clone() const
{
    return new (std::nothrow) CConstant(*this);
}

bool CConstant::Serialize(Serialization::IWriteDataStream& stream) const
{
    return stream.WriteFloat("value", m_value);
}

bool CConstant::DeSerialize(const Serialization::IReadDataStream& stream)
{
    return stream.ReadFloat("value", m_value);
}

} // namespace Orvel::Math

ORVEL_REGISTER_CLASS_AND_INTERFACE(Orvel::Math::CConstant, Orvel::Math::IConstant);
