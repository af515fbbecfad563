// Parametrized formulas: parameters found by the parametrized builders, set
// afterwards, listed by name; failed builds leave nothing behind.

#include "Orvel/Math/BinaryFunction.h"
#include "Orvel/Math/Function.h"
#include "Orvel/Math/FunctionsLibrary.h"
#include "Orvel/SkinEngine/Formula/FormulaBuilders.h"
#include "Orvel/SkinEngine/Formula/ParametrizedFunction.h"
#include "Orvel/SkinEngine/Formula/ParametrizedFunctionFormulaBuilder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace
{

using namespace Orvel::Math;
namespace FL = Orvel::Math::FunctionsLibrary;
typedef Orvel::Containers::TIConstValueIterator<const char*> INameIterator;

template <class F> void Quietly(F body)
{
    testing::internal::CaptureStderr();
    body();
    testing::internal::GetCapturedStderr();
}

std::vector<std::string> Names(INameIterator* iterator)
{
    std::unique_ptr<INameIterator> owned(iterator);
    std::vector<std::string> names;
    if (owned == nullptr)
        return names;
    for (owned->MoveFirst(); !owned->IsEnd(); owned->MoveNext())
        names.push_back(owned->GetCurrent());
    std::sort(names.begin(), names.end());
    return names;
}

template <class I> struct SParameterNames
{
    std::vector<std::string> values, functions, binaryFunctions;
};

template <class I> SParameterNames<I> NamesOf(const TIParametrizedFunction<I>& f)
{
    return {Names(f.CreateValueNameIterator()), Names(f.CreateFunctionNameIterator()),
            Names(f.CreateBinaryFunctionNameIterator())};
}

typedef std::vector<std::string> Strings;

// A function a x + b that counts its living objects.
class CCountedFunction : public virtual IFunction
{
public:
    CCountedFunction(int* alive, float a, float b = 0.0f) : m_alive(alive), m_a(a), m_b(b) { ++*m_alive; }
    CCountedFunction(const CCountedFunction& other)
        : IFunction(), m_alive(other.m_alive), m_a(other.m_a), m_b(other.m_b)
    {
        ++*m_alive;
    }
    ~CCountedFunction() override { --*m_alive; }
    float Evaluate(float x) const override { return m_a * x + m_b; }
    IFunction* Clone() const override { return new CCountedFunction(*this); }
    bool Serialize(Orvel::Serialization::IWriteDataStream&) const override { return true; }
    bool DeSerialize(const Orvel::Serialization::IReadDataStream&) override { return true; }
    const char* GetTypeId() const override { return "{00000000-0000-0000-0000-000000000003}"; }

private:
    int* m_alive;
    float m_a;
    float m_b;
};

} // namespace

TEST(ParametrizedFunction, ParametersFoundInCurves)
{
    const struct
    {
        const char* formula;
        Strings values, functions, binaryFunctions;
        float x, value; // before any parameter is set
    } cases[] = {
        {"gain * x", {"gain"}, {}, {}, 3.0f, 0.0f},
        {"a*x + a", {"a"}, {}, {}, 3.0f, 0.0f},
        {"shape(x) * 2", {}, {"shape"}, {}, 3.0f, 6.0f},
        {"mix(x, 4)", {}, {}, {"mix"}, 2.0f, 3.0f},
        {"exp(k)", {"k"}, {}, {}, 3.0f, 1.0f},
        {"min(a, b) + max(x, c)", {"a", "b", "c"}, {}, {}, -1.0f, 0.0f},
        {"1+2", {}, {}, {}, 0.0f, 3.0f},
        {"x", {}, {}, {}, 5.0f, 5.0f},
        {"pi", {}, {}, {}, 0.0f, std::bit_cast<float>(0x40490FDBu)},
        {"f(g(x)) + h(x, y) + Gain + gain", {"Gain", "gain", "y"}, {"f", "g"}, {"h"}, 2.0f, 3.0f},
        {"band.gain + $1 + _q", {"$1", "_q", "band.gain"}, {}, {}, 0.0f, 0.0f},
        {"sqrt(f(x))", {}, {"f"}, {}, 9.0f, 3.0f},
        {"exp(x) + x(1)", {}, {"x"}, {}, 0.0f, 2.0f}, // the variable called as a function is a parameter
        // built-in names with another number of arguments are parameters
        {"min(x) + exp(x, 1)", {}, {"min"}, {"exp"}, 2.0f, 2.0f + 1.5f},
    };
    for (const auto& c : cases)
    {
        std::unique_ptr<TIParametrizedFunction<IFunction>> f(BuildParametrizedFunction(c.formula, "x"));
        ASSERT_NE(f, nullptr) << c.formula;
        ASSERT_NE(f->GetFunction(), nullptr) << c.formula;
        const SParameterNames<IFunction> names = NamesOf(*f);
        EXPECT_EQ(names.values, c.values) << c.formula;
        EXPECT_EQ(names.functions, c.functions) << c.formula;
        EXPECT_EQ(names.binaryFunctions, c.binaryFunctions) << c.formula;
        EXPECT_EQ(f->GetFunction()->Evaluate(c.x), c.value) << c.formula;
    }
}

