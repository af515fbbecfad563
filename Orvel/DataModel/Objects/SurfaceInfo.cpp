/*
 * Relays changes of three axis descriptors as one event: a single member command listens on x, y
 * and z, and its handler notifies the surface's own event.
 */
#include "Orvel/DataModel/Objects/SurfaceInfo.h"

#include "Orvel/DataModel/Objects/OwnedText.h"

namespace Orvel::DataModel::Objects
{

CSurfaceInfo::CSurfaceInfo()
    : name(Detail::CopyOwnedText("")), description(Detail::CopyOwnedText("")),
      axisListener(this, &CSurfaceInfo::OnAxisChanged)
{
    for (CParamInfo* axis : {&xAxis, &yAxis, &zAxis})
    {
        axis->GetInfoChangedEvent().RemoveListener(&axisListener);
        axis->GetInfoChangedEvent().AddListener(&axisListener);
    }
}

CSurfaceInfo::~CSurfaceInfo()
{
    // The axes outlive axisListener, because members are destroyed in reverse order of
    // declaration, so it is removed from their events first.
    for (CParamInfo* axis : {&xAxis, &yAxis, &zAxis})
        axis->GetInfoChangedEvent().RemoveListener(&axisListener);
}

void CSurfaceInfo::OnAxisChanged()
{
    infoChangedEvent.Notify();
}

void CSurfaceInfo::AssignName(const char* text)
{
    name = Detail::CopyOwnedText(text);
}

void CSurfaceInfo::AssignDescription(const char* text)
{
    description = Detail::CopyOwnedText(text);
}

} // namespace Orvel::DataModel::Objects
