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

// NaN compares false with any number, so a check written as "refuse when time <= newest" would let
// it through. It is used below as a time that has to be refused.
const float kNaN = std::numeric_limits<float>::quiet_NaN();

// Builds 101 offsets in steps of one sixteenth, from -90 * 0.0625 = -5.625 up to 10 * 0.0625 =
// 0.625. The range runs past the oldest point of the histories swept here and beyond the newest
// one. Sixteenths are exact in float, so repeated sweeps use identical inputs.
std::vector<float> Offsets()
{
    std::vector<float> offsets;
    for (int i = -90; i <= 10; ++i)
        offsets.push_back(0.0625f * float(i));
    return offsets;
}

// Turns a surface into a list of results at one fixed x, which the tests compare as a whole. The
// vectors are compared with exact float equality, so a copy has to reproduce the same arithmetic
// and a NaN result would not match itself.
std::vector<float> Sweep(const IBinaryFunction& f, float x)
{
    std::vector<float> values;
    for (float t : Offsets())
        values.push_back(f.Evaluate(t, x));
    return values;
}

// ---- curves ---------------------------------------------------------------
// One damaged stored form: the fields of a good 4-slot history are written,
// then the case changes some of them.
struct DamagedCase
{
    // Printed when a check fails. The "three slots" name is also compared as text in
    // DamagedStoredRingsLeaveAnEmptyHistory, so renaming that case means changing the comparison
    // too.
    const char* name;
    // Expects a stream that already holds a complete serialized history, because it rewrites or
    // removes just the fields it wants to break.
    std::function<void(CMemDataObject&)> damage;
};

// Produces the stored layout of a float vector: a count field followed by numbered items. The
// prefix "time" with {1, 2} gives timeCount = 2, time0 = 1 and time1 = 2.
CFieldsWriter::Function FloatVector(std::string prefix, std::vector<float> items)
{
    // Both captures are copies, because the lambda runs after this function has returned and its
    // parameters are gone.
    return [prefix, items](IWriteDataStream& s)
    {
        bool ok = s.WriteInt((prefix + "Count").c_str(), int32_t(items.size()));
        // The write stands before "&& ok", so the remaining items are still written after one
        // fails while the failure stays recorded.
        for (size_t i = 0; i < items.size(); ++i)
            ok = s.WriteFloat((prefix + std::to_string(i)).c_str(), items[i]) && ok;
        return ok;
    };
}

// The cases start from 4 slots with mask 3, current index 2 and 3 points. They break the rules
// that tie these together: the slot count is a power of two, the mask is that count minus 1, the
// index lies within the ring, and an index of -1 goes with zero points.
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
             // Four values stay in the stream beside two times, so the slots at index 2 and 3
             // would have no time.
             s.WriteObject("times", CFieldsWriter(FloatVector("time", {1, 2})));
         }},
        {"three slots",
         [](CMemDataObject& s)
         {
             // Values, times and mask agree with one another here, and index 2 with 3 points would
             // fit. What remains wrong is that 3 is no power of two: an index masked with 2 can
             // give 0 or 2 but not 1.
             s.WriteObject("values", CFieldsWriter(FloatVector("value", {1, 2, 3})));
             s.WriteObject("times", CFieldsWriter(FloatVector("time", {1, 2, 3})));
             s.WriteInt("mask", 2);
         }},
        {"one slot with two points",
         [](CMemDataObject& s)
         {
             // Mask 0 and index 0 are right for one slot, which leaves the points count of 2 as
             // the sole reason to refuse.
             s.WriteObject("values", CFieldsWriter(FloatVector("value", {1})));
             s.WriteObject("times", CFieldsWriter(FloatVector("time", {1})));
             s.WriteInt("mask", 0);
             s.WriteInt("currentIndex", 0);
             s.WriteInt("pointsCount", 2);
         }},
        {"one slot with a mask of 1",
         [](CMemDataObject& s)
         {
             // A mask of 1 lets an index reach slot 1, which a ring of one slot does not have.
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
             // Converted to an unsigned size, -4 would become an enormous count, so the sign
             // matters before the count is used as a size.
             s.WriteObject("values",
                           CFieldsWriter([](IWriteDataStream& v) { return v.WriteInt("valueCount", -4); }));
         }},
        {"huge item count",
         [](CMemDataObject& s)
         {
             // The count announces 2147483647 items and none follow. Reserving room for that many
             // floats up front would take about 8 GiB, yet the read is expected to return false
             // like the other cases.
             s.WriteObject("times", CFieldsWriter([](IWriteDataStream& v)
                                                  { return v.WriteInt("timeCount", 0x7FFFFFFF); }));
         }},
    };
    return cases;
}

