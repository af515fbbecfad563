/*
 * Checks channel descriptions, legacy preset lists and the pacing of output data updates. Channel
 * infos and presets are tested for their default texts and for holding copies that do not depend
 * on the source. A sync derives its update period in samples from the sample rate and the refresh
 * rate; AddSamples moves its position towards that period, IsUpdateDue tells when it is reached,
 * and Reset starts the next one. The mux passes these calls on to the syncs of two blocks.
 */
#include "Orvel/Audio/DSP/LegacyPresets.h"
#include "Orvel/Audio/DSP/OutputDataSync.h"
#include "Orvel/Audio/DSP/ProcessInfo.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>

#include "BlockModelTestBlock.h"

namespace
{

using namespace Orvel::Audio::DSP;

TEST(ProcessInfoTest, ChannelsAreNamedInAndOut)
{
    CProcessInfo info(2, 3);
    ASSERT_EQ(info.GetInputsInfo().GetCount(), 2);
    ASSERT_EQ(info.GetOutputsInfo().GetCount(), 3);
    EXPECT_STREQ(info.GetInputsInfo().GetAt(1)->GetName(), "In");
    EXPECT_STREQ(info.GetInputsInfo().GetAt(1)->GetDescription(), "");
    EXPECT_STREQ(info.GetOutputsInfo().GetAt(2)->GetName(), "Out");

    info.GetInputs().GetElement(0).SetName("Left");
    CProcessInfo copy(info);
    EXPECT_STREQ(copy.GetInputsInfo().GetAt(0)->GetName(), "Left");
    EXPECT_EQ(copy.GetOutputsInfo().GetCount(), 3);
}

TEST(LegacyPresetsTest, CountsFlaggedPresetsApart)
{
    const float values[] = {1.0f, 2.0f};
    CParamsValues vector(2, values);
    // The first argument is the flag. Only presets with flag 0 enter the unflagged count, so the
    // list holds two but reports one.
    const CLegacyPreset presets[] = {CLegacyPreset(0, vector, "Flat", ""),
                                     CLegacyPreset(3, vector, "Hidden", "A comment")};
    CLegacyPresets list(2, presets);
    EXPECT_EQ(list.GetCount(), 2);
    EXPECT_EQ(list.GetUnflaggedCount(), 1);
    EXPECT_STREQ(list.GetAt(0).GetName(), "Flat");
    EXPECT_STREQ(list.GetAt(1).GetComment(), "A comment");
    EXPECT_EQ(list.GetAt(1).GetFlag(), 3);
    // This compares the pointers, not the texts: the list must not share the strings of the array
    // it was built from.
    EXPECT_NE(list.GetAt(0).GetName(), presets[0].GetName()); // own copies
    EXPECT_EQ(list.GetAt(1).GetValues().GetValue(1), 2.0f);

    // A null array gives an empty list even with a count of 2, so nothing is read through the
    // pointer.
    CLegacyPresets none(2, nullptr);
    EXPECT_EQ(none.GetCount(), 0);
    EXPECT_EQ(none.GetUnflaggedCount(), 0);
    CLegacyPresets zero(0, presets);
    EXPECT_EQ(zero.GetCount(), 0);
}

TEST(LegacyPresetsTest, PresetCopiesTextsAndValues)
{
    CParamsValues vector(1);
    vector.SetValue(0, 4.0f);
    char name[] = "Name";
    CLegacyPreset preset(0, vector, name, nullptr);
    // Both sources are changed after construction, so a preset that only kept references would
    // show "Xame" and 0.0. The null comment must read as an empty text.
    name[0] = 'X';
    vector.SetValue(0, 0.0f);
    EXPECT_STREQ(preset.GetName(), "Name");
    EXPECT_STREQ(preset.GetComment(), "");
    EXPECT_EQ(preset.GetValues().GetValue(0), 4.0f);
    CLegacyPreset copy(preset);
    EXPECT_STREQ(copy.GetName(), "Name");
}

TEST(OutputDataSyncTest, PacingTable)
{
    struct Row
    {
        double sampleRate;
        double refreshRate;
        int samplesPerUpdate;
    };
    const double tiny = 1e-300;
    // The period is the sample rate divided by the refresh rate: 44100 / 30 = 1470. A zero,
    // negative or NaN rate gives 0, which makes every buffer an update.
    const Row rows[] = {
        {44100.0, 30.0, 1470},
        {48000.0, 25.0, 1920},
        {44100.0, 0.0, 0},
        {0.0, 30.0, 0},
        // quotients beyond the int range are bounded, not converted as they are
        {44100.0, tiny, std::numeric_limits<int>::max()},
        {44100.0, -30.0, 0},
        {std::numeric_limits<double>::quiet_NaN(), 30.0, 0},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(testing::Message() << row.sampleRate << " Hz, refresh " << row.refreshRate);
        COutputDataSync sync;
        sync.SetRefreshRate(row.refreshRate);
        sync.SetSampleRate(row.sampleRate);
        EXPECT_EQ(sync.GetSamplesPerUpdate(), row.samplesPerUpdate);
        // A sync is due before its first Reset whatever its period, so the first update does not
        // wait.
        EXPECT_TRUE(sync.IsUpdateDue());
        EXPECT_EQ(sync.GetRefreshRate(), row.refreshRate);
    }
}

TEST(OutputDataSyncTest, NewSyncIsAlwaysDue)
{
    COutputDataSync sync;
    EXPECT_TRUE(sync.IsUpdateDue());
    sync.Reset();
    EXPECT_TRUE(sync.IsUpdateDue());
}

TEST(OutputDataSyncTest, UpdateIsDueAfterEachPeriod)
{
    COutputDataSync sync;
    sync.SetRefreshRate(30.0);
    sync.SetSampleRate(44100.0);
    ASSERT_TRUE(sync.IsUpdateDue());
    // Without this Reset the sync would still be due and the loop below would not run at all.
    sync.Reset();
    int buffers = 0;
    while (!sync.IsUpdateDue())
    {
        sync.AddSamples(256);
        ++buffers;
    }
    // The division rounds up: five buffers give 1280 samples, still short of 1470, and the sixth
    // reaches 1536.
    EXPECT_EQ(buffers, (1470 + 255) / 256);
    sync.Reset();
    EXPECT_FALSE(sync.IsUpdateDue());

    // The position stops at the largest int, since adding further would overflow a signed value.
    sync.AddSamples(std::numeric_limits<int>::max());
    sync.AddSamples(std::numeric_limits<int>::max());
    EXPECT_EQ(sync.GetPosition(), std::numeric_limits<int>::max());
}

TEST(OutputDataSyncTest, RefreshRateZeroMakesEveryBufferAnUpdate)
{
    COutputDataSync sync;
    sync.SetSampleRate(44100.0);
    sync.SetRefreshRate(0.0);
    EXPECT_EQ(sync.GetSamplesPerUpdate(), 0);
    sync.Reset();
    EXPECT_TRUE(sync.IsUpdateDue());
}

// A block that paces itself.
class CSyncedBlock : public Testing::CGainTestBlock
{
public:
    // Hands out the public member, so a test can set and advance the very sync that the mux uses.
    IOutputDataSync* GetOutputDataSync() override { return &sync; }
    COutputDataSync sync;
};

TEST(OutputDataSyncMuxTest, WithoutChannelSyncsNothingIsDue)
{
    Testing::CGainTestBlock a, b;
    COutputDataSyncMux mux(&a, &b);
    EXPECT_FALSE(mux.IsUpdateDue());
    EXPECT_EQ(mux.GetRefreshRate(), 0.0);
    // With no sync to forward to, these calls have no effect, and the mux keeps no refresh rate of
    // its own.
    mux.Reset();
    mux.SetRefreshRate(30.0);
    EXPECT_EQ(mux.GetRefreshRate(), 0.0);
}

TEST(OutputDataSyncMuxTest, ForwardsToTheChannelsThatHaveASync)
{
    CSyncedBlock synced;
    Testing::CGainTestBlock plain;
    // The block without a sync comes first, so the mux has to look past it to find the rate and
    // the due state of the second.
    COutputDataSyncMux mux(&plain, &synced);
    mux.SetRefreshRate(25.0);
    EXPECT_EQ(synced.sync.GetRefreshRate(), 25.0);
    EXPECT_EQ(mux.GetRefreshRate(), 25.0);
    synced.sync.SetSampleRate(48000.0);
    EXPECT_TRUE(mux.IsUpdateDue());
    mux.Reset();
    EXPECT_FALSE(mux.IsUpdateDue());
    // 48000 / 25 = 1920 samples, so reaching the period exactly is already enough to be due.
    synced.sync.AddSamples(1920);
    EXPECT_TRUE(mux.IsUpdateDue());
}

} // namespace
