// The plug-in state: what the core writes, how it reads stored states back
// (missing values take their defaults) and that a state saved, loaded and saved
// again gives the same text.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <string>

#include "Orvel/Audio/Plugin/AudioPluginInternals.h"
#include "Orvel/Serialization/MemDataObject.h"
#include "Orvel/Serialization/XmlDataObject.h"
#include "PluginInternalsTestSupport.h"

using namespace Orvel;
using namespace Orvel::Audio::Plugin;
namespace DSP = Orvel::Audio::DSP;
using PluginTest::CFakeParams;
using PluginTest::kBlockParamCount;
using PluginTest::SCoreFixture;
using Serialization::CXmlDataObject;

namespace
{

// The state as XML text, as the host keeps it.
std::string SaveState(const CAudioPluginInternalsBase& core)
{
    // The checks in this function are EXPECTs because the ASSERT macros return without a value and
    // would not compile here. A text that was not produced comes back as an empty string.
    CXmlDataObject document("Preset");
    EXPECT_TRUE(core.Serialize(document));
    char* text = nullptr;
    EXPECT_TRUE(document.SaveToText(text));
    std::string result = text ? text : "";
    // SaveToText hands over a new[] array; it is copied into the string and freed here.
    delete[] text;
    return result;
}

// A failed ASSERT leaves only this helper, not the test that called it, so the test goes on with a
// core that has read nothing.
void LoadState(CAudioPluginInternalsBase& core, const std::string& text)
{
    CXmlDataObject document("Preset");
    // The length passed counts the terminating zero, hence size() + 1.
    ASSERT_TRUE(document.LoadFromText(text.c_str(), static_cast<int32_t>(text.size() + 1)));
    EXPECT_TRUE(core.DeSerialize(document));
}

// Runs a function over a nested level.
class CLevelReader : public virtual Serialization::IDeSerialize
{
public:
    explicit CLevelReader(std::function<void(const Serialization::IReadDataStream&)> read)
        : read(std::move(read))
    {
    }
    bool DeSerialize(const Serialization::IReadDataStream& stream) override
    {
        read(stream);
        // The level always reports success; what goes wrong inside shows only through the checks
        // in the function. These don't run if the level is absent, which is why callers also check
        // the result of ReadObject.
        return true;
    }

private:
    std::function<void(const Serialization::IReadDataStream&)> read;
};

// Writes a nested level with a function.
class CLevelWriter : public virtual Serialization::ISerialize
{
public:
    explicit CLevelWriter(std::function<void(Serialization::IWriteDataStream&)> write)
        : write(std::move(write))
    {
    }
    // The interface makes this method const, and calling a std::function is const too, so the
    // stored function can still change what it captured by reference.
    bool Serialize(Serialization::IWriteDataStream& stream) const override
    {
        write(stream);
        return true;
    }

private:
    std::function<void(Serialization::IWriteDataStream&)> write;
};

// The index is that of the core's input table, where 0 is the bypass and the block's parameters
// start at 1.
float DefaultOf(const CAudioPluginInternalsBase& core, int index)
{
    return core.GetInputParamsInfo().GetAt(index)->GetDefault();
}

void ExpectAllBlockParamsAtDefaults(SCoreFixture& f)
{
    // Starts at 1 and includes kBlockParamCount. The bypass is stored apart from the block's
    // parameters, so tests check it on its own.
    for (int i = 1; i <= kBlockParamCount; ++i)
        EXPECT_EQ(f.params.Value(i), DefaultOf(f.core, i)) << "parameter " << i;
}

} // namespace

