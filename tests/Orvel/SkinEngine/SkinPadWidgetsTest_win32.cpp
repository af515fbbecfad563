// The joystick, the XY pad and the zoom selector built from skin files
// written by the tests, driven by real window messages; what they draw is
// read back from a DIB section.
//
// The light widgets' router gives a widget the pointer only strictly right of
// its left column and below its top row, so the gestures start inside.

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
#include "Orvel/DataModel/Controls/ParamViewer.h"
#include "Orvel/CoreUtilities/MemMessageLog.h"
#include "Orvel/DataModel/Objects/CaptureParam.h"
#include "Orvel/GUI/WidgetAdapter_win32.h"
#include "Orvel/Serialization/HistoryManager.h"
#include "Orvel/SkinEngine/ConnectCommands.h"
#include "Orvel/SkinEngine/DynamicObjectsDictionary.h"
#include "Orvel/SkinEngine/GUISkinWindow_win32.h"
#include "Orvel/SkinEngine/ParseReport.h"
#include "Orvel/SkinEngine/SkinModelExposure.h"
#include "Support/SkinTestFiles.h"
#include "Support/SkinWidgetTestSupport_win32.h"

using namespace Orvel;
using DataModel::Objects::CCaptureParam;
using DataModel::Objects::eParamContinuous;
using SkinTestFiles::CRGB;
using namespace SkinWidgetTests;

namespace
{

// The window fixture and the picture type are both instantiated with this pair, so the host window
// and the pixels read back from it have the same size.
constexpr int kWidth = 320;
constexpr int kHeight = 240;
// The green of every test picture, so the tests find where a widget is drawn.
constexpr uint8_t kMark = 0x55;
// The green of the pictures under the pads.
constexpr uint8_t kUnder = 0x33;

using CPicture = TPicture<kWidth, kHeight>;

// Each test writes its pictures, adds its parameters and then loads a skin that names both. Drawn
// widgets are located by searching a captured picture for a marker colour, so the gestures don't
// depend on where the layout puts a widget.
class SkinPadWidgets : public TSkinWindowTest<kWidth, kHeight>
{
protected:
    SkinPadWidgets() : TSkinWindowTest("OrvelSkinPadWidgetsHost") {}

    // The five thumbs "<base>.bmp", "<base>_disabled.bmp" ... of 20 x 20:
    // red 0x20, the green mark, blue the state value.
    void WriteThumbs(const std::string& base)
    {
        // The position in this list becomes the blue value of the picture: 0 disabled, 1 normal, 2
        // focus, 3 hover, 4 pushed. The tests read that number back to learn which state was
        // drawn, so reordering the list changes their expected values. All five share the green
        // mark, so a search finds the thumb in any state.
        const char* suffixes[] = {"_disabled", "", "_focus", "_hover", "_pushed"};
        for (int s = 0; s < 5; ++s)
            WriteSolid(base + suffixes[s] + ".bmp", 20, 20, CRGB{0x20, kMark, uint8_t(s)});
    }
};

} // namespace

// ---- joystick ------------------------------------------------------------------

namespace
{

const char* const kJoystickXYZ = "x_param_id=\"x\" y_param_id=\"y\" z_param_id=\"z\"";

// A joystick of 100 x 100 over a marked picture of its size.
std::string JoystickSkin(const std::string& attributes)
{
    // The picture below the joystick gives the tests its origin: kUnder is searched for first, and
    // positions inside the widget are added to the corner found. Both bitmaps have to be written
    // before the skin is loaded.
    return "<LAYER_STACK><IMAGE image=\"under.bmp\"/><XYZ_IMAGE_PARAM_JOYSTICK " + attributes +
           " thumb_image=\"thumb.bmp\" width=\"100\" height=\"100\"/></LAYER_STACK>";
}

// Moves a rectangle given relative to a widget's corner to window coordinates, or a found one by
// the distance of a drag. The size stays the same.
RECT Offset(const RECT& box, LONG dx, LONG dy)
{
    return RECT{box.left + dx, box.top + dy, box.right + dx, box.bottom + dy};
}

// A rectangle as text, to compare and print.
std::string Text(const RECT& r)
{
    return "(" + std::to_string(r.left) + ", " + std::to_string(r.top) + ") - (" + std::to_string(r.right) +
           ", " + std::to_string(r.bottom) + ")";
}

} // namespace

