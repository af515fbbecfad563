// Stored XML as another XML tool reads it: every kind of document the data
// object writes is checked with libxml2's xmllint (Debian's libxml2-utils),
// which must find it well-formed and read every field as the system reads it.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include <tinyxml.h>

#include "BufferTestObjects.h"
#include "Orvel/Serialization/MemDataObject.h"
#include "Orvel/Serialization/XmlDataObject.h"

using namespace Orvel::Serialization;

namespace
{

#ifndef _WIN32

// The standard output of a shell command and whether it exited with 0.
bool RunCommand(const std::string& command, std::string& output)
{
    output.clear();
    std::FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return false;
    char buffer[4096];
    size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof(buffer), pipe)) > 0)
        output.append(buffer, n);
    return pclose(pipe) == 0;
}

bool HaveXmllint()
{
    std::string ignored;
    return RunCommand("xmllint --version >/dev/null 2>&1", ignored);
}

// xmllint's string value of the node at xpath (it ends the printed value with
// a line feed of its own).
std::string XmllintString(const std::string& file, const std::string& xpath, bool& ok)
{
    std::string output;
    ok = RunCommand("xmllint --xpath 'string(" + xpath + ")' '" + file + "' 2>/dev/null", output);
    if (ok && !output.empty() && output.back() == '\n')
        output.pop_back();
    return output;
}

// Reads a nested level through a function.
class CLevelReader : public virtual IDeSerialize
{
public:
    explicit CLevelReader(std::function<bool(const IReadDataStream&)> read) : read(std::move(read)) {}
    bool DeSerialize(const IReadDataStream& stream) override { return read(stream); }

private:
    std::function<bool(const IReadDataStream&)> read;
};

// Writes a nested level through a function.
class CLevelWriter : public virtual ISerialize
{
public:
    explicit CLevelWriter(std::function<bool(IWriteDataStream&)> write) : write(std::move(write)) {}
    bool Serialize(IWriteDataStream& stream) const override { return write(stream); }

private:
    std::function<bool(IWriteDataStream&)> write;
};

struct SDocument
{
    const char* name;
    int32_t mode;
    // Writes the fields into a stream over the root in mode; true when every
    // write succeeded.
    std::function<bool(CXmlDataObject&, CXmlBaseDataObject&)> write;
};

