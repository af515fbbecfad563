#pragma once

#include "OrvelExt/DXPlugin/MIDITimeline.h"
#include "OrvelExt/DirectShow/HostInterfaces.h"

#include <vector>

namespace OrvelExt::DXPlugin
{

// The host's data record of a short message and back.
DirectShow::MfxData ToMfxData(const SMIDIShortMessage& message);
SMIDIShortMessage FromMfxData(const DirectShow::MfxData& data);

// A queue of short messages over a growable array, made on the stack for one
// delivery to the filter's own MIDI input. It is never handed outside the
// filter: its IUnknown methods do nothing (no interface, no counting).
class CMfxDataQueue final : public DirectShow::IMfxDataQueue
{
public:
    CMfxDataQueue() = default;
    CMfxDataQueue(const CMfxDataQueue&) = delete;
    CMfxDataQueue& operator=(const CMfxDataQueue&) = delete;
    virtual ~CMfxDataQueue() = default;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override;
    ULONG STDMETHODCALLTYPE AddRef() override { return 1; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }

    // E_OUTOFMEMORY when the array cannot grow.
    HRESULT STDMETHODCALLTYPE Add(const DirectShow::MfxData& data) override;
    // E_POINTER for a null out.
    HRESULT STDMETHODCALLTYPE GetCount(int* count) override;
    // E_FAIL for an index outside [0, count), E_POINTER for a null out.
    HRESULT STDMETHODCALLTYPE GetAt(int index, DirectShow::MfxData* data) override;

private:
    std::vector<DirectShow::MfxData> messages;
};

} // namespace OrvelExt::DXPlugin
