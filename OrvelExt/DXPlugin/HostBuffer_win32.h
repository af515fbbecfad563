#pragma once

#include "OrvelExt/DXPlugin/HostBuffer.h"

#include "OrvelExt/DirectShow/HostInterfaces.h"

#include <windows.h>
#include <dshow.h>

namespace OrvelExt::DXPlugin
{

// A DirectShow media sample as the memory of a host buffer. Attach keeps the
// sample without a reference (the caller holds one while this object uses
// it) and queries the sample's silence-flag interface, which is released by
// Detach and by the destructor.
class CMediaSampleMemory final : public IHostSample
{
public:
    CMediaSampleMemory() = default;
    CMediaSampleMemory(const CMediaSampleMemory&) = delete;
    CMediaSampleMemory& operator=(const CMediaSampleMemory&) = delete;
    ~CMediaSampleMemory() { Detach(); }

    // Uses 'sample' (null detaches).
    void Attach(IMediaSample* sample);
    void Detach();
    IMediaSample* GetSample() const { return m_sample; }

    // IHostSample
    uint8_t* GetMemory(int32_t& size) override;
    bool HasSilenceFlag() const override { return m_silence != nullptr; }
    void ClearSilence() override;

    // The sample's own silence flag (false without the interface).
    bool ReportsSilence() const;
    // Sets the sample's own silence flag (nothing without the interface).
    void MarkSilent();
    // Writes zeros over the sample's whole memory.
    void ClearMemory();

private:
    IMediaSample* m_sample = nullptr;
    DirectShow::IMediaSampleSilence* m_silence = nullptr;
};

} // namespace OrvelExt::DXPlugin
