/*
 * Checks how input and output pins negotiate and stream by wiring small test filters into a
 * source, transform and sink chain and asserting on HRESULTs and recorded state. The first fixture
 * connects the project's own three filters, while the second drives the same pass-through filter
 * from the test host's harness. A streaming test connects first, so that types and allocators are
 * agreed, then runs the filters, pushes samples, and reads what the sink recorded. Filters must be
 * stopped before pins are connected or disconnected, so the cleanup code keeps to that order.
 * Further helpers supply a standalone sample, a sink that watches its lock, and an outer object
 * for COM aggregation.
 */
#include "BaseClassTestFilters.h"

#include "OrvelExt/DirectShow/PosPassThru.h"
#include "OrvelExt/TestHost/ComScope.h"
#include "OrvelExt/TestHost/TransformHarness.h"

#include <gtest/gtest.h>

#include <type_traits>

using namespace OrvelExt::DirectShow;
using namespace OrvelExt::DirectShow::Testing;

namespace
{

// A source, a pass-through transform and a sink, disconnected and stopped at the end.
class BasePinTest : public ::testing::Test
{
protected:
    // Runs after each test whatever state it left. The results are ignored on purpose: a test may
    // already have stopped or disconnected some of these, and a second Disconnect merely returns
    // S_FALSE.
    void TearDown() override
    {
        // All three filters stop before the first Disconnect, because a pin of a filter that is
        // not stopped answers VFW_E_NOT_STOPPED and stays connected.
        sink->Stop();
        pass->Stop();
        source->Stop();
        // Disconnect clears one end only, so both ends of both connections are named.
        source->pin.Disconnect();
        pass->input.Disconnect();
        pass->output.Disconnect();
        sink->pin.Disconnect();
    }

    // These accessors lend a pointer without adding a reference, so tests must not release what
    // they return. They also route the calls through IPin, as another filter would make them.
    IPin* SourcePin() { return &source->pin; }
    IPin* PassInput() { return &pass->input; }
    IPin* PassOutput() { return &pass->output; }
    IPin* SinkPin() { return &sink->pin; }

    // The upstream link has to come first: the pass-through's output has no type to offer until
    // its input is connected. A failed ASSERT in this helper, as in the two below, returns from
    // the helper only, and the test body carries on.
    void ConnectAll()
    {
        ASSERT_EQ(SourcePin()->Connect(PassInput(), nullptr), S_OK);
        ASSERT_EQ(PassOutput()->Connect(SinkPin(), nullptr), S_OK);
    }
    void StopAll()
    {
        // Upstream stops first, so nothing is still being pushed when the filters below it stop.
        ASSERT_EQ(source->Stop(), S_OK);
        ASSERT_EQ(pass->Stop(), S_OK);
        ASSERT_EQ(sink->Stop(), S_OK);
    }
    void RunAll()
    {
        // Runs from the sink upwards, so that each filter is ready before the one feeding it
        // starts. A connected input whose filter is still stopped refuses samples with
        // VFW_E_WRONG_STATE.
        ASSERT_EQ(sink->Run(0), S_OK);
        ASSERT_EQ(pass->Run(0), S_OK);
        ASSERT_EQ(source->Run(0), S_OK);
    }

    // Declared ahead of the filters because members are destroyed in reverse order: the COM scope
    // outlives the three filters below it.
    CComScope com;
    TOwned<CSourceFilter> source{new CSourceFilter};
    TOwned<CPassThroughFilter> pass{new CPassThroughFilter};
    TOwned<CSinkFilter> sink{new CSinkFilter};
};

// A sample of a committed allocator of its own, for direct Receive calls.
class CLooseSample
{
public:
    // Builds the sample in the order the allocator demands: properties, then commit, then
    // GetBuffer. If the allocator cannot be created, both pointers stay null, and get() lets a
    // test check for that.
    CLooseSample()
    {
        if (FAILED(CoCreateInstance(CLSID_MemoryAllocator, nullptr, CLSCTX_INPROC_SERVER, IID_IMemAllocator,
                                    reinterpret_cast<void**>(&m_allocator))))
            return;
        // One buffer of 256 bytes, alignment 1, no prefix. The object keeps that single buffer for
        // its whole life, which is why a test needing two samples creates two of these objects.
        ALLOCATOR_PROPERTIES wanted{1, 256, 1, 0};
        ALLOCATOR_PROPERTIES actual{};
        m_allocator->SetProperties(&wanted, &actual);
        // GetBuffer fails on an allocator that is not committed.
        m_allocator->Commit();
        m_allocator->GetBuffer(&m_sample, nullptr, nullptr, 0);
        if (m_sample != nullptr)
            m_sample->SetActualDataLength(4);
    }
    ~CLooseSample()
    {
        // The sample goes back first, so that the allocator has no buffer outstanding when it is
        // decommitted and released.
        if (m_sample != nullptr)
            m_sample->Release();
        if (m_allocator != nullptr)
        {
            m_allocator->Decommit();
            m_allocator->Release();
        }
    }
    // The destructor releases two raw interface pointers, so a copy would release them a second
    // time.
    CLooseSample(const CLooseSample&) = delete;
    CLooseSample& operator=(const CLooseSample&) = delete;
    IMediaSample* get() const { return m_sample; }

private:
    IMemAllocator* m_allocator = nullptr;
    IMediaSample* m_sample = nullptr;
};

// Selects the IMemInputPin base of the pin, which has a different vtable from its IPin base. No
// reference is added, so the result must not be released.
IMemInputPin* MemInput(CBaseInputPin& pin)
{
    return static_cast<IMemInputPin*>(&pin);
}

} // namespace

// Each row is tried three ways on a fresh pair of filters: QueryAccept, Connect with the full
// type, and Connect with no type. All three must agree, though they report refusal differently:
// S_FALSE from QueryAccept, VFW_E_TYPE_NOT_ACCEPTED from Connect.
TEST_F(BasePinTest, MediaTypesAreAcceptedOrRefusedByTheInputPin)
{
    struct Row
    {
        const char* name;
        CMediaType type;
        bool accepted;
    };
    // Keeps a valid wave format and changes only the major type, so a refusal can come from
    // nothing but the major type.
    CMediaType video = MakeWaveType(WAVE_FORMAT_PCM, 16, 2, 44100);
    video.majortype = MEDIATYPE_Video;
    CMediaType shortFormat = MakeWaveType(WAVE_FORMAT_PCM, 16, 2, 44100);
    // WAVEFORMATEX occupies 18 bytes, so a block cut to 16 lacks the cbSize field at its end. The
    // rest still describes 16-bit stereo, which is accepted in the first row.
    shortFormat.SetFormat(shortFormat.Format(), 16);
    // The accepted rows are PCM at 8 or 16 bits and float at 32 bits, with one or two channels.
    // Depth and format tag count together: 32 bits pass as float but not as integer PCM.
    const Row rows[] = {
        {"16-bit stereo", MakeWaveType(WAVE_FORMAT_PCM, 16, 2, 44100), true},
        {"16-bit mono", MakeWaveType(WAVE_FORMAT_PCM, 16, 1, 48000), true},
        {"8-bit mono", MakeWaveType(WAVE_FORMAT_PCM, 8, 1, 22050), true},
        {"32-bit float stereo", MakeWaveType(WAVE_FORMAT_IEEE_FLOAT, 32, 2, 96000), true},
        {"24-bit", MakeWaveType(WAVE_FORMAT_PCM, 24, 2, 44100), false},
        {"32-bit integer", MakeWaveType(WAVE_FORMAT_PCM, 32, 2, 44100), false},
        {"64-bit float", MakeWaveType(WAVE_FORMAT_IEEE_FLOAT, 64, 2, 44100), false},
        {"three channels", MakeWaveType(WAVE_FORMAT_PCM, 16, 3, 44100), false},
        {"video", video, false},
        {"format block of 16 bytes", shortFormat, false},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        TOwned<CSourceFilter> upstream(new CSourceFilter);
        TOwned<CPassThroughFilter> transform(new CPassThroughFilter);
        // Makes the row's type the only one the source can propose, so the later Connect without a
        // type must end with the same verdict.
        upstream->pin.offers = {row.type};
        IPin* input = &transform->input;

        EXPECT_EQ(input->QueryAccept(&row.type), row.accepted ? S_OK : S_FALSE);
        // a complete type is tried as it stands
        EXPECT_EQ(upstream->pin.Connect(input, &row.type), row.accepted ? S_OK : VFW_E_TYPE_NOT_ACCEPTED);
        EXPECT_EQ(upstream->pin.IsConnected(), row.accepted);
        EXPECT_EQ(transform->input.IsConnected(), row.accepted);
        // a refused attempt leaves nothing of itself behind
        EXPECT_EQ(upstream->pin.CurrentMediaType().IsValid(), row.accepted);
        EXPECT_EQ(upstream->pin.ConnectedInputPin() != nullptr, row.accepted);
        EXPECT_EQ(upstream->pin.Allocator() != nullptr, row.accepted);
        // These filters are local to the loop and out of reach of TearDown. Both ends are cleared
        // here so that the second Connect starts unconnected. For a refused row the calls simply
        // find nothing to undo.
        upstream->pin.Disconnect();
        transform->input.Disconnect();

        // without a type the source's preferred types are tried
        EXPECT_EQ(upstream->pin.Connect(input, nullptr), row.accepted ? S_OK : VFW_E_TYPE_NOT_ACCEPTED);
        if (row.accepted)
        {
            EXPECT_TRUE(transform->input.CurrentMediaType() == row.type);
        }
        upstream->pin.Disconnect();
        transform->input.Disconnect();
    }
}

