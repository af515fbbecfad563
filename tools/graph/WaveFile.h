#pragma once

// RIFF WAVE files for the graph tool and its tests: the format chunk's fields
// and the data chunk's bytes, read and written as they stand. Knows nothing
// of DirectShow.

#include <cstdint>
#include <string>
#include <vector>

namespace Tools::Graph
{

// The fields of a wave format block (little-endian in the file). 'extra'
// holds the bytes after the 18-byte base (the extensible form's 22 bytes).
struct WaveFormat
{
    uint16_t formatTag = 0;
    uint16_t channels = 0;
    uint32_t sampleRate = 0;
    uint32_t averageBytesPerSecond = 0;
    uint16_t blockAlign = 0;
    uint16_t bitsPerSample = 0;
    std::vector<uint8_t> extra;
};

struct WaveData
{
    WaveFormat format;
    std::vector<uint8_t> bytes; // the data chunk
};

inline constexpr uint16_t kWaveFormatPcm = 1;
inline constexpr uint16_t kWaveFormatFloat = 3;
inline constexpr uint16_t kWaveFormatExtensible = 0xFFFE;

// PCM (tag 1) or IEEE float (tag 3) with the derived block alignment and byte rate.
WaveFormat MakeWaveFormat(uint16_t formatTag, uint16_t bitsPerSample, uint16_t channels, uint32_t sampleRate);

// The 18-byte block of the format followed by its extra bytes (the extra
// count field equals their number), as DirectShow's format blocks hold it.
std::vector<uint8_t> FormatBlock(const WaveFormat& format);
// The format of such a block; false when it is shorter than 18 bytes or its
// extra count runs past its end.
bool ParseFormatBlock(const uint8_t* block, size_t size, WaveFormat& format);

// Frames in the data: bytes / block alignment (0 without an alignment).
uint64_t FrameCount(const WaveData& data);

// "16-bit PCM, 2 channels, 44100 Hz" and the like.
std::string DescribeFormat(const WaveFormat& format);

// Reads a RIFF WAVE file: the first "fmt " and "data" chunks (a data chunk
// cut short by the file's end keeps what is there). False with 'error' set
// when the file cannot be read or is no WAVE file.
bool ReadWaveFile(const std::string& path, WaveData& data, std::string& error);
// Writes a RIFF WAVE file (fmt, then data). False with 'error' set on failure;
// a failed write removes the partial file.
bool WriteWaveFile(const std::string& path, const WaveData& data, std::string& error);

} // namespace Tools::Graph
