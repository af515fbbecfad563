#pragma once

#include "Orvel/CoreUtilities/MemMessageLog.h"
#include "Orvel/GUI/MessageBox.h"

namespace Orvel::SkinEngine
{

// Shows one report box: owner window (or null), text, title and icon. The
// default is the toolkit's message box (GUI::ShowMessageBox).
typedef void (*SkinParseReportPresenter)(GUI::NativeWindowHandle owner, const char* text, const char* title,
                                         GUI::EMessageBoxIcon icon);

// Installs the function that shows report boxes, for the whole process; null
// restores the default. Returns the previous one (null for the default).
SkinParseReportPresenter SetSkinParseReportPresenter(SkinParseReportPresenter presenter);

// Shows what a parse logged in one modal box (errors first; warnings and
// information as the switches say) and blocks until it is closed. A log
// without errors (and without warnings when they are not shown) gets the
// information "Skin parsing successful" appended; its box is shown only when
// information is shown.
void ShowSkinParseReport(CoreUtilities::CMemMessageLog& log, GUI::NativeWindowHandle owner, bool showWarnings,
                         bool showInformation);

} // namespace Orvel::SkinEngine
