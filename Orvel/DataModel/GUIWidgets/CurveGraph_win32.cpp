/*
 * Draws a curve as a connected line or as bars from a base line, both with or without
 * anti-aliasing. Draw restricts the work to the requested area, lets DrawCurve paint on an
 * offscreen target and copies the result back. DrawCurve steps along the axis in pixels, divides
 * by the span to get a position from 0 to 1, evaluates the curve there and scales the result to
 * the other axis. HitTest evaluates the curve anew for one point, so it does not depend on an
 * earlier draw.
 */
#include "Orvel/DataModel/GUIWidgets/CurveGraph_win32.h"

#include <cmath>

#include "Orvel/DataModel/GUIWidgets/GraphGeometry.h"

namespace Orvel::DataModel::GUIWidgets
{

namespace
{

// The anti-aliased points are all made here, so each coordinate is clamped before it reaches the
// surface.
Graphics::C2DFloatPoint FloatPoint(float x, float y)
{
    return Graphics::C2DFloatPoint(ClampGraphCoordinate(x), ClampGraphCoordinate(y));
}

} // namespace

CCurveGraphics::CCurveGraphics(Controls::ICurveViewer& viewer) : viewer(viewer)
{
    ListenExtraPixels(viewer.GetAxesZoomChangedEvent());
    ListenOwnSizeForExtraPixels();
    ListenRedraw(viewer.GetCurveChangedEvent());
}

CCurveGraphics::~CCurveGraphics() {}

float CCurveGraphics::GetXExtraPixels()
{
    // The part of the zoomed axis beyond the widget: zoom 2.5 at a width of 100 gives 150.
    return (viewer.GetXAxisConfig().GetZoom() - 1.0f) * float(GetSize().width);
}

float CCurveGraphics::GetYExtraPixels()
{
    return (viewer.GetYAxisConfig().GetZoom() - 1.0f) * float(GetSize().height);
}

void CCurveGraphics::Draw(Graphics::IDrawSurface& surface, const Graphics::ISimple2DRegion* region)
{
    const Graphics::C2DSize size = GetSize();
    if (size.width < 1 || size.height < 1)
        return;
    const Core::C2DRectangle area = GetArea(region);
    // GDI leaves the alpha of what it draws at 0, so the offscreen starts as a
    // copy of the target and goes back opaquely: the same picture as on a DIB.
    Graphics::IDrawSurface* target = offscreen.Begin(surface, size, area, CGraphOffscreen::CopyThenPaste);
    // Without a target nothing was begun, so End is skipped as well.
    if (!target)
        return;
    DrawCurve(*target);
    offscreen.End(surface, area);
}

void CCurveGraphics::DrawCurve(Graphics::IDrawSurface& surface)
{
    const Graphics::C2DSize size = GetSize();
    const int32_t w = size.width;
    const int32_t h = size.height;
    const bool vertical = viewer.IsVertical();
    // The axis the curve runs along comes first, the value axis second; a vertical curve swaps
    // height and width.
    const SCurveSampling sampling =
        ComputeCurveSampling(viewer.GetXAxisConfig().GetVisiblePositionsCount(), vertical ? h : w,
                             vertical ? w : h, sampleRate, MaxSamples);
    if (sampling.count < 2)
        return;
    const int32_t n = sampling.count;
    const float step = sampling.step;
    // Spans are one less than the size so that position 1 falls on the last pixel: with w = 101,
    // position 0.5 is pixel 50 and position 1 is pixel 100.
    const float xSpan = float(w - 1);
    const float ySpan = float(h - 1);

    surface.SaveState();
    surface.SetTransparentBackground(true);
    surface.SetForegroundColor(color);
    surface.SetPenStyle(penStyle);

    if (graphStyle == BarGraphStyle)
    {
        // Bars start at the default position of the y axis, not necessarily at the edge of the
        // widget.
        const float d = viewer.GetYAxisConfig().GetDefaultPosition(false);
        if (antiAlias)
        {
            // Pixel rows count downwards, so only the horizontal form is flipped: with ySpan =
            // 100, d = 0.25 gives a base of 75.
            const float base = vertical ? d * xSpan : ySpan - d * ySpan;
            for (int32_t i = 0; i < n; ++i)
            {
                const float s = float(i) * step;
                if (vertical)
                {
                    const float x = Evaluate(s / ySpan) * xSpan;
                    // A bar shorter than one pixel is drawn as a point, so the sample still leaves
                    // a mark.
                    if (std::fabs(x - base) < 1.0f)
                        surface.DrawPointAA(FloatPoint(x, s));
                    else
                        surface.DrawLineAA(FloatPoint(base, s), FloatPoint(x, s));
                }
                else
                {
                    const float y = ySpan - Evaluate(s / xSpan) * ySpan;
                    if (std::fabs(y - base) < 1.0f)
                        surface.DrawPointAA(FloatPoint(s, y));
                    else
                        surface.DrawLineAA(FloatPoint(s, base), FloatPoint(s, y));
                }
            }
        }
        else if (vertical)
        {
            const int32_t base = RoundPixel(d * xSpan);
            for (int32_t i = 0; i < n; ++i)
            {
                // Rounded first and then evaluated at that whole pixel, so the bar shows the value
                // of the row it is drawn on.
                const int32_t y = RoundPixel(float(i) * step);
                const int32_t x = RoundPixel(Evaluate(float(y) / ySpan) * xSpan);
                if (x == base)
                    surface.DrawPoint(Core::C2DPoint(x, y));
                else
                    surface.DrawLine(Core::C2DPoint(base, y), Core::C2DPoint(x, y));
            }
        }
        else
        {
            const int32_t base = h - TruncPixel(d * ySpan) - 1;
            // One bar per step across the width, never more than the cap.
            int32_t i = 0;
            // s is computed from i each time instead of being summed up, which would gather
            // rounding errors. The width ends this loop, not n, and the cap bounds it however
            // small the step is.
            for (float s = 0.0f; s < float(w) && i < MaxSamples; s = float(++i) * step)
            {
                const int32_t x = RoundPixel(s);
                const int32_t y = h - RoundPixel(Evaluate(float(x) / xSpan) * ySpan) - 1;
                if (y == base)
                    surface.DrawPoint(Core::C2DPoint(x, y));
                else
                    surface.DrawLine(Core::C2DPoint(x, base), Core::C2DPoint(x, y));
            }
        }
        // This branch returns early and must balance SaveState itself.
        surface.RestoreState();
        return;
    }

    // Whole steps can stop short of the axis end: 34 samples 3 pixels apart reach 99 of a span of
    // 100. The line styles below close such a gap with one more segment to position 1.
    const float last = float(n - 1) * step;
    const float axisEnd = vertical ? ySpan : xSpan;
    if (antiAlias)
    {
        // The buffer grows and never shrinks here, so later draws can reuse it. It may hold old
        // points past n, which is why n is passed on and not its size.
        if (floatPoints.size() < size_t(n))
            floatPoints.resize(size_t(n));
        for (int32_t i = 0; i < n; ++i)
        {
            const float s = float(i) * step;
            floatPoints[size_t(i)] = vertical ? FloatPoint(Evaluate(s / ySpan) * xSpan, s)
                                              : FloatPoint(s, ySpan - Evaluate(s / xSpan) * ySpan);
        }
        surface.DrawPolylineAA(floatPoints.data(), n);
        if (last < axisEnd)
        {
            const float end = Evaluate(1.0f);
            surface.DrawLineAA(floatPoints[size_t(n - 1)], vertical ? FloatPoint(end * xSpan, ySpan)
                                                                    : FloatPoint(xSpan, ySpan - end * ySpan));
        }
    }
    else
    {
        if (points.size() < size_t(n))
            points.resize(size_t(n));
        for (int32_t i = 0; i < n; ++i)
        {
            const float s = float(i) * step;
            // With h = 101, a value of 0.25 lands on row 101 - 25 - 1 = 75, and a value of 0 on
            // the last row, 100.
            points[size_t(i)] =
                vertical ? Core::C2DPoint(RoundPixel(Evaluate(s / ySpan) * xSpan), RoundPixel(s))
                         : Core::C2DPoint(RoundPixel(s), h - RoundPixel(Evaluate(s / xSpan) * ySpan) - 1);
        }
        surface.DrawPolyline(points.data(), n);
        if (last < axisEnd)
        {
            const float end = Evaluate(1.0f);
            surface.DrawLine(points[size_t(n - 1)],
                             vertical ? Core::C2DPoint(RoundPixel(end * xSpan), h - 1)
                                      : Core::C2DPoint(w - 1, h - RoundPixel(end * ySpan) - 1));
        }
    }
    surface.RestoreState();
}

bool CCurveGraphics::HitTest(const Core::C2DPoint& point)
{
    const Graphics::C2DSize size = GetSize();
    // A width of 1 would make the divisor size.width - 1 zero.
    if (size.width < 2 || size.height < 1)
        return false;
    const float ySpan = float(size.height - 1);
    const int32_t yc = RoundPixel((1.0f - Evaluate(float(point.x) / float(size.width - 1))) * ySpan);
    // A line is hit within four rows around it: for yc = 75 these are rows 73 to 76.
    if (graphStyle != BarGraphStyle)
        return yc - 2 <= point.y && point.y < yc + 2;
    const float d = viewer.GetYAxisConfig().GetDefaultPosition(false);
    const int32_t base = RoundPixel((1.0f - d) * ySpan);
    // A bar is hit between the base and the curve. With base = 75, a curve at row 40 is hit on
    // rows 40 to 74, and one at row 90 on rows 75 to 90.
    if (point.y < base)
        return point.y >= yc;
    return point.y <= yc;
}

// The drawer subscribes to the viewer's events while it is built, so viewer has to be declared
// before it.
CGUICurveViewer::CGUICurveViewer(Controls::TConstCurve* placeholder) : viewer(placeholder), drawer(viewer)
{
    RegisterInputTargets();
    SetMouseSensitive(false);
}

CGUICurveViewer::~CGUICurveViewer()
{
    UnregisterInputTargets();
}

} // namespace Orvel::DataModel::GUIWidgets
