#include "Orvel/DataModel/GUIWidgets/WidgetStates.h"

#include <gtest/gtest.h>

#include "Orvel/Core/Command.h"
#include "Orvel/GUI/LightWidgetTestSupport.h"

using namespace Orvel;
using namespace Orvel::DataModel::GUIWidgets;

namespace
{

class CNotifications
{
public:
    explicit CNotifications(Core::IValueChangedEventProvider& source)
        : source(source), command(this, &CNotifications::Count)
    {
        source.GetValueChangedEvent().AddListener(&command);
    }
    ~CNotifications() { source.GetValueChangedEvent().RemoveListener(&command); }
    void Count() { ++count; }
    int count = 0;

private:
    Core::IValueChangedEventProvider& source;
    Core::TCommand<CNotifications> command;
};

} // namespace

TEST(PushableWidgetState, ADisabledWidgetShowsDisabledAndPushedAgainOnceEnabled)
{
    GUI::Testing::CLog log;
    GUI::Testing::CTestWidget widget("W", log, 10, 10);
    CPushableWidgetState state(widget);
    EXPECT_EQ(PushableWidget::eNormal, state.GetValue());
    state.SetPushed(true);
    EXPECT_EQ(PushableWidget::ePushed, state.GetValue());
    widget.SetEnabled(false);
    EXPECT_EQ(PushableWidget::eDisabled, state.GetValue());
    widget.SetEnabled(true);
    EXPECT_EQ(PushableWidget::ePushed, state.GetValue());
    state.SetPushed(false);
    EXPECT_EQ(PushableWidget::eNormal, state.GetValue());
}

TEST(PushableWidgetState, SettingThePushedFlagItAlreadyHasNotifiesNothing)
{
    GUI::Testing::CLog log;
    GUI::Testing::CTestWidget widget("W", log, 10, 10);
    CPushableWidgetState state(widget);
    CNotifications notifications(state);
    state.SetPushed(false);
    EXPECT_EQ(0, notifications.count);
    state.SetPushed(true);
    state.SetPushed(true);
    EXPECT_EQ(1, notifications.count);
}

TEST(InactiveWidgetState, FollowsTheEnableFlagFromTheStart)
{
    GUI::Testing::CLog log;
    GUI::Testing::CTestWidget widget("W", log, 10, 10);
    widget.SetEnabled(false);
    CInactiveWidgetState state(widget);
    EXPECT_EQ(InactiveWidget::eDisabled, state.GetValue());
    widget.SetEnabled(true);
    EXPECT_EQ(InactiveWidget::eNormal, state.GetValue());
}