// A refused proposal must not end the search: the 24-bit type is turned down, the 16-bit mono one
// behind it is taken, and both ends then report that second type.
TEST_F(BasePinTest, ConnectTriesThePreferredTypesInOrder)
{
    const CMediaType refused = MakeWaveType(WAVE_FORMAT_PCM, 24, 2, 44100);
    const CMediaType accepted = MakeWaveType(WAVE_FORMAT_PCM, 16, 1, 32000);
    source->pin.offers = {refused, accepted};
    ASSERT_EQ(SourcePin()->Connect(PassInput(), nullptr), S_OK);
    EXPECT_TRUE(pass->input.CurrentMediaType() == accepted);
    EXPECT_TRUE(source->pin.CurrentMediaType() == accepted);
}

// A partial type acts as a filter on the source's own proposals. With video as the major type no
// proposal gets through, which gives VFW_E_NO_ACCEPTABLE_TYPES; VFW_E_TYPE_NOT_ACCEPTED is the
// answer when a type was proposed and the input refused it.
TEST_F(BasePinTest, ConnectWithAPartialTypeTakesOnlyMatchingTypes)
{
    // Zeroing leaves the subtype and format type as GUID_NULL, which places no demand on them.
    AM_MEDIA_TYPE partial{};
    partial.majortype = MEDIATYPE_Video;
    EXPECT_EQ(SourcePin()->Connect(PassInput(), &partial), VFW_E_NO_ACCEPTABLE_TYPES);
    EXPECT_FALSE(pass->input.IsConnected());

    partial.majortype = MEDIATYPE_Audio;
    EXPECT_EQ(SourcePin()->Connect(PassInput(), &partial), S_OK);
    EXPECT_TRUE(pass->input.CurrentMediaType() == source->pin.offers[0]);
}

// Only the GUIDs a partial type sets are matched; a format block, when it
// carries one, must be the same too.
TEST_F(BasePinTest, PartialTypeNamingAFormatTypeMatchesItsGuids)
{
    AM_MEDIA_TYPE partial{};
    // The major type matches the source's audio proposals here, so the failure must come from the
    // format type alone.
    partial.majortype = MEDIATYPE_Audio;
    partial.formattype = FORMAT_VideoInfo;
    EXPECT_EQ(SourcePin()->Connect(PassInput(), &partial), VFW_E_NO_ACCEPTABLE_TYPES);
    EXPECT_FALSE(pass->input.IsConnected());

    // another block of the same format type
    const CMediaType other = MakeWaveType(WAVE_FORMAT_PCM, 16, 1, 8000);
    partial.formattype = FORMAT_WaveFormatEx;
    partial.cbFormat = other.FormatLength();
    // Borrows the block owned by the local CMediaType. It is not freed through the partial type,
    // and it must stay alive for as long as the partial type points at it.
    partial.pbFormat = other.Format();
    EXPECT_EQ(SourcePin()->Connect(PassInput(), &partial), VFW_E_NO_ACCEPTABLE_TYPES);
    EXPECT_FALSE(pass->input.IsConnected());

    // With the block removed, the same GUIDs match again, which shows that the bytes of the block
    // caused the refusal just before.
    partial.cbFormat = 0;
    partial.pbFormat = nullptr;
    EXPECT_EQ(SourcePin()->Connect(PassInput(), &partial), S_OK);
    EXPECT_TRUE(pass->input.CurrentMediaType() == source->pin.offers[0]);
}

// Follows one connection through its life: both ends name each other, a second attempt is refused
// from either side, and after Disconnect the queries fail with their outputs cleared.
TEST_F(BasePinTest, ConnectionStateIsReportedOnBothSides)
{
    ASSERT_EQ(SourcePin()->Connect(PassInput(), nullptr), S_OK);

    IPin* peer = nullptr;
    ASSERT_EQ(PassInput()->ConnectedTo(&peer), S_OK);
    EXPECT_EQ(peer, SourcePin());
    // ConnectedTo hands out a reference along with the pointer, so each successful call is paired
    // with a Release.
    peer->Release();
    ASSERT_EQ(SourcePin()->ConnectedTo(&peer), S_OK);
    EXPECT_EQ(peer, PassInput());
    peer->Release();

    AM_MEDIA_TYPE type{};
    ASSERT_EQ(PassInput()->ConnectionMediaType(&type), S_OK);
    EXPECT_TRUE(CMediaType(type) == source->pin.offers[0]);
    // The caller owns the format block that ConnectionMediaType allocated. The comparison above
    // works on a temporary CMediaType and leaves this block to be freed here.
    FreeMediaType(type);

    EXPECT_EQ(SourcePin()->Connect(PassInput(), nullptr), VFW_E_ALREADY_CONNECTED);
    // Calls the receiving side directly, since the Connect above could already have been refused
    // by the source pin without reaching the input.
    EXPECT_EQ(PassInput()->ReceiveConnection(SourcePin(), &source->pin.offers[0]), VFW_E_ALREADY_CONNECTED);

    EXPECT_EQ(PassInput()->Disconnect(), S_OK);
    // The second call finds no connection and reports S_FALSE, a success code, so disconnecting
    // twice is harmless to callers that test with FAILED.
    EXPECT_EQ(PassInput()->Disconnect(), S_FALSE);
    // Starts from a non-null pointer so that the null seen afterwards must have been written by
    // the failing call.
    peer = SourcePin();
    EXPECT_EQ(PassInput()->ConnectedTo(&peer), VFW_E_NOT_CONNECTED);
    EXPECT_EQ(peer, nullptr);
    EXPECT_EQ(PassInput()->ConnectionMediaType(&type), VFW_E_NOT_CONNECTED);
    EXPECT_EQ(type.cbFormat, 0u);
    EXPECT_EQ(type.pbFormat, nullptr);
    EXPECT_EQ(PassInput()->ConnectedTo(nullptr), E_POINTER);
}

