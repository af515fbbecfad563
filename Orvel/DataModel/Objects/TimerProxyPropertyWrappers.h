#pragma once

#include "Orvel/Core/EventProvider.h"
#include "Orvel/DataModel/CaptureValueWrapper.h"
#include "Orvel/DataModel/Objects/CaptureCurveTimerProxy.h"
#include "Orvel/DataModel/Objects/CaptureParamTimerProxy.h"
#include "Orvel/DataModel/Objects/ParamInfo.h"

// The property wrappers over the pause switch of the timer proxies, "paused"
// of each "dsp.input%d", "dsp.output%d" and "dsp.output_curve%d" object:
// IsPaused / SetPaused, no source and no hooks (every write is reported).

namespace Orvel::DataModel::Objects
{

typedef TCaptureValueWrapper<CCaptureParamTimerProxy, IConstParamInfo, CParamInfo, bool, bool,
                             Core::CEventProvider>
    CCaptureParamTimerProxyPausedWrapper;

typedef TCaptureValueWrapper<CConstCaptureParamTimerProxy, IConstParamInfo, CParamInfo, bool, bool,
                             Core::CEventProvider>
    CConstCaptureParamTimerProxyPausedWrapper;

typedef TCaptureValueWrapper<CConstCaptureCurveTimerProxy, IConstParamInfo, CParamInfo, bool, bool,
                             Core::CEventProvider>
    CConstCaptureCurveTimerProxyPausedWrapper;

} // namespace Orvel::DataModel::Objects
