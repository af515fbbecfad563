// The preset banks: the factory presets file of the repository, files that
// are missing or broken, and the block's built-in presets (values and random).

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "Orvel/Audio/DSP/LegacyPresets.h"
#include "Orvel/Audio/DSP/ParamsValues.h"
#include "Orvel/Audio/Plugin/AudioPluginInternals.h"
#include "Orvel/Audio/Plugin/AudioPluginPresets.h"
#include "Orvel/Serialization/MemDataObject.h"
#include "PluginInternalsTestSupport.h"

using namespace Orvel;
using namespace Orvel::Audio::Plugin;
namespace DSP = Orvel::Audio::DSP;
using PluginTest::CTempFolder;
using PluginTest::kBlockParamCount;
using PluginTest::SCoreFixture;

namespace
{

// The mid/side equalizer with built-in presets of the test's choosing.
class CPresetTonvar : public PluginsFilters::CWideningTonvar
{
public:
    // In the initializer the inner presets is the constructor's parameter, which hides the member
    // of the same name.
    CPresetTonvar(int count, const DSP::CLegacyPreset* presets) : presets(count, presets) {}
    // The core's built-in bank takes its presets from here, so this override puts the test's list
    // in place of the equalizer's own single "Flat".
    const DSP::ILegacyPresets& GetLegacyPresets() const override { return presets; }

private:
    // Held by value, so the reference handed out above stays valid as long as the block lives.
    DSP::CLegacyPresets presets;
};

// A core over a block with the given built-in presets, with fake parameters.
struct SLegacyFixture
{
    SLegacyFixture(const std::vector<DSP::CLegacyPreset>& presets)
        : config("", ""), core(new CPresetTonvar(static_cast<int>(presets.size()), presets.data()), 20.0,
                               nullptr, nullptr, &config),
          params(core.GetInputParamsInfo())
    {
        // Must come after the core and the parameters exist. Until parameters are connected,
        // loading a built-in preset changes only the program name.
        core.ConnectGUI(&params, nullptr, nullptr);
    }

    // The order of these members matters: the core is given the address of config, and params is
    // built from the core's parameter table. Destruction runs the other way, so config outlives
    // the core.
    PluginTest::CTestConfig config;
    CAudioPluginInternalsBase core;
    PluginTest::CFakeParams params;
};

// The index of a block parameter of the mid/side equalizer in the core's table.
int CoreIndex(const CAudioPluginInternalsBase& core, const std::string& name)
{
    // A linear search comparing text; the first match wins. The result counts bypass as slot 0, so
    // it can index the expected values directly.
    const auto& infos = core.GetInputParamsInfo();
    for (int i = 0; i < infos.GetCount(); ++i)
        if (name == infos.GetAt(i)->GetName())
            return i;
    // ADD_FAILURE lets the function go on and return a value, which a fatal ASSERT cannot do here.
    // The 0 is the bypass slot, which the caller's comparison loop skips, so a misspelt name is
    // reported once and does not upset another parameter's check.
    ADD_FAILURE() << "no parameter " << name;
    return 0;
}

const char* kPresetsHeader = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n";

} // namespace

TEST(Presets, FactoryFileGivesTheFiveFactoryPresets)
{
    SCoreFixture f(PluginTest::FactoryPresetsFile());
    TPluginPresets* bank = f.core.GetPresets();
    ASSERT_NE(bank, nullptr);
    // The built-in bank also has a "Flat", so the type is what shows that the file was read and no
    // fallback took place.
    EXPECT_NE(dynamic_cast<CAudioPluginXMLPresets*>(bank), nullptr);
    const std::vector<std::string> names = {"Flat", "Gentle Widening", "Mid Presence", "Side Low Cut",
                                            "Mastering with Limiter"};
    // Fatal, because the loop below indexes names by the bank's count and a longer bank would read
    // past its end.
    ASSERT_EQ(bank->GetCount(), static_cast<int>(names.size()));
    for (int i = 0; i < bank->GetCount(); ++i)
        EXPECT_EQ(bank->GetAt(i)->GetName(), names[i]) << i;
}

