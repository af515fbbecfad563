#include "Orvel/Graphics/BMPFileCheck.h"

namespace Orvel::Graphics
{

namespace
{

uint32_t ReadU16(const uint8_t* p)
{
    return uint32_t(p[0]) | uint32_t(p[1]) << 8;
}

uint32_t ReadU32(const uint8_t* p)
{
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

bool Fail(const char** reason, const char* text)
{
    if (reason)
        *reason = text;
    return false;
}

const uint32_t kFileHeaderBytes = 14;
const uint32_t kCoreHeaderBytes = 12;

} // namespace

bool IsBMPFileComplete(const uint8_t* start, size_t length, uint64_t fileSize, const char** reason)
{
    if (!start || length > fileSize)
        return Fail(reason, "the file cannot be read");
    if (length < kFileHeaderBytes + 4 || start[0] != 'B' || start[1] != 'M')
        return Fail(reason, "it is not a BMP file");
    const uint32_t pixelOffset = ReadU32(start + 10);
    const uint32_t headerBytes = ReadU32(start + kFileHeaderBytes);
    if (headerBytes != kCoreHeaderBytes && headerBytes != 40 && headerBytes != 52 && headerBytes != 56 &&
        headerBytes != 64 && headerBytes != 108 && headerBytes != 124)
        return Fail(reason, "its information header is of an unknown kind");
    if (uint64_t(kFileHeaderBytes) + headerBytes > fileSize || kFileHeaderBytes + headerBytes > length)
        return Fail(reason, "the file is cut short (information header)");

    const uint8_t* info = start + kFileHeaderBytes;
    int64_t width = 0;
    int64_t height = 0;
    uint32_t bitsPerPixel = 0;
    uint32_t compression = 0;
    uint32_t imageBytes = 0;
    uint32_t coloursUsed = 0;
    uint32_t paletteEntryBytes = 4;
    if (headerBytes == kCoreHeaderBytes)
    {
        width = ReadU16(info + 4);
        height = ReadU16(info + 6);
        bitsPerPixel = ReadU16(info + 10);
        paletteEntryBytes = 3;
    }
    else
    {
        width = int32_t(ReadU32(info + 4));
        height = int32_t(ReadU32(info + 8));
        bitsPerPixel = ReadU16(info + 14);
        compression = ReadU32(info + 16);
        imageBytes = ReadU32(info + 20);
        coloursUsed = ReadU32(info + 32);
    }
    if (width <= 0 || height == 0)
        return Fail(reason, "its width or height is 0 or negative");
    if (bitsPerPixel != 1 && bitsPerPixel != 4 && bitsPerPixel != 8 && bitsPerPixel != 16 &&
        bitsPerPixel != 24 && bitsPerPixel != 32)
        return Fail(reason, "its bit depth is not one of 1, 4, 8, 16, 24 and 32");

    // the colour table follows the information header (and the three colour
    // masks of a 40-byte header with bit fields)
    // (as many entries as the header states, up to 256; without a count, a
    // full table for 8 bits and fewer)
    uint64_t paletteEntries = coloursUsed > 256 ? 256 : coloursUsed;
    if (paletteEntries == 0 && bitsPerPixel <= 8)
        paletteEntries = 1u << bitsPerPixel;
    uint64_t tableEnd = uint64_t(kFileHeaderBytes) + headerBytes + paletteEntries * paletteEntryBytes;
    if (headerBytes == 40 && compression == 3)
        tableEnd += 12;
    if (tableEnd > fileSize)
        return Fail(reason, "the file is cut short (colour table)");

    uint64_t pixelBytes = 0;
    if (compression == 0 || compression == 3)
    {
        const uint64_t rowBytes = ((uint64_t(width) * bitsPerPixel + 31) / 32) * 4;
        pixelBytes = rowBytes * uint64_t(height < 0 ? -height : height);
    }
    else
    {
        if (imageBytes == 0)
            return Fail(reason, "its compressed pixels have no stated size");
        pixelBytes = imageBytes;
    }
    const uint64_t pixelStart = pixelOffset != 0 ? uint64_t(pixelOffset) : tableEnd;
    if (pixelStart + pixelBytes > fileSize || tableEnd + pixelBytes > fileSize)
        return Fail(reason, "the file is cut short (pixels)");
    if (reason)
        *reason = nullptr;
    return true;
}

} // namespace Orvel::Graphics
