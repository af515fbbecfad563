/*
 * Writes and removes the registry keys and filter mapper entries through which COM and DirectShow
 * find this module's classes. AMovieDllRegisterServer2 walks g_Templates, registering classes
 * before filters and removing them in the opposite order, while RegisterFilterSetup handles a
 * single setup record. Both hold a CComScope around their use of the mapper;
 * AMovieSetupRegisterFilter2 leaves COM and the mapper's lifetime to its caller. Failures travel
 * as HRESULTs, and registration stops at the first one, with earlier entries left in place.
 */
#include "OrvelExt/DirectShow/Registration.h"

#include "OrvelExt/DirectShow/ClassFactory.h"
#include "OrvelExt/DirectShow/ComScope.h"

#include <uuids.h>

#include <cwchar>
#include <memory>
#include <new>

namespace OrvelExt::DirectShow
{

namespace
{

// The longest path the system accepts, with its terminating NUL.
constexpr DWORD kMaxPathLength = 32768;
// "CLSID\" and a braced class identifier of 38 characters, with NUL.
constexpr int kClassKeyLength = 6 + 38 + 1;

// Owns one registry handle and closes it at the end of the scope, so failure paths need no
// cleanup. Copying is deleted because two owners would close the same handle twice.
class CRegistryKey
{
public:
    CRegistryKey() = default;
    ~CRegistryKey()
    {
        if (m_key != nullptr)
            RegCloseKey(m_key);
    }
    CRegistryKey(const CRegistryKey&) = delete;
    CRegistryKey& operator=(const CRegistryKey&) = delete;

    // For an API call to fill. A handle already held is not closed first, so use each object for
    // one open only.
    HKEY* Receive() { return &m_key; }
    HKEY Get() const { return m_key; }

private:
    HKEY m_key = nullptr;
};

// Registry calls return a Win32 code directly rather than through GetLastError.
// ERROR_FILE_NOT_FOUND (2), for example, becomes 0x80070002, the form that IsNotFound compares
// with.
HRESULT FromRegistry(LONG error)
{
    return error == ERROR_SUCCESS ? S_OK : HRESULT_FROM_WIN32(static_cast<DWORD>(error));
}

// The removal functions turn these two results into S_OK, so unregistering twice succeeds.
bool IsNotFound(HRESULT result)
{
    return result == HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND) ||
           result == HRESULT_FROM_WIN32(ERROR_PATH_NOT_FOUND);
}

HRESULT ClassKeyName(REFCLSID clsid, wchar_t (&name)[kClassKeyLength])
{
    std::wcscpy(name, L"CLSID\\");
    // The identifier starts at index 6, over the NUL that wcscpy wrote. The 39 elements left hold
    // its 38 characters and a new NUL; a result of 0 would mean that the buffer was too small.
    if (StringFromGUID2(clsid, name + 6, kClassKeyLength - 6) == 0)
        return E_FAIL;
    return S_OK;
}

HRESULT CreateKey(HKEY parent, const wchar_t* path, CRegistryKey& key)
{
    // An existing key is opened instead of failing, so registering again overwrites the old
    // values. KEY_WRITE covers both setting values and creating subkeys.
    return FromRegistry(RegCreateKeyExW(parent, path, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_WRITE, nullptr,
                                        key.Receive(), nullptr));
}

// A REG_SZ value; its byte count includes the terminating NUL.
HRESULT SetText(HKEY key, const wchar_t* valueName, const wchar_t* text)
{
    const size_t bytes = (std::wcslen(text) + 1) * sizeof(wchar_t);
    // The registry takes a DWORD byte count; without this check the cast below would cut a larger
    // size.
    if (bytes > MAXDWORD)
        return E_INVALIDARG;
    return FromRegistry(RegSetValueExW(key, valueName, 0, REG_SZ, reinterpret_cast<const BYTE*>(text),
                                       static_cast<DWORD>(bytes)));
}

// Checks the pointers that registration follows before the mapper sees the records. A null table
// is accepted when its count is 0: nPins 0 with a null lpPin passes, nPins 1 with a null lpPin
// does not. Names are not checked.
HRESULT CheckSetup(const AMOVIESETUP_FILTER* setup)
{
    if (setup == nullptr)
        return E_POINTER;
    if (setup->clsID == nullptr || (setup->nPins != 0 && setup->lpPin == nullptr))
        return E_INVALIDARG;
    for (UINT pin = 0; pin < setup->nPins; ++pin)
    {
        const AMOVIESETUP_PIN& record = setup->lpPin[pin];
        if (record.nMediaTypes != 0 && record.lpMediaType == nullptr)
            return E_INVALIDARG;
        for (UINT type = 0; type < record.nMediaTypes; ++type)
        {
            if (record.lpMediaType[type].clsMajorType == nullptr ||
                record.lpMediaType[type].clsMinorType == nullptr)
                return E_INVALIDARG;
        }
    }
    return S_OK;
}

HRESULT CreateFilterMapper(IFilterMapper2** mapper)
{
    return CoCreateInstance(CLSID_FilterMapper2, nullptr, CLSCTX_INPROC_SERVER, IID_IFilterMapper2,
                            reinterpret_cast<void**>(mapper));
}

// Runs the setup records of the table through one shared mapper and returns the first failure. The
// caller must have COM initialised.
HRESULT RegisterFilters(BOOL doRegister)
{
    IFilterMapper2* mapper = nullptr;
    HRESULT first = S_OK;
    for (int index = 0; index < g_cTemplates; ++index)
    {
        const AMOVIESETUP_FILTER* setup = g_Templates[index].m_pAMovieSetup_Filter;
        if (setup == nullptr)
            continue;
        HRESULT result = S_OK;
        // Created at the first template that has setup records, so a table without any needs no
        // mapper. If creation fails during removal, the next such template tries again.
        if (mapper == nullptr)
            result = CreateFilterMapper(&mapper);
        if (SUCCEEDED(result))
            result = AMovieSetupRegisterFilter2(setup, mapper, doRegister);
        if (FAILED(result) && SUCCEEDED(first))
            first = result;
        // Registration gives up here, while removal goes on to the remaining templates and keeps
        // the earliest error in first.
        if (FAILED(result) && doRegister)
            break;
    }
    if (mapper != nullptr)
        mapper->Release();
    return first;
}

} // namespace

