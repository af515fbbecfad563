/*
 * Opens the plugin settings dialog as real Win32 windows, drives it with window messages and
 * checks what it shows and what it writes. The fixture owns the parameter lists, the working
 * copies and the flags, and NewDialog lends them to a fresh dialog, so they must outlive it. Most
 * steps use SendMessage, whose effect is complete on return. The modal run and the file dialog
 * block the test's own thread instead, so their answers are posted beforehand or given by thread
 * timers. Those timer callbacks share state with the tests through namespace-level variables.
 */
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>
#include <dlgs.h>

#include <functional>
#include <string>
#include <vector>

#include "Orvel/Audio/Plugin/MIDICCSetting.h"
#include "Orvel/Audio/Plugin/MIDIController.h"
#include "Orvel/Audio/Plugin/PluginSettingsDialog_win32.h"
#include "Orvel/DataModel/Bool.h"
#include "Orvel/DataModel/CaptureText.h"
#include "PluginModelTestSupport.h"
#include "Support/SkinTestFiles.h"

using Orvel::Audio::Plugin::CAutomationSettings;
using Orvel::Audio::Plugin::CMIDICCMessage;
using Orvel::Audio::Plugin::CMIDICCSettings;
using Orvel::Audio::Plugin::CPluginSettingsDialog;
using Orvel::DataModel::CBool;
using Orvel::DataModel::CCaptureText;

namespace
{

// The control copies the caption into the local buffer, so the item must name the buffer, its size
// and the TCIF_TEXT mask. Captions are cut at 63 characters.
std::string TabCaption(HWND tabs, int index)
{
    char text[64] = {};
    TCITEMA item = {};
    item.mask = TCIF_TEXT;
    item.pszText = text;
    item.cchTextMax = sizeof(text);
    SendMessageA(tabs, TCM_GETITEMA, WPARAM(index), reinterpret_cast<LPARAM>(&item));
    return text;
}

// Reads the captions in index order, so comparing the whole vector catches a missing, an extra and
// a misplaced tab alike.
std::vector<std::string> TabCaptions(HWND tabs)
{
    std::vector<std::string> captions;
    const int count = int(SendMessageA(tabs, TCM_GETITEMCOUNT, 0, 0));
    for (int i = 0; i < count; ++i)
        captions.push_back(TabCaption(tabs, i));
    return captions;
}

// Gives a button's caption or an edit box's content, cut at 255 characters. The zeroed buffer
// makes a window without text come out as an empty string.
std::string WindowText(HWND window)
{
    char text[256] = {};
    GetWindowTextA(window, text, sizeof(text));
    return text;
}

// Selects a tab as a click does: the changing notification to the tab
// control's parent, the selection, then the changed notification.
void SelectTab(HWND tabs, int index)
{
    // TCM_SETCURSEL sends neither notification by itself, so both are built by hand; without them
    // the parent would never hear of the change. The answer to the changing notification is not
    // looked at.
    NMHDR changing = {tabs, UINT_PTR(GetDlgCtrlID(tabs)), UINT(TCN_SELCHANGING)};
    SendMessageA(GetParent(tabs), WM_NOTIFY, changing.idFrom, reinterpret_cast<LPARAM>(&changing));
    SendMessageA(tabs, TCM_SETCURSEL, WPARAM(index), 0);
    NMHDR changed = {tabs, UINT_PTR(GetDlgCtrlID(tabs)), UINT(TCN_SELCHANGE)};
    SendMessageA(GetParent(tabs), WM_NOTIFY, changed.idFrom, reinterpret_cast<LPARAM>(&changed));
}

// The working copies and parameters a dialog is opened on, and an owner.
class SettingsDialog : public ::testing::Test
{
protected:
    // The owner lacks WS_VISIBLE and stays hidden. A fatal failure here makes GoogleTest skip the
    // test body, so no test runs without an owner.
    void SetUp() override
    {
        owner = CreateWindowExA(0, "STATIC", "owner", WS_OVERLAPPEDWINDOW, 0, 0, 400, 300, nullptr, nullptr,
                                GetModuleHandleA(nullptr), nullptr);
        ASSERT_NE(owner, nullptr);
    }
    void TearDown() override
    {
        if (IsWindow(owner))
            DestroyWindow(owner);
    }

