/*
 * Builds a small plug-in side by hand, lets ExposePluginObjects enter its parameters, output curve
 * and MIDI settings into a skin model as named objects, and checks which names appear and how
 * values travel. Input and MIDI setting edits go from the model's objects straight to the plug-in
 * side and run the commands at once. Changes of outputs and of the last MIDI message reach
 * listeners only when the manual timer ticks. Names must be requested before the objects are
 * exposed, because the requests decide what is created; passing no exposure creates the standard
 * set. The fixture shares one model, timer and set of counters within a test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "Orvel/Audio/DSP/ParamsInfo.h"
#include "Orvel/Audio/Plugin/MIDIController.h"
#include "Orvel/Audio/Plugin/OutputCurveFactories.h"
#include "Orvel/Audio/Plugin/PluginObjects.h"
#include "Orvel/Containers/PointersValueVector.h"
#include "Orvel/Core/Command.h"
#include "Orvel/CoreUtilities/MemMessageLog.h"
#include "Orvel/Math/ConstantFunction.h"
#include "Orvel/SkinEngine/ConnectCommands.h"
#include "Orvel/SkinEngine/SkinModel.h"
#include "PluginModelTestSupport.h"

using Orvel::Audio::Plugin::CGUIConnections;
using Orvel::Audio::Plugin::CMIDIController;
using Orvel::Audio::Plugin::ExposePluginObjects;
using Orvel::DataModel::Objects::IConstParamInfo;
using Orvel::SkinEngine::CSkinModel;
using Orvel::SkinEngine::GetTypedObject;
using Orvel::SkinEngine::TConstCurve;
using Orvel::SkinEngine::TConstParam;
using Orvel::SkinEngine::TParam;
using PluginModelTest::CManualTimer;
using PluginModelTest::CParams;

namespace
{

// Target for TCommand: the tests read how often a command ran from the count. Counts add up over a
// test, so a test that wants the effect of one edit sets them to zero first.
class CCounter
{
public:
    void Count() { ++count; }
    int count = 0;
};

// Gives the info's text for a value, or an empty string if the info has no converter or the
// converter leaves the pointer null. ValueToText hands over a new[] array, so it is copied and
// then freed here.
std::string Text(const IConstParamInfo& info, float value)
{
    char* text = nullptr;
    if (info.GetValueToText())
        info.GetValueToText()->ValueToText(value, text);
    std::string result = text ? text : "";
    delete[] text;
    return result;
}

// The plug-in side: five inputs (the last a trigger), two outputs, one output
// curve and the MIDI settings.
class PluginObjects : public ::testing::Test
{
protected:
    // The sizes have to agree: five names and five types for the inputs, two output names, and a
    // controller made for 5 inputs and 2 outputs. The second list holds the info types; type 3
    // marks "Reset" as the trigger.
    PluginObjects()
        : inputs({"Bypass", "Gain", "Freq", "Q", "Reset"}, {0, 2, 2, 2, 3}), outputs({"Level", "Peak"}),
          curves(1), controller(5, 2), log(), model(&timer, nullptr, &log),
          relayCommand(&relay, &CCounter::Count), markerCommand(&marker, &CCounter::Count),
          inputEditedCommand(&inputEdited, &CCounter::Count),
          outputEditedCommand(&outputEdited, &CCounter::Count)
    {
        curveInfos.SetSize(1);
        curveFunction = std::make_unique<Orvel::Math::CConstantFunction>(0.25f);
        // The vector gets a raw pointer while curveFunction stays the owner. The slot is filled
        // before the factories are built from the vector.
        curves.GetPointers()[0] = curveFunction.get();
        factories = std::make_unique<Orvel::Audio::Plugin::CConstMTCaptureCurveFactories>(curveInfos, curves,
                                                                                          nullptr);
        connections.inputParams = inputs.Inputs();
        connections.outputParams = outputs.Outputs();
        connections.outputCurves = factories.get();
        connections.midiController = &controller;
    }
    // The counters and commands are declared after the model and so are destroyed before it.
    // Clearing here, while all members still exist, lets the model drop its listeners before the
    // commands they point to are gone.
    ~PluginObjects() override { model.Clear(); }

    void Expose(bool withExposure = true)
    {
        // A null exposure means that no selection is made, which is different from an exposure
        // without requests: the latter still creates only the last MIDI message.
        ExposePluginObjects(connections, model, withExposure ? model.GetExposure() : nullptr, &relayCommand,
                            &markerCommand, &inputEditedCommand, &outputEditedCommand);
    }
    void Request(const char* name) { model.GetExposure()->RequestName(name); }

    // The names of the model's objects that start with the prefix, sorted.
    std::vector<std::string> Names(const std::string& prefix)
    {
        std::vector<std::string> names;
        // The caller owns the iterator, hence the unique_ptr. The names are sorted below so that
        // comparisons don't depend on the order in which the container lists them.
        std::unique_ptr<Orvel::Containers::TIConstValueIterator<const char*>> iterator(
            model.GetDynamicObjects().CreateNameIterator());
        for (iterator->MoveFirst(); !iterator->IsEnd(); iterator->MoveNext())
        {
            const std::string name = iterator->GetCurrent();
            if (name.compare(0, prefix.size(), prefix) == 0)
                names.push_back(name);
        }
        std::sort(names.begin(), names.end());
        return names;
    }
    // Look-ups return null when no object of that id and type exists, so tests assert the pointer
    // before using it.
    TParam* Param(const char* id) { return GetTypedObject<TParam>(model.GetDynamicObjects(), id); }
    TConstParam* ConstParam(const char* id)
    {
        return GetTypedObject<TConstParam>(model.GetDynamicObjects(), id);
    }

    CParams inputs;
    CParams outputs;
    Orvel::Audio::DSP::CCurvesInfoCollection curveInfos;
    std::unique_ptr<Orvel::Math::CConstantFunction> curveFunction;
    Orvel::Containers::TPointersValueVector<const Orvel::Math::IFunction> curves;
    std::unique_ptr<Orvel::Audio::Plugin::CConstMTCaptureCurveFactories> factories;
    CMIDIController controller;
    CGUIConnections connections;
    CManualTimer timer;
    Orvel::CoreUtilities::CMemMessageLog log;
    CSkinModel model;
    CCounter relay, marker, inputEdited, outputEdited;
    Orvel::Core::TCommand<CCounter> relayCommand, markerCommand, inputEditedCommand, outputEditedCommand;
};

} // namespace

TEST_F(PluginObjects, OnlyTheRequestedInputIsCreated)
{
    Request("dsp.input3");
    Expose();
    // Comparing the whole list also proves that the request for the value alone brings no ".info",
    // ".default" or ".paused" companion.
    EXPECT_EQ(std::vector<std::string>{"dsp.input3"}, Names("dsp."));
    // The last message is entered whatever the exposure says; nothing else.
    EXPECT_EQ(std::vector<std::string>{"midi.last_message"}, Names("midi."));
    TParam* param = Param("dsp.input3");
    ASSERT_NE(nullptr, param);
    // Ids count from zero: "dsp.input3" is the fourth entry of the list Bypass, Gain, Freq, Q.
    EXPECT_STREQ("Q", param->GetInfo().GetName());
    // One proxy on the timer (the last message's proxy has one too).
    EXPECT_EQ(2, timer.GetTimerCount());
}

TEST_F(PluginObjects, OnlyThePausedSwitchIsRequested)
{
    Request("dsp.input3.paused");
    Expose();
    // The switch exists without "dsp.input3" itself, so a skin may use it without asking for the
    // value it belongs to.
    EXPECT_EQ(std::vector<std::string>{"dsp.input3.paused"}, Names("dsp."));
    TParam* paused = Param("dsp.input3.paused");
    ASSERT_NE(nullptr, paused);
    const IConstParamInfo& info = paused->GetInfo();
    EXPECT_EQ(0, info.GetType());
    EXPECT_EQ(0.0f, info.GetMin());
    EXPECT_EQ(1.0f, info.GetMax());
    EXPECT_EQ(0.0f, info.GetDefault());
    // The switch has no parameter name to borrow; its info carries the full id instead.
    EXPECT_STREQ("dsp.input3.paused", info.GetName());
    EXPECT_EQ(0.0f, paused->GetValue());
    paused->SetValue(1.0f);
    EXPECT_EQ(1.0f, paused->GetValue());
    paused->SetValue(0.0f);
    EXPECT_EQ(0.0f, paused->GetValue());
}

TEST_F(PluginObjects, ADerivedNameAloneGivesItsMask)
{
    Request("dsp.input3.min");
    Expose();
    EXPECT_EQ(std::vector<std::string>{"dsp.input3.min"}, Names("dsp."));
    TConstParam* min = ConstParam("dsp.input3.min");
    ASSERT_NE(nullptr, min);
    EXPECT_EQ(0.0f, min->GetValue());
}

// The expected lists are built in full, so a name too many fails as well as one too few. That is 5
// * 6 + 2 * 6 + 6 = 48 names under "dsp." and 1 + 2 * 3 + 7 * 5 * 3 = 112 under "midi.". Derived
// names such as "dsp.input3.min" are not in the standard set and need a request.
TEST_F(PluginObjects, WithoutAnExposureEveryObjectIsCreatedWithTheStandardMask)
{
    Expose(false);
    std::vector<std::string> expected;
    for (int i = 0; i < 5; ++i)
        for (const char* suffix : {"", ".default", ".info", ".paused", ".paused.default", ".paused.info"})
            expected.push_back("dsp.input" + std::to_string(i) + suffix);
    for (int i = 0; i < 2; ++i)
        for (const char* suffix : {"", ".default", ".info", ".paused", ".paused.default", ".paused.info"})
            expected.push_back("dsp.output" + std::to_string(i) + suffix);
    // A curve has two axes, so ".x_info" and ".y_info" stand in place of the single ".info", and
    // there is no ".default" for the curve itself.
    for (const char* suffix : {"", ".paused", ".paused.default", ".paused.info", ".x_info", ".y_info"})
        expected.push_back(std::string("dsp.output_curve0") + suffix);
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(expected, Names("dsp."));

    std::vector<std::string> midi = {"midi.last_message"};
    for (const char* value : {"channel", "cc"})
        for (const char* suffix : {"", ".default", ".info"})
            midi.push_back(std::string("midi.last_message.") + value + suffix);
    for (const auto& [prefix, count] : {std::pair<std::string, int>{"midi.input", 5}, {"midi.output", 2}})
        for (int i = 0; i < count; ++i)
            for (const char* value : {"channel", "cc", "min", "max", "enabled"})
                for (const char* suffix : {"", ".default", ".info"})
                    midi.push_back(prefix + std::to_string(i) + "." + value + suffix);
    std::sort(midi.begin(), midi.end());
    EXPECT_EQ(midi, Names("midi."));
}

TEST_F(PluginObjects, InputChangesRunTheRelayAndTheMarkerExceptForTriggers)
{
    Expose(false);
    const struct
    {
        const char* id;
        int markers;
    } rows[] = {{"dsp.input1", 1}, {"dsp.input4", 0}};
    // Both rows set 5.0. Input 1 runs relay and marker once each; input 4, the trigger, runs the
    // relay once and leaves the marker at 0.
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.id);
        relay.count = marker.count = 0;
        TParam* param = Param(row.id);
        ASSERT_NE(nullptr, param);
        param->SetValue(5.0f);
        EXPECT_EQ(1, relay.count);
        EXPECT_EQ(row.markers, marker.count);
    }
    EXPECT_EQ(5.0f, inputs[1].GetValue());
    // The edited commands belong to the MIDI settings, so edits of plain inputs leave this one
    // alone.
    EXPECT_EQ(0, inputEdited.count);
}

TEST_F(PluginObjects, OutputsAndCurvesNeverRunTheRelayOrTheMarker)
{
    Expose(false);
    TConstParam* output = ConstParam("dsp.output1");
    ASSERT_NE(nullptr, output);
    CCounter changes;
    Orvel::Core::TCommand<CCounter> command(&changes, &CCounter::Count);
    output->GetValueChangedEvent().AddListener(&command);
    // Both changes are made on the plug-in side before a single tick, which then delivers them
    // together.
    outputs[1].SetValue(4.0f);
    factories->GetFactory(0).SetFunction(Orvel::Math::CConstantFunction(0.75f));
    timer.Tick();
    EXPECT_EQ(1, changes.count);
    EXPECT_EQ(4.0f, output->GetValue());
    TConstCurve* curve = GetTypedObject<TConstCurve>(model.GetDynamicObjects(), "dsp.output_curve0");
    ASSERT_NE(nullptr, curve);
    EXPECT_EQ(0.75f, curve->GetValue().Evaluate(0.0f));
    EXPECT_EQ(0, relay.count);
    EXPECT_EQ(0, marker.count);
    // The command is a local and dies before the fixture's model does, so it has to be taken off
    // the event first.
    output->GetValueChangedEvent().RemoveListener(&command);
}

TEST_F(PluginObjects, WithoutAMIDIControllerNoMIDIObjectExists)
{
    connections.midiController = nullptr;
    Expose(false);
    EXPECT_FALSE(Names("dsp.").empty());
    // This covers "midi.last_message" too, which is otherwise entered even without a request.
    EXPECT_TRUE(Names("midi.").empty());
}

TEST_F(PluginObjects, WithoutInputParametersNothingIsCreated)
{
    // The input parameters are the precondition for the whole call: outputs, curve and controller
    // are still connected here, yet not one object is created.
    connections.inputParams = nullptr;
    Expose(false);
    EXPECT_TRUE(Names("").empty());
}

TEST_F(PluginObjects, TheMIDIInputValuesReadAndWriteTheSettings)
{
    Expose(false);
    Orvel::Audio::Plugin::IMIDICCSetting* setting = controller.GetInputCCSettings().GetAt(1);
    ASSERT_NE(nullptr, setting);
    const struct
    {
        const char* id;
        const char* name;
        int kind;
        float min, max, defaultValue;
        const char* textOf3;
    } rows[] = {
        {"midi.input1.channel", "Gain Channel", 1, 0.0f, 16.0f, 0.0f, "3"},
        {"midi.input1.cc", "Gain CC", 1, 0.0f, 127.0f, 65.0f, "3"},
        {"midi.input1.enabled", "Gain Enabled", 0, 0.0f, 1.0f, 0.0f, "Out Of Bounds"},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.id);
        TParam* param = Param(row.id);
        ASSERT_NE(nullptr, param);
        const IConstParamInfo& info = param->GetInfo();
        EXPECT_STREQ(row.name, info.GetName());
        EXPECT_EQ(row.kind, info.GetType());
        EXPECT_EQ(row.min, info.GetMin());
        EXPECT_EQ(row.max, info.GetMax());
        EXPECT_EQ(row.defaultValue, info.GetDefault());
        EXPECT_EQ(row.textOf3, Text(info, 3.0f));
    }
    EXPECT_EQ("On", Text(Param("midi.input1.enabled")->GetInfo(), 1.0f));

    // From zero, one channel edit must run the relay, the marker and the input command once each,
    // and leave the output command alone.
    relay.count = marker.count = inputEdited.count = 0;
    Param("midi.input1.channel")->SetValue(3.0f);
    EXPECT_EQ(3, setting->GetChannel());
    EXPECT_EQ(1, relay.count);
    EXPECT_EQ(1, marker.count);
    EXPECT_EQ(1, inputEdited.count);
    EXPECT_EQ(0, outputEdited.count);
    Param("midi.input1.cc")->SetValue(20.0f);
    EXPECT_EQ(20, setting->GetNumber());
    Param("midi.input1.enabled")->SetValue(1.0f);
    EXPECT_TRUE(setting->IsEnabled());

    // Changes of the setting from elsewhere reach the skin on the next tick.
    setting->SetChannel(9);
    // No tick is needed for this: reading the value gives the setting's current 9.
    EXPECT_EQ(9.0f, Param("midi.input1.channel")->GetValue());
}

TEST_F(PluginObjects, TheMIDIRangeValuesCopyTheParameterDescriptor)
{
    Expose(false);
    TParam* min = Param("midi.input2.min");
    TParam* max = Param("midi.input2.max");
    ASSERT_NE(nullptr, min);
    ASSERT_NE(nullptr, max);
    EXPECT_STREQ("Freq min", min->GetInfo().GetName());
    EXPECT_STREQ("Freq max", max->GetInfo().GetName());
    // Both ends share type, range, default and unit of the "Freq" parameter. The default of 1.0 is
    // therefore also that of the maximum; only the name differs.
    for (TParam* param : {min, max})
    {
        const IConstParamInfo& info = param->GetInfo();
        EXPECT_EQ(2, info.GetType());
        EXPECT_EQ(0.0f, info.GetMin());
        EXPECT_EQ(10.0f, info.GetMax());
        EXPECT_EQ(1.0f, info.GetDefault());
        EXPECT_STREQ("dB", info.GetUnit());
    }
    min->SetValue(2.5f);
    max->SetValue(7.5f);
    const auto* setting = controller.GetInputCCSettings().GetAt(2);
    EXPECT_EQ(2.5f, setting->GetMin());
    EXPECT_EQ(7.5f, setting->GetMax());
}

TEST_F(PluginObjects, TheMIDIOutputValuesUseTheOutputNamesAndTheirOwnCommand)
{
    Expose(false);
    TParam* cc = Param("midi.output1.cc");
    ASSERT_NE(nullptr, cc);
    EXPECT_STREQ("Peak CC", cc->GetInfo().GetName());
    cc->SetValue(11.0f);
    EXPECT_EQ(11, controller.GetOutputCCSettings().GetAt(1)->GetNumber());
    // The counters were not reset, so the 1 also shows that exposing the objects ran no edited
    // command by itself.
    EXPECT_EQ(1, outputEdited.count);
    EXPECT_EQ(0, inputEdited.count);
}

TEST_F(PluginObjects, TheLastMessageIsOfferedWithItsChannelAndController)
{
    Request("midi.last_message.channel");
    Request("midi.last_message.cc");
    Expose();
    Orvel::Runtime::IDynamicObject* object = model.GetDynamicObjects().Find("midi.last_message");
    ASSERT_NE(nullptr, object);
    // The cast is unchecked, so the type named here must be the one that belongs to the GUID.
    auto* message = static_cast<Orvel::Audio::Plugin::IConstMIDICCMessage*>(
        object->GetInterface(Orvel::Audio::Plugin::ConstMIDICCMessageInterfaceGuid));
    ASSERT_NE(nullptr, message);

    TConstParam* channel = ConstParam("midi.last_message.channel");
    TConstParam* cc = ConstParam("midi.last_message.cc");
    ASSERT_NE(nullptr, channel);
    ASSERT_NE(nullptr, cc);
    EXPECT_STREQ("Channel", channel->GetInfo().GetName());
    EXPECT_EQ(1, channel->GetInfo().GetType());
    EXPECT_EQ(1.0f, channel->GetInfo().GetMin());
    EXPECT_EQ(16.0f, channel->GetInfo().GetMax());
    EXPECT_EQ(1.0f, channel->GetInfo().GetDefault());
    EXPECT_STREQ("CC", cc->GetInfo().GetName());
    EXPECT_EQ(0.0f, cc->GetInfo().GetMin());
    EXPECT_EQ(127.0f, cc->GetInfo().GetMax());
    EXPECT_EQ(0.0f, cc->GetInfo().GetDefault());

    CCounter changes;
    Orvel::Core::TCommand<CCounter> command(&changes, &CCounter::Count);
    channel->GetValueChangedEvent().AddListener(&command);
    // Two changes before the tick: the channel's listener stays at 0 until then and hears of its
    // own change once, not twice.
    controller.GetLastMessage().SetChannel(5);
    controller.GetLastMessage().SetCC(7);
    EXPECT_EQ(0, changes.count);
    timer.Tick();
    EXPECT_EQ(1, changes.count);
    EXPECT_EQ(5.0f, channel->GetValue());
    EXPECT_EQ(7.0f, cc->GetValue());
    EXPECT_EQ(5, message->GetChannel());
    channel->GetValueChangedEvent().RemoveListener(&command);
}

TEST_F(PluginObjects, ClearingTheModelReleasesEveryListenerAndTimer)
{
    Expose(false);
    EXPECT_GT(timer.GetTimerCount(), 0);
    // The destructor clears the model again after this test, so Clear has to cope with an already
    // empty model.
    model.Clear();
    EXPECT_EQ(0, timer.GetTimerCount());
    // The plug-in side keeps working without the model.
    relay.count = 0;
    // A listener left on this input would run the relay, as the same edit does while the model is
    // filled.
    inputs[1].SetValue(3.0f);
    controller.GetInputCCSettings().GetAt(1)->SetChannel(4);
    controller.GetLastMessage().SetChannel(2);
    timer.Tick();
    EXPECT_EQ(0, relay.count);
}
