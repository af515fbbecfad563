/*
 * Drives the native control widgets through real Win32 windows and checks both sides: what the
 * widget reports and what the control itself answers to messages. The tests create widgets under a
 * frame window, send them mouse, key and notification messages, and pump the queue where the
 * outcome may depend on it. Small subclasses act as their own event handlers and write callbacks
 * into a log, so the order of events can be compared as well as their number. Ownership is watched
 * through flags set by page destructors and through IsWindow on handles saved beforehand. The last
 * test lets handlers delete the control that is calling them, so its checks use saved window
 * handles, not widget pointers.
 */
#include <gtest/gtest.h>

#include <windows.h>

#include <commctrl.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ControlTestSupport_win32.h"
#include "Orvel/DataModel/CaptureText.h"
#include "Orvel/GUI/NativeControls_win32.h"
#include "Orvel/GUI/TextEditBox_win32.h"
#include "Orvel/Graphics/Font_win32.h"

using namespace Orvel;
using namespace Orvel::GUI;
using namespace Orvel::GUI::Widgets;
using namespace GUITest;

namespace
{

// Serves as its own handler: the base asks GetEventsHandler for the receiver and gets this same
// object, so handler and control share one lifetime.
class CTestCheckBox : public CCheckBoxBase, private IButtonEventsHandler
{
public:
    IButtonEventsHandler& GetEventsHandler() override { return *this; }
    // Public because tests also append to it from event listeners, which puts handler calls and
    // events into one sequence.
    std::vector<std::string> log;

private:
    // Reads the state during the callback, so an entry of "clicked on" also proves that the box
    // had toggled before the handler ran.
    void OnClicked() override { log.push_back(IsChecked() ? "clicked on" : "clicked off"); }
};

// Logs the three selection callbacks as text, with the index where there is one, so a test can
// compare a whole sequence with one vector.
class CTestDropDownList : public CDropDownListWidgetBase, private IDropDownListEventsHandler
{
public:
    IDropDownListEventsHandler& GetEventsHandler() override { return *this; }
    // Asks the control, not the widget, so the count is independent of anything the widget might
    // keep.
    int Count() { return int(SendMessageA(GetHandle(), CB_GETCOUNT, 0, 0)); }
    void Add(const char* text) { SendMessageA(GetHandle(), CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text)); }
    std::vector<std::string> log;

private:
    void OnSelectionEndOk() override { log.push_back("end ok"); }
    void OnSelectionChanged(int32_t index) override { log.push_back("changed " + std::to_string(index)); }
    void OnSelectionEndCancel() override { log.push_back("end cancel"); }
};

// A page that reports its destruction.
class CPage : public CIsolationWidget
{
public:
    // The flag is borrowed and written in the destructor, so it must still exist when the page
    // dies. Null means nobody is watching.
    explicit CPage(bool* destroyed = nullptr) : destroyed(destroyed) {}
    ~CPage() override
    {
        if (destroyed)
            *destroyed = true;
    }
    bool* destroyed;
};

// Sends a key press and release straight to the window procedure. The low 16 bits of the key-down
// LPARAM are the repeat count, so repeat = 3 stands for a key held for three repeats. 0xC0000001
// is a release: count 1, with bit 30 (was down) and bit 31 (going up) set. Nothing passes through
// a message loop, so no WM_CHAR is translated from it.
void SendKey(HWND window, WPARAM key, int repeat = 1)
{
    SendMessageA(window, WM_KEYDOWN, key, LPARAM(repeat));
    SendMessageA(window, WM_KEYUP, key, LPARAM(0xC0000001u));
}

// The WM_COMMAND a control sends its parent.
void Notify(HWND control, WORD code)
{
    // The control's id goes in the low word, the notification code in the high word and the handle
    // in LPARAM, as a real control sends it. SendMessage returns after the parent has handled it,
    // so callers can check synchronous effects at once.
    SendMessageA(GetParent(control), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(control), code),
                 reinterpret_cast<LPARAM>(control));
}

} // namespace

// ---- creation ----------------------------------------------------------------

