/*
 * Keeps the entries under the classes root by which hosts find a plug-in class: it writes them,
 * removes them and checks for them. The path helper turns a parent key and a class identifier into
 * one key name, and writing, removing and checking go through it, so they agree on the location.
 * Registry error codes are turned into HRESULTs on the way out, except in the recursive delete,
 * which returns the raw code. No state is kept between calls.
 */
#include "OrvelExt/DXPlugin/Registry_win32.h"

#include "OrvelExt/DirectShow/ClassFactory.h"

#include <objbase.h>

#include <cwchar>

namespace OrvelExt::DXPlugin
{

namespace
{

// A parent key, a backslash and a braced class identifier of 38 characters.
constexpr int kKeyPathLength = 32 + 1 + 38 + 1;
// The longest key name the registry allows, with its NUL.
constexpr DWORD kSubkeyNameLength = 256;

HRESULT FromRegistry(LONG error)
{
    // HRESULT_FROM_WIN32 sets the failure bit, so FAILED() recognises the converted error.
    return error == ERROR_SUCCESS ? S_OK : HRESULT_FROM_WIN32(static_cast<DWORD>(error));
}

// "parent\{clsid}"; false when the identifier cannot be converted.
bool KeyPath(const wchar_t* parent, REFCLSID clsid, wchar_t (&path)[kKeyPathLength])
{
    const size_t parentLength = std::wcslen(parent);
    // The 2 stands for the backslash and a NUL. A parent of up to 32 characters fits: 72 - 32 - 1
    // leaves 39, just enough for 38 characters and the NUL. With a longer one StringFromGUID2
    // returns 0.
    if (parentLength + 2 > kKeyPathLength)
        return false;
    std::wmemcpy(path, parent, parentLength);
    path[parentLength] = L'\\';
    return StringFromGUID2(clsid, path + parentLength + 1,
                           static_cast<int>(kKeyPathLength - parentLength - 1)) != 0;
}

// A REG_SZ value; its byte count includes the terminating NUL.
HRESULT SetText(HKEY key, const wchar_t* valueName, const wchar_t* text)
{
    const size_t bytes = (std::wcslen(text) + 1) * sizeof(wchar_t);
    if (bytes > MAXDWORD)
        return E_INVALIDARG;
    return FromRegistry(RegSetValueExW(key, valueName, 0, REG_SZ, reinterpret_cast<const BYTE*>(text),
                                       static_cast<DWORD>(bytes)));
}

HRESULT WriteKey(const wchar_t* parent, REFCLSID clsid, const wchar_t* description)
{
    wchar_t path[kKeyPathLength];
    if (!KeyPath(parent, clsid, path))
        return E_FAIL;
    HKEY key = nullptr;
    HRESULT result = FromRegistry(RegCreateKeyExW(
        HKEY_CLASSES_ROOT, path, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_WRITE, nullptr, &key, nullptr));
    if (FAILED(result))
        return result;
    result = SetText(key, L"Description", description);
    if (SUCCEEDED(result))
        result = SetText(key, L"HelpFilePath", L"");
    if (SUCCEEDED(result))
        result = SetText(key, L"HelpFileTopic", L"");
    // The key is closed whether or not the writes worked; a close error is reported only when no
    // write failed before it.
    const LONG closed = RegCloseKey(key);
    if (SUCCEEDED(result))
        result = FromRegistry(closed);
    return result;
}

HRESULT RemoveKey(const wchar_t* parent, REFCLSID clsid)
{
    wchar_t path[kKeyPathLength];
    if (!KeyPath(parent, clsid, path))
        return E_FAIL;
    HKEY key = nullptr;
    const LONG opened = RegOpenKeyExW(HKEY_CLASSES_ROOT, path, 0, KEY_ALL_ACCESS, &key);
    if (opened == ERROR_FILE_NOT_FOUND || opened == ERROR_PATH_NOT_FOUND)
        return S_OK;
    if (opened != ERROR_SUCCESS)
        return FromRegistry(opened);
    // The handle passes to DeleteRegistryTree, which closes it, so it must not be closed again
    // here.
    return FromRegistry(DeleteRegistryTree(HKEY_CLASSES_ROOT, path, key));
}

} // namespace

bool IsRegisteredAsSynth()
{
    for (int index = 0; index < g_cTemplates; ++index)
    {
        const DirectShow::CFactoryTemplate& entry = g_Templates[index];
        if (entry.m_pAMovieSetup_Filter == nullptr || entry.m_ClsID == nullptr)
            continue;
        wchar_t path[kKeyPathLength];
        if (!KeyPath(kMfxSoftSynthsKey, *entry.m_ClsID, path))
            continue;
        HKEY key = nullptr;
        if (RegOpenKeyExW(HKEY_CLASSES_ROOT, path, 0, KEY_READ, &key) != ERROR_SUCCESS)
            return false;
        RegCloseKey(key);
    }
    return true;
}

LONG DeleteRegistryTree(HKEY parent, const wchar_t* name, HKEY key)
{
    // Without a key there is nothing to close; the next check still closes the key, because the
    // caller has given it up.
    if (key == nullptr)
        return ERROR_INVALID_HANDLE;
    if (parent == nullptr || name == nullptr)
    {
        RegCloseKey(key);
        return ERROR_INVALID_PARAMETER;
    }
    for (;;)
    {
        wchar_t subkeyName[kSubkeyNameLength];
        DWORD length = kSubkeyNameLength;
        // Index 0 is right on each pass: the subkey found was deleted by the previous pass and the
        // rest moved up. A rising index would skip keys.
        LONG error = RegEnumKeyExW(key, 0, subkeyName, &length, nullptr, nullptr, nullptr, nullptr);
        if (error == ERROR_NO_MORE_ITEMS)
            break;
        if (error == ERROR_SUCCESS)
        {
            HKEY subkey = nullptr;
            // The opened subkey belongs to the recursive call, which closes it and deletes it from
            // this key.
            error = RegOpenKeyExW(key, subkeyName, 0, KEY_ALL_ACCESS, &subkey);
            if (error == ERROR_SUCCESS)
                error = DeleteRegistryTree(key, subkeyName, subkey);
        }
        if (error != ERROR_SUCCESS)
        {
            RegCloseKey(key);
            return error;
        }
    }
    // RegDeleteKeyW refuses a key that still has subkeys, so this comes after the loop has emptied
    // it.
    RegCloseKey(key);
    return RegDeleteKeyW(parent, name);
}

HRESULT RegisterPluginKeys(REFCLSID clsid, const wchar_t* description)
{
    if (description == nullptr)
        return E_POINTER;
    const HRESULT result = WriteKey(kDXPluginsKey, clsid, description);
    if (FAILED(result))
        return result;
    return WriteKey(kMfxSoftSynthsKey, clsid, description);
}

HRESULT UnregisterPluginKeys(REFCLSID clsid)
{
    // Both removals run before either result is looked at, so a failure in the first does not keep
    // the second key alive.
    const HRESULT plugins = RemoveKey(kDXPluginsKey, clsid);
    const HRESULT synths = RemoveKey(kMfxSoftSynthsKey, clsid);
    return FAILED(plugins) ? plugins : synths;
}

} // namespace OrvelExt::DXPlugin
