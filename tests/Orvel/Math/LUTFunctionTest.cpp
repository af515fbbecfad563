// Lookup-table functions: evaluation, periodic reads, clones, registration,
// stored forms in memory and XML documents, and damaged stored forms.

#include "Orvel/Math/LUTFunction.h"
#include "Orvel/Math/SweptCurvesFunction.h"
#include "Orvel/Runtime/ObjectsFactory.h"
#include "Orvel/Serialization/MemDataObject.h"
#include "Orvel/Serialization/TypeSerializer.h"
#include "Orvel/Serialization/XmlDataObject.h"

#include "StoredFormSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace
{

using namespace Orvel::Math;
using Orvel::Core::CLinearLookupTable;
using Orvel::Core::CNearestLookupTable;
using Orvel::Core::CSplineLookupTable;
using Orvel::Serialization::CMemDataObject;
using Orvel::Serialization::IReadDataStream;
using Orvel::Serialization::IWriteDataStream;
using OrvelTest::CFieldsReader;
using OrvelTest::CFieldsWriter;

// xMin is the input of the first sample and xMax that of the last, so the spacing is (xMax - xMin)
// / (count - 1). Six samples over 0 to 5 put sample k at input k, which several tests rely on.
template <class TTable> TTable MakeTable(std::vector<float> samples, float xMin, float xMax)
{
    TTable table;
    table.SetXMin(xMin);
    table.SetXMax(xMax);
    table.SetValues(samples.data(), static_cast<int>(samples.size()));
    return table;
}

// Returns the whole internal array, guard values included. A spline table keeps one guard in front
// and two behind, so 7, 8, 9 becomes 7, 7, 8, 9, 9, 9; a linear table keeps one guard behind.
template <class TTable> std::vector<float> Array(const TTable& table)
{
    return std::vector<float>(table.GetArray(), table.GetArray() + table.GetArrayLength());
}

// Evaluations of f on a grid reaching past both ends of [-2, 4].
std::vector<float> Sweep(const IFunction& f)
{
    std::vector<float> values;
    // Gives 121 inputs in steps of 0.05. Each is computed from the integer and not by repeated
    // addition, so two sweeps use identical inputs and can be compared exactly.
    for (int i = -40; i <= 80; ++i)
        values.push_back(f.Evaluate(0.05f * float(i)));
    return values;
}

// All values differ and they neither rise nor fall steadily, so a sample that is shifted, swapped
// or dropped changes the results.
const std::vector<float> kSamples = {0.5f, -1.25f, 3.0f, 2.0f, 0.1f, 7.75f};

// The GUIDs are spelled out and not taken from ClassGuid, so an edit to one of those constants
// fails here before it can cut off documents that store the old one.
TEST(LUTFunction, ClassGuidsAreTheStoredOnes)
{
    EXPECT_STREQ(CNearestLUTFunction().GetTypeId(), "{231C870E-FE12-41c6-8C0D-922CA68AD4F4}");
    EXPECT_STREQ(CLinearLUTFunction().GetTypeId(), "{1AB22102-22F5-45b9-BDAF-54B85C61968F}");
    EXPECT_STREQ(CSplineLUTFunction().GetTypeId(), "{CBE364D9-829B-4dd4-91B0-69DE39D28923}");
    EXPECT_STREQ(CCircularLUTFunction().GetTypeId(), "{AAC13163-0B6E-4a60-A1BE-257878A0B336}");
    EXPECT_STREQ(CDeprecatedCircularLUTFunction().GetTypeId(), "{C2D27847-1FD3-461e-9E92-922EAE3D07E2}");
}

TEST(LUTFunction, FactoryCreatesEmptyFunctionsThroughIFunction)
{
    const char* guids[] = {CNearestLUTFunction::ClassGuid, CLinearLUTFunction::ClassGuid,
                           CSplineLUTFunction::ClassGuid, CCircularLUTFunction::ClassGuid,
                           CDeprecatedCircularLUTFunction::ClassGuid};
    for (const char* guid : guids)
    {
        // The cast is valid only because the interface GUID passed to Create names the same
        // interface, so the two must be changed together. The unique_ptr takes ownership of the
        // new object.
        std::unique_ptr<IFunction> f(static_cast<IFunction*>(
            Orvel::Runtime::CObjectsFactory::GetInstance().Create(guid, IFunction::InterfaceGuid)));
        ASSERT_NE(f, nullptr) << guid;
        EXPECT_STREQ(f->GetTypeId(), guid);
        // A new function has no samples and evaluates to 0.
        EXPECT_EQ(f->Evaluate(0.5f), 0.0f);
        // Registered as a curve only.
        EXPECT_EQ(Orvel::Runtime::CObjectsFactory::GetInstance().Create(guid, IBinaryFunction::InterfaceGuid),
                  nullptr);
    }
}

TEST(LUTFunction, EvaluatesItsTable)
{
    const CSplineLookupTable table = MakeTable<CSplineLookupTable>(kSamples, -1, 3);
    const CSplineLUTFunction f(table);
    // The inputs include points outside -1 to 3, so the function must also pass on what the table
    // does beyond its ends.
    for (float x : {-2.0f, -1.0f, 0.3f, 1.7f, 3.0f, 9.0f})
        EXPECT_EQ(f.Evaluate(x), table.Evaluate(x)) << x;
}

TEST(LUTFunction, ClonesCopyTheTable)
{
    CLinearLUTFunction f(MakeTable<CLinearLookupTable>(kSamples, 0, 5));
    std::unique_ptr<IFunction> clone(f.Clone());
    ASSERT_NE(clone, nullptr);
    EXPECT_STREQ(clone->GetTypeId(), f.GetTypeId());
    // The snapshot comes from the source before it changes, so the check below shows both that the
    // clone started out equal and that later edits do not reach it.
    const std::vector<float> before = Sweep(f);
    f.GetTable().SetValue(2, 100.0f);
    f.GetTable().SetXMax(1.0f);
    EXPECT_EQ(Sweep(*clone), before);

    CCircularLUTFunction circular(MakeTable<CSplineLookupTable>(kSamples, 0, 6), 2);
    std::unique_ptr<IFunction> circularClone(circular.Clone());
    const std::vector<float> circularBefore = Sweep(circular);
    // The offset is held outside the table, so a clone that copied only the table would fail here
    // or in the checks below.
    circular.SetOffset(0);
    EXPECT_EQ(Sweep(*circularClone), circularBefore);
    EXPECT_EQ(dynamic_cast<CCircularLUTFunction&>(*circularClone).GetOffset(), 2);
    EXPECT_EQ(dynamic_cast<CCircularLUTFunction&>(*circularClone).GetCount(), 6);

    CDeprecatedCircularLUTFunction deprecated(MakeTable<CSplineLookupTable>(kSamples, 0, 5), 1.5f);
    std::unique_ptr<IFunction> deprecatedClone(deprecated.Clone());
    const std::vector<float> deprecatedBefore = Sweep(deprecated);
    // The same check for an offset given in input units.
    deprecated.SetOffsetValue(0.0f);
    EXPECT_EQ(Sweep(*deprecatedClone), deprecatedBefore);
}

TEST(CircularLUTFunction, OffsetMovesTheSamplesAndWrapsOnce)
{
    // Six samples over [0, 6): sample k at input k.
    const CSplineLookupTable table = MakeTable<CSplineLookupTable>(kSamples, 0, 5);
    // Offset 0 is left out because it never wraps; it is checked separately below.
    for (int32_t offset = 1; offset < 6; ++offset)
    {
        const CCircularLUTFunction f(table, offset);
        EXPECT_EQ(f.GetCount(), 6);
        EXPECT_EQ(f.Evaluate(0.0f), kSamples[size_t(offset)]) << offset;
        // The input whose position is exactly the count must wrap to sample 0. With offset 2,
        // input 4 gives position 6, which wraps to 0.
        EXPECT_EQ(f.Evaluate(float(6 - offset)), kSamples[0]) << offset;
        for (int k = 0; k < 6; ++k)
        {
            // This k is the input already checked just above.
            if (k + offset == 6)
                continue;
            // With offset 2, input 5 gives position 7, which wraps to sample 1.
            EXPECT_EQ(f.Evaluate(float(k)), kSamples[size_t((k + offset) % 6)]) << offset << " " << k;
        }
    }
    // Without an offset it reads like the table.
    const CCircularLUTFunction plain(table, 0);
    for (float x : {-1.0f, 0.25f, 2.5f, 4.75f, 5.0f, 8.0f})
        EXPECT_EQ(plain.Evaluate(x), table.Evaluate(x)) << x;
}

TEST(CircularLUTFunction, NearTheWrapPointTheEdgeSamplesRepeat)
{
    const CSplineLookupTable table = MakeTable<CSplineLookupTable>({1, 2, 3, 4}, 0, 3);
    const CCircularLUTFunction f(table, 1);
    // Input 2.5 reads position 3.5, between the last sample and its guard copy.
    EXPECT_EQ(f.Evaluate(2.5f), 4.0f);
    // Position 3 + 1 = 4 equals the count and wraps to sample 0. The curve therefore steps from 4
    // to 1 here and does not blend the two.
    EXPECT_EQ(f.Evaluate(3.0f), 1.0f);
}

TEST(CircularLUTFunction, SetCountResizesTableAndPointCount)
{
    CCircularLUTFunction f;
    // The function's own count and the table's count must move together, because the wrap relies
    // on the period matching the samples that exist.
    f.SetCount(4);
    EXPECT_EQ(f.GetCount(), 4);
    EXPECT_EQ(f.GetTable().GetCount(), 4);
    // A negative count is taken as empty, and evaluation then gives 0.
    f.SetCount(-1);
    EXPECT_EQ(f.GetCount(), 0);
    EXPECT_EQ(f.Evaluate(1.0f), 0.0f);
}

TEST(CircularLUTFunction, OffsetsOutsideThePeriodStayInsideTheTable)
{
    const CSplineLookupTable table = MakeTable<CSplineLookupTable>({1, 2, 3, 4}, 0, 3);
    // The exact result for such offsets is left open. What must hold is that the read stays among
    // the samples, so each result lies between 1 and 4. A NaN result would fail both comparisons,
    // so even a NaN input has to produce a table value.
    for (int32_t offset : {-1000000, -5, -1, 4, 9, 1000000, std::numeric_limits<int32_t>::max(),
                           std::numeric_limits<int32_t>::min()})
    {
        const CCircularLUTFunction f(table, offset);
        for (float x : {-1.0f, 0.0f, 1.5f, 3.0f, 4.0f, std::numeric_limits<float>::quiet_NaN()})
        {
            const float y = f.Evaluate(x);
            EXPECT_GE(y, 1.0f) << offset << " " << x;
            EXPECT_LE(y, 4.0f) << offset << " " << x;
        }
    }
}

TEST(DeprecatedCircularLUTFunction, OffsetInInputUnitsWrapsByTheRange)
{
    const CSplineLookupTable table = MakeTable<CSplineLookupTable>({1, 2, 3, 4, 5}, 0, 4);
    const CDeprecatedCircularLUTFunction f(table, 1.0f);
    // Sample values are input plus one, so a shift of 1 turns input 0 into position 1, which reads
    // 2.
    EXPECT_EQ(f.Evaluate(0.0f), 2.0f);
    // 3 + 1 = 4 is equal to the maximum, not above it, so it does not wrap.
    EXPECT_EQ(f.Evaluate(3.0f), 5.0f);
    // 4 + 1 = 5 > 4 wraps to 1.
    EXPECT_EQ(f.Evaluate(4.0f), 2.0f);
    // 3.5 + 1 = 4.5 lies above 4, and taking off the range of 4 leaves 0.5.
    EXPECT_EQ(f.Evaluate(3.5f), table.Evaluate(0.5f));
    // Wrapped once only, then clamped.
    EXPECT_EQ(f.Evaluate(20.0f), 5.0f);
    // -20 + 1 = -19 is not wrapped upwards; it is clamped to the first sample.
    EXPECT_EQ(f.Evaluate(-20.0f), 1.0f);
}

// The stored table of a function written into a memory data object.
struct StoredTable
{
    bool found = false;
    float min = 0.0f;
    float max = 0.0f;
    // Starts at -1 so that a count that was never read can't be mistaken for an empty table, which
    // stores 0.
    int32_t count = -1;
    std::vector<uint8_t> bytes;
};

// Reads the raw fields through a callback that gets the nested "table" object, without going
// through a table class, so the stored layout is checked on its own.
StoredTable ReadStoredTable(const CMemDataObject& stream)
{
    StoredTable stored;
    CFieldsReader reader(
        [&stored](const IReadDataStream& table)
        {
            uint8_t* data = nullptr;
            uint32_t size = 0;
            // The reads stop at the first one that fails, so data may still be null below. The
            // copy is guarded for that reason, and delete[] accepts null.
            stored.found = table.ReadFloat("min", stored.min) && table.ReadFloat("max", stored.max) &&
                           table.ReadInt("valuesCount", stored.count) && table.ReadData("values", data, size);
            if (data != nullptr)
                stored.bytes.assign(data, data + size);
            delete[] data;
            return stored.found;
        });
    EXPECT_TRUE(stream.ReadObject("table", reader));
    return stored;
}

TEST(LUTFunction, StoresBoundsCountAndLittleEndianSamples)
{
    const CNearestLUTFunction f(MakeTable<CNearestLookupTable>({1.0f, -2.0f, 0.15625f}, -0.5f, 2.5f));
    CMemDataObject stream;
    ASSERT_TRUE(f.Serialize(stream));
    const StoredTable stored = ReadStoredTable(stream);
    ASSERT_TRUE(stored.found);
    EXPECT_EQ(stored.min, -0.5f);
    EXPECT_EQ(stored.max, 2.5f);
    EXPECT_EQ(stored.count, 3);
    // 1.0 = 0x3F800000, -2.0 = 0xC0000000, 0.15625 = 0x3E200000; no guard values.
    const std::vector<uint8_t> expected = {0x00, 0x00, 0x80, 0x3F, 0x00, 0x00,
                                           0x00, 0xC0, 0x00, 0x00, 0x20, 0x3E};
    // Three samples of four bytes make twelve bytes, so the guard values are not stored.
    EXPECT_EQ(stored.bytes, expected);
    // Bounds, count and samples all sit inside the one "table" object.
    EXPECT_EQ(stream.GetFieldsCount(), 1);
}

TEST(LUTFunction, CircularFormsStoreTheirOffsetAfterTheTable)
{
    CMemDataObject circular;
    ASSERT_TRUE(CCircularLUTFunction(MakeTable<CSplineLookupTable>({1, 2}, 0, 1), 1).Serialize(circular));
    // The offset lies beside the table object and not within it. The two circular classes use
    // different names and types for it, an integer "offset" and a float "offsetValue", so their
    // forms are not interchangeable.
    int32_t offset = 0;
    EXPECT_TRUE(circular.ReadInt("offset", offset));
    EXPECT_EQ(offset, 1);
    EXPECT_EQ(ReadStoredTable(circular).count, 2);

    CMemDataObject deprecated;
    ASSERT_TRUE(CDeprecatedCircularLUTFunction(MakeTable<CSplineLookupTable>({1, 2}, 0, 1), 0.25f)
                    .Serialize(deprecated));
    float offsetValue = 0.0f;
    EXPECT_TRUE(deprecated.ReadFloat("offsetValue", offsetValue));
    EXPECT_EQ(offsetValue, 0.25f);
}

// Besides the count and bounds, this compares what is worked out from them: the scale, the guards
// in the full array, and the evaluated curve. Those are not stored as such, so reading has to
// rebuild them.
template <class F> void ExpectSameFunction(const F& read, const F& source)
{
    EXPECT_EQ(read.GetTable().GetCount(), source.GetTable().GetCount());
    EXPECT_EQ(read.GetTable().GetXMin(), source.GetTable().GetXMin());
    EXPECT_EQ(read.GetTable().GetXMax(), source.GetTable().GetXMax());
    EXPECT_EQ(read.GetTable().GetScale(), source.GetTable().GetScale());
    EXPECT_EQ(Array(read.GetTable()), Array(source.GetTable()));
    EXPECT_EQ(Sweep(read), Sweep(source));
}

// Needs F to be default-constructible and reads straight into an object of the known class, with
// no type tag involved.
template <class F> void ExpectMemoryRoundTrip(const F& source)
{
    CMemDataObject stream;
    ASSERT_TRUE(source.Serialize(stream));
    F read;
    ASSERT_TRUE(read.DeSerialize(stream));
    ExpectSameFunction(read, source);
}

// Goes through the type tag, so the class is chosen by its GUID when the document is read. The
// cast then shows that the right class came back and gives access to its table; typed is valid
// only while read holds the object.
template <class F> void ExpectXmlRoundTrip(const F& source)
{
    std::unique_ptr<IFunction> read = OrvelTest::XmlRoundTrip<IFunction>(source);
    ASSERT_NE(read, nullptr);
    const F* typed = dynamic_cast<const F*>(read.get());
    ASSERT_NE(typed, nullptr);
    ExpectSameFunction(*typed, source);
}

TEST(LUTFunction, RoundTripsKeepCountRangeSamplesAndGuards)
{
    ExpectMemoryRoundTrip(CNearestLUTFunction(MakeTable<CNearestLookupTable>(kSamples, -2, 3)));
    // The bounds 0.1 and 0.7 have no exact float form, so they also test whether the text form
    // used below keeps each digit that matters.
    ExpectMemoryRoundTrip(CLinearLUTFunction(MakeTable<CLinearLookupTable>(kSamples, 0.1f, 0.7f)));
    ExpectMemoryRoundTrip(CSplineLUTFunction(MakeTable<CSplineLookupTable>(kSamples, -1, 1)));
    ExpectMemoryRoundTrip(CCircularLUTFunction(MakeTable<CSplineLookupTable>(kSamples, 0, 6), 4));
    ExpectMemoryRoundTrip(
        CDeprecatedCircularLUTFunction(MakeTable<CSplineLookupTable>(kSamples, 0, 6), 2.5f));

    ExpectXmlRoundTrip(CNearestLUTFunction(MakeTable<CNearestLookupTable>(kSamples, -2, 3)));
    ExpectXmlRoundTrip(CLinearLUTFunction(MakeTable<CLinearLookupTable>(kSamples, 0.1f, 0.7f)));
    ExpectXmlRoundTrip(CSplineLUTFunction(MakeTable<CSplineLookupTable>(kSamples, -1, 1)));
    ExpectXmlRoundTrip(CCircularLUTFunction(MakeTable<CSplineLookupTable>(kSamples, 0, 6), 4));
    ExpectXmlRoundTrip(CDeprecatedCircularLUTFunction(MakeTable<CSplineLookupTable>(kSamples, 0, 6), 2.5f));
}

TEST(LUTFunction, LinearGuardBuiltFromAFunctionIsRebuiltAsACopy)
{
    // The guard of a table built from a function holds the function at xMax;
    // the stored form has no guard, so a read table repeats its last sample.
    struct Step
    {
        float Evaluate(float x) const { return x < 1.0f ? 0.0f : 1.0f; }
    };
    const Step step;
    // Two samples over 0 to 1.5 lie at the two ends, giving 0 and 1, and the guard takes the
    // function's value at 1.5, which is 1. The table read back copies its last sample into the
    // guard and gets 1 as well.
    const CLinearLUTFunction f(CLinearLookupTable(2, &step, 0.0f, 1.5f));
    EXPECT_EQ(Array(f.GetTable()), std::vector<float>({0.0f, 1.0f, 1.0f}));
    CMemDataObject stream;
    ASSERT_TRUE(f.Serialize(stream));
    CLinearLUTFunction read;
    ASSERT_TRUE(read.DeSerialize(stream));
    EXPECT_EQ(Array(read.GetTable()), std::vector<float>({0.0f, 1.0f, 1.0f}));
}

TEST(LUTFunction, EmptyTableRoundTripsThroughXml)
{
    // With no samples the values field holds no bytes, and this must read as an empty table and
    // not as a failure.
    ExpectXmlRoundTrip(CSplineLUTFunction());
    ExpectXmlRoundTrip(CCircularLUTFunction());
}

TEST(LUTFunction, StoredDocumentTextHasTheFieldsInOrder)
{
    const CCircularLUTFunction f(MakeTable<CSplineLookupTable>({1, 2}, 0, 1), 1);
    // The whole text matters for compatibility, including the field order. Two samples take eight
    // bytes, which Base64 turns into twelve characters with one = as padding.
    const std::string text = OrvelTest::WriteTaggedDocument(&f);
    EXPECT_NE(
        text.find("<f><isNull>0</isNull><type>{AAC13163-0B6E-4a60-A1BE-257878A0B336}</type><content>"
                  "<table><min>0</min><max>1</max><valuesCount>2</valuesCount><values>AACAPwAAAEA=</values>"
                  "</table><offset>1</offset></content></f>"),
        std::string::npos)
        << text;
}

// Each case writes the content of a stored spline function from scratch.
struct BadTableCase
{
    const char* name;
    CFieldsWriter::Function writeTable;
    // Whether the (consistent) stored samples 5 and 6 are taken.
    bool takesSamples = false;
};

bool WriteFloats(IWriteDataStream& stream, const char* name, std::vector<float> values)
{
    // Copies the floats as they lie in memory, so the bytes match the stored little-endian form
    // only on a little-endian machine. An empty vector skips the copy, because its data pointer
    // may be null and memcpy must not be given one.
    std::vector<uint8_t> bytes(values.size() * 4);
    if (!values.empty())
        std::memcpy(bytes.data(), values.data(), bytes.size());
    return stream.WriteData(name, bytes.data(), uint32_t(bytes.size()));
}

TEST(LUTFunction, DamagedStoredTablesFailAndKeepTheSamples)
{
    const BadTableCase cases[] = {
        {"count larger than the samples",
         [](IWriteDataStream& s)
         {
             // Count 3 calls for twelve bytes and only eight are present.
             return s.WriteFloat("min", -1) && s.WriteFloat("max", 3) && s.WriteInt("valuesCount", 3) &&
                    WriteFloats(s, "values", {1, 2});
         }},
        {"count smaller than the samples",
         [](IWriteDataStream& s)
         {
             // Spare bytes are refused too: count 1 calls for four and eight are present.
             return s.WriteFloat("min", -1) && s.WriteFloat("max", 3) && s.WriteInt("valuesCount", 1) &&
                    WriteFloats(s, "values", {1, 2});
         }},
        {"negative count",
         [](IWriteDataStream& s)
         {
             return s.WriteFloat("min", -1) && s.WriteFloat("max", 3) && s.WriteInt("valuesCount", -1) &&
                    WriteFloats(s, "values", {1});
         }},
        {"count whose byte size overflows to the stored size",
         [](IWriteDataStream& s)
         {
             // 0x40000001 times 4 is 0x100000004, which cut to 32 bits leaves 4, the size of the
             // one stored sample. The size check must therefore not be done in 32-bit arithmetic.
             return s.WriteFloat("min", -1) && s.WriteFloat("max", 3) &&
                    s.WriteInt("valuesCount", 0x40000001) && WriteFloats(s, "values", {1});
         }},
        {"count above the largest table",
         [](IWriteDataStream& s)
         {
             // The largest int32_t must be refused without trying to make a table of that size.
             return s.WriteFloat("min", -1) && s.WriteFloat("max", 3) &&
                    s.WriteInt("valuesCount", std::numeric_limits<int32_t>::max()) &&
                    WriteFloats(s, "values", {1, 2, 3});
         }},
        {"no samples", [](IWriteDataStream& s)
         { return s.WriteFloat("min", -1) && s.WriteFloat("max", 3) && s.WriteInt("valuesCount", 2); }},
        {"no count",
         [](IWriteDataStream& s) {
             return s.WriteFloat("min", -1) && s.WriteFloat("max", 3) && WriteFloats(s, "values", {1, 2});
         }},
        {"no minimum",
         [](IWriteDataStream& s) {
             // A missing bound makes the read fail, yet the count and samples agree with each
             // other and are still taken.
             return s.WriteFloat("max", 3) && s.WriteInt("valuesCount", 2) &&
                    WriteFloats(s, "values", {5, 6});
         },
         true},
        {"no maximum",
         [](IWriteDataStream& s) {
             return s.WriteFloat("min", -1) && s.WriteInt("valuesCount", 2) &&
                    WriteFloats(s, "values", {5, 6});
         },
         true},
        {"samples stored as text",
         [](IWriteDataStream& s)
         {
             // The text is eight characters long, the size of two floats, so it has to be refused
             // for its field type and not for its length.
             return s.WriteFloat("min", -1) && s.WriteFloat("max", 3) && s.WriteInt("valuesCount", 2) &&
                    s.WriteString("values", "12345678");
         }},
    };
    const std::vector<float> original = {7, 8, 9};
    for (const BadTableCase& c : cases)
    {
        CMemDataObject stream;
        ASSERT_TRUE(stream.WriteObject("table", CFieldsWriter(c.writeTable))) << c.name;
        // A fresh function for each case, so nothing left by one failed read can affect the next.
        CSplineLUTFunction f(MakeTable<CSplineLookupTable>(original, 0, 2));
        EXPECT_FALSE(f.DeSerialize(stream)) << c.name;
        if (c.takesSamples)
        {
            // The guards must be rebuilt around the samples taken, giving 5, 5, 6, 6, 6.
            EXPECT_EQ(Array(f.GetTable()), std::vector<float>({5, 5, 6, 6, 6})) << c.name;
            continue;
        }
        EXPECT_EQ(f.GetTable().GetCount(), 3) << c.name;
        EXPECT_EQ(Array(f.GetTable()), std::vector<float>({7, 7, 8, 9, 9, 9})) << c.name;
        for (float x : {-5.0f, 0.0f, 1.0f, 2.5f, 10.0f})
        {
            // The object must remain usable after a failed read. The bounds may have changed, but
            // each result still lies between the old samples 7 and 9.
            const float y = f.Evaluate(x);
            EXPECT_GE(y, 7.0f) << c.name;
            EXPECT_LE(y, 9.0f) << c.name;
        }
    }
}

TEST(LUTFunction, MismatchedSizesStillApplyTheStoredBounds)
{
    CMemDataObject stream;
    ASSERT_TRUE(stream.WriteObject("table", CFieldsWriter(
                                                [](IWriteDataStream& s)
                                                {
                                                    // The bounds are good and only the count disagrees
                                                    // with the samples.
                                                    return s.WriteFloat("min", -1) &&
                                                           s.WriteFloat("max", 3) &&
                                                           s.WriteInt("valuesCount", 3) &&
                                                           WriteFloats(s, "values", {1, 2});
                                                })));
    CSplineLUTFunction f(MakeTable<CSplineLookupTable>({7, 8, 9}, 0, 2));
    EXPECT_FALSE(f.DeSerialize(stream));
    EXPECT_EQ(f.GetTable().GetXMin(), -1.0f);
    EXPECT_EQ(f.GetTable().GetXMax(), 3.0f);
    // The scale follows the new bounds with the old count: (3 - 1) / (3 - (-1)) = 0.5. Before the
    // read it was 2 / 2 = 1, so a scale left as it was would place the samples wrongly.
    EXPECT_EQ(f.GetTable().GetScale(), 0.5f);
    EXPECT_EQ(f.GetTable().GetValue(1), 8.0f);
}

TEST(LUTFunction, MissingTableOrOffsetFails)
{
    CMemDataObject empty;
    CSplineLUTFunction spline;
    EXPECT_FALSE(spline.DeSerialize(empty));

    CMemDataObject tableOnly;
    ASSERT_TRUE(CSplineLUTFunction(MakeTable<CSplineLookupTable>({1, 2, 3}, 0, 1)).Serialize(tableOnly));
    CCircularLUTFunction circular;
    // The table is read before the offset, so a missing offset fails the call after the table has
    // already been replaced.
    EXPECT_FALSE(circular.DeSerialize(tableOnly));
    EXPECT_EQ(circular.GetCount(), 3); // the table itself was read
    CDeprecatedCircularLUTFunction deprecated;
    EXPECT_FALSE(deprecated.DeSerialize(tableOnly));
}

TEST(LUTFunction, DamagedDocumentsReadAsFailures)
{
    const CCircularLUTFunction source(MakeTable<CSplineLookupTable>({1, 2}, 0, 1), 1);
    // Each case changes one piece of this good document, so a failure comes from that change
    // alone. The searched text must match what the writer produces; otherwise nothing is replaced
    // and the read succeeds.
    const std::string good = OrvelTest::WriteTaggedDocument(&source);
    struct Case
    {
        const char* name;
        std::string from;
        std::string to;
        bool expectObject;
    };
    // Replacing "content>" hits the opening and the closing tag together, which keeps the document
    // well-formed. The count 1073741826 times 4 is 4294967304, which cut to 32 bits leaves 8,
    // exactly the size of the two stored samples.
    const Case cases[] = {
        {"unknown class", "{AAC13163-0B6E-4a60-A1BE-257878A0B336}", "{AAC13163-0B6E-4a60-A1BE-257878A0B337}",
         false},
        {"class GUID in another case", "{AAC13163-0B6E-4a60-A1BE-257878A0B336}",
         "{AAC13163-0B6E-4A60-A1BE-257878A0B336}", false},
        {"class GUID cut short", "{AAC13163-0B6E-4a60-A1BE-257878A0B336}", "{AAC13163-0B6E-4a60-A1BE}",
         false},
        {"class of a surface", "{AAC13163-0B6E-4a60-A1BE-257878A0B336}", CSweptCurvesFunction::ClassGuid,
         false},
        {"no content", "content>", "contents>", false},
        {"count that disagrees", "<valuesCount>2</valuesCount>", "<valuesCount>3</valuesCount>", false},
        {"overflowing count", "<valuesCount>2</valuesCount>", "<valuesCount>1073741826</valuesCount>", false},
        {"count that is no number", "<valuesCount>2</valuesCount>", "<valuesCount>two</valuesCount>", false},
        {"samples that are no Base64", "<values>AACAPwAAAEA=</values>", "<values>AACAPwAAAEA</values>",
         false},
        {"no offset", "<offset>1</offset>", "", false},
    };
    for (const Case& c : cases)
    {
        // Starts as true so that a reader that never sets it is caught.
        bool ok = true;
        std::unique_ptr<IFunction> read =
            OrvelTest::ReadTaggedDocument<IFunction>(OrvelTest::ReplaceAll(good, c.from, c.to), ok);
        EXPECT_FALSE(ok) << c.name;
        // A failed read must also hand out no object, even when the table was good and only the
        // offset was missing.
        EXPECT_EQ(read != nullptr, c.expectObject) << c.name;
    }
}

} // namespace
