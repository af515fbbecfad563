#include "Orvel/Graphics/DrawSurface_win32.h"

#include <algorithm>
#include <climits>
#include <cstring>

#include "Orvel/Graphics/Bitmap_win32.h"
#include "Orvel/Graphics/IBitmap_win32.h"
#include "Orvel/Graphics/IFont_win32.h"
#include "Orvel/Graphics/IImage_win32.h"
#include "Orvel/Graphics/IOffscreen_win32.h"
#include "Orvel/Graphics/ImageGeometry.h"
#include "Orvel/Graphics/TextPlacement.h"

namespace Orvel::Graphics
{

namespace
{

// x + d without overflow: huge sizes from skins end at the int range.
int32_t SaturatedAdd(int32_t x, int32_t d)
{
    const int64_t sum = int64_t(x) + int64_t(d);
    return sum > INT32_MAX ? INT32_MAX : sum < INT32_MIN ? INT32_MIN : int32_t(sum);
}

RECT ToRect(const Orvel::Core::C2DRectangle& r)
{
    return RECT{r.x, r.y, SaturatedAdd(r.x, r.width), SaturatedAdd(r.y, r.height)};
}

// GDI takes text lengths as int.
int TextLength(const char* text)
{
    const size_t length = std::strlen(text);
    return length > size_t(INT_MAX) ? INT_MAX : int(length);
}

C2DSize UnrotatedExtent(HDC dc, const char* text)
{
    SIZE size{0, 0};
    if (text)
    {
        ::GetTextExtentPoint32A(dc, text, TextLength(text), &size);
    }
    return C2DSize(size.cx, size.cy);
}

uint32_t BitsPerPixelOf(HBITMAP bitmap)
{
    BITMAP info{};
    return ::GetObjectA(bitmap, sizeof(BITMAP), &info) != 0 ? info.bmBitsPixel : 0;
}

// A memory DC compatible with dc holding source while it lives.
class CSourceDC
{
public:
    CSourceDC(HDC dc, HBITMAP source) : m_dc(::CreateCompatibleDC(dc))
    {
        if (m_dc)
        {
            m_previous = ::SelectObject(m_dc, source);
        }
    }
    ~CSourceDC()
    {
        if (m_dc)
        {
            if (m_previous)
            {
                ::SelectObject(m_dc, m_previous);
            }
            ::DeleteDC(m_dc);
        }
    }
    CSourceDC(const CSourceDC&) = delete;
    CSourceDC& operator=(const CSourceDC&) = delete;

