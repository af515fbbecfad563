/*
 * Checks how a native edit control and a captured text value stay in step. Changes of the value go
 * to the control as WM_SETTEXT, and typed characters go back into the value, either at each edit
 * or on Enter and focus loss. Two echoes must not happen: the control's own change notification
 * writing into the value again, and the value's change event rewriting what the user typed.
 * Gaining the focus begins a capture and losing it ends one, so the tests count both marks and
 * expect them to balance even when the box is destroyed while focused.
 */
#include <gtest/gtest.h>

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

// A text value with counters of its changes and capture marks.
struct CWatchedText
{
    // The listeners are attached after the text has its initial content, so that content is not
    // counted as a change.
    explicit CWatchedText(const char* initial) : text(initial)
    {
        text.GetValueChangedEvent().AddListener(&changes);
        text.GetCaptureBeginEvent().AddListener(&begins);
        text.GetCaptureEndEvent().AddListener(&ends);
    }
    // Members die in reverse order, the counters before the text, so they have to be taken off the
    // events while all of them still exist.
    ~CWatchedText()
    {
        text.GetValueChangedEvent().RemoveListener(&changes);
        text.GetCaptureBeginEvent().RemoveListener(&begins);
        text.GetCaptureEndEvent().RemoveListener(&ends);
    }
    DataModel::CCaptureText text;
    CCallCommand changes, begins, ends;
};

// An edit box that counts the WM_SETTEXT messages its window receives.
struct CEditSetup
{
    // The window is created here, but a constructor cannot use ASSERT_TRUE, so the outcome is kept
    // in a flag that each test asserts first. The recorder listens before creation and may already
    // have counted messages, which is why tests reset its counter.
    explicit CEditSetup(const char* initial) : value(initial), box(value.text)
    {
        box.SetSize(Graphics::C2DSize(150, 23));
        box.GetNativeEvents().AddListener(&recorder);
        created = box.Create(frame.Parent());
    }
    ~CEditSetup() { box.GetNativeEvents().RemoveListener(&recorder); }

    struct CRecorder : Core::TIArgCommand<const IEvent&>
    {
        void Execute(const IEvent& event) override
        {
            if (event.GetNativeEvent().GetMessage() == WM_SETTEXT)
                ++setTexts;
        }
        int setTexts = 0;
    };

    void Type(const char* characters)
    {
        // The characters go straight to the window as WM_CHAR, without key messages or
        // translation. The unsigned cast keeps a character above 127 from being sign-extended into
        // a huge WPARAM.
        for (const char* c = characters; *c; ++c)
            SendMessageA(box.GetHandle(), WM_CHAR, WPARAM(static_cast<unsigned char>(*c)), 1);
    }

    // The order of these members matters: the box refers to the value's text and lives in the
    // frame's window, so it is declared after both and destroyed before them.
    CControlFrame frame;
    CWatchedText value;
    CTextEditBoxBase box;
    CRecorder recorder;
    bool created = false;
};

std::string Shown(CTextEditBoxBase& box)
{
    return TextOf(box.GetHandle());
}

} // namespace

TEST(NativeTextEditBox, StartsWithTheValuesTextCursorFontAndTabStop)
{
    CControlFrame frame;
    DataModel::CCaptureText text("42.0 dB");
    CTextEditBoxBase box(text);
    EXPECT_EQ(Graphics::C2DSize(75, 23), box.GetSize());
    ASSERT_NE(nullptr, box.GetCursor());
    EXPECT_EQ(LoadCursor(nullptr, IDC_IBEAM), box.GetCursor()->GetHandle());
    EXPECT_TRUE(box.IsUpdateOnChange());
    EXPECT_TRUE(box.HasClientEdge());
    EXPECT_STREQ("", box.GetText()); // no window yet
    ASSERT_TRUE(box.Create(frame.Parent()));
    EXPECT_EQ("42.0 dB", Shown(box));
    EXPECT_STREQ("42.0 dB", box.GetText());
    EXPECT_TRUE(box.IsTabStop());
    EXPECT_EQ(GetStockObject(DEFAULT_GUI_FONT),
              reinterpret_cast<HGDIOBJ>(SendMessageA(box.GetHandle(), WM_GETFONT, 0, 0)));

    // a font set before creation is used at creation
    Graphics::CFont font{Graphics::CFontDescription()};
    // GDI takes a negative height as character height and a positive one as cell height.
    font.SetHeight(-19);
    CTextEditBoxBase styled(text);
    styled.SetFont(font);
    ASSERT_TRUE(styled.Create(frame.Parent()));
    ASSERT_NE(nullptr, styled.GetFont());
    // The window must use the font object the box itself holds, so the handle is compared with the
    // box's font and not with the local one.
    EXPECT_EQ(styled.GetFont()->GetHandle(),
              reinterpret_cast<HFONT>(SendMessageA(styled.GetHandle(), WM_GETFONT, 0, 0)));
}

