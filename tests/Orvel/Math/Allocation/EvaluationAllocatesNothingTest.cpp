// Evaluating a function object must not touch the heap: curves are sampled
// point by point on the audio thread and by every refresh of a view. This
// test executable replaces the global operator new and delete with versions
// that forward to malloc and free and, while a thread has switched counting
// on, count that thread's allocations. Counting is off by default, so the
// other tests of this executable are not affected.

#include "Orvel/Core/LookupTable.h"
#include "Orvel/Math/AffineFunction.h"
#include "Orvel/Math/BinaryFunction.h"
#include "Orvel/Math/BinaryFunctionComposition.h"
#include "Orvel/Math/Constant.h"
#include "Orvel/Math/ConstantBinaryFunction.h"
#include "Orvel/Math/ConstantComposition.h"
#include "Orvel/Math/ConstantFunction.h"
#include "Orvel/Math/Function.h"
#include "Orvel/Math/FunctionProxy.h"
#include "Orvel/Math/FunctionsCombination.h"
#include "Orvel/Math/FunctionsComposition.h"
#include "Orvel/Math/FunctionsLibrary.h"
#include "Orvel/Math/FunctionsOperation.h"
#include "Orvel/Math/JoinedFunctions.h"
#include "Orvel/Math/LUTFunction.h"
#include "Orvel/Math/ResponseCurves.h"
#include "Orvel/Math/SweptCurvesFunction.h"
#include "Orvel/Math/SweptValues.h"

#include <gtest/gtest.h>

#include "Support/CountingAllocator.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <memory>
#include <new>
#include <string>
#include <vector>