TEST(NativeControls, EachControlIsCreatedOnItsClassWithItsStylesInTheActivationContext)
{
    CControlFrame frame;
    ASSERT_TRUE(frame.created);
    CButton button;
    CTestCheckBox box;
    CTestDropDownList list;
    Orvel::DataModel::CCaptureText text("text");
    CTextEditBoxBase edit(text), flatEdit(text);
    // Must come before Create to show in the creation styles: the table expects extended style 0
    // for this box and 0x200 (WS_EX_CLIENTEDGE) for the other one.
    flatEdit.SetClientEdge(false);
    CTabWidget tabs;
    struct Case
    {
        // Creation is deferred into a callable so that it runs inside the loop, while that case's
        // recorder is alive.
        std::function<bool()> create;
        const char* className;
        // Full values, not masks, so an extra bit fails the test as well. The check box's
        // 0x50010003, for example, is WS_CHILD 0x40000000, WS_VISIBLE 0x10000000, WS_TABSTOP
        // 0x10000 and the type BS_AUTOCHECKBOX, 3.
        uint32_t exStyle, style;
    };
    // the visible flag of every widget adds WS_VISIBLE (0x10000000)
    const Case cases[] = {
        {[&] { return button.Create(frame.Parent()); }, "Button", 0, 0x50010000u},
        {[&] { return box.Create(frame.Parent()); }, "Button", 0, 0x50010003u},
        {[&] { return list.Create(frame.Parent()); }, "ComboBox", 0x200, 0x50210003u},
        {[&] { return edit.Create(frame.Parent()); }, "Edit", 0x200, 0x50010080u},
        {[&] { return flatEdit.Create(frame.Parent()); }, "Edit", 0, 0x50010080u},
        {[&] { return tabs.Create(frame.Parent()); }, "SysTabControl32", 0, 0x50010000u},
    };
    for (const Case& c : cases)
    {
        // One recorder per case keeps the push button and the check box apart, as both are looked
        // up under the class name "Button". It has to exist before the window is created.
        CCreationRecorder recorder;
        ASSERT_TRUE(c.create()) << c.className;
        const CCreationRecorder::CEntry* entry = recorder.Find(c.className);
        ASSERT_NE(nullptr, entry) << c.className << " " << recorder.Describe();
        EXPECT_EQ(c.style, entry->style) << c.className;
        EXPECT_EQ(c.exStyle, entry->exStyle) << c.className;
    }
    // common controls version 6: the classes of the module's manifest
    char name[64] = {};
    GetClassNameA(button.GetHandle(), name, sizeof name);
    EXPECT_EQ(0, _stricmp(name, "Button"));
    WNDCLASSA info = {};
    EXPECT_TRUE(GetClassInfoA(nullptr, "SysTabControl32", &info));
    EXPECT_EQ(frame.Handle(), GetParent(tabs.GetHandle()));
}

// ---- push button -------------------------------------------------------------

TEST(NativeButton, IsCreatedWithItsClassStyleSizeAndFont)
{
    // Declared ahead of the control, so it is destroyed after it and the parent window is still
    // there when the control goes.
    CControlFrame frame;
    ASSERT_TRUE(frame.created);
    CButton button;
    EXPECT_EQ(Graphics::C2DSize(75, 23), button.GetSize());
    // Given while there is no window, so the widget has to keep it and use it at creation. The
    // position check further down relies on this.
    button.SetPosition(Core::C2DPoint(5, 6));
    ASSERT_TRUE(button.Create(frame.Parent()));
    HWND window = button.GetHandle();
    EXPECT_EQ("button",
              [&]
              {
                  std::string name = ClassOf(window);
                  // Window class names are not case-sensitive, so the name is lowered before it is
                  // compared.
                  for (char& c : name)
                      c = char(tolower(c));
                  return name;
              }());
    // The mask keeps the child bit, bits 16 to 19 and the button type in the low four bits.
    // Visibility and other bits may vary without failing the test.
    EXPECT_EQ(0x40010000u, StyleOf(window) & 0x400F000Fu); // child, tab stop, push button
    EXPECT_EQ(Graphics::C2DSize(75, 23), button.GetSize());
    EXPECT_EQ(Core::C2DPoint(5, 6), button.GetPosition());
    EXPECT_EQ(GetStockObject(DEFAULT_GUI_FONT),
              reinterpret_cast<HGDIOBJ>(SendMessageA(window, WM_GETFONT, 0, 0)));
    EXPECT_EQ(frame.Handle(), GetParent(window));
}

// The early button proves that a caption set without a window is kept for creation, the late one
// that a caption reaches a living window. A null caption counts as empty text.
TEST(NativeButton, CaptionsBeforeAndAfterCreation)
{
    CControlFrame frame;
    CButton early, late;
    early.SetCaption("Browse...");
    ASSERT_TRUE(early.Create(frame.Parent()));
    EXPECT_EQ("Browse...", TextOf(early.GetHandle()));
    ASSERT_TRUE(late.Create(frame.Parent()));
    EXPECT_EQ("", TextOf(late.GetHandle()));
    late.SetCaption("Cancel");
    EXPECT_EQ("Cancel", TextOf(late.GetHandle()));
    EXPECT_STREQ("Cancel", late.GetCaption());
    late.SetCaption(nullptr);
    EXPECT_EQ("", TextOf(late.GetHandle()));
}

TEST(NativeButton, ClicksKeysAndFocusReachTheClickEvent)
{
    CControlFrame frame;
    CButton button;
    ASSERT_TRUE(button.Create(frame.Parent()));
    // Declared after the button and so destroyed before it, which is why the listener is removed
    // at the end of the test: the event would otherwise keep the address of a dead object.
    CCallCommand clicks;
    button.GetClickEvent().AddListener(&clicks);
    EXPECT_EQ(0u, StyleOf(button.GetHandle()) & 0xFu);

    // a mouse click on the control
    SendMessageA(button.GetHandle(), WM_LBUTTONDOWN, MK_LBUTTON, Pack(10, 10));
    // The press and the release both lie inside the 75 x 23 button. A release outside it would not
    // count as a click.
    SendMessageA(button.GetHandle(), WM_LBUTTONUP, 0, Pack(10, 10));
    Pump();
    EXPECT_EQ(1, clicks.count);

    // IButton::Click
    button.Click();
    Pump();
    EXPECT_EQ(2, clicks.count);

    // the focus makes it the default button
    button.SetDefault(false);
    // The low four bits of a button's style are its type: 0 is BS_PUSHBUTTON, 1 is
    // BS_DEFPUSHBUTTON. Starting from 0 makes the change brought by the focus visible.
    EXPECT_EQ(0u, StyleOf(button.GetHandle()) & 0xFu);
    MoveFocus(nullptr, button.GetHandle());
    EXPECT_EQ(uint32_t(BS_DEFPUSHBUTTON), StyleOf(button.GetHandle()) & 0xFu);

    // Enter on the focused button clicks it once
    SendKey(button.GetHandle(), VK_RETURN);
    // A plain Win32 button reacts to the space bar, while Enter is normally the work of a dialog's
    // message loop. As the key went straight to the window, the click has to come from the
    // widget's own key handling.
    Pump();
    EXPECT_EQ(3, clicks.count);

    // a double click notification ends without a click
    Notify(button.GetHandle(), BN_DOUBLECLICKED);
    EXPECT_EQ(3, clicks.count);

    // Clears the default style that the focus brought, so the style follows an explicit call even
    // after the focus has set it.
    button.SetDefault(false);
    EXPECT_EQ(0u, StyleOf(button.GetHandle()) & 0xFu);
    button.GetClickEvent().RemoveListener(&clicks);
}

