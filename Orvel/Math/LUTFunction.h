#pragma once

#include <cstdint>
#include <cstring>
#include <new>
#include <type_traits>

#include "Orvel/Containers/Count.h"
#include "Orvel/Core/DynamicVector.h"
#include "Orvel/Core/LookupTable.h"
#include "Orvel/Math/IFunction.h"
#include "Orvel/Serialization/DataStream.h"

// Lookup-table functions: a lookup table (Orvel/Core/LookupTable.h) seen as a
// curve. Each stores one nested field "table" holding
//   "min"         float: xMin
//   "max"         float: xMax
//   "valuesCount" int:   n
//   "values"      bytes: the n samples as little-endian IEEE 754 single-precision
//                        floats (4 n bytes), without guard values;
// the circular forms add "offset" (int) or "offsetValue" (float) after it.

namespace Orvel::Math
{

namespace Detail
{

template <class TTable> constexpr const char* LUTFunctionClassGuid()
{
    typedef typename TTable::Interpolator I;
    typedef typename TTable::ValueType V;
    typedef typename TTable::InputType X;
    if constexpr (std::is_same_v<I, Core::TNearestInterpolator<V, X>>)
        return "{231C870E-FE12-41c6-8C0D-922CA68AD4F4}";
    else if constexpr (std::is_same_v<I, Core::TLinearInterpolator<V, X>>)
        return "{1AB22102-22F5-45b9-BDAF-54B85C61968F}";
    else if constexpr (std::is_same_v<I, Core::TConstrainedSplineInterpolator<V, X>>)
        return "{CBE364D9-829B-4dd4-91B0-69DE39D28923}";
    else
        return nullptr;
}

// Writes the stored form of a float table.
template <class TTable> class TLookupTableWriter : public virtual Serialization::ISerialize
{
public:
    explicit TLookupTableWriter(const TTable& table) : m_table(table) {}

    bool Serialize(Serialization::IWriteDataStream& stream) const override
    {
        const int32_t n = m_table.GetCount();
        Core::TNCDynamicVector<uint8_t> bytes(n * 4);
        const float* values = m_table.GetValues();
        for (int32_t k = 0; k < n; ++k)
        {
            uint32_t bits = 0;
            const float value = values[k];
            std::memcpy(&bits, &value, sizeof(bits));
            uint8_t* out = bytes.GetData() + 4 * k;
            out[0] = uint8_t(bits);
            out[1] = uint8_t(bits >> 8);
            out[2] = uint8_t(bits >> 16);
            out[3] = uint8_t(bits >> 24);
        }
        const bool hasMin = stream.WriteFloat("min", m_table.GetXMin());
        const bool hasMax = stream.WriteFloat("max", m_table.GetXMax());
        const bool hasCount = stream.WriteInt("valuesCount", n);
        const bool hasValues = stream.WriteData("values", bytes.GetData(), uint32_t(n) * 4u);
        return hasMin && hasMax && hasCount && hasValues;
    }

private:
    const TTable& m_table;
};

// Reads the stored form of a float table. "min" and "max" are applied as the
// bound setters do; the samples are taken only when "values" holds exactly
// 4 "valuesCount" bytes (and no more samples than a table holds), otherwise
// the table keeps its samples. The result is true only when all four fields
// were read and agree.
template <class TTable> class TLookupTableReader : public virtual Serialization::IDeSerialize
{
public:
    explicit TLookupTableReader(TTable& table) : m_table(table) {}

    bool DeSerialize(const Serialization::IReadDataStream& stream) override
    {
        float bound = 0.0f;
        const bool hasMin = stream.ReadFloat("min", bound);
        if (hasMin)
            m_table.SetXMin(bound);
        const bool hasMax = stream.ReadFloat("max", bound);
        if (hasMax)
            m_table.SetXMax(bound);
        int32_t n = 0;
        const bool hasCount = stream.ReadInt("valuesCount", n);
        uint8_t* data = nullptr;
        uint32_t size = 0;
        const bool hasValues = stream.ReadData("values", data, size);
        bool consistent = false;
        if (hasCount && hasValues)
        {
            const int64_t stored = data != nullptr ? int64_t(size) : 0;
            if (n >= 0 && n <= TTable::kMaxCount && stored == int64_t(n) * 4)
            {
                Core::TNCDynamicVector<float> values(n);
                for (int32_t k = 0; k < n; ++k)
                {
                    const uint8_t* in = data + 4 * k;
                    const uint32_t bits = uint32_t(in[0]) | (uint32_t(in[1]) << 8) | (uint32_t(in[2]) << 16) |
                                          (uint32_t(in[3]) << 24);
                    std::memcpy(&values[k], &bits, sizeof(bits));
                }
                m_table.SetValues(values.GetData(), n);
                consistent = true;
            }
        }
        delete[] data;
        return hasMin && hasMax && hasCount && hasValues && consistent;
    }

private:
    TTable& m_table;
};

} // namespace Detail

// A lookup table as a curve: the table's interpolated, clamped read. TTable is
// one of Core::CNearestLookupTable, Core::CLinearLookupTable and
// Core::CSplineLookupTable. The object factory creates it with an empty table
// (which evaluates to 0).
template <class TTable> class TLUTFunction : public virtual IFunction
{
public:
    typedef TTable TableType;

    static constexpr const char* ClassGuid = Detail::LUTFunctionClassGuid<TTable>();
    static_assert(ClassGuid != nullptr, "no lookup-table function for this interpolator");

    TLUTFunction() {}
    explicit TLUTFunction(const TTable& table) : m_table(table) {}
    TLUTFunction(const TLUTFunction& other) : IFunction(), m_table(other.m_table) {}
    TLUTFunction& operator=(const TLUTFunction& other)
    {
        m_table = other.m_table;
        return *this;
    }

    TTable& GetTable() { return m_table; }
    const TTable& GetTable() const { return m_table; }

    float Evaluate(float x) const override { return m_table.Evaluate(x); }
    IFunction* Clone() const override { return new (std::nothrow) TLUTFunction(*this); }

    bool Serialize(Serialization::IWriteDataStream& stream) const override
    {
        return stream.WriteObject("table", Detail::TLookupTableWriter<TTable>(m_table));
    }
    // Reads "table"; false when a field is missing or the stored samples do not
    // match their count (the previous samples then stay).
    bool DeSerialize(const Serialization::IReadDataStream& stream) override
    {
        Detail::TLookupTableReader<TTable> reader(m_table);
        return stream.ReadObject("table", reader);
    }
    const char* GetTypeId() const override { return ClassGuid; }

protected:
    TTable m_table;
};

// A periodic curve over a spline table: the read position, in samples, is
// moved by an integer offset and wrapped once at the point count N. Near the
// wrap point the guard values repeat the edge samples, not the samples of the
// other end. Stored fields: "table", then "offset" (int).
template <class TTable>
class TCircularLUTFunction : public TLUTFunction<TTable>,
                             public virtual Containers::ICount,
                             public virtual Containers::IConstCount
{
    static_assert(std::is_same_v<typename TTable::Interpolator,
                                 Core::TConstrainedSplineInterpolator<typename TTable::ValueType,
                                                                      typename TTable::InputType>>,
                  "circular lookup-table functions read constrained-spline tables");

public:
    static constexpr const char* ClassGuid = "{AAC13163-0B6E-4a60-A1BE-257878A0B336}";

    TCircularLUTFunction() : m_offset(0), m_pointsCount(0) {}
    explicit TCircularLUTFunction(const TTable& table, int32_t offset = 0)
        : TLUTFunction<TTable>(table), m_offset(offset), m_pointsCount(table.GetCount())
    {
    }
    TCircularLUTFunction(const TCircularLUTFunction& other)
        : IFunction(), IConstCount(), ICount(), TLUTFunction<TTable>(other), m_offset(other.m_offset),
          m_pointsCount(other.m_pointsCount)
    {
    }
    TCircularLUTFunction& operator=(const TCircularLUTFunction& other)
    {
        TLUTFunction<TTable>::operator=(other);
        m_offset = other.m_offset;
        m_pointsCount = other.m_pointsCount;
        return *this;
    }

    // The offset in samples.
    int32_t GetOffset() const { return m_offset; }
    void SetOffset(int32_t offset) { m_offset = offset; }

    // The point count N (the table's n).
    int GetCount() const override { return m_pointsCount; }
    void SetCount(int n) override
    {
        this->m_table.SetCount(n);
        m_pointsCount = this->m_table.GetCount();
    }

    float Evaluate(float x) const override
    {
        const TTable& table = this->m_table;
        float u = (table.Clamp(x) - table.GetXMin()) * table.GetScale() + float(m_offset);
        const float n = float(m_pointsCount);
        if (u >= n)
            u = u - n;
        return table.ReadAt(u);
    }
    IFunction* Clone() const override { return new (std::nothrow) TCircularLUTFunction(*this); }

    bool Serialize(Serialization::IWriteDataStream& stream) const override
    {
        const bool table = TLUTFunction<TTable>::Serialize(stream);
        const bool offset = stream.WriteInt("offset", m_offset);
        return table && offset;
    }
    // Reads "table" and "offset"; N becomes the table's n.
    bool DeSerialize(const Serialization::IReadDataStream& stream) override
    {
        const bool table = TLUTFunction<TTable>::DeSerialize(stream);
        const bool offset = stream.ReadInt("offset", m_offset);
        m_pointsCount = this->m_table.GetCount();
        return table && offset;
    }
    const char* GetTypeId() const override { return ClassGuid; }

private:
    int32_t m_offset;
    int32_t m_pointsCount;
};

// The older periodic form over a spline table: the input is moved by an offset
// in input units and wrapped once by the range's width. Still created from
// stored data. Stored fields: "table", then "offsetValue" (float).
template <class TTable> class TDeprecatedCircularLUTFunction : public TLUTFunction<TTable>
{
    static_assert(std::is_same_v<typename TTable::Interpolator,
                                 Core::TConstrainedSplineInterpolator<typename TTable::ValueType,
                                                                      typename TTable::InputType>>,
                  "circular lookup-table functions read constrained-spline tables");

public:
    static constexpr const char* ClassGuid = "{C2D27847-1FD3-461e-9E92-922EAE3D07E2}";

    TDeprecatedCircularLUTFunction() : m_offsetValue(0.0f) {}
    explicit TDeprecatedCircularLUTFunction(const TTable& table, float offsetValue = 0.0f)
        : TLUTFunction<TTable>(table), m_offsetValue(offsetValue)
    {
    }
    TDeprecatedCircularLUTFunction(const TDeprecatedCircularLUTFunction& other)
        : IFunction(), TLUTFunction<TTable>(other), m_offsetValue(other.m_offsetValue)
    {
    }
    TDeprecatedCircularLUTFunction& operator=(const TDeprecatedCircularLUTFunction& other)
    {
        TLUTFunction<TTable>::operator=(other);
        m_offsetValue = other.m_offsetValue;
        return *this;
    }

    // The offset in input units.
    float GetOffsetValue() const { return m_offsetValue; }
    void SetOffsetValue(float offsetValue) { m_offsetValue = offsetValue; }

    float Evaluate(float x) const override
    {
        const TTable& table = this->m_table;
        float shifted = x + m_offsetValue;
        if (shifted > table.GetXMax())
            shifted = shifted - (table.GetXMax() - table.GetXMin());
        return table.Evaluate(shifted);
    }
    IFunction* Clone() const override { return new (std::nothrow) TDeprecatedCircularLUTFunction(*this); }

    bool Serialize(Serialization::IWriteDataStream& stream) const override
    {
        const bool table = TLUTFunction<TTable>::Serialize(stream);
        const bool offset = stream.WriteFloat("offsetValue", m_offsetValue);
        return table && offset;
    }
    bool DeSerialize(const Serialization::IReadDataStream& stream) override
    {
        const bool table = TLUTFunction<TTable>::DeSerialize(stream);
        const bool offset = stream.ReadFloat("offsetValue", m_offsetValue);
        return table && offset;
    }
    const char* GetTypeId() const override { return ClassGuid; }

private:
    float m_offsetValue;
};

typedef TLUTFunction<Core::CNearestLookupTable> CNearestLUTFunction;
typedef TLUTFunction<Core::CLinearLookupTable> CLinearLUTFunction;
typedef TLUTFunction<Core::CSplineLookupTable> CSplineLUTFunction;
typedef TCircularLUTFunction<Core::CSplineLookupTable> CCircularLUTFunction;
typedef TDeprecatedCircularLUTFunction<Core::CSplineLookupTable> CDeprecatedCircularLUTFunction;

} // namespace Orvel::Math
