/*
 * Converts a value to text by expanding the inherited template against the bound descriptor.
 */
#include "Orvel/DataModel/Objects/ParamDataToText.h"

namespace Orvel::DataModel::Objects
{

CParamDataToText::CParamDataToText() : CParamValueToText("%.1f", "{text_value} {unit}") {}

// A virtual base is initialized by the most derived class, hence its explicit entry here.
CParamDataToText::CParamDataToText(const CParamDataToText& other)
    : IParamValueToText(), CParamValueToText(other)
{
}

CParamDataToText::~CParamDataToText() {}

IParamValueToText* CParamDataToText::Clone() const
{
    return new CParamDataToText(*this);
}

void CParamDataToText::ValueToText(float value, char*& text) const
{
    Core::CCharString expanded;
    ExpandTemplate(value, &boundInfo, expanded);
    // The local string dies on return, so the caller receives a separate copy.
    text = expanded.GetTextCopy();
}

void CParamDataToText::SetParamInfo(const IConstParamInfo& info)
{
    boundInfo.Set(info);
    changedEvent.Notify();
}

} // namespace Orvel::DataModel::Objects
