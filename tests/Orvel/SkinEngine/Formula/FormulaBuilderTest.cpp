// The plain formula builders: values of constant formulas, curves and
// surfaces, the formulas that build nothing, the shapes of the built trees,
// hostile texts, and built formulas stored and read back.

#include "Orvel/Math/BinaryFunction.h"
#include "Orvel/Math/Constant.h"
#include "Orvel/Math/ConstantBinaryFunction.h"
#include "Orvel/Math/ConstantComposition.h"
#include "Orvel/Math/ConstantFunction.h"
#include "Orvel/Math/Function.h"
#include "Orvel/Math/FunctionsCombination.h"
#include "Orvel/Math/FunctionsComposition.h"
#include "Orvel/Math/FunctionsLibrary.h"
#include "Orvel/Serialization/MemDataObject.h"
#include "Orvel/Serialization/TypeSerializer.h"
#include "Orvel/Serialization/XmlDataObject.h"
#include "Orvel/SkinEngine/Formula/FormulaBuilders.h"
#include "Orvel/SkinEngine/Formula/FormulaParse.h"
#include "Orvel/SkinEngine/Formula/LocalFormulaBuilder.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace
{

using namespace Orvel::Math;
namespace FL = Orvel::Math::FunctionsLibrary;

// Given as bits so that the expected value is one exact float, independent of how a decimal
// literal rounds. The value tests compare without tolerance, so even the last bit counts.
const float kPi = std::bit_cast<float>(uint32_t(0x40490FDBu));
const float kInf = std::numeric_limits<float>::infinity();

// Exact comparison without tolerance. Two NaNs count as equal, which plain == would deny;
// infinities must agree in sign, while 0.0 and -0.0 pass as the same value.
bool Same(float a, float b)
{
    return a == b || (std::isnan(a) && std::isnan(b));
}

// Runs body with the parser's messages on the standard error stream kept
// out of the test output.
template <class F> void Quietly(F body)
{
    // The capture is global to the process and cannot be nested, so a body must not call Quietly
    // or start a capture of its own. An ASSERT that fails inside a lambda body returns from that
    // lambda alone, so the capture is still ended below and the test function carries on after the
    // call.
    testing::internal::CaptureStderr();
    body();
    testing::internal::GetCapturedStderr();
}

// Takes ownership of the raw pointer that BuildConstant returns. A formula that builds nothing
// gives an empty pointer, so callers test for null before they read the value.
std::unique_ptr<IConstant> Constant(const char* formula)
{
    return std::unique_ptr<IConstant>(BuildConstant(formula));
}

} // namespace

