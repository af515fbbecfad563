#include "Orvel/GUI/Cursor.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace Orvel::GUI
{

CCursorHandle CCursorHandle::FromLoaded(void* native)
{
    CCursorHandle handle;
    if (native)
    {
#ifdef _WIN32
        handle.m_native =
            std::shared_ptr<void>(native, [](void* cursor) { DestroyCursor(static_cast<HCURSOR>(cursor)); });
#else
        handle.m_native = std::shared_ptr<void>(native, [](void*) {});
#endif
    }
    return handle;
}

CCursorHandle CCursorHandle::FromShared(void* native)
{
    CCursorHandle handle;
    if (native)
        handle.m_native = std::shared_ptr<void>(native, [](void*) {});
    return handle;
}

CCursorHandle GetSystemCursor(int index)
{
    if (index < 0 || index >= kSystemCursorCount)
        return CCursorHandle();
#ifdef _WIN32
    static const LPCTSTR ids[kSystemCursorCount] = {
        IDC_ARROW,  IDC_IBEAM,  IDC_WAIT,    IDC_CROSS, IDC_UPARROW, IDC_SIZENWSE,    IDC_SIZENESW,
        IDC_SIZEWE, IDC_SIZENS, IDC_SIZEALL, IDC_NO,    IDC_HAND,    IDC_APPSTARTING, IDC_HELP};
    return CCursorHandle::FromShared(LoadCursor(nullptr, ids[index]));
#else
    return CCursorHandle();
#endif
}

CCursorHandle LoadCursorFile(const char* path)
{
    if (!path || !*path)
        return CCursorHandle();
#ifdef _WIN32
    HANDLE cursor = LoadImageA(nullptr, path, IMAGE_CURSOR, 0, 0, LR_LOADFROMFILE | LR_DEFAULTSIZE);
    return CCursorHandle::FromLoaded(cursor);
#else
    return CCursorHandle();
#endif
}

} // namespace Orvel::GUI
