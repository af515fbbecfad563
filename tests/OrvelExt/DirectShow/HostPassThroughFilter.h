/*
 * Joins an input pin and an output pin inside one filter, so that what arrives at the input leaves
 * at the output on the same call. The filter owns both pins and the lock they share, and each pin
 * keeps a reference to the filter to reach the other. The input has to be connected first, because
 * the output offers and accepts only the type agreed there. After that Receive copies each sample,
 * or hands it on unchanged if m_inPlace is set, and end of stream and flushes take the same path.
 */
#pragma once

// A trivial pass-through filter on the project's DirectShow base classes, for
// the tests that put a filter of those classes between the test host's source
// and sink.

#include "OrvelExt/DirectShow/BaseFilter.h"
#include "OrvelExt/DirectShow/BasePin.h"
#include "OrvelExt/DirectShow/CriticalSection.h"
#include "OrvelExt/DirectShow/MediaType.h"
#include "OrvelExt/TestHost/ComPtr.h"

#include <windows.h>
#include <dshow.h>

#include <algorithm>
#include <cstring>

namespace OrvelExt::Testing
{

namespace DS = OrvelExt::DirectShow;

// The pins need just the name here; their bodies that use the filter's members stand below the
// class, where it is complete.
class CHostPassThroughFilter;

// Accepts any audio type and copies every sample into a buffer of the output
// pin's allocator (bytes, times and marks), or in place hands the sample
// itself on; stream calls go downstream.
class CHostPassThroughInput : public DS::CBaseInputPin
{
public:
    CHostPassThroughInput(CHostPassThroughFilter& owner, DS::CCritSec* lock, HRESULT* result);

    HRESULT CheckMediaType(const DS::CMediaType* type) override
    {
        return type->majortype == MEDIATYPE_Audio ? S_OK : VFW_E_TYPE_NOT_ACCEPTED;
    }
    HRESULT STDMETHODCALLTYPE Receive(IMediaSample* sample) override;
    HRESULT STDMETHODCALLTYPE EndOfStream() override;
    HRESULT STDMETHODCALLTYPE BeginFlush() override;
    HRESULT STDMETHODCALLTYPE EndFlush() override;

private:
    CHostPassThroughFilter& m_owner;
};

// Offers and accepts only the input connection's type.
class CHostPassThroughOutput : public DS::CBaseOutputPin
{
public:
    CHostPassThroughOutput(CHostPassThroughFilter& owner, DS::CCritSec* lock, HRESULT* result);

    HRESULT CheckMediaType(const DS::CMediaType* type) override;
    HRESULT GetMediaType(int position, DS::CMediaType* type) override;
    HRESULT DecideBufferSize(IMemAllocator* allocator, ALLOCATOR_PROPERTIES* request) override
    {
        // Minimums, not fixed values: 1 buffer of 4096 bytes becomes 2 of 8192, while 4 of 16384
        // stay as they are. Receive returns E_FAIL for a sample larger than the buffer it gets.
        request->cBuffers = std::max<long>(request->cBuffers, 2);
        request->cbBuffer = std::max<long>(request->cbBuffer, 8192);
        ALLOCATOR_PROPERTIES actual{};
        return allocator->SetProperties(request, &actual);
    }

private:
    CHostPassThroughFilter& m_owner;
};

// The lock lives in a base constructed before the filter base that keeps its address.
struct CHostPassThroughLock
{
    DS::CCritSec m_lock;
};

// {6F0C2B6E-3C51-4E0B-9A63-1D2F7E5B8A03}
inline const CLSID kHostPassThroughClassId = {
    0x6f0c2b6e, 0x3c51, 0x4e0b, {0x9a, 0x63, 0x1d, 0x2f, 0x7e, 0x5b, 0x8a, 0x03}};

class CHostPassThroughFilter : private CHostPassThroughLock, public DS::CBaseFilter
{
public:
    // Both pins write to the same result, so Create learns of a failure in either pin only after
    // construction, by looking at that one value.
    explicit CHostPassThroughFilter(HRESULT* result)
        : DS::CBaseFilter(L"Pass-through", nullptr, &m_lock, kHostPassThroughClassId),
          m_input(*this, &m_lock, result), m_output(*this, &m_lock, result)
    {
    }

    // A new filter with its first reference taken.
    static TComPtr<IBaseFilter> Create()
    {
        HRESULT hr = S_OK;
        auto* filter = new CHostPassThroughFilter(&hr);
        IBaseFilter* face = nullptr;
        if (FAILED(hr) ||
            FAILED(filter->NonDelegatingQueryInterface(IID_IBaseFilter, reinterpret_cast<void**>(&face))))
        {
            // On either failure no interface pointer has been handed out, so the filter is deleted
            // directly; on success Adopt takes over the reference that the query added.
            delete filter;
            return {};
        }
        return TComPtr<IBaseFilter>::Adopt(face);
    }

