/*
 * Checks how a polymorphic object is written as the fields "isNull", "type" and "content", and how
 * it is recreated from them. A test stream shows the order and content of the fields and can be
 * told to fail a chosen write. The registered classes count their live instances in a shared
 * counter, by which the failure tests show that an object created halfway through a read is
 * destroyed again. Successful reads leave the object to the caller, so these tests put each one
 * into a unique_ptr.
 */
#include <gtest/gtest.h>

#include <memory>

#include "FieldStreamFixture.h"
#include "Orvel/Core/DynamicVector.h"
#include "Orvel/Serialization/VectorSerializer.h"
#include "Orvel/Serialization/TypeSerializer.h"

namespace
{

using Orvel::Serialization::CTypeSerializer;
using Orvel::Serialization::IReadDataStream;
using Orvel::Serialization::ITypeSerializable;
using Orvel::Serialization::IWriteDataStream;
using Orvel::Serialization::TRuntimeDeSerializer;
using OrvelTest::CFieldStream;

// Tests compare this with a value taken just before the read and not with zero, since objects of
// the test itself may be alive.
int g_alive = 0;

class IShape : public virtual ITypeSerializable
{
public:
    static constexpr const char* InterfaceGuid = "{8C41E0A7-2F6B-4d93-A1C5-6E0F9B3D7A24}";
    virtual float Size() const = 0;
};

// A second interface unrelated to IShape, so that a class can be registered and still be wrong for
// a reader of shapes.
class IOther : public virtual ITypeSerializable
{
public:
    static constexpr const char* InterfaceGuid = "{F06A3D1B-7C92-4e5a-8B0D-1A4E6C9F2B37}";
};

class CCircle : public virtual IShape
{
public:
    static constexpr const char* ClassGuid = "{2A9D6F13-B4E8-4c07-9F1A-3D5B7E0C8A62}";
    CCircle() { ++g_alive; }
    // Both constructors have to count, because the destructor takes one off whichever was used.
    explicit CCircle(float r) : radius(r) { ++g_alive; }
    ~CCircle() override { --g_alive; }
    float Size() const override { return radius; }
    const char* GetTypeId() const override { return ClassGuid; }
    bool Serialize(IWriteDataStream& stream) const override { return stream.WriteFloat("radius", radius); }
    bool DeSerialize(const IReadDataStream& stream) override { return stream.ReadFloat("radius", radius); }
    // The round trip writes 4, so a circle that was recreated without reading its content would
    // show up as 1.
    float radius = 1;
};

// Registered only through IOther.
class CElsewhere : public virtual IOther
{
public:
    static constexpr const char* ClassGuid = "{5E7B0C2D-9A14-4f68-B3E7-0C2A8D6F1B95}";
    CElsewhere() { ++g_alive; }
    ~CElsewhere() override { --g_alive; }
    const char* GetTypeId() const override { return ClassGuid; }
    bool Serialize(IWriteDataStream&) const override { return true; }
    bool DeSerialize(const IReadDataStream&) override { return true; }
};

// A shape that can be written but has no GUID to be found by again.
class CNoTypeId : public virtual IShape
{
public:
    float Size() const override { return 0; }
    const char* GetTypeId() const override { return nullptr; }
    bool Serialize(IWriteDataStream&) const override { return true; }
    bool DeSerialize(const IReadDataStream&) override { return true; }
};

} // namespace

ORVEL_REGISTER_CLASS_AND_INTERFACE(CCircle, IShape);
ORVEL_REGISTER_CLASS_AND_INTERFACE(CElsewhere, IOther);

