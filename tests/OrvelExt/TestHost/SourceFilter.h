#pragma once

// The test host's source: a filter with one output pin that connects to a
// given input pin with a chosen media type, negotiates the input pin's
// allocator (or its own system memory allocator) and pushes media samples
// with chosen bytes, times and flags, plus end of stream, flushes and new
// segments. Pushes run on the calling thread; a script of samples can also be
// played on the source's own streaming thread when the filter runs.

#include "OrvelExt/TestHost/HostFilter.h"
#include "OrvelExt/TestHost/TestAllocator.h"

#include <optional>

namespace OrvelExt::Testing
{

// One media sample to push.
struct TestSample
{
    std::vector<BYTE> data;
    // No start time: the sample carries no times. A start without a stop
    // gives a sample with a start time only.
    std::optional<REFERENCE_TIME> start;
    std::optional<REFERENCE_TIME> stop;
    bool discontinuity = false;
    bool syncPoint = false;
    bool preroll = false;
    // The actual data length to set; the size of data when absent.
    std::optional<long> actualLength;
    // The silence flag to set through the sample's silence-flag interface
    // (the push fails with E_NOINTERFACE when the sample lacks it).
    std::optional<bool> silence;
    // A format change carried by the sample (IMediaSample::SetMediaType).
    std::optional<CTestMediaType> mediaType;
};

// How the output pin chooses the allocator when it connects.
enum class EAllocatorChoice
{
    InputPinFirst, // the input pin's GetAllocator, else a system memory allocator of its own
    OwnOnly,       // always a system memory allocator of its own
    HostOwn,       // always a test-host allocator of its own (CTestAllocator)
};

// What the output pin asks of the allocator.
struct AllocatorRequest
{
    long buffers = 2;
    long bufferSize = 4096;
    long alignment = 1;
    long prefix = 0;
    bool readOnly = false;
    EAllocatorChoice choice = EAllocatorChoice::InputPinFirst;
    // With HostOwn: the samples answer the silence-flag interface.
    bool hostSamplesWithSilence = false;
};

// What happened in the allocator negotiation of the last connection.
struct AllocatorNegotiation
{
    HRESULT requirementsResult = E_FAIL; // GetAllocatorRequirements
    ALLOCATOR_PROPERTIES requirements{};
    HRESULT getAllocatorResult = E_FAIL; // the input pin's GetAllocator (when asked)
    HRESULT inputNotifyResult = E_FAIL;  // NotifyAllocator with the input pin's allocator (when tried)
    HRESULT notifyResult = E_FAIL;       // NotifyAllocator with the allocator finally used
    bool usedInputAllocator = false;
    ALLOCATOR_PROPERTIES asked{};  // what SetProperties was asked for
    ALLOCATOR_PROPERTIES actual{}; // what it granted
};

class CTestSourceFilter;

class CTestSourcePin : public IPin
{
public:
    explicit CTestSourcePin(CTestSourceFilter& filter);
    virtual ~CTestSourcePin();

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

private:
    friend class CTestSourceFilter;
    HRESULT DecideAllocator(IMemInputPin* input);
    void ClearConnection();

    CTestSourceFilter& m_filter;
    CTestMediaType m_offered;
    AllocatorRequest m_request;
    TComPtr<IPin> m_connected;
    TComPtr<IMemInputPin> m_input;
    TComPtr<IMemAllocator> m_allocator;
    TComPtr<CTestAllocator> m_hostAllocator;
    CTestMediaType m_connectionType;
    AllocatorNegotiation m_negotiation;
    HRESULT m_receiveConnectionResult = S_OK;
    bool m_waitForBuffers = false;
};

class CTestSourceFilter : public CHostFilter
{
public:
    // A new source (one reference, held by the result) offering the given type.
    static TComPtr<CTestSourceFilter> Create(const CTestMediaType& offered = MakePcmType(16, 2, 44100));
    ~CTestSourceFilter() override;

    IPin* OutputPin() { return &m_pin; }

    // Set before connecting: the type used when Connect gets none or a partial one.
    void SetOfferedType(const CTestMediaType& type);
    void SetAllocatorRequest(const AllocatorRequest& request);
    // Whether Push waits for a free buffer (by default it fails with
    // VFW_E_TIMEOUT at once, so that a filter holding every sample cannot hang
    // a test). The script always waits; stopping the filter ends the wait.
    void SetWaitForBuffers(bool wait);

    // Connects the output pin to an input pin: Connect(input, type).
    HRESULT ConnectTo(IPin* input, const CTestMediaType& type);
    HRESULT ConnectTo(IPin* input) { return m_pin.Connect(input, nullptr); }
    bool IsConnected() const;
    CTestMediaType ConnectionType() const;
    AllocatorNegotiation Negotiation() const;
    // The result of the input pin's ReceiveConnection in the last Connect.
    HRESULT ReceiveConnectionResult() const;
    // The allocator in use (null when not connected).
    TComPtr<IMemAllocator> Allocator() const;
    // The test-host allocator of its own (HostOwn), or null.
    TComPtr<CTestAllocator> HostAllocator() const;

    // Pushes one sample (Receive on the input pin) and returns its result.
    // E_INVALIDARG when the data exceed the buffer; VFW_E_NOT_CONNECTED without a connection.
    HRESULT Push(const TestSample& sample);
    // The sample object that the last push handed over (its identity only).
    const void* LastPushedSample() const;
    HRESULT PushEndOfStream();
    HRESULT PushBeginFlush();
    HRESULT PushEndFlush();
    HRESULT PushNewSegment(REFERENCE_TIME start, REFERENCE_TIME stop, double rate);

    // A script played on the source's own thread from the next Run: every
    // sample in order, then end of stream when asked. A push answered with
    // anything but S_OK ends it.
    void SetScript(std::vector<TestSample> samples, bool endOfStream);
    // Waits until the script has ended (bounded); false on timeout.
    bool WaitForScript(DWORD timeoutMs);
    // The answer that ended the script, or S_OK.
    HRESULT ScriptResult() const;
    // How many samples of the script were pushed.
    size_t ScriptPushed() const;

protected:
    IPin* HostPin() override { return &m_pin; }
    const wchar_t* HostPinId() const override { return L"Out"; }
    HRESULT OnStateChanged(FILTER_STATE from, FILTER_STATE to) override;

private:
    friend class CTestSourcePin;
    CTestSourceFilter(const CTestMediaType& offered);
    static DWORD WINAPI ScriptThread(void* self);
    void PlayScript();
    void StopScriptThread();
    HRESULT PushTo(IMemInputPin* input, IMemAllocator* allocator, const TestSample& sample, bool wait);

    CTestSourcePin m_pin;
    std::atomic<const void*> m_lastPushed{nullptr};
    std::vector<TestSample> m_script;
    TComPtr<IMemInputPin> m_scriptInput;
    TComPtr<IPin> m_scriptPin;
    TComPtr<IMemAllocator> m_scriptAllocator;
    bool m_scriptEndOfStream = false;
    bool m_scriptSet = false;
    HANDLE m_scriptThread = nullptr;
    HANDLE m_scriptDone = nullptr;
    std::atomic<bool> m_stopScript{false};
    std::atomic<HRESULT> m_scriptResult{S_OK};
    std::atomic<size_t> m_scriptPushed{0};
};

} // namespace OrvelExt::Testing
