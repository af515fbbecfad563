// Stored forms of the function objects: type-tagged round trips through the
// memory data object, and damaged stored forms.

#include "Orvel/Math/AffineFunction.h"
#include "Orvel/Math/BinaryFunction.h"
#include "Orvel/Math/Constant.h"
#include "Orvel/Math/ConstantFunction.h"
#include "Orvel/Math/Function.h"
#include "Orvel/Math/FunctionsComposition.h"
#include "Orvel/Math/FunctionsOperation.h"
#include "Orvel/Math/JoinedFunctions.h"
#include "Orvel/Serialization/DataBuffer.h"
#include "Orvel/Serialization/MemDataObject.h"
#include "Orvel/Serialization/TypeSerializer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>

namespace
{

using namespace Orvel::Math;
namespace FL = Orvel::Math::FunctionsLibrary;
using Orvel::Serialization::CMemDataObject;
using Orvel::Serialization::CTypeSerializer;
using Orvel::Serialization::IReadDataStream;
using Orvel::Serialization::ISerialize;
using Orvel::Serialization::IWriteDataStream;
using Orvel::Serialization::TRuntimeDeSerializer;

// Writes object as the type-tagged field "f" and reads it back through I.
template <class I> std::unique_ptr<I> RoundTrip(const I& object, bool* readOk = nullptr)
{
    CMemDataObject stream;
    const CTypeSerializer writer(&object);
    EXPECT_TRUE(stream.WriteObject("f", writer));
    // Through the memory object's own stored form as well.
    CMemDataObject reread;
    {
        CMemDataObject holder;
        EXPECT_TRUE(holder.WriteObject("doc", stream));
        EXPECT_TRUE(holder.ReadObject("doc", reread));
    }
    TRuntimeDeSerializer<I> reader;
    const bool ok = reread.ReadObject("f", reader);
    if (readOk != nullptr)
        *readOk = ok;
    EXPECT_EQ(ok, reader.GetPointer() != nullptr);
    return std::unique_ptr<I>(reader.Detach());
}

// Reads the type-tagged field "f" of a stream through I.
template <class I> std::unique_ptr<I> ReadTagged(const CMemDataObject& stream, bool& ok)
{
    TRuntimeDeSerializer<I> reader;
    ok = stream.ReadObject("f", reader);
    return std::unique_ptr<I>(reader.Detach());
}

// An object that writes fields through a callback: builds stored forms by hand.
class CFieldsWriter : public virtual ISerialize
{
public:
    explicit CFieldsWriter(std::function<bool(IWriteDataStream&)> write) : m_write(std::move(write)) {}
    bool Serialize(IWriteDataStream& stream) const override { return m_write(stream); }

private:
    std::function<bool(IWriteDataStream&)> m_write;
};

bool WriteTagged(IWriteDataStream& stream, const char* name, const char* type,
                 std::function<bool(IWriteDataStream&)> content)
{
    return stream.WriteObject(name, CFieldsWriter(
                                        [type, content](IWriteDataStream& s)
                                        {
                                            s.WriteBool("isNull", false);
                                            s.WriteString("type", type);
                                            return s.WriteObject("content", CFieldsWriter(content));
                                        }));
}

bool WriteNull(IWriteDataStream& stream, const char* name)
{
    return stream.WriteObject(name,
                              CFieldsWriter([](IWriteDataStream& s) { return s.WriteBool("isNull", true); }));
}

auto NoFields = [](IWriteDataStream&) { return true; };

template <float (*F)(float)> void ExpectUnaryRoundTrip()
{
    const TFunction<F> source;
    std::unique_ptr<IFunction> read = RoundTrip<IFunction>(source);
    ASSERT_NE(read, nullptr) << source.GetTypeId();
    EXPECT_STREQ(read->GetTypeId(), source.GetTypeId());
    for (float x : {-1.5f, 0.0f, 0.5f, 2.0f})
    {
        const float a = read->Evaluate(x), b = F(x);
        EXPECT_TRUE(a == b || (std::isnan(a) && std::isnan(b)));
    }
    CMemDataObject content;
    EXPECT_TRUE(source.Serialize(content));
    EXPECT_EQ(content.GetFieldsCount(), 0);
}

TEST(FunctionsSerialization, UnaryFunctionsRoundTrip)
{
    ExpectUnaryRoundTrip<&FL::Identity>();
    ExpectUnaryRoundTrip<&FL::Negate>();
    ExpectUnaryRoundTrip<&FL::Square>();
    ExpectUnaryRoundTrip<&FL::SquareRoot>();
    ExpectUnaryRoundTrip<&FL::Exp>();
    ExpectUnaryRoundTrip<&FL::Log>();
    ExpectUnaryRoundTrip<&FL::NormExp>();
    ExpectUnaryRoundTrip<&FL::NormLog>();
    ExpectUnaryRoundTrip<&FL::NormExp1>();
    ExpectUnaryRoundTrip<&FL::NormLog1>();
    ExpectUnaryRoundTrip<&FL::NormExp2>();
    ExpectUnaryRoundTrip<&FL::NormLog2>();
    ExpectUnaryRoundTrip<&FL::NormExp3>();
    ExpectUnaryRoundTrip<&FL::NormLog3>();
    ExpectUnaryRoundTrip<&FL::TodB>();
    ExpectUnaryRoundTrip<&FL::FromdB>();
    ExpectUnaryRoundTrip<&FL::Not>();
    ExpectUnaryRoundTrip<&FL::Cos>();
    ExpectUnaryRoundTrip<&FL::Sin>();
    ExpectUnaryRoundTrip<&FL::Tan>();
    ExpectUnaryRoundTrip<&FL::Cosh>();
    ExpectUnaryRoundTrip<&FL::Sinh>();
    ExpectUnaryRoundTrip<&FL::Tanh>();
    ExpectUnaryRoundTrip<&FL::Floor>();
    ExpectUnaryRoundTrip<&FL::Ceil>();
    ExpectUnaryRoundTrip<&FL::Round>();
    ExpectUnaryRoundTrip<&FL::Abs>();
}

template <float (*F)(float, float)> void ExpectBinaryRoundTrip()
{
    const TBinaryFunction<F> source;
    std::unique_ptr<IBinaryFunction> read = RoundTrip<IBinaryFunction>(source);
    ASSERT_NE(read, nullptr) << source.GetTypeId();
    EXPECT_STREQ(read->GetTypeId(), source.GetTypeId());
    for (float x : {-1.5f, 0.0f, 2.0f})
        for (float y : {-2.0f, 0.0f, 0.5f, 2.0f})
        {
            const float a = read->Evaluate(x, y), b = F(x, y);
            EXPECT_TRUE(a == b || (std::isnan(a) && std::isnan(b)));
        }
    CMemDataObject content;
    EXPECT_TRUE(source.Serialize(content));
    EXPECT_EQ(content.GetFieldsCount(), 0);
}

TEST(FunctionsSerialization, BinaryFunctionsRoundTrip)
{
    ExpectBinaryRoundTrip<&FL::Average>();
    ExpectBinaryRoundTrip<&FL::Max>();
    ExpectBinaryRoundTrip<&FL::Min>();
    ExpectBinaryRoundTrip<&FL::Sum>();
    ExpectBinaryRoundTrip<&FL::Difference>();
    ExpectBinaryRoundTrip<&FL::Product>();
    ExpectBinaryRoundTrip<&FL::Power>();
    ExpectBinaryRoundTrip<&FL::Division>();
    ExpectBinaryRoundTrip<&FL::Module>();
    ExpectBinaryRoundTrip<&FL::Distance>();
    ExpectBinaryRoundTrip<&FL::Equality>();
    ExpectBinaryRoundTrip<&FL::NotEqual>();
    ExpectBinaryRoundTrip<&FL::LowerThan>();
    ExpectBinaryRoundTrip<&FL::LowerThanEqual>();
    ExpectBinaryRoundTrip<&FL::GreaterThan>();
    ExpectBinaryRoundTrip<&FL::GreaterThanEqual>();
    ExpectBinaryRoundTrip<&FL::And>();
    ExpectBinaryRoundTrip<&FL::Or>();
    ExpectBinaryRoundTrip<&FL::X>();
    ExpectBinaryRoundTrip<&FL::Y>();
}

TEST(FunctionsSerialization, BinaryFunctionIgnoresFieldsInItsContent)
{
    CMemDataObject stream;
    WriteTagged(stream, "f", CAverageFunction::ClassGuid,
                [](IWriteDataStream& s)
                { return s.WriteFloat("value", 3.0f) && s.WriteString("junk", "x"); });
    bool ok = false;
    std::unique_ptr<IBinaryFunction> read = ReadTagged<IBinaryFunction>(stream, ok);
    EXPECT_TRUE(ok);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->Evaluate(1.0f, 2.0f), 1.5f);
}