TEST(FormulaBuilder, ConstantFormulaValues)
{
    // Some rows pin rules that differ from common mathematical notation. The prefix minus binds
    // tighter than the power, so -2^2 is (-2)^2 = 4, and the power groups to the left, so 2^3^2 is
    // (2^3)^2 = 64. Any nonzero operand counts as true, so 0 || -3 gives 1. Halves round away from
    // zero, and the square root of a negative number gives 0, not NaN.
    const struct
    {
        const char* formula;
        // Computed in float where the formula has several steps: 0.1 + 0.2 is expected as 0.1f +
        // 0.2f, the sum of two rounded floats, because each number of the formula becomes a float
        // before the addition.
        float value;
    } cases[] = {
        // numbers and words
        {"0", 0.0f},
        {"42", 42.0f},
        {"007", 7.0f},
        {"1.25", 1.25f},
        {".5", 0.5f},
        {"0.1", 0.1f},
        {"16777217", 16777216.0f}, // rounded to the nearest float
        {"340282346638528859811704183484516925440", std::numeric_limits<float>::max()},
        {"340282356779733661637539395458142568448", kInf}, // 2^128: beyond the floats
        {"100000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
         "0"
         "000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
         "0"
         "000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
         "0"
         "00000000000000000000",
         kInf}, // beyond the doubles
        {"0."
         "00000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
         "000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
         "000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
         "00000000000000000000000000000000000000000000000000000000000000000001",
         0.0f},
        {"true", 1.0f},
        {"false", 0.0f},
        {"pi", kPi},
        {"2*pi", 2.0f * kPi},
        // arithmetic and precedence
        {"1 + 2 * 3", 7.0f},
        {"(1 + 2) * 3", 9.0f},
        {"8 / 4 / 2", 1.0f},
        {"10 - 4 - 3", 3.0f},
        {"7/2", 3.5f},
        {"1/0", kInf},
        {"-1/0", -kInf},
        {"2^10", 1024.0f},
        {"2^3^2", 64.0f},
        {"-2^2", 4.0f},
        {"2^-1", 0.5f},
        {"2--3", 5.0f},
        {"0.1 + 0.2", 0.1f + 0.2f},
        // comparisons and logic
        {"3 > 2", 1.0f},
        {"3 < 2", 0.0f},
        {"2 <= 2", 1.0f},
        {"2 >= 3", 0.0f},
        {"3 <> 3", 0.0f},
        {"3 != 4", 1.0f},
        {"3 = 3", 1.0f},
        {"3 == 4", 0.0f},
        {"true and false", 0.0f},
        {"true && 2", 1.0f},
        {"0 or 0", 0.0f},
        {"0 || -3", 1.0f},
        {"not 0", 1.0f},
        {"!5", 0.0f},
        {"!0 > 0", 1.0f},
        {"1 < 2 == 3 < 4", 1.0f},
        {"1 or 0 and 0", 1.0f},
        // calls
        {"min(3, 4)", 3.0f},
        {"max(3, 4)", 4.0f},
        {"max(-1, min(5, 2))", 2.0f},
        {"sqrt(16)", 4.0f},
        {"sqrt(-4)", 0.0f},
        {"abs(-2.5)", 2.5f},
        {"floor(-1.5)", -2.0f},
        {"ceil(0.2)", 1.0f},
        {"round(2.5)", 3.0f},
        {"round(-2.5)", -3.0f},
        {"exp(0)", 1.0f},
        {"exp(1)", FL::Exp(1.0f)},
        {"log(1)", 0.0f},
        {"cos(0)", 1.0f},
        {"sin(pi/2)", FL::Sin(kPi / 2.0f)},
        {"tan(1)", FL::Tan(1.0f)},
        {"cosh(1)", FL::Cosh(1.0f)},
        {"sinh(1)", FL::Sinh(1.0f)},
        {"tanh(1)", FL::Tanh(1.0f)},
        {"-sqrt(9) * abs(-2)", -6.0f},
        {"max((1 + 2) * 3, 2 ^ 3)", 9.0f},
        // white space, and a lexical error alone does not fail the formula
        {" \t1\r\n+\f2 ", 3.0f},
        {"1 + ?2", 3.0f},
    };
    Quietly(
        [&]
        {
            for (const auto& c : cases)
            {
                std::unique_ptr<IConstant> constant = Constant(c.formula);
                // Stops the loop at the first formula that builds nothing, since the next line
                // would dereference null. The formula is printed because the loop gives no other
                // hint of the failing row.
                ASSERT_NE(constant, nullptr) << c.formula;
                EXPECT_TRUE(Same(constant->GetValue(), c.value))
                    << c.formula << " gives " << constant->GetValue() << ", not " << c.value;
            }
        });
    std::unique_ptr<IConstant> pi = Constant("pi");
    // Compares bits, which is stricter than Same, so the word pi must give exactly this float.
    EXPECT_EQ(std::bit_cast<uint32_t>(pi->GetValue()), 0x40490FDBu);
}

TEST(FormulaBuilder, FormulasThatBuildNothing)
{
    // The texts fail for different reasons: syntax errors such as "1 +", names that are unknown or
    // in the wrong case such as "Pi", wrong argument counts such as "min(3)", and texts that parse
    // but have no numeric meaning here, such as strings, dates and the % operator. Nested cases
    // such as "exp(5 % 2)" show that a failure deep in the tree fails the whole formula.
    const char* const constantFailures[] = {
        "",           "   ",       "5 % 2",        "'a string'", "#2011-02-05#", "x",         "Pi",
        "TRUE",       "min(3)",    "max(3, 4, 5)", "pi()",       "exp()",        "exp(1, 2)", "sin(1, 2, 3)",
        "foo(1)",     "mix(1, 2)", "1 +",          "1e3",        "5.",           "--1",       "+1",
        "(1",         "1)",        "1 2",          "exp(5 % 2)", "min(1, 'a')",  "-'a'",      "!#d#",
        "1 + (2 %3)", "x y",       "2x",           "or",         "not",          "1 + pi(2)", "max(1, 2)(3)",
    };
    Quietly(
        [&]
        {
            // A null text is accepted as input and gives null, like a text that cannot be built.
            EXPECT_EQ(BuildConstant(nullptr), nullptr);
            for (const char* formula : constantFailures)
            {
                IConstant* constant = BuildConstant(formula);
                EXPECT_EQ(constant, nullptr) << formula;
                // Deleting null does nothing, so this line matters when the expectation above
                // fails: the unexpected object is then released and the loop can go on to the next
                // text.
                delete constant;
            }
            // The same texts as curves of x: only those naming x are affected,
            // and they still fail for another reason.
            for (const char* formula : constantFailures)
            {
                IFunction* function = BuildFunction(formula, "x");
                // The bare x is the one text whose sole obstacle was the unknown name. "x y" and
                // "2x" name it too, but they put two values side by side, which is a syntax error
                // whatever the variable is called.
                if (std::strcmp(formula, "x") == 0)
                {
                    EXPECT_NE(function, nullptr);
                }
                else
                {
                    EXPECT_EQ(function, nullptr) << formula;
                }
                delete function;
            }
            EXPECT_EQ(BuildFunction(nullptr, "x"), nullptr);
        });
}

