/*
 * Tests an on/off state that notifies its listeners only when the value really changes. It starts
 * enabled unless the constructor is told otherwise.
 */
#include "Orvel/Core/Enable.h"
#include "Orvel/Core/Value.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

using namespace Orvel::Core;

namespace
{

struct CCounter
{
    int runs = 0;
    void Run() { ++runs; }
};

} // namespace

TEST(Enable, StartsEnabledAndNotifiesOnChange)
{
    CEnable enable;
    EXPECT_TRUE(enable.IsEnabled());
    CCounter counter;
    TCommand<CCounter> command(&counter, &CCounter::Run);
    enable.GetEnableChangedEvent().AddListener(&command);
    // Setting the value it already has must stay silent, so the count is still 0.
    enable.SetEnabled(true);
    EXPECT_EQ(0, counter.runs);
    enable.SetEnabled(false);
    EXPECT_EQ(1, counter.runs);
    EXPECT_FALSE(enable.IsEnabled());
    enable.SetEnabled(false);
    EXPECT_EQ(1, counter.runs);

    CEnable disabled(false);
    EXPECT_FALSE(disabled.IsEnabled());
}
