// The joystick, the XY pad and the zoom selector driven by real window
// messages; what the joystick and the selector draw is read back from DIB
// sections.

#include <gtest/gtest.h>

#include <memory>

#include "Orvel/DataModel/GUIWidgets/ImageParamJoystick_win32.h"
#include "Orvel/DataModel/GUIWidgets/ParamMouseCoordinates.h"
#include "Orvel/DataModel/GUIWidgets/XYZoomSelector_win32.h"
#include "Orvel/GUI/Window_win32.h"
#include "tests/Orvel/DataModel/GUIWidgets/WidgetTestSupport_win32.h"
#include "tests/Orvel/GUI/LightWidgetTestSupport.h"

using namespace Orvel;
using namespace Orvel::DataModel::GUIWidgets;
using namespace GUIWidgetsTesting;
using DataModel::Objects::CCaptureParam;
using DataModel::Objects::eParamContinuous;

namespace
{

// The green of every thumb picture; red 0x20, blue the state.
constexpr uint8_t kMark = 0x55;

// The box of the pixels with the green mark (x, y, width, height; empty: 0 x 0).
Core::C2DRectangle FindMark(const CRendering& picture)
{
    // The search starts with an inverted box: left and top at the far edges, right and bottom at
    // 0. A marked pixel then widens it. Right and bottom are exclusive, so a single mark at (3, 4)
    // gives left 3, right 4, top 4 and bottom 5, a box of 1 x 1.
    int left = picture.width, top = picture.height, right = 0, bottom = 0;
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x)
            if (((picture.At(x, y) >> 8) & 0xFF) == kMark)
            {
                left = std::min(left, x);
                top = std::min(top, y);
                right = std::max(right, x + 1);
                bottom = std::max(bottom, y + 1);
            }
    // A hit sets right to at least 1, so 0 means that no pixel matched. Without this return the
    // inverted start values would give a negative size.
    if (right == 0)
        return Core::C2DRectangle();
    return Core::C2DRectangle(left, top, right - left, bottom - top);
}

// ---- joystick ----------------------------------------------------------------

constexpr int kJX = 50; // the joystick's place in the root
constexpr int kJY = 20;
constexpr int kArea = 100; // 100 x 100, margins 10, thumb 20 x 20
// With margins of 10 and the default hot spot at half the thumb, also 10, the thumb's corner
// travels from 0 to 80.
constexpr int kThumb = 20;

// A joystick at (50, 20) over x, y and z (0 to 100, default 50), with a
// thumb per state.
class JoystickTest : public ::testing::Test
{
protected:
    JoystickTest()
    {
        // The arguments are minimum, maximum, default and value. z starts at 20, away from its
        // default 50, so that both a reset and an unwanted change of z can be seen.
        x = MakeParam(eParamContinuous, 0, 100, 50, 50);
        y = MakeParam(eParamContinuous, 0, 100, 50, 50);
        z = MakeParam(eParamContinuous, 0, 100, 50, 20);
        joystick = host.Add(new CGUIImageParamJoystick(x.get(), y.get(), z.get()), kJX, kJY);
        CImageJoystickGraphics& g = joystick->GetJoystickGraphics();
        for (int s = 0; s < PushableWidget::StateCount; ++s)
        {
            // The blue part carries the state's number, which lets DrawnState tell from a pixel
            // which image was drawn.
            auto thumb = MakeFilled(kThumb, kThumb, Code(0x20, kMark, uint8_t(s)));
            g.SetThumbImage(s, thumb.get(), nullptr);
        }
        g.SetSize(Graphics::C2DSize(kArea, kArea));
        g.SetHMargin(10);
        g.SetVMargin(10);
        // The counters are attached after the setup, so that they count only what a test does.
        xCaptures = std::make_unique<CCaptureCounter>(*x);
        yCaptures = std::make_unique<CCaptureCounter>(*y);
        zCaptures = std::make_unique<CCaptureCounter>(*z);
    }

    // Renders anew at each call, so the helpers built on it see the joystick's present state.
    CRendering Picture() { return CRendering(joystick->GetJoystickGraphics(), kArea, kArea); }
    // The thumb's place in the joystick as drawn.
    Core::C2DRectangle Thumb() { return FindMark(Picture()); }
    // The state whose image is drawn (blue), -1 without a thumb.
    int DrawnState()
    {
        const CRendering picture = Picture();
        const Core::C2DRectangle box = FindMark(picture);
        // The thumb is a single colour, so its top-left pixel can speak for the whole image.
        return box.IsEmpty() ? -1 : picture.Blue(box.x, box.y);
    }
    // The thumb's centre in the window.
    Core::C2DPoint ThumbCentre()
    {
        // The box is relative to the joystick, so the joystick's place is added to get coordinates
        // for mouse messages. With x and y at 50 this gives 50 + 40 + 10 = 100 and 20 + 40 + 10 =
        // 70.
        const Core::C2DRectangle box = Thumb();
        return Core::C2DPoint(kJX + box.x + box.width / 2, kJY + box.y + box.height / 2);
    }

    // Members are destroyed in reverse order: the counters first, then the host, and last the
    // parameters that the joystick and the counters were built on. Keep this order when adding
    // members.
    std::unique_ptr<CCaptureParam> x, y, z;
    CHost host;
    CGUIImageParamJoystick* joystick = nullptr;
    std::unique_ptr<CCaptureCounter> xCaptures, yCaptures, zCaptures;
};

} // namespace

