// The test host inside the system's own filter graph manager: filters added
// to a graph, connected directly, run through IMediaControl, their samples
// delivered in order and the stream's end reported to the application as
// EC_COMPLETE.

#include "OrvelExt/DirectShow/BaseFilter.h"
#include "OrvelExt/DirectShow/BasePin.h"
#include "OrvelExt/DirectShow/CriticalSection.h"
#include "OrvelExt/DirectShow/MediaType.h"
#include "OrvelExt/TestHost/ComScope.h"
#include "OrvelExt/TestHost/RunState.h"
#include "OrvelExt/TestHost/SinkFilter.h"
#include "OrvelExt/TestHost/SourceFilter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace
{

using namespace OrvelExt::Testing;

constexpr LONG kCompletionTimeoutMs = 10000;

// ---- a pass-through filter on the project's base classes ----------------------

namespace DS = OrvelExt::DirectShow;

class CPassThroughFilter;

// Accepts any audio type and copies every sample into a buffer of the output
// pin's allocator (bytes, times and marks); stream calls go downstream.
class CPassThroughInput : public DS::CBaseInputPin
{
public:
    CPassThroughInput(CPassThroughFilter& owner, DS::CCritSec* lock, HRESULT* result);

    HRESULT CheckMediaType(const DS::CMediaType* type) override
    {
        return type->majortype == MEDIATYPE_Audio ? S_OK : VFW_E_TYPE_NOT_ACCEPTED;
    }
    HRESULT STDMETHODCALLTYPE Receive(IMediaSample* sample) override;
    HRESULT STDMETHODCALLTYPE EndOfStream() override;
    HRESULT STDMETHODCALLTYPE BeginFlush() override;
    HRESULT STDMETHODCALLTYPE EndFlush() override;

private:
    CPassThroughFilter& m_owner;
};

// Offers and accepts only the input connection's type.
class CPassThroughOutput : public DS::CBaseOutputPin
{
public:
    CPassThroughOutput(CPassThroughFilter& owner, DS::CCritSec* lock, HRESULT* result);

    HRESULT CheckMediaType(const DS::CMediaType* type) override;
    HRESULT GetMediaType(int position, DS::CMediaType* type) override;
    HRESULT DecideBufferSize(IMemAllocator* allocator, ALLOCATOR_PROPERTIES* request) override
    {
        request->cBuffers = std::max<long>(request->cBuffers, 2);
        request->cbBuffer = std::max<long>(request->cbBuffer, 8192);
        ALLOCATOR_PROPERTIES actual{};
        return allocator->SetProperties(request, &actual);
    }

private:
    CPassThroughFilter& m_owner;
};

// The lock lives in a base constructed before the filter base that keeps its address.
struct CPassThroughLock
{
    DS::CCritSec m_lock;
};

// {6F0C2B6E-3C51-4E0B-9A63-1D2F7E5B8A03}
const CLSID kPassThroughClassId = {
    0x6f0c2b6e, 0x3c51, 0x4e0b, {0x9a, 0x63, 0x1d, 0x2f, 0x7e, 0x5b, 0x8a, 0x03}};

class CPassThroughFilter : private CPassThroughLock, public DS::CBaseFilter
{
public:
    explicit CPassThroughFilter(HRESULT* result)
        : DS::CBaseFilter(L"Pass-through", nullptr, &m_lock, kPassThroughClassId),
          m_input(*this, &m_lock, result), m_output(*this, &m_lock, result)
    {
    }

    // A new filter with its first reference taken.
    static TComPtr<IBaseFilter> Create()
    {
        HRESULT hr = S_OK;
        auto* filter = new CPassThroughFilter(&hr);
        IBaseFilter* face = nullptr;
        if (FAILED(hr) ||
            FAILED(filter->NonDelegatingQueryInterface(IID_IBaseFilter, reinterpret_cast<void**>(&face))))
        {
            delete filter;
            return {};
        }
        return TComPtr<IBaseFilter>::Adopt(face);
    }

    int GetPinCount() override { return 2; }
    DS::CBasePin* GetPin(int index) override
    {
        if (index == 0)
            return &m_input;
        return index == 1 ? &m_output : nullptr;
    }

    CPassThroughInput m_input;
    CPassThroughOutput m_output;
};

CPassThroughInput::CPassThroughInput(CPassThroughFilter& owner, DS::CCritSec* lock, HRESULT* result)
    : DS::CBaseInputPin(L"Pass-through input", &owner, lock, result, L"In"), m_owner(owner)
{
}

HRESULT STDMETHODCALLTYPE CPassThroughInput::Receive(IMediaSample* sample)
{
    HRESULT hr = DS::CBaseInputPin::Receive(sample);
    if (hr != S_OK)
        return hr;
    TComPtr<IMediaSample> copy;
    hr = m_owner.m_output.GetDeliveryBuffer(copy.Receive(), nullptr, nullptr, 0);
    if (FAILED(hr))
        return hr;
    const long length = sample->GetActualDataLength();
    if (length > copy->GetSize())
        return E_FAIL;
    BYTE* from = nullptr;
    BYTE* to = nullptr;
    if (FAILED(sample->GetPointer(&from)) || FAILED(copy->GetPointer(&to)))
        return E_FAIL;
    std::memcpy(to, from, static_cast<size_t>(length));
    copy->SetActualDataLength(length);
    REFERENCE_TIME start = 0;
    REFERENCE_TIME stop = 0;
    const HRESULT times = sample->GetTime(&start, &stop);
    if (times == S_OK)
        copy->SetTime(&start, &stop);
    else if (times == VFW_S_NO_STOP_TIME)
        copy->SetTime(&start, nullptr);
    else
        copy->SetTime(nullptr, nullptr);
    copy->SetDiscontinuity(sample->IsDiscontinuity() == S_OK);
    copy->SetSyncPoint(sample->IsSyncPoint() == S_OK);
    copy->SetPreroll(sample->IsPreroll() == S_OK);
    return m_owner.m_output.Deliver(copy.Get());
}

HRESULT STDMETHODCALLTYPE CPassThroughInput::EndOfStream()
{
    const HRESULT hr = DS::CBaseInputPin::EndOfStream();
    return hr == S_OK ? m_owner.m_output.DeliverEndOfStream() : hr;
}

HRESULT STDMETHODCALLTYPE CPassThroughInput::BeginFlush()
{
    const HRESULT hr = DS::CBaseInputPin::BeginFlush();
    return FAILED(hr) ? hr : m_owner.m_output.DeliverBeginFlush();
}

HRESULT STDMETHODCALLTYPE CPassThroughInput::EndFlush()
{
    const HRESULT hr = DS::CBaseInputPin::EndFlush();
    return FAILED(hr) ? hr : m_owner.m_output.DeliverEndFlush();
}

CPassThroughOutput::CPassThroughOutput(CPassThroughFilter& owner, DS::CCritSec* lock, HRESULT* result)
    : DS::CBaseOutputPin(L"Pass-through output", &owner, lock, result, L"Out"), m_owner(owner)
{
}

HRESULT CPassThroughOutput::CheckMediaType(const DS::CMediaType* type)
{
    if (!m_owner.m_input.IsConnected())
        return VFW_E_NOT_CONNECTED;
    return *type == m_owner.m_input.CurrentMediaType() ? S_OK : VFW_E_TYPE_NOT_ACCEPTED;
}

HRESULT CPassThroughOutput::GetMediaType(int position, DS::CMediaType* type)
{
    if (position < 0)
        return E_INVALIDARG;
    if (position > 0 || !m_owner.m_input.IsConnected())
        return VFW_S_NO_MORE_ITEMS;
    *type = m_owner.m_input.CurrentMediaType();
    return S_OK;
}

// ---- the test ---------------------------------------------------------------

std::vector<TestSample> NumberedSamples(int count, int framesPerSample)
{
    std::vector<TestSample> samples;
    int16_t value = 0;
    for (int i = 0; i < count; ++i)
    {
        std::vector<int16_t> frames;
        for (int f = 0; f < framesPerSample * 2; ++f)
            frames.push_back(value++);
        TestSample sample;
        sample.data = ToBytes(frames);
        sample.start = static_cast<REFERENCE_TIME>(i) * framesPerSample * 10000000 / 44100;
        sample.stop = static_cast<REFERENCE_TIME>(i + 1) * framesPerSample * 10000000 / 44100;
        sample.discontinuity = i == 0;
        sample.syncPoint = true;
        samples.push_back(sample);
    }
    return samples;
}

class GraphSmokeTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(SUCCEEDED(m_com.Result()));
        ASSERT_EQ(CoCreateInstance(CLSID_FilterGraph, nullptr, CLSCTX_INPROC_SERVER, IID_IGraphBuilder,
                                   reinterpret_cast<void**>(m_graph.Receive())),
                  S_OK);
        m_control = m_graph.As<IMediaControl>(IID_IMediaControl);
        m_events = m_graph.As<IMediaEvent>(IID_IMediaEvent);
        ASSERT_TRUE(m_control);
        ASSERT_TRUE(m_events);
        m_source = CTestSourceFilter::Create(MakePcmType(16, 2, 44100));
        m_sink = CTestSinkFilter::Create();
        ASSERT_EQ(m_graph->AddFilter(m_source->AsFilter(), L"Source"), S_OK);
        ASSERT_EQ(m_graph->AddFilter(m_sink->AsFilter(), L"Sink"), S_OK);
    }

    void TearDown() override
    {
        if (m_control)
            m_control->Stop();
        if (m_graph)
        {
            m_graph->RemoveFilter(m_source->AsFilter());
            m_graph->RemoveFilter(m_sink->AsFilter());
            for (IBaseFilter* filter : m_extra)
                m_graph->RemoveFilter(filter);
        }
        m_events.Reset();
        m_control.Reset();
        m_graph.Reset();
    }

    // Runs the graph and waits for the application's EC_COMPLETE.
    void RunToCompletion()
    {
        ASSERT_TRUE(SUCCEEDED(m_control->Run()));
        LONG code = 0;
        ASSERT_EQ(m_events->WaitForCompletion(kCompletionTimeoutMs, &code), S_OK);
        EXPECT_EQ(code, EC_COMPLETE);
    }

    CComScope m_com;
    TComPtr<IGraphBuilder> m_graph;
    TComPtr<IMediaControl> m_control;
    TComPtr<IMediaEvent> m_events;
    TComPtr<CTestSourceFilter> m_source;
    TComPtr<CTestSinkFilter> m_sink;
    std::vector<IBaseFilter*> m_extra;
};