// Calls made without a window must be harmless, and a second Create must replace the window
// instead of leaking it.
TEST(NativeButton, WithoutWindowNothingIsSentAndCreationCanBeRepeated)
{
    CButton button;
    button.SetDefault(true);
    button.Click();
    // Creation without a parent may fail or may give a window without one. The check objects just
    // to the combination of success, a handle and a parent.
    EXPECT_FALSE(button.Create(nullptr) && button.GetHandle() && GetParent(button.GetHandle()));
    // Declared after the button, so it is destroyed first and takes the button's window with it.
    // The button's destructor then runs with its window already gone.
    CControlFrame frame;
    ASSERT_TRUE(button.Create(frame.Parent()));
    // Saved because GetHandle returns the new window after the second Create.
    HWND first = button.GetHandle();
    ASSERT_TRUE(button.Create(frame.Parent())); // the old window goes first
    EXPECT_FALSE(IsWindow(first));
    EXPECT_TRUE(IsWindow(button.GetHandle()));
}

// ---- check box ---------------------------------------------------------------

TEST(NativeCheckBox, ClicksToggleTheBoxAndReachHandlerThenEvent)
{
    CControlFrame frame;
    CTestCheckBox box;
    EXPECT_EQ(Graphics::C2DSize(13, 13), box.GetSize());
    EXPECT_FALSE(box.IsChecked());
    ASSERT_TRUE(box.Create(frame.Parent()));
    EXPECT_EQ(GetStockObject(DEFAULT_GUI_FONT),
              reinterpret_cast<HGDIOBJ>(SendMessageA(box.GetHandle(), WM_GETFONT, 0, 0)));
    // Writes to the same log as the handler, so the vector shows which of the two ran first.
    // Counting alone could not tell.
    CCallCommand clicks([&] { box.log.push_back("event"); });
    box.GetClickEvent().AddListener(&clicks);

    SendMessageA(box.GetHandle(), WM_LBUTTONDOWN, MK_LBUTTON, Pack(5, 5));
    SendMessageA(box.GetHandle(), WM_LBUTTONUP, 0, Pack(5, 5));
    Pump();
    EXPECT_TRUE(box.IsChecked());
    // Handler first, then event, for one click. The next check expects the same pair again, with
    // the state reversed.
    EXPECT_EQ((std::vector<std::string>{"clicked on", "event"}), box.log);

    // Enter toggles the box and reports a click
    SendKey(box.GetHandle(), VK_RETURN);
    Pump();
    EXPECT_FALSE(box.IsChecked());
    EXPECT_EQ((std::vector<std::string>{"clicked on", "event", "clicked off", "event"}), box.log);

    // the state is the control's own
    SendMessageA(box.GetHandle(), BM_SETCHECK, BST_CHECKED, 0);
    // The message went around the widget, so a state cached there would give the wrong answer
    // here.
    EXPECT_TRUE(box.IsChecked());
    SendMessageA(box.GetHandle(), BM_SETCHECK, BST_UNCHECKED, 0);
    EXPECT_FALSE(box.IsChecked());
    // BM_SETCHECK raises no click notification, so the log still has the two entries of the mouse
    // click and the two of the Enter key.
    EXPECT_EQ(4u, box.log.size());
    box.GetClickEvent().RemoveListener(&clicks);
}

// Style and caption are each set once before creation, where they must be carried into the new
// window, and once after it, where the living window must change.
TEST(NativeCheckBox, PushLikeAndCaptionBeforeAndAfterCreation)
{
    CControlFrame frame;
    CTestCheckBox box;
    box.SetPushLike(true);
    box.SetCaption("Learn");
    ASSERT_TRUE(box.Create(frame.Parent()));
    EXPECT_EQ(uint32_t(BS_PUSHLIKE), StyleOf(box.GetHandle()) & BS_PUSHLIKE);
    EXPECT_EQ("Learn", TextOf(box.GetHandle()));
    box.SetPushLike(false);
    EXPECT_EQ(0u, StyleOf(box.GetHandle()) & BS_PUSHLIKE);
    box.SetCaption("Other");
    EXPECT_EQ("Other", TextOf(box.GetHandle()));
}

// ---- drop-down list ----------------------------------------------------------

