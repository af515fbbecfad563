/*
 * Tests event providers that run their registered commands in order and have to cope with changes
 * made by a listener during a notification. Probes append their name to a shared log, so an
 * expected string such as "ABCBC" is the exact order of calls. A probe's action can notify again,
 * add, remove or destroy listeners, or delete the provider. Nested notifications skip an entry
 * that is already running. Providers do not own their commands; ReleaseListener destroys one only
 * when its flag asks for it.
 */
#include "Orvel/Core/EventProvider.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace Orvel::Core;

namespace
{

// A listener that records its name in a shared log and then runs an optional
// action (which may notify, add or remove listeners, ...).
class CProbe : public virtual ICommand
{
public:
    CProbe(std::string name, std::string& log, bool* destroyed = nullptr)
        : name(std::move(name)), log(log), destroyed(destroyed)
    {
    }
    // The flag lives outside the probe, so a test can read it after the probe is gone.
    ~CProbe() override
    {
        if (destroyed)
            *destroyed = true;
    }
    void Execute() override
    {
        // Counting and logging come before the action, so this probe's letter precedes those of a
        // nested notification. No member is touched after the action returns, which lets the
        // action destroy the probe.
        ++runs;
        log += name;
        // A copy, so that the action may replace itself while it runs.
        std::function<void()> run = action;
        if (run)
            run();
    }

    std::string name;
    // Held by reference, so the log must outlive the probes that write to it.
    std::string& log;
    bool* destroyed;
    int runs = 0;
    std::function<void()> action;
};

} // namespace

TEST(EventProvider, EmptyProviderNotifiesNothing)
{
    CEventProvider provider;
    provider.Notify();
    std::string log;
    CProbe a("A", log);
    provider.AddListener(&a);
    provider.RemoveListener(&a);
    provider.Notify();
    EXPECT_EQ("", log);
}

TEST(EventProvider, ListenersRunInRegistrationOrder)
{
    std::string log;
    CProbe a("A", log), b("B", log), c("C", log);
    CEventProvider provider;
    provider.AddListener(&a);
    // Both ways of adding feed the same list, so mixing them still gives the order A, B, C.
    provider.AddListenerEntry(&b);
    provider.AddListener(&c);
    provider.Notify();
    EXPECT_EQ("ABC", log);
    provider.Notify();
    EXPECT_EQ("ABCABC", log);
}

TEST(EventProvider, NestedNotificationSkipsRunningListener)
{
    std::string log;
    CProbe a("A", log), b("B", log), c("C", log);
    CEventProvider provider;
    provider.AddListener(&a);
    provider.AddListener(&b);
    provider.AddListener(&c);
    // Outer A logs and notifies; the nested pass skips the running A and runs B and C; then the
    // outer pass goes on with B and C, giving ABCBC. Without the skip, A would call itself without
    // end.
    a.action = [&] { provider.Notify(); };
    provider.Notify();
    EXPECT_EQ("ABCBC", log);
    EXPECT_EQ(1, a.runs);
    EXPECT_EQ(2, b.runs);
    EXPECT_EQ(2, c.runs);

    // Busy flags are all clear again: a new notification runs everybody.
    a.action = nullptr;
    log.clear();
    provider.Notify();
    EXPECT_EQ("ABC", log);
}

TEST(EventProvider, NestedNotificationFromLaterListenerRunsEarlierOnes)
{
    std::string log;
    CProbe a("A", log), b("B", log), c("C", log);
    CEventProvider provider;
    provider.AddListener(&a);
    provider.AddListener(&b);
    provider.AddListener(&c);
    // Outer A runs, then B, whose nested pass runs A, skips B and runs C. The outer pass then ends
    // with C, so the log reads A, B, A, C, C.
    b.action = [&] { provider.Notify(); };
    provider.Notify();
    EXPECT_EQ("ABACC", log);
}

TEST(EventProvider, ListenerAddedDuringNotificationRunsInIt)
{
    std::string log;
    CProbe a("A", log), late("L", log);
    CEventProvider provider;
    provider.AddListener(&a);
    a.action = [&]
    {
        a.action = nullptr;
        // The new entry goes to the end of the list, which the running pass has not reached yet,
        // so L still runs in this pass.
        provider.AddListener(&late);
    };
    provider.Notify();
    EXPECT_EQ("AL", log);
}

