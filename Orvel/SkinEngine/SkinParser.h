#pragma once

#include <cstdint>
#include <memory>
#include <set>
#include <unordered_map>
#include <vector>

#include <xercesc/sax/Locator.hpp>
#include <xercesc/sax2/DefaultHandler.hpp>
#include <xercesc/sax2/SAX2XMLReader.hpp>
#include <xercesc/util/SecurityManager.hpp>

#include "Orvel/Containers/NamedAttributes.h"
#include "Orvel/Core/CharString.h"
#include "Orvel/Core/Command.h"
#include "Orvel/Core/MessageLog.h"
#include "Orvel/Serialization/Serializable.h"
#include "Orvel/SkinEngine/DefineParser.h"
#include "Orvel/SkinEngine/ParserElementHandler.h"
#include "Orvel/SkinEngine/TemplateParser.h"
#include "Orvel/SkinEngine/XercesLibrary.h"

namespace Orvel::SkinEngine
{

// Bounds that keep hostile or broken files from exhausting the stack, the
// memory or the time of a parse. Each one that is reached logs an error and
// fails the parse.
struct SSkinParserLimits
{
    // Open elements, counting those of replays and recordings.
    static constexpr int32_t maxElementDepth = kMaxRecordingDepth;
    // Files read one inside another (the first file included).
    static constexpr int32_t maxIncludeDepth = 32;
    // Files read in one ParseFile (includes of includes multiply).
    static constexpr int32_t maxFileReads = 4096;
    // Iterations of one REPEAT.
    static constexpr int32_t maxRepeatCount = 100000;
    // Elements dispatched plus REPEAT iterations in one ParseFile.
    static constexpr int64_t maxDispatchedElements = 250000;
    // Characters of the element names, attribute names and values (after
    // substitution) and element content text read in one ParseFile.
    static constexpr int64_t maxDispatchedText = int64_t(64) << 20;
    // Definitions followed from one element to its final base type.
    static constexpr int32_t maxDefinitionChain = 64;
    // Entity expansions in one ParseFile, over every file it reads.
    static constexpr int32_t maxEntityExpansions = 10000;
    // Characters of the text of one entity declared in a file (with the
    // expansion count, this bounds the text that entities produce).
    static constexpr int32_t maxEntityLength = 1024;
};

// The reader of skin and model files: a SAX2 content and error handler of the
// XML library. Every element runs through the pre-processor (includes,
// variables, definitions, templates, repeats, scripts) and the remaining ones
// reach the handler registered for their name.
//
// The reader is safe by default: no external DTD or entity is loaded (a file
// that refers to one fails with an error), entity expansion is limited, and
// only local files are opened. Used from one thread at a time.
class CSkinParser : private xercesc::DefaultHandler,
                    public virtual IParserElementHandler,
                    public virtual IReplayErrorSink
{
public:
    typedef Core::TIArgReturnCommand<bool, const Containers::IConstNamedAttributes&> IOpenHandler;
    typedef Core::TIReturnCommand<bool> ICloseHandler;

    // The root folder and current file of a parser, as a serializable view.
    class CPublicState : public virtual Serialization::ISerializable
    {
    public:
        explicit CPublicState(CSkinParser& parser) : m_parser(&parser) {}
        // "rootFilePath" and "currentFile" (strings).
        bool Serialize(Serialization::IWriteDataStream& stream) const override;
        bool DeSerialize(const Serialization::IReadDataStream& stream) override;

    private:
        CSkinParser* m_parser;
    };

    // Messages go to 'log' (not owned; must outlive the parser).
    explicit CSkinParser(Core::IMessageLog* log);
    CSkinParser(const CSkinParser&) = delete;
    CSkinParser& operator=(const CSkinParser&) = delete;
    ~CSkinParser() override;

    // Registers the handler (owned from now on) for an element name,
    // replacing and deleting a previous one. A null name deletes the handler
    // and gives false.
    bool RegisterOpenHandler(const char* elementName, IOpenHandler* handler);
    bool RegisterCloseHandler(const char* elementName, ICloseHandler* handler);
    // Deletes every handler, the pre-processor's included.
    void ClearHandlers();
    // Registers INCLUDE, INCLUDE_ONCE, DEFINE, UNDEFINE, TEMPLATE, VARIABLE,
    // LOCAL_VARIABLE, REPEAT and SCRIPT.
    void RegisterPreprocessorHandlers();

    // The name the first element of a file must have; empty: no check.
    void SetRootElementName(const char* name);
    const char* GetRootElementName() const { return m_rootElementName.GetText(); }

    // Reads one file with everything it includes. True when the XML library
    // works, no reader error, exception or missing file occurred and every
    // handler returned true.
    bool ParseFile(const char* path);

    // Whether the path exists (answers are cached for the parser's life).
    bool FileExists(const char* path);
    // The attribute's value resolved against the root folder (new[] text
    // owned by the caller), or null when absent.
    char* GetFileAttribute(const Containers::IConstNamedAttributes& attributes, const char* name) const;
    // Looks for an existing file through the attribute names made of the
    // parts (new[] text owned by the caller), or null.
    char* FindFileAttribute(const Containers::IConstNamedAttributes& attributes,
                            const std::vector<Core::CCharString>& parts);
    // Looks for a companion file of an image (mask, mouse area).
    char* FindCompanionFileAttribute(const Containers::IConstNamedAttributes& attributes,
                                     const std::vector<Core::CCharString>& parts,
                                     const std::vector<Core::CCharString>& suffixes);

    CPublicState& GetPublicState() { return m_publicState; }
    // The name of the element whose start the XML reader reported last.
    const char* GetCurrentElementName() const { return m_elementName.GetText(); }
    const char* GetRootFilePath() const { return m_rootFilePath.GetText(); }
    const char* GetCurrentFile() const { return m_currentFile.GetText(); }

    // Content recording for handlers: every element dispatched afterwards is
    // recorded until StopRecording, which hands the recording (owned by the
    // caller) and the context pointer back.
    void StartRecording(void* context);
    IParsedTemplate* StopRecording(void*& context);

    // The dispatch.
    bool OnElementOpen(const char* name, Containers::INamedAttributes& attributes) override;
    bool OnElementClose(const char* name) override;

    // Reading integers that may be given as a formula (REPEAT count, start):
    // an absent or empty attribute gives 0. False with an error message when
    // the text is neither a whole number nor a formula, or when the formula's
    // value is not finite or lies outside the 32-bit integer range.
    bool GetIntOrFormulaAttribute(const Containers::IConstNamedAttributes& attributes, const char* name,
                                  int32_t& value);

    // Logs the error (once per parse) and stops the dispatch of the rest of
    // the parse, which fails.
    void StopParse(const char* text) { Abort(text); }

    // IReplayErrorSink: logs the error and fails the parse.
    void OnReplayError(const char* text) override;

    // The variables of the current parse.
    const Containers::CNamedAttributes& GetVariables() const { return m_variables; }
    int32_t GetElementDepth() const { return m_elementDepth; }

    // The elements and repeat iterations dispatched so far, in this ParseFile
    // or (outside one) since the parser was made.
    int64_t GetDispatchedElements() const { return m_dispatchedElements; }
    // Counts every element dispatched from now on also into '*spent' (not
    // owned; null ends it), and stops the parse when it passes 'limit': the
    // parsers that build the collection items of one model share one count.
    void ShareElementBudget(int64_t* spent, int64_t limit);

private:
    // xercesc::DefaultHandler
    void startElement(const XMLCh* const uri, const XMLCh* const localname, const XMLCh* const qname,
                      const xercesc::Attributes& attrs) override;
    void endElement(const XMLCh* const uri, const XMLCh* const localname, const XMLCh* const qname) override;
    void setDocumentLocator(const xercesc::Locator* const locator) override;
    void warning(const xercesc::SAXParseException& exc) override;
    void error(const xercesc::SAXParseException& exc) override;
    void fatalError(const xercesc::SAXParseException& exc) override;
    void resetErrors() override {}
    xercesc::InputSource* resolveEntity(const XMLCh* const publicId, const XMLCh* const systemId) override;
    void startDTD(const XMLCh* const name, const XMLCh* const publicId, const XMLCh* const systemId) override;
    void internalEntityDecl(const XMLCh* const name, const XMLCh* const value) override;
    void startEntity(const XMLCh* const name) override;
    void characters(const XMLCh* const chars, const XMLSize_t length) override;
    void ignorableWhitespace(const XMLCh* const chars, const XMLSize_t length) override;
    // Stops the reading of the current file once a bound was reached.
    void StopReadingWhenAborted();

    // Pre-processor handlers.
    bool OnInclude(const Containers::IConstNamedAttributes& attributes);
    bool OnIncludeOnce(const Containers::IConstNamedAttributes& attributes);
    bool OnDefineOpen(const Containers::IConstNamedAttributes& attributes);
    bool OnDefineClose();
    bool OnUndefineOpen(const Containers::IConstNamedAttributes& attributes);
    bool OnUndefineClose();
    bool OnTemplateOpen(const Containers::IConstNamedAttributes& attributes);
    bool OnTemplateClose();
    bool OnVariable(const Containers::IConstNamedAttributes& attributes);
    bool OnLocalVariable(const Containers::IConstNamedAttributes& attributes);
    bool OnRepeatOpen(const Containers::IConstNamedAttributes& attributes);
    bool OnRepeatClose();
    bool OnScript(const Containers::IConstNamedAttributes& attributes);

    // Dispatch helpers.
    bool DispatchOpen(const char* name, Containers::INamedAttributes& attributes, int32_t chain);
    bool DispatchClose(const char* name, int32_t chain);
    void UnwindLocalVariables();
    // Counts an element (or iteration) against the dispatch budgets; false
    // (after stopping the parse) when a budget is spent.
    bool Spend(int64_t elements, int64_t text);
    // Logs the error and stops the dispatch of the rest of the parse.
    void Abort(const char* text);
    bool ReadFile(const char* path);
    void Reset();
    void ClearTemplateInstances();
    bool EnterElement();
    void DeleteRetiredHandlers();
    Core::CCharString ResolvePath(const char* value) const;
    Core::CCharString ReaderLocation() const;
    int32_t CurrentLine() const;
    void Log(uint32_t kind, const Core::CCharString& text);
    void LogReaderMessage(uint32_t kind, const char* prefixFormat, const xercesc::SAXParseException& exc);
    char* DeriveFile(const Containers::IConstNamedAttributes& attributes,
                     const std::vector<Core::CCharString>& parts, int count);

    CXercesLibraryHold m_library;
    std::unordered_map<Core::CCharString, bool> m_fileExists;
    std::unordered_map<Core::CCharString, std::unique_ptr<IOpenHandler>> m_openHandlers;
    std::unordered_map<Core::CCharString, std::unique_ptr<ICloseHandler>> m_closeHandlers;
    Core::IMessageLog* m_log;
    bool m_success;
    Core::CCharString m_elementName;
    bool m_rootSeen;
    CDefineParser m_definitions;
    CTemplateParser m_templateRecorder;
    CTemplateParser m_repeatRecorder;
    int32_t m_repeatCount;
    int32_t m_repeatStart;
    Core::CCharString m_repeatIndexList;
    Core::CCharString m_repeatIndexName;
    bool m_repeatRecording;
    std::unique_ptr<CTemplateParser> m_contentRecorder;
    void* m_recorderContext;
    int32_t m_recorderDepth;
    bool m_defineMode;
    bool m_undefineMode;
    bool m_templateRecording;
    xercesc::SAX2XMLReader* m_reader;
    const xercesc::Locator* m_locator;
    Containers::CNamedAttributes m_variables;
    Core::CCharString m_rootElementName;
    Core::CCharString m_currentFile;
    Core::CCharString m_rootFilePath;
    std::set<Core::CCharString> m_includedOnce;
    std::vector<std::unique_ptr<IParsedTemplateInstance>> m_templateInstances;
    struct SLocalVariable
    {
        int32_t scopeDepth;
        Core::CCharString name;
    };
    std::vector<SLocalVariable> m_localVariables;
    int32_t m_elementDepth;
    CPublicState m_publicState;

    // Safety state of the current parse.
    xercesc::SecurityManager m_securityManager;
    int32_t m_includeDepth;
    int32_t m_fileReads;
    // A ParseFile is running (a handler may not start another one).
    bool m_parsing;
    int64_t m_dispatchedElements;
    int64_t m_dispatchedText;
    int64_t m_entityExpansions;
    int64_t* m_sharedElements;
    int64_t m_sharedElementLimit;
    // Set when a bound was reached: the rest of the parse is not dispatched.
    bool m_aborted;
    // Handlers replaced while a handler runs are deleted once none runs.
    int32_t m_handlerCalls;
    std::vector<std::unique_ptr<IOpenHandler>> m_retiredOpenHandlers;
    std::vector<std::unique_ptr<ICloseHandler>> m_retiredCloseHandlers;
};

} // namespace Orvel::SkinEngine
