#pragma once

#include "Orvel/Audio/Plugin/MIDICCSetting.h"
#include "Orvel/Audio/Plugin/MIDIController.h"
#include "Orvel/Core/EventProvider.h"
#include "Orvel/DataModel/CaptureValueWrapper.h"
#include "Orvel/DataModel/Objects/ParamInfo.h"
#include "Orvel/DataModel/Objects/ParamValueCurve.h"

// The property wrappers of the settings dialog's MIDI page (no key, no source
// unless named):
//   - IMIDICCSetting, channel and controller number: GetChannel / SetChannel,
//     GetNumber / SetNumber;
//   - IMIDICCSetting, response curve: GetCurve / SetCurve as an
//     EParamValueCurve, written as a whole number (no range check);
//   - IMIDICCSetting, minimum and maximum: GetMin / SetMin, GetMax / SetMax;
//   - IConstMIDICCMessage, read-only: GetChannel and GetCC of the last
//     control change, value source GetEventProvider.

namespace Orvel::Audio::Plugin
{

typedef DataModel::TCaptureValueWrapper<IMIDICCSetting, DataModel::Objects::IConstParamInfo,
                                        DataModel::Objects::CParamInfo, int, int, Core::CEventProvider>
    CMIDICCSettingIntWrapper;

typedef DataModel::TCaptureValueWrapper<IMIDICCSetting, DataModel::Objects::IConstParamInfo,
                                        DataModel::Objects::CParamInfo, DataModel::Objects::EParamValueCurve,
                                        int, Core::CEventProvider>
    CMIDICCSettingCurveWrapper;

typedef DataModel::TCaptureValueWrapper<IMIDICCSetting, DataModel::Objects::IConstParamInfo,
                                        DataModel::Objects::CParamInfo, float, float, Core::CEventProvider>
    CMIDICCSettingFloatWrapper;

typedef DataModel::TConstCaptureValueWrapper<const IConstMIDICCMessage, DataModel::Objects::IConstParamInfo,
                                             DataModel::Objects::CParamInfo, int, Core::CEventProvider>
    CMIDICCMessageIntWrapper;

// The response curve of a setting as a parameter with a copy of the
// descriptor; the caller owns it.
inline CMIDICCSettingCurveWrapper* NewResponseCurveWrapper(IMIDICCSetting& setting,
                                                           const DataModel::Objects::IConstParamInfo& info)
{
    auto* wrapper = new CMIDICCSettingCurveWrapper(&setting, &IMIDICCSetting::GetCurve,
                                                   &IMIDICCSetting::SetCurve, nullptr, nullptr);
    wrapper->GetOwnInfo().Set(info);
    return wrapper;
}

} // namespace Orvel::Audio::Plugin
