/*
 * Runs the type, vector, container and attribute serializers over the in-memory data object. Each
 * round trip writes under a name and reads it back through the matching deserializer, which must
 * be given the same item prefix as the writer. A small class registered with its interface serves
 * as the polymorphic object, so that it can be recreated from the GUID in the stream. Two tests
 * put a cell of the wrong kind in place of an expected one and check that no object or item comes
 * out.
 */
#include <gtest/gtest.h>

#include <list>
#include <memory>

#include "Orvel/Containers/NamedAttributes.h"
#include "Orvel/Core/DynamicVector.h"
#include "Orvel/Serialization/MemDataObject.h"
#include "Orvel/Serialization/NamedAttributesSerializer.h"
#include "Orvel/Serialization/NamedValue.h"
#include "Orvel/Serialization/StdContainerSerializer.h"
#include "Orvel/Serialization/TypeSerializer.h"
#include "Orvel/Serialization/VectorSerializer.h"

// The serializers over the memory data object: the stream that keeps a type
// per cell and refuses reads of another kind.

namespace
{

using Orvel::Core::CCharString;
using Orvel::Serialization::CMemDataObject;
using Orvel::Serialization::CTypeSerializer;
using Orvel::Serialization::IReadDataStream;
using Orvel::Serialization::ITypeSerializable;
using Orvel::Serialization::IWriteDataStream;
using Orvel::Serialization::TRuntimeDeSerializer;

class IRamp : public virtual ITypeSerializable
{
public:
    static constexpr const char* InterfaceGuid = "{6F2C8B41-A0D3-4e95-B7C1-3E8A5D0F9B27}";
};

class CRamp : public virtual IRamp
{
public:
    static constexpr const char* ClassGuid = "{B81E4D07-5C2A-4f3b-8E96-A0D7C1F52B48}";
    const char* GetTypeId() const override { return ClassGuid; }
    bool Serialize(IWriteDataStream& stream) const override
    {
        // The && stops at the first write that fails, so a false return can leave the stream with
        // only part of the fields.
        return stream.WriteFloat("slope", slope) && stream.WriteString("label", label.GetText());
    }
    bool DeSerialize(const IReadDataStream& stream) override
    {
        // The result is kept in a variable so that the label is read even when the slope fails;
        // joining the two calls with && in this order would skip it.
        const bool a = stream.ReadFloat("slope", slope);
        return Orvel::Serialization::TSerializableNamedValue<CCharString>::ReadText(stream, "label", label) &&
               a;
    }
    float slope = 0;
    CCharString label;
};

} // namespace

// Links the class GUID to the class for readers of this interface. Without it the GUID found in a
// stream would lead to no object.
ORVEL_REGISTER_CLASS_AND_INTERFACE(CRamp, IRamp);

