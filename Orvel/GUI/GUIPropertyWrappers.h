#pragma once

#include "Orvel/Core/EventProvider.h"
#include "Orvel/DataModel/CaptureValueWrapper.h"
#include "Orvel/DataModel/Objects/ParamInfo.h"
#include "Orvel/GUI/IObject.h"
#include "Orvel/GUI/IWidget.h"

// The property wrappers over the toolkit's objects, one type per owner type,
// value type and form. Each creation names the property through the members
// it passes:
//   - IObject, "focus": HasFocus / SetFocus, value source
//     GetFocusChangedEvent;
//   - IObject, "opacity": GetOpacity / SetOpacity, value source
//     GetOpacityChangedEvent;
//   - IWidgetBase, "mouse_over" (read-only): IsMouseOver, value source
//     GetMouseOverChangedEvent.

namespace Orvel::GUI
{

typedef DataModel::TCaptureValueWrapper<IObject, DataModel::Objects::IConstParamInfo,
                                        DataModel::Objects::CParamInfo, bool, bool, Core::CEventProvider>
    CObjectFocusCaptureValueWrapper;

typedef DataModel::TCaptureValueWrapper<IObject, DataModel::Objects::IConstParamInfo,
                                        DataModel::Objects::CParamInfo, float, float, Core::CEventProvider>
    CObjectOpacityCaptureValueWrapper;

typedef DataModel::TConstCaptureValueWrapper<IWidgetBase, DataModel::Objects::IConstParamInfo,
                                             DataModel::Objects::CParamInfo, bool, Core::CEventProvider>
    CWidgetBaseMouseOverCaptureValueWrapper;

} // namespace Orvel::GUI