// Offsets are relative to the newest time, here 1. An offset of -0.5 means time 0.5, halfway
// between the levels 1 and 3, hence 2. An offset of -1 lands on the oldest time, where the default
// 0 answers and not the curve's own 1.
TEST(SweptCurvesFunction, InterpolatesBetweenCurves)
{
    CSweptCurvesFunction history;
    history.SetCapacity(4);
    ASSERT_TRUE(history.AddCurve(0.0f, CConstantFunction(1.0f)));
    ASSERT_TRUE(history.AddCurve(1.0f, CConstantFunction(3.0f)));
    for (float x : {-10.0f, 0.0f, 0.5f, 123.0f})
    {
        EXPECT_EQ(history.Evaluate(-0.5f, x), 2.0f) << x;
        EXPECT_EQ(history.Evaluate(0.0f, x), 3.0f) << x;
        EXPECT_EQ(history.Evaluate(-1.0f, x), 0.0f) << x;
    }
    // Each curve is evaluated at x.
    ASSERT_TRUE(history.AddCurve(2.0f, CAffineFunction(2.0f, 0.0f)));
    // The newest time is now 2, so -0.25 means 1.75, three quarters of the way from the constant 3
    // to the affine curve. That curve gives 2 * 4 + 0 = 8 at x = 4, so the result is 6.75.
    EXPECT_EQ(history.Evaluate(-0.25f, 4.0f), 3.0f + 0.75f * (8.0f - 3.0f));
}

// A new history has a constant 0 as its default curve but no slots, so it can be evaluated at once
// while additions are refused until SetCapacity has run.
TEST(SweptCurvesFunction, DefaultCurveAnswersWhenThereIsNoHistory)
{
    CSweptCurvesFunction history;
    ASSERT_NE(history.GetDefaultFunction(), nullptr);
    EXPECT_STREQ(history.GetDefaultFunction()->GetTypeId(), CConstantFunction::ClassGuid);
    EXPECT_EQ(history.Evaluate(0.0f, 5.0f), 0.0f);
    EXPECT_FALSE(history.AddCurve(1.0f, CConstantFunction(1.0f)));

    {
        // The inner scope destroys the caller's curve before the next evaluation, so a history
        // that kept just its address would be caught reading a dead object.
        const CAffineFunction affine(1.0f, 1.0f);
        history.SetDefaultFunction(affine);
    }
    // The affine default gives 1 * 5 + 1 = 6 at x = 5.
    EXPECT_EQ(history.Evaluate(0.0f, 5.0f), 6.0f);
    history.SetCapacity(2);
    {
        const CConstantFunction four(4.0f);
        ASSERT_TRUE(history.AddCurve(1.0f, four));
    }
    // The history keeps its own clone of the added curve.
    EXPECT_EQ(history.Evaluate(0.0f, 5.0f), 4.0f);
    // With a single point at time 1, the offset -0.5 means 0.5, before the oldest point, so the
    // default curve answers again.
    EXPECT_EQ(history.Evaluate(-0.5f, 5.0f), 6.0f);
}

// A new time has to be strictly later than the newest one, so the repeated 2 and NaN are both
// refused. The next accepted curve goes to slot (1 + 1) & 1 = 0 and replaces the one from time 1.
TEST(SweptCurvesFunction, RefusesLateTimesAndOverwritesTheOldest)
{
    CSweptCurvesFunction history;
    history.SetCapacity(2);
    ASSERT_TRUE(history.AddCurve(1.0f, CConstantFunction(1.0f)));
    ASSERT_TRUE(history.AddCurve(2.0f, CConstantFunction(2.0f)));
    EXPECT_FALSE(history.AddCurve(2.0f, CConstantFunction(9.0f)));
    EXPECT_FALSE(history.AddCurve(kNaN, CConstantFunction(9.0f)));
    ASSERT_TRUE(history.AddCurve(3.0f, CConstantFunction(3.0f)));
    EXPECT_EQ(history.GetPointsCount(), 2);
    EXPECT_EQ(history.GetCurrentIndex(), 0);
    // The ring now holds times 2 and 3, so -0.5 lies midway between the levels 2 and 3. The
    // refused 9 would show up here had it been stored.
    EXPECT_EQ(history.Evaluate(-0.5f, 0.0f), 2.5f);
    EXPECT_EQ(history.Evaluate(-1.0f, 0.0f), 0.0f);
}

