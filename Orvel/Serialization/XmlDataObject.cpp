#include "Orvel/Serialization/XmlDataObject.h"

#include <cstdio>
#include <cstring>
#include <mutex>
#include <new>
#include <sstream>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>

#include <tinyxml.h>

#include "Orvel/Core/TextCopy.h"
#include "Orvel/Serialization/Base64.h"
#include "Orvel/Serialization/FileReplacement.h"
#include "Orvel/Serialization/NumberText.h"
#include "Orvel/Serialization/XmlInputCheck.h"

namespace Orvel::Serialization
{

namespace
{

const char* const TypedTagObject = "OBJECT";
const char* const TypedTagData = "DATA";
const char* const TypedTagString = "STRING";
const char* const TypedTagBool = "BOOL";
const char* const TypedTagInt = "INTEGER";
const char* const TypedTagFloat = "FLOAT";
const char* const TypedTagDouble = "DOUBLE";
const char* const TypedNameAttribute = "name";

// A level with up to this many element children is searched one child after
// the other; a search that goes further builds the level's field index.
constexpr int32_t LinearSearchLimit = 32;

// Each element's user-data pointer counts the changes that streams made: its
// lower half those of the element's children, its upper half those of the
// attributes "name" of its children, on which typed-element lookups depend.
constexpr unsigned ChangeCountHalfBits = sizeof(uintptr_t) * 4;
constexpr uintptr_t ChildChangeMask = (uintptr_t(1) << ChangeCountHalfBits) - 1;

uintptr_t ChangeCount(const TiXmlNode* node)
{
    return reinterpret_cast<uintptr_t>(node->GetUserData());
}

void CountChildChange(TiXmlNode* node)
{
    const uintptr_t count = ChangeCount(node);
    node->SetUserData(reinterpret_cast<void*>((count & ~ChildChangeMask) | ((count + 1) & ChildChangeMask)));
}

void CountNameChange(TiXmlNode* node)
{
    node->SetUserData(reinterpret_cast<void*>(ChangeCount(node) + (uintptr_t(1) << ChangeCountHalfBits)));
}

// The name under which a child element is found: its tag, or by typed-element
// lookups its attribute "name" (null without one).
const char* FieldNameOf(const TiXmlElement* child, bool typed)
{
    return typed ? child->Attribute(TypedNameAttribute) : child->Value();
}

// Texts are read back exactly as stored: leading, trailing and repeated white
// space is kept. The switch is global to the XML library; it is set once,
// before the first document of the module exists.
void KeepWhiteSpace()
{
    static std::once_flag once;
    std::call_once(once, [] { TiXmlBase::SetCondenseWhiteSpace(false); });
}

const bool whiteSpaceKeptAtLoad = (KeepWhiteSpace(), true);

// Whether the library prints the byte as itself in a text or attribute value
// (it escapes markup characters and control characters).
bool IsPrintedAsItself(uint8_t c)
{
    return c >= 32 && c != '&' && c != '<' && c != '>' && c != '"' && c != '\'';
}

// Whether a value, printed with the library's escapes, reads back as the same
// bytes. The parser of a UTF-8 document takes a byte from 0xC2 up as the start
// of a multi-byte sequence and copies the bytes that follow it as they stand:
// an 8-bit text such as Latin-1 "Caf\xE9" would swallow the end tag (or the
// closing quote) behind it, and a lead byte in front of an escape would take
// the escape apart. Valid UTF-8 always reads back unchanged.
bool ReadsBackUnchanged(const char* text)
{
    const size_t length = std::strlen(text);
    for (size_t i = 0; i < length;)
    {
        const size_t n = XmlUtf8SequenceLength(static_cast<uint8_t>(text[i]));
        if (n > length - i)
            return false;
        for (size_t k = 1; k < n; ++k)
        {
            if (!IsPrintedAsItself(static_cast<uint8_t>(text[i + k])))
                return false;
        }
        i += n;
    }
    return true;
}

// Whether an element text would be lost: before looking for text the parser
// skips white space and the byte order mark (with the two non-characters
// U+FFFE and U+FFFF), and keeps no text node when a tag follows. A text of
// ASCII white space only reads back empty by design; one that holds a byte
// order mark is written as a CDATA section instead (the two non-characters
// are refused before, as XML cannot hold them).
bool IsSkippedBeforeText(const char* text)
{
    bool mark = false;
    for (const char* p = text; *p;)
    {
        const auto u = [p](int i) { return static_cast<uint8_t>(p[i]); };
        if (u(0) == 0xEF &&
            ((u(1) == 0xBB && u(2) == 0xBF) || (u(1) == 0xBF && (u(2) == 0xBE || u(2) == 0xBF))))
        {
            mark = true;
            p += 3;
        }
        else if (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\v' || *p == '\f' || *p == '\r')
            ++p;
        else
            return false;
    }
    return mark;
}

// Whether the text holds a character that XML 1.0 cannot hold, even as a
// character reference: a control character other than tab, line feed and
// carriage return, or U+FFFE or U+FFFF. Strict parsers refuse the document.
bool HoldsCharacterXmlCannotHold(const char* text)
{
    for (const char* p = text; *p; ++p)
    {
        const auto u = [p](int i) { return static_cast<uint8_t>(p[i]); };
        if (u(0) < 0x20 && u(0) != '\t' && u(0) != '\n' && u(0) != '\r')
            return true;
        if (u(0) == 0xEF && u(1) == 0xBF && (u(2) == 0xBE || u(2) == 0xBF))
            return true;
    }
    return false;
}

// The code point of the UTF-8 sequence at p (NUL-terminated) and its length;
// false when no valid sequence starts there (an overlong form, a surrogate or a
// value beyond U+10FFFF included).
bool DecodeUtf8(const char* p, uint32_t& c, size_t& n)
{
    const uint8_t lead = static_cast<uint8_t>(p[0]);
    if (lead < 0x80)
    {
        c = lead;
        n = 1;
        return true;
    }
    if (lead >= 0xC2 && lead <= 0xDF)
    {
        n = 2;
        c = lead & 0x1Fu;
    }
    else if (lead >= 0xE0 && lead <= 0xEF)
    {
        n = 3;
        c = lead & 0x0Fu;
    }
    else if (lead >= 0xF0 && lead <= 0xF4)
    {
        n = 4;
        c = lead & 0x07u;
    }
    else
        return false;
    for (size_t k = 1; k < n; ++k)
    {
        const uint8_t next = static_cast<uint8_t>(p[k]);
        if ((next & 0xC0) != 0x80)
            return false;
        c = (c << 6) | (next & 0x3Fu);
    }
    if ((n == 3 && c < 0x800) || (n == 4 && (c < 0x10000 || c > 0x10FFFF)) || (c >= 0xD800 && c <= 0xDFFF))
        return false;
    return true;
}

// XML 1.0's NameStartChar and NameChar, without the colon (a name with one is
// read as namespaced).
bool IsNameStartCodePoint(uint32_t c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || (c >= 0xC0 && c <= 0xD6) ||
           (c >= 0xD8 && c <= 0xF6) || (c >= 0xF8 && c <= 0x2FF) || (c >= 0x370 && c <= 0x37D) ||
           (c >= 0x37F && c <= 0x1FFF) || (c >= 0x200C && c <= 0x200D) || (c >= 0x2070 && c <= 0x218F) ||
           (c >= 0x2C00 && c <= 0x2FEF) || (c >= 0x3001 && c <= 0xD7FF) || (c >= 0xF900 && c <= 0xFDCF) ||
           (c >= 0xFDF0 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0xEFFFF);
}

bool IsNameCodePoint(uint32_t c)
{
    return IsNameStartCodePoint(c) || (c >= '0' && c <= '9') || c == '-' || c == '.' || c == 0xB7 ||
           (c >= 0x300 && c <= 0x36F) || (c >= 0x203F && c <= 0x2040);
}

// The file form of the document: TinyXML's printing (four spaces of
// indentation per level, one node per line, an element whose only child is a
// text on one line), except that a CDATA section stays where its text is, as
// a plain text does: on a line of its own it would read back with the line
// break and indentation around it in every other parser.
void Indent(std::string& out, int depth)
{
    for (int i = 0; i < depth; ++i)
        out += "    ";
}

void PrintText(const TiXmlText& text, std::string& out)
{
    if (text.CDATA())
    {
        out += "<![CDATA[";
        out += text.Value();
        out += "]]>";
        return;
    }
    TIXML_STRING encoded;
    TiXmlBase::EncodeString(text.ValueTStr(), &encoded);
    out += encoded;
}

void PrintNode(const TiXmlNode& node, int depth, std::string& out)
{
    if (const TiXmlElement* element = node.ToElement())
    {
        Indent(out, depth);
        out += '<';
        out += element->Value();
        for (const TiXmlAttribute* attribute = element->FirstAttribute(); attribute;
             attribute = attribute->Next())
        {
            TIXML_STRING printed;
            attribute->Print(nullptr, depth, &printed);
            out += ' ';
            out += printed;
        }
        const TiXmlNode* first = element->FirstChild();
        if (!first)
            out += " />";
        else if (first == element->LastChild() && first->ToText())
        {
            out += '>';
            PrintText(*first->ToText(), out);
            out += "</";
            out += element->Value();
            out += '>';
        }
        else
        {
            out += '>';
            for (const TiXmlNode* child = first; child; child = child->NextSibling())
            {
                if (const TiXmlText* text = child->ToText())
                    PrintText(*text, out);
                else
                {
                    out += '\n';
                    PrintNode(*child, depth + 1, out);
                }
            }
            out += '\n';
            Indent(out, depth);
            out += "</";
            out += element->Value();
            out += '>';
        }
    }
    else if (const TiXmlText* text = node.ToText())
        PrintText(*text, out);
    else if (const TiXmlComment* comment = node.ToComment())
    {
        Indent(out, depth);
        out += "<!--";
        out += comment->Value();
        out += "-->";
    }
    else if (const TiXmlUnknown* unknown = node.ToUnknown())
    {
        Indent(out, depth);
        out += '<';
        out += unknown->Value();
        out += '>';
    }
    else if (const TiXmlDeclaration* declaration = node.ToDeclaration())
    {
        TIXML_STRING printed;
        declaration->Print(nullptr, depth, &printed);
        out += printed;
    }
}

// Whether a printed document loads again: the input check and the size limit
// of the loads (stopAfterRoot as for LoadFromText).
bool LoadsAgain(std::string_view text, bool stopAfterRoot)
{
    size_t rootEnd = 0;
    return text.size() <= SXmlInputLimits::MaxBytes && CheckXmlInput(text, stopAfterRoot, rootEnd) &&
           rootEnd != 0;
}

// Whether a CDATA section can hold the text: the parser copies its bytes one by
// one up to "]]>"; a carriage return would not survive the line-end
// translation of a file.
bool FitsInCData(const char* text)
{
    return std::strstr(text, "]]>") == nullptr && std::strchr(text, '\r') == nullptr;
}

} // namespace

// ---- field index -------------------------------------------------------------

// The field elements of one level by name, in document order. The keys point
// at the names held by the elements themselves.
struct CXmlBaseDataObject::SFieldIndex
{
    struct SFields
    {
        TiXmlElement* first;
        TiXmlElement* last;
    };

