#include "OrvelExt/DirectShow/Unknown.h"

namespace OrvelExt::DirectShow
{

namespace
{

volatile LONG g_objectCount = 0;

} // namespace

CUnknown::CUnknown(const wchar_t* name, IUnknown* outer)
    : m_name(name),
      // INonDelegatingUnknown has IUnknown's three slots in IUnknown's order, so
      // the non-delegating face serves as the object's IUnknown.
      m_owner(outer != nullptr ? outer
                               : reinterpret_cast<IUnknown*>(static_cast<INonDelegatingUnknown*>(this)))
{
    InterlockedIncrement(&g_objectCount);
}

CUnknown::~CUnknown()
{
    InterlockedDecrement(&g_objectCount);
}

HRESULT STDMETHODCALLTYPE CUnknown::NonDelegatingQueryInterface(REFIID iid, void** out)
{
    if (out == nullptr)
        return E_POINTER;
    if (iid == IID_IUnknown)
        return GetInterface(reinterpret_cast<IUnknown*>(static_cast<INonDelegatingUnknown*>(this)), out);
    *out = nullptr;
    return E_NOINTERFACE;
}

ULONG STDMETHODCALLTYPE CUnknown::NonDelegatingAddRef()
{
    return static_cast<ULONG>(InterlockedIncrement(&m_references));
}

ULONG STDMETHODCALLTYPE CUnknown::NonDelegatingRelease()
{
    const LONG references = InterlockedDecrement(&m_references);
    if (references == 0)
    {
        // a reference taken and dropped again by the destructor's own calls must
        // not delete the object a second time
        m_references = 1;
        delete this;
        return 0;
    }
    return static_cast<ULONG>(references);
}

LONG CUnknown::GetObjectCount()
{
    return InterlockedCompareExchange(&g_objectCount, 0, 0);
}

HRESULT GetInterface(IUnknown* face, void** out)
{
    if (out == nullptr)
        return E_POINTER;
    *out = face;
    face->AddRef();
    return S_OK;
}

} // namespace OrvelExt::DirectShow