// Pins the field names and their layout, on which states already stored depend. Renaming a field
// would make its value read as missing and fall back to the default.
TEST(PluginState, WrittenFields)
{
    SCoreFixture f;
    f.params.Param(0).SetValue(1.0f);
    f.params.Param(5).SetValue(55.0f);
    f.editor->zoom = 150;
    CXmlDataObject document("Preset");
    ASSERT_TRUE(f.core.Serialize(document));

    int32_t version = 0;
    EXPECT_TRUE(document.ReadInt("version", version));
    EXPECT_EQ(version, 2);
    char* name = nullptr;
    ASSERT_TRUE(document.ReadString("progName", name));
    // No name was set: a new core is called "User". A state without a name reads as "Default"
    // instead, so the two can be told apart after a load.
    EXPECT_STREQ(name, "User");
    // ReadString hands over a new[] array that the caller frees.
    delete[] name;
    float bypass = 0.0f;
    EXPECT_TRUE(document.ReadFloat("bypass", bypass));
    EXPECT_EQ(bypass, 1.0f);

    CLevelReader inputs(
        [&](const Serialization::IReadDataStream& level)
        {
            int32_t count = 0;
            EXPECT_TRUE(level.ReadInt("paramCount", count));
            EXPECT_EQ(count, kBlockParamCount);
            for (int i = 0; i < kBlockParamCount; ++i)
            {
                float value = -1.0f;
                EXPECT_TRUE(level.ReadFloat(("param" + std::to_string(i)).c_str(), value)) << i;
                // Stored keys leave out the bypass and so lie one below the table index: the 55
                // set on parameter 5 is found under "param4".
                EXPECT_EQ(value, f.params.Value(i + 1)) << i;
            }
            float beyond = 0.0f;
            // The first key past the end must be missing, which shows that the list stops at
            // paramCount and that the bypass is not written a second time here.
            EXPECT_FALSE(level.ReadFloat(("param" + std::to_string(kBlockParamCount)).c_str(), beyond));
        });
    EXPECT_TRUE(document.ReadObject("inputParams", inputs));

    bool flag = false;
    EXPECT_TRUE(document.ReadBool("MIDIInputDefault", flag));
    EXPECT_TRUE(flag);
    EXPECT_TRUE(document.ReadBool("MIDIOutputDefault", flag));
    EXPECT_TRUE(flag);
    EXPECT_TRUE(document.ReadBool("AutomationOutputDefault", flag));
    EXPECT_TRUE(flag);
    // the lists are written only for a switch that is off
    EXPECT_FALSE(document.HasField("MIDIInputSettings"));
    EXPECT_FALSE(document.HasField("MIDIOutputSettings"));
    EXPECT_FALSE(document.HasField("AutomationOutputSettings"));

    CLevelReader gui(
        [&](const Serialization::IReadDataStream& level)
        {
            int32_t zoom = 0;
            EXPECT_TRUE(level.ReadInt("zoom", zoom));
            // The zoom comes from the test editor, which writes its own values inside the "GUI"
            // level.
            EXPECT_EQ(zoom, 150);
        });
    EXPECT_TRUE(document.ReadObject("GUI", gui));
    EXPECT_TRUE(document.HasField("model"));
}

// Two of the three switches are turned off, so that two lists must appear while the third stays
// out.
TEST(PluginState, SwitchOffWritesItsList)
{
    SCoreFixture f;
    f.core.GetMIDIInputDefault().SetValue(false);
    f.core.GetAutomationOutputDefault().SetValue(false);
    CXmlDataObject document("Preset");
    ASSERT_TRUE(f.core.Serialize(document));
    CLevelReader list(
        [&](const Serialization::IReadDataStream& level)
        {
            int32_t count = 0;
            EXPECT_TRUE(level.ReadInt("settingCount", count));
            // MIDI settings exist for the bypass as well, so there is one more than the block has
            // parameters.
            EXPECT_EQ(count, kBlockParamCount + 1);
            CLevelReader setting(
                [&](const Serialization::IReadDataStream& item)
                {
                    int32_t number = -1;
                    EXPECT_TRUE(item.ReadInt("number", number));
                    // Setting keys are not shifted as the parameter keys are: "setting4" is the
                    // setting of table index 4, whose number is 4 unless changed.
                    EXPECT_EQ(number, 4);
                });
            EXPECT_TRUE(level.ReadObject("setting4", setting));
        });
    EXPECT_TRUE(document.ReadObject("MIDIInputSettings", list));
    EXPECT_FALSE(document.HasField("MIDIOutputSettings"));
    CLevelReader automation(
        [&](const Serialization::IReadDataStream& level)
        {
            int32_t count = 0;
            EXPECT_TRUE(level.ReadInt("settingCount", count));
            // Automation settings go with the output parameters, so their count follows the output
            // table and not the inputs.
            EXPECT_EQ(count, f.core.GetOutputParamsInfo().GetCount());
        });
    EXPECT_TRUE(document.ReadObject("AutomationOutputSettings", automation));
}