TEST(Presets, FactoryPresetsApplyTheirValues)
{
    // the values each preset sets apart from the parameter defaults
    typedef std::map<std::string, float> TValues;
    struct SRow
    {
        const char* name;
        // Sparse: a parameter not listed here is expected at its default.
        TValues values;
    };
    // The rows stand in the bank's order, since one index walks both. The fractions used (1.5 and
    // -1.5) are exact in binary, so the float comparisons below can be exact.
    const std::vector<SRow> rows = {
        {"Flat", {}},
        {"Gentle Widening",
         {{"Low Active (S)", 1},
          {"Low Cut (S)", 1},
          {"Low Freq (S)", 100},
          {"High Active (S)", 1},
          {"High Freq (S)", 8000},
          {"High Gain (S)", 2},
          {"Post (S)", 2}}},
        {"Mid Presence",
         {{"Band 2 Active (M)", 1},
          {"Freq 2 (M)", 300},
          {"Bandwidth 2 (M)", 1},
          {"Gain 2 (M)", -1.5f},
          {"Band 4 Active (M)", 1},
          {"Freq 4 (M)", 3000},
          {"Bandwidth 4 (M)", 1.5f},
          {"Gain 4 (M)", 3}}},
        {"Side Low Cut", {{"Low Active (S)", 1}, {"Low Cut (S)", 1}, {"Low Freq (S)", 150}}},
        {"Mastering with Limiter",
         {{"Limiter", 1},
          {"Oversample", 1},
          {"Low Active (M)", 1},
          {"Low Freq (M)", 60},
          {"Low Gain (M)", 1},
          {"High Active (M)", 1},
          {"High Freq (M)", 10000},
          {"High Gain (M)", 1.5f},
          {"Low Active (S)", 1},
          {"Low Cut (S)", 1},
          {"Low Freq (S)", 100},
          {"High Active (S)", 1},
          {"High Freq (S)", 10000},
          {"High Gain (S)", 1.5f},
          {"Post (M)", 1.5f},
          {"Post (S)", 1.5f}}},
    };
    SCoreFixture f(PluginTest::FactoryPresetsFile());
    TPluginPresets& bank = *f.core.GetPresets();
    ASSERT_EQ(bank.GetCount(), static_cast<int>(rows.size()));
    for (int p = 0; p < bank.GetCount(); ++p)
    {
        SCOPED_TRACE(rows[p].name);
        // start from values no preset uses
        f.params.Param(0).SetValue(1.0f);
        for (int i = 1; i <= kBlockParamCount; ++i)
            f.params.Param(i).SetValue(f.core.GetInputParamsInfo().GetAt(i)->GetMax());
        // Turned off by hand so that the check after the load can see the preset turn it on again.
        f.core.GetMIDIInputDefault().SetValue(false);

        bank.GetAt(p)->Load();
        EXPECT_STREQ(f.core.GetProgramName().GetText(), rows[p].name);
        EXPECT_EQ(f.params.Value(0), 0.0f);
        // One element more than the block has parameters, so that expected[i] lines up with core
        // parameter i. Element 0 stands for bypass, which is checked on its own above.
        std::vector<float> expected(kBlockParamCount + 1);
        for (int i = 1; i <= kBlockParamCount; ++i)
            expected[i] = f.core.GetInputParamsInfo().GetAt(i)->GetDefault();
        // Lays the row's values over the defaults. For "Side Low Cut" three entries change, among
        // them "Low Freq (S)" to 150, and the others must have come back from their maximum to the
        // default.
        for (const auto& [name, value] : rows[p].values)
            expected[CoreIndex(f.core, name)] = value;
        for (int i = 1; i <= kBlockParamCount; ++i)
            EXPECT_EQ(f.params.Value(i), expected[i]) << f.core.GetInputParamsInfo().GetAt(i)->GetName();
        // the factory presets follow the global MIDI and automation settings
        EXPECT_TRUE(f.core.GetMIDIInputDefault().GetValue());
        EXPECT_TRUE(f.core.GetMIDIOutputDefault().GetValue());
        EXPECT_TRUE(f.core.GetAutomationOutputDefault().GetValue());
    }
}

