/*
 * Connects a curve or a surface to a graph by listening to the object and to one axis
 * configuration per dimension, and passing their reports on through the viewer's own events.
 * Connect moves the object's listeners and re-targets the axes, while the axis listeners last from
 * constructor to destructor. Position queries turn axis positions into values, evaluate the
 * object's current function there and map the result onto the last axis. The object must still
 * exist whenever it is replaced or the viewer is destroyed, since its events are accessed to
 * release the listeners.
 */
#include "Orvel/DataModel/Controls/CurveViewer.h"

namespace Orvel::DataModel::Controls
{

// A null argument selects the embedded placeholder, so the pointer is never null and the axes can
// take their descriptors from it in the initialiser list. The later Connect call then registers
// the curve's listeners by the same path as any replacement.
CCurveViewer::CCurveViewer(TConstCurve* newCurve)
    : curve(newCurve ? newCurve : &placeholderCurve), xAxis(curve->GetInfo().GetXInfo()),
      yAxis(curve->GetInfo().GetYInfo())
{
    // The axes are members that Connect re-targets but never replaces, so these listeners are
    // registered once and released only in the destructor.
    xConfigListener =
        Core::NewListenerCommand(xAxis.GetConfigChangedEvent(), this, &CCurveViewer::OnAxisChanged);
    yConfigListener =
        Core::NewListenerCommand(yAxis.GetConfigChangedEvent(), this, &CCurveViewer::OnAxisChanged);
    xZoomListener =
        Core::NewListenerCommand(xAxis.GetZoomChangedEvent(), this, &CCurveViewer::OnAxisZoomChanged);
    yZoomListener =
        Core::NewListenerCommand(yAxis.GetZoomChangedEvent(), this, &CCurveViewer::OnAxisZoomChanged);
    Connect(*curve);
}

CCurveViewer::~CCurveViewer()
{
    // The listeners call back into this object, so they are released here, while the event
    // providers of the curve and the axes can still be reached.
    ReleaseCurveListeners();
    xAxis.GetConfigChangedEvent().ReleaseListener(xConfigListener, true);
    yAxis.GetConfigChangedEvent().ReleaseListener(yConfigListener, true);
    xAxis.GetZoomChangedEvent().ReleaseListener(xZoomListener, true);
    yAxis.GetZoomChangedEvent().ReleaseListener(yZoomListener, true);
}

void CCurveViewer::ReleaseCurveListeners()
{
    curve->GetValueChangedEvent().ReleaseListener(valueListener, true);
    curve->GetCaptureBeginEvent().ReleaseListener(captureBeginListener, true);
    curve->GetCaptureEndEvent().ReleaseListener(captureEndListener, true);
}

void CCurveViewer::Connect(TConstCurve& newCurve)
{
    // This must come before the pointer changes: the old listeners can only be released from the
    // events of the curve they were registered with. Connecting the same curve again therefore
    // leaves one set of listeners, not two.
    ReleaseCurveListeners();
    curve = &newCurve;
    valueListener = Core::NewListenerCommand(curve->GetValueChangedEvent(), this, &CCurveViewer::Update);
    captureBeginListener =
        Core::NewListenerCommand(curve->GetCaptureBeginEvent(), this, &CCurveViewer::OnCaptureBegin);
    captureEndListener =
        Core::NewListenerCommand(curve->GetCaptureEndEvent(), this, &CCurveViewer::OnCaptureEnd);
    // The pointer and the listeners already belong to the new curve here, so a handler that runs
    // while the axes are re-targeted finds the new curve through GetCurve.
    xAxis.Connect(curve->GetInfo().GetXInfo());
    yAxis.Connect(curve->GetInfo().GetYInfo());
    curveChangedEvent.Notify();
}

void CCurveViewer::OnAxisChanged()
{
    // The axes event goes first, so a graph can refresh its scales before it redraws the curve
    // against them.
    axesChangedEvent.Notify();
    curveChangedEvent.Notify();
}

void CCurveViewer::SetVertical(bool newVertical)
{
    // Setting the present orientation again raises no events and so costs no redraw.
    if (newVertical == vertical)
        return;
    vertical = newVertical;
    axesChangedEvent.Notify();
    curveChangedEvent.Notify();
}

float CCurveViewer::GetYPosition(float xPosition, bool clamp)
{
    if (!HasCurve())
        return 0.0f;
    // The position becomes a value on the x axis, the curve's current function is evaluated there,
    // and the y axis maps the result back to a position. Clamping is asked for on the result only;
    // xPosition is passed on as given.
    const float x = xAxis.PositionToValue(xPosition);
    const float y = curve->GetValue().Evaluate(x);
    return yAxis.ValueToPosition(y, clamp);
}

void CCurveViewer::ResetPositionsCounts()
{
    xAxis.ResetPositionsCount();
    yAxis.ResetPositionsCount();
}

CSurfaceViewer::CSurfaceViewer(TConstSurface* newSurface)
    : surface(newSurface ? newSurface : &placeholderSurface), xAxis(surface->GetInfo().GetXInfo()),
      yAxis(surface->GetInfo().GetYInfo()), zAxis(surface->GetInfo().GetZInfo())
{
    xConfigListener =
        Core::NewListenerCommand(xAxis.GetConfigChangedEvent(), this, &CSurfaceViewer::OnAxisChanged);
    yConfigListener =
        Core::NewListenerCommand(yAxis.GetConfigChangedEvent(), this, &CSurfaceViewer::OnAxisChanged);
    zConfigListener =
        Core::NewListenerCommand(zAxis.GetConfigChangedEvent(), this, &CSurfaceViewer::OnAxisChanged);
    xZoomListener =
        Core::NewListenerCommand(xAxis.GetZoomChangedEvent(), this, &CSurfaceViewer::OnAxisZoomChanged);
    yZoomListener =
        Core::NewListenerCommand(yAxis.GetZoomChangedEvent(), this, &CSurfaceViewer::OnAxisZoomChanged);
    zZoomListener =
        Core::NewListenerCommand(zAxis.GetZoomChangedEvent(), this, &CSurfaceViewer::OnAxisZoomChanged);
    // The constructor has already set this pointer, but only Connect registers the value and
    // capture listeners, on the placeholder too.
    Connect(*surface);
}

CSurfaceViewer::~CSurfaceViewer()
{
    ReleaseSurfaceListeners();
    xAxis.GetConfigChangedEvent().ReleaseListener(xConfigListener, true);
    yAxis.GetConfigChangedEvent().ReleaseListener(yConfigListener, true);
    zAxis.GetConfigChangedEvent().ReleaseListener(zConfigListener, true);
    xAxis.GetZoomChangedEvent().ReleaseListener(xZoomListener, true);
    yAxis.GetZoomChangedEvent().ReleaseListener(yZoomListener, true);
    zAxis.GetZoomChangedEvent().ReleaseListener(zZoomListener, true);
}

void CSurfaceViewer::ReleaseSurfaceListeners()
{
    surface->GetValueChangedEvent().ReleaseListener(valueListener, true);
    surface->GetCaptureBeginEvent().ReleaseListener(captureBeginListener, true);
    surface->GetCaptureEndEvent().ReleaseListener(captureEndListener, true);
}

void CSurfaceViewer::Connect(TConstSurface& newSurface)
{
    // As with the curve, the old surface must still be alive at this point, because its events are
    // used to remove the listeners.
    ReleaseSurfaceListeners();
    surface = &newSurface;
    valueListener = Core::NewListenerCommand(surface->GetValueChangedEvent(), this, &CSurfaceViewer::Update);
    captureBeginListener =
        Core::NewListenerCommand(surface->GetCaptureBeginEvent(), this, &CSurfaceViewer::OnCaptureBegin);
    captureEndListener =
        Core::NewListenerCommand(surface->GetCaptureEndEvent(), this, &CSurfaceViewer::OnCaptureEnd);
    xAxis.Connect(surface->GetInfo().GetXInfo());
    yAxis.Connect(surface->GetInfo().GetYInfo());
    zAxis.Connect(surface->GetInfo().GetZInfo());
}

void CSurfaceViewer::OnAxisChanged()
{
    axesChangedEvent.Notify();
    surfaceChangedEvent.Notify();
}

float CSurfaceViewer::GetZPosition(float xPosition, float yPosition, bool clamp)
{
    if (!HasSurface())
        return 0.0f;
    // Both inputs are converted by their own axes before the two-argument evaluation; the clamp
    // flag reaches only the final mapping on the value axis.
    const float x = xAxis.PositionToValue(xPosition);
    const float y = yAxis.PositionToValue(yPosition);
    const float z = surface->GetValue().Evaluate(x, y);
    return zAxis.ValueToPosition(z, clamp);
}

void CSurfaceViewer::ResetPositionsCounts()
{
    xAxis.ResetPositionsCount();
    yAxis.ResetPositionsCount();
    zAxis.ResetPositionsCount();
}

} // namespace Orvel::DataModel::Controls
