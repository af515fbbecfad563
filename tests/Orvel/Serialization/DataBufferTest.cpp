/*
 * Checks a cell that holds one value of a changing kind, and its stored form: an int "type" and a
 * "value" that is a byte block, or a nested object for object cells. Most tests store a value,
 * pass it through a memory data object and compare what comes back, while table-driven tests feed
 * hand-made stored forms to the reader. Two failure rules run through them: a refused store leaves
 * the cell as it was, but a refused stored form leaves it empty. Reads that fail do not touch
 * their output arguments, and blocks read out belong to the caller.
 */
#include <climits>
#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "BufferTestObjects.h"
#include "Orvel/Runtime/ObjectsFactory.h"
#include "Orvel/Serialization/DataBuffer.h"
#include "Orvel/Serialization/MemDataObject.h"

using namespace Orvel::Serialization;
using BufferTests::CInner;
using BufferTests::CState;
using BufferTests::MakeSampleState;
using BufferTests::TakeText;

namespace
{

// The stored "value" bytes of a cell, as Serialize writes them.
std::vector<uint8_t> StoredBytes(const CMemDataObject& stored)
{
    // Both start at "nothing", so a failed read gives an empty vector instead of a range over
    // unset values.
    uint8_t* data = nullptr;
    uint32_t size = 0;
    EXPECT_TRUE(stored.ReadData("value", data, size));
    std::vector<uint8_t> result(data, data + (data ? size : 0));
    // ReadData hands over an array that the caller must release; the bytes were copied into the
    // vector first.
    delete[] data;
    return result;
}

int32_t StoredType(const CMemDataObject& stored)
{
    // The start value is none of the types the tests expect, so a read that leaves it alone cannot
    // pass for a match.
    int32_t type = 12345;
    EXPECT_TRUE(stored.ReadInt("type", type));
    return type;
}

// Serializes a cell into a memory data object and reads it back into a new cell.
void CopyThroughStream(const CDataBuffer& from, CDataBuffer& to)
{
    CMemDataObject stored;
    EXPECT_TRUE(from.Serialize(stored));
    EXPECT_TRUE(to.DeSerialize(stored));
}

} // namespace

TEST(DataBuffer, NewCellRefusesEveryReadAndStoresAsEmpty)
{
    CDataBuffer cell;
    EXPECT_EQ(cell.GetType(), CDataBuffer::eEmpty);
    EXPECT_EQ(cell.GetSize(), 0u);
    int32_t i = 5;
    float f = 5.0f;
    double d = 5.0;
    bool b = true;
    // These pointers serve as recognizable non-null values: they are compared by address
    // afterwards, and must not be followed or deleted.
    char* text = reinterpret_cast<char*>(&i);
    uint8_t* data = reinterpret_cast<uint8_t*>(&i);
    uint32_t size = 9;
    CInner inner;
    inner.a = 3;
    EXPECT_FALSE(cell.GetInt(i));
    EXPECT_FALSE(cell.GetFloat(f));
    EXPECT_FALSE(cell.GetDouble(d));
    EXPECT_FALSE(cell.GetBool(b));
    EXPECT_FALSE(cell.GetString(text));
    EXPECT_FALSE(cell.GetData(data, size));
    EXPECT_FALSE(cell.GetObject(inner));
    EXPECT_EQ(i, 5);
    EXPECT_EQ(f, 5.0f);
    EXPECT_EQ(d, 5.0);
    EXPECT_TRUE(b);
    EXPECT_EQ(text, reinterpret_cast<char*>(&i));
    EXPECT_EQ(data, reinterpret_cast<uint8_t*>(&i));
    EXPECT_EQ(size, 9u);
    EXPECT_EQ(inner.a, 3);

    CMemDataObject stored;
    EXPECT_TRUE(cell.Serialize(stored));
    EXPECT_EQ(StoredType(stored), -1);
    // StoredBytes also expects the read to succeed, so an empty cell still writes a "value" field,
    // one with no bytes.
    EXPECT_TRUE(StoredBytes(stored).empty());
}

