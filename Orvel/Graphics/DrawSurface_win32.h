#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <memory>

#include "Orvel/Graphics/FontDescription.h"
#include "Orvel/Graphics/GraphicsTypes.h"
#include "Orvel/Graphics/IDrawSurface_win32.h"
#include "Orvel/Graphics/Pen_win32.h"

namespace Orvel::Graphics
{

// A draw surface that paints with GDI on a device context. The surface owns
// the DC (a DC without a window is deleted, a window's DC released), its
// background brush and its pen; a null DC is allowed and draws nothing.
// Text on a 32-bit bitmap (GetBitmap) keeps a usable alpha channel.
class CDrawSurface : public virtual IAdaptedDrawSurface
{
public:
    explicit CDrawSurface(HDC dc);
    CDrawSurface(const CDrawSurface&) = delete;
    CDrawSurface& operator=(const CDrawSurface&) = delete;
    ~CDrawSurface() override;

    HDC GetDC() const override { return m_dc; }
    void SetForegroundColor(const CRGBColor& color) override;
    void SetPenStyle(int style) override;
    void DrawLineAA(const C2DFloatPoint& from, const C2DFloatPoint& to) override;
    void DrawLine(const Orvel::Core::C2DPoint& from, const Orvel::Core::C2DPoint& to) override;
    void DrawPolylineAA(const C2DFloatPoint* points, int count) override;
    void DrawPolyline(const Orvel::Core::C2DPoint* points, int count) override;
    void DrawPointAA(const C2DFloatPoint& point) override;
    void DrawPoint(const Orvel::Core::C2DPoint& point) override;
    void DrawPointsAA(const C2DFloatPoint* points, int count) override;
    void DrawPoints(const Orvel::Core::C2DPoint* points, int count) override;
    void DrawRectangle(const Orvel::Core::C2DRectangle& rectangle) override;
    void SetBackgroundColor(const CRGBColor& color) override;
    void FillRectangle(const Orvel::Core::C2DRectangle& rectangle) override;
    void DrawImage(const IImage& image, const Orvel::Core::C2DPoint& source,
                   const Orvel::Core::C2DPoint& destination, const C2DSize& size) override;
    void DrawImageAlpha(const IImage& image, const Orvel::Core::C2DPoint& source,
                        const Orvel::Core::C2DPoint& destination, const C2DSize& size,
                        uint8_t opacity) override;
    void DrawImageStretched(const IImage& image, const Orvel::Core::C2DRectangle& source,
                            const Orvel::Core::C2DRectangle& destination) override;
    void DrawBitmap(const IBitmap& bitmap, const Orvel::Core::C2DPoint& source,
                    const Orvel::Core::C2DPoint& destination, const C2DSize& size) override;
    void DrawBitmapAlpha(const IBitmap& bitmap, const Orvel::Core::C2DPoint& source,
                         const Orvel::Core::C2DPoint& destination, const C2DSize& size,
                         uint8_t opacity) override;
    void DrawBitmapStretched(const IBitmap& bitmap, const Orvel::Core::C2DRectangle& source,
                             const Orvel::Core::C2DRectangle& destination) override;
    void DrawOffscreen(const IOffscreen& offscreen, const Orvel::Core::C2DPoint& destination) override;
    void DrawOffscreenAlpha(const IOffscreen& offscreen, const Orvel::Core::C2DPoint& destination,
                            uint8_t opacity) override;
    void DrawOffscreenStretched(const IOffscreen& offscreen,
                                const Orvel::Core::C2DRectangle& destination) override;
    void CopySurface(const IDrawSurface& from, const Orvel::Core::C2DPoint& source,
                     const Orvel::Core::C2DPoint& destination, const C2DSize& size) override;
    void DrawTextAt(const char* text, const Orvel::Core::C2DPoint& point) override;
    void DrawTextInRect(const char* text, const Orvel::Core::C2DRectangle& rectangle,
                        const CTextFormat& format) override;
    void SetFont(const IFont& font) override;
    void SetTransparentBackground(bool transparent) override;
    C2DSize GetTextExtent(const char* text) override;
    C2DSize GetTextExtent(const char* text, const CTextFormat& format, int width) override;
    void OffsetOrigin(const Orvel::Core::C2DPoint& delta) override;
    Orvel::Core::C2DPoint GetOrigin() const override;
    Orvel::Core::C2DRectangle GetClipRect() const override;
    void IntersectClipRect(const Orvel::Core::C2DRectangle& rectangle) override;
    void SaveState() override;
    void RestoreState() override;
    // Answers through the non-const GetBitmap, so overriding that one is enough.
    const IBitmap* GetBitmap() const override;
    // A plain DC offers no bitmap.
    IBitmap* GetBitmap() override;

    HDC DetachDC() override;

    // The description of the font selected in the DC, read into the surface's
    // scratch description; the font stays selected.
    const CFontDescription& GetCurrentFontDescription();
    // The colour of the DC's pen; black without pen object.
    CRGBColor GetForegroundColor() const;

protected:
    // Drops brush and pen, releases the current DC (DeleteDC without window,
    // ReleaseDC with one), then takes the new DC (null allowed).
    void AttachDC(HDC dc);
    // The pen, made on first use.
    CPen& GetPen();
    // The pen, null until first used.
    CPen* FindPen() const { return m_pen.get(); }
    // The value of the latest unmatched SaveDC, 0 when nothing is saved.
    int GetSavedStateLevel() const { return m_savedLevel; }

private:
    class CAlphaTextRenderer;

    // The bitmap when text must go through the alpha-preserving path.
    IBitmap* FindAlphaTextBitmap();
    void BlitCopy(HBITMAP source, const Orvel::Core::C2DPoint& from, const Orvel::Core::C2DPoint& to,
                  const C2DSize& size);
    void BlitAlpha(HBITMAP source, const Orvel::Core::C2DPoint& from, const Orvel::Core::C2DPoint& to,
                   const C2DSize& size, uint8_t opacity);
    void BlitStretched(HBITMAP source, const Orvel::Core::C2DRectangle& from,
                       const Orvel::Core::C2DRectangle& to);

    HDC m_dc = nullptr;
    HWND m_window = nullptr;
    CFontDescription m_fontDescription;
    HBRUSH m_brush = nullptr;
    std::unique_ptr<CPen> m_pen;
    int m_savedLevel = 0;
};

// Draws the text into the rectangle with the font selected in the DC, whose
// description is given. Angle 0: DrawTextA with the format's flags; another
// angle: TextOutA from the point where the rotated text starts at the
// rectangle's top-left corner, the format ignored. A null text draws nothing.
void DrawFormattedText(HDC dc, const IFontDescription& font, const char* text,
                       const Orvel::Core::C2DRectangle& rectangle, const CTextFormat& format);
// The extent of the text in the DC's font; a rotated font gives the bounding
// box of the rotated text. A null text measures (0, 0).
C2DSize MeasureText(HDC dc, const IFontDescription& font, const char* text);
// A multi-line format with an unrotated font: the size DrawTextA computes for
// the width; otherwise MeasureText (width plays no part).
C2DSize MeasureFormattedText(HDC dc, const IFontDescription& font, const char* text,
                             const CTextFormat& format, int width);

// Fills the description from the LOGFONT of the font through its setters;
// leaves it unchanged when GDI cannot describe the handle.
void ReadFontDescription(HFONT font, IFontDescription& description);

// True when the region's box cannot be read or has no width or no height.
bool IsRegionEmpty(HRGN region);

} // namespace Orvel::Graphics
