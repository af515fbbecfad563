// The formula function algebra: combinations, compositions, proxies and the
// constant surface; evaluation, ownership, cloning, stored forms, factory.

#include "Orvel/Math/BinaryFunction.h"
#include "Orvel/Math/BinaryFunctionComposition.h"
#include "Orvel/Math/Constant.h"
#include "Orvel/Math/ConstantBinaryFunction.h"
#include "Orvel/Math/ConstantComposition.h"
#include "Orvel/Math/ConstantFunction.h"
#include "Orvel/Math/Function.h"
#include "Orvel/Math/FunctionProxy.h"
#include "Orvel/Math/FunctionsCombination.h"
#include "Orvel/Runtime/ObjectsFactory.h"
#include "Orvel/Serialization/MemDataObject.h"
#include "Orvel/Serialization/TypeSerializer.h"
#include "Orvel/Serialization/XmlDataObject.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace
{

using namespace Orvel::Math;
namespace FL = Orvel::Math::FunctionsLibrary;
using Orvel::Runtime::CObjectsFactory;
using Orvel::Serialization::CMemDataObject;
using Orvel::Serialization::CTypeSerializer;
using Orvel::Serialization::CXmlDataObject;
using Orvel::Serialization::ISerialize;
using Orvel::Serialization::ITypeSerializable;
using Orvel::Serialization::IWriteDataStream;
using Orvel::Serialization::TRuntimeDeSerializer;

// Expected result of the float division 1 / 0 in the evaluation table.
const float kInf = std::numeric_limits<float>::infinity();

// Gives the shared instance for F. It is borrowed, so it goes into a combination, composition or
// proxy with the owned flag 0; with 1 the holder would destroy an object that other code still
// uses.
template <float (*F)(float)> const IFunction& Shared()
{
    return TFunction<F>::GetSharedInstance();
}
// The two-argument counterpart of Shared, under the same borrowing rule.
template <float (*F)(float, float)> const IBinaryFunction& SharedBinary()
{
    return TBinaryFunction<F>::GetSharedInstance();
}
// Makes a fresh object by cloning the shared one. The caller owns it, and in these tests hands it
// to a holder that takes ownership, usually with the flag 1.
template <float (*F)(float)> IFunction* NewF()
{
    return TFunction<F>::GetSharedInstance().Clone();
}
// Like NewF for functions of two arguments, mostly used for the combine function, which has to be
// owned whenever the operands are, because one flag covers all three.
template <float (*F)(float, float)> IBinaryFunction* NewB()
{
    return TBinaryFunction<F>::GetSharedInstance().Clone();
}

// A function a x + b that counts its living objects.
class CCountedFunction : public virtual IFunction
{
public:
    // The defaults a = 1 and b = 0 make it the identity. The counter is held by pointer and is
    // written again by the destructor, so it must outlive the object and its clones.
    explicit CCountedFunction(int* alive, float a = 1.0f, float b = 0.0f) : m_alive(alive), m_a(a), m_b(b)
    {
        ++*m_alive;
    }
    // Copies have to count themselves as well: the destructor decrements for every object, so an
    // uncounted copy would make the total too low.
    CCountedFunction(const CCountedFunction& other)
        : IFunction(), m_alive(other.m_alive), m_a(other.m_a), m_b(other.m_b)
    {
        ++*m_alive;
    }
    ~CCountedFunction() override { --*m_alive; }

    // With a = 2 and b = 0, Evaluate(4) gives 2 * 4 + 0 = 8.
    float Evaluate(float x) const override { return m_a * x + m_b; }
    // Goes through the counting copy constructor, which is how the tests see how many operands a
    // clone has copied.
    IFunction* Clone() const override { return new CCountedFunction(*this); }
    // Stores no fields yet reports success, so a and b would be lost in a round trip. Use this
    // class for ownership checks, not for stored forms.
    bool Serialize(IWriteDataStream&) const override { return true; }
    bool DeSerialize(const Orvel::Serialization::IReadDataStream&) override { return true; }
    const char* GetTypeId() const override { return "{00000000-0000-0000-0000-000000000001}"; }

private:
    // Shared by an object and its copies, not owned by them.
    int* m_alive;
    float m_a;
    float m_b;
};

// A surface that counts its living objects: x - y.
class CCountedBinaryFunction : public virtual IBinaryFunction
{
public:
    // Same counting scheme as CCountedFunction: one up for construction and for copying, one down
    // for destruction.
    explicit CCountedBinaryFunction(int* alive) : m_alive(alive) { ++*m_alive; }
    CCountedBinaryFunction(const CCountedBinaryFunction& other) : IBinaryFunction(), m_alive(other.m_alive)
    {
        ++*m_alive;
    }
    ~CCountedBinaryFunction() override { --*m_alive; }

    // Not symmetric, so swapped arguments show up in the result: (5, 2) gives 3, while (2, 5)
    // would give -3.
    float Evaluate(float x, float y) const override { return x - y; }
    IBinaryFunction* Clone() const override { return new CCountedBinaryFunction(*this); }
    bool Serialize(IWriteDataStream&) const override { return true; }
    bool DeSerialize(const Orvel::Serialization::IReadDataStream&) override { return true; }
    const char* GetTypeId() const override { return "{00000000-0000-0000-0000-000000000002}"; }

private:
    int* m_alive;
};

// Writes object as the type-tagged field "f" of a memory stream (through the
// memory object's own stored form too) and reads it back through I.
template <class I> std::unique_ptr<I> RoundTrip(const I& object, bool* readOk = nullptr)
{
    // The tagged writer refers to the object by pointer, so the object must stay alive until the
    // write is done.
    CMemDataObject stream;
    const CTypeSerializer writer(&object);
    EXPECT_TRUE(stream.WriteObject("f", writer));
    CMemDataObject reread;
    {
        // The stream is nested as a field of a second stream and read out again. The holder is
        // gone before the field "f" is read, so the reread stream has to stand on its own data.
        CMemDataObject holder;
        EXPECT_TRUE(holder.WriteObject("doc", stream));
        EXPECT_TRUE(holder.ReadObject("doc", reread));
    }
    // The reader creates the object from its stored type id and owns it until Detach hands it
    // over.
    TRuntimeDeSerializer<I> reader;
    const bool ok = reread.ReadObject("f", reader);
    if (readOk != nullptr)
        *readOk = ok;
    // After a failed read the result is null, so callers assert on the flag or the pointer before
    // they use the object.
    return std::unique_ptr<I>(reader.Detach());
}

// The text of a "Preset" document holding object as the type-tagged field "f".
std::string WriteDocument(const ITypeSerializable* object)
{
    // A null object is accepted by the tagged writer, which stores it as a null field.
    CXmlDataObject document("Preset");
    const CTypeSerializer writer(object);
    EXPECT_TRUE(document.WriteObject("f", writer));
    // SaveToText allocates the buffer and leaves it to the caller, so it is copied into the string
    // and then released with delete[].
    char* text = nullptr;
    EXPECT_TRUE(document.SaveToText(text));
    // A null buffer would make an undefined std::string, hence the fallback; delete[] on null does
    // nothing.
    std::string result = text != nullptr ? text : "";
    delete[] text;
    return result;
}

// Reads the field "f" of a document text through I; null when the text does
// not load or the field cannot be read.
template <class I> std::unique_ptr<I> ReadDocument(const std::string& text, bool& ok)
{
    CXmlDataObject document("Preset");
    // Set before loading, so that the early return for unreadable text also reports false.
    ok = false;
    if (!document.LoadFromText(text.c_str(), static_cast<int32_t>(text.size())))
        return nullptr;
    // As in RoundTrip, the tagged reader picks the class from the stored type and gives up
    // ownership through Detach.
    TRuntimeDeSerializer<I> reader;
    ok = document.ReadObject("f", reader);
    return std::unique_ptr<I>(reader.Detach());
}

// The same check as RoundTrip, but through XML text, so floats have to survive being printed and
// parsed.
template <class I> std::unique_ptr<I> XmlRoundTrip(const I& object, bool& ok)
{
    return ReadDocument<I>(WriteDocument(&object), ok);
}

// Writes fields through a callback: builds stored forms by hand.
class CFieldsWriter : public virtual ISerialize
{
public:
    // Takes the callback by value and moves it in. Whatever the callback captures by pointer or
    // reference must still be alive when Serialize runs.
    explicit CFieldsWriter(std::function<bool(IWriteDataStream&)> write) : m_write(std::move(write)) {}
    // The callback's result is the result of the write. The callbacks chain their writes with &&,
    // so the first failed write stops the rest and is reported.
    bool Serialize(IWriteDataStream& stream) const override { return m_write(stream); }

private:
    std::function<bool(IWriteDataStream&)> m_write;
};

// Stores an object the regular way, with its type tag. Tests use it for the intact fields next to
// a damaged one; a null object gives a stored null.
bool WriteTagged(IWriteDataStream& stream, const char* name, const ITypeSerializable* object)
{
    const CTypeSerializer field(object);
    return stream.WriteObject(name, field);
}

// Writes the tagged layout by hand (isNull, type, content) with a type of the caller's choice and
// an empty content. Since the other parts are present, a failed read points to the type alone.
bool WriteTaggedType(IWriteDataStream& stream, const char* name, const char* type)
{
    // The type text is captured as a pointer, not copied, so it has to stay valid during the
    // write.
    return stream.WriteObject(
        name, CFieldsWriter(
                  [type](IWriteDataStream& s)
                  {
                      return s.WriteBool("isNull", false) && s.WriteString("type", type) &&
                             s.WriteObject("content", CFieldsWriter([](IWriteDataStream&) { return true; }));
                  }));
}

} // namespace