TEST(NativeDropDownList, SelectionNotificationsReachTheHandler)
{
    CControlFrame frame;
    CTestDropDownList list;
    // For a drop-down combo box the height includes the dropped list, so 200 leaves room for the
    // items below the closed field.
    list.SetSize(Graphics::C2DSize(120, 200));
    ASSERT_TRUE(list.Create(frame.Parent()));
    HWND window = list.GetHandle();
    EXPECT_EQ("", TextOf(window));
    EXPECT_EQ(0, list.Count());
    list.Add("Off");
    list.Add("On");
    list.Add("Auto");
    EXPECT_EQ(3, list.Count());

    // a key on the closed list selects the next item
    SendKey(window, VK_DOWN);
    Pump();
    // Searched for instead of compared with the whole log, because the control may report more
    // than the change for one key. Nothing was selected before, so the first Down goes to item 0.
    EXPECT_NE(std::find(list.log.begin(), list.log.end(), "changed 0"), list.log.end());
    EXPECT_EQ(0, int(SendMessageA(window, CB_GETCURSEL, 0, 0)));
    // Without clearing, entries of the first key would mix with those of the second.
    list.log.clear();
    SendKey(window, VK_DOWN);
    Pump();
    EXPECT_NE(std::find(list.log.begin(), list.log.end(), "changed 1"), list.log.end());
    EXPECT_EQ(1, int(SendMessageA(window, CB_GETCURSEL, 0, 0)));

    // the dropped list closed without choice
    list.log.clear();
    SendMessageA(window, CB_SHOWDROPDOWN, TRUE, 0);
    SendMessageA(window, CB_SHOWDROPDOWN, FALSE, 0);
    Pump();
    EXPECT_NE(std::find(list.log.begin(), list.log.end(), "end cancel"), list.log.end());

    // the control's own notifications as its parent receives them
    list.log.clear();
    // CB_SETCURSEL sends no CBN_SELCHANGE, so the log stays empty until the notifications below.
    // These carry no index, so the 2 in "changed 2" has to be read from the control.
    SendMessageA(window, CB_SETCURSEL, 2, 0);
    Notify(window, CBN_SELCHANGE);
    Notify(window, CBN_SELENDOK);
    Notify(window, CBN_SELENDCANCEL);
    Notify(window, CBN_DROPDOWN);
    // Four notifications give three entries, as CBN_DROPDOWN has no callback. The notifications
    // are sent, not posted, so an exact comparison works without pumping.
    EXPECT_EQ((std::vector<std::string>{"changed 2", "end ok", "end cancel"}), list.log);
}

// The widget keeps its own font object. A control uses a font handle without owning it, so that
// object must live as long as the control draws with it.
TEST(NativeDropDownList, AFontIsCopiedAndGivenToTheControl)
{
    CControlFrame frame;
    CTestDropDownList list;
    Graphics::CFont font{Graphics::CFontDescription()};
    font.SetHeight(-17);
    list.SetFont(font); // before creation: kept, the control starts with the GUI font
    ASSERT_NE(nullptr, list.GetFont());
    // Compares addresses: the widget must hold another object, so the caller may change or destroy
    // its own font afterwards.
    EXPECT_NE(static_cast<Graphics::IFont*>(&font), list.GetFont());
    EXPECT_EQ(-17, list.GetFont()->GetHeight());
    ASSERT_TRUE(list.Create(frame.Parent()));
    EXPECT_EQ(GetStockObject(DEFAULT_GUI_FONT),
              reinterpret_cast<HGDIOBJ>(SendMessageA(list.GetHandle(), WM_GETFONT, 0, 0)));
    font.SetHeight(-21);
    list.SetFont(font);
    EXPECT_EQ(-21, list.GetFont()->GetHeight());
    // The control must use the handle of the widget's copy. The caller's font has the same height
    // but is a different object.
    EXPECT_EQ(list.GetFont()->GetHandle(),
              reinterpret_cast<HFONT>(SendMessageA(list.GetHandle(), WM_GETFONT, 0, 0)));
}

// ---- tab widget --------------------------------------------------------------

