#pragma once

#include <cstdint>

#include "Orvel/Graphics/GraphicsTypes.h"

namespace Orvel::Graphics
{

// The pixel formats of DIB sections. Every format class gives its depth, the
// length of one stored row, the native pixel value of a colour and the reads,
// writes and blends of one pixel at a given address. Rows are stored
// bottom-up: image row r of a bitmap h rows high is row h - r - 1 in memory
// (see DIBPixelAddress).
//
// Blending with a weight byte w moves every channel to
// dst + ((src - dst) * w >> 8), the shift being arithmetic.

namespace Detail
{
constexpr uint8_t BlendChannel(int destination, int source, int weight)
{
    return uint8_t(destination + (((source - destination) * weight) >> 8));
}
} // namespace Detail

// 32 bits per pixel: bytes B, G, R, A. Plain writes are opaque (A = 255);
// a blend leaves its weight in A.
class CDIB32BGRIterator
{
public:
    using TNative = uint32_t;
    static constexpr uint32_t kBitsPerPixel = 32;
    static constexpr int32_t kBytesPerPixel = 4;

    static constexpr int64_t RowBytes(int32_t width) { return int64_t(width) * 4; }
    static constexpr TNative ToNative(const CRGBColor& c)
    {
        return 0xFF000000u | uint32_t(c.r) << 16 | uint32_t(c.g) << 8 | uint32_t(c.b);
    }
    static constexpr CRGBColor ToColor(TNative v)
    {
        return CRGBColor(uint8_t(v >> 16), uint8_t(v >> 8), uint8_t(v));
    }
    static TNative Read(const uint8_t* pixel)
    {
        return uint32_t(pixel[0]) | uint32_t(pixel[1]) << 8 | uint32_t(pixel[2]) << 16 |
               uint32_t(pixel[3]) << 24;
    }
    static void Write(uint8_t* pixel, TNative v)
    {
        pixel[0] = uint8_t(v);
        pixel[1] = uint8_t(v >> 8);
        pixel[2] = uint8_t(v >> 16);
        pixel[3] = uint8_t(v >> 24);
    }
    static void Blend(uint8_t* pixel, TNative v, uint8_t weight)
    {
        pixel[0] = Detail::BlendChannel(pixel[0], int(v & 0xFF), weight);
        pixel[1] = Detail::BlendChannel(pixel[1], int((v >> 8) & 0xFF), weight);
        pixel[2] = Detail::BlendChannel(pixel[2], int((v >> 16) & 0xFF), weight);
        pixel[3] = weight;
    }
};

// 24 bits per pixel: bytes B, G, R; rows padded to 4 bytes.
class CDIB24BGRIterator
{
public:
    using TNative = uint32_t;
    static constexpr uint32_t kBitsPerPixel = 24;
    static constexpr int32_t kBytesPerPixel = 3;

    static constexpr int64_t RowBytes(int32_t width)
    {
        return ((int64_t(width) * 24 + 31) >> 3) & ~int64_t(3);
    }
    static constexpr TNative ToNative(const CRGBColor& c)
    {
        return uint32_t(c.r) << 16 | uint32_t(c.g) << 8 | uint32_t(c.b);
    }
    static constexpr CRGBColor ToColor(TNative v)
    {
        return CRGBColor(uint8_t(v >> 16), uint8_t(v >> 8), uint8_t(v));
    }
    static TNative Read(const uint8_t* pixel)
    {
        return uint32_t(pixel[0]) | uint32_t(pixel[1]) << 8 | uint32_t(pixel[2]) << 16;
    }
    static void Write(uint8_t* pixel, TNative v)
    {
        pixel[0] = uint8_t(v);
        pixel[1] = uint8_t(v >> 8);
        pixel[2] = uint8_t(v >> 16);
    }
    static void Blend(uint8_t* pixel, TNative v, uint8_t weight)
    {
        pixel[0] = Detail::BlendChannel(pixel[0], int(v & 0xFF), weight);
        pixel[1] = Detail::BlendChannel(pixel[1], int((v >> 8) & 0xFF), weight);
        pixel[2] = Detail::BlendChannel(pixel[2], int((v >> 16) & 0xFF), weight);
    }
};

// 16 bits per pixel, X1R5G5B5 (little-endian); rows hold an even number of
// pixels. The top bit is always written as 0.
class CDIB16BGRIterator
{
public:
    using TNative = uint16_t;
    static constexpr uint32_t kBitsPerPixel = 16;
    static constexpr int32_t kBytesPerPixel = 2;