namespace
{

TEST(SerializersOverMemDataObject, TaggedObjectSurvivesACopyOfTheStream)
{
    CRamp ramp;
    ramp.slope = 0.25f;
    ramp.label.Assign("up");
    CMemDataObject first;
    ASSERT_TRUE(first.WriteObject("ramp", CTypeSerializer(&ramp)));

    // Store the whole data object into another one and read it back.
    CMemDataObject outer;
    // A data object can itself be passed as the thing to write or read, so the tagged object now
    // lies one level deeper, under "state".
    ASSERT_TRUE(outer.WriteObject("state", first));
    CMemDataObject copy;
    ASSERT_TRUE(outer.ReadObject("state", copy));

    TRuntimeDeSerializer<IRamp> reader;
    ASSERT_TRUE(copy.ReadObject("ramp", reader));
    // Detach hands the object over, and the unique_ptr deletes it when the test ends or an ASSERT
    // leaves early.
    std::unique_ptr<IRamp> back(reader.Detach());
    ASSERT_NE(back, nullptr);
    // The interface is a virtual base of the class, so static_cast cannot go down to it;
    // dynamic_cast also proves which class was created.
    const CRamp* asRamp = dynamic_cast<const CRamp*>(back.get());
    ASSERT_NE(asRamp, nullptr);
    EXPECT_EQ(asRamp->slope, 0.25f);
    EXPECT_STREQ(asRamp->label.GetText(), "up");
}

TEST(SerializersOverMemDataObject, WrongKindOfTypeFieldGivesNoObject)
{
    // The null flag and the content are in order, which leaves the integer in "type" as the only
    // cause of the failure.
    CMemDataObject stream;
    stream.WriteBool("isNull", false);
    stream.WriteInt("type", 7);
    stream.WriteObject("content", CMemDataObject());
    TRuntimeDeSerializer<IRamp> reader;
    EXPECT_FALSE(reader.DeSerialize(stream));
    EXPECT_EQ(reader.GetPointer(), nullptr);
}

TEST(SerializersOverMemDataObject, FloatVectorAndCountOfAnotherKind)
{
    using Floats = Orvel::Core::TDynamicVector<float>;
    Floats values;
    values.SetSize(3, true);
    values[0] = 1.5f;
    values[1] = -2.0f;
    values[2] = 8.0f;
    CMemDataObject stream;
    // The prefix "value" yields the fields "valueCount", "value0", "value1" and "value2". The
    // reader below builds the same names from its own prefix.
    ASSERT_TRUE(
        stream.WriteObject("values", Orvel::Serialization::TVectorSerializer<Floats>(values, "value")));
    Floats back;
    Orvel::Serialization::TDynamicVectorDeSerializer<Floats> reader(back, "value");
    ASSERT_TRUE(stream.ReadObject("values", reader));
    ASSERT_EQ(back.GetCount(), 3);
    EXPECT_EQ(back[2], 8.0f);

    CMemDataObject damaged;
    damaged.WriteFloat("valueCount", 3.0f); // a float where an int is expected
    Floats untouched;
    // The number 3 would be a valid count, but its cell holds a float, so the read fails and the
    // vector is never given a size.
    EXPECT_FALSE(
        Orvel::Serialization::TDynamicVectorDeSerializer<Floats>(untouched, "value").DeSerialize(damaged));
    EXPECT_EQ(untouched.GetCount(), 0);
}

TEST(SerializersOverMemDataObject, NamedTypedPointerList)
{
    using Pair = Orvel::Serialization::TSerializableNamedTypedPointer<IRamp>;
    CRamp ramp;
    ramp.slope = 3.0f;
    // Both pairs point to the same object on the stack, which works only because a pair does not
    // delete what it points to.
    std::list<Pair> list{Pair("a", &ramp), Pair("b", &ramp)};
    CMemDataObject stream;
    ASSERT_TRUE(stream.WriteObject(
        "curves", Orvel::Serialization::TStdContainerSerializer<std::list<Pair>>(list, "c")));
    std::list<Pair> back;
    Orvel::Serialization::TStdContainerDeSerializer<Pair, std::list<Pair>> reader(back, "c");
    ASSERT_TRUE(stream.ReadObject("curves", reader));
    ASSERT_EQ(back.size(), 2u);
    EXPECT_STREQ(back.front().GetName().GetText(), "a");
    EXPECT_EQ(dynamic_cast<CRamp*>(back.front().GetPointer())->slope, 3.0f);
    // Reading created a separate object for each pair, and as the pairs do not own them, each must
    // be destroyed by hand.
    for (Pair& pair : back)
        pair.DestroyObject();
}

TEST(SerializersOverMemDataObject, NamedAttributes)
{
    Orvel::Containers::CNamedAttributes source;
    source.SetAttribute("x", "1");
    source.SetAttribute("y", "two");
    CMemDataObject stream;
    // The item fields of this serializer are named "0", "1" and so on, names that the memory
    // object accepts although an XML document cannot.
    ASSERT_TRUE(stream.WriteObject("attrs", Orvel::Serialization::CNamedAttributesSerializer(&source)));
    Orvel::Containers::CNamedAttributes target;
    Orvel::Serialization::CNamedAttributesDeSerializer reader(&target);
    ASSERT_TRUE(stream.ReadObject("attrs", reader));
    // The target started empty, so a count of two shows that both attributes arrived and nothing
    // else did.
    EXPECT_EQ(target.GetAttributeCount(), 2);
    EXPECT_STREQ(target.GetAttribute("y"), "two");
}

} // namespace
