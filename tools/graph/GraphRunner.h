#pragma once

// Streams a WAV file through a DirectShow filter in the system's own filter
// graph: the system's file source and WAVE parser, the filter created from
// its class identifier, and the test host's sink, which records what reaches
// it. Optionally loads a saved state into the filter, selects one of its
// presets and saves its state after the run. Windows only.

#include "tools/graph/WaveFile.h"

#include <windows.h>
#include <unknwn.h>
#include <strmif.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace Tools::Graph
{

struct GraphOptions
{
    std::wstring inputPath;
    // The filter's class identifier; without one the parser feeds the sink directly.
    std::optional<CLSID> filterClass;
    // A filter created by the caller, used instead of a new one of filterClass
    // (the graph takes references of its own).
    IBaseFilter* filterInstance = nullptr;
    // IPersistStream state loaded into the filter before it is connected.
    std::optional<std::vector<uint8_t>> stateIn;
    // IStaticFilterPreset index selected after the state is loaded.
    std::optional<long> preset;
    // Save the filter's state (IPersistStream) after the run.
    bool saveState = false;
    DWORD timeoutMs = 60000;
    // The sink waits this long for each buffer (about real time for the
    // buffers of the system's parser: 0.1 s each); 0: as fast as it can.
    DWORD receiveDelayMs = 0;
    // When set, the wait for the end of the stream dispatches the calling
    // thread's window messages (windows of this thread stay alive while the
    // graph streams) and calls this every few milliseconds; false from it
    // stops the graph before the end of the stream.
    std::function<bool()> whileRunning;
};

struct GraphResult
{
    WaveFormat inputFormat;  // the parser's output connection
    WaveFormat outputFormat; // the sink's connection
    std::vector<uint8_t> output;
    std::vector<size_t> sampleBytes; // the actual length of each media sample that reached the sink
    long presetCount = -1;
    std::wstring presetName; // the selected preset's name
    std::vector<uint8_t> stateOut;
    std::string error;         // what failed, when the run failed
    bool stoppedEarly = false; // whileRunning stopped the graph
};

// The class identifier of a braced GUID text; false when the text is none.
bool ParseClassId(const std::string& text, CLSID& classId);

// Builds the graph, runs it until the sink reports the end of the stream (or
// the time-out passes), stops it and takes it apart. COM must be initialized
// on the calling thread. S_OK on success; otherwise the failing call's code
// with 'result.error' saying which step failed.
HRESULT RunGraph(const GraphOptions& options, GraphResult& result);

// The state of a filter saved through IPersistStream into memory.
HRESULT SaveFilterState(IUnknown* filter, std::vector<uint8_t>& state);
// A state from memory loaded into a filter through IPersistStream.
HRESULT LoadFilterState(IUnknown* filter, const std::vector<uint8_t>& state);

// "0x80004005" and the like.
std::string HresultText(HRESULT hr);

} // namespace Tools::Graph
