// The skin parser's dispatch, files, handler registry and reader messages.
#include <gtest/gtest.h>

#include <fstream>
#include <new>
#include <stdexcept>
#include <memory>

#include "Orvel/Serialization/MemDataObject.h"
#include "SkinTestSupport.h"

using namespace Orvel;
using SkinTest::CParserFixture;
using SkinTest::CTrace;
using SkinTest::HasMessage;
using SkinTest::HasMessageContaining;

namespace
{
// Runs short skin files through the parser and checks what comes out: the trace of handler calls,
// the message log and the result of the parse. The fixture supplies the parser, its log, the trace
// and a temporary folder. Where a test has to look at the parser from inside a parse, it registers
// a local probe class as the handler of one element. Probes write through pointers to locals of
// the test, so those locals must outlive the last parse that can reach the probe. Trace and log
// keep their content from one parse to the next, so a test that parses twice clears them before it
// compares again.
const uint32_t kError = Core::IMessageLog::eError;
const uint32_t kWarning = Core::IMessageLog::eWarning;
const uint32_t kInfo = Core::IMessageLog::eInformation;

// gtest builds a new instance for every test, so a test may replace handlers or change the root
// name without undoing it.
class SkinParser : public ::testing::Test, public CParserFixture
{
};
} // namespace

TEST_F(SkinParser, DispatchesElementsToTheirHandlersInDocumentOrder)
{
    EXPECT_TRUE(Parse("<SKIN><A x='1'><B/></A><C/></SKIN>"));
    // The nesting shows in the order: A closes after its child B has opened and closed, and C
    // starts after that.
    EXPECT_EQ(trace, (CTrace{"open A x=1", "open B", "close B", "close A", "open C", "close C"}));
    // An element without a handler is logged as information and does not fail the parse. Its
    // children are still dispatched, which is how A, B and C are reached at all.
    EXPECT_TRUE(HasMessage(log, kInfo, "Skipping 'SKIN': unknown tag"));
}

TEST_F(SkinParser, RootElementMustHaveTheRootName)
{
    // The root check compares with this name, so a SKIN root that other tests parse successfully
    // becomes an error here.
    parser.SetRootElementName("MODEL");
    EXPECT_FALSE(Parse("<SKIN><A/></SKIN>"));
    EXPECT_TRUE(HasMessage(log, kError, "Invalid file: root element must be 'MODEL'"));
}

TEST_F(SkinParser, EmptyRootNameAcceptsAnyFirstElement)
{
    // An empty name switches the root check off. The replay test further down uses the same
    // setting to start at an element that is not a root.
    parser.SetRootElementName("");
    EXPECT_TRUE(Parse("<WHATEVER><A/></WHATEVER>"));
    EXPECT_EQ(trace, (CTrace{"open A", "close A"}));
}

TEST_F(SkinParser, RootNameIsReservedForTheRootElement)
{
    // On its own this is a complete skin. Pulled in through INCLUDE, its SKIN element is no longer
    // the root of the parsed file, so the name is refused and the whole parse returns false.
    folder.Write("part.xml", "<SKIN><A/></SKIN>");
    EXPECT_FALSE(Parse("<SKIN><INCLUDE file='part.xml'/><B/></SKIN>"));
    EXPECT_TRUE(HasMessage(log, kError, "Invalid file: 'SKIN' is reserved for root element"));
    // Later elements are still dispatched.
    EXPECT_NE(std::find(trace.begin(), trace.end(), "open B"), trace.end());
}

TEST_F(SkinParser, IncludedFileTopElementWithoutHandlerIsSkippedAndItsChildrenDispatched)
{
    // XML requires a single top element, so an included file needs some wrapper. PART has no
    // handler and is not the root name, so it contributes just its children.
    folder.Write("part.xml", "<PART><A/></PART>");
    EXPECT_TRUE(Parse("<SKIN><INCLUDE file='part.xml'/></SKIN>"));
    EXPECT_EQ(trace, (CTrace{"open A", "close A"}));
    EXPECT_TRUE(HasMessage(log, kInfo, "Skipping 'PART': unknown tag"));
}