namespace
{

using namespace Orvel::Math;
namespace FL = Orvel::Math::FunctionsLibrary;

using CAllocationsCount = Orvel::Testing::CThreadAllocationsCount;

// Where evaluation results go, so that no evaluation is optimised away.
volatile float g_sink = 0.0f;
// The pointer itself is volatile, not the memory it points to, so each store below must really
// happen and the allocations stay in the program.
void* volatile g_pointerSink = nullptr;

// Inputs inside and around the natural domains, the ends of the float range,
// infinities, NaN and a subnormal.
const float kInputs[] = {0.0f,
                         -0.0f,
                         1.0f,
                         0.5f,
                         0.25f,
                         0.999f,
                         -0.5f,
                         -1.0f,
                         -2.5f,
                         2.0f,
                         3.0f,
                         10.0f,
                         -10.0f,
                         1000.0f,
                         1e30f,
                         -1e30f,
                         std::numeric_limits<float>::max(),
                         std::numeric_limits<float>::lowest(),
                         std::numeric_limits<float>::denorm_min(),
                         std::numeric_limits<float>::infinity(),
                         -std::numeric_limits<float>::infinity(),
                         std::numeric_limits<float>::quiet_NaN()};

// Counting starts with the construction of count and ends at Stop, so only the evaluations and the
// store into the sink fall between. The sum soon becomes NaN, since NaN is one of the inputs; that
// does not matter, because the test looks at the heap and not at values.
uint64_t AllocationsOfEvaluating(const IFunction& function)
{
    CAllocationsCount count;
    float sum = 0.0f;
    for (float x : kInputs)
        sum += function.Evaluate(x);
    g_sink = sum;
    return count.Stop();
}

uint64_t AllocationsOfEvaluating(const IBinaryFunction& function)
{
    CAllocationsCount count;
    float sum = 0.0f;
    // All ordered pairs of the 22 inputs, 484 in all, so each special value occurs as x and as y
    // together with each other one.
    for (float x : kInputs)
        for (float y : kInputs)
            sum += function.Evaluate(x, y);
    g_sink = sum;
    return count.Stop();
}

uint64_t AllocationsOfEvaluating(const IConstant& constant)
{
    CAllocationsCount count;
    float sum = 0.0f;
    // A constant has no input to vary. Reading it four times also covers an object that would
    // allocate on its first read only, or on later ones only.
    for (int i = 0; i < 4; ++i)
        sum += constant.GetValue();
    g_sink = sum;
    return count.Stop();
}

// A function object with its name for the failure messages. The objects are
// kept alive by the test's own vectors.
template <class I> struct TNamed
{
    // Held as a string and not as a pointer, because some names are put together at run time, such
    // as those of the response curves.
    std::string name;
    // Not owned: the object has to outlive this entry.
    const I* object;
};

typedef TNamed<IFunction> CNamedFunction;
typedef TNamed<IBinaryFunction> CNamedBinaryFunction;
typedef TNamed<IConstant> CNamedConstant;

// Checks each object, and a clone of each (a clone owns its whole tree).
template <class I> void ExpectNoAllocation(const std::vector<TNamed<I>>& objects)
{
    for (const TNamed<I>& named : objects)
    {
        // A fatal check in a helper leaves only the helper, not the calling test. The remaining
        // objects of this list are then not checked, but a test that passes a second list goes on
        // to it.
        ASSERT_NE(named.object, nullptr) << named.name;
        EXPECT_EQ(AllocationsOfEvaluating(*named.object), 0u) << named.name;
        // The clone is made outside the counted stretch, since making it does allocate; only its
        // evaluation must not. The unique_ptr frees the copy before the next object is taken.
        const std::unique_ptr<const I> clone(named.object->Clone());
        ASSERT_NE(clone, nullptr) << named.name;
        EXPECT_EQ(AllocationsOfEvaluating(*clone), 0u) << named.name << " (clone)";
    }
}

// Owns the objects that a test builds and lists them with their names.
template <class I> class TObjects
{
public:
    template <class C> C& Add(const std::string& name, std::unique_ptr<C> object)
    {
        // The reference and the raw pointer are taken before the unique_ptr is moved away. Moving
        // it does not move the object, so both stay valid, and callers can go on setting up the
        // object through the returned reference.
        C& result = *object;
        m_named.push_back({name, object.get()});
        m_owned.push_back(std::move(object));
        return result;
    }
    // Only the address is stored, so this is for objects that live longer than the list, such as
    // the shared instances. A temporary passed here would leave a dangling pointer.
    void AddShared(const std::string& name, const I& object) { m_named.push_back({name, &object}); }
    const std::vector<TNamed<I>>& GetNamed() const { return m_named; }

private:
    std::vector<TNamed<I>> m_named;
    // Keeps alive the objects that Add received, to which entries in m_named point. Shared objects
    // have no entry here.
    std::vector<std::unique_ptr<I>> m_owned;
};

template <float (*F)(float)> void AddLibraryFunction(TObjects<IFunction>& objects, const char* name)
{
    objects.Add(name, std::make_unique<TFunction<F>>());
    // A function without a shared instance makes the compiler drop this branch, so
    // GetSharedInstance need not be usable for it. Such a function adds one entry to the list and
    // the others add two.
    if constexpr (Detail::TUnaryFunctionTraits<F>::HasSharedInstance)
        objects.AddShared(std::string(name) + " (shared)", TFunction<F>::GetSharedInstance());
}

template <float (*F)(float, float)>
void AddBinaryFunction(TObjects<IBinaryFunction>& objects, const char* name)
{
    objects.Add(name, std::make_unique<TBinaryFunction<F>>());
    // As for the functions of one variable: the shared instance is listed only where the traits
    // say that there is one.
    if constexpr (Detail::TBinaryFunctionTraits<F>::HasSharedInstance)
        objects.AddShared(std::string(name) + " (shared)", TBinaryFunction<F>::GetSharedInstance());
}

template <class TTable> TTable MakeTable(int n, float xMin, float xMax)
{
    // Builds a table of n samples over the range from xMin to xMax. The sample values depend only
    // on the index and run over 0 to 1 in steps of 1 / (n - 1), which is 1/32 for n = 33, so n
    // must be at least 2 to avoid a division by zero.
    TTable table;
    table.SetXMin(xMin);
    table.SetXMax(xMax);
    std::vector<float> samples(static_cast<size_t>(n));
    for (int k = 0; k < n; ++k)
        samples[static_cast<size_t>(k)] = FL::NormLog3(float(k) / float(n - 1));
    table.SetValues(samples.data(), n);
    return table;
}

// ---- the counter itself ---------------------------------------------------------

TEST(EvaluationAllocatesNothing, CounterSeesEveryFormOfNewOnlyWhileCounting)
{
    // Declared outside the blocks, so that the result can be compared after counting has ended;
    // GoogleTest may use the heap itself for its messages.
    uint64_t counted = 0;
    {
        CAllocationsCount count;
        // The operator is called directly, because C++ allows a compiler to leave out the
        // allocation of a new expression. Going through the volatile pointer also forces the value
        // to be stored and read back for the delete.
        g_pointerSink = ::operator new(16);
        ::operator delete(g_pointerSink);
        // The array and nothrow form, and below it the aligned form, are separate operators that
        // can be replaced one by one. Each needs its own call here to show that it is counted.
        g_pointerSink = ::operator new[](16, std::nothrow);
        ::operator delete[](g_pointerSink);
        g_pointerSink = ::operator new(64, std::align_val_t(64));
        ::operator delete(g_pointerSink, std::align_val_t(64));
        counted = count.Stop();
    }
    // Three allocations and three releases give 3, so releases are not counted.
    EXPECT_EQ(counted, 3u);

    // Not counting: the same calls leave the thread's count alone.
    {
        CAllocationsCount count;
        // Stop ends the counting but leaves the object alive. The second Stop must therefore still
        // report 0 after the allocation in between, which also shows that calling Stop twice is
        // allowed.
        count.Stop();
        g_pointerSink = ::operator new(16);
        ::operator delete(g_pointerSink);
        counted = count.Stop();
    }
    EXPECT_EQ(counted, 0u);

    // A clone is a counted allocation: the check is not blind to Clone.
    {
        CAllocationsCount count;
        IFunction* clone = TFunction<&FL::Square>::GetSharedInstance().Clone();
        // Stop comes before the delete, so that only the work of Clone is measured.
        counted = count.Stop();
        delete clone;
    }
    // At least one and not exactly one, since a clone may need more than one block for its parts.
    EXPECT_GE(counted, 1u);
}

TEST(EvaluationAllocatesNothing, OverAlignedBlocksAreAlignedAndFreed)
{
    // These alignments are larger than what malloc commonly guarantees, often 16 bytes, so the
    // replaced operators cannot simply pass on its pointer.
    for (std::size_t alignment : {std::size_t(32), std::size_t(256), std::size_t(4096)})
    {
        // 100 is not a multiple of the alignments tried here, so the operator has to cope with
        // such sizes. The delete below repeats both the size and the alignment, as C++ requires
        // for a block obtained this way.
        void* p = ::operator new(100, std::align_val_t(alignment));
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(p) % alignment, 0u);
        ::operator delete(p, 100, std::align_val_t(alignment));
    }
}