TEST_F(GraphSmokeTest, SamplesReachTheSinkInOrderAndTheStreamCompletes)
{
    const std::vector<TestSample> script = NumberedSamples(8, 64);
    m_source->SetScript(script, true);
    m_source->SetWaitForBuffers(true);
    const CTestMediaType type = MakePcmType(16, 2, 44100);
    ASSERT_EQ(m_graph->ConnectDirect(m_source->OutputPin(), m_sink->InputPin(), type.Get()), S_OK);
    EXPECT_TRUE(SameMediaType(*m_sink->ConnectionType(), *type));
    // joined through the graph: the name it was given, and the graph's event sink
    EXPECT_NE(m_sink->Graph(), nullptr);
    EXPECT_NE(m_sink->EventSink(), nullptr);

    RunToCompletion();

    EXPECT_EQ(m_source->ScriptResult(), S_OK);
    const std::vector<ReceivedSample> samples = m_sink->Samples();
    ASSERT_EQ(samples.size(), script.size());
    for (size_t i = 0; i < samples.size(); ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(samples[i].data, script[i].data);
        EXPECT_EQ(samples[i].timeResult, S_OK);
        EXPECT_EQ(samples[i].start, *script[i].start);
        EXPECT_EQ(samples[i].stop, *script[i].stop);
        EXPECT_EQ(samples[i].discontinuity, i == 0);
    }
    EXPECT_EQ(m_sink->EndOfStreamCount(), 1u);
    EXPECT_EQ(m_sink->Events().back(), ESinkEvent::EndOfStream);
    EXPECT_EQ(m_sink->CompletionsSent(), 1u);
    FILTER_STATE state = State_Stopped;
    EXPECT_EQ(GetFilterState(m_sink->AsFilter(), &state), S_OK);
    EXPECT_EQ(state, State_Running);

    ASSERT_TRUE(SUCCEEDED(m_control->Stop()));
    EXPECT_EQ(m_sink->State(), State_Stopped);
    EXPECT_EQ(m_source->State(), State_Stopped);
}

