#include "tools/graph/WaveFile.h"

#include <cstdio>
#include <cstring>
#include <memory>

namespace Tools::Graph
{

namespace
{

struct FileCloser
{
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using FileHolder = std::unique_ptr<std::FILE, FileCloser>;

uint16_t Read16(const uint8_t* p)
{
    return uint16_t(p[0] | (p[1] << 8));
}

uint32_t Read32(const uint8_t* p)
{
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}

void Put16(std::vector<uint8_t>& out, uint16_t value)
{
    out.push_back(uint8_t(value & 0xFF));
    out.push_back(uint8_t(value >> 8));
}

void Put32(std::vector<uint8_t>& out, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(uint8_t((value >> (8 * i)) & 0xFF));
}

void PutTag(std::vector<uint8_t>& out, const char* tag)
{
    out.insert(out.end(), tag, tag + 4);
}

} // namespace

WaveFormat MakeWaveFormat(uint16_t formatTag, uint16_t bitsPerSample, uint16_t channels, uint32_t sampleRate)
{
    WaveFormat format;
    format.formatTag = formatTag;
    format.channels = channels;
    format.sampleRate = sampleRate;
    format.bitsPerSample = bitsPerSample;
    format.blockAlign = uint16_t(channels * (bitsPerSample / 8));
    format.averageBytesPerSecond = sampleRate * format.blockAlign;
    return format;
}

std::vector<uint8_t> FormatBlock(const WaveFormat& format)
{
    std::vector<uint8_t> block;
    Put16(block, format.formatTag);
    Put16(block, format.channels);
    Put32(block, format.sampleRate);
    Put32(block, format.averageBytesPerSecond);
    Put16(block, format.blockAlign);
    Put16(block, format.bitsPerSample);
    Put16(block, uint16_t(format.extra.size()));
    block.insert(block.end(), format.extra.begin(), format.extra.end());
    return block;
}

bool ParseFormatBlock(const uint8_t* block, size_t size, WaveFormat& format)
{
    if (!block || size < 16)
        return false;
    format = WaveFormat();
    format.formatTag = Read16(block);
    format.channels = Read16(block + 2);
    format.sampleRate = Read32(block + 4);
    format.averageBytesPerSecond = Read32(block + 8);
    format.blockAlign = Read16(block + 12);
    format.bitsPerSample = Read16(block + 14);
    // a file's 16-byte PCM chunk has no extra count
    if (size < 18)
        return size == 16;
    const size_t extra = Read16(block + 16);
    if (extra > size - 18)
        return false;
    format.extra.assign(block + 18, block + 18 + extra);
    return true;
}

uint64_t FrameCount(const WaveData& data)
{
    return data.format.blockAlign ? data.bytes.size() / data.format.blockAlign : 0;
}

std::string DescribeFormat(const WaveFormat& format)
{
    std::string kind;
    switch (format.formatTag)
    {
    case kWaveFormatPcm:
        kind = "PCM";
        break;
    case kWaveFormatFloat:
        kind = "float";
        break;
    case kWaveFormatExtensible:
        kind = "extensible";
        break;
    default:
        kind = "format tag " + std::to_string(format.formatTag);
        break;
    }
    return std::to_string(format.bitsPerSample) + "-bit " + kind + ", " + std::to_string(format.channels) +
           (format.channels == 1 ? " channel, " : " channels, ") + std::to_string(format.sampleRate) + " Hz";
}

bool ReadWaveFile(const std::string& path, WaveData& data, std::string& error)
{
    FileHolder file(std::fopen(path.c_str(), "rb"));
    if (!file)
    {
        error = "cannot open \"" + path + "\"";
        return false;
    }
    uint8_t header[12];
    if (std::fread(header, 1, 12, file.get()) != 12 || std::memcmp(header, "RIFF", 4) != 0 ||
        std::memcmp(header + 8, "WAVE", 4) != 0)
    {
        error = "\"" + path + "\" is not a RIFF WAVE file";
        return false;
    }
    bool haveFormat = false;
    data = WaveData();
    for (;;)
    {
        uint8_t chunk[8];
        if (std::fread(chunk, 1, 8, file.get()) != 8)
            break;
        const uint32_t size = Read32(chunk + 4);
        if (std::memcmp(chunk, "fmt ", 4) == 0 && !haveFormat)
        {
            if (size > 4096)
            {
                error = "\"" + path + "\": format chunk of " + std::to_string(size) + " bytes";
                return false;
            }
            std::vector<uint8_t> block(size);
            if (std::fread(block.data(), 1, size, file.get()) != size ||
                !ParseFormatBlock(block.data(), block.size(), data.format))
            {
                error = "\"" + path + "\": malformed format chunk";
                return false;
            }
            haveFormat = true;
            if (size & 1)
                std::fseek(file.get(), 1, SEEK_CUR);
        }
        else if (std::memcmp(chunk, "data", 4) == 0)
        {
            if (!haveFormat)
                break;
            // a cut chunk keeps what the file holds; read in pieces so that a
            // bogus size asks for no more memory than the file has
            uint8_t piece[65536];
            uint64_t left = size;
            while (left > 0)
            {
                const size_t want = left < sizeof(piece) ? size_t(left) : sizeof(piece);
                const size_t got = std::fread(piece, 1, want, file.get());
                data.bytes.insert(data.bytes.end(), piece, piece + got);
                if (got != want)
                    break;
                left -= got;
            }
            if (data.format.blockAlign)
                data.bytes.resize(data.bytes.size() - data.bytes.size() % data.format.blockAlign);
            return true;
        }
        else if (std::fseek(file.get(), long(size + (size & 1)), SEEK_CUR) != 0)
            break;
    }
    error = "\"" + path + "\": no " + (haveFormat ? "data" : "format") + " chunk";
    return false;
}

bool WriteWaveFile(const std::string& path, const WaveData& data, std::string& error)
{
    const std::vector<uint8_t> block = FormatBlock(data.format);
    // a plain PCM format is stored in its 16-byte form
    const size_t formatSize =
        data.format.formatTag == kWaveFormatPcm && data.format.extra.empty() ? 16 : block.size();
    const uint64_t riffSize =
        4 + 8 + formatSize + (formatSize & 1) + 8 + data.bytes.size() + (data.bytes.size() & 1);
    if (riffSize > 0xFFFFFFFFull)
    {
        error = "\"" + path + "\": too much data for a WAVE file";
        return false;
    }
    std::vector<uint8_t> head;
    PutTag(head, "RIFF");
    Put32(head, uint32_t(riffSize));
    PutTag(head, "WAVE");
    PutTag(head, "fmt ");
    Put32(head, uint32_t(formatSize));
    head.insert(head.end(), block.begin(), block.begin() + long(formatSize));
    if (formatSize & 1)
        head.push_back(0);
    PutTag(head, "data");
    Put32(head, uint32_t(data.bytes.size()));

    bool ok = false;
    {
        FileHolder file(std::fopen(path.c_str(), "wb"));
        if (!file)
        {
            error = "cannot write \"" + path + "\"";
            return false;
        }
        const uint8_t pad = 0;
        ok = std::fwrite(head.data(), 1, head.size(), file.get()) == head.size() &&
             (data.bytes.empty() ||
              std::fwrite(data.bytes.data(), 1, data.bytes.size(), file.get()) == data.bytes.size()) &&
             ((data.bytes.size() & 1) == 0 || std::fwrite(&pad, 1, 1, file.get()) == 1);
        ok = std::fclose(file.release()) == 0 && ok;
    }
    if (!ok)
    {
        std::remove(path.c_str());
        error = "writing \"" + path + "\" failed";
    }
    return ok;
}

} // namespace Tools::Graph