TEST_F(BasePinTest, PinInformation)
{
    PIN_INFO info{};
    ASSERT_EQ(PassOutput()->QueryPinInfo(&info), S_OK);
    EXPECT_STREQ(info.achName, L"Output");
    EXPECT_EQ(info.dir, PINDIR_OUTPUT);
    EXPECT_EQ(info.pFilter, static_cast<IBaseFilter*>(pass.get()));
    // QueryPinInfo adds a reference to the filter it returns, and the caller has to give it back.
    info.pFilter->Release();

    // Preset to the opposite of the expected answer, so the check cannot pass unless the call
    // writes the value.
    PIN_DIRECTION direction = PINDIR_OUTPUT;
    EXPECT_EQ(PassInput()->QueryDirection(&direction), S_OK);
    EXPECT_EQ(direction, PINDIR_INPUT);
    EXPECT_EQ(PassInput()->QueryDirection(nullptr), E_POINTER);

    LPWSTR id = nullptr;
    ASSERT_EQ(PassInput()->QueryId(&id), S_OK);
    EXPECT_STREQ(id, L"Input");
    // The id string is allocated with the COM task allocator and belongs to the caller.
    CoTaskMemFree(id);
    EXPECT_EQ(PassInput()->QueryPinInfo(nullptr), E_POINTER);
    EXPECT_EQ(PassInput()->QueryInternalConnections(nullptr, nullptr), E_NOTIMPL);
}

// The pair is first connected properly and then parted, which shows that the source pin works and
// that the later refusal is due to direction. Both Disconnect calls return S_OK, not S_FALSE:
// clearing one end leaves the other still connected.
TEST_F(BasePinTest, PinsOfTheSameDirectionDoNotConnect)
{
    ASSERT_EQ(SourcePin()->Connect(PassInput(), nullptr), S_OK);
    EXPECT_EQ(SourcePin()->Disconnect(), S_OK);
    EXPECT_EQ(PassInput()->Disconnect(), S_OK);
    EXPECT_EQ(SourcePin()->Connect(PassOutput(), &source->pin.offers[0]), VFW_E_INVALID_DIRECTION);
    EXPECT_FALSE(source->pin.IsConnected());
    EXPECT_EQ(SourcePin()->Connect(nullptr, nullptr), E_POINTER);
}

// Each call is refused because of the state of the filter owning the pin it is made on: the paused
// source blocks Connect, and the paused transform blocks Disconnect although the source is stopped
// by then.
TEST_F(BasePinTest, ConnectAndDisconnectNeedAStoppedFilter)
{
    ASSERT_EQ(source->Pause(), S_OK);
    EXPECT_EQ(SourcePin()->Connect(PassInput(), nullptr), VFW_E_NOT_STOPPED);
    ASSERT_EQ(source->Stop(), S_OK);
    ASSERT_EQ(SourcePin()->Connect(PassInput(), nullptr), S_OK);
    ASSERT_EQ(pass->Pause(), S_OK);
    EXPECT_EQ(PassInput()->Disconnect(), VFW_E_NOT_STOPPED);
    EXPECT_TRUE(pass->input.IsConnected());
    ASSERT_EQ(pass->Stop(), S_OK);
}

// The two failures differ by cause. Without a type there is nothing to propose, hence
// VFW_E_NO_ACCEPTABLE_TYPES; with an explicit type the output pin refuses because its own input
// has no agreed type yet, hence VFW_E_NOT_CONNECTED.
TEST_F(BasePinTest, OutputPinOffersTheInputTypeOnceTheInputIsConnected)
{
    // nothing to offer before the input is connected; an explicit type is refused
    EXPECT_EQ(PassOutput()->Connect(SinkPin(), nullptr), VFW_E_NO_ACCEPTABLE_TYPES);
    EXPECT_EQ(PassOutput()->Connect(SinkPin(), &source->pin.offers[0]), VFW_E_NOT_CONNECTED);
    EXPECT_FALSE(sink->pin.IsConnected());

    ConnectAll();
    // Compares the far end of the chain with the source's first offer, so the type has passed
    // unchanged through both connections.
    EXPECT_TRUE(sink->pin.CurrentMediaType() == source->pin.offers[0]);
    EXPECT_TRUE(pass->output.CurrentMediaType() == source->pin.offers[0]);
}

TEST_F(BasePinTest, AllocatorIsAgreedWithTheDownstreamRequirements)
{
    // Must be set before connecting, because the requirements are read while the connection is
    // being made.
    sink->pin.hasRequirements = true;
    sink->pin.requirements = ALLOCATOR_PROPERTIES{3, 8192, 4, 0};
    ConnectAll();

    // "asked" holds the properties the output pin was given to size its buffers from: the sink's 3
    // buffers of 8192 bytes at alignment 4 arrive unaltered.
    EXPECT_EQ(pass->output.asked.cBuffers, 3);
    EXPECT_EQ(pass->output.asked.cbBuffer, 8192);
    EXPECT_EQ(pass->output.asked.cbAlign, 4);
    EXPECT_EQ(sink->pin.getAllocatorCalls, 1);
    ASSERT_NE(pass->output.Allocator(), nullptr);
    // the downstream pin's own allocator, notified back to it as writable
    EXPECT_EQ(pass->output.Allocator(), sink->pin.Allocator());
    EXPECT_FALSE(sink->pin.IsReadOnly());

    ALLOCATOR_PROPERTIES actual{};
    ASSERT_EQ(pass->output.Allocator()->GetProperties(&actual), S_OK);
    EXPECT_EQ(actual.cBuffers, 3);
    // An allocator may round the buffer size up, so this is a lower bound, while the count and
    // alignment are compared exactly.
    EXPECT_GE(actual.cbBuffer, 8192);
    EXPECT_EQ(actual.cbAlign, 4);
}

// With no downstream wishes, the request holds zero buffers of zero bytes, but the alignment is
// raised to 1, the smallest meaningful value. The pass-through then applies its own minimums,
// which end as 1 buffer of at least 4096 bytes.
TEST_F(BasePinTest, AllocatorRequestWithoutRequirementsHasAlignmentOne)
{
    ConnectAll();
    EXPECT_EQ(pass->output.asked.cBuffers, 0);
    EXPECT_EQ(pass->output.asked.cbBuffer, 0);
    EXPECT_EQ(pass->output.asked.cbAlign, 1);
    ALLOCATOR_PROPERTIES actual{};
    ASSERT_EQ(pass->output.Allocator()->GetProperties(&actual), S_OK);
    EXPECT_EQ(actual.cBuffers, 1);
    EXPECT_GE(actual.cbBuffer, 4096);

    // the source's own minimums on the transform's input allocator
    ASSERT_NE(source->pin.Allocator(), nullptr);
    // Both ends of the first connection hold the same allocator object, so the sizes granted to
    // the source are also those of the transform's input.
    EXPECT_EQ(source->pin.Allocator(), pass->input.Allocator());
    EXPECT_EQ(source->pin.granted.cBuffers, 2);
    EXPECT_GE(source->pin.granted.cbBuffer, 1024);
}

// The allocator is settled after the types, so a failure there must unwind a connection that both
// pins had already accepted. The sizing error reaches the caller unchanged, both ends are cleared,
// and the same pins connect once sizing succeeds.
TEST_F(BasePinTest, ConnectionFailsWhenNoAllocatorCanBeSized)
{
    // Makes the output pin's buffer sizing step fail on demand.
    pass->output.decideResult = E_OUTOFMEMORY;
    ASSERT_EQ(SourcePin()->Connect(PassInput(), nullptr), S_OK);
    EXPECT_EQ(PassOutput()->Connect(SinkPin(), nullptr), E_OUTOFMEMORY);
    EXPECT_FALSE(pass->output.IsConnected());
    EXPECT_FALSE(sink->pin.IsConnected());
    EXPECT_EQ(pass->output.Allocator(), nullptr);
    EXPECT_EQ(pass->output.ConnectedInputPin(), nullptr);
    EXPECT_FALSE(pass->output.CurrentMediaType().IsValid());
    EXPECT_EQ(sink->pin.Allocator(), nullptr);

    pass->output.decideResult = S_OK;
    EXPECT_EQ(PassOutput()->Connect(SinkPin(), nullptr), S_OK);
}

