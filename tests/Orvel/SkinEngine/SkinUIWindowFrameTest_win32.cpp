// The SKIN element handler in a real skinned window: widgets with windows of
// their own are created after linking, in the order of the skin and placed
// in front of their preceding siblings; collection items add and remove
// their windows with the count. Runs with the desktop lock.

#include <windows.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Orvel/GUI/Window_win32.h"
#include "Orvel/SkinEngine/GUISkinWindow_win32.h"
#include "Orvel/SkinEngine/ParseReport.h"
#include "Support/SkinTestFiles.h"

namespace
{

using namespace Orvel;
using SkinEngine::CGUISkinWindow;

// Dispatches the thread's messages until the given time has passed. The loop body comes before the
// time check, so the queue is drained at least once even for a duration of 0. Sleep(1) keeps the
// wait from spinning.
void Pump(DWORD milliseconds = 20)
{
    // The later unsigned subtraction stays correct when the tick count wraps around to 0 between
    // the two readings.
    const DWORD start = GetTickCount();
    MSG message;
    do
    {
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE))
        {
            TranslateMessage(&message);
            DispatchMessageA(&message);
        }
        Sleep(1);
    } while (GetTickCount() - start < milliseconds);
}

std::vector<std::string>& Reports()
{
    // A function-local static, because the presenter is a plain function pointer and has no
    // fixture to reach. It is shared by the tests, so SetUp clears it.
    static std::vector<std::string> reports;
    return reports;
}

// Stands in for the message box: it stores "title: text" so that a test can search the messages
// without a dialog blocking it. A null title or text becomes an empty string.
void RecordReport(GUI::NativeWindowHandle, const char* text, const char* title, GUI::EMessageBoxIcon)
{
    Reports().push_back(std::string(title ? title : "") + ": " + (text ? text : ""));
}

// The widths of the descendant windows of a window whose width is in
// [first, last], in the order of enumeration (top of the z-order first among
// siblings); all of them must share one parent.
std::vector<int> ChildWidthsTopFirst(HWND parent, int first, int last)
{
    struct SFilter
    {
        int first;
        int last;
        std::vector<HWND> found;
    } filter{first, last, {}};
    // The callback may capture nothing if it is to convert to a function pointer, so the filter
    // travels through the LPARAM. EnumChildWindows also visits nested descendants, hence the check
    // for a common parent afterwards.
    EnumChildWindows(
        parent,
        [](HWND child, LPARAM data) -> BOOL
        {
            auto* f = reinterpret_cast<SFilter*>(data);
            RECT rect{};
            GetWindowRect(child, &rect);
            const int width = rect.right - rect.left;
            if (width >= f->first && width <= f->last)
                f->found.push_back(child);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&filter));
    std::vector<int> widths;
    for (HWND child : filter.found)
    {
        // Z-order can be compared only among siblings. A window with another parent makes the
        // result {-1}, which matches none of the expected widths.
        if (GetParent(child) != GetParent(filter.found.front()))
            return {-1};
        RECT rect{};
        GetWindowRect(child, &rect);
        widths.push_back(rect.right - rect.left);
    }
    return widths;
}

