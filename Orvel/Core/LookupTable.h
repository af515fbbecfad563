#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "Orvel/Containers/Count.h"
#include "Orvel/Core/Copier.h"
#include "Orvel/Core/DynamicVector.h"
#include "Orvel/Core/GrowthStrategy.h"

// Lookup tables: a function of one variable stored as n equally spaced samples
// over [xMin, xMax] and read back by interpolation. Sample k lies at the input
// xMin + k / scale, with scale = (n - 1) / (xMax - xMin) samples per input unit.
//
// The interpolator policy fixes the layout of the value array: the samples plus
// a few guard values around them, so that reads never test for the table's
// ends.
//
//   interpolator         array length  sample k at  guard values
//   nearest              n             k            none
//   linear               n + 1         k            [n] = last sample
//   constrained spline   n + 3         k + 1        [0] = first, [n + 1], [n + 2] = last
//
// Every read clamps its input to [xMin, xMax] (a NaN reads as xMin), computes
// in the value type's precision and allocates nothing. An empty table reads 0.

namespace Orvel::Core
{

// The sample nearest to the position.
template <class TValue, class TInput> class TNearestInterpolator
{
public:
    typedef TValue ValueType;
    typedef TInput InputType;

    static constexpr int kLeadingGuards = 0;
    static constexpr int kTrailingGuards = 0;

    // Rewrites the guard values of an array holding n >= 1 samples.
    static void WriteGuards(TValue* /*array*/, int /*n*/) {}

    // position: in samples, within [0, last]; last = n - 1.
    static TValue Read(const TValue* array, TInput position, int last)
    {
        int index = static_cast<int>(position + TInput(0.5));
        if (index > last)
            index = last;
        return array[index];
    }
};

// Straight line between the two samples around the position.
template <class TValue, class TInput> class TLinearInterpolator
{
public:
    typedef TValue ValueType;
    typedef TInput InputType;

    static constexpr int kLeadingGuards = 0;
    static constexpr int kTrailingGuards = 1;

    static void WriteGuards(TValue* array, int n) { array[n] = array[n - 1]; }

    static TValue Read(const TValue* array, TInput position, int last)
    {
        int i = static_cast<int>(position);
        if (i > last)
            i = last;
        const TValue fraction = position - TInput(i);
        return (array[i + 1] - array[i]) * fraction + array[i];
    }
};

// Cubic Hermite segment between the two samples around the position, with end
// slopes that are the harmonic means of the neighbouring differences (0 where
// those differences do not have the same strict sign): the curve passes
// through every sample and never overshoots between two of them.
template <class TValue, class TInput> class TConstrainedSplineInterpolator
{
public:
    typedef TValue ValueType;
    typedef TInput InputType;

    static constexpr int kLeadingGuards = 1;
    static constexpr int kTrailingGuards = 2;

    static void WriteGuards(TValue* array, int n)
    {
        array[0] = array[1];
        array[n + 1] = array[n];
        array[n + 2] = array[n];
    }

    static TValue Read(const TValue* array, TInput position, int last)
    {
        const TInput t = position + TInput(1.0);
        int i = static_cast<int>(t);
        if (i > last + 1)
            i = last + 1;
        const TValue f = t - TInput(i);
        const TValue p0 = array[i - 1];
        const TValue p1 = array[i];
        const TValue p2 = array[i + 1];
        const TValue p3 = array[i + 2];

        const TValue d = p2 - p1;
        TValue m1 = (p3 - p2) * d;
        if (m1 > TValue(0))
            m1 = m1 * TValue(0.6666667) / (p3 - p1);
        else
            m1 = TValue(0);
        TValue m0 = (p1 - p0) * d;
        if (m0 > TValue(0))
            m0 = m0 * TValue(0.6666667) / (p2 - p0);
        else
            m0 = TValue(0);
        const TValue a = d - (TValue(2) * m0 + m1);
        const TValue b = (TValue(2) * m1 + m0 - d) - a;
        return (d - TValue(3) * a - b) * f + (b * f + TValue(3) * a) * f * f + p1;
    }
};

template <class TValue, class TInterpolator>
class TLookupTable : public virtual Containers::ICount, public virtual Containers::IConstCount
{
public:
    typedef TValue ValueType;
    typedef typename TInterpolator::InputType InputType;
    typedef TInterpolator Interpolator;
    typedef TDynamicVector<TValue, CStepGrowthStrategy, TMemoryCopier<TValue>> ValuesVector;

