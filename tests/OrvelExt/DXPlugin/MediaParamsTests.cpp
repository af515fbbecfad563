/*
 * Drives the automation object through its parameter, envelope and callback interfaces and checks
 * what it stores, whom it notifies and what it tells the host. The base fixture creates one object
 * over six parameters, and a derived fixture adds a host callback. Most envelope tests follow one
 * path: segments go in with times in 100-nanosecond units, ApplyAutomation evaluates them at a
 * frame position, and GetParam reads the result. Frame positions become times through the sample
 * rate, 44100 at the start, so frame 22050 is half a second. The last group covers host calls put
 * off while a lock is held, and two threads working on the envelopes at once.
 */
#include "OrvelExt/DXPlugin/MediaParams.h"

#include <gtest/gtest.h>

#include "MediaParamsTestSupport.h"

#include "OrvelExt/DXPlugin/DXPlugProcessor.h"

#include "Orvel/DataModel/Objects/ParamInfo.h"

#include <atomic>
#include <limits>
#include <string>
#include <thread>

namespace
{

using namespace OrvelExt::DXPlugin;
using namespace OrvelExt::DXPlugin::Testing;
using Orvel::DataModel::Objects::eParamContinuous;
using Orvel::DataModel::Objects::eParamInteger;
using Orvel::DataModel::Objects::eParamSwitch;
using Orvel::DataModel::Objects::eParamTrigger;

// Three block inputs (a switch, a whole number, a continuous gain) and two
// outputs (a meter and a trigger): host parameters 0 "Bypass", 1..3 inputs,
// 4..5 outputs.
class MediaParamsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        FillInfos(inputs, {{eParamSwitch, 0.0f, 1.0f, 1.0f, "Enable", nullptr},
                           {eParamInteger, 1.0f, 8.0f, 2.0f, "Order", ""},
                           {eParamContinuous, -24.0f, 24.0f, 0.5f, "Gain", "dB"}});
        FillInfos(outputs, {{eParamContinuous, -60.0f, 0.0f, -60.0f, "Level", "dB"},
                            {eParamTrigger, 0.0f, 1.0f, 0.0f, "Clip", nullptr}});
        ASSERT_EQ(S_OK, CMediaParams::Create(&outer, &owner, &inputs, &outputs, &params));
        // Drops anything reported during creation, so each test sees only the notifications it
        // causes itself.
        owner.notified.clear();
        owner.notifications = 0;
    }

    void TearDown() override
    {
        if (params)
        {
            // Create hands over one hold. Zero here shows that it was the last one, so a test that
            // leaks a hold fails.
            EXPECT_EQ(0u, params->ReleaseHold());
        }
    }

    float Get(DWORD index)
    {
        // Lies outside the range of each parameter in the fixture, so a call that returns S_OK
        // without writing the value is noticed.
        MP_DATA value = -1000.0f;
        EXPECT_EQ(S_OK, params->GetParam(index, &value));
        return value;
    }

    Orvel::Audio::DSP::CParamsInfoCollection inputs;
    Orvel::Audio::DSP::CParamsInfoCollection outputs;
    CFakeOuter outer;
    CFakeOwner owner;
    CMediaParams* params = nullptr;
};

TEST_F(MediaParamsTest, ParameterTable)
{
    DWORD count = 0;
    ASSERT_EQ(S_OK, params->GetParamCount(&count));
    // One "Bypass" plus three inputs and two outputs. The input count of four includes "Bypass",
    // so the outputs start at index 4.
    EXPECT_EQ(6u, count);
    EXPECT_EQ(4u, params->GetInputCount());

    struct SRow
    {
        MP_TYPE type;
        MP_CAPS caps;
        float min, max, neutral;
        const char* unit;
        const char* label;
    };
    // The switch and the trigger both become MPT_BOOL with caps 1, while the whole number and the
    // continuous values get 15. Output labels gain the "OUT:" prefix, and a null unit reads back
    // as empty just like an empty one.
    const SRow rows[] = {{MPT_BOOL, 1, 0.0f, 1.0f, 0.0f, "", "Bypass"},
                         {MPT_BOOL, 1, 0.0f, 1.0f, 1.0f, "", "Enable"},
                         {MPT_INT, 15, 1.0f, 8.0f, 2.0f, "", "Order"},
                         {MPT_FLOAT, 15, -24.0f, 24.0f, 0.5f, "dB", "Gain"},
                         {MPT_FLOAT, 15, -60.0f, 0.0f, -60.0f, "dB", "OUT:Level"},
                         {MPT_BOOL, 1, 0.0f, 1.0f, 0.0f, "", "OUT:Clip"}};
    for (DWORD k = 0; k < 6; ++k)
    {
        SCOPED_TRACE(testing::Message() << "parameter " << k);
        const SRow& row = rows[k];
        MP_PARAMINFO info;
        ASSERT_EQ(S_OK, params->GetParamInfo(k, &info));
        EXPECT_EQ(row.type, info.mpType);
        EXPECT_EQ(row.caps, info.mopCaps);
        EXPECT_EQ(row.min, info.mpdMinValue);
        EXPECT_EQ(row.max, info.mpdMaxValue);
        EXPECT_EQ(row.neutral, info.mpdNeutralValue);
        EXPECT_EQ(ToU16(row.unit), FromWide(info.szUnitText));
        EXPECT_EQ(ToU16(row.label), FromWide(info.szLabel));
        // every value starts at its neutral value, set directly
        EXPECT_EQ(row.neutral, Get(k));
        EXPECT_TRUE(params->GetEnvelope(k).GetState().set);
    }
}

