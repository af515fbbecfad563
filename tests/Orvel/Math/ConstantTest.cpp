/*
 * Checks that a constant keeps its value, that a clone does not follow later changes to its
 * source, and that the objects factory makes a constant of zero but refuses to make it as a
 * function.
 */
#include "Orvel/Math/Constant.h"
#include "Orvel/Math/IFunction.h"
#include "Orvel/Runtime/ObjectsFactory.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace
{

using namespace Orvel::Math;
using Orvel::Runtime::CObjectsFactory;

TEST(Constant, ValueCloneAndSetValue)
{
    CConstant constant(2.5f);
    EXPECT_EQ(constant.GetValue(), 2.5f);
    EXPECT_STREQ(constant.GetTypeId(), "{8794ACBA-1CC8-4ab8-902F-3A2C352E66CE}");
    std::unique_ptr<IConstant> clone(constant.Clone());
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(clone->GetValue(), 2.5f);
    // Changed after cloning, so the two must differ from here on: -1 in the source, still 2.5 in
    // the clone.
    constant.SetValue(-1.0f);
    EXPECT_EQ(constant.GetValue(), -1.0f);
    EXPECT_EQ(clone->GetValue(), 2.5f);
    EXPECT_STREQ(clone->GetTypeId(), CConstant::ClassGuid);
}

TEST(Constant, FactoryMakesAConstantOfZero)
{
    CObjectsFactory& factory = CObjectsFactory::GetInstance();
    // The result is cast to the same interface that was asked for by id; without an interface id
    // the cast goes to the class itself.
    std::unique_ptr<IConstant> created(
        static_cast<IConstant*>(factory.Create(CConstant::ClassGuid, IConstant::InterfaceGuid)));
    ASSERT_NE(created, nullptr);
    EXPECT_EQ(created->GetValue(), 0.0f);
    std::unique_ptr<CConstant> itself(static_cast<CConstant*>(factory.Create(CConstant::ClassGuid)));
    ASSERT_NE(itself, nullptr);
    EXPECT_EQ(itself->GetValue(), 0.0f);
    EXPECT_EQ(factory.Create(CConstant::ClassGuid, IFunction::InterfaceGuid), nullptr);
}

} // namespace