// The sink is asked for an allocator once and declines. The output pin then supplies one of its
// own and still notifies the sink of it, so both ends hold the same object.
TEST_F(BasePinTest, AllocatorOfItsOwnWhenTheDownstreamPinHasNone)
{
    sink->pin.refuseAllocator = true;
    ConnectAll();
    EXPECT_EQ(sink->pin.getAllocatorCalls, 1);
    ASSERT_NE(pass->output.Allocator(), nullptr);
    EXPECT_EQ(sink->pin.Allocator(), pass->output.Allocator());
}

// Pushes three samples with times 0 to 100, 100 to 200 and none at all, then reads the sink's
// record straight away, as delivery runs on the calling thread.
TEST_F(BasePinTest, SamplesAreDeliveredAndEndOfStreamFollowsTheLastBuffer)
{
    ConnectAll();
    RunAll();
    EXPECT_EQ(source->pin.Push(Bytes(64, 1), 0, 100, true), S_OK);
    EXPECT_EQ(source->pin.Push(Bytes(32, 2), 100, 200), S_OK);
    EXPECT_EQ(source->pin.Push(Bytes(16, 3)), S_OK);
    EXPECT_EQ(source->pin.DeliverEndOfStream(), S_OK);

    const SinkRecord& record = sink->pin.record;
    ASSERT_EQ(record.samples.size(), 3u);
    EXPECT_EQ(record.samples[0], Bytes(64, 1));
    EXPECT_EQ(record.samples[1], Bytes(32, 2));
    EXPECT_EQ(record.samples[2], Bytes(16, 3));
    EXPECT_EQ(record.timeResults[0], S_OK);
    EXPECT_EQ(record.starts[0], 0);
    EXPECT_EQ(record.stops[0], 100);
    EXPECT_EQ(record.starts[1], 100);
    EXPECT_EQ(record.stops[1], 200);
    // A sample without times must reach the sink still without times, not with zeros filled in.
    EXPECT_EQ(record.timeResults[2], VFW_E_SAMPLE_TIME_NOT_SET);
    EXPECT_TRUE(record.discontinuities[0]);
    EXPECT_FALSE(record.discontinuities[1]);
    // The record keeps one letter per call in order of arrival: S for a sample and E for end of
    // stream. The E in last place shows that end of stream did not overtake a buffer.
    EXPECT_EQ(record.order, (std::vector<char>{'S', 'S', 'S', 'E'}));

    // after end of stream the input refuses samples until a flush ends
    EXPECT_EQ(source->pin.Push(Bytes(8, 4)), VFW_E_SAMPLE_REJECTED_EOS);
    EXPECT_TRUE(pass->input.IsAtEndOfStream());
    EXPECT_EQ(PassInput()->BeginFlush(), S_OK);
    EXPECT_EQ(PassInput()->EndFlush(), S_OK);
    EXPECT_EQ(source->pin.Push(Bytes(8, 4)), S_OK);
    // The rejected push left no trace: three samples before end of stream and one after the flush
    // make four.
    EXPECT_EQ(sink->pin.record.samples.size(), 4u);
}

// Walks one input pin through its states and checks what Receive returns in each: unconnected,
// stopped, running, flushing, after end of stream, and after a runtime error. The order matters,
// since each step starts from the state the last one left.
TEST_F(BasePinTest, ReceiveChecksTheStreamingState)
{
    CLooseSample sample;
    ASSERT_NE(sample.get(), nullptr);
    EXPECT_EQ(MemInput(pass->input)->Receive(sample.get()), VFW_E_NOT_CONNECTED);
    // The pin is still unconnected here, so E_POINTER shows that the null check comes before the
    // connection check.
    EXPECT_EQ(MemInput(pass->input)->Receive(nullptr), E_POINTER);

    ConnectAll();
    EXPECT_EQ(MemInput(pass->input)->Receive(sample.get()), VFW_E_WRONG_STATE);
    RunAll();
    EXPECT_EQ(MemInput(pass->input)->Receive(sample.get()), S_OK);
    ASSERT_EQ(PassInput()->BeginFlush(), S_OK);
    EXPECT_TRUE(pass->input.IsFlushing());
    // S_FALSE during a flush tells the sender to stop sending without treating it as an error.
    // EndOfStream gets the same answer, so an end marker arriving in a flush is dropped.
    EXPECT_EQ(MemInput(pass->input)->Receive(sample.get()), S_FALSE);
    EXPECT_EQ(PassInput()->EndOfStream(), S_FALSE);
    ASSERT_EQ(PassInput()->EndFlush(), S_OK);
    EXPECT_EQ(MemInput(pass->input)->Receive(sample.get()), S_OK);
    ASSERT_EQ(PassInput()->EndOfStream(), S_OK);
    EXPECT_EQ(MemInput(pass->input)->Receive(sample.get()), VFW_E_SAMPLE_REJECTED_EOS);

    // a new run accepts samples again (the sink had its end of stream too)
    StopAll();
    // Stopping outranks the end of stream noted earlier: the answer is now VFW_E_WRONG_STATE, no
    // longer VFW_E_SAMPLE_REJECTED_EOS.
    EXPECT_EQ(MemInput(pass->input)->Receive(sample.get()), VFW_E_WRONG_STATE);
    RunAll();
    EXPECT_EQ(MemInput(pass->input)->Receive(sample.get()), S_OK);

    // The error sticks to the pin while it runs, and the stop and run that follow clear it.
    pass->input.SetRunTimeError();
    EXPECT_EQ(MemInput(pass->input)->Receive(sample.get()), VFW_E_RUNTIME_ERROR);
    StopAll();
    RunAll();
    EXPECT_EQ(MemInput(pass->input)->Receive(sample.get()), S_OK);
}

// The count tells the sender how far the batch got. It is 2 when both samples pass and 0 when the
// flush refuses the first one.
TEST_F(BasePinTest, ReceiveMultipleStopsAtTheFirstRefusedSample)
{
    CLooseSample first;
    CLooseSample second;
    ConnectAll();
    RunAll();
    IMediaSample* samples[] = {first.get(), second.get()};
    // Starts at -1 so that the count has to be written by the call. In the flush case it still
    // holds the earlier 2, and the call must reset it to 0.
    long processed = -1;
    EXPECT_EQ(MemInput(pass->input)->ReceiveMultiple(samples, 2, &processed), S_OK);
    EXPECT_EQ(processed, 2);
    ASSERT_EQ(PassInput()->BeginFlush(), S_OK);
    EXPECT_EQ(MemInput(pass->input)->ReceiveMultiple(samples, 2, &processed), S_FALSE);
    EXPECT_EQ(processed, 0);
    EXPECT_EQ(MemInput(pass->input)->ReceiveMultiple(samples, 2, nullptr), E_POINTER);
}

