/*
 * Checks how image widgets open the parameter dialog: a knob by a double click, a knob and a
 * slider by the key E. Input goes through a host window as mouse and key messages, the widget's
 * opener creates and keeps the dialog, and the tests read it back from there. A double click
 * places the dialog at the pointer, the key places it at the widget's corner. Both are checked in
 * screen coordinates.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Orvel/DataModel/GUIWidgets/ImageParamKnob_win32.h"
#include "Orvel/DataModel/GUIWidgets/ImageParamSlider_win32.h"
#include "tests/Orvel/DataModel/GUIWidgets/WidgetTestSupport_win32.h"

using namespace Orvel;
using namespace Orvel::DataModel::GUIWidgets;
using namespace GUIWidgetsTesting;

namespace
{

std::string TextOf(HWND window)
{
    char text[512] = {};
    GetWindowTextA(window, text, sizeof text);
    return text;
}

// The host takes client coordinates while window positions are in screen coordinates, so expected
// points are converted here.
Core::C2DPoint Screen(HWND window, int x, int y)
{
    POINT point = {x, y};
    ClientToScreen(window, &point);
    return Core::C2DPoint(point.x, point.y);
}

// A knob of 40 x 40 frames (strips for every state) at (20, 20).
CGUIImageParamKnob* AddKnob(CHost& host, DataModel::Controls::TParam* param)
{
    CGUIImageParamKnob* knob = host.Add(new CGUIImageParamKnob(param), 20, 20);
    CParamKnobGraphics& g = knob->GetKnobGraphics();
    g.SetFrameCount(2);
    for (int s = 0; s < PushableWidget::StateCount; ++s)
    {
        auto strip = MakeStrip(40, 40, 2, true, uint8_t(s));
        g.SetStripImage(s, strip.get(), nullptr);
    }
    // Called after the strips are set, since the knob takes its size from their frames. Until then
    // it has no area for the pointer to hit.
    g.UpdateSizeFromFrames();
    return knob;
}

} // namespace

TEST(FineEditOpening, ADoubleClickOnAKnobOpensItsDialogAtTheClick)
{
    auto param = MakeParam(DataModel::Objects::eParamContinuous, 0.0f, 10.0f, 5.0f, 2.5f);
    param->GetOwnInfo().SetName("Gain");
    CHost host;
    CGUIImageParamKnob* knob = AddKnob(host, param.get());
    // The opener holds no dialog until the first opening.
    EXPECT_EQ(nullptr, knob->GetFineEditOpener().GetDialog());

    const auto doubleClick = [&](int x, int y)
    {
        // The pointer is moved onto the knob first, as it would be before a real click, and the
        // button is released at the end so that no press is left over for the next double click.
        host.Move(x, y);
        host.Send(WM_LBUTTONDBLCLK, MK_LBUTTON, At(x, y));
        host.LeftUp(x, y);
    };
    doubleClick(30, 35);
    ASSERT_NE(nullptr, knob->GetFineEditOpener().GetDialog());
    // The handle is saved because the dialog object is deleted by the second opening.
    const HWND first = knob->GetFineEditOpener().GetDialog()->GetHandle();
    // a second opening replaces the first dialog
    doubleClick(40, 45);
    EXPECT_FALSE(IsWindow(first));
    CGUISysParamFineEditDialog* dialog = knob->GetFineEditOpener().GetDialog();
    ASSERT_NE(nullptr, dialog);
    ASSERT_TRUE(dialog->IsCreated());
    EXPECT_EQ("Gain", TextOf(dialog->GetHandle()));
    EXPECT_EQ(Screen(host.window, 40, 45), GUI::GetWindowPosition(dialog->GetHandle()));
    // The owner is the host's top-level window, not the window that holds the widgets.
    EXPECT_EQ(host.top, GetWindow(dialog->GetHandle(), GW_OWNER));
    // The dialog may become visible only after some messages have run, so the check waits for it.
    EXPECT_TRUE(GUI::Testing::PumpUntil([&] { return IsWindowVisible(dialog->GetHandle()) != FALSE; }, 2000));
    EXPECT_EQ("2.500000", TextOf(dialog->GetEditBox().GetHandle()));
    EXPECT_TRUE(param->IsCaptured());

    SendMessageA(dialog->GetEditBox().GetHandle(), WM_SETTEXT, 0, reinterpret_cast<LPARAM>("7.25"));
    SendMessageA(dialog->GetEditBox().GetHandle(), WM_CHAR, 13, 1);
    EXPECT_TRUE(GUI::Testing::PumpUntil([&] { return !dialog->IsCreated(); }, 2000));
    EXPECT_EQ(7.25f, param->GetValue());
    EXPECT_FALSE(param->IsCaptured());
    // the closed dialog stays with its opener
    EXPECT_EQ(dialog, knob->GetFineEditOpener().GetDialog());
}

TEST(FineEditOpening, TheKeyEOpensTheDialogAtTheWidgetsCorner)
{
    auto param = MakeParam(DataModel::Objects::eParamContinuous, 0.0f, 10.0f, 5.0f, 2.5f);
    param->GetOwnInfo().SetName("Width");
    CHost host;
    CGUIImageParamKnob* knob = AddKnob(host, param.get());
    // Knob and slider share one parameter, so a capture left behind by one case would disturb the
    // next.
    CSkinLinearParamSlider* slider = host.Add(new CSkinLinearParamSlider(param.get()), 100, 30);
    {
        CSkinParamLinearSliderGraphics& g = slider->GetSliderGraphics();
        auto bar = MakeFilled(10, 80, Code(1, 0, 0));
        for (int i = 0; i < 4; ++i)
            g.SetBarImages(i, bar.get(), bar.get(), nullptr);
        // The slider gets its 10 x 80 size from the bar, so this follows the loop that sets the
        // images.
        g.UpdateSizeFromImages();
    }
    struct Case
    {
        CParamFineEditOpener* opener;
        char key;
        int x, y;
    };
    // The key works in both cases of the letter. The coordinates are the corners at which the
    // widgets were added.
    for (const Case& c :
         {Case{&knob->GetFineEditOpener(), 'E', 20, 20}, Case{&knob->GetFineEditOpener(), 'e', 20, 20},
          Case{&slider->GetFineEditOpener(), 'E', 100, 30}})
    {
        // the pointer enters the widget, which takes the focus
        host.Move(290, 190);
        // The offset keeps the pointer inside both widgets: (25, 50) on the knob and (105, 60) on
        // the slider. It also sets the pointer apart from the corner, so a dialog opened at the
        // pointer would fail.
        host.Move(c.x + 5, c.y + 30);
        host.Char(c.key);
        CGUISysParamFineEditDialog* dialog = c.opener->GetDialog();
        ASSERT_NE(nullptr, dialog) << c.key;
        ASSERT_TRUE(dialog->IsCreated()) << c.key;
        EXPECT_EQ(Screen(host.window, c.x, c.y), GUI::GetWindowPosition(dialog->GetHandle())) << c.key;
        EXPECT_EQ("Width", TextOf(dialog->GetHandle())) << c.key;
        EXPECT_TRUE(param->IsCaptured());
        // Close removes the dialog object as well, unlike a close by Enter, after which the opener
        // still holds it. The capture must end with it.
        c.opener->Close();
        EXPECT_EQ(nullptr, c.opener->GetDialog());
        EXPECT_FALSE(param->IsCaptured());
    }
}
