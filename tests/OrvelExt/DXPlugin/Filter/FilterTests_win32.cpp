/*
 * Drives a CDXPlug filter through its COM faces, mostly set up between the source and the sink of
 * a transform harness. A streaming test connects the pins, pauses so that samples are taken,
 * pushes buffers at the source and then reads what the sink recorded: samples, events and
 * segments. The spy block behind the filter counts process calls and frames, so a test can also
 * see how a buffer was split. The concurrency tests park a delivery downstream, run the host's
 * call on a second thread and release the delivery before any assertion can leave the test. The
 * last two tests build the filter by hand over a real equalizer block instead of the spy.
 */
#include "BlockingPin_win32.h"
#include "FilterTestSupport.h"

#include "OrvelExt/TestHost/ComScope.h"
#include "OrvelExt/TestHost/MediaTypes.h"
#include "OrvelExt/TestHost/TransformHarness.h"

#include "PluginsFilters/StereoTonvar.h"
#include "Support/PrivateBytes_win32.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <functional>
#include <future>
#include <memory>
#include <thread>
#include <vector>

namespace OrvelExt::DXPlugin::Testing
{
namespace
{

using OrvelExt::Testing::AllocatorRequest;
using OrvelExt::Testing::CComScope;
using OrvelExt::Testing::CTestMediaType;
using OrvelExt::Testing::CTransformHarness;
using OrvelExt::Testing::ESinkEvent;
using OrvelExt::Testing::MakeExtensiblePcmType;
using OrvelExt::Testing::MakeFloatType;
using OrvelExt::Testing::MakePcmType;
using OrvelExt::Testing::QueryAs;
using OrvelExt::Testing::TComPtr;
using OrvelExt::Testing::TestSample;
using OrvelExt::Testing::ToBytes;

constexpr uint32_t kRate = 44100;

// A frame position as a media time (100-nanosecond units) that converts back
// to the same frame at kRate.
REFERENCE_TIME FrameTime(int64_t frame)
{
    // Rounding to the nearest unit leaves an error of at most half a unit, about 0.0022 frames at
    // 44100 Hz. Frame 200 is 45351.47 units and is stored as 45351, which is 199.998 frames, so
    // the way back has to round to the nearest frame too; truncation would give 199.
    return REFERENCE_TIME(std::llround(double(frame) * 1e7 / double(kRate)));
}

// frames stereo float frames of a constant non-silent value.
TestSample FloatSample(int frames, float value = 0.5f)
{
    // Two interleaved channels of 4-byte floats make 8 bytes a frame, so 256 frames are 2048 bytes
    // and 1024 frames are 8192. The buffer size limits in the tests below rest on this figure.
    // Start, stop and the discontinuity mark keep the defaults of TestSample unless the caller
    // sets them.
    TestSample sample;
    sample.data = ToBytes(std::vector<float>(size_t(frames) * 2, value));
    return sample;
}

// Member order matters here, because members are destroyed in reverse: the harness goes first,
// then the filter, then the configuration the filter points to, and the COM scope last. A new
// member that holds COM references belongs after m_com.
class FilterTest : public ::testing::Test
{
protected:
    // A fatal failure here keeps the test body from running, so no test goes on without COM.
    void SetUp() override { ASSERT_TRUE(SUCCEEDED(m_com.Result())); }
    void TearDown() override
    {
        // The harness was built on the filter's raw pointer and is taken down while this reference
        // still keeps the filter alive. Tests that watch the filter's lifetime use the same order.
        m_harness.reset();
        m_filter.Reset();
    }

    // A new filter (and harness around it) over a spy block.
    void Create(int channels = 2, int tail = 0)
    {
        // Tests with a table call Create once per row, so the old pair is dropped here in the same
        // order as in TearDown. The assertions below leave just this function when they fail,
        // which is why callers wrap the call in ASSERT_NO_FATAL_FAILURE.
        m_harness.reset();
        m_filter.Reset();
        HRESULT result = E_FAIL;
        m_filter = CreateTestFilter(m_config, result, &m_plug, &m_block, channels, tail);
        ASSERT_EQ(S_OK, result);
        ASSERT_TRUE(m_filter);
        m_harness = std::make_unique<CTransformHarness>(m_filter.Get());
    }

    // QueryAccept answers a refusal with S_FALSE, which is a success code. Compare the result with
    // S_OK or S_FALSE; SUCCEEDED would be true for both.
    HRESULT Accepts(IPin* pin, const CTestMediaType& type) { return pin->QueryAccept(type.Get()); }

