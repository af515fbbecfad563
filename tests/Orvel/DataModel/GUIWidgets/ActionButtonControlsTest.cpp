#include "Orvel/DataModel/GUIWidgets/ActionButtonControls.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Orvel/Core/Command.h"
#include "Orvel/DataModel/Objects/Action.h"
#include "Orvel/GUI/Events.h"
#include "Orvel/GUI/LightWidgetTestSupport.h"

using namespace Orvel;
using namespace Orvel::DataModel::GUIWidgets;
using GUI::Testing::CMouseAt;

namespace
{

constexpr uint32_t kLeftUp = 0x0202;
constexpr uint32_t kLeftDouble = 0x0203;
constexpr uint32_t kKeyUp = 0x0101;
constexpr WPARAM kReturn = 0x0D;

struct CRuns
{
    void Run() { ++count; }
    int count = 0;
};

// A key event of a virtual key.
class CKeyAt
{
public:
    CKeyAt(uint32_t message, WPARAM key) : native(nullptr, message, key, 1), event(native) {}
    operator const GUI::IKeyEvent&() const { return event; }

private:
    GUI::CWin32NativeEvent native;
    GUI::CWin32KeyEvent event;
};

// The control on a 30 x 20 test widget whose own handlers log what reaches
// them, over an action counting its runs.
class ActionButtonControl : public ::testing::Test
{
protected:
    ActionButtonControl()
        : widget("B", log, 30, 20), command(&runs, &CRuns::Run), action(&command, 0), pointer(&action),
          state(widget),
          control(&widget.GetMouseHandler(), &widget.GetKeyboardHandler(), widget, pointer, state)
    {
    }

    size_t Logged(const std::string& operation) const
    {
        size_t n = 0;
        for (const std::string& line : log)
            n += line.find(operation) != std::string::npos ? 1 : 0;
        return n;
    }

    GUI::Testing::CLog log;
    GUI::Testing::CTestWidget widget;
    CRuns runs;
    Core::TCommand<CRuns> command;
    DataModel::Objects::CAction action;
    TActionPointer pointer;
    CPushableWidgetState state;
    CActionButtonUserControl control;
};

} // namespace

TEST_F(ActionButtonControl, AReleaseOverTheWidgetRunsOnceAndEveryEventIsPassedOn)
{
    control.OnLeftButtonDown(CMouseAt(GUI::Testing::kLeftDown, 5, 5, GUI::Testing::kLeftFlag));
    EXPECT_TRUE(state.IsPushed());
    EXPECT_EQ(0, runs.count);
    control.OnLeftButtonUp(CMouseAt(kLeftUp, 5, 5));
    EXPECT_FALSE(state.IsPushed());
    EXPECT_EQ(1, runs.count);
    // A release without a press runs nothing.
    control.OnLeftButtonUp(CMouseAt(kLeftUp, 5, 5));
    EXPECT_EQ(1, runs.count);
    EXPECT_EQ(1u, Logged("B:LeftDown"));
    EXPECT_EQ(2u, Logged("B:LeftUp"));
}

TEST_F(ActionButtonControl, LeavingReleasesTheLookComingBackPushesAgain)
{
    control.OnLeftButtonDown(CMouseAt(GUI::Testing::kLeftDown, 5, 5, GUI::Testing::kLeftFlag));
    control.OnMouseLeave(CMouseAt(GUI::Testing::kMouseMove, 40, 5));
    EXPECT_FALSE(state.IsPushed());
    control.OnMouseEnter(CMouseAt(GUI::Testing::kMouseMove, 5, 5, GUI::Testing::kLeftFlag));
    EXPECT_TRUE(state.IsPushed());
    control.OnLeftButtonUp(CMouseAt(kLeftUp, 5, 5));
    EXPECT_EQ(1, runs.count);

    control.OnLeftButtonDown(CMouseAt(GUI::Testing::kLeftDown, 5, 5, GUI::Testing::kLeftFlag));
    control.OnMouseLeave(CMouseAt(GUI::Testing::kMouseMove, 40, 5));
    control.OnLeftButtonUp(CMouseAt(kLeftUp, 40, 5));
    EXPECT_EQ(1, runs.count);
    // Coming back after the release shows nothing pushed.
    control.OnMouseEnter(CMouseAt(GUI::Testing::kMouseMove, 5, 5));
    EXPECT_FALSE(state.IsPushed());
}

TEST_F(ActionButtonControl, ADoubleClickIsAPressAndARelease)
{
    control.OnLeftButtonDown(CMouseAt(GUI::Testing::kLeftDown, 5, 5, GUI::Testing::kLeftFlag));
    control.OnLeftButtonUp(CMouseAt(kLeftUp, 5, 5));
    control.OnLeftDoubleClick(CMouseAt(kLeftDouble, 5, 5, GUI::Testing::kLeftFlag));
    EXPECT_EQ(2, runs.count);
    control.OnLeftButtonUp(CMouseAt(kLeftUp, 5, 5));
    EXPECT_EQ(2, runs.count);
    EXPECT_EQ(1u, Logged("B:LeftDouble"));
    EXPECT_EQ(2u, Logged("B:LeftDown"));
}

