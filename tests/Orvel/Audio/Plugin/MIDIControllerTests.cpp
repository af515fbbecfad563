/*
 * These tests cover the controller object that holds the settings of all parameters, the
 * last-message object, and the timer proxy that republishes that message at a limited rate. A
 * change to the source message marks the proxy as having something to report, and the next timer
 * tick turns any number of such changes into one event. A manual timer provider lets the tests
 * decide when a tick happens. The later cases cover registration, destruction and a source that
 * changes on another thread.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "MIDICCSettingTestSupport.h"
#include "Orvel/Audio/Plugin/MIDIController.h"

using namespace Orvel::Audio::Plugin;
using OrvelTests::Plugin::CEventCounter;
using OrvelTests::Plugin::CManualTimerProvider;

namespace
{

// Prepares the three values in a local message and hands them over in one Set, so the target
// raises at most one event instead of up to three. The false argument means that equal values
// raise none.
void SetMessage(CMIDICCMessage& message, int channel, int cc, int value)
{
    CMIDICCMessage values;
    values.SetChannel(channel);
    values.SetCC(cc);
    values.SetValue(value);
    message.Set(values, false);
}

} // namespace

TEST(MIDIController, HoldsDefaultSettingsForEveryParameter)
{
    // The first count sizes the input settings, and the second sizes both the output and the
    // automation settings.
    CMIDIController controller(36, 3);
    ASSERT_EQ(controller.GetInputCCSettings().GetCount(), 36);
    ASSERT_EQ(controller.GetOutputCCSettings().GetCount(), 3);
    ASSERT_EQ(controller.GetAutomationSettings().GetCount(), 3);
    const CMIDICCSetting defaults;
    for (int i = 0; i < 36; ++i)
        EXPECT_TRUE(controller.GetInputCCSettingsList().GetElement(i) == defaults) << i;
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_TRUE(controller.GetOutputCCSettingsList().GetElement(i) == defaults) << i;
        EXPECT_TRUE(controller.GetAutomationSettings().GetAt(i)->IsEnabled()) << i;
    }
    const IMIDIController& constFace = controller;
    EXPECT_EQ(constFace.GetInputCCSettings().GetCount(), 36);
    EXPECT_EQ(controller.GetLastMessage().GetChannel(), 0);
    EXPECT_EQ(controller.GetLastMessage().GetCC(), 0);
    EXPECT_EQ(controller.GetLastMessage().GetValue(), 0);

    // A negative count is accepted and gives an empty list.
    const CMIDIController empty(-1, 0);
    EXPECT_EQ(empty.GetInputCCSettings().GetCount(), 0);
}

TEST(MIDICCMessage, SettersNotifyOnlyChanges)
{
    CMIDICCMessage message;
    CEventCounter events(message.GetEventProvider());
    message.SetChannel(0);
    message.SetCC(0);
    message.SetValue(0);
    EXPECT_EQ(events.Count(), 0);
    message.SetChannel(4);
    message.SetCC(10);
    message.SetValue(100);
    // The single setters notify one by one, unlike Set, which reports three new values together.
    EXPECT_EQ(events.Count(), 3);
    EXPECT_EQ(message.GetChannel(), 4);
    EXPECT_EQ(message.GetCC(), 10);
    EXPECT_EQ(message.GetValue(), 100);
}

TEST(MIDICCMessage, SetWithTheSameValuesNotifiesOnlyWhenForced)
{
    CMIDICCMessage message;
    SetMessage(message, 2, 7, 64);
    CMIDICCMessage same;
    same.SetChannel(2);
    same.SetCC(7);
    same.SetValue(64);

    CEventCounter events(message.GetEventProvider());
    message.Set(same, false);
    EXPECT_EQ(events.Count(), 0);
    // Forcing raises the event although nothing differs, which makes a repeated identical message
    // visible to listeners.
    message.Set(same, true);
    EXPECT_EQ(events.Count(), 1);

    // Three new values notify once.
    CMIDICCMessage other;
    other.SetChannel(16);
    other.SetCC(127);
    other.SetValue(1);
    message.Set(other, false);
    EXPECT_EQ(events.Count(), 2);
    EXPECT_EQ(message.GetChannel(), 16);
    EXPECT_EQ(message.GetCC(), 127);
    EXPECT_EQ(message.GetValue(), 1);
}

TEST(MIDICCMessageTimerProxy, CoalescesChangesIntoOneNotificationPerPeriod)
{
    CMIDICCMessage source;
    CManualTimerProvider timer;
    CConstMIDICCMessageTimerProxy proxy(source, timer);
    // The constructor registers one timer with the provider; a period of 50 is what the proxy uses
    // until another is set.
    ASSERT_EQ(timer.Timers().size(), 1u);
    EXPECT_EQ(timer.Timers()[0].periodMs, 50);
    EXPECT_EQ(proxy.GetRefreshTime(), 50);

    CEventCounter events(proxy.GetEventProvider());
    timer.Tick();
    EXPECT_EQ(events.Count(), 0);

    // Ten changes arrive between two ticks. The proxy stays silent until the tick, reports once,
    // and the tick after that finds nothing left to report.
    for (int value = 1; value <= 10; ++value)
        SetMessage(source, 3, 20, value);
    EXPECT_EQ(events.Count(), 0);
    timer.Tick();
    EXPECT_EQ(events.Count(), 1);
    timer.Tick();
    EXPECT_EQ(events.Count(), 1);

    SetMessage(source, 4, 21, 5);
    timer.Tick();
    EXPECT_EQ(events.Count(), 2);
    EXPECT_EQ(proxy.GetChannel(), 4);
    EXPECT_EQ(proxy.GetCC(), 21);
    EXPECT_EQ(proxy.GetValue(), 5);
}

TEST(MIDICCMessageTimerProxy, NewRefreshTimeReplacesTheTimer)
{
    CMIDICCMessage source;
    CManualTimerProvider timer;
    CConstMIDICCMessageTimerProxy proxy(source, timer);
    proxy.SetRefreshTime(20);
    // The count is still one, so the old timer was removed before or while the new one was added.
    // A leftover timer would make the proxy tick at both periods.
    ASSERT_EQ(timer.Timers().size(), 1u);
    EXPECT_EQ(timer.Timers()[0].periodMs, 20);
    EXPECT_EQ(proxy.GetRefreshTime(), 20);

    CEventCounter events(proxy.GetEventProvider());
    // The proxy must still be listening to its source after the timer has been exchanged.
    SetMessage(source, 1, 1, 1);
    timer.Tick();
    EXPECT_EQ(events.Count(), 1);
}

TEST(MIDICCMessageTimerProxy, DestructionRemovesTheTimerAndTheListener)
{
    CMIDICCMessage source;
    CManualTimerProvider timer;
    {
        CConstMIDICCMessageTimerProxy proxy(source, timer);
    }
    EXPECT_TRUE(timer.Timers().empty());
    // The source no longer calls into the destroyed proxy.
    SetMessage(source, 9, 9, 9);
    EXPECT_EQ(source.GetValue(), 9);
}

// A source on which a control change arrives while the proxy registers its
// listener: the change is stored before the listener is in place, so no
// notification reaches the proxy.
class CMessageArrivingOnRegistration : public virtual IConstMIDICCMessage
{
public:
    int GetChannel() const override { return GetValues().channel; }
    int GetCC() const override { return GetValues().cc; }
    int GetValue() const override { return GetValues().value; }
    SMIDICCMessageValues GetValues() const override
    {
        return arrived ? SMIDICCMessageValues{7, 64, 90} : SMIDICCMessageValues{2, 10, 5};
    }
    Orvel::Core::IEventProvider& GetEventProvider() const override
    {
        // Asking for the event provider is what makes the new message arrive, so the values switch
        // from 2/10/5 to 7/64/90 at that moment. A proxy that read the values before registering
        // and not again would be stuck with the old ones.
        arrived = true;
        return event;
    }

private:
    mutable bool arrived = false;
    mutable Orvel::Core::CEventProvider event;
};

TEST(MIDICCMessageTimerProxy, AMessageStoredWhileTheProxyRegistersIsNotMissed)
{
    CMessageArrivingOnRegistration source;
    CManualTimerProvider timer;
    CConstMIDICCMessageTimerProxy proxy(source, timer);
    // No tick has run yet, so the values must already be right when the constructor returns.
    EXPECT_EQ(proxy.GetChannel(), 7);
    EXPECT_EQ(proxy.GetCC(), 64);
    EXPECT_EQ(proxy.GetValue(), 90);
}

// The streaming thread changes the last message while the timer thread
// republishes it and proxies come and go.
TEST(MIDICCMessageTimerProxy, SourceChangesOnAnotherThread)
{
    CMIDICCMessage source;
    CManualTimerProvider timer;
    std::atomic<bool> done{false};
    constexpr int Changes = 20000;

    // Declared after the source and the timer, so it is destroyed before both and can still
    // unregister from them.
    CConstMIDICCMessageTimerProxy proxy(source, timer);
    CEventCounter events(proxy.GetEventProvider());

    std::thread streaming(
        [&]
        {
            CMIDICCMessage message;
            // The formulas keep channel in 1 to 16, number in 0 to 127 and value in 1 to 127. The
            // last round, 20000, leaves 1, 32 and 62.
            for (int i = 1; i <= Changes; ++i)
            {
                message.SetChannel(1 + i % 16);
                message.SetCC(i % 128);
                message.SetValue(i % 127 + 1);
                source.Set(message, true);
            }
            done.store(true);
        });

    int ticks = 0;
    while (!done.load())
    {
        {
            // Registers and unregisters a listener and a timer in each pass while the other thread
            // is raising events on the same source.
            CConstMIDICCMessageTimerProxy transient(source, timer);
            (void)transient.GetValue();
        }
        timer.Tick();
        ++ticks;
        (void)proxy.GetChannel();
    }
    streaming.join();
    // The thread has ended, so this tick picks up whatever arrived after the last tick in the
    // loop.
    timer.Tick();

    EXPECT_GE(events.Count(), 1);
    // A tick publishes at most once, so the ticks of the loop plus the final one are the upper
    // limit, however many of the 20000 changes fell between them.
    EXPECT_LE(events.Count(), ticks + 1);
    EXPECT_EQ(proxy.GetChannel(), 1 + Changes % 16);
    EXPECT_EQ(proxy.GetCC(), Changes % 128);
    EXPECT_EQ(proxy.GetValue(), Changes % 127 + 1);
    // A last tick without change publishes nothing.
    const int before = events.Count();
    timer.Tick();
    EXPECT_EQ(events.Count(), before);
}