    CComScope m_com;
    CNoFilesConfig m_config;
    TComPtr<IBaseFilter> m_filter;
    // m_plug and m_block are plain pointers for inspection and hold no reference. They are good
    // for as long as something else keeps the filter alive, so tests that release it themselves
    // set both to null.
    CDXPlug* m_plug = nullptr;
    CSpyBlock* m_block = nullptr;
    std::unique_ptr<CTransformHarness> m_harness;
};

// ---- interfaces -----------------------------------------------------------------

TEST_F(FilterTest, IDispatchIsRefused)
{
    ASSERT_NO_FATAL_FAILURE(Create());
    // Starts out non-null, so that the null check shows QueryInterface cleared the pointer on
    // refusal, as COM requires, and did not just leave it alone.
    void* object = reinterpret_cast<void*>(1);
    EXPECT_EQ(E_NOINTERFACE, m_filter->QueryInterface(IID_IDispatch, &object));
    EXPECT_EQ(nullptr, object);
}

// COM identity: a query for IID_IUnknown has to give the same pointer from whichever face it is
// asked. A face implemented by an inner object that answers for itself would fail the comparison,
// or the way back to IBaseFilter.
TEST_F(FilterTest, EveryFaceHasTheFilterIdentity)
{
    ASSERT_NO_FATAL_FAILURE(Create());
    TComPtr<IUnknown> identity = QueryAs<IUnknown>(m_filter.Get(), IID_IUnknown);
    ASSERT_TRUE(identity);
    const IID faces[] = {IID_IBaseFilter,
                         IID_IMediaFilter,
                         IID_IPersist,
                         IID_IPersistStream,
                         IID_ISpecifyPropertyPages,
                         IID_IAMovieSetup,
                         __uuidof(IMediaParams),
                         __uuidof(IMediaParamInfo),
                         __uuidof(IMediaParamsSetUICallback),
                         __uuidof(IMediaParamsUICallback),
                         DirectShow::IID_IStaticFilterPreset,
                         DirectShow::IID_IDXCustomData};
    for (size_t i = 0; i < sizeof(faces) / sizeof(faces[0]); ++i)
    {
        SCOPED_TRACE(i);
        // The face is held as a plain IUnknown, which works for all listed interfaces because each
        // begins with the three IUnknown methods. A failed query ends the test at this row, and
        // the trace gives its index in the table.
        TComPtr<IUnknown> face = QueryAs<IUnknown>(m_filter.Get(), faces[i]);
        ASSERT_TRUE(face);
        TComPtr<IUnknown> back = QueryAs<IUnknown>(face.Get(), IID_IUnknown);
        EXPECT_EQ(identity.Get(), back.Get());
        // and back to the filter from the face
        EXPECT_TRUE(QueryAs<IBaseFilter>(face.Get(), IID_IBaseFilter));
    }
}

// A host that keeps an automation face after releasing the filter still
// reaches a live filter; the face's last release ends it.
TEST_F(FilterTest, AnAutomationFaceKeepsTheFilterAlive)
{
    ASSERT_NO_FATAL_FAILURE(Create());
    TComPtr<IMediaParamsUICallback> callback =
        QueryAs<IMediaParamsUICallback>(m_filter.Get(), __uuidof(IMediaParamsUICallback));
    ASSERT_TRUE(callback);
    // The harness goes before the count is taken, so that references and objects of its own cannot
    // blur the comparison. From here on the filter hangs on m_filter and the callback face.
    m_harness.reset();
    const LONG withFilter = DirectShow::CUnknown::GetObjectCount();
    m_filter.Reset();
    m_plug = nullptr;
    m_block = nullptr;
    EXPECT_EQ(withFilter, DirectShow::CUnknown::GetObjectCount());
    DWORD index = 1;
    MP_DATA value = 0.5f;
    // This call runs after the filter's own reference is gone and goes to host parameter 1, the
    // one the envelope test below calls "Gain". It shows that the face still reaches working code,
    // where the object count alone would show just that nothing was destroyed.
    EXPECT_EQ(S_OK, callback->ParamsChanged(&index, 1, &value));
    callback.Reset();
    // Compares with less-than because more than one counted object may go with the filter, and the
    // test does not depend on how many.
    EXPECT_LT(DirectShow::CUnknown::GetObjectCount(), withFilter);
}

// The graph asks the output pin for seeking; the pass-through object behind
// it must not keep the filter alive once the host has let go of both.
TEST_F(FilterTest, SeekingOnTheOutputPinLetsTheFilterGo)
{
    // Taken before Create, so the final count must come all the way back to it. A reference cycle
    // between the pin and its pass-through object would leave the count higher although the host
    // has released everything.
    const LONG before = DirectShow::CUnknown::GetObjectCount();
    ASSERT_NO_FATAL_FAILURE(Create());
    {
        // The block around this ends the references to the pin and to both seeking faces before
        // the filter is released. Held any longer, they would rightly keep the filter alive and
        // the count could not return to its start.
        const TComPtr<IUnknown> output = QueryAs<IUnknown>(m_harness->FilterOutput(), IID_IPin);
        ASSERT_TRUE(output);
        for (const IID& iid : {IID_IMediaSeeking, IID_IMediaPosition})
        {
            TComPtr<IUnknown> seeking = QueryAs<IUnknown>(output.Get(), iid);
            ASSERT_TRUE(seeking);
            // the pin's face: back to the pin
            EXPECT_TRUE(QueryAs<IPin>(seeking.Get(), IID_IPin));
        }
    }
    m_harness.reset();
    m_filter.Reset();
    m_plug = nullptr;
    m_block = nullptr;
    // the filter with its pins and everything it made is gone
    EXPECT_EQ(before, DirectShow::CUnknown::GetObjectCount());
}

// Covers the answers a host reads before it connects anything, including the null pointer and
// index limits. Pin indices run from 0 to 1, and both neighbours, 2 and -1, have to give null
// instead of reading past the pins.
TEST_F(FilterTest, ClassPagesAndPins)
{
    ASSERT_NO_FATAL_FAILURE(Create());
    CLSID classId = GUID_NULL;
    EXPECT_EQ(S_OK, m_filter->GetClassID(&classId));
    EXPECT_TRUE(classId == kTestFilterClassID);
    EXPECT_EQ(E_POINTER, m_filter->GetClassID(nullptr));

    TComPtr<ISpecifyPropertyPages> pages = QueryAs<ISpecifyPropertyPages>(m_filter.Get());
    ASSERT_TRUE(pages);
    CAUUID list{};
    ASSERT_EQ(S_OK, pages->GetPages(&list));
    ASSERT_EQ(1u, list.cElems);
    EXPECT_TRUE(list.pElems[0] == kTestPageClassID);
    // GetPages hands the array over in task memory, and the caller frees it.
    CoTaskMemFree(list.pElems);
    EXPECT_EQ(E_POINTER, pages->GetPages(nullptr));

    EXPECT_EQ(2, m_plug->GetPinCount());
    EXPECT_EQ(nullptr, m_plug->GetPin(2));
    EXPECT_EQ(nullptr, m_plug->GetPin(-1));
    TComPtr<IPin> input;
    TComPtr<IPin> output;
    // FindPin returns a counted reference, taken over by the smart pointers. The names are the pin
    // ids by which a saved graph finds its pins again, so changing them affects more than this
    // test.
    EXPECT_EQ(S_OK, m_filter->FindPin(L"Input", input.Receive()));
    EXPECT_EQ(S_OK, m_filter->FindPin(L"Output", output.Receive()));
    // Compares addresses: the filter has to hand back the very record it was constructed with, not
    // an equal copy.
    EXPECT_EQ(&kTestFilterSetup, m_plug->GetSetupData());
}

TEST_F(FilterTest, SynthFacesOnlyWithTheRegistryKey)
{
    // A run that ended before the delete at the bottom leaves the key in the registry, and the
    // first half of the test would then fail. The result is ignored because the key is normally
    // absent.
    RegDeleteKeyW(HKEY_CLASSES_ROOT, kTestSynthKey);
    ASSERT_NO_FATAL_FAILURE(Create());
    EXPECT_FALSE(m_plug->IsRegisteredSynth());
    EXPECT_FALSE(QueryAs<DirectShow::IMfxSoftSynth>(m_filter.Get(), DirectShow::IID_IMfxSoftSynth));
    EXPECT_FALSE(QueryAs<DirectShow::IMfxInputPort>(m_filter.Get(), DirectShow::IID_IMfxInputPort));

    HKEY key = nullptr;
    ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExW(HKEY_CLASSES_ROOT, kTestSynthKey, 0, nullptr, 0, KEY_ALL_ACCESS,
                                             nullptr, &key, nullptr));
    RegCloseKey(key);
    // The filter is created anew once the key exists, so the test does not ask a living filter to
    // notice a registry change. The same three questions are then expected to give the opposite
    // answers.
    ASSERT_NO_FATAL_FAILURE(Create());
    EXPECT_TRUE(m_plug->IsRegisteredSynth());
    EXPECT_TRUE(QueryAs<DirectShow::IMfxSoftSynth>(m_filter.Get(), DirectShow::IID_IMfxSoftSynth));
    EXPECT_TRUE(QueryAs<DirectShow::IMfxInputPort>(m_filter.Get(), DirectShow::IID_IMfxInputPort));
    EXPECT_EQ(ERROR_SUCCESS, RegDeleteKeyW(HKEY_CLASSES_ROOT, kTestSynthKey));
}

// A test that crashes ends at once: the prefix the tests run in starts no
// crash debugger, which would wait until the test's timeout.
TEST(TestPrefix, StartsNoCrashDebugger)
{
    wchar_t debugger[512] = {};
    // The size is in bytes, not characters: 1024 on entry for 512 wide characters. RegGetValueW
    // makes sure that a string it returns is terminated, so the comparison below can read it as it
    // is.
    DWORD bytes = sizeof(debugger);
    const LONG read =
        RegGetValueW(HKEY_LOCAL_MACHINE, L"Software\\Microsoft\\Windows NT\\CurrentVersion\\AeDebug",
                     L"Debugger", RRF_RT_REG_SZ, nullptr, debugger, &bytes);
    ASSERT_EQ(ERROR_SUCCESS, read);
    EXPECT_STREQ(L"", debugger);
}

// ---- media types ----------------------------------------------------------------

struct TypeRow
{
    const char* name;
    CTestMediaType type;
    // The channel count the spy block is built with. It is fixed at construction, which is why the
    // loop needs a new filter for each row.
    int blockChannels;
    bool accepted;
};

// Each row is asked in two ways: QueryAccept on the input pin, and a real connection through both
// pins. The two have to agree, because a host may use either to find out whether a format works.
TEST_F(FilterTest, StreamFormatsOnBothPins)
{
    const TypeRow rows[] = {
        {"pcm 16 stereo", MakePcmType(16, 2, kRate), 2, true},
        {"pcm 8 stereo", MakePcmType(8, 2, kRate), 2, true},
        {"extensible 16 stereo", MakeExtensiblePcmType(16, 2, kRate), 2, true},
        {"extensible 8 stereo", MakeExtensiblePcmType(8, 2, kRate), 2, true},
        {"float 32 stereo", MakeFloatType(32, 2, kRate), 2, true},
        {"pcm 16 mono", MakePcmType(16, 1, kRate), 1, true},
        {"pcm 8 mono", MakePcmType(8, 1, kRate), 1, true},
        {"float 32 mono", MakeFloatType(32, 1, kRate), 1, true},
        // the processor holds the channel count to the block's
        {"mono on a stereo block", MakePcmType(16, 1, kRate), 2, false},
        {"pcm 24", MakePcmType(24, 2, kRate), 2, false},
        {"pcm 32", MakePcmType(32, 2, kRate), 2, false},
        {"extensible 24", MakeExtensiblePcmType(24, 2, kRate), 2, false},
        {"float 64", MakeFloatType(64, 2, kRate), 2, false},
        {"extensible float 32", OrvelExt::Testing::MakeExtensibleFloatType(32, 2, kRate), 2, false},
    };
    for (const TypeRow& row : rows)
    {
        SCOPED_TRACE(row.name);
        ASSERT_NO_FATAL_FAILURE(Create(row.blockChannels));
        EXPECT_EQ(row.accepted ? S_OK : S_FALSE, Accepts(m_harness->FilterInput(), row.type));
        const HRESULT connected = m_harness->Connect(row.type, &row.type);
        if (row.accepted)
        {
            EXPECT_EQ(S_OK, connected);
            EXPECT_TRUE(m_harness->Sink().IsConnected());
            EXPECT_EQ(S_OK, Accepts(m_harness->FilterOutput(), row.type));
        }
        else
        {
            // Connecting reports a refusal as a failure code, unlike the S_FALSE of QueryAccept.
            // The input is then connected with 16-bit PCM in the block's own channel count,
            // because an output pin without an input connection refuses everything and its answer
            // would say nothing about the row's format.
            EXPECT_TRUE(FAILED(connected));
            // the output pin refuses it too, with any input
            ASSERT_EQ(S_OK, m_harness->ConnectInput(MakePcmType(16, row.blockChannels, kRate)));
            EXPECT_EQ(S_FALSE, Accepts(m_harness->FilterOutput(), row.type));
        }
        m_harness->Disconnect();
    }
}

TEST_F(FilterTest, MalformedFormatsAreRefused)
{
    ASSERT_NO_FATAL_FAILURE(Create());
    CTestMediaType badAlignment = MakePcmType(16, 2, kRate);
    WAVEFORMATEX wave = *badAlignment.WaveFormat();
    // A 16-bit stereo frame takes 2 * 16 / 8 = 4 bytes, so an alignment of 3 contradicts the
    // channel count and bit depth next to it.
    wave.nBlockAlign = 3;
    badAlignment.SetFormat(&wave, sizeof(wave));
    CTestMediaType noRate = MakePcmType(16, 2, kRate);
    wave = *noRate.WaveFormat();
    wave.nSamplesPerSec = 0;
    noRate.SetFormat(&wave, sizeof(wave));
    CTestMediaType shortBlock = MakePcmType(16, 2, kRate);
    shortBlock.SetFormat(&wave, 16);
    CTestMediaType video = MakePcmType(16, 2, kRate);
    video.Get()->majortype = MEDIATYPE_Video;
    CTestMediaType compressed = MakePcmType(16, 2, kRate);
    compressed.Get()->bTemporalCompression = TRUE;
    const std::pair<const char*, CTestMediaType*> rows[] = {{"block alignment", &badAlignment},
                                                            {"rate 0", &noRate},
                                                            {"short format block", &shortBlock},
                                                            {"video", &video},
                                                            {"temporal compression", &compressed}};
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.first);
        EXPECT_EQ(S_FALSE, Accepts(m_harness->FilterInput(), *row.second));
    }
    // Asks the filter directly, without the pin in between: a null type is an error of the caller
    // and gives E_POINTER, not the S_FALSE of a type that was looked at and refused.
    EXPECT_EQ(E_POINTER, m_plug->CheckPinType(nullptr, true));
}

