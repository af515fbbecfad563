#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Orvel/Audio/Plugin/MIDICCSetting.h"
#include "Orvel/Audio/Plugin/MIDIController.h"
#include "Orvel/Containers/Vector.h"
#include "Orvel/Core/Enable.h"
#include "Orvel/DataModel/Bool.h"
#include "Orvel/DataModel/CaptureObjectWrapper.h"
#include "Orvel/DataModel/Objects/CaptureParam.h"
#include "Orvel/DataModel/Objects/CaptureParamLink.h"
#include "Orvel/DataModel/Objects/MultipleCaptureParamLink.h"
#include "Orvel/DataModel/Objects/ParamInfo.h"

// The objects behind the settings dialog's MIDI and automation pages: the
// capture objects that the page's controls are bound to and the links between
// them. They edit the setting objects handed in, in place, and hold no copy of
// their values. Everything runs on the GUI thread; the learn message is read
// only through its own getters and change event (the editor hands in the timer
// proxy, which republishes the streaming thread's message on that thread).

namespace Orvel::Audio::Plugin
{

typedef DataModel::Objects::IConstParamInfo TPaneParamInfo;
// The same type as IConstParamInfos: the descriptors of a parameter list.
typedef Containers::TIConstVector<TPaneParamInfo> IParamDescriptors;
typedef DataModel::TICaptureObjectWrapper<float, TPaneParamInfo> TPaneValue;
typedef DataModel::TIConstCaptureObjectWrapper<float, TPaneParamInfo> TConstPaneValue;

// Descriptors used by the pages: a switch (kind 0, 0 to 1, default 0, no
// name) and an integer range.
void SetSwitchDescriptor(DataModel::Objects::CParamInfo& info);
void SetIntegerDescriptor(DataModel::Objects::CParamInfo& info, int min, int max, int defaultValue);

// The "Use global setting" lock of a page. With a flag, the flag is exposed
// as a switch (the page's check box binds to GetSwitch) and every control
// added with AddTarget is enabled exactly while the flag is clear. Without a
// flag AddTarget does nothing and GetSwitch is null.
class CSettingsUseGlobalLink
{
public:
    // Creates the reverse link (enabled) and, with a flag, its switch.
    explicit CSettingsUseGlobalLink(DataModel::IBool* flag);
    CSettingsUseGlobalLink(const CSettingsUseGlobalLink&) = delete;
    CSettingsUseGlobalLink& operator=(const CSettingsUseGlobalLink&) = delete;
    ~CSettingsUseGlobalLink();

    bool HasFlag() const { return switchValue != nullptr; }
    TPaneValue* GetSwitch() const { return switchValue.get(); }
    // The control's enable takes the reversed flag at once and follows it.
    void AddTarget(Core::IEnable& control);
    int GetTargetCount() const { return int(targets.size()); }

    // Empties the link (no source, no target); the switch and the target
    // wrappers stay until Release.
    void Disconnect();
    // Disconnects and deletes the wrappers.
    void Release();

private:
    std::unique_ptr<DataModel::Objects::CMultipleCaptureParamLink> link;
    std::unique_ptr<TPaneValue> switchValue;
    std::vector<std::unique_ptr<TPaneValue>> targets;
};

// The response-curve names of the "Response" lists, by index 0 to 12; null
// outside.
const char* GetResponseCurveListName(int index);
// The channel range of a page's header: "(0-16)" (input) or "(1-16)" (output).
const char* GetChannelRangeText(bool output);

// The model of the MIDI control-change page: per parameter row the setting's
// channel, controller number, enable, response curve, minimum and maximum as
// capture objects, the row's learn switch with its two learn links, and the
// "All Parameters " values with their links.
//
// Learning: while a row's learn switch is 1 its channel and controller follow
// the learn message (at once when switched on, then at each change of the
// message); switching one row's learn on switches every other row's off.
class CMIDICCSettingsPaneModel
{
public:
    struct SRow
    {
        const TPaneParamInfo* param = nullptr;
        TPaneValue* channel = nullptr;
        TPaneValue* number = nullptr;
        TPaneValue* enabled = nullptr;
        TPaneValue* curve = nullptr;
        TPaneValue* minimum = nullptr;
        TPaneValue* maximum = nullptr;
        DataModel::Objects::CCaptureParam* learn = nullptr;
        DataModel::Objects::CCaptureParamLink* channelLearnLink = nullptr;
        DataModel::Objects::CCaptureParamLink* numberLearnLink = nullptr;
    };

    // Nothing is built yet; the arguments must outlive the model.
    CMIDICCSettingsPaneModel(const IConstMIDICCMessage& learnMessage, const IParamDescriptors& params,
                             IMIDICCSettings& settings, DataModel::IBool* useGlobal);
    CMIDICCSettingsPaneModel(const CMIDICCSettingsPaneModel&) = delete;
    CMIDICCSettingsPaneModel& operator=(const CMIDICCSettingsPaneModel&) = delete;
    ~CMIDICCSettingsPaneModel();

