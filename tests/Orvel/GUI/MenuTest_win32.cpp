/*
 * Builds menus through the toolkit's classes and reads them back with the system's own menu
 * functions, so the checks see what Windows holds. The second half opens real popup menus. Track
 * does not return while the menu is open, so a timer on the same thread waits for the menu window
 * and then runs the answer a test has put in g_answer. The timer and window callbacks share state
 * with the fixture through globals, so just one menu can be tracked at a time.
 */
#include "Orvel/GUI/Menu_win32.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

using Orvel::DataModel::Objects::CAction;
using Orvel::GUI::CMenu;
using Orvel::GUI::CMenuBase;
using Orvel::GUI::CPopupMenu;

namespace
{

// An action that counts its runs and tells its destruction.
class CCountingAction : public CAction
{
public:
    // The flag is optional and is written by the destructor, so it must live longer than the
    // action.
    CCountingAction(const char* name, bool* destroyed = nullptr) : m_destroyed(destroyed)
    {
        // The name is what the menu shows as the item's text.
        GetActionInfo().SetName(name);
    }
    ~CCountingAction() override
    {
        if (m_destroyed)
            *m_destroyed = true;
    }
    void Execute() override { ++runs; }
    int runs = 0;

private:
    bool* m_destroyed;
};

// Sets the title, which becomes the item's text when this is added as a sub-menu, and reports its
// destruction the same way as the action above.
class CWatchedPopupMenu : public CPopupMenu
{
public:
    explicit CWatchedPopupMenu(const char* title, bool* destroyed = nullptr) : m_destroyed(destroyed)
    {
        m_title.Assign(title);
    }
    ~CWatchedPopupMenu() override
    {
        if (m_destroyed)
            *m_destroyed = true;
    }

private:
    bool* m_destroyed;
};

MENUITEMINFOA ItemInfo(HMENU menu, UINT position, UINT mask)
{
    MENUITEMINFOA item = {};
    item.cbSize = sizeof(item);
    item.fMask = mask;
    // Looks up by position, not by identifier. The check is a non-fatal one because the fatal form
    // cannot be used in a function that returns a value.
    EXPECT_TRUE(GetMenuItemInfoA(menu, position, TRUE, &item)) << position;
    return item;
}

std::string ItemText(HMENU menu, UINT position)
{
    // Starts zeroed, so an item without text reads as an empty string. Text beyond 63 characters
    // is cut off.
    char text[64] = {};
    GetMenuStringA(menu, position, text, sizeof(text), MF_BYPOSITION);
    return text;
}

UINT ItemState(HMENU menu, UINT position)
{
    return ItemInfo(menu, position, MIIM_STATE).fState;
}

} // namespace

TEST(Menu, ItemsAreAppendedWithTheirPositionAsIdentifier)
{
    CPopupMenu menu;
    ASSERT_NE(nullptr, menu.GetHandle());
    EXPECT_STREQ("", menu.GetTitle());
    bool subDestroyed = false;
    auto* sub = new CWatchedPopupMenu("Skins", &subDestroyed);
    EXPECT_TRUE(menu.AddTextItem("Presets"));
    EXPECT_TRUE(menu.AddSeparator());
    EXPECT_TRUE(menu.AddItem(new CCountingAction("Undo"), 1));
    EXPECT_TRUE(menu.AddSubMenu(sub, 1));
    // A null text still adds an item, with an empty string as its text.
    EXPECT_TRUE(menu.AddTextItem(nullptr));
    const HMENU h = menu.GetHandle();
    ASSERT_EQ(5, GetMenuItemCount(h));
    // Identifiers count from 1 while positions count from 0: the five items get 1 to 5.
    for (UINT i = 0; i < 5; ++i)
        EXPECT_EQ(i + 1, ItemInfo(h, i, MIIM_ID).wID) << i;
    EXPECT_EQ("Presets", ItemText(h, 0));
    EXPECT_EQ(UINT(MFT_SEPARATOR), ItemInfo(h, 1, MIIM_FTYPE).fType & MFT_SEPARATOR);
    EXPECT_EQ("Undo", ItemText(h, 2));
    EXPECT_EQ("Skins", ItemText(h, 3));
    EXPECT_EQ(sub->GetHandle(), ItemInfo(h, 3, MIIM_SUBMENU).hSubMenu);
    EXPECT_EQ("", ItemText(h, 4));
    // only action and sub-menu items carry the toolkit's record
    EXPECT_EQ(0u, ItemInfo(h, 0, MIIM_DATA).dwItemData);
    EXPECT_EQ(0u, ItemInfo(h, 1, MIIM_DATA).dwItemData);
    EXPECT_NE(nullptr, CMenuBase::CItemData::FromItemData(ItemInfo(h, 2, MIIM_DATA).dwItemData));
    EXPECT_NE(nullptr, CMenuBase::CItemData::FromItemData(ItemInfo(h, 3, MIIM_DATA).dwItemData));
    // both kinds notify by position
    MENUINFO info = {};
    info.cbSize = sizeof(info);
    info.fMask = MIM_STYLE;
    ASSERT_TRUE(GetMenuInfo(h, &info));
    EXPECT_NE(0u, info.dwStyle & MNS_NOTIFYBYPOS);
    CMenu bar;
    EXPECT_STREQ("Factory Presets", bar.GetTitle());
    // Cleared so that the style read from the popup menu cannot satisfy the check on the bar.
    info.dwStyle = 0;
    ASSERT_TRUE(GetMenuInfo(bar.GetHandle(), &info));
    EXPECT_NE(0u, info.dwStyle & MNS_NOTIFYBYPOS);
}

