// Menu buttons and the scratch pad built from skin files written by the
// tests, driven by real window messages; popup menus are answered by a timer
// of the test's thread, as the system's menu loop lets one.

#include <gtest/gtest.h>

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "Orvel/Core/Command.h"
#include "Orvel/CoreUtilities/MemMessageLog.h"
#include "Orvel/DataModel/Objects/CaptureParam.h"
#include "Orvel/DataModel/Objects/ParamValueToText.h"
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

constexpr int kWidth = 320;
constexpr int kHeight = 240;
// The green of every test picture, so the tests find where a widget is drawn.
constexpr uint8_t kMark = 0x55;

// What the open menu showed when the test's timer found it; the timer then
// chooses an item (posting the system's WM_MENUCOMMAND to the owner) or
// dismisses the menu.
struct SShownMenu
{
    // Also the latch that lets one timer tick answer the menu and makes later ticks return at
    // once.
    bool opened = false;
    // The full number of items, or -1 when the menu window gave no menu handle.
    int count = 0;
    // Holds the first 50 items at most, so it can be shorter than count; a test must check the
    // size before it indexes.
    std::vector<std::string> texts;
    std::vector<bool> checked;
};
// These are globals because a timer procedure gets no pointer of the caller's through which they
// could be passed.
SShownMenu g_shown;
HWND g_owner = nullptr;
int g_choice = -1; // -1: dismiss

// Called for each top-level window of the thread. Returning FALSE ends the enumeration at the
// first match, whose handle goes out through the LPARAM; without a match the caller's handle stays
// null.
BOOL CALLBACK FindMenuWindow(HWND window, LPARAM found)
{
    char name[16] = {};
    GetClassNameA(window, name, sizeof(name));
    // "#32768" is the system's window class for menus. A longer class name is cut to 15 characters
    // and so can't match by accident.
    if (std::strcmp(name, "#32768") == 0 && IsWindowVisible(window))
    {
        *reinterpret_cast<HWND*>(found) = window;
        return FALSE;
    }
    return TRUE;
}

// Runs inside the menu's own message loop, while the click that opened the menu has not returned
// yet. It records the items first and then ends the menu, because the menu's contents have to be
// read while it is open.
void CALLBACK AnswerMenu(HWND, UINT, UINT_PTR, DWORD)
{
    // The timer keeps ticking until it is killed, and a second pass would append the same texts
    // again.
    if (g_shown.opened)
        return;
    HWND menuWindow = nullptr;
    EnumThreadWindows(GetCurrentThreadId(), FindMenuWindow, reinterpret_cast<LPARAM>(&menuWindow));
    // No menu is open yet, so opened stays false and the next tick looks again.
    if (!menuWindow)
        return;
    g_shown.opened = true;
    const HMENU menu = reinterpret_cast<HMENU>(SendMessageA(menuWindow, MN_GETHMENU, 0, 0));
    g_shown.count = menu ? GetMenuItemCount(menu) : -1;
    // The cap keeps a very long menu quick to read: with 1000 items count is still 1000, but 50
    // texts are kept. A count of -1 skips the loop.
    for (int i = 0; i < g_shown.count && i < 50; ++i)
    {
        char text[128] = {};
        GetMenuStringA(menu, UINT(i), text, sizeof text, MF_BYPOSITION);
        g_shown.texts.push_back(text);
        g_shown.checked.push_back((GetMenuState(menu, UINT(i), MF_BYPOSITION) & MF_CHECKED) != 0);
    }
    // WM_MENUCOMMAND carries the item's zero-based position and the menu's handle. It is posted
    // and not sent, so the owner does not handle it inside this callback. With a choice of -1
    // nothing is posted and the menu just closes.
    if (g_choice >= 0 && menu)
        PostMessageA(g_owner, WM_MENUCOMMAND, WPARAM(g_choice), reinterpret_cast<LPARAM>(menu));
    // Needed for a choice as well as for a dismissal, since the click that opened the menu returns
    // once the menu's loop has ended.
    EndMenu();
}

