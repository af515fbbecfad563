#include "Orvel/Math/AffineFunction.h"
#include "Orvel/Math/ConstFunctionValuesMux.h"
#include "Orvel/Math/ConstantFunction.h"
#include "Orvel/Math/Function.h"
#include "Orvel/Math/FunctionsComposition.h"
#include "Orvel/Math/FunctionsOperation.h"
#include "Orvel/Math/IBinaryFunction.h"
#include "Orvel/Math/JoinedFunctions.h"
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

template <class C> bool CreatedFresh()
{
    CObjectsFactory& factory = CObjectsFactory::GetInstance();
    std::unique_ptr<IFunction> asInterface(
        static_cast<IFunction*>(factory.Create(C::ClassGuid, IFunction::InterfaceGuid)));
    std::unique_ptr<C> asItself(static_cast<C*>(factory.Create(C::ClassGuid)));
    return asInterface != nullptr && asItself != nullptr &&
           std::strcmp(asInterface->GetTypeId(), C::ClassGuid) == 0 &&
           std::strcmp(asItself->GetTypeId(), C::ClassGuid) == 0 &&
           asInterface->Evaluate(3.0f) == asItself->Evaluate(3.0f) &&
           factory.Create(C::ClassGuid, IBinaryFunction::InterfaceGuid) == nullptr;
}

TEST(Combinators, FactoryDefaults)
{
    EXPECT_TRUE(CreatedFresh<CFunctionsSum>());
    EXPECT_TRUE(CreatedFresh<CFunctionsProduct>());
    EXPECT_TRUE(CreatedFresh<CFunctionsDifference>());
    EXPECT_TRUE(CreatedFresh<CFunctionsDivision>());
    EXPECT_TRUE(CreatedFresh<CFunctionsComposition>());
    EXPECT_TRUE(CreatedFresh<CJoinedFunctions>());
    EXPECT_TRUE(CreatedFresh<CConstantFunction>());
    EXPECT_TRUE(CreatedFresh<CAffineFunction>());

    // Default states: empty lists, value 0, a = b = 0.
    std::unique_ptr<IFunction> sum(static_cast<IFunction*>(
        CObjectsFactory::GetInstance().Create(CFunctionsSum::ClassGuid, IFunction::InterfaceGuid)));
    EXPECT_EQ(sum->Evaluate(3.0f), 0.0f);
    std::unique_ptr<IFunction> composition(static_cast<IFunction*>(
        CObjectsFactory::GetInstance().Create(CFunctionsComposition::ClassGuid, IFunction::InterfaceGuid)));
    EXPECT_EQ(composition->Evaluate(3.0f), 3.0f);
    std::unique_ptr<IFunction> constant(static_cast<IFunction*>(
        CObjectsFactory::GetInstance().Create(CConstantFunction::ClassGuid, IFunction::InterfaceGuid)));
    EXPECT_EQ(constant->Evaluate(3.0f), 0.0f);
    std::unique_ptr<IFunction> affine(static_cast<IFunction*>(
        CObjectsFactory::GetInstance().Create(CAffineFunction::ClassGuid, IFunction::InterfaceGuid)));
    EXPECT_EQ(affine->Evaluate(3.0f), 0.0f);
}

} // namespace
