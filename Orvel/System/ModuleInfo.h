#pragma once

#include <memory>

namespace Orvel::System
{

// The identity and file name of a loaded module. On Windows the handle is the
// module's HMODULE; elsewhere it is the module's load address.
class CModuleInfo
{
public:
    typedef void* ModuleHandle;

    // The module with that handle; null stands for the process's executable.
    explicit CModuleInfo(ModuleHandle module);
    // The module that contains the framework's code (a DLL obtains its own
    // handle and path, not the host executable's).
    CModuleInfo();
    ~CModuleInfo();

    CModuleInfo(const CModuleInfo&) = delete;
    CModuleInfo& operator=(const CModuleInfo&) = delete;

    ModuleHandle GetHandle() const { return m_module; }
    // The module's full path, or an empty text when it could not be read (never null).
    const char* GetFileName() const;

    // Length of the buffer the file name is read into, terminator included.
    static constexpr int FileNameBufferLength = 2048;

private:
    void ReadFileName();

    ModuleHandle m_module;
    std::unique_ptr<char[]> m_fileName;
};

// Helpers over the operating system's file, font and shell services. Paths are
// NUL-terminated texts in the system's 8-bit code page; outside Windows both
// backslashes and slashes separate folders.

// Registers a font file for this process only; true when at least one font was
// added. Not offered outside Windows (false).
bool RegisterPrivateFont(const char* path);
// Creates the folder and every missing parent; true when the folder was created
// or already existed (a path naming something that is not a folder fails).
bool CreateFolder(const char* path);
// Whether the path exists.
bool FileExists(const char* path);
// Moves the file source to target in one step, replacing a file that target
// names: at every moment target names either the old or the new file. False
// when it could not; both files are then as they were.
bool MoveFileReplacing(const char* source, const char* target);
// Sets folder to a new 260-character array owned by the caller (released with
// delete[] in every case) holding the current user's application-data folder,
// created when missing: the roaming application-data folder on Windows, the
// user's configuration folder ($XDG_CONFIG_HOME, else ~/.config) elsewhere.
// Returns the status: 0 on success; on failure the text stays empty.
int GetUserAppDataFolder(char*& folder);
// Opens the file or address with its associated program; true when the shell
// accepted it. Not offered outside Windows (false).
bool OpenDocument(const char* path);

// Length of the buffer GetUserAppDataFolder allocates, terminator included.
const int UserAppDataFolderLength = 260;

} // namespace Orvel::System
