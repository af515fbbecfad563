/*
 * Places a thumb image by the positions of two binders and connects it to mouse and keyboard
 * controls that work on the same binders. A binder or size change makes the graphics redraw the
 * thumb's old and new rectangles, while a state change redraws the whole. The graphics remember
 * the thumb's last corner between changes, so each setter that can move the thumb must refresh it.
 * The widget in turn passes the inner area's size to its controls whenever the size or a margin
 * changes.
 */
#include "Orvel/DataModel/GUIWidgets/ImageParamJoystick_win32.h"

#include "Orvel/DataModel/GUIWidgets/PadGeometry.h"
#include "Orvel/DataModel/GUIWidgets/ParamWidgetGraphics_win32.h"
#include "Orvel/Graphics/ISimple2DRegion.h"

namespace Orvel::DataModel::GUIWidgets
{

namespace
{

// The mouse-mask threshold of the thumb's hit test.
constexpr float kThumbHitThreshold = 0.2f;

} // namespace

// ---- graphics --------------------------------------------------------------

CImageJoystickGraphics::CImageJoystickGraphics(Core::TIConstValue<PushableWidget::EStateValue>& state,
                                               Controls::IParamControl& x, Controls::IParamControl& y)
    : catalog(PushableWidget::StateCount), state(state), x(x), y(y),
      valueCommand(this, &CImageJoystickGraphics::OnValueChanged),
      stateCommand(this, &CImageJoystickGraphics::OnStateChanged)
{
    x.GetPositionChangedEvent().AddListener(&valueCommand);
    y.GetPositionChangedEvent().AddListener(&valueCommand);
    GetSizeEventProvider().AddListener(&valueCommand);
    state.GetValueChangedEvent().AddListener(&stateCommand);
    // The first change needs a real old place to redraw, so the remembered corner starts at the
    // current one.
    lastPosition = ComputeThumbPosition();
}

// The binders and the state outlive the graphics, so their events must let go of the command
// members before these are destroyed.
CImageJoystickGraphics::~CImageJoystickGraphics()
{
    state.GetValueChangedEvent().RemoveListener(&stateCommand);
    GetSizeEventProvider().RemoveListener(&valueCommand);
    y.GetPositionChangedEvent().RemoveListener(&valueCommand);
    x.GetPositionChangedEvent().RemoveListener(&valueCommand);
}

void CImageJoystickGraphics::SetThumbImage(int32_t stateIndex, Graphics::ISharedImage* image,
                                           Graphics::ISharedBitmap* mouseMask)
{
    catalog.SetAlphaImage(stateIndex, image, mouseMask, 255);
    // The normal image gives the thumb's size and default hot spot.
    lastPosition = ComputeThumbPosition();
    // A full redraw is needed because lastPosition already holds the new corner and the old place
    // is no longer known.
    Invalidate();
}

void CImageJoystickGraphics::SetHMargin(int32_t margin)
{
    if (margin == hMargin)
        return;
    hMargin = margin;
    // Stored before the event goes out, so a listener that moves a binder in response starts from
    // a corner that matches the new margin.
    lastPosition = ComputeThumbPosition();
    marginEvent.Notify();
    Invalidate();
}

void CImageJoystickGraphics::SetVMargin(int32_t margin)
{
    if (margin == vMargin)
        return;
    vMargin = margin;
    lastPosition = ComputeThumbPosition();
    marginEvent.Notify();
    Invalidate();
}

// Sends no margin event: the drag and key ranges depend on the size and the margins, not on the
// hot spot.
void CImageJoystickGraphics::SetHotSpot(const Core::C2DPoint& point)
{
    if (point == hotSpot)
        return;
    hotSpot = point;
    lastPosition = ComputeThumbPosition();
    Invalidate();
}

// Rows count downwards while y grows upwards, so y is turned over: a y position of 0.25 goes in as
// 0.75 of the way down. The hot spot is resolved against the thumb's size first, since the corner
// depends on it.
Core::C2DPoint CImageJoystickGraphics::ComputeThumbPosition()
{
    const Graphics::C2DSize size = GetSize();
    const Graphics::C2DSize thumb = GetThumbSize();
    const int32_t hx = EffectiveHotSpot(hotSpot.x, thumb.width);
    const int32_t hy = EffectiveHotSpot(hotSpot.y, thumb.height);
    return Core::C2DPoint(ThumbCorner(x.GetParamPosition(), size.width, hMargin, hx),
                          ThumbCorner(1.0f - y.GetParamPosition(), size.height, vMargin, hy));
}

// Draws only the part of the thumb inside the region's bounding box; without a region the whole
// thumb is drawn.
void CImageJoystickGraphics::Draw(Graphics::IDrawSurface& surface, const Graphics::ISimple2DRegion* region)
{
    const Core::C2DPoint corner = ComputeThumbPosition();
    const Graphics::C2DSize thumb = GetThumbSize();
    Core::C2DRectangle area(corner.x, corner.y, thumb.width, thumb.height);
    if (region)
        area = Core::C2DRectangle::Intersection(area, region->GetBoundingBox());
    if (area.IsEmpty())
        return;
    // The source rectangle counts from the thumb's own corner. With a 16 by 16 thumb at (10, 20)
    // and a region box starting at x 14 that covers the rest, the area is (14, 20, 12, 16) and the
    // source (4, 0, 12, 16).
    const Core::C2DRectangle source(area.x - corner.x, area.y - corner.y, area.width, area.height);
    catalog.DrawEntry(int32_t(state.GetValue()), surface, source, Core::C2DPoint(area.x, area.y));
}

bool CImageJoystickGraphics::HitTest(const Core::C2DPoint& point)
{
    return catalog.HitTest(int32_t(state.GetValue()), point, kThumbHitThreshold, ComputeThumbPosition());
}

// Both places must be redrawn: without the old one, the thumb's former image would stay on screen.
// The stored corner changes only after its redraw has been requested.
void CImageJoystickGraphics::OnValueChanged()
{
    const Core::C2DPoint next = ComputeThumbPosition();
    RequestRedraw(lastPosition);
    RequestRedraw(next);
    lastPosition = next;
}

void CImageJoystickGraphics::RequestRedraw(const Core::C2DPoint& corner)
{
    const Graphics::C2DSize thumb = GetThumbSize();
    if (thumb.width > 0 && thumb.height > 0)
        Detail::ForwardRedraw(*this, Core::C2DRectangle(corner.x, corner.y, thumb.width, thumb.height));
}

// ---- widget ----------------------------------------------------------------

CGUIImageParamJoystick::CGUIImageParamJoystick(Controls::TParam* x, Controls::TParam* y, Controls::TParam* z)
    : xControl(x), yControl(y), zControl(z), state(*this), graphics(state, xControl, yControl),
      mouseControl(&CLightWidget::GetMouseHandler(), *this, xControl, yControl, zControl),
      keyboardControl(&CLightWidget::GetKeyboardHandler(), *this, xControl, yControl, zControl),
      rangesCommand(this, &CGUIImageParamJoystick::UpdateRanges),
      availabilityCommand(this, &CGUIImageParamJoystick::OnAvailabilityChanged)
{
    mouseControl.SetFineEditOpener(&mouseFineEdit);
    keyboardControl.SetFineEditOpener(&keyboardFineEdit);
    SetAutoFocus(true);
    graphics.GetSizeEventProvider().AddListener(&rangesCommand);
    graphics.GetMarginChangedEvent().AddListener(&rangesCommand);
    GetEnableChangedEvent().AddListener(&availabilityCommand);
    GetVisibilityChangedEvent().AddListener(&availabilityCommand);
    // Comes last, when the controls have their openers and the listeners are in place.
    RegisterInputTargets();
}

// Input is cut off first and the listeners go next. The gestures are ended here in the body
// because the binders they work on are still alive until it returns.
CGUIImageParamJoystick::~CGUIImageParamJoystick()
{
    UnregisterInputTargets();
    GetVisibilityChangedEvent().RemoveListener(&availabilityCommand);
    GetEnableChangedEvent().RemoveListener(&availabilityCommand);
    graphics.GetMarginChangedEvent().RemoveListener(&rangesCommand);
    graphics.GetSizeEventProvider().RemoveListener(&rangesCommand);
    mouseControl.EndGesture();
    keyboardControl.EndGesture();
}

void CGUIImageParamJoystick::DisableFineEdit()
{
    mouseControl.SetFineEdit(false);
    keyboardControl.SetFineEdit(false);
}

// Each range is the size less both margins: a width of 200 with a margin of 20 gives 160 pixels.
// The sum is done in 64 bits because doubling a large margin could overflow 32 bits.
void CGUIImageParamJoystick::UpdateRanges()
{
    // A drag of d pixels moves the thumb by d pixels.
    const Graphics::C2DSize size = graphics.GetSize();
    const float xRange = float(int64_t(size.width) - 2 * int64_t(graphics.GetHMargin()));
    const float yRange = float(int64_t(size.height) - 2 * int64_t(graphics.GetVMargin()));
    mouseControl.SetXPixelRange(xRange);
    keyboardControl.SetXKeyRange(xRange);
    mouseControl.SetYPixelRange(yRange);
    keyboardControl.SetYKeyRange(yRange);
}

// Serves both the enable and the visibility event, so it tests both conditions: a widget enabled
// while hidden still ends its gestures.
void CGUIImageParamJoystick::OnAvailabilityChanged()
{
    if (IsEnabled() && IsVisible())
        return;
    mouseControl.EndGesture();
    keyboardControl.EndGesture();
}

} // namespace Orvel::DataModel::GUIWidgets
