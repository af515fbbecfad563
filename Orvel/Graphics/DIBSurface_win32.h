#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include "Orvel/Graphics/BitmapSurface_win32.h"
#include "Orvel/Graphics/DIBIterators.h"
#include "Orvel/Graphics/DIBRasterizer.h"

namespace Orvel::Graphics
{

// The draw surface of a memory DC whose selected bitmap is a DIB section of
// the pixel format TIterator. Lines and points, plain and anti-aliased, are
// written straight into the pixel memory by a software rasterizer: lines
// include both end points, only the clip box (not the exact clip region)
// limits them and the pen style plays no part. Everything else (rectangles,
// fills, blits, text, clip, origin, saved states) is the bitmap surface's
// GDI drawing. A bitmap without pixel memory, or of another depth than the
// format, leaves the line and point slots without effect.
template <class TIterator> class TDIBSurface : public CBitmapSurface
{
public:
    // bitmap: the DIB section selected in dc.
    TDIBSurface(HBITMAP bitmap, HDC dc);

    // The GDI pen and text colour, and the rasterizer's colour.
    void SetForegroundColor(const CRGBColor& color) override;
    void DrawLineAA(const C2DFloatPoint& from, const C2DFloatPoint& to) override;
    void DrawLine(const Orvel::Core::C2DPoint& from, const Orvel::Core::C2DPoint& to) override;
    void DrawPolylineAA(const C2DFloatPoint* points, int count) override;
    void DrawPolyline(const Orvel::Core::C2DPoint* points, int count) override;
    void DrawPointAA(const C2DFloatPoint& point) override;
    void DrawPoint(const Orvel::Core::C2DPoint& point) override;
    void DrawPointsAA(const C2DFloatPoint* points, int count) override;
    void DrawPoints(const Orvel::Core::C2DPoint* points, int count) override;
    // The rasterizer's colour becomes that of the pen the DC holds after the
    // restore (black without one).
    void RestoreState() override;
    // Forgets the pixel memory, then gives the DC away.
    HDC DetachDC() override;

private:
    // Takes the DC's origin and clip box; false without pixel memory.
    bool Synchronise();

    TDIBRasterizer<TIterator> m_raster;
};

using CDIB32Surface = TDIBSurface<CDIB32BGRIterator>;
using CDIB24Surface = TDIBSurface<CDIB24BGRIterator>;
using CDIB16Surface = TDIBSurface<CDIB16BGRIterator>;
using CDIB8Surface = TDIBSurface<CDIB8MonoIterator>;

extern template class TDIBSurface<CDIB32BGRIterator>;
extern template class TDIBSurface<CDIB24BGRIterator>;
extern template class TDIBSurface<CDIB16BGRIterator>;
extern template class TDIBSurface<CDIB8MonoIterator>;

} // namespace Orvel::Graphics