TEST_F(GraphSmokeTest, SamplesPassThroughAFilterOfTheBaseClasses)
{
    TComPtr<IBaseFilter> pass = CPassThroughFilter::Create();
    ASSERT_TRUE(pass);
    ASSERT_EQ(m_graph->AddFilter(pass.Get(), L"Pass-through"), S_OK);
    m_extra.push_back(pass.Get());
    const TComPtr<IPin> passIn = FindPinByDirection(pass.Get(), PINDIR_INPUT);
    const TComPtr<IPin> passOut = FindPinByDirection(pass.Get(), PINDIR_OUTPUT);
    ASSERT_TRUE(passIn);
    ASSERT_TRUE(passOut);

    const std::vector<TestSample> script = NumberedSamples(6, 32);
    m_source->SetScript(script, true);
    m_source->SetWaitForBuffers(true);
    const CTestMediaType type = MakePcmType(16, 2, 44100);
    ASSERT_EQ(m_graph->ConnectDirect(m_source->OutputPin(), passIn.Get(), type.Get()), S_OK);
    // the output offers the input's type; the sink takes it
    ASSERT_EQ(m_graph->ConnectDirect(passOut.Get(), m_sink->InputPin(), nullptr), S_OK);
    EXPECT_TRUE(SameMediaType(*m_sink->ConnectionType(), *type));

    RunToCompletion();

    EXPECT_EQ(m_source->ScriptResult(), S_OK);
    const std::vector<ReceivedSample> samples = m_sink->Samples();
    ASSERT_EQ(samples.size(), script.size());
    for (size_t i = 0; i < samples.size(); ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(samples[i].data, script[i].data);
        EXPECT_EQ(samples[i].start, *script[i].start);
        EXPECT_EQ(samples[i].stop, *script[i].stop);
        EXPECT_EQ(samples[i].discontinuity, i == 0);
        EXPECT_TRUE(samples[i].syncPoint);
    }
    EXPECT_EQ(m_sink->EndOfStreamCount(), 1u);
    EXPECT_EQ(m_sink->Events().back(), ESinkEvent::EndOfStream);
    ASSERT_TRUE(SUCCEEDED(m_control->Stop()));
    FILTER_STATE state = State_Running;
    EXPECT_EQ(GetFilterState(pass.Get(), &state), S_OK);
    EXPECT_EQ(state, State_Stopped);
}

