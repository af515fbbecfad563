#pragma once

#include <windows.h>

#include <commdlg.h>

#include <cstdint>
#include <utility>
#include <vector>

#include "Orvel/Core/CharString.h"

namespace Orvel::GUI::Dialogs
{

// The system's modal open or save file dialog. The settings are kept between
// shows; Show returns the chosen path as a new text. GUI thread only.
class CFileDialog
{
public:
    // The size of the record the dialogs are given: OPENFILENAMEA without its
    // last three fields.
    static constexpr DWORD kRecordSize = 136;
    // Characters of the path and file-title buffers.
    static constexpr DWORD kPathBufferSize = 520;

    CFileDialog() {}
    CFileDialog(const CFileDialog&) = delete;
    CFileDialog& operator=(const CFileDialog&) = delete;
    virtual ~CFileDialog() {}

    // Appends (description, "*." + extension); a null or empty extension gives "*.".
    void AddFilter(const char* description, const char* extension);
    // A null text clears the title and the has-title flag.
    void SetTitle(const char* text);
    // The path normalised (backslashes, single separators); null empties it.
    void SetFileName(const char* path);

    // Runs the dialog modally over the owner's window (null: no owner). On
    // success 'path' receives a new[] copy of the chosen path, which the
    // caller frees with delete[]; on cancel or error it is null and the result
    // false.
    // The owner is a widget or a window (anything with GetHandle), or a handle.
    template <class TOwner> bool Show(TOwner* owner, char*& path)
    {
        return Show(owner ? owner->GetHandle() : static_cast<HWND>(nullptr), path);
    }
    bool Show(HWND owner, char*& path);

    // Zero-based index of the filter selected at start.
    int32_t filterIndex = 0;
    Core::CCharString initialFolder;
    Core::CCharString fileName;
    Core::CCharString title;
    Core::CCharString defaultExtension;
    bool hasTitle = false;
    bool addToRecent = true;
    bool showReadOnly = false;
    bool fileMustExist = true;
    // (description, pattern) in the order added.
    std::vector<std::pair<Core::CCharString, Core::CCharString>> filters;

protected:
    // Calls the system dialog with the record; nonzero on success.
    virtual BOOL Run(OPENFILENAMEA* record) = 0;
};

// The open dialog: the file must exist unless the caller clears the flag.
class CFileOpenDialog : public CFileDialog
{
protected:
    BOOL Run(OPENFILENAMEA* record) override;
};

// The save dialog: a new file name is accepted (the file need not exist).
class CFileSaveDialog : public CFileDialog
{
public:
    CFileSaveDialog() { fileMustExist = false; }

protected:
    BOOL Run(OPENFILENAMEA* record) override;
};

} // namespace Orvel::GUI::Dialogs
