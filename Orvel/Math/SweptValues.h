#pragma once

#include <cstdint>

#include "Orvel/Core/Copier.h"
#include "Orvel/Core/DynamicVector.h"
#include "Orvel/Core/GrowthStrategy.h"
#include "Orvel/Math/IFunction.h"

// Swept histories: the recent past of a changing quantity as a ring of
// time-stamped points, offered as a function of the time offset (0 is the
// newest point, negative offsets the past; nothing is extrapolated into the
// future). The owner sizes the ring with SetCapacity, adds one point per
// refresh with the current time, and hands the object on as a curve.
//
// Stored fields, in order: "version" (int, 1); "values" (object: "valueCount",
// then "value0", "value1", ... one per slot); "times" (object: "timeCount",
// "time0", ...); "currentIndex", "mask", "pointsCount" (int); "duration",
// "pointsPerSecond" (float); "defaultValue".

namespace Orvel::Math
{

namespace Detail
{

typedef Core::TDynamicVector<float, Core::CStepGrowthStrategy, Core::TMemoryCopier<float>> CSweptFloatVector;

// Largest number of slots of a history ring.
constexpr uint32_t kMaxSweptSlots = 1u << 20;

// The ring size for a requested number of slots: a power of two of at least 2
// stays; anything else becomes 2 to the power of its bit length (0 gives 1,
// 3 gives 4, 1000 gives 1024). At most kMaxSweptSlots.
uint32_t GetSweptSlotsCount(uint32_t request);

// Among the valid points of a ring (count >= 2 points ending at slot current),
// the unmasked index k of the last point whose time lies before the target
// time (newest time + t, t < 0), or oldest - 1 (oldest = current - count + 1)
// when the target is at or before the oldest point's time. The search starts
// where pointsPerSecond predicts and walks at most the stored points.
int32_t FindSweptPoint(const float* times, int32_t current, int32_t mask, int32_t count, float t,
                       float pointsPerSecond);

// Reads a stored float vector ("<prefix>Count", then "<prefix>0", ...). The
// vector takes the stored count (negative or larger than kMaxSweptSlots
// fails, vector untouched); items that are absent read as 0 and make the
// result false.
bool ReadSweptFloatVector(const Serialization::IReadDataStream& stream, const char* name, const char* prefix,
                          CSweptFloatVector& vector);
bool WriteSweptFloatVector(Serialization::IWriteDataStream& stream, const char* name, const char* prefix,
                           const CSweptFloatVector& vector);

// The consistency rules of a stored ring: both rings have mask + 1 slots, a
// power of two of at least 2; -1 <= current <= mask; 0 <= count <= slots; and
// current is -1 exactly when count is 0. The state of a history that was never
// given a capacity (no slots, mask 0, no point) is consistent too.
bool IsSweptRingConsistent(int32_t entrySlots, int32_t timeSlots, int32_t current, int32_t mask,
                           int32_t count);

} // namespace Detail

// The history of a float value, as a curve of the time offset.
class CSweptValues : public virtual IFunction
{
public:
    static constexpr const char* ClassGuid = "{852FDB81-5DDA-4440-9598-AF98A8CFBC3D}";

    // Default 0, no slots, no point, duration 0, points per second 0.
    CSweptValues();
    CSweptValues(const CSweptValues& other);
    CSweptValues& operator=(const CSweptValues& other);
    ~CSweptValues() override;

    // Empties the history and gives it Detail::GetSweptSlotsCount(slots)
    // slots. The default, the duration and the points per second stay.
    void SetCapacity(uint32_t slots);

    // Adds a point; false (nothing changed) when no capacity was set, when
    // time is NaN or when it is not later than the newest point's time. Once
    // the ring is full the oldest point is overwritten.
    bool AddValue(float time, float value);

    void SetDuration(float seconds) { m_duration = seconds; }
    void SetDefaultValue(float value) { m_default = value; }

    float GetDuration() const { return m_duration; }
    float GetDefaultValue() const { return m_default; }
    float GetPointsPerSecond() const { return m_pointsPerSecond; }
    int32_t GetSlotsCount() const { return m_values.GetCount(); }
    int32_t GetMask() const { return m_mask; }
    int32_t GetCurrentIndex() const { return m_current; }
    int32_t GetPointsCount() const { return m_pointsCount; }
    // Time of the newest / oldest point (0 when there is none).
    float GetNewestTime() const;
    float GetOldestTime() const;

    // The history at time offset t: the newest value for t >= 0; for t < 0
    // the straight line between the two points around the newest time + t;
    // the default when there is no point, for t < 0 with a single point, and
    // at or before the oldest point's time.
    float Evaluate(float t) const override;
    IFunction* Clone() const override;

    bool Serialize(Serialization::IWriteDataStream& stream) const override;
    // Replaces the whole state. A stored ring that breaks the consistency
    // rules leaves an empty history without slots (default 0) and gives false;
    // SetCapacity must then be called again before points are added.
    bool DeSerialize(const Serialization::IReadDataStream& stream) override;
    const char* GetTypeId() const override { return ClassGuid; }

private:
    void MakeEmpty();

    float m_default;
    Detail::CSweptFloatVector m_values;
    Detail::CSweptFloatVector m_times;
    int32_t m_current;
    int32_t m_mask;
    int32_t m_pointsCount;
    float m_duration;
    float m_pointsPerSecond;
};

} // namespace Orvel::Math
