/*
 * Checks how CTimerSerializer serves many timers from a single tick registered with a provider.
 * Periods are rounded up to tens, their greatest common divisor becomes the period of that tick,
 * and each tick moves every record on until its own period is reached. Adding or removing a timer
 * can change the divisor and so register the tick anew. The recording provider fires only when a
 * test calls Tick, so the tests count ticks exactly, need no real time and run the commands on
 * their own thread.
 */
#include "Orvel/Core/Command.h"
#include "Orvel/System/TimerSerializer.h"

#include "SystemTestSupport.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

using namespace Orvel;
using namespace Orvel::System;
using SystemTest::CFunctionCommand;
using SystemTest::CRecordingProvider;

namespace
{

// A plain int is enough here, as the notifications arrive on the thread that switches the
// serializer.
struct SEnableCounter
{
    void Changed() { ++changes; }
    int changes = 0;
};

} // namespace

TEST(TimerSerializer, PeriodsAreRoundedUpToMultiplesOfTen)
{
    // Zero and negative periods become the smallest one, 10. Multiples of ten stay as they are,
    // and anything between goes up: 11 gives 20.
    const int cases[][2] = {{-5, 10}, {0, 10}, {1, 10}, {10, 10}, {11, 20}, {25, 30}, {40, 40}, {99, 100}};
    for (const auto& entry : cases)
    {
        EXPECT_EQ(CTimerSerializer::RoundPeriod(entry[0]), entry[1]) << entry[0];
    }
}

TEST(TimerSerializer, BaseTickIsTheGreatestCommonDivisorAndFollowsRemovals)
{
    CRecordingProvider provider;
    CTimerSerializer serializer(&provider);
    EXPECT_EQ(serializer.GetBaseTick(), CTimerSerializer::UndefinedTick);
    EXPECT_TRUE(provider.timers.empty());

    CFunctionCommand first([] {});
    CFunctionCommand second([] {});
    // The period of 25 is rounded to 30 first, and as the only timer it sets the tick to 30.
    serializer.AddTimer(25, &first);
    EXPECT_EQ(serializer.GetBaseTick(), 30u);
    EXPECT_EQ(provider.PeriodOf(&serializer), 30);
    serializer.AddTimer(40, &second);
    EXPECT_EQ(serializer.GetTimerPeriod(0), 30);
    EXPECT_EQ(serializer.GetTimerPeriod(1), 40);
    // The greatest common divisor of 30 and 40 is 10, so the provider's registration has to follow
    // from 30 to 10.
    EXPECT_EQ(serializer.GetBaseTick(), 10u);
    EXPECT_EQ(provider.PeriodOf(&serializer), 10);

    // Cleared so that the list holds only what the removal causes: the old tick is removed before
    // the one for the remaining 40 is added.
    provider.calls.clear();
    Core::ICommand* pointer = &first;
    serializer.RemoveTimer(pointer, false);
    EXPECT_EQ(pointer, &first);
    EXPECT_EQ(serializer.GetBaseTick(), 40u);
    EXPECT_EQ(provider.PeriodOf(&serializer), 40);
    EXPECT_EQ(provider.calls, (std::vector<std::string>{"remove", "add 40"}));

    pointer = &second;
    serializer.RemoveTimer(pointer, false);
    EXPECT_EQ(serializer.GetBaseTick(), CTimerSerializer::UndefinedTick);
    // The provider reports -1 when the serializer is not registered. With no timers left there is
    // no tick, yet the serializer still counts as enabled.
    EXPECT_EQ(provider.PeriodOf(&serializer), -1);
    EXPECT_TRUE(serializer.IsEnabled());
}

TEST(TimerSerializer, BaseTickExamples)
{
    struct SCase
    {
        std::vector<int> periods;
        uint32_t baseTick;
    };
    // Pairs of periods and expected tick: 40 and 60 share 20, while 30, 50 and 20 share only 10. A
    // lone period, or the same one twice, is its own tick.
    const SCase cases[] = {{{30, 50}, 10}, {{30, 50, 20}, 10}, {{40, 60}, 20}, {{50}, 50}, {{70, 70}, 70}};
    for (const SCase& entry : cases)
    {
        CRecordingProvider provider;
        CTimerSerializer serializer(&provider);
        std::vector<std::unique_ptr<CFunctionCommand>> commands;
        for (int period : entry.periods)
        {
            commands.push_back(std::make_unique<CFunctionCommand>([] {}));
            serializer.AddTimer(period, commands.back().get());
        }
        EXPECT_EQ(serializer.GetBaseTick(), entry.baseTick);
        EXPECT_EQ(provider.PeriodOf(&serializer), static_cast<int>(entry.baseTick));
        // The commands are declared after the serializer and are destroyed first, so the tick is
        // taken off the provider while they still exist.
        serializer.SetEnabled(false);
    }
}

