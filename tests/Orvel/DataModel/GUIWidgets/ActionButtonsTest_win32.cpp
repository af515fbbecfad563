#include <gtest/gtest.h>

#include <memory>

#include "Orvel/Core/Command.h"
#include "Orvel/DataModel/GUIWidgets/ActionButtons_win32.h"
#include "Orvel/DataModel/Objects/Action.h"
#include "tests/Orvel/DataModel/GUIWidgets/WidgetTestSupport_win32.h"

using namespace Orvel;
using namespace Orvel::DataModel::GUIWidgets;
using namespace GUIWidgetsTesting;
using DataModel::Objects::CAction;

namespace
{

constexpr int kW = 30;
constexpr int kH = 20;
constexpr int kX = 40;
constexpr int kY = 40;
constexpr int kCX = kX + kW / 2;
constexpr int kCY = kY + kH / 2;

struct CRuns
{
    void Run() { ++count; }
    int count = 0;
};

// An action counting its runs, an image button on it at (40, 40) whose state
// images code the state in blue.
class ActionButtonTest : public ::testing::Test
{
protected:
    ActionButtonTest() : command(&runs, &CRuns::Run), action(&command, 0) {}

    CGUIImageActionButton* MakeImageButton()
    {
        auto* button = host.Add(new CGUIImageActionButton(action), kX, kY);
        CPushableImageWidgetGraphics& g = button->GetWidgetGraphics();
        for (int s = 0; s < PushableWidget::StateCount; ++s)
        {
            images[s] = MakeFilled(kW, kH, Code(0x11, 0x22, uint8_t(s)));
            g.SetImage(s, images[s].get(), nullptr);
        }
        g.UpdateSizeFromImages();
        return button;
    }
    CGUIInvisibleActionButton* MakeInvisibleButton()
    {
        auto* button = host.Add(new CGUIInvisibleActionButton(action), kX, kY);
        button->GetWidgetGraphics().SetSize(Graphics::C2DSize(kW, kH));
        return button;
    }
    int Shown(CGUIImageActionButton* button)
    {
        return CRendering(button->GetWidgetGraphics(), kW, kH).Blue(kW / 2, kH / 2);
    }

    CRuns runs;
    Core::TCommand<CRuns> command;
    CAction action;
    std::unique_ptr<Graphics::CSharedImage> images[PushableWidget::StateCount];
    CHost host;
};

} // namespace

TEST_F(ActionButtonTest, AClickRunsTheActionOnceOnRelease)
{
    for (bool invisible : {false, true})
    {
        runs.count = 0;
        GUI::ILightWidget* button = invisible ? static_cast<GUI::ILightWidget*>(MakeInvisibleButton())
                                              : static_cast<GUI::ILightWidget*>(MakeImageButton());
        host.Move(kCX, kCY);
        host.LeftDown(kCX, kCY);
        EXPECT_EQ(0, runs.count) << invisible;
        host.LeftUp(kCX, kCY);
        EXPECT_EQ(1, runs.count) << invisible;
        host.Click(kCX, kCY);
        EXPECT_EQ(2, runs.count) << invisible;
        host.root->RemoveChild(button);
    }
}

TEST_F(ActionButtonTest, ADisabledActionGreysTheButtonAndIsNotRun)
{
    auto* button = MakeImageButton();
    host.Move(kCX, kCY);
    action.SetEnabled(false);
    EXPECT_FALSE(button->IsEnabled());
    EXPECT_EQ(PushableWidget::eDisabled, Shown(button));
    host.Click(kCX, kCY);
    host.Key(VK_RETURN);
    EXPECT_EQ(0, runs.count);
    action.SetEnabled(true);
    EXPECT_TRUE(button->IsEnabled());
    EXPECT_NE(PushableWidget::eDisabled, Shown(button));
    host.Click(kCX, kCY);
    EXPECT_EQ(1, runs.count);
}

