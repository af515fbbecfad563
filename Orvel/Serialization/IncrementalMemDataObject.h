#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "Orvel/Core/SharedDataHolder.h"
#include "Orvel/Serialization/DataStream.h"
#include "Orvel/Serialization/IncrementalDataBuffer.h"

namespace Orvel::Serialization
{

// An undo snapshot: an in-memory stream of named fields written against the
// previous snapshot. A field whose kind and value equal those of the same-named
// field of the previous snapshot is not copied: both snapshots refer to one
// shared cell. While being written the snapshot keeps track of whether it is
// identical to the previous one.
//
// Unlike the other streams, a field written with WriteObject is absent when the
// object's Serialize fails. Writes with a null name, and WriteData with a null
// pointer and a non-zero size, return false and change nothing.
class CIncrementalMemDataObject : public virtual IReadWriteDataStream
{
public:
    typedef Orvel::Core::TSharedDataHolder<CIncrementalDataBuffer> CHolder;

    // previous is never owned; it is only used while this snapshot is written.
    explicit CIncrementalMemDataObject(const CIncrementalMemDataObject* previous);
    CIncrementalMemDataObject(const CIncrementalMemDataObject&) = delete;
    CIncrementalMemDataObject& operator=(const CIncrementalMemDataObject&) = delete;
    ~CIncrementalMemDataObject() override;

    virtual bool HasField(const char* name) const;
    // Releases every field's reference and clears the identical flag.
    virtual void Clear();
    // True in every case.
    virtual bool RemoveField(const char* name);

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

    const CIncrementalMemDataObject* GetPrevious() const { return previous; }
    void SetPrevious(const CIncrementalMemDataObject* snapshot) { previous = snapshot; }
    // True when this snapshot has a previous one, every field written into it was
    // shared with the previous one and it holds as many fields as the previous
    // one (a field that is no longer written is a change too).
    bool IsIdentical() const { return identical && (!previous || fields.size() == previous->fields.size()); }
    void SetIdentical(bool value) { identical = value; }

    // The holder of a field (shared with other snapshots), or null.
    const CHolder* GetFieldHolder(const char* name) const;
    int32_t GetFieldsCount() const { return static_cast<int32_t>(fields.size()); }

private:
    struct SNameHash
    {
        using is_transparent = void;
        size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
    };
    typedef std::unordered_map<std::string, CHolder*, SNameHash, std::equal_to<>> CFields;

    CHolder* FindHolder(const char* name) const;
    const CIncrementalDataBuffer* FindCell(const char* name) const;
    CHolder* FindPreviousHolder(const char* name) const;
    template <class E, class S> bool WriteCell(const char* name, const E& isEqual, const S& store);

    const CIncrementalMemDataObject* previous;
    CFields fields;
    bool identical;
};

} // namespace Orvel::Serialization
