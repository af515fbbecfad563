#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

// A check of XML input before it reaches the TinyXML parser. The parser
// recurses once per element level, reads past the end of its buffer when the
// text ends inside a multi-byte UTF-8 sequence, and spends time quadratic in the
// number of attributes of one element. Documents read from files and state
// chunks are untrusted, so each one is first walked here the way the parser
// walks it, without recursion, and refused when it is too deep, too large, or
// holds anything that the parser could read differently from this walk.
//
// Everything the XML data object writes passes; so do comments, processing
// instructions, a document type line, CDATA sections, a byte order mark,
// attributes in single or double quotes, and 8-bit (non-UTF-8) text wherever
// the parser reads it byte by byte (in a CDATA section, and everywhere in a
// document whose declaration names another encoding or that has neither a
// declaration nor a byte order mark).

namespace Orvel::Serialization
{

// How many bytes the parser's character reader takes at once in UTF-8 mode:
// a lead byte takes its whole sequence, every other byte is one character.
constexpr size_t XmlUtf8SequenceLength(uint8_t c)
{
    if (c >= 0xC2 && c <= 0xDF)
        return 2;
    if (c >= 0xE0 && c <= 0xEF)
        return 3;
    if (c >= 0xF0 && c <= 0xF4)
        return 4;
    return 1;
}

struct SXmlInputLimits
{
    // Element nesting levels.
    static constexpr int32_t MaxDepth = 256;
    // Elements, attributes, texts, comments and other nodes of one document.
    static constexpr size_t MaxNodes = 1000000;
    // Attributes of one element.
    static constexpr int32_t MaxAttributes = 1024;
    // Bytes of one document.
    static constexpr size_t MaxBytes = 64u * 1024u * 1024u;
};

// Checks the text up to its first NUL. stopAfterRoot: the walk ends with the
// first element of the document (what follows it is not looked at). rootEnd
// receives the offset just past the end of that element, or 0 when the text
// has none. Returns false when the text must not be handed to the parser
// (rootEnd is then 0).
bool CheckXmlInput(std::string_view text, bool stopAfterRoot, size_t& rootEnd);

} // namespace Orvel::Serialization
