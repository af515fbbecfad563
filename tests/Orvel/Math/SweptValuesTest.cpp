// Swept histories of values and curves: ring sizes, additions, evaluation over
// the time offset, clones, registration, stored forms and damaged stored forms.

#include "Orvel/Math/AffineFunction.h"
#include "Orvel/Math/ConstantFunction.h"
#include "Orvel/Math/SweptCurvesFunction.h"
#include "Orvel/Math/SweptValues.h"
#include "Orvel/Runtime/ObjectsFactory.h"
#include "Orvel/Serialization/MemDataObject.h"
#include "Orvel/Serialization/TypeSerializer.h"
#include "Orvel/Serialization/XmlDataObject.h"

#include "StoredFormSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace
{

using namespace Orvel::Math;
using Orvel::Serialization::CMemDataObject;
using Orvel::Serialization::IReadDataStream;
using Orvel::Serialization::IWriteDataStream;
using OrvelTest::CFieldsReader;
using OrvelTest::CFieldsWriter;

// Serves both as a time that must be refused and as a damaged points-per-second value that must be
// tolerated.
const float kNaN = std::numeric_limits<float>::quiet_NaN();

// 4 slots holding 10, 20, 30 at times 1, 2, 3.
CSweptValues MakeThreePoints()
{
    // The capacity comes first because additions are refused without slots. The result has mask 3,
    // current index 2 and an unused slot 3, and many expected numbers below depend on exactly this
    // state.
    CSweptValues history;
    history.SetCapacity(4);
    EXPECT_TRUE(history.AddValue(1.0f, 10.0f));
    EXPECT_TRUE(history.AddValue(2.0f, 20.0f));
    EXPECT_TRUE(history.AddValue(3.0f, 30.0f));
    return history;
}

// For a newest time of 3 these offsets cover times from -2.625 to 3.625, so a sweep sees the
// default before the oldest point, the interpolated part and the held newest value.
std::vector<float> Offsets()
{
    std::vector<float> offsets;
    for (int i = -90; i <= 10; ++i)
        offsets.push_back(0.0625f * float(i));
    return offsets;
}

// Reduces a history to its visible behaviour. Two histories with equal sweeps gave bit-for-bit
// comparable answers at 101 offsets, whatever their inner state.
std::vector<float> Sweep(const IFunction& f)
{
    std::vector<float> values;
    for (float t : Offsets())
        values.push_back(f.Evaluate(t));
    return values;
}

// Rounding up to a power of two lets the mask be slots - 1: a request of 5 gives 8 slots and mask
// 7. A request of 0 still gives one slot. The two arrays below are read in parallel, so an added
// request needs its slot count at the same position.
TEST(SweptValues, CapacityIsRaisedToAPowerOfTwo)
{
    const uint32_t requests[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 1000, 1024, 1025};
    const int32_t slots[] = {1, 2, 2, 4, 4, 8, 8, 8, 8, 16, 1024, 1024, 2048};
    for (size_t i = 0; i < std::size(requests); ++i)
    {
        CSweptValues values;
        values.SetCapacity(requests[i]);
        EXPECT_EQ(values.GetSlotsCount(), slots[i]) << requests[i];
        EXPECT_EQ(values.GetMask(), slots[i] - 1) << requests[i];
        EXPECT_EQ(values.GetCurrentIndex(), -1);
        EXPECT_EQ(values.GetPointsCount(), 0);
        CSweptCurvesFunction curves;
        curves.SetCapacity(requests[i]);
        EXPECT_EQ(curves.GetSlotsCount(), slots[i]) << requests[i];
        EXPECT_EQ(curves.GetMask(), slots[i] - 1) << requests[i];
    }
    // Requests beyond the largest ring are held there.
    EXPECT_EQ(Detail::GetSweptSlotsCount(0xFFFFFFFFu), Detail::kMaxSweptSlots);
    // The next power of two above 0x80000001 is 2^32, which does not fit in 32 bits, so rounding
    // up without the limit would overflow.
    EXPECT_EQ(Detail::GetSweptSlotsCount(0x80000001u), Detail::kMaxSweptSlots);
}

// Without slots there is no point to find, so any offset gives the default, and a changed default
// shows at the next evaluation.
TEST(SweptValues, NewHistoryAnswersTheDefault)
{
    CSweptValues values;
    EXPECT_EQ(values.Evaluate(0.0f), 0.0f);
    values.SetDefaultValue(-3.0f);
    EXPECT_EQ(values.Evaluate(0.0f), -3.0f);
    EXPECT_EQ(values.Evaluate(-1.0f), -3.0f);
    // Points are refused until a capacity is set.
    EXPECT_FALSE(values.AddValue(1.0f, 5.0f));
    EXPECT_EQ(values.GetPointsCount(), 0);
}

// Offsets count back from the newest time 3. Offsets above 0 hold the newest value, while offsets
// at or before the oldest time give the default and not the oldest value.
TEST(SweptValues, EvaluatesBetweenPointsAndNeverExtrapolates)
{
    const CSweptValues history = MakeThreePoints();
    struct Case
    {
        float t;
        float expected;
    };
    // For -1.75 the time is 1.25, a quarter of the way from 10 to 20, hence 12.5. For -2 the time
    // is exactly 1, the oldest point, and the default 0 answers.
    const Case cases[] = {{0.0f, 30.0f}, {5.0f, 30.0f}, {-0.5f, 25.0f},  {-1.0f, 20.0f},  {-1.75f, 12.5f},
                          {-2.0f, 0.0f}, {-2.5f, 0.0f}, {-100.0f, 0.0f}, {-0.25f, 27.5f}, {-1.5f, 15.0f}};
    for (const Case& c : cases)
        EXPECT_EQ(history.Evaluate(c.t), c.expected) << c.t;
    // Three points over two seconds make two intervals, so the rate is 1.
    EXPECT_EQ(history.GetPointsPerSecond(), 1.0f);
}

// The fourth point fills slot 3. The fifth goes to slot (3 + 1) & 3 = 0 and replaces time 1, which
// moves the oldest point on to slot 1 while the count stays at 4.
TEST(SweptValues, FullRingOverwritesTheOldestPoint)
{
    CSweptValues history = MakeThreePoints();
    EXPECT_TRUE(history.AddValue(4.0f, 40.0f));
    EXPECT_EQ(history.GetPointsCount(), 4);
    EXPECT_EQ(history.GetCurrentIndex(), 3);
    EXPECT_EQ(history.GetOldestTime(), 1.0f);
    EXPECT_TRUE(history.AddValue(5.0f, 50.0f));
    EXPECT_EQ(history.GetPointsCount(), 4);
    EXPECT_EQ(history.GetCurrentIndex(), 0);
    EXPECT_EQ(history.GetOldestTime(), 2.0f);
    EXPECT_EQ(history.GetNewestTime(), 5.0f);
    EXPECT_EQ(history.GetPointsPerSecond(), 1.0f);
    EXPECT_EQ(history.Evaluate(0.0f), 50.0f);
    // Time 4.5 lies between slot 3 and slot 0, so the interpolation has to cross the end of the
    // ring: halfway from 40 to 50 is 45.
    EXPECT_EQ(history.Evaluate(-0.5f), 45.0f);
    EXPECT_EQ(history.Evaluate(-2.5f), 25.0f);
    EXPECT_EQ(history.Evaluate(-3.0f), 0.0f); // at the oldest point's time
}

// Covers an equal time, two earlier ones and NaN. A refused point must leave no trace, which is
// why the count, the index, the rate and the full sweep are all compared with the state before.
TEST(SweptValues, LateOrRepeatedTimesAreRefused)
{
    for (float time : {3.0f, 2.5f, -1.0f, kNaN})
    {
        CSweptValues history = MakeThreePoints();
        const std::vector<float> before = Sweep(history);
        EXPECT_FALSE(history.AddValue(time, 99.0f)) << time;
        EXPECT_EQ(history.GetPointsCount(), 3);
        EXPECT_EQ(history.GetCurrentIndex(), 2);
        EXPECT_EQ(history.GetPointsPerSecond(), 1.0f);
        EXPECT_EQ(Sweep(history), before);
    }
    // An empty ring has no newest time to compare with, so NaN has to be refused on its own
    // account even as the first point.
    CSweptValues empty;
    empty.SetCapacity(2);
    EXPECT_FALSE(empty.AddValue(kNaN, 1.0f));
    EXPECT_EQ(empty.GetPointsCount(), 0);
}

// One point has no neighbour to interpolate with: from its time onward its value holds, and a
// hundredth of a second earlier the default already answers. With no interval to measure, the rate
// stays 0.
TEST(SweptValues, OnePointGivesItsValueNowAndTheDefaultBefore)
{
    CSweptValues history;
    history.SetCapacity(8);
    history.SetDefaultValue(-1.0f);
    EXPECT_TRUE(history.AddValue(0.5f, 7.0f));
    EXPECT_EQ(history.GetCurrentIndex(), 0);
    EXPECT_EQ(history.Evaluate(0.0f), 7.0f);
    EXPECT_EQ(history.Evaluate(2.0f), 7.0f);
    EXPECT_EQ(history.Evaluate(-0.01f), -1.0f);
    EXPECT_EQ(history.GetPointsPerSecond(), 0.0f);
}

TEST(SweptValues, SetCapacityClearsThePointsButKeepsTheSettings)
{
    CSweptValues history = MakeThreePoints();
    history.SetDefaultValue(2.0f);
    history.SetDuration(10.0f);
    // The request of 3 gives 4 slots, the same size as before, yet the points are still dropped.
    // Calling SetCapacity therefore works as a reset even when the ring does not change size.
    history.SetCapacity(3);
    EXPECT_EQ(history.GetSlotsCount(), 4);
    EXPECT_EQ(history.GetPointsCount(), 0);
    EXPECT_EQ(history.GetCurrentIndex(), -1);
    EXPECT_EQ(history.GetDefaultValue(), 2.0f);
    EXPECT_EQ(history.GetDuration(), 10.0f);
    // The rate measured from the dropped points survives, as do the duration and the default.
    EXPECT_EQ(history.GetPointsPerSecond(), 1.0f);
    EXPECT_EQ(history.Evaluate(0.0f), 2.0f);
    // A new first point may be earlier than the old points.
    EXPECT_TRUE(history.AddValue(0.0f, 1.0f));
}

TEST(SweptValues, UnevenPointsAreFoundFromAnyStart)
{
    // Uneven spacing makes the points-per-second estimate a poor start.
    CSweptValues history;
    history.SetCapacity(16);
    // The gap from 0.15 to 3.0 is 2.85 seconds and the next is a hundredth, while the average is
    // about one point per second. Eight points in 16 slots do not wrap, so the loop index is also
    // the slot index and the stored value.
    const float times[] = {0.0f, 0.1f, 0.15f, 3.0f, 3.01f, 7.5f, 7.75f, 8.0f};
    for (size_t i = 0; i < std::size(times); ++i)
        ASSERT_TRUE(history.AddValue(times[i], float(i)));
    for (size_t i = 0; i + 1 < std::size(times); ++i)
    {
        const float middle = 0.5f * (times[i] + times[i + 1]);
        const float t = middle - 8.0f;
        // Rebuilt from the offset instead of reusing middle, so that it rounds as newest time plus
        // offset does. The exact comparison below depends on that.
        const float target = 8.0f + t;
        const float f = (target - times[i]) / (times[i + 1] - times[i]);
        // For i = 5 the times are 7.5 and 7.75, the middle is 7.625 and the offset -0.375. That
        // makes f = 0.5 and the expected value 5 + 0.5 * 1 = 5.5.
        EXPECT_EQ(history.Evaluate(t), float(i) + f * (float(i + 1) - float(i))) << i;
    }
}

// Seven points in 4 slots leave the values 9, 16, 25 and 36 at times 1.5 to 3, with the newest in
// slot 2, so the clone is taken from a wrapped ring.
TEST(SweptValues, ClonesEvaluateIdentically)
{
    CSweptValues history;
    history.SetCapacity(4);
    for (int i = 0; i < 7; ++i)
        ASSERT_TRUE(history.AddValue(float(i) * 0.5f, float(i * i)));
    history.SetDuration(2.0f);
    history.SetDefaultValue(-5.0f);
    std::unique_ptr<IFunction> clone(history.Clone());
    ASSERT_NE(clone, nullptr);
    const CSweptValues& copy = dynamic_cast<const CSweptValues&>(*clone);
    EXPECT_EQ(copy.GetMask(), 3);
    EXPECT_EQ(copy.GetPointsCount(), 4);
    EXPECT_EQ(copy.GetCurrentIndex(), history.GetCurrentIndex());
    EXPECT_EQ(copy.GetDuration(), 2.0f);
    const std::vector<float> expected = Sweep(history);
    EXPECT_EQ(Sweep(copy), expected);
    // This overwrites a slot in the original. A clone sharing its storage would change with it, so
    // the unchanged sweep shows that the two are independent.
    history.AddValue(10.0f, 1000.0f);
    EXPECT_EQ(Sweep(copy), expected);
}

// The GUID is spelled out as text because stored documents name the class by it; changing it would
// make such documents unreadable.
TEST(SweptValues, RegisteredAsACurve)
{
    EXPECT_STREQ(CSweptValues().GetTypeId(), "{852FDB81-5DDA-4440-9598-AF98A8CFBC3D}");
    // The pointer from Create is owned here and released by the unique_ptr. The interface GUID has
    // to match the cast, which does no check at run time.
    std::unique_ptr<IFunction> created(
        static_cast<IFunction*>(Orvel::Runtime::CObjectsFactory::GetInstance().Create(
            CSweptValues::ClassGuid, IFunction::InterfaceGuid)));
    ASSERT_NE(created, nullptr);
    EXPECT_STREQ(created->GetTypeId(), CSweptValues::ClassGuid);
    EXPECT_EQ(created->Evaluate(0.0f), 0.0f);
}

// Pins the stored form: seven scalar fields plus the two vectors make 9. A renamed or added field
// breaks this test before it breaks reading older data.
TEST(SweptValues, StoresEverySlotInOrder)
{
    CSweptValues history = MakeThreePoints();
    history.SetDuration(4.5f);
    history.SetDefaultValue(-2.0f);
    CMemDataObject stream;
    ASSERT_TRUE(history.Serialize(stream));
    EXPECT_EQ(stream.GetFieldsCount(), 9);

    // The starting values differ from what is expected below, so a read that left a variable
    // untouched would be noticed.
    int32_t version = 0, current = 0, mask = 0, count = 0;
    float duration = 0, pps = 0, defaultValue = 0;
    EXPECT_TRUE(stream.ReadInt("version", version));
    EXPECT_TRUE(stream.ReadInt("currentIndex", current));
    EXPECT_TRUE(stream.ReadInt("mask", mask));
    EXPECT_TRUE(stream.ReadInt("pointsCount", count));
    EXPECT_TRUE(stream.ReadFloat("duration", duration));
    EXPECT_TRUE(stream.ReadFloat("pointsPerSecond", pps));
    EXPECT_TRUE(stream.ReadFloat("defaultValue", defaultValue));
    EXPECT_EQ(version, 1);
    EXPECT_EQ(current, 2);
    EXPECT_EQ(mask, 3);
    EXPECT_EQ(count, 3);
    EXPECT_EQ(duration, 4.5f);
    EXPECT_EQ(pps, 1.0f);
    EXPECT_EQ(defaultValue, -2.0f);

    // Reads a nested vector by its count and numbered items, stopping at the first missing one. A
    // count that cannot be read fails the whole object, which the EXPECT_TRUE below reports.
    auto readVector = [&stream](const char* name, const std::string& prefix)
    {
        std::vector<float> items;
        CFieldsReader reader(
            [&](const IReadDataStream& s)
            {
                int32_t n = -1;
                if (!s.ReadInt((prefix + "Count").c_str(), n))
                    return false;
                for (int32_t i = 0; i < n; ++i)
                {
                    float v = -1;
                    if (!s.ReadFloat((prefix + std::to_string(i)).c_str(), v))
                        return false;
                    items.push_back(v);
                }
                return true;
            });
        EXPECT_TRUE(stream.ReadObject(name, reader)) << name;
        return items;
    };
    // Both vectors have an entry for the unused slot 3, stored as 0, so their length is the slot
    // count 4 and not the points count 3.
    EXPECT_EQ(readVector("values", "value"), std::vector<float>({10, 20, 30, 0}));
    EXPECT_EQ(readVector("times", "time"), std::vector<float>({1, 2, 3, 0}));
}

// Compares the fields first, so that a mismatch names the wrong part, and then the behaviour. The
// float comparisons are exact, which requires stored text to carry full float precision.
void ExpectSameHistory(const CSweptValues& read, const CSweptValues& source)
{
    EXPECT_EQ(read.GetSlotsCount(), source.GetSlotsCount());
    EXPECT_EQ(read.GetMask(), source.GetMask());
    EXPECT_EQ(read.GetCurrentIndex(), source.GetCurrentIndex());
    EXPECT_EQ(read.GetPointsCount(), source.GetPointsCount());
    EXPECT_EQ(read.GetDuration(), source.GetDuration());
    EXPECT_EQ(read.GetPointsPerSecond(), source.GetPointsPerSecond());
    EXPECT_EQ(read.GetDefaultValue(), source.GetDefaultValue());
    EXPECT_EQ(Sweep(read), Sweep(source));
}

TEST(SweptValues, RoundTripsThroughMemoryAndXml)
{
    CSweptValues history;
    // A request of 5 gives 8 slots, so the 11 points below wrap and leave the newest in slot 2.
    // The sines and multiples of 0.1 are not short decimals, which makes lost digits in the XML
    // text visible.
    history.SetCapacity(5);
    for (int i = 0; i < 11; ++i)
        ASSERT_TRUE(history.AddValue(0.1f * float(i), std::sin(float(i))));
    history.SetDuration(0.75f);
    history.SetDefaultValue(0.1f);

    CMemDataObject stream;
    ASSERT_TRUE(history.Serialize(stream));
    // The target holds another history with fewer slots, so whatever the read failed to replace
    // would show up in the comparison.
    CSweptValues fromMemory = MakeThreePoints();
    ASSERT_TRUE(fromMemory.DeSerialize(stream));
    ExpectSameHistory(fromMemory, history);

    std::unique_ptr<IFunction> fromXml = OrvelTest::XmlRoundTrip<IFunction>(history);
    ASSERT_NE(fromXml, nullptr);
    ExpectSameHistory(dynamic_cast<const CSweptValues&>(*fromXml), history);

    // A history read back keeps growing like the original.
    ASSERT_TRUE(fromMemory.AddValue(5.0f, 3.0f));
    // Both histories get the same later point. Equal results afterwards mean that the index, mask
    // and count were restored well enough to choose the same next slot.
    ASSERT_TRUE(history.AddValue(5.0f, 3.0f));
    ExpectSameHistory(fromMemory, history);
}

// A history that was never given a capacity stores zero slots with mask 0 and index -1. That is a
// valid state and must read back successfully, unlike the damaged rings that end up looking the
// same.
TEST(SweptValues, EmptyAndNewHistoriesRoundTrip)
{
    CSweptValues unsized;
    unsized.SetDefaultValue(4.0f);
    std::unique_ptr<IFunction> read = OrvelTest::XmlRoundTrip<IFunction>(unsized);
    ASSERT_NE(read, nullptr);
    ExpectSameHistory(dynamic_cast<const CSweptValues&>(*read), unsized);
    EXPECT_EQ(read->Evaluate(0.0f), 4.0f);
    // Zero slots must stay zero slots: the history read back still refuses points until it is
    // given a capacity.
    EXPECT_FALSE(dynamic_cast<CSweptValues&>(*read).AddValue(1.0f, 1.0f));

    std::unique_ptr<IBinaryFunction> curves =
        OrvelTest::XmlRoundTrip<IBinaryFunction>(CSweptCurvesFunction());
    ASSERT_NE(curves, nullptr);
    EXPECT_EQ(dynamic_cast<CSweptCurvesFunction&>(*curves).GetSlotsCount(), 0);

    // Here there are 2 slots and no points, so index -1 has to be accepted together with a mask of
    // 1.
    CSweptValues sized;
    sized.SetCapacity(2);
    read = OrvelTest::XmlRoundTrip<IFunction>(sized);
    ASSERT_NE(read, nullptr);
    ExpectSameHistory(dynamic_cast<const CSweptValues&>(*read), sized);
}

// The one-slot ring of a capacity request of 0 is a state like any other:
// empty, with its one point, and overwritten, it reads back as it was.
TEST(SweptValues, OneSlotHistoriesRoundTrip)
{
    // Infinity equals itself, so the exact comparisons still hold for it, which they would not for
    // NaN.
    const float kMinusInf = -std::numeric_limits<float>::infinity();
    struct SCase
    {
        const char* name;
        // Pairs of time and value, added in this order, so the times within a case have to
        // increase.
        std::vector<std::pair<float, float>> points;
    } cases[] = {
        {"empty", {}},
        {"one point", {{1.0f, 10.0f}}},
        {"overwritten", {{1.0f, 10.0f}, {2.0f, 20.0f}, {3.0f, 30.0f}}},
        {"a level of minus infinity", {{1.0f, kMinusInf}}},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        CSweptValues history;
        history.SetCapacity(0);
        history.SetDefaultValue(-2.0f);
        // With mask 0 the next slot is again slot 0, so each addition replaces the one before. The
        // "overwritten" case ends with just 30 at time 3.
        for (const auto& [time, value] : c.points)
            ASSERT_TRUE(history.AddValue(time, value));
        ASSERT_EQ(history.GetSlotsCount(), 1);

        CMemDataObject stream;
        ASSERT_TRUE(history.Serialize(stream));
        // The read has to shrink this target from 4 slots to 1.
        CSweptValues fromMemory = MakeThreePoints();
        ASSERT_TRUE(fromMemory.DeSerialize(stream));
        ExpectSameHistory(fromMemory, history);

        std::unique_ptr<IFunction> fromXml = OrvelTest::XmlRoundTrip<IFunction>(history);
        ASSERT_NE(fromXml, nullptr);
        ExpectSameHistory(dynamic_cast<const CSweptValues&>(*fromXml), history);
        // It keeps working: the next point replaces the only one.
        ASSERT_TRUE(fromMemory.AddValue(10.0f, 7.0f));
        EXPECT_EQ(fromMemory.Evaluate(0.0f), 7.0f);
        // One second before the only point there is nothing to interpolate, so the default read
        // from the stream answers.
        EXPECT_EQ(fromMemory.Evaluate(-1.0f), -2.0f);
    }

    // The same one-slot state for curves, where the single slot carries a type-tagged object
    // instead of a float.
    CSweptCurvesFunction curves;
    curves.SetCapacity(0);
    const CConstantFunction level(3.0f);
    ASSERT_TRUE(curves.AddCurve(1.0f, level));
    std::unique_ptr<IBinaryFunction> read = OrvelTest::XmlRoundTrip<IBinaryFunction>(curves);
    ASSERT_NE(read, nullptr);
    const auto& readCurves = dynamic_cast<const CSweptCurvesFunction&>(*read);
    EXPECT_EQ(readCurves.GetSlotsCount(), 1);
    EXPECT_EQ(readCurves.GetPointsCount(), 1);
    EXPECT_EQ(read->Evaluate(0.0f, 5.0f), 3.0f);
}

// The stored rate is a starting guess for the search, not part of the data, so a senseless one
// neither fails the read nor changes a result. The stored times decide which points are used.
TEST(SweptValues, DamagedEstimateOfPointsPerSecondDoesNotChangeTheResult)
{
    CSweptValues history;
    history.SetCapacity(8);
    for (int i = 0; i < 8; ++i)
        ASSERT_TRUE(history.AddValue(float(i), float(3 * i)));
    const std::vector<float> expected = Sweep(history);
    // NaN, infinity and 1e30 do not fit an integer index, zero and negative rates point nowhere
    // useful, and 1e-30 suggests almost no movement from the newest point.
    for (float pps : {kNaN, 0.0f, -1.0f, 1e30f, -1e30f, std::numeric_limits<float>::infinity(), 1e-30f})
    {
        CMemDataObject stream;
        ASSERT_TRUE(history.Serialize(stream));
        ASSERT_TRUE(stream.WriteFloat("pointsPerSecond", pps));
        CSweptValues read;
        ASSERT_TRUE(read.DeSerialize(stream)) << pps;
        EXPECT_EQ(Sweep(read), expected) << pps;
    }
}

// One damaged stored form: the fields of a good 4-slot history are written,
// then the case changes some of them.
struct DamagedCase
{
    // Added to each failed check, since the loop would otherwise not tell which damage was let
    // through.
    const char* name;
    std::function<void(CMemDataObject&)> damage;
};

// Returns a function and not a finished object, so CFieldsWriter can run it when the stream writes
// the nested vector. Items are numbered from 0, and an empty list writes a count of 0 alone.
CFieldsWriter::Function FloatVector(std::string prefix, std::vector<float> items)
{
    return [prefix, items](IWriteDataStream& s)
    {
        bool ok = s.WriteInt((prefix + "Count").c_str(), int32_t(items.size()));
        for (size_t i = 0; i < items.size(); ++i)
            ok = s.WriteFloat((prefix + std::to_string(i)).c_str(), items[i]) && ok;
        return ok;
    };
}

// The good form has index 2 and 3 points in 4 slots. Index -1 with 3 points and index 2 with 0
// points are in range taken one by one; they are refused because the two fields contradict each
// other.
const std::vector<DamagedCase>& DamagedCases()
{
    static const std::vector<DamagedCase> cases = {
        {"mask smaller than the slots", [](CMemDataObject& s) { s.WriteInt("mask", 1); }},
        {"mask larger than the slots", [](CMemDataObject& s) { s.WriteInt("mask", 7); }},
        {"largest mask", [](CMemDataObject& s) { s.WriteInt("mask", std::numeric_limits<int32_t>::max()); }},
        {"negative mask", [](CMemDataObject& s) { s.WriteInt("mask", -1); }},
        {"no mask", [](CMemDataObject& s) { s.RemoveField("mask"); }},
        {"current index above the mask", [](CMemDataObject& s) { s.WriteInt("currentIndex", 4); }},
        {"current index below -1", [](CMemDataObject& s) { s.WriteInt("currentIndex", -2); }},
        {"points count above the slots", [](CMemDataObject& s) { s.WriteInt("pointsCount", 5); }},
        {"negative points count", [](CMemDataObject& s) { s.WriteInt("pointsCount", -1); }},
        {"points without a current index", [](CMemDataObject& s) { s.WriteInt("currentIndex", -1); }},
        {"current index without points", [](CMemDataObject& s) { s.WriteInt("pointsCount", 0); }},
        {"fewer times than values",
         [](CMemDataObject& s) {
             s.WriteObject("times", CFieldsWriter(FloatVector("time", {1, 2})));
         }},
        {"three slots",
         [](CMemDataObject& s)
         {
             // The mask is changed to 2 as well, so that it equals slots - 1 and the case tests
             // the power-of-two rule, not the mask comparison.
             s.WriteObject("values", CFieldsWriter(FloatVector("value", {1, 2, 3})));
             s.WriteObject("times", CFieldsWriter(FloatVector("time", {1, 2, 3})));
             s.WriteInt("mask", 2);
         }},
        {"one slot with two points",
         [](CMemDataObject& s)
         {
             // All fields but the last describe a valid one-slot ring, so this tests the upper
             // limit of the points count at its smallest size.
             s.WriteObject("values", CFieldsWriter(FloatVector("value", {1})));
             s.WriteObject("times", CFieldsWriter(FloatVector("time", {1})));
             s.WriteInt("mask", 0);
             s.WriteInt("currentIndex", 0);
             s.WriteInt("pointsCount", 2);
         }},
        {"one slot with a mask of 1",
         [](CMemDataObject& s)
         {
             // Compared with a valid one-slot history, just the mask is off by one.
             s.WriteObject("values", CFieldsWriter(FloatVector("value", {1})));
             s.WriteObject("times", CFieldsWriter(FloatVector("time", {1})));
             s.WriteInt("mask", 1);
             s.WriteInt("currentIndex", 0);
             s.WriteInt("pointsCount", 1);
         }},
        {"no values", [](CMemDataObject& s) { s.RemoveField("values"); }},
        {"no times", [](CMemDataObject& s) { s.RemoveField("times"); }},
        {"negative item count",
         [](CMemDataObject& s)
         {
             s.WriteObject("values",
                           CFieldsWriter([](IWriteDataStream& v) { return v.WriteInt("valueCount", -4); }));
         }},
        {"huge item count",
         [](CMemDataObject& s)
         {
             // The count is the largest int32_t, so it reads as a valid number and has to fail on
             // the items that are not there.
             s.WriteObject("times", CFieldsWriter([](IWriteDataStream& v)
                                                  { return v.WriteInt("timeCount", 0x7FFFFFFF); }));
         }},
    };
    return cases;
}

// The default of 5 differs from both 0 and the stored points, so a test can tell whether the
// stored default was kept. The fatal assertion leaves this helper alone, not the test that calls
// it.
void WriteGoodFourSlots(CMemDataObject& stream)
{
    CSweptValues history = MakeThreePoints();
    history.SetDefaultValue(5.0f);
    ASSERT_TRUE(history.Serialize(stream));
}

TEST(SweptValues, DamagedStoredRingsLeaveAnEmptyHistory)
{
    for (const DamagedCase& c : DamagedCases())
    {
        CMemDataObject stream;
        WriteGoodFourSlots(stream);
        c.damage(stream);
        // Starting from a filled history shows that a failed read clears the old points instead of
        // keeping them.
        CSweptValues read = MakeThreePoints();
        EXPECT_FALSE(read.DeSerialize(stream)) << c.name;
        EXPECT_EQ(read.GetSlotsCount(), 0) << c.name;
        EXPECT_EQ(read.GetMask(), 0) << c.name;
        EXPECT_EQ(read.GetCurrentIndex(), -1) << c.name;
        EXPECT_EQ(read.GetPointsCount(), 0) << c.name;
        // The stream holds 5, so 0 means that the stored default was dropped together with the
        // ring.
        EXPECT_EQ(read.GetDefaultValue(), 0.0f) << c.name;
        EXPECT_EQ(read.Evaluate(0.0f), 0.0f) << c.name;
        EXPECT_EQ(read.Evaluate(-1.0f), 0.0f) << c.name;
        EXPECT_FALSE(read.AddValue(10.0f, 1.0f)) << c.name;
        // A failed read leaves a usable object: once it has a capacity again, it accepts points.
        read.SetCapacity(2);
        EXPECT_TRUE(read.AddValue(10.0f, 1.0f)) << c.name;
    }
}

// These fields do not decide whether the ring is consistent. Losing one makes the read return
// false, but the points stay and can be evaluated, so a caller that ignores the result still gets
// a working history.
TEST(SweptValues, MissingScalarsFailButKeepAConsistentRing)
{
    const char* optional[] = {"version", "duration", "pointsPerSecond", "defaultValue"};
    for (const char* name : optional)
    {
        CMemDataObject stream;
        WriteGoodFourSlots(stream);
        stream.RemoveField(name);
        CSweptValues read;
        EXPECT_FALSE(read.DeSerialize(stream)) << name;
        EXPECT_EQ(read.GetPointsCount(), 3) << name;
        // Time 2.5 lies between stored points, so the answer 25 needs neither the default nor the
        // rate.
        EXPECT_EQ(read.Evaluate(-0.5f), 25.0f) << name;
    }
    // A missing item reads as 0 and fails.
    CMemDataObject stream;
    WriteGoodFourSlots(stream);
    // The count stays at 4 while value1 is left out, so the ring still fits its mask and just one
    // item is lost.
    stream.WriteObject("values", CFieldsWriter(
                                     [](IWriteDataStream& s)
                                     {
                                         return s.WriteInt("valueCount", 4) && s.WriteFloat("value0", 10) &&
                                                s.WriteFloat("value2", 30) && s.WriteFloat("value3", 0);
                                     }));
    CSweptValues read;
    EXPECT_FALSE(read.DeSerialize(stream));
    // Time 2 is the slot of the missing item. The stored default is 5, so this 0 is the slot's own
    // value and not the default.
    EXPECT_EQ(read.Evaluate(-1.0f), 0.0f);
    // Midway between the lost item, now 0, and 30.
    EXPECT_EQ(read.Evaluate(-0.5f), 15.0f);
}

TEST(SweptValues, DamagedDocumentsReadAsFailures)
{
    const CSweptValues source = MakeThreePoints();
    const std::string good = OrvelTest::WriteTaggedDocument(&source);
    struct Case
    {
        const char* name;
        // Replaced wherever it occurs, so it has to be specific enough not to touch unrelated
        // parts of the document.
        std::string from;
        std::string to;
    };
    // The count 4294967300 is 2^32 + 4 and would turn into the correct 4 if cut to 32 bits, so it
    // checks that overflow is refused. Replacing "times>" hits both the opening and the closing
    // tag, which keeps the XML well formed. The trailing "x" would pass if just the length of a
    // GUID were compared.
    const Case cases[] = {
        {"unknown class", "{852FDB81-5DDA-4440-9598-AF98A8CFBC3D}", "{852FDB81-5DDA-4440-9598-AF98A8CFBC3E}"},
        {"class GUID with a trailing character", "{852FDB81-5DDA-4440-9598-AF98A8CFBC3D}",
         "{852FDB81-5DDA-4440-9598-AF98A8CFBC3D}x"},
        {"class of a surface", "{852FDB81-5DDA-4440-9598-AF98A8CFBC3D}", CSweptCurvesFunction::ClassGuid},
        {"mask that disagrees", "<mask>3</mask>", "<mask>15</mask>"},
        {"mask that is no number", "<mask>3</mask>", "<mask>three</mask>"},
        {"count that overflows", "<valueCount>4</valueCount>", "<valueCount>4294967300</valueCount>"},
        {"no times", "times>", "timez>"},
    };
    for (const Case& c : cases)
    {
        // Set to true before each read, so a read that forgets to report its failure does not
        // pass.
        bool ok = true;
        std::unique_ptr<IFunction> read =
            OrvelTest::ReadTaggedDocument<IFunction>(OrvelTest::ReplaceAll(good, c.from, c.to), ok);
        EXPECT_FALSE(ok) << c.name;
        EXPECT_EQ(read, nullptr) << c.name;
    }
}

} // namespace
