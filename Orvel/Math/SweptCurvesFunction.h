#pragma once

#include <cstdint>
#include <memory>

#include "Orvel/Core/DynamicVector.h"
#include "Orvel/Math/IBinaryFunction.h"
#include "Orvel/Math/IFunction.h"
#include "Orvel/Math/SweptRing.h"

namespace Orvel::Math
{

// The history of a curve, as a surface: Evaluate (t, x) is the history at time
// offset t (as CSweptValues) of the stored curves, each evaluated at x. The
// object owns clones of the curves it was given and of its default curve.
// Stored like CSweptValues, with type-tagged curves as the "values" items (an
// empty slot as a null member) and as "defaultValue".
class CSweptCurvesFunction : public virtual IBinaryFunction
{
public:
    static constexpr const char* ClassGuid = "{D4E5AB2C-72BD-446e-BC18-BA7745DCA94A}";

    // Default curve: a new constant function of 0; no slots, no point.
    CSweptCurvesFunction();
    // Clones the default curve and every stored curve.
    CSweptCurvesFunction(const CSweptCurvesFunction& other);
    CSweptCurvesFunction& operator=(const CSweptCurvesFunction& other);
    ~CSweptCurvesFunction() override;

    // Destroys the stored curves, empties the history and gives it
    // Detail::GetSweptSlotsCount(slots) empty slots.
    void SetCapacity(uint32_t slots);

    // Adds a clone of curve at time; false (nothing changed) when no capacity
    // was set, when time is NaN or not later than the newest point's time, or
    // when the clone cannot be made. Once the ring is full the oldest curve is
    // destroyed and replaced.
    bool AddCurve(float time, const IFunction& curve);

    void SetDuration(float seconds) { m_ring.SetDuration(seconds); }
    // Destroys the previous default curve and keeps a clone of curve.
    void SetDefaultFunction(const IFunction& curve);

    float GetDuration() const { return m_ring.GetDuration(); }
    // The default curve (null only when its clone could not be made).
    const IFunction* GetDefaultFunction() const { return m_default.get(); }
    float GetPointsPerSecond() const { return m_ring.GetPointsPerSecond(); }
    int32_t GetSlotsCount() const { return m_curves.GetCount(); }
    int32_t GetMask() const { return m_ring.GetMask(); }
    int32_t GetCurrentIndex() const { return m_ring.GetCurrentIndex(); }
    int32_t GetPointsCount() const { return m_ring.GetPointsCount(); }
    // Time of the newest / oldest point (0 when there is none).
    float GetNewestTime() const { return m_ring.GetNewestTime(); }
    float GetOldestTime() const { return m_ring.GetOldestTime(); }
    // The curve of a slot (null for an empty slot).
    const IFunction* GetCurve(int32_t slot) const { return m_curves[slot]; }

    // An empty slot among the valid points (possible only in stored data)
    // evaluates like the default curve; a missing default curve gives 0.
    float Evaluate(float t, float x) const override;
    IBinaryFunction* Clone() const override;

    bool Serialize(Serialization::IWriteDataStream& stream) const override;
    // Replaces the whole state. A default curve that cannot be read (or a
    // stored null) becomes a constant function of 0 and gives false; curves
    // that cannot be recreated leave empty slots and give false. A stored ring
    // that breaks the consistency rules leaves an empty history without slots
    // and a constant default of 0, and gives false.
    bool DeSerialize(const Serialization::IReadDataStream& stream) override;
    const char* GetTypeId() const override { return ClassGuid; }

private:
    typedef Core::TDynamicVector<IFunction*> CCurvesVector;

    float EvaluateEntry(int32_t slot, float x) const;
    float EvaluateDefault(float x) const;
    // Destroys the stored curves and leaves no slot.
    void DestroyCurves();
    void CopyFrom(const CSweptCurvesFunction& other);
    static IFunction* NewZeroFunction();

    std::unique_ptr<IFunction> m_default;
    CCurvesVector m_curves;
    // The times, current index, mask, points count, duration and points per
    // second.
    Detail::CSweptRing m_ring;
};

} // namespace Orvel::Math