TEST_F(FilterTest, OutputMustMatchTheInput)
{
    const std::pair<const char*, CTestMediaType> rows[] = {
        {"another rate", MakePcmType(16, 2, 48000)},
        {"another channel count", MakePcmType(16, 1, kRate)},
        {"another bit depth", MakePcmType(8, 2, kRate)},
        {"float against integer", MakeFloatType(32, 2, kRate)},
        {"extensible against pcm", MakeExtensiblePcmType(16, 2, kRate)},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.first);
        // A block with 2 channels would refuse the mono type for its channel count alone, as the
        // row "mono on a stereo block" above shows. Built with 0, it still takes the stereo input,
        // so a fixed count of 2 cannot be what makes the output refuse mono.
        ASSERT_NO_FATAL_FAILURE(Create(row.first == std::string("another channel count") ? 0 : 2));
        ASSERT_EQ(S_OK, m_harness->ConnectInput(MakePcmType(16, 2, kRate)));
        EXPECT_EQ(S_FALSE, Accepts(m_harness->FilterOutput(), row.second));
        EXPECT_TRUE(FAILED(m_harness->ConnectOutput(&row.second)));
        EXPECT_FALSE(m_harness->Sink().IsConnected());
    }
    // without an input connection the output pin takes nothing
    ASSERT_NO_FATAL_FAILURE(Create());
    // This is the type the input accepted in the rows above, so the refusal comes from the missing
    // input connection and not from the format.
    EXPECT_EQ(S_FALSE, Accepts(m_harness->FilterOutput(), MakePcmType(16, 2, kRate)));
}

// Lets the pins settle on a type without a proposal from the test, then checks that the agreed
// wave format equals the input's byte for byte.
TEST_F(FilterTest, OutputOffersTheInputFormat)
{
    ASSERT_NO_FATAL_FAILURE(Create());
    const CTestMediaType type = MakePcmType(16, 2, kRate);
    ASSERT_EQ(S_OK, m_harness->ConnectInput(type));
    // the pins agree on a type of their own
    ASSERT_EQ(S_OK, m_harness->ConnectOutput());
    const CTestMediaType agreed = m_harness->Sink().ConnectionType();
    ASSERT_NE(nullptr, agreed.WaveFormat());
    EXPECT_EQ(0, std::memcmp(agreed.WaveFormat(), type.WaveFormat(), sizeof(WAVEFORMATEX)));

    DirectShow::CMediaType suggested;
    EXPECT_EQ(S_OK, m_plug->OutputPin().GetMediaType(0, &suggested));
    // VFW_S_NO_MORE_ITEMS is a success code. A caller that walks the list with SUCCEEDED would not
    // stop at the end, so the exact value matters, and a negative index has to be told apart from
    // it as an error.
    EXPECT_EQ(VFW_S_NO_MORE_ITEMS, m_plug->OutputPin().GetMediaType(1, &suggested));
    EXPECT_EQ(E_INVALIDARG, m_plug->OutputPin().GetMediaType(-1, &suggested));
}

// ---- streaming ------------------------------------------------------------------

TEST_F(FilterTest, IdenticalFormatsAreProcessedInPlace)
{
    ASSERT_NO_FATAL_FAILURE(Create());
    const CTestMediaType type = MakeFloatType(32, 2, kRate);
    ASSERT_EQ(S_OK, m_harness->Connect(type, &type));
    ASSERT_EQ(S_OK, m_harness->Pause());
    const TestSample sample = FloatSample(256);
    ASSERT_EQ(S_OK, m_harness->Source().Push(sample));
    ASSERT_EQ(1u, m_harness->Sink().SampleCount());
    const auto received = m_harness->Sink().Samples();
    // The sink must see the very sample object the source pushed. Equal data alone would also pass
    // if the filter had copied the buffer.
    EXPECT_EQ(m_harness->Source().LastPushedSample(), received[0].sample);
    // gain 1: the same values
    EXPECT_EQ(sample.data, received[0].data);
}

// The read-only counterpart of the test above: the source's allocator marks its buffers read-only,
// so the filter may not process in place and has to deliver a different sample. With the block at
// gain 1 that sample must carry the same 2048 bytes and the same length.
TEST_F(FilterTest, AReadOnlyAllocatorIsNeverWrittenTo)
{
    ASSERT_NO_FATAL_FAILURE(Create());
    AllocatorRequest request;
    request.readOnly = true;
    m_harness->Source().SetAllocatorRequest(request);
    const CTestMediaType type = MakeFloatType(32, 2, kRate);
    ASSERT_EQ(S_OK, m_harness->Connect(type, &type));
    // Makes sure that the request reached the input pin. Without it the filter would be free to
    // work in place, and the pointer comparison below would fail for the wrong reason.
    ASSERT_TRUE(m_plug->InputPin().IsReadOnly());
    ASSERT_EQ(S_OK, m_harness->Pause());
    const TestSample sample = FloatSample(256);
    ASSERT_EQ(S_OK, m_harness->Source().Push(sample));
    ASSERT_EQ(1u, m_harness->Sink().SampleCount());
    const auto received = m_harness->Sink().Samples();
    EXPECT_NE(m_harness->Source().LastPushedSample(), received[0].sample);
    EXPECT_EQ(sample.data, received[0].data);
    EXPECT_EQ(long(sample.data.size()), received[0].actualLength);
}