TEST(NativeTextEditBox, TheControlFollowsTheValueWithoutWritingBack)
{
    CEditSetup setup("first");
    ASSERT_TRUE(setup.created);
    // Counts are compared with a starting value, since creating the box may already have touched
    // the value.
    const int changesBefore = setup.value.changes.count;
    setup.recorder.setTexts = 0;

    setup.value.text.SetValue("second");
    EXPECT_EQ("second", Shown(setup.box));
    EXPECT_EQ(1, setup.recorder.setTexts);
    // the control's own change notification did not write into the value again
    EXPECT_EQ(changesBefore + 1, setup.value.changes.count);
    EXPECT_STREQ("second", setup.value.text.GetValue());

    // the text it already shows: no WM_SETTEXT
    setup.value.text.SetValue("second");
    // The value reports a change even when it is set to an equal text: its count rises to 2 while
    // WM_SETTEXT stays at 1. So the box has to compare texts before sending.
    EXPECT_EQ(1, setup.recorder.setTexts);
    EXPECT_EQ(changesBefore + 2, setup.value.changes.count);

    // an invalidation with an unchanged value sends nothing either
    setup.box.Invalidate();
    EXPECT_EQ(1, setup.recorder.setTexts);

    setup.box.SelectAll();
    // The starting values 1 and 0 differ from the expected 0 and 6, so a message that filled in
    // nothing would be noticed. The 6 is the length of "second".
    DWORD start = 1, end = 0;
    SendMessageA(setup.box.GetHandle(), EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                 reinterpret_cast<LPARAM>(&end));
    EXPECT_EQ(0u, start);
    EXPECT_EQ(6u, end);
}

TEST(NativeTextEditBox, TypingWithUpdateOnChangeWritesEveryEdit)
{
    CEditSetup setup("");
    ASSERT_TRUE(setup.created);
    MoveFocus(nullptr, setup.box.GetHandle());
    setup.recorder.setTexts = 0;
    const int changesBefore = setup.value.changes.count;
    setup.Type("abc");
    EXPECT_STREQ("abc", setup.value.text.GetValue());
    // Three characters make three edits and so three changes; an echo from the control would push
    // the count higher.
    EXPECT_EQ(changesBefore + 3, setup.value.changes.count);
    EXPECT_EQ(0, setup.recorder.setTexts); // the box never rewrites what the user typed
    EXPECT_EQ("abc", Shown(setup.box));
}

TEST(NativeTextEditBox, WithoutUpdateOnChangeTheTextIsWrittenOnEnterAndOnFocusLoss)
{
    CEditSetup setup("");
    ASSERT_TRUE(setup.created);
    setup.box.SetUpdateOnChange(false);
    CCallCommand entered;
    setup.box.GetEnteredEvent().AddListener(&entered);
    MoveFocus(nullptr, setup.box.GetHandle());
    // Gaining the focus already opens the capture, before any character is typed.
    EXPECT_EQ(1, setup.value.begins.count);
    setup.Type("12");
    EXPECT_STREQ("", setup.value.text.GetValue());
    EXPECT_EQ("12", Shown(setup.box));

    // Enter: written, capture ended and begun again, entered notified, not typed
    setup.Type("\r");
    EXPECT_STREQ("12", setup.value.text.GetValue());
    EXPECT_EQ(1, entered.count);
    EXPECT_EQ(1, setup.value.ends.count);
    EXPECT_EQ(2, setup.value.begins.count);
    EXPECT_EQ("12", Shown(setup.box));
    // Tab is swallowed
    EXPECT_EQ(0, SendMessageA(setup.box.GetHandle(), WM_CHAR, 9, 1));
    EXPECT_EQ("12", Shown(setup.box));

    setup.Type("3");
    EXPECT_STREQ("12", setup.value.text.GetValue());
    // the focus goes to another control
    CButton other;
    ASSERT_TRUE(other.Create(setup.frame.Parent()));
    // Losing the focus writes the pending "123" and ends the second capture. Unlike Enter it
    // begins no new one, so both counts stop at 2.
    MoveFocus(setup.box.GetHandle(), other.GetHandle());
    EXPECT_STREQ("123", setup.value.text.GetValue());
    EXPECT_EQ(2, setup.value.ends.count);
    EXPECT_EQ(2, setup.value.begins.count);
    EXPECT_FALSE(setup.value.text.IsCaptured());
    // The counter was declared after the setup and dies before the box, so it must leave the event
    // here.
    setup.box.GetEnteredEvent().RemoveListener(&entered);
}