TEST(NativeTabWidget, ThePageOfTheSelectedTabShows)
{
    CControlFrame frame;
    CTabWidget tabs;
    EXPECT_EQ(Graphics::C2DSize(200, 200), tabs.GetSize());
    EXPECT_EQ(-1, tabs.GetSelectedTab());
    ASSERT_TRUE(tabs.Create(frame.Parent()));
    HWND window = tabs.GetHandle();
    EXPECT_EQ(ClassOf(window), "SysTabControl32");
    // Declared after tabs and so out of scope before it. The owned pages write to these flags when
    // they die, which is why RemoveAllTabs has to delete them before the test ends.
    bool destroyed[3] = {false, false, false};
    CPage* pages[3] = {new CPage(&destroyed[0]), new CPage(&destroyed[1]), new CPage(&destroyed[2])};
    const char* captions[3] = {"Skin", "MIDI Input", "MIDI Output"};
    for (int i = 0; i < 3; ++i)
    {
        // The pages start as children of the frame and are windows already when they are added, so
        // showing and hiding them can be observed.
        ASSERT_TRUE(pages[i]->CreateInWidget(frame.Parent()));
        // The last argument hands over ownership: pages 0 and 2 go to the tab widget, page 1 stays
        // with the test.
        tabs.AddTab(pages[i], captions[i], i != 1);
    }
    EXPECT_EQ(3, tabs.GetTabCount());
    EXPECT_EQ(3, int(SendMessageA(window, TCM_GETITEMCOUNT, 0, 0)));
    // The first tab added becomes the selected one without a call to select it, and its page alone
    // is visible.
    EXPECT_EQ(0, tabs.GetSelectedTab());
    EXPECT_TRUE(pages[0]->IsVisible());
    EXPECT_FALSE(pages[1]->IsVisible());
    EXPECT_FALSE(pages[2]->IsVisible());
    char text[64] = {};
    TCITEMA item = {};
    item.mask = TCIF_TEXT;
    item.pszText = text;
    // The control writes the text into the caller's buffer, so the size must be set before the
    // message is sent.
    item.cchTextMax = sizeof text;
    SendMessageA(window, TCM_GETITEMA, 1, reinterpret_cast<LPARAM>(&item));
    EXPECT_STREQ("MIDI Input", text);

    // a click on the second tab
    RECT rect = {};
    SendMessageA(window, TCM_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&rect));
    // The middle of the tab's rectangle, in the control's client coordinates, which is also what
    // the mouse messages expect. It therefore does not depend on font or caption width.
    const int x = (rect.left + rect.right) / 2, y = (rect.top + rect.bottom) / 2;
    SendMessageA(window, WM_LBUTTONDOWN, MK_LBUTTON, Pack(x, y));
    SendMessageA(window, WM_LBUTTONUP, 0, Pack(x, y));
    Pump();
    EXPECT_EQ(1, tabs.GetSelectedTab());
    EXPECT_FALSE(pages[0]->IsVisible());
    EXPECT_TRUE(pages[1]->IsVisible());
    EXPECT_FALSE(pages[2]->IsVisible());

    // removing every tab deletes the owned pages only
    tabs.RemoveAllTabs();
    EXPECT_EQ(0, tabs.GetTabCount());
    // The widget's own count and the control's count are checked separately, because they are two
    // lists that have to stay in step.
    EXPECT_EQ(0, int(SendMessageA(window, TCM_GETITEMCOUNT, 0, 0)));
    EXPECT_TRUE(destroyed[0]);
    EXPECT_FALSE(destroyed[1]);
    EXPECT_TRUE(destroyed[2]);
    // Not owned by the widget, so it outlived the removal and is the test's to delete.
    delete pages[1];
}

// The inner scope ends the widget's life while both the flag and the page on the stack still
// exist, so the effect of its destructor can be checked afterwards.
TEST(NativeTabWidget, TabsAddedBeforeCreationAreInsertedAndOwnedPagesGoWithTheWidget)
{
    CControlFrame frame;
    bool destroyed = false;
    CPage* page = new CPage(&destroyed);
    ASSERT_TRUE(page->CreateInWidget(frame.Parent()));
    CPage other;
    ASSERT_TRUE(other.CreateInWidget(frame.Parent()));
    {
        CTabWidget tabs;
        tabs.AddTab(page, "Skin", true);
        // Must be false: this page lives on the stack, and an owning widget would delete it.
        tabs.AddTab(&other, "Automation Output", false);
        EXPECT_FALSE(page->IsVisible()); // no selection without control
        ASSERT_TRUE(tabs.Create(frame.Parent()));
        EXPECT_EQ(2, int(SendMessageA(tabs.GetHandle(), TCM_GETITEMCOUNT, 0, 0)));
        EXPECT_EQ(0, tabs.GetSelectedTab());
        EXPECT_TRUE(page->IsVisible());
        EXPECT_FALSE(other.IsVisible());
        // a selection notification without selection changes no page
        SendMessageA(tabs.GetHandle(), TCM_SETCURSEL, WPARAM(-1), 0);
        // Built by hand because TCM_SETCURSEL does not send TCN_SELCHANGE. It goes to the frame,
        // the control's parent, as the real one would. With selection -1 there is no page to
        // switch to, so the visible one has to stay.
        NMHDR header = {tabs.GetHandle(), UINT_PTR(GetDlgCtrlID(tabs.GetHandle())), UINT(TCN_SELCHANGE)};
        SendMessageA(frame.Handle(), WM_NOTIFY, header.idFrom, reinterpret_cast<LPARAM>(&header));
        EXPECT_TRUE(page->IsVisible());
        EXPECT_FALSE(other.IsVisible());
    }
    EXPECT_TRUE(destroyed);
}

// ---- scrollable pane ---------------------------------------------------------

namespace
{

// Reads back what the system holds for one bar. The size must be filled in for the call to
// succeed, and the zeroed structure makes a failed call read as an empty range at position 0.
SCROLLINFO ScrollInfo(HWND window, int bar)
{
    SCROLLINFO info = {};
    info.cbSize = sizeof info;
    info.fMask = SIF_ALL;
    GetScrollInfo(window, bar, &info);
    return info;
}

// Builds a 100 x 100 pane with both bars and a content of the given size, which the pane then
// owns.
struct CPaneSetup
{
    CPaneSetup(int contentWidth, int contentHeight)
    {
        pane.SetSize(Graphics::C2DSize(100, 100));
        pane.ShowVerticalScrollBar();
        pane.ShowHorizontalScrollBar();
        // Stored for the test to assert on, since a fatal gtest assertion cannot be used in a
        // constructor.
        created = pane.Create(frame.Parent());
        content = new CTestWidget;
        // Created at (30, 40) under the frame on purpose, so that a later position of (0, 0) and a
        // new parent can only come from SetContent.
        content->Create(frame.Parent(), 30, 40, contentWidth, contentHeight);
        pane.SetContent(content, true);
    }
    // The largest position the system allows for an extent.
    static int MaxPosition(int extent, int page) { return extent > page ? extent - page : 0; }