// ---- evaluation ------------------------------------------------------------

TEST(FormulaAlgebra, CombinationsAndCompositionsEvaluateAsTheirOperands)
{
    // Each row holds a callable instead of a ready value, so the whole tree is built, evaluated
    // and destroyed while its own row is checked.
    const struct
    {
        const char* what;
        std::function<float()> value;
        float expected;
    } cases[] = {
        {"x * x at 3",
         []
         {
             // The last argument 1 passes ownership of both operands and the combine function; the
             // temporary destroys them at the end of the expression. Here 3 * 3 = 9.
             return CFunctionsCombination(NewF<&FL::Identity>(), NewF<&FL::Identity>(), NewB<&FL::Product>(),
                                          1)
                 .Evaluate(3.0f);
         },
         9.0f},
        {"x + 1 at 3",
         []
         {
             // A constant function ignores x, so this gives 3 + 1 = 4.
             return CFunctionsCombination(NewF<&FL::Identity>(), new CConstantFunction(1.0f),
                                          NewB<&FL::Sum>(), 1)
                 .Evaluate(3.0f);
         },
         4.0f},
        {"borrowed x - x^2 at 3",
         []
         {
             // Flag 0 with shared instances: the temporary must leave them alive for the other
             // cases. The result is 3 - 9 = -6; operands taken in reverse would give 6.
             return CFunctionsCombination(&Shared<&FL::Identity>(), &Shared<&FL::Square>(),
                                          &SharedBinary<&FL::Difference>(), 0)
                 .Evaluate(3.0f);
         },
         -6.0f},
        {"2 ^ 3",
         [] {
             // Power is not symmetric: 2 ^ 3 is 8, whereas 3 ^ 2 would be 9.
             return CConstantsCombination(new CConstant(2.0f), new CConstant(3.0f), NewB<&FL::Power>(), 1)
                 .GetValue();
         },
         8.0f},
        {"1 / 0",
         []
         {
             // A zero divisor is not caught or replaced; the float infinity comes through
             // unchanged.
             return CConstantsCombination(new CConstant(1.0f), new CConstant(0.0f), NewB<&FL::Division>(), 1)
                 .GetValue();
         },
         kInf},
        {"x - y at (1, 2)",
         []
         {
             // Both operand surfaces receive the same point (x, y), and their results go to the
             // combine function: X gives 1, Y gives 2, and 1 - 2 = -1.
             return CBinaryFunctionsCombination(NewB<&FL::X>(), NewB<&FL::Y>(), NewB<&FL::Difference>(), 1)
                 .Evaluate(1.0f, 2.0f);
         },
         -1.0f},
        {"x * y at (2, 5)",
         []
         {
             return CBinaryFunctionsCombination(NewB<&FL::X>(), NewB<&FL::Y>(), NewB<&FL::Product>(), 1)
                 .Evaluate(2.0f, 5.0f);
         },
         10.0f},
        {"-(4)", [] { return CConstantComposition(NewF<&FL::Negate>(), new CConstant(4.0f)).GetValue(); },
         -4.0f},
        {"abs(x - y) at (1, 3)",
         [] {
             // The inner surface is evaluated first and its result is fed to the outer function: 1
             // - 3 = -2, then abs gives 2.
             return CBinaryFunctionComposition(NewF<&FL::Abs>(), NewB<&FL::Difference>(), 1)
                 .Evaluate(1.0f, 3.0f);
         },
         2.0f},
        {"abs(x - y) at (3, 1)",
         []
         {
             // The borrowed form of the same composition, with the point mirrored: 3 - 1 = 2 is
             // left unchanged by abs.
             return CBinaryFunctionComposition(&Shared<&FL::Abs>(), &SharedBinary<&FL::Difference>(), 0)
                 .Evaluate(3.0f, 1.0f);
         },
         2.0f},
        {"new proxy at 5", [] { return CFunctionProxy().Evaluate(5.0f); }, 5.0f},
        {"new binary proxy at (1, 2)", [] { return CBinaryFunctionProxy().Evaluate(1.0f, 2.0f); }, 1.5f},
        {"constant surface 2.5", [] { return CConstantBinaryFunction(2.5f).Evaluate(-7.0f, 1e6f); }, 2.5f},
    };
    // The last three rows cover default state: a new proxy is the identity (5 gives 5), a new
    // binary proxy the average ((1 + 2) / 2 = 1.5), and a constant surface ignores its point.
    for (const auto& c : cases)
        EXPECT_EQ(c.value(), c.expected) << c.what;
}

// Pins the argument position of the operands, using combine functions that are not symmetric. The
// order in time in which the operands run is not observed.
TEST(FormulaAlgebra, FirstOperandIsEvaluatedFirst)
{
    // The combine function receives (first, second) as (x, y).
    CFunctionsCombination lower(new CConstantFunction(1.0f), new CConstantFunction(2.0f),
                                NewB<&FL::LowerThan>(), 1);
    // The operands are 1 and 2 whatever x is, so the comparison is 1 < 2 and yields 1.
    EXPECT_EQ(lower.Evaluate(0.0f), 1.0f);
    CConstantsCombination difference(new CConstant(10.0f), new CConstant(3.0f), NewB<&FL::Difference>(), 1);
    // 10 - 3 = 7; with the operands swapped it would be -7.
    EXPECT_EQ(difference.GetValue(), 7.0f);
}

