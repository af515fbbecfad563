/*
 * Checks how CParamEnvelope turns timed curve segments and a directly set value into the value of
 * a parameter at a given time. The usual path is SetInfo for the range, AddSegments for the
 * curves, Evaluate for a time, then GetState or GetEffectiveValue for the result. Order matters:
 * the last evaluated time decides which stored segments survive a later AddSegments, and a set
 * value holds until Evaluate enters a segment. GetState shows the envelope's own result, while
 * GetEffectiveValue can stay frozen by a capture. Tables cover segment search, rounding and change
 * frames, and further tests pass counts, rates and times at their limits.
 */
#include "OrvelExt/DXPlugin/ParamEnvelope.h"

#include <gtest/gtest.h>

#include "MediaParamsTestSupport.h"

#include <cmath>
#include <cstring>
#include <limits>

namespace
{

using namespace OrvelExt::DXPlugin;
using namespace OrvelExt::DXPlugin::Testing;

// Samples per second for the conversions from time to frames. One second of time is 44100 frames,
// so half a second is frame 22050.
constexpr uint32_t kRate = 44100;

// An envelope over a float parameter with range [min, max] and neutral 0.
class ParamEnvelopeTest : public ::testing::Test
{
protected:
    void SetUp() override { SetRange(-10.0f, 10.0f); }

    // Clearing the whole entry first leaves every field not assigned here at zero, the neutral
    // value included. A test can call this again to replace the range that SetUp gave.
    void SetRange(float min, float max)
    {
        SParamInfoEntry entry;
        std::memset(&entry, 0, sizeof(entry));
        entry.info.mpType = MPT_FLOAT;
        entry.info.mpdMinValue = min;
        entry.info.mpdMaxValue = max;
        envelope.SetInfo(entry);
    }

    // A failed ASSERT in this helper returns from the helper alone. The test body goes on, with
    // the failure recorded.
    void Add(const MP_ENVELOPE_SEGMENT& s) { ASSERT_EQ(S_OK, envelope.AddSegments(&s, 1, kRate)); }

