// The test host checked on its own, where a fault of it would mislead the
// tests of the filter: the formats it builds, a sink that refuses a type
// really refuses it, what is pushed is what the sink records, allocator
// negotiation, and the sink's stream states.

#include "OrvelExt/TestHost/ComScope.h"
#include "OrvelExt/TestHost/RunState.h"
#include "OrvelExt/TestHost/SinkFilter.h"
#include "OrvelExt/TestHost/SourceFilter.h"
#include "OrvelExt/TestHost/TestAllocator.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace
{

using namespace OrvelExt::Testing;

// Every test starts with its own unconnected source and sink, so no setting, count or recorded
// sample carries over from one test to the next.
class TestHostTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(SUCCEEDED(m_com.Result()));
        m_source = CTestSourceFilter::Create(MakePcmType(16, 2, 44100));
        m_sink = CTestSinkFilter::Create();
    }
    void TearDown() override
    {
        // Both filters have to stop before their pins let go: Disconnect answers VFW_E_NOT_STOPPED
        // on a pin whose filter is still paused. The disconnects matter too, because connected
        // pins hold each other's filters and the pair would otherwise keep itself alive.
        StopFilter(m_sink->AsFilter());
        StopFilter(m_source->AsFilter());
        m_source->OutputPin()->Disconnect();
        m_sink->InputPin()->Disconnect();
    }

    // Connects source to sink and pauses both, downstream first.
    HRESULT ConnectAndPause(const CTestMediaType& type)
    {
        // The first failing step decides the result and the later ones are skipped. The sink is
        // paused ahead of the source because a stopped sink turns samples away with
        // VFW_E_WRONG_STATE.
        HRESULT hr = m_source->ConnectTo(m_sink->InputPin(), type);
        if (SUCCEEDED(hr))
            hr = PauseFilter(m_sink->AsFilter());
        if (SUCCEEDED(hr))
            hr = PauseFilter(m_source->AsFilter());
        return hr;
    }

    // Declared first and so destroyed last: members go in reverse order, which lets both smart
    // pointers release their filters while COM is still initialised.
    CComScope m_com;
    TComPtr<CTestSourceFilter> m_source;
    TComPtr<CTestSinkFilter> m_sink;
};

// ---- formats ----------------------------------------------------------------

struct FormatRow
{
    const char* name;
    // The builders share one signature (bits, channels, rate), so a row can name its builder as a
    // plain function pointer.
    CTestMediaType (*make)(WORD, WORD, DWORD);
    WORD bits;
    WORD channels;
    DWORD rate;
    WORD tag;
    // Bytes in one frame, channels * bits / 8: 24-bit stereo gives 2 * 24 / 8 = 6.
    WORD blockAlign;
    // Either 18, the bytes of a plain WAVEFORMATEX, or 40, the bytes of a WAVEFORMATEXTENSIBLE.
    ULONG formatSize;
    GUID subtype;
};

TEST(TestHostFormatTest, BuildersGiveTheWaveFormatOfTheirArguments)
{
    const FormatRow rows[] = {
        {"pcm8 mono", MakePcmType, 8, 1, 22050, WAVE_FORMAT_PCM, 1, 18, MEDIASUBTYPE_PCM},
        {"pcm16 stereo", MakePcmType, 16, 2, 44100, WAVE_FORMAT_PCM, 4, 18, MEDIASUBTYPE_PCM},
        {"pcm24 stereo", MakePcmType, 24, 2, 48000, WAVE_FORMAT_PCM, 6, 18, MEDIASUBTYPE_PCM},
        {"pcm32 mono", MakePcmType, 32, 1, 96000, WAVE_FORMAT_PCM, 4, 18, MEDIASUBTYPE_PCM},
        {"float32 stereo", MakeFloatType, 32, 2, 44100, WAVE_FORMAT_IEEE_FLOAT, 8, 18,
         MEDIASUBTYPE_IEEE_FLOAT},
        {"float64 mono", MakeFloatType, 64, 1, 44100, WAVE_FORMAT_IEEE_FLOAT, 8, 18, MEDIASUBTYPE_IEEE_FLOAT},
        {"ext pcm16 stereo", MakeExtensiblePcmType, 16, 2, 48000, 0xFFFE, 4, 40, MEDIASUBTYPE_PCM},
        {"ext pcm8 mono", MakeExtensiblePcmType, 8, 1, 8000, 0xFFFE, 1, 40, MEDIASUBTYPE_PCM},
        {"ext float32 stereo", MakeExtensibleFloatType, 32, 2, 44100, 0xFFFE, 8, 40, MEDIASUBTYPE_IEEE_FLOAT},
    };
    for (const FormatRow& row : rows)
    {
        SCOPED_TRACE(row.name);
        const CTestMediaType type = row.make(row.bits, row.channels, row.rate);
        EXPECT_EQ(type->majortype, MEDIATYPE_Audio);
        EXPECT_EQ(type->subtype, row.subtype);
        EXPECT_EQ(type->formattype, FORMAT_WaveFormatEx);
        EXPECT_FALSE(type->bTemporalCompression);
        // Fatal on purpose: the checks below read the block as a wave format, and a shorter block
        // would be read past its end.
        ASSERT_EQ(type->cbFormat, row.formatSize);
        const WAVEFORMATEX* format = type.WaveFormat();
        ASSERT_NE(format, nullptr);
        EXPECT_EQ(format->wFormatTag, row.tag);
        EXPECT_EQ(format->nChannels, row.channels);
        EXPECT_EQ(format->nSamplesPerSec, row.rate);
        EXPECT_EQ(format->wBitsPerSample, row.bits);
        EXPECT_EQ(format->nBlockAlign, row.blockAlign);
        // For 16-bit stereo at 44100 this is 44100 * 4 = 176400 bytes a second.
        EXPECT_EQ(format->nAvgBytesPerSec, row.rate * row.blockAlign);
        // cbSize counts just the bytes that follow the 18-byte base structure: 0 for the plain
        // formats, 40 - 18 = 22 for the extensible ones.
        EXPECT_EQ(format->cbSize, row.formatSize - 18);
        // Only this tag promises the longer structure, so the cast is made under it alone. The
        // real sample format then sits in SubFormat, which has to agree with the subtype of the
        // media type.
        if (row.tag == 0xFFFE)
        {
            const auto* extensible = reinterpret_cast<const WAVEFORMATEXTENSIBLE*>(format);
            EXPECT_EQ(extensible->Samples.wValidBitsPerSample, row.bits);
            EXPECT_EQ(extensible->SubFormat, row.subtype);
            // One mask bit for each channel: 0x1 for mono, 0x3 for stereo.
            EXPECT_EQ(extensible->dwChannelMask, row.channels == 1 ? 0x1u : 0x3u);
        }
    }
}

