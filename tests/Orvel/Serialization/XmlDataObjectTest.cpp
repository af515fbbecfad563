#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <random>
#include <sstream>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include <tinyxml.h>

#include "Orvel/Serialization/XmlDataObject.h"
#include "Orvel/Serialization/XmlInputCheck.h"

using namespace Orvel::Serialization;

namespace
{

const std::string Declaration = "<?xml version=\"1.0\" encoding=\"utf-8\" ?>";

std::string Take(char* text)
{
    std::string result = text ? std::string(text) : std::string("<null>");
    delete[] text;
    return result;
}

std::string ToText(CXmlDataObject& xml)
{
    char* text = nullptr;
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

bool LoadText(CXmlDataObject& xml, const std::string& text)
{
    return xml.LoadFromText(text.data(), static_cast<int32_t>(text.size()));
}

// Compact form of the element that a stream works on.
std::string ElementText(const CXmlBaseDataObject& stream)
{
    std::ostringstream out;
    out << *stream.GetElement();
    return out.str();
}

// A nested object with two fields.
class CPoint : public virtual ISerializable
{
public:
    int32_t x = 0;
    float y = 0.0f;
    bool Serialize(IWriteDataStream& stream) const override
    {
        bool result = stream.WriteInt("x", x);
        return stream.WriteFloat("y", y) && result;
    }
    bool DeSerialize(const IReadDataStream& stream) override
    {
        bool result = stream.ReadInt("x", x);
        return stream.ReadFloat("y", y) && result;
    }
};

// An object with a field of every kind.
class CRecord : public virtual ISerializable
{
public:
    int32_t version = 0;
    std::string name;
    bool flag = false;
    double gain = 0.0;
    std::vector<uint8_t> blob;
    CPoint point;

    bool Serialize(IWriteDataStream& stream) const override
    {
        bool result = stream.WriteInt("version", version);
        result = stream.WriteString("name", name.c_str()) && result;
        result = stream.WriteBool("flag", flag) && result;
        result = stream.WriteDouble("gain", gain) && result;
        result = stream.WriteData("blob", blob.data(), static_cast<uint32_t>(blob.size())) && result;
        return stream.WriteObject("point", point) && result;
    }
    bool DeSerialize(const IReadDataStream& stream) override
    {
        bool result = stream.ReadInt("version", version);
        char* text = nullptr;
        if (stream.ReadString("name", text))
            name = Take(text);
        else
            result = false;
        result = stream.ReadBool("flag", flag) && result;
        result = stream.ReadDouble("gain", gain) && result;
        uint8_t* bytes = nullptr;
        uint32_t size = 0;
        if (stream.ReadData("blob", bytes, size))
        {
            blob.assign(bytes, bytes + (bytes ? size : 0));
            delete[] bytes;
        }
        else
            result = false;
        return stream.ReadObject("point", point) && result;
    }
};

// An object whose Serialize writes one field and reports a chosen result.
class CReporting : public virtual ISerializable
{
public:
    explicit CReporting(bool result) : result(result) {}
    bool Serialize(IWriteDataStream& stream) const override { return stream.WriteInt("v", 3) && result; }
    bool DeSerialize(const IReadDataStream&) override
    {
        ++deSerializeCalls;
        return true;
    }
    bool result;
    int deSerializeCalls = 0;
};

class CTempFolder
{
public:
    CTempFolder()
    {
        const auto* info = testing::UnitTest::GetInstance()->current_test_info();
        path = std::filesystem::temp_directory_path() /
               (std::string("orvel_xml_") + info->test_suite_name() + "_" + info->name());
        std::filesystem::remove_all(path);
        std::filesystem::create_directories(path);
    }
    ~CTempFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    std::string File(const char* name) const { return (path / name).string(); }
    std::filesystem::path path;
};

std::string ReadFile(const std::string& path, bool binary)
{
    std::ifstream in(path, binary ? std::ios::binary : std::ios::in);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

void WriteFile(const std::string& path, const std::string& content)
{
    std::ofstream out(path, std::ios::binary);
    out << content;
}

} // namespace

// ---- document layout ---------------------------------------------------------

TEST(XmlDataObject, NewObjectSavedAsText)
{
    CXmlDataObject xml("Preset");
    char* text = nullptr;
    ASSERT_TRUE(xml.SaveToText(text));
    const std::string expected = Declaration + "<Preset />";
    EXPECT_EQ(std::strlen(text), expected.size());
    EXPECT_EQ(std::string(text), expected);
    delete[] text;
}

TEST(XmlDataObject, FieldsSavedAsCompactText)
{
    CXmlDataObject xml("Preset");
    EXPECT_TRUE(xml.WriteInt("version", 1));
    EXPECT_TRUE(xml.WriteString("progName", "Default"));
    EXPECT_EQ(ToText(xml), Declaration + "<Preset><version>1</version><progName>Default</progName></Preset>");
}

TEST(XmlDataObject, FieldsSavedAsIndentedFile)
{
    CTempFolder folder;
    const std::string path = folder.File("preset.preset");
    CXmlDataObject xml("Preset");
    xml.WriteInt("version", 1);
    xml.WriteString("progName", "Default");
    ASSERT_TRUE(xml.SaveFile(path.c_str()));

    EXPECT_EQ(ReadFile(path, false), Declaration + "\n"
                                                   "<Preset>\n"
                                                   "    <version>1</version>\n"
                                                   "    <progName>Default</progName>\n"
                                                   "</Preset>\n");
#ifdef _WIN32
    const std::string lineEnd = "\r\n";
#else
    const std::string lineEnd = "\n";
#endif
    const std::string raw = ReadFile(path, true);
    EXPECT_EQ(raw.substr(raw.size() - lineEnd.size() - 9), "</Preset>" + lineEnd);
    EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));
}

TEST(XmlDataObject, NestedObjectsAndEmptyValuesInAFile)
{
    CTempFolder folder;
    const std::string path = folder.File("nested.xml");
    CXmlDataObject xml("Root");
    CRecord record;
    record.version = 2;
    record.name = "";
    record.flag = true;
    record.gain = -2.5;
    record.blob = {'f', 'o', 'o'};
    record.point.x = -7;
    record.point.y = 0.1f;
    ASSERT_TRUE(xml.WriteObject("record", record));
    ASSERT_TRUE(xml.WriteObject("nothing", CPoint()));
    ASSERT_TRUE(xml.SaveFile(path.c_str()));

    EXPECT_EQ(ReadFile(path, false), Declaration + "\n"
                                                   "<Root>\n"
                                                   "    <record>\n"
                                                   "        <version>2</version>\n"
                                                   "        <name></name>\n"
                                                   "        <flag>1</flag>\n"
                                                   "        <gain>-2.5</gain>\n"
                                                   "        <blob>Zm9v</blob>\n"
                                                   "        <point>\n"
                                                   "            <x>-7</x>\n"
                                                   "            <y>0.10000000149</y>\n"
                                                   "        </point>\n"
                                                   "    </record>\n"
                                                   "    <nothing>\n"
                                                   "        <x>0</x>\n"
                                                   "        <y>0</y>\n"
                                                   "    </nothing>\n"
                                                   "</Root>\n");

    CXmlDataObject loaded("Root");
    ASSERT_TRUE(loaded.LoadFile(path.c_str()));
    CRecord back;
    back.name = "old";
    EXPECT_TRUE(loaded.ReadObject("record", back));
    EXPECT_EQ(back.version, 2);
    EXPECT_EQ(back.name, "");
    EXPECT_TRUE(back.flag);
    EXPECT_EQ(back.gain, -2.5);
    EXPECT_EQ(back.blob, record.blob);
    EXPECT_EQ(back.point.x, -7);
    EXPECT_EQ(back.point.y, 0.1f);
}

TEST(XmlDataObject, RewrittenFieldMovesToTheEnd)
{
    CXmlDataObject xml("Preset");
    xml.WriteInt("version", 1);
    xml.WriteString("progName", "Default");
    xml.WriteInt("version", 2);
    EXPECT_EQ(ToText(xml), Declaration + "<Preset><progName>Default</progName><version>2</version></Preset>");
    xml.WriteString("version", "text now");
    EXPECT_EQ(ToText(xml),
              Declaration + "<Preset><progName>Default</progName><version>text now</version></Preset>");
}