TEST(FunctionsSerialization, ConstantRoundTripAndMissingValue)
{
    std::unique_ptr<IConstant> read = RoundTrip<IConstant>(CConstant(2.5f));
    ASSERT_NE(read, nullptr);
    EXPECT_STREQ(read->GetTypeId(), CConstant::ClassGuid);
    EXPECT_EQ(read->GetValue(), 2.5f);

    CConstant constant(7.0f);
    CMemDataObject empty;
    EXPECT_FALSE(constant.DeSerialize(empty));
    EXPECT_EQ(constant.GetValue(), 7.0f);

    CMemDataObject written;
    EXPECT_TRUE(CConstant(-0.125f).Serialize(written));
    float value = 0.0f;
    EXPECT_TRUE(written.ReadFloat("value", value));
    EXPECT_EQ(value, -0.125f);
    EXPECT_TRUE(constant.DeSerialize(written));
    EXPECT_EQ(constant.GetValue(), -0.125f);
}

TEST(FunctionsSerialization, ConstantFunctionAndAffineRoundTrip)
{
    std::unique_ptr<IFunction> constant = RoundTrip<IFunction>(CConstantFunction(0.1f));
    ASSERT_NE(constant, nullptr);
    EXPECT_STREQ(constant->GetTypeId(), CConstantFunction::ClassGuid);
    EXPECT_EQ(constant->Evaluate(5.0f), 0.1f);

    std::unique_ptr<IFunction> affine = RoundTrip<IFunction>(CAffineFunction(2.0f, 1.0f));
    ASSERT_NE(affine, nullptr);
    EXPECT_STREQ(affine->GetTypeId(), CAffineFunction::ClassGuid);
    EXPECT_EQ(affine->Evaluate(3.0f), 7.0f);

    CAffineFunction onlyA(5.0f, 6.0f);
    CMemDataObject stream;
    stream.WriteFloat("a", 2.0f);
    EXPECT_FALSE(onlyA.DeSerialize(stream));
    EXPECT_EQ(onlyA.GetA(), 2.0f);
    EXPECT_EQ(onlyA.GetB(), 6.0f);
    stream.WriteFloat("b", -1.0f);
    EXPECT_TRUE(onlyA.DeSerialize(stream));
    EXPECT_EQ(onlyA.Evaluate(1.0f), 1.0f);
}