TEST(TestHostFormatTest, CopiesAreDeepAndCompareEqual)
{
    const CTestMediaType original = MakePcmType(16, 2, 44100);
    CTestMediaType copy = original;
    // Different addresses show that the format block was duplicated. The equality below must
    // therefore come from the contents of the blocks, not from their pointers.
    EXPECT_NE(copy->pbFormat, original->pbFormat);
    EXPECT_TRUE(SameMediaType(*copy, *original));
    CTestMediaType other = MakePcmType(16, 2, 48000);
    EXPECT_FALSE(SameMediaType(*other, *original));
    // Assignment is checked apart from copy construction because the target already owns a format,
    // the 48000 one, which has to be replaced.
    other = copy;
    EXPECT_TRUE(SameMediaType(*other, *original));
}

// ---- connection -------------------------------------------------------------

TEST_F(TestHostTest, SinkThatAcceptsOneTypeRefusesAnother)
{
    m_sink->AcceptOnly({MakePcmType(16, 2, 44100)});
    // A refusal is S_FALSE, which still passes SUCCEEDED, so callers have to compare with S_OK.
    EXPECT_EQ(m_sink->InputPin()->QueryAccept(MakePcmType(16, 2, 48000).Get()), S_FALSE);
    EXPECT_EQ(m_sink->InputPin()->QueryAccept(MakePcmType(16, 2, 44100).Get()), S_OK);

    // Mono differs from the accepted type in the channel count alone. The refusal must leave both
    // ends unconnected, not just the one that asked.
    EXPECT_EQ(m_source->ConnectTo(m_sink->InputPin(), MakePcmType(16, 1, 44100)), VFW_E_TYPE_NOT_ACCEPTED);
    EXPECT_FALSE(m_source->IsConnected());
    EXPECT_FALSE(m_sink->IsConnected());
    // One, although the sink also refused a type at QueryAccept above: only attempts to connect
    // are counted.
    EXPECT_EQ(m_sink->RefusedConnections(), 1u);

    // The same pair connects right after the refusal, so a failed attempt leaves nothing behind
    // that blocks the next.
    EXPECT_EQ(m_source->ConnectTo(m_sink->InputPin(), MakePcmType(16, 2, 44100)), S_OK);
    EXPECT_TRUE(m_source->IsConnected());
    EXPECT_TRUE(m_sink->IsConnected());
    EXPECT_TRUE(SameMediaType(*m_sink->ConnectionType(), *MakePcmType(16, 2, 44100)));
    EXPECT_EQ(m_sink->ConnectedPin().Get(), m_source->OutputPin());
}

TEST_F(TestHostTest, SinkPredicateDecidesAcceptance)
{
    // The predicate reads the format block without checking it, which holds because each type
    // offered in this test carries a wave format. It looks at the channel count alone, so the
    // float type passes as soon as it is mono.
    m_sink->AcceptWhen([](const AM_MEDIA_TYPE& type)
                       { return reinterpret_cast<const WAVEFORMATEX*>(type.pbFormat)->nChannels == 1; });
    EXPECT_EQ(m_source->ConnectTo(m_sink->InputPin(), MakeFloatType(32, 2, 44100)), VFW_E_TYPE_NOT_ACCEPTED);
    EXPECT_EQ(m_source->ConnectTo(m_sink->InputPin(), MakeFloatType(32, 1, 44100)), S_OK);
}

