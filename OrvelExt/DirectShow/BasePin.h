#pragma once

#include "OrvelExt/DirectShow/CriticalSection.h"
#include "OrvelExt/DirectShow/MediaType.h"
#include "OrvelExt/DirectShow/Unknown.h"

#include <windows.h>
#include <dshow.h>

#include <atomic>

namespace OrvelExt::DirectShow
{

class CBaseFilter;

// A pin of a CBaseFilter. The pin's references are the filter's: AddRef and
// Release go to the filter's owner, and the filter deletes its pins. The
// connection state (the connected pin and the agreed media type) changes under
// the lock handed to the constructor, normally the filter lock.
class CBasePin : public CUnknown, public IPin
{
public:
    // objectName: a description for diagnostics; filter: the owning filter;
    // lock: the lock of the connection state; result: left unchanged on success;
    // pinName: the pin's name (copied, at most MAX_PIN_NAME - 1 characters).
    CBasePin(const wchar_t* objectName, CBaseFilter* filter, CCritSec* lock, HRESULT* result,
             const wchar_t* pinName, PIN_DIRECTION direction);
    ~CBasePin() override;

    ORVEL_DECLARE_IUNKNOWN

    // IPin and IUnknown.
    HRESULT STDMETHODCALLTYPE NonDelegatingQueryInterface(REFIID iid, void** out) override;
    // The filter's reference count.
    ULONG STDMETHODCALLTYPE NonDelegatingAddRef() override;
    ULONG STDMETHODCALLTYPE NonDelegatingRelease() override;

    // IPin. Connect tries the given type when it is complete; otherwise (null or
    // partial) the receiver's types and then this pin's own, each matching the
    // partial type.
    HRESULT STDMETHODCALLTYPE Connect(IPin* receivePin, const AM_MEDIA_TYPE* type) override;
    HRESULT STDMETHODCALLTYPE ReceiveConnection(IPin* connector, const AM_MEDIA_TYPE* type) override;
    // S_FALSE when not connected; VFW_E_NOT_STOPPED while the filter runs.
    HRESULT STDMETHODCALLTYPE Disconnect() override;
    // Takes only the connection's own lock, not the filter lock: a seeking
    // pass-through downstream asks for the upstream pin while the filter
    // lock is held around a call that waits downstream.
    HRESULT STDMETHODCALLTYPE ConnectedTo(IPin** pin) override;
    HRESULT STDMETHODCALLTYPE ConnectionMediaType(AM_MEDIA_TYPE* type) override;
    HRESULT STDMETHODCALLTYPE QueryPinInfo(PIN_INFO* info) override;
    HRESULT STDMETHODCALLTYPE QueryDirection(PIN_DIRECTION* direction) override;
    HRESULT STDMETHODCALLTYPE QueryId(LPWSTR* id) override;
    // S_OK when CheckMediaType accepts the type, else S_FALSE.
    HRESULT STDMETHODCALLTYPE QueryAccept(const AM_MEDIA_TYPE* type) override;
    // An enumerator over GetMediaType(0, 1, ...).
    HRESULT STDMETHODCALLTYPE EnumMediaTypes(IEnumMediaTypes** types) override;
    HRESULT STDMETHODCALLTYPE QueryInternalConnections(IPin** pins, ULONG* count) override;
    HRESULT STDMETHODCALLTYPE EndOfStream() override;
    HRESULT STDMETHODCALLTYPE BeginFlush() override = 0;
    HRESULT STDMETHODCALLTYPE EndFlush() override = 0;
    // Stores the segment's start, stop and rate.
    HRESULT STDMETHODCALLTYPE NewSegment(REFERENCE_TIME start, REFERENCE_TIME stop, double rate) override;

    // S_OK for an acceptable type; anything else refuses it.
    virtual HRESULT CheckMediaType(const CMediaType* type) = 0;
    // Stores the connection's type.
    virtual HRESULT SetMediaType(const CMediaType* type);
    // The preferred type at position (0, 1, ...): S_OK, VFW_S_NO_MORE_ITEMS past
    // the last one. The base pin has none (E_UNEXPECTED).
    virtual HRESULT GetMediaType(int position, CMediaType* type);
    // A number that changes when the preferred types change; media-type
    // enumerators compare it.
    virtual LONG GetMediaTypeVersion();
    void IncrementTypeVersion();