TEST_F(MediaParamsTest, LongTextsAreCut)
{
    // Forty characters are more than a label holds: 31 are kept, followed by the terminator.
    const std::string longName(40, 'n');
    Orvel::Audio::DSP::CParamsInfoCollection in;
    Orvel::Audio::DSP::CParamsInfoCollection out;
    FillInfos(
        in, {{eParamContinuous, 0.0f, 1.0f, 0.0f, longName.c_str(), "a very long unit text of many words"}});
    FillInfos(out, {{eParamContinuous, 0.0f, 1.0f, 0.0f, longName.c_str(), nullptr}});
    CMediaParams* other = nullptr;
    ASSERT_EQ(S_OK, CMediaParams::Create(&outer, &owner, &in, &out, &other));
    MP_PARAMINFO info;
    ASSERT_EQ(S_OK, other->GetParamInfo(1, &info));
    EXPECT_EQ(ToU16(longName.substr(0, 31).c_str()), FromWide(info.szLabel));
    EXPECT_EQ(ToU16("a very long unit text of many w"), FromWide(info.szUnitText));
    ASSERT_EQ(S_OK, other->GetParamInfo(2, &info));
    // The prefix counts towards the 31 characters, so "OUT:" leaves room for 27 of the name.
    EXPECT_EQ(ToU16(("OUT:" + longName).substr(0, 31).c_str()), FromWide(info.szLabel));
    EXPECT_EQ(0u, other->ReleaseHold());
}

TEST(MediaParamsText, AnsiToUtf16CutsAndTerminates)
{
    struct SRow
    {
        const char* text;
        int capacity;
        const char* expected;
    };
    const SRow rows[] = {
        {"Gain", 32, "Gain"}, {"Gain", 3, "Ga"}, {"", 32, ""}, {nullptr, 32, ""}, {"Gain", 1, ""}};
    for (const SRow& row : rows)
    {
        SCOPED_TRACE(testing::Message() << "capacity " << row.capacity);
        WCHAR out[32];
        // Filled with a visible character, so a missing terminator would make the text read back
        // too long.
        for (WCHAR& c : out)
            c = WCHAR('x');
        const int n = AnsiToUtf16(row.text, out, row.capacity);
        // The returned length leaves out the terminator: "Gain" with capacity 3 gives "Ga" and 2,
        // and capacity 1 has room for the terminator alone.
        EXPECT_EQ(int(std::string(row.expected).size()), n);
        EXPECT_EQ(ToU16(row.expected), FromWide(out));
    }
}

TEST_F(MediaParamsTest, ParamTextIsLabelAndUnitWithTerminators)
{
    struct SRow
    {
        DWORD index;
        std::u16string text;
    };
    // The lengths are given because the constructor would otherwise stop at the first zero. "Gain"
    // is 4 + 1 + 2 + 1 = 8 units; "Bypass" has an empty unit, so its label is followed by two
    // terminators, 8 units as well.
    const SRow rows[] = {{0, std::u16string(u"Bypass\0\0", 8)},
                         {3, std::u16string(u"Gain\0dB\0", 8)},
                         {4, std::u16string(u"OUT:Level\0dB\0", 13)}};
    for (const SRow& row : rows)
    {
        SCOPED_TRACE(testing::Message() << "parameter " << row.index);
        WCHAR* text = nullptr;
        ASSERT_EQ(S_OK, params->GetParamText(row.index, &text));
        ASSERT_NE(nullptr, text);
        // Compared by count, since a comparison that stopped at the first zero would never reach
        // the unit.
        EXPECT_EQ(row.text, FromWide(text, row.text.size()));
        // The text is allocated for the caller, who frees it with the COM task allocator.
        CoTaskMemFree(text);
    }
}

TEST_F(MediaParamsTest, BadIndexesAndMissingPointers)
{
    // The first index past the table, which holds 0 to 5.
    const DWORD bad = 6;
    MP_DATA value = 0.0f;
    MP_PARAMINFO info;
    WCHAR* text = nullptr;
    MP_ENVELOPE_SEGMENT s = Segment(0, kSecond, 0.0f, 1.0f, MP_CURVE_LINEAR);
    EXPECT_EQ(E_INVALIDARG, params->GetParam(bad, &value));
    EXPECT_EQ(E_INVALIDARG, params->SetParam(bad, 0.0f));
    EXPECT_EQ(E_INVALIDARG, params->AddEnvelope(bad, 1, &s));
    EXPECT_EQ(E_INVALIDARG, params->FlushEnvelope(bad, 0, 10));
    // The index is good here; the call is refused because the start lies after the end.
    EXPECT_EQ(E_INVALIDARG, params->FlushEnvelope(0, 10, 0));
    EXPECT_EQ(E_INVALIDARG, params->GetParamInfo(bad, &info));
    EXPECT_EQ(E_INVALIDARG, params->GetParamText(bad, &text));
    GUID format;
    // Only one time format exists, so index 1 is already out of range.
    EXPECT_EQ(E_INVALIDARG, params->GetSupportedTimeFormat(1, &format));

    EXPECT_EQ(E_POINTER, params->GetParam(0, nullptr));
    EXPECT_EQ(E_POINTER, params->GetParamInfo(0, nullptr));
    EXPECT_EQ(E_POINTER, params->GetParamText(0, nullptr));
    EXPECT_EQ(E_POINTER, params->GetParamCount(nullptr));
    EXPECT_EQ(E_POINTER, params->GetNumTimeFormats(nullptr));
    EXPECT_EQ(E_POINTER, params->GetSupportedTimeFormat(0, nullptr));
    EXPECT_EQ(E_POINTER, params->GetCurrentTimeFormat(nullptr, nullptr));
    // the segment memory cannot be probed: a missing array is refused
    EXPECT_EQ(E_POINTER, params->AddEnvelope(1, 3, nullptr));
    // With a count of zero there is nothing to read, so the missing array is accepted and no
    // segment appears.
    EXPECT_EQ(S_OK, params->AddEnvelope(1, 0, nullptr));
    EXPECT_EQ(0u, params->GetEnvelope(1).GetSegmentCount());
    // Neither the refused calls nor the empty one may reach the owner.
    EXPECT_EQ(0, owner.notifications.load());
}