TEST_F(ActionButtonControl, ReturnRunsOnceOnKeyUpWherePointerIs)
{
    EXPECT_TRUE(control.WantsKey(CKeyAt(GUI::Testing::kKeyDown, kReturn)));
    control.OnKeyDown(CKeyAt(GUI::Testing::kKeyDown, kReturn));
    control.OnKeyDown(CKeyAt(GUI::Testing::kKeyDown, kReturn));
    EXPECT_TRUE(state.IsPushed());
    control.OnMouseLeave(CMouseAt(GUI::Testing::kMouseMove, 40, 5));
    control.OnMouseEnter(CMouseAt(GUI::Testing::kMouseMove, 50, 5));
    control.OnKeyUp(CKeyAt(kKeyUp, kReturn));
    EXPECT_EQ(1, runs.count);
    EXPECT_FALSE(state.IsPushed());
    control.OnKeyUp(CKeyAt(kKeyUp, kReturn));
    EXPECT_EQ(1, runs.count);
}

TEST_F(ActionButtonControl, ADisabledActionOrWidgetRunsNothingAndEndGestureCancels)
{
    action.SetEnabled(false);
    control.OnLeftButtonDown(CMouseAt(GUI::Testing::kLeftDown, 5, 5, GUI::Testing::kLeftFlag));
    control.OnLeftButtonUp(CMouseAt(kLeftUp, 5, 5));
    EXPECT_EQ(0, runs.count);
    action.SetEnabled(true);

    control.OnLeftButtonDown(CMouseAt(GUI::Testing::kLeftDown, 5, 5, GUI::Testing::kLeftFlag));
    widget.SetEnabled(false);
    control.OnLeftButtonUp(CMouseAt(kLeftUp, 5, 5));
    EXPECT_EQ(0, runs.count);
    widget.SetEnabled(true);

    control.OnKeyDown(CKeyAt(GUI::Testing::kKeyDown, kReturn));
    control.EndGesture();
    EXPECT_FALSE(state.IsPushed());
    control.OnKeyUp(CKeyAt(kKeyUp, kReturn));
    EXPECT_EQ(0, runs.count);
}

namespace
{

// An action whose run destroys the control that started it, as a modal loop
// that closes the widget's window does.
class CDestroyingRun
{
public:
    void Run() { control.reset(); }
    std::unique_ptr<CActionButtonUserControl> control;
};

} // namespace

TEST(ActionButtonControlDestroyed, ARunThatDestroysTheControlLeavesItUntouchedAndPassesNothingOn)
{
    const struct
    {
        const char* gesture;
        const char* forwarded; // what the dead control must not hand on
    } cases[] = {{"left up", "B:LeftUp"}, {"double click", "B:LeftDouble"}, {"Return up", "B:KeyUp"}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.gesture);
        GUI::Testing::CLog log;
        GUI::Testing::CTestWidget widget("B", log, 30, 20);
        CDestroyingRun run;
        Core::TCommand<CDestroyingRun> command(&run, &CDestroyingRun::Run);
        DataModel::Objects::CAction action(&command, 0);
        TActionPointer pointer(&action);
        CPushableWidgetState state(widget);
        run.control = std::make_unique<CActionButtonUserControl>(
            &widget.GetMouseHandler(), &widget.GetKeyboardHandler(), widget, pointer, state);
        CActionButtonUserControl* control = run.control.get();
        const std::string gesture = c.gesture;
        if (gesture == "left up")
        {
            control->OnLeftButtonDown(CMouseAt(GUI::Testing::kLeftDown, 5, 5, GUI::Testing::kLeftFlag));
            control->OnLeftButtonUp(CMouseAt(kLeftUp, 5, 5));
        }
        else if (gesture == "double click")
            control->OnLeftDoubleClick(CMouseAt(kLeftDouble, 5, 5, GUI::Testing::kLeftFlag));
        else
        {
            control->OnKeyDown(CKeyAt(GUI::Testing::kKeyDown, kReturn));
            control->OnKeyUp(CKeyAt(kKeyUp, kReturn));
        }
        EXPECT_EQ(nullptr, run.control) << "the action never ran";
        EXPECT_FALSE(state.IsPushed());
        size_t forwarded = 0;
        for (const std::string& line : log)
            forwarded += line.find(c.forwarded) != std::string::npos ? 1 : 0;
        EXPECT_EQ(0u, forwarded);
    }
}
