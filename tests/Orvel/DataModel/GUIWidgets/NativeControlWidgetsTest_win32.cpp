/*
 * Drives the text viewers and the native edit boxes, check box, drop-down list and tooltips,
 * mostly through window messages, and compares the bound parameter or string with what the control
 * shows. Changes run both ways: a value set in code must appear in the control, and input sent to
 * the control must reach the value. CCaptureCounter counts how often a bound object's capture
 * begins and ends, so that a user action can be held to one closed pair. Bound objects are
 * declared before the widgets over them and are therefore destroyed after them.
 */
#include <gtest/gtest.h>

#include <windows.h>

#include <commctrl.h>

#include <cmath>
#include <string>

#include "Orvel/DataModel/GUIWidgets/NativeControlWidgets_win32.h"
#include "Orvel/DataModel/GUIWidgets/TextViewers_win32.h"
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

// A shown top-level frame of the toolkit: the controls' parent.
struct CFrame
{
    CFrame()
    {
        SetModifiers(false, false);
        frame.SetSize(Graphics::C2DSize(400, 300));
        // The result is kept because gtest's ASSERT macros return from the enclosing function and
        // cannot be used in a constructor; a test checks it before it makes a control.
        created = frame.Create(nullptr);
        GUI::Testing::PumpFor(10);
    }
    GUI::IWidget* Parent() { return frame.GetWidget(); }
    GUI::CFrameWindow frame;
    bool created = false;
};

// The window belongs to this process, so GetWindowTextA asks the control itself through
// WM_GETTEXT. Text beyond 511 characters is cut off, and a failed call yields an empty string from
// the zeroed buffer.
std::string TextOf(HWND window)
{
    char text[512] = {};
    GetWindowTextA(window, text, sizeof text);
    return text;
}

// Sends the parent the WM_COMMAND that a native control would send, with the control's ID in the
// low word and the code in the high word. SendMessageA returns only after the parent has handled
// it, so direct effects can be checked at once.
void Notify(HWND control, WORD code)
{
    SendMessageA(GetParent(control), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(control), code),
                 reinterpret_cast<LPARAM>(control));
}

// The tooltip control finds a tool by hwnd and uId together, so both must match what it was
// registered with: here the tool's own window for each. An unknown tool gives an empty string.
std::string ToolText(HWND tip, HWND tool)
{
    char text[256] = {};
    TOOLINFOA info = {};
    info.cbSize = sizeof info;
    info.hwnd = tool;
    info.uId = reinterpret_cast<UINT_PTR>(tool);
    info.lpszText = text;
    SendMessageA(tip, TTM_GETTEXTA, sizeof text, reinterpret_cast<LPARAM>(&info));
    return text;
}

// A parameter with a unit and a value list.
std::unique_ptr<Objects::CCaptureParam> MakeListParam()
{
    // The arguments are minimum, maximum, default and value. The value 1 picks the second of the
    // three entries, so the text starts as "Mid band".
    auto param = MakeParam(Objects::eParamInteger, 0.0f, 2.0f, 0.0f, 1.0f);
    param->GetOwnInfo().SetUnit("band");
    param->GetOwnInfo().SetValueToText(new Objects::CEnumToText("Low;Mid;High"), 1);
    return param;
}

} // namespace

TEST(TextViewers, AParameterTextShowsTheConvertedValueWithItsUnitAndFollowsIt)
{
    auto param = MakeListParam();
    // a continuous parameter whose converter shows one decimal
    auto gain = MakeParam(Objects::eParamContinuous, -12.0f, 12.0f, 0.0f, 3.3f);
    gain->GetOwnInfo().SetUnit("dB");
    gain->GetOwnInfo().SetValueToText(new Objects::CParamValueToText("%.1f", "{value}"), 1);
    CGUIParamTextWidget text(param.get());
    EXPECT_STREQ("Mid band", text.GetViewer().GetValue());
    EXPECT_FALSE(text.IsMouseSensitive());
    EXPECT_FALSE(text.GetTextDrawer().IsTransparent());
    EXPECT_EQ(Graphics::CRGBColor::FromColorRef(GetSysColor(COLOR_WINDOWTEXT)),
              text.GetTextDrawer().GetColor());
    // Compares addresses: the graphics handed out is the text drawer itself, seen through its
    // I2DGraphics base.
    EXPECT_EQ(&text.GetGraphics(), static_cast<Graphics::I2DGraphics*>(&text.GetTextDrawer()));

    const int32_t narrow = text.GetTextDrawer().GetSize().width;
    param->SetValue(2.0f);
    EXPECT_STREQ("High band", text.GetViewer().GetValue());
    // automatic width: the drawer takes the new text's width
    EXPECT_EQ(Graphics::CTextDrawer::ComputeTextSize("High band", &text.GetTextDrawer().GetFormat(), 0,
                                                     text.GetTextDrawer().GetFont())
                  .width,
              text.GetTextDrawer().GetSize().width);
    // Only less or equal can be required, since the real widths depend on the font.
    EXPECT_LE(narrow, text.GetTextDrawer().GetSize().width);

    // Connecting to another parameter replaces the binding and refreshes the text at once,
    // although no value has changed.
    text.GetViewer().Connect(*gain);
    EXPECT_STREQ("3.3 dB", text.GetViewer().GetValue());
}