    // Null when no memory DC could be made or the bitmap could not be selected.
    HDC Get() const { return m_previous ? m_dc : nullptr; }

private:
    HDC m_dc;
    HGDIOBJ m_previous = nullptr;
};

// Whether every pixel of the area of a 32-bit DIB section has alpha 255.
// Sources of another depth, or without readable bits, have no alpha channel:
// opaque.
bool IsOpaqueSource(HBITMAP source, const Orvel::Core::C2DRectangle& from)
{
    DIBSECTION section{};
    if (::GetObjectA(source, sizeof(section), &section) != sizeof(section))
    {
        return BitsPerPixelOf(source) != 32;
    }
    if (section.dsBm.bmBitsPixel != 32)
    {
        return true;
    }
    if (!section.dsBm.bmBits)
    {
        return false;
    }
    const int64_t width = section.dsBm.bmWidth;
    const int64_t height = section.dsBm.bmHeight;
    const int64_t x0 = std::max<int64_t>(0, std::min<int64_t>(from.x, int64_t(from.x) + from.width));
    const int64_t x1 = std::min<int64_t>(width, std::max<int64_t>(from.x, int64_t(from.x) + from.width));
    const int64_t y0 = std::max<int64_t>(0, std::min<int64_t>(from.y, int64_t(from.y) + from.height));
    const int64_t y1 = std::min<int64_t>(height, std::max<int64_t>(from.y, int64_t(from.y) + from.height));
    const bool bottomUp = section.dsBmih.biHeight > 0;
    ::GdiFlush();
    for (int64_t y = y0; y < y1; ++y)
    {
        const auto* row = static_cast<const uint8_t*>(section.dsBm.bmBits) +
                          size_t(bottomUp ? height - 1 - y : y) * size_t(section.dsBm.bmWidthBytes);
        for (int64_t x = x0; x < x1; ++x)
        {
            if (row[size_t(x) * 4 + 3] != 0xFF)
            {
                return false;
            }
        }
    }
    return true;
}

// HALFTONE stretching, and copying from a source below 32 bits, write alpha 0
// into a 32-bit target: after an opaque source is drawn, the pixels it covered
// (inside the clip box) are made opaque again.
void MakeAreaOpaque(HDC dc, const Orvel::Core::C2DRectangle& to)
{
    DIBSECTION section{};
    HGDIOBJ target = ::GetCurrentObject(dc, OBJ_BITMAP);
    if (!target || ::GetObjectA(target, sizeof(section), &section) != sizeof(section) ||
        section.dsBm.bmBitsPixel != 32 || !section.dsBm.bmBits)
    {
        return;
    }
    RECT area = ToRect(to);
    if (area.left > area.right)
    {
        std::swap(area.left, area.right);
    }
    if (area.top > area.bottom)
    {
        std::swap(area.top, area.bottom);
    }
    RECT clip{};
    if (::GetClipBox(dc, &clip) == ERROR || !::IntersectRect(&area, &area, &clip))
    {
        return;
    }
    POINT corners[2] = {{area.left, area.top}, {area.right, area.bottom}};
    if (!::LPtoDP(dc, corners, 2))
    {
        return;
    }
    const int64_t width = section.dsBm.bmWidth;
    const int64_t height = section.dsBm.bmHeight;
    const int64_t x0 = std::max<int64_t>(0, std::min(corners[0].x, corners[1].x));
    const int64_t x1 = std::min<int64_t>(width, std::max(corners[0].x, corners[1].x));
    const int64_t y0 = std::max<int64_t>(0, std::min(corners[0].y, corners[1].y));
    const int64_t y1 = std::min<int64_t>(height, std::max(corners[0].y, corners[1].y));
    const bool bottomUp = section.dsBmih.biHeight > 0;
    ::GdiFlush();
    for (int64_t y = y0; y < y1; ++y)
    {
        auto* row = static_cast<uint8_t*>(section.dsBm.bmBits) +
                    size_t(bottomUp ? height - 1 - y : y) * size_t(section.dsBm.bmWidthBytes);
        for (int64_t x = x0; x < x1; ++x)
        {
            row[size_t(x) * 4 + 3] = 0xFF;
        }
    }
}

} // namespace

// Whether row 0 of the 32-bit bitmap selected into 'dc' lies last in its
// memory. GDI may report the height of a top-down section as positive, so a
// pixel written through the DC (outside its clip, origin and offset) shows
// where the rows lie; when the probe shows nothing, bottom-up.
bool IsBottomUpTarget(HDC dc, void* bits, const C2DSize& size)
{
    DIBSECTION section{};
    HGDIOBJ target = ::GetCurrentObject(dc, OBJ_BITMAP);
    if (target && ::GetObjectA(target, sizeof(section), &section) == sizeof(section) &&
        section.dsBmih.biHeight < 0)
    {
        return false;
    }
    if (size.height < 2 || size.width < 1)
    {
        return true;
    }
    auto* first = static_cast<uint8_t*>(bits);
    uint8_t* last = first + size_t(size.height - 1) * size_t(size.width) * 4;
    uint32_t savedFirst = 0;
    uint32_t savedLast = 0;
    const uint32_t zero = 0;
    ::GdiFlush();
    std::memcpy(&savedFirst, first, 4);
    std::memcpy(&savedLast, last, 4);
    std::memcpy(first, &zero, 4);
    std::memcpy(last, &zero, 4);
    const int state = ::SaveDC(dc);
    ::SelectClipRgn(dc, nullptr);
    ::SetViewportOrgEx(dc, 0, 0, nullptr);
    ::SetWindowOrgEx(dc, 0, 0, nullptr);
    ::SetPixelV(dc, 0, 0, RGB(255, 255, 255));
    ::GdiFlush();
    if (state != 0)
    {
        ::RestoreDC(dc, state);
    }
    uint32_t firstPixel = 0;
    uint32_t lastPixel = 0;
    std::memcpy(&firstPixel, first, 4);
    std::memcpy(&lastPixel, last, 4);
    std::memcpy(first, &savedFirst, 4);
    std::memcpy(last, &savedLast, 4);
    return !((firstPixel & 0x00FFFFFFu) != 0 && (lastPixel & 0x00FFFFFFu) == 0);
}

// Draws text on a 32-bit bitmap so that its alpha channel stays usable: the
// text goes into a copy of the pixels under it (the colour layer) and, white,
// into a black layer (the mask); the two are composed into the bitmap.
class CDrawSurface::CAlphaTextRenderer
{
public:
    CAlphaTextRenderer(CDrawSurface& target, IBitmap& bitmap)
        : m_target(target), m_bitmap(bitmap), m_colourLayer(C2DSize(0, 0), 32), m_maskLayer(C2DSize(0, 0), 24)
    {
    }
    CAlphaTextRenderer(const CAlphaTextRenderer&) = delete;
    CAlphaTextRenderer& operator=(const CAlphaTextRenderer&) = delete;
    ~CAlphaTextRenderer() { EndLayers(); }

