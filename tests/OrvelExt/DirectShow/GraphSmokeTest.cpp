// The test host inside the system's own filter graph manager: filters added
// to a graph, connected directly, run through IMediaControl, their samples
// delivered in order and the stream's end reported to the application as
// EC_COMPLETE.

#include "HostPassThroughFilter.h"
#include "OrvelExt/TestHost/ComScope.h"
#include "OrvelExt/TestHost/RunState.h"
#include "OrvelExt/TestHost/SinkFilter.h"
#include "OrvelExt/TestHost/SourceFilter.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace
{

using namespace OrvelExt::Testing;

// Milliseconds. A graph that never completes makes WaitForCompletion return E_ABORT after this
// time, so the test fails instead of hanging.
constexpr LONG kCompletionTimeoutMs = 10000;

// The values count up across sample borders, so a lost, repeated or swapped sample changes the
// bytes. With 64 frames, sample 0 holds 0 to 127 and sample 1 holds 128 to 255. The values must
// stay within int16_t; 8 samples of 64 frames end at 1023.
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
        // The 64-bit cast comes before the products: i = 4 with 64 frames already gives
        // 2560000000, too much for a 32-bit int. Dividing last truncates once, so sample 1 runs
        // from 14512 to 29024 in 100 ns units and starts exactly where sample 0 stops.
        sample.start = static_cast<REFERENCE_TIME>(i) * framesPerSample * 10000000 / 44100;
        sample.stop = static_cast<REFERENCE_TIME>(i + 1) * framesPerSample * 10000000 / 44100;
        sample.discontinuity = i == 0;
        sample.syncPoint = true;
        samples.push_back(sample);
    }
    return samples;
}

// Holds a system filter graph with a source and a sink added but not yet connected; each test
// makes its own connections.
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
            // By now the test body's own pointers are gone and the graph's reference keeps these
            // filters alive, so they must be removed before the graph is released.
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
        // Run may return S_FALSE while filters are still changing state, so any success code will
        // do.
        ASSERT_TRUE(SUCCEEDED(m_control->Run()));
        LONG code = 0;
        // S_OK only says that the graph finished; the code tells a normal end from an abort by an
        // error or the user. A failed ASSERT here leaves this helper, not the calling test.
        ASSERT_EQ(m_events->WaitForCompletion(kCompletionTimeoutMs, &code), S_OK);
        EXPECT_EQ(code, EC_COMPLETE);
    }

    // Declared first and so destroyed last: COM must stay initialised until the pointers below are
    // released.
    CComScope m_com;
    TComPtr<IGraphBuilder> m_graph;
    TComPtr<IMediaControl> m_control;
    TComPtr<IMediaEvent> m_events;
    TComPtr<CTestSourceFilter> m_source;
    TComPtr<CTestSinkFilter> m_sink;
    // Filters a test added beyond the two above, held without a reference; list one only after
    // AddFilter has succeeded.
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
    // Completion does not stop the graph; it keeps running until the application calls Stop.
    EXPECT_EQ(state, State_Running);

    ASSERT_TRUE(SUCCEEDED(m_control->Stop()));
    EXPECT_EQ(m_sink->State(), State_Stopped);
    EXPECT_EQ(m_source->State(), State_Stopped);
}

TEST_F(GraphSmokeTest, SamplesPassThroughAFilterOfTheBaseClasses)
{
    TComPtr<IBaseFilter> pass = CHostPassThroughFilter::Create();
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
    // The input has to be connected first: until then the pass-through's output offers no type and
    // refuses any with VFW_E_NOT_CONNECTED.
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
    // The requested type is 16-bit PCM and the sink takes only 32-bit float, so the refusal has to
    // reach the caller and leave both pins unconnected.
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
    // The samples have to be through before the short wait below, or the missing completion could
    // just mean that delivery was still going on.
    ASSERT_TRUE(m_source->WaitForScript(CTestSinkFilter::kDefaultWaitMs));
    EXPECT_EQ(m_sink->SampleCount(), 2u);
    LONG code = 0;
    // E_ABORT is the result of the timeout, so a passing run spends the full 100 ms here.
    EXPECT_EQ(m_events->WaitForCompletion(100, &code), E_ABORT);
    EXPECT_EQ(m_sink->CompletionsSent(), 0u);
}

TEST_F(GraphSmokeTest, EndOfStreamWhilePausedCompletesOnRun)
{
    ASSERT_EQ(m_graph->ConnectDirect(m_source->OutputPin(), m_sink->InputPin(), nullptr), S_OK);
    // Pause may return S_FALSE while the sink still waits for its first sample, which is pushed
    // only afterwards.
    ASSERT_TRUE(SUCCEEDED(m_control->Pause()));
    TestSample sample;
    sample.data = ToBytes(std::vector<int16_t>{1, 2, 3, 4});
    EXPECT_EQ(m_source->Push(sample), S_OK);
    EXPECT_EQ(m_source->PushEndOfStream(), S_OK);
    // The end of stream has arrived, but completion is held back until the graph runs; after
    // RunToCompletion it has been sent once.
    EXPECT_EQ(m_sink->CompletionsSent(), 0u);

    RunToCompletion();
    EXPECT_EQ(m_sink->CompletionsSent(), 1u);
    EXPECT_EQ(m_sink->AllBytes(), sample.data);
}

} // namespace
