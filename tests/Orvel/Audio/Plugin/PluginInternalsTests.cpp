// The plug-in core object: construction, the "Bypass" parameter, the refresh
// clock, Initialize, the editor connection, the global-settings switches and
// the process-wide configuration.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "Orvel/Audio/Plugin/AudioPluginInternals.h"
#include "Orvel/Audio/Plugin/AudioPluginPresets.h"
#include "Orvel/DataModel/Objects/ProductInfo.h"
#include "PluginInternalsTestSupport.h"

using namespace Orvel;
using namespace Orvel::Audio::Plugin;
namespace DSP = Orvel::Audio::DSP;
using PluginTest::CFakeEditor;
using PluginTest::CFakeParams;
using PluginTest::CTempFolder;
using PluginTest::CTestConfig;
using PluginTest::SCoreFixture;

namespace
{

// The mid/side equalizer with a refresh clock of its own.
class CSyncedTonvar : public PluginsFilters::CWideningTonvar
{
public:
    // The core uses the clock a block returns here in place of its own one. A plain
    // CWideningTonvar returns null, which selects the core's clock.
    DSP::IOutputDataSync* GetOutputDataSync() override { return &clock; }
    // Public, so that a test can compare its address with what the core hands out and read its
    // position.
    DSP::COutputDataSync clock;
};

// The rate goes through std::to_string, which writes six decimals: 10.0 becomes "10.000000", and
// anything finer than a millionth is rounded away.
std::string GlobalSettingsWithRefreshRate(double rate)
{
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<GlobalSettings>\n    <version>2</version>\n"
           "    <outputRefreshRate>" +
           std::to_string(rate) + "</outputRefreshRate>\n</GlobalSettings>\n";
}

} // namespace

TEST(PluginInternals, CombinedParameterTableStartsWithBypass)
{
    SCoreFixture f;
    const auto& infos = f.core.GetInputParamsInfo();
    // 66 block parameters plus "Bypass" make 67 entries, so an index into this table is one higher
    // than the block's own index.
    ASSERT_EQ(infos.GetCount(), PluginTest::kBlockParamCount + 1);
    const DataModel::Objects::IConstParamInfo& bypass = *infos.GetAt(0);
    EXPECT_STREQ(bypass.GetName(), "Bypass");
    EXPECT_EQ(bypass.GetType(), 0);
    EXPECT_EQ(bypass.GetMin(), 0.0f);
    EXPECT_EQ(bypass.GetMax(), 1.0f);
    EXPECT_EQ(bypass.GetDefault(), 0.0f);
    EXPECT_STREQ(bypass.GetUnit(), "");
    EXPECT_STREQ(bypass.GetDescription(), "");
    // ValueToText allocates the text with new[] and hands it to the caller. The same pointer takes
    // both results, so the first text has to be deleted before the second call overwrites it.
    char* text = nullptr;
    bypass.GetValueToText()->ValueToText(1.0f, text);
    EXPECT_STREQ(text, "On");
    delete[] text;
    bypass.GetValueToText()->ValueToText(0.0f, text);
    EXPECT_STREQ(text, "Off");
    delete[] text;

    // entry i is the block's input parameter i - 1
    const auto& block = f.core.GetFilter()->GetInputParamsInfo();
    // The pointers are compared, not the contents: the combined table has to hand out the block's
    // own descriptors, and an equal copy would fail here.
    for (int i = 1; i < infos.GetCount(); ++i)
        EXPECT_EQ(infos.GetAt(i), block.GetAt(i - 1)) << i;
    // The history tests below change Param(1), which is therefore "Center".
    EXPECT_STREQ(infos.GetAt(1)->GetName(), "Center");
}

