/*
 * Reads and writes single pixels through a DC, either one given by the caller or that of a surface
 * made on a bitmap.
 */
#include "Orvel/Graphics/PixelAccess_win32.h"

#include "Orvel/Graphics/IBitmap_win32.h"
#include "Orvel/Graphics/IDrawSurface_win32.h"

namespace Orvel::Graphics
{

CRGBColor CPixelAccess::GetPixel(const Orvel::Core::C2DPoint& point) const
{
    return CRGBColor::FromColorRef(uint32_t(::GetPixel(m_dc, point.x, point.y)));
}

void CPixelAccess::SetPixel(const Orvel::Core::C2DPoint& point, const CRGBColor& color)
{
    ::SetPixel(m_dc, point.x, point.y, COLORREF(color.ToColorRef()));
}

CSysBitmapPixelAccess::CSysBitmapPixelAccess(const IBitmap& bitmap)
    : CPixelAccess(nullptr), m_surface(bitmap.CreateDrawSurface(nullptr))
{
    // The base is built before m_surface, so it starts with a null DC and gets the real one here.
    if (m_surface)
        m_dc = m_surface->GetDC();
}

CSysBitmapPixelAccess::~CSysBitmapPixelAccess() = default;

} // namespace Orvel::Graphics
