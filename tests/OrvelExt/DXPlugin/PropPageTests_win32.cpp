/*
 * Drives the property page through its IPropertyPage methods and reads the outcome from the
 * objects around it: the editor, the filter, the page site and the parent window. A test connects
 * the page with SetObjects, usually activates it in the hidden parent, and then checks counters,
 * recorded calls and window handles. The first fixture uses a recording editor, the derived one
 * adds parameter lists so that timer reports can be followed to the filter, and the last one puts
 * the skin editor behind the same page. Waiting goes through PumpUntil, because the windows of
 * this thread get their messages only while it dispatches them. Tests that look at windows skip
 * themselves when the parent window could not be made.
 */
#include "PropPageTestSupport_win32.h"

#include "Orvel/Audio/Plugin/AudioPluginSkinGUI.h"
#include "Orvel/SkinEngine/GUISkinWindow_win32.h"
#include "Support/EditorTestUI.h"
#include "Support/SkinTestFiles.h"

#include <cstdio>
#include <cwchar>

using OrvelExt::DXPlugin::CDXPlugPropPage;
using PropPageTest::CFakeEditor;
using PropPageTest::CFakeFilter;
using PropPageTest::CFakeSite;
using PropPageTest::CParentWindow;
using PropPageTest::NewPage;
using PropPageTest::PumpUntil;
using PropPageTest::TPage;

// Ends a test that needs windows where none can be made.
#define PROP_PAGE_REQUIRE_WINDOWS()                                                                          \
    do                                                                                                       \
    {                                                                                                        \
        if (parent.window == nullptr)                                                                        \
        {                                                                                                    \
            GTEST_SKIP() << PropPageTest::NoWindowReason;                                                    \
        }                                                                                                    \
    } while (false)

namespace
{

// Long enough for a loaded machine; the tests end as soon as what they wait for happens.
constexpr DWORD WaitLimitMs = 10000;

// A page connected to a fake filter with a fake editor, a page site and a
// parent window.
class PropPage : public ::testing::Test
{
protected:
    // A failed assertion here is fatal in SetUp, so googletest does not run the test body and no
    // test meets a null page.
    void SetUp() override
    {
        page = NewPage();
        ASSERT_TRUE(page);
    }
    // Releases the page while the filter, editor and site it points to still exist. Tests may have
    // reset the page themselves; a second reset of an empty holder does nothing.
    void TearDown() override { page.reset(); }

    // Gives the page the fixture's filter as its only object. What the filter answers has to be
    // set before this call, since SetObjects asks for the interfaces. The assertion returns from
    // this helper only, so the calling test goes on after a failure.
    void Connect()
    {
        // The cast picks one base: the filter inherits IUnknown along three paths, and a direct
        // conversion would be ambiguous.
        IUnknown* objects[] = {static_cast<IMediaParams*>(&filter)};
        ASSERT_EQ(page->SetObjects(1, objects), S_OK);
    }

    // Takes edges, as RECT does, while the editor receives position and size. Expected rectangles
    // in the tests are therefore converted: edges 10, 20, 110, 220 become 10, 20, 100, 200.
    static RECT Rect(int left, int top, int right, int bottom)
    {
        RECT rect = {left, top, right, bottom};
        return rect;
    }

    // Declaration order matters: the filter stores the editor's address, and the page comes last
    // so that it is destroyed before everything it may hold a reference to.
    CParentWindow parent;
    CFakeEditor editor;
    CFakeFilter filter{&editor};
    CFakeSite site;
    TPage page;
};

// COM identity: both interfaces have to come back as the very pointer the page was created with.
TEST_F(PropPage, AnswersIUnknownAndIPropertyPageWithOneFace)
{
    IUnknown* unknown = nullptr;
    ASSERT_EQ(page->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&unknown)), S_OK);
    IPropertyPage* face = nullptr;
    ASSERT_EQ(page->QueryInterface(IID_IPropertyPage, reinterpret_cast<void**>(&face)), S_OK);
    EXPECT_EQ(static_cast<void*>(face), static_cast<void*>(page.get()));
    EXPECT_EQ(static_cast<void*>(unknown), static_cast<void*>(page.get()));
    // Each successful QueryInterface took a reference. Without these two releases the page would
    // outlive the reset in TearDown and keep pointing at fixture members.
    face->Release();
    unknown->Release();

    // Starts out non-null, so the null check below proves that a refused query clears the caller's
    // pointer.
    void* other = &filter;
    EXPECT_EQ(page->QueryInterface(IID_IPropertyPageSite, &other), E_NOINTERFACE);
    EXPECT_EQ(other, nullptr);
}

