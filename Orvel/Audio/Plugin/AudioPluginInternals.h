#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <utility>

#include "Orvel/Audio/DSP/BypassManager.h"
#include "Orvel/Audio/DSP/Filter.h"
#include "Orvel/Audio/DSP/OutputDataSync.h"
#include "Orvel/Audio/Plugin/AudioPluginDataPath.h"
#include "Orvel/Audio/Plugin/AudioPluginDefaultSettings.h"
#include "Orvel/Audio/Plugin/AudioPluginModel.h"
#include "Orvel/Audio/Plugin/AudioPluginPresets.h"
#include "Orvel/Audio/Plugin/MIDIController.h"
#include "Orvel/Audio/Plugin/PluginGUI.h"
#include "Orvel/Audio/Plugin/PluginGUIConnections.h"
#include "Orvel/Audio/Plugin/PluginSwitch.h"
#include "Orvel/Containers/VectorMux.h"
#include "Orvel/Core/CharString.h"
#include "Orvel/Core/ICommand.h"
#include "Orvel/CoreUtilities/Collection.h"
#include "Orvel/DataModel/Bool.h"
#include "Orvel/DataModel/Objects/ParamInfo.h"
#include "Orvel/DataModel/Objects/ProductInfo.h"
#include "Orvel/Serialization/IncrementalHistoryManager.h"
#include "Orvel/Serialization/Serializable.h"
#include "Orvel/Serialization/XmlDataObject.h"
#include "Orvel/System/CriticalSection.h"

namespace Orvel::Audio::Plugin
{

// The longest program name kept, in bytes: a longer one (from a state, a
// preset or the host) is cut without splitting a UTF-8 character, so that
// every state that is read can be saved again (a character takes at most 6
// bytes in the stored document).
constexpr int kMaxProgramNameLength = 1 << 20;

// Cuts 'name' to at most kMaxProgramNameLength bytes without splitting a
// UTF-8 character.
void BoundProgramName(Core::CCharString& name);

// The plug-in core: the DSP block with its click-free bypass and "Bypass"
// parameter, the plug-in model, the MIDI controller with its settings, the
// switches that make the preset follow the global settings, the preset bank,
// the program name, the undo history, the output refresh clock and the editor.
//
// Parameter index i is an index into GetInputParamsInfo(): 0 is "Bypass", i >= 1
// is the block's input parameter i - 1.
//
// Its ISerialize / IDeSerialize faces write and read the plug-in state:
// "version" (2), "progName", "bypass" and "inputParams" (while the input
// parameters are connected), "MIDIInputDefault" ["MIDIInputSettings"],
// "MIDIOutputDefault" ["MIDIOutputSettings"], "GUI" (only with an editor),
// "model", "AutomationOutputDefault" ["AutomationOutputSettings"]. Reading
// never fails: what is missing takes its default.
//
// The host adapter calls Initialize, the processing, AdvanceOutputClock and the
// state calls under its own lock; the editor reaches the core through its
// connections only.
class CAudioPluginInternalsBase : public virtual Serialization::ISerializable
{
public:
    // The settings fixed for the product, shared by every core of the process.
    class IStaticSettings
    {
    public:
        // Sizes the global settings for the two tables and loads them; only the
        // first call of the process does anything.
        virtual void
        InitializeSettings(const Containers::TIConstVector<DataModel::Objects::IConstParamInfo>& inputs,
                           const Containers::TIConstVector<DataModel::Objects::IConstParamInfo>& outputs) = 0;
        virtual CAudioPluginDefaultSettings* GetDefaultSettings() = 0;
        virtual IAudioPluginDataPath* GetDataPath() = 0;
        virtual ~IStaticSettings() {}
    };

    // The block's input parameter values as "paramCount" and "param0".. over the
    // host-facing parameters ("Bypass" at index 0 is not part of it).
    class CInputParamsSerializer : public virtual Serialization::ISerializable
    {
    public:
        explicit CInputParamsSerializer(TPluginParams* params) : params(params) {}

        // True when "paramCount" and every "param" key were written (and when
        // there is nothing to write).
        bool Serialize(Serialization::IWriteDataStream& stream) const override;
        // Every block parameter takes its stored value, or its default when the
        // key is missing; true when "paramCount" was read.
        bool DeSerialize(const Serialization::IReadDataStream& stream) override;

    private:
        TPluginParams* params;
    };