TEST(Menu, ItemsFollowTheEnabledStateOfTheirAction)
{
    // Both actions live on the stack, so they are added with 0, which leaves them to the test;
    // with 1 the menu would delete them. Declared before the menu, they also outlive it.
    CCountingAction first("First");
    CCountingAction second("Second");
    CPopupMenu menu;
    // Disabled before it is added: the item has to take over the state at that moment, not just
    // follow later changes.
    second.SetEnabled(false);
    menu.AddItem(&first, 0);
    menu.AddItem(&second, 0);
    const HMENU h = menu.GetHandle();
    const UINT greyed = MFS_GRAYED | MFS_DISABLED;
    EXPECT_EQ(0u, ItemState(h, 0) & greyed);
    EXPECT_EQ(greyed, ItemState(h, 1) & greyed);
    first.SetEnabled(false);
    EXPECT_EQ(greyed, ItemState(h, 0) & greyed);
    second.SetEnabled(true);
    EXPECT_EQ(0u, ItemState(h, 1) & greyed);
    first.SetEnabled(true);
    EXPECT_EQ(0u, ItemState(h, 0) & greyed);

    // Check mark and greying share one state field, so setting one must leave the other as it was.
    // Positions count from 0, and 7 is past the two items, so that call below returns false.
    EXPECT_TRUE(menu.SetItemChecked(1, true));
    EXPECT_EQ(UINT(MFS_CHECKED), ItemState(h, 1) & MFS_CHECKED);
    EXPECT_EQ(0u, ItemState(h, 1) & greyed);
    EXPECT_TRUE(menu.SetItemChecked(1, false));
    EXPECT_EQ(0u, ItemState(h, 1) & MFS_CHECKED);
    EXPECT_FALSE(menu.SetItemChecked(7, true));
    menu.RemoveAllItems(false);
    // the records are gone: a later change reaches no menu
    first.SetEnabled(false);
    EXPECT_EQ(0, GetMenuItemCount(h));
}

TEST(Menu, RemovingItemsDeletesWhatTheMenuOwns)
{
    // Declared outside the inner block so that destructors running at its end can still write to
    // them.
    bool ownedAction = false, keptAction = false, ownedSub = false, keptSub = false;
    auto* kept = new CCountingAction("Kept", &keptAction);
    auto* notOwned = new CWatchedPopupMenu("Not owned", &keptSub);
    notOwned->AddTextItem("inside");
    {
        CPopupMenu menu;
        menu.AddItem(new CCountingAction("Owned", &ownedAction), 1);
        menu.AddItem(kept, 0);
        auto* owned = new CWatchedPopupMenu("Owned", &ownedSub);
        owned->AddTextItem("inside");
        menu.AddSubMenu(owned, 1);
        menu.AddSubMenu(notOwned, 0);
        // Not recursive: the owned action and sub-menu are deleted, while the sub-menu that is not
        // owned is just detached and keeps its one item.
        menu.RemoveAllItems(false);
        EXPECT_EQ(0, GetMenuItemCount(menu.GetHandle()));
        EXPECT_TRUE(ownedAction);
        EXPECT_TRUE(ownedSub);
        EXPECT_FALSE(keptAction);
        EXPECT_FALSE(keptSub);
        EXPECT_EQ(1, GetMenuItemCount(notOwned->GetHandle()));

        // recursive: a sub-menu that is not owned is emptied, not deleted
        menu.AddSubMenu(notOwned, 0);
        menu.RemoveAllItems(true);
        EXPECT_FALSE(keptSub);
        EXPECT_EQ(0, GetMenuItemCount(notOwned->GetHandle()));
        EXPECT_NE(FALSE, IsMenu(notOwned->GetHandle()));

        // the destructor deletes what is still owned
        ownedAction = false;
        menu.AddItem(new CCountingAction("Owned again", &ownedAction), 1);
        // Still attached when the menu dies. DestroyMenu also destroys attached sub-menus, so the
        // handle stays valid after the block only if this one is detached first.
        menu.AddSubMenu(notOwned, 0);
    }
    EXPECT_TRUE(ownedAction);
    EXPECT_FALSE(keptSub);
    EXPECT_NE(FALSE, IsMenu(notOwned->GetHandle()));
    // Saved beforehand, as the object cannot be asked for its handle once deleted.
    const HMENU notOwnedHandle = notOwned->GetHandle();
    delete notOwned;
    EXPECT_TRUE(keptSub);
    EXPECT_EQ(FALSE, IsMenu(notOwnedHandle));
    EXPECT_FALSE(keptAction);
    delete kept;
}

