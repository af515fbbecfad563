/*
 * Tests the adapters through which an editor reads, writes and captures parameters kept in a
 * CMediaParams automation object. A write goes from the adapter through the object's callback
 * face, which refreshes the processor and tells the host. Changes come back through the owner's
 * NotifyParamChanged and NotifyParamAdapter to the listeners of the matching adapter. Inputs and
 * outputs share one host numbering: Bypass is 0, the block inputs are 1 to 5 and the outputs are 6
 * and 7. The adapters must be connected before values pass through them. The remaining tests cover
 * saving and loading the block inputs.
 */
#include "OrvelExt/DXPlugin/ParamsAdapter.h"

#include <gtest/gtest.h>

#include "MediaParamsTestSupport.h"

#include "Orvel/DataModel/Objects/ParamInfo.h"
#include "Orvel/Serialization/MemDataObject.h"

#include <atomic>
#include <cstdio>
#include <limits>
#include <memory>
#include <thread>

namespace
{

using namespace OrvelExt::DXPlugin;
using namespace OrvelExt::DXPlugin::Testing;
using Orvel::DataModel::Objects::eParamContinuous;
using Orvel::DataModel::Objects::eParamSwitch;

// The processor's part: adapter notifications go to the two collections.
class CAdapterOwner : public IMediaParamsOwner
{
public:
    void RefreshParams() override { ++refreshes; }
    // The pointers are null until SetUp has created the automation object, and again during
    // TearDown, so a notification at those times is dropped.
    void NotifyParamChanged(uint32_t index) override
    {
        if (inputs && outputs)
            NotifyParamAdapter(*inputs, *outputs, index);
    }

    // Borrowed from the fixture, which owns the adapters and sets these pointers back to null
    // before it releases the automation object.
    CDXParamsAdapter* inputs = nullptr;
    CConstDXParamsAdapter* outputs = nullptr;
    int refreshes = 0;
};

// "Bypass" and five block inputs (gains of range [-1, 1]), two outputs; the
// adapters built over them and connected to an automation object.
class ParamsAdapterTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The core list has Bypass in front of the block inputs, so In1 is index 1 here but index
        // 0 in blockInputs. The automation object gets the block lists below and still uses the
        // numbering with Bypass at 0.
        FillInfos(coreInputs, {{eParamSwitch, 0.0f, 1.0f, 0.0f, "Bypass", nullptr},
                               {eParamContinuous, -1.0f, 1.0f, 0.0f, "In1", nullptr},
                               {eParamContinuous, -1.0f, 1.0f, 0.0f, "In2", nullptr},
                               {eParamContinuous, -1.0f, 1.0f, 0.0f, "In3", nullptr},
                               {eParamContinuous, -1.0f, 1.0f, 0.0f, "In4", nullptr},
                               {eParamContinuous, -1.0f, 1.0f, 0.0f, "In5", nullptr}});
        FillInfos(blockInputs, {{eParamContinuous, -1.0f, 1.0f, 0.0f, "In1", nullptr},
                                {eParamContinuous, -1.0f, 1.0f, 0.0f, "In2", nullptr},
                                {eParamContinuous, -1.0f, 1.0f, 0.0f, "In3", nullptr},
                                {eParamContinuous, -1.0f, 1.0f, 0.0f, "In4", nullptr},
                                {eParamContinuous, -1.0f, 1.0f, 0.0f, "In5", nullptr}});
        FillInfos(blockOutputs, {{eParamContinuous, -60.0f, 0.0f, -60.0f, "Level", "dB"},
                                 {eParamContinuous, 0.0f, 1.0f, 0.0f, "Gate", nullptr}});
        inputs = std::make_unique<CDXParamsAdapter>(coreInputs);
        // 6 is the host index of the first output: one Bypass plus five block inputs. It must
        // change if the number of inputs does.
        outputs = std::make_unique<CConstDXParamsAdapter>(blockOutputs, 6);
        ASSERT_EQ(S_OK, CMediaParams::Create(&outer, &owner, &blockInputs, &blockOutputs, &params));
        // The owner can pass notifications on from here, before the adapters are connected and the
        // host callback is set.
        owner.inputs = inputs.get();
        owner.outputs = outputs.get();
        inputs->Connect(params->GetMediaParams(), params->GetUICallback());
        outputs->Connect(params->GetMediaParams(), params->GetUICallback());
        ASSERT_EQ(S_OK, params->SetUICallback(&host));
    }

    void TearDown() override
    {
        // Cut off first, so that nothing sent during the release reaches the adapters.
        owner.inputs = nullptr;
        owner.outputs = nullptr;
        // A count of zero shows that the fixture held the last reference, so neither the adapters
        // nor a test kept one.
        EXPECT_EQ(0u, params->ReleaseHold());
    }

    CDXParamAdapter& Input(int i) { return inputs->GetElement(i); }

    // Declared before the adapters and so destroyed after them. The adapters hand out the
    // descriptors in these collections by address, not copies, so the collections must live
    // longer.
    Orvel::Audio::DSP::CParamsInfoCollection coreInputs;
    Orvel::Audio::DSP::CParamsInfoCollection blockInputs;
    Orvel::Audio::DSP::CParamsInfoCollection blockOutputs;
    std::unique_ptr<CDXParamsAdapter> inputs;
    std::unique_ptr<CConstDXParamsAdapter> outputs;
    CFakeOuter outer;
    CAdapterOwner owner;
    CFakeHostCallback host;
    CMediaParams* params = nullptr;
};