// ---- library functions, binary functions and constants --------------------------

TEST(EvaluationAllocatesNothing, LibraryFunctionsAndTheirSharedInstances)
{
    TObjects<IFunction> objects;
    AddLibraryFunction<&FL::Identity>(objects, "Identity");
    AddLibraryFunction<&FL::Negate>(objects, "Negate");
    AddLibraryFunction<&FL::Square>(objects, "Square");
    AddLibraryFunction<&FL::SquareRoot>(objects, "SquareRoot");
    AddLibraryFunction<&FL::Exp>(objects, "Exp");
    AddLibraryFunction<&FL::Log>(objects, "Log");
    AddLibraryFunction<&FL::NormExp>(objects, "NormExp");
    AddLibraryFunction<&FL::NormLog>(objects, "NormLog");
    AddLibraryFunction<&FL::NormExp1>(objects, "NormExp1");
    AddLibraryFunction<&FL::NormLog1>(objects, "NormLog1");
    AddLibraryFunction<&FL::NormExp2>(objects, "NormExp2");
    AddLibraryFunction<&FL::NormLog2>(objects, "NormLog2");
    AddLibraryFunction<&FL::NormExp3>(objects, "NormExp3");
    AddLibraryFunction<&FL::NormLog3>(objects, "NormLog3");
    AddLibraryFunction<&FL::TodB>(objects, "TodB");
    AddLibraryFunction<&FL::FromdB>(objects, "FromdB");
    AddLibraryFunction<&FL::Not>(objects, "Not");
    AddLibraryFunction<&FL::Cos>(objects, "Cos");
    AddLibraryFunction<&FL::Sin>(objects, "Sin");
    AddLibraryFunction<&FL::Tan>(objects, "Tan");
    AddLibraryFunction<&FL::Cosh>(objects, "Cosh");
    AddLibraryFunction<&FL::Sinh>(objects, "Sinh");
    AddLibraryFunction<&FL::Tanh>(objects, "Tanh");
    AddLibraryFunction<&FL::Floor>(objects, "Floor");
    AddLibraryFunction<&FL::Ceil>(objects, "Ceil");
    AddLibraryFunction<&FL::Round>(objects, "Round");
    AddLibraryFunction<&FL::Abs>(objects, "Abs");
    // 27 functions, of which 26 have a shared instance. The branch in AddLibraryFunction skips an
    // instance without a word, so the total shows when one drops out; change both numbers along
    // with the calls above.
    EXPECT_EQ(objects.GetNamed().size(), 27u + 26u);
    ExpectNoAllocation(objects.GetNamed());
}