TEST(DataBuffer, StoredFormHoldsTheLittleEndianBytes)
{
    struct SCase
    {
        const char* what;
        std::function<void(CDataBuffer&)> store;
        // The types are written as numbers and not by enum name, so renumbering the enum, which
        // would make existing stored data unreadable, fails here.
        int32_t type;
        std::vector<uint8_t> bytes;
    };
    // Numbers are stored lowest byte first: 0x01020304 becomes 4, 3, 2, 1. Texts include their
    // terminator, so "ab" takes 3 bytes and the empty text 1, while a null text takes 0; that is
    // how the last two stay distinct. The zero inside the "bytes" row shows that a block's length
    // comes from the given size and not from its content.
    const SCase cases[] = {
        {"bool true", [](auto& c) { c.SetBool(true); }, 1, {1}},
        {"bool false", [](auto& c) { c.SetBool(false); }, 1, {0}},
        {"int", [](auto& c) { c.SetInt(0x01020304); }, 2, {4, 3, 2, 1}},
        {"negative int", [](auto& c) { c.SetInt(-2); }, 2, {0xFE, 0xFF, 0xFF, 0xFF}},
        {"float 1.0", [](auto& c) { c.SetFloat(1.0f); }, 3, {0x00, 0x00, 0x80, 0x3F}},
        {"double 1.0", [](auto& c) { c.SetDouble(1.0); }, 4, {0, 0, 0, 0, 0, 0, 0xF0, 0x3F}},
        {"text", [](auto& c) { c.SetString("ab"); }, 5, {'a', 'b', 0}},
        {"empty text", [](auto& c) { c.SetString(""); }, 5, {0}},
        {"null text", [](auto& c) { c.SetString(nullptr); }, 5, {}},
        {"bytes",
         [](auto& c) { c.SetData(reinterpret_cast<const uint8_t*>("\x07\x00\x09"), 3); },
         6,
         {7, 0, 9}},
        {"no bytes", [](auto& c) { c.SetData(nullptr, 0); }, 6, {}},
    };
    for (const SCase& test : cases)
    {
        CDataBuffer cell;
        test.store(cell);
        EXPECT_EQ(cell.GetType(), test.type) << test.what;
        EXPECT_EQ(cell.GetSize(), test.bytes.size()) << test.what;
        CMemDataObject stored;
        EXPECT_TRUE(cell.Serialize(stored)) << test.what;
        EXPECT_EQ(StoredType(stored), test.type) << test.what;
        EXPECT_EQ(StoredBytes(stored), test.bytes) << test.what;

        // Reading back must restore kind and size as well, including the rows with no bytes, where
        // the type alone tells null text from an empty block.
        CDataBuffer restored;
        EXPECT_TRUE(restored.DeSerialize(stored)) << test.what;
        EXPECT_EQ(restored.GetType(), test.type) << test.what;
        EXPECT_EQ(restored.GetSize(), test.bytes.size()) << test.what;
    }
}

TEST(DataBuffer, ReadsRequireTheStoredKind)
{
    CDataBuffer cell;
    ASSERT_TRUE(cell.SetInt(7));
    float f = 2.0f;
    // There is no conversion between kinds: the int 7 is not readable as a float, and the output
    // keeps its 2.0f.
    EXPECT_FALSE(cell.GetFloat(f));
    EXPECT_EQ(f, 2.0f);
    int32_t i = 0;
    EXPECT_TRUE(cell.GetInt(i));
    EXPECT_EQ(i, 7);

    ASSERT_TRUE(cell.SetString("seven"));
    EXPECT_FALSE(cell.GetInt(i));
    EXPECT_EQ(i, 7);
    uint8_t* data = nullptr;
    uint32_t size = 0;
    // A text is held as bytes too, but asking for it as a block is refused, since the kind decides
    // and not the representation.
    EXPECT_FALSE(cell.GetData(data, size));
    EXPECT_EQ(data, nullptr);
}

