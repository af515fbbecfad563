/*
 * Reads attribute texts as numbers, colours, names, paths and wildcard matches, partly by scanning
 * them and partly through the C library. The number parsers return how many characters they
 * consumed, and ParseFloat and GetIntAttribute turn a count of 0 into their default. ParseDouble
 * relies on NumberLength to find where a number ends, then converts only that stretch of the text.
 * No function keeps state between calls, and a null text is an ordinary input that leads to the
 * fallback.
 */
#include "Orvel/SkinEngine/SkinStrings.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "Orvel/Core/CharString.h"

namespace Orvel::SkinEngine
{

namespace
{
bool IsCSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}
bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}
bool IsHexDigit(char c)
{
    return IsDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}
char Lower(char c)
{
    return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}
// Whether 'text' starts with the lower-case word, ignoring case.
bool StartsWithWord(const char* text, const char* word)
{
    // A text shorter than the word ends the loop at its NUL, which differs from every letter of
    // the word, so nothing is read past the end.
    for (; *word; ++text, ++word)
        if (Lower(*text) != *word)
            return false;
    return true;
}

// The length of the longest prefix of 'p' that strtod reads as a number
// after white space and sign; 0 when none.
size_t NumberLength(const char* p)
{
    const char* q = p;
    // "0x" opens a hexadecimal number only when a digit follows, directly or after a point. A bare
    // "0x" falls through to the decimal part, which reads the "0" and returns 1.
    if (q[0] == '0' && (q[1] == 'x' || q[1] == 'X') &&
        (IsHexDigit(q[2]) || (q[2] == '.' && IsHexDigit(q[3]))))
    {
        q += 2;
        while (IsHexDigit(*q))
            ++q;
        if (*q == '.')
            for (++q; IsHexDigit(*q);)
                ++q;
        if (*q == 'p' || *q == 'P')
        {
            const char* e = q + 1;
            if (*e == '+' || *e == '-')
                ++e;
            // The exponent counts only with at least one digit: "0x1p+4" gives 6, but "0x1p+"
            // gives 3.
            if (IsDigit(*e))
            {
                while (IsDigit(*e))
                    ++e;
                q = e;
            }
        }
        return size_t(q - p);
    }
    // The longer word must be tested first: "infinity" also starts with "inf" and would otherwise
    // give 3.
    if (StartsWithWord(q, "infinity"))
        return 8;
    if (StartsWithWord(q, "inf"))
        return 3;
    if (StartsWithWord(q, "nan"))
    {
        q += 3;
        if (*q == '(')
        {
            const char* e = q + 1;
            while (IsDigit(*e) || (*e >= 'a' && *e <= 'z') || (*e >= 'A' && *e <= 'Z') || *e == '_')
                ++e;
            // The bracketed part belongs to the number only when it is closed: "nan(1)" gives 6,
            // "nan(1" gives 3.
            if (*e == ')')
                q = e + 1;
        }
        return size_t(q - p);
    }
    bool digits = false;
    while (IsDigit(*q))
    {
        ++q;
        digits = true;
    }
    if (*q == '.')
    {
        ++q;
        while (IsDigit(*q))
        {
            ++q;
            digits = true;
        }
    }
    // A point alone is no number, while "5." and ".5" both give 2.
    if (!digits)
        return 0;
    if (*q == 'e' || *q == 'E')
    {
        const char* e = q + 1;
        if (*e == '+' || *e == '-')
            ++e;
        // As above, an exponent without digits is left out: "2e-3" gives 4, "2e" gives 1.
        if (IsDigit(*e))
        {
            while (IsDigit(*e))
                ++e;
            q = e;
        }
    }
    return size_t(q - p);
}
} // namespace

bool WildcardMatch(const char* text, const char* pattern)
{
    if (!text || !pattern)
        return false;
    // Greedy matching with one backtrack point: the last '*' seen.
    const char* star = nullptr;
    const char* resume = nullptr;
    while (*text)
    {
        // Tested before plain equality, so that a '*' in the pattern stays a wildcard even where
        // the text itself has a '*'.
        if (*pattern == '*')
        {
            star = pattern++;
            resume = text;
        }
        else if (*pattern == *text)
        {
            ++pattern;
            ++text;
        }
        else if (star)
        {
            // Lets the last '*' swallow one more character and tries again behind it. With "abab"
            // and "*ab", the first "ab" matches but text remains, so the retry goes on from
            // position 1, then 2, where the match reaches the end.
            pattern = star + 1;
            text = ++resume;
        }
        else
            return false;
    }
    // The text is used up, so only stars, which can match nothing, may remain.
    while (*pattern == '*')
        ++pattern;
    return *pattern == 0;
}

bool HasWildcard(const char* text)
{
    return text && std::strchr(text, '*') != nullptr;
}

int32_t FindLastPercentSign(const char* text)
{
    if (!text)
        return -1;
    const char* found = std::strrchr(text, '%');
    return found ? int32_t(found - text) : -1;
}

int32_t FindChar(const char* text, char c)
{
    if (!text)
        return -1;
    const char* found = std::strchr(text, c);
    return found ? int32_t(found - text) : -1;
}

