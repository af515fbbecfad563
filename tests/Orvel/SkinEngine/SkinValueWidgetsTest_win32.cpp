// Knobs, sliders, meters, buttons and switches built from skin files written
// by the tests, driven by real window messages; what they draw is read back
// from a DIB section.

#include <gtest/gtest.h>

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Orvel/Core/Command.h"
#include "Orvel/CoreUtilities/MemMessageLog.h"
#include "Orvel/DataModel/Objects/CaptureParam.h"
#include "Orvel/GUI/WidgetAdapter_win32.h"
#include "Orvel/Serialization/HistoryManager.h"
#include "Orvel/SkinEngine/ConnectCommands.h"
#include "Orvel/SkinEngine/GUISkinWindow_win32.h"
#include "Orvel/SkinEngine/ParseReport.h"
#include "Orvel/SkinEngine/SkinModelExposure.h"
#include "Support/SkinTestFiles.h"
#include "Support/SkinWidgetTestSupport_win32.h"

using namespace Orvel;
using DataModel::Objects::CCaptureParam;
using SkinTestFiles::CRGB;
using namespace SkinWidgetTests;

namespace
{

// Shared by the host window and the picture read from it, so a position found in a picture can be
// used directly as a mouse position.
constexpr int kWidth = 320;
constexpr int kHeight = 240;
// The green of every test picture, so the tests find where a widget is drawn.
constexpr uint8_t kMark = 0x55;
// The green of the slider's thumb.
constexpr uint8_t kThumbMark = 0x99;

using CPicture = TPicture<kWidth, kHeight>;

// Writes pictures whose colours carry the answer: red is the frame number, green marks the widget,
// blue is the state. A test locates the widget by its green, acts on it through window messages
// and reads a pixel at its centre to learn which frame and which state picture were drawn.
class SkinValueWidgets : public TSkinWindowTest<kWidth, kHeight>
{
protected:
    SkinValueWidgets() : TSkinWindowTest("OrvelSkinValueWidgetsHost") {}

    // A vertical film strip of 'frames' frames of w x h: frame f has the red
    // f, the green mark and the blue 'tag'.
    void WriteStrip(const std::string& name, int w, int h, int frames, uint8_t tag)
    {
        // The frames are stacked, so y / h is the frame number: with h = 20, row 45 belongs to
        // frame 2. The number is stored in one byte, which limits a strip to 256 distinguishable
        // frames.
        SkinTestFiles::WriteBmp24(folder, name, w, h * frames,
                                  [=](int, int y) {
                                      return CRGB{uint8_t(y / h), kMark, tag};
                                  });
    }
    // The five state strips "<base>.bmp", "<base>_disabled.bmp" ... (blue:
    // the state value).
    void WriteStateStrips(const std::string& base, int w, int h, int frames)
    {
        // The blue values are 0 disabled, 1 normal, 2 focus, 3 hover and 4 pushed. The tests
        // compare against these numbers directly, so they have to change together.
        WriteStrip(base + ".bmp", w, h, frames, 1);
        WriteStrip(base + "_disabled.bmp", w, h, frames, 0);
        WriteStrip(base + "_focus.bmp", w, h, frames, 2);
        WriteStrip(base + "_hover.bmp", w, h, frames, 3);
        WriteStrip(base + "_pushed.bmp", w, h, frames, 4);
    }
};

} // namespace

// ---- knobs -------------------------------------------------------------------

TEST_F(SkinValueWidgets, AKnobIsDrawnFromItsStripAtTheSizeOfOneFrame)
{
    // The strip is 30 x 220 pixels, so a knob that took its size from the whole picture would be
    // 220 high and not 20.
    WriteStateStrips("knob", 30, 20, 11);
    AddParam("p", DataModel::Objects::eParamContinuous, 0, 100, 50, 20);
    ASSERT_TRUE(Load("<IMAGE_PARAM_KNOB param_id=\"p\" image=\"knob.bmp\" images_count=\"11\"/>"));
    const RECT box = CPicture(handle).Find(kMark);
    EXPECT_EQ(30, box.right - box.left);
    EXPECT_EQ(20, box.bottom - box.top);
    EXPECT_EQ("", g_reports) << "no error and no warning to report";
}

TEST_F(SkinValueWidgets, TheFrameShownForAValueIsTheNearestOfTheStrip)
{
    WriteStateStrips("knob", 20, 20, 11);
    CCaptureParam& p = AddParam("p", DataModel::Objects::eParamContinuous, 0, 100, 50, 0);
    ASSERT_TRUE(Load("<IMAGE_PARAM_KNOB param_id=\"p\" image=\"knob.bmp\" images_count=\"11\"/>"));
    const RECT box = CPicture(handle).Find(kMark);
    ASSERT_EQ(20, box.right - box.left);
    // frame = truncate(position x 10 + 0.5)
    const struct
    {
        // The values lie just on either side of a frame's rounding point. 4.9 of 100 gives 0.49 +
        // 0.5 = 0.99 and so frame 0; 5.1 gives 1.01 and so frame 1.
        float value;
        int frame;
    } cases[] = {{0, 0},  {4.9f, 0},  {5.1f, 1},   {14.9f, 1}, {15.1f, 2},
                 {50, 5}, {94.9f, 9}, {95.1f, 10}, {100, 10}};
    for (const auto& c : cases)
    {
        p.SetValue(c.value);
        // A new picture is taken for each value, because a picture holds the pixels of the moment
        // it was made.
        EXPECT_EQ(c.frame, CPicture(handle).Red(Centre(box.left, box.right), Centre(box.top, box.bottom)))
            << "value " << c.value;
    }
}

