// The typed value cell and the memory data object in XML documents, and cells
// nested deeper than stored data may go.

#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "BufferTestObjects.h"
#include "Orvel/Serialization/DataBuffer.h"
#include "Orvel/Serialization/MemDataObject.h"
#include "Orvel/Serialization/XmlDataObject.h"

using namespace Orvel::Serialization;
using BufferTests::CInner;
using BufferTests::CState;
using BufferTests::MakeSampleState;

namespace
{

std::string SaveText(CXmlDataObject& document)
{
    char* text = nullptr;
    EXPECT_TRUE(document.SaveToText(text));
    std::string result = text ? text : "";
    delete[] text;
    return result;
}

bool Load(CXmlDataObject& document, const std::string& text)
{
    return document.LoadFromText(text.c_str(), static_cast<int32_t>(text.size()));
}

const char* const Declaration = "<?xml version=\"1.0\" encoding=\"utf-8\" ?>";

// Writes the stored form of a chain of cells: depth nested object cells, each
// holding a memory data object with one field "x", around an int cell.
class CCellChain : public virtual ISerialize
{
public:
    explicit CCellChain(int depth) : depth(depth) {}
    bool Serialize(IWriteDataStream& stream) const override
    {
        if (depth == 0)
        {
            const uint8_t one[] = {1, 0, 0, 0};
            return stream.WriteInt("type", 2) && stream.WriteData("value", one, 4);
        }
        CLevel level(depth - 1);
        return stream.WriteInt("type", 0) && stream.WriteObject("value", level);
    }

private:
    class CLevel : public virtual ISerialize
    {
    public:
        explicit CLevel(int depth) : depth(depth) {}
        bool Serialize(IWriteDataStream& stream) const override
        {
            CCellChain inner(depth);
            return stream.WriteInt("ItemsCount", 1) && stream.WriteString("ItemName0", "x") &&
                   stream.WriteObject("Item0", inner);
        }

    private:
        int depth;
    };
    int depth;
};

} // namespace

TEST(DataBufferXml, FloatCellIsStoredAsTypeAndBase64)
{
    CDataBuffer cell;
    cell.SetFloat(1.0f);
    CXmlDataObject document("Root");
    EXPECT_TRUE(document.WriteObject("cell", cell));
    EXPECT_EQ(SaveText(document),
              std::string(Declaration) + "<Root><cell><type>3</type><value>AACAPw==</value></cell></Root>");
}

TEST(DataBufferXml, EveryKindSurvivesASaveAndALoad)
{
    CDataBuffer cells[9];
    cells[1].SetBool(true);
    cells[2].SetInt(-123456);
    cells[3].SetFloat(0.1f);
    cells[4].SetDouble(-1e-300);
    cells[5].SetString("a <b> & \"c\"");
    cells[6].SetString(nullptr);
    const uint8_t bytes[] = {0, 1, 2, 253, 254, 255, 0};
    cells[7].SetData(bytes, 7);
    cells[8].SetData(nullptr, 0);
    // cells[0] stays empty

    CXmlDataObject out("Root");
    for (int i = 0; i < 9; ++i)
        EXPECT_TRUE(out.WriteObject(("c" + std::to_string(i)).c_str(), cells[i]));
    CXmlDataObject in("Other");
    ASSERT_TRUE(Load(in, SaveText(out)));

    for (int i = 0; i < 9; ++i)
    {
        CDataBuffer restored;
        restored.SetInt(99);
        EXPECT_TRUE(in.ReadObject(("c" + std::to_string(i)).c_str(), restored)) << i;
        EXPECT_EQ(restored.GetType(), cells[i].GetType()) << i;
        EXPECT_EQ(restored.GetSize(), cells[i].GetSize()) << i;
    }
    CDataBuffer restored;
    bool b = false;
    ASSERT_TRUE(in.ReadObject("c1", restored));
    EXPECT_TRUE(restored.GetBool(b) && b);
    ASSERT_TRUE(in.ReadObject("c3", restored));
    EXPECT_TRUE(restored.EqualsFloat(0.1f));
    ASSERT_TRUE(in.ReadObject("c4", restored));
    EXPECT_TRUE(restored.EqualsDouble(-1e-300));
    ASSERT_TRUE(in.ReadObject("c5", restored));
    EXPECT_TRUE(restored.EqualsString("a <b> & \"c\""));
    ASSERT_TRUE(in.ReadObject("c6", restored));
    EXPECT_TRUE(restored.EqualsString(nullptr));
    ASSERT_TRUE(in.ReadObject("c7", restored));
    EXPECT_TRUE(restored.EqualsData(bytes, 7));
}

