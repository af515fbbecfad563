/*
 * Keeps cloned curves in a ring beside the ring of their times and blends the two curves around a
 * requested time offset. m_curves and m_ring must have the same number of slots: SetCapacity sizes
 * both from one result, AddCurve puts the clone into the slot the ring hands out, and Evaluate
 * reads the slots that Locate names. The raw pointers in m_curves are owned here, so code that
 * drops or replaces one has to delete it.
 */
#include "Orvel/Math/SweptCurvesFunction.h"

#include <new>

#include "Orvel/Math/ConstantFunction.h"
#include "Orvel/Runtime/ObjectsFactory.h"
#include "Orvel/Serialization/DataStream.h"
#include "Orvel/Serialization/TypeSerializer.h"
#include "Orvel/Serialization/VectorSerializer.h"

namespace Orvel::Math
{

CSweptCurvesFunction::CSweptCurvesFunction() : m_default(NewZeroFunction()) {}

CSweptCurvesFunction::CSweptCurvesFunction(const CSweptCurvesFunction& other) : IBinaryFunction()
{
    CopyFrom(other);
}

CSweptCurvesFunction& CSweptCurvesFunction::operator=(const CSweptCurvesFunction& other)
{
    // CopyFrom deletes this object's curves before it reads the other's, so self-assignment would
    // leave nothing to clone.
    if (this != &other)
        CopyFrom(other);
    return *this;
}

CSweptCurvesFunction::~CSweptCurvesFunction()
{
    DestroyCurves();
}

IFunction* CSweptCurvesFunction::NewZeroFunction()
{
    return new (std::nothrow) CConstantFunction(0.0f);
}

void CSweptCurvesFunction::DestroyCurves()
{
    for (int32_t i = 0; i < m_curves.GetCount(); ++i)
    {
        delete m_curves[i];
        m_curves[i] = nullptr;
    }
    m_curves.SetSize(0, true);
}

// A curve whose Clone gives null leaves a null slot; the times are copied whole, so that slot
// still counts as a point and evaluates like the default curve.
void CSweptCurvesFunction::CopyFrom(const CSweptCurvesFunction& other)
{
    DestroyCurves();
    m_default.reset(other.m_default != nullptr ? other.m_default->Clone() : nullptr);
    const int32_t slots = other.m_curves.GetCount();
    m_curves.SetSize(slots, true);
    for (int32_t i = 0; i < slots; ++i)
        m_curves[i] = other.m_curves[i] != nullptr ? other.m_curves[i]->Clone() : nullptr;
    m_ring = other.m_ring;
}

void CSweptCurvesFunction::SetCapacity(uint32_t slots)
{
    DestroyCurves();
    // The ring rounds the request, so m_curves has to take the returned count: a request of 5
    // gives 8 slots in both.
    const int32_t count = m_ring.Reset(slots);
    m_curves.SetSize(count, true);
    for (int32_t i = 0; i < count; ++i)
        m_curves[i] = nullptr;
}

bool CSweptCurvesFunction::AddCurve(float time, const IFunction& curve)
{
    if (!m_ring.Accepts(time))
        return false;
    // The clone is made before the ring changes, because Add moves the current slot and could not
    // be undone if Clone failed.
    IFunction* clone = curve.Clone();
    if (clone == nullptr)
        return false;
    const int32_t slot = m_ring.Add(time);
    // After SetCapacity the slot holds null until the ring wraps; from then on it holds the oldest
    // curve, whose time Add has just overwritten.
    delete m_curves[slot];
    m_curves[slot] = clone;
    return true;
}

void CSweptCurvesFunction::SetDefaultFunction(const IFunction& curve)
{
    // Clone runs before reset deletes the old default, so passing the current default curve itself
    // works.
    m_default.reset(curve.Clone());
}

float CSweptCurvesFunction::EvaluateDefault(float x) const
{
    return m_default != nullptr ? m_default->Evaluate(x) : 0.0f;
}

float CSweptCurvesFunction::EvaluateEntry(int32_t slot, float x) const
{
    const IFunction* curve = m_curves[slot];
    return curve != nullptr ? curve->Evaluate(x) : EvaluateDefault(x);
}

float CSweptCurvesFunction::Evaluate(float t, float x) const
{
    int32_t first = 0;
    int32_t second = 0;
    float fraction = 0.0f;
    switch (m_ring.Locate(t, first, second, fraction))
    {
    case Detail::CSweptRing::kNewest:
        return EvaluateEntry(first, x);
    case Detail::CSweptRing::kBetween:
    {
        const float e0 = EvaluateEntry(first, x);
        const float e1 = EvaluateEntry(second, x);
        // Blends the results at x: values 2 and 6 with fraction 0.25 give 2 + 0.25 * 4 = 3.
        return e0 + fraction * (e1 - e0);
    }
    default:
        return EvaluateDefault(x);
    }
}

IBinaryFunction* CSweptCurvesFunction::Clone() const
{
    return new (std::nothrow) CSweptCurvesFunction(*this);
}

bool CSweptCurvesFunction::Serialize(Serialization::IWriteDataStream& stream) const
{
    const int32_t slots = m_curves.GetCount();
    Core::TDynamicVector<Serialization::CTypeSerializer> items(slots);
    for (int32_t i = 0; i < slots; ++i)
        items[i].SetPointer(m_curves[i]);

    bool result = stream.WriteInt("version", 1);
    // The write stands left of && so that it runs even after an earlier one failed.
    result =
        stream.WriteObject("values", Serialization::TVectorSerializer<decltype(items)>(items, "value")) &&
        result;
    result = m_ring.Write(stream) && result;
    result = stream.WriteObject("defaultValue", Serialization::CTypeSerializer(m_default.get())) && result;
    return result;
}

bool CSweptCurvesFunction::DeSerialize(const Serialization::IReadDataStream& stream)
{
    DestroyCurves();
    m_ring.Clear();
    m_default.reset();

    // The version is read for completeness; its value is not used and it
    // does not count in the result.
    int32_t version = 0;
    stream.ReadInt("version", version);

    typedef Serialization::TRuntimeDeSerializer<IFunction> CCurveReader;
    Core::TDynamicVector<CCurveReader> items;
    Serialization::TDynamicVectorDeSerializer<decltype(items)> itemsReader(items, "value");
    bool result = stream.ReadObject("values", itemsReader);
    const int32_t slots = items.GetCount();
    if (uint32_t(slots) > Detail::kMaxSweptSlots)
    {
        // Detach hands over ownership, so the curves of an oversized list have to be deleted here.
        for (int32_t i = 0; i < slots; ++i)
            delete items[i].Detach();
        items.SetSize(0, true);
        result = false;
    }
    m_curves.SetSize(items.GetCount(), true);
    for (int32_t i = 0; i < items.GetCount(); ++i)
        m_curves[i] = items[i].Detach();

    result = m_ring.Read(stream) && result;

    CCurveReader defaultReader;
    bool hasDefault = stream.ReadObject("defaultValue", defaultReader);
    m_default.reset(defaultReader.Detach());
    if (!hasDefault || m_default == nullptr)
    {
        m_default.reset(NewZeroFunction());
        hasDefault = false;
    }
    result = hasDefault && result;

    // Curves and times are read separately, so their slot counts can be compared only now; 4
    // curves with 8 times, for example, drop the whole history.
    if (!m_ring.IsConsistent(m_curves.GetCount()))
    {
        DestroyCurves();
        m_ring.MakeEmpty();
        m_default.reset(NewZeroFunction());
        return false;
    }
    return result;
}

} // namespace Orvel::Math

ORVEL_REGISTER_CLASS_AND_INTERFACE(Orvel::Math::CSweptCurvesFunction, Orvel::Math::IBinaryFunction);