TEST(PluginInternals, FreshCoreState)
{
    SCoreFixture f;
    EXPECT_STREQ(f.core.GetProgramName().GetText(), "User");
    EXPECT_TRUE(f.core.GetMIDIInputDefault().GetValue());
    EXPECT_TRUE(f.core.GetMIDIOutputDefault().GetValue());
    EXPECT_TRUE(f.core.GetAutomationOutputDefault().GetValue());
    EXPECT_EQ(f.core.GetHistory().GetMaxSnapshots(), 128u);
    // "Bypass" can be assigned to a controller too, hence the extra entry. The output lists have
    // no such addition and match the block's output count exactly.
    EXPECT_EQ(f.core.GetMIDIController().GetInputCCSettings().GetCount(), PluginTest::kBlockParamCount + 1);
    const int outputs = f.core.GetFilter()->GetOutputParamsInfo().GetCount();
    // Without any outputs the count comparisons that follow would hold for empty lists and prove
    // nothing.
    EXPECT_GT(outputs, 0);
    EXPECT_EQ(f.core.GetOutputParamsInfo().GetCount(), outputs);
    EXPECT_EQ(f.core.GetMIDIController().GetOutputCCSettings().GetCount(), outputs);
    EXPECT_EQ(f.core.GetMIDIController().GetAutomationSettings().GetCount(), outputs);
    // the refresh clock takes the global settings' rate (20 Hz by default)
    EXPECT_EQ(f.core.GetOwnOutputDataSync().GetRefreshRate(), 20.0);
    EXPECT_TRUE(f.config.IsInitialized());
}

TEST(PluginInternals, PresetListsCopyTheGlobalAssignments)
{
    SCoreFixture f;
    // the global defaults: input setting i listens to controller i on any channel
    const auto& inputs = f.core.GetMIDIController().GetInputCCSettings();
    // Index 0 is "Bypass", so it listens to controller 0 and "Center" to controller 1. Channel 0
    // stands for any channel, and each setting's range is that of its parameter, such as 0 to 1
    // for "Bypass".
    for (int i = 0; i < inputs.GetCount(); ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(inputs.GetAt(i)->GetChannel(), 0);
        EXPECT_EQ(inputs.GetAt(i)->GetNumber(), i);
        EXPECT_EQ(inputs.GetAt(i)->GetMin(), f.core.GetInputParamsInfo().GetAt(i)->GetMin());
        EXPECT_EQ(inputs.GetAt(i)->GetMax(), f.core.GetInputParamsInfo().GetAt(i)->GetMax());
    }
    // automation output is off by default in the global settings
    const auto& automation = f.core.GetMIDIController().GetAutomationSettings();
    for (int i = 0; i < automation.GetCount(); ++i)
        EXPECT_FALSE(automation.GetAt(i)->IsEnabled()) << i;
}

TEST(PluginInternals, AdvanceOutputClockWithoutOwnSync)
{
    SCoreFixture f;
    // A precondition of the test: if the block had a clock, the core would return that one and its
    // own would stand still, as the next test shows.
    ASSERT_EQ(f.core.GetFilter()->GetOutputDataSync(), nullptr);
    EXPECT_EQ(f.core.GetOutputDataSync(), &f.core.GetOwnOutputDataSync());
    f.core.Initialize(48000.0);
    // Initialize leaves the position at a full update interval, here 48000 / 20 = 2400 samples.
    // Reset takes it back to 0, so that the positions below are plain sums of the advances.
    f.core.GetOutputDataSync()->Reset();
    f.core.AdvanceOutputClock(100);
    EXPECT_EQ(f.core.GetOwnOutputDataSync().GetPosition(), 100);
    // Advances add up, 100 + 23 = 123, and stay well below the 2400 samples of an update.
    f.core.AdvanceOutputClock(23);
    EXPECT_EQ(f.core.GetOwnOutputDataSync().GetPosition(), 123);
}

