/*
 * Checks tooltips attached to native widgets and to light widgets inside a host window. The
 * tooltip is a separate pop-up window with one tool, the target's window, and it depends on the
 * target's mouse input being relayed to it. Most checks therefore ask the native tooltip window
 * itself, or record the activation and relay messages it receives. Text and settings must survive
 * without a window and be applied to each new one. Either the tooltip or its target may be
 * destroyed first, and the other must stay usable.
 */
#include <gtest/gtest.h>

#include <windows.h>

#include <commctrl.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "ControlTestSupport_win32.h"
#include "Orvel/DataModel/CaptureText.h"
#include "Orvel/GUI/LightWidgetAdapter_win32.h"
#include "Orvel/GUI/LightWidgetTestSupport.h"
#include "Orvel/GUI/Tooltip_win32.h"
#include "Orvel/Graphics/Font_win32.h"

using namespace Orvel;
using namespace Orvel::GUI;
using namespace Orvel::GUI::Widgets;
using namespace GUITest;

namespace
{

// Writes down the activation and relay requests the tooltip window receives.
struct CTipRecorder : Core::TIArgCommand<const IEvent&>
{
    // The recorder attaches itself for its whole lifetime, so it must be declared after the
    // tooltip and destroyed before it.
    explicit CTipRecorder(CTooltipBase& tip) : tip(tip) { tip.GetNativeEvents().AddListener(this); }
    ~CTipRecorder() override { tip.GetNativeEvents().RemoveListener(this); }
    void Execute(const IEvent& event) override
    {
        const INativeEvent& native = event.GetNativeEvent();
        if (native.GetMessage() == TTM_ACTIVATE)
        {
            log.push_back(native.GetWParam() ? "activate" : "deactivate");
        }
        else if (native.GetMessage() == TTM_RELAYEVENT)
        {
            // LPARAM points to a MSG that belongs to the sender, so it is judged during the call
            // and not kept for later.
            const auto* relayed = reinterpret_cast<const MSG*>(native.GetLParam());
            // A plain move has zero parameters although the tests send real coordinates such as
            // (5, 5). The tooltip therefore gets a move made up for it, not a copy of the original
            // message.
            const bool plainMove = relayed && relayed->hwnd == toolWindow &&
                                   relayed->message == WM_MOUSEMOVE && relayed->wParam == 0 &&
                                   relayed->lParam == 0;
            log.push_back(plainMove ? "relay move" : "relay other");
        }
    }
    CTooltipBase& tip;
    // Must be set by the test before input is sent; while it is null, a move for the real tool
    // window is logged as "relay other".
    HWND toolWindow = nullptr;
    std::vector<std::string> log;
};

std::string ToolText(HWND tip, HWND tool)
{
    char text[256] = {};
    TOOLINFOA info = {};
    // The control finds a tool by its window and id together, and the id here is the window handle
    // itself. The buffer length goes along in WPARAM, so a longer text is cut instead of
    // overrunning the array.
    info.cbSize = sizeof info;
    info.hwnd = tool;
    info.uId = reinterpret_cast<UINT_PTR>(tool);
    info.lpszText = text;
    SendMessageA(tip, TTM_GETTEXTA, sizeof text, reinterpret_cast<LPARAM>(&info));
    return text;
}

struct CTargetSetup
{
    CTargetSetup() { created = target.Create(frame.Parent(), 10, 10, 80, 40); }
    // The frame comes before the target, so the target is created inside an existing parent and
    // destroyed before it.
    CControlFrame frame;
    CTestWidget target;
    bool created = false;
};

} // namespace

