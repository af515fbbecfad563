/*
 * Drives the MIDI and automation pages of the settings dialog through their real controls and
 * checks both the working copies and what the controls show. Open builds the copies and a hidden
 * dialog on them; the helpers then click, type and choose by sending the messages a user's action
 * would cause. In the fixture's tests Receive reaches the pages directly, on the same thread. The
 * last test puts a timer proxy in between, stores messages from another thread and runs the modal
 * loop. Copies, flags and message belong to the test and have to outlive the dialog.
 */
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <cstdlib>
#include <memory>
#include <thread>
#include <string>
#include <vector>

#include "Orvel/Audio/Plugin/AutomationSettingsPane_win32.h"
#include "Orvel/Audio/Plugin/MIDICCSetting.h"
#include "Orvel/Audio/Plugin/MIDICCSettingsPane_win32.h"
#include "Orvel/Audio/Plugin/MIDIController.h"
#include "Orvel/Audio/Plugin/PluginSettingsDialog_win32.h"
#include "Orvel/DataModel/Bool.h"
#include "Orvel/DataModel/CaptureText.h"
#include "Orvel/GUI/Window_win32.h"
#include "PluginModelTestSupport.h"

using Orvel::Audio::Plugin::CAutomationSettings;
using Orvel::Audio::Plugin::CAutomationSettingsPane;
using Orvel::Audio::Plugin::CMIDICCMessage;
using Orvel::Audio::Plugin::CMIDICCSettings;
using Orvel::Audio::Plugin::CMIDICCSettingsPane;
using Orvel::Audio::Plugin::CPluginSettingsDialog;
using Orvel::DataModel::CBool;
using Orvel::DataModel::CCaptureText;

namespace
{

// Works for button captions and for the content of edit boxes alike; text beyond 255 characters is
// cut.
std::string WindowText(HWND window)
{
    char text[256] = {};
    GetWindowTextA(window, text, sizeof(text));
    return text;
}

// Labels have no window of their own, so their texts are read from the widgets. A null text
// becomes an empty string, because a std::string must not be built from null.
std::vector<std::string>
LabelTexts(const std::vector<std::unique_ptr<Orvel::GUI::LightWidgets::CTextLightWidget>>& labels)
{
    std::vector<std::string> texts;
    for (const auto& label : labels)
        texts.push_back(label->text.GetValue() ? label->text.GetValue() : "");
    return texts;
}

// Compares whole strings: "MIDI" is not found in a longer label, and the trailing space of "All
// Parameters " counts.
bool Contains(const std::vector<std::string>& texts, const std::string& text)
{
    for (const std::string& t : texts)
        if (t == text)
            return true;
    return false;
}

bool Checked(HWND box)
{
    return SendMessageA(box, BM_GETCHECK, 0, 0) == BST_CHECKED;
}

// Sent and not posted, so the page has reacted on return. A "Learn" button is a check box too, so
// a second click releases it.
void Click(HWND box)
{
    SendMessageA(box, BM_CLICK, 0, 0);
}

// Typed text committed with Enter.
void Type(HWND box, const char* text)
{
    // The focus messages are sent straight to the box and the real focus stays where it is, so
    // this works in a hidden dialog as well. WM_SETTEXT replaces the whole content, and character
    // 13 is the Enter key.
    SendMessageA(box, WM_SETFOCUS, 0, 0);
    SendMessageA(box, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text));
    SendMessageA(box, WM_CHAR, 13, 1);
    SendMessageA(box, WM_KILLFOCUS, 0, 0);
}

// Sends the parent what a control sends for an event of its own: the control's id in the low word,
// the notification code in the high word and its handle as the other parameter.
void Notify(HWND control, WORD code)
{
    SendMessageA(GetParent(control), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(control), code),
                 reinterpret_cast<LPARAM>(control));
}

// An item chosen in a drop-down list as the user does.
void Choose(HWND list, int item)
{
    // CB_SETCURSEL moves the selection without telling the parent, so the notifications before and
    // after it are sent by hand. Without the second one the page would not learn of the choice.
    Notify(list, CBN_SELENDOK);
    SendMessageA(list, CB_SETCURSEL, WPARAM(item), 0);
    Notify(list, CBN_SELCHANGE);
}

std::string ItemText(HWND list, int item)
{
    // CB_GETLBTEXT is given no buffer size, so the buffer has to be large enough for the longest
    // entry; the response names have at most six characters.
    char text[64] = {};
    SendMessageA(list, CB_GETLBTEXT, WPARAM(item), reinterpret_cast<LPARAM>(text));
    return text;
}

int Selection(HWND list)
{
    // Gives -1 (CB_ERR) when nothing is selected, which no expected index matches.
    return int(SendMessageA(list, CB_GETCURSEL, 0, 0));
}

