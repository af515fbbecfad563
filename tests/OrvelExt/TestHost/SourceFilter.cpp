/*
 * Sets up a connection in two steps, first the media type in Connect and then the allocator in
 * DecideAllocator, and leaves the agreed pointers in the pin, where the filter reads them as a
 * friend. Leaving the stopped state commits the allocator, so a push has to come after Pause or
 * Run to get a buffer. Push and its siblings copy the pointers under the filter lock and call the
 * input pin after releasing it. A script takes the same route through PushTo, but on its own
 * thread and with its own references, which OnStateChanged hands over on Run and StopScriptThread
 * releases.
 */
#include "OrvelExt/TestHost/SourceFilter.h"

#include <algorithm>
#include <new>

namespace OrvelExt::Testing
{

namespace
{

// {6F0C2B6E-3C51-4E0B-9A63-1D2F7E5B8A01}
const CLSID kSourceClassId = {0x6f0c2b6e, 0x3c51, 0x4e0b, {0x9a, 0x63, 0x1d, 0x2f, 0x7e, 0x5b, 0x8a, 0x01}};

// A type Connect can use as it is: every GUID and the format block given.
bool IsFullType(const AM_MEDIA_TYPE& type)
{
    // A type with all three GUIDs but no format block is not full; Connect then treats it as
    // partial and takes the format from the offered type.
    return type.majortype != GUID_NULL && type.subtype != GUID_NULL && type.formattype != GUID_NULL &&
           type.pbFormat != nullptr && type.cbFormat > 0;
}

// A partial type matches where it names a GUID.
bool MatchesPartial(const AM_MEDIA_TYPE& partial, const AM_MEDIA_TYPE& type)
{
    // GUID_NULL is the wildcard, and the format block is not compared. For example, a partial type
    // with only the major type set to audio matches any offered audio type, while one that also
    // names a different subtype does not.
    return (partial.majortype == GUID_NULL || partial.majortype == type.majortype) &&
           (partial.subtype == GUID_NULL || partial.subtype == type.subtype) &&
           (partial.formattype == GUID_NULL || partial.formattype == type.formattype);
}

} // namespace

// ---- pin --------------------------------------------------------------------

CTestSourcePin::CTestSourcePin(CTestSourceFilter& filter) : m_filter(filter) {}

CTestSourcePin::~CTestSourcePin() = default;

HRESULT STDMETHODCALLTYPE CTestSourcePin::QueryInterface(REFIID iid, void** out)
{
    if (!out)
        return E_POINTER;
    *out = nullptr;
    // The pin answers IUnknown with itself, not with the filter, so the two stay distinct COM
    // objects although they share one reference count.
    if (iid != IID_IUnknown && iid != IID_IPin)
        return E_NOINTERFACE;
    *out = static_cast<IPin*>(this);
    AddRef();
    return S_OK;
}

ULONG STDMETHODCALLTYPE CTestSourcePin::AddRef()
{
    // The pin is a member of the filter and has no lifetime of its own, so a reference to the pin
    // must keep the whole filter alive.
    return m_filter.AddRef();
}

ULONG STDMETHODCALLTYPE CTestSourcePin::Release()
{
    return m_filter.Release();
}

// Drops all that a connection set up. m_negotiation and m_receiveConnectionResult are left alone,
// so a test can still read why a connection failed.
void CTestSourcePin::ClearConnection()
{
    m_connected.Reset();
    m_input.Reset();
    m_allocator.Reset();
    m_hostAllocator.Reset();
    m_connectionType = CTestMediaType();
}

// Checks the state, chooses the type, asks the receiving pin and then settles the allocator, all
// under the filter lock. Once m_connected is set, each failure path has to call ClearConnection,
// or the pin would keep reporting a connection that was never completed.
HRESULT STDMETHODCALLTYPE CTestSourcePin::Connect(IPin* receivePin, const AM_MEDIA_TYPE* type)
{
    if (!receivePin)
        return E_POINTER;
    CHostAutoLock lock(m_filter.FilterLock());
    if (m_connected)
        return VFW_E_ALREADY_CONNECTED;
    if (m_filter.State() != State_Stopped)
        return VFW_E_NOT_STOPPED;

    CTestMediaType chosen;
    // A full type is proposed as given, even when it differs from the offered one, which lets a
    // test try types the pin does not list. With no type, or a partial one that matches, the
    // complete offered type is proposed.
    if (type && IsFullType(*type))
        chosen = CTestMediaType(*type);
    else if (!type || MatchesPartial(*type, *m_offered))
        chosen = m_offered;
    else
        return VFW_E_NO_ACCEPTABLE_TYPES;

    // The receiving pin sees this pin connected while it decides.
    m_connected = TComPtr<IPin>(receivePin);
    m_connectionType = chosen;
    m_receiveConnectionResult = receivePin->ReceiveConnection(this, chosen.Get());
    if (FAILED(m_receiveConnectionResult))
    {
        ClearConnection();
        return m_receiveConnectionResult;
    }
    TComPtr<IMemInputPin> input = QueryAs<IMemInputPin>(receivePin);
    if (!input)
    {
        // The receiving pin has already accepted at this point, so it has to be told to
        // disconnect; clearing only this side would leave it connected to a pin that no longer
        // knows it.
        receivePin->Disconnect();
        ClearConnection();
        return VFW_E_NO_TRANSPORT;
    }
    const HRESULT hr = DecideAllocator(input.Get());
    if (FAILED(hr))
    {
        receivePin->Disconnect();
        ClearConnection();
        return hr;
    }
    m_input = input;
    return S_OK;
}

// Settles buffer sizes and allocator, and records each step in m_negotiation on failure as well as
// success. The pin's allocator members are set only when every needed step succeeded.
HRESULT CTestSourcePin::DecideAllocator(IMemInputPin* input)
{
    AllocatorNegotiation result;
    ALLOCATOR_PROPERTIES asked{m_request.buffers, m_request.bufferSize, m_request.alignment,
                               m_request.prefix};
    result.requirementsResult = input->GetAllocatorRequirements(&result.requirements);
    // Any answer but S_OK, such as E_NOTIMPL, leaves the request as it was. Otherwise the larger
    // value wins field by field: a request for 2 buffers of 4096 bytes against a need for 4
    // buffers of 1024 asks for 4 buffers of 4096.
    if (result.requirementsResult == S_OK)
    {
        // The input pin's needs are met: at least its count, size, alignment and prefix.
        asked.cBuffers = std::max(asked.cBuffers, result.requirements.cBuffers);
        asked.cbBuffer = std::max(asked.cbBuffer, result.requirements.cbBuffer);
        asked.cbAlign = std::max(asked.cbAlign, result.requirements.cbAlign);
        asked.cbPrefix = std::max(asked.cbPrefix, result.requirements.cbPrefix);
    }
    result.asked = asked;
    const BOOL readOnly = m_request.readOnly ? TRUE : FALSE;

    TComPtr<IMemAllocator> allocator;
    HRESULT hr = E_FAIL;
    if (m_request.choice == EAllocatorChoice::InputPinFirst)
    {
        // GetAllocator, SetProperties and NotifyAllocator must all succeed for the input pin's
        // allocator to be used. If one fails, usedInputAllocator stays false and the system
        // allocator below is tried instead.
        result.getAllocatorResult = input->GetAllocator(allocator.Receive());
        if (SUCCEEDED(result.getAllocatorResult) && allocator)
        {
            hr = allocator->SetProperties(&asked, &result.actual);
            if (SUCCEEDED(hr))
            {
                hr = input->NotifyAllocator(allocator.Get(), readOnly);
                result.inputNotifyResult = hr;
            }
            if (SUCCEEDED(hr))
                result.usedInputAllocator = true;
        }
    }
    TComPtr<CTestAllocator> hostAllocator;
    if (m_request.choice == EAllocatorChoice::HostOwn)
    {
        hostAllocator = CTestAllocator::Create(m_request.hostSamplesWithSilence);
        allocator = TComPtr<IMemAllocator>(hostAllocator.Get());
        hr = allocator->SetProperties(&asked, &result.actual);
        if (SUCCEEDED(hr))
            hr = input->NotifyAllocator(allocator.Get(), readOnly);
    }
    else if (!result.usedInputAllocator)
    {
        // Lets go of an input pin allocator that did not work out before the pointer is filled
        // again. This branch also serves OwnOnly, where the pointer is still null.
        allocator.Reset();
        hr = CoCreateInstance(CLSID_MemoryAllocator, nullptr, CLSCTX_INPROC_SERVER, IID_IMemAllocator,
                              reinterpret_cast<void**>(allocator.Receive()));
        if (SUCCEEDED(hr))
            hr = allocator->SetProperties(&asked, &result.actual);
        if (SUCCEEDED(hr))
            hr = input->NotifyAllocator(allocator.Get(), readOnly);
    }
    // Holds the result of the last step tried, so a failed creation or SetProperties shows up here
    // too.
    result.notifyResult = hr;
    m_negotiation = result;
    if (FAILED(hr))
        return hr;
    m_allocator = allocator;
    m_hostAllocator = hostAllocator;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CTestSourcePin::ReceiveConnection(IPin*, const AM_MEDIA_TYPE*)
{
    // An output pin is never on the receiving side of a connection.
    return E_UNEXPECTED;
}

// Undoes this end of the connection only; the input pin needs its own Disconnect call. Returns
// S_FALSE when there was nothing to undo.
HRESULT STDMETHODCALLTYPE CTestSourcePin::Disconnect()
{
    CHostAutoLock lock(m_filter.FilterLock());
    if (m_filter.State() != State_Stopped)
        return VFW_E_NOT_STOPPED;
    if (!m_connected)
        return S_FALSE;
    if (m_allocator)
        m_allocator->Decommit();
    ClearConnection();
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CTestSourcePin::ConnectedTo(IPin** pin)
{
    if (!pin)
        return E_POINTER;
    CHostAutoLock lock(m_filter.FilterLock());
    *pin = m_connected.Get();
    if (!*pin)
        return VFW_E_NOT_CONNECTED;
    (*pin)->AddRef();
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CTestSourcePin::ConnectionMediaType(AM_MEDIA_TYPE* type)
{
    if (!type)
        return E_POINTER;
    CHostAutoLock lock(m_filter.FilterLock());
    if (!m_connected)
    {
        // Zeroed so that a caller who frees the type after a failure finds no format block to
        // release.
        std::memset(type, 0, sizeof(*type));
        return VFW_E_NOT_CONNECTED;
    }
    return CopyMediaTypeTo(type, *m_connectionType);
}

HRESULT STDMETHODCALLTYPE CTestSourcePin::QueryPinInfo(PIN_INFO* info)
{
    return FillPinInfo(info, m_filter.AsFilter(), PINDIR_OUTPUT, L"Out");
}

HRESULT STDMETHODCALLTYPE CTestSourcePin::QueryDirection(PIN_DIRECTION* direction)
{
    if (!direction)
        return E_POINTER;
    *direction = PINDIR_OUTPUT;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CTestSourcePin::QueryId(LPWSTR* id)
{
    return CopyText(L"Out", id);
}

HRESULT STDMETHODCALLTYPE CTestSourcePin::QueryAccept(const AM_MEDIA_TYPE* type)
{
    if (!type)
        return E_POINTER;
    CHostAutoLock lock(m_filter.FilterLock());
    // Only the offered type gets S_OK. Connect is more lenient and will propose any full type it
    // is given.
    return SameMediaType(*type, *m_offered) ? S_OK : S_FALSE;
}

HRESULT STDMETHODCALLTYPE CTestSourcePin::EnumMediaTypes(IEnumMediaTypes** types)
{
    if (!types)
        return E_POINTER;
    CHostAutoLock lock(m_filter.FilterLock());
    *types = new (std::nothrow) CHostMediaTypeEnumerator({m_offered});
    return *types ? S_OK : E_OUTOFMEMORY;
}

HRESULT STDMETHODCALLTYPE CTestSourcePin::QueryInternalConnections(IPin**, ULONG*)
{
    return E_NOTIMPL;
}

// This and the three calls below travel downstream, from output to input pin, so an output pin
// never expects to receive them.
HRESULT STDMETHODCALLTYPE CTestSourcePin::EndOfStream()
{
    return E_UNEXPECTED;
}

HRESULT STDMETHODCALLTYPE CTestSourcePin::BeginFlush()
{
    return E_UNEXPECTED;
}

HRESULT STDMETHODCALLTYPE CTestSourcePin::EndFlush()
{
    return E_UNEXPECTED;
}

HRESULT STDMETHODCALLTYPE CTestSourcePin::NewSegment(REFERENCE_TIME, REFERENCE_TIME, double)
{
    return E_UNEXPECTED;
}

// ---- filter -----------------------------------------------------------------

CTestSourceFilter::CTestSourceFilter(const CTestMediaType& offered)
    : CHostFilter(L"Test source", kSourceClassId, AM_FILTER_MISC_FLAGS_IS_SOURCE), m_pin(*this)
{
    m_pin.m_offered = offered;
    // A manual-reset event that starts signalled: WaitForScript returns true at once when no
    // script has been started, and a finished script stays finished for every later wait.
    m_scriptDone = CreateEventW(nullptr, TRUE, TRUE, nullptr);
}

CTestSourceFilter::~CTestSourceFilter()
{
    // The script thread uses this object without holding a reference, and sets m_scriptDone as its
    // last step, so it is stopped before the event is closed.
    StopScriptThread();
    if (m_scriptDone)
        CloseHandle(m_scriptDone);
}

TComPtr<CTestSourceFilter> CTestSourceFilter::Create(const CTestMediaType& offered)
{
    return TComPtr<CTestSourceFilter>::Adopt(new CTestSourceFilter(offered));
}

void CTestSourceFilter::SetOfferedType(const CTestMediaType& type)
{
    CHostAutoLock lock(FilterLock());
    m_pin.m_offered = type;
}

void CTestSourceFilter::SetAllocatorRequest(const AllocatorRequest& request)
{
    CHostAutoLock lock(FilterLock());
    m_pin.m_request = request;
}

void CTestSourceFilter::SetWaitForBuffers(bool wait)
{
    CHostAutoLock lock(FilterLock());
    m_pin.m_waitForBuffers = wait;
}

HRESULT CTestSourceFilter::ConnectTo(IPin* input, const CTestMediaType& type)
{
    return m_pin.Connect(input, type.Get());
}

bool CTestSourceFilter::IsConnected() const
{
    CHostAutoLock lock(const_cast<CTestSourceFilter*>(this)->FilterLock());
    return static_cast<bool>(m_pin.m_connected);
}

CTestMediaType CTestSourceFilter::ConnectionType() const
{
    CHostAutoLock lock(const_cast<CTestSourceFilter*>(this)->FilterLock());
    return m_pin.m_connectionType;
}

AllocatorNegotiation CTestSourceFilter::Negotiation() const
{
    CHostAutoLock lock(const_cast<CTestSourceFilter*>(this)->FilterLock());
    return m_pin.m_negotiation;
}

HRESULT CTestSourceFilter::ReceiveConnectionResult() const
{
    CHostAutoLock lock(const_cast<CTestSourceFilter*>(this)->FilterLock());
    return m_pin.m_receiveConnectionResult;
}

TComPtr<IMemAllocator> CTestSourceFilter::Allocator() const
{
    CHostAutoLock lock(const_cast<CTestSourceFilter*>(this)->FilterLock());
    return m_pin.m_allocator;
}

TComPtr<CTestAllocator> CTestSourceFilter::HostAllocator() const
{
    CHostAutoLock lock(const_cast<CTestSourceFilter*>(this)->FilterLock());
    return m_pin.m_hostAllocator;
}

// Fills one buffer from the allocator and hands it to the input pin. It works only on the pointers
// passed in and takes no filter lock, so Push and the script thread can both use it. The local
// reference goes on return; a receiver that keeps the sample holds its own.
HRESULT CTestSourceFilter::PushTo(IMemInputPin* input, IMemAllocator* allocator, const TestSample& sample,
                                  bool wait)
{
    if (!input || !allocator)
        return VFW_E_NOT_CONNECTED;
    TComPtr<IMediaSample> buffer;
    // Without AM_GBF_NOWAIT the call blocks until a buffer is free or the allocator is
    // decommitted.
    HRESULT hr = allocator->GetBuffer(buffer.Receive(), nullptr, nullptr, wait ? 0 : AM_GBF_NOWAIT);
    if (FAILED(hr))
        return hr;
    if (!buffer)
        return E_UNEXPECTED;
    const long size = buffer->GetSize();
    const long length = sample.actualLength.value_or(static_cast<long>(sample.data.size()));
    // Data and actual length are checked separately because they may differ. With 100 bytes of
    // data and an actualLength of 50, all 100 bytes are copied but the sample reports 50; a length
    // above the data size is accepted up to the buffer size.
    if (static_cast<long>(sample.data.size()) > size || length > size || length < 0)
        return E_INVALIDARG;
    BYTE* memory = nullptr;
    hr = buffer->GetPointer(&memory);
    if (FAILED(hr))
        return hr;
    if (!sample.data.empty())
        std::memcpy(memory, sample.data.data(), sample.data.size());
    hr = buffer->SetActualDataLength(length);
    if (FAILED(hr))
        return hr;
    REFERENCE_TIME start = sample.start.value_or(0);
    REFERENCE_TIME stop = sample.stop.value_or(0);
    // Buffers are reused, so missing times are cleared explicitly rather than left from an earlier
    // push. A stop without a start is ignored.
    if (!sample.start)
        hr = buffer->SetTime(nullptr, nullptr);
    else
        hr = buffer->SetTime(&start, sample.stop ? &stop : nullptr);
    if (FAILED(hr))
        return hr;
    buffer->SetMediaTime(nullptr, nullptr);
    if (sample.mediaType)
    {
        CTestMediaType changed = *sample.mediaType;
        hr = buffer->SetMediaType(changed.Get());
        if (FAILED(hr))
            return hr;
    }
    // The flags are written when false too, since a reused sample may still carry those of its
    // last use.
    buffer->SetDiscontinuity(sample.discontinuity ? TRUE : FALSE);
    buffer->SetSyncPoint(sample.syncPoint ? TRUE : FALSE);
    buffer->SetPreroll(sample.preroll ? TRUE : FALSE);
    if (sample.silence)
    {
        TComPtr<DirectShow::IMediaSampleSilence> silence =
            QueryAs<DirectShow::IMediaSampleSilence>(buffer.Get(), DirectShow::IID_IMediaSampleSilence);
        if (!silence)
            return E_NOINTERFACE;
        silence->SetSilence(*sample.silence ? TRUE : FALSE);
    }
    // Stored before Receive, so the identity can already be compared while the input pin is
    // handling the sample. No reference is kept, so the pointer must not be dereferenced.
    m_lastPushed.store(buffer.Get());
    return input->Receive(buffer.Get());
}

HRESULT CTestSourceFilter::Push(const TestSample& sample)
{
    TComPtr<IMemInputPin> input;
    TComPtr<IMemAllocator> allocator;
    bool wait = false;
    {
        // Only the copying is locked. GetBuffer and Receive may block, and holding the lock
        // meanwhile would keep out other calls that need it, such as a flush from another thread.
        CHostAutoLock lock(FilterLock());
        input = m_pin.m_input;
        allocator = m_pin.m_allocator;
        wait = m_pin.m_waitForBuffers;
    }
    return PushTo(input.Get(), allocator.Get(), sample, wait);
}

const void* CTestSourceFilter::LastPushedSample() const
{
    return m_lastPushed.load();
}

HRESULT CTestSourceFilter::PushEndOfStream()
{
    TComPtr<IPin> pin;
    {
        CHostAutoLock lock(FilterLock());
        pin = m_pin.m_connected;
    }
    return pin ? pin->EndOfStream() : VFW_E_NOT_CONNECTED;
}

HRESULT CTestSourceFilter::PushBeginFlush()
{
    TComPtr<IPin> pin;
    {
        CHostAutoLock lock(FilterLock());
        pin = m_pin.m_connected;
    }
    return pin ? pin->BeginFlush() : VFW_E_NOT_CONNECTED;
}

HRESULT CTestSourceFilter::PushEndFlush()
{
    TComPtr<IPin> pin;
    {
        CHostAutoLock lock(FilterLock());
        pin = m_pin.m_connected;
    }
    return pin ? pin->EndFlush() : VFW_E_NOT_CONNECTED;
}

HRESULT CTestSourceFilter::PushNewSegment(REFERENCE_TIME start, REFERENCE_TIME stop, double rate)
{
    TComPtr<IPin> pin;
    {
        CHostAutoLock lock(FilterLock());
        pin = m_pin.m_connected;
    }
    return pin ? pin->NewSegment(start, stop, rate) : VFW_E_NOT_CONNECTED;
}

// Takes effect at the next change to running that finds no script thread. m_scriptSet tells an
// empty script from none: an empty one with endOfStream set still sends end of stream. Call it
// while no script is playing, because PlayScript walks m_script without the lock.
void CTestSourceFilter::SetScript(std::vector<TestSample> samples, bool endOfStream)
{
    CHostAutoLock lock(FilterLock());
    m_script = std::move(samples);
    m_scriptEndOfStream = endOfStream;
    m_scriptSet = true;
}

bool CTestSourceFilter::WaitForScript(DWORD timeoutMs)
{
    return WaitForSingleObject(m_scriptDone, timeoutMs) == WAIT_OBJECT_0;
}

HRESULT CTestSourceFilter::ScriptResult() const
{
    return m_scriptResult.load();
}

size_t CTestSourceFilter::ScriptPushed() const
{
    return m_scriptPushed.load();
}

DWORD WINAPI CTestSourceFilter::ScriptThread(void* self)
{
    // The thread calls COM objects, so it joins the multithreaded apartment for as long as the
    // script plays.
    CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    static_cast<CTestSourceFilter*>(self)->PlayScript();
    CoUninitialize();
    return 0;
}

void CTestSourceFilter::PlayScript()
{
    // The thread owns what it was given: it takes no filter lock, so Stop can wait for it.
    HRESULT hr = S_OK;
    for (const TestSample& sample : m_script)
    {
        if (m_stopScript.load())
            break;
        // Always waits for a free buffer. When stopping decommits the allocator, GetBuffer fails,
        // and that failure ends the loop and becomes the script's result.
        hr = PushTo(m_scriptInput.Get(), m_scriptAllocator.Get(), sample, true);
        // S_FALSE ends the script as well as an error does. If the third sample is answered with
        // S_FALSE, ScriptPushed gives 2, ScriptResult gives S_FALSE and no end of stream follows.
        if (hr != S_OK)
            break;
        ++m_scriptPushed;
    }
    if (hr == S_OK && m_scriptEndOfStream && !m_stopScript.load())
        hr = m_scriptPin ? m_scriptPin->EndOfStream() : VFW_E_NOT_CONNECTED;
    m_scriptResult.store(hr);
    SetEvent(m_scriptDone);
}

// Does nothing without a thread, so stopping and destruction can both call it. Clearing
// m_scriptThread is what allows the next Run to start the script again.
void CTestSourceFilter::StopScriptThread()
{
    if (!m_scriptThread)
        return;
    m_stopScript.store(true);
    WaitForSingleObject(m_scriptThread, 10000);
    CloseHandle(m_scriptThread);
    m_scriptThread = nullptr;
    m_scriptInput.Reset();
    m_scriptPin.Reset();
    m_scriptAllocator.Reset();
}

HRESULT CTestSourceFilter::OnStateChanged(FILTER_STATE from, FILTER_STATE to)
{
    HRESULT hr = S_OK;
    // Covers stopped to paused and stopped to running alike. The allocator cannot change before
    // the next stop, since Connect and Disconnect refuse to work in any other state.
    if (from == State_Stopped && m_pin.m_allocator)
        hr = m_pin.m_allocator->Commit();
    if (to == State_Stopped)
    {
        // Decommitting first ends a push that waits for a free buffer.
        m_stopScript.store(true);
        if (m_pin.m_allocator)
            hr = m_pin.m_allocator->Decommit();
        StopScriptThread();
    }
    // The thread handle is kept after the script has ended, so running again after a pause does
    // not replay it; a stop followed by a run plays it from the beginning.
    if (to == State_Running && !m_scriptThread && m_scriptSet)
    {
        m_scriptInput = m_pin.m_input;
        m_scriptPin = m_pin.m_connected;
        m_scriptAllocator = m_pin.m_allocator;
        m_stopScript.store(false);
        m_scriptPushed.store(0);
        m_scriptResult.store(S_OK);
        // Reset before the thread exists: done afterwards, it could wipe out the signal of a
        // script that had already finished, and WaitForScript would time out.
        ResetEvent(m_scriptDone);
        m_scriptThread = CreateThread(nullptr, 0, &CTestSourceFilter::ScriptThread, this, 0, nullptr);
        if (!m_scriptThread)
        {
            SetEvent(m_scriptDone);
            hr = HRESULT_FROM_WIN32(GetLastError());
        }
    }
    return hr;
}

} // namespace OrvelExt::Testing
