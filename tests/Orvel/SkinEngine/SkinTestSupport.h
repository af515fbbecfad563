#pragma once

// Helpers of the skin parser tests: a temporary folder for skin files, trace
// handlers that record the dispatch, and views of a memory message log.

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Orvel/Containers/INamedAttributes.h"
#include "Orvel/CoreUtilities/MemMessageLog.h"
#include "Orvel/SkinEngine/SkinParser.h"

namespace SkinTest
{

// A folder of its own under the system's temporary folder, removed with
// everything in it when the object goes.
class CTempFolder
{
public:
    CTempFolder()
    {
        static std::atomic<int> counter{0};
        const auto base = std::filesystem::temp_directory_path();
        for (int attempt = 0;; ++attempt)
        {
            m_path = base / ("orvel_skin_" + std::to_string(Pid()) + "_" + std::to_string(counter++) + "_" +
                             std::to_string(attempt));
            if (std::filesystem::create_directories(m_path))
                break;
        }
    }
    ~CTempFolder()
    {
        std::error_code error;
        std::filesystem::remove_all(m_path, error);
    }
    CTempFolder(const CTempFolder&) = delete;
    CTempFolder& operator=(const CTempFolder&) = delete;

    // Writes 'content' into the file at 'relative' ('/' separated), creating
    // folders; returns its path.
    std::string Write(const std::string& relative, const std::string& content) const
    {
        const auto file = m_path / std::filesystem::path(relative).make_preferred();
        std::filesystem::create_directories(file.parent_path());
        std::ofstream out(file, std::ios::binary);
        out << content;
        return file.string();
    }
    std::string Path(const std::string& relative) const
    {
        return (m_path / std::filesystem::path(relative).make_preferred()).string();
    }
    const std::filesystem::path& Root() const { return m_path; }

private:
    static long Pid();
    std::filesystem::path m_path;
};

// "name=value" of every attribute, sorted, joined by spaces.
inline std::string AttributesText(const Orvel::Containers::IConstNamedAttributes& attributes)
{
    std::vector<std::string> items;
    std::unique_ptr<Orvel::Containers::TIConstValueIterator<const char*>> names(
        attributes.CreateNameIterator());
    std::unique_ptr<Orvel::Containers::TIConstValueIterator<const char*>> values(
        attributes.CreateValueIterator());
    for (names->MoveFirst(), values->MoveFirst(); !names->IsEnd(); names->MoveNext(), values->MoveNext())
        items.push_back(std::string(names->GetCurrent()) + "=" + values->GetCurrent());
    std::sort(items.begin(), items.end());
    std::string text;
    for (const auto& item : items)
        text += (text.empty() ? "" : " ") + item;
    return text;
}

typedef std::vector<std::string> CTrace;

// An open handler that records "open NAME attributes" and answers 'result'.
class CTraceOpen : public Orvel::SkinEngine::CSkinParser::IOpenHandler
{
public:
    CTraceOpen(std::string name, CTrace& trace, bool result = true)
        : m_name(std::move(name)), m_trace(&trace), m_result(result)
    {
    }
    bool Execute(const Orvel::Containers::IConstNamedAttributes& attributes) override
    {
        const std::string text = AttributesText(attributes);
        m_trace->push_back("open " + m_name + (text.empty() ? "" : " " + text));
        return m_result;
    }

private:
    std::string m_name;
    CTrace* m_trace;
    bool m_result;
};

// A close handler that records "close NAME".
class CTraceClose : public Orvel::SkinEngine::CSkinParser::ICloseHandler
{
public:
    CTraceClose(std::string name, CTrace& trace) : m_name(std::move(name)), m_trace(&trace) {}
    bool Execute() override
    {
        m_trace->push_back("close " + m_name);
        return true;
    }

private:
    std::string m_name;
    CTrace* m_trace;
};

// Registers trace handlers for every name.
inline void TraceElements(Orvel::SkinEngine::CSkinParser& parser, CTrace& trace,
                          const std::vector<std::string>& names)
{
    for (const auto& name : names)
    {
        parser.RegisterOpenHandler(name.c_str(), new CTraceOpen(name, trace));
        parser.RegisterCloseHandler(name.c_str(), new CTraceClose(name, trace));
    }
}

// The messages of a log as (kind, text) pairs.
inline std::vector<std::pair<uint32_t, std::string>> Messages(const Orvel::CoreUtilities::CMemMessageLog& log)
{
    std::vector<std::pair<uint32_t, std::string>> result;
    for (const auto& entry : log.GetEntries())
        result.emplace_back(entry.kind, entry.text.GetText());
    return result;
}

// The texts of the messages of one kind.
inline std::vector<std::string> Texts(const Orvel::CoreUtilities::CMemMessageLog& log, uint32_t kind)
{
    std::vector<std::string> result;
    for (const auto& entry : log.GetEntries())
        if (entry.kind == kind)
            result.push_back(entry.text.GetText());
    return result;
}

inline bool HasMessage(const Orvel::CoreUtilities::CMemMessageLog& log, uint32_t kind,
                       const std::string& text)
{
    const auto texts = Texts(log, kind);
    return std::find(texts.begin(), texts.end(), text) != texts.end();
}

inline bool HasMessageContaining(const Orvel::CoreUtilities::CMemMessageLog& log, uint32_t kind,
                                 const std::string& part)
{
    for (const auto& text : Texts(log, kind))
        if (text.find(part) != std::string::npos)
            return true;
    return false;
}

// A parser with its log, trace handlers for the usual test elements and the
// root element "SKIN".
class CParserFixture
{
public:
    CParserFixture() : parser(&log)
    {
        parser.SetRootElementName("SKIN");
        TraceElements(parser, trace, {"A", "B", "C", "IMAGE", "LAYER_STACK", "IMAGE_PARAM_KNOB", "X", "Y"});
    }
    // Writes the text as "skin.xml" and parses it.
    bool Parse(const std::string& text, const std::string& file = "skin.xml")
    {
        return parser.ParseFile(folder.Write(file, text).c_str());
    }

    CTempFolder folder;
    Orvel::CoreUtilities::CMemMessageLog log;
    Orvel::SkinEngine::CSkinParser parser;
    CTrace trace;
};

} // namespace SkinTest