// SetFunction takes the target and an owned flag. An owned target is destroyed when it is
// replaced, a borrowed one is just let go.
TEST(FormulaAlgebra, ProxySetFunctionReplacesAndDestroysOwnedTargets)
{
    CFunctionProxy proxy;
    // A new proxy already points to the shared identity, so there is a target to evaluate before
    // any SetFunction call, and the flag must be false to keep that instance alive.
    EXPECT_EQ(proxy.GetFunction(), &Shared<&FL::Identity>());
    EXPECT_FALSE(proxy.IsFunctionOwned());

    // Replaces the borrowed default by an owned object; 4 squared is 16.
    proxy.SetFunction(NewF<&FL::Square>(), 1);
    EXPECT_EQ(proxy.Evaluate(4.0f), 16.0f);

    int alive = 0;
    proxy.SetFunction(new CCountedFunction(&alive, 2.0f), 1);
    // One living object means that the proxy took the pointer itself and made no copy.
    EXPECT_EQ(alive, 1);
    EXPECT_EQ(proxy.Evaluate(4.0f), 8.0f);
    proxy.SetFunction(&Shared<&FL::Negate>(), 0); // destroys the owned counted function
    EXPECT_EQ(alive, 0);
    EXPECT_EQ(proxy.Evaluate(4.0f), -4.0f);

    // A borrowed target survives being replaced.
    CCountedFunction borrowed(&alive);
    // This target lives on the stack, so the flag has to be 0: deleting it would be undefined
    // behaviour.
    proxy.SetFunction(&borrowed, 0);
    // The proxy was declared before both the counter and the borrowed function and so is destroyed
    // after them. Resetting it here means it no longer refers to either at that time.
    proxy.SetFunction(nullptr, 0);
    EXPECT_EQ(alive, 1);
    EXPECT_EQ(proxy.Evaluate(3.0f), 3.0f); // no target: the identity

    CBinaryFunctionProxy binary;
    // The default target of the binary proxy is the shared average, not an identity.
    EXPECT_EQ(binary.GetFunction(), &SharedBinary<&FL::Average>());
    int aliveBinary = 0;
    binary.SetFunction(new CCountedBinaryFunction(&aliveBinary), 1);
    EXPECT_EQ(binary.Evaluate(5.0f, 2.0f), 3.0f);
    // Replacing the counted surface destroys it while its counter is still in scope; the counter
    // was declared after the proxy and would go first at the end of the test.
    binary.SetFunction(NewB<&FL::Max>(), 1);
    EXPECT_EQ(aliveBinary, 0);
    EXPECT_EQ(binary.Evaluate(5.0f, 2.0f), 5.0f);
}

// A constant surface gives its value at any point, starts at 0, and can be changed in place.
TEST(FormulaAlgebra, SetValueOfConstantSurface)
{
    CConstantBinaryFunction constant;
    EXPECT_EQ(constant.Evaluate(1.0f, 2.0f), 0.0f);
    constant.SetValue(-3.5f);
    EXPECT_EQ(constant.GetValue(), -3.5f);
    EXPECT_EQ(constant.Evaluate(1.0f, 2.0f), -3.5f);
    // Cloned between two SetValue calls: the clone keeps -3.5 although the source then moves to 1.
    std::unique_ptr<IBinaryFunction> clone(constant.Clone());
    constant.SetValue(1.0f);
    EXPECT_EQ(clone->Evaluate(0.0f, 0.0f), -3.5f);
}

// ---- ownership and cloning --------------------------------------------------

TEST(FormulaAlgebra, OwnedOperandsAreDestroyedBorrowedOnesAreNot)
{
    // Declared ahead of everything that counts into it, so it is still valid when the last counted
    // object goes.
    int alive = 0;
    {
        CFunctionsCombination owned(new CCountedFunction(&alive), new CCountedFunction(&alive),
                                    NewB<&FL::Sum>(), 1);
        // Two objects for two operands: the constructor keeps the pointers it was given and does
        // not clone them.
        EXPECT_EQ(alive, 2);
    }
    EXPECT_EQ(alive, 0);

    // Each counts once; these two are the base of 2 that the later checks return to.
    CCountedFunction a(&alive);
    CCountedFunction b(&alive);
    {
        CFunctionsCombination borrowed(&a, &b, &SharedBinary<&FL::Sum>(), 0);
        // Both operands are the identity, so the sum at 2 is 2 + 2 = 4.
        EXPECT_EQ(borrowed.Evaluate(2.0f), 4.0f);
    }
    // The combination is gone, but its borrowed operands are still counted.
    EXPECT_EQ(alive, 2);

    {
        // This constructor has no owned flag and takes both parts over. The value is 3 * 2 + 0 =
        // 6, and the count is a, b and the composition's own function.
        CConstantComposition composition(new CCountedFunction(&alive, 3.0f), new CConstant(2.0f));
        EXPECT_EQ(composition.GetValue(), 6.0f);
        EXPECT_EQ(alive, 3);
    }
    EXPECT_EQ(alive, 2);

    int aliveBinary = 0;
    {
        // Owned and borrowed compositions live side by side, so their destruction in one scope
        // must remove the two counted parts of the first and leave a alone.
        CBinaryFunctionComposition owned(new CCountedFunction(&alive),
                                         new CCountedBinaryFunction(&aliveBinary), 1);
        CBinaryFunctionComposition borrowed(&a, &SharedBinary<&FL::Sum>(), 0);
        // The identity of 5 - 1 is 4; the borrowed one gives the identity of 5 + 1, which is 6.
        EXPECT_EQ(owned.Evaluate(5.0f, 1.0f), 4.0f);
        EXPECT_EQ(borrowed.Evaluate(5.0f, 1.0f), 6.0f);
    }
    EXPECT_EQ(alive, 2);
    EXPECT_EQ(aliveBinary, 0);
}

