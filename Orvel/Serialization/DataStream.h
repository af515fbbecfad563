#pragma once

#include <cstdint>

#include "Orvel/Serialization/Serializable.h"

// Streams of named fields. A stream is one level of fields; each field has a
// name (NUL-terminated, compared byte for byte) and one kind of content: a
// nested object, a byte block, a text, a double, a float, a 32-bit int or a
// bool. Writing a field whose name exists replaces the old field.
//
// Contract honoured by every stream:
// - a read of an absent field returns false and leaves every output untouched
//   (scalars keep their value, out pointers are not assigned);
// - texts and byte blocks handed out by reads are new arrays owned by the
//   caller (release with delete[]); data handed to writes is copied;
// - the stream handed to a nested object's Serialize / DeSerialize exists only
//   during that call;
// - failures are reported by boolean results, never by exceptions.

namespace Orvel::Serialization
{

class IReadDataStream
{
public:
    // Lets object read itself from the nested level stored under name;
    // returns the object's result, or false (object not called) when absent.
    virtual bool ReadObject(const char* name, IDeSerialize& object) const = 0;
    // data receives a new array of size bytes (delete[] by the caller).
    virtual bool ReadData(const char* name, uint8_t*& data, uint32_t& size) const = 0;
    // text receives a new NUL-terminated copy (delete[] by the caller).
    virtual bool ReadString(const char* name, char*& text) const = 0;
    virtual bool ReadDouble(const char* name, double& value) const = 0;
    virtual bool ReadFloat(const char* name, float& value) const = 0;
    virtual bool ReadInt(const char* name, int32_t& value) const = 0;
    virtual bool ReadBool(const char* name, bool& value) const = 0;
    virtual ~IReadDataStream() = default;
};

class IWriteDataStream
{
public:
    // Creates name as a nested level and lets object write itself into it.
    virtual bool WriteObject(const char* name, const ISerialize& object) = 0;
    virtual bool WriteData(const char* name, const uint8_t* data, uint32_t size) = 0;
    virtual bool WriteString(const char* name, const char* text) = 0;
    virtual bool WriteDouble(const char* name, const double& value) = 0;
    virtual bool WriteFloat(const char* name, const float& value) = 0;
    virtual bool WriteInt(const char* name, const int32_t& value) = 0;
    virtual bool WriteBool(const char* name, const bool& value) = 0;
    virtual ~IWriteDataStream() = default;
};

// A complete stream object that can be filled and read back.
class IReadWriteDataStream : public virtual IReadDataStream, public virtual IWriteDataStream
{
};

} // namespace Orvel::Serialization