TEST_F(JoystickTest, TheThumbIsDrawnWithItsHotSpotOnTheInnerArea)
{
    // The expected corner is position x 80 + margin 10 - hot spot 10. For y the position is turned
    // round first, since values grow upwards and pixel rows downwards.
    const struct
    {
        float x, y;
        Core::C2DRectangle expected;
    } cases[] = {
        // 0.5 x 80 + 10 - 10
        {50, 50, {40, 40, kThumb, kThumb}},
        // y = 1: the top edge at 0; y = 0: at 80
        {50, 100, {40, 0, kThumb, kThumb}},
        {50, 0, {40, 80, kThumb, kThumb}},
        {0, 50, {0, 40, kThumb, kThumb}},
        {100, 50, {80, 40, kThumb, kThumb}},
        // 0.25 x 80 = 20, (1 - 0.75) x 80 = 20
        {25, 75, {20, 20, kThumb, kThumb}},
    };
    for (const auto& c : cases)
    {
        x->SetValue(c.x);
        y->SetValue(c.y);
        EXPECT_EQ(c.expected, Thumb()) << c.x << ", " << c.y;
    }
    // the pixels around the thumb stay untouched (the background is the skin's)
    x->SetValue(50);
    y->SetValue(50);
    // The thumb covers 40 to 59 on both axes, so 39 and 60 are the first pixels outside it, and
    // (40, 40) and (59, 59) are opposite corners. The shift drops the blue part, which leaves red
    // 0x20 and green 0x55 whatever the state.
    const CRendering picture = Picture();
    EXPECT_EQ(0u, picture.At(39, 50));
    EXPECT_EQ(0u, picture.At(60, 50));
    EXPECT_EQ(0x2055u, picture.At(40, 40) >> 8);
    EXPECT_EQ(0x2055u, picture.At(59, 59) >> 8);
}

// The pixel range is the drag distance that takes a parameter from end to end. It must equal the
// thumb's travel, the size less both margins (100 - 2 x 10 = 80), or the thumb would not keep up
// with the pointer. Later changes of margin or size have to update it too.
TEST_F(JoystickTest, TheMarginsGiveTheDragAndKeyRanges)
{
    EXPECT_EQ(80.0f, joystick->GetMouseControl().GetXPixelRange());
    EXPECT_EQ(80.0f, joystick->GetMouseControl().GetYPixelRange());
    EXPECT_EQ(80.0f, joystick->GetKeyboardControl().GetXKeyRange());
    EXPECT_EQ(80.0f, joystick->GetKeyboardControl().GetYKeyRange());
    // the wheel and z keep 40
    EXPECT_EQ(40.0f, joystick->GetMouseControl().GetWheelRange());
    EXPECT_EQ(40.0f, joystick->GetKeyboardControl().GetZKeyRange());
    x->SetValue(100);
    EXPECT_EQ(80, Thumb().x);
    joystick->GetJoystickGraphics().SetHMargin(20);
    EXPECT_EQ(60.0f, joystick->GetMouseControl().GetXPixelRange());
    EXPECT_EQ(60.0f, joystick->GetKeyboardControl().GetXKeyRange());
    EXPECT_EQ(80.0f, joystick->GetMouseControl().GetYPixelRange());
    // 60 + 20 - 10
    EXPECT_EQ(70, Thumb().x);
    joystick->GetJoystickGraphics().SetVMargin(30);
    EXPECT_EQ(40.0f, joystick->GetMouseControl().GetYPixelRange());
    // a new size counts as well
    joystick->GetJoystickGraphics().SetSize(Graphics::C2DSize(140, 100));
    // 140 - 2 x 20 = 100: the horizontal margin set above still applies to the new width.
    EXPECT_EQ(100.0f, joystick->GetMouseControl().GetXPixelRange());
}

TEST_F(JoystickTest, ADragMovesTheThumbWithThePointerInOneCapturePerAxis)
{
    const Core::C2DPoint start = ThumbCentre();
    EXPECT_EQ(Core::C2DPoint(kJX + 50, kJY + 50), start);
    host.Move(start.x, start.y);
    host.LeftDown(start.x, start.y);
    for (int i = 1; i <= 4; ++i)
        host.Move(start.x + 5 * i, start.y - 5 * i / 2, true);
    // Integer division makes the vertical steps 2, 5, 7 and 10, so the last move already stands on
    // the release point. On the range of 80, 20 pixels are a quarter, or 25 units, and 10 pixels
    // an eighth, or 12.5. The thumb's corner then lies at 0.75 x 80 = 60 and (1 - 0.625) x 80 =
    // 30.
    host.LeftUp(start.x + 20, start.y - 10);
    // 20 and 10 pixels over the range of 80
    EXPECT_NEAR(75.0f, x->GetValue(), 1e-3f);
    EXPECT_NEAR(62.5f, y->GetValue(), 1e-3f);
    EXPECT_EQ(20.0f, z->GetValue());
    EXPECT_EQ(Core::C2DRectangle(60, 30, kThumb, kThumb), Thumb());
    EXPECT_TRUE(xCaptures->Pairs(1));
    EXPECT_TRUE(yCaptures->Pairs(1));
    EXPECT_TRUE(zCaptures->Pairs(0));
}