// A clone copies all its parts and owns them, even if the source merely borrowed its own. It may
// therefore outlive the source and the source's operands.
TEST(FormulaAlgebra, ClonesOwnTheirWholeTree)
{
    int alive = 0;
    // Declared outside the inner scope, to be evaluated after the source and its operands are
    // gone.
    std::unique_ptr<IFunction> clone;
    {
        // The functions are 2x and x + 1, different enough to show a mix-up of operands in the
        // clone.
        CCountedFunction first(&alive, 2.0f);
        CCountedFunction second(&alive, 1.0f, 1.0f);
        CFunctionsCombination borrowed(&first, &second, &SharedBinary<&FL::Product>(), 0);
        clone.reset(borrowed.Clone());
        ASSERT_NE(clone, nullptr);
        // Two originals and two copies. A clone that shared its operands would leave the count at
        // 2.
        EXPECT_EQ(alive, 4);
        // The cast also checks the class of the clone: it gives null if Clone returned something
        // else.
        auto* combination = dynamic_cast<const CFunctionsCombination*>(clone.get());
        ASSERT_NE(combination, nullptr);
        // The source had the flag 0. The clone must have 1, or its copied operands would leak.
        EXPECT_EQ(combination->GetOwned(), 1);
        EXPECT_NE(combination->GetFirst(), &first);
        // The combine function is copied too; as an owned part it would otherwise be destroyed
        // together with the clone while being the shared instance.
        EXPECT_NE(combination->GetCombineFunction(), &SharedBinary<&FL::Product>());
    }
    EXPECT_EQ(alive, 2);                     // the source's operands are gone, the clones live
    EXPECT_EQ(clone->Evaluate(3.0f), 24.0f); // (2 * 3) * (3 + 1)
    // Dropping the clone has to bring the count to zero, which shows that it destroyed both
    // copies.
    clone.reset();
    EXPECT_EQ(alive, 0);

    // Compositions and proxies clone their held objects, shared ones too.
    CBinaryFunctionComposition composition; // shared identity over shared average
    // Different addresses below mean that even the shared defaults are copied; the value stays the
    // identity of the average, (1 + 2) / 2 = 1.5.
    std::unique_ptr<IBinaryFunction> compositionClone(composition.Clone());
    auto* copied = dynamic_cast<const CBinaryFunctionComposition*>(compositionClone.get());
    ASSERT_NE(copied, nullptr);
    EXPECT_NE(copied->GetFunction(), &Shared<&FL::Identity>());
    EXPECT_NE(copied->GetBinaryFunction(), &SharedBinary<&FL::Average>());
    EXPECT_EQ(copied->Evaluate(1.0f, 2.0f), 1.5f);

    CFunctionProxy proxy;
    proxy.SetFunction(new CCountedFunction(&alive, 5.0f), 1);
    std::unique_ptr<IFunction> proxyClone(proxy.Clone());
    // One function in the proxy and one in its clone.
    EXPECT_EQ(alive, 2);
    // Destroys the proxy's own target only. The clone's copy remains and still gives 5 * 2 = 10.
    proxy.SetFunction(nullptr, 0);
    EXPECT_EQ(alive, 1);
    EXPECT_EQ(proxyClone->Evaluate(2.0f), 10.0f);

    CConstantsCombination constants(new CConstant(2.0f), new CConstant(5.0f), NewB<&FL::Max>(), 1);
    std::unique_ptr<IConstant> constantsClone(constants.Clone());
    // The larger of 2 and 5.
    EXPECT_EQ(constantsClone->GetValue(), 5.0f);
    CConstantComposition constantComposition(NewF<&FL::Square>(), new CConstant(3.0f));
    std::unique_ptr<IConstant> compositionOfConstantClone(constantComposition.Clone());
    // Square applied to the constant 3.
    EXPECT_EQ(compositionOfConstantClone->GetValue(), 9.0f);
    CBinaryFunctionsCombination surfaces(NewB<&FL::X>(), NewB<&FL::Y>(), NewB<&FL::Power>(), 1);
    std::unique_ptr<IBinaryFunction> surfacesClone(surfaces.Clone());
    // X gives 2 and Y gives 3, so the cloned surface computes 2 ^ 3 = 8.
    EXPECT_EQ(surfacesClone->Evaluate(2.0f, 3.0f), 8.0f);
}

// Two threads evaluate one const tree at the same time. This holds as long as Evaluate keeps no
// intermediate results inside the objects.
TEST(FormulaAlgebra, ConcurrentEvaluationOfOneTree)
{
    // (x + 1) * abs(x) through a proxy
    CFunctionProxy* proxy = new CFunctionProxy;
    proxy->SetFunction(NewF<&FL::Abs>(), 1);
    // The combination owns the whole tree, including the nested combination and the proxy, so the
    // raw proxy pointer is not deleted here.
    const CFunctionsCombination f(
        new CFunctionsCombination(NewF<&FL::Identity>(), new CConstantFunction(1.0f), NewB<&FL::Sum>(), 1),
        proxy, NewB<&FL::Product>(), 1);
    // Each thread writes to its own element, so the results need no lock.
    bool ok[2] = {true, true};
    // The tree is captured by reference; both threads are joined before it goes out of scope.
    auto run = [&f](bool* result)
    {
        for (int i = 0; i < 20000; ++i)
        {
            // Runs through the whole numbers from -50 to 49, 200 times over. For i = 0 the value
            // is (-50 + 1) * 50 = -2450.
            const float x = static_cast<float>(i % 100) - 50.0f;
            // Products of such small whole numbers are exact in float, so an exact comparison is
            // right and any difference means interference.
            if (f.Evaluate(x) != (x + 1.0f) * std::fabs(x))
                *result = false;
        }
    };
    std::thread a(run, &ok[0]);
    std::thread b(run, &ok[1]);
    // Both joins come before the results are read; reading earlier would be a data race.
    a.join();
    b.join();
    EXPECT_TRUE(ok[0]);
    EXPECT_TRUE(ok[1]);
}

// ---- factory and stored forms -------------------------------------------------

namespace
{
// One row of the factory table. The class and interface types are hidden inside the check, which
// lets rows for different interfaces share one array.
struct FactoryCase
{
    const char* guid;      // as stored, byte for byte
    const char* classGuid; // what the class declares
    // Receives the id to create. It returns nothing because the ASSERT macros used inside need a
    // void function.
    std::function<void(const char*)> check;
};

// Creates the class through its interface and as itself; checks the type
// id, the initial value (at x = 3, at (1, 2), or the constant's value) and
// that no other interface makes it.
template <class C, class I>
FactoryCase Case(const char* guid, std::function<float(const I&)> value, float expected)
{
    // The id is given as literal text and paired with the declared one, so a change to the class
    // constant is noticed and not silently followed.
    return {guid, C::ClassGuid,
            [value, expected](const char* id)
            {
                // The evaluator and expected value are captured by copy, since the check runs
                // after Case has returned.
                CObjectsFactory& factory = CObjectsFactory::GetInstance();
                // The interface id and the cast both come from I, so the pointer is used as the
                // type that was requested.
                std::unique_ptr<I> object(static_cast<I*>(factory.Create(id, I::InterfaceGuid)));
                // A failure leaves this check only; the loop goes on to the next class.
                ASSERT_NE(object, nullptr) << id;
                EXPECT_STREQ(object->GetTypeId(), id);
                EXPECT_EQ(value(*object), expected) << id;
                // Without an interface id the factory is asked for the class itself, so the cast
                // goes to C.
                std::unique_ptr<C> itself(static_cast<C*>(factory.Create(id)));
                EXPECT_NE(itself, nullptr) << id;
                for (const char* other :
                     {IFunction::InterfaceGuid, IBinaryFunction::InterfaceGuid, IConstant::InterfaceGuid})
                {
                    // Interface ids are compared as text, not by address. The class's own
                    // interface is skipped, since creating through it is expected to work.
                    if (std::strcmp(other, I::InterfaceGuid) != 0)
                    {
                        EXPECT_EQ(factory.Create(id, other), nullptr) << id << " as " << other;
                    }
                }
            }};
}

// Sample point for functions: identity defaults give 3 here, and so does the average of two
// identities.
float At3(const IFunction& f)
{
    return f.Evaluate(3.0f);
}
// Sample point for surfaces: the coordinates differ, so the average of 1.5 is distinct from both x
// and y.
float At12(const IBinaryFunction& f)
{
    return f.Evaluate(1.0f, 2.0f);
}
// Constants have no argument, so their value is compared directly.
float Value(const IConstant& c)
{
    return c.GetValue();
}
} // namespace

