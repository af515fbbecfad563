#pragma once

namespace Orvel::GUI
{

// The native handle of a window (an HWND on Windows).
typedef void* NativeWindowHandle;

enum class EMessageBoxIcon
{
    eError,
    eWarning,
    eInformation
};

// Shows a modal message box with a single OK button, owned by 'owner' (none
// when null), and returns when it is closed. Outside Windows, where there are
// no message boxes, the title and the text are written to the standard error
// stream instead.
void ShowMessageBox(NativeWindowHandle owner, const char* text, const char* title, EMessageBoxIcon icon);

} // namespace Orvel::GUI
