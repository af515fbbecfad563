// Broken and hostile skin files (tests/Orvel/SkinEngine/hostile): each one
// gives its message and a failed parse, in bounded time and memory.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#ifndef _WIN32
#include <sys/stat.h>
#endif

#include "SkinTestSupport.h"

using namespace Orvel;

namespace
{
const uint32_t kError = Core::IMessageLog::eError;
const uint32_t kWarning = Core::IMessageLog::eWarning;

// One table row and the parameter of one generated test. The pointers refer to string literals, so
// gtest can copy rows freely.
struct SHostileFile
{
    const char* file;
    // Type of the message that must carry the text. It doesn't decide the parse result: rows with
    // kWarning must fail the parse just as the kError rows do.
    uint32_t kind;
    // A fragment looked for inside the logged messages, so a row can stop before a part it doesn't
    // fix, as "Fatal error line " does for the line number.
    const char* message;
};

// Each row becomes a test of its own, so a new corpus file needs only a new row. Rows don't depend
// on their order, but the file names must stay distinct once underscores and extension are
// dropped, because the test names are made from them.
const SHostileFile kHostileFiles[] = {
    {"malformed.xml", kError, "Fatal error line 3: "},
    {"not_xml.xml", kError, "Fatal error line 1: "},
    {"unknown_encoding.xml", kError, "Fatal error line "},
    {"wrong_root.xml", kError, "Invalid file: root element must be 'SKIN'"},
    {"root_again.xml", kError, "Invalid file: 'SKIN' is reserved for root element"},
    {"variable_without_id.xml", kError, "mandatory id for VARIABLE attribute empty or missing"},
    {"script_without_src.xml", kError, "SCRIPT: missing mandatory src attribute."},
    {"template_without_id.xml", kError, "id attribute missing in template definition."},
    {"external_entity.xml", kError, "external entity 'secret.txt' refused (external_entity.xml)"},
    {"external_dtd.xml", kError, "external DTD 'skin.dtd' refused (external_dtd.xml)"},
    {"external_parameter_entity.xml", kError, "external entity 'remote.dtd' refused"},
    {"billion_laughs.xml", kError, "entity expansions"},
    {"entity_quadratic.xml", kError,
     "line 5: entity 'a' refused: its text is longer than 1024 characters (entity_quadratic.xml)"},
    {"deep_nesting.xml", kError, "Parse stopped: elements are nested more than 1024 levels deep."},
    {"deep_template.xml", kError, "Parse stopped: recorded content is nested more than 1024 levels deep."},
    {"repeat_count_overflow.xml", kError,
     "Line 2:'2147483648' does not give a whole number in the 32-bit range."},
    {"repeat_count_huge.xml", kError, "REPEAT: count 2000000000 is above the limit of 100000."},
    {"repeat_count_infinite.xml", kError, "Line 2:'1/0' does not give a whole number in the 32-bit range."},
    {"repeat_count_nan.xml", kError, "Line 2:'0/0' does not give a whole number in the 32-bit range."},
    {"repeat_count_formula_huge.xml", kError, "does not give a whole number in the 32-bit range."},
    {"repeat_count_text.xml", kError, "Line 2:'abc' is an invalid formula."},
    {"nested_repeats.xml", kError, "Parse stopped: more than 250000 elements and repeat iterations."},
    {"nested_empty_repeats.xml", kError, "Parse stopped: more than 250000 elements and repeat iterations."},
    {"template_laughs.xml", kError, "Parse stopped: more than 250000 elements and repeat iterations."},
    {"variable_doubling.xml", kError,
     "VARIABLE: variable references expand the attribute values beyond the length limit."},
    {"index_list_huge.xml", kError, "REPEAT: more than 100000 iterations."},
    {"definition_text_reuse.xml", kError,
     "Parse stopped: more than 67108864 characters of names, attributes and text."},
    {"template_default_reuse.xml", kError,
     "Parse stopped: more than 67108864 characters of names, attributes and text."},
    {"template_parameter_doubling.xml", kError,
     "'T': template parameters expand the attribute values beyond the length limit."},
    {"include_self.xml", kError, "files are included more than 32 levels deep."},
    {"include_mutual.xml", kError, "files are included more than 32 levels deep."},
    {"include_twice.xml", kError, "Parse stopped: more than 4096 files read."},
    {"include_absolute.xml", kError, "etc\\hostname: file does not exist"},
    {"definition_cycle.xml", kError, "P: the chain of base_type definitions loops or is too long."},
    {"template_recursion.xml", kWarning,
     "Recursion detected: 'T has been recursively instantiated more than 256 times."},
    {"template_recursion_after_content.xml", kWarning,
     "Recursion detected: 'T has been recursively instantiated more than 256 times."},
    {"mutual_template_recursion.xml", kError,
     "Parse stopped: elements are nested more than 1024 levels deep."},
};

// gtest builds a new fixture object for each row, so every row works on its own copy of the corpus
// and can't see what another row did.
class HostileFiles : public ::testing::TestWithParam<SHostileFile>
{
protected:
    // Runs before each test body. The whole corpus is copied and not just the row's file, since a
    // skin can name other files next to it. Copying a directory onto an existing one merges its
    // contents, so the corpus files end up directly under the root, where folder.Path(row.file)
    // finds them. A failing copy throws, which gtest reports as a failure of that row.
    void SetUp() override
    {
        // A copy of the corpus, so that the files are read through paths of
        // the platform the test runs on.
        std::filesystem::copy(std::filesystem::path(ORVEL_SKIN_HOSTILE_DIR).make_preferred(), folder.Root(),
                              std::filesystem::copy_options::recursive);
    }
    SkinTest::CTempFolder folder;
};
} // namespace

