/*
 * Exercises an action's descriptor, the action that holds a command, and two wrappers that call
 * member functions of an owner, one directly and one through a thread invoker. The helpers record
 * what reaches them: COwner counts calls, CQueueInvoker holds commands until told to run them, and
 * CListener counts notifications while it is in scope. Flags written by destructors show who owned
 * an icon or command. Several tests depend on scope order, because listeners and wrappers must let
 * go of an event while its provider still exists.
 */
#include "Orvel/DataModel/Objects/Action.h"
#include "Orvel/Graphics/2DGraphicsBase.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

using namespace Orvel::DataModel::Objects;
using Orvel::Core::ICommand;
using Orvel::Core::IEventProvider;

namespace
{

struct CCounter
{
    int count = 0;
    void OnEvent() { ++count; }
};

class CListener
{
public:
    // The body runs after the member initialisers, so the command already points at the counter
    // when it is registered.
    explicit CListener(IEventProvider& event) : event(event) { event.AddListener(&command); }
    // Uses the stored reference, so the provider must outlive this object; tests declare the
    // listener after the action or info it watches.
    ~CListener() { event.RemoveListener(&command); }
    int Count() const { return counter.count; }

private:
    IEventProvider& event;
    CCounter counter;
    Orvel::Core::TCommand<CCounter> command{&counter, &CCounter::OnEvent};
};

// Counts its runs through a pointer that must be valid whenever it is executed; the destruction
// flag is optional and may be null.
class CCountingCommand : public virtual ICommand
{
public:
    CCountingCommand(int* runs, bool* destroyed) : runs(runs), destroyed(destroyed) {}
    ~CCountingCommand() override
    {
        if (destroyed)
            *destroyed = true;
    }
    void Execute() override { ++*runs; }

private:
    int* runs;
    bool* destroyed;
};

// The drawing overrides merely make the class concrete. What matters is the destructor, which
// writes through the pointer, so the flag has to outlive the icon.
class CIcon : public Orvel::Graphics::C2DGraphicsBase
{
public:
    explicit CIcon(bool* destroyed) : destroyed(destroyed) {}
    ~CIcon() override { *destroyed = true; }

    void Draw(Orvel::Graphics::IDrawSurface&, const Orvel::Graphics::ISimple2DRegion*) override {}
    bool HitTest(const Orvel::Core::C2DPoint&) override { return false; }
    bool IsTransparent() override { return true; }

private:
    bool* destroyed;
};

// An owner with the members that the wrappers bind.
class COwner
{
public:
    void Run() { ++runs; }
    bool IsOn() const
    {
        ++getterCalls;
        return on;
    }
    // Stores first and then notifies on every call, even with an equal value, so a wrapper that
    // forwards the event shows exactly how often the setter was reached.
    void SetOn(bool value)
    {
        on = value;
        ++setterCalls;
        event.Notify();
    }
    IEventProvider& GetEvent() { return event; }
    void NotifyOwnEvent() { event.Notify(); }

    int runs = 0;
    bool on = true;
    mutable int getterCalls = 0;
    int setterCalls = 0;

private:
    Orvel::Core::CEventProvider event;
};

// Queues commands and runs them when told, on the calling thread.
class CQueueInvoker : public virtual Orvel::System::IThreadInvoker
{
public:
    ~CQueueInvoker() override { Discard(); }