TEST(Presets, FactoryValuesLieInTheirRanges)
{
    SCoreFixture f(PluginTest::FactoryPresetsFile());
    TPluginPresets& bank = *f.core.GetPresets();
    for (int p = 0; p < bank.GetCount(); ++p)
    {
        // The values are read back from the parameters after the load, so the check covers what a
        // preset really delivers. Both ends of a range are allowed.
        bank.GetAt(p)->Load();
        for (int i = 1; i <= kBlockParamCount; ++i)
        {
            const auto& info = *f.core.GetInputParamsInfo().GetAt(i);
            EXPECT_GE(f.params.Value(i), info.GetMin()) << p << " " << info.GetName();
            EXPECT_LE(f.params.Value(i), info.GetMax()) << p << " " << info.GetName();
        }
    }
}

TEST(Presets, MissingOrBrokenFileFallsBackToBuiltInPresets)
{
    CTempFolder folder;
    struct SRow
    {
        const char* name;
        std::string path;
    };
    // The last row gives the length 4 explicitly because the data holds a zero byte; built from
    // the bare literal, the string would end after two bytes. The malformed row announces two
    // presets but is never closed, and must be dropped as a whole, not read in part.
    const std::vector<SRow> rows = {
        {"no path", ""},
        {"missing file", folder.Path("none.presets")},
        {"malformed", folder.Write("bad.presets", "<Presets><PresetCount>2</PresetCount><Preset0>")},
        {"empty file", folder.Write("empty.presets", "")},
        {"not xml", folder.Write("binary.presets", std::string("\x01\x02\x00\xFF", 4))},
    };
    for (const SRow& row : rows)
    {
        SCOPED_TRACE(row.name);
        // A new core for each row, so no bank or parameter value carries over from the row before.
        SCoreFixture f(row.path);
        TPluginPresets* bank = f.core.GetPresets();
        ASSERT_NE(dynamic_cast<CAudioPluginLegacyPresets*>(bank), nullptr);
        // the equalizer's one built-in preset
        ASSERT_EQ(bank->GetCount(), 1);
        EXPECT_STREQ(bank->GetAt(0)->GetName(), "Flat");
        // Bypass and one block parameter are moved first, so that the load has something to put
        // back.
        f.params.Param(0).SetValue(1.0f);
        f.params.Param(8).SetValue(-20.0f);
        bank->GetAt(0)->Load();
        EXPECT_EQ(f.params.Value(0), 0.0f);
        for (int i = 1; i <= kBlockParamCount; ++i)
            EXPECT_EQ(f.params.Value(i), f.core.GetInputParamsInfo().GetAt(i)->GetDefault()) << i;
        EXPECT_STREQ(f.core.GetProgramName().GetText(), "Flat");
    }
}

// Unlike a file that cannot be parsed, a well-formed file with an unusable count keeps the XML
// bank. It is just empty, and the built-in presets do not step in.
TEST(Presets, DamagedCountsGiveAnEmptyBank)
{
    CTempFolder folder;
    // In turn: no count although a preset is there, a negative count, the largest 32-bit int, and
    // text that is no number. The third would ask for over two billion entries if it were
    // believed.
    for (const char* body : {"<Presets><Preset0><progName>A</progName></Preset0></Presets>",
                             "<Presets><PresetCount>-3</PresetCount></Presets>",
                             "<Presets><PresetCount>2147483647</PresetCount></Presets>",
                             "<Presets><PresetCount>many</PresetCount></Presets>"})
    {
        SCOPED_TRACE(body);
        // The same file is rewritten on each pass. The core that read the previous one is already
        // gone, as it lives only inside the loop body.
        const std::string path = folder.Write("count.presets", std::string(kPresetsHeader) + body);
        SCoreFixture f(path);
        ASSERT_NE(dynamic_cast<CAudioPluginXMLPresets*>(f.core.GetPresets()), nullptr);
        EXPECT_EQ(f.core.GetPresets()->GetCount(), 0);
    }
}

