/*
 * Checks that a list of described menu items turns into a real Win32 menu, and that a chosen
 * item's action runs before the tracking call returns. The first test fills a popup menu without
 * showing it and reads each entry back from the system. The second opens the default UI's menu
 * over a real window; because tracking blocks the thread, a thread timer makes the choice from
 * inside the menu's own message loop. Both count on actions outliving the items, which hold plain
 * pointers to them. The last test covers the path checks of the same default UI.
 */
#include <gtest/gtest.h>

#include <windows.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "Orvel/Audio/Plugin/AudioPluginEditorCommands.h"
#include "Orvel/Audio/Plugin/AudioPluginEditorUI_win32.h"
#include "Orvel/DataModel/Objects/Action.h"
#include "Orvel/GUI/Menu_win32.h"

using Orvel::Audio::Plugin::FillEditorMenu;
using Orvel::Audio::Plugin::GetDefaultEditorUI;
using Orvel::Audio::Plugin::SEditorMenuItem;
using Orvel::DataModel::Objects::CAction;

namespace
{

// An action that counts its runs.
class CCountingAction : public CAction
{
public:
    // The base is constructed before the member, so at this point it receives only the address of
    // a command that does not exist yet.
    explicit CCountingAction(const char* name) : CAction(&command, 0), command(this, &CCountingAction::Run)
    {
        GetActionInfo().SetName(name);
    }
    void Run() { ++runs; }
    int runs = 0;

private:
    Orvel::Core::TCommand<CCountingAction> command;
};

SEditorMenuItem Item(Orvel::DataModel::Objects::IConstAction* action, bool checked = false)
{
    SEditorMenuItem item;
    item.action = action;
    item.checked = checked;
    return item;
}

SEditorMenuItem Separator()
{
    SEditorMenuItem item;
    item.kind = SEditorMenuItem::eSeparator;
    return item;
}

// One native item as the system reports it.
struct SNativeItem
{
    std::string text;
    bool separator;
    bool checked;
    bool grayed;
    HMENU subMenu;
};

// Looks the item up by zero-based position, so separators count too. A failed lookup is recorded
// but does not stop the test; the result then comes from the zeroed structure and buffer.
SNativeItem ReadItem(HMENU menu, UINT position)
{
    char text[128] = {};
    MENUITEMINFOA info = {};
    info.cbSize = sizeof(info);
    info.fMask = MIIM_FTYPE | MIIM_STATE | MIIM_STRING | MIIM_SUBMENU;
    info.dwTypeData = text;
    // The count includes the terminating null, so a title longer than 127 characters would come
    // back cut.
    info.cch = sizeof(text);
    EXPECT_TRUE(GetMenuItemInfoA(menu, position, TRUE, &info));
    return {text, (info.fType & MFT_SEPARATOR) != 0, (info.fState & MFS_CHECKED) != 0,
            (info.fState & MFS_GRAYED) != 0, info.hSubMenu};
}

} // namespace

TEST(EditorMenu, TheDescribedItemsBecomeNativeItemsWithTheirMarks)
{
    CCountingAction preset1("Flat"), preset2("Wide Vocal"), skin("Set Preset Skin..."),
        global("Use Global Skin"), about("About");
    // The disabled state must reach the menu as a grayed item, independently of the check mark set
    // below.
    global.SetEnabled(false);
    SEditorMenuItem factory;
    factory.kind = SEditorMenuItem::eSubMenu;
    factory.title.Assign("Factory Presets");
    factory.items = {Item(&preset1), Item(&preset2)};
    // The list copies its elements, so the submenu has to be complete before this line.
    const std::vector<SEditorMenuItem> items = {factory,     Separator(), Item(&skin), Item(&global, true),
                                                Separator(), Item(&about)};

    Orvel::GUI::CPopupMenu menu;
    EXPECT_TRUE(FillEditorMenu(menu, items));
    // Stops the test on a wrong count, since every later read relies on fixed positions 0 to 5.
    ASSERT_EQ(6, GetMenuItemCount(menu.GetHandle()));

    const SNativeItem sub = ReadItem(menu.GetHandle(), 0);
    EXPECT_EQ("Factory Presets", sub.text);
    ASSERT_NE(nullptr, sub.subMenu);
    ASSERT_EQ(2, GetMenuItemCount(sub.subMenu));
    EXPECT_EQ("Flat", ReadItem(sub.subMenu, 0).text);
    EXPECT_EQ("Wide Vocal", ReadItem(sub.subMenu, 1).text);
    EXPECT_TRUE(ReadItem(menu.GetHandle(), 1).separator);
    EXPECT_EQ("Set Preset Skin...", ReadItem(menu.GetHandle(), 2).text);
    const SNativeItem useGlobal = ReadItem(menu.GetHandle(), 3);
    EXPECT_EQ("Use Global Skin", useGlobal.text);
    EXPECT_TRUE(useGlobal.checked);
    EXPECT_TRUE(useGlobal.grayed);
    // An unmarked neighbour shows that the check mark is not simply put on every item.
    EXPECT_FALSE(ReadItem(menu.GetHandle(), 2).checked);
    EXPECT_TRUE(ReadItem(menu.GetHandle(), 4).separator);
    EXPECT_EQ("About", ReadItem(menu.GetHandle(), 5).text);
}