TEST(PluginInternals, AdvanceOutputClockWithOwnSync)
{
    CTestConfig config("", "");
    // The core takes the block over, so the test does not delete it and uses this pointer just
    // while the core exists.
    CSyncedTonvar* block = new CSyncedTonvar();
    CAudioPluginInternalsBase core(block, 20.0, nullptr, nullptr, &config);
    EXPECT_EQ(core.GetOutputDataSync(), &block->clock);
    // the block's clock gets the same refresh rate
    EXPECT_EQ(block->clock.GetRefreshRate(), 20.0);
    core.Initialize(48000.0);
    core.GetOwnOutputDataSync().Reset();
    // Read after Initialize, because that call may move the clock. What counts is that the advance
    // below changes nothing.
    const int before = block->clock.GetPosition();
    core.AdvanceOutputClock(100);
    // When the block supplies the clock, AdvanceOutputClock moves neither of the two: the core's
    // stays at 0 and the block's stays where it was.
    EXPECT_EQ(core.GetOwnOutputDataSync().GetPosition(), 0);
    EXPECT_EQ(block->clock.GetPosition(), before);
}

TEST(PluginInternals, InitializeMakesTheFirstBlockPublish)
{
    SCoreFixture f;
    f.core.Initialize(44100.0);
    const DSP::COutputDataSync& sync = f.core.GetOwnOutputDataSync();
    EXPECT_EQ(sync.GetSampleRate(), 44100.0);
    EXPECT_EQ(sync.GetSamplesPerUpdate(), 2205); // 44100 / 20 truncated
    // The position starts at a whole interval instead of 0, so an update is due before a single
    // sample has been counted.
    EXPECT_EQ(sync.GetPosition(), 2205);
    EXPECT_TRUE(sync.IsUpdateDue());

    const DSP::CFilterBypassManager& bypass = f.core.GetBypassManager();
    EXPECT_EQ(bypass.GetSampleRate(), 44100.0);
    EXPECT_FALSE(bypass.IsFading());
    EXPECT_EQ(bypass.GetRamp(), 1.0f);
    // The fade lasts 0.01 s, which is 441 samples at 44100 Hz, so each sample moves the ramp by 1
    // / 441, about 0.00227. Without bypass it rests at 1 and the step points upward.
    EXPECT_NEAR(bypass.GetStep(), 1.0 / (44100.0 * 0.01), 1e-8);
}

TEST(PluginInternals, InitializeWhileBypassedFadesDownward)
{
    SCoreFixture f;
    // Has to come before Initialize, which sets the ramp and the sign of the step from the current
    // bypass state. Here that gives ramp 0 and a step of -1 / 480.
    f.core.GetBypassManager().SetBypass(true);
    f.core.Initialize(48000.0);
    EXPECT_EQ(f.core.GetBypassManager().GetRamp(), 0.0f);
    EXPECT_NEAR(f.core.GetBypassManager().GetStep(), -1.0 / (48000.0 * 0.01), 1e-8);
}

TEST(PluginInternals, InitializeKeepsTheBlockParameters)
{
    SCoreFixture f;
    // a value the block holds survives Initialize
    Audio::DSP::CParamsValues values(PluginTest::kBlockParamCount);
    const auto& block = f.core.GetFilter()->GetInputParamsInfo();
    for (int i = 0; i < values.GetCount(); ++i)
        values.SetValue(i, block.GetAt(i)->GetDefault());
    // These values go straight to the block, whose list has no "Bypass", so "Center" is index 0
    // here and not 1. The 40 comes back as the fraction 0.4.
    values.SetValue(0, 40.0f);
    f.core.GetFilter()->SetInputParams(values);
    f.core.Initialize(48000.0);
    auto* tonvar = dynamic_cast<PluginsFilters::CWideningTonvar*>(f.core.GetFilter());
    ASSERT_NE(tonvar, nullptr);
    // the center fraction is "Center" x 0.01
    EXPECT_NEAR(tonvar->GetCenterValue(0), 0.4f, 1e-6f);
}