TEST(EvaluationAllocatesNothing, BinaryFunctionsAndTheirSharedInstances)
{
    TObjects<IBinaryFunction> objects;
    AddBinaryFunction<&FL::Average>(objects, "Average");
    AddBinaryFunction<&FL::Max>(objects, "Max");
    AddBinaryFunction<&FL::Min>(objects, "Min");
    AddBinaryFunction<&FL::Sum>(objects, "Sum");
    AddBinaryFunction<&FL::Difference>(objects, "Difference");
    AddBinaryFunction<&FL::Product>(objects, "Product");
    AddBinaryFunction<&FL::Power>(objects, "Power");
    AddBinaryFunction<&FL::Division>(objects, "Division");
    AddBinaryFunction<&FL::Module>(objects, "Module");
    AddBinaryFunction<&FL::Distance>(objects, "Distance");
    AddBinaryFunction<&FL::Equality>(objects, "Equality");
    AddBinaryFunction<&FL::NotEqual>(objects, "NotEqual");
    AddBinaryFunction<&FL::LowerThan>(objects, "LowerThan");
    AddBinaryFunction<&FL::LowerThanEqual>(objects, "LowerThanEqual");
    AddBinaryFunction<&FL::GreaterThan>(objects, "GreaterThan");
    AddBinaryFunction<&FL::GreaterThanEqual>(objects, "GreaterThanEqual");
    AddBinaryFunction<&FL::And>(objects, "And");
    AddBinaryFunction<&FL::Or>(objects, "Or");
    AddBinaryFunction<&FL::X>(objects, "X");
    AddBinaryFunction<&FL::Y>(objects, "Y");
    // 20 functions, of which 18 have a shared instance. As above, the sum catches an instance that
    // was left out silently.
    EXPECT_EQ(objects.GetNamed().size(), 20u + 18u);
    ExpectNoAllocation(objects.GetNamed());
}

