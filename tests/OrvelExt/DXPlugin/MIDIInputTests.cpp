/*
 * Feeds queues of short MIDI messages through ProcessMIDIInput and checks which parameter values
 * reach a fake target and which control change the controller remembers. Run supplies the messages
 * by index from a vector, the controller holds the settings that match and scale them, and the
 * target records the calls in order. The target's bypass state is read back from the values
 * applied to it, so one message can change how later ones in the same queue are treated. The final
 * test changes the settings from a second thread while messages are processed.
 */
#include "OrvelExt/DXPlugin/MIDITimeline.h"

#include <gtest/gtest.h>

#include "Orvel/Audio/Plugin/MIDIController.h"

#include <atomic>
#include <thread>
#include <utility>
#include <vector>

namespace
{

using namespace OrvelExt::DXPlugin;
using Orvel::Audio::Plugin::CMIDIController;
using Orvel::Audio::Plugin::IMIDICCSetting;

// The filter's side of the MIDI input: parameter values by host index, and
// "Bypass" (index 0) read from them as the filter reads its automation value.
class CFakeTarget : public IMIDIInputTarget
{
public:
    // Exactly 0.5 counts as bypassed. The answer comes from the stored value, so an applied change
    // to index 0 shows at the next call.
    bool IsBypassed() override { return values[0] >= 0.5f; }
    void ApplyParameter(int index, float value) override
    {
        // Recorded before the range check, so a call with an unexpected index still shows up in
        // the tests.
        applied.emplace_back(index, value);
        if (index >= 0 && index < int(sizeof(values) / sizeof(values[0])))
            values[index] = value;
    }

    float values[3] = {0.0f, 0.0f, 0.0f};
    std::vector<std::pair<int, float>> applied;
};

// "Bypass" and two parameters; parameter 1 on channel 0 (any) controller 7,
// linear, range -10 to 10; parameter 2 on channel 3 controller 7; "Bypass" on
// channel 1 controller 64, range 0 to 1.
class MIDIInput : public ::testing::Test
{
protected:
    MIDIInput() : controller(3, 1)
    {
        Configure(0, 1, 64, 0.0f, 1.0f);
        Configure(1, 0, 7, -10.0f, 10.0f);
        Configure(2, 3, 7, 0.0f, 1.0f);
    }

    void Configure(int index, int channel, int number, float min, float max)
    {
        IMIDICCSetting* setting = controller.GetInputCCSettings().GetAt(index);
        setting->SetChannel(channel);
        setting->SetNumber(number);
        setting->SetMin(min);
        setting->SetMax(max);
        setting->SetEnabled(true);
    }

    // Returns the result of ProcessMIDIInput. The default failAt of -1 equals no queue index, so
    // every read succeeds unless a test names one to refuse.
    bool Run(const std::vector<SMIDIShortMessage>& queue, int failAt = -1)
    {
        return ProcessMIDIInput(
            int(queue.size()),
            [&](int index, SMIDIShortMessage& message)
            {
                // Refuses before message is written, so the failing read delivers no data.
                if (index == failAt)
                    return false;
                message = queue[std::size_t(index)];
                return true;
            },
            controller.GetInputCCSettings(), target, controller.GetLastMessage());
    }

    static SMIDIShortMessage CC(int channel1to16, int number, int value)
    {
        // Tests name channels 1 to 16 while the status byte counts from 0, so CC(3, 7, 0) passes
        // channel 2 to ControlChangeStatus.
        return SMIDIShortMessage{0, ControlChangeStatus(channel1to16 - 1), uint8_t(number), uint8_t(value),
                                 0};
    }