TEST_F(ParamsAdapterTest, IndicesAndDescriptors)
{
    ASSERT_EQ(6, inputs->GetCount());
    ASSERT_EQ(2, outputs->GetCount());
    for (int i = 0; i < 6; ++i)
    {
        SCOPED_TRACE(testing::Message() << "input " << i);
        EXPECT_EQ(uint32_t(i), Input(i).GetHostIndex());
        EXPECT_EQ(uint32_t(i), Input(i).GetSourceIndex());
        EXPECT_EQ(coreInputs.GetAt(i), &Input(i).GetInfo());
        // GetAt returns the interface and GetElement the concrete adapter. The cast makes both
        // pointers the same type, so the test can tell that they are one object.
        EXPECT_EQ(static_cast<ICaptureParam*>(&Input(i)), inputs->GetAt(i));
    }
    for (int j = 0; j < 2; ++j)
    {
        SCOPED_TRACE(testing::Message() << "output " << j);
        const CDXParamAdapter& element = outputs->GetElement(j);
        // The host index counts across inputs and outputs, while the source index counts within
        // the adapter's own collection: output 1 is 7 for the host and 1 at its source.
        EXPECT_EQ(uint32_t(6 + j), element.GetHostIndex());
        EXPECT_EQ(uint32_t(j), element.GetSourceIndex());
        EXPECT_EQ(blockOutputs.GetAt(j), &outputs->GetAt(j)->GetInfo());
    }
}

TEST_F(ParamsAdapterTest, WritingAboveTheMaximumStoresTheMaximum)
{
    // In2 has the range [-1, 1], so 2.5 is stored as exactly 1, and both the automation object and
    // the adapter give that back.
    Input(2).SetValue(2.5f);
    MP_DATA stored = 0.0f;
    ASSERT_EQ(S_OK, params->GetParam(2, &stored));
    EXPECT_EQ(1.0f, stored);
    EXPECT_EQ(1.0f, Input(2).GetValue());
    // the write went through the callback face: the processor refreshed and
    // the host heard of it
    EXPECT_EQ(1, owner.refreshes);
    ASSERT_EQ(1u, host.calls.size());
    EXPECT_EQ('c', host.calls[0].kind);
    EXPECT_EQ(std::vector<DWORD>{2}, host.calls[0].indices);
}

