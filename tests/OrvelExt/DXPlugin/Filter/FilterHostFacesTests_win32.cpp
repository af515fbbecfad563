#include "FilterTestSupport.h"

#include "OrvelExt/DXPlugin/MfxDataQueue_win32.h"
#include "OrvelExt/TestHost/ComScope.h"
#include "OrvelExt/TestHost/MediaTypes.h"
#include "OrvelExt/TestHost/TransformHarness.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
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

constexpr uint32_t kRate = 44100;

TestSample FloatSample(int frames, float value = 0.5f)
{
    TestSample sample;
    sample.data = ToBytes(std::vector<float>(size_t(frames) * 2, value));
    return sample;
}

std::vector<char> StreamBytes(IStream* stream)
{
    STATSTG stat{};
    stream->Stat(&stat, STATFLAG_NONAME);
    std::vector<char> bytes(static_cast<std::size_t>(stat.cbSize.QuadPart));
    LARGE_INTEGER zero{};
    stream->Seek(zero, STREAM_SEEK_SET, nullptr);
    ULONG read = 0;
    if (!bytes.empty())
        stream->Read(bytes.data(), ULONG(bytes.size()), &read);
    stream->Seek(zero, STREAM_SEEK_SET, nullptr);
    return bytes;
}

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
    LONG STDMETHODCALLTYPE TicksToMsecs(LONG ticks) override { return LONG(int64_t(ticks) * 1000 / 1920); }
    LONG STDMETHODCALLTYPE MsecsToTicks(LONG msecs) override { return LONG(int64_t(msecs) * 1920 / 1000); }
};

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

class CContext : public TCounted<IUnknown>
{
public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override
    {
        *out = nullptr;
        if (iid != IID_IMfxTempoMap || !tempo)
            return E_NOINTERFACE;
        tempo->AddRef();
        *out = static_cast<IMfxTempoMap*>(tempo);
        return S_OK;
    }
    CTempoMap* tempo = nullptr;
};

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

class FilterHostFaces : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(SUCCEEDED(m_com.Result())); }
    void TearDown() override
    {
        m_harness.reset();
        m_filter.Reset();
        if (m_synthKey)
            RegDeleteKeyW(HKEY_CLASSES_ROOT, kTestSynthKey);
    }

    void Create(bool asSynth = false)
    {
        if (asSynth && !m_synthKey)
        {
            HKEY key = nullptr;
            ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExW(HKEY_CLASSES_ROOT, kTestSynthKey, 0, nullptr, 0,
                                                     KEY_ALL_ACCESS, nullptr, &key, nullptr));
            RegCloseKey(key);
            m_synthKey = true;
        }
        m_harness.reset();
        m_filter.Reset();
        HRESULT result = E_FAIL;
        m_filter = CreateTestFilter(m_config, result, &m_plug, &m_block);
        ASSERT_EQ(S_OK, result);
        ASSERT_TRUE(m_filter);
        m_harness = std::make_unique<CTransformHarness>(m_filter.Get());
    }

    void Stream()
    {
        const CTestMediaType type = MakeFloatType(32, 2, kRate);
        ASSERT_EQ(S_OK, m_harness->Connect(type, &type));
        ASSERT_EQ(S_OK, m_harness->Pause());
    }

    float Param(DWORD index)
    {
        TComPtr<IMediaParams> params = QueryAs<IMediaParams>(m_filter.Get());
        MP_DATA value = -1000.0f;
        EXPECT_EQ(S_OK, params->GetParam(index, &value));
        return value;
    }

    // Host parameter index of the spy block's "B" (range -10 to 10) on channel 4, controller 11.
    void MapB()
    {
        Orvel::Audio::Plugin::IMIDICCSetting* setting =
            m_plug->GetCore().GetMIDIController().GetInputCCSettings().GetAt(2);
        setting->SetChannel(4);
        setting->SetNumber(11);
        setting->SetMin(-10.0f);
        setting->SetMax(10.0f);
        setting->SetEnabled(true);
    }

    CComScope m_com;
    // outlives the filter, which may still hold it when a test ends early
    CSink m_sink;
    CNoFilesConfig m_config;
    TComPtr<IBaseFilter> m_filter;
    CDXPlug* m_plug = nullptr;
    CSpyBlock* m_block = nullptr;
    std::unique_ptr<CTransformHarness> m_harness;
    bool m_synthKey = false;
};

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
    ASSERT_GE(saved.size(), 28u);
    uint32_t count = 0;
    std::memcpy(&count, saved.data() + 24, 4);
    EXPECT_EQ(saved.size(), 24u + 4u + count);
    ULARGE_INTEGER estimate{};
    ASSERT_EQ(S_OK, persist->GetSizeMax(&estimate));
    EXPECT_GE(estimate.QuadPart, saved.size());

    ASSERT_NO_FATAL_FAILURE(Create());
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
    LONG count = -1;
    ASSERT_EQ(S_OK, presets->GetPresetCount(&count));
    EXPECT_EQ(count, LONG(m_plug->GetCore().GetPresets()->GetCount()));
    WCHAR name[8];
    EXPECT_EQ(E_INVALIDARG, presets->GetPresetName(-1, name, 8));
    EXPECT_EQ(E_INVALIDARG, presets->GetPresetName(count, name, 8));
    EXPECT_EQ(E_INVALIDARG, presets->SelectPreset(count));

    TComPtr<IDXCustomData> custom = QueryAs<IDXCustomData>(m_filter.Get(), IID_IDXCustomData);
    ASSERT_TRUE(custom);
    EXPECT_EQ(custom->GetGUI(), nullptr);
    EXPECT_EQ(custom->GetGUIConnections(), static_cast<const Orvel::Audio::Plugin::IPluginGUIConnections*>(
                                               &m_plug->GetCore().GetGUIConnections()));
}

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
    event.time = 1920 / 50;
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
    EXPECT_EQ(S_OK, persist->IsDirty());
    ASSERT_EQ(S_OK, synth->Disconnect());
    EXPECT_EQ(tempo.references, 1);
}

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
    data.shortMessage = 0xB0 | 64 << 8 | 127 << 16;
    on.Add(data);
    data.shortMessage = 0xB3 | 11 << 8 | 127 << 16;
    on.Add(data);
    ASSERT_EQ(S_OK, synth->OnInput(0, &on));
    EXPECT_GE(Param(0), 0.5f);
    EXPECT_EQ(Param(2), 0.0f);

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
    ASSERT_EQ(S_OK, port->SetEventSink(&sink));
    ASSERT_NO_FATAL_FAILURE(Stream());
    // the outputs are published 20 times a second (every 2205 frames)
    for (int i = 0; i < 10; ++i)
        ASSERT_EQ(S_OK, m_harness->Source().Push(FloatSample(512)));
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
