#include "Orvel/GUI/FileDialog_win32.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <memory>

#include "Orvel/System/ActivationContext_win32.h"

namespace Orvel::GUI::Dialogs
{

static_assert(offsetof(OPENFILENAMEA, pvReserved) == CFileDialog::kRecordSize,
              "the record given to the dialogs ends before its reserved fields");

namespace
{

using TDialogFunction = BOOL(WINAPI*)(LPOPENFILENAMEA);
using TErrorFunction = DWORD(WINAPI*)();

// The common dialog library's functions, found on first use inside the
// module's activation context; null where they cannot be loaded.
struct CCommonDialogs
{
    TDialogFunction open = nullptr;
    TDialogFunction save = nullptr;
    TErrorFunction extendedError = nullptr;

    CCommonDialogs()
    {
        System::CActivationScope scope;
        HMODULE library = ::LoadLibraryA("comdlg32.dll");
        if (!library)
        {
            return;
        }
        open = reinterpret_cast<TDialogFunction>(
            reinterpret_cast<void (*)()>(::GetProcAddress(library, "GetOpenFileNameA")));
        save = reinterpret_cast<TDialogFunction>(
            reinterpret_cast<void (*)()>(::GetProcAddress(library, "GetSaveFileNameA")));
        extendedError = reinterpret_cast<TErrorFunction>(
            reinterpret_cast<void (*)()>(::GetProcAddress(library, "CommDlgExtendedError")));
    }

    static const CCommonDialogs& Get()
    {
        static const CCommonDialogs dialogs;
        return dialogs;
    }
};

BOOL RunInContext(TDialogFunction function, OPENFILENAMEA* record)
{
    if (!function)
    {
        return FALSE;
    }
    System::CActivationScope scope;
    return function(record);
}

// The filter list as the dialogs read it: description, NUL, pattern, NUL for
// each filter, then two more NULs.
std::unique_ptr<char[]>
BuildFilterText(const std::vector<std::pair<Core::CCharString, Core::CCharString>>& filters)
{
    if (filters.empty())
    {
        return nullptr;
    }
    size_t size = 2;
    for (const auto& filter : filters)
    {
        size += size_t(filter.first.GetLength()) + 1 + size_t(filter.second.GetLength()) + 1;
    }
    auto text = std::make_unique<char[]>(size);
    char* p = text.get();
    for (const auto& filter : filters)
    {
        for (const Core::CCharString* part : {&filter.first, &filter.second})
        {
            const size_t length = size_t(part->GetLength());
            std::memcpy(p, part->GetText(), length);
            p += length;
            *p++ = '\0';
        }
    }
    p[0] = '\0';
    p[1] = '\0';
    return text;
}

} // namespace

void CFileDialog::AddFilter(const char* description, const char* extension)
{
    const size_t length = extension ? std::strlen(extension) : 0;
    std::unique_ptr<char[]> pattern(new char[length + 3]);
    std::memcpy(pattern.get(), "*.", 2);
    if (length > 0)
    {
        std::memcpy(pattern.get() + 2, extension, length);
    }
    pattern[length + 2] = '\0';
    filters.emplace_back(Core::CCharString(description ? description : ""), Core::CCharString(pattern.get()));
}

void CFileDialog::SetTitle(const char* text)
{
    if (!text)
    {
        title.Assign(static_cast<const char*>(nullptr));
        hasTitle = false;
        return;
    }
    title.Assign(text);
    hasTitle = true;
}

void CFileDialog::SetFileName(const char* path)
{
    fileName.Assign(path);
    if (path)
    {
        fileName.NormalizePath();
    }
}

bool CFileDialog::Show(HWND owner, char*& path)
{
    path = nullptr;
    char file[kPathBufferSize] = {};
    char fileTitle[kPathBufferSize] = {};
    OPENFILENAMEA record;
    std::memset(&record, 0, sizeof(record));
    record.lStructSize = kRecordSize;
    record.hwndOwner = owner;
    record.lpstrFile = file;
    record.nMaxFile = kPathBufferSize;
    record.lpstrFileTitle = fileTitle;
    record.nMaxFileTitle = kPathBufferSize;
    record.lpstrInitialDir = initialFolder.IsEmpty() ? nullptr : initialFolder.GetText();
    record.lpstrTitle = hasTitle ? title.GetText() : nullptr;
    record.Flags = (showReadOnly ? 0 : OFN_HIDEREADONLY) | (addToRecent ? 0 : OFN_DONTADDTORECENT) |
                   (fileMustExist ? OFN_FILEMUSTEXIST : 0);
    record.lpstrDefExt = defaultExtension.IsEmpty() ? nullptr : defaultExtension.GetText();
    record.nFilterIndex = DWORD(filterIndex + 1);
    if (!fileName.IsEmpty())
    {
        const size_t length = std::min(size_t(fileName.GetLength()), size_t(kPathBufferSize - 1));
        std::memcpy(file, fileName.GetText(), length);
        file[length] = '\0';
    }
    const std::unique_ptr<char[]> filterText = BuildFilterText(filters);
    record.lpstrFilter = filterText.get();

    if (Run(&record))
    {
        // the system keeps the buffer terminated; a full buffer is cut to be sure
        file[kPathBufferSize - 1] = '\0';
        const size_t length = std::strlen(file);
        path = new char[length + 1];
        std::memcpy(path, file, length + 1);
        return true;
    }
    if (const TErrorFunction error = CCommonDialogs::Get().extendedError)
    {
        error();
    }
    return false;
}

BOOL CFileOpenDialog::Run(OPENFILENAMEA* record)
{
    return RunInContext(CCommonDialogs::Get().open, record);
}

BOOL CFileSaveDialog::Run(OPENFILENAMEA* record)
{
    return RunInContext(CCommonDialogs::Get().save, record);
}

} // namespace Orvel::GUI::Dialogs
