#include "Orvel/DataModel/GUIWidgets/ParamTextControl_win32.h"

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include "Orvel/DataModel/GUIWidgets/ParamWidgetGraphics_win32.h"

namespace Orvel::DataModel::GUIWidgets
{

CTextControlGraphics::CTextControlGraphics(Core::TIConstValue<const char*>& text,
                                           Core::TIConstValue<PushableWidget::EStateValue>& state)
    : drawer(text), state(state), updateCommand(this, &CTextControlGraphics::UpdateColor),
      redrawCommand(this, &CTextControlGraphics::OnDrawerRedraw),
      sizeCommand(this, &CTextControlGraphics::OnDrawerSize)
{
    colors.fill(Graphics::CRGBColor(0, 0, 0));
    state.GetValueChangedEvent().AddListener(&updateCommand);
    drawer.GetRedrawEventProvider().AddListener(&redrawCommand);
    drawer.GetSizeEventProvider().AddListener(&sizeCommand);
    C2DGraphicsBase::SetSize(drawer.GetSize());
    UpdateColor();
}

CTextControlGraphics::~CTextControlGraphics()
{
    drawer.GetSizeEventProvider().RemoveListener(&sizeCommand);
    drawer.GetRedrawEventProvider().RemoveListener(&redrawCommand);
    state.GetValueChangedEvent().RemoveListener(&updateCommand);
}

void CTextControlGraphics::SetStateColor(int32_t stateIndex, const Graphics::CRGBColor& color)
{
    if (stateIndex < 0 || stateIndex >= PushableWidget::StateCount || colors[size_t(stateIndex)] == color)
        return;
    colors[size_t(stateIndex)] = color;
    UpdateColor();
}

Graphics::CRGBColor CTextControlGraphics::GetStateColor(int32_t stateIndex) const
{
    if (stateIndex < 0 || stateIndex >= PushableWidget::StateCount)
        return Graphics::CRGBColor();
    return colors[size_t(stateIndex)];
}

void CTextControlGraphics::SetSize(const Graphics::C2DSize& size)
{
    drawer.SetSize(size);
    C2DGraphicsBase::SetSize(size);
}

void CTextControlGraphics::Draw(Graphics::IDrawSurface& surface, const Graphics::ISimple2DRegion* region)
{
    drawer.Draw(surface, region);
}

void CTextControlGraphics::UpdateColor()
{
    const int32_t s = int32_t(state.GetValue());
    if (s >= 0 && s < PushableWidget::StateCount)
        drawer.SetColor(colors[size_t(s)]);
}

void CTextControlGraphics::OnDrawerRedraw(const Core::C2DRectangle& area)
{
    Detail::ForwardRedraw(*this, area);
}

void CTextControlGraphics::OnDrawerSize()
{
    // The drawer re-measures itself when its text changes (automatic size).
    C2DGraphicsBase::SetSize(drawer.GetSize());
}

CGUIParamTextControl::CGUIParamTextControl(Controls::TParam* param, bool transparentBackground)
    : control(param), viewer(control.GetParam()), state(*this), graphics(viewer, state),
      mouseControl(&CLightWidget::GetMouseHandler(), *this, control, &state),
      keyboardControl(&CLightWidget::GetKeyboardHandler(), *this, control),
      availabilityCommand(this, &CGUIParamTextControl::OnAvailabilityChanged)
{
    mouseControl.SetFineEditOpener(&fineEditOpener);
    keyboardControl.SetFineEditOpener(&fineEditOpener);
    SetAutoFocus(true);
    GetEnableChangedEvent().AddListener(&availabilityCommand);
    GetVisibilityChangedEvent().AddListener(&availabilityCommand);
    RegisterInputTargets();
    Graphics::CTextDrawer& drawer = graphics.GetDrawer();
    drawer.SetTransparent(transparentBackground);
    drawer.SetBackgroundColor(Graphics::CRGBColor::FromColorRef(::GetSysColor(COLOR_WINDOW)));
    drawer.SetColor(Graphics::CRGBColor::FromColorRef(::GetSysColor(COLOR_WINDOWTEXT)));
}

CGUIParamTextControl::~CGUIParamTextControl()
{
    UnregisterInputTargets();
    GetVisibilityChangedEvent().RemoveListener(&availabilityCommand);
    GetEnableChangedEvent().RemoveListener(&availabilityCommand);
    mouseControl.EndGesture();
    keyboardControl.EndGesture();
}

void CGUIParamTextControl::SetPixelRange(int range)
{
    mouseControl.SetPixelRange(float(range));
    keyboardControl.SetPixelRange(float(range));
}

void CGUIParamTextControl::OnAvailabilityChanged()
{
    if (IsEnabled() && IsVisible())
        return;
    mouseControl.EndGesture();
    keyboardControl.EndGesture();
}

} // namespace Orvel::DataModel::GUIWidgets
