#include "Orvel/DataModel/Objects/ParamTextEnumValueBuilderString.h"

#include <climits>

namespace Orvel::DataModel::Objects
{

namespace
{

// The minimum plus 0.5, truncated toward zero, held to the int range (NaN
// gives 0).
int FirstValueOf(float minimum)
{
    const float shifted = minimum + 0.5f;
    if (shifted != shifted)
        return 0;
    if (shifted >= 2147483648.0f)
        return INT_MAX;
    if (shifted <= -2147483648.0f)
        return INT_MIN;
    return static_cast<int>(shifted);
}

} // namespace

CParamTextEnumValueBuilderString::CParamTextEnumValueBuilderString(IParamInfo* target) : target(target) {}

CParamTextEnumValueBuilderString::~CParamTextEnumValueBuilderString() {}

void CParamTextEnumValueBuilderString::StoreText(const char* value)
{
    CCaptureString::StoreText(value);
    valueList.Rebuild(GetValue(), target ? FirstValueOf(target->GetMin()) : 0);
    if (target)
        target->SetValueToText(&valueList, 0);
}

} // namespace Orvel::DataModel::Objects
