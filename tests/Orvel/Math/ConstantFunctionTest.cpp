#include "Orvel/Math/ConstantFunction.h"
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

TEST(ConstantFunction, ValueAndClone)
{
    CConstantFunction constant(2.5f);
    EXPECT_EQ(constant.Evaluate(-100.0f), 2.5f);
    std::unique_ptr<IFunction> clone(constant.Clone());
    constant.SetValue(4.0f);
    EXPECT_EQ(constant.GetValue(), 4.0f);
    EXPECT_EQ(clone->Evaluate(0.0f), 2.5f);
}

} // namespace