TEST_F(ActionButtonTest, ReleasedOffTheButtonRunsNothingBackOnBeforeReleaseRuns)
{
    auto* button = MakeImageButton();
    host.Move(kCX, kCY);
    host.LeftDown(kCX, kCY);
    EXPECT_EQ(PushableWidget::ePushed, Shown(button));
    host.Move(kX + kW + 20, kCY, true);
    EXPECT_FALSE(button->GetPushableState().IsPushed());
    EXPECT_NE(PushableWidget::ePushed, Shown(button));
    host.LeftUp(kX + kW + 20, kCY);
    EXPECT_EQ(0, runs.count);

    host.Move(kCX, kCY);
    host.LeftDown(kCX, kCY);
    host.Move(kX + kW + 20, kCY, true);
    host.Move(kCX, kCY, true);
    EXPECT_EQ(PushableWidget::ePushed, Shown(button));
    host.LeftUp(kCX, kCY);
    EXPECT_EQ(1, runs.count);
    EXPECT_FALSE(button->GetPushableState().IsPushed());
}

TEST_F(ActionButtonTest, ADoubleClickRunsTheActionTwice)
{
    MakeImageButton();
    host.Move(kCX, kCY);
    host.LeftDown(kCX, kCY);
    host.LeftUp(kCX, kCY);
    host.Send(WM_LBUTTONDBLCLK, MK_LBUTTON, At(kCX, kCY));
    EXPECT_EQ(2, runs.count);
    host.LeftUp(kCX, kCY);
    EXPECT_EQ(2, runs.count);
}

TEST_F(ActionButtonTest, ReturnOnAHoveredButtonRunsOnceWhereverThePointerIs)
{
    auto* button = MakeImageButton();
    host.Move(kCX, kCY); // auto-focus
    EXPECT_TRUE(button->HasFocus());
    host.KeyDown(VK_RETURN);
    EXPECT_TRUE(button->GetPushableState().IsPushed());
    EXPECT_EQ(0, runs.count);
    host.KeyDown(VK_RETURN, 2); // auto-repeat
    EXPECT_EQ(0, runs.count);
    host.KeyUp(VK_RETURN);
    EXPECT_EQ(1, runs.count);
    EXPECT_FALSE(button->GetPushableState().IsPushed());
}

TEST_F(ActionButtonTest, RebindingFollowsTheNewActionsEnableStateOnly)
{
    CRuns otherRuns;
    Core::TCommand<CRuns> otherCommand(&otherRuns, &CRuns::Run);
    CAction other(&otherCommand, 0);
    other.SetEnabled(false);
    auto* button = MakeImageButton();
    button->GetActionPointer().Connect(other);
    EXPECT_FALSE(button->IsEnabled());
    action.SetEnabled(false);
    action.SetEnabled(true);
    EXPECT_FALSE(button->IsEnabled());
    other.SetEnabled(true);
    EXPECT_TRUE(button->IsEnabled());
    host.Click(kCX, kCY);
    EXPECT_EQ(0, runs.count);
    EXPECT_EQ(1, otherRuns.count);
    host.root->RemoveAllChildren(); // destroyed: leaves the action's event
    other.SetEnabled(false);
}

TEST_F(ActionButtonTest, AnInvisibleButtonIsHitEverywhereAndDrawsNothing)
{
    auto* button = MakeInvisibleButton();
    Graphics::I2DGraphics& g = button->GetGraphics();
    EXPECT_TRUE(g.IsTransparent());
    EXPECT_TRUE(g.HitTest(Core::C2DPoint(0, 0)));
    EXPECT_TRUE(g.HitTest(Core::C2DPoint(kW - 1, kH - 1)));
    EXPECT_FALSE(g.HitTest(Core::C2DPoint(kW, 0)));
    EXPECT_FALSE(g.HitTest(Core::C2DPoint(0, kH)));
    const CRendering picture(g, kW, kH);
    for (uint32_t p : picture.pixels)
        ASSERT_EQ(0u, p);
}