// Hosts a skin window inside a real frame window and collects the parse messages. A test calls
// Load once, then looks at the native child windows and at the skin's parameters.
class SkinUIWindowFrame : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Reports().clear();
        m_previous = SkinEngine::SetSkinParseReportPresenter(&RecordReport);
        ASSERT_TRUE(frame.Create(nullptr));
    }
    void TearDown() override
    {
        // The skin window lives inside the frame, so it goes first. The presenter is put back
        // last, so that messages raised during the teardown are still recorded and not shown.
        window.reset();
        frame.Destroy();
        SkinEngine::SetSkinParseReportPresenter(m_previous);
    }

    // Writes the skin to a file, loads it and creates its window in the frame. The result is that
    // of Create, and a skin that failed to load shows up there as false; the reasons are in
    // Report(). The short pump lets messages posted during creation arrive.
    bool Load(const std::string& skin)
    {
        const std::string path = folder.WriteText("skin.xml", skin);
        window->LoadSkinFile(path.c_str());
        const bool created = window->Create(frame.GetWidget(), path.c_str());
        Pump(10);
        return created;
    }
    std::string Report() const
    {
        std::string text;
        for (const std::string& report : Reports())
            text += report + "\n";
        return text;
    }
    // Gives null when the skin has no object with this id, which the tests use to see that a
    // collection item has gone.
    SkinEngine::TParam* FindParam(const char* id)
    {
        Runtime::IDynamicObject* object = window->GetSkinModel().GetDynamicObjects().Get(id);
        return object
                   ? static_cast<SkinEngine::TParam*>(object->GetInterface(SkinEngine::TParam::InterfaceGuid))
                   : nullptr;
    }

    SkinTestFiles::CTempFolder folder;
    GUI::CFrameWindow frame;
    std::unique_ptr<CGUISkinWindow> window = std::make_unique<CGUISkinWindow>();

private:
    SkinEngine::SkinParseReportPresenter m_previous = nullptr;
};

TEST_F(SkinUIWindowFrame, NativeSiblingsAreCreatedInOrderEachInFrontOfThePrecedingOne)
{
    // The widths 11, 12 and 13 serve as names for the three windows, since nothing else tells them
    // apart from outside.
    ASSERT_TRUE(
        Load(R"(<SKIN width="200" height="100">)"
             R"(<PARAM id="p" max="1"/><ROW>)"
             R"(<INVISIBLE_PARAM_TOGGLE_SWITCH system_widget="true" width="11" height="9" param_id="p"/>)"
             R"(<INVISIBLE_PARAM_TOGGLE_SWITCH system_widget="true" width="12" height="9" param_id="p"/>)"
             R"(<INVISIBLE_PARAM_TOGGLE_SWITCH system_widget="true" width="13" height="9" param_id="p"/>)"
             R"(</ROW></SKIN>)"))
        << Report();
    HWND skin = window->GetHandle();
    ASSERT_NE(nullptr, skin);
    // Enumeration starts at the top of the z-order, so the switch created last, 13 wide, comes
    // first.
    EXPECT_EQ((std::vector<int>{13, 12, 11}), ChildWidthsTopFirst(skin, 11, 13));
}

TEST_F(SkinUIWindowFrame, CollectionItemsOpenTheirWindowsWithTheCountAndCloseThemWhenRemoved)
{
    // $item_id$ gives each item a parameter of its own, such as "c[2].p" for the third. The item
    // windows are 17 wide; the extra switch on c.count is 5 wide and stays out of the filter.
    ASSERT_TRUE(Load(R"(<SKIN width="200" height="100"><ROW>)"
                     R"(<COLLECTION id="c" count="1" max_count="4"><PARAM id="$item_id$.p" max="1"/>)"
                     R"(<INVISIBLE_PARAM_TOGGLE_SWITCH system_widget="true" width="17" height="9")"
                     R"( param_id="$item_id$.p"/></COLLECTION>)"
                     R"(<INVISIBLE_PARAM_TOGGLE_SWITCH param_id="c.count" width="5" height="5"/>)"
                     R"(</ROW></SKIN>)"))
        << Report();
    HWND skin = window->GetHandle();
    ASSERT_NE(nullptr, skin);
    EXPECT_EQ(1u, ChildWidthsTopFirst(skin, 17, 17).size());
    SkinEngine::TParam* count = FindParam("c.count");
    ASSERT_NE(nullptr, count);
    // Going from 1 to 3 opens two more windows beside the existing one.
    count->SetValue(3.0f);
    Pump(10);
    EXPECT_EQ(3u, ChildWidthsTopFirst(skin, 17, 17).size());
    EXPECT_NE(nullptr, FindParam("c[2].p"));
    count->SetValue(0.0f);
    // Removed items are deleted at the skin's next command-queue tick.
    Pump(120);
    EXPECT_TRUE(ChildWidthsTopFirst(skin, 17, 17).empty());
    EXPECT_EQ(nullptr, FindParam("c[0].p"));
    // Items can be added again after the collection was emptied.
    count->SetValue(2.0f);
    Pump(10);
    EXPECT_EQ(2u, ChildWidthsTopFirst(skin, 17, 17).size());
    // Unloading with items in place leaves nothing behind.
    window->Destroy();
    Pump(10);
    EXPECT_FALSE(IsWindow(skin));
    EXPECT_TRUE(Reports().empty()) << Report();
}