TEST(Presets, PresetWithoutProgNameIsListedEmptyAndLoadsAsDefault)
{
    CTempFolder folder;
    // The count says 2 but only Preset0 exists, so index 1 covers a listed preset with no data.
    // Likewise paramCount is 66 with only param0 given. The file numbers block parameters from 0
    // and the core's table has bypass at 0, so param0 = 40 arrives in parameter 1.
    const std::string path = folder.Write(
        "one.presets", std::string(kPresetsHeader) +
                           "<Presets><PresetCount>2</PresetCount><Preset0><version>2</version><inputParams>"
                           "<paramCount>66</paramCount><param0>40</param0></inputParams></Preset0>"
                           "<AnyRootName /></Presets>");
    SCoreFixture f(path);
    TPluginPresets& bank = *f.core.GetPresets();
    ASSERT_EQ(bank.GetCount(), 2);
    EXPECT_STREQ(bank.GetAt(0)->GetName(), "");
    // Parameter 5 has no entry in the file; moving it shows that the load resets such parameters
    // and does not skip them.
    f.params.Param(5).SetValue(70.0f);
    bank.GetAt(0)->Load();
    // The list shows an empty name for this preset, while loading it names the program "Default".
    EXPECT_STREQ(f.core.GetProgramName().GetText(), "Default");
    EXPECT_EQ(f.params.Value(1), 40.0f);
    EXPECT_EQ(f.params.Value(5), f.core.GetInputParamsInfo().GetAt(5)->GetDefault());

    // a preset the file does not hold: no name, loading changes nothing
    EXPECT_STREQ(bank.GetAt(1)->GetName(), "");
    // A marker name: if loading the absent preset touched the state, "Kept" would be replaced.
    f.core.SetProgramName("Kept");
    bank.GetAt(1)->Load();
    EXPECT_STREQ(f.core.GetProgramName().GetText(), "Kept");
    EXPECT_EQ(f.params.Value(1), 40.0f);
}

TEST(Presets, FileWithAnotherRootNameIsRead)
{
    CTempFolder folder;
    // The root is "Bank" here and "Presets" in the other files; the count and the presets are
    // found by their own names beneath it.
    const std::string path = folder.Write(
        "root.presets",
        std::string(kPresetsHeader) +
            "<Bank><PresetCount>1</PresetCount><Preset0><progName>Only</progName></Preset0></Bank>");
    SCoreFixture f(path);
    ASSERT_EQ(f.core.GetPresets()->GetCount(), 1);
    EXPECT_STREQ(f.core.GetPresets()->GetAt(0)->GetName(), "Only");
}

TEST(Presets, ProgramNameDeSerializer)
{
    CProgramNameDeSerializer reader;
    Serialization::CMemDataObject empty;
    // State without a name is reported by the return value, and the name stays an empty string
    // that can still be read. The same reader is then used again with good data.
    EXPECT_FALSE(reader.DeSerialize(empty));
    EXPECT_STREQ(reader.GetName().GetText(), "");
    Serialization::CMemDataObject state;
    state.WriteString("progName", "Bright");
    state.WriteInt("version", 2);
    EXPECT_TRUE(reader.DeSerialize(state));
    EXPECT_STREQ(reader.GetName().GetText(), "Bright");
}

TEST(Presets, LegacyValuesPresetTurnsBypassOffAndSetsEveryValue)
{
    DSP::CParamsValues values(kBlockParamCount);
    // Gives 0, 0.5, 1, 0, 0.5, 1 and so on, so that neighbours differ and a shift by one parameter
    // would show.
    for (int i = 0; i < kBlockParamCount; ++i)
        values.SetValue(i, 0.5f * static_cast<float>(i % 3));
    // The first argument selects the kind of preset: 0 sets the stored values, 1 draws random
    // ones, and another number such as 7 leaves the block parameters alone.
    const std::vector<DSP::CLegacyPreset> presets = {DSP::CLegacyPreset(0, values, "Halves", "")};
    SLegacyFixture f(presets);
    f.params.Param(0).SetValue(1.0f);
    TPluginPresets& bank = *f.core.GetPresets();
    ASSERT_EQ(bank.GetCount(), 1);
    EXPECT_STREQ(bank.GetAt(0)->GetName(), "Halves");
    bank.GetAt(0)->Load();
    EXPECT_EQ(f.params.Value(0), 0.0f);
    // Entry j - 1 belongs to parameter j, because the list leaves out bypass. Parameter 3 takes
    // entry 2, which is 0.5 * 2 = 1.
    for (int j = 1; j <= kBlockParamCount; ++j)
        EXPECT_EQ(f.params.Value(j), 0.5f * static_cast<float>((j - 1) % 3)) << j;
    EXPECT_STREQ(f.core.GetProgramName().GetText(), "Halves");
}

