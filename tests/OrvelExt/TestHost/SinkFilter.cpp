/*
 * Acts as a renderer that ends a test connection and records what reaches its input pin. The pin
 * implements the COM calls but keeps its data in the filter: the filter lock guards the
 * connection, type and allocator settings, while m_recordsLock guards the records, the receive
 * settings and the streaming flags. ReceiveConnection takes the records lock inside the filter
 * lock. Streaming calls append to the records and wake m_changed, on which the Wait methods sleep.
 * End of stream leads to one EC_COMPLETE, sent at once when running or held back until Run when
 * paused.
 */
#include "OrvelExt/TestHost/SinkFilter.h"

#include <algorithm>
#include <new>

namespace OrvelExt::Testing
{

namespace
{

// {6F0C2B6E-3C51-4E0B-9A63-1D2F7E5B8A02}
const CLSID kSinkClassId = {0x6f0c2b6e, 0x3c51, 0x4e0b, {0x9a, 0x63, 0x1d, 0x2f, 0x7e, 0x5b, 0x8a, 0x02}};

} // namespace

// ---- pin --------------------------------------------------------------------

CTestSinkPin::CTestSinkPin(CTestSinkFilter& filter) : m_filter(filter) {}

CTestSinkPin::~CTestSinkPin() = default;

HRESULT STDMETHODCALLTYPE CTestSinkPin::QueryInterface(REFIID iid, void** out)
{
    if (!out)
        return E_POINTER;
    *out = nullptr;
    // The pin has two interface bases, so IUnknown is answered through IPin each time; COM
    // identity needs the same pointer for every such query.
    if (iid == IID_IUnknown || iid == IID_IPin)
        *out = static_cast<IPin*>(this);
    else if (iid == IID_IMemInputPin)
        *out = static_cast<IMemInputPin*>(this);
    else
        return E_NOINTERFACE;
    AddRef();
    return S_OK;
}

// The pin is a member of the filter and has no lifetime of its own. Counting on the filter keeps
// the whole object alive while somebody holds just the pin.
ULONG STDMETHODCALLTYPE CTestSinkPin::AddRef()
{
    return m_filter.AddRef();
}

ULONG STDMETHODCALLTYPE CTestSinkPin::Release()
{
    return m_filter.Release();
}

HRESULT STDMETHODCALLTYPE CTestSinkPin::Connect(IPin*, const AM_MEDIA_TYPE*)
{
    // An input pin only receives connections.
    return E_UNEXPECTED;
}

HRESULT STDMETHODCALLTYPE CTestSinkPin::ReceiveConnection(IPin* connector, const AM_MEDIA_TYPE* type)
{
    if (!connector || !type)
        return E_POINTER;
    CHostAutoLock lock(m_filter.FilterLock());
    {
        CHostAutoLock records(m_filter.m_recordsLock);
        // The attempt counts before the checks below, so a call turned down for state or direction
        // is included. m_refused grows only when the type is turned down.
        ++m_filter.m_attempts;
    }
    if (m_filter.m_connected)
        return VFW_E_ALREADY_CONNECTED;
    if (m_filter.State() != State_Stopped)
        return VFW_E_NOT_STOPPED;
    // It starts as the wrong direction, so a connector that reports success without writing a
    // value is still turned down.
    PIN_DIRECTION direction = PINDIR_INPUT;
    if (FAILED(connector->QueryDirection(&direction)) || direction != PINDIR_OUTPUT)
        return VFW_E_INVALID_DIRECTION;
    if (!m_filter.Accepts(*type))
    {
        CHostAutoLock records(m_filter.m_recordsLock);
        ++m_filter.m_refused;
        return VFW_E_TYPE_NOT_ACCEPTED;
    }
    m_filter.m_connected = TComPtr<IPin>(connector);
    m_filter.m_connectionType = CTestMediaType(*type);
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CTestSinkPin::Disconnect()
{
    CHostAutoLock lock(m_filter.FilterLock());
    if (m_filter.State() != State_Stopped)
        return VFW_E_NOT_STOPPED;
    if (!m_filter.m_connected)
        return S_FALSE;
    // The allocators go along with the connection, so the next GetAllocator builds a new one under
    // the offer then in force.
    m_filter.m_connected.Reset();
    m_filter.m_connectionType = CTestMediaType();
    m_filter.m_notified.Reset();
    m_filter.m_offered.Reset();
    m_filter.m_hostAllocator.Reset();
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CTestSinkPin::ConnectedTo(IPin** pin)
{
    if (!pin)
        return E_POINTER;
    // The lock is held until AddRef is done, so a concurrent Disconnect cannot drop the last
    // reference in between.
    CHostAutoLock lock(m_filter.FilterLock());
    *pin = m_filter.m_connected.Get();
    if (!*pin)
        return VFW_E_NOT_CONNECTED;
    (*pin)->AddRef();
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CTestSinkPin::ConnectionMediaType(AM_MEDIA_TYPE* type)
{
    if (!type)
        return E_POINTER;
    CHostAutoLock lock(m_filter.FilterLock());
    if (!m_filter.m_connected)
    {
        // Zeroing leaves no stray pointers for a caller that frees the type after the error.
        std::memset(type, 0, sizeof(*type));
        return VFW_E_NOT_CONNECTED;
    }
    return CopyMediaTypeTo(type, *m_filter.m_connectionType);
}

HRESULT STDMETHODCALLTYPE CTestSinkPin::QueryPinInfo(PIN_INFO* info)
{
    return FillPinInfo(info, m_filter.AsFilter(), PINDIR_INPUT, L"In");
}

HRESULT STDMETHODCALLTYPE CTestSinkPin::QueryDirection(PIN_DIRECTION* direction)
{
    if (!direction)
        return E_POINTER;
    *direction = PINDIR_INPUT;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CTestSinkPin::QueryId(LPWSTR* id)
{
    return CopyText(L"In", id);
}

HRESULT STDMETHODCALLTYPE CTestSinkPin::QueryAccept(const AM_MEDIA_TYPE* type)
{
    if (!type)
        return E_POINTER;
    CHostAutoLock lock(m_filter.FilterLock());
    // The acceptance test runs under the filter lock, here as in ReceiveConnection, so a test's
    // predicate should not wait for another thread that needs that lock.
    return m_filter.Accepts(*type) ? S_OK : S_FALSE;
}

HRESULT STDMETHODCALLTYPE CTestSinkPin::EnumMediaTypes(IEnumMediaTypes** types)
{
    if (!types)
        return E_POINTER;
    CHostAutoLock lock(m_filter.FilterLock());
    *types = new (std::nothrow) CHostMediaTypeEnumerator(m_filter.m_enumerated);
    return *types ? S_OK : E_OUTOFMEMORY;
}

HRESULT STDMETHODCALLTYPE CTestSinkPin::QueryInternalConnections(IPin**, ULONG*)
{
    return E_NOTIMPL;
}

HRESULT STDMETHODCALLTYPE CTestSinkPin::EndOfStream()
{
    bool complete = false;
    {
        CHostAutoLock records(m_filter.m_recordsLock);
        // Every call is counted and logged, even during a flush or after an earlier end of stream.
        // Only the first one outside a flush goes on to affect completion.
        ++m_filter.m_endOfStreams;
        m_filter.Record(ESinkEvent::EndOfStream);
        if (!m_filter.m_flushing && !m_filter.m_atEndOfStream)
        {
            m_filter.m_atEndOfStream = true;
            const FILTER_STATE state = m_filter.State();
            if (state == State_Running)
                complete = true;
            else if (state == State_Paused)
                m_filter.m_completionDue = true;
        }
    }
    if (complete)
        m_filter.SendCompletion();
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CTestSinkPin::BeginFlush()
{
    CHostAutoLock records(m_filter.m_recordsLock);
    ++m_filter.m_beginFlushes;
    m_filter.m_flushing = true;
    // A flush discards the end of stream and any completion still due. Samples are accepted again
    // after EndFlush, and a new EndOfStream can complete the stream once more.
    m_filter.m_atEndOfStream = false;
    m_filter.m_completionDue = false;
    m_filter.Record(ESinkEvent::BeginFlush);
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CTestSinkPin::EndFlush()
{
    CHostAutoLock records(m_filter.m_recordsLock);
    ++m_filter.m_endFlushes;
    m_filter.m_flushing = false;
    m_filter.Record(ESinkEvent::EndFlush);
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CTestSinkPin::NewSegment(REFERENCE_TIME start, REFERENCE_TIME stop, double rate)
{
    CHostAutoLock records(m_filter.m_recordsLock);
    m_filter.m_segments.push_back({start, stop, rate});
    m_filter.Record(ESinkEvent::NewSegment);
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CTestSinkPin::GetAllocator(IMemAllocator** allocator)
{
    if (!allocator)
        return E_POINTER;
    *allocator = nullptr;
    CHostAutoLock lock(m_filter.FilterLock());
    if (m_filter.m_offer == EAllocatorOffer::None)
        return VFW_E_NO_ALLOCATOR;
    // The allocator is made on the first request and handed out again until Disconnect, so a
    // changed offer has no effect on one already made, except that None refuses.
    if (!m_filter.m_offered && m_filter.m_offer == EAllocatorOffer::Host)
    {
        m_filter.m_hostAllocator = CTestAllocator::Create(m_filter.m_offerWithSilence);
        m_filter.m_offered = TComPtr<IMemAllocator>(m_filter.m_hostAllocator.Get());
    }
    // For a Host offer m_offered is normally set by now, so this creates the system's memory
    // allocator for the remaining kind of offer. The calling thread must have COM initialised.
    if (!m_filter.m_offered)
    {
        const HRESULT hr =
            CoCreateInstance(CLSID_MemoryAllocator, nullptr, CLSCTX_INPROC_SERVER, IID_IMemAllocator,
                             reinterpret_cast<void**>(m_filter.m_offered.Receive()));
        if (FAILED(hr))
            return hr;
    }
    *allocator = m_filter.m_offered.Get();
    (*allocator)->AddRef();
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CTestSinkPin::NotifyAllocator(IMemAllocator* allocator, BOOL readOnly)
{
    if (!allocator)
        return E_POINTER;
    CHostAutoLock lock(m_filter.FilterLock());
    m_filter.m_notified = TComPtr<IMemAllocator>(allocator);
    m_filter.m_notifiedReadOnly = readOnly != FALSE;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CTestSinkPin::GetAllocatorRequirements(ALLOCATOR_PROPERTIES* properties)
{
    if (!properties)
        return E_POINTER;
    CHostAutoLock lock(m_filter.FilterLock());
    if (!m_filter.m_requirements)
        return E_NOTIMPL;
    *properties = *m_filter.m_requirements;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CTestSinkPin::Receive(IMediaSample* sample)
{
    if (!sample)
        return E_POINTER;
    DWORD delay = 0;
    {
        CHostAutoLock records(m_filter.m_recordsLock);
        delay = m_filter.m_receiveDelay;
    }
    // The delay runs with no lock held, so a flush or a state change can proceed meanwhile. The
    // checks come after it and therefore judge the state at the end of the delay.
    if (delay > 0)
        Sleep(delay);
    bool connected = false;
    // Only the address is noted, for comparison; the record takes no reference through it, so it
    // must not be used to call the allocator.
    const void* allocator = nullptr;
    {
        CHostAutoLock lock(m_filter.FilterLock());
        connected = static_cast<bool>(m_filter.m_connected);
        allocator = m_filter.m_notified.Get();
    }
    // The lock is held from the checks to the return, so neither BeginFlush nor EndOfStream can
    // slip in between accepting a sample and logging it.
    CHostAutoLock records(m_filter.m_recordsLock);
    // The first matching reason wins: a stopped filter that is also flushing answers
    // VFW_E_WRONG_STATE, not S_FALSE.
    HRESULT refusal = S_OK;
    if (!connected)
        refusal = VFW_E_NOT_CONNECTED;
    else if (m_filter.State() == State_Stopped)
        refusal = VFW_E_WRONG_STATE;
    else if (m_filter.m_flushing)
        refusal = S_FALSE;
    else if (m_filter.m_atEndOfStream)
        refusal = VFW_E_SAMPLE_REJECTED_EOS;
    // The test is against S_OK, not FAILED, because a flush refuses with the success code S_FALSE.
    // No event is logged for a refusal, so the waiters are woken directly.
    if (refusal != S_OK)
    {
        ++m_filter.m_rejected;
        WakeAllConditionVariable(&m_filter.m_changed);
        return refusal;
    }

    ReceivedSample record;
    record.sample = sample;
    record.allocator = allocator;
    record.size = sample->GetSize();
    record.actualLength = sample->GetActualDataLength();
    BYTE* memory = nullptr;
    // The bytes are copied because the buffer can be reused once the sample is released. With a
    // 4096-byte buffer, a length of 5000 keeps 4096 bytes and a length of -1 keeps none; without a
    // pointer the data stays empty.
    if (SUCCEEDED(sample->GetPointer(&memory)) && memory)
    {
        // A length beyond the buffer is recorded as given, never read past the buffer.
        const long readable = std::clamp(record.actualLength, 0L, std::max(record.size, 0L));
        record.data.assign(memory, memory + readable);
    }
    // The result is kept with the times, so a test can tell a sample without time stamps from one
    // that starts at 0.
    record.timeResult = sample->GetTime(&record.start, &record.stop);
    // These calls answer no with S_FALSE, which SUCCEEDED would take for yes, hence the
    // comparisons with S_OK.
    record.discontinuity = sample->IsDiscontinuity() == S_OK;
    record.syncPoint = sample->IsSyncPoint() == S_OK;
    record.preroll = sample->IsPreroll() == S_OK;
    TComPtr<DirectShow::IMediaSampleSilence> silence =
        QueryAs<DirectShow::IMediaSampleSilence>(sample, DirectShow::IID_IMediaSampleSilence);
    if (silence)
    {
        BOOL silent = FALSE;
        if (SUCCEEDED(silence->GetSilence(&silent)))
            record.silence = silent != FALSE;
    }
    AM_MEDIA_TYPE* changed = nullptr;
    // S_OK means the sample carries a type change and S_FALSE that it has none. The returned
    // structure belongs to the caller, so it is deleted once the record has its own copy.
    if (sample->GetMediaType(&changed) == S_OK && changed)
    {
        record.hasMediaType = true;
        record.mediaType = CTestMediaType(*changed);
        DeleteMediaTypeCopy(changed);
    }
    m_filter.m_samples.push_back(std::move(record));
    m_filter.Record(ESinkEvent::Sample);
    // The configured result is returned after the sample is stored, so a test that sets a failure
    // still finds the sample in the records, and it does not count as rejected.
    return m_filter.m_receiveResult;
}

HRESULT STDMETHODCALLTYPE CTestSinkPin::ReceiveMultiple(IMediaSample** samples, LONG count, LONG* processed)
{
    if (!samples || !processed)
        return E_POINTER;
    *processed = 0;
    HRESULT hr = S_OK;
    for (LONG i = 0; i < count; ++i)
    {
        hr = Receive(samples[i]);
        // Anything but S_OK ends the batch, S_FALSE included. If the third of five samples meets a
        // flush, processed is 2 and the call returns S_FALSE.
        if (hr != S_OK)
            break;
        ++*processed;
    }
    return hr;
}

HRESULT STDMETHODCALLTYPE CTestSinkPin::ReceiveCanBlock()
{
    return S_FALSE;
}

// ---- filter -----------------------------------------------------------------

CTestSinkFilter::CTestSinkFilter()
    : CHostFilter(L"Test sink", kSinkClassId, AM_FILTER_MISC_FLAGS_IS_RENDERER), m_pin(*this)
{
    InitializeConditionVariable(&m_changed);
}

CTestSinkFilter::~CTestSinkFilter() = default;

TComPtr<CTestSinkFilter> CTestSinkFilter::Create()
{
    return TComPtr<CTestSinkFilter>::Adopt(new CTestSinkFilter());
}

void CTestSinkFilter::AcceptAnyType()
{
    CHostAutoLock lock(FilterLock());
    // An empty function stands for accepting everything, as Accepts shows. The list of enumerated
    // types stays as it was.
    m_accepts = nullptr;
}

void CTestSinkFilter::AcceptOnly(std::vector<CTestMediaType> types)
{
    CHostAutoLock lock(FilterLock());
    // The enumerated list must be copied first, because the next statement moves the types into
    // the predicate.
    m_enumerated = types;
    m_accepts = [list = std::move(types)](const AM_MEDIA_TYPE& type)
    {
        return std::any_of(list.begin(), list.end(),
                           [&type](const CTestMediaType& accepted)
                           { return SameMediaType(*accepted, type); });
    };
}

void CTestSinkFilter::AcceptWhen(std::function<bool(const AM_MEDIA_TYPE&)> accepts)
{
    CHostAutoLock lock(FilterLock());
    m_accepts = std::move(accepts);
}

void CTestSinkFilter::SetEnumeratedTypes(std::vector<CTestMediaType> types)
{
    CHostAutoLock lock(FilterLock());
    m_enumerated = std::move(types);
}

void CTestSinkFilter::SetAllocatorOffer(EAllocatorOffer offer, bool withSilence)
{
    CHostAutoLock lock(FilterLock());
    m_offer = offer;
    m_offerWithSilence = withSilence;
}

void CTestSinkFilter::SetAllocatorRequirements(std::optional<ALLOCATOR_PROPERTIES> requirements)
{
    CHostAutoLock lock(FilterLock());
    m_requirements = requirements;
}

void CTestSinkFilter::SetReceiveDelay(DWORD milliseconds)
{
    CHostAutoLock records(m_recordsLock);
    m_receiveDelay = milliseconds;
}

void CTestSinkFilter::SetReceiveResult(HRESULT result)
{
    CHostAutoLock records(m_recordsLock);
    m_receiveResult = result;
}

// Takes no lock itself; the pin's methods call it with the filter lock held, which keeps m_accepts
// from being replaced during the call.
bool CTestSinkFilter::Accepts(const AM_MEDIA_TYPE& type) const
{
    return !m_accepts || m_accepts(type);
}

bool CTestSinkFilter::IsConnected() const
{
    return static_cast<bool>(ConnectedPin());
}

TComPtr<IPin> CTestSinkFilter::ConnectedPin() const
{
    // The cast is there only to reach the lock from a const method. The pointer is copied under
    // the lock, so the caller's reference outlasts a later Disconnect.
    CHostAutoLock lock(const_cast<CTestSinkFilter*>(this)->FilterLock());
    return m_connected;
}

CTestMediaType CTestSinkFilter::ConnectionType() const
{
    CHostAutoLock lock(const_cast<CTestSinkFilter*>(this)->FilterLock());
    return m_connectionType;
}

size_t CTestSinkFilter::ConnectionAttempts() const
{
    CHostAutoLock records(m_recordsLock);
    return m_attempts;
}

size_t CTestSinkFilter::RefusedConnections() const
{
    CHostAutoLock records(m_recordsLock);
    return m_refused;
}

TComPtr<IMemAllocator> CTestSinkFilter::NotifiedAllocator() const
{
    CHostAutoLock lock(const_cast<CTestSinkFilter*>(this)->FilterLock());
    return m_notified;
}

bool CTestSinkFilter::NotifiedReadOnly() const
{
    CHostAutoLock lock(const_cast<CTestSinkFilter*>(this)->FilterLock());
    return m_notifiedReadOnly;
}

TComPtr<IMemAllocator> CTestSinkFilter::OfferedAllocator() const
{
    CHostAutoLock lock(const_cast<CTestSinkFilter*>(this)->FilterLock());
    return m_offered;
}

TComPtr<CTestAllocator> CTestSinkFilter::HostAllocator() const
{
    CHostAutoLock lock(const_cast<CTestSinkFilter*>(this)->FilterLock());
    return m_hostAllocator;
}

std::vector<ReceivedSample> CTestSinkFilter::Samples() const
{
    CHostAutoLock records(m_recordsLock);
    return m_samples;
}

size_t CTestSinkFilter::SampleCount() const
{
    CHostAutoLock records(m_recordsLock);
    return m_samples.size();
}

std::vector<BYTE> CTestSinkFilter::AllBytes() const
{
    CHostAutoLock records(m_recordsLock);
    std::vector<BYTE> bytes;
    // Data is joined in arrival order with no mark between samples, so a format change in the
    // middle can be seen only through Samples.
    for (const ReceivedSample& sample : m_samples)
        bytes.insert(bytes.end(), sample.data.begin(), sample.data.end());
    return bytes;
}

std::vector<ESinkEvent> CTestSinkFilter::Events() const
{
    CHostAutoLock records(m_recordsLock);
    return m_events;
}

std::vector<NewSegmentCall> CTestSinkFilter::NewSegments() const
{
    CHostAutoLock records(m_recordsLock);
    return m_segments;
}

size_t CTestSinkFilter::EndOfStreamCount() const
{
    CHostAutoLock records(m_recordsLock);
    return m_endOfStreams;
}

size_t CTestSinkFilter::BeginFlushCount() const
{
    CHostAutoLock records(m_recordsLock);
    return m_beginFlushes;
}

size_t CTestSinkFilter::EndFlushCount() const
{
    CHostAutoLock records(m_recordsLock);
    return m_endFlushes;
}

size_t CTestSinkFilter::RejectedSamples() const
{
    CHostAutoLock records(m_recordsLock);
    return m_rejected;
}

size_t CTestSinkFilter::CompletionsSent() const
{
    CHostAutoLock records(m_recordsLock);
    return m_completions;
}

// Clears the history but not the streaming flags or the connection. After an end of stream, new
// samples are still rejected until a flush or a stop, and the Wait methods count from 0 again.
void CTestSinkFilter::ClearRecords()
{
    CHostAutoLock records(m_recordsLock);
    m_samples.clear();
    m_events.clear();
    m_segments.clear();
    m_endOfStreams = m_beginFlushes = m_endFlushes = m_rejected = m_completions = 0;
    m_attempts = m_refused = 0;
}

// The caller must hold m_recordsLock, since the event list is changed here without taking it.
void CTestSinkFilter::Record(ESinkEvent event)
{
    m_events.push_back(event);
    WakeAllConditionVariable(&m_changed);
}

// The predicate runs with m_recordsLock held and may read the records directly. It is tested
// before the clock, so a time-out of 0 still checks once, and a condition met just at the deadline
// counts as success.
bool CTestSinkFilter::WaitUntil(const std::function<bool()>& done, DWORD timeoutMs)
{
    const ULONGLONG deadline = GetTickCount64() + timeoutMs;
    CHostAutoLock records(m_recordsLock);
    while (!done())
    {
        const ULONGLONG now = GetTickCount64();
        if (now >= deadline)
            return false;
        // The sleep gives up the lock so that streaming threads can record, and takes it back
        // before returning. A wake may be for another event, so the loop tests again with only the
        // time left: of 500 ms, a wake after 200 leaves 300.
        SleepConditionVariableCS(&m_changed, m_recordsLock.Native(), static_cast<DWORD>(deadline - now));
    }
    return true;
}

bool CTestSinkFilter::WaitForSamples(size_t count, DWORD timeoutMs)
{
    // The count is a total since the last ClearRecords, not a number of further samples, so the
    // call returns at once when enough have already arrived.
    return WaitUntil([&] { return m_samples.size() >= count; }, timeoutMs);
}

bool CTestSinkFilter::WaitForEndOfStream(size_t count, DWORD timeoutMs)
{
    return WaitUntil([&] { return m_endOfStreams >= count; }, timeoutMs);
}

bool CTestSinkFilter::WaitForEvents(size_t count, DWORD timeoutMs)
{
    return WaitUntil([&] { return m_events.size() >= count; }, timeoutMs);
}

void CTestSinkFilter::SendCompletion()
{
    IMediaEventSink* sink = EventSink();
    {
        CHostAutoLock records(m_recordsLock);
        // The mark is cleared even without an event sink, so a completion that could not be
        // delivered is dropped and not counted. It also keeps a later pause and run from sending
        // the same completion twice.
        m_completionDue = false;
        if (!sink)
            return;
        ++m_completions;
    }
    // Notify runs outside the records lock, so the receiver may read this filter's records from
    // another thread without blocking on it.
    sink->Notify(EC_COMPLETE, S_OK, reinterpret_cast<LONG_PTR>(AsFilter()));
}

HRESULT CTestSinkFilter::OnStateChanged(FILTER_STATE, FILTER_STATE to)
{
    bool complete = false;
    {
        CHostAutoLock records(m_recordsLock);
        if (to == State_Stopped)
        {
            // Stopping ends the stream's state: a new run starts afresh.
            m_atEndOfStream = false;
            m_completionDue = false;
            m_flushing = false;
        }
        else if (to == State_Running && m_completionDue)
            complete = true;
    }
    // Sending waits until the records lock is released, as in EndOfStream. An end of stream
    // received while paused is thus reported when the filter starts to run.
    if (complete)
        SendCompletion();
    return S_OK;
}

} // namespace OrvelExt::Testing