int32_t GetTextLength(const char* text)
{
    return text ? int32_t(std::strlen(text)) : 0;
}

int32_t FindNumberStart(const char* text)
{
    if (!text || !*text)
        return -1;
    int32_t i = 0;
    for (; text[i]; ++i)
        if (text[i] == '.' || text[i] == '+' || text[i] == '-' || text[i] == ' ' || IsDigit(text[i]))
            return i;
    return i;
}

int32_t ParseTypeName(const Containers::IConstNamedAttributes& attributes, const char* name)
{
    const char* value = attributes.GetAttribute(name);
    if (!value)
        return 2;
    if (std::strcmp(value, "boolean") == 0)
        return 0;
    if (std::strcmp(value, "integer") == 0 || std::strcmp(value, "enumeration") == 0)
        return 1;
    return 2;
}

int32_t ParseResponseCurveName(const char* text)
{
    static const struct
    {
        const char* name;
        int32_t index;
    } names[] = {{"log3", 0}, {"log2", 1},   {"log1", 2},  {"square_root", 4}, {"log", 5},
                 {"exp", 7},  {"square", 8}, {"exp1", 10}, {"exp2", 11},       {"exp3", 12}};
    if (text)
        for (const auto& entry : names)
            if (std::strcmp(text, entry.name) == 0)
                return entry.index;
    // No entry of the table has index 6, so this result can only mean a null or unknown name.
    return 6;
}

int32_t ParseInt(const char* text, int32_t& value)
{
    if (!text)
        return 0;
    errno = 0;
    char* end = nullptr;
    const long long number = std::strtoll(text, &end, 10);
    if (end == text)
        return 0;
    // strtoll stops at the limits of long long, so this clamp also holds for longer numbers:
    // "99999999999999999999" gives INT32_MAX.
    value = number < INT32_MIN ? INT32_MIN : number > INT32_MAX ? INT32_MAX : static_cast<int32_t>(number);
    return int32_t(end - text);
}

int32_t ParseDouble(const char* text, double& value)
{
    if (!text)
        return 0;
    const char* p = text;
    while (IsCSpace(*p))
        ++p;
    const char* number = p;
    if (*number == '+' || *number == '-')
        ++number;
    const size_t length = NumberLength(number);
    if (length == 0)
        return 0;
    const Core::CCharString prefix = [&]
    {
        Core::CCharString s;
        // The copy runs from the sign to the end of the number. For "  -1.5dB" it holds the 4
        // characters "-1.5", and the function returns 6, because the skipped spaces count as
        // consumed.
        s.Append(p, int(number - p + std::ptrdiff_t(length)));
        return s;
    }();
    double parsed = 0.0;
    prefix.ToDouble(parsed);
    value = parsed;
    return int32_t(number - text) + int32_t(length);
}

float ParseFloat(float defaultValue, const char* text)
{
    double value = 0.0;
    if (ParseDouble(text, value) == 0)
        return defaultValue;
    return static_cast<float>(value);
}

int32_t GetIntAttribute(const Containers::IConstNamedAttributes& attributes, const char* name,
                        int32_t defaultValue)
{
    int32_t value = defaultValue;
    // An absent attribute needs no test of its own, since ParseInt returns 0 for null.
    if (ParseInt(attributes.GetAttribute(name), value) == 0)
        return defaultValue;
    return value;
}

bool IsAttributeEqual(const Containers::IConstNamedAttributes& attributes, const char* name, const char* text)
{
    const char* value = attributes.GetAttribute(name);
    return value && text && std::strcmp(value, text) == 0;
}

void ParseColor(uint8_t& r, uint8_t& g, uint8_t& b, const char* text)
{
    const char* hash = text ? std::strchr(text, '#') : nullptr;
    if (!hash)
        return;
    // The C library's reading of a hexadecimal number: the low 24 bits count.
    const unsigned long long number = std::strtoull(hash + 1, nullptr, 16);
    // "#FF8000" gives 255, 128 and 0. Shorter numbers fill from the low end: "#FFF" gives 0, 15
    // and 255. A '#' without digits reads as 0 and sets all three to 0.
    r = uint8_t((number >> 16) & 0xFF);
    g = uint8_t((number >> 8) & 0xFF);
    b = uint8_t(number & 0xFF);
}

char* GetPathAttribute(const Containers::IConstNamedAttributes& attributes, const char* name,
                       const char* folder)
{
    const char* value = attributes.GetAttribute(name);
    if (!value)
        return nullptr;
    Core::CCharString path(folder);
    path.AppendPath(value);
    path.NormalizePath();
    return path.GetTextCopy();
}

GUI::CCursor* CreateCursorFromFile(const char* path)
{
    // The GUI qualifier is needed: without it the name would mean this function, which would call
    // itself endlessly.
    return GUI::CreateCursorFromFile(path);
}

GUI::CCursor* CreateSystemCursor(int32_t index)
{
    return GUI::CreateSystemCursor(index);
}

} // namespace Orvel::SkinEngine
