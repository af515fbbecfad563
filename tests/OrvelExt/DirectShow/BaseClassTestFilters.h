/*
 * Provides three small filters that can be chained as source, pass-through and sink, so tests can
 * push bytes in at one end and inspect what arrives at the other. CSourcePin::Push fills a buffer
 * and delivers it, the pass-through input pin copies it or hands it on, and CSinkPin stores the
 * contents and order of calls in its SinkRecord. The pass-through pins reach each other through
 * their owning filter and must agree on one media type, so its input is connected before its
 * output. Public fields let a test set limits, refusals and failures beforehand.
 */
#pragma once

// Small filters built on the DirectShow base classes for their tests: an
// upstream source with one output pin, a downstream sink with one input pin
// that records what reaches it, and a pass-through transform between them.
// Every pin records its run-state calls.

#include "OrvelExt/DirectShow/BaseFilter.h"
#include "OrvelExt/DirectShow/BasePin.h"
#include "OrvelExt/DirectShow/MediaType.h"

#include <gtest/gtest.h>

#include <windows.h>
#include <dshow.h>
#include <mmreg.h>

#include <cstring>
#include <vector>

namespace OrvelExt::DirectShow::Testing
{

// COM for the calling thread during one test.
class CComScope
{
public:
    // S_FALSE, returned when COM is already initialised on the thread, counts as success and must
    // be balanced too. A failure, such as a thread already in another apartment mode, must not be
    // balanced, so the result is remembered for the destructor.
    CComScope() : m_initialised(SUCCEEDED(CoInitializeEx(nullptr, COINIT_MULTITHREADED))) {}
    ~CComScope()
    {
        if (m_initialised)
            CoUninitialize();
    }
    CComScope(const CComScope&) = delete;
    CComScope& operator=(const CComScope&) = delete;

private:
    bool m_initialised;
};

// An audio type with a WAVEFORMATEX block (tag, bits, channels, rate).
inline CMediaType MakeWaveType(WORD tag, WORD bits, WORD channels, DWORD rate)
{
    CMediaType type;
    type.majortype = MEDIATYPE_Audio;
    type.subtype = tag == WAVE_FORMAT_IEEE_FLOAT ? MEDIASUBTYPE_IEEE_FLOAT : MEDIASUBTYPE_PCM;
    type.formattype = FORMAT_WaveFormatEx;
    type.bFixedSizeSamples = TRUE;
    type.bTemporalCompression = FALSE;
    WAVEFORMATEX format{};
    format.wFormatTag = tag;
    format.nChannels = channels;
    format.nSamplesPerSec = rate;
    format.wBitsPerSample = bits;
    // The block size is derived from channels and bits, and the byte rate from the block size. For
    // 16-bit stereo at 44100 Hz this gives 2 * 16 / 8 = 4 bytes per block and 44100 * 4 = 176400
    // bytes per second.
    format.nBlockAlign = static_cast<WORD>(channels * bits / 8);
    format.nAvgBytesPerSec = rate * format.nBlockAlign;
    format.cbSize = 0;
    type.lSampleSize = format.nBlockAlign;
    type.SetFormat(reinterpret_cast<const BYTE*>(&format), sizeof(format));
    return type;
}

// What the test transform accepts: audio with a wave format block, integer
// PCM of 8 or 16 bits or 32-bit float, mono or stereo.
inline bool IsAcceptedAudio(const AM_MEDIA_TYPE& type)
{
    if (type.majortype != MEDIATYPE_Audio || type.formattype != FORMAT_WaveFormatEx ||
        type.cbFormat < sizeof(WAVEFORMATEX) || type.pbFormat == nullptr)
        return false;
    // The block may be read as WAVEFORMATEX only after the checks above have established its kind,
    // its minimum size and a non-null pointer.
    const auto* format = reinterpret_cast<const WAVEFORMATEX*>(type.pbFormat);
    const bool integer = format->wFormatTag == WAVE_FORMAT_PCM &&
                         (format->wBitsPerSample == 8 || format->wBitsPerSample == 16);
    const bool real = format->wFormatTag == WAVE_FORMAT_IEEE_FLOAT && format->wBitsPerSample == 32;
    return (integer || real) && (format->nChannels == 1 || format->nChannels == 2);
}

// Run-state calls that reached a pin.
struct PinCalls
{
    int active = 0;
    int inactive = 0;
    int run = 0;
    REFERENCE_TIME runStart = -1;
};

// The filter lock lives in a base constructed before the filter base.
struct LockOwner
{
    CCritSec lock;
};

// Takes the first reference of a base-class object and drops it at scope end.
template <class T> class TOwned
{
public:
    // The non-delegating calls act on the object's own count, so ownership also works for an
    // aggregated filter whose ordinary AddRef goes to the outer object. The pointer is used at
    // once and must not be null.
    explicit TOwned(T* object) : m_object(object) { m_object->NonDelegatingAddRef(); }
    ~TOwned() { m_object->NonDelegatingRelease(); }
    TOwned(const TOwned&) = delete;
    TOwned& operator=(const TOwned&) = delete;
    T* operator->() const { return m_object; }
    T* get() const { return m_object; }

private:
    T* m_object;
};

// ---- the downstream sink -------------------------------------------------------

struct SinkRecord
{
    // The first five vectors grow together in CSinkPin::Receive, so one index describes the same
    // sample in all of them.
    std::vector<std::vector<BYTE>> samples;
    std::vector<HRESULT> timeResults;
    std::vector<REFERENCE_TIME> starts;
    std::vector<REFERENCE_TIME> stops;
    std::vector<bool> discontinuities;
    int endOfStream = 0;
    int beginFlush = 0;
    int endFlush = 0;
    int newSegment = 0;
    REFERENCE_TIME segmentStart = 0;
    REFERENCE_TIME segmentStop = 0;
    double segmentRate = 0.0;
    // every stream call in order: 'S' sample, 'E' end of stream, 'B'/'F' flush begin/end, 'N' new segment
    std::vector<char> order;
};

// An input pin that keeps the base class behaviour and writes down what passes through it. The
// public fields make it state allocator requirements or refuse to supply an allocator, which
// steers the negotiation with the upstream pin.
class CSinkPin : public CBaseInputPin
{
public:
    CSinkPin(CBaseFilter* filter, CCritSec* lock, HRESULT* result)
        : CBaseInputPin(L"sink pin", filter, lock, result, L"In")
    {
    }