TEST_F(SkinParser, MissingFileIsReportedWithThePathAsPassed)
{
    // Nothing writes this file. The path is left as it is, without the NormalizePath used in other
    // tests, because the message has to repeat exactly the text given to ParseFile.
    const std::string path = folder.Path("nothing.xml");
    EXPECT_FALSE(parser.ParseFile(path.c_str()));
    EXPECT_TRUE(HasMessage(log, kError, path + ": file does not exist"));
}

TEST_F(SkinParser, FailingHandlerFailsTheParseButLaterElementsAreDispatched)
{
    // The false argument makes this handler report failure after it has written its trace line.
    // The expected trace still has "close A", so a failed open does not suppress the close call of
    // the same element.
    parser.RegisterOpenHandler("A", new SkinTest::CTraceOpen("A", trace, false));
    EXPECT_FALSE(Parse("<SKIN><A/><B/></SKIN>"));
    EXPECT_EQ(trace, (CTrace{"open A", "close A", "open B", "close B"}));
}

TEST_F(SkinParser, RegisteringAgainReplacesTheHandler)
{
    // A separate trace tells the two handlers apart. "open A2" lands in this one, while the close
    // handler of A, which is registered separately and was not replaced, keeps writing to the
    // fixture's trace.
    CTrace second;
    EXPECT_TRUE(parser.RegisterOpenHandler("A", new SkinTest::CTraceOpen("A2", second)));
    EXPECT_TRUE(Parse("<SKIN><A/></SKIN>"));
    EXPECT_EQ(second, (CTrace{"open A2"}));
    EXPECT_EQ(trace, (CTrace{"close A"}));
    // Both registration methods refuse a null element name and report it with false.
    EXPECT_FALSE(parser.RegisterOpenHandler(nullptr, new SkinTest::CTraceOpen("none", second)));
    EXPECT_FALSE(parser.RegisterCloseHandler(nullptr, new SkinTest::CTraceClose("none", second)));
}

TEST_F(SkinParser, ClearHandlersRemovesThePreprocessorToo)
{
    // Takes away the trace handlers and also those of preprocessor elements such as VARIABLE. The
    // parse still succeeds because unknown tags are no error, but nothing reaches the trace.
    parser.ClearHandlers();
    EXPECT_TRUE(Parse("<SKIN><VARIABLE id='v' value='1'/><A/></SKIN>"));
    EXPECT_TRUE(trace.empty());
    EXPECT_TRUE(HasMessage(log, kInfo, "Skipping 'VARIABLE': unknown tag"));
    parser.RegisterPreprocessorHandlers();
    // Without this the message of the first parse would still be in the log, and the last check
    // would fail although VARIABLE has its handler again.
    log.ClearMessages();
    EXPECT_TRUE(Parse("<SKIN><VARIABLE id='v' value='1'/></SKIN>"));
    EXPECT_FALSE(HasMessage(log, kInfo, "Skipping 'VARIABLE': unknown tag"));
}

TEST_F(SkinParser, FileExistsCachesItsAnswers)
{
    const std::string path = folder.Path("later.txt");
    // The first question about a path fixes the answer for this parser, here "missing".
    EXPECT_FALSE(parser.FileExists(path.c_str()));
    // The file now exists on disk, yet the next call still gives false from the cache. Code that
    // creates a file during a parse must not ask for it beforehand. other.txt is asked about for
    // the first time after it was written, so it is found.
    folder.Write("later.txt", "x");
    EXPECT_FALSE(parser.FileExists(path.c_str()));
    EXPECT_FALSE(parser.FileExists(""));
    EXPECT_FALSE(parser.FileExists(nullptr));
    const std::string other = folder.Write("other.txt", "x");
    EXPECT_TRUE(parser.FileExists(other.c_str()));
}