TEST(XmlDataObject, EmptyObjectLeavesAnEmptyField)
{
    CXmlDataObject xml("R");
    struct CNothing : ISerializable
    {
        bool Serialize(IWriteDataStream&) const override { return true; }
        bool DeSerialize(const IReadDataStream&) override
        {
            called = true;
            return true;
        }
        bool called = false;
    } nothing;
    EXPECT_TRUE(xml.WriteObject("n", nothing));
    EXPECT_TRUE(xml.HasField("n"));
    EXPECT_EQ(ToText(xml), Declaration + "<R><n /></R>");
    EXPECT_TRUE(xml.ReadObject("n", nothing));
    EXPECT_TRUE(nothing.called);
}

TEST(XmlDataObject, WriteObjectReturnsTheObjectsResultAndKeepsTheField)
{
    CXmlDataObject xml("R");
    CReporting failing(false);
    EXPECT_FALSE(xml.WriteObject("obj", failing));
    EXPECT_EQ(ToText(xml), Declaration + "<R><obj><v>3</v></obj></R>");
    CReporting fine(true);
    EXPECT_TRUE(xml.WriteObject("obj", fine));
}

TEST(XmlDataObject, NestedLevelsHaveTheirOwnNames)
{
    CXmlDataObject xml("R");
    CPoint inner;
    inner.x = 5;
    xml.WriteInt("x", 1);
    xml.WriteObject("p", inner);
    int32_t x = 0;
    EXPECT_TRUE(xml.ReadInt("x", x));
    EXPECT_EQ(x, 1);
    CPoint back;
    EXPECT_TRUE(xml.ReadObject("p", back));
    EXPECT_EQ(back.x, 5);
}

// ---- values ------------------------------------------------------------------

TEST(XmlDataObject, BoolTexts)
{
    CXmlDataObject xml("R");
    xml.WriteBool("t", true);
    xml.WriteBool("f", false);
    EXPECT_EQ(ToText(xml), Declaration + "<R><t>1</t><f>0</f></R>");
    bool value = false;
    EXPECT_TRUE(xml.ReadBool("t", value));
    EXPECT_TRUE(value);
    EXPECT_TRUE(xml.ReadBool("f", value));
    EXPECT_FALSE(value);

    // Only 0 and 1 are bools: other texts are reported and leave the value.
    for (const char* text : {"true", "2", "-1", "yes"})
    {
        xml.WriteString("s", text);
        value = true;
        EXPECT_FALSE(xml.ReadBool("s", value)) << text;
        EXPECT_TRUE(value);
    }
}

TEST(XmlDataObject, FloatAndDoubleTexts)
{
    CXmlDataObject xml("R");
    xml.WriteFloat("f", 0.1f);
    xml.WriteDouble("d", 0.1);
    xml.WriteFloat("rate", 44100.0f);
    xml.WriteDouble("small", 1e-5);
    EXPECT_EQ(ToText(xml), Declaration + "<R><f>0.10000000149</f><d>0.10000000000000001</d><rate>44100</rate>"
                                         "<small>1.0000000000000001e-05</small></R>");
    float f = 0;
    EXPECT_TRUE(xml.ReadFloat("f", f));
    EXPECT_EQ(f, 0.1f);
    double d = 0;
    EXPECT_TRUE(xml.ReadDouble("d", d));
    EXPECT_EQ(d, 0.1);
    EXPECT_TRUE(xml.ReadDouble("small", d));
    EXPECT_EQ(d, 1e-5);
}

TEST(XmlDataObject, InfinitiesAndNaNReadBackAsWritten)
{
    CXmlDataObject xml("R");
    EXPECT_TRUE(xml.WriteDouble("d", std::numeric_limits<double>::infinity()));
    EXPECT_TRUE(xml.WriteFloat("n", -std::numeric_limits<float>::quiet_NaN()));
    EXPECT_TRUE(xml.WriteFloat("m", -std::numeric_limits<float>::infinity()));
    EXPECT_EQ(ToText(xml), Declaration + "<R><d>inf</d><n>-nan</n><m>-inf</m></R>");
    CXmlDataObject loaded("R");
    ASSERT_TRUE(LoadText(loaded, ToText(xml)));
    double d = 3.0;
    EXPECT_TRUE(loaded.ReadDouble("d", d));
    EXPECT_EQ(d, std::numeric_limits<double>::infinity());
    float f = 4.0f;
    EXPECT_TRUE(loaded.ReadFloat("n", f));
    EXPECT_TRUE(std::isnan(f) && std::signbit(f));
    EXPECT_TRUE(loaded.ReadFloat("m", f));
    EXPECT_EQ(f, -std::numeric_limits<float>::infinity());
}

TEST(XmlDataObject, IntTexts)
{
    CXmlDataObject xml("R");
    xml.WriteInt("min", std::numeric_limits<int32_t>::min());
    xml.WriteString("frac", "12.7");
    xml.WriteString("letters", "abc");
    xml.WriteString("huge", "99999999999");
    xml.WriteString("padded", "  42  ");
    EXPECT_EQ(ToText(xml), Declaration + "<R><min>-2147483648</min><frac>12.7</frac><letters>abc</letters>"
                                         "<huge>99999999999</huge><padded>  42  </padded></R>");
    int32_t v = 0;
    EXPECT_TRUE(xml.ReadInt("min", v));
    EXPECT_EQ(v, std::numeric_limits<int32_t>::min());
    EXPECT_TRUE(xml.ReadInt("frac", v));
    EXPECT_EQ(v, 12);
    EXPECT_TRUE(xml.ReadInt("padded", v));
    EXPECT_EQ(v, 42);
    v = 5;
    EXPECT_FALSE(xml.ReadInt("letters", v));
    EXPECT_FALSE(xml.ReadInt("huge", v));
    EXPECT_FALSE(xml.ReadInt("absent", v));
    EXPECT_EQ(v, 5);
    // A number reads as a text too: every value is stored as text.
    EXPECT_EQ(ReadStringField(xml, "min"), "-2147483648");
}

TEST(XmlDataObject, ByteBlocksAsBase64)
{
    CXmlDataObject xml("R");
    const uint8_t bytes[] = {'f', 'o', 'o'};
    xml.WriteData("three", bytes, 3);
    xml.WriteData("two", bytes, 2);
    xml.WriteData("one", bytes, 1);
    xml.WriteData("zero", bytes, 0);
    xml.WriteData("none", nullptr, 0);
    EXPECT_FALSE(xml.WriteData("bad", nullptr, 4));
    EXPECT_EQ(ToText(xml), Declaration + "<R><three>Zm9v</three><two>Zm8=</two><one>Zg==</one><zero></zero>"
                                         "<none></none></R>");

    uint8_t* data = nullptr;
    uint32_t size = 0;
    ASSERT_TRUE(xml.ReadData("two", data, size));
    ASSERT_EQ(size, 2u);
    EXPECT_EQ(std::memcmp(data, bytes, 2), 0);
    delete[] data;

    // Before a save the empty field holds an empty text: an empty block.
    data = nullptr;
    size = 9;
    ASSERT_TRUE(xml.ReadData("zero", data, size));
    EXPECT_NE(data, nullptr);
    EXPECT_EQ(size, 0u);
    delete[] data;

    // After a save and a load it holds no text: null data, size untouched.
    CXmlDataObject loaded("R");
    ASSERT_TRUE(LoadText(loaded, ToText(xml)));
    data = reinterpret_cast<uint8_t*>(&size);
    size = 9;
    EXPECT_TRUE(loaded.ReadData("zero", data, size));
    EXPECT_EQ(data, nullptr);
    EXPECT_EQ(size, 9u);
    EXPECT_FALSE(loaded.ReadData("absent", data, size));
}

TEST(XmlDataObject, MalformedBase64IsReported)
{
    CXmlDataObject xml("R");
    for (const char* text : {"Zm9", "Zm9*", "Zm 9v", "Zg==Zg=="})
    {
        xml.WriteString("b", text);
        uint8_t sentinel = 0;
        uint8_t* data = &sentinel;
        uint32_t size = 77;
        EXPECT_FALSE(xml.ReadData("b", data, size)) << text;
        EXPECT_EQ(data, &sentinel);
        EXPECT_EQ(size, 77u);
    }
}

