/*
 * Tests pairs of a name and a value that are stored as the fields name and value, in three forms:
 * a value held directly, a pointer to an existing object that is read in place, and a typed
 * pointer whose object is created from a stored type id. The typed form is tried with ICurve and
 * CFlatCurve, which are registered below, and g_alive shows whether curves are created and
 * destroyed in step. A typed pair does not destroy its object when it goes out of scope, so
 * whoever reads one has to call DestroyObject.
 */
#include <gtest/gtest.h>

#include <list>
#include <memory>

#include "FieldStreamFixture.h"
#include "Orvel/Serialization/NamedValue.h"
#include "Orvel/Serialization/StdContainerSerializer.h"

namespace
{

using Orvel::Core::CCharString;
using Orvel::Serialization::IReadDataStream;
using Orvel::Serialization::ISerializable;
using Orvel::Serialization::ITypeSerializable;
using Orvel::Serialization::IWriteDataStream;
using Orvel::Serialization::TSerializableNamedPointer;
using Orvel::Serialization::TSerializableNamedTypedPointer;
using Orvel::Serialization::TSerializableNamedValue;
using Orvel::Serialization::TStdContainerDeSerializer;
using Orvel::Serialization::TStdContainerSerializer;
using OrvelTest::CFieldStream;

// Number of living CFlatCurve objects. Both written constructors raise it and the destructor
// lowers it, but the implicit copy constructor does not, so copying a curve would upset the count.
int g_alive = 0;

class ICurve : public virtual ITypeSerializable
{
public:
    static constexpr const char* InterfaceGuid = "{0B6E2A94-D31C-4f7b-A58E-9C2F4D7B1E06}";
    virtual float Level() const = 0;
};

class CFlatCurve : public virtual ICurve
{
public:
    // GetTypeId returns this text, and it is what the pair stores in its type field, so a reader
    // can find the class again.
    static constexpr const char* ClassGuid = "{D4A81F3C-6E0B-4a2d-97C5-B1E3F8A0D264}";
    CFlatCurve() { ++g_alive; }
    explicit CFlatCurve(float l) : level(l) { ++g_alive; }
    ~CFlatCurve() override { --g_alive; }
    float Level() const override { return level; }
    const char* GetTypeId() const override { return ClassGuid; }
    bool Serialize(IWriteDataStream& stream) const override { return stream.WriteFloat("level", level); }
    bool DeSerialize(const IReadDataStream& stream) override { return stream.ReadFloat("level", level); }
    float level = 0;
};

} // namespace

// Connects the class with the interface, so that reading a pair of ICurve can create a CFlatCurve
// from the stored id alone. An id without a registered class yields no object.
ORVEL_REGISTER_CLASS_AND_INTERFACE(CFlatCurve, ICurve);

