#pragma once

#include <windows.h>

namespace OrvelExt::DXPlugin
{

// The keys under the classes root through which DirectX hosts find plug-ins:
// "DXPlugins\{clsid}" lists an effect, "MfxSoftSynths\{clsid}" a plug-in that
// answers the synth interfaces.
inline constexpr const wchar_t* kDXPluginsKey = L"DXPlugins";
inline constexpr const wchar_t* kMfxSoftSynthsKey = L"MfxSoftSynths";

// True when every template of the module's table that has filter setup records
// has its key under "MfxSoftSynths"; stops at the first missing key. A template
// whose class identifier cannot be converted to text is passed over.
bool IsRegisteredAsSynth();

// Deletes the key 'name' of 'parent' with everything below it. 'key' is that
// key, opened with full access; it is closed in every case. ERROR_SUCCESS, or
// the first registry error.
LONG DeleteRegistryTree(HKEY parent, const wchar_t* name, HKEY key);

// Writes the host keys of a plug-in class under both parent keys, each with the
// values "Description" = description, "HelpFilePath" and "HelpFileTopic" empty.
// S_OK, or the failure of the first registry call that fails (keys and values
// written before it stay).
HRESULT RegisterPluginKeys(REFCLSID clsid, const wchar_t* description);

// Removes the host keys of a plug-in class, with any subkeys, from under both
// parent keys. A key that does not exist is no failure; otherwise the first
// failure is returned after both keys were attempted.
HRESULT UnregisterPluginKeys(REFCLSID clsid);

} // namespace OrvelExt::DXPlugin