// Integer data is converted to float for the block and back for delivery, so unlike the float case
// above the result is compared value by value with a tolerance of 1. The 512 values are 256 stereo
// frames, 1024 bytes in and out.
TEST_F(FilterTest, AReadOnlyIntegerStreamGoesToADeliveryBuffer)
{
    ASSERT_NO_FATAL_FAILURE(Create());
    AllocatorRequest request;
    request.readOnly = true;
    m_harness->Source().SetAllocatorRequest(request);
    const CTestMediaType type = MakePcmType(16, 2, kRate);
    ASSERT_EQ(S_OK, m_harness->Connect(type, &type));
    ASSERT_EQ(S_OK, m_harness->Pause());
    TestSample sample;
    sample.data = ToBytes(std::vector<int16_t>(512, 16384));
    const std::vector<BYTE> sent = sample.data;
    ASSERT_EQ(S_OK, m_harness->Source().Push(sample));
    ASSERT_EQ(1u, m_harness->Sink().SampleCount());
    const auto received = m_harness->Sink().Samples();
    EXPECT_NE(m_harness->Source().LastPushedSample(), received[0].sample);
    EXPECT_EQ(long(sent.size()), received[0].actualLength);
    // gain 1: 16384 / 32767 back to 16-bit within one step of truncation
    const std::vector<int16_t> values = OrvelExt::Testing::FromBytes<int16_t>(received[0].data);
    for (size_t i = 0; i < values.size(); ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_NEAR(16384, values[i], 1);
    }
}

// The checks come in steps, and the test changes one condition at a time: a null sample, then a
// valid sample while stopped, then the same sample while paused but after the end of the stream.
// The sink's count of 0 shows that none of them got through.
TEST_F(FilterTest, ReceiveStartsWithThePinChecks)
{
    ASSERT_NO_FATAL_FAILURE(Create());
    const CTestMediaType type = MakeFloatType(32, 2, kRate);
    ASSERT_EQ(S_OK, m_harness->Connect(type, &type));
    // a sample of an allocator of the test's own, straight to the input pin
    TComPtr<OrvelExt::Testing::CTestAllocator> allocator = OrvelExt::Testing::CTestAllocator::Create();
    // In order: one buffer, 4096 bytes, alignment 1, no prefix. The 64 bytes marked as used below
    // are 8 stereo float frames, so the sample itself is well formed and gives Receive no reason
    // of its own to refuse it.
    ALLOCATOR_PROPERTIES asked{1, 4096, 1, 0};
    ALLOCATOR_PROPERTIES actual{};
    ASSERT_EQ(S_OK, allocator->SetProperties(&asked, &actual));
    ASSERT_EQ(S_OK, allocator->Commit());
    TComPtr<IMediaSample> sample;
    ASSERT_EQ(S_OK, allocator->GetBuffer(sample.Receive(), nullptr, nullptr, 0));
    ASSERT_EQ(S_OK, sample->SetActualDataLength(64));
    TComPtr<IMemInputPin> input = QueryAs<IMemInputPin>(m_harness->FilterInput());
    ASSERT_TRUE(input);

    EXPECT_EQ(E_POINTER, input->Receive(nullptr));
    EXPECT_EQ(VFW_E_WRONG_STATE, input->Receive(sample.Get()));
    ASSERT_EQ(S_OK, m_harness->Pause());
    ASSERT_EQ(S_OK, m_harness->Source().PushEndOfStream());
    EXPECT_EQ(VFW_E_SAMPLE_REJECTED_EOS, input->Receive(sample.Get()));
    EXPECT_EQ(0u, m_harness->Sink().SampleCount());
    // The sample goes back first, because a decommit is complete only once all buffers have
    // returned to their allocator.
    sample.Reset();
    m_harness->Stop();
    allocator->Decommit();
}

TEST_F(FilterTest, AutomationChangeTimesSplitABuffer)
{
    ASSERT_NO_FATAL_FAILURE(Create());
    const CTestMediaType type = MakeFloatType(32, 2, kRate);
    ASSERT_EQ(S_OK, m_harness->Connect(type, &type));
    ASSERT_EQ(S_OK, m_harness->Pause());

    // "Gain" (host parameter 1): a jump from frame 100 to 200, a linear
    // segment from frame 300 on, past the buffer
    MP_ENVELOPE_SEGMENT segments[2] = {};
    // The start and end of each segment count as change times, and here they are 100, 200, 300 and
    // 5000. The last lies past the 500 frames of the first buffer, so the buffer splits into
    // 0-100, 100-200, 200-300 and 300-500: 100 + 100 + 100 + 200 = 500 frames.
    segments[0].rtStart = FrameTime(100);
    segments[0].rtEnd = FrameTime(200);
    segments[0].valStart = 1.0f;
    segments[0].valEnd = 1.0f;
    segments[0].iCurve = MP_CURVE_JUMP;
    segments[1].rtStart = FrameTime(300);
    segments[1].rtEnd = FrameTime(5000);
    segments[1].valStart = 1.0f;
    segments[1].valEnd = 2.0f;
    segments[1].iCurve = MP_CURVE_LINEAR;
    TComPtr<IMediaParams> params = QueryAs<IMediaParams>(m_filter.Get());
    ASSERT_TRUE(params);
    ASSERT_EQ(S_OK, params->AddEnvelope(1, 2, segments));

    // Cleared right before the push, so that processing done while connecting or pausing does not
    // enter the counts.
    m_block->processCalls = 0;
    m_block->processedFrames = 0;
    TestSample sample = FloatSample(500);
    sample.start = 0;
    sample.stop = FrameTime(500);
    // The mark makes the filter take its position from the start time. With the position at 0, the
    // envelope's times and the frames of this buffer count from the same point.
    sample.discontinuity = true;
    ASSERT_EQ(S_OK, m_harness->Source().Push(sample));
    // change times 100, 200 and 300: four segments
    EXPECT_EQ(4, m_block->processCalls);
    EXPECT_EQ(500, m_block->processedFrames);
    EXPECT_EQ(500, m_plug->GetStreamPosition());
    ASSERT_EQ(1u, m_harness->Sink().SampleCount());
    EXPECT_EQ(long(sample.data.size()), m_harness->Sink().Samples()[0].actualLength);

    // the next buffer continues the stream: inside the linear segment, no change time
    m_block->processCalls = 0;
    ASSERT_EQ(S_OK, m_harness->Source().Push(FloatSample(500)));
    // This buffer covers frames 500 to 1000, between the change times 300 and 5000. A value that
    // moves along the linear curve does not split the buffer; only the ends of a segment do.
    EXPECT_EQ(1, m_block->processCalls);
    EXPECT_EQ(1000, m_plug->GetStreamPosition());
}

TEST_F(FilterTest, ADiscontinuitySetsTheStreamPosition)
{
    ASSERT_NO_FATAL_FAILURE(Create());
    const CTestMediaType type = MakeFloatType(32, 2, kRate);
    ASSERT_EQ(S_OK, m_harness->Connect(type, &type));
    ASSERT_EQ(S_OK, m_harness->Pause());
    TestSample sample = FloatSample(10);
    sample.start = REFERENCE_TIME(2) * 10000000 + 5000000; // 2.5 s
    sample.discontinuity = true;
    ASSERT_EQ(S_OK, m_harness->Source().Push(sample));
    // 2.5 s at 44100 Hz is frame 110250, and the 10 frames of the buffer bring the position to
    // 110260. The second push carries start time 0, which is ignored without the mark, so the
    // position goes on to 110270.
    EXPECT_EQ(int64_t(kRate) * 5 / 2 + 10, m_plug->GetStreamPosition());
    // a sample without the mark continues
    sample.discontinuity = false;
    sample.start = 0;
    ASSERT_EQ(S_OK, m_harness->Source().Push(sample));
    EXPECT_EQ(int64_t(kRate) * 5 / 2 + 20, m_plug->GetStreamPosition());

    // a running stream that pauses keeps its position
    ASSERT_EQ(S_OK, m_harness->Run());
    ASSERT_EQ(S_OK, m_harness->Pause());
    EXPECT_EQ(int64_t(kRate) * 5 / 2 + 20, m_plug->GetStreamPosition());

    // Pause from Stop starts at 0 again
    ASSERT_EQ(S_OK, m_harness->Stop());
    ASSERT_EQ(S_OK, m_harness->Pause());
    EXPECT_EQ(0, m_plug->GetStreamPosition());
}