// Parameters, name, zoom and some settings of each list are changed, the state goes into a second
// core, and both the values and the newly saved text must match. The text catches differences that
// the single checks don't look at.
TEST(PluginState, RoundTripReproducesTheStateAndItsText)
{
    SCoreFixture source;
    source.core.SetProgramName("Wide Vocal");
    source.params.Param(0).SetValue(1.0f);
    source.params.Param(1).SetValue(-35.0f);
    source.params.Param(9).SetValue(1234.5f);
    source.params.Param(66).SetValue(-3.25f);
    source.editor->zoom = 75;
    // The lists are written only while their switches are off; with a switch on, the edits of that
    // list below would not get into the text.
    source.core.GetMIDIInputDefault().SetValue(false);
    source.core.GetMIDIOutputDefault().SetValue(false);
    source.core.GetAutomationOutputDefault().SetValue(false);
    IMIDIController& controller = source.core.GetMIDIController();
    controller.GetInputCCSettings().GetAt(3)->SetChannel(9);
    controller.GetInputCCSettings().GetAt(3)->SetEnabled(true);
    controller.GetInputCCSettings().GetAt(3)->SetCurve(2);
    controller.GetInputCCSettings().GetAt(3)->SetMin(0.25f);
    controller.GetOutputCCSettings().GetAt(1)->SetNumber(77);
    controller.GetAutomationSettings().GetAt(2)->SetEnabled(true);

    // Saved before the second core exists, so nothing that happens to the target can influence the
    // text it is compared with.
    const std::string text = SaveState(source.core);

    SCoreFixture target;
    LoadState(target.core, text);
    EXPECT_STREQ(target.core.GetProgramName().GetText(), "Wide Vocal");
    // Starts at 0 and so includes the bypass, which travels in its own field.
    for (int i = 0; i <= kBlockParamCount; ++i)
        EXPECT_EQ(target.params.Value(i), source.params.Value(i)) << i;
    EXPECT_EQ(target.editor->zoom, 75);
    EXPECT_FALSE(target.core.GetMIDIInputDefault().GetValue());
    EXPECT_FALSE(target.core.GetMIDIOutputDefault().GetValue());
    EXPECT_FALSE(target.core.GetAutomationOutputDefault().GetValue());
    const IMIDIController& loaded = target.core.GetMIDIController();
    // The input list is compared in full, changed and unchanged settings alike. The output and
    // automation lists are sampled below and otherwise covered by the comparison of the texts.
    for (int i = 0; i < loaded.GetInputCCSettings().GetCount(); ++i)
    {
        SCOPED_TRACE(i);
        const IMIDICCSetting& a = *controller.GetInputCCSettings().GetAt(i);
        const IMIDICCSetting& b = *loaded.GetInputCCSettings().GetAt(i);
        EXPECT_EQ(b.GetChannel(), a.GetChannel());
        EXPECT_EQ(b.GetNumber(), a.GetNumber());
        EXPECT_EQ(b.IsEnabled(), a.IsEnabled());
        EXPECT_EQ(b.GetCurve(), a.GetCurve());
        EXPECT_EQ(b.GetMin(), a.GetMin());
        EXPECT_EQ(b.GetMax(), a.GetMax());
    }
    EXPECT_EQ(loaded.GetInputCCSettings().GetAt(3)->GetChannel(), 9);
    EXPECT_EQ(loaded.GetOutputCCSettings().GetAt(1)->GetNumber(), 77);
    EXPECT_TRUE(loaded.GetAutomationSettings().GetAt(2)->IsEnabled());
    // Setting 0 was not touched; it proves that enabling setting 2 didn't enable its neighbours.
    EXPECT_FALSE(loaded.GetAutomationSettings().GetAt(0)->IsEnabled());

    EXPECT_EQ(SaveState(target.core), text);
}

// Complements the round trip above: here the switches stay on, so the state is read and written
// without any of the lists.
TEST(PluginState, DefaultStateTextIsStable)
{
    SCoreFixture a;
    const std::string text = SaveState(a.core);
    SCoreFixture b;
    LoadState(b.core, text);
    EXPECT_EQ(SaveState(b.core), text);
}

