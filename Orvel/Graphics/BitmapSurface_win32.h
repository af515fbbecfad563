#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <memory>

#include "Orvel/Graphics/Bitmap_win32.h"
#include "Orvel/Graphics/DrawSurface_win32.h"

namespace Orvel::Graphics
{

// A draw surface on a memory DC with a bitmap selected, which it offers as an
// IBitmap. It owns the DC, never the bitmap: at destruction the recorded
// previous bitmap is selected back, then the DC is deleted; the bitmap
// survives. It must not outlive the bitmap.
class CBitmapSurface : public CDrawSurface
{
public:
    // bitmap: the bitmap selected in dc.
    CBitmapSurface(HBITMAP bitmap, HDC dc);
    CBitmapSurface(const CBitmapSurface&) = delete;
    CBitmapSurface& operator=(const CBitmapSurface&) = delete;
    ~CBitmapSurface() override;

    const IBitmap* GetBitmap() const override;
    IBitmap* GetBitmap() override;

    // What was selected in the DC before the bitmap, recorded by whoever
    // selected it; null when nobody recorded one.
    void SetPreviousBitmap(HGDIOBJ previous) { m_previousBitmap = previous; }
    HGDIOBJ GetPreviousBitmap() const { return m_previousBitmap; }

private:
    HGDIOBJ m_previousBitmap = nullptr;
    std::unique_ptr<CBitmapAdapter> m_bitmap;
};

// The surface for a memory DC whose selected bitmap is a DIB section: a DIB
// surface of the bitmap's depth for 8, 16, 24 and 32 bits, a CBitmapSurface
// for other depths. Null when the DC's bitmap has no pixel memory (a
// device-dependent bitmap, or not a memory DC) or on allocation failure. On
// success the caller owns the surface and the surface owns the DC.
CBitmapSurface* CreateBitmapSurfaceForDC(HDC dc);
IDrawSurface* CreateDrawSurfaceForDC(HDC dc);

} // namespace Orvel::Graphics