// Follows one joystick through a drag, the wheel and a reset. The counts of captures and snapshots
// add up over the test, so each later expectation includes the earlier gestures.
TEST_F(SkinPadWidgets, TheJoysticksThumbLandsAtExactPixelsAndFollowsADrag)
{
    WriteThumbs("thumb");
    WriteSolid("under.bmp", 100, 100, CRGB{0, kUnder, 0});
    CCaptureParam& x = AddParam("x", eParamContinuous, 0, 100, 50, 50);
    CCaptureParam& y = AddParam("y", eParamContinuous, 0, 100, 50, 50);
    // The last two numbers are the default and the starting value. z starts at 20, away from its
    // default of 50, so the reset at the end has something to change.
    CCaptureParam& z = AddParam("z", eParamContinuous, 0, 100, 50, 20);
    ASSERT_TRUE(Load(JoystickSkin(std::string(kJoystickXYZ) + " h_margin=\"10\" v_margin=\"10\"")));
    EXPECT_EQ("", g_reports) << "no error and no warning to report";
    const CPicture before(handle);
    const RECT area = before.Find(kUnder);
    ASSERT_EQ(100, area.right - area.left);
    ASSERT_EQ(100, area.bottom - area.top);
    // the hot spot (10, 10) at 0.5 x 80 + 10 on both axes
    const RECT thumb = before.Find(kMark);
    // The hot spot is the middle of the 20 x 20 thumb, so a hot spot at 50 puts the thumb's edges
    // at 40 and 60.
    EXPECT_EQ(Text(Offset(RECT{40, 40, 60, 60}, area.left, area.top)), Text(thumb));
    EXPECT_EQ(1, before.Blue(thumb.left, thumb.top)) << "the normal thumb";
    EXPECT_EQ(kUnder, before.Green(thumb.left - 1, thumb.top)) << "the background around it stays";

    // 20 pixels right and 10 up over the inner range of 80 pixels
    Drag(Centre(thumb.left, thumb.right), Centre(thumb.top, thumb.bottom), 20, -10);
    // x gains 20 / 80 of its range of 100, from 50 to 75. y gains 10 / 80, to 62.5, because moving
    // up raises the value while window coordinates grow downwards.
    EXPECT_NEAR(75.0f, x.GetValue(), 1e-3f);
    EXPECT_NEAR(62.5f, y.GetValue(), 1e-3f);
    EXPECT_EQ(20.0f, z.GetValue());
    // The index is the order of the AddParam calls: 0 is x, 1 is y, 2 is z. The drag touches the
    // first two only.
    EXPECT_TRUE(CapturesOf(0).Pairs(1));
    EXPECT_TRUE(CapturesOf(1).Pairs(1));
    EXPECT_TRUE(CapturesOf(2).Pairs(0));
    // Two parameters changed, but the whole drag counts as one step in the history.
    EXPECT_EQ(1, history.snapshots);
    // A picture keeps the pixels of the moment it was taken, so a new one is needed to see the
    // thumb after the drag.
    const CPicture after(handle);
    const RECT moved = after.Find(kMark);
    EXPECT_EQ(Text(Offset(thumb, 20, -10)), Text(moved));
    EXPECT_EQ(3, after.Blue(moved.left, moved.top)) << "the pointer is over the thumb";

    // the wheel moves z by 1 / 40, a right click resets the three
    Wheel(Centre(moved.left, moved.right), Centre(moved.top, moved.bottom), 2);
    // Two notches of 100 / 40 each add 5 to the starting 20.
    EXPECT_NEAR(25.0f, z.GetValue(), 1e-3f);
    RightClick(Centre(moved.left, moved.right), Centre(moved.top, moved.bottom));
    EXPECT_EQ(50.0f, x.GetValue());
    EXPECT_EQ(50.0f, y.GetValue());
    EXPECT_EQ(50.0f, z.GetValue());
    // One pair from the drag and one from the reset. For z the first pair comes from the wheel,
    // whose two notches share it.
    EXPECT_TRUE(CapturesOf(0).Pairs(2));
    EXPECT_TRUE(CapturesOf(2).Pairs(2));
    // The drag, the wheel and the right click leave one snapshot each.
    EXPECT_EQ(3, history.snapshots);
}

