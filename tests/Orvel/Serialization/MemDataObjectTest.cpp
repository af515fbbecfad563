/*
 * Tests CMemDataObject in two roles: as a stream whose named fields are written and read directly,
 * and as an object that is itself stored as ItemsCount plus numbered ItemName and Item fields.
 * Since a memory object can also act as the source stream, many tests build a stored form by hand
 * in one object and read it into another. CXmlDataObject is used to pin down the exact text of
 * that form and to feed in damaged documents. Strings and data blocks handed out by a read belong
 * to the caller, who releases them with delete[].
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "Orvel/Serialization/DataBuffer.h"
#include "Orvel/Serialization/MemDataObject.h"
#include "Orvel/Serialization/XmlDataObject.h"

using namespace Orvel::Serialization;

namespace
{

const std::string Declaration = "<?xml version=\"1.0\" encoding=\"utf-8\" ?>";

// Takes over a string allocated with new[] and releases it after copying. A null pointer becomes
// "<null>", which keeps a stored null apart from an empty string and from the "<absent>" of
// ReadStringField.
std::string Take(char* text)
{
    std::string result = text ? std::string(text) : std::string("<null>");
    delete[] text;
    return result;
}

std::string ToText(CXmlDataObject& xml)
{
    char* text = nullptr;
    // On failure the marker text is returned, so the comparison in the calling test fails and
    // shows why.
    if (!xml.SaveToText(text))
        return "<failed>";
    return Take(text);
}

std::string ReadStringField(const IReadDataStream& stream, const char* name)
{
    char* text = nullptr;
    if (!stream.ReadString(name, text))
        return "<absent>";
    return Take(text);
}

// Serializes a memory data object into an XML text and reads it into another.
bool CopyThroughXml(const CMemDataObject& source, CMemDataObject& target, std::string* text = nullptr)
{
    CXmlDataObject xml("Root");
    if (!xml.WriteObject("mem", source))
        return false;
    const std::string printed = ToText(xml);
    if (text)
        *text = printed;
    // A second document is loaded from the printed text, so the result depends on that text alone
    // and not on anything the first document still holds.
    CXmlDataObject loaded("Root");
    if (!loaded.LoadFromText(printed.data(), static_cast<int32_t>(printed.size())))
        return false;
    return loaded.ReadObject("mem", target);
}

// A small object with two fields for nesting tests. Each field is read straight into its member,
// so a failed read leaves that member as it was if the stream does not touch it.
class CPoint : public virtual ISerializable
{
public:
    int32_t x = 0;
    double y = 0.0;
    bool Serialize(IWriteDataStream& stream) const override
    {
        bool result = stream.WriteInt("x", x);
        // The call stands to the left of &&, so y is written even when x has failed. With the
        // operands swapped, a failure of x would skip it.
        return stream.WriteDouble("y", y) && result;
    }
    bool DeSerialize(const IReadDataStream& stream) override
    {
        // Counted before anything is read, so a test can prove that DeSerialize was not entered at
        // all.
        ++calls;
        bool result = stream.ReadInt("x", x);
        return stream.ReadDouble("y", y) && result;
    }
    int calls = 0;
};

// Writes one field successfully and then reports failure, which leaves a partly written object
// behind.
class CFailing : public virtual ISerialize
{
public:
    bool Serialize(IWriteDataStream& stream) const override
    {
        stream.WriteInt("written", 1);
        return false;
    }
};

} // namespace

TEST(MemDataObject, ReadsOfAnotherKindFail)
{
    CMemDataObject mem;
    EXPECT_TRUE(mem.WriteInt("a", 5));
    float f = 2.5f;
    EXPECT_FALSE(mem.ReadFloat("a", f));
    // A read of the wrong kind must leave the caller's variable alone; 2.5 is the value set before
    // the call. No conversion from the stored int 5 takes place.
    EXPECT_EQ(f, 2.5f);
    char* text = nullptr;
    EXPECT_FALSE(mem.ReadString("a", text));
    EXPECT_EQ(text, nullptr);
    int32_t i = 0;
    EXPECT_TRUE(mem.ReadInt("a", i));
    EXPECT_EQ(i, 5);
}

TEST(MemDataObject, WritingANameAgainReplacesTheField)
{
    CMemDataObject mem;
    mem.WriteInt("a", 5);
    mem.WriteString("a", "text");
    EXPECT_EQ(mem.GetFieldsCount(), 1);
    EXPECT_EQ(ReadStringField(mem, "a"), "text");
    int32_t i = 0;
    // The kind is replaced along with the value: once the string is stored, nothing of the former
    // int can be read.
    EXPECT_FALSE(mem.ReadInt("a", i));
}

TEST(MemDataObject, EveryKindRoundTrips)
{
    CMemDataObject mem;
    // The zero in the middle would cut the block short if it were handled as terminated text.
    const uint8_t bytes[] = {1, 2, 0, 255};
    CPoint point;
    point.x = 3;
    point.y = -0.5;
    EXPECT_TRUE(mem.WriteBool("b", true));
    EXPECT_TRUE(mem.WriteInt("i", -9));
    EXPECT_TRUE(mem.WriteFloat("f", 0.1f));
    EXPECT_TRUE(mem.WriteDouble("d", 0.1));
    EXPECT_TRUE(mem.WriteString("s", "hello"));
    EXPECT_TRUE(mem.WriteData("data", bytes, 4));
    // A null pointer is accepted here because the size is 0. With a size of 3 the same pointer is
    // refused, as NullNamesAndBadBlocksAreRefused shows.
    EXPECT_TRUE(mem.WriteData("empty", nullptr, 0));
    EXPECT_TRUE(mem.WriteObject("p", point));
    EXPECT_EQ(mem.GetFieldsCount(), 8);

    bool b = false;
    int32_t i = 0;
    float f = 0;
    double d = 0;
    EXPECT_TRUE(mem.ReadBool("b", b));
    EXPECT_TRUE(mem.ReadInt("i", i));
    EXPECT_TRUE(mem.ReadFloat("f", f));
    EXPECT_TRUE(mem.ReadDouble("d", d));
    EXPECT_TRUE(b);
    EXPECT_EQ(i, -9);
    EXPECT_EQ(f, 0.1f);
    // Exact comparison is intended. 0.1 has no exact binary form, so a double that had passed
    // through a float on the way would differ here.
    EXPECT_EQ(d, 0.1);
    EXPECT_EQ(ReadStringField(mem, "s"), "hello");
    uint8_t* data = nullptr;
    uint32_t size = 0;
    ASSERT_TRUE(mem.ReadData("data", data, size));
    ASSERT_EQ(size, 4u);
    EXPECT_EQ(std::memcmp(data, bytes, 4), 0);
    // ReadData hands out a block of its own, which the caller has to release.
    delete[] data;
    CPoint back;
    EXPECT_TRUE(mem.ReadObject("p", back));
    EXPECT_EQ(back.x, 3);
    EXPECT_EQ(back.y, -0.5);
    // Reads do not consume anything.
    EXPECT_TRUE(mem.ReadObject("p", back));
}

TEST(MemDataObject, FieldManagement)
{
    CMemDataObject mem;
    // Removing a name that is not there, or a null name, counts as success. HasField with a null
    // name, by contrast, answers false.
    EXPECT_TRUE(mem.RemoveField("absent"));
    EXPECT_TRUE(mem.RemoveField(nullptr));
    mem.WriteInt("a", 1);
    mem.WriteInt("b", 2);
    EXPECT_TRUE(mem.HasField("a"));
    EXPECT_FALSE(mem.HasField(nullptr));
    EXPECT_TRUE(mem.RemoveField("a"));
    EXPECT_FALSE(mem.HasField("a"));
    mem.Clear();
    EXPECT_EQ(mem.GetFieldsCount(), 0);
    EXPECT_FALSE(mem.HasField("b"));
}

TEST(MemDataObject, NullNamesAndBadBlocksAreRefused)
{
    CMemDataObject mem;
    CPoint point;
    EXPECT_FALSE(mem.WriteInt(nullptr, 1));
    EXPECT_FALSE(mem.WriteString(nullptr, "x"));
    EXPECT_FALSE(mem.WriteObject(nullptr, point));
    mem.WriteInt("keep", 1);
    // A refused write must not disturb the field that already has this name, so the arguments have
    // to be checked before the old value is dropped. The reads below still find 1.
    EXPECT_FALSE(mem.WriteData("keep", nullptr, 3));
    const uint8_t byte = 0;
    // 0x80000000 is one more than the largest int32_t. Just one byte really exists behind the
    // pointer, so the size must be refused before anything is copied.
    EXPECT_FALSE(mem.WriteData("keep", &byte, 0x80000000u));
    int32_t i = 0;
    EXPECT_TRUE(mem.ReadInt("keep", i));
    EXPECT_EQ(i, 1);
    EXPECT_FALSE(mem.ReadInt(nullptr, i));
    EXPECT_EQ(mem.GetFieldsCount(), 1);
}

TEST(MemDataObject, EmptyObjectAsAResetSource)
{
    const CMemDataObject empty;
    CPoint point;
    point.x = 7;
    point.y = 1.5;
    // With no fields to read, DeSerialize reports failure and the point keeps 7 and 1.5; an empty
    // source does not set members to zero.
    EXPECT_FALSE(point.DeSerialize(empty));
    EXPECT_EQ(point.x, 7);
    EXPECT_EQ(point.y, 1.5);

    CPoint nested;
    EXPECT_FALSE(empty.ReadObject("p", nested));
    // The missing field is noticed before the target is involved, so its DeSerialize is not
    // called.
    EXPECT_EQ(nested.calls, 0);
}

TEST(MemDataObject, WriteObjectKeepsWhatAFailingObjectWrote)
{
    CMemDataObject mem;
    // The false comes from the object itself, after its field was written. WriteObject passes the
    // result on but still stores what it received.
    EXPECT_FALSE(mem.WriteObject("obj", CFailing()));
    ASSERT_TRUE(mem.HasField("obj"));
    // The cell gives access to the nested object without copying it into another object. It still
    // belongs to mem, so nothing is deleted here.
    const CDataBuffer* cell = mem.GetField("obj");
    ASSERT_NE(cell, nullptr);
    ASSERT_NE(cell->GetNestedObject(), nullptr);
    int32_t written = 0;
    EXPECT_TRUE(cell->GetNestedObject()->ReadInt("written", written));
    EXPECT_EQ(written, 1);
}

TEST(MemDataObject, StoredFormOfOneFloat)
{
    CMemDataObject mem;
    mem.WriteFloat("F", 1.0f);
    CXmlDataObject xml("Root");
    EXPECT_TRUE(xml.WriteObject("K", mem));
    // 1.0f is 0x3F800000, stored as the little-endian bytes 00 00 80 3F, and AACAPw== is their
    // Base64 form. The number in the type field tells the reader how to take the bytes.
    EXPECT_EQ(ToText(xml), Declaration + "<Root><K><ItemsCount>1</ItemsCount><ItemName0>F</ItemName0>"
                                         "<Item0><type>3</type><value>AACAPw==</value></Item0></K></Root>");
}

TEST(MemDataObject, StoredFormIsNumberedByName)
{
    CMemDataObject mem;
    // The fields are written out of alphabetical order on purpose. The items come out sorted by
    // name, so zeta, written first, becomes item 2.
    mem.WriteInt("zeta", 1);
    mem.WriteBool("alpha", true);
    struct CText : ISerialize
    {
        bool Serialize(IWriteDataStream& stream) const override { return stream.WriteString("t", "x"); }
    } inner;
    mem.WriteObject("mid", inner);
    CXmlDataObject xml("Root");
    EXPECT_TRUE(xml.WriteObject("K", mem));
    // The values show the widths: a bool takes one byte, an int four, and the string "x" two,
    // because its terminating zero is stored with it. A nested object has type 0 and repeats the
    // whole layout inside its value.
    EXPECT_EQ(ToText(xml), Declaration +
                               "<Root><K><ItemsCount>3</ItemsCount>"
                               "<ItemName0>alpha</ItemName0><Item0><type>1</type><value>AQ==</value></Item0>"
                               "<ItemName1>mid</ItemName1><Item1><type>0</type><value>"
                               "<ItemsCount>1</ItemsCount><ItemName0>t</ItemName0>"
                               "<Item0><type>5</type><value>eAA=</value></Item0></value></Item1>"
                               "<ItemName2>zeta</ItemName2><Item2><type>2</type><value>AQAAAA==</value>"
                               "</Item2></K></Root>");
}

TEST(MemDataObject, TreeSurvivesAnXmlCopy)
{
    CMemDataObject mem;
    CPoint point;
    point.x = -4;
    point.y = 0.1;
    mem.WriteObject("p", point);
    // The outer spaces would be at risk as plain XML text. Strings are stored as Base64, so they
    // come through unchanged.
    mem.WriteString("name", "  spaced  ");
    // A null string is a field with its own state and must not come back as an empty string or as
    // an absent field.
    mem.WriteString("none", nullptr);
    mem.WriteDouble("d", 1e-5);
    const uint8_t bytes[] = {0, 1, 2};
    mem.WriteData("bytes", bytes, 3);
    mem.WriteData("empty", nullptr, 0);

    CMemDataObject copy;
    // This field is not in the source. It must be gone after the read, which shows that reading
    // replaces the contents and does not merge.
    copy.WriteInt("older", 1);
    ASSERT_TRUE(CopyThroughXml(mem, copy));
    EXPECT_EQ(copy.GetFieldsCount(), 6);
    EXPECT_FALSE(copy.HasField("older"));
    CPoint back;
    EXPECT_TRUE(copy.ReadObject("p", back));
    EXPECT_EQ(back.x, -4);
    EXPECT_EQ(back.y, 0.1);
    EXPECT_EQ(ReadStringField(copy, "name"), "  spaced  ");
    EXPECT_EQ(ReadStringField(copy, "none"), "<null>");
    double d = 0;
    EXPECT_TRUE(copy.ReadDouble("d", d));
    EXPECT_EQ(d, 1e-5);
    uint8_t* data = nullptr;
    uint32_t size = 0;
    ASSERT_TRUE(copy.ReadData("bytes", data, size));
    ASSERT_EQ(size, 3u);
    EXPECT_EQ(std::memcmp(data, bytes, 3), 0);
    delete[] data;
    // At this point data still holds the address of the released block and size is still 3. The
    // read therefore has to set both itself, to null and 0.
    ASSERT_TRUE(copy.ReadData("empty", data, size));
    EXPECT_EQ(data, nullptr);
    EXPECT_EQ(size, 0u);
}

TEST(MemDataObject, EmptyStoredForm)
{
    const CMemDataObject empty;
    CXmlDataObject xml("Root");
    EXPECT_TRUE(xml.WriteObject("K", empty));
    EXPECT_EQ(ToText(xml), Declaration + "<Root><K><ItemsCount>0</ItemsCount></K></Root>");

    CMemDataObject target;
    target.WriteInt("old", 1);
    CMemDataObject source;
    // A memory object with just this field is a complete stored form of an empty object. Reading
    // it succeeds and still removes what the target held.
    source.WriteInt("ItemsCount", 0);
    EXPECT_TRUE(target.DeSerialize(source));
    EXPECT_EQ(target.GetFieldsCount(), 0);
}

TEST(MemDataObject, DuplicateNamesKeepTheFirstItem)
{
    CDataBuffer a, b;
    // A CDataBuffer written as an object produces the type and value pair of one item, so buffers
    // can serve as hand-made items.
    a.SetInt(1);
    b.SetInt(2);
    CMemDataObject source;
    source.WriteInt("ItemsCount", 2);
    source.WriteString("ItemName0", "same");
    source.WriteObject("Item0", a);
    source.WriteString("ItemName1", "same");
    source.WriteObject("Item1", b);

    CMemDataObject target;
    // A repeated name is not treated as damage: the read returns true, the second item is dropped,
    // and the value stays 1 instead of 2.
    EXPECT_TRUE(target.DeSerialize(source));
    EXPECT_EQ(target.GetFieldsCount(), 1);
    int32_t value = 0;
    EXPECT_TRUE(target.ReadInt("same", value));
    EXPECT_EQ(value, 1);
}

TEST(MemDataObject, DamagedStoredFormsAreReported)
{
    CDataBuffer cell;
    cell.SetInt(5);

    // No count: false and empty.
    {
        CMemDataObject source;
        CMemDataObject target;
        target.WriteInt("old", 1);
        // The target is emptied although the read fails, so a caller cannot count on its former
        // contents after false.
        EXPECT_FALSE(target.DeSerialize(source));
        EXPECT_EQ(target.GetFieldsCount(), 0);
    }
    // A negative count.
    {
        CMemDataObject source;
        // The item below is intact, but with a negative count it is not looked at.
        source.WriteInt("ItemsCount", -3);
        source.WriteString("ItemName0", "a");
        source.WriteObject("Item0", cell);
        CMemDataObject target;
        EXPECT_FALSE(target.DeSerialize(source));
        EXPECT_EQ(target.GetFieldsCount(), 0);
    }
    // A count far beyond the items: the items there are kept, the read ends.
    {
        CMemDataObject source;
        source.WriteInt("ItemsCount", 2147483647);
        source.WriteString("ItemName0", "a");
        source.WriteObject("Item0", cell);
        CMemDataObject target;
        // The read has to stop once the items run out; otherwise it would try more than two
        // billion names.
        EXPECT_FALSE(target.DeSerialize(source));
        EXPECT_EQ(target.GetFieldsCount(), 1);
        EXPECT_TRUE(target.HasField("a"));
    }
    // A damaged item among good ones, a missing name, a null name.
    {
        CDataBuffer wrongKind;
        wrongKind.SetString("x");
        CMemDataObject damaged;
        damaged.WriteInt("type", 99);
        CMemDataObject source;
        // Of five items, 0 and 4 are good. Item 1 has an unknown type, item 2 has no name field
        // and item 3 has a null name. A bad item is skipped and makes the result false, but the
        // items after it are still read.
        source.WriteInt("ItemsCount", 5);
        source.WriteString("ItemName0", "good0");
        source.WriteObject("Item0", cell);
        source.WriteString("ItemName1", "bad");
        source.WriteObject("Item1", damaged);
        source.WriteObject("Item2", cell);
        source.WriteString("ItemName3", nullptr);
        source.WriteObject("Item3", cell);
        source.WriteString("ItemName4", "good4");
        source.WriteObject("Item4", cell);
        CMemDataObject target;
        EXPECT_FALSE(target.DeSerialize(source));
        EXPECT_EQ(target.GetFieldsCount(), 2);
        EXPECT_TRUE(target.HasField("good0"));
        EXPECT_TRUE(target.HasField("good4"));
    }
}

TEST(MemDataObject, DamagedXmlStoredFormsAreReported)
{
    // These documents are well-formed XML, so loading succeeds and the damage has to be found by
    // ReadObject. 99999999999 does not fit an int32_t, so even the intact item beside it is not
    // taken. The * is not a Base64 character, BQA= holds two bytes where an int needs four, and
    // eA== is "x" without its terminating zero.
    const char* documents[] = {
        "<R><m><ItemsCount>-1</ItemsCount></m></R>",
        "<R><m><ItemsCount>99999999999</ItemsCount><ItemName0>a</ItemName0>"
        "<Item0><type>2</type><value>BQAAAA==</value></Item0></m></R>",
        "<R><m><ItemsCount>1</ItemsCount><ItemName0>a</ItemName0>"
        "<Item0><type>2</type><value>BQA*AA==</value></Item0></m></R>",
        "<R><m><ItemsCount>1</ItemsCount><ItemName0>a</ItemName0>"
        "<Item0><type>2</type><value>BQA=</value></Item0></m></R>",
        "<R><m><ItemsCount>1</ItemsCount><ItemName0>a</ItemName0>"
        "<Item0><type>5</type><value>eA==</value></Item0></m></R>",
        "<R><m><ItemsCount>1</ItemsCount><ItemName0>a</ItemName0>"
        "<Item0><type>17</type><value></value></Item0></m></R>",
        "<R><m><ItemsCount>x</ItemsCount></m></R>",
    };
    for (const char* document : documents)
    {
        CXmlDataObject xml("R");
        ASSERT_TRUE(xml.LoadFromText(document, static_cast<int32_t>(std::strlen(document)))) << document;
        CMemDataObject target;
        // The zero count checked below also proves that this older field was dropped in spite of
        // the failure.
        target.WriteInt("old", 1);
        EXPECT_FALSE(xml.ReadObject("m", target)) << document;
        EXPECT_EQ(target.GetFieldsCount(), 0) << document;
    }
}

TEST(MemDataObject, ReadingItselfIsRefused)
{
    CMemDataObject mem;
    // This makes mem a valid stored form of an empty object. If the read were allowed, it would
    // succeed and delete this very field.
    mem.WriteInt("ItemsCount", 0);
    EXPECT_FALSE(mem.DeSerialize(mem));
    EXPECT_TRUE(mem.HasField("ItemsCount"));
}

// The object reads its own stored form from one of its fields: the field
// that holds the stream is released only after the read.
TEST(MemDataObject, ReadsItselfFromOneOfItsFields)
{
    CMemDataObject inner;
    inner.WriteInt("a", 5);
    inner.WriteString("b", "text");
    CMemDataObject mem;
    ASSERT_TRUE(mem.WriteObject("x", inner));
    mem.WriteInt("other", 1);

    // Source and target overlap here: the stream being read lives inside field x of the object
    // being replaced. Clearing the fields before the read would destroy the source.
    EXPECT_TRUE(mem.ReadObject("x", mem));
    // The two fields are a and b from the nested form. Both x and other belonged to the old
    // contents and are gone.
    EXPECT_EQ(mem.GetFieldsCount(), 2);
    int32_t a = 0;
    EXPECT_TRUE(mem.ReadInt("a", a));
    EXPECT_EQ(a, 5);
    char* b = nullptr;
    ASSERT_TRUE(mem.ReadString("b", b));
    EXPECT_STREQ(b, "text");
    delete[] b;
    EXPECT_FALSE(mem.HasField("x"));
    EXPECT_FALSE(mem.HasField("other"));
}
