#pragma once

#include <cstdint>

#include "Orvel/Core/Copier.h"
#include "Orvel/Core/DynamicVector.h"
#include "Orvel/Core/GrowthStrategy.h"
#include "Orvel/Serialization/DataStream.h"

namespace Orvel::Math::Detail
{

typedef Core::TDynamicVector<float, Core::CStepGrowthStrategy, Core::TMemoryCopier<float>> CSweptFloatVector;

// Largest number of slots of a history ring.
constexpr uint32_t kMaxSweptSlots = 1u << 20;

// The ring size for a requested number of slots: a power of two of at least 2
// stays; anything else becomes 2 to the power of its bit length (0 gives 1,
// 3 gives 4, 1000 gives 1024). At most kMaxSweptSlots.
uint32_t GetSweptSlotsCount(uint32_t request);

// Reads a stored float vector ("<prefix>Count", then "<prefix>0", ...). The
// vector takes the stored count (negative or larger than kMaxSweptSlots
// fails, vector untouched); items that are absent read as 0 and make the
// result false.
bool ReadSweptFloatVector(const Serialization::IReadDataStream& stream, const char* name, const char* prefix,
                          CSweptFloatVector& vector);
bool WriteSweptFloatVector(Serialization::IWriteDataStream& stream, const char* name, const char* prefix,
                           const CSweptFloatVector& vector);

// The time side of a swept history (CSweptValues, CSweptCurvesFunction): the
// ring of point times, the slot of the newest point, the mask, the number of
// valid points, the duration and the points-per-second estimate. The owner
// keeps its entries (values or curves) in a ring of the same number of slots
// and stores them before these fields and its default after them.
//
// The valid points are the points-count slots ending at the current slot,
// going backwards modulo the number of slots; their times increase strictly
// from the oldest to the newest.
class CSweptRing
{
public:
    // Where a time offset falls (see Locate).
    enum ELocation
    {
        kDefault, // no point, one point and t < 0, or at or before the oldest point
        kNewest,  // t >= 0: the newest entry, in slot first
        kBetween  // between the entries of slots first and second, at fraction
    };

    CSweptRing();

    // GetSweptSlotsCount (request) slots of time 0, no point. The duration
    // and the points per second stay. Returns the number of slots.
    int32_t Reset(uint32_t request);
    // No slot at all, mask 0, no point: the state of a history whose capacity
    // was never set (or whose stored state was rejected).
    void MakeEmpty();
    // Empty, with duration and points per second 0.
    void Clear();

    // Whether a point at time can be added: the ring has slots, time is not
    // NaN and it is later than the newest point's time.
    bool Accepts(float time) const;
    // Adds a point at time (Accepts (time) must hold) and returns its slot;
    // once the ring is full the oldest point's slot is reused.
    int32_t Add(float time);

    // Where the time offset t falls among the valid points (0 the newest
    // point, negative values the past): for kNewest, first is the newest
    // slot; for kBetween, the entry is entry(first) + fraction * (entry(second)
    // - entry(first)). Allocates nothing.
    ELocation Locate(float t, int32_t& first, int32_t& second, float& fraction) const;

    // Writes "times", "currentIndex", "mask", "pointsCount", "duration" and
    // "pointsPerSecond" (all of them, whatever fails); true when every write
    // succeeded.
    bool Write(Serialization::IWriteDataStream& stream) const;
    // Reads the same fields after a Clear; true when all of them were read.
    bool Read(const Serialization::IReadDataStream& stream);
    // The consistency rules of a stored ring, with entrySlots slots of
    // entries: both rings have mask + 1 slots, a power of two (1 included:
    // the ring of SetCapacity (0));
    // -1 <= current <= mask; 0 <= count <= slots; and current is -1 exactly
    // when count is 0. The state of a history that was never given a capacity
    // (no slots, mask 0, no point) is consistent too.
    bool IsConsistent(int32_t entrySlots) const;

    void SetDuration(float seconds) { m_duration = seconds; }
    float GetDuration() const { return m_duration; }
    float GetPointsPerSecond() const { return m_pointsPerSecond; }
    int32_t GetSlotsCount() const { return m_times.GetCount(); }
    int32_t GetMask() const { return m_mask; }
    int32_t GetCurrentIndex() const { return m_current; }
    int32_t GetPointsCount() const { return m_pointsCount; }
    // Time of the newest / oldest point (0 when there is none).
    float GetNewestTime() const;
    float GetOldestTime() const;

private:
    CSweptFloatVector m_times;
    int32_t m_current;
    int32_t m_mask;
    int32_t m_pointsCount;
    float m_duration;
    float m_pointsPerSecond;
};

} // namespace Orvel::Math::Detail
