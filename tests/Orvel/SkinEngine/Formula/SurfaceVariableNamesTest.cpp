// Parametrized surfaces whose two variables are named by the caller.

#include "Orvel/SkinEngine/Formula/FormulaBuilders.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{

using namespace Orvel::Math;
typedef Orvel::Containers::TIConstValueIterator<const char*> INameIterator;

// The iterator belongs to this function, and the unique_ptr deletes it. Names are copied into
// strings, so the result stays valid after the iterator is gone.
std::vector<std::string> ValueNames(const TIParametrizedFunction<IBinaryFunction>& function)
{
    std::unique_ptr<INameIterator> iterator(function.CreateValueNameIterator());
    std::vector<std::string> names;
    for (iterator->MoveFirst(); !iterator->IsEnd(); iterator->MoveNext())
        names.push_back(iterator->GetCurrent());
    return names;
}

} // namespace

TEST(SurfaceVariableNames, BothVariablesAreTheGivenNames)
{
    std::unique_ptr<TIParametrizedFunction<IBinaryFunction>> surface(
        BuildParametrizedBinaryFunction("t - f + k", "t", "f"));
    ASSERT_NE(surface, nullptr);
    // With t = 5 and f = 2 the sum is 5 - 2 + k = 3, so k starts at 0.
    EXPECT_EQ(surface->GetFunction()->Evaluate(5.0f, 2.0f), 3.0f);
    // Only k is a parameter; x and y would be parameters here.
    EXPECT_EQ(ValueNames(*surface), std::vector<std::string>{"k"});
    EXPECT_TRUE(surface->SetParameterValue("k", 10.0f));
    // Now 5 - 2 + 10 = 13: the new value of k reaches the function without building it again.
    EXPECT_EQ(surface->GetFunction()->Evaluate(5.0f, 2.0f), 13.0f);
}

TEST(SurfaceVariableNames, YNamedYGivesTheTwoArgumentForm)
{
    std::unique_ptr<TIParametrizedFunction<IBinaryFunction>> named(
        BuildParametrizedBinaryFunction("x * 10 + y", "x", "y"));
    std::unique_ptr<TIParametrizedFunction<IBinaryFunction>> fixed(
        BuildParametrizedBinaryFunction("x * 10 + y", "x"));
    ASSERT_NE(named, nullptr);
    ASSERT_NE(fixed, nullptr);
    // 2 * 10 + 3 = 23; swapped arguments would give 3 * 10 + 2 = 32.
    EXPECT_EQ(named->GetFunction()->Evaluate(2.0f, 3.0f), 23.0f);
    EXPECT_EQ(fixed->GetFunction()->Evaluate(2.0f, 3.0f), 23.0f);
    EXPECT_TRUE(ValueNames(*named).empty());
}

TEST(SurfaceVariableNames, InvalidTextGivesNull)
{
    // Whatever the failed parse writes to stderr is kept out of the test output. The capture has
    // to be closed before the next one can start.
    testing::internal::CaptureStderr();
    std::unique_ptr<TIParametrizedFunction<IBinaryFunction>> broken(
        BuildParametrizedBinaryFunction("a +", "a", "b"));
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(broken, nullptr);
    EXPECT_EQ(BuildParametrizedBinaryFunction(nullptr, "a", "b"), nullptr);
}
