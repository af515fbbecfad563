/*
 * Tests how a list of named attributes is stored as a count plus one nested object per attribute,
 * whose field name is its index and which holds a name and a value. The serializers work on a list
 * passed by pointer, and CSerializableNamedAttributes joins both directions in one object for use
 * with WriteObject and ReadObject. Much of the code settles what happens to the old list on a bad
 * read. An absent count or one out of range empties it, a plausible count without a readable item
 * keeps it, and one readable item is enough to replace it.
 */
#include <gtest/gtest.h>

#include "FieldStreamFixture.h"
#include "Orvel/Containers/NamedAttributes.h"
#include "Orvel/Serialization/NamedAttributesSerializer.h"
#include "Orvel/Serialization/XmlDataObject.h"

#include <functional>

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
    // An empty value is legal and must come back as an empty string, not as the null that stands
    // for a missing attribute.
    source.SetAttribute("label", "");
    // Differs from the attribute before it in case alone. Both must survive, so names are compared
    // with case.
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
    // Not part of the stored form; it must disappear, since reading replaces the list.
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
    // An empty list writes its count and nothing else, so a reader can tell it from damaged data
    // by the 0.
    EXPECT_EQ(stream.GetOrder(), (std::vector<std::string>{"count"}));
    EXPECT_EQ(stream.Find("count")->number, 0);
}

TEST(NamedAttributesSerializer, WriteFailuresAreReported)
{
    CNamedAttributes source;
    source.SetAttribute("a", "1");
    source.SetAttribute("b", "2");
    // Two attributes make three fields: the count and two items. Whichever one fails, the writer
    // carries on and the remaining two are stored, while the result is still false.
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
    // A stream without a count is taken as an empty list: the result is true, and the old
    // attribute is removed.
    EXPECT_TRUE(CNamedAttributesDeSerializer(&target).DeSerialize(stream));
    EXPECT_EQ(target.GetAttributeCount(), 0);
}

TEST(NamedAttributesDeSerializer, DamagedItems)
{
    CFieldStream stream;
    // The count promises three items, but just item 0 is complete. Its success is enough to
    // replace the old list, while the two failures make the result false.
    stream.WriteInt("count", 3);
    CFieldStream& first = stream.AddNested("0");
    first.WriteString("name", "a");
    first.WriteString("value", "1");
    stream.AddNested("1").WriteString("value", "nameless"); // no name
    // item 2 absent
    CNamedAttributes target;
    target.SetAttribute("stale", "x");
    EXPECT_FALSE(CNamedAttributesDeSerializer(&target).DeSerialize(stream));
    // The readable item replaces the list; the others are left out (no
    // attribute with an empty name).
    EXPECT_STREQ(target.GetAttribute("a"), "1");
    EXPECT_EQ(target.GetAttribute(""), nullptr);
    EXPECT_EQ(target.GetAttribute("stale"), nullptr);
    EXPECT_EQ(target.GetAttributeCount(), 1);
}

// The counterpart of DamagedItems: not one item can be read, so the old list must stay whole.
TEST(NamedAttributesDeSerializer, StoredFormWithoutReadableItemsKeepsTheList)
{
    struct SCase
    {
        const char* name;
        std::function<void(CFieldStream&)> items;
    } cases[] = {
        {"the count alone", [](CFieldStream&) {}},
        {"items without names", [](CFieldStream& s) { s.AddNested("0").WriteString("value", "1"); }},
        {"items without values", [](CFieldStream& s) { s.AddNested("1").WriteString("name", "n"); }},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        CFieldStream stream;
        stream.WriteInt("count", 2);
        c.items(stream);
        CNamedAttributes target;
        target.SetAttribute("a", "1");
        target.SetAttribute("b", "2");
        // The new items must be gathered before the old list is touched; clearing it first would
        // lose both attributes here.
        EXPECT_FALSE(CNamedAttributesDeSerializer(&target).DeSerialize(stream));
        EXPECT_EQ(target.GetAttributeCount(), 2);
        EXPECT_STREQ(target.GetAttribute("a"), "1");
        EXPECT_STREQ(target.GetAttribute("b"), "2");
        EXPECT_EQ(target.GetAttribute(""), nullptr);
    }
}

// Through the XML data object, which refuses the item names: the write
// reports it, and reading the stored form back changes nothing.
TEST(NamedAttributesDeSerializer, XmlStoredFormKeepsTheList)
{
    CNamedAttributes source;
    source.SetAttribute("width", "12");
    Orvel::Serialization::CXmlDataObject document("Preset");
    CSerializableNamedAttributes wrapped(&source);
    // The items are named by index, such as 0, and an XML element name cannot start with a digit.
    EXPECT_FALSE(document.WriteObject("attrs", wrapped));
    CNamedAttributes target;
    target.SetAttribute("height", "3");
    CSerializableNamedAttributes into(&target);
    // With no item stored under the count there is nothing readable, so height stays, as in the
    // test before.
    EXPECT_FALSE(document.ReadObject("attrs", into));
    EXPECT_EQ(target.GetAttributeCount(), 1);
    EXPECT_STREQ(target.GetAttribute("height"), "3");
}

TEST(NamedAttributesDeSerializer, BadCountsLeaveTheListEmpty)
{
    // These counts are rejected as such. INT32_MAX must not lead to a loop over that many item
    // names, and unlike a count of 2 without items, these leave the list empty.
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
    // The wrapper works through the pointer it is given, so the list has to outlive it.
    CSerializableNamedAttributes wrapped(&source);
    CFieldStream stream;
    ASSERT_TRUE(stream.WriteObject("attrs", wrapped));

    CNamedAttributes target;
    CSerializableNamedAttributes into(&target);
    ASSERT_TRUE(stream.ReadObject("attrs", into));
    // The attribute shows up in target itself, which proves that the wrapper reads into the list
    // it points to and not into one of its own.
    EXPECT_STREQ(target.GetAttribute("k"), "v");
}

} // namespace
