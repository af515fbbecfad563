/*
 * Checks that a value stores first and then notifies its listeners, and does so only when the new
 * value really differs. CValueWatcher registers a command for its own lifetime, records the value
 * it reads on each run, and can change the value once from inside a notification. CCounter does
 * the simpler job of counting runs for the enumeration.
 */
#include "Orvel/Core/Value.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

using namespace Orvel::Core;

namespace
{

// Records the value seen by a listener each time it runs.
struct CValueWatcher
{
    // The event is given the address of the command member, so the watcher must stay in place
    // while registered. It must also be destroyed before the value, hence declared after it.
    explicit CValueWatcher(TIValue<float>& value) : value(value), command(this, &CValueWatcher::OnChange)
    {
        value.GetValueChangedEvent().AddListener(&command);
    }
    ~CValueWatcher() { value.GetValueChangedEvent().RemoveListener(&command); }
    void OnChange()
    {
        seen.push_back(value.GetValue());
        if (reassign)
        {
            float next = *reassign;
            // Cleared before the call so that the new value is set once, even if the listener were
            // to run again.
            reassign = nullptr;
            value.SetValue(next);
        }
    }

    TIValue<float>& value;
    TCommand<CValueWatcher> command;
    std::vector<float> seen;
    const float* reassign = nullptr;
};

enum EState
{
    kOff = 0,
    kOn = 1,
    kPushed = 4
};

struct CCounter
{
    int runs = 0;
    void Run() { ++runs; }
};

} // namespace

TEST(Value, NotifiesOnlyOnRealChangeAfterStoring)
{
    TValue<float> value(1.0f);
    CValueWatcher watcher(value);
    value.SetValue(1.0f);
    EXPECT_TRUE(watcher.seen.empty());
    value.SetValue(2.5f);
    ASSERT_EQ(1u, watcher.seen.size());
    EXPECT_EQ(2.5f, watcher.seen[0]);
    EXPECT_EQ(2.5f, value.GetValue());
}

TEST(Value, ZeroAndNegativeZeroAreTheSame)
{
    TValue<float> value;
    EXPECT_EQ(0.0f, value.GetValue());
    CValueWatcher watcher(value);
    // The two zeros compare equal, so nothing is stored and the sign stays positive.
    value.SetValue(-0.0f);
    EXPECT_TRUE(watcher.seen.empty());
    EXPECT_FALSE(std::signbit(value.GetValue()));
}

TEST(Value, NaNOverNaNIsNoChange)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    TValue<float> value(0.0f);
    CValueWatcher watcher(value);
    value.SetValue(nan);
    EXPECT_EQ(1u, watcher.seen.size());
    // NaN is unequal even to itself, so a plain comparison would report a change here.
    value.SetValue(nan);
    EXPECT_EQ(1u, watcher.seen.size());
    value.SetValue(3.0f);
    EXPECT_EQ(2u, watcher.seen.size());
}

TEST(Value, ListenerChangingValueIsNotReentered)
{
    TValue<float> value(0.0f);
    // The order matters: first has to run before second for the nested change to reach second
    // twice.
    CValueWatcher first(value);
    CValueWatcher second(value);
    const float third = 3.0f;
    first.reassign = &third;
    value.SetValue(2.0f);
    EXPECT_EQ(3.0f, value.GetValue());
    // first ran once (it was running when it stored 3); second saw 3 in the
    // nested notification and again 3 in the outer one.
    EXPECT_EQ((std::vector<float>{2.0f}), first.seen);
    EXPECT_EQ((std::vector<float>{3.0f, 3.0f}), second.seen);
}

TEST(Value, CopiesAnotherValueOnce)
{
    TValue<float> source(4.0f);
    // The cast selects construction from the read-only interface; the next line copies a value of
    // the same class.
    TValue<float> copy(static_cast<const TIConstValue<float>&>(source));
    TValue<float> copied(source);
    EXPECT_EQ(4.0f, copy.GetValue());
    EXPECT_EQ(4.0f, copied.GetValue());
    source.SetValue(5.0f);
    EXPECT_EQ(4.0f, copy.GetValue());
    EXPECT_EQ(4.0f, copied.GetValue());
}

TEST(Value, EnumerationValue)
{
    TValue<EState> state(kOn);
    CCounter counter;
    TCommand<CCounter> command(&counter, &CCounter::Run);
    state.GetValueChangedEvent().AddListener(&command);
    state.SetValue(kOn);
    EXPECT_EQ(0, counter.runs);
    state.SetValue(kPushed);
    EXPECT_EQ(1, counter.runs);
    EXPECT_EQ(kPushed, state.GetValue());
    // The command is declared after the state and so is destroyed before it; it has to be removed
    // while it still exists.
    state.GetValueChangedEvent().RemoveListener(&command);
}
