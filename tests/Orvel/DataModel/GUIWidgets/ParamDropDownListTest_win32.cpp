#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Orvel/DataModel/GUIWidgets/ParamDropDownList_win32.h"
#include "Orvel/DataModel/Objects/ParamValueToText.h"
#include "tests/Orvel/DataModel/GUIWidgets/WidgetTestSupport_win32.h"

using namespace Orvel;
using namespace Orvel::DataModel::GUIWidgets;
using namespace GUIWidgetsTesting;
using DataModel::Objects::CCaptureParam;

namespace
{

constexpr int kX = 20; // the button's place in the root
constexpr int kY = 30;
constexpr int kW = 60;
constexpr int kH = 20;

// What the open menu showed when the test's timer found it.
struct CShownMenu
{
    bool opened = false;
    int count = 0;
    std::vector<std::string> texts;
    std::vector<bool> checked;
    RECT rect = {};
};

// The menu loop is answered by a timer of the test's thread: it reads the
// open menu, then chooses an item (posting the system's WM_MENUCOMMAND to
// the owner) or dismisses the menu.
CShownMenu g_shown;
HWND g_owner = nullptr;
int g_choice = -1; // -1: dismiss
// Run while the menu is open (the widget's end, for one).
std::function<void()> g_whileOpen;

BOOL CALLBACK FindMenuWindow(HWND window, LPARAM found)
{
    char name[16] = {};
    GetClassNameA(window, name, sizeof(name));
    if (std::strcmp(name, "#32768") == 0 && IsWindowVisible(window))
    {
        *reinterpret_cast<HWND*>(found) = window;
        return FALSE;
    }
    return TRUE;
}

void CALLBACK AnswerMenu(HWND, UINT, UINT_PTR, DWORD)
{
    if (g_shown.opened)
        return;
    HWND menuWindow = nullptr;
    EnumThreadWindows(GetCurrentThreadId(), FindMenuWindow, reinterpret_cast<LPARAM>(&menuWindow));
    if (!menuWindow)
        return;
    g_shown.opened = true;
    GetWindowRect(menuWindow, &g_shown.rect);
    const HMENU menu = reinterpret_cast<HMENU>(SendMessageA(menuWindow, MN_GETHMENU, 0, 0));
    g_shown.count = menu ? GetMenuItemCount(menu) : -1;
    for (int i = 0; i < g_shown.count && i < 50; ++i)
    {
        char text[128] = {};
        GetMenuStringA(menu, UINT(i), text, sizeof text, MF_BYPOSITION);
        g_shown.texts.push_back(text);
        g_shown.checked.push_back((GetMenuState(menu, UINT(i), MF_BYPOSITION) & MF_CHECKED) != 0);
    }
    if (g_whileOpen)
        g_whileOpen();
    if (g_choice >= 0 && menu)
        PostMessageA(g_owner, WM_MENUCOMMAND, WPARAM(g_choice), reinterpret_cast<LPARAM>(menu));
    EndMenu();
}

class MenuButtonTest : public ::testing::Test
{
protected:
    MenuButtonTest()
    {
        g_shown = CShownMenu();
        g_owner = host.window;
        g_choice = -1;
        g_whileOpen = nullptr;
        timer = SetTimer(nullptr, 0, 30, AnswerMenu);
    }
    ~MenuButtonTest() override
    {
        KillTimer(nullptr, timer);
        g_whileOpen = nullptr;
        counter.reset();
    }

    void Build(std::unique_ptr<CCaptureParam> p)
    {
        param = std::move(p);
        button = host.Add(new CGUIInvisibleParamDropDownList(param.get()), kX, kY);
        button->SetSize(Graphics::C2DSize(kW, kH));
        counter = std::make_unique<CCaptureCounter>(button->GetControl());
    }
    // A switch 0 / 1 named by "Off;On" with the unit "u".
    void BuildSwitch(float value)
    {
        auto p = MakeParam(DataModel::Objects::eParamSwitch, 0.0f, 1.0f, 0.0f, value);
        p->GetOwnInfo().SetValueToText(new DataModel::Objects::CEnumToText("Off;On"), 1);
        p->GetOwnInfo().SetUnit("u");
        Build(std::move(p));
    }
    void ClickButton() { host.Click(kX + 10, kY + 10); }

    // The parameter outlives the host and its widgets.
    std::unique_ptr<CCaptureParam> param;
    CHost host;
    CGUIInvisibleParamDropDownList* button = nullptr;
    std::unique_ptr<CCaptureCounter> counter;
    UINT_PTR timer = 0;
};

} // namespace

TEST_F(MenuButtonTest, TheMenuListsTheValueTextsWithTheCurrentOneCheckedAndTheChoiceSetsTheValue)
{
    BuildSwitch(1.0f);
    g_choice = 0;
    ClickButton();
    ASSERT_TRUE(g_shown.opened) << "the menu never opened";
    ASSERT_EQ(2, g_shown.count);
    EXPECT_EQ("Off u", g_shown.texts[0]);
    EXPECT_EQ("On u", g_shown.texts[1]);
    EXPECT_FALSE(g_shown.checked[0]);
    EXPECT_TRUE(g_shown.checked[1]);
    EXPECT_EQ(0.0f, param->GetValue());
    EXPECT_TRUE(counter->Pairs(1));
    EXPECT_FALSE(param->IsCaptured());

    // the menu opens at the button's top-right corner
    POINT corner = {kX + kW, kY};
    ClientToScreen(host.window, &corner);
    EXPECT_EQ(corner.x, g_shown.rect.left);
    EXPECT_EQ(corner.y, g_shown.rect.top);

    g_shown = CShownMenu();
    g_choice = 1;
    ClickButton();
    ASSERT_TRUE(g_shown.opened);
    EXPECT_TRUE(g_shown.checked[0]);
    EXPECT_EQ(1.0f, param->GetValue()) << "the last item writes position 1";
    EXPECT_TRUE(counter->Pairs(2));
}

