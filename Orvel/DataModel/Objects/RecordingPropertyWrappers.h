#pragma once

#include "Orvel/DataModel/CaptureValueWrapper.h"
#include "Orvel/DataModel/Objects/ParamInfo.h"
#include "Orvel/DataModel/Objects/RecordingOverTime.h"

// The property wrappers over the pause state of the recordings over time:
// "paused", IsPaused / SetPaused (true while the object does not sample), no
// source, text form "running;paused". Their refresh time is exposed through
// the IRefreshTime row ("refresh_time_ms"), as that of time links and
// animators; the enable switch of time links and animators through the
// IEnable row ("enabled").

namespace Orvel::DataModel::Objects
{

typedef TCaptureValueWrapper<CCurveFromParamOverTime, IConstParamInfo, CParamInfo, bool, bool,
                             Core::CEventProvider>
    CCurveFromParamOverTimePausedCaptureValueWrapper;

typedef TCaptureValueWrapper<CCaptureSurfaceFromCurveOverTime, IConstParamInfo, CParamInfo, bool, bool,
                             Core::CEventProvider>
    CCaptureSurfaceFromCurveOverTimePausedCaptureValueWrapper;

} // namespace Orvel::DataModel::Objects
