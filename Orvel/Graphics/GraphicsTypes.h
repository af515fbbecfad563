#pragma once

#include <cstdint>

#include "Orvel/Core/2DPoint.h"
#include "Orvel/Core/Align.h"

namespace Orvel::Graphics
{

// A colour as three bytes red, green, blue (in this order), no alpha.
class CRGBColor
{
public:
    constexpr CRGBColor() : r(0), g(0), b(0) {}
    constexpr CRGBColor(uint8_t red, uint8_t green, uint8_t blue) : r(red), g(green), b(blue) {}

    // The colour as a GDI colour value: r | g << 8 | b << 16.
    constexpr uint32_t ToColorRef() const { return uint32_t(r) | uint32_t(g) << 8 | uint32_t(b) << 16; }
    // The colour of a GDI colour value; the top byte is ignored.
    static constexpr CRGBColor FromColorRef(uint32_t value)
    {
        return CRGBColor(uint8_t(value & 0xFF), uint8_t((value >> 8) & 0xFF), uint8_t((value >> 16) & 0xFF));
    }

    constexpr bool operator==(const CRGBColor& o) const { return r == o.r && g == o.g && b == o.b; }
    constexpr bool operator!=(const CRGBColor& o) const { return !(*this == o); }

    uint8_t r;
    uint8_t g;
    uint8_t b;
};

// A width and a height in pixels.
class C2DSize
{
public:
    constexpr C2DSize() : width(0), height(0) {}
    constexpr C2DSize(int32_t w, int32_t h) : width(w), height(h) {}

    constexpr bool operator==(const C2DSize& o) const { return width == o.width && height == o.height; }
    constexpr bool operator!=(const C2DSize& o) const { return !(*this == o); }

    int32_t width;
    int32_t height;
};

// A point with float coordinates, as the anti-aliased drawing takes it.
using C2DFloatPoint = Orvel::Core::C2DFloatPoint;

// How a text is laid out in its rectangle when drawn or measured.
class CTextFormat
{
public:
    // Bits of 'flags'.
    static constexpr uint32_t kSingleLine = 1u;
    static constexpr uint32_t kWordBreak = 2u;

    constexpr CTextFormat()
        : flags(0), vertical(Orvel::Core::Align::eTop), horizontal(Orvel::Core::Align::eLeft)
    {
    }
    constexpr CTextFormat(uint32_t f, Orvel::Core::Align::EVAlign v, Orvel::Core::Align::EHAlign h)
        : flags(f), vertical(v), horizontal(h)
    {
    }

    constexpr bool operator==(const CTextFormat& o) const
    {
        return flags == o.flags && vertical == o.vertical && horizontal == o.horizontal;
    }
    constexpr bool operator!=(const CTextFormat& o) const { return !(*this == o); }

    uint32_t flags;
    Orvel::Core::Align::EVAlign vertical;
    Orvel::Core::Align::EHAlign horizontal;
};

// Truncation toward zero that stays defined for every float: NaN gives 0 and
// values beyond the int32 range saturate.
inline int32_t TruncateToInt32(float x)
{
    if (!(x == x))
        return 0;
    if (x >= 2147483647.0f)
        return INT32_MAX;
    if (x <= -2147483648.0f)
        return INT32_MIN;
    return static_cast<int32_t>(x);
}

} // namespace Orvel::Graphics
