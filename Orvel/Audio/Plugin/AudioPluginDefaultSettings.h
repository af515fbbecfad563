#pragma once

#include <atomic>
#include <memory>
#include <vector>

#include "Orvel/Audio/Plugin/AudioPluginDataPath.h"
#include "Orvel/Audio/Plugin/MIDICCSetting.h"
#include "Orvel/Containers/Vector.h"
#include "Orvel/Core/CharString.h"
#include "Orvel/Core/IEventProvider.h"
#include "Orvel/DataModel/Objects/ParamInfo.h"
#include "Orvel/Serialization/Serializable.h"
#include "Orvel/System/CriticalSection.h"
#include "Orvel/System/MTEventProvider.h"

namespace Orvel::Audio::Plugin
{

typedef Containers::TIConstVector<DataModel::Objects::IConstParamInfo> IConstParamInfos;

// The per-user defaults shared by every plug-in instance of the process: the
// global skin, the default MIDI input and output assignments, the default
// automation choices. Copies between lists run index by index up to the
// shorter list, through the setters (CopyMIDICCSettings,
// CopyAutomationSettings).
class IAudioPluginDefaultSettings
{
public:
    // Reads the global settings file.
    virtual void Load() = 0;
    // Writes the global settings file; false when it could not be written.
    virtual bool Save() = 0;
    virtual void SetSkinFile(const char* path) = 0;
    // Copy the list into the global one, then notify its event.
    virtual void SetInputCCSettings(const IConstMIDICCSettings& settings) = 0;
    virtual void SetOutputCCSettings(const IConstMIDICCSettings& settings) = 0;
    virtual void SetAutomationSettings(const IConstAutomationSettings& settings) = 0;
    // A new[] copy of the global skin path; the caller frees it.
    virtual void GetSkinFile(char*& path) const = 0;
    // Copy the global list into the given one.
    virtual void CopyInputCCSettingsTo(IMIDICCSettings& settings) const = 0;
    virtual void CopyOutputCCSettingsTo(IMIDICCSettings& settings) const = 0;
    virtual void CopyAutomationSettingsTo(IAutomationSettings& settings) const = 0;
    // A new[] copy of the factory default skin path; the caller frees it.
    virtual void GetDefaultSkinFile(char*& path) const = 0;
    // Give a list the default input / output assignment; turn every automation
    // setting of a list off.
    virtual void ResetInputCCSettings(IMIDICCSettings& settings) const = 0;
    virtual void ResetOutputCCSettings(IMIDICCSettings& settings) const = 0;
    virtual void ResetAutomationSettings(IAutomationSettings& settings) const = 0;
    // Notified by the matching setter, while it still holds the list's lock.
    virtual Core::IEventProvider& GetInputCCSettingsEvent() = 0;
    virtual Core::IEventProvider& GetOutputCCSettingsEvent() = 0;
    virtual Core::IEventProvider& GetAutomationSettingsEvent() = 0;
    // A fourth event, not notified by the settings themselves.
    virtual Core::IEventProvider& GetSkinFileEvent() = 0;
    virtual ~IAudioPluginDefaultSettings() {}
};

// The global settings, kept in the global settings file (root element
// "GlobalSettings") with the fields "version" (2), "skinFile" (relative to
// the plug-in data folder when it lies inside it), "inputCCSettings",
// "outputCCSettings" and "outputAutomationSettings" (vectors of settings with
// the item name "item"). A stored "outputRefreshRate" is read, never written.
//
// Each list and the skin path has its own re-entrant lock, held for every
// read, copy and write of that item (serialization included); no operation
// holds two of them at once. The setters notify while they hold the list's
// lock, so listeners on the notifying thread may take it again.
class CAudioPluginDefaultSettings : public virtual Serialization::ISerializable,
                                    public virtual IAudioPluginDefaultSettings
{
public:
    static constexpr const char* ClassGuid = "{B7D25E14-6A3C-4F89-9C07-2E8F1A5D63C0}";
    static constexpr int Version = 2;
    static constexpr double DefaultOutputRefreshRate = 20.0;

    // Over the paths (not owned, may be null: every path then reads as empty);
    // the plug-in data folder is that of the module that holds this code.
    explicit CAudioPluginDefaultSettings(const IAudioPluginDataPath* paths);
    // The same with the plug-in data folder given by the caller.
    CAudioPluginDefaultSettings(const IAudioPluginDataPath* paths, const char* pluginDataFolder);
    CAudioPluginDefaultSettings(const CAudioPluginDefaultSettings&) = delete;
    CAudioPluginDefaultSettings& operator=(const CAudioPluginDefaultSettings&) = delete;
    ~CAudioPluginDefaultSettings() override;

    virtual const char* GetTypeId() const { return ClassGuid; }
    virtual double GetOutputRefreshRate() const;
    virtual void SetDefaultOutputRefreshRate(double rate);
    virtual double GetDefaultOutputRefreshRate() const;

    // Copies the parameter tables (input infos including "Bypass"), sizes the
    // three lists for them and gives them their defaults.
    void SetParameterInfos(const IConstParamInfos& inputInfos, const IConstParamInfos& outputInfos);

    // Does nothing when the global settings path is empty. Otherwise resets
    // every item to its default and reads the file when it can be loaded.
    void Load() override;
    // Does nothing (true) when the global settings path is empty. The file is
    // replaced as a whole: a failed save leaves the old file and gives false.
    bool Save() override;
    void SetSkinFile(const char* path) override;
    void SetInputCCSettings(const IConstMIDICCSettings& settings) override;
    void SetOutputCCSettings(const IConstMIDICCSettings& settings) override;
    void SetAutomationSettings(const IConstAutomationSettings& settings) override;
    void GetSkinFile(char*& path) const override;
    void CopyInputCCSettingsTo(IMIDICCSettings& settings) const override;
    void CopyOutputCCSettingsTo(IMIDICCSettings& settings) const override;
    void CopyAutomationSettingsTo(IAutomationSettings& settings) const override;
    void GetDefaultSkinFile(char*& path) const override;
    // Up to 128 settings: any channel, controller i. More: consecutive
    // assignments from channel 1 controller 0, channel 16 wrapping to 1. All
    // disabled, range of the parameter.
    void ResetInputCCSettings(IMIDICCSettings& settings) const override;
    // Consecutive assignments from channel 1 controller 1; disabled, range of
    // the output parameter.
    void ResetOutputCCSettings(IMIDICCSettings& settings) const override;
    void ResetAutomationSettings(IAutomationSettings& settings) const override;
    Core::IEventProvider& GetInputCCSettingsEvent() override { return inputEvent; }
    Core::IEventProvider& GetOutputCCSettingsEvent() override { return outputEvent; }
    Core::IEventProvider& GetAutomationSettingsEvent() override { return automationEvent; }
    Core::IEventProvider& GetSkinFileEvent() override { return skinEvent; }

    bool Serialize(Serialization::IWriteDataStream& stream) const override;
    // True only when "version", "skinFile", both control-change lists and,
    // from version 2, the automation list were read. Below version 2 the
    // automation list is reset to off.
    bool DeSerialize(const Serialization::IReadDataStream& stream) override;

    // The plug-in data folder that skin paths are stored relative to.
    const char* GetPluginDataFolderPath() const { return pluginDataFolder.GetText(); }

private:
    typedef std::vector<std::unique_ptr<DataModel::Objects::CParamInfo>> CParamInfoCopies;

    static void CopyInfos(CParamInfoCopies& copies, const IConstParamInfos& infos);
    const char* GlobalSettingsFilePath() const;

    CMIDICCSettings inputSettings;
    CMIDICCSettings outputSettings;
    CAutomationSettings automationSettings;
    Core::CCharString skinFile;
    const IAudioPluginDataPath* paths;
    System::CMTEventProvider inputEvent;
    System::CMTEventProvider outputEvent;
    System::CMTEventProvider automationEvent;
    System::CMTEventProvider skinEvent;
    CParamInfoCopies inputInfos;
    CParamInfoCopies outputInfos;
    mutable System::CCriticalSection inputLock;
    mutable System::CCriticalSection outputLock;
    mutable System::CCriticalSection automationLock;
    mutable System::CCriticalSection skinLock;
    // The count of the output infos, also read under the automation lock.
    std::atomic<int> outputInfoCount{0};
    Core::CCharString pluginDataFolder;
    std::atomic<double> outputRefreshRate;
    std::atomic<double> defaultOutputRefreshRate;
};

} // namespace Orvel::Audio::Plugin