TEST(TextViewers, AStringViewerShowsTheStringOnATransparentBackground)
{
    Objects::CCaptureString string;
    string.SetValue("Widening");
    CGUIStringViewer viewer(&string);
    EXPECT_STREQ("Widening", viewer.GetViewer().GetValue());
    // The defaults differ from those of the parameter text above, which is opaque, takes the
    // system's window text colour and ignores the mouse.
    EXPECT_TRUE(viewer.GetTextDrawer().IsTransparent());
    EXPECT_TRUE(viewer.IsMouseSensitive());
    EXPECT_EQ(Graphics::CRGBColor(0, 0, 0), viewer.GetTextDrawer().GetColor());
    string.SetValue("Tonvar");
    EXPECT_STREQ("Tonvar", viewer.GetViewer().GetValue());

    // built on nothing: empty until bound
    CGUIStringViewer unbound(nullptr);
    EXPECT_STREQ("", unbound.GetViewer().GetValue());
    unbound.GetViewer().Connect(string);
    EXPECT_STREQ("Tonvar", unbound.GetViewer().GetValue());
}

TEST(ParamTextEditBox, ShowsTheParametersTextAndDoesNotWriteWhileTyping)
{
    CFrame frame;
    ASSERT_TRUE(frame.created);
    auto param = MakeParam(Objects::eParamContinuous, -100.0f, 100.0f, 0.0f, 12.0f);
    param->GetOwnInfo().SetUnit("Hz");
    CGUISysParamTextEditBox box(param.get());
    EXPECT_FALSE(box.IsUpdateOnChange());
    ASSERT_TRUE(box.Create(frame.Parent()));
    // the descriptor's standard converter: two decimals
    EXPECT_EQ("12.00 Hz", TextOf(box.GetHandle()));
    param->SetValue(-3.0f);
    EXPECT_EQ("-3.00 Hz", TextOf(box.GetHandle()));

    CCaptureCounter captures(*param);
    // The focus messages are sent straight to the box rather than caused by SetFocus, so the
    // sequence does not depend on whether the frame can become the active window.
    SendMessageA(box.GetHandle(), WM_SETFOCUS, 0, 0);
    SendMessageA(box.GetHandle(), WM_SETTEXT, 0, reinterpret_cast<LPARAM>("50"));
    for (char c : std::string("5"))
        SendMessageA(box.GetHandle(), WM_CHAR, WPARAM(uint8_t(c)), 1);
    // The text has changed but the parameter still has -3, and the capture of this entry stays
    // open until the focus leaves.
    EXPECT_EQ(-3.0f, param->GetValue());
    EXPECT_EQ(1, captures.begins);
    EXPECT_EQ(0, captures.ends);
    SendMessageA(box.GetHandle(), WM_KILLFOCUS, 0, 0);
    EXPECT_TRUE(captures.Pairs(1));
    EXPECT_EQ(100.0f, param->GetValue()); // "505" held to the range
}

