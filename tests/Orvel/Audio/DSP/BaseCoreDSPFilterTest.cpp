/*
 * Drives the base class of the processing blocks through CGainTestBlock and reads back the calls
 * that reach the derived block. Initialize has to run its hooks in a fixed order, and ProcessTail
 * is followed from the first block of silent input until the tail is over. The tail position links
 * many of these cases: Initialize and ResetTailPosition set it back, while ProcessTail moves it on
 * by the block size and chooses between Process and SkipSamples by comparing it with the tail
 * size.
 */
#include "Orvel/Audio/DSP/BaseCoreDSPFilter.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

#include "BlockModelTestBlock.h"

namespace
{

using namespace Orvel::Audio::DSP;
using Testing::CGainTestBlock;

class BaseCoreDSPFilterTest : public testing::Test
{
protected:
    // One output stream of n samples, filled with 'value'.
    void SetUpOutput(int n, float value)
    {
        output.SetSize(n, false);
        for (int k = 0; k < n; ++k)
            output.GetData()[k] = value;
    }

    // Tail size 0 sends ProcessTail straight to SkipSamples; cases that need Process to run build
    // their own block.
    CGainTestBlock block{1, 0};
    CDynamicAudioStream output;
    // Keeps the address of output, so SetUpOutput can resize and refill that stream without
    // rebuilding the list.
    CAudioStreamToStreams outputs{&output};
};

TEST_F(BaseCoreDSPFilterTest, WithoutTailProcessTailSilencesAndSkips)
{
    block.Initialize(44100.0, nullptr, true);
    SetUpOutput(32, 5.0f);
    EXPECT_FALSE(block.ProcessTail(outputs, 32, nullptr));
    EXPECT_EQ(block.processCalls, 0);
    EXPECT_EQ(block.skipCalls, 1);
    EXPECT_EQ(block.skippedSamples, 32);
    for (int k = 0; k < 32; ++k)
        EXPECT_EQ(output.GetData()[k], 0.0f) << k;
    // The position moves on by the block size even with no tail to play.
    EXPECT_EQ(block.GetTailPosition(), 32);
}

TEST_F(BaseCoreDSPFilterTest, TailRingsForTheCeilingOfSizeOverBlock)
{
    struct Row
    {
        int tail, n;
    };
    // Expected rings by row: 100 over 32 gives 4 (blocks start at 0, 32, 64 and 96), 96 over 32
    // gives 3, the next two rows give 1, and 5000 over 1 gives 5000.
    const Row rows[] = {{100, 32}, {96, 32}, {1, 64}, {4096, 4096}, {5000, 1}};
    for (const Row& row : rows)
    {
        SCOPED_TRACE(testing::Message() << "tail " << row.tail << " block " << row.n);
        CGainTestBlock tailing(1, row.tail);
        tailing.Initialize(48000.0, nullptr, true);
        SetUpOutput(row.n, 1.0f);
        int rings = 0;
        // The call that returns false ends the loop uncounted. It is also the one that reaches
        // SkipSamples, hence the single skip below.
        while (tailing.ProcessTail(outputs, row.n, nullptr))
            ++rings;
        EXPECT_EQ(rings, (row.tail + row.n - 1) / row.n);
        EXPECT_EQ(tailing.processCalls, rings);
        EXPECT_EQ(tailing.skipCalls, 1);
        // A new normal block restarts the tail.
        tailing.ResetTailPosition();
        EXPECT_TRUE(tailing.ProcessTail(outputs, row.n, nullptr));
    }
}

TEST_F(BaseCoreDSPFilterTest, TailProcessesSilentInputs)
{
    CGainTestBlock tailing(1, 64);
    tailing.Initialize(44100.0, nullptr, true);
    SetUpOutput(16, 3.0f);
    // Process gets zeros as its input, so gain times zero overwrites the 3s.
    EXPECT_TRUE(tailing.ProcessTail(outputs, 16, nullptr));
    for (int k = 0; k < 16; ++k)
        EXPECT_EQ(output.GetData()[k], 0.0f) << k;
    EXPECT_EQ(tailing.GetTailPosition(), 16);
}

TEST_F(BaseCoreDSPFilterTest, TailOfAStereoBlockFillsBothInterleavedChannels)
{
    CGainTestBlock stereo(2, 8);
    stereo.Initialize(44100.0, nullptr, true);
    float interleaved[16];
    for (float& v : interleaved)
        v = 4.0f;
    // Both views cover the same 16 floats from offsets 0 and 1, which gives 8 samples a channel.
    // With tail size 8 the first call uses up the whole tail, so the second one takes the other
    // path.
    CAudioStream channels[2] = {CAudioStream(interleaved, 0, 16, 2), CAudioStream(interleaved, 1, 16, 2)};
    CAudioStreams streams(2, channels);
    EXPECT_TRUE(stereo.ProcessTail(streams, 8, nullptr)); // silent inputs through Process
    for (int k = 0; k < 16; ++k)
        EXPECT_EQ(interleaved[k], 0.0f) << k;
    for (float& v : interleaved)
        v = 4.0f;
    EXPECT_FALSE(stereo.ProcessTail(streams, 8, nullptr)); // zeros written by the base
    for (int k = 0; k < 16; ++k)
        EXPECT_EQ(interleaved[k], 0.0f) << k;
}

TEST_F(BaseCoreDSPFilterTest, NegativeSampleCountsCountAsNone)
{
    CGainTestBlock tailing(1, 10);
    tailing.Initialize(44100.0, nullptr, true);
    SetUpOutput(4, 1.0f);
    // -5 is taken as 0 samples: the position stays at 0, below the tail size 10, so the tail still
    // counts as ringing.
    EXPECT_TRUE(tailing.ProcessTail(outputs, -5, nullptr));
    EXPECT_EQ(tailing.GetTailPosition(), 0);
    EXPECT_EQ(tailing.processedSamples, 0);
    // At the largest position the tail is over, and a negative count must not move the position
    // back.
    tailing.SetTailPosition(std::numeric_limits<int64_t>::max());
    EXPECT_FALSE(tailing.ProcessTail(outputs, -5, nullptr));
    EXPECT_EQ(tailing.GetTailPosition(), std::numeric_limits<int64_t>::max());
}

TEST_F(BaseCoreDSPFilterTest, AfterTheTailEntryZeroStillReachesTheBlock)
{
    block.Initialize(44100.0, nullptr, true);
    SetUpOutput(8, 0.0f);
    const int calls = block.setInputCalls;

    // The tail size is 0, so Process, which can call SetInputParams itself, doesn't run. A rise in
    // setInputCalls therefore comes from ProcessTail.
    block.ProcessTail(outputs, 8, nullptr);
    EXPECT_EQ(block.setInputCalls, calls);

    CParamsVariations none(3, 1);
    // A list that is there but has no entries is treated like a null one.
    none.SetCount(0);
    block.ProcessTail(outputs, 8, &none);
    EXPECT_EQ(block.setInputCalls, calls);

    CParamsVariations variations(3, 1);
    variations.GetEntry(0)->SetValue(0, 2.5f);
    variations.SetCount(1);
    block.ProcessTail(outputs, 8, &variations);
    EXPECT_EQ(block.setInputCalls, calls + 1);
    EXPECT_EQ(block.gain, 2.5f);
}

TEST_F(BaseCoreDSPFilterTest, TailPositionSaturates)
{
    const int64_t top = std::numeric_limits<int64_t>::max();
    struct Row
    {
        int64_t position;
        int n;
        int64_t expected;
    };
    // The position advances only while the sum stays below the maximum: top - 100 + 64 gives top -
    // 36, but top - 64 + 64 would land on the maximum itself, so that position stays where it was.
    // This also keeps the signed addition from overflowing.
    const Row rows[] = {
        {top - 100, 64, top - 36},
        {top - 64, 64, top - 64},
        {top - 10, 64, top - 10},
        {top, 64, top},
        {top, 0, top},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(testing::Message() << "position " << row.position << " block " << row.n);
        block.SetTailPosition(row.position);
        SetUpOutput(row.n, 0.0f);
        EXPECT_FALSE(block.ProcessTail(outputs, row.n, nullptr));
        EXPECT_EQ(block.GetTailPosition(), row.expected);
    }
}

TEST_F(BaseCoreDSPFilterTest, InitializeRunsItsStepsInOrder)
{
    block.ClearEvents();
    // The last argument, true, adds the SetInputParams step. It comes before ResetState, so a
    // block that derives its state from its parameters finds the defaults in place.
    block.Initialize(44100.0, nullptr, true);
    const std::vector<int> expected = {CGainTestBlock::eOnInitialize, CGainTestBlock::eSetInputParams,
                                       CGainTestBlock::eResetState, CGainTestBlock::eUpdateOutputValues,
                                       CGainTestBlock::eUpdateOutputCurves};
    EXPECT_EQ(std::vector<int>(block.events, block.events + block.eventCount), expected);
    EXPECT_EQ(block.GetSampleRate(), 44100.0);
    EXPECT_EQ(block.lastInitCount, 0); // empty initialization table: empty vector
}

TEST_F(BaseCoreDSPFilterTest, InitializeWithoutResetKeepsTheInputs)
{
    block.Initialize(44100.0, nullptr, true);
    EXPECT_EQ(block.gain, 1.0f); // the descriptor's default
    block.gain = 3.0f;
    block.SetTailPosition(500);
    block.ClearEvents();
    // With false the SetInputParams step falls away and the gain of 3 survives, but the tail
    // position still goes back to 0.
    block.Initialize(48000.0, nullptr, false);
    EXPECT_EQ(block.gain, 3.0f);
    EXPECT_EQ(block.GetTailPosition(), 0);
    const std::vector<int> expected = {CGainTestBlock::eOnInitialize, CGainTestBlock::eResetState,
                                       CGainTestBlock::eUpdateOutputValues,
                                       CGainTestBlock::eUpdateOutputCurves};
    EXPECT_EQ(std::vector<int>(block.events, block.events + block.eventCount), expected);
    EXPECT_EQ(block.GetSampleRate(), 48000.0);
}

TEST_F(BaseCoreDSPFilterTest, InitializationValuesDefaultToTheDescriptors)
{
    block.InitInfo().SetSize(1);
    block.InitInfo().GetElement(0) = Orvel::DataModel::Objects::CParamInfo(1, 0.0f, 8.0f, 6.0f, "Order");
    // No values are given, so OnInitialize gets a vector built from the table: one entry with the
    // default 6.
    block.Initialize(44100.0, nullptr, false);
    EXPECT_EQ(block.lastInitCount, 1);
    EXPECT_EQ(block.lastInitValue, 6.0f);

    // Holds one value more than the table has entries, so a count of 2 shows that the vector isn't
    // cut to the table's size.
    CParamsValues given(2);
    given.SetValue(0, 3.0f);
    block.Initialize(44100.0, &given, false);
    EXPECT_EQ(block.lastInitCount, 2); // passed on unchanged
    EXPECT_EQ(block.lastInitValue, 3.0f);
}

TEST_F(BaseCoreDSPFilterTest, SampleRatesThatAreNotPositiveLeaveTheBlockUninitialized)
{
    // A rate that isn't finite and above zero is stored as 0. NaN makes each ordered comparison
    // false, so a check written as rate <= 0 would let it through.
    const double rates[] = {0.0, -44100.0, std::numeric_limits<double>::quiet_NaN(),
                            std::numeric_limits<double>::infinity()};
    for (double rate : rates)
    {
        SCOPED_TRACE(rate);
        block.Initialize(rate, nullptr, true);
        EXPECT_EQ(block.GetSampleRate(), 0.0);
    }
}

TEST_F(BaseCoreDSPFilterTest, SharedEmptyDefaults)
{
    CGainTestBlock other;
    // Equal addresses show that two blocks return the very same empty objects, so nothing that
    // belongs to one block may be written into them.
    EXPECT_EQ(&block.GetLegacyPresets(), &other.GetLegacyPresets());
    EXPECT_EQ(block.GetLegacyPresets().GetCount(), 0);
    EXPECT_EQ(&block.GetOutputParamsValues(), &other.GetOutputParamsValues());
    EXPECT_EQ(block.GetOutputParamsValues().GetCount(), 0);
    EXPECT_EQ(&block.GetOutputCurves(), &other.GetOutputCurves());
    EXPECT_EQ(block.GetOutputCurves().GetCount(), 0);
    EXPECT_EQ(&block.GetOutputCurvesDirty(), &other.GetOutputCurvesDirty());
    EXPECT_EQ(block.GetOutputCurvesDirty().GetCount(), 0);
    EXPECT_EQ(block.GetOutputDataSync(), nullptr);
    EXPECT_EQ(block.GetInitParamsInfo().GetCount(), 0);
    EXPECT_EQ(block.GetOutputCurvesInfo().GetCount(), 0);
    EXPECT_EQ(block.GetLatency(), 0);
}

TEST_F(BaseCoreDSPFilterTest, CloneCopiesTheDescriptors)
{
    CGainTestBlock tailing(1, 77);
    tailing.Initialize(32000.0, nullptr, true);
    // Clone returns a new object that the caller owns.
    std::unique_ptr<IFilter> clone(tailing.Clone());
    ASSERT_EQ(clone->GetInputParamsInfo().GetCount(), 1);
    // The clone has descriptors of its own with the same content, so changing one block's table
    // leaves the other's alone.
    EXPECT_NE(clone->GetInputParamsInfo().GetAt(0), tailing.GetInputParamsInfo().GetAt(0));
    EXPECT_STREQ(clone->GetInputParamsInfo().GetAt(0)->GetName(), "Gain");
    EXPECT_EQ(clone->GetInputParamsInfo().GetAt(0)->GetMax(), 4.0f);
    EXPECT_STREQ(clone->GetOutputParamsInfo().GetAt(0)->GetName(), "Level");
    EXPECT_EQ(clone->GetTailSize(), 77);
    EXPECT_EQ(dynamic_cast<CGainTestBlock&>(*clone).GetSampleRate(), 32000.0);

    CGainTestBlock assigned;
    // The cast selects the base class assignment: tail size and descriptors are copied, while the
    // derived part, such as gain and the counters, keeps its values.
    static_cast<CBaseCoreDSPFilter&>(assigned) = tailing;
    EXPECT_EQ(assigned.GetTailSize(), 77);
    EXPECT_STREQ(assigned.GetInputParamsInfo().GetAt(0)->GetDescription(), "Output factor");
}

TEST_F(BaseCoreDSPFilterTest, UpdateOutputsCallsBothHooks)
{
    block.ClearEvents();
    // Runs the last two steps of Initialize in the same order, without OnInitialize or ResetState.
    block.UpdateOutputs();
    const std::vector<int> expected = {CGainTestBlock::eUpdateOutputValues,
                                       CGainTestBlock::eUpdateOutputCurves};
    EXPECT_EQ(std::vector<int>(block.events, block.events + block.eventCount), expected);
}

} // namespace