// Dispatches the thread's messages for 'ms' milliseconds (the answering
// timer's among them).
void PumpFor(DWORD ms)
{
    const DWORD start = GetTickCount();
    // The unsigned difference stays right even when the tick count wraps round to 0 during the
    // wait.
    while (GetTickCount() - start < ms)
    {
        MSG message;
        // The answering timer belongs to no window; DispatchMessageA calls its procedure directly,
        // so it can't run unless messages are dispatched.
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageA(&message);
        // A short pause keeps the loop from using a whole processor and is well below the timer's
        // 30 ms.
        Sleep(5);
    }
}

// Answers the menus opened while it lives: the item 'choice' (-1: dismiss)
// is chosen for the menu owned by 'owner'.
class CMenuAnswer
{
public:
    CMenuAnswer(HWND owner, int choice)
    {
        // The globals are set before the timer starts, so the first tick already sees the new
        // owner and choice.
        g_shown = SShownMenu();
        g_owner = owner;
        g_choice = choice;
        // Without a window the system picks the timer's id and returns it; the destructor needs
        // that id to stop the timer.
        timer = SetTimer(nullptr, 0, 30, AnswerMenu);
    }
    ~CMenuAnswer() { KillTimer(nullptr, timer); }
    // A copy would stop the same timer a second time.
    CMenuAnswer(const CMenuAnswer&) = delete;
    CMenuAnswer& operator=(const CMenuAnswer&) = delete;

private:
    UINT_PTR timer = 0;
};

using CPicture = TPicture<kWidth, kHeight>;

class SkinMenuWidgets : public TSkinWindowTest<kWidth, kHeight>
{
protected:
    SkinMenuWidgets() : TSkinWindowTest("OrvelSkinMenuWidgetsHost") {}

    // A vertical film strip of 'frames' frames of w x h: frame f has the red
    // f, the green mark and the blue 'tag'.
    void WriteStrip(const std::string& name, int w, int h, int frames, uint8_t tag)
    {
        SkinTestFiles::WriteBmp24(folder, name, w, h * frames,
                                  [=](int, int y) {
                                      return CRGB{uint8_t(y / h), kMark, tag};
                                  });
    }
    // The five state strips "<base>.bmp", "<base>_disabled.bmp" ... (blue:
    // the state value).
    void WriteStateStrips(const std::string& base, int w, int h, int frames)
    {
        WriteStrip(base + ".bmp", w, h, frames, 1);
        WriteStrip(base + "_disabled.bmp", w, h, frames, 0);
        WriteStrip(base + "_focus.bmp", w, h, frames, 2);
        WriteStrip(base + "_hover.bmp", w, h, frames, 3);
        WriteStrip(base + "_pushed.bmp", w, h, frames, 4);
    }
};

} // namespace

// ---- scratch pad --------------------------------------------------------------

// A 100 x 100 marked picture under the pad, to find it.
constexpr const char* kPadUnder = "<IMAGE image=\"under.bmp\"/>";