TEST(PluginState, EmptyStateReadsAsDefaults)
{
    SCoreFixture f;
    f.core.SetProgramName("Something");
    // Values are moved away from their defaults first; otherwise a load that touched nothing would
    // look the same as one that resets.
    for (int i = 0; i <= kBlockParamCount; ++i)
        f.params.Param(i).SetValue(f.core.GetInputParamsInfo().GetAt(i)->GetMax());
    f.core.GetMIDIInputDefault().SetValue(false);
    f.core.GetMIDIOutputDefault().SetValue(false);
    f.core.GetAutomationOutputDefault().SetValue(false);
    f.editor->zoom = 300;

    Serialization::CMemDataObject empty;
    // A state without a single field is not an error: DeSerialize returns true and each part falls
    // back by itself.
    EXPECT_TRUE(f.core.DeSerialize(empty));
    EXPECT_STREQ(f.core.GetProgramName().GetText(), "Default");
    EXPECT_EQ(f.params.Value(0), 0.0f);
    ExpectAllBlockParamsAtDefaults(f);
    EXPECT_TRUE(f.core.GetMIDIInputDefault().GetValue());
    EXPECT_TRUE(f.core.GetMIDIOutputDefault().GetValue());
    EXPECT_TRUE(f.core.GetAutomationOutputDefault().GetValue());
    EXPECT_EQ(f.editor->zoom, 100);
}

TEST(PluginState, ProgramNames)
{
    struct SRow
    {
        const char* stored; // null: no "progName"
        const char* expected;
    };
    // An empty name is a stored value and stays empty; only a missing field gives "Default". The
    // last row holds a lone byte above 127, which is not valid UTF-8 and must still come back
    // unchanged from the XML text.
    for (const SRow row :
         {SRow{"User", "User"}, SRow{"", ""}, SRow{nullptr, "Default"}, SRow{"Caf\xE9", "Caf\xE9"}})
    {
        SCOPED_TRACE(row.stored ? row.stored : "(missing)");
        SCoreFixture f;
        f.core.SetProgramName(row.stored);
        std::string text = SaveState(f.core);
        if (!row.stored)
        {
            // The core writes a name in any case, so the state without one is made by loading the
            // saved text and taking the field out again.
            CXmlDataObject document("Preset");
            ASSERT_TRUE(document.LoadFromText(text.c_str(), static_cast<int32_t>(text.size() + 1)));
            ASSERT_TRUE(document.RemoveField("progName"));
            char* stripped = nullptr;
            ASSERT_TRUE(document.SaveToText(stripped));
            text = stripped;
            delete[] stripped;
        }
        SCoreFixture target;
        LoadState(target.core, text);
        EXPECT_STREQ(target.core.GetProgramName().GetText(), row.expected);
    }
}

TEST(PluginState, EmptyProgramNameIsWrittenAsEmptyText)
{
    SCoreFixture f;
    f.core.SetProgramName("");
    CXmlDataObject document("Preset");
    ASSERT_TRUE(f.core.Serialize(document));
    char* name = nullptr;
    // The read has to succeed with an empty text. If the field were left out for an empty name,
    // loading the state would turn the name into "Default".
    ASSERT_TRUE(document.ReadString("progName", name));
    EXPECT_STREQ(name, "");
    delete[] name;
}

// The state says that the automation switch is off and brings a list with all settings enabled.
// Version 2 takes both: the switch is off and the settings are enabled. Version 1 or no version
// ignores both: the switch ends on and the settings follow the global ones, which are disabled.
TEST(PluginState, OlderVersionsFollowTheGlobalAutomationSettings)
{
    struct SRow
    {
        const char* name;
        int version; // -1: no "version"
        bool followsGlobal;
    };
    for (const SRow row : {SRow{"missing", -1, true}, SRow{"1", 1, true}, SRow{"2", 2, false}})
    {
        SCOPED_TRACE(row.name);
        SCoreFixture f;
        Serialization::CMemDataObject state;
        if (row.version >= 0)
            state.WriteInt("version", row.version);
        state.WriteBool("AutomationOutputDefault", false);
        const int outputs = f.core.GetOutputParamsInfo().GetCount();
        CLevelWriter list(
            [&](Serialization::IWriteDataStream& level)
            {
                level.WriteInt("settingCount", outputs);
                for (int i = 0; i < outputs; ++i)
                    level.WriteObject(("setting" + std::to_string(i)).c_str(),
                                      CLevelWriter(
                                          [](auto& item)
                                          {
                                              // This is the version of the single setting,
                                              // independent of the state's version that the rows
                                              // vary.
                                              item.WriteInt("version", 1);
                                              item.WriteBool("enabled", true);
                                          }));
            });
        state.WriteObject("AutomationOutputSettings", list);

        EXPECT_TRUE(f.core.DeSerialize(state));
        // For the row "1" the stored false is overruled and the switch reads true; for "2" it
        // stays false.
        EXPECT_EQ(f.core.GetAutomationOutputDefault().GetValue(), row.followsGlobal);
        // the global automation settings are off
        for (int i = 0; i < outputs; ++i)
            EXPECT_EQ(f.core.GetMIDIController().GetAutomationSettings().GetAt(i)->IsEnabled(),
                      !row.followsGlobal)
                << i;
    }
}