TEST_F(TestHostTest, ConnectWithoutTypeUsesTheOfferedOne)
{
    m_source->SetOfferedType(MakeExtensiblePcmType(16, 2, 48000));
    // With no type argument the offered type decides. It was replaced one line earlier, so the
    // 44100 type given to Create in SetUp must not show up here.
    ASSERT_EQ(m_source->ConnectTo(m_sink->InputPin()), S_OK);
    EXPECT_TRUE(SameMediaType(*m_sink->ConnectionType(), *MakeExtensiblePcmType(16, 2, 48000)));

    AM_MEDIA_TYPE type{};
    ASSERT_EQ(m_source->OutputPin()->ConnectionMediaType(&type), S_OK);
    EXPECT_TRUE(SameMediaType(type, *MakeExtensiblePcmType(16, 2, 48000)));
    // ConnectionMediaType fills a plain structure with a format block that the caller owns.
    // AM_MEDIA_TYPE has no destructor, so without this call the block would leak.
    FreeMediaTypeContents(type);
}

TEST_F(TestHostTest, ConnectionNeedsStoppedFiltersAndOnlyOnce)
{
    ASSERT_EQ(PauseFilter(m_source->AsFilter()), S_OK);
    // The sink is stopped at this point; a paused source alone is enough to refuse the connection.
    EXPECT_EQ(m_source->ConnectTo(m_sink->InputPin(), MakePcmType(16, 2, 44100)), VFW_E_NOT_STOPPED);
    ASSERT_EQ(StopFilter(m_source->AsFilter()), S_OK);

    ASSERT_EQ(m_source->ConnectTo(m_sink->InputPin(), MakePcmType(16, 2, 44100)), S_OK);
    // Asking again for the very same pin and type is still an error, not a silent success.
    EXPECT_EQ(m_source->ConnectTo(m_sink->InputPin(), MakePcmType(16, 2, 44100)), VFW_E_ALREADY_CONNECTED);

    ASSERT_EQ(PauseFilter(m_sink->AsFilter()), S_OK);
    // The refused Disconnect leaves the pins connected; TearDown stops the filters and then
    // repeats it.
    EXPECT_EQ(m_sink->InputPin()->Disconnect(), VFW_E_NOT_STOPPED);
}

TEST_F(TestHostTest, PinsAnswerDirectionIdentityAndFilter)
{
    // Starts with the value opposite to the expected one, so the check fails if QueryDirection
    // returns S_OK without writing. The sink's query below gains the same proof, as the variable
    // then holds PINDIR_OUTPUT.
    PIN_DIRECTION direction = PINDIR_INPUT;
    EXPECT_EQ(m_source->OutputPin()->QueryDirection(&direction), S_OK);
    EXPECT_EQ(direction, PINDIR_OUTPUT);
    EXPECT_EQ(m_sink->InputPin()->QueryDirection(&direction), S_OK);
    EXPECT_EQ(direction, PINDIR_INPUT);

    EXPECT_EQ(FindPinByDirection(m_sink->AsFilter(), PINDIR_INPUT).Get(), m_sink->InputPin());
    EXPECT_FALSE(FindPinByDirection(m_sink->AsFilter(), PINDIR_OUTPUT));
    TComPtr<IPin> found;
    EXPECT_EQ(m_source->FindPin(L"Out", found.Receive()), S_OK);
    EXPECT_EQ(found.Get(), m_source->OutputPin());
    EXPECT_EQ(m_source->FindPin(L"In", found.Receive()), VFW_E_NOT_FOUND);

    PIN_INFO info{};
    ASSERT_EQ(m_sink->InputPin()->QueryPinInfo(&info), S_OK);
    EXPECT_EQ(info.pFilter, m_sink->AsFilter());
    // QueryPinInfo hands out the filter with a reference added for the caller. Without this
    // release the sink would never be freed.
    info.pFilter->Release();
    EXPECT_EQ(m_sink->GetMiscFlags(), static_cast<ULONG>(AM_FILTER_MISC_FLAGS_IS_RENDERER));
}

// ---- allocators -------------------------------------------------------------

TEST_F(TestHostTest, SourceUsesTheAllocatorTheSinkOffers)
{
    // In order: 3 buffers, 8192 bytes each, alignment 4, no prefix. The source below wants just 1
    // buffer of 1024 bytes, so the expected 3 and 8192 can only come from the sink.
    m_sink->SetAllocatorRequirements(ALLOCATOR_PROPERTIES{3, 8192, 4, 0});
    AllocatorRequest request;
    request.buffers = 1;
    request.bufferSize = 1024;
    request.readOnly = true;
    m_source->SetAllocatorRequest(request);
    ASSERT_EQ(m_source->ConnectTo(m_sink->InputPin(), MakePcmType(16, 2, 44100)), S_OK);

    const AllocatorNegotiation negotiation = m_source->Negotiation();
    EXPECT_EQ(negotiation.requirementsResult, S_OK);
    EXPECT_TRUE(negotiation.usedInputAllocator);
    EXPECT_EQ(negotiation.asked.cBuffers, 3);
    EXPECT_EQ(negotiation.asked.cbBuffer, 8192);
    EXPECT_EQ(negotiation.asked.cbAlign, 4);
    // An allocator may grant more than it was asked for, hence a lower bound instead of equality.
    EXPECT_GE(negotiation.actual.cbBuffer, 8192);
    // The allocator that the sink offered, the one it was told about and the one the source keeps
    // must be a single object; otherwise samples would come from an allocator that the sink does
    // not know.
    EXPECT_EQ(m_sink->OfferedAllocator().Get(), m_source->Allocator().Get());
    EXPECT_EQ(m_sink->NotifiedAllocator().Get(), m_source->Allocator().Get());
    EXPECT_TRUE(m_sink->NotifiedReadOnly());
}