TEST_F(MenuButtonTest, AValueBetweenPositionsChecksTheNearestAndADismissedMenuKeepsTheValueInOneCapture)
{
    auto p = MakeParam(DataModel::Objects::eParamContinuous, 0.0f, 100.0f, 0.0f, 74.0f);
    p->GetOwnInfo().SetValueToText(new DataModel::Objects::CParamValueToText("%.1f", "{value}"), 1);
    Build(std::move(p));
    button->GetControl().SetPositionsCount(3);
    ClickButton();
    ASSERT_TRUE(g_shown.opened);
    ASSERT_EQ(3, g_shown.count);
    // positions 0, 0.5 and 1 show 0, 50 and 100 with the parameter's format and no unit
    EXPECT_EQ("0.0 ", g_shown.texts[0]);
    EXPECT_EQ("50.0 ", g_shown.texts[1]);
    EXPECT_EQ("100.0 ", g_shown.texts[2]);
    EXPECT_TRUE(g_shown.checked[1]); // 0.74 x 2 = 1.48
    EXPECT_NEAR(74.0f, param->GetValue(), 1e-4f);
    EXPECT_TRUE(counter->Pairs(1));

    param->SetValue(75.0f); // 0.75 x 2 = 1.5: halves round up
    g_shown = CShownMenu();
    g_choice = 1;
    ClickButton();
    ASSERT_TRUE(g_shown.opened);
    EXPECT_TRUE(g_shown.checked[2]);
    EXPECT_FALSE(g_shown.checked[1]);
    EXPECT_NEAR(50.0f, param->GetValue(), 1e-4f);
    EXPECT_TRUE(counter->Pairs(2));
}

TEST_F(MenuButtonTest, NoPositionsOrASinglePositionOpensNoMenuAndChangesNothing)
{
    Build(MakeParam(DataModel::Objects::eParamContinuous, 0.0f, 100.0f, 0.0f, 40.0f));
    for (int positions : {-1, 1})
    {
        button->GetControl().SetPositionsCount(positions);
        g_choice = 0;
        ClickButton();
        // give the timer a chance to see a menu that should not be there
        GUI::Testing::PumpUntil([] { return g_shown.opened; }, 150);
        EXPECT_FALSE(g_shown.opened) << positions;
        EXPECT_NEAR(40.0f, param->GetValue(), 1e-4f) << positions;
    }
    EXPECT_TRUE(counter->Pairs(0));
}

TEST_F(MenuButtonTest, APositionsCountBeyondTheLimitListsAtMostTheLimit)
{
    Build(MakeParam(DataModel::Objects::eParamContinuous, 0.0f, 1.0f, 0.0f, 0.0f));
    button->GetControl().SetPositionsCount(50000);
    g_choice = DropDownList::MaxItems - 1;
    ClickButton();
    ASSERT_TRUE(g_shown.opened);
    EXPECT_EQ(DropDownList::MaxItems, g_shown.count);
    EXPECT_NEAR(1.0f, param->GetValue(), 1e-6f);
    EXPECT_TRUE(counter->Pairs(1));
}

TEST_F(MenuButtonTest, ARightClickAndTheKeyDResetToTheDefaultEachInOneCapture)
{
    Build(MakeParam(DataModel::Objects::eParamContinuous, 0.0f, 100.0f, 30.0f, 70.0f));
    host.RightClick(kX + 10, kY + 10);
    EXPECT_NEAR(30.0f, param->GetValue(), 1e-4f);
    EXPECT_TRUE(counter->Pairs(1));
    EXPECT_FALSE(g_shown.opened) << "a right click opens no menu";

    for (char c : {'d', 'D'})
    {
        param->SetValue(70.0f);
        host.Move(kX + 10, kY + 10); // takes the focus
        host.Char(c);
        host.KeyUp(WPARAM('D'));
        EXPECT_NEAR(30.0f, param->GetValue(), 1e-4f) << c;
    }
    EXPECT_TRUE(counter->Pairs(3));
}

TEST_F(MenuButtonTest, AButtonDestroyedWhileItsMenuIsOpenLeavesNoCaptureOpen)
{
    BuildSwitch(1.0f);
    g_choice = 0;
    g_whileOpen = [this]
    {
        counter.reset();
        ASSERT_TRUE(param->IsCaptured()) << "the menu runs inside a capture";
        ASSERT_TRUE(host.root->RemoveChild(button));
        delete button;
        button = nullptr;
    };
    ClickButton();
    ASSERT_TRUE(g_shown.opened);
    EXPECT_EQ(nullptr, button);
    EXPECT_FALSE(param->IsCaptured());
    EXPECT_EQ(1.0f, param->GetValue()) << "a dead button chooses nothing";
    // the window goes on taking input
    host.Click(kX + 10, kY + 10);
}

TEST(MenuButtonAction, AButtonOutsideAnyWindowRunsNothing)
{
    auto param = MakeParam(DataModel::Objects::eParamSwitch, 0.0f, 1.0f, 0.0f, 1.0f);
    CGUIImageParamDropDownList button(param.get());
    CCaptureCounter counter(button.GetControl());
    button.GetAction().Execute();
    EXPECT_TRUE(counter.Pairs(0));
    EXPECT_EQ(1.0f, param->GetValue());
}