TEST_F(SkinValueWidgets, AKnobWithMoreFramesThanPositionsMovesInItsPositionsOverAllFrames)
{
    WriteStateStrips("knob", 20, 20, 64);
    CCaptureParam& p = AddParam("p", DataModel::Objects::eParamContinuous, 0, 10, 0, 0);
    ASSERT_TRUE(Load("<IMAGE_PARAM_KNOB param_id=\"p\" image=\"knob.bmp\" images_count=\"64\""
                     " positions_count=\"11\"/>"));
    const RECT box = CPicture(handle).Find(kMark);
    const int cx = Centre(box.left, box.right), cy = Centre(box.top, box.bottom);
    // one wheel step is one of the 11 positions: 0.1; frame truncate(0.1 x 63 + 0.5) = 6
    Wheel(cx, cy, 1);
    EXPECT_NEAR(1.0f, p.GetValue(), 1e-4f);
    EXPECT_EQ(6, CPicture(handle).Red(cx, cy));
    // Four steps in one wheel message add 0.4 and count as one gesture, which is why two wheel
    // calls leave two capture pairs and not five.
    Wheel(cx, cy, 4);
    EXPECT_NEAR(5.0f, p.GetValue(), 1e-4f);
    EXPECT_EQ(32, CPicture(handle).Red(cx, cy)); // truncate(0.5 x 63 + 0.5)
    EXPECT_TRUE(CapturesOf(0).Pairs(2));
}

TEST_F(SkinValueWidgets, KnobGesturesMoveTheParameterAndEachIsOneCaptureAndOneSnapshot)
{
    WriteStateStrips("knob", 20, 20, 101);
    // The last two arguments are the default, 50, and the starting value, 20. They differ so that
    // a reset cannot be mistaken for a value left unchanged.
    CCaptureParam& p = AddParam("p", DataModel::Objects::eParamContinuous, 0, 100, 50, 20);
    ASSERT_TRUE(Load("<IMAGE_PARAM_KNOB param_id=\"p\" image=\"knob.bmp\" images_count=\"101\"/>"));
    const RECT box = CPicture(handle).Find(kMark);
    const int cx = Centre(box.left, box.right), cy = Centre(box.top, box.bottom);
    // The count in Pairs is cumulative: each gesture below has to add exactly one begin and one
    // end, and one history snapshot.
    CCaptures& captures = CapturesOf(0);

    // 30 pixels up over the default range of 60: +0.5
    Drag(cx, cy, 0, -30);
    EXPECT_NEAR(70.0f, p.GetValue(), 1e-3f);
    EXPECT_TRUE(captures.Pairs(1));
    EXPECT_EQ(1, history.snapshots);
    EXPECT_FALSE(p.IsCaptured());

    // Shift: divided by the fine ratio 10
    SetModifiers(true, false);
    // 30 of 60 pixels down is -0.5; a tenth of that is -0.05, or 5 of the range of 100, so 70
    // becomes 65.
    Drag(cx, cy, 0, 30);
    SetModifiers(false, false);
    EXPECT_NEAR(65.0f, p.GetValue(), 1e-3f);
    EXPECT_TRUE(captures.Pairs(2));
    EXPECT_EQ(2, history.snapshots);

    // 101 frames are 101 positions: one wheel step is 1 / 100 of the range
    Wheel(cx, cy, 1);
    EXPECT_NEAR(66.0f, p.GetValue(), 1e-3f);
    EXPECT_TRUE(captures.Pairs(3));
    EXPECT_EQ(3, history.snapshots);

    // Alt + click resets to the default, without a drag
    SetModifiers(false, true);
    Click(cx, cy);
    SetModifiers(false, false);
    EXPECT_FLOAT_EQ(50.0f, p.GetValue());
    EXPECT_TRUE(captures.Pairs(4));
    EXPECT_EQ(4, history.snapshots);

    // a key step: one position
    Key(VK_UP);
    EXPECT_NEAR(51.0f, p.GetValue(), 1e-3f);
    EXPECT_TRUE(captures.Pairs(5));
    EXPECT_EQ(5, history.snapshots);

    // the right button resets
    RightClick(cx, cy);
    EXPECT_FLOAT_EQ(50.0f, p.GetValue());
    EXPECT_TRUE(captures.Pairs(6));
    EXPECT_EQ(6, history.snapshots);

    // the key D resets too
    p.SetValue(10.0f);
    Move(cx, cy);
    Char('d');
    EXPECT_FLOAT_EQ(50.0f, p.GetValue());
    EXPECT_TRUE(captures.Pairs(7));
}