TEST(NativeTextEditBox, CapturePairsBalanceAlsoWhenTheBoxGoesWhileFocused)
{
    CControlFrame frame;
    CWatchedText value("x");
    CButton other;
    ASSERT_TRUE(other.Create(frame.Parent()));
    {
        // The inner scope destroys the box before the value, so the value can still be asked about
        // its capture afterwards.
        CTextEditBoxBase box(value.text);
        ASSERT_TRUE(box.Create(frame.Parent()));
        for (int i = 0; i < 3; ++i)
        {
            MoveFocus(other.GetHandle(), box.GetHandle());
            MoveFocus(box.GetHandle(), other.GetHandle());
        }
        EXPECT_EQ(3, value.begins.count);
        EXPECT_EQ(3, value.ends.count);
        MoveFocus(other.GetHandle(), box.GetHandle());
        EXPECT_TRUE(value.text.IsCaptured());
        // Enter without focus change: end and begin again
        SendMessageA(box.GetHandle(), WM_CHAR, 13, 1);
        // Three round trips and one more focus gain make 4 begins and 3 ends; Enter then adds one
        // of each, giving 5 and 4 with the capture still open.
        EXPECT_EQ(5, value.begins.count);
        EXPECT_EQ(4, value.ends.count);
        // the native window goes while focused (the destruction reports no focus loss)
        box.Destroy();
        EXPECT_EQ(value.begins.count, value.ends.count);
        EXPECT_FALSE(value.text.IsCaptured());
        // The same object gets a second window and captures again, so the end of the scope
        // destroys a box that is focused.
        ASSERT_TRUE(box.Create(frame.Parent()));
        MoveFocus(other.GetHandle(), box.GetHandle());
        EXPECT_TRUE(value.text.IsCaptured());
    }
    // the object went while focused
    EXPECT_EQ(value.begins.count, value.ends.count);
    EXPECT_FALSE(value.text.IsCaptured());
}

TEST(NativeTextEditBox, ColourMessagesOfItsOwnWindowGetItsColoursAndBrush)
{
    CEditSetup setup("colours");
    ASSERT_TRUE(setup.created);
    setup.box.SetTextColor(Graphics::CRGBColor(10, 20, 30));
    setup.box.SetTextBackgroundColor(Graphics::CRGBColor(40, 50, 60));
    setup.box.SetBackgroundColor(Graphics::CRGBColor(70, 80, 90));
    HDC dc = CreateCompatibleDC(nullptr);
    for (UINT message : {UINT(WM_CTLCOLOREDIT), UINT(WM_CTLCOLORSTATIC)})
    {
        // The colours are reset in each pass, so the second message cannot pass on what the first
        // one left in the dc.
        SetTextColor(dc, RGB(1, 1, 1));
        SetBkColor(dc, RGB(2, 2, 2));
        // as the control sends it to its parent
        auto brush =
            reinterpret_cast<HBRUSH>(SendMessageA(setup.frame.Handle(), message, reinterpret_cast<WPARAM>(dc),
                                                  reinterpret_cast<LPARAM>(setup.box.GetHandle())));
        ASSERT_NE(nullptr, brush) << message;
        LOGBRUSH info = {};
        // The brush is examined through its description, as its handle says nothing about its
        // colour. It is not deleted here because the box still uses it.
        ASSERT_EQ(int(sizeof info), GetObjectA(brush, sizeof info, &info));
        EXPECT_EQ(RGB(70, 80, 90), info.lbColor);
        EXPECT_EQ(RGB(10, 20, 30), GetTextColor(dc));
        EXPECT_EQ(RGB(40, 50, 60), GetBkColor(dc));
    }
    // a colour message about another window: 0, the dc untouched
    SetTextColor(dc, RGB(1, 1, 1));
    // The message reaches the box's window, but its LPARAM names the frame, so the box has to go
    // by that handle and not by the fact that it received the message.
    EXPECT_EQ(0, SendMessageA(setup.box.GetHandle(), kReflectedColorEdit, reinterpret_cast<WPARAM>(dc),
                              reinterpret_cast<LPARAM>(setup.frame.Handle())));
    EXPECT_EQ(RGB(1, 1, 1), GetTextColor(dc));
    // a new background colour makes a new brush
    setup.box.SetBackgroundColor(Graphics::CRGBColor(100, 110, 120));
    // This time the reflected message goes to the box directly, skipping the parent that forwarded
    // it in the loop above.
    auto brush = reinterpret_cast<HBRUSH>(SendMessageA(setup.box.GetHandle(), kReflectedColorEdit,
                                                       reinterpret_cast<WPARAM>(dc),
                                                       reinterpret_cast<LPARAM>(setup.box.GetHandle())));
    LOGBRUSH info = {};
    ASSERT_EQ(int(sizeof info), GetObjectA(brush, sizeof info, &info));
    EXPECT_EQ(RGB(100, 110, 120), info.lbColor);
    DeleteDC(dc);
}
