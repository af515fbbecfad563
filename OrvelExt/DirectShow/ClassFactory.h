#pragma once

#include "OrvelExt/DirectShow/SetupData.h"
#include "OrvelExt/DirectShow/Unknown.h"

#include <windows.h>
#include <unknwn.h>

namespace OrvelExt::DirectShow
{

// Creates a new object of a class: the outer unknown (null unless aggregated)
// and a result code, S_OK on entry, that the object's constructor may set to a
// failure. Returns the object with no reference taken, or null when it cannot
// be allocated.
using LPFNNewCOMObject = CUnknown* (*)(IUnknown* outer, HRESULT* result);
// Called with TRUE when the module loads and FALSE when it unloads.
using LPFNInitRoutine = void (*)(BOOL loading, const CLSID* clsid);

// One COM class that the module serves.
struct CFactoryTemplate
{
    const wchar_t* m_Name;
    const CLSID* m_ClsID;
    LPFNNewCOMObject m_lpfnNew;
    LPFNInitRoutine m_lpfnInit;
    // the filter setup records, or null for a class that is not a filter
    const AMOVIESETUP_FILTER* m_pAMovieSetup_Filter;

    bool IsClassID(REFCLSID clsid) const { return m_ClsID != nullptr && *m_ClsID == clsid; }
    // The create function's object, or null with *result a failure. Exceptions
    // of the create function end here: E_OUTOFMEMORY for an allocation failure,
    // E_UNEXPECTED for any other.
    CUnknown* CreateInstance(IUnknown* outer, HRESULT* result) const;
};

// The class factory of one template. A factory does not count as an object of
// the module: a client that keeps one calls LockServer.
class CClassFactory final : public IClassFactory
{
public:
    explicit CClassFactory(const CFactoryTemplate* classTemplate);
    CClassFactory(const CClassFactory&) = delete;
    CClassFactory& operator=(const CClassFactory&) = delete;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;

    // An aggregated object (outer not null) may be asked only for IUnknown:
    // CLASS_E_NOAGGREGATION otherwise. A create function that returns null
    // gives its failure code, or E_OUTOFMEMORY when it set none.
    HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown* outer, REFIID iid, void** out) override;
    HRESULT STDMETHODCALLTYPE LockServer(BOOL lock) override;

    // Locks taken through LockServer in the process and not yet released.
    static LONG GetLockCount();

private:
    ~CClassFactory() = default;

    const CFactoryTemplate* m_template;
    volatile LONG m_references = 0;
};

// Calls the init routine of every template of the module's table.
void CallTemplateInitRoutines(BOOL loading);

} // namespace OrvelExt::DirectShow

// The module's class-template table and its entry count, defined by the module.
extern OrvelExt::DirectShow::CFactoryTemplate g_Templates[];
extern int g_cTemplates;

// The module's COM entry points over the table (exported by the module's .def file).
STDAPI DllGetClassObject(REFCLSID clsid, REFIID iid, void** out);
STDAPI DllCanUnloadNow();
