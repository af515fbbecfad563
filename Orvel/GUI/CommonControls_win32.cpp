/*
 * Finds the two comctl32 initializers by name at first use and calls them. The library handle and
 * both function pointers are kept in local statics, so a failed lookup is remembered and not
 * retried.
 */
#include "Orvel/GUI/CommonControls_win32.h"

#include "Orvel/System/ActivationContext_win32.h"

namespace Orvel::GUI
{

namespace
{

struct CCommonControlsInit
{
    DWORD size;
    DWORD classes;
};

using TInitCommonControls = void(WINAPI*)();
using TInitCommonControlsEx = BOOL(WINAPI*)(const CCommonControlsInit*);

// The library as loaded inside the module's context; kept for the process.
HMODULE GetCommonControlsLibrary()
{
    static const HMODULE library = []
    {
        // Must be in force before the load, since the active context decides which version of the
        // library is bound.
        const System::CActivationScope scope;
        return LoadLibraryA("comctl32.dll");
    }();
    return library;
}

template <class T> T FindFunction(const char* name)
{
    HMODULE library = GetCommonControlsLibrary();
    return library ? reinterpret_cast<T>(reinterpret_cast<void*>(GetProcAddress(library, name))) : nullptr;
}

} // namespace

bool InitializeCommonControls()
{
    static const TInitCommonControls function = FindFunction<TInitCommonControls>("InitCommonControls");
    if (!function)
        return false;
    // An activation context applies per thread and the scope used for loading has ended, so the
    // call enters it again.
    const System::CActivationScope scope;
    function();
    return true;
}

bool InitializeCommonControlsEx(uint32_t size, uint32_t classes)
{
    static const TInitCommonControlsEx function = FindFunction<TInitCommonControlsEx>("InitCommonControlsEx");
    if (!function)
        return false;
    const CCommonControlsInit init = {DWORD(size), DWORD(classes)};
    const System::CActivationScope scope;
    return function(&init) != FALSE;
}

} // namespace Orvel::GUI
