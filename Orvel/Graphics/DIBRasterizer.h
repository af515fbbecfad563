#pragma once

#include <cstdint>

#include "Orvel/Core/2DPoint.h"
#include "Orvel/Core/2DRectangle.h"
#include "Orvel/Graphics/AntiAliasing.h"
#include "Orvel/Graphics/DIBIterators.h"
#include "Orvel/Graphics/GraphicsTypes.h"

namespace Orvel::Graphics
{

// Draws plain and anti-aliased points and lines straight into the bottom-up
// pixel memory of a DIB of one pixel format (TIterator, DIBIterators.h).
//
// Coordinates handed to the drawing calls are logical: the origin moves them
// to device pixels. The clip box, in device pixels, limits what is written:
// inclusive for plain pixels and lines, strict for anti-aliased points (their
// outermost clip rows and columns are never written). The clip is also kept
// inside the bitmap, so nothing is ever written outside the pixel memory.
// Without pixel memory every drawing call does nothing; so do calls with
// coordinates that are not finite.
template <class TIterator> class TDIBRasterizer
{
public:
    using TNative = typename TIterator::TNative;

    TDIBRasterizer() = default;

    // Pixel memory of width x height pixels, not owned; null (or a size below
    // 1 x 1) disables drawing.
    void Attach(void* bits, int32_t width, int32_t height);
    // Forgets the pixel memory.
    void Detach() { Attach(nullptr, 0, 0); }
    bool HasPixels() const { return m_bits != nullptr; }

    // The drawing colour; black at construction.
    void SetColor(const CRGBColor& color);
    const CRGBColor& GetColor() const { return m_color; }

    // The origin and the clip box (device pixels) that apply to the next
    // drawing calls. Both start at zero.
    void SetDeviceState(const Orvel::Core::C2DPoint& origin, const Orvel::Core::C2DRectangle& clip);

    // One pixel in the colour.
    void DrawPoint(const Orvel::Core::C2DPoint& point);
    void DrawPoints(const Orvel::Core::C2DPoint* points, int count);
    // Both end points included.
    void DrawLine(const Orvel::Core::C2DPoint& from, const Orvel::Core::C2DPoint& to);
    // A line for every pair (i - 1, i); shared vertices are written twice.
    void DrawPolyline(const Orvel::Core::C2DPoint* points, int count);

    // Spreads the colour over the four pixels around the point; a point at
    // whole coordinates (x, y) covers pixel (x + 1, y + 1) fully.
    void DrawPointAA(const C2DFloatPoint& point);
    void DrawPointsAA(const C2DFloatPoint* points, int count);
    void DrawLineAA(const C2DFloatPoint& from, const C2DFloatPoint& to);
    void DrawPolylineAA(const C2DFloatPoint* points, int count);

private:
    uint8_t* PixelAt(int64_t x, int64_t y) const;
    void SetPixel(int64_t x, int64_t y) const;
    void BlendPixel(int64_t x, int64_t y, uint8_t weight) const;
    // What the anti-aliased plotting writes through.
    struct CPlotter
    {
        const TDIBRasterizer& raster;
        void Blend(int x, int y, uint8_t weight) const { raster.BlendPixel(x, y, weight); }
        void Put(int x, int y) const { raster.SetPixel(x, y); }
    };
    CAABounds Bounds() const { return CAABounds{m_left, m_top, m_right, m_bottom}; }
    void DeviceLine(int64_t x1, int64_t y1, int64_t x2, int64_t y2);
    void DeviceLineAA(float x1, float y1, float x2, float y2);

    uint8_t* m_bits = nullptr;
    int32_t m_width = 0;
    int32_t m_height = 0;
    CRGBColor m_color;
    TNative m_native = TIterator::ToNative(CRGBColor());
    Orvel::Core::C2DPoint m_origin;
    float m_originX = 0.0f;
    float m_originY = 0.0f;
    Orvel::Core::C2DRectangle m_clip; // in device pixels, inside the bitmap
    float m_left = 0.0f;
    float m_right = -1.0f;
    float m_top = 0.0f;
    float m_bottom = -1.0f;
};

extern template class TDIBRasterizer<CDIB32BGRIterator>;
extern template class TDIBRasterizer<CDIB24BGRIterator>;
extern template class TDIBRasterizer<CDIB16BGRIterator>;
extern template class TDIBRasterizer<CDIB8MonoIterator>;

} // namespace Orvel::Graphics