TEST(FormulaAlgebra, FactoryMakesEveryClassWithItsInitialState)
{
    // Expected values follow from the defaults: (3 + 3) / 2 = 3 for the function combination, (1 +
    // 2) / 2 = 1.5 for surfaces built on the average, and 0 for constants.
    const FactoryCase cases[] = {
        Case<CFunctionsCombination, IFunction>("{FA439331-DF20-4e00-8922-1FEEE83F9B39}", At3, 3.0f),
        Case<CBinaryFunctionsCombination, IBinaryFunction>("{A8FBFEF4-0FFE-41a6-83AC-D8B94B84AABF}", At12,
                                                           1.5f),
        Case<CConstantsCombination, IConstant>("{5145420A-1DCF-449e-8AC4-0006CF96D0F2}", Value, 0.0f),
        Case<CConstantComposition, IConstant>("{83F37E7C-0ABF-4083-9F35-DD6310CC0951}", Value, 0.0f),
        Case<CBinaryFunctionComposition, IBinaryFunction>("{D9BEEC6F-C530-46c7-A19C-FF009E5E2C26}", At12,
                                                          1.5f),
        Case<CFunctionProxy, IFunction>("{709DCE8B-8C2B-44c4-AF00-EF02D7F53121}", At3, 3.0f),
        Case<CBinaryFunctionProxy, IBinaryFunction>("{3F409A8F-20F5-4531-80DA-99441215C125}", At12, 1.5f),
        Case<CConstantBinaryFunction, IBinaryFunction>("{D21815E0-885C-4996-B493-90E08E953055}", At12, 0.0f),
    };
    for (const FactoryCase& c : cases)
    {
        // Compared exactly, including the mixed case of the letters: stored documents contain
        // these ids as text.
        EXPECT_STREQ(c.classGuid, c.guid);
        c.check(c.guid);
    }

    // The factory's combinations refer to the shared instances; the
    // constants combination owns fresh objects.
    std::unique_ptr<CFunctionsCombination> functions(static_cast<CFunctionsCombination*>(
        CObjectsFactory::GetInstance().Create(CFunctionsCombination::ClassGuid)));
    ASSERT_NE(functions, nullptr);
    // Flag 0 goes together with the shared operands below; if the object owned them, its
    // destruction would delete the shared instances.
    EXPECT_EQ(functions->GetOwned(), 0);
    EXPECT_EQ(functions->GetFirst(), &Shared<&FL::Identity>());
    EXPECT_EQ(functions->GetCombineFunction(), &SharedBinary<&FL::Average>());
    std::unique_ptr<CConstantsCombination> constants(static_cast<CConstantsCombination*>(
        CObjectsFactory::GetInstance().Create(CConstantsCombination::ClassGuid)));
    ASSERT_NE(constants, nullptr);
    // The opposite pairing: this one owns its parts, so its average must be an object of its own
    // and not the shared one.
    EXPECT_EQ(constants->GetOwned(), 1);
    EXPECT_NE(constants->GetCombineFunction(), &SharedBinary<&FL::Average>());
}

// Trees of several levels go through a memory stream and must come back as the same class with the
// same values.
TEST(FormulaAlgebra, RoundTripsKeepClassAndValues)
{
    // sin(x) * (x - 2)
    const CFunctionsCombination curve(NewF<&FL::Sin>(),
                                      new CFunctionsCombination(NewF<&FL::Identity>(),
                                                                new CConstantFunction(2.0f),
                                                                NewB<&FL::Difference>(), 1),
                                      NewB<&FL::Product>(), 1);
    // Set by RoundTrip; each use below checks it before looking at the object.
    bool ok = false;
    std::unique_ptr<IFunction> curveBack = RoundTrip<IFunction>(curve, &ok);
    ASSERT_TRUE(ok);
    ASSERT_NE(curveBack, nullptr);
    // The reader knows nothing but the interface, so the matching id shows that the class was
    // chosen from the stored type.
    EXPECT_STREQ(curveBack->GetTypeId(), curve.GetTypeId());
    // Exact equality is intended: the constant 2 and the structure must be restored unchanged. At
    // 0 the sine makes the product zero.
    for (float x : {-2.0f, 0.0f, 0.5f, 3.0f})
        EXPECT_EQ(curveBack->Evaluate(x), curve.Evaluate(x)) << x;

    // max(x, y) / 4, with a proxy and a constant surface
    CBinaryFunctionProxy* mix = new CBinaryFunctionProxy;
    // The proxy owns its function, and the combination below takes over the proxy.
    mix->SetFunction(NewB<&FL::Max>(), 1);
    const CBinaryFunctionsCombination surface(mix, new CConstantBinaryFunction(4.0f), NewB<&FL::Division>(),
                                              1);
    std::unique_ptr<IBinaryFunction> surfaceBack = RoundTrip<IBinaryFunction>(surface, &ok);
    ASSERT_TRUE(ok);
    ASSERT_NE(surfaceBack, nullptr);
    EXPECT_STREQ(surfaceBack->GetTypeId(), CBinaryFunctionsCombination::ClassGuid);
    // The larger of 2 and 6 is 6, and 6 / 4 = 1.5. Lost order in the operands would give 4 / 6.
    EXPECT_EQ(surfaceBack->Evaluate(2.0f, 6.0f), 1.5f);

    const CBinaryFunctionComposition absDifference(NewF<&FL::Abs>(), NewB<&FL::Difference>(), 1);
    std::unique_ptr<IBinaryFunction> absBack = RoundTrip<IBinaryFunction>(absDifference, &ok);
    ASSERT_TRUE(ok);
    EXPECT_STREQ(absBack->GetTypeId(), CBinaryFunctionComposition::ClassGuid);
    // 1 - 3 = -2, and abs makes it 2.
    EXPECT_EQ(absBack->Evaluate(1.0f, 3.0f), 2.0f);

    // -(2 ^ 3)
    const CConstantComposition constant(
        NewF<&FL::Negate>(),
        new CConstantsCombination(new CConstant(2.0f), new CConstant(3.0f), NewB<&FL::Power>(), 1));
    std::unique_ptr<IConstant> constantBack = RoundTrip<IConstant>(constant, &ok);
    ASSERT_TRUE(ok);
    EXPECT_STREQ(constantBack->GetTypeId(), CConstantComposition::ClassGuid);
    // 2 ^ 3 = 8 from the inner combination, negated by the outer function.
    EXPECT_EQ(constantBack->GetValue(), -8.0f);

    CFunctionProxy proxy;
    proxy.SetFunction(NewF<&FL::Square>(), 1);
    std::unique_ptr<IFunction> proxyBack = RoundTrip<IFunction>(proxy, &ok);
    ASSERT_TRUE(ok);
    EXPECT_STREQ(proxyBack->GetTypeId(), CFunctionProxy::ClassGuid);
    EXPECT_EQ(proxyBack->Evaluate(4.0f), 16.0f);
    auto* proxyRead = dynamic_cast<const CFunctionProxy*>(proxyBack.get());
    ASSERT_NE(proxyRead, nullptr);
    // Whatever the source proxy held, the function it reads is newly created, so the proxy must
    // own it.
    EXPECT_TRUE(proxyRead->IsFunctionOwned());
    // A proxy still on its shared default stores it as its class and reads
    // back owning a fresh object.
    std::unique_ptr<IFunction> defaultProxyBack = RoundTrip<IFunction>(CFunctionProxy(), &ok);
    ASSERT_TRUE(ok);
    // The identity survives, although the source pointed to a shared instance.
    EXPECT_EQ(defaultProxyBack->Evaluate(7.0f), 7.0f);
}