TEST(XmlDataObject, TextsKeepTheirWhiteSpaceAndMarkup)
{
    CTempFolder folder;
    const std::string path = folder.File("texts.xml");
    const char* texts[] = {"  leading, inner  double and trailing  ",
                           "<&>\"'",
                           "tab\there",
                           "line\nbreak\r\nx",
                           "Caf\xC3\xA9",
                           "Caf\xE9 au lait",
                           "&#x41;",
                           "]]>"};
    CXmlDataObject xml("R");
    int i = 0;
    for (const char* text : texts)
        EXPECT_TRUE(xml.WriteString(("t" + std::to_string(i++)).c_str(), text)) << text;
    xml.WriteString("spaces", "   ");
    ASSERT_TRUE(xml.SaveFile(path.c_str()));

    CXmlDataObject fromText("R");
    ASSERT_TRUE(LoadText(fromText, ToText(xml)));
    CXmlDataObject fromFile("R");
    ASSERT_TRUE(fromFile.LoadFile(path.c_str()));
    for (const CXmlDataObject* loaded : {&fromText, &fromFile})
    {
        i = 0;
        for (const char* text : texts)
            EXPECT_EQ(ReadStringField(*loaded, ("t" + std::to_string(i++)).c_str()), text);
        EXPECT_EQ(ReadStringField(*loaded, "spaces"), "");
    }
}

TEST(XmlDataObject, EightBitTextsThatTheParserWouldMisreadGoIntoCData)
{
    // The parser of a UTF-8 document takes a byte from 0xC2 to 0xF4 for the
    // start of a multi-byte sequence and copies the bytes after it as they
    // stand: printed as plain text, these would swallow the end tag or take an
    // escape apart. They are written as CDATA sections and read back unchanged.
    const char* texts[] = {
        "Caf\xE9", // a Latin-1 name from an ANSI code page: the end tag would go
        "Caf\xE9s",
        "\xF0",
        "x\xC3",
        "ab\xE0z",
        "\xE0 ",
        "\xE9&x", // the escape of "&" would be taken apart
        "\xE0<",
        "x\xE9\"y",
        "\xE9\n", // a control character is printed as a character reference
        "\xE9\xE9\xE9\xE9",
    };
    CTempFolder folder;
    const std::string path = folder.File("latin1.preset");
    for (const char* text : texts)
    {
        CXmlDataObject xml("Preset");
        ASSERT_TRUE(xml.WriteString("progName", text)) << text;
        EXPECT_EQ(ToText(xml),
                  Declaration + "<Preset><progName><![CDATA[" + text + "]]></progName></Preset>");
        ASSERT_TRUE(xml.SaveFile(path.c_str()));

        CXmlDataObject fromText("X");
        ASSERT_TRUE(LoadText(fromText, ToText(xml))) << text;
        EXPECT_EQ(ReadStringField(fromText, "progName"), text);
        CXmlDataObject fromFile("X");
        ASSERT_TRUE(fromFile.LoadFile(path.c_str())) << text;
        EXPECT_EQ(ReadStringField(fromFile, "progName"), text);
    }

    // Texts that read back as printed keep the plain form, 8-bit ones included.
    CXmlDataObject plain("R");
    plain.WriteString("a", "Caf\xE9 au lait");
    plain.WriteString("b", "Caf\xC3\xA9");
    plain.WriteString("c", "\xE9t\xE9 ");
    EXPECT_EQ(ToText(plain),
              Declaration + "<R><a>Caf\xE9 au lait</a><b>Caf\xC3\xA9</b><c>\xE9t\xE9 </c></R>");

    // ... and load again: a byte that a lead byte takes in is not a lead byte
    // itself, for the input check as for the parser (found by fuzzing: the
    // check refused "\xE9t\xE9 " and "conte\xE9n\xE3t" once written).
    const char* const plainTexts[] = {"Caf\xE9 au lait", "Caf\xC3\xA9", "\xE9t\xE9 ", "]]>conte\xE9n\xE3t",
                                      "\xE9\xE9\xE9x"};
    for (const char* text : plainTexts)
    {
        CXmlDataObject out("R");
        ASSERT_TRUE(out.WriteString("a", text)) << text;
        CXmlDataObject in("X");
        ASSERT_TRUE(LoadText(in, ToText(out))) << ToText(out);
        EXPECT_EQ(ReadStringField(in, "a"), text);
    }
}

// Before looking for an element's text the parser skips white space and byte
// order marks; a text made of them only would be lost and is written as a
// CDATA section. As an attribute value it is kept as it is (found by fuzzing).
TEST(XmlDataObject, TextsOfByteOrderMarksOnlyGoIntoCData)
{
    const struct
    {
        const char* text;
        bool cdata;
    } cases[] = {
        {"\xEF\xBB\xBF", true},   {" \xEF\xBB\xBF\n", true}, {"\xEF\xBB\xBF\xEF\xBB\xBF", true},
        {"x\xEF\xBB\xBF", false}, {"\xEF\xBF\xBD", false}, // U+FFFD is text
    };
    for (const auto& c : cases)
    {
        CXmlDataObject xml("R");
        ASSERT_TRUE(xml.WriteString("a", c.text)) << c.text;
        const std::string printed = ToText(xml);
        EXPECT_EQ(printed.find("<![CDATA[") != std::string::npos, c.cdata) << printed;
        CXmlDataObject in("R");
        ASSERT_TRUE(LoadText(in, printed)) << printed;
        EXPECT_EQ(ReadStringField(in, "a"), c.text) << printed;

        CXmlDataObject attributes("R");
        CXmlBaseDataObject view(attributes, CXmlBaseDataObject::Attributes);
        ASSERT_TRUE(view.WriteString("a", c.text)) << c.text;
        CXmlDataObject attributesIn("R");
        ASSERT_TRUE(LoadText(attributesIn, ToText(attributes)));
        CXmlBaseDataObject readView(attributesIn, CXmlBaseDataObject::Attributes);
        char* read = nullptr;
        ASSERT_TRUE(readView.ReadString("a", read));
        EXPECT_STREQ(read, c.text);
        delete[] read;
    }
    // A carriage return among them cannot go into a CDATA section either.
    CXmlDataObject xml("R");
    EXPECT_FALSE(xml.WriteString("a", "\xEF\xBB\xBF\r"));
}

TEST(XmlDataObject, CDataTextInAFile)
{
    CTempFolder folder;
    const std::string path = folder.File("cafe.preset");
    CXmlDataObject xml("Preset");
    xml.WriteInt("version", 1);
    xml.WriteString("progName", "Caf\xE9");
    ASSERT_TRUE(xml.SaveFile(path.c_str()));
    // A CDATA section stays on its element's line, like a plain text: no
    // line break or indentation becomes part of the text for other parsers.
    EXPECT_EQ(ReadFile(path, false), Declaration + "\n"
                                                   "<Preset>\n"
                                                   "    <version>1</version>\n"
                                                   "    <progName><![CDATA[Caf\xE9]]></progName>\n"
                                                   "</Preset>\n");
    CXmlDataObject loaded("Preset");
    ASSERT_TRUE(loaded.LoadFile(path.c_str()));
    EXPECT_EQ(ReadStringField(loaded, "progName"), "Caf\xE9");
    int32_t version = 0;
    EXPECT_TRUE(loaded.ReadInt("version", version));
    EXPECT_EQ(version, 1);
}

TEST(XmlDataObject, TextThatNeitherFormHoldsIsRefused)
{
    // A CDATA section cannot hold "]]>", and a carriage return inside one would
    // come back as a line feed from a file.
    CXmlDataObject xml("R");
    xml.WriteString("name", "kept");
    for (const char* text : {"]]>Caf\xE9", "\xE9\r", "\xE9\r\n"})
    {
        EXPECT_FALSE(xml.WriteString("name", text));
        EXPECT_EQ(ReadStringField(xml, "name"), "kept");
    }
    // Both are fine where the plain form reads back.
    EXPECT_TRUE(xml.WriteString("name", "a]]>\r\n\xE9 b"));
    CXmlDataObject loaded("R");
    ASSERT_TRUE(LoadText(loaded, ToText(xml)));
    EXPECT_EQ(ReadStringField(loaded, "name"), "a]]>\r\n\xE9 b");
}

TEST(XmlDataObject, NullTextIsWrittenEmpty)
{
    CXmlDataObject xml("R");
    EXPECT_TRUE(xml.WriteString("s", nullptr));
    EXPECT_EQ(ToText(xml), Declaration + "<R><s></s></R>");
    EXPECT_EQ(ReadStringField(xml, "s"), "");
}

// ---- names -------------------------------------------------------------------

