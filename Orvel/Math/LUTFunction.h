#pragma once

#include <cstdint>
#include <new>
#include <type_traits>

#include "Orvel/Containers/Count.h"
#include "Orvel/Core/LookupTable.h"
#include "Orvel/Math/IFunction.h"
#include "Orvel/Serialization/DataStream.h"
#include "Orvel/Serialization/LookupTableSerializer.h"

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
        return stream.WriteObject("table", Serialization::TLookupTableSerializer<TTable>(m_table));
    }
    // Reads "table"; false when a field is missing or the stored samples do not
    // match their count (the previous samples then stay).
    bool DeSerialize(const Serialization::IReadDataStream& stream) override
    {
        Serialization::TLookupTableDeSerializer<TTable> reader(m_table);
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
