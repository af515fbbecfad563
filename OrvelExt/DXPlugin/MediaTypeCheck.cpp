/*
 * Judges wave formats and buffer sizes by arithmetic on plain fields, without keeping any state. A
 * pair of formats passes only when each side passes alone, and a single format is checked for its
 * sample type first. An accepted format has a block alignment of at least 1, yet the frame
 * functions guard against 0 themselves, since they take bare numbers.
 */
#include "OrvelExt/DXPlugin/MediaTypeCheck.h"

namespace OrvelExt::DXPlugin
{

namespace
{

bool IsAcceptedSampleType(const SWaveFormat& format)
{
    const bool integerBits = format.bitsPerSample == 8 || format.bitsPerSample == 16;
    switch (format.formatTag)
    {
    case kWaveFormatPcm:
        return integerBits;
    case kWaveFormatExtensible:
        return integerBits && format.subFormat == EWaveSubFormat::Pcm;
    case kWaveFormatIeeeFloat:
        return format.bitsPerSample == 32;
    default:
        return false;
    }
}

} // namespace

bool IsAcceptedWaveFormat(const SWaveFormat& format)
{
    if (!IsAcceptedSampleType(format))
        return false;
    if (format.channels != 1 && format.channels != 2)
        return false;
    if (format.samplesPerSec == 0)
        return false;
    return uint32_t(format.blockAlign) == uint32_t(format.channels) * (format.bitsPerSample / 8u);
}

bool IsAcceptedTransform(const SWaveFormat& input, const SWaveFormat& output)
{
    if (!IsAcceptedWaveFormat(input) || !IsAcceptedWaveFormat(output))
        return false;
    if (input.samplesPerSec != output.samplesPerSec)
        return false;
    // Channel counts are not compared: mono input with stereo output passes.
    return input.formatTag == output.formatTag && input.bitsPerSample == output.bitsPerSample &&
           input.subFormat == output.subFormat;
}

bool AreIdenticalFormats(const SWaveFormat& a, const SWaveFormat& b)
{
    return a.formatTag == b.formatTag && a.channels == b.channels && a.samplesPerSec == b.samplesPerSec &&
           a.avgBytesPerSec == b.avgBytesPerSec && a.blockAlign == b.blockAlign &&
           a.bitsPerSample == b.bitsPerSample && a.extraSize == b.extraSize;
}

int32_t WholeFrames(int64_t bytes, uint16_t blockAlign)
{
    if (blockAlign == 0 || bytes <= 0)
        return 0;
    const int64_t frames = bytes / blockAlign;
    // Clamps before narrowing, since a large 64-bit count would not survive the cast.
    return frames > INT32_MAX ? INT32_MAX : int32_t(frames);
}

bool HoldsFrames(int64_t bufferSize, uint16_t blockAlign, int64_t frames)
{
    if (frames <= 0)
        return true;
    if (bufferSize <= 0 || blockAlign == 0)
        return false;
    // Dividing avoids the overflow that frames * blockAlign could cause. With 10 bytes and an
    // alignment of 4, two frames fit and three do not.
    return frames <= bufferSize / blockAlign;
}

} // namespace OrvelExt::DXPlugin