    // A dialog on lists sized to the parameters; the flags only in preset mode.
    std::unique_ptr<CPluginSettingsDialog> NewDialog(bool preset)
    {
        // The dialog works on these very objects, so each call replaces the copies of the call
        // before. An earlier dialog has to be closed before NewDialog is called again.
        inputCopies = std::make_unique<CMIDICCSettings>(inputs->GetCount());
        outputCopies = std::make_unique<CMIDICCSettings>(outputs->GetCount());
        // Automation entries belong to output parameters, hence the output count here: the default
        // lists give copies of length 2, 1 and 1.
        automationCopies = std::make_unique<CAutomationSettings>(outputs->GetCount());
        auto dialog = std::make_unique<CPluginSettingsDialog>(
            message, skinPath, *inputs->Inputs(), *inputCopies, *outputs->Outputs(), *outputCopies,
            *automationCopies, preset ? &useGlobalSkin : nullptr, preset ? &useGlobalInput : nullptr,
            preset ? &useGlobalOutput : nullptr, preset ? &useGlobalAutomation : nullptr);
        dialog->SetVisible(false);
        // An ASSERT would not compile here, because it returns without a value and this function
        // returns the dialog. Tests that need the window check the handle themselves.
        EXPECT_TRUE(dialog->Create(owner));
        return dialog;
    }

    HWND owner = nullptr;
    CMIDICCMessage message;
    CCaptureText skinPath{"C:\\skins\\blue.xml"};
    std::unique_ptr<PluginModelTest::CParams> inputs =
        std::make_unique<PluginModelTest::CParams>(std::vector<std::string>{"Bypass", "Gain"});
    std::unique_ptr<PluginModelTest::CParams> outputs =
        std::make_unique<PluginModelTest::CParams>(std::vector<std::string>{"Level"});
    std::unique_ptr<CMIDICCSettings> inputCopies;
    std::unique_ptr<CMIDICCSettings> outputCopies;
    std::unique_ptr<CAutomationSettings> automationCopies;
    // Starting values for preset mode: the skin follows the global setting and the other pages do
    // not. In the global variant the dialog gets null pointers and these flags play no part.
    CBool useGlobalSkin{true};
    CBool useGlobalInput{false};
    CBool useGlobalOutput{false};
    CBool useGlobalAutomation{false};
};

} // namespace

TEST_F(SettingsDialog, ShowsTheFourPagesTheButtonsAndTheSkinPageTexts)
{
    auto dialog = NewDialog(false);
    ASSERT_NE(dialog->GetHandle(), nullptr);
    HWND tabs = dialog->GetTabs().GetHandle();
    ASSERT_NE(tabs, nullptr);
    const std::vector<std::string> expected = {"Skin", "MIDI Input", "MIDI Output", "Automation Output"};
    EXPECT_EQ(TabCaptions(tabs), expected);
    EXPECT_EQ(WindowText(dialog->GetOkButton().GetHandle()), "Ok");
    EXPECT_EQ(WindowText(dialog->GetCancelButton().GetHandle()), "Cancel");
    EXPECT_EQ(WindowText(dialog->GetSkinPane().GetBrowseButton().GetHandle()), "Browse...");
    EXPECT_STREQ(dialog->GetSkinPane().GetPathLabel().text.GetValue(), "Skin file path:");
    // the dialog has no title of its own
    EXPECT_EQ(WindowText(dialog->GetHandle()), "");

    // the global variant: no use-global box, everything enabled
    EXPECT_EQ(dialog->GetSkinPane().GetUseGlobalCheckBox(), nullptr);
    EXPECT_TRUE(IsWindowEnabled(dialog->GetSkinPane().GetPathEditBox().GetHandle()));
    EXPECT_TRUE(IsWindowEnabled(dialog->GetSkinPane().GetBrowseButton().GetHandle()));
    EXPECT_EQ(WindowText(dialog->GetSkinPane().GetPathEditBox().GetHandle()), "C:\\skins\\blue.xml");

    // the pages lie in the tab control, the first one shown
    EXPECT_EQ(GetParent(dialog->GetSkinPane().GetHandle()), tabs);
    // IsWindowVisible also asks for visible ancestors, and NewDialog keeps the dialog hidden. The
    // pane's own WS_VISIBLE bit is therefore what shows that the page was chosen.
    EXPECT_TRUE(IsWindowVisible(dialog->GetSkinPane().GetHandle()) ||
                (GetWindowLongPtrA(dialog->GetSkinPane().GetHandle(), GWL_STYLE) & WS_VISIBLE) != 0);
    // the buttons lie below the tab control, "Ok" left of "Cancel"
    RECT tabRect = {}, okRect = {}, cancelRect = {};
    // GetWindowRect answers in screen coordinates, so the three rectangles can be compared
    // although the windows need not share a parent.
    GetWindowRect(tabs, &tabRect);
    GetWindowRect(dialog->GetOkButton().GetHandle(), &okRect);
    GetWindowRect(dialog->GetCancelButton().GetHandle(), &cancelRect);
    EXPECT_EQ(tabRect.right - tabRect.left, 680);
    EXPECT_EQ(tabRect.bottom - tabRect.top, 540);
    EXPECT_GE(okRect.top, tabRect.bottom);
    EXPECT_LT(okRect.right, cancelRect.left);
    EXPECT_LE(cancelRect.right, tabRect.right);
    // the window is sized to its content, frame included
    RECT client = {};
    GetClientRect(dialog->GetHandle(), &client);
    // Client coordinates start at 0,0; mapping both corners to the screen makes them comparable
    // with the rectangles above. A tab control from x = 100 to 780 then needs a client area from
    // at most 96 to at least 784.
    MapWindowPoints(dialog->GetHandle(), HWND_DESKTOP, reinterpret_cast<POINT*>(&client), 2);
    EXPECT_LE(client.left, tabRect.left - 4);
    EXPECT_GE(client.right, tabRect.right + 4);
    EXPECT_GE(client.bottom, cancelRect.bottom);
    EXPECT_LT(client.bottom - cancelRect.bottom, 20);
    dialog->OnCancel();
}