TEST_F(MediaParamsTest, CreateRefusesMissingArguments)
{
    // Starts as a non-null pointer that is never followed, so the null check after the first call
    // proves that a failing Create clears the result.
    CMediaParams* other = reinterpret_cast<CMediaParams*>(&outer);
    EXPECT_EQ(E_POINTER, CMediaParams::Create(nullptr, &owner, &inputs, &outputs, &other));
    EXPECT_EQ(nullptr, other);
    EXPECT_EQ(E_POINTER, CMediaParams::Create(&outer, nullptr, &inputs, &outputs, &other));
    EXPECT_EQ(E_POINTER, CMediaParams::Create(&outer, &owner, nullptr, &outputs, &other));
    EXPECT_EQ(E_POINTER, CMediaParams::Create(&outer, &owner, &inputs, nullptr, &other));
    EXPECT_EQ(E_POINTER, CMediaParams::Create(&outer, &owner, &inputs, &outputs, nullptr));
}

TEST_F(MediaParamsTest, TimeFormats)
{
    DWORD n = 0;
    ASSERT_EQ(S_OK, params->GetNumTimeFormats(&n));
    EXPECT_EQ(1u, n);
    GUID format{};
    ASSERT_EQ(S_OK, params->GetSupportedTimeFormat(0, &format));
    EXPECT_TRUE(IsSameGuid(kGUID_TIME_REFERENCE, format));
    // Cleared so that the next check cannot pass on the value left by the call before.
    format = GUID{};
    MP_TIMEDATA data = 5;
    ASSERT_EQ(S_OK, params->GetCurrentTimeFormat(&format, &data));
    EXPECT_TRUE(IsSameGuid(kGUID_TIME_REFERENCE, format));
    // {93AD712B-DAA0-4FFE-BC81-B0CE500FCDD9}
    const GUID reference = {0x93AD712B, 0xDAA0, 0x4FFE, {0xBC, 0x81, 0xB0, 0xCE, 0x50, 0x0F, 0xCD, 0xD9}};
    EXPECT_EQ(S_OK, params->SetTimeFormat(reference, 0));
    GUID other = reference;
    // A single flipped bit is enough for the format to be refused.
    other.Data1 ^= 1;
    EXPECT_EQ(E_INVALIDARG, params->SetTimeFormat(other, 0));
}

TEST_F(MediaParamsTest, EveryQueryGoesToTheOuterObject)
{
    void* object = nullptr;
    // IUnknown too: the outer object's identity, not this object's
    EXPECT_EQ(E_NOINTERFACE, params->QueryInterface(kIID_IUnknown, &object));
    EXPECT_EQ(1, outer.queries);
    EXPECT_TRUE(IsSameGuid(kIID_IUnknown, outer.lastQuery));
    // The outer object refused the query, so its count stays where it was.
    EXPECT_EQ(1, outer.references.load());

    // The second interface of the object delegates in the same way, so a query on either one ends
    // at the same outer object.
    EXPECT_EQ(E_NOINTERFACE, params->GetMediaParamInfo()->QueryInterface(kIID_IMediaParams, &object));
    EXPECT_EQ(2, outer.queries);
    EXPECT_TRUE(IsSameGuid(kIID_IMediaParams, outer.lastQuery));
    EXPECT_EQ(E_POINTER, params->QueryInterface(kIID_IUnknown, nullptr));
}

TEST_F(MediaParamsTest, SetParamClampsAndNotifiesChanges)
{
    struct SRow
    {
        DWORD index;
        float set;
        float stored;
        bool notified;
    };
    // The rows run in order on one object, and each starts from the value the last one left.
    // Parameter 3 goes from 0.5 to 24 when 30 is set; setting 24 again is no change and stays
    // silent. Parameter 4 starts at -60, so -100 is limited to the value it already has and nobody
    // is notified.
    const SRow rows[] = {{3, 30.0f, 24.0f, true},  {3, 24.0f, 24.0f, false}, {3, -30.0f, -24.0f, true},
                         {2, 3.0f, 3.0f, true},    {0, 2.5f, 1.0f, true},    {4, -100.0f, -60.0f, false},
                         {4, -12.0f, -12.0f, true}};
    for (const SRow& row : rows)
    {
        SCOPED_TRACE(testing::Message() << "parameter " << row.index << " set " << row.set);
        owner.notified.clear();
        EXPECT_EQ(S_OK, params->SetParam(row.index, row.set));
        EXPECT_EQ(row.stored, Get(row.index));
        // The comparison is between the stored values before and after limiting, so a request that
        // differs from the old value can still count as no change.
        EXPECT_EQ(row.notified ? std::vector<uint32_t>{row.index} : std::vector<uint32_t>{}, owner.notified);
    }
}