    // For each name the first and the last element of that name.
    std::unordered_map<std::string_view, SFields> byName;
    // For each element followed by others of its name: the next of them.
    std::unordered_map<const TiXmlElement*, TiXmlElement*> nextOfName;
    // Whether the elements are found by their attribute "name".
    bool typed = false;
    // The element's change count that this index matches.
    uintptr_t changeCount = 0;

    explicit SFieldIndex(bool typed) : typed(typed) {}

    TiXmlElement* Find(const char* name) const
    {
        const auto found = byName.find(std::string_view(name));
        return found == byName.end() ? nullptr : found->second.first;
    }

    void Append(const char* name, TiXmlElement* field)
    {
        const auto [fields, inserted] = byName.try_emplace(std::string_view(name), SFields{field, field});
        if (!inserted)
        {
            nextOfName.emplace(fields->second.last, field);
            fields->second.last = field;
        }
    }

    // Takes out the first element of the name (field), which is about to be
    // deleted; false when the index did not hold it so.
    bool RemoveFirst(const char* name, const TiXmlElement* field)
    {
        const auto fields = byName.find(std::string_view(name));
        if (fields == byName.end() || fields->second.first != field)
            return false;
        const auto next = nextOfName.find(field);
        if (next == nextOfName.end())
        {
            byName.erase(fields);
            return true;
        }
        // The next element of the name becomes the first, and its name the key.
        TiXmlElement* second = next->second;
        nextOfName.erase(next);
        auto entry = byName.extract(fields);
        entry.key() = std::string_view(FieldNameOf(second, typed));
        entry.mapped().first = second;
        byName.insert(std::move(entry));
        return true;
    }
};

// ---- CXmlBaseDataObject ----------------------------------------------------

CXmlBaseDataObject::CXmlBaseDataObject(TiXmlElement* element, int32_t mode) : element(element), mode(mode) {}

CXmlBaseDataObject::CXmlBaseDataObject(CXmlBaseDataObject& level, int32_t mode)
    : element(level.element), mode(mode)
{
}

CXmlBaseDataObject::~CXmlBaseDataObject() = default;

void CXmlBaseDataObject::SetElement(TiXmlElement* newElement)
{
    element = newElement;
    index.reset();
}

const char* CXmlBaseDataObject::FieldName(const TiXmlElement* child) const
{
    return FieldNameOf(child, mode == TypedElements);
}

uintptr_t CXmlBaseDataObject::IndexedChangeCount() const
{
    const uintptr_t count = ChangeCount(element);
    return mode == TypedElements ? count : (count & ChildChangeMask);
}

CXmlBaseDataObject::SFieldIndex* CXmlBaseDataObject::CurrentIndex() const
{
    if (index && index->changeCount != IndexedChangeCount())
        index.reset();
    return index.get();
}

bool CXmlBaseDataObject::BuildIndex() const
{
    try
    {
        auto built = std::make_unique<SFieldIndex>(mode == TypedElements);
        for (TiXmlElement* child = element->FirstChildElement(); child; child = child->NextSiblingElement())
        {
            if (const char* name = FieldName(child))
                built->Append(name, child);
        }
        built->changeCount = IndexedChangeCount();
        index = std::move(built);
        return true;
    }
    catch (const std::bad_alloc&)
    {
        // Lookups go on child by child.
        index.reset();
        return false;
    }
}

void CXmlBaseDataObject::FieldAppended(TiXmlElement* field)
{
    SFieldIndex* current = CurrentIndex();
    CountChildChange(element);
    if (!current)
        return;
    const char* name = FieldName(field);
    try
    {
        if (name)
            current->Append(name, field);
        current->changeCount = IndexedChangeCount();
    }
    catch (const std::bad_alloc&)
    {
        index.reset();
    }
}

void CXmlBaseDataObject::RemoveFirstField(TiXmlElement* field, const char* name)
{
    SFieldIndex* current = CurrentIndex();
    CountChildChange(element);
    if (!current)
        return;
    try
    {
        if (current->RemoveFirst(name, field))
        {
            current->changeCount = IndexedChangeCount();
            return;
        }
    }
    catch (const std::bad_alloc&)
    {
    }
    index.reset();
}

void CXmlBaseDataObject::AttributeChanged(const char* attributeName)
{
    // Typed-element lookups over the parent level find this element by it.
    TiXmlNode* parent = element->Parent();
    if (parent && std::strcmp(attributeName, TypedNameAttribute) == 0)
        CountNameChange(parent);
}

bool CXmlBaseDataObject::IsValidXmlName(const char* name)
{
    if (!name || !*name)
        return false;
    // The parser skips the byte order mark as white space in front of a tag
    // name: the end tag would not match.
    if (std::strncmp(name, "\xEF\xBB\xBF", 3) == 0)
        return false;
    for (const char* p = name; *p;)
    {
        uint32_t c = 0;
        size_t n = 0;
        if (!DecodeUtf8(p, c, n) || !(p == name ? IsNameStartCodePoint(c) : IsNameCodePoint(c)))
            return false;
        p += n;
    }
    return true;
}

TiXmlElement* CXmlBaseDataObject::FindField(const char* name) const
{
    if (!element || !name)
        return nullptr;
    if (const SFieldIndex* current = CurrentIndex())
        return current->Find(name);
    int32_t searched = 0;
    for (TiXmlElement* child = element->FirstChildElement(); child; child = child->NextSiblingElement())
    {
        if (++searched == LinearSearchLimit + 1 && BuildIndex())
            return index->Find(name);
        const char* fieldName = FieldName(child);
        if (fieldName && std::strcmp(fieldName, name) == 0)
            return child;
    }
    return nullptr;
}

const char* CXmlBaseDataObject::FieldText(const char* name) const
{
    if (!element || !name)
        return nullptr;
    if (mode == Attributes)
        return element->Attribute(name);
    const TiXmlElement* field = FindField(name);
    if (!field)
        return nullptr;
    const TiXmlNode* first = field->FirstChild();
    return (first && first->ToText()) ? first->Value() : nullptr;
}

bool CXmlBaseDataObject::HasField(const char* name) const
{
    if (!element || !name)
        return false;
    if (mode == Attributes && element->Attribute(name))
        return true;
    return FindField(name) != nullptr;
}

bool CXmlBaseDataObject::RemoveField(const char* name)
{
    if (!element)
        return false;
    if (!name)
        return true;
    if (mode == Attributes && element->Attribute(name))
    {
        element->RemoveAttribute(name);
        AttributeChanged(name);
    }
    if (TiXmlElement* field = FindField(name))
    {
        RemoveFirstField(field, name);
        element->RemoveChild(field);
    }
    return true;
}

void CXmlBaseDataObject::Clear()
{
    if (!element)
        return;
    element->Clear();
    index.reset();
    CountChildChange(element);
    if (mode == Attributes)
    {
        if (element->Attribute(TypedNameAttribute))
            AttributeChanged(TypedNameAttribute);
        while (const TiXmlAttribute* attribute = element->FirstAttribute())
        {
            const std::string attributeName(attribute->Name());
            element->RemoveAttribute(attributeName.c_str());
        }
    }
}

bool CXmlBaseDataObject::CanWrite(const char* name, bool isAttribute) const
{
    if (!element || !name)
        return false;
    // In typed-element mode the name is an attribute value, else a tag or an
    // attribute name. The input check before parsing refuses an attribute name
    // that begins with a byte from 128 up (the parser may take it for white
    // space).
    if (mode == TypedElements)
    {
        if (!ReadsBackUnchanged(name) || HoldsCharacterXmlCannotHold(name))
            return false;
    }
    else if (!IsValidXmlName(name) || (isAttribute && static_cast<uint8_t>(name[0]) >= 0x80))
        return false;
    if (!isAttribute)
        return ElementLevel() < SXmlInputLimits::MaxDepth;
    if (element->Attribute(name))
        return true;
    int32_t attributes = 0;
    for (const TiXmlAttribute* a = element->FirstAttribute(); a; a = a->Next())
        ++attributes;
    return attributes < SXmlInputLimits::MaxAttributes;
}

int32_t CXmlBaseDataObject::ElementLevel() const
{
    int32_t level = 0;
    for (const TiXmlNode* node = element; node && node->ToElement(); node = node->Parent())
        ++level;
    return level;
}

void CXmlBaseDataObject::AppendValue(const char* name, const char* typedTag, const char* text)
{
    if (mode == Attributes)
    {
        element->SetAttribute(name, text);
        AttributeChanged(name);
        return;
    }
    TiXmlElement* field = new TiXmlElement(mode == TypedElements ? typedTag : name);
    if (mode == TypedElements)
        field->SetAttribute(TypedNameAttribute, name);
    TiXmlText* value = new TiXmlText(text);
    // A text that would not read back as printed goes into a CDATA section,
    // whose bytes the parser takes as they stand.
    if (!ReadsBackUnchanged(text) || IsSkippedBeforeText(text))
        value->SetCDATA(true);
    field->LinkEndChild(value);
    element->LinkEndChild(field);
    FieldAppended(field);
}

bool CXmlBaseDataObject::WriteValue(const char* name, const char* typedTag, const char* text)
{
    const bool storable =
        !HoldsCharacterXmlCannotHold(text) &&
        (mode == Attributes ? ReadsBackUnchanged(text)
                            : (ReadsBackUnchanged(text) && !IsSkippedBeforeText(text)) || FitsInCData(text));
    if (!CanWrite(name, mode == Attributes) || !storable)
        return false;
    RemoveField(name);
    AppendValue(name, typedTag, text);
    return true;
}

// ---- writes ----------------------------------------------------------------

bool CXmlBaseDataObject::WriteObject(const char* name, const ISerialize& object)
{
    if (!CanWrite(name, false))
        return false;
    RemoveField(name);
    TiXmlElement* field = new TiXmlElement(mode == TypedElements ? TypedTagObject : name);
    if (mode == TypedElements)
        field->SetAttribute(TypedNameAttribute, name);
    element->LinkEndChild(field);
    FieldAppended(field);
    CXmlBaseDataObject nested(field, mode);
    return object.Serialize(nested);
}

bool CXmlBaseDataObject::WriteData(const char* name, const uint8_t* data, uint32_t size)
{
    if (!CanWrite(name, mode == Attributes) || (size != 0 && !data))
        return false;
    char* text = EncodeBase64(data, size);
    const bool result = WriteValue(name, TypedTagData, text);
    delete[] text;
    return result;
}

bool CXmlBaseDataObject::WriteString(const char* name, const char* text)
{
    return WriteValue(name, TypedTagString, text ? text : "");
}

bool CXmlBaseDataObject::WriteDouble(const char* name, const double& value)
{
    if (!element)
        return false;
    const std::string text = FormatDoubleText(value);
    if (mode == TypedElements)
        return WriteValue(name, TypedTagDouble, text.c_str());
    return WriteString(name, text.c_str());
}

bool CXmlBaseDataObject::WriteFloat(const char* name, const float& value)
{
    if (!element)
        return false;
    const std::string text = FormatFloatText(value);
    if (mode == TypedElements)
        return WriteValue(name, TypedTagFloat, text.c_str());
    return WriteString(name, text.c_str());
}

bool CXmlBaseDataObject::WriteInt(const char* name, const int32_t& value)
{
    if (!element)
        return false;
    const std::string text = FormatIntText(value);
    if (mode == TypedElements)
        return WriteValue(name, TypedTagInt, text.c_str());
    return WriteString(name, text.c_str());
}

bool CXmlBaseDataObject::WriteBool(const char* name, const bool& value)
{
    if (!element)
        return false;
    const std::string text = FormatBoolText(value);
    if (mode == TypedElements)
        return WriteValue(name, TypedTagBool, text.c_str());
    return WriteString(name, text.c_str());
}

// ---- reads -----------------------------------------------------------------

bool CXmlBaseDataObject::ReadObject(const char* name, IDeSerialize& object) const
{
    TiXmlElement* field = FindField(name);
    if (!field)
        return false;
    const CXmlBaseDataObject nested(field, mode);
    return object.DeSerialize(nested);
}

bool CXmlBaseDataObject::ReadData(const char* name, uint8_t*& data, uint32_t& size) const
{
    if (!HasField(name))
        return false;
    const char* text = FieldText(name);
    if (!text)
    {
        data = nullptr;
        return true;
    }
    uint32_t decodedSize = 0;
    uint8_t* decoded = DecodeBase64(text, decodedSize);
    if (!decoded)
        return false;
    data = decoded;
    size = decodedSize;
    return true;
}

bool CXmlBaseDataObject::ReadString(const char* name, char*& text) const
{
    if (!HasField(name))
        return false;
    const char* stored = FieldText(name);
    text = Core::NewTextCopy(stored ? stored : "");
    return true;
}

bool CXmlBaseDataObject::ReadDouble(const char* name, double& value) const
{
    const char* text = FieldText(name);
    return text && ParseDoubleText(text, value);
}

bool CXmlBaseDataObject::ReadFloat(const char* name, float& value) const
{
    const char* text = FieldText(name);
    return text && ParseFloatText(text, value);
}

bool CXmlBaseDataObject::ReadInt(const char* name, int32_t& value) const
{
    const char* text = FieldText(name);
    return text && ParseIntText(text, value);
}

bool CXmlBaseDataObject::ReadBool(const char* name, bool& value) const
{
    const char* text = FieldText(name);
    return text && ParseBoolText(text, value);
}

// ---- CXmlDocHolder ---------------------------------------------------------

CXmlDocHolder::CXmlDocHolder(const char* rootName) : document(std::make_unique<TiXmlDocument>())
{
    KeepWhiteSpace();
    document->LinkEndChild(new TiXmlDeclaration("1.0", "utf-8", ""));
    document->LinkEndChild(new TiXmlElement(rootName ? rootName : ""));
}

CXmlDocHolder::~CXmlDocHolder() = default;

void CXmlDocHolder::ResetDocument()
{
    document = std::make_unique<TiXmlDocument>();
}

// ---- CXmlDataObject --------------------------------------------------------

CXmlDataObject::CXmlDataObject(const char* rootName) : CXmlDocHolder(rootName), CXmlBaseDataObject(nullptr, 0)
{
    // A root that could not be read back is not offered for writing.
    if (IsValidXmlName(rootName))
        SetElement(MutableDocument().FirstChildElement());
}

CXmlDataObject::~CXmlDataObject() = default;

bool CXmlDataObject::ParseDocument(std::string_view text, bool stopAfterRoot)
{
    byteOrderMark = text.substr(0, 3) == "\xEF\xBB\xBF";
    size_t rootEnd = 0;
    if (!CheckXmlInput(text, stopAfterRoot, rootEnd) || rootEnd == 0)
        return false;
    TiXmlDocument& document = MutableDocument();
    try
    {
        const std::string parsed(stopAfterRoot ? text.substr(0, rootEnd) : text);
        document.Parse(parsed.c_str(), nullptr, TIXML_DEFAULT_ENCODING);
    }
    catch (const std::bad_alloc&)
    {
        ResetDocument();
        return false;
    }
    if (document.Error())
    {
        ResetDocument();
        return false;
    }
    TiXmlElement* root = document.FirstChildElement();
    if (!root)
        return false;
    SetElement(root);
    return true;
}

bool CXmlDataObject::LoadFile(const char* path)
{
    SetElement(nullptr);
    ResetDocument();
    if (!path)
        return false;
    std::FILE* file = std::fopen(path, "rb");
    if (!file)
        return false;
    std::string content;
    char chunk[16384];
    bool tooLarge = false;
    for (;;)
    {
        const size_t n = std::fread(chunk, 1, sizeof(chunk), file);
        if (n == 0)
            break;
        if (content.size() + n > SXmlInputLimits::MaxBytes)
        {
            tooLarge = true;
            break;
        }
        content.append(chunk, n);
    }
    const bool readError = std::ferror(file) != 0;
    std::fclose(file);
    if (tooLarge || readError)
        return false;

    // As the library reads files: the text ends at the first NUL, and CR LF and
    // lone CR become LF.
    std::string text;
    text.reserve(content.size());
    for (size_t i = 0; i < content.size() && content[i] != '\0'; ++i)
    {
        if (content[i] == '\r')
        {
            text += '\n';
            if (i + 1 < content.size() && content[i + 1] == '\n')
                ++i;
        }
        else
            text += content[i];
    }
    return ParseDocument(text, false);
}

bool CXmlDataObject::SaveFile(const char* path)
{
    if (!path || !*path || !GetElement())
        return false;
    std::string printed;
    try
    {
        for (const TiXmlNode* node = GetDocument().FirstChild(); node; node = node->NextSibling())
        {
            PrintNode(*node, 0, printed);
            printed += '\n';
        }
        if (!LoadsAgain(printed, false))
            return false;
        std::string content = byteOrderMark ? "\xEF\xBB\xBF" : "";
#ifdef _WIN32
        // The platform's text line ends, which loads read back as line feeds.
        content.reserve(content.size() + printed.size() + printed.size() / 8);
        for (const char c : printed)
        {
            if (c == '\n')
                content += '\r';
            content += c;
        }
#else
        content += printed;
#endif
        if (content.size() > SXmlInputLimits::MaxBytes)
            return false;
        return ReplaceFileContent(path, content);
    }
    catch (const std::bad_alloc&)
    {
        return false;
    }
}

bool CXmlDataObject::SaveToText(char*& text)
{
    if (!GetElement())
        return false;
    std::ostringstream stream;
    for (const TiXmlNode* node = GetDocument().FirstChild(); node; node = node->NextSibling())
    {
        stream << *node;
        if (node->ToElement())
            break;
    }
    if (!stream)
        return false;
    const std::string printed = stream.str();
    if (!LoadsAgain(printed, true))
        return false;
    text = Core::NewTextCopy(printed.data(), printed.size());
    return true;
}

bool CXmlDataObject::LoadFromText(const char* buffer, int32_t length)
{
    SetElement(nullptr);
    ResetDocument();
    if (!buffer || length <= 0)
        return false;
    std::string_view text(buffer, static_cast<size_t>(length));
    const size_t nul = text.find('\0');
    if (nul != std::string_view::npos)
        text = text.substr(0, nul);
    if (text.size() > SXmlInputLimits::MaxBytes)
        return false;
    return ParseDocument(text, true);
}

} // namespace Orvel::Serialization