TEST_F(SettingsDialog, TabSelectionShowsTheSelectedPageOnly)
{
    auto dialog = NewDialog(false);
    HWND tabs = dialog->GetTabs().GetHandle();
    // the pages are shown and hidden through the window's queue
    auto shown = [](HWND window)
    {
        MSG message;
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageA(&message);
        // The style bit is read because the dialog itself is hidden here, and IsWindowVisible
        // would answer false for the selected page too.
        return (GetWindowLongPtrA(window, GWL_STYLE) & WS_VISIBLE) != 0;
    };
    // With all four pages present, index 3 is "Automation Output" and index 1 is "MIDI Input".
    SelectTab(tabs, 3);
    EXPECT_TRUE(shown(dialog->GetAutomationPane().GetHandle()));
    EXPECT_FALSE(shown(dialog->GetSkinPane().GetHandle()));
    EXPECT_FALSE(shown(dialog->GetMIDIInputPane().GetHandle()));
    SelectTab(tabs, 1);
    EXPECT_TRUE(shown(dialog->GetMIDIInputPane().GetHandle()));
    EXPECT_FALSE(shown(dialog->GetAutomationPane().GetHandle()));
    EXPECT_TRUE(dialog->GetMIDIOutputPane().IsOutputMode());
    EXPECT_FALSE(dialog->GetMIDIInputPane().IsOutputMode());
    dialog->OnCancel();
}

TEST_F(SettingsDialog, PagesFollowTheSettingsThatExist)
{
    struct SCase
    {
        std::vector<std::string> inputNames;
        std::vector<std::string> outputNames;
        std::vector<std::string> tabs;
    };
    // An empty input list drops the MIDI input page, and an empty output list drops both the MIDI
    // output and the automation page. The skin page depends on no parameter and stays.
    const SCase cases[] = {
        {{}, {"Level"}, {"Skin", "MIDI Output", "Automation Output"}},
        {{"Bypass"}, {}, {"Skin", "MIDI Input"}},
        {{}, {}, {"Skin"}},
    };
    for (const SCase& c : cases)
    {
        // The lists are swapped while no dialog is open: the previous one was cancelled and
        // destroyed at the end of its pass. NewDialog then sizes the copies from the new lists,
        // down to length zero.
        inputs = std::make_unique<PluginModelTest::CParams>(c.inputNames);
        outputs = std::make_unique<PluginModelTest::CParams>(c.outputNames);
        auto dialog = NewDialog(false);
        EXPECT_EQ(TabCaptions(dialog->GetTabs().GetHandle()), c.tabs);
        dialog->OnCancel();
    }
}

TEST_F(SettingsDialog, TheUseGlobalSkinBoxDisablesThePathAndTheButtonWhileTicked)
{
    auto dialog = NewDialog(true);
    auto* box = dialog->GetSkinPane().GetUseGlobalCheckBox();
    ASSERT_NE(box, nullptr);
    EXPECT_STREQ(dialog->GetSkinPane().GetUseGlobalLabel().text.GetValue(), "Use global skin");
    HWND edit = dialog->GetSkinPane().GetPathEditBox().GetHandle();
    HWND browse = dialog->GetSkinPane().GetBrowseButton().GetHandle();
    EXPECT_EQ(SendMessageA(box->GetHandle(), BM_GETCHECK, 0, 0), BST_CHECKED);
    EXPECT_FALSE(IsWindowEnabled(edit));
    EXPECT_FALSE(IsWindowEnabled(browse));

    // BM_CLICK is sent, not posted, so the flag and the enabled states have settled when the call
    // returns. The second click proves that the lock comes back.
    SendMessageA(box->GetHandle(), BM_CLICK, 0, 0);
    EXPECT_FALSE(useGlobalSkin.GetValue());
    EXPECT_TRUE(IsWindowEnabled(edit));
    EXPECT_TRUE(IsWindowEnabled(browse));

    SendMessageA(box->GetHandle(), BM_CLICK, 0, 0);
    EXPECT_TRUE(useGlobalSkin.GetValue());
    EXPECT_FALSE(IsWindowEnabled(edit));
    EXPECT_FALSE(IsWindowEnabled(browse));
    dialog->OnCancel();
}