    // Runs the command before returning and, if it is owned, deletes it afterwards.
    bool Invoke(ICommand* command, bool owned) override
    {
        command->Execute();
        if (owned)
            delete command;
        return true;
    }
    // Nothing runs here. A command passed as not owned must stay alive until RunPending has
    // executed it.
    bool InvokeAsync(ICommand* command, bool owned) override
    {
        queue.emplace_back(command, owned);
        return true;
    }
    void RunPending()
    {
        // The batch is moved out before it runs: a command that queues another one then appends to
        // the member and not to the vector being iterated, and the newcomer waits for the next
        // call.
        auto pending = std::move(queue);
        queue.clear();
        for (auto& [command, owned] : pending)
        {
            command->Execute();
            if (owned)
                delete command;
        }
    }
    // Frees owned commands without executing them and merely forgets the others; the destructor
    // relies on this for calls that were never run.
    void Discard()
    {
        for (auto& [command, owned] : queue)
            if (owned)
                delete command;
        queue.clear();
    }
    size_t Pending() const { return queue.size(); }

private:
    std::vector<std::pair<ICommand*, bool>> queue;
};

} // namespace

// ---- CActionInfo ------------------------------------------------------------------

TEST(ActionInfo, EmptyWithoutIcon)
{
    CActionInfo info;
    EXPECT_STREQ("", info.GetName());
    EXPECT_STREQ("", info.GetDescription());
    EXPECT_EQ(nullptr, info.GetIcon());
}

TEST(ActionInfo, ReplacingAnOwnedIconDestroysIt)
{
    bool firstDestroyed = false, secondDestroyed = false;
    CIcon* second = new CIcon(&secondDestroyed);
    {
        CActionInfo info;
        CListener listener(info.GetInfoChangedEvent());
        // The 1 hands the icon over: the info destroys it when it is replaced, and destroys the
        // current one when it goes away itself.
        info.SetIcon(new CIcon(&firstDestroyed), 1);
        info.SetIcon(second, 1);
        EXPECT_TRUE(firstDestroyed);
        EXPECT_EQ(second, info.GetIcon());
        // Icon changes do not raise the info event, unlike name and description changes.
        EXPECT_EQ(0, listener.Count());
    }
    EXPECT_TRUE(secondDestroyed);
}

TEST(ActionInfo, ABorrowedIconStaysAlive)
{
    bool destroyed = false;
    CIcon icon(&destroyed);
    {
        CActionInfo info;
        info.SetIcon(&icon, 0);
        // Covers replacement of a borrowed icon, here by null with the ownership flag set. The
        // icon is then set again so that destruction of the info is covered too.
        info.SetIcon(nullptr, 1);
        EXPECT_EQ(nullptr, info.GetIcon());
        info.SetIcon(&icon, 0);
    }
    EXPECT_FALSE(destroyed);
}

TEST(ActionInfo, NamesNotify)
{
    CActionInfo info;
    CListener listener(info.GetInfoChangedEvent());
    info.SetName("Undo");
    info.SetDescription("Undoes the last change");
    EXPECT_STREQ("Undo", info.GetName());
    EXPECT_EQ(2, listener.Count());
}

// ---- CAction --------------------------------------------------------------------------

TEST(Action, RunsItsCommandOnlyWhenEnabled)
{
    int runs = 0;
    CAction action(new CCountingCommand(&runs, nullptr), 1);
    EXPECT_TRUE(action.IsEnabled());
    action.Execute();
    EXPECT_EQ(1, runs);
    action.SetEnabled(false);
    // A call made while disabled is dropped, not postponed: the count stays 1, and it takes a new
    // Execute after enabling to reach 2.
    action.Execute();
    EXPECT_EQ(1, runs);
    action.SetEnabled(true);
    action.Execute();
    EXPECT_EQ(2, runs);
}

TEST(Action, EnableChangesNotifyOnce)
{
    CAction action;
    CListener listener(action.GetEnableChangedEvent());
    // An action starts enabled, so this is no change and nobody is told; of the two calls with
    // false below, the first alone counts.
    action.SetEnabled(true);
    EXPECT_EQ(0, listener.Count());
    action.SetEnabled(false);
    action.SetEnabled(false);
    EXPECT_EQ(1, listener.Count());
    EXPECT_FALSE(action.IsEnabled());
}