TEST(Presets, RandomPresetStaysInRangeAndKeepsZeroEntries)
{
    DSP::CParamsValues mask(kBlockParamCount);
    // For a random preset the entries act as a mask: non-zero means draw a value, zero means keep
    // the current one. Even entries are set, so parameters 1, 3, 5 and so on are drawn.
    for (int i = 0; i < kBlockParamCount; ++i)
        mask.SetValue(i, (i % 2 == 0) ? 1.0f : 0.0f);
    const std::vector<DSP::CLegacyPreset> presets = {DSP::CLegacyPreset(1, mask, "Random", "")};
    SLegacyFixture f(presets);
    // marker values inside every range, that a random draw is unlikely to hit
    std::vector<float> before(kBlockParamCount + 1);
    for (int j = 1; j <= kBlockParamCount; ++j)
    {
        const auto& info = *f.core.GetInputParamsInfo().GetAt(j);
        // About an eighth of the way up the range; a range of 0 to 100 would give 12.3456.
        before[j] = info.GetMin() + 0.123456f * (info.GetMax() - info.GetMin());
        f.params.Param(j).SetValue(before[j]);
    }
    f.params.Param(0).SetValue(1.0f);
    // Several rounds, since a single draw could land in range by luck. The kept parameters must
    // hold their marker through all of them.
    for (int round = 0; round < 5; ++round)
    {
        SCOPED_TRACE(round);
        f.core.GetPresets()->GetAt(0)->Load();
        EXPECT_EQ(f.params.Value(0), 0.0f);
        for (int j = 1; j <= kBlockParamCount; ++j)
        {
            const auto& info = *f.core.GetInputParamsInfo().GetAt(j);
            if (mask.GetValue(j - 1) == 0.0f)
            {
                EXPECT_EQ(f.params.Value(j), before[j]) << j;
                continue;
            }
            EXPECT_GE(f.params.Value(j), info.GetMin()) << j;
            EXPECT_LE(f.params.Value(j), info.GetMax()) << j;
        }
        EXPECT_STREQ(f.core.GetProgramName().GetText(), "Random");
    }
}

TEST(Presets, RandomPresetOfZerosChangesOnlyBypassAndName)
{
    const std::vector<DSP::CLegacyPreset> presets = {
        DSP::CLegacyPreset(1, DSP::CParamsValues(kBlockParamCount), "Nothing", "")};
    SLegacyFixture f(presets);
    f.params.Param(0).SetValue(1.0f);
    f.params.Param(3).SetValue(0.0f);
    f.params.Param(7).SetValue(12.0f);
    // Counts of writes, taken after the setup above has made its own. Comparing counts also
    // catches a load that writes a parameter's current value back, which comparing values would
    // miss.
    std::vector<int> sets;
    for (int j = 1; j <= kBlockParamCount; ++j)
        sets.push_back(f.params.Param(j).setCount);
    f.core.GetPresets()->GetAt(0)->Load();
    EXPECT_EQ(f.params.Value(0), 0.0f);
    for (int j = 1; j <= kBlockParamCount; ++j)
        EXPECT_EQ(f.params.Param(j).setCount, sets[j - 1]) << j;
    EXPECT_EQ(f.params.Value(7), 12.0f);
    EXPECT_STREQ(f.core.GetProgramName().GetText(), "Nothing");
}

TEST(Presets, OtherLegacyKindsLeaveTheParameters)
{
    DSP::CParamsValues values(kBlockParamCount);
    // Entry 0 would put 50 into parameter 1 if this kind were treated as stored values; the -10
    // set below must survive instead. Bypass and the program name still change.
    values.SetValue(0, 50.0f);
    const std::vector<DSP::CLegacyPreset> presets = {DSP::CLegacyPreset(7, values, "Odd", "")};
    SLegacyFixture f(presets);
    f.params.Param(0).SetValue(1.0f);
    f.params.Param(1).SetValue(-10.0f);
    f.core.GetPresets()->GetAt(0)->Load();
    EXPECT_EQ(f.params.Value(0), 0.0f);
    EXPECT_EQ(f.params.Value(1), -10.0f);
    EXPECT_STREQ(f.core.GetProgramName().GetText(), "Odd");
}

