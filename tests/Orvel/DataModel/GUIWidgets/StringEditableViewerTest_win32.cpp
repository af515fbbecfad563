/*
 * Checks how a text widget opens, replaces and closes its edit dialog, and how it captures the
 * string it shows. The fixture hosts the widget and gives it a factory of fake dialogs that log
 * their creation, opening and deletion, while the clicks go through the host. The dialog tests at
 * the end set no factory; they look for the real dialog among the windows owned by the host's top
 * window and pump messages until it is visible.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Orvel/DataModel/GUIWidgets/StringEditableViewer_win32.h"
#include "Orvel/DataModel/Objects/CaptureString.h"
#include "tests/Orvel/DataModel/GUIWidgets/WidgetTestSupport_win32.h"

using namespace Orvel;
using namespace Orvel::DataModel::GUIWidgets;
using namespace GUIWidgetsTesting;
using DataModel::Objects::CCaptureString;
namespace Controls = Orvel::DataModel::Controls;

namespace
{

constexpr int kX = 30;
constexpr int kY = 25;

// Records what the widget asks of its dialogs.
struct CDialogLog
{
    int created = 0;
    int deleted = 0;
    std::vector<Core::C2DPoint> openedAt;
    std::vector<HWND> owners;
    // The string handed to the factory. It belongs to the widget's control and is not owned here.
    Controls::CStringControl::TString* edited = nullptr;
};

class CFakeDialog : public IStringFineEditDialog
{
public:
    explicit CFakeDialog(CDialogLog& log) : log(log) { ++log.created; }
    ~CFakeDialog() override { ++log.deleted; }
    void Open(HWND owner, const Core::C2DPoint& point) override
    {
        log.owners.push_back(owner);
        log.openedAt.push_back(point);
    }

private:
    CDialogLog& log;
};

class StringViewerTest : public ::testing::Test
{
protected:
    StringViewerTest()
    {
        text.GetOwnInfo().SetDefaultValue("default text");
        text.SetValue("hello");
        // The fixture keeps this pointer for access only. Removing the children of the host's root
        // destroys the widget, and the pointer must not be used after that.
        widget = host.Add(new CGUIStringEditableViewer(&text), kX, kY);
        widget->SetFineEditFactory(
            [this](Controls::CStringControl::TString& s)
            {
                log.edited = &s;
                return std::unique_ptr<IStringFineEditDialog>(new CFakeDialog(log));
            });
        const Graphics::C2DSize size = widget->GetGraphics().GetSize();
        // Click targets are the widget's centre in host window coordinates, worked out for the
        // text "hello". The widget resizes with its text, so a test that changes the text before
        // clicking has to compute them again.
        cx = kX + size.width / 2;
        cy = kY + size.height / 2;
    }

    CCaptureString text;
    // Declared before host, so it outlives the widget and a dialog still held at teardown: the
    // fake's destructor writes into it.
    CDialogLog log;
    CHost host;
    CGUIStringEditableViewer* widget = nullptr;
    int cx = 0;
    int cy = 0;
};

} // namespace

TEST_F(StringViewerTest, ShowsTheStringsTextTransparentlyAndSizesToIt)
{
    EXPECT_EQ(std::string("hello"), widget->GetControl().GetValue());
    EXPECT_TRUE(widget->GetGraphics().IsTransparent());
    EXPECT_TRUE(widget->IsMouseSensitive());
    EXPECT_FALSE(widget->IsAutoFocus());
    const Graphics::C2DSize before = widget->GetGraphics().GetSize();
    EXPECT_GT(before.width, 0);
    // The widget itself is not called here; the change of the string alone has to resize it.
    text.SetValue("hello, a longer text");
    EXPECT_GT(widget->GetGraphics().GetSize().width, before.width);
}

TEST_F(StringViewerTest, AClickOpensOneDialogAtTheClickPointASecondReplacesIt)
{
    host.Click(cx, cy);
    ASSERT_EQ(1, log.created);
    EXPECT_EQ(0, log.deleted);
    // Compared as TString pointers, because a base part can lie at another address than the whole
    // control.
    EXPECT_EQ(static_cast<Controls::CStringControl::TString*>(&widget->GetControl()), log.edited);
    POINT screen = {cx, cy};
    ::ClientToScreen(host.window, &screen);
    EXPECT_EQ(screen.x, log.openedAt[0].x);
    EXPECT_EQ(screen.y, log.openedAt[0].y);
    EXPECT_EQ(host.top, log.owners[0]);
    // One pixel further right shows that the new dialog takes its own click point. Two creations
    // against one deletion mean that the first dialog is gone and the second still held.
    host.Click(cx + 1, cy);
    EXPECT_EQ(2, log.created);
    EXPECT_EQ(1, log.deleted);
    EXPECT_EQ(screen.x + 1, log.openedAt[1].x);
}

TEST_F(StringViewerTest, ADoubleClickOpensNoExtraDialog)
{
    host.Click(cx, cy);
    // Windows reports the second press of a double click as WM_LBUTTONDBLCLK in place of another
    // button-down message; a normal release follows.
    host.Send(WM_LBUTTONDBLCLK, MK_LBUTTON, At(cx, cy));
    host.LeftUp(cx, cy);
    EXPECT_EQ(1, log.created);
    EXPECT_EQ(0, log.deleted);
}

TEST_F(StringViewerTest, APressReleasedOffTheWidgetOpensNothing)
{
    host.Move(cx, cy);
    host.LeftDown(cx, cy);
    host.Move(kX - 10, kY - 10, true);
    // The release lands 10 pixels left of and above the widget's corner, so the press inside never
    // becomes a click.
    host.LeftUp(kX - 10, kY - 10);
    EXPECT_EQ(0, log.created);
}

TEST_F(StringViewerTest, TheWidgetDeletesItsDialogWhenDestroyed)
{
    host.Click(cx, cy);
    host.root->RemoveAllChildren();
    EXPECT_EQ(1, log.created);
    EXPECT_EQ(1, log.deleted);
}

TEST_F(StringViewerTest, ARightPressResetsToTheDefaultInOneCaptureEvenWhenAlreadyThere)
{
    CCaptureCounter strings(text);
    host.RightClick(cx, cy);
    EXPECT_EQ(std::string("default text"), text.GetValue());
    EXPECT_TRUE(strings.Pairs(1));
    // The text already equals the default, so this press changes no value but still has to make a
    // complete capture.
    host.RightClick(cx, cy);
    EXPECT_EQ(std::string("default text"), text.GetValue());
    EXPECT_TRUE(strings.Pairs(2));
    EXPECT_EQ(0, log.created);
}

namespace
{

// The visible top-level windows of this thread owned by 'owner'.
std::vector<HWND> OwnedWindows(HWND owner)
{
    struct Search
    {
        HWND owner;
        std::vector<HWND> found;
    } search{owner, {}};
    ::EnumThreadWindows(
        ::GetCurrentThreadId(),
        [](HWND window, LPARAM data) -> BOOL
        {
            // EnumThreadWindows makes its callbacks before it returns, so the address of a local
            // is still valid here. The lambda captures nothing because it must convert to a plain
            // function pointer.
            auto* s = reinterpret_cast<Search*>(data);
            if (::GetWindow(window, GW_OWNER) == s->owner && ::IsWindowVisible(window))
                s->found.push_back(window);
            // TRUE keeps the enumeration going, so a second dialog left open by mistake would be
            // found as well.
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

} // namespace

TEST(StringViewerDialog, AClickOpensTheStringFineEditDialogAtTheClickPointAndTheWidgetClosesIt)
{
    CCaptureString text;
    text.SetValue("hello");
    CHost host;
    auto* widget = host.Add(new CGUIStringEditableViewer(&text), kX, kY);
    const Graphics::C2DSize size = widget->GetGraphics().GetSize();
    const int cx = kX + size.width / 2;
    const int cy = kY + size.height / 2;
    EXPECT_TRUE(OwnedWindows(host.top).empty());
    host.Click(cx, cy);
    // The dialog is shown through its thread's queue.
    GUI::Testing::PumpUntil([&] { return !OwnedWindows(host.top).empty(); }, 2000);
    const std::vector<HWND> dialogs = OwnedWindows(host.top);
    // Stops the test if the wait ran out, before dialogs[0] is read.
    ASSERT_EQ(1u, dialogs.size());
    POINT screen = {cx, cy};
    ::ClientToScreen(host.window, &screen);
    RECT rect = {};
    ::GetWindowRect(dialogs[0], &rect);
    EXPECT_EQ(screen.x, rect.left);
    EXPECT_EQ(screen.y, rect.top);
    host.root->RemoveAllChildren();
    // No messages are pumped after the removal: the window has to be gone by the time the widget's
    // destruction returns.
    EXPECT_FALSE(::IsWindow(dialogs[0]));
}

TEST(StringViewerDialog, EachDialogIsOneCaptureOfTheStringAlsoWhenReplacedOrWhenTheWidgetGoes)
{
    CCaptureString text;
    text.SetValue("hello");
    CCaptureCounter strings(text);
    CHost host;
    auto* widget = host.Add(new CGUIStringEditableViewer(&text), kX, kY);
    const Graphics::C2DSize size = widget->GetGraphics().GetSize();
    const int cx = kX + size.width / 2;
    const int cy = kY + size.height / 2;
    host.Click(cx, cy);
    GUI::Testing::PumpUntil([&] { return !OwnedWindows(host.top).empty(); }, 2000);
    ASSERT_EQ(1u, OwnedWindows(host.top).size());
    host.Click(cx, cy);
    GUI::Testing::PumpUntil([&] { return !OwnedWindows(host.top).empty(); }, 2000);
    EXPECT_EQ(1u, OwnedWindows(host.top).size());
    host.root->RemoveAllChildren();
    // The first dialog's capture ends when the second click replaces it, the second one's when the
    // widget is destroyed.
    EXPECT_TRUE(strings.Pairs(2));
    EXPECT_EQ(std::string("hello"), text.GetValue());
}