TEST_F(SkinPadWidgets, TheJoysticksMarginsComeFromTheSkin)
{
    WriteThumbs("thumb");
    WriteSolid("under.bmp", 100, 100, CRGB{0, kUnder, 0});
    // x starts at its maximum because the margin shows there: the hot spot stops 20 pixels before
    // the right edge, at 80, where without a margin it would reach 100.
    AddParam("x", eParamContinuous, 0, 100, 50, 100);
    AddParam("y", eParamContinuous, 0, 100, 50, 50);
    AddParam("z", eParamContinuous, 0, 100, 50, 50);
    // h_margin 20: 1 x 60 + 20 - 10; v_margin without a number keeps 0: 0.5 x 100 - 10
    ASSERT_TRUE(Load(JoystickSkin(std::string(kJoystickXYZ) + " h_margin=\"20\" v_margin=\"abc\"")));
    const CPicture picture(handle);
    const RECT area = picture.Find(kUnder);
    EXPECT_EQ(Text(Offset(RECT{70, 40, 90, 60}, area.left, area.top)), Text(picture.Find(kMark)));
}

TEST_F(SkinPadWidgets, AJoystickAxisWithoutAnIdOrDisabledIsNeverChanged)
{
    WriteThumbs("thumb");
    WriteSolid("under.bmp", 100, 100, CRGB{0, kUnder, 0});
    CCaptureParam& x = AddParam("x", eParamContinuous, 0, 100, 50, 50);
    CCaptureParam& y = AddParam("y", eParamContinuous, 0, 100, 50, 50);
    ASSERT_TRUE(Load(JoystickSkin("x_param_id=\"x\" x_enabled=\"false\" y_param_id=\"y\"")));
    EXPECT_EQ("", g_reports);
    const RECT thumb = CPicture(handle).Find(kMark);
    // The drag is diagonal, so both axes are asked to move and only the enabled one may respond.
    Drag(Centre(thumb.left, thumb.right), Centre(thumb.top, thumb.bottom), 20, -20);
    EXPECT_EQ(50.0f, x.GetValue());
    // no margins: 20 pixels of 100
    EXPECT_NEAR(70.0f, y.GetValue(), 1e-3f);
    EXPECT_TRUE(CapturesOf(0).Pairs(0)) << "the disabled axis is not touched";
    EXPECT_TRUE(CapturesOf(1).Pairs(1));

    Reset();
    // Emptied so that the text searched for below can only come from the second load.
    g_reports.clear();
    ASSERT_TRUE(Load(JoystickSkin("")));
    EXPECT_NE(std::string::npos,
              g_reports.find("XYZ_IMAGE_PARAM_JOYSTICK, not connected to any parameter (x, y or z)"))
        << g_reports;
}

