#pragma once

// The filter side shared by the test host's source and sink: IBaseFilter with
// one pin, its run state, the graph it joined and the clock it was given, and
// the enumerators it hands out. Written against the platform's COM interfaces
// only, so that it can check the project's own DirectShow classes.

#include "OrvelExt/TestHost/ComPtr.h"
#include "OrvelExt/TestHost/MediaTypes.h"

#include <windows.h>
#include <dshow.h>

#include <atomic>
#include <string>
#include <vector>

namespace OrvelExt::Testing
{

// A recursive lock on a CRITICAL_SECTION and its scoped holder.
class CHostLock
{
public:
    CHostLock() { InitializeCriticalSection(&m_section); }
    ~CHostLock() { DeleteCriticalSection(&m_section); }
    CHostLock(const CHostLock&) = delete;
    CHostLock& operator=(const CHostLock&) = delete;
    void Lock() { EnterCriticalSection(&m_section); }
    void Unlock() { LeaveCriticalSection(&m_section); }
    CRITICAL_SECTION* Native() { return &m_section; }

private:
    CRITICAL_SECTION m_section;
};

class CHostAutoLock
{
public:
    explicit CHostAutoLock(CHostLock& lock) : m_lock(lock) { m_lock.Lock(); }
    ~CHostAutoLock() { m_lock.Unlock(); }
    CHostAutoLock(const CHostAutoLock&) = delete;
    CHostAutoLock& operator=(const CHostAutoLock&) = delete;

private:
    CHostLock& m_lock;
};

// A filter with one pin. Reference counted; deletes itself at 0. Its pin
// forwards AddRef and Release here. It answers IAMFilterMiscFlags with the
// flags it was built with (the graph counts renderers through them).
class CHostFilter : public IBaseFilter, public IAMFilterMiscFlags
{
public:
    CHostFilter(const wchar_t* name, const CLSID& classId, ULONG miscFlags);
    virtual ~CHostFilter();
    CHostFilter(const CHostFilter&) = delete;
    CHostFilter& operator=(const CHostFilter&) = delete;

    // IUnknown
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;
    // IPersist
    HRESULT STDMETHODCALLTYPE GetClassID(CLSID* classId) override;
    // IMediaFilter
    HRESULT STDMETHODCALLTYPE Stop() override;
    HRESULT STDMETHODCALLTYPE Pause() override;
    HRESULT STDMETHODCALLTYPE Run(REFERENCE_TIME start) override;
    HRESULT STDMETHODCALLTYPE GetState(DWORD timeoutMs, FILTER_STATE* state) override;
    HRESULT STDMETHODCALLTYPE SetSyncSource(IReferenceClock* clock) override;
    HRESULT STDMETHODCALLTYPE GetSyncSource(IReferenceClock** clock) override;
    // IBaseFilter
    HRESULT STDMETHODCALLTYPE EnumPins(IEnumPins** pins) override;
    HRESULT STDMETHODCALLTYPE FindPin(LPCWSTR id, IPin** pin) override;
    HRESULT STDMETHODCALLTYPE QueryFilterInfo(FILTER_INFO* info) override;
    HRESULT STDMETHODCALLTYPE JoinFilterGraph(IFilterGraph* graph, LPCWSTR name) override;
    HRESULT STDMETHODCALLTYPE QueryVendorInfo(LPWSTR* info) override;
    // IAMFilterMiscFlags
    ULONG STDMETHODCALLTYPE GetMiscFlags() override;

    FILTER_STATE State() const { return m_state.load(); }
    // The graph the filter joined (not referenced, as a filter must not hold its graph).
    IFilterGraph* Graph() const;
    // The graph's event sink, or null outside a graph (not referenced either).
    IMediaEventSink* EventSink() const;
    // The start time of the last Run.
    REFERENCE_TIME StartTime() const;
    // References held on the object right now (for tests of what others release).
    LONG ReferenceCount() const { return m_references.load(); }

    // The face of this object as IBaseFilter (the unambiguous IUnknown).
    IBaseFilter* AsFilter() { return static_cast<IBaseFilter*>(this); }

protected:
    // The one pin, and its identifier for FindPin.
    virtual IPin* HostPin() = 0;
    virtual const wchar_t* HostPinId() const = 0;
    // Run under the filter lock after the state has changed; the result is the
    // transition's (the state stays changed).
    virtual HRESULT OnStateChanged(FILTER_STATE from, FILTER_STATE to) = 0;

    CHostLock& FilterLock() { return m_lock; }

private:
    HRESULT ChangeState(FILTER_STATE to, REFERENCE_TIME start);

    std::atomic<LONG> m_references{1};
    mutable CHostLock m_lock;
    std::wstring m_name;
    CLSID m_classId;
    ULONG m_miscFlags;
    std::atomic<FILTER_STATE> m_state{State_Stopped};
    REFERENCE_TIME m_start = 0;
    IFilterGraph* m_graph = nullptr;
    IMediaEventSink* m_eventSink = nullptr;
    TComPtr<IReferenceClock> m_clock;
};

// IEnumPins over a fixed list of pins (each referenced by the enumerator).
class CHostPinEnumerator : public IEnumPins
{
public:
    explicit CHostPinEnumerator(std::vector<IPin*> pins, size_t position = 0);
    virtual ~CHostPinEnumerator();

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;
    HRESULT STDMETHODCALLTYPE Next(ULONG count, IPin** pins, ULONG* fetched) override;
    HRESULT STDMETHODCALLTYPE Skip(ULONG count) override;
    HRESULT STDMETHODCALLTYPE Reset() override;
    HRESULT STDMETHODCALLTYPE Clone(IEnumPins** clone) override;

private:
    std::atomic<LONG> m_references{1};
    std::vector<IPin*> m_pins;
    size_t m_position;
};

// IEnumMediaTypes over a copy of a list of types.
class CHostMediaTypeEnumerator : public IEnumMediaTypes
{
public:
    explicit CHostMediaTypeEnumerator(std::vector<CTestMediaType> types, size_t position = 0);
    virtual ~CHostMediaTypeEnumerator() = default;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;
    HRESULT STDMETHODCALLTYPE Next(ULONG count, AM_MEDIA_TYPE** types, ULONG* fetched) override;
    HRESULT STDMETHODCALLTYPE Skip(ULONG count) override;
    HRESULT STDMETHODCALLTYPE Reset() override;
    HRESULT STDMETHODCALLTYPE Clone(IEnumMediaTypes** clone) override;

private:
    std::atomic<LONG> m_references{1};
    std::vector<CTestMediaType> m_types;
    size_t m_position;
};

// The IPin::QueryPinInfo answer of a host pin.
HRESULT FillPinInfo(PIN_INFO* info, IBaseFilter* filter, PIN_DIRECTION direction, const wchar_t* name);
// A CoTaskMem copy of a text (QueryId); E_OUTOFMEMORY on failure.
HRESULT CopyText(const wchar_t* text, LPWSTR* out);

} // namespace OrvelExt::Testing