// The thumb covers 40 to 59 on both axes, so the presses at 5 and 90 miss it. The area around the
// thumb takes neither a drag nor a reset, and the drag is not picked up later.
TEST_F(JoystickTest, AGestureBesideTheThumbDoesNotReachTheJoystick)
{
    host.Move(kJX + 5, kJY + 5);
    host.LeftDown(kJX + 5, kJY + 5);
    host.Move(kJX + 30, kJY + 30, true);
    host.LeftUp(kJX + 30, kJY + 30);
    host.RightClick(kJX + 90, kJY + 90);
    EXPECT_EQ(50.0f, x->GetValue());
    EXPECT_EQ(50.0f, y->GetValue());
    EXPECT_EQ(20.0f, z->GetValue());
    EXPECT_TRUE(xCaptures->Pairs(0));
    EXPECT_TRUE(zCaptures->Pairs(0));
}

TEST_F(JoystickTest, KeysStepTheInnerRangeAndTheWheelStepsZ)
{
    const Core::C2DPoint c = ThumbCentre();
    // The click also opens and closes a capture on x and y without moving them, which is the first
    // of the two pairs counted at the end.
    host.Click(c.x, c.y); // takes the focus
    host.Key(VK_RIGHT);
    // The two repeats make two steps of 1.25 but share one capture, so y gains 2.5 and a single
    // pair.
    host.Key(VK_UP, 2);
    // one step is 1 / 80 of the range
    EXPECT_NEAR(51.25f, x->GetValue(), 1e-3f);
    EXPECT_NEAR(52.5f, y->GetValue(), 1e-3f);
    host.Wheel(c.x, c.y, 1);
    // z: 1 / 40
    EXPECT_NEAR(22.5f, z->GetValue(), 1e-3f);
    EXPECT_TRUE(xCaptures->Pairs(1 + 1)); // the click and the key
    EXPECT_TRUE(yCaptures->Pairs(1 + 1));
    EXPECT_TRUE(zCaptures->Pairs(1));
}

TEST_F(JoystickTest, ARightClickOrAltClickResetsTheThreeInOneCaptureEach)
{
    z->SetValue(80);
    x->SetValue(10);
    Core::C2DPoint c = ThumbCentre();
    host.RightClick(c.x, c.y);
    EXPECT_EQ(50.0f, x->GetValue());
    EXPECT_EQ(50.0f, y->GetValue());
    EXPECT_EQ(50.0f, z->GetValue());
    EXPECT_TRUE(xCaptures->Pairs(1));
    // y was at its default already and still gets its pair: the gesture treats the three
    // parameters alike.
    EXPECT_TRUE(yCaptures->Pairs(1));
    EXPECT_TRUE(zCaptures->Pairs(1));
    x->SetValue(90);
    z->SetValue(0);
    // With x at 90 the thumb's corner is at 0.9 x 80 = 72, so the centre has to be found again; a
    // press at the old place, where x was 10, would miss the thumb.
    c = ThumbCentre();
    SetModifiers(false, true);
    host.Click(c.x, c.y);
    SetModifiers(false, false);
    EXPECT_EQ(50.0f, x->GetValue());
    EXPECT_EQ(50.0f, z->GetValue());
    EXPECT_TRUE(xCaptures->Pairs(2));
    EXPECT_TRUE(zCaptures->Pairs(2));
    EXPECT_FALSE(x->IsCaptured());
}

TEST_F(JoystickTest, TheImageOfTheWidgetStateIsDrawnButNeverThePushedOne)
{
    EXPECT_EQ(PushableWidget::eNormal, DrawnState());
    const Core::C2DPoint c = ThumbCentre();
    host.Move(c.x, c.y);
    EXPECT_EQ(PushableWidget::eMouseOver, DrawnState());
    host.LeftDown(c.x, c.y);
    host.Move(c.x + 2, c.y, true);
    EXPECT_EQ(PushableWidget::eMouseOver, DrawnState()) << "no control sets the pushed flag";
    host.LeftUp(c.x + 2, c.y);
    // The pointer is still over the thumb, so this also shows that the disabled state goes before
    // mouse-over.
    joystick->SetEnabled(false);
    EXPECT_EQ(PushableWidget::eDisabled, DrawnState());
}

TEST_F(JoystickTest, DisablingTheJoystickDuringADragEndsItsCaptures)
{
    const Core::C2DPoint c = ThumbCentre();
    host.Move(c.x, c.y);
    host.LeftDown(c.x, c.y);
    host.Move(c.x + 8, c.y, true);
    EXPECT_TRUE(x->IsCaptured());
    // Disabling has to end the captures itself instead of leaving them to the release. The single
    // pairs below show that the later release does not end them a second time.
    joystick->SetEnabled(false);
    EXPECT_FALSE(x->IsCaptured());
    EXPECT_FALSE(y->IsCaptured());
    host.LeftUp(c.x + 8, c.y);
    EXPECT_TRUE(xCaptures->Pairs(1));
    EXPECT_TRUE(yCaptures->Pairs(1));
}

