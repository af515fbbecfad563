#include <cstdint>
#include <cstring>
#include <new>

#include "Orvel/Graphics/BitmapSurface_win32.h"
#include "Orvel/Graphics/DIBIterators.h"
#include "Orvel/Graphics/DIBSurface_win32.h"

namespace Orvel::Graphics
{

namespace
{

bool HasMasks(const DIBSECTION& section, DWORD red, DWORD green, DWORD blue)
{
    if (section.dsBmih.biCompression == BI_RGB)
        return true;
    return section.dsBmih.biCompression == BI_BITFIELDS && section.dsBitfields[0] == red &&
           section.dsBitfields[1] == green && section.dsBitfields[2] == blue;
}

bool HasGreyPalette(HDC dc)
{
    RGBQUAD table[256] = {};
    if (GetDIBColorTable(dc, 0, 256, table) != 256)
        return false;
    for (int i = 0; i < 256; ++i)
    {
        if (table[i].rgbRed != i || table[i].rgbGreen != i || table[i].rgbBlue != i)
            return false;
    }
    return true;
}

// Whether row 0 of the section lies last in its memory. GDI reports the
// height of a top-down section as positive too, so a pixel written through
// the DC shows where the rows lie: at device (0, 0), whatever origin and clip
// the DC has (both are put back, and so is the pixel).
bool IsBottomUp(HDC dc, const DIBSECTION& section)
{
    if (section.dsBmih.biHeight < 0)
        return false;
    const int32_t height = section.dsBm.bmHeight;
    if (height < 2)
        return true;
    const size_t bytes = size_t(section.dsBm.bmBitsPixel / 8);
    auto* first = static_cast<uint8_t*>(section.dsBm.bmBits);
    uint8_t* last = first + size_t(height - 1) * size_t(section.dsBm.bmWidthBytes);
    uint8_t savedFirst[4] = {};
    uint8_t savedLast[4] = {};
    GdiFlush();
    std::memcpy(savedFirst, first, bytes);
    std::memcpy(savedLast, last, bytes);
    std::memset(first, 0, bytes);
    std::memset(last, 0, bytes);
    const int state = SaveDC(dc);
    SelectClipRgn(dc, nullptr);
    SetViewportOrgEx(dc, 0, 0, nullptr);
    SetWindowOrgEx(dc, 0, 0, nullptr);
    SetPixelV(dc, 0, 0, RGB(255, 255, 255));
    GdiFlush();
    if (state != 0)
        RestoreDC(dc, state);
    bool lastWritten = false;
    for (size_t i = 0; i < bytes; ++i)
        lastWritten = lastWritten || last[i] != 0;
    std::memcpy(first, savedFirst, bytes);
    std::memcpy(last, savedLast, bytes);
    return lastWritten;
}

// Whether the software rasterizer and the pixel access read and write the
// section as it is laid out: bottom-up rows, X1R5G5B5 at 16 bits, X8R8G8B8
// at 32 bits, a grey ramp as the palette at 8 bits.
bool IsRasterizerLayout(HDC dc, const DIBSECTION& section)
{
    bool layout = false;
    switch (section.dsBm.bmBitsPixel)
    {
    case 8:
        layout = section.dsBmih.biCompression == BI_RGB && HasGreyPalette(dc);
        break;
    case 16:
        layout = HasMasks(section, 0x7C00, 0x03E0, 0x001F);
        break;
    case 24:
        layout = section.dsBmih.biCompression == BI_RGB;
        break;
    case 32:
        layout = HasMasks(section, 0xFF0000, 0x00FF00, 0x0000FF);
        break;
    default:
        break;
    }
    return layout && IsBottomUp(dc, section);
}

} // namespace

CBitmapSurface* CreateBitmapSurfaceForDC(HDC dc)
{
    HBITMAP bitmap = static_cast<HBITMAP>(GetCurrentObject(dc, OBJ_BITMAP));
    BITMAP info = {};
    if (!bitmap || GetObjectA(bitmap, sizeof(BITMAP), &info) == 0 || !info.bmBits)
        return nullptr;
    // any other layout is drawn by GDI alone
    DIBSECTION section = {};
    if (GetObjectA(bitmap, sizeof(section), &section) != sizeof(section) || !IsRasterizerLayout(dc, section))
        return new (std::nothrow) CBitmapSurface(bitmap, dc);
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