bool GetServerPath(wchar_t* path, DWORD capacity)
{
    if (path == nullptr || capacity == 0)
        return false;
    path[0] = L'\0';
    HMODULE module = nullptr;
    // The function's own address identifies the module, so a DLL finds its own file and not that
    // of the host process. The reference count is left unchanged, so no FreeLibrary is due.
    if (!GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS |
                                GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                            reinterpret_cast<LPCWSTR>(&GetServerPath), &module))
        return false;
    const DWORD length = GetModuleFileNameW(module, path, capacity);
    // a path cut to the buffer fills it completely
    if (length == 0 || length >= capacity)
    {
        path[0] = L'\0';
        return false;
    }
    return true;
}

HRESULT AMovieSetupRegisterServer(REFCLSID clsid, const wchar_t* name, const wchar_t* serverPath,
                                  const wchar_t* threadingModel)
{
    if (serverPath == nullptr || threadingModel == nullptr)
        return E_POINTER;
    wchar_t classKey[kClassKeyLength];
    HRESULT result = ClassKeyName(clsid, classKey);
    if (FAILED(result))
        return result;

    CRegistryKey key;
    result = CreateKey(HKEY_CLASSES_ROOT, classKey, key);
    if (SUCCEEDED(result))
        result = SetText(key.Get(), nullptr, name != nullptr ? name : L"");
    CRegistryKey server;
    // Created relative to key, which therefore has to stay open until this call. Each step runs
    // only if those before it succeeded.
    if (SUCCEEDED(result))
        result = CreateKey(key.Get(), L"InprocServer32", server);
    if (SUCCEEDED(result))
        result = SetText(server.Get(), nullptr, serverPath);
    if (SUCCEEDED(result))
        result = SetText(server.Get(), L"ThreadingModel", threadingModel);
    return result;
}