TEST_F(FilterTest, ADeliveryBufferTooSmallIsRefused)
{
    ASSERT_NO_FATAL_FAILURE(Create());
    const CTestMediaType type = MakeFloatType(32, 2, kRate);
    AllocatorRequest small;
    small.bufferSize = 1024;
    m_harness->Source().SetAllocatorRequest(small);
    ASSERT_EQ(S_OK, m_harness->Connect(type, &type));
    // the input comes back with larger, read-only buffers; the output keeps its own
    ASSERT_EQ(S_OK, m_harness->Source().OutputPin()->Disconnect());
    ASSERT_EQ(S_OK, m_harness->FilterInput()->Disconnect());
    AllocatorRequest large;
    large.bufferSize = 8192;
    // Read-only is needed for the test to work: in place, the filter would pass on the input's own
    // 8192-byte buffer and need no delivery buffer at all.
    large.readOnly = true;
    m_harness->Source().SetAllocatorRequest(large);
    ASSERT_EQ(S_OK, m_harness->ConnectInput(type));
    ASSERT_EQ(S_OK, m_harness->Pause());

    // 1024 frames are 8192 bytes, which fill the input buffer but are eight times the delivery
    // buffer. The 128 frames pushed afterwards are exactly 1024 bytes, so the limit itself still
    // has to fit.
    EXPECT_EQ(VFW_E_BUFFER_OVERFLOW, m_harness->Source().Push(FloatSample(1024)));
    EXPECT_EQ(0u, m_harness->Sink().SampleCount());
    // what fits is delivered
    EXPECT_EQ(S_OK, m_harness->Source().Push(FloatSample(128)));
    EXPECT_EQ(1u, m_harness->Sink().SampleCount());
}

TEST_F(FilterTest, EndOfStreamPlaysTheTailThenEndsOnce)
{
    const int tail = 1500;
    ASSERT_NO_FATAL_FAILURE(Create(2, tail));
    const CTestMediaType type = MakeFloatType(32, 2, kRate);
    ASSERT_EQ(S_OK, m_harness->Connect(type, &type));
    ASSERT_EQ(S_OK, m_harness->Pause());
    ASSERT_EQ(S_OK, m_harness->Source().Push(FloatSample(256)));
    // Drops the record of the 256 frames just pushed, so that the counts below hold nothing but
    // the tail.
    m_harness->Sink().ClearRecords();

    m_harness->Source().PushEndOfStream();
    const auto samples = m_harness->Sink().Samples();
    // buffers of 4096 bytes: 512 frames each, until the tail is over
    const size_t buffers = size_t((tail + 511) / 512);
    ASSERT_EQ(buffers, samples.size());
    for (size_t i = 0; i < samples.size(); ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(4096, samples[i].actualLength);
    }
    EXPECT_EQ(1u, m_harness->Sink().EndOfStreamCount());
    const auto events = m_harness->Sink().Events();
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(ESinkEvent::EndOfStream, events.back());

    // a second end of stream adds nothing
    m_harness->Source().PushEndOfStream();
    EXPECT_EQ(1u, m_harness->Sink().EndOfStreamCount());
    EXPECT_EQ(buffers, m_harness->Sink().SampleCount());
}

TEST_F(FilterTest, AnEndlessTailIsCut)
{
    // About a billion frames, more than six hours at 44100 Hz. Uncut, the end of the stream would
    // send 2097152 buffers before it returned.
    ASSERT_NO_FATAL_FAILURE(Create(2, 1 << 30));
    const CTestMediaType type = MakeFloatType(32, 2, kRate);
    ASSERT_EQ(S_OK, m_harness->Connect(type, &type));
    ASSERT_EQ(S_OK, m_harness->Pause());
    m_harness->Source().PushEndOfStream();
    // at most kMaxTailSeconds of audio, in 512-frame buffers
    const int64_t frames = int64_t(CDXPlug::kMaxTailSeconds) * kRate;
    EXPECT_EQ(size_t((frames + 511) / 512), m_harness->Sink().SampleCount());
    EXPECT_EQ(1u, m_harness->Sink().EndOfStreamCount());
}

TEST_F(FilterTest, FlushAndNewSegmentGoDownstream)
{
    ASSERT_NO_FATAL_FAILURE(Create());
    const CTestMediaType type = MakeFloatType(32, 2, kRate);
    ASSERT_EQ(S_OK, m_harness->Connect(type, &type));
    ASSERT_EQ(S_OK, m_harness->Pause());
    EXPECT_EQ(S_OK, m_harness->Source().PushBeginFlush());
    // S_FALSE is how a pin answers a sample that arrives during a flush: not an error, but the
    // sender should stop. The sample is dropped, so the expected list below holds a single Sample
    // event, the one pushed after the flush.
    EXPECT_EQ(S_FALSE, m_harness->Source().Push(FloatSample(16)));
    EXPECT_EQ(S_OK, m_harness->Source().PushEndFlush());
    EXPECT_EQ(S_OK, m_harness->Source().PushNewSegment(100, 2000, 1.5));
    EXPECT_EQ(S_OK, m_harness->Source().Push(FloatSample(16)));
    const auto events = m_harness->Sink().Events();
    const std::vector<ESinkEvent> expected = {ESinkEvent::BeginFlush, ESinkEvent::EndFlush,
                                              ESinkEvent::NewSegment, ESinkEvent::Sample};
    EXPECT_EQ(expected, events);
    const auto segments = m_harness->Sink().NewSegments();
    ASSERT_EQ(1u, segments.size());
    EXPECT_EQ(100, segments[0].start);
    EXPECT_EQ(2000, segments[0].stop);
    EXPECT_EQ(1.5, segments[0].rate);
    EXPECT_EQ(100, m_plug->InputPin().CurrentStartTime());
}

TEST_F(FilterTest, FlushReturnsWhileADeliveryWaits)
{
    ASSERT_NO_FATAL_FAILURE(Create());
    // With the sink's own allocator in use for the connection, the test can take the delivery
    // buffers away from the filter.
    m_harness->Sink().SetAllocatorOffer(OrvelExt::Testing::EAllocatorOffer::Host);
    const CTestMediaType type = MakeFloatType(32, 2, kRate);
    AllocatorRequest request;
    request.readOnly = true; // never in place: every buffer needs a delivery buffer
    m_harness->Source().SetAllocatorRequest(request);
    ASSERT_EQ(S_OK, m_harness->Connect(type, &type));
    ASSERT_EQ(S_OK, m_harness->Pause());
    TComPtr<OrvelExt::Testing::CTestAllocator> downstream = m_harness->Sink().HostAllocator();
    ASSERT_TRUE(downstream);
    downstream->SetWaitLimit(20000);

    // every delivery buffer held here: the streaming thread waits for one
    std::vector<TComPtr<IMediaSample>> held;
    for (;;)
    {
        TComPtr<IMediaSample> buffer;
        // AM_GBF_NOWAIT makes GetBuffer fail once the allocator is empty. Without the flag this
        // loop would itself wait for a buffer that nobody gives back.
        if (downstream->GetBuffer(buffer.Receive(), nullptr, nullptr, AM_GBF_NOWAIT) != S_OK)
            break;
        held.push_back(buffer);
    }
    ASSERT_FALSE(held.empty());

    std::future<HRESULT> push =
        std::async(std::launch::async, [this] { return m_harness->Source().Push(FloatSample(16)); });
    std::future<HRESULT> flush =
        std::async(std::launch::async, [this] { return m_harness->Source().PushBeginFlush(); });
    const bool flushed = flush.wait_for(std::chrono::seconds(10)) == std::future_status::ready;
    // This has to come before the assertion. A future from std::async waits for its task when
    // destroyed, and both futures are destroyed before held, so leaving the test with the buffers
    // still held would leave it waiting on the streaming thread.
    held.clear(); // lets the streaming thread go in any case
    ASSERT_TRUE(flushed) << "BeginFlush waited for the streaming thread";
    EXPECT_EQ(S_OK, flush.get());
    ASSERT_EQ(std::future_status::ready, push.wait_for(std::chrono::seconds(20)));
    // the buffer that arrived during the flush was dropped
    EXPECT_EQ(S_FALSE, push.get());
    // Comes after the push has returned. Ended earlier, the flush could be over before the pushed
    // buffer was looked at, and the buffer would then be delivered instead of dropped.
    EXPECT_EQ(S_OK, m_harness->Source().PushEndFlush());
    EXPECT_EQ(0u, m_harness->Sink().SampleCount());
}