TEST_F(JoystickTest, ADoubleClickOnTheThumbAndEOpenTheFineEditDialogOfZUnlessSwitchedOff)
{
    const Core::C2DPoint c = ThumbCentre();
    host.Move(c.x, c.y);
    host.Send(WM_LBUTTONDBLCLK, MK_LBUTTON, At(c.x, c.y));
    host.LeftUp(c.x, c.y);
    CGUISysParamFineEditDialog* dialog = joystick->GetMouseFineEditOpener().GetDialog();
    ASSERT_NE(nullptr, dialog);
    ASSERT_TRUE(dialog->IsCreated());
    POINT click = {c.x, c.y};
    // Window positions are in screen coordinates, so the client point of the click is converted
    // before it is compared with the dialog's corner.
    ClientToScreen(host.window, &click);
    EXPECT_EQ(Core::C2DPoint(click.x, click.y), GUI::GetWindowPosition(dialog->GetHandle()));
    joystick->GetMouseFineEditOpener().Close();

    // "E" at the centre of the joystick's area (not of the thumb)
    x->SetValue(0);
    ::SetForegroundWindow(host.top);
    ::SetFocus(host.window);
    joystick->SetFocus(true);
    host.Char('e');
    CGUISysParamFineEditDialog* keyed = joystick->GetKeyboardFineEditOpener().GetDialog();
    ASSERT_NE(nullptr, keyed);
    // Setting x to 0 moved the thumb to the left edge, with its centre at (60, 70) in the window.
    // The centre of the area is (100, 70), so the check can tell the two apart.
    POINT centre = {kJX + kArea / 2, kJY + kArea / 2};
    ClientToScreen(host.window, &centre);
    EXPECT_EQ(Core::C2DPoint(centre.x, centre.y), GUI::GetWindowPosition(keyed->GetHandle()));
    joystick->GetKeyboardFineEditOpener().Close();

    joystick->DisableFineEdit();
    ::SetForegroundWindow(host.top);
    ::SetFocus(host.window);
    joystick->SetFocus(true);
    host.Char('E');
    const Core::C2DPoint d = ThumbCentre();
    host.Send(WM_LBUTTONDBLCLK, MK_LBUTTON, At(d.x, d.y));
    host.LeftUp(d.x, d.y);
    // Both openers had a dialog earlier in this test, so null here also shows that none of those
    // is still handed out.
    EXPECT_EQ(nullptr, joystick->GetMouseFineEditOpener().GetDialog());
    EXPECT_EQ(nullptr, joystick->GetKeyboardFineEditOpener().GetDialog());
}

TEST_F(JoystickTest, AZWithASinglePositionIsNotMovedByTheWheelOrTheKeys)
{
    // A single position leaves no step to move by, so three wheel notches and the plus key must
    // keep z at its value and leave no capture open.
    joystick->GetZControl().SetPositionsCount(1);
    const float before = z->GetValue();
    const Core::C2DPoint c = ThumbCentre();
    host.Click(c.x, c.y);
    host.Wheel(c.x, c.y, 3);
    host.Char('+');
    EXPECT_EQ(before, z->GetValue());
    EXPECT_FALSE(z->IsCaptured());
}

TEST(JoystickGraphics, WithoutANormalImageTheThumbHasNoSizeAndAMissingStateImageDrawsAndHitsNothing)
{
    auto x = MakeParam(eParamContinuous, 0, 1, 0, 0.5f);
    auto y = MakeParam(eParamContinuous, 0, 1, 0, 0.5f);
    auto z = MakeParam(eParamContinuous, 0, 1, 0, 0.5f);
    CGUIImageParamJoystick joystick(x.get(), y.get(), z.get());
    CImageJoystickGraphics& g = joystick.GetJoystickGraphics();
    g.SetSize(Graphics::C2DSize(100, 100));
    auto hover = MakeFilled(20, 20, Code(0x20, kMark, 3));
    g.SetThumbImage(PushableWidget::eMouseOver, hover.get(), nullptr);
    // The thumb's size comes from the normal image alone; the 20 x 20 hover image does not count.
    // Half of size 0 makes the default hot spot 0 as well, so the position is the middle of the
    // area itself.
    EXPECT_EQ(Graphics::C2DSize(0, 0), g.GetThumbSize());
    EXPECT_EQ(Core::C2DPoint(50, 50), g.ComputeThumbPosition()) << "hot spot 0";
    EXPECT_TRUE(FindMark(CRendering(g, 100, 100)).IsEmpty());
    EXPECT_FALSE(g.HitTest(Core::C2DPoint(50, 50)));
    // a normal image, but the hover state has none now
    auto normal = MakeFilled(30, 10, Code(0x20, kMark, 1));
    g.SetThumbImage(PushableWidget::eNormal, normal.get(), nullptr);
    g.SetThumbImage(PushableWidget::eMouseOver, nullptr, nullptr);
    // Half of 30 x 10 puts the hot spot at (15, 5). The thumb covers columns 35 to 64 and rows 45
    // to 54, so the hit tests below try its first and last pixel and the columns just beyond them.
    EXPECT_EQ(Core::C2DPoint(50 - 15, 50 - 5), g.ComputeThumbPosition());
    EXPECT_TRUE(g.HitTest(Core::C2DPoint(35, 45)));
    EXPECT_TRUE(g.HitTest(Core::C2DPoint(64, 54)));
    EXPECT_FALSE(g.HitTest(Core::C2DPoint(65, 54)));
    EXPECT_FALSE(g.HitTest(Core::C2DPoint(34, 45)));
    EXPECT_EQ(Core::C2DRectangle(35, 45, 30, 10), FindMark(CRendering(g, 100, 100)));
}

// ---- XY pad ------------------------------------------------------------------