TEST(DataBuffer, ScalarsSurviveAStreamRoundTrip)
{
    CDataBuffer source;
    // One target cell takes all four values in turn, so every read also has to replace the kind
    // left by the one before.
    CDataBuffer copy;
    int32_t i = 0;
    float f = 0.0f;
    double d = 0.0;
    bool b = false;

    source.SetInt(INT_MIN);
    CopyThroughStream(source, copy);
    EXPECT_TRUE(copy.GetInt(i));
    EXPECT_EQ(i, INT_MIN);

    // -0.1 has no exact binary form, so exact equality holds only if the float's bits travel
    // unchanged.
    source.SetFloat(-0.1f);
    CopyThroughStream(source, copy);
    EXPECT_TRUE(copy.GetFloat(f));
    EXPECT_EQ(f, -0.1f);

    // The smallest subnormal double would become zero under any rounding or flushing on the way.
    source.SetDouble(std::numeric_limits<double>::denorm_min());
    CopyThroughStream(source, copy);
    EXPECT_TRUE(copy.GetDouble(d));
    EXPECT_EQ(d, std::numeric_limits<double>::denorm_min());

    source.SetBool(true);
    CopyThroughStream(source, copy);
    EXPECT_TRUE(copy.GetBool(b));
    EXPECT_TRUE(b);
}

TEST(DataBuffer, TextsAndBlocksAreCopies)
{
    CDataBuffer cell;
    char source[] = "abc";
    ASSERT_TRUE(cell.SetString(source));
    // Changing the source after the store shows that the cell kept its own copy.
    source[0] = 'x';
    char* text = nullptr;
    ASSERT_TRUE(cell.GetString(text));
    EXPECT_EQ(TakeText(text), "abc");

    ASSERT_TRUE(cell.SetString(nullptr));
    // Pointing text at something first makes the null below proof that GetString wrote it. A null
    // text is a held value, so the read succeeds, unlike one from an empty cell.
    text = source;
    EXPECT_TRUE(cell.GetString(text));
    EXPECT_EQ(text, nullptr);

    uint8_t block[] = {1, 2, 3};
    ASSERT_TRUE(cell.SetData(block, 3));
    block[0] = 9;
    uint8_t* data = nullptr;
    uint32_t size = 0;
    ASSERT_TRUE(cell.GetData(data, size));
    ASSERT_EQ(size, 3u);
    EXPECT_EQ(data[0], 1);
    // The block returned by GetData is an array owned by the caller.
    delete[] data;

    // A size of 0 is valid even with a non-null pointer. The read then succeeds and overwrites
    // both outputs, with null and 0, which is why they are preset to other values.
    ASSERT_TRUE(cell.SetData(block, 0));
    size = 4;
    data = block;
    ASSERT_TRUE(cell.GetData(data, size));
    EXPECT_EQ(data, nullptr);
    EXPECT_EQ(size, 0u);
}

TEST(DataBuffer, InvalidBlocksAreRefusedAndLeaveTheCell)
{
    CDataBuffer cell;
    ASSERT_TRUE(cell.SetInt(11));
    const uint8_t block[] = {1};
    // The size is signed, so negative values must be turned away before they become huge unsigned
    // lengths. A null block is refused only with a size above 0; SetData(nullptr, 0) is valid.
    EXPECT_FALSE(cell.SetData(block, -1));
    EXPECT_FALSE(cell.SetData(block, INT_MIN));
    EXPECT_FALSE(cell.SetData(nullptr, 16));
    int32_t value = 0;
    // The refusals came before any change to the cell, so the earlier int is still there.
    EXPECT_TRUE(cell.GetInt(value));
    EXPECT_EQ(value, 11);
}