TEST(Tooltip, IsCreatedOverItsTargetWithOneToolWhoseTextFollowsTheSource)
{
    CTargetSetup setup;
    ASSERT_TRUE(setup.created);
    CTooltip tip(0);
    EXPECT_EQ(nullptr, tip.GetToolWidget());
    tip.SetText("Gain");
    // Switched off on purpose: attaching a tooltip has to turn mouse input back on, or there would
    // be nothing to relay.
    setup.target.SetMouseSensitive(false);
    // Has to exist before the tooltip window is created, since it reports the styles passed at
    // creation.
    CCreationRecorder recorder;
    ASSERT_TRUE(tip.CreateInWidget(&setup.target));
    const CCreationRecorder::CEntry* entry = recorder.Find("tooltips_class32");
    ASSERT_NE(nullptr, entry);
    // The value is TTS_ALWAYSTIP (1) plus TTS_NOPREFIX (2). The second keeps an ampersand in the
    // text from being treated as a shortcut mark.
    EXPECT_EQ(3u, entry->style); // always tip, no prefix; not visible
    EXPECT_EQ(0u, entry->exStyle);
    HWND window = tip.GetHandle();
    HWND tool = setup.target.GetHandle();
    // a pop-up owned by the target's top-level window
    EXPECT_EQ(GetAncestor(tool, GA_ROOT), GetWindow(window, GW_OWNER));
    EXPECT_TRUE(setup.target.IsMouseSensitive());
    EXPECT_EQ(static_cast<IWidget*>(&setup.target), tip.GetToolWidget());
    EXPECT_EQ(1, int(SendMessageA(window, TTM_GETTOOLCOUNT, 0, 0)));
    TOOLINFOA info = {};
    info.cbSize = sizeof info;
    ASSERT_TRUE(SendMessageA(window, TTM_ENUMTOOLSA, 0, reinterpret_cast<LPARAM>(&info)));
    EXPECT_EQ(tool, info.hwnd);
    EXPECT_EQ(reinterpret_cast<UINT_PTR>(tool), info.uId);
    // Masked, so that other flags the control reports do not matter.
    EXPECT_EQ(UINT(TTF_IDISHWND | TTF_TRANSPARENT), info.uFlags & UINT(TTF_IDISHWND | TTF_TRANSPARENT));
    // Setting a maximum width is what lets a tooltip break its text into several lines.
    EXPECT_EQ(4096, int(SendMessageA(window, TTM_GETMAXTIPWIDTH, 0, 0)));

    // the text: "No text" is replaced at once, then every change follows
    EXPECT_EQ("Gain", ToolText(window, tool));
    tip.SetText("Gain: 3.5 dB");
    EXPECT_EQ("Gain: 3.5 dB", ToolText(window, tool));
    tip.SetText("");
    EXPECT_EQ("", ToolText(window, tool));
    EXPECT_STREQ("", tip.GetText());
}

TEST(Tooltip, ABaseTooltipShowsAnOutsideTextAndABalloonHasItsStyle)
{
    CTargetSetup setup;
    ASSERT_TRUE(setup.created);
    // The text lives outside the tooltip and is declared first, because the tooltip listens to it
    // and must be gone before it.
    DataModel::CCaptureText text("-6.0 dB");
    CCreationRecorder recorder;
    {
        CTooltipBase tip(text, 1);
        ASSERT_TRUE(tip.CreateInWidget(&setup.target));
        ASSERT_NE(nullptr, recorder.Find("tooltips_class32"));
        // 67 is the plain 3 plus TTS_BALLOON (64).
        EXPECT_EQ(67u, recorder.Find("tooltips_class32")->style);
        EXPECT_EQ("-6.0 dB", ToolText(tip.GetHandle(), setup.target.GetHandle()));
        text.SetValue("-5.5 dB"); // a parameter's text while it is dragged
        EXPECT_EQ("-5.5 dB", ToolText(tip.GetHandle(), setup.target.GetHandle()));
    }
    // the text no longer reaches a deleted tooltip
    text.SetValue("0.0 dB");
    // Style 1 alone was a balloon; the neighbours 0 and 2 and the negative value all have to give
    // the plain 3.
    for (int style : {0, 2, -1})
    {
        CTooltipBase tip(text, style);
        ASSERT_TRUE(tip.CreateInWidget(&setup.target));
        EXPECT_EQ(3u, recorder.Find("tooltips_class32")->style) << style;
    }
}

