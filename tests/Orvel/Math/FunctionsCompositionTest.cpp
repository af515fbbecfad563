/*
 * Checks that a composition feeds x through its operands from slot 0 upward, each taking the
 * result of the one before, and that null slots pass the value on unchanged.
 */
#include "Orvel/Math/AffineFunction.h"
#include "Orvel/Math/ConstantFunction.h"
#include "Orvel/Math/Function.h"
#include "Orvel/Math/FunctionsComposition.h"
#include "Orvel/Math/FunctionsOperation.h"
#include "Orvel/Runtime/ObjectsFactory.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <thread>
#include <vector>

namespace
{

using namespace Orvel::Math;
namespace FL = Orvel::Math::FunctionsLibrary;
using Orvel::Runtime::CObjectsFactory;

const IFunction& SquareFn()
{
    return TFunction<&FL::Square>::GetSharedInstance();
}

const IFunction& NegateFn()
{
    return TFunction<&FL::Negate>::GetSharedInstance();
}

// Fills a non-owning list with the given operands (null allowed).
template <class C> void Fill(C& list, std::initializer_list<const IFunction*> operands)
{
    // Sizing comes first because the loop below only fills slots that exist.
    list.SetCount(static_cast<int>(operands.size()));
    int i = 0;
    for (const IFunction* f : operands)
        list.SetFunction(i++, f);
}

TEST(FunctionsComposition, AppliesOperandsInSlotOrder)
{
    CFunctionsComposition squareThenNegate;
    // The order shows in the sign: 3 becomes 9 and then -9 here, while the reverse order gives -3
    // and then 9.
    Fill(squareThenNegate, {&SquareFn(), &NegateFn()});
    EXPECT_EQ(squareThenNegate.Evaluate(3.0f), -9.0f);
    CFunctionsComposition negateThenSquare;
    Fill(negateThenSquare, {&NegateFn(), &SquareFn()});
    EXPECT_EQ(negateThenSquare.Evaluate(3.0f), 9.0f);

    // With no operands the composition acts as the identity, not as a zero function.
    EXPECT_EQ(CFunctionsComposition().Evaluate(-1.5f), -1.5f);
    CFunctionsComposition holes(3, 0);
    EXPECT_EQ(holes.GetCount(), 3);
    EXPECT_EQ(holes.Evaluate(2.5f), 2.5f);
    // Only the middle slot is filled, so the nulls on both sides must be skipped.
    holes.SetFunction(1, &NegateFn());
    EXPECT_EQ(holes.Evaluate(2.5f), -2.5f);
}

} // namespace
