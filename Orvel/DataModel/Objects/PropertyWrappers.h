#pragma once

#include "Orvel/DataModel/CaptureValueWrapper.h"
#include "Orvel/DataModel/Objects/CaptureParam.h"
#include "Orvel/DataModel/Objects/ParamInfo.h"

// The property wrappers over parameter descriptors and model parameters:
//   - IConstParamInfo (held const), "default", "min", "max" (read-only): GetDefault,
//     GetMin, GetMax, value source the descriptor's GetInfoChangedEvent;
//   - IParamInfo, "default", "min", "max": the same getters with SetDefault,
//     SetMin, SetMax, value source the descriptor's GetInfoChangedEvent;
//   - CCaptureParam, the parameter's own value under another descriptor:
//     GetValue / SetValue, hooks BeginCapture / EndCapture, sources
//     GetSecondValueChangedEvent, GetCaptureBeginEvent and GetCaptureEndEvent.

namespace Orvel::DataModel::Objects
{

typedef TConstCaptureValueWrapper<const IConstParamInfo, IConstParamInfo, CParamInfo, float,
                                  Core::CEventProvider>
    CConstParamInfoCaptureValueWrapper;

typedef TCaptureValueWrapper<IParamInfo, IConstParamInfo, CParamInfo, float, float, Core::CEventProvider>
    CParamInfoCaptureValueWrapper;

typedef TCaptureValueWrapper<CCaptureParam, IConstParamInfo, CParamInfo, float, float, Core::CEventProvider>
    CCaptureParamCaptureValueWrapper;

} // namespace Orvel::DataModel::Objects
