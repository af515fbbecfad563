#include "Orvel/Math/AffineFunction.h"

#include <new>

#include "Orvel/Runtime/ObjectsFactory.h"
#include "Orvel/Serialization/DataStream.h"

namespace Orvel::Math
{

IFunction* CAffineFunction::Clone() const
{
    return new (std::nothrow) CAffineFunction(*this);
}

bool CAffineFunction::Serialize(Serialization::IWriteDataStream& stream) const
{
    const bool a = stream.WriteFloat("a", m_a);
    const bool b = stream.WriteFloat("b", m_b);
    return a && b;
}

bool CAffineFunction::DeSerialize(const Serialization::IReadDataStream& stream)
{
    const bool a = stream.ReadFloat("a", m_a);
    const bool b = stream.ReadFloat("b", m_b);
    return a && b;
}

} // namespace Orvel::Math

ORVEL_REGISTER_CLASS_AND_INTERFACE(Orvel::Math::CAffineFunction, Orvel::Math::IFunction);