TEST(ParamTextEditBox, EnterAndFocusLossWriteTheLeadingNumberInOneCaptureEach)
{
    struct Case
    {
        const char* typed;
        float expected;
    };
    // Numbers outside -100 to 100 are held to the range, so 440 gives 100 and -1e3, which is
    // -1000, gives -100. Leading blanks are skipped and text after the number is ignored. Without
    // a leading number the parameter keeps its starting value 12.
    const Case cases[] = {{"440 Hz", 100.0f}, {"42.5 Hz", 42.5f}, {"-1e3", -100.0f},
                          {"  -7", -7.0f},    {"letters", 12.0f}, {"", 12.0f}};
    for (bool byEnter : {true, false})
        for (const Case& c : cases)
        {
            CFrame frame;
            ASSERT_TRUE(frame.created);
            auto param = MakeParam(Objects::eParamContinuous, -100.0f, 100.0f, 0.0f, 12.0f);
            CGUISysParamTextEditBox box(param.get());
            ASSERT_TRUE(box.Create(frame.Parent()));
            CCaptureCounter captures(*param);
            int entered = 0;
            GUI::Testing::CFunctionCommand onEntered([&] { ++entered; });
            box.GetEnteredEvent().AddListener(&onEntered);
            SendMessageA(box.GetHandle(), WM_SETFOCUS, 0, 0);
            SendMessageA(box.GetHandle(), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(c.typed));
            if (byEnter)
            {
                // 13 is the carriage return that Enter produces as a WM_CHAR. Unlike the focus
                // loss in the other branch it leaves the box focused, which is why the counts
                // differ: two begins and one end here, one closed pair there.
                SendMessageA(box.GetHandle(), WM_CHAR, 13, 1);
                EXPECT_EQ(1, entered) << c.typed;
                // the next entry's capture is open at once
                EXPECT_EQ(2, captures.begins) << c.typed;
                EXPECT_EQ(1, captures.ends) << c.typed;
            }
            else
            {
                SendMessageA(box.GetHandle(), WM_KILLFOCUS, 0, 0);
                EXPECT_TRUE(captures.Pairs(1)) << c.typed;
            }
            EXPECT_EQ(c.expected, param->GetValue()) << c.typed << (byEnter ? " enter" : " focus");
            // The listener is declared after the box and so is destroyed before it; it must be
            // taken off the event while both exist.
            box.GetEnteredEvent().RemoveListener(&onEntered);
        }
}

// The shown text is rounded to two decimals, so writing it back would turn 12.3456 into 12.35.
// Enter and focus loss must therefore leave the parameter alone when the text was not edited.
TEST(ParamTextEditBox, FocusPassingThroughAnUntouchedBoxKeepsTheExactValue)
{
    CFrame frame;
    ASSERT_TRUE(frame.created);
    auto param = MakeParam(Objects::eParamContinuous, -100.0f, 100.0f, 0.0f, 12.3456f);
    CGUISysParamTextEditBox box(param.get());
    ASSERT_TRUE(box.Create(frame.Parent()));
    EXPECT_EQ("12.35 ", TextOf(box.GetHandle())); // "{text_value} {unit}" without a unit
    SendMessageA(box.GetHandle(), WM_SETFOCUS, 0, 0);
    SendMessageA(box.GetHandle(), WM_CHAR, 13, 1);
    SendMessageA(box.GetHandle(), WM_KILLFOCUS, 0, 0);
    EXPECT_EQ(12.3456f, param->GetValue());
    EXPECT_FALSE(param->IsCaptured());
}

TEST(StringEditBox, WritesTheStringAtEveryKeystroke)
{
    CFrame frame;
    ASSERT_TRUE(frame.created);
    Objects::CCaptureString string;
    string.SetValue("ab");
    CGUISysStringEditBox box(&string);
    EXPECT_TRUE(box.IsUpdateOnChange());
    ASSERT_TRUE(box.Create(frame.Parent()));
    EXPECT_EQ("ab", TextOf(box.GetHandle()));
    CCaptureCounter captures(string);
    SendMessageA(box.GetHandle(), WM_SETFOCUS, 0, 0);
    // Puts the caret behind the two characters, so that c and d are appended; with the caret at
    // the start the string would become "cab".
    SendMessageA(box.GetHandle(), EM_SETSEL, 2, 2);
    SendMessageA(box.GetHandle(), WM_CHAR, 'c', 1);
    EXPECT_STREQ("abc", string.GetValue());
    SendMessageA(box.GetHandle(), WM_CHAR, 'd', 1);
    EXPECT_STREQ("abcd", string.GetValue());
    // Tab inserts nothing
    SendMessageA(box.GetHandle(), WM_CHAR, 9, 1);
    EXPECT_STREQ("abcd", string.GetValue());
    SendMessageA(box.GetHandle(), WM_KILLFOCUS, 0, 0);
    // Both keystrokes wrote the string, yet they share the one capture that ends with the focus.
    EXPECT_TRUE(captures.Pairs(1));
    string.SetValue("xyz");
    EXPECT_EQ("xyz", TextOf(box.GetHandle()));
}