TEST(EvaluationAllocatesNothing, Constants)
{
    TObjects<IConstant> objects;
    objects.Add("CConstant", std::make_unique<CConstant>(2.5f));
    objects.Add("CConstant from the factory's default", std::make_unique<CConstant>());
    objects.Add("CConstantsCombination default", std::make_unique<CConstantsCombination>());
    // The last argument 1 hands the operands over to the combination. That is why they are made
    // with new or with Clone: the temporary TBinaryFunction is gone at the end of the statement,
    // and only its copy lives on.
    objects.Add("CConstantsCombination of 2 and 3 by Power",
                std::make_unique<CConstantsCombination>(new CConstant(2.0f), new CConstant(3.0f),
                                                        TBinaryFunction<&FL::Power>().Clone(), 1));
    // Null operands must be accepted at construction and also when the value is read. What value
    // comes out is not checked here, just that finding it needs no heap.
    objects.Add("CConstantsCombination with null operands",
                std::make_unique<CConstantsCombination>(nullptr, nullptr, nullptr, 1));
    objects.Add("CConstantComposition default", std::make_unique<CConstantComposition>());
    objects.Add("CConstantComposition TodB(0.5)",
                std::make_unique<CConstantComposition>(TFunction<&FL::TodB>().Clone(), new CConstant(0.5f)));
    objects.Add("CConstantComposition with null operands",
                std::make_unique<CConstantComposition>(nullptr, nullptr));
    ExpectNoAllocation(objects.GetNamed());
}

// ---- combinators ----------------------------------------------------------------

// Fills an operation or composition with three owned operands and one null
// slot: x², the constant 2 and a x + b.
template <class C> std::unique_ptr<C> MakeOwningList()
{
    // Four slots, and 1 makes the list delete its functions. Slot 2 is left out below and stays
    // null, so evaluation has to get past it.
    auto list = std::make_unique<C>(4, 1);
    // A clone is needed in an owning list: given the shared instance itself, the list would delete
    // an object that it did not create.
    list->SetFunction(0, TFunction<&FL::Square>::GetSharedInstance().Clone());
    list->SetFunction(1, new CConstantFunction(2.0f));
    list->SetFunction(3, new CAffineFunction(0.5f, 1.0f));
    return list;
}

// The same list referring to shared instances, not owned.
template <class C> std::unique_ptr<C> MakeBorrowingList()
{
    // 0 means not owned, so the addresses of shared instances can go in directly and are left
    // alone when the list is destroyed.
    auto list = std::make_unique<C>(3, 0);
    list->SetFunction(0, &TFunction<&FL::NormLog3>::GetSharedInstance());
    list->SetFunction(1, &TFunction<&FL::Sin>::GetSharedInstance());
    list->SetFunction(2, &TFunction<&FL::NormExp>::GetSharedInstance());
    return list;
}

