#pragma once

#include "Orvel/GUI/IObject.h"
#include "Orvel/GUI/IWidget.h"
#include "Orvel/GUI/NativeTypes.h"

namespace Orvel::GUI
{

class CDefaultButtonManager;

// A top-level window of the toolkit.
class IWindow : public virtual IObject, public virtual ISystemObject
{
public:
    // Null before creation and after destruction.
    virtual HWND GetHandle() = 0;
    // Places the window above every window that is not topmost.
    virtual void MakeTopMost() = 0;
    virtual void SetTitle(const char* title) = 0;
    // The window text when the window exists, else the stored title; never null.
    virtual const char* GetTitle() = 0;
    // The content widget, else the widget view of the window's own handle.
    virtual IWidget* GetWidget() = 0;
    // Makes the widget the window's content (re-parented into the window,
    // the client area fitted to it); an owned widget is deleted with the
    // window or when replaced.
    virtual void SetContent(IWidget* widget, bool owned) = 0;
    virtual CDefaultButtonManager& GetDefaultButtonManager() = 0;
    // While set, Escape in the window or its children destroys the native window.
    virtual void SetCloseOnEscape(bool close) = 0;
    ~IWindow() override {}
};

// A window that can create its native window with a given owner.
class ICreatableWindow : public virtual IWindow, public virtual IChildCreate
{
public:
    virtual bool Create(HWND parent) = 0;
    ~ICreatableWindow() override {}
};

} // namespace Orvel::GUI
