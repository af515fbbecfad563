#include "Orvel/GUI/FileDialog_win32.h"

#include <gtest/gtest.h>

#include "Orvel/GUI/IWidget.h"

#include <cstring>
#include <memory>
#include <string>

using Orvel::GUI::Dialogs::CFileDialog;
using Orvel::GUI::Dialogs::CFileOpenDialog;
using Orvel::GUI::Dialogs::CFileSaveDialog;

namespace
{

// What a dialog was given, copied while the record's buffers live.
struct CSeenRecord
{
    DWORD size = 0;
    HWND owner = nullptr;
    DWORD flags = 0;
    DWORD filterIndex = 0;
    DWORD maxFile = 0;
    DWORD maxFileTitle = 0;
    bool hasFileTitleBuffer = false;
    std::string file;
    bool hasInitialDir = false;
    std::string initialDir;
    bool hasTitle = false;
    std::string title;
    bool hasDefExt = false;
    std::string defExt;
    bool hasFilter = false;
    std::string filter; // up to and including the two closing NULs
};

// The open dialog's settings and record, with the system call replaced: it
// records what it was given and answers with a scripted path (or cancels).
template <class TDialog> class TScriptedDialog : public TDialog
{
public:
    CSeenRecord seen;
    const char* answer = nullptr; // null: cancel

protected:
    BOOL Run(OPENFILENAMEA* r) override
    {
        seen.size = r->lStructSize;
        seen.owner = r->hwndOwner;
        seen.flags = r->Flags;
        seen.filterIndex = r->nFilterIndex;
        seen.maxFile = r->nMaxFile;
        seen.maxFileTitle = r->nMaxFileTitle;
        seen.hasFileTitleBuffer = r->lpstrFileTitle != nullptr && r->lpstrFileTitle[0] == '\0';
        seen.file = r->lpstrFile;
        seen.hasInitialDir = r->lpstrInitialDir != nullptr;
        seen.initialDir = r->lpstrInitialDir ? r->lpstrInitialDir : "";
        seen.hasTitle = r->lpstrTitle != nullptr;
        seen.title = r->lpstrTitle ? r->lpstrTitle : "";
        seen.hasDefExt = r->lpstrDefExt != nullptr;
        seen.defExt = r->lpstrDefExt ? r->lpstrDefExt : "";
        seen.hasFilter = r->lpstrFilter != nullptr;
        if (r->lpstrFilter)
        {
            const char* p = r->lpstrFilter;
            while (p[0] != '\0' || p[1] != '\0')
                ++p;
            // the last pattern's NUL, then the two closing NULs
            seen.filter.assign(r->lpstrFilter, size_t(p - r->lpstrFilter) + 3);
        }
        if (!answer)
            return FALSE;
        std::strcpy(r->lpstrFile, answer);
        return TRUE;
    }
};

std::string Shown(CFileDialog& dialog, bool* ok = nullptr)
{
    char* path = nullptr;
    const bool result = dialog.Show(static_cast<HWND>(nullptr), path);
    if (ok)
        *ok = result;
    std::unique_ptr<char[]> owned(path);
    return path ? std::string(path) : std::string("<null>");
}

} // namespace

