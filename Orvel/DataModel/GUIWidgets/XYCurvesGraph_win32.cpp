/*
 * Plots one curve against another by sampling both at the same t. Draw checks the size and count,
 * obtains an offscreen target, sets its pen state and calls Plot, which fills a reused point array
 * and issues one drawing call. The widget owns both curve binders and the drawer, which holds
 * references to them.
 */
#include "Orvel/DataModel/GUIWidgets/XYCurvesGraph_win32.h"

#include "Orvel/DataModel/GUIWidgets/SurfaceGraphMath.h"
#include "Orvel/Graphics/IDrawSurface_win32.h"

namespace Orvel::DataModel::GUIWidgets
{

CXYCurvesGraphics::CXYCurvesGraphics(Controls::ICurveViewer& xViewer, Controls::ICurveViewer& yViewer)
    : xViewer(xViewer), yViewer(yViewer)
{
    ListenExtraPixels(xViewer.GetAxesZoomChangedEvent());
    ListenExtraPixels(yViewer.GetAxesZoomChangedEvent());
    ListenOwnSizeForExtraPixels();
    ListenRedraw(xViewer.GetCurveChangedEvent());
    ListenRedraw(yViewer.GetCurveChangedEvent());
}

CXYCurvesGraphics::~CXYCurvesGraphics() {}

float CXYCurvesGraphics::GetXExtraPixels()
{
    // The x curve's output runs horizontally, so its y axis zoom scales the width: zoom 2.5 on 200
    // pixels gives 1.5 x 200 = 300 extra pixels, and zoom 1 gives none.
    return (xViewer.GetYAxisConfig().GetZoom() - 1.0f) * float(GetSize().width);
}

float CXYCurvesGraphics::GetYExtraPixels()
{
    return (yViewer.GetYAxisConfig().GetZoom() - 1.0f) * float(GetSize().height);
}

void CXYCurvesGraphics::Draw(Graphics::IDrawSurface& surface, const Graphics::ISimple2DRegion* region)
{
    const Graphics::C2DSize size = GetSize();
    if (size.width < 1 || size.height < 1)
        return;
    const int32_t count = SurfaceGraphs::LimitXYPositions(positionsCount);
    // A single position would make Plot compute t as 0 / 0.
    if (count <= 1)
        return;
    const Core::C2DRectangle area = GetArea(region);
    Graphics::IDrawSurface* target = offscreen.Begin(surface, size, area, CGraphOffscreen::CopyThenPaste);
    if (!target)
        return;
    target->SaveState();
    target->SetTransparentBackground(true);
    target->SetForegroundColor(color);
    target->SetPenStyle(penStyle);
    Plot(*target, count);
    // Restored before End, so the pen settings do not outlast this plot on the target.
    target->RestoreState();
    offscreen.End(surface, area);
}

void CXYCurvesGraphics::Plot(Graphics::IDrawSurface& surface, int32_t count)
{
    const Graphics::C2DSize size = GetSize();
    const float last = float(count - 1);
    if (antiAlias)
    {
        // The array only grows. After a larger draw it holds old points past count, so the drawing
        // calls must be given count and not the array's size.
        if (floatPoints.size() < size_t(count))
            floatPoints.resize(size_t(count));
    }
    else if (points.size() < size_t(count))
        points.resize(size_t(count));
    for (int32_t i = 0; i < count; ++i)
    {
        // i / (n - 1), so that the last t is exactly 1.
        const float t = float(i) / last;
        const float x = xViewer.GetYPosition(t, clamp);
        const float y = yViewer.GetYPosition(t, clamp);
        if (antiAlias)
            floatPoints[size_t(i)] = SurfaceGraphs::XYPixelAA(x, y, size.width, size.height);
        else
            points[size_t(i)] = SurfaceGraphs::XYPixel(x, y, size.width, size.height);
    }
    if (antiAlias)
    {
        if (graphStyle == eCurve)
            surface.DrawPolylineAA(floatPoints.data(), count);
        else
            surface.DrawPointsAA(floatPoints.data(), count);
    }
    else if (graphStyle == eCurve)
        surface.DrawPolyline(points.data(), count);
    else
        surface.DrawPoints(points.data(), count);
}

// The binders are declared before the drawer, so they exist when its constructor attaches to their
// events, and they outlive it on destruction.
CXYCurvesViewer::CXYCurvesViewer(Controls::TConstCurve* placeholder)
    : xViewer(placeholder), yViewer(placeholder), drawer(xViewer, yViewer)
{
    SetMouseSensitive(false);
    RegisterInputTargets();
}

CXYCurvesViewer::~CXYCurvesViewer()
{
    UnregisterInputTargets();
}

} // namespace Orvel::DataModel::GUIWidgets