TEST(DataBuffer, Comparisons)
{
    const double nanD = std::numeric_limits<double>::quiet_NaN();
    const float nanF = std::numeric_limits<float>::quiet_NaN();
    const uint8_t bytes[] = {1, 2, 3};
    const uint8_t other[] = {1, 2, 4};
    struct SCase
    {
        const char* what;
        // Lambdas with [&] refer to the NaN values and byte arrays above, which outlive the loop
        // that calls them.
        std::function<void(CDataBuffer&)> store;
        std::function<bool(const CDataBuffer&)> compare;
        bool expected;
    };
    // NaN on either side counts as equal, the reverse of the language's own ==, where NaN equals
    // nothing. Otherwise the kinds must match first: float 1.0 differs from double 1.0, int 1 from
    // true, and an empty cell from int 0. The text "ab" and a 3-byte block of the same content
    // hold identical bytes and still differ. With a null pointer the given size does not count, so
    // a block cell without bytes equals (nullptr, 4).
    const SCase cases[] = {
        {"NaN held, any double", [&](auto& c) { c.SetDouble(nanD); },
         [](auto& c) { return c.EqualsDouble(5.0); }, true},
        {"NaN given", [](auto& c) { c.SetDouble(5.0); }, [&](auto& c) { return c.EqualsDouble(nanD); }, true},
        {"other double", [](auto& c) { c.SetDouble(5.0); }, [](auto& c) { return c.EqualsDouble(5.5); },
         false},
        {"NaN float", [&](auto& c) { c.SetFloat(nanF); }, [](auto& c) { return c.EqualsFloat(1.0f); }, true},
        {"same float", [](auto& c) { c.SetFloat(1.0f); }, [](auto& c) { return c.EqualsFloat(1.0f); }, true},
        {"float vs double", [](auto& c) { c.SetFloat(1.0f); }, [](auto& c) { return c.EqualsDouble(1.0); },
         false},
        {"same int", [](auto& c) { c.SetInt(-3); }, [](auto& c) { return c.EqualsInt(-3); }, true},
        {"other int", [](auto& c) { c.SetInt(-3); }, [](auto& c) { return c.EqualsInt(3); }, false},
        {"int vs bool", [](auto& c) { c.SetInt(1); }, [](auto& c) { return c.EqualsBool(true); }, false},
        {"same bool", [](auto& c) { c.SetBool(true); }, [](auto& c) { return c.EqualsBool(true); }, true},
        {"other bool", [](auto& c) { c.SetBool(true); }, [](auto& c) { return c.EqualsBool(false); }, false},
        {"same text", [](auto& c) { c.SetString("x"); }, [](auto& c) { return c.EqualsString("x"); }, true},
        {"other text", [](auto& c) { c.SetString("x"); }, [](auto& c) { return c.EqualsString("y"); }, false},
        {"null texts", [](auto& c) { c.SetString(nullptr); }, [](auto& c) { return c.EqualsString(nullptr); },
         true},
        {"null vs text", [](auto& c) { c.SetString("x"); }, [](auto& c) { return c.EqualsString(nullptr); },
         false},
        {"text vs null", [](auto& c) { c.SetString(nullptr); }, [](auto& c) { return c.EqualsString("x"); },
         false},
        {"same bytes", [&](auto& c) { c.SetData(bytes, 3); }, [&](auto& c) { return c.EqualsData(bytes, 3); },
         true},
        {"other bytes", [&](auto& c) { c.SetData(bytes, 3); },
         [&](auto& c) { return c.EqualsData(other, 3); }, false},
        {"other size", [&](auto& c) { c.SetData(bytes, 3); }, [&](auto& c) { return c.EqualsData(bytes, 2); },
         false},
        {"negative size", [&](auto& c) { c.SetData(bytes, 3); },
         [&](auto& c) { return c.EqualsData(bytes, -3); }, false},
        {"no bytes, null", [](auto& c) { c.SetData(nullptr, 0); },
         [](auto& c) { return c.EqualsData(nullptr, 4); }, true},
        {"bytes vs text", [](auto& c) { c.SetString("ab"); },
         [](auto& c) { return c.EqualsData(reinterpret_cast<const uint8_t*>("ab"), 3); }, false},
        {"empty cell", [](auto&) {}, [](auto& c) { return c.EqualsInt(0); }, false},
    };
    for (const SCase& test : cases)
    {
        CDataBuffer cell;
        test.store(cell);
        EXPECT_EQ(test.compare(cell), test.expected) << test.what;
    }
}

