/*
 * Fields sit in a map keyed by name, with a vector of names beside it for the write order. Put is
 * where both gain an entry, while RemoveField and Clear take entries out of both, so the two stay
 * in step. Writes ask Failing first and then go through Put; typed reads go through Get, which
 * wants name and kind to match. An object becomes a nested stream of its own, so WriteObject and
 * ReadObject recurse level by level through the object's Serialize and DeSerialize.
 */
#pragma once

// A small in-memory stream of typed named fields for the serializer tests.
// Reads of an absent field or of another kind fail and leave outputs
// untouched; writes replace a field of the same name. It records the order in
// which fields were written, and can be told to fail the writes of one name.

#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Orvel/Serialization/DataStream.h"

namespace OrvelTest
{

class CFieldStream : public virtual Orvel::Serialization::IReadWriteDataStream
{
public:
    enum class Kind
    {
        Object,
        Data,
        String,
        Double,
        Float,
        Int,
        Bool
    };

    // One struct serves all kinds, and kind decides which member is meaningful. The unique_ptr
    // makes a Field, and with it the whole stream, movable but not copyable.
    struct Field
    {
        Kind kind = Kind::Int;
        std::string text;  // string and data contents
        double number = 0; // double, float, int and bool contents
        std::unique_ptr<CFieldStream> nested;
    };

    bool HasField(const char* name) const { return m_fields.count(name) != 0; }
    // Removing an absent name also returns true. Put removes before it appends, so a name stands
    // in m_order at most once and the search can stop at the first match.
    bool RemoveField(const char* name)
    {
        m_fields.erase(name);
        for (auto it = m_order.begin(); it != m_order.end(); ++it)
        {
            if (*it == name)
            {
                // The erase invalidates the iterator, so the loop must be left right after it.
                m_order.erase(it);
                break;
            }
        }
        return true;
    }
    // The failing name and the count of object reads survive a Clear.
    void Clear()
    {
        m_fields.clear();
        m_order.clear();
    }

    int GetFieldCount() const { return static_cast<int>(m_fields.size()); }
    const std::vector<std::string>& GetOrder() const { return m_order; }
    // The pointer stays valid while other fields are added, since map nodes don't move, but not
    // past a rewrite or removal of this field.
    const Field* Find(const char* name) const
    {
        auto it = m_fields.find(name);
        return it == m_fields.end() ? nullptr : &it->second;
    }
    // Returns null both for an absent field and for one that holds no object.
    CFieldStream* GetNested(const char* name)
    {
        auto it = m_fields.find(name);
        return it == m_fields.end() ? nullptr : it->second.nested.get();
    }
    // Adds an empty nested level (for building inputs by hand).
    CFieldStream& AddNested(const char* name)
    {
        Field& field = Put(name, Kind::Object);
        field.nested = std::make_unique<CFieldStream>();
        return *field.nested;
    }

    // Holds one name at a time, and for this level alone: nested streams have their own failing
    // name.
    void FailWritesOf(const char* name) { m_failingName = name; }
    int GetObjectReads() const { return m_objectReads; }

    // reading
    bool ReadObject(const char* name, Orvel::Serialization::IDeSerialize& object) const override
    {
        const Field* field = Get(name, Kind::Object);
        if (field == nullptr)
            return false;
        // Counted before the object reads itself, so a DeSerialize that fails still counts, while
        // an absent field doesn't.
        ++m_objectReads;
        return object.DeSerialize(*field->nested);
    }
    bool ReadData(const char* name, uint8_t*& data, uint32_t& size) const override
    {
        const Field* field = Get(name, Kind::Data);
        if (field == nullptr)
            return false;
        // The caller owns the array and frees it with delete[]. The spare byte is neither filled
        // nor counted: 3 stored bytes give an array of 4 and a size of 3.
        data = new uint8_t[field->text.size() + 1];
        std::memcpy(data, field->text.data(), field->text.size());
        size = static_cast<uint32_t>(field->text.size());
        return true;
    }
    bool ReadString(const char* name, char*& text) const override
    {
        const Field* field = Get(name, Kind::String);
        if (field == nullptr)
            return false;
        text = new char[field->text.size() + 1];
        std::memcpy(text, field->text.c_str(), field->text.size() + 1);
        return true;
    }
    bool ReadDouble(const char* name, double& value) const override
    {
        return ReadNumber(name, Kind::Double, value);
    }
    bool ReadFloat(const char* name, float& value) const override
    {
        return ReadNumber(name, Kind::Float, value);
    }
    bool ReadInt(const char* name, int32_t& value) const override
    {
        return ReadNumber(name, Kind::Int, value);
    }
    bool ReadBool(const char* name, bool& value) const override
    {
        const Field* field = Get(name, Kind::Bool);
        if (field == nullptr)
            return false;
        value = field->number != 0;
        return true;
    }

    // writing
    bool WriteObject(const char* name, const Orvel::Serialization::ISerialize& object) override
    {
        if (Failing(name))
            return false;
        // The field is in place before the object is serialized, so it stays, perhaps half filled,
        // when Serialize returns false.
        CFieldStream& nested = AddNested(name);
        return object.Serialize(nested);
    }
    bool WriteData(const char* name, const uint8_t* data, uint32_t size) override
    {
        if (Failing(name))
            return false;
        Put(name, Kind::Data).text.assign(reinterpret_cast<const char*>(data), size);
        return true;
    }
    bool WriteString(const char* name, const char* text) override
    {
        if (Failing(name))
            return false;
        // Null is stored as an empty text, so a later read can't tell the two apart.
        Put(name, Kind::String).text = text ? text : "";
        return true;
    }
    bool WriteDouble(const char* name, const double& value) override
    {
        return WriteNumber(name, Kind::Double, value);
    }
    bool WriteFloat(const char* name, const float& value) override
    {
        return WriteNumber(name, Kind::Float, value);
    }
    bool WriteInt(const char* name, const int32_t& value) override
    {
        return WriteNumber(name, Kind::Int, value);
    }
    bool WriteBool(const char* name, const bool& value) override
    {
        return WriteNumber(name, Kind::Bool, value ? 1.0 : 0.0);
    }

private:
    const Field* Get(const char* name, Kind kind) const
    {
        if (name == nullptr)
            return nullptr;
        const Field* field = Find(name);
        return field != nullptr && field->kind == kind ? field : nullptr;
    }
    template <class T> bool ReadNumber(const char* name, Kind kind, T& value) const
    {
        const Field* field = Get(name, kind);
        if (field == nullptr)
            return false;
        value = static_cast<T>(field->number);
        return true;
    }
    // A double holds every int32_t and float value exactly, so one number member serves all scalar
    // kinds without loss.
    bool WriteNumber(const char* name, Kind kind, double value)
    {
        if (Failing(name))
            return false;
        Put(name, kind).number = value;
        return true;
    }
    bool Failing(const char* name) const { return name == nullptr || m_failingName == name; }
    Field& Put(const char* name, Kind kind)
    {
        // Dropping the old field first clears its contents and moves a rewritten name to the end
        // of the order: writing a, b, a leaves b, a.
        RemoveField(name);
        m_order.push_back(name);
        Field& field = m_fields[name];
        field.kind = kind;
        return field;
    }

    std::map<std::string, Field> m_fields;
    std::vector<std::string> m_order;
    // A C string can't contain a zero character, so this start value matches no name until
    // FailWritesOf is called.
    std::string m_failingName = std::string(1, '\0');
    mutable int m_objectReads = 0;
};

} // namespace OrvelTest