TEST_F(TestHostTest, SourceFallsBackToItsOwnAllocator)
{
    struct Row
    {
        const char* name;
        EAllocatorOffer offer;
        EAllocatorChoice choice;
    };
    // Each row takes a different side as the cause: the sink has nothing to offer, or the source
    // does not want what is offered.
    const Row rows[] = {
        {"sink offers none", EAllocatorOffer::None, EAllocatorChoice::InputPinFirst},
        {"source wants its own", EAllocatorOffer::System, EAllocatorChoice::OwnOnly},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        // New filters for each row, since the fixture's pair would carry the settings and the
        // connection of the row before.
        TComPtr<CTestSourceFilter> source = CTestSourceFilter::Create();
        TComPtr<CTestSinkFilter> sink = CTestSinkFilter::Create();
        sink->SetAllocatorOffer(row.offer);
        AllocatorRequest request;
        request.choice = row.choice;
        source->SetAllocatorRequest(request);
        ASSERT_EQ(source->ConnectTo(sink->InputPin(), MakePcmType(16, 2, 44100)), S_OK);
        EXPECT_FALSE(source->Negotiation().usedInputAllocator);
        // No requirements were set on this sink, and E_NOTIMPL reports that. It does not stop the
        // negotiation: the connection above still succeeded.
        EXPECT_EQ(source->Negotiation().requirementsResult, E_NOTIMPL);
        ASSERT_TRUE(source->Allocator());
        EXPECT_EQ(sink->NotifiedAllocator().Get(), source->Allocator().Get());
        EXPECT_FALSE(sink->NotifiedReadOnly());
        // TearDown knows only the fixture's filters. Left connected, these two would hold each
        // other and outlive the loop.
        source->OutputPin()->Disconnect();
        sink->InputPin()->Disconnect();
    }
}

// ---- the host's own allocator ----------------------------------------------

TEST(TestAllocatorTest, FollowsTheAllocatorContract)
{
    CComScope com;
    TComPtr<CTestAllocator> allocator = CTestAllocator::Create(false);
    TComPtr<IMediaSample> sample;
    // Without properties there is no size to allocate, so Commit has to fail before SetProperties
    // has succeeded.
    EXPECT_EQ(allocator->Commit(), VFW_E_SIZENOTSET);
    // One buffer of 64 bytes with alignment 3, which is not a power of two and is refused. The
    // same request passes once the alignment is 16.
    ALLOCATOR_PROPERTIES request{1, 64, 3, 0};
    ALLOCATOR_PROPERTIES actual{};
    EXPECT_EQ(allocator->SetProperties(&request, &actual), VFW_E_BADALIGN);
    request.cbAlign = 16;
    ASSERT_EQ(allocator->SetProperties(&request, &actual), S_OK);
    EXPECT_EQ(actual.cBuffers, 1);
    EXPECT_EQ(actual.cbBuffer, 64);
    // Setting the properties is not enough: buffers are handed out only between Commit and
    // Decommit.
    EXPECT_EQ(allocator->GetBuffer(sample.Receive(), nullptr, nullptr, 0), VFW_E_NOT_COMMITTED);

    ASSERT_EQ(allocator->Commit(), S_OK);
    // The properties are fixed while the allocator is committed, even when the request is
    // identical to the one in force.
    EXPECT_EQ(allocator->SetProperties(&request, &actual), VFW_E_ALREADY_COMMITTED);
    // Set before GetBuffer so that the memory arrives with a known pattern; all 64 bytes are
    // compared with it below.
    allocator->SetFillByte(0xCD);
    ASSERT_EQ(allocator->GetBuffer(sample.Receive(), nullptr, nullptr, 0), S_OK);
    EXPECT_EQ(allocator->Outstanding(), 1u);
    BYTE* memory = nullptr;
    ASSERT_EQ(sample->GetPointer(&memory), S_OK);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(memory) % 16, 0u);
    EXPECT_EQ(std::vector<BYTE>(memory, memory + 64), std::vector<BYTE>(64, 0xCD));
    // One byte more than the 64 that the buffer holds.
    EXPECT_EQ(sample->SetActualDataLength(65), VFW_E_BUFFER_OVERFLOW);
    REFERENCE_TIME start = 5;
    REFERENCE_TIME stop = 0;
    // A null stop sets the start alone. GetTime then answers with a success code other than S_OK,
    // and the start reads back as 5.
    sample->SetTime(&start, nullptr);
    EXPECT_EQ(sample->GetTime(&start, &stop), VFW_S_NO_STOP_TIME);
    EXPECT_EQ(start, 5);
    // This allocator was created with false, so its samples do not expose the silence interface.
    EXPECT_FALSE(QueryAs<OrvelExt::DirectShow::IMediaSampleSilence>(
        sample.Get(), OrvelExt::DirectShow::IID_IMediaSampleSilence));

    TComPtr<IMediaSample> second;
    // The only buffer is still held by sample. With AM_GBF_NOWAIT the call gives up at once; the
    // next one blocks, and the wait limit of 20 turns what would be an endless wait into the same
    // VFW_E_TIMEOUT.
    EXPECT_EQ(allocator->GetBuffer(second.Receive(), nullptr, nullptr, AM_GBF_NOWAIT), VFW_E_TIMEOUT);
    allocator->SetWaitLimit(20);
    EXPECT_EQ(allocator->GetBuffer(second.Receive(), nullptr, nullptr, 0), VFW_E_TIMEOUT);
    // Dropping the last reference is what returns the buffer to the allocator; there is no
    // separate call for it.
    sample.Reset();
    EXPECT_EQ(allocator->Outstanding(), 0u);
    EXPECT_TRUE(allocator->WaitForAllReturned(0));
    // a sample handed out again starts afresh
    ASSERT_EQ(allocator->GetBuffer(second.Receive(), nullptr, nullptr, 0), S_OK);
    // The start time of 5 was set on this same buffer in its first use and must be gone, just as
    // the data length is back at the full 64.
    EXPECT_EQ(second->GetTime(&start, &stop), VFW_E_SAMPLE_TIME_NOT_SET);
    EXPECT_EQ(second->GetActualDataLength(), 64);
    // Counts the two successful GetBuffer calls; the refused and timed-out ones do not add to it.
    EXPECT_EQ(allocator->HandedOut(), 2u);
    // an outstanding sample keeps its allocator
    EXPECT_EQ(allocator->Decommit(), S_OK);
    // The raw pointer stays valid after the Reset only because second still refers to the
    // allocator. False from the wait shows that this sample is still out. Once second is reset,
    // raw must not be used.
    CTestAllocator* raw = allocator.Get();
    allocator.Reset();
    EXPECT_FALSE(raw->WaitForAllReturned(0));
    second.Reset();
}