TEST_F(SkinValueWidgets, AListParameterStepsThroughItsPositions)
{
    WriteStateStrips("knob", 20, 20, 3);
    CCaptureParam& p = AddParam("p", DataModel::Objects::eParamInteger, 0, 2, 0, 0);
    ASSERT_TRUE(Load("<IMAGE_PARAM_KNOB param_id=\"p\" image=\"knob.bmp\" images_count=\"3\"/>"));
    const RECT box = CPicture(handle).Find(kMark);
    const int cx = Centre(box.left, box.right), cy = Centre(box.top, box.bottom);
    // The third wheel step meets the end of the range and leaves the value at 2, without wrapping
    // to 0.
    const float expected[] = {1, 2, 2};
    for (float value : expected)
    {
        Wheel(cx, cy, 1);
        EXPECT_FLOAT_EQ(value, p.GetValue());
        EXPECT_EQ(int(value), CPicture(handle).Red(cx, cy));
    }
}

TEST_F(SkinValueWidgets, KnobAttributesChangeTheDragAndTheStrip)
{
    // horizontal frames, horizontal drag, a pixel range of 120
    SkinTestFiles::WriteBmp24(folder, "knob.bmp", 20 * 5, 20,
                              [](int x, int) {
                                  // The frames lie side by side here, so x / 20 is the frame
                                  // number in a picture of 100 x 20.
                                  return CRGB{uint8_t(x / 20), kMark, 1};
                              });
    CCaptureParam& p = AddParam("p", DataModel::Objects::eParamContinuous, 0, 1, 0, 0);
    ASSERT_TRUE(Load("<IMAGE_PARAM_KNOB param_id=\"p\" image=\"knob.bmp\" images_count=\"5\""
                     " image_orientation=\"horizontal\" orientation=\"horizontal\" pixel_range=\"120\"/>"));
    const RECT box = CPicture(handle).Find(kMark);
    EXPECT_EQ(20, box.right - box.left);
    const int cx = Centre(box.left, box.right), cy = Centre(box.top, box.bottom);
    Drag(cx, cy, 60, 0); // 60 of 120 pixels to the right: the middle of 5 positions
    EXPECT_FLOAT_EQ(0.5f, p.GetValue());
    // Position 0.5 over five frames is truncate(0.5 x 4 + 0.5) = 2.
    EXPECT_EQ(2, CPicture(handle).Red(cx, cy));
}

TEST_F(SkinValueWidgets, AnOrientationWithACapitalHStaysVertical)
{
    WriteStateStrips("knob", 20, 20, 101);
    CCaptureParam& p = AddParam("p", DataModel::Objects::eParamContinuous, 0, 1, 0, 0);
    ASSERT_TRUE(Load("<IMAGE_PARAM_KNOB param_id=\"p\" image=\"knob.bmp\" images_count=\"101\""
                     " orientation=\"Horizontal\" pixel_range=\"-1\"/>"));
    const RECT box = CPicture(handle).Find(kMark);
    const int cx = Centre(box.left, box.right), cy = Centre(box.top, box.bottom);
    // If the capital H were accepted, this drag would move the value to 0.5; it must leave it at
    // 0.
    Drag(cx, cy, 30, 0);
    EXPECT_FLOAT_EQ(0.0f, p.GetValue());
    Drag(cx, cy, 0, -30); // the default range of 60
    EXPECT_NEAR(0.5f, p.GetValue(), 1e-4f);
}

TEST_F(SkinValueWidgets, APixelRangeOfZeroStopsDraggingAndANegativeOneRunsTheOtherWay)
{
    const struct
    {
        // The upward drag adds 15 / range to 0.5: 30 gives +0.5, -30 gives -0.5, and 0 gives no
        // movement. -1 is no reversed range of one pixel but selects the default of 60, so it adds
        // 0.25.
        const char* range;
        float after; // after a 15-pixel upward drag from 0.5
    } cases[] = {{"0", 0.5f}, {"-30", 0.0f}, {"30", 1.0f}, {"-1", 0.75f}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.range);
        // Every case gets a skin window and a parameter of its own, so nothing of the previous
        // drag carries over.
        Reset();
        WriteStateStrips("knob", 20, 20, 101);
        CCaptureParam& p = AddParam("p", DataModel::Objects::eParamContinuous, 0, 1, 0, 0.5f);
        ASSERT_TRUE(
            Load(std::string("<IMAGE_PARAM_KNOB param_id=\"p\" image=\"knob.bmp\" images_count=\"101\""
                             " pixel_range=\"") +
                 c.range + "\"/>"));
        const RECT box = CPicture(handle).Find(kMark);
        Drag(Centre(box.left, box.right), Centre(box.top, box.bottom), 0, -15);
        EXPECT_NEAR(c.after, p.GetValue(), 1e-4f);
    }
}

