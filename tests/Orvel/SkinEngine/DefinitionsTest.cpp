// DEFINE and UNDEFINE, the definitions store and its stored form.
#include <gtest/gtest.h>

#include "Orvel/Serialization/MemDataObject.h"
#include "Orvel/SkinEngine/DefineParser.h"
#include "SkinTestSupport.h"

using namespace Orvel;
using SkinTest::CParserFixture;
using SkinTest::CTrace;
using SkinTest::HasMessage;

namespace
{
const uint32_t kError = Core::IMessageLog::eError;
const uint32_t kWarning = Core::IMessageLog::eWarning;
const uint32_t kInfo = Core::IMessageLog::eInformation;

// Parse, log and trace come from CParserFixture. Each test gets a new fixture object, so
// definitions made in one test are not seen by another.
class Definitions : public ::testing::Test, public CParserFixture
{
};

// A complete DEFINE element that tests splice into a skin ahead of its uses. The image attribute
// acts as a default that an element can override.
const char* const kKnob = "<DEFINE><MY_KNOB base_type='IMAGE_PARAM_KNOB' image='a.bmp'/></DEFINE>";
} // namespace

TEST_F(Definitions, DefinedElementReachesItsBaseTypeWithDefaults)
{
    EXPECT_TRUE(Parse(std::string("<SKIN>") + kKnob + "<MY_KNOB/><MY_KNOB image='b.bmp'/></SKIN>"));
    EXPECT_EQ(
        trace,
        (CTrace{"open IMAGE_PARAM_KNOB base_type=IMAGE_PARAM_KNOB image=a.bmp", "close IMAGE_PARAM_KNOB",
                "open IMAGE_PARAM_KNOB base_type=IMAGE_PARAM_KNOB image=b.bmp", "close IMAGE_PARAM_KNOB"}));
}

// BIG leads to MY_KNOB and that to IMAGE_PARAM_KNOB, which is what gets opened. The level nearest
// the element wins: image is big.bmp and not a.bmp, and base_type stays MY_KNOB, as BIG gave it.
// Attributes found at just one level, such as size and own, are added.
TEST_F(Definitions, ChainsAddTheAttributesOfEveryLevel)
{
    EXPECT_TRUE(Parse(std::string("<SKIN>") + kKnob +
                      "<DEFINE><BIG base_type='MY_KNOB' size='big' image='big.bmp'/></DEFINE>"
                      "<BIG own='1'/></SKIN>"));
    EXPECT_EQ(trace, (CTrace{"open IMAGE_PARAM_KNOB base_type=MY_KNOB image=big.bmp own=1 size=big",
                             "close IMAGE_PARAM_KNOB"}));
}

// The definition's p='5' replaces the template's default of 0. Neither MY nor T shows up in the
// trace, just the template's content.
TEST_F(Definitions, DefinitionOfATemplateInstantiatesIt)
{
    EXPECT_TRUE(Parse("<SKIN><TEMPLATE id='T' p='0'><A p='$p$'/></TEMPLATE>"
                      "<DEFINE><MY base_type='T' p='5'/></DEFINE><MY/></SKIN>"));
    EXPECT_EQ(trace, (CTrace{"open A p=5", "close A"}));
}

TEST_F(Definitions, ValuesGivenInsideDefineHaveTheirReferencesReplacedThen)
{
    // The order of the elements carries the test: v changes from 1 to 2 after DEFINE, and w gets
    // its value after DEFINE but before MY is used.
    EXPECT_TRUE(
        Parse("<SKIN><VARIABLE id='v' value='1'/>"
              "<DEFINE><MY base_type='A' a='$v$' b='$$w$$'/></DEFINE>"
              "<VARIABLE id='v' override='true' value='2'/><VARIABLE id='w' value='3'/><MY/></SKIN>"));
    // a was replaced at definition time; the reference in b only at use.
    EXPECT_EQ(trace, (CTrace{"open A a=1 b=$3$ base_type=A", "close A"}));
}

TEST_F(Definitions, RedefinitionReplacesTheWholeDefinition)
{
    // The old image is absent from the trace, so the two definitions are not merged. The warning
    // does not make Parse fail.
    EXPECT_TRUE(Parse(std::string("<SKIN>") + kKnob +
                      "<DEFINE><MY_KNOB base_type='IMAGE_PARAM_KNOB' size='2'/></DEFINE><MY_KNOB/></SKIN>"));
    EXPECT_EQ(trace,
              (CTrace{"open IMAGE_PARAM_KNOB base_type=IMAGE_PARAM_KNOB size=2", "close IMAGE_PARAM_KNOB"}));
    EXPECT_TRUE(HasMessage(
        log, kWarning,
        "MY_KNOB: this element has already been defined. The new definition overrides the previous one."));
}