TEST(FormulaBuilder, CurveValues)
{
    // Rows that go through a library function take their expected value from the same FL function,
    // because the comparison is exact and another implementation could differ in the last bit. The
    // pair -t^2 and -(t^2) at t = 3 gives 9 and -9, which shows where the prefix minus binds.
    const struct
    {
        const char* formula;
        // Must match the name in the formula exactly, including case. Dots and a leading dollar
        // sign are ordinary name characters, so "band.gain" is one variable and not a member
        // access.
        const char* xName;
        float x;
        float value;
    } cases[] = {
        {"x", "x", 3.0f, 3.0f},
        {"t^2", "t", 3.0f, 9.0f},
        {"-t^2", "t", 3.0f, 9.0f},
        {"-(t^2)", "t", 3.0f, -9.0f},
        {"sin(pi*t)", "t", 0.5f, FL::Sin(kPi * 0.5f)},
        {"2*x + 1", "x", 4.0f, 9.0f},
        {"x / 0", "x", 1.0f, kInf},
        {"max(x, 0.5)", "x", 0.25f, 0.5f},
        {"min(x, 0.5)", "x", 0.25f, 0.25f},
        {"x > 1 and x < 3", "x", 2.0f, 1.0f},
        {"x > 1 and x < 3", "x", 3.0f, 0.0f},
        {"!x", "x", 0.0f, 1.0f},
        {"abs(x) * sqrt(x*x)", "x", -2.0f, 4.0f},
        {"7", "x", 100.0f, 7.0f},
        {"pi", "pi", 1.0f, kPi}, // pi wins over a variable named pi
        {"band.gain * 2", "band.gain", 1.5f, 3.0f},
        {"$1 + 1", "$1", 1.0f, 2.0f},
        {"exp(log(x))", "x", 2.0f, FL::Exp(FL::Log(2.0f))},
        {"round(x) + floor(x) + ceil(x)", "x", 1.5f, 2.0f + 1.0f + 2.0f},
        {"cos(x)^2 + sin(x)^2", "x", 0.3f, FL::Cos(0.3f) * FL::Cos(0.3f) + FL::Sin(0.3f) * FL::Sin(0.3f)},
    };
    for (const auto& c : cases)
    {
        std::unique_ptr<IFunction> function(BuildFunction(c.formula, c.xName));
        // Leaves the whole test, not just this loop, because no lambda surrounds it; the failure
        // cases below are then not run.
        ASSERT_NE(function, nullptr) << c.formula;
        EXPECT_TRUE(Same(function->Evaluate(c.x), c.value))
            << c.formula << " at " << c.x << " gives " << function->Evaluate(c.x) << ", not " << c.value;
    }

    Quietly(
        [&]
        {
            // Each row fails for its own reason: another variable name, a different case, the
            // variable called like a function, an unknown name, no usable variable name, and the %
            // operator, which parses but cannot be built.
            const struct
            {
                const char* formula;
                const char* xName;
            } failures[] = {
                {"x^2", "t"},   {"T", "t"}, {"t(1)", "t"},      {"y", "x"},
                {"x", nullptr}, {"x", ""},  {"x + 5 % 2", "x"},
            };
            for (const auto& c : failures)
            {
                IFunction* function = BuildFunction(c.formula, c.xName);
                EXPECT_EQ(function, nullptr) << c.formula;
                delete function;
            }
        });
}