TEST_F(SkinParser, MalformedXmlGivesAFatalErrorWithLineAndFile)
{
    EXPECT_FALSE(Parse("<SKIN>\n<A>\n</SKIN>\n"));
    bool found = false;
    // rfind with position 0 can match at the start alone, so it works as a "starts with" test. The
    // text between the line number and the file name is left unchecked, so the exact wording of
    // the XML error does not matter.
    for (const auto& text : SkinTest::Texts(log, kError))
        found = found ||
                (text.rfind("Fatal error line 3: ", 0) == 0 && text.find(" (skin.xml)") != std::string::npos);
    EXPECT_TRUE(found);
}

TEST_F(SkinParser, CurrentElementNameIsTheLastElementReadFromTheFile)
{
    std::string seen;
    // Appends the name the parser reports while the handler runs. One handler is reached by three
    // routes, which shows whether the name follows the file or the element being dispatched.
    class CNameProbe : public Orvel::SkinEngine::CSkinParser::IOpenHandler
    {
    public:
        CNameProbe(Orvel::SkinEngine::CSkinParser& parser, std::string& seen)
            : m_parser(&parser), m_seen(&seen)
        {
        }
        bool Execute(const Orvel::Containers::IConstNamedAttributes&) override
        {
            *m_seen += std::string(m_parser->GetCurrentElementName()) + ";";
            return true;
        }

    private:
        Orvel::SkinEngine::CSkinParser* m_parser;
        std::string* m_seen;
    };
    // Registered for A alone; MY gets here through its base_type.
    parser.RegisterOpenHandler("A", new CNameProbe(parser, seen));
    EXPECT_TRUE(Parse("<SKIN><DEFINE><MY base_type='A'/></DEFINE><A/><MY/>"
                      "<TEMPLATE id='T'><A/></TEMPLATE><T/></SKIN>"));
    // <A/> gives "A". <MY/> runs A's handler but gives "MY". <T/> replays the stored A and gives
    // "T", because T was the last element read from the file. The A inside TEMPLATE adds nothing
    // at the place of its definition, as it is stored there and not dispatched.
    EXPECT_EQ(seen, "A;MY;T;");
}

TEST_F(SkinParser, FileAttributesResolveAgainstTheRootFolder)
{
    Containers::CNamedAttributes attributes;
    attributes.SetAttribute("image", "sub/knob.bmp");
    parser.GetPublicState(); // the root folder is only set during a parse
    // The returned array belongs to the caller and needs delete[], hence unique_ptr<char[]>. An
    // absent attribute gives null and not an empty path.
    std::unique_ptr<char[]> none(parser.GetFileAttribute(attributes, "absent"));
    EXPECT_EQ(none, nullptr);

    std::string resolved;
    // Resolves the attribute with the element's own attribute list. The text "(null)" keeps a
    // missing path apart from an empty one in the result.
    class CFileProbe : public Orvel::SkinEngine::CSkinParser::IOpenHandler
    {
    public:
        CFileProbe(Orvel::SkinEngine::CSkinParser& parser, std::string& out) : m_parser(&parser), m_out(&out)
        {
        }
        bool Execute(const Orvel::Containers::IConstNamedAttributes& attributes) override
        {
            std::unique_ptr<char[]> path(m_parser->GetFileAttribute(attributes, "image"));
            *m_out = path ? path.get() : "(null)";
            return true;
        }

    private:
        Orvel::SkinEngine::CSkinParser* m_parser;
        std::string* m_out;
    };
    parser.RegisterOpenHandler("IMAGE", new CFileProbe(parser, resolved));
    // Inside an included file of a subfolder, values stay relative to the
    // folder of the parsed file.
    folder.Write("sub/part.xml", "<PART><IMAGE image='sub//knob.bmp'/></PART>");
    // The include uses a backslash and the image value a double slash, so normalisation is covered
    // too. "sub//knob.bmp" ends as the root folder plus "sub\knob.bmp"; resolved against the
    // folder of part.xml it would contain "sub" twice.
    EXPECT_TRUE(Parse("<SKIN><INCLUDE file='sub\\part.xml'/></SKIN>"));
    Core::CCharString expected(folder.Path("skin.xml").c_str());
    expected.NormalizePath();
    Core::CCharString root;
    // Attach takes over the array that GetFolder returns. The Append that follows adds no
    // separator, so the folder text has to end with one already.
    root.Attach(expected.GetFolder());
    root.Append("sub\\knob.bmp");
    EXPECT_EQ(resolved, root.GetText());
}