TEST_F(SkinMenuWidgets, AScratchPadDragMovesXAndYAndTheWheelAndKeysMoveZEachInOneCapture)
{
    // The pad lies over a picture of the same size, so the box of the green mark is also the pad's
    // box. The parameters are numbered from 0 in the order they are added, which is the number
    // CapturesOf takes.
    WriteSolid("under.bmp", 100, 100, CRGB{0, kMark, 0});
    CCaptureParam& x = AddParam("x", DataModel::Objects::eParamContinuous, 0, 100, 0, 50);
    CCaptureParam& y = AddParam("y", DataModel::Objects::eParamContinuous, 0, 100, 0, 50);
    CCaptureParam& z = AddParam("z", DataModel::Objects::eParamContinuous, 0, 100, 0, 50);
    ASSERT_TRUE(Load(std::string("<LAYER_STACK>") + kPadUnder +
                     "<XYZ_PARAM_SCRATCH_PAD x_param_id=\"x\" y_param_id=\"y\" z_param_id=\"z\""
                     " z_positions_count=\"5\" width=\"100\" height=\"100\"/></LAYER_STACK>"));
    EXPECT_EQ("", g_reports);
    const RECT box = CPicture(handle).Find(kMark);
    ASSERT_EQ(100, box.right - box.left);
    const int cx = Centre(box.left, box.right), cy = Centre(box.top, box.bottom);

    // 20 right and 10 up over the default range of 40: +0.5 and +0.25
    Drag(cx, cy, 20, -10);
    // 20 of 40 pixels is half the range, so x goes from 50 to 100. Upwards is negative on the
    // screen but raises y: 10 of 40 pixels is a quarter, from 50 to 75.
    EXPECT_NEAR(100.0f, x.GetValue(), 1e-3f);
    EXPECT_NEAR(75.0f, y.GetValue(), 1e-3f);
    EXPECT_NEAR(50.0f, z.GetValue(), 1e-3f);
    // The drag captures x and y once each and leaves z alone.
    EXPECT_TRUE(CapturesOf(0).Pairs(1) && CapturesOf(1).Pairs(1) && CapturesOf(2).Pairs(0));
    EXPECT_EQ(1, history.snapshots) << "one gesture, one undo step";

    // one notch of five positions: +0.25
    Wheel(cx, cy, 1);
    // Five positions have four steps between them, so a notch is 100 / 4 = 25, and the '-' key
    // takes the same step back.
    EXPECT_NEAR(75.0f, z.GetValue(), 1e-3f);
    Char('-');
    EXPECT_NEAR(50.0f, z.GetValue(), 1e-3f);
    Key(VK_LEFT);
    // An arrow key counts as one pixel of the 40, which is 2.5, so x goes from 100 to 97.5.
    EXPECT_NEAR(97.5f, x.GetValue(), 1e-3f); // 1 / 40
    // The counts add up over the test: x has the drag and the arrow key, y the drag alone, and z
    // the wheel and the '-' key.
    EXPECT_TRUE(CapturesOf(0).Pairs(2) && CapturesOf(1).Pairs(1) && CapturesOf(2).Pairs(2));
    EXPECT_FALSE(x.IsCaptured() || y.IsCaptured() || z.IsCaptured());
}

TEST_F(SkinMenuWidgets, AScratchPadWithOnlyXMovesXAndOneWithoutIdsWarns)
{
    WriteSolid("under.bmp", 100, 100, CRGB{0, kMark, 0});
    CCaptureParam& x = AddParam("x", DataModel::Objects::eParamContinuous, 0, 100, 0, 50);
    ASSERT_TRUE(Load(std::string("<LAYER_STACK>") + kPadUnder +
                     "<XYZ_PARAM_SCRATCH_PAD x_param_id=\"x\" width=\"100\" height=\"100\"/></LAYER_STACK>"));
    EXPECT_EQ("", g_reports) << "no warning with one id";
    const RECT box = CPicture(handle).Find(kMark);
    Drag(Centre(box.left, box.right), Centre(box.top, box.bottom), 10, -10);
    // 10 of 40 pixels adds 25 to x; the vertical part of the drag has no parameter to move.
    EXPECT_NEAR(75.0f, x.GetValue(), 1e-3f);

    Reset();
    g_reports.clear();
    // A pad without ids gives a warning and not an error, so Load must still succeed.
    ASSERT_TRUE(Load(std::string("<LAYER_STACK>") + kPadUnder +
                     "<XYZ_PARAM_SCRATCH_PAD width=\"100\" height=\"100\"/></LAYER_STACK>"));
    EXPECT_NE(std::string::npos,
              g_reports.find("XYZ_PARAM_SCRATCH_PAD, not connected to any parameter (x, y or z)"))
        << g_reports;
}

TEST_F(SkinMenuWidgets, APixelRangeFromTheSkinSetsTheDragSensitivity)
{
    // "-1" and "abc" leave the default of 40 pixels, so the drag adds 20 / 40 of the range and x
    // ends at 100. With 80 it adds a quarter, giving 75, and with 0 the drag moves nothing.
    const struct
    {
        const char* range;
        float xAfter; // x after a 20-pixel drag to the right from 0.5
    } cases[] = {{"-1", 100.0f}, {"abc", 100.0f}, {"80", 75.0f}, {"0", 50.0f}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.range);
        Reset();
        WriteSolid("under.bmp", 100, 100, CRGB{0, kMark, 0});
        CCaptureParam& x = AddParam("x", DataModel::Objects::eParamContinuous, 0, 100, 0, 50);
        ASSERT_TRUE(Load(std::string("<LAYER_STACK>") + kPadUnder +
                         "<XYZ_PARAM_SCRATCH_PAD x_param_id=\"x\"" + " x_pixel_range=\"" + c.range +
                         "\" width=\"100\" height=\"100\"/></LAYER_STACK>"));
        const RECT box = CPicture(handle).Find(kMark);
        Drag(Centre(box.left, box.right), Centre(box.top, box.bottom), 20, 0);
        EXPECT_NEAR(c.xAfter, x.GetValue(), 1e-3f);
    }
}

