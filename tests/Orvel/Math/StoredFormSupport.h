#pragma once

// Helpers for the stored-form tests of the lookup-table functions and the swept
// histories: objects written as type-tagged fields of an XML document and read
// back from its text, and adapters that let a test write or inspect raw fields.

#include <functional>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "Orvel/Serialization/DataStream.h"
#include "Orvel/Serialization/TypeSerializer.h"
#include "Orvel/Serialization/XmlDataObject.h"

namespace OrvelTest
{

// An object whose fields are written by a function.
class CFieldsWriter : public virtual Orvel::Serialization::ISerialize
{
public:
    typedef std::function<bool(Orvel::Serialization::IWriteDataStream&)> Function;
    explicit CFieldsWriter(Function function) : m_function(std::move(function)) {}
    bool Serialize(Orvel::Serialization::IWriteDataStream& stream) const override
    {
        return m_function(stream);
    }

private:
    Function m_function;
};

// An object whose fields are read by a function.
class CFieldsReader : public virtual Orvel::Serialization::IDeSerialize
{
public:
    typedef std::function<bool(const Orvel::Serialization::IReadDataStream&)> Function;
    explicit CFieldsReader(Function function) : m_function(std::move(function)) {}
    bool DeSerialize(const Orvel::Serialization::IReadDataStream& stream) override
    {
        return m_function(stream);
    }

private:
    Function m_function;
};

// The text of a "Preset" document holding object as the type-tagged field "f".
inline std::string WriteTaggedDocument(const Orvel::Serialization::ITypeSerializable* object)
{
    Orvel::Serialization::CXmlDataObject document("Preset");
    const Orvel::Serialization::CTypeSerializer writer(object);
    EXPECT_TRUE(document.WriteObject("f", writer));
    char* text = nullptr;
    EXPECT_TRUE(document.SaveToText(text));
    std::string result = text != nullptr ? text : "";
    delete[] text;
    return result;
}

// Reads the type-tagged field "f" of a document text through I; ok receives
// the result of the read. A text that does not load fails the test.
template <class I> std::unique_ptr<I> ReadTaggedDocument(const std::string& text, bool& ok)
{
    Orvel::Serialization::CXmlDataObject document("Preset");
    ok = false;
    if (!document.LoadFromText(text.c_str(), static_cast<int32_t>(text.size())))
    {
        ADD_FAILURE() << "document does not load: " << text;
        return nullptr;
    }
    Orvel::Serialization::TRuntimeDeSerializer<I> reader;
    ok = document.ReadObject("f", reader);
    return std::unique_ptr<I>(reader.Detach());
}

// Writes object into a document, reads it back through I from the text.
template <class I> std::unique_ptr<I> XmlRoundTrip(const I& object)
{
    bool ok = false;
    std::unique_ptr<I> read = ReadTaggedDocument<I>(WriteTaggedDocument(&object), ok);
    EXPECT_TRUE(ok) << object.GetTypeId();
    if (read != nullptr)
    {
        EXPECT_STREQ(read->GetTypeId(), object.GetTypeId());
    }
    return read;
}

// text with the first occurrence of from replaced by to; fails the test when
// from does not occur.
inline std::string ReplaceOnce(const std::string& text, const std::string& from, const std::string& to)
{
    const size_t position = text.find(from);
    if (position == std::string::npos)
    {
        ADD_FAILURE() << "\"" << from << "\" not found in " << text;
        return text;
    }
    std::string result = text;
    result.replace(position, from.size(), to);
    return result;
}

// text with every occurrence of from replaced by to; fails the test when from
// does not occur.
inline std::string ReplaceAll(const std::string& text, const std::string& from, const std::string& to)
{
    std::string result = ReplaceOnce(text, from, to);
    for (size_t position = result.find(from); position != std::string::npos;
         position = result.find(from, position))
    {
        result.replace(position, from.size(), to);
        position += to.size();
    }
    return result;
}

} // namespace OrvelTest
