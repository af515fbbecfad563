// Includes, variables, local variables, scripts and integer-or-formula
// attributes of the pre-processor; variable reference substitution.
#include <gtest/gtest.h>

#include "Orvel/SkinEngine/Substitution.h"
#include "SkinTestSupport.h"

using namespace Orvel;
using SkinTest::CParserFixture;
using SkinTest::CTrace;
using SkinTest::HasMessage;

namespace
{
const uint32_t kError = Core::IMessageLog::eError;
const uint32_t kWarning = Core::IMessageLog::eWarning;

// GoogleTest builds a fresh fixture object for each TEST_F, so variables, trace and log from one
// test don't reach the next. Within a single test they are shared, which is why loops over rows
// clear them.
class Preprocessor : public ::testing::Test, public CParserFixture
{
};
} // namespace

TEST(Substitution, ReplacesReferencesInOnePass)
{
    Containers::CNamedAttributes variables;
    variables.SetAttribute("x", "1");
    variables.SetAttribute("y", "2");
    variables.SetAttribute("a", "A");
    variables.SetAttribute("b", "B");
    variables.SetAttribute("loop", "$x$");
    struct SCase
    {
        const char* text;
        const char* expected;
        bool replaced;
    };
    // A dollar that opens no known name is kept, and the scan goes on from the next dollar. In
    // "$$x$" the empty name between the first two is unknown, so the first stays and "$x$" gives
    // "$1". In "$a$b$" the second dollar is used up by "$a$", which leaves "b$" without an opening
    // one.
    const SCase cases[] = {
        {"a$x$b", "a1b", true},
        {"$x$$y$", "12", true},
        {"cost $5 is $x$", "cost $5 is 1", true},
        {"$z$", "$z$", false},
        {"100$", "100$", false},
        {"$a$b$", "Ab$", true},
        {"$$x$", "$1", true},
        {"$loop$", "$x$", true}, // replaced values are not scanned again
        {"", "", false},
        {"no reference", "no reference", false},
    };
    for (const auto& row : cases)
    {
        SCOPED_TRACE(row.text);
        Core::CCharString text(row.text);
        EXPECT_EQ(SkinEngine::SubstituteVariables(variables, text), row.replaced);
        EXPECT_STREQ(text.GetText(), row.expected);
    }
}

TEST(Substitution, ResultBeyondTheBoundLeavesTheTextAsWritten)
{
    // Two references of 1000 characters need 2000. A bound of 1500 refuses them and leaves the
    // text untouched, so the second call can use the same text; a bound of exactly 2000 is still
    // accepted.
    Containers::CNamedAttributes variables;
    variables.SetAttribute("big", std::string(1000, 'x').c_str());
    Core::CCharString text("$big$$big$");
    EXPECT_EQ(SkinEngine::SubstituteVariables(variables, text, 1500), SkinEngine::ESubstitution::eTooLong);
    EXPECT_STREQ(text.GetText(), "$big$$big$");
    EXPECT_EQ(SkinEngine::SubstituteVariables(variables, text, 2000), SkinEngine::ESubstitution::eReplaced);
    EXPECT_EQ(text.GetLength(), 2000);
}

TEST(Substitution, SubstituteAttributesChangesEveryValue)
{
    Containers::CNamedAttributes variables;
    variables.SetAttribute("x", "1");
    Containers::CNamedAttributes list;
    list.SetAttribute("a", "$x$");
    list.SetAttribute("b", "plain");
    list.SetAttribute("c", "<$x$>");
    bool tooLong = false;
    EXPECT_TRUE(SkinEngine::SubstituteAttributes(variables, list, &tooLong));
    EXPECT_FALSE(tooLong);
    EXPECT_EQ(SkinTest::AttributesText(list), "a=1 b=plain c=<1>");
    // The first call changed the list in place, so no reference is left and the second has nothing
    // to replace. It also shows that the tooLong argument may be left out.
    EXPECT_FALSE(SkinEngine::SubstituteAttributes(variables, list));
}

TEST_F(Preprocessor, VariableValueReachesLaterElements)
{
    // VARIABLE itself gives no trace entry; only A is traced, with the reference already replaced.
    EXPECT_TRUE(Parse("<SKIN><VARIABLE id='w' value='10'/><A width='$w$'/></SKIN>"));
    EXPECT_EQ(trace, (CTrace{"open A width=10", "close A"}));
}

