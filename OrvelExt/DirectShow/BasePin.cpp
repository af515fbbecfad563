/*
 * Connects the pins of two filters, agrees on a media type and a buffer allocator, and carries
 * samples and stream notifications across the connection. The connecting pin proposes types, the
 * receiving pin checks and stores the one offered, and only then does the connecting side
 * complete, which for an output pin means settling the allocator. Any failure on the way unwinds
 * both the stored connection and what the checks acquired. Input pins guard the stream with flags
 * for flushing, end of stream and run-time errors, while output pins forward to the peer.
 * Activating an output pin commits the allocator, and inactivating a pin decommits it.
 */
#include "OrvelExt/DirectShow/BasePin.h"

#include "OrvelExt/DirectShow/BaseFilter.h"
#include "OrvelExt/DirectShow/Enumerators.h"

#include <cstring>
#include <cwchar>

namespace OrvelExt::DirectShow
{

namespace
{

// A type with a null major type, subtype or format type leaves the choice open.
bool IsPartial(const AM_MEDIA_TYPE& type)
{
    // One open GUID is enough: the type then serves as a filter over enumerated types and is not
    // proposed itself.
    return type.majortype == GUID_NULL || type.subtype == GUID_NULL || type.formattype == GUID_NULL;
}

// Every GUID the partial type sets is equal in type, and so is the format
// block when the partial type carries one.
bool MatchesPartial(const AM_MEDIA_TYPE& type, const AM_MEDIA_TYPE& partial)
{
    // GUID_NULL in the partial type matches anything; a GUID that is set has to be equal.
    if (partial.majortype != GUID_NULL && partial.majortype != type.majortype)
        return false;
    if (partial.subtype != GUID_NULL && partial.subtype != type.subtype)
        return false;
    if (partial.formattype != GUID_NULL)
    {
        if (partial.formattype != type.formattype)
            return false;
        // Without a format block the format type alone decides. The sizes and both pointers are
        // checked before memcmp, so it reads only bytes that both blocks have.
        if (partial.cbFormat != 0 &&
            (partial.cbFormat != type.cbFormat || partial.pbFormat == nullptr || type.pbFormat == nullptr ||
             std::memcmp(partial.pbFormat, type.pbFormat, partial.cbFormat) != 0))
            return false;
    }
    return true;
}

// A refusal without a reason of its own becomes "type not accepted".
HRESULT RefusalCode(HRESULT result)
{
    // Success codes are included because a check may refuse with S_FALSE. Passed on as it is, that
    // would tell the caller of Connect that a connection exists.
    if (SUCCEEDED(result) || result == E_FAIL || result == E_INVALIDARG)
        return VFW_E_TYPE_NOT_ACCEPTED;
    return result;
}

} // namespace

// ---- CBasePin ----------------------------------------------------------------

CBasePin::CBasePin(const wchar_t* objectName, CBaseFilter* filter, CCritSec* lock, HRESULT* /*result*/,
                   const wchar_t* pinName, PIN_DIRECTION direction)
    : CUnknown(objectName, nullptr), m_pFilter(filter), m_pLock(lock), m_dir(direction)
{
    // A longer pin name is cut to MAX_PIN_NAME - 1 characters, and a null name becomes empty.
    size_t i = 0;
    if (pinName != nullptr)
    {
        for (; i + 1 < MAX_PIN_NAME && pinName[i] != L'\0'; ++i)
            m_pName[i] = pinName[i];
    }
    m_pName[i] = L'\0';
}

CBasePin::~CBasePin()
{
    // a pin destroyed while connected still drops its reference
    if (m_Connected != nullptr)
    {
        m_Connected->Release();
        m_Connected = nullptr;
    }
}

HRESULT STDMETHODCALLTYPE CBasePin::NonDelegatingQueryInterface(REFIID iid, void** out)
{
    if (out == nullptr)
        return E_POINTER;
    if (iid == IID_IPin)
        return GetInterface(static_cast<IPin*>(this), out);
    return CUnknown::NonDelegatingQueryInterface(iid, out);
}

ULONG STDMETHODCALLTYPE CBasePin::NonDelegatingAddRef()
{
    // A pin has no count of its own. References to it are counted on the filter, so whoever holds
    // a pin keeps the whole filter alive, and the filter decides when its pins go.
    return static_cast<IBaseFilter*>(m_pFilter)->AddRef();
}

ULONG STDMETHODCALLTYPE CBasePin::NonDelegatingRelease()
{
    return static_cast<IBaseFilter*>(m_pFilter)->Release();
}

bool CBasePin::IsStopped() const
{
    return m_pFilter->IsStopped();
}

HRESULT STDMETHODCALLTYPE CBasePin::Connect(IPin* receivePin, const AM_MEDIA_TYPE* type)
{
    if (receivePin == nullptr)
        return E_POINTER;
    CAutoLock lock(m_pLock);
    if (m_Connected != nullptr)
        return VFW_E_ALREADY_CONNECTED;
    if (!IsStopped())
        return VFW_E_NOT_STOPPED;
    return AgreeMediaType(receivePin, type);
}

HRESULT CBasePin::AgreeMediaType(IPin* receivePin, const AM_MEDIA_TYPE* type)
{
    // A complete type gets exactly one attempt, and its result is final. A null or partial type
    // leads to the search below.
    if (type != nullptr && !IsPartial(*type))
        return AttemptConnection(receivePin, type);

    HRESULT failure = VFW_E_NO_ACCEPTABLE_TYPES;
    // the receiver's types first, then this pin's own
    for (int side = 0; side < 2; ++side)
    {
        IEnumMediaTypes* types = nullptr;
        const HRESULT enumerated = side == 0 ? receivePin->EnumMediaTypes(&types) : EnumMediaTypes(&types);
        // A side that cannot list its types is passed over, so the other side still gets its turn.
        if (FAILED(enumerated) || types == nullptr)
            continue;
        const HRESULT result = TryMediaTypes(receivePin, type, types);
        types->Release();
        if (SUCCEEDED(result))
            return S_OK;
        // a reason more telling than "no acceptable types" is kept
        if (result != VFW_E_NO_ACCEPTABLE_TYPES && result != E_FAIL)
            failure = result;
    }
    return failure;
}

HRESULT CBasePin::TryMediaTypes(IPin* receivePin, const AM_MEDIA_TYPE* partial, IEnumMediaTypes* types)
{
    // The enumerator may have been advanced already, so it is set back to its first type.
    if (FAILED(types->Reset()))
        return VFW_E_NO_ACCEPTABLE_TYPES;
    HRESULT failure = VFW_E_NO_ACCEPTABLE_TYPES;
    for (;;)
    {
        AM_MEDIA_TYPE* candidate = nullptr;
        ULONG fetched = 0;
        const HRESULT next = types->Next(1, &candidate, &fetched);
        // Any answer other than S_OK with one type ends the list, errors included. The failure
        // gathered so far is then the result.
        if (next != S_OK || fetched != 1 || candidate == nullptr)
        {
            if (candidate != nullptr)
                DeleteMediaType(candidate);
            break;
        }
        HRESULT result = VFW_E_NO_ACCEPTABLE_TYPES;
        // A type that does not match is not proposed. It keeps the neutral code, which does not
        // overwrite a more telling reason from an earlier candidate.
        if (partial == nullptr || MatchesPartial(*candidate, *partial))
            result = AttemptConnection(receivePin, candidate);
        // Next hands over ownership of the candidate, so it is freed after success as well as
        // after failure.
        DeleteMediaType(candidate);
        if (SUCCEEDED(result))
            return S_OK;
        // The last specific reason wins. If one type fails with VFW_E_NO_TRANSPORT and the
        // following ones only with E_FAIL, VFW_E_NO_TRANSPORT is returned.
        if (result != VFW_E_NO_ACCEPTABLE_TYPES && result != E_FAIL)
            failure = result;
    }
    return failure;
}

HRESULT CBasePin::AttemptConnection(IPin* receivePin, const AM_MEDIA_TYPE* type)
{
    // A derived CheckConnect may already acquire something, as the output pin does with the peer's
    // transport interface. That is why BreakConnect runs even when this first check fails.
    HRESULT result = CheckConnect(receivePin);
    if (FAILED(result))
    {
        BreakConnect();
        return result;
    }
    CMediaType proposed;
    result = proposed.Set(*type);
    if (SUCCEEDED(result))
    {
        result = CheckMediaType(&proposed);
        // Only S_OK is acceptance; S_FALSE would pass a SUCCEEDED test although the type was
        // refused.
        if (result == S_OK)
        {
            // Connection and type are stored before the peer is called, so a peer that asks this
            // pin about them during ReceiveConnection gets the new answers.
            SetConnected(receivePin);
            result = SetMediaType(&proposed);
            if (SUCCEEDED(result))
            {
                result = receivePin->ReceiveConnection(static_cast<IPin*>(this), &proposed);
                if (SUCCEEDED(result))
                {
                    // The peer regards itself as connected by now, so a failure here must also
                    // disconnect it, or it would hold on to this pin and refuse later attempts as
                    // already connected.
                    result = CompleteConnect(receivePin);
                    if (SUCCEEDED(result))
                        return S_OK;
                    receivePin->Disconnect();
                }
            }
        }
        else
        {
            result = RefusalCode(result);
        }
    }
    // Every failure after the first check ends here, and clearing is harmless for steps that were
    // not reached. The peer pointer is gone before BreakConnect runs, so an override cannot count
    // on it.
    SetConnected(nullptr);
    m_mt.InitMediaType();
    BreakConnect();
    return result;
}

HRESULT STDMETHODCALLTYPE CBasePin::ReceiveConnection(IPin* connector, const AM_MEDIA_TYPE* type)
{
    if (connector == nullptr || type == nullptr)
        return E_POINTER;
    CAutoLock lock(m_pLock);
    if (m_Connected != nullptr)
        return VFW_E_ALREADY_CONNECTED;
    if (!IsStopped())
        return VFW_E_NOT_STOPPED;
    // The receiving half of AttemptConnection, with the same steps but no call back to the
    // connector. This pin completes before the connecting pin does, so no allocator has been
    // agreed yet.
    HRESULT result = CheckConnect(connector);
    if (FAILED(result))
    {
        BreakConnect();
        return result;
    }
    CMediaType proposed;
    result = proposed.Set(*type);
    if (SUCCEEDED(result))
    {
        result = CheckMediaType(&proposed);
        if (result == S_OK)
        {
            SetConnected(connector);
            result = SetMediaType(&proposed);
            if (SUCCEEDED(result))
            {
                result = CompleteConnect(connector);
                if (SUCCEEDED(result))
                    return S_OK;
            }
            SetConnected(nullptr);
            m_mt.InitMediaType();
        }
        else
        {
            result = RefusalCode(result);
        }
    }
    // This also runs when the type was refused, to undo what CheckConnect may have acquired.
    BreakConnect();
    return result;
}

HRESULT STDMETHODCALLTYPE CBasePin::Disconnect()
{
    CAutoLock lock(m_pLock);
    if (!IsStopped())
        return VFW_E_NOT_STOPPED;
    return DisconnectInternal();
}

HRESULT CBasePin::DisconnectInternal()
{
    // Disconnecting an unconnected pin is no error, but S_FALSE tells the caller that nothing
    // changed.
    if (m_Connected == nullptr)
        return S_FALSE;
    // Here BreakConnect comes first. If it fails, the peer and the type are left in place and the
    // pin still counts as connected, so the call can be repeated.
    const HRESULT result = BreakConnect();
    if (FAILED(result))
        return result;
    SetConnected(nullptr);
    m_mt.InitMediaType();
    return S_OK;
}

void CBasePin::SetConnected(IPin* pin)
{
    // The new pin is referenced before it becomes visible to other threads and before the old one
    // is released, which also covers setting the same pin again.
    if (pin != nullptr)
        pin->AddRef();
    IPin* old = nullptr;
    {
        // Only the pointer swap happens under this lock. The release waits until it is free again,
        // because it can run the other filter's code, even its destruction.
        CAutoLock lock(&m_connectionLock);
        old = m_Connected;
        m_Connected = pin;
    }
    if (old != nullptr)
        old->Release();
}

HRESULT STDMETHODCALLTYPE CBasePin::ConnectedTo(IPin** pin)
{
    if (pin == nullptr)
        return E_POINTER;
    // The small connection lock is enough here, so the call does not wait for the pin's main lock.
    // AddRef has to happen inside it, otherwise SetConnected could drop the last reference between
    // reading and counting.
    CAutoLock lock(&m_connectionLock);
    *pin = m_Connected;
    if (m_Connected == nullptr)
        return VFW_E_NOT_CONNECTED;
    m_Connected->AddRef();
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CBasePin::ConnectionMediaType(AM_MEDIA_TYPE* type)
{
    if (type == nullptr)
        return E_POINTER;
    CAutoLock lock(m_pLock);
    if (m_Connected == nullptr)
    {
        // The cleared type holds no format block, so a caller that frees it regardless does no
        // harm.
        std::memset(type, 0, sizeof(*type));
        return VFW_E_NOT_CONNECTED;
    }
    // CopyMediaType allocates a separate format block, which the caller has to free.
    return CopyMediaType(type, &m_mt);
}

HRESULT STDMETHODCALLTYPE CBasePin::QueryPinInfo(PIN_INFO* info)
{
    if (info == nullptr)
        return E_POINTER;
    info->pFilter = static_cast<IBaseFilter*>(m_pFilter);
    // The caller receives a reference to the filter and must release it.
    info->pFilter->AddRef();
    std::memcpy(info->achName, m_pName, sizeof(m_pName));
    info->dir = m_dir;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CBasePin::QueryDirection(PIN_DIRECTION* direction)
{
    if (direction == nullptr)
        return E_POINTER;
    *direction = m_dir;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CBasePin::QueryId(LPWSTR* id)
{
    if (id == nullptr)
        return E_POINTER;
    // The byte count includes the NUL: a name of 5 characters takes 6 * 2 = 12 bytes. The caller
    // frees the string with CoTaskMemFree.
    const size_t bytes = (std::wcslen(m_pName) + 1) * sizeof(wchar_t);
    *id = static_cast<LPWSTR>(CoTaskMemAlloc(bytes));
    if (*id == nullptr)
        return E_OUTOFMEMORY;
    std::memcpy(*id, m_pName, bytes);
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CBasePin::QueryAccept(const AM_MEDIA_TYPE* type)
{
    if (type == nullptr)
        return E_POINTER;
    CMediaType proposed;
    if (FAILED(proposed.Set(*type)))
        return S_FALSE;
    // Every refusal, whatever its code, becomes S_FALSE, because the question was answered and did
    // not fail.
    return CheckMediaType(&proposed) == S_OK ? S_OK : S_FALSE;
}

HRESULT STDMETHODCALLTYPE CBasePin::EnumMediaTypes(IEnumMediaTypes** types)
{
    return CEnumMediaTypes::Create(this, types);
}

HRESULT STDMETHODCALLTYPE CBasePin::QueryInternalConnections(IPin** /*pins*/, ULONG* /*count*/)
{
    // By DirectShow's convention E_NOTIMPL means that every input pin is connected internally to
    // every output pin.
    return E_NOTIMPL;
}

HRESULT STDMETHODCALLTYPE CBasePin::EndOfStream()
{
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CBasePin::NewSegment(REFERENCE_TIME start, REFERENCE_TIME stop, double rate)
{
    // The segment is only stored. A filter that wants the next one to know it has to forward it
    // through its output pin's DeliverNewSegment.
    m_tStart = start;
    m_tStop = stop;
    m_dRate = rate;
    return S_OK;
}

HRESULT CBasePin::SetMediaType(const CMediaType* type)
{
    if (type == nullptr)
        return E_POINTER;
    return m_mt.Set(*type);
}

HRESULT CBasePin::GetMediaType(int /*position*/, CMediaType* /*type*/)
{
    // The base offers no types of its own; a derived pin overrides this to list what it prefers.
    return E_UNEXPECTED;
}

LONG CBasePin::GetMediaTypeVersion()
{
    return m_typeVersion;
}

void CBasePin::IncrementTypeVersion()
{
    InterlockedIncrement(&m_typeVersion);
}

HRESULT CBasePin::CheckConnect(IPin* pin)
{
    PIN_DIRECTION direction;
    // The peer must face the other way: output to output and input to input are refused.
    const HRESULT result = pin->QueryDirection(&direction);
    if (FAILED(result))
        return result;
    if (direction == m_dir)
        return VFW_E_INVALID_DIRECTION;
    return S_OK;
}

HRESULT CBasePin::BreakConnect()
{
    // This base holds nothing beyond the peer and the type, which its callers clear. The other
    // hooks below succeed in the same way, so a derived pin overrides only those it needs.
    return S_OK;
}

HRESULT CBasePin::CompleteConnect(IPin* /*receivePin*/)
{
    return S_OK;
}

HRESULT CBasePin::Active()
{
    return S_OK;
}

HRESULT CBasePin::Inactive()
{
    return S_OK;
}

HRESULT CBasePin::Run(REFERENCE_TIME /*start*/)
{
    return S_OK;
}

// ---- CBaseInputPin -----------------------------------------------------------

CBaseInputPin::CBaseInputPin(const wchar_t* objectName, CBaseFilter* filter, CCritSec* lock, HRESULT* result,
                             const wchar_t* pinName)
    : CBasePin(objectName, filter, lock, result, pinName, PINDIR_INPUT)
{
}

CBaseInputPin::~CBaseInputPin()
{
    if (m_pAllocator != nullptr)
    {
        m_pAllocator->Release();
        m_pAllocator = nullptr;
    }
}

HRESULT STDMETHODCALLTYPE CBaseInputPin::NonDelegatingQueryInterface(REFIID iid, void** out)
{
    if (out == nullptr)
        return E_POINTER;
    if (iid == IID_IMemInputPin)
        return GetInterface(static_cast<IMemInputPin*>(this), out);
    return CBasePin::NonDelegatingQueryInterface(iid, out);
}

HRESULT STDMETHODCALLTYPE CBaseInputPin::GetAllocator(IMemAllocator** allocator)
{
    if (allocator == nullptr)
        return E_POINTER;
    *allocator = nullptr;
    CAutoLock lock(m_pLock);
    // The allocator is created on the first request and then kept, so later calls return the same
    // one. COM must be initialised on the calling thread.
    if (m_pAllocator == nullptr)
    {
        const HRESULT result = CoCreateInstance(CLSID_MemoryAllocator, nullptr, CLSCTX_INPROC_SERVER,
                                                IID_IMemAllocator, reinterpret_cast<void**>(&m_pAllocator));
        if (FAILED(result))
        {
            m_pAllocator = nullptr;
            return result;
        }
        if (m_pAllocator == nullptr)
            return E_FAIL;
    }
    // One reference stays with the pin and this second one goes to the caller.
    m_pAllocator->AddRef();
    *allocator = m_pAllocator;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CBaseInputPin::NotifyAllocator(IMemAllocator* allocator, BOOL readOnly)
{
    if (allocator == nullptr)
        return E_POINTER;
    CAutoLock lock(m_pLock);
    // The allocator announced is often the very one this pin gave out in GetAllocator, so it is
    // referenced before the old reference is released.
    allocator->AddRef();
    if (m_pAllocator != nullptr)
        m_pAllocator->Release();
    m_pAllocator = allocator;
    m_bReadOnly = readOnly != FALSE;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CBaseInputPin::GetAllocatorRequirements(ALLOCATOR_PROPERTIES* /*properties*/)
{
    // An output pin takes this failure as having no special demands.
    return E_NOTIMPL;
}

// Only S_OK lets a sample through. The order decides the answer when several conditions hold:
// flushing comes before end of stream, so samples arriving during a flush get the mild S_FALSE and
// not an error.
HRESULT CBaseInputPin::CheckStreaming()
{
    if (!IsConnected())
        return VFW_E_NOT_CONNECTED;
    if (IsStopped())
        return VFW_E_WRONG_STATE;
    if (m_bFlushing)
        return S_FALSE;
    if (m_bAtEndOfStream)
        return VFW_E_SAMPLE_REJECTED_EOS;
    if (m_bRunTimeError)
        return VFW_E_RUNTIME_ERROR;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CBaseInputPin::Receive(IMediaSample* sample)
{
    if (sample == nullptr)
        return E_POINTER;
    HRESULT result = CheckStreaming();
    if (result != S_OK)
        return result;

    // a sample may carry a new type for the stream from here on
    AM_MEDIA_TYPE* changed = nullptr;
    // GetMediaType returns S_OK only when the type changes with this sample, and then the caller
    // owns the structure.
    if (sample->GetMediaType(&changed) == S_OK && changed != nullptr)
    {
        // the agreed type is connection state, changed under its lock
        CAutoLock lock(m_pLock);
        CMediaType type;
        result = type.Set(*changed);
        // The type has been taken over by now, so the structure is freed before any of the returns
        // below.
        DeleteMediaType(changed);
        if (SUCCEEDED(result))
        {
            // Any refusal, S_FALSE included, becomes an error here, since samples of an unknown
            // type cannot be processed.
            result = CheckMediaType(&type);
            if (result == S_OK)
                result = SetMediaType(&type);
            else
                result = VFW_E_INVALIDMEDIATYPE;
        }
        if (FAILED(result))
            return result;
    }
    // The sample's data is not touched. A derived pin calls this first and processes the sample
    // only on S_OK.
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CBaseInputPin::ReceiveMultiple(IMediaSample** samples, long count, long* processed)
{
    if (processed == nullptr)
        return E_POINTER;
    *processed = 0;
    // A null array is accepted when there is nothing to read from it.
    if (count > 0 && samples == nullptr)
        return E_POINTER;
    HRESULT result = S_OK;
    for (long i = 0; i < count; ++i)
    {
        result = Receive(samples[i]);
        // S_FALSE stops the batch as well. If the third of five samples is refused, processed is 2
        // and the result is the answer to that third sample.
        if (result != S_OK)
            break;
        ++*processed;
    }
    return result;
}

HRESULT STDMETHODCALLTYPE CBaseInputPin::ReceiveCanBlock()
{
    // S_OK means that Receive may block and S_FALSE that it cannot. Blocking is the cautious
    // answer, so S_FALSE requires at least one output pin and no connected one that might block.
    const int count = m_pFilter->GetPinCount();
    int outputs = 0;
    for (int i = 0; i < count; ++i)
    {
        CBasePin* pin = m_pFilter->GetPin(i);
        if (pin == nullptr || pin->Direction() != PINDIR_OUTPUT)
            continue;
        ++outputs;
        IPin* connected = pin->GetConnected();
        // An unconnected output has nothing to wait for, yet it counts as an output.
        if (connected == nullptr)
            continue;
        IMemInputPin* downstream = nullptr;
        if (FAILED(connected->QueryInterface(IID_IMemInputPin, reinterpret_cast<void**>(&downstream))) ||
            downstream == nullptr)
            return S_OK; // another transport: assume it may block
        const HRESULT result = downstream->ReceiveCanBlock();
        downstream->Release();
        // An error from downstream is treated like a yes.
        if (result != S_FALSE)
            return S_OK;
    }
    // Without outputs the data ends in this filter, which may well wait while consuming it.
    return outputs == 0 ? S_OK : S_FALSE;
}

HRESULT STDMETHODCALLTYPE CBaseInputPin::BeginFlush()
{
    CAutoLock lock(m_pLock);
    // From here until EndFlush, CheckStreaming turns samples away with S_FALSE.
    m_bFlushing = true;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CBaseInputPin::EndFlush()
{
    CAutoLock lock(m_pLock);
    m_bFlushing = false;
    // After a flush the stream starts afresh. Without this reset, samples following a seek from
    // the end would still be rejected as coming after the end of stream.
    m_bAtEndOfStream = false;
    m_bRunTimeError = false;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CBaseInputPin::EndOfStream()
{
    CAutoLock lock(m_pLock);
    // An end of stream that arrives during a flush belongs to the data being thrown away, so it is
    // not recorded.
    if (m_bFlushing)
        return S_FALSE;
    if (IsStopped())
        return VFW_E_WRONG_STATE;
    // Later samples are rejected until EndFlush, Active or Inactive clears the flag.
    m_bAtEndOfStream = true;
    return S_OK;
}

HRESULT CBaseInputPin::BreakConnect()
{
    if (m_pAllocator != nullptr)
    {
        // The result is ignored, so an input pin can be disconnected in any case. The next
        // connection starts without an allocator, and GetAllocator creates a new one if asked.
        m_pAllocator->Decommit();
        m_pAllocator->Release();
        m_pAllocator = nullptr;
    }
    m_bReadOnly = false;
    return S_OK;
}

HRESULT CBaseInputPin::Active()
{
    // Marks left by an earlier run would make CheckStreaming reject the first samples of this one.
    m_bAtEndOfStream = false;
    m_bRunTimeError = false;
    return S_OK;
}

HRESULT CBaseInputPin::Inactive()
{
    m_bRunTimeError = false;
    m_bFlushing = false;
    m_bAtEndOfStream = false;
    if (m_pAllocator == nullptr)
        return VFW_E_NO_ALLOCATOR;
    // Decommitting makes a GetBuffer call that is waiting for a free buffer return with an error,
    // so an upstream thread does not hang while the filter stops.
    return m_pAllocator->Decommit();
}

// ---- CBaseOutputPin ----------------------------------------------------------

CBaseOutputPin::CBaseOutputPin(const wchar_t* objectName, CBaseFilter* filter, CCritSec* lock,
                               HRESULT* result, const wchar_t* pinName)
    : CBasePin(objectName, filter, lock, result, pinName, PINDIR_OUTPUT)
{
}

CBaseOutputPin::~CBaseOutputPin()
{
    // These references remain only if the pin was not disconnected first; BreakConnect clears both
    // pointers.
    if (m_pAllocator != nullptr)
    {
        m_pAllocator->Release();
        m_pAllocator = nullptr;
    }
    if (m_pInputPin != nullptr)
    {
        m_pInputPin->Release();
        m_pInputPin = nullptr;
    }
}

HRESULT CBaseOutputPin::CheckConnect(IPin* pin)
{
    HRESULT result = CBasePin::CheckConnect(pin);
    if (FAILED(result))
        return result;
    IMemInputPin* input = nullptr;
    // Samples travel through IMemInputPin, so a peer without it cannot be used even if its
    // direction is right.
    result = pin->QueryInterface(IID_IMemInputPin, reinterpret_cast<void**>(&input));
    if (FAILED(result) || input == nullptr)
        return VFW_E_NO_TRANSPORT;
    // A reference from an earlier attempt is replaced, not leaked. The new one is held until
    // BreakConnect or the destructor.
    if (m_pInputPin != nullptr)
        m_pInputPin->Release();
    m_pInputPin = input;
    return S_OK;
}

HRESULT CBaseOutputPin::BreakConnect()
{
    if (m_pAllocator != nullptr)
    {
        // A failed decommit returns before anything is released, so allocator and peer stay usable
        // and DisconnectInternal leaves the connection as it is.
        const HRESULT result = m_pAllocator->Decommit();
        if (FAILED(result))
            return result;
        m_pAllocator->Release();
        m_pAllocator = nullptr;
    }
    if (m_pInputPin != nullptr)
    {
        m_pInputPin->Release();
        m_pInputPin = nullptr;
    }
    return S_OK;
}

HRESULT CBaseOutputPin::CompleteConnect(IPin* /*receivePin*/)
{
    // CheckConnect has stored this interface earlier in the same attempt. The chosen allocator
    // goes straight into the member, so the pin owns its reference.
    if (m_pInputPin == nullptr)
        return VFW_E_NO_TRANSPORT;
    return DecideAllocator(m_pInputPin, &m_pAllocator);
}

HRESULT CBaseOutputPin::DecideAllocator(IMemInputPin* pin, IMemAllocator** allocator)
{
    if (pin == nullptr || allocator == nullptr)
        return E_POINTER;
    // The target must hold null or a reference owned by the pin, because an old one is released
    // here.
    if (*allocator != nullptr)
    {
        (*allocator)->Release();
        *allocator = nullptr;
    }

    ALLOCATOR_PROPERTIES requirements;
    std::memset(&requirements, 0, sizeof(requirements));
    // A call that fails may have filled in part of the structure, so it is cleared again and
    // counts as having no requirements.
    if (FAILED(pin->GetAllocatorRequirements(&requirements)))
        std::memset(&requirements, 0, sizeof(requirements));
    // An alignment of 0 is no valid request; 1 places no restriction on the buffers.
    if (requirements.cbAlign == 0)
        requirements.cbAlign = 1;

    // the downstream pin's allocator first
    ALLOCATOR_PROPERTIES request = requirements;
    // DecideBufferSize gets a copy of the requirements through a pointer and may alter it, so the
    // second round below starts again from the untouched original.
    HRESULT result = pin->GetAllocator(allocator);
    if (SUCCEEDED(result) && *allocator != nullptr)
    {
        result = DecideBufferSize(*allocator, &request);
        if (SUCCEEDED(result))
        {
            // The peer is told last, once the buffer size is settled. FALSE says that it may write
            // to the buffers.
            result = pin->NotifyAllocator(*allocator, FALSE);
            if (SUCCEEDED(result))
                return S_OK;
        }
    }
    // The rejected allocator has to be released here, since InitAllocator overwrites the pointer
    // without looking at it.
    if (*allocator != nullptr)
    {
        (*allocator)->Release();
        *allocator = nullptr;
    }

    // else one of our own
    request = requirements;
    result = InitAllocator(allocator);
    if (SUCCEEDED(result) && *allocator != nullptr)
    {
        result = DecideBufferSize(*allocator, &request);
        if (SUCCEEDED(result))
        {
            result = pin->NotifyAllocator(*allocator, FALSE);
            if (SUCCEEDED(result))
                return S_OK;
        }
    }
    if (*allocator != nullptr)
    {
        (*allocator)->Release();
        *allocator = nullptr;
    }
    // A success code can get this far when no allocator was delivered; it is replaced, so success
    // is not reported without one.
    return FAILED(result) ? result : VFW_E_NO_ALLOCATOR;
}

HRESULT CBaseOutputPin::InitAllocator(IMemAllocator** allocator)
{
    if (allocator == nullptr)
        return E_POINTER;
    *allocator = nullptr;
    const HRESULT result = CoCreateInstance(CLSID_MemoryAllocator, nullptr, CLSCTX_INPROC_SERVER,
                                            IID_IMemAllocator, reinterpret_cast<void**>(allocator));
    if (FAILED(result))
        *allocator = nullptr;
    return result;
}

HRESULT CBaseOutputPin::GetDeliveryBuffer(IMediaSample** sample, REFERENCE_TIME* start, REFERENCE_TIME* stop,
                                          DWORD flags)
{
    if (sample == nullptr)
        return E_POINTER;
    *sample = nullptr;
    if (m_pAllocator == nullptr)
        return E_NOINTERFACE;
    // This can wait until a buffer is free, unless the flags ask it not to. It fails while the
    // allocator is not committed, that is before Active and after Inactive.
    return m_pAllocator->GetBuffer(sample, start, stop, flags);
}

HRESULT CBaseOutputPin::Deliver(IMediaSample* sample)
{
    if (sample == nullptr)
        return E_POINTER;
    if (m_pInputPin == nullptr)
        return VFW_E_NOT_CONNECTED;
    // The peer's answer is passed on unchanged. S_FALSE is not a failure but asks the sender to
    // stop sending.
    return m_pInputPin->Receive(sample);
}

HRESULT CBaseOutputPin::DeliverEndOfStream()
{
    // Stream notifications go through the peer's IPin, unlike samples, which use its IMemInputPin.
    if (m_Connected == nullptr)
        return VFW_E_NOT_CONNECTED;
    return m_Connected->EndOfStream();
}

HRESULT CBaseOutputPin::DeliverBeginFlush()
{
    if (m_Connected == nullptr)
        return VFW_E_NOT_CONNECTED;
    return m_Connected->BeginFlush();
}

HRESULT CBaseOutputPin::DeliverEndFlush()
{
    if (m_Connected == nullptr)
        return VFW_E_NOT_CONNECTED;
    return m_Connected->EndFlush();
}

HRESULT CBaseOutputPin::DeliverNewSegment(REFERENCE_TIME start, REFERENCE_TIME stop, double rate)
{
    if (m_Connected == nullptr)
        return VFW_E_NOT_CONNECTED;
    return m_Connected->NewSegment(start, stop, rate);
}

HRESULT STDMETHODCALLTYPE CBaseOutputPin::EndOfStream()
{
    // Notifications run downstream, so an output pin sends them with the Deliver methods and does
    // not expect to receive one. The two flush calls below refuse for the same reason.
    return E_UNEXPECTED;
}

HRESULT STDMETHODCALLTYPE CBaseOutputPin::BeginFlush()
{
    return E_UNEXPECTED;
}

HRESULT STDMETHODCALLTYPE CBaseOutputPin::EndFlush()
{
    return E_UNEXPECTED;
}

HRESULT CBaseOutputPin::Active()
{
    // A connected pin got its allocator in CompleteConnect. A failure here makes the filter's
    // Pause take the pins before this one inactive again.
    if (m_pAllocator == nullptr)
        return VFW_E_NO_ALLOCATOR;
    // Commit allocates the buffers, so GetDeliveryBuffer can succeed only after this.
    return m_pAllocator->Commit();
}

HRESULT CBaseOutputPin::Inactive()
{
    if (m_pAllocator == nullptr)
        return VFW_E_NO_ALLOCATOR;
    // As on the input side, this wakes a thread that is waiting in GetDeliveryBuffer, which then
    // receives an error and can end.
    return m_pAllocator->Decommit();
}

} // namespace OrvelExt::DirectShow
