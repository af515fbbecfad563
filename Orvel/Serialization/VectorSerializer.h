#pragma once

#include <cstdint>
#include <type_traits>
#include <utility>

#include "Orvel/Serialization/DataStream.h"
#include "Orvel/Serialization/ItemName.h"
#include "Orvel/Serialization/Serializable.h"

// Stored vectors: a nested level holding prefix + "Count" (int) and one field
// prefix + i per item: a float field for float elements, an object field for
// serializable elements. V is an indexed vector with GetCount(), operator[]
// and, for TDynamicVectorDeSerializer, SetSize(count, shrink) keeping the
// existing elements (Orvel::Core::TDynamicVector).

namespace Orvel::Serialization
{

// Largest item count that a stored container may announce; a larger (or a
// negative) count is treated as damaged data and nothing is allocated for it.
constexpr int32_t kMaxStoredItemCount = 1 << 20;

namespace Detail
{

template <class V> using TVectorElement = std::remove_cvref_t<decltype(std::declval<V&>()[0])>;

template <class E> bool WriteItem(IWriteDataStream& stream, const char* name, const E& element)
{
    if constexpr (std::is_same_v<E, float>)
        return stream.WriteFloat(name, element);
    else
        return stream.WriteObject(name, static_cast<const ISerialize&>(element));
}

template <class E> bool ReadItem(const IReadDataStream& stream, const char* name, E& element)
{
    if constexpr (std::is_same_v<E, float>)
        return stream.ReadFloat(name, element);
    else
        return stream.ReadObject(name, static_cast<IDeSerialize&>(element));
}

// Reads nothing: finds out whether an object field exists.
class CPresenceProbe : public virtual IDeSerialize
{
public:
    bool DeSerialize(const IReadDataStream&) override { return true; }
};

// Whether the stream holds a readable item of that name, without touching any
// element (an object item is not read).
template <class E> bool HasItem(const IReadDataStream& stream, const char* name)
{
    if constexpr (std::is_same_v<E, float>)
    {
        float value = 0.0f;
        return stream.ReadFloat(name, value);
    }
    else
    {
        CPresenceProbe probe;
        return stream.ReadObject(name, probe);
    }
}

} // namespace Detail

template <class V> class TVectorSerializer : public virtual ISerialize
{
public:
    TVectorSerializer(const V* vector, const char* prefix) : m_vector(vector), m_prefix(prefix) {}
    TVectorSerializer(const V& vector, const char* prefix) : m_vector(&vector), m_prefix(prefix) {}

    // Writes the count and then every item, also after a failed item write.
    bool Serialize(IWriteDataStream& stream) const override
    {
        if (m_vector == nullptr)
            return false;
        CItemName names(m_prefix);
        const int32_t count = m_vector->GetCount();
        bool result = stream.WriteInt(names.GetCountName(), count);
        for (int32_t i = 0; i < count; ++i)
            result = Detail::WriteItem(stream, names.GetItemName(i), (*m_vector)[i]) && result;
        return result;
    }

private:
    const V* m_vector;
    const char* m_prefix;
};

// Reads the items of a vector that already has its size (the count field is
// not read). Every item is read; the result is false if any was missing.
template <class V> class TVectorDeSerializer : public virtual IDeSerialize
{
public:
    TVectorDeSerializer(V* vector, const char* prefix) : m_vector(vector), m_prefix(prefix) {}
    TVectorDeSerializer(V& vector, const char* prefix) : m_vector(&vector), m_prefix(prefix) {}

    bool DeSerialize(const IReadDataStream& stream) override
    {
        if (m_vector == nullptr)
            return false;
        CItemName names(m_prefix);
        bool result = true;
        const int32_t count = m_vector->GetCount();
        for (int32_t i = 0; i < count; ++i)
            result = Detail::ReadItem(stream, names.GetItemName(i), (*m_vector)[i]) && result;
        return result;
    }

protected:
    V* m_vector;
    const char* m_prefix;
};

// Reads the stored count, resizes the vector to it (keeping the existing
// elements; new ones are default elements), then reads the items. An absent,
// negative or implausibly large count fails and leaves the vector unchanged,
// and so does a count that grows the vector while its last item is not stored
// (nothing is allocated for items that are not there).
template <class V> class TDynamicVectorDeSerializer : public TVectorDeSerializer<V>
{
public:
    TDynamicVectorDeSerializer(V* vector, const char* prefix) : TVectorDeSerializer<V>(vector, prefix) {}
    TDynamicVectorDeSerializer(V& vector, const char* prefix) : TVectorDeSerializer<V>(vector, prefix) {}

    bool DeSerialize(const IReadDataStream& stream) override
    {
        if (this->m_vector == nullptr)
            return false;
        CItemName names(this->m_prefix);
        int32_t count = 0;
        if (!stream.ReadInt(names.GetCountName(), count))
            return false;
        if (count < 0 || count > kMaxStoredItemCount)
            return false;
        if (count > this->m_vector->GetCount() &&
            !Detail::HasItem<Detail::TVectorElement<V>>(stream, names.GetItemName(count - 1)))
            return false;
        this->m_vector->SetSize(count, true);
        return TVectorDeSerializer<V>::DeSerialize(stream);
    }
};

} // namespace Orvel::Serialization