TEST_F(Preprocessor, VariableFormulasAndTheirTexts)
{
    struct SCase
    {
        std::string elements;
        std::string expected;
    };
    // Results have single precision, so 1/3 appears as 0.33333334327, yet 100000*100000 is written
    // out without an exponent. A formula wins over a value on the same element, and with neither
    // the variable exists with an empty text, so "$v$" is still replaced.
    const SCase cases[] = {
        {"<VARIABLE id='v' formula='2*3'/>", "6"},
        {"<VARIABLE id='v' formula='1/3'/>", "0.33333334327"},
        {"<VARIABLE id='v' formula='0.5'/>", "0.5"},
        {"<VARIABLE id='v' formula='0.1'/>", "0.10000000149"},
        {"<VARIABLE id='v' formula='0-2'/>", "-2"},
        {"<VARIABLE id='v' formula='0'/>", "0"},
        {"<VARIABLE id='v' formula='100000*100000'/>", "10000000000"},
        {"<VARIABLE id='v' value='7' formula='1+1'/>", "2"},
        {"<VARIABLE id='v'/>", ""},
    };
    for (const auto& row : cases)
    {
        SCOPED_TRACE(row.elements);
        trace.clear();
        EXPECT_TRUE(Parse("<SKIN>" + row.elements + "<A v='$v$'/></SKIN>"));
        EXPECT_EQ(trace, (CTrace{"open A v=" + row.expected, "close A"}));
    }
}

TEST_F(Preprocessor, RedefinedVariableWarnsUnlessOverride)
{
    // The reference is replaced before the formula is computed and before w is overwritten:
    // "$w$*2" becomes "10*2", and w ends as 20.
    EXPECT_TRUE(
        Parse("<SKIN><VARIABLE id='w' value='10'/><VARIABLE id='w' formula='$w$*2'/><A w='$w$'/></SKIN>"));
    EXPECT_EQ(trace, (CTrace{"open A w=20", "close A"}));
    EXPECT_TRUE(
        HasMessage(log, kWarning, "w variable already in use. New definition will overwrite previous one."));

    log.ClearMessages();
    EXPECT_TRUE(Parse(
        "<SKIN><VARIABLE id='w' value='10'/><VARIABLE id='w' override='true' formula='$w$*2'/></SKIN>"));
    EXPECT_TRUE(SkinTest::Texts(log, kWarning).empty());
}

TEST_F(Preprocessor, VariableErrors)
{
    struct SCase
    {
        std::string element;
        std::string message;
    };
    // LOCAL_VARIABLE reports a missing id with the same text as VARIABLE. A bare x in a formula is
    // not looked up as a variable; only the "$x$" form would be.
    const SCase cases[] = {
        {"<VARIABLE value='1'/>", "mandatory id for VARIABLE attribute empty or missing"},
        {"<VARIABLE id='' value='1'/>", "mandatory id for VARIABLE attribute empty or missing"},
        {"<LOCAL_VARIABLE value='1'/>", "mandatory id for VARIABLE attribute empty or missing"},
        {"<VARIABLE id='f' formula='1+'/>", "f:'1+' is an invalid formula."},
        {"<VARIABLE id='f' formula='x*2'/>", "f:'x*2' is an invalid formula."},
        {"<SCRIPT/>", "SCRIPT: missing mandatory src attribute."},
    };
    for (const auto& row : cases)
    {
        SCOPED_TRACE(row.element);
        log.ClearMessages();
        EXPECT_FALSE(Parse("<SKIN>" + row.element + "</SKIN>"));
        EXPECT_TRUE(HasMessage(log, kError, row.message));
    }
}

TEST_F(Preprocessor, InvalidFormulaLeavesTheVariableUnchanged)
{
    // The bad formula makes the whole parse return false but does not stop it: A is still
    // delivered and sees the earlier value 1.
    EXPECT_FALSE(Parse("<SKIN><VARIABLE id='f' value='1'/><VARIABLE id='f' override='true' formula='(('/>"
                       "<A f='$f$'/></SKIN>"));
    EXPECT_EQ(trace, (CTrace{"open A f=1", "close A"}));
}

TEST_F(Preprocessor, ScriptWithSourceIsOnlyWarned)
{
    // The parse still succeeds here, unlike SCRIPT without src, which is an error.
    EXPECT_TRUE(Parse("<SKIN><SCRIPT src='x.js'/></SKIN>"));
    EXPECT_TRUE(HasMessage(log, kWarning, "SCRIPT: current engine does not supports scripts."));
}

TEST_F(Preprocessor, LocalVariableLivesUntilItsEnclosingElementCloses)
{
    // The variable is visible to the siblings that follow it inside A and to their children. Once
    // A has closed, the name is unknown again, so X receives the reference as written.
    EXPECT_TRUE(Parse("<SKIN><A><LOCAL_VARIABLE id='k' value='5'/><B k='$k$'><C k='$k$'/></B></A>"
                      "<X k='$k$'/></SKIN>"));
    EXPECT_EQ(trace, (CTrace{"open A", "open B k=5", "open C k=5", "close C", "close B", "close A",
                             "open X k=$k$", "close X"}));
}

TEST_F(Preprocessor, LocalVariableOfAnExistingIdBehavesAsVariable)
{
    // Because k exists already, the inner element overwrites it instead of making a scoped one.
    // Closing A neither removes k nor brings back 1, so X sees 2.
    EXPECT_TRUE(Parse("<SKIN><VARIABLE id='k' value='1'/><A><LOCAL_VARIABLE id='k' value='2'/></A>"
                      "<X k='$k$'/></SKIN>"));
    EXPECT_EQ(trace, (CTrace{"open A", "close A", "open X k=2", "close X"}));
    EXPECT_TRUE(
        HasMessage(log, kWarning, "k variable already in use. New definition will overwrite previous one."));
}

