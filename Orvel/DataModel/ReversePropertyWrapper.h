#pragma once

#include "Orvel/DataModel/CaptureValueWrapper.h"
#include "Orvel/DataModel/Objects/ParamInfo.h"
#include "Orvel/DataModel/Reverse.h"

// The property wrapper over the reverse switch of links, multiple links,
// connections and viewer configurations: "reverse", IsReverse / SetReverse,
// value source GetReverseChangedEvent, text form "normal;reverse".

namespace Orvel::DataModel
{

typedef TCaptureValueWrapper<IReverse, Objects::IConstParamInfo, Objects::CParamInfo, bool, bool,
                             Core::CEventProvider>
    CReverseCaptureValueWrapper;

} // namespace Orvel::DataModel