// The switch is reached under the joystick's id, a dot and the attribute's name. The test turns it
// off and on again in the same window and checks that the next drag obeys it.
TEST_F(SkinPadWidgets, AJoystickPublishesTheEnableSwitchesOfItsAxes)
{
    WriteThumbs("thumb");
    WriteSolid("under.bmp", 100, 100, CRGB{0, kUnder, 0});
    CCaptureParam& x = AddParam("x", eParamContinuous, 0, 100, 50, 50);
    AddParam("y", eParamContinuous, 0, 100, 50, 50);
    // a skin that refers to the joystick's x enable switch (a button switches it)
    ASSERT_TRUE(Load("<ROW><INVISIBLE_PARAM_BUTTON param_id=\"joy.x_enabled\" width=\"10\" height=\"10\"/>" +
                     JoystickSkin("id=\"joy\" x_param_id=\"x\" y_param_id=\"y\"") + "</ROW>"));
    EXPECT_EQ("", g_reports);
    Runtime::IDynamicObject* object = window->GetSkinModel().GetDynamicObjects().Get("joy.x_enabled");
    ASSERT_NE(nullptr, object);
    // The cast is valid only because the interface is requested with the GUID of the same type; a
    // null result stops the test before it is used.
    auto* enabled = static_cast<DataModel::Controls::TParam*>(
        object->GetInterface(DataModel::Controls::TParam::InterfaceGuid));
    ASSERT_NE(nullptr, enabled);
    EXPECT_EQ(1.0f, enabled->GetValue());
    enabled->SetValue(0.0f);
    const RECT thumb = CPicture(handle).Find(kMark);
    Drag(Centre(thumb.left, thumb.right), Centre(thumb.top, thumb.bottom), 20, 0);
    EXPECT_EQ(50.0f, x.GetValue());
    enabled->SetValue(1.0f);
    // The rectangle found earlier still fits, since the refused drag left x at 50 and the thumb in
    // place.
    Drag(Centre(thumb.left, thumb.right), Centre(thumb.top, thumb.bottom), 20, 0);
    // no margins: 20 pixels of 100
    EXPECT_NEAR(70.0f, x.GetValue(), 1e-3f);
}

// ---- XY pad --------------------------------------------------------------------

TEST_F(SkinPadWidgets, AnXYPadFollowsThePointerWithoutCapturesOrSnapshots)
{
    // With 101 pixels the offsets run from 0 to 100, so one pixel is exactly one unit of the
    // parameters' range.
    WriteSolid("under.bmp", 101, 101, CRGB{0, kUnder, 0});
    CCaptureParam& x = AddParam("x", eParamContinuous, 0, 100, 50, 50);
    CCaptureParam& y = AddParam("y", eParamContinuous, 0, 100, 50, 50);
    ASSERT_TRUE(Load("<LAYER_STACK><IMAGE image=\"under.bmp\"/><XY_PARAM_PAD x_param_id=\"x\" "
                     "y_param_id=\"y\" width=\"101\" height=\"101\"/></LAYER_STACK>"));
    EXPECT_EQ("", g_reports);
    const RECT area = CPicture(handle).Find(kUnder);
    ASSERT_EQ(101, area.right - area.left);
    Move(area.left + 50, area.top + 50); // enters
    // No button is pressed in this test; moving the pointer is enough. The bottom right pixel
    // gives x its maximum and y its minimum, as y counts from the bottom: offset 75 gives 25 and
    // offset 10 gives 90.
    Move(area.left + 100, area.top + 100);
    EXPECT_EQ(100.0f, x.GetValue());
    EXPECT_EQ(0.0f, y.GetValue());
    Move(area.left + 25, area.top + 75);
    EXPECT_NEAR(25.0f, x.GetValue(), 1e-3f);
    EXPECT_NEAR(25.0f, y.GetValue(), 1e-3f);
    Move(area.left + 80, area.top + 10);
    EXPECT_NEAR(80.0f, x.GetValue(), 1e-3f);
    EXPECT_NEAR(90.0f, y.GetValue(), 1e-3f);
    EXPECT_TRUE(CapturesOf(0).Pairs(0));
    EXPECT_TRUE(CapturesOf(1).Pairs(0));
    EXPECT_EQ(0, history.snapshots);
}

TEST_F(SkinPadWidgets, AnXYPadWithoutIdsWarns)
{
    ASSERT_TRUE(Load("<XY_PARAM_PAD width=\"20\" height=\"20\"/>"));
    EXPECT_NE(std::string::npos, g_reports.find("XY_PARAM_PAD, not connected to any parameter (x or y)"))
        << g_reports;
}

