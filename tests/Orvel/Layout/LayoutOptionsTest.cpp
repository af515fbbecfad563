/*
 * Checks the value and notification rules of CLayoutOptions: what a fresh object holds, when a
 * setter fires the changed event, and what a copy shares with its source. Notification is observed
 * from outside, by registering a CCounter on GetChangedEvents() and comparing its count around
 * calls. Counters are taken off the event before they go out of scope.
 */
#include "Orvel/Layout/LayoutOptions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "Orvel/Core/ICommand.h"

using namespace Orvel::Layout;

namespace
{

class CCounter : public virtual Orvel::Core::ICommand
{
public:
    void Execute() override { ++count; }
    int count = 0;
};

} // namespace

TEST(LayoutOptions, DefaultsAreCenteredWithoutPositionRatioOrFlex)
{
    CLayoutOptions options;
    EXPECT_EQ(Orvel::Core::Align::eHCenter, options.GetHAlign());
    EXPECT_EQ(Orvel::Core::Align::eVCenter, options.GetVAlign());
    // Reading 0 does not tell whether a position was given, so the two flags below carry that
    // separately.
    EXPECT_EQ(0, options.GetHPosition());
    EXPECT_EQ(0, options.GetVPosition());
    EXPECT_FALSE(options.IsHPositionSet());
    EXPECT_FALSE(options.IsVPositionSet());
    EXPECT_EQ(-1.0f, options.GetWidthRatio());
    EXPECT_EQ(-1.0f, options.GetHeightRatio());
    EXPECT_EQ(0.0f, options.GetFlex());
}

TEST(LayoutOptions, EverySetterNotifiesOnlyARealChange)
{
    struct CSetter
    {
        const char* name;
        std::function<void(CLayoutOptions&)> set;
    };
    // Each value differs from the default, so the first call must notify. NAN is the hard case: it
    // never equals itself, so a plain != test in the setter would notify again on the repeat.
    const CSetter setters[] = {
        {"v_align", [](CLayoutOptions& o) { o.SetVAlign(2); }},
        {"h_align", [](CLayoutOptions& o) { o.SetHAlign(0); }},
        {"h_position", [](CLayoutOptions& o) { o.SetHPosition(0); }}, // the value 0, but now set
        {"v_position", [](CLayoutOptions& o) { o.SetVPosition(7); }},
        {"width_ratio", [](CLayoutOptions& o) { o.SetWidthRatio(0.25f); }},
        {"height_ratio", [](CLayoutOptions& o) { o.SetHeightRatio(NAN); }},
        {"flex", [](CLayoutOptions& o) { o.SetFlex(2.5f); }},
    };
    for (const CSetter& setter : setters)
    {
        CLayoutOptions options;
        CCounter counter;
        options.GetChangedEvents().AddListener(&counter);
        setter.set(options);
        EXPECT_EQ(1, counter.count) << setter.name;
        setter.set(options);
        EXPECT_EQ(1, counter.count) << setter.name << " (the same value again)";
        options.GetChangedEvents().RemoveListener(&counter);
    }
}

TEST(LayoutOptions, PositionsAreMarkedSetAndOtherAlignmentsKept)
{
    CLayoutOptions options;
    // A negative position is a legal value, so it cannot serve as an "unset" mark; 17 lies outside
    // the named alignments and still comes back unclamped.
    options.SetHPosition(-4);
    options.SetVPosition(9);
    options.SetHAlign(17);
    EXPECT_TRUE(options.IsHPositionSet());
    EXPECT_TRUE(options.IsVPositionSet());
    EXPECT_EQ(-4, options.GetHPosition());
    EXPECT_EQ(9, options.GetVPosition());
    EXPECT_EQ(17, int(options.GetHAlign()));
}

TEST(LayoutOptions, ACopyTakesTheValuesAndGetsItsOwnEvent)
{
    CLayoutOptions options;
    CCounter counter;
    options.GetChangedEvents().AddListener(&counter);
    options.SetHAlign(0);
    options.SetVAlign(2);
    options.SetHPosition(3);
    options.SetWidthRatio(0.5f);
    options.SetHeightRatio(0.75f);
    options.SetFlex(4.0f);
    // Six real changes were made so far, so this is 6. The copy's flex then goes from 4 to 1, a
    // change that would raise the count if the event were shared.
    const int before = counter.count;
    CLayoutOptions copy(options);
    copy.SetFlex(1.0f);
    EXPECT_EQ(before, counter.count); // the copy does not notify the original's listeners
    EXPECT_EQ(Orvel::Core::Align::eLeft, copy.GetHAlign());
    EXPECT_EQ(Orvel::Core::Align::eBottom, copy.GetVAlign());
    EXPECT_TRUE(copy.IsHPositionSet());
    EXPECT_FALSE(copy.IsVPositionSet());
    EXPECT_EQ(3, copy.GetHPosition());
    EXPECT_EQ(0.5f, copy.GetWidthRatio());
    EXPECT_EQ(0.75f, copy.GetHeightRatio());
    options.GetChangedEvents().RemoveListener(&counter);
}