TEST_F(Definitions, UndefineRemovesTheDefinition)
{
    // After UNDEFINE the element is an unknown tag like any other: it is skipped with an
    // information message, and Parse still returns true.
    EXPECT_TRUE(Parse(std::string("<SKIN>") + kKnob + "<UNDEFINE><MY_KNOB/></UNDEFINE><MY_KNOB/></SKIN>"));
    EXPECT_TRUE(trace.empty());
    EXPECT_TRUE(HasMessage(log, kInfo, "Skipping 'MY_KNOB': unknown tag"));
}

TEST_F(Definitions, DefinitionErrors)
{
    struct SCase
    {
        std::string define;
        std::string message;
        // The expected result of Parse. An error in the log does not imply false: a reserved name
        // fails the parse, while a missing or self-naming base_type is reported and parsing
        // succeeds.
        bool ok;
    };
    const SCase cases[] = {
        {"<IMAGE_PARAM_KNOB base_type='A'/>",
         "IMAGE_PARAM_KNOB: you cannot redefine reserved elements. Please choose another name for your "
         "definition",
         false},
        {"<MY image='a.bmp'/>", "MY: invalid definition, the mandatory 'base_type' attribute is not defined",
         true},
        {"<MY base_type='MY'/>", "MY: base_type cannot be the same as the defined element name.", true},
    };
    for (const auto& row : cases)
    {
        SCOPED_TRACE(row.define);
        // Without this, a message from an earlier row could satisfy the check of a later one.
        log.ClearMessages();
        EXPECT_EQ(Parse("<SKIN><DEFINE>" + row.define + "</DEFINE></SKIN>"), row.ok);
        EXPECT_TRUE(HasMessage(log, kError, row.message));
    }
}

TEST_F(Definitions, CircularChainIsStoppedWithAnError)
{
    // A redefinition is not checked against its own name, and two
    // definitions may name each other.
    EXPECT_FALSE(Parse("<SKIN><DEFINE><P base_type='Q'/><Q base_type='P'/></DEFINE><P/><A/></SKIN>"));
    EXPECT_TRUE(SkinTest::HasMessageContaining(log, kError, "the chain of base_type definitions loops"));
    // Parsing goes on after the loop is reported: P opens nothing, but the element A behind it is
    // still handled, although Parse returns false.
    EXPECT_EQ(trace, (CTrace{"open A", "close A"}));

    log.ClearMessages();
    // The trace accumulates over calls of Parse, so "open A" from the first skin would break the
    // comparison below.
    trace.clear();
    // The shortest loop: S first stands on A, then its second definition makes it its own base.
    EXPECT_FALSE(Parse("<SKIN><DEFINE><S base_type='A'/><S base_type='S'/></DEFINE><S/><B/></SKIN>"));
    EXPECT_TRUE(SkinTest::HasMessageContaining(log, kError, "the chain of base_type definitions loops"));
    EXPECT_EQ(trace, (CTrace{"open B", "close B"}));
}

TEST(DefineParser, ResolveAndStoredForm)
{
    CoreUtilities::CMemMessageLog log;
    SkinEngine::CDefineParser definitions(&log);
    Containers::CNamedAttributes knob;
    knob.SetAttribute("base_type", "IMAGE_PARAM_KNOB");
    knob.SetAttribute("image", "a.bmp");
    definitions.Define("MY_KNOB", knob);

    Containers::CNamedAttributes element;
    element.SetAttribute("image", "b.bmp");
    // Resolve returns the final base type and completes the caller's attributes in place:
    // base_type is added, while the image already set, b.bmp, is kept.
    EXPECT_STREQ(definitions.Resolve("MY_KNOB", element), "IMAGE_PARAM_KNOB");
    EXPECT_EQ(SkinTest::AttributesText(element), "base_type=IMAGE_PARAM_KNOB image=b.bmp");
    // Null means that no definition exists under this name, which differs from an error: the log
    // is still empty at the end.
    EXPECT_EQ(definitions.Resolve("OTHER", element), nullptr);
    EXPECT_EQ(definitions.GetBaseType("OTHER"), nullptr);

    Serialization::CMemDataObject stored;
    EXPECT_TRUE(definitions.Serialize(stored));
    SkinEngine::CDefineParser copy(nullptr);
    EXPECT_TRUE(copy.DeSerialize(stored));
    EXPECT_EQ(copy.GetDefinitionCount(), 1);
    EXPECT_STREQ(copy.GetBaseType("MY_KNOB"), "IMAGE_PARAM_KNOB");

    definitions.Undefine("MY_KNOB");
    // The second call finds nothing to remove and must neither change the count nor log a message.
    definitions.Undefine("MY_KNOB");
    EXPECT_EQ(definitions.GetDefinitionCount(), 0);
    EXPECT_TRUE(log.GetEntries().empty());

    Serialization::CMemDataObject damaged;
    // Announces two items but stores none, so reading the first one back has to fail.
    damaged.WriteInt("itemsCount", 2);
    EXPECT_FALSE(copy.DeSerialize(damaged));
}
