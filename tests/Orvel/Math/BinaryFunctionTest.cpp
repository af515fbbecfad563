#include "Orvel/Math/BinaryFunction.h"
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
namespace FL = Orvel::Math::FunctionsLibrary;
using Orvel::Runtime::CObjectsFactory;

struct BinaryClass
{
    const char* guid;
    float (*f)(float, float);
    const IBinaryFunction* prototype;
    bool (*createsAsItself)();
    const IBinaryFunction* shared; // null for the classes without a shared instance
};

template <class C> bool CreatesAsItself()
{
    C* object = static_cast<C*>(CObjectsFactory::GetInstance().Create(C::ClassGuid));
    const bool ok = object != nullptr && std::strcmp(object->GetTypeId(), C::ClassGuid) == 0;
    delete object;
    return ok;
}

template <float (*F)(float, float)> BinaryClass Binary(const char* guid)
{
    using C = TBinaryFunction<F>;
    static const C prototype;
    const IBinaryFunction* shared = nullptr;
    if constexpr (requires { C::GetSharedInstance(); })
        shared = &C::GetSharedInstance();
    return {guid, F, &prototype, &CreatesAsItself<C>, shared};
}

const std::vector<BinaryClass>& BinaryClasses()
{
    static const std::vector<BinaryClass> classes = {
        Binary<&FL::Average>("{9038848C-7E52-4f6e-AE4A-ED90434DA85A}"),
        Binary<&FL::Max>("{B48E24EF-CB0D-4bc6-B55E-370474A89CE7}"),
        Binary<&FL::Min>("{95C6E20A-3D3C-4087-AE9E-33900A0BE55C}"),
        Binary<&FL::Sum>("{A5E6BA89-DBC5-4659-BCAB-6CAD11C0FDB3}"),
        Binary<&FL::Difference>("{B32E9916-D75D-4a9f-B240-C07B49A87E16}"),
        Binary<&FL::Product>("{6CD1764A-CCA1-4872-B522-E5D286388A08}"),
        Binary<&FL::Power>("{F9BD87B6-6B43-4678-BF35-84EB34DC47C2}"),
        Binary<&FL::Division>("{B5669294-5F80-4c67-B405-5D4B61363532}"),
        Binary<&FL::Module>("{5300A115-1DD0-4694-B21A-6D6E1232AF8A}"),
        Binary<&FL::Distance>("{9704DD1D-629D-45ea-AB62-D54657D47EC9}"),
        Binary<&FL::Equality>("{63B8D979-D152-438a-87B6-B48231AA2B6E}"),
        Binary<&FL::NotEqual>("{BA4B3571-18B4-41af-90BE-C43889CFB186}"),
        Binary<&FL::LowerThan>("{A8DC6D2E-36B4-4c13-859A-A79594E40ABA}"),
        Binary<&FL::LowerThanEqual>("{AEE0F237-8EEC-43fc-B440-EFA3DC05AA2E}"),
        Binary<&FL::GreaterThan>("{7C4EE5B2-03D0-4d5c-A040-35E565535C0A}"),
        Binary<&FL::GreaterThanEqual>("{1840E00F-B2A7-46e7-B48B-79ECC2E61AEA}"),
        Binary<&FL::And>("{CB069C1A-0CF5-46e2-B43F-E0DDDCDC739F}"),
        Binary<&FL::Or>("{31547569-62DE-4f2d-817B-E272ACD7E188}"),
        Binary<&FL::X>("{665E9CCB-3130-40d1-A010-CF45501EF826}"),
        Binary<&FL::Y>("{5B8476AC-CC3B-4cd5-9F3B-3AB71CE7E2D0}"),
    };
    return classes;
}

const float kPairs[][2] = {{1.0f, 2.0f}, {2.0f, 2.0f}, {-3.0f, 0.5f}, {0.0f, -0.0f}, {4.0f, 9.0f}};

bool SameValue(float a, float b)
{
    return (std::isnan(a) && std::isnan(b)) || a == b;
}

TEST(BinaryFunction, ObjectsEvaluateTheirLibraryFunctionAndReportTheirGuid)
{
    std::set<std::string> guids;
    int sharedCount = 0;
    for (const BinaryClass& c : BinaryClasses())
    {
        EXPECT_STREQ(c.prototype->GetTypeId(), c.guid);
        guids.insert(c.guid);
        for (const auto& p : kPairs)
            EXPECT_TRUE(SameValue(c.prototype->Evaluate(p[0], p[1]), c.f(p[0], p[1]))) << c.guid;
        if (c.shared != nullptr)
        {
            ++sharedCount;
            EXPECT_STREQ(c.shared->GetTypeId(), c.guid);
        }
    }
    EXPECT_EQ(guids.size(), 20u);
    EXPECT_EQ(sharedCount, 18);
}

TEST(BinaryFunction, CloneOfASharedInstanceIsIndependent)
{
    for (const BinaryClass& c : BinaryClasses())
    {
        const IBinaryFunction* source = c.shared != nullptr ? c.shared : c.prototype;
        std::unique_ptr<IBinaryFunction> clone(source->Clone());
        ASSERT_NE(clone, nullptr);
        EXPECT_NE(clone.get(), source);
        EXPECT_STREQ(clone->GetTypeId(), c.guid);
        EXPECT_TRUE(SameValue(clone->Evaluate(3.0f, 4.0f), c.f(3.0f, 4.0f)));
        clone.reset();
        EXPECT_TRUE(SameValue(source->Evaluate(3.0f, 4.0f), c.f(3.0f, 4.0f)));
    }
    EXPECT_EQ(&CAverageFunction::GetSharedInstance(), &CAverageFunction::GetSharedInstance());
}

TEST(BinaryFunction, FactoryCreatesEveryClassAsItselfAndAsIBinaryFunction)
{
    CObjectsFactory& factory = CObjectsFactory::GetInstance();
    for (const BinaryClass& c : BinaryClasses())
    {
        std::unique_ptr<IBinaryFunction> created(
            static_cast<IBinaryFunction*>(factory.Create(c.guid, IBinaryFunction::InterfaceGuid)));
        ASSERT_NE(created, nullptr) << c.guid;
        EXPECT_STREQ(created->GetTypeId(), c.guid);
        EXPECT_TRUE(c.createsAsItself()) << c.guid;
        EXPECT_EQ(factory.Create(c.guid, IFunction::InterfaceGuid), nullptr);
        EXPECT_EQ(factory.Create(c.guid, IConstant::InterfaceGuid), nullptr);
    }
}

} // namespace
