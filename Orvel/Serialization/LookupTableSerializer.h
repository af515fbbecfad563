#pragma once

#include <bit>
#include <cstdint>
#include <memory>
#include <new>

#include "Orvel/Serialization/DataStream.h"
#include "Orvel/Serialization/Serializable.h"

// Stored lookup tables: "min" (float), "max" (float), "valuesCount" (int) and
// "values" (bytes: valuesCount IEEE 754 single-precision floats,
// little-endian, in sample order, without the interpolator's guard values).
//
// The table type offers:
//   int   GetCount() const            number of samples n
//   float GetXMin() const, GetXMax() const
//   void  SetXMin(float), SetXMax(float) bound setters (they keep the index
//                                        scale in step with the bounds)
//   float GetValue(int k) const       sample k, 0 <= k < n
//   void  SetValues(const float* values, int n)   takes n samples and
//                                        rebuilds the guard values

namespace Orvel::Serialization
{

namespace Detail
{

inline void StoreFloatLE(float value, uint8_t* bytes)
{
    const uint32_t bits = std::bit_cast<uint32_t>(value);
    bytes[0] = static_cast<uint8_t>(bits);
    bytes[1] = static_cast<uint8_t>(bits >> 8);
    bytes[2] = static_cast<uint8_t>(bits >> 16);
    bytes[3] = static_cast<uint8_t>(bits >> 24);
}

inline float LoadFloatLE(const uint8_t* bytes)
{
    const uint32_t bits = uint32_t(bytes[0]) | (uint32_t(bytes[1]) << 8) | (uint32_t(bytes[2]) << 16) |
                          (uint32_t(bytes[3]) << 24);
    return std::bit_cast<float>(bits);
}

} // namespace Detail

template <class Table> class TLookupTableSerializer : public virtual ISerialize
{
public:
    explicit TLookupTableSerializer(const Table* table) : m_table(table) {}
    explicit TLookupTableSerializer(const Table& table) : m_table(&table) {}

    bool Serialize(IWriteDataStream& stream) const override
    {
        if (m_table == nullptr)
            return false;
        const int32_t count = m_table->GetCount() > 0 ? m_table->GetCount() : 0;
        bool result = stream.WriteFloat("min", m_table->GetXMin());
        result = stream.WriteFloat("max", m_table->GetXMax()) && result;
        result = stream.WriteInt("valuesCount", count) && result;
        std::unique_ptr<uint8_t[]> bytes(new (std::nothrow) uint8_t[size_t(count) * 4 + 1]);
        if (!bytes)
            return false;
        for (int32_t k = 0; k < count; ++k)
            Detail::StoreFloatLE(m_table->GetValue(k), bytes.get() + size_t(k) * 4);
        result = stream.WriteData("values", bytes.get(), static_cast<uint32_t>(count) * 4u) && result;
        return result;
    }

private:
    const Table* m_table;
};

// Absent bounds leave the table's bounds unchanged. The samples are replaced
// only when "valuesCount" and "values" are both present and the byte block
// holds exactly 4 * valuesCount bytes; otherwise they stay as they were. The
// result is true when the four fields were read and the sizes matched.
template <class Table> class TLookupTableDeSerializer : public virtual IDeSerialize
{
public:
    explicit TLookupTableDeSerializer(Table* table) : m_table(table) {}
    explicit TLookupTableDeSerializer(Table& table) : m_table(&table) {}

    bool DeSerialize(const IReadDataStream& stream) override
    {
        if (m_table == nullptr)
            return false;
        float bound = 0;
        const bool min = stream.ReadFloat("min", bound);
        if (min)
            m_table->SetXMin(bound);
        const bool max = stream.ReadFloat("max", bound);
        if (max)
            m_table->SetXMax(bound);

        int32_t count = 0;
        const bool hasCount = stream.ReadInt("valuesCount", count);
        uint8_t* data = nullptr;
        uint32_t size = 0;
        const bool hasValues = hasCount && stream.ReadData("values", data, size);
        std::unique_ptr<uint8_t[]> bytes(data);
        const bool sizeMatches =
            hasValues && count >= 0 && uint64_t(size) == uint64_t(count) * 4u && (bytes || count == 0);
        bool taken = false;
        if (sizeMatches)
        {
            std::unique_ptr<float[]> values(new (std::nothrow) float[size_t(count) + 1]);
            if (values)
            {
                for (int32_t k = 0; k < count; ++k)
                    values[k] = Detail::LoadFloatLE(bytes.get() + size_t(k) * 4);
                m_table->SetValues(values.get(), count);
                taken = true;
            }
        }
        return min && max && hasCount && hasValues && taken;
    }

private:
    Table* m_table;
};

} // namespace Orvel::Serialization
