#include "Orvel/Serialization/XmlInputCheck.h"

#include <cstring>
#include <vector>

namespace Orvel::Serialization
{

namespace
{

class CXmlInputWalk
{
public:
    explicit CXmlInputWalk(std::string_view text)
        : text(text), pos(0), nodes(0), utf8(false), encodingKnown(false)
    {
    }

    bool Run(bool stopAfterRoot, size_t& rootEnd);

private:
    struct SName
    {
        size_t offset;
        size_t length;
    };

    static bool IsSpace(uint8_t c)
    {
        return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
    }
    static bool IsAsciiLetter(uint8_t c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
    // The parser takes every byte from 127 up as a letter; 127 is refused here.
    static bool IsNameStart(uint8_t c) { return IsAsciiLetter(c) || c == '_' || c >= 0x80; }
    static bool IsNameChar(uint8_t c)
    {
        return IsNameStart(c) || (c >= '0' && c <= '9') || c == '-' || c == '.' || c == ':';
    }
    // How many bytes the parser's character reader takes at once: in UTF-8 mode
    // a lead byte takes its whole sequence; otherwise every byte is one character.
    size_t SequenceLength(uint8_t c) const { return utf8 ? XmlUtf8SequenceLength(c) : 1; }

    bool AtEnd() const { return pos >= text.size(); }
    uint8_t Byte(size_t at) const { return at < text.size() ? static_cast<uint8_t>(text[at]) : 0; }
    bool At(const char* s) const
    {
        const size_t n = std::strlen(s);
        return text.size() - pos >= n && std::memcmp(text.data() + pos, s, n) == 0;
    }
    bool AtIgnoringCase(const char* s) const
    {
        const size_t n = std::strlen(s);
        if (text.size() - pos < n)
            return false;
        for (size_t i = 0; i < n; ++i)
        {
            uint8_t a = Byte(pos + i), b = static_cast<uint8_t>(s[i]);
            if (a >= 'A' && a <= 'Z')
                a = static_cast<uint8_t>(a - 'A' + 'a');
            if (b >= 'A' && b <= 'Z')
                b = static_cast<uint8_t>(b - 'A' + 'a');
            if (a != b)
                return false;
        }
        return true;
    }
    void SkipSpaces()
    {
        while (!AtEnd() && IsSpace(Byte(pos)))
            ++pos;
    }
    void SkipName()
    {
        while (!AtEnd() && IsNameChar(Byte(pos)))
            ++pos;
    }
    // Moves past the next occurrence of s at or after from; false when none.
    bool SkipPast(size_t from, const char* s)
    {
        if (from > text.size())
            return false;
        const size_t found = text.find(s, from);
        if (found == std::string_view::npos)
            return false;
        pos = found + std::strlen(s);
        return true;
    }
    bool CountNode() { return ++nodes <= SXmlInputLimits::MaxNodes; }

    // A run read by the parser's character reader up to terminator (text up to
    // "<", an attribute value up to its quote): no multi-byte sequence may reach
    // the terminator or the end, where the reader would step over it. The walk
    // steps from sequence to sequence as the reader does: a byte taken in by a
    // lead byte is never a lead byte itself (stepping byte by byte refused
    // texts that the data object writes, such as "\xE9n\xE3t"). Moves to the
    // terminator.
    bool SkipRun(char terminator)
    {
        for (size_t i = pos; i < text.size();)
        {
            const char c = text[i];
            if (c == terminator)
            {
                pos = i;
                return true;
            }
            const size_t n = SequenceLength(static_cast<uint8_t>(c));
            for (size_t k = 1; k < n; ++k)
            {
                if (i + k >= text.size() || text[i + k] == terminator)
                    return false;
            }
            i += n;
        }
        return false;
    }

    // name = "value" or name = 'value' (pos at the name); value receives the
    // value's text as it stands (entities not decoded).
    bool Attribute(std::string_view* value = nullptr)
    {
        SkipName();
        SkipSpaces();
        if (Byte(pos) != '=')
            return false;
        ++pos;
        SkipSpaces();
        const char quote = static_cast<char>(Byte(pos));
        if (quote != '"' && quote != '\'')
            return false;
        ++pos;
        const size_t valueStart = pos;
        if (!SkipRun(quote))
            return false;
        if (value)
            *value = text.substr(valueStart, pos - valueStart);
        ++pos;
        return CountNode();
    }

    // The parser reads the document in UTF-8 mode from a byte order mark or from
    // its first declaration whose encoding is absent, empty or begins with
    // "UTF-8" or "UTF8" (any case); another encoding gives its byte-per-character
    // mode, and so does a document that has neither (yet). An encoding that holds
    // an entity counts as UTF-8: this walk does not decode it.
    void DecideEncoding(std::string_view encoding)
    {
        if (encodingKnown)
            return;
        encodingKnown = true;
        const auto startsWith = [&](const char* prefix)
        {
            const size_t n = std::strlen(prefix);
            if (encoding.size() < n)
                return false;
            for (size_t i = 0; i < n; ++i)
            {
                uint8_t c = static_cast<uint8_t>(encoding[i]);
                if (c >= 'A' && c <= 'Z')
                    c = static_cast<uint8_t>(c - 'A' + 'a');
                if (c != static_cast<uint8_t>(prefix[i]))
                    return false;
            }
            return true;
        };
        utf8 = encoding.empty() || encoding.find('&') != std::string_view::npos || startsWith("utf-8") ||
               startsWith("utf8");
    }

    // "<?xml" with version, encoding and standalone attributes, then "?>".
    bool Declaration()
    {
        pos += 5;
        std::string_view encoding;
        for (;;)
        {
            if (Byte(pos) == '>')
            {
                ++pos;
                DecideEncoding(encoding);
                return CountNode();
            }
            SkipSpaces();
            if (AtEnd() || Byte(pos) >= 0x80)
                return false;
            if (At("?>"))
            {
                pos += 2;
                DecideEncoding(encoding);
                return CountNode();
            }
            const size_t nameStart = pos;
            SkipName();
            const std::string_view name = text.substr(nameStart, pos - nameStart);
            if (name != "version" && name != "encoding" && name != "standalone")
                return false;
            pos = nameStart;
            std::string_view value;
            if (!Attribute(&value))
                return false;
            // The parser decodes the values of a declaration, and the library
            // writes them back unescaped between double quotes: an entity or a
            // quote there would give a saved document that does not load.
            if (value.find_first_of("&\"'") != std::string_view::npos)
                return false;
            if (name == "encoding")
                encoding = value;
        }
    }

    // A node that the parser reads up to the next ">".
    bool Unknown() { return SkipPast(pos + 1, ">") && CountNode(); }

    // A start tag (pos at "<"); sets selfClosed.
    bool StartTag(std::vector<SName>& open, bool& selfClosed)
    {
        if (!CountNode())
            return false;
        ++pos;
        const size_t nameStart = pos;
        SkipName();
        const size_t nameLength = pos - nameStart;
        if (open.size() + 1 > static_cast<size_t>(SXmlInputLimits::MaxDepth))
            return false;
        int32_t attributes = 0;
        for (;;)
        {
            SkipSpaces();
            if (AtEnd())
                return false;
            const uint8_t c = Byte(pos);
            // The parser may take such a byte for white space (a byte order mark,
            // or a locale's space character) where this walk would not.
            if (c >= 0x80)
                return false;
            if (c == '/')
            {
                if (Byte(pos + 1) != '>')
                    return false;
                pos += 2;
                selfClosed = true;
                return true;
            }
            if (c == '>')
            {
                ++pos;
                selfClosed = false;
                open.push_back({nameStart, nameLength});
                return true;
            }
            if (!IsNameStart(c) || ++attributes > SXmlInputLimits::MaxAttributes || !Attribute())
                return false;
        }
    }

    // An element and its whole content (pos at its "<"), without recursion.
    bool Element()
    {
        std::vector<SName> open;
        bool selfClosed = false;
        if (!StartTag(open, selfClosed))
            return false;
        while (!open.empty())
        {
            SkipSpaces();
            if (AtEnd())
                return false;
            if (Byte(pos) != '<')
            {
                if (!SkipRun('<') || !CountNode())
                    return false;
                continue;
            }
            if (At("</"))
            {
                pos += 2;
                const SName& name = open.back();
                if (text.size() - pos < name.length ||
                    text.compare(pos, name.length, text.substr(name.offset, name.length)) != 0)
                    return false;
                pos += name.length;
                SkipSpaces();
                if (Byte(pos) != '>')
                    return false;
                ++pos;
                open.pop_back();
                continue;
            }
            if (AtIgnoringCase("<?xml"))
                return false;
            if (At("<!--"))
            {
                if (!SkipPast(pos + 4, "-->") || !CountNode())
                    return false;
                continue;
            }
            if (At("<![CDATA["))
            {
                if (!SkipPast(pos + 9, "]]>") || !CountNode())
                    return false;
                continue;
            }
            const uint8_t next = Byte(pos + 1);
            if (At("<!") || (!IsNameStart(next) && next != 0x7F))
            {
                if (!Unknown())
                    return false;
                continue;
            }
            if (next == 0x7F || !StartTag(open, selfClosed))
                return false;
        }
        return true;
    }

    std::string_view text;
    size_t pos;
    size_t nodes;
    // The parser's reading mode so far (see DecideEncoding).
    bool utf8;
    bool encodingKnown;
};

bool CXmlInputWalk::Run(bool stopAfterRoot, size_t& rootEnd)
{
    rootEnd = 0;
    if (text.size() > SXmlInputLimits::MaxBytes)
        return false;
    if (At("\xEF\xBB\xBF"))
    {
        pos = 3;
        utf8 = true;
        encodingKnown = true;
    }
    size_t firstRootEnd = 0;
    for (;;)
    {
        SkipSpaces();
        if (AtEnd())
            break;
        const uint8_t c = Byte(pos);
        if (c >= 0x80)
            return false;
        if (c != '<')
            break; // the parser stops at text outside the root as well
        if (AtIgnoringCase("<?xml"))
        {
            if (!At("<?xml") || !Declaration())
                return false;
            continue;
        }
        if (At("<!--"))
        {
            if (!SkipPast(pos + 4, "-->") || !CountNode())
                return false;
            continue;
        }
        if (At("<![CDATA["))
            return false;
        const uint8_t next = Byte(pos + 1);
        if (next == 0x7F)
            return false;
        if (At("<!") || !IsNameStart(next))
        {
            if (!Unknown())
                return false;
            continue;
        }
        if (!Element())
            return false;
        if (firstRootEnd == 0)
            firstRootEnd = pos;
        if (stopAfterRoot)
            break;
    }
    rootEnd = firstRootEnd;
    return true;
}

} // namespace

bool CheckXmlInput(std::string_view text, bool stopAfterRoot, size_t& rootEnd)
{
    const size_t nul = text.find('\0');
    if (nul != std::string_view::npos)
        text = text.substr(0, nul);
    CXmlInputWalk walk(text);
    return walk.Run(stopAfterRoot, rootEnd);
}

} // namespace Orvel::Serialization
