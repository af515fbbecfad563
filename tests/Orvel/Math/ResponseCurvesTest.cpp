/*
 * Checks the numbered response curves, which map an index to a function, its inverse and up to
 * three names. Curves are compared by pointer, which works because the library hands out one
 * shared object per function. Indices 0 to 12 are arranged around the linear curve at 6, so that
 * index i and index 12 - i swap function and inverse. The lookups from a name back to an index
 * differ in their failure result: skin names fall back to 6, stored names give -1.
 */
#include "Orvel/Math/Function.h"
#include "Orvel/Math/ResponseCurves.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace
{

using namespace Orvel::Math;
namespace FL = Orvel::Math::FunctionsLibrary;

// The function is a template argument, so each one has its own TFunction type and its own shared
// instance. Equal pointers therefore mean the same curve.
template <float (*F)(float)> const IFunction* Shared()
{
    return &TFunction<F>::GetSharedInstance();
}

// One expected row of the table. A null skinName marks a curve that has no skin name, as at 3, 6
// and 9.
struct CurveRow
{
    int index;
    const char* skinName;
    const char* storedName;
    const char* dialogName;
    const IFunction* function;
    const IFunction* inverse;
};

TEST(ResponseCurves, TableOfCurves)
{
    const CurveRow rows[] = {
        {0, "log3", "Log3", "Fast 5", Shared<&FL::NormLog3>(), Shared<&FL::NormExp3>()},
        {1, "log2", "Log2", "Fast 4", Shared<&FL::NormLog2>(), Shared<&FL::NormExp2>()},
        {2, "log1", "Log1", "Fast 3", Shared<&FL::NormLog1>(), Shared<&FL::NormExp1>()},
        {3, nullptr, "Log0", "Fast 2", Shared<&FL::Identity>(), Shared<&FL::Identity>()},
        {4, "square_root", "Square Root", "Fast 1", Shared<&FL::SquareRoot>(), Shared<&FL::Square>()},
        {5, "log", "Log", "Fast", Shared<&FL::NormLog>(), Shared<&FL::NormExp>()},
        {6, nullptr, "Linear", "Linear", Shared<&FL::Identity>(), Shared<&FL::Identity>()},
        {7, "exp", "Exp", "Slow", Shared<&FL::NormExp>(), Shared<&FL::NormLog>()},
        {8, "square", "Square", "Slow 1", Shared<&FL::Square>(), Shared<&FL::SquareRoot>()},
        {9, nullptr, "Exp0", "Slow 2", Shared<&FL::Identity>(), Shared<&FL::Identity>()},
        {10, "exp1", "Exp1", "Slow 3", Shared<&FL::NormExp1>(), Shared<&FL::NormLog1>()},
        {11, "exp2", "Exp2", "Slow 4", Shared<&FL::NormExp2>(), Shared<&FL::NormLog2>()},
        {12, "exp3", "Exp3", "Slow 5", Shared<&FL::NormExp3>(), Shared<&FL::NormLog3>()},
    };
    for (const CurveRow& row : rows)
    {
        const IFunction* function = nullptr;
        const IFunction* inverse = nullptr;
        FL::GetResponseCurve(row.index, function, inverse);
        EXPECT_EQ(function, row.function) << row.index;
        EXPECT_EQ(inverse, row.inverse) << row.index;
        // Rows without a skin name skip the way back, since a null name gives 6 and would not
        // match rows 3 and 9.
        if (row.skinName != nullptr)
        {
            EXPECT_STREQ(FL::GetResponseCurveSkinName(row.index), row.skinName);
            EXPECT_EQ(FL::GetResponseCurveFromSkinName(row.skinName), row.index);
        }
        else
        {
            EXPECT_EQ(FL::GetResponseCurveSkinName(row.index), nullptr);
        }
        EXPECT_STREQ(FL::GetResponseCurveStoredName(row.index), row.storedName);
        EXPECT_EQ(FL::GetResponseCurveFromStoredName(row.storedName), row.index);
        EXPECT_STREQ(FL::GetResponseCurveDialogName(row.index), row.dialogName);
    }
}

TEST(ResponseCurves, OutsideTheTableIsIdentity)
{
    // Indices 3, 6 and 9 are real rows that happen to be identity; -1, 13 and 1000 reach it as the
    // fallback. The pointers start as null, so the call has to fill both.
    for (int index : {3, 6, 9, -1, 13, 1000})
    {
        const IFunction* function = nullptr;
        const IFunction* inverse = nullptr;
        FL::GetResponseCurve(index, function, inverse);
        EXPECT_EQ(function, Shared<&FL::Identity>()) << index;
        EXPECT_EQ(inverse, Shared<&FL::Identity>()) << index;
    }
    // The names have no such fallback: an index outside 0 to 12 gives null, which callers must
    // expect.
    EXPECT_EQ(FL::GetResponseCurveStoredName(13), nullptr);
    EXPECT_EQ(FL::GetResponseCurveDialogName(-1), nullptr);
    EXPECT_EQ(FL::GetResponseCurveSkinName(13), nullptr);
}

TEST(ResponseCurves, MirrorIndicesAreInverses)
{
    for (int i = 0; i <= 12; ++i)
    {
        const IFunction *function = nullptr, *inverse = nullptr;
        const IFunction *mirrorFunction = nullptr, *mirrorInverse = nullptr;
        FL::GetResponseCurve(i, function, inverse);
        // Index 0 pairs with 12 and 5 with 7, while 6 is its own mirror.
        FL::GetResponseCurve(12 - i, mirrorFunction, mirrorInverse);
        EXPECT_EQ(function, mirrorInverse) << i;
        EXPECT_EQ(inverse, mirrorFunction) << i;
        for (int k = 0; k <= 50; ++k)
        {
            const float x = static_cast<float>(k) / 50.0f;
            // The tolerance covers single-precision rounding through two evaluations over the
            // range 0 to 1.
            EXPECT_NEAR(inverse->Evaluate(function->Evaluate(x)), x, 2e-6f) << i << " x=" << x;
        }
    }
}

TEST(ResponseCurves, BendsAtOneHalf)
{
    const IFunction *function = nullptr, *inverse = nullptr;
    FL::GetResponseCurve(0, function, inverse);
    // This curve is log(1 + 1000 x) / log(1001), and 1 + 1000 * 0.5 = 501. It lifts the midpoint
    // to about 0.9.
    EXPECT_EQ(function->Evaluate(0.5f), std::log(501.0f) / std::log(1001.0f));
    FL::GetResponseCurve(5, function, inverse);
    EXPECT_NEAR(function->Evaluate(0.5f), std::log2(1.5), 1e-6);
    FL::GetResponseCurve(6, function, inverse);
    EXPECT_EQ(function->Evaluate(0.5f), 0.5f);
    FL::GetResponseCurve(7, function, inverse);
    EXPECT_NEAR(function->Evaluate(0.5f), std::sqrt(2.0) - 1.0, 1e-6);
    FL::GetResponseCurve(12, function, inverse);
    // The opposite bend, (1001^x - 1) / 1000: the square root of 1001 is about 31.64, so the
    // midpoint drops to about 0.031.
    EXPECT_NEAR(function->Evaluate(0.5f), (std::sqrt(1001.0) - 1.0) * 0.001, 1e-6);
    FL::GetResponseCurve(4, function, inverse);
    EXPECT_EQ(function->Evaluate(0.5f), std::sqrt(0.5f));
    FL::GetResponseCurve(8, function, inverse);
    EXPECT_EQ(function->Evaluate(0.5f), 0.25f);
}

TEST(ResponseCurves, RepeatedRequestsGiveTheSameObjects)
{
    const IFunction *f1 = nullptr, *i1 = nullptr, *f2 = nullptr, *i2 = nullptr;
    FL::GetResponseCurve(11, f1, i1);
    FL::GetResponseCurve(11, f2, i2);
    EXPECT_EQ(f1, f2);
    EXPECT_EQ(i1, i2);
}

TEST(ResponseCurves, SkinNamesAreExact)
{
    const struct
    {
        const char* text;
        int index;
    } cases[] = {
        {"log3", 0},   {"Log3", 6}, {"LOG3", 6}, {"log3 ", 6}, {"", 6},     {"linear", 6},
        {"square", 8}, {"exp", 7},  {"log", 5},  {"Exp0", 6},  {"log0", 6}, {"square_root", 4},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FL::GetResponseCurveFromSkinName(c.text), c.index) << c.text;
    EXPECT_EQ(FL::GetResponseCurveFromSkinName(nullptr), 6);
}

TEST(ResponseCurves, StoredNames)
{
    EXPECT_STREQ(FL::GetResponseCurveStoredName(4), "Square Root");
    EXPECT_EQ(FL::GetResponseCurveFromStoredName("Square Root"), 4);
    EXPECT_EQ(FL::GetResponseCurveFromStoredName("square root"), -1);
    // "Fast 1" is the dialog name of index 4. Dialog names are not accepted as stored names, and
    // -1 lets the caller tell an unknown name from the linear curve.
    EXPECT_EQ(FL::GetResponseCurveFromStoredName("Fast 1"), -1);
    EXPECT_EQ(FL::GetResponseCurveFromStoredName(nullptr), -1);
}

} // namespace
