/*
 * Keeps the given constant, or a new constant 0 when the argument is null; just that fallback is
 * flagged 1, as owned.
 */
#include "Orvel/DataModel/Objects/ConstantToCaptureParamAdapter.h"

#include "Orvel/Math/Constant.h"

namespace Orvel::DataModel::Objects
{

CConstantToCaptureParamAdapter::CConstantToCaptureParamAdapter(const Math::IConstant* constant)
    : descriptor(eParamContinuous, 0.0f, 0.0f, 0.0f),
      constant(constant ? constant : new Math::CConstant(0.0f), constant ? 0 : 1)
{
}

CConstantToCaptureParamAdapter::~CConstantToCaptureParamAdapter() {}

} // namespace Orvel::DataModel::Objects
