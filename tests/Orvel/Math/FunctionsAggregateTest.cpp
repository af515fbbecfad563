/*
 * Tests the operand lists behind sum, difference, product and composition, above all who destroys
 * an operand and when. A list either owns its operands or only refers to them, as set by a flag;
 * copies, clones and assignment targets are expected to own fresh clones whatever the source did.
 * Most lifetime tests pass in CCountedFunction objects and compare a live-object counter after
 * each step. Evaluating the list afterwards shows that the surviving operands are the right ones.
 */
#include "Orvel/Math/AffineFunction.h"
#include "Orvel/Math/ConstantFunction.h"
#include "Orvel/Math/Function.h"
#include "Orvel/Math/FunctionsComposition.h"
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
    // The counter belongs to the test and must outlive each object that points to it, which is why
    // the tests declare it first.
    explicit CCountedFunction(int* alive, float a = 1.0f, float b = 0.0f) : m_alive(alive), m_a(a), m_b(b)
    {
        ++*m_alive;
    }
    // Written out because the implicit copy constructor would not count the new object, while the
    // destructor would still subtract it. Clone goes through here, so clones share the counter of
    // their source.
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
    // The slots must exist before they are filled, since SetFunction ignores an index outside the
    // list.
    list.SetCount(static_cast<int>(operands.size()));
    int i = 0;
    for (const IFunction* f : operands)
        list.SetFunction(i++, f);
}

TEST(FunctionsAggregate, ShrinkingAnOwningListDestroysExactlyTheRemovedOperands)
{
    int alive = 0;
    {
        // The constructor arguments are the slot count and the owned flag: an empty list that will
        // delete what it is given.
        CFunctionsSum sum(0, 1);
        sum.SetCount(4);
        for (int i = 0; i < 4; ++i)
            sum.SetFunction(i, new CCountedFunction(&alive, 1.0f, float(i)));
        EXPECT_EQ(alive, 4);
        sum.SetCount(2);
        EXPECT_EQ(alive, 2);
        // The operands left are x + 0 and x + 1, so x = 1 gives 1 + 2 = 3. Had the wrong end been
        // cut, the sum would differ.
        EXPECT_EQ(sum.Evaluate(1.0f), 1.0f + 2.0f);
        sum.SetCount(3); // a grown slot is null
        EXPECT_EQ(sum.GetFunction(2), nullptr);
        // The null slot adds nothing, so the sum stays 3.
        EXPECT_EQ(sum.Evaluate(1.0f), 3.0f);
        sum.SetFunction(0, new CCountedFunction(&alive)); // replaces and destroys slot 0
        EXPECT_EQ(alive, 2);
        // Deleting the old operand before noticing that it is also the new one would leave the
        // slot pointing at a destroyed object.
        sum.SetFunction(0, sum.GetFunction(0)); // the same operand again: kept
        EXPECT_EQ(alive, 2);
        EXPECT_EQ(sum.Evaluate(1.0f), 1.0f + 2.0f);
    }
    EXPECT_EQ(alive, 0);
}

TEST(FunctionsAggregate, ANonOwningListDestroysNothing)
{
    int alive = 0;
    // Declared outside the inner scope, so the operands are still alive when the list is destroyed
    // and the count of 3 covers that step too.
    std::vector<std::unique_ptr<CCountedFunction>> operands;
    for (int i = 0; i < 3; ++i)
        operands.emplace_back(new CCountedFunction(&alive));
    {
        CFunctionsProduct product;
        EXPECT_EQ(product.GetOwned(), 0);
        Fill(product, {operands[0].get(), operands[1].get(), operands[2].get()});
        // Shrinking, replacing, clearing and destruction are the points at which an owning list
        // would delete; each is passed through once here.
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
    // This object lives on the stack while the list owns its operands, so storing it would end in
    // a delete of a stack object.
    CCountedFunction outside(&alive);
    sum.SetFunction(2, &outside);
    sum.SetFunction(-1, &outside);
    EXPECT_EQ(sum.GetFunction(2), nullptr);
    EXPECT_EQ(sum.GetFunction(-1), nullptr);
    EXPECT_EQ(sum.GetFunction(0), nullptr);
    // A negative count is treated as zero.
    sum.SetCount(-3);
    EXPECT_EQ(sum.GetCount(), 0);
    EXPECT_EQ(alive, 1);
}

// Two originals, two clones in the copy and two in the cloned list make 6; the null slot stays
// null and adds no object. Deleting the originals leaves 4, and the copies still give 2 * 3 + 1 =
// 7.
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

// Owning lists are nested, so deleting outer also deletes inner and its operands. The clone has to
// be deep to survive that: at x = 2 it gives -(2 * 2 + 1) = -5.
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
    // The clones multiply to x * 2 * 3, which is 12 at x = 2.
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
    // The new clones must be made before the old operands are destroyed, or the source would be
    // cloned through dangling pointers. Afterwards shared is gone and two clones remain, each
    // giving 1 + 1 = 2 at x = 1.
    owner = borrower; // the operand the owner destroys is one the source refers to
    EXPECT_EQ(owner.GetCount(), 2);
    EXPECT_EQ(alive, 2);
    EXPECT_EQ(owner.Evaluate(1.0f), 4.0f);
    // The borrower still refers to the destroyed operand, so it is emptied before anything could
    // evaluate it.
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
    // The flag is set after the operand was stored, yet decides its fate: what counts is the value
    // at the time of clearing.
    sum.SetOwned(1);
    EXPECT_EQ(sum.GetOwned(), 1);
    sum.ClearFunctions();
    EXPECT_EQ(alive, 0);
}

TEST(FunctionsAggregate, DuplicateHasTheConcreteType)
{
    CFunctionsDifference difference;
    Fill(difference, {&SquareFn(), &Identity()});
    // Duplicate returns the concrete type, so no cast is needed here, unlike with Clone, whose
    // result the other tests hold as IFunction.
    std::unique_ptr<CFunctionsDifference> duplicate(difference.Duplicate());
    ASSERT_NE(duplicate, nullptr);
    EXPECT_EQ(duplicate->GetOwned(), 1);
    EXPECT_EQ(duplicate->Evaluate(3.0f), 6.0f);
    // Emptying the duplicate deletes only its own clones. An empty difference gives 0, and the
    // original still gives 9 - 3 = 6.
    duplicate->SetCount(0);
    EXPECT_EQ(duplicate->Evaluate(3.0f), 0.0f);
    EXPECT_EQ(difference.Evaluate(3.0f), 6.0f);
}

// Four threads evaluate one list that nobody changes meanwhile. At x = 3 the result is 9 + (2 * 3
// + 1) = 16, and each thread stores it in its own element.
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

} // namespace
