// printf-style formatting and number parsing of CCharString, independent of
// the process locale: numbers always use the classic "C" form ('.' as the
// decimal separator, no grouping), whatever setlocale() was given.

#include "Orvel/Core/CharString.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <cwchar>
#include <functional>
#include <memory>
#include <system_error>
#include <type_traits>

namespace Orvel::Core
{

namespace
{

typedef TNCDynamicVector<char, CExpGrowthStrategy> CNonCopyingBuffer;

// Upper bound of one formatted text; the rest of a longer result is dropped.
// It keeps an absurd field width or precision from allocating without bound.
constexpr size_t MaxFormattedLength = size_t(1) << 24;

// Largest number of digits after the point that floating-point conversions
// compute. Every further digit is a zero for every double (the exact decimal
// expansion of a double has at most 1074 digits after the point, its
// hexadecimal one at most 13), so a larger precision is computed at this one
// and padded with zeros.
constexpr int MaxFloatPrecision = 1100;

// Texts that cannot be formatted straight into the string's buffer are
// formatted on the stack first when they are at most this long.
constexpr size_t LocalFormatLength = 256;

// Where formatted text goes: up to 'room' characters are stored at the
// destination, the rest is only counted, so that a caller can learn the full
// length of a text that did not fit and format it again into a larger buffer.
// The length is capped at MaxFormattedLength.
class CSink
{
public:
    CSink(char* destination, size_t room) : m_destination(destination), m_room(room) {}

    void Put(char c, size_t n)
    {
        n = Accept(n);
        const size_t stored = Storable(n);
        if (stored > 0)
            std::memset(m_destination + m_length, c, stored);
        m_length += n;
    }
    void Put(const char* text, size_t n)
    {
        n = Accept(n);
        const size_t stored = Storable(n);
        if (stored > 0)
            std::memcpy(m_destination + m_length, text, stored);
        m_length += n;
    }

    // Length of the whole text, stored or not.
    size_t GetLength() const { return m_length; }
    bool IsFull() const { return m_length >= MaxFormattedLength; }

private:
    // How many of n further characters the text takes before reaching its cap.
    size_t Accept(size_t n) const
    {
        const size_t left = MaxFormattedLength - m_length;
        return n < left ? n : left;
    }
    // How many of n further characters still fit the destination.
    size_t Storable(size_t n) const
    {
        if (m_length >= m_room)
            return 0;
        const size_t left = m_room - m_length;
        return n < left ? n : left;
    }

    char* m_destination;
    size_t m_room;
    size_t m_length = 0;
};

// True when p lies in [first, last).
bool PointsInto(const void* p, const char* first, const char* last)
{
    const std::less<const char*> less;
    const char* c = static_cast<const char*>(p);
    return p && !less(c, first) && less(c, last);
}

class CFormatter
{
public:
    CFormatter(CSink& out, va_list args) : m_out(out) { va_copy(m_args, args); }
    ~CFormatter() { va_end(m_args); }
    CFormatter(const CFormatter&) = delete;
    CFormatter& operator=(const CFormatter&) = delete;

    void Run(const char* format);

    // Makes Run only walk the arguments, without formatting anything, and
    // note whether a text argument points into [first, last).
    void ScanForTextsIn(const char* first, const char* last)
    {
        m_scanFirst = first;
        m_scanLast = last;
        m_scanOnly = true;
    }
    bool FoundTextIn() const { return m_found; }

private:
    struct CConversion
    {
        bool left = false;
        bool plus = false;
        bool space = false;
        bool alternate = false;
        bool zero = false;
        int width = 0;
        int precision = -1; // -1: none given
        char length = 0;    // 'H' hh, 'h', 'l', 'L' ll, 'j', 'z', 't', 'D' long double
        char conversion = 0;
    };

    void Put(char c, size_t n = 1) { m_out.Put(c, n); }
    void Put(const char* text, size_t n) { m_out.Put(text, n); }

