#pragma once

#include "Orvel/GUI/Targets.h"
#include "Orvel/GUI/WindowBase_win32.h"
#include "Orvel/Graphics/GraphicsTypes.h"

namespace Orvel::GUI
{

class ILightWidget;

// The toolkit's top-level window: creation on the dialog or frame class, the
// dispatch of messages to its events and keyboard targets, Tab navigation,
// the modal loop and centring over the owner.
class CWindow : public CWindowBase, public virtual ICreatableWindow
{
public:
    CWindow();
    ~CWindow() override;

    void HandleMessage(INativeEvent& event) override;

    // IChildCreate: the window is created with the parent's handle as owner.
    bool CreateOverLightWidget(ILightWidget* lightWidget) override;
    bool CreateInWindow(IWindow* window) override;
    bool CreateInWidget(IWidget* parent) override;
    // ICreatableWindow
    bool Create(HWND parent) override = 0;
    virtual IWidgetEventsTarget* GetEventsTarget() { return &m_eventsTarget; }
    virtual IKeyboardTarget* GetKeyboardTarget() { return &m_keyboardTarget; }

    // Creates the native window on "<module>::_Orvel_GUI_DialogWindowClass64_"
    // (button-face background) / "<module>::_Orvel_GUI_FrameWindowClass_"
    // (window background), owned by the parent; a window that exists is
    // destroyed first. True when the window was created.
    bool CreateDialogWindow(HWND parent);
    bool CreateFrameWindow(HWND parent, DWORD extendedStyle);

    // Moves the focus to the next enabled tab stop among the focused window's
    // siblings (Shift: the previous one), wrapping around.
    void FocusNextTabStop();
    // Disables the owner, dispatches the thread's messages until the native
    // window is destroyed (or the object deleted), then restores the owner's
    // enabled state and focuses it.
    void RunModalLoop();
    // Centres the window over its owner (over the screen without one), with
    // non-negative coordinates.
    void CenterOnOwner();

    // The class procedure: attaches the object on WM_CREATE.
    static LRESULT CALLBACK InitialWindowProc(HWND handle, UINT message, WPARAM wParam, LPARAM lParam);

    static constexpr const char* kDialogClassSuffix = "::_Orvel_GUI_DialogWindowClass64_";
    static constexpr const char* kFrameClassSuffix = "::_Orvel_GUI_FrameWindowClass_";

private:
    bool CreateOnClass(const char* suffix, int background, HWND parent, DWORD extendedStyle);

    CNativeWidgetEventsHandler m_eventsTarget;
    CNativeKeyboardTarget m_keyboardTarget;
};

// The simplest concrete window: a frame window without extended style.
class CFrameWindow : public CWindow
{
public:
    CFrameWindow() = default;
    ~CFrameWindow() override {}
    bool Create(HWND parent) override { return CreateFrameWindow(parent, 0); }
};

// Window functions of the toolkit.
HWND GetTopLevelParent(IWidget& widget);
bool IsToolkitWidgetHandle(HWND handle);
Core::C2DPoint& WidgetClientToScreen(IWidget& widget, Core::C2DPoint& point);
Core::C2DPoint& WidgetScreenToClient(IWidget& widget, Core::C2DPoint& point);
// A toolkit window is opaque when it is not translucent; another window when
// it is not layered.
bool IsWindowOpaque(HWND handle);
void SetWindowOpacityOf(HWND handle, float opacity);
void SetCursorIfChanged(HCURSOR cursor);
// 0: window text, 1 and 2: window background, other indexes: black.
Graphics::CRGBColor GetSystemColor(int index);
Core::C2DPoint GetWindowPosition(HWND handle);
Graphics::C2DSize GetWindowSize(HWND handle);
Core::C2DPoint GetCursorPosition();
void SetMenuNotifyByPosition(HMENU menu);

} // namespace Orvel::GUI
