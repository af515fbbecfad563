#pragma once

#include "Orvel/Core/Command.h"
#include "Orvel/DataModel/GUIWidgets/ActionButtonControls.h"
#include "Orvel/DataModel/GUIWidgets/ParamWidgetGraphics_win32.h"
#include "Orvel/DataModel/GUIWidgets/WidgetStates.h"
#include "Orvel/DataModel/Objects/Action.h"
#include "Orvel/GUI/LightWidget.h"
#include "Orvel/Graphics/2DEmptyGraphics.h"

namespace Orvel::DataModel::GUIWidgets
{

namespace Detail
{

inline CPushableImageWidgetGraphics MakeActionGraphics(CPushableImageWidgetGraphics*,
                                                       CPushableWidgetState& state)
{
    return CPushableImageWidgetGraphics(state);
}

inline Graphics::C2DEmptyGraphics MakeActionGraphics(Graphics::C2DEmptyGraphics*, CPushableWidgetState&)
{
    return Graphics::C2DEmptyGraphics();
}

} // namespace Detail

// A light widget that runs a model action when clicked or when Return is
// pressed and released on it. Its enable flag follows the action's enable
// state, also across rebinding through GetActionPointer().Connect. Takes the
// keyboard focus when hovered. Disabling or hiding it releases an open press.
template <class G> class TActionButtonWidget : public GUI::CLightWidget
{
public:
    // The action is not owned and must outlive the widget or be replaced.
    explicit TActionButtonWidget(Objects::IConstAction& action)
        : actionPointer(&action), state(*this),
          graphics(Detail::MakeActionGraphics(static_cast<G*>(nullptr), state)),
          input(&CLightWidget::GetMouseHandler(), &CLightWidget::GetKeyboardHandler(), *this, actionPointer,
                state),
          beforeChangeCommand(this, &TActionButtonWidget::OnBeforeActionChange),
          afterChangeCommand(this, &TActionButtonWidget::OnAfterActionChange),
          enableChangedCommand(this, &TActionButtonWidget::OnActionEnableChanged),
          availabilityCommand(this, &TActionButtonWidget::OnAvailabilityChanged)
    {
        actionPointer.GetBeforeChangeEvent().AddListener(&beforeChangeCommand);
        actionPointer.GetAfterChangeEvent().AddListener(&afterChangeCommand);
        GetEnableChangedEvent().AddListener(&availabilityCommand);
        GetVisibilityChangedEvent().AddListener(&availabilityCommand);
        RegisterInputTargets();
        OnAfterActionChange();
        SetAutoFocus(true);
    }
    ~TActionButtonWidget() override
    {
        UnregisterInputTargets();
        GetVisibilityChangedEvent().RemoveListener(&availabilityCommand);
        GetEnableChangedEvent().RemoveListener(&availabilityCommand);
        OnBeforeActionChange();
        actionPointer.GetAfterChangeEvent().RemoveListener(&afterChangeCommand);
        actionPointer.GetBeforeChangeEvent().RemoveListener(&beforeChangeCommand);
    }

    // The binder: Connect re-points the button to another action.
    TActionPointer& GetActionPointer() { return actionPointer; }
    CPushableWidgetState& GetPushableState() { return state; }
    G& GetWidgetGraphics() { return graphics; }
    CActionButtonUserControl& GetInputControl() { return input; }

    Graphics::I2DGraphics& GetGraphics() override { return graphics; }
    GUI::IMouseTarget& GetMouseHandler() override { return input; }
    GUI::IKeyboardTarget& GetKeyboardHandler() override { return input; }

private:
    void OnBeforeActionChange()
    {
        if (Objects::IConstAction* action = actionPointer.Get())
            action->GetEnableChangedEvent().RemoveListener(&enableChangedCommand);
    }
    void OnAfterActionChange()
    {
        if (Objects::IConstAction* action = actionPointer.Get())
            action->GetEnableChangedEvent().AddListener(&enableChangedCommand);
        OnActionEnableChanged();
    }
    void OnActionEnableChanged()
    {
        Objects::IConstAction* action = actionPointer.Get();
        SetEnabled(action && action->IsEnabled());
    }
    void OnAvailabilityChanged()
    {
        if (!IsEnabled() || !IsVisible())
            input.EndGesture();
    }

    TActionPointer actionPointer;
    CPushableWidgetState state;
    G graphics;
    CActionButtonUserControl input;
    Core::TCommand<TActionButtonWidget> beforeChangeCommand;
    Core::TCommand<TActionButtonWidget> afterChangeCommand;
    Core::TCommand<TActionButtonWidget> enableChangedCommand;
    Core::TCommand<TActionButtonWidget> availabilityCommand;
};

// An action button with one image per widget state.
class CGUIImageActionButton : public TActionButtonWidget<CPushableImageWidgetGraphics>
{
public:
    explicit CGUIImageActionButton(Objects::IConstAction& action) : TActionButtonWidget(action) {}
};

// An action button that draws nothing: a clickable rectangle of the skin.
class CGUIInvisibleActionButton : public TActionButtonWidget<Graphics::C2DEmptyGraphics>
{
public:
    explicit CGUIInvisibleActionButton(Objects::IConstAction& action) : TActionButtonWidget(action) {}
};

} // namespace Orvel::DataModel::GUIWidgets
