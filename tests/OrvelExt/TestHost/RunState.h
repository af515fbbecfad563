#pragma once

// Run-state changes through IMediaFilter for any filter (the one under test
// or the host's own), and a chain of filters moved together the way a graph
// moves them: downstream first. Pin look-up by direction for filters whose
// pins the host does not know.

#include "OrvelExt/TestHost/ComPtr.h"

#include <windows.h>
#include <dshow.h>

#include <vector>

namespace OrvelExt::Testing
{

// IMediaFilter Stop, Pause or Run on any object; E_NOINTERFACE when it is no media filter.
HRESULT StopFilter(IUnknown* filter);
HRESULT PauseFilter(IUnknown* filter);
HRESULT RunFilter(IUnknown* filter, REFERENCE_TIME start = 0);
// IMediaFilter GetState with the given time-out; the state is Stopped when the call fails.
HRESULT GetFilterState(IUnknown* filter, FILTER_STATE* state, DWORD timeoutMs = 0);

// The index-th pin of the given direction (in EnumPins order), or null.
TComPtr<IPin> FindPinByDirection(IBaseFilter* filter, PIN_DIRECTION direction, int index = 0);

// Filters listed upstream to downstream, moved downstream first; every
// filter is moved even when one fails, and the first failure is returned.
// The chain references its filters and stops them when it goes.
class CFilterChain
{
public:
    explicit CFilterChain(std::vector<IUnknown*> upstreamToDownstream);
    ~CFilterChain();
    CFilterChain(const CFilterChain&) = delete;
    CFilterChain& operator=(const CFilterChain&) = delete;

    HRESULT Stop();
    HRESULT Pause();
    HRESULT Run(REFERENCE_TIME start = 0);

private:
    template <class Move> HRESULT MoveAll(Move move);

    std::vector<TComPtr<IUnknown>> m_filters;
};

} // namespace OrvelExt::Testing
