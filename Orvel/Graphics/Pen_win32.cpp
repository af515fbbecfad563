#include "Orvel/Graphics/Pen_win32.h"

#include "Orvel/Graphics/AntiAliasing.h"

#include <cstdint>

namespace Orvel::Graphics
{

namespace
{

// The LOGPEN of the pen selected in the DC; false when there is none.
bool ReadSelectedPen(HDC dc, LOGPEN& pen)
{
    if (!dc)
    {
        return false;
    }
    HGDIOBJ selected = ::GetCurrentObject(dc, OBJ_PEN);
    if (!selected)
    {
        return false;
    }
    return ::GetObjectA(selected, sizeof(LOGPEN), &pen) == int(sizeof(LOGPEN));
}

// x + d without overflow: huge sizes from skins end at the int range.
int32_t SaturatedAdd(int32_t x, int32_t d)
{
    const int64_t sum = int64_t(x) + int64_t(d);
    return sum > INT32_MAX ? INT32_MAX : sum < INT32_MIN ? INT32_MIN : int32_t(sum);
}

int ToStyle(UINT logStyle)
{
    return logStyle >= 1 && logStyle <= 4 ? int(logStyle) : 0;
}

} // namespace

// Plotting context of one anti-aliased call: the DC, the colour and the
// bounds of the DC's clip box (logical coordinates).
struct CPen::CPlotter
{
    HDC dc;
    COLORREF color;
    CAABounds bounds;

