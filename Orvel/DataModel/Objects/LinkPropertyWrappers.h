#pragma once

#include "Orvel/DataModel/CaptureValueWrapper.h"
#include "Orvel/DataModel/Objects/CaptureParamConnection.h"
#include "Orvel/DataModel/Objects/CaptureParamLink.h"
#include "Orvel/DataModel/Objects/ParamInfo.h"

// The property wrappers over the difference mode of parameter links and
// parameter connections: "mode", IsDiffMode / SetDiffMode, no source, text
// form "normal;diff".

namespace Orvel::DataModel::Objects
{

typedef TCaptureValueWrapper<CCaptureParamLink, IConstParamInfo, CParamInfo, bool, bool, Core::CEventProvider>
    CCaptureParamLinkModeCaptureValueWrapper;

typedef TCaptureValueWrapper<CCaptureParamConnection, IConstParamInfo, CParamInfo, bool, bool,
                             Core::CEventProvider>
    CCaptureParamConnectionModeCaptureValueWrapper;

} // namespace Orvel::DataModel::Objects
