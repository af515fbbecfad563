// A COM server over the DirectShow layer's class-template table, class factory
// and registration, for the layer's tests.

#include "OrvelExt/DirectShow/TestServer/TestServerClasses.h"

#include "OrvelExt/DirectShow/ClassFactory.h"
#include "OrvelExt/DirectShow/Registration.h"

#include <olectl.h>
#include <uuids.h>

#include <new>

namespace OrvelExt::DirectShow::Tests
{

namespace
{

// One class stands behind both class identifiers. The create functions pass in the identifier that
// GetClassID later returns, so a client can tell which template entry made its object.
class CServerObject final : public CUnknown, public IPersist
{
public:
    CServerObject(IUnknown* outer, REFCLSID clsid) : CUnknown(L"test server object", outer), m_clsid(clsid) {}

    ORVEL_DECLARE_IUNKNOWN

    HRESULT STDMETHODCALLTYPE NonDelegatingQueryInterface(REFIID iid, void** out) override
    {
        if (out == nullptr)
            return E_POINTER;
        if (iid == IID_IPersist)
            return GetInterface(static_cast<IPersist*>(this), out);
        // Everything except IPersist, IUnknown included, is left to the base class.
        return CUnknown::NonDelegatingQueryInterface(iid, out);
    }

    HRESULT STDMETHODCALLTYPE GetClassID(CLSID* clsid) override
    {
        if (clsid == nullptr)
            return E_POINTER;
        *clsid = m_clsid;
        return S_OK;
    }

private:
    CLSID m_clsid;
};

// Running out of memory gives a null pointer instead of an exception, and the result argument
// stays untouched.
CUnknown* CreateFilter(IUnknown* outer, HRESULT*)
{
    return new (std::nothrow) CServerObject(outer, kServerFilterClass);
}

CUnknown* CreatePage(IUnknown* outer, HRESULT*)
{
    return new (std::nothrow) CServerObject(outer, kServerPageClass);
}

// GUID_NULL as the subtype stands for any subtype.
const AMOVIESETUP_MEDIATYPE kAudioTypes[] = {{&MEDIATYPE_Audio, &GUID_NULL}};

// The second flag tells the directions apart: TRUE marks the output pin.
const AMOVIESETUP_PIN kPins[] = {
    {L"Input", FALSE, FALSE, FALSE, FALSE, &CLSID_NULL, L"Output", 1, kAudioTypes},
    {L"Output", FALSE, TRUE, FALSE, FALSE, &CLSID_NULL, L"Input", 1, kAudioTypes},
};

// The 2 is the number of entries in kPins and has to change with them.
const AMOVIESETUP_FILTER kFilterSetup = {&kServerFilterClass, kServerFilterName, kServerFilterMerit, 2,
                                         kPins};

} // namespace

} // namespace OrvelExt::DirectShow::Tests

// The page entry has no setup record, so it describes a class without filter data.
OrvelExt::DirectShow::CFactoryTemplate g_Templates[] = {
    {OrvelExt::DirectShow::Tests::kServerFilterName, &OrvelExt::DirectShow::Tests::kServerFilterClass,
     OrvelExt::DirectShow::Tests::CreateFilter, nullptr, &OrvelExt::DirectShow::Tests::kFilterSetup},
    {OrvelExt::DirectShow::Tests::kServerPageName, &OrvelExt::DirectShow::Tests::kServerPageClass,
     OrvelExt::DirectShow::Tests::CreatePage, nullptr, nullptr},
};
// Derived from the table, so a new entry is counted by itself; now 2.
int g_cTemplates = sizeof(g_Templates) / sizeof(g_Templates[0]);

STDAPI DllRegisterServer()
{
    // One routine serves both directions: TRUE registers, FALSE unregisters.
    return OrvelExt::DirectShow::AMovieDllRegisterServer2(TRUE);
}

STDAPI DllUnregisterServer()
{
    return OrvelExt::DirectShow::AMovieDllRegisterServer2(FALSE);
}