// Connect is not called here, so the page has no editor. The arguments are otherwise valid, which
// ties each E_FAIL to the absent editor and not to a bad pointer.
TEST_F(PropPage, WithoutAnEditorEveryEditorOperationFails)
{
    RECT rect = Rect(0, 0, 100, 100);
    PROPPAGEINFO info = {};
    struct Row
    {
        const char* name;
        std::function<HRESULT()> call;
        HRESULT expected;
    };
    // The lambdas capture by reference and run later, in table order, so rect and info must
    // outlive the table. TranslateAccelerator differs from the rest with E_NOTIMPL, which it also
    // returns when an editor is present.
    const Row rows[] = {
        {"Activate", [&] { return page->Activate(parent.window, &rect, FALSE); }, E_FAIL},
        {"Deactivate", [&] { return page->Deactivate(); }, E_FAIL},
        {"GetPageInfo", [&] { return page->GetPageInfo(&info); }, E_FAIL},
        {"Show", [&] { return page->Show(SW_SHOW); }, E_FAIL},
        {"Move", [&] { return page->Move(&rect); }, E_FAIL},
        {"IsPageDirty", [&] { return page->IsPageDirty(); }, E_FAIL},
        {"Apply", [&] { return page->Apply(); }, E_FAIL},
        {"Help", [&] { return page->Help(L"folder"); }, E_FAIL},
        {"TranslateAccelerator", [&] { return page->TranslateAccelerator(nullptr); }, E_NOTIMPL},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(row.call(), row.expected);
    }
    // The refused Activate must not have left a timer window behind.
    EXPECT_EQ(parent.FindTimerWindow(), nullptr);
}

// The same answers as without an editor, so these two methods do not depend on the connection.
TEST_F(PropPage, HelpAndAcceleratorsAreRefusedWithAnEditorToo)
{
    Connect();
    EXPECT_EQ(page->Help(nullptr), E_FAIL);
    MSG message = {};
    EXPECT_EQ(page->TranslateAccelerator(&message), E_NOTIMPL);
}

// Walks the site through its whole life: clearing when none is held is unexpected, the first site
// is taken with one reference, a second is refused while the first is held, and null gives the
// first back. After that the page is as it was at the start, so another null is unexpected again.
TEST_F(PropPage, SetPageSiteTakesOneSiteAndReleasesIt)
{
    EXPECT_EQ(page->SetPageSite(nullptr), E_UNEXPECTED);
    EXPECT_EQ(page->SetPageSite(&site), S_OK);
    EXPECT_EQ(site.references, 1);
    CFakeSite other;
    EXPECT_EQ(page->SetPageSite(&other), E_UNEXPECTED);
    // The refused site lives on this test's stack; a reference kept by the page would dangle once
    // the test returns.
    EXPECT_EQ(other.references, 0);
    EXPECT_EQ(page->SetPageSite(nullptr), S_OK);
    EXPECT_EQ(site.references, 0);
    EXPECT_EQ(page->SetPageSite(nullptr), E_UNEXPECTED);
}

TEST_F(PropPage, TheHeldSiteIsReleasedWithThePage)
{
    ASSERT_EQ(page->SetPageSite(&site), S_OK);
    page.reset();
    EXPECT_EQ(site.references, 0);
}

// The list holds a null entry, an object without the automation interface and two filters. The
// page has to pass over the first two, stop at the third entry and leave the fourth alone.
TEST_F(PropPage, SetObjectsTakesTheFirstObjectThatAnswersTheAutomation)
{
    PropPageTest::CPlainObject plain;
    CFakeEditor otherEditor;
    CFakeFilter second(&otherEditor);
    IUnknown* objects[] = {nullptr, &plain, static_cast<IMediaParams*>(&filter),
                           static_cast<IMediaParams*>(&second)};
    ASSERT_EQ(page->SetObjects(4, objects), S_OK);
    // Zero means that whatever the page obtained while asking this object was given back.
    EXPECT_EQ(plain.references, 0);
    // the automation, the callback and the custom data of the same object
    EXPECT_EQ(filter.references, 3);
    EXPECT_EQ(second.references, 0);

    // the page follows the first filter's editor only
    otherEditor.RaiseStateChanged();
    // S_FALSE is a success code, so the tests compare exact values: S_OK is dirty, S_FALSE is
    // clean and E_FAIL means there is no editor. The other editor is raised first, while the page
    // is still clean, so a wrong subscription would show here.
    EXPECT_EQ(page->IsPageDirty(), S_FALSE);
    editor.RaiseStateChanged();
    EXPECT_EQ(page->IsPageDirty(), S_OK);
}

