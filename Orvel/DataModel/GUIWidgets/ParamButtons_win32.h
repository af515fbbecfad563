#pragma once

#include "Orvel/Core/Command.h"
#include "Orvel/DataModel/Controls/ParamViewer.h"
#include "Orvel/DataModel/GUIWidgets/ParamButtonControls.h"
#include "Orvel/DataModel/GUIWidgets/ParamWidgetGraphics_win32.h"
#include "Orvel/DataModel/GUIWidgets/WidgetStates.h"
#include "Orvel/GUI/LightWidget.h"
#include "Orvel/Graphics/2DEmptyGraphics.h"

namespace Orvel::DataModel::GUIWidgets
{

namespace Detail
{

template <class G> struct TGraphicsTag
{
};

inline CParamKnobGraphics MakeGraphics(TGraphicsTag<CParamKnobGraphics>, Controls::CParamControl& control,
                                       CPushableWidgetState& state)
{
    return CParamKnobGraphics(control, state);
}

inline CPushableImageWidgetGraphics MakeGraphics(TGraphicsTag<CPushableImageWidgetGraphics>,
                                                 Controls::CParamControl&, CPushableWidgetState& state)
{
    return CPushableImageWidgetGraphics(state);
}

inline Graphics::C2DEmptyGraphics MakeGraphics(TGraphicsTag<Graphics::C2DEmptyGraphics>,
                                               Controls::CParamControl&, CPushableWidgetState&)
{
    return Graphics::C2DEmptyGraphics();
}

} // namespace Detail

// A light widget changed by pressing: a binder, a pushable state, graphics
// and one input control that is both its mouse and its keyboard handler.
// Disabling, hiding or destroying the widget closes an open press.
template <class Input, class G> class TParamPressWidget : public GUI::CLightWidget
{
public:
    // The parameter (not owned) may be null and bound later through the binder.
    explicit TParamPressWidget(Controls::TParam* param)
        : control(param), state(*this),
          graphics(Detail::MakeGraphics(Detail::TGraphicsTag<G>(), control, state)),
          input(&CLightWidget::GetMouseHandler(), &CLightWidget::GetKeyboardHandler(), *this, control, state),
          availabilityCommand(this, &TParamPressWidget::OnAvailabilityChanged)
    {
        SetAutoFocus(true);
        GetEnableChangedEvent().AddListener(&availabilityCommand);
        GetVisibilityChangedEvent().AddListener(&availabilityCommand);
        RegisterInputTargets();
    }
    ~TParamPressWidget() override
    {
        UnregisterInputTargets();
        GetVisibilityChangedEvent().RemoveListener(&availabilityCommand);
        GetEnableChangedEvent().RemoveListener(&availabilityCommand);
        input.EndGesture();
    }

    Controls::CParamControl& GetControl() { return control; }
    CPushableWidgetState& GetPushableState() { return state; }
    G& GetWidgetGraphics() { return graphics; }
    Input& GetInputControl() { return input; }

    Graphics::I2DGraphics& GetGraphics() override { return graphics; }
    GUI::IMouseTarget& GetMouseHandler() override { return input; }
    GUI::IKeyboardTarget& GetKeyboardHandler() override { return input; }

protected:
    Controls::CParamControl control;
    CPushableWidgetState state;
    G graphics;
    Input input;

private:
    void OnAvailabilityChanged()
    {
        if (!IsEnabled() || !IsVisible())
            input.EndGesture();
    }

    Core::TCommand<TParamPressWidget> availabilityCommand;
};

// A film-strip button that advances its parameter at each click.
class CGUIImageParamButton : public TParamPressWidget<CButtonUserControl, CParamKnobGraphics>
{
public:
    explicit CGUIImageParamButton(Controls::TParam* param) : TParamPressWidget(param) {}
    void SetLoop(bool loop) { input.SetLoop(loop); }
};

// An invisible area that advances its parameter at each click.
class CGUIInvisibleParamButton : public TParamPressWidget<CButtonUserControl, Graphics::C2DEmptyGraphics>
{
public:
    explicit CGUIInvisibleParamButton(Controls::TParam* param) : TParamPressWidget(param) {}
    void SetLoop(bool loop) { input.SetLoop(loop); }
};

// A momentary switch with one image per state: position 1 while held.
class CGUIImageParamToggleSwitch
    : public TParamPressWidget<CToggleSwitchUserControl, CPushableImageWidgetGraphics>
{
public:
    explicit CGUIImageParamToggleSwitch(Controls::TParam* param) : TParamPressWidget(param)
    {
        control.SetPositionsCount(2);
    }
};

// An invisible momentary switch: position 1 while held.
class CGUIInvisibleParamToggleSwitch
    : public TParamPressWidget<CToggleSwitchUserControl, Graphics::C2DEmptyGraphics>
{
public:
    explicit CGUIInvisibleParamToggleSwitch(Controls::TParam* param) : TParamPressWidget(param)
    {
        control.SetPositionsCount(2);
    }
};

} // namespace Orvel::DataModel::GUIWidgets