// A NaN has no place in any range: SetParam, the callback face and
// AddEnvelope refuse it, and nothing changes (the block would otherwise turn
// every output sample into NaN while the value holds).
TEST_F(MediaParamsTest, NaNValuesAreRefused)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // A known value other than the neutral 0.5, so a refused call that reset the parameter would
    // show too.
    ASSERT_EQ(S_OK, params->SetParam(3, 5.0f));
    owner.notified.clear();
    EXPECT_EQ(E_INVALIDARG, params->SetParam(3, nan));
    EXPECT_EQ(5.0f, Get(3));
    EXPECT_TRUE(owner.notified.empty());

    DWORD index = 3;
    MP_DATA value = nan;
    EXPECT_EQ(E_INVALIDARG, params->ParamsChanged(&index, 1, &value));
    EXPECT_EQ(5.0f, Get(3));

    struct SRow
    {
        float from;
        float to;
    };
    const SRow rows[] = {{nan, 1.0f}, {1.0f, nan}, {nan, nan}};
    for (const SRow& row : rows)
    {
        SCOPED_TRACE(testing::Message() << row.from << " to " << row.to);
        // The first segment is valid and only the second carries the NaN. The zero counts below
        // show that the whole array is checked before any of it is added.
        MP_ENVELOPE_SEGMENT segments[2] = {Segment(0, kSecond, 0.0f, 1.0f, MP_CURVE_LINEAR),
                                           Segment(kSecond, 2 * kSecond, row.from, row.to, MP_CURVE_LINEAR)};
        EXPECT_EQ(E_INVALIDARG, params->AddEnvelope(3, 2, segments));
        // The index 0xFFFFFFFF addresses all parameters, and that path must refuse the array as
        // well.
        EXPECT_EQ(E_INVALIDARG, params->AddEnvelope(0xFFFFFFFFu, 2, segments));
        for (DWORD k = 0; k < 6; ++k)
            EXPECT_EQ(0u, params->GetEnvelope(k).GetSegmentCount()) << "parameter " << k;
    }
}

// Segment values beyond a parameter's range reach the block limited to it, as
// set values do; infinite ones too.
TEST_F(MediaParamsTest, EnvelopeValuesAreLimitedToTheRange)
{
    const float inf = std::numeric_limits<float>::infinity();
    struct SRow
    {
        float from;
        float to;
        MP_CURVE_TYPE curve;
        float atStart;
        float atMiddle;
        // Change per frame at the middle of the segment. The full range of 48 over one second
        // gives 48 / 44100 for the straight line. For the square curve it is the step to the next
        // frame: with h = 1 / 44100, (0.5 + h)² - 0.5² = h(1 + h), times -48.
        double slope;
    };
    // parameter 3: -24..24; one second at 44100 Hz
    const SRow rows[] = {{1e30f, 1e30f, MP_CURVE_JUMP, 24.0f, 24.0f, 0.0},
                         {-inf, inf, MP_CURVE_LINEAR, -24.0f, 0.0f, 48.0 / 44100.0},
                         {-1e30f, 0.0f, MP_CURVE_LINEAR, -24.0f, -12.0f, 24.0 / 44100.0},
                         {inf, -inf, MP_CURVE_SQUARE, 24.0f, 12.0f, (1.0 + 1.0 / 44100.0) * -48.0 / 44100.0}};
    for (const SRow& row : rows)
    {
        SCOPED_TRACE(testing::Message() << row.from << " to " << row.to << " curve " << row.curve);
        // Removes the segment of the previous row, so each row is evaluated alone.
        ASSERT_EQ(S_OK, params->FlushEnvelope(3, 0, 4 * kSecond));
        MP_ENVELOPE_SEGMENT s = Segment(0, kSecond, row.from, row.to, row.curve);
        ASSERT_EQ(S_OK, params->AddEnvelope(3, 1, &s));
        ASSERT_EQ(S_OK, params->ApplyAutomation(0));
        EXPECT_FLOAT_EQ(row.atStart, Get(3));
        ASSERT_EQ(S_OK, params->ApplyAutomation(22050));
        // The limits apply to the end points before the curve is drawn: -inf to inf runs from -24
        // to 24 and passes 0 at the middle. The falling square curve is at 24 - 48 * 0.25 = 12
        // there.
        EXPECT_FLOAT_EQ(row.atMiddle, Get(3));
        EXPECT_DOUBLE_EQ(row.slope, params->GetEnvelope(3).GetState().slope);
        // One second past the end of the segment, the value stays at the limited end value.
        ASSERT_EQ(S_OK, params->ApplyAutomation(2 * 44100));
        // A negative end may stand for -24 here because the only negative end in the table is
        // -inf.
        EXPECT_FLOAT_EQ(row.to < 0.0f ? -24.0f : (row.to > 24.0f ? 24.0f : row.to), Get(3));
    }
}