TEST(TimerSerializer, EveryTimerFiresEveryPeriodOfTicks)
{
    CRecordingProvider provider;
    CTimerSerializer serializer(&provider);
    int thirty = 0;
    int fifty = 0;
    CFunctionCommand thirtyCommand([&] { ++thirty; });
    CFunctionCommand fiftyCommand([&] { ++fifty; });
    serializer.AddTimer(30, &thirtyCommand);
    serializer.AddTimer(50, &fiftyCommand);
    ASSERT_EQ(serializer.GetBaseTick(), 10u);
    for (int tick = 0; tick < 30; ++tick) // 300 ms of ticks
    {
        provider.Tick();
    }
    // 30 ticks of 10 ms make 300 ms, which holds ten periods of 30 and six of 50.
    EXPECT_EQ(thirty, 10);
    EXPECT_EQ(fifty, 6);

    serializer.Reset();
    // Two ticks are 20 ms, one short of the period of 30, so only the third one fires.
    for (int tick = 0; tick < 2; ++tick)
    {
        provider.Tick();
    }
    EXPECT_EQ(thirty, 10); // counts its full period again after the reset
    provider.Tick();
    EXPECT_EQ(thirty, 11);
}

TEST(TimerSerializer, RemoveWithDestroyDestroysAndNullsThePointer)
{
    CRecordingProvider provider;
    CTimerSerializer serializer(&provider);
    std::atomic<int> destroyed{0};
    Core::ICommand* command = new CFunctionCommand([] {}, &destroyed);
    serializer.AddTimer(10, command);
    serializer.RemoveTimer(command, true);
    EXPECT_EQ(command, nullptr);
    EXPECT_EQ(destroyed.load(), 1);
    EXPECT_EQ(serializer.GetTimerCount(), 0);

    // An unknown command is still destroyed; a null pointer is left alone.
    Core::ICommand* unknown = new CFunctionCommand([] {}, &destroyed);
    serializer.RemoveTimer(unknown, true);
    EXPECT_EQ(unknown, nullptr);
    EXPECT_EQ(destroyed.load(), 2);
    Core::ICommand* none = nullptr;
    serializer.RemoveTimer(none, true);
    EXPECT_EQ(destroyed.load(), 2);
}

TEST(TimerSerializer, SameCommandTwiceGivesTwoRecords)
{
    CRecordingProvider provider;
    CTimerSerializer serializer(&provider);
    int runs = 0;
    CFunctionCommand command([&] { ++runs; });
    serializer.AddTimer(10, &command);
    serializer.AddTimer(20, &command);
    EXPECT_EQ(serializer.GetTimerCount(), 2);
    // The tick is 10 ms. The first record fires on both ticks and the second, with 20, only on the
    // latter: three runs in all.
    provider.Tick();
    provider.Tick();
    EXPECT_EQ(runs, 3);
    Core::ICommand* pointer = &command;
    // One call takes out one record, the one added first. The record with 20 remains and the tick
    // grows from 10 to 20.
    serializer.RemoveTimer(pointer, false);
    ASSERT_EQ(serializer.GetTimerCount(), 1);
    EXPECT_EQ(serializer.GetTimerPeriod(0), 20);
    EXPECT_EQ(serializer.GetBaseTick(), 20u);
}

TEST(TimerSerializer, EnableSwitchRegistersAndRemovesTheTick)
{
    CRecordingProvider provider;
    CTimerSerializer serializer(&provider);
    SEnableCounter counter;
    // Counter is declared after the serializer and so is destroyed first; the listener that points
    // to it is released at the end of the test.
    Core::ICommand* listener =
        Core::NewListenerCommand(serializer.GetEnableChangedEvent(), &counter, &SEnableCounter::Changed);

    serializer.SetEnabled(true); // no change
    EXPECT_EQ(counter.changes, 0);
    serializer.SetEnabled(false);
    EXPECT_EQ(counter.changes, 1);
    EXPECT_TRUE(provider.timers.empty());

    CFunctionCommand command([] {});
    serializer.AddTimer(20, &command); // disabled: nothing registered
    EXPECT_TRUE(provider.timers.empty());
    // The timer added while disabled was kept, so switching on registers its period of 20 at once.
    serializer.SetEnabled(true);
    EXPECT_EQ(provider.PeriodOf(&serializer), 20);
    EXPECT_EQ(counter.changes, 2);

    // A base-tick change while enabled registers again: two notifications.
    CFunctionCommand other([] {});
    // Periods of 20 and 30 share 10, so the tick is switched off and on again, which takes changes
    // from 2 to 4.
    serializer.AddTimer(30, &other);
    EXPECT_EQ(provider.PeriodOf(&serializer), 10);
    EXPECT_EQ(counter.changes, 4);

    serializer.GetEnableChangedEvent().ReleaseListener(listener, true);
}