TEST_F(GraphSmokeTest, GraphRefusesAConnectionTheSinkRefuses)
{
    m_sink->AcceptOnly({MakeFloatType(32, 2, 44100)});
    EXPECT_TRUE(FAILED(
        m_graph->ConnectDirect(m_source->OutputPin(), m_sink->InputPin(), MakePcmType(16, 2, 44100).Get())));
    EXPECT_FALSE(m_sink->IsConnected());
    EXPECT_FALSE(m_source->IsConnected());
}

TEST_F(GraphSmokeTest, WithoutEndOfStreamTheGraphDoesNotComplete)
{
    // the sink counts as a renderer: the graph waits for its end of stream
    ASSERT_EQ(m_graph->ConnectDirect(m_source->OutputPin(), m_sink->InputPin(), nullptr), S_OK);
    m_source->SetScript(NumberedSamples(2, 16), false);
    ASSERT_TRUE(SUCCEEDED(m_control->Run()));
    ASSERT_TRUE(m_source->WaitForScript(CTestSinkFilter::kDefaultWaitMs));
    EXPECT_EQ(m_sink->SampleCount(), 2u);
    LONG code = 0;
    EXPECT_EQ(m_events->WaitForCompletion(100, &code), E_ABORT);
    EXPECT_EQ(m_sink->CompletionsSent(), 0u);
}

TEST_F(GraphSmokeTest, EndOfStreamWhilePausedCompletesOnRun)
{
    ASSERT_EQ(m_graph->ConnectDirect(m_source->OutputPin(), m_sink->InputPin(), nullptr), S_OK);
    ASSERT_TRUE(SUCCEEDED(m_control->Pause()));
    TestSample sample;
    sample.data = ToBytes(std::vector<int16_t>{1, 2, 3, 4});
    EXPECT_EQ(m_source->Push(sample), S_OK);
    EXPECT_EQ(m_source->PushEndOfStream(), S_OK);
    EXPECT_EQ(m_sink->CompletionsSent(), 0u);

    RunToCompletion();
    EXPECT_EQ(m_sink->CompletionsSent(), 1u);
    EXPECT_EQ(m_sink->AllBytes(), sample.data);
}

} // namespace