TEST(XmlDataObject, NamesThatCannotBeReadBackAreRefused)
{
    CXmlDataObject xml("R");
    CPoint point;
    const uint8_t byte = 1;
    // The parser skips a byte order mark, U+FFFE or U+FFFF in front of a tag name.
    // A colon makes a namespaced name; bytes from 128 up must be the UTF-8
    // form of a name character.
    for (const char* name : {"1",
                             "",
                             "a b",
                             "<x",
                             "-a",
                             ".a",
                             "a/b",
                             "a\x7F",
                             "a=b",
                             "a&b",
                             "\xEF\xBB\xBF"
                             "a",
                             "\xEF\xBF\xBE"
                             "a",
                             "\xEF\xBF\xBF",
                             "a:b",
                             ":a",
                             "\xE9t\xE9",
                             "a\xC3",
                             "\xC3\xA9\xA9",
                             "\xCC\x80"
                             "a",
                             "a\xC2\xA0",
                             "\xC3\x97",
                             "a\xED\xA0\x80",
                             "\xC0\xB1",
                             "a\xF4\x90\x80\x80",
                             "\xE2\x80\xBF"
                             "a"})
    {
        EXPECT_FALSE(xml.WriteInt(name, 1)) << name;
        EXPECT_FALSE(xml.WriteString(name, "x")) << name;
        EXPECT_FALSE(xml.WriteData(name, &byte, 1)) << name;
        EXPECT_FALSE(xml.WriteObject(name, point)) << name;
    }
    EXPECT_FALSE(xml.WriteInt(nullptr, 1));
    EXPECT_EQ(ToText(xml), Declaration + "<R />");

    for (const char* name : {"a", "_a", "a-b.c_1", "\xC3\xA9t\xC3\xA9", "Item0", "a\xEF\xBB\xBF", "a\xCC\x80",
                             "a\xC2\xB7", "\xE6\x97\xA5\xE6\x9C\xAC", "\xF0\x9F\x98\x80", "a\xE2\x80\xBF"})
        EXPECT_TRUE(xml.WriteInt(name, 1)) << name;
    CXmlDataObject loaded("R");
    ASSERT_TRUE(LoadText(loaded, ToText(xml)));
    int32_t v = 0;
    EXPECT_TRUE(loaded.ReadInt("\xC3\xA9t\xC3\xA9", v));
    EXPECT_TRUE(loaded.ReadInt("a-b.c_1", v));
    EXPECT_TRUE(loaded.ReadInt("\xF0\x9F\x98\x80", v));
}

TEST(XmlDataObject, RootThatCannotBeReadBackGivesNoStream)
{
    CXmlDataObject xml("2nd");
    EXPECT_EQ(xml.GetElement(), nullptr);
    EXPECT_FALSE(xml.WriteInt("a", 1));
    char* text = nullptr;
    EXPECT_FALSE(xml.SaveToText(text));
    CXmlDataObject null(nullptr);
    EXPECT_EQ(null.GetElement(), nullptr);
}

// ---- loading -----------------------------------------------------------------

TEST(XmlDataObject, LoadedRootKeepsItsTag)
{
    CTempFolder folder;
    const std::string path = folder.File("global.pref");
    {
        CXmlDataObject settings("GlobalSettings");
        settings.WriteInt("midiChannel", 3);
        ASSERT_TRUE(settings.SaveFile(path.c_str()));
    }
    CXmlDataObject xml("Root");
    ASSERT_TRUE(xml.LoadFile(path.c_str()));
    int32_t channel = 0;
    EXPECT_TRUE(xml.ReadInt("midiChannel", channel));
    EXPECT_EQ(channel, 3);
    EXPECT_STREQ(xml.GetElement()->Value(), "GlobalSettings");
    EXPECT_EQ(ToText(xml), Declaration + "<GlobalSettings><midiChannel>3</midiChannel></GlobalSettings>");
}

TEST(XmlDataObject, FailedLoadLeavesAnUnusableStream)
{
    CXmlDataObject xml("Preset");
    xml.WriteInt("version", 1);
    const std::string text = ToText(xml);
    const std::string cut = text.substr(0, text.size() - 5);
    EXPECT_FALSE(LoadText(xml, cut));

    EXPECT_EQ(xml.GetElement(), nullptr);
    int32_t v = 7;
    EXPECT_FALSE(xml.ReadInt("version", v));
    EXPECT_EQ(v, 7);
    EXPECT_FALSE(xml.WriteInt("version", 2));
    EXPECT_FALSE(xml.HasField("version"));
    EXPECT_FALSE(xml.RemoveField("version"));
    xml.Clear();
    char* out = nullptr;
    EXPECT_FALSE(xml.SaveToText(out));
    EXPECT_EQ(out, nullptr);

    // A later load makes it usable again.
    EXPECT_TRUE(LoadText(xml, text));
    EXPECT_TRUE(xml.ReadInt("version", v));
    EXPECT_EQ(v, 1);
}

TEST(XmlDataObject, LoadFromTextReadsUpToTheEndOfTheRoot)
{
    CXmlDataObject xml("Preset");
    // The state chunk carries the text with its NUL; what follows is ignored.
    const std::string chunk = Declaration + "<Preset><a>1</a></Preset>" + std::string(1, '\0') + "<<garbage";
    ASSERT_TRUE(LoadText(xml, chunk));
    int32_t a = 0;
    EXPECT_TRUE(xml.ReadInt("a", a));
    EXPECT_EQ(a, 1);

    ASSERT_TRUE(LoadText(xml, "<Preset><a>2</a></Preset> trailing <text <more"));
    EXPECT_TRUE(xml.ReadInt("a", a));
    EXPECT_EQ(a, 2);

    // Only length characters are looked at.
    const std::string text = "<P><a>3</a></P>";
    EXPECT_FALSE(xml.LoadFromText(text.data(), static_cast<int32_t>(text.size() - 1)));
    EXPECT_TRUE(xml.LoadFromText(text.data(), static_cast<int32_t>(text.size())));
    EXPECT_FALSE(xml.LoadFromText(nullptr, 5));
    EXPECT_FALSE(xml.LoadFromText(text.data(), -1));
    EXPECT_FALSE(xml.LoadFromText(text.data(), 0));
}

TEST(XmlDataObject, LoadAcceptsCommonDocumentForms)
{
    const char* documents[] = {
        "<R><a>1</a></R>",
        "\xEF\xBB\xBF<?xml version=\"1.0\"?><R><a>1</a></R>",
        "<?xml version='1.0' encoding='UTF-8' standalone='yes'?>\r\n<!-- saved "
        "-->\r\n<R>\r\n\t<a>1</a>\r\n</R>\r\n",
        "<!DOCTYPE R><?pi x?><R><!-- c --><a>1</a><![CDATA[ <x> ]]></R><!-- after -->",
        "<R ><a x=\"&quot;>\" y='<'>1</a ></R >",
        "<R><b/><a>1</a><a>2</a></R>",
        "<R><a>1&#x32;</a></R>",
    };
    CTempFolder folder;
    const std::string path = folder.File("forms.xml");
    for (const char* document : documents)
    {
        CXmlDataObject fromText("X");
        ASSERT_TRUE(LoadText(fromText, document)) << document;
        int32_t a = 0;
        EXPECT_TRUE(fromText.ReadInt("a", a)) << document;
        EXPECT_EQ(a, std::strstr(document, "&#x32;") ? 12 : 1) << document;

        WriteFile(path, document);
        CXmlDataObject fromFile("X");
        ASSERT_TRUE(fromFile.LoadFile(path.c_str())) << document;
        a = 0;
        EXPECT_TRUE(fromFile.ReadInt("a", a)) << document;
    }
}