TEST_F(TestHostTest, SilenceFlagTravelsOnHostSamples)
{
    AllocatorRequest request;
    // The silence flag needs samples that carry the extra interface, so the source is told to use
    // the host's allocator and to equip its samples with it.
    request.choice = EAllocatorChoice::HostOwn;
    request.hostSamplesWithSilence = true;
    m_source->SetAllocatorRequest(request);
    ASSERT_EQ(ConnectAndPause(MakePcmType(16, 2, 44100)), S_OK);
    ASSERT_TRUE(m_source->HostAllocator());
    EXPECT_EQ(m_sink->NotifiedAllocator().Get(), m_source->Allocator().Get());

    TestSample silent;
    silent.data = {0, 0, 0, 0};
    silent.silence = true;
    TestSample loud;
    loud.data = {1, 2, 3, 4};
    loud.silence = false;
    TestSample plain;
    plain.data = {5, 6, 7, 8};
    ASSERT_EQ(m_source->Push(silent), S_OK);
    ASSERT_EQ(m_source->Push(loud), S_OK);
    ASSERT_EQ(m_source->Push(plain), S_OK);
    const std::vector<ReceivedSample> samples = m_sink->Samples();
    ASSERT_EQ(samples.size(), 3u);
    EXPECT_EQ(samples[0].silence, std::optional<bool>(true));
    // The record has three states: true, false, and empty for a sample without the interface. An
    // explicit false is therefore checked as a value, not as a missing one.
    EXPECT_EQ(samples[1].silence, std::optional<bool>(false));
    // a sample handed out again is not silent
    EXPECT_EQ(samples[2].silence, std::optional<bool>(false));
    EXPECT_EQ(m_source->HostAllocator()->HandedOut(), 3u);
    // Nothing is outstanding once the pushes have returned, so the sink's records are copies and
    // hold no buffer back.
    EXPECT_EQ(m_source->HostAllocator()->Outstanding(), 0u);
}

TEST_F(TestHostTest, SamplesWithoutTheSilenceInterfaceRecordNone)
{
    ASSERT_EQ(ConnectAndPause(MakePcmType(16, 2, 44100)), S_OK);
    TestSample plain;
    plain.data = {1, 2, 3, 4};
    ASSERT_EQ(m_source->Push(plain), S_OK);
    // Empty rather than false: the sink could not ask, which differs from being told that the
    // sample is not silent.
    EXPECT_EQ(m_sink->Samples().at(0).silence, std::nullopt);
    TestSample silent = plain;
    silent.silence = true;
    // The flag cannot be carried by these samples, so Push fails instead of dropping it, and the
    // sink's count stays at 1.
    EXPECT_EQ(m_source->Push(silent), E_NOINTERFACE);
    EXPECT_EQ(m_sink->SampleCount(), 1u);
}