TEST(ParamCheckBox, FollowsThePositionAndAClickWritesItInOneCapture)
{
    CFrame frame;
    ASSERT_TRUE(frame.created);
    auto param = MakeParam(Objects::eParamSwitch, 0.0f, 1.0f, 0.0f, 1.0f);
    CGUISysParamCheckBox box(param.get());
    ASSERT_TRUE(box.Create(frame.Parent()));
    EXPECT_TRUE(box.IsChecked());
    param->SetValue(0.0f);
    EXPECT_FALSE(box.IsChecked());

    CCaptureCounter captures(*param);
    // BM_CLICK makes the button act as if it were pressed and released, and the click notification
    // reaches the parent before the call returns.
    SendMessageA(box.GetHandle(), BM_CLICK, 0, 0);
    EXPECT_TRUE(box.IsChecked());
    EXPECT_EQ(1.0f, param->GetValue());
    EXPECT_TRUE(captures.Pairs(1));
    SendMessageA(box.GetHandle(), BM_CLICK, 0, 0);
    EXPECT_FALSE(box.IsChecked());
    EXPECT_EQ(0.0f, param->GetValue());
    EXPECT_TRUE(captures.Pairs(2));
    // a disabled binder writes nothing: the mark stays with the parameter
    box.GetControl().SetEnabled(false);
    SendMessageA(box.GetHandle(), BM_CLICK, 0, 0);
    EXPECT_EQ(0.0f, param->GetValue());
    EXPECT_FALSE(box.IsChecked());
    box.GetControl().SetEnabled(true);

    // exactly half way: no check mark; above it: checked
    auto level = MakeParam(Objects::eParamContinuous, 0.0f, 1.0f, 0.0f, 0.5f);
    CGUISysParamCheckBox half(level.get());
    ASSERT_TRUE(half.Create(frame.Parent()));
    EXPECT_FALSE(half.IsChecked());
    level->SetValue(0.51f);
    EXPECT_TRUE(half.IsChecked());
}

TEST(ParamDropDownList, SelectsTheNearestItemAndASelectionWritesItsPosition)
{
    CFrame frame;
    ASSERT_TRUE(frame.created);
    auto param = MakeParam(Objects::eParamContinuous, 0.0f, 1.0f, 0.0f, 0.0f);
    CGUISysParamDropDownList list(param.get());
    ASSERT_TRUE(list.Create(frame.Parent()));
    for (const char* item : {"a", "b", "c", "d", "e"})
        ASSERT_TRUE(list.AddItem(item));
    EXPECT_EQ(5, list.GetItemCount());
    struct Case
    {
        float position;
        int item;
    };
    // Five items divide the range into four steps, and the position is rounded to the nearest:
    // 0.625 x 4 = 2.5 goes up to item 3, while 0.124 x 4 = 0.496 stays at item 0.
    for (const Case& c : {Case{0.5f, 2}, Case{0.625f, 3}, Case{0.0f, 0}, Case{1.0f, 4}, Case{0.124f, 0}})
    {
        param->SetValue(c.position);
        EXPECT_EQ(c.item, list.GetSelection()) << c.position;
    }

    CCaptureCounter captures(*param);
    // CB_SETCURSEL changes the selection without sending a notification, so the confirmation and
    // the change are sent by hand. The confirmation opens the capture; the change writes 3 / 4 =
    // 0.75 and closes it.
    SendMessageA(list.GetHandle(), CB_SETCURSEL, 3, 0);
    Notify(list.GetHandle(), CBN_SELENDOK);
    EXPECT_EQ(1, captures.begins);
    Notify(list.GetHandle(), CBN_SELCHANGE);
    EXPECT_EQ(0.75f, param->GetValue());
    EXPECT_TRUE(captures.Pairs(1));
    // cancelled: the capture ends, nothing written
    Notify(list.GetHandle(), CBN_SELENDOK);
    Notify(list.GetHandle(), CBN_SELENDCANCEL);
    EXPECT_TRUE(captures.Pairs(2));
    EXPECT_EQ(0.75f, param->GetValue());
    // a change without confirmation (arrow keys on the closed list) is one capture
    SendMessageA(list.GetHandle(), CB_SETCURSEL, 1, 0);
    Notify(list.GetHandle(), CBN_SELCHANGE);
    EXPECT_EQ(0.25f, param->GetValue());
    EXPECT_TRUE(captures.Pairs(3));
    // the same item chosen again: a confirmation without a change, whose
    // capture ends once its notifications are handled
    Notify(list.GetHandle(), CBN_SELENDOK);
    // No change follows here to close the capture, so the message queue has to run before its end
    // can be seen. The wait is bounded, so a capture left open fails the check instead of hanging
    // the test.
    EXPECT_TRUE(GUI::Testing::PumpUntil([&] { return !param->IsCaptured(); }, 1000));
    EXPECT_TRUE(captures.Pairs(4));
    EXPECT_EQ(0.25f, param->GetValue());
    // a confirmed change still is one capture when the queue runs afterwards
    SendMessageA(list.GetHandle(), CB_SETCURSEL, 4, 0);
    Notify(list.GetHandle(), CBN_SELENDOK);
    Notify(list.GetHandle(), CBN_SELCHANGE);
    // Runs whatever the confirmation left in the queue. The change has already closed the capture,
    // so this must neither end it again nor open another.
    GUI::Testing::PumpFor(20);
    EXPECT_EQ(1.0f, param->GetValue());
    EXPECT_TRUE(captures.Pairs(5));
    // a disabled binder writes nothing: the list shows the parameter's item
    list.GetControl().SetEnabled(false);
    SendMessageA(list.GetHandle(), CB_SETCURSEL, 1, 0);
    Notify(list.GetHandle(), CBN_SELCHANGE);
    EXPECT_EQ(1.0f, param->GetValue());
    // Position 1.0 belongs to item 4, so the refused choice of item 1 is undone in the list as
    // well.
    EXPECT_EQ(4, list.GetSelection());
}