    // Writes prefix (sign, 0x), then zeros, then body, then trailing zeros
    // and the suffix (the digits of a long precision that are not computed,
    // and the exponent after them), padded to the width.
    void Emit(const CConversion& conv, const char* prefix, size_t prefixLength, size_t zeros,
              const char* body, size_t bodyLength, bool zeroPadAllowed, size_t trailingZeros = 0,
              const char* suffix = "", size_t suffixLength = 0)
    {
        const size_t content = prefixLength + zeros + bodyLength + trailingZeros + suffixLength;
        const size_t width = conv.width > 0 ? size_t(conv.width) : 0;
        size_t pad = width > content ? width - content : 0;
        if (conv.left)
        {
            Put(prefix, prefixLength);
            Put('0', zeros);
            Put(body, bodyLength);
            Put('0', trailingZeros);
            Put(suffix, suffixLength);
            Put(' ', pad);
            return;
        }
        if (conv.zero && zeroPadAllowed)
        {
            zeros += pad;
            pad = 0;
        }
        Put(' ', pad);
        Put(prefix, prefixLength);
        Put('0', zeros);
        Put(body, bodyLength);
        Put('0', trailingZeros);
        Put(suffix, suffixLength);
    }

    void FormatInteger(const CConversion& conv);
    void FormatFloat(const CConversion& conv);
    void FormatChar(const CConversion& conv);
    void FormatString(const CConversion& conv);