    // Has to agree with GetPin, which answers indexes 0 and 1 and returns null for others.
    int GetPinCount() override { return 2; }
    DS::CBasePin* GetPin(int index) override
    {
        if (index == 0)
            return &m_input;
        return index == 1 ? &m_output : nullptr;
    }

    CHostPassThroughInput m_input;
    CHostPassThroughOutput m_output;
    // Delivers each input sample itself instead of a copy.
    bool m_inPlace = false;
};

inline CHostPassThroughInput::CHostPassThroughInput(CHostPassThroughFilter& owner, DS::CCritSec* lock,
                                                    HRESULT* result)
    : DS::CBaseInputPin(L"Pass-through input", &owner, lock, result, L"In"), m_owner(owner)
{
}

inline HRESULT STDMETHODCALLTYPE CHostPassThroughInput::Receive(IMediaSample* sample)
{
    // The base call decides first. S_FALSE is a success code too, so the test is against S_OK:
    // anything else ends here and nothing goes downstream.
    HRESULT hr = DS::CBaseInputPin::Receive(sample);
    if (hr != S_OK)
        return hr;
    if (m_owner.m_inPlace)
        return m_owner.m_output.Deliver(sample);
    TComPtr<IMediaSample> copy;
    hr = m_owner.m_output.GetDeliveryBuffer(copy.Receive(), nullptr, nullptr, 0);
    if (FAILED(hr))
        return hr;
    const long length = sample->GetActualDataLength();
    if (length > copy->GetSize())
        return E_FAIL;
    BYTE* from = nullptr;
    BYTE* to = nullptr;
    if (FAILED(sample->GetPointer(&from)) || FAILED(copy->GetPointer(&to)))
        return E_FAIL;
    std::memcpy(to, from, static_cast<size_t>(length));
    copy->SetActualDataLength(length);
    REFERENCE_TIME start = 0;
    REFERENCE_TIME stop = 0;
    // An allocator's samples are used again and may still carry old times and marks, so each
    // branch sets the times. A sample with only a start keeps just that, and one without times has
    // them cleared.
    const HRESULT times = sample->GetTime(&start, &stop);
    if (times == S_OK)
        copy->SetTime(&start, &stop);
    else if (times == VFW_S_NO_STOP_TIME)
        copy->SetTime(&start, nullptr);
    else
        copy->SetTime(nullptr, nullptr);
    // S_FALSE, the answer for no, is a success code, so the comparison is with S_OK.
    copy->SetDiscontinuity(sample->IsDiscontinuity() == S_OK);
    copy->SetSyncPoint(sample->IsSyncPoint() == S_OK);
    copy->SetPreroll(sample->IsPreroll() == S_OK);
    return m_owner.m_output.Deliver(copy.Get());
}

inline HRESULT STDMETHODCALLTYPE CHostPassThroughInput::EndOfStream()
{
    const HRESULT hr = DS::CBaseInputPin::EndOfStream();
    return hr == S_OK ? m_owner.m_output.DeliverEndOfStream() : hr;
}

// Any success code passes the flush on, unlike EndOfStream, which needs S_OK. The input's own
// flush begins before the one downstream.
inline HRESULT STDMETHODCALLTYPE CHostPassThroughInput::BeginFlush()
{
    const HRESULT hr = DS::CBaseInputPin::BeginFlush();
    return FAILED(hr) ? hr : m_owner.m_output.DeliverBeginFlush();
}

inline HRESULT STDMETHODCALLTYPE CHostPassThroughInput::EndFlush()
{
    const HRESULT hr = DS::CBaseInputPin::EndFlush();
    return FAILED(hr) ? hr : m_owner.m_output.DeliverEndFlush();
}

inline CHostPassThroughOutput::CHostPassThroughOutput(CHostPassThroughFilter& owner, DS::CCritSec* lock,
                                                      HRESULT* result)
    : DS::CBaseOutputPin(L"Pass-through output", &owner, lock, result, L"Out"), m_owner(owner)
{
}

inline HRESULT CHostPassThroughOutput::CheckMediaType(const DS::CMediaType* type)
{
    if (!m_owner.m_input.IsConnected())
        return VFW_E_NOT_CONNECTED;
    return *type == m_owner.m_input.CurrentMediaType() ? S_OK : VFW_E_TYPE_NOT_ACCEPTED;
}

inline HRESULT CHostPassThroughOutput::GetMediaType(int position, DS::CMediaType* type)
{
    if (position < 0)
        return E_INVALIDARG;
    // VFW_S_NO_MORE_ITEMS is a success code, and type stays unwritten with it, so callers have to
    // compare with S_OK before using the type. Without an input connection even position 0 gives
    // this.
    if (position > 0 || !m_owner.m_input.IsConnected())
        return VFW_S_NO_MORE_ITEMS;
    *type = m_owner.m_input.CurrentMediaType();
    return S_OK;
}

} // namespace OrvelExt::Testing
