#pragma once

#include <cstdint>
#include <iterator>

#include "Orvel/Serialization/DataStream.h"
#include "Orvel/Serialization/ItemName.h"
#include "Orvel/Serialization/Serializable.h"

// Stored lists: a nested level holding prefix + "Count" (int) and one object
// field prefix + i per element, in list order. L is a standard sequence of
// serializable elements (std::list and alike).

namespace Orvel::Serialization
{

template <class L> class TStdContainerSerializer : public virtual ISerialize
{
public:
    TStdContainerSerializer(const L* list, const char* prefix) : m_list(list), m_prefix(prefix) {}
    TStdContainerSerializer(const L& list, const char* prefix) : m_list(&list), m_prefix(prefix) {}

    bool Serialize(IWriteDataStream& stream) const override
    {
        if (m_list == nullptr)
            return false;
        CItemName names(m_prefix);
        const int32_t count = static_cast<int32_t>(std::distance(m_list->begin(), m_list->end()));
        bool result = stream.WriteInt(names.GetCountName(), count);
        int32_t i = 0;
        for (auto it = m_list->begin(); it != m_list->end() && i < count; ++it, ++i)
            result = stream.WriteObject(names.GetItemName(i), static_cast<const ISerialize&>(*it)) && result;
        return result;
    }

private:
    const L* m_list;
    const char* m_prefix;
};

// Appends the stored elements to the list (which is not emptied first). Each
// element is read into a default element and a copy is appended while every
// read so far succeeded. Reading stops at the first item that cannot be read:
// nothing after it would be appended. An element type that holds an object
// it does not own in its destructor offers DestroyObject(), which is called on
// an element that is discarded after a failed read. A negative count fails.
template <class T, class L> class TStdContainerDeSerializer : public virtual IDeSerialize
{
public:
    TStdContainerDeSerializer(L* list, const char* prefix) : m_list(list), m_prefix(prefix) {}
    TStdContainerDeSerializer(L& list, const char* prefix) : m_list(&list), m_prefix(prefix) {}

    bool DeSerialize(const IReadDataStream& stream) override
    {
        if (m_list == nullptr)
            return false;
        CItemName names(m_prefix);
        int32_t count = 0;
        if (!stream.ReadInt(names.GetCountName(), count))
            return false;
        if (count < 0)
            return false;
        for (int32_t i = 0; i < count; ++i)
        {
            T element;
            if (!stream.ReadObject(names.GetItemName(i), static_cast<IDeSerialize&>(element)))
            {
                if constexpr (requires(T & t) { t.DestroyObject(); })
                    element.DestroyObject();
                return false;
            }
            m_list->push_back(element);
        }
        return true;
    }

private:
    L* m_list;
    const char* m_prefix;
};

} // namespace Orvel::Serialization
