// The automation work of each buffer (gathering the change times, applying
// the envelopes at every segment start, the adapters' notifications, reading
// and setting values) allocates nothing once the change-time list has room.

#include "OrvelExt/DXPlugin/MediaParams.h"
#include "OrvelExt/DXPlugin/ParamsAdapter.h"

#include <gtest/gtest.h>

#include "OrvelExt/DXPlugin/MediaParamsTestSupport.h"
#include "Support/CountingAllocator.h"

#include <cstdint>

namespace
{

using namespace OrvelExt::DXPlugin;
using namespace OrvelExt::DXPlugin::Testing;
using Orvel::DataModel::Objects::eParamContinuous;
using Orvel::DataModel::Objects::eParamSwitch;
using Orvel::Testing::CThreadAllocationsCount;

// Passes parameter changes on to the two adapters, as a plug-in's owner would, so their
// notifications are part of the counted work.
class CAdapterOwner : public IMediaParamsOwner
{
public:
    void RefreshParams() override {}
    void NotifyParamChanged(uint32_t index) override
    {
        // Both pointers are null until the test has built everything and again before it releases
        // the parameters; notifications outside that span are dropped.
        if (inputs && outputs)
            NotifyParamAdapter(*inputs, *outputs, index);
    }

    CDXParamsAdapter* inputs = nullptr;
    CConstDXParamsAdapter* outputs = nullptr;
};

TEST(MediaParamsAllocation, BuffersAllocateNothingOnceRunning)
{
    Orvel::Audio::DSP::CParamsInfoCollection coreInputs;
    Orvel::Audio::DSP::CParamsInfoCollection blockInputs;
    Orvel::Audio::DSP::CParamsInfoCollection blockOutputs;
    FillInfos(coreInputs, {{eParamSwitch, 0.0f, 1.0f, 0.0f, "Bypass", nullptr},
                           {eParamContinuous, -1.0f, 1.0f, 0.0f, "A", nullptr},
                           {eParamContinuous, -1.0f, 1.0f, 0.0f, "B", nullptr},
                           {eParamContinuous, -1.0f, 1.0f, 0.0f, "C", nullptr}});
    FillInfos(blockInputs, {{eParamContinuous, -1.0f, 1.0f, 0.0f, "A", nullptr},
                            {eParamContinuous, -1.0f, 1.0f, 0.0f, "B", nullptr},
                            {eParamContinuous, -1.0f, 1.0f, 0.0f, "C", nullptr}});
    FillInfos(blockOutputs, {{eParamContinuous, -60.0f, 0.0f, -60.0f, "Level", "dB"}});
    CDXParamsAdapter inputs(coreInputs);
    // The 4 places output element 0 at parameter index 4, behind the bypass and the three inputs.
    // The loop below sets that same index with SetParam.
    CConstDXParamsAdapter outputs(blockOutputs, 4);
    CFakeOuter outer;
    CAdapterOwner owner;
    CMediaParams* params = nullptr;
    ASSERT_EQ(S_OK, CMediaParams::Create(&outer, &owner, &blockInputs, &blockOutputs, &params));
    owner.inputs = &inputs;
    owner.outputs = &outputs;
    inputs.Connect(params->GetMediaParams(), params->GetUICallback());
    outputs.Connect(params->GetMediaParams(), params->GetUICallback());
    CCountingCommand changed;
    // Listens on element 1, which has an envelope, so a run count above 0 at the end shows that
    // changes reached a listener through the adapter.
    inputs.GetElement(1).GetValueChangedEvent().AddListener(&changed);

    // many short segments of every curve type on three parameters
    const MP_CURVE_TYPE curves[5] = {MP_CURVE_JUMP, MP_CURVE_LINEAR, MP_CURVE_SQUARE, MP_CURVE_INVSQUARE,
                                     MP_CURVE_SINE};
    for (DWORD k = 1; k <= 3; ++k)
        for (int i = 0; i < 200; ++i)
        {
            // Segment i covers one hundredth of kSecond, so 200 of them span two seconds. The
            // curve index (i + k) % 5 differs between parameters at the same moment: for i = 0,
            // parameters 1, 2 and 3 get the linear, square and inverse square curves.
            MP_ENVELOPE_SEGMENT s =
                Segment(REFERENCE_TIME(i) * kSecond / 100, REFERENCE_TIME(i + 1) * kSecond / 100,
                        -1.0f + 0.01f * float(i % 50), 0.5f, curves[(i + int(k)) % 5]);
            ASSERT_EQ(S_OK, params->AddEnvelope(k, 1, &s));
        }

    const int64_t kBuffer = 2048;
    CChangeTimes times;
    // a first pass over the stream before counting: the list gets its room
    for (int64_t p = 0; p < 88200; p += kBuffer)
        ASSERT_EQ(S_OK, params->GatherChangeTimes(p, p + kBuffer, times));

    int64_t position = 0;
    int buffers = 0;
    HRESULT hr = S_OK;
    // Counting runs from this construction to Stop(), so the warm-up pass above and the checks
    // below stay out of it.
    CThreadAllocationsCount count;
    for (; position < 88200; position += kBuffer, ++buffers)
    {
        // S_OK is 0, so ORing the results keeps hr at S_OK only if each call returned exactly
        // that. It also keeps test assertions out of the counted stretch.
        hr |= params->GatherChangeTimes(position, position + kBuffer, times);
        for (size_t i = 0; i < times.GetCount(); ++i)
            hr |= params->ApplyAutomation(times[i]);
        hr |= params->ApplyAutomation(position);
        const SEnvelopeState state = params->GetEnvelope(2).GetState();
        (void)state;
        // The value moves by 1 with each buffer, from -60 in the first to -17 in the 44th and
        // last, so the output really changes each time.
        hr |= params->SetParam(4, -60.0f + float(buffers % 60));
        MP_DATA value = 0.0f;
        hr |= params->GetParam(4, &value);
        (void)outputs.GetElement(0).GetValue();
    }
    const uint64_t allocations = count.Stop();
    EXPECT_EQ(0u, allocations);
    EXPECT_EQ(S_OK, hr);
    EXPECT_GT(changed.runs.load(), 0);
    EXPECT_GT(buffers, 0);

    // The listener is a local declared after the adapters and is destroyed before them, so it has
    // to be taken off the event first.
    inputs.GetElement(1).GetValueChangedEvent().RemoveListener(&changed);
    // With the pointers cleared, a notification during the release below no longer reaches the
    // adapters.
    owner.inputs = nullptr;
    owner.outputs = nullptr;
    // A result of 0 shows that the test gave up the last hold.
    EXPECT_EQ(0u, params->ReleaseHold());
}

// A host's callback that only counts what it is told.
class CCountingHostCallback : public IMediaParamsUICallback
{
public:
    HRESULT ORVEL_COM_CALL QueryInterface(REFIID, void** object) override
    {
        if (object)
            *object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG ORVEL_COM_CALL AddRef() override { return ULONG(++references); }
    ULONG ORVEL_COM_CALL Release() override { return ULONG(--references); }
    HRESULT ORVEL_COM_CALL ParamsBeginCapture(DWORD*, DWORD count, MP_DATA*) override
    {
        entries += int(count);
        ++begun;
        return S_OK;
    }
    HRESULT ORVEL_COM_CALL ParamsChanged(DWORD*, DWORD count, MP_DATA*) override
    {
        entries += int(count);
        ++changed;
        return S_OK;
    }
    HRESULT ORVEL_COM_CALL ParamsEndCapture(DWORD*, DWORD count, MP_DATA*) override
    {
        entries += int(count);
        ++ended;
        return S_OK;
    }

    // Starts at 0 rather than 1, so it shows just the references others hold, and must be back at
    // 0 once the callback is taken away.
    int references = 0;
    int begun = 0;
    int changed = 0;
    int ended = 0;
    // Sum of the count arguments of the three calls, which also catches a delivery that has the
    // right number of calls but the wrong number of parameters.
    int entries = 0;
};

// What a buffer tells the host under the filter lock (a value of every
// parameter published, captures of MIDI input) is kept and delivered after
// the lock is released without allocating: the kept lists have their room
// from the start.
TEST(MediaParamsAllocation, HostCallsKeptForAfterTheLockAllocateNothing)
{
    Orvel::Audio::DSP::CParamsInfoCollection blockInputs;
    Orvel::Audio::DSP::CParamsInfoCollection blockOutputs;
    FillInfos(blockInputs, {{eParamContinuous, -1.0f, 1.0f, 0.0f, "A", nullptr},
                            {eParamContinuous, -1.0f, 1.0f, 0.0f, "B", nullptr}});
    FillInfos(blockOutputs, {{eParamContinuous, -60.0f, 0.0f, -60.0f, "Level", "dB"}});
    CFakeOuter outer;
    CAdapterOwner owner;
    CMediaParams* params = nullptr;
    ASSERT_EQ(S_OK, CMediaParams::Create(&outer, &owner, &blockInputs, &blockOutputs, &params));
    CCountingHostCallback host;
    ASSERT_EQ(S_OK, params->SetUICallback(&host));
    const DWORD count = params->GetCount();
    // One more than the three infos listed above, which puts the output "Level" at index 3.
    ASSERT_EQ(4u, count);

    constexpr int kBuffers = 200;
    HRESULT hr = S_OK;
    CThreadAllocationsCount allocations;
    for (int b = 0; b < kBuffers; ++b)
    {
        // Deferral has to be on before the calls below, or they would not be kept for later; a
        // refusal turns hr into a failure.
        hr |= params->DeferHostCalls() ? S_OK : E_FAIL;
        // every parameter once, and one capture begun and ended
        for (DWORD k = 0; k < count; ++k)
        {
            DWORD index = k;
            // Only the output varies, from -60 up to -1 and round again; the other parameters are
            // published with 0, since a publication counts even if the value is the same.
            MP_DATA value = k == 3 ? -60.0f + float(b % 60) : 0.0f;
            hr |= params->ParamsChanged(&index, 1, &value);
        }
        DWORD index = 1;
        MP_DATA value = 0.5f;
        hr |= params->ParamsBeginCapture(&index, 1, &value);
        hr |= params->ParamsEndCapture(&index, 1, &value);
        // Deferring ends first and delivery follows, the order in which a buffer leaves the filter
        // lock before it calls the host.
        params->StopDeferringHostCalls();
        params->DeliverHostCalls();
    }
    const uint64_t counted = allocations.Stop();
    EXPECT_EQ(0u, counted);
    EXPECT_EQ(S_OK, hr);
    EXPECT_EQ(kBuffers * int(count), host.changed);
    EXPECT_EQ(kBuffers, host.begun);
    EXPECT_EQ(kBuffers, host.ended);
    // Per buffer there are 4 changed entries, 1 begun and 1 ended, so 200 buffers give 1200
    // entries and none is lost or merged away.
    EXPECT_EQ(kBuffers * (int(count) + 2), host.entries);
    EXPECT_EQ(0u, params->GetKeptHostCallCount());

    // The host callback is a local object, so the parameters have to let go of it before the test
    // returns.
    ASSERT_EQ(S_OK, params->SetUICallback(nullptr));
    EXPECT_EQ(0, host.references);
    EXPECT_EQ(0u, params->ReleaseHold());
}

} // namespace
