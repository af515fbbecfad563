/*
 * Keeps a table from element names to attribute lists, so that a name can stand for a base type
 * plus default values. Define takes new definitions and hands first-time names to AddDefinition,
 * which checks base_type before storing. Resolve merges a stored list into an element's own
 * attributes, where the element's values win. Serialize and DeSerialize carry the table through a
 * data stream under numbered items, with the name kept inside each item.
 */
#include "Orvel/SkinEngine/DefineParser.h"

#include <memory>

#include "Orvel/Serialization/DataStream.h"
#include "Orvel/Serialization/NamedAttributesSerializer.h"
#include "Orvel/Serialization/NamedValue.h"

namespace Orvel::SkinEngine
{

namespace
{
const char* const kBaseType = "base_type";
// Stored counts above this are refused as damaged.
const int32_t kMaxStoredItems = 1 << 20;
} // namespace

CDefineParser::CDefineParser(Core::IMessageLog* log) : m_log(log) {}

CDefineParser::~CDefineParser() = default;

void CDefineParser::Log(uint32_t kind, const Core::CCharString& text) const
{
    if (m_log)
        m_log->LogMessage(kind, text.GetText(), 0);
}

void CDefineParser::Define(const char* name, const Containers::IConstNamedAttributes& attributes)
{
    auto found = m_definitions.find(Core::CCharString(name));
    if (found == m_definitions.end())
    {
        // A first definition must pass the base_type checks there, so a refused name stays
        // undefined.
        AddDefinition(name, attributes);
        return;
    }
    Containers::CNamedAttributes copy(attributes);
    *found->second = copy;
    Core::CCharString text(name);
    text.Append(": this element has already been defined. The new definition overrides the previous one.");
    Log(Core::IMessageLog::eWarning, text);
}

void CDefineParser::AddDefinition(const char* name, const Containers::IConstNamedAttributes& attributes)
{
    const char* base = attributes.GetAttribute(kBaseType);
    if (!base)
    {
        Core::CCharString text(name);
        text.Append(": invalid definition, the mandatory 'base_type' attribute is not defined");
        Log(Core::IMessageLog::eError, text);
        return;
    }
    // Wrapping base in a string compares the text, not the two pointers. Only direct
    // self-reference is caught: "a" based on "a" is refused, while "a" based on "b" is stored
    // whatever "b" is.
    if (Core::CCharString(base) == name)
    {
        Core::CCharString text(name);
        text.Append(": base_type cannot be the same as the defined element name.");
        Log(Core::IMessageLog::eError, text);
        return;
    }
    // Called directly for a name already present, this replaces the old list without the warning
    // that Define gives.
    m_definitions[Core::CCharString(name)] = std::make_unique<Containers::CNamedAttributes>(attributes);
}

void CDefineParser::Undefine(const char* name)
{
    m_definitions.erase(Core::CCharString(name));
}

const char* CDefineParser::Resolve(const char* name, Containers::INamedAttributes& attributes) const
{
    auto found = m_definitions.find(Core::CCharString(name));
    if (found == m_definitions.end())
        return nullptr;
    const Containers::CNamedAttributes& definition = *found->second;
    std::unique_ptr<Containers::TIConstValueIterator<const char*>> names(definition.CreateNameIterator());
    std::unique_ptr<Containers::TIConstValueIterator<const char*>> values(definition.CreateValueIterator());
    // Names and values are paired by position, so both iterators must walk the list in the same
    // order.
    for (names->MoveFirst(), values->MoveFirst(); !names->IsEnd() && !values->IsEnd();
         names->MoveNext(), values->MoveNext())
    {
        // With a definition of base_type "Button" and width "10", an element that has width "20"
        // keeps 20 and gains base_type "Button". Only one level is merged; if "Button" is itself
        // defined, that takes another call.
        if (!attributes.GetAttribute(names->GetCurrent()))
            attributes.SetAttribute(names->GetCurrent(), values->GetCurrent());
    }
    return definition.GetAttribute(kBaseType);
}

const char* CDefineParser::GetBaseType(const char* name) const
{
    auto found = m_definitions.find(Core::CCharString(name));
    return found == m_definitions.end() ? nullptr : found->second->GetAttribute(kBaseType);
}

bool CDefineParser::IsDefined(const char* name) const
{
    return m_definitions.find(Core::CCharString(name)) != m_definitions.end();
}

void CDefineParser::Clear()
{
    m_definitions.clear();
}

bool CDefineParser::Serialize(Serialization::IWriteDataStream& stream) const
{
    bool ok = stream.WriteInt("itemsCount", static_cast<int32_t>(m_definitions.size()));
    int32_t index = 0;
    for (const auto& entry : m_definitions)
    {
        Serialization::CSerializableNamedAttributes value(entry.second.get());
        Serialization::TSerializableNamedPointer<Serialization::CSerializableNamedAttributes> item(
            entry.first.GetText(), &value);
        Core::CCharString key;
        key.Format("item%d", index++);
        // The write stands before "&& ok" so that the remaining items are still written after a
        // failure; the result stays false.
        ok = stream.WriteObject(key.GetText(), item) && ok;
    }
    return ok;
}

bool CDefineParser::DeSerialize(const Serialization::IReadDataStream& stream)
{
    // The old definitions go before anything is read, so a failed read does not bring them back.
    // If item1 of three cannot be read, item0 stays defined.
    Clear();
    int32_t count = 0;
    if (!stream.ReadInt("itemsCount", count))
        return false;
    if (count < 0 || count > kMaxStoredItems)
        return false;
    for (int32_t i = 0; i < count; ++i)
    {
        auto attributes = std::make_unique<Containers::CNamedAttributes>();
        Serialization::CSerializableNamedAttributes value(attributes.get());
        Serialization::TSerializableNamedPointer<Serialization::CSerializableNamedAttributes> item(nullptr,
                                                                                                   &value);
        Core::CCharString key;
        key.Format("item%d", i);
        if (!stream.ReadObject(key.GetText(), item))
            return false;
        // The list is handed over only after a successful read. When a name is repeated, the later
        // item wins.
        m_definitions[item.GetName()] = std::move(attributes);
    }
    return true;
}

} // namespace Orvel::SkinEngine