// The working copies of the settings dialog, opened over an owner window.
class SettingsPaneWindow : public ::testing::Test
{
protected:
    void SetUp() override
    {
        owner = CreateWindowExA(0, "STATIC", "owner", WS_OVERLAPPEDWINDOW, 0, 0, 400, 300, nullptr, nullptr,
                                GetModuleHandleA(nullptr), nullptr);
        ASSERT_NE(owner, nullptr);
    }
    void TearDown() override
    {
        // The dialog goes before its owner: destroying an owner window also destroys the windows
        // it owns, which would happen behind the dialog object's back.
        dialog.reset();
        if (IsWindow(owner))
            DestroyWindow(owner);
    }

    void Open(bool preset)
    {
        // The default lists give copies of length 4, 3 and 3; automation follows the output
        // parameters.
        inputCopies = std::make_unique<CMIDICCSettings>(inputs.GetCount());
        outputCopies = std::make_unique<CMIDICCSettings>(outputs.GetCount());
        automationCopies = std::make_unique<CAutomationSettings>(outputs.GetCount());
        // Null flags make the global variant, without use-global boxes. Preset mode passes the
        // fixture's own flags, so a click on a box can be read back from them.
        dialog = std::make_unique<CPluginSettingsDialog>(
            message, skinPath, *inputs.Inputs(), *inputCopies, *outputs.Outputs(), *outputCopies,
            *automationCopies, preset ? &useGlobalSkin : nullptr, preset ? &useGlobalInput : nullptr,
            preset ? &useGlobalOutput : nullptr, preset ? &useGlobalAutomation : nullptr);
        dialog->SetVisible(false);
        ASSERT_TRUE(dialog->Create(owner));
    }

    CMIDICCSettingsPane& Input() { return dialog->GetMIDIInputPane(); }
    CMIDICCSettingsPane& Output() { return dialog->GetMIDIOutputPane(); }
    CAutomationSettingsPane& Automation() { return dialog->GetAutomationPane(); }

    // All three values go over in one Set, so that a learning row never sees half a message. The
    // dialog is opened on this message without a timer proxy, so the row has changed when the call
    // returns.
    void Receive(int channel, int cc, int value)
    {
        CMIDICCMessage values;
        values.SetChannel(channel);
        values.SetCC(cc);
        values.SetValue(value);
        message.Set(values, true);
    }

    HWND owner = nullptr;
    CMIDICCMessage message;
    CCaptureText skinPath{"C:\\skins\\blue.xml"};
    PluginModelTest::CParams inputs{{"Bypass", "Gain", "Freq", "Q"}};
    PluginModelTest::CParams outputs{{"Level", "Peak", "Clip"}};
    std::unique_ptr<CMIDICCSettings> inputCopies;
    std::unique_ptr<CMIDICCSettings> outputCopies;
    std::unique_ptr<CAutomationSettings> automationCopies;
    // Starting flags for preset mode: input and automation begin locked, output and skin unlocked,
    // so both states can be seen in one dialog.
    CBool useGlobalSkin{false};
    CBool useGlobalInput{true};
    CBool useGlobalOutput{false};
    CBool useGlobalAutomation{true};
    // Declared last and so destroyed first, ahead of the copies, flags and message it works on.
    std::unique_ptr<CPluginSettingsDialog> dialog;
};

} // namespace