TEST(FormulaBuilder, SurfaceValues)
{
    // Rows with an order-dependent operator use different values for x and y so that swapped
    // arguments show up: x - y at (1, 3) must give -2, and a swap would give 2.
    const struct
    {
        const char* formula;
        // The two names are free to choose and may even be equal. With both set to "a", the
        // formula a + a at (2, 7) gives 4, so both operands read the first coordinate; the second
        // would give 14.
        const char* xName;
        const char* yName;
        float x;
        float y;
        float value;
    } cases[] = {
        {"x - y", "x", "y", 1.0f, 3.0f, -2.0f},
        {"x*y", "x", "y", 2.0f, 5.0f, 10.0f},
        {"x^y", "x", "y", 2.0f, 3.0f, 8.0f},
        {"max(x, y)", "x", "y", 2.0f, 5.0f, 5.0f},
        {"abs(x - y)", "x", "y", 1.0f, 3.0f, 2.0f},
        {"-x", "x", "y", 1.0f, 3.0f, -1.0f},
        {"not y", "x", "y", 1.0f, 0.0f, 1.0f},
        {"x = y", "x", "y", 2.0f, 2.0f, 1.0f},
        {"3", "x", "y", 2.0f, 2.0f, 3.0f},
        {"pi * y", "x", "y", 0.0f, 2.0f, kPi * 2.0f},
        {"f - g", "f", "g", 10.0f, 4.0f, 6.0f},
        {"a + a", "a", "a", 2.0f, 7.0f, 4.0f}, // the x name is tested first
    };
    for (const auto& c : cases)
    {
        // The names belong to the builder, not to the Build call, so each row needs a builder of
        // its own. Build hands over a raw pointer that the caller owns.
        CBinaryFunctionFormulaBuilder builder(c.xName, c.yName);
        std::unique_ptr<IBinaryFunction> surface(builder.Build(c.formula));
        ASSERT_NE(surface, nullptr) << c.formula;
        EXPECT_TRUE(Same(surface->Evaluate(c.x, c.y), c.value))
            << c.formula << " gives " << surface->Evaluate(c.x, c.y) << ", not " << c.value;
    }
    // Built without names to pin the defaults, which the failure cases below rely on: "Y" must
    // fail there because the default second name is a lower-case y.
    CBinaryFunctionFormulaBuilder builder;
    EXPECT_STREQ(builder.GetXName(), "x");
    EXPECT_STREQ(builder.GetYName(), "y");
    Quietly(
        [&]
        {
            // These cover an unknown name alone and inside a sum, a variable used as a function,
            // an unknown function, and a name in the wrong case. One builder runs through all of
            // them, so a failed build must not stop the next call from returning null in its turn.
            for (const char* formula : {"z", "x + z", "x(y)", "mix(x, y)", "Y"})
            {
                IBinaryFunction* surface = builder.Build(formula);
                EXPECT_EQ(surface, nullptr) << formula;
                delete surface;
            }
        });
}

// Checks that a builder keeps nothing from one build that would disturb the next, and that a later
// build leaves trees built earlier intact.
TEST(FormulaBuilder, OneBuilderServesSeveralBuilds)
{
    CFunctionFormulaBuilder builder("v");
    std::unique_ptr<IFunction> a(builder.Build("v + 1"));
    std::unique_ptr<IFunction> b(builder.Build("v * 3"));
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    // Evaluated only after the second build, so a tree that shared state with its builder would
    // show here: 2 + 1 = 3 for the first curve and 2 * 3 = 6 for the second.
    EXPECT_EQ(a->Evaluate(2.0f), 3.0f);
    EXPECT_EQ(b->Evaluate(2.0f), 6.0f);
    // The new name replaces the old one instead of joining it, so "v" must now build nothing while
    // "w" builds.
    builder.SetXName("w");
    Quietly([&] { EXPECT_EQ(builder.Build("v"), nullptr); });
    // Also shows that the failed build just before leaves the builder usable.
    std::unique_ptr<IFunction> c(builder.Build("w"));
    ASSERT_NE(c, nullptr);
}