    // The order matters: members are destroyed in reverse, so the pane and the content it owns go
    // while the frame still exists.
    CControlFrame frame;
    CScrollablePane pane;
    // Borrowed from the pane after SetContent, so it must not be deleted here or used once the
    // pane has other content.
    CTestWidget* content = nullptr;
    bool created = false;
};

} // namespace

TEST(NativeScrollablePane, TheContentIsReparentedAndSetsTheRanges)
{
    CPaneSetup setup(300, 250);
    ASSERT_TRUE(setup.created);
    HWND pane = setup.pane.GetHandle();
    EXPECT_EQ(pane, GetParent(setup.content->GetHandle()));
    EXPECT_EQ(Core::C2DPoint(0, 0), setup.content->GetPosition());
    EXPECT_TRUE(setup.pane.HasVerticalScrollBar());
    EXPECT_TRUE(setup.pane.HasHorizontalScrollBar());
    EXPECT_EQ(1, setup.pane.GetVerticalLineStep());
    EXPECT_EQ(1, setup.pane.GetHorizontalLineStep());
    const Graphics::C2DSize client = setup.pane.GetClientSize();
    const SCROLLINFO vertical = ScrollInfo(pane, SB_VERT);
    EXPECT_EQ(0, vertical.nMin);
    EXPECT_EQ(UINT(client.height), vertical.nPage);
    // The range is inclusive, so 250 pixels run from 0 to 249. With the page equal to the client
    // height, the system's largest position is nMax - nPage + 1, which is 250 minus the client
    // height.
    EXPECT_EQ(249, vertical.nMax);
    const SCROLLINFO horizontal = ScrollInfo(pane, SB_HORZ);
    EXPECT_EQ(UINT(client.width), horizontal.nPage);
    EXPECT_EQ(299, horizontal.nMax);
}

TEST(NativeScrollablePane, ScrollMessagesKeysAndTheWheelMoveTheContent)
{
    CPaneSetup setup(300, 250);
    ASSERT_TRUE(setup.created);
    HWND pane = setup.pane.GetHandle();
    const Graphics::C2DSize client = setup.pane.GetClientSize();
    // The limits are computed from the actual client area, because the thickness of the scroll
    // bars depends on system settings.
    const int maxY = CPaneSetup::MaxPosition(250, client.height);
    const int maxX = CPaneSetup::MaxPosition(300, client.width);
    // The steps build on each other: each expected position is the result of the message applied
    // to the state left by the row before, so rows cannot be reordered or removed on their own.
    struct Step
    {
        UINT message;
        WPARAM code;
        int expectedX, expectedY;
    };
    // If the client area were 83 x 83, maxY would be 250 - 83 = 167 and maxX 300 - 83 = 217. Page
    // down from 1 would then give min(167, 84) = 84, page right from 1 also 84, and page left from
    // there 84 - 83 = 1.
    const int page = client.height;
    const Step steps[] = {
        {WM_VSCROLL, SB_LINEDOWN, 0, 1},
        {WM_VSCROLL, SB_LINEDOWN, 0, 2},
        {WM_VSCROLL, SB_LINEUP, 0, 1},
        {WM_VSCROLL, SB_PAGEDOWN, 0, std::min(maxY, 1 + page)},
        {WM_VSCROLL, SB_BOTTOM, 0, maxY},
        {WM_VSCROLL, SB_LINEDOWN, 0, maxY}, // clamped by the system
        {WM_VSCROLL, SB_TOP, 0, 0},
        {WM_VSCROLL, SB_LINEUP, 0, 0},
        {WM_HSCROLL, SB_LINERIGHT, 1, 0},
        {WM_HSCROLL, SB_PAGERIGHT, std::min(maxX, 1 + client.width), 0},
        {WM_HSCROLL, SB_RIGHT, std::min(maxX, 1 + client.width), 0}, // unchanged
        {WM_HSCROLL, SB_PAGELEFT, std::min(maxX, 1 + client.width) - client.width, 0},
    };
    for (const Step& step : steps)
    {
        SendMessageA(pane, step.message, step.code, 0);
        EXPECT_EQ(step.expectedY, ScrollInfo(pane, SB_VERT).nPos) << step.code;
        EXPECT_EQ(step.expectedX, ScrollInfo(pane, SB_HORZ).nPos) << step.code;
        // The content moves opposite to the scroll position: at position 2 its top lies at -2.
        // Checking both catches a bar that moves without its content.
        EXPECT_EQ(Core::C2DPoint(-step.expectedX, -step.expectedY), setup.content->GetPosition())
            << step.code;
    }

    // keys: the repeat count in lines; pages
    SendKey(pane, VK_DOWN, 3);
    EXPECT_EQ(3, ScrollInfo(pane, SB_VERT).nPos);
    SendKey(pane, VK_UP, 1);
    EXPECT_EQ(2, ScrollInfo(pane, SB_VERT).nPos);
    SendKey(pane, VK_NEXT);
    EXPECT_EQ(std::min(maxY, 2 + page), ScrollInfo(pane, SB_VERT).nPos);
    SendKey(pane, VK_PRIOR);
    // Page up undoes the page down unless that was cut off at the end: with an 83 pixel page, 2
    // goes to 85 and back to 2.
    EXPECT_EQ(std::min(maxY, 2 + page) - page, ScrollInfo(pane, SB_VERT).nPos);
    // The table leaves the horizontal position off zero. An overlarge negative distance brings
    // both bars to 0, whatever they were.
    setup.pane.ScrollVertical(-1000);
    setup.pane.ScrollHorizontal(-1000);
    EXPECT_EQ(0, ScrollInfo(pane, SB_VERT).nPos);
    SendKey(pane, VK_RIGHT, 4);
    EXPECT_EQ(4, ScrollInfo(pane, SB_HORZ).nPos);
    SendKey(pane, VK_LEFT, 1);
    EXPECT_EQ(3, ScrollInfo(pane, SB_HORZ).nPos);
    EXPECT_EQ(Core::C2DPoint(-3, 0), setup.content->GetPosition());

    // one notch of the wheel toward the user scrolls one pixel down
    SendMessageA(pane, WM_MOUSEWHEEL, MAKEWPARAM(0, WORD(-120)), Pack(10, 10));
    // The wheel distance is the signed high word of WPARAM, with 120 to a notch, and a negative
    // value scrolls down. The next message is two notches up from position 1, which would give -1
    // and is held at 0.
    EXPECT_EQ(1, ScrollInfo(pane, SB_VERT).nPos);
    SendMessageA(pane, WM_MOUSEWHEEL, MAKEWPARAM(0, WORD(240)), Pack(10, 10));
    EXPECT_EQ(0, ScrollInfo(pane, SB_VERT).nPos);

    // the operations
    setup.pane.ScrollVertical(5);
    EXPECT_EQ(5, ScrollInfo(pane, SB_VERT).nPos);
    setup.pane.ScrollVertical(100000); // clamped; moves only the distance allowed
    EXPECT_EQ(maxY, ScrollInfo(pane, SB_VERT).nPos);
    // The content must move by the distance really scrolled, not by the 100000 asked for, or it
    // would drift away from the bar.
    EXPECT_EQ(-maxY, setup.content->GetPosition().y);
    setup.pane.ScrollPage(false);
    // Passing false pages back toward the start, and max covers a page longer than the remaining
    // way.
    EXPECT_EQ(std::max(0, maxY - page), ScrollInfo(pane, SB_VERT).nPos);
    setup.pane.ScrollHorizontal(-100);
    EXPECT_EQ(0, ScrollInfo(pane, SB_HORZ).nPos);
}

