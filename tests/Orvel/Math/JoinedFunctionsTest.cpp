/*
 * Checks a piecewise function that picks one of its operands by comparing x with ascending join
 * points. Fill puts borrowed operands into the list, and the tests then place the points and
 * evaluate around them. A list of n operands has n - 1 join points, so the count must be set
 * before points or functions are. The remaining tests cover resizing, null or absent operands, and
 * copies.
 */
#include "Orvel/Math/ConstantFunction.h"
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

// Fills a non-owning list with the given operands (null allowed).
template <class C> void Fill(C& list, std::initializer_list<const IFunction*> operands)
{
    // Comes first, since it creates the slots that SetFunction fills.
    list.SetCount(static_cast<int>(operands.size()));
    int i = 0;
    for (const IFunction* f : operands)
        list.SetFunction(i++, f);
}

TEST(JoinedFunctions, PiecesBetweenJoinPoints)
{
    const CConstantFunction a(10.0f), b(20.0f), c(30.0f);
    CJoinedFunctions joined;
    Fill(joined, {&a, &b, &c});
    ASSERT_EQ(joined.GetJoinPointsCount(), 2);
    joined.SetJoinPointAt(0, 0.0f);
    joined.SetJoinPointAt(1, 1.0f);
    // A join point belongs to the piece below it: 0 still gives 10 and 1 still gives 20.
    const struct
    {
        float x;
        float expected;
    } cases[] = {{-1.0f, 10.0f}, {0.0f, 10.0f}, {0.5f, 20.0f}, {1.0f, 20.0f}, {2.0f, 30.0f}};
    for (const auto& c : cases)
        EXPECT_EQ(joined.Evaluate(c.x), c.expected) << c.x;
    // NaN compares false with every join point and must land in the first piece.
    EXPECT_EQ(joined.Evaluate(std::numeric_limits<float>::quiet_NaN()), 10.0f);
}

TEST(JoinedFunctions, JoinPointsFollowTheCount)
{
    CJoinedFunctions joined;
    EXPECT_EQ(joined.GetJoinPointsCount(), 0);
    EXPECT_EQ(joined.GetJoinPoint(), 0.0f);
    joined.SetJoinPoint(5.0f); // no join point: nothing happens
    EXPECT_EQ(joined.GetJoinPointsCount(), 0);

    joined.SetCount(1);
    EXPECT_EQ(joined.GetJoinPointsCount(), 0);
    joined.SetCount(2);
    EXPECT_EQ(joined.GetJoinPointsCount(), 1);
    joined.SetJoinPoint(0.25f);
    EXPECT_EQ(joined.GetJoinPoint(), 0.25f);
    // Going from one point to three copies the last value, 0.25, into the new ones.
    joined.SetCount(4);
    ASSERT_EQ(joined.GetJoinPointsCount(), 3);
    EXPECT_EQ(joined.GetJoinPointAt(0), 0.25f); // kept
    EXPECT_EQ(joined.GetJoinPointAt(2), 0.25f); // new points stay ascending
    joined.SetCount(2);
    EXPECT_EQ(joined.GetJoinPointsCount(), 1);
    EXPECT_EQ(joined.GetJoinPoint(), 0.25f);
    joined.SetCount(0);
    EXPECT_EQ(joined.GetJoinPointsCount(), 0);
    // With no points left, an index out of range reads as 0.
    EXPECT_EQ(joined.GetJoinPointAt(7), 0.0f);
    joined.SetJoinPointAt(-1, 3.0f); // ignored
}

TEST(JoinedFunctions, MismatchedPiecesGiveZero)
{
    const CConstantFunction a(10.0f);
    CJoinedFunctions joined;
    EXPECT_EQ(joined.Evaluate(1.0f), 0.0f); // empty
    joined.SetCount(2);
    joined.SetJoinPoint(0.0f);
    joined.SetFunction(0, &a);
    EXPECT_EQ(joined.Evaluate(-1.0f), 10.0f);
    EXPECT_EQ(joined.Evaluate(1.0f), 0.0f); // null slot where x falls
}

TEST(JoinedFunctions, CopyKeepsJoinPoints)
{
    const CConstantFunction a(1.0f), b(2.0f);
    CJoinedFunctions joined;
    Fill(joined, {&a, &b});
    joined.SetJoinPoint(0.5f);
    std::unique_ptr<IFunction> clone(joined.Clone());
    EXPECT_EQ(clone->Evaluate(0.25f), 1.0f);
    EXPECT_EQ(clone->Evaluate(0.75f), 2.0f);
    CJoinedFunctions assigned;
    assigned = joined;
    EXPECT_EQ(assigned.GetJoinPoint(), 0.5f);
    // The copy owns its operands even though the source only borrowed them.
    EXPECT_EQ(assigned.GetOwned(), 1);
    EXPECT_EQ(assigned.Evaluate(0.75f), 2.0f);
}

} // namespace
