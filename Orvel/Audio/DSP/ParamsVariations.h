#pragma once

#include "Orvel/Audio/DSP/ParamsValues.h"
#include "Orvel/Core/Copier.h"
#include "Orvel/Core/DynamicVector.h"

#include <cmath>
#include <limits>

namespace Orvel::Audio::DSP
{

// An increment below the smallest normal float becomes 0: a block adds its
// increments per sample, and a subnormal one would circulate there.
inline float FlushSubnormalIncrement(float x)
{
    return std::fabs(x) < std::numeric_limits<float>::min() ? 0.0f : x;
}

// The parameter data of one processing block as forward differences of every
// parameter's trajectory: entry 0 the values from the first sample on, entry 1 the
// amount added after every sample, entry 2 the amount added to entry 1 after every
// sample (before entry 1 is added to the value). No entry: nothing changed.
class IParamsVariations
{
public:
    virtual int GetCount() const = 0;
    // Entry 'index', one value per parameter.
    virtual const Containers::TIConstValueVector<float>* GetAt(int index) const = 0;
    virtual ~IParamsVariations() {}
};

// Fixed storage: 'capacity' entries of a fixed number of values each.
class CParamsVariations : public virtual IParamsVariations
{
public:
    CParamsVariations(int entryCount, int paramCount);
    CParamsVariations(const CParamsVariations&) = delete;
    CParamsVariations& operator=(const CParamsVariations&) = delete;
    ~CParamsVariations() override;

    int GetCount() const override { return m_count; }
    // Null for a missing entry.
    const Containers::TIConstValueVector<float>* GetAt(int index) const override;
    // Copies all values into entry 'index' when the value counts are equal and not 0.
    virtual void SetValues(int index, const Containers::TIConstValueVector<float>& values);
    // count = n, bounded to 0..capacity.
    void SetCount(int n);
    int GetCapacity() const { return m_capacity; }
    // Entry 'index' for writing; null for an index outside the capacity.
    CParamsValues* GetEntry(int index);

private:
    CParamsValues** m_entries = nullptr;
    int m_capacity = 0;
    int m_count = 0;
};

// Growable form for composite blocks and adapters. Count changes keep the entries
// that stay.
class CDynamicParamsVariations : public virtual IParamsVariations
{
public:
    typedef Core::TDynamicVector<CDynamicParamsValues, Core::CStepGrowthStrategy,
                                 Core::TEqualOperatorCopier<CDynamicParamsValues>>
        EntryVector;

    explicit CDynamicParamsVariations(int entryCount = 0, int paramCount = 0);
    ~CDynamicParamsVariations() override {}

    int GetCount() const override { return m_entries.GetCount(); }
    const Containers::TIConstValueVector<float>* GetAt(int index) const override
    {
        return (index >= 0 && index < m_entries.GetCount()) ? &m_entries[index] : nullptr;
    }

    void SetSize(int entryCount, bool shrink) { m_entries.SetSize(entryCount, shrink); }
    EntryVector& GetEntries() { return m_entries; }
    const EntryVector& GetEntries() const { return m_entries; }
    CDynamicParamsValues& GetEntry(int index) { return m_entries[index]; }

    // Resizes every entry to n values (the storage only grows).
    void SetParamCount(int n);
    // As many entries as the source, entry i holding source entry i's values
    // start..start+count-1 (values outside the source read as 0.0). A null source
    // leaves this unchanged.
    void CopyRange(const IParamsVariations* source, int start, int count);
    // Drops trailing all-zero entries above entry 0.
    void TrimUnchanged();
    // The entry count TrimUnchanged would keep looking at parameters start..start+count-1
    // only; 0 without entries or without values, else at least 1.
    int CountChangedEntries(int start, int count) const;
    // Converts the increments for processing at twice the sample rate; an
    // increment that would fall below the smallest normal float becomes 0.
    void HalveStep();

private:
    EntryVector m_entries;
};

} // namespace Orvel::Audio::DSP

namespace Orvel::Audio::DSP
{

// Value 'index' of entry 'entry' as a per-sample increment: 0.0 when the variations,
// the entry or the value is missing, and when the value is not finite (so that a
// ramp never turns NaN or infinite from its increments).
inline float GetVariationStep(const IParamsVariations* variations, int entry, int index)
{
    if (!variations || entry < 0 || entry >= variations->GetCount())
        return 0.0f;
    const Containers::TIConstValueVector<float>* values = variations->GetAt(entry);
    if (!values || index < 0 || index >= values->GetCount())
        return 0.0f;
    const float step = values->GetValue(index);
    return std::isfinite(step) ? step : 0.0f;
}

} // namespace Orvel::Audio::DSP
