#include "tools/graph/GraphRunner.h"

#include "OrvelExt/DirectShow/HostInterfaces.h"
#include "OrvelExt/TestHost/ComPtr.h"
#include "OrvelExt/TestHost/RunState.h"
#include "OrvelExt/TestHost/SinkFilter.h"

#include <objbase.h>

#include <cstdio>

namespace Tools::Graph
{

namespace
{

using OrvelExt::Testing::CTestSinkFilter;
using OrvelExt::Testing::FindPinByDirection;
using OrvelExt::Testing::QueryAs;
using OrvelExt::Testing::TComPtr;

// The system's WAVE parser {D51BD5A1-7548-11CF-A520-0080C77EF58A} (the
// platform headers do not declare it).
constexpr CLSID kWaveParserClass = {
    0xd51bd5a1, 0x7548, 0x11cf, {0xa5, 0x20, 0x00, 0x80, 0xc7, 0x7e, 0xf5, 0x8a}};

// The audio types the sink records: integer PCM, IEEE float or their
// extensible form, with a whole wave format block.
bool IsAudioType(const AM_MEDIA_TYPE& type)
{
    if (type.majortype != MEDIATYPE_Audio || type.cbFormat < 18 || !type.pbFormat)
        return false;
    const auto* format = reinterpret_cast<const WAVEFORMATEX*>(type.pbFormat);
    return format->wFormatTag == WAVE_FORMAT_PCM || format->wFormatTag == WAVE_FORMAT_IEEE_FLOAT ||
           format->wFormatTag == WAVE_FORMAT_EXTENSIBLE;
}

bool FormatOf(const AM_MEDIA_TYPE& type, WaveFormat& format)
{
    return type.pbFormat && ParseFormatBlock(type.pbFormat, type.cbFormat, format);
}

// The connection type of a pin as a wave format.
bool ConnectionFormat(IPin* pin, WaveFormat& format)
{
    AM_MEDIA_TYPE type{};
    if (!pin || FAILED(pin->ConnectionMediaType(&type)))
        return false;
    const bool ok = type.majortype == MEDIATYPE_Audio && FormatOf(type, format);
    OrvelExt::Testing::FreeMediaTypeContents(type);
    return ok;
}

// The first type a pin offers, described ("" when it offers none).
std::string OfferedFormat(IPin* pin)
{
    TComPtr<IEnumMediaTypes> types;
    if (!pin || FAILED(pin->EnumMediaTypes(types.Receive())) || !types)
        return std::string();
    AM_MEDIA_TYPE* type = nullptr;
    std::string text;
    if (types->Next(1, &type, nullptr) == S_OK && type)
    {
        WaveFormat format;
        if (type->majortype == MEDIATYPE_Audio && FormatOf(*type, format))
            text = DescribeFormat(format);
        OrvelExt::Testing::DeleteMediaTypeCopy(type);
    }
    return text;
}

// Records a failed step.
HRESULT Fail(GraphResult& result, const std::string& step, HRESULT hr)
{
    result.error = step + " failed (" + HresultText(hr) + ")";
    return FAILED(hr) ? hr : E_FAIL;
}

// The filters of a graph, removed again when the run ends.
class CGraphFilters
{
public:
    explicit CGraphFilters(IGraphBuilder* graph) : m_graph(graph) {}
    ~CGraphFilters()
    {
        for (auto it = m_filters.rbegin(); it != m_filters.rend(); ++it)
            m_graph->RemoveFilter(it->Get());
    }
    CGraphFilters(const CGraphFilters&) = delete;
    CGraphFilters& operator=(const CGraphFilters&) = delete;