TEST(ParametrizedFunction, SettingAValueChangesEveryOccurrence)
{
    std::unique_ptr<TIParametrizedFunction<IFunction>> gain(BuildParametrizedFunction("gain * x", "x"));
    ASSERT_NE(gain, nullptr);
    EXPECT_EQ(gain->GetFunction()->Evaluate(3.0f), 0.0f);
    EXPECT_TRUE(gain->SetParameterValue("gain", 2.0f));
    EXPECT_EQ(gain->GetFunction()->Evaluate(3.0f), 6.0f);
    EXPECT_FALSE(gain->SetParameterValue("x", 2.0f));
    EXPECT_FALSE(gain->SetParameterValue("Gain", 2.0f));
    EXPECT_FALSE(gain->SetParameterValue(nullptr, 2.0f));
    EXPECT_FALSE(gain->SetParameterValue("", 2.0f));
    EXPECT_FALSE(gain->SetParameterFunction("gain", CIdentityFunction::GetSharedInstance()));
    EXPECT_EQ(gain->GetFunction()->Evaluate(3.0f), 6.0f);

    std::unique_ptr<TIParametrizedFunction<IFunction>> twice(BuildParametrizedFunction("a*x + a", "x"));
    ASSERT_NE(twice, nullptr);
    EXPECT_EQ(NamesOf(*twice).values, Strings{"a"});
    EXPECT_TRUE(twice->SetParameterValue("a", 3.0f));
    for (float x : {-1.0f, 0.0f, 2.0f})
        EXPECT_EQ(twice->GetFunction()->Evaluate(x), 3.0f * x + 3.0f);

    // A clone taken now keeps the values it had.
    std::unique_ptr<IFunction> snapshot(twice->GetFunction()->Clone());
    EXPECT_TRUE(twice->SetParameterValue("a", -1.0f));
    EXPECT_EQ(twice->GetFunction()->Evaluate(2.0f), -3.0f);
    EXPECT_EQ(snapshot->Evaluate(2.0f), 9.0f);
}

TEST(ParametrizedFunction, SettingAFunctionSharesOneClone)
{
    std::unique_ptr<TIParametrizedFunction<IFunction>> f(BuildParametrizedFunction("shape(x) * 2", "x"));
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(NamesOf(*f).functions, Strings{"shape"});
    EXPECT_EQ(f->GetFunction()->Evaluate(3.0f), 6.0f);

    int alive = 0;
    {
        CCountedFunction square(&alive, 3.0f); // 3x
        EXPECT_TRUE(f->SetParameterFunction("shape", square));
        EXPECT_EQ(alive, 2); // the caller's and one clone
    }
    EXPECT_EQ(alive, 1);
    EXPECT_EQ(f->GetFunction()->Evaluate(2.0f), 12.0f);

    std::unique_ptr<TIParametrizedFunction<IFunction>> many(
        BuildParametrizedFunction("shape(x) + shape(1) + shape(shape(2))", "x"));
    ASSERT_NE(many, nullptr);
    EXPECT_EQ(many->GetFunction()->Evaluate(5.0f), 5.0f + 1.0f + 2.0f);
    {
        CCountedFunction g(&alive, 2.0f, 1.0f); // 2x + 1
        EXPECT_TRUE(many->SetParameterFunction("shape", g));
        EXPECT_EQ(alive, 3); // one clone for the four occurrences
        EXPECT_EQ(many->GetFunction()->Evaluate(5.0f), 11.0f + 3.0f + 11.0f);
        CCountedFunction h(&alive, -1.0f); // -x
        EXPECT_TRUE(many->SetParameterFunction("shape", h));
        EXPECT_EQ(alive, 4); // g's clone destroyed, h's clone made
    }
    EXPECT_EQ(alive, 2);
    EXPECT_EQ(many->GetFunction()->Evaluate(5.0f), -5.0f - 1.0f + 2.0f);
    EXPECT_TRUE(many->SetParameterFunction("shape", TFunction<&FL::Square>::GetSharedInstance()));
    EXPECT_EQ(alive, 1);
    EXPECT_EQ(many->GetFunction()->Evaluate(3.0f), 9.0f + 1.0f + 16.0f);
    EXPECT_FALSE(many->SetParameterFunction("Shape", TFunction<&FL::Square>::GetSharedInstance()));
    EXPECT_FALSE(many->SetParameterFunction(nullptr, TFunction<&FL::Square>::GetSharedInstance()));

    // A clone of the whole tree owns its own copies of the targets.
    std::unique_ptr<IFunction> clone(many->GetFunction()->Clone());
    many.reset();
    EXPECT_EQ(clone->Evaluate(3.0f), 26.0f);
    f.reset();
    EXPECT_EQ(alive, 0);
}

