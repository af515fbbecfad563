#pragma once

#include <memory>

#include "Orvel/Containers/INamedAttributes.h"
#include "Orvel/Core/CharString.h"
#include "Orvel/Core/MessageLog.h"
#include "Orvel/DataModel/ObjectInfo.h"
#include "Orvel/DataModel/Objects/ParamInfo.h"
#include "Orvel/DataModel/Objects/ParamTextEnumValueBuilderString.h"
#include "Orvel/DataModel/Objects/ParamValueToText.h"

// Readers of the attributes that the model elements share: descriptors,
// names, value formats and id lists. They report into an optional message
// log (kind and text, level 0) and never fail on unreadable numbers: those
// leave the field as it was.

namespace Orvel::SkinEngine
{

// The warning of an enumeration whose list does not fit the given range.
constexpr const char* EnumerationRangeMessage =
    "the number of values in the enumeration list is different from specified min/max range";
// The name of the descriptor of an enumeration's value-names string.
constexpr const char* EnumValuesName = "Enum Values";
// The suffix of the name under which an enumeration's value names are found.
constexpr const char* EnumValuesSuffix = ".enum_values";

// Sets the descriptor's name from prefix + "name" and its description from
// prefix + "comment"; an absent attribute gives the empty text. True.
bool ReadNameAndComment(DataModel::IObjectInfo& info, const Containers::IConstNamedAttributes& attributes,
                        const char* prefix);

// Reads one parameter descriptor from the attributes named prefix + "type",
// "min", "max", "default", "unit", "name", "comment" and "enum_values".
// For an enumeration with a value list it returns the value-names string,
// already filled and installed on the descriptor (owned by the caller, who
// keeps it alive as long as the descriptor shows its names); else null.
std::unique_ptr<DataModel::Objects::CParamTextEnumValueBuilderString>
ReadParamInfo(DataModel::Objects::IParamInfo& info, const Containers::IConstNamedAttributes& attributes,
              const char* prefix, Core::IMessageLog* log);

// Configures a converter from value_format, content, value_suffix and
// significant_digits. A value_format that does not start like a number
// format or gives an unsafe printf format logs
// "<element>, '<value>' : Invalid value format. Using default." (warning) and
// keeps the converter's format. True.
bool ReadValueFormat(DataModel::Objects::CParamValueToText& converter,
                     const Containers::IConstNamedAttributes& attributes, const char* elementName,
                     Core::IMessageLog* log);

// Appends the text to a ';'-separated list (a ';' first unless the list is
// empty). Nothing for a null text.
void AppendToIdList(Core::CCharString& list, const char* text);

// Logs 'text' with the kind at level 0 when a log is given.
void LogModelMessage(Core::IMessageLog* log, uint32_t kind, const char* text);

} // namespace Orvel::SkinEngine