TEST(FunctionsSerialization, SumOfLibraryFunctionsRoundTrips)
{
    CFunctionsSum sum;
    sum.SetCount(3);
    sum.SetFunction(0, &TFunction<&FL::Square>::GetSharedInstance());
    sum.SetFunction(2, &TFunction<&FL::Negate>::GetSharedInstance());
    std::unique_ptr<IFunction> read = RoundTrip<IFunction>(sum);
    ASSERT_NE(read, nullptr);
    ASSERT_STREQ(read->GetTypeId(), CFunctionsSum::ClassGuid);
    const auto* readSum = dynamic_cast<const CFunctionsSum*>(read.get());
    ASSERT_NE(readSum, nullptr);
    EXPECT_EQ(readSum->GetOwned(), 1);
    ASSERT_EQ(readSum->GetCount(), 3);
    EXPECT_STREQ(readSum->GetFunction(0)->GetTypeId(), TFunction<&FL::Square>::ClassGuid);
    EXPECT_EQ(readSum->GetFunction(1), nullptr);
    EXPECT_STREQ(readSum->GetFunction(2)->GetTypeId(), TFunction<&FL::Negate>::ClassGuid);
    EXPECT_EQ(read->Evaluate(3.0f), 6.0f);
}

TEST(FunctionsSerialization, StoredFormOfAList)
{
    CFunctionsProduct product;
    product.SetCount(2);
    product.SetFunction(0, &CIdentityFunction::GetSharedInstance());
    CMemDataObject stream;
    EXPECT_TRUE(product.Serialize(stream));
    EXPECT_EQ(stream.GetFieldsCount(), 1);
    ASSERT_NE(stream.GetField("functions"), nullptr);
    const CMemDataObject* functions = stream.GetField("functions")->GetNestedObject();
    ASSERT_NE(functions, nullptr);
    EXPECT_EQ(functions->GetFieldsCount(), 3);
    int32_t count = 0;
    EXPECT_TRUE(functions->ReadInt("itemCount", count));
    EXPECT_EQ(count, 2);
    ASSERT_NE(functions->GetField("item0"), nullptr);
    const CMemDataObject* item0 = functions->GetField("item0")->GetNestedObject();
    ASSERT_NE(item0, nullptr);
    bool isNull = true;
    char* type = nullptr;
    EXPECT_TRUE(item0->ReadBool("isNull", isNull));
    EXPECT_FALSE(isNull);
    ASSERT_TRUE(item0->ReadString("type", type));
    EXPECT_STREQ(type, CIdentityFunction::ClassGuid);
    delete[] type;
    EXPECT_TRUE(item0->HasField("content"));
    const CMemDataObject* item1 = functions->GetField("item1")->GetNestedObject();
    ASSERT_NE(item1, nullptr);
    EXPECT_TRUE(item1->ReadBool("isNull", isNull));
    EXPECT_TRUE(isNull);
    EXPECT_EQ(item1->GetFieldsCount(), 1);
}