    static constexpr int kLeadingGuards = TInterpolator::kLeadingGuards;
    static constexpr int kGuardValues = TInterpolator::kLeadingGuards + TInterpolator::kTrailingGuards;
    // Largest number of samples a table holds; larger counts are reduced to
    // it. (Every table a stored block of 32-bit size can describe fits.)
    static constexpr int kMaxCount = 1 << 30;
    static_assert(kMaxCount <= 0x7FFFFFFF - kGuardValues, "the array length must fit the count type");

    TLookupTable() : m_count(0), m_first(nullptr), m_xMin(0), m_xMax(0), m_scale(0) { Resize(0); }

    // Builds a linear table of n samples of function over [xMin, xMax]: sample
    // k holds the function at xMin + (xMax - xMin) * k * (1 / (n - 1)) and
    // the guard value the function at xMax. A table of one sample holds the
    // function at xMin. TFunction has 'TValue Evaluate(TInput) const'.
    template <class TFunction>
    TLookupTable(int n, const TFunction* function, InputType xMin, InputType xMax)
        : m_count(0), m_first(nullptr), m_xMin(0), m_xMax(0), m_scale(0)
    {
        static_assert(std::is_same_v<TInterpolator, TLinearInterpolator<TValue, InputType>>,
                      "tables are built from functions with linear interpolation only");
        Resize(ClampCount(n));
        if (function == nullptr)
        {
            SetXMin(xMin);
            SetXMax(xMax);
            return;
        }
        m_xMin = xMin;
        m_xMax = xMax;
        // Equal bounds leave the scale of a new table, 0.
        if (m_xMax != m_xMin)
            UpdateScale();
        if (m_count == 1)
            m_first[0] = function->Evaluate(xMin);
        else if (m_count > 1)
        {
            const InputType step = InputType(1) / InputType(m_count - 1);
            for (int k = 0; k < m_count; ++k)
                m_first[k] = function->Evaluate(xMin + (xMax - xMin) * InputType(k) * step);
        }
        m_first[m_count] = function->Evaluate(xMax);
    }

    // The same without a function: the samples stay 0.
    TLookupTable(int n, std::nullptr_t, InputType xMin, InputType xMax)
        : m_count(0), m_first(nullptr), m_xMin(0), m_xMax(0), m_scale(0)
    {
        static_assert(std::is_same_v<TInterpolator, TLinearInterpolator<TValue, InputType>>,
                      "tables are built from functions with linear interpolation only");
        Resize(ClampCount(n));
        SetXMin(xMin);
        SetXMax(xMax);
    }

    TLookupTable(const TLookupTable& other)
        : IConstCount(), ICount(), m_count(other.m_count), m_values(other.m_values),
          m_first(m_values.GetData()), m_xMin(other.m_xMin), m_xMax(other.m_xMax), m_scale(other.m_scale)
    {
    }

    TLookupTable& operator=(const TLookupTable& other)
    {
        if (this != &other)
        {
            m_count = other.m_count;
            m_values = other.m_values;
            m_first = m_values.GetData();
            m_xMin = other.m_xMin;
            m_xMax = other.m_xMax;
            m_scale = other.m_scale;
        }
        return *this;
    }

    ~TLookupTable() override {}

    // The number of samples n.
    int GetCount() const override { return m_count; }

    // Stores n (negative counts as 0, at most kMaxCount), resizes the value
    // array to the layout's length keeping its contents (new entries are 0)
    // and, when the bounds differ, recomputes the scale. Guard values are not
    // rewritten.
    void SetCount(int n) override
    {
        Resize(ClampCount(n));
        if (m_xMax != m_xMin)
            UpdateScale();
    }