TEST(TimerSerializer, ReplacingTheProviderMovesTheTick)
{
    CRecordingProvider oldProvider;
    CRecordingProvider newProvider;
    CTimerSerializer serializer(&oldProvider);
    CFunctionCommand command([] {});
    serializer.AddTimer(50, &command);
    serializer.SetEnabled(false);
    // Replacing the provider also leaves the serializer enabled, although it was switched off just
    // before. The tick of 50 is then registered with the new provider only.
    serializer.SetProvider(&newProvider);
    EXPECT_TRUE(serializer.IsEnabled());
    EXPECT_EQ(serializer.GetProvider(), &newProvider);
    EXPECT_EQ(oldProvider.PeriodOf(&serializer), -1);
    EXPECT_EQ(newProvider.PeriodOf(&serializer), 50);
}

TEST(TimerSerializer, CommandsMayRemoveTimersWhileTheTickRunsThem)
{
    CRecordingProvider provider;
    CTimerSerializer serializer(&provider);
    std::atomic<int> destroyed{0};
    int selfRuns = 0;
    int victimRuns = 0;
    int laterRuns = 0;
    // Declared before the command is made, so that the closure can hold it by reference and the
    // removal can set it to null.
    Core::ICommand* self = nullptr;
    Core::ICommand* victim = new CFunctionCommand([&] { ++victimRuns; }, &destroyed);
    self = new CFunctionCommand(
        [&]
        {
            ++selfRuns;
            serializer.RemoveTimer(victim, true); // the record after this one
            serializer.RemoveTimer(self, true);   // this very record
        },
        &destroyed);
    CFunctionCommand later([&] { ++laterRuns; });
    serializer.AddTimer(10, self);
    serializer.AddTimer(10, victim);
    serializer.AddTimer(10, &later);

    // The records stand in the order self, victim, later. The first removes itself and the second,
    // so victim must not run, while later must neither be skipped nor run twice although two
    // records before it are gone.
    provider.Tick();
    EXPECT_EQ(selfRuns, 1);
    EXPECT_EQ(victimRuns, 0);
    EXPECT_EQ(laterRuns, 1);
    EXPECT_EQ(destroyed.load(), 2);
    EXPECT_EQ(self, nullptr);
    EXPECT_EQ(victim, nullptr);
    EXPECT_EQ(serializer.GetTimerCount(), 1);
    provider.Tick();
    EXPECT_EQ(laterRuns, 2);
}

TEST(TimerSerializer, RemovingTheLastTimerFromItsOwnCommand)
{
    CRecordingProvider provider;
    CTimerSerializer serializer(&provider);
    int runs = 0;
    Core::ICommand* command = nullptr;
    command = new CFunctionCommand(
        [&]
        {
            ++runs;
            serializer.RemoveTimer(command, true);
        });
    serializer.AddTimer(10, command);
    // The removal empties the table and takes the tick off the provider while that provider is
    // still inside this call to Tick.
    provider.Tick();
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(serializer.GetTimerCount(), 0);
    EXPECT_EQ(serializer.GetBaseTick(), CTimerSerializer::UndefinedTick);
    EXPECT_EQ(provider.PeriodOf(&serializer), -1);
}

TEST(TimerSerializer, TimersAddedDuringATickStartCountingAtTheNextOne)
{
    CRecordingProvider provider;
    CTimerSerializer serializer(&provider);
    int childRuns = 0;
    bool added = false;
    CFunctionCommand child([&] { ++childRuns; });
    CFunctionCommand parent(
        [&]
        {
            if (!added)
            {
                // Set so that the parent, which fires on each tick, adds the child only once.
                added = true;
                serializer.AddTimer(10, &child);
            }
        });
    serializer.AddTimer(10, &parent);
    // The child is added in the course of this tick, which does not count for it. The next tick
    // gives it its full 10 ms and it runs once.
    provider.Tick();
    EXPECT_EQ(childRuns, 0);
    provider.Tick();
    EXPECT_EQ(childRuns, 1);
}

TEST(TimerSerializer, NullCommandIsIgnored)
{
    CRecordingProvider provider;
    CTimerSerializer serializer(&provider);
    // A null command gets no record, so no tick is registered with the provider either.
    serializer.AddTimer(10, nullptr);
    EXPECT_EQ(serializer.GetTimerCount(), 0);
    EXPECT_TRUE(provider.timers.empty());
}