// The message names the menu in lParam and the position in wParam. The result is the position if
// an action ran, otherwise -1.
TEST(Menu, ExecuteMenuCommandRunsOnlyTheToolkitsItems)
{
    CCountingAction action("Run");
    CPopupMenu menu;
    menu.AddTextItem("text");
    menu.AddItem(&action, 0);
    MSG message = {};
    message.message = WM_MENUCOMMAND;
    message.lParam = reinterpret_cast<LPARAM>(menu.GetHandle());
    message.wParam = 1;
    EXPECT_EQ(1, CMenuBase::ExecuteMenuCommand(message));
    EXPECT_EQ(1, action.runs);
    // A text item carries no record, so there is nothing to run. The next two cases are a position
    // past the end and a message without a menu.
    message.wParam = 0;
    EXPECT_EQ(-1, CMenuBase::ExecuteMenuCommand(message));
    message.wParam = 9;
    EXPECT_EQ(-1, CMenuBase::ExecuteMenuCommand(message));
    message.lParam = 0;
    EXPECT_EQ(-1, CMenuBase::ExecuteMenuCommand(message));
    // Still 1: none of the refused messages ran the action.
    EXPECT_EQ(1, action.runs);
}

// ---- tracking: the menu loop answered by a timer of the test's thread --------

namespace
{

// Counts the choices that reach the owner's window procedure, as opposed to those handled while
// tracking.
int g_ownerMenuCommands = 0;

LRESULT CALLBACK OwnerProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_MENUCOMMAND)
        ++g_ownerMenuCommands;
    return DefWindowProcA(window, message, wParam, lParam);
}

// What the timer does once the menu is open.
std::function<void(HWND owner)> g_answer;
HWND g_owner = nullptr;
// Lets the repeating timer answer a menu just once.
bool g_answered = false;

BOOL CALLBACK FindMenuWindow(HWND window, LPARAM found)
{
    char name[16] = {};
    GetClassNameA(window, name, sizeof(name));
    // "#32768" is the system's window class for menus. The visibility test skips a menu window
    // that is not yet on screen.
    if (std::strcmp(name, "#32768") == 0 && IsWindowVisible(window))
    {
        *reinterpret_cast<HWND*>(found) = window;
        // Ends the enumeration at the first match; the handle went out through the pointer passed
        // as the parameter.
        return FALSE;
    }
    return TRUE;
}

// Windows calls this when the timer message is dispatched, which the menu's own loop does too.
// That is how test code gets to run while Track is still waiting.
void CALLBACK AnswerMenu(HWND, UINT, UINT_PTR, DWORD)
{
    if (g_answered)
        return;
    HWND menuWindow = nullptr;
    EnumThreadWindows(GetCurrentThreadId(), FindMenuWindow, reinterpret_cast<LPARAM>(&menuWindow));
    // No menu yet: the flag stays false, so the next tick tries again.
    if (!menuWindow)
        return;
    // Set before the answer runs, so a tick dispatched during it does nothing.
    g_answered = true;
    g_answer(g_owner);
}

class MenuTracking : public testing::Test
{
protected:
    void SetUp() override
    {
        WNDCLASSA windowClass = {};
        windowClass.lpfnWndProc = OwnerProc;
        windowClass.hInstance = GetModuleHandleA(nullptr);
        windowClass.lpszClassName = "OrvelMenuTestOwner";
        // The class stays registered for the process, so in later tests this call fails and the
        // window uses the class from the first one. The result is therefore not checked.
        RegisterClassA(&windowClass);
        owner = CreateWindowExA(0, "OrvelMenuTestOwner", "owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 200,
                                200, nullptr, nullptr, windowClass.hInstance, nullptr);
        ASSERT_NE(nullptr, owner);
        // The callbacks have no pointer to the fixture, so it hands them the window through a
        // global and resets the flag and counter for each test.
        g_owner = owner;
        g_answered = false;
        g_ownerMenuCommands = 0;
        // Without a window the system chooses the timer's identifier, and TearDown needs that
        // value to stop it. The timer repeats about every 30 ms.
        timer = SetTimer(nullptr, 0, 30, AnswerMenu);
        ASSERT_NE(0u, timer);
    }
    void TearDown() override
    {
        // Stopped before the answer is cleared, so no tick can call an empty function. By now the
        // locals that the answer refers to are gone as well.
        KillTimer(nullptr, timer);
        DestroyWindow(owner);
        g_answer = nullptr;
    }