// One item leaves zero steps between items, so it has no position of its own to write. Choosing it
// must keep the value and still leave no capture open.
TEST(ParamDropDownList, ASingleItemShowsForEveryPositionAndSetsNone)
{
    CFrame frame;
    ASSERT_TRUE(frame.created);
    auto param = MakeParam(Objects::eParamContinuous, 0.0f, 1.0f, 0.0f, 0.7f);
    CGUISysParamDropDownList list(param.get());
    ASSERT_TRUE(list.Create(frame.Parent()));
    ASSERT_TRUE(list.AddItem("only"));
    // Adding an item changes no value, so the list is told to select for the present position.
    list.Refresh();
    EXPECT_EQ(0, list.GetSelection());
    param->SetValue(0.2f);
    EXPECT_EQ(0, list.GetSelection());
    Notify(list.GetHandle(), CBN_SELENDOK);
    Notify(list.GetHandle(), CBN_SELCHANGE);
    EXPECT_EQ(0.2f, param->GetValue());
    EXPECT_FALSE(param->IsCaptured());
}

TEST(Tooltips, ATooltipsTextFollowsItsSource)
{
    CFrame frame;
    ASSERT_TRUE(frame.created);
    HWND tool = frame.Parent()->GetHandle();

    Objects::CCaptureString string;
    string.SetValue("Mid gain");
    CGUISysStringTooltip stringTip(&string);
    EXPECT_EQ(0, stringTip.GetStyle()); // never a balloon
    ASSERT_TRUE(stringTip.CreateInWidget(frame.Parent()));
    EXPECT_EQ("Mid gain", ToolText(stringTip.GetHandle(), tool));
    string.SetValue("Side gain");
    EXPECT_EQ("Side gain", ToolText(stringTip.GetHandle(), tool));
    // Checks the style bits of the real window beside the value that GetStyle reports.
    EXPECT_EQ(0u, uint32_t(GetWindowLongPtrA(stringTip.GetHandle(), GWL_STYLE)) & TTS_BALLOON);

    auto param = MakeParam(Objects::eParamContinuous, -12.0f, 12.0f, 0.0f, -6.0f);
    param->GetOwnInfo().SetUnit("dB");
    param->GetOwnInfo().SetValueToText(new Objects::CParamValueToText("%.1f", "{value}"), 1);
    for (bool balloon : {false, true})
    {
        CGUISysParamTooltip paramTip(param.get(), balloon);
        ASSERT_TRUE(paramTip.CreateInWidget(frame.Parent()));
        EXPECT_EQ(balloon ? 1 : 0, paramTip.GetStyle());
        EXPECT_EQ(balloon, (uint32_t(GetWindowLongPtrA(paramTip.GetHandle(), GWL_STYLE)) & TTS_BALLOON) != 0);
        EXPECT_EQ("-6.0 dB", ToolText(paramTip.GetHandle(), tool));
        param->SetValue(-5.5f); // while the user changes it
        EXPECT_EQ("-5.5 dB", ToolText(paramTip.GetHandle(), tool));
        // Puts the value back, so that the second round, with a new tooltip of the other style,
        // starts from the same text.
        param->SetValue(-6.0f);
    }
}