namespace
{
// Runs a companion or file search from inside a parse (the root folder is set
// only then).
class CSearchProbe : public Orvel::SkinEngine::CSkinParser::IOpenHandler
{
public:
    // The lists are taken by value and moved into members because the handler runs later, during
    // the parse, when the temporaries of the registering call are gone. The output string is only
    // pointed to.
    CSearchProbe(Orvel::SkinEngine::CSkinParser& parser, std::vector<Core::CCharString> parts,
                 std::vector<Core::CCharString> suffixes, std::string& out)
        : m_parser(&parser), m_parts(std::move(parts)), m_suffixes(std::move(suffixes)), m_out(&out)
    {
    }
    bool Execute(const Orvel::Containers::IConstNamedAttributes& attributes) override
    {
        // An empty suffix list selects the plain file search, so one probe serves both kinds of
        // test.
        std::unique_ptr<char[]> path(
            m_suffixes.empty() ? m_parser->FindFileAttribute(attributes, m_parts)
                               : m_parser->FindCompanionFileAttribute(attributes, m_parts, m_suffixes));
        if (!path)
            *m_out = "(null)";
        else
        {
            // Keeps the file name alone, so that the expected values do not depend on where the
            // temporary folder lies.
            Core::CCharString name(path.get());
            std::unique_ptr<char[]> file(name.GetFileName());
            *m_out = file.get();
        }
        return true;
    }

private:
    Orvel::SkinEngine::CSkinParser* m_parser;
    std::vector<Core::CCharString> m_parts;
    std::vector<Core::CCharString> m_suffixes;
    std::string* m_out;
};
} // namespace

TEST_F(SkinParser, CompanionSearchTriesTheCandidatesInOrder)
{
    // The files that exist beside the skin, the element to parse and the file name the search must
    // return.
    struct SCase
    {
        std::vector<std::string> files;
        std::string element;
        std::string expected;
    };
    // With the part "image" and the suffixes "_mouse" and "_mask", knob.bmp is tried as
    // knob_mouse_mask.bmp first and then, without the leading suffix, as knob_mask.bmp. An
    // image_mouse attribute already covers the first suffix, so just "_mask" is inserted into its
    // value: mouse.bmp gives mouse_mask.bmp.
    const SCase cases[] = {
        {{"knob_mouse_mask.bmp", "knob_mask.bmp"}, "<IMAGE image='knob.bmp'/>", "knob_mouse_mask.bmp"},
        {{"knob_mask.bmp"}, "<IMAGE image='knob.bmp'/>", "knob_mask.bmp"},
        {{}, "<IMAGE image='knob.bmp'/>", "(null)"},
        // The attribute named by all parts and suffixes wins without a check.
        {{}, "<IMAGE image='knob.bmp' image_mouse_mask='given.bmp'/>", "given.bmp"},
        {{"mouse_mask.bmp"}, "<IMAGE image='knob.bmp' image_mouse='mouse.bmp'/>", "mouse_mask.bmp"},
        // Without a '.', the image file itself is the companion.
        {{"knob"}, "<IMAGE image='knob'/>", "knob"},
    };
    for (const auto& row : cases)
    {
        SCOPED_TRACE(row.element);
        // Folder, log and parser are new for each row, so that neither files of an earlier row nor
        // cached existence answers can decide a later one.
        SkinTest::CTempFolder local;
        Orvel::CoreUtilities::CMemMessageLog localLog;
        Orvel::SkinEngine::CSkinParser localParser(&localLog);
        std::string found;
        localParser.RegisterOpenHandler("IMAGE",
                                        new CSearchProbe(localParser, {"image"}, {"_mouse", "_mask"}, found));
        // The files must be on disk before ParseFile, since the search runs inside the parse.
        for (const auto& file : row.files)
            local.Write(file, "x");
        EXPECT_TRUE(
            localParser.ParseFile(local.Write("skin.xml", "<SKIN>" + row.element + "</SKIN>").c_str()));
        EXPECT_EQ(found, row.expected);
    }
}

