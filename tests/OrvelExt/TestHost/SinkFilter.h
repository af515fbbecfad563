#pragma once

// The test host's sink: a renderer-like filter with one input pin (IPin and
// IMemInputPin) that accepts a configurable set of media types, offers an
// allocator, and records everything delivered to it: the bytes and times of
// each sample with its flags and lengths, end of stream, flushes and new
// segments, in the order they came. Waits block on a condition with a
// bounded time-out. End of stream while running reports EC_COMPLETE to the
// graph the filter joined (on the next Run when it came while paused).

#include "OrvelExt/TestHost/HostFilter.h"
#include "OrvelExt/TestHost/TestAllocator.h"

#include <functional>
#include <optional>

namespace OrvelExt::Testing
{

// One sample as the sink's input pin received it.
struct ReceivedSample
{
    std::vector<BYTE> data; // the actual-length bytes
    long actualLength = 0;
    long size = 0;                                  // the buffer's size
    HRESULT timeResult = VFW_E_SAMPLE_TIME_NOT_SET; // GetTime's answer
    REFERENCE_TIME start = 0;
    REFERENCE_TIME stop = 0;
    bool discontinuity = false;
    bool syncPoint = false;
    bool preroll = false;
    bool hasMediaType = false; // the sample carried a format change
    CTestMediaType mediaType;  // that format, when it did
    // The silence flag through the sample's silence-flag interface; absent without it.
    std::optional<bool> silence;
    const void* sample = nullptr;    // the sample object's identity
    const void* allocator = nullptr; // the allocator notified at the time of receipt
};

struct NewSegmentCall
{
    REFERENCE_TIME start = 0;
    REFERENCE_TIME stop = 0;
    double rate = 0.0;
};

// What reached the input pin, in order.
enum class ESinkEvent
{
    Sample,
    EndOfStream,
    BeginFlush,
    EndFlush,
    NewSegment,
};

// What GetAllocator offers.
enum class EAllocatorOffer
{
    System, // a system memory allocator, created on first request and kept
    None,   // VFW_E_NO_ALLOCATOR
    Host,   // a test-host allocator (CTestAllocator), created on first request and kept
};

class CTestSinkFilter;

class CTestSinkPin : public IPin, public IMemInputPin
{
public:
    explicit CTestSinkPin(CTestSinkFilter& filter);
    virtual ~CTestSinkPin();

    // IUnknown (AddRef and Release are the filter's)
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;
    // IPin
    HRESULT STDMETHODCALLTYPE Connect(IPin* receivePin, const AM_MEDIA_TYPE* type) override;
    HRESULT STDMETHODCALLTYPE ReceiveConnection(IPin* connector, const AM_MEDIA_TYPE* type) override;
    HRESULT STDMETHODCALLTYPE Disconnect() override;
    HRESULT STDMETHODCALLTYPE ConnectedTo(IPin** pin) override;
    HRESULT STDMETHODCALLTYPE ConnectionMediaType(AM_MEDIA_TYPE* type) override;
    HRESULT STDMETHODCALLTYPE QueryPinInfo(PIN_INFO* info) override;
    HRESULT STDMETHODCALLTYPE QueryDirection(PIN_DIRECTION* direction) override;
    HRESULT STDMETHODCALLTYPE QueryId(LPWSTR* id) override;
    HRESULT STDMETHODCALLTYPE QueryAccept(const AM_MEDIA_TYPE* type) override;
    HRESULT STDMETHODCALLTYPE EnumMediaTypes(IEnumMediaTypes** types) override;
    HRESULT STDMETHODCALLTYPE QueryInternalConnections(IPin** pins, ULONG* count) override;
    HRESULT STDMETHODCALLTYPE EndOfStream() override;
    HRESULT STDMETHODCALLTYPE BeginFlush() override;
    HRESULT STDMETHODCALLTYPE EndFlush() override;
    HRESULT STDMETHODCALLTYPE NewSegment(REFERENCE_TIME start, REFERENCE_TIME stop, double rate) override;
    // IMemInputPin
    HRESULT STDMETHODCALLTYPE GetAllocator(IMemAllocator** allocator) override;
    HRESULT STDMETHODCALLTYPE NotifyAllocator(IMemAllocator* allocator, BOOL readOnly) override;
    HRESULT STDMETHODCALLTYPE GetAllocatorRequirements(ALLOCATOR_PROPERTIES* properties) override;
    HRESULT STDMETHODCALLTYPE Receive(IMediaSample* sample) override;
    HRESULT STDMETHODCALLTYPE ReceiveMultiple(IMediaSample** samples, LONG count, LONG* processed) override;
    HRESULT STDMETHODCALLTYPE ReceiveCanBlock() override;

private:
    CTestSinkFilter& m_filter;
};

class CTestSinkFilter : public CHostFilter
{
public:
    // A new sink (one reference, held by the result) that accepts any type.
    static TComPtr<CTestSinkFilter> Create();
    ~CTestSinkFilter() override;

