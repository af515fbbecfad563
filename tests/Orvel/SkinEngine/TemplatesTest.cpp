// TEMPLATE with inner content, REPEAT with counts and index lists, the
// recorder and the stored form of recordings.
#include <gtest/gtest.h>

#include "Orvel/Serialization/MemDataObject.h"
#include "Orvel/SkinEngine/TemplateParser.h"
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

class Templates : public ::testing::Test, public CParserFixture
{
};

// The p attribute on the definition is the default for $p$, and the inner-content element marks
// where an instance's own children go.
const char* const kBox =
    "<TEMPLATE id='BOX' p='1'><LAYER_STACK a='$p$'><TEMPLATE_INNER_CONTENT/></LAYER_STACK></TEMPLATE>";
} // namespace

TEST_F(Templates, InstanceContentGoesWhereTheTemplateSays)
{
    // The instance's p='2' beats the default of 1. Neither the definition nor the BOX tag itself
    // shows up in the trace, only what the replay and the instance content produce.
    EXPECT_TRUE(Parse(std::string("<SKIN>") + kBox + "<BOX p='2'><IMAGE/></BOX></SKIN>"));
    EXPECT_EQ(trace, (CTrace{"open LAYER_STACK a=2", "open IMAGE", "close IMAGE", "close LAYER_STACK"}));
}

TEST_F(Templates, DefaultParametersApplyWhenTheInstanceLacksThem)
{
    EXPECT_TRUE(Parse(std::string("<SKIN>") + kBox + "<BOX/></SKIN>"));
    EXPECT_EQ(trace, (CTrace{"open LAYER_STACK a=1", "close LAYER_STACK"}));
}

TEST_F(Templates, ContentAfterTheInnerContentIsReplayedAtTheClose)
{
    // The replay pauses at the inner-content element with A still open, X is handled as ordinary
    // input, and the closing T tag resumes the recording with B, the end of A, and C.
    EXPECT_TRUE(Parse("<SKIN><TEMPLATE id='T'><A><TEMPLATE_INNER_CONTENT/><B/></A><C/></TEMPLATE>"
                      "<T><X/></T></SKIN>"));
    EXPECT_EQ(trace,
              (CTrace{"open A", "open X", "close X", "open B", "close B", "close A", "open C", "close C"}));
}

TEST_F(Templates, WithoutInnerContentTheInstanceChildrenFollowAsSiblings)
{
    // With no place to pause, the whole recording runs when T opens, so A is already closed by the
    // time X arrives.
    EXPECT_TRUE(Parse("<SKIN><TEMPLATE id='T'><A/></TEMPLATE><T><X/></T></SKIN>"));
    EXPECT_EQ(trace, (CTrace{"open A", "close A", "open X", "close X"}));
}

TEST_F(Templates, ParametersAreReplacedBeforeVariables)
{
    // Both p and q exist as variables, but only p is also a template parameter. The parameter wins
    // for p, and q falls through to the variable.
    EXPECT_TRUE(Parse("<SKIN><VARIABLE id='p' value='var'/><VARIABLE id='q' value='varq'/>"
                      "<TEMPLATE id='T' p='param'><A p='$p$' q='$q$'/></TEMPLATE><T/></SKIN>"));
    EXPECT_EQ(trace, (CTrace{"open A p=param q=varq", "close A"}));
}

// A comes before the nested T in the recording, so each permitted level opens one A. The next
// level is refused, which logs a warning yet still makes the parse fail.
TEST_F(Templates, SelfInstantiationStopsAfter256Levels)
{
    EXPECT_FALSE(Parse("<SKIN><TEMPLATE id='T'><A/><T/></TEMPLATE><T/></SKIN>"));
    EXPECT_TRUE(HasMessage(log, kWarning,
                           "Recursion detected: 'T has been recursively instantiated more than 256 times."));
    EXPECT_EQ(std::count(trace.begin(), trace.end(), "open A"), 256);
}

// Here the nested instance sits in the part replayed at the close, so the limit has to hold on
// that path as well. The check is an upper bound, not an exact count.
TEST_F(Templates, SelfInstantiationAfterTheInnerContentIsBoundedToo)
{
    EXPECT_FALSE(Parse("<SKIN><TEMPLATE id='T'><TEMPLATE_INNER_CONTENT/><A/><T/></TEMPLATE><T/></SKIN>"));
    EXPECT_TRUE(HasMessage(log, kWarning,
                           "Recursion detected: 'T has been recursively instantiated more than 256 times."));
    EXPECT_LE(std::count(trace.begin(), trace.end(), "open A"), 257);
}