TEST_F(ParamsAdapterTest, BeginTwiceEndOnceGivesTheHostOneOfEach)
{
    CDXParamAdapter& param = Input(3);
    CCountingCommand begins;
    CCountingCommand ends;
    param.GetCaptureBeginEvent().AddListener(&begins);
    param.GetCaptureEndEvent().AddListener(&ends);
    // Captures do not nest. The second begin is ignored, the first end already releases the
    // parameter, and the second end finds nothing to release. The host and the listeners therefore
    // get one begin and one end.
    param.BeginCapture();
    EXPECT_TRUE(param.IsCaptured());
    EXPECT_TRUE(params->GetEnvelope(3).GetState().captured);
    param.BeginCapture();
    param.EndCapture();
    EXPECT_FALSE(param.IsCaptured());
    param.EndCapture();
    EXPECT_EQ(1, host.Count('b'));
    EXPECT_EQ(1, host.Count('e'));
    // The capture did not alter the value, so the host gets no change call.
    EXPECT_EQ(0, host.Count('c'));
    EXPECT_EQ(1, begins.runs.load());
    EXPECT_EQ(1, ends.runs.load());
    // The listeners are local to the test while the adapter belongs to the fixture, so they are
    // removed before they go out of scope.
    param.GetCaptureBeginEvent().RemoveListener(&begins);
    param.GetCaptureEndEvent().RemoveListener(&ends);
}

TEST_F(ParamsAdapterTest, ValueChangedListenersFollowTheAutomationObject)
{
    CCountingCommand inputChanged;
    CCountingCommand outputChanged;
    Input(4).GetValueChangedEvent().AddListener(&inputChanged);
    outputs->GetElement(1).GetValueChangedEvent().AddListener(&outputChanged);

    // the processor publishes output 1 (host index 7)
    ASSERT_EQ(S_OK, params->SetParam(7, 0.5f));
    EXPECT_EQ(1, outputChanged.runs.load());
    EXPECT_EQ(0.5f, outputs->GetAt(1)->GetValue());
    ASSERT_EQ(S_OK, params->SetParam(7, 0.5f)); // unchanged
    // Storing the same value again raises no event; listeners hear of changes, not of writes.
    EXPECT_EQ(1, outputChanged.runs.load());

    // an envelope moves input 4
    MP_ENVELOPE_SEGMENT s = Segment(0, kSecond, -1.0f, 1.0f, MP_CURVE_LINEAR);
    ASSERT_EQ(S_OK, params->AddEnvelope(4, 1, &s));
    // Position 33075 is 0.75 of a second at 44100 frames per second, so the segment gives -1 + 2 *
    // 0.75 = 0.5.
    ASSERT_EQ(S_OK, params->ApplyAutomation(33075));
    EXPECT_EQ(1, inputChanged.runs.load());
    EXPECT_FLOAT_EQ(0.5f, Input(4).GetValue());
    // Moving input 4 must not wake the listener of an output, so this count is still the one from
    // the first write.
    EXPECT_EQ(1, outputChanged.runs.load());

    Input(4).GetValueChangedEvent().RemoveListener(&inputChanged);
    outputs->GetElement(1).GetValueChangedEvent().RemoveListener(&outputChanged);
}

TEST_F(ParamsAdapterTest, NotificationOutsideBothCollectionsDoesNothing)
{
    CCountingCommand changed;
    outputs->GetElement(1).GetValueChangedEvent().AddListener(&changed);
    // 8 is the first index past the outputs, which end at 7. The second call uses the largest
    // 32-bit index, where a calculation with the index could wrap round into a valid one.
    NotifyParamAdapter(*inputs, *outputs, 8);
    NotifyParamAdapter(*inputs, *outputs, 0xFFFFFFFFu);
    EXPECT_EQ(0, changed.runs.load());
    // The same listener does hear index 7, which proves that the zero above came from the index
    // and not from a listener that was not attached.
    NotifyParamAdapter(*inputs, *outputs, 7);
    EXPECT_EQ(1, changed.runs.load());
    outputs->GetElement(1).GetValueChangedEvent().RemoveListener(&changed);
}

