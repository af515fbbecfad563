#pragma once

#include "Orvel/Core/EventProvider.h"
#include "Orvel/DataModel/CaptureValueWrapper.h"
#include "Orvel/DataModel/Controls/CurveViewer.h"
#include "Orvel/DataModel/Controls/ParamViewer.h"
#include "Orvel/DataModel/Controls/ParamViewerConfig.h"
#include "Orvel/DataModel/Objects/ParamInfo.h"

// The property wrappers over the binders of parameter widgets:
// - a control's "value" (its position 0 to 1): GetParamPosition /
//   SetParamPosition, hooks BeginCaptureMirror / EndCaptureMirror, sources
//   the position-changed event and the capture events of the mirror;
// - a viewer's "value" (read-only): GetParamPosition, the same sources;
// - a viewer configuration's "positions_count": GetPositionsCount /
//   SetPositionsCount, no source;
// - a viewer configuration's "zoom" and "offset": GetZoom / SetZoom and
//   GetOffset / SetOffset, sources GetZoomChangedEvent / GetOffsetChangedEvent;
// - a curve viewer's "orientation": IsVertical / SetVertical, no source, text
//   form "horizontal;vertical".

namespace Orvel::DataModel::GUIWidgets
{

typedef TCaptureValueWrapper<Controls::CParamControl, Objects::IConstParamInfo, Objects::CParamInfo, float,
                             float, Core::CEventProvider>
    CParamControlValueCaptureValueWrapper;

typedef TConstCaptureValueWrapper<Controls::IParamViewer, Objects::IConstParamInfo, Objects::CParamInfo,
                                  float, Core::CEventProvider>
    CParamViewerValueCaptureValueWrapper;

typedef TCaptureValueWrapper<Controls::IParamViewerConfig, Objects::IConstParamInfo, Objects::CParamInfo, int,
                             int, Core::CEventProvider>
    CParamViewerConfigIntCaptureValueWrapper;

typedef TCaptureValueWrapper<Controls::IParamViewerConfig, Objects::IConstParamInfo, Objects::CParamInfo,
                             float, float, Core::CEventProvider>
    CParamViewerConfigFloatCaptureValueWrapper;

typedef TCaptureValueWrapper<Controls::ICurveViewer, Objects::IConstParamInfo, Objects::CParamInfo, bool,
                             bool, Core::CEventProvider>
    CCurveViewerOrientationCaptureValueWrapper;

} // namespace Orvel::DataModel::GUIWidgets
