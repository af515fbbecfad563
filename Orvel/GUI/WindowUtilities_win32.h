#pragma once

#include <string>
#include <utility>
#include <vector>

#include "Orvel/Core/2DPoint.h"
#include "Orvel/Core/2DRectangle.h"
#include "Orvel/Core/CharString.h"
#include "Orvel/GUI/NativeTypes.h"
#include "Orvel/Graphics/GraphicsTypes.h"
#include "Orvel/System/CriticalSection.h"

namespace Orvel::GUI
{

class IWidget;

// The module that holds the toolkit's code.
HMODULE GetToolkitModule();
// A window class name of the toolkit: the module handle printed with "%p",
// then the suffix.
Core::CCharString GetModuleClassName(const char* suffix);

// The property that binds a toolkit object to its window: an 8-byte global
// memory block holding the object pointer. A null object removes the
// property and frees its block; setting it again frees the previous block.
bool SetWindowObject(HWND window, const char* property, void* object);
// Null unless the handle is a window carrying the property.
void* GetWindowObject(HWND window, const char* property);

// The process-wide record of the window classes the toolkit registered;
// every recorded class is unregistered at process exit.
class CWin32WindowClassManager
{
public:
    static CWin32WindowClassManager& GetInstance();
    ~CWin32WindowClassManager();
    CWin32WindowClassManager(const CWin32WindowClassManager&) = delete;
    CWin32WindowClassManager& operator=(const CWin32WindowClassManager&) = delete;

    // Registers the class inside the module's activation context and records
    // a registration that succeeded. True when the class can be used (it was
    // registered now or existed already).
    bool RegisterClass(const WNDCLASSA& windowClass);
    // Records a class (name and module); returns the flag.
    bool Record(const char* name, HINSTANCE module, bool flag);
    // How many times the name is recorded.
    int GetRecordCount(const char* name) const;

private:
    CWin32WindowClassManager() = default;
    mutable System::CCriticalSection m_lock;
    std::vector<std::pair<std::string, HINSTANCE>> m_classes;
};

// alpha = opacity x 255 truncated; 255 or more removes WS_EX_LAYERED,
// otherwise the window becomes layered with that alpha.
void SetWindowOpacity(HWND window, float opacity);
// The window's text.
Core::CCharString GetWindowTextString(HWND window);
// A child window: the offset of its client area in its own rectangle and the
// client size; another window: (0, 0) and the client size.
Core::C2DRectangle GetClientRectangle(HWND window);
// A window that is not a child gets a client area of the size, a child the
// size itself; no move, no z-order change, no activation.
void ResizeWindow(HWND window, const Graphics::C2DSize& size);
// The window's size: the whole window for a child, the client area otherwise.
Graphics::C2DSize GetWindowSizeForWidget(HWND window);
bool IsChildWindow(HWND window);

// Whether the top-level window above the widget is the active window; false
// without window.
bool IsInActiveWindow(IWidget& widget);
// The rectangle, in the widget's coordinates, is invalidated in every visible
// translucent toolkit sibling above the widget that it overlaps.
void InvalidateTranslucentSiblings(IWidget& widget, const Core::C2DRectangle& rectangle);

} // namespace Orvel::GUI
