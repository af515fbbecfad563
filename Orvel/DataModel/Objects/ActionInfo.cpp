/*
 * Keeps an action's icon in an ownership holder, which takes the owned flag along with the
 * pointer.
 */
#include "Orvel/DataModel/Objects/ActionInfo.h"

namespace Orvel::DataModel::Objects
{

CActionInfo::CActionInfo() : CObjectInfo(nullptr) {}

CActionInfo::~CActionInfo() {}

void CActionInfo::SetIcon(const Graphics::I2DGraphics* newIcon, int owned)
{
    icon.Set(newIcon, owned);
}

} // namespace Orvel::DataModel::Objects