TEST(PluginInternals, RefreshRateZeroPublishesEveryBlock)
{
    CTempFolder folder;
    // The file must exist before the fixture is built, because the core takes the rate from it
    // during construction.
    const std::string settings = folder.Write("global.pref", GlobalSettingsWithRefreshRate(0.0));
    SCoreFixture f("", settings);
    EXPECT_EQ(f.core.GetOwnOutputDataSync().GetRefreshRate(), 0.0);
    f.core.Initialize(44100.0);
    EXPECT_EQ(f.core.GetOwnOutputDataSync().GetSamplesPerUpdate(), 0);
    // With any other rate a reset clock would have to wait for samples. An interval of 0 is
    // already reached at position 0, so an update stays due.
    f.core.GetOutputDataSync()->Reset();
    EXPECT_TRUE(f.core.GetOutputDataSync()->IsUpdateDue());
}

TEST(PluginInternals, SecondInstanceDoesNotReloadGlobalSettings)
{
    CTempFolder folder;
    const std::string settings = folder.Write("global.pref", GlobalSettingsWithRefreshRate(10.0));
    // Both cores share this configuration. The first one makes it load the settings file, and the
    // loaded settings stay with it.
    CTestConfig config("", settings);
    CAudioPluginInternalsBase first(new PluginsFilters::CWideningTonvar(), 20.0, nullptr, nullptr, &config);
    EXPECT_EQ(first.GetOwnOutputDataSync().GetRefreshRate(), 10.0);
    first.Initialize(44100.0);
    EXPECT_EQ(first.GetOwnOutputDataSync().GetSamplesPerUpdate(), 4410);

    // Replaces the content of the same file. Were it read again, the second core would report 5
    // Hz.
    folder.Write("global.pref", GlobalSettingsWithRefreshRate(5.0));
    CAudioPluginInternalsBase second(new PluginsFilters::CWideningTonvar(), 20.0, nullptr, nullptr, &config);
    EXPECT_EQ(second.GetOwnOutputDataSync().GetRefreshRate(), 10.0);
    // The same address, so both instances work on one settings object and not on equal copies.
    EXPECT_EQ(second.GetDefaultSettings(), first.GetDefaultSettings());
}

TEST(PluginInternals, FollowingSwitchCopiesGlobalChanges)
{
    struct SRow
    {
        const char* name;
        bool switchOn;
    };
    for (const SRow row : {SRow{"on", true}, SRow{"off", false}})
    {
        SCOPED_TRACE(row.name);
        // A new fixture for each row brings its own configuration, so the changes of the "on" row
        // can't show up in the "off" row.
        SCoreFixture f;
        CAudioPluginDefaultSettings& settings = *f.core.GetDefaultSettings();
        f.core.GetMIDIInputDefault().SetValue(row.switchOn);
        f.core.GetMIDIOutputDefault().SetValue(row.switchOn);
        f.core.GetAutomationOutputDefault().SetValue(row.switchOn);

        CMIDICCSettings inputs;
        // The setter takes a whole list, so the current assignments are copied first and the
        // change is confined to entry 3.
        AssignMIDICCSettings(inputs, f.core.GetMIDIController().GetInputCCSettings());
        inputs.GetElement(3).SetChannel(7);
        inputs.GetElement(3).SetEnabled(true);
        settings.SetInputCCSettings(inputs);

        CMIDICCSettings outputs;
        AssignMIDICCSettings(outputs, f.core.GetMIDIController().GetOutputCCSettings());
        outputs.GetElement(0).SetNumber(99);
        settings.SetOutputCCSettings(outputs);

        CAutomationSettings automation;
        AssignAutomationSettings(automation, f.core.GetMIDIController().GetAutomationSettings());
        automation.GetElement(1).SetEnabled(true);
        settings.SetAutomationSettings(automation);

        const IMIDIController& controller = f.core.GetMIDIController();
        // The controller holds its own copies. With the switch on, a change of the global list is
        // copied into them; with it off they keep the earlier values: channel 0, disabled, output
        // number 1.
        EXPECT_EQ(controller.GetInputCCSettings().GetAt(3)->GetChannel(), row.switchOn ? 7 : 0);
        EXPECT_EQ(controller.GetInputCCSettings().GetAt(3)->IsEnabled(), row.switchOn);
        EXPECT_EQ(controller.GetOutputCCSettings().GetAt(0)->GetNumber(), row.switchOn ? 99 : 1);
        EXPECT_EQ(controller.GetAutomationSettings().GetAt(1)->IsEnabled(), row.switchOn);
    }
}

