// Cores created on several threads at once: the process-wide configuration is
// made once, its global settings are sized and loaded once, and the fallback
// product descriptor is one object.

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "Orvel/Audio/Plugin/AudioPluginInternals.h"
#include "Orvel/DataModel/Objects/ProductInfo.h"
#include "PluginInternalsTestSupport.h"

using namespace Orvel;
using namespace Orvel::Audio::Plugin;

namespace
{

// Lets a number of threads start their work together.
class CStartGate
{
public:
    explicit CStartGate(int count) : waiting(count) {}

    // Waits (bounded) until every thread has arrived; false on time-out.
    bool ArriveAndWait()
    {
        std::unique_lock<std::mutex> lock(mutex);
        if (--waiting == 0)
            changed.notify_all();
        return changed.wait_for(lock, std::chrono::seconds(30), [this] { return waiting == 0; });
    }

private:
    std::mutex mutex;
    std::condition_variable changed;
    int waiting;
};

struct SResult
{
    const void* config = nullptr;
    const void* settings = nullptr;
    int inputSettings = 0;
    bool started = false;
};

} // namespace

// Keeps the per-user folder of the process-wide configuration out of the
// user's own configuration.
class PluginInternalsThreads : public ::testing::Test
{
protected:
    void SetUp() override
    {
#ifndef _WIN32
        setenv("XDG_CONFIG_HOME", folder.Path("config").c_str(), 1);
#endif
    }

    PluginTest::CTempFolder folder;
};

TEST_F(PluginInternalsThreads, TwoThreadsCreateCoresAtOnce)
{
    constexpr int kThreads = 2;
    CStartGate gate(kThreads);
    std::vector<SResult> results(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back(
            [&, t]
            {
                results[t].started = gate.ArriveAndWait();
                CAudioPluginInternals core(new PluginsFilters::CWideningTonvar(), 20.0, nullptr, nullptr);
                results[t].config = &CAudioPluginInternals::GetPluginConfig();
                results[t].settings = core.GetDefaultSettings();
                results[t].inputSettings = core.GetMIDIController().GetInputCCSettings().GetCount();
                EXPECT_NE(core.GetProductInfo(), nullptr);
            });
    for (std::thread& thread : threads)
        thread.join();

    for (int t = 0; t < kThreads; ++t)
    {
        SCOPED_TRACE(t);
        EXPECT_TRUE(results[t].started);
        EXPECT_EQ(results[t].config, results[0].config);
        EXPECT_EQ(results[t].settings, results[0].settings);
        EXPECT_EQ(results[t].inputSettings, PluginTest::kBlockParamCount + 1);
    }
    EXPECT_TRUE(CAudioPluginInternals::GetPluginConfig().IsInitialized());
}

TEST_F(PluginInternalsThreads, ConfigurationInitializesOnceUnderConcurrentCalls)
{
    constexpr int kThreads = 4;
    PluginTest::CTestConfig config("", "");
    CStartGate gate(kThreads);
    std::vector<std::unique_ptr<CAudioPluginInternalsBase>> cores(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back(
            [&, t]
            {
                gate.ArriveAndWait();
                cores[t] = std::make_unique<CAudioPluginInternalsBase>(new PluginsFilters::CWideningTonvar(),
                                                                       20.0, nullptr, nullptr, &config);
            });
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_TRUE(config.IsInitialized());
    for (int t = 0; t < kThreads; ++t)
    {
        ASSERT_NE(cores[t], nullptr);
        EXPECT_EQ(cores[t]->GetDefaultSettings(), config.GetDefaultSettings());
        EXPECT_EQ(cores[t]->GetMIDIController().GetInputCCSettings().GetAt(10)->GetNumber(), 10);
    }
}

TEST_F(PluginInternalsThreads, ProcessWideConfigurationIsOne)
{
    CAudioPluginInternals::TConfig& a = CAudioPluginInternals::GetPluginConfig();
    CAudioPluginInternals::TConfig& b = CAudioPluginInternals::GetPluginConfig();
    EXPECT_EQ(&a, &b);
    // the factory presets lie in the data folder beside the plug-in file
    const std::string presets = a.GetFactoryPresetsFilePath();
    const std::string suffix = " data\\Presets\\factory.presets";
    ASSERT_GE(presets.size(), suffix.size());
    EXPECT_EQ(presets.substr(presets.size() - suffix.size()), suffix);
}

TEST(PluginInternalsFallback, ProductInfoIsMadeOnceForEveryThread)
{
    constexpr int kThreads = 4;
    CStartGate gate(kThreads);
    std::vector<const DataModel::Objects::IConstProductInfo*> seen(kThreads, nullptr);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back(
            [&, t]
            {
                gate.ArriveAndWait();
                seen[t] = &CAudioPluginInternalsBase::GetFallbackProductInfo();
            });
    for (std::thread& thread : threads)
        thread.join();
    for (int t = 0; t < kThreads; ++t)
    {
        SCOPED_TRACE(t);
        ASSERT_EQ(seen[t], seen[0]);
        EXPECT_STREQ(seen[t]->GetName(), "");
        EXPECT_STREQ(seen[t]->GetVersion(), "");
        EXPECT_STREQ(seen[t]->GetLegalNotice(), "");
        EXPECT_STREQ(seen[t]->GetDescription(), "");
    }
}
