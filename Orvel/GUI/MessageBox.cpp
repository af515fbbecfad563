/*
 * Tells the user something in a blocking message box on Windows, or as a tagged title and text on
 * the standard error stream elsewhere.
 */
#include "Orvel/GUI/MessageBox.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <cstdio>
#endif

namespace Orvel::GUI
{

void ShowMessageBox(NativeWindowHandle owner, const char* text, const char* title, EMessageBoxIcon icon)
{
#ifdef _WIN32
    UINT style = MB_OK;
    switch (icon)
    {
    case EMessageBoxIcon::eError:
        style |= MB_ICONERROR;
        break;
    case EMessageBoxIcon::eWarning:
        style |= MB_ICONWARNING;
        break;
    case EMessageBoxIcon::eInformation:
        style |= MB_ICONINFORMATION;
        break;
    }
    // Null strings are replaced because MessageBoxA shows its own default caption for a null
    // title.
    MessageBoxA(static_cast<HWND>(owner), text ? text : "", title ? title : "", style);
#else
    (void)owner;
    const char* kind = icon == EMessageBoxIcon::eError     ? "error"
                       : icon == EMessageBoxIcon::eWarning ? "warning"
                                                           : "information";
    // Passing null to %s is undefined, hence the same replacement here.
    std::fprintf(stderr, "[%s] %s\n%s\n", kind, title ? title : "", text ? text : "");
    std::fflush(stderr);
#endif
}

} // namespace Orvel::GUI