TEST(PluginInternals, TurningASwitchOnCopiesNothingByItself)
{
    SCoreFixture f;
    CAudioPluginDefaultSettings& settings = *f.core.GetDefaultSettings();
    f.core.GetMIDIInputDefault().SetValue(false);
    CMIDICCSettings inputs;
    AssignMIDICCSettings(inputs, f.core.GetMIDIController().GetInputCCSettings());
    inputs.GetElement(2).SetChannel(5);
    settings.SetInputCCSettings(inputs);
    // The global list already says channel 5, but the copy is made when that list changes, not
    // when the switch does. The controller therefore keeps channel 0.
    f.core.GetMIDIInputDefault().SetValue(true);
    EXPECT_EQ(f.core.GetMIDIController().GetInputCCSettings().GetAt(2)->GetChannel(), 0);
}

TEST(PluginInternals, ConnectGUIFillsTheConnections)
{
    SCoreFixture f;
    ASSERT_NE(f.editor, nullptr);
    // The fixture's constructor has already called ConnectGUI, so the test starts with a connected
    // editor.
    ASSERT_EQ(f.editor->connections, &f.core.GetGUIConnections());
    const IPluginGUIConnections& c = f.core.GetGUIConnections();
    EXPECT_EQ(c.GetProductInfo(), &f.core.GetFilter()->GetProductInfo());
    EXPECT_EQ(c.GetProcessInfo(), &f.core.GetFilter()->GetProcessInfo());
    EXPECT_EQ(c.GetInputParams(), &f.params);
    // The fixture passes null for the output parameters and the curves, and both arrive at the
    // editor unchanged.
    EXPECT_EQ(c.GetOutputParams(), nullptr);
    EXPECT_EQ(c.GetOutputCurves(), nullptr);
    EXPECT_EQ(c.GetModel(), static_cast<IAudioPluginModel*>(&f.core.GetModel()));
    EXPECT_EQ(c.GetState(), static_cast<Serialization::ISerializable*>(&f.core));
    EXPECT_EQ(c.GetHistory(), static_cast<Serialization::IHistoryManager*>(&f.core.GetHistory()));
    EXPECT_EQ(c.GetMIDIController(), static_cast<IMIDIController*>(&f.core.GetMIDIController()));
    EXPECT_EQ(c.GetDefaultSettings(), static_cast<IAudioPluginDefaultSettings*>(f.core.GetDefaultSettings()));
    EXPECT_EQ(c.GetMIDIInputDefault(), &f.core.GetMIDIInputDefault());
    EXPECT_EQ(c.GetMIDIOutputDefault(), &f.core.GetMIDIOutputDefault());
    EXPECT_EQ(c.GetAutomationOutputDefault(), &f.core.GetAutomationOutputDefault());
    EXPECT_EQ(c.GetPresets(), f.core.GetPresets());
    EXPECT_EQ(c.GetDataPath(), static_cast<IAudioPluginDataPath*>(&f.config));

    f.core.DisconnectGUI();
    // Disconnecting hands the editor a null pointer, so it keeps no reference to connections that
    // belong to the core.
    EXPECT_EQ(f.editor->connections, nullptr);
}

