/*
 * Stores the descriptor of a float parameter: its kind, range, default, texts and value converter.
 * Texts are copied and converters of other descriptors cloned, so a copied descriptor does not
 * depend on the lifetime of its source. The single-field setters store first and then notify
 * infoChangedEvent, while Set replaces the whole content with one notification. A converter is
 * present from construction on, because a standard one fills in where none is supplied.
 */
#include "Orvel/DataModel/Objects/ParamInfo.h"

#include <cmath>

#include "Orvel/DataModel/Objects/OwnedText.h"
#include "Orvel/DataModel/Objects/ParamValueToText.h"

namespace Orvel::DataModel::Objects
{

namespace
{

// Whole-number kinds show no decimals and others two: 2.6 becomes "3" or "2.60".
IParamValueToText* NewStandardConverter(int kind)
{
    return new CParamValueToText(IsWholeNumberKind(kind) ? "%.0f" : "%.2f", "{value}");
}

// Ordinary inequality, except that a NaN argument never counts as a change
// (a stored NaN can still be replaced by a number).
bool Differs(float value, float stored)
{
    return !std::isnan(value) && value != stored;
}

} // namespace

CParamInfo::TText CParamInfo::CopyText(const char* text)
{
    return Detail::CopyOwnedText(text);
}

// Falls back to a standard converter for the given kind when the source has none or its Clone
// returns null. The result is new and belongs to the caller.
IParamValueToText* CParamInfo::CloneConverter(const IConstParamInfo& source, int kind)
{
    const IParamValueToText* sourceConverter = source.GetValueToText();
    IParamValueToText* clone = sourceConverter ? sourceConverter->Clone() : nullptr;
    return clone ? clone : NewStandardConverter(kind);
}

// A converter passed in becomes the descriptor's own, as the 1 in its initializer marks it as
// owned.
CParamInfo::CParamInfo(int kind, float min, float max, float defaultValue, const char* name, const char* unit,
                       const char* description, IParamValueToText* converter)
    : kind(kind), name(CopyText(name)), unit(CopyText(unit)), description(CopyText(description)), min(min),
      max(max), defaultValue(defaultValue), converter(converter ? converter : NewStandardConverter(kind), 1)
{
}

// The cast selects the constructor below; without it, overload resolution would pick this copy
// constructor again.
CParamInfo::CParamInfo(const CParamInfo& other) : CParamInfo(static_cast<const IConstParamInfo&>(other)) {}

CParamInfo::CParamInfo(const IConstParamInfo& other)
    : kind(other.GetType()), name(CopyText(other.GetName())), unit(CopyText(other.GetUnit())),
      description(CopyText(other.GetDescription())), min(other.GetMin()), max(other.GetMax()),
      defaultValue(other.GetDefault()), converter(CloneConverter(other, other.GetType()), 1)
{
}

CParamInfo::~CParamInfo() {}

void CParamInfo::SetName(const char* text)
{
    // The text setters notify even when the text is the same, unlike the setters for kind and
    // numbers.
    AssignName(text);
    infoChangedEvent.Notify();
}

void CParamInfo::SetDescription(const char* text)
{
    AssignDescription(text);
    infoChangedEvent.Notify();
}

void CParamInfo::SetUnit(const char* text)
{
    AssignUnit(text);
    infoChangedEvent.Notify();
}

// Each copy is made before the old text goes: the text may be the field's own.
void CParamInfo::AssignName(const char* text)
{
    name = CopyText(text);
}

void CParamInfo::AssignUnit(const char* text)
{
    unit = CopyText(text);
}

void CParamInfo::AssignDescription(const char* text)
{
    description = CopyText(text);
}

void CParamInfo::SetType(int newKind)
{
    if (newKind == kind)
        return;
    // The converter stays as it is; its number format does not follow the new kind.
    kind = newKind;
    infoChangedEvent.Notify();
}

void CParamInfo::SetMin(float value)
{
    if (!Differs(value, min))
        return;
    min = value;
    infoChangedEvent.Notify();
}

void CParamInfo::SetDefault(float value)
{
    if (!Differs(value, defaultValue))
        return;
    defaultValue = value;
    infoChangedEvent.Notify();
}

void CParamInfo::SetMax(float value)
{
    if (!Differs(value, max))
        return;
    max = value;
    infoChangedEvent.Notify();
}

void CParamInfo::SetValueToText(IParamValueToText* newConverter, int owned)
{
    // The descriptor always holds a converter.
    if (!newConverter)
        return;
    converter.Set(newConverter, owned);
    infoChangedEvent.Notify();
}

void CParamInfo::Set(const IConstParamInfo& source)
{
    // Everything is read before anything is replaced, so the source may be
    // this descriptor.
    TText newDescription = CopyText(source.GetDescription());
    const float newDefault = source.GetDefault();
    const float newMax = source.GetMax();
    const float newMin = source.GetMin();
    TText newName = CopyText(source.GetName());
    const int newKind = source.GetType();
    TText newUnit = CopyText(source.GetUnit());
    // Cloned last because the result is a raw pointer: if a text copy after it threw, the clone
    // would leak. An exception up to this point leaves the descriptor unchanged.
    IParamValueToText* newConverter = CloneConverter(source, newKind);

    description = std::move(newDescription);
    defaultValue = newDefault;
    max = newMax;
    min = newMin;
    name = std::move(newName);
    kind = newKind;
    unit = std::move(newUnit);
    converter.Set(newConverter, 1);
    // Sent once all fields are in place, so listeners never see a mixture of old and new values.
    infoChangedEvent.Notify();
}

} // namespace Orvel::DataModel::Objects
