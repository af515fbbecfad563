#pragma once

#include <cstdint>

#include "Orvel/Core/2DPoint.h"
#include "Orvel/Graphics/DIBIterators.h"
#include "Orvel/Graphics/GraphicsTypes.h"
#include "Orvel/Graphics/IRGBPixelAccess.h"

namespace Orvel::Graphics
{

// Direct pixel access on the memory of a bottom-up DIB section of the format
// TIterator: point (x, y), moved by the origin offset, lies in row
// height - 1 - y. The memory is not owned and stays valid while its bitmap
// lives and is not resized. No bounds test is made.
template <class TIterator> class TDIBPixelAccess : public virtual IRGBPixelAccess
{
public:
    // stride: the length of one stored row in bytes.
    TDIBPixelAccess(void* bits, int32_t width, int32_t height, int64_t stride)
        : m_bits(static_cast<uint8_t*>(bits)), m_width(width), m_height(height), m_stride(stride)
    {
    }
    // With the row length of the format for the width.
    TDIBPixelAccess(void* bits, int32_t width, int32_t height)
        : TDIBPixelAccess(bits, width, height, TIterator::RowBytes(width))
    {
    }

    CRGBColor GetPixel(const Orvel::Core::C2DPoint& point) const override
    {
        return TIterator::ToColor(TIterator::Read(Address(point)));
    }
    void SetPixel(const Orvel::Core::C2DPoint& point, const CRGBColor& color) override
    {
        TIterator::Write(Address(point), TIterator::ToNative(color));
    }

    // Added to every point; (0, 0) as created.
    void SetOrigin(const Orvel::Core::C2DPoint& origin) { m_origin = origin; }
    const Orvel::Core::C2DPoint& GetOrigin() const { return m_origin; }
    int32_t GetWidth() const { return m_width; }
    int32_t GetHeight() const { return m_height; }
    int64_t GetStride() const { return m_stride; }

private:
    uint8_t* Address(const Orvel::Core::C2DPoint& point) const
    {
        const int64_t x = int64_t(point.x) + m_origin.x;
        const int64_t y = int64_t(point.y) + m_origin.y;
        return m_bits + (int64_t(m_height) - 1 - y) * m_stride + x * TIterator::kBytesPerPixel;
    }

    uint8_t* m_bits;
    int32_t m_width;
    int32_t m_height;
    int64_t m_stride;
    Orvel::Core::C2DPoint m_origin;
};

} // namespace Orvel::Graphics