TEST(PluginState, FewerParamKeysGiveDefaultsAndExtraKeysAreIgnored)
{
    SCoreFixture f;
    for (int i = 1; i <= kBlockParamCount; ++i)
        f.params.Param(i).SetValue(f.core.GetInputParamsInfo().GetAt(i)->GetMax());
    Serialization::CMemDataObject state;
    state.WriteInt("version", 2);
    state.WriteObject("inputParams", CLevelWriter(
                                         [](Serialization::IWriteDataStream& level)
                                         {
                                             // The count is larger than the table on purpose: the
                                             // number of parameters is decided by the core, not by
                                             // the state.
                                             level.WriteInt("paramCount", 200);
                                             level.WriteFloat("param0", -50.0f);
                                             level.WriteFloat("param2", 1.0f);
                                             level.WriteFloat("param100", 7.0f);
                                         }));
    EXPECT_TRUE(f.core.DeSerialize(state));
    // The keys are one below the table index, so "param0" lands in parameter 1 and "param2" in
    // parameter 3. "param100" has no parameter to go to.
    EXPECT_EQ(f.params.Value(1), -50.0f);
    EXPECT_EQ(f.params.Value(3), 1.0f);
    for (int i = 1; i <= kBlockParamCount; ++i)
    {
        if (i == 1 || i == 3)
            continue;
        // These parameters stood at their maximum before the load. A key that is missing resets
        // its parameter instead of leaving the old value.
        EXPECT_EQ(f.params.Value(i), DefaultOf(f.core, i)) << i;
    }
    EXPECT_EQ(f.params.GetCount(), kBlockParamCount + 1);
}

// Without paramCount the level counts as unusable even though it holds values, and the parameters
// it names end at their defaults as well.
TEST(PluginState, InputParamsWithoutParamCountEndAtDefaults)
{
    SCoreFixture f;
    f.params.Param(4).SetValue(1.0f);
    // Taken before the load, so that the difference counts only the sets made by DeSerialize.
    const int setsBefore = f.params.Param(1).setCount;
    Serialization::CMemDataObject state;
    state.WriteInt("version", 2);
    state.WriteObject("inputParams", CLevelWriter(
                                         [](Serialization::IWriteDataStream& level)
                                         {
                                             level.WriteFloat("param0", -50.0f);
                                             level.WriteFloat("param3", 80.0f);
                                         }));
    EXPECT_TRUE(f.core.DeSerialize(state));
    ExpectAllBlockParamsAtDefaults(f);
    // the stored value was applied first, then the default
    EXPECT_EQ(f.params.Param(1).setCount, setsBefore + 2);
}

TEST(PluginState, MissingInputParamsGiveDefaults)
{
    SCoreFixture f;
    f.params.Param(10).SetValue(3000.0f);
    Serialization::CMemDataObject state;
    state.WriteInt("version", 2);
    state.WriteFloat("bypass", 1.0f);
    EXPECT_TRUE(f.core.DeSerialize(state));
    // The bypass is read from its own field and keeps the stored 1, although the rest of the
    // parameters have nothing to read.
    EXPECT_EQ(f.params.Value(0), 1.0f);
    ExpectAllBlockParamsAtDefaults(f);
}