// The site is set first so that a notification still getting through after the disconnect would be
// recorded in its statuses.
TEST_F(PropPage, SetObjectsWithNoObjectsDisconnects)
{
    ASSERT_EQ(page->SetPageSite(&site), S_OK);
    Connect();
    // A null list is accepted with a count of zero; with a count of one it gives E_POINTER.
    ASSERT_EQ(page->SetObjects(0, nullptr), S_OK);
    EXPECT_EQ(filter.references, 0);
    EXPECT_EQ(page->IsPageDirty(), E_FAIL);
    // the editor's notifications no longer reach the page
    editor.RaiseStateChanged();
    editor.RaiseStatus();
    EXPECT_TRUE(site.statuses.empty());
}

// The editor is reached through the custom-data interface alone. Without it the page still keeps
// its two other references, to the automation and the callback, but every editor operation fails
// as if nothing were connected.
TEST_F(PropPage, AnObjectWithoutCustomDataGivesNoEditor)
{
    filter.answersCustomData = false;
    Connect();
    EXPECT_EQ(filter.references, 2);
    EXPECT_EQ(page->IsPageDirty(), E_FAIL);
}

TEST_F(PropPage, SetObjectsRefusesANullListWithACount)
{
    Connect();
    EXPECT_EQ(page->SetObjects(1, nullptr), E_POINTER);
    // the connection made before stays
    EXPECT_EQ(page->IsPageDirty(), S_FALSE);
}

// An inactive page has nowhere to show the editor, so it opens it in a window of its own to learn
// the size. The expected 321 by 123 and the title are the recording editor's default values.
TEST_F(PropPage, GetPageInfoBeforeActivateMeasuresTheEditorInTheHiddenWindow)
{
    PROP_PAGE_REQUIRE_WINDOWS();
    Connect();
    PROPPAGEINFO info = {};
    ASSERT_EQ(page->GetPageInfo(&info), S_OK);
    EXPECT_EQ(info.cb, sizeof(PROPPAGEINFO));
    EXPECT_EQ(info.size.cx, 321);
    EXPECT_EQ(info.size.cy, 123);
    ASSERT_NE(info.pszTitle, nullptr);
    EXPECT_STREQ(info.pszTitle, L"Page title");
    EXPECT_EQ(info.pszDocString, nullptr);
    EXPECT_EQ(info.pszHelpFile, nullptr);
    EXPECT_EQ(info.dwHelpContext, 0u);
    // The title is allocated for the caller, who has to free it with the COM task allocator.
    CoTaskMemFree(info.pszTitle);

    // opened inside the measuring window: "Dummy", 10 x 10, of the module's class
    ASSERT_EQ(editor.openCount, 1);
    // The recording editor kept the parent it was opened in, which is the way to get at the
    // measuring window from outside the page.
    HWND measuring = editor.openParent;
    ASSERT_TRUE(IsWindow(measuring));
    char text[32] = {};
    GetWindowTextA(measuring, text, sizeof(text));
    EXPECT_STREQ(text, "Dummy");
    char className[128] = {};
    GetClassNameA(measuring, className, sizeof(className));
    // The class name contains the module's address, so the expected text can only be built at run
    // time.
    char expected[128] = {};
    std::snprintf(expected, sizeof(expected), "%p::_DummyDXPlugPropPageWindowClass64_",
                  static_cast<void*>(GetModuleHandleA(nullptr)));
    EXPECT_STREQ(className, expected);
    // No parent: the measuring window is a top-level window, hidden as the next check shows.
    EXPECT_EQ(GetParent(measuring), nullptr);
    EXPECT_FALSE(IsWindowVisible(measuring));

    // the measuring window goes with the page
    page.reset();
    EXPECT_FALSE(IsWindow(measuring));
}

// A title of 300 characters comes back as 255 plus the terminator. No window is required, since
// the recording editor's Open succeeds with whatever parent it is given.
TEST_F(PropPage, GetPageInfoCutsALongTitleAndRefusesANullInfo)
{
    editor.title = std::string(300, 'a');
    Connect();
    // The editor is connected at this point, so the null pointer gives E_POINTER and not the
    // E_FAIL of an unconnected page.
    EXPECT_EQ(page->GetPageInfo(nullptr), E_POINTER);
    PROPPAGEINFO info = {};
    ASSERT_EQ(page->GetPageInfo(&info), S_OK);
    ASSERT_NE(info.pszTitle, nullptr);
    EXPECT_EQ(std::wcslen(info.pszTitle), 255u);
    CoTaskMemFree(info.pszTitle);
}

