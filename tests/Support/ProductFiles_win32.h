#pragma once

// What the product's end-to-end tests share: where the test program and the
// product's DLL beside it are (the test target defines TONVAR_PRODUCT_DLL_NAME
// when the DLL is built), file tests, plain narrowing of paths for messages,
// and running a command line (regsvr32) to its end.

#include <windows.h>

#include <string>

namespace ProductFiles
{

// The folder of the running test program, with its trailing separator.
inline std::wstring ExecutableFolder()
{
    wchar_t path[MAX_PATH] = {};
    const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring folder(path, length);
    return folder.substr(0, folder.find_last_of(L"\\/") + 1);
}

// The product's DLL beside the test program; empty when the build has none.
inline std::wstring ProductDll()
{
#ifdef TONVAR_PRODUCT_DLL_NAME
    return ExecutableFolder() + L"" TONVAR_PRODUCT_DLL_NAME;
#else
    return std::wstring();
#endif
}

inline bool FileExists(const std::wstring& path)
{
    const DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// ASCII as it is, every other character as '?' (for messages).
inline std::string Narrow(const std::wstring& text)
{
    std::string narrow;
    for (wchar_t c : text)
        narrow.push_back(c < 128 ? char(c) : '?');
    return narrow;
}

// Runs a command line; its exit code, or -1 when it did not start or end in time.
inline long RunProcess(std::wstring commandLine, DWORD timeoutMs = 60000)
{
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                        &process))
        return -1;
    long code = -1;
    if (WaitForSingleObject(process.hProcess, timeoutMs) == WAIT_OBJECT_0)
    {
        DWORD exitCode = 0;
        if (GetExitCodeProcess(process.hProcess, &exitCode))
            code = long(exitCode);
    }
    else
        TerminateProcess(process.hProcess, 1);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return code;
}

} // namespace ProductFiles
