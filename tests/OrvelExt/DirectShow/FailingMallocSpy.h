#pragma once

#include <windows.h>
#include <objidl.h>

namespace OrvelExt::DirectShow::Tests
{

// Makes CoTaskMemAlloc fail on request: registered as the process's malloc spy
// for the holder's lifetime; while failing is set, every allocation of more
// than 0 bytes returns null. Free the blocks allocated while it is registered
// before it goes (the system keeps a spy with outstanding blocks).
class CFailingMallocSpy final : public IMallocSpy
{
public:
    CFailingMallocSpy() { m_registered = SUCCEEDED(CoRegisterMallocSpy(this)); }
    ~CFailingMallocSpy()
    {
        if (m_registered)
            CoRevokeMallocSpy();
    }
    CFailingMallocSpy(const CFailingMallocSpy&) = delete;
    CFailingMallocSpy& operator=(const CFailingMallocSpy&) = delete;

    bool IsRegistered() const { return m_registered; }
    void SetFailing(bool failing) { m_failing = failing; }

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override
    {
        if (out == nullptr)
            return E_POINTER;
        if (iid == IID_IUnknown || iid == IID_IMallocSpy)
        {
            *out = static_cast<IMallocSpy*>(this);
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    // the holder owns the spy
    ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }

    SIZE_T STDMETHODCALLTYPE PreAlloc(SIZE_T request) override { return m_failing ? 0 : request; }
    void* STDMETHODCALLTYPE PostAlloc(void* actual) override { return actual; }
    void* STDMETHODCALLTYPE PreFree(void* request, BOOL) override { return request; }
    void STDMETHODCALLTYPE PostFree(BOOL) override {}
    SIZE_T STDMETHODCALLTYPE PreRealloc(void* request, SIZE_T size, void** newRequest, BOOL) override
    {
        *newRequest = request;
        return size;
    }
    void* STDMETHODCALLTYPE PostRealloc(void* actual, BOOL) override { return actual; }
    void* STDMETHODCALLTYPE PreGetSize(void* request, BOOL) override { return request; }
    SIZE_T STDMETHODCALLTYPE PostGetSize(SIZE_T actual, BOOL) override { return actual; }
    void* STDMETHODCALLTYPE PreDidAlloc(void* request, BOOL) override { return request; }
    int STDMETHODCALLTYPE PostDidAlloc(void*, BOOL, int actual) override { return actual; }
    void STDMETHODCALLTYPE PreHeapMinimize() override {}
    void STDMETHODCALLTYPE PostHeapMinimize() override {}

private:
    bool m_registered = false;
    volatile bool m_failing = false;
};

} // namespace OrvelExt::DirectShow::Tests
