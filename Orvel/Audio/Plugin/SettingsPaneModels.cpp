/*
 * Builds the values and links behind the MIDI and automation pages. Wrappers present the fields of
 * the settings objects as parameter values, and links carry values between them, the learn
 * message, the "all rows" values and the switches, so an edit lands directly in the settings
 * handed in. Build makes the shared links first, because each row then attaches itself to them.
 * The rows hold plain pointers only; the objects belong to the models' lists. Teardown therefore
 * takes the links apart before it destroys the wrappers they point at.
 */
#include "Orvel/Audio/Plugin/SettingsPaneModels.h"

#include <algorithm>

#include "Orvel/Audio/Plugin/MIDISettingPropertyWrappers.h"
#include "Orvel/DataModel/CreateCaptureValueWrapper.h"
#include "Orvel/Math/ResponseCurves.h"

namespace Orvel::Audio::Plugin
{

using DataModel::Objects::CCaptureParam;
using DataModel::Objects::CCaptureParamLink;
using DataModel::Objects::CMultipleCaptureParamLink;
using DataModel::Objects::CParamInfo;

namespace
{

// Ignores the sources, so a link using it passes on 0 whichever source was modified.
float AlwaysZero(DataModel::Objects::TParamValuesIterator&)
{
    return 0.0f;
}

CParamInfo SwitchDescriptor()
{
    CParamInfo info;
    SetSwitchDescriptor(info);
    return info;
}

CParamInfo IntegerDescriptor(int min, int max, int defaultValue)
{
    CParamInfo info;
    SetIntegerDescriptor(info, min, max, defaultValue);
    return info;
}

// A switch over an enable face (no source: the wrapper reports its own writes).
TPaneValue* NewEnableValue(Core::IEnable& owner)
{
    return DataModel::CreateCaptureValueWrapper(&owner, SwitchDescriptor(), &Core::IEnable::IsEnabled,
                                                &Core::IEnable::SetEnabled);
}

void DisconnectLink(CMultipleCaptureParamLink& link)
{
    link.RemoveAllSources();
    link.Disconnect();
}

void DisconnectLink(CCaptureParamLink& link)
{
    link.SetSource(nullptr);
    link.SetTarget(nullptr);
}

} // namespace

void SetSwitchDescriptor(CParamInfo& info)
{
    info.SetType(DataModel::Objects::eParamSwitch);
    info.SetMin(0.0f);
    info.SetMax(1.0f);
    info.SetDefault(0.0f);
}

void SetIntegerDescriptor(CParamInfo& info, int min, int max, int defaultValue)
{
    info.SetType(DataModel::Objects::eParamInteger);
    info.SetMin(float(min));
    info.SetMax(float(max));
    info.SetDefault(float(defaultValue));
}

const char* GetResponseCurveListName(int index)
{
    return Math::FunctionsLibrary::GetResponseCurveDialogName(index);
}

// The ranges match channelMin in CMIDICCSettingsPaneModel::Build: an output page starts at channel
// 1, an input page at 0.
const char* GetChannelRangeText(bool output)
{
    return output ? "(1-16)" : "(0-16)";
}

// ---- CSettingsUseGlobalLink -------------------------------------------------------

CSettingsUseGlobalLink::CSettingsUseGlobalLink(DataModel::IBool* flag) : link(new CMultipleCaptureParamLink())
{
    link->SetEnabled(true);
    // Inverts the flag on its way to the controls: a ticked switch reads 1, arrives as 0 and
    // disables them.
    link->SetReverse(true);
    // Without a flag there is no switch value, so AddTarget does nothing and the controls keep
    // their enabled state.
    if (!flag)
        return;
    switchValue.reset(DataModel::CreateCaptureValueWrapper(
        flag, SwitchDescriptor(), &DataModel::IBool::GetValue, &DataModel::IBool::SetValue));
    link->AddSource(switchValue.get());
}

CSettingsUseGlobalLink::~CSettingsUseGlobalLink()
{
    Release();
}

void CSettingsUseGlobalLink::AddTarget(Core::IEnable& control)
{
    if (!switchValue || !link)
        return;
    // The wrapper is owned here but the control is not, so the control has to stay alive until the
    // link is released. The link can keep the plain pointer: a growing list moves the owning
    // pointers, not the wrappers.
    targets.emplace_back(NewEnableValue(control));
    link->AddTarget(targets.back().get());
}

// Only detaches the link; the wrappers stay until Release. Can be called again, also after
// Release.
void CSettingsUseGlobalLink::Disconnect()
{
    if (link)
        DisconnectLink(*link);
}

void CSettingsUseGlobalLink::Release()
{
    Disconnect();
    // The link goes before the targets and the switch value, since it was given plain pointers to
    // them.
    link.reset();
    targets.clear();
    switchValue.reset();
}

// ---- CMIDICCSettingsPaneModel -----------------------------------------------------

CMIDICCSettingsPaneModel::CMIDICCSettingsPaneModel(const IConstMIDICCMessage& learnMessage,
                                                   const IParamDescriptors& params, IMIDICCSettings& settings,
                                                   DataModel::IBool* useGlobal)
    : learnMessage(learnMessage), params(params), settings(settings), useGlobal(useGlobal)
{
}

CMIDICCSettingsPaneModel::~CMIDICCSettingsPaneModel()
{
    Release();
}

// Takes ownership and returns the same pointer for the row to use; it is valid until
// ReleaseCaptures.
TPaneValue* CMIDICCSettingsPaneModel::Keep(TPaneValue* value)
{
    captures.emplace_back(value);
    return value;
}

// The link belongs to multipleLinks; the returned pointer is valid until ReleaseLinks clears that
// list.
CMultipleCaptureParamLink* CMIDICCSettingsPaneModel::NewMultipleLink(bool triggerOnModify)
{
    multipleLinks.emplace_back(new CMultipleCaptureParamLink());
    CMultipleCaptureParamLink* link = multipleLinks.back().get();
    link->SetTriggerOnModify(triggerOnModify);
    return link;
}

void CMIDICCSettingsPaneModel::Build()
{
    // Drops the previous graph, so Build can be repeated without doubling rows or links.
    Release();
    const int channelMin = output ? 1 : 0;

    // The learn message's channel and controller; before the first message
    // the message reads 0, which an output page takes as channel 1.
    {
        // The clamp keeps the value inside its descriptor's range: channel 0 becomes 1 on an
        // output page and stays 0 on an input page. The message's event provider is passed along
        // so that the wrapper hears of new messages.
        auto* channel = DataModel::CreateConstCaptureValueWrapper(
            &learnMessage, IntegerDescriptor(channelMin, 16, channelMin),
            [channelMin](const IConstMIDICCMessage& message)
            { return std::clamp(message.GetChannel(), channelMin, 16); },
            &learnMessage.GetEventProvider());
        captures.emplace_back(channel);
        learnChannel = channel;
        auto* number = DataModel::CreateConstCaptureValueWrapper(
            &learnMessage, IntegerDescriptor(0, 127, 0),
            [](const IConstMIDICCMessage& message) { return std::clamp(message.GetCC(), 0, 127); },
            &learnMessage.GetEventProvider());
        captures.emplace_back(number);
        learnNumber = number;
    }

    exclusivityLink = NewMultipleLink(true);
    // Each row's learn switch is both a source and a target of this link. Turning one on therefore
    // sends 0 to the learn switches, which is how one row's learning ends another's.
    exclusivityLink->SetMuxFunction(&AlwaysZero);
    exclusivityLink->SetEnabled(true);

    useGlobalLink.reset(new CSettingsUseGlobalLink(useGlobal));

    // The "all rows" values get their starting values before their links exist, so setting them
    // here overwrites no row.
    SetIntegerDescriptor(allChannel.GetOwnInfo(), channelMin, 16, channelMin);
    allChannel.SetValue(float(channelMin));
    SetSwitchDescriptor(allEnable.GetOwnInfo());
    allEnable.SetValue(0.0f);
    SetIntegerDescriptor(allResponse.GetOwnInfo(), 0, Math::FunctionsLibrary::ResponseCurvesCount - 1,
                         Math::FunctionsLibrary::LinearResponseCurve);
    allResponse.SetValue(float(Math::FunctionsLibrary::LinearResponseCurve));

    allChannelLink = NewMultipleLink(true);
    allChannelLink->SetEnabled(true);
    allChannelLink->AddSource(&allChannel);
    allEnableLink = NewMultipleLink(true);
    allEnableLink->SetEnabled(true);
    allEnableLink->AddSource(&allEnable);
    allResponseLink = NewMultipleLink(true);
    allResponseLink->SetEnabled(true);
    allResponseLink->AddSource(&allResponse);

    // The shorter list decides: 5 settings and 8 parameters give 5 rows. The max below keeps a
    // negative count from turning into a huge size_t.
    const int count = std::min(settings.GetCount(), params.GetCount());
    rows.reserve(size_t(std::max(count, 0)));
    for (int i = 0; i < count; ++i)
    {
        IMIDICCSetting* setting = settings.GetAt(i);
        const TPaneParamInfo* param = params.GetAt(i);
        // Stops instead of skipping, so that row i always belongs to parameter i and setting i.
        if (!setting || !param)
            break;
        BuildRow(i, *setting, *param);
    }
    built = true;
}

void CMIDICCSettingsPaneModel::BuildRow(int, IMIDICCSetting& setting, const TPaneParamInfo& param)
{
    const int channelMin = output ? 1 : 0;
    SRow row;
    row.param = &param;

    // the learn links, disabled until the row learns
    learnLinks.emplace_back(new CCaptureParamLink(learnChannel));
    row.channelLearnLink = learnLinks.back().get();
    learnLinks.emplace_back(new CCaptureParamLink(learnNumber));
    row.numberLearnLink = learnLinks.back().get();
    // The links' own enabled state is wrapped as a value so that another link can switch them on
    // and off.
    TPaneValue* channelLearnEnable = Keep(NewEnableValue(*row.channelLearnLink));
    TPaneValue* numberLearnEnable = Keep(NewEnableValue(*row.numberLearnLink));

    row.channel =
        Keep(DataModel::CreateCaptureValueWrapper(&setting, IntegerDescriptor(channelMin, 16, channelMin),
                                                  &IMIDICCSetting::GetChannel, &IMIDICCSetting::SetChannel));
    // The channel has two writers, the row's learn link and the "all rows" link; the number has
    // only the learn link.
    row.channelLearnLink->SetTarget(row.channel);
    allChannelLink->AddTarget(row.channel);

    row.number = Keep(DataModel::CreateCaptureValueWrapper(
        &setting, IntegerDescriptor(0, 127, 0), &IMIDICCSetting::GetNumber, &IMIDICCSetting::SetNumber));
    row.numberLearnLink->SetTarget(row.number);

    row.enabled = Keep(NewEnableValue(setting));
    allEnableLink->AddTarget(row.enabled);

    learnSwitches.emplace_back(new CCaptureParam());
    row.learn = learnSwitches.back().get();
    SetSwitchDescriptor(row.learn->GetOwnInfo());
    exclusivityLink->AddSource(row.learn);
    exclusivityLink->AddTarget(row.learn);
    CMultipleCaptureParamLink* learnEnableLink = NewMultipleLink(false);
    learnEnableLink->AddSource(row.learn);
    learnEnableLink->AddTarget(channelLearnEnable);
    learnEnableLink->AddTarget(numberLearnEnable);
    learnEnableLink->SetEnabled(true);

    // the curve as the enumeration of response curves
    row.curve = Keep(NewResponseCurveWrapper(
        setting, IntegerDescriptor(0, Math::FunctionsLibrary::ResponseCurvesCount - 1, 0)));
    allResponseLink->AddTarget(row.curve);

    // A parameter without a name gives the labels "Min " and "Max "; building a std::string from
    // null would be undefined.
    const char* name = param.GetName() ? param.GetName() : "";
    CParamInfo rangeInfo;
    // Both limits use the parameter's own range and differ only in name and default. For a range
    // of 20 to 20000 the minimum defaults to 20 and the maximum to 20000.
    rangeInfo.Set(param);
    rangeInfo.SetDefault(param.GetMin());
    rangeInfo.SetName((std::string("Min ") + name).c_str());
    row.minimum = Keep(DataModel::CreateCaptureValueWrapper(&setting, rangeInfo, &IMIDICCSetting::GetMin,
                                                            &IMIDICCSetting::SetMin));
    rangeInfo.SetDefault(param.GetMax());
    rangeInfo.SetName((std::string("Max ") + name).c_str());
    row.maximum = Keep(DataModel::CreateCaptureValueWrapper(&setting, rangeInfo, &IMIDICCSetting::GetMax,
                                                            &IMIDICCSetting::SetMax));

    rows.push_back(row);
}

int CMIDICCSettingsPaneModel::GetLearningRow() const
{
    for (size_t i = 0; i < rows.size(); ++i)
        if (rows[i].learn->GetValue() > 0.5f)
            return int(i);
    return -1;
}

void CMIDICCSettingsPaneModel::AddUseGlobalTarget(Core::IEnable& control)
{
    if (useGlobalLink)
        useGlobalLink->AddTarget(control);
}

void CMIDICCSettingsPaneModel::ReleaseLinks()
{
    if (useGlobalLink)
        useGlobalLink->Disconnect();
    // Every link is detached before one is destroyed: some of the multiple links drive the enabled
    // state of the learn links.
    for (auto& link : multipleLinks)
        DisconnectLink(*link);
    for (auto& link : learnLinks)
        DisconnectLink(*link);
    multipleLinks.clear();
    learnLinks.clear();
    exclusivityLink = nullptr;
    allChannelLink = nullptr;
    allEnableLink = nullptr;
    allResponseLink = nullptr;
    for (SRow& row : rows)
    {
        // The rows outlive this call, so their pointers to the destroyed links are cleared.
        row.channelLearnLink = nullptr;
        row.numberLearnLink = nullptr;
    }
}

void CMIDICCSettingsPaneModel::ReleaseCaptures()
{
    if (useGlobalLink)
        useGlobalLink->Release();
    useGlobalLink.reset();
    // The rows go before the wrappers and learn switches they point at.
    rows.clear();
    // disconnected first: no wrapper is called back while the others go
    for (auto& capture : captures)
        capture->Disconnect();
    captures.clear();
    learnSwitches.clear();
    learnChannel = nullptr;
    learnNumber = nullptr;
    built = false;
}

void CMIDICCSettingsPaneModel::Release()
{
    // Links first, as they point at the captures. Calling it again on an empty model is harmless,
    // so Build and the destructor can both do so.
    ReleaseLinks();
    ReleaseCaptures();
}

// ---- CAutomationSettingsPaneModel -------------------------------------------------

CAutomationSettingsPaneModel::CAutomationSettingsPaneModel(const IParamDescriptors& params,
                                                           IAutomationSettings& settings,
                                                           DataModel::IBool* useGlobal)
    : params(params), settings(settings), useGlobal(useGlobal)
{
}

CAutomationSettingsPaneModel::~CAutomationSettingsPaneModel()
{
    Release();
}

void CAutomationSettingsPaneModel::Build()
{
    Release();
    useGlobalLink.reset(new CSettingsUseGlobalLink(useGlobal));
    SetSwitchDescriptor(allEnable.GetOwnInfo());
    allEnable.SetValue(0.0f);
    allLink.reset(new CMultipleCaptureParamLink());
    allLink->SetTriggerOnModify(true);
    allLink->SetEnabled(true);
    allLink->AddSource(&allEnable);

    const int count = std::min(settings.GetCount(), params.GetCount());
    rows.reserve(size_t(std::max(count, 0)));
    // Follows the same row rule as the MIDI page: the first missing setting or parameter ends the
    // list, keeping the indices aligned.
    for (int i = 0; i < count; ++i)
    {
        IAutomationSetting* setting = settings.GetAt(i);
        const TPaneParamInfo* param = params.GetAt(i);
        if (!setting || !param)
            break;
        SRow row;
        row.param = param;
        captures.emplace_back(NewEnableValue(*setting));
        row.enabled = captures.back().get();
        // Through this link a change of allEnable reaches the enabled state of each row's setting.
        allLink->AddTarget(row.enabled);
        rows.push_back(row);
    }
    built = true;
}

void CAutomationSettingsPaneModel::AddUseGlobalTarget(Core::IEnable& control)
{
    if (useGlobalLink)
        useGlobalLink->AddTarget(control);
}

void CAutomationSettingsPaneModel::ReleaseLinks()
{
    // Only detached here; ReleaseCaptures frees its wrappers and the object itself.
    if (useGlobalLink)
        useGlobalLink->Disconnect();
    if (allLink)
        DisconnectLink(*allLink);
    allLink.reset();
}

void CAutomationSettingsPaneModel::ReleaseCaptures()
{
    if (useGlobalLink)
        useGlobalLink->Release();
    useGlobalLink.reset();
    rows.clear();
    // All wrappers are disconnected before the first is destroyed, as on the MIDI page.
    for (auto& capture : captures)
        capture->Disconnect();
    captures.clear();
    built = false;
}

void CAutomationSettingsPaneModel::Release()
{
    ReleaseLinks();
    ReleaseCaptures();
}

} // namespace Orvel::Audio::Plugin
