/*
 * Copies a list of text attributes to and from a stream as a count followed by items named by
 * their index. Writing walks a name iterator and a value iterator side by side and pairs them by
 * position. Reading collects the items in a local vector first and touches the list only once it
 * is known what to put there.
 */
#include "Orvel/Serialization/NamedAttributesSerializer.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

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
    // Either iterator may have been created without the other, so both are deleted; deleting null
    // does nothing.
    if (names == nullptr || values == nullptr)
    {
        delete names;
        delete values;
        return false;
    }

    // The names are walked once just to count them, because the count is written ahead of the
    // items.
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
        // The write stands before the && so that it still runs after an earlier failure.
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
    int32_t count = 0;
    if (!stream.ReadInt("count", count))
    {
        m_attributes->RemoveAllAttributes();
        return true;
    }
    // The limit is checked before the loop, so a damaged count cannot drive the look-ups below.
    if (count < 0 || count > kMaxStoredItemCount)
    {
        m_attributes->RemoveAllAttributes();
        return false;
    }

    // The items are read before the list changes: one that cannot be read is
    // left out, and a stored form without a single readable item leaves the
    // list as it was.
    std::vector<std::pair<std::string, std::string>> items;
    CItemName itemNames(nullptr);
    bool result = true;
    for (int32_t i = 0; i < count; ++i)
    {
        TextValue item;
        if (stream.ReadObject(itemNames.GetItemName(i), item))
            items.emplace_back(item.GetName().GetText(), item.GetValue().GetText());
        else
            result = false;
    }
    // A stored count of 0 passes this test and empties the list. With a count of 3 and item 1
    // unreadable, the other two replace the list and the result is false.
    if (items.empty() && count != 0)
        return false;
    m_attributes->RemoveAllAttributes();
    for (const auto& [name, value] : items)
        m_attributes->SetAttribute(name.c_str(), value.c_str());
    return result;
}

} // namespace Orvel::Serialization