TEST_F(PropPage, GetPageInfoWhileActiveLeavesTheEditorInThePage)
{
    PROP_PAGE_REQUIRE_WINDOWS();
    Connect();
    RECT rect = Rect(0, 0, 100, 100);
    ASSERT_EQ(page->Activate(parent.window, &rect, FALSE), S_OK);
    PROPPAGEINFO info = {};
    ASSERT_EQ(page->GetPageInfo(&info), S_OK);
    CoTaskMemFree(info.pszTitle);
    EXPECT_EQ(info.size.cx, 321);
    // Still one Open, and with the page's parent: measuring an active page must not take the
    // editor out of the host's window.
    EXPECT_EQ(editor.openCount, 1);
    EXPECT_EQ(editor.openParent, parent.window);
}

TEST_F(PropPage, ActivateOpensShowsAndStartsTheTimerWindow)
{
    PROP_PAGE_REQUIRE_WINDOWS();
    Connect();
    // The null rectangle is refused before the editor is touched, and the page stays inactive, as
    // the successful Activate below shows.
    EXPECT_EQ(page->Activate(parent.window, nullptr, FALSE), E_POINTER);
    EXPECT_EQ(editor.openCount, 0);

    RECT rect = Rect(10, 20, 110, 220);
    ASSERT_EQ(page->Activate(parent.window, &rect, TRUE), S_OK);
    EXPECT_EQ(editor.openCount, 1);
    EXPECT_EQ(editor.openParent, parent.window);
    // Right and bottom turn into width and height: 110 - 10 = 100 and 220 - 20 = 200. The editor
    // gets the same rectangle twice, once with Open and once with Move.
    EXPECT_EQ(editor.openRect, Orvel::Core::C2DRectangle(10, 20, 100, 200));
    ASSERT_EQ(editor.moves.size(), 1u);
    EXPECT_EQ(editor.moves[0], Orvel::Core::C2DRectangle(10, 20, 100, 200));
    ASSERT_EQ(editor.shows.size(), 1u);
    EXPECT_TRUE(editor.shows[0]);

    HWND timer = parent.FindTimerWindow();
    ASSERT_NE(timer, nullptr);
    EXPECT_EQ(GetParent(timer), parent.window);
    // Reads the style bit because IsWindowVisible also looks at the ancestors: the parent is
    // hidden, so it would be false for a visible child too.
    EXPECT_EQ(GetWindowLongPtrA(timer, GWL_STYLE) & WS_VISIBLE, 0);
    // Filled with "x" beforehand, so an empty result means the window text was really read as
    // empty.
    char title[8] = "x";
    GetWindowTextA(timer, title, sizeof(title));
    EXPECT_STREQ(title, "");
    EXPECT_EQ(static_cast<int>(GetClassLongPtrA(timer, GCL_CBWNDEXTRA)), 32);
}

TEST_F(PropPage, ASecondActivateIsUnexpected)
{
    PROP_PAGE_REQUIRE_WINDOWS();
    Connect();
    RECT rect = Rect(0, 0, 100, 100);
    ASSERT_EQ(page->Activate(parent.window, &rect, FALSE), S_OK);
    HWND timer = parent.FindTimerWindow();
    EXPECT_EQ(page->Activate(parent.window, &rect, FALSE), E_UNEXPECTED);
    EXPECT_EQ(editor.openCount, 1);
    EXPECT_EQ(parent.FindTimerWindow(), timer);
    // Searches on from the known timer window for a sibling of the same class; null proves that
    // the refused call did not add a second one.
    EXPECT_EQ(FindWindowExA(parent.window, timer, CDXPlugPropPage::TimerWindowClassName, nullptr), nullptr);
}

TEST_F(PropPage, DeactivateClosesTheEditorAndDestroysTheTimerWindow)
{
    PROP_PAGE_REQUIRE_WINDOWS();
    Connect();
    RECT rect = Rect(0, 0, 100, 100);
    ASSERT_EQ(page->Activate(parent.window, &rect, FALSE), S_OK);
    HWND timer = parent.FindTimerWindow();
    ASSERT_NE(timer, nullptr);
    // The handle was taken before this call, so IsWindow can tell a destroyed window from one that
    // merely moved out of the parent.
    ASSERT_EQ(page->Deactivate(), S_OK);
    EXPECT_EQ(editor.closeCount, 1);
    EXPECT_FALSE(IsWindow(timer));
    EXPECT_EQ(parent.FindTimerWindow(), nullptr);
    // active again
    ASSERT_EQ(page->Activate(parent.window, &rect, FALSE), S_OK);
    EXPECT_NE(parent.FindTimerWindow(), nullptr);
}