TEST_F(FilterTest, StopFreesTheStreamingResources)
{
    ASSERT_NO_FATAL_FAILURE(Create());
    const CTestMediaType type = MakePcmType(16, 2, kRate);
    ASSERT_EQ(S_OK, m_harness->Connect(type, &type));
    ASSERT_EQ(S_OK, m_harness->Run());
    TestSample sample;
    sample.data = ToBytes(std::vector<int16_t>(512, 1000));
    ASSERT_EQ(S_OK, m_harness->Source().Push(sample));
    EXPECT_TRUE(m_plug->IsRunning());
    // The capacity has to be seen above 0 while streaming; otherwise the 0 after Stop would prove
    // nothing.
    EXPECT_GT(m_plug->GetInputBufferCapacity(), 0);
    ASSERT_EQ(S_OK, m_harness->Stop());
    EXPECT_FALSE(m_plug->IsRunning());
    EXPECT_EQ(0, m_plug->GetInputBufferCapacity());
    EXPECT_EQ(0, m_plug->GetOutputBufferCapacity());
}

TEST_F(FilterTest, AnUnconnectedInputEndsTheStreamOnPause)
{
    ASSERT_NO_FATAL_FAILURE(Create(2, 600));
    // the output alone: connected through a format the output pin cannot
    // check without an input, so connect both and drop the input
    const CTestMediaType type = MakeFloatType(32, 2, kRate);
    ASSERT_EQ(S_OK, m_harness->Connect(type, &type));
    ASSERT_EQ(S_OK, m_harness->Source().OutputPin()->Disconnect());
    ASSERT_EQ(S_OK, m_harness->FilterInput()->Disconnect());
    ASSERT_EQ(S_OK, m_harness->Pause());
    // 600 frames of tail in 512-frame buffers, from a thread of the filter's own
    ASSERT_TRUE(m_harness->Sink().WaitForEndOfStream());
    EXPECT_EQ(2u, m_harness->Sink().SampleCount());
    EXPECT_EQ(1u, m_harness->Sink().EndOfStreamCount());
    // running on does not end the stream again (Stop waits for the filter's thread)
    ASSERT_EQ(S_OK, m_harness->Run());
    ASSERT_EQ(S_OK, m_harness->Stop());
    EXPECT_EQ(2u, m_harness->Sink().SampleCount());
    EXPECT_EQ(1u, m_harness->Sink().EndOfStreamCount());
}

TEST_F(FilterTest, FlushReleasesADeliveryBlockedDownstream)
{
    ASSERT_NO_FATAL_FAILURE(Create());
    const CTestMediaType type = MakeFloatType(32, 2, kRate);
    ASSERT_EQ(S_OK, m_harness->ConnectInput(type));
    // Stands between the filter and the sink's input pin and holds a received sample until it is
    // let go. It lives on the stack, so the filter's output has to be disconnected from it before
    // the test ends, as the last lines do.
    CBlockingPin blocking(m_harness->Sink().InputPin(), m_harness->Sink().MemInputPin());
    ASSERT_EQ(S_OK, m_harness->FilterOutput()->Connect(&blocking, type.Get()));
    ASSERT_EQ(S_OK, m_harness->Pause());

    // the streaming thread holds the filter lock while downstream holds the sample
    std::future<HRESULT> push =
        std::async(std::launch::async, [this] { return m_harness->Source().Push(FloatSample(16)); });
    // The flush must not start before the delivery is really held downstream. Started earlier, it
    // could pass without ever meeting the blocked thread the test is about.
    ASSERT_TRUE(blocking.WaitForHeldReceive(10000));
    std::future<HRESULT> flush =
        std::async(std::launch::async, [this] { return m_harness->Source().PushBeginFlush(); });
    const bool flushed = flush.wait_for(std::chrono::seconds(10)) == std::future_status::ready;
    // Comes before the assertion for the same reason as above: the futures wait for their tasks
    // when destroyed, and the push cannot finish while its sample is held.
    blocking.LetGo(); // lets the streaming thread go in any case
    ASSERT_TRUE(flushed) << "BeginFlush waited for the lock before flushing downstream";
    EXPECT_TRUE(blocking.SawBeginFlush());
    EXPECT_EQ(S_OK, flush.get());
    ASSERT_EQ(std::future_status::ready, push.wait_for(std::chrono::seconds(20)));
    EXPECT_EQ(S_FALSE, push.get());
    EXPECT_EQ(S_OK, m_harness->Source().PushEndFlush());
    m_harness->Stop();
    m_harness->FilterOutput()->Disconnect();
    m_harness->Sink().InputPin()->Disconnect();
}

// A renderer that pauses holds the sample it received until it runs again;
// meanwhile the host pauses the filters upstream of it, asks their states and
// saves its project. None of these calls waits for the streaming thread.
TEST_F(FilterTest, HostCallsDoNotWaitForADeliveryHeldDownstream)
{
    ASSERT_NO_FATAL_FAILURE(Create());
    const CTestMediaType type = MakeFloatType(32, 2, kRate);
    ASSERT_EQ(S_OK, m_harness->ConnectInput(type));
    CBlockingPin blocking(m_harness->Sink().InputPin(), m_harness->Sink().MemInputPin());
    ASSERT_EQ(S_OK, m_harness->FilterOutput()->Connect(&blocking, type.Get()));
    ASSERT_EQ(S_OK, m_harness->Run());
    const TComPtr<IPersistStream> persist = QueryAs<IPersistStream>(m_filter.Get());
    ASSERT_TRUE(persist);

    struct SRow
    {
        const char* name;
        std::function<HRESULT()> call;
    };
    const SRow rows[] = {
        {"GetState",
         [&]
         {
             FILTER_STATE state = State_Stopped;
             const HRESULT result = m_filter->GetState(0, &state);
             // Folds the returned code and the state into one result, so the row also fails if
             // GetState answers at once with the wrong state. It needs a running filter, which is
             // one reason why Pause is the last row.
             return result == S_OK && state == State_Running ? S_OK : E_FAIL;
         }},
        {"Save",
         [&]
         {
             IStream* stream = nullptr;
             // TRUE leaves the memory to the stream, so the Release below frees it with the
             // stream. The stream is local to the call, and nothing has to be cleaned up if the
             // call returns late.
             if (FAILED(CreateStreamOnHGlobal(nullptr, TRUE, &stream)))
                 return E_FAIL;
             const HRESULT result = persist->Save(stream, FALSE);
             stream->Release();
             return result;
         }},
        {"GetSizeMax",
         [&]
         {
             ULARGE_INTEGER size{};
             return persist->GetSizeMax(&size);
         }},
        // last: from running to paused
        {"Pause", [&] { return m_filter->Pause(); }},
    };
    for (const SRow& row : rows)
    {
        SCOPED_TRACE(row.name);
        // LetGo opened the pin in the previous round. Rearm makes it hold again, so each row meets
        // a delivery of its own.
        blocking.Rearm();
        std::future<HRESULT> push =
            std::async(std::launch::async, [this] { return m_harness->Source().Push(FloatSample(16)); });
        ASSERT_TRUE(blocking.WaitForHeldReceive(10000));
        std::future<HRESULT> call = std::async(std::launch::async, row.call);
        const bool returned = call.wait_for(std::chrono::seconds(10)) == std::future_status::ready;
        blocking.LetGo(); // lets the streaming thread go in any case
        EXPECT_TRUE(returned) << "the call waited for the delivery held downstream";
        // By now the delivery has been released, so get returns even for a call that had waited.
        // That is why the check above can be an EXPECT: one slow call is reported and the
        // remaining rows still run.
        EXPECT_EQ(S_OK, call.get());
        ASSERT_EQ(std::future_status::ready, push.wait_for(std::chrono::seconds(20)));
        EXPECT_EQ(S_OK, push.get());
    }
    // One sample for each of the four rows. A held delivery is completed later, not dropped, even
    // if the filter was paused meanwhile.
    EXPECT_EQ(4u, m_harness->Sink().SampleCount());
    m_harness->Stop();
    m_harness->FilterOutput()->Disconnect();
    m_harness->Sink().InputPin()->Disconnect();
}

