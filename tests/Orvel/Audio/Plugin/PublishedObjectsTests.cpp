#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Orvel/Audio/DSP/ParamsInfo.h"
#include "Orvel/Audio/Plugin/AudioPluginModel.h"
#include "Orvel/Audio/Plugin/MIDIController.h"
#include "Orvel/Audio/Plugin/OutputCurveFactories.h"
#include "Orvel/Audio/Plugin/PluginObjects.h"
#include "Orvel/Containers/PointersValueVector.h"
#include "Orvel/CoreUtilities/MemMessageLog.h"
#include "Orvel/Math/ConstantFunction.h"
#include "Orvel/DataModel/ProxyTestSupport.h"
#include "Orvel/SkinEngine/ConnectCommands.h"
#include "Orvel/SkinEngine/ModelObjectProxies.h"
#include "Orvel/SkinEngine/SkinModel.h"
#include "Orvel/SkinEngine/SkinModelFactory.h"
#include "Orvel/SkinEngine/SkinParser.h"
#include "PluginModelTestSupport.h"

using Orvel::Audio::Plugin::CGUIConnections;
using Orvel::Audio::Plugin::CMIDIController;
using Orvel::SkinEngine::CSkinModel;
using Orvel::SkinEngine::GetTypedObject;
using Orvel::SkinEngine::TConstParam;
using Orvel::SkinEngine::TParam;
using PluginModelTest::CManualTimer;
using PluginModelTest::CModelPaths;
using PluginModelTest::CParams;
using PluginModelTest::CTempFolder;
using PluginModelTest::RunOnModelThread;

namespace
{

// A skin's model part that refers to some of the published names: it copies
// an output, a curve's paused switch, a MIDI mapping's controller and the last
// message's channel into its own parameters, and drives an input from one.
const char* const SkinModel = R"(<MODEL>
    <PARAM id="knob" min="0" max="10" default="1"/>
    <PARAM id="level" min="0" max="10"/>
    <PARAM id="curve_paused" min="0" max="1"/>
    <PARAM id="mapped_cc" min="0" max="127"/>
    <PARAM id="last_channel" min="0" max="16"/>
    <PARAM_LINK from="knob" to="dsp.input3"/>
    <PARAM_LINK from="dsp.output1" to="level"/>
    <PARAM_LINK from="dsp.output_curve1.paused" to="curve_paused"/>
    <PARAM_LINK from="midi.input2.cc" to="mapped_cc"/>
    <PARAM_LINK from="midi.last_message.channel" to="last_channel"/>
  </MODEL>)";

// The plug-in side (five inputs, two outputs, two curves, MIDI settings) and
// a skin model read from the text above with the plug-in's objects published
// between the two passes, as the editor does.
class PublishedObjects : public ::testing::Test
{
protected:
    PublishedObjects()
        : inputs({"Bypass", "Gain", "Freq", "Q", "Width"}), outputs({"Level", "Peak"}), curves(2),
          controller(5, 2), model(&timer, nullptr, &log)
    {
        curveInfos.SetSize(2);
        curveFunction = std::make_unique<Orvel::Math::CConstantFunction>(0.25f);
        curves.GetPointers()[0] = curveFunction.get();
        curves.GetPointers()[1] = curveFunction.get();
        factories = std::make_unique<Orvel::Audio::Plugin::CConstMTCaptureCurveFactories>(curveInfos, curves,
                                                                                          nullptr);
        connections.inputParams = inputs.Inputs();
        connections.outputParams = outputs.Outputs();
        connections.outputCurves = factories.get();
        connections.midiController = &controller;
    }
    ~PublishedObjects() override { model.Clear(); }

    bool Load()
    {
        const std::string path = folder.Write("skin.xml", SkinModel);
        Orvel::SkinEngine::CSkinParser parser(&log);
        Orvel::SkinEngine::CSkinModelFactory factory(&log, &parser, &model);
        if (!factory.PreParse(path.c_str()))
            return false;
        Orvel::Audio::Plugin::ExposePluginObjects(connections, model, model.GetExposure(), nullptr, nullptr);
        return factory.ParseModel(path.c_str());
    }
    Orvel::Runtime::IDynamicObject* Find(const char* name) { return model.GetDynamicObjects().Get(name); }
    TParam* Param(const char* id) { return GetTypedObject<TParam>(model.GetDynamicObjects(), id); }
    TConstParam* ConstParam(const char* id)
    {
        return GetTypedObject<TConstParam>(model.GetDynamicObjects(), id);
    }

    CTempFolder folder;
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
};

} // namespace

TEST_F(PublishedObjects, OnlyTheNamesTheSkinRefersToAreCreated)
{
    ASSERT_TRUE(Load());
    EXPECT_EQ(0u, log.GetMessageCount(0));

    for (const char* name : {"dsp.input3", "dsp.output1", "dsp.output_curve1.paused", "midi.input2.cc",
                             "midi.last_message", "midi.last_message.channel"})
        EXPECT_NE(nullptr, Find(name)) << name;
    for (const char* name :
         {"dsp.input0", "dsp.input2", "dsp.input4", "dsp.input3.paused", "dsp.output0", "dsp.output1.paused",
          "dsp.output_curve0", "dsp.output_curve1", "dsp.output_curve0.paused", "midi.input2.channel",
          "midi.input2.min", "midi.input2.max", "midi.input2.enabled", "midi.input1.cc", "midi.output2.cc",
          "midi.last_message.cc"})
        EXPECT_EQ(nullptr, Find(name)) << name;
    // the output is read-only in the skin
    EXPECT_EQ(nullptr, Param("dsp.output1"));
    EXPECT_NE(nullptr, ConstParam("dsp.output1"));
}