TEST(XmlDataObject, BadDocumentsAreRefused)
{
    const std::string deep = []
    {
        std::string s;
        for (int i = 0; i < 100000; ++i)
            s += "<a>";
        return s;
    }();
    const std::string deepClosed = []
    {
        std::string s;
        for (int i = 0; i < 300; ++i)
            s += "<a>";
        for (int i = 0; i < 300; ++i)
            s += "</a>";
        return s;
    }();
    const std::string manyAttributes = []
    {
        std::string s = "<R";
        for (int i = 0; i < 2000; ++i)
            s += " a" + std::to_string(i) + "='1'";
        return s + "/>";
    }();
    const std::string documents[] = {
        "",
        "   ",
        "hello",
        Declaration,
        "<R>",
        "<R><a>1</a>",
        "<R><a>1</b></R>",
        "<R></Rx>",
        "<R x='1' x='2'/>",
        "<R x=1/>",
        "<R x='1/>",
        "<R><!-- open </R>",
        "<R><![CDATA[ open </R>",
        "<R></ <![CDATA[x]]></R>",
        "<R>\xC3",
        // A lead byte that would swallow the end tag or the closing quote, in
        // documents that the parser reads as UTF-8.
        Declaration + "<R>ab\xF0</R>",
        Declaration + "<R x=\"\xE0\"/>",
        "<?xml version='1.0'?><R>\xE0</R>",
        "<?xml version='1.0' encoding='UTF8'?><R>\xE0</R>",
        "<?xml version='1.0' encoding='utf-8-x'?><R>\xE0</R>",
        "<?xml version='1.0' encoding='utf&#45;8'?><R>\xE0</R>",
        "\xEF\xBB\xBF<R>\xE0</R>",
        "\xEF\xBB\xBF<?xml version='1.0' encoding='ISO-8859-1'?><R>\xE0</R>",
        "<R \xEF\xBB\xBFx='1'/>",
        "\xEF\xBB\xBF\xEF\xBB\xBF<R/>",
        "<R><?xml version='1.0'?></R>",
        // Declaration values that the library would save unescaped between
        // double quotes, giving a text that does not load (found by fuzzing).
        "<?xml version=\"4&quot;;y\"?><a>12</a>",
        "<?xml version='1\"0'?><R/>",
        "<?xml version=\"1.0\" encoding=\"utf&amp;8\"?><R/>",
        "<?xml version=\"1.0\" standalone=\"it's\"?><R/>",
        "<R\x7F/>",
        "<R><\x7F/></R>",
        "<R>&#x41</R>",
        std::string("<R>\0</R>", 8),
        deep,
        deepClosed,
        manyAttributes,
    };
    CTempFolder folder;
    const std::string path = folder.File("bad.xml");
    for (const std::string& document : documents)
    {
        CXmlDataObject fromText("R");
        EXPECT_FALSE(LoadText(fromText, document)) << document.substr(0, 60);
        EXPECT_EQ(fromText.GetElement(), nullptr);
        WriteFile(path, document);
        CXmlDataObject fromFile("R");
        EXPECT_FALSE(fromFile.LoadFile(path.c_str())) << document.substr(0, 60);
        EXPECT_EQ(fromFile.GetElement(), nullptr);
    }
}

TEST(XmlDataObject, EightBitDocumentsReadByteByByteLoad)
{
    // Without a byte order mark, the parser reads a document that declares
    // another encoding than UTF-8, or that has no declaration, one byte per
    // character: 8-bit text there is read as it stands.
    const char* documents[] = {
        "<R a='\xE9'><s>Caf\xE9</s></R>",
        "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><R a='\xE9'><s>Caf\xE9</s></R>",
        "<!-- c --><?xml version='1.0' encoding='windows-1252' standalone='yes'?>\n<R a=\"\xE9\">"
        "<s>Caf\xE9</s></R>",
    };
    for (const char* document : documents)
    {
        CXmlDataObject xml("R");
        ASSERT_TRUE(LoadText(xml, document)) << document;
        EXPECT_EQ(ReadStringField(xml, "s"), "Caf\xE9");
        CXmlBaseDataObject attributes(xml, CXmlBaseDataObject::Attributes);
        EXPECT_EQ(ReadStringField(attributes, "a"), "\xE9");
    }
}

TEST(XmlDataObject, ParserQuirksDoNotHarm)
{
    // Read by the parser as an unknown node: the document loads.
    CXmlDataObject xml("R");
    EXPECT_TRUE(LoadText(xml, "<R>< /<![CDATA[x]]><a>1</a></R>"));
    int32_t a = 0;
    EXPECT_TRUE(xml.ReadInt("a", a));
    // Text after the root is not read, whatever it holds.
    EXPECT_TRUE(LoadText(xml, "<R/>x\xC3"));
}

TEST(XmlDataObject, NestingUpToTheLimitLoads)
{
    std::string document;
    for (int i = 0; i < 256; ++i)
        document += "<a>";
    document += "5";
    for (int i = 0; i < 256; ++i)
        document += "</a>";
    CXmlDataObject xml("a");
    ASSERT_TRUE(LoadText(xml, document));
    const std::string tooDeep = "<r>" + document + "</r>";
    EXPECT_FALSE(LoadText(xml, tooDeep));
}

TEST(XmlDataObject, LoadFileFailures)
{
    CTempFolder folder;
    CXmlDataObject xml("R");
    EXPECT_FALSE(xml.LoadFile(folder.File("missing.xml").c_str()));
    EXPECT_FALSE(xml.LoadFile(nullptr));
    EXPECT_FALSE(xml.LoadFile(folder.path.string().c_str()));
    WriteFile(folder.File("empty.xml"), "");
    EXPECT_FALSE(xml.LoadFile(folder.File("empty.xml").c_str()));
    WriteFile(folder.File("decl.xml"), Declaration + "\n<!-- no element -->\n");
    EXPECT_FALSE(xml.LoadFile(folder.File("decl.xml").c_str()));
}

TEST(XmlDataObject, SaveToTextStopsAfterTheRoot)
{
    CTempFolder folder;
    const std::string path = folder.File("c.xml");
    WriteFile(path, "<?xml version=\"1.0\" encoding=\"utf-8\"?><!--c--><R><a>1</a></R><!--after--><X/>");
    CXmlDataObject xml("R");
    ASSERT_TRUE(xml.LoadFile(path.c_str()));
    EXPECT_EQ(ToText(xml), Declaration + "<!--c--><R><a>1</a></R>");
}

// ---- saving ------------------------------------------------------------------

TEST(XmlDataObject, SaveReplacesAnExistingFile)
{
    CTempFolder folder;
    const std::string path = folder.File("global.pref");
    WriteFile(path, "old content that is much longer than the new document will be, to see truncation");
    CXmlDataObject xml("GlobalSettings");
    xml.WriteInt("a", 1);
    ASSERT_TRUE(xml.SaveFile(path.c_str()));
    CXmlDataObject loaded("X");
    ASSERT_TRUE(loaded.LoadFile(path.c_str()));
    EXPECT_EQ(ToText(loaded), Declaration + "<GlobalSettings><a>1</a></GlobalSettings>");
    EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));
    EXPECT_FALSE(std::filesystem::exists(path + ".bak"));
}

TEST(XmlDataObject, SaveToAPathWithEightBitCharacters)
{
    // The path reaches every file operation of a save as the same 8-bit text
    // (on Windows, in the ANSI code page, where 0x80 is not U+0080).
    CTempFolder folder;
    const std::string path = folder.path.string() + "/pr\x80set \xE9t\xE9.preset";
    const auto exists = [](const std::string& name)
    {
        std::FILE* file = std::fopen(name.c_str(), "rb");
        if (file)
            std::fclose(file);
        return file != nullptr;
    };
    for (int32_t version : {1, 2})
    {
        CXmlDataObject xml("Preset");
        xml.WriteInt("version", version);
        ASSERT_TRUE(xml.SaveFile(path.c_str())) << version;
        CXmlDataObject loaded("Preset");
        ASSERT_TRUE(loaded.LoadFile(path.c_str())) << version;
        int32_t back = 0;
        EXPECT_TRUE(loaded.ReadInt("version", back));
        EXPECT_EQ(back, version);
        EXPECT_FALSE(exists(path + ".tmp"));
        EXPECT_FALSE(exists(path + ".bak"));
    }
}

TEST(XmlDataObject, FailedSaveLeavesThePreviousFile)
{
    CTempFolder folder;
    CXmlDataObject xml("GlobalSettings");
    xml.WriteInt("a", 1);

    // A folder that does not exist.
    EXPECT_FALSE(xml.SaveFile(folder.File("missing/global.pref").c_str()));
    EXPECT_FALSE(xml.SaveFile(nullptr));
    EXPECT_FALSE(xml.SaveFile(""));

    // The target cannot be replaced (it is a folder): nothing is left behind.
    const std::string folderTarget = folder.File("target");
    std::filesystem::create_directories(folderTarget + "/inside");
    EXPECT_FALSE(xml.SaveFile(folderTarget.c_str()));
    EXPECT_TRUE(std::filesystem::is_directory(folderTarget + "/inside"));
    EXPECT_FALSE(std::filesystem::exists(folderTarget + ".tmp"));

    // A stream without a document (failed load) does not overwrite the file.
    const std::string path = folder.File("global.pref");
    ASSERT_TRUE(xml.SaveFile(path.c_str()));
    const std::string before = ReadFile(path, true);
    CXmlDataObject broken("GlobalSettings");
    EXPECT_FALSE(LoadText(broken, "<GlobalSettings>"));
    EXPECT_FALSE(broken.SaveFile(path.c_str()));
    EXPECT_EQ(ReadFile(path, true), before);
}

