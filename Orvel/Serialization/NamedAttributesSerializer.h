#pragma once

#include "Orvel/Containers/INamedAttributes.h"
#include "Orvel/Serialization/DataStream.h"
#include "Orvel/Serialization/Serializable.h"

// Stored named-attributes lists: a nested level holding "count" (int) and one
// field per attribute named by its index in decimal ("0", "1", ...), each a
// named value of two texts ("name", "value").

namespace Orvel::Serialization
{

class CNamedAttributesSerializer : public virtual ISerialize
{
public:
    explicit CNamedAttributesSerializer(const Containers::IConstNamedAttributes* attributes)
        : m_attributes(attributes)
    {
    }

    // Every item is written; the result is false when any write failed (an XML
    // data object refuses the item names "0", "1", ..., which are not element
    // names) or when the list gives no iterators.
    bool Serialize(IWriteDataStream& stream) const override;

private:
    const Containers::IConstNamedAttributes* m_attributes;
};

class CNamedAttributesDeSerializer : public virtual IDeSerialize
{
public:
    explicit CNamedAttributesDeSerializer(Containers::INamedAttributes* attributes) : m_attributes(attributes)
    {
    }

    // Replaces every attribute of the list by the stored ones. An absent count
    // means an empty list (true); a negative or implausibly large count leaves
    // the list empty and fails. An item that cannot be read completely is left
    // out and makes the result false; when no item at all can be read (the
    // form an XML data object keeps: the count alone), the list stays as it
    // was.
    bool DeSerialize(const IReadDataStream& stream) override;

private:
    Containers::INamedAttributes* m_attributes;
};

// A named-attributes list (not owned) seen as a serializable object.
class CSerializableNamedAttributes : public virtual ISerializable
{
public:
    explicit CSerializableNamedAttributes(Containers::INamedAttributes* attributes)
        : m_serializer(attributes), m_deserializer(attributes)
    {
    }

    bool Serialize(IWriteDataStream& stream) const override { return m_serializer.Serialize(stream); }
    bool DeSerialize(const IReadDataStream& stream) override { return m_deserializer.DeSerialize(stream); }

private:
    CNamedAttributesSerializer m_serializer;
    CNamedAttributesDeSerializer m_deserializer;
};

} // namespace Orvel::Serialization
