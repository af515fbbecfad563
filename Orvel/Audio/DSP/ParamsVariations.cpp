/*
 * Stores a block's parameter values and increments, and derives smaller or rescaled sets from
 * them. The fixed form allocates every entry up front and only varies how many are visible, while
 * the growable form resizes its entries as it copies, trims or counts them. An entry's position
 * gives its meaning (value, step, curve), so only trailing entries can be dropped.
 */
#include "Orvel/Audio/DSP/ParamsVariations.h"

namespace Orvel::Audio::DSP
{

CParamsVariations::CParamsVariations(int entryCount, int paramCount)
{
    if (entryCount <= 0)
        return;
    m_entries = new CParamsValues*[entryCount];
    for (int i = 0; i < entryCount; ++i)
        m_entries[i] = nullptr;
    m_capacity = entryCount;
    for (int i = 0; i < entryCount; ++i)
        m_entries[i] = new CParamsValues(paramCount);
    m_count = entryCount;
}

CParamsVariations::~CParamsVariations()
{
    // Runs to the capacity, because SetCount may have hidden entries that still exist.
    for (int i = 0; i < m_capacity; ++i)
        delete m_entries[i];
    delete[] m_entries;
}

const Containers::TIConstValueVector<float>* CParamsVariations::GetAt(int index) const
{
    if (index < 0 || index >= m_count)
        return nullptr;
    const CParamsValues& entry = *m_entries[index];
    return &entry;
}

void CParamsVariations::SetValues(int index, const Containers::TIConstValueVector<float>& values)
{
    // Checked against the capacity, not the count, so an entry can be filled before SetCount makes
    // it visible.
    if (index < 0 || index >= m_capacity)
        return;
    CParamsValues& entry = *m_entries[index];
    if (values.GetCount() == 0 || values.GetCount() != entry.GetCount())
        return;
    entry.CopyValues(values);
}

void CParamsVariations::SetCount(int n)
{
    // Hidden entries keep their values and show them again when the count is raised.
    m_count = n < 0 ? 0 : (n > m_capacity ? m_capacity : n);
}

CParamsValues* CParamsVariations::GetEntry(int index)
{
    return (index >= 0 && index < m_capacity) ? m_entries[index] : nullptr;
}

CDynamicParamsVariations::CDynamicParamsVariations(int entryCount, int paramCount)
{
    m_entries.SetSize(entryCount, false);
    SetParamCount(paramCount);
    for (CDynamicParamsValues& entry : m_entries)
        for (int i = 0; i < entry.GetCount(); ++i)
            entry.SetValue(i, 0.0f);
}

void CDynamicParamsVariations::SetParamCount(int n)
{
    for (CDynamicParamsValues& entry : m_entries)
        entry.SetSize(n, false);
}

// The source must not be this object, since each entry is resized before its source values are
// read. From a source entry {5, 7}, start 1 and count 3 give 7, 0, 0.
void CDynamicParamsVariations::CopyRange(const IParamsVariations* source, int start, int count)
{
    if (!source)
        return;
    const int entries = source->GetCount() > 0 ? source->GetCount() : 0;
    if (count < 0)
        count = 0;
    m_entries.SetSize(entries, false);
    for (int e = 0; e < entries; ++e)
    {
        CDynamicParamsValues& entry = m_entries[e];
        entry.SetSize(count, false);
        const Containers::TIConstValueVector<float>* values = source->GetAt(e);
        const int available = values ? values->GetCount() : 0;
        for (int i = 0; i < count; ++i)
        {
            const int index = start + i;
            entry.SetValue(i, (index >= 0 && index < available) ? values->GetValue(index) : 0.0f);
        }
    }
}

namespace
{

bool HasNonZero(const CDynamicParamsValues& entry, int first, int end)
{
    for (int i = first; i < end; ++i)
        if (entry.GetValue(i) != 0.0f)
            return true;
    return false;
}

} // namespace

void CDynamicParamsVariations::TrimUnchanged()
{
    int n = m_entries.GetCount();
    if (n <= 1)
        return;
    // Entry 0 stays even when all zero, since it holds values and not increments. A zero entry 1
    // below a non-zero entry 2 stays too, to keep entry 2 in its place.
    while (n > 1 && !HasNonZero(m_entries[n - 1], 0, m_entries[n - 1].GetCount()))
        --n;
    m_entries.SetSize(n, false);
}

int CDynamicParamsVariations::CountChangedEntries(int start, int count) const
{
    const int n = m_entries.GetCount();
    if (n == 0)
        return 0;
    const int m = m_entries[0].GetCount();
    if (m == 0)
        return 0;
    int s = start < m - 1 ? start : m - 1;
    if (s < 0)
        s = 0;
    // The sum is formed in 64 bits, so a very large count cannot overflow. With 4 parameters,
    // start 2 and count 5 this is 7, and the window ends at 4.
    const long long wanted = (long long)s + (count > 0 ? count : 0);
    const int e = wanted < m ? int(wanted) : m;
    int left = n;
    while (left > 1)
    {
        const CDynamicParamsValues& entry = m_entries[left - 1];
        const int end = e < entry.GetCount() ? e : entry.GetCount();
        if (HasNonZero(entry, s, end))
            break;
        --left;
    }
    return left;
}

// Two new samples must add what one old sample added. Step 1 and curve 4 become step 1 and curve
// 1: the first old sample added 5, and the first two new ones add 2 and 3. Entry 0 needs no
// change.
void CDynamicParamsVariations::HalveStep()
{
    const int n = m_entries.GetCount();
    if (n >= 3)
    {
        CDynamicParamsValues& first = m_entries[1];
        CDynamicParamsValues& second = m_entries[2];
        const int count = first.GetCount() < second.GetCount() ? first.GetCount() : second.GetCount();
        for (int i = 0; i < count; ++i)
        {
            const float quarter = FlushSubnormalIncrement(second.GetValue(i) * 0.25f);
            second.SetValue(i, quarter);
            // Uses the curve already quartered and flushed, so the step matches the curve that is
            // actually stored.
            first.SetValue(i, FlushSubnormalIncrement((first.GetValue(i) + quarter) * 0.5f));
        }
    }
    else if (n == 2)
    {
        CDynamicParamsValues& first = m_entries[1];
        for (int i = 0; i < first.GetCount(); ++i)
            first.SetValue(i, FlushSubnormalIncrement(first.GetValue(i) * 0.5f));
    }
}

} // namespace Orvel::Audio::DSP
