/*
 * Puts the editor's message boxes, file dialogs, pop-up menu and shell calls on top of the Win32
 * API. Open and save requests differ only in the dialog object they create; both then go through
 * ShowFileDialog, which sets the dialog up, runs it and hands back the path. A menu description is
 * turned into native items by FillEditorMenu, which calls itself for sub-menus, before the menu is
 * tracked at the cursor. One function-local static object serves every caller and keeps no state
 * between calls.
 */
#include "Orvel/Audio/Plugin/AudioPluginEditorUI_win32.h"

#include <windows.h>

#include <io.h>
#include <shellapi.h>

#include "Orvel/GUI/FileDialog_win32.h"

namespace Orvel::Audio::Plugin
{

namespace
{

bool ShowFileDialog(GUI::Dialogs::CFileDialog& dialog, void* owner, const SEditorFileDialog& settings,
                    Core::CCharString& path)
{
    dialog.SetTitle(settings.title);
    dialog.AddFilter(settings.filterDescription, settings.filterExtension);
    if (settings.defaultExtension && *settings.defaultExtension)
        dialog.defaultExtension.Assign(settings.defaultExtension);
    if (settings.initialFile && *settings.initialFile)
        dialog.SetFileName(settings.initialFile);
    char* chosen = nullptr;
    // The dialog hands over a new[] buffer that this function must free on both paths; delete[] on
    // a null pointer does nothing, so the cancelled case needs no test of its own.
    if (!dialog.Show(static_cast<HWND>(owner), chosen) || !chosen)
    {
        delete[] chosen;
        return false;
    }
    path.Assign(chosen);
    delete[] chosen;
    return !path.IsEmpty();
}

// The system's message boxes, file dialogs, pop-up menu and shell.
class CWin32EditorUI : public virtual IAudioPluginEditorUI
{
public:
    void ShowMessage(void* owner, const char* text, const char* title, EIcon icon) override
    {
        MessageBoxA(static_cast<HWND>(owner), text ? text : "", title ? title : "",
                    icon == eIconError ? MB_ICONERROR : MB_ICONINFORMATION);
    }
    bool ChooseOpenFile(void* owner, const SEditorFileDialog& settings, Core::CCharString& path) override
    {
        GUI::Dialogs::CFileOpenDialog dialog;
        return ShowFileDialog(dialog, owner, settings, path);
    }
    bool ChooseSaveFile(void* owner, const SEditorFileDialog& settings, Core::CCharString& path) override
    {
        GUI::Dialogs::CFileSaveDialog dialog;
        return ShowFileDialog(dialog, owner, settings, path);
    }
    void TrackMenu(void* owner, const std::vector<SEditorMenuItem>& items) override
    {
        GUI::CPopupMenu menu;
        FillEditorMenu(menu, items);
        POINT point = {0, 0};
        GetCursorPos(&point);
        menu.Track(static_cast<HWND>(owner), point);
    }
    bool OpenWithShell(const char* target) override
    {
        // An empty target would open the current folder.
        if (!target || !*target)
            return false;
        const HINSTANCE result = ShellExecuteA(nullptr, "open", target, nullptr, nullptr, SW_SHOWNORMAL);
        // ShellExecute returns a status disguised as an instance handle: values above 32 mean
        // success, the rest are error codes.
        return reinterpret_cast<INT_PTR>(result) > 32;
    }
    bool FileExists(const char* path) override { return path && *path && _access(path, 0) == 0; }
};

} // namespace

// The menu should be empty on entry, because positions are counted from 0 here.
bool FillEditorMenu(GUI::IMenu& menu, const std::vector<SEditorMenuItem>& items)
{
    bool result = true;
    uint32_t position = 0;
    for (const SEditorMenuItem& item : items)
    {
        bool added = false;
        switch (item.kind)
        {
        case SEditorMenuItem::eAction:
            // A null action is not inserted and makes the result false, but the remaining items
            // are still added.
            added = item.action && menu.AddItem(item.action, 0);
            if (added && item.checked)
                menu.SetItemChecked(position, true);
            break;
        case SEditorMenuItem::eSeparator:
            added = menu.AddSeparator();
            break;
        case SEditorMenuItem::eSubMenu:
        {
            auto* subMenu = new GUI::CMenu();
            // The recursive call stands left of && so that the sub-menu is filled even after an
            // earlier item has failed.
            result = FillEditorMenu(*subMenu, item.items) && result;
            added = menu.AddSubMenu(subMenu, 1);
            break;
        }
        }
        // Only inserted items advance the position, so a check mark lands on the right entry. With
        // a null action, a separator and a checked action, the separator takes position 0 and the
        // check mark goes to position 1.
        if (added)
            ++position;
        result = added && result;
    }
    return result;
}

IAudioPluginEditorUI& GetDefaultEditorUI()
{
    static CWin32EditorUI ui;
    return ui;
}

} // namespace Orvel::Audio::Plugin