TEST_F(SettingsPaneWindow, MIDIPagesShowTheirHeadersRowsAndResponseNames)
{
    Open(false);
    for (bool output : {false, true})
    {
        SCOPED_TRACE(output ? "output" : "input");
        CMIDICCSettingsPane& pane = output ? Output() : Input();
        ASSERT_NE(pane.GetHandle(), nullptr);
        EXPECT_EQ(output, pane.IsOutputMode());
        const std::vector<std::string> texts = LabelTexts(pane.GetLabels());
        for (const char* text : {"Parameter Name", "Channel", "CC", "(0-127)", "Enable", "MIDI", "Response",
                                 "Min", "Max", "All Parameters "})
            EXPECT_TRUE(Contains(texts, text)) << text;
        EXPECT_TRUE(Contains(texts, output ? "(1-16)" : "(0-16)"));
        EXPECT_FALSE(Contains(texts, output ? "(0-16)" : "(1-16)"));
        EXPECT_FALSE(Contains(texts, "Use global setting"));
        EXPECT_EQ(nullptr, pane.GetUseGlobalBox());

        ASSERT_EQ(output ? 3 : 4, pane.GetRowCount());
        EXPECT_STREQ(output ? "Peak" : "Gain", pane.GetRowControls(1).name->text.GetValue());
        // Index 2 exists on both pages: it is the third of four input rows and the last of three
        // output rows.
        const auto& row = pane.GetRowControls(2);
        EXPECT_EQ("Learn", WindowText(row.learn->GetHandle()));
        // "Learn" is a check box drawn as a push button: it stays down while the row learns and
        // can be asked for its state.
        EXPECT_NE(0, GetWindowLongPtrA(row.learn->GetHandle(), GWL_STYLE) & BS_PUSHLIKE);
        EXPECT_FALSE(Checked(row.learn->GetHandle()));

        const char* const names[13] = {"Fast 5", "Fast 4", "Fast 3", "Fast 2", "Fast 1", "Fast",  "Linear",
                                       "Slow",   "Slow 1", "Slow 2", "Slow 3", "Slow 4", "Slow 5"};
        for (HWND list : {row.curve->GetHandle(), pane.GetAllCurveList()->GetHandle()})
        {
            // The lists have to offer all 13 curves in order, because the index of an item is the
            // curve value written to the setting.
            ASSERT_EQ(13, SendMessageA(list, CB_GETCOUNT, 0, 0));
            for (int i = 0; i < 13; ++i)
                EXPECT_EQ(names[i], ItemText(list, i)) << i;
        }
        // defaults: "Linear" everywhere, the "All Parameters " channel at the page's lowest
        EXPECT_EQ(6, Selection(pane.GetAllCurveList()->GetHandle()));
        EXPECT_EQ(6, Selection(row.curve->GetHandle()));
        // The output page starts at channel 1, since 0 lies outside its range.
        EXPECT_EQ(output ? "1" : "0", WindowText(pane.GetAllChannelBox()->GetHandle()));
        // the range texts: "{text_value} {unit}" of the parameter (0 to 10 dB;
        // its descriptor has no converter of its own: two decimals)
        EXPECT_STREQ("0.00 dB", row.minimum->GetTextViewer().GetValue());
        EXPECT_EQ(70, row.minimum->GetSize().width);
        // the vertical-resize pointer over both range texts
        for (Orvel::GUI::CLightWidget* text : {static_cast<Orvel::GUI::CLightWidget*>(row.minimum),
                                               static_cast<Orvel::GUI::CLightWidget*>(row.maximum)})
        {
            ASSERT_NE(nullptr, text->GetCursor());
            // Standard cursors are shared by the system: loading the same one again gives the same
            // handle, so the handles can be compared.
            EXPECT_EQ(LoadCursorA(nullptr, MAKEINTRESOURCEA(32645)), text->GetCursor()->GetHandle());
        }
        // the columns from left to right, the rows from top to bottom
        auto rect = [](HWND window)
        {
            RECT r = {};
            GetWindowRect(window, &r);
            return r;
        };
        const RECT channel = rect(row.channel->GetHandle());
        const RECT number = rect(row.number->GetHandle());
        const RECT enabled = rect(row.enabled->GetHandle());
        const RECT learn = rect(row.learn->GetHandle());
        const RECT curve = rect(row.curve->GetHandle());
        EXPECT_EQ(30, channel.right - channel.left);
        EXPECT_EQ(20, channel.bottom - channel.top);
        EXPECT_EQ(60, learn.right - learn.left);
        EXPECT_EQ(25, learn.bottom - learn.top);
        EXPECT_EQ(72, curve.right - curve.left);
        EXPECT_LT(channel.right, number.left);
        EXPECT_LT(number.right, enabled.left);
        EXPECT_LT(enabled.right, learn.left);
        EXPECT_LT(learn.right, curve.left);
        // The range texts are widgets without a window, placed relative to the content window, so
        // the list's screen position is brought into the same system first. With the content at
        // 100, the list at 400 and a width of 72, the minimum text may start at 372 or further
        // right.
        EXPECT_LT(row.curve->GetSize().width + curve.left - rect(pane.GetContent().GetHandle()).left,
                  row.minimum->GetPositionInRoot().x + 1);
        EXPECT_LT(row.minimum->GetPositionInRoot().x, row.maximum->GetPositionInRoot().x);
        // Row 1 ends above row 2, and the "All Parameters " line ends above row 0.
        EXPECT_LT(rect(pane.GetRowControls(1).channel->GetHandle()).bottom, channel.top);
        EXPECT_LT(rect(pane.GetAllChannelBox()->GetHandle()).bottom,
                  rect(pane.GetRowControls(0).channel->GetHandle()).top);
        // everything enabled in the global variant
        EXPECT_TRUE(IsWindowEnabled(row.channel->GetHandle()));
        EXPECT_TRUE(IsWindowEnabled(row.learn->GetHandle()));
        EXPECT_TRUE(row.maximum->IsEnabled());
    }
    dialog->OnCancel();
}