TEST_F(SettingsDialog, TypingAPathWritesTheWorkingCopyAtOnce)
{
    auto dialog = NewDialog(false);
    HWND edit = dialog->GetSkinPane().GetPathEditBox().GetHandle();
    SetFocus(edit);
    // Selecting everything lets the first typed character replace the old path; otherwise the new
    // text would be mixed into it.
    SendMessageA(edit, EM_SETSEL, 0, -1);
    // No Enter and no change of focus follows the characters, so the check below holds only if the
    // copy is written while typing.
    for (char c : std::string("D:\\x.xml"))
        SendMessageA(edit, WM_CHAR, WPARAM(c), 1);
    EXPECT_STREQ(skinPath.GetValue(), "D:\\x.xml");
    dialog->OnCancel();
}

namespace
{

// Posts a message to a window; it arrives once the modal loop runs.
void PostOnce(HWND window, UINT message, WPARAM wParam = 0, LPARAM lParam = 0)
{
    // A fatal failure leaves this helper but not the calling test. The modal loop would then start
    // without its message and be ended by the watchdog.
    ASSERT_TRUE(PostMessageA(window, message, wParam, lParam));
}

// Ends a modal loop that nothing answered: destroys the watched window.
HWND g_watched = nullptr;
// A timer callback gets no pointer of the caller's, so the window and the result travel through
// these variables. That allows one watchdog at a time.
bool g_watchdogFired = false;
// Runs on the thread that set the timer, when its modal loop dispatches WM_TIMER, so the variables
// need no lock.
void CALLBACK Watchdog(HWND, UINT, UINT_PTR, DWORD)
{
    g_watchdogFired = true;
    if (g_watched && IsWindow(g_watched))
        DestroyWindow(g_watched);
}

// Ties the timer to a scope: the constructor resets the flag and starts a five-second timer, the
// destructor stops it. With a null window the system picks the timer's id, which has to be kept
// for KillTimer.
struct SWatchdog
{
    explicit SWatchdog(HWND window)
    {
        g_watched = window;
        g_watchdogFired = false;
        timer = SetTimer(nullptr, 0, 5000, &Watchdog);
    }
    ~SWatchdog()
    {
        KillTimer(nullptr, timer);
        g_watched = nullptr;
    }
    UINT_PTR timer = 0;
};

} // namespace

TEST_F(SettingsDialog, TheModalRunAnswersWhetherTheUserLeftWithOk)
{
    struct SCase
    {
        const char* how;
        bool expected;
    };
    for (const SCase& c :
         {SCase{"ok", true}, SCase{"cancel", false}, SCase{"close box", false}, SCase{"escape", false}})
    {
        SCOPED_TRACE(c.how);
        auto dialog = NewDialog(false);
        dialog->SetVisible(true);
        const std::string how = c.how;
        // The answers are posted so that they wait in the queue until RunModal fetches them. A
        // sent click would close the dialog before the loop had begun.
        if (how == "ok")
            PostOnce(dialog->GetOkButton().GetHandle(), BM_CLICK);
        else if (how == "cancel")
            PostOnce(dialog->GetCancelButton().GetHandle(), BM_CLICK);
        else if (how == "close box")
            PostOnce(dialog->GetHandle(), WM_CLOSE);
        else
        {
            SetFocus(dialog->GetHandle());
            PostOnce(dialog->GetHandle(), WM_KEYDOWN, VK_ESCAPE, 1);
        }
        // the loop never waits for a person
        SWatchdog watchdog(dialog->GetHandle());
        // Whatever the way out, the window must be gone and the owner enabled again; an owner left
        // disabled would take no more input.
        EXPECT_EQ(dialog->RunModal(), c.expected);
        EXPECT_FALSE(g_watchdogFired);
        EXPECT_EQ(dialog->GetHandle(), nullptr);
        EXPECT_TRUE(IsWindowEnabled(owner));
    }
}