TEST_F(SkinValueWidgets, StateStripsFollowTheKnobsState)
{
    // The skin leaves images_count out, which means two frames, so the strips are written with
    // two.
    WriteStateStrips("knob", 20, 20, 2);
    AddParam("p", DataModel::Objects::eParamContinuous, 0, 1, 0, 0);
    ASSERT_TRUE(Load("<ROW><IMAGE_PARAM_KNOB param_id=\"p\" image=\"knob.bmp\"/>"
                     "<IMAGE_PARAM_KNOB param_id=\"p\" image=\"knob.bmp\" enabled=\"false\"/></ROW>"));
    const RECT box = CPicture(handle).Find(kMark);
    ASSERT_EQ(40, box.right - box.left) << "two knobs side by side";
    // Each knob is 20 wide, so 10 and 30 pixels from the left edge are the centres of the first
    // and the second. Both refer to the same parameter, and the pictures differ by state alone.
    const int x1 = box.left + 10, x2 = box.left + 30, y = Centre(box.top, box.bottom);
    EXPECT_EQ(1, CPicture(handle).Blue(x1, y)); // normal
    EXPECT_EQ(0, CPicture(handle).Blue(x2, y)); // disabled
    Move(x1, y);
    EXPECT_EQ(3, CPicture(handle).Blue(x1, y)); // mouse over
    LeftDown(x1, y);
    EXPECT_EQ(4, CPicture(handle).Blue(x1, y)); // pushed
    LeftUp(x1, y);
    EXPECT_EQ(3, CPicture(handle).Blue(x1, y));
    // the pointer took the focus on its way in; it stays when the pointer leaves
    Move(5, 5);
    EXPECT_EQ(2, CPicture(handle).Blue(x1, y)); // focus
}

// ---- gestures that end early -------------------------------------------------------

TEST_F(SkinValueWidgets, ADragEndsWithOneCaptureEndWhenTheKnobIsDisabledOrHiddenOnTheWay)
{
    // Both published values are tried because disabling and hiding are separate ways to take the
    // widget from under the pointer while the button is down.
    for (const char* name : {"k.enabled", "k.visible"})
    {
        SCOPED_TRACE(name);
        WriteStateStrips("knob", 20, 20, 101);
        Reset();
        CCaptureParam& p = AddParam("p", DataModel::Objects::eParamContinuous, 0, 100, 50, 20);
        // the invisible button only makes the skin refer to the published value
        ASSERT_TRUE(Load(std::string("<ROW><IMAGE_PARAM_KNOB id=\"k\" param_id=\"p\" image=\"knob.bmp\""
                                     " images_count=\"101\"/><INVISIBLE_PARAM_BUTTON param_id=\"") +
                         name + "\" width=\"4\" height=\"4\"/></ROW>"));
        // The flag is looked up in the skin's model under the knob's id. Writing 0 to it disables
        // or hides the knob from outside, as another control of the skin could.
        auto* flag =
            SkinEngine::GetTypedObject<SkinEngine::TParam>(window->GetSkinModel().GetDynamicObjects(), name);
        ASSERT_NE(nullptr, flag);
        const RECT box = CPicture(handle).Find(kMark);
        const int cx = box.left + 10, cy = Centre(box.top, box.bottom);
        Move(cx, cy);
        LeftDown(cx, cy);
        // The last argument says that the left button is held. 12 of 60 pixels up add 0.2 of the
        // range, so the value goes from 20 to 40.
        Move(cx, cy - 12, true);
        EXPECT_TRUE(p.IsCaptured());
        flag->SetValue(0.0f);
        // The capture has to end inside SetValue, before the button is released, or the parameter
        // would stay captured by a widget that no longer takes the mouse.
        EXPECT_FALSE(p.IsCaptured());
        EXPECT_TRUE(CapturesOf(0).Pairs(1));
        // Were the drag still alive, 30 pixels would bring the value to 70. It has to stay at 40.
        Move(cx, cy - 30, true);
        LeftUp(cx, cy - 30);
        EXPECT_TRUE(CapturesOf(0).Pairs(1)) << "no second end at the release";
        EXPECT_NEAR(40.0f, p.GetValue(), 1e-3f) << "the drag stopped where it ended";
    }
}

