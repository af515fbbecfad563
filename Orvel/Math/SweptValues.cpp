#include "Orvel/Math/SweptValues.h"

#include <new>

#include "Orvel/Runtime/ObjectsFactory.h"
#include "Orvel/Serialization/DataStream.h"
#include "Orvel/Serialization/ItemName.h"
#include "Orvel/Serialization/VectorSerializer.h"

namespace Orvel::Math
{

namespace Detail
{

uint32_t GetSweptSlotsCount(uint32_t request)
{
    if (request >= kMaxSweptSlots)
        return kMaxSweptSlots;
    if (request >= 2 && (request & (request - 1)) == 0)
        return request;
    uint32_t slots = 1;
    while (request != 0)
    {
        slots <<= 1;
        request >>= 1;
    }
    return slots;
}

int32_t FindSweptPoint(const float* times, int32_t current, int32_t mask, int32_t count, float t,
                       float pointsPerSecond)
{
    const int32_t oldest = current - count + 1;
    const float target = times[current & mask] + t;

    // Start where the points-per-second estimate puts the target, kept within
    // the valid points (a damaged estimate only costs steps).
    int32_t index = oldest;
    const float guess = t * pointsPerSecond + 0.5f;
    if (guess >= 1.0f)
        index = current;
    else if (guess > float(oldest - current) - 1.0f)
        index = current + static_cast<int32_t>(guess);

    while (index < current - 1 && target > times[index & mask])
        ++index;
    while (index >= oldest && target <= times[index & mask])
        --index;
    return index;
}

bool ReadSweptFloatVector(const Serialization::IReadDataStream& stream, const char* name, const char* prefix,
                          CSweptFloatVector& vector)
{
    class CReader : public virtual Serialization::IDeSerialize
    {
    public:
        CReader(CSweptFloatVector& vector, const char* prefix) : m_vector(vector), m_prefix(prefix) {}

        bool DeSerialize(const Serialization::IReadDataStream& stream) override
        {
            Serialization::CItemName names(m_prefix);
            int32_t count = 0;
            if (!stream.ReadInt(names.GetCountName(), count))
                return false;
            if (count < 0 || uint32_t(count) > kMaxSweptSlots)
                return false;
            m_vector.SetSize(count, true);
            bool result = true;
            for (int32_t i = 0; i < count; ++i)
            {
                m_vector[i] = 0.0f;
                result = stream.ReadFloat(names.GetItemName(i), m_vector[i]) && result;
            }
            return result;
        }

    private:
        CSweptFloatVector& m_vector;
        const char* m_prefix;
    };

    CReader reader(vector, prefix);
    return stream.ReadObject(name, reader);
}

bool WriteSweptFloatVector(Serialization::IWriteDataStream& stream, const char* name, const char* prefix,
                           const CSweptFloatVector& vector)
{
    return stream.WriteObject(name, Serialization::TVectorSerializer<CSweptFloatVector>(vector, prefix));
}

bool IsSweptRingConsistent(int32_t entrySlots, int32_t timeSlots, int32_t current, int32_t mask,
                           int32_t count)
{
    if (entrySlots != timeSlots)
        return false;
    // The state of a history whose capacity was never set.
    if (entrySlots == 0)
        return mask == 0 && current == -1 && count == 0;
    if (int64_t(mask) + 1 != int64_t(entrySlots))
        return false;
    if (entrySlots < 2 || (entrySlots & (entrySlots - 1)) != 0)
        return false;
    if (current < -1 || current > mask)
        return false;
    if (count < 0 || count > entrySlots)
        return false;
    return (current == -1) == (count == 0);
}

} // namespace Detail

CSweptValues::CSweptValues()
    : m_default(0.0f), m_current(-1), m_mask(0), m_pointsCount(0), m_duration(0.0f), m_pointsPerSecond(0.0f)
{
}

CSweptValues::CSweptValues(const CSweptValues& other)
    : IFunction(), m_default(other.m_default), m_values(other.m_values), m_times(other.m_times),
      m_current(other.m_current), m_mask(other.m_mask), m_pointsCount(other.m_pointsCount),
      m_duration(other.m_duration), m_pointsPerSecond(other.m_pointsPerSecond)
{
}

CSweptValues& CSweptValues::operator=(const CSweptValues& other)
{
    if (this != &other)
    {
        m_default = other.m_default;
        m_values = other.m_values;
        m_times = other.m_times;
        m_current = other.m_current;
        m_mask = other.m_mask;
        m_pointsCount = other.m_pointsCount;
        m_duration = other.m_duration;
        m_pointsPerSecond = other.m_pointsPerSecond;
    }
    return *this;
}

CSweptValues::~CSweptValues() {}

void CSweptValues::SetCapacity(uint32_t slots)
{
    const int32_t count = int32_t(Detail::GetSweptSlotsCount(slots));
    m_values.SetSize(0, true);
    m_times.SetSize(0, true);
    m_values.SetSize(count, true);
    m_times.SetSize(count, true);
    for (int32_t i = 0; i < count; ++i)
    {
        m_values[i] = 0.0f;
        m_times[i] = 0.0f;
    }
    m_mask = count - 1;
    m_current = -1;
    m_pointsCount = 0;
}

bool CSweptValues::AddValue(float time, float value)
{
    const int32_t slots = m_values.GetCount();
    if (slots == 0 || time != time)
        return false;
    if (m_current != -1 && !(time > m_times[m_current]))
        return false;
    m_pointsCount = m_pointsCount + 1 < slots ? m_pointsCount + 1 : slots;
    m_current = (m_current + 1) & m_mask;
    m_values[m_current] = value;
    m_times[m_current] = time;
    if (m_pointsCount >= 2)
    {
        const float oldest = m_times[(m_current - m_pointsCount + 1) & m_mask];
        m_pointsPerSecond = float(m_pointsCount - 1) / (time - oldest);
    }
    return true;
}

float CSweptValues::GetNewestTime() const
{
    return m_pointsCount > 0 && m_current >= 0 ? m_times[m_current] : 0.0f;
}

float CSweptValues::GetOldestTime() const
{
    return m_pointsCount > 0 && m_current >= 0 ? m_times[(m_current - m_pointsCount + 1) & m_mask] : 0.0f;
}

float CSweptValues::Evaluate(float t) const
{
    if (m_pointsCount <= 0 || m_current < 0)
        return m_default;
    if (t >= 0.0f)
        return m_values[m_current];
    if (m_pointsCount == 1)
        return m_default;
    const float* times = m_times.GetData();
    const int32_t k = Detail::FindSweptPoint(times, m_current, m_mask, m_pointsCount, t, m_pointsPerSecond);
    if (k < m_current - m_pointsCount + 1)
        return m_default;
    const int32_t k0 = k & m_mask;
    const int32_t k1 = (k + 1) & m_mask;
    const float target = times[m_current] + t;
    const float f = (target - times[k0]) / (times[k1] - times[k0]);
    return m_values[k0] + f * (m_values[k1] - m_values[k0]);
}

IFunction* CSweptValues::Clone() const
{
    return new (std::nothrow) CSweptValues(*this);
}

bool CSweptValues::Serialize(Serialization::IWriteDataStream& stream) const
{
    bool result = stream.WriteInt("version", 1);
    result = Detail::WriteSweptFloatVector(stream, "values", "value", m_values) && result;
    result = Detail::WriteSweptFloatVector(stream, "times", "time", m_times) && result;
    result = stream.WriteInt("currentIndex", m_current) && result;
    result = stream.WriteInt("mask", m_mask) && result;
    result = stream.WriteInt("pointsCount", m_pointsCount) && result;
    result = stream.WriteFloat("duration", m_duration) && result;
    result = stream.WriteFloat("pointsPerSecond", m_pointsPerSecond) && result;
    result = stream.WriteFloat("defaultValue", m_default) && result;
    return result;
}

void CSweptValues::MakeEmpty()
{
    m_values.SetSize(0, true);
    m_times.SetSize(0, true);
    m_mask = 0;
    m_current = -1;
    m_pointsCount = 0;
}

bool CSweptValues::DeSerialize(const Serialization::IReadDataStream& stream)
{
    MakeEmpty();
    m_default = 0.0f;
    m_duration = 0.0f;
    m_pointsPerSecond = 0.0f;

    int32_t version = 0;
    bool result = stream.ReadInt("version", version);
    result = Detail::ReadSweptFloatVector(stream, "values", "value", m_values) && result;
    result = Detail::ReadSweptFloatVector(stream, "times", "time", m_times) && result;
    result = stream.ReadInt("currentIndex", m_current) && result;
    result = stream.ReadInt("mask", m_mask) && result;
    result = stream.ReadInt("pointsCount", m_pointsCount) && result;
    result = stream.ReadFloat("duration", m_duration) && result;
    result = stream.ReadFloat("pointsPerSecond", m_pointsPerSecond) && result;
    result = stream.ReadFloat("defaultValue", m_default) && result;

    if (!Detail::IsSweptRingConsistent(m_values.GetCount(), m_times.GetCount(), m_current, m_mask,
                                       m_pointsCount))
    {
        MakeEmpty();
        m_default = 0.0f;
        return false;
    }
    return result;
}

} // namespace Orvel::Math

ORVEL_REGISTER_CLASS_AND_INTERFACE(Orvel::Math::CSweptValues, Orvel::Math::IFunction);