TEST_F(SkinMenuWidgets, APadsRangeIsPublishedOnlyWhenTheSkinRefersToItAndWritingItSetsTheWheelStep)
{
    WriteSolid("under.bmp", 100, 100, CRGB{0, kMark, 0});
    CCaptureParam& z = AddParam("z", DataModel::Objects::eParamContinuous, 0, 100, 0, 50);
    // The invisible button is there to refer to pad.z_pixel_range, which gets it published. No
    // z_positions_count is given, so a wheel notch is one pixel of that range and not a step
    // between positions.
    ASSERT_TRUE(
        Load(std::string("<ROW><LAYER_STACK>") + kPadUnder +
             "<XYZ_PARAM_SCRATCH_PAD id=\"pad\" z_param_id=\"z\" z_pixel_range=\"20\""
             " width=\"100\" height=\"100\"/></LAYER_STACK>"
             "<INVISIBLE_PARAM_BUTTON param_id=\"pad.z_pixel_range\" width=\"4\" height=\"4\"/></ROW>"));
    auto& objects = window->GetSkinModel().GetDynamicObjects();
    auto* range = SkinEngine::GetTypedObject<SkinEngine::TParam>(objects, "pad.z_pixel_range");
    ASSERT_NE(nullptr, range);
    EXPECT_EQ(nullptr, SkinEngine::GetTypedObject<SkinEngine::TParam>(objects, "pad.x_pixel_range"))
        << "a name the skin never refers to is not published";
    EXPECT_FLOAT_EQ(20.0f, range->GetValue());
    EXPECT_FLOAT_EQ(0.0f, range->GetInfo().GetMin());
    EXPECT_FLOAT_EQ(2147483648.0f, range->GetInfo().GetMax());

    const RECT box = CPicture(handle).Find(kMark);
    const int cx = Centre(box.left, box.right), cy = Centre(box.top, box.bottom);
    Wheel(cx, cy, 1);
    // One pixel of 20 is 5, from 50 to 55. After the write one pixel of 50 is 2, giving 57, so the
    // new range applies to the next notch without loading the skin again.
    EXPECT_NEAR(55.0f, z.GetValue(), 1e-3f); // 1 / 20
    range->SetValue(50.0f);
    Wheel(cx, cy, 1);
    EXPECT_NEAR(57.0f, z.GetValue(), 1e-3f); // 1 / 50
}

// ---- menu buttons ---------------------------------------------------------------

TEST_F(SkinMenuWidgets, AMenuButtonsPopupListsTheValueTextsAndChoosesAValue)
{
    WriteSolid("menu.bmp", 40, 20, CRGB{0, kMark, 0});
    CCaptureParam& p = AddParam("p", DataModel::Objects::eParamSwitch, 0, 1, 0, 0);
    p.GetOwnInfo().SetValueToText(new DataModel::Objects::CEnumToText("Off;On"), 1);
    // The brackets around the value text show that the menu's items are built from the content
    // attribute and not from the bare text.
    ASSERT_TRUE(
        Load("<IMAGE_PARAM_MENU_BUTTON param_id=\"p\" image=\"menu.bmp\" content=\"[{text_value}]\"/>"));
    EXPECT_EQ("", g_reports);
    const RECT box = CPicture(handle).Find(kMark);
    ASSERT_EQ(40, box.right - box.left);
    const int cx = Centre(box.left, box.right), cy = Centre(box.top, box.bottom);
    Move(cx, cy);
    {
        // The inner block ends the timer before the checks; the answer picks the second item, On.
        CMenuAnswer answer(keyTarget, 1);
        Click(cx, cy);
    }
    ASSERT_TRUE(g_shown.opened) << "the menu never opened";
    ASSERT_EQ(2, g_shown.count);
    EXPECT_EQ("[Off]", g_shown.texts[0]);
    EXPECT_EQ("[On]", g_shown.texts[1]);
    // The check marks were recorded before the choice took effect, so Off is still marked here
    // although the value is already 1.
    EXPECT_TRUE(g_shown.checked[0]);
    EXPECT_FALSE(g_shown.checked[1]);
    EXPECT_FLOAT_EQ(1.0f, p.GetValue());
    EXPECT_TRUE(CapturesOf(0).Pairs(1));
    EXPECT_EQ(1, history.snapshots);

    {
        CMenuAnswer answer(keyTarget, -1);
        Click(cx, cy);
    }
    ASSERT_TRUE(g_shown.opened);
    EXPECT_TRUE(g_shown.checked[1]);
    EXPECT_FLOAT_EQ(1.0f, p.GetValue()) << "a dismissed menu changes nothing";
    // A dismissed menu still makes one complete capture, which brings the total to two.
    EXPECT_TRUE(CapturesOf(0).Pairs(2));

    // No CMenuAnswer is alive here, so nothing would close a menu if the right click opened one.
    RightClick(cx, cy);
    EXPECT_FLOAT_EQ(0.0f, p.GetValue()) << "a right click resets to the default";
    EXPECT_TRUE(CapturesOf(0).Pairs(3));
}