TEST(EvaluationAllocatesNothing, Combinators)
{
    TObjects<IFunction> objects;
    objects.Add("sum, owning", MakeOwningList<CFunctionsSum>());
    objects.Add("sum, borrowing", MakeBorrowingList<CFunctionsSum>());
    objects.Add("sum, empty", std::make_unique<CFunctionsSum>());
    objects.Add("product, owning", MakeOwningList<CFunctionsProduct>());
    objects.Add("product, borrowing", MakeBorrowingList<CFunctionsProduct>());
    objects.Add("difference, owning", MakeOwningList<CFunctionsDifference>());
    objects.Add("difference, borrowing", MakeBorrowingList<CFunctionsDifference>());
    objects.Add("division, owning", MakeOwningList<CFunctionsDivision>());
    objects.Add("division, borrowing", MakeBorrowingList<CFunctionsDivision>());
    objects.Add("composition, owning", MakeOwningList<CFunctionsComposition>());
    objects.Add("composition, borrowing", MakeBorrowingList<CFunctionsComposition>());
    objects.Add("composition, empty", std::make_unique<CFunctionsComposition>());

    // Nested: a product of an owned sum and a shared function.
    auto nested = std::make_unique<CFunctionsProduct>(2, 1);
    // release gives up the unique_ptr's claim, and the product, made with 1 as its second
    // argument, becomes the owner. Calling get instead would lead to a double delete.
    nested->SetFunction(0, MakeOwningList<CFunctionsSum>().release());
    nested->SetFunction(1, TFunction<&FL::Tanh>::GetSharedInstance().Clone());
    objects.Add("product of a sum", std::move(nested));

    auto& joined = objects.Add("joined functions", std::make_unique<CJoinedFunctions>());
    // Ownership and count are set before the functions go in, so the slots exist when SetFunction
    // addresses them by index.
    joined.SetOwned(1);
    joined.SetCount(3);
    joined.SetFunction(0, new CConstantFunction(-1.0f));
    joined.SetFunction(1, new CAffineFunction(2.0f, 0.0f));
    joined.SetFunction(2, new CConstantFunction(1.0f));
    joined.SetJoinPointAt(0, -0.5f);
    joined.SetJoinPointAt(1, 0.5f);
    // Pieces without an operand behind them: the value is open, but no heap.
    auto& unmatched = objects.Add("joined functions with a null piece", std::make_unique<CJoinedFunctions>());
    // Two pieces but only one function, so the second piece has nothing to evaluate.
    unmatched.SetOwned(1);
    unmatched.SetCount(2);
    unmatched.SetFunction(0, new CConstantFunction(3.0f));
    objects.Add("joined functions, empty", std::make_unique<CJoinedFunctions>());

    objects.Add("constant function", std::make_unique<CConstantFunction>(4.0f));
    objects.Add("affine function", std::make_unique<CAffineFunction>(2.0f, 1.0f));
    objects.Add("affine function, default", std::make_unique<CAffineFunction>());
    ExpectNoAllocation(objects.GetNamed());
}

TEST(EvaluationAllocatesNothing, FormulaAlgebra)
{
    TObjects<IFunction> functions;
    functions.Add("CFunctionsCombination default", std::make_unique<CFunctionsCombination>());
    functions.Add("CFunctionsCombination max(x², sin x), owning",
                  std::make_unique<CFunctionsCombination>(TFunction<&FL::Square>().Clone(),
                                                          TFunction<&FL::Sin>().Clone(),
                                                          TBinaryFunction<&FL::Max>().Clone(), 1));
    functions.Add("CFunctionsCombination with null operands",
                  std::make_unique<CFunctionsCombination>(nullptr, nullptr, nullptr, 1));
    functions.Add("CFunctionProxy default", std::make_unique<CFunctionProxy>());
    auto& proxy = functions.Add("CFunctionProxy of an owned composition", std::make_unique<CFunctionProxy>());
    // The proxy takes over a whole tree: the composition with its own functions and its null slot.
    // The 1 makes it responsible for deleting them.
    proxy.SetFunction(MakeOwningList<CFunctionsComposition>().release(), 1);
    auto& emptyProxy = functions.Add("CFunctionProxy without a target", std::make_unique<CFunctionProxy>());
    // Setting null explicitly is a different state to test from the default proxy above, which is
    // left as it was constructed.
    emptyProxy.SetFunction(nullptr, 1);
    ExpectNoAllocation(functions.GetNamed());

    TObjects<IBinaryFunction> surfaces;
    surfaces.Add("CBinaryFunctionsCombination default", std::make_unique<CBinaryFunctionsCombination>());
    surfaces.Add("CBinaryFunctionsCombination (x + y) ^ (x * y), owning",
                 std::make_unique<CBinaryFunctionsCombination>(TBinaryFunction<&FL::Sum>().Clone(),
                                                               TBinaryFunction<&FL::Product>().Clone(),
                                                               TBinaryFunction<&FL::Power>().Clone(), 1));
    surfaces.Add("CBinaryFunctionsCombination with null operands",
                 std::make_unique<CBinaryFunctionsCombination>(nullptr, nullptr, nullptr, 1));
    surfaces.Add("CBinaryFunctionComposition default", std::make_unique<CBinaryFunctionComposition>());
    // The inputs contain 0 for y, so the quotient also becomes infinite or NaN before it reaches
    // the outer function.
    surfaces.Add("CBinaryFunctionComposition TodB(x / y), owning",
                 std::make_unique<CBinaryFunctionComposition>(TFunction<&FL::TodB>().Clone(),
                                                              TBinaryFunction<&FL::Division>().Clone(), 1));
    surfaces.Add("CBinaryFunctionComposition with null operands",
                 std::make_unique<CBinaryFunctionComposition>(nullptr, nullptr, 1));
    surfaces.Add("CBinaryFunctionProxy default", std::make_unique<CBinaryFunctionProxy>());
    auto& proxy2 = surfaces.Add("CBinaryFunctionProxy of an owned combination",
                                std::make_unique<CBinaryFunctionProxy>());
    // The default combination is passed straight from new, so the proxy is its only owner.
    proxy2.SetFunction(new CBinaryFunctionsCombination(), 1);
    auto& emptyProxy2 =
        surfaces.Add("CBinaryFunctionProxy without a target", std::make_unique<CBinaryFunctionProxy>());
    emptyProxy2.SetFunction(nullptr, 1);
    surfaces.Add("CConstantBinaryFunction", std::make_unique<CConstantBinaryFunction>(1.5f));
    ExpectNoAllocation(surfaces.GetNamed());
}