// Six additions wrap a ring of 4, leaving the curves of times 2 to 5 with the newest in slot 1.
// The copies therefore start from a ring whose oldest point is not in slot 0.
TEST(SweptCurvesFunction, ClonesOwnTheirCurves)
{
    auto source = std::make_unique<CSweptCurvesFunction>();
    source->SetCapacity(4);
    for (int i = 0; i < 6; ++i)
        ASSERT_TRUE(source->AddCurve(float(i), CAffineFunction(float(i), 1.0f)));
    source->SetDefaultFunction(CConstantFunction(-1.0f));
    source->SetDuration(3.0f);
    const std::vector<float> expected = Sweep(*source, 2.0f);
    std::unique_ptr<IBinaryFunction> clone(source->Clone());
    ASSERT_NE(clone, nullptr);
    // The original is destroyed before the clone is swept, so a clone that shared curve pointers
    // would read freed memory. The expected results had to be taken before this.
    source.reset();
    // Clone() returns the interface. A cast to a reference throws std::bad_cast if the clone is of
    // another class, so the getters below cannot run on a wrong object.
    const CSweptCurvesFunction& copy = dynamic_cast<const CSweptCurvesFunction&>(*clone);
    EXPECT_EQ(copy.GetMask(), 3);
    EXPECT_EQ(copy.GetPointsCount(), 4);
    EXPECT_EQ(copy.GetDuration(), 3.0f);
    EXPECT_EQ(Sweep(copy, 2.0f), expected);

    // The target starts without slots, so the assignment has to bring over the ring size as well
    // as the curves and the default.
    CSweptCurvesFunction assigned;
    assigned = copy;
    EXPECT_EQ(Sweep(assigned, 2.0f), expected);
}

TEST(SweptCurvesFunction, RegisteredAsASurface)
{
    EXPECT_STREQ(CSweptCurvesFunction().GetTypeId(), "{D4E5AB2C-72BD-446e-BC18-BA7745DCA94A}");
    auto& factory = Orvel::Runtime::CObjectsFactory::GetInstance();
    // The static_cast is unchecked, so the interface GUID passed to Create must name the same
    // interface that the result is cast to.
    std::unique_ptr<IBinaryFunction> created(static_cast<IBinaryFunction*>(
        factory.Create(CSweptCurvesFunction::ClassGuid, IBinaryFunction::InterfaceGuid)));
    ASSERT_NE(created, nullptr);
    EXPECT_EQ(created->Evaluate(0.0f, 1.0f), 0.0f);
    // The class exists but takes two arguments, so asking for it as a one-argument function yields
    // null instead of a pointer of the wrong type.
    EXPECT_EQ(factory.Create(CSweptCurvesFunction::ClassGuid, IFunction::InterfaceGuid), nullptr);
}

// Fills slots 0 to 2 and leaves slot 3 empty, with mixed curve classes and a default of -7, so
// that null slots, type tags and the default all take part in the stored form. It uses EXPECT_TRUE
// because a fatal gtest assertion cannot be used in a function that returns a value.
CSweptCurvesFunction MakeCurves()
{
    CSweptCurvesFunction history;
    history.SetCapacity(4);
    EXPECT_TRUE(history.AddCurve(1.0f, CConstantFunction(10.0f)));
    EXPECT_TRUE(history.AddCurve(2.0f, CAffineFunction(2.0f, 1.0f)));
    EXPECT_TRUE(history.AddCurve(3.0f, CConstantFunction(30.0f)));
    history.SetDefaultFunction(CAffineFunction(0.0f, -7.0f));
    history.SetDuration(1.5f);
    return history;
}

