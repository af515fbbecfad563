#pragma once

#include "Orvel/Core/EventProvider.h"
#include "Orvel/DataModel/CaptureValueWrapper.h"
#include "Orvel/DataModel/GUIWidgets/ColorGraphs_win32.h"
#include "Orvel/DataModel/GUIWidgets/XYCurvesGraph_win32.h"
#include "Orvel/DataModel/Objects/ParamInfo.h"

// The property wrappers over the XY curves graph and the surface colour map:
// - "x_extra_pixels", "y_extra_pixels" (read-only floats) of both drawers:
//   GetXExtraPixels / GetYExtraPixels, source the extra-pixels-changed event;
// - "anti_alias" of the XY curves graph: IsAntiAlias / SetAntiAlias, text
//   form "Off;On", no source;
// - "graph_style" of the XY curves graph: GetGraphStyle / SetGraphStyle, text
//   form "Dots;Curve", no source;
// - "positions_count" of the XY curves graph: GetPositionsCount /
//   SetPositionsCount, no source.

namespace Orvel::DataModel::GUIWidgets
{

typedef TConstCaptureValueWrapper<CXYCurvesGraphics, Objects::IConstParamInfo, Objects::CParamInfo, float,
                                  Core::CEventProvider>
    CXYCurvesGraphicsFloatCaptureValueWrapper;

typedef TCaptureValueWrapper<CXYCurvesGraphics, Objects::IConstParamInfo, Objects::CParamInfo, bool, bool,
                             Core::CEventProvider>
    CXYCurvesGraphicsBoolCaptureValueWrapper;

typedef TCaptureValueWrapper<CXYCurvesGraphics, Objects::IConstParamInfo, Objects::CParamInfo,
                             CXYCurvesGraphics::EGraphStyle, int, Core::CEventProvider>
    CXYCurvesGraphicsStyleCaptureValueWrapper;

typedef TCaptureValueWrapper<CXYCurvesGraphics, Objects::IConstParamInfo, Objects::CParamInfo, int, int,
                             Core::CEventProvider>
    CXYCurvesGraphicsIntCaptureValueWrapper;

typedef TConstCaptureValueWrapper<CGUISurfaceColorMapDrawer, Objects::IConstParamInfo, Objects::CParamInfo,
                                  float, Core::CEventProvider>
    CSurfaceColorMapFloatCaptureValueWrapper;

// The wrappers with the descriptor given (copied); owned by the caller.
inline CXYCurvesGraphicsFloatCaptureValueWrapper*
NewXYCurvesExtraPixelsWrapper(CXYCurvesGraphics& graphics, bool yAxis, const Objects::IConstParamInfo& info)
{
    auto* wrapper = new CXYCurvesGraphicsFloatCaptureValueWrapper(
        &graphics, yAxis ? &CXYCurvesGraphics::GetYExtraPixels : &CXYCurvesGraphics::GetXExtraPixels,
        &graphics.GetExtraPixelsChangedEvent());
    wrapper->GetOwnInfo().Set(info);
    return wrapper;
}

inline CXYCurvesGraphicsBoolCaptureValueWrapper*
NewXYCurvesAntiAliasWrapper(CXYCurvesGraphics& graphics, const Objects::IConstParamInfo& info)
{
    auto* wrapper = new CXYCurvesGraphicsBoolCaptureValueWrapper(
        &graphics, &CXYCurvesGraphics::IsAntiAlias, &CXYCurvesGraphics::SetAntiAlias, nullptr, nullptr);
    wrapper->GetOwnInfo().Set(info);
    return wrapper;
}

inline CXYCurvesGraphicsStyleCaptureValueWrapper*
NewXYCurvesGraphStyleWrapper(CXYCurvesGraphics& graphics, const Objects::IConstParamInfo& info)
{
    auto* wrapper = new CXYCurvesGraphicsStyleCaptureValueWrapper(
        &graphics, &CXYCurvesGraphics::GetGraphStyle, &CXYCurvesGraphics::SetGraphStyle, nullptr, nullptr);
    wrapper->GetOwnInfo().Set(info);
    return wrapper;
}

inline CXYCurvesGraphicsIntCaptureValueWrapper*
NewXYCurvesPositionsCountWrapper(CXYCurvesGraphics& graphics, const Objects::IConstParamInfo& info)
{
    auto* wrapper =
        new CXYCurvesGraphicsIntCaptureValueWrapper(&graphics, &CXYCurvesGraphics::GetPositionsCount,
                                                    &CXYCurvesGraphics::SetPositionsCount, nullptr, nullptr);
    wrapper->GetOwnInfo().Set(info);
    return wrapper;
}

inline CSurfaceColorMapFloatCaptureValueWrapper*
NewSurfaceColorMapExtraPixelsWrapper(CGUISurfaceColorMapDrawer& graphics, bool yAxis,
                                     const Objects::IConstParamInfo& info)
{
    auto* wrapper = new CSurfaceColorMapFloatCaptureValueWrapper(
        &graphics,
        yAxis ? &CGUISurfaceColorMapDrawer::GetYExtraPixels : &CGUISurfaceColorMapDrawer::GetXExtraPixels,
        &graphics.GetExtraPixelsChangedEvent());
    wrapper->GetOwnInfo().Set(info);
    return wrapper;
}

} // namespace Orvel::DataModel::GUIWidgets