TEST(PluginInternals, DestructionDisconnectsAndDeletesTheEditor)
{
    // Declared outside the inner block because the editor's destructor writes to it when the core
    // goes at the closing brace.
    bool destroyed = false;
    int calls = 0;
    {
        CTestConfig config("", "");
        CFakeEditor* editor = new CFakeEditor(&destroyed);
        CAudioPluginInternalsBase core(new PluginsFilters::CWideningTonvar(), 20.0, editor, nullptr, &config);
        // The fake parameters refer to descriptors obtained from the core, so they have to be
        // created after it and go before it.
        CFakeParams params(core.GetInputParamsInfo());
        core.ConnectGUI(&params, nullptr, nullptr);
        calls = editor->connectionCalls;
        // ConnectGUI makes the one call; constructing the core with an editor does not connect it
        // yet.
        EXPECT_EQ(calls, 1);
        EXPECT_FALSE(destroyed);
    }
    EXPECT_TRUE(destroyed);
}

TEST(PluginInternals, CoreWithoutEditorConnects)
{
    // ConnectGUI has run in the fixture with a null editor, and DisconnectGUI below has to cope
    // with that as well.
    SCoreFixture f("", "", false);
    EXPECT_EQ(f.core.GetEditor(), nullptr);
    EXPECT_EQ(f.core.GetInputParams(), &f.params);
    f.core.DisconnectGUI();
}

TEST(PluginInternals, ProductInfoIsCopiedOrTheBlocks)
{
    CTestConfig config("", "");
    {
        CAudioPluginInternalsBase core(new PluginsFilters::CWideningTonvar(), 20.0, nullptr, nullptr,
                                       &config);
        EXPECT_EQ(core.GetProductInfo(), &core.GetFilter()->GetProductInfo());
    }
    std::string name = "Widening Tonvar";
    DataModel::Objects::CProductInfo* given =
        new DataModel::Objects::CProductInfo(name.c_str(), "1.0", "(c)", "Mid/side equalizer");
    CAudioPluginInternalsBase core(new PluginsFilters::CWideningTonvar(), 20.0, nullptr, given, &config);
    // Deleting the object and then overwriting the string it was built from shows that the core
    // copied the texts: a pointer kept to either could not be relied on to read "Widening Tonvar".
    delete given;
    name.assign("changed");
    ASSERT_NE(core.GetProductInfo(), nullptr);
    EXPECT_STREQ(core.GetProductInfo()->GetName(), "Widening Tonvar");
    EXPECT_STREQ(core.GetProductInfo()->GetVersion(), "1.0");
    EXPECT_STREQ(core.GetProductInfo()->GetLegalNotice(), "(c)");
    EXPECT_STREQ(core.GetProductInfo()->GetDescription(), "Mid/side equalizer");
}

TEST(PluginInternals, HistoryUndoesAParameterChange)
{
    SCoreFixture f;
    // Undo returns to an earlier snapshot, so the state before the change needs one of its own.
    // The second snapshot holds the 25 that Redo brings back.
    f.core.GetHistory().TakeSnapshot();
    f.params.Param(1).SetValue(25.0f);
    f.core.GetHistory().TakeSnapshot();
    ASSERT_TRUE(f.core.GetHistory().CanUndo());
    f.core.GetHistory().Undo();
    EXPECT_EQ(f.params.Value(1), 0.0f);
    f.core.GetHistory().Redo();
    EXPECT_EQ(f.params.Value(1), 25.0f);
}

TEST(PluginInternals, HistoryKeepsAtMost128Snapshots)
{
    SCoreFixture f;
    for (int i = 0; i < 140; ++i)
    {
        // Runs from -49.5 to 49.5 and starts again at i = 100. Neighbouring values differ, and the
        // half keeps them off the default 0, so each snapshot has a changed state to record.
        f.params.Param(1).SetValue(static_cast<float>(i % 100) - 50.0f + 0.5f);
        f.core.GetHistory().TakeSnapshot();
    }
    // 140 snapshots were taken, so at least 12 had to be dropped to stay at the limit.
    EXPECT_EQ(f.core.GetHistory().GetSnapshotsCount(), 128);
}
