/*
 * Reads skin XML through SAX2 callbacks and turns its elements into calls of registered open and
 * close handlers, resolving definitions, variables, templates and repeats on the way. ParseFile
 * starts from a clean state and calls ReadFile, which uses one reader per file and may be entered
 * again from a handler. The callbacks feed OnElementOpen and OnElementClose, whose dispatch
 * methods choose between recorder, definition, template and handler; both must choose alike for an
 * element's two tags. Work is counted over the whole parse, and passing such a bound sets
 * m_aborted, which stops further dispatch. Failures gather in m_success.
 */
#include "Orvel/SkinEngine/SkinParser.h"

#include <algorithm>
#include <cstring>
#include <exception>
#include <filesystem>
#include <system_error>
#include <new>

#include <xercesc/framework/LocalFileInputSource.hpp>
#include <xercesc/framework/MemBufInputSource.hpp>
#include <xercesc/sax/SAXParseException.hpp>
#include <xercesc/sax2/Attributes.hpp>
#include <xercesc/sax2/XMLReaderFactory.hpp>
#include <xercesc/util/OutOfMemoryException.hpp>
#include <xercesc/util/XMLString.hpp>
#include <xercesc/util/XMLUni.hpp>

#include "Orvel/Serialization/DataStream.h"
#include "Orvel/Serialization/NamedValue.h"
#include "Orvel/SkinEngine/Substitution.h"
#include "Orvel/SkinEngine/XMLNamedAttributes.h"
#include "Orvel/System/ModuleInfo.h"

