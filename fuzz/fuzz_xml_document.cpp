// Loads arbitrary text as an XML document and reads fields of every kind in
// every layout. A document that loads must save, and its saved text must load
// again. Texts and names taken from the input are written too: a write that
// succeeds must give a document that loads and reads back the same.

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "Orvel/Serialization/DataStream.h"
#include "Orvel/Serialization/Serializable.h"
#include "Orvel/Serialization/XmlDataObject.h"

using namespace Orvel::Serialization;

namespace
{

// Reads every kind of value under a few names and descends into nested
// objects, to a bounded depth.
class CReadEverything : public virtual IDeSerialize
{
public:
    explicit CReadEverything(int depth) : depth(depth) {}
    bool DeSerialize(const IReadDataStream& stream) override
    {
        static const char* const names[] = {"a", "b", "value", "x", "f", "content", nullptr, ""};
        for (const char* name : names)
        {
            char* text = nullptr;
            if (stream.ReadString(name, text))
                (void)std::strlen(text != nullptr ? text : "");
            delete[] text;
            uint8_t* data = nullptr;
            uint32_t size = 0;
            if (stream.ReadData(name, data, size) && data != nullptr && size > 0)
                (void)data[size - 1];
            delete[] data;
            double d = 0;
            (void)stream.ReadDouble(name, d);
            float f = 0;
            (void)stream.ReadFloat(name, f);
            int32_t i = 0;
            (void)stream.ReadInt(name, i);
            bool b = false;
            (void)stream.ReadBool(name, b);
            if (depth > 0)
            {
                CReadEverything nested(depth - 1);
                (void)stream.ReadObject(name, nested);
            }
        }
        return true;
    }

private:
    int depth;
};

std::string Save(CXmlDataObject& document)
{
    char* text = nullptr;
    if (!document.SaveToText(text))
    {
        std::fprintf(stderr, "a loaded document does not save\n");
        std::abort();
    }
    std::string result = text != nullptr ? text : "";
    delete[] text;
    return result;
}

// Writes a field named by the input's first line, holding the rest as a text
// and an int, in every layout: a write that succeeds must give a document
// that loads and reads back the same.
void CheckWrites(const std::string& input)
{
    const size_t lineEnd = input.find('\n');
    const std::string name = input.substr(0, std::min<size_t>(lineEnd, 40)).c_str();
    const std::string value =
        lineEnd == std::string::npos ? std::string() : input.substr(lineEnd + 1).c_str();
    for (int32_t mode : {CXmlBaseDataObject::NamedElements, CXmlBaseDataObject::TypedElements,
                         CXmlBaseDataObject::Attributes})
    {
        CXmlDataObject document("Root");
        CXmlBaseDataObject view(document, mode);
        const bool textWritten = view.WriteString("t", value.c_str());
        const bool nameWritten = view.WriteInt(name.c_str(), 7);
        const std::string saved = Save(document);
        CXmlDataObject again("Root");
        if (!again.LoadFromText(saved.c_str(), static_cast<int32_t>(saved.size())))
        {
            std::fprintf(stderr, "a written document does not load:\n%s\n", saved.c_str());
            std::abort();
        }
        CXmlBaseDataObject readView(again, mode);
        // an element text of white space only is not kept by the parser: it
        // reads as ""
        const bool blank = mode != CXmlBaseDataObject::Attributes &&
                           value.find_first_not_of(" \t\n\v\f\r") == std::string::npos;
        const std::string expected = blank ? std::string() : value;
        char* read = nullptr;
        if (textWritten && name != "t" &&
            (!readView.ReadString("t", read) || expected != (read != nullptr ? read : "")))
        {
            std::fprintf(stderr, "a written text reads back otherwise:\n%s\n", saved.c_str());
            std::abort();
        }
        delete[] read;
        int32_t number = 0;
        if (nameWritten && name != "t" && (!readView.ReadInt(name.c_str(), number) || number != 7))
        {
            std::fprintf(stderr, "a written field reads back otherwise:\n%s\n", saved.c_str());
            std::abort();
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 20))
        return 0;
    const char* text = reinterpret_cast<const char*>(data);
    if (size < 4096)
        CheckWrites(std::string(text, size));
    CXmlDataObject document("Root");
    if (!document.LoadFromText(text, static_cast<int32_t>(size)))
    {
        // a failed load leaves a stream that fails everything
        int32_t value = 0;
        if (document.ReadInt("a", value) || document.WriteInt("a", 1))
            std::abort();
        return 0;
    }
    for (int32_t mode : {CXmlBaseDataObject::NamedElements, CXmlBaseDataObject::TypedElements,
                         CXmlBaseDataObject::Attributes})
    {
        CXmlBaseDataObject view(document, mode);
        CReadEverything reader(3);
        reader.DeSerialize(view);
        (void)view.HasField("a");
    }

    const std::string saved = Save(document);
    CXmlDataObject again("Root");
    if (!again.LoadFromText(saved.c_str(), static_cast<int32_t>(saved.size())))
    {
        std::fprintf(stderr, "a saved document does not load again:\n%s\n", saved.c_str());
        std::abort();
    }
    // The text need not save the same again: the XML library saves a loaded
    // text as it holds it, and a text that the framework itself would never
    // write (an invalid UTF-8 sequence, a literal "&#x") reads back otherwise.
    (void)Save(again);

    // writes into the loaded document stay loadable
    document.WriteString("a", "x<&>\"'");
    document.WriteInt("b", static_cast<int32_t>(size));
    document.RemoveField("value");
    const std::string written = Save(document);
    CXmlDataObject third("Root");
    if (!third.LoadFromText(written.c_str(), static_cast<int32_t>(written.size())))
    {
        std::fprintf(stderr, "a written document does not load again:\n%s\n", written.c_str());
        std::abort();
    }
    return 0;
}