// Hosts tear a page down in either order: SetObjects with no objects before
// Deactivate closes the editor and ends the timer as well.
TEST_F(PropPage, DisconnectingBeforeDeactivateClosesTheEditorAndEndsTheTimer)
{
    PROP_PAGE_REQUIRE_WINDOWS();
    Connect();
    RECT rect = Rect(0, 0, 100, 100);
    ASSERT_EQ(page->Activate(parent.window, &rect, FALSE), S_OK);
    HWND timer = parent.FindTimerWindow();
    ASSERT_NE(timer, nullptr);
    ASSERT_EQ(page->SetObjects(0, nullptr), S_OK);
    EXPECT_EQ(editor.closeCount, 1);
    EXPECT_FALSE(editor.open);
    EXPECT_FALSE(IsWindow(timer));
    EXPECT_EQ(parent.FindTimerWindow(), nullptr);
    // Counted after the disconnect. PumpUntil returning false means that three timer periods
    // passed without an idle call, long enough for a timer still running to show itself.
    const int idle = editor.idleCount;
    EXPECT_FALSE(PumpUntil([&] { return editor.idleCount != idle; }, 3 * CDXPlugPropPage::TimerPeriod));
    // nothing is left for Deactivate, which has no editor now
    EXPECT_EQ(page->Deactivate(), E_FAIL);
    // Still one: the refused Deactivate must not close the editor a second time.
    EXPECT_EQ(editor.closeCount, 1);
    // connected and active again
    Connect();
    ASSERT_EQ(page->Activate(parent.window, &rect, FALSE), S_OK);
    EXPECT_NE(parent.FindTimerWindow(), nullptr);
}

TEST_F(PropPage, DestroyingAnActivePageLeavesNoTimerWindow)
{
    PROP_PAGE_REQUIRE_WINDOWS();
    Connect();
    RECT rect = Rect(0, 0, 100, 100);
    ASSERT_EQ(page->Activate(parent.window, &rect, FALSE), S_OK);
    HWND timer = parent.FindTimerWindow();
    ASSERT_NE(timer, nullptr);
    // The holder has the page's only outside reference, so this destroys the page without a
    // Deactivate before it. The page itself then has to close the editor, end the timer and return
    // its three filter references.
    page.reset();
    EXPECT_FALSE(IsWindow(timer));
    EXPECT_EQ(parent.FindTimerWindow(), nullptr);
    EXPECT_EQ(editor.closeCount, 1);
    EXPECT_EQ(filter.references, 0);
    // no timer message of the page is left to run
    const int idle = editor.idleCount;
    EXPECT_FALSE(PumpUntil([&] { return editor.idleCount != idle; }, 3 * CDXPlugPropPage::TimerPeriod));
}

TEST_F(PropPage, AnEditorThatCannotOpenFailsTheActivation)
{
    PROP_PAGE_REQUIRE_WINDOWS();
    editor.openSucceeds = false;
    Connect();
    RECT rect = Rect(0, 0, 100, 100);
    EXPECT_EQ(page->Activate(parent.window, &rect, FALSE), E_FAIL);
    EXPECT_EQ(parent.FindTimerWindow(), nullptr);
    editor.openSucceeds = true;
    // S_OK and not E_UNEXPECTED: the failed attempt must not leave the page marked as active.
    EXPECT_EQ(page->Activate(parent.window, &rect, FALSE), S_OK);
}

// Show needs a connected editor but no activation, so this runs without windows. Commands outside
// the three accepted ones are refused and must not reach the editor at all.
TEST_F(PropPage, ShowAcceptsHideShowNormalAndShowOnly)
{
    Connect();
    struct Row
    {
        UINT command;
        HRESULT expected;
        int shows; // editor calls expected
        bool visible;
    };
    const Row rows[] = {
        {SW_HIDE, S_OK, 1, false},
        {SW_SHOWNORMAL, S_OK, 1, true},
        {SW_SHOW, S_OK, 1, true},
        {3, E_INVALIDARG, 0, false},
        {2, E_INVALIDARG, 0, false},
        {SW_RESTORE, E_INVALIDARG, 0, false},
        {0xFFFFFFFFu, E_INVALIDARG, 0, false},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.command);
        // Emptied for each row, so that the count below belongs to this command alone.
        editor.shows.clear();
        EXPECT_EQ(page->Show(row.command), row.expected);
        // Fatal on a mismatch, which keeps the index below inside the vector.
        ASSERT_EQ(static_cast<int>(editor.shows.size()), row.shows);
        if (row.shows == 1)
        {
            EXPECT_EQ(editor.shows[0], row.visible);
        }
    }
}