// Field names and type ids are part of the stored format; renaming one would make existing
// documents unreadable.
TEST(FormulaAlgebra, StoredFieldNamesAndTypes)
{
    CMemDataObject stream;
    const CFunctionsCombination combination(NewF<&FL::Identity>(), NewF<&FL::Square>(), NewB<&FL::Sum>(), 1);
    ASSERT_TRUE(combination.Serialize(stream));
    // The exact count shows that the owned flag is not stored. It is a matter of the object in
    // memory, and reading sets it anew.
    EXPECT_EQ(stream.GetFieldsCount(), 3);
    for (const char* name : {"func1", "func2", "combineFunction"})
        EXPECT_TRUE(stream.HasField(name)) << name;

    // Reads the type text of a tagged field and leaves its content alone, so the id can be checked
    // without creating the object.
    struct CTypeReader : public virtual Orvel::Serialization::IDeSerialize
    {
        std::string type;
        bool DeSerialize(const Orvel::Serialization::IReadDataStream& s) override
        {
            char* text = nullptr;
            // The string arrives in a buffer that the caller has to release with delete[]; on
            // failure there is nothing to copy, so it stops early.
            if (!s.ReadString("type", text))
                return false;
            type = text;
            delete[] text;
            return true;
        }
    };
    CTypeReader reader;
    ASSERT_TRUE(stream.ReadObject("func2", reader));
    // The id of the square function, which proves that the second operand went into "func2" and
    // not "func1".
    EXPECT_EQ(reader.type, "{F31A0DDB-1670-420a-AA0B-4AED41271DBC}");
    ASSERT_TRUE(stream.ReadObject("combineFunction", reader));
    // The id of the sum function.
    EXPECT_EQ(reader.type, "{A5E6BA89-DBC5-4659-BCAB-6CAD11C0FDB3}");

    // Default objects are enough here, because the set of field names is the same whatever
    // functions are held.
    const struct
    {
        const ISerialize* object;
        std::vector<const char*> fields;
    } layouts[] = {
        {new CConstantComposition(), {"function", "constFunction"}},
        {new CBinaryFunctionComposition(), {"function", "binaryFunction"}},
        {new CFunctionProxy(), {"value"}},
        {new CBinaryFunctionProxy(), {"value"}},
    };
    for (const auto& layout : layouts)
    {
        CMemDataObject fields;
        EXPECT_TRUE(layout.object->Serialize(fields));
        // The count together with the names excludes extra fields as well as missing ones.
        EXPECT_EQ(fields.GetFieldsCount(), static_cast<int32_t>(layout.fields.size()));
        for (const char* name : layout.fields)
            EXPECT_TRUE(fields.HasField(name)) << name;
        delete layout.object;
    }

    CMemDataObject constantFields;
    // A constant surface stores its value as a plain float, without a type tag around it.
    ASSERT_TRUE(CConstantBinaryFunction(0.25f).Serialize(constantFields));
    // Starts at a value other than 0.25, so a read that did nothing would be noticed.
    float value = 0.0f;
    EXPECT_TRUE(constantFields.ReadFloat("value", value));
    EXPECT_EQ(value, 0.25f);
}

// DeSerialize reports false for a missing field but still leaves a complete object that can be
// evaluated. The result tells that something was replaced, not that the object is unusable.
TEST(FormulaAlgebra, MissingOperandsAreReplacedByDefaults)
{
    // Each combination read from a stream without "func2": false, and a
    // working object whose second operand is the class default.
    {
        CMemDataObject stream;
        ASSERT_TRUE(WriteTagged(stream, "func1", &Shared<&FL::Square>()));
        ASSERT_TRUE(WriteTagged(stream, "combineFunction", &SharedBinary<&FL::Sum>()));
        CFunctionsCombination combination;
        EXPECT_FALSE(combination.DeSerialize(stream));
        // A default combination is expected to read into owned parts, since the operands found in
        // the stream are fresh objects.
        EXPECT_EQ(combination.GetOwned(), 1);
        // "combineFunction" is stored after the gap and is still read: the result is a sum, not
        // the default average.
        EXPECT_EQ(combination.Evaluate(3.0f), 12.0f); // 9 + identity
        EXPECT_STREQ(combination.GetSecond()->GetTypeId(), CIdentityFunction::ClassGuid);
        EXPECT_NE(combination.GetSecond(), &Shared<&FL::Identity>()); // an object of its own
    }
    {
        CMemDataObject stream;
        ASSERT_TRUE(WriteTagged(stream, "func1", &SharedBinary<&FL::X>()));
        ASSERT_TRUE(WriteTagged(stream, "combineFunction", &SharedBinary<&FL::Difference>()));
        CBinaryFunctionsCombination combination;
        EXPECT_FALSE(combination.DeSerialize(stream));
        // The default surface is the average, (4 + 2) / 2 = 3, and 4 - 3 = 1.
        EXPECT_EQ(combination.Evaluate(4.0f, 2.0f), 1.0f); // 4 - average(4, 2)
    }
    {
        CMemDataObject stream;
        // A local constant is enough as a source, because writing does not take ownership.
        const CConstant five(5.0f);
        ASSERT_TRUE(WriteTagged(stream, "func1", &five));
        ASSERT_TRUE(WriteTagged(stream, "combineFunction", &SharedBinary<&FL::Difference>()));
        CConstantsCombination combination;
        EXPECT_FALSE(combination.DeSerialize(stream));
        // The default constant is 0.
        EXPECT_EQ(combination.GetValue(), 5.0f); // 5 - 0
    }
    {
        // Nothing at all: both operands and the combine function are defaults.
        CMemDataObject empty;
        int alive = 0;
        // Starts with owned, counted operands, so the read has to destroy them before putting in
        // the defaults.
        CFunctionsCombination combination(new CCountedFunction(&alive), new CCountedFunction(&alive),
                                          NewB<&FL::Product>(), 1);
        EXPECT_FALSE(combination.DeSerialize(empty));
        EXPECT_EQ(alive, 0); // the owned operands were destroyed
        // The average of two identities, (3 + 3) / 2 = 3. A product left over from before would
        // give 9.
        EXPECT_EQ(combination.Evaluate(3.0f), 3.0f);
        EXPECT_STREQ(combination.GetCombineFunction()->GetTypeId(), CAverageFunction::ClassGuid);
    }
    {
        // Borrowed operands are only dropped, not destroyed.
        CMemDataObject empty;
        int alive = 0;
        CCountedFunction a(&alive);
        // The same object serves as both operands. That is allowed only with the flag 0; with 1 it
        // would be destroyed twice.
        CFunctionsCombination combination(&a, &a, &SharedBinary<&FL::Sum>(), 0);
        EXPECT_FALSE(combination.DeSerialize(empty));
        EXPECT_EQ(alive, 1);
        // The flag changes from 0 to 1 along with the operands, so the defaults put in here are
        // destroyed with the combination.
        EXPECT_EQ(combination.GetOwned(), 1);
    }
    {
        CMemDataObject empty;
        CFunctionProxy proxy;
        proxy.SetFunction(NewF<&FL::Square>(), 1);
        EXPECT_FALSE(proxy.DeSerialize(empty));
        // Unlike a combination, a proxy falls back to the shared instance itself, so its owned
        // flag has to be cleared.
        EXPECT_EQ(proxy.GetFunction(), &Shared<&FL::Identity>());
        EXPECT_FALSE(proxy.IsFunctionOwned());
        // 4 and not 16: the earlier square is gone after the failed read.
        EXPECT_EQ(proxy.Evaluate(4.0f), 4.0f);

        CBinaryFunctionProxy binary;
        binary.SetFunction(NewB<&FL::Max>(), 1);
        EXPECT_FALSE(binary.DeSerialize(empty));
        // Back to the average, where the earlier maximum would give 2.
        EXPECT_EQ(binary.Evaluate(1.0f, 2.0f), 1.5f);
    }
    {
        CMemDataObject stream;
        ASSERT_TRUE(WriteTagged(stream, "function", &Shared<&FL::Square>()));
        // Starts as -4, so neither of the old parts may show up in the results below.
        CConstantComposition constant(NewF<&FL::Negate>(), new CConstant(4.0f));
        EXPECT_FALSE(constant.DeSerialize(stream));
        EXPECT_EQ(constant.GetValue(), 0.0f); // square(0)
        // The opposite gap: the constant is present and the function is missing.
        CMemDataObject onlyConstant;
        const CConstant three(3.0f);
        ASSERT_TRUE(WriteTagged(onlyConstant, "constFunction", &three));
        EXPECT_FALSE(constant.DeSerialize(onlyConstant));
        EXPECT_EQ(constant.GetValue(), 3.0f); // identity(3)
        // For a missing function the composition, too, refers to the shared identity.
        EXPECT_EQ(constant.GetFunction(), &Shared<&FL::Identity>());
    }
    {
        CMemDataObject stream;
        ASSERT_TRUE(WriteTagged(stream, "function", &Shared<&FL::Negate>()));
        CBinaryFunctionComposition surface(NewF<&FL::Abs>(), NewB<&FL::Difference>(), 1);
        EXPECT_FALSE(surface.DeSerialize(stream));
        // The stored negation is kept and applied to the default average: -(1 + 2) / 2 = -1.5.
        EXPECT_EQ(surface.Evaluate(1.0f, 2.0f), -1.5f);
        EXPECT_EQ(surface.GetBinaryFunction(), &SharedBinary<&FL::Average>());
    }
    {
        CMemDataObject empty;
        CConstantBinaryFunction constant(2.0f);
        EXPECT_FALSE(constant.DeSerialize(empty));
        // A plain value has no replacement step: on a missing field the former 2 stays, it is not
        // reset to 0.
        EXPECT_EQ(constant.GetValue(), 2.0f);
    }
}

