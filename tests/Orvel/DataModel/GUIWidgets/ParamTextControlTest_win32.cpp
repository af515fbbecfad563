/*
 * Checks a text widget that displays a parameter through its converter and edits it by drag,
 * wheel, keys and a typed number. Each test that uses the host calls Build first with its own
 * start value; the helpers and the counter depend on the widget made there. Input goes through the
 * host window, and the results are read from the parameter, from the rendered pixels and from the
 * number of captures since Build.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Orvel/DataModel/GUIWidgets/ParamTextControl_win32.h"
#include "Orvel/GUI/Window_win32.h"
#include "Orvel/DataModel/Objects/ParamValueToText.h"
#include "tests/Orvel/DataModel/GUIWidgets/WidgetTestSupport_win32.h"

using namespace Orvel;
using namespace Orvel::DataModel::GUIWidgets;
using namespace GUIWidgetsTesting;
using DataModel::Objects::CCaptureParam;
using Graphics::CRGBColor;

namespace
{

constexpr int kX = 20;
constexpr int kY = 20;

// One colour for each state, all different, so that a colour found in the rendering tells which
// state was drawn.
const CRGBColor kColors[PushableWidget::StateCount] = {CRGBColor(0x80, 0x80, 0x80), CRGBColor(0xFF, 0, 0),
                                                       CRGBColor(0, 0, 0xFF), CRGBColor(0xFF, 0xFF, 0),
                                                       CRGBColor(0, 0xFF, 0)};

// Counts the redraw requests of a graphics.
struct CRedraws
{
    // The graphics is given a pointer to a member of this object, so the object must stay where it
    // is while it listens and must be gone before the graphics is.
    explicit CRedraws(Graphics::I2DGraphics& g) : graphics(g), command(this, &CRedraws::On)
    {
        graphics.GetRedrawEventProvider().AddListener(&command);
    }
    ~CRedraws() { graphics.GetRedrawEventProvider().RemoveListener(&command); }
    void On(const Core::C2DRectangle&) { ++count; }
    Graphics::I2DGraphics& graphics;
    Core::TArgCommand<CRedraws, const Core::C2DRectangle&> command;
    int count = 0;
};

class ParamTextControlTest : public ::testing::Test
{
protected:
    void Build(float value)
    {
        // The default 10 differs from the start values the tests pass, so a reset is visible.
        param = MakeParam(DataModel::Objects::eParamContinuous, 0, 100, 10, value);
        param->GetOwnInfo().SetUnit("dB");
        // The unit and the converter are in place before the widget is made, so its first text
        // already reads like \"25.0 dB\".
        param->GetOwnInfo().SetValueToText(new DataModel::Objects::CParamValueToText("%.1f"), 1);
        widget = host.Add(new CGUIParamTextControl(param.get(), true), kX, kY);
        for (int s = 0; s < PushableWidget::StateCount; ++s)
            widget->GetTextGraphics().SetStateColor(s, kColors[s]);
        counter = std::make_unique<CCaptureCounter>(widget->GetControl());
    }
    // Detaches the counter from the widget's binder while the host still holds the widget.
    ~ParamTextControlTest() override { counter.reset(); }

    // Whether the text is drawn in the colour (its pixels of that colour).
    bool DrawnIn(const CRGBColor& color)
    {
        const Graphics::C2DSize size = widget->GetGraphics().GetSize();
        const CRendering picture(widget->GetGraphics(), size.width, size.height);
        // Packs the colour as 0x00RRGGBB; yellow (0xFF, 0xFF, 0) becomes 0x00FFFF00. The match is
        // exact, so glyph edges blended with the background do not count, and one fully covered
        // pixel is enough.
        const uint32_t word = uint32_t(color.r) << 16 | uint32_t(color.g) << 8 | color.b;
        for (uint32_t p : picture.pixels)
            if (p == word)
                return true;
        return false;
    }
    // In window coordinates. The widget's size follows its text, so the tests take the point once
    // before a gesture and keep it while the value changes.
    Core::C2DPoint Centre()
    {
        const Graphics::C2DSize size = widget->GetGraphics().GetSize();
        return Core::C2DPoint(kX + size.width / 2, kY + size.height / 2);
    }

    std::unique_ptr<CCaptureParam> param;
    // Declared after the parameter and so destroyed before it, since the widgets point to it.
    CHost host;
    CGUIParamTextControl* widget = nullptr;
    std::unique_ptr<CCaptureCounter> counter;
};

} // namespace

TEST_F(ParamTextControlTest, ShowsTheParametersTextThroughItsConverterAndFollowsIt)
{
    Build(25);
    EXPECT_EQ(std::string("25.0 dB"), widget->GetTextViewer().GetValue());
    const Graphics::C2DSize before = widget->GetGraphics().GetSize();
    EXPECT_GT(before.width, 0);
    EXPECT_GT(before.height, 0);
    // Written past the widget, straight to the parameter; the text has to follow by notification,
    // and the extra digit makes the graphics wider.
    param->SetValue(100);
    EXPECT_EQ(std::string("100.0 dB"), widget->GetTextViewer().GetValue());
    EXPECT_GT(widget->GetGraphics().GetSize().width, before.width);
    EXPECT_TRUE(DrawnIn(kColors[PushableWidget::eNormal]));
}

TEST_F(ParamTextControlTest, AnUpwardDragOfThirtyPixelsMovesHalfTheRangeInOneCaptureShowingThePushedColour)
{
    Build(0);
    const Core::C2DPoint c = Centre();
    host.Move(c.x, c.y);
    host.LeftDown(c.x, c.y);
    host.Move(c.x, c.y - 10, true);
    // The default range is 60 pixels for the whole span, so 30 pixels up from 0 give 50.
    host.Move(c.x, c.y - 30, true);
    EXPECT_FLOAT_EQ(50.0f, param->GetValue());
    EXPECT_EQ(PushableWidget::ePushed, widget->GetPushableState().GetValue());
    EXPECT_TRUE(DrawnIn(kColors[PushableWidget::ePushed]));
    // The whole text changes colour: no pixel of the normal state may be left.
    EXPECT_FALSE(DrawnIn(kColors[PushableWidget::eNormal]));
    host.LeftUp(c.x, c.y - 30);
    EXPECT_TRUE(counter->Pairs(1));
    EXPECT_FALSE(DrawnIn(kColors[PushableWidget::ePushed]));
    EXPECT_EQ(std::string("50.0 dB"), widget->GetTextViewer().GetValue());
}

TEST_F(ParamTextControlTest, PixelRangeAndHorizontalDragAreThoseOfTheKnob)
{
    Build(0);
    widget->SetPixelRange(120);
    widget->SetHorizontalDrag(true);
    // One call sets the range for the mouse and for the keys; both are asked, as a drag alone
    // would not show the second.
    EXPECT_FLOAT_EQ(120.0f, widget->GetMouseControl().GetPixelRange());
    EXPECT_FLOAT_EQ(120.0f, widget->GetKeyboardControl().GetPixelRange());
    const Core::C2DPoint c = Centre();
    host.Move(c.x, c.y);
    host.LeftDown(c.x, c.y);
    // 30 / 120 of the span is 25. With the default range of 60 it would be 50, and without the
    // horizontal setting a sideways move would not be the one that counts.
    host.Move(c.x + 30, c.y, true);
    host.LeftUp(c.x + 30, c.y);
    EXPECT_FLOAT_EQ(25.0f, param->GetValue());
    EXPECT_TRUE(counter->Pairs(1));
}

TEST_F(ParamTextControlTest, WheelKeysAndResetsAreGesturesOfOneCaptureEach)
{
    Build(50);
    const Core::C2DPoint c = Centre();
    host.Move(c.x, c.y); // auto-focus
    EXPECT_TRUE(widget->HasFocus());
    host.Wheel(c.x, c.y, 1);
    EXPECT_GT(param->GetValue(), 50.0f);
    EXPECT_TRUE(counter->Pairs(1));
    host.Key(VK_UP);
    EXPECT_TRUE(counter->Pairs(2));
    host.RightClick(c.x, c.y);
    EXPECT_FLOAT_EQ(10.0f, param->GetValue());
    EXPECT_TRUE(counter->Pairs(3));
    // Leaves the default that the right click has just set, so the reset by key has something to
    // change. This write adds no pair.
    param->SetValue(70);
    host.Char('d');
    EXPECT_FLOAT_EQ(10.0f, param->GetValue());
    EXPECT_TRUE(counter->Pairs(4));
}

TEST_F(ParamTextControlTest, OnlyAChangeOfTheCurrentStatesColourRepaints)
{
    Build(0);
    ASSERT_EQ(PushableWidget::eNormal, widget->GetPushableState().GetValue());
    // Made after Build, so the redraws caused by the setup are not counted.
    CRedraws redraws(widget->GetTextGraphics());
    // The pointer has not entered the widget, so this state is not on show and its new colour
    // needs no repaint.
    widget->GetTextGraphics().SetStateColor(PushableWidget::eMouseOver, CRGBColor(1, 2, 3));
    EXPECT_EQ(0, redraws.count);
    widget->GetTextGraphics().SetStateColor(PushableWidget::eNormal, kColors[PushableWidget::eNormal]);
    EXPECT_EQ(0, redraws.count); // unchanged
    widget->GetTextGraphics().SetStateColor(PushableWidget::eNormal, CRGBColor(9, 8, 7));
    EXPECT_GT(redraws.count, 0);
    EXPECT_TRUE(DrawnIn(CRGBColor(9, 8, 7)));
    // Disabling changes the state, and the text must then take that state's colour without a new
    // SetStateColor.
    widget->SetEnabled(false);
    EXPECT_TRUE(DrawnIn(kColors[PushableWidget::eDisabled]));
}

TEST_F(ParamTextControlTest, AllStatesStartBlackAndTheDrawerTakesTheBackgroundFlag)
{
    param = MakeParam(DataModel::Objects::eParamContinuous, 0, 1, 0, 0);
    // These two stand alone without a host window and are destroyed at the end of the test, before
    // the parameter, which is a member.
    CGUIParamTextControl opaque(param.get(), false);
    CGUIParamTextControl clear(param.get(), true);
    for (int s = 0; s < PushableWidget::StateCount; ++s)
        EXPECT_EQ(CRGBColor(0, 0, 0), opaque.GetTextGraphics().GetStateColor(s)) << s;
    EXPECT_FALSE(opaque.GetGraphics().IsTransparent());
    EXPECT_TRUE(clear.GetGraphics().IsTransparent());
    EXPECT_TRUE(opaque.IsAutoFocus());
    EXPECT_TRUE(opaque.IsMouseSensitive());
}

TEST_F(ParamTextControlTest, ADoubleClickOrTheKeyEOpensTheFineEditDialogWhichCommitsTheTypedNumber)
{
    Build(25);
    param->GetOwnInfo().SetName("Gain");
    const Core::C2DPoint c = Centre();
    host.Move(c.x, c.y);
    // The parameter's name was set after the widget was built, so the title has to be read when
    // the dialog opens.
    host.Send(WM_LBUTTONDBLCLK, MK_LBUTTON, At(c.x, c.y));
    host.LeftUp(c.x, c.y);
    DataModel::GUIWidgets::CGUISysParamFineEditDialog* dialog = widget->GetFineEditOpener().GetDialog();
    ASSERT_NE(nullptr, dialog);
    ASSERT_TRUE(dialog->IsCreated());
    char title[64] = {};
    ::GetWindowTextA(dialog->GetHandle(), title, sizeof title);
    EXPECT_EQ(std::string("Gain"), title);
    POINT click = {c.x, c.y};
    ::ClientToScreen(host.window, &click);
    EXPECT_EQ(Core::C2DPoint(click.x, click.y), GUI::GetWindowPosition(dialog->GetHandle()));
    const HWND edit = dialog->GetEditBox().GetHandle();
    ::SendMessageA(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("62.5 dB"));
    ::SendMessageA(edit, WM_CHAR, 13, 1);
    // The dialog need not be gone when the Enter (character 13) returns, so messages are pumped
    // until it is, for at most 2000 ms.
    EXPECT_TRUE(GUI::Testing::PumpUntil([&] { return !dialog->IsCreated(); }, 2000));
    // The typed text carries the unit; the number in front of it is what counts.
    EXPECT_FLOAT_EQ(62.5f, param->GetValue());
    EXPECT_FALSE(param->IsCaptured());

    // The dialog had the focus. The pointer has to leave the widget and come back in for the focus
    // to return, and without it the E would not arrive.
    host.Move(290, 190);
    host.Move(c.x, c.y); // takes the focus
    host.Char('E');
    dialog = widget->GetFineEditOpener().GetDialog();
    ASSERT_NE(nullptr, dialog);
    ASSERT_TRUE(dialog->IsCreated());
    POINT corner = {kX, kY};
    ::ClientToScreen(host.window, &corner);
    // Opened by key, the dialog goes to the widget's top left corner; the double click above
    // placed it at the pointer.
    EXPECT_EQ(Core::C2DPoint(corner.x, corner.y), GUI::GetWindowPosition(dialog->GetHandle()));
    ::SendMessageA(dialog->GetEditBox().GetHandle(), WM_SETTEXT, 0, reinterpret_cast<LPARAM>("no number"));
    ::SendMessageA(dialog->GetEditBox().GetHandle(), WM_CHAR, 13, 1);
    EXPECT_TRUE(GUI::Testing::PumpUntil([&] { return !dialog->IsCreated(); }, 2000));
    // Text without a number still closes the dialog but keeps the value of the first entry.
    EXPECT_FLOAT_EQ(62.5f, param->GetValue());
}