    CParamEnvelope envelope;
};

TEST_F(ParamEnvelopeTest, LinearSegmentAtItsMiddle)
{
    // The time is half of the segment, so x is 0.5 and the value is 0 + (1 - 0) * 0.5 = 0.5.
    Add(Segment(0, kSecond, 0.0f, 1.0f, MP_CURVE_LINEAR));
    envelope.Evaluate(kSecond / 2, kRate);
    const SEnvelopeState state = envelope.GetState();
    EXPECT_FLOAT_EQ(0.5f, state.value);
    // Slope is counted per sample, not per second: a rise of 1 over 44100 samples gives 1/44100. A
    // straight line has no second difference, yet curved is still set for it.
    EXPECT_DOUBLE_EQ(1.0 / 44100.0, state.slope);
    EXPECT_EQ(0.0, state.curvature);
    EXPECT_TRUE(state.curved);
    EXPECT_FALSE(state.set);
    EXPECT_FLOAT_EQ(0.5f, envelope.GetEffectiveValue());
}

// Square and inverse square: the value is the curve at x, the slope the change
// over one sample, the curvature the second difference over one sample.
TEST_F(ParamEnvelopeTest, SquareCurvesMatchTheirDifferences)
{
    // Both curves are tested at two positions, because their slope changes along the segment and
    // one position could match by chance.
    struct SRow
    {
        MP_CURVE_TYPE curve;
        double x;
    };
    const SRow rows[] = {{MP_CURVE_SQUARE, 0.25},
                         {MP_CURVE_SQUARE, 0.75},
                         {MP_CURVE_INVSQUARE, 0.25},
                         {MP_CURVE_INVSQUARE, 0.5}};
    const float from = 0.2f;
    const float to = 1.0f;
    const double n = 44100.0; // one second
    for (const SRow& row : rows)
    {
        SCOPED_TRACE(testing::Message() << "curve " << row.curve << " x " << row.x);
        CParamEnvelope e;
        SParamInfoEntry entry;
        std::memset(&entry, 0, sizeof(entry));
        // Only the maximum is assigned, so the cleared minimum makes the range [0, 10]. Both end
        // values, 0.2 and 1.0, lie inside it and clamping cannot distort the curve.
        entry.info.mpdMaxValue = 10.0f;
        e.SetInfo(entry);
        const MP_ENVELOPE_SEGMENT s = Segment(0, kSecond, from, to, row.curve);
        ASSERT_EQ(S_OK, e.AddSegments(&s, 1, kRate));
        // The x values are exact binary fractions, so the cast to whole time units loses nothing:
        // 0.25 of a second is exactly a quarter of kSecond.
        e.Evaluate(REFERENCE_TIME(row.x * double(kSecond)), kRate);

        const double d = double(to) - double(from);
        // An independent model of the expected curve. With d = 0.8, the square gives 0.2 + 0.8 *
        // 0.0625 = 0.25 at x = 0.25, and the inverse square gives 1.0 - 0.8 * 0.25 = 0.8 at x =
        // 0.5.
        auto curve = [&](double x)
        {
            if (row.curve == MP_CURVE_SQUARE)
                return double(from) + d * x * x;
            return double(to) - d * (1.0 - x) * (1.0 - x);
        };
        // One sample as a fraction of the segment. It is 1/44100 because the segment lasts exactly
        // one second; another length would need another n.
        const double h = 1.0 / n;
        const double expectedSlope = curve(row.x + h) - curve(row.x);
        // For these parabolas the second difference is the same at any x: 2 * d * h * h, about
        // 8.2e-10, positive for the square and negative for the inverse square. That size is why
        // the tolerance below has to be as small as 1e-14.
        const double expectedCurvature = curve(row.x + 2 * h) - 2 * curve(row.x + h) + curve(row.x);
        const SEnvelopeState state = e.GetState();
        EXPECT_NEAR(curve(row.x), state.value, 1e-6);
        EXPECT_NEAR(expectedSlope, state.slope, 1e-12);
        EXPECT_NEAR(expectedCurvature, state.curvature, 1e-14);
        EXPECT_TRUE(state.curved);
    }
}

TEST_F(ParamEnvelopeTest, SineSegmentLeavesSlopeAndClearsCurved)
{
    // The linear segment is evaluated first to leave a known nonzero slope behind. Without it, an
    // untouched slope and a slope reset to zero would look the same.
    Add(Segment(0, kSecond, 0.0f, 1.0f, MP_CURVE_LINEAR));
    envelope.Evaluate(kSecond / 2, kRate);
    const double linearSlope = envelope.GetState().slope;

    Add(Segment(kSecond, 2 * kSecond, 1.0f, 3.0f, MP_CURVE_SINE));
    // A quarter into the second segment, x is 0.25 and the value is 1 + 2 * (1 - 0.7071) / 2,
    // about 1.293.
    envelope.Evaluate(kSecond + kSecond / 4, kRate);
    const SEnvelopeState state = envelope.GetState();
    // (1 + sin((x - 1/2) pi)) / 2 is (1 - cos(pi x)) / 2
    const double expected = 1.0 + 2.0 * (1.0 - std::cos(3.14159265358979323846 * 0.25)) / 2.0;
    EXPECT_NEAR(expected, state.value, 1e-6);
    EXPECT_FALSE(state.curved);
    // The slope is a leftover of the linear segment and says nothing about the sine. Code that
    // reads slope or curvature has to look at curved first.
    EXPECT_EQ(linearSlope, state.slope);
}

TEST_F(ParamEnvelopeTest, JumpZeroLengthAfterEndAndBeforeStart)
{
    struct SRow
    {
        const char* what;
        MP_ENVELOPE_SEGMENT segment;
        REFERENCE_TIME time;
        float value;
    };
    // The cases where no ramp is running. The second row has a length of zero, so a position
    // within the segment cannot be found by dividing by the length. In the last row time 10 comes
    // before the start at 1000, so the value set beforehand remains.
    const SRow rows[] = {
        {"jump keeps the start value", Segment(0, kSecond, 2.0f, 4.0f, MP_CURVE_JUMP), kSecond / 2, 2.0f},
        {"zero length gives the start value", Segment(100, 100, 3.0f, 5.0f, MP_CURVE_LINEAR), 100, 3.0f},
        {"after the end gives the end value", Segment(0, 100, 3.0f, 5.0f, MP_CURVE_LINEAR), 500, 5.0f},
        {"before the first start keeps the value", Segment(1000, 2000, 3.0f, 5.0f, MP_CURVE_LINEAR), 10,
         7.0f},
    };
    for (const SRow& row : rows)
    {
        SCOPED_TRACE(row.what);
        CParamEnvelope e;
        SParamInfoEntry entry;
        std::memset(&entry, 0, sizeof(entry));
        entry.info.mpdMaxValue = 10.0f;
        e.SetInfo(entry);
        // 7 is different from every start and end value in the table, so the result shows whether
        // the segment or the set value supplied it.
        e.SetValue(7.0f);
        ASSERT_EQ(S_OK, e.AddSegments(&row.segment, 1, kRate));
        e.Evaluate(row.time, kRate);
        EXPECT_FLOAT_EQ(row.value, e.GetState().value);
        // Three of the rows use a linear segment, but its slope must not show, since the evaluated
        // time is not on a ramp.
        EXPECT_EQ(0.0, e.GetState().slope);
        EXPECT_EQ(0.0, e.GetState().curvature);
    }
}

TEST_F(ParamEnvelopeTest, SetValueWinsUntilASegmentIsEntered)
{
    // The segment starts after one second, which leaves a stretch of time before it where the set
    // value has to hold.
    Add(Segment(kSecond, 2 * kSecond, 0.0f, 1.0f, MP_CURVE_LINEAR));
    EXPECT_TRUE(envelope.SetValue(20.0f)); // clamped to the maximum
    EXPECT_FLOAT_EQ(10.0f, envelope.GetEffectiveValue());
    envelope.Evaluate(kSecond / 2, kRate); // before the segment
    EXPECT_FLOAT_EQ(10.0f, envelope.GetEffectiveValue());
    // Evaluating ahead of the first segment does not count as entering it, so the value still
    // belongs to SetValue.
    EXPECT_TRUE(envelope.GetState().set);
    // Halfway through the segment control passes to the envelope: set is cleared and the clamped
    // 10 gives way to 0.5.
    envelope.Evaluate(kSecond + kSecond / 2, kRate);
    EXPECT_FALSE(envelope.GetState().set);
    EXPECT_FLOAT_EQ(0.5f, envelope.GetEffectiveValue());
}

TEST_F(ParamEnvelopeTest, CaptureFreezesTheCurrentValue)
{
    // 0.3 differs from the 0.5 the envelope reaches, so a capture that went back to the set value
    // would be noticed.
    envelope.SetValue(0.3f);
    Add(Segment(0, kSecond, 0.0f, 1.0f, MP_CURVE_LINEAR));
    envelope.Evaluate(kSecond / 2, kRate);
    ASSERT_FLOAT_EQ(0.5f, envelope.GetEffectiveValue());

    // a capture begun while the envelope is in control keeps its value, not
    // the value set before
    EXPECT_FALSE(envelope.BeginCapture());
    // BeginCapture returned false and the effective value did not move. EndCapture below returns
    // true, where the value jumps from 0.5 to 0.75.
    EXPECT_FLOAT_EQ(0.5f, envelope.GetEffectiveValue());
    envelope.Evaluate(kSecond * 3 / 4, kRate);
    // During the capture the envelope goes on computing, so the state reaches 0.75 while the
    // effective value stays at 0.5. That is how the end of the capture can pick up the current
    // point of the curve at once.
    EXPECT_FLOAT_EQ(0.75f, envelope.GetState().value);
    EXPECT_FLOAT_EQ(0.5f, envelope.GetEffectiveValue());
    EXPECT_TRUE(envelope.EndCapture());
    EXPECT_FLOAT_EQ(0.75f, envelope.GetEffectiveValue());
}

TEST_F(ParamEnvelopeTest, SameSegmentTwiceLeavesOne)
{
    const MP_ENVELOPE_SEGMENT s = Segment(0, kSecond, 0.0f, 1.0f, MP_CURVE_LINEAR);
    Add(s);
    Add(s);
    // Duplicates are tested both against a segment already stored and between two entries of the
    // same call.
    const MP_ENVELOPE_SEGMENT pair[2] = {s, s};
    ASSERT_EQ(S_OK, envelope.AddSegments(pair, 2, kRate));
    EXPECT_EQ(1u, envelope.GetSegmentCount());
    // same start, different end: both stay
    Add(Segment(0, kSecond / 2, 0.0f, 1.0f, MP_CURVE_LINEAR));
    EXPECT_EQ(2u, envelope.GetSegmentCount());
}

TEST_F(ParamEnvelopeTest, SegmentsAreSortedByStart)
{
    // The starts are given as 300, 100, 200, so neither the order of the call nor its reverse
    // would pass as sorted.
    const MP_ENVELOPE_SEGMENT added[3] = {Segment(300, 400, 0, 1, MP_CURVE_LINEAR),
                                          Segment(100, 200, 0, 1, MP_CURVE_LINEAR),
                                          Segment(200, 300, 0, 1, MP_CURVE_LINEAR)};
    ASSERT_EQ(S_OK, envelope.AddSegments(added, 3, kRate));
    ASSERT_EQ(3u, envelope.GetSegmentCount());
    const REFERENCE_TIME starts[3] = {100, 200, 300};
    for (size_t i = 0; i < 3; ++i)
    {
        MP_ENVELOPE_SEGMENT s;
        ASSERT_TRUE(envelope.GetSegment(i, s));
        EXPECT_EQ(starts[i], s.rtStart);
    }
}

// New data that starts before the last evaluated time drops the segments that
// precede the one holding its start (the new segment itself, which starts
// there).
TEST_F(ParamEnvelopeTest, DataStartingInThePastDropsOlderSegments)
{
    // Segment b starts inside c, at 1200000. Whether a and c survive depends on which side of that
    // start the last evaluated time lies.
    const MP_ENVELOPE_SEGMENT a = Segment(0, 1000000, 0, 1, MP_CURVE_LINEAR);
    const MP_ENVELOPE_SEGMENT c = Segment(1000000, 2000000, 1, 2, MP_CURVE_LINEAR);
    const MP_ENVELOPE_SEGMENT b = Segment(1200000, 3000000, 2, 3, MP_CURVE_LINEAR);

    struct SRow
    {
        const char* what;
        REFERENCE_TIME evaluated;
        size_t left;
        REFERENCE_TIME firstStart;
    };
    // In the first row 1500000 is past the start of b, so a and c are dropped and b alone remains.
    // In the second row 1100000 has not reached it, so all three stay, although b overlaps c.
    const SRow rows[] = {{"start before the last evaluated time", 1500000, 1, 1200000},
                         {"start after the last evaluated time", 1100000, 3, 0}};
    for (const SRow& row : rows)
    {
        SCOPED_TRACE(row.what);
        CParamEnvelope e;
        SParamInfoEntry entry;
        std::memset(&entry, 0, sizeof(entry));
        entry.info.mpdMaxValue = 10.0f;
        e.SetInfo(entry);
        const MP_ENVELOPE_SEGMENT old[2] = {a, c};
        ASSERT_EQ(S_OK, e.AddSegments(old, 2, kRate));
        // This has to run between the two AddSegments calls, because it sets the last evaluated
        // time that the second call compares with.
        e.Evaluate(row.evaluated, kRate);
        ASSERT_EQ(S_OK, e.AddSegments(&b, 1, kRate));
        EXPECT_EQ(row.left, e.GetSegmentCount());
        MP_ENVELOPE_SEGMENT first;
        ASSERT_TRUE(e.GetSegment(0, first));
        EXPECT_EQ(row.firstStart, first.rtStart);
    }
}

TEST_F(ParamEnvelopeTest, FlushRemovesOverlappingSegments)
{
    const MP_ENVELOPE_SEGMENT added[3] = {Segment(0, 100, 0, 1, MP_CURVE_LINEAR),
                                          Segment(100, 200, 0, 1, MP_CURVE_LINEAR),
                                          Segment(200, 300, 0, 1, MP_CURVE_LINEAR)};
    ASSERT_EQ(S_OK, envelope.AddSegments(added, 3, kRate));
    envelope.Evaluate(150, kRate);
    ASSERT_EQ(150, envelope.GetLastEvaluatedTime());
    // [100, 200) overlaps the middle one only (ends touching do not overlap)
    envelope.Flush(100, 200);
    EXPECT_EQ(2u, envelope.GetSegmentCount());
    // Even a flush that leaves segments behind puts the last evaluated time back, here from 150 to
    // 0.
    EXPECT_EQ(0, envelope.GetLastEvaluatedTime());
    MP_ENVELOPE_SEGMENT s;
    // With the middle segment gone, index 1 is the one that was third, starting at 200.
    ASSERT_TRUE(envelope.GetSegment(1, s));
    EXPECT_EQ(200, s.rtStart);
}

TEST_F(ParamEnvelopeTest, FlushOfEverythingFreezesTheValue)
{
    Add(Segment(0, kSecond, 0.0f, 1.0f, MP_CURVE_LINEAR));
    envelope.Evaluate(kSecond / 4, kRate);
    ASSERT_FALSE(envelope.GetState().set);
    // The widest range there is, so it overlaps whatever is stored.
    envelope.Flush(std::numeric_limits<REFERENCE_TIME>::min(), std::numeric_limits<REFERENCE_TIME>::max());
    EXPECT_EQ(0u, envelope.GetSegmentCount());
    // With no segment left, the last envelope value of 0.25 becomes the set value. The parameter
    // therefore does not jump, and later calls to Evaluate find nothing that could change it.
    EXPECT_TRUE(envelope.GetState().set);
    EXPECT_FLOAT_EQ(0.25f, envelope.GetEffectiveValue());
    EXPECT_FALSE(envelope.Evaluate(kSecond / 2, kRate));
    EXPECT_FLOAT_EQ(0.25f, envelope.GetEffectiveValue());
}

TEST(ParamEnvelopeFind, Table)
{
    const MP_ENVELOPE_SEGMENT sorted[3] = {Segment(100, 200, 0, 1, MP_CURVE_LINEAR),
                                           Segment(200, 300, 0, 1, MP_CURVE_LINEAR),
                                           Segment(400, 500, 0, 1, MP_CURVE_LINEAR)};
    struct SRow
    {
        REFERENCE_TIME time;
        ptrdiff_t index;
    };
    // The result is the last segment that starts at or before the time, or -1 if there is none.
    // The segment's end plays no part: 350 lies in the gap after [200, 300) and still gives 1, and
    // 900 gives 2. A caller has to check the end itself.
    const SRow rows[] = {{50, -1}, {100, 0}, {150, 0}, {200, 1}, {350, 1},
                         {400, 2}, {499, 2}, {500, 2}, {900, 2}};
    for (const SRow& row : rows)
    {
        SCOPED_TRACE(testing::Message() << "time " << row.time);
        EXPECT_EQ(row.index, CParamEnvelope::FindSegment(sorted, 3, row.time));
    }
    EXPECT_EQ(-1, CParamEnvelope::FindSegment(sorted, 0, 100));
}

TEST(ParamEnvelopeRounding, Table)
{
    struct SRow
    {
        double value;
        int64_t rounded;
    };
    // Halves round away from zero, so 0.5 gives 1 and -0.5 gives -1. NaN becomes 0, and values
    // beyond the 64-bit range stop at its limits, since a plain cast of them would be undefined in
    // C++.
    const SRow rows[] = {{0.4, 0},
                         {0.5, 1},
                         {-0.5, -1},
                         {2.49, 2},
                         {std::nan(""), 0},
                         {1e300, std::numeric_limits<int64_t>::max()},
                         {-1e300, std::numeric_limits<int64_t>::min()}};
    for (const SRow& row : rows)
    {
        SCOPED_TRACE(testing::Message() << "value " << row.value);
        EXPECT_EQ(row.rounded, RoundToInt64(row.value));
    }
}

TEST_F(ParamEnvelopeTest, ChangeTimesAreRoundedFrames)
{
    // at 44100 Hz one time unit is 0.00441 frames: 113 units round to frame
    // 0, 114 units to frame 1
    Add(Segment(113, 114, 0, 1, MP_CURVE_LINEAR));
    // This segment starts at frame 22050 and ends at frame 44100.
    Add(Segment(kSecond / 2, kSecond, 0, 1, MP_CURVE_LINEAR));
    struct SRow
    {
        int64_t first;
        int64_t end;
        std::vector<int64_t> frames;
    };
    // Both the start and the end of a segment are change times, and the range takes in its first
    // frame but not its end. So [1, 22050) misses the change at 22050, and [0, 44100) misses the
    // one at 44100, which [22050, 44101) includes.
    const SRow rows[] = {{0, 2, {0, 1}},
                         {1, 22050, {1}},
                         {0, 44100, {0, 1, 22050}},
                         {22050, 44101, {22050, 44100}},
                         {44101, 90000, {}}};
    for (const SRow& row : rows)
    {
        SCOPED_TRACE(testing::Message() << "[" << row.first << ", " << row.end << ")");
        CChangeTimes times;
        ASSERT_TRUE(envelope.GatherChangeTimes(row.first, row.end, kRate, times));
        // Sorted before the comparison, so the test does not depend on the order in which the
        // segments are gathered.
        times.Sort();
        std::vector<int64_t> got(times.GetData(), times.GetData() + times.GetCount());
        EXPECT_EQ(row.frames, got);
    }
}

TEST(ParamEnvelopeChangeTimes, GrowsKeepingItsContents)
{
    CChangeTimes times;
    // The values go in from 100 down to 1, so after sorting index i must hold i + 1. A value lost
    // or damaged while the list grew would break that sequence.
    for (int64_t i = 0; i < 100; ++i)
        ASSERT_TRUE(times.Add(100 - i));
    ASSERT_EQ(100u, times.GetCount());
    times.Sort();
    for (size_t i = 0; i < times.GetCount(); ++i)
        EXPECT_EQ(int64_t(i) + 1, times[i]);
    // Clear empties the list but keeps its memory, so a list that is used again needs no new
    // allocation up to the same size.
    const size_t capacity = times.GetCapacity();
    times.Clear();
    EXPECT_EQ(0u, times.GetCount());
    EXPECT_EQ(capacity, times.GetCapacity());
}

// A count whose size in bytes or whose sum with the stored segments does not
// fit is refused before any segment is read.
TEST_F(ParamEnvelopeTest, CountsBeyondTheListsSizeAreRefused)
{
    const MP_ENVELOPE_SEGMENT s = Segment(0, kSecond, 0.0f, 1.0f, MP_CURVE_LINEAR);
    Add(s);
    // A segment holds two 64-bit times, so 2^62 of them need at least 2^66 bytes, which wraps in
    // 64 bits. In the next call the count plus the one stored segment wraps to 0. Just one segment
    // lies behind the pointer, so reading by the claimed count would run past it.
    EXPECT_EQ(E_OUTOFMEMORY, envelope.AddSegments(&s, uint64_t(1) << 62, kRate));
    EXPECT_EQ(E_OUTOFMEMORY, envelope.AddSegments(&s, ~uint64_t(0), kRate));
    EXPECT_EQ(1u, envelope.GetSegmentCount());
}

TEST_F(ParamEnvelopeTest, MissingSegmentsAndZeroRate)
{
    // A null pointer is an error only together with a count above zero; with a count of zero there
    // is nothing to read and the call succeeds.
    EXPECT_EQ(E_POINTER, envelope.AddSegments(nullptr, 2, kRate));
    EXPECT_EQ(S_OK, envelope.AddSegments(nullptr, 0, kRate));
    EXPECT_EQ(0u, envelope.GetSegmentCount());
    Add(Segment(0, kSecond, 0.0f, 1.0f, MP_CURVE_LINEAR));
    envelope.SetValue(0.0f);
    // At kRate this time would give 0.5. With a rate of zero Evaluate reports no change, and
    // gathering succeeds with an empty list, so a caller need not treat it as an error.
    EXPECT_FALSE(envelope.Evaluate(kSecond / 2, 0));
    CChangeTimes times;
    EXPECT_TRUE(envelope.GatherChangeTimes(0, 100000, 0, times));
    EXPECT_EQ(0u, times.GetCount());
}

} // namespace