    typedef Containers::TIVector<DataModel::Objects::IConstParamInfo> TParamsInfo;
    typedef Containers::TIConstVector<DataModel::Objects::IConstParamInfo> TConstParamsInfo;

    // Takes over filter (never null) and editor (may be null); copies productInfo
    // when given. configuration (not owned, never null) outlives the core.
    CAudioPluginInternalsBase(DSP::IFilter* filter, double defaultOutputRefreshRate, IPluginGUI* editor,
                              const DataModel::Objects::IConstProductInfo* productInfo,
                              IStaticSettings* configuration);
    CAudioPluginInternalsBase(const CAudioPluginInternalsBase&) = delete;
    CAudioPluginInternalsBase& operator=(const CAudioPluginInternalsBase&) = delete;
    ~CAudioPluginInternalsBase() override;

    // Prepares the refresh clock, the bypass and the block for sampleRate; the
    // block keeps its parameter values.
    void Initialize(double sampleRate);
    // Counts sampleCount processed samples on the core's refresh clock when the
    // block has no clock of its own.
    void AdvanceOutputClock(int sampleCount);
    // The block's own refresh clock, else the core's.
    DSP::IOutputDataSync* GetOutputDataSync();

    // Hands the host-facing collections (not owned; they outlive the
    // connection) to the model and the editor.
    void ConnectGUI(TPluginParams* inputParams, TConstPluginParams* outputParams,
                    TPluginCurveFactories* outputCurves);
    void DisconnectGUI();
    // The host adapter's guard of the editor's state writes (not owned, null
    // for none), handed to the editor with the connections; set before
    // ConnectGUI.
    void SetStateGuard(IPluginStateGuard* guard) { guiConnections.stateGuard = guard; }

    TPluginPresets* GetPresets() { return presets.get(); }
    // The copied descriptor, else the block's, else the fallback.
    const DataModel::Objects::IConstProductInfo* GetProductInfo() const;
    // The process-wide descriptor of four empty texts, made on first use
    // (thread-safe) and destroyed at exit.
    static const DataModel::Objects::IConstProductInfo& GetFallbackProductInfo();

    // ISerialize / IDeSerialize: the plug-in state.
    bool Serialize(Serialization::IWriteDataStream& stream) const override;
    bool DeSerialize(const Serialization::IReadDataStream& stream) override;

    DSP::IFilter* GetFilter() { return filter.get(); }
    const DSP::IFilter* GetFilter() const { return filter.get(); }
    IPluginGUI* GetEditor() { return editor.get(); }
    DSP::CFilterBypassManager& GetBypassManager() { return bypassManager; }
    const TConstParamsInfo& GetInputParamsInfo() const { return inputParamsInfo; }
    const TParamsInfo& GetOutputParamsInfo() const { return *outputParamsInfo; }
    const CGUIConnections& GetGUIConnections() const { return guiConnections; }
    // The host-facing input parameters, null until ConnectGUI.
    TPluginParams* GetInputParams() const { return guiConnections.GetInputParams(); }
    CAudioPluginModel& GetModel() { return model; }
    CMIDIController& GetMIDIController() { return midiController; }
    CPluginSwitch& GetMIDIInputDefault() { return midiInputDefault; }
    CPluginSwitch& GetMIDIOutputDefault() { return midiOutputDefault; }
    CPluginSwitch& GetAutomationOutputDefault() { return automationOutputDefault; }
    // The factory presets document, read-only after construction. Readers on
    // several threads each read through a stream of their own
    // (CXmlBaseDataObject over it); one stream is never shared between threads.
    const Serialization::CXmlDataObject& GetPresetsDocument() const { return presetsDocument; }
    Serialization::CXmlDataObject& GetPresetsDocument() { return presetsDocument; }
    // Guards the names the factory presets cache.
    System::CCriticalSection& GetPresetsLock() { return presetsLock; }
    // A copy of the program name: presets and states may be loaded on the
    // editor's thread while the host saves the state on its own.
    Core::CCharString GetProgramName() const;
    // Keeps at most kMaxProgramNameLength bytes of the name.
    void SetProgramName(const char* name);
    Serialization::CIncrementalHistoryManager& GetHistory() { return history; }
    IStaticSettings* GetConfiguration() { return configuration; }
    CAudioPluginDefaultSettings* GetDefaultSettings() { return configuration->GetDefaultSettings(); }
    System::CCriticalSection& GetLock() { return lock; }
    DSP::COutputDataSync& GetOwnOutputDataSync() { return outputDataSync; }

private:
    // Listeners of the global settings: copy the global list into the preset's
    // while its switch is on.
    void OnMIDIInputDefaultsChanged();
    void OnMIDIOutputDefaultsChanged();
    void OnAutomationOutputDefaultsChanged();