TEST(FunctionsSerialization, JoinedFunctionsReadBackWithoutJoinPoints)
{
    const CConstantFunction low(1.0f), high(2.0f);
    CJoinedFunctions joined;
    joined.SetCount(2);
    joined.SetFunction(0, &low);
    joined.SetFunction(1, &high);
    joined.SetJoinPoint(0.5f);
    EXPECT_EQ(joined.Evaluate(0.75f), 2.0f);
    std::unique_ptr<IFunction> read = RoundTrip<IFunction>(joined);
    ASSERT_NE(read, nullptr);
    const auto* readJoined = dynamic_cast<const CJoinedFunctions*>(read.get());
    ASSERT_NE(readJoined, nullptr);
    EXPECT_EQ(readJoined->GetCount(), 2);
    EXPECT_EQ(readJoined->GetJoinPointsCount(), 0);
    EXPECT_EQ(read->Evaluate(0.75f), 1.0f);
    EXPECT_EQ(read->Evaluate(-10.0f), 1.0f);

    // Reading replaces the operands only: an existing object keeps its join
    // points, whatever the number of operands read.
    const CConstantFunction three(3.0f);
    CJoinedFunctions target;
    target.SetCount(3);
    target.SetFunction(0, &three);
    target.SetJoinPointAt(0, 0.25f);
    target.SetJoinPointAt(1, 0.75f);
    CMemDataObject stream;
    EXPECT_TRUE(joined.Serialize(stream));
    EXPECT_TRUE(target.DeSerialize(stream));
    EXPECT_EQ(target.GetOwned(), 1);
    EXPECT_EQ(target.GetCount(), 2);
    ASSERT_EQ(target.GetJoinPointsCount(), 2);
    EXPECT_EQ(target.GetJoinPointAt(0), 0.25f);
    EXPECT_EQ(target.GetJoinPointAt(1), 0.75f);
    EXPECT_EQ(target.Evaluate(0.0f), 1.0f); // operand 0
    EXPECT_EQ(target.Evaluate(0.5f), 2.0f); // operand 1
    EXPECT_EQ(target.Evaluate(1.0f), 0.0f); // no operand for the third piece
    EXPECT_EQ(three.Evaluate(0.0f), 3.0f);  // the borrowed operand survives
}

TEST(FunctionsSerialization, NestedTreeRoundTrips)
{
    // -(x^2 + 2x + 1), as a composition of a sum and a negation.
    auto* sum = new CFunctionsSum(3, 1);
    sum->SetFunction(0, TFunction<&FL::Square>::GetSharedInstance().Clone());
    sum->SetFunction(1, new CAffineFunction(2.0f, 0.0f));
    sum->SetFunction(2, new CConstantFunction(1.0f));
    CFunctionsComposition composition(2, 1);
    composition.SetFunction(0, sum);
    composition.SetFunction(1, TFunction<&FL::Negate>::GetSharedInstance().Clone());
    std::unique_ptr<IFunction> read = RoundTrip<IFunction>(composition);
    ASSERT_NE(read, nullptr);
    EXPECT_STREQ(read->GetTypeId(), CFunctionsComposition::ClassGuid);
    for (float x : {-2.0f, 0.0f, 1.5f, 3.0f})
        EXPECT_EQ(read->Evaluate(x), composition.Evaluate(x)) << x;
}

