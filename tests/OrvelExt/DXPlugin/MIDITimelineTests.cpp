/*
 * Checks the conversion between host ticks and sample frames, the mapping of host time onto the
 * stream, the queue of pending control changes and the building of outgoing ones. Conversions run
 * against a fake converter and fake tempo maps with simple ratios, so expected results can be
 * worked out by hand. The pieces meet in the two-buffer test, where a tick stamp becomes a frame,
 * the timeline shifts it into the stream, and the pending list compares it with the current
 * buffer. The caller advances processedPosition between buffers.
 */
#include "OrvelExt/DXPlugin/MIDITimeline.h"

#include <gtest/gtest.h>

#include "Orvel/Audio/Plugin/MIDICCSetting.h"

#include <cmath>
#include <limits>
#include <vector>

namespace
{

using namespace OrvelExt::DXPlugin;

// 120 beats per minute at 960 ticks per beat: 1920 ticks per second.
class CFakeTempoMap : public IHostTempoMap
{
public:
    // The product is formed in 64 bits because ticks x 1000 passes the 32-bit range above about
    // 2.1 million ticks. Division truncates: 1 tick is 0.52 ms and becomes 0.
    int32_t TicksToMsecs(int32_t ticks) override { return int32_t(int64_t(ticks) * 1000 / 1920); }
    int32_t MsecsToTicks(int32_t msecs) override { return int32_t(int64_t(msecs) * 1920 / 1000); }
};

// Ticks are worth 10 frames each; refuses everything when told to.
class CFakeConverter : public IHostTimeConverter
{
public:
    bool ConvertTime(uint32_t fromFormat, int64_t value, uint32_t toFormat, int64_t& result) override
    {
        // Noted before the refusal, so the requested formats are visible even when the conversion
        // fails.
        lastFrom = fromFormat;
        lastTo = toFormat;
        if (refuse)
            return false;
        // 7 ticks become 70 frames and 700 frames become 70 ticks. On refusal result is left
        // untouched.
        result = fromFormat == HostTimeTicks ? value * 10 : value / 10;
        return true;
    }
    bool refuse = false;
    uint32_t lastFrom = 0;
    uint32_t lastTo = 0;
};

TEST(MIDITimeline, TicksToSamplesThroughTheTempoMap)
{
    CFakeTempoMap tempo;
    // one second of ticks is 44100 frames at 44100 Hz
    EXPECT_EQ(TicksToSamples(1920, nullptr, &tempo, 44100), 44100);
    // 960 ticks = 500 ms: 22050 frames at 44100, 24000 at 48000
    EXPECT_EQ(TicksToSamples(960, nullptr, &tempo, 44100), 22050);
    EXPECT_EQ(TicksToSamples(960, nullptr, &tempo, 48000), 24000);
    // 1 tick = 0 ms (the tempo map truncates): 0 frames
    EXPECT_EQ(TicksToSamples(1, nullptr, &tempo, 44100), 0);
    // 3 ms x 44100 / 1000 = 132.3, truncated toward zero
    class CMsecs : public IHostTempoMap
    {
    public:
        // Treats one tick as one millisecond, which leaves the step from milliseconds to frames as
        // the only source of rounding.
        int32_t TicksToMsecs(int32_t ticks) override { return ticks; }
        int32_t MsecsToTicks(int32_t msecs) override { return msecs; }
    } identity;
    EXPECT_EQ(TicksToSamples(3, nullptr, &identity, 44100), 132);
    // Rounding down would give -133 here.
    EXPECT_EQ(TicksToSamples(-3, nullptr, &identity, 44100), -132);
}

TEST(MIDITimeline, SamplesToTicksThroughTheTempoMap)
{
    CFakeTempoMap tempo;
    // 44100 frames are 1000 ms, which the map turns into 1920 ticks.
    EXPECT_EQ(SamplesToTicks(44100, nullptr, &tempo, 44100), 1920);
    EXPECT_EQ(SamplesToTicks(22050, nullptr, &tempo, 44100), 960);
    // no rate: nothing to convert with
    EXPECT_EQ(SamplesToTicks(44100, nullptr, &tempo, 0), 0);
    // a position beyond the 32-bit millisecond range does not wrap around
    EXPECT_EQ(SamplesToTicks(int64_t(1) << 60, nullptr, &tempo, 44100),
              tempo.MsecsToTicks(std::numeric_limits<int32_t>::max()));
}

TEST(MIDITimeline, TheConverterComesBeforeTheTempoMap)
{
    CFakeConverter converter;
    CFakeTempoMap tempo;
    // The tempo map would give 3 ms and so 132 frames; 70 can only come from the converter.
    EXPECT_EQ(TicksToSamples(7, &converter, &tempo, 44100), 70);
    EXPECT_EQ(converter.lastFrom, 3u);
    EXPECT_EQ(converter.lastTo, 2u);
    // Through the tempo map this would be 15 ms and so 28 ticks.
    EXPECT_EQ(SamplesToTicks(700, &converter, &tempo, 44100), 70);
    EXPECT_EQ(converter.lastFrom, 2u);
    EXPECT_EQ(converter.lastTo, 3u);
    converter.refuse = true;
    // A refusal gives 0 and does not fall back to the tempo map, although one is passed.
    EXPECT_EQ(TicksToSamples(7, &converter, &tempo, 44100), 0);
    EXPECT_EQ(SamplesToTicks(700, &converter, &tempo, 44100), 0);
}

TEST(MIDITimeline, WithNeitherEveryTimeIsZero)
{
    EXPECT_EQ(TicksToSamples(123456, nullptr, nullptr, 44100), 0);
    EXPECT_EQ(SamplesToTicks(123456, nullptr, nullptr, 44100), 0);
    // every event maps to loop offset - start position
    SHostTimeline timeline;
    timeline.Start(1000);
    timeline.Loop(0, 300);
    // The time converts to 0, leaving 0 + 300 - 1000 = -700; a negative stream frame is a valid
    // result.
    EXPECT_EQ(timeline.StreamFrame(TicksToSamples(99999, nullptr, nullptr, 44100)), 300 - 1000);
}

TEST(MIDITimeline, StartAndLoopKeepTheTimeline)
{
    CFakeTempoMap tempo;
    SHostTimeline timeline;
    // Leftover values that Start must clear, since a new start begins with no loops and nothing
    // processed.
    timeline.processedPosition = 77;
    timeline.loopOffset = 5;
    timeline.Start(TicksToSamples(1920, nullptr, &tempo, 44100));
    EXPECT_EQ(timeline.startPosition, 44100);
    EXPECT_EQ(timeline.loopOffset, 0);
    EXPECT_EQ(timeline.processedPosition, 0);
    // a loop from 0 to one second of ticks adds 44100 frames
    timeline.Loop(TicksToSamples(0, nullptr, &tempo, 44100), TicksToSamples(1920, nullptr, &tempo, 44100));
    EXPECT_EQ(timeline.loopOffset, 44100);
    timeline.processedPosition = 1000;
    // stream frame = frames + loop offset - start; host frame = processed - loop offset + start
    EXPECT_EQ(timeline.StreamFrame(500), 500 + 44100 - 44100);
    // Start and loop offset are equal here and cancel out, so the result is 1000.
    EXPECT_EQ(timeline.HostFrameOfProcessedPosition(), 1000 - 44100 + 44100);
}

// Builds a control change on the first channel, controller 7; value lands in data2, where a test
// can recognise its message.
SMIDIShortMessage Message(int32_t time, uint8_t value = 0)
{
    return SMIDIShortMessage{time, 0xB0, 7, value, 0};
}

struct SWalkRow
{
    const char* name;
    std::vector<int32_t> times; // stream frames, in arrival order
    // With frames this forms a half-open window: position 10 and 10 frames cover 10 to 19, and 20
    // is already in the future.
    int64_t position;
    int64_t frames;
    std::vector<int32_t> taken;
    std::vector<int32_t> left;
};

TEST(MIDITimeline, PendingWalkDropsLateTakesDueStopsAtFuture)
{
    // In the first row 5 lies before the window and is dropped, 10 and 19 are taken, and 20 ends
    // the walk, so 30 is not looked at. In the second row 30 ends it at once, and 12 and 15 stay
    // although they are due: arrival order is kept over time order.
    const SWalkRow rows[] = {
        {"late dropped, due taken, future stays", {5, 10, 19, 20, 30}, 10, 10, {10, 19}, {20, 30}},
        {"the walk stops at the first future message", {30, 12, 15}, 10, 10, {}, {30, 12, 15}},
        {"a late message after a due one is dropped", {12, 3, 25}, 10, 10, {12}, {25}},
        {"everything late", {1, 2, 3}, 10, 10, {}, {}},
        {"no frames: nothing is due", {10, 11}, 10, 0, {}, {10, 11}},
        {"empty list", {}, 0, 100, {}, {}},
    };
    for (const SWalkRow& row : rows)
    {
        SCOPED_TRACE(row.name);
        CPendingControlChanges pending;
        for (int32_t t : row.times)
            ASSERT_TRUE(pending.Add(Message(t)));
        std::vector<int32_t> taken;
        // The time is used as the frame unchanged, which keeps the timeline out of this test.
        const int count = pending.Deliver(
            row.position, row.frames, [](const SMIDIShortMessage& m) { return int64_t(m.time); },
            [&taken](const SMIDIShortMessage& m) { taken.push_back(m.time); });
        // The count covers the messages handed over, not the late ones dropped.
        EXPECT_EQ(count, int(row.taken.size()));
        EXPECT_EQ(taken, row.taken);
        std::vector<int32_t> left;
        for (std::size_t i = 0; i < pending.GetCount(); ++i)
            left.push_back(pending.GetAt(i).time);
        EXPECT_EQ(left, row.left);
    }
}

TEST(MIDITimeline, AControlChangeTwoBuffersAheadWaitsForTheSecondBuffer)
{
    CFakeTempoMap tempo;
    SHostTimeline timeline;
    timeline.Start(0);
    const int64_t frames = 512;
    // stamped 20 ms after the start: 882 frames, inside the second buffer [512, 1024)
    const int32_t ticks = 1920 / 50;
    CPendingControlChanges pending;
    ASSERT_TRUE(pending.Add(Message(ticks, 99)));
    // 1920 / 50 is 38 in integers; the map truncates that to 19 ms, which gives 837 frames at
    // 44100 Hz. The timeline is captured by reference and consulted at delivery time.
    auto frameOf = [&](const SMIDIShortMessage& m)
    { return timeline.StreamFrame(TicksToSamples(m.time, nullptr, &tempo, 44100)); };
    int delivered = 0;
    auto take = [&](const SMIDIShortMessage& m)
    {
        EXPECT_EQ(m.data2, 99);
        ++delivered;
    };
    // The first window is [0, 512), so the message stays in the list for a later call.
    EXPECT_EQ(pending.Deliver(timeline.processedPosition, frames, frameOf, take), 0);
    EXPECT_EQ(pending.GetCount(), 1u);
    // Deliver gets the position as an argument, so without this step the second call would look at
    // the same window again.
    timeline.processedPosition += frames;
    EXPECT_EQ(pending.Deliver(timeline.processedPosition, frames, frameOf, take), 1);
    EXPECT_EQ(delivered, 1);
    EXPECT_EQ(pending.GetCount(), 0u);
}

TEST(MIDITimeline, ControlChangeDataByte)
{
    struct SRow
    {
        const char* name;
        float value, min, max;
        // Index into the response curves; the rows use 6 for linear, 8 for square and 4 for square
        // root.
        int curve;
        int expected;
    };
    // byte = min(trunc(y x 127 + 0.5), 127), y = curve(clamp((v - min) / (max - min)))
    const SRow rows[] = {
        {"maximum", 10.0f, -10.0f, 10.0f, 6, 127},
        {"minimum", -10.0f, -10.0f, 10.0f, 6, 0},
        {"middle rounds up", 0.0f, -10.0f, 10.0f, 6, int(std::trunc(0.5f * 127.0f + 0.5f))},
        {"above the range is clamped", 50.0f, -10.0f, 10.0f, 6, 127},
        {"below the range is clamped", -50.0f, -10.0f, 10.0f, 6, 0},
        {"empty range gives 0", 3.0f, 2.0f, 2.0f, 6, 0},
        {"reversed range", 0.25f, 1.0f, 0.0f, 6, int(std::trunc(0.75f * 127.0f + 0.5f))},
        {"square curve", 0.5f, 0.0f, 1.0f, 8, int(std::trunc(0.25f * 127.0f + 0.5f))},
        {"square root curve", 0.25f, 0.0f, 1.0f, 4, int(std::trunc(0.5f * 127.0f + 0.5f))},
        {"curve index out of range counts as linear", 0.5f, 0.0f, 1.0f, 13, 64},
        {"negative curve index counts as linear", 0.5f, 0.0f, 1.0f, -1, 64},
        {"not a number gives 0", std::nanf(""), 0.0f, 1.0f, 6, 0},
    };
    // The middle of the range gives 0.5 x 127 + 0.5 = 64. In the reversed range (0.25 - 1) / (0 -
    // 1) = 0.75, which gives 95.75 and is cut to 95. The empty range would divide by zero, so it
    // has a fixed result of 0.
    for (const SRow& row : rows)
    {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(ControlChangeDataByte(row.value, row.min, row.max, row.curve), row.expected);
    }
}

TEST(MIDITimeline, OutputChannelZeroIsSentAsChannelZero)
{
    // Settings count channels from 1, with 0 for any, while the output counts from 0. So 1 to 16
    // become 0 to 15, and both 0 and the values outside the range fall back to 0.
    const int channels[] = {-1, 0, 1, 2, 3, 16, 17, 1000};
    const int expected[] = {0, 0, 0, 1, 2, 15, 0, 0};
    for (int i = 0; i < 8; ++i)
    {
        SCOPED_TRACE(channels[i]);
        EXPECT_EQ(OutputChannelOfSetting(channels[i]), expected[i]);
    }
}

TEST(MIDITimeline, MakeControlChangeOutput)
{
    // A new setting starts disabled, which the first expectation relies on.
    Orvel::Audio::Plugin::CMIDICCSetting setting;
    setting.SetChannel(3);
    setting.SetNumber(7);
    setting.SetMin(-12.0f);
    setting.SetMax(12.0f);
    SControlChangeOutput output{};
    // disabled: nothing
    EXPECT_FALSE(MakeControlChangeOutput(setting, 12.0f, output));
    setting.SetEnabled(true);
    // at its maximum: 127 on the configured channel and controller
    ASSERT_TRUE(MakeControlChangeOutput(setting, 12.0f, output));
    // Configured channel 3 goes out as 2, since the output counts from 0.
    EXPECT_EQ(output.channel, 2);
    EXPECT_EQ(output.controller, 7);
    EXPECT_EQ(output.value, 127);
    // channel 0 (any) goes out as channel 0
    setting.SetChannel(0);
    ASSERT_TRUE(MakeControlChangeOutput(setting, -12.0f, output));
    EXPECT_EQ(output.channel, 0);
    EXPECT_EQ(output.value, 0);
    // a controller number outside 0 to 127 sends nothing
    setting.SetNumber(128);
    // The setting is still enabled and 0.0 lies inside its range, so the controller number alone
    // causes the refusal.
    EXPECT_FALSE(MakeControlChangeOutput(setting, 0.0f, output));
    setting.SetNumber(-1);
    EXPECT_FALSE(MakeControlChangeOutput(setting, 0.0f, output));
}

} // namespace