// ---- response curves ------------------------------------------------------------

TEST(EvaluationAllocatesNothing, ResponseCurvesAndTheirLookUp)
{
    // A plain list of names and pointers is enough here, since the look-up hands out shared
    // instances that the test must not delete.
    std::vector<CNamedFunction> curves;
    // Runs from one below the first index to one past the last. ExpectNoAllocation rejects null,
    // so an index out of range must still give a usable curve and inverse.
    for (int index = -1; index <= FL::ResponseCurvesCount; ++index)
    {
        // Both start as null, so a look-up that does not fill in its output is caught by the null
        // check instead of leaving an uninitialised pointer.
        const IFunction* function = nullptr;
        const IFunction* inverse = nullptr;
        FL::GetResponseCurve(index, function, inverse);
        curves.push_back({"curve " + std::to_string(index), function});
        curves.push_back({"inverse of curve " + std::to_string(index), inverse});
    }
    ExpectNoAllocation(curves);

    // Once the shared instances exist, looking a curve up costs no heap
    // either (a MIDI mapping may pick its curve on the audio thread).
    uint64_t counted = 0;
    {
        CAllocationsCount count;
        // This loop must stay after the check above, which has already asked for the same indices:
        // instances that are created on first use would otherwise be counted. It also builds no
        // names, because the strings could allocate.
        for (int index = -1; index <= FL::ResponseCurvesCount; ++index)
        {
            const IFunction* function = nullptr;
            const IFunction* inverse = nullptr;
            FL::GetResponseCurve(index, function, inverse);
            // The sink is a pointer to non-const memory, so the const has to go. Nothing is
            // written through it; the store only keeps the look-up from being optimised away.
            g_pointerSink = const_cast<IFunction*>(function);
            g_pointerSink = const_cast<IFunction*>(inverse);
        }
        counted = count.Stop();
    }
    EXPECT_EQ(counted, 0u);
}

// ---- lookup tables and swept histories ------------------------------------------