TEST(FileDialog, DefaultRecordOfBothDialogs)
{
    struct Row
    {
        const char* name;
        std::unique_ptr<CFileDialog> dialog;
        DWORD flags;
    };
    auto open = std::make_unique<TScriptedDialog<CFileOpenDialog>>();
    auto save = std::make_unique<TScriptedDialog<CFileSaveDialog>>();
    const CSeenRecord* seen[] = {&open->seen, &save->seen};
    Row rows[] = {
        {"open", std::move(open), DWORD(OFN_HIDEREADONLY | OFN_FILEMUSTEXIST)},
        // a save dialog accepts a name that does not exist yet
        {"save", std::move(save), DWORD(OFN_HIDEREADONLY)},
    };
    for (size_t i = 0; i < 2; ++i)
    {
        SCOPED_TRACE(rows[i].name);
        bool ok = true;
        EXPECT_EQ("<null>", Shown(*rows[i].dialog, &ok));
        EXPECT_FALSE(ok);
        const CSeenRecord& r = *seen[i];
        EXPECT_EQ(136u, r.size);
        EXPECT_EQ(nullptr, r.owner);
        EXPECT_EQ(rows[i].flags, r.flags);
        EXPECT_EQ(1u, r.filterIndex);
        EXPECT_EQ(520u, r.maxFile);
        EXPECT_EQ(520u, r.maxFileTitle);
        EXPECT_TRUE(r.hasFileTitleBuffer);
        EXPECT_EQ("", r.file);
        EXPECT_FALSE(r.hasInitialDir);
        EXPECT_FALSE(r.hasTitle);
        EXPECT_FALSE(r.hasDefExt);
        EXPECT_FALSE(r.hasFilter);
    }
}

TEST(FileDialog, SettingsReachTheRecord)
{
    TScriptedDialog<CFileOpenDialog> dialog;
    dialog.AddFilter("Presets Files (*.preset)", "preset");
    dialog.AddFilter("Anything", nullptr);
    dialog.AddFilter("Empty", "");
    dialog.filterIndex = 2;
    dialog.initialFolder = "C:\\Presets";
    dialog.defaultExtension = "preset";
    dialog.SetTitle("Load Preset");
    dialog.SetFileName("C:/presets//a/b.preset");
    dialog.addToRecent = false;
    dialog.showReadOnly = true;
    dialog.fileMustExist = false;
    Shown(dialog);
    const CSeenRecord& r = dialog.seen;
    const char expectedFilter[] = "Presets Files (*.preset)\0*.preset\0Anything\0*.\0Empty\0*.\0\0";
    EXPECT_EQ(std::string(expectedFilter, sizeof(expectedFilter)), r.filter);
    EXPECT_EQ(3u, r.filterIndex);
    EXPECT_EQ("C:\\Presets", r.initialDir);
    EXPECT_EQ("preset", r.defExt);
    EXPECT_EQ("Load Preset", r.title);
    EXPECT_EQ("C:\\presets\\a\\b.preset", r.file);
    EXPECT_EQ(DWORD(OFN_DONTADDTORECENT), r.flags);

    // the title only with its flag; an empty title is still a title
    dialog.SetTitle(nullptr);
    Shown(dialog);
    EXPECT_FALSE(dialog.seen.hasTitle);
    dialog.title = "";
    dialog.hasTitle = true;
    Shown(dialog);
    EXPECT_TRUE(dialog.seen.hasTitle);
    EXPECT_EQ("", dialog.seen.title);
    dialog.SetFileName(nullptr);
    Shown(dialog);
    EXPECT_EQ("", dialog.seen.file);
}

TEST(FileDialog, ALongFileNameIsCutToTheBuffer)
{
    TScriptedDialog<CFileSaveDialog> dialog;
    dialog.SetFileName(std::string(700, 'a').c_str());
    Shown(dialog);
    EXPECT_EQ(std::string(519, 'a'), dialog.seen.file);
}

TEST(FileDialog, TheChosenPathIsANewCopyAndACancelGivesNothing)
{
    TScriptedDialog<CFileSaveDialog> dialog;
    dialog.answer = "C:\\Presets\\mine.preset";
    bool ok = false;
    EXPECT_EQ("C:\\Presets\\mine.preset", Shown(dialog, &ok));
    EXPECT_TRUE(ok);
    // the settings are kept: a second show gives the same record
    dialog.answer = nullptr;
    EXPECT_EQ("<null>", Shown(dialog, &ok));
    EXPECT_FALSE(ok);
}

