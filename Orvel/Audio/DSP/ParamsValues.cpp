/*
 * Implements two owning float vectors, one with a plain array and one on a growable vector. In the
 * array form the constructors and assignment all allocate through Assign, which neither frees nor
 * resets anything, so it must be called on an empty object.
 */
#include "Orvel/Audio/DSP/ParamsValues.h"

namespace Orvel::Audio::DSP
{

CParamsValues::CParamsValues(int count, const float* values)
{
    Assign(count, nullptr, values);
}

CParamsValues::CParamsValues(const Containers::TIConstValueVector<float>& other)
{
    Assign(other.GetCount(), &other, nullptr);
}

CParamsValues::CParamsValues(const CParamsValues& other)
    : Containers::IConstCount(), Containers::TIConstValueVector<float>(), Containers::TIValueVector<float>()
{
    Assign(other.m_count, nullptr, other.m_values);
}

CParamsValues& CParamsValues::operator=(const CParamsValues& other)
{
    if (this == &other)
        return *this;
    // With equal counts the array is reused, so pointers obtained from GetData stay valid.
    if (other.m_count == m_count)
    {
        for (int i = 0; i < m_count; ++i)
            m_values[i] = other.m_values[i];
        return *this;
    }
    delete[] m_values;
    // Assign leaves the members alone for a count of 0 and may throw while allocating, so they
    // must already describe an empty vector.
    m_values = nullptr;
    m_count = 0;
    Assign(other.m_count, nullptr, other.m_values);
    return *this;
}

CParamsValues::~CParamsValues()
{
    delete[] m_values;
}

bool CParamsValues::CopyValues(const Containers::TIConstValueVector<float>& other)
{
    if (other.GetCount() != m_count)
        return false;
    if (&other != this)
        for (int i = 0; i < m_count; ++i)
            m_values[i] = other.GetValue(i);
    return true;
}

void CParamsValues::Assign(int count, const Containers::TIConstValueVector<float>* other, const float* values)
{
    if (count <= 0)
        return;
    m_values = new float[count];
    m_count = count;
    // The vector takes precedence over the raw array; with neither, the values are 0.0.
    for (int i = 0; i < count; ++i)
        m_values[i] = other ? other->GetValue(i) : (values ? values[i] : 0.0f);
}

CDynamicParamsValues::CDynamicParamsValues(int count)
{
    m_values.SetSize(count, false);
    for (int i = 0; i < m_values.GetCount(); ++i)
        m_values[i] = 0.0f;
}

CDynamicParamsValues::CDynamicParamsValues(const CDynamicParamsValues& other)
    : Containers::IConstCount(), Containers::TIConstValueVector<float>(), Containers::TIValueVector<float>()
{
    *this = other;
}

CDynamicParamsValues& CDynamicParamsValues::operator=(const CDynamicParamsValues& other)
{
    if (this == &other)
        return *this;
    const int n = other.m_values.GetCount();
    // A reallocation may drop the old values, which does no harm because all n are overwritten
    // next.
    m_values.SetSize(n, false);
    for (int i = 0; i < n; ++i)
        m_values[i] = other.m_values[i];
    return *this;
}

} // namespace Orvel::Audio::DSP
