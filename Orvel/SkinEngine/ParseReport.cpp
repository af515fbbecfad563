/*
 * Turns a parse log into one message box. The counts of errors and warnings pick the wording,
 * title and icon, a helper lists the matching entries as lines, and the box goes to a replaceable
 * presenter or to the toolkit. The presenter is state shared by the whole process.
 */
#include "Orvel/SkinEngine/ParseReport.h"

#include <atomic>

#include "Orvel/Core/CharString.h"

namespace Orvel::SkinEngine
{

namespace
{
// Atomic, so that installing a presenter and showing a report may happen on different threads.
std::atomic<SkinParseReportPresenter> g_presenter{nullptr};

void AppendEntries(Core::CCharString& text, const CoreUtilities::CMemMessageLog& log, uint32_t kind,
                   const char* prefix)
{
    for (const auto& entry : log.GetEntries())
    {
        // An entry above the log's maximum level is left out although the log holds it.
        if (entry.kind != kind || entry.level > log.GetMaxLevel())
            continue;
        text.Append("\n- ");
        text.Append(prefix);
        text.Append(entry.text);
    }
}

// Entries of the selected kinds, in log order.
void AppendSelected(Core::CCharString& text, const CoreUtilities::CMemMessageLog& log, bool errors,
                    bool warnings, bool information, bool prefixes)
{
    for (const auto& entry : log.GetEntries())
    {
        if (entry.level > log.GetMaxLevel())
            continue;
        // Stays null for an entry whose kind is not selected, which doubles as the skip test
        // below.
        const char* prefix = nullptr;
        if (entry.kind == Core::IMessageLog::eError && errors)
            prefix = "error: ";
        else if (entry.kind == Core::IMessageLog::eWarning && warnings)
            prefix = "warning: ";
        else if (entry.kind == Core::IMessageLog::eInformation && information)
            prefix = "info: ";
        if (!prefix)
            continue;
        text.Append("\n- ");
        if (prefixes)
            text.Append(prefix);
        text.Append(entry.text);
    }
}
} // namespace

SkinParseReportPresenter SetSkinParseReportPresenter(SkinParseReportPresenter presenter)
{
    return g_presenter.exchange(presenter);
}

void ShowSkinParseReport(CoreUtilities::CMemMessageLog& log, GUI::NativeWindowHandle owner, bool showWarnings,
                         bool showInformation)
{
    Core::CCharString text;
    const char* title = nullptr;
    GUI::EMessageBoxIcon icon = GUI::EMessageBoxIcon::eInformation;
    if (log.GetMessageCount(Core::IMessageLog::eError) > 0)
    {
        text.Assign("There were errors while parsing the skin:");
        AppendSelected(text, log, true, showWarnings, showInformation, true);
        title = "Skin Parsing Error";
        icon = GUI::EMessageBoxIcon::eError;
    }
    else if (log.GetMessageCount(Core::IMessageLog::eWarning) > 0 && showWarnings)
    {
        text.Assign("There were warnings while parsing the skin:");
        AppendSelected(text, log, false, true, showInformation, true);
        title = "Skin Parsing Warning";
        icon = GUI::EMessageBoxIcon::eWarning;
    }
    else
    {
        // Also reached with warnings that are switched off. The message is logged before the list
        // is built, so the box can show it as well.
        log.LogMessage(Core::IMessageLog::eInformation, "Skin parsing successful", 0);
        if (!showInformation)
            return;
        text.Assign("Information logged during skin parsing:");
        AppendEntries(text, log, Core::IMessageLog::eInformation, "");
        title = "Skin Parsing Info";
        icon = GUI::EMessageBoxIcon::eInformation;
    }
    // Loaded once, so the null test and the call see the same pointer even if another thread swaps
    // it in between.
    const SkinParseReportPresenter presenter = g_presenter.load();
    if (presenter)
        presenter(owner, text.GetText(), title, icon);
    else
        GUI::ShowMessageBox(owner, text.GetText(), title, icon);
}

} // namespace Orvel::SkinEngine