TEST(EventProvider, CommandRegisteredTwiceRunsTwiceAndIsRemovedOnce)
{
    std::string log;
    CProbe a("A", log), b("B", log);
    CEventProvider provider;
    provider.AddListener(&a);
    provider.AddListener(&b);
    provider.AddListener(&a);
    provider.Notify();
    EXPECT_EQ("ABA", log);
    // One call takes out both entries of A, not just the first, so only B is left.
    provider.RemoveListener(&a);
    log.clear();
    provider.Notify();
    EXPECT_EQ("B", log);
}

TEST(EventProvider, ReleaseListenerHonoursDestroyFlag)
{
    std::string log;
    bool destroyed = false;
    ICommand* command = new CProbe("A", log, &destroyed);
    CEventProvider provider;
    provider.AddListener(command);

    ICommand* keep = command;
    // Without the flag the command is only unregistered: the caller's pointer keeps its value and
    // the object stays alive, so it can be added again below.
    provider.ReleaseListener(command, false);
    EXPECT_EQ(keep, command);
    EXPECT_FALSE(destroyed);
    provider.Notify();
    EXPECT_EQ("", log);

    provider.AddListener(command);
    // With the flag the command is destroyed too, and the caller's pointer is set to null so that
    // it does not dangle.
    provider.ReleaseListener(command, true);
    EXPECT_EQ(nullptr, command);
    EXPECT_TRUE(destroyed);
    provider.Notify();
    EXPECT_EQ("", log);

    ICommand* null = nullptr;
    provider.ReleaseListener(null, true);
    provider.ReleaseListener(null, false);
    EXPECT_EQ(nullptr, null);
}

TEST(EventProvider, RemovingUnknownCommandIsIgnored)
{
    std::string log;
    CProbe a("A", log), stranger("S", log);
    CEventProvider provider;
    provider.AddListener(&a);
    provider.RemoveListener(&stranger);
    ICommand* pointer = &stranger;
    // The stranger is a local object, so it may only be released with false; deleting it would be
    // undefined behaviour.
    provider.ReleaseListener(pointer, false);
    provider.Notify();
    EXPECT_EQ("A", log);
}

TEST(EventProvider, DestroyingProviderLeavesListenersAlive)
{
    std::string log;
    bool destroyed = false;
    std::unique_ptr<CProbe> a(new CProbe("A", log, &destroyed));
    {
        CEventProvider provider;
        provider.AddListener(a.get());
        // Registered twice on purpose: the provider's destructor must drop both entries without
        // deleting the command, which belongs to the unique_ptr.
        provider.AddListener(a.get());
    }
    EXPECT_FALSE(destroyed);
    a->Execute();
    EXPECT_EQ("A", log);
}

TEST(EventProvider, NewListenerCommandReturnsTheRegisteredPointer)
{
    struct CObserver
    {
        int changes = 0;
        void OnChange() { ++changes; }
    } observer;
    CEventProvider provider;
    // The helper creates a command, registers it and returns the registered pointer. The caller
    // has to keep that pointer, as releasing it with true is what frees the command.
    ICommand* command = NewListenerCommand(provider, &observer, &CObserver::OnChange);
    ASSERT_NE(nullptr, command);
    provider.Notify();
    EXPECT_EQ(1, observer.changes);
    provider.ReleaseListener(command, true);
    EXPECT_EQ(nullptr, command);
    provider.Notify();
    EXPECT_EQ(1, observer.changes);

    // The helper also accepts a pointer to the provider's interface, with the same duty to
    // release.
    IEventProvider* face = &provider;
    command = NewListenerCommand(face, &observer, &CObserver::OnChange);
    provider.Notify();
    EXPECT_EQ(2, observer.changes);
    face->ReleaseListener(command, true);
}

// Removal while a notification runs: the cases below are all handled by deferring
// the unlinking until the outermost notification ends.
TEST(EventProvider, ListenerRemovesItselfWhileRunning)
{
    std::string log;
    CProbe a("A", log), b("B", log), c("C", log);
    CEventProvider provider;
    provider.AddListener(&a);
    provider.AddListener(&b);
    provider.AddListener(&c);
    // The pass still stands on B's entry when B removes it, so the entry must stay linked for the
    // pass to find C.
    b.action = [&] { provider.RemoveListener(&b); };
    provider.Notify();
    EXPECT_EQ("ABC", log);
    log.clear();
    provider.Notify();
    EXPECT_EQ("AC", log);
}

