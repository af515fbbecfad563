#pragma once

#include <cstdint>

#include "Orvel/Containers/Count.h"
#include "Orvel/Core/DynamicVector.h"

// The forward real FFT and the engine that holds its tables.
//
// Output packing of RealFFT for n real inputs, with
// R[k] = sum_j data[j] cos(2 pi j k / n) and I[k] = sum_j data[j] sin(2 pi j k / n):
//
//   data[0]                    R[0]   (the sum of the inputs)
//   data[1]                    R[n/2] (the alternating sum)
//   data[2k], data[2k + 1]     R[k], I[k]   for 0 < k < n/2
//
// No scaling: a constant input c gives data[0] = n c.

namespace Orvel::Audio::DSP::Algorithm
{

// Forward real DFT of the n values of 'data', in place. n is a power of two
// of at least 2. 'work' and 'table' are an engine's work area and table
// (TFFT::GetWorkArea, TFFT::GetTable) for the size n: the tables are built
// by the first transform after the engine was sized (work[0] == 0) and
// reused afterwards; a transform with built tables calls no trigonometric
// function and allocates nothing.
void RealFFT(int n, double* data, int* work, double* table);

template <class T> class TFFT;

// The tables of the transform of one size: n table entries (cos and sin of
// 2 pi k / n for k < n/2) and (int) sqrtf(n) + 2 work entries, of which
// entry 0 marks the tables as built (n/4, or 0 while they are stale).
template <> class TFFT<double> : public virtual Containers::ICount, public virtual Containers::IConstCount
{
public:
    TFFT() = default;
    TFFT(const TFFT&) = delete;
    TFFT& operator=(const TFFT&) = delete;
    ~TFFT() override = default;

    // The transform size n.
    int GetCount() const override { return m_size; }
    // A new size resizes both vectors and marks the tables stale; the size
    // already held changes nothing. A negative size counts as 0.
    void SetCount(int n) override;

    int* GetWorkArea() { return m_work.GetData(); }
    double* GetTable() { return m_table.GetData(); }

    // RealFFT of GetCount () values with this engine's tables (nothing for a
    // size below 2).
    void Transform(double* data)
    {
        if (m_size >= 2)
            RealFFT(m_size, data, m_work.GetData(), m_table.GetData());
    }

private:
    int32_t m_size = 0;
    Core::TDynamicVector<double, Core::CStepGrowthStrategy, Core::TMemoryCopier<double>> m_table;
    Core::TDynamicVector<int, Core::CStepGrowthStrategy, Core::TMemoryCopier<int>> m_work;
};

} // namespace Orvel::Audio::DSP::Algorithm
