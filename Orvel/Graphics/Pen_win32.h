#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <vector>

#include "Orvel/Core/2DPoint.h"
#include "Orvel/Core/2DRectangle.h"
#include "Orvel/Graphics/GraphicsTypes.h"

namespace Orvel::Graphics
{

// The pen of a draw surface on a GDI device context: keeps the colour and
// style of the GDI pen selected into the DC, re-creates that pen when either
// changes, keeps the pens that saved states still need, and draws lines,
// points and rectangle outlines. Plain drawing goes through GDI; anti-aliased
// drawing blends pixel by pixel with GetPixel and SetPixel in the stored
// colour and ignores the style. The DC belongs to the surface.
class CPen
{
public:
    // Colour and style start as those of the pen selected in the DC (black
    // and solid without one); no pen is created yet.
    explicit CPen(HDC dc);
    CPen(const CPen&) = delete;
    CPen& operator=(const CPen&) = delete;
    // Pops every saved pen, then deletes its own pen; a DC that holds one of
    // them gets the stock black pen first.
    virtual ~CPen();

    virtual void DrawLineAA(const C2DFloatPoint& from, const C2DFloatPoint& to);
    // GDI line: the end pixel is left out.
    virtual void DrawLine(const Orvel::Core::C2DPoint& from, const Orvel::Core::C2DPoint& to);
    // A line for every pair of neighbours; nothing below two points.
    virtual void DrawPolylineAA(const C2DFloatPoint* points, int count);
    virtual void DrawPolyline(const Orvel::Core::C2DPoint* points, int count);
    // A point at whole coordinates (x, y) colours pixel (x + 1, y + 1).
    virtual void DrawPointAA(const C2DFloatPoint& point);
    // Exactly one pixel.
    virtual void DrawPoint(const Orvel::Core::C2DPoint& point);
    virtual void DrawPointsAA(const C2DFloatPoint* points, int count);
    virtual void DrawPoints(const Orvel::Core::C2DPoint* points, int count);
    // Outline only; the brush selected before stays selected after.
    virtual void DrawRectangle(const Orvel::Core::C2DRectangle& rectangle);

    // Colour and style of the pen selected in the DC now (black and solid
    // without one; styles other than 1 to 4 read as 0).
    CRGBColor GetColor() const;
    int GetStyle() const;
    // The colour anti-aliased drawing uses; a new GDI pen is made only when
    // the colour differs from the pen selected in the DC.
    void SetColor(const CRGBColor& color);
    // 0 solid, 1 dash, 2 dot, 3 dash-dot, 4 dash-dot-dot; a new GDI pen only
    // when the style differs from the pen selected in the DC.
    void SetStyle(int style);
    // Makes a pen of the stored colour and style and selects it; the pen it
    // replaces is deleted unless a saved state still needs it.
    void UpdatePen();

    // Called by the surface's SaveState before SaveDC: remembers the current
    // own pen (possibly null).
    void PushPen();
    // Called by the surface's RestoreState after RestoreDC, which has put the
    // saved pen back into the DC. Without a saved pen, an own pen that the DC
    // still holds (nothing was restored) is kept.
    void PopPen();

    // The GDI pen made last (null before the first change).
    HPEN GetOwnPen() const { return m_pen; }
    // The colour anti-aliased drawing uses.
    const CRGBColor& GetStoredColor() const { return m_color; }

private:
    struct CPlotter;
    CPlotter MakePlotter() const;
    // True when the DC holds the own pen or one of the saved pens.
    bool IsOwnPenSelected() const;

    HPEN m_pen = nullptr;
    HDC m_dc;
    CRGBColor m_color;
    int m_style = 0;
    std::vector<HPEN> m_saved;
};

} // namespace Orvel::Graphics