// One bad value costs only itself: "param0" to "param2" give parameters 1 to 3 their defaults,
// while the finite 12 of "param3" still reaches parameter 4. A NaN let through would fail these
// checks, since it compares unequal to everything.
TEST(PluginState, NonFiniteStoredValuesCountAsMissing)
{
    SCoreFixture f;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    Serialization::CMemDataObject state;
    state.WriteInt("version", 2);
    state.WriteFloat("bypass", nan);
    state.WriteObject("inputParams", CLevelWriter(
                                         [&](Serialization::IWriteDataStream& level)
                                         {
                                             level.WriteInt("paramCount", kBlockParamCount);
                                             level.WriteFloat("param0", nan);
                                             level.WriteFloat("param1", inf);
                                             level.WriteFloat("param2", -inf);
                                             level.WriteFloat("param3", 12.0f);
                                         }));
    EXPECT_TRUE(f.core.DeSerialize(state));
    EXPECT_EQ(f.params.Value(0), 0.0f);
    EXPECT_EQ(f.params.Value(1), DefaultOf(f.core, 1));
    EXPECT_EQ(f.params.Value(2), DefaultOf(f.core, 2));
    EXPECT_EQ(f.params.Value(3), DefaultOf(f.core, 3));
    EXPECT_EQ(f.params.Value(4), 12.0f);
}

// The switch is off but the state has no list to go with it. The core then takes the global list
// as it is at load time, and from then on the preset has its own.
TEST(PluginState, SwitchOffWithoutListKeepsAPrivateCopyOfTheGlobalList)
{
    SCoreFixture f;
    CAudioPluginDefaultSettings& settings = *f.core.GetDefaultSettings();
    // the preset's list differs from the global one before the load
    f.core.GetMIDIController().GetInputCCSettings().GetAt(5)->SetChannel(12);

    Serialization::CMemDataObject state;
    state.WriteInt("version", 2);
    state.WriteBool("MIDIInputDefault", false);
    EXPECT_TRUE(f.core.DeSerialize(state));
    EXPECT_FALSE(f.core.GetMIDIInputDefault().GetValue());
    // The 12 set before the load is gone: without a stored list the preset's earlier settings
    // don't survive, and setting 5 is back at the global channel 0 and number 5.
    EXPECT_EQ(f.core.GetMIDIController().GetInputCCSettings().GetAt(5)->GetChannel(), 0);
    EXPECT_EQ(f.core.GetMIDIController().GetInputCCSettings().GetAt(5)->GetNumber(), 5);

    // later global changes no longer reach it
    CMIDICCSettings global;
    // The new global list starts as a copy of the current settings, so it differs from them in one
    // place only, the channel of setting 5.
    AssignMIDICCSettings(global, f.core.GetMIDIController().GetInputCCSettings());
    global.GetElement(5).SetChannel(3);
    settings.SetInputCCSettings(global);
    // Still 0 and not 3: with the switch off, the preset no longer follows the global list.
    EXPECT_EQ(f.core.GetMIDIController().GetInputCCSettings().GetAt(5)->GetChannel(), 0);
}

// Stored settings are laid over the global list, so a setting without a key keeps its global
// values and is not cleared.
TEST(PluginState, StoredListWithMissingSettingsKeepsTheGlobalOnes)
{
    SCoreFixture f;
    Serialization::CMemDataObject state;
    state.WriteInt("version", 2);
    state.WriteBool("MIDIOutputDefault", false);
    state.WriteObject("MIDIOutputSettings",
                      CLevelWriter(
                          [](Serialization::IWriteDataStream& level)
                          {
                              // The count is 1, yet the only setting stored has the key
                              // "setting1", the second one. It is applied all the same, while
                              // index 0 stays at channel 1, number 1.
                              level.WriteInt("settingCount", 1);
                              level.WriteObject("setting1", CLevelWriter(
                                                                [](auto& item)
                                                                {
                                                                    item.WriteInt("channel", 4);
                                                                    item.WriteInt("number", 64);
                                                                    item.WriteString("curve", "Linear");
                                                                }));
                          }));
    EXPECT_TRUE(f.core.DeSerialize(state));
    const auto& outputs = f.core.GetMIDIController().GetOutputCCSettings();
    // output defaults: channel 1, controllers from 1
    EXPECT_EQ(outputs.GetAt(0)->GetChannel(), 1);
    EXPECT_EQ(outputs.GetAt(0)->GetNumber(), 1);
    EXPECT_EQ(outputs.GetAt(1)->GetChannel(), 4);
    EXPECT_EQ(outputs.GetAt(1)->GetNumber(), 64);
}