TEST(ParametrizedFunction, Surfaces)
{
    std::unique_ptr<TIParametrizedFunction<IBinaryFunction>> mix(
        BuildParametrizedBinaryFunction("mix(x, y)", "x"));
    ASSERT_NE(mix, nullptr);
    EXPECT_EQ(NamesOf(*mix).binaryFunctions, Strings{"mix"});
    EXPECT_EQ(mix->GetFunction()->Evaluate(1.0f, 2.0f), 1.5f);
    EXPECT_TRUE(mix->SetParameterBinaryFunction("mix", TBinaryFunction<&FL::Product>::GetSharedInstance()));
    EXPECT_EQ(mix->GetFunction()->Evaluate(3.0f, 2.0f), 6.0f);
    EXPECT_FALSE(mix->SetParameterBinaryFunction("max", TBinaryFunction<&FL::Product>::GetSharedInstance()));
    EXPECT_FALSE(mix->SetParameterValue("mix", 1.0f));

    // The x name is chosen, the y name is always "y".
    std::unique_ptr<TIParametrizedFunction<IBinaryFunction>> s(
        BuildParametrizedBinaryFunction("k * f + y - x + warp(f) + blend(f, y)", "f"));
    ASSERT_NE(s, nullptr);
    const SParameterNames<IBinaryFunction> names = NamesOf(*s);
    EXPECT_EQ(names.values, (Strings{"k", "x"}));
    EXPECT_EQ(names.functions, Strings{"warp"});
    EXPECT_EQ(names.binaryFunctions, Strings{"blend"});
    EXPECT_EQ(s->GetFunction()->Evaluate(2.0f, 4.0f), 0.0f + 4.0f - 0.0f + 2.0f + 3.0f);
    EXPECT_TRUE(s->SetParameterValue("k", 10.0f));
    EXPECT_TRUE(s->SetParameterValue("x", 1.0f));
    EXPECT_TRUE(s->SetParameterFunction("warp", TFunction<&FL::Negate>::GetSharedInstance()));
    EXPECT_TRUE(s->SetParameterBinaryFunction("blend", TBinaryFunction<&FL::Max>::GetSharedInstance()));
    EXPECT_EQ(s->GetFunction()->Evaluate(2.0f, 4.0f), 20.0f + 4.0f - 1.0f - 2.0f + 4.0f);
}

TEST(ParametrizedFunction, Constants)
{
    std::unique_ptr<TIParametrizedFunction<IConstant>> c(
        BuildParametrizedConstant("level * 2 + curve(3) + mix(1, 2) + pi * 0"));
    ASSERT_NE(c, nullptr);
    const SParameterNames<IConstant> names = NamesOf(*c);
    EXPECT_EQ(names.values, Strings{"level"});
    EXPECT_EQ(names.functions, Strings{"curve"});
    EXPECT_EQ(names.binaryFunctions, Strings{"mix"});
    EXPECT_EQ(c->GetFunction()->GetValue(), 0.0f + 3.0f + 1.5f);
    EXPECT_TRUE(c->SetParameterValue("level", 0.25f));
    EXPECT_TRUE(c->SetParameterFunction("curve", TFunction<&FL::Square>::GetSharedInstance()));
    EXPECT_TRUE(c->SetParameterBinaryFunction("mix", TBinaryFunction<&FL::Difference>::GetSharedInstance()));
    EXPECT_EQ(c->GetFunction()->GetValue(), 0.5f + 9.0f - 1.0f);

    // An empty formula of names: 1 + 2 has no parameters at all.
    std::unique_ptr<TIParametrizedFunction<IConstant>> plain(BuildParametrizedConstant("1+2"));
    ASSERT_NE(plain, nullptr);
    ASSERT_NE(plain->GetFunction(), nullptr);
    EXPECT_EQ(plain->GetFunction()->GetValue(), 3.0f);
    const SParameterNames<IConstant> none = NamesOf(*plain);
    EXPECT_TRUE(none.values.empty());
    EXPECT_TRUE(none.functions.empty());
    EXPECT_TRUE(none.binaryFunctions.empty());
    std::unique_ptr<INameIterator> it(plain->CreateValueNameIterator());
    ASSERT_NE(it, nullptr);
    EXPECT_TRUE(it->IsEnd()); // a new iterator is at the end
    it->MoveFirst();
    EXPECT_TRUE(it->IsEnd());
}

