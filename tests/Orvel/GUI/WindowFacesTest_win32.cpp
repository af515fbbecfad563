// Windows through the faces other parts use: the interfaces' slot orders,
// the property rows of the data model, the default button and the window
// functions.
#include "Orvel/DataModel/CreateCaptureValueWrapper.h"
#include "Orvel/DataModel/Objects/ParamInfo.h"
#include "Orvel/GUI/GUIPropertyWrappers.h"
#include "Orvel/GUI/WidgetAdapter_win32.h"
#include "Orvel/GUI/Window_win32.h"

#include "GUITestSupport_win32.h"

#include <gtest/gtest.h>

#include "Support/VirtualSlots.h"

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace Orvel::GUI
{
using Orvel::Testing::SlotOf;
namespace
{

using Testing::PumpUntil;

TEST(WindowInterfaceSlots, WindowAndCreatableWindow)
{
    const std::ptrdiff_t first = SlotOf(&IWindow::GetHandle);
    const std::vector<std::ptrdiff_t> slots{SlotOf(&IWindow::GetHandle) - first,
                                            SlotOf(&IWindow::MakeTopMost) - first,
                                            SlotOf(&IWindow::SetTitle) - first,
                                            SlotOf(&IWindow::GetTitle) - first,
                                            SlotOf(&IWindow::GetWidget) - first,
                                            SlotOf(&IWindow::SetContent) - first,
                                            SlotOf(&IWindow::GetDefaultButtonManager) - first,
                                            SlotOf(&IWindow::SetCloseOnEscape) - first};
    EXPECT_EQ((std::vector<std::ptrdiff_t>{0, 1, 2, 3, 4, 5, 6, 7}), slots);
    // a virtual operation of its own after those of its bases
    EXPECT_GT(SlotOf(&ICreatableWindow::Create), 0);
}

TEST(WindowInterfaceSlots, InvokerAndTimerProvider)
{
    EXPECT_EQ(0, SlotOf(&System::IThreadInvoker::Invoke));
    EXPECT_EQ(1, SlotOf(&System::IThreadInvoker::InvokeAsync));
    EXPECT_EQ(0, SlotOf(&System::ITimerProvider::AddTimer));
    EXPECT_EQ(1, SlotOf(&System::ITimerProvider::RemoveTimer));
}

class CDialog : public CWindow
{
public:
    bool Create(HWND parent) override { return CreateDialogWindow(parent); }
};

// The "focus" and "opacity" rows over a window: the row reads and writes the
// window and hears its change events.
TEST(WindowPropertyRows, FocusAndOpacityOfAWindow)
{
    using namespace Orvel::DataModel;
    CFrameWindow other;
    ASSERT_TRUE(other.Create(nullptr));
    CFrameWindow window;
    ASSERT_TRUE(window.Create(nullptr));
    IObject* object = &window;
    Objects::CParamInfo info;
    std::unique_ptr<TICaptureObjectWrapper<float, Objects::IConstParamInfo>> opacity(
        CreateCaptureValueWrapper(object, info, &IObject::GetOpacity, &IObject::SetOpacity, nullptr, nullptr,
                                  &object->GetOpacityChangedEvent()));
    std::unique_ptr<TICaptureObjectWrapper<float, Objects::IConstParamInfo>> focus(
        CreateCaptureValueWrapper(object, info, &IObject::HasFocus, &IObject::SetFocus, nullptr, nullptr,
                                  &object->GetFocusChangedEvent()));
    ASSERT_NE(nullptr, opacity);
    ASSERT_NE(nullptr, focus);
    EXPECT_NE(nullptr, dynamic_cast<CObjectOpacityCaptureValueWrapper*>(opacity.get()));
    EXPECT_NE(nullptr, dynamic_cast<CObjectFocusCaptureValueWrapper*>(focus.get()));

    opacity->SetValue(0.25f);
    EXPECT_EQ(0.25f, window.GetOpacity());
    EXPECT_TRUE(window.IsTranslucent());
    window.SetOpacity(2.0f);
    EXPECT_EQ(1.0f, opacity->GetValue());
    EXPECT_FALSE(window.IsTranslucent());

    focus->SetValue(1.0f);
    EXPECT_TRUE(window.HasFocus());
    EXPECT_EQ(1.0f, focus->GetValue());
    SetFocus(other.GetHandle());
    EXPECT_EQ(0.0f, focus->GetValue());
}

class CTestButton : public CIsolationWidget, public virtual IButton
{
public:
    explicit CTestButton(std::vector<std::string>& log) : m_log(log) {}
    void SetDefault(bool isDefault) override { m_log.push_back(isDefault ? "default on" : "default off"); }
    void Click() override { m_log.push_back("click"); }

private:
    std::vector<std::string>& m_log;
};

class CKeyLog : public CNativeKeyboardTarget
{
public:
    CKeyLog(IWindowProc& window, std::vector<std::string>& log) : CNativeKeyboardTarget(window), m_log(log) {}
    bool WantsKey(const IKeyEvent&) override { return true; }
    void OnKeyDown(const IKeyEvent& event) override
    {
        m_log.push_back("key " + std::to_string(event.GetKey()));
    }

private:
    std::vector<std::string>& m_log;
};

class CKeyDialog : public CDialog
{
public:
    explicit CKeyDialog(std::vector<std::string>& log) : m_keys(*this, log) {}
    IKeyboardTarget* GetKeyboardTarget() override { return &m_keys; }

private:
    CKeyLog m_keys;
};

TEST(WindowDefaultButton, EnterClicksTheDefaultButtonAndReachesNoKeyboardTarget)
{
    std::vector<std::string> log;
    CKeyDialog dialog(log);
    auto ok = std::make_unique<CTestButton>(log);
    ASSERT_TRUE(dialog.Create(nullptr));
    // without default button Enter reaches the keyboard target
    SendMessageA(dialog.GetHandle(), WM_KEYDOWN, VK_RETURN, 1);
    EXPECT_EQ((std::vector<std::string>{"key 1"}), log);
    log.clear();
    ASSERT_TRUE(ok->CreateInWindowHandle(dialog.GetHandle()));
    dialog.GetDefaultButtonManager().SetDefaultButton(ok.get());
    SendMessageA(dialog.GetHandle(), WM_KEYDOWN, VK_RETURN, 1);
    SendMessageA(dialog.GetHandle(), WM_KEYDOWN, VK_SPACE, 1);
    EXPECT_EQ((std::vector<std::string>{"default on", "click", "key 2"}), log);
    // the button goes before the window: Enter finds no default button
    ok.reset();
    EXPECT_EQ(nullptr, dialog.GetDefaultButtonManager().GetDefaultButton());
    log.clear();
    SendMessageA(dialog.GetHandle(), WM_KEYDOWN, VK_RETURN, 1);
    EXPECT_EQ((std::vector<std::string>{"key 1"}), log);
}

TEST(WindowDefaultButton, CreationAppliesTheDefaultButtonAgain)
{
    std::vector<std::string> log;
    CDialog dialog;
    CTestButton ok(log);
    dialog.GetDefaultButtonManager().SetDefaultButton(&ok);
    ASSERT_TRUE(dialog.Create(nullptr));
    EXPECT_EQ((std::vector<std::string>{"default on", "default off", "default on"}), log);
    dialog.GetDefaultButtonManager().RemoveButton(&ok);
}

TEST(WindowFunctions, AnswerForToolkitAndForeignWindows)
{
    CFrameWindow window;
    window.SetPosition(Core::C2DPoint(20, 30));
    window.SetSize(Graphics::C2DSize(200, 150));
    ASSERT_TRUE(window.Create(nullptr));
    const HWND foreign =
        CreateWindowExA(0, "STATIC", "", WS_POPUP, 5, 6, 70, 40, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(nullptr, foreign);

    EXPECT_EQ(Core::C2DPoint(20, 30), GetWindowPosition(window.GetHandle()));
    window.MoveBy(Core::C2DPoint(0, 0));
    window.MoveBy(Core::C2DPoint(-5, 10));
    EXPECT_EQ(Core::C2DPoint(15, 40), GetWindowPosition(window.GetHandle()));
    window.SetPosition(Core::C2DPoint(20, 30));
    EXPECT_EQ(Core::C2DPoint(20, 30), window.GetPosition());
    EXPECT_EQ(Graphics::C2DSize(200, 150), GetWindowSize(window.GetHandle()));
    EXPECT_EQ(Core::C2DPoint(5, 6), GetWindowPosition(foreign));
    EXPECT_EQ(Graphics::C2DSize(70, 40), GetWindowSize(foreign));

    // opacity: the toolkit window through its object, the foreign one directly
    EXPECT_TRUE(IsWindowOpaque(window.GetHandle()));
    EXPECT_TRUE(IsWindowOpaque(foreign));
    SetWindowOpacityOf(window.GetHandle(), 0.5f);
    SetWindowOpacityOf(foreign, 0.5f);
    EXPECT_EQ(0.5f, window.GetOpacity());
    EXPECT_FALSE(IsWindowOpaque(window.GetHandle()));
    EXPECT_FALSE(IsWindowOpaque(foreign));
    SetWindowOpacityOf(foreign, 1.0f);
    EXPECT_TRUE(IsWindowOpaque(foreign));

    // a window's handle carries its widget view, a foreign window nothing
    EXPECT_TRUE(IsToolkitWidgetHandle(window.GetHandle()));
    EXPECT_FALSE(IsToolkitWidgetHandle(foreign));
    CIsolationWidget child;
    child.SetPosition(Core::C2DPoint(3, 4));
    child.SetSize(Graphics::C2DSize(10, 10));
    ASSERT_TRUE(child.CreateInWindowHandle(window.GetHandle()));
    EXPECT_TRUE(IsToolkitWidgetHandle(child.GetHandle()));
    EXPECT_EQ(window.GetHandle(), GetTopLevelParent(child));
    Core::C2DPoint point(1, 2);
    WidgetClientToScreen(child, point);
    POINT expected = {1, 2};
    ClientToScreen(child.GetHandle(), &expected);
    EXPECT_EQ(Core::C2DPoint(expected.x, expected.y), point);
    EXPECT_EQ(Core::C2DPoint(1, 2), WidgetScreenToClient(child, point));

    struct Case
    {
        int index;
        DWORD color;
    };
    for (const Case& c : {Case{0, GetSysColor(COLOR_WINDOWTEXT)}, Case{1, GetSysColor(COLOR_WINDOW)},
                          Case{2, GetSysColor(COLOR_WINDOW)}, Case{3, 0}, Case{-1, 0}})
        EXPECT_EQ(c.color, GetSystemColor(c.index).ToColorRef()) << c.index;

    const HMENU menu = CreatePopupMenu();
    SetMenuNotifyByPosition(menu);
    MENUINFO info = {};
    info.cbSize = sizeof(info);
    info.fMask = MIM_STYLE;
    GetMenuInfo(menu, &info);
    EXPECT_NE(0u, info.dwStyle & MNS_NOTIFYBYPOS);
    DestroyMenu(menu);
    DestroyWindow(foreign);
}

} // namespace
} // namespace Orvel::GUI