// Damage inside a field must lead to the same result as a missing field: false, with a default in
// place of the operand.
TEST(FormulaAlgebra, DamagedStoredFormsReadAsFailure)
{
    // Each damaged operand field: a class of another interface, an unknown
    // class, a stored null, a field of the wrong kind, a missing "content".
    const std::function<bool(IWriteDataStream&, const char*)> damaged[] = {
        [](IWriteDataStream& s, const char* n) { return WriteTaggedType(s, n, CConstant::ClassGuid); },
        [](IWriteDataStream& s, const char* n)
        { return WriteTaggedType(s, n, "{00000000-0000-0000-0000-000000000000}"); },
        [](IWriteDataStream& s, const char* n) { return WriteTaggedType(s, n, ""); },
        [](IWriteDataStream& s, const char* n) { return WriteTagged(s, n, nullptr); },
        [](IWriteDataStream& s, const char* n) { return s.WriteFloat(n, 1.0f); },
        [](IWriteDataStream& s, const char* n)
        {
            // The type is a valid one here, so the missing content is the reason for the failure.
            return s.WriteObject(n, CFieldsWriter(
                                        [](IWriteDataStream& f) {
                                            return f.WriteBool("isNull", false) &&
                                                   f.WriteString("type", CIdentityFunction::ClassGuid);
                                        }));
        },
        [](IWriteDataStream& s, const char* n)
        {
            // "isNull" is stored as a string where a bool is expected.
            return s.WriteObject(
                n, CFieldsWriter([](IWriteDataStream& f) { return f.WriteString("isNull", "no"); }));
        },
    };
    // The index is added to the messages to tell which kind of damage failed.
    for (size_t i = 0; i < std::size(damaged); ++i)
    {
        CMemDataObject stream;
        // The first operand is damaged and the two fields after it are intact, so the read has to
        // go on after the failure.
        ASSERT_TRUE(damaged[i](stream, "func1"));
        ASSERT_TRUE(WriteTagged(stream, "func2", &Shared<&FL::Square>()));
        ASSERT_TRUE(WriteTagged(stream, "combineFunction", &SharedBinary<&FL::Sum>()));
        CFunctionsCombination combination;
        EXPECT_FALSE(combination.DeSerialize(stream)) << i;
        // 3 + 9 = 12. Stopping at the damaged field would lose the square and the sum.
        EXPECT_EQ(combination.Evaluate(3.0f), 12.0f) << i; // identity + square

        CMemDataObject proxyStream;
        ASSERT_TRUE(damaged[i](proxyStream, "value"));
        CFunctionProxy proxy;
        // Starts with the negation, so the later result 2, not -2, shows that the old target was
        // dropped.
        proxy.SetFunction(NewF<&FL::Negate>(), 1);
        EXPECT_FALSE(proxy.DeSerialize(proxyStream)) << i;
        EXPECT_EQ(proxy.Evaluate(2.0f), 2.0f) << i;

        CMemDataObject compositionStream;
        ASSERT_TRUE(damaged[i](compositionStream, "function"));
        ASSERT_TRUE(damaged[i](compositionStream, "binaryFunction"));
        // Before the read this gives -(1 * 2) = -2. With both fields damaged it must become the
        // identity of the average, 1.5.
        CBinaryFunctionComposition composition(NewF<&FL::Negate>(), NewB<&FL::Product>(), 1);
        EXPECT_FALSE(composition.DeSerialize(compositionStream)) << i;
        EXPECT_EQ(composition.Evaluate(1.0f, 2.0f), 1.5f) << i;
    }

    // A whole stored combination whose inner operand names a constant class.
    CMemDataObject outer;
    // Built by hand because the damage sits one level down: the outer type and layout are valid,
    // and one operand inside "content" is of the wrong interface.
    ASSERT_TRUE(outer.WriteObject(
        "f", CFieldsWriter(
                 [](IWriteDataStream& s)
                 {
                     return s.WriteBool("isNull", false) &&
                            s.WriteString("type", CFunctionsCombination::ClassGuid) &&
                            s.WriteObject("content",
                                          CFieldsWriter(
                                              [](IWriteDataStream& c)
                                              {
                                                  return WriteTaggedType(c, "func1", CConstant::ClassGuid) &&
                                                         WriteTagged(c, "func2", &Shared<&FL::Square>()) &&
                                                         WriteTagged(c, "combineFunction",
                                                                     &SharedBinary<&FL::Sum>());
                                              }));
                 })));
    TRuntimeDeSerializer<IFunction> reader;
    EXPECT_FALSE(outer.ReadObject("f", reader)); // the incomplete object is discarded
    // Through the tagged reader a false result from the object leaves no object at all, whereas a
    // direct DeSerialize call keeps the one with defaults.
    EXPECT_EQ(reader.GetPointer(), nullptr);
}

