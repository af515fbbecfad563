#pragma once

#include <memory>

#include "Orvel/Audio/Plugin/PluginGUIConnections.h"
#include "Orvel/Core/CharString.h"
#include "Orvel/Core/Command.h"
#include "Orvel/Core/IEventProvider.h"
#include "Orvel/Core/MessageLog.h"
#include "Orvel/CoreUtilities/MemMessageLog.h"
#include "Orvel/Serialization/Serializable.h"
#include "Orvel/System/MTEventProvider.h"
#include "Orvel/System/MessageLoopThread.h"

namespace Orvel::SkinEngine
{
class ISkinModel;
class CSkinModel;
} // namespace Orvel::SkinEngine

namespace Orvel::Audio::Plugin
{

// The model files of a plug-in as seen by its editor and skins: the
// plug-in's own model and the model shared by every plug-in of the process.
class IAudioPluginModel
{
public:
    // The own model, or null when none is loaded.
    virtual SkinEngine::ISkinModel* GetModel() = 0;
    virtual const SkinEngine::ISkinModel* GetModel() const = 0;
    // The shared model, or null.
    virtual SkinEngine::ISkinModel* GetSharedModel() = 0;
    virtual const SkinEngine::ISkinModel* GetSharedModel() const = 0;
    // Notified when the state of either model changed.
    virtual Core::IEventProvider& GetModelChangeEvent() = 0;
    // Notified when either model was modified by its user.
    virtual Core::IEventProvider& GetModelChangeEvent2() = 0;
    virtual ~IAudioPluginModel() {}
};

// Loads the own and the shared model file while an editor is connected.
//
// Every load, unload and (de)serialization of the models runs on the
// process-wide message-loop thread, one at a time, while the caller waits; the
// process-wide table of shared models (keyed by file path, with a reference
// count per entry) is touched only there. A model file that reports an error
// while it is parsed leaves no model.
class CAudioPluginModel : public virtual IAudioPluginModel, public virtual Serialization::ISerializable
{
public:
    CAudioPluginModel();
    CAudioPluginModel(const CAudioPluginModel&) = delete;
    CAudioPluginModel& operator=(const CAudioPluginModel&) = delete;
    // Unloads both models.
    ~CAudioPluginModel() override;

    // The file paths: empty, then the data paths' model files while connected.
    virtual void GetModelFilePath(Core::CCharString& path) const;
    virtual void GetSharedModelFilePath(Core::CCharString& path) const;

    // Copies the connections. With connections, loads the shared model and
    // then the own model; with null, unloads the own model and then the
    // shared model.
    void SetGUIConnections(const IPluginGUIConnections* connections);

    SkinEngine::ISkinModel* GetModel() override;
    const SkinEngine::ISkinModel* GetModel() const override;
    SkinEngine::ISkinModel* GetSharedModel() override;
    const SkinEngine::ISkinModel* GetSharedModel() const override;
    Core::IEventProvider& GetModelChangeEvent() override { return m_changeEvent; }
    Core::IEventProvider& GetModelChangeEvent2() override { return m_changeEvent2; }

    // The own model under its name ("model" when it has none); nothing
    // without an own model. Always true.
    bool Serialize(Serialization::IWriteDataStream& stream) const override;
    // Reads the own model from the same key; a missing key returns the model
    // to its defaults. Always true.
    bool DeSerialize(const Serialization::IReadDataStream& stream) override;

    // The path the own model was loaded from (empty when none is loaded).
    const char* GetLoadedModelPath() const { return m_modelPath.GetText(); }
    // The messages of the last load of the own model (null before the first
    // one); a load that logged an error keeps no model.
    const CoreUtilities::CMemMessageLog* GetModelMessages() const { return m_modelLog.get(); }

    // How many plug-in models use the shared model of the path (0 when none
    // is loaded from it); asked on the message-loop thread.
    static int GetSharedModelUseCount(const char* path);

    // Parses a model file into 'model': pre-parses it, creates the plug-in
    // objects the file refers to, makes the shared model's objects (when
    // given) available and parses it. The result is that of the last step
    // performed. Runs on the thread that owns the model.
    static bool ParseModelFile(const char* path, SkinEngine::CSkinModel& model,
                               const IPluginGUIConnections& connections, Core::IMessageLog& log,
                               Core::ICommand* command1, Core::ICommand* command2,
                               SkinEngine::ISkinModel* sharedModel);

private:
    // Runs the command on the message-loop thread (acquired on first use) and
    // waits until it ran; false when it could not be delivered.
    bool RunOnModelThread(Core::ICommand& command) const;
    System::CMessageLoopThread* GetModelThread() const;

    // The steps that run on the message-loop thread.
    void LoadSharedModelOnThread();
    void LoadModelOnThread();
    void UnloadModelOnThread();
    void UnloadSharedModelOnThread();

    void LoadSharedModel();
    void LoadModel();
    void UnloadModel();
    void UnloadSharedModel();

    void OnModelChanged() { m_changeEvent.Notify(); }
    void OnModelChanged2() { m_changeEvent2.Notify(); }
    void AddForwarding(SkinEngine::ISkinModel& model);
    void RemoveForwarding(SkinEngine::ISkinModel& model);

    // Declared first: the thread outlives every model that uses it.
    mutable System::CMessageLoopThreadSingleton m_thread;
    std::unique_ptr<CoreUtilities::CMemMessageLog> m_modelLog;
    std::unique_ptr<SkinEngine::CSkinModel> m_model;
    SkinEngine::CSkinModel* m_sharedModel = nullptr;
    CGUIConnections m_connections;
    Core::CCharString m_modelPath;
    Core::CCharString m_sharedModelPath;
    System::CMTEventProvider m_changeEvent;
    System::CMTEventProvider m_changeEvent2;
    Core::TCommand<CAudioPluginModel> m_forwardCommand;
    Core::TCommand<CAudioPluginModel> m_forwardCommand2;
};

} // namespace Orvel::Audio::Plugin