    CSink& m_out;
    va_list m_args;
    const char* m_scanFirst = nullptr;
    const char* m_scanLast = nullptr;
    bool m_scanOnly = false;
    bool m_found = false;
};

void CFormatter::Run(const char* format)
{
    const char* p = format;
    while (*p && !m_out.IsFull())
    {
        if (*p != '%')
        {
            const char* start = p;
            while (*p && *p != '%')
                ++p;
            Put(start, size_t(p - start));
            continue;
        }
        const char* directive = p++;
        CConversion conv;
        for (;; ++p)
        {
            if (*p == '-')
                conv.left = true;
            else if (*p == '+')
                conv.plus = true;
            else if (*p == ' ')
                conv.space = true;
            else if (*p == '#')
                conv.alternate = true;
            else if (*p == '0')
                conv.zero = true;
            else if (*p == '\'')
                ; // grouping is never done in the "C" form
            else
                break;
        }
        if (*p == '*')
        {
            ++p;
            const int width = va_arg(m_args, int);
            if (width < 0)
            {
                conv.left = true;
                conv.width = width == INT32_MIN ? INT32_MAX : -width;
            }
            else
                conv.width = width;
        }
        else
        {
            while (*p >= '0' && *p <= '9')
            {
                if (conv.width < 100000000)
                    conv.width = conv.width * 10 + (*p - '0');
                ++p;
            }
        }
        if (*p == '.')
        {
            ++p;
            conv.precision = 0;
            if (*p == '*')
            {
                ++p;
                const int precision = va_arg(m_args, int);
                conv.precision = precision < 0 ? -1 : precision;
            }
            else
            {
                while (*p >= '0' && *p <= '9')
                {
                    if (conv.precision < 100000000)
                        conv.precision = conv.precision * 10 + (*p - '0');
                    ++p;
                }
            }
        }
        switch (*p)
        {
        case 'h':
            ++p;
            if (*p == 'h')
            {
                ++p;
                conv.length = 'H';
            }
            else
                conv.length = 'h';
            break;
        case 'l':
            ++p;
            if (*p == 'l')
            {
                ++p;
                conv.length = 'L';
            }
            else
                conv.length = 'l';
            break;
        case 'q':
            ++p;
            conv.length = 'L';
            break;
        case 'j':
        case 'z':
        case 't':
            conv.length = *p++;
            break;
        case 'L':
            ++p;
            conv.length = 'D';
            break;
        case 'I':
            // Microsoft forms: I64, I32 and I (pointer sized).
            if (p[1] == '6' && p[2] == '4')
            {
                p += 3;
                conv.length = 'L';
            }
            else if (p[1] == '3' && p[2] == '2')
            {
                p += 3;
                conv.length = 0;
            }
            else
            {
                ++p;
                conv.length = 'z';
            }
            break;
        default:
            break;
        }
        conv.conversion = *p;
        switch (conv.conversion)
        {
        case 'd':
        case 'i':
        case 'u':
        case 'o':
        case 'x':
        case 'X':
        case 'p':
            FormatInteger(conv);
            break;
        case 'f':
        case 'F':
        case 'e':
        case 'E':
        case 'g':
        case 'G':
        case 'a':
        case 'A':
            FormatFloat(conv);
            break;
        case 'c':
            FormatChar(conv);
            break;
        case 's':
            FormatString(conv);
            break;
        case '%':
            Put('%');
            break;
        case 'n':
            // Writing through an argument pointer is never done.
            (void)va_arg(m_args, void*);
            break;
        case 0:
            // Format ends inside a directive: keep it as text.
            Put(directive, size_t(p - directive));
            return;
        default:
            // Unknown conversion: kept as text, no argument consumed.
            Put(directive, size_t(p - directive) + 1);
            break;
        }
        ++p;
    }
}

void CFormatter::FormatInteger(const CConversion& conv)
{
    const char c = conv.conversion;
    const bool isSigned = c == 'd' || c == 'i';
    bool negative = false;
    uint64_t magnitude = 0;
    if (c == 'p')
    {
        magnitude = uint64_t(uintptr_t(va_arg(m_args, void*)));
    }
    else if (isSigned)
    {
        int64_t v = 0;
        switch (conv.length)
        {
        case 'H':
            v = static_cast<signed char>(va_arg(m_args, int));
            break;
        case 'h':
            v = static_cast<short>(va_arg(m_args, int));
            break;
        case 'l':
            v = va_arg(m_args, long);
            break;
        case 'L':
            v = va_arg(m_args, long long);
            break;
        case 'j':
            v = int64_t(va_arg(m_args, intmax_t));
            break;
        case 'z':
            v = int64_t(va_arg(m_args, std::make_signed_t<size_t>));
            break;
        case 't':
            v = int64_t(va_arg(m_args, ptrdiff_t));
            break;
        default:
            v = va_arg(m_args, int);
            break;
        }
        negative = v < 0;
        magnitude = negative ? uint64_t(0) - uint64_t(v) : uint64_t(v);
    }
    else
    {
        switch (conv.length)
        {
        case 'H':
            magnitude = static_cast<unsigned char>(va_arg(m_args, unsigned int));
            break;
        case 'h':
            magnitude = static_cast<unsigned short>(va_arg(m_args, unsigned int));
            break;
        case 'l':
            magnitude = va_arg(m_args, unsigned long);
            break;
        case 'L':
            magnitude = va_arg(m_args, unsigned long long);
            break;
        case 'j':
            magnitude = uint64_t(va_arg(m_args, uintmax_t));
            break;
        case 'z':
            magnitude = uint64_t(va_arg(m_args, size_t));
            break;
        case 't':
            magnitude = uint64_t(std::make_unsigned_t<ptrdiff_t>(va_arg(m_args, ptrdiff_t)));
            break;
        default:
            magnitude = va_arg(m_args, unsigned int);
            break;
        }
    }
    if (m_scanOnly)
        return;

    unsigned base = 10;
    const char* digitSet = "0123456789abcdef";
    if (c == 'o')
        base = 8;
    else if (c == 'x' || c == 'p')
        base = 16;
    else if (c == 'X')
    {
        base = 16;
        digitSet = "0123456789ABCDEF";
    }

    char digits[32];
    size_t n = 0;
    for (uint64_t v = magnitude; v != 0; v /= base)
        digits[sizeof(digits) - 1 - n++] = digitSet[v % base];
    const char* body = digits + sizeof(digits) - n;

    // A precision is the minimum number of digits; 0 with a zero value gives
    // no digits at all.
    int precision = conv.precision;
    if (c == 'p' && precision < 0)
        precision = 1;
    size_t zeros = 0;
    if (precision < 0)
        zeros = n == 0 ? 1 : 0;
    else if (size_t(precision) > n)
        zeros = size_t(precision) - n;

    char prefix[3];
    size_t prefixLength = 0;
    if (isSigned)
    {
        if (negative)
            prefix[prefixLength++] = '-';
        else if (conv.plus)
            prefix[prefixLength++] = '+';
        else if (conv.space)
            prefix[prefixLength++] = ' ';
    }
    if (c == 'o' && conv.alternate && zeros == 0 && (n == 0 || body[0] != '0'))
        zeros = 1;
    if ((c == 'x' || c == 'X') && conv.alternate && magnitude != 0)
    {
        prefix[prefixLength++] = '0';
        prefix[prefixLength++] = c;
    }
    if (c == 'p')
    {
        prefix[prefixLength++] = '0';
        prefix[prefixLength++] = 'x';
    }
    // Like printf, the 0 flag is ignored when a precision is given.
    Emit(conv, prefix, prefixLength, zeros, body, n, conv.precision < 0);
}

// The value rounded to 'precision' digits after the point in scientific
// form, with its decimal exponent.
int DecimalExponent(double value, int precision)
{
    char buffer[MaxFloatPrecision + 32];
    const auto result =
        std::to_chars(buffer, buffer + sizeof(buffer), value, std::chars_format::scientific, precision);
    if (result.ec != std::errc())
        return 0;
    const char* e = result.ptr;
    while (e > buffer && e[-1] != 'e')
        --e;
    int exponent = 0;
    std::from_chars(e[0] == '+' ? e + 1 : e, result.ptr, exponent);
    return exponent;
}

void CFormatter::FormatFloat(const CConversion& conv)
{
    double value = conv.length == 'D' ? double(va_arg(m_args, long double)) : va_arg(m_args, double);
    if (m_scanOnly)
        return;
    const char c = conv.conversion;
    const bool upper = c == 'F' || c == 'E' || c == 'G' || c == 'A';
    const char lower = char(upper ? c - 'A' + 'a' : c);

    char prefix[3];
    size_t prefixLength = 0;
    if (std::signbit(value))
        prefix[prefixLength++] = '-';
    else if (conv.plus)
        prefix[prefixLength++] = '+';
    else if (conv.space)
        prefix[prefixLength++] = ' ';
    value = std::fabs(value);

    if (!std::isfinite(value))
    {
        const char* body = std::isnan(value) ? (upper ? "NAN" : "nan") : (upper ? "INF" : "inf");
        Emit(conv, prefix, prefixLength, 0, body, 3, false);
        return;
    }

    const int precision = conv.precision;

    // Digits after the point beyond MaxFloatPrecision are not computed but
    // added as zeros.
    size_t extraZeros = 0;
    auto computed = [&extraZeros](int digits)
    {
        if (digits <= MaxFloatPrecision)
            return digits;
        extraZeros = size_t(digits - MaxFloatPrecision);
        return MaxFloatPrecision;
    };

    // Large enough for the longest fixed form: 309 integral digits, the point
    // and the computed digits, with one byte kept free for a point that '#'
    // adds.
    char buffer[MaxFloatPrecision + 400];
    char* const end = buffer + sizeof(buffer) - 1;
    std::to_chars_result result{buffer, std::errc()};
    bool trimZeros = false;
    switch (lower)
    {
    case 'f':
        result = std::to_chars(buffer, end, value, std::chars_format::fixed,
                               computed(precision < 0 ? 6 : precision));
        break;
    case 'e':
        result = std::to_chars(buffer, end, value, std::chars_format::scientific,
                               computed(precision < 0 ? 6 : precision));
        break;
    case 'g':
    {
        int p = precision < 0 ? 6 : precision;
        if (p == 0)
            p = 1;
        // Rounding to more digits than a double has changes nothing, so the
        // exponent is exact also for a capped precision.
        const int x = DecimalExponent(value, p - 1 < MaxFloatPrecision ? p - 1 : MaxFloatPrecision);
        if (p > x && x >= -4)
            result = std::to_chars(buffer, end, value, std::chars_format::fixed, computed(p - 1 - x));
        else
            result = std::to_chars(buffer, end, value, std::chars_format::scientific, computed(p - 1));
        trimZeros = !conv.alternate;
        if (trimZeros)
            extraZeros = 0; // they would be dropped with the other trailing zeros
        break;
    }
    default: // 'a'
        if (precision < 0)
            result = std::to_chars(buffer, end, value, std::chars_format::hex);
        else
            result = std::to_chars(buffer, end, value, std::chars_format::hex, computed(precision));
        prefix[prefixLength++] = '0';
        prefix[prefixLength++] = upper ? 'X' : 'x';
        break;
    }
    if (result.ec != std::errc())
    {
        Emit(conv, prefix, prefixLength, 0, "?", 1, false);
        return;
    }

    // The digits are adjusted in place: trailing zeros of %g dropped, or a
    // point added for '#'.
    size_t length = size_t(result.ptr - buffer);
    const char exponentMark = lower == 'a' ? 'p' : 'e';
    const void* exponent = lower == 'f' ? nullptr : std::memchr(buffer, exponentMark, length);
    const size_t mantissaEnd = exponent ? size_t(static_cast<const char*>(exponent) - buffer) : length;
    const void* pointAt = std::memchr(buffer, '.', mantissaEnd);
    if (trimZeros && pointAt)
    {
        const size_t point = size_t(static_cast<const char*>(pointAt) - buffer);
        size_t cut = mantissaEnd;
        while (cut > point + 1 && buffer[cut - 1] == '0')
            --cut;
        if (cut == point + 1)
            --cut;
        std::memmove(buffer + cut, buffer + mantissaEnd, length - mantissaEnd);
        length -= mantissaEnd - cut;
    }
    else if (conv.alternate && !pointAt)
    {
        // 'end' left a byte free for this.
        std::memmove(buffer + mantissaEnd + 1, buffer + mantissaEnd, length - mantissaEnd);
        buffer[mantissaEnd] = '.';
        ++length;
    }
    if (upper)
        for (size_t i = 0; i < length; ++i)
            if (buffer[i] >= 'a' && buffer[i] <= 'z')
                buffer[i] = char(buffer[i] - 'a' + 'A');
    if (extraZeros == 0)
    {
        Emit(conv, prefix, prefixLength, 0, buffer, length, true);
        return;
    }
    // The zeros go between the computed digits and the exponent. A precision
    // this long always has a point, so nothing above moved the exponent.
    Emit(conv, prefix, prefixLength, 0, buffer, mantissaEnd, true, extraZeros, buffer + mantissaEnd,
         length - mantissaEnd);
}

void CFormatter::FormatChar(const CConversion& conv)
{
    char ch;
    if (conv.length == 'l')
    {
        // wint_t may be narrower than int (Windows), then it arrives promoted.
        unsigned long w;
        if constexpr (sizeof(wint_t) < sizeof(int))
            w = (unsigned long)(unsigned int)va_arg(m_args, int);
        else
            w = (unsigned long)va_arg(m_args, wint_t);
        ch = w < 0x80 ? char(w) : '?';
    }
    else
        ch = char(va_arg(m_args, int));
    if (m_scanOnly)
        return;
    Emit(conv, "", 0, 0, &ch, 1, false);
}

void CFormatter::FormatString(const CConversion& conv)
{
    const size_t limit = conv.precision < 0 ? SIZE_MAX : size_t(conv.precision);
    if (conv.length == 'l')
    {
        const wchar_t* wide = va_arg(m_args, const wchar_t*);
        if (m_scanOnly)
        {
            m_found = m_found || PointsInto(wide, m_scanFirst, m_scanLast);
            return;
        }
        if (!wide)
            wide = L"(null)";
        size_t n = 0;
        while (n < limit && n < MaxFormattedLength && wide[n])
            ++n;
        // Each wide character becomes one byte ('?' outside ASCII), passed on
        // in small pieces.
        const size_t width = conv.width > 0 ? size_t(conv.width) : 0;
        const size_t pad = width > n ? width - n : 0;
        if (!conv.left)
            Put(' ', pad);
        char piece[64];
        for (size_t i = 0; i < n;)
        {
            size_t k = 0;
            for (; k < sizeof(piece) && i < n; ++k, ++i)
                piece[k] = unsigned(wide[i]) < 0x80 ? char(wide[i]) : '?';
            Put(piece, k);
        }
        if (conv.left)
            Put(' ', pad);
        return;
    }
    const char* text = va_arg(m_args, const char*);
    if (m_scanOnly)
    {
        m_found = m_found || PointsInto(text, m_scanFirst, m_scanLast);
        return;
    }
    if (!text)
        text = "(null)";
    size_t n = 0;
    while (n < limit && text[n])
        ++n;
    Emit(conv, "", 0, 0, text, n, false);
}

bool IsCSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool IsHexDigit(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// Value of a number too large or too small for a double, as strtod gives it:
// HUGE_VAL when its magnitude is above 1, else 0.
double OutOfRangeValue(const char* first, const char* last, bool hex)
{
    int64_t magnitude = 0; // position of the leading non-zero digit
    bool seenNonZero = false;
    bool afterPoint = false;
    int64_t leadingFractionZeros = 0;
    int64_t integralDigits = 0;
    const char* p = first;
    for (; p < last; ++p)
    {
        const char ch = *p;
        if (ch == '.')
        {
            afterPoint = true;
            continue;
        }
        if (hex ? !IsHexDigit(ch) : !(ch >= '0' && ch <= '9'))
            break;
        if (ch != '0')
            seenNonZero = true;
        if (!afterPoint && seenNonZero)
            ++integralDigits;
        if (afterPoint && !seenNonZero)
            ++leadingFractionZeros;
    }
    int64_t exponent = 0;
    if (p < last && (*p == 'e' || *p == 'E' || *p == 'p' || *p == 'P'))
    {
        ++p;
        bool negativeExponent = false;
        if (p < last && (*p == '+' || *p == '-'))
            negativeExponent = *p++ == '-';
        for (; p < last && *p >= '0' && *p <= '9'; ++p)
            if (exponent < 1000000000)
                exponent = exponent * 10 + (*p - '0');
        if (negativeExponent)
            exponent = -exponent;
    }
    const int64_t digitWeight = hex ? 4 : 1;
    magnitude = (integralDigits > 0 ? integralDigits : -leadingFractionZeros) * digitWeight + exponent;
    return magnitude > 0 ? HUGE_VAL : 0.0;
}

// Formats into destination, storing at most room characters (no
// terminator); returns the length of the whole text.
size_t FormatText(char* destination, size_t room, const char* format, va_list args)
{
    CSink sink(destination, room);
    if (format)
        CFormatter(sink, args).Run(format);
    return sink.GetLength();
}

// True when the format, or a text that it formats, lies in [first, last).
bool ReadsFrom(const char* first, const char* last, const char* format, va_list args)
{
    if (PointsInto(format, first, last))
        return true;
    // Only %s and %ls read through an argument.
    if (!std::strchr(format, 's'))
        return false;
    CSink nowhere(nullptr, 0);
    CFormatter scan(nowhere, args);
    scan.ScanForTextsIn(first, last);
    scan.Run(format);
    return scan.FoundTextIn();
}

} // namespace

void CCharString::Format(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    FormatV(format, args);
    va_end(args);
}

void CCharString::FormatV(const char* format, va_list args)
{
    // The text is replaced: the buffer only grows when the result would not
    // fit, and nothing of it needs to survive a reallocation.
    //
    // Usually the text is formatted straight into the buffer, which allocates
    // nothing when it fits. When the format or a text argument lies in the
    // buffer, the text is formatted elsewhere first (on the stack when short)
    // and copied in; so it is too when there is no room at all, which spares
    // a formatting pass that could only measure.
    const size_t room = m_capacity > 1 ? size_t(m_capacity) - 1 : 0;
    const bool direct = room > 0 && !(format && ReadsFrom(m_data, m_data + m_capacity, format, args));
    size_t length = 0;
    if (direct)
    {
        length = FormatText(m_data, room, format, args);
        if (length > room)
        {
            CNonCopyingBuffer::SetSize(int32_t(length) + 1, false);
            FormatText(m_data, length, format, args);
        }
    }
    else
    {
        char local[LocalFormatLength];
        const char* text = local;
        std::unique_ptr<char[]> heap;
        length = FormatText(local, sizeof(local), format, args);
        if (length > sizeof(local))
        {
            heap.reset(new char[length]);
            FormatText(heap.get(), length, format, args);
            text = heap.get();
        }
        // Everything is read: the old buffer may go.
        if (int64_t(length) + 1 > m_capacity)
            CNonCopyingBuffer::SetSize(int32_t(length) + 1, false);
        if (length > 0)
            std::memcpy(m_data, text, length);
    }
    // The buffer holds the whole text now. The count is set before the
    // strategy has its say, because a capacity that is not a multiple of 4
    // can still move the buffer, which keeps the count's elements.
    m_data[length] = 0;
    m_count = int32_t(length) + 1;
    SetSize(m_count, false);
}

bool CCharString::ToDouble(double& value) const
{
    value = 0.0;
    const char* text = GetText();
    const char* p = text;
    while (IsCSpace(*p))
        ++p;
    bool negative = false;
    if (*p == '+' || *p == '-')
        negative = *p++ == '-';
    const char* const end = text + GetLength();

    double parsed = 0.0;
    const char* consumed = nullptr;
    if (p[0] == '0' && (p[1] == 'x' || p[1] == 'X') &&
        (IsHexDigit(p[2]) || (p[2] == '.' && IsHexDigit(p[3]))))
    {
        // Only the digits and a well-formed exponent go to from_chars, whose
        // hexadecimal reader (libstdc++ 12) takes "p+-3" for an exponent where
        // strtod stops before the "p".
        const char* last = p + 2;
        while (last < end && IsHexDigit(*last))
            ++last;
        if (last < end && *last == '.')
            for (++last; last < end && IsHexDigit(*last);)
                ++last;
        if (last < end && (*last == 'p' || *last == 'P'))
        {
            const char* q = last + 1;
            if (q < end && (*q == '+' || *q == '-'))
                ++q;
            if (q < end && *q >= '0' && *q <= '9')
            {
                while (q < end && *q >= '0' && *q <= '9')
                    ++q;
                last = q;
            }
        }
        const auto r = std::from_chars(p + 2, last, parsed, std::chars_format::hex);
        if (r.ec == std::errc::result_out_of_range)
            parsed = OutOfRangeValue(p + 2, r.ptr, true);
        if (r.ec == std::errc() || r.ec == std::errc::result_out_of_range)
            consumed = r.ptr;
        else
        {
            parsed = 0.0; // only the leading 0
            consumed = p + 1;
        }
    }
    else if (*p != '-' && *p != '+')
    {
        const auto r = std::from_chars(p, end, parsed, std::chars_format::general);
        if (r.ec == std::errc::result_out_of_range)
            parsed = OutOfRangeValue(p, r.ptr, false);
        if (r.ec == std::errc() || r.ec == std::errc::result_out_of_range)
            consumed = r.ptr;
    }
    if (!consumed)
        return false;
    value = negative ? -parsed : parsed;
    return true;
}

} // namespace Orvel::Core