// ---- zoom selector ---------------------------------------------------------------

namespace
{

const char* const kZoomIds = "x_zoom_param_id=\"zx\" y_zoom_param_id=\"zy\" x_offset_param_id=\"ox\" "
                             "y_offset_param_id=\"oy\"";

// The odd sizes make the last offsets 200 and 100, which keeps the fractions in the expected
// values simple.
std::string ZoomSkin(const std::string& attributes)
{
    return "<LAYER_STACK><IMAGE image=\"under.bmp\"/><XY_ZOOM_SELECT_PAD " + attributes +
           " width=\"201\" height=\"101\"/></LAYER_STACK>";
}

} // namespace

// Checks the selection, its outline and both ways of resetting. The capture counts run on through
// the test: 1 after the selection, 2 after the right click, 3 after the Alt click.
TEST_F(SkinPadWidgets, ARectangleDrawnWithTheZoomSelectorSetsTheZoomAndOffsetsOfItsGraph)
{
    WriteSolid("under.bmp", 201, 101, CRGB{0, kUnder, 0});
    // the graph's zoom and offsets
    CCaptureParam& zx = AddParam("zx", eParamContinuous, 1, 100, 1, 1);
    CCaptureParam& zy = AddParam("zy", eParamContinuous, 1, 100, 1, 1);
    CCaptureParam& ox = AddParam("ox", eParamContinuous, 0, 1, 0, 0);
    CCaptureParam& oy = AddParam("oy", eParamContinuous, 0, 1, 0, 0);
    ASSERT_TRUE(Load(ZoomSkin(std::string(kZoomIds) + " color=\"#FF0000\"")));
    EXPECT_EQ("", g_reports);
    for (const char* id : {"zx", "zy", "ox", "oy"})
        EXPECT_TRUE(window->GetSkinModel().GetExposure()->IsNameRequested(id)) << id;
    const RECT area = CPicture(handle).Find(kUnder);
    ASSERT_EQ(201, area.right - area.left);
    ASSERT_EQ(101, area.bottom - area.top);

    // from (99, 49) to the top-left corner: the 100 x 50 rectangle there
    Move(area.left + 99, area.top + 49);
    LeftDown(area.left + 99, area.top + 49);
    Move(area.left + 10, area.top + 10, true);
    // Right and bottom are exclusive, so the outline includes the pixel (99, 49) where the button
    // went down.
    EXPECT_EQ(Text(Offset(RECT{10, 10, 100, 50}, area.left, area.top)),
              Text(CPicture(handle).FindColour(0xFF0000)))
        << "the outline in the skin's colour";
    // The left column and top row can be reached here because the gesture began inside the widget.
    Move(area.left, area.top, true);
    LeftUp(area.left, area.top);
    // The zoom is the widget's size over the selection's, both pixels at the ends included: 201 /
    // 100 and 101 / 50.
    EXPECT_NEAR(2.01f, zx.GetValue(), 1e-5f);
    EXPECT_NEAR(2.02f, zy.GetValue(), 1e-5f);
    // At zoom z and offset o the view starts at o x (1 - 1 / z) and is 1 / z wide, so a centre u
    // needs o = (z x u - 0.5) / (z - 1). Across, u = 50 / 200 = 0.25 gives 0.0025 / 1.01. Upwards,
    // the centre is 0.25 from the top, so u = 0.75 gives 1.015 / 1.02.
    EXPECT_NEAR(0.00248f, ox.GetValue(), 1e-5f);
    EXPECT_NEAR(0.99510f, oy.GetValue(), 1e-5f);
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(CapturesOf(i).Pairs(1)) << i;
    EXPECT_EQ(1, history.snapshots);
    // A right edge of 0 means that the colour was found nowhere.
    EXPECT_EQ(0, CPicture(handle).FindColour(0xFF0000).right) << "no outline after the release";

    // a right click resets the four, each in one capture
    RightClick(area.left + 100, area.top + 50);
    EXPECT_EQ(1.0f, zx.GetValue());
    EXPECT_EQ(1.0f, zy.GetValue());
    EXPECT_EQ(0.0f, ox.GetValue());
    EXPECT_EQ(0.0f, oy.GetValue());
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(CapturesOf(i).Pairs(2)) << i;
    EXPECT_EQ(2, history.snapshots);

    // and so does Alt with a left click, without a selection
    zx.SetValue(3.0f);
    // Only zx and oy are moved off their defaults, yet all four parameters are expected to get
    // another capture pair.
    oy.SetValue(0.5f);
    SetModifiers(false, true);
    Click(area.left + 100, area.top + 50);
    // The modifiers stay set until changed, so Alt is released before anything else is sent.
    SetModifiers(false, false);
    EXPECT_EQ(1.0f, zx.GetValue());
    EXPECT_EQ(0.0f, oy.GetValue());
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(CapturesOf(i).Pairs(3)) << i;
    EXPECT_EQ(0, CPicture(handle).FindColour(0xFF0000).right);
}