    IPin* InputPin() { return static_cast<IPin*>(&m_pin); }
    IMemInputPin* MemInputPin() { return static_cast<IMemInputPin*>(&m_pin); }

    // Accepted types (set before connecting): any type; only types equal to
    // one of a list (SameMediaType); or those a predicate accepts.
    void AcceptAnyType();
    void AcceptOnly(std::vector<CTestMediaType> types);
    void AcceptWhen(std::function<bool(const AM_MEDIA_TYPE&)> accepts);
    // The types EnumMediaTypes lists (by default the AcceptOnly list, else none).
    void SetEnumeratedTypes(std::vector<CTestMediaType> types);
    // withSilence: the samples of a Host allocator answer the silence-flag interface.
    void SetAllocatorOffer(EAllocatorOffer offer, bool withSilence = false);
    // The answer of GetAllocatorRequirements: E_NOTIMPL when absent (the default).
    void SetAllocatorRequirements(std::optional<ALLOCATOR_PROPERTIES> requirements);
    // What Receive returns for a sample it records (S_OK by default).
    void SetReceiveResult(HRESULT result);
    // Each Receive waits this long before it takes the sample (a sink that
    // renders in about real time); 0 at first.
    void SetReceiveDelay(DWORD milliseconds);

    bool IsConnected() const;
    TComPtr<IPin> ConnectedPin() const;
    CTestMediaType ConnectionType() const;
    // Calls of ReceiveConnection and how many were refused.
    size_t ConnectionAttempts() const;
    size_t RefusedConnections() const;
    // The allocator of the last NotifyAllocator and its read-only flag.
    TComPtr<IMemAllocator> NotifiedAllocator() const;
    bool NotifiedReadOnly() const;
    // The allocator GetAllocator offered, when it was asked.
    TComPtr<IMemAllocator> OfferedAllocator() const;
    // The offered test-host allocator (Host), or null.
    TComPtr<CTestAllocator> HostAllocator() const;

    std::vector<ReceivedSample> Samples() const;
    size_t SampleCount() const;
    // The bytes of every recorded sample, in order.
    std::vector<BYTE> AllBytes() const;
    std::vector<ESinkEvent> Events() const;
    std::vector<NewSegmentCall> NewSegments() const;
    size_t EndOfStreamCount() const;
    size_t BeginFlushCount() const;
    size_t EndFlushCount() const;
    // Samples that Receive turned away (stopped, flushing, after end of stream, not connected).
    size_t RejectedSamples() const;
    // EC_COMPLETE notifications sent to the graph.
    size_t CompletionsSent() const;
    // Forgets every record (not the connection).
    void ClearRecords();

    // Bounded waits for what has been recorded so far; false on timeout.
    bool WaitForSamples(size_t count, DWORD timeoutMs = kDefaultWaitMs);
    bool WaitForEndOfStream(size_t count = 1, DWORD timeoutMs = kDefaultWaitMs);
    bool WaitForEvents(size_t count, DWORD timeoutMs = kDefaultWaitMs);

    static constexpr DWORD kDefaultWaitMs = 10000;

protected:
    IPin* HostPin() override { return InputPin(); }
    const wchar_t* HostPinId() const override { return L"In"; }
    HRESULT OnStateChanged(FILTER_STATE from, FILTER_STATE to) override;

private:
    friend class CTestSinkPin;
    CTestSinkFilter();
    bool Accepts(const AM_MEDIA_TYPE& type) const;
    bool WaitUntil(const std::function<bool()>& done, DWORD timeoutMs);
    void Record(ESinkEvent event);
    void SendCompletion();

    CTestSinkPin m_pin;
    // Connection and configuration: under the filter lock.
    std::function<bool(const AM_MEDIA_TYPE&)> m_accepts;
    std::vector<CTestMediaType> m_enumerated;
    EAllocatorOffer m_offer = EAllocatorOffer::System;
    bool m_offerWithSilence = false;
    TComPtr<CTestAllocator> m_hostAllocator;
    std::optional<ALLOCATOR_PROPERTIES> m_requirements;
    TComPtr<IPin> m_connected;
    CTestMediaType m_connectionType;
    TComPtr<IMemAllocator> m_offered;
    TComPtr<IMemAllocator> m_notified;
    bool m_notifiedReadOnly = false;

    // Records and the streaming state: under the records lock.
    mutable CHostLock m_recordsLock;
    CONDITION_VARIABLE m_changed;
    HRESULT m_receiveResult = S_OK;
    DWORD m_receiveDelay = 0;
    std::vector<ReceivedSample> m_samples;
    std::vector<ESinkEvent> m_events;
    std::vector<NewSegmentCall> m_segments;
    size_t m_endOfStreams = 0;
    size_t m_beginFlushes = 0;
    size_t m_endFlushes = 0;
    size_t m_rejected = 0;
    size_t m_attempts = 0;
    size_t m_refused = 0;
    size_t m_completions = 0;
    bool m_flushing = false;
    bool m_atEndOfStream = false;
    bool m_completionDue = false;
};

} // namespace OrvelExt::Testing