namespace
{

TEST(TypeSerializer, WritesTypeAndContent)
{
    CFieldStream stream;
    CCircle circle(2.5f);
    ASSERT_TRUE(CTypeSerializer(&circle).Serialize(stream));
    // The order is part of the check: the null flag comes first, and the type comes before the
    // content that depends on it.
    ASSERT_EQ(stream.GetOrder(), (std::vector<std::string>{"isNull", "type", "content"}));
    EXPECT_EQ(stream.Find("isNull")->number, 0);
    // The field holds the class GUID and not that of the interface; a reader finds the class by
    // this text.
    EXPECT_EQ(stream.Find("type")->text, CCircle::ClassGuid);
    EXPECT_EQ(stream.GetNested("content")->Find("radius")->number, 2.5);
}

TEST(TypeSerializer, RoundTripRecreatesTheClass)
{
    CFieldStream stream;
    CCircle circle(4.0f);
    ASSERT_TRUE(stream.WriteObject("shape", CTypeSerializer(&circle)));
    TRuntimeDeSerializer<IShape> reader;
    ASSERT_TRUE(stream.ReadObject("shape", reader));
    std::unique_ptr<IShape> shape(reader.Detach());
    ASSERT_NE(shape, nullptr);
    EXPECT_STREQ(shape->GetTypeId(), CCircle::ClassGuid);
    EXPECT_EQ(shape->Size(), 4.0f);
    // Detach also clears the reader, so the object has the unique_ptr as its only owner.
    EXPECT_EQ(reader.GetPointer(), nullptr);
}

TEST(TypeSerializer, NullObjectWritesOnlyIsNull)
{
    CFieldStream stream;
    ASSERT_TRUE(CTypeSerializer().Serialize(stream));
    ASSERT_EQ(stream.GetOrder(), (std::vector<std::string>{"isNull"}));
    EXPECT_EQ(stream.Find("isNull")->number, 1);

    TRuntimeDeSerializer<IShape> reader;
    // Reading the null back counts as success: true with a null pointer means that no object was
    // stored, false that the read failed.
    EXPECT_TRUE(reader.DeSerialize(stream));
    EXPECT_EQ(reader.GetPointer(), nullptr);
}

TEST(TypeSerializer, ObjectWithoutTypeIdIsAFailedWrite)
{
    // Only "isNull" can be written, and the object could not be recreated.
    CFieldStream stream;
    CNoTypeId object;
    EXPECT_FALSE(CTypeSerializer(&object).Serialize(stream));
    EXPECT_EQ(stream.GetOrder(), (std::vector<std::string>{"isNull"}));
}

TEST(TypeSerializer, WriteFailuresAreReported)
{
    CCircle circle;
    // Each field fails in turn on a fresh stream, so an ignored result of any one of the three
    // writes would be noticed.
    for (const char* failing : {"isNull", "type", "content"})
    {
        CFieldStream stream;
        stream.FailWritesOf(failing);
        EXPECT_FALSE(CTypeSerializer(&circle).Serialize(stream)) << failing;
    }
}

// Builds a tagged field by hand.
void MakeTagged(CFieldStream& stream, const char* type, bool withContent)
{
    stream.WriteBool("isNull", false);
    // A null type leaves the field out, while "" writes an empty one; the two are separate cases
    // in the table below.
    if (type != nullptr)
        stream.WriteString("type", type);
    if (withContent)
        stream.AddNested("content").WriteFloat("radius", 9.0f);
}

TEST(TypeSerializer, BadTaggedFieldsGiveNoObject)
{
    struct Case
    {
        const char* what;
        const char* type;
        bool withContent;
    };
    // Apart from the last case the content is readable, so the type alone must cause the refusal.
    // GUIDs are compared with regard to case, and a class counts only for the interface it was
    // registered with.
    const Case cases[] = {
        {"unknown class", "{00000000-1111-2222-3333-444444444444}", true},
        {"class registered for another interface", CElsewhere::ClassGuid, true},
        {"class GUID in another case", "{2a9d6f13-b4e8-4c07-9f1a-3d5b7e0c8a62}", true},
        {"interface GUID as type", IShape::InterfaceGuid, true},
        {"empty type", "", true},
        {"no type", nullptr, true},
        {"no content", CCircle::ClassGuid, false},
    };
    for (const Case& c : cases)
    {
        CFieldStream stream;
        MakeTagged(stream, c.type, c.withContent);
        TRuntimeDeSerializer<IShape> reader;
        const int alive = g_alive;
        EXPECT_FALSE(reader.DeSerialize(stream)) << c.what;
        EXPECT_EQ(reader.GetPointer(), nullptr) << c.what;
        EXPECT_EQ(g_alive, alive) << c.what; // nothing leaked
    }
}

TEST(TypeSerializer, MissingIsNullFails)
{
    CFieldStream stream;
    // Type and content are both present, so the missing flag is the sole reason to fail; it must
    // not be taken as "not null".
    stream.WriteString("type", CCircle::ClassGuid);
    stream.AddNested("content");
    TRuntimeDeSerializer<IShape> reader;
    EXPECT_FALSE(reader.DeSerialize(stream));
    EXPECT_EQ(reader.GetPointer(), nullptr);
}

TEST(TypeSerializer, ContentThatCannotBeReadDestroysTheObject)
{
    CFieldStream stream;
    MakeTagged(stream, CCircle::ClassGuid, false);
    // The type is valid, so a circle is created before its own read fails on the integer. The
    // reader then has to delete it, which the unchanged counter confirms.
    stream.AddNested("content").WriteInt("radius", 3); // wrong kind
    TRuntimeDeSerializer<IShape> reader;
    const int alive = g_alive;
    EXPECT_FALSE(reader.DeSerialize(stream));
    EXPECT_EQ(reader.GetPointer(), nullptr);
    EXPECT_EQ(g_alive, alive);
}

TEST(TypeSerializer, PreviousObjectIsLeftToTheCaller)
{
    CFieldStream stream;
    CCircle circle(3.0f);
    CTypeSerializer(&circle).Serialize(stream);
    TRuntimeDeSerializer<IShape> reader;
    ASSERT_TRUE(reader.DeSerialize(stream));
    // GetPointer leaves the reader holding the same address that the unique_ptr now owns. This
    // works only because the reader does not delete its object, neither when it is destroyed nor
    // at its next read.
    std::unique_ptr<IShape> first(reader.GetPointer());
    ASSERT_TRUE(reader.DeSerialize(stream));
    std::unique_ptr<IShape> second(reader.GetPointer());
    EXPECT_NE(first.get(), second.get());
    // The first circle must still be alive after the second read, which replaced only the pointer
    // in the reader.
    EXPECT_EQ(first->Size(), 3.0f);
}

TEST(TypeSerializer, VectorOfTaggedObjectsWithANullSlot)
{
    CCircle a(1.0f);
    CCircle b(2.0f);
    Orvel::Core::TDynamicVector<CTypeSerializer> items;
    items.SetSize(3, true);
    // Slot 1 gets no pointer. It is still written as a null item, so the numbering has no gap and
    // each object keeps its index.
    items[0].SetPointer(&a);
    items[2].SetPointer(&b);
    CFieldStream stream;
    ASSERT_TRUE(stream.WriteObject(
        "functions", Orvel::Serialization::TVectorSerializer<Orvel::Core::TDynamicVector<CTypeSerializer>>(
                         items, "item")));
    EXPECT_EQ(stream.GetNested("functions")->GetOrder(),
              (std::vector<std::string>{"itemCount", "item0", "item1", "item2"}));

    using Readers = Orvel::Core::TDynamicVector<TRuntimeDeSerializer<IShape>>;
    Readers readers;
    Orvel::Serialization::TDynamicVectorDeSerializer<Readers> reader(readers, "item");
    ASSERT_TRUE(stream.ReadObject("functions", reader));
    ASSERT_EQ(readers.GetCount(), 3);
    // The readers in the vector do not delete their objects, so each one that is not null has to
    // be taken out.
    std::unique_ptr<IShape> first(readers[0].Detach());
    std::unique_ptr<IShape> third(readers[2].Detach());
    EXPECT_EQ(first->Size(), 1.0f);
    EXPECT_EQ(readers[1].GetPointer(), nullptr);
    EXPECT_EQ(third->Size(), 2.0f);
}

TEST(TypeSerializer, VectorWithAnUnknownTypeReadsTheOtherItems)
{
    CCircle a(1.0f);
    CFieldStream stream;
    stream.WriteInt("itemCount", 2);
    CTypeSerializer(&a).Serialize(stream.AddNested("item0"));
    MakeTagged(stream.AddNested("item1"), "{00000000-1111-2222-3333-444444444444}", true);
    using Readers = Orvel::Core::TDynamicVector<TRuntimeDeSerializer<IShape>>;
    Readers readers;
    const int alive = g_alive;
    // One bad item makes the whole read return false, yet the vector keeps both slots and the good
    // item is filled. A caller must therefore collect the objects after a failure too, or they
    // leak.
    EXPECT_FALSE(
        Orvel::Serialization::TDynamicVectorDeSerializer<Readers>(readers, "item").DeSerialize(stream));
    ASSERT_EQ(readers.GetCount(), 2);
    EXPECT_EQ(readers[1].GetPointer(), nullptr);
    std::unique_ptr<IShape> first(readers[0].Detach());
    ASSERT_NE(first, nullptr);
    // The one extra object is the circle of item 0; the unknown type of item 1 created nothing.
    EXPECT_EQ(g_alive, alive + 1);
}

} // namespace
