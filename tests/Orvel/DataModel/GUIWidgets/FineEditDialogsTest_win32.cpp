/*
 * Checks the small edit windows in which a parameter or a string is typed by hand. A dialog is
 * built on a control, created hidden, placed and then shown; it holds its object in a capture for
 * as long as its window exists. The parameter dialog writes the typed value when it closes, while
 * the string dialog writes on each keystroke. Closing can be posted, so the tests pump messages
 * until the window is gone. The dialog object outlives its window and stays with its opener.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Orvel/DataModel/GUIWidgets/FineEditDialogs_win32.h"
#include "Orvel/DataModel/Objects/CaptureString.h"
#include "Orvel/DataModel/Objects/ParamValueToText.h"
#include "Orvel/GUI/Window_win32.h"
#include "WidgetTestSupport_win32.h"

using namespace Orvel;
using namespace Orvel::DataModel;
using namespace Orvel::DataModel::GUIWidgets;
using namespace GUIWidgetsTesting;

namespace
{

// The buffer is zeroed, so a window without text or a failed call gives an empty string. Text
// beyond 511 characters is cut.
std::string TextOf(HWND window)
{
    char text[512] = {};
    GetWindowTextA(window, text, sizeof text);
    return text;
}

// The editor's window (the opening widget's top-level window) and a
// parameter widget's binder on a frequency parameter.
struct CParamSetup
{
    CParamSetup()
    {
        SetModifiers(false, false);
        owner.SetSize(Graphics::C2DSize(400, 300));
        // The result is kept for the test to assert, because a fatal gtest assertion cannot be
        // used in a constructor.
        created = owner.Create(nullptr);
        // Range 20..20000, default 1000, current value 440.
        param = MakeParam(Objects::eParamContinuous, 20.0f, 20000.0f, 1000.0f, 440.0f);
        param->GetOwnInfo().SetName("Frequency");
        param->GetOwnInfo().SetUnit("Hz");
        control = std::make_unique<Controls::CParamControl>(param.get());
        GUI::Testing::PumpFor(10);
    }
    ~CParamSetup()
    {
        // The dialog works on the control and the control on the parameter, so they go in that
        // order, while the owner window still exists.
        dialog.reset();
        control.reset();
    }

    // As the widget does on a double click (at the click's screen point) or
    // the key E (at its top-left corner).
    CGUISysParamFineEditDialog& Open(const Core::C2DPoint& screenPoint)
    {
        // The new dialog is constructed before the assignment deletes an earlier one, so for a
        // moment both exist on the same control.
        dialog = std::make_unique<CGUISysParamFineEditDialog>(*control);
        // Hidden until it has been placed and raised, so it does not flash up at a default
        // position.
        dialog->SetVisible(false);
        opened = dialog->Create(owner.GetHandle());
        dialog->SetPosition(screenPoint);
        dialog->BringToFront();
        dialog->SetVisible(true);
        GUI::Testing::PumpFor(10);
        return *dialog;
    }
    // Null once the window has closed, which is what WaitClosed looks for.
    HWND Window() { return dialog->GetHandle(); }
    HWND Edit() { return dialog->GetEditBox().GetHandle(); }
    // Replaces the whole text at once and returns when the edit box has taken it. The parameter is
    // not written until the dialog closes.
    void Type(const char* text) { SendMessageA(Edit(), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text)); }
    bool WaitClosed()
    {
        // A posted close runs only while messages are pumped. The limit turns a dialog that stays
        // open into a failure instead of a hang.
        return GUI::Testing::PumpUntil([this] { return !dialog->GetHandle(); }, 2000);
    }

    GUI::CFrameWindow owner;
    bool created = false;
    bool opened = false;
    std::unique_ptr<Objects::CCaptureParam> param;
    std::unique_ptr<Controls::CParamControl> control;
    std::unique_ptr<CGUISysParamFineEditDialog> dialog;
};

} // namespace

TEST(ParamFineEditDialog, OpensTitledWithTheNameShowingTheSelectedValueAndTheUnit)
{
    CParamSetup setup;
    ASSERT_TRUE(setup.created);
    CGUISysParamFineEditDialog& dialog = setup.Open(Core::C2DPoint(120, 80));
    ASSERT_TRUE(setup.opened);
    HWND window = setup.Window();
    EXPECT_EQ("Frequency", TextOf(window));
    EXPECT_NE(0u, uint32_t(GetWindowLongPtrA(window, GWL_EXSTYLE)) & WS_EX_TOOLWINDOW);
    EXPECT_EQ(setup.owner.GetHandle(), GetWindow(window, GW_OWNER));
    EXPECT_TRUE(IsWindowVisible(window));
    EXPECT_EQ(Core::C2DPoint(120, 80), GUI::GetWindowPosition(window));
    EXPECT_TRUE(dialog.IsCloseOnEscape());

    // the value with six decimals, all of it selected; the unit beside it
    EXPECT_EQ("440.000000", TextOf(setup.Edit()));
    // The start values are wrong on purpose: if the message filled in nothing, the checks below
    // would fail.
    DWORD start = 1, end = 0;
    SendMessageA(setup.Edit(), EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    EXPECT_EQ(0u, start);
    // "440.000000" has 3 + 1 + 6 = 10 characters, so 0 to 10 is the whole text.
    EXPECT_EQ(10u, end);
    EXPECT_STREQ("Hz", dialog.GetUnitLabel().GetViewer().GetValue());
    EXPECT_TRUE(dialog.GetUnitLabel().GetTextDrawer().IsTransparent());
    EXPECT_EQ(GetFocus(), setup.Edit());

    RECT edit = {}, label = {}, client = {};
    GetWindowRect(setup.Edit(), &edit);
    GetWindowRect(dialog.GetUnitLabelAdapter().GetHandle(), &label);
    GetClientRect(window, &client);
    // The unit label starts 2 pixels to the right of the edit box.
    EXPECT_EQ(edit.right + 2, label.left);
    const Graphics::C2DSize unit = dialog.GetUnitLabel().GetTextDrawer().GetSize();
    EXPECT_EQ(unit.width, label.right - label.left);
    // Without this, the width check above would also pass for a label that was never measured.
    EXPECT_GT(unit.width, 0);
    // the system may keep a captioned window wider than its content
    EXPECT_LE((edit.right - edit.left) + 2 + unit.width, client.right);
    // The edit box's screen corner is turned into client coordinates, where it must sit at the
    // origin.
    POINT corner = {edit.left, edit.top};
    ScreenToClient(window, &corner);
    EXPECT_EQ(0, corner.x);
    EXPECT_EQ(0, corner.y);
    // The client area is as high as the taller of the edit box and the unit label.
    EXPECT_EQ(std::max<LONG>(edit.bottom - edit.top, unit.height), client.bottom);

    // the parameter is in a capture while the window exists
    EXPECT_TRUE(setup.param->IsCaptured());
    setup.dialog->Destroy();
    EXPECT_FALSE(setup.param->IsCaptured());
    // Closing without an edit writes the shown 440 back, so the value does not move.
    EXPECT_EQ(440.0f, setup.param->GetValue());
}

TEST(ParamFineEditDialog, AListParameterShowsItsWholeNumber)
{
    CParamSetup setup;
    ASSERT_TRUE(setup.created);
    setup.param->GetOwnInfo().SetType(Objects::eParamInteger);
    setup.param->GetOwnInfo().SetMin(0.0f);
    setup.param->GetOwnInfo().SetMax(2.0f);
    setup.param->GetOwnInfo().SetUnit("");
    // The converter would show 1 as "Mid", but the edit box must show and accept the plain number.
    setup.param->GetOwnInfo().SetValueToText(new Objects::CEnumToText("Low;Mid;High"), 1);
    setup.param->SetValue(1.0f);
    setup.Open(Core::C2DPoint(0, 0));
    ASSERT_TRUE(setup.opened);
    EXPECT_EQ("1", TextOf(setup.Edit()));
    setup.Type("2");
    // Character 13 is the Enter key.
    SendMessageA(setup.Edit(), WM_CHAR, 13, 1);
    EXPECT_TRUE(setup.WaitClosed());
    EXPECT_EQ(2.0f, setup.param->GetValue());
}

TEST(ParamFineEditDialog, EveryWayOfClosingCommitsTheTypedValue)
{
    struct Case
    {
        const char* way;
        const char* typed;
        float expected;
    };
    // Each way is paired with a different kind of input. "5000 Hz" gives its leading number, 30000
    // is limited to the maximum 20000, -5 is raised to the minimum 20, and text without a number
    // leaves the value at 440.
    const Case cases[] = {
        {"enter", "1234", 1234.0f},
        {"edit box focus loss", "5000 Hz", 5000.0f},
        {"window focus loss", "30000", 20000.0f},
        {"escape", "-5", 20.0f},
        {"destroyed", "880", 880.0f},
        {"enter", "no number", 440.0f},
    };
    for (const Case& c : cases)
    {
        // A fresh setup for each case, so the value starts at 440 and no capture is left over.
        CParamSetup setup;
        ASSERT_TRUE(setup.created);
        // In place before the dialog opens, so it sees the capture begin. Declared after the
        // setup, it is also destroyed before the parameter it watches.
        CCaptureCounter captures(*setup.param);
        setup.Open(Core::C2DPoint(50, 50));
        ASSERT_TRUE(setup.opened) << c.way;
        HWND window = setup.Window();
        setup.Type(c.typed);
        const std::string way = c.way;
        if (way == "enter")
            SendMessageA(setup.Edit(), WM_CHAR, 13, 1);
        else if (way == "edit box focus loss")
            SendMessageA(setup.Edit(), WM_KILLFOCUS, 0, 0);
        else if (way == "window focus loss")
        {
            SendMessageA(window, WM_KILLFOCUS, 0, 0);
            // posted, not run inside the notification
            EXPECT_TRUE(IsWindow(window)) << c.way;
        }
        else if (way == "escape")
            SendMessageA(setup.Edit(), WM_KEYDOWN, VK_ESCAPE, 1);
        else
            DestroyWindow(window);
        // Returns at once for the ways that close the window directly, and pumps for those that
        // post the close.
        EXPECT_TRUE(setup.WaitClosed()) << c.way;
        EXPECT_FALSE(IsWindow(window)) << c.way;
        EXPECT_EQ(c.expected, setup.param->GetValue()) << c.way << " " << c.typed;
        EXPECT_FALSE(setup.param->IsCaptured()) << c.way;
        // One begin and one end must pair up even when several closing notifications arrive, such
        // as a focus loss caused by the window going away.
        EXPECT_FALSE(captures.badNesting) << c.way;
        // one touch for the host and the history, whatever closes it
        EXPECT_EQ(1, captures.begins) << c.way;
        EXPECT_EQ(1, captures.ends) << c.way;
        // the object stays for its opener
        EXPECT_FALSE(setup.dialog->IsCreated()) << c.way;
    }
}

TEST(ParamFineEditDialog, FollowsTheWidgetWhenItIsBoundToAnotherParameter)
{
    CParamSetup setup;
    ASSERT_TRUE(setup.created);
    setup.Open(Core::C2DPoint(10, 10));
    ASSERT_TRUE(setup.opened);
    auto gain = MakeParam(Objects::eParamContinuous, -12.0f, 12.0f, 0.0f, 1.5f);
    gain->GetOwnInfo().SetUnit("dB");
    CCaptureCounter gainCaptures(*gain);
    // Rebinding while the dialog is open must move the capture, the shown value and the unit
    // together.
    setup.control->Connect(*gain);
    // the old parameter leaves the capture, the new one takes it
    EXPECT_FALSE(setup.param->IsCaptured());
    EXPECT_TRUE(gain->IsCaptured());
    EXPECT_EQ("1.500000", TextOf(setup.Edit()));
    EXPECT_STREQ("dB", setup.dialog->GetUnitLabel().GetViewer().GetValue());
    // the first parameter goes; the dialog touches only the new one
    setup.param.reset();
    // Inside the range -12..12 and exact in binary, so the check can ask for equality.
    setup.Type("-3.25");
    SendMessageA(setup.Edit(), WM_CHAR, 13, 1);
    EXPECT_TRUE(setup.WaitClosed());
    EXPECT_EQ(-3.25f, gain->GetValue());
    EXPECT_FALSE(gain->IsCaptured());
    EXPECT_EQ(1, gainCaptures.begins);
    EXPECT_EQ(1, gainCaptures.ends);
    // The second parameter is declared after the setup and would be destroyed first, so the dialog
    // and the control bound to it have to go before the test ends.
    setup.dialog.reset();
    setup.control.reset();
}

TEST(ParamFineEditDialog, ADialogWhoseWidgetOrWindowGoesCloseSafely)
{
    {
        // the opener deletes the dialog while a posted close is pending
        CParamSetup setup;
        ASSERT_TRUE(setup.created);
        setup.Open(Core::C2DPoint(10, 10));
        ASSERT_TRUE(setup.opened);
        HWND window = setup.Window();
        SendMessageA(window, WM_KILLFOCUS, 0, 0);
        // Deleting the dialog must end its window and its capture at once, without waiting for the
        // posted close.
        setup.dialog.reset();
        EXPECT_FALSE(IsWindow(window));
        EXPECT_FALSE(setup.param->IsCaptured());
        // Gives the leftover message its turn: it must not reach the deleted dialog. The text was
        // not edited, so the value stays 440.
        GUI::Testing::PumpFor(50);
        EXPECT_EQ(440.0f, setup.param->GetValue());
    }
    {
        // the owner window goes: the dialog's window goes with it
        CParamSetup setup;
        ASSERT_TRUE(setup.created);
        setup.Open(Core::C2DPoint(10, 10));
        ASSERT_TRUE(setup.opened);
        HWND window = setup.Window();
        SendMessageA(window, WM_KILLFOCUS, 0, 0);
        // Windows destroys owned windows along with their owner, so the dialog loses its window
        // without being asked to close. The object remains and must know that it is no longer
        // created.
        setup.owner.Destroy();
        EXPECT_FALSE(IsWindow(window));
        EXPECT_FALSE(setup.dialog->IsCreated());
        EXPECT_FALSE(setup.param->IsCaptured());
        GUI::Testing::PumpFor(50);
        setup.dialog.reset();
    }
    {
        // opening a second dialog from the same widget deletes the first
        CParamSetup setup;
        ASSERT_TRUE(setup.created);
        setup.Open(Core::C2DPoint(10, 10));
        // Kept as a plain handle, because the dialog object behind it is deleted by the next
        // opening.
        HWND first = setup.Window();
        setup.Open(Core::C2DPoint(20, 20));
        ASSERT_TRUE(setup.opened);
        EXPECT_FALSE(IsWindow(first));
        EXPECT_TRUE(IsWindow(setup.Window()));
        // The first dialog's end of capture must not release the parameter while the second one
        // still holds it.
        EXPECT_TRUE(setup.param->IsCaptured());
        setup.dialog.reset();
        EXPECT_FALSE(setup.param->IsCaptured());
    }
}

TEST(StringFineEditDialog, TitledWithTheNameFollowsEveryKeystrokeAndClosesOnEnter)
{
    GUI::CFrameWindow owner;
    ASSERT_TRUE(owner.Create(nullptr));
    Objects::CCaptureString string;
    string.GetOwnInfo().SetName("Preset name");
    string.SetValue("Warm");
    Controls::CStringControl field(&string);
    // One counter for the three passes, so the totals at the end are 3 and 3.
    CCaptureCounter captures(string);
    for (const char* way : {"enter", "escape", "destroyed"})
    {
        // A new dialog on the stack for each pass, deleted at the end of the pass after its window
        // has closed.
        CGUISysStringFineEditDialog dialog(field);
        dialog.SetVisible(false);
        ASSERT_TRUE(dialog.Create(owner.GetHandle()));
        dialog.SetPosition(Core::C2DPoint(30, 30));
        dialog.BringToFront();
        dialog.SetVisible(true);
        HWND window = dialog.GetHandle();
        HWND edit = dialog.GetEditBox().GetHandle();
        EXPECT_EQ("Preset name", TextOf(window)) << way;
        EXPECT_NE(0u, uint32_t(GetWindowLongPtrA(window, GWL_EXSTYLE)) & WS_EX_TOOLWINDOW);
        EXPECT_TRUE(string.IsCaptured()) << way;
        EXPECT_EQ(TextOf(edit), string.GetValue()) << way;
        // 0 and -1 select the whole text, so the first typed character replaces the old value
        // instead of being added to it.
        SendMessageA(edit, EM_SETSEL, 0, -1);
        // Keys are sent one by one, since this dialog writes as the text changes. The string
        // already holds "Dark" before anything closes the window.
        for (char c : std::string("Dark"))
            SendMessageA(edit, WM_CHAR, WPARAM(uint8_t(c)), 1);
        EXPECT_STREQ("Dark", string.GetValue()) << way;
        SendMessageA(edit, WM_CHAR, '!', 1);
        EXPECT_STREQ("Dark!", string.GetValue()) << way;
        if (std::string(way) == "enter")
            SendMessageA(edit, WM_CHAR, 13, 1);
        else if (std::string(way) == "escape")
            SendMessageA(edit, WM_KEYDOWN, VK_ESCAPE, 1);
        else
            DestroyWindow(window);
        EXPECT_TRUE(GUI::Testing::PumpUntil([&] { return !dialog.IsCreated(); }, 2000)) << way;
        // Closing keeps what was typed, with Escape too: there is no return to the old text.
        EXPECT_STREQ("Dark!", string.GetValue()) << way;
        EXPECT_FALSE(string.IsCaptured()) << way;
        // Restores the starting value for the next pass, after the dialog's capture has ended.
        string.SetValue("Warm");
    }
    EXPECT_FALSE(captures.badNesting);
    // one capture per opening, also when Enter closes it
    EXPECT_EQ(3, captures.begins);
    EXPECT_EQ(3, captures.ends);
}
