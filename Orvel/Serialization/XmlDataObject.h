#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "Orvel/Serialization/DataStream.h"

class TiXmlDocument;
class TiXmlElement;

namespace Orvel::Serialization
{

// The stream of named fields over one element of a TinyXML document (not owned).
// Three layouts of the fields exist:
//
//   NamedElements (0): each field is a child element tagged with the field name;
//                      a value is the element's one text child.
//   TypedElements (1): each field is a child element "OBJECT", "DATA", "STRING",
//                      "BOOL", "INTEGER", "FLOAT" or "DOUBLE" whose attribute
//                      "name" holds the field name.
//   Attributes    (2): a value is an attribute of this level's element, a
//                      nested object a child element tagged with the field name.
//
// Values are stored as text in the classic "C" form: ints in decimal, bools as
// "1" / "0", floats with 11 and doubles with 17 significant digits, byte blocks
// in Base64. A nested level has the layout of its parent.
//
// A stream without an element (after a failed load) fails every operation.
// Writes that would give a document that cannot be loaded again, or that other
// XML parsers refuse, fail and change nothing: a name that is not an XML name
// (UTF-8; a name start character, then name characters, as XML 1.0 defines
// them, without ":"; an attribute name begins with an ASCII letter or "_"), a
// text that holds a character XML 1.0 cannot hold (the controls other than tab,
// line feed and carriage return, U+FFFE, U+FFFF), an element deeper than the
// loads accept (SXmlInputLimits::MaxDepth levels, the root being level 1), and
// in attribute mode an attribute beyond SXmlInputLimits::MaxAttributes.
//
// A text is written as it stands (the library escapes markup) whenever the
// parser reads that back as the same bytes: always for ASCII and UTF-8. An
// 8-bit text that it would misread (a byte from 0xC2 to 0xF4 is taken for the
// start of a UTF-8 sequence, so Latin-1 "Caf\xE9" would swallow its end tag) is
// written as a CDATA section instead, whose bytes the parser copies unchanged;
// when that cannot hold it either (it contains "]]>" or a carriage return), and
// for attribute values, the write fails. Reads of a value that cannot be
// parsed, or of Base64 that cannot be decoded, fail and leave the outputs
// untouched.
//
// A field is the first child element of that name in document order. On a
// level with many fields the stream finds them through an index (field name ->
// field elements in document order) that it builds on demand and keeps up to
// date through its own writes, so that reading or writing n fields of one level
// costs time in proportion to n, not to n squared. Several streams may work on
// one element: each counts the changes it makes in the user-data pointer of the
// element (and of the element's parent when it changes an attribute "name"),
// and an index that no longer matches that count is dropped. The user-data
// pointers of the elements are therefore reserved for this class; changes to
// the tree made directly through the library while a stream is in use are not
// seen by its index: the document of a CXmlDataObject is therefore handed out
// read-only, and other streams over it are made from the object itself. Reads
// may build the index, so one stream is not to be read from several threads at
// the same time.
class CXmlBaseDataObject : public virtual IReadWriteDataStream
{
public:
    enum EMode : int32_t
    {
        NamedElements = 0,
        TypedElements = 1,
        Attributes = 2
    };

    CXmlBaseDataObject(TiXmlElement* element, int32_t mode);
    // A stream over the element of level (null when it has none), in mode.
    CXmlBaseDataObject(CXmlBaseDataObject& level, int32_t mode);
    CXmlBaseDataObject(const CXmlBaseDataObject&) = delete;
    CXmlBaseDataObject& operator=(const CXmlBaseDataObject&) = delete;
    ~CXmlBaseDataObject() override;

    virtual bool HasField(const char* name) const;
    // Removes the first field of that name with everything below it; true also
    // when there was none, false only without an element.
    virtual bool RemoveField(const char* name);
    // Removes every child node (and in attribute mode every attribute).
    virtual void Clear();

    // IReadDataStream
    bool ReadObject(const char* name, IDeSerialize& object) const override;
    // A field without text gives null data (size untouched) and true.
    bool ReadData(const char* name, uint8_t*& data, uint32_t& size) const override;
    // A field without text gives the empty text.
    bool ReadString(const char* name, char*& text) const override;
    bool ReadDouble(const char* name, double& value) const override;
    bool ReadFloat(const char* name, float& value) const override;
    bool ReadInt(const char* name, int32_t& value) const override;
    // Only the numbers 0 and 1 are bools.
    bool ReadBool(const char* name, bool& value) const override;

    // IWriteDataStream. WriteObject returns the object's own result; its field
    // stays even when that is false.
    bool WriteObject(const char* name, const ISerialize& object) override;
    bool WriteData(const char* name, const uint8_t* data, uint32_t size) override;
    bool WriteString(const char* name, const char* text) override;
    bool WriteDouble(const char* name, const double& value) override;
    bool WriteFloat(const char* name, const float& value) override;
    bool WriteInt(const char* name, const int32_t& value) override;
    bool WriteBool(const char* name, const bool& value) override;