TEST_F(Preprocessor, IncludePathsAreRelativeToTheParsedFilesFolder)
{
    // a.xml lies in parts itself but names its neighbour "parts/b.xml": the base stays the folder
    // of the file given to Parse, not that of the including file. Variables set inside an include
    // remain for the elements after it.
    folder.Write("parts/a.xml",
                 "<PART><VARIABLE id='v' value='from a'/><INCLUDE file='parts/b.xml'/></PART>");
    folder.Write("parts/b.xml", "<PART><A v='$v$'/></PART>");
    EXPECT_TRUE(Parse("<SKIN><INCLUDE file='parts\\a.xml'/><B v='$v$'/></SKIN>"));
    EXPECT_EQ(trace, (CTrace{"open A v=from a", "close A", "open B v=from a", "close B"}));
}

TEST_F(Preprocessor, IncludeOnceReadsAFileOnce)
{
    folder.Write("part.xml", "<PART><A/></PART>");
    EXPECT_TRUE(Parse("<SKIN><INCLUDE_ONCE file='part.xml'/><INCLUDE_ONCE file='part.xml'/></SKIN>"));
    EXPECT_EQ(trace, (CTrace{"open A", "close A"}));
    EXPECT_TRUE(SkinTest::Texts(log, kError).empty());

    // INCLUDE does not count: the first INCLUDE_ONCE reads the file again.
    trace.clear();
    // Two reads are expected from three elements: INCLUDE reads, the first INCLUDE_ONCE reads and
    // remembers the file, the second skips it.
    EXPECT_TRUE(Parse("<SKIN><INCLUDE file='part.xml'/><INCLUDE_ONCE file='part.xml'/>"
                      "<INCLUDE_ONCE file='part.xml'/></SKIN>"));
    EXPECT_EQ(trace, (CTrace{"open A", "close A", "open A", "close A"}));
}

TEST_F(Preprocessor, IncludeOfAMissingFileFails)
{
    EXPECT_FALSE(Parse("<SKIN><INCLUDE file='missing.xml'/></SKIN>"));
    // The message begins with the full path, so the expected text is built from the normalised
    // folder of skin.xml rather than written as a constant.
    Core::CCharString path(folder.Path("skin.xml").c_str());
    path.NormalizePath();
    Core::CCharString expected;
    expected.Attach(path.GetFolder());
    expected.Append("missing.xml: file does not exist");
    EXPECT_TRUE(HasMessage(log, kError, expected.GetText()));

    log.ClearMessages();
    EXPECT_FALSE(Parse("<SKIN><INCLUDE/></SKIN>"));
    EXPECT_FALSE(SkinTest::Texts(log, kError).empty());
}

TEST_F(Preprocessor, RepeatCountsAsIntegerOrFormula)
{
    struct SCase
    {
        std::string count;
        int iterations;
        bool ok;
    };
    // A missing count and a negative one both mean no iterations and are not errors; only text
    // that cannot be computed fails the parse.
    const SCase cases[] = {
        {"count='3'", 3, true}, {"count='1+2'", 3, true}, {"", 0, true},
        {"count='0'", 0, true}, {"count='-2'", 0, true},  {"count='abc'", 0, false},
    };
    for (const auto& row : cases)
    {
        SCOPED_TRACE(row.count);
        trace.clear();
        log.ClearMessages();
        EXPECT_EQ(Parse("<SKIN>\n<REPEAT " + row.count + "><A/></REPEAT></SKIN>"), row.ok);
        // Each iteration traces one open and one close of A, so a count of 3 gives 6 entries.
        EXPECT_EQ(trace.size(), size_t(2 * row.iterations));
        if (!row.ok)
        {
            EXPECT_TRUE(HasMessage(log, kError, "Line 2:'abc' is an invalid formula."));
        }
    }
}

// Floats just below 2^31 are 128 apart, hence 2147483648 - 128 = 2147483520 as the upper end.
// Writing the starts as "0-2147483648" and "2147483520+0" sends them through the formula path
// instead of the plain integer one.
TEST_F(Preprocessor, FormulaValuesAtTheEndsOfThe32BitRangeAreAccepted)
{
    // -2^31 and the largest float below 2^31 are whole numbers of the range.
    EXPECT_TRUE(Parse("<SKIN><REPEAT count='1' start='0-2147483648'><A i='$index$'/></REPEAT>"
                      "<REPEAT count='1' start='2147483520+0'><B i='$index$'/></REPEAT></SKIN>"));
    EXPECT_EQ(trace, (CTrace{"open A i=-2147483648", "close A", "open B i=2147483520", "close B"}));
    EXPECT_TRUE(SkinTest::Texts(log, kError).empty());
}
