#pragma once

#include "Orvel/Containers/ValueVector.h"
#include "Orvel/Core/DynamicVector.h"
#include "Orvel/Core/GrowthStrategy.h"

namespace Orvel::Audio::DSP
{

typedef Containers::TIConstValueVector<float> IConstParamsValues;
typedef Containers::TIValueVector<float> IParamsValues;

// A fixed number of values in an owned array. Reads outside 0..count-1 give 0.0,
// writes there are ignored.
class CParamsValues : public virtual Containers::TIValueVector<float>
{
public:
    // 'count' values copied from 'values', or all 0.0 without it.
    explicit CParamsValues(int count = 0, const float* values = nullptr);
    // Copies the count and every value of any value vector.
    explicit CParamsValues(const Containers::TIConstValueVector<float>& other);
    CParamsValues(const CParamsValues& other);
    CParamsValues& operator=(const CParamsValues& other);
    ~CParamsValues() override;

    int GetCount() const override { return m_count; }
    float GetValue(int index) const override
    {
        return (m_values && index >= 0 && index < m_count) ? m_values[index] : 0.0f;
    }
    void SetValue(int index, float value) override
    {
        if (m_values && index >= 0 && index < m_count)
            m_values[index] = value;
    }

    // Copies all values of 'other' when the counts are equal; false otherwise.
    bool CopyValues(const Containers::TIConstValueVector<float>& other);
    float* GetData() { return m_values; }
    const float* GetData() const { return m_values; }

private:
    void Assign(int count, const Containers::TIConstValueVector<float>* other, const float* values);

    float* m_values = nullptr;
    int m_count = 0;
};

// Values in a growable vector; indexes are not checked. A resize that reallocates
// keeps no values.
class CDynamicParamsValues : public virtual Containers::TIValueVector<float>
{
public:
    typedef Core::TNCDynamicVector<float, Core::CStepGrowthStrategy> ValueVector;

    // 'count' values, all 0.0.
    explicit CDynamicParamsValues(int count = 0);
    CDynamicParamsValues(const CDynamicParamsValues& other);
    CDynamicParamsValues& operator=(const CDynamicParamsValues& other);
    ~CDynamicParamsValues() override {}

    int GetCount() const override { return m_values.GetCount(); }
    float GetValue(int index) const override { return m_values[index]; }
    void SetValue(int index, float value) override { m_values[index] = value; }

    void SetSize(int count, bool shrink) { m_values.SetSize(count, shrink); }
    ValueVector& GetValues() { return m_values; }
    const ValueVector& GetValues() const { return m_values; }

private:
    ValueVector m_values;
};

// A read-only window first..last of a source vector (not owned). A window whose last
// index lies before its first is empty.
class CConstParamsValuesDeMux : public virtual Containers::TIConstValueVector<float>
{
public:
    CConstParamsValuesDeMux(const Containers::TIConstValueVector<float>& source, int first, int last)
        : m_source(source), m_first(first), m_count(last >= first ? last - first + 1 : 0)
    {
    }
    ~CConstParamsValuesDeMux() override {}

    int GetCount() const override { return m_count; }
    float GetValue(int index) const override { return m_source.GetValue(m_first + index); }

private:
    const Containers::TIConstValueVector<float>& m_source;
    int m_first;
    int m_count;
};

// The values of a first source followed by those of a second (neither owned).
class CConstParamsValuesMux : public virtual Containers::TIConstValueVector<float>
{
public:
    CConstParamsValuesMux(const Containers::TIConstValueVector<float>& first,
                          const Containers::TIConstValueVector<float>& second)
        : m_first(first), m_second(second)
    {
    }
    ~CConstParamsValuesMux() override {}

    int GetCount() const override { return m_first.GetCount() + m_second.GetCount(); }
    float GetValue(int index) const override
    {
        const int n = m_first.GetCount();
        return index < n ? m_first.GetValue(index) : m_second.GetValue(index - n);
    }

private:
    const Containers::TIConstValueVector<float>& m_first;
    const Containers::TIConstValueVector<float>& m_second;
};

} // namespace Orvel::Audio::DSP