// A sample can carry a new media type. The transform's input checks it before processing, so a
// refused type stops the sample there: the agreed type stays in force and the sink sees nothing.
TEST_F(BasePinTest, SampleWithARefusedTypeChangeIsRejected)
{
    ConnectAll();
    RunAll();
    IMediaSample* sample = nullptr;
    ASSERT_EQ(source->pin.GetDeliveryBuffer(&sample, nullptr, nullptr, 0), S_OK);
    sample->SetActualDataLength(4);
    const CMediaType refused = MakeWaveType(WAVE_FORMAT_PCM, 24, 2, 44100);
    // SetMediaType takes a non-const pointer, hence the cast.
    ASSERT_EQ(sample->SetMediaType(const_cast<CMediaType*>(&refused)), S_OK);
    EXPECT_EQ(source->pin.Deliver(sample), VFW_E_INVALIDMEDIATYPE);
    // Deliver does not use up the caller's reference, so the buffer from GetDeliveryBuffer is
    // released here whether or not the delivery worked.
    sample->Release();
    EXPECT_TRUE(pass->input.CurrentMediaType() == source->pin.offers[0]);
    EXPECT_TRUE(sink->pin.record.samples.empty());
}

namespace
{

// Whether the calling thread holds a filter lock.
bool HeldByThisThread(CCritSec& lock)
{
    // The cast below reads the lock object as a bare CRITICAL_SECTION, which holds only while the
    // class has standard layout and adds no data. A change to either stops the build here.
    static_assert(std::is_standard_layout_v<CCritSec> && sizeof(CCritSec) == sizeof(CRITICAL_SECTION));
    const CRITICAL_SECTION& section = *reinterpret_cast<const CRITICAL_SECTION*>(&lock);
    // OwningThread stores the owner's thread id in a HANDLE-typed field, so the current id is
    // widened to pointer size before comparing. The answer is meaningful for the calling thread
    // only, since another thread may take or leave the lock during the read.
    return section.OwningThread == reinterpret_cast<HANDLE>(static_cast<ULONG_PTR>(GetCurrentThreadId()));
}

// A sink pin that notes whether the connection lock was held when its type changed.
class CLockCheckingSinkPin : public CSinkPin
{
public:
    CLockCheckingSinkPin(CBaseFilter* filter, CCritSec* lock, HRESULT* result)
        : CSinkPin(filter, lock, result), m_lock(*lock)
    {
    }
    // Samples the lock on entry, before the base class runs, so a lock taken inside the base
    // method would not count as held.
    HRESULT SetMediaType(const CMediaType* type) override
    {
        ++typeChanges;
        lockHeldOnChange = HeldByThisThread(m_lock);
        return CSinkPin::SetMediaType(type);
    }

    int typeChanges = 0;
    bool lockHeldOnChange = false;

private:
    // The same lock object that the constructor passes to the base pin, so the check looks at the
    // lock the pin itself works with.
    CCritSec& m_lock;
};

// LockOwner is listed first because base classes are constructed in that order: the lock must
// exist before its address goes to CBaseFilter and then to the pin.
class CLockCheckingSinkFilter : public LockOwner, public CBaseFilter
{
public:
    CLockCheckingSinkFilter()
        : CBaseFilter(L"sink", nullptr, &lock, CLSID_TestSink), pin(this, &lock, &m_result)
    {
    }
    int GetPinCount() override { return 1; }
    CBasePin* GetPin(int index) override { return index == 0 ? &pin : nullptr; }

    CLockCheckingSinkPin pin;

private:
    HRESULT m_result = S_OK;
};

} // namespace

// The agreed type is connection state: a sample's type change takes the
// connection lock, as ConnectionMediaType on a control thread does.
TEST_F(BasePinTest, SampleTypeChangeTakesTheConnectionLock)
{
    TOwned<CLockCheckingSinkFilter> checking(new CLockCheckingSinkFilter);
    ASSERT_EQ(SourcePin()->Connect(&checking->pin, nullptr), S_OK);
    ASSERT_EQ(checking->Run(0), S_OK);
    ASSERT_EQ(source->Run(0), S_OK);
    // Connecting sets the type as well, so later changes are counted from this baseline.
    const int changesOnConnect = checking->pin.typeChanges;

    IMediaSample* sample = nullptr;
    ASSERT_EQ(source->pin.GetDeliveryBuffer(&sample, nullptr, nullptr, 0), S_OK);
    sample->SetActualDataLength(4);
    const CMediaType changed = MakeWaveType(WAVE_FORMAT_PCM, 16, 1, 48000);
    ASSERT_EQ(sample->SetMediaType(const_cast<CMediaType*>(&changed)), S_OK);
    // Rules out that the test thread already owned the lock. The pin's check runs on this same
    // thread inside Deliver, so a true result there means that the delivery path took it.
    EXPECT_FALSE(HeldByThisThread(checking->lock));
    EXPECT_EQ(source->pin.Deliver(sample), S_OK);
    sample->Release();
    EXPECT_EQ(checking->pin.typeChanges, changesOnConnect + 1);
    EXPECT_TRUE(checking->pin.lockHeldOnChange);
    EXPECT_TRUE(checking->pin.CurrentMediaType() == changed);

    // This sink is a local object that TearDown does not know of, so the test stops both filters
    // and clears both ends itself before the sink goes out of scope.
    ASSERT_EQ(source->Stop(), S_OK);
    ASSERT_EQ(checking->Stop(), S_OK);
    source->pin.Disconnect();
    checking->pin.Disconnect();
}

// Sends the stream calls from the source pin and reads them at the sink, so each has crossed the
// pass-through. The segment is also kept on both input pins.
TEST_F(BasePinTest, FlushAndNewSegmentAreForwardedDownstream)
{
    ConnectAll();
    RunAll();
    ASSERT_EQ(source->pin.DeliverBeginFlush(), S_OK);
    EXPECT_TRUE(sink->pin.IsFlushing());
    EXPECT_EQ(source->pin.Push(Bytes(8, 1)), S_FALSE);
    ASSERT_EQ(source->pin.DeliverEndFlush(), S_OK);
    EXPECT_FALSE(sink->pin.IsFlushing());
    ASSERT_EQ(source->pin.DeliverNewSegment(1000, 5000, 1.5), S_OK);
    EXPECT_EQ(source->pin.Push(Bytes(8, 1)), S_OK);

    const SinkRecord& record = sink->pin.record;
    // B and F mark the start and end of the flush, N the new segment and S a sample. No S stands
    // between B and F, because the push made during the flush returned S_FALSE and went no
    // further.
    EXPECT_EQ(record.order, (std::vector<char>{'B', 'F', 'N', 'S'}));
    EXPECT_EQ(record.segmentStart, 1000);
    EXPECT_EQ(record.segmentStop, 5000);
    EXPECT_EQ(record.segmentRate, 1.5);
    EXPECT_EQ(pass->input.CurrentStartTime(), 1000);
    EXPECT_EQ(pass->input.CurrentStopTime(), 5000);
    EXPECT_EQ(pass->input.CurrentRate(), 1.5);
    EXPECT_EQ(sink->pin.CurrentStartTime(), 1000);
}

// An output pin with no peer must fail each delivery call with an error and not use a null peer.
// GetDeliveryBuffer reports E_NOINTERFACE, since without a connection there is no allocator, and
// the others report VFW_E_NOT_CONNECTED.
TEST_F(BasePinTest, DeliveryWithoutAConnection)
{
    // A dummy non-null value that is never dereferenced; the call must overwrite it with null even
    // though it fails.
    IMediaSample* sample = reinterpret_cast<IMediaSample*>(1);
    EXPECT_EQ(pass->output.GetDeliveryBuffer(&sample, nullptr, nullptr, 0), E_NOINTERFACE);
    EXPECT_EQ(sample, nullptr);
    CLooseSample loose;
    EXPECT_EQ(pass->output.Deliver(loose.get()), VFW_E_NOT_CONNECTED);
    EXPECT_EQ(pass->output.DeliverEndOfStream(), VFW_E_NOT_CONNECTED);
    EXPECT_EQ(pass->output.DeliverBeginFlush(), VFW_E_NOT_CONNECTED);
    EXPECT_EQ(pass->output.DeliverEndFlush(), VFW_E_NOT_CONNECTED);
    EXPECT_EQ(pass->output.DeliverNewSegment(0, 1, 1.0), VFW_E_NOT_CONNECTED);
    // an output pin takes no stream calls itself
    EXPECT_EQ(PassOutput()->EndOfStream(), E_UNEXPECTED);
    EXPECT_EQ(PassOutput()->BeginFlush(), E_UNEXPECTED);
    EXPECT_EQ(PassOutput()->EndFlush(), E_UNEXPECTED);
}

