/*
 * Checks how containers are stored as named fields and read back, using a recording field stream
 * in place of a real format. The stored layout is an int under the prefix plus "Count", followed
 * by the items under the prefix plus their index. Some tests write with a serializer and inspect
 * or reread the result, while others build the fields by hand to get bad counts, gaps and damaged
 * items. The three readers treat the count differently: one reads as many items as the vector
 * already has, one resizes the vector to the stored count, and one appends to a standard
 * container.
 */
#include <gtest/gtest.h>

#include <list>
#include <string>
#include <vector>

#include "FieldStreamFixture.h"
#include "Orvel/Core/DynamicVector.h"
#include "Orvel/Serialization/StdContainerSerializer.h"
#include "Orvel/Serialization/VectorSerializer.h"

namespace
{

using Orvel::Core::TDynamicVector;
using Orvel::Serialization::IReadDataStream;
using Orvel::Serialization::ISerializable;
using Orvel::Serialization::IWriteDataStream;
using Orvel::Serialization::TDynamicVectorDeSerializer;
using Orvel::Serialization::TStdContainerDeSerializer;
using Orvel::Serialization::TStdContainerSerializer;
using Orvel::Serialization::TVectorDeSerializer;
using Orvel::Serialization::TVectorSerializer;
using OrvelTest::CFieldStream;

using FloatVector = TDynamicVector<float>;

// Item type with one int field, so that items are stored as nested objects instead of plain
// values.
class CPoint : public virtual ISerializable
{
public:
    CPoint() = default;
    explicit CPoint(int32_t v) : x(v) {}
    // Copies x alone. The interfaces are virtual bases, which the most derived class constructs,
    // so they are named here and default constructed.
    CPoint(const CPoint& other) : ISerialize(), IDeSerialize(), ISerializable(), x(other.x) {}
    CPoint& operator=(const CPoint& other)
    {
        x = other.x;
        return *this;
    }
    bool Serialize(IWriteDataStream& stream) const override { return stream.WriteInt("x", x); }
    bool DeSerialize(const IReadDataStream& stream) override { return stream.ReadInt("x", x); }
    // -1 marks an element that was default constructed and not read since; the growing test relies
    // on it.
    int32_t x = -1;
};

using PointVector = TDynamicVector<CPoint>;

FloatVector MakeFloats(std::initializer_list<float> values)
{
    FloatVector v;
    // The size comes first because the loop assigns existing elements by index.
    v.SetSize(static_cast<int>(values.size()), true);
    int i = 0;
    for (float f : values)
        v[i++] = f;
    return v;
}

TEST(VectorSerializer, FloatItemsInOrder)
{
    CFieldStream stream;
    FloatVector v = MakeFloats({1.5f, 2.0f});
    ASSERT_TRUE(TVectorSerializer<FloatVector>(v, "P").Serialize(stream));
    EXPECT_EQ(stream.GetOrder(), (std::vector<std::string>{"PCount", "P0", "P1"}));
    EXPECT_EQ(stream.Find("PCount")->kind, CFieldStream::Kind::Int);
    EXPECT_EQ(stream.Find("PCount")->number, 2);
    EXPECT_EQ(stream.Find("P0")->kind, CFieldStream::Kind::Float);
    // 1.5 and 2.0 are exact in binary, so the float items can be compared with double literals
    // without a tolerance.
    EXPECT_EQ(stream.Find("P0")->number, 1.5);
    EXPECT_EQ(stream.Find("P1")->number, 2.0);
}

TEST(VectorSerializer, NullPrefixCountsAsEmpty)
{
    CFieldStream stream;
    FloatVector v = MakeFloats({3.0f});
    ASSERT_TRUE(TVectorSerializer<FloatVector>(v, nullptr).Serialize(stream));
    EXPECT_EQ(stream.GetOrder(), (std::vector<std::string>{"Count", "0"}));
}

TEST(VectorSerializer, ItemNamesAboveNine)
{
    CFieldStream stream;
    FloatVector v;
    // Twelve items take the index to two digits, which shows that names use the plain decimal
    // index without padding.
    v.SetSize(12, true);
    for (int i = 0; i < 12; ++i)
        v[i] = float(i);
    ASSERT_TRUE(TVectorSerializer<FloatVector>(v, "item").Serialize(stream));
    EXPECT_TRUE(stream.HasField("item10"));
    EXPECT_TRUE(stream.HasField("item11"));
    EXPECT_FALSE(stream.HasField("item010"));
}

TEST(VectorSerializer, EveryItemIsWrittenAfterAFailure)
{
    CFieldStream stream;
    stream.FailWritesOf("P0");
    FloatVector v = MakeFloats({1, 2, 3});
    // The failed write of P0 makes the result false but does not end the loop, so P1 and P2 are
    // still stored.
    EXPECT_FALSE(TVectorSerializer<FloatVector>(v, "P").Serialize(stream));
    EXPECT_TRUE(stream.HasField("P1"));
    EXPECT_TRUE(stream.HasField("P2"));
}

TEST(VectorSerializer, ObjectItemsRoundTrip)
{
    CFieldStream stream;
    PointVector points;
    points.SetSize(3, true);
    for (int i = 0; i < 3; ++i)
        points[i].x = 10 * i;
    ASSERT_TRUE(stream.WriteObject("points", TVectorSerializer<PointVector>(points, "pt")));
    // Nesting is two levels deep: "points" holds the serializer's fields, and "pt2" inside it
    // holds the fields of the third point, with x = 10 * 2.
    EXPECT_EQ(stream.GetNested("points")->GetNested("pt2")->Find("x")->number, 20);

    // Starts empty, so the three elements can come only from the reader growing the vector to the
    // stored "ptCount".
    PointVector back;
    TDynamicVectorDeSerializer<PointVector> reader(back, "pt");
    ASSERT_TRUE(stream.ReadObject("points", reader));
    ASSERT_EQ(back.GetCount(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(back[i].x, 10 * i);
}

TEST(VectorDeSerializer, ReadsOnlyTheCurrentSize)
{
    CFieldStream stream;
    TVectorSerializer<FloatVector>(MakeFloats({1, 2, 3}), "v").Serialize(stream);
    FloatVector two = MakeFloats({0, 0});
    // The stored count of 3 is no obstacle: v0 and v1 fill the two elements, v2 is ignored and the
    // read succeeds.
    EXPECT_TRUE(TVectorDeSerializer<FloatVector>(two, "v").DeSerialize(stream));
    ASSERT_EQ(two.GetCount(), 2);
    EXPECT_EQ(two[1], 2.0f);

    FloatVector four = MakeFloats({7, 7, 7, 7});
    // Four elements ask for v3, which is not stored. The result is false, yet v0 to v2 have been
    // read.
    EXPECT_FALSE(TVectorDeSerializer<FloatVector>(four, "v").DeSerialize(stream));
    EXPECT_EQ(four[2], 3.0f);
    EXPECT_EQ(four[3], 7.0f); // missing item keeps its value
}

TEST(DynamicVectorDeSerializer, ShrinksAndGrowsToTheStoredCount)
{
    CFieldStream one;
    TVectorSerializer<FloatVector>(MakeFloats({9}), "v").Serialize(one);
    FloatVector v = MakeFloats({1, 2, 3});
    EXPECT_TRUE(TDynamicVectorDeSerializer<FloatVector>(v, "v").DeSerialize(one));
    ASSERT_EQ(v.GetCount(), 1);
    EXPECT_EQ(v[0], 9.0f);

    // Count 5 with only items 0 and 1 stored: items 2 and 3 keep the old values.
    CFieldStream five;
    five.WriteInt("vCount", 5);
    five.WriteFloat("v0", 10);
    five.WriteFloat("v1", 11);
    // Growing from 3 to 5 elements needs the last item, v4, to be stored; without it the vector
    // would stay as it was. The gaps at v2 and v3 then make the result false.
    five.WriteFloat("v4", 14);
    FloatVector w = MakeFloats({1, 2, 3});
    EXPECT_FALSE(TDynamicVectorDeSerializer<FloatVector>(w, "v").DeSerialize(five));
    ASSERT_EQ(w.GetCount(), 5);
    EXPECT_EQ(w[0], 10.0f);
    EXPECT_EQ(w[1], 11.0f);
    EXPECT_EQ(w[2], 3.0f);
    EXPECT_EQ(w[4], 14.0f);
}

TEST(DynamicVectorDeSerializer, GrowingKeepsExistingObjectsBeforeTheyAreRead)
{
    CFieldStream stream;
    stream.WriteInt("pCount", 5);
    stream.AddNested("p0"); // present but empty: element 0 keeps its value
    stream.AddNested("p4").WriteInt("x", 44);
    PointVector v;
    v.SetSize(3, true);
    for (int i = 0; i < 3; ++i)
        v[i].x = i + 1;
    EXPECT_FALSE(TDynamicVectorDeSerializer<PointVector>(v, "p").DeSerialize(stream));
    ASSERT_EQ(v.GetCount(), 5);
    EXPECT_EQ(v[0].x, 1);
    EXPECT_EQ(v[1].x, 2);
    EXPECT_EQ(v[2].x, 3);
    // Element 3 is new and has no stored item, so it shows the default x, while elements 0 to 2
    // carried their values through the growth.
    EXPECT_EQ(v[3].x, -1);
    EXPECT_EQ(v[4].x, 44);
}

TEST(DynamicVectorDeSerializer, BadCountsLeaveTheVectorUnchanged)
{
    struct Case
    {
        const char* what;
        bool writeCount;
        int32_t count;
    };
    const Case cases[] = {
        {"absent count", false, 0},
        {"negative count", true, -1},
        {"most negative count", true, INT32_MIN},
        {"huge count", true, INT32_MAX},
        {"just above the limit", true, Orvel::Serialization::kMaxStoredItemCount + 1},
    };
    for (const Case& c : cases)
    {
        CFieldStream stream;
        if (c.writeCount)
            stream.WriteInt("vCount", c.count);
        // A reader that went on despite the bad count would put 5 into v[0], which the check for
        // 1.0f below would catch.
        stream.WriteFloat("v0", 5);
        FloatVector v = MakeFloats({1, 2});
        EXPECT_FALSE(TDynamicVectorDeSerializer<FloatVector>(v, "v").DeSerialize(stream)) << c.what;
        ASSERT_EQ(v.GetCount(), 2) << c.what;
        EXPECT_EQ(v[0], 1.0f) << c.what;
    }
}

TEST(DynamicVectorDeSerializer, CountBeyondTheStoredItemsDoesNotGrowTheVector)
{
    // Nothing is allocated for a count whose last item is not stored.
    for (int32_t count : {3, 1000, Orvel::Serialization::kMaxStoredItemCount})
    {
        CFieldStream floats;
        floats.WriteInt("vCount", count);
        floats.WriteFloat("v0", 5);
        FloatVector v = MakeFloats({1, 2});
        EXPECT_FALSE(TDynamicVectorDeSerializer<FloatVector>(v, "v").DeSerialize(floats)) << count;
        ASSERT_EQ(v.GetCount(), 2) << count;
        EXPECT_EQ(v[0], 1.0f);

        CFieldStream objects;
        objects.WriteInt("pCount", count);
        objects.AddNested("p0").WriteInt("x", 7);
        // For count 3 this is "p2": the last name exists, but as an int, so a field of that name
        // does not justify growing unless it is an object.
        objects.WriteInt(("p" + std::to_string(count - 1)).c_str(), 9); // not an object
        PointVector points;
        points.SetSize(1, true);
        points[0].x = 1;
        EXPECT_FALSE(TDynamicVectorDeSerializer<PointVector>(points, "p").DeSerialize(objects)) << count;
        ASSERT_EQ(points.GetCount(), 1) << count;
        EXPECT_EQ(points[0].x, 1);
    }

    // Shrinking needs no stored last item: the items there are read.
    CFieldStream stream;
    stream.WriteInt("vCount", 2);
    stream.WriteFloat("v0", 5);
    FloatVector v = MakeFloats({1, 2, 3});
    // v1 is missing, so the read reports failure, but the vector has already shrunk to 2 and v[1]
    // keeps its old 2.0f.
    EXPECT_FALSE(TDynamicVectorDeSerializer<FloatVector>(v, "v").DeSerialize(stream));
    ASSERT_EQ(v.GetCount(), 2);
    EXPECT_EQ(v[0], 5.0f);
    EXPECT_EQ(v[1], 2.0f);
}

TEST(DynamicVectorDeSerializer, ZeroCountEmptiesTheVector)
{
    CFieldStream stream;
    stream.WriteInt("vCount", 0);
    FloatVector v = MakeFloats({1, 2});
    // Zero is a valid count, unlike an absent one: it succeeds and has no last item to look for.
    EXPECT_TRUE(TDynamicVectorDeSerializer<FloatVector>(v, "v").DeSerialize(stream));
    EXPECT_EQ(v.GetCount(), 0);
}

using PointList = std::list<CPoint>;

TEST(StdContainerSerializer, ListRoundTripAppends)
{
    PointList list{CPoint(1), CPoint(2), CPoint(3)};
    CFieldStream stream;
    ASSERT_TRUE(TStdContainerSerializer<PointList>(list, "it").Serialize(stream));
    EXPECT_EQ(stream.GetOrder(), (std::vector<std::string>{"itCount", "it0", "it1", "it2"}));

    PointList back{CPoint(0)};
    // The extra parentheses keep the comma between the template arguments from splitting the
    // macro's argument.
    ASSERT_TRUE((TStdContainerDeSerializer<CPoint, PointList>(back, "it").DeSerialize(stream)));
    std::vector<int32_t> xs;
    for (const CPoint& p : back)
        xs.push_back(p.x);
    // The leading 0 was in the list before the read, so stored items go behind existing ones
    // instead of replacing them.
    EXPECT_EQ(xs, (std::vector<int32_t>{0, 1, 2, 3}));
}

TEST(StdContainerDeSerializer, StopsAppendingAtTheFirstDamagedItem)
{
    CFieldStream stream;
    stream.WriteInt("itCount", 3);
    stream.AddNested("it0").WriteInt("x", 10);
    // x is a string here, so reading it as an int fails. Unlike the vector readers, which go on
    // past a bad item, this one stops: it1 is not left in the list and the intact it2 is not
    // appended.
    stream.AddNested("it1").WriteString("x", "damaged");
    stream.AddNested("it2").WriteInt("x", 12);
    PointList list;
    EXPECT_FALSE((TStdContainerDeSerializer<CPoint, PointList>(list, "it").DeSerialize(stream)));
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list.front().x, 10);
}

TEST(StdContainerDeSerializer, BadCounts)
{
    struct Case
    {
        const char* what;
        bool writeCount;
        int32_t count;
        bool result;
        size_t size;
    };
    const Case cases[] = {
        {"absent count", false, 0, false, 0},
        {"negative count", true, -5, false, 0},
        {"zero count", true, 0, true, 0},
        {"huge count, one item", true, INT32_MAX, false, 1},
    };
    for (const Case& c : cases)
    {
        CFieldStream stream;
        if (c.writeCount)
            stream.WriteInt("itCount", c.count);
        stream.AddNested("it0").WriteInt("x", 1);
        PointList list;
        EXPECT_EQ((TStdContainerDeSerializer<CPoint, PointList>(list, "it").DeSerialize(stream)), c.result)
            << c.what;
        EXPECT_EQ(list.size(), c.size) << c.what;
        // With the huge count, one read takes it0 and a second finds it1 absent and ends the loop,
        // so the work follows the stored items and not the count.
        EXPECT_LE(stream.GetObjectReads(), 2) << c.what; // no walk over absent items
    }
}

} // namespace