TEST_F(SkinValueWidgets, APressOnASliderButtonOrSwitchEndsWithOneCaptureEndWhenItIsDisabled)
{
    WriteSolid("bar.bmp", 12, 100, CRGB{10, kMark, 1});
    WriteSolid("bar_selected.bmp", 12, 100, CRGB{200, kMark, 1});
    WriteStateStrips("button", 24, 12, 2);
    WriteSolid("switch.bmp", 18, 14, CRGB{0, kMark, 1});
    // The three widgets act at different moments. A slider jumps to the pressed place and keeps
    // it, a button steps at the release and so never does when cancelled, and a toggle switch goes
    // to 1 at the press and must fall back to 0 when the press is cancelled.
    const struct
    {
        const char* element;
        float valueWhileHeld; // after the press (a slider press on its bar jumps there)
        float valueAfter;     // after the release
    } cases[] = {
        {"IMAGE_PARAM_SLIDER image=\"bar.bmp\"", 0.5f, 0.5f},
        {"IMAGE_PARAM_BUTTON image=\"button.bmp\"", 0.0f, 0.0f}, // a cancelled press steps nothing
        {"IMAGE_PARAM_TOGGLE_SWITCH image=\"switch.bmp\"", 1.0f, 0.0f},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.element);
        Reset();
        CCaptureParam& p = AddParam("p", DataModel::Objects::eParamSwitch, 0, 1, 0, 0);
        // The parameter starts as a switch, which suits the button and the toggle. The slider
        // needs positions between 0 and 1, so the type is changed before the skin is loaded.
        if (std::string(c.element).find("SLIDER") != std::string::npos)
            p.GetOwnInfo().SetType(DataModel::Objects::eParamContinuous);
        ASSERT_TRUE(Load(std::string("<ROW><") + c.element +
                         " id=\"w\" param_id=\"p\"/><INVISIBLE_PARAM_BUTTON param_id=\"w.enabled\""
                         " width=\"4\" height=\"4\"/></ROW>"));
        auto* enabled = SkinEngine::GetTypedObject<SkinEngine::TParam>(
            window->GetSkinModel().GetDynamicObjects(), "w.enabled");
        ASSERT_NE(nullptr, enabled);
        const RECT box = CPicture(handle).Find(kMark);
        const int cx = Centre(box.left, box.right), cy = Centre(box.top, box.bottom);
        Move(cx, cy);
        LeftDown(cx, cy);
        EXPECT_TRUE(p.IsCaptured());
        // The tolerance covers the slider: the centre pixel of its bar is near the middle of the
        // travel but not exactly on it.
        EXPECT_NEAR(c.valueWhileHeld, p.GetValue(), 0.02f);
        enabled->SetValue(0.0f);
        EXPECT_FALSE(p.IsCaptured());
        EXPECT_TRUE(CapturesOf(0).Pairs(1));
        LeftUp(cx, cy);
        EXPECT_TRUE(CapturesOf(0).Pairs(1)) << "no second end at the release";
        EXPECT_NEAR(c.valueAfter, p.GetValue(), 0.02f);
    }
}

TEST_F(SkinValueWidgets, ADragEndsWithOneCaptureEndWhenTheSkinGoesAway)
{
    WriteStateStrips("knob", 20, 20, 101);
    CCaptureParam& p = AddParam("p", DataModel::Objects::eParamContinuous, 0, 100, 50, 20);
    ASSERT_TRUE(Load("<IMAGE_PARAM_KNOB param_id=\"p\" image=\"knob.bmp\" images_count=\"101\"/>"));
    const RECT box = CPicture(handle).Find(kMark);
    const int cx = Centre(box.left, box.right), cy = Centre(box.top, box.bottom);
    Move(cx, cy);
    LeftDown(cx, cy);
    // Six pixels are enough to have the drag under way, with the capture open and no release to
    // follow.
    Move(cx, cy - 6, true);
    ASSERT_TRUE(p.IsCaptured());
    // The window goes while the button is still down. The parameter lives on and is read below, so
    // the knob must give its capture back on the way out, exactly once.
    DropWindow();
    EXPECT_FALSE(p.IsCaptured());
    EXPECT_TRUE(CapturesOf(0).Pairs(1));
}

TEST_F(SkinValueWidgets, AnImageCountBelowOneIsOneFrameWithAWarning)
{
    for (const char* count : {"0", "-3"})
    {
        SCOPED_TRACE(count);
        WriteStateStrips("knob", 20, 20, 1);
        Reset();
        // The parameter stands at its maximum, where a wrong frame calculation would look past the
        // single frame.
        AddParam("p", DataModel::Objects::eParamContinuous, 0, 1, 0, 1);
        ASSERT_TRUE(Load(std::string("<IMAGE_PARAM_KNOB param_id=\"p\" image=\"knob.bmp\" images_count=\"") +
                         count + "\"/>"));
        const RECT box = CPicture(handle).Find(kMark);
        EXPECT_EQ(20, box.bottom - box.top) << "the whole strip is one frame";
        const std::string warning = std::string("\"images_count\" \"") + count + "\" is not a frame count";
        const size_t at = g_reports.find(warning);
        EXPECT_NE(std::string::npos, at) << g_reports;
        // Searching again behind the first match shows that the warning is not repeated. If there
        // was no first match, at + 1 wraps to 0 and the search simply covers the whole text.
        EXPECT_EQ(std::string::npos, g_reports.find(warning, at + 1)) << "one warning";
        // The warning was expected here, so it is removed before the next count is tried.
        g_reports.clear();
    }
}

TEST_F(SkinValueWidgets, AnImageCountWithoutANumberGivesTwoFrames)
{
    WriteStateStrips("knob", 20, 20, 2);
    // With two frames, 0.6 gives truncate(0.6 + 0.5) = 1, and 0.4 set later gives truncate(0.9) =
    // 0. Text without a number takes the default silently, unlike 0 or -3, which are reported.
    CCaptureParam& p = AddParam("p", DataModel::Objects::eParamContinuous, 0, 1, 0, 0.6f);
    ASSERT_TRUE(Load("<IMAGE_PARAM_KNOB param_id=\"p\" image=\"knob.bmp\" images_count=\"abc\"/>"));
    const RECT box = CPicture(handle).Find(kMark);
    EXPECT_EQ(20, box.bottom - box.top);
    EXPECT_EQ(1, CPicture(handle).Red(Centre(box.left, box.right), Centre(box.top, box.bottom)));
    p.SetValue(0.4f);
    EXPECT_EQ(0, CPicture(handle).Red(Centre(box.left, box.right), Centre(box.top, box.bottom)));
    EXPECT_EQ("", g_reports);
}