TEST(DataBuffer, ObjectCellRecordsAndRestoresTheObject)
{
    const CState original = MakeSampleState();
    CDataBuffer cell;
    // The object is recorded through its own Serialize into a nested memory data object, which the
    // next checks look into by field name.
    ASSERT_TRUE(cell.SetObject(original));
    EXPECT_EQ(cell.GetType(), CDataBuffer::eObject);
    EXPECT_NE(cell.GetSize(), 0u);
    ASSERT_NE(cell.GetNestedObject(), nullptr);
    EXPECT_TRUE(cell.GetNestedObject()->HasField("inner"));

    CState restored;
    EXPECT_TRUE(cell.GetObject(restored));
    EXPECT_TRUE(restored == original);

    // Through the stored form as well.
    CDataBuffer copy;
    CopyThroughStream(cell, copy);
    CState fromCopy;
    EXPECT_TRUE(copy.GetObject(fromCopy));
    EXPECT_TRUE(fromCopy == original);

    // A store of another kind releases the nested object.
    cell.SetInt(1);
    // A pointer taken from GetNestedObject is therefore good only until the next store into the
    // cell.
    EXPECT_EQ(cell.GetNestedObject(), nullptr);
    EXPECT_FALSE(cell.GetObject(restored));
}

TEST(DataBuffer, FailingObjectIsStillRecorded)
{
    CState state = MakeSampleState();
    state.failSerialize = true;
    CDataBuffer cell;
    // With failSerialize set the store still reports success, and the recorded fields rebuild an
    // equal object.
    EXPECT_TRUE(cell.SetObject(state));
    CState restored;
    EXPECT_TRUE(cell.GetObject(restored));
    EXPECT_TRUE(restored == state);
}

TEST(DataBuffer, MemoryObjectRoundTripKeepsEveryField)
{
    // object -> memory data object -> stored form -> memory data object -> object
    const CState original = MakeSampleState();
    CMemDataObject first;
    original.Serialize(first);
    CMemDataObject stored;
    // The memory data object is itself serializable: here its cells are written as nested objects
    // into another one, so "stored" has the layout described by items, not the fields of the
    // state.
    EXPECT_TRUE(first.Serialize(stored));
    CMemDataObject second;
    EXPECT_TRUE(second.DeSerialize(stored));
    CState restored;
    EXPECT_TRUE(restored.DeSerialize(second));
    EXPECT_TRUE(restored == original);
}