TEST_F(SkinParser, FileSearchInsertsTheMissingPartsBeforeTheExtension)
{
    std::string found;
    // The parts joined together name the attribute image_pushed. If the element lacks it, the
    // value of image is used with the missing part inserted: knob.bmp becomes knob_pushed.bmp,
    // which must exist.
    parser.RegisterOpenHandler("IMAGE", new CSearchProbe(parser, {"image", "_pushed"}, {}, found));
    folder.Write("knob_pushed.bmp", "x");
    EXPECT_TRUE(Parse("<SKIN><IMAGE image='knob.bmp'/></SKIN>"));
    EXPECT_EQ(found, "knob_pushed.bmp");
    // direct.bmp is not created. The attribute named by all the parts is taken without an
    // existence check.
    EXPECT_TRUE(Parse("<SKIN><IMAGE image_pushed='direct.bmp'/></SKIN>"));
    EXPECT_EQ(found, "direct.bmp");
    // Neither this file nor none_pushed.bmp exists, so the search gives null. The probe overwrites
    // its result on every call, so the value of the previous parse cannot show through.
    EXPECT_TRUE(Parse("<SKIN><IMAGE image='none.bmp'/></SKIN>"));
    EXPECT_EQ(found, "(null)");
}

TEST_F(SkinParser, PublicStateStoresRootFolderAndCurrentFile)
{
    Serialization::CMemDataObject stored;
    // Saves the state while the handler of A runs. After the parse the root folder is empty again,
    // so saving later would lose it.
    class CStateProbe : public Orvel::SkinEngine::CSkinParser::IOpenHandler
    {
    public:
        CStateProbe(Orvel::SkinEngine::CSkinParser& parser, Serialization::CMemDataObject& out)
            : m_parser(&parser), m_out(&out)
        {
        }
        bool Execute(const Orvel::Containers::IConstNamedAttributes&) override
        {
            return m_parser->GetPublicState().Serialize(*m_out);
        }

    private:
        Orvel::SkinEngine::CSkinParser* m_parser;
        Serialization::CMemDataObject* m_out;
    };
    parser.RegisterOpenHandler("A", new CStateProbe(parser, stored));
    // A sits in an included file of a subfolder, so that the current file and the root folder
    // point to different places and cannot be mistaken for each other.
    folder.Write("sub/part.xml", "<PART><A/></PART>");
    EXPECT_TRUE(Parse("<SKIN><INCLUDE file='sub/part.xml'/></SKIN>"));

    Orvel::CoreUtilities::CMemMessageLog otherLog;
    // This parser has not parsed anything, so the paths checked below can come from the stored
    // state alone.
    Orvel::SkinEngine::CSkinParser other(&otherLog);
    EXPECT_TRUE(other.GetPublicState().DeSerialize(stored));
    Core::CCharString file(folder.Path("sub/part.xml").c_str());
    file.NormalizePath();
    EXPECT_STREQ(other.GetCurrentFile(), file.GetText());
    Core::CCharString root(folder.Path("skin.xml").c_str());
    root.NormalizePath();
    std::unique_ptr<char[]> rootFolder(root.GetFolder());
    EXPECT_STREQ(other.GetRootFilePath(), rootFolder.get());

    // A store without content has no state to read, and DeSerialize reports that with false.
    Serialization::CMemDataObject empty;
    EXPECT_FALSE(other.GetPublicState().DeSerialize(empty));
}

TEST_F(SkinParser, StateIsResetBetweenParses)
{
    // Leaves behind one of each kind of definition: a variable, a derived element and a template.
    EXPECT_TRUE(Parse("<SKIN><VARIABLE id='v' value='1'/><DEFINE><MY base_type='A'/></DEFINE>"
                      "<TEMPLATE id='T'><B/></TEMPLATE></SKIN>"));
    trace.clear();
    // Uses all three without defining them. The reference stays the literal text $v$, while MY and
    // T turn into unknown tags. None of this fails the parse, so the result alone would not reveal
    // a leftover definition.
    EXPECT_TRUE(Parse("<SKIN><C v='$v$'/><MY/><T/></SKIN>"));
    EXPECT_EQ(trace, (CTrace{"open C v=$v$", "close C"}));
    EXPECT_TRUE(HasMessage(log, kInfo, "Skipping 'MY': unknown tag"));
    EXPECT_TRUE(HasMessage(log, kInfo, "Skipping 'T': unknown tag"));
    EXPECT_STREQ(parser.GetRootFilePath(), "");
}

