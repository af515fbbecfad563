#pragma once

#include "Orvel/Runtime/ObjectsFactory.h"
#include "Orvel/Serialization/DataStream.h"
#include "Orvel/Serialization/Serializable.h"

// Type-tagged fields: a polymorphic member is stored as a nested level holding
//   "isNull"  bool: whether the member is null;
//   "type"    string: the class GUID string of the member's class (not null only);
//   "content" object: the member's own fields (not null only).
// On reading, the object is recreated through the object factory for the
// interface that the reader expects, then reads its own content.

namespace Orvel::Serialization
{

// Writes a type-tagged field for an object (not owned, may be null). Usable
// as a vector element.
class CTypeSerializer : public virtual ISerialize
{
public:
    CTypeSerializer() : m_object(nullptr) {}
    explicit CTypeSerializer(const ITypeSerializable* object) : m_object(object) {}
    CTypeSerializer(const CTypeSerializer& other) : ISerialize(), m_object(other.m_object) {}
    CTypeSerializer& operator=(const CTypeSerializer& other)
    {
        m_object = other.m_object;
        return *this;
    }

    const ITypeSerializable* GetPointer() const { return m_object; }
    void SetPointer(const ITypeSerializable* object) { m_object = object; }

    bool Serialize(IWriteDataStream& stream) const override;

private:
    const ITypeSerializable* m_object;
};

// Reads a type-tagged field back as a new object seen through the interface
// I, which declares its InterfaceGuid (see Orvel/Runtime/ObjectsFactory.h) and
// derives from ITypeSerializable. The caller takes over the created object:
// the adapter never destroys an object it read successfully. Usable as a
// vector element (copies share the pointer).
template <class I> class TRuntimeDeSerializer : public virtual IDeSerialize
{
public:
    TRuntimeDeSerializer() : m_object(nullptr) {}
    TRuntimeDeSerializer(const TRuntimeDeSerializer& other) : IDeSerialize(), m_object(other.m_object) {}
    TRuntimeDeSerializer& operator=(const TRuntimeDeSerializer& other)
    {
        m_object = other.m_object;
        return *this;
    }

    static const char* GetInterfaceGuid() { return I::InterfaceGuid; }

    // The object created by the last DeSerialize (null for a stored null
    // member and after a failed read).
    I* GetPointer() const { return m_object; }
    // Hands the object over and forgets it.
    I* Detach()
    {
        I* object = m_object;
        m_object = nullptr;
        return object;
    }

    // A previously created object is not destroyed (the caller owns it).
    // False, with a null object, when "isNull" or "type" is absent, when no
    // class is registered under "type" for I, or when "content" cannot be read
    // (the half-built object is then destroyed).
    bool DeSerialize(const IReadDataStream& stream) override
    {
        m_object = nullptr;
        bool isNull = false;
        if (!stream.ReadBool("isNull", isNull))
            return false;
        if (isNull)
            return true;
        char* type = nullptr;
        if (!stream.ReadString("type", type))
            return false;
        void* created = nullptr;
        if (type != nullptr)
            created = Runtime::CObjectsFactory::GetInstance().Create(type, GetInterfaceGuid());
        delete[] type;
        if (created == nullptr)
            return false;
        I* object = static_cast<I*>(created);
        if (!stream.ReadObject("content", static_cast<IDeSerialize&>(*object)))
        {
            delete object;
            return false;
        }
        m_object = object;
        return true;
    }

private:
    I* m_object;
};

} // namespace Orvel::Serialization