// The response lists show their names in the page's normal font (14 pixels
// high), not in the control's default font.
TEST_F(SettingsPaneWindow, ResponseListsUseThePagesNormalFont)
{
    Open(false);
    for (CMIDICCSettingsPane* pane : {&Input(), &Output()})
    {
        for (auto* list : {pane->GetAllCurveList(), pane->GetRowControls(1).curve})
        {
            ASSERT_NE(nullptr, list->GetFont());
            // WM_GETFONT answers null for a control that was never given a font, so the comparison
            // also fails if the list kept the system font.
            const HFONT shown = reinterpret_cast<HFONT>(SendMessageA(list->GetHandle(), WM_GETFONT, 0, 0));
            EXPECT_EQ(reinterpret_cast<HFONT>(list->GetFont()->GetHandle()), shown);
            LOGFONTA font = {};
            ASSERT_NE(0, GetObjectA(shown, sizeof font, &font));
            // lfHeight is negative when it gives the character height and positive when it gives
            // the cell height, so the sign is dropped.
            EXPECT_EQ(14, std::abs(font.lfHeight));
        }
    }
    dialog->OnCancel();
}

TEST_F(SettingsPaneWindow, MIDIControlsEditTheWorkingCopiesInPlace)
{
    Open(false);
    const auto& row = Input().GetRowControls(1);
    Type(row.channel->GetHandle(), "12");
    Type(row.number->GetHandle(), "74");
    Click(row.enabled->GetHandle());
    Choose(row.curve->GetHandle(), 10);
    // Read from the copy while the dialog is still open: the edits do not wait for "Ok".
    const auto* setting = inputCopies->GetAt(1);
    EXPECT_EQ(12, setting->GetChannel());
    EXPECT_EQ(74, setting->GetNumber());
    EXPECT_TRUE(setting->IsEnabled());
    EXPECT_EQ(10, setting->GetCurve());
    EXPECT_EQ(0, inputCopies->GetAt(2)->GetChannel());

    // typed values are held to the page's ranges
    struct SCase
    {
        bool output;
        const char* typed;
        bool channel;
        int expected;
    };
    // Channel 40 ends at 16 and controller 200 at 127. On the output page channel -5 ends at 1,
    // not 0, while controller -3 ends at 0.
    for (const SCase& c : {SCase{false, "40", true, 16}, SCase{true, "-5", true, 1},
                           SCase{false, "200", false, 127}, SCase{true, "-3", false, 0}})
    {
        CMIDICCSettingsPane& pane = c.output ? Output() : Input();
        const auto& controls = pane.GetRowControls(0);
        Type((c.channel ? controls.channel : controls.number)->GetHandle(), c.typed);
        // Both pages are edited in row 0, but each case uses another page or another field, so no
        // case can pass on the result of an earlier one.
        const auto* copy = (c.output ? *outputCopies : *inputCopies).GetAt(0);
        EXPECT_EQ(c.expected, c.channel ? copy->GetChannel() : copy->GetNumber()) << c.typed;
    }
    dialog->OnCancel();
}

TEST_F(SettingsPaneWindow, AllParametersSetEveryRow)
{
    Open(false);
    CMIDICCSettingsPane& pane = Input();
    // Index 9 is "Slow 2" and differs from the default 6, so each row has to change.
    Choose(pane.GetAllCurveList()->GetHandle(), 9);
    Type(pane.GetAllChannelBox()->GetHandle(), "5");
    Click(pane.GetAllEnableBox()->GetHandle());
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_EQ(9, inputCopies->GetAt(i)->GetCurve()) << i;
        EXPECT_EQ(5, inputCopies->GetAt(i)->GetChannel()) << i;
        EXPECT_TRUE(inputCopies->GetAt(i)->IsEnabled()) << i;
        // The copies and the controls are both checked: a row that was written but not redrawn
        // would show an old value.
        EXPECT_EQ(9, Selection(pane.GetRowControls(i).curve->GetHandle())) << i;
        EXPECT_EQ("5", WindowText(pane.GetRowControls(i).channel->GetHandle())) << i;
        EXPECT_TRUE(Checked(pane.GetRowControls(i).enabled->GetHandle())) << i;
    }
    // the output page is another page
    EXPECT_EQ(6, outputCopies->GetAt(0)->GetCurve());

    // a new opening shows "Linear" in "All Parameters " and "Slow 2" in the rows
    dialog->OnCancel();
    dialog->SetVisible(false);
    // The copies are still those of the first opening, as only Open replaces them. Cancelling does
    // not put them back, so the rows come up with curve 9, while the "All Parameters " list starts
    // afresh at 6.
    ASSERT_TRUE(dialog->Create(owner));
    EXPECT_EQ(6, Selection(Input().GetAllCurveList()->GetHandle()));
    EXPECT_EQ(9, Selection(Input().GetRowControls(3).curve->GetHandle()));
    dialog->OnCancel();
}

