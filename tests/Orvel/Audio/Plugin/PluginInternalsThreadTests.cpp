// Cores created on several threads at once: the process-wide configuration is
// made once, its global settings are sized and loaded once, and the fallback
// product descriptor is one object.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "Orvel/Audio/Plugin/AudioPluginInternals.h"
#include "Orvel/DataModel/Objects/ProductInfo.h"
#include "Orvel/Serialization/XmlDataObject.h"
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

// States loaded on the host's thread while another thread (an editor of any
// instance) keeps changing the global MIDI input list, which the core's
// listener copies into the preset's list while its switch is on. The switch
// is read and written on both threads (a data race under ThreadSanitizer
// before), and a state with its own list keeps that list: the listener never
// copies the global list over a list just loaded.
TEST(PluginInternalsSwitches, StatesLoadWhileTheGlobalListChanges)
{
    PluginTest::SCoreFixture f;
    CAudioPluginDefaultSettings* settings = f.config.GetDefaultSettings();
    std::atomic<bool> done{false};
    std::atomic<int> rounds{0};
    std::thread editor(
        [&]
        {
            CMIDICCSettings list(f.core.GetMIDIController().GetInputCCSettings().GetCount());
            int k = 0;
            while (!done.load())
            {
                list.GetAt(0)->SetNumber(k++ % 100);
                settings->SetInputCCSettings(list);
                ++rounds;
            }
        });
    while (rounds.load() == 0)
        std::this_thread::yield();
    const char* own = "<Preset><version>2</version><MIDIInputDefault>0</MIDIInputDefault>"
                      "<MIDIInputSettings><setting0><version>1</version><channel>9</channel>"
                      "<number>120</number><enabled>1</enabled><curve>Linear</curve><min>0</min>"
                      "<max>1</max></setting0></MIDIInputSettings></Preset>";
    const char* following = "<Preset><version>2</version><MIDIInputDefault>1</MIDIInputDefault></Preset>";
    for (int i = 0; i < 200; ++i)
    {
        const char* text = i % 2 ? own : following;
        Serialization::CXmlDataObject document("Preset");
        ASSERT_TRUE(document.LoadFromText(text, int32_t(std::strlen(text) + 1)));
        EXPECT_TRUE(f.core.DeSerialize(document));
        const IMIDICCSetting* first = f.core.GetMIDIController().GetInputCCSettings().GetAt(0);
        ASSERT_NE(nullptr, first);
        if (i % 2)
        {
            EXPECT_FALSE(f.core.GetMIDIInputDefault().GetValue());
            EXPECT_EQ(9, first->GetChannel()) << i;
            EXPECT_EQ(120, first->GetNumber()) << i;
        }
        else
            EXPECT_TRUE(f.core.GetMIDIInputDefault().GetValue());
    }
    done.store(true);
    editor.join();
}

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
#ifdef _WIN32
    const std::string suffix = " data\\Presets\\factory.presets";
#else
    const std::string suffix = " data/Presets/factory.presets";
#endif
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
