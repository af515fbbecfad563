/*
 * Lets the user drag a rectangle over a pad to zoom into it, or reset the zoom with Alt and the
 * left button or with a right click. The graphics class keeps the selection frame as an outline
 * plus a position. The mouse control turns presses, drags and releases into frame updates and
 * writes to the zoom and offset parameters, bracketed by a capture of all four. The widget ends an
 * open gesture when it is disabled, hidden or destroyed.
 */
#include "Orvel/DataModel/GUIWidgets/XYZoomSelector_win32.h"

#include "Orvel/DataModel/GUIWidgets/PadGeometry.h"
#include "Orvel/DataModel/GUIWidgets/ParamWidgetGraphics_win32.h"
#include "Orvel/Graphics/IDrawSurface_win32.h"

namespace Orvel::DataModel::GUIWidgets
{

namespace
{

// A value (not a position) written to a binder's parameter, unless the
// binder is disabled.
void WriteValue(Controls::CParamControl& control, float value)
{
    // Checked for each parameter, so one axis can be zoomed while the other is locked.
    if (control.IsEnabled())
        control.GetControlledParam().SetValue(value);
}

float ReadValue(Controls::CParamControl& control)
{
    return control.GetControlledParam().GetValue();
}

} // namespace

// ---- graphics --------------------------------------------------------------

CGUIXYZoomSelectorGraphics::CGUIXYZoomSelectorGraphics()
    : redrawCommand(this, &CGUIXYZoomSelectorGraphics::OnOutlineRedraw)
{
    // The outline raises redraw requests of its own; they have to be moved to this object's
    // coordinates and passed on.
    outline.GetRedrawEventProvider().AddListener(&redrawCommand);
}

CGUIXYZoomSelectorGraphics::~CGUIXYZoomSelectorGraphics()
{
    outline.GetRedrawEventProvider().RemoveListener(&redrawCommand);
}

Core::C2DRectangle CGUIXYZoomSelectorGraphics::GetSelection() const
{
    const Graphics::C2DSize size = outline.GetSize();
    return Core::C2DRectangle(position.x, position.y, size.width, size.height);
}

void CGUIXYZoomSelectorGraphics::SetSelection(const Core::C2DRectangle& selection)
{
    // Read first, because GetSelection is computed from the position and size that change below.
    const Core::C2DRectangle previous = GetSelection();
    bool changed = false;
    if (selection.x != position.x || selection.y != position.y)
    {
        position = Core::C2DPoint(selection.x, selection.y);
        changed = true;
    }
    const Graphics::C2DSize size(selection.width, selection.height);
    if (size != outline.GetSize())
    {
        outline.SetSize(size);
        changed = true;
    }
    if (!changed)
        return;
    // Both areas are needed: the old one to erase the former frame, the new one to paint the
    // current frame.
    RequestRedraw(previous);
    RequestRedraw(GetSelection());
}

void CGUIXYZoomSelectorGraphics::Draw(Graphics::IDrawSurface& surface, const Graphics::ISimple2DRegion*)
{
    surface.SaveState();
    // The outline draws from its own origin, so the origin is shifted to the selection's corner
    // and restored afterwards.
    surface.OffsetOrigin(position);
    outline.Draw(surface, nullptr);
    surface.RestoreState();
}

bool CGUIXYZoomSelectorGraphics::HitTest(const Core::C2DPoint& point)
{
    // Tests the whole pad and not the frame, so a selection can start anywhere. The far edges are
    // excluded: a width of 100 accepts x from 0 to 99.
    const Graphics::C2DSize size = GetSize();
    return point.x >= 0 && point.y >= 0 && point.x < size.width && point.y < size.height;
}

void CGUIXYZoomSelectorGraphics::OnOutlineRedraw(const Core::C2DRectangle& area)
{
    // The outline's area is in its own coordinates.
    RequestRedraw(Core::C2DRectangle(area.x + position.x, area.y + position.y, area.width, area.height));
}

void CGUIXYZoomSelectorGraphics::RequestRedraw(const Core::C2DRectangle& area)
{
    if (!area.IsEmpty())
        Detail::ForwardRedraw(*this, area);
}

// ---- mouse -----------------------------------------------------------------

CGUIXYZoomSelectorMouseControl::CGUIXYZoomSelectorMouseControl(GUI::IMouseTarget* next,
                                                               CGUIXYZoomSelector& widget)
    : CMouseCoordinatesMouseControl(next, widget.GetSelectorGraphics(), widget.GetXControl(),
                                    widget.GetYControl()),
      widget(widget)
{
}

CGUIXYZoomSelectorMouseControl::~CGUIXYZoomSelectorMouseControl()
{
    EndGesture();
}

void CGUIXYZoomSelectorMouseControl::BeginZoomCapture()
{
    widget.GetXZoomControl().BeginCapture();
    widget.GetYZoomControl().BeginCapture();
    widget.GetXOffsetControl().BeginCapture();
    widget.GetYOffsetControl().BeginCapture();
}

void CGUIXYZoomSelectorMouseControl::EndZoomCapture()
{
    widget.GetXZoomControl().EndCapture();
    widget.GetYZoomControl().EndCapture();
    widget.GetXOffsetControl().EndCapture();
    widget.GetYOffsetControl().EndCapture();
}

void CGUIXYZoomSelectorMouseControl::ResetZoom()
{
    widget.GetXZoomControl().ResetToDefault();
    widget.GetYZoomControl().ResetToDefault();
    widget.GetXOffsetControl().ResetToDefault();
    widget.GetYOffsetControl().ResetToDefault();
}

void CGUIXYZoomSelectorMouseControl::EndGesture()
{
    // Makes the call harmless when no gesture is open, so several places can call it without
    // tracking the state.
    if (!IsHeld())
        return;
    // The flags are cleared before the capture ends, so a nested call finds no button held.
    selecting = false;
    rightHeld = false;
    EndZoomCapture();
    // An empty rectangle removes the frame: the old area is redrawn and RequestRedraw drops the
    // empty new one.
    widget.GetSelectorGraphics().SetSelection(Core::C2DRectangle(anchor.x, anchor.y, 0, 0));
}

void CGUIXYZoomSelectorMouseControl::OnLeftButtonDown(const GUI::IMouseEvent& event)
{
    if (event.IsModifierDown(GUI::eModifierAlt))
    {
        // Inside a right press the reset belongs to its capture.
        const bool own = !IsHeld();
        if (own)
            BeginZoomCapture();
        ResetZoom();
        if (own)
            EndZoomCapture();
    }
    else if (!selecting)
    {
        selecting = true;
        anchor = event.GetPosition();
        widget.GetSelectorGraphics().SetSelection(Core::C2DRectangle(anchor.x, anchor.y, 1, 1));
        BeginZoomCapture();
    }
    GUI::CMouseTarget::OnLeftButtonDown(event);
}

void CGUIXYZoomSelectorMouseControl::OnLeftButtonUp(const GUI::IMouseEvent& event)
{
    if (selecting)
    {
        selecting = false;
        const Core::C2DPoint pointer = event.GetPosition();
        // Runs while the capture is still open, so the parameter writes fall inside it. If the
        // right button is also held, the capture stays open until that button is released.
        Zoom(pointer);
        if (!rightHeld)
            EndZoomCapture();
        widget.GetSelectorGraphics().SetSelection(Core::C2DRectangle(pointer.x, pointer.y, 0, 0));
    }
    GUI::CMouseTarget::OnLeftButtonUp(event);
}

void CGUIXYZoomSelectorMouseControl::OnRightButtonDown(const GUI::IMouseEvent&)
{
    // A press only opens the capture; the reset itself waits for the release.
    if (rightHeld)
        return;
    rightHeld = true;
    BeginZoomCapture();
}

void CGUIXYZoomSelectorMouseControl::OnRightButtonUp(const GUI::IMouseEvent&)
{
    // A release without its press (pressed elsewhere) resets nothing.
    if (!rightHeld)
        return;
    rightHeld = false;
    ResetZoom();
    // During a left drag the reset takes effect, but the capture is left for the left button's
    // release to end.
    if (!selecting)
        EndZoomCapture();
}

void CGUIXYZoomSelectorMouseControl::OnMouseDrag(const GUI::IMouseEvent& event)
{
    // Measured from the fixed anchor each time, so the frame follows the pointer back as well as
    // outwards.
    if (selecting)
        widget.GetSelectorGraphics().SetSelection(SelectionBetween(anchor, event.GetPosition()));
    // Handled (and passed on) as a move.
    OnMouseMove(event);
}

void CGUIXYZoomSelectorMouseControl::Zoom(const Core::C2DPoint& pointer)
{
    // On a pad under 2 pixels either way no parameter is written; the caller still ends the
    // capture and clears the frame.
    const Graphics::C2DSize pad = GetAreaSize();
    if (pad.width < 2 || pad.height < 2)
        return;
    // Both axes are read before the first write, so the request is computed from the view in which
    // the rectangle was drawn.
    const SZoomAxis xAxis{x.GetZoom(), x.GetOffset()};
    const SZoomAxis yAxis{y.GetZoom(), y.GetOffset()};
    const SZoomRequest request = ComputeZoomRequest(anchor, pointer, pad, xAxis, yAxis);
    widget.GetSelectorGraphics().SetSelection(request.selection);
    WriteValue(widget.GetXZoomControl(), request.xZoom);
    WriteValue(widget.GetYZoomControl(), request.yZoom);
    // The parameters may have limited the zoom: centre on what they took.
    float offset = 0.0f;
    // The zoom must be written before this reads it back. A disabled zoom control keeps its old
    // value, and the offset is then worked out for that value. When CentringOffset returns false
    // the offset parameter is left alone.
    if (CentringOffset(ReadValue(widget.GetXZoomControl()), request.xCentre, offset))
        WriteValue(widget.GetXOffsetControl(), offset);
    if (CentringOffset(ReadValue(widget.GetYZoomControl()), request.yCentre, offset))
        WriteValue(widget.GetYOffsetControl(), offset);
}

// ---- widget ----------------------------------------------------------------

CGUIXYZoomSelector::CGUIXYZoomSelector(Controls::TParam* x, Controls::TParam* y, Controls::TParam* xZoom,
                                       Controls::TParam* xOffset, Controls::TParam* yZoom,
                                       Controls::TParam* yOffset)
    : xControl(x), yControl(y), xZoomControl(xZoom), yZoomControl(yZoom), xOffsetControl(xOffset),
      yOffsetControl(yOffset), mouseControl(&CLightWidget::GetMouseHandler(), *this),
      availabilityCommand(this, &CGUIXYZoomSelector::OnAvailabilityChanged)
{
    GetEnableChangedEvent().AddListener(&availabilityCommand);
    GetVisibilityChangedEvent().AddListener(&availabilityCommand);
    RegisterInputTargets();
}

CGUIXYZoomSelector::~CGUIXYZoomSelector()
{
    UnregisterInputTargets();
    GetVisibilityChangedEvent().RemoveListener(&availabilityCommand);
    GetEnableChangedEvent().RemoveListener(&availabilityCommand);
    // The mouse control's destructor calls this too, but by then the members of this widget are
    // already being destroyed.
    mouseControl.EndGesture();
}

void CGUIXYZoomSelector::OnAvailabilityChanged()
{
    // The button release might never reach a disabled or hidden widget, which would leave the
    // capture open and the frame showing.
    if (!IsEnabled() || !IsVisible())
        mouseControl.EndGesture();
}

} // namespace Orvel::DataModel::GUIWidgets
