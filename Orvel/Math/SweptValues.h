#pragma once

#include <cstdint>

#include "Orvel/Math/IFunction.h"
#include "Orvel/Math/SweptRing.h"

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

    void SetDuration(float seconds) { m_ring.SetDuration(seconds); }
    void SetDefaultValue(float value) { m_default = value; }

    float GetDuration() const { return m_ring.GetDuration(); }
    float GetDefaultValue() const { return m_default; }
    float GetPointsPerSecond() const { return m_ring.GetPointsPerSecond(); }
    int32_t GetSlotsCount() const { return m_values.GetCount(); }
    int32_t GetMask() const { return m_ring.GetMask(); }
    int32_t GetCurrentIndex() const { return m_ring.GetCurrentIndex(); }
    int32_t GetPointsCount() const { return m_ring.GetPointsCount(); }
    // Time of the newest / oldest point (0 when there is none).
    float GetNewestTime() const { return m_ring.GetNewestTime(); }
    float GetOldestTime() const { return m_ring.GetOldestTime(); }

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
    float m_default;
    Detail::CSweptFloatVector m_values;
    // The times, current index, mask, points count, duration and points per
    // second.
    Detail::CSweptRing m_ring;
};

} // namespace Orvel::Math
