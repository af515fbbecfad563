// Function objects in XML documents: round trips through the document text,
// and stored documents that are damaged or name the wrong classes.

#include "Orvel/Math/AffineFunction.h"
#include "Orvel/Math/BinaryFunction.h"
#include "Orvel/Math/Constant.h"
#include "Orvel/Math/ConstantFunction.h"
#include "Orvel/Math/Function.h"
#include "Orvel/Math/FunctionsComposition.h"
#include "Orvel/Math/FunctionsOperation.h"
#include "Orvel/Math/JoinedFunctions.h"
#include "Orvel/Serialization/TypeSerializer.h"
#include "Orvel/Serialization/XmlDataObject.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>

namespace
{

using namespace Orvel::Math;
namespace FL = Orvel::Math::FunctionsLibrary;
using Orvel::Serialization::CTypeSerializer;
using Orvel::Serialization::CXmlDataObject;
using Orvel::Serialization::TRuntimeDeSerializer;

// Opens both the texts expected from the writer and the hand-made documents further down. It is
// joined straight onto "<Preset>", so the writer must put no line break or indentation after it.
// It has to stay above the other namespace-scope strings and tables, because they are built at
// start-up in order of definition and Document() reads it.
const std::string kDeclaration = "<?xml version=\"1.0\" encoding=\"utf-8\" ?>";

// The document text of a "Preset" document holding object as the type-tagged
// field "f".
std::string WriteDocument(const Orvel::Serialization::ITypeSerializable* object)
{
    // The root name must match the one ReadDocument constructs its document with.
    CXmlDataObject document("Preset");
    const CTypeSerializer writer(object);
    EXPECT_TRUE(document.WriteObject("f", writer));
    char* text = nullptr;
    // SaveToText hands over a new[] array that the caller must release. The text is copied into
    // the string before the delete[], and the pointer starts as null so that a save that yields
    // nothing gives an empty string.
    EXPECT_TRUE(document.SaveToText(text));
    std::string result = text != nullptr ? text : "";
    delete[] text;
    return result;
}

// Reads the field "f" of a document text through I; ok receives the result.
template <class I> std::unique_ptr<I> ReadDocument(const std::string& text, bool& ok)
{
    CXmlDataObject document("Preset");
    // Cleared before loading, so the early return below reports a failure too.
    ok = false;
    if (!document.LoadFromText(text.c_str(), static_cast<int32_t>(text.size())))
    {
        // Text that does not even parse fails the test by itself. The damaged documents must
        // therefore be well-formed XML, with the damage in their fields and not in their syntax.
        ADD_FAILURE() << "document does not load: " << text;
        return nullptr;
    }
    TRuntimeDeSerializer<I> reader;
    ok = document.ReadObject("f", reader);
    // Detach passes ownership of the object to the caller; the pointer is null for a stored null
    // and for the failed reads tested below.
    return std::unique_ptr<I>(reader.Detach());
}

// Writes the object and reads it back through the interface I. Callers may pass a temporary, since
// it lives until the whole call has ended. A failed read is recorded here but still returns null,
// so callers assert on the pointer before they use it.
template <class I> std::unique_ptr<I> RoundTrip(const I& object)
{
    bool ok = false;
    std::unique_ptr<I> read = ReadDocument<I>(WriteDocument(&object), ok);
    EXPECT_TRUE(ok) << object.GetTypeId();
    if (read != nullptr)
    {
        EXPECT_STREQ(read->GetTypeId(), object.GetTypeId());
    }
    return read;
}

// NaN never equals itself, so a function that gives NaN for an input would fail a plain comparison
// even when it was read back correctly. Infinities match through ==, and so do 0 and -0, which
// means the sign of a zero is not checked.
bool SameValue(float a, float b)
{
    return a == b || (std::isnan(a) && std::isnan(b));
}

// Compares the object read back with a direct call of F. The type id check in RoundTrip can't tell
// apart two classes that share one GUID, but the values can. The helper returns void because
// ASSERT_NE needs that, and a failed assertion leaves only this helper, so the functions after it
// are still tested.
template <float (*F)(float)> void ExpectUnary()
{
    std::unique_ptr<IFunction> read = RoundTrip<IFunction>(TFunction<F>());
    ASSERT_NE(read, nullptr);
    for (float x : {-1.5f, 0.0f, 0.5f, 2.0f})
        EXPECT_TRUE(SameValue(read->Evaluate(x), F(x)));
}

// The two-operand counterpart of ExpectUnary, read through IBinaryFunction. The nine pairs include
// unequal operands, so exchanged arguments show up: -1.5 - (-2) is 0.5, but the other way round it
// is -0.5. The zeros in y also reach the edge of functions such as Division.
template <float (*F)(float, float)> void ExpectBinary()
{
    std::unique_ptr<IBinaryFunction> read = RoundTrip<IBinaryFunction>(TBinaryFunction<F>());
    ASSERT_NE(read, nullptr);
    for (float x : {-1.5f, 0.0f, 2.0f})
        for (float y : {-2.0f, 0.0f, 0.5f})
            EXPECT_TRUE(SameValue(read->Evaluate(x, y), F(x, y)));
}

// Reading finds a class through its stored GUID, so a library function missing from the registered
// classes fails here even if it works when called directly. A function added to the library needs
// its own line in the matching group.
TEST(FunctionsXml, LibraryFunctionsRoundTrip)
{
    ExpectUnary<&FL::Identity>();
    ExpectUnary<&FL::Negate>();
    ExpectUnary<&FL::Square>();
    ExpectUnary<&FL::SquareRoot>();
    ExpectUnary<&FL::Exp>();
    ExpectUnary<&FL::Log>();
    ExpectUnary<&FL::NormExp>();
    ExpectUnary<&FL::NormLog>();
    ExpectUnary<&FL::NormExp1>();
    ExpectUnary<&FL::NormLog1>();
    ExpectUnary<&FL::NormExp2>();
    ExpectUnary<&FL::NormLog2>();
    ExpectUnary<&FL::NormExp3>();
    ExpectUnary<&FL::NormLog3>();
    ExpectUnary<&FL::TodB>();
    ExpectUnary<&FL::FromdB>();
    ExpectUnary<&FL::Not>();
    ExpectUnary<&FL::Cos>();
    ExpectUnary<&FL::Sin>();
    ExpectUnary<&FL::Tan>();
    ExpectUnary<&FL::Cosh>();
    ExpectUnary<&FL::Sinh>();
    ExpectUnary<&FL::Tanh>();
    ExpectUnary<&FL::Floor>();
    ExpectUnary<&FL::Ceil>();
    ExpectUnary<&FL::Round>();
    ExpectUnary<&FL::Abs>();

    ExpectBinary<&FL::Average>();
    ExpectBinary<&FL::Max>();
    ExpectBinary<&FL::Min>();
    ExpectBinary<&FL::Sum>();
    ExpectBinary<&FL::Difference>();
    ExpectBinary<&FL::Product>();
    ExpectBinary<&FL::Power>();
    ExpectBinary<&FL::Division>();
    ExpectBinary<&FL::Module>();
    ExpectBinary<&FL::Distance>();
    ExpectBinary<&FL::Equality>();
    ExpectBinary<&FL::NotEqual>();
    ExpectBinary<&FL::LowerThan>();
    ExpectBinary<&FL::LowerThanEqual>();
    ExpectBinary<&FL::GreaterThan>();
    ExpectBinary<&FL::GreaterThanEqual>();
    ExpectBinary<&FL::And>();
    ExpectBinary<&FL::Or>();
    ExpectBinary<&FL::X>();
    ExpectBinary<&FL::Y>();
}

TEST(FunctionsXml, StoredTextOfALibraryFunction)
{
    // Pins the exact text: the order isNull, type, content, the mixed case of the GUID, and the
    // short form of an empty content element. Since other tests show that a GUID in another case
    // is refused, a change of spelling would make stored documents unreadable.
    const std::string text = WriteDocument(&CIdentityFunction::GetSharedInstance());
    EXPECT_EQ(text, kDeclaration +
                        "<Preset><f><isNull>0</isNull><type>{83A9F6B1-2360-44f2-9EA2-C0A75A47A554}</type>"
                        "<content /></f></Preset>");
}

TEST(FunctionsXml, StoredTextOfAConstantAndAnAffineFunction)
{
    // The cast to a const reference turns the temporary into something whose address can be taken.
    // The pointer stays valid because WriteDocument has finished before the full expression ends
    // and the temporary is destroyed.
    EXPECT_EQ(WriteDocument(&static_cast<const IConstant&>(CConstant(2.5f))),
              kDeclaration +
                  "<Preset><f><isNull>0</isNull><type>{8794ACBA-1CC8-4ab8-902F-3A2C352E66CE}</type>"
                  "<content><value>2.5</value></content></f></Preset>");
    // Numbers are written in their shortest form, -2 and not -2.0, with a before b.
    EXPECT_EQ(WriteDocument(&static_cast<const IFunction&>(CAffineFunction(-2.0f, 0.25f))),
              kDeclaration +
                  "<Preset><f><isNull>0</isNull><type>{971F2261-2DC1-4dcb-9D31-CA9FBF3448FC}</type>"
                  "<content><a>-2</a><b>0.25</b></content></f></Preset>");
}

TEST(FunctionsXml, StoredTextOfAList)
{
    // A list made with the default constructor does not own its operands, which is why it may hold
    // the shared instance. Slot 1 is never set and stays null.
    CFunctionsSum sum;
    sum.SetCount(2);
    sum.SetFunction(0, &TFunction<&FL::Square>::GetSharedInstance());
    // A null slot still takes its numbered place but stores only isNull, with neither type nor
    // content. Items are named from zero in slot order, so itemCount 2 goes with item0 and item1.
    EXPECT_EQ(WriteDocument(&static_cast<const IFunction&>(sum)),
              kDeclaration +
                  "<Preset><f><isNull>0</isNull><type>{B8280134-87FF-44ae-809E-1B645160B214}</type>"
                  "<content><functions><itemCount>2</itemCount>"
                  "<item0><isNull>0</isNull><type>{F31A0DDB-1670-420a-AA0B-4AED41271DBC}</type>"
                  "<content /></item0>"
                  "<item1><isNull>1</isNull></item1>"
                  "</functions></content></f></Preset>");
}

TEST(FunctionsXml, ValuesSurviveTheirTextForm)
{
    // The comparisons are exact, so the text must carry enough digits to give back the same float.
    // 0.1f and 3.14159274f have long decimal expansions, while 1.0e30f and -1.0e-5f test very
    // large and very small magnitudes.
    for (float value : {0.1f, -1.0e-5f, 44100.0f, 3.14159274f, 1.0e30f, -0.0f})
    {
        std::unique_ptr<IConstant> constant = RoundTrip<IConstant>(CConstant(value));
        ASSERT_NE(constant, nullptr);
        EXPECT_EQ(constant->GetValue(), value);
        std::unique_ptr<IFunction> function = RoundTrip<IFunction>(CConstantFunction(value));
        ASSERT_NE(function, nullptr);
        EXPECT_EQ(function->Evaluate(0.0f), value);
    }
    std::unique_ptr<IFunction> affine = RoundTrip<IFunction>(CAffineFunction(0.3f, -7.7f));
    ASSERT_NE(affine, nullptr);
    // Both sides run the same arithmetic on the same coefficients, so they match exactly only if
    // 0.3f and -7.7f came back unchanged.
    EXPECT_EQ(affine->Evaluate(2.0f), CAffineFunction(0.3f, -7.7f).Evaluate(2.0f));
}

TEST(FunctionsXml, TreeOfCombinatorsRoundTrips)
{
    // Joined at 0: below, 1 - x^2 ... composed with a negation; above, 2x + 1.
    auto* lower = new CFunctionsDifference(2, 1);
    // The constructor arguments (2, 1) give two slots and make the list own its operands. Each
    // operand must then be a separate heap object, so shared instances are cloned before they are
    // handed over; the list would otherwise delete an object it shares.
    lower->SetFunction(0, new CConstantFunction(1.0f));
    lower->SetFunction(1, TFunction<&FL::Square>::GetSharedInstance().Clone());
    auto* composed = new CFunctionsComposition(2, 1);
    composed->SetFunction(0, lower);
    composed->SetFunction(1, TFunction<&FL::Negate>::GetSharedInstance().Clone());
    CFunctionsProduct product(2, 1);
    product.SetFunction(0, composed);
    product.SetFunction(1, new CAffineFunction(2.0f, 1.0f));
    auto* quotient = new CFunctionsDivision(2, 1);
    // product lives on the stack and can't be given to an owning list. The quotient gets a heap
    // clone that it can delete, and product still releases its own operands at the end of the
    // test.
    quotient->SetFunction(0, product.Clone());
    quotient->SetFunction(1, new CConstantFunction(4.0f));

    CJoinedFunctions joined;
    // Ownership is switched on by hand here, because this list was not built with the owning
    // constructor. From now on joined deletes quotient, and the raw pointer used in the comparison
    // below is valid only as long as joined lives.
    joined.SetOwned(1);
    joined.SetCount(2);
    joined.SetFunction(0, quotient);
    joined.SetFunction(1, new CAffineFunction(2.0f, 1.0f));

    // The comparison is with quotient and not with joined, because the two differ above the join.
    // At x = 3 joined takes its second operand, 2 * 3 + 1 = 7, whereas quotient has the magnitude
    // 8 * 7 / 4 = 14.
    std::unique_ptr<IFunction> read = RoundTrip<IFunction>(joined);
    ASSERT_NE(read, nullptr);
    // The join point is not stored: the read function is its first operand.
    for (float x : {-2.0f, -0.5f, 0.0f, 0.5f, 3.0f})
        EXPECT_EQ(read->Evaluate(x), quotient->Evaluate(x)) << x;
}

// Every class, written to a document and read back, is the same class, keeps
// its class GUID byte for byte and writes back exactly the same text.
TEST(FunctionsXml, EveryClassWritesBackTheTextItWasReadFrom)
{
    const CConstantFunction half(0.5f);
    const IFunction& square = TFunction<&FL::Square>::GetSharedInstance();
    // Slot 1 is left null on purpose, so each list class is also tested with a gap between two
    // operands. The lists do not own half and square, which are declared first and so outlive
    // them.
    auto fill = [&](TNFunctionsAggregate<IFunction>& list)
    {
        list.SetCount(3);
        list.SetFunction(0, &square);
        list.SetFunction(2, &half);
        return &list;
    };
    CFunctionsSum sum;
    CFunctionsProduct product;
    CFunctionsDifference difference;
    CFunctionsDivision division;
    CFunctionsComposition composition;
    CJoinedFunctions joined;
    const CConstantFunction constantFunction(-1.25f);
    const CAffineFunction affine(3.0f, -0.5f);
    const IFunction* const functions[] = {fill(sum),         fill(product), fill(difference),  fill(division),
                                          fill(composition), fill(joined),  &constantFunction, &affine};
    for (const IFunction* function : functions)
    {
        const std::string text = WriteDocument(function);
        EXPECT_NE(text.find(std::string("<type>") + function->GetTypeId() + "</type>"), std::string::npos)
            << function->GetTypeId();
        bool ok = false;
        std::unique_ptr<IFunction> read = ReadDocument<IFunction>(text, ok);
        EXPECT_TRUE(ok) << function->GetTypeId();
        ASSERT_NE(read, nullptr) << function->GetTypeId();
        EXPECT_STREQ(read->GetTypeId(), function->GetTypeId());
        // Writing the read object again must reproduce the first text, which catches a value that
        // is lost or reformatted even where the sampled evaluations would agree.
        EXPECT_EQ(WriteDocument(read.get()), text);
        if (function != &joined) // a joined function loses its join points
        {
            for (float x : {-2.0f, 0.0f, 0.5f, 3.0f})
            {
                EXPECT_TRUE(SameValue(read->Evaluate(x), function->Evaluate(x))) << function->GetTypeId();
            }
        }
    }

    // Tested apart from the array above because a constant is read through IConstant; the damaged
    // documents below show that reading its class as an IFunction fails.
    const CConstant constant(7.75f);
    const std::string text = WriteDocument(&static_cast<const IConstant&>(constant));
    bool ok = false;
    std::unique_ptr<IConstant> read = ReadDocument<IConstant>(text, ok);
    EXPECT_TRUE(ok);
    ASSERT_NE(read, nullptr);
    EXPECT_STREQ(read->GetTypeId(), "{8794ACBA-1CC8-4ab8-902F-3A2C352E66CE}");
    EXPECT_EQ(read->GetValue(), 7.75f);
    EXPECT_EQ(WriteDocument(read.get()), text);
}

// ---- damaged documents ----------------------------------------------------------

std::string Tagged(const std::string& type, const std::string& content)
{
    // Empty content comes out as an open and close pair where the writer uses the short form, and
    // the reader must take both alike.
    return "<isNull>0</isNull><type>" + type + "</type><content>" + content + "</content>";
}

std::string Document(const std::string& field)
{
    // Uses the same root name and field name that ReadDocument looks for.
    return kDeclaration + "<Preset><f>" + field + "</f></Preset>";
}

// These strings must be defined before kDamaged, whose rows use them while the table is being
// built.
const std::string kIdentity = CIdentityFunction::ClassGuid;
const std::string kSum = CFunctionsSum::ClassGuid;

struct DamagedDocument
{
    const char* name;
    // Picks the interface the text is read through, held as text because a row can't store a
    // template argument.
    const char* interfaceName;
    std::string text;
};

// Each row is well-formed XML with one thing wrong. The upper-case GUID differs only in 44F2
// against 44f2, so matching is case-sensitive. The count 2147483647 is the largest int32_t and
// comes with a single operand. The name item01 must not pass for item1, although both end in the
// number 1. The last row puts the damage one level down and expects it to fail the outer list as
// well.
const DamagedDocument kDamaged[] = {
    {"unknown guid", "IFunction", Document(Tagged("{FFFFFFFF-2360-44f2-9EA2-C0A75A47A554}", ""))},
    {"guid in upper case", "IFunction", Document(Tagged("{83A9F6B1-2360-44F2-9EA2-C0A75A47A554}", ""))},
    {"guid with a space", "IFunction", Document(Tagged(" {83A9F6B1-2360-44f2-9EA2-C0A75A47A554}", ""))},
    {"guid without braces", "IFunction", Document(Tagged("83A9F6B1-2360-44f2-9EA2-C0A75A47A554", ""))},
    {"empty type", "IFunction", Document("<isNull>0</isNull><type></type><content />")},
    {"no type", "IFunction", Document("<isNull>0</isNull><content />")},
    {"no isNull", "IFunction", Document("<type>" + kIdentity + "</type><content />")},
    {"no content", "IFunction", Document("<isNull>0</isNull><type>" + kIdentity + "</type>")},
    {"empty field", "IFunction", Document("")},
    {"no field", "IFunction", kDeclaration + "<Preset><g /></Preset>"},
    {"unary class as binary", "IBinaryFunction", Document(Tagged(kIdentity, ""))},
    {"binary class as unary", "IFunction", Document(Tagged(CAverageFunction::ClassGuid, ""))},
    {"constant class as unary", "IFunction", Document(Tagged(CConstant::ClassGuid, "<value>1</value>"))},
    {"list class as constant", "IConstant",
     Document(Tagged(kSum, "<functions><itemCount>0</itemCount></functions>"))},
    {"constant without value", "IConstant", Document(Tagged(CConstant::ClassGuid, ""))},
    {"constant function without value", "IFunction", Document(Tagged(CConstantFunction::ClassGuid, ""))},
    {"affine without a", "IFunction", Document(Tagged(CAffineFunction::ClassGuid, "<b>1</b>"))},
    {"list without functions", "IFunction", Document(Tagged(kSum, ""))},
    {"list without itemCount", "IFunction",
     Document(Tagged(kSum, "<functions><item0>" + Tagged(kIdentity, "") + "</item0></functions>"))},
    {"list with a count that is no number", "IFunction",
     Document(Tagged(kSum, "<functions><itemCount>two</itemCount></functions>"))},
    {"list with a negative count", "IFunction",
     Document(Tagged(kSum, "<functions><itemCount>-3</itemCount></functions>"))},
    {"list with a hostile count", "IFunction",
     Document(Tagged(kSum, "<functions><itemCount>2147483647</itemCount><item0>" + Tagged(kIdentity, "") +
                               "</item0></functions>"))},
    {"list missing an operand", "IFunction",
     Document(Tagged(kSum, "<functions><itemCount>2</itemCount><item0>" + Tagged(kIdentity, "") +
                               "</item0></functions>"))},
    {"list with a misnamed operand", "IFunction",
     Document(Tagged(kSum, "<functions><itemCount>2</itemCount><item0>" + Tagged(kIdentity, "") +
                               "</item0><item01>" + Tagged(kIdentity, "") + "</item01></functions>"))},
    {"list with an unknown operand", "IFunction",
     Document(Tagged(kSum, "<functions><itemCount>2</itemCount><item0>" + Tagged(kIdentity, "") +
                               "</item0><item1>" + Tagged("{00000000-0000-0000-0000-000000000001}", "") +
                               "</item1></functions>"))},
    {"composition of a damaged list", "IFunction",
     Document(Tagged(CFunctionsComposition::ClassGuid, "<functions><itemCount>1</itemCount><item0>" +
                                                           Tagged(kSum, "<functions />") +
                                                           "</item0></functions>"))},
};

// Asks for both a false result and no object, so a half-filled object must not reach the caller.
// The false result alone would not show that.
template <class I> bool ReadsNothing(const std::string& text)
{
    bool ok = true;
    std::unique_ptr<I> read = ReadDocument<I>(text, ok);
    return !ok && read == nullptr;
}

TEST(FunctionsXml, DamagedDocumentsReadAsFailures)
{
    for (const DamagedDocument& damaged : kDamaged)
    {
        // Made a std::string so that == compares characters and not addresses. The final branch
        // takes every name not matched before it, so a further interface needs a branch of its
        // own.
        const std::string interfaceName = damaged.interfaceName;
        if (interfaceName == "IFunction")
            EXPECT_TRUE(ReadsNothing<IFunction>(damaged.text)) << damaged.name;
        else if (interfaceName == "IBinaryFunction")
            EXPECT_TRUE(ReadsNothing<IBinaryFunction>(damaged.text)) << damaged.name;
        else
            EXPECT_TRUE(ReadsNothing<IConstant>(damaged.text)) << damaged.name;
    }
}

TEST(FunctionsXml, HandWrittenDocumentsRead)
{
    bool ok = false;
    std::unique_ptr<IFunction> sum = ReadDocument<IFunction>(
        Document(Tagged(kSum, "<functions><itemCount>3</itemCount>"
                              "<item0>" +
                                  Tagged(kIdentity, "") +
                                  "</item0>"
                                  "<item1><isNull>1</isNull></item1>"
                                  "<item2>" +
                                  Tagged(CConstantFunction::ClassGuid, "<value>1.5</value>") +
                                  "</item2></functions>")),
        ok);
    EXPECT_TRUE(ok);
    ASSERT_NE(sum, nullptr);
    // The null operand in the middle adds nothing: 2 + 1.5 = 3.5.
    EXPECT_EQ(sum->Evaluate(2.0f), 3.5f);

    // A binary function ignores anything inside its content.
    std::unique_ptr<IBinaryFunction> max = ReadDocument<IBinaryFunction>(
        Document(Tagged(TBinaryFunction<&FL::Max>::ClassGuid, "<value>3</value><x><y /></x>")), ok);
    EXPECT_TRUE(ok);
    ASSERT_NE(max, nullptr);
    EXPECT_EQ(max->Evaluate(3.0f, 7.0f), 7.0f);

    // A stored null function reads as null, successfully.
    std::unique_ptr<IFunction> none = ReadDocument<IFunction>(Document("<isNull>1</isNull>"), ok);
    // ok is what separates a stored null from a damaged document, since the pointer is null in
    // both cases.
    EXPECT_TRUE(ok);
    EXPECT_EQ(none, nullptr);
}

} // namespace