    void Blend(int x, int y, uint8_t w)
    {
        const COLORREF d = ::GetPixel(dc, x, y);
        const uint8_t r = BlendChannel(GetRValue(d), GetRValue(color), w);
        const uint8_t g = BlendChannel(GetGValue(d), GetGValue(color), w);
        const uint8_t b = BlendChannel(GetBValue(d), GetBValue(color), w);
        ::SetPixel(dc, x, y, RGB(r, g, b));
    }
    void Put(int x, int y) { ::SetPixel(dc, x, y, color); }
};

CPen::CPen(HDC dc) : m_dc(dc)
{
    LOGPEN pen{};
    if (ReadSelectedPen(dc, pen))
    {
        m_color = CRGBColor::FromColorRef(pen.lopnColor);
        m_style = ToStyle(pen.lopnStyle);
    }
}

CPen::~CPen()
{
    // A pen selected into a DC cannot be deleted: the DC, which may live on
    // (DetachDC), gets the stock black pen instead of ours.
    if (IsOwnPenSelected())
    {
        ::SelectObject(m_dc, ::GetStockObject(BLACK_PEN));
    }
    while (!m_saved.empty())
    {
        PopPen();
    }
    if (m_pen)
    {
        ::DeleteObject(m_pen);
    }
}

CPen::CPlotter CPen::MakePlotter() const
{
    RECT box{0, 0, 0, 0};
    ::GetClipBox(m_dc, &box);
    CAABounds bounds{float(box.left), float(box.top), float(box.right - 1), float(box.bottom - 1)};
    if (bounds.right < 0.0f)
    {
        bounds.right = 0.0f;
    }
    if (bounds.bottom < 0.0f)
    {
        bounds.bottom = 0.0f;
    }
    return CPlotter{m_dc, m_color.ToColorRef(), bounds};
}

void CPen::DrawLineAA(const C2DFloatPoint& from, const C2DFloatPoint& to)
{
    CPlotter plotter = MakePlotter();
    PlotAALine(plotter, plotter.bounds, from.x, from.y, to.x, to.y);
}

void CPen::DrawLine(const Orvel::Core::C2DPoint& from, const Orvel::Core::C2DPoint& to)
{
    ::MoveToEx(m_dc, from.x, from.y, nullptr);
    ::LineTo(m_dc, to.x, to.y);
}

void CPen::DrawPolylineAA(const C2DFloatPoint* points, int count)
{
    if (!points || count < 2)
    {
        return;
    }
    CPlotter plotter = MakePlotter();
    for (int i = 1; i < count; ++i)
    {
        PlotAALine(plotter, plotter.bounds, points[i - 1].x, points[i - 1].y, points[i].x, points[i].y);
    }
}

void CPen::DrawPolyline(const Orvel::Core::C2DPoint* points, int count)
{
    if (!points || count < 1)
    {
        return;
    }
    // C2DPoint is two 32-bit ints, laid out as POINT.
    static_assert(sizeof(Orvel::Core::C2DPoint) == sizeof(POINT));
    std::vector<POINT> gdiPoints(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
    {
        gdiPoints[size_t(i)] = POINT{points[i].x, points[i].y};
    }
    ::Polyline(m_dc, gdiPoints.data(), count);
}

void CPen::DrawPointAA(const C2DFloatPoint& point)
{
    CPlotter plotter = MakePlotter();
    PlotAAPoint(plotter, plotter.bounds, point.x, point.y);
}

void CPen::DrawPoint(const Orvel::Core::C2DPoint& point)
{
    ::MoveToEx(m_dc, point.x, point.y, nullptr);
    ::LineTo(m_dc, point.x, SaturatedAdd(point.y, 1));
}

void CPen::DrawPointsAA(const C2DFloatPoint* points, int count)
{
    if (!points || count < 1)
    {
        return;
    }
    CPlotter plotter = MakePlotter();
    for (int i = 0; i < count; ++i)
    {
        PlotAAPoint(plotter, plotter.bounds, points[i].x, points[i].y);
    }
}

void CPen::DrawPoints(const Orvel::Core::C2DPoint* points, int count)
{
    if (!points)
    {
        return;
    }
    for (int i = 0; i < count; ++i)
    {
        DrawPoint(points[i]);
    }
}

void CPen::DrawRectangle(const Orvel::Core::C2DRectangle& rectangle)
{
    HGDIOBJ previous = ::SelectObject(m_dc, ::GetStockObject(NULL_BRUSH));
    ::Rectangle(m_dc, rectangle.x, rectangle.y, SaturatedAdd(rectangle.x, rectangle.width),
                SaturatedAdd(rectangle.y, rectangle.height));
    if (previous)
    {
        ::SelectObject(m_dc, previous);
    }
}

CRGBColor CPen::GetColor() const
{
    LOGPEN pen{};
    return ReadSelectedPen(m_dc, pen) ? CRGBColor::FromColorRef(pen.lopnColor) : CRGBColor();
}

int CPen::GetStyle() const
{
    LOGPEN pen{};
    return ReadSelectedPen(m_dc, pen) ? ToStyle(pen.lopnStyle) : 0;
}

void CPen::SetColor(const CRGBColor& color)
{
    // Stored in any case: anti-aliased drawing uses the colour last asked for
    // even when the DC's pen already has it.
    m_color = color;
    if (color != GetColor())
    {
        UpdatePen();
    }
}

void CPen::SetStyle(int style)
{
    // styles other than 0 to 4 draw solid
    style = ToStyle(style < 0 ? 0u : UINT(style));
    m_style = style;
    if (style != GetStyle())
    {
        UpdatePen();
    }
}

void CPen::UpdatePen()
{
    static constexpr UINT kStyles[] = {PS_SOLID, PS_DASH, PS_DOT, PS_DASHDOT, PS_DASHDOTDOT};
    LOGPEN pen{};
    pen.lopnStyle = kStyles[m_style];
    pen.lopnWidth.x = 1;
    pen.lopnColor = m_color.ToColorRef();
    HPEN created = ::CreatePenIndirect(&pen);
    if (!created)
    {
        // GDI out of pens: the DC keeps the pen it has
        return;
    }
    HPEN discard = m_pen;
    if (!m_saved.empty() && m_saved.back() == m_pen)
    {
        discard = nullptr;
    }
    m_pen = created;
    ::SelectObject(m_dc, m_pen);
    if (discard)
    {
        ::DeleteObject(discard);
    }
}

void CPen::PushPen()
{
    m_saved.push_back(m_pen);
}

bool CPen::IsOwnPenSelected() const
{
    if (!m_dc)
    {
        return false;
    }
    const HGDIOBJ selected = ::GetCurrentObject(m_dc, OBJ_PEN);
    if (!selected)
    {
        return false;
    }
    if (selected == m_pen)
    {
        return true;
    }
    for (HPEN saved : m_saved)
    {
        if (selected == saved)
        {
            return true;
        }
    }
    return false;
}

void CPen::PopPen()
{
    if (m_saved.empty())
    {
        // With nothing saved, an own pen that the DC still holds means that
        // nothing was restored (a restore without a save): the pen stays.
        if (m_pen && ::GetCurrentObject(m_dc, OBJ_PEN) == m_pen)
        {
            return;
        }
        if (m_pen)
        {
            ::DeleteObject(m_pen);
        }
        m_pen = nullptr;
        return;
    }
    HPEN taken = m_saved.back();
    m_saved.pop_back();
    if (taken != m_pen && m_pen)
    {
        ::DeleteObject(m_pen);
    }
    m_pen = taken;
}

} // namespace Orvel::Graphics
