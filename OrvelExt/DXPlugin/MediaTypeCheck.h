#pragma once

// The filter's media-type rules on the plain fields of a wave format, free of
// any platform type: which stream formats the pins accept, which input and
// output pairs the filter can transform, when the output may be written into
// the input sample, and whether a delivery buffer holds a block of frames.

#include <cstdint>

namespace OrvelExt::DXPlugin
{

// Format tags the filter knows.
inline constexpr uint16_t kWaveFormatPcm = 1;
inline constexpr uint16_t kWaveFormatIeeeFloat = 3;
inline constexpr uint16_t kWaveFormatExtensible = 0xFFFE;

// What an extensible format names as its sample type.
enum class EWaveSubFormat
{
    None,  // not an extensible format
    Pcm,   // integer samples
    Other, // anything else, or a block too short to name one
};

// The 18-byte wave format, field by field, and the extensible sub-format.
struct SWaveFormat
{
    uint16_t formatTag = 0;
    uint16_t channels = 0;
    uint32_t samplesPerSec = 0;
    uint32_t avgBytesPerSec = 0;
    uint16_t blockAlign = 0;
    uint16_t bitsPerSample = 0;
    uint16_t extraSize = 0;
    EWaveSubFormat subFormat = EWaveSubFormat::None;
};

// A stream format the pins accept: 8 or 16-bit integer samples (PCM, or
// extensible with a PCM sub-format) or 32-bit IEEE float; one or two
// channels; a sample rate above 0; a block alignment of exactly channels x
// bytes per sample (the frame size every buffer calculation uses).
bool IsAcceptedWaveFormat(const SWaveFormat& format);

// The filter can transform input into output: both accepted, the same
// sample rate, the same format tag and bit depth (the processor reads and
// writes both sides in the input's sample type).
bool IsAcceptedTransform(const SWaveFormat& input, const SWaveFormat& output);

// Every field equal (tag, channels, rate, average bytes per second, block
// alignment, bits, extra size): the output may be written into the input.
bool AreIdenticalFormats(const SWaveFormat& a, const SWaveFormat& b);

// The whole frames in a byte count (0 for a block alignment of 0 or a
// negative count).
int32_t WholeFrames(int64_t bytes, uint16_t blockAlign);

// A buffer of bufferSize bytes holds frames frames of blockAlign bytes.
bool HoldsFrames(int64_t bufferSize, uint16_t blockAlign, int64_t frames);

} // namespace OrvelExt::DXPlugin
