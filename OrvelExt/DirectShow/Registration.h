#pragma once

#include "OrvelExt/DirectShow/SetupData.h"

#include <windows.h>
#include <strmif.h>

namespace OrvelExt::DirectShow
{

// Registers an in-process COM class under the classes root:
// CLSID\{clsid} with the default value name (empty when null) and its
// InprocServer32 subkey with the default value serverPath and the value
// "ThreadingModel". S_OK, or the failure of the first registry call that fails.
HRESULT AMovieSetupRegisterServer(REFCLSID clsid, const wchar_t* name, const wchar_t* serverPath,
                                  const wchar_t* threadingModel = L"Both");
// Removes CLSID\{clsid} with everything below it. A class that is not
// registered is no failure.
HRESULT AMovieSetupUnregisterServer(REFCLSID clsid);

// Registers (doRegister TRUE) or removes a filter with the filter mapper, in
// the category of DirectShow filters, from its setup records. Removing a filter
// that is not registered is no failure. E_INVALIDARG for incomplete records.
HRESULT AMovieSetupRegisterFilter2(const AMOVIESETUP_FILTER* setup, IFilterMapper2* mapper, BOOL doRegister);
// The same through the system's filter mapper, with COM initialised for the
// call when the thread has not done so (what a filter's IAMovieSetup uses).
HRESULT RegisterFilterSetup(const AMOVIESETUP_FILTER* setup, BOOL doRegister);

// The module's registration over its class-template table. Registering: the
// COM class of every template (served by this module's file), then every
// template's filter setup records. Unregistering: the filters, then the COM
// classes; every template is attempted and the first failure is returned.
HRESULT AMovieDllRegisterServer2(BOOL doRegister);

// The full path of the module (DLL or executable) that holds this code.
// False when it cannot be found; path then holds an empty text.
bool GetServerPath(wchar_t* path, DWORD capacity);

} // namespace OrvelExt::DirectShow