TEST_F(SettingsDialog, ARecreatedDialogBuildsItsPagesAgainAndItsButtonsStillWork)
{
    auto dialog = NewDialog(false);
    dialog->OnCancel();
    dialog->SetVisible(false);
    // Closing destroys the window but not the dialog object, which can create its window again on
    // the same copies.
    ASSERT_TRUE(dialog->Create(owner));
    // the pages are built again
    EXPECT_EQ(dialog->GetTabs().GetTabCount(), 4);
    SendMessageA(dialog->GetOkButton().GetHandle(), BM_CLICK, 0, 0);
    // The result is that of the second closing: the earlier cancel must not linger in it.
    EXPECT_TRUE(dialog->GetResult());
    EXPECT_EQ(dialog->GetHandle(), nullptr);
}

namespace
{

// Answers the system's open-file dialog of this thread from a timer: types
// the path (or cancels with an empty one).
std::string g_filePath;
// Counts the answered dialogs, so the tests can tell one dialog from none or from two.
int g_fileDialogs = 0;
std::string g_startName;

// "#32770" is the window class of system dialogs. Returning FALSE stops the enumeration at the
// first visible match; longer class names are cut at 15 characters and still cannot equal it.
BOOL CALLBACK FindFileDialog(HWND window, LPARAM found)
{
    char name[16] = {};
    GetClassNameA(window, name, sizeof(name));
    if (std::string(name) == "#32770" && IsWindowVisible(window))
    {
        *reinterpret_cast<HWND*>(found) = window;
        return FALSE;
    }
    return TRUE;
}

// Runs inside the file dialog's own modal loop, while the click that opened it has not yet
// returned. A tick that finds no dialog leaves the timer alive, so the search is repeated at the
// next one.
void CALLBACK AnswerFileDialog(HWND, UINT, UINT_PTR id, DWORD)
{
    HWND dialog = nullptr;
    EnumThreadWindows(GetCurrentThreadId(), &FindFileDialog, reinterpret_cast<LPARAM>(&dialog));
    if (!dialog)
        return;
    // Stopped before the dialog is touched, so that no later tick answers or counts the same
    // dialog twice.
    KillTimer(nullptr, id);
    ++g_fileDialogs;
    char start[MAX_PATH] = {};
    // the file name box (the combo box of the explorer-style dialog, or the
    // plain edit box)
    const int box = GetDlgItem(dialog, cmb13) ? cmb13 : edt1;
    GetDlgItemTextA(dialog, box, start, sizeof(start));
    g_startName = start;
    if (g_filePath.empty())
    {
        // Posted so that this callback has returned before the dialog starts to close.
        PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
        return;
    }
    SetDlgItemTextA(dialog, box, g_filePath.c_str());
    PostMessageA(dialog, WM_COMMAND, IDOK, 0);
}

} // namespace

TEST_F(SettingsDialog, BrowseTakesTheChosenFileAndCancellingKeepsThePath)
{
    SkinTestFiles::CTempFolder folder;
    const std::string chosen = folder.WriteText("chosen.xml", "<SKIN/>");
    auto dialog = NewDialog(false);
    dialog->SetVisible(true);
    HWND browse = dialog->GetSkinPane().GetBrowseButton().GetHandle();

    // the current path names no file: the dialog starts without a name
    g_filePath = chosen;
    g_fileDialogs = 0;
    // The timer has to run before the click: SendMessage returns only once the file dialog is
    // closed.
    UINT_PTR timer = SetTimer(nullptr, 0, 50, &AnswerFileDialog);
    SendMessageA(browse, BM_CLICK, 0, 0);
    // Needed when no dialog turned up and the callback never stopped its timer.
    KillTimer(nullptr, timer);
    ASSERT_EQ(g_fileDialogs, 1);
    EXPECT_EQ(g_startName, "");
    EXPECT_EQ(std::string(skinPath.GetValue()), chosen);
    EXPECT_EQ(WindowText(dialog->GetSkinPane().GetPathEditBox().GetHandle()), chosen);

    // an existing file is where the dialog starts; cancelling keeps the path
    g_filePath.clear();
    timer = SetTimer(nullptr, 0, 50, &AnswerFileDialog);
    SendMessageA(browse, BM_CLICK, 0, 0);
    KillTimer(nullptr, timer);
    ASSERT_EQ(g_fileDialogs, 2);
    // Searching for the name accepts a box that shows the bare file name as well as one that shows
    // the full path.
    EXPECT_NE(g_startName.find("chosen.xml"), std::string::npos) << g_startName;
    EXPECT_EQ(std::string(skinPath.GetValue()), chosen);
    dialog->OnCancel();
}
