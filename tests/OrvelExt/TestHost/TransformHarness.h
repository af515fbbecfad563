#pragma once

// A filter under test between the test host's source and sink: the source
// feeds the filter's first input pin, the filter's first output pin feeds the
// sink. State changes go downstream first, as a graph makes them; the
// harness stops and disconnects everything when it goes.

#include "OrvelExt/TestHost/RunState.h"
#include "OrvelExt/TestHost/SinkFilter.h"
#include "OrvelExt/TestHost/SourceFilter.h"

namespace OrvelExt::Testing
{

class CTransformHarness
{
public:
    // filter: the filter under test (referenced for the harness's life).
    explicit CTransformHarness(IBaseFilter* filter);
    ~CTransformHarness();
    CTransformHarness(const CTransformHarness&) = delete;
    CTransformHarness& operator=(const CTransformHarness&) = delete;

    CTestSourceFilter& Source() { return *m_source.Get(); }
    CTestSinkFilter& Sink() { return *m_sink.Get(); }
    IBaseFilter* Filter() const { return m_filter.Get(); }
    // The filter's pins (null when it has none of that direction).
    IPin* FilterInput() const { return m_input.Get(); }
    IPin* FilterOutput() const { return m_output.Get(); }

    // The source's output to the filter's input with this type.
    HRESULT ConnectInput(const CTestMediaType& type);
    // The filter's output to the sink: the filter's output pin's Connect with
    // the type, or with none (the pins agree on one).
    HRESULT ConnectOutput(const CTestMediaType* type = nullptr);
    // Both connections; the first failure.
    HRESULT Connect(const CTestMediaType& input, const CTestMediaType* output = nullptr);

    HRESULT Stop();
    HRESULT Pause();
    HRESULT Run(REFERENCE_TIME start = 0);
    // Stops, then disconnects both connections on both sides.
    void Disconnect();

private:
    TComPtr<IBaseFilter> m_filter;
    TComPtr<IPin> m_input;
    TComPtr<IPin> m_output;
    TComPtr<CTestSourceFilter> m_source;
    TComPtr<CTestSinkFilter> m_sink;
    CFilterChain m_chain;
};

} // namespace OrvelExt::Testing