TEST(NativeScrollablePane, AContentNoLargerThanThePageDoesNotScrollAndGrowingItUpdatesTheRanges)
{
    CPaneSetup setup(50, 40);
    ASSERT_TRUE(setup.created);
    HWND pane = setup.pane.GetHandle();
    setup.pane.ScrollVertical(10);
    setup.pane.ScrollHorizontal(10);
    EXPECT_EQ(0, ScrollInfo(pane, SB_VERT).nPos);
    EXPECT_EQ(0, ScrollInfo(pane, SB_HORZ).nPos);
    EXPECT_EQ(Core::C2DPoint(0, 0), setup.content->GetPosition());

    // the content's size event updates the ranges
    setup.content->SetSize(Graphics::C2DSize(400, 500));
    Pump();
    EXPECT_EQ(499, ScrollInfo(pane, SB_VERT).nMax);
    EXPECT_EQ(399, ScrollInfo(pane, SB_HORZ).nMax);
    // Read after the content has grown, since a bar that appears or disappears changes the client
    // area.
    const Graphics::C2DSize client = setup.pane.GetClientSize();
    setup.pane.ScrollVertical(1000);
    EXPECT_EQ(500 - client.height, ScrollInfo(pane, SB_VERT).nPos);
    EXPECT_EQ(-(500 - client.height), setup.content->GetPosition().y);

    // shrinking it moves the content back with the position
    setup.content->SetSize(Graphics::C2DSize(400, 60));
    Pump();
    // 60 pixels fit into the page, so the largest position falls to 0. The content has to follow,
    // or it would stay shifted out of view at its old negative offset.
    EXPECT_EQ(0, ScrollInfo(pane, SB_VERT).nPos);
    EXPECT_EQ(0, setup.content->GetPosition().y);
}