    std::unique_ptr<DSP::IFilter> filter;
    std::unique_ptr<IPluginGUI> editor;
    DSP::CFilterBypassManager bypassManager;
    CoreUtilities::TCollection<DataModel::Objects::CParamInfo, DataModel::Objects::IConstParamInfo>
        bypassTable;
    Containers::TConstVectorMux<DataModel::Objects::IConstParamInfo> inputParamsInfo;
    TParamsInfo* outputParamsInfo;
    CGUIConnections guiConnections;
    CAudioPluginModel model;
    std::unique_ptr<DataModel::Objects::CProductInfo> productInfo;
    CMIDIController midiController;
    CPluginSwitch midiInputDefault;
    CPluginSwitch midiOutputDefault;
    CPluginSwitch automationOutputDefault;
    Serialization::CXmlDataObject presetsDocument;
    Core::CCharString programName;
    Serialization::CIncrementalHistoryManager history;
    IStaticSettings* configuration;
    System::CCriticalSection lock;
    std::unique_ptr<Core::ICommand> inputDefaultsListener;
    std::unique_ptr<Core::ICommand> outputDefaultsListener;
    std::unique_ptr<Core::ICommand> automationDefaultsListener;
    DSP::COutputDataSync outputDataSync;
    std::unique_ptr<TPluginPresets> presets;
    System::CCriticalSection presetsLock;
    // Guards the program name.
    mutable System::CCriticalSection programNameLock;
    // Makes a switch's test and the list copy that follows it one step: a
    // listener of the global settings (on the thread that changes them) and a
    // state being loaded (which sets a switch and reads the preset's own list)
    // take it, so a global list is never copied over a list just loaded.
    // Taken inside the global settings' list locks, never around them.
    System::CCriticalSection switchesLock;
};

// The process-wide configuration over the file-path class P: the paths and the
// global settings built over them. The first InitializeSettings sizes and loads
// the global settings; later calls (from any thread) do nothing.
template <class P>
class TAudioPluginConfig : public P, public virtual CAudioPluginInternalsBase::IStaticSettings
{
public:
    // The arguments go to the file-path class.
    template <class... A>
    explicit TAudioPluginConfig(A&&... args) : P(std::forward<A>(args)...), settings(this)
    {
    }
    TAudioPluginConfig(const TAudioPluginConfig&) = delete;
    TAudioPluginConfig& operator=(const TAudioPluginConfig&) = delete;
    ~TAudioPluginConfig() override {}

    void
    InitializeSettings(const Containers::TIConstVector<DataModel::Objects::IConstParamInfo>& inputs,
                       const Containers::TIConstVector<DataModel::Objects::IConstParamInfo>& outputs) override
    {
        std::call_once(once,
                       [&]
                       {
                           settings.SetParameterInfos(inputs, outputs);
                           settings.Load();
                           initialized = true;
                       });
    }

    CAudioPluginDefaultSettings* GetDefaultSettings() override { return &settings; }
    IAudioPluginDataPath* GetDataPath() override { return this; }

    bool IsInitialized() const { return initialized.load(); }

private:
    std::once_flag once;
    std::atomic<bool> initialized{false};
    CAudioPluginDefaultSettings settings;
};

// The product's core: a core over the process-wide configuration.
class CAudioPluginInternals : public CAudioPluginInternalsBase
{
public:
    typedef TAudioPluginConfig<CAudioPluginDllFilePaths> TConfig;

    CAudioPluginInternals(DSP::IFilter* filter, double defaultOutputRefreshRate, IPluginGUI* editor,
                          const DataModel::Objects::IConstProductInfo* productInfo)
        : CAudioPluginInternalsBase(filter, defaultOutputRefreshRate, editor, productInfo, &GetPluginConfig())
    {
    }
    ~CAudioPluginInternals() override {}

    // The process-wide configuration, created on first use (thread-safe) and
    // destroyed at exit.
    static TConfig& GetPluginConfig();
};

} // namespace Orvel::Audio::Plugin