TEST_F(SkinUIWindowFrame, ASwitchThatRemovesItsOwnItemFinishesItsClickBeforeTheItemGoes)
{
    // The item's switch drives the collection's count: its click removes the
    // item that holds it, while the switch's handler still runs.
    ASSERT_TRUE(Load(R"(<SKIN width="200" height="100"><ROW>)"
                     R"(<COLLECTION id="c" count="1" max_count="1"><PARAM id="$item_id$.p" max="1"/>)"
                     R"(<INVISIBLE_PARAM_TOGGLE_SWITCH system_widget="true" width="17" height="9")"
                     R"( param_id="c.count"/></COLLECTION>)"
                     R"(</ROW></SKIN>)"))
        << Report();
    HWND skin = window->GetHandle();
    ASSERT_NE(nullptr, skin);
    struct SFind
    {
        HWND found = nullptr;
    } find;
    // The item's switch is recognised by its width of 17. Its handle is kept so that the window
    // can still be asked about after the item has left the skin.
    EnumChildWindows(
        skin,
        [](HWND child, LPARAM data) -> BOOL
        {
            RECT rect{};
            GetWindowRect(child, &rect);
            if (rect.right - rect.left == 17)
                reinterpret_cast<SFind*>(data)->found = child;
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&find));
    ASSERT_NE(nullptr, find.found);
    SkinEngine::TParam* count = FindParam("c.count");
    ASSERT_NE(nullptr, count);
    ASSERT_FLOAT_EQ(1.0f, count->GetValue());
    // SendMessage returns after the handler has run, and nothing is pumped before the checks
    // below. They therefore see the state right after the click, with the deletion of the item
    // still pending.
    SendMessageA(find.found, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(3, 3));
    SendMessageA(find.found, WM_LBUTTONUP, 0, MAKELPARAM(3, 3));
    EXPECT_FLOAT_EQ(0.0f, count->GetValue());
    // The gesture has to release its capture although the item was removed in the middle of it.
    EXPECT_FALSE(count->IsCaptured());
    // The item has left the skin, but its switch lives until the GUI thread
    // is idle again.
    EXPECT_EQ(nullptr, FindParam("c[0].p"));
    EXPECT_TRUE(IsWindow(find.found));
    Pump(120);
    EXPECT_FALSE(IsWindow(find.found));
    EXPECT_FALSE(window->GetSkinData().IsCaptured());
    window->Destroy();
    Pump(10);
    EXPECT_TRUE(Reports().empty()) << Report();
}

TEST_F(SkinUIWindowFrame, AnUnknownIdInsideAnItemFailsTheSkinWithTheMessage)
{
    // "ghost" is declared nowhere in the skin. The failure must reach the caller as false and the
    // user as a message that names the id.
    EXPECT_FALSE(Load(R"(<SKIN width="50" height="50"><COLLECTION id="c" count="1">)"
                      R"(<INVISIBLE_PARAM_TOGGLE_SWITCH param_id="ghost"/></COLLECTION></SKIN>)"));
    EXPECT_NE(std::string::npos, Report().find("ghost: Unknown identifier (object does not exist)."));
}

} // namespace