TEST_F(SkinPadWidgets, TheZoomSelectorStartsFromTheViewItsMappingAttributesGive)
{
    WriteSolid("under.bmp", 201, 101, CRGB{0, kUnder, 0});
    CCaptureParam& zx = AddParam("zx", eParamContinuous, 1, 100, 1, 1);
    CCaptureParam& zy = AddParam("zy", eParamContinuous, 1, 100, 1, 1);
    CCaptureParam& ox = AddParam("ox", eParamContinuous, 0, 1, 0, 0);
    AddParam("oy", eParamContinuous, 0, 1, 0, 0);
    // Added fifth, so its captures are found at index 4.
    CCaptureParam& x = AddParam("x", eParamContinuous, 0, 1, 0, 0);
    // the x axis shows [0.5, 1] (zoom 2, offset 1)
    ASSERT_TRUE(Load(ZoomSkin(std::string(kZoomIds) + " x_param_id=\"x\" x_zoom=\"2\" x_offset=\"1\"")));
    const RECT area = CPicture(handle).Find(kUnder);
    // the pointer reports x in the view: pixel 100 of 200 is 0.75
    Move(area.left + 50, area.top + 50); // enters
    Move(area.left + 100, area.top + 50);
    // Halfway across a view that runs from 0.5 to 1.
    EXPECT_NEAR(0.75f, x.GetValue(), 1e-5f);
    // the left half, over the whole height
    Move(area.left + 100, area.top + 100);
    LeftDown(area.left + 100, area.top + 100);
    Move(area.left + 50, area.top + 50, true);
    // The release itself brings the final corner: the last move stopped at (50, 50), but the
    // selection is expected to reach (0, 0).
    LeftUp(area.left, area.top);
    // 2 x 201 / 101; the centre ((0 + 101) / 2 / 200 + 1) / 2
    const float z = 2.0f * 201.0f / 101.0f;
    // The selection covers pixels 0 to 100, 101 wide, so its edges are 0 and 101 and its middle is
    // 50.5. The view's zoom of 2 and offset of 1 then turn 0.2525 into 0.62625 of the full range.
    const float u = (50.5f / 200.0f + 1.0f) / 2.0f;
    // About 3.98. The factor 2 comes from the x_zoom attribute, as zx itself was still 1 when the
    // selection began.
    EXPECT_NEAR(z, zx.GetValue(), 1e-4f);
    // The same offset formula as in the test before, which needs z above 1; here it gives about
    // 0.6686.
    EXPECT_NEAR((z * u - 0.5f) / (z - 1.0f), ox.GetValue(), 1e-5f);
    // The selection is 101 pixels high, the full height, so the vertical zoom stays 1.
    EXPECT_EQ(1.0f, zy.GetValue());
    EXPECT_TRUE(CapturesOf(4).Pairs(0)) << "x follows the pointer without captures";
}
