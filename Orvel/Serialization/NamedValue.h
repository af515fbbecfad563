#pragma once

#include <cstdint>
#include <type_traits>

#include "Orvel/Core/CharString.h"
#include "Orvel/Serialization/DataStream.h"
#include "Orvel/Serialization/Serializable.h"
#include "Orvel/Serialization/TypeSerializer.h"

// Name / value pairs stored as a nested level with the fields "name" (string)
// and "value".

namespace Orvel::Serialization
{

// A name with a text (Core::CCharString), int32_t or float value; "value" is
// stored as a string, an int or a float accordingly.
template <class T> class TSerializableNamedValue : public virtual ISerializable
{
    static_assert(std::is_same_v<T, Core::CCharString> || std::is_same_v<T, int32_t> ||
                      std::is_same_v<T, float>,
                  "named values hold a text, an int32_t or a float");

public:
    TSerializableNamedValue() : m_name(), m_value() {}
    TSerializableNamedValue(const char* name, const T& value) : m_name(name), m_value(value) {}
    TSerializableNamedValue(const TSerializableNamedValue& other)
        : ISerialize(), IDeSerialize(), ISerializable(), m_name(other.m_name), m_value(other.m_value)
    {
    }
    TSerializableNamedValue& operator=(const TSerializableNamedValue& other)
    {
        m_name = other.m_name;
        m_value = other.m_value;
        return *this;
    }

    const Core::CCharString& GetName() const { return m_name; }
    void SetName(const char* name) { m_name.Assign(name); }
    const T& GetValue() const { return m_value; }
    T& GetValue() { return m_value; }
    void SetValue(const T& value) { m_value = value; }

    // Both fields are always written.
    bool Serialize(IWriteDataStream& stream) const override
    {
        const bool name = stream.WriteString("name", m_name.GetText());
        bool value;
        if constexpr (std::is_same_v<T, Core::CCharString>)
            value = stream.WriteString("value", m_value.GetText());
        else if constexpr (std::is_same_v<T, int32_t>)
            value = stream.WriteInt("value", m_value);
        else
            value = stream.WriteFloat("value", m_value);
        return name && value;
    }

    // An absent field leaves its member unchanged; true when both were read.
    bool DeSerialize(const IReadDataStream& stream) override
    {
        const bool name = ReadText(stream, "name", m_name);
        bool value;
        if constexpr (std::is_same_v<T, Core::CCharString>)
            value = ReadText(stream, "value", m_value);
        else if constexpr (std::is_same_v<T, int32_t>)
            value = stream.ReadInt("value", m_value);
        else
            value = stream.ReadFloat("value", m_value);
        return name && value;
    }

    // Reads a string field into target, which takes over the text.
    static bool ReadText(const IReadDataStream& stream, const char* field, Core::CCharString& target)
    {
        char* text = nullptr;
        if (!stream.ReadString(field, text))
            return false;
        target.Attach(text);
        return true;
    }

private:
    Core::CCharString m_name;
    T m_value;
};

// A name with an object seen through I (Orvel::Math::IFunction,
// IBinaryFunction, ...), stored under "value" as a type-tagged field. Copies
// share the object and destroying a pair leaves the object alive: whoever
// holds pairs destroys the objects of the pairs it discards (DestroyObject).
template <class I> class TSerializableNamedTypedPointer : public virtual ISerializable
{
public:
    TSerializableNamedTypedPointer() : m_name(), m_object(nullptr) {}
    TSerializableNamedTypedPointer(const char* name, I* object) : m_name(name), m_object(object) {}
    TSerializableNamedTypedPointer(const TSerializableNamedTypedPointer& other)
        : ISerialize(), IDeSerialize(), ISerializable(), m_name(other.m_name), m_object(other.m_object)
    {
    }
    TSerializableNamedTypedPointer& operator=(const TSerializableNamedTypedPointer& other)
    {
        m_name = other.m_name;
        m_object = other.m_object;
        return *this;
    }

    const Core::CCharString& GetName() const { return m_name; }
    void SetName(const char* name) { m_name.Assign(name); }
    I* GetPointer() const { return m_object; }
    void SetPointer(I* object) { m_object = object; }
    // Destroys the object held by the pair.
    void DestroyObject()
    {
        delete m_object;
        m_object = nullptr;
    }

    bool Serialize(IWriteDataStream& stream) const override
    {
        const bool name = stream.WriteString("name", m_name.GetText());
        const bool value = stream.WriteObject("value", CTypeSerializer(m_object));
        return name && value;
    }

    // Destroys the object held so far, then reads the name and recreates the
    // object. True when both were read and an object exists: a stored null
    // pointer reads back as a null object with the result false.
    bool DeSerialize(const IReadDataStream& stream) override
    {
        DestroyObject();
        const bool name = TSerializableNamedValue<Core::CCharString>::ReadText(stream, "name", m_name);
        TRuntimeDeSerializer<I> reader;
        const bool value = stream.ReadObject("value", reader);
        m_object = reader.GetPointer();
        return name && value && m_object != nullptr;
    }

private:
    Core::CCharString m_name;
    I* m_object;
};

// A name with a serializable object (not owned) that must be set before
// reading; the object is stored under "value" as an object field.
template <class T> class TSerializableNamedPointer : public virtual ISerializable
{
public:
    TSerializableNamedPointer() : m_name(), m_object(nullptr) {}
    TSerializableNamedPointer(const char* name, T* object) : m_name(name), m_object(object) {}
    TSerializableNamedPointer(const TSerializableNamedPointer& other)
        : ISerialize(), IDeSerialize(), ISerializable(), m_name(other.m_name), m_object(other.m_object)
    {
    }
    TSerializableNamedPointer& operator=(const TSerializableNamedPointer& other)
    {
        m_name = other.m_name;
        m_object = other.m_object;
        return *this;
    }

    const Core::CCharString& GetName() const { return m_name; }
    void SetName(const char* name) { m_name.Assign(name); }
    T* GetPointer() const { return m_object; }
    void SetPointer(T* object) { m_object = object; }

    // Without an object, only the name is written and the result is false.
    bool Serialize(IWriteDataStream& stream) const override
    {
        const bool name = stream.WriteString("name", m_name.GetText());
        const bool value =
            m_object != nullptr && stream.WriteObject("value", static_cast<const ISerialize&>(*m_object));
        return name && value;
    }

    // Without an object, only the name is read and the result is false.
    bool DeSerialize(const IReadDataStream& stream) override
    {
        const bool name = TSerializableNamedValue<Core::CCharString>::ReadText(stream, "name", m_name);
        const bool value =
            m_object != nullptr && stream.ReadObject("value", static_cast<IDeSerialize&>(*m_object));
        return name && value;
    }

private:
    Core::CCharString m_name;
    T* m_object;
};

} // namespace Orvel::Serialization