TEST(EventProvider, ListenerRemovesTheFollowingListener)
{
    std::string log;
    CProbe a("A", log), b("B", log), c("C", log);
    CEventProvider provider;
    provider.AddListener(&a);
    provider.AddListener(&b);
    provider.AddListener(&c);
    // B is removed before the pass reaches it, so it must not run although its entry is still
    // linked.
    a.action = [&] { provider.RemoveListener(&b); };
    provider.Notify();
    EXPECT_EQ("AC", log);
}

TEST(EventProvider, ListenerReleasesAndDestroysAnotherListener)
{
    std::string log;
    bool destroyed = false;
    CProbe a("A", log), c("C", log);
    ICommand* b = new CProbe("B", log, &destroyed);
    CEventProvider provider;
    provider.AddListener(&a);
    provider.AddListener(b);
    provider.AddListener(&c);
    // Deleting the command does not unlink its entry until the pass ends, so the pass has to skip
    // that entry without touching the deleted object.
    a.action = [&] { provider.ReleaseListener(b, true); };
    provider.Notify();
    EXPECT_EQ("AC", log);
    EXPECT_TRUE(destroyed);
    EXPECT_EQ(nullptr, b);
}

TEST(EventProvider, ListenerDestroysItselfThroughRelease)
{
    std::string log;
    bool destroyed = false;
    CEventProvider provider;
    CProbe a("A", log);
    CProbe* self = new CProbe("S", log, &destroyed);
    // ReleaseListener sets the pointer it is given to null, here handle; self keeps its old value
    // and must not be used after the notification.
    ICommand* handle = self;
    provider.AddListener(self);
    provider.AddListener(&a);
    // The release is the listener's last action: nothing of it is touched after.
    self->action = [&provider, &handle] { provider.ReleaseListener(handle, true); };
    provider.Notify();
    EXPECT_TRUE(destroyed);
    EXPECT_EQ("SA", log);
    log.clear();
    provider.Notify();
    EXPECT_EQ("A", log);
}

TEST(EventProvider, RemovalDuringNestedNotification)
{
    std::string log;
    CProbe a("A", log), b("B", log), c("C", log);
    CEventProvider provider;
    provider.AddListener(&a);
    provider.AddListener(&b);
    provider.AddListener(&c);
    // A notifies again; inside, B removes A (still running outside) and C.
    a.action = [&]
    {
        a.action = nullptr;
        provider.Notify();
    };
    b.action = [&]
    {
        // Cleared so that B's second run, in the outer pass, only logs.
        b.action = nullptr;
        provider.RemoveListener(&a);
        provider.RemoveListener(&c);
    };
    provider.Notify();
    // Nested: A is skipped (running), B runs and removes A and C, C is skipped.
    // Outer: B runs again, C stays removed.
    EXPECT_EQ("ABB", log);
    log.clear();
    provider.Notify();
    EXPECT_EQ("B", log);
    // Registering again after removal works as usual.
    provider.AddListener(&a);
    log.clear();
    provider.Notify();
    EXPECT_EQ("BA", log);
}

TEST(EventProvider, RemoveAndAddAgainWhileRunningGivesNewEntryAtEnd)
{
    std::string log;
    CProbe a("A", log), b("B", log), c("C", log);
    CEventProvider provider;
    provider.AddListener(&a);
    provider.AddListener(&b);
    provider.AddListener(&c);
    a.action = [&]
    {
        a.action = nullptr;
        // The running entry is removed and a new one is added behind C. The new entry is not busy,
        // so A runs again at the end of this same pass. Clearing the action first matters:
        // otherwise each run would add another entry and the pass would not end.
        provider.RemoveListener(&a);
        provider.AddListener(&a);
    };
    provider.Notify();
    EXPECT_EQ("ABCA", log);
    log.clear();
    provider.Notify();
    EXPECT_EQ("BCA", log);
}

