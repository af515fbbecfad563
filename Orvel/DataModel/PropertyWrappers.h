#pragma once

#include "Orvel/Containers/Count.h"
#include "Orvel/Core/Enable.h"
#include "Orvel/Core/RefreshTime.h"
#include "Orvel/DataModel/Bool.h"
#include "Orvel/DataModel/CaptureValueWrapper.h"
#include "Orvel/DataModel/Objects/ParamInfo.h"
#include "Orvel/System/MTEventProvider.h"

// The property wrappers over the framework's switches, flags, counts and
// periods, one type per owner type, value type, form and event-provider class.
// Each creation names the property through the members it passes:
//   - IEnable, "enabled": IsEnabled / SetEnabled, value source
//     GetEnableChangedEvent, text form "disabled;enabled"; the settings
//     dialog's enable switches: the same members without a source;
//   - IEnable with a locked event ("midi.input%d.enabled",
//     "midi.output%d.enabled"): as "enabled", text form "Off;On";
//   - IConstEnable, "alive": IsEnabled, value source GetEnableChangedEvent,
//     text form "asleep;alive";
//   - IBool, the settings dialog's check boxes: GetValue / SetValue, no source;
//   - IConstCount, "count" of a "FOREACH" collection: GetCount, value source
//     the collection's count change;
//   - ICount, "count" of a "COLLECTION": IConstCount::GetCount /
//     ICount::SetCount, value source the collection's count change;
//   - IRefreshTime, "refresh_time_ms": GetRefreshTime / SetRefreshTime, no
//     source.

namespace Orvel::DataModel
{

typedef TCaptureValueWrapper<Core::IEnable, Objects::IConstParamInfo, Objects::CParamInfo, bool, bool,
                             Core::CEventProvider>
    CEnableCaptureValueWrapper;

typedef TCaptureValueWrapper<Core::IEnable, Objects::IConstParamInfo, Objects::CParamInfo, bool, bool,
                             System::CMTEventProvider>
    CMTEnableCaptureValueWrapper;

typedef TConstCaptureValueWrapper<Core::IConstEnable, Objects::IConstParamInfo, Objects::CParamInfo, bool,
                                  Core::CEventProvider>
    CConstEnableCaptureValueWrapper;

typedef TCaptureValueWrapper<IBool, Objects::IConstParamInfo, Objects::CParamInfo, bool, bool,
                             Core::CEventProvider>
    CBoolCaptureValueWrapper;

typedef TConstCaptureValueWrapper<Containers::IConstCount, Objects::IConstParamInfo, Objects::CParamInfo, int,
                                  Core::CEventProvider>
    CConstCountCaptureValueWrapper;

typedef TCaptureValueWrapper<Containers::ICount, Objects::IConstParamInfo, Objects::CParamInfo, int, int,
                             Core::CEventProvider>
    CCountCaptureValueWrapper;

typedef TCaptureValueWrapper<Core::IRefreshTime, Objects::IConstParamInfo, Objects::CParamInfo, int, int,
                             Core::CEventProvider>
    CRefreshTimeCaptureValueWrapper;

} // namespace Orvel::DataModel
