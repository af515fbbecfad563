#include "OrvelExt/DirectShow/ClassFactory.h"

#include <new>

namespace OrvelExt::DirectShow
{

namespace
{

volatile LONG g_lockCount = 0;

const CFactoryTemplate* FindTemplate(REFCLSID clsid)
{
    for (int index = 0; index < g_cTemplates; ++index)
    {
        if (g_Templates[index].IsClassID(clsid))
            return &g_Templates[index];
    }
    return nullptr;
}

} // namespace

CUnknown* CFactoryTemplate::CreateInstance(IUnknown* outer, HRESULT* result) const
{
    if (m_lpfnNew == nullptr)
    {
        *result = CLASS_E_CLASSNOTAVAILABLE;
        return nullptr;
    }
    try
    {
        return m_lpfnNew(outer, result);
    }
    catch (const std::bad_alloc&)
    {
        *result = E_OUTOFMEMORY;
    }
    catch (...)
    {
        *result = E_UNEXPECTED;
    }
    return nullptr;
}

CClassFactory::CClassFactory(const CFactoryTemplate* classTemplate) : m_template(classTemplate) {}

HRESULT STDMETHODCALLTYPE CClassFactory::QueryInterface(REFIID iid, void** out)
{
    if (out == nullptr)
        return E_POINTER;
    if (iid == IID_IUnknown || iid == IID_IClassFactory)
    {
        *out = static_cast<IClassFactory*>(this);
        AddRef();
        return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
}

ULONG STDMETHODCALLTYPE CClassFactory::AddRef()
{
    return static_cast<ULONG>(InterlockedIncrement(&m_references));
}

ULONG STDMETHODCALLTYPE CClassFactory::Release()
{
    const LONG references = InterlockedDecrement(&m_references);
    if (references == 0)
        delete this;
    return static_cast<ULONG>(references);
}

HRESULT STDMETHODCALLTYPE CClassFactory::CreateInstance(IUnknown* outer, REFIID iid, void** out)
{
    if (out == nullptr)
        return E_POINTER;
    *out = nullptr;
    if (outer != nullptr && iid != IID_IUnknown)
        return CLASS_E_NOAGGREGATION;

    HRESULT result = S_OK;
    CUnknown* object = m_template->CreateInstance(outer, &result);
    if (object == nullptr)
        return FAILED(result) ? result : E_OUTOFMEMORY;
    if (FAILED(result))
    {
        delete object;
        return result;
    }
    // the query takes the caller's reference; the object goes when it fails
    object->NonDelegatingAddRef();
    result = object->NonDelegatingQueryInterface(iid, out);
    object->NonDelegatingRelease();
    return result;
}

HRESULT STDMETHODCALLTYPE CClassFactory::LockServer(BOOL lock)
{
    if (lock)
    {
        InterlockedIncrement(&g_lockCount);
        return S_OK;
    }
    // an unlock without its lock leaves the count at 0
    LONG count = InterlockedCompareExchange(&g_lockCount, 0, 0);
    while (count > 0)
    {
        const LONG seen = InterlockedCompareExchange(&g_lockCount, count - 1, count);
        if (seen == count)
            break;
        count = seen;
    }
    return S_OK;
}

LONG CClassFactory::GetLockCount()
{
    return InterlockedCompareExchange(&g_lockCount, 0, 0);
}

void CallTemplateInitRoutines(BOOL loading)
{
    for (int index = 0; index < g_cTemplates; ++index)
    {
        if (g_Templates[index].m_lpfnInit != nullptr)
            g_Templates[index].m_lpfnInit(loading, g_Templates[index].m_ClsID);
    }
}

} // namespace OrvelExt::DirectShow

STDAPI DllGetClassObject(REFCLSID clsid, REFIID iid, void** out)
{
    using namespace OrvelExt::DirectShow;
    if (out == nullptr)
        return E_POINTER;
    *out = nullptr;
    if (iid != IID_IUnknown && iid != IID_IClassFactory)
        return E_NOINTERFACE;
    const CFactoryTemplate* classTemplate = FindTemplate(clsid);
    if (classTemplate == nullptr || classTemplate->m_lpfnNew == nullptr)
        return CLASS_E_CLASSNOTAVAILABLE;
    auto* factory = new (std::nothrow) CClassFactory(classTemplate);
    if (factory == nullptr)
        return E_OUTOFMEMORY;
    factory->AddRef();
    const HRESULT result = factory->QueryInterface(iid, out);
    factory->Release();
    return result;
}

STDAPI DllCanUnloadNow()
{
    using namespace OrvelExt::DirectShow;
    return CClassFactory::GetLockCount() == 0 && CUnknown::GetObjectCount() == 0 ? S_OK : S_FALSE;
}
