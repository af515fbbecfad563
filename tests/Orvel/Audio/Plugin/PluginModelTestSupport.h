#pragma once

// Helpers of the plug-in model and plug-in objects tests: a temporary folder
// for model files, data paths naming them, parameter collections and a timer
// advanced by hand.

#include <atomic>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Orvel/Audio/Plugin/AudioPluginDataPath.h"
#include "Orvel/Audio/Plugin/PluginGUIConnections.h"
#include "Orvel/Core/ICommand.h"
#include "Orvel/DataModel/Objects/CaptureParam.h"
#include "Orvel/System/MessageLoopThread.h"
#include "Orvel/System/TimerProvider.h"

namespace PluginModelTest
{

// A folder of its own under the temporary folder, removed with its files.
class CTempFolder
{
public:
    CTempFolder()
    {
        static std::atomic<int> counter{0};
        const auto base = std::filesystem::temp_directory_path();
        for (int attempt = 0;; ++attempt)
        {
            m_path = base / ("orvel_plugin_model_" + std::to_string(reinterpret_cast<uintptr_t>(this)) + "_" +
                             std::to_string(counter++) + "_" + std::to_string(attempt));
            if (std::filesystem::create_directories(m_path))
                break;
        }
    }
    ~CTempFolder()
    {
        std::error_code error;
        std::filesystem::remove_all(m_path, error);
    }
    CTempFolder(const CTempFolder&) = delete;
    CTempFolder& operator=(const CTempFolder&) = delete;

    std::string Write(const std::string& name, const std::string& content) const
    {
        const auto file = m_path / name;
        std::ofstream out(file, std::ios::binary);
        out << content;
        return file.string();
    }
    std::string Path(const std::string& name) const { return (m_path / name).string(); }

private:
    std::filesystem::path m_path;
};

// Data paths with the two model files given by the test.
class CModelPaths : public Orvel::Audio::Plugin::CAudioPluginFilePathsBase
{
public:
    CModelPaths(const std::string& model, const std::string& shared)
    {
        modelFile.Assign(model.c_str());
        sharedModelFile.Assign(shared.c_str());
    }
};

// Parameters held by the test, seen as the connections' collections.
class CParams : public virtual Orvel::Audio::Plugin::TPluginParams,
                public virtual Orvel::Audio::Plugin::TConstPluginParams
{
public:
    // One parameter per name, kind 2 over 0..10 with default 1 unless given.
    explicit CParams(const std::vector<std::string>& names, const std::vector<int>& kinds = {})
    {
        for (size_t i = 0; i < names.size(); ++i)
        {
            auto param = std::make_unique<Orvel::DataModel::Objects::CCaptureParam>();
            auto& info = param->GetOwnInfo();
            info.SetType(i < kinds.size() ? kinds[i] : Orvel::DataModel::Objects::eParamContinuous);
            info.SetMin(0.0f);
            info.SetMax(10.0f);
            info.SetDefault(1.0f);
            info.SetUnit("dB");
            info.SetName(names[i].c_str());
            params.push_back(std::move(param));
        }
    }
    int GetCount() const override { return static_cast<int>(params.size()); }
    const Orvel::Audio::Plugin::TPluginParam* GetAt(int index) const override { return Get(index); }
    Orvel::Audio::Plugin::TPluginParam* GetAt(int index) override { return Get(index); }
    Orvel::DataModel::Objects::CCaptureParam& operator[](int index) { return *params[size_t(index)]; }

    Orvel::Audio::Plugin::TPluginParams* Inputs() { return this; }
    Orvel::Audio::Plugin::TConstPluginParams* Outputs() { return this; }

private:
    Orvel::DataModel::Objects::CCaptureParam* Get(int index) const
    {
        return index >= 0 && index < GetCount() ? params[size_t(index)].get() : nullptr;
    }
    std::vector<std::unique_ptr<Orvel::DataModel::Objects::CCaptureParam>> params;
};

// A timer provider whose timers run when the test says so.
class CManualTimer : public virtual Orvel::System::ITimerProvider
{
public:
    void AddTimer(int, Orvel::Core::ICommand* command) override { timers.push_back(command); }
    void RemoveTimer(Orvel::Core::ICommand*& command, bool destroy) override
    {
        std::erase(timers, command);
        if (destroy)
        {
            delete command;
            command = nullptr;
        }
    }
    // Runs every timer once.
    void Tick()
    {
        const std::vector<Orvel::Core::ICommand*> current = timers;
        for (Orvel::Core::ICommand* command : current)
            command->Execute();
    }
    int GetTimerCount() const { return static_cast<int>(timers.size()); }

private:
    std::vector<Orvel::Core::ICommand*> timers;
};

// Runs the function on the process-wide message-loop thread and waits.
inline void RunOnModelThread(const std::function<void()>& function)
{
    struct SCommand : public virtual Orvel::Core::ICommand
    {
        explicit SCommand(const std::function<void()>& function) : function(function) {}
        void Execute() override { function(); }
        const std::function<void()>& function;
    } command(function);
    Orvel::System::CMessageLoopThreadSingleton holder;
    holder.Acquire()->Invoke(&command, false);
}

} // namespace PluginModelTest