TEST_F(PublishedObjects, TheSkinSeesAndWritesThePluginsValues)
{
    ASSERT_TRUE(Load());

    // skin to plug-in: the knob drives the fourth input
    Param("knob")->SetValue(7.5f);
    EXPECT_FLOAT_EQ(7.5f, inputs[3].GetValue());

    // plug-in to skin, at the skin's next timer tick
    inputs[3].SetValue(2.0f);
    outputs[1].SetValue(6.0f);
    controller.GetInputCCSettings().GetAt(2)->SetNumber(33);
    controller.GetLastMessage().SetChannel(9);
    timer.Tick();
    EXPECT_FLOAT_EQ(2.0f, ConstParam("dsp.input3")->GetValue());
    EXPECT_FLOAT_EQ(6.0f, Param("level")->GetValue());
    EXPECT_FLOAT_EQ(33.0f, Param("mapped_cc")->GetValue());
    EXPECT_FLOAT_EQ(9.0f, Param("last_channel")->GetValue());

    // a MIDI mapping written from the skin reaches the setting
    Param("midi.input2.cc")->SetValue(12.0f);
    EXPECT_EQ(12, controller.GetInputCCSettings().GetAt(2)->GetNumber());

    // the curve's paused switch: the skin pauses the proxy and sees it paused
    TParam* paused = Param("dsp.output_curve1.paused");
    ASSERT_NE(nullptr, paused);
    EXPECT_FLOAT_EQ(0.0f, paused->GetValue());
    paused->SetValue(1.0f);
    EXPECT_FLOAT_EQ(1.0f, paused->GetValue());
    EXPECT_FLOAT_EQ(1.0f, Param("curve_paused")->GetValue());
}

namespace
{

// The plug-in's own model: two exposed parameters and one kept to itself.
const char* const PluginModelFile = R"(<MODEL id="plugmodel">
    <PARAM id="drive" exposed="true" min="0" max="10" default="2"/>
    <PARAM id="tone" exposed="true" min="0" max="10" default="4"/>
    <PARAM id="inner" min="0" max="10" default="1"/>
  </MODEL>)";

float SourceValue(Orvel::SkinEngine::ISkinModel& model, const char* id)
{
    float value = -1.0f;
    RunOnModelThread(
        [&]
        {
            if (TParam* param = GetTypedObject<TParam>(model.GetDynamicObjects(), id))
                value = param->GetValue();
        });
    return value;
}

} // namespace

// The plug-in model lives on its own thread; a skin on this thread reaches
// its exposed objects through the proxies, by the names the skin uses.
TEST(PublishedModelObjects, TheSkinReachesThePluginModelAcrossThreads)
{
    CTempFolder folder;
    CModelPaths paths(folder.Write("model.model", PluginModelFile), "");
    CParams inputs({"Bypass", "Gain"});
    CGUIConnections connections;
    connections.inputParams = inputs.Inputs();
    connections.dataPath = &paths;
    Orvel::Audio::Plugin::CAudioPluginModel pluginModel;
    pluginModel.SetGUIConnections(&connections);
    Orvel::SkinEngine::ISkinModel* source = pluginModel.GetModel();
    ASSERT_NE(nullptr, source);

    OrvelTest::CQueueInvoker skinSide;
    Orvel::CoreUtilities::CMemMessageLog log;
    {
        CSkinModel skin(nullptr, &skinSide, &log);
        skin.GetExposure()->RequestName("plugmodel.drive");
        skin.GetExposure()->RequestName("plugmodel.inner");
        EXPECT_TRUE(Orvel::SkinEngine::CreateModelObjectProxies(skin, *source, skin.GetExposure()));
        EXPECT_EQ(nullptr, skin.GetDynamicObjects().Get("plugmodel.tone"));
        EXPECT_EQ(nullptr, skin.GetDynamicObjects().Get("plugmodel.inner"));
        TParam* drive = GetTypedObject<TParam>(skin.GetDynamicObjects(), "plugmodel.drive");
        ASSERT_NE(nullptr, drive);
        EXPECT_FLOAT_EQ(2.0f, drive->GetValue());

        drive->SetValue(6.0f);
        EXPECT_FLOAT_EQ(6.0f, SourceValue(*source, "drive"));

        RunOnModelThread(
            [&]
            {
                if (TParam* param = GetTypedObject<TParam>(source->GetDynamicObjects(), "drive"))
                    param->SetValue(3.0f);
            });
        EXPECT_FLOAT_EQ(6.0f, drive->GetValue());
        skinSide.RunAll();
        EXPECT_FLOAT_EQ(3.0f, drive->GetValue());
        skin.Clear();
    }
    pluginModel.SetGUIConnections(nullptr);
}