// Compares the ring state first, then the class held by each slot, and last the results. Matching
// type ids would not reveal a lost coefficient, whereas sweeps at several x values do.
void ExpectSameCurves(const CSweptCurvesFunction& read, const CSweptCurvesFunction& source)
{
    EXPECT_EQ(read.GetSlotsCount(), source.GetSlotsCount());
    EXPECT_EQ(read.GetMask(), source.GetMask());
    EXPECT_EQ(read.GetCurrentIndex(), source.GetCurrentIndex());
    EXPECT_EQ(read.GetPointsCount(), source.GetPointsCount());
    EXPECT_EQ(read.GetDuration(), source.GetDuration());
    EXPECT_EQ(read.GetPointsPerSecond(), source.GetPointsPerSecond());
    for (int32_t slot = 0; slot < source.GetSlotsCount(); ++slot)
    {
        const IFunction* a = read.GetCurve(slot);
        const IFunction* b = source.GetCurve(slot);
        // A slot must be empty on both sides or on neither. The fatal form leaves this helper
        // before a null curve is dereferenced, but the calling test goes on.
        ASSERT_EQ(a == nullptr, b == nullptr) << slot;
        if (a != nullptr)
        {
            EXPECT_STREQ(a->GetTypeId(), b->GetTypeId());
        }
    }
    for (float x : {-1.0f, 0.0f, 2.5f})
        EXPECT_EQ(Sweep(read, x), Sweep(source, x)) << x;
}

TEST(SweptCurvesFunction, RoundTripsThroughMemoryAndXml)
{
    const CSweptCurvesFunction source = MakeCurves();
    CMemDataObject stream;
    ASSERT_TRUE(source.Serialize(stream));
    CSweptCurvesFunction fromMemory = MakeCurves();
    // The target gets 16 slots, a different ring from the stored 4, so a read that kept its old
    // storage would fail the comparison.
    fromMemory.SetCapacity(16);
    ASSERT_TRUE(fromMemory.DeSerialize(stream));
    ExpectSameCurves(fromMemory, source);

    std::unique_ptr<IBinaryFunction> fromXml = OrvelTest::XmlRoundTrip<IBinaryFunction>(source);
    ASSERT_NE(fromXml, nullptr);
    ExpectSameCurves(dynamic_cast<const CSweptCurvesFunction&>(*fromXml), source);
}

// Empty slots are written as members marked null and not left out, which keeps the number in a
// member name equal to the slot index. The searched strings rely on there being no white space
// between tags.
TEST(SweptCurvesFunction, StoresEmptySlotsAsNullMembers)
{
    const CSweptCurvesFunction source = MakeCurves();
    const std::string text = OrvelTest::WriteTaggedDocument(&source);
    EXPECT_NE(text.find("<values><valueCount>4</valueCount><value0><isNull>0</isNull>"), std::string::npos)
        << text;
    EXPECT_NE(text.find("<value3><isNull>1</isNull></value3></values>"), std::string::npos) << text;
    EXPECT_NE(text.find(std::string("<defaultValue><isNull>0</isNull><type>") + CAffineFunction::ClassGuid),
              std::string::npos)
        << text;
}

// A ring that breaks its rules is dropped as a whole, and the default curve goes with it. The
// streams carry a default of -7, but the history must end with a constant 0.
TEST(SweptCurvesFunction, DamagedStoredRingsLeaveAnEmptyHistory)
{
    for (const DamagedCase& c : DamagedCases())
    {
        CMemDataObject stream;
        ASSERT_TRUE(MakeCurves().Serialize(stream));
        // The value rings of the shared cases hold floats; give curves instead.
        if (std::string(c.name) == "three slots" || std::string(c.name) == "one slot")
        {
            const int n = std::string(c.name) == "one slot" ? 1 : 3;
            c.damage(stream);
            // Written after the damage so that it replaces the float list. Null curves are
            // readable items, which leaves the slot count of 3 to be refused and not the content
            // of a slot.
            stream.WriteObject(
                "values", CFieldsWriter(
                              [n](IWriteDataStream& s)
                              {
                                  bool ok = s.WriteInt("valueCount", n);
                                  for (int i = 0; i < n; ++i)
                                  {
                                      const Orvel::Serialization::CTypeSerializer null;
                                      ok = s.WriteObject(("value" + std::to_string(i)).c_str(), null) && ok;
                                  }
                                  return ok;
                              }));
        }
        else
            c.damage(stream);
        // The target is already filled, so the checks below can tell a real reset from an object
        // that was left untouched.
        CSweptCurvesFunction read = MakeCurves();
        EXPECT_FALSE(read.DeSerialize(stream)) << c.name;
        EXPECT_EQ(read.GetSlotsCount(), 0) << c.name;
        EXPECT_EQ(read.GetMask(), 0) << c.name;
        EXPECT_EQ(read.GetCurrentIndex(), -1) << c.name;
        EXPECT_EQ(read.GetPointsCount(), 0) << c.name;
        ASSERT_NE(read.GetDefaultFunction(), nullptr) << c.name;
        EXPECT_STREQ(read.GetDefaultFunction()->GetTypeId(), CConstantFunction::ClassGuid) << c.name;
        EXPECT_EQ(read.Evaluate(0.0f, 3.0f), 0.0f) << c.name;
        // Time 10 is later than any earlier point, so the refusal comes from having no slots.
        EXPECT_FALSE(read.AddCurve(10.0f, CConstantFunction(1.0f))) << c.name;
    }
}