namespace
{

using TextValue = TSerializableNamedValue<CCharString>;
using IntValue = TSerializableNamedValue<int32_t>;
using FloatValue = TSerializableNamedValue<float>;
using CurvePair = TSerializableNamedTypedPointer<ICurve>;

TEST(NamedValue, KindsOfValue)
{
    CFieldStream stream;
    ASSERT_TRUE(stream.WriteObject("t", TextValue("colour", CCharString("red"))));
    ASSERT_TRUE(stream.WriteObject("i", IntValue("count", 7)));
    ASSERT_TRUE(stream.WriteObject("f", FloatValue("gain", 0.5f)));
    // The kind of the stored field follows the template argument, while the field name stays value
    // for all three.
    EXPECT_EQ(stream.GetNested("t")->Find("value")->kind, CFieldStream::Kind::String);
    EXPECT_EQ(stream.GetNested("i")->Find("value")->kind, CFieldStream::Kind::Int);
    EXPECT_EQ(stream.GetNested("f")->Find("value")->kind, CFieldStream::Kind::Float);
    EXPECT_EQ(stream.GetNested("f")->GetOrder(), (std::vector<std::string>{"name", "value"}));

    TextValue t;
    IntValue i;
    FloatValue f;
    EXPECT_TRUE(stream.ReadObject("t", t));
    EXPECT_TRUE(stream.ReadObject("i", i));
    EXPECT_TRUE(stream.ReadObject("f", f));
    EXPECT_STREQ(t.GetName().GetText(), "colour");
    EXPECT_STREQ(t.GetValue().GetText(), "red");
    EXPECT_EQ(i.GetValue(), 7);
    EXPECT_EQ(f.GetValue(), 0.5f);
}

TEST(NamedValue, AbsentNameKeepsTheOldName)
{
    CFieldStream stream;
    stream.WriteString("value", "stored");
    TextValue t("old", CCharString("previous"));
    // Name and value are read independently. The missing name makes the result false and keeps
    // "old", but the value is still taken over.
    EXPECT_FALSE(t.DeSerialize(stream));
    EXPECT_STREQ(t.GetName().GetText(), "old");
    EXPECT_STREQ(t.GetValue().GetText(), "stored");

    CFieldStream nameOnly;
    nameOnly.WriteString("name", "n");
    IntValue i("x", 3);
    // The reverse case: the name is replaced while the value stays 3.
    EXPECT_FALSE(i.DeSerialize(nameOnly));
    EXPECT_STREQ(i.GetName().GetText(), "n");
    EXPECT_EQ(i.GetValue(), 3);
}

TEST(NamedValue, CopiesAreIndependent)
{
    TextValue a("a", CCharString("1"));
    TextValue b(a);
    b.SetName("b");
    // GetValue gives access to the stored string itself, so this changes the copy in place. Text
    // shared between the two would show up in a.
    b.GetValue().Assign("2");
    EXPECT_STREQ(a.GetName().GetText(), "a");
    EXPECT_STREQ(a.GetValue().GetText(), "1");
}

TEST(NamedTypedPointer, RoundTrip)
{
    CFlatCurve curve(2.0f);
    CFieldStream stream;
    ASSERT_TRUE(CurvePair("c", &curve).Serialize(stream));
    EXPECT_EQ(stream.GetNested("value")->Find("type")->text, CFlatCurve::ClassGuid);

    CurvePair back;
    ASSERT_TRUE(back.DeSerialize(stream));
    ASSERT_NE(back.GetPointer(), nullptr);
    // Reading must create an object of its own. Handing back the address of the local curve would
    // make DestroyObject delete an object on the stack.
    EXPECT_NE(back.GetPointer(), &curve);
    EXPECT_EQ(back.GetPointer()->Level(), 2.0f);
    EXPECT_STREQ(back.GetName().GetText(), "c");

    // Reading again destroys the object held so far.
    const int alive = g_alive;
    ASSERT_TRUE(back.DeSerialize(stream));
    // One curve was created and one destroyed, so the count is level. A forgotten old object would
    // raise it by one.
    EXPECT_EQ(g_alive, alive);
    back.DestroyObject();
    EXPECT_EQ(g_alive, alive - 1);
}

TEST(NamedTypedPointer, StoredNullReadsBackAsFailure)
{
    CFieldStream stream;
    ASSERT_TRUE(CurvePair("none", nullptr).Serialize(stream));
    CurvePair back;
    // Storing a null pointer succeeds, but reading it reports false because no object results. The
    // name is taken over all the same.
    EXPECT_FALSE(back.DeSerialize(stream));
    EXPECT_EQ(back.GetPointer(), nullptr);
    EXPECT_STREQ(back.GetName().GetText(), "none");
}

TEST(NamedTypedPointer, UnknownTypeGivesNoObject)
{
    CFieldStream stream;
    stream.WriteString("name", "n");
    // Builds the stored form of a typed pointer by hand: a null flag, a type id and the content.
    // Just the id is wrong, so the failure can come from nothing else.
    CFieldStream& value = stream.AddNested("value");
    value.WriteBool("isNull", false);
    value.WriteString("type", "{FFFFFFFF-FFFF-FFFF-FFFF-FFFFFFFFFFFF}");
    value.AddNested("content");
    CurvePair back;
    EXPECT_FALSE(back.DeSerialize(stream));
    EXPECT_EQ(back.GetPointer(), nullptr);
}

TEST(NamedTypedPointer, ListDoesNotLeakDiscardedObjects)
{
    // Item 1 has a readable object but no name: the pair is discarded and its
    // object destroyed; reading stops there.
    CFlatCurve curve(1.0f);
    CFieldStream stream;
    // The prefix p passed to the deserializer below gives the field names pCount, p0, p1 and p2.
    stream.WriteInt("pCount", 3);
    CurvePair("a", &curve).Serialize(stream.AddNested("p0"));
    CurvePair("b", &curve).Serialize(stream.AddNested("p1"));
    // The value field stays intact, so the curve of item 1 may already exist when the missing name
    // is noticed.
    stream.GetNested("p1")->RemoveField("name");
    CurvePair("c", &curve).Serialize(stream.AddNested("p2"));

    const int alive = g_alive;
    std::list<CurvePair> list;
    EXPECT_FALSE((TStdContainerDeSerializer<CurvePair, std::list<CurvePair>>(list, "p").DeSerialize(stream)));
    // Just the first pair is kept. Item 2 is intact, but it lies behind the failure and is not
    // reached.
    ASSERT_EQ(list.size(), 1u);
    // The one extra curve belongs to the pair in the list. A higher count would mean that the
    // curve of the discarded pair is still alive.
    EXPECT_EQ(g_alive, alive + 1);
    for (CurvePair& pair : list)
        pair.DestroyObject();
    EXPECT_EQ(g_alive, alive);
}

TEST(NamedTypedPointer, ListRoundTrip)
{
    CFlatCurve one(1.0f);
    CFlatCurve two(2.0f);
    // These pairs point to curves on the stack, so DestroyObject must not be called on them. The
    // pairs in back own created curves and are destroyed at the end.
    std::list<CurvePair> list{CurvePair("one", &one), CurvePair("two", &two)};
    CFieldStream stream;
    ASSERT_TRUE(stream.WriteObject("curves", TStdContainerSerializer<std::list<CurvePair>>(list, "curve")));
    std::list<CurvePair> back;
    // The prefix must match the one used for writing, since the field names are built from it.
    TStdContainerDeSerializer<CurvePair, std::list<CurvePair>> reader(back, "curve");
    ASSERT_TRUE(stream.ReadObject("curves", reader));
    ASSERT_EQ(back.size(), 2u);
    EXPECT_STREQ(back.back().GetName().GetText(), "two");
    EXPECT_EQ(back.back().GetPointer()->Level(), 2.0f);
    for (CurvePair& pair : back)
        pair.DestroyObject();
}

// Has no type id, unlike a curve, so it cannot be created from a stream and needs an existing
// object to read into.
class CSettings : public virtual ISerializable
{
public:
    bool Serialize(IWriteDataStream& stream) const override { return stream.WriteInt("size", size); }
    bool DeSerialize(const IReadDataStream& stream) override { return stream.ReadInt("size", size); }
    int32_t size = 0;
};

TEST(NamedPointer, ReadsIntoThePointedObject)
{
    CSettings settings;
    settings.size = 5;
    CFieldStream stream;
    ASSERT_TRUE(TSerializableNamedPointer<CSettings>("s", &settings).Serialize(stream));
    CSettings target;
    // The target has to be supplied before the read. The name may start as null, because it comes
    // from the stream.
    TSerializableNamedPointer<CSettings> back(nullptr, &target);
    ASSERT_TRUE(back.DeSerialize(stream));
    EXPECT_EQ(target.size, 5);
    EXPECT_STREQ(back.GetName().GetText(), "s");
}

TEST(NamedPointer, WithoutObjectFailsSafely)
{
    CFieldStream stream;
    // Without an object the result is false, but the name has already been stored, so a failed
    // write can leave part of the pair in the stream.
    EXPECT_FALSE(TSerializableNamedPointer<CSettings>("s", nullptr).Serialize(stream));
    EXPECT_TRUE(stream.HasField("name"));
    // Supplies the missing value, so the read below can fail for one reason alone: the pair has no
    // object to read into.
    stream.AddNested("value").WriteInt("size", 1);
    TSerializableNamedPointer<CSettings> back;
    EXPECT_FALSE(back.DeSerialize(stream));
    // As with the other pairs, the name is taken over although the value could not be read.
    EXPECT_STREQ(back.GetName().GetText(), "s");
}

} // namespace