TEST_F(MediaParamsTest, LinearEnvelopeThroughTheStream)
{
    // The envelope passes 0.5 at its middle, which is also the neutral value. Without this start
    // from 0 the evaluation would change nothing and the notification expected below would not
    // come.
    ASSERT_EQ(S_OK, params->SetParam(3, 0.0f));
    owner.notified.clear();
    MP_ENVELOPE_SEGMENT s = Segment(0, kSecond, 0.0f, 1.0f, MP_CURVE_LINEAR);
    ASSERT_EQ(S_OK, params->AddEnvelope(3, 1, &s));
    ASSERT_EQ(44100u, params->GetSampleRate());
    ASSERT_EQ(S_OK, params->ApplyAutomation(22050));
    EXPECT_EQ(std::vector<uint32_t>{3}, owner.notified);
    EXPECT_FLOAT_EQ(0.5f, Get(3));
    const SEnvelopeState state = params->GetEnvelope(3).GetState();
    // A rise of 1 over one second, told as the change per frame.
    EXPECT_DOUBLE_EQ(1.0 / 44100.0, state.slope);
    // Frame 22050 at 44100 Hz is half a second, or 5000000 time units.
    EXPECT_EQ(5000000, params->GetEnvelope(3).GetLastEvaluatedTime());
    // the same position again changes nothing
    owner.notified.clear();
    ASSERT_EQ(S_OK, params->ApplyAutomation(22050));
    EXPECT_TRUE(owner.notified.empty());
    // at 48000 Hz the middle is frame 24000
    ASSERT_TRUE(params->SetSampleRate(48000));
    // A rate of zero is refused and the rate set before stays in force.
    EXPECT_FALSE(params->SetSampleRate(0));
    EXPECT_EQ(48000u, params->GetSampleRate());
    // The position may move backwards. Frame 12000 at 48000 Hz is a quarter second, so the linear
    // envelope gives 0.25; at the old rate it would have been about 0.27.
    ASSERT_EQ(S_OK, params->ApplyAutomation(12000));
    EXPECT_FLOAT_EQ(0.25f, Get(3));
}

TEST_F(MediaParamsTest, EnvelopeOnAllParameters)
{
    MP_ENVELOPE_SEGMENT s = Segment(0, kSecond, 0.0f, 1.0f, MP_CURVE_JUMP);
    ASSERT_EQ(S_OK, params->AddEnvelope(0xFFFFFFFFu, 1, &s));
    for (DWORD k = 0; k < 6; ++k)
        EXPECT_EQ(1u, params->GetEnvelope(k).GetSegmentCount());
    // Adding the same stretch of time again replaces what was there, so the count stays at one
    // instead of growing to two.
    ASSERT_EQ(S_OK, params->AddEnvelope(0xFFFFFFFFu, 1, &s));
    EXPECT_EQ(1u, params->GetEnvelope(5).GetSegmentCount());
}

TEST_F(MediaParamsTest, FlushAllFreezesEveryParameterAtItsCurrentValue)
{
    // Parameter 3 gets both segments, while parameter 1 gets only the first, since its call passes
    // a count of one.
    MP_ENVELOPE_SEGMENT s[2] = {Segment(0, kSecond, 0.0f, 1.0f, MP_CURVE_LINEAR),
                                Segment(kSecond, 2 * kSecond, 1.0f, 0.0f, MP_CURVE_LINEAR)};
    ASSERT_EQ(S_OK, params->AddEnvelope(3, 2, s));
    ASSERT_EQ(S_OK, params->AddEnvelope(1, 1, s));
    ASSERT_EQ(S_OK, params->ApplyAutomation(11025)); // a quarter second
    const float before3 = Get(3);
    const float before1 = Get(1);
    ASSERT_FLOAT_EQ(0.25f, before3);
    // The widest possible pair of times flushes everything, so the flush has to cope with the
    // extreme values without overflowing.
    ASSERT_EQ(S_OK, params->FlushEnvelope(0xFFFFFFFFu, std::numeric_limits<REFERENCE_TIME>::min(),
                                          std::numeric_limits<REFERENCE_TIME>::max()));
    for (DWORD k = 0; k < 6; ++k)
        EXPECT_EQ(0u, params->GetEnvelope(k).GetSegmentCount());
    owner.notified.clear();
    // Three quarters of a second, where the flushed envelope would have given 0.75. The value must
    // stay at the 0.25 it had when the flush came.
    ASSERT_EQ(S_OK, params->ApplyAutomation(33075));
    EXPECT_TRUE(owner.notified.empty());
    EXPECT_EQ(before3, Get(3));
    EXPECT_EQ(before1, Get(1));
    CChangeTimes times;
    ASSERT_EQ(S_OK, params->GatherChangeTimes(0, 1000000, times));
    // With all segments gone there is no time left at which a value could change.
    EXPECT_EQ(0u, times.GetCount());
}

