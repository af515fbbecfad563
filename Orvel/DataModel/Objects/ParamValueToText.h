#pragma once

#include "Orvel/Core/CharString.h"
#include "Orvel/Core/DynamicVector.h"
#include "Orvel/Core/EventProvider.h"
#include "Orvel/DataModel/Objects/IParamValueToText.h"

namespace Orvel::DataModel::Objects
{

class IConstParamInfo;

// Widths and precisions above this are refused in a value format.
constexpr int MaxValueFormatField = 64;
// Significant digits above this change nothing in a float (it is the number
// of digits that tells every float apart); larger settings are stored as it.
constexpr int MaxSignificantDigits = 9;
// Longest number text a converter produces; longer output is cut.
constexpr int MaxNumberTextLength = 511;
// The tail of the warning logged for a value format that is refused (the
// caller puts the offending text, in quotes, in front).
constexpr const char* InvalidValueFormatMessage = "' : Invalid value format. Using default.";

// True when 'format' is safe as a converter's number format: any literal text
// ("%%" for a percent sign) and at most one conversion of a floating-point
// value: '%', flags among "-+ #0", a width of at most 64, an optional
// precision ('.' and at most 64), an optional 'l', and one of "fFeEgGaA". A
// width or precision taken from an argument ('*'), any other conversion or
// length, a second conversion and a lone '%' at the end are refused. Null
// and the empty text are valid (they format as the empty text).
bool IsValidValueFormat(const char* format);

// The standard converter: a text template in which the token "{value}" stands
// for the value formatted with a printf format ("%.2f", "%+.1f"), optionally
// rounded to significant digits and scaled with an SI suffix.
//
// Template: "{{" gives one '{'; a token from '{' to the next '}' is expanded
// when known and copied unchanged otherwise; a '{' without a closing '}' is
// copied as it stands.
class CParamValueToText : public virtual IParamValueToText
{
public:
    // Template and format are copied; value suffix off, no rounding. A format
    // that IsValidValueFormat refuses gives "%.2f".
    explicit CParamValueToText(const char* format = "%.0f", const char* text = "{value}");
    // Copies template, format, suffix flag and significant digits; the copy
    // has its own change event, without listeners.
    CParamValueToText(const CParamValueToText& other);
    CParamValueToText& operator=(const CParamValueToText&) = delete;
    ~CParamValueToText() override;

    void ValueToText(float value, char*& text) const override;
    IParamValueToText* Clone() const override;

    // Stores a different format (null counts as "") and notifies. A format
    // that IsValidValueFormat refuses is ignored: the current one stays and
    // false is returned.
    bool SetFormat(const char* format);
    // Stores a different template (null counts as "") and notifies.
    void SetText(const char* text);
    // SI suffixes (n, µ, m, k, M, G, T) on or off; notifies on a change.
    void SetValueSuffix(bool valueSuffix);
    // Rounds values to this many significant digits before formatting; below
    // 1 turns rounding off. Values above MaxSignificantDigits are stored as
    // MaxSignificantDigits. Notifies on a change of the stored value.
    void SetSignificantDigits(int digits);

    const char* GetFormat() const { return format.GetText(); }
    const char* GetText() const { return text.GetText(); }
    bool IsValueSuffix() const { return valueSuffix; }
    int GetSignificantDigits() const { return significantDigits; }

    // Notified after a setter changed a setting.
    Core::IEventProvider& GetChangedEvent() { return changedEvent; }

protected:
    // Expands the template for 'value' into 'result' (replacing its text).
    // Without a descriptor only "{value}" is known; with one, also "{unit}",
    // "{min}", "{max}", "{default}", "{comment}", "{name}" and "{text_value}"
    // (the text of the descriptor's own converter).
    void ExpandTemplate(float value, const IConstParamInfo* info, Core::CCharString& result) const;
    // Appends the number text of x (rounding, suffix, format) to 'result'.
    void AppendNumber(float x, Core::CCharString& result) const;

    Core::CCharString text;
    Core::CCharString format;
    bool valueSuffix;
    Core::CEventProvider changedEvent;
    int significantDigits;
};

// A value list for switches and choices: the value v shows the item at index
// (int)(v + 0.5) - first value, "Out Of Bounds" outside the list.
class CEnumToText : public virtual IParamValueToText
{
public:
    // The list is split at each ';' into its items, in order ("Off;On" gives
    // "Off" and "On"); null or "" gives no items.
    explicit CEnumToText(const char* list = nullptr, int firstValue = 0);
    CEnumToText(const CEnumToText& other);
    CEnumToText& operator=(const CEnumToText&) = delete;
    ~CEnumToText() override;

    void ValueToText(float value, char*& text) const override;
    IParamValueToText* Clone() const override;

    // Replaces the items with those of a new list and the first value.
    void Rebuild(const char* list, int firstValue);

    int GetCount() const { return items.GetCount(); }
    // The item at 'index' (0 <= index < GetCount()).
    const char* GetItem(int index) const { return items[index].GetText(); }
    int GetFirstValue() const { return firstValue; }

    // The shared text of values outside the list.
    static const char* GetOutOfBoundsText();

private:
    Core::TDynamicVector<Core::CCharString, Core::CStepGrowthStrategy,
                         Core::TEqualOperatorCopier<Core::CCharString>>
        items;
    int firstValue;
};

} // namespace Orvel::DataModel::Objects
