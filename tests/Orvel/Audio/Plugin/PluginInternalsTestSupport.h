#pragma once

// Helpers of the plug-in core tests: captured parameters over the core's
// parameter descriptors (what the host adapters are in the product), a fake
// editor, file paths pointing where a test wants, a configuration over them and
// a temporary folder.

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "Orvel/Audio/Plugin/AudioPluginDataPath.h"
#include "Orvel/Audio/Plugin/AudioPluginInternals.h"
#include "Orvel/Audio/Plugin/PluginGUI.h"
#include "Orvel/Audio/Plugin/PluginGUIConnections.h"
#include "Orvel/Core/EventProvider.h"
#include "Orvel/DataModel/Objects/ParamInfo.h"
#include "Orvel/Serialization/DataStream.h"
#include "PluginsFilters/StereoTonvar.h"

namespace PluginTest
{

using Orvel::Audio::Plugin::TPluginParam;
using Orvel::Audio::Plugin::TPluginParams;

// A captured float parameter over a descriptor that lives elsewhere; starts at
// the descriptor's default. SetValue stores and notifies when the value
// differs; every call is counted.
class CFakeParam : public virtual TPluginParam
{
public:
    explicit CFakeParam(const Orvel::DataModel::Objects::IConstParamInfo& info)
        : info(info), value(info.GetDefault())
    {
    }

    float GetValue() const override { return value; }
    void SetValue(float newValue) override
    {
        ++setCount;
        if (newValue == value)
            return;
        value = newValue;
        valueChanged.Notify();
    }
    Orvel::Core::IEventProvider& GetValueChangedEvent() override { return valueChanged; }
    Orvel::Core::IEventProvider& GetCaptureBeginEvent() override { return captureBegin; }
    Orvel::Core::IEventProvider& GetCaptureEndEvent() override { return captureEnd; }
    bool IsCaptured() const override { return captured; }
    void BeginCapture() override { captured = true; }
    void EndCapture() override { captured = false; }
    const Orvel::DataModel::Objects::IConstParamInfo& GetInfo() const override { return info; }
    const Orvel::DataModel::Objects::IConstParamInfo& GetInfo() override { return info; }

    int setCount = 0;

private:
    const Orvel::DataModel::Objects::IConstParamInfo& info;
    float value;
    bool captured = false;
    Orvel::Core::CEventProvider valueChanged;
    Orvel::Core::CEventProvider captureBegin;
    Orvel::Core::CEventProvider captureEnd;
};

// One fake parameter per descriptor of a table.
class CFakeParams : public virtual TPluginParams
{
public:
    explicit CFakeParams(
        const Orvel::Containers::TIConstVector<Orvel::DataModel::Objects::IConstParamInfo>& infos)
    {
        for (int i = 0; i < infos.GetCount(); ++i)
            params.push_back(std::make_unique<CFakeParam>(*infos.GetAt(i)));
    }

    int GetCount() const override { return static_cast<int>(params.size()); }
    const TPluginParam* GetAt(int index) const override { return params[index].get(); }
    TPluginParam* GetAt(int index) override { return params[index].get(); }

    CFakeParam& Param(int index) { return *params[index]; }
    float Value(int index) const { return params[index]->GetValue(); }

private:
    std::vector<std::unique_ptr<CFakeParam>> params;
};

// An editor without a window. Its state is one int "zoom" (default 100).
class CFakeEditor : public virtual Orvel::Audio::Plugin::IPluginGUI
{
public:
    // destroyed (may be null) is set by the destructor.
    explicit CFakeEditor(bool* destroyed = nullptr) : destroyed(destroyed) {}
    ~CFakeEditor() override
    {
        if (destroyed)
            *destroyed = true;
    }