// The light widgets' router gives a widget the pointer only strictly right
// of its left column and below its top row: the tests move over the other
// pixels and hand the edges to the pad's mouse target themselves.
TEST(XYPadTest, ThePadFollowsThePointerWithoutClicksOrCaptures)
{
    auto x = MakeParam(eParamContinuous, 0, 100, 50, 50);
    auto y = MakeParam(eParamContinuous, 0, 100, 50, 50);
    CCaptureCounter xCaptures(*x), yCaptures(*y);
    CHost host;
    auto* pad = host.Add(new CGUIParamMouseCoordinates(x.get(), y.get()), 10, 10);
    EXPECT_EQ(Graphics::C2DSize(1, 1), pad->GetSize());
    // 101 pixels make 100 steps, so one pixel is one unit of the parameters' range. With the pad
    // at (10, 10), the window point (35, 85) is pad pixel (25, 75), which gives x = 25 and y = 100
    // - 75 = 25.
    pad->GetGraphics().SetSize(Graphics::C2DSize(101, 101));
    host.Move(60, 60); // enters
    host.Move(110, 110);
    // the bottom-right pixel (100, 100)
    EXPECT_EQ(100.0f, x->GetValue());
    EXPECT_EQ(0.0f, y->GetValue());
    host.Move(35, 85);
    EXPECT_NEAR(25.0f, x->GetValue(), 1e-3f);
    EXPECT_NEAR(25.0f, y->GetValue(), 1e-3f);
    host.Move(11, 11);
    EXPECT_NEAR(1.0f, x->GetValue(), 1e-3f);
    EXPECT_NEAR(99.0f, y->GetValue(), 1e-3f);
    // outside the pad nothing changes
    host.Move(200, 150);
    EXPECT_NEAR(1.0f, x->GetValue(), 1e-3f);
    // with a button held down it follows as well
    host.Move(60, 60);
    host.LeftDown(60, 60);
    host.Move(85, 35, true);
    host.LeftUp(85, 35);
    EXPECT_NEAR(75.0f, x->GetValue(), 1e-3f);
    EXPECT_NEAR(75.0f, y->GetValue(), 1e-3f);
    // Following the pointer sets the values without opening a capture, even while the button is
    // held.
    EXPECT_TRUE(xCaptures.Pairs(0));
    EXPECT_TRUE(yCaptures.Pairs(0));
}

TEST(XYPadTest, TheCornersGiveZeroAndOneAndOutsideNothingChanges)
{
    auto x = MakeParam(eParamContinuous, 0, 100, 50, 50);
    auto y = MakeParam(eParamContinuous, 0, 100, 50, 50);
    CGUIParamMouseCoordinates pad(x.get(), y.get());
    pad.GetGraphics().SetSize(Graphics::C2DSize(101, 101));
    const auto move = [&](int px, int py)
    { pad.GetMouseTarget().OnMouseMove(GUI::Testing::CMouseAt(WM_MOUSEMOVE, px, py)); };
    move(0, 100);
    EXPECT_EQ(0.0f, x->GetValue());
    EXPECT_EQ(0.0f, y->GetValue());
    move(100, 0);
    EXPECT_EQ(100.0f, x->GetValue());
    EXPECT_EQ(100.0f, y->GetValue());
    // One coordinate of each point is outside, while the other, 50, would set its parameter to 50.
    // Both must stay at 100, so a point outside on one axis moves neither.
    for (const Core::C2DPoint outside :
         {Core::C2DPoint(101, 50), Core::C2DPoint(-1, 50), Core::C2DPoint(50, 101), Core::C2DPoint(50, -1)})
    {
        move(outside.x, outside.y);
        EXPECT_EQ(100.0f, x->GetValue());
        EXPECT_EQ(100.0f, y->GetValue());
    }
}

// A position is the pixel divided by the extent less one, which is 0 for a single pixel. That axis
// is left alone while the other is still set: pixel 50 of 51 gives y = 1 - 50 / 50 = 0, and y
// keeps this 0 when the pad becomes one row high.
TEST(XYPadTest, AnAxisOfOnePixelIsNeverSet)
{
    auto x = MakeParam(eParamContinuous, 0, 100, 50, 50);
    auto y = MakeParam(eParamContinuous, 0, 100, 50, 50);
    CGUIParamMouseCoordinates pad(x.get(), y.get());
    pad.GetGraphics().SetSize(Graphics::C2DSize(1, 51));
    pad.GetMouseTarget().OnMouseMove(GUI::Testing::CMouseAt(WM_MOUSEMOVE, 0, 50));
    EXPECT_EQ(50.0f, x->GetValue());
    EXPECT_EQ(0.0f, y->GetValue());
    pad.GetGraphics().SetSize(Graphics::C2DSize(51, 1));
    pad.GetMouseTarget().OnMouseMove(GUI::Testing::CMouseAt(WM_MOUSEMOVE, 25, 0));
    EXPECT_EQ(50.0f, x->GetValue());
    EXPECT_EQ(0.0f, y->GetValue());
}

// ---- zoom selector -------------------------------------------------------------