TEST(FormulaBuilder, BuiltTreesUseTheAlgebraAndOwnFreshObjects)
{
    // A number in each form.
    std::unique_ptr<IConstant> number(BuildConstant("2.5"));
    // Type ids are C strings, so their text is compared and not their addresses. A lone number
    // must give the plain constant type of the requested form, with no wrapper node around it.
    EXPECT_STREQ(number->GetTypeId(), CConstant::ClassGuid);
    std::unique_ptr<IFunction> curveNumber(BuildFunction("2.5", "x"));
    EXPECT_STREQ(curveNumber->GetTypeId(), CConstantFunction::ClassGuid);
    CBinaryFunctionFormulaBuilder surfaces;
    std::unique_ptr<IBinaryFunction> surfaceNumber(surfaces.Build("2.5"));
    EXPECT_STREQ(surfaceNumber->GetTypeId(), CConstantBinaryFunction::ClassGuid);

    // Operators combine through clones of the shared instances, with the
    // left operand first.
    std::unique_ptr<IFunction> difference(BuildFunction("x - 1", "x"));
    auto* combination = dynamic_cast<const CFunctionsCombination*>(difference.get());
    ASSERT_NE(combination, nullptr);
    // The node owns its operands, which is why the checks that follow insist on objects distinct
    // from the shared instances.
    EXPECT_EQ(combination->GetOwned(), 1);
    EXPECT_STREQ(combination->GetFirst()->GetTypeId(), CIdentityFunction::ClassGuid);
    EXPECT_NE(combination->GetFirst(), &CIdentityFunction::GetSharedInstance());
    EXPECT_STREQ(combination->GetSecond()->GetTypeId(), CConstantFunction::ClassGuid);
    // The operator is a function object of its own beside the two operands. Operand order matters
    // for a difference: a swap would turn x - 1 into 1 - x.
    EXPECT_STREQ(combination->GetCombineFunction()->GetTypeId(), TBinaryFunction<&FL::Difference>::ClassGuid);
    EXPECT_NE(combination->GetCombineFunction(), &TBinaryFunction<&FL::Difference>::GetSharedInstance());

    // A call of a curve composes: the argument in slot 0, the function in 1.
    std::unique_ptr<IFunction> sine(BuildFunction("sin(x)", "x"));
    auto* composition = dynamic_cast<const CFunctionsComposition*>(sine.get());
    ASSERT_NE(composition, nullptr);
    // Must hold before the slots are read by index below, hence ASSERT and not EXPECT.
    ASSERT_EQ(composition->GetCount(), 2);
    EXPECT_EQ(composition->GetOwned(), 1);
    EXPECT_STREQ(composition->GetFunction(0)->GetTypeId(), CIdentityFunction::ClassGuid);
    EXPECT_STREQ(composition->GetFunction(1)->GetTypeId(), TFunction<&FL::Sin>::ClassGuid);

    std::unique_ptr<IConstant> negated(BuildConstant("-4"));
    // A negated constant is not folded into a plain number: the tree keeps a composition, and -4
    // comes out when the value is asked for.
    EXPECT_STREQ(negated->GetTypeId(), CConstantComposition::ClassGuid);
    EXPECT_EQ(negated->GetValue(), -4.0f);
    std::unique_ptr<IConstant> sum(BuildConstant("1 + 2"));
    EXPECT_STREQ(sum->GetTypeId(), CConstantsCombination::ClassGuid);
    std::unique_ptr<IBinaryFunction> surface(surfaces.Build("abs(x - y)"));
    // Here the id is written out instead of taken from the class, so the test also pins the text
    // of the id and fails if the type is given another one.
    EXPECT_STREQ(surface->GetTypeId(), "{D9BEEC6F-C530-46c7-A19C-FF009E5E2C26}");
    std::unique_ptr<IBinaryFunction> product(surfaces.Build("x * y"));
    EXPECT_STREQ(product->GetTypeId(), "{A8FBFEF4-0FFE-41a6-83AC-D8B94B84AABF}");

    // A clone is independent of the built tree.
    std::unique_ptr<IFunction> clone(difference->Clone());
    // Destroys the original before the clone is evaluated, so a clone that still pointed into the
    // old tree would fail here. At x = 5 the clone must give 5 - 1 = 4.
    difference.reset();
    EXPECT_EQ(clone->Evaluate(5.0f), 4.0f);
}