// Each case edits the text of a good document in one place, and the tagged read has to report
// failure and return null.
TEST(SweptCurvesFunction, DamagedDocumentsReadAsFailures)
{
    const CSweptCurvesFunction source = MakeCurves();
    const std::string good = OrvelTest::WriteTaggedDocument(&source);
    const std::string affine = CAffineFunction::ClassGuid;
    const std::string constant = CConstantFunction::ClassGuid;
    struct Case
    {
        const char* name;
        // Has to occur in the good document, or the case would damage nothing.
        std::string from;
        std::string to;
    };
    // The longer search strings tie an edit to one member, because the constant class is stored in
    // value0 and value2 and the affine class in value1 and the default. CSweptValues is a
    // registered class, but as a one-argument function it cannot stand in for a surface.
    const Case cases[] = {
        {"unknown class", CSweptCurvesFunction::ClassGuid, "{D4E5AB2C-72BD-446e-BC18-BA7745DCA94B}"},
        {"class of a curve", CSweptCurvesFunction::ClassGuid, CSweptValues::ClassGuid},
        {"mask that disagrees", "<mask>3</mask>", "<mask>2</mask>"},
        {"stored curve of an unknown class", "<value0><isNull>0</isNull><type>" + constant,
         "<value0><isNull>0</isNull><type>{00000000-0000-0000-0000-000000000000}"},
        {"stored curve of a constant class", "<value0><isNull>0</isNull><type>" + constant,
         "<value0><isNull>0</isNull><type>" + std::string("{EAD44198-7EE3-4880-BC12-476597EF40AA}")},
        {"stored curve without content", "<value1><isNull>0</isNull><type>" + affine + "</type><content>",
         "<value1><isNull>0</isNull><type>" + affine + "</type><contents>"},
        {"default curve of an unknown class", "<defaultValue><isNull>0</isNull><type>" + affine,
         "<defaultValue><isNull>0</isNull><type>{" + affine},
        {"null default curve", "<defaultValue><isNull>0</isNull>", "<defaultValue><isNull>1</isNull>"},
        {"no default curve", "<defaultValue>", "<defaultValuf>"},
    };
    for (const Case& c : cases)
    {
        // Starts as true so that the read itself has to report the failure.
        bool ok = true;
        std::string text = OrvelTest::ReplaceOnce(good, c.from, c.to);
        // The closing tag is renamed along with the opening one. The XML stays well formed, so the
        // failure comes from the missing member and not from the parser.
        if (std::string(c.name) == "stored curve without content")
            text = OrvelTest::ReplaceOnce(text, "</content></value1>", "</contents></value1>");
        if (std::string(c.name) == "no default curve")
            text = OrvelTest::ReplaceOnce(text, "</defaultValue>", "</defaultValuf>");
        std::unique_ptr<IBinaryFunction> read = OrvelTest::ReadTaggedDocument<IBinaryFunction>(text, ok);
        EXPECT_FALSE(ok) << c.name;
        // A type-tagged read that fails destroys the half-read object.
        EXPECT_EQ(read, nullptr) << c.name;
    }
}

