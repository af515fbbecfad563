/*
 * Checks the basic contract of native widgets against real windows: state before, during and after
 * the life of a window, class registration, visibility, mouse, keyboard, focus, z-order,
 * notifications and cursor. The tests put CTestWidget objects on a CHostWindow, feed them system
 * messages mostly through SendMessage, and compare the recorded calls, flags, events and window
 * state. SendMessage runs the handling before it returns, while hiding a widget and keys passed to
 * the parent go through the queue and need Pump first. Listeners are local objects and are
 * unregistered before they go out of scope.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "Orvel/Core/Command.h"
#include "Orvel/GUI/Cursor.h"
#include "Orvel/GUI/WindowUtilities_win32.h"
#include "WidgetTestSupport_win32.h"

using namespace Orvel::GUI;
using namespace GUITest;
using Orvel::Core::C2DPoint;
using Orvel::Core::C2DRectangle;
using Orvel::Graphics::C2DSize;

namespace
{
// Not a command itself: TCommand ties an object and a member function together, so two counters
// can be bound with the same Count.
struct CCounter
{
    void Count() { ++count; }
    int count = 0;
};
} // namespace

TEST(Widget, StoresBeforeCreationAndBindsToItsWindow)
{
    CHostWindow host;
    CTestWidget widget;
    EXPECT_FALSE(widget.IsCreated());
    EXPECT_EQ(widget.GetSize(), C2DSize(0, 0)); // unset size reads 0 by 0
    EXPECT_EQ(widget.GetClientSize(), C2DSize(0, 0));
    widget.SetPosition(C2DPoint(5, 6));
    EXPECT_EQ(widget.GetPosition(), C2DPoint(5, 6));
    widget.MoveBy(C2DPoint(3, 3)); // no window: nothing
    EXPECT_EQ(widget.GetPosition(), C2DPoint(5, 6));
    // Opacity is held to the range 0 to 1: 1.5 becomes 1 and -1 becomes 0. The value goes back to
    // 1 before the window is made.
    widget.SetOpacity(1.5f);
    EXPECT_EQ(widget.GetOpacity(), 1.0f);
    widget.SetOpacity(-1.0f);
    EXPECT_EQ(widget.GetOpacity(), 0.0f);
    widget.SetOpacity(1.0f);

    ASSERT_TRUE(widget.CreateInWidget(host.Widget()));
    HWND window = widget.GetHandle();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(CWidgetBase::FromHandle(window), static_cast<IWidget*>(&widget));
    EXPECT_EQ(widget.GetSize(), C2DSize(0, 0)); // CW_USEDEFAULT makes a child 0 by 0
    EXPECT_EQ(widget.GetPosition(), C2DPoint(5, 6));
    EXPECT_EQ(widget.GetTopLevelHandle(), host.handle);
    EXPECT_EQ(widget.GetParentWidget(), host.Widget());
    // Exactly one shows that the object is bound to its window early enough to get WM_CREATE
    // through HandleMessage.
    EXPECT_EQ(widget.Count(WM_CREATE), 1);

    widget.SetSize(C2DSize(40, 30));
    EXPECT_EQ(widget.GetSize(), C2DSize(40, 30));
    EXPECT_EQ(widget.GetClientSize(), C2DSize(40, 30));
    // Counted from the widget's own corner, so it starts at (0, 0) though the position is (5, 6).
    // Client and outer size agree, as they do for a window without a frame.
    EXPECT_EQ(widget.GetRectangle(), C2DRectangle(0, 0, 40, 30));
    widget.MoveBy(C2DPoint(10, 0));
    EXPECT_EQ(widget.GetPosition(), C2DPoint(15, 6));
    EXPECT_EQ(widget.GetPositionInParent(), C2DPoint(15, 6));

    CCounter destroyed;
    Orvel::Core::TCommand<CCounter> onDestroyed(&destroyed, &CCounter::Count);
    widget.GetDestroyedEvent().AddListener(&onDestroyed);
    widget.Destroy();
    EXPECT_FALSE(widget.IsCreated());
    EXPECT_FALSE(IsWindow(window));
    EXPECT_EQ(destroyed.count, 1);
    EXPECT_EQ(CWidgetBase::FromHandle(window), nullptr);
    EXPECT_EQ(widget.GetPosition(), C2DPoint(15, 6)); // the stored state stays
    // and a new window can be made
    EXPECT_TRUE(widget.CreateInWidget(host.Widget()));
    EXPECT_EQ(widget.GetSize(), C2DSize(40, 30));
    // onDestroyed is declared after widget and so goes out of scope first, while the second window
    // still exists.
    widget.GetDestroyedEvent().RemoveListener(&onDestroyed);
}

TEST(Widget, ClassesAreRegisteredOnce)
{
    CHostWindow host;
    CTestWidget first, second;
    ASSERT_TRUE(first.Create(host.Widget(), 0, 0, 10, 10));
    ASSERT_TRUE(second.Create(host.Widget(), 0, 0, 10, 10));
    const auto name = GetModuleClassName("::_Orvel_GUI_ChildWindowClass64_");
    EXPECT_EQ(CWin32WindowClassManager::GetInstance().GetRecordCount(name.GetText()), 1);
    char className[256] = {};
    GetClassNameA(first.GetHandle(), className, sizeof className);
    EXPECT_STREQ(className, name.GetText());
    char prefix[32];
    std::snprintf(prefix, sizeof prefix, "%p", static_cast<void*>(GetToolkitModule()));
    // rfind with start 0 can match only at index 0, so this tests that the name begins with the
    // module's address. The address keeps the classes of different modules apart.
    EXPECT_EQ(std::string(className).rfind(prefix, 0), 0u);
}

TEST(Widget, VisibilityAndEnableNotifyAtOnceAndChangeTheWindowLater)
{
    CHostWindow host;
    CTestWidget widget;
    ASSERT_TRUE(widget.Create(host.Widget(), 0, 0, 20, 20));
    CCounter visibility, enable;
    Orvel::Core::TCommand<CCounter> onVisibility(&visibility, &CCounter::Count),
        onEnable(&enable, &CCounter::Count);
    widget.GetVisibilityChangedEvent().AddListener(&onVisibility);
    widget.GetEnableChangedEvent().AddListener(&onEnable);
    EXPECT_TRUE(widget.IsShown());
    // The widget is visible already, so this is no change and raises no event.
    widget.SetVisible(true);
    EXPECT_EQ(visibility.count, 0);
    widget.SetVisible(false);
    EXPECT_EQ(visibility.count, 1);
    EXPECT_FALSE(widget.IsVisible());
    EXPECT_TRUE(widget.IsShown()); // the native change runs later on the GUI thread
    Pump();
    EXPECT_FALSE(widget.IsShown());
    widget.SetEnabled(false);
    EXPECT_EQ(enable.count, 1);
    // No Pump before this: called on the GUI thread, SetEnabled disables the window before it
    // returns, unlike the deferred hiding above.
    EXPECT_FALSE(IsWindowEnabled(widget.GetHandle()));
    // the system's own change reaches the flag and the event
    EnableWindow(widget.GetHandle(), TRUE);
    // EnableWindow sends WM_ENABLE before it returns; the widget takes its flag from that, so the
    // count goes from 1 to 2 without SetEnabled.
    EXPECT_TRUE(widget.IsEnabled());
    EXPECT_EQ(enable.count, 2);
    widget.GetVisibilityChangedEvent().RemoveListener(&onVisibility);
    widget.GetEnableChangedEvent().RemoveListener(&onEnable);
}

TEST(Widget, OwnMouseTargetGetsClicksAndHoldsTheCapture)
{
    CHostWindow host;
    CTestWidget widget;
    CRecordingMouseTarget mouse;
    widget.mouse = &mouse;
    ASSERT_TRUE(widget.Create(host.Widget(), 10, 10, 50, 50));
    HWND w = widget.GetHandle();
    SendMessageA(w, WM_LBUTTONDOWN, MK_LBUTTON, Pack(3, 4));
    EXPECT_EQ(GetCapture(), w);
    EXPECT_EQ(GetFocus(), w);
    EXPECT_EQ(mouse.lastPosition, C2DPoint(3, 4));
    SendMessageA(w, WM_RBUTTONDOWN, MK_LBUTTON | MK_RBUTTON, Pack(3, 4));
    // wParam names the buttons still held. MK_RBUTTON is left after this release, so the capture
    // must stay; the 0 in the right button's release ends it. The point (-5, 70) lies outside the
    // 50 by 50 widget, yet the release still gives a click after the left up.
    SendMessageA(w, WM_LBUTTONUP, MK_RBUTTON, Pack(-5, 70)); // released outside
    EXPECT_EQ(GetCapture(), w);
    EXPECT_EQ(mouse.lastPosition, C2DPoint(-5, 70));
    SendMessageA(w, WM_RBUTTONUP, 0, Pack(1, 1));
    EXPECT_EQ(GetCapture(), nullptr);
    const std::vector<std::string> expected = {"left down",  "right down", "left up",
                                               "left click", "right up",   "right click"};
    EXPECT_EQ(mouse.calls, expected);

    mouse.calls.clear();
    SendMessageA(w, WM_LBUTTONDBLCLK, MK_LBUTTON, Pack(1, 1));
    SendMessageA(w, WM_LBUTTONUP, 0, Pack(1, 1));
    EXPECT_EQ(mouse.calls, (std::vector<std::string>{"left double", "left up"}));

    mouse.calls.clear();
    // The first move gives enter and move, the next only move; with the button held a move also
    // gives drag.
    SendMessageA(w, WM_MOUSEMOVE, 0, Pack(2, 2));
    EXPECT_TRUE(widget.IsMouseOver());
    SendMessageA(w, WM_MOUSEMOVE, 0, Pack(3, 2));
    SendMessageA(w, WM_LBUTTONDOWN, MK_LBUTTON, Pack(3, 2));
    SendMessageA(w, WM_MOUSEMOVE, MK_LBUTTON, Pack(4, 2));
    SendMessageA(w, WM_LBUTTONUP, 0, Pack(4, 2));
    SendMessageA(w, WM_MOUSELEAVE, 0, 0);
    EXPECT_FALSE(widget.IsMouseOver());
    // The wheel distance is a signed value in the high word. -240 becomes 0xFF10, and two steps of
    // 120 backwards are reported as -2; the cast through uint16_t stops the sign from spreading
    // beyond 16 bits.
    SendMessageA(w, WM_MOUSEWHEEL, WPARAM(uint32_t(uint16_t(int16_t(-240))) << 16), Pack(0, 0));
    EXPECT_EQ(mouse.calls, (std::vector<std::string>{"enter", "move", "move", "left down", "move", "drag",
                                                     "left up", "left click", "leave", "wheel"}));
    EXPECT_EQ(mouse.lastWheel, -2);
}

TEST(Widget, NativeMouseTargetTakesNoCapture)
{
    CHostWindow host;
    CTestWidget widget, other;
    ASSERT_TRUE(widget.Create(host.Widget(), 0, 0, 50, 50));
    ASSERT_TRUE(other.Create(host.Widget(), 60, 0, 50, 50));
    other.SetFocus(true);
    SendMessageA(widget.GetHandle(), WM_LBUTTONDOWN, MK_LBUTTON, Pack(1, 1));
    EXPECT_EQ(GetCapture(), nullptr);
    SendMessageA(widget.GetHandle(), WM_LBUTTONUP, 0, Pack(1, 1));
    // Puts the focus elsewhere again, so that the HasFocus check below proves the middle button's
    // press itself took it.
    other.SetFocus(true);
    SendMessageA(widget.GetHandle(), WM_MBUTTONDOWN, MK_MBUTTON, Pack(1, 1));
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_TRUE(widget.HasFocus());
    SendMessageA(widget.GetHandle(), WM_MBUTTONUP, 0, Pack(1, 1));
    // a widget that is not mouse sensitive lets the mouse through
    widget.SetMouseSensitive(false);
    POINT corner = {1, 1};
    // WM_NCHITTEST carries screen coordinates, and HitTest is given the same ones, so the client
    // point is converted first.
    ClientToScreen(widget.GetHandle(), &corner);
    EXPECT_EQ(SendMessageA(widget.GetHandle(), WM_NCHITTEST, 0, Pack(corner.x, corner.y)), HTTRANSPARENT);
    EXPECT_FALSE(widget.HitTest(C2DPoint(corner.x, corner.y)));
    widget.SetMouseSensitive(true);
    EXPECT_TRUE(widget.HitTest(C2DPoint(corner.x, corner.y)));
}

TEST(Widget, KeysWantedOrPostedToTheParentWithModifiers)
{
    CHostWindow host;
    CTestWidget widget;
    CRecordingKeyboardTarget keyboard;
    widget.keyboard = &keyboard;
    ASSERT_TRUE(widget.Create(host.Widget(), 0, 0, 50, 50));
    HWND w = widget.GetHandle();
    EXPECT_EQ(SendMessageA(w, WM_GETDLGCODE, 0, 0), DLGC_WANTALLKEYS);

    // SendMessage does not change the key state, so the test sets the thread's key table itself;
    // 0x80 is the bit for a key held down.
    BYTE state[256] = {};
    state[VK_SHIFT] = 0x80;
    SetKeyboardState(state);
    SendMessageA(w, WM_KEYDOWN, VK_UP, 1);
    EXPECT_EQ(keyboard.lastKey, eKeyUp);
    EXPECT_TRUE(keyboard.lastShift);
    EXPECT_FALSE(keyboard.lastControl);
    state[VK_SHIFT] = 0;
    state[VK_CONTROL] = 0x80;
    SetKeyboardState(state);
    // The Control key arrives as eKeyOther, while the modifier is read from the key state, where
    // the test still has it held down.
    SendMessageA(w, WM_KEYUP, VK_CONTROL, 1);
    EXPECT_EQ(keyboard.lastKey, eKeyOther);
    EXPECT_FALSE(keyboard.lastShift);
    EXPECT_TRUE(keyboard.lastControl);
    // The table belongs to the thread and would otherwise carry the held key into later steps.
    state[VK_CONTROL] = 0;
    SetKeyboardState(state);
    EXPECT_EQ(keyboard.calls, (std::vector<std::string>{"key down", "key up"}));

    keyboard.wants = false;
    const int before = host.Count(WM_KEYDOWN);
    // The widget refuses the key, so calls stays at 2 entries. The key is posted to the parent,
    // which records it only during Pump; before allows for keys the host got earlier.
    SendMessageA(w, WM_KEYDOWN, VK_TAB, 1);
    EXPECT_EQ(keyboard.calls.size(), 2u);
    Pump();
    EXPECT_EQ(host.Count(WM_KEYDOWN), before + 1);

    keyboard.calls.clear();
    widget.SetFocus(true);
    EXPECT_TRUE(widget.HasFocus());
    widget.SetFocus(false);
    EXPECT_FALSE(widget.HasFocus());
    EXPECT_EQ(keyboard.calls, (std::vector<std::string>{"focus gained", "focus lost"}));
}

TEST(Widget, NativeKeyboardTargetDefaultsTheDialogCode)
{
    CHostWindow host;
    CTestWidget widget;
    ASSERT_TRUE(widget.Create(host.Widget(), 0, 0, 50, 50));
    EXPECT_EQ(SendMessageA(widget.GetHandle(), WM_GETDLGCODE, 0, 0), 0);
    // unwanted by the native target: goes to the parent
    const int before = host.Count(WM_KEYDOWN);
    SendMessageA(widget.GetHandle(), WM_KEYDOWN, 'A', 1);
    Pump();
    EXPECT_EQ(host.Count(WM_KEYDOWN), before + 1);
}

TEST(Widget, FocusAndMouseOverEvents)
{
    CHostWindow host;
    CTestWidget widget;
    CRecordingMouseTarget mouse;
    widget.mouse = &mouse;
    ASSERT_TRUE(widget.Create(host.Widget(), 0, 0, 50, 50));
    CCounter focus, over;
    Orvel::Core::TCommand<CCounter> onFocus(&focus, &CCounter::Count), onOver(&over, &CCounter::Count);
    widget.GetFocusChangedEvent().AddListener(&onFocus);
    widget.GetMouseOverChangedEvent().AddListener(&onOver);
    widget.SetFocus(true);
    EXPECT_EQ(focus.count, 1);
    SetFocus(host.handle);
    EXPECT_EQ(focus.count, 2);
    SendMessageA(widget.GetHandle(), WM_MOUSEMOVE, 0, Pack(1, 1));
    SendMessageA(widget.GetHandle(), WM_MOUSEMOVE, 0, Pack(2, 1));
    EXPECT_EQ(over.count, 1);
    SendMessageA(widget.GetHandle(), WM_MOUSELEAVE, 0, 0);
    EXPECT_EQ(over.count, 2);
    // auto focus: a move over the widget of the active window takes the focus
    widget.SetAutoFocus(true);
    SetActiveWindow(host.handle);
    SetFocus(host.handle);
    // Auto focus works for the active window, so the check is skipped where activation did not
    // take place. The focus was put on the host first, so a HasFocus of true comes from the move.
    if (GetActiveWindow() == host.handle)
    {
        SendMessageA(widget.GetHandle(), WM_MOUSEMOVE, 0, Pack(2, 2));
        EXPECT_TRUE(widget.HasFocus());
    }
    widget.GetFocusChangedEvent().RemoveListener(&onFocus);
    widget.GetMouseOverChangedEvent().RemoveListener(&onOver);
}

TEST(Widget, ZOrderAndChildIterator)
{
    CHostWindow host;
    CTestWidget parent, a, b, c;
    ASSERT_TRUE(parent.Create(host.Widget(), 0, 0, 100, 100));
    ASSERT_TRUE(a.Create(&parent, 0, 0, 10, 10));
    ASSERT_TRUE(b.Create(&parent, 0, 0, 10, 10));
    ASSERT_TRUE(c.Create(&parent, 0, 0, 10, 10));
    auto order = [&parent]()
    {
        std::vector<HWND> windows;
        // CreateChildIterator hands over an iterator that the unique_ptr deletes. It walks from
        // the top of the z-order to the bottom.
        std::unique_ptr<Orvel::Containers::TIIterator<IWidget>> it(parent.CreateChildIterator());
        for (it->MoveFirst(); !it->IsEnd(); it->MoveNext())
            windows.push_back(it->GetCurrent()->GetHandle());
        return windows;
    };
    const std::vector<HWND> initial = order();
    ASSERT_EQ(initial.size(), 3u);
    a.BringToFront();
    EXPECT_EQ(order().front(), a.GetHandle());
    c.PlaceBefore(&b); // c directly above b
    std::vector<HWND> now = order();
    auto at = [&now](HWND w) { return std::find(now.begin(), now.end(), w) - now.begin(); };
    // Neighbours differ by one index, so this demands c directly above b, not just somewhere
    // higher.
    EXPECT_EQ(at(c.GetHandle()) + 1, at(b.GetHandle()));
    c.PlaceBefore(&a); // c on top
    now = order();
    EXPECT_EQ(now.front(), c.GetHandle());
    // backwards from the bottom
    CWidgetIterator it(&parent);
    std::vector<HWND> backwards;
    // IsEnd also becomes true when MovePrevious passes the first child, which ends the loop.
    for (it.MoveLast(); !it.IsEnd(); it.MovePrevious())
        backwards.push_back(it.GetCurrent()->GetHandle());
    std::reverse(backwards.begin(), backwards.end());
    EXPECT_EQ(backwards, now);
    a.SetTabStop(true);
    EXPECT_TRUE(a.IsTabStop());
    a.SetTabStop(false);
    EXPECT_FALSE(a.IsTabStop());
}

TEST(Widget, ReflectedNotificationsReachOnlyToolkitWidgets)
{
    CHostWindow host;
    CTestWidget parent, control;
    ASSERT_TRUE(parent.Create(host.Widget(), 0, 0, 100, 100));
    ASSERT_TRUE(control.Create(&parent, 0, 0, 10, 10));
    // a foreign child window that records every message
    static std::vector<UINT> foreignMessages;
    // The window procedure is a lambda without captures, since only such a lambda converts to a
    // function pointer; therefore the list is static and has to be emptied at each run.
    foreignMessages.clear();
    WNDCLASSA foreignClass = {};
    foreignClass.lpfnWndProc = [](HWND w, UINT m, WPARAM wp, LPARAM lp) -> LRESULT
    {
        foreignMessages.push_back(m);
        return DefWindowProcA(w, m, wp, lp);
    };
    foreignClass.hInstance = GetModuleHandleA(nullptr);
    foreignClass.lpszClassName = "OrvelGUITestForeign";
    RegisterClassA(&foreignClass);
    HWND foreign = CreateWindowExA(0, "OrvelGUITestForeign", "", WS_CHILD | WS_VISIBLE, 20, 0, 10, 10,
                                   parent.GetHandle(), nullptr, GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(foreign, nullptr);
    foreignMessages.clear();
    SendMessageA(parent.GetHandle(), WM_COMMAND, MAKEWPARAM(1, BN_CLICKED), LPARAM(foreign));
    NMHDR header = {foreign, 1, 0};
    SendMessageA(parent.GetHandle(), WM_NOTIFY, 1, LPARAM(&header));
    SendMessageA(parent.GetHandle(), WM_CTLCOLORSTATIC, 0, LPARAM(foreign));
    // A reflected message has 0xBC00 added, so WM_COMMAND (0x0111) would arrive as 0xBD11. A value
    // from 0xBC00 up would mean that a reflection reached a window outside the toolkit.
    for (UINT m : foreignMessages)
        EXPECT_LT(m, 0xBC00u) << std::hex << m;
    // also once the foreign window has an adapter (as the child iterator gives it one)
    ASSERT_NE(CWidgetAdapter::WidgetFromHandle(foreign), nullptr);
    foreignMessages.clear();
    SendMessageA(parent.GetHandle(), WM_COMMAND, MAKEWPARAM(1, BN_CLICKED), LPARAM(foreign));
    SendMessageA(parent.GetHandle(), WM_NOTIFY, 1, LPARAM(&header));
    EXPECT_NE(SendMessageA(parent.GetHandle(), WM_CTLCOLORSTATIC, 0, LPARAM(foreign)), 0)
        << "the default processing gives the brush";
    for (UINT m : foreignMessages)
        EXPECT_LT(m, 0xBC00u) << std::hex << m;
    SendMessageA(parent.GetHandle(), WM_COMMAND, MAKEWPARAM(1, BN_CLICKED), LPARAM(control.GetHandle()));
    header.hwndFrom = control.GetHandle();
    SendMessageA(parent.GetHandle(), WM_NOTIFY, 1, LPARAM(&header));
    SendMessageA(parent.GetHandle(), WM_CTLCOLOREDIT, 0, LPARAM(control.GetHandle()));
    EXPECT_EQ(control.Count(0xBC00 + WM_COMMAND), 1);
    EXPECT_EQ(control.Count(0xBC00 + WM_NOTIFY), 1);
    EXPECT_EQ(control.Count(0xBC00 + WM_CTLCOLOREDIT), 1);
    DestroyWindow(foreign);
}

TEST(Widget, NativeEventsAndCursor)
{
    CHostWindow host;
    CTestWidget widget;
    ASSERT_TRUE(widget.Create(host.Widget(), 0, 0, 50, 50));
    struct CListener : Orvel::Core::TIArgCommand<const IEvent&>
    {
        void Execute(const IEvent& e) override { messages.push_back(e.GetNativeEvent().GetMessage()); }
        std::vector<uint32_t> messages;
    } listener;
    widget.GetNativeEvents().AddListener(&listener);
    SendMessageA(widget.GetHandle(), WM_USER + 5, 0, 0);
    ASSERT_FALSE(listener.messages.empty());
    EXPECT_EQ(listener.messages.back(), uint32_t(WM_USER + 5));
    widget.GetNativeEvents().RemoveListener(&listener);

    // the widget's cursor (its own clone) is set on WM_SETCURSOR
    ASSERT_NE(widget.GetCursor(), nullptr);
    // System cursors are shared, so LoadCursorA gives the same handle each time and handles can be
    // compared.
    EXPECT_EQ(widget.GetCursor()->GetHandle(), LoadCursorA(nullptr, MAKEINTRESOURCEA(32512)));
    CCursor cross(GetSystemCursor(2));
    widget.SetCursor(&cross);
    EXPECT_NE(widget.GetCursor(), static_cast<ICursor*>(&cross));
    // The widget holds a clone that shares the cursor: another object, but a count of 2 for cross
    // and the clone.
    EXPECT_EQ(cross.GetReferenceCount(), 2);
    EXPECT_EQ(SendMessageA(widget.GetHandle(), WM_SETCURSOR, WPARAM(widget.GetHandle()), HTCLIENT), 1);
    EXPECT_EQ(GetCursor(), LoadCursorA(nullptr, MAKEINTRESOURCEA(32515)));
    // The argument is the very object being replaced, so the shared cursor must survive the
    // exchange. The count stays 2: cross and one clone.
    widget.SetCursor(widget.GetCursor()); // its own cursor again
    EXPECT_EQ(cross.GetReferenceCount(), 2);
    EXPECT_EQ(widget.GetCursor()->GetHandle(), LoadCursorA(nullptr, MAKEINTRESOURCEA(32515)));
    // null drops the clone, which brings the count back to 1, and WM_SETCURSOR then returns 0
    // because the widget has no cursor to set.
    widget.SetCursor(nullptr);
    EXPECT_EQ(widget.GetCursor(), nullptr);
    EXPECT_EQ(cross.GetReferenceCount(), 1);
    EXPECT_EQ(SendMessageA(widget.GetHandle(), WM_SETCURSOR, WPARAM(widget.GetHandle()), HTCLIENT), 0);
}
