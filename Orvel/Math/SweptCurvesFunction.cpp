#include "Orvel/Math/SweptCurvesFunction.h"

#include <new>

#include "Orvel/Math/ConstantFunction.h"
#include "Orvel/Runtime/ObjectsFactory.h"
#include "Orvel/Serialization/DataStream.h"
#include "Orvel/Serialization/TypeSerializer.h"
#include "Orvel/Serialization/VectorSerializer.h"

namespace Orvel::Math
{

CSweptCurvesFunction::CSweptCurvesFunction()
    : m_default(NewZeroFunction()), m_current(-1), m_mask(0), m_pointsCount(0), m_duration(0.0f),
      m_pointsPerSecond(0.0f)
{
}

CSweptCurvesFunction::CSweptCurvesFunction(const CSweptCurvesFunction& other)
    : IBinaryFunction(), m_default(nullptr), m_current(-1), m_mask(0), m_pointsCount(0), m_duration(0.0f),
      m_pointsPerSecond(0.0f)
{
    CopyFrom(other);
}

CSweptCurvesFunction& CSweptCurvesFunction::operator=(const CSweptCurvesFunction& other)
{
    if (this != &other)
        CopyFrom(other);
    return *this;
}

CSweptCurvesFunction::~CSweptCurvesFunction()
{
    DestroyCurves();
    delete m_default;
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
}

void CSweptCurvesFunction::CopyFrom(const CSweptCurvesFunction& other)
{
    DestroyCurves();
    delete m_default;
    m_default = other.m_default != nullptr ? other.m_default->Clone() : nullptr;
    const int32_t slots = other.m_curves.GetCount();
    m_curves.SetSize(0, true);
    m_curves.SetSize(slots, true);
    for (int32_t i = 0; i < slots; ++i)
        m_curves[i] = other.m_curves[i] != nullptr ? other.m_curves[i]->Clone() : nullptr;
    m_times = other.m_times;
    m_current = other.m_current;
    m_mask = other.m_mask;
    m_pointsCount = other.m_pointsCount;
    m_duration = other.m_duration;
    m_pointsPerSecond = other.m_pointsPerSecond;
}

void CSweptCurvesFunction::SetCapacity(uint32_t slots)
{
    const int32_t count = int32_t(Detail::GetSweptSlotsCount(slots));
    DestroyCurves();
    m_curves.SetSize(0, true);
    m_times.SetSize(0, true);
    m_curves.SetSize(count, true);
    m_times.SetSize(count, true);
    for (int32_t i = 0; i < count; ++i)
    {
        m_curves[i] = nullptr;
        m_times[i] = 0.0f;
    }
    m_mask = count - 1;
    m_current = -1;
    m_pointsCount = 0;
}

bool CSweptCurvesFunction::AddCurve(float time, const IFunction& curve)
{
    const int32_t slots = m_curves.GetCount();
    if (slots == 0 || time != time)
        return false;
    if (m_current != -1 && !(time > m_times[m_current]))
        return false;
    IFunction* clone = curve.Clone();
    if (clone == nullptr)
        return false;
    m_pointsCount = m_pointsCount + 1 < slots ? m_pointsCount + 1 : slots;
    m_current = (m_current + 1) & m_mask;
    delete m_curves[m_current];
    m_curves[m_current] = clone;
    m_times[m_current] = time;
    if (m_pointsCount >= 2)
    {
        const float oldest = m_times[(m_current - m_pointsCount + 1) & m_mask];
        m_pointsPerSecond = float(m_pointsCount - 1) / (time - oldest);
    }
    return true;
}

void CSweptCurvesFunction::SetDefaultFunction(const IFunction& curve)
{
    IFunction* clone = curve.Clone();
    delete m_default;
    m_default = clone;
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
    if (m_pointsCount <= 0 || m_current < 0)
        return EvaluateDefault(x);
    if (t >= 0.0f)
        return EvaluateEntry(m_current, x);
    if (m_pointsCount == 1)
        return EvaluateDefault(x);
    const float* times = m_times.GetData();
    const int32_t k = Detail::FindSweptPoint(times, m_current, m_mask, m_pointsCount, t, m_pointsPerSecond);
    if (k < m_current - m_pointsCount + 1)
        return EvaluateDefault(x);
    const int32_t k0 = k & m_mask;
    const int32_t k1 = (k + 1) & m_mask;
    const float target = times[m_current] + t;
    const float f = (target - times[k0]) / (times[k1] - times[k0]);
    const float e0 = EvaluateEntry(k0, x);
    const float e1 = EvaluateEntry(k1, x);
    return e0 + f * (e1 - e0);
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
    result =
        stream.WriteObject("values", Serialization::TVectorSerializer<decltype(items)>(items, "value")) &&
        result;
    result = Detail::WriteSweptFloatVector(stream, "times", "time", m_times) && result;
    result = stream.WriteInt("currentIndex", m_current) && result;
    result = stream.WriteInt("mask", m_mask) && result;
    result = stream.WriteInt("pointsCount", m_pointsCount) && result;
    result = stream.WriteFloat("duration", m_duration) && result;
    result = stream.WriteFloat("pointsPerSecond", m_pointsPerSecond) && result;
    result = stream.WriteObject("defaultValue", Serialization::CTypeSerializer(m_default)) && result;
    return result;
}

bool CSweptCurvesFunction::DeSerialize(const Serialization::IReadDataStream& stream)
{
    DestroyCurves();
    m_curves.SetSize(0, true);
    m_times.SetSize(0, true);
    delete m_default;
    m_default = nullptr;
    m_current = -1;
    m_mask = 0;
    m_pointsCount = 0;
    m_duration = 0.0f;
    m_pointsPerSecond = 0.0f;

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
        for (int32_t i = 0; i < slots; ++i)
            delete items[i].Detach();
        items.SetSize(0, true);
        result = false;
    }
    m_curves.SetSize(items.GetCount(), true);
    for (int32_t i = 0; i < items.GetCount(); ++i)
        m_curves[i] = items[i].Detach();

    result = Detail::ReadSweptFloatVector(stream, "times", "time", m_times) && result;
    result = stream.ReadInt("currentIndex", m_current) && result;
    result = stream.ReadInt("mask", m_mask) && result;
    result = stream.ReadInt("pointsCount", m_pointsCount) && result;
    result = stream.ReadFloat("duration", m_duration) && result;
    result = stream.ReadFloat("pointsPerSecond", m_pointsPerSecond) && result;

    CCurveReader defaultReader;
    bool hasDefault = stream.ReadObject("defaultValue", defaultReader);
    m_default = defaultReader.Detach();
    if (!hasDefault || m_default == nullptr)
    {
        delete m_default;
        m_default = NewZeroFunction();
        hasDefault = false;
    }
    result = hasDefault && result;

    if (!Detail::IsSweptRingConsistent(m_curves.GetCount(), m_times.GetCount(), m_current, m_mask,
                                       m_pointsCount))
    {
        DestroyCurves();
        m_curves.SetSize(0, true);
        m_times.SetSize(0, true);
        m_mask = 0;
        m_current = -1;
        m_pointsCount = 0;
        delete m_default;
        m_default = NewZeroFunction();
        return false;
    }
    return result;
}

} // namespace Orvel::Math

ORVEL_REGISTER_CLASS_AND_INTERFACE(Orvel::Math::CSweptCurvesFunction, Orvel::Math::IBinaryFunction);
