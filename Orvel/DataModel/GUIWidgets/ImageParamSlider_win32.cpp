/*
 * Connects a parameter to a bar with a thumb, either as a slider the user can move or as a meter
 * that ignores the mouse. In the slider, a press may first jump the position to the pressed point
 * and then starts a normal knob press. The bar's size event keeps the pixel range of both input
 * controls equal to the bar's length between its margins.
 */
#include "Orvel/DataModel/GUIWidgets/ImageParamSlider_win32.h"

#include <algorithm>

namespace Orvel::DataModel::GUIWidgets
{

CParamSliderMouseTarget::CParamSliderMouseTarget(GUI::IMouseTarget* next, GUI::ILightWidget& widget,
                                                 Controls::IParamControl& control,
                                                 CPushableWidgetState* state,
                                                 CSkinParamLinearSliderGraphics& graphics)
    : CParamKnobMouseControl(next, widget, control, state), graphics(graphics)
{
}

void CParamSliderMouseTarget::OnLeftButtonDown(const GUI::IMouseEvent& event)
{
    const Core::C2DPoint p = event.GetPosition();
    const Core::C2DPoint c = graphics.GetCursorOffset();
    // The cursor tests points in its own coordinates, so its offset is taken off first.
    const bool onThumb = graphics.GetCursor().HitTest(Core::C2DPoint(p.x - c.x, p.y - c.y));
    // Holding Alt leaves the position where it is, even outside the thumb.
    if (!onThumb && !event.IsModifierDown(GUI::eModifierAlt))
    {
        CMultiBitmapLinearDrawer& bar = graphics.GetBar();
        const Core::C2DPoint o = graphics.GetBarOffset();
        const Graphics::C2DSize size = bar.GetSize();
        const int32_t a = bar.GetStartMargin();
        const int32_t b = bar.GetEndMargin();
        const bool horizontal = bar.IsHorizontal();
        const int32_t travel = (horizontal ? size.width : size.height) - a - b;
        // Stays 0 when the margins leave no travel, which also avoids a division by zero. With a
        // 120 pixel bar at offset 5 and margins of 10, travel is 100: a press at 40 gives (40 - 5
        // - 10) / 100 = 0.25 on a horizontal bar and 1 - 0.25 = 0.75 on a vertical one, whose end
        // is at the top.
        float position = 0.0f;
        if (travel > 0)
            position = horizontal ? float(p.x - o.x - a) / float(travel)
                                  : 1.0f - float(p.y - o.y - b) / float(travel);
        control.BeginCapture();
        control.SetParamPosition(position);
    }
    StartPress(event);
    // Names GUI::CMouseTarget directly, so the knob control's own handler is not run on top of
    // StartPress.
    GUI::CMouseTarget::OnLeftButtonDown(event);
}

CSkinLinearParamSlider::CSkinLinearParamSlider(Controls::TParam* param)
    : control(param), state(*this), graphics(control, GetState()),
      mouseControl(&CLightWidget::GetMouseHandler(), *this, control, &state, graphics),
      keyboardControl(&CLightWidget::GetKeyboardHandler(), *this, control),
      refreshCommand(this, &CSkinLinearParamSlider::RefreshPixelRange),
      availabilityCommand(this, &CSkinLinearParamSlider::OnAvailabilityChanged)
{
    mouseControl.SetFineEditOpener(&fineEditOpener);
    keyboardControl.SetFineEditOpener(&fineEditOpener);
    SetAutoFocus(true);
    // Follows the bar's size, not the widget's, because the whole can be longer than the bar by
    // the thumb's overhangs.
    graphics.GetBar().GetSizeEventProvider().AddListener(&refreshCommand);
    GetEnableChangedEvent().AddListener(&availabilityCommand);
    GetVisibilityChangedEvent().AddListener(&availabilityCommand);
    RegisterInputTargets();
}

CSkinLinearParamSlider::~CSkinLinearParamSlider()
{
    UnregisterInputTargets();
    GetVisibilityChangedEvent().RemoveListener(&availabilityCommand);
    GetEnableChangedEvent().RemoveListener(&availabilityCommand);
    graphics.GetBar().GetSizeEventProvider().RemoveListener(&refreshCommand);
    mouseControl.EndGesture();
    keyboardControl.EndGesture();
}

// Drawing and dragging must use the same axis, so both are switched together.
void CSkinLinearParamSlider::SetHorizontal(bool horizontal)
{
    graphics.SetHorizontal(horizontal);
    mouseControl.SetHorizontal(horizontal);
}

// A range set here lasts until the next size event of the bar, which replaces it through
// RefreshPixelRange.
void CSkinLinearParamSlider::SetPixelRange(int range)
{
    mouseControl.SetPixelRange(float(range));
    keyboardControl.SetPixelRange(float(range));
}

void CSkinLinearParamSlider::RefreshPixelRange()
{
    CMultiBitmapLinearDrawer& bar = graphics.GetBar();
    const Graphics::C2DSize size = bar.GetSize();
    const int32_t length = bar.IsHorizontal() ? size.width : size.height;
    // A bar no longer than its margins has no travel: dragging stops.
    SetPixelRange(std::max(0, length - bar.GetStartMargin() - bar.GetEndMargin()));
}

void CSkinLinearParamSlider::OnAvailabilityChanged()
{
    if (IsEnabled() && IsVisible())
        return;
    mouseControl.EndGesture();
    keyboardControl.EndGesture();
}

// The placeholder is declared before the viewer, so it already exists when a null parameter makes
// the viewer use it.
CGUIImageParamLinearMeter::CGUIImageParamLinearMeter(Controls::TConstParam* param)
    : viewer(param ? *param : placeholder), graphics(viewer, GetState())
{
    SetMouseSensitive(false);
    RegisterInputTargets();
}

CGUIImageParamLinearMeter::~CGUIImageParamLinearMeter()
{
    UnregisterInputTargets();
}

} // namespace Orvel::DataModel::GUIWidgets
