#include "Orvel/DataModel/Objects/ProductInfo.h"

#include "Orvel/DataModel/Objects/OwnedText.h"

namespace Orvel::DataModel::Objects
{

CProductInfo::CProductInfo(const char* name, const char* version, const char* legalNotice,
                           const char* description)
    : name(Detail::CopyOwnedText(name)), version(Detail::CopyOwnedText(version)),
      legalNotice(Detail::CopyOwnedText(legalNotice)), description(Detail::CopyOwnedText(description))
{
}

CProductInfo::CProductInfo(const CProductInfo& other)
    : CProductInfo(static_cast<const IConstProductInfo&>(other))
{
}

CProductInfo::CProductInfo(const IConstProductInfo& other)
    : CProductInfo(other.GetName(), other.GetVersion(), other.GetLegalNotice(), other.GetDescription())
{
}

CProductInfo::~CProductInfo() {}

} // namespace Orvel::DataModel::Objects