    InputType GetXMin() const { return m_xMin; }
    InputType GetXMax() const { return m_xMax; }
    InputType GetScale() const { return m_scale; }

    // Store a bound; when the two bounds then differ the scale is recomputed,
    // otherwise the previous scale stays.
    void SetXMin(InputType xMin)
    {
        m_xMin = xMin;
        if (m_xMax != m_xMin)
            UpdateScale();
    }
    void SetXMax(InputType xMax)
    {
        m_xMax = xMax;
        if (m_xMax != m_xMin)
            UpdateScale();
    }

    // Takes n samples (SetCount (n)) and writes the guard values. A null array
    // leaves the samples at what SetCount kept.
    void SetValues(const TValue* values, int n)
    {
        SetCount(n);
        if (values != nullptr)
        {
            for (int k = 0; k < m_count; ++k)
                m_first[kLeadingGuards + k] = values[k];
        }
        if (m_count > 0)
            TInterpolator::WriteGuards(m_first, m_count);
    }

    // Sample k (0 <= k < n; unchecked).
    TValue GetValue(int k) const { return m_first[kLeadingGuards + k]; }
    void SetValue(int k, TValue value) { m_first[kLeadingGuards + k] = value; }
    // The n samples, in order (null when the array is empty).
    const TValue* GetValues() const { return m_first == nullptr ? nullptr : m_first + kLeadingGuards; }
    TValue* GetValues() { return m_first == nullptr ? nullptr : m_first + kLeadingGuards; }
    // Rewrites the guard values from the samples (after SetValue).
    void UpdateGuards()
    {
        if (m_count > 0)
            TInterpolator::WriteGuards(m_first, m_count);
    }

    // The whole value array, guard values included.
    const TValue* GetArray() const { return m_first; }
    int GetArrayLength() const { return m_values.GetCount(); }

    // The input clamped to [xMin, xMax]: above xMax gives xMax, below xMin
    // or NaN gives xMin.
    InputType Clamp(InputType x) const
    {
        if (x > m_xMax)
            return m_xMax;
        if (!(x >= m_xMin))
            return m_xMin;
        return x;
    }

    // Interpolated read at a position in samples (0 for sample 0). Positions
    // outside [0, n - 1], and NaN, are held at the nearest end. 0 for an
    // empty table.
    TValue ReadAt(InputType position) const
    {
        if (m_count <= 0)
            return TValue(0);
        const int last = m_count - 1;
        if (!(position >= InputType(0)))
            position = InputType(0);
        else if (position > InputType(last))
            position = InputType(last);
        return TInterpolator::Read(m_first, position, last);
    }

    // The table's function at x.
    TValue Evaluate(InputType x) const { return ReadAt((Clamp(x) - m_xMin) * m_scale); }

private:
    static int ClampCount(int n) { return n < 0 ? 0 : (n > kMaxCount ? kMaxCount : n); }

    void UpdateScale() { m_scale = InputType(m_count - 1) / (m_xMax - m_xMin); }

    // Sets n and the array length of the layout; new entries are 0.
    void Resize(int n)
    {
        const int oldLength = m_values.GetCount();
        const int length = n + kGuardValues;
        m_values.SetSize(length, true);
        m_first = m_values.GetData();
        for (int i = oldLength; i < length; ++i)
            m_first[i] = TValue(0);
        m_count = n;
    }

    int32_t m_count;
    ValuesVector m_values;
    TValue* m_first;
    InputType m_xMin;
    InputType m_xMax;
    InputType m_scale;
};

typedef TLookupTable<float, TNearestInterpolator<float, float>> CNearestLookupTable;
typedef TLookupTable<float, TLinearInterpolator<float, float>> CLinearLookupTable;
typedef TLookupTable<float, TConstrainedSplineInterpolator<float, float>> CSplineLookupTable;

} // namespace Orvel::Core