namespace
{

constexpr int kZX = 5; // the selector's place in the root; 201 x 101
constexpr int kZY = 5;

// A zoom selector at (5, 5) over x and y (0 to 1), x and y zoom (1 to 100,
// default 1) and x and y offsets (-1 to 1, default 0).
class ZoomSelectorTest : public ::testing::Test
{
protected:
    ZoomSelectorTest()
    {
        x = MakeParam(eParamContinuous, 0, 1, 0, 0);
        y = MakeParam(eParamContinuous, 0, 1, 0, 0);
        xZoom = MakeParam(eParamContinuous, 1, 100, 1, 1);
        yZoom = MakeParam(eParamContinuous, 1, 100, 1, 1);
        xOffset = MakeParam(eParamContinuous, -1, 1, 0, 0);
        yOffset = MakeParam(eParamContinuous, -1, 1, 0, 0);
        selector = host.Add(
            new CGUIXYZoomSelector(x.get(), y.get(), xZoom.get(), xOffset.get(), yZoom.get(), yOffset.get()),
            kZX, kZY);
        // These extents make 200 and 100 steps, so pixels turn into round fractions: column 50 is
        // 0.25 and row 25, counted from the top, is 0.75.
        selector->GetGraphics().SetSize(Graphics::C2DSize(201, 101));
        // ExpectZoomCaptures relies on this order: the first four counters belong to the zoom and
        // offset parameters, the last two to x and y.
        for (CCaptureParam* p : {xZoom.get(), yZoom.get(), xOffset.get(), yOffset.get(), x.get(), y.get()})
            captures.push_back(std::make_unique<CCaptureCounter>(*p));
    }

    // A left drag between two points of the selector.
    void Select(int x0, int y0, int x1, int y1)
    {
        // The move brings the pointer over the selector before the press, as a real mouse would.
        // The drag steps multiply before they divide, so the third lands exactly on the end point,
        // where the button is released.
        host.Move(kZX + x0, kZY + y0);
        host.LeftDown(kZX + x0, kZY + y0);
        for (int i = 1; i <= 3; ++i)
            host.Move(kZX + x0 + (x1 - x0) * i / 3, kZY + y0 + (y1 - y0) * i / 3, true);
        host.LeftUp(kZX + x1, kZY + y1);
    }
    // Every zoom and offset parameter captured n times, x and y never.
    void ExpectZoomCaptures(int n)
    {
        // The counters run from the start of the test, so n is the total of the gestures so far,
        // not the number since the last call.
        for (int i = 0; i < 4; ++i)
            EXPECT_TRUE(captures[size_t(i)]->Pairs(n)) << "parameter " << i;
        EXPECT_TRUE(captures[4]->Pairs(0));
        EXPECT_TRUE(captures[5]->Pairs(0));
    }

    std::unique_ptr<CCaptureParam> x, y, xZoom, yZoom, xOffset, yOffset;
    CHost host;
    CGUIXYZoomSelector* selector = nullptr;
    std::vector<std::unique_ptr<CCaptureCounter>> captures;
};

} // namespace

TEST_F(ZoomSelectorTest, TheSelectedRectangleBecomesTheView)
{
    // the top-left 100 x 50, dragged from its bottom-right pixel (the router
    // gives the pad's corner pixel to no widget, but the release reaches the
    // pad that holds the capture)
    Select(99, 49, 0, 0);
    // 201 / 100 and 101 / 50; offsets (2.01 x 0.25 - 0.5) / 1.01 and (2.02 x 0.75 - 0.5) / 1.02
    EXPECT_NEAR(2.01f, xZoom->GetValue(), 1e-5f);
    EXPECT_NEAR(2.02f, yZoom->GetValue(), 1e-5f);
    EXPECT_NEAR(0.00248f, xOffset->GetValue(), 1e-5f);
    // Rows count downwards and positions upwards, so a selection centred on row 25 has its centre
    // at 1 - 25 / 100 = 0.75. The offset comes close to 1, the value at which the view touches the
    // top of the range.
    EXPECT_NEAR(0.99510f, yOffset->GetValue(), 1e-5f);
    ExpectZoomCaptures(1);
    EXPECT_FALSE(xZoom->IsCaptured());
}

TEST_F(ZoomSelectorTest, DraggingEitherWayGivesTheSameViewAndTheEdgesClamp)
{
    // (10, 10) to (109, 59): 100 x 50 centred on (60, 35)
    const float zx = 2.01f, zy = 2.02f;
    // At zoom z the view starts at (z - 1) x offset / z and is 1 / z wide. Putting its middle on
    // the centre u and solving for the offset gives (z x u - 0.5) / (z - 1). For u = 0.3 and z =
    // 2.01 that is 0.103 / 1.01, about 0.102.
    const float ox = (zx * 60.0f / 200.0f - 0.5f) / (zx - 1.0f);
    const float oy = (zy * (1.0f - 35.0f / 100.0f) - 0.5f) / (zy - 1.0f);
    for (bool leftToRight : {true, false})
    {
        // A selection starts from the present view, so the zooms go back to 1 before the next
        // drag. The offsets can stay as they are: at zoom 1 the view is the full range whatever
        // the offset.
        xZoom->SetValue(1);
        yZoom->SetValue(1);
        if (leftToRight)
            Select(10, 10, 109, 59);
        else
            Select(109, 59, 10, 10);
        EXPECT_NEAR(zx, xZoom->GetValue(), 1e-5f) << leftToRight;
        EXPECT_NEAR(zy, yZoom->GetValue(), 1e-5f) << leftToRight;
        EXPECT_NEAR(ox, xOffset->GetValue(), 1e-5f) << leftToRight;
        EXPECT_NEAR(oy, yOffset->GetValue(), 1e-5f) << leftToRight;
    }
    xZoom->SetValue(1);
    yZoom->SetValue(1);
    // beyond the right and the bottom edge: clamped to pixels 200 and 100,
    // so the right half (101 of 201 pixels) over the whole height
    Select(100, 1, 290, 190);
    // Columns 100 to 200 are 101 pixels and rows 1 to 100 are 100, hence the factors 201 / 101 and
    // 101 / 100.
    const float z = 201.0f / 101.0f;
    EXPECT_NEAR(z, xZoom->GetValue(), 1e-5f);
    EXPECT_NEAR(101.0f / 100.0f, yZoom->GetValue(), 1e-5f);
    // the centre 150.5 / 200 asks for an offset of 1.0075, which the
    // parameter limits to its maximum
    EXPECT_GT((z * 150.5f / 200.0f - 0.5f) / (z - 1.0f), 1.0f);
    // The check above makes sure that the unlimited offset is greater than 1, so exactly 1 here is
    // the result of the limit.
    EXPECT_EQ(1.0f, xOffset->GetValue());
    ExpectZoomCaptures(3);
}