TEST(PluginState, BrokenStateTextGivesDefaults)
{
    // The rows range from no text at all and an unclosed root to a well-formed document whose
    // values make no sense, such as a count of -5 and "abc" for a number.
    for (const char* text :
         {"", "<Preset><version>2</version>", "not xml at all", "<Preset><progName>x</Preset>",
          "<Preset><inputParams><paramCount>-5</paramCount><param0>abc</param0></inputParams>"
          "<MIDIInputDefault>7</MIDIInputDefault></Preset>"})
    {
        SCOPED_TRACE(text);
        SCoreFixture f;
        f.params.Param(2).SetValue(1.0f);
        CXmlDataObject document("Preset");
        // The result is left unchecked because the rows need not agree on it. What matters is that
        // the document can be read afterwards, whatever the load made of the text.
        document.LoadFromText(text, static_cast<int32_t>(std::strlen(text) + 1));
        // Broken text must not make the load fail: the core reports success and stands at its
        // defaults.
        EXPECT_TRUE(f.core.DeSerialize(document));
        EXPECT_EQ(f.params.Value(0), 0.0f);
        ExpectAllBlockParamsAtDefaults(f);
        EXPECT_TRUE(f.core.GetMIDIInputDefault().GetValue());
    }
}

// A core that has not been given its parameters still saves and loads. It leaves out the fields
// that need them, the bypass and "inputParams", and writes the rest.
TEST(PluginState, NotConnectedWritesNoParameters)
{
    // Declared before the core, which gets its address, so that it is destroyed after the core.
    PluginTest::CTestConfig config("", "");
    CAudioPluginInternalsBase core(new PluginsFilters::CWideningTonvar(), 20.0, nullptr, nullptr, &config);
    CXmlDataObject document("Preset");
    EXPECT_TRUE(core.Serialize(document));
    EXPECT_FALSE(document.HasField("bypass"));
    EXPECT_FALSE(document.HasField("inputParams"));
    EXPECT_TRUE(document.HasField("version"));
    EXPECT_TRUE(document.HasField("model"));
    EXPECT_TRUE(core.DeSerialize(document));
}

TEST(PluginState, CoreWithoutEditorSkipsGUI)
{
    SCoreFixture withEditor;
    withEditor.editor->zoom = 60;
    const std::string text = SaveState(withEditor.core);

    // The last argument leaves out the editor; the other tests use the fixture with one.
    SCoreFixture f("", "", false);
    CXmlDataObject document("Preset");
    ASSERT_TRUE(f.core.Serialize(document));
    EXPECT_FALSE(document.HasField("GUI"));
    // a state with an editor's part loads all the same
    LoadState(f.core, text);
    // The name from the text shows that the load went through although nobody here can take the
    // "GUI" level.
    EXPECT_STREQ(f.core.GetProgramName().GetText(), "User");
}

TEST(PluginState, EditorFallsBackToItsDefaultsWithoutGUI)
{
    SCoreFixture f;
    f.editor->zoom = 40;
    // Counted from here because the check is about the one call that the load below makes.
    const int reads = f.editor->readCalls;
    Serialization::CMemDataObject state;
    state.WriteInt("version", 2);
    EXPECT_TRUE(f.core.DeSerialize(state));
    // The editor is asked to read even when the state has no "GUI" level. That call is what takes
    // the zoom from 40 back to 100; skipping it would leave the old zoom in place.
    EXPECT_EQ(f.editor->readCalls, reads + 1);
    EXPECT_EQ(f.editor->zoom, 100);
}

// The smallest table: the bypass alone, with no block parameters behind it. The serializer then
// writes nothing, not even a paramCount, and reads the empty level back without an error.
TEST(PluginState, InputParamsSerializerWithoutBlockParameters)
{
    Orvel::DataModel::Objects::CParamInfo bypass(0, 0.0f, 1.0f, 0.0f, "Bypass");
    struct SOne : Containers::TIVector<Orvel::DataModel::Objects::IConstParamInfo>
    {
        explicit SOne(Orvel::DataModel::Objects::IConstParamInfo* info) : info(info) {}
        // The index is ignored in GetAt below because there is only one entry. The table doesn't
        // own the info, so bypass is declared first and outlives it.
        int GetCount() const override { return 1; }
        const Orvel::DataModel::Objects::IConstParamInfo* GetAt(int) const override { return info; }
        Orvel::DataModel::Objects::IConstParamInfo* GetAt(int) override { return info; }
        Orvel::DataModel::Objects::IConstParamInfo* info;
    } table(&bypass);
    CFakeParams params(table);
    CAudioPluginInternalsBase::CInputParamsSerializer serializer(&params);
    Serialization::CMemDataObject stream;
    EXPECT_TRUE(serializer.Serialize(stream));
    // Zero fields also means that the bypass is not this serializer's business; the core writes it
    // one level up.
    EXPECT_EQ(stream.GetFieldsCount(), 0);
    EXPECT_TRUE(serializer.DeSerialize(stream));
}

