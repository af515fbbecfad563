#pragma once

// What the filter's pins hand to the processor for one segment of a host
// buffer, and the seam through which the processor reaches the memory of the
// host's media sample.

#include <cstdint>

namespace OrvelExt::DXPlugin
{

// The memory of one media sample. On Windows a media sample stands behind it
// (HostBuffer_win32.h); tests use plain memory.
class IHostSample
{
public:
    // The start of the sample's memory and its full size in bytes; null (size
    // 0) when the sample has none.
    virtual uint8_t* GetMemory(int32_t& size) = 0;
    // The sample carries its own silence flag (the silence-flag interface).
    virtual bool HasSilenceFlag() const = 0;
    // Tells the sample that its memory now holds data (its own silence flag
    // is cleared); nothing for a sample without the flag.
    virtual void ClearSilence() = 0;

protected:
    ~IHostSample() = default;
};

// One segment of a host buffer.
struct HostBuffer
{
    // Frames in the segment.
    int32_t frames = 0;
    // Where the segment starts in the sample's memory.
    int32_t byteOffset = 0;
    // The sample, not owned; null for none.
    IHostSample* sample = nullptr;
    // The memory stands for zeros that were never written.
    bool silent = false;

    // The segment's memory when the sample holds 'bytes' bytes from the byte
    // offset on; null otherwise (no sample, no memory, an offset or a size
    // outside the sample). The first use of a silent buffer writes zeros over
    // the sample's whole memory and clears both silence flags (this record's
    // and the sample's own), so that the memory holds the zeros it stood for.
    uint8_t* GetData(int64_t bytes);
};

} // namespace OrvelExt::DXPlugin
