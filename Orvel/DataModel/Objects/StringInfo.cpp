#include "Orvel/DataModel/Objects/StringInfo.h"

namespace Orvel::DataModel::Objects
{

CStringInfo::CStringInfo() : CObjectInfo(nullptr) {}

CStringInfo::CStringInfo(const CStringInfo& other)
    : IConstObjectInfo(), IObjectInfo(), IConstStringInfo(), CObjectInfo(other),
      defaultValue(other.defaultValue)
{
}

CStringInfo::~CStringInfo() {}

void CStringInfo::SetDefaultValue(const char* text)
{
    Core::CCharString copy(text);
    defaultValue.Swap(copy);
    infoChangedEvent.Notify();
}

void CStringInfo::Set(const IConstStringInfo& source)
{
    Core::CCharString newName(source.GetName());
    Core::CCharString newDescription(source.GetDescription());
    Core::CCharString newDefaultValue(source.GetDefaultValue());
    name.Swap(newName);
    description.Swap(newDescription);
    defaultValue.Swap(newDefaultValue);
    infoChangedEvent.Notify();
}

} // namespace Orvel::DataModel::Objects