TEST_F(MediaParamsTest, ChangeTimesOfEveryEnvelopeSorted)
{
    MP_ENVELOPE_SEGMENT a = Segment(kSecond / 2, kSecond, 0.0f, 1.0f, MP_CURVE_LINEAR);
    MP_ENVELOPE_SEGMENT b = Segment(kSecond / 4, kSecond / 2, 0.0f, 1.0f, MP_CURVE_LINEAR);
    ASSERT_EQ(S_OK, params->AddEnvelope(3, 1, &a));
    // Added after the later envelope on purpose: the result must be ordered by time, not by the
    // order of the calls or by parameter index.
    ASSERT_EQ(S_OK, params->AddEnvelope(2, 1, &b));
    CChangeTimes times;
    ASSERT_EQ(S_OK, params->GatherChangeTimes(0, 44100, times));
    std::vector<int64_t> got(times.GetData(), times.GetData() + times.GetCount());
    // The envelopes change at frames 11025 and 22050, and at 22050 and 44100. A frame shared by
    // two envelopes is listed twice, and 44100 is missing because the end of the asked range is
    // not part of it.
    EXPECT_EQ((std::vector<int64_t>{11025, 22050, 22050}), got);
    // the list is emptied first
    ASSERT_EQ(S_OK, params->GatherChangeTimes(22051, 44101, times));
    got.assign(times.GetData(), times.GetData() + times.GetCount());
    // The range now ends one frame later, so 44100 is in, and the entries of the first call are
    // gone.
    EXPECT_EQ((std::vector<int64_t>{44100}), got);
}

// The callback face: the editor's begin, change and end reach the host as the
// same three calls.
class MediaParamsCallbackTest : public MediaParamsTest
{
protected:
    void SetUp() override
    {
        MediaParamsTest::SetUp();
        ASSERT_EQ(S_OK, params->SetUICallback(&host));
        // Setting the callback takes exactly one reference.
        ASSERT_EQ(1, host.references.load());
    }

    void TearDown() override
    {
        MediaParamsTest::TearDown();
        // The base tear-down has released the last hold, so the pointer must not be used again.
        // The count below then shows that the object gave back its reference to the host callback.
        params = nullptr;
        EXPECT_EQ(0, host.references.load());
    }

    CFakeHostCallback host;
};

TEST_F(MediaParamsCallbackTest, BeginChangeAndEndAreForwarded)
{
    DWORD index = 3;
    MP_DATA value = 12.0f;
    IMediaParamsUICallback* face = params->GetUICallback();
    ASSERT_EQ(S_OK, face->ParamsBeginCapture(&index, 1, &value));
    EXPECT_TRUE(params->GetEnvelope(3).GetState().captured);
    ASSERT_EQ(S_OK, face->ParamsChanged(&index, 1, &value));
    EXPECT_EQ(12.0f, Get(3));
    // By now the change has asked the owner for one refresh, and the begin before it for none.
    EXPECT_EQ(1, owner.refreshes.load());
    ASSERT_EQ(S_OK, face->ParamsEndCapture(&index, 1, &value));
    EXPECT_FALSE(params->GetEnvelope(3).GetState().captured);

    ASSERT_EQ(3u, host.calls.size());
    const char kinds[3] = {'b', 'c', 'e'};
    for (size_t i = 0; i < 3; ++i)
    {
        SCOPED_TRACE(testing::Message() << "call " << i);
        EXPECT_EQ(kinds[i], host.calls[i].kind);
        EXPECT_EQ(std::vector<DWORD>{3}, host.calls[i].indices);
    }
}

// Capture separates two values: the envelope goes on being evaluated underneath, while readers get
// the value held by the user.
TEST_F(MediaParamsCallbackTest, CaptureKeepsTheCapturedValueWhileEnvelopesRun)
{
    MP_ENVELOPE_SEGMENT s = Segment(0, kSecond, 0.0f, 1.0f, MP_CURVE_LINEAR);
    ASSERT_EQ(S_OK, params->AddEnvelope(3, 1, &s));
    DWORD index = 3;
    MP_DATA value = 0.8f;
    ASSERT_EQ(S_OK, params->ParamsBeginCapture(&index, 1, &value));
    ASSERT_EQ(S_OK, params->ParamsChanged(&index, 1, &value));
    ASSERT_EQ(S_OK, params->ApplyAutomation(22050));
    // The envelope itself has moved to 0.5 at half a second, although GetParam still returns the
    // captured 0.8.
    EXPECT_FLOAT_EQ(0.5f, params->GetEnvelope(3).GetState().value);
    EXPECT_FLOAT_EQ(0.8f, Get(3));
    ASSERT_EQ(S_OK, params->ApplyAutomation(33075));
    EXPECT_FLOAT_EQ(0.8f, Get(3));
    ASSERT_EQ(S_OK, params->ParamsEndCapture(&index, 1, &value));
    // Ending the capture shows the envelope's last evaluated value at once, 0.75 from frame 33075,
    // with no further evaluation. The 0.8 passed along with the end is not stored.
    EXPECT_FLOAT_EQ(0.75f, Get(3));
}

TEST_F(MediaParamsCallbackTest, BadIndexFailsAndIsNotForwarded)
{
    // Index 2 is good and 9 is past the table. Begin and end carry on with the good index and
    // report failure at the end, so a capture begun by a failing call can be ended by another one.
    DWORD indices[2] = {2, 9};
    MP_DATA values[2] = {4.0f, 1.0f};
    EXPECT_EQ(E_FAIL, params->ParamsBeginCapture(indices, 2, values));
    EXPECT_TRUE(params->GetEnvelope(2).GetState().captured);
    EXPECT_EQ(E_FAIL, params->ParamsEndCapture(indices, 2, values));
    EXPECT_FALSE(params->GetEnvelope(2).GetState().captured);
    // changes stop at the first bad index
    DWORD changed[3] = {2, 9, 3};
    MP_DATA changedValues[3] = {4.0f, 1.0f, 5.0f};
    EXPECT_EQ(E_INVALIDARG, params->ParamsChanged(changed, 3, changedValues));
    // The entry before the bad index has taken effect and the one after it has not, so parameter 3
    // keeps its neutral 0.5. A failing change is therefore not undone.
    EXPECT_EQ(4.0f, Get(2));
    EXPECT_EQ(0.5f, Get(3));
    // The host hears nothing of a failed call, not even of the entries that were applied.
    EXPECT_TRUE(host.calls.empty());
    EXPECT_EQ(E_POINTER, params->ParamsChanged(nullptr, 1, values));
    EXPECT_EQ(E_POINTER, params->ParamsBeginCapture(nullptr, 1, values));
}