TEST(Tooltip, SettingsGivenBeforeTheWindowAreAppliedAtCreation)
{
    CTargetSetup setup;
    ASSERT_TRUE(setup.created);
    CTooltip tip(0);
    Graphics::CFont font{Graphics::CFontDescription()};
    font.SetHeight(-19);
    tip.SetFont(font);
    tip.SetDelay(700);
    tip.SetShowTime(5000);
    tip.SetTextColor(Graphics::CRGBColor(10, 20, 30));
    tip.SetBackgroundColor(Graphics::CRGBColor(250, 240, 200));
    tip.SetShowOnClick(true);
    EXPECT_TRUE(tip.IsShowOnClick());
    ASSERT_TRUE(tip.CreateInWidget(&setup.target));
    HWND window = tip.GetHandle();
    // One delay sets two times, the first appearance and the move to another tool, while the show
    // time sets the third on its own.
    EXPECT_EQ(700, int(SendMessageA(window, TTM_GETDELAYTIME, TTDT_INITIAL, 0)));
    EXPECT_EQ(700, int(SendMessageA(window, TTM_GETDELAYTIME, TTDT_RESHOW, 0)));
    EXPECT_EQ(5000, int(SendMessageA(window, TTM_GETDELAYTIME, TTDT_AUTOPOP, 0)));
    EXPECT_EQ(RGB(10, 20, 30), COLORREF(SendMessageA(window, TTM_GETTIPTEXTCOLOR, 0, 0)));
    EXPECT_EQ(RGB(250, 240, 200), COLORREF(SendMessageA(window, TTM_GETTIPBKCOLOR, 0, 0)));
    // the window's font has the description that was set
    auto windowFont = reinterpret_cast<HFONT>(SendMessageA(window, WM_GETFONT, 0, 0));
    ASSERT_NE(nullptr, windowFont);
    LOGFONTA described = {};
    // The window's font is compared by description, because the tooltip may use a font object of
    // its own instead of the caller's.
    ASSERT_NE(0, GetObjectA(windowFont, sizeof described, &described));
    EXPECT_EQ(-19, described.lfHeight);
    ASSERT_NE(nullptr, tip.GetFont());
    EXPECT_EQ(-19, tip.GetFont()->GetHeight());

    // after creation the setters act at once
    tip.SetDelay(300);
    EXPECT_EQ(300, int(SendMessageA(window, TTM_GETDELAYTIME, TTDT_INITIAL, 0)));
    EXPECT_EQ(300, int(SendMessageA(window, TTM_GETDELAYTIME, TTDT_RESHOW, 0)));
    tip.SetTextColor(Graphics::CRGBColor(1, 2, 3));
    EXPECT_EQ(RGB(1, 2, 3), COLORREF(SendMessageA(window, TTM_GETTIPTEXTCOLOR, 0, 0)));

    // a new window (a second attachment) gets them again
    ASSERT_TRUE(tip.CreateInWidget(&setup.target));
    EXPECT_NE(window, tip.GetHandle());
    EXPECT_EQ(300, int(SendMessageA(tip.GetHandle(), TTM_GETDELAYTIME, TTDT_INITIAL, 0)));
    EXPECT_EQ(RGB(1, 2, 3), COLORREF(SendMessageA(tip.GetHandle(), TTM_GETTIPTEXTCOLOR, 0, 0)));
    EXPECT_EQ(1, int(SendMessageA(tip.GetHandle(), TTM_GETTOOLCOUNT, 0, 0)));
}

TEST(Tooltip, TheFontReadFromTheWindowLeavesTheWindowsFontAlone)
{
    CTargetSetup setup;
    ASSERT_TRUE(setup.created);
    CTooltip tip(0);
    ASSERT_TRUE(tip.CreateInWidget(&setup.target));
    auto windowFont = reinterpret_cast<HFONT>(SendMessageA(tip.GetHandle(), WM_GETFONT, 0, 0));
    ASSERT_NE(nullptr, windowFont);
    LOGFONTA described = {};
    ASSERT_NE(0, GetObjectA(windowFont, sizeof described, &described));
    // No font was set, so this one is built from what the window uses. It has its own handle, and
    // releasing it therefore cannot take away the font the window draws with.
    Graphics::IFont* first = tip.GetFont();
    ASSERT_NE(nullptr, first);
    EXPECT_EQ(described.lfHeight, first->GetHeight());
    EXPECT_EQ(first, tip.GetFont()); // asked again: the same object
    EXPECT_NE(windowFont, first->GetHandle());
    // GetObjectType answers OBJ_FONT while the handle is still a valid font, so the window's font
    // was not deleted on the way.
    EXPECT_EQ(OBJ_FONT, GetObjectType(windowFont));
}