// Here the ring fields stay consistent and one curve cannot be read. The read still returns false,
// but unlike a damaged ring the history keeps its points, and the default curve fills in for the
// unreadable one.
TEST(SweptCurvesFunction, UnreadableCurvesLeaveEmptySlotsThatAnswerTheDefault)
{
    CMemDataObject stream;
    ASSERT_TRUE(MakeCurves().Serialize(stream));
    // Slot 1 (the affine curve at time 2) names no registered class.
    stream.WriteObject(
        "values", CFieldsWriter(
                      [](IWriteDataStream& s)
                      {
                          const CConstantFunction ten(10.0f), thirty(30.0f);
                          const Orvel::Serialization::CTypeSerializer null;
                          bool ok = s.WriteInt("valueCount", 4);
                          ok = s.WriteObject("value0", Orvel::Serialization::CTypeSerializer(&ten)) && ok;
                          ok = s.WriteObject("value1",
                                             CFieldsWriter(
                                                 [](IWriteDataStream& v)
                                                 {
                                                     // The wrapper has all its members and claims to hold
                                                     // an object, so the unknown type name is what fails.
                                                     return v.WriteBool("isNull", false) &&
                                                            v.WriteString("type", "{nothing}") &&
                                                            v.WriteObject("content",
                                                                          CFieldsWriter([](IWriteDataStream&)
                                                                                        { return true; }));
                                                 })) &&
                               ok;
                          ok = s.WriteObject("value2", Orvel::Serialization::CTypeSerializer(&thirty)) && ok;
                          return s.WriteObject("value3", null) && ok;
                      }));
    CSweptCurvesFunction read;
    EXPECT_FALSE(read.DeSerialize(stream));
    // The point with the lost curve still counts, because its time remains in the ring.
    EXPECT_EQ(read.GetPointsCount(), 3);
    EXPECT_EQ(read.GetCurve(1), nullptr);
    // The default curve is the constant -7.
    EXPECT_EQ(read.Evaluate(-1.0f, 0.0f), -7.0f);
    // Offset -0.5 means time 2.5, midway between the default standing in at time 2 and the
    // constant 30 at time 3, which gives 11.5.
    EXPECT_EQ(read.Evaluate(-0.5f, 0.0f), 0.5f * (-7.0f + 30.0f));
    // Offset -1.5 means time 1.5, midway between 10 and the default -7, which gives 1.5.
    EXPECT_EQ(read.Evaluate(-1.5f, 0.0f), 0.5f * (10.0f - 7.0f));
}

} // namespace

namespace
{

// Failing to read the default does not discard the ring. The read reports false, installs a
// constant 0 in place of the default and keeps the stored point.
TEST(SweptCurvesFunction, UnreadableDefaultCurveBecomesAConstantZero)
{
    using namespace Orvel::Math;
    using Orvel::Serialization::CMemDataObject;
    using Orvel::Serialization::IWriteDataStream;
    // Covers a null default, an unknown class and a known class whose content is incomplete. The
    // closing nullptr makes an empty std::function, which the loop takes as the request to remove
    // the field.
    const OrvelTest::CFieldsWriter::Function defaults[] = {
        [](IWriteDataStream& s) { return s.WriteBool("isNull", true); },
        [](IWriteDataStream& s)
        {
            return s.WriteBool("isNull", false) && s.WriteString("type", "{not a class}") &&
                   s.WriteObject("content", OrvelTest::CFieldsWriter([](IWriteDataStream&) { return true; }));
        },
        [](IWriteDataStream& s)
        {
            // A constant function without its "value".
            return s.WriteBool("isNull", false) && s.WriteString("type", CConstantFunction::ClassGuid) &&
                   s.WriteObject("content", OrvelTest::CFieldsWriter([](IWriteDataStream&) { return true; }));
        },
        nullptr,
    };
    for (size_t i = 0; i < std::size(defaults); ++i)
    {
        CSweptCurvesFunction source;
        source.SetCapacity(2);
        ASSERT_TRUE(source.AddCurve(1.0f, CConstantFunction(5.0f)));
        // The stored default is -3, so a result of 0 below cannot come from the stored curve.
        source.SetDefaultFunction(CConstantFunction(-3.0f));
        CMemDataObject stream;
        ASSERT_TRUE(source.Serialize(stream));
        if (defaults[i])
            stream.WriteObject("defaultValue", OrvelTest::CFieldsWriter(defaults[i]));
        else
            stream.RemoveField("defaultValue");
        CSweptCurvesFunction read;
        EXPECT_FALSE(read.DeSerialize(stream)) << i;
        ASSERT_NE(read.GetDefaultFunction(), nullptr) << i;
        EXPECT_STREQ(read.GetDefaultFunction()->GetTypeId(), CConstantFunction::ClassGuid) << i;
        // Offset -1 means time 0, before the only point at time 1, so this evaluates the
        // replacement default.
        EXPECT_EQ(read.Evaluate(-1.0f, 2.0f), 0.0f) << i;
        // The ring itself was read.
        EXPECT_EQ(read.Evaluate(0.0f, 2.0f), 5.0f) << i;
    }
}

} // namespace
