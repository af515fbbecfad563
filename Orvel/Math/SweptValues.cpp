/*
 * Evaluates a float history by linear blending, with m_values holding the value for each time slot
 * of m_ring. Both must keep the same slot count, so SetCapacity and DeSerialize change them
 * together and AddValue stores at the slot the ring returns. While there are no slots, AddValue
 * gives false and Evaluate gives the default.
 */
#include "Orvel/Math/SweptValues.h"

#include <new>

#include "Orvel/Runtime/ObjectsFactory.h"
#include "Orvel/Serialization/DataStream.h"

namespace Orvel::Math
{

CSweptValues::CSweptValues() : m_default(0.0f) {}

CSweptValues::CSweptValues(const CSweptValues& other)
    : IFunction(), m_default(other.m_default), m_values(other.m_values), m_ring(other.m_ring)
{
}

CSweptValues& CSweptValues::operator=(const CSweptValues& other)
{
    if (this != &other)
    {
        m_default = other.m_default;
        m_values = other.m_values;
        m_ring = other.m_ring;
    }
    return *this;
}

CSweptValues::~CSweptValues() {}

void CSweptValues::SetCapacity(uint32_t slots)
{
    const int32_t count = m_ring.Reset(slots);
    m_values.SetSize(0, true);
    m_values.SetSize(count, true);
    for (int32_t i = 0; i < count; ++i)
        m_values[i] = 0.0f;
}

bool CSweptValues::AddValue(float time, float value)
{
    if (!m_ring.Accepts(time))
        return false;
    m_values[m_ring.Add(time)] = value;
    return true;
}

float CSweptValues::Evaluate(float t) const
{
    int32_t first = 0;
    int32_t second = 0;
    float fraction = 0.0f;
    switch (m_ring.Locate(t, first, second, fraction))
    {
    case Detail::CSweptRing::kNewest:
        return m_values[first];
    case Detail::CSweptRing::kBetween:
        // With value 4 at time 10 and value 8 at time 12, t = -0.5 targets 11.5: the fraction is
        // 0.75 and the result 7. At t = -2 the target equals the oldest time, so the default is
        // returned instead.
        return m_values[first] + fraction * (m_values[second] - m_values[first]);
    default:
        return m_default;
    }
}

IFunction* CSweptValues::Clone() const
{
    return new (std::nothrow) CSweptValues(*this);
}

bool CSweptValues::Serialize(Serialization::IWriteDataStream& stream) const
{
    bool result = stream.WriteInt("version", 1);
    result = Detail::WriteSweptFloatVector(stream, "values", "value", m_values) && result;
    result = m_ring.Write(stream) && result;
    result = stream.WriteFloat("defaultValue", m_default) && result;
    return result;
}

bool CSweptValues::DeSerialize(const Serialization::IReadDataStream& stream)
{
    m_values.SetSize(0, true);
    m_ring.Clear();
    m_default = 0.0f;

    int32_t version = 0;
    // A missing version makes the result false, yet the remaining fields are still read, and they
    // are kept if the ring is consistent.
    bool result = stream.ReadInt("version", version);
    result = Detail::ReadSweptFloatVector(stream, "values", "value", m_values) && result;
    result = m_ring.Read(stream) && result;
    result = stream.ReadFloat("defaultValue", m_default) && result;

    if (!m_ring.IsConsistent(m_values.GetCount()))
    {
        m_values.SetSize(0, true);
        // MakeEmpty leaves the duration and the points per second as they were read.
        m_ring.MakeEmpty();
        m_default = 0.0f;
        return false;
    }
    return result;
}

} // namespace Orvel::Math

ORVEL_REGISTER_CLASS_AND_INTERFACE(Orvel::Math::CSweptValues, Orvel::Math::IFunction);