TEST_F(Templates, TemplateErrors)
{
    struct SCase
    {
        std::string elements;
        uint32_t kind;
        std::string message;
        bool ok;
    };
    // The inner-content row must stay last, because the check after the loop reads the log that
    // row leaves behind. T is defined in two rows without a clash, so definitions do not carry
    // over from one Parse to the next.
    const SCase cases[] = {
        {"<TEMPLATE><A/></TEMPLATE>", kError, "id attribute missing in template definition.", false},
        {"<TEMPLATE id='T'/><TEMPLATE id='T'><A/></TEMPLATE>", kError, "'T': template already defined.",
         false},
        {"<TEMPLATE id='T'><TEMPLATE_INNER_CONTENT/><TEMPLATE_INNER_CONTENT/></TEMPLATE><T/>", kWarning,
         "TEMPLATE_INNER_CONTENT: cannot be used multiple times within a TEMPLATE", true},
    };
    for (const auto& row : cases)
    {
        SCOPED_TRACE(row.elements);
        log.ClearMessages();
        trace.clear();
        EXPECT_EQ(Parse("<SKIN>" + row.elements + "</SKIN>"), row.ok);
        EXPECT_TRUE(HasMessage(log, row.kind, row.message));
        // The content of a refused template is dropped.
        EXPECT_TRUE(trace.empty());
    }
    // The second inner-content element is replayed as a plain element.
    EXPECT_TRUE(HasMessage(log, kInfo, "Skipping 'TEMPLATE_INNER_CONTENT': unknown tag"));
}

TEST_F(Templates, NestedTemplateIsDefinedWhenTheOuterOneIsReplayed)
{
    // Replaying OUTER defines INNER and then pauses, which makes INNER usable inside the OUTER
    // instance. The inner-content element within INNER belongs to INNER and does not count as a
    // second use in OUTER.
    EXPECT_TRUE(
        Parse("<SKIN><TEMPLATE id='OUTER'><TEMPLATE id='INNER'><A><TEMPLATE_INNER_CONTENT/></A></TEMPLATE>"
              "<TEMPLATE_INNER_CONTENT/></TEMPLATE><OUTER><INNER><B/></INNER></OUTER></SKIN>"));
    EXPECT_EQ(trace, (CTrace{"open A", "open B", "close B", "close A"}));
}

TEST_F(Templates, RepeatWithCountAndStart)
{
    // The index runs from start to start + count - 1, here 1 to 3, under the name index when
    // index_name is absent.
    EXPECT_TRUE(Parse("<SKIN><REPEAT count='3' start='1'><A i='$index$'/></REPEAT></SKIN>"));
    EXPECT_EQ(trace, (CTrace{"open A i=1", "close A", "open A i=2", "close A", "open A i=3", "close A"}));
}

TEST_F(Templates, RepeatWithIndexLists)
{
    struct SCase
    {
        std::string list;
        std::vector<std::string> values;
    };
    // Every semicolon separates two values, so a list with n of them gives n + 1 passes and empty
    // values are kept: 'a;' runs twice, the second time with an empty value. The brackets in the
    // traced attribute make such a pass visible.
    const SCase cases[] = {
        {"a;b;c", {"a", "b", "c"}},
        {"a;", {"a", ""}},
        {";", {"", ""}},
        {"only", {"only"}},
    };
    for (const auto& row : cases)
    {
        SCOPED_TRACE(row.list);
        trace.clear();
        EXPECT_TRUE(Parse("<SKIN><REPEAT index_list='" + row.list +
                          "' index_name='v'><A v='[$v$]'/></REPEAT></SKIN>"));
        CTrace expected;
        for (const auto& value : row.values)
        {
            expected.push_back("open A v=[" + value + "]");
            expected.push_back("close A");
        }
        EXPECT_EQ(trace, expected);
    }
}

TEST_F(Templates, IndexListOverridesCount)
{
    EXPECT_TRUE(Parse("<SKIN><REPEAT count='5' index_list='x'><A i='$index$'/></REPEAT></SKIN>"));
    EXPECT_EQ(trace, (CTrace{"open A i=x", "close A"}));
    EXPECT_TRUE(HasMessage(log, kWarning, "REPEAT: index_list attribute overrides count attribute"));
}

TEST_F(Templates, NestedRepeatsNeedTheirOwnIndexNames)
{
    // The inner repeat runs in full for each outer pass, giving 2 x 2 = 4 elements with j changing
    // fastest. Separate names let the body refer to both indexes.
    EXPECT_TRUE(Parse("<SKIN><REPEAT count='2' index_name='i'><REPEAT count='2' index_name='j'>"
                      "<A at='$i$,$j$'/></REPEAT></REPEAT></SKIN>"));
    EXPECT_EQ(trace, (CTrace{"open A at=0,0", "close A", "open A at=0,1", "close A", "open A at=1,0",
                             "close A", "open A at=1,1", "close A"}));
}

TEST_F(Templates, LocalVariableInsideRepeatIsRemovedAfterEachIteration)
{
    // A reference to an undefined variable stays in the text as written. A sees a bare $k$ again
    // in the second pass, and so does C after the loop, which proves that the variable set in
    // between was removed each time.
    EXPECT_TRUE(Parse("<SKIN><REPEAT count='2'><A k='$k$'/><LOCAL_VARIABLE id='k' value='$index$'/>"
                      "<B k='$k$'/></REPEAT><C k='$k$'/></SKIN>"));
    EXPECT_EQ(trace, (CTrace{"open A k=$k$", "close A", "open B k=0", "close B", "open A k=$k$", "close A",
                             "open B k=1", "close B", "open C k=$k$", "close C"}));
    EXPECT_TRUE(SkinTest::Texts(log, kWarning).empty());
}