TEST(Presets, LegacyPresetWithoutConnectedParametersSetsOnlyTheName)
{
    PluginTest::CTestConfig config("", "");
    // ConnectGUI is not called, so the load has no parameters to write to and must manage without
    // them.
    CAudioPluginInternalsBase core(new PluginsFilters::CWideningTonvar(), 20.0, nullptr, nullptr, &config);
    ASSERT_EQ(core.GetPresets()->GetCount(), 1);
    core.GetPresets()->GetAt(0)->Load();
    EXPECT_STREQ(core.GetProgramName().GetText(), "Flat");
}

TEST(Presets, LegacyPresetBeyondTheBlocksList)
{
    PluginTest::CTestConfig config("", "");
    CAudioPluginInternalsBase core(new PluginsFilters::CWideningTonvar(), 20.0, nullptr, nullptr, &config);
    // The block has one built-in preset, at index 0, so index 3 lies past the end. Its name is
    // empty, and loading it must not give the program that empty name.
    CAudioPluginLegacyPreset beyond(&core, 3);
    EXPECT_STREQ(beyond.GetName(), "");
    beyond.Load();
    EXPECT_STREQ(core.GetProgramName().GetText(), "User");
    // Default-constructed presets belong to no core. For these the check on Load is simply that
    // the call returns.
    CAudioPluginLegacyPreset detached;
    EXPECT_STREQ(detached.GetName(), "");
    detached.Load();
    CAudioPluginXMLPreset detachedXML;
    EXPECT_STREQ(detachedXML.GetName(), "");
    detachedXML.Load();
}

TEST(Presets, NamesAreListedWhileAnotherThreadLoads)
{
    SCoreFixture f(PluginTest::FactoryPresetsFile());
    TPluginPresets& bank = *f.core.GetPresets();
    ASSERT_EQ(bank.GetCount(), 5);
    const std::vector<std::string> names = {"Flat", "Gentle Widening", "Mid Presence", "Side Low Cut",
                                            "Mastering with Limiter"};
    constexpr int kRounds = 50;
    // One counter per thread, so the threads never write to the same element. They only count, and
    // the results are checked after the join.
    std::vector<int> mismatches(2, 0);
    std::vector<std::thread> listers;
    // The thread number t is captured by value because the loop goes on changing it. The rest is
    // captured by reference, which holds because the threads are joined before those variables go
    // out of scope.
    for (int t = 0; t < 2; ++t)
        listers.emplace_back(
            [&, t]
            {
                for (int round = 0; round < kRounds; ++round)
                    for (int i = 0; i < bank.GetCount(); ++i)
                        if (bank.GetAt(i)->GetName() != names[i])
                            ++mismatches[t];
            });
    // one loader: the core's state is written by one thread at a time
    for (int round = 0; round < kRounds; ++round)
        bank.GetAt(round % bank.GetCount())->Load();
    // Joining comes before the counters are read, and a std::thread destroyed while still joinable
    // would end the program.
    for (std::thread& lister : listers)
        lister.join();
    EXPECT_EQ(mismatches[0], 0);
    EXPECT_EQ(mismatches[1], 0);
    // The last round is 49, and 49 % 5 = 4, so "Mastering with Limiter" is the name left behind.
    EXPECT_STREQ(f.core.GetProgramName().GetText(), names[(kRounds - 1) % 5].c_str());
}

TEST(Presets, BuiltInNamesAreListedOnSeveralThreads)
{
    // With no presets path the core offers the built-in bank. Nothing is loaded in this test; it
    // covers simultaneous reads of the name alone.
    SCoreFixture f;
    TPluginPresets& bank = *f.core.GetPresets();
    ASSERT_EQ(bank.GetCount(), 1);
    std::vector<int> mismatches(2, 0);
    std::vector<std::thread> listers;
    for (int t = 0; t < 2; ++t)
        listers.emplace_back(
            [&, t]
            {
                // The std::string makes this a comparison of text; two plain char pointers would
                // be compared by address.
                for (int round = 0; round < 100; ++round)
                    if (std::string(bank.GetAt(0)->GetName()) != "Flat")
                        ++mismatches[t];
            });
    for (std::thread& lister : listers)
        lister.join();
    EXPECT_EQ(mismatches[0], 0);
    EXPECT_EQ(mismatches[1], 0);
}
