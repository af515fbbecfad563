#pragma once

// The processing contract between the filter and its audio engine: format
// checks, the stored stream formats, processing of one segment of a host
// buffer, initialisation, release of the streaming resources and the hook
// through which published output values become MIDI control changes.
//
// The contract's object is the filter lock itself (a re-entrant critical
// section): on Windows the DirectShow layer's, elsewhere a stand-in with the
// same two operations.

#include "OrvelExt/DXPlugin/HostBuffer.h"
#include "OrvelExt/DXPlugin/MediaParamsInterfaces.h"
#include "OrvelExt/DXPlugin/MediaTypeCheck.h"

#include <cstdint>

#ifdef _WIN32
#include "OrvelExt/DirectShow/CriticalSection.h"
#else
#include "Orvel/System/CriticalSection.h"
#endif

namespace OrvelExt::DXPlugin
{

#ifdef _WIN32
using DirectShow::CCritSec;
#else
// The filter lock off Windows: re-entrant, every Lock needs its Unlock.
class CCritSec
{
public:
    CCritSec() = default;
    CCritSec(const CCritSec&) = delete;
    CCritSec& operator=(const CCritSec&) = delete;

    void Lock() { m_section.Lock(); }
    void Unlock() { m_section.Unlock(); }

private:
    Orvel::System::CCriticalSection m_section;
};
#endif

// The stream format is not one the processor can take (the value of the
// DirectShow code of that name).
inline constexpr HRESULT kTypeNotAccepted = static_cast<HRESULT>(0x8004022Au);
// An unexpected call (E_UNEXPECTED).
inline constexpr HRESULT kUnexpected = static_cast<HRESULT>(0x8000FFFFu);

// The contract, in slot order.
class CDXi : public CCritSec
{
public:
    CDXi() = default;
    CDXi(const CDXi&) = delete;
    CDXi& operator=(const CDXi&) = delete;

    // slot 0
    virtual HRESULT Start() = 0;
    // slot 1: S_OK when the input pin may take 'format'.
    virtual HRESULT CheckInputFormat(const SWaveFormat& format) = 0;
    // slot 2: S_OK when the output pin may take 'format'.
    virtual HRESULT CheckOutputFormat(const SWaveFormat& format) = 0;
    // slot 3: S_OK when 'input' can be transformed into 'output'.
    virtual HRESULT CheckTransform(const SWaveFormat& input, const SWaveFormat& output) = 0;
    // slot 4: adjusts a copy of the input format into the output format the
    // processor proposes.
    virtual HRESULT SuggestOutputFormat(SWaveFormat& format) = 0;
    // slots 5 and 6: the stored stream formats.
    virtual const SWaveFormat& GetInputFormat() const = 0;
    virtual const SWaveFormat& GetOutputFormat() const = 0;
    // slot 7: processes output->frames frames at stream position 'position'
    // (frames); 'input' is null while the tail plays out. S_OK when the output
    // holds new audio, S_FALSE when nothing was produced (no output memory, or
    // the tail is over and there is no input); E_POINTER when the input memory
    // cannot hold the frames, E_OUTOFMEMORY when a conversion buffer cannot
    // grow, kTypeNotAccepted for stream formats it cannot convert. Never
    // throws.
    virtual HRESULT Process(int64_t position, HostBuffer* input, HostBuffer* output) = 0;
    // slot 8: prepares the engine for the input format's sample rate.
    virtual HRESULT Initialize() = 0;
    // slot 9: ends every open capture and frees the conversion buffers.
    virtual HRESULT FreeResources() = 0;
    // slot 10
    virtual ~CDXi() {}
    // slot 11: output parameter 'outputIndex' (host parameter 'hostIndex')
    // was published with 'value'.
    virtual void SendControlChange(int outputIndex, uint32_t hostIndex, float value) = 0;
};

} // namespace OrvelExt::DXPlugin