TEST_F(MediaParamsCallbackTest, ReplacingTheHostCallback)
{
    CFakeHostCallback second;
    ASSERT_EQ(S_OK, params->SetUICallback(&second));
    // The old callback is released as soon as the new one is set; the object holds at most one.
    EXPECT_EQ(0, host.references.load());
    EXPECT_EQ(1, second.references.load());
    DWORD index = 1;
    MP_DATA value = 0.0f;
    ASSERT_EQ(S_OK, params->ParamsChanged(&index, 1, &value));
    EXPECT_TRUE(host.calls.empty());
    EXPECT_EQ(1u, second.calls.size());
    // The second callback is a local, so the object must let go of it before the test returns;
    // otherwise the tear-down would release it through a dead pointer.
    ASSERT_EQ(S_OK, params->SetUICallback(nullptr));
    EXPECT_EQ(0, second.references.load());
    // With no callback set, a change still succeeds and is simply told to nobody.
    ASSERT_EQ(S_OK, params->ParamsChanged(&index, 1, &value));
    EXPECT_EQ(1u, second.calls.size());
}

// While a thread defers its host calls (it holds the filter lock), what it
// tells the host is kept and told in order when it delivers; the values are
// set at once, and another thread's calls meanwhile reach the host directly.
TEST_F(MediaParamsCallbackTest, DeferredHostCallsAreToldInOrderWhenDelivered)
{
    ASSERT_TRUE(params->DeferHostCalls());
    // nested: the outermost deferral delivers
    EXPECT_FALSE(params->DeferHostCalls());
    DWORD indices[2] = {2, 3};
    MP_DATA values[2] = {4.0f, 12.0f};
    ASSERT_EQ(S_OK, params->ParamsBeginCapture(&indices[1], 1, &values[1]));
    ASSERT_EQ(S_OK, params->ParamsChanged(indices, 2, values));
    // The missing values must survive being kept: the host later gets an end call without values,
    // recorded as an empty list.
    ASSERT_EQ(S_OK, params->ParamsEndCapture(&indices[1], 1, nullptr));
    EXPECT_EQ(4.0f, Get(2));
    EXPECT_EQ(12.0f, Get(3));
    EXPECT_TRUE(host.calls.empty());
    // One entry for each call, not for each index: begin, the change of two parameters, and end.
    EXPECT_EQ(3u, params->GetKeptHostCallCount());

    // Deferral belongs to the thread that asked for it, so this change is not kept, and it
    // overtakes the three that are waiting.
    std::thread other(
        [this]
        {
            DWORD index = 1;
            MP_DATA value = 2.0f;
            EXPECT_EQ(S_OK, params->ParamsChanged(&index, 1, &value));
        });
    other.join();
    ASSERT_EQ(1u, host.calls.size());
    EXPECT_EQ(std::vector<DWORD>{1}, host.calls[0].indices);

    // One stop is enough for both calls of DeferHostCalls: the nested one returned false and so
    // has nothing to undo. Delivery comes after the stop.
    params->StopDeferringHostCalls();
    params->DeliverHostCalls();
    // The other thread's call sits at index 0, so the three kept ones follow at 1 to 3 in the
    // order they were made.
    ASSERT_EQ(4u, host.calls.size());
    EXPECT_EQ('b', host.calls[1].kind);
    EXPECT_EQ(std::vector<DWORD>{3}, host.calls[1].indices);
    // The kept calls own copies of the indices and values, because the caller's arrays may be gone
    // by the time of delivery.
    EXPECT_EQ(std::vector<MP_DATA>{12.0f}, host.calls[1].values);
    EXPECT_EQ('c', host.calls[2].kind);
    EXPECT_EQ((std::vector<DWORD>{2, 3}), host.calls[2].indices);
    EXPECT_EQ((std::vector<MP_DATA>{4.0f, 12.0f}), host.calls[2].values);
    EXPECT_EQ('e', host.calls[3].kind);
    EXPECT_EQ(std::vector<DWORD>{3}, host.calls[3].indices);
    EXPECT_TRUE(host.calls[3].values.empty());
    EXPECT_EQ(0u, params->GetKeptHostCallCount());
    // told at once again
    ASSERT_EQ(S_OK, params->ParamsChanged(indices, 1, values));
    EXPECT_EQ(5u, host.calls.size());
    // nothing left to deliver
    params->DeliverHostCalls();
    EXPECT_EQ(5u, host.calls.size());
}

TEST_F(MediaParamsTest, WithoutAHostCallbackNothingIsKept)
{
    ASSERT_TRUE(params->DeferHostCalls());
    DWORD index = 3;
    MP_DATA value = 1.0f;
    ASSERT_EQ(S_OK, params->ParamsChanged(&index, 1, &value));
    // With nobody to tell, keeping the call would only pile up entries; the value itself is still
    // set at once.
    EXPECT_EQ(0u, params->GetKeptHostCallCount());
    EXPECT_EQ(1.0f, Get(3));
    params->StopDeferringHostCalls();
    params->DeliverHostCalls();
}

