/*
 * Takes the serializers through real XML: objects are written into a document, saved as text,
 * loaded into a second document and read back. Fragments of the saved text are compared literally,
 * which fixes the element names, their order and the number format. Hand-written documents then
 * check that damaged input yields no object and no items, although the XML itself loads.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "Orvel/Containers/NamedAttributes.h"
#include "Orvel/Core/DynamicVector.h"
#include "Orvel/Serialization/NamedAttributesSerializer.h"
#include "Orvel/Serialization/TypeSerializer.h"
#include "Orvel/Serialization/VectorSerializer.h"
#include "Orvel/Serialization/XmlDataObject.h"

// The serializers through the XML data object and its document text.

namespace
{

using Orvel::Serialization::CTypeSerializer;
using Orvel::Serialization::CXmlDataObject;
using Orvel::Serialization::IReadDataStream;
using Orvel::Serialization::ITypeSerializable;
using Orvel::Serialization::IWriteDataStream;
using Orvel::Serialization::TRuntimeDeSerializer;

class IGain : public virtual ITypeSerializable
{
public:
    static constexpr const char* InterfaceGuid = "{1C7E9A30-4B2F-4d68-9E05-B3A6D8F1C274}";
};

class CGain : public virtual IGain
{
public:
    // The documents in the tests repeat this text letter for letter, so a change here must be made
    // there too.
    static constexpr const char* ClassGuid = "{E05B3F82-7A1C-4e9d-B264-0F8C5A3D1E97}";
    const char* GetTypeId() const override { return ClassGuid; }
    // The field name becomes the element name, so the value appears as <dB>-6.5</dB>.
    bool Serialize(IWriteDataStream& stream) const override { return stream.WriteFloat("dB", dB); }
    bool DeSerialize(const IReadDataStream& stream) override { return stream.ReadFloat("dB", dB); }
    float dB = 0;
};

} // namespace

ORVEL_REGISTER_CLASS_AND_INTERFACE(CGain, IGain);

namespace
{

// SaveToText allocates the buffer and leaves it to the caller, who must free it with delete[]. It
// is copied into a string first so that the tests have nothing to free. A null buffer gives an
// empty string, and delete[] on null does nothing.
std::string SaveText(CXmlDataObject& document)
{
    char* text = nullptr;
    EXPECT_TRUE(document.SaveToText(text));
    std::string result = text ? text : "";
    delete[] text;
    return result;
}

TEST(SerializersOverXml, TaggedObjectThroughTheDocumentText)
{
    CGain gain;
    gain.dB = -6.5f;
    CXmlDataObject document("Preset");
    ASSERT_TRUE(document.WriteObject("gain", CTypeSerializer(&gain)));
    // A serializer without an object still writes a field, one that says the object is null.
    ASSERT_TRUE(document.WriteObject("none", CTypeSerializer()));
    const std::string text = SaveText(document);
    // Searching for a fragment leaves the rest of the document, such as the root element, out of
    // the comparison. The false flag is written as 0.
    EXPECT_NE(text.find("<gain><isNull>0</isNull><type>{E05B3F82-7A1C-4e9d-B264-0F8C5A3D1E97}</type>"
                        "<content><dB>-6.5</dB></content></gain>"),
              std::string::npos)
        << text;

    CXmlDataObject loaded("Preset");
    ASSERT_TRUE(loaded.LoadFromText(text.c_str(), static_cast<int32_t>(text.size())));
    TRuntimeDeSerializer<IGain> reader;
    ASSERT_TRUE(loaded.ReadObject("gain", reader));
    std::unique_ptr<IGain> back(reader.Detach());
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(dynamic_cast<CGain*>(back.get())->dB, -6.5f);
    // A stored null is a successful read without an object, so callers must test the pointer as
    // well as the result.
    ASSERT_TRUE(loaded.ReadObject("none", reader));
    EXPECT_EQ(reader.GetPointer(), nullptr);
}

TEST(SerializersOverXml, DamagedTaggedObjectGivesNoObject)
{
    // In order: a GUID that differs only in the case of one letter (4E9D for 4e9d), an empty type,
    // no type, no content and no null flag. Each text is well-formed XML, so loading must succeed
    // and the refusal must come from the reader.
    const char* documents[] = {
        "<Preset><gain><isNull>0</isNull><type>{E05B3F82-7A1C-4E9D-B264-0F8C5A3D1E97}</type><content/></"
        "gain></Preset>",
        "<Preset><gain><isNull>0</isNull><type></type><content/></gain></Preset>",
        "<Preset><gain><isNull>0</isNull><content><dB>1</dB></content></gain></Preset>",
        "<Preset><gain><isNull>0</isNull><type>{E05B3F82-7A1C-4e9d-B264-0F8C5A3D1E97}</type></gain></Preset>",
        "<Preset><gain><type>{E05B3F82-7A1C-4e9d-B264-0F8C5A3D1E97}</type><content/></gain></Preset>",
    };
    for (const char* xml : documents)
    {
        CXmlDataObject loaded("Preset");
        ASSERT_TRUE(loaded.LoadFromText(xml, static_cast<int32_t>(std::strlen(xml)))) << xml;
        // A new reader for each document, so that a null pointer cannot be left over from the one
        // before.
        TRuntimeDeSerializer<IGain> reader;
        EXPECT_FALSE(loaded.ReadObject("gain", reader)) << xml;
        EXPECT_EQ(reader.GetPointer(), nullptr) << xml;
    }
}

TEST(SerializersOverXml, HostileVectorCount)
{
    // The count is the largest int32_t but only one item exists. A vector of that size would need
    // about 8.6 GB for its floats, so the reader must fail and leave the vector empty, even though
    // "value0" could be read.
    const char* xml = "<Preset><v><valueCount>2147483647</valueCount><value0>1</value0></v></Preset>";
    CXmlDataObject loaded("Preset");
    ASSERT_TRUE(loaded.LoadFromText(xml, static_cast<int32_t>(std::strlen(xml))));
    using Floats = Orvel::Core::TDynamicVector<float>;
    Floats values;
    Orvel::Serialization::TDynamicVectorDeSerializer<Floats> reader(values, "value");
    EXPECT_FALSE(loaded.ReadObject("v", reader));
    EXPECT_EQ(values.GetCount(), 0);
}

TEST(SerializersOverXml, FloatVectorText)
{
    using Floats = Orvel::Core::TDynamicVector<float>;
    Floats values;
    values.SetSize(2, true);
    values[0] = 1.5f;
    values[1] = 2.0f;
    CXmlDataObject document("Preset");
    ASSERT_TRUE(document.WriteObject("v", Orvel::Serialization::TVectorSerializer<Floats>(values, "value")));
    // A whole number is written without a decimal point, so 2.0f appears as 2.
    EXPECT_NE(
        SaveText(document).find("<v><valueCount>2</valueCount><value0>1.5</value0><value1>2</value1></v>"),
        std::string::npos);
}

TEST(SerializersOverXml, NamedAttributeItemsAreNotElementNames)
{
    // The item fields "0", "1", ... cannot be elements of an XML document: the
    // write is refused and the serializer says so.
    Orvel::Containers::CNamedAttributes source;
    // One attribute is enough to make the serializer write an item field; an empty set would have
    // none to be refused.
    source.SetAttribute("k", "v");
    CXmlDataObject document("Preset");
    EXPECT_FALSE(document.WriteObject("attrs", Orvel::Serialization::CNamedAttributesSerializer(&source)));
}

} // namespace
