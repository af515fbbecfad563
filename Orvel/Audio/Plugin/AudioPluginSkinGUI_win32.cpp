#include "Orvel/Audio/Plugin/AudioPluginSkinGUI.h"

#include "Orvel/System/ModuleInfo.h"

#include <windows.h>

#include <cstdio>

namespace Orvel::Audio::Plugin
{

namespace
{

HINSTANCE EditorModule()
{
    static const System::CModuleInfo module;
    return static_cast<HINSTANCE>(module.GetHandle());
}

// The editor window's procedure: the window keeps a pointer to the editor's
// handle and clears it when it is destroyed (by Close or with its parent).
LRESULT CALLBACK EditorWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NCCREATE)
    {
        const CREATESTRUCTA* creation = reinterpret_cast<const CREATESTRUCTA*>(lParam);
        SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(creation->lpCreateParams));
    }
    else if (message == WM_NCDESTROY)
    {
        void** handle = reinterpret_cast<void**>(GetWindowLongPtrA(window, GWLP_USERDATA));
        SetWindowLongPtrA(window, GWLP_USERDATA, 0);
        if (handle != nullptr && *handle == window)
            *handle = nullptr;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

// The editor window's class, named after the module's base address so that two
// copies of the plug-in in one process keep their own classes. Registered before
// every window is made; a repeated registration fails harmlessly.
const char* RegisterEditorClass()
{
    static char name[64] = {};
    if (name[0] == '\0')
        std::snprintf(name, sizeof(name), "%p::_OrvelPluginEditorWindowClass64_",
                      static_cast<void*>(EditorModule()));
    WNDCLASSEXA windowClass = {};
    windowClass.cbSize = sizeof(windowClass);
    windowClass.lpfnWndProc = EditorWindowProc;
    windowClass.hInstance = EditorModule();
    windowClass.hCursor = LoadCursor(nullptr, IDC_ARROW);
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_BTNFACE + 1));
    windowClass.lpszClassName = name;
    RegisterClassExA(&windowClass);
    return name;
}

} // namespace

CAudioPluginSkinGUI::CAudioPluginSkinGUI() = default;

CAudioPluginSkinGUI::~CAudioPluginSkinGUI()
{
    Close();
}

bool CAudioPluginSkinGUI::Open(void* parentWindow, const Core::C2DRectangle& rect)
{
    Close();
    HWND parent = static_cast<HWND>(parentWindow);
    if (parent == nullptr || !IsWindow(parent))
        return false;
    const char* className = RegisterEditorClass();
    HWND created = CreateWindowExA(0, className, "", WS_CHILD | WS_CLIPCHILDREN | WS_CLIPSIBLINGS, rect.x,
                                   rect.y, rect.width, rect.height, parent, nullptr, EditorModule(), &window);
    window = created;
    return created != nullptr;
}

void CAudioPluginSkinGUI::Close()
{
    // a window destroyed with its parent has cleared the handle already
    if (window != nullptr)
        DestroyWindow(static_cast<HWND>(window));
    window = nullptr;
}

void CAudioPluginSkinGUI::Show(bool visible)
{
    if (window != nullptr)
        ShowWindow(static_cast<HWND>(window), visible ? SW_SHOW : SW_HIDE);
}

void CAudioPluginSkinGUI::Move(const Core::C2DRectangle& rect)
{
    if (window != nullptr)
        MoveWindow(static_cast<HWND>(window), rect.x, rect.y, rect.width, rect.height, TRUE);
}

} // namespace Orvel::Audio::Plugin
