#include "Orvel/System/ModuleInfo.h"

#include <cstring>

#ifdef _WIN32
#include <windows.h>
#include <shellapi.h>
#include <shlobj.h>
#else
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <dlfcn.h>
#include <link.h>
#include <pwd.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>
#endif

#include "Orvel/Core/TextCopy.h"

namespace Orvel::System
{

namespace
{

// A static variable of this module: its address tells which module holds the
// framework's code.
const char s_moduleAnchor = 0;

#ifdef _WIN32

CModuleInfo::ModuleHandle MainModule()
{
    return reinterpret_cast<CModuleInfo::ModuleHandle>(GetModuleHandleA(nullptr));
}

CModuleInfo::ModuleHandle OwnModule()
{
    MEMORY_BASIC_INFORMATION information;
    if (VirtualQuery(&s_moduleAnchor, &information, sizeof(information)) == 0)
    {
        return nullptr;
    }
    return reinterpret_cast<CModuleInfo::ModuleHandle>(information.AllocationBase);
}

#else

// Which loaded object contains an address, and whether it is the executable.
struct SModuleSearch
{
    uintptr_t address = 0;
    bool found = false;
    bool isMain = false;
    std::string name;
    uintptr_t base = 0;
    int index = 0;
};

int FindModule(struct dl_phdr_info* info, size_t, void* data)
{
    SModuleSearch* search = static_cast<SModuleSearch*>(data);
    const int index = search->index++;
    uintptr_t low = UINTPTR_MAX;
    uintptr_t high = 0;
    for (int i = 0; i < info->dlpi_phnum; ++i)
    {
        const ElfW(Phdr)& segment = info->dlpi_phdr[i];
        if (segment.p_type != PT_LOAD)
        {
            continue;
        }
        const uintptr_t start = static_cast<uintptr_t>(info->dlpi_addr + segment.p_vaddr);
        const uintptr_t end = start + static_cast<uintptr_t>(segment.p_memsz);
        low = start < low ? start : low;
        high = end > high ? end : high;
    }
    if (low == UINTPTR_MAX)
    {
        return 0;
    }
    low &= ~static_cast<uintptr_t>(0xFFF);
    if (search->address == 0 ? index == 0 : (search->address >= low && search->address < high))
    {
        search->found = true;
        search->isMain = index == 0;
        search->name = info->dlpi_name ? info->dlpi_name : "";
        search->base = low;
        return 1;
    }
    return 0;
}

bool ExecutablePath(std::string& path)
{
    char buffer[CModuleInfo::FileNameBufferLength];
    const ssize_t length = readlink("/proc/self/exe", buffer, sizeof(buffer) - 1);
    if (length <= 0)
    {
        return false;
    }
    buffer[length] = 0;
    path = buffer;
    return true;
}

CModuleInfo::ModuleHandle MainModule()
{
    SModuleSearch search;
    dl_iterate_phdr(FindModule, &search);
    return search.found ? reinterpret_cast<CModuleInfo::ModuleHandle>(search.base) : nullptr;
}

CModuleInfo::ModuleHandle OwnModule()
{
    Dl_info information;
    if (dladdr(&s_moduleAnchor, &information) == 0)
    {
        return nullptr;
    }
    return information.dli_fbase;
}

#endif

} // namespace

CModuleInfo::CModuleInfo(ModuleHandle module) : m_module(module)
{
    if (!m_module)
    {
        m_module = MainModule();
    }
    ReadFileName();
}

CModuleInfo::CModuleInfo() : m_module(OwnModule())
{
    ReadFileName();
}

CModuleInfo::~CModuleInfo() = default;

const char* CModuleInfo::GetFileName() const
{
    return m_fileName ? m_fileName.get() : "";
}

#ifdef _WIN32

void CModuleInfo::ReadFileName()
{
    char buffer[FileNameBufferLength];
    const DWORD length =
        GetModuleFileNameA(reinterpret_cast<HMODULE>(m_module), buffer, FileNameBufferLength);
    if (length == 0)
    {
        return;
    }
    // A name cut to the buffer may lack its terminator on older systems.
    buffer[length < FileNameBufferLength ? length : FileNameBufferLength - 1] = 0;
    m_fileName.reset(Core::NewTextCopy(buffer));
}

#else

void CModuleInfo::ReadFileName()
{
    if (!m_module)
    {
        return;
    }
    SModuleSearch search;
    search.address = reinterpret_cast<uintptr_t>(m_module);
    dl_iterate_phdr(FindModule, &search);
    if (!search.found)
    {
        return;
    }
    std::string path;
    if (search.isMain || search.name.empty())
    {
        if (!ExecutablePath(path))
        {
            return;
        }
    }
    else
    {
        path = search.name;
    }
    if (path.size() >= static_cast<size_t>(FileNameBufferLength))
    {
        path.resize(FileNameBufferLength - 1);
    }
    m_fileName.reset(Core::NewTextCopy(path.c_str()));
}

#endif

#ifdef _WIN32

bool RegisterPrivateFont(const char* path)
{
    if (!path)
    {
        return false;
    }
    return AddFontResourceExA(path, FR_PRIVATE, nullptr) > 0;
}

bool CreateFolder(const char* path)
{
    if (!path || !*path)
    {
        return false;
    }
    // The shell takes only absolute paths with backslashes: the full path turns
    // slashes into backslashes, resolves "." and ".." and joins a relative path
    // to the current folder.
    char full[MAX_PATH];
    const DWORD length = GetFullPathNameA(path, MAX_PATH, full, nullptr);
    if (length == 0 || length >= MAX_PATH)
    {
        return false;
    }
    const int result = SHCreateDirectoryExA(nullptr, full, nullptr);
    if (result == ERROR_SUCCESS)
    {
        return true;
    }
    if (result == ERROR_FILE_EXISTS || result == ERROR_ALREADY_EXISTS)
    {
        const DWORD attributes = GetFileAttributesA(full);
        return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    }
    return false;
}

bool FileExists(const char* path)
{
    if (!path || !*path)
    {
        return false;
    }
    return GetFileAttributesA(path) != INVALID_FILE_ATTRIBUTES;
}

bool MoveFileReplacing(const char* source, const char* target)
{
    if (!source || !*source || !target || !*target)
    {
        return false;
    }
    return MoveFileExA(source, target, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
}

int GetUserAppDataFolder(char*& folder)
{
    folder = new char[UserAppDataFolderLength];
    folder[0] = 0;
    const HRESULT result =
        SHGetFolderPathA(nullptr, CSIDL_APPDATA | CSIDL_FLAG_CREATE, nullptr, SHGFP_TYPE_CURRENT, folder);
    if (FAILED(result))
    {
        folder[0] = 0;
    }
    folder[UserAppDataFolderLength - 1] = 0;
    return static_cast<int>(result);
}

bool OpenDocument(const char* path)
{
    if (!path || !*path)
    {
        return false;
    }
    const HINSTANCE result = ShellExecuteA(nullptr, "open", path, nullptr, nullptr, SW_SHOWNORMAL);
    return reinterpret_cast<INT_PTR>(result) > 32;
}

#else

namespace
{

// The framework writes paths with backslashes; here both separate folders.
std::string NativePath(const char* path)
{
    std::string result(path);
    for (char& character : result)
    {
        if (character == '\\')
        {
            character = '/';
        }
    }
    return result;
}

bool IsFolder(const std::string& path)
{
    struct stat status;
    return stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

bool CreateNativeFolder(const std::string& path)
{
    if (path.empty())
    {
        return false;
    }
    if (IsFolder(path))
    {
        return true;
    }
    // Every parent first, then the folder itself.
    for (size_t separator = path.find('/', 1); separator != std::string::npos;
         separator = path.find('/', separator + 1))
    {
        const std::string parent = path.substr(0, separator);
        if (!parent.empty() && !IsFolder(parent) && mkdir(parent.c_str(), 0777) != 0 && errno != EEXIST)
        {
            return false;
        }
    }
    if (mkdir(path.c_str(), 0777) != 0 && errno != EEXIST)
    {
        return false;
    }
    return IsFolder(path);
}

// The user's home folder: $HOME, else the account's entry; empty when neither
// names an absolute folder.
std::string HomeFolder()
{
    const char* home = std::getenv("HOME");
    if (home && home[0] == '/')
    {
        return home;
    }
    struct passwd entry;
    struct passwd* found = nullptr;
    std::vector<char> buffer(16384);
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_dir &&
        found->pw_dir[0] == '/')
    {
        return found->pw_dir;
    }
    return std::string();
}

} // namespace

bool RegisterPrivateFont(const char*)
{
    return false;
}

bool CreateFolder(const char* path)
{
    if (!path || !*path)
    {
        return false;
    }
    return CreateNativeFolder(NativePath(path));
}

bool FileExists(const char* path)
{
    if (!path || !*path)
    {
        return false;
    }
    struct stat status;
    return stat(NativePath(path).c_str(), &status) == 0;
}

bool MoveFileReplacing(const char* source, const char* target)
{
    if (!source || !*source || !target || !*target)
    {
        return false;
    }
    return std::rename(NativePath(source).c_str(), NativePath(target).c_str()) == 0;
}

int GetUserAppDataFolder(char*& folder)
{
    const int failure = static_cast<int>(0x80004005u); // unspecified failure
    folder = new char[UserAppDataFolderLength];
    folder[0] = 0;

    std::string path;
    const char* configuration = std::getenv("XDG_CONFIG_HOME");
    if (configuration && configuration[0] == '/')
    {
        path = configuration;
    }
    else
    {
        path = HomeFolder();
        if (path.empty())
        {
            return failure;
        }
        if (path.back() != '/')
        {
            path += '/';
        }
        path += ".config";
    }
    while (path.size() > 1 && path.back() == '/')
    {
        path.pop_back();
    }
    if (path.size() >= static_cast<size_t>(UserAppDataFolderLength) || !CreateNativeFolder(path))
    {
        return failure;
    }
    std::memcpy(folder, path.c_str(), path.size() + 1);
    return 0;
}

bool OpenDocument(const char*)
{
    return false;
}

#endif

} // namespace Orvel::System
