/*
 * Checks how a lookup table is stored as a minimum, a maximum, a count and one block of raw
 * floats, and how it is rebuilt from them. MakeTable fills a CTestTable, the serializer writes it
 * into a CFieldStream, and the tests inspect, damage or strip the stream's fields before the
 * deserializer reads them into a second table. The guard value and the scale are not stored, so
 * the table's own setters have to derive them again. The last test repeats the round trip with two
 * TLookupTable types.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "FieldStreamFixture.h"
#include "Orvel/Core/LookupTable.h"
#include "Orvel/Serialization/LookupTableSerializer.h"

namespace
{

using Orvel::Serialization::TLookupTableDeSerializer;
using Orvel::Serialization::TLookupTableSerializer;
using OrvelTest::CFieldStream;

// A table with one guard value in front of the samples, like the spline table.
class CTestTable
{
public:
    // The guard at index 0 is left out of the count. The vector must therefore hold at least one
    // element: size 1 gives count 0, while an empty vector would give -1.
    int GetCount() const { return static_cast<int>(samples.size()) - 1; }
    float GetXMin() const { return xMin; }
    float GetXMax() const { return xMax; }
    void SetXMin(float value)
    {
        xMin = value;
        UpdateScale();
    }
    void SetXMax(float value)
    {
        xMax = value;
        UpdateScale();
    }
    float GetValue(int k) const { return samples[size_t(k) + 1]; }
    void SetValues(const float* values, int n)
    {
        // The extra slot is kept even for n = 0, so the guard exists and GetCount returns 0.
        samples.assign(size_t(n) + 1, 0.0f);
        for (int k = 0; k < n; ++k)
            samples[size_t(k) + 1] = values[k];
        // The guard repeats the first sample. With n = 0 there is no values[0] to read, and the
        // guard stays 0.
        if (n > 0)
            samples[0] = values[0];
        // Lets a test tell a table that was left alone from one that was set again to the same
        // values. The bound setters do not count.
        ++setCalls;
        UpdateScale();
    }
    void UpdateScale()
    {
        // Equal bounds would divide by zero, so the scale then keeps its former value. Four
        // samples over 0 to 3 give (4 - 1) / (3 - 0) = 1. While the bounds are set on an empty
        // table the result is a passing -1 / 3, which SetValues corrects.
        if (xMin != xMax)
            scale = float(GetCount() - 1) / (xMax - xMin);
    }

    std::vector<float> samples{0.0f};
    float xMin = 0;
    float xMax = 0;
    float scale = 0;
    int setCalls = 0;
};

CTestTable MakeTable(float lo, float hi, std::vector<float> values)
{
    CTestTable t;
    t.SetXMin(lo);
    t.SetXMax(hi);
    t.SetValues(values.data(), static_cast<int>(values.size()));
    // Clears the call made just above, so that a test sees just the calls the deserializer makes.
    t.setCalls = 0;
    return t;
}

TEST(LookupTableSerializer, StoredForm)
{
    CTestTable table = MakeTable(-1.0f, 3.0f, {1.0f, -2.5f});
    CFieldStream stream;
    ASSERT_TRUE(TLookupTableSerializer<CTestTable>(table).Serialize(stream));
    EXPECT_EQ(stream.GetOrder(), (std::vector<std::string>{"min", "max", "valuesCount", "values"}));
    EXPECT_EQ(stream.Find("min")->number, -1.0);
    EXPECT_EQ(stream.Find("max")->number, 3.0);
    EXPECT_EQ(stream.Find("valuesCount")->number, 2);
    // 1.0f = 0x3F800000, -2.5f = 0xC0200000, little-endian, no guard value.
    const std::string expected("\x00\x00\x80\x3F\x00\x00\x20\xC0", 8);
    // The length of 8 is passed to the string on purpose: the literal begins with a zero byte, and
    // without a length the string would end there and be empty.
    EXPECT_EQ(stream.Find("values")->text, expected);
}

TEST(LookupTableSerializer, RoundTrip)
{
    CTestTable table = MakeTable(0.0f, 3.0f, {0.0f, 1.0f, 2.0f, 3.0f});
    CFieldStream stream;
    ASSERT_TRUE(stream.WriteObject("table", TLookupTableSerializer<CTestTable>(table)));
    CTestTable back;
    TLookupTableDeSerializer<CTestTable> reader(back);
    ASSERT_TRUE(stream.ReadObject("table", reader));
    // This compares the guard too. It is absent from the stream, so equality shows that reading
    // went through SetValues.
    EXPECT_EQ(back.samples, table.samples);
    EXPECT_EQ(back.xMin, 0.0f);
    EXPECT_EQ(back.xMax, 3.0f);
    // The scale is not stored either; it comes out as 1 after both bounds and all four samples
    // have been set.
    EXPECT_EQ(back.scale, 1.0f);
}

TEST(LookupTableSerializer, EmptyTable)
{
    CTestTable table;
    CFieldStream stream;
    ASSERT_TRUE(TLookupTableSerializer<CTestTable>(table).Serialize(stream));
    EXPECT_EQ(stream.Find("valuesCount")->number, 0);
    EXPECT_EQ(stream.Find("values")->text, "");
    // The target starts with one sample, so a count of 0 afterwards proves that the empty stored
    // form replaced it.
    CTestTable back = MakeTable(0, 1, {5.0f});
    EXPECT_TRUE(TLookupTableDeSerializer<CTestTable>(back).DeSerialize(stream));
    EXPECT_EQ(back.GetCount(), 0);
}

TEST(LookupTableDeSerializer, SizeMismatchKeepsTheValues)
{
    struct Case
    {
        const char* what;
        int32_t count;
        size_t bytes;
    };
    // Three values need 12 bytes, so 8 are too few and 13 too many. 0x40000002 values need
    // 0x100000008 bytes, which cut to 32 bits is 8 and would match the stored block; the
    // comparison must not wrap like that.
    const Case cases[] = {
        {"8 bytes for 3 values", 3, 8}, {"13 bytes for 3 values", 3, 13},
        {"negative count", -2, 8},      {"count whose byte size overflows", 0x40000002, 8},
        {"huge count", INT32_MAX, 4},
    };
    for (const Case& c : cases)
    {
        CFieldStream stream;
        stream.WriteFloat("min", 2.0f);
        stream.WriteFloat("max", 4.0f);
        stream.WriteInt("valuesCount", c.count);
        // Bytes of 0x41 form floats of about 12.08, so values taken over by mistake could not pass
        // for the 8.0 checked below.
        const std::vector<uint8_t> bytes(c.bytes, 0x41);
        stream.WriteData("values", bytes.data(), static_cast<uint32_t>(bytes.size()));
        CTestTable table = MakeTable(0.0f, 1.0f, {7.0f, 8.0f});
        // The mismatch is reported; the bounds are still taken.
        EXPECT_FALSE(TLookupTableDeSerializer<CTestTable>(table).DeSerialize(stream)) << c.what;
        EXPECT_EQ(table.setCalls, 0) << c.what;
        EXPECT_EQ(table.GetValue(1), 8.0f) << c.what;
        EXPECT_EQ(table.xMin, 2.0f) << c.what;
        EXPECT_EQ(table.xMax, 4.0f) << c.what;
    }
}

TEST(LookupTableDeSerializer, AbsentFields)
{
    const char* fields[] = {"min", "max", "valuesCount", "values"};
    CFieldStream full;
    TLookupTableSerializer<CTestTable>(MakeTable(1.0f, 2.0f, {3.0f, 4.0f})).Serialize(full);
    for (const char* absent : fields)
    {
        CFieldStream stream;
        TLookupTableSerializer<CTestTable>(MakeTable(1.0f, 2.0f, {3.0f, 4.0f})).Serialize(stream);
        stream.RemoveField(absent);
        CTestTable table = MakeTable(-5.0f, 5.0f, {9.0f});
        EXPECT_FALSE(TLookupTableDeSerializer<CTestTable>(table).DeSerialize(stream)) << absent;
        // The samples need both the count and the block. Losing either keeps the single sample 9,
        // so the count is 1 instead of 2. A missing bound affects just that bound, and the other
        // fields are still read.
        const bool valuesRead = std::string(absent) != "valuesCount" && std::string(absent) != "values";
        EXPECT_EQ(table.GetCount(), valuesRead ? 2 : 1) << absent;
        EXPECT_EQ(table.xMin, std::string(absent) == "min" ? -5.0f : 1.0f) << absent;
        EXPECT_EQ(table.xMax, std::string(absent) == "max" ? 5.0f : 2.0f) << absent;
    }
}

TEST(LookupTableSerializer, SpecialFloatsKeepTheirBits)
{
    const float nan = std::nanf("");
    CTestTable table = MakeTable(0.0f, 1.0f, {-0.0f, INFINITY, nan});
    CFieldStream stream;
    TLookupTableSerializer<CTestTable>(table).Serialize(stream);
    CTestTable back;
    ASSERT_TRUE(TLookupTableDeSerializer<CTestTable>(back).DeSerialize(stream));
    // Plain comparison would not do here: -0.0 equals 0.0, and a NaN does not equal itself. Hence
    // signbit and isnan.
    EXPECT_TRUE(std::signbit(back.GetValue(0)));
    EXPECT_EQ(back.GetValue(1), INFINITY);
    EXPECT_TRUE(std::isnan(back.GetValue(2)));
}

TEST(LookupTableSerializer, FrameworkTablesKeepSamplesAndGuards)
{
    using Spline =
        Orvel::Core::TLookupTable<float, Orvel::Core::TConstrainedSplineInterpolator<float, float>>;
    using Linear = Orvel::Core::TLookupTable<float, Orvel::Core::TLinearInterpolator<float, float>>;
    const float samples[] = {0.0f, 1.0f, 0.5f, 3.0f};

    Spline spline;
    spline.SetXMin(0.0f);
    spline.SetXMax(3.0f);
    spline.SetValues(samples, 4);
    CFieldStream stream;
    ASSERT_TRUE(TLookupTableSerializer<Spline>(spline).Serialize(stream));
    EXPECT_EQ(stream.Find("values")->text.size(), 16u); // no guard values stored
    Spline back;
    ASSERT_TRUE(TLookupTableDeSerializer<Spline>(back).DeSerialize(stream));
    ASSERT_EQ(back.GetArrayLength(), spline.GetArrayLength());
    // The loop runs over the whole array and not just the four samples, so guards that were
    // rebuilt wrongly would show.
    for (int i = 0; i < spline.GetArrayLength(); ++i)
        EXPECT_EQ(back.GetArray()[i], spline.GetArray()[i]) << i;
    EXPECT_EQ(back.GetScale(), spline.GetScale());

    Linear linear;
    linear.SetXMin(-1.0f);
    linear.SetXMax(1.0f);
    linear.SetValues(samples, 4);
    CFieldStream linearStream;
    ASSERT_TRUE(TLookupTableSerializer<Linear>(linear).Serialize(linearStream));
    Linear linearBack;
    ASSERT_TRUE(TLookupTableDeSerializer<Linear>(linearBack).DeSerialize(linearStream));
    EXPECT_EQ(linearBack.GetCount(), 4);
    // The linear table has its guard behind the samples: they fill indexes 0 to 3 and the guard
    // sits at 4, outside GetCount.
    EXPECT_EQ(linearBack.GetArray()[4], 3.0f); // guard rebuilt from the last sample
}

} // namespace
