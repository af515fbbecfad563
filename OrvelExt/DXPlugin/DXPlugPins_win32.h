#pragma once

#include "OrvelExt/DirectShow/BasePin.h"
#include "OrvelExt/DirectShow/CriticalSection.h"

#include <windows.h>
#include <dshow.h>

namespace OrvelExt::DXPlugin
{

class CDXPlug;

// The filter's input pin "Input". Media types go through the filter's
// media-type and transform tests; the stream calls go to the filter.
class CDXPlugInputPin : public DirectShow::CBaseInputPin
{
public:
    CDXPlugInputPin(CDXPlug* filter, HRESULT* result);
    ~CDXPlugInputPin() override;

    HRESULT CheckMediaType(const DirectShow::CMediaType* type) override;
    HRESULT SetMediaType(const DirectShow::CMediaType* type) override;
    HRESULT CompleteConnect(IPin* receivePin) override;

    // Downstream first, before the filter lock is waited for: a delivery
    // held downstream returns, and a buffer being processed meets the flag.
    HRESULT STDMETHODCALLTYPE BeginFlush() override;
    HRESULT STDMETHODCALLTYPE EndFlush() override;
    HRESULT STDMETHODCALLTYPE NewSegment(REFERENCE_TIME start, REFERENCE_TIME stop, double rate) override;
    // Plays the block's tail out downstream, then one end of stream.
    HRESULT STDMETHODCALLTYPE EndOfStream() override;
    // The base pin's checks, then the filter processes the sample.
    HRESULT STDMETHODCALLTYPE Receive(IMediaSample* sample) override;

    // The end-of-stream handling; mayWait: delivery buffers may be waited
    // for (false when it runs inside a state change of the filter). A second
    // end of stream before the stream restarts does nothing.
    HRESULT HandleEndOfStream(bool mayWait);
    // The base pin's end-of-stream state change alone.
    HRESULT BaseEndOfStream() { return DirectShow::CBaseInputPin::EndOfStream(); }
    // The base pin's streaming checks alone.
    HRESULT StreamingState() { return CheckStreaming(); }

private:
    CDXPlug* m_plug;
    bool m_checking = false;
};

// The filter's output pin "Output". It offers the input connection's format
// (adjusted by the processor) and passes seeking to the upstream filter.
class CDXPlugOutputPin : public DirectShow::CBaseOutputPin
{
public:
    CDXPlugOutputPin(CDXPlug* filter, HRESULT* result);
    ~CDXPlugOutputPin() override;

    // IMediaPosition and IMediaSeeking through a pass-through object created
    // on first use; everything else as the base pin. Takes no filter lock.
    HRESULT STDMETHODCALLTYPE NonDelegatingQueryInterface(REFIID iid, void** out) override;

    HRESULT CheckMediaType(const DirectShow::CMediaType* type) override;
    HRESULT SetMediaType(const DirectShow::CMediaType* type) override;
    HRESULT GetMediaType(int position, DirectShow::CMediaType* type) override;
    // The types of the pin the input pin is connected to.
    HRESULT STDMETHODCALLTYPE EnumMediaTypes(IEnumMediaTypes** types) override;
    HRESULT DecideBufferSize(IMemAllocator* allocator, ALLOCATOR_PROPERTIES* request) override;

private:
    CDXPlug* m_plug;
    // guards the creation of the pass-through object
    DirectShow::CCritSec m_positionLock;
    IUnknown* m_position = nullptr;
    bool m_checking = false;
};

} // namespace OrvelExt::DXPlugin
