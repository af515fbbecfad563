/*
 * Checks the one-argument function objects made by TFunction, driven by a table that pairs a class
 * GUID with a library function, a prototype object and a factory check. The table tests compare
 * the value, the reported id, the clone and the factory's object with the row. Separate tests
 * cover the shared instances: their identity, their independence from clones, which classes offer
 * one, and first use from four threads at once. The table is built on first use and lives until
 * program exit, so its rows can hold raw prototype pointers.
 */
#include "Orvel/Math/BinaryFunction.h"
#include "Orvel/Math/Constant.h"
#include "Orvel/Math/Function.h"
#include "Orvel/Runtime/ObjectsFactory.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace
{

using namespace Orvel::Math;
namespace FL = Orvel::Math::FunctionsLibrary;
using Orvel::Runtime::CObjectsFactory;

// ---- one variable -------------------------------------------------------------

struct UnaryClass
{
    const char* guid;
    float (*f)(float);
    const IFunction* prototype;
    // Keeps the concrete class reachable from a row that otherwise knows its object only as an
    // IFunction.
    bool (*createsAsItself)();
};

// The factory's (C, C) entry gives a C.
template <class C> bool CreatesAsItself()
{
    // The cast checks nothing at run time, so the id comparison below is what shows that the right
    // class was built.
    C* object = static_cast<C*>(CObjectsFactory::GetInstance().Create(C::ClassGuid));
    // The null test comes first, so GetTypeId is not called when the factory returns nothing.
    const bool ok = object != nullptr && std::strcmp(object->GetTypeId(), C::ClassGuid) == 0;
    delete object;
    return ok;
}

// F is a template argument, not a run-time one, so each library function gets its own
// instantiation and thus its own static prototype. The returned row can therefore point at the
// prototype without owning it.
template <float (*F)(float)> UnaryClass Unary(const char* guid)
{
    static const TFunction<F> prototype;
    return {guid, F, &prototype, &CreatesAsItself<TFunction<F>>};
}

// Class GUIDs as stored documents hold them.
const std::vector<UnaryClass>& UnaryClasses()
{
    // A new row here must be matched by the expected count of 27 in the first test, which also
    // relies on no GUID being listed twice.
    static const std::vector<UnaryClass> classes = {
        Unary<&FL::Identity>("{83A9F6B1-2360-44f2-9EA2-C0A75A47A554}"),
        Unary<&FL::Negate>("{69196412-EAD8-45aa-B0F6-BD128B2E5E8E}"),
        Unary<&FL::Square>("{F31A0DDB-1670-420a-AA0B-4AED41271DBC}"),
        Unary<&FL::SquareRoot>("{9BA5267D-D300-4315-8C25-BDF46423F139}"),
        Unary<&FL::Exp>("{40211AEA-B310-4254-BE94-B7E5B99CE707}"),
        Unary<&FL::Log>("{7367BBAB-A156-48b9-A512-4F1912C56839}"),
        Unary<&FL::NormExp>("{FB1F81BF-F8E7-40ba-8EBE-403988A2E994}"),
        Unary<&FL::NormLog>("{94E073D9-BACD-49be-B08C-A70980F5E84E}"),
        Unary<&FL::NormExp1>("{8D0E0F88-5C79-4f48-AD24-1C6BE1A8904B}"),
        Unary<&FL::NormLog1>("{10DF14BD-357A-4458-905B-369AD2FD8B21}"),
        Unary<&FL::NormExp2>("{47C095AC-4502-4b60-97D3-B3D3F3A7A87A}"),
        Unary<&FL::NormLog2>("{716AB1B3-FEA8-4dec-B3EA-99B1CCDF852D}"),
        Unary<&FL::NormExp3>("{F9CA1474-22AE-400b-AFC8-D9A077738A81}"),
        Unary<&FL::NormLog3>("{7F4CF089-3DF2-40e4-83F3-736603B40160}"),
        Unary<&FL::TodB>("{9C5BC273-DBD2-4900-B2C7-BAA8A4284487}"),
        Unary<&FL::FromdB>("{18C4A2D7-BD79-486a-B12E-B21F32FBBF0F}"),
        Unary<&FL::Not>("{F6D3F1CB-9FC7-414e-A0EF-A5D60928AC52}"),
        Unary<&FL::Cos>("{8D84EA0E-1D78-4169-96A2-A6C37A8ACD46}"),
        Unary<&FL::Sin>("{50F1B4E0-13CD-42b1-AD49-4D63F0CF2432}"),
        Unary<&FL::Tan>("{4E0F4888-B561-4e5a-9563-315B667D1E18}"),
        Unary<&FL::Cosh>("{83C7C189-D7BB-4b92-899F-892D82545E44}"),
        Unary<&FL::Sinh>("{07429AE8-D018-4df8-B2F3-C9534773818F}"),
        Unary<&FL::Tanh>("{37350F24-0D6A-43ac-BAF2-EC78838DA237}"),
        Unary<&FL::Floor>("{D40F8690-718C-4618-8C0F-0557C0DE4093}"),
        Unary<&FL::Ceil>("{BC7532AE-67AC-4498-9173-B49FBADBBCD8}"),
        Unary<&FL::Round>("{D5FB4F0A-614D-422e-877F-87FB9894ADCB}"),
        Unary<&FL::Abs>("{7D162F87-5903-4052-9DE6-1A40211A5812}"),
    };
    return classes;
}

// The negative samples and zero are deliberate: they reach the edges of functions such as Log and
// TodB, which give NaN at -1 and minus infinity at 0.
const float kSamples[] = {-2.5f, -1.0f, -0.5f, 0.0f, 0.25f, 0.5f, 1.0f, 3.0f};

// NaN compares unequal to itself, so a plain == would reject two matching NaN results, as for Log
// at -1. The signs of zeros are not told apart here.
bool SameValue(float a, float b)
{
    return (std::isnan(a) && std::isnan(b)) || a == b;
}

TEST(Function, ObjectsEvaluateTheirLibraryFunctionAndReportTheirGuid)
{
    std::set<std::string> guids;
    for (const UnaryClass& c : UnaryClasses())
    {
        EXPECT_STREQ(c.prototype->GetTypeId(), c.guid);
        // 38 characters are 32 hex digits, 4 hyphens and 2 braces, so a digit lost or doubled in
        // the table shows up here.
        EXPECT_EQ(std::strlen(c.guid), 38u);
        // The set drops duplicates, so a GUID pasted into two rows would leave fewer than 27
        // entries.
        guids.insert(c.guid);
        for (float x : kSamples)
            EXPECT_TRUE(SameValue(c.prototype->Evaluate(x), c.f(x))) << c.guid << " x=" << x;
    }
    EXPECT_EQ(guids.size(), 27u);
}

TEST(Function, CloneIsAnIndependentObjectOfTheSameClass)
{
    for (const UnaryClass& c : UnaryClasses())
    {
        std::unique_ptr<IFunction> clone(c.prototype->Clone());
        // A fatal assertion, since the lines after it dereference the clone.
        ASSERT_NE(clone, nullptr);
        EXPECT_NE(clone.get(), c.prototype);
        EXPECT_STREQ(clone->GetTypeId(), c.guid);
        for (float x : kSamples)
            EXPECT_TRUE(SameValue(clone->Evaluate(x), c.f(x))) << c.guid;
    }
}

TEST(Function, FactoryCreatesEveryClassAsItselfAndAsIFunction)
{
    CObjectsFactory& factory = CObjectsFactory::GetInstance();
    for (const UnaryClass& c : UnaryClasses())
    {
        // The interface id given to Create and the type in the cast must name the same interface,
        // because nothing checks the cast itself.
        std::unique_ptr<IFunction> asInterface(
            static_cast<IFunction*>(factory.Create(c.guid, IFunction::InterfaceGuid)));
        ASSERT_NE(asInterface, nullptr) << c.guid;
        EXPECT_STREQ(asInterface->GetTypeId(), c.guid);
        EXPECT_TRUE(SameValue(asInterface->Evaluate(0.5f), c.f(0.5f)));

        EXPECT_TRUE(c.createsAsItself()) << c.guid;

        // An id that is known for one interface must still be refused for the others, and a null
        // interface id must give null too. The results need no delete because null is the only
        // accepted outcome.
        EXPECT_EQ(factory.Create(c.guid, IBinaryFunction::InterfaceGuid), nullptr);
        EXPECT_EQ(factory.Create(c.guid, IConstant::InterfaceGuid), nullptr);
        EXPECT_EQ(factory.Create(c.guid, nullptr), nullptr);
    }
}

// Ids are matched by exact characters. The registered text mixes cases ("44f2" beside "9EA2"), so
// neither the all-upper nor the all-lower spelling finds the class.
TEST(Function, FactoryRejectsGuidsInAnotherCase)
{
    CObjectsFactory& factory = CObjectsFactory::GetInstance();
    // "{83A9F6B1-2360-44f2-...}" with the lower-case letters raised.
    EXPECT_EQ(factory.Create("{83A9F6B1-2360-44F2-9EA2-C0A75A47A554}", IFunction::InterfaceGuid), nullptr);
    EXPECT_EQ(factory.Create("{83a9f6b1-2360-44f2-9ea2-c0a75a47a554}", IFunction::InterfaceGuid), nullptr);
}

TEST(Function, SharedInstancesAreUniqueAndClonesAreIndependent)
{
    const IFunction& identity = CIdentityFunction::GetSharedInstance();
    EXPECT_EQ(&identity, &CIdentityFunction::GetSharedInstance());
    EXPECT_NE(static_cast<const void*>(&identity),
              static_cast<const void*>(&TFunction<&FL::Negate>::GetSharedInstance()));
    std::unique_ptr<IFunction> clone(identity.Clone());
    ASSERT_NE(clone, nullptr);
    EXPECT_NE(clone.get(), &identity);
    EXPECT_EQ(clone->Evaluate(1.25f), 1.25f);
    // The clone is destroyed before the shared object is used again, to show that the two have no
    // common lifetime.
    clone.reset();
    EXPECT_EQ(identity.Evaluate(-4.0f), -4.0f);
    EXPECT_STREQ(TFunction<&FL::NormLog3>::GetSharedInstance().GetTypeId(),
                 "{7F4CF089-3DF2-40e4-83F3-736603B40160}");
}

// Turns the question of whether the call compiles into a compile-time bool. Without it the absence
// of GetSharedInstance could not be tested, as calling a missing member is a build error.
template <class T>
concept HasSharedInstance = requires
{
    T::GetSharedInstance();
};

// These checks run in the compiler, so a change that adds or removes a shared instance stops the
// build instead of failing a run. Among the two-argument classes, Module and Distance are expected
// to have none either.
TEST(Function, SharedInstancesExistForAllButFromdB)
{
    static_assert(HasSharedInstance<TFunction<&FL::Identity>>);
    static_assert(HasSharedInstance<TFunction<&FL::TodB>>);
    static_assert(!HasSharedInstance<TFunction<&FL::FromdB>>);
    static_assert(HasSharedInstance<TBinaryFunction<&FL::Average>>);
    static_assert(!HasSharedInstance<TBinaryFunction<&FL::Module>>);
    static_assert(!HasSharedInstance<TBinaryFunction<&FL::Distance>>);
}

TEST(Function, ConcurrentFirstUseAndEvaluation)
{
    // Each thread writes only its own element, so the arrays need no lock. They are read after the
    // joins.
    const IFunction* seen[4] = {};
    float values[4] = {};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back(
            [t, &seen, &values]
            {
                // No other test in this file asks for the NormExp2 shared instance, so the threads
                // can race to create it.
                const IFunction& f = TFunction<&FL::NormExp2>::GetSharedInstance();
                seen[t] = &f;
                float sum = 0.0f;
                for (int i = 0; i < 1000; ++i)
                    sum += f.Evaluate(0.5f);
                values[t] = sum;
            });
    for (std::thread& thread : threads)
        thread.join();
    for (int t = 1; t < 4; ++t)
    {
        // Equal addresses mean that one object was created. The sums can be compared exactly
        // because each thread adds the same 1000 values in the same order.
        EXPECT_EQ(seen[t], seen[0]);
        EXPECT_EQ(values[t], values[0]);
    }
}

} // namespace
