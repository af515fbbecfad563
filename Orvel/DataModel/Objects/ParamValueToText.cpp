/*
 * Turns a float into display text in two ways: by expanding a template around a printf-formatted
 * number, or by picking an item from a list. Formats pass IsValidValueFormat before they are
 * stored, and AppendNumber relies on that when it hands the stored format to the formatter with a
 * single double. ExpandTemplate drives the template side and calls AppendNumber for numeric
 * tokens, where rounding comes first, then the suffix, then the format. Setters notify only after
 * the new setting is stored.
 */
#include "Orvel/DataModel/Objects/ParamValueToText.h"

#include <cmath>
#include <cstdint>
#include <cstring>

#include "Orvel/Core/StringTokenizer.h"
#include "Orvel/DataModel/Objects/ParamInfo.h"

namespace Orvel::DataModel::Objects
{

namespace
{

const char* const FallbackFormat = "%.2f";

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Reads at most MaxValueFormatField as a decimal field; false when it is
// larger.
bool ReadField(const char*& p)
{
    // An empty field counts as 0 and is accepted, so "%f" and "%.f" pass.
    int value = 0;
    while (IsDigit(*p))
    {
        value = value * 10 + (*p - '0');
        // Testing after each digit keeps the number small: the largest value formed is 64 * 10 + 9
        // = 649, so a long run of digits cannot overflow the int.
        if (value > MaxValueFormatField)
            return false;
        ++p;
    }
    return true;
}

// 10^e as a double, by repeated squaring (inverted for e < 0).
double PowerOfTen(int e)
{
    unsigned n = e < 0 ? unsigned(-e) : unsigned(e);
    double result = 1.0;
    double base = 10.0;
    // Each bit of n decides whether the current square goes into the result. For e = 5 (binary
    // 101) the result takes 10, skips 100 and takes 10000, giving 100000.
    while (n)
    {
        if (n & 1u)
            result *= base;
        base *= base;
        n >>= 1;
    }
    return e < 0 ? 1.0 / result : result;
}

// The float logarithm of a finite positive x.
float Log10(float x)
{
    return float(std::log10(double(x)));
}

// x rounded to 'digits' significant digits (digits > 0, x finite).
float RoundToSignificant(float x, int digits)
{
    // Zero has no finite logarithm, so it must leave before Log10 is reached.
    if (x == 0.0f)
        return x;
    // Negative values are rounded as their mirror image, so halves move away from zero: -2.5 at
    // one digit gives -3, where the floor below would give -2.
    if (x < 0.0f)
        return -RoundToSignificant(-x, digits);
    // The exponent moves the last kept digit to the units place. For 1234 at 3 digits, the
    // logarithm plus 1 is about 4.09, so e = 3 - 4 = -1; 123.4 is rounded to 123 and scaled back
    // to 1230.
    const int e = digits - int(std::trunc(Log10(x) + 1.0f));
    const double scale = PowerOfTen(e);
    return float(std::floor(double(x) * scale + 0.5) / scale);
}

// Both ends are inclusive; first > last means an empty range, as when a brace directly follows the
// text already copied.
void AppendRange(Core::CCharString& result, const Core::CCharString& source, int first, int last)
{
    if (first <= last)
        result.Append(source.GetText() + first, last - first + 1);
}

} // namespace

bool IsValidValueFormat(const char* format)
{
    if (!format)
        return true;
    bool converted = false;
    for (const char* p = format; *p;)
    {
        if (*p != '%')
        {
            ++p;
            continue;
        }
        ++p;
        if (*p == '%')
        {
            ++p;
            continue;
        }
        // AppendNumber passes one argument, so a second conversion would read one that is not
        // there.
        if (converted)
            return false;
        while (*p == '-' || *p == '+' || *p == ' ' || *p == '#' || *p == '0')
            ++p;
        if (!ReadField(p))
            return false;
        if (*p == '.')
        {
            ++p;
            if (!ReadField(p))
                return false;
        }
        if (*p == 'l')
            ++p;
        // strchr also finds the terminating null, so the end of the text has to be tested first.
        if (!*p || !std::strchr("fFeEgGaA", *p))
            return false;
        ++p;
        converted = true;
    }
    return true;
}

// ---- CParamValueToText ------------------------------------------------------

CParamValueToText::CParamValueToText(const char* format, const char* text)
    : text(text), format(IsValidValueFormat(format) ? format : FallbackFormat), valueSuffix(false),
      significantDigits(-1)
{
}

CParamValueToText::CParamValueToText(const CParamValueToText& other)
    : IParamValueToText(), text(other.text), format(other.format), valueSuffix(other.valueSuffix),
      significantDigits(other.significantDigits)
{
}

CParamValueToText::~CParamValueToText() {}

IParamValueToText* CParamValueToText::Clone() const
{
    return new CParamValueToText(*this);
}

void CParamValueToText::ValueToText(float value, char*& result) const
{
    Core::CCharString expanded;
    ExpandTemplate(value, nullptr, expanded);
    result = expanded.GetTextCopy();
}

bool CParamValueToText::SetFormat(const char* newFormat)
{
    if (!IsValidValueFormat(newFormat))
        return false;
    if (format == newFormat)
        return true;
    format = newFormat;
    changedEvent.Notify();
    return true;
}

void CParamValueToText::SetText(const char* newText)
{
    if (text == newText)
        return;
    text = newText;
    changedEvent.Notify();
}

void CParamValueToText::SetValueSuffix(bool newValueSuffix)
{
    if (newValueSuffix == valueSuffix)
        return;
    valueSuffix = newValueSuffix;
    changedEvent.Notify();
}

void CParamValueToText::SetSignificantDigits(int digits)
{
    // The limit is applied before the comparison, so setting 12 while 9 is stored notifies nobody.
    if (digits > MaxSignificantDigits)
        digits = MaxSignificantDigits;
    if (digits == significantDigits)
        return;
    significantDigits = digits;
    changedEvent.Notify();
}

void CParamValueToText::AppendNumber(float x, Core::CCharString& result) const
{
    // Values that are not finite are neither rounded nor scaled: their
    // logarithm has no whole-number part.
    const bool finite = std::isfinite(x);
    // Rounding comes before the suffix is chosen because it can lift a value into the next group:
    // 999.9 at 3 digits becomes 1000 and is then scaled to 1 with "k".
    if (significantDigits > 0 && finite)
        x = RoundToSignificant(x, significantDigits);

    const char* suffix = "";
    // The logarithm needs a positive number, so zero and negative values are shown unscaled and
    // without a suffix.
    if (valueSuffix && finite && x > 0.0f)
    {
        // Both steps truncate toward zero. 1500 has logarithm 3.18, so 3 / 3 = 1 selects "k" and
        // 1.5; 0.0005 has -3.3, so -3 / 3 = -1 selects "m" and 0.5.
        const int group = int(std::trunc(Log10(x))) / 3;
        float scale = 1.0f;
        switch (group)
        {
        case -3:
            suffix = "n";
            scale = 1e9f;
            break;
        case -2:
            // A single byte, the micro sign in Latin-1; UTF-8 would need two bytes.
            suffix = "\xB5";
            scale = 1e6f;
            break;
        case -1:
            suffix = "m";
            scale = 1e3f;
            break;
        case 1:
            suffix = "k";
            scale = 1e-3f;
            break;
        case 2:
            suffix = "M";
            scale = 1e-6f;
            break;
        case 3:
            suffix = "G";
            scale = 1e-9f;
            break;
        case 4:
            suffix = "T";
            scale = 1e-12f;
            break;
        // Group 0, and sizes beyond the table such as 1e16 (group 5), leave the value unscaled.
        default:
            break;
        }
        x *= scale;
    }

    if (!format.IsEmpty())
    {
        Core::CCharString number;
        number.Format(format.GetText(), double(x));
        // Literal text in a format has no length limit of its own, so the result is cut here,
        // before the suffix is added, and the suffix survives.
        if (number.GetLength() > MaxNumberTextLength)
            number.Truncate(MaxNumberTextLength);
        result.Append(number);
    }
    result.Append(suffix);
}

void CParamValueToText::ExpandTemplate(float value, const IConstParamInfo* info,
                                       Core::CCharString& result) const
{
    result.Assign(nullptr);
    const int n = text.GetLength();
    int p = 0; // first character not yet copied
    int s = 0; // where the next search for '{' starts
    for (;;)
    {
        const int i = text.Find('{', s);
        if (i < 0 || i > n - 1)
            break;
        // Everything before the brace is copied now, a lone '{' met earlier
        // included, and only once.
        AppendRange(result, text, p, i - 1);
        p = i;
        // The doubled brace is tested before any token search, so "{{value}" yields the literal
        // text "{value}" and no number.
        if (i < n - 1 && text.GetText()[i + 1] == '{')
        {
            result.Append("{");
            p = s = i + 2;
            continue;
        }
        const int j = text.Find('}', i);
        if (j < 0)
        {
            // Only the search moves on; p stays at the brace, so a later copy picks it up. "a{b"
            // appends "a" here and "{b" at the end.
            s = i + 1;
            continue;
        }
        const char* token = text.GetText() + i;
        const int length = j - i + 1;
        // The length is compared first, so memcmp stays inside both texts. Braces count as part of
        // the token, and the match is exact: "{Value}" is unknown and is copied unchanged.
        auto is = [token, length](const char* name)
        { return int(std::strlen(name)) == length && std::memcmp(token, name, size_t(length)) == 0; };
        if (is("{value}"))
            AppendNumber(value, result);
        else if (info && is("{unit}"))
            result.Append(info->GetUnit());
        else if (info && is("{min}"))
            AppendNumber(info->GetMin(), result);
        else if (info && is("{max}"))
            AppendNumber(info->GetMax(), result);
        else if (info && is("{default}"))
            AppendNumber(info->GetDefault(), result);
        else if (info && is("{comment}"))
            result.Append(info->GetDescription());
        else if (info && is("{name}"))
            result.Append(info->GetName());
        else if (info && is("{text_value}"))
        {
            // A converter that uses CParamValueToText::ValueToText expands its own template
            // without a descriptor, so a "{text_value}" inside it is copied as text and does not
            // recurse.
            const IParamValueToText* converter = info->GetValueToText();
            if (converter)
            {
                char* converted = nullptr;
                converter->ValueToText(value, converted);
                Core::CCharString owned;
                owned.Attach(converted);
                result.Append(owned);
            }
        }
        else
            result.Append(token, length);
        // The search resumes behind the token in the template, so braces inside an inserted name
        // or unit are not expanded.
        p = s = j + 1;
    }
    AppendRange(result, text, p, n - 1);
}

// ---- CEnumToText --------------------------------------------------------------

CEnumToText::CEnumToText(const char* list, int firstValue) : firstValue(firstValue)
{
    Rebuild(list, firstValue);
}

CEnumToText::CEnumToText(const CEnumToText& other) : IParamValueToText(), firstValue(other.firstValue)
{
    items.SetSize(other.items.GetCount(), true);
    for (int i = 0; i < other.items.GetCount(); ++i)
        items[i] = other.items[i];
}

CEnumToText::~CEnumToText() {}

IParamValueToText* CEnumToText::Clone() const
{
    return new CEnumToText(*this);
}

void CEnumToText::Rebuild(const char* list, int newFirstValue)
{
    // The list may be one of this converter's items: it is copied first.
    const Core::CCharString source(list);
    firstValue = newFirstValue;
    int count = 0;
    Core::CStringTokenizer tokens(source);
    // The first pass only counts, so that the vector has its final size before the second pass
    // assigns the items by index.
    for (tokens.First(); !tokens.IsEnd(); tokens.Next())
        ++count;
    items.SetSize(0, true);
    items.SetSize(count, true);
    int index = 0;
    for (tokens.First(); !tokens.IsEnd(); tokens.Next())
        items[index++] = tokens.GetToken();
}

const char* CEnumToText::GetOutOfBoundsText()
{
    // Built once, on first use, by whichever thread comes first.
    static const Core::CCharString outOfBounds("Out Of Bounds");
    return outOfBounds.GetText();
}

void CEnumToText::ValueToText(float value, char*& text) const
{
    // The half is added in double precision, where the sum is exact: in float
    // it would round values just below a half up to the next item.
    const double rounded = double(value) + 0.5;
    const char* item = GetOutOfBoundsText();
    // NaN, infinities and values beyond an int are outside every list.
    if (rounded > -2147483649.0 && rounded < 2147483648.0)
    {
        // The subtraction is done in 64 bits because a negative first value could overflow an int.
        // With first value 3, the value 4.6 becomes 5.1, then 5, and selects index 2.
        const int64_t index = int64_t(int(rounded)) - firstValue;
        if (index >= 0 && index < items.GetCount())
            item = items[int(index)].GetText();
    }
    // The shared out-of-bounds text is copied too, so the caller receives a new[] buffer of its
    // own in either case.
    const size_t length = std::strlen(item);
    text = new char[length + 1];
    std::memcpy(text, item, length + 1);
}

} // namespace Orvel::DataModel::Objects
