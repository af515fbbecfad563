/*
 * Checks that NewTimerCommand both creates a command and registers it with the given provider,
 * using a small fake that remembers one period and one command. The test executes the command by
 * hand instead of waiting for time to pass.
 */
#include "Orvel/Core/Command.h"
#include "Orvel/System/TimerProvider.h"

#include <gtest/gtest.h>

using namespace Orvel;

namespace
{

class CRecordingTimers : public virtual System::ITimerProvider
{
public:
    void AddTimer(int periodMs, Core::ICommand* newCommand) override
    {
        period = periodMs;
        command = newCommand;
    }
    void RemoveTimer(Core::ICommand*& old, bool destroy) override
    {
        // Compared before the delete below, which sets old to null; another command than the
        // remembered one leaves the record alone.
        if (old == command)
            command = nullptr;
        if (destroy && old)
        {
            delete old;
            old = nullptr;
        }
    }

    int period = 0;
    Core::ICommand* command = nullptr;
};

struct CRefresher
{
    int refreshes = 0;
    void Refresh() { ++refreshes; }
};

} // namespace

TEST(TimerCommand, RegistersOnTimerProviderInterface)
{
    CRecordingTimers timers;
    System::ITimerProvider& provider = timers;
    CRefresher refresher;
    Core::ICommand* command = Core::NewTimerCommand(provider, 30, &refresher, &CRefresher::Refresh);
    EXPECT_EQ(command, timers.command);
    EXPECT_EQ(30, timers.period);
    timers.command->Execute();
    EXPECT_EQ(1, refresher.refreshes);

    // Changing the period: remove with destroy, register a new command.
    provider.RemoveTimer(command, true);
    EXPECT_EQ(nullptr, command);
    // The provider is passed by pointer here and by reference above; both forms register the
    // command.
    command = Core::NewTimerCommand(&provider, 60, &refresher, &CRefresher::Refresh);
    EXPECT_EQ(60, timers.period);
    provider.RemoveTimer(command, true);
    EXPECT_EQ(nullptr, timers.command);
}