const std::vector<SDocument>& Documents()
{
    static const std::vector<SDocument> documents = {
        {"UTF-8 texts and escapes", CXmlBaseDataObject::NamedElements,
         [](CXmlDataObject&, CXmlBaseDataObject& s)
         {
             bool ok = s.WriteString("cafe", "Caf\xC3\xA9");
             ok = s.WriteString("japanese", "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E") && ok;
             ok = s.WriteString("emoji", "\xF0\x9F\x8E\x9B") && ok;
             ok = s.WriteString("spaces", "  two  spaces  ") && ok;
             ok = s.WriteString("lines", "line\nbreak\ttab") && ok;
             ok = s.WriteString("carriageReturn", "a\rb\r\nc") && ok;
             ok = s.WriteString("markup", "<a href=\"x\">&amp; 'q' > b</a>") && ok;
             ok = s.WriteString("cdataEnd", "x]]>y") && ok;
             ok = s.WriteString("delete", "\x7F") && ok;
             ok = s.WriteString("empty", "") && ok;
             ok = s.WriteString("replacement", "\xEF\xBF\xBD") && ok;
             ok = s.WriteString("\xC3\xA9t\xC3\xA9", "name of two letters") && ok;
             return ok;
         }},
        {"CDATA sections", CXmlBaseDataObject::NamedElements,
         [](CXmlDataObject&, CXmlBaseDataObject& s)
         {
             bool ok = s.WriteString("mark", "\xEF\xBB\xBF");
             ok = s.WriteString("markAndSpace", " \xEF\xBB\xBF\n") && ok;
             ok = s.WriteString("marks", "\xEF\xBB\xBF\xEF\xBB\xBF") && ok;
             return ok;
         }},
        {"a CDATA section loaded and saved again", CXmlBaseDataObject::NamedElements,
         [](CXmlDataObject& document, CXmlBaseDataObject&)
         {
             // The load replaces the root that the other stream was made over.
             const std::string text = "<R><f0><![CDATA[a<b&c>]]></f0><f1><![CDATA[ x ]]></f1></R>";
             if (!document.LoadFromText(text.c_str(), static_cast<int32_t>(text.size())))
                 return false;
             return document.WriteInt("after", 1);
         }},
        {"numbers", CXmlBaseDataObject::NamedElements,
         [](CXmlDataObject&, CXmlBaseDataObject& s)
         {
             bool ok = s.WriteInt("min", std::numeric_limits<int32_t>::min());
             ok = s.WriteInt("max", std::numeric_limits<int32_t>::max()) && ok;
             ok = s.WriteBool("yes", true) && ok;
             ok = s.WriteFloat("tenth", 0.1f) && ok;
             ok = s.WriteFloat("small", 1e-5f) && ok;
             ok = s.WriteDouble("third", 1.0 / 3.0) && ok;
             ok = s.WriteDouble("large", 1e300) && ok;
             ok = s.WriteDouble("infinity", std::numeric_limits<double>::infinity()) && ok;
             ok = s.WriteFloat("minusInfinity", -std::numeric_limits<float>::infinity()) && ok;
             ok = s.WriteDouble("nan", std::numeric_limits<double>::quiet_NaN()) && ok;
             return ok;
         }},
        {"Base64", CXmlBaseDataObject::NamedElements,
         [](CXmlDataObject&, CXmlBaseDataObject& s)
         {
             std::vector<uint8_t> bytes(256);
             for (size_t i = 0; i < bytes.size(); ++i)
                 bytes[i] = static_cast<uint8_t>(i);
             bool ok = s.WriteData("all", bytes.data(), static_cast<uint32_t>(bytes.size()));
             ok = s.WriteData("one", bytes.data() + 200, 1) && ok;
             ok = s.WriteData("none", nullptr, 0) && ok;
             return ok;
         }},
        {"nested objects", CXmlBaseDataObject::NamedElements,
         [](CXmlDataObject&, CXmlBaseDataObject& s)
         {
             BufferTests::CState state;
             state.i = -7;
             state.f = 2.5f;
             state.d = 0.1;
             state.b = true;
             state.text = "t\xC3\xA9xt";
             state.bytes = {1, 2, 3};
             state.inner.a = 4;
             state.inner.b = 0.25f;
             bool ok = s.WriteObject("state", state);
             ok =
                 s.WriteObject("deep", CLevelWriter(
                                           [](IWriteDataStream& a)
                                           {
                                               return a.WriteObject(
                                                   "b", CLevelWriter([](IWriteDataStream& b)
                                                                     { return b.WriteString("c", "deep"); }));
                                           })) &&
                 ok;
             ok = s.WriteObject("emptyObject", CLevelWriter([](IWriteDataStream&) { return true; })) && ok;
             return ok;
         }},
        {"a memory data object", CXmlBaseDataObject::NamedElements,
         [](CXmlDataObject&, CXmlBaseDataObject& s)
         {
             CMemDataObject memory;
             memory.WriteInt("i", 3);
             memory.WriteString("s", "\xE2\x82\xAC 5 < 6");
             const uint8_t bytes[] = {0xFF, 0, 7};
             memory.WriteData("d", bytes, 3);
             memory.WriteDouble("x", -0.5);
             CMemDataObject nested;
             nested.WriteBool("b", false);
             memory.WriteObject("n", nested);
             return s.WriteObject("memory", memory);
         }},
        {"attribute mode", CXmlBaseDataObject::Attributes,
         [](CXmlDataObject&, CXmlBaseDataObject& s)
         {
             bool ok = s.WriteString("quote", "say \"hi\"");
             ok = s.WriteString("apostrophe", "it's") && ok;
             ok = s.WriteString("both", "\"it's\"") && ok;
             ok = s.WriteString("lines", "a\nb\tc\rd") && ok;
             ok = s.WriteString("markup", "<&>") && ok;
             ok = s.WriteString("utf8", "\xC3\xA9\xE2\x82\xAC") && ok;
             ok = s.WriteInt("number", 12) && ok;
             ok = s.WriteObject("child",
                                CLevelWriter([](IWriteDataStream& c) { return c.WriteString("v", "in"); })) &&
                  ok;
             return ok;
         }},
        {"typed-element mode", CXmlBaseDataObject::TypedElements,
         [](CXmlDataObject&, CXmlBaseDataObject& s)
         {
             bool ok = s.WriteString("a name with spaces", "text");
             ok = s.WriteInt("1", 1) && ok;
             ok = s.WriteString("quote\"'<&", "x") && ok;
             ok = s.WriteDouble("d", 2.5) && ok;
             ok = s.WriteObject("o",
                                CLevelWriter([](IWriteDataStream& o) { return o.WriteBool("b", true); })) &&
                  ok;
             return ok;
         }},
    };
    return documents;
}