TEST_F(SkinParser, ContentRecordingReplaysLater)
{
    // Starts the recording with itself as context. StopRecording hands that pointer back, so a
    // close handler can find the open handler that belongs to it.
    class CRecordOpen : public Orvel::SkinEngine::CSkinParser::IOpenHandler
    {
    public:
        explicit CRecordOpen(Orvel::SkinEngine::CSkinParser& parser) : m_parser(&parser) {}
        bool Execute(const Orvel::Containers::IConstNamedAttributes&) override
        {
            m_parser->StartRecording(this);
            return true;
        }

    private:
        Orvel::SkinEngine::CSkinParser* m_parser;
    };
    class CRecordClose : public Orvel::SkinEngine::CSkinParser::ICloseHandler
    {
    public:
        CRecordClose(Orvel::SkinEngine::CSkinParser& parser,
                     std::unique_ptr<Orvel::SkinEngine::IParsedTemplate>& out, void*& context)
            : m_parser(&parser), m_out(&out), m_context(&context)
        {
        }
        bool Execute() override
        {
            // The caller owns the returned template. The context comes back through the reference
            // argument.
            m_out->reset(m_parser->StopRecording(*m_context));
            return true;
        }

    private:
        Orvel::SkinEngine::CSkinParser* m_parser;
        std::unique_ptr<Orvel::SkinEngine::IParsedTemplate>* m_out;
        void** m_context;
    };
    std::unique_ptr<Orvel::SkinEngine::IParsedTemplate> recorded;
    void* context = nullptr;
    // Kept in a variable so that it can be compared with the returned context.
    auto* open = new CRecordOpen(parser);
    parser.RegisterOpenHandler("COLLECTION", open);
    parser.RegisterCloseHandler("COLLECTION", new CRecordClose(parser, recorded, context));
    EXPECT_TRUE(Parse("<SKIN><COLLECTION><A i='$index$'><B/></A></COLLECTION><C/></SKIN>"));
    // A and B were recorded and not dispatched, so C is the only element in the trace. Dispatch
    // resumes once COLLECTION has closed.
    EXPECT_EQ(trace, (CTrace{"open C", "close C"}));
    ASSERT_NE(recorded, nullptr);
    EXPECT_EQ(context, open);

    // A replay after the parse: the first element is not checked as a root.
    parser.SetRootElementName("");
    trace.clear();
    Containers::CNamedAttributes parameters;
    // The recording keeps the placeholder $index$ unexpanded. Each replay fills it from its own
    // parameters, here giving i=7.
    parameters.SetAttribute("index", "7");
    std::unique_ptr<Orvel::SkinEngine::IParsedTemplateInstance> paused(
        recorded->Instantiate(parameters, parser));
    // The replay runs to its end inside Instantiate: null comes back and the trace already holds
    // the close of A.
    EXPECT_EQ(paused, nullptr);
    EXPECT_EQ(trace, (CTrace{"open A i=7", "open B", "close B", "close A"}));

    // Starts as a non-null pointer to show that StopRecording without a running recording clears
    // the context as well as returning null.
    void* none = &context;
    EXPECT_EQ(parser.StopRecording(none), nullptr);
    EXPECT_EQ(none, nullptr);
}