TEST_F(TestHostTest, SinkCanOfferTheHostAllocator)
{
    // The second argument gives the samples the silence interface; the silent push below relies on
    // it.
    m_sink->SetAllocatorOffer(EAllocatorOffer::Host, true);
    ASSERT_EQ(ConnectAndPause(MakePcmType(16, 2, 44100)), S_OK);
    ASSERT_TRUE(m_sink->HostAllocator());
    EXPECT_TRUE(m_source->Negotiation().usedInputAllocator);
    // The cast brings the host allocator to the interface that the source holds, so that two
    // pointers of the same kind are compared.
    EXPECT_EQ(m_source->Allocator().Get(), static_cast<IMemAllocator*>(m_sink->HostAllocator().Get()));
    EXPECT_TRUE(m_sink->HostAllocator()->IsCommitted());
    TestSample silent;
    silent.data = {0, 0, 0, 0};
    silent.silence = true;
    ASSERT_EQ(m_source->Push(silent), S_OK);
    EXPECT_EQ(m_sink->Samples().at(0).silence, std::optional<bool>(true));
    // A limit of 0 makes this a plain question: are all the buffers back right now?
    EXPECT_TRUE(m_sink->HostAllocator()->WaitForAllReturned(0));
}

// ---- streaming --------------------------------------------------------------

TEST_F(TestHostTest, PushedSamplesArriveAsPushed)
{
    ASSERT_EQ(ConnectAndPause(MakePcmType(16, 2, 44100)), S_OK);

    TestSample timed;
    // Four 16-bit values make 8 bytes, two stereo frames. They include both ends of the range, so
    // a changed sign or a clipped value would show.
    timed.data = ToBytes(std::vector<int16_t>{1, -1, 32767, -32768});
    timed.start = 1000;
    timed.stop = 2000;
    timed.discontinuity = true;
    timed.syncPoint = true;
    TestSample startOnly;
    startOnly.data = ToBytes(std::vector<int16_t>{5, 6});
    startOnly.start = 2000;
    startOnly.preroll = true;
    TestSample untimed;
    untimed.data = ToBytes(std::vector<int16_t>{7, 8, 9, 10, 11, 12});
    // The 12 bytes are three frames of 4; a length of 10 cuts the third in half. The sink has to
    // record exactly those 10 bytes, neither rounded to a frame nor filled up to 12.
    untimed.actualLength = 10; // not a whole number of frames

    ASSERT_EQ(m_source->Push(timed), S_OK);
    ASSERT_EQ(m_source->Push(startOnly), S_OK);
    ASSERT_EQ(m_source->Push(untimed), S_OK);

    const std::vector<ReceivedSample> samples = m_sink->Samples();
    ASSERT_EQ(samples.size(), 3u);

    EXPECT_EQ(samples[0].data, timed.data);
    EXPECT_EQ(samples[0].actualLength, 8);
    EXPECT_EQ(samples[0].timeResult, S_OK);
    EXPECT_EQ(samples[0].start, 1000);
    EXPECT_EQ(samples[0].stop, 2000);
    EXPECT_TRUE(samples[0].discontinuity);
    EXPECT_TRUE(samples[0].syncPoint);
    EXPECT_FALSE(samples[0].preroll);

    EXPECT_EQ(samples[1].data, startOnly.data);
    // A sample with a start alone is told apart from one without times by its result code, so the
    // stop is not compared here.
    EXPECT_EQ(samples[1].timeResult, VFW_S_NO_STOP_TIME);
    EXPECT_EQ(samples[1].start, 2000);
    EXPECT_FALSE(samples[1].discontinuity);
    EXPECT_FALSE(samples[1].syncPoint);
    EXPECT_TRUE(samples[1].preroll);

    EXPECT_EQ(samples[2].actualLength, 10);
    EXPECT_EQ(samples[2].data, std::vector<BYTE>(untimed.data.begin(), untimed.data.begin() + 10));
    EXPECT_EQ(samples[2].timeResult, VFW_E_SAMPLE_TIME_NOT_SET);
    // The first sample had this flag and the second had preroll. Neither may stick to a later
    // sample that leaves them unset.
    EXPECT_FALSE(samples[2].discontinuity);
    EXPECT_FALSE(samples[2].preroll);

    for (const ReceivedSample& sample : samples)
    {
        // The size is the capacity of the buffer, not the payload: even the sample of 4 bytes
        // reports at least 4096.
        EXPECT_GE(sample.size, 4096);
        EXPECT_EQ(sample.allocator, m_source->Allocator().Get());
    }
    EXPECT_EQ(samples[2].sample, m_source->LastPushedSample());
}

TEST_F(TestHostTest, FormatChangeTravelsWithTheSample)
{
    ASSERT_EQ(ConnectAndPause(MakePcmType(16, 2, 44100)), S_OK);
    TestSample changed;
    changed.data = {1, 2, 3, 4};
    // The type rides on this one sample while the connection was made with 44100.
    changed.mediaType = MakePcmType(16, 2, 48000);
    TestSample plain;
    plain.data = {5, 6, 7, 8};
    ASSERT_EQ(m_source->Push(changed), S_OK);
    ASSERT_EQ(m_source->Push(plain), S_OK);
    const std::vector<ReceivedSample> samples = m_sink->Samples();
    ASSERT_EQ(samples.size(), 2u);
    EXPECT_TRUE(samples[0].hasMediaType);
    EXPECT_TRUE(SameMediaType(*samples[0].mediaType, *MakePcmType(16, 2, 48000)));
    // The next sample carries no type. A change is announced once, so a receiver has to remember
    // it, and a reused sample must not bring the old type along.
    EXPECT_FALSE(samples[1].hasMediaType);
}

