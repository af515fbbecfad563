#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <memory>

#include "Orvel/Graphics/IRGBPixelAccess.h"

namespace Orvel::Graphics
{

class IBitmap;
class IDrawSurface;

// Pixel access through GDI on a device context it does not own. A failed read
// (outside the DC's bitmap or clip) gives white.
class CPixelAccess : public virtual IRGBPixelAccess
{
public:
    explicit CPixelAccess(HDC dc) : m_dc(dc) {}

    CRGBColor GetPixel(const Orvel::Core::C2DPoint& point) const override;
    void SetPixel(const Orvel::Core::C2DPoint& point, const CRGBColor& color) override;

protected:
    HDC m_dc;
};

// Pixel access through GDI on a draw surface of its own made on the bitmap;
// destroying it deselects the bitmap and deletes the surface's DC. Without a
// surface (the bitmap cannot be selected, for instance while another DC holds
// it) HasSurface is false, reads give white and writes do nothing.
class CSysBitmapPixelAccess : public CPixelAccess
{
public:
    explicit CSysBitmapPixelAccess(const IBitmap& bitmap);
    ~CSysBitmapPixelAccess() override;

    bool HasSurface() const { return m_surface != nullptr; }

private:
    std::unique_ptr<IDrawSurface> m_surface;
};

} // namespace Orvel::Graphics
