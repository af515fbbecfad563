#pragma once

#include <cstdint>

#include "Orvel/Serialization/DataCell.h"
#include "Orvel/Serialization/Serializable.h"

namespace Orvel::Serialization
{

class CIncrementalMemDataObject;

// One typed cell of an undo snapshot: a bool, an int, a float, a double, a text,
// a block of bytes, or a nested snapshot for a field that holds an object. Cells
// are shared between consecutive snapshots through reference-counted holders
// (Orvel/Core/SharedDataHolder.h), so a cell is never changed once written; the
// comparisons tell whether a value about to be written equals the cell of the
// previous snapshot. Always destroyed as itself.
class CIncrementalDataBuffer final
{
public:
    // Kind tags: eEmpty (-1), eObject (0), eBool (1), eInt (2), eFloat (3),
    // eDouble (4), eString (5), eData (6).
    using EType = DataCell::EType;
    using enum DataCell::EType;

    CIncrementalDataBuffer();
    CIncrementalDataBuffer(const CIncrementalDataBuffer&) = delete;
    CIncrementalDataBuffer& operator=(const CIncrementalDataBuffer&) = delete;
    ~CIncrementalDataBuffer();

    // Reads: false (output untouched) when the cell holds another kind. Texts and
    // byte blocks are handed out as new arrays owned by the caller (delete[]).
    virtual bool GetObject(IDeSerialize& object) const;
    virtual bool GetData(uint8_t*& data, uint32_t& size) const;
    virtual bool GetString(char*& text) const;
    virtual bool GetDouble(double& value) const;
    virtual bool GetFloat(float& value) const;
    virtual bool GetInt(int32_t& value) const;
    virtual bool GetBool(bool& value) const;

    // Records object in a new nested snapshot written against the nested
    // snapshot of previous (the same field's cell in the previous snapshot, or
    // null); identical receives whether every field written was shared. Returns
    // the object's Serialize result.
    virtual bool SetObject(const ISerialize& object, const CIncrementalDataBuffer* previous, bool& identical);
    // Refuses (false, cell unchanged) a null pointer with a non-zero size.
    virtual bool SetData(const uint8_t* data, uint32_t size);
    virtual bool SetString(const char* text);
    virtual bool SetDouble(const double& value);
    virtual bool SetFloat(const float& value);
    virtual bool SetInt(const int32_t& value);
    virtual bool SetBool(const bool& value);

    // Comparisons with a candidate value; false when the kind differs. Floats and
    // doubles are equal when they are the same bit for bit or both NaN (a NaN
    // against a number, or -0 against +0, is unequal); two empty byte blocks are
    // equal.
    virtual bool IsEqual(const uint8_t* data, uint32_t size) const;
    virtual bool IsEqual(const char* text) const;
    virtual bool IsEqual(const double& value) const;
    virtual bool IsEqual(const float& value) const;
    virtual bool IsEqual(const int32_t& value) const;
    virtual bool IsEqual(const bool& value) const;

    // The nested snapshot (kind 0), else null.
    CIncrementalMemDataObject* GetNestedObject() const;
    // Releases the content; the kind stays.
    void Free();

    int32_t GetType() const { return cell.type; }
    uint64_t GetSize() const { return cell.size; }

private:
    DataCell::TContent<CIncrementalMemDataObject> cell;
};

} // namespace Orvel::Serialization
