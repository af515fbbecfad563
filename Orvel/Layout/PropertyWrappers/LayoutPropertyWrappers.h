#pragma once

#include "Orvel/Core/Align.h"
#include "Orvel/Core/EventProvider.h"
#include "Orvel/DataModel/CaptureValueWrapper.h"
#include "Orvel/DataModel/Objects/ParamInfo.h"
#include "Orvel/Layout/GroupLayoutCell.h"
#include "Orvel/Layout/ILayoutCell.h"
#include "Orvel/Layout/ILayoutOptions.h"

// The property wrappers over the layout engine's options and cells, one type
// per owner type, value type and form; none has a source (a change made to
// the owner in another way is not reported). Each creation names the
// property through the members it passes:
//   - ILayoutOptions, "h_align": GetHAlign / SetHAlign, text form
//     "left;center;right"; "v_align": GetVAlign / SetVAlign, text form
//     "top;center;bottom"; "flex": GetFlex / SetFlex;
//   - IGroupLayoutCell, "h_margin" and "v_margin": GetHMargin / SetHMargin,
//     GetVMargin / SetVMargin; "internal_h_align": GetInternalHAlign /
//     SetInternalHAlign, text form "left;center;right"; "internal_v_align":
//     GetInternalVAlign / SetInternalVAlign, text form "top;center;bottom";
//   - ILayoutCell, "display": IsDisplayed / SetDisplayed, text form
//     "false;true";
//   - CGroupLayoutCell, "layout_type": GetLayoutType / SetLayoutType, text
//     form "horizontal;vertical;stack"; "spacing": GetSpacing / SetSpacing.
// Enumerations are written as whole numbers (truncated toward zero).

namespace Orvel::Layout
{

typedef DataModel::TCaptureValueWrapper<ILayoutOptions, DataModel::Objects::IConstParamInfo,
                                        DataModel::Objects::CParamInfo, Core::Align::EHAlign, int,
                                        Core::CEventProvider>
    CLayoutOptionsHAlignCaptureValueWrapper;

typedef DataModel::TCaptureValueWrapper<ILayoutOptions, DataModel::Objects::IConstParamInfo,
                                        DataModel::Objects::CParamInfo, Core::Align::EVAlign, int,
                                        Core::CEventProvider>
    CLayoutOptionsVAlignCaptureValueWrapper;

typedef DataModel::TCaptureValueWrapper<ILayoutOptions, DataModel::Objects::IConstParamInfo,
                                        DataModel::Objects::CParamInfo, float, float, Core::CEventProvider>
    CLayoutOptionsFlexCaptureValueWrapper;

typedef DataModel::TCaptureValueWrapper<IGroupLayoutCell, DataModel::Objects::IConstParamInfo,
                                        DataModel::Objects::CParamInfo, int, int, Core::CEventProvider>
    CGroupLayoutCellMarginCaptureValueWrapper;

typedef DataModel::TCaptureValueWrapper<IGroupLayoutCell, DataModel::Objects::IConstParamInfo,
                                        DataModel::Objects::CParamInfo, Core::Align::EHAlign, int,
                                        Core::CEventProvider>
    CGroupLayoutCellInternalHAlignCaptureValueWrapper;

typedef DataModel::TCaptureValueWrapper<IGroupLayoutCell, DataModel::Objects::IConstParamInfo,
                                        DataModel::Objects::CParamInfo, Core::Align::EVAlign, int,
                                        Core::CEventProvider>
    CGroupLayoutCellInternalVAlignCaptureValueWrapper;

typedef DataModel::TCaptureValueWrapper<ILayoutCell, DataModel::Objects::IConstParamInfo,
                                        DataModel::Objects::CParamInfo, bool, bool, Core::CEventProvider>
    CLayoutCellDisplayCaptureValueWrapper;

typedef DataModel::TCaptureValueWrapper<CGroupLayoutCell, DataModel::Objects::IConstParamInfo,
                                        DataModel::Objects::CParamInfo, ELayoutType, int,
                                        Core::CEventProvider>
    CGroupLayoutCellLayoutTypeCaptureValueWrapper;

typedef DataModel::TCaptureValueWrapper<CGroupLayoutCell, DataModel::Objects::IConstParamInfo,
                                        DataModel::Objects::CParamInfo, int, int, Core::CEventProvider>
    CGroupLayoutCellSpacingCaptureValueWrapper;

} // namespace Orvel::Layout