namespace Orvel::SkinEngine
{

namespace
{
// An 8-bit copy of a library text.
Core::CCharString Transcode(const XMLCh* text)
{
    Core::CCharString result;
    if (!text)
        return result;
    // The library allocates this buffer, so it goes back through XMLString::release and not
    // through delete. The result must hold its own copy by then.
    char* converted = xercesc::XMLString::transcode(text);
    result.Assign(converted);
    xercesc::XMLString::release(&converted);
    return result;
}

// The characters of an attribute list's names and values.
int64_t AttributesTextSize(const Containers::IConstNamedAttributes& attributes)
{
    // Names and values are walked in step. One attribute id="knob" counts 2 + 4 = 6 characters;
    // without iterators the size is 0.
    std::unique_ptr<Containers::TIConstValueIterator<const char*>> names(attributes.CreateNameIterator());
    std::unique_ptr<Containers::TIConstValueIterator<const char*>> values(attributes.CreateValueIterator());
    int64_t size = 0;
    if (!names || !values)
        return size;
    for (names->MoveFirst(), values->MoveFirst(); !names->IsEnd() && !values->IsEnd();
         names->MoveNext(), values->MoveNext())
        size += int64_t(std::strlen(names->GetCurrent())) + int64_t(std::strlen(values->GetCurrent()));
    return size;
}

// The path in the form the operating system reads.
Core::CCharString OSPath(const char* path)
{
    Core::CCharString result(path);
#ifndef _WIN32
    // Skin paths may use backslashes, which other systems take as part of a file name:
    // "img\knob.png" becomes "img/knob.png". On Windows the path stays as it is.
    result.ReplaceAll("\\", "/");
#endif
    return result;
}

// StartRecording files its recording under this id and StopRecording takes it out by the same id.
const char* const kRecordedContent = "RecordedContent";

// Whether the path names a regular file (a link to one counts).
bool IsRegularFile(const char* path)
{
    std::error_code error;
    // The overload with an error code returns false when the path cannot be examined, where the
    // other one would throw.
    return std::filesystem::is_regular_file(std::filesystem::path(OSPath(path).GetText()), error);
}

// Thrown from a library callback to stop reading a file whose refusal has
// already been logged.
struct SReadRefused
{
};

// Counts a running handler, also when it leaves by an exception.
class CHandlerCall
{
public:
    explicit CHandlerCall(int32_t& calls) : m_calls(&calls) { ++*m_calls; }
    ~CHandlerCall() { --*m_calls; }
    // A copy would lower the counter a second time on destruction, and retired handlers could then
    // be deleted while one still runs.
    CHandlerCall(const CHandlerCall&) = delete;
    CHandlerCall& operator=(const CHandlerCall&) = delete;

private:
    int32_t* m_calls;
};
} // namespace

// ---- CPublicState -----------------------------------------------------------

bool CSkinParser::CPublicState::Serialize(Serialization::IWriteDataStream& stream) const
{
    // Both writes run before the results are combined, so a failure of the first does not skip the
    // second.
    const bool root = stream.WriteString("rootFilePath", m_parser->m_rootFilePath.GetText());
    const bool current = stream.WriteString("currentFile", m_parser->m_currentFile.GetText());
    return root && current;
}

bool CSkinParser::CPublicState::DeSerialize(const Serialization::IReadDataStream& stream)
{
    typedef Serialization::TSerializableNamedValue<Core::CCharString> CText;
    // Reads straight into the parser's own members; if one text fails, the other may already have
    // been replaced.
    const bool root = CText::ReadText(stream, "rootFilePath", m_parser->m_rootFilePath);
    const bool current = CText::ReadText(stream, "currentFile", m_parser->m_currentFile);
    return root && current;
}

// ---- life cycle and registry ------------------------------------------------

CSkinParser::CSkinParser(Core::IMessageLog* log)
    : m_log(log), m_success(true), m_rootSeen(false), m_definitions(log),
      m_templateRecorder("TEMPLATE", "TEMPLATE_INNER_CONTENT", log), m_repeatRecorder("REPEAT", nullptr, log),
      m_repeatCount(0), m_repeatStart(0), m_repeatRecording(false), m_recorderContext(nullptr),
      m_recorderDepth(0), m_defineMode(false), m_undefineMode(false), m_templateRecording(false),
      m_reader(nullptr), m_locator(nullptr), m_elementDepth(0), m_publicState(*this), m_includeDepth(0),
      m_fileReads(0), m_parsing(false), m_dispatchedElements(0), m_dispatchedText(0), m_entityExpansions(0),
      m_sharedElements(nullptr), m_sharedElementLimit(0), m_aborted(false), m_handlerCalls(0)
{
    // A starting value only; ReadFile lowers the limit before each file by what the parse has
    // already used.
    m_securityManager.setEntityExpansionLimit(XMLSize_t(SSkinParserLimits::maxEntityExpansions));
    RegisterPreprocessorHandlers();
}

CSkinParser::~CSkinParser()
{
    // Paused template instances are released first, while the handlers and recorders still exist.
    ClearTemplateInstances();
    m_openHandlers.clear();
    m_closeHandlers.clear();
    m_retiredOpenHandlers.clear();
    m_retiredCloseHandlers.clear();
    m_contentRecorder.reset();
}

bool CSkinParser::RegisterOpenHandler(const char* elementName, IOpenHandler* handler)
{
    // Ownership is taken before the name is checked, so a handler refused for a null name is
    // deleted as well. A null handler is stored as an empty slot: DispatchOpen then reports the
    // tag as unknown, but DEFINE still treats the name as reserved.
    std::unique_ptr<IOpenHandler> owned(handler);
    if (!elementName)
        return false;
    auto& slot = m_openHandlers[Core::CCharString(elementName)];
    // The replaced handler may be the one now running. Destroying it would pull the object away
    // from under its own Execute, so it is kept until DeleteRetiredHandlers finds no call active.
    if (slot && m_handlerCalls > 0)
        m_retiredOpenHandlers.push_back(std::move(slot));
    slot = std::move(owned);
    return true;
}

bool CSkinParser::RegisterCloseHandler(const char* elementName, ICloseHandler* handler)
{
    std::unique_ptr<ICloseHandler> owned(handler);
    if (!elementName)
        return false;
    auto& slot = m_closeHandlers[Core::CCharString(elementName)];
    // As for open handlers, a close handler replaced during a call must live until that call has
    // returned.
    if (slot && m_handlerCalls > 0)
        m_retiredCloseHandlers.push_back(std::move(slot));
    slot = std::move(owned);
    return true;
}

void CSkinParser::ClearHandlers()
{
    // A handler may clear the registry that holds it, so during a call the handlers are moved
    // aside instead of destroyed.
    if (m_handlerCalls > 0)
    {
        for (auto& entry : m_openHandlers)
            m_retiredOpenHandlers.push_back(std::move(entry.second));
        for (auto& entry : m_closeHandlers)
            m_retiredCloseHandlers.push_back(std::move(entry.second));
    }
    // The preprocessor's handlers live in the same maps and go too; INCLUDE, DEFINE and the others
    // are unknown tags until they are registered again.
    m_openHandlers.clear();
    m_closeHandlers.clear();
}

void CSkinParser::DeleteRetiredHandlers()
{
    // Does nothing while a handler is on the call stack. ParseFile calls this before and after
    // each parse.
    if (m_handlerCalls == 0)
    {
        m_retiredOpenHandlers.clear();
        m_retiredCloseHandlers.clear();
    }
}

void CSkinParser::RegisterPreprocessorHandlers()
{
    typedef Core::TArgReturnCommand<CSkinParser, bool, const Containers::IConstNamedAttributes&> COpen;
    typedef Core::TReturnCommand<CSkinParser, bool> CClose;
    // Elements without a close handler, such as INCLUDE or VARIABLE, do their work on opening;
    // DispatchClose then merely lowers the depth. DEFINE, UNDEFINE, TEMPLATE and REPEAT need both
    // handlers, as their content lies between the two.
    RegisterOpenHandler("INCLUDE", new COpen(this, &CSkinParser::OnInclude));
    RegisterOpenHandler("INCLUDE_ONCE", new COpen(this, &CSkinParser::OnIncludeOnce));
    RegisterOpenHandler("DEFINE", new COpen(this, &CSkinParser::OnDefineOpen));
    RegisterCloseHandler("DEFINE", new CClose(this, &CSkinParser::OnDefineClose));
    RegisterOpenHandler("UNDEFINE", new COpen(this, &CSkinParser::OnUndefineOpen));
    RegisterCloseHandler("UNDEFINE", new CClose(this, &CSkinParser::OnUndefineClose));
    RegisterOpenHandler("TEMPLATE", new COpen(this, &CSkinParser::OnTemplateOpen));
    RegisterCloseHandler("TEMPLATE", new CClose(this, &CSkinParser::OnTemplateClose));
    RegisterOpenHandler("VARIABLE", new COpen(this, &CSkinParser::OnVariable));
    RegisterOpenHandler("LOCAL_VARIABLE", new COpen(this, &CSkinParser::OnLocalVariable));
    RegisterOpenHandler("REPEAT", new COpen(this, &CSkinParser::OnRepeatOpen));
    RegisterCloseHandler("REPEAT", new CClose(this, &CSkinParser::OnRepeatClose));
    RegisterOpenHandler("SCRIPT", new COpen(this, &CSkinParser::OnScript));
}

void CSkinParser::SetRootElementName(const char* name)
{
    // An empty name turns off the root element check in DispatchOpen.
    m_rootElementName.Assign(name);
}

// ---- messages ---------------------------------------------------------------

void CSkinParser::Log(uint32_t kind, const Core::CCharString& text)
{
    // Without a log the text is dropped; callers record failure in m_success separately.
    if (m_log)
        m_log->LogMessage(kind, text.GetText(), 0);
}

void CSkinParser::Abort(const char* text)
{
    // Only the first reason is logged. Calls made while the stack unwinds would otherwise add
    // messages that merely follow from it. No exception is thrown here: the library callbacks do
    // that once the running handlers have returned.
    if (!m_aborted)
    {
        m_aborted = true;
        Log(Core::IMessageLog::eError, Core::CCharString(text));
    }
    m_success = false;
}

void CSkinParser::OnReplayError(const char* text)
{
    // Unlike Abort, this fails the parse but lets the dispatch go on.
    Log(Core::IMessageLog::eError, Core::CCharString(text));
    m_success = false;
}

int32_t CSkinParser::CurrentLine() const
{
    // Gives 0 when no document is being read.
    return m_locator ? static_cast<int32_t>(m_locator->getLineNumber()) : 0;
}

Core::CCharString CSkinParser::ReaderLocation() const
{
    Core::CCharString relative(m_currentFile);
    relative.MakeRelative(m_rootFilePath.GetText());
    Core::CCharString text(" (");
    text.Append(relative);
    text.Append(")");
    return text;
}

void CSkinParser::LogReaderMessage(uint32_t kind, const char* prefixFormat,
                                   const xercesc::SAXParseException& exc)
{
    Core::CCharString text;
    // The format must hold exactly one integer conversion, as the line number is the only
    // argument.
    text.Format(prefixFormat, static_cast<int>(exc.getLineNumber()));
    text.Append(Transcode(exc.getMessage()));
    text.Append(ReaderLocation());
    Log(kind, text);
}

// ---- library callbacks ------------------------------------------------------

void CSkinParser::startElement(const XMLCh* const, const XMLCh* const, const XMLCh* const qname,
                               const xercesc::Attributes& attrs)
{
    m_elementName = Transcode(qname);
    // The name buffer changes when a handler reads another file.
    const Core::CCharString name(m_elementName);
    // The dispatch needs a list it can change: definitions add values and variable references are
    // replaced, while the reader's own list is const.
    CXMLNamedAttributes list;
    for (XMLSize_t i = 0; i < attrs.getLength(); ++i)
        list.Add(attrs.getQName(i), attrs.getValue(i));
    OnElementOpen(name.GetText(), list);
    StopReadingWhenAborted();
}

void CSkinParser::endElement(const XMLCh* const, const XMLCh* const, const XMLCh* const qname)
{
    const Core::CCharString name = Transcode(qname);
    OnElementClose(name.GetText());
    StopReadingWhenAborted();
}

void CSkinParser::characters(const XMLCh* const, const XMLSize_t length)
{
    // Text content reaches no handler; only its length is charged to the text limit.
    if (!m_aborted)
        Spend(0, int64_t(length));
    StopReadingWhenAborted();
}

void CSkinParser::ignorableWhitespace(const XMLCh* const, const XMLSize_t length)
{
    // Whitespace the library calls ignorable costs reading time too and is charged like other
    // text.
    characters(nullptr, length);
}

void CSkinParser::startEntity(const XMLCh* const)
{
    // Counts across the files of one parse, while each reader counts for itself; ReadFile
    // subtracts this total from the next file's limit. Exactly maxEntityExpansions are allowed,
    // the next one aborts.
    if (!m_aborted && ++m_entityExpansions > SSkinParserLimits::maxEntityExpansions)
    {
        Core::CCharString message;
        message.Format("Parse stopped: more than %d entity expansions.",
                       static_cast<int>(SSkinParserLimits::maxEntityExpansions));
        Abort(message.GetText());
    }
    StopReadingWhenAborted();
}

void CSkinParser::StopReadingWhenAborted()
{
    // Once a bound is reached nothing more is dispatched: the rest of the
    // file is not read either.
    if (m_aborted && m_reader)
        throw SReadRefused();
}

void CSkinParser::setDocumentLocator(const xercesc::Locator* const locator)
{
    // The locator belongs to the reader and is only borrowed; ReadFile puts the outer file's
    // locator back when a file ends.
    m_locator = locator;
}

void CSkinParser::warning(const xercesc::SAXParseException& exc)
{
    // Warnings are logged but leave m_success alone.
    LogReaderMessage(Core::IMessageLog::eWarning, "%d: ", exc);
}

void CSkinParser::error(const xercesc::SAXParseException& exc)
{
    // The reader may continue after a recoverable error, so further ones are logged as well;
    // m_success already makes the file fail.
    LogReaderMessage(Core::IMessageLog::eError, "line %d: ", exc);
    m_success = false;
}

void CSkinParser::fatalError(const xercesc::SAXParseException& exc)
{
    LogReaderMessage(Core::IMessageLog::eError, "Fatal error line %d: ", exc);
    m_success = false;
}

xercesc::InputSource* CSkinParser::resolveEntity(const XMLCh* const, const XMLCh* const systemId)
{
    // Nothing outside the skin's own files is read: an external entity
    // becomes empty and fails the parse.
    Core::CCharString text;
    text.Format("line %d: external entity '", static_cast<int>(CurrentLine()));
    text.Append(Transcode(systemId));
    text.Append("' refused");
    text.Append(ReaderLocation());
    Log(Core::IMessageLog::eError, text);
    m_success = false;
    // The reader takes ownership of the returned source, but the source only points at the bytes.
    // The array is therefore static and outlives it.
    static const XMLByte nothing[1] = {0};
    return new xercesc::MemBufInputSource(nothing, 0, "refused-entity");
}

void CSkinParser::startDTD(const XMLCh* const, const XMLCh* const, const XMLCh* const systemId)
{
    // A document type with only an internal subset has no system id and passes. An external one is
    // logged and fails the parse, though reading continues so that further errors show up.
    if (!systemId || !*systemId)
        return;
    Core::CCharString text;
    text.Format("line %d: external DTD '", static_cast<int>(CurrentLine()));
    text.Append(Transcode(systemId));
    text.Append("' refused");
    text.Append(ReaderLocation());
    Log(Core::IMessageLog::eError, text);
    m_success = false;
}

void CSkinParser::internalEntityDecl(const XMLCh* const name, const XMLCh* const value)
{
    // A text of exactly maxEntityLength characters is still accepted.
    if (!value || xercesc::XMLString::stringLen(value) <= XMLSize_t(SSkinParserLimits::maxEntityLength))
        return;
    // Each of the many expansions the library allows would copy the whole
    // text: the file is not read further.
    Core::CCharString text;
    text.Format("line %d: entity '", static_cast<int>(CurrentLine()));
    text.Append(Transcode(name));
    text.Append("' refused: its text is longer than ");
    Core::CCharString limit;
    limit.Format("%d", static_cast<int>(SSkinParserLimits::maxEntityLength));
    text.Append(limit);
    text.Append(" characters");
    text.Append(ReaderLocation());
    Log(Core::IMessageLog::eError, text);
    m_success = false;
    // Thrown directly and without Abort, so m_aborted stays unset: this file ends here, while a
    // file that includes it is read on with m_success already false.
    throw SReadRefused();
}

// ---- dispatch ---------------------------------------------------------------

bool CSkinParser::Spend(int64_t elements, int64_t text)
{
    // The amounts are added before the checks, and a total equal to its limit still passes. When
    // the result is false, Abort has already run, so callers just return.
    m_dispatchedElements += elements;
    m_dispatchedText += text;
    // This counter belongs to the caller of ShareElementBudget. Reset does not clear it, so its
    // sum can run on over several parses.
    if (m_sharedElements)
    {
        *m_sharedElements += elements;
        if (*m_sharedElements > m_sharedElementLimit)
        {
            Core::CCharString message;
            message.Format("Parse stopped: the collection items replay more than %lld elements.",
                           static_cast<long long>(m_sharedElementLimit));
            Abort(message.GetText());
            return false;
        }
    }
    if (m_dispatchedElements > SSkinParserLimits::maxDispatchedElements)
    {
        Core::CCharString message;
        message.Format("Parse stopped: more than %lld elements and repeat iterations.",
                       static_cast<long long>(SSkinParserLimits::maxDispatchedElements));
        Abort(message.GetText());
        return false;
    }
    if (m_dispatchedText > SSkinParserLimits::maxDispatchedText)
    {
        Core::CCharString message;
        message.Format("Parse stopped: more than %lld characters of names, attributes and text.",
                       static_cast<long long>(SSkinParserLimits::maxDispatchedText));
        Abort(message.GetText());
        return false;
    }
    return true;
}

bool CSkinParser::EnterElement()
{
    // Each successful call needs a matching decrement: in DispatchClose for ordinary elements, or
    // directly after Instantiate for templates.
    if (m_elementDepth >= SSkinParserLimits::maxElementDepth)
    {
        Core::CCharString message;
        message.Format("Parse stopped: elements are nested more than %d levels deep.",
                       static_cast<int>(SSkinParserLimits::maxElementDepth));
        Abort(message.GetText());
        return false;
    }
    ++m_elementDepth;
    return true;
}

void CSkinParser::UnwindLocalVariables()
{
    // A variable lives as long as the depth is at least its scope depth: with scopeDepth 3 it
    // stays at depth 3 and goes when the depth falls to 2. The vector works as a stack, newest
    // last.
    while (!m_localVariables.empty() && m_localVariables.back().scopeDepth > m_elementDepth)
    {
        m_variables.RemoveAttribute(m_localVariables.back().name.GetText());
        m_localVariables.pop_back();
    }
}

bool CSkinParser::OnElementOpen(const char* name, Containers::INamedAttributes& attributes)
{
    if (m_aborted)
        return false;
    // An element KNOB with id="a1" costs 1 element and 4 + 2 + 2 = 8 characters. This is charged
    // once here; DispatchOpen adds only what definitions, variables and templates contribute.
    if (!Spend(1, int64_t(std::strlen(name ? name : "")) + AttributesTextSize(attributes)))
        return false;
    return DispatchOpen(name, attributes, 0);
}

bool CSkinParser::DispatchOpen(const char* name, Containers::INamedAttributes& attributes, int32_t chain)
{
    // The recorders return false when their nesting gets too deep, and this is the text logged for
    // it.
    const char* depthMessage = "Parse stopped: recorded content is nested more than 1024 levels deep.";
    bool r = true;

    // The order of the cases matters. While a REPEAT is recorded, DEFINE or TEMPLATE tags inside
    // it are recorded like the rest and take effect only on replay; the same holds for tags inside
    // a TEMPLATE.
    if (m_repeatRecording)
    {
        if (!m_repeatRecorder.OnElementOpen(name, attributes))
            Abort(depthMessage);
    }
    else if (m_defineMode)
    {
        // Elements inside DEFINE are counted because their closing runs through the last branch of
        // DispatchClose, which lowers the depth.
        if (!EnterElement())
            return false;
        // Names with a registered open handler are reserved, the host's as well as the
        // preprocessor's. The definition is left out and the parse fails, but reading goes on.
        if (m_openHandlers.count(Core::CCharString(name)))
        {
            Core::CCharString text(name);
            text.Append(
                ": you cannot redefine reserved elements. Please choose another name for your definition");
            Log(Core::IMessageLog::eError, text);
            r = false;
        }
        else
        {
            bool tooLong = false;
            const int64_t before = AttributesTextSize(attributes);
            // The original text was charged in OnElementOpen, so only the growth counts: values
            // growing from 10 to 25 characters cost 15.
            if (SubstituteAttributes(m_variables, attributes, &tooLong) &&
                !Spend(0, AttributesTextSize(attributes) - before))
                return false;
            if (tooLong)
            {
                Core::CCharString text(name);
                text.Append(": variable references expand the attribute values beyond the length limit.");
                Log(Core::IMessageLog::eError, text);
                r = false;
            }
            // Variables were replaced beforehand, so the definition keeps their values as of now
            // and later changes to those variables do not reach it.
            m_definitions.Define(name, attributes);
        }
    }
    else if (m_templateRecording)
    {
        if (!m_templateRecorder.OnElementOpen(name, attributes))
            Abort(depthMessage);
    }
    else if (m_undefineMode)
    {
        if (!EnterElement())
            return false;
        m_definitions.Undefine(name);
    }
    else
    {
        if (!m_rootElementName.IsEmpty())
        {
            // The first element to get this far must be the root, in whatever file it stands.
            // m_rootSeen lasts for the whole parse, so an included file must not bring a root
            // element of its own.
            if (!m_rootSeen)
            {
                m_rootSeen = true;
                if (m_rootElementName != name)
                {
                    Core::CCharString text("Invalid file: root element must be '");
                    text.Append(m_rootElementName);
                    text.Append("'");
                    Log(Core::IMessageLog::eError, text);
                    m_success = false;
                    return false;
                }
            }
            else if (m_rootElementName == name)
            {
                Core::CCharString text("Invalid file: '");
                text.Append(m_rootElementName);
                text.Append("' is reserved for root element");
                Log(Core::IMessageLog::eError, text);
                m_success = false;
                return false;
            }
        }

        if (m_definitions.IsDefined(name))
        {
            // Two definitions that name each other as base type would recurse forever; chain
            // counts the steps and ends that at maxDefinitionChain.
            if (chain >= SSkinParserLimits::maxDefinitionChain)
            {
                Core::CCharString text(name);
                text.Append(": the chain of base_type definitions loops or is too long.");
                Log(Core::IMessageLog::eError, text);
                m_success = false;
                return false;
            }
            // The definition's values count as dispatched text at each use.
            const int64_t before = AttributesTextSize(attributes);
            const char* base = m_definitions.Resolve(name, attributes);
            if (!Spend(0, AttributesTextSize(attributes) - before))
                return false;
            if (base)
            {
                // The dispatch of the base type may change the definitions.
                const Core::CCharString baseType(base);
                // Calls DispatchOpen and not OnElementOpen, so the element is not charged twice. A
                // failure of the base type is kept in m_success while this level returns true.
                const bool inner = DispatchOpen(baseType.GetText(), attributes, chain + 1);
                m_success = m_success && inner;
                return true;
            }
        }

        // Substitution comes after the definition was resolved, so references in values taken from
        // the definition are replaced too.
        const int64_t before = AttributesTextSize(attributes);
        bool tooLong = false;
        if (SubstituteAttributes(m_variables, attributes, &tooLong) &&
            !Spend(0, AttributesTextSize(attributes) - before))
            return false;
        if (tooLong)
        {
            Core::CCharString text(name);
            text.Append(": variable references expand the attribute values beyond the length limit.");
            Log(Core::IMessageLog::eError, text);
            r = false;
        }

        // Templates win over both a running content recording and a handler of the same name.
        if (CTemplateRootNode* found = m_templateRecorder.GetTemplates().FindRoot(name))
        {
            if (found->GetInstantiationDepth() >= 256)
            {
                Core::CCharString text("Recursion detected: '");
                text.Append(name);
                text.Append(" has been recursively instantiated more than 256 times.");
                Log(Core::IMessageLog::eWarning, text);
                r = false;
                // The empty entry stands in for the refused instance. The closing tag pops one
                // entry, and without this one it would resume the enclosing instance too early.
                m_templateInstances.emplace_back(nullptr);
            }
            else
            {
                // Every instance copies the template's default parameters.
                if (!Spend(0, AttributesTextSize(found->GetAttributes())) || !EnterElement())
                    return false;
                // The template replays its content through this parser. The instance is kept until
                // the closing tag, where DispatchClose resumes it.
                IParsedTemplateInstance* instance = found->Instantiate(attributes, *this);
                // The extra level exists only during the instantiation. Local variables whose
                // scope lies deeper than the restored level are dropped before the element's
                // children are read.
                --m_elementDepth;
                UnwindLocalVariables();
                m_templateInstances.emplace_back(instance);
            }
        }
        else if (m_contentRecorder && m_recorderDepth >= 0)
        {
            // Counts recorded elements still open. If recording starts in the open handler of X,
            // child A raises it to 1 and its closing lowers it to 0; the closing of X then finds 0
            // and reaches X's close handler. Definitions, variables and templates are already
            // resolved, so the recording holds the resulting elements.
            ++m_recorderDepth;
            if (!m_contentRecorder->OnElementOpen(name, attributes))
                Abort(depthMessage);
            return true;
        }
        else
        {
            if (!EnterElement())
                return false;
            auto handler = m_openHandlers.find(Core::CCharString(name));
            if (handler != m_openHandlers.end() && handler->second)
            {
                // Marks the handler as running, so that replacing or clearing handlers inside the
                // call retires them instead of destroying them.
                const CHandlerCall call(m_handlerCalls);
                // Execute stands first, so the handler runs even when an attribute was too long
                // and r is already false.
                r = handler->second->Execute(attributes) && r;
            }
            else
            {
                // An unknown tag is no failure, and its children are still dispatched.
                Core::CCharString text("Skipping '");
                text.Append(name);
                text.Append("': unknown tag");
                Log(Core::IMessageLog::eInformation, text);
            }
        }
    }

    // A failure sticks: later successes never turn m_success back to true.
    m_success = m_success && r;
    return r;
}

bool CSkinParser::OnElementClose(const char* name)
{
    // After an abort, closings are ignored too. Depth and paused instances stay as they are until
    // Reset.
    if (m_aborted)
        return false;
    return DispatchClose(name, 0);
}

bool CSkinParser::DispatchClose(const char* name, int32_t chain)
{
    bool r = true;
    if (m_repeatRecording && m_repeatRecorder.GetStackSize() != 1 &&
        !(Core::CCharString("REPEAT") == name && m_repeatRecorder.GetNestingCount() < 1))
    {
        // Closings are recorded until the one that ends the recording. With an inner REPEAT open
        // the nesting count is 1 and its closing is recorded; the outer closing finds a count
        // below 1 and goes on to the close handler.
        m_repeatRecorder.OnElementClose(name);
        return true;
    }
    if (m_templateRecording && m_templateRecorder.GetStackSize() != 1 &&
        !(Core::CCharString("TEMPLATE") == name && m_templateRecorder.GetNestingCount() < 1))
    {
        // Same rule for TEMPLATE. The repeat test comes first, matching the order in DispatchOpen.
        m_templateRecorder.OnElementClose(name);
        return true;
    }
    if (!m_defineMode && !m_undefineMode)
    {
        // Follows the base types by name as the opening did, so a definition must not change
        // between the two tags of an element that uses it. Inside DEFINE and UNDEFINE the names
        // are data and are not followed.
        if (const char* base = m_definitions.GetBaseType(name))
        {
            if (chain >= SSkinParserLimits::maxDefinitionChain)
            {
                m_success = false;
                return false;
            }
            const Core::CCharString baseType(base);
            DispatchClose(baseType.GetText(), chain + 1);
            return true;
        }
    }
    if (m_templateRecorder.GetTemplates().Contains(name))
    {
        if (!m_templateInstances.empty())
        {
            // Taken off the stack before Resume, because the resumed content can dispatch elements
            // that push and pop entries of their own. An empty entry stands for an instance
            // refused as too deep and is just removed.
            std::unique_ptr<IParsedTemplateInstance> instance(m_templateInstances.back().release());
            m_templateInstances.pop_back();
            if (instance)
                instance->Resume();
        }
    }
    else if (m_contentRecorder && m_recorderDepth > 0)
    {
        --m_recorderDepth;
        m_contentRecorder->OnElementClose(name);
        return true;
    }
    else
    {
        auto handler = m_closeHandlers.find(Core::CCharString(name));
        if (handler != m_closeHandlers.end() && handler->second)
        {
            const CHandlerCall call(m_handlerCalls);
            r = handler->second->Execute();
        }
        // The close handler ran first and could still see variables local to this element; they
        // end here.
        --m_elementDepth;
        UnwindLocalVariables();
    }
    m_success = m_success && r;
    return r;
}

// ---- files ------------------------------------------------------------------

void CSkinParser::ClearTemplateInstances()
{
    // Newest first: a paused instance may belong to one paused below it.
    while (!m_templateInstances.empty())
        m_templateInstances.pop_back();
}

void CSkinParser::Reset()
{
    // Handlers, m_success, the cached file checks and the shared element counter are not touched.
    m_definitions.Clear();
    // Instances come from the recorded templates, so they go before the recorder that holds those
    // is cleared.
    ClearTemplateInstances();
    m_templateRecorder.Clear();
    m_repeatRecorder.Clear();
    m_repeatCount = 0;
    m_repeatStart = 0;
    m_repeatIndexList.Assign("");
    m_repeatIndexName.Assign("");
    m_repeatRecording = false;
    m_variables.RemoveAllAttributes();
    m_includedOnce.clear();
    m_localVariables.clear();
    m_rootSeen = false;
    m_defineMode = false;
    m_undefineMode = false;
    m_templateRecording = false;
    m_elementDepth = 0;
    m_includeDepth = 0;
    m_fileReads = 0;
    m_dispatchedElements = 0;
    m_dispatchedText = 0;
    m_entityExpansions = 0;
    m_aborted = false;
}

void CSkinParser::ShareElementBudget(int64_t* spent, int64_t limit)
{
    // The counter is borrowed and must stay valid while this parser dispatches; null turns the
    // shared limit off.
    m_sharedElements = spent;
    m_sharedElementLimit = limit;
}

bool CSkinParser::ParseFile(const char* path)
{
    if (m_parsing)
    {
        // The state of the running parse (recordings being replayed
        // included) must survive: a nested parse is refused.
        Log(Core::IMessageLog::eError,
            Core::CCharString("A file cannot be parsed while the parser reads another one."));
        // The member belongs to the running parse as well, so an attempted nested parse makes the
        // outer one fail.
        m_success = false;
        return false;
    }
    m_parsing = true;
    DeleteRetiredHandlers();
    bool result = false;
    const bool library = m_library.Acquire();
    if (!library)
        Log(Core::IMessageLog::eError, Core::CCharString("Unknown internal error"));
    // Runs before the parse as well as after it, since elements dispatched outside a parse can
    // leave counters, definitions or an abort behind.
    Reset();
    // Set separately because Reset leaves it alone, and a failure of the last parse would
    // otherwise carry over.
    m_success = true;
    if (library)
    {
        Core::CCharString normal(path);
        normal.NormalizePath();
        // Must be set before ReadFile: ResolvePath and the locations in messages build on this
        // folder.
        m_rootFilePath.Attach(normal.GetFolder());
        result = ReadFile(path);
    }
    Reset();
    m_rootFilePath.Assign("");
    m_parsing = false;
    DeleteRetiredHandlers();
    return result;
}

bool CSkinParser::ReadFile(const char* path)
{
    // File name and locator of the including file come back at the end, so its later messages name
    // the right file and line.
    const Core::CCharString savedFile(m_currentFile);
    const xercesc::Locator* savedLocator = m_locator;
    m_currentFile.Assign(path);
    m_currentFile.NormalizePath();

    bool result = false;
    if (!FileExists(path))
    {
        // Only the result becomes false here; unlike the cases below, m_success is left to the
        // caller.
        Core::CCharString text(path);
        text.Append(": file does not exist");
        Log(Core::IMessageLog::eError, text);
    }
    else if (!IsRegularFile(path))
    {
        // A pipe or device could block or never end, a folder is no file.
        Core::CCharString text(path);
        text.Append(": not a regular file");
        Log(Core::IMessageLog::eError, text);
        m_success = false;
    }
    else if (m_aborted)
    {
        m_success = false;
    }
    else if (++m_fileReads > SSkinParserLimits::maxFileReads)
    {
        Core::CCharString text;
        // Too many files abort the whole parse, while too deep an include just leaves out that one
        // file and fails the result.
        text.Format("Parse stopped: more than %d files read.",
                    static_cast<int>(SSkinParserLimits::maxFileReads));
        Abort(text.GetText());
    }
    else if (m_includeDepth >= SSkinParserLimits::maxIncludeDepth)
    {
        Core::CCharString text(path);
        text.Append(": files are included more than 32 levels deep.");
        Log(Core::IMessageLog::eError, text);
        m_success = false;
    }
    else
    {
        ++m_includeDepth;
        // The including file's reader is still in the middle of its parse, so it is set aside and
        // a new reader made for this file.
        xercesc::SAX2XMLReader* savedReader = m_reader;
        try
        {
            std::unique_ptr<xercesc::SAX2XMLReader> reader(xercesc::XMLReaderFactory::createXMLReader());
            reader->setContentHandler(this);
            reader->setErrorHandler(this);
            reader->setEntityResolver(this);
            reader->setLexicalHandler(this);
            reader->setDeclarationHandler(this);
            // These settings keep the reader from opening anything by itself: no external DTD, no
            // schema, and no lookup of an entity that resolveEntity did not supply.
            reader->setFeature(xercesc::XMLUni::fgXercesLoadExternalDTD, false);
            reader->setFeature(xercesc::XMLUni::fgXercesDisableDefaultEntityResolution, true);
            reader->setFeature(xercesc::XMLUni::fgXercesLoadSchema, false);
            // The expansions of the whole parse are bounded: a file gets
            // what the files before it left.
            m_securityManager.setEntityExpansionLimit(
                XMLSize_t(std::max<int64_t>(1, SSkinParserLimits::maxEntityExpansions - m_entityExpansions)));
            // The reader gets only the address; the manager is a member of the parser and outlives
            // it.
            reader->setProperty(xercesc::XMLUni::fgXercesSecurityManager, &m_securityManager);
            // From here on StopReadingWhenAborted may throw, as there is now a parse call to
            // leave.
            m_reader = reader.get();

            const Core::CCharString osPath = OSPath(path);
            XMLCh* wide = xercesc::XMLString::transcode(osPath.GetText());
            // Creating the source can throw, so the converted path is released on both ways out.
            std::unique_ptr<xercesc::LocalFileInputSource> source;
            try
            {
                source = std::make_unique<xercesc::LocalFileInputSource>(wide);
            }
            catch (...)
            {
                xercesc::XMLString::release(&wide);
                throw;
            }
            xercesc::XMLString::release(&wide);
            reader->parse(*source);
            // m_success covers the whole parse so far, so an error in an earlier file makes this
            // result false as well.
            result = m_success;
        }
        catch (const SReadRefused&)
        {
        }
        catch (const xercesc::OutOfMemoryException&)
        {
            // The library's out-of-memory type is not derived from std::bad_alloc, hence the two
            // handlers.
            Log(Core::IMessageLog::eError, Core::CCharString("Out of memory"));
        }
        catch (const std::bad_alloc&)
        {
            Log(Core::IMessageLog::eError, Core::CCharString("Out of memory"));
        }
        catch (...)
        {
            // Anything else ends here too, so a failure in an included file does not unwind
            // through the including file's reader.
            Log(Core::IMessageLog::eError, Core::CCharString("Internal error"));
        }
        if (!result)
            m_success = false;
        // The reader of this file was destroyed with the try block, so the pointer must not stay
        // on it, whichever way the block was left.
        m_reader = savedReader;
        --m_includeDepth;
    }

    m_currentFile = savedFile;
    m_locator = savedLocator;
    return result;
}

bool CSkinParser::FileExists(const char* path)
{
    if (!path || !*path)
        return false;
    // Both answers are remembered and Reset keeps them, which spares the searches below repeated
    // disk access. The key is the path as written, so two spellings of one file have two entries.
    const Core::CCharString key(path);
    auto found = m_fileExists.find(key);
    if (found != m_fileExists.end())
        return found->second;
    const bool exists = System::FileExists(path);
    m_fileExists.emplace(key, exists);
    return exists;
}

Core::CCharString CSkinParser::ResolvePath(const char* value) const
{
    // Paths start at the root file's folder, also for attributes in included files; the folder of
    // the included file plays no part.
    Core::CCharString path(m_rootFilePath);
    path.AppendPath(value);
    path.NormalizePath();
    return path;
}

char* CSkinParser::GetFileAttribute(const Containers::IConstNamedAttributes& attributes,
                                    const char* name) const
{
    const char* value = attributes.GetAttribute(name);
    if (!value)
        return nullptr;
    // The caller gets its own copy to release. Whether the file exists is not checked.
    return ResolvePath(value).GetTextCopy();
}

char* CSkinParser::DeriveFile(const Containers::IConstNamedAttributes& attributes,
                              const std::vector<Core::CCharString>& parts, int count)
{
    // Tries the longest attribute name first and puts the missing parts into the file name. With
    // parts image, _over, _on and image="knob.png", i = 0 gives knob_over_on.png; with
    // image_over="k.png", i = 1 gives k_on.png. The first path whose file exists wins.
    for (int i = count - 1; i >= 0; --i)
    {
        Core::CCharString name;
        for (int k = 0; k <= i; ++k)
            name.Append(parts[size_t(k)]);
        const char* value = attributes.GetAttribute(name.GetText());
        if (!value)
            continue;
        Core::CCharString path = ResolvePath(value);
        Core::CCharString insert;
        for (int k = i + 1; k < count; ++k)
            insert.Append(parts[size_t(k)]);
        // The parts go before the last dot. Without a dot the path is tested unchanged.
        const int dot = path.ReverseFind('.');
        if (dot >= 0 && !insert.IsEmpty())
            path.Insert(insert.GetText(), dot);
        if (FileExists(path.GetText()))
            return path.GetTextCopy();
    }
    return nullptr;
}

char* CSkinParser::FindFileAttribute(const Containers::IConstNamedAttributes& attributes,
                                     const std::vector<Core::CCharString>& parts)
{
    Core::CCharString whole;
    for (const auto& part : parts)
        whole.Append(part);
    // An attribute with the full name is taken at its word, even if its file is missing; the
    // derived names below must exist.
    if (const char* value = attributes.GetAttribute(whole.GetText()))
        return ResolvePath(value).GetTextCopy();
    // Each round drops the last part. For image, _over, _on, the round with k = 2 ignores _on and
    // accepts, for example, knob_over.png.
    for (int k = static_cast<int>(parts.size()); k >= 1; --k)
        if (char* found = DeriveFile(attributes, parts, k))
            return found;
    return nullptr;
}

char* CSkinParser::FindCompanionFileAttribute(const Containers::IConstNamedAttributes& attributes,
                                              const std::vector<Core::CCharString>& parts,
                                              const std::vector<Core::CCharString>& suffixes)
{
    Core::CCharString whole;
    for (const auto& part : parts)
        whole.Append(part);
    for (const auto& suffix : suffixes)
        whole.Append(suffix);
    if (const char* value = attributes.GetAttribute(whole.GetText()))
        return ResolvePath(value).GetTextCopy();
    // Drops parts from the end and, for each length, suffixes from the front. Parts image, _over
    // with suffixes _mask, _2x are tried as image_over_mask_2x, image_over_2x, image_mask_2x,
    // image_2x. The last suffix is in each candidate; with no suffixes this loop finds nothing.
    for (int k = static_cast<int>(parts.size()); k >= 1; --k)
    {
        for (size_t j = 0; j < suffixes.size(); ++j)
        {
            std::vector<Core::CCharString> candidate(parts.begin(), parts.begin() + k);
            candidate.insert(candidate.end(), suffixes.begin() + static_cast<std::ptrdiff_t>(j),
                             suffixes.end());
            if (char* found = DeriveFile(attributes, candidate, static_cast<int>(candidate.size())))
                return found;
        }
    }
    return nullptr;
}

// ---- content recording ------------------------------------------------------

void CSkinParser::StartRecording(void* context)
{
    // A second start during a recording is ignored, and the first context stays in place.
    if (m_contentRecorder)
        return;
    m_contentRecorder = std::make_unique<CTemplateParser>("", nullptr, nullptr);
    Containers::CNamedAttributes id;
    id.SetAttribute("id", kRecordedContent);
    // Opens an artificial template by hand, so that the elements recorded afterwards have a root
    // to hang on.
    m_contentRecorder->OnTemplateOpen(id);
    m_recorderContext = context;
    m_recorderDepth = 0;
}

IParsedTemplate* CSkinParser::StopRecording(void*& context)
{
    if (!m_contentRecorder)
    {
        context = nullptr;
        return nullptr;
    }
    m_contentRecorder->OnTemplateClose();
    // Remove takes the recording out of the recorder, so it survives the reset below and passes to
    // the caller.
    IParsedTemplate* recorded = m_contentRecorder->GetTemplates().Remove(kRecordedContent);
    m_contentRecorder.reset();
    context = m_recorderContext;
    m_recorderContext = nullptr;
    m_recorderDepth = 0;
    return recorded;
}

} // namespace Orvel::SkinEngine