// The filter's wish to work in place gives way when the allocator is announced as read-only, since
// writing would alter buffers that belong to someone else. The same allocator is announced twice,
// so the flag is the only difference between the two runs.
TEST_F(BasePinTest, ReadOnlyAllocatorIsNeverProcessedInPlace)
{
    ConnectAll();
    pass->inPlace = true;
    IMemAllocator* allocator = source->pin.Allocator();
    ASSERT_EQ(MemInput(pass->input)->NotifyAllocator(allocator, TRUE), S_OK);
    EXPECT_TRUE(pass->input.IsReadOnly());
    RunAll();
    ASSERT_EQ(source->pin.Push(Bytes(8, 1)), S_OK);
    EXPECT_FALSE(pass->input.lastInPlace);

    // The allocator is announced anew between runs, while nothing is streaming.
    StopAll();
    ASSERT_EQ(MemInput(pass->input)->NotifyAllocator(allocator, FALSE), S_OK);
    EXPECT_FALSE(pass->input.IsReadOnly());
    RunAll();
    ASSERT_EQ(source->pin.Push(Bytes(8, 2)), S_OK);
    EXPECT_TRUE(pass->input.lastInPlace);
    // Two samples arrived, so the read-only one was passed on as well, by copying instead of in
    // place.
    ASSERT_EQ(sink->pin.record.samples.size(), 2u);
    EXPECT_EQ(sink->pin.record.samples[1], Bytes(8, 2));
    EXPECT_EQ(MemInput(pass->input)->NotifyAllocator(nullptr, FALSE), E_POINTER);
}

// Asking twice gives the same allocator, not a new one per call, and each call adds a reference
// that the caller releases. Neither call needs a connection.
TEST_F(BasePinTest, InputPinAllocatorAndRequirements)
{
    IMemAllocator* first = nullptr;
    ASSERT_EQ(MemInput(pass->input)->GetAllocator(&first), S_OK);
    IMemAllocator* second = nullptr;
    ASSERT_EQ(MemInput(pass->input)->GetAllocator(&second), S_OK);
    EXPECT_EQ(first, second);
    first->Release();
    second->Release();
    EXPECT_EQ(MemInput(pass->input)->GetAllocator(nullptr), E_POINTER);
    ALLOCATOR_PROPERTIES properties{};
    EXPECT_EQ(MemInput(pass->input)->GetAllocatorRequirements(&properties), E_NOTIMPL);
}

// S_OK means that Receive may block and S_FALSE that it will not. The transform's answer changes
// on connecting because it is then taken from the sink, which may block.
TEST_F(BasePinTest, ReceiveCanBlockAsksTheDownstreamPins)
{
    // a filter without output pins may block (it renders)
    EXPECT_EQ(MemInput(sink->pin)->ReceiveCanBlock(), S_OK);
    // an output pin that is not connected cannot block
    EXPECT_EQ(MemInput(pass->input)->ReceiveCanBlock(), S_FALSE);
    ConnectAll();
    EXPECT_EQ(MemInput(pass->input)->ReceiveCanBlock(), S_OK);
}

// Pins live inside their filter and share its reference count, so a held pin keeps the filter
// alive. If the filter stands at n, "before" is n+1; the three AddRef calls return n+1, n+2 and
// n+3, and the last Release returns n, which is before - 1.
TEST_F(BasePinTest, PinReferencesAreTheFiltersReferences)
{
    IBaseFilter* filter = pass.get();
    const ULONG before = filter->AddRef();
    filter->Release();
    // before: the count while one more reference was held
    EXPECT_EQ(PassInput()->AddRef(), before);
    EXPECT_EQ(PassOutput()->AddRef(), before + 1);
    EXPECT_EQ(filter->AddRef(), before + 2);
    filter->Release();
    PassOutput()->Release();
    EXPECT_EQ(PassInput()->Release(), before - 1);

    IMemInputPin* memInput = nullptr;
    ASSERT_EQ(PassInput()->QueryInterface(IID_IMemInputPin, reinterpret_cast<void**>(&memInput)), S_OK);
    EXPECT_EQ(memInput, MemInput(pass->input));
    IPin* back = nullptr;
    // Queries back from the second interface and must land on the same IPin pointer, as COM
    // requires of interfaces on one object.
    ASSERT_EQ(memInput->QueryInterface(IID_IPin, reinterpret_cast<void**>(&back)), S_OK);
    EXPECT_EQ(back, PassInput());
    back->Release();
    memInput->Release();
    IUnknown* pinUnknown = nullptr;
    ASSERT_EQ(PassInput()->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&pinUnknown)), S_OK);
    IUnknown* filterUnknown = nullptr;
    ASSERT_EQ(filter->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&filterUnknown)), S_OK);
    // Sharing the count does not make them one object: pin and filter have separate COM
    // identities.
    EXPECT_NE(pinUnknown, filterUnknown);
    pinUnknown->Release();
    filterUnknown->Release();
    EXPECT_EQ(PassOutput()->QueryInterface(IID_IMemInputPin, reinterpret_cast<void**>(&memInput)),
              E_NOINTERFACE);
    EXPECT_EQ(memInput, nullptr);
    // Taking one reference gives the starting figure again, so the queries above left nothing
    // unreleased.
    EXPECT_EQ(filter->AddRef(), before);
    filter->Release();
}

// Creates the helper without an outer object, so it stands alone and its single reference is
// released here. Both the IMediaSeeking and IMediaPosition queries must succeed, even though the
// input pin is unconnected.
TEST_F(BasePinTest, PositionPassThroughAnswersSeekingForTheInputPin)
{
    IUnknown* passThru = nullptr;
    ASSERT_EQ(CreatePosPassThru(nullptr, FALSE, PassInput(), &passThru), S_OK);
    ASSERT_NE(passThru, nullptr);
    IMediaSeeking* seeking = nullptr;
    EXPECT_EQ(passThru->QueryInterface(IID_IMediaSeeking, reinterpret_cast<void**>(&seeking)), S_OK);
    if (seeking != nullptr)
        seeking->Release();
    IMediaPosition* position = nullptr;
    EXPECT_EQ(passThru->QueryInterface(IID_IMediaPosition, reinterpret_cast<void**>(&position)), S_OK);
    if (position != nullptr)
        position->Release();
    passThru->Release();

    EXPECT_EQ(CreatePosPassThru(nullptr, FALSE, PassInput(), nullptr), E_POINTER);
    // Set to a non-null dummy so that the failing call must be what clears it.
    passThru = reinterpret_cast<IUnknown*>(1);
    EXPECT_EQ(CreatePosPassThru(nullptr, FALSE, nullptr, &passThru), E_POINTER);
    EXPECT_EQ(passThru, nullptr);
}

// ---- against the test host's own source and sink ----------------------------------