TEST_F(ZoomSelectorTest, TheOutlineShowsTheSelectionOnlyWhileSelecting)
{
    selector->GetSelectorGraphics().SetColor(Graphics::CRGBColor(255, 0, 0));
    host.Move(kZX + 10, kZY + 20);
    host.LeftDown(kZX + 10, kZY + 20);
    host.Move(kZX + 59, kZY + 44, true);
    EXPECT_TRUE(selector->GetMouseControl().IsSelecting());
    // Both end pixels belong to the selection: 59 - 10 + 1 = 50 columns and 44 - 20 + 1 = 25 rows.
    EXPECT_EQ(Core::C2DRectangle(10, 20, 50, 25), selector->GetSelectorGraphics().GetSelection());
    {
        const CRendering picture(selector->GetSelectorGraphics(), 201, 101);
        EXPECT_EQ(0xFF0000u, picture.At(10, 20));
        EXPECT_EQ(0xFF0000u, picture.At(30, 20));
        EXPECT_EQ(0xFF0000u, picture.At(10, 40));
        EXPECT_EQ(0u, picture.At(30, 30)) << "an outline";
        // This point and the next lie on the outline's top row, one before column 10 and one after
        // column 59, so a line drawn too long shows here.
        EXPECT_EQ(0u, picture.At(9, 20));
        EXPECT_EQ(0u, picture.At(70, 20));
    }
    // the pointer moves the selection back over the anchor
    host.Move(kZX + 0, kZY + 5, true);
    // The anchor pixel (10, 20) stays part of the selection: columns 0 to 10 are 11 and rows 5 to
    // 20 are 16.
    EXPECT_EQ(Core::C2DRectangle(0, 5, 11, 16), selector->GetSelectorGraphics().GetSelection());
    host.LeftUp(kZX + 0, kZY + 5);
    EXPECT_FALSE(selector->GetMouseControl().IsSelecting());
    EXPECT_TRUE(selector->GetSelectorGraphics().GetSelection().IsEmpty());
    const CRendering after(selector->GetSelectorGraphics(), 201, 101);
    // ASSERT stops at the first wrong pixel instead of reporting up to 201 x 101 of them.
    for (uint32_t pixel : after.pixels)
        ASSERT_EQ(0u, pixel);
}

TEST_F(ZoomSelectorTest, ARightClickResetsTheZoomInOneCapturePerParameter)
{
    // Zooms in first, so that there is something to reset; this is also the first of the two pairs
    // counted at the end.
    Select(99, 49, 0, 0);
    const Core::C2DPoint c(kZX + 100, kZY + 50);
    host.Move(c.x, c.y);
    host.Send(WM_RBUTTONDOWN, MK_RBUTTON, At(c.x, c.y));
    EXPECT_TRUE(xZoom->IsCaptured());
    EXPECT_NEAR(2.01f, xZoom->GetValue(), 1e-5f) << "the reset comes with the release";
    host.Send(WM_RBUTTONUP, 0, At(c.x, c.y));
    EXPECT_EQ(1.0f, xZoom->GetValue());
    EXPECT_EQ(1.0f, yZoom->GetValue());
    EXPECT_EQ(0.0f, xOffset->GetValue());
    EXPECT_EQ(0.0f, yOffset->GetValue());
    ExpectZoomCaptures(2);
}

TEST_F(ZoomSelectorTest, AltClickResetsTheZoomAndStartsNoSelection)
{
    // Columns 50 to 149 are centred on 100 and rows 25 to 74 on 50, so both centres are 0.5. The
    // horizontal offset is (2.01 x 0.5 - 0.5) / 1.01 = 0.5.
    Select(50, 25, 149, 74);
    // a centred selection: offsets 0.5
    EXPECT_NEAR(0.5f, xOffset->GetValue(), 1e-5f);
    EXPECT_NEAR(0.5f, yOffset->GetValue(), 1e-5f);
    SetModifiers(false, true);
    host.Move(kZX + 30, kZY + 30);
    host.LeftDown(kZX + 30, kZY + 30);
    EXPECT_FALSE(selector->GetMouseControl().IsSelecting());
    EXPECT_TRUE(selector->GetSelectorGraphics().GetSelection().IsEmpty());
    // The drag that follows the Alt press must not begin a selection late; the total of two pairs,
    // one for the earlier drag and one for the reset, confirms it.
    host.Move(kZX + 80, kZY + 60, true);
    host.LeftUp(kZX + 80, kZY + 60);
    SetModifiers(false, false);
    EXPECT_EQ(1.0f, xZoom->GetValue());
    EXPECT_EQ(1.0f, yZoom->GetValue());
    EXPECT_EQ(0.0f, xOffset->GetValue());
    EXPECT_EQ(0.0f, yOffset->GetValue());
    ExpectZoomCaptures(2);
}

