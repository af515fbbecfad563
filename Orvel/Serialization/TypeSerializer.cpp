#include "Orvel/Serialization/TypeSerializer.h"

namespace Orvel::Serialization
{

bool CTypeSerializer::Serialize(IWriteDataStream& stream) const
{
    const bool ok = stream.WriteBool("isNull", m_object == nullptr);
    if (!ok || m_object == nullptr)
        return ok;
    const char* id = m_object->GetTypeId();
    if (id == nullptr)
        return false; // only "isNull" is written: the object could not be recreated
    if (!stream.WriteString("type", id))
        return false;
    return stream.WriteObject("content", *m_object);
}

} // namespace Orvel::Serialization
