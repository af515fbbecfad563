#include "Orvel/DataModel/Objects/ParamTextEnumValueBuilderString.h"

#include <climits>

namespace Orvel::DataModel::Objects
{

namespace
{

// The minimum plus 0.5 (added in double precision, where the sum is exact),
// truncated toward zero, held to the int range (NaN gives 0).
int FirstValueOf(float minimum)
{
    const double shifted = double(minimum) + 0.5;
    if (shifted != shifted)
        return 0;
    if (shifted >= 2147483648.0)
        return INT_MAX;
    if (shifted <= -2147483648.0)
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
    if (!target)
        return;
    // The target owns its copy, so it may outlive this object.
    IParamValueToText* copy = valueList.Clone();
    if (copy)
        target->SetValueToText(copy, 1);
}

} // namespace Orvel::DataModel::Objects