TEST_F(PropPage, MoveForwardsTheRectangle)
{
    Connect();
    EXPECT_EQ(page->Move(nullptr), E_POINTER);
    EXPECT_TRUE(editor.moves.empty());
    // A negative left edge passes through unclamped: the width is 95 - (-5) = 100 and the height
    // 57 - 7 = 50.
    RECT rect = Rect(-5, 7, 95, 57);
    ASSERT_EQ(page->Move(&rect), S_OK);
    ASSERT_EQ(editor.moves.size(), 1u);
    EXPECT_EQ(editor.moves[0], Orvel::Core::C2DRectangle(-5, 7, 100, 50));
}

TEST_F(PropPage, AnEditMakesThePageDirtyUntilApply)
{
    ASSERT_EQ(page->SetPageSite(&site), S_OK);
    Connect();
    EXPECT_EQ(page->IsPageDirty(), S_FALSE);
    editor.RaiseStateChanged();
    EXPECT_EQ(page->IsPageDirty(), S_OK);
    // Asked twice, since reading the state must not clear it; only Apply does.
    EXPECT_EQ(page->IsPageDirty(), S_OK);
    ASSERT_EQ(page->Apply(), S_OK);
    EXPECT_EQ(page->IsPageDirty(), S_FALSE);
    // The site hears of each change once, in order: dirty at the edit, clean at Apply.
    EXPECT_EQ(site.statuses, (std::vector<DWORD>{PROPPAGESTATUS_DIRTY, PROPPAGESTATUS_CLEAN}));
    // a clean page tells the site nothing
    ASSERT_EQ(page->Apply(), S_OK);
    EXPECT_EQ(site.statuses.size(), 2u);
}

// The notification arrives with no site to tell; the page must still remember the edit.
TEST_F(PropPage, AnEditWithoutASiteStillMakesThePageDirty)
{
    Connect();
    editor.RaiseStateChanged();
    EXPECT_EQ(page->IsPageDirty(), S_OK);
    ASSERT_EQ(page->Apply(), S_OK);
    EXPECT_EQ(page->IsPageDirty(), S_FALSE);
}

TEST_F(PropPage, TheEditorsStatusReachesTheSite)
{
    ASSERT_EQ(page->SetPageSite(&site), S_OK);
    Connect();
    editor.RaiseStatus();
    // The editor's status event is passed on with a value of its own, distinct from the dirty and
    // clean flags, and leaves the page clean.
    EXPECT_EQ(site.statuses, (std::vector<DWORD>{0x10000000u}));
    EXPECT_EQ(page->IsPageDirty(), S_FALSE);
}

TEST_F(PropPage, TheTimerCallsTheEditorsIdleFace)
{
    PROP_PAGE_REQUIRE_WINDOWS();
    Connect();
    RECT rect = Rect(0, 0, 100, 100);
    ASSERT_EQ(page->Activate(parent.window, &rect, FALSE), S_OK);
    // Several calls are awaited, because a single one would not prove that the timer repeats.
    EXPECT_TRUE(PumpUntil([&] { return editor.idleCount >= 3; }, WaitLimitMs));
}

// Connections with two inputs ("Bypass" and one more) and two outputs.
class PropPageAutomation : public PropPage
{
protected:
    // A skip inside SetUp also skips the test body, so the tests of this fixture need no window
    // check of their own.
    void SetUp() override
    {
        PropPage::SetUp();
        PROP_PAGE_REQUIRE_WINDOWS();
        connections.inputParams = &inputs;
        connections.outputParams = &outputs;
        connections.midiController = &controller;
        filter.connections = &connections;
        outputs[0].SetValue(0.25f);
        outputs[1].SetValue(0.5f);
    }

    // These members are destroyed before those of the base fixture, the page among them. It is the
    // reset in the base's TearDown that ends the page while the lists and connections still exist.
    PropPageTest::CParams inputs{2};
    PropPageTest::CParams outputs{2};
    Orvel::Audio::Plugin::CMIDIController controller{2, 2};
    Orvel::Audio::Plugin::CGUIConnections connections;
};

