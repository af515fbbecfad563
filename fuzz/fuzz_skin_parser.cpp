// Parses arbitrary text as a skin file (which may include itself as
// "part.xml") with the pre-processor and a few element handlers that read
// their attributes with the skin string helpers. Every parse must end,
// within the parser's bounds, without a fault; a recorded content is replayed
// after the parse.

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <unistd.h>

#include "Orvel/Containers/NamedAttributes.h"
#include "Orvel/CoreUtilities/MemMessageLog.h"
#include "Orvel/SkinEngine/SkinParser.h"
#include "Orvel/SkinEngine/SkinStrings.h"

using namespace Orvel;
using namespace Orvel::SkinEngine;

namespace
{

// Reads every attribute with the helpers; answers false for a value "fail".
class CReadingHandler : public CSkinParser::IOpenHandler
{
public:
    // Keeps a plain pointer, so the parser must still exist whenever the handler is executed.
    explicit CReadingHandler(CSkinParser& parser) : m_parser(&parser) {}
    bool Execute(const Containers::IConstNamedAttributes& attributes) override
    {
        std::unique_ptr<Containers::TIConstValueIterator<const char*>> names(attributes.CreateNameIterator());
        std::unique_ptr<Containers::TIConstValueIterator<const char*>> values(
            attributes.CreateValueIterator());
        bool result = true;
        // The two iterators advance in step but only names is tested for the end, so this relies
        // on values having as many entries in the same order.
        for (names->MoveFirst(), values->MoveFirst(); !names->IsEnd(); names->MoveNext(), values->MoveNext())
        {
            const char* name = names->GetCurrent();
            const char* value = values->GetCurrent();
            (void)WildcardMatch(name, value);
            (void)FindLastPercentSign(value);
            (void)FindNumberStart(value);
            (void)ParseResponseCurveName(value);
            int32_t i = 0;
            (void)ParseInt(value, i);
            double d = 0;
            (void)ParseDouble(value, d);
            uint8_t r = 0, g = 0, b = 0;
            ParseColor(r, g, b, value);
            // Each attribute is treated as if it named a file, whatever it holds. The returned
            // array is released with delete[] at the end of the pass.
            std::unique_ptr<char[]> file(m_parser->GetFileAttribute(attributes, name));
            std::unique_ptr<char[]> companion(m_parser->FindCompanionFileAttribute(
                attributes, {Core::CCharString(name)},
                {Core::CCharString("_mouse"), Core::CCharString("_mask")}));
            // Once false, the result stays false, but the loop goes on so that the remaining
            // attributes still pass through the helpers.
            result = result && std::string(value) != "fail";
        }
        return result;
    }

private:
    CSkinParser* m_parser;
};

class CRecordOpen : public CSkinParser::IOpenHandler
{
public:
    explicit CRecordOpen(CSkinParser& parser) : m_parser(&parser) {}
    bool Execute(const Containers::IConstNamedAttributes&) override
    {
        // Hands itself over as the recording's context; CRecordClose gets a context back from
        // StopRecording and does not use it.
        m_parser->StartRecording(this);
        return true;
    }

private:
    CSkinParser* m_parser;
};

class CRecordClose : public CSkinParser::ICloseHandler
{
public:
    CRecordClose(CSkinParser& parser, std::unique_ptr<IParsedTemplate>& recorded)
        : m_parser(&parser), m_recorded(&recorded)
    {
    }
    bool Execute() override
    {
        void* context = nullptr;
        IParsedTemplate* recorded = m_parser->StopRecording(context);
        // Only the first recording is kept for the replay. Later ones are deleted here because
        // StopRecording leaves them with the caller; deleting null does nothing.
        if (recorded && !*m_recorded)
            m_recorded->reset(recorded);
        else
            delete recorded;
        return true;
    }

private:
    CSkinParser* m_parser;
    // Points at the caller's own pointer, which must outlive this handler.
    std::unique_ptr<IParsedTemplate>* m_recorded;
};

const std::filesystem::path& Folder()
{
    // Set up once per process on first use. The process id in the name keeps fuzzers running side
    // by side from overwriting each other's files.
    static const std::filesystem::path folder = []
    {
        auto path =
            std::filesystem::temp_directory_path() / ("orvel_fuzz_skin_" + std::to_string(::getpid()));
        std::filesystem::create_directories(path);
        return path;
    }();
    return folder;
}

void WriteFile(const std::filesystem::path& path, const uint8_t* data, size_t size)
{
    // Truncating keeps the tail of a longer earlier input out of the file, and binary mode keeps
    // the bytes unchanged. The stream closes on return, so the file is complete before the parser
    // opens it.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const auto skin = Folder() / "skin.xml";
    WriteFile(skin, data, size);
    // The same bytes under a second name: an input that includes "part.xml" finds itself there, at
    // each level again.
    WriteFile(Folder() / "part.xml", data, size);

    CoreUtilities::CMemMessageLog log;
    std::unique_ptr<IParsedTemplate> recorded;
    {
        // Declared after log and recorded and in an inner scope, so the parser is destroyed before
        // the two objects that it and its handlers refer to.
        CSkinParser parser(&log);
        // The lowest bit of the first byte selects the root name, so the input itself decides: "<"
        // is 60, even, and selects "SKIN"; a tab is 9, odd, and selects the other.
        parser.SetRootElementName(size > 0 && (data[0] & 1) ? "" : "SKIN");
        for (const char* name : {"A", "B", "IMAGE", "KNOB"})
            parser.RegisterOpenHandler(name, new CReadingHandler(parser));
        parser.RegisterOpenHandler("COLLECTION", new CRecordOpen(parser));
        parser.RegisterCloseHandler("COLLECTION", new CRecordClose(parser, recorded));
        (void)parser.ParseFile(skin.string().c_str());

        // Does not depend on the result of ParseFile: a recording finished before a failed parse
        // is replayed as well.
        if (recorded)
        {
            parser.SetRootElementName("");
            Containers::CNamedAttributes parameters;
            parameters.SetAttribute("index", "0");
            // The instance lives only inside this block, so it is gone before the parser it was
            // made with. A null result leaves nothing to resume.
            std::unique_ptr<IParsedTemplateInstance> paused(recorded->Instantiate(parameters, parser));
            if (paused)
                paused->Resume();
        }
    }
    return 0;
}
