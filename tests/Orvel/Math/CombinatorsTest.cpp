#include "Orvel/Math/AffineFunction.h"
#include "Orvel/Math/ConstFunctionValuesMux.h"
#include "Orvel/Math/ConstantFunction.h"
#include "Orvel/Math/Function.h"
#include "Orvel/Math/FunctionsComposition.h"
#include "Orvel/Math/IBinaryFunction.h"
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

// A function a x + b that counts how many of its objects are alive.
class CCountedFunction : public virtual IFunction
{
public:
    explicit CCountedFunction(int* alive, float a = 1.0f, float b = 0.0f) : m_alive(alive), m_a(a), m_b(b)
    {
        ++*m_alive;
    }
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
    const char* GetTypeId() const override { return "{00000000-0000-0000-0000-000000000000}"; }

private:
    int* m_alive;
    float m_a;
    float m_b;
};

const IFunction& Identity()
{
    return CIdentityFunction::GetSharedInstance();
}

const IFunction& SquareFn()
{
    return TFunction<&FL::Square>::GetSharedInstance();
}

const IFunction& NegateFn()
{
    return TFunction<&FL::Negate>::GetSharedInstance();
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

template <class C> bool CreatedFresh()
{
    CObjectsFactory& factory = CObjectsFactory::GetInstance();
    std::unique_ptr<IFunction> asInterface(
        static_cast<IFunction*>(factory.Create(C::ClassGuid, IFunction::InterfaceGuid)));
    std::unique_ptr<C> asItself(static_cast<C*>(factory.Create(C::ClassGuid)));
    return asInterface != nullptr && asItself != nullptr &&
           std::strcmp(asInterface->GetTypeId(), C::ClassGuid) == 0 &&
           std::strcmp(asItself->GetTypeId(), C::ClassGuid) == 0 &&
           asInterface->Evaluate(3.0f) == asItself->Evaluate(3.0f) &&
           factory.Create(C::ClassGuid, IBinaryFunction::InterfaceGuid) == nullptr;
}

TEST(Combinators, FactoryDefaults)
{
    EXPECT_TRUE(CreatedFresh<CFunctionsSum>());
    EXPECT_TRUE(CreatedFresh<CFunctionsProduct>());
    EXPECT_TRUE(CreatedFresh<CFunctionsDifference>());
    EXPECT_TRUE(CreatedFresh<CFunctionsDivision>());
    EXPECT_TRUE(CreatedFresh<CFunctionsComposition>());
    EXPECT_TRUE(CreatedFresh<CJoinedFunctions>());
    EXPECT_TRUE(CreatedFresh<CConstantFunction>());
    EXPECT_TRUE(CreatedFresh<CAffineFunction>());

    // Default states: empty lists, value 0, a = b = 0.
    std::unique_ptr<IFunction> sum(static_cast<IFunction*>(
        CObjectsFactory::GetInstance().Create(CFunctionsSum::ClassGuid, IFunction::InterfaceGuid)));
    EXPECT_EQ(sum->Evaluate(3.0f), 0.0f);
    std::unique_ptr<IFunction> composition(static_cast<IFunction*>(
        CObjectsFactory::GetInstance().Create(CFunctionsComposition::ClassGuid, IFunction::InterfaceGuid)));
    EXPECT_EQ(composition->Evaluate(3.0f), 3.0f);
    std::unique_ptr<IFunction> constant(static_cast<IFunction*>(
        CObjectsFactory::GetInstance().Create(CConstantFunction::ClassGuid, IFunction::InterfaceGuid)));
    EXPECT_EQ(constant->Evaluate(3.0f), 0.0f);
    std::unique_ptr<IFunction> affine(static_cast<IFunction*>(
        CObjectsFactory::GetInstance().Create(CAffineFunction::ClassGuid, IFunction::InterfaceGuid)));
    EXPECT_EQ(affine->Evaluate(3.0f), 0.0f);
}

TEST(FunctionsComposition, AppliesOperandsInSlotOrder)
{
    CFunctionsComposition squareThenNegate;
    Fill(squareThenNegate, {&SquareFn(), &NegateFn()});
    EXPECT_EQ(squareThenNegate.Evaluate(3.0f), -9.0f);
    CFunctionsComposition negateThenSquare;
    Fill(negateThenSquare, {&NegateFn(), &SquareFn()});
    EXPECT_EQ(negateThenSquare.Evaluate(3.0f), 9.0f);

    EXPECT_EQ(CFunctionsComposition().Evaluate(-1.5f), -1.5f);
    CFunctionsComposition holes(3, 0);
    EXPECT_EQ(holes.GetCount(), 3);
    EXPECT_EQ(holes.Evaluate(2.5f), 2.5f);
    holes.SetFunction(1, &NegateFn());
    EXPECT_EQ(holes.Evaluate(2.5f), -2.5f);
}

TEST(JoinedFunctions, PiecesBetweenJoinPoints)
{
    const CConstantFunction a(10.0f), b(20.0f), c(30.0f);
    CJoinedFunctions joined;
    Fill(joined, {&a, &b, &c});
    ASSERT_EQ(joined.GetJoinPointsCount(), 2);
    joined.SetJoinPointAt(0, 0.0f);
    joined.SetJoinPointAt(1, 1.0f);
    const struct
    {
        float x;
        float expected;
    } cases[] = {{-1.0f, 10.0f}, {0.0f, 10.0f}, {0.5f, 20.0f}, {1.0f, 20.0f}, {2.0f, 30.0f}};
    for (const auto& c : cases)
        EXPECT_EQ(joined.Evaluate(c.x), c.expected) << c.x;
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
    joined.SetCount(4);
    ASSERT_EQ(joined.GetJoinPointsCount(), 3);
    EXPECT_EQ(joined.GetJoinPointAt(0), 0.25f); // kept
    EXPECT_EQ(joined.GetJoinPointAt(2), 0.25f); // new points stay ascending
    joined.SetCount(2);
    EXPECT_EQ(joined.GetJoinPointsCount(), 1);
    EXPECT_EQ(joined.GetJoinPoint(), 0.25f);
    joined.SetCount(0);
    EXPECT_EQ(joined.GetJoinPointsCount(), 0);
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
    EXPECT_EQ(assigned.GetOwned(), 1);
    EXPECT_EQ(assigned.Evaluate(0.75f), 2.0f);
}

TEST(FunctionsAggregate, ShrinkingAnOwningListDestroysExactlyTheRemovedOperands)
{
    int alive = 0;
    {
        CFunctionsSum sum(0, 1);
        sum.SetCount(4);
        for (int i = 0; i < 4; ++i)
            sum.SetFunction(i, new CCountedFunction(&alive, 1.0f, float(i)));
        EXPECT_EQ(alive, 4);
        sum.SetCount(2);
        EXPECT_EQ(alive, 2);
        EXPECT_EQ(sum.Evaluate(1.0f), 1.0f + 2.0f);
        sum.SetCount(3); // a grown slot is null
        EXPECT_EQ(sum.GetFunction(2), nullptr);
        EXPECT_EQ(sum.Evaluate(1.0f), 3.0f);
        sum.SetFunction(0, new CCountedFunction(&alive)); // replaces and destroys slot 0
        EXPECT_EQ(alive, 2);
        sum.SetFunction(0, sum.GetFunction(0)); // the same operand again: kept
        EXPECT_EQ(alive, 2);
        EXPECT_EQ(sum.Evaluate(1.0f), 1.0f + 2.0f);
    }
    EXPECT_EQ(alive, 0);
}

TEST(FunctionsAggregate, ANonOwningListDestroysNothing)
{
    int alive = 0;
    std::vector<std::unique_ptr<CCountedFunction>> operands;
    for (int i = 0; i < 3; ++i)
        operands.emplace_back(new CCountedFunction(&alive));
    {
        CFunctionsProduct product;
        EXPECT_EQ(product.GetOwned(), 0);
        Fill(product, {operands[0].get(), operands[1].get(), operands[2].get()});
        product.SetCount(1);
        product.SetFunction(0, operands[1].get());
        product.ClearFunctions();
        EXPECT_EQ(product.GetCount(), 0);
        Fill(product, {operands[0].get(), operands[1].get()});
    }
    EXPECT_EQ(alive, 3);
}

TEST(FunctionsAggregate, SetFunctionOutsideTheListIsIgnored)
{
    int alive = 0;
    CFunctionsSum sum(2, 1);
    CCountedFunction outside(&alive);
    sum.SetFunction(2, &outside);
    sum.SetFunction(-1, &outside);
    EXPECT_EQ(sum.GetFunction(2), nullptr);
    EXPECT_EQ(sum.GetFunction(-1), nullptr);
    EXPECT_EQ(sum.GetFunction(0), nullptr);
    sum.SetCount(-3);
    EXPECT_EQ(sum.GetCount(), 0);
    EXPECT_EQ(alive, 1);
}

TEST(FunctionsAggregate, CopyOfANonOwningListOwnsClones)
{
    int alive = 0;
    auto* first = new CCountedFunction(&alive, 2.0f, 0.0f);
    auto* second = new CCountedFunction(&alive, 0.0f, 1.0f);
    auto* source = new CFunctionsSum();
    Fill(*source, {first, nullptr, second});
    CFunctionsSum copy(*source);
    std::unique_ptr<IFunction> clone(source->Clone());
    EXPECT_EQ(alive, 6);
    EXPECT_EQ(copy.GetOwned(), 1);
    EXPECT_EQ(copy.GetCount(), 3);
    EXPECT_EQ(copy.GetFunction(1), nullptr);
    EXPECT_NE(copy.GetFunction(0), first);
    delete source;
    delete first;
    delete second;
    EXPECT_EQ(alive, 4);
    EXPECT_EQ(copy.Evaluate(3.0f), 7.0f);
    EXPECT_EQ(clone->Evaluate(3.0f), 7.0f);
}

TEST(FunctionsAggregate, CloneOfANestedTreeOutlivesItsSource)
{
    auto* inner = new CFunctionsSum(0, 1);
    inner->SetCount(2);
    inner->SetFunction(0, SquareFn().Clone());
    inner->SetFunction(1, new CConstantFunction(1.0f));
    auto* outer = new CFunctionsComposition(2, 1);
    outer->SetFunction(0, inner);
    outer->SetFunction(1, NegateFn().Clone());
    std::unique_ptr<IFunction> clone(outer->Clone());
    delete outer;
    ASSERT_NE(clone, nullptr);
    EXPECT_STREQ(clone->GetTypeId(), CFunctionsComposition::ClassGuid);
    EXPECT_EQ(clone->Evaluate(2.0f), -5.0f);
}

TEST(FunctionsAggregate, AssignmentReplacesOperandsWithOwnedClones)
{
    int alive = 0;
    CFunctionsProduct target(1, 1);
    target.SetFunction(0, new CCountedFunction(&alive, 0.0f, 5.0f));
    CFunctionsProduct source;
    CCountedFunction a(&alive, 1.0f, 0.0f), b(&alive, 0.0f, 2.0f), c(&alive, 0.0f, 3.0f);
    Fill(source, {&a, &b, &c});
    EXPECT_EQ(alive, 4);
    target = source;
    EXPECT_EQ(alive, 6); // the old operand is gone, three clones came
    EXPECT_EQ(target.GetOwned(), 1);
    EXPECT_EQ(target.GetCount(), 3);
    EXPECT_NE(target.GetFunction(0), &a);
    EXPECT_EQ(target.Evaluate(2.0f), 12.0f);
}

TEST(FunctionsAggregate, AssignmentBetweenListsSharingOperandsIsSafe)
{
    int alive = 0;
    CFunctionsSum owner(1, 1);
    auto* shared = new CCountedFunction(&alive, 1.0f, 1.0f);
    owner.SetFunction(0, shared);
    CFunctionsSum borrower;
    Fill(borrower, {shared, shared});
    owner = borrower; // the operand the owner destroys is one the source refers to
    EXPECT_EQ(owner.GetCount(), 2);
    EXPECT_EQ(alive, 2);
    EXPECT_EQ(owner.Evaluate(1.0f), 4.0f);
    borrower.ClearFunctions();

    owner = owner; // self-assignment keeps everything
    EXPECT_EQ(owner.Evaluate(1.0f), 4.0f);
    EXPECT_EQ(alive, 2);
}

TEST(FunctionsAggregate, OwnedFlagCanBeSwitched)
{
    int alive = 0;
    CFunctionsSum sum;
    Fill(sum, {new CCountedFunction(&alive)});
    sum.SetOwned(1);
    EXPECT_EQ(sum.GetOwned(), 1);
    sum.ClearFunctions();
    EXPECT_EQ(alive, 0);
}

TEST(FunctionsAggregate, DuplicateHasTheConcreteType)
{
    CFunctionsDifference difference;
    Fill(difference, {&SquareFn(), &Identity()});
    std::unique_ptr<CFunctionsDifference> duplicate(difference.Duplicate());
    ASSERT_NE(duplicate, nullptr);
    EXPECT_EQ(duplicate->GetOwned(), 1);
    EXPECT_EQ(duplicate->Evaluate(3.0f), 6.0f);
    duplicate->SetCount(0);
    EXPECT_EQ(duplicate->Evaluate(3.0f), 0.0f);
    EXPECT_EQ(difference.Evaluate(3.0f), 6.0f);
}

TEST(FunctionsAggregate, ConcurrentEvaluation)
{
    CFunctionsSum sum;
    const CAffineFunction affine(2.0f, 1.0f);
    Fill(sum, {&SquareFn(), &affine});
    float results[4] = {};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back(
            [t, &sum, &results]
            {
                float last = 0.0f;
                for (int i = 0; i < 10000; ++i)
                    last = sum.Evaluate(3.0f);
                results[t] = last;
            });
    for (std::thread& thread : threads)
        thread.join();
    for (float r : results)
        EXPECT_EQ(r, 16.0f);
}

TEST(ConstantFunction, ValueAndClone)
{
    CConstantFunction constant(2.5f);
    EXPECT_EQ(constant.Evaluate(-100.0f), 2.5f);
    std::unique_ptr<IFunction> clone(constant.Clone());
    constant.SetValue(4.0f);
    EXPECT_EQ(constant.GetValue(), 4.0f);
    EXPECT_EQ(clone->Evaluate(0.0f), 2.5f);
}

TEST(AffineFunction, ValuesAndClone)
{
    const CAffineFunction affine(2.0f, 1.0f);
    EXPECT_EQ(affine.Evaluate(3.0f), 7.0f);
    EXPECT_EQ(affine.GetA(), 2.0f);
    EXPECT_EQ(affine.GetB(), 1.0f);
    const CAffineFunction zero;
    for (float x : {-3.0f, 0.0f, 10.0f})
        EXPECT_EQ(zero.Evaluate(x), 0.0f);
    std::unique_ptr<IFunction> clone(affine.Clone());
    EXPECT_EQ(clone->Evaluate(-1.0f), -1.0f);
}

// A read-only vector over an array of function pointers.
class CFunctionsArray : public virtual Orvel::Containers::TIConstValueVector<const IFunction&>
{
public:
    explicit CFunctionsArray(std::vector<const IFunction*> functions) : m_functions(std::move(functions)) {}
    int GetCount() const override { return static_cast<int>(m_functions.size()); }
    const IFunction& GetValue(int index) const override { return *m_functions[size_t(index)]; }

private:
    std::vector<const IFunction*> m_functions;
};

TEST(ConstFunctionValuesMux, ConcatenatesTwoVectors)
{
    const CConstantFunction f0(0.0f), f1(1.0f), g0(10.0f), g1(11.0f), g2(12.0f);
    const CFunctionsArray first({&f0, &f1});
    const CFunctionsArray second({&g0, &g1, &g2});
    const CConstFunctionValuesMux mux(first, second);
    EXPECT_EQ(mux.GetCount(), 5);
    EXPECT_EQ(&mux.GetValue(0), &f0);
    EXPECT_EQ(&mux.GetValue(1), &f1);
    EXPECT_EQ(&mux.GetValue(3), &g1);
    EXPECT_EQ(&mux.GetValue(4), &g2);

    const CFunctionsArray empty({});
    const CConstFunctionValuesMux secondOnly(empty, second);
    EXPECT_EQ(secondOnly.GetCount(), 3);
    EXPECT_EQ(&secondOnly.GetValue(0), &g0);
}

} // namespace
