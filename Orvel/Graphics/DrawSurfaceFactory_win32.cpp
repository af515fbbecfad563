#include <new>

#include "Orvel/Graphics/BitmapSurface_win32.h"
#include "Orvel/Graphics/DIBIterators.h"
#include "Orvel/Graphics/DIBSurface_win32.h"

namespace Orvel::Graphics
{

CBitmapSurface* CreateBitmapSurfaceForDC(HDC dc)
{
    HBITMAP bitmap = static_cast<HBITMAP>(GetCurrentObject(dc, OBJ_BITMAP));
    BITMAP info = {};
    if (!bitmap || GetObjectA(bitmap, sizeof(BITMAP), &info) == 0 || !info.bmBits)
        return nullptr;
    switch (info.bmBitsPixel)
    {
    case 8:
        return new (std::nothrow) TDIBSurface<CDIB8MonoIterator>(bitmap, dc);
    case 16:
        return new (std::nothrow) TDIBSurface<CDIB16BGRIterator>(bitmap, dc);
    case 24:
        return new (std::nothrow) TDIBSurface<CDIB24BGRIterator>(bitmap, dc);
    case 32:
        return new (std::nothrow) TDIBSurface<CDIB32BGRIterator>(bitmap, dc);
    default:
        return new (std::nothrow) CBitmapSurface(bitmap, dc);
    }
}

IDrawSurface* CreateDrawSurfaceForDC(HDC dc)
{
    return CreateBitmapSurfaceForDC(dc);
}

} // namespace Orvel::Graphics
