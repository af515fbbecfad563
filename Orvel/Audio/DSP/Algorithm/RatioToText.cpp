#include "Orvel/Audio/DSP/Algorithm/RatioToText.h"

#include <cmath>

#include "Orvel/DataModel/Objects/ParamValueToText.h"

namespace Orvel::Audio::DSP::Algorithm
{

namespace
{

const char* const FallbackFormat = "%.1f";

// Formats 'format' with 'number' followed (or preceded) by the ratio's other
// side; the number goes through a format of the form "<F>:1" or "1:<F>".
void FormatRatio(Core::CCharString& result, const Core::CCharString& format, double number, bool numberFirst)
{
    Core::CCharString pattern;
    if (numberFirst)
    {
        pattern = format;
        pattern.Append(":1");
    }
    else
    {
        pattern = "1:";
        pattern.Append(format.GetText());
    }
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
#endif
    result.Format(pattern.GetText(), number);
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif
}

} // namespace

CRatioToText::CRatioToText(const char* format)
    : m_format(format != nullptr && DataModel::Objects::IsValidValueFormat(format) ? format : FallbackFormat)
{
}

CRatioToText::CRatioToText(const CRatioToText& other) : IParamValueToText(), m_format(other.m_format) {}

CRatioToText::~CRatioToText() {}

DataModel::Objects::IParamValueToText* CRatioToText::Clone() const
{
    return new CRatioToText(*this);
}

void CRatioToText::ValueToText(float value, char*& text) const
{
    Core::CCharString result;
    result.Reserve(MaxTextLength + 1);
    if (value == 0.0f || std::isnan(value))
        result = "oo:1";
    else if (value < 1.0f)
        FormatRatio(result, m_format, double(1.0f / value), true);
    else if (value == 1.0f)
        result = "1:1";
    else
        FormatRatio(result, m_format, double(value), false);
    if (result.GetLength() > MaxTextLength)
        result.Truncate(MaxTextLength);
    text = result.GetTextCopy();
}

} // namespace Orvel::Audio::DSP::Algorithm