    void SetGUIConnections(Orvel::Audio::Plugin::IPluginGUIConnections* newConnections) override
    {
        connections = newConnections;
        ++connectionCalls;
    }
    bool Open(void*, const Orvel::Core::C2DRectangle&) override { return false; }
    void Close() override {}
    void Show(bool) override {}
    void Move(const Orvel::Core::C2DRectangle&) override {}
    bool IsOpen() const override { return false; }
    void GetSize(int& width, int& height) const override
    {
        width = 0;
        height = 0;
    }
    const char* GetTitle() const override { return ""; }
    void* GetWindowHandle() const override { return nullptr; }
    Orvel::Core::IEventProvider& GetStatusEvent() override { return statusEvent; }
    Orvel::Core::IEventProvider& GetStateChangedEvent() override { return stateEvent; }
    void OnIdle() override {}

    bool Serialize(Orvel::Serialization::IWriteDataStream& stream) const override
    {
        return stream.WriteInt("zoom", zoom);
    }
    bool DeSerialize(const Orvel::Serialization::IReadDataStream& stream) override
    {
        ++readCalls;
        zoom = 100;
        stream.ReadInt("zoom", zoom);
        return true;
    }

    Orvel::Audio::Plugin::IPluginGUIConnections* connections = nullptr;
    int connectionCalls = 0;
    int readCalls = 0;
    int32_t zoom = 100;

private:
    bool* destroyed;
    Orvel::Core::CEventProvider statusEvent;
    Orvel::Core::CEventProvider stateEvent;
};

// File paths set by the test; the others stay empty.
class CTestPaths : public Orvel::Audio::Plugin::CAudioPluginFilePathsBase
{
public:
    CTestPaths(const std::string& factoryPresets, const std::string& globalSettings)
    {
        factoryPresetsFile.Assign(factoryPresets.c_str());
        globalSettingsFile.Assign(globalSettings.c_str());
    }
};

typedef Orvel::Audio::Plugin::TAudioPluginConfig<CTestPaths> CTestConfig;

// The repository's factory presets file.
inline std::string FactoryPresetsFile()
{
    return std::filesystem::path(ORVEL_FACTORY_PRESETS_FILE).make_preferred().string();
}

// A folder of its own under the system's temporary folder, removed with
// everything in it when the object goes.
class CTempFolder
{
public:
    CTempFolder()
    {
        static std::atomic<int> counter{0};
        const auto base = std::filesystem::temp_directory_path();
        const auto stamp = std::to_string(reinterpret_cast<uintptr_t>(this));
        for (int attempt = 0;; ++attempt)
        {
            path = base / ("orvel_plugin_" + stamp + "_" + std::to_string(counter++) + "_" +
                           std::to_string(attempt));
            if (std::filesystem::create_directories(path))
                break;
        }
    }
    ~CTempFolder()
    {
        std::error_code error;
        std::filesystem::remove_all(path, error);
    }
    CTempFolder(const CTempFolder&) = delete;
    CTempFolder& operator=(const CTempFolder&) = delete;

    std::string Write(const std::string& name, const std::string& content) const
    {
        const auto file = path / name;
        std::ofstream out(file, std::ios::binary);
        out << content;
        return file.string();
    }
    std::string Path(const std::string& name) const { return (path / name).string(); }

private:
    std::filesystem::path path;
};

// A core over its own configuration (paths given by the test) with the
// mid/side equalizer, and fake host parameters connected to it.
struct SCoreFixture
{
    explicit SCoreFixture(const std::string& presetsFile = std::string(),
                          const std::string& settingsFile = std::string(), bool withEditor = true)
        : config(presetsFile, settingsFile), editor(withEditor ? new CFakeEditor(&editorDestroyed) : nullptr),
          core(new PluginsFilters::CWideningTonvar(), 20.0, editor, nullptr, &config),
          params(core.GetInputParamsInfo())
    {
        core.ConnectGUI(&params, nullptr, nullptr);
    }

    bool editorDestroyed = false;
    CTestConfig config;
    CFakeEditor* editor;
    Orvel::Audio::Plugin::CAudioPluginInternalsBase core;
    CFakeParams params;
};

// The block's parameter count of the mid/side equalizer, without "Bypass".
constexpr int kBlockParamCount = 66;

} // namespace PluginTest
