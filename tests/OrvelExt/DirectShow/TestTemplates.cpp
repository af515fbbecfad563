/*
 * Supplies a template table whose create functions succeed, fail or throw on demand, so that the
 * code using the table can be tested against each outcome. A test picks the outcome with
 * SetCreateMode, and the next CreateScripted call acts on it. Destroyed objects and init routine
 * calls are counted in globals that are never reset here, so tests have to compare with an earlier
 * reading.
 */
#include "OrvelExt/DirectShow/TestTemplates.h"

#include <new>

namespace OrvelExt::DirectShow::Tests
{

namespace
{

volatile LONG g_destroyed = 0;
volatile LONG g_initLoading = 0;
volatile LONG g_initUnloading = 0;
ECreateMode g_mode = ECreateMode::Object;

CUnknown* CreateTestObject(IUnknown* outer, HRESULT*)
{
    return new (std::nothrow) CTestObject(outer);
}

CUnknown* CreateScripted(IUnknown* outer, HRESULT* result)
{
    switch (g_mode)
    {
    case ECreateMode::Object:
        return new (std::nothrow) CTestObject(outer);
    case ECreateMode::NullWithoutResult:
        return nullptr;
    case ECreateMode::NullWithResult:
        *result = E_ACCESSDENIED;
        return nullptr;
    // Object and failure code together: whoever called has to dispose of the object, which the
    // destroyed count can show.
    case ECreateMode::ObjectWithFailure:
        *result = E_ABORT;
        return new (std::nothrow) CTestObject(outer);
    case ECreateMode::ThrowBadAlloc:
        throw std::bad_alloc();
    case ECreateMode::ThrowOther:
        // An int, so a handler for std::exception does not catch it.
        throw 42;
    }
    return nullptr;
}

void InitTestObject(BOOL loading, const CLSID* clsid)
{
    // Calls for other classes are ignored, so the counters reflect this one entry.
    if (clsid == nullptr || *clsid != kTestObjectClass)
        return;
    InterlockedIncrement(loading ? &g_initLoading : &g_initUnloading);
}

} // namespace

CTestObject::CTestObject(IUnknown* outer) : CUnknown(L"test object", outer) {}

CTestObject::~CTestObject()
{
    InterlockedIncrement(&g_destroyed);
}

HRESULT STDMETHODCALLTYPE CTestObject::NonDelegatingQueryInterface(REFIID iid, void** out)
{
    if (out == nullptr)
        return E_POINTER;
    if (iid == IID_IPersist)
        return GetInterface(static_cast<IPersist*>(this), out);
    return CUnknown::NonDelegatingQueryInterface(iid, out);
}

HRESULT STDMETHODCALLTYPE CTestObject::GetClassID(CLSID* clsid)
{
    if (clsid == nullptr)
        return E_POINTER;
    *clsid = kTestObjectClass;
    return S_OK;
}

LONG CTestObject::DestroyedCount()
{
    // Exchanging 0 for 0 changes nothing and serves as an atomic read.
    return InterlockedCompareExchange(&g_destroyed, 0, 0);
}

void SetCreateMode(ECreateMode mode)
{
    g_mode = mode;
}

LONG InitRoutineCalls(BOOL loading)
{
    return InterlockedCompareExchange(loading ? &g_initLoading : &g_initUnloading, 0, 0);
}

} // namespace OrvelExt::DirectShow::Tests

OrvelExt::DirectShow::CFactoryTemplate g_Templates[] = {
    {L"test object", &OrvelExt::DirectShow::Tests::kTestObjectClass,
     OrvelExt::DirectShow::Tests::CreateTestObject, OrvelExt::DirectShow::Tests::InitTestObject, nullptr},
    {L"scripted", &OrvelExt::DirectShow::Tests::kScriptedClass, OrvelExt::DirectShow::Tests::CreateScripted,
     nullptr, nullptr},
    {L"no create function", &OrvelExt::DirectShow::Tests::kNoCreateClass, nullptr, nullptr, nullptr},
};
int g_cTemplates = sizeof(g_Templates) / sizeof(g_Templates[0]);
