#include "Orvel/Serialization/NumberText.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <system_error>

namespace Orvel::Serialization
{

namespace
{

bool IsSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

const char* SkipSpaces(const char* p)
{
    while (IsSpace(*p))
        ++p;
    return p;
}

// Parses an optional sign and decimal digits into an int64, saturating far
// beyond the int32 range. Returns false when there is no digit.
bool ParseInteger(const char* text, int64_t& value)
{
    const char* p = SkipSpaces(text);
    bool negative = false;
    if (*p == '+' || *p == '-')
    {
        negative = *p == '-';
        ++p;
    }
    if (!IsDigit(*p))
        return false;
    int64_t magnitude = 0;
    constexpr int64_t Saturation = int64_t(1) << 40;
    for (; IsDigit(*p); ++p)
    {
        if (magnitude < Saturation)
            magnitude = magnitude * 10 + (*p - '0');
    }
    value = negative ? -magnitude : magnitude;
    return true;
}

// Finds the floating-point number at the start of text. On success, [begin, end)
// is the span to hand to from_chars (without a leading plus sign), and
// magnitudeExponent estimates the decimal exponent of the first non-zero digit
// (used to tell an underflow from an overflow).
bool FindFloatingNumber(const char* text, const char*& begin, const char*& end, int64_t& magnitudeExponent,
                        bool& negative)
{
    const char* p = SkipSpaces(text);
    negative = false;
    if (*p == '+' || *p == '-')
    {
        negative = *p == '-';
        ++p;
    }
    const char* digitsBegin = p;
    int64_t integerDigits = 0;
    int64_t leadingZerosAfterPoint = 0;
    bool seenNonZero = false;
    bool anyDigit = false;
    for (; IsDigit(*p); ++p)
    {
        anyDigit = true;
        if (*p != '0')
            seenNonZero = true;
        if (seenNonZero)
            ++integerDigits;
    }
    if (*p == '.')
    {
        ++p;
        for (; IsDigit(*p); ++p)
        {
            anyDigit = true;
            if (!seenNonZero)
            {
                if (*p == '0')
                    ++leadingZerosAfterPoint;
                else
                    seenNonZero = true;
            }
        }
    }
    if (!anyDigit)
        return false;
    int64_t exponent = 0;
    if (*p == 'e' || *p == 'E')
    {
        const char* q = p + 1;
        bool negativeExponent = false;
        if (*q == '+' || *q == '-')
        {
            negativeExponent = *q == '-';
            ++q;
        }
        if (IsDigit(*q))
        {
            for (; IsDigit(*q); ++q)
            {
                if (exponent < (int64_t(1) << 40))
                    exponent = exponent * 10 + (*q - '0');
            }
            if (negativeExponent)
                exponent = -exponent;
            p = q;
        }
    }
    magnitudeExponent = (integerDigits > 0 ? integerDigits - 1 : -leadingZerosAfterPoint - 1) + exponent;
    begin = negative ? digitsBegin - 1 : digitsBegin;
    end = p;
    return true;
}

// The texts written for infinities and NaN, read back only as the whole text:
// no other text changes its meaning ("info" or " inf" still read as no number).
template <class T> bool ParseSpecialFloating(const char* text, T& value)
{
    const bool negative = *text == '-';
    const char* rest = negative ? text + 1 : text;
    if (std::strcmp(rest, "inf") == 0)
        value = negative ? -std::numeric_limits<T>::infinity() : std::numeric_limits<T>::infinity();
    else if (std::strcmp(rest, "nan") == 0)
        value = std::copysign(std::numeric_limits<T>::quiet_NaN(), negative ? T(-1) : T(1));
    else
        return false;
    return true;
}

template <class T> bool ParseFloating(const char* text, T& value)
{
    if (!text)
        return false;
    if (ParseSpecialFloating(text, value))
        return true;
    const char* begin = nullptr;
    const char* end = nullptr;
    int64_t magnitudeExponent = 0;
    bool negative = false;
    if (!FindFloatingNumber(text, begin, end, magnitudeExponent, negative))
        return false;
    T parsed = 0;
    const std::from_chars_result r = std::from_chars(begin, end, parsed, std::chars_format::general);
    if (r.ec == std::errc() && r.ptr == end)
    {
        value = parsed;
        return true;
    }
    if (r.ec == std::errc::result_out_of_range && magnitudeExponent < 0)
    {
        value = negative ? -T(0) : T(0);
        return true;
    }
    return false;
}

} // namespace

std::string FormatIntText(int32_t value)
{
    char buffer[16];
    const std::to_chars_result r = std::to_chars(buffer, buffer + sizeof(buffer), value);
    return std::string(buffer, r.ptr);
}

std::string FormatBoolText(bool value)
{
    return value ? "1" : "0";
}

std::string FormatGeneralText(double value, int precision, int significantDigits)
{
    if (std::isnan(value))
        return std::signbit(value) ? "-nan" : "nan";
    if (std::isinf(value))
        return value < 0 ? "-inf" : "inf";
    if (value == 0)
        return "0";
    if (significantDigits < 1)
        significantDigits = 1;
    if (significantDigits > 17)
        significantDigits = 17;

    // Correctly rounded scientific form: [-]d[.ddd]e(+|-)dd
    char buffer[64];
    const std::to_chars_result r = std::to_chars(buffer, buffer + sizeof(buffer), value,
                                                 std::chars_format::scientific, significantDigits - 1);
    const char* p = buffer;
    const char* const bufferEnd = r.ptr;
    const bool negative = *p == '-';
    if (negative)
        ++p;
    std::string digits;
    for (; p < bufferEnd && *p != 'e'; ++p)
    {
        if (IsDigit(*p))
            digits += *p;
    }
    int exponent = 0;
    if (p < bufferEnd && *p == 'e')
    {
        ++p;
        const bool negativeExponent = *p == '-';
        if (*p == '+' || *p == '-')
            ++p;
        for (; p < bufferEnd && IsDigit(*p); ++p)
            exponent = exponent * 10 + (*p - '0');
        if (negativeExponent)
            exponent = -exponent;
    }
    while (digits.size() > 1 && digits.back() == '0')
        digits.pop_back();

    std::string out;
    if (negative)
        out += '-';
    if (exponent < -4 || exponent >= precision)
    {
        out += digits[0];
        if (digits.size() > 1)
        {
            out += '.';
            out.append(digits, 1, std::string::npos);
        }
        out += 'e';
        out += exponent < 0 ? '-' : '+';
        const int magnitude = exponent < 0 ? -exponent : exponent;
        if (magnitude < 10)
            out += '0';
        out += std::to_string(magnitude);
    }
    else if (exponent >= 0)
    {
        const size_t integerDigits = static_cast<size_t>(exponent) + 1;
        if (digits.size() <= integerDigits)
        {
            out += digits;
            out.append(integerDigits - digits.size(), '0');
        }
        else
        {
            out.append(digits, 0, integerDigits);
            out += '.';
            out.append(digits, integerDigits, std::string::npos);
        }
    }
    else
    {
        out += "0.";
        out.append(static_cast<size_t>(-exponent - 1), '0');
        out += digits;
    }
    return out;
}

std::string FormatFloatText(float value)
{
    return FormatGeneralText(static_cast<double>(value), 11, 11);
}

std::string FormatDoubleText(double value)
{
    return FormatGeneralText(value, 20, 17);
}

bool ParseIntText(const char* text, int32_t& value)
{
    int64_t parsed = 0;
    if (!text || !ParseInteger(text, parsed))
        return false;
    if (parsed < INT32_MIN || parsed > INT32_MAX)
        return false;
    value = static_cast<int32_t>(parsed);
    return true;
}

bool ParseBoolText(const char* text, bool& value)
{
    int64_t parsed = 0;
    if (!text || !ParseInteger(text, parsed))
        return false;
    if (parsed != 0 && parsed != 1)
        return false;
    value = parsed == 1;
    return true;
}

bool ParseFloatText(const char* text, float& value)
{
    return ParseFloating(text, value);
}

bool ParseDoubleText(const char* text, double& value)
{
    return ParseFloating(text, value);
}

} // namespace Orvel::Serialization