TEST(XmlDataObject, ByteOrderMarkIsKeptForFilesThatHadOne)
{
    CTempFolder folder;
    const std::string path = folder.File("bom.xml");
    WriteFile(path, "\xEF\xBB\xBF<R><a>1</a></R>");
    CXmlDataObject xml("R");
    ASSERT_TRUE(xml.LoadFile(path.c_str()));
    ASSERT_TRUE(xml.SaveFile(path.c_str()));
    EXPECT_EQ(ReadFile(path, true).substr(0, 3), "\xEF\xBB\xBF");

    // A later load of a file without one does not inherit it.
    WriteFile(path, "<R><a>1</a></R>");
    ASSERT_TRUE(xml.LoadFile(path.c_str()));
    ASSERT_TRUE(xml.SaveFile(path.c_str()));
    EXPECT_EQ(ReadFile(path, false).substr(0, 4), "<R>\n");
}

// Files beside the target that the save did not create stay as they are, and
// it leaves none of its own behind.
TEST(XmlDataObject, SaveLeavesOtherFilesAlone)
{
    CTempFolder folder;
    const std::string path = folder.File("global.pref");
    WriteFile(path + ".tmp", "somebody's temporary");
    WriteFile(path + ".bak", "somebody's backup");
    for (int32_t round : {1, 2})
    {
        CXmlDataObject xml("GlobalSettings");
        xml.WriteInt("a", round);
        ASSERT_TRUE(xml.SaveFile(path.c_str())) << round;
    }
    EXPECT_EQ(ReadFile(path + ".tmp", true), "somebody's temporary");
    EXPECT_EQ(ReadFile(path + ".bak", true), "somebody's backup");
    size_t files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder.path))
    {
        (void)entry;
        ++files;
    }
    EXPECT_EQ(files, 3u);
    CXmlDataObject loaded("X");
    ASSERT_TRUE(loaded.LoadFile(path.c_str()));
    int32_t a = 0;
    EXPECT_TRUE(loaded.ReadInt("a", a));
    EXPECT_EQ(a, 2);
}

