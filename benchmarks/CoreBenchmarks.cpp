// Hot paths of the framework core: the text buffer's growth and formatting,
// resizing of dynamic vectors, and the circular buffer.

#include "AllocationCounter.h"

#include "Orvel/Core/CharString.h"
#include "Orvel/Core/CircularBuffer.h"
#include "Orvel/Core/DynamicVector.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>

namespace
{

using namespace Orvel::Core;
using Orvel::Benchmarks::CAllocationsReport;

constexpr const char* kPiece = "abcdefghij"; // 10 characters per append

// ---- text buffer ----------------------------------------------------------------

// Builds a text of state.range(0) appends of 10 characters from an empty
// string: the buffer grows by half its capacity at a time.
void BM_CharStringAppend(benchmark::State& state)
{
    const int appends = static_cast<int>(state.range(0));
    CAllocationsReport allocations(state);
    for (auto _ : state)
    {
        CCharString text;
        for (int i = 0; i < appends; ++i)
            text.Append(kPiece);
        benchmark::DoNotOptimize(text.GetData());
    }
    state.SetItemsProcessed(state.iterations() * appends);
}
BENCHMARK(BM_CharStringAppend)->Arg(16)->Arg(256)->Arg(4096);

// The same appends into a character vector that grows by one step at a time,
// for comparison with the text buffer's growth.
void BM_StepGrowthCharAppend(benchmark::State& state)
{
    const int appends = static_cast<int>(state.range(0));
    const int pieceLength = static_cast<int>(std::strlen(kPiece));
    CAllocationsReport allocations(state);
    for (auto _ : state)
    {
        TDynamicVector<char, CStepGrowthStrategy, TMemoryCopier<char>> text;
        for (int i = 0; i < appends; ++i)
        {
            const int length = text.GetCount();
            text.SetSize(length + pieceLength, false);
            std::memcpy(text.GetData() + length, kPiece, size_t(pieceLength));
        }
        benchmark::DoNotOptimize(text.GetData());
    }
    state.SetItemsProcessed(state.iterations() * appends);
}
BENCHMARK(BM_StepGrowthCharAppend)->Arg(16)->Arg(256)->Arg(4096);

// Format into a string reserved the way callers do (50 characters): a
// parameter's value text of about 20 characters.
void BM_CharStringFormat(benchmark::State& state)
{
    CCharString text;
    text.SetSize(51, true);
    text.SetSize(1, false);
    int i = 0;
    CAllocationsReport allocations(state);
    for (auto _ : state)
    {
        text.Format("%d: %.3f dB", i, -0.125 * i);
        benchmark::DoNotOptimize(text.GetData());
        ++i;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_CharStringFormat);

// A short result (a few characters) into the same reserved string.
void BM_CharStringFormatShort(benchmark::State& state)
{
    CCharString text;
    text.SetSize(51, true);
    text.SetSize(1, false);
    int i = 0;
    CAllocationsReport allocations(state);
    for (auto _ : state)
    {
        text.Format("%d", i & 1023);
        benchmark::DoNotOptimize(text.GetData());
        ++i;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_CharStringFormatShort);

// A labelled value text of about 30 characters into the reserved string: the
// result fits the buffer, so nothing should be allocated.
void BM_CharStringFormatLabelledValue(benchmark::State& state)
{
    CCharString text;
    text.SetSize(51, true);
    text.SetSize(1, false);
    int i = 0;
    CAllocationsReport allocations(state);
    for (auto _ : state)
    {
        text.Format("%s: %+.3f %s", "Low band output gain", -0.125 * (i & 1023), "dB");
        benchmark::DoNotOptimize(text.GetData());
        ++i;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_CharStringFormatLabelledValue);

// The same text into a new string each time: the buffer itself has to be
// allocated.
void BM_CharStringFormatIntoNewString(benchmark::State& state)
{
    int i = 0;
    CAllocationsReport allocations(state);
    for (auto _ : state)
    {
        CCharString text;
        text.Format("%s: %+.3f %s", "Low band output gain", -0.125 * (i & 1023), "dB");
        benchmark::DoNotOptimize(text.GetData());
        ++i;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_CharStringFormatIntoNewString);

// The string's own text as an argument, which has to be read before the
// buffer is written.
void BM_CharStringFormatOwnText(benchmark::State& state)
{
    CCharString text;
    text.Reserve(50);
    int i = 0;
    CAllocationsReport allocations(state);
    for (auto _ : state)
    {
        text.Assign("gain", false);
        text.Format("%s: %+.3f dB", text.GetText(), -0.125 * (i & 1023));
        benchmark::DoNotOptimize(text.GetData());
        ++i;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_CharStringFormatOwnText);

// The C library's formatting of the same text into a fixed array, as a
// reference for the cost of Format.
void BM_SnprintfReference(benchmark::State& state)
{
    char buffer[64];
    int i = 0;
    CAllocationsReport allocations(state);
    for (auto _ : state)
    {
        std::snprintf(buffer, sizeof(buffer), "%d: %.3f dB", i, -0.125 * i);
        benchmark::DoNotOptimize(buffer);
        ++i;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SnprintfReference);

// ---- dynamic vectors ------------------------------------------------------------

// Resizing between 512 and 1024 floats inside a capacity of 1024: only the
// count changes.
void BM_DynamicVectorSetSizeWithinCapacity(benchmark::State& state)
{
    TDynamicVector<float, CStepGrowthStrategy, TMemoryCopier<float>> values(1024);
    CAllocationsReport allocations(state);
    for (auto _ : state)
    {
        values.SetSize(512, false);
        benchmark::DoNotOptimize(values.GetData());
        values.SetSize(1024, false);
        benchmark::DoNotOptimize(values.GetData());
    }
    state.SetItemsProcessed(state.iterations() * 2);
}
BENCHMARK(BM_DynamicVectorSetSizeWithinCapacity);

// The same sizes with shrinking allowed: every call reallocates and copies
// the kept elements.
void BM_DynamicVectorSetSizeReallocate(benchmark::State& state)
{
    TDynamicVector<float, CStepGrowthStrategy, TMemoryCopier<float>> values(1024);
    CAllocationsReport allocations(state);
    for (auto _ : state)
    {
        values.SetSize(512, true);
        benchmark::DoNotOptimize(values.GetData());
        values.SetSize(1024, true);
        benchmark::DoNotOptimize(values.GetData());
    }
    state.SetItemsProcessed(state.iterations() * 2);
}
BENCHMARK(BM_DynamicVectorSetSizeReallocate);

// Appending element by element (SetSize to count + 1, then a write of the new
// last element) to a step-1 vector: one reallocation per append.
void BM_DynamicVectorAppendOneByOne(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    CAllocationsReport allocations(state);
    for (auto _ : state)
    {
        TDynamicVector<float, CStepGrowthStrategy, TMemoryCopier<float>> values;
        for (int i = 0; i < count; ++i)
        {
            values.SetSize(values.GetCount() + 1, false);
            values[i] = float(i);
        }
        benchmark::DoNotOptimize(values.GetData());
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_DynamicVectorAppendOneByOne)->Arg(16)->Arg(512);

// ---- circular buffer ------------------------------------------------------------

// 512 writes per iteration into a ring of 1024 doubles.
void BM_CircularBufferWrite(benchmark::State& state)
{
    TCircularBuffer<double> ring;
    ring.SetCount(1024);
    double value = 0.0;
    CAllocationsReport allocations(state);
    for (auto _ : state)
    {
        for (int i = 0; i < 512; ++i)
        {
            ring.Write(value);
            value += 1.0;
        }
        benchmark::DoNotOptimize(ring.GetData());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * 512);
}
BENCHMARK(BM_CircularBufferWrite);

// A running window of 1024 squares, as an RMS follower keeps it: each sample
// adds its square and removes the one that leaves the window.
void BM_CircularBufferRunningWindow(benchmark::State& state)
{
    TCircularBuffer<double> ring;
    ring.SetCount(1024);
    double sum = 0.0;
    double value = 0.0;
    CAllocationsReport allocations(state);
    for (auto _ : state)
    {
        for (int i = 0; i < 512; ++i)
        {
            double* data = ring.GetData();
            const int slot = ring.GetPosition() & ring.GetMask();
            const double square = value * value;
            sum += square - data[slot]; // the slot holds the square written 1024 samples ago
            data[slot] = square;
            ring.Advance();
            value = value < 1.0 ? value + 0.001 : -1.0;
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * 512);
}
BENCHMARK(BM_CircularBufferRunningWindow);

} // namespace
