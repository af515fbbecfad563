/*
 * Checks how a bypass manager moves between a block's output and the untouched input, and how
 * CrossFade and Fade treat their ramp. The ramp runs between 1 (block only) and 0 (input only) by
 * a signed step for each sample, and on the way both signals are mixed. SetBypass starts or turns
 * a fade, and Initialize ends one at once. Run sends a known signal through the manager, whose
 * state carries over to the next Run of the same case. References repeat the same float operations
 * in the same order, so results are compared for exact equality.
 */
#include "Orvel/Audio/DSP/BypassManager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "BlockModelTestBlock.h"

namespace
{

using namespace Orvel::Audio::DSP;
using Testing::CGainTestBlock;

// The step of a fade of 'ms' at 'rate': 1 / (ms * rate * 0.001), the constant 0.001
// taken in single precision, stored as float.
float ExpectedStep(double ms, double rate)
{
    // 10 ms at 44100 gives about 1 / 441 = 0.00227 a sample. As a double, 0.001f is slightly more
    // than 0.001, so using 0.001 instead could change the last bit and break the exact
    // comparisons.
    return float(1.0 / (ms * rate * double(0.001f)));
}

float Input(int k)
{
    // The value depends on the absolute index, so a second Run with a matching start continues the
    // same signal.
    return std::sin(0.01f * float(k)) + 0.25f;
}

class BypassManagerTest : public testing::Test
{
protected:
    void SetUp() override
    {
        block.Initialize(44100.0, nullptr, true);
        // Set after Initialize, which puts the default gain 1 in place. With gain 1 the block's
        // output would equal its input and no fade could be seen.
        block.gain = 2.0f;
        manager.Initialize(44100.0);
        manager.SetRampTime(10.0f);
    }

    // Runs the manager over 'total' samples of Input in blocks of 'n'.
    std::vector<float> Run(int total, int n, int start = 0)
    {
        // -99 lies far outside the signal's range, so a sample that was never written stands out.
        std::vector<float> in(static_cast<size_t>(total)), out(static_cast<size_t>(total), -99.0f);
        for (int k = 0; k < total; ++k)
            in[size_t(k)] = Input(start + k);
        for (int first = 0; first < total; first += n)
        {
            // The last block takes what is left: 1024 samples in blocks of 441 run as 441, 441 and
            // 142.
            const int count = first + n <= total ? n : total - first;
            CAudioStream inStream(in.data(), first, count);
            CAudioStream outStream(out.data(), first, count);
            CAudioStreamToStreams inputs(&inStream), outputs(&outStream);
            manager.Process(block, inputs, outputs, count, nullptr);
        }
        return out;
    }