    static constexpr int64_t RowBytes(int32_t width) { return (int64_t(width) + (width & 1)) * 2; }
    static constexpr TNative ToNative(const CRGBColor& c)
    {
        return TNative((c.r >> 3) << 10 | (c.g >> 3) << 5 | (c.b >> 3));
    }
    // Each 5-bit field shifted left by 3.
    static constexpr CRGBColor ToColor(TNative v)
    {
        return CRGBColor(uint8_t(((v >> 10) & 0x1F) << 3), uint8_t(((v >> 5) & 0x1F) << 3),
                         uint8_t((v & 0x1F) << 3));
    }
    static TNative Read(const uint8_t* pixel) { return TNative(pixel[0] | pixel[1] << 8); }
    static void Write(uint8_t* pixel, TNative v)
    {
        pixel[0] = uint8_t(v);
        pixel[1] = uint8_t(v >> 8);
    }
    static void Blend(uint8_t* pixel, TNative v, uint8_t weight)
    {
        const int d = Read(pixel);
        const int r = Detail::BlendChannel((d >> 10) & 0x1F, (v >> 10) & 0x1F, weight);
        const int g = Detail::BlendChannel((d >> 5) & 0x1F, (v >> 5) & 0x1F, weight);
        const int b = Detail::BlendChannel(d & 0x1F, v & 0x1F, weight);
        Write(pixel, TNative((r & 0x1F) << 10 | (g & 0x1F) << 5 | (b & 0x1F)));
    }
};

// 8 bits per pixel: one grey byte (a 256-level grey palette); rows padded to
// 4 bytes. A colour becomes the grey (R + 2G + B) / 4.
class CDIB8MonoIterator
{
public:
    using TNative = uint8_t;
    static constexpr uint32_t kBitsPerPixel = 8;
    static constexpr int32_t kBytesPerPixel = 1;

    static constexpr int64_t RowBytes(int32_t width)
    {
        return ((int64_t(width) * 8 + 31) >> 3) & ~int64_t(3);
    }
    static constexpr TNative ToNative(const CRGBColor& c) { return TNative((c.r + 2 * c.g + c.b) >> 2); }
    static constexpr CRGBColor ToColor(TNative v) { return CRGBColor(v, v, v); }
    static TNative Read(const uint8_t* pixel) { return pixel[0]; }
    static void Write(uint8_t* pixel, TNative v) { pixel[0] = v; }
    static void Blend(uint8_t* pixel, TNative v, uint8_t weight)
    {
        pixel[0] = Detail::BlendChannel(pixel[0], v, weight);
    }
};

// The address of pixel (x, y) (y counted from the top) in the bottom-up pixel
// memory of a bitmap of the given size. No bounds test is made.
template <class TIterator>
inline uint8_t* DIBPixelAddress(void* bits, int32_t width, int32_t height, int32_t x, int32_t y)
{
    return static_cast<uint8_t*>(bits) + (int64_t(height) - 1 - y) * TIterator::RowBytes(width) +
           int64_t(x) * TIterator::kBytesPerPixel;
}

template <class TIterator>
inline const uint8_t* DIBPixelAddress(const void* bits, int32_t width, int32_t height, int32_t x, int32_t y)
{
    return static_cast<const uint8_t*>(bits) + (int64_t(height) - 1 - y) * TIterator::RowBytes(width) +
           int64_t(x) * TIterator::kBytesPerPixel;
}

} // namespace Orvel::Graphics