    // Connection hooks: CheckConnect refuses a pin of the same direction;
    // BreakConnect undoes what CheckConnect and CompleteConnect did;
    // CompleteConnect runs once both sides agreed on the type.
    virtual HRESULT CheckConnect(IPin* pin);
    virtual HRESULT BreakConnect();
    virtual HRESULT CompleteConnect(IPin* receivePin);

    // Run-state changes of the filter, for connected pins.
    virtual HRESULT Active();
    virtual HRESULT Inactive();
    virtual HRESULT Run(REFERENCE_TIME start);

    bool IsConnected() const { return m_Connected != nullptr; }
    // The connected pin (not referenced), or null.
    IPin* GetConnected() const { return m_Connected; }
    // The filter is stopped.
    bool IsStopped() const;
    const CMediaType& CurrentMediaType() const { return m_mt; }
    CBaseFilter* GetFilter() const { return m_pFilter; }
    const wchar_t* Name() const { return m_pName; }
    PIN_DIRECTION Direction() const { return m_dir; }
    REFERENCE_TIME CurrentStartTime() const { return m_tStart; }
    REFERENCE_TIME CurrentStopTime() const { return m_tStop; }
    double CurrentRate() const { return m_dRate; }

protected:
    // Finds a type both pins accept and connects with it.
    virtual HRESULT AgreeMediaType(IPin* receivePin, const AM_MEDIA_TYPE* type);
    // Tries the types of an enumerator that match the partial type (or all).
    HRESULT TryMediaTypes(IPin* receivePin, const AM_MEDIA_TYPE* partial, IEnumMediaTypes* types);
    // One complete connection attempt with one type.
    HRESULT AttemptConnection(IPin* receivePin, const AM_MEDIA_TYPE* type);
    // Drops the connection: S_FALSE when there was none.
    HRESULT DisconnectInternal();
    // Sets the connected pin (referenced; null drops it) under the
    // connection's lock; called with the filter lock held.
    void SetConnected(IPin* pin);

    CBaseFilter* m_pFilter;
    CCritSec* m_pLock;
    wchar_t m_pName[MAX_PIN_NAME] = {};
    PIN_DIRECTION m_dir;
    IPin* m_Connected = nullptr;
    // guards m_Connected for ConnectedTo; taken after the filter lock
    CCritSec m_connectionLock;
    CMediaType m_mt;
    REFERENCE_TIME m_tStart = 0;
    REFERENCE_TIME m_tStop = MAXLONGLONG;
    double m_dRate = 1.0;
    volatile LONG m_typeVersion = 1;
};

// An input pin with the memory transport: IMemInputPin. Samples arrive in
// Receive; the allocator is the one the upstream pin notifies (or one the pin
// creates from CLSID_MemoryAllocator when asked for it first).
class CBaseInputPin : public CBasePin, public IMemInputPin
{
public:
    CBaseInputPin(const wchar_t* objectName, CBaseFilter* filter, CCritSec* lock, HRESULT* result,
                  const wchar_t* pinName);
    ~CBaseInputPin() override;

    ORVEL_DECLARE_IUNKNOWN

    // IMemInputPin and the base pin's interfaces.
    HRESULT STDMETHODCALLTYPE NonDelegatingQueryInterface(REFIID iid, void** out) override;

    // IMemInputPin
    HRESULT STDMETHODCALLTYPE GetAllocator(IMemAllocator** allocator) override;
    // Keeps the allocator and whether its samples are read-only.
    HRESULT STDMETHODCALLTYPE NotifyAllocator(IMemAllocator* allocator, BOOL readOnly) override;
    // No requirements of its own: E_NOTIMPL.
    HRESULT STDMETHODCALLTYPE GetAllocatorRequirements(ALLOCATOR_PROPERTIES* properties) override;
    // The base checks of a sample: E_POINTER, VFW_E_NOT_CONNECTED, VFW_E_WRONG_STATE
    // (stopped), S_FALSE (flushing), VFW_E_SAMPLE_REJECTED_EOS (after end of
    // stream), VFW_E_RUNTIME_ERROR, VFW_E_INVALIDMEDIATYPE (a type change the pin
    // refuses; an accepted one is stored under the connection lock). Derived
    // pins process the sample after these pass.
    HRESULT STDMETHODCALLTYPE Receive(IMediaSample* sample) override;
    // Receive for each sample in turn, up to the first that is not accepted.
    HRESULT STDMETHODCALLTYPE ReceiveMultiple(IMediaSample** samples, long count, long* processed) override;
    // S_OK when a downstream pin may block (or there is no output pin).
    HRESULT STDMETHODCALLTYPE ReceiveCanBlock() override;