TEST(Tooltip, RelayedMouseMessagesActivateAndDeactivate)
{
    CTargetSetup setup;
    ASSERT_TRUE(setup.created);
    CTooltip tip(0);
    tip.SetText("tip");
    ASSERT_TRUE(tip.CreateInWidget(&setup.target));
    CTipRecorder recorder(tip);
    recorder.toolWindow = setup.target.GetHandle();
    using CLog = std::vector<std::string>;
    struct Case
    {
        bool showOnClick;
        UINT message;
        CLog expected;
    };
    // A press hides the tip by deactivating it, and the release makes it ready again. With
    // show-on-click a press instead activates it and relays a move, since the control would take a
    // relayed press as a reason to hide. Leaving does both steps in turn: the first removes a
    // visible tip, the second lets it appear next time. Wheel, double click, key and timer
    // messages must cause nothing.
    const Case cases[] = {
        {false, WM_MOUSEMOVE, {"relay move"}},
        {false, WM_LBUTTONDOWN, {"deactivate"}},
        {false, WM_RBUTTONDOWN, {"deactivate"}},
        {false, WM_MBUTTONDOWN, {"deactivate"}},
        {false, WM_LBUTTONUP, {"activate"}},
        {false, WM_RBUTTONUP, {"activate"}},
        {false, WM_MBUTTONUP, {"activate"}},
        {false, WM_MOUSELEAVE, {"deactivate", "activate"}},
        {false, WM_MOUSEWHEEL, {}},
        {false, WM_LBUTTONDBLCLK, {}},
        {false, WM_KEYDOWN, {}},
        {false, WM_TIMER, {}},
        {true, WM_LBUTTONDOWN, {"activate", "relay move"}},
        {true, WM_RBUTTONDOWN, {"activate", "relay move"}},
        {true, WM_MBUTTONDOWN, {"activate", "relay move"}},
        {true, WM_LBUTTONUP, {"activate"}},
        {true, WM_MOUSEMOVE, {"relay move"}},
        {true, WM_MOUSELEAVE, {"deactivate", "activate"}},
    };
    for (const Case& c : cases)
    {
        tip.SetShowOnClick(c.showOnClick);
        // Cleared after the setter, so that the log holds just what the next message causes.
        recorder.log.clear();
        SendMessageA(setup.target.GetHandle(), c.message, 0, Pack(5, 5));
        EXPECT_EQ(c.expected, recorder.log) << std::hex << c.message << " " << c.showOnClick;
    }
    // the relays of a move follow the pointer: the tip is shown after its delay
    SendMessageA(setup.target.GetHandle(), WM_LBUTTONUP, 0, Pack(5, 5));
}

