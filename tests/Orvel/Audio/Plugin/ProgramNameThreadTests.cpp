// The program name changes on one thread (a preset picked in the editor)
// while another saves the state (the host): every saved name is one of the
// names set, whole.

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "Orvel/Audio/Plugin/AudioPluginInternals.h"
#include "Orvel/Audio/Plugin/AudioPluginPresets.h"
#include "Orvel/Serialization/DataStream.h"
#include "Orvel/Serialization/MemDataObject.h"
#include "PluginInternalsTestSupport.h"

using namespace Orvel;
using namespace Orvel::Audio::Plugin;

namespace
{

// Lets two threads start their loops together.
class CTwoThreadGate
{
public:
    // Waits (bounded) for the other thread; false on time-out.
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
    int waiting = 2;
};

constexpr const char* kLongName = "A program name long enough to need a buffer of its own on the heap";

} // namespace

TEST(ProgramNameThreads, StateIsSavedWhileAPresetIsLoaded)
{
    // No editor and no connected parameters: loading the built-in preset
    // changes the program name only.
    PluginTest::CTestConfig config("", "");
    CAudioPluginInternalsBase core(new PluginsFilters::CWideningTonvar(), 20.0, nullptr, nullptr, &config);
    TPluginPresets& bank = *core.GetPresets();
    ASSERT_GE(bank.GetCount(), 1);
    const std::string builtInName = bank.GetAt(0)->GetName();

    constexpr int kRounds = 2000;
    CTwoThreadGate gate;
    bool loaderStarted = false;
    std::thread loader(
        [&]
        {
            loaderStarted = gate.ArriveAndWait();
            for (int round = 0; round < kRounds; ++round)
            {
                bank.GetAt(0)->Load();
                core.SetProgramName(kLongName);
            }
        });

    const bool saverStarted = gate.ArriveAndWait();
    int wrongNames = 0;
    for (int round = 0; round < kRounds; ++round)
    {
        Serialization::CMemDataObject state;
        core.Serialize(state);
        char* text = nullptr;
        ASSERT_TRUE(state.ReadString("progName", text));
        const std::unique_ptr<char[]> owned(text);
        const std::string name(text);
        if (name != builtInName && name != kLongName && name != "User")
            ++wrongNames;
    }
    loader.join();

    EXPECT_TRUE(loaderStarted);
    EXPECT_TRUE(saverStarted);
    EXPECT_EQ(wrongNames, 0);
    EXPECT_STREQ(core.GetProgramName().GetText(), kLongName);
}
