/*
 * Keeps the plug-in's global settings (skin file, controller assignments for inputs and outputs,
 * automation switches, output refresh rate) and moves them between memory and an XML file.
 * SetParameterInfos copies the parameter descriptions and sizes the lists; it has to come before
 * Load for the controller resets to have anything to work on. Load puts the defaults in place and
 * then reads the file over them. The skin, input, output and automation data each have their own
 * lock, and no method here takes a second of these locks while holding one; the rate and the
 * output count are read and written without a lock.
 */
#include "Orvel/Audio/Plugin/AudioPluginDefaultSettings.h"

#include <memory>

#include "Orvel/Core/AutoLock.h"
#include "Orvel/Core/TextCopy.h"
#include "Orvel/Serialization/DataStream.h"
#include "Orvel/Serialization/VectorSerializer.h"
#include "Orvel/Serialization/XmlDataObject.h"

namespace Orvel::Audio::Plugin
{

namespace
{

constexpr int MaxChannel = 16;
constexpr int MaxControllerNumber = 127;
// Up to this many input settings, each gets its own controller on any channel.
constexpr int MaxAnyChannelInputs = 128;
constexpr const char* ItemName = "item";

// Consecutive assignments: the controller runs up to 127, then the channel
// advances (16 wraps to 1) and the controller starts again at 0.
void AdvanceAssignment(int& channel, int& controller)
{
    if (++controller > MaxControllerNumber)
    {
        controller = 0;
        if (++channel > MaxChannel)
            channel = 1;
    }
}

// Prepares an assignment without switching it on: channel, number and the parameter's own range
// are set, but the setting stays disabled until something enables it.
void Assign(IMIDICCSetting& setting, int channel, int controller, const DataModel::Objects::CParamInfo& info)
{
    setting.SetChannel(channel);
    setting.SetEnabled(false);
    setting.SetNumber(controller);
    setting.SetMin(info.GetMin());
    setting.SetMax(info.GetMax());
}

// Bounds a loop over two lists of possibly different length. The first count must not be negative,
// since as a size_t it would turn huge and the second would be taken. The second is converted to
// int only when it is no larger than the first, so it fits.
int SmallerCount(int a, size_t b)
{
    return size_t(a) < b ? a : int(b);
}

} // namespace

// Delegates first, then fills in the data folder of the module that holds this code; the string
// takes over the new[] text.
CAudioPluginDefaultSettings::CAudioPluginDefaultSettings(const IAudioPluginDataPath* paths)
    : CAudioPluginDefaultSettings(paths, nullptr)
{
    char* folder = GetPluginDataFolder();
    pluginDataFolder.Attach(folder);
}

// The paths object is kept by pointer and not deleted here, so it must outlive the settings. It
// may be null: the skin is then empty, Load does nothing and Save reports success without writing.
CAudioPluginDefaultSettings::CAudioPluginDefaultSettings(const IAudioPluginDataPath* paths,
                                                         const char* pluginDataFolder)
    : skinFile(paths ? paths->GetDefaultSkinFilePath() : ""), paths(paths),
      pluginDataFolder(pluginDataFolder), outputRefreshRate(DefaultOutputRefreshRate),
      defaultOutputRefreshRate(DefaultOutputRefreshRate)
{
}

CAudioPluginDefaultSettings::~CAudioPluginDefaultSettings() {}

double CAudioPluginDefaultSettings::GetOutputRefreshRate() const
{
    return outputRefreshRate.load();
}

// Leaves the current rate alone; the new default becomes current when Load next runs with a
// settings path.
void CAudioPluginDefaultSettings::SetDefaultOutputRefreshRate(double rate)
{
    defaultOutputRefreshRate.store(rate);
}

double CAudioPluginDefaultSettings::GetDefaultOutputRefreshRate() const
{
    return defaultOutputRefreshRate.load();
}

void CAudioPluginDefaultSettings::CopyInfos(CParamInfoCopies& copies, const IConstParamInfos& infos)
{
    copies.clear();
    const int count = infos.GetCount();
    copies.reserve(size_t(count > 0 ? count : 0));
    for (int i = 0; i < count; ++i)
    {
        const DataModel::Objects::IConstParamInfo* info = infos.GetAt(i);
        // A null entry becomes a default description instead of being skipped. This keeps indexes
        // in step with the caller's list and lets the reset methods dereference each copy without
        // a test.
        copies.push_back(info ? std::make_unique<DataModel::Objects::CParamInfo>(*info)
                              : std::make_unique<DataModel::Objects::CParamInfo>());
    }
}

void CAudioPluginDefaultSettings::SetParameterInfos(const IConstParamInfos& newInputInfos,
                                                    const IConstParamInfos& newOutputInfos)
{
    {
        // Held over copy, resize and reset, so no reader holding the lock meets new descriptions
        // with old settings. ResetInputCCSettings takes the same lock again, which requires a lock
        // that its owning thread can re-enter; the two blocks below rely on this as well.
        Core::CAutoLock lock(inputLock);
        CopyInfos(inputInfos, newInputInfos);
        inputSettings.SetSize(int(inputInfos.size()));
        ResetInputCCSettings(inputSettings);
    }
    {
        Core::CAutoLock lock(outputLock);
        CopyInfos(outputInfos, newOutputInfos);
        // Published separately so that the automation code can learn the number of outputs without
        // taking outputLock or touching outputInfos.
        outputInfoCount.store(int(outputInfos.size()));
        outputSettings.SetSize(int(outputInfos.size()));
        ResetOutputCCSettings(outputSettings);
    }
    {
        Core::CAutoLock lock(automationLock);
        automationSettings.SetSize(outputInfoCount.load());
        ResetAutomationSettings(automationSettings);
    }
}

const char* CAudioPluginDefaultSettings::GlobalSettingsFilePath() const
{
    const char* path = paths ? paths->GetGlobalSettingsFilePath() : nullptr;
    return path ? path : "";
}

void CAudioPluginDefaultSettings::Load()
{
    const char* path = GlobalSettingsFilePath();
    // Without a settings path even the resets are skipped, and the current values stay.
    if (!*path)
        return;
    {
        // The copy is made before the lock is taken, and the string then takes it over.
        char* defaultSkin = nullptr;
        GetDefaultSkinFile(defaultSkin);
        Core::CAutoLock lock(skinLock);
        skinFile.Attach(defaultSkin);
    }
    {
        Core::CAutoLock lock(inputLock);
        ResetInputCCSettings(inputSettings);
    }
    {
        Core::CAutoLock lock(outputLock);
        ResetOutputCCSettings(outputSettings);
    }
    {
        Core::CAutoLock lock(automationLock);
        ResetAutomationSettings(automationSettings);
    }
    // Like the resets above, this runs before the file is opened, so a file that is missing, can't
    // be loaded or has no rate leaves the default in force.
    outputRefreshRate.store(defaultOutputRefreshRate.load());

    Serialization::CXmlDataObject document("Root");
    if (!document.LoadFile(path))
        return;
    DeSerialize(document);
}

bool CAudioPluginDefaultSettings::Save()
{
    const char* path = GlobalSettingsFilePath();
    // Having nowhere to save counts as success, so a system without a per-user folder doesn't
    // report an error.
    if (!*path)
        return true;
    Serialization::CXmlDataObject document("GlobalSettings");
    Serialize(document);
    return document.SaveFile(path);
}

void CAudioPluginDefaultSettings::SetSkinFile(const char* path)
{
    Core::CAutoLock lock(skinLock);
    skinFile.Assign(path);
}

void CAudioPluginDefaultSettings::SetInputCCSettings(const IConstMIDICCSettings& settings)
{
    Core::CAutoLock lock(inputLock);
    CopyMIDICCSettings(settings, inputSettings);
    // Notified after the copy and with the lock still held, so a thread that reacts by calling
    // CopyInputCCSettingsTo waits for the lock and gets the complete new list. The output and
    // automation setters follow the same order.
    inputEvent.Notify();
}

void CAudioPluginDefaultSettings::SetOutputCCSettings(const IConstMIDICCSettings& settings)
{
    Core::CAutoLock lock(outputLock);
    CopyMIDICCSettings(settings, outputSettings);
    outputEvent.Notify();
}

void CAudioPluginDefaultSettings::SetAutomationSettings(const IConstAutomationSettings& settings)
{
    Core::CAutoLock lock(automationLock);
    CopyAutomationSettings(settings, automationSettings);
    automationEvent.Notify();
}

void CAudioPluginDefaultSettings::GetSkinFile(char*& path) const
{
    Core::CAutoLock lock(skinLock);
    // Returns a copy that the caller frees, since the member's own text may be replaced as soon as
    // the lock is released.
    path = skinFile.GetTextCopy();
}

void CAudioPluginDefaultSettings::CopyInputCCSettingsTo(IMIDICCSettings& settings) const
{
    Core::CAutoLock lock(inputLock);
    CopyMIDICCSettings(inputSettings, settings);
}

void CAudioPluginDefaultSettings::CopyOutputCCSettingsTo(IMIDICCSettings& settings) const
{
    Core::CAutoLock lock(outputLock);
    CopyMIDICCSettings(outputSettings, settings);
}

void CAudioPluginDefaultSettings::CopyAutomationSettingsTo(IAutomationSettings& settings) const
{
    Core::CAutoLock lock(automationLock);
    CopyAutomationSettings(automationSettings, settings);
}

void CAudioPluginDefaultSettings::GetDefaultSkinFile(char*& path) const
{
    // Needs no lock: the paths don't change after construction. The caller owns the returned text.
    path = Core::NewTextCopy(paths ? paths->GetDefaultSkinFilePath() : "");
}

void CAudioPluginDefaultSettings::ResetInputCCSettings(IMIDICCSettings& settings) const
{
    Core::CAutoLock lock(inputLock);
    // The list may be a caller's own and differ in length from the descriptions; entries beyond
    // the shorter of the two are left untouched.
    const int count = SmallerCount(settings.GetCount(), inputInfos.size());
    int channel = 1;
    int controller = 0;
    for (int i = 0; i < count; ++i)
    {
        IMIDICCSetting* setting = settings.GetAt(i);
        // Decided by the total, not by the index, so one list never mixes the two schemes. With
        // 128 inputs, index 127 gets channel 0 (any channel), controller 127. With 200 inputs,
        // index 127 gets channel 1, controller 127, index 128 gets channel 2, controller 0, and
        // index 199 gets channel 2, controller 71.
        if (count <= MaxAnyChannelInputs)
        {
            if (setting)
                Assign(*setting, 0, i, *inputInfos[size_t(i)]);
            continue;
        }
        if (setting)
            Assign(*setting, channel, controller, *inputInfos[size_t(i)]);
        // Advances for a null setting as well, so an assignment depends on the index alone.
        AdvanceAssignment(channel, controller);
    }
}

void CAudioPluginDefaultSettings::ResetOutputCCSettings(IMIDICCSettings& settings) const
{
    Core::CAutoLock lock(outputLock);
    const int count = SmallerCount(settings.GetCount(), outputInfos.size());
    int channel = 1;
    // Outputs start at controller 1 and always use a definite channel: index 126 gets channel 1,
    // controller 127, and index 127 gets channel 2, controller 0. After 16 * 128 = 2048 settings
    // the assignments repeat, so index 2048 equals index 0.
    int controller = 1;
    for (int i = 0; i < count; ++i)
    {
        if (IMIDICCSetting* setting = settings.GetAt(i))
            Assign(*setting, channel, controller, *outputInfos[size_t(i)]);
        AdvanceAssignment(channel, controller);
    }
}

void CAudioPluginDefaultSettings::ResetAutomationSettings(IAutomationSettings& settings) const
{
    Core::CAutoLock lock(automationLock);
    // Uses the published count because only automationLock is held here, and outputInfos belongs
    // to outputLock.
    const int outputs = outputInfoCount.load();
    const int count = settings.GetCount() < outputs ? settings.GetCount() : outputs;
    for (int i = 0; i < count; ++i)
        if (IAutomationSetting* setting = settings.GetAt(i))
            setting->SetEnabled(false);
}

bool CAudioPluginDefaultSettings::Serialize(Serialization::IWriteDataStream& stream) const
{
    bool result = stream.WriteInt("version", Version);
    {
        Core::CCharString path;
        {
            Core::CAutoLock lock(skinLock);
            // Copied under the lock and written after its release, so a slow stream doesn't block
            // users of the skin path.
            path = skinFile;
        }
        // Works on a second copy, so the full path is still there to be written if it can't be
        // made relative. A relative path keeps its meaning when the data folder moves; DeSerialize
        // makes it absolute again.
        Core::CCharString relative(path);
        if (!pluginDataFolder.IsEmpty() && relative.MakeRelative(pluginDataFolder.GetText()))
            path = relative;
        // The write stands left of && so that it runs even after an earlier failure; the result
        // only remembers that something failed. The writes and reads below are built the same way.
        result = stream.WriteString("skinFile", path.GetText()) && result;
    }
    {
        Core::CAutoLock lock(inputLock);
        const Serialization::TVectorSerializer<CMIDICCSettings::ElementVector> list(
            inputSettings.GetElements(), ItemName);
        result = stream.WriteObject("inputCCSettings", list) && result;
    }
    {
        Core::CAutoLock lock(outputLock);
        const Serialization::TVectorSerializer<CMIDICCSettings::ElementVector> list(
            outputSettings.GetElements(), ItemName);
        result = stream.WriteObject("outputCCSettings", list) && result;
    }
    {
        Core::CAutoLock lock(automationLock);
        const Serialization::TVectorSerializer<CAutomationSettings::ElementVector> list(
            automationSettings.GetElements(), ItemName);
        result = stream.WriteObject("outputAutomationSettings", list) && result;
    }
    return result;
}

bool CAudioPluginDefaultSettings::DeSerialize(const Serialization::IReadDataStream& stream)
{
    // Stays 0 when the stream has no version, so such data is treated like the oldest and takes
    // the reset branch for automation below.
    int32_t version = 0;
    bool result = stream.ReadInt("version", version);

    char* text = nullptr;
    if (stream.ReadString("skinFile", text))
    {
        Core::CCharString path;
        // The string takes over the text, which frees it on leaving the block.
        path.Attach(text);
        // An empty stored path stays empty rather than naming the data folder.
        if (!path.IsEmpty() && !pluginDataFolder.IsEmpty())
            path.MakeAbsolute(pluginDataFolder.GetText());
        Core::CAutoLock lock(skinLock);
        skinFile = path;
    }
    else
        result = false;

    {
        Core::CAutoLock lock(inputLock);
        Serialization::TVectorDeSerializer<CMIDICCSettings::ElementVector> list(inputSettings.GetElements(),
                                                                                ItemName);
        result = stream.ReadObject("inputCCSettings", list) && result;
    }
    {
        Core::CAutoLock lock(outputLock);
        Serialization::TVectorDeSerializer<CMIDICCSettings::ElementVector> list(outputSettings.GetElements(),
                                                                                ItemName);
        result = stream.ReadObject("outputCCSettings", list) && result;
    }
    {
        Core::CAutoLock lock(automationLock);
        // Data before version 2 gets all automation switched off instead of being searched for a
        // list, and this doesn't count as a failure.
        if (version < 2)
            ResetAutomationSettings(automationSettings);
        else
        {
            Serialization::TVectorDeSerializer<CAutomationSettings::ElementVector> list(
                automationSettings.GetElements(), ItemName);
            result = stream.ReadObject("outputAutomationSettings", list) && result;
        }
    }

    // Optional: when the value is absent, the current rate stays and the result is not affected.
    double rate = 0.0;
    if (stream.ReadDouble("outputRefreshRate", rate))
        outputRefreshRate.store(rate);
    return result;
}

} // namespace Orvel::Audio::Plugin
