#pragma once

// Persistence faces of an object: it writes its named fields into a write
// stream and reads them back from a read stream (see DataStream.h).

namespace Orvel::Serialization
{

class IReadDataStream;
class IWriteDataStream;

// Writing face of a persistent object.
class ISerialize
{
public:
    // Writes the object's fields; true when every write succeeded.
    virtual bool Serialize(IWriteDataStream& stream) const = 0;
    virtual ~ISerialize() = default;
};

// Reading face of a persistent object.
class IDeSerialize
{
public:
    // Reads the object's fields back; true when every field the object
    // requires was read. Absent fields leave their targets untouched.
    virtual bool DeSerialize(const IReadDataStream& stream) = 0;
    virtual ~IDeSerialize() = default;
};

// Base of every persistent class.
class ISerializable : public virtual ISerialize, public virtual IDeSerialize
{
};

// A persistent object whose concrete class can be recreated from stored data
// through the object factory (Orvel/Runtime/ObjectsFactory.h).
class ITypeSerializable : public virtual ISerializable
{
public:
    // The class GUID string of the concrete class (38 characters, braces
    // included): a class-wide constant that the caller neither copies nor
    // releases. It is what a type-tagged field stores under "type".
    virtual const char* GetTypeId() const = 0;
};

} // namespace Orvel::Serialization