    HRESULT CheckMediaType(const CMediaType* type) override
    {
        return IsAcceptedAudio(*type) ? S_OK : VFW_E_TYPE_NOT_ACCEPTED;
    }
    HRESULT STDMETHODCALLTYPE GetAllocatorRequirements(ALLOCATOR_PROPERTIES* properties) override
    {
        // E_NOTIMPL tells the upstream pin that there are no requirements, which differs from
        // succeeding with a structure full of zeros.
        if (!hasRequirements)
            return E_NOTIMPL;
        *properties = requirements;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetAllocator(IMemAllocator** allocator) override
    {
        // Counted before the refusal, so a test can see that the pin was asked even when it gave
        // nothing.
        ++getAllocatorCalls;
        if (refuseAllocator)
        {
            *allocator = nullptr;
            return VFW_E_NO_ALLOCATOR;
        }
        return CBaseInputPin::GetAllocator(allocator);
    }
    HRESULT STDMETHODCALLTYPE Receive(IMediaSample* sample) override
    {
        // The base class decides first whether the sample may be taken. Any result other than
        // S_OK, including the success code S_FALSE, ends the call with nothing recorded.
        HRESULT result = CBaseInputPin::Receive(sample);
        if (result != S_OK)
            return result;
        BYTE* data = nullptr;
        sample->GetPointer(&data);
        const long length = sample->GetActualDataLength();
        // The bytes are copied because the buffer goes back to its allocator after delivery and is
        // filled again with later data.
        record.samples.emplace_back(data, data + length);
        REFERENCE_TIME start = 0;
        REFERENCE_TIME stop = 0;
        // The result of GetTime is stored beside the times, since it tells whether start and stop
        // are meaningful. A sample without times leaves both at their initial 0, which alone would
        // look like a real time.
        record.timeResults.push_back(sample->GetTime(&start, &stop));
        record.starts.push_back(start);
        record.stops.push_back(stop);
        record.discontinuities.push_back(sample->IsDiscontinuity() == S_OK);
        record.order.push_back('S');
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE EndOfStream() override
    {
        const HRESULT result = CBaseInputPin::EndOfStream();
        // Recorded whatever the base class answered, unlike Receive, so a refused end of stream
        // still shows up in the count and in the order.
        ++record.endOfStream;
        record.order.push_back('E');
        return result;
    }
    HRESULT STDMETHODCALLTYPE BeginFlush() override
    {
        // Recorded before the base class acts, so the entry in the order marks the arrival of the
        // call rather than its completion.
        ++record.beginFlush;
        record.order.push_back('B');
        return CBaseInputPin::BeginFlush();
    }
    HRESULT STDMETHODCALLTYPE EndFlush() override
    {
        ++record.endFlush;
        record.order.push_back('F');
        return CBaseInputPin::EndFlush();
    }
    HRESULT STDMETHODCALLTYPE NewSegment(REFERENCE_TIME start, REFERENCE_TIME stop, double rate) override
    {
        ++record.newSegment;
        record.segmentStart = start;
        record.segmentStop = stop;
        record.segmentRate = rate;
        record.order.push_back('N');
        return CBaseInputPin::NewSegment(start, stop, rate);
    }
    HRESULT Active() override
    {
        ++calls.active;
        return CBaseInputPin::Active();
    }
    HRESULT Inactive() override
    {
        ++calls.inactive;
        return CBaseInputPin::Inactive();
    }
    HRESULT Run(REFERENCE_TIME start) override
    {
        ++calls.run;
        calls.runStart = start;
        return CBaseInputPin::Run(start);
    }

    bool hasRequirements = false;
    ALLOCATOR_PROPERTIES requirements{};
    bool refuseAllocator = false;
    int getAllocatorCalls = 0;
    SinkRecord record;
    PinCalls calls;
};

// {6C1A2C10-5E2B-4A51-9D0E-1F3B7A21C001}
inline const CLSID CLSID_TestSink = {
    0x6c1a2c10, 0x5e2b, 0x4a51, {0x9d, 0x0e, 0x1f, 0x3b, 0x7a, 0x21, 0xc0, 0x01}};

class CSinkFilter : public LockOwner, public CBaseFilter
{
public:
    CSinkFilter() : CBaseFilter(L"sink", nullptr, &lock, CLSID_TestSink), pin(this, &lock, &m_result) {}
    int GetPinCount() override { return 1; }
    // The returned pin is a member of the filter and no reference is added here. Indexes other
    // than 0 give null.
    CBasePin* GetPin(int index) override { return index == 0 ? &pin : nullptr; }

    CSinkPin pin;

private:
    HRESULT m_result = S_OK;
};

// ---- the upstream source -------------------------------------------------------

class CSourcePin : public CBaseOutputPin
{
public:
    CSourcePin(CBaseFilter* filter, CCritSec* lock, HRESULT* result)
        : CBaseOutputPin(L"source pin", filter, lock, result, L"Out")
    {
    }

    HRESULT CheckMediaType(const CMediaType* type) override
    {
        // A type has to equal one of the offers completely, so a test controls what can be
        // connected by changing that list before connecting. With an empty list nothing is
        // accepted.
        for (const CMediaType& offer : offers)
        {
            if (*type == offer)
                return S_OK;
        }
        return VFW_E_TYPE_NOT_ACCEPTED;
    }
    HRESULT GetMediaType(int position, CMediaType* type) override
    {
        if (position < 0)
            return E_INVALIDARG;
        // Running past the end is a success code and not an error, as it is how an enumeration of
        // types ends.
        if (position >= static_cast<int>(offers.size()))
            return VFW_S_NO_MORE_ITEMS;
        return type->Set(offers[static_cast<size_t>(position)]);
    }
    HRESULT DecideBufferSize(IMemAllocator* allocator, ALLOCATOR_PROPERTIES* request) override
    {
        asked = *request;
        ALLOCATOR_PROPERTIES wanted = *request;
        // The request is raised to the pin's minimums and is not lowered. With the defaults, a
        // request for 1 buffer of 4096 bytes becomes 2 buffers of 4096, and one for 3 buffers of
        // 100 bytes becomes 3 of 1024.
        if (wanted.cBuffers < minimumBuffers)
            wanted.cBuffers = minimumBuffers;
        if (wanted.cbBuffer < minimumSize)
            wanted.cbBuffer = minimumSize;
        ALLOCATOR_PROPERTIES actual{};
        const HRESULT result = allocator->SetProperties(&wanted, &actual);
        if (FAILED(result))
            return result;
        granted = actual;
        // SetProperties can succeed and still grant something other than what was wanted, so the
        // granted count and size are compared as well. Anything smaller fails the connection.
        return actual.cbBuffer >= wanted.cbBuffer && actual.cBuffers >= wanted.cBuffers ? S_OK : E_FAIL;
    }
    HRESULT Active() override
    {
        ++calls.active;
        return CBaseOutputPin::Active();
    }
    HRESULT Inactive() override
    {
        ++calls.inactive;
        return CBaseOutputPin::Inactive();
    }
    HRESULT Run(REFERENCE_TIME start) override
    {
        ++calls.run;
        calls.runStart = start;
        return CBaseOutputPin::Run(start);
    }

    // Fills a delivery buffer with bytes (and times when start >= 0) and delivers it.
    HRESULT Push(const std::vector<BYTE>& bytes, REFERENCE_TIME start = -1, REFERENCE_TIME stop = -1,
                 bool discontinuity = false)
    {
        IMediaSample* sample = nullptr;
        // Needs a committed allocator, so the filter has to be paused or running. Otherwise the
        // error is returned and nothing is delivered.
        HRESULT result = GetDeliveryBuffer(&sample, nullptr, nullptr, 0);
        if (FAILED(result))
            return result;
        BYTE* data = nullptr;
        sample->GetPointer(&data);
        // The size is checked before copying, as the buffer holds only what was agreed during
        // connection. The early return has to release the sample, or the allocator would be one
        // buffer short from then on.
        if (static_cast<long>(bytes.size()) > sample->GetSize())
        {
            sample->Release();
            return E_INVALIDARG;
        }
        std::memcpy(data, bytes.data(), bytes.size());
        // Receivers read the actual length and not the capacity: 100 bytes in a 1024-byte buffer
        // must arrive as 100.
        sample->SetActualDataLength(static_cast<long>(bytes.size()));
        if (start >= 0)
            sample->SetTime(&start, &stop);
        sample->SetDiscontinuity(discontinuity ? TRUE : FALSE);
        result = Deliver(sample);
        // Drops the reference that GetDeliveryBuffer gave, whether or not delivery succeeded. A
        // receiver that wants to keep the sample must hold a reference of its own.
        sample->Release();
        return result;
    }

    // the preferred types in order; any of them is accepted
    std::vector<CMediaType> offers{MakeWaveType(WAVE_FORMAT_PCM, 16, 2, 44100)};
    long minimumBuffers = 2;
    long minimumSize = 1024;
    ALLOCATOR_PROPERTIES asked{};
    ALLOCATOR_PROPERTIES granted{};
    PinCalls calls;
};

// {6C1A2C10-5E2B-4A51-9D0E-1F3B7A21C002}
inline const CLSID CLSID_TestSource = {
    0x6c1a2c10, 0x5e2b, 0x4a51, {0x9d, 0x0e, 0x1f, 0x3b, 0x7a, 0x21, 0xc0, 0x02}};

class CSourceFilter : public LockOwner, public CBaseFilter
{
public:
    CSourceFilter() : CBaseFilter(L"source", nullptr, &lock, CLSID_TestSource), pin(this, &lock, &m_result) {}
    int GetPinCount() override { return 1; }
    CBasePin* GetPin(int index) override { return index == 0 ? &pin : nullptr; }

    CSourcePin pin;

private:
    HRESULT m_result = S_OK;
};

// ---- the pass-through transform ------------------------------------------------------

class CPassThroughFilter;

// Receives for the pass-through filter and forwards samples and stream calls to the output pin of
// the same owner. The method bodies that use the owner follow after CPassThroughFilter, because
// they need its complete type.
class CPassInputPin : public CBaseInputPin
{
public:
    CPassInputPin(CPassThroughFilter* owner, CCritSec* lock, HRESULT* result);

    HRESULT CheckMediaType(const CMediaType* type) override;
    HRESULT STDMETHODCALLTYPE Receive(IMediaSample* sample) override;
    HRESULT STDMETHODCALLTYPE EndOfStream() override;
    HRESULT STDMETHODCALLTYPE BeginFlush() override;
    HRESULT STDMETHODCALLTYPE EndFlush() override;
    HRESULT STDMETHODCALLTYPE NewSegment(REFERENCE_TIME start, REFERENCE_TIME stop, double rate) override;
    HRESULT Active() override
    {
        ++calls.active;
        return CBaseInputPin::Active();
    }
    HRESULT Inactive() override
    {
        ++calls.inactive;
        return CBaseInputPin::Inactive();
    }
    HRESULT Run(REFERENCE_TIME start) override
    {
        ++calls.run;
        calls.runStart = start;
        return CBaseInputPin::Run(start);
    }

    PinCalls calls;
    // Whether the last received sample went downstream as it came (in place).
    bool lastInPlace = false;

private:
    // Not counted as a reference: the pin is a member of this filter and cannot outlive it.
    CPassThroughFilter* m_owner;
};

// Offers downstream exactly the type the input pin was connected with. Its result fields let a
// test make activation or buffer sizing fail at a chosen moment.
class CPassOutputPin : public CBaseOutputPin
{
public:
    CPassOutputPin(CPassThroughFilter* owner, CCritSec* lock, HRESULT* result);

    HRESULT CheckMediaType(const CMediaType* type) override;
    HRESULT GetMediaType(int position, CMediaType* type) override;
    HRESULT DecideBufferSize(IMemAllocator* allocator, ALLOCATOR_PROPERTIES* request) override;
    HRESULT Active() override
    {
        ++calls.active;
        // Returns before the base class runs, so the allocator is not committed, while the attempt
        // has already been counted.
        if (FAILED(activeResult))
            return activeResult;
        return CBaseOutputPin::Active();
    }
    HRESULT Inactive() override
    {
        ++calls.inactive;
        return CBaseOutputPin::Inactive();
    }
    HRESULT Run(REFERENCE_TIME start) override
    {
        ++calls.run;
        calls.runStart = start;
        return CBaseOutputPin::Run(start);
    }

    PinCalls calls;
    ALLOCATOR_PROPERTIES asked{};
    // what Active answers instead of committing, when a failure
    HRESULT activeResult = S_OK;
    // what DecideBufferSize answers instead of sizing, when a failure
    HRESULT decideResult = S_OK;

private:
    CPassThroughFilter* m_owner;
};

// {6C1A2C10-5E2B-4A51-9D0E-1F3B7A21C003}
inline const CLSID CLSID_TestPassThrough = {
    0x6c1a2c10, 0x5e2b, 0x4a51, {0x9d, 0x0e, 0x1f, 0x3b, 0x7a, 0x21, 0xc0, 0x03}};

// Copies every input sample into a delivery buffer (or, when the input
// allocator is writable and inPlace is set, hands the input sample on).
class CPassThroughFilter : public LockOwner, public CBaseFilter
{
public:
    CPassThroughFilter(IUnknown* outer = nullptr)
        : CBaseFilter(L"pass-through", outer, &lock, CLSID_TestPassThrough), input(this, &lock, &m_result),
          output(this, &lock, &m_result)
    {
    }
    int GetPinCount() override { return 2; }
    CBasePin* GetPin(int index) override
    {
        // Index 0 is the input and 1 the output, an order that decides which pin has already been
        // activated when the output refuses.
        if (index == 0)
            return &input;
        if (index == 1)
            return &output;
        return nullptr;
    }

    CPassInputPin input;
    CPassOutputPin output;
    bool inPlace = false;

private:
    HRESULT m_result = S_OK;
};

inline CPassInputPin::CPassInputPin(CPassThroughFilter* owner, CCritSec* lock, HRESULT* result)
    : CBaseInputPin(L"pass-through input", owner, lock, result, L"Input"), m_owner(owner)
{
}

inline HRESULT CPassInputPin::CheckMediaType(const CMediaType* type)
{
    if (!IsAcceptedAudio(*type))
        return VFW_E_TYPE_NOT_ACCEPTED;
    // The data is passed on without conversion, so once the output is connected a new input type
    // must equal the type in use there.
    if (m_owner->output.IsConnected() && *type != m_owner->output.CurrentMediaType())
        return VFW_E_TYPE_NOT_ACCEPTED;
    return S_OK;
}

// Passes one sample downstream while holding the pin's lock, which is the filter lock that both
// pins were given. The base class checks the sample first, then it is either delivered as it is or
// copied into a buffer of the output's allocator along with its length, times and discontinuity
// flag.
inline HRESULT STDMETHODCALLTYPE CPassInputPin::Receive(IMediaSample* sample)
{
    CAutoLock locked(m_pLock);
    HRESULT result = CBaseInputPin::Receive(sample);
    if (result != S_OK)
        return result;
    // Handing on the same sample requires both the test's wish and an allocator whose buffers may
    // be written. With a read-only one the copying path below is used even when inPlace is set.
    if (m_owner->inPlace && !IsReadOnly())
    {
        lastInPlace = true;
        return m_owner->output.Deliver(sample);
    }
    lastInPlace = false;
    IMediaSample* out = nullptr;
    result = m_owner->output.GetDeliveryBuffer(&out, nullptr, nullptr, 0);
    if (FAILED(result))
        return result;
    BYTE* source = nullptr;
    BYTE* target = nullptr;
    sample->GetPointer(&source);
    out->GetPointer(&target);
    const long length = sample->GetActualDataLength();
    // Input and output use separately negotiated buffer sizes, so a sample that was valid upstream
    // can still be too long here. It is refused whole and not cut short.
    if (length > out->GetSize())
    {
        out->Release();
        return E_FAIL;
    }
    std::memcpy(target, source, static_cast<size_t>(length));
    out->SetActualDataLength(length);
    REFERENCE_TIME start = 0;
    REFERENCE_TIME stop = 0;
    // Three cases are kept apart: both times, a start without a stop, and no times. In the second
    // the null stop keeps the stop missing downstream instead of turning it into a value.
    const HRESULT times = sample->GetTime(&start, &stop);
    if (times == S_OK)
        out->SetTime(&start, &stop);
    else if (times == VFW_S_NO_STOP_TIME)
        out->SetTime(&start, nullptr);
    out->SetDiscontinuity(sample->IsDiscontinuity() == S_OK ? TRUE : FALSE);
    result = m_owner->output.Deliver(out);
    out->Release();
    return result;
}

inline HRESULT STDMETHODCALLTYPE CPassInputPin::EndOfStream()
{
    CAutoLock locked(m_pLock);
    const HRESULT result = CBaseInputPin::EndOfStream();
    if (result != S_OK)
        return result;
    // An unconnected output has nobody to tell, and the call then still counts as a success.
    return m_owner->output.IsConnected() ? m_owner->output.DeliverEndOfStream() : S_OK;
}

// Downstream is told first, and if it fails the error is returned before this pin enters its own
// flushing state. EndFlush and NewSegment use the same order.
inline HRESULT STDMETHODCALLTYPE CPassInputPin::BeginFlush()
{
    CAutoLock locked(m_pLock);
    if (m_owner->output.IsConnected())
    {
        const HRESULT result = m_owner->output.DeliverBeginFlush();
        if (FAILED(result))
            return result;
    }
    return CBaseInputPin::BeginFlush();
}

inline HRESULT STDMETHODCALLTYPE CPassInputPin::EndFlush()
{
    CAutoLock locked(m_pLock);
    if (m_owner->output.IsConnected())
    {
        const HRESULT result = m_owner->output.DeliverEndFlush();
        if (FAILED(result))
            return result;
    }
    return CBaseInputPin::EndFlush();
}

inline HRESULT STDMETHODCALLTYPE CPassInputPin::NewSegment(REFERENCE_TIME start, REFERENCE_TIME stop,
                                                           double rate)
{
    CAutoLock locked(m_pLock);
    if (m_owner->output.IsConnected())
    {
        const HRESULT result = m_owner->output.DeliverNewSegment(start, stop, rate);
        if (FAILED(result))
            return result;
    }
    return CBaseInputPin::NewSegment(start, stop, rate);
}

inline CPassOutputPin::CPassOutputPin(CPassThroughFilter* owner, CCritSec* lock, HRESULT* result)
    : CBaseOutputPin(L"pass-through output", owner, lock, result, L"Output"), m_owner(owner)
{
}

inline HRESULT CPassOutputPin::CheckMediaType(const CMediaType* type)
{
    // Without an input connection there is no type to compare with, so the output cannot be
    // connected before the input.
    if (!m_owner->input.IsConnected())
        return VFW_E_NOT_CONNECTED;
    return *type == m_owner->input.CurrentMediaType() ? S_OK : VFW_E_TYPE_NOT_ACCEPTED;
}

inline HRESULT CPassOutputPin::GetMediaType(int position, CMediaType* type)
{
    if (position < 0)
        return E_INVALIDARG;
    // There is one type to offer, at position 0, and it exists only while the input is connected.
    if (!m_owner->input.IsConnected() || position > 0)
        return VFW_S_NO_MORE_ITEMS;
    return type->Set(m_owner->input.CurrentMediaType());
}

inline HRESULT CPassOutputPin::DecideBufferSize(IMemAllocator* allocator, ALLOCATOR_PROPERTIES* request)
{
    asked = *request;
    if (FAILED(decideResult))
        return decideResult;
    ALLOCATOR_PROPERTIES wanted = *request;
    // The request is raised to at least 1 buffer of 4096 bytes: 0 buffers of 1024 become 1 of
    // 4096, while 3 of 8192 stay as they are. What the allocator grants is then written back to
    // the request for the caller.
    if (wanted.cBuffers < 1)
        wanted.cBuffers = 1;
    if (wanted.cbBuffer < 4096)
        wanted.cbBuffer = 4096;
    ALLOCATOR_PROPERTIES actual{};
    const HRESULT result = allocator->SetProperties(&wanted, &actual);
    if (FAILED(result))
        return result;
    *request = actual;
    return S_OK;
}

// Samples of n bytes counting up from first.
inline std::vector<BYTE> Bytes(size_t n, BYTE first)
{
    std::vector<BYTE> bytes(n);
    // Values wrap after 255, so Bytes(4, 254) gives 254, 255, 0, 1.
    for (size_t i = 0; i < n; ++i)
        bytes[i] = static_cast<BYTE>(first + i);
    return bytes;
}

} // namespace OrvelExt::DirectShow::Testing