namespace
{

namespace host = OrvelExt::Testing;

// Holds just the transform and the COM scope; each test builds its own harness around the filter.
// A harness is a local variable, so it is gone before these members are destroyed.
class BasePinHostTest : public ::testing::Test
{
protected:
    host::CComScope com;
    TOwned<CPassThroughFilter> pass{new CPassThroughFilter};
};

// Builds a sample for the host source. A negative start means "no times": both stay unset, and the
// sink then reports VFW_E_SAMPLE_TIME_NOT_SET. Zero is a real start time and is kept.
host::TestSample HostSample(std::vector<BYTE> data, REFERENCE_TIME start, REFERENCE_TIME stop,
                            bool discontinuity)
{
    host::TestSample sample;
    sample.data = std::move(data);
    if (start >= 0)
    {
        sample.start = start;
        sample.stop = stop;
    }
    sample.discontinuity = discontinuity;
    return sample;
}

} // namespace

// Repeats the format check against an independently written source. One filter serves all the
// rows, so each harness must leave it disconnected for the next one.
TEST_F(BasePinHostTest, HostSourceConnectsByMediaType)
{
    struct Row
    {
        const char* name;
        host::CTestMediaType type;
        bool accepted;
    };
    const Row rows[] = {
        {"16-bit stereo", host::MakePcmType(16, 2, 44100), true},
        {"8-bit mono", host::MakePcmType(8, 1, 11025), true},
        {"32-bit float mono", host::MakeFloatType(32, 1, 48000), true},
        {"24-bit", host::MakePcmType(24, 2, 44100), false},
        {"32-bit integer", host::MakePcmType(32, 1, 44100), false},
        {"64-bit float", host::MakeFloatType(64, 2, 44100), false},
        {"six channels", host::MakePcmType(16, 6, 44100), false},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        // Destroyed at the end of each turn, also when "continue" is taken. That parts the filter
        // from the harness's pins, as the two checks after the loop confirm.
        host::CTransformHarness harness(pass.get());
        const HRESULT connected = harness.ConnectInput(row.type);
        EXPECT_EQ(connected, row.accepted ? S_OK : VFW_E_TYPE_NOT_ACCEPTED);
        EXPECT_EQ(pass->input.IsConnected(), row.accepted);
        if (!row.accepted)
            continue;
        // the output agrees on the input's type with a sink that takes any
        ASSERT_EQ(harness.ConnectOutput(), S_OK);
        EXPECT_TRUE(host::SameMediaType(*harness.Sink().ConnectionType(), *row.type));
    }
    EXPECT_FALSE(pass->input.IsConnected());
    EXPECT_FALSE(pass->output.IsConnected());
}

// Shows the exchange from the source's side: the input states no requirements (E_NOTIMPL), offers
// an allocator, and is then notified of that same one as writable.
TEST_F(BasePinHostTest, InputPinOffersItsAllocatorToTheHostSource)
{
    host::CTransformHarness harness(pass.get());
    ASSERT_EQ(harness.ConnectInput(host::MakePcmType(16, 2, 44100)), S_OK);
    const host::AllocatorNegotiation negotiation = harness.Source().Negotiation();
    EXPECT_EQ(negotiation.requirementsResult, E_NOTIMPL);
    EXPECT_EQ(negotiation.getAllocatorResult, S_OK);
    EXPECT_TRUE(negotiation.usedInputAllocator);
    EXPECT_EQ(negotiation.notifyResult, S_OK);
    EXPECT_EQ(pass->input.Allocator(), harness.Source().Allocator().Get());
    EXPECT_FALSE(pass->input.IsReadOnly());
}

// The request carries the sink's 4 buffers of 2048 bytes at alignment 8. The granted size is
// nevertheless at least 4096, because the pass-through raises the size to its own minimum while
// count and alignment stay as asked.
TEST_F(BasePinHostTest, OutputPinAgreesOnTheHostSinksAllocator)
{
    host::CTransformHarness harness(pass.get());
    harness.Sink().SetAllocatorRequirements(ALLOCATOR_PROPERTIES{4, 2048, 8, 0});
    ASSERT_EQ(harness.Connect(host::MakePcmType(16, 2, 44100)), S_OK);
    EXPECT_EQ(pass->output.asked.cBuffers, 4);
    EXPECT_EQ(pass->output.asked.cbBuffer, 2048);
    EXPECT_EQ(pass->output.asked.cbAlign, 8);
    ASSERT_NE(pass->output.Allocator(), nullptr);
    // Offered and notified are compared separately: the first shows whose allocator it is, the
    // second that the sink was told of the choice.
    EXPECT_EQ(harness.Sink().OfferedAllocator().Get(), pass->output.Allocator());
    EXPECT_EQ(harness.Sink().NotifiedAllocator().Get(), pass->output.Allocator());
    EXPECT_FALSE(harness.Sink().NotifiedReadOnly());
    ALLOCATOR_PROPERTIES actual{};
    ASSERT_EQ(pass->output.Allocator()->GetProperties(&actual), S_OK);
    EXPECT_EQ(actual.cBuffers, 4);
    EXPECT_GE(actual.cbBuffer, 4096);
    EXPECT_EQ(actual.cbAlign, 8);
}

// The empty offer proves that the allocator did not come from the sink, yet the sink must still be
// notified of the one in use.
TEST_F(BasePinHostTest, OutputPinUsesAnAllocatorOfItsOwnWhenTheSinkOffersNone)
{
    host::CTransformHarness harness(pass.get());
    harness.Sink().SetAllocatorOffer(host::EAllocatorOffer::None);
    ASSERT_EQ(harness.Connect(host::MakePcmType(16, 2, 44100)), S_OK);
    ASSERT_NE(pass->output.Allocator(), nullptr);
    EXPECT_EQ(harness.Sink().NotifiedAllocator().Get(), pass->output.Allocator());
    EXPECT_FALSE(harness.Sink().OfferedAllocator());
}

TEST_F(BasePinHostTest, HostSamplesReachTheHostSinkThenEndOfStream)
{
    host::CTransformHarness harness(pass.get());
    ASSERT_EQ(harness.Connect(host::MakePcmType(16, 2, 44100)), S_OK);
    ASSERT_EQ(harness.Run(), S_OK);
    // The counters show that starting activates the input pin and runs the output pin once each.
    // The checks after Stop expect one deactivation on each pin.
    EXPECT_EQ(pass->input.calls.active, 1);
    EXPECT_EQ(pass->output.calls.run, 1);
    ASSERT_EQ(harness.Source().Push(HostSample(Bytes(40, 10), 0, 1000, true)), S_OK);
    ASSERT_EQ(harness.Source().Push(HostSample(Bytes(20, 20), 1000, 1500, false)), S_OK);
    // The start of -1 leaves this sample untimed, which the sink's third time result confirms.
    ASSERT_EQ(harness.Source().Push(HostSample(Bytes(12, 30), -1, -1, false)), S_OK);
    ASSERT_EQ(harness.Source().PushEndOfStream(), S_OK);

    const std::vector<host::ReceivedSample> samples = harness.Sink().Samples();
    ASSERT_EQ(samples.size(), 3u);
    EXPECT_EQ(samples[0].data, Bytes(40, 10));
    EXPECT_EQ(samples[1].data, Bytes(20, 20));
    EXPECT_EQ(samples[2].data, Bytes(12, 30));
    EXPECT_EQ(samples[0].timeResult, S_OK);
    EXPECT_EQ(samples[0].start, 0);
    EXPECT_EQ(samples[0].stop, 1000);
    EXPECT_TRUE(samples[0].discontinuity);
    EXPECT_EQ(samples[1].start, 1000);
    EXPECT_EQ(samples[1].stop, 1500);
    EXPECT_FALSE(samples[1].discontinuity);
    EXPECT_EQ(samples[2].timeResult, VFW_E_SAMPLE_TIME_NOT_SET);
    using E = host::ESinkEvent;
    EXPECT_EQ(harness.Sink().Events(), (std::vector<E>{E::Sample, E::Sample, E::Sample, E::EndOfStream}));
    EXPECT_EQ(harness.Source().Push(HostSample(Bytes(4, 1), -1, -1, false)), VFW_E_SAMPLE_REJECTED_EOS);
    // Still three: the sample pushed after end of stream was refused at the transform and did not
    // reach the sink.
    EXPECT_EQ(harness.Sink().SampleCount(), 3u);

    ASSERT_EQ(harness.Stop(), S_OK);
    EXPECT_EQ(pass->input.calls.inactive, 1);
    EXPECT_EQ(pass->output.calls.inactive, 1);
}