TEST_F(SkinMenuWidgets, AnInvisibleMenuButtonTakesItsItemsFromThePositionsCountWhichIsCapped)
{
    // Item i of n stands for i / (n - 1) of the range: item 1 of 3 is 50, and item 999 of the
    // capped 1000 is 100. With 1 or 0 positions no menu opens and the value stays at its default
    // 20.
    const struct
    {
        const char* positions;
        int items; // 0: no menu
        int choice;
        float valueAfter;
    } cases[] = {{"3", 3, 1, 50.0f}, {"100000", 1000, 999, 100.0f}, {"1", 0, 0, 20.0f}, {"0", 0, 0, 20.0f}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.positions);
        Reset();
        g_reports.clear();
        WriteSolid("under.bmp", 40, 20, CRGB{0, kMark, 0});
        CCaptureParam& p = AddParam("p", DataModel::Objects::eParamContinuous, 0, 100, 0, 20);
        ASSERT_TRUE(Load(std::string("<LAYER_STACK><IMAGE image=\"under.bmp\"/>"
                                     "<INVISIBLE_PARAM_MENU_BUTTON param_id=\"p\" value_format=\".1\""
                                     " content=\"v{value}\" positions_count=\"") +
                         c.positions + "\" width=\"40\" height=\"20\"/></LAYER_STACK>"));
        const RECT box = CPicture(handle).Find(kMark);
        const int cx = Centre(box.left, box.right), cy = Centre(box.top, box.bottom);
        Move(cx, cy);
        {
            CMenuAnswer answer(keyTarget, c.choice);
            Click(cx, cy);
            // Without a menu the click returns at once, so the timer gets 150 ms of dispatched
            // messages to look for one. This has to happen inside the block, while the timer still
            // runs.
            if (c.items == 0)
                PumpFor(150);
        }
        EXPECT_EQ(c.items != 0, g_shown.opened);
        if (c.items != 0)
        {
            // The full count is compared, which is 1000 for the capped menu even though far fewer
            // texts were kept.
            EXPECT_EQ(c.items, g_shown.count);
            if (c.items == 3)
            {
                ASSERT_EQ(3u, g_shown.texts.size());
                // The format ".1" gives the value one decimal, and the content puts the v in
                // front.
                EXPECT_EQ("v0.0", g_shown.texts[0]);
                EXPECT_EQ("v50.0", g_shown.texts[1]);
                EXPECT_EQ("v100.0", g_shown.texts[2]);
                // The sum 0.9 is cut to 0, so the first item is marked although the value 20
                // matches none of the three exactly.
                EXPECT_TRUE(g_shown.checked[0]); // 0.2 x 2 + 0.5 = 0.9
            }
        }
        EXPECT_NEAR(c.valueAfter, p.GetValue(), 1e-3f);
        // When no menu opens, the click must not leave a capture behind either.
        EXPECT_TRUE(CapturesOf(0).Pairs(c.items != 0 ? 1 : 0));
    }
}