// Compares, for every element and attribute below element (found at xpath),
// xmllint's text with what stream reads.
void CompareLevel(const std::string& file, const TiXmlElement& element, const std::string& xpath,
                  const IReadDataStream& stream, int32_t mode)
{
    if (mode == CXmlBaseDataObject::Attributes)
    {
        for (const TiXmlAttribute* a = element.FirstAttribute(); a; a = a->Next())
        {
            SCOPED_TRACE(std::string("attribute ") + a->Name());
            bool ok = false;
            const std::string theirs = XmllintString(file, xpath + "/@" + a->Name(), ok);
            ASSERT_TRUE(ok);
            char* ours = nullptr;
            ASSERT_TRUE(stream.ReadString(a->Name(), ours));
            EXPECT_EQ(theirs, std::string(ours));
            delete[] ours;
        }
    }
    int position = 0;
    for (const TiXmlElement* child = element.FirstChildElement(); child; child = child->NextSiblingElement())
    {
        const std::string childPath = xpath + "/*[" + std::to_string(++position) + "]";
        const char* name =
            mode == CXmlBaseDataObject::TypedElements ? child->Attribute("name") : child->Value();
        ASSERT_NE(name, nullptr);
        SCOPED_TRACE(std::string("field ") + name);
        const bool isObject =
            mode == CXmlBaseDataObject::TypedElements
                ? std::string(child->Value()) == "OBJECT"
                : child->FirstChildElement() != nullptr || child->FirstAttribute() != nullptr;
        if (isObject)
        {
            CLevelReader reader(
                [&](const IReadDataStream& nested)
                {
                    CompareLevel(file, *child, childPath, nested, mode);
                    return true;
                });
            EXPECT_TRUE(stream.ReadObject(name, reader));
            continue;
        }
        bool ok = false;
        const std::string theirs = XmllintString(file, childPath, ok);
        ASSERT_TRUE(ok);
        char* ours = nullptr;
        ASSERT_TRUE(stream.ReadString(name, ours));
        EXPECT_EQ(theirs, std::string(ours));
        delete[] ours;
    }
}

#endif

} // namespace

TEST(XmlDataObjectInterop, XmllintReadsEverySavedDocumentAsTheSystemDoes)
{
#ifdef _WIN32
    GTEST_SKIP() << "xmllint is not available to the Windows build";
#else
    if (!HaveXmllint())
        GTEST_SKIP() << "xmllint is not installed (Debian package libxml2-utils)";
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "orvel_xml_interop";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    int count = 0;
    for (const SDocument& document : Documents())
    {
        SCOPED_TRACE(document.name);
        CXmlDataObject xml("Preset");
        CXmlBaseDataObject stream(xml, document.mode);
        ASSERT_TRUE(document.write(xml, stream));

        // The file form and the compact text form.
        const std::string file = (folder / ("document" + std::to_string(++count) + ".xml")).string();
        const std::string compact = file + ".text.xml";
        ASSERT_TRUE(xml.SaveFile(file.c_str()));
        char* text = nullptr;
        ASSERT_TRUE(xml.SaveToText(text));
        {
            std::ofstream out(compact, std::ios::binary);
            out << text;
        }
        delete[] text;

        for (const std::string& path : {file, compact})
        {
            SCOPED_TRACE(path);
            std::string messages;
            EXPECT_TRUE(RunCommand("xmllint --noout '" + path + "' 2>&1", messages)) << messages;
            CXmlDataObject loaded("Preset");
            ASSERT_TRUE(loaded.LoadFile(path.c_str()));
            CXmlBaseDataObject loadedStream(loaded, document.mode);
            CompareLevel(path, *loaded.GetElement(), "/*[1]", loadedStream, document.mode);
        }
    }
    std::filesystem::remove_all(folder);
#endif
}

// 8-bit texts that are not UTF-8 are kept byte for byte in a CDATA section
// under the utf-8 declaration: the system reads them back exactly (stored
// files rely on it), other XML tools refuse such a file.
TEST(XmlDataObjectInterop, EightBitTextsRoundTripByteForByte)
{
    CXmlDataObject xml("Preset");
    ASSERT_TRUE(xml.WriteString("progName", "Caf\xE9 \xFC\xDF"));
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "orvel_xml_interop_latin1";
    std::filesystem::create_directories(folder);
    const std::string path = (folder / "latin1.preset").string();
    ASSERT_TRUE(xml.SaveFile(path.c_str()));
    CXmlDataObject loaded("Preset");
    ASSERT_TRUE(loaded.LoadFile(path.c_str()));
    char* text = nullptr;
    ASSERT_TRUE(loaded.ReadString("progName", text));
    EXPECT_STREQ(text, "Caf\xE9 \xFC\xDF");
    delete[] text;
    std::filesystem::remove_all(folder);
}