TEST_F(SettingsPaneWindow, LearnTakesTheLastControlChangeAndOneRowLearnsAtATime)
{
    Open(false);
    CMIDICCSettingsPane& pane = Input();
    // before any message: channel 0 (any) and controller 0
    inputCopies->GetAt(0)->SetChannel(3);
    // Channel 3 and controller 9 are there to be overwritten, so that the zeros below can only
    // come from learning.
    inputCopies->GetAt(0)->SetNumber(9);
    Click(pane.GetRowControls(0).learn->GetHandle());
    EXPECT_TRUE(Checked(pane.GetRowControls(0).learn->GetHandle()));
    EXPECT_EQ(0, inputCopies->GetAt(0)->GetChannel());
    EXPECT_EQ(0, inputCopies->GetAt(0)->GetNumber());

    // Row 0 is still learning and takes over each message that arrives, not just the first.
    Receive(6, 21, 100);
    EXPECT_EQ(6, inputCopies->GetAt(0)->GetChannel());
    EXPECT_EQ(21, inputCopies->GetAt(0)->GetNumber());
    EXPECT_EQ("21", WindowText(pane.GetRowControls(0).number->GetHandle()));

    // "Learn" of row 2 releases row 0 and takes the last message at once
    Click(pane.GetRowControls(2).learn->GetHandle());
    EXPECT_FALSE(Checked(pane.GetRowControls(0).learn->GetHandle()));
    EXPECT_TRUE(Checked(pane.GetRowControls(2).learn->GetHandle()));
    EXPECT_EQ(6, inputCopies->GetAt(2)->GetChannel());
    EXPECT_EQ(21, inputCopies->GetAt(2)->GetNumber());
    // Now row 2 follows the messages, and row 0 keeps the channel 6 it had learnt.
    Receive(11, 7, 0);
    EXPECT_EQ(11, inputCopies->GetAt(2)->GetChannel());
    EXPECT_EQ(7, inputCopies->GetAt(2)->GetNumber());
    EXPECT_EQ(6, inputCopies->GetAt(0)->GetChannel());

    // released: nothing follows any more
    Click(pane.GetRowControls(2).learn->GetHandle());
    EXPECT_FALSE(Checked(pane.GetRowControls(2).learn->GetHandle()));
    // Row 2 keeps controller 7, but the message object remembers this message for the next row
    // that learns.
    Receive(2, 2, 2);
    EXPECT_EQ(7, inputCopies->GetAt(2)->GetNumber());

    // the output page learns the same message
    Click(Output().GetRowControls(1).learn->GetHandle());
    // Nothing is received after the click on the output page: channel 2 and controller 2 come from
    // the message stored before it.
    EXPECT_EQ(2, outputCopies->GetAt(1)->GetChannel());
    EXPECT_EQ(2, outputCopies->GetAt(1)->GetNumber());
    dialog->OnCancel();
}

TEST_F(SettingsPaneWindow, ResettingTheRangeTextsTakesTheParametersRange)
{
    Open(false);
    CMIDICCSettingsPane& pane = Input();
    // A range of 4 to 6 lies inside the parameter's 0 to 10, so a reset of either end can be told
    // from the value before it.
    inputCopies->GetAt(1)->SetMin(4.0f);
    inputCopies->GetAt(1)->SetMax(6.0f);
    const auto& row = pane.GetRowControls(1);
    // the page shown, as after choosing its tab
    ShowWindow(dialog->GetHandle(), SW_SHOW);
    HWND tabs = dialog->GetTabs().GetHandle();
    SendMessageA(tabs, TCM_SETCURSEL, 1, 0);
    NMHDR header = {tabs, UINT_PTR(GetDlgCtrlID(tabs)), UINT(TCN_SELCHANGE)};
    // Setting the selection alone would not swap the pages; the page for tab 1 appears when the
    // dialog gets this notification.
    SendMessageA(GetParent(tabs), WM_NOTIFY, header.idFrom, reinterpret_cast<LPARAM>(&header));
    ASSERT_NE(0, GetWindowLongPtrA(pane.GetHandle(), GWL_STYLE) & WS_VISIBLE);
    HWND content = pane.GetContent().GetHandle();
    // The texts have no window, so the mouse messages go to the content window, which finds the
    // widget by the point. The point is packed as mouse messages carry it, x in the low word and y
    // in the high word.
    auto centre = [](Orvel::GUI::CLightWidget& widget)
    {
        const Orvel::Core::C2DPoint at = widget.GetPositionInRoot();
        const auto size = widget.GetSize();
        return MAKELPARAM(at.x + size.width / 2, at.y + size.height / 2);
    };
    // a right click on the minimum text resets it
    const LPARAM minimum = centre(*row.minimum);
    // The move comes first, as with a real mouse, so that the pointer is over the text before the
    // button goes down.
    SendMessageA(content, WM_MOUSEMOVE, 0, minimum);
    SendMessageA(content, WM_RBUTTONDOWN, MK_RBUTTON, minimum);
    SendMessageA(content, WM_RBUTTONUP, 0, minimum);
    EXPECT_EQ(0.0f, inputCopies->GetAt(1)->GetMin());
    // Only the end under the pointer is reset; the maximum stays at 6 until it gets its own reset.
    EXPECT_EQ(6.0f, inputCopies->GetAt(1)->GetMax());
    EXPECT_STREQ("0.00 dB", row.minimum->GetTextViewer().GetValue());
    // the key D over the maximum text resets it to the parameter's maximum
    const LPARAM maximum = centre(*row.maximum);
    // A key press carries no position, so this move is what picks the maximum text for the key
    // that follows.
    SendMessageA(content, WM_MOUSEMOVE, 0, maximum);
    SendMessageA(content, WM_CHAR, 'd', 1);
    EXPECT_EQ(10.0f, inputCopies->GetAt(1)->GetMax());
    EXPECT_EQ(0.0f, inputCopies->GetAt(1)->GetMin());
    dialog->OnCancel();
}

