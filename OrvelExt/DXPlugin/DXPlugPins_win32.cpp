/*
 * Negotiates formats on the filter's two pins and passes the stream calls on to the filter. A
 * format is tested alone first and then as a pair with the other pin's format, and the output pin
 * accepts none until the input is connected. Samples and end of stream pass the base pin's checks
 * before the filter sees them, while flushes and new segments go downstream before the base pin
 * handles them. The filter lock guards formats and stream state. Where the streaming lock is
 * needed as well, it is taken first.
 */
#include "OrvelExt/DXPlugin/DXPlugPins_win32.h"

#include "OrvelExt/DXPlugin/DXPlug_win32.h"

#include "OrvelExt/DirectShow/PosPassThru.h"

namespace OrvelExt::DXPlugin
{

using DirectShow::CAutoLock;
using DirectShow::CMediaType;

namespace
{

// Marks a check as running for its scope; a nested check sees it set.
class CCheckGuard
{
public:
    // m_entered records the flag's state before the body sets it, so it is true only for the
    // outermost guard.
    explicit CCheckGuard(bool& flag) : m_flag(flag), m_entered(!flag) { m_flag = true; }
    ~CCheckGuard()
    {
        // Only the guard that set the flag clears it. A nested guard would otherwise reopen the
        // check while the outer one still runs.
        if (m_entered)
            m_flag = false;
    }
    // A copy would clear the flag a second time, possibly during another check.
    CCheckGuard(const CCheckGuard&) = delete;
    CCheckGuard& operator=(const CCheckGuard&) = delete;
    bool Entered() const { return m_entered; }

private:
    bool& m_flag;
    bool m_entered;
};

} // namespace

// ---- input pin ----------------------------------------------------------------

CDXPlugInputPin::CDXPlugInputPin(CDXPlug* filter, HRESULT* result)
    : CBaseInputPin(L"Input pin", filter, filter->FilterLock(), result, L"Input"), m_plug(filter)
{
}

CDXPlugInputPin::~CDXPlugInputPin() = default;

HRESULT CDXPlugInputPin::CheckMediaType(const CMediaType* type)
{
    CAutoLock lock(m_pLock);
    // The filter lock lets the same thread in again, so it does not stop a check that leads back
    // to this pin. The guard refuses that nested check instead of recursing.
    CCheckGuard guard(m_checking);
    if (!guard.Entered())
        return VFW_E_TYPE_NOT_ACCEPTED;
    HRESULT result = m_plug->CheckPinType(type, true);
    if (FAILED(result))
        return result;
    CDXPlugOutputPin& output = m_plug->OutputPin();
    // Compared with S_OK and not tested with FAILED, so S_FALSE also counts as a refusal.
    if (output.IsConnected() && m_plug->CheckTypePair(type, &output.CurrentMediaType()) != S_OK)
        return VFW_E_TYPE_NOT_ACCEPTED;
    return result;
}

HRESULT CDXPlugInputPin::SetMediaType(const CMediaType* type)
{
    HRESULT result = CBaseInputPin::SetMediaType(type);
    if (FAILED(result))
        return result;
    CAutoLock lock(m_pLock);
    return m_plug->SetInputType(type);
}

// Once the input is connected, tests its final type against an output connection that already
// exists. If the two do not fit, the graph is asked to reconnect the output pin so that its type
// is negotiated anew.
HRESULT CDXPlugInputPin::CompleteConnect(IPin* receivePin)
{
    HRESULT result = CBaseInputPin::CompleteConnect(receivePin);
    if (FAILED(result))
        return result;
    CDXPlugOutputPin& output = m_plug->OutputPin();
    if (!output.IsConnected())
        return result;
    result = m_plug->CheckTypePair(&m_mt, &output.CurrentMediaType());
    if (result == S_OK)
        return result;
    IFilterGraph* graph = m_plug->GetFilterGraph();
    if (graph == nullptr)
        return VFW_E_NOT_IN_GRAPH;
    return graph->Reconnect(&output);
}

HRESULT STDMETHODCALLTYPE CDXPlugInputPin::BeginFlush()
{
    // rejected from here on, before the lock is waited for
    m_bFlushing = true;
    const HRESULT result = m_plug->ForwardBeginFlush();
    if (FAILED(result))
        return result;
    return CBaseInputPin::BeginFlush();
}

HRESULT STDMETHODCALLTYPE CDXPlugInputPin::EndFlush()
{
    // Unlike BeginFlush, this waits for the filter lock. Downstream ends its flush before this pin
    // does, so no sample is let in here while downstream still rejects it.
    CAutoLock lock(m_pLock);
    const HRESULT result = m_plug->ForwardEndFlush();
    if (FAILED(result))
        return result;
    return CBaseInputPin::EndFlush();
}

HRESULT STDMETHODCALLTYPE CDXPlugInputPin::NewSegment(REFERENCE_TIME start, REFERENCE_TIME stop, double rate)
{
    CAutoLock lock(m_pLock);
    // If downstream refuses the segment, the base pin keeps its old one.
    const HRESULT result = m_plug->ForwardNewSegment(start, stop, rate);
    if (FAILED(result))
        return result;
    return CBaseInputPin::NewSegment(start, stop, rate);
}

HRESULT STDMETHODCALLTYPE CDXPlugInputPin::EndOfStream()
{
    // The streaming lock comes before the filter lock that HandleEndOfStream takes. Taking the two
    // in the opposite order elsewhere could deadlock.
    DirectShow::CAutoLock streaming(m_plug->StreamingLock());
    return HandleEndOfStream(true);
}

HRESULT CDXPlugInputPin::HandleEndOfStream(bool mayWait)
{
    {
        // The lock covers only the test and the state change. It is released before
        // PlayTailAndEnd, which delivers downstream and may wait for buffers.
        CAutoLock lock(m_pLock);
        // the stream has ended already: one end of stream is enough
        if (IsAtEndOfStream())
            return S_OK;
        // Anything but S_OK, S_FALSE included, goes back to the caller and no tail is played.
        const HRESULT result = BaseEndOfStream();
        if (result != S_OK)
            return result;
    }
    return m_plug->PlayTailAndEnd(mayWait);
}

HRESULT STDMETHODCALLTYPE CDXPlugInputPin::Receive(IMediaSample* sample)
{
    // S_FALSE from the base pin also ends the call, so a sample it turns away never reaches the
    // processing.
    const HRESULT result = CBaseInputPin::Receive(sample);
    if (result != S_OK)
        return result;
    return m_plug->ReceiveSample(sample);
}

// ---- output pin ---------------------------------------------------------------

CDXPlugOutputPin::CDXPlugOutputPin(CDXPlug* filter, HRESULT* result)
    : CBaseOutputPin(L"Output pin", filter, filter->FilterLock(), result, L"Output"), m_plug(filter)
{
}

CDXPlugOutputPin::~CDXPlugOutputPin()
{
    if (m_position != nullptr)
        m_position->Release();
}

HRESULT STDMETHODCALLTYPE CDXPlugOutputPin::NonDelegatingQueryInterface(REFIID iid, void** out)
{
    if (out == nullptr)
        return E_POINTER;
    if (iid == IID_IMediaPosition || iid == IID_IMediaSeeking)
    {
        *out = nullptr;
        {
            // not the filter lock: NewSegment and EndFlush hold that one while
            // downstream runs, and downstream may ask for seeking meanwhile
            CAutoLock lock(&m_positionLock);
            // Created once and kept until the destructor, so later queries reach the same object.
            if (m_position == nullptr)
            {
                // The pin's owner is passed as the outer object and FALSE says that this is no
                // renderer. Position and seeking requests go on through the input pin to the
                // upstream filter.
                const HRESULT result =
                    DirectShow::CreatePosPassThru(GetOwner(), FALSE, &m_plug->InputPin(), &m_position);
                if (FAILED(result))
                {
                    // Left null after a failure, so the next query tries again.
                    m_position = nullptr;
                    return result;
                }
            }
        }
        // Read without the lock: once set, the pointer does not change before the destructor.
        return m_position->QueryInterface(iid, out);
    }
    return CBaseOutputPin::NonDelegatingQueryInterface(iid, out);
}

// Tests a format for the output. Even a format that passes alone is refused with
// VFW_E_NOT_CONNECTED while there is no input format to pair it with.
HRESULT CDXPlugOutputPin::CheckMediaType(const CMediaType* type)
{
    CAutoLock lock(m_pLock);
    CCheckGuard guard(m_checking);
    if (!guard.Entered())
        return VFW_E_TYPE_NOT_ACCEPTED;
    HRESULT result = m_plug->CheckPinType(type, false);
    if (FAILED(result))
        return result;
    CDXPlugInputPin& input = m_plug->InputPin();
    if (!input.IsConnected())
        return VFW_E_NOT_CONNECTED;
    if (m_plug->CheckTypePair(&input.CurrentMediaType(), type) != S_OK)
        return VFW_E_TYPE_NOT_ACCEPTED;
    return result;
}

HRESULT CDXPlugOutputPin::SetMediaType(const CMediaType* type)
{
    CAutoLock lock(m_pLock);
    if (!m_plug->InputPin().IsConnected())
        return VFW_E_NOT_CONNECTED;
    const HRESULT result = CBaseOutputPin::SetMediaType(type);
    if (FAILED(result))
        return result;
    // The filter learns the type only after the base pin has accepted it.
    return m_plug->SetOutputType(type);
}

// Offers exactly one type, at position 0, derived from the input connection. Without an input the
// list is empty for every position, negative ones included.
HRESULT CDXPlugOutputPin::GetMediaType(int position, CMediaType* type)
{
    CAutoLock lock(m_pLock);
    if (!m_plug->InputPin().IsConnected() || position > 0)
        return VFW_S_NO_MORE_ITEMS;
    if (position < 0)
        return E_INVALIDARG;
    return m_plug->SuggestOutputType(type);
}

HRESULT STDMETHODCALLTYPE CDXPlugOutputPin::EnumMediaTypes(IEnumMediaTypes** types)
{
    CAutoLock lock(m_pLock);
    if (types == nullptr)
        return E_POINTER;
    IPin* upstream = m_plug->InputPin().GetConnected();
    if (upstream == nullptr)
    {
        *types = nullptr;
        return VFW_E_NOT_CONNECTED;
    }
    return upstream->EnumMediaTypes(types);
}

// Asks the allocator for the same buffers as the upstream connection uses. If upstream has no
// allocator or reports an empty size, the caller's request is used unchanged.
HRESULT CDXPlugOutputPin::DecideBufferSize(IMemAllocator* allocator, ALLOCATOR_PROPERTIES* request)
{
    if (allocator == nullptr || request == nullptr)
        return E_POINTER;
    CAutoLock lock(m_pLock);
    CDXPlugInputPin& input = m_plug->InputPin();
    if (input.IsConnected())
    {
        IMemAllocator* upstream = nullptr;
        if (SUCCEEDED(input.GetAllocator(&upstream)) && upstream != nullptr)
        {
            ALLOCATOR_PROPERTIES properties{};
            if (SUCCEEDED(upstream->GetProperties(&properties)) && properties.cBuffers > 0 &&
                properties.cbBuffer > 0)
            {
                // An alignment of 0 becomes 1, meaning no special alignment; a value such as 16
                // stays.
                properties.cbAlign = properties.cbAlign > 0 ? properties.cbAlign : 1;
                *request = properties;
            }
            // Gives back the reference obtained from GetAllocator.
            upstream->Release();
        }
    }
    ALLOCATOR_PROPERTIES actual{};
    const HRESULT result = allocator->SetProperties(request, &actual);
    // The caller gets back what the allocator granted, which may differ from the request.
    if (SUCCEEDED(result))
        *request = actual;
    return result;
}

} // namespace OrvelExt::DXPlugin