TEST_F(PropPageAutomation, EnabledOutputsReachTheHostRepeatedlyWithTheirCurrentValue)
{
    // Turns off the second output. With two inputs its host index is 2 + 1 = 3, which must stay
    // without reports, while output 0 appears under index 2.
    controller.GetAutomationSettings().GetAt(1)->SetEnabled(false);
    Connect();
    RECT rect = Rect(0, 0, 100, 100);
    ASSERT_EQ(page->Activate(parent.window, &rect, FALSE), S_OK);

    // host index = input count + output index
    ASSERT_TRUE(PumpUntil([&] { return filter.CountReports(2) >= 3; }, WaitLimitMs, filter.changed));
    EXPECT_EQ(filter.CountReports(3), 0);
    for (const auto& report : filter.reports)
        EXPECT_EQ(report.second, 0.25f);

    // The value changes while the page is active, so the next reports have to read the parameter
    // afresh. The last report always exists here, as at least three came in before; 0.25 and 0.75
    // are exact in binary, which allows plain equality.
    outputs[0].SetValue(0.75f);
    ASSERT_TRUE(
        PumpUntil([&] { return filter.reports.back().second == 0.75f; }, WaitLimitMs, filter.changed));
    EXPECT_EQ(filter.CountReports(3), 0);

    // no more reports once the page is inactive
    ASSERT_EQ(page->Deactivate(), S_OK);
    // Counted only after Deactivate, so reports made before it do not disturb the comparison.
    const size_t count = filter.reports.size();
    EXPECT_FALSE(PumpUntil([&] { return filter.reports.size() != count; }, 3 * CDXPlugPropPage::TimerPeriod));
}

TEST_F(PropPageAutomation, WithoutAutomationSettingsEveryOutputIsReported)
{
    // With no controller there are no settings that could disable an output, so both host indices,
    // 2 and 3, have to turn up.
    connections.midiController = nullptr;
    Connect();
    RECT rect = Rect(0, 0, 100, 100);
    ASSERT_EQ(page->Activate(parent.window, &rect, FALSE), S_OK);
    ASSERT_TRUE(PumpUntil([&] { return filter.CountReports(2) >= 1 && filter.CountReports(3) >= 1; },
                          WaitLimitMs, filter.changed));
}

TEST_F(PropPageAutomation, WithoutTheCallbackFaceNothingIsReportedButTheEditorIdles)
{
    filter.answersCallback = false;
    Connect();
    RECT rect = Rect(0, 0, 100, 100);
    ASSERT_EQ(page->Activate(parent.window, &rect, FALSE), S_OK);
    // Two idle calls prove that the timer has been running; without this wait the empty report
    // list would prove nothing.
    ASSERT_TRUE(PumpUntil([&] { return editor.idleCount >= 2; }, WaitLimitMs));
    EXPECT_TRUE(filter.reports.empty());
}

TEST_F(PropPageAutomation, WithoutConnectionsNothingIsReported)
{
    // The filter still answers the callback here, but there is no output list to take values from.
    filter.connections = nullptr;
    Connect();
    RECT rect = Rect(0, 0, 100, 100);
    ASSERT_EQ(page->Activate(parent.window, &rect, FALSE), S_OK);
    ASSERT_TRUE(PumpUntil([&] { return editor.idleCount >= 2; }, WaitLimitMs));
    EXPECT_TRUE(filter.reports.empty());
}

// The page over the editor the product builds, showing a skin of its own
// (the factory default skin of the test's global settings); the user's
// answers and the parse report are recorded.
class PropPageWithSkinEditor : public ::testing::Test
{
protected:
    // The skin is written first because its path goes into the settings, and the editor gets its
    // connections before the page can ask it for anything. The skin's 320 by 200 is the size the
    // page has to report.
    void SetUp() override
    {
        const std::string defaultSkin = folder.WriteText(
            "default.xml",
            "<SKIN width=\"320\" height=\"200\"><MODEL><PARAM id=\"gain\" max=\"1\"/></MODEL></SKIN>");
        settings = std::make_unique<EditorTestUI::CSettingsConnections>(folder.Path(""), defaultSkin,
                                                                        folder.Path("").c_str());
        editor.SetEditorUI(&ui);
        editor.SetGUIConnections(&settings->connections);
        page = NewPage();
        IUnknown* objects[] = {static_cast<IMediaParams*>(&filter)};
        ASSERT_EQ(page->SetObjects(1, objects), S_OK);
    }
    // The page goes first, as it may still have the editor open; the editor then lets go of the
    // connections while the settings behind them exist.
    void TearDown() override
    {
        page.reset();
        editor.SetGUIConnections(nullptr);
    }