// The dialog closed while a row learns and a range text's fine-edit dialog is
// open: both go with the page, and later control changes reach nothing.
TEST_F(SettingsPaneWindow, ClosingWhileLearningAndFineEditingLeavesNothingBehind)
{
    Open(false);
    CMIDICCSettingsPane& pane = Input();
    ShowWindow(dialog->GetHandle(), SW_SHOW);
    HWND tabs = dialog->GetTabs().GetHandle();
    SendMessageA(tabs, TCM_SETCURSEL, 1, 0);
    NMHDR header = {tabs, UINT_PTR(GetDlgCtrlID(tabs)), UINT(TCN_SELCHANGE)};
    SendMessageA(GetParent(tabs), WM_NOTIFY, header.idFrom, reinterpret_cast<LPARAM>(&header));
    // Received before any row learns; the click below takes it over at once, which puts controller
    // 40 and channel 4 into row 2.
    Receive(4, 40, 1);
    Click(pane.GetRowControls(2).learn->GetHandle());
    ASSERT_EQ(40, inputCopies->GetAt(2)->GetNumber());

    // the key E over the minimum text opens its fine-edit dialog
    const auto& row = pane.GetRowControls(1);
    const Orvel::Core::C2DPoint at = row.minimum->GetPositionInRoot();
    const LPARAM centre =
        MAKELPARAM(at.x + row.minimum->GetSize().width / 2, at.y + row.minimum->GetSize().height / 2);
    HWND content = pane.GetContent().GetHandle();
    // The move puts the pointer over the minimum text; the character message alone would not say
    // which text is meant.
    SendMessageA(content, WM_MOUSEMOVE, 0, centre);
    SendMessageA(content, WM_CHAR, 'e', 1);
    auto* fineEdit = row.minimum->GetFineEditOpener().GetDialog();
    ASSERT_NE(nullptr, fineEdit);
    // The handle is kept because the fine-edit object must not be used once the page is closed,
    // while IsWindow can still be asked about the bare handle.
    HWND fineEditWindow = fineEdit->GetHandle();
    ASSERT_TRUE(IsWindow(fineEditWindow));

    dialog->OnCancel();
    EXPECT_FALSE(IsWindow(fineEditWindow));
    // The pane object lives as long as the dialog object and can still be asked after closing; its
    // rows are gone.
    EXPECT_EQ(0, pane.GetRowCount());
    Receive(9, 99, 1);
    EXPECT_EQ(40, inputCopies->GetAt(2)->GetNumber());
    EXPECT_EQ(4, inputCopies->GetAt(2)->GetChannel());
    // Messages are tried once with the dialog closed and once with it destroyed. A link left in
    // the message object would change row 2 or reach into freed memory.
    dialog.reset();
    Receive(10, 100, 1);
    EXPECT_EQ(40, inputCopies->GetAt(2)->GetNumber());
}

TEST_F(SettingsPaneWindow, UseGlobalSettingLocksEveryControlButItself)
{
    Open(true);
    CMIDICCSettingsPane& pane = Input();
    ASSERT_NE(nullptr, pane.GetUseGlobalBox());
    EXPECT_TRUE(Contains(LabelTexts(pane.GetLabels()), "Use global setting"));
    HWND box = pane.GetUseGlobalBox()->GetHandle();
    EXPECT_TRUE(Checked(box));
    EXPECT_TRUE(IsWindowEnabled(box));
    // Counts the enabled controls of the page without its use-global box. IsWindowEnabled promises
    // nonzero and not 1, so each answer is turned into 0 or 1.
    auto enabledCount = [&]
    {
        int enabled = 0;
        for (HWND control : {pane.GetAllChannelBox()->GetHandle(), pane.GetAllEnableBox()->GetHandle(),
                             pane.GetAllCurveList()->GetHandle()})
            enabled += IsWindowEnabled(control) ? 1 : 0;
        for (int i = 0; i < pane.GetRowCount(); ++i)
        {
            const auto& row = pane.GetRowControls(i);
            for (HWND control : {row.channel->GetHandle(), row.number->GetHandle(), row.enabled->GetHandle(),
                                 row.learn->GetHandle(), row.curve->GetHandle()})
                enabled += IsWindowEnabled(control) ? 1 : 0;
            // The range texts have no window, so they are asked themselves.
            enabled += row.minimum->IsEnabled() ? 1 : 0;
            enabled += row.maximum->IsEnabled() ? 1 : 0;
        }
        return enabled;
    };
    // Three controls in the "All Parameters " line and seven in each row: 3 + 7 * 4 = 31 for the
    // four inputs. Comparing with 0 and with this number shows that no control is left out of the
    // lock.
    const int all = 3 + 7 * pane.GetRowCount();
    EXPECT_EQ(0, enabledCount());
    Click(box);
    EXPECT_FALSE(useGlobalInput.GetValue());
    EXPECT_EQ(all, enabledCount());
    Click(box);
    // The box has to stay usable while the page is locked, or there would be no way back.
    EXPECT_TRUE(useGlobalInput.GetValue());
    EXPECT_EQ(0, enabledCount());

    // the output page's flag is clear: its controls are enabled
    EXPECT_FALSE(Checked(Output().GetUseGlobalBox()->GetHandle()));
    EXPECT_TRUE(IsWindowEnabled(Output().GetRowControls(0).learn->GetHandle()));
    dialog->OnCancel();
}

