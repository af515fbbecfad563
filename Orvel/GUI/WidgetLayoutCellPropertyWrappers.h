#pragma once

#include "Orvel/Core/EventProvider.h"
#include "Orvel/DataModel/CaptureValueWrapper.h"
#include "Orvel/DataModel/Objects/ParamInfo.h"
#include "Orvel/GUI/WidgetLayoutCell.h"

// The property wrappers over the widget visibility of widget layout cells:
// "visible", IsWidgetVisible / SetWidgetVisible, no source, text form
// "Hide;Show"; one type for native widgets' cells and one for light widgets'.

namespace Orvel::GUI
{

typedef DataModel::TCaptureValueWrapper<CWidgetLayoutCell, DataModel::Objects::IConstParamInfo,
                                        DataModel::Objects::CParamInfo, bool, bool, Core::CEventProvider>
    CWidgetLayoutCellVisibleCaptureValueWrapper;

typedef DataModel::TCaptureValueWrapper<CLightWidgetLayoutCell, DataModel::Objects::IConstParamInfo,
                                        DataModel::Objects::CParamInfo, bool, bool, Core::CEventProvider>
    CLightWidgetLayoutCellVisibleCaptureValueWrapper;

} // namespace Orvel::GUI