HRESULT AMovieSetupUnregisterServer(REFCLSID clsid)
{
    wchar_t classKey[kClassKeyLength];
    HRESULT result = ClassKeyName(clsid, classKey);
    if (FAILED(result))
        return result;
    result = FromRegistry(RegDeleteTreeW(HKEY_CLASSES_ROOT, classKey));
    return IsNotFound(result) ? S_OK : result;
}

HRESULT AMovieSetupRegisterFilter2(const AMOVIESETUP_FILTER* setup, IFilterMapper2* mapper, BOOL doRegister)
{
    HRESULT result = CheckSetup(setup);
    if (FAILED(result))
        return result;
    if (mapper == nullptr)
        return E_POINTER;
    if (!doRegister)
    {
        // Removal needs only the category and the class identifier; the pins and merit play no
        // part.
        result = mapper->UnregisterFilter(&CLSID_LegacyAmFilterCategory, nullptr, *setup->clsID);
        return IsNotFound(result) ? S_OK : result;
    }
    REGFILTER2 filter{};
    // Version 1 selects the cPins and rgPins members of the structure's union, which matches the
    // REGFILTERPINS layout of the pin table.
    filter.dwVersion = 1;
    filter.dwMerit = setup->dwMerit;
    filter.cPins = setup->nPins;
    filter.rgPins = AsRegFilterPins(setup->lpPin);
    return mapper->RegisterFilter(*setup->clsID, setup->strName != nullptr ? setup->strName : L"", nullptr,
                                  &CLSID_LegacyAmFilterCategory, nullptr, &filter);
}

HRESULT RegisterFilterSetup(const AMOVIESETUP_FILTER* setup, BOOL doRegister)
{
    HRESULT result = CheckSetup(setup);
    if (FAILED(result))
        return result;
    const CComScope com;
    result = com.Result();
    if (FAILED(result))
        return result;
    IFilterMapper2* mapper = nullptr;
    result = CreateFilterMapper(&mapper);
    if (FAILED(result))
        return result;
    result = AMovieSetupRegisterFilter2(setup, mapper, doRegister);
    // Released by hand because the mapper must be gone before com is destroyed on return.
    mapper->Release();
    return result;
}

HRESULT AMovieDllRegisterServer2(BOOL doRegister)
{
    // The buffer takes 64 KB, so it lives on the heap; the nothrow form lets a lack of memory come
    // back as an HRESULT instead of an exception.
    std::unique_ptr<wchar_t[]> path(new (std::nothrow) wchar_t[kMaxPathLength]);
    if (path == nullptr)
        return E_OUTOFMEMORY;
    // The path is found before anything is written, so a failure here leaves the registry
    // unchanged. Removal does not need it.
    if (doRegister && !GetServerPath(path.get(), kMaxPathLength))
    {
        const DWORD error = GetLastError();
        // HRESULT_FROM_WIN32(0) is S_OK, so without E_FAIL a failure that set no error code would
        // be reported as success.
        return error != ERROR_SUCCESS ? HRESULT_FROM_WIN32(error) : E_FAIL;
    }

    const CComScope com;
    HRESULT result = com.Result();
    if (FAILED(result))
        return result;

    if (!doRegister)
    {
        HRESULT first = RegisterFilters(FALSE);
        for (int index = 0; index < g_cTemplates; ++index)
        {
            if (g_Templates[index].m_ClsID == nullptr)
                continue;
            result = AMovieSetupUnregisterServer(*g_Templates[index].m_ClsID);
            // If the filters went cleanly, template 0 fails and template 1 succeeds, first still
            // holds the error of template 0.
            if (FAILED(result) && SUCCEEDED(first))
                first = result;
        }
        return first;
    }

    for (int index = 0; index < g_cTemplates; ++index)
    {
        if (g_Templates[index].m_ClsID == nullptr)
            continue;
        result =
            AMovieSetupRegisterServer(*g_Templates[index].m_ClsID, g_Templates[index].m_Name, path.get());
        if (FAILED(result))
            return result;
    }
    // Reached only once the class of each template that has an identifier is registered.
    return RegisterFilters(TRUE);
}

} // namespace OrvelExt::DirectShow