TEST(FunctionsSerialization, ReadingIntoANonOwningListMakesItOwning)
{
    CFunctionsSum source;
    source.SetCount(1);
    source.SetFunction(0, &CIdentityFunction::GetSharedInstance());
    CMemDataObject stream;
    ASSERT_TRUE(source.Serialize(stream));

    const CConstantFunction borrowed(4.0f);
    CFunctionsSum target;
    target.SetCount(1);
    target.SetFunction(0, &borrowed); // not owned: must survive the read
    EXPECT_TRUE(target.DeSerialize(stream));
    EXPECT_EQ(target.GetOwned(), 1);
    EXPECT_EQ(target.Evaluate(2.0f), 2.0f);
    EXPECT_EQ(borrowed.Evaluate(0.0f), 4.0f);
}

// ---- damaged stored forms -----------------------------------------------------

struct DamagedList
{
    const char* name;
    std::function<void(IWriteDataStream&)> write; // fields of the list object's own level
};

bool WriteItems(IWriteDataStream& s, std::function<bool(IWriteDataStream&)> items)
{
    return s.WriteObject("functions", CFieldsWriter(items));
}

const DamagedList kDamagedLists[] = {
    {"no functions field", [](IWriteDataStream& s) { s.WriteInt("itemCount", 1); }},
    {"no itemCount",
     [](IWriteDataStream& s)
     {
         WriteItems(s, [](IWriteDataStream& l)
                    { return WriteTagged(l, "item0", CIdentityFunction::ClassGuid, NoFields); });
     }},
    {"negative itemCount", [](IWriteDataStream& s)
     { WriteItems(s, [](IWriteDataStream& l) { return l.WriteInt("itemCount", -1); }); }},
    {"hostile itemCount",
     [](IWriteDataStream& s)
     {
         WriteItems(s,
                    [](IWriteDataStream& l)
                    {
                        l.WriteInt("itemCount", 2000000000);
                        return WriteTagged(l, "item0", CIdentityFunction::ClassGuid, NoFields);
                    });
     }},
    {"missing item",
     [](IWriteDataStream& s)
     {
         WriteItems(s,
                    [](IWriteDataStream& l)
                    {
                        l.WriteInt("itemCount", 3);
                        WriteTagged(l, "item0", CIdentityFunction::ClassGuid, NoFields);
                        return WriteTagged(l, "item2", CIdentityFunction::ClassGuid, NoFields);
                    });
     }},
    {"unknown class in second item",
     [](IWriteDataStream& s)
     {
         WriteItems(s,
                    [](IWriteDataStream& l)
                    {
                        l.WriteInt("itemCount", 2);
                        WriteTagged(l, "item0", CIdentityFunction::ClassGuid, NoFields);
                        return WriteTagged(l, "item1", "{00000000-1111-2222-3333-444444444444}", NoFields);
                    });
     }},
    {"mistyped guid case",
     [](IWriteDataStream& s)
     {
         WriteItems(s,
                    [](IWriteDataStream& l)
                    {
                        l.WriteInt("itemCount", 1);
                        return WriteTagged(l, "item0", "{83A9F6B1-2360-44F2-9EA2-C0A75A47A554}", NoFields);
                    });
     }},
    {"binary function as operand",
     [](IWriteDataStream& s)
     {
         WriteItems(s,
                    [](IWriteDataStream& l)
                    {
                        l.WriteInt("itemCount", 1);
                        return WriteTagged(l, "item0", CAverageFunction::ClassGuid, NoFields);
                    });
     }},
    {"constant as operand",
     [](IWriteDataStream& s)
     {
         WriteItems(s,
                    [](IWriteDataStream& l)
                    {
                        l.WriteInt("itemCount", 1);
                        return WriteTagged(l, "item0", CConstant::ClassGuid,
                                           [](IWriteDataStream& c) { return c.WriteFloat("value", 1.0f); });
                    });
     }},
    {"item without isNull",
     [](IWriteDataStream& s)
     {
         WriteItems(s,
                    [](IWriteDataStream& l)
                    {
                        l.WriteInt("itemCount", 1);
                        return l.WriteObject(
                            "item0",
                            CFieldsWriter([](IWriteDataStream& i)
                                          { return i.WriteString("type", CIdentityFunction::ClassGuid); }));
                    });
     }},
    {"item without type",
     [](IWriteDataStream& s)
     {
         WriteItems(s,
                    [](IWriteDataStream& l)
                    {
                        l.WriteInt("itemCount", 1);
                        return l.WriteObject(
                            "item0",
                            CFieldsWriter([](IWriteDataStream& i) { return i.WriteBool("isNull", false); }));
                    });
     }},
    {"item without content",
     [](IWriteDataStream& s)
     {
         WriteItems(s,
                    [](IWriteDataStream& l)
                    {
                        l.WriteInt("itemCount", 1);
                        return l.WriteObject("item0", CFieldsWriter(
                                                          [](IWriteDataStream& i)
                                                          {
                                                              i.WriteBool("isNull", false);
                                                              return i.WriteString(
                                                                  "type", CIdentityFunction::ClassGuid);
                                                          }));
                    });
     }},
    {"empty type",
     [](IWriteDataStream& s)
     {
         WriteItems(s,
                    [](IWriteDataStream& l)
                    {
                        l.WriteInt("itemCount", 1);
                        return WriteTagged(l, "item0", "", NoFields);
                    });
     }},
    {"operand with damaged content",
     [](IWriteDataStream& s)
     {
         WriteItems(s,
                    [](IWriteDataStream& l)
                    {
                        l.WriteInt("itemCount", 2);
                        WriteTagged(l, "item0", CConstantFunction::ClassGuid,
                                    [](IWriteDataStream& c) { return c.WriteFloat("value", 1.0f); });
                        return WriteTagged(l, "item1", CConstantFunction::ClassGuid, NoFields);
                    });
     }},
    {"nested list damaged",
     [](IWriteDataStream& s)
     {
         WriteItems(s,
                    [](IWriteDataStream& l)
                    {
                        l.WriteInt("itemCount", 1);
                        return WriteTagged(l, "item0", CFunctionsSum::ClassGuid,
                                           [](IWriteDataStream& c) { return WriteItems(c, NoFields); });
                    });
     }},
    {"functions is a number", [](IWriteDataStream& s) { s.WriteInt("functions", 3); }},
};

