// Number texts: the parsers of the stored number forms and the text type's
// ToDouble are compared with the C library in the "C" locale (the fuzzing
// process never changes its locale), and the stored forms of numbers taken
// from the input read back as the same numbers.

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "Orvel/Core/CharString.h"
#include "Orvel/Serialization/NumberText.h"

using namespace Orvel::Serialization;

namespace
{

[[noreturn]] void Fail(const char* what, const std::string& text)
{
    std::fprintf(stderr, "%s: \"%s\"\n", what, text.c_str());
    std::abort();
}

template <class T> bool SameBits(T a, T b)
{
    // Works on the representation, so a parser that loses the sign of a zero is caught. NaNs match
    // each other regardless of sign, which is why CheckFloating tests the sign separately.
    return std::memcmp(&a, &b, sizeof a) == 0 || (std::isnan(a) && std::isnan(b));
}

bool IsSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// The span of the decimal number at the start of text as the stored forms
// define it: white space, an optional sign, digits with an optional point (at
// least one digit), an optional exponent. Empty when there is none.
std::string DecimalPrefix(const char* text, bool allowPoint)
{
    // The C library accepts more than the stored forms do, so the callers cut the text down to
    // this span before asking it. For "0x10" the span is "0" and the expected value is 0, where
    // strtod on the whole text would read 16.
    const char* p = text;
    while (IsSpace(*p))
        ++p;
    const char* begin = p;
    if (*p == '+' || *p == '-')
        ++p;
    bool digit = false;
    for (; IsDigit(*p); ++p)
        digit = true;
    // Digits on either side of the point are enough: ".5" and "5." are numbers, a lone "." leaves
    // digit false and gives an empty span.
    if (allowPoint && *p == '.')
        for (++p; IsDigit(*p); ++p)
            digit = true;
    if (!digit)
        return std::string();
    if (allowPoint && (*p == 'e' || *p == 'E'))
    {
        // Looks ahead with q and moves p only when a digit follows, so an unfinished exponent is
        // left out: "2e+" gives "2", "2e+5" is taken whole.
        const char* q = p + 1;
        if (*q == '+' || *q == '-')
            ++q;
        if (IsDigit(*q))
        {
            for (; IsDigit(*q); ++q)
            {
            }
            p = q;
        }
    }
    return std::string(begin, p);
}

void CheckInt(const char* text)
{
    const std::string prefix = DecimalPrefix(text, false);
    // A marker value: a failed ParseIntText must leave it as it was, which the comparison below
    // checks.
    int32_t value = 12345;
    const bool ok = ParseIntText(text, value);
    bool expected = false;
    int64_t reference = 0;
    if (!prefix.empty())
    {
        // strtoll sets errno on overflow but never clears it, so an old error would otherwise look
        // like a failure of this text.
        errno = 0;
        const long long parsed = std::strtoll(prefix.c_str(), nullptr, 10);
        // The range test is needed besides errno: "2147483648" fits a long long without error but
        // is one above INT32_MAX, so the parser must refuse it.
        expected = errno == 0 && parsed >= INT32_MIN && parsed <= INT32_MAX;
        reference = parsed;
    }
    if (ok != expected || (ok && value != reference) || (!ok && value != 12345))
        Fail("ParseIntText differs from the C library", text);

    bool flag = true;
    const bool flagOk = ParseBoolText(text, flag);
    // A bool is read exactly when the int reading succeeds with 0 or 1: "+01" must give true, "2"
    // must fail and leave flag at its initial true.
    if (flagOk != (ok && (value == 0 || value == 1)) || (flagOk && flag != (value == 1)) ||
        (!flagOk && !flag))
        Fail("ParseBoolText differs from the int reading", text);
}

template <class T> T CParse(const char* text)
{
    // A float is read with strtof and not by narrowing a strtod result, which would round twice
    // and could differ in the last bit.
    if constexpr (sizeof(T) == sizeof(float))
        return std::strtof(text, nullptr);
    else
        return std::strtod(text, nullptr);
}

template <class T> bool Parse(const char* text, T& value)
{
    if constexpr (sizeof(T) == sizeof(float))
        return ParseFloatText(text, value);
    else
        return ParseDoubleText(text, value);
}

template <class T> void CheckFloating(const char* text)
{
    const std::string prefix = DecimalPrefix(text, true);
    // Exactly representable as float and as double, so a bitwise comparison can tell whether a
    // failed parse touched the value.
    const T untouched = T(-123.25);
    T value = untouched;
    const bool ok = Parse(text, value);
    // The whole texts written for infinities and NaN read back as them.
    const bool special = std::strcmp(text, "inf") == 0 || std::strcmp(text, "-inf") == 0 ||
                         std::strcmp(text, "nan") == 0 || std::strcmp(text, "-nan") == 0;
    // Handled before the span, since these texts hold no digits and would count as having no
    // number. Only the four exact spellings qualify; "infinity" goes on and must be refused.
    if (special)
    {
        if (!ok || !SameBits(value, CParse<T>(text)) || std::signbit(value) != (text[0] == '-'))
            Fail("a written infinity or NaN does not read back", text);
        return;
    }
    if (prefix.empty())
    {
        if (ok || !SameBits(value, untouched))
            Fail("a text without a number reads as one", text);
        return;
    }
    const T reference = CParse<T>(prefix.c_str());
    // The limit depends on T: "1e39" is infinite as a float and must be refused, but is finite as
    // a double and must be read.
    if (std::isinf(reference))
    {
        if (ok || !SameBits(value, untouched))
            Fail("a number beyond the range reads", text);
        return;
    }
    if (!ok || !SameBits(value, reference))
        Fail("a floating number reads differently from the C library", text);
}

void CheckToDouble(const char* text)
{
    const Orvel::Core::CCharString string(text);
    double value = 1.5;
    const bool ok = string.ToDouble(value);
    char* end = nullptr;
    const double reference = std::strtod(string.GetText(), &end);
    if (ok != (end != string.GetText()) || !SameBits(value, reference))
        Fail("ToDouble differs from strtod", text);
}

template <class T> T Take(const uint8_t* data, size_t size, size_t offset)
{
    T value{};
    uint8_t bytes[sizeof(T)] = {};
    // Bytes past the end of the input stay zero, so a short or empty input still gives a defined
    // value. The input 1, 2 read as four bytes becomes 1, 2, 0, 0.
    for (size_t i = 0; i < sizeof(T) && offset + i < size; ++i)
        bytes[i] = data[offset + i];
    std::memcpy(&value, bytes, sizeof(T));
    return value;
}

void CheckStoredForms(const uint8_t* data, size_t size)
{
    // The int, the float and the double all start at offset 0 and so share bytes; the two
    // formatting arguments further down come from bytes 8 and 9.
    const int32_t i = Take<int32_t>(data, size, 0);
    int32_t readInt = 0;
    if (!ParseIntText(FormatIntText(i).c_str(), readInt) || readInt != i)
        Fail("an int does not read back", FormatIntText(i));

    const float f = Take<float>(data, size, 0);
    if (std::isfinite(f))
    {
        float readFloat = 0;
        const std::string text = FormatFloatText(f);
        // zero of either sign is stored as "0"
        if (!ParseFloatText(text.c_str(), readFloat) || !(f == 0 ? readFloat == 0 : SameBits(readFloat, f)))
            Fail("a float does not read back", text);
    }
    const double d = Take<double>(data, size, 0);
    if (std::isfinite(d))
    {
        double readDouble = 0;
        const std::string text = FormatDoubleText(d);
        if (!ParseDoubleText(text.c_str(), readDouble) ||
            !(d == 0 ? readDouble == 0 : SameBits(readDouble, d)))
            Fail("a double does not read back", text);
    }
    const int precision = int(Take<int8_t>(data, size, 8));
    const int digits = int(Take<int8_t>(data, size, 9));
    // Unlike the round trip above, this also runs when d is infinite or NaN, and with arguments
    // from -128 to 127. Only the length of the result is checked.
    const std::string general = FormatGeneralText(d, precision, digits);
    if (general.empty() || general.size() > 400)
        Fail("a general form of unexpected length", general);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 4096)
        return 0;
    const std::string text(reinterpret_cast<const char*>(data), size);
    CheckInt(text.c_str());
    CheckFloating<float>(text.c_str());
    CheckFloating<double>(text.c_str());
    CheckToDouble(text.c_str());
    // Gets the raw bytes, while the text checks above stop at the first zero byte.
    CheckStoredForms(data, size);
    return 0;
}