TEST_F(SettingsPaneWindow, AutomationPageSwitchesEveryOutputParameter)
{
    Open(true);
    CAutomationSettingsPane& pane = Automation();
    const std::vector<std::string> texts = LabelTexts(pane.GetLabels());
    for (const char* text : {"Parameter Name", "Enable", "Automation", "All Parameters ",
                             "Use global setting", "Level", "Peak", "Clip"})
        EXPECT_TRUE(Contains(texts, text)) << text;
    ASSERT_EQ(3, pane.GetRowCount());
    // the flag is set: all disabled but the flag's own box
    EXPECT_FALSE(IsWindowEnabled(pane.GetAllBox()->GetHandle()));
    EXPECT_FALSE(IsWindowEnabled(pane.GetRowBox(1)->GetHandle()));
    // The page is unlocked first, because the row boxes and the "All Parameters " box are disabled
    // while the flag is set.
    Click(pane.GetUseGlobalBox()->GetHandle());
    EXPECT_FALSE(useGlobalAutomation.GetValue());
    EXPECT_TRUE(IsWindowEnabled(pane.GetAllBox()->GetHandle()));

    // the copies start enabled, the "All Parameters " box cleared
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(Checked(pane.GetRowBox(i)->GetHandle())) << i;
    EXPECT_FALSE(Checked(pane.GetAllBox()->GetHandle()));
    // Only this row's copy is switched off; the next click, on the "All Parameters " box, has to
    // bring it back.
    Click(pane.GetRowBox(1)->GetHandle());
    EXPECT_FALSE(automationCopies->GetAt(1)->IsEnabled());

    Click(pane.GetAllBox()->GetHandle());
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_TRUE(automationCopies->GetAt(i)->IsEnabled()) << i;
        EXPECT_TRUE(Checked(pane.GetRowBox(i)->GetHandle())) << i;
    }
    // Switching off one row leaves the "All Parameters " box ticked, so the next click on that box
    // clears it and switches all rows off.
    Click(pane.GetRowBox(0)->GetHandle());
    EXPECT_FALSE(automationCopies->GetAt(0)->IsEnabled());
    EXPECT_TRUE(Checked(pane.GetAllBox()->GetHandle()));
    Click(pane.GetAllBox()->GetHandle());
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(automationCopies->GetAt(i)->IsEnabled()) << i;
    dialog->OnCancel();
}

TEST_F(SettingsPaneWindow, AShorterSettingsListGivesRowsForItsLengthOnly)
{
    Open(false);
    // Two and three settings against four input parameters: the shorter list decides how many rows
    // a page gets.
    CAutomationSettings two(2);
    CMIDICCSettings three(3);
    // Presents the input parameters as the descriptor list the panes take. It is declared before
    // the panes and so outlives them.
    Orvel::Audio::Plugin::CSettingsParamInfos infos(*inputs.Inputs());
    CAutomationSettingsPane automation(infos, two, nullptr);
    CMIDICCSettingsPane midi(message, infos, three, nullptr);
    for (Orvel::GUI::Widgets::CScrollablePane* pane :
         {static_cast<Orvel::GUI::Widgets::CScrollablePane*>(&automation),
          static_cast<Orvel::GUI::Widgets::CScrollablePane*>(&midi)})
    {
        // The size is set ahead of Create, and the panes become children of the dialog's tab
        // control, as its own pages are.
        pane->SetSize(Orvel::Graphics::C2DSize(665, 510));
        ASSERT_TRUE(pane->Create(&dialog->GetTabs()));
    }
    EXPECT_EQ(2, automation.GetRowCount());
    EXPECT_EQ(3, midi.GetRowCount());
    // line steps of 5 and 20 pixels
    EXPECT_EQ(5, midi.GetHorizontalLineStep());
    EXPECT_EQ(20, midi.GetVerticalLineStep());
    // Closes the dialog while the two panes are still in scope, so their windows go with the tab
    // control before the pane objects do.
    dialog->OnCancel();
}