    // Makes both layers for the text box (logical coordinates); false when the
    // box lies outside the bitmap or the layers cannot be made.
    bool Begin(const Orvel::Core::C2DRectangle& box);
    HDC GetColourDC() const { return m_colourSurface->GetDC(); }
    HDC GetMaskDC() const { return m_maskSurface->GetDC(); }
    // Drops the layer surfaces and writes the text into the bitmap.
    void Compose();

private:
    void EndLayers();

    CDrawSurface& m_target;
    IBitmap& m_bitmap;
    // the box's top-left corner in device pixels (wide: logical position plus origin)
    int64_t m_deviceX = 0;
    int64_t m_deviceY = 0;
    C2DSize m_bitmapSize;
    bool m_bottomUp = true;
    C2DSize m_layerSize;
    CDIBBitmap m_colourLayer;
    CDIBBitmap m_maskLayer;
    std::unique_ptr<IDrawSurface> m_colourSurface;
    std::unique_ptr<IDrawSurface> m_maskSurface;
    HRGN m_region = nullptr;
    HGDIOBJ m_colourFont = nullptr;
    HGDIOBJ m_maskFont = nullptr;
};

bool CDrawSurface::CAlphaTextRenderer::Begin(const Orvel::Core::C2DRectangle& box)
{
    HDC targetDC = m_target.GetDC();
    if (!targetDC)
    {
        return false;
    }
    const Orvel::Core::C2DPoint origin = m_target.GetOrigin();
    m_deviceX = int64_t(box.x) + origin.x;
    m_deviceY = int64_t(box.y) + origin.y;
    m_bitmapSize = m_bitmap.GetSize();
    m_layerSize = C2DSize(
        int32_t(std::min<int64_t>(box.width, std::max<int64_t>(0, m_bitmapSize.width - m_deviceX))),
        int32_t(std::min<int64_t>(box.height, std::max<int64_t>(0, m_bitmapSize.height - m_deviceY))));
    if (m_layerSize.width < 1 || m_layerSize.height < 1 || !m_bitmap.GetBits())
    {
        return false;
    }

    m_bottomUp = IsBottomUpTarget(targetDC, m_bitmap.GetBits(), m_bitmapSize);

    m_colourLayer.SetSize(m_layerSize);
    m_maskLayer.SetSize(m_layerSize);
    m_colourSurface.reset(m_colourLayer.CreateDrawSurface(&m_target));
    m_maskSurface.reset(m_maskLayer.CreateDrawSurface(&m_target));
    if (!m_colourSurface || !m_maskSurface || !m_colourSurface->GetDC() || !m_maskSurface->GetDC() ||
        !m_colourLayer.GetBits() || !m_maskLayer.GetBits())
    {
        EndLayers();
        return false;
    }
    HDC colourDC = m_colourSurface->GetDC();
    HDC maskDC = m_maskSurface->GetDC();

    HGDIOBJ font = ::GetCurrentObject(targetDC, OBJ_FONT);
    m_region = ::CreateRectRgn(0, 0, 0, 0);
    if (m_region && ::GetClipRgn(targetDC, m_region) == 1)
    {
        ::OffsetRgn(m_region, int(-m_deviceX), int(-m_deviceY));
        ::SelectClipRgn(colourDC, m_region);
    }

    ::BitBlt(colourDC, 0, 0, m_layerSize.width, m_layerSize.height, targetDC, box.x, box.y, SRCCOPY);
    ::GdiFlush();
    uint32_t* colour = static_cast<uint32_t*>(m_colourLayer.GetBits());
    const size_t count = size_t(m_layerSize.width) * size_t(m_layerSize.height);
    for (size_t i = 0; i < count; ++i)
    {
        colour[i] |= 0xFF000000u;
    }

    ::SetTextColor(colourDC, ::GetTextColor(targetDC));
    m_colourFont = ::SelectObject(colourDC, font);
    ::SetBkMode(colourDC, ::GetBkMode(targetDC));
    ::SetTextColor(maskDC, RGB(255, 255, 255));
    m_maskFont = ::SelectObject(maskDC, font);
    ::SetBkMode(maskDC, ::GetBkMode(targetDC));
    return true;
}

void CDrawSurface::CAlphaTextRenderer::EndLayers()
{
    if (m_colourSurface && m_colourFont)
    {
        ::SelectObject(m_colourSurface->GetDC(), m_colourFont);
    }
    if (m_maskSurface && m_maskFont)
    {
        ::SelectObject(m_maskSurface->GetDC(), m_maskFont);
    }
    m_colourFont = nullptr;
    m_maskFont = nullptr;
    m_colourSurface.reset();
    m_maskSurface.reset();
    if (m_region)
    {
        ::DeleteObject(m_region);
        m_region = nullptr;
    }
}

void CDrawSurface::CAlphaTextRenderer::Compose()
{
    EndLayers();
    ::GdiFlush();
    const uint8_t* colourBits = static_cast<const uint8_t*>(m_colourLayer.GetBits());
    const uint8_t* maskBits = static_cast<const uint8_t*>(m_maskLayer.GetBits());
    uint8_t* targetBits = static_cast<uint8_t*>(m_bitmap.GetBits());
    if (!colourBits || !maskBits || !targetBits)
    {
        return;
    }
    const size_t colourStride = size_t(m_layerSize.width) * 4;
    const size_t maskStride = size_t(((m_layerSize.width * 24 + 31) >> 3) & ~3);
    const size_t targetStride = size_t(m_bitmapSize.width) * 4;
    for (int64_t j = std::max<int64_t>(0, m_deviceY) - m_deviceY; j < m_layerSize.height; ++j)
    {
        const uint8_t* colourRow = colourBits + size_t(m_layerSize.height - j - 1) * colourStride;
        const uint8_t* maskRow = maskBits + size_t(m_layerSize.height - j - 1) * maskStride;
        const int64_t targetY = m_deviceY + j;
        uint8_t* targetRow =
            targetBits + size_t(m_bottomUp ? m_bitmapSize.height - targetY - 1 : targetY) * targetStride;
        for (int64_t i = std::max<int64_t>(0, m_deviceX) - m_deviceX; i < m_layerSize.width; ++i)
        {
            uint32_t colour;
            std::memcpy(&colour, colourRow + size_t(i) * 4, 4);
            const uint8_t* mask = maskRow + size_t(i) * 3;
            uint8_t* target = targetRow + size_t(m_deviceX + i) * 4;
            uint32_t targetPixel;
            std::memcpy(&targetPixel, target, 4);
            targetPixel = ComposeTextPixel(colour, uint8_t(MaskGrey(mask[2], mask[1], mask[0])), targetPixel);
            std::memcpy(target, &targetPixel, 4);
        }
    }
}

CDrawSurface::CDrawSurface(HDC dc)
{
    AttachDC(dc);
}

CDrawSurface::~CDrawSurface()
{
    AttachDC(nullptr);
}

void CDrawSurface::AttachDC(HDC dc)
{
    if (m_brush)
    {
        ::DeleteObject(m_brush);
        m_brush = nullptr;
    }
    m_pen.reset();
    if (m_dc)
    {
        if (m_window)
        {
            ::ReleaseDC(m_window, m_dc);
        }
        else
        {
            ::DeleteDC(m_dc);
        }
    }
    m_dc = dc;
    m_window = dc ? ::WindowFromDC(dc) : nullptr;
    m_savedLevel = 0;
}

HDC CDrawSurface::DetachDC()
{
    HDC dc = m_dc;
    m_dc = nullptr;
    AttachDC(nullptr);
    return dc;
}

CPen& CDrawSurface::GetPen()
{
    if (!m_pen)
    {
        m_pen = std::make_unique<CPen>(m_dc);
    }
    return *m_pen;
}

void CDrawSurface::SetForegroundColor(const CRGBColor& color)
{
    GetPen().SetColor(color);
    ::SetTextColor(m_dc, color.ToColorRef());
}

void CDrawSurface::SetPenStyle(int style)
{
    GetPen().SetStyle(style);
}

void CDrawSurface::DrawLineAA(const C2DFloatPoint& from, const C2DFloatPoint& to)
{
    GetPen().DrawLineAA(from, to);
}

void CDrawSurface::DrawLine(const Orvel::Core::C2DPoint& from, const Orvel::Core::C2DPoint& to)
{
    GetPen().DrawLine(from, to);
}

void CDrawSurface::DrawPolylineAA(const C2DFloatPoint* points, int count)
{
    GetPen().DrawPolylineAA(points, count);
}

void CDrawSurface::DrawPolyline(const Orvel::Core::C2DPoint* points, int count)
{
    GetPen().DrawPolyline(points, count);
}

void CDrawSurface::DrawPointAA(const C2DFloatPoint& point)
{
    GetPen().DrawPointAA(point);
}

void CDrawSurface::DrawPoint(const Orvel::Core::C2DPoint& point)
{
    GetPen().DrawPoint(point);
}

void CDrawSurface::DrawPointsAA(const C2DFloatPoint* points, int count)
{
    GetPen().DrawPointsAA(points, count);
}

void CDrawSurface::DrawPoints(const Orvel::Core::C2DPoint* points, int count)
{
    GetPen().DrawPoints(points, count);
}

void CDrawSurface::DrawRectangle(const Orvel::Core::C2DRectangle& rectangle)
{
    GetPen().DrawRectangle(rectangle);
}

void CDrawSurface::SetBackgroundColor(const CRGBColor& color)
{
    if (m_brush)
    {
        ::DeleteObject(m_brush);
        m_brush = nullptr;
    }
    LOGBRUSH brush{};
    brush.lbStyle = BS_SOLID;
    brush.lbColor = color.ToColorRef();
    m_brush = ::CreateBrushIndirect(&brush);
    ::SetBkColor(m_dc, color.ToColorRef());
}

void CDrawSurface::FillRectangle(const Orvel::Core::C2DRectangle& rectangle)
{
    if (!m_brush)
    {
        return;
    }
    const RECT rect = ToRect(rectangle);
    ::FillRect(m_dc, &rect, m_brush);
}

void CDrawSurface::BlitCopy(HBITMAP source, const Orvel::Core::C2DPoint& from,
                            const Orvel::Core::C2DPoint& to, const C2DSize& size)
{
    if (!m_dc || !source)
    {
        return;
    }
    CSourceDC sourceDC(m_dc, source);
    if (sourceDC.Get())
    {
        // a source without alpha channel copied onto a 32-bit target leaves
        // alpha 0 there: the copy of an opaque picture is made opaque
        if (::BitBlt(m_dc, to.x, to.y, size.width, size.height, sourceDC.Get(), from.x, from.y, SRCCOPY) &&
            BitsPerPixelOf(source) != 32)
        {
            MakeAreaOpaque(m_dc, Orvel::Core::C2DRectangle(to.x, to.y, size.width, size.height));
        }
    }
}

void CDrawSurface::BlitAlpha(HBITMAP source, const Orvel::Core::C2DPoint& from,
                             const Orvel::Core::C2DPoint& to, const C2DSize& size, uint8_t opacity)
{
    if (!m_dc || !source)
    {
        return;
    }
    CSourceDC sourceDC(m_dc, source);
    if (sourceDC.Get())
    {
        BLENDFUNCTION blend{};
        blend.BlendOp = AC_SRC_OVER;
        blend.BlendFlags = 0;
        blend.SourceConstantAlpha = opacity;
        blend.AlphaFormat = BitsPerPixelOf(source) == 32 ? AC_SRC_ALPHA : 0;
        ::AlphaBlend(m_dc, to.x, to.y, size.width, size.height, sourceDC.Get(), from.x, from.y, size.width,
                     size.height, blend);
    }
}

void CDrawSurface::BlitStretched(HBITMAP source, const Orvel::Core::C2DRectangle& from,
                                 const Orvel::Core::C2DRectangle& to)
{
    if (!m_dc || !source)
    {
        return;
    }
    CSourceDC sourceDC(m_dc, source);
    if (sourceDC.Get())
    {
        const int previousMode = ::SetStretchBltMode(m_dc, HALFTONE);
        const BOOL stretched = ::StretchBlt(m_dc, to.x, to.y, to.width, to.height, sourceDC.Get(), from.x,
                                            from.y, from.width, from.height, SRCCOPY);
        if (previousMode != 0)
        {
            ::SetStretchBltMode(m_dc, previousMode);
        }
        if (stretched && IsOpaqueSource(source, from))
        {
            MakeAreaOpaque(m_dc, to);
        }
    }
}

void CDrawSurface::DrawImage(const IImage& image, const Orvel::Core::C2DPoint& source,
                             const Orvel::Core::C2DPoint& destination, const C2DSize& size)
{
    BlitCopy(image.GetHandle(), source, destination, size);
}

void CDrawSurface::DrawImageAlpha(const IImage& image, const Orvel::Core::C2DPoint& source,
                                  const Orvel::Core::C2DPoint& destination, const C2DSize& size,
                                  uint8_t opacity)
{
    BlitAlpha(image.GetHandle(), source, destination, size, opacity);
}

void CDrawSurface::DrawImageStretched(const IImage& image, const Orvel::Core::C2DRectangle& source,
                                      const Orvel::Core::C2DRectangle& destination)
{
    BlitStretched(image.GetHandle(), source, destination);
}

void CDrawSurface::DrawBitmap(const IBitmap& bitmap, const Orvel::Core::C2DPoint& source,
                              const Orvel::Core::C2DPoint& destination, const C2DSize& size)
{
    BlitCopy(bitmap.GetHandle(), source, destination, size);
}

void CDrawSurface::DrawBitmapAlpha(const IBitmap& bitmap, const Orvel::Core::C2DPoint& source,
                                   const Orvel::Core::C2DPoint& destination, const C2DSize& size,
                                   uint8_t opacity)
{
    BlitAlpha(bitmap.GetHandle(), source, destination, size, opacity);
}

void CDrawSurface::DrawBitmapStretched(const IBitmap& bitmap, const Orvel::Core::C2DRectangle& source,
                                       const Orvel::Core::C2DRectangle& destination)
{
    BlitStretched(bitmap.GetHandle(), source, destination);
}

void CDrawSurface::DrawOffscreen(const IOffscreen& offscreen, const Orvel::Core::C2DPoint& destination)
{
    BlitCopy(offscreen.GetHandle(), Orvel::Core::C2DPoint(0, 0), destination, offscreen.GetSize());
}

void CDrawSurface::DrawOffscreenAlpha(const IOffscreen& offscreen, const Orvel::Core::C2DPoint& destination,
                                      uint8_t opacity)
{
    BlitAlpha(offscreen.GetHandle(), Orvel::Core::C2DPoint(0, 0), destination, offscreen.GetSize(), opacity);
}

void CDrawSurface::DrawOffscreenStretched(const IOffscreen& offscreen,
                                          const Orvel::Core::C2DRectangle& destination)
{
    const C2DSize size = offscreen.GetSize();
    BlitStretched(offscreen.GetHandle(), Orvel::Core::C2DRectangle(0, 0, size.width, size.height),
                  destination);
}

void CDrawSurface::CopySurface(const IDrawSurface& from, const Orvel::Core::C2DPoint& source,
                               const Orvel::Core::C2DPoint& destination, const C2DSize& size)
{
    if (!m_dc)
    {
        return;
    }
    ::BitBlt(m_dc, destination.x, destination.y, size.width, size.height, from.GetDC(), source.x, source.y,
             SRCCOPY);
}

IBitmap* CDrawSurface::FindAlphaTextBitmap()
{
    IBitmap* bitmap = GetBitmap();
    return bitmap && bitmap->GetBitsPerPixel() == 32 ? bitmap : nullptr;
}

void CDrawSurface::DrawTextAt(const char* text, const Orvel::Core::C2DPoint& point)
{
    if (!text)
    {
        return;
    }
    if (IBitmap* bitmap = FindAlphaTextBitmap())
    {
        const C2DSize size = MeasureText(m_dc, GetCurrentFontDescription(), text);
        CAlphaTextRenderer renderer(*this, *bitmap);
        if (renderer.Begin(Orvel::Core::C2DRectangle(point.x, point.y, size.width, size.height)))
        {
            ::TextOutA(renderer.GetColourDC(), 0, 0, text, TextLength(text));
            ::TextOutA(renderer.GetMaskDC(), 0, 0, text, TextLength(text));
            renderer.Compose();
        }
        return;
    }
    ::TextOutA(m_dc, point.x, point.y, text, TextLength(text));
}

void CDrawSurface::DrawTextInRect(const char* text, const Orvel::Core::C2DRectangle& rectangle,
                                  const CTextFormat& format)
{
    if (!text)
    {
        return;
    }
    const CFontDescription& font = GetCurrentFontDescription();
    if (IBitmap* bitmap = FindAlphaTextBitmap())
    {
        CAlphaTextRenderer renderer(*this, *bitmap);
        if (renderer.Begin(rectangle))
        {
            const Orvel::Core::C2DRectangle layerBox(0, 0, rectangle.width, rectangle.height);
            DrawFormattedText(renderer.GetColourDC(), font, text, layerBox, format);
            DrawFormattedText(renderer.GetMaskDC(), font, text, layerBox, format);
            renderer.Compose();
        }
        return;
    }
    DrawFormattedText(m_dc, font, text, rectangle, format);
}

void CDrawSurface::SetFont(const IFont& font)
{
    HFONT handle = font.GetHandle();
    if (handle)
    {
        ::SelectObject(m_dc, handle);
    }
}

void CDrawSurface::SetTransparentBackground(bool transparent)
{
    ::SetBkMode(m_dc, transparent ? TRANSPARENT : OPAQUE);
}

C2DSize CDrawSurface::GetTextExtent(const char* text)
{
    return MeasureText(m_dc, GetCurrentFontDescription(), text);
}

C2DSize CDrawSurface::GetTextExtent(const char* text, const CTextFormat& format, int width)
{
    return MeasureFormattedText(m_dc, GetCurrentFontDescription(), text, format, width);
}

void CDrawSurface::OffsetOrigin(const Orvel::Core::C2DPoint& delta)
{
    ::OffsetViewportOrgEx(m_dc, delta.x, delta.y, nullptr);
}

Orvel::Core::C2DPoint CDrawSurface::GetOrigin() const
{
    POINT origin{0, 0};
    if (!::GetViewportOrgEx(m_dc, &origin))
    {
        return Orvel::Core::C2DPoint(0, 0);
    }
    return Orvel::Core::C2DPoint(origin.x, origin.y);
}

Orvel::Core::C2DRectangle CDrawSurface::GetClipRect() const
{
    RECT box{0, 0, 0, 0};
    if (::GetClipBox(m_dc, &box) == ERROR)
    {
        return Orvel::Core::C2DRectangle();
    }
    return Orvel::Core::C2DRectangle(box.left, box.top, box.right - box.left, box.bottom - box.top);
}

void CDrawSurface::IntersectClipRect(const Orvel::Core::C2DRectangle& rectangle)
{
    const RECT rect = ToRect(rectangle);
    ::IntersectClipRect(m_dc, rect.left, rect.top, rect.right, rect.bottom);
}

void CDrawSurface::SaveState()
{
    if (m_pen)
    {
        m_pen->PushPen();
    }
    m_savedLevel = ::SaveDC(m_dc);
}

void CDrawSurface::RestoreState()
{
    ::RestoreDC(m_dc, m_savedLevel);
    if (m_pen)
    {
        m_pen->PopPen();
    }
    m_savedLevel = std::max(0, m_savedLevel - 1);
}

const IBitmap* CDrawSurface::GetBitmap() const
{
    return const_cast<CDrawSurface*>(this)->GetBitmap();
}

IBitmap* CDrawSurface::GetBitmap()
{
    return nullptr;
}

const CFontDescription& CDrawSurface::GetCurrentFontDescription()
{
    ReadFontDescription(static_cast<HFONT>(::GetCurrentObject(m_dc, OBJ_FONT)), m_fontDescription);
    return m_fontDescription;
}

CRGBColor CDrawSurface::GetForegroundColor() const
{
    return m_pen ? m_pen->GetColor() : CRGBColor();
}

void DrawFormattedText(HDC dc, const IFontDescription& font, const char* text,
                       const Orvel::Core::C2DRectangle& rectangle, const CTextFormat& format)
{
    if (!text)
    {
        return;
    }
    const float angle = font.GetAngle();
    if (angle == 0.0f)
    {
        RECT rect = ToRect(rectangle);
        ::DrawTextA(dc, text, TextLength(text), &rect, ToDrawTextFlags(format));
        return;
    }
    const Orvel::Core::C2DPoint start = RotatedTextStart(rectangle, UnrotatedExtent(dc, text), angle);
    ::TextOutA(dc, start.x, start.y, text, TextLength(text));
}

C2DSize MeasureText(HDC dc, const IFontDescription& font, const char* text)
{
    if (!text)
    {
        return C2DSize(0, 0);
    }
    return RotatedTextExtent(UnrotatedExtent(dc, text), font.GetAngle());
}

C2DSize MeasureFormattedText(HDC dc, const IFontDescription& font, const char* text,
                             const CTextFormat& format, int width)
{
    if (!text)
    {
        return C2DSize(0, 0);
    }
    if (!(format.flags & CTextFormat::kSingleLine) && font.GetAngle() == 0.0f)
    {
        RECT rect{0, 0, width, 0};
        ::DrawTextA(dc, text, TextLength(text), &rect, ToDrawTextFlags(format) | DT_CALCRECT);
        return C2DSize(rect.right, rect.bottom);
    }
    return MeasureText(dc, font, text);
}

void ReadFontDescription(HFONT font, IFontDescription& description)
{
    LOGFONTA logFont{};
    if (!font || ::GetObjectType(font) != OBJ_FONT || ::GetObjectA(font, sizeof(LOGFONTA), &logFont) == 0)
    {
        return;
    }
    char faceName[LF_FACESIZE + 1] = {};
    std::memcpy(faceName, logFont.lfFaceName, LF_FACESIZE);
    description.SetFaceName(faceName);
    description.SetWidth(logFont.lfWidth);
    description.SetHeight(logFont.lfHeight);
    int32_t quality = 0;
    switch (logFont.lfQuality)
    {
    case NONANTIALIASED_QUALITY:
        quality = 3;
        break;
    case ANTIALIASED_QUALITY:
        quality = 1;
        break;
    case CLEARTYPE_QUALITY:
        quality = 2;
        break;
    default:
        break;
    }
    description.SetQuality(quality);
    description.SetWeight(logFont.lfWeight);
    description.SetItalic(logFont.lfItalic == 1);
    description.SetUnderline(logFont.lfUnderline == 1);
    description.SetStrikeOut(logFont.lfStrikeOut == 1);
    description.SetAngle(float(logFont.lfEscapement) * 0.1f);
}

bool IsRegionEmpty(HRGN region)
{
    RECT box{0, 0, 0, 0};
    if (!region || ::GetRgnBox(region, &box) == ERROR)
    {
        return true;
    }
    return box.right - box.left == 0 || box.bottom - box.top == 0;
}

} // namespace Orvel::Graphics