TEST(XmlDataObject, SaveRefusesAReadOnlyFile)
{
    namespace fs = std::filesystem;
    CTempFolder folder;
    const std::string path = folder.File("factory.preset");
    WriteFile(path, "<Preset><a>1</a></Preset>");
    fs::permissions(path, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    const fs::perms before = fs::status(path).permissions();
    CXmlDataObject xml("Preset");
    xml.WriteInt("a", 2);
    EXPECT_FALSE(xml.SaveFile(path.c_str()));
    EXPECT_EQ(ReadFile(path, true), "<Preset><a>1</a></Preset>");
    EXPECT_EQ(fs::status(path).permissions(), before);
    size_t files = 0;
    for (const auto& entry : fs::directory_iterator(folder.path))
    {
        (void)entry;
        ++files;
    }
    EXPECT_EQ(files, 1u);
    // Once it may be written again, it is.
    fs::permissions(path, fs::perms::owner_write, fs::perm_options::add);
    EXPECT_TRUE(xml.SaveFile(path.c_str()));
}

TEST(XmlDataObject, SaveKeepsThePermissionsOfTheFile)
{
#ifdef _WIN32
    GTEST_SKIP() << "Windows files have no permission bits beyond read-only";
#else
    namespace fs = std::filesystem;
    CTempFolder folder;
    const std::string path = folder.File("global.pref");
    for (const fs::perms kept : {fs::perms::owner_read | fs::perms::owner_write,
                                 fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read,
                                 fs::perms::owner_all | fs::perms::group_read | fs::perms::others_read})
    {
        WriteFile(path, "<R />");
        fs::permissions(path, kept);
        CXmlDataObject xml("R");
        xml.WriteInt("a", 1);
        ASSERT_TRUE(xml.SaveFile(path.c_str()));
        EXPECT_EQ(fs::status(path).permissions(), kept);
    }
#endif
}

TEST(XmlDataObject, SaveWritesThroughASymbolicLink)
{
#ifdef _WIN32
    GTEST_SKIP() << "symbolic links are not made by the Windows tests";
#else
    namespace fs = std::filesystem;
    CTempFolder folder;
    fs::create_directories(folder.path / "real");
    const std::string target = folder.File("real/user.preset");
    WriteFile(target, "<Preset />");
    const std::string link = folder.File("user.preset");
    fs::create_symlink("real/user.preset", link);
    // A link to a file that does not exist yet creates it.
    const std::string dangling = folder.File("new.preset");
    fs::create_symlink("real/new.preset", dangling);

    for (const std::string& path : {link, dangling})
    {
        SCOPED_TRACE(path);
        CXmlDataObject xml("Preset");
        xml.WriteInt("a", 5);
        ASSERT_TRUE(xml.SaveFile(path.c_str()));
        EXPECT_TRUE(fs::is_symlink(path));
        CXmlDataObject loaded("X");
        ASSERT_TRUE(loaded.LoadFile(fs::canonical(path).string().c_str()));
        int32_t a = 0;
        EXPECT_TRUE(loaded.ReadInt("a", a));
        EXPECT_EQ(a, 5);
    }
    size_t files = 0;
    for (const auto& entry : fs::directory_iterator(folder.path / "real"))
    {
        (void)entry;
        ++files;
    }
    EXPECT_EQ(files, 2u);
#endif
}

// ---- limits of what is written ------------------------------------------------

namespace
{

// Writes levels nested objects ("c" in "c" ...), the innermost holding the
// int "v".
class CObjectChain : public virtual ISerialize
{
public:
    explicit CObjectChain(int levels) : levels(levels) {}
    bool Serialize(IWriteDataStream& stream) const override
    {
        if (levels == 0)
            return stream.WriteInt("v", 7);
        return stream.WriteObject("c", CObjectChain(levels - 1));
    }

private:
    int levels;
};

// Counts the levels of nested objects "c" and reads "v" from the innermost.
class CChainReader : public virtual IDeSerialize
{
public:
    bool DeSerialize(const IReadDataStream& stream) override
    {
        if (stream.ReadInt("v", value))
            return true;
        ++levels;
        return stream.ReadObject("c", *this);
    }
    int levels = 0;
    int32_t value = 0;
};

} // namespace

// An element deeper than loads accept is refused when it is written: the
// document keeps loading, with every other field.
TEST(XmlDataObject, WritesDeeperThanLoadsAcceptAreRefused)
{
    // The root is level 1 and the field "c" level 2; levels objects more put
    // "v" at level levels + 3.
    for (const int levels : {SXmlInputLimits::MaxDepth - 3, SXmlInputLimits::MaxDepth - 2})
    {
        SCOPED_TRACE(levels);
        const bool fits = levels + 3 <= SXmlInputLimits::MaxDepth;
        CXmlDataObject xml("Preset");
        ASSERT_TRUE(xml.WriteInt("before", 1));
        EXPECT_EQ(xml.WriteObject("c", CObjectChain(levels)), fits);
        ASSERT_TRUE(xml.WriteInt("after", 2));
        for (const bool file : {false, true})
        {
            CTempFolder folder;
            const std::string path = folder.File("deep.preset");
            CXmlDataObject loaded("Preset");
            if (file)
            {
                ASSERT_TRUE(xml.SaveFile(path.c_str()));
                ASSERT_TRUE(loaded.LoadFile(path.c_str()));
            }
            else
                ASSERT_TRUE(LoadText(loaded, ToText(xml)));
            int32_t value = 0;
            EXPECT_TRUE(loaded.ReadInt("before", value));
            EXPECT_TRUE(loaded.ReadInt("after", value));
            CChainReader chain;
            EXPECT_EQ(loaded.ReadObject("c", chain), fits);
            if (fits)
            {
                EXPECT_EQ(chain.levels, levels);
                EXPECT_EQ(chain.value, 7);
            }
        }
    }
    // In attribute mode "v" is an attribute of the innermost object.
    CXmlDataObject xml("R");
    CXmlBaseDataObject attributes(xml, CXmlBaseDataObject::Attributes);
    EXPECT_TRUE(attributes.WriteObject("c", CObjectChain(SXmlInputLimits::MaxDepth - 2)));
    EXPECT_FALSE(attributes.WriteObject("d", CObjectChain(SXmlInputLimits::MaxDepth - 1)));
    ASSERT_TRUE(LoadText(xml, ToText(xml)));
}

TEST(XmlDataObject, AttributesBeyondWhatLoadsAcceptAreRefused)
{
    CXmlDataObject xml("R");
    CXmlBaseDataObject attributes(xml, CXmlBaseDataObject::Attributes);
    for (int32_t i = 0; i < SXmlInputLimits::MaxAttributes; ++i)
        ASSERT_TRUE(attributes.WriteInt(("a" + std::to_string(i)).c_str(), i)) << i;
    EXPECT_FALSE(attributes.WriteInt("one_more", 1));
    EXPECT_FALSE(attributes.WriteString("one_more", "x"));
    // Existing attributes can still change, and elements can still be added.
    EXPECT_TRUE(attributes.WriteInt("a0", 100));
    EXPECT_TRUE(attributes.WriteObject("nested", CObjectChain(0)));
    CXmlDataObject loaded("R");
    ASSERT_TRUE(LoadText(loaded, ToText(xml)));
    CXmlBaseDataObject loadedAttributes(loaded, CXmlBaseDataObject::Attributes);
    int32_t value = 0;
    EXPECT_TRUE(loadedAttributes.ReadInt("a0", value));
    EXPECT_EQ(value, 100);
    EXPECT_TRUE(loadedAttributes.ReadInt("a1023", value));
    EXPECT_EQ(value, 1023);
}

// The characters XML 1.0 cannot hold, even as character references, are
// refused like the texts that no form holds: the write fails, the field stays.
TEST(XmlDataObject, CharactersXmlCannotHoldAreRefused)
{
    std::vector<std::string> refused;
    for (int c = 1; c < 0x20; ++c)
    {
        if (c != '\t' && c != '\n' && c != '\r')
            refused.push_back("a" + std::string(1, static_cast<char>(c)) + "b");
    }
    refused.push_back("\xEF\xBF\xBE");
    refused.push_back("x\xEF\xBF\xBF");
    refused.push_back(" \xEF\xBF\xBE\n");
    refused.push_back("Caf\xE9\x01"); // also in a text that would go into CDATA
    for (const int32_t mode : {CXmlBaseDataObject::NamedElements, CXmlBaseDataObject::TypedElements,
                               CXmlBaseDataObject::Attributes})
    {
        for (const std::string& text : refused)
        {
            SCOPED_TRACE(testing::Message() << "mode " << mode << ", byte " << int(uint8_t(text[1])));
            CXmlDataObject xml("R");
            CXmlBaseDataObject stream(xml, mode);
            ASSERT_TRUE(stream.WriteString("s", "kept"));
            const std::string before = ToText(xml);
            EXPECT_FALSE(stream.WriteString("s", text.c_str()));
            EXPECT_EQ(ToText(xml), before);
            EXPECT_EQ(ReadStringField(stream, "s"), "kept");
            if (mode == CXmlBaseDataObject::TypedElements)
            {
                EXPECT_FALSE(stream.WriteInt(text.c_str(), 1));
                EXPECT_EQ(ToText(xml), before);
            }
        }
        // Tab, line feed, carriage return and DEL are characters of XML.
        CXmlDataObject xml("R");
        CXmlBaseDataObject stream(xml, mode);
        ASSERT_TRUE(stream.WriteString("s", "a\tb\nc\rd\x7F"
                                            "e"));
        CXmlDataObject loaded("R");
        ASSERT_TRUE(LoadText(loaded, ToText(xml)));
        CXmlBaseDataObject loadedStream(loaded, mode);
        EXPECT_EQ(ReadStringField(loadedStream, "s"), "a\tb\nc\rd\x7F"
                                                      "e");
    }
}

// ---- field management ----------------------------------------------------------

TEST(XmlDataObject, FieldManagement)
{
    CXmlDataObject xml("R");
    xml.WriteInt("a", 1);
    xml.WriteInt("b", 2);
    EXPECT_TRUE(xml.HasField("a"));
    EXPECT_FALSE(xml.HasField("c"));
    EXPECT_FALSE(xml.HasField(nullptr));
    EXPECT_TRUE(xml.RemoveField("a"));
    EXPECT_TRUE(xml.RemoveField("a"));
    EXPECT_FALSE(xml.HasField("a"));
    xml.Clear();
    EXPECT_EQ(ToText(xml), Declaration + "<R />");

    // Of two fields of one name in a loaded document, the first is found and removed.
    ASSERT_TRUE(LoadText(xml, "<R><a>1</a><a>2</a></R>"));
    int32_t v = 0;
    EXPECT_TRUE(xml.ReadInt("a", v));
    EXPECT_EQ(v, 1);
    xml.RemoveField("a");
    EXPECT_TRUE(xml.ReadInt("a", v));
    EXPECT_EQ(v, 2);
}

TEST(XmlDataObject, FieldWithoutTextChild)
{
    CXmlDataObject xml("R");
    ASSERT_TRUE(LoadText(xml, "<R><c><!-- note -->5</c><e/><n><x>1</x></n></R>"));
    int32_t v = 9;
    EXPECT_FALSE(xml.ReadInt("c", v));
    EXPECT_FALSE(xml.ReadInt("e", v));
    EXPECT_EQ(v, 9);
    EXPECT_EQ(ReadStringField(xml, "c"), "");
    EXPECT_EQ(ReadStringField(xml, "n"), "");
    uint8_t* data = nullptr;
    uint32_t size = 4;
    EXPECT_TRUE(xml.ReadData("e", data, size));
    EXPECT_EQ(data, nullptr);
    EXPECT_EQ(size, 4u);
}

TEST(XmlDataObject, ReadObjectOnAnAbsentFieldDoesNotCallTheObject)
{
    CXmlDataObject xml("R");
    CReporting object(true);
    EXPECT_FALSE(xml.ReadObject("absent", object));
    EXPECT_EQ(object.deSerializeCalls, 0);
}

// ---- the other two layouts ---------------------------------------------------------

TEST(XmlBaseDataObject, TypedElementMode)
{
    TiXmlElement root("r");
    CXmlBaseDataObject stream(&root, CXmlBaseDataObject::TypedElements);
    const uint8_t bytes[] = {'f', 'o'};
    CPoint point;
    point.x = 4;
    EXPECT_TRUE(stream.WriteInt("i", 5));
    EXPECT_TRUE(stream.WriteBool("b", true));
    EXPECT_TRUE(stream.WriteFloat("f", 0.5f));
    EXPECT_TRUE(stream.WriteDouble("d", 0.25));
    EXPECT_TRUE(stream.WriteString("s", "x<y"));
    EXPECT_TRUE(stream.WriteData("data", bytes, 2));
    EXPECT_TRUE(stream.WriteObject("p", point));
    // Any text can be a name here: it is an attribute value.
    EXPECT_TRUE(stream.WriteInt("1 two", 2));
    EXPECT_EQ(ElementText(stream),
              "<r><INTEGER name=\"i\">5</INTEGER><BOOL name=\"b\">1</BOOL>"
              "<FLOAT name=\"f\">0.5</FLOAT><DOUBLE name=\"d\">0.25</DOUBLE>"
              "<STRING name=\"s\">x&lt;y</STRING><DATA name=\"data\">Zm8=</DATA>"
              "<OBJECT name=\"p\"><INTEGER name=\"x\">4</INTEGER><FLOAT name=\"y\">0</FLOAT>"
              "</OBJECT><INTEGER name=\"1 two\">2</INTEGER></r>");

    // Found by name whatever kind it was written as.
    EXPECT_EQ(ReadStringField(stream, "i"), "5");
    int32_t v = 0;
    EXPECT_TRUE(stream.ReadInt("1 two", v));
    EXPECT_EQ(v, 2);
    CPoint back;
    EXPECT_TRUE(stream.ReadObject("p", back));
    EXPECT_EQ(back.x, 4);
    EXPECT_TRUE(stream.WriteString("i", "again"));
    EXPECT_EQ(ReadStringField(stream, "i"), "again");
    EXPECT_FALSE(stream.HasField("INTEGER"));

    // A named-element reader finds only fields named like the tags.
    CXmlBaseDataObject named(&root, CXmlBaseDataObject::NamedElements);
    EXPECT_FALSE(named.HasField("b"));
    EXPECT_TRUE(named.HasField("BOOL"));
}

TEST(XmlBaseDataObject, AttributeMode)
{
    TiXmlElement root("r");
    CXmlBaseDataObject stream(&root, CXmlBaseDataObject::Attributes);
    CPoint point;
    point.x = 3;
    EXPECT_TRUE(stream.WriteInt("a", 1));
    EXPECT_TRUE(stream.WriteString("s", "say \"hi\""));
    EXPECT_TRUE(stream.WriteObject("p", point));
    EXPECT_FALSE(stream.WriteInt("not a name", 1));
    EXPECT_EQ(ElementText(stream), "<r a=\"1\" s='say &quot;hi&quot;'><p x=\"3\" y=\"0\" /></r>");

    int32_t v = 0;
    EXPECT_TRUE(stream.ReadInt("a", v));
    EXPECT_EQ(v, 1);
    EXPECT_EQ(ReadStringField(stream, "s"), "say \"hi\"");
    EXPECT_TRUE(stream.HasField("p"));
    // A field that exists only as an element has no text.
    EXPECT_EQ(ReadStringField(stream, "p"), "");
    EXPECT_FALSE(stream.ReadInt("p", v));
    CPoint back;
    EXPECT_TRUE(stream.ReadObject("p", back));
    EXPECT_EQ(back.x, 3);
    EXPECT_FALSE(stream.ReadObject("a", back));

    EXPECT_TRUE(stream.RemoveField("a"));
    EXPECT_FALSE(stream.HasField("a"));
    stream.Clear();
    EXPECT_EQ(ElementText(stream), "<r />");
}

TEST(XmlBaseDataObject, AttributesHoldOnlyWhatReadsBack)
{
    // An attribute value has no CDATA form: an 8-bit value that the parser
    // would misread is refused, and so is a name that the input check before
    // parsing refuses (an attribute name beginning with a byte from 128 up).
    CXmlDataObject xml("r");
    CXmlBaseDataObject attributes(xml, CXmlBaseDataObject::Attributes);
    EXPECT_TRUE(attributes.WriteString("s", "kept"));
    for (const char* value : {"Caf\xE9", "\xE9\"", "\xE0&"})
    {
        EXPECT_FALSE(attributes.WriteString("s", value)) << value;
        EXPECT_EQ(ReadStringField(attributes, "s"), "kept");
    }
    EXPECT_TRUE(attributes.WriteString("t", "Caf\xE9 au lait"));
    EXPECT_FALSE(attributes.WriteInt("\xC3\xA9t\xC3\xA9", 1));
    EXPECT_TRUE(attributes.WriteInt("x\xC3\xA9", 1));
    // A nested object is an element, whose tag may begin with such a byte.
    CPoint point;
    EXPECT_TRUE(attributes.WriteObject("\xC3\xA9t\xC3\xA9", point));

    // In typed-element mode the field name is an attribute value.
    CXmlBaseDataObject typed(xml, CXmlBaseDataObject::TypedElements);
    EXPECT_FALSE(typed.WriteInt("Caf\xE9", 1));
    EXPECT_TRUE(typed.WriteString("Caf\xC3\xA9", "Caf\xE9"));

    CXmlDataObject loaded("r");
    ASSERT_TRUE(LoadText(loaded, ToText(xml)));
    CXmlBaseDataObject loadedAttributes(loaded, CXmlBaseDataObject::Attributes);
    EXPECT_EQ(ReadStringField(loadedAttributes, "s"), "kept");
    EXPECT_EQ(ReadStringField(loadedAttributes, "t"), "Caf\xE9 au lait");
    EXPECT_TRUE(loadedAttributes.HasField("\xC3\xA9t\xC3\xA9"));
    CXmlBaseDataObject loadedTyped(loaded, CXmlBaseDataObject::TypedElements);
    EXPECT_EQ(ReadStringField(loadedTyped, "Caf\xC3\xA9"), "Caf\xE9");
}

TEST(XmlBaseDataObject, WithoutElementEverythingFails)
{
    CXmlBaseDataObject stream(nullptr, CXmlBaseDataObject::NamedElements);
    CPoint point;
    int32_t v = 1;
    EXPECT_FALSE(stream.WriteInt("a", 1));
    EXPECT_FALSE(stream.WriteObject("a", point));
    EXPECT_FALSE(stream.ReadInt("a", v));
    EXPECT_FALSE(stream.ReadObject("a", point));
    EXPECT_FALSE(stream.HasField("a"));
    EXPECT_FALSE(stream.RemoveField("a"));
    stream.Clear();
}

TEST(XmlDataObject, RandomlyDamagedDocumentsAreHandled)
{
    // Valid documents with bytes replaced, inserted and cut: every load either
    // succeeds or fails cleanly, and a loaded document can be read and saved.
    const std::string seeds[] = {
        Declaration +
            "<Preset><version>1</version><progName>Caf\xC3\xA9 &amp; co</progName><model><ItemsCount>1"
            "</ItemsCount><Item0><type>3</type><value>AACAPw==</value></Item0></model></Preset>",
        "<?xml version='1.0'?><!-- c --><R a=\"1\" b='x'><![CDATA[<>]]><e/><t>\xE9t\xE9 "
        "\xF0\x9F\x8E\xB5</t></R>",
    };
    const char alphabet[] = "<>/=\"'!?-[]&#;x \t\r\n\xC3\xE0\xF0\xEF\xBB\xBF\x80\x7F\x01";
    CTempFolder folder;
    const std::string path = folder.File("damaged.xml");
    std::mt19937 random(2024);
    for (int round = 0; round < 4000; ++round)
    {
        std::string document = seeds[round % 2];
        const int edits = 1 + static_cast<int>(random() % 4);
        for (int e = 0; e < edits && !document.empty(); ++e)
        {
            const size_t at = random() % document.size();
            const char c = alphabet[random() % (sizeof(alphabet) - 1)];
            switch (random() % 3)
            {
            case 0:
                document[at] = c;
                break;
            case 1:
                document.insert(at, 1, c);
                break;
            default:
                document.erase(at, 1 + random() % 8);
                break;
            }
        }
        CXmlDataObject xml("R");
        if (LoadText(xml, document))
        {
            ASSERT_NE(xml.GetElement(), nullptr);
            int32_t v = 0;
            (void)xml.ReadInt("version", v);
            char* text = nullptr;
            ASSERT_TRUE(xml.SaveToText(text));
            delete[] text;
        }
        else
            ASSERT_EQ(xml.GetElement(), nullptr);
        if (round % 8 == 0)
        {
            WriteFile(path, document);
            CXmlDataObject fromFile("R");
            if (fromFile.LoadFile(path.c_str()))
            {
                ASSERT_TRUE(fromFile.SaveFile(path.c_str()));
            }
        }
    }
}

// The document of an XML data object is handed out read-only; other streams
// over it are made from the object, and every change they make is seen by the
// object's field index.
TEST(XmlDataObject, DocumentIsHandedOutReadOnly)
{
    static_assert(
        std::is_same_v<decltype(std::declval<CXmlDataObject&>().GetElement()), const TiXmlElement*>);
    static_assert(
        std::is_same_v<decltype(std::declval<CXmlDataObject&>().GetDocument()), const TiXmlDocument&>);
    CXmlDataObject xml("R");
    for (int32_t i = 0; i < 100; ++i)
        ASSERT_TRUE(xml.WriteInt(("f" + std::to_string(i)).c_str(), i));
    int32_t value = 0;
    ASSERT_TRUE(xml.ReadInt("f99", value)); // builds the index
    CXmlBaseDataObject view(xml, CXmlBaseDataObject::NamedElements);
    ASSERT_TRUE(view.RemoveField("f50"));
    ASSERT_TRUE(view.WriteInt("f60", -60));
    EXPECT_FALSE(xml.HasField("f50"));
    EXPECT_TRUE(xml.ReadInt("f60", value));
    EXPECT_EQ(value, -60);
    view.Clear();
    EXPECT_FALSE(xml.HasField("f99"));
    EXPECT_EQ(ToText(xml), Declaration + "<R />");
}