template <class C> void ExpectDamagedListsFail()
{
    for (const DamagedList& damaged : kDamagedLists)
    {
        CMemDataObject stream;
        damaged.write(stream);
        C list;
        const CConstantFunction borrowed(1.0f);
        list.SetCount(1);
        list.SetFunction(0, &borrowed);
        EXPECT_FALSE(list.DeSerialize(stream)) << damaged.name;
        EXPECT_EQ(list.GetCount(), 0) << damaged.name;
        EXPECT_EQ(list.GetOwned(), 1) << damaged.name;
        list.Evaluate(1.0f);

        // The same damage inside a type-tagged field gives no object.
        CMemDataObject tagged;
        WriteTagged(tagged, "f", C::ClassGuid,
                    [&damaged](IWriteDataStream& s)
                    {
                        damaged.write(s);
                        return true;
                    });
        bool ok = true;
        std::unique_ptr<IFunction> read = ReadTagged<IFunction>(tagged, ok);
        EXPECT_FALSE(ok) << damaged.name;
        EXPECT_EQ(read, nullptr) << damaged.name;
    }
}

TEST(FunctionsSerialization, DamagedListsReadAsFailures)
{
    ExpectDamagedListsFail<CFunctionsSum>();
    ExpectDamagedListsFail<CFunctionsProduct>();
    ExpectDamagedListsFail<CFunctionsDifference>();
    ExpectDamagedListsFail<CFunctionsDivision>();
    ExpectDamagedListsFail<CFunctionsComposition>();
    ExpectDamagedListsFail<CJoinedFunctions>();
}

TEST(FunctionsSerialization, StoredNullOperandsAndEmptyLists)
{
    CMemDataObject stream;
    WriteItems(stream,
               [](IWriteDataStream& l)
               {
                   l.WriteInt("itemCount", 2);
                   WriteNull(l, "item0");
                   return WriteTagged(l, "item1", CIdentityFunction::ClassGuid, NoFields);
               });
    CFunctionsDifference difference;
    EXPECT_TRUE(difference.DeSerialize(stream));
    EXPECT_EQ(difference.GetCount(), 2);
    EXPECT_EQ(difference.GetFunction(0), nullptr);
    EXPECT_EQ(difference.Evaluate(3.0f), -3.0f);

    CMemDataObject empty;
    WriteItems(empty, [](IWriteDataStream& l) { return l.WriteInt("itemCount", 0); });
    CFunctionsComposition composition;
    EXPECT_TRUE(composition.DeSerialize(empty));
    EXPECT_EQ(composition.GetCount(), 0);
    EXPECT_EQ(composition.Evaluate(2.0f), 2.0f);
}

