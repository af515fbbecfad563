#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "Orvel/Serialization/DataStream.h"
#include "Orvel/Serialization/Serializable.h"

namespace Orvel::Serialization
{

class CDataBuffer;

// A stream of named fields kept in memory: every field is one typed value cell
// (CDataBuffer) in a map keyed by the field name, so nothing is formatted or
// parsed. A read of another kind than the one written fails. A nested object is
// held as a nested memory data object inside its cell.
//
// It is serializable itself, as
//   "ItemsCount" (int), then for each field i: "ItemName"+i (string) and
//   "Item"+i (the cell's own stored form).
// Fields are numbered in the byte order of their names, so that equal contents
// always give equal stored forms.
//
// Writes with a null name fail and change nothing. WriteObject keeps whatever the
// object wrote and returns the object's own result.
class CMemDataObject : public virtual IReadWriteDataStream, public virtual ISerializable
{
public:
    CMemDataObject();
    CMemDataObject(const CMemDataObject&) = delete;
    CMemDataObject& operator=(const CMemDataObject&) = delete;
    ~CMemDataObject() override;

    virtual bool HasField(const char* name) const;
    // Removes and destroys the field; true in every case.
    virtual bool RemoveField(const char* name);
    // Destroys every field.
    virtual void Clear();

    // IReadDataStream
    bool ReadObject(const char* name, IDeSerialize& object) const override;
    bool ReadData(const char* name, uint8_t*& data, uint32_t& size) const override;
    bool ReadString(const char* name, char*& text) const override;
    bool ReadDouble(const char* name, double& value) const override;
    bool ReadFloat(const char* name, float& value) const override;
    bool ReadInt(const char* name, int32_t& value) const override;
    bool ReadBool(const char* name, bool& value) const override;

    // IWriteDataStream
    bool WriteObject(const char* name, const ISerialize& object) override;
    bool WriteData(const char* name, const uint8_t* data, uint32_t size) override;
    bool WriteString(const char* name, const char* text) override;
    bool WriteDouble(const char* name, const double& value) override;
    bool WriteFloat(const char* name, const float& value) override;
    bool WriteInt(const char* name, const int32_t& value) override;
    bool WriteBool(const char* name, const bool& value) override;

    // ISerialize / IDeSerialize. DeSerialize always starts from an empty object:
    // afterwards it holds exactly the items that could be read. A missing or
    // negative "ItemsCount", or any damaged item, gives false. The stream may
    // be a field of this object (it is read whole before the old fields go).
    bool Serialize(IWriteDataStream& stream) const override;
    bool DeSerialize(const IReadDataStream& stream) override;

    int32_t GetFieldsCount() const { return static_cast<int32_t>(fields.size()); }
    // The cell of a field, or null.
    const CDataBuffer* GetField(const char* name) const;

private:
    struct SNameHash
    {
        using is_transparent = void;
        size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
    };
    typedef std::unordered_map<std::string, CDataBuffer*, SNameHash, std::equal_to<>> CFields;

    // Reads the items of a stored form into this empty object.
    bool ReadItems(const IReadDataStream& stream);
    // Stores cell under name, replacing an existing field; takes the cell.
    void Insert(const char* name, CDataBuffer* cell);

    CFields fields;
};

} // namespace Orvel::Serialization
