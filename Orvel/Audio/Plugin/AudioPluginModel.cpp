/*
 * Loads and releases a plug-in's own skin model and the one it shares with other plug-ins, and
 * forwards their change events. SetGUIConnections drives it: a load or unload wraps its OnThread
 * step in a command and blocks until the message-loop thread has run it, so the command can live
 * on the caller's stack. The shared model loads first and unloads last, because parsing the own
 * model uses the shared one's objects. A table owns the shared models and counts their users;
 * m_sharedModel merely points into it.
 */
#include "Orvel/Audio/Plugin/AudioPluginModel.h"

#include <mutex>
#include <string>
#include <unordered_map>
#include <utility>

#include "Orvel/Audio/Plugin/AudioPluginDataPath.h"
#include "Orvel/Audio/Plugin/PluginObjects.h"
#include "Orvel/Core/Assert.h"
#include "Orvel/Serialization/DataStream.h"
#include "Orvel/SkinEngine/SharedModelObjects.h"
#include "Orvel/SkinEngine/SkinModel.h"
#include "Orvel/SkinEngine/SkinModelFactory.h"
#include "Orvel/SkinEngine/SkinModelState.h"
#include "Orvel/SkinEngine/SkinParser.h"
#include "Orvel/System/ModuleInfo.h"