TEST_P(HostileFiles, GivesItsMessageAndAFailedParse)
{
    const SHostileFile& row = GetParam();
    {
        // Declared before the parser, which is given its address: locals are destroyed in reverse
        // order, so the log outlives the parser.
        CoreUtilities::CMemMessageLog log;
        SkinEngine::CSkinParser parser(&log);
        parser.SetRootElementName("SKIN");
        SkinTest::CTrace trace;
        // The handlers have to be registered before ParseFile, otherwise the trace stays empty and
        // the check on it at the end proves nothing.
        SkinTest::TraceElements(parser, trace, {"A"});
        EXPECT_FALSE(parser.ParseFile(folder.Path(row.file).c_str()));
        EXPECT_TRUE(SkinTest::HasMessageContaining(log, row.kind, row.message));
        // The search is repeated only to explain a failure: when the expected message is absent,
        // the other messages are printed, without the informational ones. Each is cut to 300
        // characters, as a message may quote very long text from the skin.
        if (!SkinTest::HasMessageContaining(log, row.kind, row.message))
            for (const auto& message : SkinTest::Messages(log))
                if (message.first != Core::IMessageLog::eInformation)
                    ADD_FAILURE() << message.first << ": " << message.second.substr(0, 300);
        // Nothing of a refused external file reaches the handlers.
        for (const auto& line : trace)
            EXPECT_EQ(line.find("never be read"), std::string::npos);
    }
}

// The last argument builds the readable part of each test name. gtest rejects duplicate names and
// characters such as '.', so the file name can't be used as it is.
INSTANTIATE_TEST_SUITE_P(Corpus, HostileFiles, ::testing::ValuesIn(kHostileFiles),
                         [](const ::testing::TestParamInfo<SHostileFile>& info)
                         {
                             // Example: "repeat_count_nan.xml" is cut at the first dot to
                             // "repeat_count_nan" and then loses its underscores, giving
                             // "repeatcountnan". "a_b.xml" and "ab.xml" would both give "ab" and
                             // clash.
                             std::string name = info.param.file;
                             name = name.substr(0, name.find('.'));
                             name.erase(std::remove(name.begin(), name.end(), '_'), name.end());
                             return name;
                         });