// The filter lock's hold: the host hears of what happened under the lock
// only after the lock is free again (another thread can take it then).
TEST_F(MediaParamsCallbackTest, AFilterLockHoldTellsTheHostAfterReleasingTheLock)
{
    CCritSec filterLock;
    // Tests from inside the host call whether the lock is free. The attempt must come from another
    // thread, since the thread that holds the lock can take it again, as the nested holds below
    // do. If the lock were still held, the join would never return and the test would hang instead
    // of failing.
    class CLockProbe : public CFakeHostCallback
    {
    public:
        explicit CLockProbe(CCritSec& lock) : lock(lock) {}
        HRESULT ORVEL_COM_CALL ParamsChanged(DWORD* indices, DWORD count, MP_DATA* values) override
        {
            std::thread other(
                [this]
                {
                    lock.Lock();
                    lock.Unlock();
                    lockWasFree = true;
                });
            other.join();
            return CFakeHostCallback::ParamsChanged(indices, count, values);
        }
        CCritSec& lock;
        bool lockWasFree = false;
    } probe(filterLock);
    ASSERT_EQ(S_OK, params->SetUICallback(&probe));
    {
        // Delivery happens when this hold leaves its scope, so the surrounding braces decide when
        // the host is told.
        CFilterLockHold outer(filterLock, params);
        {
            CFilterLockHold inner(filterLock, params);
            DWORD index = 3;
            MP_DATA value = 6.0f;
            ASSERT_EQ(S_OK, params->ParamsChanged(&index, 1, &value));
        }
        // the inner hold leaves the delivery to the outer one
        EXPECT_TRUE(probe.calls.empty());
    }
    // The change made under both holds arrives once, after the outer hold has ended.
    ASSERT_EQ(1u, probe.calls.size());
    EXPECT_TRUE(probe.lockWasFree);
    EXPECT_EQ(std::vector<MP_DATA>{6.0f}, probe.calls[0].values);
    // The probe is a local as well, so its reference is given back before it goes out of scope.
    ASSERT_EQ(S_OK, params->SetUICallback(nullptr));
    EXPECT_EQ(0, probe.references.load());
}

// The streaming thread evaluates while a host thread adds, flushes and sets.
TEST_F(MediaParamsTest, EvaluationRacesHostEditsSafely)
{
    // Notifications can come from both threads here, and only the atomic counter can take that;
    // the list of indices cannot.
    owner.recordIndices = false;
    std::atomic<bool> done{false};
    std::atomic<int> evaluations{0};
    std::thread streaming(
        [&]
        {
            CChangeTimes times;
            int64_t position = 0;
            // at least a few hundred buffers, however fast the host side is
            while (evaluations.load() < 400 || !done.load())
            {
                // Same order for each buffer: first the change times within its 512 frames, then
                // the evaluation at its start. The list is reused, as each gathering empties it.
                EXPECT_EQ(S_OK, params->GatherChangeTimes(position, position + 512, times));
                EXPECT_EQ(S_OK, params->ApplyAutomation(position));
                MP_DATA value = 0.0f;
                EXPECT_EQ(S_OK, params->GetParam(3, &value));
                // Wraps after two seconds at 44100 Hz, which keeps the evaluation inside the
                // stretch of time the host side is editing.
                position = (position + 512) % 88200;
                ++evaluations;
            }
        });
    for (int i = 0; i < 2000; ++i)
    {
        // Two neighbouring segments of a tenth of a second each, moving forward with i: i = 25
        // gives 0.5 to 0.6 and 0.6 to 0.7 seconds. The next round starts where the second one
        // began, so it usually replaces part of what the last round added while the other thread
        // may be reading it.
        MP_ENVELOPE_SEGMENT s[2] = {
            Segment(REFERENCE_TIME(i % 20) * kSecond / 10, REFERENCE_TIME(i % 20 + 1) * kSecond / 10, 0.0f,
                    1.0f, MP_CURVE_LINEAR),
            Segment(REFERENCE_TIME(i % 20 + 1) * kSecond / 10, REFERENCE_TIME(i % 20 + 2) * kSecond / 10,
                    1.0f, 0.0f, MP_CURVE_SQUARE)};
        // Odd rounds touch parameter 3 alone and even rounds all parameters, so both ways of
        // adding meet the evaluation.
        EXPECT_EQ(S_OK, params->AddEnvelope(i % 2 ? 3 : 0xFFFFFFFFu, 2, s));
        if (i % 7 == 0)
        {
            EXPECT_EQ(S_OK, params->FlushEnvelope(3, 0, kSecond));
        }
        if (i % 11 == 0)
        {
            EXPECT_EQ(S_OK, params->SetParam(3, float(i % 5)));
        }
        if (i % 50 == 0)
        {
            // Empties all envelopes from time to time; the latest segment ends at 2.1 seconds, so
            // three seconds cover them all.
            EXPECT_EQ(S_OK, params->FlushEnvelope(0xFFFFFFFFu, 0, 3 * kSecond));
        }
    }
    // Ends the loop of the streaming thread once it also has its 400 evaluations. The join must
    // follow before the test returns, because the thread uses the locals and the fixture by
    // reference.
    done.store(true);
    streaming.join();
    EXPECT_GT(evaluations.load(), 0);
}

} // namespace
