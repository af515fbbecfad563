#include "Orvel/Graphics/DIBSurface_win32.h"

namespace Orvel::Graphics
{

template <class TIterator>
TDIBSurface<TIterator>::TDIBSurface(HBITMAP bitmap, HDC dc) : CBitmapSurface(bitmap, dc)
{
    BITMAP info{};
    if (bitmap && ::GetObject(bitmap, sizeof(info), &info) == int(sizeof(info)) &&
        info.bmBitsPixel == TIterator::kBitsPerPixel)
    {
        m_raster.Attach(info.bmBits, info.bmWidth, info.bmHeight);
    }
}

template <class TIterator> bool TDIBSurface<TIterator>::Synchronise()
{
    if (!m_raster.HasPixels())
    {
        return false;
    }
    const Orvel::Core::C2DPoint origin = GetOrigin();
    Orvel::Core::C2DRectangle clip = GetClipRect();
    clip.x = int32_t(int64_t(clip.x) + origin.x);
    clip.y = int32_t(int64_t(clip.y) + origin.y);
    m_raster.SetDeviceState(origin, clip);
    // GDI may still hold drawing of this DC in its batch: it lands before the
    // raster writes the pixel memory directly
    ::GdiFlush();
    return true;
}

template <class TIterator> void TDIBSurface<TIterator>::SetForegroundColor(const CRGBColor& color)
{
    CBitmapSurface::SetForegroundColor(color);
    m_raster.SetColor(color);
}

template <class TIterator>
void TDIBSurface<TIterator>::DrawLineAA(const C2DFloatPoint& from, const C2DFloatPoint& to)
{
    if (Synchronise())
    {
        m_raster.DrawLineAA(from, to);
    }
}

template <class TIterator>
void TDIBSurface<TIterator>::DrawLine(const Orvel::Core::C2DPoint& from, const Orvel::Core::C2DPoint& to)
{
    if (Synchronise())
    {
        m_raster.DrawLine(from, to);
    }
}

template <class TIterator> void TDIBSurface<TIterator>::DrawPolylineAA(const C2DFloatPoint* points, int count)
{
    if (Synchronise())
    {
        m_raster.DrawPolylineAA(points, count);
    }
}

template <class TIterator>
void TDIBSurface<TIterator>::DrawPolyline(const Orvel::Core::C2DPoint* points, int count)
{
    if (Synchronise())
    {
        m_raster.DrawPolyline(points, count);
    }
}

template <class TIterator> void TDIBSurface<TIterator>::DrawPointAA(const C2DFloatPoint& point)
{
    if (Synchronise())
    {
        m_raster.DrawPointAA(point);
    }
}

template <class TIterator> void TDIBSurface<TIterator>::DrawPoint(const Orvel::Core::C2DPoint& point)
{
    if (Synchronise())
    {
        m_raster.DrawPoint(point);
    }
}

template <class TIterator> void TDIBSurface<TIterator>::DrawPointsAA(const C2DFloatPoint* points, int count)
{
    if (Synchronise())
    {
        m_raster.DrawPointsAA(points, count);
    }
}

template <class TIterator>
void TDIBSurface<TIterator>::DrawPoints(const Orvel::Core::C2DPoint* points, int count)
{
    if (Synchronise())
    {
        m_raster.DrawPoints(points, count);
    }
}

template <class TIterator> void TDIBSurface<TIterator>::RestoreState()
{
    CBitmapSurface::RestoreState();
    m_raster.SetColor(GetForegroundColor());
}

template <class TIterator> HDC TDIBSurface<TIterator>::DetachDC()
{
    m_raster.Detach();
    return CBitmapSurface::DetachDC();
}

template class TDIBSurface<CDIB32BGRIterator>;
template class TDIBSurface<CDIB24BGRIterator>;
template class TDIBSurface<CDIB16BGRIterator>;
template class TDIBSurface<CDIB8MonoIterator>;

} // namespace Orvel::Graphics