namespace
{

// The test's streaming side and the user: a window timer that clicks "Ok"
// once the learning row holds the received controller (or gives up).
struct SModalRun
{
    // The button that ends the run, which is "Cancel" in the second pass. It is set to null once
    // clicked, so that later ticks do nothing.
    HWND ok = nullptr;
    const Orvel::Audio::Plugin::IMIDICCSetting* setting = nullptr;
    int expectedNumber = 0;
    // Counts the timer's calls, so that a run in which nothing is learnt still comes to an end.
    int ticks = 0;
};
SModalRun g_run;

// The modal loop dispatches this timer on the test's own thread, so g_run needs no lock.
void CALLBACK ClickOkWhenLearnt(HWND, UINT, UINT_PTR, DWORD)
{
    ++g_run.ticks;
    // At 20 milliseconds a tick, the limit is passed after about four seconds. The button is then
    // clicked all the same, and the checks after RunModal report the wrong number.
    if (g_run.ok && (g_run.setting->GetNumber() == g_run.expectedNumber || g_run.ticks > 200))
    {
        HWND ok = g_run.ok;
        g_run.ok = nullptr;
        // Posted so that the dialog closes from its own loop and not from within this callback.
        PostMessageA(ok, BM_CLICK, 0, 0);
    }
}

} // namespace

// While the dialog's modal loop runs, a control change stored by another
// thread reaches the learning row through the timer proxy on the owner's
// timers; "Ok" ends the loop with the copy edited.
TEST(SettingsPaneModalWindow, LearningGoesOnInTheModalLoopAndOkKeepsTheCopy)
{
    // Declared first, because the proxy uses its timers and must be gone before the window object
    // is.
    Orvel::GUI::CFrameWindow frame;
    frame.SetSize(Orvel::Graphics::C2DSize(300, 200));
    ASSERT_TRUE(frame.Create(nullptr));
    CMIDICCMessage lastMessage;
    // Stands between the streaming thread and the dialog: the thread writes to lastMessage, and
    // the frame's timers hand it on to the page on the test's thread.
    Orvel::Audio::Plugin::CConstMIDICCMessageTimerProxy proxy(lastMessage, frame.GetTimerProvider());
    CCaptureText skinPath{""};
    PluginModelTest::CParams inputs{{"Bypass", "Gain"}};
    PluginModelTest::CParams outputs{{"Level"}};
    // Both passes share these copies, so the second starts with what the first one learnt.
    CMIDICCSettings inputCopies(2);
    CMIDICCSettings outputCopies(1);
    CAutomationSettings automationCopies(1);
    for (bool ok : {true, false})
    {
        SCOPED_TRACE(ok ? "ok" : "cancel");
        CPluginSettingsDialog dialog(proxy, skinPath, *inputs.Inputs(), inputCopies, *outputs.Outputs(),
                                     outputCopies, automationCopies, nullptr, nullptr, nullptr, nullptr);
        dialog.SetVisible(false);
        ASSERT_TRUE(dialog.Create(frame.GetHandle()));
        dialog.SetVisible(true);
        // The row learns before the message is stored, so the new controller has to come in
        // through the running loop.
        Click(dialog.GetMIDIInputPane().GetRowControls(1).learn->GetHandle());
        // The copy holds 45 after the first pass. The second needs another number, or the callback
        // would find its expected value at once and prove nothing.
        const int number = ok ? 45 : 46;
        std::thread streaming(
            [&]
            {
                CMIDICCMessage values;
                values.SetChannel(9);
                values.SetCC(number);
                values.SetValue(1);
                lastMessage.Set(values, true);
            });
        // The message is complete before the loop starts, but the row gets it only when the loop
        // dispatches the timers that drive the proxy.
        streaming.join();
        g_run = SModalRun{ok ? dialog.GetOkButton().GetHandle() : dialog.GetCancelButton().GetHandle(),
                          inputCopies.GetAt(1), number, 0};
        const UINT_PTR timer = SetTimer(nullptr, 0, 20, &ClickOkWhenLearnt);
        // RunModal returns true for "Ok" and false for "Cancel", and the learnt values are in the
        // copy either way. Dropping them after a cancel is therefore up to the caller.
        EXPECT_EQ(ok, dialog.RunModal());
        KillTimer(nullptr, timer);
        EXPECT_EQ(number, inputCopies.GetAt(1)->GetNumber());
        EXPECT_EQ(9, inputCopies.GetAt(1)->GetChannel());
        EXPECT_EQ(nullptr, dialog.GetHandle());
    }
    // By now the dialogs of both passes are destroyed, so no window owned by the frame is left.
    frame.Destroy();
}