// Covers the same classes as text. Exact comparisons are used throughout, so the XML must carry
// enough digits to restore each float.
TEST(FormulaAlgebra, XmlDocumentsRoundTripEveryClass)
{
    // Owned by the combination below, so it is not deleted here.
    CFunctionProxy* shape = new CFunctionProxy;
    shape->SetFunction(NewF<&FL::Tanh>(), 1);
    // tanh(x) - x^2
    const CFunctionsCombination curve(shape, NewF<&FL::Square>(), NewB<&FL::Difference>(), 1);
    bool ok = false;
    std::unique_ptr<IFunction> curveBack = XmlRoundTrip<IFunction>(curve, ok);
    ASSERT_TRUE(ok);
    ASSERT_NE(curveBack, nullptr);
    EXPECT_STREQ(curveBack->GetTypeId(), CFunctionsCombination::ClassGuid);
    // Compared with the source and not with literals, since tanh has no exact expected value to
    // write down.
    for (float x : {-1.5f, 0.0f, 0.25f, 2.0f})
        EXPECT_EQ(curveBack->Evaluate(x), curve.Evaluate(x)) << x;

    // abs(min(x, y) - 0.1), a composition over a combination with a constant surface
    const CBinaryFunctionComposition surface(
        NewF<&FL::Abs>(),
        new CBinaryFunctionsCombination(
            new CBinaryFunctionsCombination(NewB<&FL::X>(), NewB<&FL::Y>(), NewB<&FL::Min>(), 1),
            new CConstantBinaryFunction(0.1f), NewB<&FL::Difference>(), 1),
        1);
    // The value 0.1 has no exact float form, which makes it a good check of the number's way
    // through text.
    std::unique_ptr<IBinaryFunction> surfaceBack = XmlRoundTrip<IBinaryFunction>(surface, ok);
    ASSERT_TRUE(ok);
    ASSERT_NE(surfaceBack, nullptr);
    EXPECT_STREQ(surfaceBack->GetTypeId(), CBinaryFunctionComposition::ClassGuid);
    // The points include x below y and x above y, so both outcomes of the minimum occur.
    for (float x : {-1.0f, 0.0f, 0.3f})
        for (float y : {-0.5f, 0.2f, 4.0f})
            EXPECT_EQ(surfaceBack->Evaluate(x, y), surface.Evaluate(x, y)) << x << ", " << y;

    CBinaryFunctionProxy mix;
    // Still on its shared default, which is written as its class like any other function.
    std::unique_ptr<IBinaryFunction> mixBack = XmlRoundTrip<IBinaryFunction>(mix, ok);
    ASSERT_TRUE(ok);
    EXPECT_STREQ(mixBack->GetTypeId(), CBinaryFunctionProxy::ClassGuid);
    EXPECT_EQ(mixBack->Evaluate(1.0f, 2.0f), 1.5f);

    // -(1 / 3 + 0.1)
    const CConstantComposition constant(
        NewF<&FL::Negate>(),
        new CConstantsCombination(
            new CConstantsCombination(new CConstant(1.0f), new CConstant(3.0f), NewB<&FL::Division>(), 1),
            new CConstant(0.1f), NewB<&FL::Sum>(), 1));
    std::unique_ptr<IConstant> constantBack = XmlRoundTrip<IConstant>(constant, ok);
    ASSERT_TRUE(ok);
    EXPECT_STREQ(constantBack->GetTypeId(), CConstantComposition::ClassGuid);
    // 1 / 3 and 0.1 are both rounded in float; the sum matches exactly if both operands of each
    // level are restored to the last bit.
    EXPECT_EQ(constantBack->GetValue(), constant.GetValue());

    // The stored names and class GUIDs appear as written.
    const std::string text = WriteDocument(&curve);
    // "<value>" and the second type id come from the proxy that serves as the first operand, the
    // rest from the combination.
    for (const char* piece : {"<func1>", "<func2>", "<combineFunction>", "<value>",
                              "<type>{FA439331-DF20-4e00-8922-1FEEE83F9B39}</type>",
                              "<type>{709DCE8B-8C2B-44c4-AF00-EF02D7F53121}</type>"})
        EXPECT_NE(text.find(piece), std::string::npos) << piece << " in " << text;
    const std::string constantText = WriteDocument(&constant);
    // Two ids, because the composition holds a constants combination; both levels must name their
    // class.
    for (const char* piece : {"<function>", "<constFunction>", "{83F37E7C-0ABF-4083-9F35-DD6310CC0951}",
                              "{5145420A-1DCF-449e-8AC4-0006CF96D0F2}"})
        EXPECT_NE(constantText.find(piece), std::string::npos) << piece;
    const std::string surfaceText = WriteDocument(&surface);
    // The three ids belong to the composition, the surface combinations inside it and the constant
    // surface.
    for (const char* piece :
         {"<binaryFunction>", "{D9BEEC6F-C530-46c7-A19C-FF009E5E2C26}",
          "{A8FBFEF4-0FFE-41a6-83AC-D8B94B84AABF}", "{D21815E0-885C-4996-B493-90E08E953055}"})
        EXPECT_NE(surfaceText.find(piece), std::string::npos) << piece;
}

// Starts from a valid document and changes one thing at a time, so a failed read can be traced to
// that change.
TEST(FormulaAlgebra, DamagedXmlDocumentsReadAsFailure)
{
    const CFunctionsCombination curve(NewF<&FL::Sin>(), NewF<&FL::Square>(), NewB<&FL::Sum>(), 1);
    const std::string good = WriteDocument(&curve);
    // Works on a copy and changes the first match only. If the text is not found, the check fails
    // and the copy is returned unchanged.
    auto replaced = [&good](const std::string& from, const std::string& to)
    {
        std::string text = good;
        const size_t at = text.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        if (at != std::string::npos)
            text.replace(at, from.size(), to);
        return text;
    };

    // An operand of another interface or of an unknown class: the object
    // reads with its default operand and reports false, so the type-tagged
    // reader discards it.
    const std::string damaged[] = {
        replaced("{50F1B4E0-13CD-42b1-AD49-4D63F0CF2432}", CConstant::ClassGuid),
        replaced("{50F1B4E0-13CD-42b1-AD49-4D63F0CF2432}", "{50F1B4E0-13CD-42b1-AD49-4D63F0CF2433}"),
        replaced("<func2>", "<funcX>").replace(good.rfind("</func2>"), 8, "</funcX>"),
        replaced("<isNull>0</isNull>", "<isNull>x</isNull>"),
        replaced("{FA439331-DF20-4e00-8922-1FEEE83F9B39}", "{fa439331-df20-4e00-8922-1feee83f9b39}"),
    };
    // The changes are an operand id of a constant, an operand id with its last digit changed, a
    // renamed "func2", a non-numeric "isNull" and the combination's id in lower case. The last one
    // shows that ids are matched by exact case.
    for (const std::string& text : damaged)
    {
        // Starts as true, so the false checked below must come from the read.
        bool ok = true;
        std::unique_ptr<IFunction> read = ReadDocument<IFunction>(text, ok);
        EXPECT_FALSE(ok) << text;
        EXPECT_EQ(read, nullptr) << text;
    }

    // Truncated documents do not load; nothing is read and nothing crashes.
    for (size_t length = 0; length < good.size(); length += 7)
    {
        // Cuts the text every 7 characters, beginning with an empty one, so breaks fall in tags,
        // ids and values alike.
        bool ok = true;
        std::unique_ptr<IFunction> read = ReadDocument<IFunction>(good.substr(0, length), ok);
        EXPECT_FALSE(ok) << length;
        EXPECT_EQ(read, nullptr);
    }

    // Read directly (not through the type-tagged reader), the damaged
    // combination still evaluates with its defaults.
    CXmlDataObject document("Preset");
    // The position of the closing tag is taken from the unchanged text. It still fits because
    // "<func2>" and "<funcX>" have the same length; both tags are renamed so that the XML stays
    // well formed.
    const std::string text = replaced("<func2>", "<funcX>").replace(good.rfind("</func2>"), 8, "</funcX>");
    ASSERT_TRUE(document.LoadFromText(text.c_str(), static_cast<int32_t>(text.size())));
    // Stands in for the tagged reader: it reads "content" straight into a combination it holds, so
    // the object is kept although its read reports false.
    struct CContentReader : public virtual Orvel::Serialization::IDeSerialize
    {
        CFunctionsCombination combination;
        bool result = true;
        bool DeSerialize(const Orvel::Serialization::IReadDataStream& s) override
        {
            // The combination's result is kept apart and true is returned, so that the outer read
            // succeeds and the two outcomes can be checked separately.
            result = s.ReadObject("content", combination);
            return true;
        }
    } reader;
    ASSERT_TRUE(document.ReadObject("f", reader));
    EXPECT_FALSE(reader.result);
    // At 2 the default identity adds 2, where the stored square would have added 4; the sine and
    // the sum are taken from the document.
    EXPECT_EQ(reader.combination.Evaluate(2.0f), std::sin(2.0f) + 2.0f); // sin + identity
}