TEST(EvaluationAllocatesNothing, LookUpTableFunctions)
{
    // The same samples go through each kind of interpolation. The inputs reach far outside the
    // table ranges and include infinity and NaN, so the handling at the edges is covered together
    // with the interpolation itself.
    TObjects<IFunction> objects;
    objects.Add("nearest LUT", std::make_unique<CNearestLUTFunction>(
                                   MakeTable<Orvel::Core::CNearestLookupTable>(33, 0.0f, 1.0f)));
    objects.Add("linear LUT", std::make_unique<CLinearLUTFunction>(
                                  MakeTable<Orvel::Core::CLinearLookupTable>(33, -1.0f, 2.0f)));
    objects.Add("spline LUT", std::make_unique<CSplineLUTFunction>(
                                  MakeTable<Orvel::Core::CSplineLookupTable>(33, 0.0f, 1.0f)));
    objects.Add("circular LUT", std::make_unique<CCircularLUTFunction>(
                                    MakeTable<Orvel::Core::CSplineLookupTable>(32, 0.0f, 1.0f), 5));
    objects.Add("deprecated circular LUT",
                std::make_unique<CDeprecatedCircularLUTFunction>(
                    MakeTable<Orvel::Core::CSplineLookupTable>(32, 0.0f, 1.0f), 0.3f));
    objects.Add("linear LUT built from a function",
                std::make_unique<CLinearLUTFunction>(Orvel::Core::CLinearLookupTable(
                    64, &TFunction<&FL::TodB>::GetSharedInstance(), 0.001f, 1.0f)));
    // Tables without samples, as the object factory makes them.
    objects.Add("empty nearest LUT", std::make_unique<CNearestLUTFunction>());
    // An empty table has no sample to read or interpolate, so evaluation must get by without one,
    // again without touching the heap.
    objects.Add("empty linear LUT", std::make_unique<CLinearLUTFunction>());
    objects.Add("empty spline LUT", std::make_unique<CSplineLUTFunction>());
    objects.Add("empty circular LUT", std::make_unique<CCircularLUTFunction>());
    objects.Add("empty deprecated circular LUT", std::make_unique<CDeprecatedCircularLUTFunction>());
    ExpectNoAllocation(objects.GetNamed());
}

TEST(EvaluationAllocatesNothing, SweptHistories)
{
    TObjects<IFunction> values;
    values.Add("empty swept values", std::make_unique<CSweptValues>());
    auto& one = values.Add("swept values with one point", std::make_unique<CSweptValues>());
    // Capacity for four but only one point stored, so there is no second point to interpolate
    // with. The capacity is set before the first point is added.
    one.SetCapacity(4);
    ASSERT_TRUE(one.AddValue(1.0f, 10.0f));
    auto& full = values.Add("swept values, ring overwritten", std::make_unique<CSweptValues>());
    // 20 points go into room for 8, so 12 of them arrive when the history is already full. Each
    // AddValue must still report success, and evaluation then works on a ring whose start has
    // moved.
    full.SetCapacity(8);
    for (int i = 0; i < 20; ++i)
        ASSERT_TRUE(full.AddValue(0.1f * float(i), float(i * i)));
    ExpectNoAllocation(values.GetNamed());

    TObjects<IBinaryFunction> curves;
    curves.Add("empty swept curves", std::make_unique<CSweptCurvesFunction>());
    auto& history = curves.Add("swept curves, ring overwritten", std::make_unique<CSweptCurvesFunction>());
    // Seven curves for four places, so three arrive when the ring is full. Each CAffineFunction is
    // a temporary that ends with its statement, so the history cannot rely on a pointer to it.
    history.SetCapacity(4);
    for (int i = 0; i < 7; ++i)
        ASSERT_TRUE(history.AddCurve(float(i), CAffineFunction(float(i), 1.0f)));
    // Set after the curves, so the default function is in place when the history is evaluated at
    // positions that its curves do not cover.
    history.SetDefaultFunction(TFunction<&FL::Cos>::GetSharedInstance());
    auto& sparse = curves.Add("swept curves with two points", std::make_unique<CSweptCurvesFunction>());
    // Two curves in room for 16, at 0 and 0.5. The inputs include both positions, 0.25 between
    // them and values far outside, so exact hits, interpolation and the ends are all evaluated.
    sparse.SetCapacity(16);
    ASSERT_TRUE(sparse.AddCurve(0.0f, TFunction<&FL::NormLog2>::GetSharedInstance()));
    ASSERT_TRUE(sparse.AddCurve(0.5f, TFunction<&FL::NormExp2>::GetSharedInstance()));
    ExpectNoAllocation(curves.GetNamed());
}

} // namespace
