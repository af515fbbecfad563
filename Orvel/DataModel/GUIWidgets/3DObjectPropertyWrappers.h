#pragma once

#include "Orvel/Core/EventProvider.h"
#include "Orvel/DataModel/CaptureValueWrapper.h"
#include "Orvel/DataModel/GUIWidgets/3DObjects.h"
#include "Orvel/DataModel/Objects/ParamInfo.h"

// The property wrappers over the 3D objects:
// - C3DXYZCurves, "positions_count": GetPositionsCount / SetPositionsCount,
//   no source;
// - C3DColorSurface, "draw_style": GetDrawStyle / SetDrawStyle, no source,
//   text form "wireframe;solid" (first value 1).

namespace Orvel::DataModel::GUIWidgets
{

typedef TCaptureValueWrapper<C3DXYZCurves, Objects::IConstParamInfo, Objects::CParamInfo, int32_t, int,
                             Core::CEventProvider>
    C3DXYZCurvesCountCaptureValueWrapper;

typedef TCaptureValueWrapper<C3DColorSurface, Objects::IConstParamInfo, Objects::CParamInfo, E3DDrawStyle,
                             int, Core::CEventProvider>
    C3DColorSurfaceDrawStyleCaptureValueWrapper;

} // namespace Orvel::DataModel::GUIWidgets