// Segments at the ends of the time range: their lengths and the distances to
// them do not fit in 64 bits, yet adding, evaluating and gathering them stays
// defined (the sanitizers stop the test otherwise) and gives finite states.
TEST(ParamEnvelopeExtremeTimes, Table)
{
    constexpr REFERENCE_TIME kMax = std::numeric_limits<REFERENCE_TIME>::max();
    constexpr REFERENCE_TIME kMin = std::numeric_limits<REFERENCE_TIME>::min();
    struct SRow
    {
        REFERENCE_TIME start;
        REFERENCE_TIME end;
    };
    // From kMin to kMax is 2^64 - 1 units, and from kMin to 0 is 2^63, one more than a signed
    // 64-bit value holds. The short rows at either end put the evaluated time extremely far from
    // the segment, and the last row has no length at all.
    const SRow rows[] = {{kMin, kMax},     {0, kMax},        {kMin, 0},
                         {kMax - 5, kMax}, {kMin, kMin + 5}, {kMax, kMax}};
    const MP_CURVE_TYPE curves[] = {MP_CURVE_JUMP, MP_CURVE_LINEAR, MP_CURVE_SQUARE, MP_CURVE_INVSQUARE,
                                    MP_CURVE_SINE};
    const REFERENCE_TIME times[] = {kMin, kMin + 1, 0, kMax - 1, kMax};
    for (const SRow& row : rows)
        for (MP_CURVE_TYPE curve : curves)
        {
            SCOPED_TRACE(testing::Message() << row.start << ".." << row.end << " curve " << curve);
            CParamEnvelope envelope;
            SParamInfoEntry entry;
            std::memset(&entry, 0, sizeof(entry));
            entry.info.mpdMinValue = -10.0f;
            entry.info.mpdMaxValue = 10.0f;
            envelope.SetInfo(entry);
            const MP_ENVELOPE_SEGMENT s = Segment(row.start, row.end, -1.0f, 1.0f, curve);
            ASSERT_EQ(S_OK, envelope.AddSegments(&s, 1, kRate));
            for (REFERENCE_TIME t : times)
            {
                envelope.Evaluate(t, kRate);
                // added again after evaluating: the earliest start is rounded
                // to a whole sample against the last evaluated time
                ASSERT_EQ(S_OK, envelope.AddSegments(&s, 1, kRate));
                const SEnvelopeState state = envelope.GetState();
                EXPECT_TRUE(std::isfinite(state.value));
                EXPECT_TRUE(std::isfinite(state.slope));
                EXPECT_TRUE(std::isfinite(state.curvature));
            }
            CChangeTimes changes;
            EXPECT_TRUE(envelope.GatherChangeTimes(kMin, kMax, kRate, changes));
            // The same segment was added once before the loop and again after each evaluation, and
            // it must still be stored once.
            EXPECT_EQ(1u, envelope.GetSegmentCount());
        }
}
