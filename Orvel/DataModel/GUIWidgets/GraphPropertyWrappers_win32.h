#pragma once

#include "Orvel/DataModel/CreateCaptureValueWrapper.h"
#include "Orvel/DataModel/GUIWidgets/CurveGraph_win32.h"
#include "Orvel/DataModel/GUIWidgets/GridRulers_win32.h"
#include "Orvel/DataModel/Objects/ParamInfo.h"

// The property wrappers over the curve graph and grid drawers:
// - "x_extra_pixels" and "y_extra_pixels" (read-only floats) of the curve
//   graph and of the grid: GetXExtraPixels / GetYExtraPixels, source the
//   drawer's extra-pixels-changed event;
// - the curve graph's "anti_alias" (a flag): IsAntiAlias / SetAntiAlias, no
//   source, text form "Off;On".

namespace Orvel::DataModel::GUIWidgets
{

typedef TConstCaptureValueWrapper<CCurveGraphics, Objects::IConstParamInfo, Objects::CParamInfo, float,
                                  Core::CEventProvider>
    CCurveGraphicsFloatCaptureValueWrapper;

typedef TCaptureValueWrapper<CCurveGraphics, Objects::IConstParamInfo, Objects::CParamInfo, bool, bool,
                             Core::CEventProvider>
    CCurveGraphicsBoolCaptureValueWrapper;

typedef TConstCaptureValueWrapper<CGridGraphics, Objects::IConstParamInfo, Objects::CParamInfo, float,
                                  Core::CEventProvider>
    CGridGraphicsFloatCaptureValueWrapper;

// The wrappers with the descriptor given (copied); owned by the caller.
inline CCurveGraphicsFloatCaptureValueWrapper*
NewCurveGraphicsExtraPixelsWrapper(CCurveGraphics& graphics, bool yAxis, const Objects::IConstParamInfo& info)
{
    auto* wrapper = new CCurveGraphicsFloatCaptureValueWrapper(
        &graphics, yAxis ? &CCurveGraphics::GetYExtraPixels : &CCurveGraphics::GetXExtraPixels,
        &graphics.GetExtraPixelsChangedEvent());
    wrapper->GetOwnInfo().Set(info);
    return wrapper;
}

inline CCurveGraphicsBoolCaptureValueWrapper*
NewCurveGraphicsAntiAliasWrapper(CCurveGraphics& graphics, const Objects::IConstParamInfo& info)
{
    auto* wrapper = new CCurveGraphicsBoolCaptureValueWrapper(
        &graphics, &CCurveGraphics::IsAntiAlias, &CCurveGraphics::SetAntiAlias, nullptr, nullptr);
    wrapper->GetOwnInfo().Set(info);
    return wrapper;
}

inline CGridGraphicsFloatCaptureValueWrapper*
NewGridGraphicsExtraPixelsWrapper(CGridGraphics& graphics, bool yAxis, const Objects::IConstParamInfo& info)
{
    auto* wrapper = new CGridGraphicsFloatCaptureValueWrapper(
        &graphics, yAxis ? &CGridGraphics::GetYExtraPixels : &CGridGraphics::GetXExtraPixels,
        &graphics.GetExtraPixelsChangedEvent());
    wrapper->GetOwnInfo().Set(info);
    return wrapper;
}

} // namespace Orvel::DataModel::GUIWidgets
