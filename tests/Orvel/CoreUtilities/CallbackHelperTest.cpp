/*
 * Checks that a CCallbackHelper keeps a command registered with an event provider for as long as
 * the helper lives. The helper does not own the command, which can still be run afterwards. One
 * test destroys the helper while the provider is notifying, which the provider's loop has to
 * survive.
 */
#include "Orvel/CoreUtilities/CallbackHelper.h"

#include "Orvel/Core/EventProvider.h"

#include <gtest/gtest.h>

#include <memory>

using namespace Orvel::Core;
using Orvel::CoreUtilities::CCallbackHelper;

namespace
{

struct CCounter
{
    int runs = 0;
    void Run() { ++runs; }
};

} // namespace

TEST(CallbackHelper, RegistersForItsLifetimeOnly)
{
    CCounter counter;
    TCommand<CCounter> command(&counter, &CCounter::Run);
    CEventProvider provider;
    {
        CCallbackHelper helper(provider, &command);
        provider.Notify();
        EXPECT_EQ(1, counter.runs);
    }
    provider.Notify();
    EXPECT_EQ(1, counter.runs);
    // The command is still alive and usable.
    command.Execute();
    EXPECT_EQ(2, counter.runs);
}

TEST(CallbackHelper, DestroyedFromInsideANotification)
{
    CCounter counter;
    CEventProvider provider;
    TCommand<CCounter> later(&counter, &CCounter::Run);
    // Declared after the provider and the command, so it is destroyed before either of them.
    std::unique_ptr<CCallbackHelper> helper;

    struct CDropper
    {
        std::unique_ptr<CCallbackHelper>* helper;
        void Drop() { helper->reset(); }
    } dropper{&helper};
    TCommand<CDropper> drop(&dropper, &CDropper::Drop);

    // The dropper is added first so that it runs while the helper's command is still waiting its
    // turn.
    provider.AddListener(&drop);
    helper.reset(new CCallbackHelper(&provider, &later));
    provider.Notify();
    // The helper's listener followed the dropper and was removed before it ran.
    EXPECT_EQ(0, counter.runs);
    EXPECT_EQ(nullptr, helper.get());
}

TEST(CallbackHelper, NullCommandRegistersNothing)
{
    CEventProvider provider;
    {
        CCallbackHelper helper(&provider, nullptr);
        provider.Notify();
    }
    // With no command, a null provider is accepted too.
    CCallbackHelper detached(nullptr, nullptr);
}