    // Order counts here as well: the folder with the skin file outlives its users, the editor
    // precedes the filter that stores its address, and the page is destroyed first.
    SkinTestFiles::CTempFolder folder;
    EditorTestUI::CRecordingUI ui;
    EditorTestUI::CReportRecorder reports;
    std::unique_ptr<EditorTestUI::CSettingsConnections> settings;
    CParentWindow parent;
    Orvel::Audio::Plugin::CAudioPluginSkinGUI editor;
    CFakeFilter filter{&editor};
    TPage page;
};

TEST_F(PropPageWithSkinEditor, PageInfoGivesTheSkinsSizeAndAnEmptyTitle)
{
    PROPPAGEINFO info = {};
    ASSERT_EQ(page->GetPageInfo(&info), S_OK);
    // the size the test's skin asks for
    EXPECT_EQ(info.size.cx, 320);
    EXPECT_EQ(info.size.cy, 200);
    // An editor without a title still yields an allocated, empty string, which the caller frees
    // like any other.
    ASSERT_NE(info.pszTitle, nullptr);
    EXPECT_STREQ(info.pszTitle, L"");
    CoTaskMemFree(info.pszTitle);
}

TEST_F(PropPageWithSkinEditor, TheEditorWindowLivesInThePageWhileActive)
{
    PROP_PAGE_REQUIRE_WINDOWS();
    PROPPAGEINFO info = {};
    // Measuring first puts the editor into the measuring window, so the Activate below has to
    // bring it over to the host's parent.
    ASSERT_EQ(page->GetPageInfo(&info), S_OK);
    CoTaskMemFree(info.pszTitle);
    RECT rect = {0, 0, 640, 400};
    ASSERT_EQ(page->Activate(parent.window, &rect, FALSE), S_OK);
    HWND window = static_cast<HWND>(editor.GetWindowHandle());
    ASSERT_TRUE(IsWindow(window));
    EXPECT_EQ(GetParent(window), parent.window);
    EXPECT_TRUE(ui.events.empty());
    // the skin is built in the editor's window
    ASSERT_NE(editor.GetSkinWindow(), nullptr);
    EXPECT_TRUE(editor.GetSkinWindow()->IsSkinLoaded());
    EXPECT_EQ(GetParent(editor.GetSkinWindow()->GetHandle()), window);
    // The style bit is checked because the parent itself is hidden. The change is awaited with the
    // pump running, so it need not have happened by the time the page's call returns.
    EXPECT_TRUE(PumpUntil([&] { return (GetWindowLongPtrA(window, GWL_STYLE) & WS_VISIBLE) != 0; }, 5000));
    ASSERT_EQ(page->Show(SW_HIDE), S_OK);
    EXPECT_TRUE(PumpUntil([&] { return (GetWindowLongPtrA(window, GWL_STYLE) & WS_VISIBLE) == 0; }, 5000));
    ASSERT_EQ(page->Deactivate(), S_OK);
    EXPECT_FALSE(IsWindow(window));
    EXPECT_FALSE(editor.IsOpen());
    EXPECT_EQ(parent.FindTimerWindow(), nullptr);
}

TEST_F(PropPageWithSkinEditor, DisconnectingBeforeDeactivateClosesTheEditorWindow)
{
    PROP_PAGE_REQUIRE_WINDOWS();
    RECT rect = {0, 0, 640, 400};
    ASSERT_EQ(page->Activate(parent.window, &rect, FALSE), S_OK);
    // The handle is fetched while the window exists; after the disconnect it serves only to ask
    // whether the window is gone.
    HWND window = static_cast<HWND>(editor.GetWindowHandle());
    ASSERT_TRUE(IsWindow(window));
    ASSERT_EQ(page->SetObjects(0, nullptr), S_OK);
    EXPECT_FALSE(IsWindow(window));
    EXPECT_FALSE(editor.IsOpen());
    EXPECT_EQ(parent.FindTimerWindow(), nullptr);
}

TEST_F(PropPageWithSkinEditor, ThePageClosesTheEditorWhenItGoes)
{
    PROP_PAGE_REQUIRE_WINDOWS();
    RECT rect = {0, 0, 640, 400};
    ASSERT_EQ(page->Activate(parent.window, &rect, FALSE), S_OK);
    HWND window = static_cast<HWND>(editor.GetWindowHandle());
    // The editor belongs to the fixture and outlives the page, so it can still be asked afterwards
    // whether it was closed.
    page.reset();
    EXPECT_FALSE(IsWindow(window));
    EXPECT_FALSE(editor.IsOpen());
    EXPECT_EQ(parent.FindTimerWindow(), nullptr);
}

} // namespace
