#pragma once

// A downstream input pin that stands in front of the test host sink's pin:
// every call goes on to the sink's pin, except that Receive waits (holding up
// the caller, as a full renderer does) until BeginFlush arrives or the test
// lets it go, and that NewSegment and EndFlush first run the test's hook (what
// a renderer does meanwhile on its other threads). Lives on the test's stack;
// references are not counted.

#include <windows.h>
#include <dshow.h>

#include <atomic>
#include <functional>
#include <utility>

namespace OrvelExt::DXPlugin::Testing
{

class CBlockingPin final : public IPin, public IMemInputPin
{
public:
    CBlockingPin(IPin* pin, IMemInputPin* memory)
        : m_pin(pin), m_memory(memory), m_entered(CreateEventW(nullptr, TRUE, FALSE, nullptr)),
          m_release(CreateEventW(nullptr, TRUE, FALSE, nullptr))
    {
    }
    ~CBlockingPin()
    {
        CloseHandle(m_entered);
        CloseHandle(m_release);
    }
    CBlockingPin(const CBlockingPin&) = delete;
    CBlockingPin& operator=(const CBlockingPin&) = delete;

    // Waits until a Receive is held (bounded); false on timeout.
    bool WaitForHeldReceive(DWORD timeoutMs)
    {
        return WaitForSingleObject(m_entered, timeoutMs) == WAIT_OBJECT_0;
    }
    // Lets every held and later Receive go on.
    void LetGo() { SetEvent(m_release); }
    // Holds the next Receive again (none may be held when called).
    void Rearm()
    {
        ResetEvent(m_entered);
        ResetEvent(m_release);
    }
    bool SawBeginFlush() const { return m_flushed.load(); }
    // Runs at the start of every NewSegment and EndFlush; set while no call runs.
    void SetStreamCallHook(std::function<void()> hook) { m_hook = std::move(hook); }
    // Receive calls that have returned.
    int ReturnedReceives() const { return m_returned.load(); }

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override
    {
        if (out == nullptr)
            return E_POINTER;
        if (iid == IID_IUnknown || iid == IID_IPin)
            *out = static_cast<IPin*>(this);
        else if (iid == IID_IMemInputPin)
            *out = static_cast<IMemInputPin*>(this);
        else
        {
            *out = nullptr;
            return E_NOINTERFACE;
        }
        return S_OK;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }

    HRESULT STDMETHODCALLTYPE Connect(IPin* pin, const AM_MEDIA_TYPE* type) override
    {
        return m_pin->Connect(pin, type);
    }
    HRESULT STDMETHODCALLTYPE ReceiveConnection(IPin* pin, const AM_MEDIA_TYPE* type) override
    {
        return m_pin->ReceiveConnection(pin, type);
    }
    HRESULT STDMETHODCALLTYPE Disconnect() override { return m_pin->Disconnect(); }
    HRESULT STDMETHODCALLTYPE ConnectedTo(IPin** pin) override { return m_pin->ConnectedTo(pin); }
    HRESULT STDMETHODCALLTYPE ConnectionMediaType(AM_MEDIA_TYPE* type) override
    {
        return m_pin->ConnectionMediaType(type);
    }
    HRESULT STDMETHODCALLTYPE QueryPinInfo(PIN_INFO* info) override { return m_pin->QueryPinInfo(info); }
    HRESULT STDMETHODCALLTYPE QueryDirection(PIN_DIRECTION* direction) override
    {
        return m_pin->QueryDirection(direction);
    }
    HRESULT STDMETHODCALLTYPE QueryId(LPWSTR* id) override { return m_pin->QueryId(id); }
    HRESULT STDMETHODCALLTYPE QueryAccept(const AM_MEDIA_TYPE* type) override
    {
        return m_pin->QueryAccept(type);
    }
    HRESULT STDMETHODCALLTYPE EnumMediaTypes(IEnumMediaTypes** types) override
    {
        return m_pin->EnumMediaTypes(types);
    }
    HRESULT STDMETHODCALLTYPE QueryInternalConnections(IPin** pins, ULONG* count) override
    {
        return m_pin->QueryInternalConnections(pins, count);
    }
    HRESULT STDMETHODCALLTYPE EndOfStream() override { return m_pin->EndOfStream(); }
    HRESULT STDMETHODCALLTYPE BeginFlush() override
    {
        m_flushed = true;
        SetEvent(m_release);
        return m_pin->BeginFlush();
    }
    HRESULT STDMETHODCALLTYPE EndFlush() override
    {
        if (m_hook)
            m_hook();
        return m_pin->EndFlush();
    }
    HRESULT STDMETHODCALLTYPE NewSegment(REFERENCE_TIME start, REFERENCE_TIME stop, double rate) override
    {
        if (m_hook)
            m_hook();
        return m_pin->NewSegment(start, stop, rate);
    }

    HRESULT STDMETHODCALLTYPE GetAllocator(IMemAllocator** allocator) override
    {
        return m_memory->GetAllocator(allocator);
    }
    HRESULT STDMETHODCALLTYPE NotifyAllocator(IMemAllocator* allocator, BOOL readOnly) override
    {
        return m_memory->NotifyAllocator(allocator, readOnly);
    }
    HRESULT STDMETHODCALLTYPE GetAllocatorRequirements(ALLOCATOR_PROPERTIES* properties) override
    {
        return m_memory->GetAllocatorRequirements(properties);
    }
    HRESULT STDMETHODCALLTYPE Receive(IMediaSample* sample) override
    {
        const HRESULT result = HoldAndReceive(sample);
        ++m_returned;
        return result;
    }
    HRESULT STDMETHODCALLTYPE ReceiveMultiple(IMediaSample** samples, LONG count, LONG* processed) override
    {
        return m_memory->ReceiveMultiple(samples, count, processed);
    }
    HRESULT STDMETHODCALLTYPE ReceiveCanBlock() override { return S_OK; }

private:
    HRESULT HoldAndReceive(IMediaSample* sample)
    {
        SetEvent(m_entered);
        if (WaitForSingleObject(m_release, 30000) != WAIT_OBJECT_0)
            return VFW_E_TIMEOUT;
        // a flushing renderer turns the held sample away
        if (m_flushed.load())
            return S_FALSE;
        return m_memory->Receive(sample);
    }

    IPin* m_pin;
    IMemInputPin* m_memory;
    HANDLE m_entered;
    HANDLE m_release;
    std::atomic<bool> m_flushed{false};
    std::atomic<int> m_returned{0};
    std::function<void()> m_hook;
};

} // namespace OrvelExt::DXPlugin::Testing
