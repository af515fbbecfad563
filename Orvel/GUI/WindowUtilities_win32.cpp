#include "Orvel/GUI/WindowUtilities_win32.h"

#include <cstdio>
#include <cstring>

#include "Orvel/Core/AutoLock.h"
#include "Orvel/GUI/IWidget.h"
#include "Orvel/GUI/Widget_win32.h"
#include "Orvel/System/ActivationContext_win32.h"

namespace Orvel::GUI
{

HMODULE GetToolkitModule()
{
    return System::CActivationContext::GetCodeModule();
}

Core::CCharString GetModuleClassName(const char* suffix)
{
    char prefix[64];
    std::snprintf(prefix, sizeof prefix, "%p", static_cast<void*>(GetToolkitModule()));
    Core::CCharString name(prefix);
    name.Append(suffix ? suffix : "");
    return name;
}

bool SetWindowObject(HWND window, const char* property, void* object)
{
    if (!window || !property)
        return false;
    if (HANDLE previous = RemovePropA(window, property))
        GlobalFree(previous);
    if (!object)
        return true;
    HGLOBAL block = GlobalAlloc(GMEM_ZEROINIT, 8);
    if (!block)
        return false;
    void* memory = GlobalLock(block);
    if (!memory)
    {
        GlobalFree(block);
        return false;
    }
    std::memcpy(memory, &object, sizeof object);
    GlobalUnlock(block);
    if (!SetPropA(window, property, block))
    {
        GlobalFree(block);
        return false;
    }
    return true;
}

void* GetWindowObject(HWND window, const char* property)
{
    if (!window || !property || !IsWindow(window))
        return nullptr;
    HANDLE block = GetPropA(window, property);
    if (!block)
        return nullptr;
    void* memory = GlobalLock(block);
    if (!memory)
        return nullptr;
    void* object = nullptr;
    std::memcpy(&object, memory, sizeof object);
    GlobalUnlock(block);
    return object;
}

CWin32WindowClassManager& CWin32WindowClassManager::GetInstance()
{
    static CWin32WindowClassManager instance;
    return instance;
}

CWin32WindowClassManager::~CWin32WindowClassManager()
{
    // Runs at process exit, possibly after the module's activation context
    // has gone: unregistering needs no context.
    Core::CAutoLock lock(m_lock);
    for (const auto& entry : m_classes)
        UnregisterClassA(entry.first.c_str(), entry.second);
    m_classes.clear();
}

bool CWin32WindowClassManager::RegisterClass(const WNDCLASSA& windowClass)
{
    ATOM atom = 0;
    {
        System::CActivationScope scope;
        atom = RegisterClassA(&windowClass);
    }
    if (atom)
        return Record(windowClass.lpszClassName, windowClass.hInstance, true);
    WNDCLASSA existing = {};
    return GetClassInfoA(windowClass.hInstance, windowClass.lpszClassName, &existing) != 0;
}

bool CWin32WindowClassManager::Record(const char* name, HINSTANCE module, bool flag)
{
    Core::CAutoLock lock(m_lock);
    m_classes.emplace_back(name ? name : "", module);
    return flag;
}

int CWin32WindowClassManager::GetRecordCount(const char* name) const
{
    Core::CAutoLock lock(m_lock);
    int count = 0;
    for (const auto& entry : m_classes)
        count += entry.first == (name ? name : "") ? 1 : 0;
    return count;
}

void SetWindowOpacity(HWND window, float opacity)
{
    if (!window)
        return;
    // a NaN opacity leaves the window opaque
    const float scaled = opacity == opacity ? opacity * 255.0f : 255.0f;
    const int alpha = scaled >= 255.0f ? 255 : (scaled > 0.0f ? int(scaled) : 0);
    const LONG_PTR style = GetWindowLongPtrA(window, GWL_EXSTYLE);
    if (alpha >= 255)
    {
        SetWindowLongPtrA(window, GWL_EXSTYLE, style & ~LONG_PTR(WS_EX_LAYERED));
        return;
    }
    SetWindowLongPtrA(window, GWL_EXSTYLE, style | WS_EX_LAYERED);
    SetLayeredWindowAttributes(window, 0, BYTE(alpha), LWA_ALPHA);
}

Core::CCharString GetWindowTextString(HWND window)
{
    const int length = window ? GetWindowTextLengthA(window) : 0;
    if (length <= 0)
        return Core::CCharString("");
    std::string text(std::size_t(length) + 1, '\0');
    GetWindowTextA(window, text.data(), length + 1);
    return Core::CCharString(text.c_str());
}

bool IsChildWindow(HWND window)
{
    return window && (GetWindowLongPtrA(window, GWL_STYLE) & WS_CHILD) != 0;
}

Core::C2DRectangle GetClientRectangle(HWND window)
{
    RECT client = {};
    GetClientRect(window, &client);
    if (!IsChildWindow(window))
        return Core::C2DRectangle(0, 0, client.right - client.left, client.bottom - client.top);
    RECT outer = {};
    GetWindowRect(window, &outer);
    POINT origin = {0, 0};
    ClientToScreen(window, &origin);
    return Core::C2DRectangle(origin.x - outer.left, origin.y - outer.top, client.right - client.left,
                              client.bottom - client.top);
}

Graphics::C2DSize GetWindowSizeForWidget(HWND window)
{
    RECT rect = {};
    if (IsChildWindow(window))
        GetWindowRect(window, &rect);
    else
        GetClientRect(window, &rect);
    return Graphics::C2DSize(rect.right - rect.left, rect.bottom - rect.top);
}

void ResizeWindow(HWND window, const Graphics::C2DSize& size)
{
    if (!window)
        return;
    int width = size.width, height = size.height;
    if (!IsChildWindow(window))
    {
        RECT rect = {0, 0, size.width, size.height};
        const DWORD style = DWORD(GetWindowLongPtrA(window, GWL_STYLE));
        const DWORD exStyle = DWORD(GetWindowLongPtrA(window, GWL_EXSTYLE));
        AdjustWindowRectEx(&rect, style, GetMenu(window) != nullptr, exStyle);
        width = rect.right - rect.left;
        height = rect.bottom - rect.top;
    }
    SetWindowPos(window, nullptr, 0, 0, width, height,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOOWNERZORDER);
}

bool IsInActiveWindow(IWidget& widget)
{
    HWND window = widget.GetHandle();
    if (!window)
        return false;
    while (window && IsChildWindow(window))
        window = GetParent(window);
    return window && window == GetActiveWindow();
}

void InvalidateTranslucentSiblings(IWidget& widget, const Core::C2DRectangle& rectangle)
{
    HWND window = widget.GetHandle();
    if (!window)
        return;
    const Core::C2DPoint screen = widget.GetScreenPosition();
    const RECT area = {screen.x + rectangle.x, screen.y + rectangle.y,
                       screen.x + rectangle.x + rectangle.width, screen.y + rectangle.y + rectangle.height};
    for (HWND sibling = GetWindow(window, GW_HWNDPREV); sibling; sibling = GetWindow(sibling, GW_HWNDPREV))
    {
        if (!IsWindowVisible(sibling))
            continue;
        IWidget* other = CWidgetBase::FromHandle(sibling);
        if (!other)
            continue;
        RECT outer = {}, common = {};
        GetWindowRect(sibling, &outer);
        if (!IntersectRect(&common, &outer, &area) || !other->IsTranslucent())
            continue;
        const Core::C2DPoint origin = other->GetScreenPosition();
        other->InvalidateArea(Core::C2DRectangle(common.left - origin.x, common.top - origin.y,
                                                 common.right - common.left, common.bottom - common.top),
                              false);
    }
}

} // namespace Orvel::GUI