TEST_F(TestHostTest, PushFailsClearlyWithoutConnectionOrRoom)
{
    TestSample sample;
    sample.data = {1, 2, 3, 4};
    EXPECT_EQ(m_source->Push(sample), VFW_E_NOT_CONNECTED);
    EXPECT_EQ(m_source->PushEndOfStream(), VFW_E_NOT_CONNECTED);

    ASSERT_EQ(ConnectAndPause(MakePcmType(16, 2, 44100)), S_OK);
    TestSample tooLarge;
    // One byte more than the negotiated buffer holds. The source refuses it itself, which is why
    // the sink's count stays at 0.
    tooLarge.data.assign(m_source->Negotiation().actual.cbBuffer + 1, 0);
    EXPECT_EQ(m_source->Push(tooLarge), E_INVALIDARG);
    EXPECT_EQ(m_sink->SampleCount(), 0u);
}

TEST_F(TestHostTest, SinkRejectsSamplesOutsideTheStream)
{
    ASSERT_EQ(m_source->ConnectTo(m_sink->InputPin(), MakePcmType(16, 2, 44100)), S_OK);
    // the source commits its allocator when paused; the sink stays stopped
    ASSERT_EQ(PauseFilter(m_source->AsFilter()), S_OK);
    TestSample sample;
    sample.data = {1, 2, 3, 4};
    // First of three refusals. The source can already get a buffer, so the error comes from the
    // stopped sink and not from the allocator.
    EXPECT_EQ(m_source->Push(sample), VFW_E_WRONG_STATE);

    ASSERT_EQ(PauseFilter(m_sink->AsFilter()), S_OK);
    EXPECT_EQ(m_source->Push(sample), S_OK);
    EXPECT_EQ(m_source->PushBeginFlush(), S_OK);
    // During a flush the sample is dropped with S_FALSE, which is not a failure code; a caller
    // that tests only for failure would miss it.
    EXPECT_EQ(m_source->Push(sample), S_FALSE);
    EXPECT_EQ(m_source->PushEndFlush(), S_OK);
    EXPECT_EQ(m_source->PushNewSegment(10, 20, 1.5), S_OK);
    EXPECT_EQ(m_source->Push(sample), S_OK);
    EXPECT_EQ(m_source->PushEndOfStream(), S_OK);
    EXPECT_EQ(m_source->Push(sample), VFW_E_SAMPLE_REJECTED_EOS);

    EXPECT_EQ(m_sink->SampleCount(), 2u);
    // The sample before the pause, the one inside the flush and the one after the end of stream.
    // They appear neither in the sample count nor in the events.
    EXPECT_EQ(m_sink->RejectedSamples(), 3u);
    EXPECT_EQ(m_sink->Events(),
              (std::vector<ESinkEvent>{ESinkEvent::Sample, ESinkEvent::BeginFlush, ESinkEvent::EndFlush,
                                       ESinkEvent::NewSegment, ESinkEvent::Sample, ESinkEvent::EndOfStream}));
    const std::vector<NewSegmentCall> segments = m_sink->NewSegments();
    ASSERT_EQ(segments.size(), 1u);
    EXPECT_EQ(segments[0].start, 10);
    EXPECT_EQ(segments[0].stop, 20);
    // Exact comparison works because 1.5 has an exact binary form.
    EXPECT_EQ(segments[0].rate, 1.5);

    // a flush ends the end-of-stream state, and so does a stop
    EXPECT_EQ(m_source->PushBeginFlush(), S_OK);
    EXPECT_EQ(m_source->PushEndFlush(), S_OK);
    EXPECT_EQ(m_source->Push(sample), S_OK);
    EXPECT_EQ(m_source->PushEndOfStream(), S_OK);
    CFilterChain chain({m_source->AsFilter(), m_sink->AsFilter()});
    // The stream is at its end again here, so the push after the pause succeeds only if the stop
    // cleared that state.
    ASSERT_EQ(chain.Stop(), S_OK);
    ASSERT_EQ(chain.Pause(), S_OK);
    EXPECT_EQ(m_source->Push(sample), S_OK);
    // Both ends of stream are counted, so neither the flush nor the stop resets the counter.
    EXPECT_EQ(m_sink->EndOfStreamCount(), 2u);
}

TEST_F(TestHostTest, SinkReturnsTheConfiguredReceiveResult)
{
    ASSERT_EQ(ConnectAndPause(MakePcmType(16, 2, 44100)), S_OK);
    m_sink->SetReceiveResult(S_FALSE);
    TestSample sample;
    sample.data = {1, 2, 3, 4};
    EXPECT_EQ(m_source->Push(sample), S_FALSE);
    // The sample is recorded although S_FALSE goes back to the source. The configured result
    // changes the answer, not the recording, unlike a sample dropped in a flush.
    EXPECT_EQ(m_sink->SampleCount(), 1u);
}

TEST_F(TestHostTest, WaitsEndWhenTheirTimeRunsOut)
{
    ASSERT_EQ(ConnectAndPause(MakePcmType(16, 2, 44100)), S_OK);
    EXPECT_FALSE(m_sink->WaitForSamples(1, 20));
    EXPECT_FALSE(m_sink->WaitForEndOfStream(1, 20));
    // Zero samples are there already, so the wait succeeds even with no time to spend.
    EXPECT_TRUE(m_sink->WaitForSamples(0, 0));
}