TEST(Action, WithoutCommandNothingRuns)
{
    CAction action;
    action.Execute();
    EXPECT_STREQ("", action.GetInfo().GetName());
    // Both accessors reach the same descriptor: a name set through one is read through the other.
    action.GetActionInfo().SetName("Not found");
    EXPECT_STREQ("Not found", action.GetInfo().GetName());
}

TEST(Action, DestroysAnOwnedCommandOnly)
{
    int runs = 0;
    bool ownedDestroyed = false, borrowedDestroyed = false;
    CCountingCommand borrowed(&runs, &borrowedDestroyed);
    {
        CAction owning(new CCountingCommand(&runs, &ownedDestroyed), 1);
        CAction borrowing(&borrowed, 0);
        // The other action is never executed, so the final count of 1 comes from this call and
        // destroying a command does not run it.
        borrowing.Execute();
    }
    EXPECT_TRUE(ownedDestroyed);
    EXPECT_FALSE(borrowedDestroyed);
    EXPECT_EQ(1, runs);
}

// ---- TActionWrapper -------------------------------------------------------------------

TEST(ActionWrapper, RunsEvenWhenDisabled)
{
    COwner owner;
    TActionWrapper<COwner> action(&owner, &COwner::Run);
    action.Execute();
    // Unlike CAction, the wrapper does not let its flag block Execute: the owner is called both
    // before and after disabling, which gives 2.
    action.SetEnabled(false);
    EXPECT_FALSE(action.IsEnabled());
    action.Execute();
    EXPECT_EQ(2, owner.runs);
}

TEST(ActionWrapper, WithoutSetterTheWrapperNotifiesItself)
{
    COwner owner;
    TActionWrapper<COwner> action(&owner, &COwner::Run);
    CListener listener(action.GetEnableChangedEvent());
    // With no setter the flag lives in the wrapper alone. It notifies by itself, on a real change
    // only, and the owner's own value stays true.
    action.SetEnabled(false);
    EXPECT_EQ(1, listener.Count());
    action.SetEnabled(false);
    EXPECT_EQ(1, listener.Count());
    EXPECT_TRUE(owner.on);
}

TEST(ActionWrapper, WithSetterAndEventTheOwnersEventIsForwarded)
{
    COwner owner;
    TActionWrapper<COwner> action(&owner, &COwner::Run, &COwner::IsOn, &COwner::SetOn, &COwner::GetEvent);
    CListener listener(action.GetEnableChangedEvent());
    // SetOn raises the owner's event, which the wrapper passes on. A second notification by the
    // wrapper itself would make the count 2.
    action.SetEnabled(false);
    EXPECT_FALSE(owner.on);
    EXPECT_EQ(1, owner.setterCalls);
    EXPECT_EQ(1, listener.Count()); // the owner's event only
    EXPECT_FALSE(action.IsEnabled());

    owner.NotifyOwnEvent();
    EXPECT_EQ(2, listener.Count());
}

TEST(ActionWrapper, WithSetterButNoEventTheWrapperNotifies)
{
    COwner owner;
    TActionWrapper<COwner> action(&owner, &COwner::Run, nullptr, &COwner::SetOn);
    CListener listener(action.GetEnableChangedEvent());
    // The owner raises its event here as well, but the wrapper was not told how to reach it and so
    // has to notify its listeners itself.
    action.SetEnabled(false);
    EXPECT_FALSE(owner.on);
    EXPECT_EQ(1, listener.Count());
}

TEST(ActionWrapper, WithEventButNoSetterBothNotify)
{
    COwner owner;
    TActionWrapper<COwner> action(&owner, &COwner::Run, nullptr, nullptr, &COwner::GetEvent);
    CListener listener(action.GetEnableChangedEvent());
    // The wrapper reports its own flag change, giving 1; the owner's event is a separate source
    // and adds the second.
    action.SetEnabled(false);
    EXPECT_EQ(1, listener.Count());
    owner.NotifyOwnEvent();
    EXPECT_EQ(2, listener.Count());
}

