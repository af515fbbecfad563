#pragma once

#include "Orvel/Containers/Vector.h"
#include "Orvel/Core/EventProvider.h"
#include "Orvel/Core/ICommand.h"
#include "Orvel/DataModel/CaptureObject.h"
#include "Orvel/Serialization/HistoryManager.h"

namespace Orvel::Serialization
{
class ISerializable;
class IHistoryManager;
} // namespace Orvel::Serialization

namespace Orvel::DataModel
{
class IBool;
} // namespace Orvel::DataModel

namespace Orvel::DataModel::Objects
{
class IConstParamInfo;
class IConstProductInfo;
class IConstCaptureCurveFactory;
} // namespace Orvel::DataModel::Objects

namespace Orvel::Audio::DSP
{
class IProcessInfo;
} // namespace Orvel::Audio::DSP

namespace Orvel::Audio::Plugin
{

class IAudioPluginModel;
class IMIDIController;
class IAudioPluginDefaultSettings;
class IAudioPluginDataPath;
class IPreset;

// The captured parameter faces handed to the editor.
typedef DataModel::TICaptureObject<float, DataModel::Objects::IConstParamInfo> TPluginParam;
typedef DataModel::TIConstCaptureObject<float, DataModel::Objects::IConstParamInfo> TConstPluginParam;
typedef Containers::TIVector<TPluginParam> TPluginParams;
typedef Containers::TIVector<TConstPluginParam> TConstPluginParams;
typedef Containers::TIVector<DataModel::Objects::IConstCaptureCurveFactory> TPluginCurveFactories;
typedef Containers::TIVector<IPreset> TPluginPresets;

// Runs the editor's writes of the plug-in state (presets, undo and redo,
// MIDI settings reset) one at a time with the host's calls and the
// streaming. The host adapter gives one; without it the editor writes
// directly.
class IPluginStateGuard
{
public:
    // Runs 'write' on the calling thread under the host adapter's lock, then
    // brings the processing up to date with what it changed. Never called on
    // the audio path nor with the editor's own lock held.
    virtual void RunStateWrite(Core::ICommand& write) = 0;
    virtual ~IPluginStateGuard() {}
};

// What the editor may reach in the plug-in core. Every getter may return null
// while the core is not connected.
class IPluginGUIConnections
{
public:
    // The plug-in's product descriptor.
    virtual const DataModel::Objects::IConstProductInfo* GetProductInfo() const = 0;
    // The DSP block's channel layout.
    virtual const DSP::IProcessInfo* GetProcessInfo() const = 0;
    // "Bypass" first, then the block's input parameters.
    virtual TPluginParams* GetInputParams() const = 0;
    virtual TConstPluginParams* GetOutputParams() const = 0;
    virtual TPluginCurveFactories* GetOutputCurves() const = 0;
    virtual IAudioPluginModel* GetModel() const = 0;
    // The plug-in state.
    virtual Serialization::ISerializable* GetState() const = 0;
    virtual Serialization::IHistoryManager* GetHistory() const = 0;
    virtual IMIDIController* GetMIDIController() const = 0;
    virtual IAudioPluginDefaultSettings* GetDefaultSettings() const = 0;
    // The switches that make the preset follow the global settings.
    virtual DataModel::IBool* GetMIDIInputDefault() const = 0;
    virtual DataModel::IBool* GetMIDIOutputDefault() const = 0;
    virtual DataModel::IBool* GetAutomationOutputDefault() const = 0;
    virtual TPluginPresets* GetPresets() const = 0;
    virtual IAudioPluginDataPath* GetDataPath() const = 0;
    virtual ~IPluginGUIConnections() {}
    // The guard of the editor's state writes, or null (write directly).
    virtual IPluginStateGuard* GetStateGuard() const { return nullptr; }
};

// Connections held as plain pointers (not owned), all null until filled.
class CGUIConnections : public virtual IPluginGUIConnections
{
public:
    CGUIConnections() = default;
    CGUIConnections(const CGUIConnections&) = delete;
    CGUIConnections& operator=(const CGUIConnections&) = delete;
    ~CGUIConnections() override {}