// One parser object goes through three parses that are cut off for different reasons (element
// depth, template recursion, include depth) and then has to read a good file. It fails if a
// counter or a stop flag survives from one ParseFile call to the next.
TEST(HostileFile, TheParserWorksAgainAfterwards)
{
    CoreUtilities::CMemMessageLog log;
    SkinEngine::CSkinParser parser(&log);
    parser.SetRootElementName("SKIN");
    SkinTest::CTrace trace;
    SkinTest::TraceElements(parser, trace, {"A"});
    SkinTest::CTempFolder folder;
    std::filesystem::copy(std::filesystem::path(ORVEL_SKIN_HOSTILE_DIR).make_preferred(), folder.Root(),
                          std::filesystem::copy_options::recursive);
    EXPECT_FALSE(parser.ParseFile(folder.Path("deep_nesting.xml").c_str()));
    EXPECT_FALSE(parser.ParseFile(folder.Path("template_recursion.xml").c_str()));
    EXPECT_FALSE(parser.ParseFile(folder.Path("include_self.xml").c_str()));
    // The failed parses may have left entries in both. Without clearing them the comparisons below
    // would also see old events and old errors.
    trace.clear();
    log.ClearMessages();
    EXPECT_TRUE(
        parser.ParseFile(folder.Write("good.xml", "<SKIN><REPEAT count='2'><A/></REPEAT></SKIN>").c_str()));
    // A count of 2 around one A gives two complete open and close pairs, which shows that the
    // repeat ran fully and in order.
    EXPECT_EQ(trace, (SkinTest::CTrace{"open A", "close A", "open A", "close A"}));
    EXPECT_TRUE(SkinTest::Texts(log, kError).empty());
}

namespace
{
// Parses 'path' with a SKIN root and the trace handlers of "A".
bool ParseSkin(CoreUtilities::CMemMessageLog& log, const std::string& path)
{
    // Each call makes a new parser, so nothing counted in one call carries over to the next. The
    // trace is dropped on return: callers judge by the result and the log alone.
    SkinEngine::CSkinParser parser(&log);
    parser.SetRootElementName("SKIN");
    SkinTest::CTrace trace;
    SkinTest::TraceElements(parser, trace, {"A"});
    return parser.ParseFile(path.c_str());
}

// Adds up the text lengths of the entries the log still holds, so a test can bound the memory
// taken by messages and not only their number.
size_t LoggedBytes(const CoreUtilities::CMemMessageLog& log)
{
    size_t bytes = 0;
    for (const auto& entry : log.GetEntries())
        bytes += size_t(entry.text.GetLength());
    return bytes;
}
} // namespace

// The nested repeats ask for 100000 x 100000 dispatches of a 65536 character name. The name alone
// reaches the budget of 67108864 characters after 1024 uses, so the parse must stop there and not
// run through the repeats.
TEST(HostileFile, ElementNamesCountAgainstTheTextBudget)
{
    // 131 KB: every dispatch of the unknown 64 KB name would log it whole.
    SkinTest::CTempFolder folder;
    const std::string name(64 * 1024, 'N');
    const std::string path =
        folder.Write("long_name.xml", "<SKIN><REPEAT count='100000'><REPEAT count='100000'><" + name + "></" +
                                          name + "></REPEAT></REPEAT></SKIN>");
    CoreUtilities::CMemMessageLog log;
    EXPECT_FALSE(ParseSkin(log, path));
    EXPECT_TRUE(SkinTest::HasMessageContaining(
        log, kError, "Parse stopped: more than 67108864 characters of names, attributes and text."));
    // The bound comes from the log's own constants, so it holds however many dispatches were made
    // before the stop.
    EXPECT_LE(size_t(log.GetEntryCount()),
              CoreUtilities::CMemMessageLog::kMaxEntries + 1 + CoreUtilities::CMemMessageLog::kMaxLastErrors);
    // 2 MiB is the room of 32 full copies of the name, so the log can't have kept the whole name
    // for each of the roughly thousand dispatches.
    EXPECT_LE(LoggedBytes(log), size_t(2) << 20);
}