TEST(DataBuffer, DamagedStoredFormsAreRefused)
{
    // Selects how "value" is written below, so a row can give it the wrong kind of field or leave
    // it out.
    enum EValue
    {
        eNoValue,
        eBytes,
        eText,
        eNestedObject
    };
    struct SCase
    {
        const char* what;
        bool hasType;
        int32_t type;
        EValue value;
        // Used by the eBytes rows alone; likewise type counts only when hasType is set.
        std::vector<uint8_t> bytes;
    };
    // The rows break one rule at a time. The type must lie in -1 to 6. Fixed-size kinds need their
    // exact length, so an int fails with 3 bytes as well as with 5, and a bool must be the single
    // byte 0 or 1. A text that has bytes must end in a zero byte, and an empty cell must have
    // none. An object needs a nested object with an item count, and the other kinds need a byte
    // block.
    const SCase cases[] = {
        {"nothing", false, 0, eNoValue, {}},
        {"no type", false, 0, eBytes, {1, 0, 0, 0}},
        {"no value", true, 2, eNoValue, {}},
        {"unknown type", true, 7, eBytes, {1}},
        {"type below -1", true, -2, eBytes, {1}},
        {"huge type", true, INT_MAX, eBytes, {1}},
        {"most negative type", true, INT_MIN, eBytes, {1}},
        {"short int", true, 2, eBytes, {1, 0, 0}},
        {"long int", true, 2, eBytes, {1, 0, 0, 0, 0}},
        {"empty int", true, 2, eBytes, {}},
        {"short double", true, 4, eBytes, {0, 0, 0, 0}},
        {"float of 8 bytes", true, 3, eBytes, {0, 0, 0, 0, 0, 0, 0, 0}},
        {"bool of 2", true, 1, eBytes, {2}},
        {"bool of 2 bytes", true, 1, eBytes, {1, 0}},
        {"unterminated text", true, 5, eBytes, {'a', 'b'}},
        {"empty with bytes", true, -1, eBytes, {0}},
        {"value as text", true, 5, eText, {}},
        {"object as bytes", true, 0, eBytes, {1}},
        {"object without items", true, 0, eNestedObject, {}},
        {"bytes as object", true, 6, eNestedObject, {}},
    };
    for (const SCase& test : cases)
    {
        CMemDataObject stored;
        if (test.hasType)
            stored.WriteInt("type", test.type);
        if (test.value == eBytes)
            stored.WriteData("value", test.bytes.data(), static_cast<uint32_t>(test.bytes.size()));
        else if (test.value == eText)
            stored.WriteString("value", "abc");
        else if (test.value == eNestedObject)
            stored.WriteObject("value", CInner()); // a level without "ItemsCount"

        CDataBuffer cell;
        // The cell starts with a value so the checks can tell "cleared" from "never filled": after
        // a refused form the old text must be gone, not kept.
        ASSERT_TRUE(cell.SetString("previous"));
        EXPECT_FALSE(cell.DeSerialize(stored)) << test.what;
        EXPECT_EQ(cell.GetType(), CDataBuffer::eEmpty) << test.what;
        EXPECT_EQ(cell.GetSize(), 0u) << test.what;
        char* text = nullptr;
        EXPECT_FALSE(cell.GetString(text)) << test.what;
        uint8_t* bytes = nullptr;
        uint32_t size = 0;
        // Neither kind of read may reach bytes of the refused form, whatever type it claimed.
        EXPECT_FALSE(cell.GetData(bytes, size)) << test.what;
    }
}

TEST(DataBuffer, AcceptsWellFormedEdgeContent)
{
    struct SCase
    {
        const char* what;
        int32_t type;
        std::vector<uint8_t> bytes;
    };
    // Counterparts of the damaged rows, just inside the rules. For a text only the last byte has
    // to be zero, so a, 0, b, 0 is accepted and keeps its size of 4.
    const SCase cases[] = {
        {"empty", -1, {}},         {"null text", 5, {}},       {"text with inner NUL", 5, {'a', 0, 'b', 0}},
        {"no bytes", 6, {}},       {"bool 0", 1, {0}},         {"bool 1", 1, {1}},
        {"bytes", 6, {0, 255, 0}}, {"int", 2, {0, 0, 0, 128}},
    };
    for (const SCase& test : cases)
    {
        CMemDataObject stored;
        stored.WriteInt("type", test.type);
        // For rows without bytes data() may be null; a size of 0 makes that a valid empty block.
        stored.WriteData("value", test.bytes.data(), static_cast<uint32_t>(test.bytes.size()));
        CDataBuffer cell;
        EXPECT_TRUE(cell.DeSerialize(stored)) << test.what;
        EXPECT_EQ(cell.GetType(), test.type) << test.what;
        EXPECT_EQ(cell.GetSize(), test.bytes.size()) << test.what;
    }
    CMemDataObject stored;
    stored.WriteInt("type", 2);
    // Lowest byte first this is 0x80000000, so the top byte must reach the sign bit for the result
    // to be INT_MIN.
    const uint8_t minInt[] = {0, 0, 0, 128};
    stored.WriteData("value", minInt, 4);
    CDataBuffer cell;
    ASSERT_TRUE(cell.DeSerialize(stored));
    int32_t value = 0;
    EXPECT_TRUE(cell.GetInt(value));
    EXPECT_EQ(value, INT_MIN);
}

