/*
 * Checks that an affine function evaluates a x + b, that a default one is zero, and that a clone
 * keeps its coefficients.
 */
#include "Orvel/Math/AffineFunction.h"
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

TEST(AffineFunction, ValuesAndClone)
{
    const CAffineFunction affine(2.0f, 1.0f);
    EXPECT_EQ(affine.Evaluate(3.0f), 7.0f);
    EXPECT_EQ(affine.GetA(), 2.0f);
    EXPECT_EQ(affine.GetB(), 1.0f);
    const CAffineFunction zero;
    for (float x : {-3.0f, 0.0f, 10.0f})
        EXPECT_EQ(zero.Evaluate(x), 0.0f);
    // The caller owns the clone, hence the unique_ptr. Its value is 2 x -1 + 1 = -1.
    std::unique_ptr<IFunction> clone(affine.Clone());
    EXPECT_EQ(clone->Evaluate(-1.0f), -1.0f);
}

} // namespace