TEST_F(BasePinHostTest, FlushAndNewSegmentReachTheHostSink)
{
    host::CTransformHarness harness(pass.get());
    ASSERT_EQ(harness.Connect(host::MakeFloatType(32, 2, 48000)), S_OK);
    ASSERT_EQ(harness.Run(), S_OK);
    ASSERT_EQ(harness.Source().PushBeginFlush(), S_OK);
    // Refused with S_FALSE in mid-flush, which is why only one sample event appears in the list
    // below, after the new segment.
    EXPECT_EQ(harness.Source().Push(HostSample(Bytes(8, 1), -1, -1, false)), S_FALSE);
    ASSERT_EQ(harness.Source().PushEndFlush(), S_OK);
    ASSERT_EQ(harness.Source().PushNewSegment(250, 9000, 0.5), S_OK);
    ASSERT_EQ(harness.Source().Push(HostSample(Bytes(8, 2), -1, -1, false)), S_OK);

    using E = host::ESinkEvent;
    EXPECT_EQ(harness.Sink().Events(),
              (std::vector<E>{E::BeginFlush, E::EndFlush, E::NewSegment, E::Sample}));
    const std::vector<host::NewSegmentCall> segments = harness.Sink().NewSegments();
    ASSERT_EQ(segments.size(), 1u);
    EXPECT_EQ(segments[0].start, 250);
    EXPECT_EQ(segments[0].stop, 9000);
    EXPECT_EQ(segments[0].rate, 0.5);
}

// The filter asks for in-place work in both rows, so the read-only flag decides. The data arrives
// equal either way; what differs is whether the sink receives the very sample object the source
// pushed or another one filled by copying.
TEST_F(BasePinHostTest, ReadOnlyHostAllocatorIsNotProcessedInPlace)
{
    struct Row
    {
        const char* name;
        bool readOnly;
    };
    const Row rows[] = {{"writable", false}, {"read-only", true}};
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        pass->inPlace = true;
        host::CTransformHarness harness(pass.get());
        host::AllocatorRequest request;
        request.readOnly = row.readOnly;
        // Must be set before Connect, as the source passes the read-only flag on when it notifies
        // the input of the allocator.
        harness.Source().SetAllocatorRequest(request);
        ASSERT_EQ(harness.Connect(host::MakePcmType(16, 1, 44100)), S_OK);
        EXPECT_EQ(pass->input.IsReadOnly(), row.readOnly);
        ASSERT_EQ(harness.Run(), S_OK);
        ASSERT_EQ(harness.Source().Push(HostSample(Bytes(16, 5), -1, -1, false)), S_OK);
        const std::vector<host::ReceivedSample> samples = harness.Sink().Samples();
        ASSERT_EQ(samples.size(), 1u);
        EXPECT_EQ(samples[0].data, Bytes(16, 5));
        EXPECT_EQ(pass->input.lastInPlace, !row.readOnly);
        // Compares object identity, not content: the pointers are equal when the sample was
        // forwarded in place and differ when a second buffer was used.
        EXPECT_EQ(samples[0].sample == harness.Source().LastPushedSample(), !row.readOnly);
    }
}

namespace
{

// An outer object over an aggregated position pass-through.
class CSeekingOuter : public IUnknown
{
public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override
    {
        if (iid == IID_IUnknown)
        {
            *out = this;
            AddRef();
            return S_OK;
        }
        return inner != nullptr ? inner->QueryInterface(iid, out) : E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return static_cast<ULONG>(++references); }
    ULONG STDMETHODCALLTYPE Release() override { return static_cast<ULONG>(--references); }

    long references = 1;
    // Held without counting through this object; the test sets it and clears it again.
    IUnknown* inner = nullptr;
};

} // namespace

// In aggregation, interfaces handed out by the inner object count on the outer one. The count goes
// 1, then 2 with the seeking interface, 3 with the identity pointer, and back to 1 after the two
// releases.
TEST_F(BasePinTest, AggregatedPositionPassThruCountsOnTheOuterObject)
{
    CSeekingOuter outer;
    IUnknown* inner = nullptr;
    // The pointer returned is the inner object's own IUnknown, which does not delegate. It is used
    // to query the inner object directly and later to release it.
    ASSERT_EQ(CreatePosPassThru(&outer, FALSE, PassInput(), &inner), S_OK);
    outer.inner = inner;
    EXPECT_EQ(outer.references, 1);
    IMediaSeeking* seeking = nullptr;
    ASSERT_EQ(inner->QueryInterface(IID_IMediaSeeking, reinterpret_cast<void**>(&seeking)), S_OK);
    // the interface's references are the outer object's
    EXPECT_EQ(outer.references, 2);
    IUnknown* identity = nullptr;
    ASSERT_EQ(seeking->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&identity)), S_OK);
    // Asking the inner interface for IUnknown must lead to the outer object; otherwise a client
    // could tell the two apart.
    EXPECT_EQ(identity, static_cast<IUnknown*>(&outer));
    identity->Release();
    seeking->Release();
    EXPECT_EQ(outer.references, 1);
    // Cleared before the inner object goes, so that no query can be forwarded to a released
    // pointer.
    outer.inner = nullptr;
    inner->Release();
}

// Here the source sends a prepared script while the test waits, in contrast to the tests that push
// from their own thread. Ten samples and an end marker must arrive complete and in order.
TEST_F(BasePinHostTest, StreamingThreadDeliversEveryBufferThenEndOfStream)
{
    host::CTransformHarness harness(pass.get());
    ASSERT_EQ(harness.Connect(host::MakePcmType(16, 2, 44100)), S_OK);
    std::vector<host::TestSample> script;
    // Each sample gets its own data seed and time span. Sample 3, for example, uses seed 48 and
    // runs from 300 to 400. The largest seed is 9 * 16 = 144, which still fits in a BYTE.
    for (int i = 0; i < 10; ++i)
        script.push_back(HostSample(Bytes(32, static_cast<BYTE>(i * 16)), i * 100, i * 100 + 100, i == 0));
    harness.Source().SetScript(script, true);
    ASSERT_EQ(harness.Run(), S_OK);
    // Both waits come before the sink's record is read, so the checks see the finished stream.
    // They are fatal on failure, since comparing a partial record would only add misleading
    // errors.
    ASSERT_TRUE(harness.Source().WaitForScript(10000));
    ASSERT_TRUE(harness.Sink().WaitForEndOfStream(1));
    EXPECT_EQ(harness.Source().ScriptResult(), S_OK);

    const std::vector<host::ReceivedSample> samples = harness.Sink().Samples();
    ASSERT_EQ(samples.size(), 10u);
    for (size_t i = 0; i < samples.size(); ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(samples[i].data, Bytes(32, static_cast<BYTE>(i * 16)));
        EXPECT_EQ(samples[i].start, static_cast<REFERENCE_TIME>(i * 100));
    }
    const std::vector<host::ESinkEvent> events = harness.Sink().Events();
    // back() on an empty vector is undefined, so the test ends here if no event was recorded.
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back(), host::ESinkEvent::EndOfStream);
    EXPECT_EQ(harness.Sink().EndOfStreamCount(), 1u);
    ASSERT_EQ(harness.Stop(), S_OK);
}
