/*
 * Each setter builds its new text in locals, swaps it into the fields and notifies last, so
 * listeners read the finished state.
 */
#include "Orvel/DataModel/ObjectInfo.h"

namespace Orvel::DataModel
{

CObjectInfo::CObjectInfo(const char* name) : name(name) {}

CObjectInfo::CObjectInfo(const CObjectInfo& other)
    : IConstObjectInfo(), IObjectInfo(), name(other.name), description(other.description)
{
}

CObjectInfo::~CObjectInfo() {}

void CObjectInfo::SetName(const char* newName)
{
    // A copy first: the text may be this descriptor's own.
    Core::CCharString copy(newName);
    // The old text moves into the local, which lives until the listeners have run.
    name.Swap(copy);
    infoChangedEvent.Notify();
}

void CObjectInfo::SetDescription(const char* newDescription)
{
    Core::CCharString copy(newDescription);
    description.Swap(copy);
    infoChangedEvent.Notify();
}

void CObjectInfo::Set(const IConstObjectInfo& source)
{
    // Both copies precede the first swap, so a throwing copy leaves the old pair intact.
    Core::CCharString newName(source.GetName());
    Core::CCharString newDescription(source.GetDescription());
    name.Swap(newName);
    description.Swap(newDescription);
    infoChangedEvent.Notify();
}

} // namespace Orvel::DataModel
