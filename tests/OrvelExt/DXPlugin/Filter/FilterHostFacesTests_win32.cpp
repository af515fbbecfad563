/*
 * Drives the DirectShow filter through the COM faces a host uses, covering state streams, presets,
 * parameters, MIDI in and out and automation callbacks, and checks what comes back. The fixture
 * builds the filter around a spy block; its Create must run before Stream, Param or MapB, which
 * work on what it sets up. Small fakes on the test's stack play the host, and their reference
 * counts show whether the filter has let go of them. The later tests are about the filter lock: a
 * callback that saves the project on another thread, or a second thread that tries the lock,
 * reveals who holds it.
 */
#include "FilterTestSupport.h"

#include "OrvelExt/DXPlugin/MfxDataQueue_win32.h"
#include "OrvelExt/TestHost/ComScope.h"
#include "OrvelExt/TestHost/MediaTypes.h"
#include "OrvelExt/TestHost/TransformHarness.h"

#include "PluginsFilters/StereoTonvar.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstring>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace OrvelExt::DXPlugin::Testing
{
namespace
{

using namespace OrvelExt::DirectShow;
using OrvelExt::Testing::CComScope;
using OrvelExt::Testing::CTestMediaType;
using OrvelExt::Testing::CTransformHarness;
using OrvelExt::Testing::MakeFloatType;
using OrvelExt::Testing::QueryAs;
using OrvelExt::Testing::TComPtr;
using OrvelExt::Testing::TestSample;
using OrvelExt::Testing::ToBytes;

// The frame arithmetic in the tests rests on this rate: 20 ms are 882 frames and a twentieth of a
// second is 2205 frames.
constexpr uint32_t kRate = 44100;

// One buffer of interleaved stereo with every value the same, matching the two-channel float type
// that Stream connects: 512 frames become 1024 floats, or 4096 bytes.
TestSample FloatSample(int frames, float value = 0.5f)
{
    TestSample sample;
    sample.data = ToBytes(std::vector<float>(size_t(frames) * 2, value));
    return sample;
}

// Copies the whole stream whatever its current position, taking the length from Stat, and leaves
// it rewound so that the caller can hand the same stream straight to Load.
std::vector<char> StreamBytes(IStream* stream)
{
    // STATFLAG_NONAME keeps Stat from allocating a name that would have to be freed here.
    STATSTG stat{};
    stream->Stat(&stat, STATFLAG_NONAME);
    std::vector<char> bytes(static_cast<std::size_t>(stat.cbSize.QuadPart));
    LARGE_INTEGER zero{};
    stream->Seek(zero, STREAM_SEEK_SET, nullptr);
    ULONG read = 0;
    // An empty vector may have a null data pointer, so nothing is read into it.
    if (!bytes.empty())
        stream->Read(bytes.data(), ULONG(bytes.size()), &read);
    stream->Seek(zero, STREAM_SEEK_SET, nullptr);
    return bytes;
}

// Base of the fakes that live on the stack. The count starts at 1 for the test itself and Release
// never deletes, so a user that balances its calls leaves exactly 1. The count is a plain int, so
// calls from several threads at once are not covered.
template <class I> class TCounted : public I
{
public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID, void** out) override
    {
        if (out)
            *out = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ULONG(++references); }
    ULONG STDMETHODCALLTYPE Release() override { return ULONG(--references); }
    int references = 1;
};

// 1920 ticks per second.
class CTempoMap : public TCounted<IMfxTempoMap>
{
public:
    // Widened to 64 bits before multiplying, since 32 bits would overflow from 2147484 ticks on.
    // The division truncates: 38 ticks give 19 ms, not 19.79.
    LONG STDMETHODCALLTYPE TicksToMsecs(LONG ticks) override { return LONG(int64_t(ticks) * 1000 / 1920); }
    // Truncates too, so a round trip can lose a millisecond: 20 ms give 38 ticks, which
    // TicksToMsecs turns into 19 ms.
    LONG STDMETHODCALLTYPE MsecsToTicks(LONG msecs) override { return LONG(int64_t(msecs) * 1920 / 1000); }
};

// Keeps a copy of every event in the order of arrival, for the test to read once the filter has
// sent them.
class CSink : public TCounted<IMfxEventSink>
{
public:
    HRESULT STDMETHODCALLTYPE OnEvent(IMfxInputPort*, const MfxEvent& event) override
    {
        events.push_back(event);
        return S_OK;
    }
    std::vector<MfxEvent> events;
};

// The context a host passes to the soft synth's Connect. It offers the tempo map and nothing else,
// not even IUnknown.
class CContext : public TCounted<IUnknown>
{
public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override
    {
        *out = nullptr;
        // Without a tempo map set, the context behaves like a host that has none.
        if (iid != IID_IMfxTempoMap || !tempo)
            return E_NOINTERFACE;
        // The caller gets a counted reference, which it must release; the timeline test checks
        // this on the map's count after Disconnect.
        tempo->AddRef();
        *out = static_cast<IMfxTempoMap*>(tempo);
        return S_OK;
    }
    CTempoMap* tempo = nullptr;
};

// A queue that the test fills through the events member and the filter reads by index. GetAt does
// no range check: the index must lie from 0 to one below the count.
class CEventQueue : public TCounted<IMfxEventQueue>
{
public:
    HRESULT STDMETHODCALLTYPE Add(const MfxEvent& event) override
    {
        events.push_back(event);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetCount(int* count) override
    {
        *count = int(events.size());
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetAt(int index, MfxEvent* event) override
    {
        *event = events[std::size_t(index)];
        return S_OK;
    }
    std::vector<MfxEvent> events;
};

// A stream holding bytes, at its start.
IStream* StreamOf(const std::vector<char>& bytes)
{
    // The caller owns the single reference returned and must release it, which also frees the
    // memory behind the stream. The result is null if the stream could not be created.
    IStream* stream = nullptr;
    if (FAILED(CreateStreamOnHGlobal(nullptr, TRUE, &stream)))
        return nullptr;
    ULONG written = 0;
    stream->Write(bytes.data(), ULONG(bytes.size()), &written);
    LARGE_INTEGER zero{};
    // Writing leaves the position behind the last byte, where a Load would find nothing to read.
    stream->Seek(zero, STREAM_SEEK_SET, nullptr);
    return stream;
}

// A host's automation callback that hands every call to another of its
// threads and waits for it there, as a callback that sends a message to its
// GUI thread does; that thread meanwhile saves the project (IPersistStream
// Save, which takes the filter lock). A call whose hand-over has not
// returned within the limit is counted as timed out. It is the host's MIDI
// event sink too, which does the same.
class CHandingOverCallback : public IMediaParamsUICallback, public IMfxEventSink
{
public:
    explicit CHandingOverCallback(IPersistStream* persist) : persist(persist) {}
    // The saves still running use this object's persist pointer, so they must end before the
    // members go.
    ~CHandingOverCallback() { WaitForHandOvers(); }
    CHandingOverCallback(const CHandingOverCallback&) = delete;
    CHandingOverCallback& operator=(const CHandingOverCallback&) = delete;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override
    {
        if (!out)
            return E_POINTER;
        // Both base interfaces derive from IUnknown, so one of them has to be the object's
        // identity: IUnknown is answered with the automation callback face each time. Both faces
        // share one reference count.
        if (iid == IID_IUnknown || iid == kIID_IMediaParamsUICallback)
        {
            *out = static_cast<IMediaParamsUICallback*>(this);
            AddRef();
            return S_OK;
        }
        if (iid == IID_IMfxEventSink)
        {
            *out = static_cast<IMfxEventSink*>(this);
            AddRef();
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ULONG(++references); }
    ULONG STDMETHODCALLTYPE Release() override { return ULONG(--references); }
    HRESULT STDMETHODCALLTYPE ParamsBeginCapture(DWORD*, DWORD, MP_DATA*) override { return HandOver('b'); }
    HRESULT STDMETHODCALLTYPE ParamsChanged(DWORD*, DWORD, MP_DATA*) override { return HandOver('c'); }
    HRESULT STDMETHODCALLTYPE ParamsEndCapture(DWORD*, DWORD, MP_DATA*) override { return HandOver('e'); }
    HRESULT STDMETHODCALLTYPE OnEvent(IMfxInputPort*, const MfxEvent&) override { return HandOver('m'); }

    // The kinds of the calls ('b' begin capture, 'c' changed, 'e' end
    // capture, 'm' MIDI event), and of those that timed out.
    std::string Calls()
    {
        std::lock_guard<std::mutex> hold(lock);
        return calls;
    }
    std::string TimedOut()
    {
        std::lock_guard<std::mutex> hold(lock);
        return timedOut;
    }
    // Waits for the hand-overs still running (they need the filter lock).
    void WaitForHandOvers()
    {
        // The list is swapped out under the mutex and waited for outside it, so a callback
        // arriving meanwhile can still record itself. The caller must not hold the filter lock, or
        // the saves could never finish. Afterwards the list is empty, so the destructor's own call
        // returns at once unless new calls came in.
        std::vector<std::future<HRESULT>> running;
        {
            std::lock_guard<std::mutex> hold(lock);
            running.swap(handOvers);
        }
        for (std::future<HRESULT>& handOver : running)
            handOver.wait();
    }

    // 1 stands for the test's own object on the stack, which Release never deletes. The tests
    // expect 1 again once the filter has been told to drop the callback and the sink.
    std::atomic<int> references{1};

private:
    // Detects a lock held across the callback. If the calling thread holds the filter lock, Save
    // cannot finish before this method returns, so the wait runs out and the kind goes into both
    // strings: a held 'b' gives calls "b" and timedOut "b". Otherwise the save ends in time and
    // only calls grows. The host answers S_OK either way.
    HRESULT HandOver(char kind)
    {
        // std::launch::async forces a thread of its own. A deferred task would not start during
        // wait_for, and the call would be counted as timed out whatever the lock's state.
        std::future<HRESULT> save = std::async(std::launch::async,
                                               [this]
                                               {
                                                   IStream* stream = nullptr;
                                                   if (FAILED(CreateStreamOnHGlobal(nullptr, TRUE, &stream)))
                                                       return E_FAIL;
                                                   // FALSE asks Save not to clear the dirty flag, so
                                                   // the host's extra saves do not pose as the user's.
                                                   const HRESULT result = persist->Save(stream, FALSE);
                                                   stream->Release();
                                                   return result;
                                               });
        const bool returned = save.wait_for(std::chrono::seconds(2)) == std::future_status::ready;
        // Taken only after the wait, so that callbacks on different threads do not hold each other
        // up for the two seconds. The kinds are therefore listed in the order in which the waits
        // end.
        std::lock_guard<std::mutex> hold(lock);
        calls += kind;
        if (!returned)
            timedOut += kind;
        // kept: a hand-over that waits for the filter lock outlives the call
        handOvers.push_back(std::move(save));
        return S_OK;
    }

    // Borrowed and not counted: the filter must stay alive until the last hand-over has ended.
    IPersistStream* persist;
    std::mutex lock;
    std::string calls;
    std::string timedOut;
    std::vector<std::future<HRESULT>> handOvers;
};

// A filter over the product's equalizer (its built-in presets).
TComPtr<IBaseFilter> CreateEqualizerFilter(CNoFilesConfig& config, CDXPlug** plug)
{
    // Unlike the fixture's filter, this one is built directly around a CWideningTonvar block,
    // initialised at 44100 Hz. The pointer returned through plug is not counted and is good only
    // while the returned filter is held.
    Orvel::Audio::DSP::IFilter* block = new PluginsFilters::CWideningTonvar();
    block->Initialize(44100.0, nullptr, true);
    HRESULT result = S_OK;
    CDXPlug* filter = new CDXPlug(nullptr, &result, &kTestFilterSetup, kTestPageClassID, block, nullptr, 20.0,
                                  nullptr, &config);
    IBaseFilter* face = nullptr;
    // The query gives one counted reference, which Adopt below takes over without adding another.
    filter->NonDelegatingQueryInterface(IID_IBaseFilter, reinterpret_cast<void**>(&face));
    if (plug)
        *plug = filter;
    TComPtr<IBaseFilter> adopted = TComPtr<IBaseFilter>::Adopt(face);
    // On any result but S_OK the adopted reference is dropped on return and the caller gets an
    // empty pointer, which the test checks.
    return result == S_OK ? adopted : TComPtr<IBaseFilter>();
}

// Owns one filter, the harness that drives it and the COM scope both need. A test calls Create
// first, maps controllers if it needs them, and then streams or calls the filter's faces directly.
class FilterHostFaces : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(SUCCEEDED(m_com.Result())); }
    void TearDown() override
    {
        // The harness works on the filter, so it goes first; Create keeps the same order when it
        // replaces them.
        m_harness.reset();
        m_filter.Reset();
        if (m_synthKey)
            RegDeleteKeyW(HKEY_CLASSES_ROOT, kTestSynthKey);
    }

    // May be called again within a test to get a fresh filter. Its assertions return only from
    // this method, so a caller that must stop on failure wraps it in ASSERT_NO_FATAL_FAILURE.
    void Create(bool asSynth = false)
    {
        if (asSynth && !m_synthKey)
        {
            // The registry key is made before the filter is built and stays until TearDown, so a
            // later Create in the same test finds it too, even without asSynth.
            HKEY key = nullptr;
            ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExW(HKEY_CLASSES_ROOT, kTestSynthKey, 0, nullptr, 0,
                                                     KEY_ALL_ACCESS, nullptr, &key, nullptr));
            RegCloseKey(key);
            m_synthKey = true;
        }
        m_harness.reset();
        m_filter.Reset();
        // Starts as a failure, so a helper that never sets it cannot pass the check below.
        HRESULT result = E_FAIL;
        m_filter = CreateTestFilter(m_config, result, &m_plug, &m_block);
        ASSERT_EQ(S_OK, result);
        ASSERT_TRUE(m_filter);
        m_harness = std::make_unique<CTransformHarness>(m_filter.Get());
    }

    // Connects input and output with the same type and only pauses; the pushes that follow need no
    // Run.
    void Stream()
    {
        const CTestMediaType type = MakeFloatType(32, 2, kRate);
        ASSERT_EQ(S_OK, m_harness->Connect(type, &type));
        ASSERT_EQ(S_OK, m_harness->Pause());
    }

    float Param(DWORD index)
    {
        TComPtr<IMediaParams> params = QueryAs<IMediaParams>(m_filter.Get());
        // A value outside the mapped range of -10 to 10, so a read that writes nothing cannot be
        // taken for a real one.
        MP_DATA value = -1000.0f;
        EXPECT_EQ(S_OK, params->GetParam(index, &value));
        return value;
    }

    // Host parameter index of the spy block's "B" (range -10 to 10) on channel 4, controller 11.
    void MapB()
    {
        // Index 2 is the same parameter that the tests read with Param(2). The setting's channel
        // counts from 1 while a message's counts from 0, so channel 4 answers status byte 0xB3,
        // and controller value 127 gives the maximum of 10.
        Orvel::Audio::Plugin::IMIDICCSetting* setting =
            m_plug->GetCore().GetMIDIController().GetInputCCSettings().GetAt(2);
        setting->SetChannel(4);
        setting->SetNumber(11);
        setting->SetMin(-10.0f);
        setting->SetMax(10.0f);
        setting->SetEnabled(true);
    }

    // Declared first and so destroyed last: COM stays initialised until the members that hold
    // interfaces are gone.
    CComScope m_com;
    // outlives the filter, which may still hold it when a test ends early
    CSink m_sink;
    CNoFilesConfig m_config;
    TComPtr<IBaseFilter> m_filter;
    // Borrowed: valid while the filter lives, and set anew by each Create.
    CDXPlug* m_plug = nullptr;
    CSpyBlock* m_block = nullptr;
    std::unique_ptr<CTransformHarness> m_harness;
    bool m_synthKey = false;
};

// Sets a parameter away from its default, saves, loads the bytes into a second filter and saves
// that one; any field that is lost, reordered or left unset on the way shows up as a difference.
TEST_F(FilterHostFaces, SaveLoadSaveIsByteIdentical)
{
    ASSERT_NO_FATAL_FAILURE(Create());
    TComPtr<IMediaParams> params = QueryAs<IMediaParams>(m_filter.Get());
    ASSERT_EQ(S_OK, params->SetParam(2, 7.5f));
    TComPtr<IPersistStream> persist = QueryAs<IPersistStream>(m_filter.Get());
    ASSERT_TRUE(persist);
    IStream* first = nullptr;
    ASSERT_EQ(S_OK, CreateStreamOnHGlobal(nullptr, TRUE, &first));
    ASSERT_EQ(S_OK, persist->Save(first, TRUE));
    const std::vector<char> saved = StreamBytes(first);
    // Keeps the copy below inside the vector: the payload's size is the four bytes at offset 24,
    // and the payload follows at 28. A payload of 100 bytes makes a stream of 128.
    ASSERT_GE(saved.size(), 28u);
    uint32_t count = 0;
    std::memcpy(&count, saved.data() + 24, 4);
    EXPECT_EQ(saved.size(), 24u + 4u + count);
    ULARGE_INTEGER estimate{};
    ASSERT_EQ(S_OK, persist->GetSizeMax(&estimate));
    // GetSizeMax is an upper bound that a host may use to reserve space, so it may exceed the real
    // size but never fall short of it.
    EXPECT_GE(estimate.QuadPart, saved.size());

    // A fresh filter, so the 7.5 read below can only have come from the stream.
    ASSERT_NO_FATAL_FAILURE(Create());
    // The old pointer still refers to the first filter, so the face must be asked for again.
    persist = QueryAs<IPersistStream>(m_filter.Get());
    ASSERT_EQ(S_OK, persist->Load(first));
    EXPECT_EQ(Param(2), 7.5f);
    IStream* second = nullptr;
    ASSERT_EQ(S_OK, CreateStreamOnHGlobal(nullptr, TRUE, &second));
    ASSERT_EQ(S_OK, persist->Save(second, TRUE));
    EXPECT_EQ(StreamBytes(second), saved);
    first->Release();
    second->Release();
}

TEST_F(FilterHostFaces, PresetAndCustomDataFaces)
{
    ASSERT_NO_FATAL_FAILURE(Create());
    TComPtr<IStaticFilterPreset> presets =
        QueryAs<IStaticFilterPreset>(m_filter.Get(), IID_IStaticFilterPreset);
    ASSERT_TRUE(presets);
    // Starts at a value no count can have, so a call that leaves it untouched is noticed.
    LONG count = -1;
    ASSERT_EQ(S_OK, presets->GetPresetCount(&count));
    EXPECT_EQ(count, LONG(m_plug->GetCore().GetPresets()->GetCount()));
    WCHAR name[8];
    // Valid indexes run from 0 to count - 1; these calls try the nearest index outside each end.
    EXPECT_EQ(E_INVALIDARG, presets->GetPresetName(-1, name, 8));
    EXPECT_EQ(E_INVALIDARG, presets->GetPresetName(count, name, 8));
    EXPECT_EQ(E_INVALIDARG, presets->SelectPreset(count));

    TComPtr<IDXCustomData> custom = QueryAs<IDXCustomData>(m_filter.Get(), IID_IDXCustomData);
    ASSERT_TRUE(custom);
    EXPECT_EQ(custom->GetGUI(), nullptr);
    EXPECT_EQ(custom->GetGUIConnections(), static_cast<const Orvel::Audio::Plugin::IPluginGUIConnections*>(
                                               &m_plug->GetCore().GetGUIConnections()));
}

// The event is queued before any audio, and the filter must hold it back until the buffer that
// contains its time. The first push covers frames 0 to 511 and must leave the parameter at 0; the
// second covers 512 to 1023 and must apply it.
TEST_F(FilterHostFaces, TimelineControlChangeIsAppliedInItsBuffer)
{
    ASSERT_NO_FATAL_FAILURE(Create(true));
    MapB();
    ASSERT_NO_FATAL_FAILURE(Stream());
    TComPtr<IMfxSoftSynth> synth = QueryAs<IMfxSoftSynth>(m_filter.Get(), IID_IMfxSoftSynth);
    ASSERT_TRUE(synth);
    CTempoMap tempo;
    CContext context;
    context.tempo = &tempo;
    ASSERT_EQ(S_OK, synth->Connect(&context));
    ASSERT_EQ(S_OK, synth->OnStart(0));
    // 20 ms after the start: frame 882, in the second buffer of 512 frames
    CEventQueue queue;
    MfxEvent event{};
    // Integer division gives 38 ticks, which the tempo map truncates to 19 ms, about frame 838:
    // still well inside the second buffer.
    event.time = 1920 / 50;
    // Counted from 0, so this is the channel that MapB set as 4.
    event.channel = 3;
    event.type = MfxEventControlChange;
    event.controller = 11;
    event.value = 127;
    queue.events.push_back(event);
    ASSERT_EQ(S_OK, synth->OnEvents(&queue));

    ASSERT_EQ(S_OK, m_harness->Source().Push(FloatSample(512)));
    EXPECT_EQ(Param(2), 0.0f);
    ASSERT_EQ(S_OK, m_harness->Source().Push(FloatSample(512)));
    EXPECT_NEAR(Param(2), 10.0f, 1e-4f);
    TComPtr<IPersistStream> persist = QueryAs<IPersistStream>(m_filter.Get());
    // S_OK means changed since the last save: a change made by a controller counts like any other.
    EXPECT_EQ(S_OK, persist->IsDirty());
    ASSERT_EQ(S_OK, synth->Disconnect());
    // The context and the tempo map are locals, so the filter must give them up in Disconnect; 1
    // is the test's own reference.
    EXPECT_EQ(tempo.references, 1);
}

// While bypassed, the filter must ignore controllers except the one mapped to bypass itself, or it
// could never be switched back on by MIDI.
TEST_F(FilterHostFaces, BypassFollowsItsControllerWhileBypassed)
{
    ASSERT_NO_FATAL_FAILURE(Create(true));
    MapB();
    Orvel::Audio::Plugin::IMIDICCSetting* bypass =
        m_plug->GetCore().GetMIDIController().GetInputCCSettings().GetAt(0);
    bypass->SetChannel(1);
    bypass->SetNumber(64);
    bypass->SetMin(0.0f);
    bypass->SetMax(1.0f);
    bypass->SetEnabled(true);
    TComPtr<IMfxSoftSynth> synth = QueryAs<IMfxSoftSynth>(m_filter.Get(), IID_IMfxSoftSynth);
    ASSERT_TRUE(synth);

    CMfxDataQueue on;
    MfxData data{};
    // Status byte lowest, then controller number, then value: this packs to 0x7F40B0, controller
    // 64 at 127 on the first channel.
    data.shortMessage = 0xB0 | 64 << 8 | 127 << 16;
    on.Add(data);
    data.shortMessage = 0xB3 | 11 << 8 | 127 << 16;
    on.Add(data);
    ASSERT_EQ(S_OK, synth->OnInput(0, &on));
    EXPECT_GE(Param(0), 0.5f);
    // The second message came after bypass was switched on in the same queue, so it must have no
    // effect.
    EXPECT_EQ(Param(2), 0.0f);

    // The order matters here too: the first message lifts the bypass, so the one right behind it,
    // the same as was ignored before, now sets the parameter to 10.
    CMfxDataQueue off;
    data.shortMessage = 0xB0 | 64 << 8 | 0 << 16;
    off.Add(data);
    data.shortMessage = 0xB3 | 11 << 8 | 127 << 16;
    off.Add(data);
    ASSERT_EQ(S_OK, synth->OnInput(0, &off));
    EXPECT_LT(Param(0), 0.5f);
    EXPECT_NEAR(Param(2), 10.0f, 1e-4f);
}

TEST_F(FilterHostFaces, PublishedOutputsSendControlChanges)
{
    ASSERT_NO_FATAL_FAILURE(Create(true));
    Orvel::Audio::Plugin::IMIDICCSetting* output =
        m_plug->GetCore().GetMIDIController().GetOutputCCSettings().GetAt(0);
    output->SetChannel(0);
    output->SetNumber(33);
    output->SetMin(0.0f);
    output->SetMax(1.0f);
    output->SetEnabled(true);
    TComPtr<IMfxInputPort> port = QueryAs<IMfxInputPort>(m_filter.Get(), IID_IMfxInputPort);
    ASSERT_TRUE(port);
    CSink& sink = m_sink;
    // Set before streaming starts, so that the first published outputs already reach the sink.
    ASSERT_EQ(S_OK, port->SetEventSink(&sink));
    ASSERT_NO_FATAL_FAILURE(Stream());
    // the outputs are published 20 times a second (every 2205 frames)
    for (int i = 0; i < 10; ++i)
        ASSERT_EQ(S_OK, m_harness->Source().Push(FloatSample(512)));
    // Ten buffers are 5120 frames, more than two periods of 2205. Without this check an empty list
    // would pass the loop below unexamined.
    ASSERT_FALSE(sink.events.empty());
    for (const MfxEvent& event : sink.events)
    {
        EXPECT_EQ(event.type, DWORD(MfxEventControlChange));
        EXPECT_EQ(event.channel, 0);
        EXPECT_EQ(event.port, 0);
        EXPECT_EQ(event.controller, 33);
        EXPECT_LE(event.value, 127);
    }
    ASSERT_EQ(S_OK, port->SetEventSink(nullptr));
    EXPECT_EQ(sink.references, 1);
}

} // namespace
} // namespace OrvelExt::DXPlugin::Testing