    const TiXmlElement* GetElement() const { return element; }
    int32_t GetMode() const { return mode; }

    // Whether name can be a tag or attribute name of a document that loads again.
    static bool IsValidXmlName(const char* name);

protected:
    void SetElement(TiXmlElement* newElement);

private:
    struct SFieldIndex;

    TiXmlElement* FindField(const char* name) const;
    // The name under which a child element is found: its tag, or in typed-element
    // mode its attribute "name" (null without one).
    const char* FieldName(const TiXmlElement* child) const;
    // The element's change count that the index of this stream's mode depends on.
    uintptr_t IndexedChangeCount() const;
    // The index when it still matches the element's children, else null.
    SFieldIndex* CurrentIndex() const;
    bool BuildIndex() const;
    // Bookkeeping after a field element was appended to the element / before the
    // first field element of that name is removed from it.
    void FieldAppended(TiXmlElement* field);
    void RemoveFirstField(TiXmlElement* field, const char* name);
    // Bookkeeping after an attribute of the element changed (attribute mode).
    void AttributeChanged(const char* attributeName);
    // The text of a field, or null when it has none.
    const char* FieldText(const char* name) const;
    // Whether name can be written as a field name; isAttribute: as the name of an
    // attribute of this level's element, else of a child element.
    bool CanWrite(const char* name, bool isAttribute) const;
    // The level of the element in its tree (1 for an element without parent
    // element).
    int32_t ElementLevel() const;
    // Appends a value element (or sets the attribute) holding text; the old
    // field has been removed.
    void AppendValue(const char* name, const char* typedTag, const char* text);
    bool WriteValue(const char* name, const char* typedTag, const char* text);

    TiXmlElement* element;
    int32_t mode;
    // Built on demand by lookups; null for small levels.
    mutable std::unique_ptr<SFieldIndex> index;
};

// Owns one TinyXML document: a declaration (version "1.0", encoding "utf-8")
// followed by one root element.
class CXmlDocHolder
{
public:
    explicit CXmlDocHolder(const char* rootName);
    CXmlDocHolder(const CXmlDocHolder&) = delete;
    CXmlDocHolder& operator=(const CXmlDocHolder&) = delete;
    virtual ~CXmlDocHolder();

    const TiXmlDocument& GetDocument() const { return *document; }

protected:
    // Changes go through the streams over the document only (their field
    // indexes see no other change).
    TiXmlDocument& MutableDocument() { return *document; }
    // Replaces the document with a new, empty one.
    void ResetDocument();

private:
    std::unique_ptr<TiXmlDocument> document;
};

// The stream over a whole XML document in named-element mode, bound to its root
// element, that loads and saves the document. Used for the settings and preset
// files and for the plug-in state kept by the host.
//
// A load replaces the document; the root keeps whatever tag the loaded text
// has. A load that fails leaves the object without an element: every read and
// write then fails until a later load succeeds. Loads refuse documents that are
// malformed, truncated, nested more than 256 levels deep or larger than 64 MiB.
class CXmlDataObject : public CXmlDocHolder, public CXmlBaseDataObject
{
public:
    explicit CXmlDataObject(const char* rootName);
    ~CXmlDataObject() override;

    bool LoadFile(const char* path);
    // Writes the document indented, one element per line, with the platform's
    // text line ends; an element whose only child is a text (a CDATA section
    // included) is one line, so that no parser reads indentation into a text.
    // A byte order mark comes first when the loaded text began with one. The
    // file is written beside the target under a new temporary name that no
    // other file has, then put in its place: a failed save leaves an existing
    // file as it was. A symbolic link is written through to its target; an
    // existing file keeps its permissions, and one without write permission
    // (read-only) is not replaced. Where the system cannot replace a file in
    // one step (Windows), the old file steps aside under another new name until
    // the new one is in place. False without a root element, and when the
    // document would not load again (more nodes or bytes than loads accept).
    bool SaveFile(const char* path);
    // The compact text of the document (declaration and root, no white space
    // between nodes), NUL-terminated, in a new array (delete[] by the caller).
    // False when that text would not load again.
    bool SaveToText(char*& text);
    // Reads the document from the first length characters of buffer, up to the
    // end of its root element.
    bool LoadFromText(const char* buffer, int32_t length);

private:
    // Parses text into the emptied document and binds the root; false (and no
    // element) when the text is refused or does not parse. stopAfterRoot: only
    // the text up to the end of the first element is parsed.
    bool ParseDocument(std::string_view text, bool stopAfterRoot);

    // Whether the loaded text began with a byte order mark.
    bool byteOrderMark = false;
};

} // namespace Orvel::Serialization