// A renderer asks its upstream pin for seeking on one thread (the
// application seeks) while another (the parser's) is in the filter's
// NewSegment or EndFlush, which wait for the renderer: the query is answered
// meanwhile.
TEST_F(FilterTest, SeekingIsAnsweredWhileNewSegmentOrEndFlushWaitsDownstream)
{
    Create();
    const CTestMediaType type = MakeFloatType(32, 2, kRate);
    ASSERT_EQ(S_OK, m_harness->ConnectInput(type));
    CBlockingPin blocking(m_harness->Sink().InputPin(), m_harness->Sink().MemInputPin());
    ASSERT_EQ(S_OK, m_harness->FilterOutput()->Connect(&blocking, type.Get()));
    ASSERT_EQ(S_OK, m_harness->Pause());
    IPin* output = m_harness->FilterOutput();
    const auto querySeeking = [output]
    {
        // The query runs on a thread of its own, which has to enter COM itself. CoUninitialize may
        // be called only for a successful CoInitializeEx, hence the check before it.
        const HRESULT com = CoInitializeEx(nullptr, COINIT_MULTITHREADED);
        IMediaSeeking* seeking = nullptr;
        const HRESULT result = output->QueryInterface(IID_IMediaSeeking, reinterpret_cast<void**>(&seeking));
        if (seeking != nullptr)
            seeking->Release();
        if (SUCCEEDED(com))
            CoUninitialize();
        return result;
    };
    struct SRow
    {
        const char* name;
        std::function<HRESULT()> call;
    };
    const SRow rows[] = {
        {"NewSegment", [this] { return m_harness->Source().PushNewSegment(0, FrameTime(44100), 1.0); }},
        {"EndFlush",
         [this]
         {
             const HRESULT begun = m_harness->Source().PushBeginFlush();
             return FAILED(begun) ? begun : m_harness->Source().PushEndFlush();
         }},
    };
    for (const SRow& row : rows)
    {
        SCOPED_TRACE(row.name);
        // kept outside the hook: a query that waits outlives it
        std::future<HRESULT> query;
        bool answered = false;
        blocking.SetStreamCallHook(
            [&]
            {
                // Has to be another thread. A lock that its owner may enter again would let a
                // query from the hook's own thread through, and the test would pass although other
                // threads were kept waiting.
                query = std::async(std::launch::async, querySeeking);
                // The time limit lets the hook return even if the query is stuck. The stream call
                // can then finish and give up what the query waits for, so a failure is reported
                // and the test does not hang.
                answered = query.wait_for(std::chrono::seconds(5)) == std::future_status::ready;
            });
        const HRESULT result = row.call();
        // The hook refers to locals of this round, so it must be gone before they are, and before
        // stopping and disconnecting below.
        blocking.SetStreamCallHook(nullptr);
        EXPECT_EQ(S_OK, result);
        EXPECT_TRUE(answered) << "the query waited for the filter lock held around the downstream call";
        // The future is valid only if the hook ran. This catches a stream call that did not reach
        // the downstream pin, and waiting on an empty future is undefined behaviour.
        ASSERT_TRUE(query.valid());
        ASSERT_EQ(std::future_status::ready, query.wait_for(std::chrono::seconds(20)));
        EXPECT_EQ(S_OK, query.get());
    }
    m_harness->Stop();
    m_harness->FilterOutput()->Disconnect();
    m_harness->Sink().InputPin()->Disconnect();
}

// The renderer then seeks through what it was given: the pass-through asks
// the filter's input pin for its upstream connection, which is answered while
// NewSegment or EndFlush waits downstream too.
TEST_F(FilterTest, SeekingCallsAreAnsweredWhileNewSegmentOrEndFlushWaitsDownstream)
{
    ASSERT_NO_FATAL_FAILURE(Create());
    const CTestMediaType type = MakeFloatType(32, 2, kRate);
    ASSERT_EQ(S_OK, m_harness->ConnectInput(type));
    CBlockingPin blocking(m_harness->Sink().InputPin(), m_harness->Sink().MemInputPin());
    ASSERT_EQ(S_OK, m_harness->FilterOutput()->Connect(&blocking, type.Get()));
    ASSERT_EQ(S_OK, m_harness->Pause());
    IPin* output = m_harness->FilterOutput();
    // a seeking object from before the stream call, as a renderer keeps it
    IMediaSeeking* seeking = nullptr;
    // Asked for before any stream call, so the calls below test the pass-through object itself and
    // not the query for it, which the previous test covers.
    ASSERT_EQ(S_OK, output->QueryInterface(IID_IMediaSeeking, reinterpret_cast<void**>(&seeking)));
    ASSERT_NE(nullptr, seeking);
    // The pointer is captured without a reference of its own. The reference taken above is
    // released only after the loop, when the calls of both rows have returned.
    const auto seek = [seeking]
    {
        const HRESULT com = CoInitializeEx(nullptr, COINIT_MULTITHREADED);
        LONGLONG position = 0;
        // whatever upstream answers (the test source does not seek): the call returns
        seeking->GetCurrentPosition(&position);
        DWORD capabilities = 0;
        seeking->GetCapabilities(&capabilities);
        LONGLONG duration = 0;
        seeking->GetDuration(&duration);
        GUID format{};
        seeking->GetTimeFormat(&format);
        LONGLONG now = 0, stop = 0;
        // Moves the current position and leaves the stop position alone, so this goes through the
        // setting path as well as the reading ones.
        seeking->SetPositions(&now, AM_SEEKING_AbsolutePositioning, &stop, AM_SEEKING_NoPositioning);
        seeking->GetPositions(&now, &stop);
        double rate = 1.0;
        seeking->GetRate(&rate);
        seeking->SetRate(1.0);
        LONGLONG earliest = 0, latest = 0;
        seeking->GetAvailable(&earliest, &latest);
        seeking->IsFormatSupported(&TIME_FORMAT_MEDIA_TIME);
        if (SUCCEEDED(com))
            CoUninitialize();
    };
    struct SRow
    {
        const char* name;
        std::function<HRESULT()> call;
    };
    const SRow rows[] = {
        {"NewSegment", [this] { return m_harness->Source().PushNewSegment(0, FrameTime(44100), 1.0); }},
        {"EndFlush",
         [this]
         {
             const HRESULT begun = m_harness->Source().PushBeginFlush();
             return FAILED(begun) ? begun : m_harness->Source().PushEndFlush();
         }},
    };
    for (const SRow& row : rows)
    {
        SCOPED_TRACE(row.name);
        // kept outside the hook: a call that waits outlives it
        std::future<void> call;
        bool answered = false;
        blocking.SetStreamCallHook(
            [&]
            {
                call = std::async(std::launch::async, seek);
                answered = call.wait_for(std::chrono::seconds(5)) == std::future_status::ready;
            });
        const HRESULT result = row.call();
        blocking.SetStreamCallHook(nullptr);
        EXPECT_EQ(S_OK, result);
        EXPECT_TRUE(answered)
            << "the seeking call waited for the filter lock held around the downstream call";
        // As in the test above, an empty future means that the hook did not run. A call that was
        // merely late finishes in the time allowed here, so it has ended before the object is
        // released.
        ASSERT_TRUE(call.valid());
        ASSERT_EQ(std::future_status::ready, call.wait_for(std::chrono::seconds(20)));
    }
    seeking->Release();
    m_harness->Stop();
    m_harness->FilterOutput()->Disconnect();
    m_harness->Sink().InputPin()->Disconnect();
}

