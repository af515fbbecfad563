/*
 * Runs the stopped, paused and running states of a filter and passes each change on to its
 * connected pins, which the derived class supplies by index. Going from stopped to running leads
 * through paused, so pins are activated before they are run. The filter also remembers its graph,
 * event sink, clock and name, and of these only the clock is held by a reference. State, clock and
 * graph are changed under the lock given to the constructor, which some methods take again while
 * already holding it.
 */
#include "OrvelExt/DirectShow/BaseFilter.h"

#include "OrvelExt/DirectShow/BasePin.h"
#include "OrvelExt/DirectShow/Enumerators.h"
#include "OrvelExt/DirectShow/Registration.h"

#include <cwchar>

namespace OrvelExt::DirectShow
{

namespace
{

// Copies text into a fixed array, truncated and always terminated.
template <size_t N> void CopyName(wchar_t (&target)[N], const wchar_t* text)
{
    // The loop stops one short of N, which leaves room for the NUL. Null text gives an empty name.
    size_t i = 0;
    if (text != nullptr)
    {
        for (; i + 1 < N && text[i] != L'\0'; ++i)
            target[i] = text[i];
    }
    target[i] = L'\0';
}

} // namespace

CBaseFilter::CBaseFilter(const wchar_t* name, IUnknown* outer, CCritSec* lock, REFCLSID classId)
    : CUnknown(name, outer), m_pLock(lock), m_clsid(classId)
{
}

CBaseFilter::~CBaseFilter()
{
    // The clock is the only reference to give back; the graph and its sink were stored without
    // one.
    if (m_pClock != nullptr)
        m_pClock->Release();
}

HRESULT STDMETHODCALLTYPE CBaseFilter::NonDelegatingQueryInterface(REFIID iid, void** out)
{
    if (out == nullptr)
        return E_POINTER;
    if (iid == IID_IBaseFilter)
        return GetInterface(static_cast<IBaseFilter*>(this), out);
    if (iid == IID_IMediaFilter)
        return GetInterface(static_cast<IMediaFilter*>(this), out);
    if (iid == IID_IPersist)
        return GetInterface(static_cast<IPersist*>(this), out);
    if (iid == IID_IAMovieSetup)
        return GetInterface(static_cast<IAMovieSetup*>(this), out);
    // Whatever is not listed above, IUnknown included, is left to the base class.
    return CUnknown::NonDelegatingQueryInterface(iid, out);
}

HRESULT STDMETHODCALLTYPE CBaseFilter::GetClassID(CLSID* classId)
{
    if (classId == nullptr)
        return E_POINTER;
    *classId = m_clsid;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CBaseFilter::Stop()
{
    CAutoLock lock(m_pLock);
    HRESULT result = S_OK;
    // Stopping a stopped filter touches no pin and succeeds. Unconnected pins are skipped here as
    // in Pause and Run, since they were not activated.
    if (m_State != State_Stopped)
    {
        const int count = GetPinCount();
        for (int i = 0; i < count; ++i)
        {
            CBasePin* pin = GetPin(i);
            if (pin == nullptr || !pin->IsConnected())
                continue;
            // every pin goes inactive; the first failure is reported
            const HRESULT pinResult = pin->Inactive();
            if (FAILED(pinResult) && SUCCEEDED(result))
                result = pinResult;
        }
    }
    // The filter counts as stopped even when a pin reported a failure. The state changes only
    // after the pins were called, so during Inactive they still see the old one.
    m_State = State_Stopped;
    return result;
}

HRESULT STDMETHODCALLTYPE CBaseFilter::Pause()
{
    CAutoLock lock(m_pLock);
    // Only a stopped filter activates its pins. Coming from running they are active already, and
    // only the state changes.
    if (m_State == State_Stopped)
    {
        const int count = GetPinCount();
        for (int i = 0; i < count; ++i)
        {
            CBasePin* pin = GetPin(i);
            if (pin == nullptr || !pin->IsConnected())
                continue;
            // If the pin at index 2 fails, pins 0 and 1 are made inactive again and the state, not
            // yet changed, remains stopped.
            const HRESULT result = pin->Active();
            if (FAILED(result))
            {
                // back to a consistent stopped filter
                for (int j = 0; j < i; ++j)
                {
                    CBasePin* done = GetPin(j);
                    if (done != nullptr && done->IsConnected())
                        done->Inactive();
                }
                return result;
            }
        }
    }
    m_State = State_Paused;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CBaseFilter::Run(REFERENCE_TIME start)
{
    CAutoLock lock(m_pLock);
    m_tStart = start;
    if (m_State == State_Stopped)
    {
        // Pause takes the filter lock a second time on the same thread, so that lock has to be
        // re-entrant.
        const HRESULT result = Pause();
        if (FAILED(result))
            return result;
    }
    // A second Run while running only stores the new start time; the pins are not told.
    if (m_State != State_Running)
    {
        const int count = GetPinCount();
        for (int i = 0; i < count; ++i)
        {
            CBasePin* pin = GetPin(i);
            if (pin == nullptr || !pin->IsConnected())
                continue;
            const HRESULT result = pin->Run(start);
            if (FAILED(result))
                return result;
        }
    }
    m_State = State_Running;
    return S_OK;
}

// The timeout is ignored because Stop, Pause and Run finish their work before they return, which
// leaves no pending change to wait for.
HRESULT STDMETHODCALLTYPE CBaseFilter::GetState(DWORD /*milliseconds*/, FILTER_STATE* state)
{
    if (state == nullptr)
        return E_POINTER;
    CAutoLock lock(m_pLock);
    *state = m_State;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CBaseFilter::SetSyncSource(IReferenceClock* clock)
{
    CAutoLock lock(m_pLock);
    // The new clock is referenced before the old one is released, so setting the same clock again
    // cannot destroy it in between.
    if (clock != nullptr)
        clock->AddRef();
    if (m_pClock != nullptr)
        m_pClock->Release();
    m_pClock = clock;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CBaseFilter::GetSyncSource(IReferenceClock** clock)
{
    if (clock == nullptr)
        return E_POINTER;
    CAutoLock lock(m_pLock);
    // The caller receives its own reference and must release it. Without a clock the answer is
    // null, still with S_OK.
    if (m_pClock != nullptr)
        m_pClock->AddRef();
    *clock = m_pClock;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CBaseFilter::EnumPins(IEnumPins** pins)
{
    return CEnumPins::Create(this, pins);
}

HRESULT STDMETHODCALLTYPE CBaseFilter::FindPin(LPCWSTR id, IPin** pin)
{
    if (pin == nullptr)
        return E_POINTER;
    *pin = nullptr;
    if (id == nullptr)
        return E_POINTER;
    CAutoLock lock(m_pLock);
    const int count = GetPinCount();
    for (int i = 0; i < count; ++i)
    {
        CBasePin* candidate = GetPin(i);
        if (candidate != nullptr && std::wcscmp(candidate->Name(), id) == 0)
        {
            *pin = candidate;
            // The reference belongs to the caller. A pin counts its references on the filter, so
            // holding the pin keeps the filter alive.
            candidate->AddRef();
            return S_OK;
        }
    }
    return VFW_E_NOT_FOUND;
}

HRESULT STDMETHODCALLTYPE CBaseFilter::QueryFilterInfo(FILTER_INFO* info)
{
    if (info == nullptr)
        return E_POINTER;
    CAutoLock lock(m_pLock);
    CopyName(info->achName, m_filterName);
    info->pGraph = m_pGraph;
    // The caller has to release pGraph when it is not null.
    if (m_pGraph != nullptr)
        m_pGraph->AddRef();
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CBaseFilter::JoinFilterGraph(IFilterGraph* graph, LPCWSTR name)
{
    CAutoLock lock(m_pLock);
    // A null graph means leaving: graph and sink are cleared here and the name is emptied below.
    // The old sink is dropped first, so a new graph without one does not leave events going to the
    // former graph.
    m_pGraph = graph;
    m_pSink = nullptr;
    if (graph != nullptr)
    {
        IMediaEventSink* sink = nullptr;
        if (SUCCEEDED(graph->QueryInterface(IID_IMediaEventSink, reinterpret_cast<void**>(&sink))) &&
            sink != nullptr)
        {
            // the graph outlives its filters: keeping a reference would be a cycle
            m_pSink = sink;
            sink->Release();
        }
    }
    CopyName(m_filterName, graph != nullptr ? name : nullptr);
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CBaseFilter::QueryVendorInfo(LPWSTR* info)
{
    if (info == nullptr)
        return E_POINTER;
    *info = nullptr;
    return E_NOTIMPL;
}

const AMOVIESETUP_FILTER* CBaseFilter::GetSetupData()
{
    // With no records Register and Unregister do nothing and return S_FALSE; a derived class
    // overrides this to take part in registration.
    return nullptr;
}

HRESULT STDMETHODCALLTYPE CBaseFilter::Register()
{
    const AMOVIESETUP_FILTER* setup = GetSetupData();
    if (setup == nullptr)
        return S_FALSE;
    return RegisterFilterSetup(setup, TRUE);
}

HRESULT STDMETHODCALLTYPE CBaseFilter::Unregister()
{
    const AMOVIESETUP_FILTER* setup = GetSetupData();
    if (setup == nullptr)
        return S_FALSE;
    return RegisterFilterSetup(setup, FALSE);
}

HRESULT CBaseFilter::NotifyEvent(long code, LONG_PTR param1, LONG_PTR param2)
{
    IMediaEventSink* sink = m_pSink;
    if (sink == nullptr)
        return E_NOTIMPL;
    if (code == EC_COMPLETE)
        param2 = reinterpret_cast<LONG_PTR>(static_cast<IBaseFilter*>(this));
    return sink->Notify(code, param1, param2);
}

LONG CBaseFilter::GetPinVersion()
{
    return m_pinVersion;
}

void CBaseFilter::IncrementPinVersion()
{
    // The atomic step means that two simultaneous changes both count, without taking the filter
    // lock.
    InterlockedIncrement(&m_pinVersion);
}

bool CBaseFilter::IsActive()
{
    CAutoLock lock(m_pLock);
    return m_State != State_Stopped;
}

bool CBaseFilter::IsStopped()
{
    CAutoLock lock(m_pLock);
    return m_State == State_Stopped;
}

FILTER_STATE CBaseFilter::GetCurrentState()
{
    CAutoLock lock(m_pLock);
    return m_State;
}

} // namespace OrvelExt::DirectShow