    // GoogleTest builds a new fixture for each test, so settings, last message and applied values
    // start fresh; within one test they carry over from one Run to the next.
    CMIDIController controller;
    CFakeTarget target;
};

TEST_F(MIDIInput, Value127ReachesTheMaximum)
{
    ASSERT_TRUE(Run({CC(1, 7, 127)}));
    // Parameter 2 listens to controller 7 as well, but on channel 3, so a message on channel 1
    // gives one call.
    ASSERT_EQ(target.applied.size(), 1u);
    EXPECT_EQ(target.applied[0].first, 1);
    // x = 127 x 0.007874016 is 1 within float rounding
    EXPECT_NEAR(target.applied[0].second, 10.0f, 1e-5f);
}

TEST_F(MIDIInput, ValueMapsThroughTheResponseCurve)
{
    // square curve (8): v = x^2 x (max - min) + min
    controller.GetInputCCSettings().GetAt(1)->SetCurve(8);
    ASSERT_TRUE(Run({CC(1, 7, 64)}));
    ASSERT_EQ(target.applied.size(), 1u);
    const float x = 64 * 0.007874016f;
    // x is about 0.504, so the square curve gives about 0.254 x 20 - 10 = -4.92, where a linear
    // response would give about 0.08.
    EXPECT_NEAR(target.applied[0].second, x * x * 20.0f - 10.0f, 1e-5f);
}

TEST_F(MIDIInput, ChannelZeroMeansAnyChannel)
{
    for (int channel = 1; channel <= 16; ++channel)
    {
        SCOPED_TRACE(channel);
        // The target outlives each pass, so earlier calls must go before the sizes are compared.
        target.applied.clear();
        ASSERT_TRUE(Run({CC(channel, 7, 0)}));
        // parameter 1 reacts on every channel; parameter 2 (channel 3) only on 3
        ASSERT_EQ(target.applied.size(), channel == 3 ? 2u : 1u);
        // On channel 3 both parameters react, and the calls come in index order: 1, then 2.
        EXPECT_EQ(target.applied[0].first, 1);
        if (channel == 3)
        {
            EXPECT_EQ(target.applied[1].first, 2);
        }
    }
}

TEST_F(MIDIInput, OnlyEnabledSettingsOfTheController)
{
    controller.GetInputCCSettings().GetAt(1)->SetEnabled(false);
    // The first message has the right controller but not parameter 2's channel; the second has
    // that channel but another controller.
    ASSERT_TRUE(Run({CC(4, 7, 10), CC(3, 8, 10)}));
    EXPECT_TRUE(target.applied.empty());
}

TEST_F(MIDIInput, OtherMessagesAreIgnored)
{
    // The first data byte is 7 in both messages, so only the status byte keeps them from matching
    // parameter 1.
    const SMIDIShortMessage noteOn{0, 0x90, 7, 100, 0};
    const SMIDIShortMessage pitchBend{0, 0xE0, 7, 100, 0};
    ASSERT_TRUE(Run({noteOn, pitchBend}));
    EXPECT_TRUE(target.applied.empty());
    // Reported channels count from 1, so 0 here shows that no control change was recorded.
    EXPECT_EQ(controller.GetLastMessage().GetChannel(), 0);
    EXPECT_EQ(controller.GetLastMessage().GetCC(), 0);
}

TEST_F(MIDIInput, DataBytesUseTheirLowSevenBits)
{
    // The bytes are 0x87 and 0xFF; without their top bits they are 7 and 127, the same as CC(1, 7,
    // 127).
    ASSERT_TRUE(Run({SMIDIShortMessage{0, 0xB0, uint8_t(0x80 | 7), uint8_t(0x80 | 127), 0}}));
    ASSERT_EQ(target.applied.size(), 1u);
    EXPECT_NEAR(target.applied[0].second, 10.0f, 1e-5f);
    EXPECT_EQ(controller.GetLastMessage().GetCC(), 7);
    EXPECT_EQ(controller.GetLastMessage().GetValue(), 127);
}

TEST_F(MIDIInput, WhileBypassedOnlyBypassFollowsItsController)
{
    // Set directly instead of through ApplyParameter, so applied holds nothing but the calls made
    // by the run.
    target.values[0] = 1.0f;
    // parameter 1 is ignored; "Bypass" is switched off by its controller; then
    // parameter 1 follows again
    ASSERT_TRUE(Run({CC(1, 7, 127), CC(1, 64, 0), CC(1, 7, 0)}));
    ASSERT_EQ(target.applied.size(), 2u);
    EXPECT_EQ(target.applied[0].first, 0);
    EXPECT_EQ(target.applied[0].second, 0.0f);
    EXPECT_EQ(target.applied[1].first, 1);
    EXPECT_NEAR(target.applied[1].second, -10.0f, 1e-5f);
}

TEST_F(MIDIInput, BypassCanBeSwitchedOnAndOffByMIDI)
{
    // 127 maps to about 1, above the 0.5 threshold, and 0 maps to 0; the state left by the first
    // run is what the second one starts from.
    ASSERT_TRUE(Run({CC(1, 64, 127)}));
    EXPECT_TRUE(target.IsBypassed());
    ASSERT_TRUE(Run({CC(1, 64, 0)}));
    EXPECT_FALSE(target.IsBypassed());
}

TEST_F(MIDIInput, WhileBypassedTheLastControlChangeIsStillReported)
{
    target.values[0] = 1.0f;
    // Controller 7 would drive parameter 1 if bypass were off, while controller 12 belongs to no
    // setting; the last message is kept in both cases.
    ASSERT_TRUE(Run({CC(5, 7, 33), CC(9, 12, 44)}));
    EXPECT_TRUE(target.applied.empty());
    EXPECT_EQ(controller.GetLastMessage().GetChannel(), 9);
    EXPECT_EQ(controller.GetLastMessage().GetCC(), 12);
    EXPECT_EQ(controller.GetLastMessage().GetValue(), 44);
}

TEST_F(MIDIInput, AFailingReadEndsTheWalk)
{
    // Index 1 is refused, so the first message stays applied, the third is never reached and Run
    // returns false.
    EXPECT_FALSE(Run({CC(1, 7, 127), CC(1, 7, 0), CC(1, 7, 64)}, 1));
    ASSERT_EQ(target.applied.size(), 1u);
    EXPECT_NEAR(target.applied[0].second, 10.0f, 1e-5f);
    // the last control change read before the failure is kept
    EXPECT_EQ(controller.GetLastMessage().GetValue(), 127);
}

TEST_F(MIDIInput, SettingsOutsideTheirRangesMatchNothing)
{
    // a channel beyond 16 never equals a message's channel
    Configure(1, 17, 7, -10.0f, 10.0f);
    // Parameter 2 stays on channel 3, so the message on channel 1 cannot reach it either.
    Configure(2, 3, 7, 0.0f, 1.0f);
    ASSERT_TRUE(Run({CC(1, 7, 127)}));
    EXPECT_TRUE(target.applied.empty());
    // a curve index beyond the table counts as linear
    Configure(1, 0, 7, 0.0f, 1.0f);
    controller.GetInputCCSettings().GetAt(1)->SetCurve(99);
    ASSERT_TRUE(Run({CC(1, 7, 127)}));
    ASSERT_EQ(target.applied.size(), 1u);
    EXPECT_NEAR(target.applied[0].second, 1.0f, 1e-5f);
}

// The editor changes the settings and reads the last message while the
// streaming thread applies control changes.
TEST_F(MIDIInput, SettingsChangeWhileControlChangesArrive)
{
    // Leaves parameter 1 as the only setting on controller 7, which the index check at the end
    // depends on.
    controller.GetInputCCSettings().GetAt(2)->SetEnabled(false);
    std::atomic<bool> stop{false};
    std::thread editor(
        [&]
        {
            IMIDICCSetting* setting = controller.GetInputCCSettings().GetAt(1);
            for (int i = 0; i < 2000; ++i)
            {
                // Cycles through 0 (any channel) and 1 to 16, so a message matches at some moments
                // and not at others.
                setting->SetChannel(i % 17);
                setting->SetMin(float(-i));
                setting->SetMax(float(i));
                setting->SetCurve(i % 13);
                setting->SetEnabled(i % 3 != 0);
                (void)controller.GetLastMessage().GetValue();
            }
            stop = true;
        });
    int runs = 0;
    // The second condition forces at least one run even if the editor finishes before the loop is
    // first tested.
    while (!stop.load() || runs == 0)
    {
        ASSERT_TRUE(Run({CC(1 + runs % 16, 7, runs % 128)}));
        ++runs;
    }
    editor.join();
    // Whether a message matched and what value it gave depend on how the threads interleaved, so
    // only the index can be checked.
    for (const auto& applied : target.applied)
        EXPECT_EQ(applied.first, 1);
}

} // namespace