// The editor writes and listens while the streaming thread applies the
// automation and notifies the same adapters.
TEST_F(ParamsAdapterTest, EditorAndStreamingThreadsShareTheAdapters)
{
    // The segments run from -1 up to 1 and back down, two seconds in all, so input 2 keeps moving
    // while the streaming thread goes round.
    MP_ENVELOPE_SEGMENT s[2] = {Segment(0, kSecond, -1.0f, 1.0f, MP_CURVE_LINEAR),
                                Segment(kSecond, 2 * kSecond, 1.0f, -1.0f, MP_CURVE_SQUARE)};
    ASSERT_EQ(S_OK, params->AddEnvelope(2, 2, s));
    CCountingCommand changed;
    Input(2).GetValueChangedEvent().AddListener(&changed);
    std::atomic<bool> done{false};
    std::thread streaming(
        [&]
        {
            int64_t position = 0;
            // at least a few hundred buffers, however fast the editor side is
            for (int passes = 0; passes < 400 || !done.load(); ++passes)
            {
                EXPECT_EQ(S_OK, params->ApplyAutomation(position));
                // Each pass moves on by 441 frames, a hundredth of a second, and wraps after
                // 88200, the end of the second segment. One round takes 200 passes, so the minimum
                // of 400 covers the envelope twice.
                position = (position + 441) % 88200;
            }
        });
    CCountingCommand editorListener;
    for (int i = 0; i < 500; ++i)
    {
        // Adding and removing a listener on input 2 in every pass changes its listener list while
        // the other thread may be notifying that same list.
        Input(2).GetValueChangedEvent().AddListener(&editorListener);
        Input(3).BeginCapture();
        Input(3).SetValue(float(i % 10) / 10.0f);
        Input(3).EndCapture();
        const float value = Input(2).GetValue();
        // The exact value depends on how the threads happen to run, so the test can check no more
        // than that it lies in the parameter's range.
        EXPECT_TRUE(value >= -1.0f && value <= 1.0f);
        Input(2).GetValueChangedEvent().RemoveListener(&editorListener);
    }
    // The flag lets the streaming loop end. The join has to come before changed is removed and
    // destroyed, because the other thread may still be calling it until then.
    done.store(true);
    streaming.join();
    Input(2).GetValueChangedEvent().RemoveListener(&changed);
    // The number of passes varies from run to run, so no exact count can be expected.
    EXPECT_GT(changed.runs.load(), 0);
}

TEST(ParamsAdapterUnconnected, ReadsZeroAndIgnoresWritesAndCaptures)
{
    Orvel::Audio::DSP::CParamsInfoCollection infos;
    FillInfos(infos, {{eParamContinuous, 0.0f, 1.0f, 0.5f, "Bypass", nullptr},
                      {eParamContinuous, 0.0f, 1.0f, 0.5f, "Gain", nullptr}});
    CDXParamsAdapter adapters(infos);
    CDXParamAdapter& param = adapters.GetElement(1);
    // An adapter that is not connected reads 0, not the neutral value 0.5 of its descriptor. The
    // write below has nowhere to go and is not remembered.
    EXPECT_EQ(0.0f, param.GetValue());
    param.SetValue(0.7f);
    EXPECT_EQ(0.0f, param.GetValue());
    param.BeginCapture();
    EXPECT_FALSE(param.IsCaptured());
    EXPECT_STREQ("Gain", param.GetInfo().GetName());

    // An adapter built without a collection still returns a descriptor, one whose name is null, so
    // GetInfo can be called on it.
    CDXParamAdapter lone;
    EXPECT_EQ(0.0f, lone.GetValue());
    EXPECT_EQ(nullptr, lone.GetInfo().GetName());
}

TEST_F(ParamsAdapterTest, SerializeWritesTheBlockInputs)
{
    for (int i = 1; i < 6; ++i)
        Input(i).SetValue(float(i) / 10.0f);
    // Bypass gets a value that none of the block inputs has. If it were saved with them, the count
    // would be 6 and param0 would hold 1.0.
    Input(0).SetValue(1.0f);
    Orvel::Serialization::CMemDataObject data;
    ASSERT_TRUE(inputs->Serialize(data));
    int32_t count = 0;
    ASSERT_TRUE(data.ReadInt("paramCount", count));
    EXPECT_EQ(5, count);
    for (int i = 0; i < 5; ++i)
    {
        SCOPED_TRACE(testing::Message() << "param" << i);
        char name[16];
        std::snprintf(name, sizeof(name), "param%d", i);
        // -5 lies outside the range of the inputs, so a read that left the variable untouched
        // could not pass for a stored value.
        float value = -5.0f;
        ASSERT_TRUE(data.ReadFloat(name, value));
        // The stored names start at the first block input, so param0 holds input 1 with 0.1 and
        // param4 holds input 5 with 0.5.
        EXPECT_FLOAT_EQ(float(i + 1) / 10.0f, value);
    }
    EXPECT_FALSE(data.HasField("param5"));
}