TEST(FormulaBuilder, HostileTextsFailWithoutCrashing)
{
    Quietly(
        [&]
        {
            // Parentheses nested deeper than the parser accepts.
            const size_t limit = Orvel::SkinEngine::Formula::CFormulaParse::kMaxLength;
            const int nesting = Orvel::SkinEngine::Formula::CFormulaParse::kMaxNesting;
            // Starts one level past the accepted nesting, so the boundary itself is tested and not
            // just some enormous depth. The text is otherwise well formed, with as many closing as
            // opening parentheses.
            for (int depth : {nesting + 1, nesting + 2})
            {
                const std::string text = std::string(depth, '(') + "1" + std::string(depth, ')');
                EXPECT_EQ(BuildConstant(text.c_str()), nullptr) << depth;
            }
            // Nested calls within the limit build.
            std::string calls = "x";
            // Wraps the text once per round, giving abs(abs(...x...)) with 60 calls. At x = -2 the
            // innermost call gives 2 and the others leave it unchanged.
            for (int i = 0; i < 60; ++i)
                calls = "abs(" + calls + ")";
            std::unique_ptr<IFunction> nested(BuildFunction(calls.c_str(), "x"));
            ASSERT_NE(nested, nullptr);
            EXPECT_EQ(nested->Evaluate(-2.0f), 2.0f);

            // A long chain of operators: a tree too deep to walk fails, a
            // shorter one builds.
            std::string chain = "1";
            // Adds 399 more ones, for 400 terms in all. Addition groups to the left, so each
            // operator makes the tree one level deeper although the text has no parentheses.
            for (int i = 1; i < 400; ++i)
                chain += "+1";
            std::unique_ptr<IConstant> sum(BuildConstant(chain.c_str()));
            ASSERT_NE(sum, nullptr);
            EXPECT_EQ(sum->GetValue(), 400.0f);
            // Continues the same text from 400 to 1000 terms. The result is still valid grammar,
            // so it is the depth that makes the build fail.
            for (int i = 400; i < 1000; ++i)
                chain += "+1";
            EXPECT_EQ(BuildConstant(chain.c_str()), nullptr);

            // Very many arguments, very long names and numbers.
            std::string arguments = "max(1";
            // Gives max 1001 arguments where it takes two. The build must fail by the count and
            // cope with a node that has that many children.
            for (int i = 0; i < 1000; ++i)
                arguments += ",1";
            arguments += ")";
            EXPECT_EQ(BuildConstant(arguments.c_str()), nullptr);
            const std::string name(limit + 1, 'a');
            EXPECT_EQ(BuildConstant(name.c_str()), nullptr);
            // At 60000 digits the text stays under the length limit of 65536, so it must be
            // converted and not refused. A value beyond the float range becomes infinity instead
            // of a failed build.
            std::unique_ptr<IConstant> longNumber(BuildConstant(std::string(60000, '9').c_str()));
            ASSERT_NE(longNumber, nullptr);
            EXPECT_EQ(longNumber->GetValue(), kInf);
            std::unique_ptr<IConstant> longFraction(BuildConstant(("0." + std::string(60000, '3')).c_str()));
            ASSERT_NE(longFraction, nullptr);
            // The digits beyond float precision must not upset the rounding: the long fraction has
            // to land on the same float as the division 1 / 3.
            EXPECT_EQ(longFraction->GetValue(), 1.0f / 3.0f);

            // A text beyond the parser's length limit builds nothing, in
            // every builder; one at the limit builds.
            std::string huge = "1" + std::string(limit - 1, ' ');
            // One digit and limit - 1 spaces make exactly limit characters, the longest text
            // accepted. White space counts towards the length although it produces nothing in the
            // tree.
            std::unique_ptr<IConstant> atLimit(BuildConstant(huge.c_str()));
            ASSERT_NE(atLimit, nullptr);
            EXPECT_EQ(atLimit->GetValue(), 1.0f);
            // A single extra space takes the text over the limit, so the refusals below come from
            // the length alone; the formula itself has not changed.
            huge += " ";
            EXPECT_EQ(BuildConstant(huge.c_str()), nullptr);
            EXPECT_EQ(BuildFunction(huge.c_str(), "x"), nullptr);
            EXPECT_EQ(BuildParametrizedConstant(huge.c_str()), nullptr);
            EXPECT_EQ(BuildParametrizedFunction(huge.c_str(), "x"), nullptr);
            EXPECT_EQ(BuildParametrizedBinaryFunction(huge.c_str(), "x"), nullptr);

            // Every byte value, alone and inside a formula.
            for (int c = 1; c < 256; ++c)
            {
                // Bytes above 127 go through a cast to char, which may be signed. The loop starts
                // at 1 because a zero byte would end the string.
                const char alone[2] = {static_cast<char>(c), 0};
                // The outcome is not checked because it varies: a digit builds a constant and most
                // other bytes build nothing. The point is to get through without a crash, and
                // delete accepts either result.
                delete BuildConstant(alone);
                const std::string inside = std::string("1 + ") + static_cast<char>(c) + " 2";
                delete BuildConstant(inside.c_str());
                delete BuildParametrizedFunction(inside.c_str(), "x");
            }

            // Random texts over the formula alphabet, through every builder.
            static const char* const pieces[] = {"(",  ")",  ",",   "+",   "-",    "*", "/",  "%",   "^",
                                                 "!",  "<",  ">",   "=",   "&",    "|", " ",  "'",   "#",
                                                 "\\", ".",  "1",   "2.5", "x",    "y", "pi", "sin", "max",
                                                 "a",  "or", "and", "not", "true", "?"};
            // A fixed seed makes each run produce the same texts, so a crash found here can be
            // reproduced.
            uint32_t seed = 12345;
            auto next = [&seed]
            {
                // A linear congruential generator on uint32_t, whose overflow wraps modulo 2^32 by
                // definition. The low bits of such a generator repeat after short periods, so the
                // next line shifts out the lowest eight before callers take a remainder.
                seed = seed * 1664525u + 1013904223u;
                return seed >> 8;
            };
            for (int round = 0; round < 3000; ++round)
            {
                std::string text;
                // Between 0 and 23 pieces, so the empty text can occur too. The pieces are joined
                // without separators, so neighbours may merge into other tokens, as "1" and "2.5"
                // become 12.5.
                const uint32_t length = next() % 24;
                for (uint32_t i = 0; i < length; ++i)
                    text += pieces[next() % std::size(pieces)];
                std::unique_ptr<IConstant> constant(BuildConstant(text.c_str()));
                // What does build is also evaluated, because a malformed tree may fail only when
                // it is walked. The value itself is of no interest.
                if (constant)
                    (void)constant->GetValue();
                std::unique_ptr<IFunction> function(BuildFunction(text.c_str(), "x"));
                if (function)
                    (void)function->Evaluate(0.5f);
                delete BuildParametrizedConstant(text.c_str());
                std::unique_ptr<TIParametrizedFunction<IFunction>> curve(
                    BuildParametrizedFunction(text.c_str(), "x"));
                if (curve)
                {
                    // A parametrized curve must come with a function inside: a builder has to
                    // return null as a whole and not an object without one. The text is printed
                    // because it exists nowhere in the source.
                    ASSERT_NE(curve->GetFunction(), nullptr) << text;
                    (void)curve->GetFunction()->Evaluate(0.5f);
                }
                std::unique_ptr<TIParametrizedFunction<IBinaryFunction>> surface(
                    BuildParametrizedBinaryFunction(text.c_str(), "x"));
                if (surface)
                    (void)surface->GetFunction()->Evaluate(0.5f, 2.0f);
            }
        });
}

