#pragma once

#include <cstdint>

#include "Orvel/Serialization/DataCell.h"
#include "Orvel/Serialization/DataHolder.h"
#include "Orvel/Serialization/Serializable.h"

namespace Orvel::Serialization
{

class CMemDataObject;

// One typed value cell of a memory data object: a copy of a scalar, a text or a
// byte block, or a nested memory data object recording an object written into
// the field. Scalars are held in little-endian byte order.
//
// Stored form (Serialize / DeSerialize): "type" (int, the tag below) and "value"
// (the held bytes, or for a nested object the nested memory data object's own
// stored form).
class CDataBuffer : public virtual IDataHolder, public virtual ISerializable
{
public:
    // Kind tags, as stored under "type": eEmpty (-1), eObject (0), eBool (1),
    // eInt (2), eFloat (3), eDouble (4), eString (5), eData (6).
    using EType = DataCell::EType;
    using enum DataCell::EType;

    // The class GUID string of CDataBuffer (registered with the object factory
    // as itself only).
    static constexpr const char* ClassGuid = "{5B1D2E8A-3C47-4F6B-9A0E-7D2C4B8F1A63}";

    // Cells nested deeper than this in a stored form are refused when it is
    // written and when it is read.
    static constexpr int32_t MaxNestingDepth = 256;

    CDataBuffer();
    CDataBuffer(const CDataBuffer&) = delete;
    CDataBuffer& operator=(const CDataBuffer&) = delete;
    ~CDataBuffer() override;

    // Comparisons with a candidate value; false whenever the kind (and for
    // scalars the size) does not match. NaN on either side counts as equal for
    // floats and doubles.
    virtual bool EqualsData(const uint8_t* data, int32_t size) const;
    virtual bool EqualsString(const char* text) const;
    virtual bool EqualsDouble(const double& value) const;
    virtual bool EqualsFloat(const float& value) const;
    virtual bool EqualsInt(const int32_t& value) const;
    virtual bool EqualsBool(const bool& value) const;
    virtual const char* GetClassId() const;

    // IConstDataHolder
    bool GetObject(IDeSerialize& object) const override;
    bool GetData(uint8_t*& data, uint32_t& size) const override;
    bool GetString(char*& text) const override;
    bool GetDouble(double& value) const override;
    bool GetFloat(float& value) const override;
    bool GetInt(int32_t& value) const override;
    bool GetBool(bool& value) const override;

    // IDataHolder. SetData refuses (false, cell unchanged) a negative size or a
    // null pointer with a non-zero size.
    bool SetObject(const ISerialize& object) override;
    bool SetData(const uint8_t* data, int32_t size) override;
    bool SetString(const char* text) override;
    bool SetDouble(const double& value) override;
    bool SetFloat(const float& value) override;
    bool SetInt(const int32_t& value) override;
    bool SetBool(const bool& value) override;

    // ISerialize / IDeSerialize. A write fails when any part of it fails, the
    // fields of a nested object included; a cell nested deeper than
    // MaxNestingDepth in the stored form writes nothing and fails. A failed read leaves the cell empty
    // (tag -1).
    bool Serialize(IWriteDataStream& stream) const override;
    bool DeSerialize(const IReadDataStream& stream) override;

    int32_t GetType() const { return cell.type; }
    uint64_t GetSize() const { return cell.size; }
    // The held nested memory data object (tag 0), else null.
    const CMemDataObject* GetNestedObject() const;

private:
    // Reads the stored tag and content without touching the cell; on success
    // nested (tag 0) or bytes and count (other tags) receive the content, owned
    // by the caller.
    static bool ReadContent(const IReadDataStream& stream, int32_t& storedType, CMemDataObject*& nested,
                            uint8_t*& bytes, uint32_t& count);

    DataCell::TContent<CMemDataObject> cell;
};

} // namespace Orvel::Serialization
