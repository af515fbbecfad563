/*
 * Drives a knob widget with mouse, wheel and keyboard messages and checks three things: the
 * parameter's value, the strip frame drawn, and the number of captures begun and ended. Build
 * makes the parameter, puts the knob over it into the host window and attaches a capture counter.
 * Input then enters through the host, changes the parameter through the knob's control, and is
 * read back from the parameter or from a rendered pixel. The parameter must outlive the knob, and
 * the counter must go before the control it watches, so tests that build twice clear both in
 * between.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "Orvel/DataModel/GUIWidgets/ImageParamKnob_win32.h"
#include "tests/Orvel/DataModel/GUIWidgets/WidgetTestSupport_win32.h"

using namespace Orvel;
using namespace Orvel::DataModel::GUIWidgets;
using namespace GUIWidgetsTesting;
using DataModel::Objects::CCaptureParam;

namespace
{

constexpr int kFrame = 40; // frames are 40 x 40
constexpr int kX = 20;     // the knob's place in the root
constexpr int kY = 20;
constexpr int kCX = kX + kFrame / 2; // its centre in the window
constexpr int kCY = kY + kFrame / 2;

// A knob at (20, 20) over a parameter, with strips of 'frames' frames whose
// pixels code the frame (red) and the state (blue).
class KnobTest : public ::testing::Test
{
protected:
    // Makes the parameter first, since the knob takes a pointer to it. The arguments are minimum,
    // maximum, default and starting value in the parameter's own units. 'frames' also sets the
    // number of positions the control snaps to: 101 frames over 0..100 give steps of 1.
    void Build(int kind, float min, float max, float def, float value, int frames,
               bool horizontalStrip = false)
    {
        param = MakeParam(kind, min, max, def, value);
        knob = host.Add(new CGUIImageParamKnob(param.get()), kX, kY);
        CParamKnobGraphics& g = knob->GetKnobGraphics();
        g.SetHorizontalStrip(horizontalStrip);
        g.SetFrameCount(frames);
        // One strip per push state, with the state's number in blue, so a single pixel tells both
        // the frame and the state.
        for (int s = 0; s < PushableWidget::StateCount; ++s)
        {
            auto strip = MakeStrip(kFrame, kFrame, frames, !horizontalStrip, uint8_t(s));
            g.SetStripImage(s, strip.get(), nullptr);
        }
        // Comes after the frame count and the strips, because the size is the strip's size divided
        // into that many frames.
        g.UpdateSizeFromFrames();
        counter = std::make_unique<CCaptureCounter>(knob->GetControl());
    }
    // The counter is attached to the knob's control, so it is released before the host takes the
    // knob down.
    ~KnobTest() override { counter.reset(); }

    // Draws the knob anew on each call and reads the middle pixel, so the answer reflects the
    // state at that moment.
    int ShownFrame()
    {
        return CRendering(knob->GetKnobGraphics(), kFrame, kFrame).Red(kFrame / 2, kFrame / 2);
    }
    int ShownState()
    {
        return CRendering(knob->GetKnobGraphics(), kFrame, kFrame).Blue(kFrame / 2, kFrame / 2);
    }

    // A left drag from the centre by (dx, dy) in 'steps' moves.
    void Drag(int dx, int dy, int steps = 3)
    {
        host.Move(kCX, kCY);
        host.LeftDown(kCX, kCY);
        // Whole-number steps: for dy = -30 in 3 moves the pointer goes to -10, -20 and -30. The
        // last move reaches the full distance whatever the rounding before it.
        for (int i = 1; i <= steps; ++i)
            host.Move(kCX + dx * i / steps, kCY + dy * i / steps, true);
        host.LeftUp(kCX + dx, kCY + dy);
    }

    // The parameter outlives the host and its widgets.
    std::unique_ptr<CCaptureParam> param;
    CHost host;
    CGUIImageParamKnob* knob = nullptr;
    std::unique_ptr<CCaptureCounter> counter;
};

} // namespace

TEST_F(KnobTest, AnUpwardDragMovesThePositionByTheDistanceOverThePixelRange)
{
    Build(DataModel::Objects::eParamContinuous, 0, 100, 50, 20, 101);
    EXPECT_EQ(Graphics::C2DSize(kFrame, kFrame), knob->GetSize());
    Drag(0, -30);
    // 0.2 + 30 / 60 = 0.7
    EXPECT_NEAR(70.0f, param->GetValue(), 1e-3f);
    // The whole drag, three moves included, must be one capture, begun and ended once.
    EXPECT_TRUE(counter->Pairs(1));
    EXPECT_FALSE(param->IsCaptured());
}

TEST_F(KnobTest, ShiftDividesTheDragByTheFineRatio)
{
    Build(DataModel::Objects::eParamContinuous, 0, 100, 50, 20, 101);
    SetModifiers(true, false);
    Drag(0, -30);
    // 0.2 + 30 / (60 x 10) = 0.25
    EXPECT_NEAR(25.0f, param->GetValue(), 1e-3f);
    EXPECT_TRUE(counter->Pairs(1));
}

TEST_F(KnobTest, ShiftPressedInTheMiddleOfADragContinuesFromTheCurrentPosition)
{
    Build(DataModel::Objects::eParamContinuous, 0, 100, 50, 20, 101);
    host.Move(kCX, kCY);
    host.LeftDown(kCX, kCY);
    host.Move(kCX, kCY - 10, true);
    // 0.2 + 10 / 60 on 101 positions: 0.37
    EXPECT_NEAR(37.0f, param->GetValue(), 1e-3f);
    SetModifiers(true, false);
    // The fine ratio must count from here and not from the press. Otherwise the 10 pixels already
    // dragged would be rescaled to 0.2 + 10 / 600 and the value would fall back to about 21.7.
    host.Move(kCX, kCY - 10, true); // no motion: no jump
    EXPECT_NEAR(37.0f, param->GetValue(), 1e-3f);
    host.Move(kCX, kCY - 30, true);
    // 0.37 + 20 / 600 on the fine 1001 positions: 0.403
    EXPECT_NEAR(40.3f, param->GetValue(), 1e-3f);
    host.LeftUp(kCX, kCY - 30);
    EXPECT_TRUE(counter->Pairs(1));
}

TEST_F(KnobTest, AHorizontalDragFollowsThePixelRangeSet)
{
    Build(DataModel::Objects::eParamContinuous, 0, 100, 50, 20, 101);
    knob->SetHorizontalDrag(true);
    knob->SetPixelRange(100);
    // Both directions move, so a drag that read the wrong axis would end at 0.2 + 40 / 100
    // instead.
    Drag(25, -40);
    // 0.2 + 25 / 100 (the vertical motion is ignored)
    EXPECT_NEAR(45.0f, param->GetValue(), 1e-3f);
}

TEST_F(KnobTest, TheWheelStepsOnePositionOrOnePixelOfTheRange)
{
    Build(DataModel::Objects::eParamContinuous, 0, 100, 50, 0, 11);
    host.Move(kCX, kCY);
    host.Wheel(kCX, kCY, 1);
    EXPECT_NEAR(10.0f, param->GetValue(), 1e-3f); // 1 / (11 - 1)
    // Three notches in one message make three steps of 0.1 but a single capture, hence two pairs
    // after two messages.
    host.Wheel(kCX, kCY, 3);
    EXPECT_NEAR(40.0f, param->GetValue(), 1e-3f);
    EXPECT_TRUE(counter->Pairs(2));
    // A count of -1 turns snapping off. One notch is then one pixel of the default range of 60,
    // which is 100 / 60 in value.
    knob->GetControl().SetPositionsCount(-1);
    host.Wheel(kCX, kCY, -1);
    EXPECT_NEAR(40.0f - 100.0f / 60.0f, param->GetValue(), 1e-3f);
    EXPECT_TRUE(counter->Pairs(3));
    EXPECT_FALSE(knob->GetControl().IsFineMode());
}

TEST_F(KnobTest, AltClickRightClickAndTheKeyDResetToTheDefaultEachInOneCapture)
{
    Build(DataModel::Objects::eParamContinuous, 0, 100, 50, 20, 101);
    // The second argument is Alt, the first Shift.
    SetModifiers(false, true);
    host.Move(kCX, kCY);
    host.LeftDown(kCX, kCY);
    EXPECT_NEAR(50.0f, param->GetValue(), 1e-3f);
    EXPECT_FALSE(knob->GetMouseControl().IsDragging());
    // The press only resets: the knob must neither look pushed nor start a drag, so the move that
    // follows leaves the value alone.
    EXPECT_NE(PushableWidget::ePushed, knob->GetPushableState().GetValue());
    host.Move(kCX, kCY - 30, true);
    host.LeftUp(kCX, kCY - 30);
    EXPECT_NEAR(50.0f, param->GetValue(), 1e-3f) << "no drag after Alt+click";
    EXPECT_TRUE(counter->Pairs(1));
    SetModifiers(false, false);

    // Moves the value off the default again; otherwise the next reset would pass without doing
    // anything.
    param->SetValue(10);
    host.Move(kCX, kCY);
    host.Send(WM_RBUTTONDOWN, MK_RBUTTON, At(kCX, kCY));
    EXPECT_NEAR(50.0f, param->GetValue(), 1e-3f) << "reset on the press";
    host.Send(WM_RBUTTONUP, 0, At(kCX, kCY));
    EXPECT_TRUE(counter->Pairs(2));

    for (char c : {'d', 'D'})
    {
        param->SetValue(10);
        host.Char(c);
        // Clearing bit 0x20 turns 'd' into 'D', so both characters release the same virtual key.
        host.KeyUp(WPARAM(c & ~0x20));
        EXPECT_NEAR(50.0f, param->GetValue(), 1e-3f) << c;
    }
    // Two resets by mouse and two by key, each with its own capture.
    EXPECT_TRUE(counter->Pairs(4));
}

TEST_F(KnobTest, KeysStepByPositionsPagesAndFollowTheValueForPlusAndMinus)
{
    // Eleven positions over 0..10 make one step equal to 1, so the values below can be read as
    // step counts.
    Build(DataModel::Objects::eParamContinuous, 0, 10, 5, 2, 11);
    host.Move(kCX, kCY); // auto-focus
    // One message with a repeat count of 3 moves three steps: 2 + 3 = 5.
    host.KeyDown(VK_UP, 3);
    host.KeyUp(VK_UP);
    EXPECT_NEAR(5.0f, param->GetValue(), 1e-3f);
    EXPECT_TRUE(counter->Pairs(1));
    // Two key presses with no release between them share a capture, which ends at the release: 5 -
    // 2 = 3.
    host.KeyDown(VK_DOWN);
    host.KeyDown(VK_LEFT); // auto-repeat: still one gesture
    host.KeyUp(VK_LEFT);
    EXPECT_NEAR(3.0f, param->GetValue(), 1e-3f);
    EXPECT_TRUE(counter->Pairs(2));
    host.Key(VK_PRIOR); // 5 steps
    EXPECT_NEAR(8.0f, param->GetValue(), 1e-3f);
    host.Key(VK_NEXT);
    EXPECT_NEAR(3.0f, param->GetValue(), 1e-3f);
    host.Char('+');
    EXPECT_NEAR(4.0f, param->GetValue(), 1e-3f);
    EXPECT_TRUE(counter->Pairs(5));

    // Reversing separates the two kinds of key: plus and minus follow the value, while the arrows
    // follow the position.
    knob->GetControl().SetReverse(true);
    host.Char('+'); // the value goes up, the position down
    EXPECT_NEAR(5.0f, param->GetValue(), 1e-3f);
    host.Char('-');
    EXPECT_NEAR(4.0f, param->GetValue(), 1e-3f);
    host.Key(VK_UP); // the position goes up, the value down
    EXPECT_NEAR(3.0f, param->GetValue(), 1e-3f);
    EXPECT_TRUE(counter->Pairs(8));
}

TEST_F(KnobTest, AContinuousKeyStepIsOnePixelOfTheRangeAndAFinePixelWithShift)
{
    Build(DataModel::Objects::eParamContinuous, 0, 600, 0, 0, 2);
    // With the two positions that come from two frames, one step would be the whole range; -1
    // makes the step depend on pixels.
    knob->GetControl().SetPositionsCount(-1);
    host.Move(kCX, kCY);
    host.Key(VK_RIGHT);
    EXPECT_NEAR(10.0f, param->GetValue(), 1e-3f); // 600 / 60
    SetModifiers(true, false);
    host.Key(VK_RIGHT);
    EXPECT_NEAR(11.0f, param->GetValue(), 1e-3f); // 600 / 600
}

TEST_F(KnobTest, AListParameterStepsThroughItsPositions)
{
    Build(DataModel::Objects::eParamInteger, 0, 4, 0, 0, 5);
    host.Move(kCX, kCY);
    // The fifth notch finds the value at its maximum and must leave it there instead of wrapping
    // round.
    for (int expected : {1, 2, 3, 4, 4})
    {
        host.Wheel(kCX, kCY, 1);
        EXPECT_EQ(float(expected), param->GetValue());
        EXPECT_EQ(expected, ShownFrame());
    }
    host.Key(VK_DOWN);
    EXPECT_EQ(3.0f, param->GetValue());
    EXPECT_EQ(3, ShownFrame());
}

TEST_F(KnobTest, TheFrameShownIsTheNearestOfTheStripForAValue)
{
    for (bool horizontal : {false, true})
    {
        Build(DataModel::Objects::eParamContinuous, 0, 1, 0, 0, 5, horizontal);
        // The values sit on both sides of the switching points 0.125, 0.375 and 0.875. For example
        // 4 x 0.124 + 0.5 = 0.996 gives frame 0, and 4 x 0.126 + 0.5 = 1.004 gives frame 1.
        for (float v : {0.0f, 0.1f, 0.124f, 0.126f, 0.37f, 0.38f, 0.5f, 0.874f, 0.876f, 1.0f})
        {
            param->SetValue(v);
            // the binder's 5 positions, then frame = trunc(p x 4 + 0.5)
            const float p = std::trunc(4.0f * v + 0.5f) / 4.0f;
            EXPECT_EQ(int(std::trunc(p * 4.0f + 0.5f)), ShownFrame())
                << v << (horizontal ? " horizontal" : "");
        }
        // The next Build replaces the parameter, so the counter and the old knob that use it have
        // to go first, in this order.
        counter.reset();
        host.root->RemoveAllChildren();
    }
}

TEST_F(KnobTest, TwoFramesSwitchAtHalfTheRange)
{
    Build(DataModel::Objects::eParamContinuous, 0, 1, 0, 0, 2);
    // Without snapping the value reaches the drawing as it is, so the choice of frame is tested
    // alone: 0.49 + 0.5 truncates to 0, 0.5 + 0.5 to 1.
    knob->GetControl().SetPositionsCount(-1);
    param->SetValue(0.49f);
    EXPECT_EQ(0, ShownFrame());
    param->SetValue(0.5f);
    EXPECT_EQ(1, ShownFrame());
}

TEST_F(KnobTest, TheStripOfTheStateIsShown)
{
    Build(DataModel::Objects::eParamContinuous, 0, 1, 0, 0, 2);
    EXPECT_EQ(PushableWidget::eNormal, ShownState());
    host.Move(kCX, kCY); // hovered and focused: hover wins
    EXPECT_TRUE(knob->HasFocus());
    EXPECT_EQ(PushableWidget::eMouseOver, ShownState());
    host.LeftDown(kCX, kCY);
    EXPECT_EQ(PushableWidget::ePushed, ShownState());
    host.Move(kCX + 100, kCY + 100, true); // the pushed state stays outside
    EXPECT_EQ(PushableWidget::ePushed, ShownState());
    // Released outside, the knob is no longer hovered but still has the focus, so the focus strip
    // takes over.
    host.LeftUp(kCX + 100, kCY + 100);
    EXPECT_EQ(PushableWidget::eFocus, ShownState());
    // Disabled wins over the focus state shown a moment before.
    knob->SetEnabled(false);
    EXPECT_EQ(PushableWidget::eDisabled, ShownState());
}

TEST_F(KnobTest, AnImageCountOfZeroOrLessIsTakenAsOne)
{
    for (int count : {0, -3})
    {
        // The value 0.7 would pick the second of two frames, so frame 0 below shows that the count
        // really became one.
        Build(DataModel::Objects::eParamContinuous, 0, 1, 0, 0.7f, 2);
        CParamKnobGraphics& g = knob->GetKnobGraphics();
        g.SetFrameCount(count);
        EXPECT_EQ(1, g.GetFrameCount());
        EXPECT_EQ(1, g.GetDrawer().GetFrameCount());
        EXPECT_EQ(1, knob->GetControl().GetPositionsCount());
        g.UpdateSizeFromFrames();
        // The strip holds two frames one above the other, 40 x 80; with a count of one it is not
        // divided.
        EXPECT_EQ(Graphics::C2DSize(kFrame, 2 * kFrame), g.GetSize()) << "one frame: the whole strip";
        EXPECT_EQ(0, ShownFrame());
        counter.reset();
        host.root->RemoveAllChildren();
    }
}

TEST_F(KnobTest, DisablingOrHidingTheKnobInTheMiddleOfADragEndsTheCaptureOnce)
{
    for (int way : {0, 1})
    {
        Build(DataModel::Objects::eParamContinuous, 0, 100, 50, 20, 101);
        host.Move(kCX, kCY);
        host.LeftDown(kCX, kCY);
        // 6 / 60 of the range: 0.2 + 0.1 = 0.3.
        host.Move(kCX, kCY - 6, true);
        EXPECT_NEAR(30.0f, param->GetValue(), 1e-3f);
        if (way == 0)
            knob->SetEnabled(false);
        else
            knob->SetVisible(false);
        // The capture must end at once, before the button is released. The later move and release
        // must not change the value or end it a second time.
        EXPECT_EQ(1, counter->ends) << way;
        EXPECT_FALSE(param->IsCaptured());
        EXPECT_FALSE(knob->GetPushableState().IsPushed());
        host.Move(kCX, kCY - 30, true);
        host.LeftUp(kCX, kCY - 30);
        EXPECT_NEAR(30.0f, param->GetValue(), 1e-3f) << "the drag ended";
        EXPECT_TRUE(counter->Pairs(1)) << way;
        counter.reset();
        host.root->RemoveAllChildren();
    }
}

TEST_F(KnobTest, DestroyingTheKnobInTheMiddleOfADragEndsTheCapture)
{
    Build(DataModel::Objects::eParamContinuous, 0, 100, 50, 20, 101);
    // This counter hangs on the knob's control, which is about to be deleted, so one attached to
    // the parameter takes over.
    counter.reset();
    CCaptureCounter onParam(*param);
    host.Move(kCX, kCY);
    host.LeftDown(kCX, kCY);
    host.Move(kCX, kCY - 6, true);
    host.root->RemoveAllChildren(); // deletes the knob
    EXPECT_TRUE(onParam.Pairs(1));
    EXPECT_FALSE(param->IsCaptured());
    // The rest of the gesture arrives with no knob left; it must not open another capture on the
    // parameter.
    host.Move(kCX, kCY - 30, true);
    host.LeftUp(kCX, kCY - 30);
    EXPECT_TRUE(onParam.Pairs(1));
}

TEST_F(KnobTest, PostedMessagesThroughTheQueueDragTheKnob)
{
    Build(DataModel::Objects::eParamContinuous, 0, 100, 50, 20, 101);
    // The same gesture as a drag by hand, but passed through the message queue in order: hover,
    // press, move, release.
    host.Post(WM_MOUSEMOVE, 0, At(kCX, kCY));
    host.Post(WM_LBUTTONDOWN, MK_LBUTTON, At(kCX, kCY));
    host.Post(WM_MOUSEMOVE, MK_LBUTTON, At(kCX, kCY - 12));
    host.Post(WM_LBUTTONUP, 0, At(kCX, kCY - 12));
    EXPECT_NEAR(40.0f, param->GetValue(), 1e-3f); // 0.2 + 12 / 60
    EXPECT_TRUE(counter->Pairs(1));
}
