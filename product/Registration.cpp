#include "product/Product.h"

#include "OrvelExt/DXPlugin/Registry_win32.h"
#include "OrvelExt/DirectShow/ComScope.h"
#include "OrvelExt/DirectShow/Registration.h"

#include <objbase.h>
#include <strmif.h>

namespace Product
{

namespace
{

// Lets an object of the template's class register or remove its own filter
// records. The filter mapper's records were written (or removed) and checked
// by the DirectShow layer before: what this step adds is not required, and its
// failures are left alone.
void SetupThroughObject(const OrvelExt::DirectShow::CFactoryTemplate& entry, bool doRegister)
{
    if (entry.m_lpfnNew == nullptr || entry.m_ClsID == nullptr)
        return;
    IAMovieSetup* setup = nullptr;
    if (FAILED(CoCreateInstance(*entry.m_ClsID, nullptr, CLSCTX_INPROC_SERVER, IID_IAMovieSetup,
                                reinterpret_cast<void**>(&setup))))
        return;
    if (doRegister)
        setup->Register();
    else
        setup->Unregister();
    setup->Release();
}

} // namespace

} // namespace Product

STDAPI DllRegisterServer()
{
    HRESULT result = OrvelExt::DirectShow::AMovieDllRegisterServer2(TRUE);
    if (FAILED(result))
        return result;
    const OrvelExt::DirectShow::CComScope com;
    result = com.Result();
    if (FAILED(result))
        return result;
    for (int index = 0; index < g_cTemplates; ++index)
    {
        const OrvelExt::DirectShow::CFactoryTemplate& entry = g_Templates[index];
        if (entry.m_pAMovieSetup_Filter == nullptr)
            continue;
        Product::SetupThroughObject(entry, true);
        if (entry.m_ClsID == nullptr)
            return E_UNEXPECTED;
        // the display name could not be built
        if (entry.m_Name == nullptr)
            return E_OUTOFMEMORY;
        result = OrvelExt::DXPlugin::RegisterPluginKeys(*entry.m_ClsID, entry.m_Name);
        if (FAILED(result))
            return result;
    }
    return S_OK;
}

STDAPI DllUnregisterServer()
{
    HRESULT result = OrvelExt::DirectShow::AMovieDllRegisterServer2(FALSE);
    if (FAILED(result))
        return result;
    const OrvelExt::DirectShow::CComScope com;
    result = com.Result();
    if (FAILED(result))
        return result;
    HRESULT first = S_OK;
    for (int index = 0; index < g_cTemplates; ++index)
    {
        const OrvelExt::DirectShow::CFactoryTemplate& entry = g_Templates[index];
        Product::SetupThroughObject(entry, false);
        if (entry.m_ClsID == nullptr)
            continue;
        result = OrvelExt::DXPlugin::UnregisterPluginKeys(*entry.m_ClsID);
        if (FAILED(result) && SUCCEEDED(first))
            first = result;
    }
    return first;
}
