// The plug-in core's work on the streaming thread allocates nothing: mapping
// received control changes through every response curve, storing the last
// message (with a listener or the editor's timer proxy on it) and the output
// refresh clock.

#include <gtest/gtest.h>

#include <cstdint>

#include "Orvel/Audio/Plugin/AudioPluginDataPath.h"
#include "Orvel/Audio/Plugin/AudioPluginInternals.h"
#include "Orvel/Audio/Plugin/MIDICCSetting.h"
#include "Orvel/Audio/Plugin/MIDIController.h"
#include "Orvel/Core/ICommand.h"
#include "PluginsFilters/StereoTonvar.h"
#include "Support/CountingAllocator.h"
#include "../MIDICCSettingTestSupport.h"

namespace
{

using namespace Orvel::Audio::Plugin;
using Orvel::Testing::CThreadAllocationsCount;

constexpr int kSettingCount = 67;
constexpr int kCurveCount = 13;

// Counts its calls.
class CCountingCommand : public virtual Orvel::Core::ICommand
{
public:
    void Execute() override { ++calls; }
    int calls = 0;
};

// No file paths: nothing is read or written.
class CNoPaths : public CAudioPluginFilePathsBase
{
};

} // namespace

TEST(PluginAllocation, ControlChangesAndTheLastMessageAllocateNothing)
{
    CMIDICCSettings settings(kSettingCount);
    for (int i = 0; i < kSettingCount; ++i)
    {
        IMIDICCSetting& setting = *settings.GetAt(i);
        setting.SetEnabled(true);
        setting.SetChannel(i % 2 == 0 ? 0 : 1);
        setting.SetNumber(i % 8);
        setting.SetCurve(i % kCurveCount);
        setting.SetMin(-1.0f);
        setting.SetMax(1.0f);
    }
    CMIDICCMessage last;
    CCountingCommand listener;
    last.GetEventProvider().AddListener(&listener);
    CMIDICCMessage received;
    float values[kSettingCount] = {};
    auto apply = [&values](int index, float value) { values[index] = value; };

    // first use of the curves' shared functions
    ApplyControlChange(settings, 0xB0, 0, 64, apply);

    int matched = 0;
    CThreadAllocationsCount count;
    for (int message = 0; message < 2048; ++message)
    {
        const int status = 0xB0 | (message % 16);
        const int controller = message % 8;
        const int value = message % 128;
        matched += ApplyControlChange(settings, status, controller, value, apply);
        received.SetChannel((status & 0x0F) + 1);
        received.SetCC(controller);
        received.SetValue(value);
        last.Set(received, true);
    }
    const uint64_t allocations = count.Stop();

    EXPECT_EQ(allocations, 0u);
    EXPECT_GT(matched, 0);
    EXPECT_EQ(listener.calls, 2048);
    for (float value : values)
    {
        EXPECT_GE(value, -1.0f);
        EXPECT_LE(value, 1.0f);
    }
    last.GetEventProvider().RemoveListener(&listener);
}

// The editor's timer proxy listens to the last message while the settings
// dialog or a skin shows it: storing a message still allocates nothing, and
// the proxy's next tick publishes the last one stored.
TEST(PluginAllocation, StoringTheLastMessageUnderItsTimerProxyAllocatesNothing)
{
    CMIDICCMessage last;
    OrvelTests::Plugin::CManualTimerProvider timer;
    CConstMIDICCMessageTimerProxy proxy(last, timer);
    CCountingCommand listener;
    proxy.GetEventProvider().AddListener(&listener);
    CMIDICCMessage received;

    CThreadAllocationsCount count;
    for (int message = 0; message < 2048; ++message)
    {
        received.SetChannel(message % 16 + 1);
        received.SetCC(message % 128);
        received.SetValue(message % 127);
        last.Set(received, true);
    }
    const uint64_t allocations = count.Stop();

    EXPECT_EQ(allocations, 0u);
    EXPECT_EQ(listener.calls, 0);
    timer.Tick();
    EXPECT_EQ(listener.calls, 1);
    EXPECT_EQ(proxy.GetChannel(), 2047 % 16 + 1);
    EXPECT_EQ(proxy.GetCC(), 2047 % 128);
    EXPECT_EQ(proxy.GetValue(), 2047 % 127);
    proxy.GetEventProvider().RemoveListener(&listener);
}

TEST(PluginAllocation, TheOutputRefreshClockAllocatesNothing)
{
    TAudioPluginConfig<CNoPaths> config;
    CAudioPluginInternalsBase core(new PluginsFilters::CWideningTonvar(), 20.0, nullptr, nullptr, &config);
    core.Initialize(44100.0);

    int refreshes = 0;
    CThreadAllocationsCount count;
    for (int block = 0; block < 1000; ++block)
    {
        core.AdvanceOutputClock(256);
        Orvel::Audio::DSP::IOutputDataSync* sync = core.GetOutputDataSync();
        if (sync->IsUpdateDue())
        {
            ++refreshes;
            sync->Reset();
        }
    }
    const uint64_t allocations = count.Stop();

    EXPECT_EQ(allocations, 0u);
    EXPECT_GT(refreshes, 0);
}