TEST(DataBuffer, RegisteredWithTheFactoryAsItselfOnly)
{
    auto& factory = Orvel::Runtime::CObjectsFactory::GetInstance();
    void* created = factory.Create(CDataBuffer::ClassGuid);
    ASSERT_NE(created, nullptr);
    // A cast from void* is correct only if the factory converted a pointer of this very class, not
    // one to a base, whose address may differ.
    auto* cell = static_cast<CDataBuffer*>(created);
    EXPECT_EQ(cell->GetType(), CDataBuffer::eEmpty);
    EXPECT_STREQ(cell->GetClassId(), CDataBuffer::ClassGuid);
    // The created object belongs to the caller.
    delete cell;
    EXPECT_EQ(factory.Create(CDataBuffer::ClassGuid, "{00000000-0000-0000-0000-000000000000}"), nullptr);
    EXPECT_EQ(factory.Create(CDataBuffer::ClassGuid, nullptr), nullptr);
}

TEST(DataBuffer, CellCanBeStoredFromAndReadFromItsOwnValue)
{
    // The held nested object handed back to the cell itself: it is read before
    // it is released.
    CDataBuffer cell;
    ASSERT_TRUE(cell.SetObject(MakeSampleState()));
    // The argument lives inside the cell being overwritten. Releasing the old content before
    // recording the new would read freed memory.
    ASSERT_TRUE(cell.SetObject(*cell.GetNestedObject()));
    // The cell now holds the stored form of the memory data object.
    CMemDataObject copy;
    // The store above added one level, so the first read gives back a memory data object with the
    // state's fields, and the state is then read from that.
    EXPECT_TRUE(cell.GetObject(copy));
    CState restored;
    EXPECT_TRUE(restored.DeSerialize(copy));
    EXPECT_TRUE(restored == MakeSampleState());

    // A nested object holding the stored form of an int cell.
    CDataBuffer intCell;
    intCell.SetInt(7);
    CDataBuffer holder;
    // The nested object now has the fields "type" = 2 and "value" = 7, 0, 0, 0, which is itself a
    // valid stored form.
    ASSERT_TRUE(holder.SetObject(intCell));
    ASSERT_NE(holder.GetNestedObject(), nullptr);
    // The source is the holder's own content: type and value must be taken out before the switch
    // to an int cell releases it.
    EXPECT_TRUE(holder.DeSerialize(*holder.GetNestedObject()));
    int32_t value = 0;
    EXPECT_TRUE(holder.GetInt(value));
    EXPECT_EQ(value, 7);

    // Its own nested object holding the stored form of an object cell.
    CDataBuffer objectCell;
    objectCell.SetObject(MakeSampleState());
    CDataBuffer outer;
    ASSERT_TRUE(outer.SetObject(objectCell));
    // Harder than the int case: the new nested object is built from a level inside the old one, so
    // the old one has to stay alive until the whole tree has been read.
    EXPECT_TRUE(outer.DeSerialize(*outer.GetNestedObject()));
    CState fromOuter;
    EXPECT_TRUE(outer.GetObject(fromOuter));
    EXPECT_TRUE(fromOuter == MakeSampleState());
}