TEST_F(SkinParser, AHandlerCannotStartAnotherParse)
{
    // Passes the result of the inner ParseFile on as its own, so a refused parse counts as a
    // failed handler and fails the outer parse.
    class CNestedParse : public Orvel::SkinEngine::CSkinParser::IOpenHandler
    {
    public:
        CNestedParse(Orvel::SkinEngine::CSkinParser& parser, std::string path)
            : m_parser(&parser), m_path(path)
        {
        }
        bool Execute(const Orvel::Containers::IConstNamedAttributes&) override
        {
            return m_parser->ParseFile(m_path.c_str());
        }

    private:
        Orvel::SkinEngine::CSkinParser* m_parser;
        std::string m_path;
    };
    const std::string other = folder.Write("other.xml", "<SKIN><B/></SKIN>");
    parser.RegisterOpenHandler("X", new CNestedParse(parser, other));
    // X stands in a template, so the inner parse is attempted during the replay caused by <T/>.
    EXPECT_FALSE(Parse("<SKIN><TEMPLATE id='T'><X/><A/></TEMPLATE><T/></SKIN>"));
    EXPECT_TRUE(HasMessage(log, kError, "A file cannot be parsed while the parser reads another one."));
    // "open X" is missing because the probe replaced the tracing handler, and no "open B" shows
    // that other.xml was not read. A still follows, so the refusal does not stop the replay.
    EXPECT_EQ(trace, (CTrace{"close X", "open A", "close A"}));
    // The parser works normally afterwards.
    trace.clear();
    EXPECT_TRUE(parser.ParseFile(other.c_str()));
    EXPECT_EQ(trace, (CTrace{"open B", "close B"}));
}

TEST_F(SkinParser, ExceptionsOfHandlersAreCaughtAtTheReadersBoundary)
{
    class CThrowing : public Orvel::SkinEngine::CSkinParser::IOpenHandler
    {
    public:
        explicit CThrowing(bool memory) : m_memory(memory) {}
        bool Execute(const Orvel::Containers::IConstNamedAttributes&) override
        {
            // One class covers both cases: bad_alloc is reported as "Out of memory", while the
            // runtime_error is reported as "Internal error".
            if (m_memory)
                throw std::bad_alloc();
            throw std::runtime_error("handler failed");
        }

    private:
        bool m_memory;
    };
    parser.RegisterOpenHandler("X", new CThrowing(false));
    EXPECT_FALSE(Parse("<SKIN><A/><X/><B/></SKIN>"));
    EXPECT_TRUE(HasMessage(log, kError, "Internal error"));

    log.ClearMessages();
    parser.RegisterOpenHandler("X", new CThrowing(true));
    EXPECT_FALSE(Parse("<SKIN><X/></SKIN>"));
    EXPECT_TRUE(HasMessage(log, kError, "Out of memory"));

    log.ClearMessages();
    trace.clear();
    // The parser must stay usable after both exceptions. X still has its throwing handler, but
    // this file does not contain it.
    EXPECT_TRUE(Parse("<SKIN><A/></SKIN>"));
    EXPECT_EQ(trace, (CTrace{"open A", "close A"}));
}

TEST_F(SkinParser, InternalEntitiesUpToTheLengthBoundAreExpanded)
{
    // The longest text that is still accepted; one character more is tried below.
    const std::string longest(size_t(SkinEngine::SSkinParserLimits::maxEntityLength), 'x');
    EXPECT_TRUE(Parse("<!DOCTYPE SKIN [<!ENTITY w \"10\"><!ENTITY l \"" + longest +
                      "\">]><SKIN><A width='&w;' text='&l;&l;'/></SKIN>"));
    // The entity l is used twice, so the value is longer than the bound: the limit applies to the
    // text of one entity and not to the expanded attribute. The trace lists text before width
    // although the element gives them the other way round.
    EXPECT_EQ(trace, (CTrace{"open A text=" + longest + longest + " width=10", "close A"}));

    trace.clear();
    // One character over the bound refuses the entity and fails the parse, and the element that
    // uses it is not dispatched.
    EXPECT_FALSE(Parse("<!DOCTYPE SKIN [<!ENTITY l \"" + longest + "y\">]><SKIN><A text='&l;'/></SKIN>"));
    EXPECT_TRUE(trace.empty());
    EXPECT_TRUE(
        HasMessageContaining(log, kError, "entity 'l' refused: its text is longer than 1024 characters"));
}