TEST(FileDialog, TheOwnerHandleReachesTheRecord)
{
    HWND owner =
        CreateWindowExA(0, "STATIC", "owner", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(nullptr, owner);
    TScriptedDialog<CFileOpenDialog> dialog;
    char* path = reinterpret_cast<char*>(1);
    EXPECT_FALSE(dialog.Show(owner, path));
    EXPECT_EQ(nullptr, path);
    EXPECT_EQ(owner, dialog.seen.owner);
    EXPECT_FALSE(dialog.Show(static_cast<Orvel::GUI::IWidget*>(nullptr), path));
    EXPECT_EQ(nullptr, dialog.seen.owner);
    DestroyWindow(owner);
}

// ---- the system's dialogs, answered by a timer of the test's thread ---------

namespace
{

// The script: on each tick, the first dialog window of the thread gets the
// name typed (when there is one) and OK, or Cancel.
struct CDialogScript
{
    const char* typed = nullptr;
    int ticks = 0;
    bool answered = false;
};
CDialogScript g_script;

BOOL CALLBACK FindDialog(HWND window, LPARAM found)
{
    char name[16] = {};
    GetClassNameA(window, name, sizeof(name));
    if (std::strcmp(name, "#32770") == 0 && IsWindowVisible(window))
    {
        *reinterpret_cast<HWND*>(found) = window;
        return FALSE;
    }
    return TRUE;
}

void CALLBACK AnswerDialog(HWND, UINT, UINT_PTR, DWORD)
{
    ++g_script.ticks;
    HWND dialog = nullptr;
    EnumThreadWindows(GetCurrentThreadId(), FindDialog, reinterpret_cast<LPARAM>(&dialog));
    if (!dialog || g_script.answered)
        return;
    g_script.answered = true;
    if (g_script.typed)
    {
        // the name box of the explorer-style dialog (a combo box) or the old one
        if (!SetDlgItemTextA(dialog, 0x47C, g_script.typed))
            SetDlgItemTextA(dialog, 0x480, g_script.typed);
        PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    }
    else
    {
        PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    }
}

class SystemFileDialog : public testing::Test
{
protected:
    void SetUp() override
    {
        g_script = CDialogScript();
        timer = SetTimer(nullptr, 0, 50, AnswerDialog);
        ASSERT_NE(0u, timer);
    }
    void TearDown() override { KillTimer(nullptr, timer); }
    UINT_PTR timer = 0;
};

} // namespace

TEST_F(SystemFileDialog, ACancelledOpenDialogReturnsNothing)
{
    CFileOpenDialog dialog;
    dialog.AddFilter("Skin Files (*.xml)", "xml");
    char* path = reinterpret_cast<char*>(1);
    EXPECT_FALSE(dialog.Show(static_cast<HWND>(nullptr), path));
    EXPECT_EQ(nullptr, path);
    EXPECT_TRUE(g_script.answered);
}

TEST_F(SystemFileDialog, ASaveDialogAppendsTheDefaultExtensionToANewName)
{
    char folder[MAX_PATH] = {};
    ASSERT_NE(0u, GetTempPathA(MAX_PATH, folder));
    const std::string name = "tonvar-dialog-" + std::to_string(GetCurrentProcessId());
    DeleteFileA((std::string(folder) + name + ".preset").c_str());
    CFileSaveDialog dialog;
    dialog.AddFilter("Presets Files (*.preset)", "preset");
    dialog.defaultExtension = "preset";
    dialog.initialFolder = folder;
    g_script.typed = name.c_str();
    char* path = nullptr;
    ASSERT_TRUE(dialog.Show(static_cast<HWND>(nullptr), path));
    std::unique_ptr<char[]> owned(path);
    ASSERT_NE(nullptr, path);
    // the chosen file does not exist: a save dialog takes it all the same
    const std::string chosen(path);
    EXPECT_EQ(name + ".preset", chosen.substr(chosen.size() - name.size() - 7));
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesA(path));
}