TEST(DataBufferXml, ObjectSurvivesMemoryXmlMemoryRoundTrip)
{
    // object -> memory data object -> XML text -> memory data object -> object
    const CState original = MakeSampleState();
    CMemDataObject memory;
    original.Serialize(memory);
    CXmlDataObject out("Preset");
    EXPECT_TRUE(out.WriteObject("state", memory));

    CXmlDataObject in("Preset");
    ASSERT_TRUE(Load(in, SaveText(out)));
    CMemDataObject restoredMemory;
    EXPECT_TRUE(in.ReadObject("state", restoredMemory));
    EXPECT_EQ(restoredMemory.GetFieldsCount(), memory.GetFieldsCount());
    CState restored;
    EXPECT_TRUE(restored.DeSerialize(restoredMemory));
    EXPECT_TRUE(restored == original);
}

// Writes one int field under a given name.
class CNamedField : public virtual ISerialize
{
public:
    explicit CNamedField(const char* name) : name(name) {}
    bool Serialize(IWriteDataStream& stream) const override { return stream.WriteInt(name, 1); }

private:
    const char* name;
};

// A field name of a nested object that an XML document cannot hold fails the
// write of every level above it, instead of leaving a stored form that lacks
// the name (and then cannot be read back).
TEST(DataBufferXml, NestedObjectThatCannotBeWrittenFailsTheCell)
{
    const struct
    {
        const char* name;
        bool written;
    } cases[] = {
        {"plain", true},
        {"line\rend", true},
        {"Caf\xE9", true},
        // found by fuzzing: a UTF-8 lead byte would take in the escapes that
        // follow, and a CDATA section cannot hold the carriage return
        {"con\xF4\x01\rv", false},
    };
    for (const auto& c : cases)
    {
        CDataBuffer cell;
        ASSERT_TRUE(cell.SetObject(CNamedField(c.name)));
        CXmlDataObject document("Root");
        EXPECT_EQ(document.WriteObject("cell", cell), c.written) << c.name;

        CMemDataObject outer;
        ASSERT_TRUE(outer.WriteObject("nested", CNamedField(c.name)));
        CXmlDataObject outerDocument("Root");
        EXPECT_EQ(outerDocument.WriteObject("mem", outer), c.written) << c.name;
        if (c.written)
        {
            CXmlDataObject in("Root");
            ASSERT_TRUE(Load(in, SaveText(outerDocument)));
            CMemDataObject restored;
            EXPECT_TRUE(in.ReadObject("mem", restored)) << c.name;
        }
    }
}

TEST(DataBufferXml, DamagedDocumentsGiveAnEmptyCell)
{
    const char* const documents[] = {
        "<R><c><type>2</type><value>AQID</value></c></R>",        // 3 bytes for an int
        "<R><c><type>2</type></c></R>",                           // no value
        "<R><c><value>AQAAAA==</value></c></R>",                  // no type
        "<R><c><type>x</type><value></value></c></R>",            // unparsable type
        "<R><c><type>99999999999</type><value></value></c></R>",  // out of range
        "<R><c><type>-1</type><value>AA==</value></c></R>",       // empty with a byte
        "<R><c><type>1</type><value>Ag==</value></c></R>",        // bool of 2
        "<R><c><type>5</type><value>YWJj</value></c></R>",        // text without NUL
        "<R><c><type>4</type><value>AAAAAAAAAA=</value></c></R>", // not Base64
        "<R><c><type>0</type><value><a>1</a></value></c></R>",    // no "ItemsCount"
        "<R><c><type>0</type><value>text</value></c></R>",        // object as text
        "<R><c><type>0</type></c></R>",                           // object without value
    };
    for (const char* text : documents)
    {
        CXmlDataObject document("R");
        ASSERT_TRUE(Load(document, text)) << text;
        CDataBuffer cell;
        cell.SetInt(5);
        EXPECT_FALSE(document.ReadObject("c", cell)) << text;
        EXPECT_EQ(cell.GetType(), CDataBuffer::eEmpty) << text;
        int32_t value = 0;
        EXPECT_FALSE(cell.GetInt(value)) << text;
    }
}