    HRESULT Add(IBaseFilter* filter, const wchar_t* name)
    {
        const HRESULT hr = m_graph->AddFilter(filter, name);
        if (SUCCEEDED(hr))
            m_filters.emplace_back(filter);
        return hr;
    }

private:
    IGraphBuilder* m_graph;
    std::vector<TComPtr<IBaseFilter>> m_filters;
};

// Connects two pins directly (with the output's own choice of type), else
// through the graph builder's search.
HRESULT ConnectPins(IGraphBuilder* graph, IPin* out, IPin* in)
{
    HRESULT hr = graph->ConnectDirect(out, in, nullptr);
    if (FAILED(hr))
        hr = graph->Connect(out, in);
    return hr;
}

HRESULT CreateFilter(const CLSID& classId, TComPtr<IBaseFilter>& filter)
{
    return CoCreateInstance(classId, nullptr, CLSCTX_INPROC_SERVER, IID_IBaseFilter,
                            reinterpret_cast<void**>(filter.Receive()));
}

HRESULT SelectPreset(IBaseFilter* filter, long index, GraphResult& result)
{
    const auto presets = QueryAs<OrvelExt::DirectShow::IStaticFilterPreset>(
        filter, OrvelExt::DirectShow::IID_IStaticFilterPreset);
    if (!presets)
        return Fail(result, "the filter's preset interface", E_NOINTERFACE);
    LONG count = 0;
    HRESULT hr = presets->GetPresetCount(&count);
    if (FAILED(hr))
        return Fail(result, "GetPresetCount", hr);
    result.presetCount = count;
    wchar_t name[256] = {};
    hr = presets->GetPresetName(LONG(index), name, 256);
    if (FAILED(hr))
        return Fail(result, "GetPresetName(" + std::to_string(index) + ") of " + std::to_string(count), hr);
    result.presetName = name;
    hr = presets->SelectPreset(LONG(index));
    if (FAILED(hr))
        return Fail(result, "SelectPreset(" + std::to_string(index) + ")", hr);
    return S_OK;
}

// WaitForCompletion in steps of 10 ms, dispatching the thread's window
// messages and calling the caller's hook between steps; S_FALSE when the
// hook asked to stop.
HRESULT WaitPumping(IMediaEvent* events, const GraphOptions& options, LONG& code)
{
    const DWORD start = GetTickCount();
    for (;;)
    {
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
        {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
        if (!options.whileRunning())
            return S_FALSE;
        const HRESULT hr = events->WaitForCompletion(10, &code);
        if (hr != E_ABORT)
            return hr;
        if (GetTickCount() - start >= options.timeoutMs)
            return E_ABORT;
    }
}

} // namespace

bool ParseClassId(const std::string& text, CLSID& classId)
{
    if (text.size() != 38 || text.front() != '{' || text.back() != '}')
        return false;
    std::wstring wide(text.begin(), text.end());
    return SUCCEEDED(CLSIDFromString(wide.c_str(), &classId));
}

std::string HresultText(HRESULT hr)
{
    char text[16];
    std::snprintf(text, sizeof(text), "0x%08lX", static_cast<unsigned long>(hr));
    return text;
}

HRESULT SaveFilterState(IUnknown* filter, std::vector<uint8_t>& state)
{
    state.clear();
    const auto persist = QueryAs<IPersistStream>(filter, IID_IPersistStream);
    if (!persist)
        return E_NOINTERFACE;
    TComPtr<IStream> stream;
    HRESULT hr = CreateStreamOnHGlobal(nullptr, TRUE, stream.Receive());
    if (FAILED(hr))
        return hr;
    hr = persist->Save(stream.Get(), TRUE);
    if (FAILED(hr))
        return hr;
    ULARGE_INTEGER size{};
    const LARGE_INTEGER zero{};
    hr = stream->Seek(zero, STREAM_SEEK_CUR, &size);
    if (FAILED(hr))
        return hr;
    state.resize(size_t(size.QuadPart));
    if (state.empty())
        return S_OK;
    hr = stream->Seek(zero, STREAM_SEEK_SET, nullptr);
    ULONG read = 0;
    if (SUCCEEDED(hr))
        hr = stream->Read(state.data(), ULONG(state.size()), &read);
    if (SUCCEEDED(hr) && read != state.size())
        hr = E_FAIL;
    if (FAILED(hr))
        state.clear();
    return FAILED(hr) ? hr : S_OK;
}

HRESULT LoadFilterState(IUnknown* filter, const std::vector<uint8_t>& state)
{
    const auto persist = QueryAs<IPersistStream>(filter, IID_IPersistStream);
    if (!persist)
        return E_NOINTERFACE;
    TComPtr<IStream> stream;
    HRESULT hr = CreateStreamOnHGlobal(nullptr, TRUE, stream.Receive());
    if (FAILED(hr))
        return hr;
    ULONG written = 0;
    if (!state.empty())
    {
        hr = stream->Write(state.data(), ULONG(state.size()), &written);
        if (FAILED(hr))
            return hr;
        if (written != state.size())
            return E_FAIL;
    }
    const LARGE_INTEGER zero{};
    hr = stream->Seek(zero, STREAM_SEEK_SET, nullptr);
    if (FAILED(hr))
        return hr;
    return persist->Load(stream.Get());
}

HRESULT RunGraph(const GraphOptions& options, GraphResult& result)
{
    result = GraphResult();
    TComPtr<IGraphBuilder> graph;
    HRESULT hr = CoCreateInstance(CLSID_FilterGraph, nullptr, CLSCTX_INPROC_SERVER, IID_IGraphBuilder,
                                  reinterpret_cast<void**>(graph.Receive()));
    if (FAILED(hr))
        return Fail(result, "creating the filter graph", hr);
    const auto control = graph.As<IMediaControl>(IID_IMediaControl);
    const auto events = graph.As<IMediaEvent>(IID_IMediaEvent);
    if (!control || !events)
        return Fail(result, "the graph's control and event interfaces", E_NOINTERFACE);

    TComPtr<IBaseFilter> source;
    TComPtr<IBaseFilter> parser;
    TComPtr<IBaseFilter> filter;
    CGraphFilters filters(graph.Get());
    hr = CreateFilter(CLSID_AsyncReader, source);
    if (FAILED(hr))
        return Fail(result, "creating the file source", hr);
    hr = filters.Add(source.Get(), L"File source");
    if (FAILED(hr))
        return Fail(result, "adding the file source", hr);
    const auto fileSource = source.As<IFileSourceFilter>(IID_IFileSourceFilter);
    if (!fileSource)
        return Fail(result, "the file source's IFileSourceFilter", E_NOINTERFACE);
    hr = fileSource->Load(options.inputPath.c_str(), nullptr);
    if (FAILED(hr))
        return Fail(result, "opening the input file", hr);
    hr = CreateFilter(kWaveParserClass, parser);
    if (FAILED(hr))
        return Fail(result, "creating the WAVE parser", hr);
    hr = filters.Add(parser.Get(), L"WAVE parser");
    if (FAILED(hr))
        return Fail(result, "adding the WAVE parser", hr);
    hr = ConnectPins(graph.Get(), FindPinByDirection(source.Get(), PINDIR_OUTPUT).Get(),
                     FindPinByDirection(parser.Get(), PINDIR_INPUT).Get());
    if (FAILED(hr))
        return Fail(result, "connecting the file source to the WAVE parser", hr);
    TComPtr<IPin> upstream = FindPinByDirection(parser.Get(), PINDIR_OUTPUT);
    if (!upstream)
        return Fail(result, "the WAVE parser's output pin", E_UNEXPECTED);

    const bool withFilter = options.filterInstance || options.filterClass;
    if (withFilter)
    {
        if (options.filterInstance)
            filter = TComPtr<IBaseFilter>(options.filterInstance);
        else if (FAILED(hr = CreateFilter(*options.filterClass, filter)))
            return Fail(result, "creating the filter (is it registered?)", hr);
        if (options.stateIn)
        {
            hr = LoadFilterState(filter.Get(), *options.stateIn);
            if (FAILED(hr))
                return Fail(result, "loading the filter's state", hr);
        }
        if (options.preset)
        {
            hr = SelectPreset(filter.Get(), *options.preset, result);
            if (FAILED(hr))
                return hr;
        }
        hr = filters.Add(filter.Get(), L"Filter");
        if (FAILED(hr))
            return Fail(result, "adding the filter", hr);
        hr = ConnectPins(graph.Get(), upstream.Get(), FindPinByDirection(filter.Get(), PINDIR_INPUT).Get());
        if (FAILED(hr))
        {
            const std::string offered = OfferedFormat(upstream.Get());
            return Fail(result,
                        "connecting the WAVE parser to the filter" +
                            (offered.empty() ? std::string() : " (the parser offers " + offered + ")"),
                        hr);
        }
        upstream = FindPinByDirection(filter.Get(), PINDIR_OUTPUT);
        if (!upstream)
            return Fail(result, "the filter's output pin", E_UNEXPECTED);
    }

    TComPtr<CTestSinkFilter> sink = CTestSinkFilter::Create();
    sink->AcceptWhen(IsAudioType);
    sink->SetReceiveDelay(options.receiveDelayMs);
    hr = filters.Add(sink->AsFilter(), L"WAV writer");
    if (FAILED(hr))
        return Fail(result, "adding the sink", hr);
    hr = graph->ConnectDirect(upstream.Get(), sink->InputPin(), nullptr);
    if (FAILED(hr))
        return Fail(
            result,
            withFilter ? "connecting the filter to the sink" : "connecting the WAVE parser to the sink", hr);
    if (!ConnectionFormat(FindPinByDirection(parser.Get(), PINDIR_OUTPUT).Get(), result.inputFormat))
        return Fail(result, "reading the WAVE parser's output format", E_UNEXPECTED);
    if (!FormatOf(*sink->ConnectionType(), result.outputFormat))
        return Fail(result, "reading the sink's input format", E_UNEXPECTED);

    hr = control->Run();
    if (FAILED(hr))
    {
        control->Stop();
        return Fail(result, "running the graph", hr);
    }
    LONG code = 0;
    if (options.whileRunning)
        hr = WaitPumping(events.Get(), options, code);
    else
        hr = events->WaitForCompletion(LONG(options.timeoutMs), &code);
    result.stoppedEarly = hr == S_FALSE;
    if (result.stoppedEarly)
        code = EC_COMPLETE;
    const HRESULT stopped = control->Stop();
    if (hr == E_ABORT)
        return Fail(result,
                    "waiting for the end of the stream (" + std::to_string(options.timeoutMs) + " ms)", hr);
    if (FAILED(hr))
        return Fail(result, "waiting for the end of the stream", hr);
    if (code != EC_COMPLETE)
        return Fail(result, "the stream ended with event code " + std::to_string(code) + ", not completion",
                    E_FAIL);
    if (FAILED(stopped))
        return Fail(result, "stopping the graph", stopped);

    for (const OrvelExt::Testing::ReceivedSample& sample : sink->Samples())
    {
        result.output.insert(result.output.end(), sample.data.begin(), sample.data.end());
        result.sampleBytes.push_back(sample.data.size());
    }
    if (filter && options.saveState)
    {
        hr = SaveFilterState(filter.Get(), result.stateOut);
        if (FAILED(hr))
            return Fail(result, "saving the filter's state", hr);
    }
    return S_OK;
}

} // namespace Tools::Graph