TEST_F(ParamsAdapterTest, DeSerializeKeepsValuesTheStateLacks)
{
    for (int i = 1; i < 6; ++i)
        Input(i).SetValue(-0.5f);
    struct SRow
    {
        const char* what;
        int stored;               // "paramCount", -1 for none
        std::vector<int> present; // "param" fields in the state
        bool result;
        std::vector<float> expected; // inputs 1..5 afterwards
    };
    // The stored count limits what is read, and so does the number of inputs: seven stored values
    // still fill five. A missing field skips its own input and the call succeeds. Without a count
    // the call fails and nothing is applied, although param0 and param1 are there.
    const SRow rows[] = {
        {"three values into five inputs", 3, {0, 1, 2}, true, {0.1f, 0.2f, 0.3f, -0.5f, -0.5f}},
        {"a missing value keeps its parameter", 3, {0, 2}, true, {0.1f, -0.5f, 0.3f, -0.5f, -0.5f}},
        {"surplus entries are not read", 7, {0, 1, 2, 3, 4, 5, 6}, true, {0.1f, 0.2f, 0.3f, 0.4f, 0.5f}},
        {"no count reads nothing", -1, {0, 1}, false, {-0.5f, -0.5f, -0.5f, -0.5f, -0.5f}},
    };
    for (const SRow& row : rows)
    {
        SCOPED_TRACE(row.what);
        // The rows share the same adapters, so the values left by the row before must be
        // overwritten. -0.5 appears in no stored state, which makes it a sure sign of an input
        // that was not touched.
        for (int i = 1; i < 6; ++i)
            Input(i).SetValue(-0.5f);
        Orvel::Serialization::CMemDataObject data;
        if (row.stored >= 0)
            data.WriteInt("paramCount", row.stored);
        for (int i : row.present)
        {
            char name[16];
            std::snprintf(name, sizeof(name), "param%d", i);
            data.WriteFloat(name, float(i + 1) / 10.0f);
        }
        EXPECT_EQ(row.result, inputs->DeSerialize(data));
        for (int i = 1; i < 6; ++i)
            EXPECT_FLOAT_EQ(row.expected[size_t(i - 1)], Input(i).GetValue()) << "input " << i;
    }
}

// A stored value that is not a number counts as missing: the parameter keeps
// its value (the automation object refuses NaN).
TEST_F(ParamsAdapterTest, DeSerializeKeepsValuesForStoredNaN)
{
    for (int i = 1; i < 6; ++i)
        Input(i).SetValue(-0.5f);
    Orvel::Serialization::CMemDataObject data;
    data.WriteInt("paramCount", 5);
    for (int i = 0; i < 5; ++i)
    {
        char name[16];
        std::snprintf(name, sizeof(name), "param%d", i);
        // The odd fields, param1 and param3, hold NaN. Because param i belongs to input i + 1,
        // these are inputs 2 and 4, and so the even inputs keep -0.5 in the check below.
        data.WriteFloat(name, i % 2 ? std::numeric_limits<float>::quiet_NaN() : 0.25f);
    }
    EXPECT_TRUE(inputs->DeSerialize(data));
    for (int i = 1; i < 6; ++i)
        EXPECT_EQ(i % 2 ? 0.25f : -0.5f, Input(i).GetValue()) << "input " << i;
}

TEST(ParamsAdapterState, OnlyBypassWritesAndReadsNothing)
{
    Orvel::Audio::DSP::CParamsInfoCollection infos;
    FillInfos(infos, {{eParamSwitch, 0.0f, 1.0f, 0.0f, "Bypass", nullptr}});
    CDXParamsAdapter adapters(infos);
    Orvel::Serialization::CMemDataObject data;
    // With no block inputs there is nothing to save, so not even the count is written. Loading
    // that empty state succeeds, whereas the same missing count is a failure for a collection that
    // does have block inputs.
    EXPECT_TRUE(adapters.Serialize(data));
    EXPECT_FALSE(data.HasField("paramCount"));
    EXPECT_TRUE(adapters.DeSerialize(data));
}

} // namespace