// ---- meters --------------------------------------------------------------------

TEST_F(SkinValueWidgets, AnImageMeterFollowsItsParameterAndTakesNoClick)
{
    WriteStrip("meter.bmp", 16, 10, 5, 1);
    WriteStrip("meter_disabled.bmp", 16, 10, 5, 0);
    // The range starts below zero, so the frame depends on the distance from the minimum and not
    // on the value itself.
    CCaptureParam& level = AddParam("level", DataModel::Objects::eParamContinuous, -60, 0, -60, -60);
    ASSERT_TRUE(Load("<IMAGE_PARAM_METER param_id=\"level\" image=\"meter.bmp\" images_count=\"5\"/>"));
    const RECT box = CPicture(handle).Find(kMark);
    ASSERT_EQ(16, box.right - box.left);
    ASSERT_EQ(10, box.bottom - box.top);
    const int cx = Centre(box.left, box.right), cy = Centre(box.top, box.bottom);
    // The position is (value + 60) / 60 and the frame truncate(position x 4 + 0.5). -53 gives 0.97
    // and so frame 0, -52 gives 1.03 and so frame 1; -8 and -7 straddle the last step in the same
    // way.
    const struct
    {
        float value;
        int frame;
    } cases[] = {{-60, 0}, {-53, 0}, {-52, 1}, {-30, 2}, {-8, 3}, {-7, 4}, {0, 4}};
    for (const auto& c : cases)
    {
        level.SetValue(c.value);
        EXPECT_EQ(c.frame, CPicture(handle).Red(cx, cy)) << "value " << c.value;
    }
    // A meter only displays, so the click must not even open a capture.
    Click(cx, cy);
    EXPECT_TRUE(CapturesOf(0).Pairs(0));
}

// ---- buttons and switches ---------------------------------------------------------

TEST_F(SkinValueWidgets, AnImageButtonStepsThroughItsPositionsWithAndWithoutLoop)
{
    for (const char* loop : {"", " loop=\"false\""})
    {
        SCOPED_TRACE(loop);
        WriteStateStrips("button", 24, 12, 3);
        Reset();
        CCaptureParam& p = AddParam("p", DataModel::Objects::eParamInteger, 0, 2, 0, 0);
        ASSERT_TRUE(
            Load(std::string("<IMAGE_PARAM_BUTTON param_id=\"p\" image=\"button.bmp\" images_count=\"3\"") +
                 loop + "/>"));
        const RECT box = CPicture(handle).Find(kMark);
        ASSERT_EQ(12, box.bottom - box.top);
        const int cx = Centre(box.left, box.right), cy = Centre(box.top, box.bottom);
        const bool loops = loop[0] == 0;
        // The third click starts at the last position, 2. With looping it wraps to 0; with
        // loop="false" it stays at 2.
        const float expected[] = {1, 2, loops ? 0.0f : 2.0f};
        for (float value : expected)
        {
            Click(cx, cy);
            EXPECT_FLOAT_EQ(value, p.GetValue());
            EXPECT_EQ(int(value), CPicture(handle).Red(cx, cy));
        }
        // The click that cannot step any further still opens and closes a capture, so both runs
        // end with three pairs.
        EXPECT_TRUE(CapturesOf(0).Pairs(3));
    }
}

TEST_F(SkinValueWidgets, AToggleSwitchHoldsItsParameterUpWhileHeldAndShowsItsStateImages)
{
    // The two arrays run in parallel: the picture with suffixes[s] carries tags[s] as its blue,
    // and the empty suffix is the normal state.
    const uint8_t tags[] = {0, 1, 2, 3, 4};
    const char* suffixes[] = {"_disabled", "", "_focus", "_hover", "_pushed"};
    for (int s = 0; s < 5; ++s)
        WriteSolid(std::string("switch") + suffixes[s] + ".bmp", 18, 14, CRGB{0, kMark, tags[s]});
    CCaptureParam& p = AddParam("p", DataModel::Objects::eParamSwitch, 0, 1, 0, 0);
    ASSERT_TRUE(Load("<IMAGE_PARAM_TOGGLE_SWITCH param_id=\"p\" image=\"switch.bmp\"/>"));
    const RECT box = CPicture(handle).Find(kMark);
    ASSERT_EQ(18, box.right - box.left);
    const int cx = Centre(box.left, box.right), cy = Centre(box.top, box.bottom);
    EXPECT_EQ(1, CPicture(handle).Blue(cx, cy));
    Move(cx, cy);
    EXPECT_EQ(3, CPicture(handle).Blue(cx, cy));
    // Value and picture are both checked between press and release, because the switch holds 1
    // only for as long as the button is down.
    LeftDown(cx, cy);
    EXPECT_FLOAT_EQ(1.0f, p.GetValue());
    EXPECT_EQ(4, CPicture(handle).Blue(cx, cy));
    LeftUp(cx, cy);
    EXPECT_FLOAT_EQ(0.0f, p.GetValue());
    // The pointer is still over the switch after the release, so the hover picture returns and not
    // the normal one.
    EXPECT_EQ(3, CPicture(handle).Blue(cx, cy));
    EXPECT_TRUE(CapturesOf(0).Pairs(1));
}