// Stop returns only after a buffer on its way downstream has arrived, so the
// pins can be disconnected at once.
TEST_F(FilterTest, StopWaitsForADeliveryOnItsWay)
{
    ASSERT_NO_FATAL_FAILURE(Create());
    const CTestMediaType type = MakeFloatType(32, 2, kRate);
    ASSERT_EQ(S_OK, m_harness->ConnectInput(type));
    CBlockingPin blocking(m_harness->Sink().InputPin(), m_harness->Sink().MemInputPin());
    ASSERT_EQ(S_OK, m_harness->FilterOutput()->Connect(&blocking, type.Get()));
    ASSERT_EQ(S_OK, m_harness->Run());
    std::future<HRESULT> push =
        std::async(std::launch::async, [this] { return m_harness->Source().Push(FloatSample(16)); });
    // Stop has to meet a delivery that is already on its way, so it is not started until the pin
    // reports the held sample.
    ASSERT_TRUE(blocking.WaitForHeldReceive(10000));
    std::future<int> stop = std::async(std::launch::async,
                                       [&]
                                       {
                                           // Stops the filter directly, without the harness, and
                                           // reads the counter on the same thread right after Stop
                                           // returns. A count of 1 means that the held Receive had
                                           // returned by then; a Stop that did not wait could
                                           // still read 0.
                                           m_filter->Stop();
                                           return blocking.ReturnedReceives();
                                       });
    blocking.LetGo();
    ASSERT_EQ(std::future_status::ready, stop.wait_for(std::chrono::seconds(20)));
    EXPECT_EQ(1, stop.get());
    ASSERT_EQ(std::future_status::ready, push.wait_for(std::chrono::seconds(20)));
    push.get();
    // Stops the rest of the harness, since just the filter was stopped above. The pins can then be
    // disconnected while the blocking pin still exists.
    m_harness->Stop();
    EXPECT_EQ(S_OK, m_harness->FilterOutput()->Disconnect());
    m_harness->Sink().InputPin()->Disconnect();
}

// Takes the filter through a whole stream with a real block. The equalizer may change the values,
// so the test checks formats, buffer counts and lengths, not the sound itself.
TEST(FilterOverTheEqualizer, ProcessesAStereoStream)
{
    CComScope com;
    ASSERT_TRUE(SUCCEEDED(com.Result()));
    CNoFilesConfig config;
    PluginsFilters::CWideningTonvar* equalizer = new PluginsFilters::CWideningTonvar();
    Orvel::Audio::DSP::IFilter* block = equalizer;
    block->Initialize(44100.0, nullptr, true);
    // S_OK on entry, as the class factory hands it over
    HRESULT result = S_OK;
    CDXPlug* plug = new CDXPlug(nullptr, &result, &kTestFilterSetup, kTestPageClassID, block, nullptr, 20.0,
                                nullptr, &config);
    IBaseFilter* face = nullptr;
    ASSERT_EQ(S_OK, plug->NonDelegatingQueryInterface(IID_IBaseFilter, reinterpret_cast<void**>(&face)));
    TComPtr<IBaseFilter> filter = TComPtr<IBaseFilter>::Adopt(face);
    ASSERT_EQ(S_OK, result);
    {
        // The harness has a scope of its own, so it is gone before the filter it was built on is
        // asked for its parameters.
        CTransformHarness harness(filter.Get());
        // the equalizer is a stereo block
        EXPECT_EQ(S_FALSE, harness.FilterInput()->QueryAccept(MakePcmType(16, 1, kRate).Get()));
        const CTestMediaType type = MakePcmType(16, 2, kRate);
        ASSERT_EQ(S_OK, harness.Connect(type, &type));
        ASSERT_EQ(S_OK, harness.Pause());
        std::vector<int16_t> samples(1024);
        // i / 2 gives both channels of a frame the same value. The 1024 values are 512 stereo
        // frames of a sine with a period of about 126 frames, and its peak of 8000 leaves room
        // below 32767 for the equalizer to raise the level.
        for (size_t i = 0; i < samples.size(); ++i)
            samples[i] = int16_t(std::lround(8000.0 * std::sin(double(i / 2) * 0.05)));
        TestSample sample;
        sample.data = ToBytes(samples);
        sample.start = 0;
        sample.discontinuity = true;
        ASSERT_EQ(S_OK, harness.Source().Push(sample));
        ASSERT_EQ(1u, harness.Sink().SampleCount());
        EXPECT_EQ(long(sample.data.size()), harness.Sink().Samples()[0].actualLength);
        harness.Source().PushEndOfStream();
        EXPECT_EQ(1u, harness.Sink().EndOfStreamCount());
        harness.Disconnect();
    }
    TComPtr<IMediaParamInfo> info = QueryAs<IMediaParamInfo>(filter.Get());
    ASSERT_TRUE(info);
    DWORD count = 0;
    EXPECT_EQ(S_OK, info->GetParamCount(&count));
    // "Bypass", the block's inputs and its outputs
    EXPECT_EQ(DWORD(1 + block->GetInputParamsInfo().GetCount() + block->GetOutputParamsInfo().GetCount()),
              count);
}

} // namespace
} // namespace OrvelExt::DXPlugin::Testing

namespace OrvelExt::DXPlugin::Testing
{
namespace
{

// A host creates and releases filters for as long as it runs (every project
// opened, every preview): a released filter over the product's equalizer
// leaves no memory behind.
TEST(FilterLifetime, ReleasedFiltersLeaveNoMemoryBehind)
{
    CComScope com;
    ASSERT_TRUE(SUCCEEDED(com.Result()));
    CNoFilesConfig config;
    const auto createAndRelease = [&config]
    {
        // Nothing here deletes the block. It is handed to the filter, so it has to go with the
        // filter's last reference, or each cycle would leave an equalizer behind.
        Orvel::Audio::DSP::IFilter* block = new PluginsFilters::CWideningTonvar();
        block->Initialize(44100.0, nullptr, true);
        HRESULT result = S_OK;
        CDXPlug* plug = new CDXPlug(nullptr, &result, &kTestFilterSetup, kTestPageClassID, block, nullptr,
                                    20.0, nullptr, &config);
        IBaseFilter* face = nullptr;
        plug->NonDelegatingQueryInterface(IID_IBaseFilter, reinterpret_cast<void**>(&face));
        EXPECT_EQ(S_OK, result);
        ASSERT_NE(nullptr, face);
        // what a host asks of a new filter before it lets it go
        TComPtr<IPersistStream> persist = QueryAs<IPersistStream>(face);
        ULARGE_INTEGER size{};
        EXPECT_EQ(S_OK, persist->GetSizeMax(&size));
        // The persist face holds a second reference. It goes first, so that the Release below is
        // the last one and really ends the filter.
        persist.Reset();
        face->Release();
    };
    // the heap and the runtime settle first
    for (int i = 0; i < 20; ++i)
        createAndRelease();
    // Measures the memory of the whole process, since a count of COM objects would miss buffers
    // and other plain allocations. The warm-up cycles come before it, so that what is allocated
    // once and kept does not count as growth.
    const int64_t before = OrvelTest::PrivateBytes();
    ASSERT_GT(before, 0);
    // With 300 cycles, the limit of 2 MiB below allows about 6990 bytes per filter. Changing the
    // number of cycles changes how small a loss the test can notice, so the two belong together.
    constexpr int kCycles = 300;
    for (int i = 0; i < kCycles; ++i)
        createAndRelease();
    const int64_t grown = OrvelTest::PrivateBytes() - before;
    // a few kilobytes lost per filter would be megabytes here
    EXPECT_LT(grown, 2 * 1024 * 1024)
        << "private bytes grew by " << grown << " over " << kCycles << " filters";
}

} // namespace
} // namespace OrvelExt::DXPlugin::Testing