// Builds, evaluates and destroys the same formula on four threads at once, so any state that the
// builders and the parser share must stand concurrent use.
TEST(FormulaBuilder, BuildsOnSeveralThreads)
{
    // One flag per thread, each written by its own thread and read after the joins, so the flags
    // need no lock. The threads report through them and leave the expectations to the main thread.
    bool ok[4] = {true, true, true, true};
    auto run = [](bool* result)
    {
        for (int i = 0; i < 300; ++i)
        {
            // Since sin(0) is 0, the expected value is max(i, 1) * 2: i = 0 gives 2 and i = 7
            // gives 14. The results are exact in float, so != is a fair test.
            std::unique_ptr<IFunction> f(BuildFunction("max(x, 1) * 2 + sin(0)", "x"));
            if (f == nullptr ||
                f->Evaluate(static_cast<float>(i)) != std::max(static_cast<float>(i), 1.0f) * 2.0f)
                *result = false;
        }
    };
    std::vector<std::thread> threads;
    // Iterates by reference because each thread gets the address of its array element; the address
    // of a loop copy would dangle.
    for (bool& result : ok)
        threads.emplace_back(run, &result);
    // The joins must come before the flags are read and before the array goes out of scope.
    for (std::thread& thread : threads)
        thread.join();
    for (bool result : ok)
        EXPECT_TRUE(result);
}

TEST(FormulaBuilder, BuiltFormulasRoundTripThroughXml)
{
    // Mixes calls, a comparison used as a factor and a subtracted prefix minus, so many node types
    // pass through the document. The last part reads as minus (-t)^2: at t = 2 the sum is
    // sin(2*pi) + 2 * 1 - 4, close to -2.
    std::unique_ptr<IFunction> curve(BuildFunction("sin(pi*t) + max(t, 0.5) * (t > 0) - -t^2", "t"));
    ASSERT_NE(curve, nullptr);
    Orvel::Serialization::CXmlDataObject document("Preset");
    const Orvel::Serialization::CTypeSerializer writer(curve.get());
    ASSERT_TRUE(document.WriteObject("curve", writer));
    char* text = nullptr;
    ASSERT_TRUE(document.SaveToText(text));
    // SaveToText hands over an array allocated with new[], so the text is copied first and the
    // array then released with delete[].
    const std::string saved = text;
    delete[] text;

    Orvel::Serialization::CXmlDataObject loaded("Preset");
    ASSERT_TRUE(loaded.LoadFromText(saved.c_str(), static_cast<int32_t>(saved.size())));
    Orvel::Serialization::TRuntimeDeSerializer<IFunction> reader;
    ASSERT_TRUE(loaded.ReadObject("curve", reader));
    // Detach passes the object that was read to the caller, so it outlives the reader.
    std::unique_ptr<IFunction> back(reader.Detach());
    ASSERT_NE(back, nullptr);
    // The points lie below zero, at zero and on both sides of 0.5, where the max and the
    // comparison switch. Equality is exact, so numbers must survive the trip through text without
    // loss.
    for (float t : {-1.0f, 0.0f, 0.25f, 0.75f, 2.0f})
        EXPECT_EQ(back->Evaluate(t), curve->Evaluate(t)) << t;
}

namespace
{

// Joins the given number of x with plus signs: 3 gives "x+x+x", with the value 3 * x. Each further
// term adds one level to the left-grouped tree, so the argument controls the depth. Below 2 the
// result is a lone "x".
std::string SumOfX(int terms)
{
    std::string text = "x";
    for (int i = 1; i < terms; ++i)
        text += "+x";
    return text;
}

} // namespace