    // IPin: flushing rejects samples until EndFlush; end of stream rejects them
    // until a flush ends or the filter starts again.
    HRESULT STDMETHODCALLTYPE BeginFlush() override;
    HRESULT STDMETHODCALLTYPE EndFlush() override;
    HRESULT STDMETHODCALLTYPE EndOfStream() override;

    HRESULT BreakConnect() override;
    HRESULT Active() override;
    HRESULT Inactive() override;

    // The samples of the notified allocator must not be written to: such a
    // stream is never processed in place.
    bool IsReadOnly() const { return m_bReadOnly; }
    bool IsFlushing() const { return m_bFlushing; }
    bool IsAtEndOfStream() const { return m_bAtEndOfStream; }
    // The allocator in use (not referenced), or null.
    IMemAllocator* Allocator() const { return m_pAllocator; }
    // A later Receive fails with VFW_E_RUNTIME_ERROR until the stream restarts.
    void SetRunTimeError() { m_bRunTimeError = true; }

protected:
    // Receive's checks of the streaming state alone.
    HRESULT CheckStreaming();

    IMemAllocator* m_pAllocator = nullptr;
    bool m_bReadOnly = false;
    // set by control threads, read by the streaming thread
    std::atomic<bool> m_bFlushing{false};
    std::atomic<bool> m_bAtEndOfStream{false};
    std::atomic<bool> m_bRunTimeError{false};
};

// An output pin with the memory transport. Connecting agrees on an allocator
// with the downstream IMemInputPin (its own, else a CLSID_MemoryAllocator)
// sized by DecideBufferSize; Active commits it and Inactive decommits it.
class CBaseOutputPin : public CBasePin
{
public:
    CBaseOutputPin(const wchar_t* objectName, CBaseFilter* filter, CCritSec* lock, HRESULT* result,
                   const wchar_t* pinName);
    ~CBaseOutputPin() override;

    // Sets the allocator's properties for the connection: request holds the
    // downstream pin's requirements (alignment at least 1).
    virtual HRESULT DecideBufferSize(IMemAllocator* allocator, ALLOCATOR_PROPERTIES* request) = 0;
    // Chooses and sizes the allocator with the downstream pin and notifies it.
    virtual HRESULT DecideAllocator(IMemInputPin* pin, IMemAllocator** allocator);
    // A new CLSID_MemoryAllocator.
    virtual HRESULT InitAllocator(IMemAllocator** allocator);

    // A sample of the agreed allocator: E_NOINTERFACE without one.
    virtual HRESULT GetDeliveryBuffer(IMediaSample** sample, REFERENCE_TIME* start, REFERENCE_TIME* stop,
                                      DWORD flags);
    // Hands a sample to the downstream pin: VFW_E_NOT_CONNECTED without one.
    virtual HRESULT Deliver(IMediaSample* sample);
    virtual HRESULT DeliverEndOfStream();
    virtual HRESULT DeliverBeginFlush();
    virtual HRESULT DeliverEndFlush();
    virtual HRESULT DeliverNewSegment(REFERENCE_TIME start, REFERENCE_TIME stop, double rate);

    // IPin: an output pin receives no stream calls (E_UNEXPECTED).
    HRESULT STDMETHODCALLTYPE EndOfStream() override;
    HRESULT STDMETHODCALLTYPE BeginFlush() override;
    HRESULT STDMETHODCALLTYPE EndFlush() override;

    // Needs a downstream IMemInputPin (VFW_E_NO_TRANSPORT without one).
    HRESULT CheckConnect(IPin* pin) override;
    HRESULT BreakConnect() override;
    HRESULT CompleteConnect(IPin* receivePin) override;
    // VFW_E_NO_ALLOCATOR when no allocator was agreed.
    HRESULT Active() override;
    HRESULT Inactive() override;

    // The agreed allocator (not referenced), or null.
    IMemAllocator* Allocator() const { return m_pAllocator; }
    // The downstream pin's memory transport (not referenced), or null.
    IMemInputPin* ConnectedInputPin() const { return m_pInputPin; }

protected:
    IMemAllocator* m_pAllocator = nullptr;
    IMemInputPin* m_pInputPin = nullptr;
};

} // namespace OrvelExt::DirectShow