TEST(ActionWrapper, TheGetterRefreshesTheCachedFlag)
{
    COwner owner;
    TActionWrapper<COwner> action(&owner, &COwner::Run, &COwner::IsOn);
    owner.on = false;
    EXPECT_FALSE(action.IsEnabled());
    // A single call also shows that building the wrapper does not consult the getter.
    EXPECT_EQ(1, owner.getterCalls);
    // The cached flag is now false: enabling is a change.
    CListener listener(action.GetEnableChangedEvent());
    // Had IsEnabled not stored what the getter returned, the flag would still hold its initial
    // true and this call would notify nobody.
    action.SetEnabled(true);
    EXPECT_EQ(1, listener.Count());
}

TEST(ActionWrapper, DestructionLeavesTheOwnersEvent)
{
    COwner owner;
    {
        TActionWrapper<COwner> action(&owner, &COwner::Run, nullptr, nullptr, &COwner::GetEvent);
    }
    owner.NotifyOwnEvent(); // would reach a destroyed forwarding command
    // There is no value to compare: the test passes by getting here after the notification.
    SUCCEED();
}

TEST(ActionWrapper, TheDescriptorIsNamedByTheCreator)
{
    COwner owner;
    TActionWrapper<COwner> action(&owner, &COwner::Run);
    EXPECT_STREQ("", action.GetInfo().GetName());
    action.GetActionInfo().SetName("Use Global Skin");
    EXPECT_STREQ("Use Global Skin", action.GetInfo().GetName());
}

// ---- TConstAsyncActionWrapper ----------------------------------------------------------

TEST(AsyncActionWrapper, ExecuteQueuesTheCall)
{
    COwner owner;
    CQueueInvoker invoker;
    TConstAsyncActionWrapper<COwner> action(&invoker, &owner, &COwner::Run);
    action.Execute();
    action.Execute();
    // The calls are only waiting, and they are not merged: two Execute calls make two entries and
    // later two runs.
    EXPECT_EQ(0, owner.runs);
    EXPECT_EQ(2u, invoker.Pending());
    invoker.RunPending();
    EXPECT_EQ(2, owner.runs);
}

TEST(AsyncActionWrapper, EnabledWithoutGetter)
{
    COwner owner;
    CQueueInvoker invoker;
    TConstAsyncActionWrapper<COwner> action(&invoker, &owner, &COwner::Run);
    // With no getter there is nothing to ask, and the action reads as enabled.
    EXPECT_TRUE(action.IsEnabled());

    TConstAsyncActionWrapper<COwner> withGetter(&invoker, &owner, &COwner::Run, &COwner::IsOn);
    owner.on = false;
    EXPECT_FALSE(withGetter.IsEnabled());
}

TEST(AsyncActionWrapper, TheOwnersEventIsForwarded)
{
    COwner owner;
    CQueueInvoker invoker;
    auto action = std::make_unique<TConstAsyncActionWrapper<COwner>>(&invoker, &owner, &COwner::Run,
                                                                     &COwner::IsOn, &COwner::GetEvent);
    {
        // The inner scope detaches the listener before the action, and with it the event, is
        // destroyed by reset.
        CListener listener(action->GetEnableChangedEvent());
        owner.SetOn(false);
        EXPECT_EQ(1, listener.Count());
    }
    action.reset();
    // The owner outlives the wrapper, so this notification must find no forwarding command left
    // behind.
    owner.NotifyOwnEvent();
}

TEST(AsyncActionWrapper, ACallQueuedBeforeDestructionDoesNothing)
{
    COwner owner;
    CQueueInvoker invoker;
    {
        TConstAsyncActionWrapper<COwner> action(&invoker, &owner, &COwner::Run);
        action.Execute();
    }
    // The queued command outlives its wrapper and must skip the call. The owner is still alive, so
    // a call that got through would show as a run count of 1.
    invoker.RunPending();
    EXPECT_EQ(0, owner.runs);
}
