/*
 * Tracks when the points of a history were added and finds, for a time offset, the slots to blend.
 * Positions are reduced to slots with & m_mask, which works because the slot count is a power of
 * two and m_mask is one less. Reset, or Read followed by IsConsistent, establishes that state;
 * owners then call Accepts before Add, and Locate searches the times. While m_current is -1 there
 * is no point and it must not be used as an index.
 */
#include "Orvel/Math/SweptRing.h"

#include "Orvel/Serialization/ItemName.h"
#include "Orvel/Serialization/VectorSerializer.h"

namespace Orvel::Math::Detail
{

uint32_t GetSweptSlotsCount(uint32_t request)
{
    // Capping first bounds the loop below: a smaller request has at most 20 bits, so slots reaches
    // at most 1 << 20.
    if (request >= kMaxSweptSlots)
        return kMaxSweptSlots;
    if (request >= 2 && (request & (request - 1)) == 0)
        return request;
    uint32_t slots = 1;
    // Doubles once per bit of the request: 5 (binary 101) takes three rounds and gives 8, and 1
    // gives 2.
    while (request != 0)
    {
        slots <<= 1;
        request >>= 1;
    }
    return slots;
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
            // Checked before SetSize, so a bad stored count neither allocates nor changes the
            // vector.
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

CSweptRing::CSweptRing()
    : m_current(-1), m_mask(0), m_pointsCount(0), m_duration(0.0f), m_pointsPerSecond(0.0f)
{
}

// m_pointsPerSecond may stay stale: Locate uses it from two points on, and Add has recomputed it
// by then.
int32_t CSweptRing::Reset(uint32_t request)
{
    const int32_t slots = int32_t(GetSweptSlotsCount(request));
    m_times.SetSize(0, true);
    m_times.SetSize(slots, true);
    for (int32_t i = 0; i < slots; ++i)
        m_times[i] = 0.0f;
    m_mask = slots - 1;
    m_current = -1;
    m_pointsCount = 0;
    return slots;
}

void CSweptRing::MakeEmpty()
{
    m_times.SetSize(0, true);
    m_mask = 0;
    m_current = -1;
    m_pointsCount = 0;
}

void CSweptRing::Clear()
{
    MakeEmpty();
    m_duration = 0.0f;
    m_pointsPerSecond = 0.0f;
}

bool CSweptRing::Accepts(float time) const
{
    // Without the NaN test a NaN could become the first point, and no later time would compare
    // greater than it.
    if (m_times.GetCount() == 0 || time != time)
        return false;
    return m_current == -1 || time > m_times[m_current];
}

int32_t CSweptRing::Add(float time)
{
    const int32_t slots = m_times.GetCount();
    m_pointsCount = m_pointsCount + 1 < slots ? m_pointsCount + 1 : slots;
    // From -1 the first point goes to slot 0; from the last slot the index wraps to 0.
    m_current = (m_current + 1) & m_mask;
    m_times[m_current] = time;
    if (m_pointsCount >= 2)
    {
        // With 4 slots and times 1 to 5 added, slot 0 holds 5 and the oldest position is 0 - 4 + 1
        // = -3, which the mask turns into slot 1 (time 2); the rate is 3 / (5 - 2) = 1.
        const float oldest = m_times[(m_current - m_pointsCount + 1) & m_mask];
        m_pointsPerSecond = float(m_pointsCount - 1) / (time - oldest);
    }
    return m_current;
}

CSweptRing::ELocation CSweptRing::Locate(float t, int32_t& first, int32_t& second, float& fraction) const
{
    if (m_pointsCount <= 0 || m_current < 0)
        return kDefault;
    if (t >= 0.0f)
    {
        first = m_current;
        return kNewest;
    }
    if (m_pointsCount == 1)
        return kDefault;

    const float* times = m_times.GetData();
    // oldest and k stay unmasked and may be negative, so that they can be compared in time order
    // across the wrap; the mask is applied just when indexing.
    const int32_t oldest = m_current - m_pointsCount + 1;
    const float target = times[m_current] + t;

    // Start where the points-per-second estimate puts the target, kept within
    // the valid points (a damaged estimate only costs steps). Then the index
    // k of the last point whose time lies before the target, or oldest - 1
    // when the target is at or before the oldest point's time.
    int32_t k = oldest;
    // For times 2, 3, 4, 5 at rate 1 and t = -1.5, the target is 3.5 and guess is -1, so k starts
    // at time 4 and steps back once to 3; the fraction is 0.5. A NaN guess fails both tests and
    // leaves k at oldest.
    const float guess = t * m_pointsPerSecond + 0.5f;
    if (guess >= 1.0f)
        k = m_current;
    else if (guess > float(oldest - m_current) - 1.0f)
        k = m_current + static_cast<int32_t>(guess);
    while (k < m_current - 1 && target > times[k & m_mask])
        ++k;
    // The <= also moves k off the newest point when a tiny t is lost in rounding, so k + 1 is
    // still a valid point below.
    while (k >= oldest && target <= times[k & m_mask])
        --k;
    if (k < oldest)
        return kDefault;

    first = k & m_mask;
    second = (k + 1) & m_mask;
    fraction = (target - times[first]) / (times[second] - times[first]);
    return kBetween;
}

bool CSweptRing::Write(Serialization::IWriteDataStream& stream) const
{
    bool result = WriteSweptFloatVector(stream, "times", "time", m_times);
    result = stream.WriteInt("currentIndex", m_current) && result;
    result = stream.WriteInt("mask", m_mask) && result;
    result = stream.WriteInt("pointsCount", m_pointsCount) && result;
    result = stream.WriteFloat("duration", m_duration) && result;
    result = stream.WriteFloat("pointsPerSecond", m_pointsPerSecond) && result;
    return result;
}

bool CSweptRing::Read(const Serialization::IReadDataStream& stream)
{
    Clear();
    bool result = ReadSweptFloatVector(stream, "times", "time", m_times);
    result = stream.ReadInt("currentIndex", m_current) && result;
    result = stream.ReadInt("mask", m_mask) && result;
    result = stream.ReadInt("pointsCount", m_pointsCount) && result;
    result = stream.ReadFloat("duration", m_duration) && result;
    result = stream.ReadFloat("pointsPerSecond", m_pointsPerSecond) && result;
    return result;
}

bool CSweptRing::IsConsistent(int32_t entrySlots) const
{
    const int32_t timeSlots = m_times.GetCount();
    if (entrySlots != timeSlots)
        return false;
    // The state of a history whose capacity was never set.
    if (entrySlots == 0)
        return m_mask == 0 && m_current == -1 && m_pointsCount == 0;
    // Widened to 64 bits because a stored mask of 2147483647 plus 1 would overflow int32_t.
    if (int64_t(m_mask) + 1 != int64_t(entrySlots))
        return false;
    // A power of two; one slot (a capacity request of 0) included.
    if ((entrySlots & (entrySlots - 1)) != 0)
        return false;
    if (m_current < -1 || m_current > m_mask)
        return false;
    if (m_pointsCount < 0 || m_pointsCount > entrySlots)
        return false;
    return (m_current == -1) == (m_pointsCount == 0);
}

float CSweptRing::GetNewestTime() const
{
    return m_pointsCount > 0 && m_current >= 0 ? m_times[m_current] : 0.0f;
}

float CSweptRing::GetOldestTime() const
{
    return m_pointsCount > 0 && m_current >= 0 ? m_times[(m_current - m_pointsCount + 1) & m_mask] : 0.0f;
}

} // namespace Orvel::Math::Detail
