#pragma once

#include <cstdint>
#include <string>

// Text forms of the numbers stored by the XML data object. They are always those
// of the classic "C" locale, whatever the process locale is.

namespace Orvel::Serialization
{

// Decimal, "-" for negative values, no leading zeros or plus sign.
std::string FormatIntText(int32_t value);
// "1" or "0".
std::string FormatBoolText(bool value);
// The value widened to double, in general notation with precision 11.
std::string FormatFloatText(float value);
// General notation with precision 20 and at most 17 significant digits.
std::string FormatDoubleText(double value);

// General notation: the value rounded to significantDigits significant digits
// (trailing zeros removed); scientific form ("1.5e+20", "1e-05") when the decimal
// exponent X of the first digit is below -4 or at least precision, else fixed
// form without trailing zeros or point. Zero is "0", infinities "inf" / "-inf",
// NaN "nan" / "-nan". significantDigits is between 1 and 17.
std::string FormatGeneralText(double value, int precision, int significantDigits);

// Parsers of a number at the start of a text: leading white space is skipped,
// then the longest prefix that forms a number of the type is taken and the rest
// ignored ("12.7" reads as the int 12). A number has an optional sign, digits
// with an optional decimal point (floating kinds only) and an optional exponent
// (floating kinds only). When no number can be taken, or it is out of the type's
// range, the result is false and value is untouched. A floating number too small
// for the type reads as zero. The whole texts "inf", "-inf", "nan" and "-nan"
// (as written) read as the infinities and NaN. A bool is read as an int: 0 and
// 1 only.
bool ParseIntText(const char* text, int32_t& value);
bool ParseBoolText(const char* text, bool& value);
bool ParseFloatText(const char* text, float& value);
bool ParseDoubleText(const char* text, double& value);

} // namespace Orvel::Serialization