// The drag asks for 2.01, but the maximum of 1.5 limits it. The zoom therefore has to be written
// and read back before the offset is worked out: taken from 2.01 the offset would be about
// 0.00248, which does not centre the view at zoom 1.5. The y axis is not limited and gets its
// usual result.
TEST_F(ZoomSelectorTest, TheOffsetsCentreOnTheZoomTheParametersTook)
{
    xZoom->GetOwnInfo().SetMax(1.5f);
    Select(99, 49, 0, 0);
    EXPECT_EQ(1.5f, xZoom->GetValue());
    // (1.5 x 0.25 - 0.5) / 0.5
    EXPECT_NEAR(-0.25f, xOffset->GetValue(), 1e-5f);
    EXPECT_NEAR(0.99510f, yOffset->GetValue(), 1e-5f);
}

// A selection multiplies the zoom already in force, and its centre is looked up in the present
// view. Here the zoom becomes about 3.98 and the centre about 0.626, which gives an offset near
// 0.669. Counted from the full range, the same drag would give a zoom of only 1.99.
TEST_F(ZoomSelectorTest, TheSelectionStartsFromTheViewTheBindersCarry)
{
    // the x axis shows [0.5, 1] (zoom 2, offset 1): the left half of the pad is [0.5, 0.75]
    selector->GetXControl().SetZoom(2.0f);
    selector->GetXControl().SetOffset(1.0f);
    Select(100, 100, 0, 0);
    // 2 x 201 / 101; centre ((0 + 101) / 2 / 200 + 1) / 2
    const float z = 2.0f * 201.0f / 101.0f;
    const float u = (50.5f / 200.0f + 1.0f) / 2.0f;
    EXPECT_NEAR(z, xZoom->GetValue(), 1e-4f);
    EXPECT_NEAR((z * u - 0.5f) / (z - 1.0f), xOffset->GetValue(), 1e-5f);
    // The drag covers rows 0 to 100, the whole height, so the vertical factor is 101 / 101 = 1.
    EXPECT_EQ(1.0f, yZoom->GetValue());
}

// Column 50 of 200 steps is 0.25, and row 75 of 100 is 1 - 0.75 = 0.25. The pointer is still
// reported while a selection is being dragged, and the final count shows that x and y are not
// captured even then.
TEST_F(ZoomSelectorTest, MovesReportThePointerAsTheXYPadDoes)
{
    host.Move(kZX + 100, kZY + 50); // enters
    host.Move(kZX + 50, kZY + 75);
    EXPECT_NEAR(0.25f, x->GetValue(), 1e-5f);
    EXPECT_NEAR(0.25f, y->GetValue(), 1e-5f);
    host.LeftDown(kZX + 50, kZY + 75);
    host.Move(kZX + 150, kZY + 25, true);
    EXPECT_NEAR(0.75f, x->GetValue(), 1e-5f);
    EXPECT_NEAR(0.75f, y->GetValue(), 1e-5f);
    host.LeftUp(kZX + 150, kZY + 25);
    ExpectZoomCaptures(1);
}

TEST_F(ZoomSelectorTest, APadBelowTwoPixelsNeverZoomsAndDisablingEndsTheSelection)
{
    // a pad of 1 x 101 pixels (its only column never gets the pointer: the
    // press goes to its mouse target)
    selector->GetGraphics().SetSize(Graphics::C2DSize(1, 101));
    // Rows 10 to 60 would be a usable selection on the 101-pixel axis, yet neither zoom may change
    // when the other axis has fewer than two pixels. The gesture still opens and closes one
    // capture for each zoom and offset parameter.
    selector->GetMouseTarget().OnLeftButtonDown(GUI::Testing::CMouseAt(WM_LBUTTONDOWN, 0, 10, MK_LBUTTON));
    selector->GetMouseTarget().OnMouseDrag(GUI::Testing::CMouseAt(WM_MOUSEMOVE, 0, 60, MK_LBUTTON));
    selector->GetMouseTarget().OnLeftButtonUp(GUI::Testing::CMouseAt(WM_LBUTTONUP, 0, 60));
    EXPECT_EQ(1.0f, xZoom->GetValue());
    EXPECT_EQ(1.0f, yZoom->GetValue());
    ExpectZoomCaptures(1);
    selector->GetGraphics().SetSize(Graphics::C2DSize(201, 101));
    host.Move(kZX + 10, kZY + 10);
    host.LeftDown(kZX + 10, kZY + 10);
    host.Move(kZX + 60, kZY + 60, true);
    // Disabled with the button down, the selector drops the selection and ends its captures
    // without zooming. The release afterwards must find nothing left to finish, which the total of
    // two pairs confirms.
    selector->SetEnabled(false);
    EXPECT_FALSE(xZoom->IsCaptured());
    EXPECT_TRUE(selector->GetSelectorGraphics().GetSelection().IsEmpty());
    host.LeftUp(kZX + 60, kZY + 60);
    EXPECT_EQ(1.0f, xZoom->GetValue()) << "no zoom";
    ExpectZoomCaptures(2);
}
