#pragma once

#include "Orvel/GUI/DeferredDeletion.h"
#include "Orvel/GUI/Widget_win32.h"

namespace Orvel::GUI
{

// Something bound to a window it did not create.
class IObjectAdapter
{
public:
    // Detaches from the adapted window: its own procedure and state come back.
    virtual void Release() = 0;
    virtual ~IObjectAdapter() {}
};

// The IWidget face of a window that the toolkit's widgets did not create (a
// host's window, a top-level window, a system control). It lives from the
// first WidgetFromHandle of its window until the window's WM_NCDESTROY (it
// then deletes itself once no message of it is being handled any more) or
// process exit (detached). Callers never delete it.
class CWidgetAdapter : public CWidgetBase, public virtual IObjectAdapter
{
public:
    // The toolkit widget of the window, else its adapter (made on first use);
    // null when the handle is not a window.
    static IWidget* WidgetFromHandle(HWND window);
    // The number of living adapters.
    static int GetAdapterCount();

    void Release() override;
    System::IThreadInvoker& GetThreadInvoker() override { return m_ownInvoker; }
    bool IsTranslucent() override { return false; }
    void HandleNativeMessage(INativeEvent& event) override;

private:
    explicit CWidgetAdapter(HWND window);
    ~CWidgetAdapter() override;
    friend class CAdapterRegistry;

    CWin32ThreadInvoker m_ownInvoker;
    // released once the adapted window has gone; deleted after its last nested message
    CDeferredDeletion m_deletion;
};

// The container of the plug-in editor: a plain child window.
class CIsolationWidget : public CWidget
{
public:
    CIsolationWidget() = default;
    ~CIsolationWidget() override {}
    bool CreateInWidget(IWidget* parent) override;
    bool CreateInWindowHandle(HWND parent);
};

// The base of the skinned editor window: a child that clips its children;
// derived classes give graphics and input.
class CCustomWidget : public CWidget
{
public:
    CCustomWidget() = default;
    ~CCustomWidget() override {}
    bool CreateInWidget(IWidget* parent) override;
    // Before creation: whether the window class reports double clicks.
    void SetDoubleClicks(bool doubleClicks) { m_doubleClicks = doubleClicks; }
    bool HasDoubleClicks() const { return m_doubleClicks; }

private:
    bool m_doubleClicks = false;
};

// Moves the widget's window under another parent window.
bool AttachToParentWindow(IWidget& widget, HWND parent);

} // namespace Orvel::GUI