namespace
{

// A timer callback takes no user data, so the test hands over its answer and window through these
// globals.
std::function<void(HWND)> g_answer;
bool g_answered = false;
HWND g_owner = nullptr;

// Stores the first visible window of the system menu class and ends the enumeration. With no match
// the caller's handle stays null.
BOOL CALLBACK FindMenuWindow(HWND window, LPARAM found)
{
    char name[16] = {};
    GetClassNameA(window, name, sizeof(name));
    if (std::strcmp(name, "#32768") == 0 && IsWindowVisible(window))
    {
        *reinterpret_cast<HWND*>(found) = window;
        return FALSE;
    }
    return TRUE;
}

// Ticks that come before the menu is visible do nothing and leave the choice to a later one. The
// flag is set before the answer runs, so further ticks cannot choose twice.
void CALLBACK AnswerMenu(HWND, UINT, UINT_PTR, DWORD)
{
    if (g_answered)
        return;
    HWND menuWindow = nullptr;
    EnumThreadWindows(GetCurrentThreadId(), FindMenuWindow, reinterpret_cast<LPARAM>(&menuWindow));
    if (!menuWindow)
        return;
    g_answered = true;
    g_answer(g_owner);
}

LRESULT CALLBACK OwnerProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return DefWindowProcA(window, message, wParam, lParam);
}

} // namespace

// The system's own menu, shown over a window and answered by a timer of this
// thread, as a user would choose.
TEST(EditorMenuWindow, TheDefaultUIRunsTheChosenItemBeforeItReturns)
{
    WNDCLASSA windowClass = {};
    windowClass.lpfnWndProc = OwnerProc;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.lpszClassName = "OrvelEditorMenuTestOwner";
    RegisterClassA(&windowClass);
    HWND owner = CreateWindowExA(0, "OrvelEditorMenuTestOwner", "owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0,
                                 0, 200, 200, nullptr, nullptr, windowClass.hInstance, nullptr);
    ASSERT_NE(nullptr, owner);
    POINT corner = {10, 10};
    ClientToScreen(owner, &corner);
    // the cursor goes back where it was: tests of other processes on the same
    // desktop get mouse moves from windows that change under it
    struct SCursorBack
    {
        // Reads the position on construction, so the object must exist before the cursor is moved.
        // The destructor also runs when an assertion leaves the test early.
        SCursorBack() { GetCursorPos(&where); }
        ~SCursorBack() { SetCursorPos(where.x, where.y); }
        POINT where = {0, 0};
    } cursorBack;
    SetCursorPos(corner.x, corner.y);

    CCountingAction first("First"), second("Second"), inside("Inside");
    SEditorMenuItem sub;
    sub.kind = SEditorMenuItem::eSubMenu;
    sub.title.Assign("Factory Presets");
    sub.items = {Item(&inside)};
    const std::vector<SEditorMenuItem> items = {sub, Separator(), Item(&first), Item(&second)};

    g_owner = owner;
    g_answered = false;
    g_answer = [](HWND window)
    {
        // the item at position 3 of the top menu: "Second"
        HMENU shown = reinterpret_cast<HMENU>(SendMessageA(
            []
            {
                HWND found = nullptr;
                EnumThreadWindows(GetCurrentThreadId(), FindMenuWindow, reinterpret_cast<LPARAM>(&found));
                return found;
            }(),
            MN_GETHMENU, 0, 0));
        // The message carries a position and a menu handle, not a command id. Counting from zero,
        // the submenu is 0, the separator 1, "First" 2 and "Second" 3. It is posted, so it waits
        // in the queue while the menu is being closed.
        PostMessageA(window, WM_MENUCOMMAND, 3, reinterpret_cast<LPARAM>(shown));
        EndMenu();
    };
    // Without a window the system picks the timer id, and that returned value is what stops it
    // later.
    const UINT_PTR timer = SetTimer(nullptr, 0, 30, AnswerMenu);
    ASSERT_NE(0u, timer);
    GetDefaultEditorUI().TrackMenu(owner, items);
    KillTimer(nullptr, timer);

    EXPECT_TRUE(g_answered) << "the menu never opened";
    EXPECT_EQ(0, first.runs);
    // The test dispatches no messages itself after tracking, so a count of 1 means the posted
    // choice was handled inside that call.
    EXPECT_EQ(1, second.runs);
    EXPECT_EQ(0, inside.runs);
    DestroyWindow(owner);
    g_answer = nullptr;
}

TEST(EditorMenu, TheDefaultUINeverHandsAnEmptyPathToTheShell)
{
    EXPECT_FALSE(GetDefaultEditorUI().OpenWithShell(""));
    EXPECT_FALSE(GetDefaultEditorUI().OpenWithShell(nullptr));
    EXPECT_FALSE(GetDefaultEditorUI().FileExists(""));
    char module[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, module, MAX_PATH);
    // The running executable surely exists, which rules out a check that refuses every path.
    EXPECT_TRUE(GetDefaultEditorUI().FileExists(module));
}