TEST(EventProvider, ListenerMayDestroyTheProvider)
{
    std::string log;
    CProbe a("A", log), b("B", log), c("C", log);
    CEventProvider* provider = new CEventProvider;
    provider->AddListener(&a);
    provider->AddListener(&b);
    provider->AddListener(&c);
    // A notifies, the nested pass skips A and runs B, and B deletes the provider while two passes
    // are still running on it. Neither pass may touch the provider's members after that, so C does
    // not run.
    a.action = [&] { provider->Notify(); };
    b.action = [&]
    {
        delete provider;
        provider = nullptr;
    };
    provider->Notify();
    // The nested and the outer notification both stop at once.
    EXPECT_EQ("AB", log);
    EXPECT_EQ(nullptr, provider);
}

TEST(EventProvider, ArgProviderPassesArgumentToEveryListener)
{
    struct CCollector
    {
        std::vector<int> seen;
        void Take(int value) { seen.push_back(value); }
    } first, second;
    TArgEventProvider<int> provider;
    TArgCommand<CCollector, int> one(&first, &CCollector::Take);
    TArgCommand<CCollector, int> two(&second, &CCollector::Take);
    provider.AddListener(&one);
    provider.AddListener(&two);
    provider.Notify(7);
    // Sending through the notify-only interface reaches the same listeners.
    TIArgNotify<int>& notify = provider;
    notify.Notify(8);
    EXPECT_EQ((std::vector<int>{7, 8}), first.seen);
    EXPECT_EQ((std::vector<int>{7, 8}), second.seen);

    provider.RemoveListener(&one);
    provider.Notify(9);
    // The removed command saw 7 and 8 only; the remaining one also got 9.
    EXPECT_EQ(2u, first.seen.size());
    EXPECT_EQ(3u, second.seen.size());

    TIArgCommand<int>* owned = new TArgCommand<CCollector, int>(&first, &CCollector::Take);
    provider.AddListenerEntry(owned);
    provider.ReleaseListener(owned, true);
    EXPECT_EQ(nullptr, owned);
}

TEST(EventProvider, ArgProviderByReferenceAndNoReentry)
{
    struct CListener
    {
        TArgEventProvider<const std::string&>* provider = nullptr;
        std::vector<const std::string*> addresses;
        int depth = 0;
        void Take(const std::string& text)
        {
            addresses.push_back(&text);
            // Only the first call notifies again. If the running entry were not skipped, the test
            // would fail with two addresses instead of recursing without end.
            if (depth++ == 0)
                provider->Notify(text);
        }
    } listener;
    TArgEventProvider<const std::string&> provider;
    listener.provider = &provider;
    TArgCommand<CListener, const std::string&> command(&listener, &CListener::Take);
    provider.AddListener(&command);
    std::string text = "x";
    provider.Notify(text);
    // The nested notification skipped the running entry.
    ASSERT_EQ(1u, listener.addresses.size());
    // Equal addresses show that the string reaches the listener by reference, with no copy on the
    // way.
    EXPECT_EQ(&text, listener.addresses[0]);
}

TEST(EventProvider, ForwardingThroughConstCommandOnINotify)
{
    std::string log;
    CProbe a("A", log), b("B", log);
    CEventProvider source, target;
    source.AddListener(&a);
    target.AddListener(&b);
    // The command calls Notify on target, so source passes its event on. A was registered first
    // and therefore runs before the forwarded B.
    TConstCommand<INotify> forward(&target, &INotify::Notify);
    source.AddListener(&forward);
    source.Notify();
    EXPECT_EQ("AB", log);
    source.RemoveListener(&forward);

    struct CCollector
    {
        std::vector<int> seen;
        void Take(int value) { seen.push_back(value); }
    } collector;
    TArgEventProvider<int> argSource, argTarget;
    TArgCommand<CCollector, int> take(&collector, &CCollector::Take);
    argTarget.AddListener(&take);
    TConstArgCommand<TIArgNotify<int>, int> argForward(&argTarget, &TIArgNotify<int>::Notify);
    argSource.AddListener(&argForward);
    argSource.Notify(5);
    EXPECT_EQ((std::vector<int>{5}), collector.seen);
}

TEST(EventProvider, NullCommandIsNotRegistered)
{
    std::string log;
    CProbe a("A", log);
    CEventProvider provider;
    provider.AddListener(nullptr);
    provider.AddListenerEntry(&a);
    // Null is ignored by both ways of adding, so a pass finds no null entry to call.
    provider.AddListenerEntry(nullptr);
    provider.Notify();
    EXPECT_EQ("A", log);

    TArgEventProvider<int> argProvider;
    argProvider.AddListener(nullptr);
    argProvider.Notify(1);
}