    // Tracks the menu at the owner's corner.
    int32_t Track(CPopupMenu& menu)
    {
        // Client coordinates, turned into screen coordinates before they are passed on.
        POINT point = {10, 10};
        ClientToScreen(owner, &point);
        const int32_t result = menu.Track(owner, point);
        // If no menu window was found, the result says nothing about a choice, so this reports it
        // separately.
        EXPECT_TRUE(g_answered) << "the menu never opened";
        return result;
    }

    HWND owner = nullptr;
    UINT_PTR timer = 0;
};

// The system posts a choice to the owner as WM_MENUCOMMAND (position, menu)
// and closes the menu: the timer does the same.
void Choose(HWND owner, HMENU menu, WPARAM position)
{
    // Posted, not sent: the message waits in the queue and does not enter OwnerProc at once. It is
    // queued before the menu is told to close.
    PostMessageA(owner, WM_MENUCOMMAND, position, reinterpret_cast<LPARAM>(menu));
    EndMenu();
}

} // namespace

TEST_F(MenuTracking, ADismissedMenuRunsNothing)
{
    CCountingAction action("Run");
    CPopupMenu menu;
    menu.AddItem(&action, 0);
    // Closes the menu without posting a choice, so Track has no position to give and returns -1.
    g_answer = [](HWND) { EndMenu(); };
    EXPECT_EQ(-1, Track(menu));
    EXPECT_EQ(0, action.runs);
}

TEST_F(MenuTracking, AChosenActionRunsOnceBeforeTrackReturns)
{
    CCountingAction first("First");
    CCountingAction second("Second");
    CPopupMenu menu;
    menu.AddItem(&first, 0);
    menu.AddSeparator();
    menu.AddItem(&second, 0);
    // Captures by reference, which is fine because the answer runs while Track is still on the
    // stack. Position 2 is the second action, as the separator takes position 1.
    g_answer = [&](HWND window) { Choose(window, menu.GetHandle(), 2); };
    EXPECT_EQ(2, Track(menu));
    EXPECT_EQ(0, first.runs);
    EXPECT_EQ(1, second.runs);
    // Zero because the choice was handled during tracking and did not go on to the owner.
    EXPECT_EQ(0, g_ownerMenuCommands);
}

TEST_F(MenuTracking, AChoiceInASubMenuGivesItsOwnPosition)
{
    CCountingAction inside("Inside");
    CPopupMenu menu;
    auto* sub = new CPopupMenu;
    sub->AddTextItem("text");
    sub->AddItem(&inside, 0);
    menu.AddTextItem("top");
    // Owned by the menu, so it is not deleted here. The answer can use the pointer because the
    // menu lives until the test ends.
    menu.AddSubMenu(sub, 1);
    g_answer = [&](HWND window) { Choose(window, sub->GetHandle(), 1); };
    EXPECT_EQ(1, Track(menu));
    EXPECT_EQ(1, inside.runs);
}

TEST_F(MenuTracking, ATextItemsChoiceGoesToTheOwner)
{
    CPopupMenu menu;
    menu.AddTextItem("text");
    g_answer = [&](HWND window) { Choose(window, menu.GetHandle(), 0); };
    // The item has no record to run, so Track reports -1 and the message reaches the owner once.
    EXPECT_EQ(-1, Track(menu));
    EXPECT_EQ(1, g_ownerMenuCommands);
}

TEST_F(MenuTracking, TheKeyboardChoosesAnItem)
{
    CCountingAction first("First");
    CCountingAction second("Second");
    CPopupMenu menu;
    menu.AddItem(&first, 0);
    menu.AddItem(&second, 0);
    // the system's own menu loop: down twice selects the second item, Return chooses it
    g_answer = [](HWND)
    {
        // The answer is given the owner, but the keys must go to the menu window, so it is looked
        // up again.
        HWND menuWindow = nullptr;
        EnumThreadWindows(GetCurrentThreadId(), FindMenuWindow, reinterpret_cast<LPARAM>(&menuWindow));
        // Nothing is selected at first: the first down selects position 0, the second position 1.
        for (WPARAM key : {WPARAM(VK_DOWN), WPARAM(VK_DOWN), WPARAM(VK_RETURN)})
        {
            PostMessageA(menuWindow, WM_KEYDOWN, key, 1);
            // A release is marked by the two top bits, key was down and key is going up, with a
            // repeat count of 1 in the low part.
            PostMessageA(menuWindow, WM_KEYUP, key, 0xC0000001);
        }
    };
    EXPECT_EQ(1, Track(menu));
    EXPECT_EQ(0, first.runs);
    EXPECT_EQ(1, second.runs);
}
