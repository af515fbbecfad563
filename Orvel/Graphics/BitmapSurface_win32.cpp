#include "Orvel/Graphics/BitmapSurface_win32.h"

#include <new>

namespace Orvel::Graphics
{

CBitmapSurface::CBitmapSurface(HBITMAP bitmap, HDC dc)
    : CDrawSurface(nullptr), m_bitmap(new (std::nothrow) CBitmapAdapter(bitmap))
{
    AttachDC(dc);
}

CBitmapSurface::~CBitmapSurface()
{
    // The bitmap belongs to somebody else: the adapter must not delete it.
    if (m_bitmap)
        m_bitmap->Detach();
    if (m_previousBitmap && GetDC())
        SelectObject(GetDC(), m_previousBitmap);
    m_bitmap.reset();
}

const IBitmap* CBitmapSurface::GetBitmap() const
{
    return m_bitmap.get();
}

IBitmap* CBitmapSurface::GetBitmap()
{
    return m_bitmap.get();
}

} // namespace Orvel::Graphics
