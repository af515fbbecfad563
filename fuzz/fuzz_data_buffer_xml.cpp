// Reads the fields "cell" (a typed value cell) and "mem" (a memory data
// object) of an arbitrary document. What was read must store back to a text
// that reads back the same, both through XML and through a memory data
// object, and its values must be readable.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "Orvel/Serialization/DataBuffer.h"
#include "Orvel/Serialization/MemDataObject.h"
#include "Orvel/Serialization/XmlDataObject.h"

using namespace Orvel::Serialization;

namespace
{

[[noreturn]] void Fail(const char* what, const std::string& text)
{
    std::fprintf(stderr, "%s:\n%s\n", what, text.c_str());
    std::abort();
}

std::string Store(const ISerialize& object, const char* field)
{
    CXmlDataObject document("Root");
    if (!document.WriteObject(field, object))
        return std::string();
    char* text = nullptr;
    if (!document.SaveToText(text))
        Fail("a written document does not save", "");
    std::string result = text != nullptr ? text : "";
    delete[] text;
    return result;
}

template <class T> bool Read(const std::string& text, const char* field, T& object)
{
    CXmlDataObject document("Root");
    return document.LoadFromText(text.c_str(), static_cast<int32_t>(text.size())) &&
           document.ReadObject(field, object);
}

// Every getter of a cell, to have the sanitizers look at the held bytes.
void Touch(const CDataBuffer& cell)
{
    uint8_t* data = nullptr;
    uint32_t size = 0;
    if (cell.GetData(data, size) && data != nullptr && size > 0)
        (void)data[size - 1];
    delete[] data;
    char* text = nullptr;
    if (cell.GetString(text) && text != nullptr)
        (void)std::strlen(text);
    delete[] text;
    double d;
    (void)cell.GetDouble(d);
    float f;
    (void)cell.GetFloat(f);
    int32_t i;
    (void)cell.GetInt(i);
    bool b;
    (void)cell.GetBool(b);
    (void)cell.EqualsString("x");
    (void)cell.EqualsInt(1);
    CMemDataObject nested;
    (void)cell.GetObject(nested);
}

template <class T> void RoundTrip(const std::string& input, const char* field, T& object)
{
    // A text read from a document may be one that no document can hold (the
    // write then fails); what does store must read back the same.
    const std::string stored = Store(object, field);
    if (!stored.empty())
    {
        T again;
        if (!Read(stored, field, again))
            Fail("a stored object does not read back", stored);
        if (Store(again, field) != stored)
            Fail("a stored object stores differently after reading", stored);
    }

    // through memory
    CMemDataObject memory;
    if (!object.Serialize(memory))
        Fail("an object that was read does not store in memory", input);
    T fromMemory;
    if (!fromMemory.DeSerialize(memory))
        Fail("an object stored in memory does not read back", input);
    if (Store(fromMemory, field) != stored)
        Fail("an object stored in memory reads back differently", input);
    CMemDataObject again;
    if (!fromMemory.Serialize(again))
        Fail("an object read from memory does not store in memory", input);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 20))
        return 0;
    const std::string input(reinterpret_cast<const char*>(data), size);
    CXmlDataObject document("Root");
    if (!document.LoadFromText(input.data(), static_cast<int32_t>(input.size())))
        return 0;

    CDataBuffer cell;
    if (document.ReadObject("cell", cell))
    {
        Touch(cell);
        RoundTrip(input, "cell", cell);
    }
    else if (cell.GetType() != CDataBuffer::eEmpty)
        Fail("a failed read left a cell that is not empty", input);

    CMemDataObject memory;
    if (document.ReadObject("mem", memory))
    {
        for (const char* name : {"a", "b", "x", "ItemName0"})
            if (const CDataBuffer* field = memory.GetField(name))
                Touch(*field);
        RoundTrip(input, "mem", memory);
    }
    return 0;
}