TEST_F(TestHostTest, ScriptPlaysOnTheSourceThreadWhenRunning)
{
    std::vector<TestSample> script;
    for (int16_t i = 0; i < 5; ++i)
    {
        TestSample sample;
        // One stereo frame for each sample: for i = 2 the values are 2 and -2, with times 200 to
        // 300. Each sample differs, so a lost or swapped one is noticed.
        sample.data = ToBytes(std::vector<int16_t>{i, static_cast<int16_t>(-i)});
        sample.start = i * 100;
        sample.stop = (i + 1) * 100;
        script.push_back(sample);
    }
    // Set before the filters run, since the source's thread plays the script on its own from then
    // on. The true asks for an end of stream after the last sample.
    m_source->SetScript(script, true);
    m_source->SetWaitForBuffers(true);
    ASSERT_EQ(m_source->ConnectTo(m_sink->InputPin(), MakePcmType(16, 2, 44100)), S_OK);
    CFilterChain chain({m_source->AsFilter(), m_sink->AsFilter()});
    ASSERT_EQ(chain.Run(), S_OK);

    ASSERT_TRUE(m_sink->WaitForEndOfStream(1));
    // Both waits are needed: the sink can see the end of stream before the source's thread has
    // finished, and the script's result is read only after that.
    ASSERT_TRUE(m_source->WaitForScript(CTestSinkFilter::kDefaultWaitMs));
    EXPECT_EQ(m_source->ScriptResult(), S_OK);
    EXPECT_EQ(m_source->ScriptPushed(), 5u);
    const std::vector<ReceivedSample> samples = m_sink->Samples();
    ASSERT_EQ(samples.size(), 5u);
    for (size_t i = 0; i < samples.size(); ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(samples[i].data, script[i].data);
        EXPECT_EQ(samples[i].start, static_cast<REFERENCE_TIME>(i) * 100);
    }
    EXPECT_EQ(m_sink->Events().back(), ESinkEvent::EndOfStream);
    // outside a graph there is nobody to tell
    EXPECT_EQ(m_sink->CompletionsSent(), 0u);
}

TEST_F(TestHostTest, StopEndsAScriptWaitingForABuffer)
{
    // one buffer, held by the test: the script's first push waits for it
    AllocatorRequest request;
    request.buffers = 1;
    request.choice = EAllocatorChoice::HostOwn;
    m_source->SetAllocatorRequest(request);
    TestSample sample;
    sample.data = {1, 2, 3, 4};
    m_source->SetScript({sample, sample}, true);
    ASSERT_EQ(m_source->ConnectTo(m_sink->InputPin(), MakePcmType(16, 2, 44100)), S_OK);
    // Pausing commits the allocator without starting the script, which gives the test time to take
    // the only buffer first.
    ASSERT_EQ(PauseFilter(m_source->AsFilter()), S_OK);
    TComPtr<IMediaSample> held;
    ASSERT_EQ(m_source->HostAllocator()->GetBuffer(held.Receive(), nullptr, nullptr, 0), S_OK);
    CFilterChain chain({m_source->AsFilter(), m_sink->AsFilter()});
    ASSERT_EQ(chain.Run(), S_OK);
    // Still unfinished after the wait, so the script really is blocked on the buffer when Stop
    // comes.
    EXPECT_FALSE(m_source->WaitForScript(50));

    ASSERT_EQ(chain.Stop(), S_OK);
    // A wait of 0 shows that Stop returns only after the script has ended. The blocked request was
    // woken by the decommit, hence VFW_E_NOT_COMMITTED and no sample pushed, although held still
    // keeps the buffer.
    ASSERT_TRUE(m_source->WaitForScript(0));
    EXPECT_EQ(m_source->ScriptResult(), VFW_E_NOT_COMMITTED);
    EXPECT_EQ(m_source->ScriptPushed(), 0u);
    EXPECT_EQ(m_sink->SampleCount(), 0u);
}

TEST_F(TestHostTest, FiltersAreFreedWhenTheLastReferenceGoes)
{
    ASSERT_EQ(ConnectAndPause(MakePcmType(16, 2, 44100)), S_OK);
    // Stopped first because the pins refuse to disconnect while their filters are paused.
    CFilterChain({m_source->AsFilter(), m_sink->AsFilter()}).Stop();
    // each connected pin holds its peer's filter
    EXPECT_GT(m_source->ReferenceCount(), 1);
    EXPECT_GT(m_sink->ReferenceCount(), 1);
    // Each pin gives up only its own hold on the other filter, so both have to be disconnected.
    ASSERT_EQ(m_source->OutputPin()->Disconnect(), S_OK);
    ASSERT_EQ(m_sink->InputPin()->Disconnect(), S_OK);
    // The one reference left is the fixture's own pointer; a higher count would mean a leak.
    EXPECT_EQ(m_source->ReferenceCount(), 1);
    EXPECT_EQ(m_sink->ReferenceCount(), 1);
}

} // namespace
