#include <gtest/gtest.h>

#include "FieldStreamFixture.h"
#include "Orvel/Containers/NamedAttributes.h"
#include "Orvel/Serialization/NamedAttributesSerializer.h"

namespace
{

using Orvel::Containers::CNamedAttributes;
using Orvel::Serialization::CNamedAttributesDeSerializer;
using Orvel::Serialization::CNamedAttributesSerializer;
using Orvel::Serialization::CSerializableNamedAttributes;
using OrvelTest::CFieldStream;

TEST(NamedAttributesSerializer, RoundTrip)
{
    CNamedAttributes source;
    source.SetAttribute("width", "12");
    source.SetAttribute("label", "");
    source.SetAttribute("Label", "upper");
    CFieldStream stream;
    ASSERT_TRUE(CNamedAttributesSerializer(&source).Serialize(stream));
    EXPECT_EQ(stream.Find("count")->number, 3);
    for (const char* item : {"0", "1", "2"})
    {
        ASSERT_TRUE(stream.HasField(item)) << item;
        EXPECT_EQ(stream.GetNested(item)->GetOrder(), (std::vector<std::string>{"name", "value"}));
    }

    CNamedAttributes target;
    target.SetAttribute("stale", "x");
    ASSERT_TRUE(CNamedAttributesDeSerializer(&target).DeSerialize(stream));
    EXPECT_EQ(target.GetAttributeCount(), 3);
    EXPECT_EQ(target.GetAttribute("stale"), nullptr);
    EXPECT_STREQ(target.GetAttribute("width"), "12");
    EXPECT_STREQ(target.GetAttribute("label"), "");
    EXPECT_STREQ(target.GetAttribute("Label"), "upper");
}

TEST(NamedAttributesSerializer, EmptyList)
{
    CNamedAttributes empty;
    CFieldStream stream;
    ASSERT_TRUE(CNamedAttributesSerializer(&empty).Serialize(stream));
    EXPECT_EQ(stream.GetOrder(), (std::vector<std::string>{"count"}));
    EXPECT_EQ(stream.Find("count")->number, 0);
}

TEST(NamedAttributesSerializer, WriteFailuresAreReported)
{
    CNamedAttributes source;
    source.SetAttribute("a", "1");
    source.SetAttribute("b", "2");
    for (const char* failing : {"count", "0", "1"})
    {
        CFieldStream stream;
        stream.FailWritesOf(failing);
        EXPECT_FALSE(CNamedAttributesSerializer(&source).Serialize(stream)) << failing;
        EXPECT_EQ(stream.GetFieldCount(), 2) << failing; // the other fields are still written
    }
}

TEST(NamedAttributesDeSerializer, AbsentCountGivesAnEmptyList)
{
    CFieldStream stream;
    CNamedAttributes target;
    target.SetAttribute("a", "1");
    EXPECT_TRUE(CNamedAttributesDeSerializer(&target).DeSerialize(stream));
    EXPECT_EQ(target.GetAttributeCount(), 0);
}

TEST(NamedAttributesDeSerializer, DamagedItems)
{
    CFieldStream stream;
    stream.WriteInt("count", 3);
    CFieldStream& first = stream.AddNested("0");
    first.WriteString("name", "a");
    first.WriteString("value", "1");
    stream.AddNested("1").WriteString("value", "nameless"); // no name
    // item 2 absent
    CNamedAttributes target;
    EXPECT_FALSE(CNamedAttributesDeSerializer(&target).DeSerialize(stream));
    EXPECT_STREQ(target.GetAttribute("a"), "1");
    // Items that were not read completely set what they read, empty texts elsewhere;
    // the absent item 2 sets the empty name to the empty value.
    EXPECT_STREQ(target.GetAttribute(""), "");
    EXPECT_EQ(target.GetAttributeCount(), 2);
}

TEST(NamedAttributesDeSerializer, BadCountsLeaveTheListEmpty)
{
    for (int32_t count : {-1, INT32_MIN, INT32_MAX})
    {
        CFieldStream stream;
        stream.WriteInt("count", count);
        CNamedAttributes target;
        target.SetAttribute("a", "1");
        EXPECT_FALSE(CNamedAttributesDeSerializer(&target).DeSerialize(stream)) << count;
        EXPECT_EQ(target.GetAttributeCount(), 0) << count;
    }
}

TEST(SerializableNamedAttributes, ForwardsBothWays)
{
    CNamedAttributes source;
    source.SetAttribute("k", "v");
    CSerializableNamedAttributes wrapped(&source);
    CFieldStream stream;
    ASSERT_TRUE(stream.WriteObject("attrs", wrapped));

    CNamedAttributes target;
    CSerializableNamedAttributes into(&target);
    ASSERT_TRUE(stream.ReadObject("attrs", into));
    EXPECT_STREQ(target.GetAttribute("k"), "v");
}

} // namespace
