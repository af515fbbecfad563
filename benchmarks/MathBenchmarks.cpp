// Per-sample evaluation of function objects over a buffer of 512 inputs, the
// way curves are sampled by their users: one virtual call per sample through
// the interface.

#include "AllocationCounter.h"

#include "Orvel/Core/LookupTable.h"
#include "Orvel/Math/AffineFunction.h"
#include "Orvel/Math/BinaryFunction.h"
#include "Orvel/Math/ConstantFunction.h"
#include "Orvel/Math/Function.h"
#include "Orvel/Math/FunctionsComposition.h"
#include "Orvel/Math/FunctionsLibrary.h"
#include "Orvel/Math/FunctionsOperation.h"
#include "Orvel/Math/JoinedFunctions.h"
#include "Orvel/Math/LUTFunction.h"
#include "Orvel/Math/ResponseCurves.h"

#include <benchmark/benchmark.h>

#include <array>

namespace
{

using namespace Orvel::Math;
namespace FL = Orvel::Math::FunctionsLibrary;
using Orvel::Benchmarks::CAllocationsReport;

// Sets the length of both buffers, the inner loops and the item count per iteration together. It
// must stay at least 2, because CBuffers divides by kSamples - 1.
constexpr int kSamples = 512;

// Inputs spread over [0, 1] (both ends included).
struct CBuffers
{
    CBuffers()
    {
        for (int i = 0; i < kSamples; ++i)
        {
            // Dividing by kSamples - 1 is what reaches the upper end: i = 511 gives 511 / 511 = 1,
            // where a divisor of 512 would stop just short of it.
            input[i] = float(i) / float(kSamples - 1);
            // A std::array of float starts with indeterminate values, so the outputs are set here,
            // which also touches their memory before any timing.
            output[i] = 0.0f;
        }
    }
    std::array<float, kSamples> input;
    std::array<float, kSamples> output;
};

// Evaluates 'function' at every input of the buffer per iteration. The
// pointer is hidden from the optimiser so that the call stays virtual, as it
// is for a curve handed over by interface.
void EvaluateBuffer(benchmark::State& state, const IFunction& function)
{
    CBuffers buffers;
    const IFunction* f = &function;
    benchmark::DoNotOptimize(f);
    // Created after the buffers and just before the loop, so that the setup above falls outside
    // its lifetime.
    CAllocationsReport allocations(state);
    for (auto _ : state)
    {
        for (int i = 0; i < kSamples; ++i)
            buffers.output[i] = f->Evaluate(buffers.input[i]);
        // Nothing reads the outputs back, so the compiler could drop the stores. Passing out the
        // address makes the buffer observable, and the clobber after it forces the writes of each
        // pass to be done.
        benchmark::DoNotOptimize(buffers.output.data());
        benchmark::ClobberMemory();
    }
    // One item is one evaluation, which makes the rates comparable between functions.
    state.SetItemsProcessed(state.iterations() * kSamples);
}

// The two-operand counterpart of EvaluateBuffer, with the same pointer hiding.
void EvaluateBinaryBuffer(benchmark::State& state, const IBinaryFunction& function)
{
    CBuffers buffers;
    const IBinaryFunction* f = &function;
    benchmark::DoNotOptimize(f);
    CAllocationsReport allocations(state);
    for (auto _ : state)
    {
        // The second operand runs through the inputs backwards, so the pairs are about (x, 1 - x):
        // (0, 1) at i = 0 and (1, 0) at i = 511. The operands both vary and are never both zero.
        for (int i = 0; i < kSamples; ++i)
            buffers.output[i] = f->Evaluate(buffers.input[i], buffers.input[kSamples - 1 - i]);
        benchmark::DoNotOptimize(buffers.output.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kSamples);
}

// ---- library functions ----------------------------------------------------------

template <float (*F)(float)> void BM_SharedFunction(benchmark::State& state)
{
    // The shared instance is fetched once, as an argument, so the cost of getting it stays outside
    // the timed loop.
    EvaluateBuffer(state, TFunction<F>::GetSharedInstance());
}
BENCHMARK_TEMPLATE(BM_SharedFunction, &FL::Identity);
BENCHMARK_TEMPLATE(BM_SharedFunction, &FL::Square);
BENCHMARK_TEMPLATE(BM_SharedFunction, &FL::SquareRoot);
BENCHMARK_TEMPLATE(BM_SharedFunction, &FL::NormLog);
BENCHMARK_TEMPLATE(BM_SharedFunction, &FL::NormExp3);
BENCHMARK_TEMPLATE(BM_SharedFunction, &FL::NormLog3);
// The first input is exactly 0, so the time includes whatever TodB does for zero.
BENCHMARK_TEMPLATE(BM_SharedFunction, &FL::TodB);
BENCHMARK_TEMPLATE(BM_SharedFunction, &FL::Sin);
BENCHMARK_TEMPLATE(BM_SharedFunction, &FL::Tanh);
BENCHMARK_TEMPLATE(BM_SharedFunction, &FL::Round);

// The plain library function inlined into the loop, without the virtual call:
// the floor under BM_SharedFunction of the same function.
template <float (*F)(float)> void BM_InlineLibraryFunction(benchmark::State& state)
{
    CBuffers buffers;
    CAllocationsReport allocations(state);
    for (auto _ : state)
    {
        // F is a template argument, so the compiler knows the callee and may also vectorise the
        // loop. The gap to BM_SharedFunction can therefore hold more than the price of the virtual
        // call.
        for (int i = 0; i < kSamples; ++i)
            buffers.output[i] = F(buffers.input[i]);
        benchmark::DoNotOptimize(buffers.output.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kSamples);
}
BENCHMARK_TEMPLATE(BM_InlineLibraryFunction, &FL::Square);
BENCHMARK_TEMPLATE(BM_InlineLibraryFunction, &FL::NormLog3);

// FromdB has no shared instance: an object of its own.
void BM_FromdBFunction(benchmark::State& state)
{
    const TFunction<&FL::FromdB> function;
    EvaluateBuffer(state, function);
}
BENCHMARK(BM_FromdBFunction);

template <float (*F)(float, float)> void BM_SharedBinaryFunction(benchmark::State& state)
{
    EvaluateBinaryBuffer(state, TBinaryFunction<F>::GetSharedInstance());
}
BENCHMARK_TEMPLATE(BM_SharedBinaryFunction, &FL::Sum);
BENCHMARK_TEMPLATE(BM_SharedBinaryFunction, &FL::Power);

// ---- response curves ------------------------------------------------------------

void BM_ResponseCurve(benchmark::State& state)
{
    const IFunction* function = nullptr;
    const IFunction* inverse = nullptr;
    // The call fills both pointers; only the forward curve is timed here. Nothing is freed
    // afterwards, as the curves are merely borrowed.
    FL::GetResponseCurve(static_cast<int>(state.range(0)), function, inverse);
    EvaluateBuffer(state, *function);
}
// Each Arg is a curve index that arrives through state.range(0). It has to be one for which
// GetResponseCurve sets the function, since the pointer is dereferenced without a test.
BENCHMARK(BM_ResponseCurve)->Arg(0)->Arg(4)->Arg(6)->Arg(7)->Arg(12);

// A value through a curve and back through its inverse, as a parameter
// connection maps it in both directions.
void BM_ResponseCurveRoundTrip(benchmark::State& state)
{
    const IFunction* function = nullptr;
    const IFunction* inverse = nullptr;
    FL::GetResponseCurve(static_cast<int>(state.range(0)), function, inverse);
    // This loop nests two calls and cannot go through EvaluateBuffer, so both pointers are hidden
    // here to keep both calls virtual.
    benchmark::DoNotOptimize(function);
    benchmark::DoNotOptimize(inverse);
    CBuffers buffers;
    CAllocationsReport allocations(state);
    for (auto _ : state)
    {
        for (int i = 0; i < kSamples; ++i)
            buffers.output[i] = inverse->Evaluate(function->Evaluate(buffers.input[i]));
        benchmark::DoNotOptimize(buffers.output.data());
        benchmark::ClobberMemory();
    }
    // An item is a whole round trip, that is two virtual calls, so compare it with the sum of two
    // single evaluations.
    state.SetItemsProcessed(state.iterations() * kSamples);
}
BENCHMARK(BM_ResponseCurveRoundTrip)->Arg(0)->Arg(12);

// ---- combinators ----------------------------------------------------------------

// -(x²): two shared operands, not owned.
void BM_Composition2(benchmark::State& state)
{
    CFunctionsComposition composition(2, 0);
    // Slots are filled from the innermost function outwards: an input of 0.5 becomes 0.25 and then
    // -0.25.
    composition.SetFunction(0, &TFunction<&FL::Square>::GetSharedInstance());
    composition.SetFunction(1, &TFunction<&FL::Negate>::GetSharedInstance());
    EvaluateBuffer(state, composition);
}
BENCHMARK(BM_Composition2);

// NormExp3(NormLog3(sqrt(x²))): four operands.
void BM_Composition4(benchmark::State& state)
{
    CFunctionsComposition composition(4, 0);
    // On inputs from 0 to 1 the root undoes the square, so NormLog3 gets x back up to rounding.
    composition.SetFunction(0, &TFunction<&FL::Square>::GetSharedInstance());
    composition.SetFunction(1, &TFunction<&FL::SquareRoot>::GetSharedInstance());
    composition.SetFunction(2, &TFunction<&FL::NormLog3>::GetSharedInstance());
    composition.SetFunction(3, &TFunction<&FL::NormExp3>::GetSharedInstance());
    EvaluateBuffer(state, composition);
}
BENCHMARK(BM_Composition4);

// x + x² + 1 with each of the four operations.
template <float (*F)(float, float)> void BM_Operation3(benchmark::State& state)
{
    // Declared before the operation that is given its address, so it is destroyed after it.
    const CConstantFunction one(1.0f);
    TFunctionsOperation<F> operation(3, 0);
    operation.SetFunction(0, &TFunction<&FL::Identity>::GetSharedInstance());
    operation.SetFunction(1, &TFunction<&FL::Square>::GetSharedInstance());
    operation.SetFunction(2, &one);
    EvaluateBuffer(state, operation);
}
BENCHMARK_TEMPLATE(BM_Operation3, &FL::Sum);
BENCHMARK_TEMPLATE(BM_Operation3, &FL::Product);
// At the first input Identity and Square both give 0, so each pass includes a division by zero.
BENCHMARK_TEMPLATE(BM_Operation3, &FL::Division);

// A product of a product and a sum: nested operations (5 nodes).
void BM_NestedOperations(benchmark::State& state)
{
    const CAffineFunction affine(2.0f, 1.0f);
    CFunctionsSum sum(2, 0);
    sum.SetFunction(0, &affine);
    sum.SetFunction(1, &TFunction<&FL::Square>::GetSharedInstance());
    CFunctionsProduct product(2, 0);
    // The product reaches the sum by address, so the sum must outlive it. For x = 0.5 the sum is 2
    // + 0.25 = 2.25, which is then multiplied by NormLog(0.5).
    product.SetFunction(0, &sum);
    product.SetFunction(1, &TFunction<&FL::NormLog>::GetSharedInstance());
    EvaluateBuffer(state, product);
}
BENCHMARK(BM_NestedOperations);

// Three pieces joined at 0.25 and 0.75.
void BM_JoinedFunctions3(benchmark::State& state)
{
    const CConstantFunction low(0.0f);
    // The ramp meets its neighbours without a step: 2 * 0.25 - 0.5 = 0 and 2 * 0.75 - 0.5 = 1.
    const CAffineFunction ramp(2.0f, -0.5f);
    const CConstantFunction high(1.0f);
    CJoinedFunctions joined;
    // The count comes first because the setters below address pieces by index. Three pieces need
    // two join points.
    joined.SetCount(3);
    joined.SetFunction(0, &low);
    joined.SetFunction(1, &ramp);
    joined.SetFunction(2, &high);
    // Point 0 lies between pieces 0 and 1. With these points 128 inputs fall in the low piece, 256
    // in the ramp and 128 in the high one, and none lands exactly on a join.
    joined.SetJoinPointAt(0, 0.25f);
    joined.SetJoinPointAt(1, 0.75f);
    EvaluateBuffer(state, joined);
}
BENCHMARK(BM_JoinedFunctions3);

void BM_AffineFunction(benchmark::State& state)
{
    const CAffineFunction affine(2.0f, 1.0f);
    EvaluateBuffer(state, affine);
}
BENCHMARK(BM_AffineFunction);

// ---- lookup tables --------------------------------------------------------------

// A table of state.range(0) samples of NormLog3 over [0, 1].
template <class TTable> TTable MakeNormLog3Table(int n)
{
    TTable table;
    table.SetXMin(0.0f);
    table.SetXMax(1.0f);
    // n must be at least 2, as the sample positions are k / (n - 1). The last one is then exactly
    // 1, matching the upper bound set on the table.
    Orvel::Core::TNCDynamicVector<float> samples(n);
    for (int k = 0; k < n; ++k)
        samples[k] = FL::NormLog3(float(k) / float(n - 1));
    table.SetValues(samples.GetData(), n);
    return table;
}

template <class TFunctionClass> void BM_LUTFunction(benchmark::State& state)
{
    // The function class names its own table type, so one template serves every interpolation
    // kind. The table is built before timing starts.
    const TFunctionClass function(
        MakeNormLog3Table<typename TFunctionClass::TableType>(static_cast<int>(state.range(0))));
    EvaluateBuffer(state, function);
}
BENCHMARK_TEMPLATE(BM_LUTFunction, CNearestLUTFunction)->Arg(1024);
BENCHMARK_TEMPLATE(BM_LUTFunction, CLinearLUTFunction)->Arg(1024);
// The two sizes change the access pattern: with 64 samples about eight successive inputs share an
// interval, while with 1024 each input moves on by about two samples.
BENCHMARK_TEMPLATE(BM_LUTFunction, CSplineLUTFunction)->Arg(64)->Arg(1024);
BENCHMARK_TEMPLATE(BM_LUTFunction, CCircularLUTFunction)->Arg(1024);
BENCHMARK_TEMPLATE(BM_LUTFunction, CDeprecatedCircularLUTFunction)->Arg(1024);

// The table read directly, without the function object's virtual call.
template <class TTable> void BM_LookupTableDirect(benchmark::State& state)
{
    const TTable table = MakeNormLog3Table<TTable>(static_cast<int>(state.range(0)));
    CBuffers buffers;
    CAllocationsReport allocations(state);
    for (auto _ : state)
    {
        // The table's concrete type is known here, so the call can be resolved at compile time.
        // Compare with BM_LUTFunction at the same size.
        for (int i = 0; i < kSamples; ++i)
            buffers.output[i] = table.Evaluate(buffers.input[i]);
        benchmark::DoNotOptimize(buffers.output.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kSamples);
}
BENCHMARK_TEMPLATE(BM_LookupTableDirect, Orvel::Core::CLinearLookupTable)->Arg(1024);
BENCHMARK_TEMPLATE(BM_LookupTableDirect, Orvel::Core::CSplineLookupTable)->Arg(1024);

} // namespace