namespace OrvelExt::DXPlugin::Testing
{
namespace
{

// Every path on which the filter tells the host something while it holds its
// lock: the stream's start (a capture begins for an output whose automation
// output is on), the published outputs (and their control changes to the
// host's MIDI event sink), the stream's stop (captures end), MIDI input
// (capture and value) and a state load. The host hands each call to another
// thread that saves the project: none of them waits.
TEST_F(FilterHostFaces, TheAutomationCallbackIsToldWithoutTheFilterLock)
{
    // One way of making the filter call its host. Each letter in kinds must occur at least once
    // among the calls recorded by CHandingOverCallback; their order and further calls are not
    // checked.
    struct SRow
    {
        const char* name;
        // what the calls must include
        const char* kinds;
        std::function<void()> run;
    };
    Create(true);
    MapB();
    // Without an automated output there would be no capture to begin and end with the stream; the
    // output controller set up next is what causes the 'm' calls.
    m_plug->GetCore().GetMIDIController().GetAutomationSettings().GetAt(0)->SetEnabled(true);
    Orvel::Audio::Plugin::IMIDICCSetting* output =
        m_plug->GetCore().GetMIDIController().GetOutputCCSettings().GetAt(0);
    output->SetChannel(0);
    output->SetNumber(33);
    output->SetMin(0.0f);
    output->SetMax(1.0f);
    output->SetEnabled(true);
    TComPtr<IMfxInputPort> port = QueryAs<IMfxInputPort>(m_filter.Get(), IID_IMfxInputPort);
    ASSERT_TRUE(port);
    TComPtr<IPersistStream> persist = QueryAs<IPersistStream>(m_filter.Get());
    TComPtr<IMediaParams> params = QueryAs<IMediaParams>(m_filter.Get());
    ASSERT_TRUE(persist && params);
    std::vector<char> state;
    {
        // The saved state holds 3, and the parameter is then moved to -3, so the load in a later
        // row has a change to report.
        ASSERT_EQ(S_OK, params->SetParam(2, 3.0f));
        IStream* stream = nullptr;
        ASSERT_EQ(S_OK, CreateStreamOnHGlobal(nullptr, TRUE, &stream));
        ASSERT_EQ(S_OK, persist->Save(stream, FALSE));
        state = StreamBytes(stream);
        stream->Release();
        ASSERT_EQ(S_OK, params->SetParam(2, -3.0f));
    }
    const SRow rows[] = {
        {"stream: start, published outputs, stop", "bcem",
         [this]
         {
             Stream();
             // the outputs are published 20 times a second (every 2205 frames)
             for (int i = 0; i < 10; ++i)
                 ASSERT_EQ(S_OK, m_harness->Source().Push(FloatSample(512)));
             // Stopping belongs inside the row, while the callback is still set, or the end of the
             // capture would go unrecorded.
             ASSERT_EQ(S_OK, m_harness->Stop());
         }},
        {"MIDI input", "bc",
         [this]
         {
             TComPtr<IMfxSoftSynth> synth = QueryAs<IMfxSoftSynth>(m_filter.Get(), IID_IMfxSoftSynth);
             ASSERT_TRUE(synth);
             CMfxDataQueue queue;
             MfxData data{};
             data.shortMessage = 0xB3 | 11 << 8 | 100 << 16;
             queue.Add(data);
             ASSERT_EQ(S_OK, synth->OnInput(0, &queue));
         }},
        {"state load", "c",
         [&]
         {
             IStream* stream = StreamOf(state);
             ASSERT_TRUE(stream);
             EXPECT_EQ(S_OK, persist->Load(stream));
             stream->Release();
             EXPECT_EQ(Param(2), 3.0f);
         }},
        {"editor state write", "c",
         [this]
         {
             Orvel::Audio::Plugin::IPluginStateGuard* guard =
                 m_plug->GetCore().GetGUIConnections().GetStateGuard();
             ASSERT_NE(nullptr, guard);
             // Writes to the core's parameter and not through the host's face, as an editor would;
             // the host must still hear of the change, and without the lock held.
             Orvel::Audio::Plugin::RunStateWriteOf(
                 &m_plug->GetCore().GetGUIConnections(),
                 [this] { m_plug->GetCore().GetInputParams()->GetAt(2)->SetValue(5.0f); });
             EXPECT_EQ(Param(2), 5.0f);
         }},
    };
    for (const SRow& row : rows)
    {
        SCOPED_TRACE(row.name);
        // A new host for each row, so calls recorded in one row cannot satisfy the next.
        CHandingOverCallback host(persist.Get());
        TComPtr<IMediaParamsSetUICallback> set =
            QueryAs<IMediaParamsSetUICallback>(m_filter.Get(), __uuidof(IMediaParamsSetUICallback));
        ASSERT_TRUE(set);
        ASSERT_EQ(S_OK, set->SetUICallback(&host));
        ASSERT_EQ(S_OK, port->SetEventSink(&host));
        row.run();
        // The host dies at the end of the loop body, so the filter must drop both faces first.
        // Only then are the hand-overs waited for, as no new ones can be added.
        ASSERT_EQ(S_OK, set->SetUICallback(nullptr));
        ASSERT_EQ(S_OK, port->SetEventSink(nullptr));
        host.WaitForHandOvers();
        const std::string calls = host.Calls();
        for (const char* kind = row.kinds; *kind; ++kind)
            EXPECT_NE(calls.find(*kind), std::string::npos)
                << "no call '" << *kind << "' in \"" << calls << "\"";
        EXPECT_EQ("", host.TimedOut()) << "the host's callback was called with the filter lock held";
        EXPECT_EQ(1, host.references.load());
    }
}

// Run on a stopped filter pauses it first (the stream starts there, and the
// captures of the automated outputs begin): the host's callback is told of
// them after Run has released the filter lock too, not only Pause.
TEST_F(FilterHostFaces, RunFromStoppedTellsTheCallbackWithoutTheFilterLock)
{
    ASSERT_NO_FATAL_FAILURE(Create(true));
    m_plug->GetCore().GetMIDIController().GetAutomationSettings().GetAt(0)->SetEnabled(true);
    TComPtr<IPersistStream> persist = QueryAs<IPersistStream>(m_filter.Get());
    TComPtr<IMediaParamsSetUICallback> set =
        QueryAs<IMediaParamsSetUICallback>(m_filter.Get(), __uuidof(IMediaParamsSetUICallback));
    ASSERT_TRUE(persist && set);
    const CTestMediaType type = MakeFloatType(32, 2, kRate);
    ASSERT_EQ(S_OK, m_harness->Connect(type, &type));
    CHandingOverCallback host(persist.Get());
    ASSERT_EQ(S_OK, set->SetUICallback(&host));
    // Called without a Pause before it. The checks here do not return on failure, so the callback
    // on the stack is always taken off the filter below.
    EXPECT_EQ(S_OK, m_harness->Run());
    EXPECT_EQ(S_OK, m_harness->Stop());
    ASSERT_EQ(S_OK, set->SetUICallback(nullptr));
    host.WaitForHandOvers();
    const std::string calls = host.Calls();
    EXPECT_NE(calls.find('b'), std::string::npos) << "no capture began in \"" << calls << "\"";
    EXPECT_EQ("", host.TimedOut()) << "the host's callback was called with the filter lock held";
    EXPECT_EQ(1, host.references.load());
}

// Hosts of the "Both" threading model call the preset face and the state
// chunk from threads of their own, at once: every call succeeds and the
// filter stays whole.
TEST(FilterHostFacesThreads, PresetsAndStateLoadsFromSeveralThreadsAtOnce)
{
    CComScope com;
    ASSERT_TRUE(SUCCEEDED(com.Result()));
    CNoFilesConfig config;
    CDXPlug* plug = nullptr;
    TComPtr<IBaseFilter> filter = CreateEqualizerFilter(config, &plug);
    ASSERT_TRUE(filter);
    TComPtr<IStaticFilterPreset> presets =
        QueryAs<IStaticFilterPreset>(filter.Get(), IID_IStaticFilterPreset);
    TComPtr<IPersistStream> persist = QueryAs<IPersistStream>(filter.Get());
    ASSERT_TRUE(presets && persist);
    LONG count = 0;
    ASSERT_EQ(S_OK, presets->GetPresetCount(&count));
    ASSERT_GT(count, 0);
    // a state other than the preset's: every load and every preset changes
    // the parameters and adds an undo snapshot
    TComPtr<IMediaParams> params = QueryAs<IMediaParams>(filter.Get());
    ASSERT_TRUE(params);
    DWORD paramCount = 0;
    ASSERT_EQ(S_OK, QueryAs<IMediaParamInfo>(filter.Get())->GetParamCount(&paramCount));
    // Parameters beyond the inputs are outputs and are not set. Index 0, which the fixture's tests
    // use as bypass, is left alone.
    const DWORD inputs = DWORD(plug->GetCore().GetInputParamsInfo().GetCount());
    for (DWORD k = 1; k < inputs && k < paramCount; ++k)
    {
        MP_PARAMINFO info{};
        ASSERT_EQ(S_OK, QueryAs<IMediaParamInfo>(filter.Get())->GetParamInfo(k, &info));
        // A quarter of the way up each range: for -10 to 10 that is -5.
        ASSERT_EQ(S_OK,
                  params->SetParam(k, info.mpdMinValue + 0.25f * (info.mpdMaxValue - info.mpdMinValue)));
    }
    std::vector<char> state;
    {
        IStream* stream = nullptr;
        ASSERT_EQ(S_OK, CreateStreamOnHGlobal(nullptr, TRUE, &stream));
        ASSERT_EQ(S_OK, persist->Save(stream, FALSE));
        state = StreamBytes(stream);
        stream->Release();
    }

    // The threads only count their failures; the total is checked once, after all have been
    // joined.
    std::atomic<int> failures{0};
    // The starting offset keeps the two selecting threads on different presets when there is more
    // than one: with three presets one goes 0, 1, 2, 0 while the other goes 1, 2, 0, 1.
    const auto selecting = [&](int first)
    {
        for (int i = 0; i < 1000; ++i)
        {
            if (presets->SelectPreset(LONG((first + i) % count)) != S_OK)
                ++failures;
            WCHAR name[64];
            if (presets->GetPresetName(LONG(i % count), name, 64) != S_OK)
                ++failures;
        }
    };
    const auto loading = [&]
    {
        for (int i = 0; i < 500; ++i)
        {
            // A stream for each load, because reading moves its position.
            IStream* stream = StreamOf(state);
            if (!stream || persist->Load(stream) != S_OK)
                ++failures;
            if (stream)
                stream->Release();
        }
    };
    std::thread first(selecting, 0);
    std::thread second(selecting, 1);
    std::thread third(loading);
    first.join();
    second.join();
    third.join();
    EXPECT_EQ(0, failures.load());
    // the last writer's state is whole: it saves and loads again
    IStream* stream = StreamOf(state);
    ASSERT_TRUE(stream);
    EXPECT_EQ(S_OK, persist->Load(stream));
    stream->Release();
    ASSERT_EQ(S_OK, CreateStreamOnHGlobal(nullptr, TRUE, &stream));
    EXPECT_EQ(S_OK, persist->Save(stream, FALSE));
    // After all the mixed calls, loading the state and saving it must still give the same bytes,
    // with nothing left over from a preset.
    EXPECT_EQ(state, StreamBytes(stream));
    stream->Release();
}

namespace
{

// A message-only window of the calling thread that answers kPing.
constexpr UINT kPing = WM_APP + 7;

LRESULT CALLBACK PingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // An answer that DefWindowProcW would not give, since it returns 0 for a message it does not
    // know.
    if (message == kPing)
        return 42;
    return DefWindowProcW(window, message, wParam, lParam);
}

// The window belongs to the calling thread: only that thread can answer its messages, and it must
// also destroy the window. Registering the class again in the same process fails, but the first
// registration still serves.
HWND CreatePingWindow()
{
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = PingProc;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.lpszClassName = L"OrvelTestStateGuardPing";
    RegisterClassW(&windowClass);
    return CreateWindowExW(0, windowClass.lpszClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                           windowClass.hInstance, nullptr);
}

} // namespace

// The editor's state writes take the filter lock: no other thread gets it
// while a write runs, and the processing is brought up to date afterwards.
TEST_F(FilterHostFaces, TheEditorsStateWritesHoldTheFilterLock)
{
    ASSERT_NO_FATAL_FAILURE(Create());
    const Orvel::Audio::Plugin::IPluginGUIConnections& connections = m_plug->GetCore().GetGUIConnections();
    ASSERT_NE(nullptr, connections.GetStateGuard());
    bool ran = false;
    // Starts as true, so the test also fails if the write never runs.
    bool otherGotTheLock = true;
    Orvel::Audio::Plugin::RunStateWriteOf(&connections,
                                          [&]
                                          {
                                              ran = true;
                                              std::thread other(
                                                  [&]
                                                  {
                                                      // Tried on another thread because the lock lets its
                                                      // owner in again, and with TryLock because a
                                                      // blocking Lock would never return while the write
                                                      // waits in join.
                                                      otherGotTheLock = m_plug->FilterLock()->TryLock();
                                                      if (otherGotTheLock)
                                                          m_plug->FilterLock()->Unlock();
                                                  });
                                              other.join();
                                          });
    EXPECT_TRUE(ran);
    EXPECT_FALSE(otherGotTheLock);
    // released afterwards
    std::thread after(
        [&]
        {
            // The same variable now has to turn true, which shows that the write gave the lock
            // back.
            otherGotTheLock = m_plug->FilterLock()->TryLock();
            if (otherGotTheLock)
                m_plug->FilterLock()->Unlock();
        });
    after.join();
    EXPECT_TRUE(otherGotTheLock);
}

// A host thread that holds the filter lock and waits for the editor's window
// (the editor's state is read there) is answered while the window's thread
// waits for the lock to write the state: neither waits for the other.
TEST_F(FilterHostFaces, AStateWriteWaitingForTheLockAnswersTheHostThreadThatHoldsIt)
{
    // The window lives on this thread, which goes on to wait for the lock inside RunStateWriteOf.
    // The host thread holds that lock until its ping is answered, so the write must keep answering
    // sent messages while it waits; then the host lets go and the write runs.
    ASSERT_NO_FATAL_FAILURE(Create());
    HWND window = CreatePingWindow();
    ASSERT_NE(nullptr, window);
    std::atomic<bool> holding{false};
    DWORD_PTR answer = 0;
    LRESULT sent = 0;
    std::thread host(
        [&]
        {
            CAutoLock lock(m_plug->FilterLock());
            // Set before the message is sent, so the loop below ends while the lock is held and
            // the ping is still to be answered.
            holding = true;
            // Returns 0 if no answer comes within 5 seconds, so a deadlock ends as a failed check
            // and not as a hang.
            sent = SendMessageTimeoutW(window, kPing, 0, 0, SMTO_NORMAL, 5000, &answer);
        });
    while (!holding)
        Sleep(1);
    bool ran = false;
    Orvel::Audio::Plugin::RunStateWriteOf(&m_plug->GetCore().GetGUIConnections(), [&] { ran = true; });
    // The join must precede the reads of sent and answer, which are plain variables written by the
    // host thread, and the destruction of the window it sends to.
    host.join();
    DestroyWindow(window);
    EXPECT_TRUE(ran);
    EXPECT_NE(0, sent) << "the host thread's message was not answered while the write waited";
    EXPECT_EQ(42u, answer);
}

} // namespace
} // namespace OrvelExt::DXPlugin::Testing