    // Copies the answers of 'other' (the fifteen and the state guard); null
    // sets every member to null.
    void Assign(const IPluginGUIConnections* other);

    const DataModel::Objects::IConstProductInfo* GetProductInfo() const override { return productInfo; }
    const DSP::IProcessInfo* GetProcessInfo() const override { return processInfo; }
    TPluginParams* GetInputParams() const override { return inputParams; }
    TConstPluginParams* GetOutputParams() const override { return outputParams; }
    TPluginCurveFactories* GetOutputCurves() const override { return outputCurves; }
    IAudioPluginModel* GetModel() const override { return model; }
    Serialization::ISerializable* GetState() const override { return state; }
    Serialization::IHistoryManager* GetHistory() const override { return history; }
    IMIDIController* GetMIDIController() const override { return midiController; }
    IAudioPluginDefaultSettings* GetDefaultSettings() const override { return defaultSettings; }
    DataModel::IBool* GetMIDIInputDefault() const override { return midiInputDefault; }
    DataModel::IBool* GetMIDIOutputDefault() const override { return midiOutputDefault; }
    DataModel::IBool* GetAutomationOutputDefault() const override { return automationOutputDefault; }
    TPluginPresets* GetPresets() const override { return presets; }
    IAudioPluginDataPath* GetDataPath() const override { return dataPath; }
    IPluginStateGuard* GetStateGuard() const override { return stateGuard; }

    // Filled by the plug-in core (and by tests) directly.
    const DataModel::Objects::IConstProductInfo* productInfo = nullptr;
    const DSP::IProcessInfo* processInfo = nullptr;
    TPluginParams* inputParams = nullptr;
    TConstPluginParams* outputParams = nullptr;
    TPluginCurveFactories* outputCurves = nullptr;
    IAudioPluginModel* model = nullptr;
    Serialization::ISerializable* state = nullptr;
    Serialization::IHistoryManager* history = nullptr;
    IMIDIController* midiController = nullptr;
    IAudioPluginDefaultSettings* defaultSettings = nullptr;
    DataModel::IBool* midiInputDefault = nullptr;
    DataModel::IBool* midiOutputDefault = nullptr;
    DataModel::IBool* automationOutputDefault = nullptr;
    IAudioPluginDataPath* dataPath = nullptr;
    TPluginPresets* presets = nullptr;
    IPluginStateGuard* stateGuard = nullptr;
};

// Runs 'write' through the connections' state guard, or directly when there is
// none (or no connections).
void RunStateWrite(const IPluginGUIConnections* connections, Core::ICommand& write);

// The same for a function object.
template <class F> void RunStateWriteOf(const IPluginGUIConnections* connections, F&& write)
{
    class CWrite : public virtual Core::ICommand
    {
    public:
        explicit CWrite(F& write) : write(write) {}
        void Execute() override { write(); }

    private:
        F& write;
    } command(write);
    RunStateWrite(connections, command);
}

// The connections' undo history as the skin window sees it: every change of
// the history (snapshots, undo, redo, clear) runs through the connections'
// state guard, as the host's own calls that change it do; the queries and
// events go to the history directly. It follows the history the connections
// answer at each call; without one it does nothing (and answers false).
class CGuardedHistory : public virtual Serialization::IHistoryManager
{
public:
    explicit CGuardedHistory(const IPluginGUIConnections* connections) : m_connections(connections) {}
    CGuardedHistory(const CGuardedHistory&) = delete;
    CGuardedHistory& operator=(const CGuardedHistory&) = delete;

    bool CanRedo() override;
    bool CanUndo() override;
    void Redo() override;
    void Undo() override;
    void TakeSnapshot() override;
    void UpdateSnapshot() override;
    void Clear() override;
    Core::IEventProvider& GetCanRedoChangedEvent() override;
    Core::IEventProvider& GetCanUndoChangedEvent() override;

private:
    Serialization::IHistoryManager* History() const
    {
        return m_connections ? m_connections->GetHistory() : nullptr;
    }
    template <class F> void Change(F change);

    const IPluginGUIConnections* m_connections;
    // answered while there is no history
    Core::CEventProvider m_noEvent;
};

} // namespace Orvel::Audio::Plugin