namespace Orvel::Audio::Plugin
{

namespace
{

// A command that runs a function object.
template <class F> class TFunctionCommand : public virtual Core::ICommand
{
public:
    explicit TFunctionCommand(F function) : m_function(std::move(function)) {}
    void Execute() override { m_function(); }

private:
    F m_function;
};

// Deduces F from the argument, since a lambda's type has no name that could be written in
// TFunctionCommand<F>.
template <class F> TFunctionCommand<F> MakeCommand(F function)
{
    return TFunctionCommand<F>(std::move(function));
}

// One shared model of the process with the log it reports to and the number
// of plug-in models that use it.
struct SSharedModelEntry
{
    // Declared before the model because members are destroyed in reverse order: the model is given
    // a pointer to this log and must go first.
    std::unique_ptr<CoreUtilities::CMemMessageLog> log;
    std::unique_ptr<SkinEngine::CSkinModel> model;
    // The plug-in model that creates the entry is its first user, so only later finders add to the
    // count. Two users take it to 1 and 2, then back to 1 and 0 as they leave, and at 0 the entry
    // is erased.
    int count = 1;
};

// The shared models of the process by file path. Used on the message-loop
// thread only; the lock also orders the uses of two loop threads that follow
// each other (the last holder released one while a new holder starts the
// next).
class CSharedModelTable
{
public:
    std::mutex lock;
    std::unordered_map<std::string, std::unique_ptr<SSharedModelEntry>> entries;
};

// A function's static is initialised once even if two threads arrive together, so all callers get
// the same table and lock.
CSharedModelTable& SharedModels()
{
    // Never destroyed: plug-in models may be released during static
    // destruction, after a static table would be gone.
    static CSharedModelTable* table = new CSharedModelTable;
    return *table;
}

bool HasErrors(const CoreUtilities::CMemMessageLog& log)
{
    // Counts messages of kind eError alone; other kinds do not make a load fail.
    return log.GetMessageCount(Core::IMessageLog::eError) != 0;
}

bool IsLoadableFile(const Core::CCharString& path)
{
    return !path.IsEmpty() && System::FileExists(path.GetText());
}

// Serialize and DeSerialize both take their key from here, so they agree as long as the model's
// name is unchanged. State stored under another name is not found, and DeSerialize then restores
// the defaults.
const char* ModelKey(const SkinEngine::ISkinModel& model)
{
    const char* name = model.GetName();
    return name && *name ? name : "model";
}

} // namespace

CAudioPluginModel::CAudioPluginModel()
    : m_forwardCommand(this, &CAudioPluginModel::OnModelChanged),
      m_forwardCommand2(this, &CAudioPluginModel::OnModelChanged2)
{
}

CAudioPluginModel::~CAudioPluginModel()
{
    // Not left to the member destructors: both models have to be released on the message-loop
    // thread, and the shared one's use count has to drop. m_thread still exists here, as members
    // are destroyed after this body.
    UnloadModel();
    UnloadSharedModel();
}

void CAudioPluginModel::GetModelFilePath(Core::CCharString& path) const
{
    path.Assign("");
    if (const IAudioPluginDataPath* dataPath = m_connections.GetDataPath())
        path.Assign(dataPath->GetModelFilePath());
}

void CAudioPluginModel::GetSharedModelFilePath(Core::CCharString& path) const
{
    path.Assign("");
    if (const IAudioPluginDataPath* dataPath = m_connections.GetDataPath())
        path.Assign(dataPath->GetSharedModelFilePath());
}

void CAudioPluginModel::SetGUIConnections(const IPluginGUIConnections* connections)
{
    // Assigned before any loading because both file paths come from m_connections. Unloading does
    // not need it: those steps use the pointers and paths kept from the load.
    m_connections.Assign(connections);
    if (connections)
    {
        LoadSharedModel();
        LoadModel();
    }
    else
    {
        UnloadModel();
        UnloadSharedModel();
    }
}

SkinEngine::ISkinModel* CAudioPluginModel::GetModel()
{
    return m_model.get();
}

const SkinEngine::ISkinModel* CAudioPluginModel::GetModel() const
{
    return m_model.get();
}

SkinEngine::ISkinModel* CAudioPluginModel::GetSharedModel()
{
    return m_sharedModel;
}

const SkinEngine::ISkinModel* CAudioPluginModel::GetSharedModel() const
{
    return m_sharedModel;
}

System::CMessageLoopThread* CAudioPluginModel::GetModelThread() const
{
    return m_thread.Acquire();
}

bool CAudioPluginModel::RunOnModelThread(Core::ICommand& command) const
{
    System::CMessageLoopThread* thread = GetModelThread();
    return thread && thread->Invoke(&command, false);
}

// State changes end in m_changeEvent and user modifications in m_changeEvent2. Both models use the
// same two commands, so a listener cannot tell from the event which model changed.
void CAudioPluginModel::AddForwarding(SkinEngine::ISkinModel& model)
{
    model.GetStateChangedEvent().AddListener(&m_forwardCommand);
    model.GetModifiedEvent().AddListener(&m_forwardCommand2);
}

// The commands are members of this object, while a shared model can live on for other users; a
// listener left behind would point at a destroyed command.
void CAudioPluginModel::RemoveForwarding(SkinEngine::ISkinModel& model)
{
    model.GetStateChangedEvent().RemoveListener(&m_forwardCommand);
    model.GetModifiedEvent().RemoveListener(&m_forwardCommand2);
}

void CAudioPluginModel::LoadSharedModel()
{
    // A second connect keeps the shared model already held. Otherwise one user would be counted
    // twice, and its single release could not bring the count to 0.
    if (m_sharedModel)
        return;
    Core::CCharString path;
    GetSharedModelFilePath(path);
    if (!IsLoadableFile(path))
        return;
    // Stored before the command runs, because LoadSharedModelOnThread takes its table key from
    // here.
    m_sharedModelPath.Assign(path.GetText());
    auto command = MakeCommand([this] { LoadSharedModelOnThread(); });
    RunOnModelThread(command);
    // The pointer covers both ways to fail, a command that was not delivered and a file that was
    // rejected.
    if (!m_sharedModel)
        m_sharedModelPath.Assign("");
}

void CAudioPluginModel::LoadSharedModelOnThread()
{
    System::CMessageLoopThread* thread = GetModelThread();
    ORVEL_ASSERT(thread->IsLoopThread());
    CSharedModelTable& table = SharedModels();
    const std::string key(m_sharedModelPath.GetText());
    // Held through the parse too, so another lookup sees either no entry or a finished one.
    std::lock_guard<std::mutex> guard(table.lock);
    auto found = table.entries.find(key);
    if (found != table.entries.end())
    {
        ++found->second->count;
        m_sharedModel = found->second->model.get();
    }
    else
    {
        auto entry = std::make_unique<SSharedModelEntry>();
        entry->log = std::make_unique<CoreUtilities::CMemMessageLog>();
        entry->model = std::make_unique<SkinEngine::CSkinModel>(thread, thread, entry->log.get());
        const bool parsed = SkinEngine::LoadModelFile(key.c_str(), *entry->model, entry->log.get());
        // A file that failed, whether or not it logged why, is not shared.
        if (parsed && !HasErrors(*entry->log))
        {
            // Taken before the move below, which leaves entry null. The model stays at the same
            // heap address while the table owns the entry.
            m_sharedModel = entry->model.get();
            table.entries.emplace(key, std::move(entry));
        }
    }
    // Each user adds its own listeners, whether it found the model or loaded it, so one change
    // reaches every plug-in model that shares it.
    if (m_sharedModel)
        AddForwarding(*m_sharedModel);
}

void CAudioPluginModel::LoadModel()
{
    // Unlike the shared model, the own model is loaded anew on each call. The old one has to go
    // before LoadModelOnThread replaces the log it was given.
    UnloadModel();
    Core::CCharString path;
    GetModelFilePath(path);
    if (!IsLoadableFile(path))
        return;
    m_modelPath.Assign(path.GetText());
    auto command = MakeCommand([this] { LoadModelOnThread(); });
    RunOnModelThread(command);
    if (!m_model)
        m_modelPath.Assign("");
}

void CAudioPluginModel::LoadModelOnThread()
{
    System::CMessageLoopThread* thread = GetModelThread();
    ORVEL_ASSERT(thread->IsLoopThread());
    m_modelLog = std::make_unique<CoreUtilities::CMemMessageLog>();
    auto model = std::make_unique<SkinEngine::CSkinModel>(thread, thread, m_modelLog.get());
    const bool parsed = ParseModelFile(m_modelPath.GetText(), *model, m_connections, *m_modelLog,
                                       &m_forwardCommand, &m_forwardCommand2, m_sharedModel);
    // A file that failed, whether or not it logged why, leaves no model.
    if (!parsed || HasErrors(*m_modelLog))
        return;
    // Set only now, so GetModel does not return a half-parsed or rejected model. A rejected one
    // dies with the local pointer and has no listeners to remove, while m_modelLog keeps its
    // messages.
    m_model = std::move(model);
    AddForwarding(*m_model);
}

void CAudioPluginModel::UnloadModel()
{
    if (!m_model)
        return;
    auto command = MakeCommand([this] { UnloadModelOnThread(); });
    RunOnModelThread(command);
    m_modelPath.Assign("");
}

void CAudioPluginModel::UnloadModelOnThread()
{
    RemoveForwarding(*m_model);
    m_model.reset();
}

void CAudioPluginModel::UnloadSharedModel()
{
    if (!m_sharedModel)
        return;
    auto command = MakeCommand([this] { UnloadSharedModelOnThread(); });
    RunOnModelThread(command);
    m_sharedModelPath.Assign("");
}

void CAudioPluginModel::UnloadSharedModelOnThread()
{
    ORVEL_ASSERT(GetModelThread()->IsLoopThread());
    RemoveForwarding(*m_sharedModel);
    m_sharedModel = nullptr;
    std::unique_ptr<SSharedModelEntry> released;
    CSharedModelTable& table = SharedModels();
    {
        std::lock_guard<std::mutex> guard(table.lock);
        // The path is still set, because UnloadSharedModel clears it only after this command.
        auto found = table.entries.find(std::string(m_sharedModelPath.GetText()));
        if (found == table.entries.end())
            return;
        if (--found->second->count == 0)
        {
            // Moved out first, because erase would otherwise destroy the model while the lock is
            // held.
            released = std::move(found->second);
            table.entries.erase(found);
        }
    }
    // The model goes outside the table's lock, still on this thread.
    released.reset();
}

int CAudioPluginModel::GetSharedModelUseCount(const char* path)
{
    // A static method has no m_thread, so this local holder supplies the thread and has to stay in
    // scope until Invoke returns.
    System::CMessageLoopThreadSingleton holder;
    System::CMessageLoopThread* thread = holder.Acquire();
    int count = 0;
    // Building a std::string from a null pointer is undefined, hence the substitute.
    const std::string key(path ? path : "");
    auto command = MakeCommand(
        [&count, &key]
        {
            CSharedModelTable& table = SharedModels();
            std::lock_guard<std::mutex> guard(table.lock);
            auto found = table.entries.find(key);
            if (found != table.entries.end())
                count = found->second->count;
        });
    // Without a thread, or if the command is not delivered, count stays 0.
    if (thread)
        thread->Invoke(&command, false);
    return count;
}

bool CAudioPluginModel::ParseModelFile(const char* path, SkinEngine::CSkinModel& model,
                                       const IPluginGUIConnections& connections, Core::IMessageLog& log,
                                       Core::ICommand* command1, Core::ICommand* command2,
                                       SkinEngine::ISkinModel* sharedModel)
{
    SkinEngine::CSkinParser parser(&log);
    SkinEngine::CSkinModelFactory factory(&log, &parser, &model);
    // Clears the handlers, registers the pre-processor and pre-parse handlers,
    // expects a MODEL root and logs "Pre-Parsing the model...".
    if (!factory.PreParse(path))
        return false;
    // Has to come before ParseModel, which needs these objects in place when the file refers to
    // them.
    ExposePluginObjects(connections, model, model.GetExposure(), command1, command2);
    if (sharedModel)
        SkinEngine::AddSharedModelObjects(model, *sharedModel, model.GetDynamicObjects());
    // True does not rule out logged errors, so LoadModelOnThread checks the log as well.
    return factory.ParseModel(path);
}

bool CAudioPluginModel::Serialize(Serialization::IWriteDataStream& stream) const
{
    if (!m_model)
        return true;
    // The key is also worked out inside the command, so name and state are both read on the
    // message-loop thread.
    auto command = MakeCommand([this, &stream] { stream.WriteObject(ModelKey(*m_model), *m_model); });
    RunOnModelThread(command);
    return true;
}

bool CAudioPluginModel::DeSerialize(const Serialization::IReadDataStream& stream)
{
    if (!m_model)
        return true;
    auto command = MakeCommand(
        [this, &stream]
        {
            if (!stream.ReadObject(ModelKey(*m_model), *m_model))
            {
                // Missing or unreadable: the persistent objects go back to their
                // defaults.
                SkinEngine::CSkinModel::CState defaults;
                m_model->RestoreState(defaults);
            }
        });
    RunOnModelThread(command);
    return true;
}

} // namespace Orvel::Audio::Plugin