TEST_F(Templates, TemplateInsideRepeatIsDefinedOnce)
{
    // The second pass tries to define T again and is refused, which fails the parse. The first
    // definition survives, so the later T still produces its A.
    EXPECT_FALSE(Parse("<SKIN><REPEAT count='2'><TEMPLATE id='T'><A/></TEMPLATE></REPEAT><T/></SKIN>"));
    EXPECT_TRUE(HasMessage(log, kError, "'T': template already defined."));
    EXPECT_EQ(trace, (CTrace{"open A", "close A"}));
}

TEST_F(Templates, RepeatInsideATemplate)
{
    // The count is resolved when the template is replayed, not when it is recorded, so the
    // instance's n='3' replaces the default of 2.
    EXPECT_TRUE(
        Parse("<SKIN><TEMPLATE id='ROW' n='2'><REPEAT count='$n$'><A i='$index$'/></REPEAT></TEMPLATE>"
              "<ROW n='3'/></SKIN>"));
    EXPECT_EQ(trace, (CTrace{"open A i=0", "close A", "open A i=1", "close A", "open A i=2", "close A"}));
}

TEST(TemplateParser, RecordingsSurviveTheirStoredForm)
{
    SkinEngine::CTemplateParser recorder("TEMPLATE", "TEMPLATE_INNER_CONTENT", nullptr);
    Containers::CNamedAttributes attributes;
    attributes.SetAttribute("id", "T");
    attributes.SetAttribute("p", "1");
    EXPECT_TRUE(recorder.OnTemplateOpen(attributes));
    Containers::CNamedAttributes a;
    a.SetAttribute("x", "$p$");
    EXPECT_TRUE(recorder.OnElementOpen("A", a));
    EXPECT_TRUE(recorder.OnElementOpen("B", Containers::CNamedAttributes()));
    recorder.OnElementClose("B");
    recorder.OnElementClose("A");
    EXPECT_TRUE(recorder.OnTemplateClose());

    Serialization::CMemDataObject stored;
    EXPECT_TRUE(recorder.GetTemplates().Serialize(stored));
    SkinEngine::CTemplateParser::CTemplatesMap copy;
    EXPECT_TRUE(copy.DeSerialize(stored));
    // Stops the test here on null, since the pointer is dereferenced below.
    ASSERT_NE(copy.Find("T"), nullptr);

    CoreUtilities::CMemMessageLog log;
    SkinEngine::CSkinParser parser(&log);
    CTrace trace;
    SkinTest::TraceElements(parser, trace, {"A", "B"});
    // Left empty so that x=1 in the trace can only come from the default p='1' that went through
    // the stored form.
    Containers::CNamedAttributes parameters;
    std::unique_ptr<SkinEngine::IParsedTemplateInstance> paused(
        copy.Find("T")->Instantiate(parameters, parser));
    // Null because the recording holds no inner-content element: the replay ran to its end within
    // this one call and left nothing to resume.
    EXPECT_EQ(paused, nullptr);
    EXPECT_EQ(trace, (CTrace{"open A x=1", "open B", "close B", "close A"}));

    // Remove passes ownership to the caller, so the result goes into a unique_ptr. A second
    // removal of the same id finds nothing and returns null.
    std::unique_ptr<SkinEngine::IParsedTemplate> removed(copy.Remove("T"));
    EXPECT_NE(removed, nullptr);
    EXPECT_EQ(copy.Remove("T"), nullptr);
}

TEST(TemplateParser, RecordingDepthIsBounded)
{
    SkinEngine::CTemplateParser recorder("", nullptr, nullptr);
    Containers::CNamedAttributes id;
    id.SetAttribute("id", "R");
    EXPECT_TRUE(recorder.OnTemplateOpen(id));
    const Containers::CNamedAttributes none;
    int refused = 0;
    for (int i = 0; i < SkinEngine::kMaxRecordingDepth + 10; ++i)
        refused += recorder.OnElementOpen("A", none) ? 0 : 1;
    // The open template takes one level itself, so kMaxRecordingDepth - 1 elements fit. Of
    // kMaxRecordingDepth + 10 attempts, 11 are therefore refused.
    EXPECT_EQ(refused, 11);
    // Closes are sent for the refused elements too, as a parser would do. They must be matched
    // against the refusals; otherwise the surplus would close the template's own level, and the
    // stack would not end at 1.
    for (int i = 0; i < SkinEngine::kMaxRecordingDepth + 10; ++i)
        recorder.OnElementClose("A");
    EXPECT_EQ(recorder.GetStackSize(), 1);
}
