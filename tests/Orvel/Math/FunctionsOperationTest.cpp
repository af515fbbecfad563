#include "Orvel/Math/AffineFunction.h"
#include "Orvel/Math/ConstantFunction.h"
#include "Orvel/Math/Function.h"
#include "Orvel/Math/FunctionsComposition.h"
#include "Orvel/Math/FunctionsOperation.h"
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

const IFunction& Identity()
{
    return CIdentityFunction::GetSharedInstance();
}

const IFunction& SquareFn()
{
    return TFunction<&FL::Square>::GetSharedInstance();
}

// Fills a non-owning list with the given operands (null allowed).
template <class C> void Fill(C& list, std::initializer_list<const IFunction*> operands)
{
    list.SetCount(static_cast<int>(operands.size()));
    int i = 0;
    for (const IFunction* f : operands)
        list.SetFunction(i++, f);
}

TEST(FunctionsOperation, CombineFromLeftToRight)
{
    const CConstantFunction one(1.0f);
    CFunctionsSum sum;
    CFunctionsDifference difference;
    CFunctionsProduct product;
    CFunctionsDivision division;
    for (TNFunctionsAggregate<IFunction>* list :
         std::initializer_list<TNFunctionsAggregate<IFunction>*>{&sum, &difference, &product, &division})
        Fill(*list, {&Identity(), &SquareFn(), &one});
    EXPECT_EQ(sum.Evaluate(2.0f), 7.0f);
    EXPECT_EQ(difference.Evaluate(2.0f), -3.0f);
    EXPECT_EQ(product.Evaluate(2.0f), 8.0f);
    EXPECT_EQ(division.Evaluate(2.0f), 0.5f);
}

TEST(FunctionsOperation, NullSlotsAndEmptyLists)
{
    const CConstantFunction three(3.0f);
    CFunctionsDifference difference;
    Fill(difference, {nullptr, &three});
    EXPECT_EQ(difference.Evaluate(5.0f), -3.0f);
    CFunctionsProduct product;
    Fill(product, {nullptr, &three});
    EXPECT_EQ(product.Evaluate(5.0f), 0.0f);
    CFunctionsSum sumWithHole;
    Fill(sumWithHole, {&three, nullptr, &three});
    EXPECT_EQ(sumWithHole.Evaluate(0.0f), 6.0f);

    EXPECT_EQ(CFunctionsSum().Evaluate(4.0f), 0.0f);
    EXPECT_EQ(CFunctionsProduct().Evaluate(4.0f), 0.0f);
    EXPECT_EQ(CFunctionsDifference().Evaluate(4.0f), 0.0f);
    EXPECT_EQ(CFunctionsDivision().Evaluate(4.0f), 0.0f);
}

TEST(FunctionsOperation, DivisionByZeroFollowsIeee)
{
    const CConstantFunction zero(0.0f);
    CFunctionsDivision division;
    Fill(division, {&Identity(), &zero});
    EXPECT_EQ(division.Evaluate(2.0f), std::numeric_limits<float>::infinity());
    EXPECT_TRUE(std::isnan(division.Evaluate(0.0f)));
}

TEST(FunctionsOperation, ClassGuids)
{
    EXPECT_STREQ(CFunctionsProduct().GetTypeId(), "{3D5E106B-C306-476c-8817-24E755168A5C}");
    EXPECT_STREQ(CFunctionsSum().GetTypeId(), "{B8280134-87FF-44ae-809E-1B645160B214}");
    EXPECT_STREQ(CFunctionsDifference().GetTypeId(), "{F95377FF-6828-4a2d-8CB9-2A63C47EA65D}");
    EXPECT_STREQ(CFunctionsDivision().GetTypeId(), "{41B8F3B2-540C-4c85-B874-FFA435C71129}");
    EXPECT_STREQ(CFunctionsComposition().GetTypeId(), "{C6B18AB7-10C4-46c3-975E-91255060ECA9}");
    EXPECT_STREQ(CJoinedFunctions().GetTypeId(), "{FEC6B81A-965B-4a54-81E8-17EE06F6E35E}");
    EXPECT_STREQ(CConstantFunction().GetTypeId(), "{72E2E475-5248-41cb-BBE2-9E1F1E4BAF30}");
    EXPECT_STREQ(CAffineFunction().GetTypeId(), "{971F2261-2DC1-4dcb-9D31-CA9FBF3448FC}");
}

} // namespace
