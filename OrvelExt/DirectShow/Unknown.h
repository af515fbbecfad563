#pragma once

#include <windows.h>
#include <unknwn.h>

namespace OrvelExt::DirectShow
{

// The object's own IUnknown: it counts the object's references and answers for
// its interfaces. When the object is aggregated, its public IUnknown methods
// delegate to the outer object instead, and only the outer object holds this face.
struct INonDelegatingUnknown
{
    virtual HRESULT STDMETHODCALLTYPE NonDelegatingQueryInterface(REFIID iid, void** out) = 0;
    virtual ULONG STDMETHODCALLTYPE NonDelegatingAddRef() = 0;
    virtual ULONG STDMETHODCALLTYPE NonDelegatingRelease() = 0;
};

// The base of every COM object of the module. The reference count starts at 0;
// the creator takes the first reference through a query. The object deletes
// itself when its count returns to 0. The number of live objects in the process
// decides whether the module may be unloaded.
class CUnknown : public INonDelegatingUnknown
{
public:
    // name: a description for diagnostics (may be null); outer: the controlling
    // unknown of an aggregate, or null.
    CUnknown(const wchar_t* name, IUnknown* outer);
    virtual ~CUnknown();
    CUnknown(const CUnknown&) = delete;
    CUnknown& operator=(const CUnknown&) = delete;

    // The outer unknown, or this object's own non-delegating face.
    IUnknown* GetOwner() const { return m_owner; }
    const wchar_t* GetName() const { return m_name; }

    // IUnknown gives the non-delegating face; derived classes add their interfaces
    // and end with this one.
    HRESULT STDMETHODCALLTYPE NonDelegatingQueryInterface(REFIID iid, void** out) override;
    ULONG STDMETHODCALLTYPE NonDelegatingAddRef() override;
    ULONG STDMETHODCALLTYPE NonDelegatingRelease() override;

    // Live CUnknown objects in the process.
    static LONG GetObjectCount();

private:
    const wchar_t* m_name;
    IUnknown* m_owner;
    volatile LONG m_references = 0;
};

// Stores face in *out with a reference taken. E_POINTER when out is null.
HRESULT GetInterface(IUnknown* face, void** out);

} // namespace OrvelExt::DirectShow

// In a class derived from CUnknown and from COM interfaces: the interfaces'
// IUnknown methods, forwarding to the object's owner.
#define ORVEL_DECLARE_IUNKNOWN                                                                               \
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override                                \
    {                                                                                                        \
        return GetOwner()->QueryInterface(iid, out);                                                         \
    }                                                                                                        \
    ULONG STDMETHODCALLTYPE AddRef() override                                                                \
    {                                                                                                        \
        return GetOwner()->AddRef();                                                                         \
    }                                                                                                        \
    ULONG STDMETHODCALLTYPE Release() override                                                               \
    {                                                                                                        \
        return GetOwner()->Release();                                                                        \
    }
