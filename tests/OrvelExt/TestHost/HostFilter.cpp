/*
 * Implements the one-pin filter base of the test host, the enumerators it hands out and two
 * helpers for pins. State calls go through ChangeState, which stores the new state and then calls
 * the derived class's OnStateChanged, while EnumPins and FindPin get the pin from the derived
 * class too. One recursive lock guards the name, start time, graph, event sink and clock; the
 * state and reference counts are atomic. Interface pointers handed out through COM methods carry a
 * reference for the caller, but the graph and event sink are held and returned by the accessors
 * without one.
 */
#include "OrvelExt/TestHost/HostFilter.h"

#include <algorithm>
#include <cwchar>
#include <new>

namespace OrvelExt::Testing
{

// A null name is replaced first, as a std::wstring cannot be built from a null pointer.
CHostFilter::CHostFilter(const wchar_t* name, const CLSID& classId, ULONG miscFlags)
    : m_name(name ? name : L""), m_classId(classId), m_miscFlags(miscFlags)
{
}

CHostFilter::~CHostFilter() = default;

HRESULT STDMETHODCALLTYPE CHostFilter::QueryInterface(REFIID iid, void** out)
{
    if (!out)
        return E_POINTER;
    *out = nullptr;
    // IUnknown is inherited through both interfaces, so it is answered by the IBaseFilter side
    // each time; COM requires one stable IUnknown pointer per object.
    if (iid == IID_IUnknown || iid == IID_IPersist || iid == IID_IMediaFilter || iid == IID_IBaseFilter)
        *out = static_cast<IBaseFilter*>(this);
    else if (iid == IID_IAMFilterMiscFlags)
        *out = static_cast<IAMFilterMiscFlags*>(this);
    else
        return E_NOINTERFACE;
    AddRef();
    return S_OK;
}

ULONG STDMETHODCALLTYPE CHostFilter::AddRef()
{
    return static_cast<ULONG>(++m_references);
}

ULONG STDMETHODCALLTYPE CHostFilter::Release()
{
    // The result is kept in a local because m_references no longer exists once the object has
    // deleted itself.
    const LONG left = --m_references;
    if (left == 0)
        delete this;
    return static_cast<ULONG>(left);
}

HRESULT STDMETHODCALLTYPE CHostFilter::GetClassID(CLSID* classId)
{
    if (!classId)
        return E_POINTER;
    *classId = m_classId;
    return S_OK;
}

// The state is stored before OnStateChanged runs, so a failure result does not undo the
// transition. Requests for the current state return S_OK without calling it.
HRESULT CHostFilter::ChangeState(FILTER_STATE to, REFERENCE_TIME start)
{
    CHostAutoLock lock(m_lock);
    const FILTER_STATE from = m_state.load();
    // Recorded before the check for an unchanged state: Run(500) on a running filter updates the
    // start time to 500 though no transition follows.
    if (to == State_Running)
        m_start = start;
    if (from == to)
        return S_OK;
    m_state.store(to);
    return OnStateChanged(from, to);
}

HRESULT STDMETHODCALLTYPE CHostFilter::Stop()
{
    return ChangeState(State_Stopped, 0);
}

HRESULT STDMETHODCALLTYPE CHostFilter::Pause()
{
    return ChangeState(State_Paused, 0);
}

HRESULT STDMETHODCALLTYPE CHostFilter::Run(REFERENCE_TIME start)
{
    // Run from Stopped passes through Paused, as a filter graph expects.
    if (State() == State_Stopped)
    {
        // If Pause fails, the state is Paused nevertheless, so a later Run skips this step and
        // goes straight to Running.
        const HRESULT hr = Pause();
        if (FAILED(hr))
            return hr;
    }
    return ChangeState(State_Running, start);
}

// The timeout is ignored and the stored state is returned at once; no intermediate state is ever
// reported.
HRESULT STDMETHODCALLTYPE CHostFilter::GetState(DWORD, FILTER_STATE* state)
{
    if (!state)
        return E_POINTER;
    *state = m_state.load();
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CHostFilter::SetSyncSource(IReferenceClock* clock)
{
    CHostAutoLock lock(m_lock);
    // The new clock is referenced before the old one is released, so setting the same clock again
    // cannot drop its last reference. Null clears the clock.
    m_clock = TComPtr<IReferenceClock>(clock);
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CHostFilter::GetSyncSource(IReferenceClock** clock)
{
    if (!clock)
        return E_POINTER;
    // The reference is added under the lock, so that a concurrent SetSyncSource cannot release the
    // clock between reading and AddRef.
    CHostAutoLock lock(m_lock);
    *clock = m_clock.Get();
    if (*clock)
        (*clock)->AddRef();
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CHostFilter::EnumPins(IEnumPins** pins)
{
    if (!pins)
        return E_POINTER;
    *pins = new (std::nothrow) CHostPinEnumerator({HostPin()});
    return *pins ? S_OK : E_OUTOFMEMORY;
}

HRESULT STDMETHODCALLTYPE CHostFilter::FindPin(LPCWSTR id, IPin** pin)
{
    if (!id || !pin)
        return E_POINTER;
    *pin = nullptr;
    // The identifier must match exactly, case included; on a mismatch the caller gets a null pin.
    if (std::wcscmp(id, HostPinId()) != 0)
        return VFW_E_NOT_FOUND;
    *pin = HostPin();
    (*pin)->AddRef();
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CHostFilter::QueryFilterInfo(FILTER_INFO* info)
{
    if (!info)
        return E_POINTER;
    CHostAutoLock lock(m_lock);
    const size_t capacity = sizeof(info->achName) / sizeof(info->achName[0]);
    // Long names are cut to leave room for the terminator: achName holds 128 characters, so a name
    // of 200 is copied up to 127 and ended at index 127.
    const size_t length = std::min(m_name.size(), capacity - 1);
    std::wmemcpy(info->achName, m_name.c_str(), length);
    info->achName[length] = L'\0';
    info->pGraph = m_graph;
    if (m_graph)
        m_graph->AddRef();
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CHostFilter::JoinFilterGraph(IFilterGraph* graph, LPCWSTR name)
{
    CHostAutoLock lock(m_lock);
    // A null graph means leaving: graph and event sink are both cleared, while the name stays. A
    // null name on joining keeps the old one too.
    m_graph = graph;
    m_eventSink = nullptr;
    if (graph)
    {
        // The event sink is the graph's own face: kept without a reference,
        // like the graph itself, so that no cycle keeps the graph alive.
        IMediaEventSink* sink = nullptr;
        if (SUCCEEDED(graph->QueryInterface(IID_IMediaEventSink, reinterpret_cast<void**>(&sink))) && sink)
        {
            m_eventSink = sink;
            sink->Release();
        }
        if (name)
            m_name = name;
    }
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CHostFilter::QueryVendorInfo(LPWSTR* info)
{
    if (!info)
        return E_POINTER;
    *info = nullptr;
    return E_NOTIMPL;
}

ULONG STDMETHODCALLTYPE CHostFilter::GetMiscFlags()
{
    return m_miscFlags;
}

IFilterGraph* CHostFilter::Graph() const
{
    // The lock covers only the reading of the pointer; the caller must know that the graph
    // outlives its use.
    CHostAutoLock lock(m_lock);
    return m_graph;
}

IMediaEventSink* CHostFilter::EventSink() const
{
    CHostAutoLock lock(m_lock);
    return m_eventSink;
}

REFERENCE_TIME CHostFilter::StartTime() const
{
    // The time is 64 bits wide, and a 32-bit process could otherwise read half of an old and half
    // of a new value.
    CHostAutoLock lock(m_lock);
    return m_start;
}

// ---- enumerators ------------------------------------------------------------

CHostPinEnumerator::CHostPinEnumerator(std::vector<IPin*> pins, size_t position)
    : m_pins(std::move(pins)), m_position(position)
{
    // The list must hold no null pins. The references let the enumerator outlive other holders of
    // the pins, and the destructor returns them.
    for (IPin* pin : m_pins)
        pin->AddRef();
}

CHostPinEnumerator::~CHostPinEnumerator()
{
    for (IPin* pin : m_pins)
        pin->Release();
}

HRESULT STDMETHODCALLTYPE CHostPinEnumerator::QueryInterface(REFIID iid, void** out)
{
    if (!out)
        return E_POINTER;
    *out = nullptr;
    if (iid != IID_IUnknown && iid != IID_IEnumPins)
        return E_NOINTERFACE;
    *out = static_cast<IEnumPins*>(this);
    AddRef();
    return S_OK;
}

ULONG STDMETHODCALLTYPE CHostPinEnumerator::AddRef()
{
    return static_cast<ULONG>(++m_references);
}

ULONG STDMETHODCALLTYPE CHostPinEnumerator::Release()
{
    const LONG left = --m_references;
    if (left == 0)
        delete this;
    return static_cast<ULONG>(left);
}

HRESULT STDMETHODCALLTYPE CHostPinEnumerator::Next(ULONG count, IPin** pins, ULONG* fetched)
{
    if (!pins)
        return E_POINTER;
    // Without fetched, a caller asking for several could not tell how many entries were filled;
    // for a single one, the result code says it.
    if (count > 1 && !fetched)
        return E_INVALIDARG;
    ULONG done = 0;
    while (done < count && m_position < m_pins.size())
    {
        pins[done] = m_pins[m_position++];
        pins[done]->AddRef();
        ++done;
    }
    if (fetched)
        *fetched = done;
    // With one pin, Next(2) stores it, sets fetched to 1 and returns S_FALSE; a further Next(1)
    // fetches 0, again with S_FALSE.
    return done == count ? S_OK : S_FALSE;
}

HRESULT STDMETHODCALLTYPE CHostPinEnumerator::Skip(ULONG count)
{
    // The position never passes the end, so this cannot wrap. Skip(3) with one pin left moves by 1
    // and returns S_FALSE.
    const size_t left = m_pins.size() - m_position;
    m_position += std::min<size_t>(count, left);
    return count <= left ? S_OK : S_FALSE;
}

HRESULT STDMETHODCALLTYPE CHostPinEnumerator::Reset()
{
    m_position = 0;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CHostPinEnumerator::Clone(IEnumPins** clone)
{
    if (!clone)
        return E_POINTER;
    *clone = new (std::nothrow) CHostPinEnumerator(m_pins, m_position);
    return *clone ? S_OK : E_OUTOFMEMORY;
}

CHostMediaTypeEnumerator::CHostMediaTypeEnumerator(std::vector<CTestMediaType> types, size_t position)
    : m_types(std::move(types)), m_position(position)
{
}

HRESULT STDMETHODCALLTYPE CHostMediaTypeEnumerator::QueryInterface(REFIID iid, void** out)
{
    if (!out)
        return E_POINTER;
    *out = nullptr;
    if (iid != IID_IUnknown && iid != IID_IEnumMediaTypes)
        return E_NOINTERFACE;
    *out = static_cast<IEnumMediaTypes*>(this);
    AddRef();
    return S_OK;
}

ULONG STDMETHODCALLTYPE CHostMediaTypeEnumerator::AddRef()
{
    return static_cast<ULONG>(++m_references);
}

ULONG STDMETHODCALLTYPE CHostMediaTypeEnumerator::Release()
{
    const LONG left = --m_references;
    if (left == 0)
        delete this;
    return static_cast<ULONG>(left);
}

HRESULT STDMETHODCALLTYPE CHostMediaTypeEnumerator::Next(ULONG count, AM_MEDIA_TYPE** types, ULONG* fetched)
{
    if (!types)
        return E_POINTER;
    if (count > 1 && !fetched)
        return E_INVALIDARG;
    ULONG done = 0;
    while (done < count && m_position < m_types.size())
    {
        // Each entry is a separate allocation that passes to the caller, who has to free it.
        AM_MEDIA_TYPE* copy = CreateMediaTypeCopy(*m_types[m_position]);
        if (!copy)
        {
            // On failure the copies made in this call are freed and their slots nulled, so the
            // caller has nothing to clean up.
            for (ULONG i = 0; i < done; ++i)
            {
                DeleteMediaTypeCopy(types[i]);
                types[i] = nullptr;
            }
            if (fetched)
                *fetched = 0;
            return E_OUTOFMEMORY;
        }
        types[done++] = copy;
        ++m_position;
    }
    if (fetched)
        *fetched = done;
    return done == count ? S_OK : S_FALSE;
}

HRESULT STDMETHODCALLTYPE CHostMediaTypeEnumerator::Skip(ULONG count)
{
    const size_t left = m_types.size() - m_position;
    m_position += std::min<size_t>(count, left);
    return count <= left ? S_OK : S_FALSE;
}

HRESULT STDMETHODCALLTYPE CHostMediaTypeEnumerator::Reset()
{
    m_position = 0;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CHostMediaTypeEnumerator::Clone(IEnumMediaTypes** clone)
{
    if (!clone)
        return E_POINTER;
    *clone = new (std::nothrow) CHostMediaTypeEnumerator(m_types, m_position);
    return *clone ? S_OK : E_OUTOFMEMORY;
}

// ---- pin helpers ------------------------------------------------------------

HRESULT FillPinInfo(PIN_INFO* info, IBaseFilter* filter, PIN_DIRECTION direction, const wchar_t* name)
{
    if (!info)
        return E_POINTER;
    info->pFilter = filter;
    // The reference belongs to whoever receives the info and must be released there.
    if (filter)
        filter->AddRef();
    info->dir = direction;
    const size_t capacity = sizeof(info->achName) / sizeof(info->achName[0]);
    // Cut as in QueryFilterInfo, always leaving one place for the terminator. The name must not be
    // null.
    const size_t length = std::min(std::wcslen(name), capacity - 1);
    std::wmemcpy(info->achName, name, length);
    info->achName[length] = L'\0';
    return S_OK;
}

HRESULT CopyText(const wchar_t* text, LPWSTR* out)
{
    if (!out)
        return E_POINTER;
    // The terminator is counted in: with 2-byte characters, a text of 2 needs (2 + 1) * 2 = 6
    // bytes. The caller frees the copy with CoTaskMemFree.
    const size_t bytes = (std::wcslen(text) + 1) * sizeof(wchar_t);
    *out = static_cast<LPWSTR>(CoTaskMemAlloc(bytes));
    if (!*out)
        return E_OUTOFMEMORY;
    std::memcpy(*out, text, bytes);
    return S_OK;
}

} // namespace OrvelExt::Testing