// A formula tree stored through the type-tagged serializer, alone or inside a
// memory data object, either is refused when it is written or loads again:
// a document written with success never fails to load, and a refused field
// costs no other field.
TEST(FormulaBuilder, DeepFormulaTreesAreRefusedWhenWrittenOrReadBack)
{
    // The three ways to store the tree: directly as a field of an XML document, inside a memory
    // object that becomes a field of an XML document, and inside a memory object stored in another
    // memory object.
    enum EPath
    {
        kXml,
        kMemoryInXml,
        kMemoryStoredForm
    };
    for (const EPath path : {kXml, kMemoryInXml, kMemoryStoredForm})
    {
        int lastWritten = 0;
        bool refusedOnce = false;
        // The counts must rise, because the checks at the end of the loop treat the first refusal
        // as final. They crowd around 64 and 128 to catch differences of a single level there.
        for (const int terms : {2, 16, 32, 63, 64, 65, 100, 127, 128, 129, 200, 400})
        {
            SCOPED_TRACE(testing::Message() << "path " << path << ", terms " << terms);
            std::unique_ptr<IFunction> sum(BuildFunction(SumOfX(terms).c_str(), "x"));
            ASSERT_NE(sum, nullptr);
            // Borrows the tree through get(), so sum keeps ownership and can still be evaluated
            // for the comparison at the end.
            const Orvel::Serialization::CTypeSerializer writer(sum.get());
            Orvel::Serialization::TRuntimeDeSerializer<IFunction> reader;
            bool written = false;
            bool readBack = false;
            if (path == kMemoryStoredForm)
            {
                Orvel::Serialization::CMemDataObject memory;
                // Filling the memory object must succeed at each tested depth. The refusal is
                // expected at the next step, when that object is itself stored in another one.
                ASSERT_TRUE(memory.WriteObject("f", writer));
                Orvel::Serialization::CMemDataObject holder;
                written = holder.WriteObject("doc", memory);
                Orvel::Serialization::CMemDataObject read;
                // The inner read runs only if the outer one succeeded, so a refused "doc" leaves
                // readBack false and the reader without an object.
                readBack = holder.ReadObject("doc", read) && read.ReadObject("f", reader);
            }
            else
            {
                Orvel::Serialization::CXmlDataObject document("Preset");
                // This field and "after" surround the formula. Both must be readable whether the
                // formula was accepted or refused, which shows that a refusal leaves the rest of
                // the document whole.
                ASSERT_TRUE(document.WriteInt("before", 1));
                Orvel::Serialization::CMemDataObject memory;
                if (path == kXml)
                    written = document.WriteObject("f", writer);
                else
                {
                    ASSERT_TRUE(memory.WriteObject("f", writer));
                    written = document.WriteObject("m", memory);
                }
                // Written after the possible refusal, so it also proves that the document still
                // accepts fields at that point.
                ASSERT_TRUE(document.WriteInt("after", 2));
                char* text = nullptr;
                ASSERT_TRUE(document.SaveToText(text));
                const std::string saved = text;
                delete[] text;
                Orvel::Serialization::CXmlDataObject loaded("Preset");
                ASSERT_TRUE(loaded.LoadFromText(saved.c_str(), static_cast<int32_t>(saved.size())));
                int32_t value = 0;
                EXPECT_TRUE(loaded.ReadInt("before", value));
                EXPECT_TRUE(loaded.ReadInt("after", value));
                EXPECT_EQ(value, 2);
                if (path == kXml)
                    readBack = loaded.ReadObject("f", reader);
                else
                {
                    Orvel::Serialization::CMemDataObject read;
                    readBack = loaded.ReadObject("m", read) && read.ReadObject("f", reader);
                }
            }
            std::unique_ptr<IFunction> back(reader.Detach());
            // The central check, and it works in both directions: what was written must load, and
            // what was refused must not be found. An equal pair of false values is a correct
            // outcome for a deep tree.
            EXPECT_EQ(readBack, written);
            if (written)
            {
                ASSERT_NE(back, nullptr);
                // At 1.5 a sum of 16 terms gives 24, so a tree that lost a term on the way would
                // show a different value.
                EXPECT_EQ(back->Evaluate(1.5f), sum->Evaluate(1.5f));
                EXPECT_FALSE(refusedOnce); // the limit is a depth: shorter sums fit
                // Ends up as the largest accepted term count, because the counts rise; it is
                // checked once per path after the loop.
                lastWritten = terms;
            }
            else
                refusedOnce = true;
        }
        // The limits leave room for the formulas of a skin.
        EXPECT_GE(lastWritten, 32) << path;
    }
}
