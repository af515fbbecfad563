#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <cstdint>

#include "Orvel/Core/2DPoint.h"
#include "Orvel/Core/2DRectangle.h"
#include "Orvel/Graphics/GraphicsTypes.h"

namespace Orvel::Graphics
{

class IImage;
class IBitmap;
class IOffscreen;
class IFont;

// The drawing target of the user interface. Coordinates are logical: the
// origin (OffsetOrigin) shifts them, the clip rectangle narrows what is drawn.
// Nothing reports failure. The surface does not own the images, bitmaps,
// off-screens, fonts or surfaces handed to it.
class IDrawSurface
{
public:
    // The device context (null when the surface has none).
    virtual HDC GetDC() const = 0;

    // Pen colour and text colour.
    virtual void SetForegroundColor(const CRGBColor& color) = 0;
    // 0 solid, 1 dash, 2 dot, 3 dash-dot, 4 dash-dot-dot.
    virtual void SetPenStyle(int style) = 0;
    virtual void DrawLineAA(const C2DFloatPoint& from, const C2DFloatPoint& to) = 0;
    // Leaves out the end pixel.
    virtual void DrawLine(const Orvel::Core::C2DPoint& from, const Orvel::Core::C2DPoint& to) = 0;
    virtual void DrawPolylineAA(const C2DFloatPoint* points, int count) = 0;
    virtual void DrawPolyline(const Orvel::Core::C2DPoint* points, int count) = 0;
    virtual void DrawPointAA(const C2DFloatPoint& point) = 0;
    virtual void DrawPoint(const Orvel::Core::C2DPoint& point) = 0;
    virtual void DrawPointsAA(const C2DFloatPoint* points, int count) = 0;
    virtual void DrawPoints(const Orvel::Core::C2DPoint* points, int count) = 0;
    // Outline with the pen; the inside stays untouched.
    virtual void DrawRectangle(const Orvel::Core::C2DRectangle& rectangle) = 0;

    // Fill colour of FillRectangle and background colour of opaque text.
    virtual void SetBackgroundColor(const CRGBColor& color) = 0;
    virtual void FillRectangle(const Orvel::Core::C2DRectangle& rectangle) = 0;

    virtual void DrawImage(const IImage& image, const Orvel::Core::C2DPoint& source,
                           const Orvel::Core::C2DPoint& destination, const C2DSize& size) = 0;
    // A 32-bit source is read as premultiplied BGRA.
    virtual void DrawImageAlpha(const IImage& image, const Orvel::Core::C2DPoint& source,
                                const Orvel::Core::C2DPoint& destination, const C2DSize& size,
                                uint8_t opacity) = 0;
    virtual void DrawImageStretched(const IImage& image, const Orvel::Core::C2DRectangle& source,
                                    const Orvel::Core::C2DRectangle& destination) = 0;
    virtual void DrawBitmap(const IBitmap& bitmap, const Orvel::Core::C2DPoint& source,
                            const Orvel::Core::C2DPoint& destination, const C2DSize& size) = 0;
    virtual void DrawBitmapAlpha(const IBitmap& bitmap, const Orvel::Core::C2DPoint& source,
                                 const Orvel::Core::C2DPoint& destination, const C2DSize& size,
                                 uint8_t opacity) = 0;
    virtual void DrawBitmapStretched(const IBitmap& bitmap, const Orvel::Core::C2DRectangle& source,
                                     const Orvel::Core::C2DRectangle& destination) = 0;
    virtual void DrawOffscreen(const IOffscreen& offscreen, const Orvel::Core::C2DPoint& destination) = 0;
    virtual void DrawOffscreenAlpha(const IOffscreen& offscreen, const Orvel::Core::C2DPoint& destination,
                                    uint8_t opacity) = 0;
    virtual void DrawOffscreenStretched(const IOffscreen& offscreen,
                                        const Orvel::Core::C2DRectangle& destination) = 0;
    // Copies straight from the other surface's device context.
    virtual void CopySurface(const IDrawSurface& from, const Orvel::Core::C2DPoint& source,
                             const Orvel::Core::C2DPoint& destination, const C2DSize& size) = 0;

    // A null text draws nothing.
    virtual void DrawTextAt(const char* text, const Orvel::Core::C2DPoint& point) = 0;
    virtual void DrawTextInRect(const char* text, const Orvel::Core::C2DRectangle& rectangle,
                                const CTextFormat& format) = 0;
    // Selects the font; RestoreState brings the previous one back.
    virtual void SetFont(const IFont& font) = 0;
    virtual void SetTransparentBackground(bool transparent) = 0;
    // Measures with the font currently selected; a null text measures (0, 0).
    virtual C2DSize GetTextExtent(const char* text) = 0;
    virtual C2DSize GetTextExtent(const char* text, const CTextFormat& format, int width) = 0;

    // Moves the origin by delta; offsets add up.
    virtual void OffsetOrigin(const Orvel::Core::C2DPoint& delta) = 0;
    virtual Orvel::Core::C2DPoint GetOrigin() const = 0;
    // The clip box in logical coordinates.
    virtual Orvel::Core::C2DRectangle GetClipRect() const = 0;
    virtual void IntersectClipRect(const Orvel::Core::C2DRectangle& rectangle) = 0;
    // Saves origin, clip, font, pen, colours and background mode; saves nest.
    virtual void SaveState() = 0;
    // Restores the latest unmatched SaveState.
    virtual void RestoreState() = 0;

    // The bitmap the surface draws into, null when it has none.
    virtual const IBitmap* GetBitmap() const = 0;
    virtual IBitmap* GetBitmap() = 0;

    virtual ~IDrawSurface() {}
};

// A surface on a device context handed in by its creator, who can take the
// device context back.
class IAdaptedDrawSurface : public virtual IDrawSurface
{
public:
    // Returns the device context and leaves the surface without one; the
    // context is neither deleted nor released and belongs to the caller.
    virtual HDC DetachDC() = 0;

    virtual ~IAdaptedDrawSurface() {}
};

} // namespace Orvel::Graphics
