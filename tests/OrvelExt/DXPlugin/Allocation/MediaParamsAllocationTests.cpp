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

class CAdapterOwner : public IMediaParamsOwner
{
public:
    void RefreshParams() override {}
    void NotifyParamChanged(uint32_t index) override
    {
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
    inputs.GetElement(1).GetValueChangedEvent().AddListener(&changed);

    // many short segments of every curve type on three parameters
    const MP_CURVE_TYPE curves[5] = {MP_CURVE_JUMP, MP_CURVE_LINEAR, MP_CURVE_SQUARE, MP_CURVE_INVSQUARE,
                                     MP_CURVE_SINE};
    for (DWORD k = 1; k <= 3; ++k)
        for (int i = 0; i < 200; ++i)
        {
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
    CThreadAllocationsCount count;
    for (; position < 88200; position += kBuffer, ++buffers)
    {
        hr |= params->GatherChangeTimes(position, position + kBuffer, times);
        for (size_t i = 0; i < times.GetCount(); ++i)
            hr |= params->ApplyAutomation(times[i]);
        hr |= params->ApplyAutomation(position);
        const SEnvelopeState state = params->GetEnvelope(2).GetState();
        (void)state;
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

    inputs.GetElement(1).GetValueChangedEvent().RemoveListener(&changed);
    owner.inputs = nullptr;
    owner.outputs = nullptr;
    EXPECT_EQ(0u, params->ReleaseHold());
}

} // namespace