TEST_F(SkinValueWidgets, InvisibleButtonsAndSwitchesTakeTheirSizeFromTheSkin)
{
    CCaptureParam& b = AddParam("b", DataModel::Objects::eParamSwitch, 0, 1, 0, 0);
    CCaptureParam& t = AddParam("t", DataModel::Objects::eParamSwitch, 0, 1, 0, 0);
    // a marked picture under each, to find them
    WriteSolid("under.bmp", 40, 20, CRGB{0, kMark, 0});
    // The row lies over the picture in the layer stack: the button covers its left 20 pixels and
    // the switch its right 20. The invisible widgets draw nothing themselves, so the picture's
    // green shows where to click.
    ASSERT_TRUE(Load("<LAYER_STACK><IMAGE image=\"under.bmp\"/><ROW>"
                     "<INVISIBLE_PARAM_BUTTON param_id=\"b\" width=\"20\" height=\"20\"/>"
                     "<INVISIBLE_PARAM_TOGGLE_SWITCH param_id=\"t\" width=\"20\" height=\"20\"/>"
                     "</ROW></LAYER_STACK>"));
    const RECT box = CPicture(handle).Find(kMark);
    ASSERT_EQ(40, box.right - box.left);
    const int y = Centre(box.top, box.bottom);
    Click(box.left + 10, y);
    // The button steps its parameter and leaves it there, whereas the switch below drops back to 0
    // at the release.
    EXPECT_FLOAT_EQ(1.0f, b.GetValue());
    Move(box.left + 30, y);
    LeftDown(box.left + 30, y);
    EXPECT_FLOAT_EQ(1.0f, t.GetValue());
    LeftUp(box.left + 30, y);
    EXPECT_FLOAT_EQ(0.0f, t.GetValue());
    // The captures are numbered in the order in which the parameters were added: 0 is b and 1 is
    // t.
    EXPECT_TRUE(CapturesOf(0).Pairs(1));
    EXPECT_TRUE(CapturesOf(1).Pairs(1));
}

// ---- sliders and bar meters ------------------------------------------------------

namespace
{

// The bars of the slider and meter tests: 12 x 100, unlit red 10, lit red
// 200 (both with the green mark); the thumb 12 x 9 with its own green.
constexpr int kBarW = 12, kBarH = 100, kThumbH = 9;
constexpr int kUnlit = 10, kLit = 200;

} // namespace

TEST_F(SkinValueWidgets, ABarMeterLightsItsBarUpToTheValueWithItsCaps)
{
    WriteSolid("bar.bmp", kBarW, kBarH, CRGB{kUnlit, kMark, 1});
    // The skin names bar.bmp alone; the lit picture is found by the suffix "_selected".
    WriteSolid("bar_selected.bmp", kBarW, kBarH, CRGB{kLit, kMark, 1});
    CCaptureParam& level = AddParam("level", DataModel::Objects::eParamContinuous, 0, 1, 0, 0);
    ASSERT_TRUE(Load("<IMAGE_PARAM_LINEAR_METER param_id=\"level\" image=\"bar.bmp\""
                     " margin_before=\"10\" margin_after=\"20\"/>"));
    const RECT box = CPicture(handle).Find(kMark);
    ASSERT_EQ(kBarW, box.right - box.left);
    ASSERT_EQ(kBarH, box.bottom - box.top);
    const int x = Centre(box.left, box.right);
    // 0.999 lights all 70 rows, since truncate(69.93 + 0.5) = 70, yet the end cap must stay dark
    // until the value is exactly 1. The start cap likewise lights for any of these values but 0.
    for (float value : {0.0f, 0.25f, 0.5f, 0.999f, 1.0f})
    {
        SCOPED_TRACE(value);
        level.SetValue(value);
        const CPicture picture(handle);
        // L = 100 - 10 - 20 = 70; n = truncate(70 p + 0.5) rows lit above the start cap
        const int n = int(70.0f * value + 0.5f);
        for (int row = 0; row < kBarH; ++row)
        {
            // Rows count from the top while the bar fills from the bottom. margin_after, 20, is
            // therefore the cap at rows 0 to 19, and margin_before, 10, the one at rows 90 to 99.
            bool lit;
            if (row < 20)
                lit = value == 1.0f; // end cap
            else if (row >= 90)
                lit = value != 0.0f; // start cap
            else
                lit = row >= 90 - n;
            // Stops at the first wrong row, since one shifted boundary would otherwise be reported
            // for many rows.
            ASSERT_EQ(lit ? kLit : kUnlit, picture.Red(x, box.top + row)) << "row " << row;
        }
    }
}