TEST(PluginState, RefusingStreamReportsFailureAndGoesOn)
{
    SCoreFixture f;
    CXmlDataObject broken("Preset");
    const char* text = "<Preset>";
    // The 9 is the eight characters of the text plus its terminating zero. The root is never
    // closed, so the load fails and leaves a document that refuses what is written to it.
    ASSERT_FALSE(broken.LoadFromText(text, 9));
    // The refusal has to come back as false, so that a caller doesn't take an incomplete state for
    // a saved one.
    EXPECT_FALSE(f.core.Serialize(broken));
}

// A state read is a state that saves again: a program name longer than the
// bound, even one just under the reader's document limit, is cut.
TEST(PluginState, ProgramNamesAtTheLimitsSaveAgain)
{
    // The limit counts bytes. This name fills it exactly and must pass uncut, while one more byte
    // is dropped.
    const std::string atLimit(size_t(kMaxProgramNameLength), 'n');
    // "é" (two bytes) across the bound: cut before it.
    const std::string across = std::string(size_t(kMaxProgramNameLength) - 1, 'a') + "\xC3\xA9" + "tail";
    // A state of the name alone whose text is just under the document limit
    // of 64 MiB: the fields the writer adds would pass it.
    const std::string huge((size_t(64) << 20) - 4096, 'h');
    const struct
    {
        const char* what;
        std::string stored;
        bool nameOnly;
        std::string expected;
    } rows[] = {
        {"at the limit", atLimit, false, atLimit},
        {"at the limit, every character escaped", std::string(size_t(kMaxProgramNameLength), '"'), false,
         std::string(size_t(kMaxProgramNameLength), '"')},
        {"one over", atLimit + "x", false, atLimit},
        {"a character across the limit", across, false, across.substr(0, size_t(kMaxProgramNameLength) - 1)},
        {"just under the document limit", huge, true, huge.substr(0, size_t(kMaxProgramNameLength))},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.what);
        // The state as another writer could have stored it.
        SCoreFixture source;
        CXmlDataObject document("Preset");
        // The huge name goes into a document of its own, since the other fields of a full state
        // would push its text past the document limit.
        if (!row.nameOnly)
        {
            ASSERT_TRUE(source.core.Serialize(document));
        }
        // Written straight into the document, replacing the name the core wrote. SetProgramName
        // would cut the name before it got there, and the reading side would not be tested.
        ASSERT_TRUE(document.WriteString("progName", row.stored.c_str()));
        char* text = nullptr;
        ASSERT_TRUE(document.SaveToText(text));
        const std::string stored = text;
        delete[] text;

        SCoreFixture target;
        {
            // The block ends the document's life before the core is saved, so the name checked
            // below has to be held by the core itself.
            CXmlDataObject loaded("Preset");
            ASSERT_TRUE(loaded.LoadFromText(stored.c_str(), static_cast<int32_t>(stored.size() + 1)));
            target.core.DeSerialize(loaded);
        }
        EXPECT_EQ(std::string(target.core.GetProgramName().GetText()), row.expected);
        // Saved and read again, the same.
        const std::string saved = SaveState(target.core);
        // SaveState gives an empty string when no text was produced, which is what a name too long
        // for the document would lead to. Stopping here keeps that apart from a failure to load.
        ASSERT_FALSE(saved.empty());
        SCoreFixture again;
        LoadState(again.core, saved);
        EXPECT_EQ(std::string(again.core.GetProgramName().GetText()), row.expected);
    }
    // The host's name is bounded the same way.
    SCoreFixture f;
    f.core.SetProgramName((atLimit + "more").c_str());
    EXPECT_EQ(std::string(f.core.GetProgramName().GetText()), atLimit);
}
