/*
 * Loads small XML models through CAudioPluginModel and checks what it exposes, stores and shares.
 * A test writes model files to a temporary folder, builds an SPlugin over their paths, and
 * connects it with SetGUIConnections, which triggers loading; passing null unloads again.
 * Parameter objects are reached through helpers that run on the message-loop thread and hand the
 * result back to the test thread. Shared models are counted by file path, so the tests follow that
 * count through connecting, disconnecting and destruction, at the end from two threads at once.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "Orvel/Audio/Plugin/AudioPluginModel.h"
#include "Orvel/Core/Command.h"
#include "Orvel/CoreUtilities/MemMessageLog.h"
#include "Orvel/Serialization/DataStream.h"
#include "Orvel/Serialization/MemDataObject.h"
#include "Orvel/SkinEngine/ConnectCommands.h"
#include "Orvel/SkinEngine/SkinModel.h"
#include "Orvel/System/Event.h"
#include "PluginModelTestSupport.h"

using Orvel::Audio::Plugin::CAudioPluginModel;
using Orvel::Audio::Plugin::CGUIConnections;
using Orvel::SkinEngine::GetTypedObject;
using Orvel::SkinEngine::ISkinModel;
using Orvel::SkinEngine::TParam;
using PluginModelTest::CModelPaths;
using PluginModelTest::CParams;
using PluginModelTest::CTempFolder;
using PluginModelTest::RunOnModelThread;

namespace
{

// Only gain is persistent, and its default of 2 is the value the tests expect after loading or
// resetting. The link names dsp.input1, which the file does not declare, so loading succeeds only
// if the plug-in's input object is supplied from outside.
const char* const OwnModel = R"(<MODEL id="plugmodel">
    <PARAM id="gain" persistent="true" min="0" max="10" default="2"/>
    <PARAM id="link_target" min="0" max="10"/>
    <PARAM_LINK from="dsp.input1" to="link_target"/>
  </MODEL>)";

// The id doubles as the prefix under which another model reaches the objects, as in shared.volume.
const char* const SharedModel = R"(<MODEL id="shared">
    <PARAM id="volume" persistent="true" min="0" max="1" default="0.5"/>
  </MODEL>)";

// An own model that uses an object of the shared model.
const char* const ModelUsingShared = R"(<MODEL id="user">
    <PARAM id="copy" min="0" max="1"/>
    <PARAM_LINK from="shared.volume" to="copy"/>
  </MODEL>)";

// The editor side of a plug-in: connections over test parameters and paths.
struct SPlugin
{
    // No kinds are passed, so both inputs are continuous parameters over 0..10 with default 1.
    SPlugin(const std::string& model, const std::string& shared)
        : paths(model, shared), inputs({"Bypass", "Gain"})
    {
        connections.inputParams = inputs.Inputs();
        connections.dataPath = &paths;
    }
    // Member order matters: destruction runs in reverse, so the model goes first, while the
    // connections, parameters and paths it was given still exist. A test may therefore let a
    // connected SPlugin go out of scope.
    CModelPaths paths;
    CParams inputs;
    CGUIConnections connections;
    CAudioPluginModel model;
};

// Returns -1 when the model is null or has no such parameter. The parameters in these files start
// at 0 or above, so -1 cannot be mistaken for a real value. The lambda writes to a local by
// reference, which works because RunOnModelThread waits for it.
float ValueOf(ISkinModel* model, const char* id)
{
    float value = -1.0f;
    RunOnModelThread(
        [&]
        {
            if (TParam* param = model ? GetTypedObject<TParam>(model->GetDynamicObjects(), id) : nullptr)
                value = param->GetValue();
        });
    return value;
}

// The model must not be null here, unlike in ValueOf, so callers assert it first. An unknown id is
// ignored without a report and shows up only when a later check reads the value.
void SetValueOf(ISkinModel* model, const char* id, float value)
{
    RunOnModelThread(
        [&]
        {
            if (TParam* param = GetTypedObject<TParam>(model->GetDynamicObjects(), id))
                param->SetValue(value);
        });
}

// Looks up an object of any type by its full id, including prefixed ones such as dsp.input1. The
// model must not be null.
bool Has(ISkinModel* model, const char* id)
{
    bool found = false;
    RunOnModelThread([&] { found = model->GetDynamicObjects().Find(id) != nullptr; });
    return found;
}

// A missing log counts as no errors, so a false result alone does not prove that a model was
// loaded.
bool HasErrors(const CAudioPluginModel& model)
{
    const auto* log = model.GetModelMessages();
    return log && log->GetMessageCount(Orvel::Core::IMessageLog::eError) > 0;
}

// Reads any object: ReadObject answers whether the field exists.
struct SProbe : public virtual Orvel::Serialization::IDeSerialize
{
    bool DeSerialize(const Orvel::Serialization::IReadDataStream&) override { return true; }
};

// Target of a change listener. The count is atomic because parameters are changed on the
// message-loop thread while the test reads the count on its own.
class CCounter
{
public:
    void Count() { ++count; }
    std::atomic<int> count{0};
};

} // namespace

TEST(PluginModel, NothingIsLoadedBeforeAnEditorConnects)
{
    CAudioPluginModel model;
    EXPECT_EQ(nullptr, model.GetModel());
    EXPECT_EQ(nullptr, model.GetSharedModel());
    // Starts non-empty so that the check below proves the getter clears the string instead of
    // leaving it alone.
    Orvel::Core::CCharString path("x");
    model.GetModelFilePath(path);
    EXPECT_TRUE(path.IsEmpty());
    model.GetSharedModelFilePath(path);
    EXPECT_TRUE(path.IsEmpty());
    Orvel::Serialization::CMemDataObject state;
    EXPECT_TRUE(model.Serialize(state));
    SProbe probe;
    EXPECT_FALSE(state.ReadObject("model", probe));
    EXPECT_TRUE(model.DeSerialize(state));
}

TEST(PluginModel, MissingModelFilesLoadNothingAndReportNothing)
{
    CTempFolder folder;
    const struct
    {
        const char* label;
        std::string model;
        std::string shared;
    } rows[] = {
        {"empty paths", "", ""},
        {"no such files", folder.Path("none.model"), folder.Path("none.shared")},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.label);
        SPlugin plugin(row.model, row.shared);
        plugin.model.SetGUIConnections(&plugin.connections);
        EXPECT_EQ(nullptr, plugin.model.GetModel());
        EXPECT_EQ(nullptr, plugin.model.GetSharedModel());
        // No log at all sets a missing file apart from a broken one, which leaves a log with
        // errors.
        EXPECT_EQ(nullptr, plugin.model.GetModelMessages());
        // The configured path is reported even though nothing was loaded from it;
        // GetLoadedModelPath is the one that tells whether a load succeeded.
        Orvel::Core::CCharString path;
        plugin.model.GetModelFilePath(path);
        EXPECT_STREQ(row.model.c_str(), path.GetText());
        plugin.model.SetGUIConnections(nullptr);
    }
}

TEST(PluginModel, TheOwnModelLoadsWithThePluginObjectsItRefersTo)
{
    CTempFolder folder;
    SPlugin plugin(folder.Write("own.model", OwnModel), "");
    plugin.model.SetGUIConnections(&plugin.connections);
    ISkinModel* model = plugin.model.GetModel();
    ASSERT_NE(nullptr, model);
    EXPECT_FALSE(HasErrors(plugin.model));
    EXPECT_STREQ("plugmodel", model->GetName());
    EXPECT_TRUE(Has(model, "gain"));
    EXPECT_TRUE(Has(model, "dsp.input1"));
    // Nothing in OwnModel refers to input0, so no object is made for it although the plug-in has
    // that input.
    EXPECT_FALSE(Has(model, "dsp.input0"));
    EXPECT_EQ(2.0f, ValueOf(model, "gain"));
    EXPECT_STREQ(plugin.paths.GetModelFilePath(), plugin.model.GetLoadedModelPath());
    // Loading also writes progress entries to the log, so a log that exists, or has entries, does
    // not mean failure; only entries of the error kind do.
    bool prepared = false;
    for (const auto& entry : plugin.model.GetModelMessages()->GetEntries())
        prepared = prepared || (entry.kind == Orvel::Core::IMessageLog::eInformation &&
                                std::string(entry.text.GetText()) == "Pre-Parsing the model...");
    EXPECT_TRUE(prepared);

    plugin.model.SetGUIConnections(nullptr);
    EXPECT_EQ(nullptr, plugin.model.GetModel());
    EXPECT_STREQ("", plugin.model.GetLoadedModelPath());
}

TEST(PluginModel, AModelFileWithAnErrorLeavesNoModelAndNoState)
{
    CTempFolder folder;
    // Each content is written to the same bad.model, replacing the previous row's text. That name
    // is also what the last row includes, which makes the file include itself.
    const struct
    {
        const char* label;
        const char* content;
    } rows[] = {
        {"broken XML", "<MODEL id=\"m\"><PARAM id=\"a\" max=\"1\"></MODEL>"},
        {"wrong root element", "<SKIN><PARAM id=\"a\" persistent=\"true\" max=\"1\"/></SKIN>"},
        {"link to an unknown object",
         R"(<MODEL><PARAM id="a" max="1"/><PARAM_LINK from="nothing" to="a"/></MODEL>)"},
        {"empty file", ""},
        {"a file that includes itself", R"(<MODEL><INCLUDE file="bad.model"/></MODEL>)"},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.label);
        SPlugin plugin(folder.Write("bad.model", row.content), "");
        plugin.model.SetGUIConnections(&plugin.connections);
        EXPECT_EQ(nullptr, plugin.model.GetModel());
        EXPECT_TRUE(HasErrors(plugin.model));
        EXPECT_STREQ("", plugin.model.GetLoadedModelPath());
        Orvel::Serialization::CMemDataObject state;
        EXPECT_TRUE(plugin.model.Serialize(state));
        SProbe probe;
        EXPECT_FALSE(state.ReadObject("model", probe));
        // Without a model, saving and restoring still succeed and simply do nothing, so a broken
        // model file does not make the plug-in's state fail.
        EXPECT_TRUE(plugin.model.DeSerialize(state));
        plugin.model.SetGUIConnections(nullptr);
    }
}

TEST(PluginModel, TheStateRoundTripsUnderTheModelName)
{
    CTempFolder folder;
    SPlugin plugin(folder.Write("own.model", OwnModel), "");
    plugin.model.SetGUIConnections(&plugin.connections);
    ISkinModel* model = plugin.model.GetModel();
    ASSERT_NE(nullptr, model);

    SetValueOf(model, "gain", 7.0f);
    Orvel::Serialization::CMemDataObject state;
    EXPECT_TRUE(plugin.model.Serialize(state));
    SProbe probe;
    EXPECT_TRUE(state.ReadObject("plugmodel", probe));

    // Moves the value away from the saved 7, so reading 7 afterwards can only come from the
    // restored state.
    SetValueOf(model, "gain", 3.0f);
    EXPECT_TRUE(plugin.model.DeSerialize(state));
    EXPECT_EQ(7.0f, ValueOf(model, "gain"));
}

TEST(PluginModel, AStateWithoutTheModelKeyResetsTheModel)
{
    CTempFolder folder;
    SPlugin plugin(folder.Write("own.model", OwnModel), "");
    plugin.model.SetGUIConnections(&plugin.connections);
    ISkinModel* model = plugin.model.GetModel();
    ASSERT_NE(nullptr, model);
    // Differs from the default, so the return from 7 to 2 shows that restoring an empty state
    // resets the parameter and does not just skip it.
    SetValueOf(model, "gain", 7.0f);
    Orvel::Serialization::CMemDataObject empty;
    EXPECT_TRUE(plugin.model.DeSerialize(empty));
    // The default of the file.
    EXPECT_EQ(2.0f, ValueOf(model, "gain"));
}

TEST(PluginModel, AModelWithoutANameIsStoredUnderModel)
{
    CTempFolder folder;
    // The root has no id, so the state falls back to the fixed key checked below.
    SPlugin plugin(folder.Write("own.model", R"(<MODEL><PARAM id="p" persistent="true" max="4"/></MODEL>)"),
                   "");
    plugin.model.SetGUIConnections(&plugin.connections);
    ASSERT_NE(nullptr, plugin.model.GetModel());
    Orvel::Serialization::CMemDataObject state;
    EXPECT_TRUE(plugin.model.Serialize(state));
    SProbe probe;
    EXPECT_TRUE(state.ReadObject("model", probe));
}

TEST(PluginModel, ChangesOfTheOwnModelReachTheListeners)
{
    CTempFolder folder;
    SPlugin plugin(folder.Write("own.model", OwnModel), "");
    CCounter changes;
    Orvel::Core::TCommand<CCounter> command(&changes, &CCounter::Count);
    // Added before connecting, so the listener has to stay registered while the model is loaded.
    plugin.model.GetModelChangeEvent().AddListener(&command);
    plugin.model.SetGUIConnections(&plugin.connections);
    ASSERT_NE(nullptr, plugin.model.GetModel());
    // Loading may already have raised changes, so only the difference from here is checked: one
    // SetValue gives one notification.
    const int before = changes.count;
    SetValueOf(plugin.model.GetModel(), "gain", 5.0f);
    EXPECT_EQ(before + 1, changes.count.load());
    plugin.model.SetGUIConnections(nullptr);
    // The command and counter are declared after the plugin and so destroyed before it; the
    // listener has to be removed while both still exist.
    plugin.model.GetModelChangeEvent().RemoveListener(&command);
}

TEST(PluginModel, TwoPluginsShareOneSharedModel)
{
    CTempFolder folder;
    const std::string shared = folder.Write("shared.model", SharedModel);
    const std::string own = folder.Write("own.model", ModelUsingShared);
    SPlugin first(own, shared);
    SPlugin second(own, shared);
    first.model.SetGUIConnections(&first.connections);
    second.model.SetGUIConnections(&second.connections);

    ASSERT_NE(nullptr, first.model.GetSharedModel());
    EXPECT_EQ(first.model.GetSharedModel(), second.model.GetSharedModel());
    // The count follows connected plug-ins, not loads: 2 here, 1 after the first disconnects, 0
    // after the second.
    EXPECT_EQ(2, CAudioPluginModel::GetSharedModelUseCount(shared.c_str()));
    // The own models reach the shared objects under the shared model's name.
    ASSERT_NE(nullptr, first.model.GetModel());
    ASSERT_NE(nullptr, second.model.GetModel());
    EXPECT_FALSE(HasErrors(first.model));
    EXPECT_TRUE(Has(first.model.GetModel(), "shared.volume"));
    EXPECT_NE(first.model.GetModel(), second.model.GetModel());

    first.model.SetGUIConnections(nullptr);
    EXPECT_EQ(nullptr, first.model.GetSharedModel());
    EXPECT_EQ(1, CAudioPluginModel::GetSharedModelUseCount(shared.c_str()));
    // The remaining user keeps the shared model alive and readable after the other has let go.
    ASSERT_NE(nullptr, second.model.GetSharedModel());
    EXPECT_EQ(0.5f, ValueOf(second.model.GetSharedModel(), "volume"));

    second.model.SetGUIConnections(nullptr);
    EXPECT_EQ(0, CAudioPluginModel::GetSharedModelUseCount(shared.c_str()));
}

TEST(PluginModel, ASharedModelWithAnErrorIsNotShared)
{
    CTempFolder folder;
    // The text ends inside a tag, so parsing fails, and the failed load must leave no use counted
    // for this path.
    const std::string shared = folder.Write("shared.model", "<MODEL><PARAM id=\"v\"");
    SPlugin plugin(folder.Write("own.model", OwnModel), shared);
    plugin.model.SetGUIConnections(&plugin.connections);
    EXPECT_EQ(nullptr, plugin.model.GetSharedModel());
    EXPECT_EQ(0, CAudioPluginModel::GetSharedModelUseCount(shared.c_str()));
    // The own model does not depend on it.
    EXPECT_NE(nullptr, plugin.model.GetModel());
}

TEST(PluginModel, DestroyingAConnectedModelReleasesTheSharedModel)
{
    CTempFolder folder;
    const std::string shared = folder.Write("shared.model", SharedModel);
    {
        // Left connected on purpose: the inner scope ends without SetGUIConnections(nullptr), so
        // the destructor has to give back the use.
        SPlugin plugin(folder.Write("own.model", OwnModel), shared);
        plugin.model.SetGUIConnections(&plugin.connections);
        EXPECT_EQ(1, CAudioPluginModel::GetSharedModelUseCount(shared.c_str()));
    }
    EXPECT_EQ(0, CAudioPluginModel::GetSharedModelUseCount(shared.c_str()));
}

// Plug-in models built, connected and destroyed on two threads at once keep
// the shared-model table and its counts whole.
TEST(PluginModelThreads, TwoPluginsOnTwoThreadsAtOnce)
{
    CTempFolder folder;
    const std::string shared = folder.Write("shared.model", SharedModel);
    const std::string own = folder.Write("own.model", ModelUsingShared);
    for (int round = 0; round < 5; ++round)
    {
        SCOPED_TRACE(round);
        // One Set of go or release has to free both threads, so these events must stay signalled
        // after the first waiter passes.
        Orvel::System::CEvent go, connected, release;
        Orvel::System::CEvent ready[2];
        std::atomic<int> done{0};
        // Plain arrays are enough: each thread writes only its own slot, and the test reads them
        // after both joins.
        ISkinModel* sharedModels[2] = {nullptr, nullptr};
        bool ownModels[2] = {false, false};
        auto run = [&](int index)
        {
            SPlugin plugin(own, shared);
            ready[index].Set();
            go.Wait();
            plugin.model.SetGUIConnections(&plugin.connections);
            sharedModels[index] = plugin.model.GetSharedModel();
            ownModels[index] = plugin.model.GetModel() != nullptr;
            // The atomic increment lets exactly one thread see 2, the later one, so connected is
            // set once both plug-ins are connected.
            if (++done == 2)
                connected.Set();
            // Holds both plug-ins connected while the test reads a count of 2. Afterwards the
            // lambda ends and destroys its plug-in on this same thread, so the releases can
            // overlap too.
            release.Wait();
        };
        std::thread first(run, 0);
        std::thread second(run, 1);
        EXPECT_TRUE(ready[0].TryWait(30000));
        EXPECT_TRUE(ready[1].TryWait(30000));
        go.Set();
        EXPECT_TRUE(connected.TryWait(30000));
        EXPECT_EQ(2, CAudioPluginModel::GetSharedModelUseCount(shared.c_str()));
        release.Set();
        first.join();
        second.join();
        EXPECT_NE(nullptr, sharedModels[0]);
        // The pointers are only compared, never followed, because both users are gone by now.
        EXPECT_EQ(sharedModels[0], sharedModels[1]);
        EXPECT_TRUE(ownModels[0]);
        EXPECT_TRUE(ownModels[1]);
        // Back at 0, so the next round has to load the shared model anew and the two threads meet
        // in that first load again.
        EXPECT_EQ(0, CAudioPluginModel::GetSharedModelUseCount(shared.c_str()));
    }
}