TEST(ParametrizedFunction, FailedBuildsReturnNull)
{
    const char* const failures[] = {
        "1 +", "",           "x y",          "f()",      "f(1, 2, 3)", "5 % a", "'s'",
        "#d#", "exp(5 % 2)", "max(a, b, c)", "g(a % 2)", "h(1, 'a')",  "(a",
    };
    Quietly(
        [&]
        {
            EXPECT_EQ(BuildParametrizedConstant(nullptr), nullptr);
            EXPECT_EQ(BuildParametrizedFunction(nullptr, "x"), nullptr);
            EXPECT_EQ(BuildParametrizedBinaryFunction(nullptr, "x"), nullptr);
            for (const char* formula : failures)
            {
                EXPECT_EQ(BuildParametrizedConstant(formula), nullptr) << formula;
                EXPECT_EQ(BuildParametrizedFunction(formula, "x"), nullptr) << formula;
                EXPECT_EQ(BuildParametrizedBinaryFunction(formula, "x"), nullptr) << formula;
            }
        });
}

TEST(ParametrizedFunction, BuilderFillsItsTargetAndUndoesFailedBuilds)
{
    TParametrizedFunction<IFunction> target;
    CParametrizedFunctionFormulaBuilder builder(&target, "t");
    EXPECT_EQ(builder.GetTarget(), &target);

    // A failure after parameters were met leaves the target as it was.
    Quietly(
        [&]
        {
            EXPECT_EQ(builder.Build("a + f(b) + m(c, t) + 5 % 2"), nullptr);
            EXPECT_EQ(builder.Build("a + f(b) + (m(c, t) + 'z')"), nullptr);
        });
    SParameterNames<IFunction> names = NamesOf(target);
    EXPECT_TRUE(names.values.empty());
    EXPECT_TRUE(names.functions.empty());
    EXPECT_TRUE(names.binaryFunctions.empty());
    EXPECT_FALSE(target.SetParameterValue("a", 1.0f));

    IFunction* function = builder.Build("a * t + f(t) + m(a, t)");
    ASSERT_NE(function, nullptr);
    target.SetFunction(function);
    EXPECT_EQ(target.GetFunction(), function);
    names = NamesOf(target);
    EXPECT_EQ(names.values, Strings{"a"});
    EXPECT_EQ(names.functions, Strings{"f"});
    EXPECT_EQ(names.binaryFunctions, Strings{"m"});
    ASSERT_EQ(target.GetValueParameters().at("a").size(), 2u); // one entry per occurrence
    EXPECT_TRUE(target.SetParameterValue("a", 2.0f));
    EXPECT_EQ(target.GetFunction()->Evaluate(3.0f), 6.0f + 3.0f + 2.5f);

    // Without a target the builder is its plain base.
    CParametrizedFunctionFormulaBuilder plain;
    Quietly([&] { EXPECT_EQ(plain.Build("a * t"), nullptr); });
    std::unique_ptr<IFunction> x(plain.Build("x + 1"));
    ASSERT_NE(x, nullptr);
    EXPECT_EQ(x->Evaluate(1.0f), 2.0f);
}

TEST(ParametrizedFunction, LongAndHostileNames)
{
    const std::string name(30000, 'n');
    const std::string formula = name + " * x + " + name + "(x)";
    std::unique_ptr<TIParametrizedFunction<IFunction>> f(BuildParametrizedFunction(formula.c_str(), "x"));
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(f->SetParameterValue(name.c_str(), 2.0f));
    EXPECT_TRUE(f->SetParameterFunction(name.c_str(), TFunction<&FL::Square>::GetSharedInstance()));
    EXPECT_EQ(f->GetFunction()->Evaluate(3.0f), 6.0f + 9.0f);

    // Many parameters, many occurrences.
    std::string sum = "p0";
    for (int i = 1; i < 300; ++i)
        sum += " + p" + std::to_string(i % 50);
    std::unique_ptr<TIParametrizedFunction<IConstant>> c(BuildParametrizedConstant(sum.c_str()));
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(NamesOf(*c).values.size(), 50u);
    for (int i = 0; i < 50; ++i)
        EXPECT_TRUE(c->SetParameterValue(("p" + std::to_string(i)).c_str(), 1.0f));
    EXPECT_EQ(c->GetFunction()->GetValue(), 300.0f);
}
