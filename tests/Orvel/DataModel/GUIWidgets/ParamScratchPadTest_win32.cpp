/*
 * Puts a three-axis pad into a host window, feeds it mouse, wheel and key input, and checks both
 * the values it writes and how the writes are grouped into captures. Drags, arrows and page keys
 * act on X and Y, the wheel and the + and - characters on Z, and a reset on all three. The capture
 * counts run on from the building of the fixture, so a later check in a test names the total so
 * far and not the number since the last check. Modifiers are switched by hand, so a test that sets
 * Shift or Alt also has to clear it before the next plain gesture.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Orvel/DataModel/GUIWidgets/ParamScratchPad_win32.h"
#include "tests/Orvel/DataModel/GUIWidgets/WidgetTestSupport_win32.h"

using namespace Orvel;
using namespace Orvel::DataModel::GUIWidgets;
using namespace GUIWidgetsTesting;
using DataModel::Objects::CCaptureParam;
using DataModel::Objects::eParamContinuous;

namespace
{

constexpr int kX = 20; // the pad's place in the root
constexpr int kY = 20;
constexpr int kSize = 100;
constexpr int kCX = kX + kSize / 2; // its centre in the window
constexpr int kCY = kY + kSize / 2;

// A 100 x 100 pad at (20, 20) over three parameters 0..100 (defaults 10, 20,
// 30) that start at 50, with a capture counter on each binder.
class ScratchPadTest : public ::testing::Test
{
protected:
    ScratchPadTest()
    {
        // The defaults differ from each other and from the start value 50, so a reset that skips
        // an axis or mixes two of them shows up in the values.
        const float defaults[3] = {10.0f, 20.0f, 30.0f};
        const char* names[3] = {"X", "Y", "Z"};
        for (int i = 0; i < 3; ++i)
        {
            params[i] = MakeParam(eParamContinuous, 0.0f, 100.0f, defaults[i], 50.0f);
            params[i]->GetOwnInfo().SetName(names[i]);
        }
        pad = host.Add(new CParamScratchPad(params[0].get(), params[1].get(), params[2].get()), kX, kY);
        pad->SetSize(Graphics::C2DSize(kSize, kSize));
        // The counters attach to the pad's own binders, so the pad has to exist first.
        counters[0] = std::make_unique<CCaptureCounter>(pad->GetXControl());
        counters[1] = std::make_unique<CCaptureCounter>(pad->GetYControl());
        counters[2] = std::make_unique<CCaptureCounter>(pad->GetZControl());
        // The keyboard tests send keys without clicking first and rely on this.
        host.Move(kCX, kCY); // takes the focus
    }
    ~ScratchPadTest() override
    {
        // The counters refer to binders inside the pad, so they go while the host and its widgets
        // still exist.
        for (auto& counter : counters)
            counter.reset();
    }

    float X() const { return params[0]->GetValue(); }
    float Y() const { return params[1]->GetValue(); }
    float Z() const { return params[2]->GetValue(); }
    // Takes the expected totals for each axis. A gesture that opens two captures where one is due
    // fails here even if the value is right.
    bool Pairs(int x, int y, int z) const
    {
        return counters[0]->Pairs(x) && counters[1]->Pairs(y) && counters[2]->Pairs(z);
    }
    // Asks the parameters themselves and not the counters, which also tells whether a capture is
    // open at this moment, in the middle of a gesture.
    bool AnyCaptured() const
    {
        return params[0]->IsCaptured() || params[1]->IsCaptured() || params[2]->IsCaptured();
    }

    // The parameters outlive the host and its widgets.
    std::unique_ptr<CCaptureParam> params[3];
    // Members are destroyed in reverse order, so standing after the parameters makes the host go
    // before them.
    CHost host;
    CParamScratchPad* pad = nullptr;
    std::unique_ptr<CCaptureCounter> counters[3];
};

} // namespace

TEST_F(ScratchPadTest, ADragMovesXWithTheHorizontalAndYWithTheVerticalMotion)
{
    host.LeftDown(kCX, kCY);
    host.Move(kCX + 10, kCY - 5, true);
    // Positions are absolute, so the two moves add up to 20 pixels right and 10 up, not 30 and 15.
    // The default range of 40 pixels turns that into 0.5 and 0.25 of the span. Window y grows
    // downwards, hence the minus for a rising Y.
    host.Move(kCX + 20, kCY - 10, true);
    EXPECT_TRUE(AnyCaptured());
    host.LeftUp(kCX + 20, kCY - 10);
    // 0.5 + 20 / 40 and 0.5 + 10 / 40
    EXPECT_NEAR(100.0f, X(), 1e-3f);
    EXPECT_NEAR(75.0f, Y(), 1e-3f);
    EXPECT_NEAR(50.0f, Z(), 1e-3f);
    // A drag leaves Z alone, down to its capture.
    EXPECT_TRUE(Pairs(1, 1, 0));
    EXPECT_FALSE(AnyCaptured());
}

TEST_F(ScratchPadTest, ShiftPressedOrReleasedDuringADragContinuesFromTheCurrentValues)
{
    host.LeftDown(kCX, kCY);
    host.Move(kCX + 10, kCY, true);
    EXPECT_NEAR(75.0f, X(), 1e-3f); // 0.5 + 10 / 40
    SetModifiers(true, false);
    // Shift makes the drag ten times finer, 400 pixels for the span. The drag has to take a new
    // origin here: measured from the press, the same 10 pixels would now give 0.5 + 10 / 400, and
    // X would fall from 75 to 52.5.
    host.Move(kCX + 10, kCY, true); // no motion: no jump
    EXPECT_NEAR(75.0f, X(), 1e-3f);
    // The 20 pixels count from the point where Shift came in, at x + 10, and not from the press.
    host.Move(kCX + 30, kCY + 8, true);
    // 0.75 + 20 / 400 and 0.5 - 8 / 400
    EXPECT_NEAR(80.0f, X(), 1e-3f);
    EXPECT_NEAR(48.0f, Y(), 1e-3f);
    SetModifiers(false, false);
    host.Move(kCX + 30, kCY + 8, true);
    EXPECT_NEAR(80.0f, X(), 1e-3f);
    // Measured from the press at the coarse rate, 34 pixels would run past the upper end, so 90
    // shows that releasing Shift also took a new origin.
    host.Move(kCX + 34, kCY + 8, true);
    EXPECT_NEAR(90.0f, X(), 1e-3f); // 0.8 + 4 / 40
    host.LeftUp(kCX + 34, kCY + 8);
    // Changing the modifier twice does not split the gesture into several captures.
    EXPECT_TRUE(Pairs(1, 1, 0));
    EXPECT_FALSE(pad->GetXControl().IsFineMode());
}

TEST_F(ScratchPadTest, PixelRangesSetTheDragSensitivityAndZeroDisablesAnAxis)
{
    pad->SetXPixelRange(80);
    // A range of 0 must not be divided by; the 30 pixels upwards below leave Y at 50.
    pad->SetYPixelRange(0);
    EXPECT_EQ(80, pad->GetXPixelRange());
    EXPECT_EQ(0, pad->GetYPixelRange());
    EXPECT_EQ(40, pad->GetZPixelRange());
    host.LeftDown(kCX, kCY);
    // With the default range of 40 these 20 pixels would take X to 100 and not to 75.
    host.Move(kCX + 20, kCY - 30, true);
    host.LeftUp(kCX + 20, kCY - 30);
    EXPECT_NEAR(75.0f, X(), 1e-3f); // 0.5 + 20 / 80
    EXPECT_NEAR(50.0f, Y(), 1e-3f);
}

TEST_F(ScratchPadTest, TheWheelStepsZByPositionsOrByTheWheelRange)
{
    struct Case
    {
        int positions; // -1: none
        bool shift;
        int notches;
        float expected; // z after the wheel, from 50
        bool moves;
    };
    // A count of n positions makes n - 1 intervals, so 5 positions lie 25 apart on 0..100. Shift
    // divides each interval by ten. Without positions the step is one pixel of the wheel range, 1
    // / 40 of the span or 1 / 400 with Shift.
    const Case cases[] = {
        {5, false, 1, 75.0f, true},       // one of 4 intervals
        {5, false, -2, 0.0f, true},       // two intervals down
        {5, true, 1, 50.0f + 2.5f, true}, // (5 - 1) x 10 intervals: 1 / 40
        {-1, false, 1, 52.5f, true},      // 1 / 40
        {-1, true, 1, 50.25f, true},      // 1 / 400
        {-1, false, 3, 57.5f, true},      // 3 / 40
        {1, false, 1, 50.0f, false},      // a single position: no step, no write
        {1, true, 2, 50.0f, false},       // (1 - 1) x 10 + 1: still a single one
    };
    int wheels = 0;
    for (const Case& c : cases)
    {
        // Written straight to the parameter, this adds no pair to the binder's count, so the total
        // below is made by the wheel alone.
        params[2]->SetValue(50.0f);
        pad->GetZControl().SetPositionsCount(c.positions);
        SetModifiers(c.shift, false);
        host.Wheel(kCX, kCY, c.notches);
        SetModifiers(false, false);
        // A case that cannot move must not open a capture either. Several notches in one message
        // count as a single capture, as with the three notches that go to 57.5.
        wheels += c.moves ? 1 : 0;
        EXPECT_NEAR(c.expected, Z(), 1e-3f) << c.positions << " " << c.shift << " " << c.notches;
        EXPECT_FALSE(pad->GetZControl().IsFineMode());
        EXPECT_TRUE(Pairs(0, 0, wheels)) << c.positions;
    }
    pad->SetZPixelRange(0);
    // Back to no positions, so that the pixel range decides the step again.
    pad->GetZControl().SetPositionsCount(-1);
    host.Wheel(kCX, kCY, 1);
    EXPECT_NEAR(50.0f, Z(), 1e-3f) << "a wheel range of 0 makes no step";
}

TEST_F(ScratchPadTest, ArrowsAndPageKeysStepXAndYEachKeyInOneCapture)
{
    host.KeyDown(VK_UP, 2);
    // Three steps of 2.5 in all, from 50 to 57.5. The capture stays open across the repeats and
    // ends with the key up, so Y counts one pair.
    host.KeyDown(VK_UP); // auto-repeat: the same gesture
    host.KeyUp(VK_UP);
    EXPECT_NEAR(57.5f, Y(), 1e-3f); // 3 x 1 / 40
    EXPECT_TRUE(Pairs(0, 1, 0));
    host.Key(VK_RIGHT);
    EXPECT_NEAR(52.5f, X(), 1e-3f);
    // Two repeats in one press: 52.5 - 2 x 2.5. With the VK_RIGHT before it, X has two presses and
    // two pairs.
    host.Key(VK_LEFT, 2);
    EXPECT_NEAR(47.5f, X(), 1e-3f);
    EXPECT_TRUE(Pairs(2, 1, 0));
    // 57.5 + 5 x 2.5 = 70. The page down and the arrow below take off 12.5 and 2.5, which leaves
    // 55.
    host.Key(VK_PRIOR); // five times an Up
    EXPECT_NEAR(70.0f, Y(), 1e-3f);
    host.Key(VK_NEXT);
    host.Key(VK_DOWN);
    EXPECT_NEAR(55.0f, Y(), 1e-3f);
    EXPECT_TRUE(Pairs(2, 4, 0));
    EXPECT_FALSE(AnyCaptured());

    // Shift: 1 / 400; positions: one interval; a single position: no step
    SetModifiers(true, false);
    host.KeyDown(VK_RIGHT);
    // Shift goes up before the arrow does, so the key up arrives without it. Fine mode must still
    // end there, or later steps on X would stay ten times too small.
    SetModifiers(false, false);
    host.KeyUp(VK_RIGHT);
    EXPECT_NEAR(47.75f, X(), 1e-3f);
    EXPECT_FALSE(pad->GetXControl().IsFineMode()) << "the key up follows Shift";
    params[1]->SetValue(50.0f);
    // 11 positions make 10 intervals, so one step is 10 and takes Y from 50 to 60.
    pad->GetYControl().SetPositionsCount(11);
    host.Key(VK_UP);
    EXPECT_NEAR(60.0f, Y(), 1e-3f);
    EXPECT_TRUE(Pairs(3, 5, 0));
    pad->GetYControl().SetPositionsCount(1);
    host.Key(VK_UP);
    host.Key(VK_PRIOR);
    EXPECT_NEAR(60.0f, Y(), 1e-3f) << "a single position has no step and is not written";
    EXPECT_TRUE(Pairs(3, 5, 0));
}

TEST_F(ScratchPadTest, PlusAndMinusStepZEachAsACaptureOfItsOwnAndFollowTheValueWhenReversed)
{
    host.Char('+');
    EXPECT_NEAR(52.5f, Z(), 1e-3f);
    EXPECT_TRUE(Pairs(0, 0, 1));
    EXPECT_FALSE(AnyCaptured()) << "the key up of + carries no character";
    // The capture was already complete after the character, so this late key up must not add a
    // second pair.
    host.KeyUp(VK_ADD);
    host.Char('-');
    host.Char('-');
    EXPECT_NEAR(47.5f, Z(), 1e-3f);
    EXPECT_TRUE(Pairs(0, 0, 3));

    pad->GetZControl().SetReverse(true);
    const float position = pad->GetZControl().GetParamPosition();
    host.Char('+');
    // The + still raises the value. On a reversed axis that lowers the position, by one step of 1
    // / 40 = 0.025.
    EXPECT_NEAR(position - 0.025f, pad->GetZControl().GetParamPosition(), 1e-4f);
    EXPECT_TRUE(Pairs(0, 0, 4));
    EXPECT_FALSE(AnyCaptured());
}

TEST_F(ScratchPadTest, AltClickRightPressAndDResetAllThreeEachInOneCapturePerParameter)
{
    SetModifiers(false, true);
    host.LeftDown(kCX, kCY);
    // The button is still down, yet the captures are closed: an Alt press resets and finishes at
    // once. The right press further down holds them open until its release.
    EXPECT_FALSE(AnyCaptured());
    // Had a drag begun, these 30 pixels would add 0.75 of the span and X would end at 85 and not
    // at its default.
    host.Move(kCX + 30, kCY - 30, true);
    host.LeftUp(kCX + 30, kCY - 30);
    SetModifiers(false, false);
    EXPECT_NEAR(10.0f, X(), 1e-3f);
    EXPECT_NEAR(20.0f, Y(), 1e-3f);
    EXPECT_NEAR(30.0f, Z(), 1e-3f);
    EXPECT_FALSE(pad->GetMouseControl().IsDragging()) << "no drag after Alt+click";
    EXPECT_TRUE(Pairs(1, 1, 1));

    // Moves the values off their defaults again, as otherwise the next reset would change nothing
    // the checks could see.
    for (auto& p : params)
        p->SetValue(50.0f);
    host.Send(WM_RBUTTONDOWN, MK_RBUTTON, At(kCX, kCY));
    EXPECT_NEAR(10.0f, X(), 1e-3f) << "reset on the press";
    EXPECT_NEAR(30.0f, Z(), 1e-3f);
    EXPECT_TRUE(params[0]->IsCaptured() && params[1]->IsCaptured() && params[2]->IsCaptured());
    host.Send(WM_RBUTTONUP, 0, At(kCX, kCY));
    EXPECT_TRUE(Pairs(2, 2, 2));
    EXPECT_FALSE(AnyCaptured());

    for (char c : {'d', 'D'})
    {
        for (auto& p : params)
            p->SetValue(50.0f);
        host.Char(c);
        // Both cases of the letter come from the same key, so one key code serves for both
        // characters.
        host.KeyUp(WPARAM('D'));
        EXPECT_NEAR(10.0f, X(), 1e-3f) << c;
        EXPECT_NEAR(20.0f, Y(), 1e-3f) << c;
        EXPECT_NEAR(30.0f, Z(), 1e-3f) << c;
    }
    EXPECT_TRUE(Pairs(4, 4, 4));
    EXPECT_FALSE(AnyCaptured());
}

TEST_F(ScratchPadTest, ARightPressDuringADragKeepsEachParameterInOneCapture)
{
    host.LeftDown(kCX, kCY);
    host.Move(kCX + 4, kCY, true);
    // X and Y are already captured by the drag, so the reset opens a capture for Z alone, and the
    // right release ends just that one. X and Y stay captured until the left button goes up.
    host.Send(WM_RBUTTONDOWN, MK_LBUTTON | MK_RBUTTON, At(kCX + 4, kCY));
    host.Send(WM_RBUTTONUP, MK_LBUTTON, At(kCX + 4, kCY));
    EXPECT_TRUE(params[0]->IsCaptured()) << "the drag goes on";
    EXPECT_FALSE(params[2]->IsCaptured());
    host.LeftUp(kCX + 4, kCY);
    EXPECT_TRUE(Pairs(1, 1, 1));
    EXPECT_FALSE(AnyCaptured());
}

TEST_F(ScratchPadTest, AKeyHeldDuringADragLeavesTheDragsCaptureToTheDrag)
{
    host.LeftDown(kCX, kCY);
    host.Move(kCX + 4, kCY, true);
    // The key finds X captured already, so it must remember that it began nothing.
    host.Key(VK_RIGHT);
    EXPECT_TRUE(params[0]->IsCaptured()) << "the key's release ends no capture it did not begin";
    host.LeftUp(kCX + 4, kCY);
    EXPECT_TRUE(Pairs(1, 1, 0));
}

TEST_F(ScratchPadTest, DisablingThePadDuringADragEndsItsCaptures)
{
    host.LeftDown(kCX, kCY);
    host.Move(kCX + 4, kCY - 4, true);
    // No button up is sent here. Disabling has to end the captures itself, or the parameters would
    // stay captured.
    pad->SetEnabled(false);
    EXPECT_FALSE(AnyCaptured());
    EXPECT_TRUE(Pairs(1, 1, 0));
    EXPECT_FALSE(pad->GetMouseControl().IsDragging());
}

TEST_F(ScratchPadTest, ADoubleClickAndEOpenTheFineEditDialogOfZUnlessSwitchedOff)
{
    host.Char('e');
    CGUISysParamFineEditDialog* keyed = pad->GetKeyboardFineEditOpener().GetDialog();
    ASSERT_NE(nullptr, keyed);
    ASSERT_TRUE(keyed->IsCreated());
    char title[64] = {};
    GetWindowTextA(keyed->GetHandle(), title, sizeof title);
    EXPECT_EQ(std::string("Z"), title);
    POINT centre = {kCX, kCY};
    ClientToScreen(host.window, &centre);
    // Opened by key, the dialog has no click to go by and appears at the pad's centre, in screen
    // coordinates.
    EXPECT_EQ(Core::C2DPoint(centre.x, centre.y), GUI::GetWindowPosition(keyed->GetHandle()));
    EXPECT_EQ(host.top, GetWindow(keyed->GetHandle(), GW_OWNER));
    pad->GetKeyboardFineEditOpener().Close();

    // A point away from the centre, so that the dialog's place tells the click position from the
    // one used for the key.
    host.Send(WM_LBUTTONDBLCLK, MK_LBUTTON, At(kX + 30, kY + 40));
    host.LeftUp(kX + 30, kY + 40);
    CGUISysParamFineEditDialog* dialog = pad->GetMouseFineEditOpener().GetDialog();
    ASSERT_NE(nullptr, dialog);
    ASSERT_TRUE(dialog->IsCreated());
    POINT click = {kX + 30, kY + 40};
    ClientToScreen(host.window, &click);
    EXPECT_EQ(Core::C2DPoint(click.x, click.y), GUI::GetWindowPosition(dialog->GetHandle()));
    pad->GetMouseFineEditOpener().Close();

    pad->DisableFineEdit();
    // the dialogs took the focus
    ::SetForegroundWindow(host.top);
    ::SetFocus(host.window);
    pad->SetFocus(true);
    host.Char('E');
    host.Send(WM_LBUTTONDBLCLK, MK_LBUTTON, At(kCX, kCY));
    host.LeftUp(kCX, kCY);
    EXPECT_EQ(nullptr, pad->GetMouseFineEditOpener().GetDialog());
    EXPECT_EQ(nullptr, pad->GetKeyboardFineEditOpener().GetDialog());
    // Shows that the pad had the focus, so the missing dialogs above come from the switch and not
    // from keys that went elsewhere.
    host.Char('+');
    EXPECT_NEAR(52.5f, Z(), 1e-3f) << "the keys still reach the pad";
}