    CGainTestBlock block;
    CFilterBypassManager manager;
};

TEST_F(BypassManagerTest, StepFollowsRateAndTime)
{
    EXPECT_EQ(manager.GetStep(), ExpectedStep(10.0, 44100.0));
    EXPECT_TRUE(manager.IsActive());
    EXPECT_EQ(manager.GetRamp(), 1.0f);
    manager.SetBypass(true);
    // The sign is the direction, negative towards bypass. A new ramp time changes the size of the
    // step and keeps the sign.
    EXPECT_EQ(manager.GetStep(), -ExpectedStep(10.0, 44100.0));
    manager.SetRampTime(5.0f);
    EXPECT_EQ(manager.GetStep(), -ExpectedStep(5.0, 44100.0));
}

TEST_F(BypassManagerTest, FadeOutTakesRateTimesTimeSamples)
{
    // The result is the state asked for, true for active, and doesn't tell whether anything
    // changed.
    ASSERT_FALSE(manager.SetBypass(true));
    EXPECT_TRUE(manager.IsFading());
    const std::vector<float> out = Run(3 * 256, 256);

    // Reference: the ramp before each sample's increment, clamped after it.
    const float step = -ExpectedStep(10.0, 44100.0);
    float r = 1.0f;
    int end = -1;
    for (int k = 0; k < 3 * 256; ++k)
    {
        const float dry = Input(k);
        const float wet = 2.0f * dry;
        // The fade ends within the second block of 256, which is mixed to its end with a ramp of
        // 0; from 512 on the input is copied.
        const float expected = k < 512 ? dry + (wet - dry) * r : dry;
        ASSERT_EQ(out[size_t(k)], expected) << k;
        // The ramp moves after the sample is mixed, so sample 0 is still the block's output alone.
        r += step;
        if (r > 1.0f)
            r = 1.0f;
        if (r < 0.0f)
            r = 0.0f;
        if (r == 0.0f && end < 0)
            end = k + 1;
    }
    // Nominally 441 steps; adding up a rounded float step can shift the end by a sample either
    // way.
    EXPECT_GE(end, 440);
    EXPECT_LE(end, 442);
    EXPECT_FALSE(manager.IsFading());
    EXPECT_EQ(manager.GetRamp(), 0.0f);
    // The first block fades entirely, the second partly, the third is a copy.
    EXPECT_NE(out[255], Input(255));
    EXPECT_EQ(out[size_t(end)], Input(end));
    EXPECT_EQ(block.processCalls, 2);
    EXPECT_EQ(block.skipCalls, 1); // the block's tail (0) is over: it skips
    EXPECT_EQ(block.skippedSamples, 256);
}

TEST_F(BypassManagerTest, ActiveWithoutFadeRunsTheBlockDirectly)
{
    const std::vector<float> out = Run(64, 64);
    for (int k = 0; k < 64; ++k)
        EXPECT_EQ(out[size_t(k)], 2.0f * Input(k)) << k;
    EXPECT_FALSE(manager.IsFading());
}

TEST_F(BypassManagerTest, SetBypassWithTheCurrentStateChangesNothing)
{
    EXPECT_TRUE(manager.SetBypass(false));
    EXPECT_FALSE(manager.IsFading());
    EXPECT_EQ(manager.GetStep(), ExpectedStep(10.0, 44100.0));
    manager.SetBypass(true);
    // Leaves the ramp at about 1 - 100 / 441 = 0.77, so the repeated request meets a fade under
    // way.
    Run(100, 100);
    const float ramp = manager.GetRamp();
    EXPECT_FALSE(manager.SetBypass(true));
    EXPECT_TRUE(manager.IsFading());
    EXPECT_EQ(manager.GetRamp(), ramp);
    EXPECT_EQ(manager.GetStep(), -ExpectedStep(10.0, 44100.0));
}

TEST_F(BypassManagerTest, ReversingDuringAFadeTurnsAroundWithoutAJump)
{
    manager.SetBypass(true);
    Run(100, 100);
    const float turn = manager.GetRamp();
    EXPECT_GT(turn, 0.0f);
    EXPECT_LT(turn, 1.0f);
    // Only the direction changes: the ramp goes on from about 0.77 and needs some 100 samples to
    // reach 1, not a full 441.
    manager.SetBypass(false);
    EXPECT_TRUE(manager.IsFading());
    const std::vector<float> out = Run(200, 50, 100);
    const float step = ExpectedStep(10.0, 44100.0);
    float r = turn;
    for (int k = 0; k < 200; ++k)
    {
        const float dry = Input(100 + k);
        // This holds after the fade too: at r = 1 it gives exactly 2 * dry, which is what the
        // block writes by itself.
        const float expected = dry + (2.0f * dry - dry) * r;
        ASSERT_EQ(out[size_t(k)], expected) << k;
        r += step;
        if (r > 1.0f)
            r = 1.0f;
    }
    EXPECT_FALSE(manager.IsFading());
    EXPECT_EQ(manager.GetRamp(), 1.0f);
}

TEST_F(BypassManagerTest, OneBlockAndManySmallBlocksGiveTheSameSamples)
{
    manager.SetBypass(true);
    const std::vector<float> whole = Run(1024, 1024);
    for (int n : {1, 7, 64, 441})
    {
        SCOPED_TRACE(n);
        // SetBypass(false) alone would fade in from 0. Initialize ends that fade with the ramp at
        // 1, so each block size starts its fade-out from the same state, and the ramp time set
        // earlier stays in force.
        manager.SetBypass(false);
        manager.Initialize(44100.0);
        manager.SetBypass(true);
        EXPECT_EQ(Run(1024, n), whole);
    }
}

TEST_F(BypassManagerTest, BypassedCopiesTheInputAndTheBlockOnlySkips)
{
    manager.SetBypass(true);
    manager.Initialize(44100.0); // ends the fade: bypassed at once
    EXPECT_FALSE(manager.IsFading());
    EXPECT_EQ(manager.GetRamp(), 0.0f);
    const std::vector<float> out = Run(128, 32);
    for (int k = 0; k < 128; ++k)
        EXPECT_EQ(out[size_t(k)], Input(k)) << k;
    EXPECT_EQ(block.processCalls, 0);
    // One skip for each block of 32: the bypassed block still learns how much time passes.
    EXPECT_EQ(block.skipCalls, 4);
    EXPECT_EQ(block.skippedSamples, 128);
}

TEST_F(BypassManagerTest, ProcessTailWhileBypassedWritesSilenceAndAdvancesTheTail)
{
    CGainTestBlock tailing(1, 100);
    tailing.Initialize(44100.0, nullptr, true);
    manager.SetBypass(true);
    manager.Initialize(44100.0);
    std::vector<float> out(64, 5.0f);
    CAudioStream outStream(out.data(), 0, 64);
    CAudioStreamToStreams outputs(&outStream);
    EXPECT_TRUE(manager.ProcessTail(tailing, outputs, 64, nullptr));
    for (float v : out)
        EXPECT_EQ(v, 0.0f);
    EXPECT_EQ(tailing.GetTailPosition(), 64);
    // With tail size 100 the calls start at positions 0 and 64, which are below it, and then at
    // 128, which is not.
    EXPECT_TRUE(manager.ProcessTail(tailing, outputs, 64, nullptr));
    EXPECT_FALSE(manager.ProcessTail(tailing, outputs, 64, nullptr));
}

TEST_F(BypassManagerTest, ProcessTailWhileActiveOrFading)
{
    CGainTestBlock tailing(1, 1000);
    tailing.Initialize(44100.0, nullptr, true);
    std::vector<float> out(64, 5.0f);
    CAudioStream outStream(out.data(), 0, 64);
    CAudioStreamToStreams outputs(&outStream);
    EXPECT_TRUE(manager.ProcessTail(tailing, outputs, 64, nullptr));
    EXPECT_EQ(tailing.processCalls, 1);
    manager.SetBypass(true);
    EXPECT_TRUE(manager.ProcessTail(tailing, outputs, 64, nullptr));
    EXPECT_TRUE(manager.IsFading());
    for (float v : out)
        EXPECT_EQ(v, 0.0f); // silence mixed with a silent tail
    // Each call moves the tail on by 64 once, also while a fade is mixed.
    EXPECT_EQ(tailing.GetTailPosition(), 128);
}

TEST_F(BypassManagerTest, ExtraOutputStreamsAreLeftAsTheyWere)
{
    manager.SetBypass(true);
    manager.Initialize(44100.0);
    std::vector<float> in(16, 1.5f), out1(16, 7.0f), out2(16, 7.0f);
    CAudioStream inStream(in.data(), 0, 16);
    CAudioStream outStreams[2] = {CAudioStream(out1.data(), 0, 16), CAudioStream(out2.data(), 0, 16)};
    CAudioStreamToStreams inputs(&inStream);
    // Two outputs against one input: only the first has a source to copy.
    CAudioStreams outputs(2, outStreams);
    manager.Process(block, inputs, outputs, 16, nullptr);
    for (int k = 0; k < 16; ++k)
    {
        EXPECT_EQ(out1[size_t(k)], 1.5f);
        EXPECT_EQ(out2[size_t(k)], 7.0f);
    }
}

TEST_F(BypassManagerTest, WithoutARampTheStateSwitchesAtOnce)
{
    const float rampTimes[] = {0.0f, -10.0f, std::numeric_limits<float>::quiet_NaN(),
                               std::numeric_limits<float>::infinity(), 10.0f};
    for (float ms : rampTimes)
    {
        SCOPED_TRACE(ms);
        CFilterBypassManager noRate;
        noRate.Initialize(ms == 10.0f ? 0.0 : 44100.0); // the last row: no sample rate
        noRate.SetRampTime(ms);
        // A step of 0 could never finish a fade, so SetBypass puts the ramp straight to its end, 0
        // or 1.
        EXPECT_EQ(noRate.GetStep(), 0.0f);
        EXPECT_FALSE(noRate.SetBypass(true));
        EXPECT_FALSE(noRate.IsFading());
        EXPECT_EQ(noRate.GetRamp(), 0.0f);
        EXPECT_TRUE(noRate.SetBypass(false));
        EXPECT_EQ(noRate.GetRamp(), 1.0f);
    }
}

TEST_F(BypassManagerTest, VeryLongRampTimesStillMoveTheRamp)
{
    // 2^-24 is the gap between 1 and the next float below it. A step under half of that would
    // round away when taken from 1 and the fade would never start: 1e9 ms at 44100 asks for about
    // 2.3e-8, while half the gap is about 3e-8.
    const float minimum = 1.0f / 16777216.0f;
    for (float ms : {1e9f, 1e30f})
    {
        SCOPED_TRACE(ms);
        manager.SetBypass(false);
        manager.Initialize(44100.0);
        manager.SetRampTime(ms);
        EXPECT_EQ(manager.GetStep(), minimum);
        manager.SetBypass(true);
        Run(1, 1);
        EXPECT_LT(manager.GetRamp(), 1.0f);
        EXPECT_TRUE(manager.IsFading());
    }
    // Just above the bound the step is the computed one.
    manager.SetBypass(false);
    manager.Initialize(44100.0);
    // 300000 ms are about 13230000 samples, fewer than 2^24 = 16777216, so the step is still above
    // the minimum.
    manager.SetRampTime(300000.0f);
    EXPECT_EQ(manager.GetStep(), ExpectedStep(300000.0, 44100.0));
}

TEST_F(BypassManagerTest, ARampTimeWithoutFadeEndsAFadeInProgress)
{
    manager.SetBypass(true);
    Run(100, 100);
    ASSERT_TRUE(manager.IsFading());
    // With no ramp left to follow, the fade jumps to its target, which is 0 because bypass was
    // asked for.
    manager.SetRampTime(0.0f);
    EXPECT_FALSE(manager.IsFading());
    EXPECT_EQ(manager.GetRamp(), 0.0f);
    const std::vector<float> out = Run(16, 16, 100);
    EXPECT_EQ(out[0], Input(100));
}

TEST(CrossFadeTest, ZeroSamplesReportWhereTheRampLies)
{
    CEmptyStreams silence(1, 0);
    CDynamicAudioStream out(0);
    CAudioStreamToStreams outputs(&out);
    struct Row
    {
        float ramp;
        bool between;
    };
    const Row rows[] = {{0.0f, false}, {1.0f, false}, {0.5f, true}, {1e-6f, true}};
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.ramp);
        float ramp = row.ramp;
        // With no samples nothing moves, and the result says whether the ramp lies strictly
        // between 0 and 1. There is no tolerance: 1e-6 still counts as a fade.
        EXPECT_EQ(CrossFade(silence, silence, outputs, 0, ramp, 0.1f), row.between);
        EXPECT_EQ(ramp, row.ramp);
        EXPECT_EQ(Fade(silence, outputs, 0, ramp, -0.1f), row.between);
        EXPECT_EQ(ramp, row.ramp);
    }
}

TEST(CrossFadeTest, FadeScalesAndEveryChannelStartsFromTheStoredRamp)
{
    float a[] = {1, 1, 1, 1}, b[] = {2, 2, 2, 2}, oa[4], ob[4];
    CAudioStream sources[2] = {CAudioStream(a, 0, 4), CAudioStream(b, 0, 4)};
    CAudioStream outs[2] = {CAudioStream(oa, 0, 4), CAudioStream(ob, 0, 4)};
    CAudioStreams in(2, sources), out(2, outs);
    float ramp = 0.5f;
    // Each sample is scaled by the ramp before its increment: 0.5, 0.75, 1, then 1.25 clamped to
    // 1. False reports that the ramp has arrived.
    EXPECT_FALSE(Fade(in, out, 4, ramp, 0.25f));
    const float expected[] = {0.5f, 0.75f, 1.0f, 1.0f};
    for (int k = 0; k < 4; ++k)
    {
        EXPECT_EQ(oa[k], expected[k]) << k;
        EXPECT_EQ(ob[k], 2.0f * expected[k]) << k;
    }
    // Stored only after both channels are done; stored after the first, it would have made the
    // second begin at 1.
    EXPECT_EQ(ramp, 1.0f);
}

} // namespace