TEST(DataBufferXml, HostileMemoryObjectDocumentsAreRefused)
{
    const char* const documents[] = {
        // a count far beyond the items
        "<R><m><ItemsCount>2147483647</ItemsCount><ItemName0>a</ItemName0>"
        "<Item0><type>2</type><value>AQAAAA==</value></Item0></m></R>",
        "<R><m><ItemsCount>-5</ItemsCount></m></R>",
        // a damaged item next to a good one
        "<R><m><ItemsCount>2</ItemsCount><ItemName0>a</ItemName0><Item0><type>2</type><value>AQ==</value>"
        "</Item0><ItemName1>b</ItemName1><Item1><type>2</type><value>AQAAAA==</value></Item1></m></R>",
    };
    for (const char* text : documents)
    {
        CXmlDataObject document("R");
        ASSERT_TRUE(Load(document, text)) << text;
        CMemDataObject memory;
        EXPECT_FALSE(document.ReadObject("m", memory)) << text;
    }
    // The damaged cell is dropped, the good one kept.
    CXmlDataObject document("R");
    ASSERT_TRUE(Load(document, documents[2]));
    CMemDataObject memory;
    EXPECT_FALSE(document.ReadObject("m", memory));
    int32_t value = 0;
    EXPECT_FALSE(memory.HasField("a"));
    EXPECT_TRUE(memory.ReadInt("b", value));
    EXPECT_EQ(value, 1);
}

TEST(DataBufferNesting, NestingIsLimited)
{
    CMemDataObject shallow;
    ASSERT_TRUE(shallow.WriteObject("c", CCellChain(CDataBuffer::MaxNestingDepth - 1)));
    CDataBuffer cell;
    EXPECT_TRUE(shallow.ReadObject("c", cell));
    EXPECT_EQ(cell.GetType(), CDataBuffer::eObject);

    CMemDataObject deep;
    ASSERT_TRUE(deep.WriteObject("c", CCellChain(CDataBuffer::MaxNestingDepth + 10)));
    CDataBuffer refused;
    EXPECT_FALSE(deep.ReadObject("c", refused));
    EXPECT_EQ(refused.GetType(), CDataBuffer::eEmpty);

    // The limit counts the levels being read, not the reads made before.
    CDataBuffer again;
    EXPECT_TRUE(shallow.ReadObject("c", again));
}

namespace
{

// Writes levels nested objects ("n" in "n" ...), the innermost holding the
// int "v".
class CObjectChain : public virtual ISerialize
{
public:
    explicit CObjectChain(int levels) : levels(levels) {}
    bool Serialize(IWriteDataStream& stream) const override
    {
        if (levels == 0)
            return stream.WriteInt("v", 7);
        return stream.WriteObject("n", CObjectChain(levels - 1));
    }

private:
    int levels;
};

} // namespace

// A stored form whose cells nest deeper than its reads accept is refused when
// it is written: every stored form written with success reads back.
TEST(DataBufferNesting, WritesRefuseWhatReadsRefuse)
{
    // The cell "c" of the source is at depth 1, the innermost cell "v" at
    // depth levels + 2.
    for (const int levels : {CDataBuffer::MaxNestingDepth - 2, CDataBuffer::MaxNestingDepth - 1})
    {
        SCOPED_TRACE(levels);
        const bool fits = levels + 2 <= CDataBuffer::MaxNestingDepth;
        CMemDataObject source;
        ASSERT_TRUE(source.WriteObject("c", CObjectChain(levels)));
        CMemDataObject holder;
        EXPECT_EQ(holder.WriteObject("doc", source), fits);
        CMemDataObject read;
        EXPECT_EQ(holder.ReadObject("doc", read), fits);
        if (!fits)
            continue;
        const CDataBuffer* cell = read.GetField("c");
        for (int i = 0; i < levels; ++i)
        {
            ASSERT_NE(cell, nullptr);
            ASSERT_NE(cell->GetNestedObject(), nullptr);
            cell = cell->GetNestedObject()->GetField("n");
        }
        ASSERT_NE(cell, nullptr);
        ASSERT_NE(cell->GetNestedObject(), nullptr);
        int32_t v = 0;
        EXPECT_TRUE(cell->GetNestedObject()->ReadInt("v", v));
        EXPECT_EQ(v, 7);
    }
}
