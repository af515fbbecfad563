/*
 * Turns the text attributes of a model element into settings on descriptors and converters. The
 * caller passes a name prefix along with the attribute list, so one element can carry several
 * descriptors side by side. Missing or unreadable numbers fall back to what the descriptor already
 * holds, which makes the order of the setters matter: type first, then range, then default.
 * Problems become warnings in an optional log, and reading goes on.
 */
#include "Orvel/SkinEngine/ModelAttributes.h"

#include <cmath>
#include <cstring>

#include "Orvel/SkinEngine/SkinStrings.h"

namespace Orvel::SkinEngine
{

namespace
{

Core::CCharString Prefixed(const char* prefix, const char* name)
{
    Core::CCharString text(prefix);
    text.Append(name);
    return text;
}

const char* GetPrefixed(const Containers::IConstNamedAttributes& attributes, const char* prefix,
                        const char* name)
{
    // The joined key is a temporary that lives until the lookup returns. A null result means that
    // the attribute is absent.
    return attributes.GetAttribute(Prefixed(prefix, name).GetText());
}

// The number at the start of the text as a float; 'current' when the text is
// absent or does not start with a number.
float ReadFloat(const char* text, float current)
{
    return text ? ParseFloat(current, text) : current;
}

Core::CCharString FormatFloat(float value)
{
    Core::CCharString text;
    text.Format("%g", static_cast<double>(value));
    return text;
}

// Like ReadFloat, but a value that is not finite (nan, inf, or beyond the
// float range such as 1e39) is refused with a warning and 'current' is kept.
float ReadFiniteFloat(const char* text, float current, const char* prefix, const char* name,
                      Core::IMessageLog* log)
{
    const float value = ReadFloat(text, current);
    if (std::isfinite(value))
        return value;
    Core::CCharString message(Prefixed(prefix, name));
    message.Append(": '");
    message.Append(text);
    message.Append("' is not a finite number; ");
    message.Append(FormatFloat(current));
    message.Append(" is kept.");
    LogModelMessage(log, Core::IMessageLog::eWarning, message.GetText());
    return current;
}

bool StartsLikeNumberFormat(const char* value)
{
    // Looks at the first character alone: a precision dot, a sign or space flag, or a width digit.
    // An empty text fails, since its first character is the terminator.
    const char c = value[0];
    return c == '.' || c == '+' || c == '-' || c == ' ' || (c >= '0' && c <= '9');
}

} // namespace

void LogModelMessage(Core::IMessageLog* log, uint32_t kind, const char* text)
{
    if (log)
        log->LogMessage(kind, text, 0);
}

bool ReadNameAndComment(DataModel::IObjectInfo& info, const Containers::IConstNamedAttributes& attributes,
                        const char* prefix)
{
    const char* name = GetPrefixed(attributes, prefix, "name");
    const char* comment = GetPrefixed(attributes, prefix, "comment");
    info.SetName(name ? name : "");
    info.SetDescription(comment ? comment : "");
    return true;
}

std::unique_ptr<DataModel::Objects::CParamTextEnumValueBuilderString>
ReadParamInfo(DataModel::Objects::IParamInfo& info, const Containers::IConstNamedAttributes& attributes,
              const char* prefix, Core::IMessageLog* log)
{
    using namespace DataModel::Objects;
    const Core::CCharString typeName = Prefixed(prefix, "type");
    const int kind = ParseTypeName(attributes, typeName.GetText());
    info.SetType(kind);
    if (kind == eParamSwitch || kind == eParamTrigger)
    {
        // Set before the attributes are read, so that 0 to 1 is the fallback for a missing min or
        // max while explicit values still win.
        info.SetMin(0.0f);
        info.SetMax(1.0f);
    }
    // Kept for the enumeration check below, which warns only when max was written out.
    const char* maxText = GetPrefixed(attributes, prefix, "max");
    info.SetMax(ReadFiniteFloat(maxText, info.GetMax(), prefix, "max", log));
    info.SetMin(ReadFiniteFloat(GetPrefixed(attributes, prefix, "min"), info.GetMin(), prefix, "min", log));
    if (info.GetMin() > info.GetMax())
    {
        // An inverted range is taken in order.
        const float low = info.GetMax();
        // With min 10 and max 2, low is 2 and high is 10. Both are saved before the setters run.
        const float high = info.GetMin();
        Core::CCharString message(Prefixed(prefix, "min"));
        message.Append(" ");
        message.Append(FormatFloat(high));
        message.Append(" is above ");
        message.Append(Prefixed(prefix, "max"));
        message.Append(" ");
        message.Append(FormatFloat(low));
        message.Append(": the range is taken as ");
        message.Append(FormatFloat(low));
        message.Append(" to ");
        message.Append(FormatFloat(high));
        message.Append(".");
        LogModelMessage(log, Core::IMessageLog::eWarning, message.GetText());
        info.SetMin(low);
        info.SetMax(high);
    }
    info.SetDefault(ReadFiniteFloat(GetPrefixed(attributes, prefix, "default"), info.GetDefault(), prefix,
                                    "default", log));
    info.SetUnit(GetPrefixed(attributes, prefix, "unit"));
    ReadNameAndComment(info, attributes, prefix);

    const char* enumValues = GetPrefixed(attributes, prefix, "enum_values");
    if (!enumValues || !IsAttributeEqual(attributes, typeName.GetText(), "enumeration"))
        return nullptr;
    // The separators are counted, one fewer than the names: "Sine;Saw;Square" has 2, so with min 0
    // the range becomes 0 to 2.
    int separators = 0;
    for (const char* p = enumValues; *p; ++p)
        separators += *p == ';' ? 1 : 0;
    const float count = static_cast<float>(separators);
    // Three names against an explicit 0 to 5 compare 5 with 2 and give the warning. The list wins
    // either way: max is replaced below.
    if (maxText && info.GetMax() - info.GetMin() != count)
        LogModelMessage(log, Core::IMessageLog::eWarning, EnumerationRangeMessage);
    info.SetMax(info.GetMin() + count);
    auto names = std::make_unique<CParamTextEnumValueBuilderString>(&info);
    names->SetValue(enumValues);
    names->GetOwnInfo().SetName(EnumValuesName);
    return names;
}

bool ReadValueFormat(DataModel::Objects::CParamValueToText& converter,
                     const Containers::IConstNamedAttributes& attributes, const char* elementName,
                     Core::IMessageLog* log)
{
    if (const char* value = attributes.GetAttribute("value_format"))
    {
        // The attribute holds the middle of a conversion: ".2" becomes "%.2f".
        Core::CCharString format("%");
        format.Append(value);
        format.Append("f");
        // The format reaches printf: a text that is not one safe conversion
        // of a float is refused like one that does not start as a number.
        const bool accepted = value[0] != '\0' && StartsLikeNumberFormat(value) &&
                              DataModel::Objects::IsValidValueFormat(format.GetText()) &&
                              converter.SetFormat(format.GetText());
        if (!accepted)
        {
            Core::CCharString text(elementName);
            text.Append(", '");
            text.Append(value);
            text.Append(DataModel::Objects::InvalidValueFormatMessage);
            LogModelMessage(log, Core::IMessageLog::eWarning, text.GetText());
        }
    }
    if (const char* content = attributes.GetAttribute("content"))
        converter.SetText(content);
    converter.SetValueSuffix(IsAttributeEqual(attributes, "value_suffix", "true"));
    // -1 is passed on when there is no readable digit count. The setter runs on each call, so an
    // earlier setting does not survive a missing attribute.
    int32_t digits = -1;
    if (const char* text = attributes.GetAttribute("significant_digits"))
    {
        // The reset matters if a failed parse has touched digits.
        if (ParseInt(text, digits) == 0)
            digits = -1;
    }
    converter.SetSignificantDigits(digits);
    return true;
}

void AppendToIdList(Core::CCharString& list, const char* text)
{
    if (!text)
        return;
    // A list holding "a" becomes "a;b" when "b" is added.
    if (list.GetLength() > 0)
        list.Append(";");
    list.Append(text);
}

} // namespace Orvel::SkinEngine
