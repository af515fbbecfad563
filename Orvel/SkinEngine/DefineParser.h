#pragma once

#include <memory>
#include <unordered_map>

#include "Orvel/Containers/NamedAttributes.h"
#include "Orvel/Core/CharString.h"
#include "Orvel/Core/MessageLog.h"
#include "Orvel/Serialization/Serializable.h"

namespace Orvel::SkinEngine
{

// The definitions of one parse: a defined element name stands for its base
// type ("base_type") with default attribute values. Names are compared
// exactly (case-sensitive).
class CDefineParser : public virtual Serialization::ISerializable
{
public:
    // Messages go to 'log' (not owned); null reports nothing.
    explicit CDefineParser(Core::IMessageLog* log);
    CDefineParser(const CDefineParser&) = delete;
    CDefineParser& operator=(const CDefineParser&) = delete;
    ~CDefineParser() override;

    // Defines 'name' from the attribute list; a name already defined gets the
    // new list in place of the old one (with a warning).
    virtual void Define(const char* name, const Containers::IConstNamedAttributes& attributes);
    // Stores a first definition: refused (with an error) without "base_type"
    // or when "base_type" is the name itself.
    virtual void AddDefinition(const char* name, const Containers::IConstNamedAttributes& attributes);

    // Removes the definition of 'name' when there is one.
    void Undefine(const char* name);
    // For a defined name: adds to 'attributes' every attribute of the
    // definition that the list lacks and returns the definition's base type
    // (null when it has none). Null for a name that is not defined.
    const char* Resolve(const char* name, Containers::INamedAttributes& attributes) const;
    // The base type of a defined name; null when undefined or without one.
    const char* GetBaseType(const char* name) const;
    bool IsDefined(const char* name) const;
    // Removes every definition.
    void Clear();
    int GetDefinitionCount() const { return static_cast<int>(m_definitions.size()); }

    // "itemsCount", then "item0", "item1", ...: named pointers holding "name"
    // and the attribute list under "value".
    bool Serialize(Serialization::IWriteDataStream& stream) const override;
    // Replaces the store by the stored definitions; stops with false at the
    // first item that cannot be read.
    bool DeSerialize(const Serialization::IReadDataStream& stream) override;

private:
    void Log(uint32_t kind, const Core::CCharString& text) const;

    Core::IMessageLog* m_log;
    std::unordered_map<Core::CCharString, std::unique_ptr<Containers::CNamedAttributes>> m_definitions;
};

} // namespace Orvel::SkinEngine
