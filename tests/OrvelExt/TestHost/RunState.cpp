/*
 * Drives filters through IMediaFilter, singly or as a chain, and finds pins by direction. The
 * single-filter functions query the interface on each call and report a missing one as an error,
 * and CFilterChain applies them to its filters through MoveAll.
 */
#include "OrvelExt/TestHost/RunState.h"

namespace OrvelExt::Testing
{

namespace
{

TComPtr<IMediaFilter> MediaFilterOf(IUnknown* filter)
{
    return QueryAs<IMediaFilter>(filter);
}

} // namespace

HRESULT StopFilter(IUnknown* filter)
{
    if (!filter)
        return E_POINTER;
    TComPtr<IMediaFilter> media = MediaFilterOf(filter);
    return media ? media->Stop() : E_NOINTERFACE;
}

HRESULT PauseFilter(IUnknown* filter)
{
    if (!filter)
        return E_POINTER;
    TComPtr<IMediaFilter> media = MediaFilterOf(filter);
    return media ? media->Pause() : E_NOINTERFACE;
}

HRESULT RunFilter(IUnknown* filter, REFERENCE_TIME start)
{
    if (!filter)
        return E_POINTER;
    TComPtr<IMediaFilter> media = MediaFilterOf(filter);
    return media ? media->Run(start) : E_NOINTERFACE;
}

HRESULT GetFilterState(IUnknown* filter, FILTER_STATE* state, DWORD timeoutMs)
{
    if (!filter || !state)
        return E_POINTER;
    *state = State_Stopped;
    TComPtr<IMediaFilter> media = MediaFilterOf(filter);
    if (!media)
        return E_NOINTERFACE;
    const HRESULT hr = media->GetState(timeoutMs, state);
    // A failing GetState may have written to the output, so the value is reset. Success codes
    // other than S_OK pass through with the state the filter reported.
    if (FAILED(hr))
        *state = State_Stopped;
    return hr;
}

TComPtr<IPin> FindPinByDirection(IBaseFilter* filter, PIN_DIRECTION direction, int index)
{
    if (!filter)
        return {};
    TComPtr<IEnumPins> pins;
    if (FAILED(filter->EnumPins(pins.Receive())) || !pins)
        return {};
    TComPtr<IPin> pin;
    while (pins->Next(1, pin.Receive(), nullptr) == S_OK && pin)
    {
        PIN_DIRECTION found = PINDIR_INPUT;
        // The index drops only on a pin of the wanted direction, because the earlier tests
        // short-circuit. With index 1, the first match compares 1 and leaves 0, and the second
        // match is returned.
        if (SUCCEEDED(pin->QueryDirection(&found)) && found == direction && index-- == 0)
            return pin;
    }
    return {};
}

CFilterChain::CFilterChain(std::vector<IUnknown*> upstreamToDownstream)
{
    for (IUnknown* filter : upstreamToDownstream)
        m_filters.emplace_back(filter);
}

CFilterChain::~CFilterChain()
{
    // The filters are stopped while m_filters still holds its references; those are released after
    // this body.
    Stop();
}

template <class Move> HRESULT CFilterChain::MoveAll(Move move)
{
    HRESULT first = S_OK;
    for (auto it = m_filters.rbegin(); it != m_filters.rend(); ++it)
    {
        const HRESULT hr = move(it->Get());
        // Only failures are kept, so an S_FALSE from a filter is lost and the chain reports S_OK.
        // If the second of three filters moved fails, the third still moves and the second's code
        // is returned.
        if (FAILED(hr) && SUCCEEDED(first))
            first = hr;
    }
    return first;
}

HRESULT CFilterChain::Stop()
{
    return MoveAll([](IUnknown* filter) { return StopFilter(filter); });
}

HRESULT CFilterChain::Pause()
{
    return MoveAll([](IUnknown* filter) { return PauseFilter(filter); });
}

HRESULT CFilterChain::Run(REFERENCE_TIME start)
{
    return MoveAll([start](IUnknown* filter) { return RunFilter(filter, start); });
}

} // namespace OrvelExt::Testing
