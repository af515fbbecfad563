#pragma once

#include "OrvelExt/DirectShow/CriticalSection.h"
#include "OrvelExt/DirectShow/SetupData.h"
#include "OrvelExt/DirectShow/Unknown.h"

#include <windows.h>
#include <dshow.h>

namespace OrvelExt::DirectShow
{

class CBasePin;

// The base of a DirectShow filter: the filter's state (stopped, paused,
// running), its place in a filter graph, its reference clock and its pins.
// Derived classes own their pins and name them through GetPinCount and GetPin.
// Every state change and pin look-up runs under the filter lock handed to the
// constructor (owned by the derived class, alive as long as the filter).
class CBaseFilter : public CUnknown, public IBaseFilter, public IAMovieSetup
{
public:
    // name: a description for diagnostics (may be null); outer: the controlling
    // unknown of an aggregate, or null; lock: the filter lock; classId: what
    // GetClassID reports.
    CBaseFilter(const wchar_t* name, IUnknown* outer, CCritSec* lock, REFCLSID classId);
    ~CBaseFilter() override;

    ORVEL_DECLARE_IUNKNOWN

    // IBaseFilter, IMediaFilter, IPersist, IAMovieSetup and IUnknown.
    HRESULT STDMETHODCALLTYPE NonDelegatingQueryInterface(REFIID iid, void** out) override;

    // The pins: indexes 0 to GetPinCount() - 1; any other index gives null.
    virtual int GetPinCount() = 0;
    virtual CBasePin* GetPin(int index) = 0;

    // IPersist
    HRESULT STDMETHODCALLTYPE GetClassID(CLSID* classId) override;

    // IMediaFilter. Stop takes every connected pin inactive, Pause takes them
    // active when the filter was stopped, Run pauses a stopped filter first and
    // then runs every connected pin with the start time.
    HRESULT STDMETHODCALLTYPE Stop() override;
    HRESULT STDMETHODCALLTYPE Pause() override;
    HRESULT STDMETHODCALLTYPE Run(REFERENCE_TIME start) override;
    HRESULT STDMETHODCALLTYPE GetState(DWORD milliseconds, FILTER_STATE* state) override;
    // The clock is referenced while it is set.
    HRESULT STDMETHODCALLTYPE SetSyncSource(IReferenceClock* clock) override;
    HRESULT STDMETHODCALLTYPE GetSyncSource(IReferenceClock** clock) override;

    // IBaseFilter
    HRESULT STDMETHODCALLTYPE EnumPins(IEnumPins** pins) override;
    // The pin whose name equals id; VFW_E_NOT_FOUND without one.
    HRESULT STDMETHODCALLTYPE FindPin(LPCWSTR id, IPin** pin) override;
    HRESULT STDMETHODCALLTYPE QueryFilterInfo(FILTER_INFO* info) override;
    // The graph is not referenced (it owns the filter); neither is its event sink.
    HRESULT STDMETHODCALLTYPE JoinFilterGraph(IFilterGraph* graph, LPCWSTR name) override;
    HRESULT STDMETHODCALLTYPE QueryVendorInfo(LPWSTR* info) override;

    // The filter's setup records for registration, or null (the base has none).
    virtual const AMOVIESETUP_FILTER* GetSetupData();

    // IAMovieSetup: registers or unregisters the filter described by
    // GetSetupData with the system's filter mapper; S_FALSE without setup records.
    HRESULT STDMETHODCALLTYPE Register() override;
    HRESULT STDMETHODCALLTYPE Unregister() override;

    // Sends an event to the graph's event sink; E_NOTIMPL outside a graph. For
    // EC_COMPLETE the second parameter becomes this filter.
    HRESULT NotifyEvent(long code, LONG_PTR param1, LONG_PTR param2);

    // A number that changes whenever the set of pins changes; pin enumerators
    // compare it.
    virtual LONG GetPinVersion();
    void IncrementPinVersion();

    bool IsActive();
    bool IsStopped();
    FILTER_STATE GetCurrentState();
    // The graph the filter has joined (not referenced), or null.
    IFilterGraph* GetFilterGraph() const { return m_pGraph; }
    IMediaEventSink* GetEventSink() const { return m_pSink; }
    // The start time of the last Run.
    REFERENCE_TIME GetStartTime() const { return m_tStart; }
    CCritSec* GetLock() const { return m_pLock; }
    const wchar_t* GetFilterName() const { return m_filterName; }

protected:
    CCritSec* m_pLock;
    CLSID m_clsid;
    FILTER_STATE m_State = State_Stopped;
    REFERENCE_TIME m_tStart = 0;
    IReferenceClock* m_pClock = nullptr;
    IFilterGraph* m_pGraph = nullptr;
    IMediaEventSink* m_pSink = nullptr;
    wchar_t m_filterName[MAX_FILTER_NAME] = {};
    volatile LONG m_pinVersion = 1;
};

} // namespace OrvelExt::DirectShow