TEST(Tooltip, ALightWidgetTargetUsesItsHostAndItsMouseOver)
{
    CControlFrame frame;
    Testing::CLog log;
    auto* root = new Testing::CTestWidget("R", log, 200, 100, false);
    auto* a = new Testing::CTestWidget("A", log, 30, 20);
    auto* b = new Testing::CTestWidget("B", log, 30, 20);
    // With 30 by 20 pixels each, A covers x from 10 to 39 and B from 50 to 79, both y from 10 to
    // 29. The moves below to x 15, 55 and 56 thus hit A, B and B again.
    a->SetPosition(Core::C2DPoint(10, 10));
    b->SetPosition(Core::C2DPoint(50, 10));
    root->AddChild(a, true);
    root->AddChild(b, true);
    CLightWidgetAdapter adapter(root, true);
    adapter.SetSize(Graphics::C2DSize(200, 100));
    ASSERT_TRUE(adapter.CreateInWidget(frame.Parent()));

    // a light widget that is not placed has no host
    Testing::CTestWidget loose("L", log, 10, 10);
    CTooltip none(0);
    EXPECT_FALSE(none.CreateOverLightWidget(&loose));
    EXPECT_FALSE(none.IsCreated());
    EXPECT_EQ(nullptr, none.GetToolWidget());

    CTooltip tip(0);
    tip.SetText("A's tip");
    ASSERT_TRUE(tip.CreateOverLightWidget(a));
    // A light widget has no window, so the host's window becomes the tool. Input to that window
    // may belong to any light widget in it, and the tooltip must filter it by whether A is under
    // the mouse.
    EXPECT_EQ(static_cast<IWidget*>(&adapter), tip.GetToolWidget());
    EXPECT_EQ("A's tip", ToolText(tip.GetHandle(), adapter.GetHandle()));
    CTipRecorder recorder(tip);
    recorder.toolWindow = adapter.GetHandle();

    // over A: its input is relayed; entering changes nothing else
    SendMessageA(adapter.GetHandle(), WM_MOUSEMOVE, 0, Pack(15, 15));
    EXPECT_TRUE(a->IsMouseOver());
    // The number of relays is left open, but there must be at least one, or the loop below would
    // pass without checking anything.
    ASSERT_FALSE(recorder.log.empty());
    for (const std::string& entry : recorder.log)
        EXPECT_EQ("relay move", entry);
    // from A to B in the same host: the tip goes and is ready again
    recorder.log.clear();
    SendMessageA(adapter.GetHandle(), WM_MOUSEMOVE, 0, Pack(55, 15));
    EXPECT_FALSE(a->IsMouseOver());
    // Other entries may come before the deactivation; what counts is that the activation follows
    // it directly. The check for the end before it makes the step to the next entry valid.
    const auto leave = std::find(recorder.log.begin(), recorder.log.end(), "deactivate");
    ASSERT_NE(recorder.log.end(), leave);
    ASSERT_NE(recorder.log.end(), leave + 1);
    EXPECT_EQ("activate", *(leave + 1));
    // B's input is not A's
    recorder.log.clear();
    SendMessageA(adapter.GetHandle(), WM_MOUSEMOVE, 0, Pack(56, 15));
    EXPECT_TRUE(recorder.log.empty());
}

TEST(Tooltip, EitherSideMayGoFirst)
{
    CControlFrame frame;
    // the tooltip first: the target keeps working without it
    {
        CTestWidget target;
        ASSERT_TRUE(target.Create(frame.Parent(), 0, 0, 50, 50));
        {
            // The tooltip's scope ends while the target lives on, so the two messages below would
            // reach a dead listener if it had not detached itself.
            CTooltip tip(0);
            ASSERT_TRUE(tip.CreateInWidget(&target));
        }
        SendMessageA(target.GetHandle(), WM_MOUSEMOVE, 0, Pack(5, 5));
        SendMessageA(target.GetHandle(), WM_MOUSELEAVE, 0, 0);
    }
    // the target first: its window takes the tooltip's along
    {
        auto target = std::make_unique<CTestWidget>();
        ASSERT_TRUE(target->Create(frame.Parent(), 0, 0, 50, 50));
        CTooltip tip(0);
        ASSERT_TRUE(tip.CreateInWidget(target.get()));
        // The tooltip window is owned by the top-level window, not by the target, so Windows does
        // not destroy it along with the child. The tooltip object has to notice the target's end
        // and drop both its window and its pointer.
        target.reset();
        EXPECT_FALSE(tip.IsCreated());
        EXPECT_EQ(nullptr, tip.GetToolWidget());
        // attached again to another target
        CTestWidget next;
        ASSERT_TRUE(next.Create(frame.Parent(), 0, 0, 50, 50));
        ASSERT_TRUE(tip.CreateInWidget(&next));
        EXPECT_EQ(static_cast<IWidget*>(&next), tip.GetToolWidget());
        // its window destroyed (the object stays): the tip goes with it
        next.Destroy();
        EXPECT_FALSE(tip.IsCreated());
        EXPECT_EQ(nullptr, tip.GetToolWidget());
        // Without a window there is nothing to send to, so these calls must work on the object's
        // stored state alone.
        tip.SetText("still usable");
        tip.SetDelay(10);
    }
    // a target without window gets no tooltip
    CTestWidget unborn;
    CTooltip tip(0);
    // The widget object exists but was never created, so there is no window to serve as the tool,
    // and the call must fail without leaving a tooltip window behind.
    EXPECT_FALSE(tip.CreateInWidget(&unborn));
    EXPECT_FALSE(tip.IsCreated());
}
