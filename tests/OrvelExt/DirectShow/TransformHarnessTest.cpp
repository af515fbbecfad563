// The harness that puts a filter under test between the test host's source
// and sink, checked with a pass-through filter of the base classes: what the
// filter tests will read from it (connections, delivered bytes and times, the
// identity of a sample handed on in place, stream calls) is what happened.

#include "HostPassThroughFilter.h"
#include "OrvelExt/TestHost/ComScope.h"
#include "OrvelExt/TestHost/TransformHarness.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace
{

using namespace OrvelExt::Testing;

// The COM scope is declared first and so is destroyed last, after m_filter has released the
// filter. The harness gets only the bare pointer of m_filter, hence TearDown drops it while the
// filter is still held.
class TransformHarnessTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // S_FALSE, meaning that COM was already initialised on this thread, passes too. A fatal
        // failure in SetUp keeps the test body from running, so the tests can use m_harness
        // without checking it.
        ASSERT_TRUE(SUCCEEDED(m_com.Result()));
        m_filter = CHostPassThroughFilter::Create();
        ASSERT_TRUE(m_filter);
        m_harness = std::make_unique<CTransformHarness>(m_filter.Get());
    }
    void TearDown() override { m_harness.reset(); }

    CHostPassThroughFilter& PassThrough() { return *static_cast<CHostPassThroughFilter*>(m_filter.Get()); }

    CComScope m_com;
    TComPtr<IBaseFilter> m_filter;
    std::unique_ptr<CTransformHarness> m_harness;
};

TEST_F(TransformHarnessTest, FindsTheFiltersPinsAndConnectsBothSides)
{
    ASSERT_NE(m_harness->FilterInput(), nullptr);
    ASSERT_NE(m_harness->FilterOutput(), nullptr);
    const CTestMediaType type = MakeFloatType(32, 1, 48000);
    ASSERT_EQ(m_harness->Connect(type), S_OK);
    EXPECT_TRUE(m_harness->Source().IsConnected());
    EXPECT_TRUE(SameMediaType(*m_harness->Source().ConnectionType(), *type));
    EXPECT_TRUE(m_harness->Sink().IsConnected());
    EXPECT_TRUE(SameMediaType(*m_harness->Sink().ConnectionType(), *type));
    EXPECT_EQ(m_harness->Sink().ConnectedPin().Get(), m_harness->FilterOutput());
}

TEST_F(TransformHarnessTest, RefusedOutputTypeLeavesTheSinkUnconnected)
{
    // The input type differs from the sink's only type in its first argument alone, 8 against 16,
    // so the input side can connect and the refusal falls on the output side.
    m_harness->Sink().AcceptOnly({MakePcmType(16, 2, 44100)});
    ASSERT_EQ(m_harness->ConnectInput(MakePcmType(8, 2, 44100)), S_OK);
    EXPECT_TRUE(FAILED(m_harness->ConnectOutput()));
    EXPECT_FALSE(m_harness->Sink().IsConnected());
    // A lower bound, since one connection attempt may offer the sink several types.
    EXPECT_GE(m_harness->Sink().RefusedConnections(), 1u);
}

TEST_F(TransformHarnessTest, DeliveredSamplesAndTheirIdentityAreRecorded)
{
    struct Row
    {
        const char* name;
        bool inPlace;
    };
    // Both rows use the same filter and harness, so a pass has to end disconnected and with the
    // sink's records cleared.
    for (const Row row : {Row{"copied", false}, Row{"in place", true}})
    {
        SCOPED_TRACE(row.name);
        PassThrough().m_inPlace = row.inPlace;
        ASSERT_EQ(m_harness->Connect(MakePcmType(16, 2, 44100)), S_OK);
        ASSERT_EQ(m_harness->Pause(), S_OK);
        FILTER_STATE state = State_Stopped;
        EXPECT_EQ(GetFilterState(m_harness->Filter(), &state), S_OK);
        EXPECT_EQ(state, State_Paused);

        TestSample sample;
        sample.data = ToBytes(std::vector<int16_t>{100, -100, 200, -200});
        sample.start = 0;
        sample.stop = 226;
        sample.discontinuity = true;
        ASSERT_EQ(m_harness->Source().Push(sample), S_OK);
        ASSERT_EQ(m_harness->Source().PushEndOfStream(), S_OK);

        // Nothing waits here: the test relies on the sample and the end of stream having reached
        // the sink when the two pushes return.
        const std::vector<ReceivedSample> samples = m_harness->Sink().Samples();
        ASSERT_EQ(samples.size(), 1u);
        EXPECT_EQ(samples[0].data, sample.data);
        EXPECT_EQ(samples[0].start, 0);
        EXPECT_EQ(samples[0].stop, 226);
        EXPECT_TRUE(samples[0].discontinuity);
        // One comparison covers both rows: in place, the sink must see the very sample the source
        // pushed; copied, it must see another one.
        EXPECT_EQ(samples[0].sample == m_harness->Source().LastPushedSample(), row.inPlace);
        EXPECT_EQ(m_harness->Sink().Events(),
                  (std::vector<ESinkEvent>{ESinkEvent::Sample, ESinkEvent::EndOfStream}));

        m_harness->Disconnect();
        EXPECT_FALSE(m_harness->Source().IsConnected());
        EXPECT_FALSE(m_harness->Sink().IsConnected());
        // A sample left from the first row would make the size 2 in the second, where 1 is
        // expected.
        m_harness->Sink().ClearRecords();
    }
}

TEST_F(TransformHarnessTest, FlushesPassDownstream)
{
    ASSERT_EQ(m_harness->Connect(MakePcmType(16, 2, 44100)), S_OK);
    ASSERT_EQ(m_harness->Run(), S_OK);
    EXPECT_EQ(m_harness->Source().PushBeginFlush(), S_OK);
    EXPECT_EQ(m_harness->Source().PushEndFlush(), S_OK);
    // Exactly one of each: the filter must neither swallow nor repeat a flush call.
    EXPECT_EQ(m_harness->Sink().BeginFlushCount(), 1u);
    EXPECT_EQ(m_harness->Sink().EndFlushCount(), 1u);
    EXPECT_EQ(m_harness->Stop(), S_OK);
    EXPECT_EQ(m_harness->Sink().State(), State_Stopped);
}

} // namespace