TEST(NativeScrollablePane, ContentOwnershipAndReplacement)
{
    CControlFrame frame;
    bool ownedGone = false;
    // On the heap because the pane will delete it, while the second page lives on the stack and is
    // passed with false.
    auto* owned = new CPage(&ownedGone);
    ASSERT_TRUE(owned->CreateInWidget(frame.Parent()));
    CPage kept;
    ASSERT_TRUE(kept.CreateInWidget(frame.Parent()));
    {
        CScrollablePane pane;
        pane.SetSize(Graphics::C2DSize(80, 80));
        ASSERT_TRUE(pane.Create(frame.Parent()));
        // Without content the range is empty. Just nMax is compared here, as the other component
        // is 0 on both sides.
        EXPECT_EQ(Graphics::C2DSize(0, 0), Graphics::C2DSize(ScrollInfo(pane.GetHandle(), SB_VERT).nMax, 0));
        pane.SetContent(owned, true);
        EXPECT_EQ(owned, pane.GetContent());
        pane.SetContent(&kept, false); // the owned one is deleted
        EXPECT_TRUE(ownedGone);
        EXPECT_EQ(&kept, pane.GetContent());
        EXPECT_EQ(pane.GetHandle(), GetParent(kept.GetHandle()));
        // the kept content's size event no longer reaches a cleared pane
        pane.SetContent(nullptr, false);
        EXPECT_EQ(nullptr, pane.GetContent());
    }
    kept.SetSize(Graphics::C2DSize(10, 10)); // the pane is gone: nothing listens

    // (its window went with the pane's) a content set before the pane exists
    // is placed in it at creation
    EXPECT_FALSE(kept.IsCreated());
    ASSERT_TRUE(kept.CreateInWidget(frame.Parent()));
    CScrollablePane late;
    late.SetSize(Graphics::C2DSize(80, 80));
    late.ShowVerticalScrollBar();
    late.SetContent(&kept, false);
    // The size changes after SetContent but before the pane has a window, so creation must use the
    // current height: 200 gives the nMax of 199 checked below.
    kept.SetSize(Graphics::C2DSize(60, 200));
    ASSERT_TRUE(late.Create(frame.Parent()));
    EXPECT_EQ(late.GetHandle(), GetParent(kept.GetHandle()));
    EXPECT_EQ(Core::C2DPoint(0, 0), kept.GetPosition());
    EXPECT_TRUE(late.HasVerticalScrollBar());
    EXPECT_EQ(199, ScrollInfo(late.GetHandle(), SB_VERT).nMax);
    // Detaches the page that the pane does not own before the two go out of scope.
    late.SetContent(nullptr, false);
}

// ---- handlers that delete their own control ----------------------------------

TEST(NativeControls, AControlDeletedByItsOwnHandlerIsLeftAlone)
{
    // In each block a callback destroys the widget whose code is still on the call stack. The
    // dispatching code must not touch its members after the callback returns, or this test reads
    // freed memory.
    CControlFrame frame;
    {
        auto* button = new CButton;
        ASSERT_TRUE(button->Create(frame.Parent()));
        CCallCommand remove([&] { delete button; });
        button->GetClickEvent().AddListener(&remove);
        // Taken before the click, as the pointer is dangling afterwards and the handle is all that
        // can still be checked.
        HWND window = button->GetHandle();
        SendMessageA(window, WM_LBUTTONDOWN, MK_LBUTTON, Pack(5, 5));
        SendMessageA(window, WM_LBUTTONUP, 0, Pack(5, 5));
        Pump();
        EXPECT_EQ(1, remove.count);
        EXPECT_FALSE(IsWindow(window));
    }
    {
        struct CSelfDeletingBox : CCheckBoxBase, IButtonEventsHandler
        {
            IButtonEventsHandler& GetEventsHandler() override { return *this; }
            // Runs before the click event is raised, so by the time the event's turn comes, the
            // box that held it no longer exists.
            void OnClicked() override { delete this; }
        };
        auto* box = new CSelfDeletingBox;
        ASSERT_TRUE(box->Create(frame.Parent()));
        CCallCommand clicks;
        box->GetClickEvent().AddListener(&clicks);
        HWND window = box->GetHandle();
        SendMessageA(window, BM_CLICK, 0, 0);
        Pump();
        EXPECT_FALSE(IsWindow(window));
        // The listener is not removed here, because there is no event left to remove it from.
        EXPECT_EQ(0, clicks.count); // the event went with the box
    }
    {
        struct CSelfDeletingList : CDropDownListWidgetBase, IDropDownListEventsHandler
        {
            IDropDownListEventsHandler& GetEventsHandler() override { return *this; }
            void OnSelectionEndOk() override {}
            void OnSelectionChanged(int32_t) override { delete this; }
            void OnSelectionEndCancel() override {}
        };
        auto* list = new CSelfDeletingList;
        ASSERT_TRUE(list->Create(frame.Parent()));
        HWND window = list->GetHandle();
        // Notify looks up parent and id before it sends, so it does not use the control again
        // after the handler has deleted it.
        Notify(window, CBN_SELCHANGE);
        Pump();
        EXPECT_FALSE(IsWindow(window));
    }
    {
        // Declared outside the edit box's lifetime, so its capture state can still be asked after
        // the box is gone.
        Orvel::DataModel::CCaptureText text("");
        auto* edit = new CTextEditBoxBase(text);
        ASSERT_TRUE(edit->Create(frame.Parent()));
        CCallCommand remove([&] { delete edit; });
        edit->GetEnteredEvent().AddListener(&remove);
        HWND window = edit->GetHandle();
        MoveFocus(nullptr, window);
        // Character 13 is the carriage return that Enter produces. It is sent as WM_CHAR, and the
        // focus set before it began the capture that must have ended by the last check.
        SendMessageA(window, WM_CHAR, 13, 1);
        Pump();
        EXPECT_EQ(1, remove.count);
        EXPECT_FALSE(IsWindow(window));
        EXPECT_FALSE(text.IsCaptured()); // the capture it began ended with it
    }
}