// 200 x 60 makes 12000 expansions against a limit of 10000, which is passed in the 167th file (166
// x 60 = 9960). The other limits stay out of reach: the entity text of 1000 characters is under
// 1024, the expanded text is about 12 million characters, and 200 files are well under 4096.
TEST(HostileFile, EntityExpansionsAreCountedOverEveryFileOfAParse)
{
    // 200 files of 60 expansions each: each file is within the bound, the
    // parse is not.
    SkinTest::CTempFolder folder;
    std::string part = "<!DOCTYPE P [<!ENTITY e '" + std::string(1000, 'x') + "'>]><P>";
    for (int i = 0; i < 60; ++i)
        part += "&e;";
    part += "</P>";
    folder.Write("entities.xml", part);
    std::string skin = "<SKIN>";
    for (int i = 0; i < 200; ++i)
        skin += "<INCLUDE file='entities.xml'/>";
    skin += "<A/></SKIN>";
    CoreUtilities::CMemMessageLog log;
    EXPECT_FALSE(ParseSkin(log, folder.Write("skin.xml", skin)));
    EXPECT_TRUE(
        SkinTest::HasMessageContaining(log, kError, "Parse stopped: more than 10000 entity expansions."));
}

// 64 reads of 1048576 characters already make 67108864, so 70 reads exceed the budget with some
// margin. No single file does, which means the count has to run over all includes of the parse.
TEST(HostileFile, ContentTextCountsAgainstTheTextBudget)
{
    // 70 reads of 1 MB of element text.
    SkinTest::CTempFolder folder;
    folder.Write("text.xml", "<P>" + std::string(1 << 20, 't') + "</P>");
    std::string skin = "<SKIN>";
    for (int i = 0; i < 70; ++i)
        skin += "<INCLUDE file='text.xml'/>";
    skin += "</SKIN>";
    CoreUtilities::CMemMessageLog log;
    EXPECT_FALSE(ParseSkin(log, folder.Write("skin.xml", skin)));
    EXPECT_TRUE(SkinTest::HasMessageContaining(
        log, kError, "Parse stopped: more than 67108864 characters of names, attributes and text."));
    // A file within the budget is read as before.
    log.ClearMessages();
    // The same large file included once is fine: only the sum over a parse is limited, and
    // ParseSkin starts with a new parser.
    EXPECT_TRUE(ParseSkin(log, folder.Write("small.xml", "<SKIN><INCLUDE file='text.xml'/><A/></SKIN>")));
    EXPECT_TRUE(SkinTest::Texts(log, kError).empty());
}

TEST(HostileFile, OnlyRegularFilesAreRead)
{
    SkinTest::CTempFolder folder;
    std::filesystem::create_directories(folder.Path("folder"));
    // Each target exists but isn't a regular file, so an existence check alone would let it
    // through.
    std::vector<std::string> targets = {folder.Path("folder")};
#ifndef _WIN32
    // A pipe would block the parse for ever, a device would be read.
    const std::string fifo = folder.Path("pipe");
    // ASSERT, because without the pipe the loop would test a missing file, which is a different
    // case.
    ASSERT_EQ(0, mkfifo(fifo.c_str(), 0600));
    targets.push_back(fifo);
    // Reading this device never reaches an end, so only a check made before reading can stop it.
    targets.push_back("/dev/zero");
#endif
    for (const std::string& target : targets)
    {
        SCOPED_TRACE(target);
        // For a target outside the folder this gives a path that climbs with "..", and
        // generic_string writes it with forward slashes on every platform.
        CoreUtilities::CMemMessageLog log;
        // Include paths are relative to the skin's folder.
        const std::string relative = std::filesystem::relative(target, folder.Root()).generic_string();
        // Both include elements name the same target, so the check must hold on each of the two
        // routes.
        const std::string skinWithRelative =
            folder.Write("skin.xml", "<SKIN><INCLUDE file='" + relative + "'/><INCLUDE_ONCE file='" +
                                         relative + "'/></SKIN>");
        EXPECT_FALSE(ParseSkin(log, skinWithRelative));
        // Exactly two errors, one for each element: the first refusal doesn't keep the second
        // include from being tried and reported.
        EXPECT_EQ(2u, SkinTest::Texts(log, kError).size());
        EXPECT_TRUE(SkinTest::HasMessageContaining(log, kError, ": not a regular file"));
        // Given as the file to parse, the same.
        log.ClearMessages();
        EXPECT_FALSE(ParseSkin(log, target));
        EXPECT_TRUE(SkinTest::HasMessageContaining(log, kError, ": not a regular file"));
    }
}
