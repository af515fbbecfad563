#pragma once

#include <cstdint>

#include <benchmark/benchmark.h>

#include "Support/CountingAllocator.h"

namespace Orvel::Benchmarks
{

// The benchmark programs link the counting operator new of tests/Support.
using Orvel::Testing::GetAllocationsCount;

// Counts the allocations of a benchmark's timed loop and reports them per
// iteration as the counter "allocs".
class CAllocationsReport
{
public:
    explicit CAllocationsReport(benchmark::State& state) : m_state(state), m_start(GetAllocationsCount()) {}
    CAllocationsReport(const CAllocationsReport&) = delete;
    CAllocationsReport& operator=(const CAllocationsReport&) = delete;
    ~CAllocationsReport()
    {
        const uint64_t allocations = GetAllocationsCount() - m_start;
        m_state.counters["allocs"] =
            benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
    }

private:
    benchmark::State& m_state;
    uint64_t m_start;
};

} // namespace Orvel::Benchmarks