TEST_F(SkinValueWidgets, ASliderPlacesItsThumbAndMovesByThePixelsOfItsBar)
{
    WriteSolid("bar.bmp", kBarW, kBarH, CRGB{kUnlit, kMark, 1});
    WriteSolid("bar_selected.bmp", kBarW, kBarH, CRGB{kLit, kMark, 1});
    WriteSolid("thumb.bmp", kBarW, kThumbH, CRGB{0, kThumbMark, 2});
    CCaptureParam& p = AddParam("p", DataModel::Objects::eParamContinuous, 0, 1, 0, 0);
    ASSERT_TRUE(Load("<IMAGE_PARAM_SLIDER param_id=\"p\" image=\"bar.bmp\" thumb_image=\"thumb.bmp\""
                     " margin_before=\"10\" margin_after=\"20\"/>"));
    const RECT bar = CPicture(handle).Find(kMark);
    ASSERT_EQ(kBarW, bar.right - bar.left);
    const int x = Centre(bar.left, bar.right);
    // the thumb's anchor row 4 travels from row 89 (p = 0) to row 20 (p = 1):
    // top = 20 + truncate(69 (1 - p) + 0.5) - 4
    for (float value : {0.0f, 0.3f, 0.5f, 1.0f})
    {
        SCOPED_TRACE(value);
        p.SetValue(value);
        const RECT thumb = CPicture(handle).Find(kThumbMark);
        EXPECT_EQ(kThumbH, thumb.bottom - thumb.top);
        // At 0 the top is 20 + 69 - 4 = 85, at 0.5 it is 20 + 35 - 4 = 51, and at 1 it is 16. The
        // thumb therefore reaches 4 rows into the end cap.
        EXPECT_EQ(bar.top + 20 + int(69.0f * (1.0f - value) + 0.5f) - 4, thumb.top);
    }
    // pixel range = 100 - 10 - 20: a 35-pixel upward drag from the thumb is half the range
    p.SetValue(0.0f);
    const RECT thumb = CPicture(handle).Find(kThumbMark);
    // The press has to land on the thumb; on the bare bar it would first jump there and the drag
    // would start from another value.
    Drag(x, Centre(thumb.top, thumb.bottom), 0, -35);
    EXPECT_NEAR(0.5f, p.GetValue(), 1e-4f);
    EXPECT_TRUE(CapturesOf(0).Pairs(1));
    // a click on the bar outside the thumb jumps there: 21 of the 70 rows of
    // travel below its end is 1 - 21 / 70
    Click(x, bar.top + 20 + 21);
    EXPECT_NEAR(0.7f, p.GetValue(), 1e-4f);
    EXPECT_TRUE(CapturesOf(0).Pairs(2));
}

TEST_F(SkinValueWidgets, ASlidersPixelRangeHoldsAfterItIsPlaced)
{
    WriteSolid("bar.bmp", kBarW, kBarH, CRGB{kUnlit, kMark, 1});
    WriteSolid("bar_selected.bmp", kBarW, kBarH, CRGB{kLit, kMark, 1});
    WriteSolid("thumb.bmp", kBarW, kThumbH, CRGB{0, kThumbMark, 2});
    CCaptureParam& p = AddParam("p", DataModel::Objects::eParamContinuous, 0, 1, 0, 0);
    ASSERT_TRUE(Load("<IMAGE_PARAM_SLIDER param_id=\"p\" image=\"bar.bmp\" thumb_image=\"thumb.bmp\""
                     " margin_before=\"10\" margin_after=\"20\" pixel_range=\"140\"/>"));
    const RECT bar = CPicture(handle).Find(kMark);
    const RECT thumb = CPicture(handle).Find(kThumbMark);
    // 35 pixels up over the skin's 140 (not the bar's travel of 70)
    Drag(Centre(bar.left, bar.right), Centre(thumb.top, thumb.bottom), 0, -35);
    EXPECT_NEAR(0.25f, p.GetValue(), 1e-4f);
}

TEST_F(SkinValueWidgets, ASliderTakesTheSizeTheSkinGives)
{
    WriteSolid("bar.bmp", kBarW, kBarH, CRGB{kUnlit, kMark, 1});
    WriteSolid("bar_selected.bmp", kBarW, kBarH, CRGB{kLit, kMark, 1});
    AddParam("p", DataModel::Objects::eParamContinuous, 0, 1, 0, 1);
    // Height alone is given, so the two dimensions come from different sources: 60 from the skin,
    // although the picture is 100 high, and 12 from the picture.
    ASSERT_TRUE(Load("<IMAGE_PARAM_SLIDER param_id=\"p\" image=\"bar.bmp\" height=\"60\"/>"));
    const RECT bar = CPicture(handle).Find(kMark);
    EXPECT_EQ(kBarW, bar.right - bar.left) << "the width from the images";
    EXPECT_EQ(60, bar.bottom - bar.top);
}
