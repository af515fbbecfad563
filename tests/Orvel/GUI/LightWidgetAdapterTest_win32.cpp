/*
 * Drives a real child window that hosts a tree of light widgets and checks what reaches those
 * widgets. Most tests share a fixture: it sends window messages directly, the adapter passes them
 * to its input manager, and the test widgets write each operation with its local coordinates to a
 * common log. The log, the window's focus and capture and the manager's own records are then
 * compared. The later tests build their own adapters to check painting and who may destroy the
 * root, and when.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "Orvel/GUI/Cursor.h"
#include "Orvel/GUI/FillGraphics_win32.h"
#include "Orvel/GUI/LightWidgetAdapter_win32.h"
#include "Orvel/GUI/LightWidgetTestSupport.h"
#include "Orvel/Graphics/BitmapSurface_win32.h"
#include "Orvel/Graphics/SurfaceTestSupport_win32.h"

using namespace Orvel;
using namespace Orvel::GUI;
using namespace Orvel::GUI::Testing;
using Core::C2DPoint;
using Graphics::CRGBColor;

namespace
{

// Packs signed coordinates into 16 bits each, as mouse messages carry them. Going through int16_t
// keeps negative values intact, so -5 travels as 0xFFFB and is read back as -5.
LPARAM At(int x, int y)
{
    return MAKELPARAM(uint16_t(int16_t(x)), uint16_t(int16_t(y)));
}

// A top-level window holding an adapter whose root (200 x 100, never hit
// itself) holds A at (10, 10) and B at (50, 10), both 30 x 20.
class LightAdapter : public ::testing::Test
{
protected:
    LightAdapter()
    {
        // STATIC is a window class that Windows provides, so none has to be registered.
        top = ::CreateWindowExA(0, "STATIC", "light widgets", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 400,
                                300, nullptr, nullptr, nullptr, nullptr);
        // The last argument keeps the root from being hit, so a point between A and B belongs to
        // no widget.
        root = new CTestWidget("R", log, 200, 100, false);
        a = new CTestWidget("A", log, 30, 20);
        b = new CTestWidget("B", log, 30, 20);
        a->SetPosition(C2DPoint(10, 10));
        b->SetPosition(C2DPoint(50, 10));
        root->AddChild(a, true);
        root->AddChild(b, true);
        // The adapter owns the root and the root owns A and B, so all three pointers die with the
        // adapter.
        adapter = std::make_unique<CLightWidgetAdapter>(root, true);
        adapter->CreateHandle(top, true, true, 0);
        window = adapter->GetHandle();
        ::SetActiveWindow(top);
        ::SetFocus(top);
    }
    ~LightAdapter() override
    {
        // Goes before the top window, because destroying a parent window destroys its children
        // too. A test may have reset it already, which makes this a no-op.
        adapter.reset();
        ::DestroyWindow(top);
    }

    // SendMessage returns after the window has handled the message, so the log can be checked
    // right after the call.
    LRESULT Send(UINT message, WPARAM wParam, LPARAM lParam)
    {
        return ::SendMessageA(window, message, wParam, lParam);
    }

    // Written to by the widgets. It outlives them because the destructor's body releases the
    // adapter before the members go.
    CLog log;
    HWND top = nullptr;
    HWND window = nullptr;
    CTestWidget* root = nullptr;
    CTestWidget* a = nullptr;
    CTestWidget* b = nullptr;
    std::unique_ptr<CLightWidgetAdapter> adapter;
};

// Gives the state as a plain number, which a failed comparison can print.
int StateOf(ILightWidget& w)
{
    return int(w.GetState().GetValue());
}

} // namespace

// No size is passed in: the client area comes from the root's 200 x 100. The host and input
// manager are read from A to show that they reach the children and not just the root.
TEST_F(LightAdapter, TheAdapterTakesTheRootsSizeAndHostsTheTree)
{
    ASSERT_NE(nullptr, window);
    EXPECT_EQ(Graphics::C2DSize(200, 100), adapter->GetClientSize());
    EXPECT_EQ(root, adapter->GetRootWidget());
    EXPECT_EQ(static_cast<IWidget*>(adapter.get()), a->GetHost());
    EXPECT_EQ(&adapter->GetInputManager(), a->GetInputManager());
    EXPECT_TRUE(a->IsShown());
    EXPECT_EQ(2, adapter->GetOffscreenMode());
}

TEST_F(LightAdapter, MouseMessagesReachTheWidgetUnderThePointerInItsOwnCoordinates)
{
    Send(WM_MOUSEMOVE, 0, At(15, 15));
    Send(WM_MOUSEMOVE, 0, At(16, 17));
    // Less B's position (50, 10) this is (11, 2) in B.
    Send(WM_MOUSEMOVE, 0, At(61, 12));
    // This message carries no position, and the leave entries in the log have none either.
    Send(WM_MOUSELEAVE, 0, 0);
    const CLog expected{"A:Enter 5,5", "A:Move 5,5", "A:Move 6,7", "A:Leave", "B:Enter 11,2", "B:Leave"};
    EXPECT_EQ(expected, log);
}

// While the button is down, moves and the release go to A wherever the pointer is, and B sees
// nothing although the pointer crosses it.
TEST_F(LightAdapter, APressCapturesTheWidgetUntilTheReleaseOutsideTheWindow)
{
    Send(WM_MOUSEMOVE, 0, At(15, 15));
    Send(WM_LBUTTONDOWN, MK_LBUTTON, At(16, 15));
    EXPECT_EQ(window, ::GetCapture());
    EXPECT_TRUE(adapter->GetInputManager().IsCapture(a));
    EXPECT_EQ(window, ::GetFocus());
    Send(WM_MOUSEMOVE, MK_LBUTTON, At(60, 15));  // over B
    // Relative to A at (10, 10) this is (-15, 140). The coordinates are not clamped to the widget
    // or the window.
    Send(WM_MOUSEMOVE, MK_LBUTTON, At(-5, 150)); // outside the window
    // A click is reported even though the release lies outside A; holding the capture is enough.
    Send(WM_LBUTTONUP, 0, At(-5, 150));
    EXPECT_EQ(nullptr, ::GetCapture());
    EXPECT_EQ(nullptr, adapter->GetInputManager().GetCapture());
    const CLog expected{"A:Enter 5,5",    "A:Move 5,5",       "A:LeftDown 6,5",     "A:FocusGained",
                        "A:Leave",        "A:Move 50,5",      "A:Drag 50,5",        "A:Move -15,140",
                        "A:Drag -15,140", "A:LeftUp -15,140", "A:LeftClick -15,140"};
    EXPECT_EQ(expected, log);
}

TEST_F(LightAdapter, TheRightButtonKeepsTheCaptureAfterTheLeftIsReleased)
{
    Send(WM_LBUTTONDOWN, MK_LBUTTON, At(15, 15));
    Send(WM_RBUTTONDOWN, MK_LBUTTON | MK_RBUTTON, At(15, 15));
    // The key flags still name the right button, so the capture has to survive this release and
    // end with the next one.
    Send(WM_LBUTTONUP, MK_RBUTTON, At(55, 15));
    EXPECT_EQ(window, ::GetCapture());
    EXPECT_TRUE(adapter->GetInputManager().IsCapture(a));
    Send(WM_RBUTTONUP, 0, At(55, 15));
    EXPECT_EQ(nullptr, ::GetCapture());
    // The point is translated for A, which still holds the capture: 55 - 10 = 45, beyond A's width
    // of 30.
    EXPECT_EQ("A:RightClick 45,5", log.back());
    EXPECT_TRUE(std::find(log.begin(), log.end(), "A:LeftClick 45,5") != log.end());
}

TEST_F(LightAdapter, WheelAndKeysGoToTheFocusWidget)
{
    // With this answer a dialog leaves all keys to the window instead of using the arrows for its
    // own navigation.
    EXPECT_EQ(LRESULT(DLGC_WANTALLKEYS), Send(WM_GETDLGCODE, 0, 0));
    Send(WM_KEYDOWN, VK_UP, 1);
    EXPECT_TRUE(log.empty()) << "no focus widget";
    // The click is there to give B the focus; its log entries are cleared below.
    Send(WM_LBUTTONDOWN, MK_LBUTTON, At(55, 15));
    Send(WM_LBUTTONUP, 0, At(55, 15));
    log.clear();
    Send(WM_MOUSEMOVE, 0, At(15, 15)); // the pointer over A, the focus on B
    // The high word holds the rotation in steps of 120, so -240 arrives as -2. It goes to B, which
    // has the focus, and not to A under the pointer.
    Send(WM_MOUSEWHEEL, MAKEWPARAM(0, uint16_t(int16_t(-240))), At(15, 15));
    Send(WM_KEYDOWN, VK_UP, 1);
    Send(WM_KEYUP, VK_UP, 1);
    b->wantsKeys = false;
    Send(WM_KEYDOWN, VK_DOWN, 1); // not wanted: goes to the parent window
    const CLog expected{"B:Leave", "A:Enter 5,5", "A:Move 5,5", "B:Wheel -2", "B:KeyDown 7", "B:KeyUp 7"};
    EXPECT_EQ(expected, log);
}

TEST_F(LightAdapter, FocusMovesBetweenWidgetsAndLeavesWithTheWindowsFocus)
{
    Send(WM_LBUTTONDOWN, MK_LBUTTON, At(15, 15));
    Send(WM_LBUTTONUP, 0, At(15, 15));
    EXPECT_TRUE(a->HasFocus());
    Send(WM_LBUTTONDOWN, MK_LBUTTON, At(55, 15));
    Send(WM_LBUTTONUP, 0, At(55, 15));
    EXPECT_FALSE(a->HasFocus());
    EXPECT_TRUE(b->HasFocus());
    // Drops the entries of the clicks, so that the loss of focus stands alone.
    log.clear();
    ::SetFocus(top);
    EXPECT_EQ(nullptr, adapter->GetInputManager().GetFocus());
    EXPECT_EQ((CLog{"B:FocusLost"}), log);
    // Asking a light widget for the focus gives the window the focus.
    a->SetFocus(true);
    EXPECT_EQ(window, ::GetFocus());
    EXPECT_TRUE(a->HasFocus());
}

// The order of precedence runs from disabled (0) over pointer (3) and focus (2) to plain (1), and
// each step below changes one of these conditions.
TEST_F(LightAdapter, StatesFollowThePointerTheFocusAndTheEnableFlag)
{
    EXPECT_EQ(1, StateOf(*a));
    Send(WM_MOUSEMOVE, 0, At(15, 15));
    EXPECT_EQ(3, StateOf(*a));
    Send(WM_LBUTTONDOWN, MK_LBUTTON, At(15, 15));
    Send(WM_LBUTTONUP, 0, At(15, 15));
    EXPECT_EQ(3, StateOf(*a)) << "the pointer wins over the focus";
    Send(WM_MOUSELEAVE, 0, 0);
    // With the pointer gone, the focus from the click shows through.
    EXPECT_EQ(2, StateOf(*a));
    Send(WM_MOUSEMOVE, 0, At(55, 15));
    Send(WM_LBUTTONDOWN, MK_LBUTTON, At(55, 15));
    Send(WM_LBUTTONUP, 0, At(55, 15));
    // A has lost both the pointer and the focus to B.
    EXPECT_EQ(1, StateOf(*a));
    EXPECT_EQ(3, StateOf(*b));
    a->SetEnabled(false);
    EXPECT_EQ(0, StateOf(*a));
    // A lies under the pointer but is disabled and the root cannot be hit, so no widget is left to
    // hover.
    Send(WM_MOUSEMOVE, 0, At(15, 15));
    EXPECT_EQ(nullptr, adapter->GetInputManager().GetHover()) << "a disabled widget takes no mouse";
    EXPECT_EQ(2, StateOf(*b)) << "the pointer left B, which keeps the focus";
}

TEST_F(LightAdapter, AutoFocusTakesTheFocusOnEnterInTheActiveWindow)
{
    // Taking the focus on enter depends on this, so the test stops here if Windows did not
    // activate the window.
    ASSERT_EQ(top, ::GetActiveWindow());
    a->SetAutoFocus(true);
    Send(WM_MOUSEMOVE, 0, At(15, 15));
    EXPECT_TRUE(a->HasFocus());
    EXPECT_EQ(window, ::GetFocus());
}

// Answering HTTRANSPARENT makes Windows offer the point to the windows below in the same thread,
// so the empty parts of the adapter do not block them.
TEST_F(LightAdapter, TheMousePassesThroughWhereNoLightWidgetCanBeHit)
{
    POINT onA{15, 15};
    // Inside the root but outside A (10 to 40) and B (50 to 80).
    POINT empty{100, 50};
    ::ClientToScreen(window, &onA);
    ::ClientToScreen(window, &empty);
    // WM_NCHITTEST carries screen coordinates, unlike the mouse messages in the other tests, hence
    // the conversion above.
    EXPECT_NE(LRESULT(HTTRANSPARENT), Send(WM_NCHITTEST, 0, At(onA.x, onA.y)));
    EXPECT_EQ(LRESULT(HTTRANSPARENT), Send(WM_NCHITTEST, 0, At(empty.x, empty.y)));
    adapter->SetMouseSensitive(false);
    EXPECT_FALSE(root->IsMouseSensitive());
    // The same point was hit before. Turning the root off takes its children out as well.
    EXPECT_EQ(LRESULT(HTTRANSPARENT), Send(WM_NCHITTEST, 0, At(onA.x, onA.y)));
}

// The root and the window mirror each other, so a change on either side has to arrive at the other
// and stop there.
TEST_F(LightAdapter, SizeAndEnableFollowTheRootBothWays)
{
    root->SetSize(Graphics::C2DSize(150, 80));
    EXPECT_EQ(Graphics::C2DSize(150, 80), adapter->GetClientSize());
    adapter->SetSize(Graphics::C2DSize(120, 60));
    EXPECT_EQ(Graphics::C2DSize(120, 60), root->GetSize());
    root->SetEnabled(false);
    EXPECT_FALSE(::IsWindowEnabled(window));
    ::EnableWindow(window, TRUE);
    // The change came from Windows and not through the adapter's methods, and still reaches the
    // root.
    EXPECT_TRUE(root->IsEnabled());
}

TEST_F(LightAdapter, AWidgetDeletedDuringItsOwnPressLeavesNothingBehind)
{
    a->hook = [this](const char* op)
    {
        if (std::string(op) == "LeftDown")
        {
            root->RemoveChild(a);
            delete a;
            a = nullptr;
        }
    };
    Send(WM_MOUSEMOVE, 0, At(15, 15));
    Send(WM_LBUTTONDOWN, MK_LBUTTON, At(15, 15));
    EXPECT_EQ(nullptr, a);
    CLightInputManager& manager = adapter->GetInputManager();
    // The press had made A the hover and capture widget. Its destruction has to clear these
    // records, or the next message would go to a deleted object.
    EXPECT_EQ(nullptr, manager.GetCapture());
    EXPECT_EQ(nullptr, manager.GetFocus());
    EXPECT_EQ(nullptr, manager.GetHover());
    // Finishes the gesture without its widget: the move, release and key must find no target, and
    // the window must still give up its capture.
    Send(WM_MOUSEMOVE, MK_LBUTTON, At(16, 15));
    Send(WM_LBUTTONUP, 0, At(16, 15));
    Send(WM_KEYDOWN, VK_UP, 1);
    EXPECT_EQ(nullptr, ::GetCapture());
    // Nothing follows the press, not even the FocusGained that a surviving widget would log.
    EXPECT_EQ((CLog{"A:Enter 5,5", "A:Move 5,5", "A:LeftDown 5,5"}), log);
}

TEST_F(LightAdapter, AClickMayDeleteTheAdapterWithItsTree)
{
    // As when a click closes what holds the adapter: the adapter, its input
    // objects and the tree it owns go during the click's own message.
    bool clicked = false;
    a->hook = [this, &clicked](const char* op)
    {
        if (std::string(op) == "LeftClick")
        {
            clicked = true;
            adapter.reset(); // last: the hook itself goes with the tree
        }
    };
    Send(WM_MOUSEMOVE, 0, At(15, 15));
    Send(WM_LBUTTONDOWN, MK_LBUTTON, At(15, 15));
    Send(WM_LBUTTONUP, 0, At(15, 15));
    // Nothing below may use root, a or b, which went with the adapter. The fixture's destructor
    // then finds an empty pointer and destroys the top window alone.
    EXPECT_TRUE(clicked);
    EXPECT_EQ(nullptr, adapter);
    EXPECT_FALSE(::IsWindow(window));
}

// A position on screen is the sum of A's place in the root, the adapter's place in its parent and
// the parent's client origin.
TEST_F(LightAdapter, ScreenPositionsGoThroughTheHostsWindow)
{
    adapter->SetPosition(C2DPoint(20, 30)); // in the top window's client area
    POINT corner{20 + 10, 30 + 10};         // A's corner in the top window
    POINT point{20 + 10 + 1, 30 + 10 + 2};  // A's point (1, 2)
    ::ClientToScreen(top, &corner);
    ::ClientToScreen(top, &point);
    EXPECT_EQ(C2DPoint(corner.x, corner.y), a->GetScreenPosition());
    EXPECT_EQ(C2DPoint(point.x, point.y), a->ToScreen(C2DPoint(1, 2)));
}

TEST_F(LightAdapter, TheRootsCursorIsTheAdapters)
{
    ASSERT_NE(nullptr, adapter->GetCursor());
    EXPECT_EQ(root->GetCursor(), adapter->GetCursor());
    CCursor hand(GetSystemCursor(1));
    adapter->SetCursor(&hand);
    ASSERT_NE(nullptr, root->GetCursor());
    // Compares the handles, as the cursor object that the root returns need not be the local one.
    EXPECT_EQ(hand.GetHandle(), root->GetCursor()->GetHandle());
}

// The root is a local that outlives the adapter, so it must be left with no pointer to a host or
// input manager that is gone.
TEST(LightAdapterLifetime, ARootThatIsNotOwnedIsDetachedWhenTheAdapterGoes)
{
    CLog log;
    CTestWidget root("R", log, 50, 50);
    {
        CLightWidgetAdapter adapter(&root, false);
        EXPECT_EQ(static_cast<IWidget*>(&adapter), root.GetHost());
    }
    EXPECT_EQ(nullptr, root.GetHost());
    EXPECT_EQ(nullptr, root.GetInputManager());
}

TEST(LightAdapterLifetime, AnOwnedRootDiesWithTheAdapter)
{
    CLog log;
    int destroyed = 0;
    // Counts destructor calls, so that a root deleted twice would be noticed as well as one that
    // is leaked.
    struct CCounted : CTestWidget
    {
        CCounted(CLog& log, int* n) : CTestWidget("R", log, 10, 10), n(n) {}
        ~CCounted() override { ++*n; }
        int* n;
    };
    {
        // No window is created: ownership of the root does not depend on a handle.
        CLightWidgetAdapter adapter(new CCounted(log, &destroyed), true);
    }
    EXPECT_EQ(1, destroyed);
}

TEST(LightAdapterPainting, TheAdaptersDrawerPaintsTheTreeIntoADIBSection)
{
    HWND top = ::CreateWindowExA(0, "STATIC", "", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 200, 200, nullptr,
                                 nullptr, nullptr, nullptr);
    CLog log;
    auto* root = new CTestWidget("R", log, new CFillGraphics(60, 40, CRGBColor(0, 0, 255)));
    auto* a = new CTestWidget("A", log, new CFillGraphics(20, 10, CRGBColor(255, 0, 0)));
    a->SetPosition(C2DPoint(10, 10));
    root->AddChild(a, true);
    {
        CLightWidgetAdapter adapter(root, true);
        ASSERT_TRUE(adapter.CreateHandle(top, true, true, 0));
        // Starts out white, a colour that neither widget uses, so a pixel that was not painted
        // counts as wrong.
        SurfaceTestSupport::CDibTarget target(60, 40, 32, 0xFFFFFF);
        std::unique_ptr<Graphics::IDrawSurface> surface(Graphics::CreateDrawSurfaceForDC(target.ReleaseDC()));
        ASSERT_TRUE(surface);
        adapter.GetDrawer().Draw(*surface, nullptr);
        // Counting gives one failure with the number of bad pixels instead of up to 2400 separate
        // ones.
        int wrong = 0;
        for (int y = 0; y < 40; ++y)
        {
            for (int x = 0; x < 60; ++x)
            {
                // A covers x from 10 to 29 and y from 10 to 19; its far edges already belong to
                // the root. Inside, the child must be painted over its parent.
                const bool inA = x >= 10 && x < 30 && y >= 10 && y < 20;
                const CRGBColor want = inA ? CRGBColor(255, 0, 0) : CRGBColor(0, 0, 255);
                if (target.Color(x, y) != want)
                    ++wrong;
            }
        }
        EXPECT_EQ(0, wrong);
    }
    ::DestroyWindow(top);
}

// The adapter has to notice that its root is gone and go on as an empty window until it is
// destroyed itself.
TEST(LightAdapterLifetime, ARootThatIsNotOwnedMayBeDestroyedBeforeTheAdapter)
{
    HWND top = ::CreateWindowExA(0, "STATIC", "", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 200, 200, nullptr,
                                 nullptr, nullptr, nullptr);
    CLog log;
    auto* root = new CTestWidget("R", log, 50, 50);
    {
        CLightWidgetAdapter adapter(root, false);
        ASSERT_TRUE(adapter.CreateHandle(top, true, true, 0));
        delete root;
        EXPECT_EQ(nullptr, adapter.GetRootWidget());
        EXPECT_EQ(nullptr, adapter.GetGraphics());
        EXPECT_FALSE(adapter.HitTestPoint(C2DPoint(5, 5)));
        // The window is still there, so it keeps getting mouse and paint messages, and each must
        // cope with the missing root.
        HWND window = adapter.GetHandle();
        ::SendMessageA(window, WM_MOUSEMOVE, 0, At(5, 5));
        ::SendMessageA(window, WM_LBUTTONDOWN, MK_LBUTTON, At(5, 5));
        ::SendMessageA(window, WM_LBUTTONUP, 0, At(5, 5));
        ::RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        // The root's log outlives it, so an entry here would mean that a message had still reached
        // a widget.
        EXPECT_TRUE(log.empty());
    }
    ::DestroyWindow(top);
}

// An adapter that lost its root to a new host must not detach it on the way out, as that would cut
// the new link.
TEST(LightAdapterLifetime, ARootThatIsNotOwnedStaysWhereItMovedWhenTheAdapterGoes)
{
    CLog log;
    CTestWidget root("R", log, 50, 50);
    CTestWidget parent("P", log, 100, 100);
    {
        // Hosted by another adapter.
        auto first = std::make_unique<CLightWidgetAdapter>(&root, false);
        // Taking over the root removes it from the first adapter at once, before that one is
        // destroyed.
        CLightWidgetAdapter second(&root, false);
        EXPECT_EQ(nullptr, first->GetRootWidget());
        first.reset();
        EXPECT_EQ(static_cast<IWidget*>(&second), root.GetHost());
        EXPECT_EQ(&second.GetInputManager(), root.GetInputManager());
        // Shows that the link still works in use: the resize has to arrive at the second adapter
        // after the first is gone.
        root.GetGraphics().SetSize(Graphics::C2DSize(70, 30));
        EXPECT_EQ(70, second.GetSize().width);
    }
    {
        // Placed under a light parent.
        auto adapter = std::make_unique<CLightWidgetAdapter>(&root, false);
        // Added without ownership, since both widgets are locals of this test.
        parent.AddChild(&root, false);
        adapter.reset();
        EXPECT_EQ(static_cast<ILightWidget*>(&parent), root.GetParent());
        EXPECT_EQ(1u, parent.GetChildCount());
        // Undoes the link before the two locals are destroyed, the parent first and then the root.
        parent.RemoveChild(&root);
    }
}