    // Output mode: channels 1 to 16 instead of 0 to 16. Set before Build.
    void SetOutput(bool output) { this->output = output; }
    bool IsOutput() const { return output; }

    // Builds every object: one row per index below the smaller of the settings
    // and parameter counts (a null setting or descriptor ends the rows).
    // Building again releases the previous objects first.
    void Build();
    bool IsBuilt() const { return built; }
    // Disconnects and deletes the links (the use-global link's included).
    void ReleaseLinks();
    // Deletes the capture objects; the links must be released before.
    void ReleaseCaptures();
    // Both, in that order.
    void Release();

    int GetRowCount() const { return int(rows.size()); }
    const SRow& GetRow(int index) const { return rows[size_t(index)]; }
    // The row in learn mode, -1 when none.
    int GetLearningRow() const;

    DataModel::Objects::CCaptureParam& GetAllChannel() { return allChannel; }
    DataModel::Objects::CCaptureParam& GetAllEnable() { return allEnable; }
    DataModel::Objects::CCaptureParam& GetAllResponse() { return allResponse; }

    CSettingsUseGlobalLink* GetUseGlobalLink() const { return useGlobalLink.get(); }
    // Null without a use-global flag.
    TPaneValue* GetUseGlobalSwitch() const { return useGlobalLink ? useGlobalLink->GetSwitch() : nullptr; }
    // The control is locked by the use-global flag (nothing without a flag).
    void AddUseGlobalTarget(Core::IEnable& control);

private:
    TPaneValue* Keep(TPaneValue* value);
    DataModel::Objects::CMultipleCaptureParamLink* NewMultipleLink(bool triggerOnModify);
    void BuildRow(int index, IMIDICCSetting& setting, const TPaneParamInfo& param);

    const IConstMIDICCMessage& learnMessage;
    const IParamDescriptors& params;
    IMIDICCSettings& settings;
    DataModel::IBool* useGlobal;
    bool output = false;
    bool built = false;

    DataModel::Objects::CCaptureParam allChannel;
    DataModel::Objects::CCaptureParam allEnable;
    DataModel::Objects::CCaptureParam allResponse;

    std::unique_ptr<CSettingsUseGlobalLink> useGlobalLink;
    std::vector<std::unique_ptr<TConstPaneValue>> captures;
    std::vector<std::unique_ptr<DataModel::Objects::CCaptureParam>> learnSwitches;
    std::vector<std::unique_ptr<DataModel::Objects::CMultipleCaptureParamLink>> multipleLinks;
    std::vector<std::unique_ptr<DataModel::Objects::CCaptureParamLink>> learnLinks;
    std::vector<SRow> rows;

    TConstPaneValue* learnChannel = nullptr;
    TConstPaneValue* learnNumber = nullptr;
    DataModel::Objects::CMultipleCaptureParamLink* exclusivityLink = nullptr;
    DataModel::Objects::CMultipleCaptureParamLink* allChannelLink = nullptr;
    DataModel::Objects::CMultipleCaptureParamLink* allEnableLink = nullptr;
    DataModel::Objects::CMultipleCaptureParamLink* allResponseLink = nullptr;
};

// The model of the automation output page: per output parameter the
// setting's enable as a switch, and the "All Parameters " switch that sets
// every row.
class CAutomationSettingsPaneModel
{
public:
    struct SRow
    {
        const TPaneParamInfo* param = nullptr;
        TPaneValue* enabled = nullptr;
    };

    CAutomationSettingsPaneModel(const IParamDescriptors& params, IAutomationSettings& settings,
                                 DataModel::IBool* useGlobal);
    CAutomationSettingsPaneModel(const CAutomationSettingsPaneModel&) = delete;
    CAutomationSettingsPaneModel& operator=(const CAutomationSettingsPaneModel&) = delete;
    ~CAutomationSettingsPaneModel();

    // As for the MIDI page.
    void Build();
    bool IsBuilt() const { return built; }
    void ReleaseLinks();
    void ReleaseCaptures();
    void Release();

    int GetRowCount() const { return int(rows.size()); }
    const SRow& GetRow(int index) const { return rows[size_t(index)]; }
    DataModel::Objects::CCaptureParam& GetAllEnable() { return allEnable; }

    CSettingsUseGlobalLink* GetUseGlobalLink() const { return useGlobalLink.get(); }
    TPaneValue* GetUseGlobalSwitch() const { return useGlobalLink ? useGlobalLink->GetSwitch() : nullptr; }
    void AddUseGlobalTarget(Core::IEnable& control);

private:
    const IParamDescriptors& params;
    IAutomationSettings& settings;
    DataModel::IBool* useGlobal;
    bool built = false;

    DataModel::Objects::CCaptureParam allEnable;
    std::unique_ptr<CSettingsUseGlobalLink> useGlobalLink;
    std::unique_ptr<DataModel::Objects::CMultipleCaptureParamLink> allLink;
    std::vector<std::unique_ptr<TPaneValue>> captures;
    std::vector<SRow> rows;
};

} // namespace Orvel::Audio::Plugin
