/*
 * Pins down the numeric behaviour of the library functions. Tables hold cases whose results must
 * match exactly, including the sign of zero, and loops run them through plain function pointers.
 * Results that depend on the run-time's rounding are compared within a small tolerance, and NaN
 * results have tests of their own because NaN never equals an expected value. The last test draws
 * random values and checks only their range.
 */
#include "Orvel/Math/FunctionsLibrary.h"
#include "Orvel/Math/Random.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace FL = Orvel::Math::FunctionsLibrary;

namespace
{

using UnaryFn = float (*)(float);
using BinaryFn = float (*)(float, float);

constexpr float kInf = std::numeric_limits<float>::infinity();

// One table row. The name is used only to label a failure, and expected must not be NaN, since the
// comparison could then never succeed.
struct UnaryCase
{
    const char* name;
    UnaryFn f;
    float x;
    float expected;
};

// Values fixed by the definitions, exact in single precision on every run-time.
const UnaryCase kExactUnary[] = {
    {"Identity", FL::Identity, 2.5f, 2.5f},
    {"Negate", FL::Negate, 2.5f, -2.5f},
    {"Square", FL::Square, -3.0f, 9.0f},
    {"SquareRoot 4", FL::SquareRoot, 4.0f, 2.0f},
    {"SquareRoot -4", FL::SquareRoot, -4.0f, 0.0f},
    {"SquareRoot NaN", FL::SquareRoot, std::numeric_limits<float>::quiet_NaN(), 0.0f},
    {"SquareRoot 0", FL::SquareRoot, 0.0f, 0.0f},
    {"Exp 0", FL::Exp, 0.0f, 1.0f},
    {"Log 1", FL::Log, 1.0f, 0.0f},
    {"Log 0", FL::Log, 0.0f, -kInf},
    {"TodB 1", FL::TodB, 1.0f, 0.0f},
    {"TodB 0", FL::TodB, 0.0f, -kInf},
    {"TodB 10", FL::TodB, 10.0f, 20.0f},
    {"FromdB 0", FL::FromdB, 0.0f, 1.0f},
    {"Not 0", FL::Not, 0.0f, 1.0f},
    {"Not -0", FL::Not, -0.0f, 1.0f},
    {"Not 0.001", FL::Not, 0.001f, 0.0f},
    {"Not -3", FL::Not, -3.0f, 0.0f},
    {"Cos 0", FL::Cos, 0.0f, 1.0f},
    {"Sin 0", FL::Sin, 0.0f, 0.0f},
    {"Tan 0", FL::Tan, 0.0f, 0.0f},
    {"Cosh 0", FL::Cosh, 0.0f, 1.0f},
    {"Sinh 0", FL::Sinh, 0.0f, 0.0f},
    {"Tanh 0", FL::Tanh, 0.0f, 0.0f},
    {"Floor -0.5", FL::Floor, -0.5f, -1.0f},
    {"Floor 2.7", FL::Floor, 2.7f, 2.0f},
    {"Floor 3", FL::Floor, 3.0f, 3.0f},
    {"Floor -3", FL::Floor, -3.0f, -3.0f},
    {"Ceil 0.2", FL::Ceil, 0.2f, 1.0f},
    {"Ceil -0.2", FL::Ceil, -0.2f, -0.0f},
    {"Ceil 3", FL::Ceil, 3.0f, 3.0f},
    {"Ceil -3", FL::Ceil, -3.0f, -3.0f},
    {"Round 2.5", FL::Round, 2.5f, 3.0f},
    {"Round -2.5", FL::Round, -2.5f, -3.0f},
    {"Round 0.49", FL::Round, 0.49f, 0.0f},
    {"Round -0.5", FL::Round, -0.5f, -1.0f},
    {"Round 0", FL::Round, 0.0f, 0.0f},
    {"Round 1.4", FL::Round, 1.4f, 1.0f},
    {"Round -1.6", FL::Round, -1.6f, -2.0f},
    {"Round 1e20", FL::Round, 1e20f, 1e20f},
    {"Round -1e20", FL::Round, -1e20f, -1e20f},
    {"Round 2^31", FL::Round, 2147483648.0f, 2147483648.0f},
    {"Round inf", FL::Round, kInf, kInf},
    {"Abs -2", FL::Abs, -2.0f, 2.0f},
    {"Abs 2", FL::Abs, 2.0f, 2.0f},
    {"NormExp 0", FL::NormExp, 0.0f, 0.0f},
    {"NormExp1 0", FL::NormExp1, 0.0f, 0.0f},
    {"NormExp2 0", FL::NormExp2, 0.0f, 0.0f},
    {"NormExp3 0", FL::NormExp3, 0.0f, 0.0f},
    {"NormLog 0", FL::NormLog, 0.0f, 0.0f},
    {"NormLog1 0", FL::NormLog1, 0.0f, 0.0f},
    {"NormLog2 0", FL::NormLog2, 0.0f, 0.0f},
    {"NormLog3 0", FL::NormLog3, 0.0f, 0.0f},
    {"NormLog 1", FL::NormLog, 1.0f, 1.0f},
    {"NormLog1 1", FL::NormLog1, 1.0f, 1.0f},
    {"NormLog2 1", FL::NormLog2, 1.0f, 1.0f},
    {"NormLog3 1", FL::NormLog3, 1.0f, 1.0f},
    {"NormLog -1", FL::NormLog, -1.0f, -kInf},
    {"NormLog3 -0.001", FL::NormLog3, -0.001f, -kInf},
};

TEST(FunctionsLibrary, UnaryValuesFixedByTheDefinitions)
{
    for (const UnaryCase& c : kExactUnary)
    {
        const float got = c.f(c.x);
        EXPECT_EQ(got, c.expected) << c.name;
        // Since -0 equals 0, the sign needs its own check. It is what tells the -0 expected from
        // Ceil at -0.2 from a plain 0.
        EXPECT_EQ(std::signbit(got), std::signbit(c.expected)) << c.name;
    }
}

// These functions let NaN through, in contrast to SquareRoot, which the table above expects to
// turn negative and NaN input into 0.
TEST(FunctionsLibrary, NaNResultsArePassedOn)
{
    EXPECT_TRUE(std::isnan(FL::TodB(-1.0f)));
    EXPECT_TRUE(std::isnan(FL::Log(-1.0f)));
    EXPECT_TRUE(std::isnan(FL::NormLog(-2.0f)));
    EXPECT_TRUE(std::isnan(FL::NormLog3(-1.0f)));
    EXPECT_TRUE(std::isnan(FL::Round(std::numeric_limits<float>::quiet_NaN())));
    // The exponent is log(1001) * 200, about 1382, far beyond the 88.7 or so where a float exp
    // overflows, so the result is infinity and not NaN.
    EXPECT_EQ(FL::NormExp3(200.0f), kInf);
}

// The normalized families follow the formulas literally: the same expression in
// single precision gives the same bits on any run-time.
TEST(FunctionsLibrary, NormalizedFamiliesFollowTheirFormulas)
{
    // NormLog3 is log(1 + 1000 x) / log(1001), so x = 0.5 gives the 501. The float literals
    // matter: they select the single-precision log, without which the bits could differ.
    EXPECT_EQ(FL::NormLog3(0.5f), std::log(501.0f) / std::log(1001.0f));
    EXPECT_EQ(FL::NormExp3(0.5f), (std::exp(std::log(1001.0f) * 0.5f) - 1.0f) * 0.001f);
    EXPECT_EQ(FL::NormLog(0.5f), std::log(1.5f) / std::log(2.0f));
    // The plain variant uses a factor of 1 where variant 3 uses 1000, so its base is 2 and no
    // final scaling is needed.
    EXPECT_EQ(FL::NormExp(0.5f), std::exp(std::log(2.0f) * 0.5f) - 1.0f);

    // Against the exact values, to the run-time's rounding.
    EXPECT_NEAR(FL::NormLog3(0.5f), std::log(501.0) / std::log(1001.0), 1e-6);
    // exp(log(1001) * 0.5) is the square root of 1001, about 31.64, which makes the expected value
    // about 0.0306.
    EXPECT_NEAR(FL::NormExp3(0.5f), (std::sqrt(1001.0) - 1.0) * 0.001, 1e-6);
    EXPECT_NEAR(FL::NormLog(0.5f), std::log2(1.5), 1e-6);
    EXPECT_NEAR(FL::NormExp(0.5f), std::sqrt(2.0) - 1.0, 1e-6);
    // Variants 1 and 2 have the factors 10 and 100: 1 + 10 * 0.5 = 6 over 11, and 1 + 100 * 0.5 =
    // 51 over 101.
    EXPECT_NEAR(FL::NormLog1(0.5f), std::log(6.0) / std::log(11.0), 1e-6);
    EXPECT_NEAR(FL::NormLog2(0.5f), std::log(51.0) / std::log(101.0), 1e-6);
}

TEST(FunctionsLibrary, NormExpAndNormLogVariantsAreInverses)
{
    const struct
    {
        const char* name;
        UnaryFn exp;
        UnaryFn log;
    } pairs[] = {
        {"plain", FL::NormExp, FL::NormLog},
        {"1", FL::NormExp1, FL::NormLog1},
        {"2", FL::NormExp2, FL::NormLog2},
        {"3", FL::NormExp3, FL::NormLog3},
    };
    for (const auto& p : pairs)
    {
        // Each variant maps 1 to 1; variant 3, for example, gives (1001 - 1) * 0.001.
        EXPECT_NEAR(p.exp(1.0f), 1.0f, 1e-6f) << p.name;
        for (int i = 0; i <= 100; ++i)
        {
            // Dividing the index each time avoids the drift of adding 0.01 repeatedly, and the
            // last step is exactly 1.
            const float x = static_cast<float>(i) / 100.0f;
            // Both orders are tried, with a wider tolerance than for single calls because the
            // rounding of two functions adds up.
            EXPECT_NEAR(p.exp(p.log(x)), x, 2e-6f) << p.name << " x=" << x;
            EXPECT_NEAR(p.log(p.exp(x)), x, 2e-6f) << p.name << " x=" << x;
        }
    }
}

TEST(FunctionsLibrary, DecibelConversions)
{
    // The factor 0.05 is 1/20, as decibels here are 20 * log10 of the ratio. So -6 gives 10 to the
    // power -0.3, about 0.501.
    EXPECT_EQ(FL::FromdB(-6.0f), std::pow(10.0f, -6.0f * 0.05f));
    EXPECT_NEAR(FL::FromdB(-6.0f), std::pow(10.0, -0.3), 1e-6);
    EXPECT_NEAR(FL::FromdB(20.0f), 10.0f, 1e-5f);
    // The result is about -6.02, where float steps are coarser than near 1, hence the wider
    // tolerance.
    EXPECT_NEAR(FL::TodB(0.5f), 20.0 * std::log10(0.5), 1e-5);
}

TEST(FunctionsLibrary, TrigonometricAndHyperbolic)
{
    // The float value of pi is rounded, so even Cos(pi) and Sin(pi / 2) are compared with a
    // tolerance.
    const float pi = 3.14159265f;
    EXPECT_NEAR(FL::Cos(pi), -1.0f, 1e-6f);
    EXPECT_NEAR(FL::Sin(pi / 2), 1.0f, 1e-6f);
    EXPECT_NEAR(FL::Tan(pi / 4), 1.0f, 1e-6f);
    EXPECT_NEAR(FL::Cosh(1.0f), std::cosh(1.0), 1e-6);
    EXPECT_NEAR(FL::Sinh(1.0f), std::sinh(1.0), 1e-6);
    EXPECT_NEAR(FL::Tanh(1.0f), std::tanh(1.0), 1e-6);
    EXPECT_NEAR(FL::Exp(1.0f), std::exp(1.0), 1e-6);
    EXPECT_NEAR(FL::Log(10.0f), std::log(10.0), 1e-6);
}

struct BinaryCase
{
    const char* name;
    BinaryFn f;
    float x;
    float y;
    float expected;
};

// The closest float above 1, used to show that Equality and NotEqual apply no tolerance. It must
// stay above the table: it is initialized at run time, in order of definition, and a table placed
// earlier would read 0.
const float kNextAboveOne = std::nextafter(1.0f, 2.0f);

// Signed zeros show which argument wins a tie in Max and Min. In the Module overflow case 2e19
// squared is 4e38, above the largest float of about 3.4e38, so infinity is expected although the
// true length would fit. The logic functions count any nonzero value as true, negative ones
// included, and -0 as false.
const BinaryCase kExactBinary[] = {
    {"Average", FL::Average, 1.0f, 2.0f, 1.5f},
    {"Sum", FL::Sum, 0.1f, 0.2f, 0.3f},
    {"Difference", FL::Difference, 2.0f, 5.0f, -3.0f},
    {"Product", FL::Product, 3.0f, -4.0f, -12.0f},
    {"Division", FL::Division, 1.0f, 4.0f, 0.25f},
    {"Division by +0", FL::Division, 1.0f, 0.0f, kInf},
    {"Division -1 by 0", FL::Division, -1.0f, 0.0f, -kInf},
    {"Max 3 7", FL::Max, 3.0f, 7.0f, 7.0f},
    {"Max 7 3", FL::Max, 7.0f, 3.0f, 7.0f},
    {"Max equal keeps x", FL::Max, 0.0f, -0.0f, 0.0f},
    {"Min -1 2", FL::Min, -1.0f, 2.0f, -1.0f},
    {"Min 2 -1", FL::Min, 2.0f, -1.0f, -1.0f},
    {"Min equal keeps x", FL::Min, -0.0f, 0.0f, -0.0f},
    {"Power 2^0.5", FL::Power, 2.0f, 0.5f, std::sqrt(2.0f)},
    {"Power -2^3", FL::Power, -2.0f, 3.0f, -8.0f},
    {"Power 0^-1", FL::Power, 0.0f, -1.0f, kInf},
    {"Power x^0", FL::Power, 123.0f, 0.0f, 1.0f},
    {"Module 3 4", FL::Module, 3.0f, 4.0f, 5.0f},
    {"Module -3 -4", FL::Module, -3.0f, -4.0f, 5.0f},
    {"Module overflow", FL::Module, 2e19f, 0.0f, kInf},
    {"Distance 2 5", FL::Distance, 2.0f, 5.0f, 3.0f},
    {"Distance 5 2", FL::Distance, 5.0f, 2.0f, 3.0f},
    {"Equality 1 next", FL::Equality, 1.0f, kNextAboveOne, 0.0f},
    {"Equality 0 -0", FL::Equality, 0.0f, -0.0f, 1.0f},
    {"Equality 2 2", FL::Equality, 2.0f, 2.0f, 1.0f},
    {"NotEqual 1 next", FL::NotEqual, 1.0f, kNextAboveOne, 1.0f},
    {"NotEqual 0 -0", FL::NotEqual, 0.0f, -0.0f, 0.0f},
    {"LowerThanEqual 2 2", FL::LowerThanEqual, 2.0f, 2.0f, 1.0f},
    {"LowerThan 2 2", FL::LowerThan, 2.0f, 2.0f, 0.0f},
    {"LowerThan 1 2", FL::LowerThan, 1.0f, 2.0f, 1.0f},
    {"LowerThanEqual 3 2", FL::LowerThanEqual, 3.0f, 2.0f, 0.0f},
    {"GreaterThanEqual 2 2", FL::GreaterThanEqual, 2.0f, 2.0f, 1.0f},
    {"GreaterThan 2 2", FL::GreaterThan, 2.0f, 2.0f, 0.0f},
    {"GreaterThan 3 2", FL::GreaterThan, 3.0f, 2.0f, 1.0f},
    {"GreaterThanEqual 1 2", FL::GreaterThanEqual, 1.0f, 2.0f, 0.0f},
    {"And 0.5 -2", FL::And, 0.5f, -2.0f, 1.0f},
    {"And 0 5", FL::And, 0.0f, 5.0f, 0.0f},
    {"And 5 -0", FL::And, 5.0f, -0.0f, 0.0f},
    {"Or 0 0", FL::Or, 0.0f, 0.0f, 0.0f},
    {"Or -0 0", FL::Or, -0.0f, 0.0f, 0.0f},
    {"Or 0 -3", FL::Or, 0.0f, -3.0f, 1.0f},
    {"X", FL::X, 4.0f, 9.0f, 4.0f},
    {"Y", FL::Y, 4.0f, 9.0f, 9.0f},
};

TEST(FunctionsLibrary, BinaryValues)
{
    for (const BinaryCase& c : kExactBinary)
    {
        const float got = c.f(c.x, c.y);
        EXPECT_EQ(got, c.expected) << c.name;
        EXPECT_EQ(std::signbit(got), std::signbit(c.expected)) << c.name;
    }
}

TEST(FunctionsLibrary, BinaryNaNResults)
{
    EXPECT_TRUE(std::isnan(FL::Division(0.0f, 0.0f)));
    // A negative base with a non-integer exponent has no real result; the cube root of -8 is not
    // found this way.
    EXPECT_TRUE(std::isnan(FL::Power(-8.0f, 1.0f / 3.0f)));
}

TEST(FunctionsLibrary, InterpolateAndNormalize)
{
    // The first argument is the position between the other two: 2 + 0.25 * (6 - 2) = 3.
    EXPECT_EQ(FL::Interpolate(0.25f, 2.0f, 6.0f), 3.0f);
    EXPECT_EQ(FL::Interpolate(0.0f, 2.0f, 6.0f), 2.0f);
    EXPECT_EQ(FL::Interpolate(1.0f, 2.0f, 6.0f), 6.0f);
    // With equal bounds there is no width to divide by, and the plain offset 5 - 3 = 2 is expected
    // instead of an infinity. With bounds 3 and 5, the value 4 gives 1 / 2 = 0.5.
    EXPECT_EQ(FL::Normalize(5.0f, 3.0f, 3.0f), 2.0f);
    EXPECT_EQ(FL::Normalize(4.0f, 3.0f, 5.0f), 0.5f);
}

TEST(FunctionsLibrary, RandomValuesStayInTheirRange)
{
    Orvel::Math::CRandom random;
    for (int i = 0; i < 2000; ++i)
    {
        const float v = random.GetValue(-2.0f, 3.0f);
        // Both bounds count as valid results, so the test does not depend on whether the upper one
        // can be drawn.
        EXPECT_GE(v, -2.0f);
        EXPECT_LE(v, 3.0f);
    }
    // An empty range must return its single value exactly.
    EXPECT_EQ(random.GetValue(4.0f, 4.0f), 4.0f);
}

} // namespace