struct DamagedTag
{
    const char* name;
    const char* interfaceName;
    std::function<void(IWriteDataStream&)> write; // writes the field "f"
};

const DamagedTag kDamagedTags[] = {
    {"unknown guid", "IFunction",
     [](IWriteDataStream& s) { WriteTagged(s, "f", "{12345678-1234-1234-1234-123456789ABC}", NoFields); }},
    {"guid in lower case", "IFunction",
     [](IWriteDataStream& s) { WriteTagged(s, "f", "{83a9f6b1-2360-44f2-9ea2-c0a75a47a554}", NoFields); }},
    {"guid truncated", "IFunction",
     [](IWriteDataStream& s) { WriteTagged(s, "f", "{83A9F6B1-2360-44f2-9EA2-C0A75A47A55", NoFields); }},
    {"unary function as binary", "IBinaryFunction",
     [](IWriteDataStream& s) { WriteTagged(s, "f", CIdentityFunction::ClassGuid, NoFields); }},
    {"binary function as unary", "IFunction",
     [](IWriteDataStream& s) { WriteTagged(s, "f", CAverageFunction::ClassGuid, NoFields); }},
    {"constant as unary", "IFunction",
     [](IWriteDataStream& s)
     {
         WriteTagged(s, "f", CConstant::ClassGuid,
                     [](IWriteDataStream& c) { return c.WriteFloat("value", 1.0f); });
     }},
    {"unary as constant", "IConstant",
     [](IWriteDataStream& s) { WriteTagged(s, "f", CIdentityFunction::ClassGuid, NoFields); }},
    {"constant without value", "IConstant",
     [](IWriteDataStream& s) { WriteTagged(s, "f", CConstant::ClassGuid, NoFields); }},
    {"constant function without value", "IFunction",
     [](IWriteDataStream& s) { WriteTagged(s, "f", CConstantFunction::ClassGuid, NoFields); }},
    {"affine without b", "IFunction",
     [](IWriteDataStream& s)
     {
         WriteTagged(s, "f", CAffineFunction::ClassGuid,
                     [](IWriteDataStream& c) { return c.WriteFloat("a", 1.0f); });
     }},
    {"no field at all", "IFunction", [](IWriteDataStream&) {}},
    {"field is a text", "IFunction",
     [](IWriteDataStream& s) { s.WriteString("f", CIdentityFunction::ClassGuid); }},
    {"type is an int", "IFunction",
     [](IWriteDataStream& s)
     {
         s.WriteObject("f", CFieldsWriter(
                                [](IWriteDataStream& t)
                                {
                                    t.WriteBool("isNull", false);
                                    t.WriteInt("type", 1);
                                    return t.WriteObject("content", CFieldsWriter(NoFields));
                                }));
     }},
};

template <class I> bool ReadsNothing(const CMemDataObject& stream)
{
    bool ok = true;
    std::unique_ptr<I> read = ReadTagged<I>(stream, ok);
    return !ok && read == nullptr;
}

TEST(FunctionsSerialization, DamagedTypeTagsReadAsFailures)
{
    for (const DamagedTag& damaged : kDamagedTags)
    {
        CMemDataObject stream;
        damaged.write(stream);
        const std::string interfaceName = damaged.interfaceName;
        if (interfaceName == "IFunction")
            EXPECT_TRUE(ReadsNothing<IFunction>(stream)) << damaged.name;
        else if (interfaceName == "IBinaryFunction")
            EXPECT_TRUE(ReadsNothing<IBinaryFunction>(stream)) << damaged.name;
        else
            EXPECT_TRUE(ReadsNothing<IConstant>(stream)) << damaged.name;
    }
}

TEST(FunctionsSerialization, StoredNullFunctionReadsAsNull)
{
    CMemDataObject stream;
    const CTypeSerializer writer(nullptr);
    EXPECT_TRUE(stream.WriteObject("f", writer));
    bool ok = false;
    std::unique_ptr<IFunction> read = ReadTagged<IFunction>(stream, ok);
    EXPECT_TRUE(ok);
    EXPECT_EQ(read, nullptr);
}

} // namespace
