#include "Orvel/Serialization/NamedAttributesSerializer.h"

#include <cstdint>

#include "Orvel/Serialization/ItemName.h"
#include "Orvel/Serialization/NamedValue.h"
#include "Orvel/Serialization/VectorSerializer.h"

namespace Orvel::Serialization
{

using TextValue = TSerializableNamedValue<Core::CCharString>;
using TextIterator = Containers::TIConstValueIterator<const char*>;

bool CNamedAttributesSerializer::Serialize(IWriteDataStream& stream) const
{
    if (m_attributes == nullptr)
        return false;
    TextIterator* names = m_attributes->CreateNameIterator();
    TextIterator* values = m_attributes->CreateValueIterator();
    if (names == nullptr || values == nullptr)
    {
        delete names;
        delete values;
        return false;
    }

    int32_t count = 0;
    for (names->MoveFirst(); !names->IsEnd(); names->MoveNext())
        ++count;
    bool result = stream.WriteInt("count", count);

    CItemName itemNames(nullptr);
    int32_t i = 0;
    for (names->MoveFirst(), values->MoveFirst(); !names->IsEnd() && !values->IsEnd();
         names->MoveNext(), values->MoveNext(), ++i)
    {
        TextValue item(names->GetCurrent(), Core::CCharString(values->GetCurrent()));
        result = stream.WriteObject(itemNames.GetItemName(i), item) && result;
    }

    delete names;
    delete values;
    return result;
}

bool CNamedAttributesDeSerializer::DeSerialize(const IReadDataStream& stream)
{
    if (m_attributes == nullptr)
        return false;
    m_attributes->RemoveAllAttributes();
    int32_t count = 0;
    if (!stream.ReadInt("count", count))
        return true;
    if (count < 0 || count > kMaxStoredItemCount)
        return false;

    CItemName itemNames(nullptr);
    bool result = true;
    for (int32_t i = 0; i < count; ++i)
    {
        TextValue item;
        result = stream.ReadObject(itemNames.GetItemName(i), item) && result;
        m_attributes->SetAttribute(item.GetName().GetText(), item.GetValue().GetText());
    }
    return result;
}

} // namespace Orvel::Serialization
